/*
 * Converts assistant cards to JSON and back, so that a card read from its own output keeps the
 * same members. Writing leaves out optional members that are not set. Reading goes through small
 * readers, one for each nested shape, and the first failure travels up through them and rejects
 * the whole card. Enumerations are stored as text through name tables that both directions share.
 * Errors raised here carry the same domain and code, so only the message tells them apart.
 */
#include "assistant/ActionCard.h"

#include <cmath>

namespace corvane::assistant {

namespace assistant_detail {

const QString cardDomain = QStringLiteral("ActionCard");

AppError cardError(const QString& message)
{
    return AppError(cardDomain, 1, message);
}

// Returns the enumerator whose numeric value is the index of the matching name: with kindNames,
// "confirm" is found at index 1 and becomes Kind::confirm. The match is exact and case-sensitive,
// so "Confirm" gives nullopt. The array's size is deduced, so a longer table needs no change here.
template<typename Enum, size_t N> std::optional<Enum> enumFromText(const QString& text, const char* const (&names)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (text == QLatin1String(names[i])) {
            return static_cast<Enum>(i);
        }
    }
    return std::nullopt;
}

// Each table must list its names in the order the enumerators are declared, since writing indexes
// it by enumerator value and reading turns the index back into one. Changing a text makes stored
// cards that use the old one fail to load.
const char* const kindNames[] = { "result", "confirm", "error", "info" };
const char* const styleNames[] = { "primary", "normal", "quiet" };
const char* const toneNames[] = { "positive", "attention", "progress" };

Json badgeJson(const CardBadge& badge)
{
    Json out = Json::object();
    out["text"] = toStd(badge.text);
    out["tone"] = toStd(cardBadgeToneName(badge.tone));
    return out;
}

Result<CardBadge> readBadge(const Json& json)
{
    if (!json.is_object()) {
        return cardError(QStringLiteral("A badge is not an object."));
    }
    auto text = requiredString(json, QStringLiteral("text"));
    auto tone = requiredString(json, QStringLiteral("tone"));
    if (!text || !tone) {
        return cardError(QStringLiteral("A badge lacks its text or tone."));
    }
    auto toneValue = enumFromText<CardBadge::Tone>(*tone, toneNames);
    if (!toneValue) {
        return cardError(QStringLiteral("A badge tone is unknown."));
    }
    return CardBadge { *text, *toneValue };
}

// Replaces the error of requiredString with one that names the key, so a failed card tells which
// member was at fault.
Result<QString> readString(const Json& json, const char* key)
{
    auto value = requiredString(json, QString::fromLatin1(key));
    if (!value) {
        return cardError(QStringLiteral("The card member \"%1\" is missing or not text.").arg(QLatin1String(key)));
    }
    return *value;
}

Result<ActionCardOption> readOption(const Json& json)
{
    if (!json.is_object()) {
        return cardError(QStringLiteral("An option is not an object."));
    }
    auto id = readString(json, "id");
    auto label = readString(json, "label");
    auto command = readString(json, "command");
    auto style = readString(json, "style");
    // All four results are already in hand, so this reports the first failure in the listed order:
    // with both label and style missing, the error names "label".
    for (const auto* part : { &id, &label, &command, &style }) {
        if (!*part) {
            return part->error();
        }
    }
    auto styleValue = enumFromText<ActionCardOption::Style>(*style, styleNames);
    if (!styleValue) {
        return cardError(QStringLiteral("An option style is unknown."));
    }
    return ActionCardOption { *id, *label, *command, *styleValue };
}

Result<CardKeyValueRow> readKvRow(const Json& json)
{
    if (!json.is_object()) {
        return cardError(QStringLiteral("A row is not an object."));
    }
    auto label = readString(json, "label");
    auto value = readString(json, "value");
    auto emphasized = requiredBool(json, QStringLiteral("emphasized"));
    if (!label || !value || !emphasized) {
        return cardError(QStringLiteral("A key-value row lacks its label, value or emphasis."));
    }
    return CardKeyValueRow { *label, *value, *emphasized };
}

Result<CardFileRow> readFileRow(const Json& json)
{
    if (!json.is_object()) {
        return cardError(QStringLiteral("A file row is not an object."));
    }
    auto name = readString(json, "name");
    if (!name) {
        return name.error();
    }
    auto meta = optionalString(json, QStringLiteral("meta"));
    auto badge = optionalObject(json, QStringLiteral("badge"));
    // Two levels are in play. The outer result fails only for a wrong type; a missing member is a
    // success holding an empty optional, which is why the badge is tested again below and meta is
    // copied as it is.
    if (!meta || !badge) {
        return cardError(QStringLiteral("A file row has a member of the wrong type."));
    }
    CardFileRow row { *name, *meta, std::nullopt };
    if (*badge) {
        auto parsed = readBadge(**badge);
        if (!parsed) {
            return parsed.error();
        }
        row.badge = *parsed;
    }
    return row;
}

// Keeps three cases apart: a member that is not a list is an error, an absent one gives an empty
// optional, and "[]" gives an optional holding an empty list. One bad item fails the whole list,
// and the item reader's own error is passed on unchanged.
template<typename T, typename Reader>
Result<std::optional<QList<T>>> readList(const Json& json, const char* key, Reader reader)
{
    auto array = optionalArray(json, QString::fromLatin1(key));
    if (!array) {
        return cardError(QStringLiteral("The card member \"%1\" is not a list.").arg(QLatin1String(key)));
    }
    if (!*array) {
        return std::optional<QList<T>>();
    }
    QList<T> out;
    for (const Json& item : **array) {
        auto parsed = reader(item);
        if (!parsed) {
            return parsed.error();
        }
        out.append(std::move(*parsed));
    }
    return std::optional<QList<T>>(std::move(out));
}

} // namespace assistant_detail

