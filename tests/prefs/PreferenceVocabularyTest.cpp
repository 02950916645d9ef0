// The value tables behind the preference panes: pane names, general rows, languages, the diff
// seconds field, the idle auto-unload settings, the support rows and the appearance rows.
#include "ai/offline/IdleUnloadSettings.h"
#include "foundation/UserDefaults.h"
#include "prefs/AppearancePreferences.h"
#include "prefs/GeneralPreferences.h"
#include "prefs/SupportRows.h"
#include "vocabulary/PreferencePane.h"

#include <gtest/gtest.h>

#include <QSet>

namespace corvane {
namespace {

using namespace Qt::StringLiterals;

TEST(PreferenceVocabulary, PaneTitlesRoundTripExactlyAndOthersNameNoPane)
{
    const QStringList titles { u"General"_s, u"Privacy"_s, u"Offline AI"_s, u"Appearance"_s, u"AI Providers"_s,
        u"Model Settings"_s, u"Tone"_s, u"Shortcuts"_s, u"Snippets"_s, u"Audio"_s, u"Support"_s, u"iOS"_s };
    // This check is fatal because the loop indexes the pane list by title position, and a shorter
    // list would be read past its end. The order of the titles is also the order of the panes.
    ASSERT_EQ(allPreferencePanes().size(), 12);
    for (qsizetype index = 0; index < titles.size(); ++index) {
        const PreferenceLeftSideType pane = allPreferencePanes()[index];
        SCOPED_TRACE(titles[index].toStdString());
        EXPECT_EQ(title(pane), titles[index]);
        EXPECT_EQ(preferencePaneFromTitle(titles[index]), pane);
        EXPECT_FALSE(iconName(pane).isEmpty());
    }
    EXPECT_EQ(iconName(PreferenceLeftSideType::offLineAI), u"wifi.slash");
    // Near misses in letter case or with a trailing blank, and an empty title, give no pane rather
    // than the closest one.
    for (const QString& other : { u"offline ai"_s, u"Offline AI "_s, QString(), u"ios"_s }) {
        EXPECT_FALSE(preferencePaneFromTitle(other)) << other.toStdString();
    }
}

TEST(PreferenceVocabulary, GeneralRowsNameTheirCasesAndStoreUnderTheirKeys)
{
    using Row = GeneralPreferncesLumenoEnum;
    ASSERT_EQ(allGeneralPreferences().size(), 12);
    // The case name and the storage key are separate: dockIcon is stored under canStayInDocker and
    // floaterIcon under floaterStatus, whereas Modern uses one text for both. Renaming a case must
    // therefore leave the key alone, or a stored choice would no longer be found.
    struct Case
    {
        Row row;
        const char16_t* raw;
        const char16_t* key;
        PreferencesInputType type;
    };
    const Case cases[] = {
        { Row::lanuchAtLogin, u"lanuchAtLogin", u"lanuchAtLogin", PreferencesInputType::checkBox },
        { Row::dockIcon, u"dockIcon", u"canStayInDocker", PreferencesInputType::checkBox },
        { Row::floaterIcon, u"floaterIcon", u"floaterStatus", PreferencesInputType::checkBox },
        { Row::browserURLReading, u"browserURLReading", u"browserURLReadingEnabled", PreferencesInputType::checkBox },
        { Row::diffViewerIcon, u"diffViewerIcon", u"diffTimeout", PreferencesInputType::sliderView },
        { Row::audioLanguage, u"audioLanguage", u"previousSelectedAudioLanguage", PreferencesInputType::dropDown },
        { Row::Modern, u"Modern", u"Modern", PreferencesInputType::checkBox },
        { Row::enableNotifications, u"enableNotifications", u"zariDeruzNotificationsEnabled",
            PreferencesInputType::checkBox },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.raw).toStdString());
        EXPECT_EQ(rawValue(c.row), QString::fromUtf16(c.raw));
        EXPECT_EQ(generalPreferenceFromRaw(QString::fromUtf16(c.raw)), c.row);
        EXPECT_EQ(generalRowKey(c.row), QString::fromUtf16(c.key));
        EXPECT_EQ(generalType(c.row), c.type);
    }
    EXPECT_EQ(title(Row::Modern), u"Hide Writing Features from the Status Menu");
    // A storage key is not accepted as a case name, and letter case counts.
    for (const QString& other : { u"canStayInDocker"_s, u"modern"_s, QString() }) {
        EXPECT_FALSE(generalPreferenceFromRaw(other)) << other.toStdString();
    }
}

