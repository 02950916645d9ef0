/*
 * Builds the chat screen's texts and choice lists from plain values, and reads typed or chosen
 * text back into values. The functions keep no state between calls; fetchFontSize alone reads and
 * writes a store, the one handed to it. Several work in pairs that must agree on wording:
 * fontSizeForOption reads what fontSizeOptions and fontRowText write, and getIntFromMessageString
 * reads the message counts. Text that cannot be read gives either nullopt or a fixed default,
 * depending on the function.
 */
#include "chat/screen/ChatScreenRules.h"
#include "foundation/CountText.h"

#include "brain/DemoSupportBrain.h"
#include "foundation/Graphemes.h"
#include "text/DisplayFormats.h"
#include "text/StringHelpers.h"

#include <QRegularExpression>

namespace corvane::chat {

QString rawValue(ChatSettingsEnum row)
{
    switch (row) {
    case ChatSettingsEnum::model:
        return QStringLiteral("Model");
    case ChatSettingsEnum::tone:
        return QStringLiteral("Tone");
    case ChatSettingsEnum::font:
        return QStringLiteral("Font");
    case ChatSettingsEnum::historyInclusion:
        return QStringLiteral("History Inclusion");
    case ChatSettingsEnum::clearAll:
        return QStringLiteral("Clear All");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new row lacks its caption.
    return QString();
}

// Compares the text with each row's caption, case included, so "Clear All" is found and "clear
// all" is not. A new row has to join this list as well as the switch in rawValue, or its caption
// will not be recognised here.
std::optional<ChatSettingsEnum> chatSettingsFromRaw(const QString& raw)
{
    for (ChatSettingsEnum row : { ChatSettingsEnum::model, ChatSettingsEnum::tone, ChatSettingsEnum::font,
             ChatSettingsEnum::historyInclusion, ChatSettingsEnum::clearAll }) {
        if (rawValue(row) == raw) {
            return row;
        }
    }
    return std::nullopt;
}

namespace screen_rules_detail {
constexpr int titleLimit = 30;
const QString noName = QStringLiteral("No Name");
const QString newChat = QStringLiteral("New Chat");

QString cutTitle(const QString& text)
{
    // Length is counted in graphemes, so an emoji built from several code units counts once. A
    // text of exactly 30 passes unchanged; 31 is cut.
    return graphemeCount(text) > titleLimit ? truncated(text, titleLimit) : text;
}

/// Strict decimal reading: no surrounding blanks, no "nan"/"inf", no hexadecimal.
std::optional<double> strictNumber(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (!pattern.match(text).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    // The pattern has already settled the form; the conversion can still fail on size. "1e999"
    // matches but overflows a double, so ok is false and the result is nullopt. The C locale keeps
    // the point as the decimal sign whatever the user's locale.
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

QString oneDecimal(double value)
{
    return QString::asprintf("%.1f", value);
}
} // namespace screen_rules_detail

using namespace screen_rules_detail;

QString conversationTitle(const QString& currentTitle, bool brainChat)
{
    // Trimming comes before the comparison, so in a brain chat " No Name " also becomes "New
    // Chat", while without a brain the same text is shown with its blanks.
    const QString title = brainChat ? currentTitle.trimmed() : currentTitle;
    if (title.isEmpty() || title == noName) {
        return newChat;
    }
    return cutTitle(title);
}

QString breadcrumbText(const QString& brainName)
{
    return cutTitle(brainName);
}

QString knowledgeBaseBadge(std::optional<int> fileCount)
{
    return numberInKsOrMillions(fileCount.value_or(0), QLocale::c());
}

QString emptyStateGreeting(bool brainFlag, const std::optional<QString>& selectedBrainName)
{
    if (!brainFlag) {
        return QStringLiteral("How can I help you today?");
    }
    if (selectedBrainName && !selectedBrainName->isEmpty()) {
        return QStringLiteral("Chat with ") + *selectedBrainName;
    }
    return QStringLiteral("Chat with your brain");
}

QString EmptyStateSubtitle::sentence() const
{
    QString text = lead;
    for (const SubtitleItem& item : items) {
        // The separator goes before its item and is empty for the first one, because the lead
        // already ends in a space.
        text += item.separator + item.count + QLatin1Char(' ') + item.label;
    }
    return text;
}

// Keeps the counts above zero, in the fixed order documents, webpages, integrations, and joins
// them as a sentence. With 1234, 0 and 1 in a US English locale it reads "Ask anything about your
// 1,234 documents and 1 integration".
EmptyStateSubtitle emptyStateSubtitle(
    bool brainFlag, int documents, int webpages, int integrations, const QLocale& locale)
{
    if (!brainFlag) {
        return { QStringLiteral("Ask anything, from current news to advanced concepts"), {} };
    }
    struct Counted
    {
        int count;
        const char* one;
        const char* many;
    };
    const Counted counted[] = {
        { documents, "document", "documents" },
        { webpages, "webpage", "webpages" },
        { integrations, "integration", "integrations" },
    };
    QList<SubtitleItem> items;
    for (const Counted& entry : counted) {
        if (entry.count > 0) {
            items.append(
                { {}, locale.toString(entry.count), QString::fromLatin1(entry.count == 1 ? entry.one : entry.many) });
        }
    }
    if (items.isEmpty()) {
        return { QStringLiteral("Ask anything about your indexed documents"), {} };
    }
    // Separators need a second pass, since which item is last is known only after the zero counts
    // are dropped. Three items read "a, b and c", two read "a and b", and a single item never
    // enters the loop.
    for (qsizetype i = 1; i < items.size(); ++i) {
        items[i].separator = i == items.size() - 1 ? QStringLiteral(" and ") : QStringLiteral(", ");
    }
    return { QStringLiteral("Ask anything about your "), items };
}

// An empty list gives true because the loop never runs. One empty name or one brain that is not
// the demo is enough for false.
bool welcomeCardApplies(const QStringList& brainNames)
{
    for (const QString& name : brainNames) {
        if (name.isEmpty() || !DemoSupportBrain::isDemoBrain(name)) {
            return false;
        }
    }
    return true;
}

QString temperatureText(const QString& stored)
{
    const std::optional<double> value = strictNumber(stored);
    // Only the form is checked here, not the range: "0.75x" falls back to 0.3, while "2" reads
    // "2.0".
    return oneDecimal(value.value_or(0.3));
}

std::optional<QString> acceptedTemperature(const QString& typed)
{
    const std::optional<double> value = strictNumber(typed);
    // The range is tested before rounding, so "1.04" is refused although it would round to 1.0,
    // and "0.96" is accepted and returned as "1.0".
    if (!value || *value < 0.0 || *value > 1.0) {
        return std::nullopt;
    }
    return oneDecimal(*value);
}

QStringList fontSizeOptions()
{
    QStringList options;
    // Shares its upper bound with fetchFontSize. Offering a size above that bound would make the
    // choice fall back to the default at the next read.
    for (int size = defaultFontSize; size <= maxStoredFontSize; ++size) {
        options << QString::number(size) + QStringLiteral(" pt");
    }
    return options;
}

QString fontRowText(int fontSize)
{
    return QString::number(fontSize) + QStringLiteral(" pt");
}

int fontSizeForOption(const QString& text)
{
    // Lower-casing and trimming first lets " 16 PT " match the ending; chopping it leaves "16 ",
    // from which 16 is captured. Only leading digits count, so "16.5 pt" gives 16 and "-5 pt"
    // gives the default.
    QString number = text.toLower().trimmed();
    if (number.endsWith(QStringLiteral("pt"))) {
        number.chop(2);
    }
    static const QRegularExpression leadingDigits(QStringLiteral("^\\s*(\\d+)"));
    const QRegularExpressionMatch match = leadingDigits.match(number);
    return match.hasMatch() ? match.captured(1).toInt() : defaultFontSize;
}

QString messageCountText(int count)
{
    return countText(count, QStringLiteral("message"));
}

QStringList historyLimitOptions()
{
    QStringList options;
    for (int count = 0; count <= 17; ++count) {
        options << messageCountText(count);
    }
    return options;
}

QString historyRowText(int limit)
{
    return limit == -1 ? QStringLiteral("Default") : QString::number(limit);
}

// The chopped lengths, 8 and 7, are those of the two endings and must change with them. What
// remains must be one signed whole number: "5 messages" gives 5, "2 4 messages" gives none, and so
// does the row text "Default".
std::optional<int> getIntFromMessageString(const QString& text)
{
    QString rest = text.toLower().trimmed();
    if (rest.endsWith(QStringLiteral("messages"))) {
        rest.chop(8);
    } else if (rest.endsWith(QStringLiteral("message"))) {
        rest.chop(7);
    } else {
        return std::nullopt;
    }
    rest = rest.trimmed();
    static const QRegularExpression signedInteger(QStringLiteral("^[+-]?\\d+$"));
    if (!signedInteger.match(rest).hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const int value = rest.toInt(&ok);
    // Digits alone do not guarantee a fit: "99999999999 messages" passes the pattern but overflows
    // int and gives none.
    return ok ? std::optional<int>(value) : std::nullopt;
}

QStringList toneOptions(const QStringList& userTones)
{
    // "Default" takes index 0, so the user's tone at index n sits at n + 1 in the result.
    return QStringList { QStringLiteral("Default") } + userTones;
}

QString modelRowText(const QString& model, const QString& provider)
{
    if (model.isEmpty() && provider.isEmpty()) {
        return QStringLiteral("No model set up");
    }
    if (provider.isEmpty()) {
        return model;
    }
    if (model.isEmpty()) {
        return provider;
    }
    return model + QStringLiteral(" (") + provider + QLatin1Char(')');
}

// Reading can also write: a stored 40 is overwritten with 14, so later reads find a valid size.
int fetchFontSize(KeyValueStore& defaults)
{
    const ReadResult<qint64> stored = defaults.read<qint64>(fontSizeSettingKey);
    // The range is checked on the 64-bit value, before the cast, so narrowing to int cannot turn a
    // huge number into a plausible size.
    if (stored.found() && stored.value >= minStoredFontSize && stored.value <= maxStoredFontSize) {
        return static_cast<int>(stored.value);
    }
    defaults.setValue(fontSizeSettingKey, defaultFontSize);
    return defaultFontSize;
}

QList<PickerRow> fontSizePickerRows()
{
    QList<PickerRow> rows;
    // These bounds differ from the 14 to 29 of fontSizeOptions, but lie within the range
    // fetchFontSize accepts.
    for (int size = 8; size <= 21; ++size) {
        rows.append({ size, QString::number(size) + QStringLiteral(" pt") });
    }
    return rows;
}

QList<PickerRow> historyLimitPickerRows()
{
    QList<PickerRow> rows;
    // The picker counts messages to include.
    for (int count = 0; count <= 17; ++count) {
        rows.append({ count, countText(count, QStringLiteral("message")) });
    }
    return rows;
}

} // namespace corvane::chat
