#pragma once

#include "prefs/GeneralPreferences.h"
#include "ui/kit/AnchoredPopup.h"

#include <QListWidget>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace corvane {
class NewPreferencesVM;
class SpeechModelCatalogue;
} // namespace corvane

namespace corvane::ui {

class CorvaneText;
class ToggleSwitch;

/// The speech-input language of a drop-down row: a button with the stored language ("Auto-detect"
/// when none or an unknown one is stored) that opens the 33 languages by name. A choice stores the
/// display name under the row's key at once; closing without a choice stores nothing.
class LumenoLanguageActionView : public QWidget
{
    Q_OBJECT
public:
    LumenoLanguageActionView(NewPreferencesVM& preferences, GeneralPreferncesLumenoEnum row, QWidget* parent = nullptr);

    QString displayText() const;
    QPushButton* button() const { return m_button; }
    /// The language list while it is open.
    QListWidget* list() const { return m_list; }
    bool isOpen() const { return m_popup && m_popup->isVisible(); }
    /// The button's click: opens the list, or closes it when open.
    void toggle();
    void choose(LanguageType language);

Q_SIGNALS:
    void chosen(LanguageType language);

private:
    NewPreferencesVM* m_preferences;
    GeneralPreferncesLumenoEnum m_row;
    QPushButton* m_button;
    QPointer<AnchoredPopup> m_popup;
    QPointer<QListWidget> m_list;
};

/// One row of the general settings: title, description and the row's control (a switch, the
/// diff-seconds field or the language picker). A switch writes only when the user moves it to a
/// value other than the stored one, through the preferences state's follow-ups.
class LumenoGeneralActionView : public QWidget
{
    Q_OBJECT
public:
    LumenoGeneralActionView(GeneralPreferncesLumenoEnum row, NewPreferencesVM& preferences, QWidget* parent = nullptr);

    GeneralPreferncesLumenoEnum row() const { return m_row; }
    ToggleSwitch* toggle() const { return m_switch; }
    QLineEdit* secondsField() const { return m_seconds; }
    LumenoLanguageActionView* languagePicker() const { return m_language; }
    /// Under the texts: why the switch cannot be moved on this desktop; null where it can.
    CorvaneText* unavailableNote() const { return m_unavailable; }

private:
    void switched(bool on);
    void secondsEdited(const QString& text);

    GeneralPreferncesLumenoEnum m_row;
    NewPreferencesVM* m_preferences;
    ToggleSwitch* m_switch = nullptr;
    QLineEdit* m_seconds = nullptr;
    LumenoLanguageActionView* m_language = nullptr;
    CorvaneText* m_unavailable = nullptr;
    QString m_shownSeconds;
};

/// The "General" pane: a row per general setting except the audio language, in table order.
class PreferenceLumenoGeneralView : public QWidget
{
    Q_OBJECT
public:
    PreferenceLumenoGeneralView(const QString& heading, NewPreferencesVM& preferences, QWidget* parent = nullptr);
    QList<LumenoGeneralActionView*> rows() const;
    LumenoGeneralActionView* row(GeneralPreferncesLumenoEnum which) const;
};

/// The "Audio" pane: the audio-language row (with the refusal a recording in the chosen language
/// would meet, said as it is chosen), the speech models, and a note naming the engine that
/// transcribes on this computer.
class PreferenceLumenoAudioView : public QWidget
{
    Q_OBJECT
public:
    PreferenceLumenoAudioView(
        const QString& heading, NewPreferencesVM& preferences, SpeechModelCatalogue& models, QWidget* parent = nullptr);
    LumenoGeneralActionView* languageRow() const { return m_language; }
    /// Under the language row: why recordings in the chosen language are refused; hidden while
    /// they are not.
    CorvaneText* languageNote() const { return m_languageNote; }
    /// The note under the list.
    static QString engineNote(const QString& chosenModel);

private:
    void showLanguageProblem(LanguageType language);

    SpeechModelCatalogue* m_models;
    LumenoGeneralActionView* m_language;
    CorvaneText* m_languageNote;
};

} // namespace corvane::ui