using namespace assistant_detail;

// The value indexes the table directly without a range check, so it must be a declared enumerator;
// the two functions below rely on the same rule.
QString cardKindName(ActionCardPayload::Kind kind)
{
    return QString::fromLatin1(kindNames[static_cast<int>(kind)]);
}

QString cardOptionStyleName(ActionCardOption::Style style)
{
    return QString::fromLatin1(styleNames[static_cast<int>(style)]);
}

QString cardBadgeToneName(CardBadge::Tone tone)
{
    return QString::fromLatin1(toneNames[static_cast<int>(tone)]);
}

QString CardFileRow::identity() const
{
    return name + meta.value_or(QString()) + (badge ? badge->text : QString());
}

Result<Json> ActionCardPayload::toJson() const
{
    if (progress && !std::isfinite(*progress)) {
        return cardError(QStringLiteral("The card's progress is not a finite number."));
    }
    Json out = Json::object();
    out["kind"] = toStd(cardKindName(kind));
    out["title"] = toStd(title);
    if (subtitle) {
        out["subtitle"] = toStd(*subtitle);
    }
    // Written even when there are no options, because fromJson requires the key and rejects a card
    // without it.
    Json optionList = Json::array();
    for (const auto& option : options) {
        Json item = Json::object();
        item["id"] = toStd(option.id);
        item["label"] = toStd(option.label);
        item["command"] = toStd(option.command);
        item["style"] = toStd(cardOptionStyleName(option.style));
        optionList.push_back(std::move(item));
    }
    out["options"] = std::move(optionList);
    if (badge) {
        out["badge"] = badgeJson(*badge);
    }
    // Tests whether the list is present, not whether it has rows: an empty list is written as "[]"
    // and reads back as an empty list rather than as absent. The file rows and steps below work
    // the same way.
    if (kvRows) {
        Json rows = Json::array();
        for (const auto& row : *kvRows) {
            Json item = Json::object();
            item["label"] = toStd(row.label);
            item["value"] = toStd(row.value);
            item["emphasized"] = row.emphasized;
            rows.push_back(std::move(item));
        }
        out["kvRows"] = std::move(rows);
    }
    if (fileRows) {
        Json rows = Json::array();
        for (const auto& row : *fileRows) {
            Json item = Json::object();
            item["name"] = toStd(row.name);
            if (row.meta) {
                item["meta"] = toStd(*row.meta);
            }
            if (row.badge) {
                item["badge"] = badgeJson(*row.badge);
            }
            rows.push_back(std::move(item));
        }
        out["fileRows"] = std::move(rows);
    }
    // An optional holding 0.0 still counts as set, so a card at zero progress keeps its key.
    if (progress) {
        out["progress"] = *progress;
    }
    if (progressBrain) {
        out["progressBrain"] = toStd(*progressBrain);
    }
    if (steps) {
        Json list = Json::array();
        for (const auto& step : *steps) {
            list.push_back(toStd(step));
        }
        out["steps"] = std::move(list);
    }
    if (toast) {
        Json item = Json::object();
        item["label"] = toStd(toast->label);
        item["actionLabel"] = toStd(toast->actionLabel);
        item["command"] = toStd(toast->command);
        out["toast"] = std::move(item);
    }
    return out;
}