TEST(PreferenceVocabulary, LanguagesReadTheirNamesExactlyAndCodesFallBackToAutoDetect)
{
    ASSERT_EQ(allLanguages().size(), 33);
    // A set keeps one copy of a repeated code, so a size of 33 proves that the codes differ.
    // Reading a language back from its code depends on that.
    QSet<QString> codes;
    for (LanguageType language : allLanguages()) {
        codes.insert(languageCode(language));
        EXPECT_EQ(languageFromRaw(rawValue(language)), language);
    }
    EXPECT_EQ(codes.size(), 33) << "no two languages share a code";
    EXPECT_FALSE(languageFromRaw(u"english"_s));
    EXPECT_EQ(languageCode(*languageFromRaw(u"English"_s)), u"en");
    // Letter case counts for codes: "EN" falls back to autoDetect while "en" gives English. "auto"
    // gives the same result as an unknown code such as "xx".
    const std::pair<QString, LanguageType> fromCode[] = {
        { u"EN"_s, LanguageType::autoDetect },
        { QString(), LanguageType::autoDetect },
        { u"auto"_s, LanguageType::autoDetect },
        { u"xx"_s, LanguageType::autoDetect },
        { u"uk"_s, LanguageType::ukrainian },
        { u"en"_s, LanguageType::english },
    };
    for (const auto& [code, language] : fromCode) {
        EXPECT_EQ(languageFromCode(code), language) << code.toStdString();
    }
    const QList<LanguageType> byName = languagesByName();
    EXPECT_EQ(rawValue(byName.first()), u"Auto-detect");
    EXPECT_EQ(rawValue(byName[1]), u"Bengali");
    EXPECT_EQ(rawValue(byName.last()), u"Ukrainian");
}

TEST(PreferenceVocabulary, TheDiffSecondsFieldKeepsDigitsUpToTen)
{
    using Kind = DiffTimeoutEdit::Kind;
    struct Case
    {
        QString typed;
        DiffTimeoutEdit edit;
    };
    // Other characters are dropped before the number is judged: "7a" becomes 7, while "ab" has no
    // digit left and clears the field. Values from 0 to 10 are stored with their text rewritten,
    // so "010" becomes "10". 11 is ignored, and so is the run of thirty digits, which is too long
    // for a 64-bit integer and must not wrap round into the range.
    const Case cases[] = {
        { QString(), { Kind::clear, 0, QString() } },
        { u"ab"_s, { Kind::clear, 0, QString() } },
        { u"7a"_s, { Kind::store, 7, u"7"_s } },
        { u"010"_s, { Kind::store, 10, u"10"_s } },
        { u"0"_s, { Kind::store, 0, u"0"_s } },
        { u"11"_s, { Kind::ignore, 0, QString() } },
        { u"123456789012345678901234567890"_s, { Kind::ignore, 0, QString() } },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filterDiffTimeout(c.typed), c.edit) << c.typed.toStdString();
    }
}

TEST(PreferenceVocabulary, DiffSecondsStoredByTheClassicSliderReadAsWholeSeconds)
{
    auto defaults = UserDefaults::createTemporary();
    EXPECT_EQ(readDiffTimeout(*defaults), 0);
    // Fractions are cut off, not rounded: 3.75 gives 3. A text is not converted, so "4" reads as
    // 0, the same as a missing key.
    const std::pair<QVariant, int> cases[] = {
        { QVariant(qint64(7)), 7 },
        { QVariant(3.75), 3 },
        { QVariant(10.0), 10 },
        { QVariant(u"4"_s), 0 },
    };
    for (const auto& [stored, seconds] : cases) {
        defaults->setValue(u"diffTimeout"_s, stored);
        EXPECT_EQ(readDiffTimeout(*defaults), seconds) << stored.toString().toStdString();
    }
}

