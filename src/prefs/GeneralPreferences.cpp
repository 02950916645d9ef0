#include "prefs/GeneralPreferences.h"

#include "foundation/KeyValueStore.h"
#include "vocabulary/UserDefaultsKey.h"

#include <algorithm>
#include <cmath>

namespace corvane {

namespace {

using GeneralCase = GeneralPreferncesLumenoEnum;

struct GeneralRow
{
    const char16_t* raw;
    const char16_t* title;
    const char16_t* description;
    PreferencesInputType type;
};

constexpr GeneralRow generalRows[] = {
    { u"lanuchAtLogin", u"Launch at Startup", u"Open Corvane automatically after you log into the computer",
        PreferencesInputType::checkBox },
    { u"dockIcon", u"Dock Icon", u"Show Corvane icon in the Dock", PreferencesInputType::checkBox },
    { u"floaterIcon", u"Floater Icon",
        u"Show floater icon on text selection, by default Zudav adiduda will open on click",
        PreferencesInputType::checkBox },
    { u"browserURLReading", u"Browser URL Reading",
        u"Allow Corvane to read active browser tab URL for context-aware AI assistance",
        PreferencesInputType::checkBox },
    { u"canOpenCorvaneLogin", u"Open Corvane Window", u"Open Duzev Arizi window on start",
        PreferencesInputType::checkBox },
    { u"diffViewerIcon", u"Diff Viewer", u"Number of seconds the diff icon needs to be shown. Use 0 to disable it",
        PreferencesInputType::sliderView },
    { u"audioLanguage", u"Audio Language", u"Select your default language for audio input",
        PreferencesInputType::dropDown },
    { u"showRawData", u"Show Raw Content", u"Display the original response without formatting",
        PreferencesInputType::checkBox },
    { u"Modern", u"Hide Writing Features from the Status Menu",
        u"Hide fix grammar, continue writing, smart write, utility, translate, content, snippets from status menu",
        PreferencesInputType::checkBox },
    { u"agenticModeByDefault", u"Agentic Mode by Default", u"Enable agentic mode by default for AI interactions",
        PreferencesInputType::checkBox },
    { u"showSourceButtonInChat", u"Show Source Button in Chat", u"Display the source button in the chat input toolbar",
        PreferencesInputType::checkBox },
    { u"enableNotifications", u"Enable Notifications", u"Receive notifications for indexing completion and reminders",
        PreferencesInputType::checkBox },
};

struct Language
{
    const char16_t* name;
    const char16_t* code;
};

constexpr Language languageRows[] = {
    { u"Auto-detect", u"auto" },
    { u"English", u"en" },
    { u"French", u"fr" },
    { u"Spanish", u"es" },
    { u"Chinese", u"zh" },
    { u"Portuguese", u"pt" },
    { u"Russian", u"ru" },
    { u"German", u"de" },
    { u"Dutch", u"nl" },
    { u"Italian", u"it" },
    { u"Japanese", u"ja" },
    { u"Korean", u"ko" },
    { u"Turkish", u"tr" },
    { u"Swedish", u"sv" },
    { u"Hindi", u"hi" },
    { u"Polish", u"pl" },
    { u"Thai", u"th" },
    { u"Indonesian", u"id" },
    { u"Greek", u"el" },
    { u"Norwegian", u"no" },
    { u"Hebrew", u"he" },
    { u"Finnish", u"fi" },
    { u"Czech", u"cs" },
    { u"Hungarian", u"hu" },
    { u"Danish", u"da" },
    { u"Ukrainian", u"uk" },
    { u"Romanian", u"ro" },
    { u"Bengali", u"bn" },
    { u"Latin", u"la" },
    { u"Latvian", u"lv" },
    { u"Lithuanian", u"lt" },
    { u"Maltese", u"mt" },
    { u"Tamil", u"ta" },
};

template<typename E> QList<E> firstCases(std::size_t count)
{
    QList<E> all;
    for (std::size_t index = 0; index < count; ++index) {
        all.append(E(index));
    }
    return all;
}

} // namespace

const QList<GeneralPreferncesLumenoEnum>& allGeneralPreferences()
{
    static const QList<GeneralCase> rows = firstCases<GeneralCase>(std::size(generalRows));
    return rows;
}

QString rawValue(GeneralPreferncesLumenoEnum row)
{
    return QString::fromUtf16(generalRows[int(row)].raw);
}

std::optional<GeneralPreferncesLumenoEnum> generalPreferenceFromRaw(const QString& raw)
{
    for (GeneralCase row : allGeneralPreferences()) {
        if (raw == QStringView(generalRows[int(row)].raw)) {
            return row;
        }
    }
    return std::nullopt;
}

QString title(GeneralPreferncesLumenoEnum row)
{
    return QString::fromUtf16(generalRows[int(row)].title);
}

QString description(GeneralPreferncesLumenoEnum row)
{
    return QString::fromUtf16(generalRows[int(row)].description);
}

PreferencesInputType generalType(GeneralPreferncesLumenoEnum row)
{
    return generalRows[int(row)].type;
}

QString generalRowKey(GeneralPreferncesLumenoEnum row)
{
    using K = UserDefaultsKey;
    switch (row) {
    case GeneralCase::lanuchAtLogin:
        return userDefaultsKey::rawValue(K::lanuchAtLogin);
    case GeneralCase::dockIcon:
        return userDefaultsKey::rawValue(K::canStayInDocker);
    case GeneralCase::floaterIcon:
        return userDefaultsKey::rawValue(K::floaterStatus);
    case GeneralCase::browserURLReading:
        return userDefaultsKey::rawValue(K::browserURLReadingEnabled);
    case GeneralCase::canOpenCorvaneLogin:
        return userDefaultsKey::rawValue(K::canOpenCorvaneLogin);
    case GeneralCase::diffViewerIcon:
        return userDefaultsKey::rawValue(K::diffViewerIcon);
    case GeneralCase::audioLanguage:
        return userDefaultsKey::rawValue(K::selectedAudioLanguage);
    case GeneralCase::showRawData:
        return userDefaultsKey::rawValue(K::showRawData);
    case GeneralCase::Modern:
        return userDefaultsKey::rawValue(K::Modern);
    case GeneralCase::agenticModeByDefault:
        return userDefaultsKey::rawValue(K::agenticModeByDefault);
    case GeneralCase::showSourceButtonInChat:
        return userDefaultsKey::rawValue(K::showSourceButtonInChat);
    case GeneralCase::enableNotifications:
        break;
    }
    return QStringLiteral("zariDeruzNotificationsEnabled");
}

QString browserAddressesUnavailableNote()
{
    return QStringLiteral("Reading the browser's address is unavailable on this system, so this stays as it is.");
}

int readDiffTimeout(const KeyValueStore& defaults)
{
    const QString key = generalRowKey(GeneralCase::diffViewerIcon);
    if (const ReadResult<qint64> whole = defaults.read<qint64>(key); whole.found()) {
        return int(std::clamp<qint64>(whole.valueOr(0), 0, 3600));
    }
    const double seconds = defaults.doubleValue(key, 0);
    return std::isfinite(seconds) ? int(std::clamp(std::trunc(seconds), 0.0, 3600.0)) : 0;
}

DiffTimeoutEdit filterDiffTimeout(const QString& text)
{
    QString digits;
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            digits.append(c);
        }
    }
    if (digits.isEmpty()) {
        return { DiffTimeoutEdit::Kind::clear, 0, QString() };
    }
    bool ok = false;
    const qlonglong value = digits.toLongLong(&ok);
    if (!ok || value > 10) {
        return { DiffTimeoutEdit::Kind::ignore, 0, QString() };
    }
    return { DiffTimeoutEdit::Kind::store, int(value), QString::number(value) };
}