Result<QByteArray> ActionCardPayload::encode() const
{
    auto json = toJson();
    if (!json) {
        return json.error();
    }
    return writeJson(*json);
}

// The checks run in sequence and the first failure decides the error. The card is filled in a
// local variable and returned only at the end, so a caller never receives a partly read one.
Result<ActionCardPayload> ActionCardPayload::fromJson(const Json& document)
{
    if (!document.is_object()) {
        return cardError(QStringLiteral("A card is not an object."));
    }
    auto kindText = readString(document, "kind");
    if (!kindText) {
        return kindText.error();
    }
    auto kindValue = enumFromText<Kind>(*kindText, kindNames);
    if (!kindValue) {
        return cardError(QStringLiteral("The card kind is unknown."));
    }
    auto titleText = readString(document, "title");
    if (!titleText) {
        return titleText.error();
    }
    ActionCardPayload card;
    card.kind = *kindValue;
    card.title = *titleText;

    auto subtitleText = optionalString(document, QStringLiteral("subtitle"));
    auto progressBrainText = optionalString(document, QStringLiteral("progressBrain"));
    auto progressValue = optionalDouble(document, QStringLiteral("progress"));
    auto badgeObject = optionalObject(document, QStringLiteral("badge"));
    auto toastObject = optionalObject(document, QStringLiteral("toast"));
    // Only a wrong type fails here; absent members pass as empty optionals. The badge and toast
    // are known to be objects at this point, but their contents are checked further down.
    if (!subtitleText || !progressBrainText || !progressValue || !badgeObject || !toastObject) {
        return cardError(QStringLiteral("A card member has the wrong type."));
    }
    // One dereference removes the result and leaves the optional, so an absent member stays absent
    // in the card.
    card.subtitle = *subtitleText;
    card.progressBrain = *progressBrainText;
    card.progress = *progressValue;

    auto optionArray = requiredArray(document, QStringLiteral("options"));
    if (!optionArray) {
        return cardError(QStringLiteral("The card has no option list."));
    }
    for (const Json& item : *optionArray) {
        auto option = readOption(item);
        if (!option) {
            return option.error();
        }
        card.options.append(*option);
    }
    if (*badgeObject) {
        auto parsed = readBadge(**badgeObject);
        if (!parsed) {
            return parsed.error();
        }
        card.badge = *parsed;
    }
    auto kv = readList<CardKeyValueRow>(document, "kvRows", readKvRow);
    if (!kv) {
        return kv.error();
    }
    card.kvRows = *kv;
    auto files = readList<CardFileRow>(document, "fileRows", readFileRow);
    if (!files) {
        return files.error();
    }
    card.fileRows = *files;
    // The return type is spelled out because the two returns have different types, an error and a
    // string, which a lambda cannot deduce together.
    auto stepList = readList<QString>(document, "steps", [](const Json& item) -> Result<QString> {
        if (!item.is_string()) {
            return cardError(QStringLiteral("A step is not text."));
        }
        return fromStd(item.get<std::string>());
    });
    if (!stepList) {
        return stepList.error();
    }
    // Without this test an absent list would be dereferenced; skipping it leaves the card's steps
    // unset.
    if (*stepList) {
        card.steps = QStringList(**stepList);
    }
    if (*toastObject) {
        const Json& toastJson = **toastObject;
        auto label = readString(toastJson, "label");
        auto actionLabel = readString(toastJson, "actionLabel");
        auto command = readString(toastJson, "command");
        // Once a toast is present all three texts are required, and one message stands in for the
        // readers' separate errors.
        if (!label || !actionLabel || !command) {
            return cardError(QStringLiteral("The card's toast is incomplete."));
        }
        card.toast = CardToast { *label, *actionLabel, *command };
    }
    return card;
}

// Text that does not parse returns the parser's error, while a parsed document of the wrong shape
// returns one of the card errors.
Result<ActionCardPayload> ActionCardPayload::decode(const QByteArray& utf8)
{
    auto json = parseJson(utf8);
    if (!json) {
        return json.error();
    }
    return fromJson(*json);
}

} // namespace corvane::assistant
