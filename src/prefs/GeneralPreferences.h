#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvane {

class KeyValueStore;

/// The rows of the general settings, in pane order; each stores under `generalRowKey`.
enum class GeneralPreferncesLumenoEnum
{
    lanuchAtLogin,
    dockIcon,
    floaterIcon,
    browserURLReading,
    canOpenCorvaneLogin,
    diffViewerIcon,
    audioLanguage,
    showRawData,
    Modern,
    agenticModeByDefault,
    showSourceButtonInChat,
    enableNotifications,
};

/// The control kinds of a settings row.
enum class PreferencesInputType
{
    checkBox,
    dropDown,
    textFeild,
    text,
    apperance,
    sliderView,
    boldTextView,
    textView,
};

const QList<GeneralPreferncesLumenoEnum>& allGeneralPreferences();
/// The case name ("dockIcon"), which is not the key in six rows.
QString rawValue(GeneralPreferncesLumenoEnum row);
/// The row of a case name, exactly; a storage key such as "canStayInDocker" names none.
std::optional<GeneralPreferncesLumenoEnum> generalPreferenceFromRaw(const QString& raw);
QString title(GeneralPreferncesLumenoEnum row);
QString description(GeneralPreferncesLumenoEnum row);
PreferencesInputType generalType(GeneralPreferncesLumenoEnum row);
/// The user-defaults key the row stores under.
QString generalRowKey(GeneralPreferncesLumenoEnum row);
/// What a switch for reading the browser's address says beside it where that cannot be done.
QString browserAddressesUnavailableNote();

/// The seconds the diff icon stays ("diffTimeout"): an integer, or the number the classic slider
/// stored, whole part taken; 0 when absent or of another kind.
int readDiffTimeout(const KeyValueStore& defaults);

/// What an edit of the "Diff Viewer" field does.
struct DiffTimeoutEdit
{
    enum class Kind
    {
        /// Nothing but stray characters were left: the field empties and the key is removed.
        clear,
        /// A whole number from 0 to 10: the field shows it and it is stored.
        store,
        /// Above 10, or too long to be a number: the edit is dropped.
        ignore,
    };
    Kind kind;
    int seconds = 0;
    /// The field's text after the edit (for `store`, without leading zeros).
    QString shown;
    bool operator==(const DiffTimeoutEdit&) const = default;
};
/// Keeps the digits of `text` and reads them as seconds.
DiffTimeoutEdit filterDiffTimeout(const QString& text);

/// The languages of speech input; the display name is what the settings store.
enum class LanguageType
{
    autoDetect,
    english,
    french,
    spanish,
    chinese,
    portuguese,
    russian,
    german,
    dutch,
    italian,
    japanese,
    korean,
    turkish,
    swedish,
    hindi,
    polish,
    thai,
    indonesian,
    greek,
    norwegian,
    hebrew,
    finnish,
    czech,
    hungarian,
    danish,
    ukrainian,
    romanian,
    bengali,
    latin,
    latvian,
    lithuanian,
    maltese,
    tamil,
};

const QList<LanguageType>& allLanguages();
/// The display name ("Auto-detect", "English").
QString rawValue(LanguageType language);
/// The language of a display name, exactly (case-sensitive).
std::optional<LanguageType> languageFromRaw(const QString& raw);
/// The ISO 639-1 code, "auto" for auto-detect.
QString languageCode(LanguageType language);
/// The first language whose code equals `code` exactly; auto-detect when none does.
LanguageType languageFromCode(const QString& code);
/// The languages ordered by display name, as the picker lists them.
QList<LanguageType> languagesByName();
/// The language stored under `key`, auto-detect when absent or no display name.
LanguageType storedLanguage(const KeyValueStore& defaults, const QString& key);

} // namespace corvane