const QList<LanguageType>& allLanguages()
{
    static const QList<LanguageType> languages = firstCases<LanguageType>(std::size(languageRows));
    return languages;
}

QString rawValue(LanguageType language)
{
    return QString::fromUtf16(languageRows[int(language)].name);
}

std::optional<LanguageType> languageFromRaw(const QString& raw)
{
    for (LanguageType language : allLanguages()) {
        if (raw == QStringView(languageRows[int(language)].name)) {
            return language;
        }
    }
    return std::nullopt;
}

QString languageCode(LanguageType language)
{
    return QString::fromUtf16(languageRows[int(language)].code);
}

LanguageType languageFromCode(const QString& code)
{
    for (LanguageType language : allLanguages()) {
        if (code == QStringView(languageRows[int(language)].code)) {
            return language;
        }
    }
    return LanguageType::autoDetect;
}

QList<LanguageType> languagesByName()
{
    QList<LanguageType> sorted = allLanguages();
    std::stable_sort(
        sorted.begin(), sorted.end(), [](LanguageType a, LanguageType b) { return rawValue(a) < rawValue(b); });
    return sorted;
}

LanguageType storedLanguage(const KeyValueStore& defaults, const QString& key)
{
    return languageFromRaw(defaults.stringValue(key)).value_or(LanguageType::autoDetect);
}

} // namespace corvane
