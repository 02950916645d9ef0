#pragma once

#include <QString>
#include <QStringView>
#include <QVariant>

#include <optional>
#include <span>

namespace corvane {

/// The app-wide settings keys. The raw value is the key string in the user defaults; it equals the
/// case name except for nine cases (smartSearchRanking is "smartSearchRankingEnabled", …).
enum class UserDefaultsKey
{
    fontSizeKey,
    canStayInDocker,
    canOpenCorvaneLogin,
    anonymousId,
    aiEngine,
    openAIKey,
    localAIKey,
    deepSeek,
    perplexity,
    togetherAI,
    claudeAIKey,
    geminiAIKey,
    groqAIKey,
    grokAIKey,
    openRouterAIKey,
    lmStudio,
    ollamaKey,
    voyage,
    updateJsonForBrain,
    autoSyncDisable,
    lastFailedActionAndModel,
    chatLeftBarStatus,
    lanuchAtLogin,
    dockIcon,
    floaterStatus,
    diffViewerIcon,
    canMigrateBrain,
    canMigrateLocalBrain,
    brainStorage,
    firstTimeUserDate,
    accuracyRewrite,
    accuracyContinue,
    accuracyGrammar,
    accuracySmart,
    accuracyContent,
    accuracySnippet,
    accuracyUtility,
    accuracyTranslate,
    accuracySuperCommand,
    zazedEdodDefaultModel,
    systemMessageDefault,
    indexingModel,
    colorCode,
    interfaceTheme,
    fontSize,
    accentColor,
    chatWidth,
    selectedAudioLanguage,
    showAgenticMode,
    showRawData,
    Modern,
    agenticModeByDefault,
    showSourceButtonInChat,
    browserURLReadingEnabled,
    smartSearchRanking,
    smartRedactionEnabled,
    privacyTrackingAllowed,
    cloudAIDataSharingConsented,
    cloudAIConsentVersion,
    cloudAIConsentDate,
};

/// What a setting holds. `Reserved` keys have no reader or writer; their strings stay taken.
enum class SettingKind
{
    Boolean,
    Integer,
    Double,
    Text,
    Reserved,
};

struct UserDefaultsKeyInfo
{
    UserDefaultsKey key;
    const char16_t* name;
    const char16_t* raw;
    SettingKind kind;
    /// What a reader assumes when the key is absent; invalid when the setting has no plain default
    /// (created, migrated or registered at launch, or read once).
    QVariant absentValue;
};

namespace userDefaultsKey {
std::span<const UserDefaultsKeyInfo> table();
const UserDefaultsKeyInfo& info(UserDefaultsKey key);
QString rawValue(UserDefaultsKey key);
/// Exact, case-sensitive match of the key string (not the case name).
std::optional<UserDefaultsKey> fromRaw(QStringView raw);

inline constexpr int minimumFontSize = 8;
inline constexpr int maximumFontSize = 22;
inline constexpr int defaultFontSize = 14;
} // namespace userDefaultsKey

/// Three rows of the classic general preferences.
enum class GeneralPreferncesText
{
    brainStorage,
    canStayInDocker,
    canOpenCorvaneLogin,
};

namespace generalPreferncesText {
QString rawValue(GeneralPreferncesText row);
QString rightText(GeneralPreferncesText row);
QString defaultString(GeneralPreferncesText row);
std::optional<GeneralPreferncesText> fromRaw(QStringView raw);
} // namespace generalPreferncesText

} // namespace corvane
