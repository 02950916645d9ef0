/*
 * Reads and edits a list of brain records kept as JSON byte arrays under one key of a key-value
 * store. Each operation loads the whole list, and the two that change it write the whole list
 * back. decode is strict and yields nothing for a damaged item; the callers step over such items
 * but leave them in the list. Records are matched by exact name, except that findMatchingBrain
 * prefers an id when it is given one.
 */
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
    // The reader for "new" accepts an absent value, so two tests are needed: the first catches a
    // wrong type, the second a missing flag. Either one rejects the item.
    if (!id || !name || !safeName || !size || !isNew || !*isNew || !headline) {
        return std::nullopt;
    }
    return LegacyBrain { *id, *name, *safeName, *size, **isNew, *headline };
}

QByteArray encode(const LegacyBrain& brain)
{
    Json json = Json::object();
    json["id"] = brain.id.toStdString();
    json["name"] = brain.name.toStdString();
    json["safeName"] = brain.safeName.toStdString();
    json["size"] = brain.size;
    json["new"] = brain.isNew;
    json["systemHeadline"] = brain.systemHeadline.toStdString();
    return QByteArray::fromStdString(json.dump());
}

/// The position of the first stored brain named exactly `name`.
std::optional<qsizetype> positionOf(const QVariantList& items, const QString& name)
{
    // The index counts damaged items too, so it can be used directly on the raw list.
    for (qsizetype index = 0; index < items.size(); ++index) {
        const std::optional<LegacyBrain> stored = decode(items[index]);
        if (stored && stored->name == name) {
            return index;
        }
    }
    return std::nullopt;
}

const QString storeKey = QStringLiteral("myBrains");

} // namespace legacy_brains_detail

QList<LegacyBrain> reloadAllBrains(const KeyValueStore& defaults)
{
    QList<LegacyBrain> brains;
    for (const QVariant& item : defaults.arrayValue(legacy_brains_detail::storeKey)) {
        std::optional<LegacyBrain> brain = legacy_brains_detail::decode(item);
        if (brain && !brain->name.isEmpty()) {
            brains.append(std::move(*brain));
        }
    }
    return brains;
}

// Changes the caller's record as well: the flag is cleared before encoding, so the stored copy and
// the caller's copy agree.
bool saveBrain(KeyValueStore& defaults, LegacyBrain& brain)
{
    if (brain.name.trimmed().isEmpty()) {
        return false;
    }
    QVariantList items = defaults.arrayValue(legacy_brains_detail::storeKey);
    brain.isNew = false;
    const QByteArray encoded = legacy_brains_detail::encode(brain);
    if (const std::optional<qsizetype> at = legacy_brains_detail::positionOf(items, brain.name)) {
        // Replacing in place keeps the stored order. The whole record is overwritten, its id
        // included.
        items[*at] = encoded;
    } else {
        items.append(encoded);
    }
    return defaults.setValue(legacy_brains_detail::storeKey, items);
}

// Only the name selects the record; the id in `brain` is not compared.
bool deleteBrain(KeyValueStore& defaults, const LegacyBrain& brain)
{
    QVariantList items = defaults.arrayValue(legacy_brains_detail::storeKey);
    const std::optional<qsizetype> at = legacy_brains_detail::positionOf(items, brain.name);
    if (!at) {
        return false;
    }
    items.removeAt(*at);
    return defaults.setValue(legacy_brains_detail::storeKey, items);
}

// An empty id counts as none. With a real id the names are not compared at all, so an unknown id
// ends in the fresh record even if a brain called `name` exists.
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
    // Checked after the loop because a second match may stand anywhere in the list: two records
    // named "Work" give a count of 2 and this error.
    if (sameName > 1) {
        return Failure(AppError(legacyBrainsErrorDomain, int(LegacyBrainError::ambiguous),
            QStringLiteral("More than one brain has this name (ambiguous).")));
    }
    if (byName) {
        return *byName;
    }
    // The name stays empty and is not taken from the argument; saveBrain refuses the record until
    // the caller sets one.
    return LegacyBrain { QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(), {}, {}, 0, true, {} };
}

} // namespace corvane
