#include "ai/engine/LegacyBrains.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/StrictJson.h"

#include <QUuid>

namespace corvane {

namespace legacy_brains_detail {

std::optional<LegacyBrain> decode(const QVariant& item)
{
    if (item.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    Result<Json> json = parseJson(item.toByteArray());
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    Result<QString> id = requiredString(*json, QStringLiteral("id"));
    Result<QString> name = requiredString(*json, QStringLiteral("name"));
    Result<QString> safeName = requiredString(*json, QStringLiteral("safeName"));
    Result<qint64> size = requiredInteger(*json, QStringLiteral("size"));
    Result<std::optional<bool>> isNew = optionalBool(*json, QStringLiteral("new"));
    Result<QString> headline = requiredString(*json, QStringLiteral("systemHeadline"));
    if (!id || !name || !safeName || !size || !isNew || !*isNew || !headline) {
        return std::nullopt;
    }
    return LegacyBrain { *id, *name, *safeName, *size, **isNew, *headline };
}

} // namespace legacy_brains_detail

Result<LegacyBrain> findMatchingBrain(
    const KeyValueStore& defaults, const QString& name, const std::optional<QString>& id)
{
    std::optional<LegacyBrain> byName;
    int sameName = 0;
    for (const QVariant& item : defaults.arrayValue(QStringLiteral("myBrains"))) {
        const std::optional<LegacyBrain> brain = legacy_brains_detail::decode(item);
        if (!brain) {
            continue;
        }
        if (id && !id->isEmpty()) {
            if (brain->id == *id) {
                print("GOT brain by id");
                return *brain;
            }
            continue;
        }
        if (brain->name == name) {
            ++sameName;
            if (!byName) {
                byName = brain;
            }
        }
    }
    if (sameName > 1) {
        return Failure(AppError(legacyBrainsErrorDomain, int(LegacyBrainError::ambiguous),
            QStringLiteral("More than one brain has this name (ambiguous).")));
    }
    if (byName) {
        return *byName;
    }
    return LegacyBrain { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), {}, {}, 0, true, {} };
}

} // namespace corvane
