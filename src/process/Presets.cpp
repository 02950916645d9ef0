/*
 * Turns preset documents into `Preset` values, looks presets up by title and offers them to the
 * desktop search. `loadPresetJson` reads a bundled resource and leaves the parsing to
 * `decodePresets`; the resulting list is then passed to `findPreset` and `indexPresetsData`
 * together with the user's stored records. Nothing is cached here, so the caller keeps the lists.
 */
#include "process/Presets.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"
#include "platform/DesktopSearchIndex.h"
#include "store/Entities.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane {

std::optional<QList<Preset>> decodePresets(const QByteArray& json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        print(QStringLiteral("error:") + error.errorString());
        return std::nullopt;
    }
    // For a document that is an array, `object()` gives an empty object, so this lookup is
    // harmless and the check below rejects the document.
    const QJsonValue list = document.object().value(QStringLiteral("preset"));
    if (!document.isObject() || !list.isArray()) {
        print(QStringLiteral("error:the presets document has no \"preset\" list"));
        return std::nullopt;
    }
    QList<Preset> presets;
    int index = 0;
    for (const QJsonValue& value : list.toArray()) {
        // An element that is not an object becomes an empty one here, so it fails the text check
        // and is skipped like an incomplete one.
        const QJsonObject element = value.toObject();
        const QJsonValue title = element.value(QStringLiteral("title"));
        const QJsonValue prompt = element.value(QStringLiteral("prompt"));
        const QJsonValue instruction = element.value(QStringLiteral("instruction"));
        const QJsonValue type = element.value(QStringLiteral("type"));
        if (!title.isString() || !prompt.isString() || !instruction.isString() || !type.isString()) {
            print(QStringLiteral("Preset skipped, a member is missing or not text, at index "), index);
        } else {
            presets.append({ title.toString(), prompt.toString(), instruction.toString(), type.toString() });
        }
        // Skipped elements count too, so the logged index is the position in the document.
        ++index;
    }
    return presets;
}

std::optional<QList<Preset>> loadPresetJson(const QString& fileName)
{
    QFile file(QStringLiteral(":/presets/") + fileName + QStringLiteral(".json"));
    if (!file.exists()) {
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        print(QStringLiteral("error:") + file.errorString());
        return std::nullopt;
    }
    return decodePresets(file.readAll());
}

std::optional<Preset> findPreset(const QList<Preset>& builtIn, const QList<PresetData>& custom, const QString& title)
{
    for (const Preset& preset : builtIn) {
        if (preset.title == title) {
            return preset;
        }
    }
    for (const PresetData& record : custom) {
        const QString instruction = record.instruction.value_or(QString());
        // A record without an instruction is passed over rather than ending the search, so a later
        // one with the same title can still match.
        if (record.title.value_or(QString()) != title || instruction.isEmpty()) {
            continue;
        }
        // With instruction "Summarize" and format "Bullets", the prompt is "Summarize", the format
        // sentence on the next line, a blank line, "Bullets", a blank line and the fenced "Begin".
        // Without a format, the "Begin" block follows the instruction directly.
        QString prompt = instruction + u'\n';
        if (const QString format = record.format.value_or(QString()); !format.isEmpty()) {
            prompt += QStringLiteral("Use the following format:\n\n") + format;
        }
        prompt += QStringLiteral("\n\n```\nBegin\n```\n");
        // The instruction field stays empty because its text is already part of the prompt.
        return Preset { title, prompt, QString(), QStringLiteral("fill") };
    }
    return std::nullopt;
}

void indexPresetsData(DesktopSearchIndex& index, const QList<Preset>& builtIn, const QList<PresetData>& custom)
{
    const QString& domain = presetSearchDomain;
    for (const Preset& preset : builtIn) {
        index.index({ preset.title, preset.title, domain, preset.instruction });
    }
    for (const PresetData& record : custom) {
        const QString title = record.title.value_or(QString());
        // Stricter on titles than `findPreset`: one made of blanks is not offered.
        if (!title.trimmed().isEmpty() && !record.instruction.value_or(QString()).isEmpty()) {
            index.index({ title, title, domain });
        }
    }
    trackLog(QStringLiteral("indexingPresets"));
}

} // namespace corvane