TEST(PreferenceVocabulary, IdleUnloadSettingsReadWithTheirDefaultsBoundsAndLabels)
{
    auto defaults = UserDefaults::createTemporary();
    EXPECT_TRUE(idleUnload::enabled(*defaults));
    EXPECT_EQ(idleUnload::minutes(*defaults), 30);
    // Values are held between 5 and 480: 3 rises to 5 and 1000 falls to 480. A double counts when
    // it is whole, so 60.0 is 60, but 45.5 and the text "45" fall back to the default of 30.
    const std::pair<QVariant, int> minutes[] = {
        { QVariant(qint64(3)), 5 },
        { QVariant(qint64(1000)), 480 },
        { QVariant(qint64(45)), 45 },
        { QVariant(60.0), 60 },
        { QVariant(45.5), 30 },
        { QVariant(u"45"_s), 30 },
    };
    for (const auto& [stored, expected] : minutes) {
        defaults->setValue(idleUnload::minutesKey, stored);
        EXPECT_EQ(idleUnload::minutes(*defaults), expected) << stored.toString().toStdString();
    }
    defaults->setValue(idleUnload::enabledKey, false);
    EXPECT_FALSE(idleUnload::enabled(*defaults));
    // From 60 on, the label shows whole hours and drops the rest: 119 / 60 gives "1 hour" and 150
    // / 60 gives "2 hours".
    const std::pair<int, const char16_t*> labels[] = { { 15, u"15 min" }, { 59, u"59 min" }, { 60, u"1 hour" },
        { 119, u"1 hour" }, { 120, u"2 hours" }, { 150, u"2 hours" }, { 240, u"4 hours" } };
    for (const auto& [value, label] : labels) {
        EXPECT_EQ(idleUnload::minutesLabel(value), QString::fromUtf16(label)) << value;
    }
    // The offered choices are narrower than the accepted range, so a stored 5 or 480 is valid
    // although the list does not contain it.
    EXPECT_EQ(idleUnload::minuteOptions(), (QList<int> { 15, 30, 60, 120, 240 }));
}

TEST(PreferenceVocabulary, SupportRowsKeepTheirOrderTextsAndLinks)
{
    ASSERT_EQ(allSupportRows().size(), 8);
    EXPECT_EQ(supportRowFromRaw(u"iCloudID"_s), PermissionType::iCloudID);
    // Neither a change of letter case nor an added blank is forgiven.
    EXPECT_FALSE(supportRowFromRaw(u"icloudid"_s));
    EXPECT_FALSE(supportRowFromRaw(u"iCloud ID"_s));
    EXPECT_TRUE(description(PermissionType::version).isEmpty());
    EXPECT_TRUE(description(PermissionType::website).isEmpty());
    // The blank in the subject is percent-encoded, as a link needs.
    EXPECT_EQ(urlString(PermissionType::support), u"mailto:support@corvane.app?subject=Corvane%20Question");
    for (PermissionType row :
        { PermissionType::community, PermissionType::supportDocs, PermissionType::youtube, PermissionType::website }) {
        EXPECT_TRUE(urlString(row).startsWith(u"https://")) << rawValue(row).toStdString();
    }
    // A row without a link gives an empty string, so a caller has to check for that before opening
    // it.
    EXPECT_TRUE(urlString(PermissionType::anonymousID).isEmpty());
}

TEST(PreferenceVocabulary, AppearanceRowsReadTheirStoredValues)
{
    auto defaults = UserDefaults::createTemporary();
    using Row = AppearancePreferencesLumenoEnum;
    // Nothing is stored yet, so these are the defaults; the theme is stored as an integer but
    // comes back here as text.
    EXPECT_EQ(currentValue(Row::theme, *defaults), u"0");
    EXPECT_EQ(currentValue(Row::interfaceTheme, *defaults), u"Solid");
    defaults->setValue(u"ColorCode"_s, qint64(2));
    defaults->setValue(u"interfaceTheme"_s, u"Glass"_s);
    EXPECT_EQ(currentValue(Row::theme, *defaults), u"2");
    EXPECT_EQ(currentValue(Row::interfaceTheme, *defaults), u"Glass");
    // Code 5 names no theme and takes the name and icon of 0.
    const std::tuple<int, const char16_t*, const char16_t*> codes[] = { { 0, u"System", u"desktopcomputer" },
        { 1, u"Light", u"sun.max" }, { 2, u"Dark", u"moon" }, { 5, u"System", u"desktopcomputer" } };
    for (const auto& [code, name, icon] : codes) {
        EXPECT_EQ(themeName(code), QString::fromUtf16(name)) << code;
        EXPECT_EQ(themeIcon(code), QString::fromUtf16(icon)) << code;
    }
    EXPECT_EQ(appearancePreferenceFromRaw(u"interfaceTheme"_s), Row::interfaceTheme);
    EXPECT_FALSE(appearancePreferenceFromRaw(u"Theme"_s));
}

} // namespace
} // namespace corvane
