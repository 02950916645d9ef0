/*
 * Holds the table that describes every settings key and the texts of three general preference
 * rows. A lookup by key indexes the table directly, while a lookup by key string scans it, so both
 * depend on rows standing in enum order with distinct raw strings. The general preference rows
 * keep their texts in switches instead, and are tied to the settings only through the key string
 * that defaultString() returns.
 */
#include "vocabulary/UserDefaultsKey.h"

#include <array>

namespace corvane {

namespace user_defaults_key_detail {
using K = UserDefaultsKey;
using S = SettingKind;

// Row n must describe the enumerator whose value is n, because info() indexes by that value and
// never compares the key field. Adding a setting means adding the enumerator, a row at the same
// position and one to the array size, here and in the table's own type. With a larger size but no
// new row, the last entry would be value-initialized, with null text pointers.
const std::array<UserDefaultsKeyInfo, 60>& rows()
{
    // Built once, on the first call, which also keeps it usable from other static initializers.
    // The two middle texts are the case name and the stored key string; changing the second would
    // make values already saved under the old string unreachable. In the last column {} is an
    // invalid QVariant, meaning no plain default, while QString() is a valid one that holds an
    // empty text, so the two are not interchangeable.
    static const std::array<UserDefaultsKeyInfo, 60> table { {
        { K::fontSizeKey, u"fontSizeKey", u"fontSizeKey", S::Integer, userDefaultsKey::defaultFontSize },
        { K::canStayInDocker, u"canStayInDocker", u"canStayInDocker", S::Boolean, true },
        { K::canOpenCorvaneLogin, u"canOpenCorvaneLogin", u"canOpenCorvaneLogin", S::Boolean, true },
        { K::anonymousId, u"anonymousId", u"anonymousId", S::Text, {} },
        { K::aiEngine, u"aiEngine", u"aiEngine", S::Text, {} },
        { K::openAIKey, u"openAIKey", u"openAIKey", S::Text, QString() },
        { K::localAIKey, u"localAIKey", u"localAIKey", S::Text, {} },
        { K::deepSeek, u"deepSeek", u"deepSeekAIKey", S::Text, {} },
        { K::perplexity, u"perplexity", u"PerplexityAIKey", S::Text, {} },
        { K::togetherAI, u"togetherAI", u"togetherAI", S::Text, {} },
        { K::claudeAIKey, u"claudeAIKey", u"claudeAIKey", S::Text, QString() },
        { K::geminiAIKey, u"geminiAIKey", u"geminiAIKey", S::Text, QString() },
        { K::groqAIKey, u"groqAIKey", u"groqAIKey", S::Text, QString() },
        { K::grokAIKey, u"grokAIKey", u"grokAIKey", S::Text, {} },
        { K::openRouterAIKey, u"openRouterAIKey", u"openRouterAIKey", S::Text, {} },
        { K::lmStudio, u"lmStudio", u"lmStudioKey", S::Text, QString() },
        { K::ollamaKey, u"ollamaKey", u"ollamaKey", S::Reserved, {} },
        { K::voyage, u"voyage", u"Voyage", S::Text, {} },
        { K::updateJsonForBrain, u"updateJsonForBrain", u"updateJsonForBrain", S::Reserved, {} },
        { K::autoSyncDisable, u"autoSyncDisable", u"autoSyncDisable", S::Boolean, false },
        { K::lastFailedActionAndModel, u"lastFailedActionAndModel", u"lastFailedActionAndModel", S::Text, {} },
        { K::chatLeftBarStatus, u"chatLeftBarStatus", u"chatLeftBarStatus", S::Reserved, {} },
        { K::lanuchAtLogin, u"lanuchAtLogin", u"lanuchAtLogin", S::Boolean, {} },
        { K::dockIcon, u"dockIcon", u"dockIcon", S::Reserved, {} },
        { K::floaterStatus, u"floaterStatus", u"floaterStatus", S::Boolean, false },
        { K::diffViewerIcon, u"diffViewerIcon", u"diffTimeout", S::Double, 0.0 },
        { K::canMigrateBrain, u"canMigrateBrain", u"canMigrateBrain", S::Reserved, {} },
        { K::canMigrateLocalBrain, u"canMigrateLocalBrain", u"canMigrateLocalBrain", S::Boolean, {} },
        { K::brainStorage, u"brainStorage", u"brainStorage", S::Boolean, false },
        { K::firstTimeUserDate, u"firstTimeUserDate", u"firstTimeUserDate", S::Reserved, {} },
        { K::accuracyRewrite, u"accuracyRewrite", u"accuracyRewrite", S::Text, {} },
        { K::accuracyContinue, u"accuracyContinue", u"accuracyContinue", S::Text, {} },
        { K::accuracyGrammar, u"accuracyGrammar", u"accuracyGrammar", S::Text, {} },
        { K::accuracySmart, u"accuracySmart", u"accuracySmart", S::Text, {} },
        { K::accuracyContent, u"accuracyContent", u"accuracyContent", S::Text, {} },
        { K::accuracySnippet, u"accuracySnippet", u"accuracySnippet", S::Text, {} },
        { K::accuracyUtility, u"accuracyUtility", u"accuracyUtility", S::Text, {} },
        { K::accuracyTranslate, u"accuracyTranslate", u"accuracyTranslate", S::Text, {} },
        { K::accuracySuperCommand, u"accuracySuperCommand", u"accuracySuperCommand", S::Text, {} },
        { K::zazedEdodDefaultModel, u"zazedEdodDefaultModel", u"accuracyZazedEdod", S::Text, {} },
        { K::systemMessageDefault, u"systemMessageDefault", u"systemMessageDefault", S::Text,
            QStringLiteral("You are a helpful assistant.") },
        { K::indexingModel, u"indexingModel", u"indexingModel", S::Text, {} },
        { K::colorCode, u"colorCode", u"ColorCode", S::Integer, 0 },
        { K::interfaceTheme, u"interfaceTheme", u"interfaceTheme", S::Text, QStringLiteral("Solid") },
        { K::fontSize, u"fontSize", u"fontSize", S::Reserved, {} },
        { K::accentColor, u"accentColor", u"accentColor", S::Reserved, {} },
        { K::chatWidth, u"chatWidth", u"chatWidth", S::Reserved, {} },
        { K::selectedAudioLanguage, u"selectedAudioLanguage", u"previousSelectedAudioLanguage", S::Text,
            QStringLiteral("English") },
        { K::showAgenticMode, u"showAgenticMode", u"showAgenticMode", S::Reserved, {} },
        { K::showRawData, u"showRawData", u"showRawData", S::Boolean, false },
        { K::Modern, u"Modern", u"Modern", S::Boolean, {} },
        { K::agenticModeByDefault, u"agenticModeByDefault", u"agenticModeByDefault", S::Boolean, {} },
        { K::showSourceButtonInChat, u"showSourceButtonInChat", u"showSourceButtonInChat", S::Boolean, true },
        { K::browserURLReadingEnabled, u"browserURLReadingEnabled", u"browserURLReadingEnabled", S::Boolean, true },
        { K::smartSearchRanking, u"smartSearchRanking", u"smartSearchRankingEnabled", S::Boolean, true },
        { K::smartRedactionEnabled, u"smartRedactionEnabled", u"smartRedactionEnabled", S::Boolean, true },
        // Analytics are opt-out: the product's choice.
        { K::privacyTrackingAllowed, u"privacyTrackingAllowed", u"privacyTrackingAllowed", S::Boolean, true },
        { K::cloudAIDataSharingConsented, u"cloudAIDataSharingConsented", u"cloudAIDataSharingConsented", S::Reserved,
            {} },
        { K::cloudAIConsentVersion, u"cloudAIConsentVersion", u"cloudAIConsentVersion", S::Reserved, {} },
        { K::cloudAIConsentDate, u"cloudAIConsentDate", u"cloudAIConsentDate", S::Reserved, {} },
    } };
    return table;
}
} // namespace user_defaults_key_detail

namespace userDefaultsKey {

// The span points into the static table, so callers may keep it and the row references taken from
// it.
std::span<const UserDefaultsKeyInfo> table()
{
    return user_defaults_key_detail::rows();
}

// Constant time, but without a range check: a number cast to UserDefaultsKey must lie between 0
// and 59.
const UserDefaultsKeyInfo& info(UserDefaultsKey key)
{
    return user_defaults_key_detail::rows()[static_cast<std::size_t>(key)];
}

// Gives the stored key string and not the case name: for deepSeek the result is "deepSeekAIKey".
QString rawValue(UserDefaultsKey key)
{
    return QString::fromUtf16(info(key).raw);
}

// A linear scan over the raw column, the inverse of rawValue(). "ColorCode" finds colorCode,
// whereas "colorCode" finds nothing. If two rows shared a raw string, the first would win and the
// later key could not be reached this way.
std::optional<UserDefaultsKey> fromRaw(QStringView raw)
{
    for (const UserDefaultsKeyInfo& row : table()) {
        if (raw == QStringView(row.raw)) {
            return row.key;
        }
    }
    return std::nullopt;
}

} // namespace userDefaultsKey

namespace generalPreferncesText {

// The text that identifies the row, which fromRaw() matches against; rewording one also changes
// what fromRaw() accepts. It is not the settings key, which defaultString() gives.
QString rawValue(GeneralPreferncesText row)
{
    // With no default label, a compiler can warn when a new enumerator is left out. The last case
    // breaks out to the return below the switch, which also serves a value outside the enum.
    switch (row) {
    case GeneralPreferncesText::brainStorage:
        return QStringLiteral("Brain Storage");
    case GeneralPreferncesText::canStayInDocker:
        return QStringLiteral("Window List Icon");
    case GeneralPreferncesText::canOpenCorvaneLogin:
        break;
    }
    return QStringLiteral("Open Corvane Window");
}

// The longer text of the row. Nothing is looked up by it, so unlike rawValue() it can be reworded
// without affecting fromRaw().
QString rightText(GeneralPreferncesText row)
{
    switch (row) {
    case GeneralPreferncesText::brainStorage:
        return QStringLiteral(
            "Store Brain data in the cloud folder (access from other devices needs a folder they share)");
    case GeneralPreferncesText::canStayInDocker:
        return QStringLiteral("Show Corvane in the window list");
    case GeneralPreferncesText::canOpenCorvaneLogin:
        break;
    }
    return QStringLiteral("Open Duzev Arizi Window on Start");
}

// The key string of the setting behind the row. Each of the three must equal the raw column of the
// settings table, so that userDefaultsKey::fromRaw() finds the setting: "brainStorage" leads to
// UserDefaultsKey::brainStorage, a Boolean whose absent value is false.
QString defaultString(GeneralPreferncesText row)
{
    switch (row) {
    case GeneralPreferncesText::brainStorage:
        return QStringLiteral("brainStorage");
    case GeneralPreferncesText::canStayInDocker:
        return QStringLiteral("canStayInDocker");
    case GeneralPreferncesText::canOpenCorvaneLogin:
        break;
    }
    return QStringLiteral("canOpenCorvaneLogin");
}

std::optional<GeneralPreferncesText> fromRaw(QStringView raw)
{
    // The rows are listed by hand, so a new enumerator must be added here too or its text will
    // never be found.
    for (GeneralPreferncesText row : { GeneralPreferncesText::brainStorage, GeneralPreferncesText::canStayInDocker,
             GeneralPreferncesText::canOpenCorvaneLogin }) {
        // The match is exact and case-sensitive: "Window List Icon" gives canStayInDocker, but the
        // key string "canStayInDocker" gives nothing.
        if (raw == rawValue(row)) {
            return row;
        }
    }
    return std::nullopt;
}

} // namespace generalPreferncesText

} // namespace corvane
