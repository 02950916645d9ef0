#pragma once

#include "foundation/Observable.h"
#include "prefs/AppearancePreferences.h"
#include "ui/kit/AnchoredPopup.h"

#include <QPointer>
#include <QWidget>

class QPushButton;

namespace corvane {
class KeyValueStore;
class NewPreferencesVM;
} // namespace corvane

namespace corvane::ui {

class CorvaneText;

/// The theme choices beside the Theme row: Light, Dark and System, the current one marked. A choice
/// stores and applies it at once, then the pop-up closes; Escape closes it and keeps the stored one.
class LumenoApperancePopUpView : public AnchoredPopup
{
    Q_OBJECT
public:
    LumenoApperancePopUpView(NewPreferencesVM& preferences, QWidget* anchor);
    /// The three choices in order; the marked one is checked.
    QList<QPushButton*> choices() const { return m_choices; }

private:
    QList<QPushButton*> m_choices;
};

/// A plain option list for one appearance row: a choice is stored under the row's key in its
/// stored form (the theme's code, the background's name) and announced; nothing is applied here.
/// Nothing opens it yet.
class LumenoFontSizePopUpView : public AnchoredPopup
{
    Q_OBJECT
public:
    LumenoFontSizePopUpView(AppearancePreferencesLumenoEnum row, KeyValueStore& defaults, QWidget* anchor);
    QList<QPushButton*> options() const { return m_options; }

Q_SIGNALS:
    void chosen(const QString& option);

private:
    QList<QPushButton*> m_options;
};

/// The "Appearance" pane: the Theme row (icon and name of the stored code, opening the theme
/// choices) and the Background Effect row (Solid or Transparent, which sets the main window's
/// background and stores it).
class PreferenceLumenoAppearanceView : public QWidget
{
    Q_OBJECT
public:
    PreferenceLumenoAppearanceView(NewPreferencesVM& preferences, Published<QString>& themeStyle,
        QPointer<QObject> themeOwner, QWidget* parent = nullptr);

    QPushButton* themeButton() const { return m_theme; }
    LumenoApperancePopUpView* themePopup() const { return m_popup; }
    /// "Solid", then "Transparent".
    QList<QPushButton*> backgroundButtons() const { return m_backgrounds; }
    /// Says what "Transparent" looks like on this desktop.
    CorvaneText* backgroundNote() const { return m_note; }
    void toggleThemePopup();

private:
    void showTheme(int code);
    void showBackground(const QString& style);
    void chooseBackground(const QString& style);

    NewPreferencesVM* m_preferences;
    Published<QString>* m_themeStyle;
    QPointer<QObject> m_themeOwner;
    QPushButton* m_theme;
    QList<QPushButton*> m_backgrounds;
    CorvaneText* m_note;
    QPointer<LumenoApperancePopUpView> m_popup;
};

} // namespace corvane::ui
