#pragma once

#include "prefs/GeneralPreferences.h"
#include "prefs/NewPreferencesVM.h"

#include <QWidget>

#include <optional>

class QButtonGroup;
class QPlainTextEdit;
class QToolButton;

namespace corvane::ui {

class CorvaneText;

/// The control a settings row shows beside its title: the one kind list of every settings row.
using PreferencesInputType = corvane::PreferencesInputType;

/// What a check box does, chosen once from its label.
enum class CheckAction
{
    superCommand,
    floaterIcon,
    autoRefresh,
    showAsRewrite,
    launchAtLogin,
    anonymousEvents,
    cloudStorage,
    openWindowOnStart,
};

/// The action of a label; none for a label no box knows. An unknown label does nothing: consent
/// to anonymous events is changed only by the box that says so.
std::optional<CheckAction> checkActionFor(const QString& label);

/// A painted 15 px box and its label (with an optional second line); only the box takes clicks.
class checkBoxView : public QWidget
{
    Q_OBJECT
public:
    checkBoxView(NewPreferencesVM& preferences, const QString& text, std::optional<QString> bottomText = std::nullopt,
        QWidget* parent = nullptr);

    QToolButton* box() const { return m_box; }
    CorvaneText* label() const { return m_label; }
    bool isChecked() const;

private:
    void refresh();
    void clicked();

    NewPreferencesVM* m_preferences;
    QString m_text;
    std::optional<CheckAction> m_action;
    QToolButton* m_box;
    CorvaneText* m_label;
};

/// Light, Dark and System: the appearance setting as three exclusive choices.
class apperanceView : public QWidget
{
    Q_OBJECT
public:
    explicit apperanceView(NewPreferencesVM& preferences, QWidget* parent = nullptr);

    /// The buttons in order: Light (1), Dark (2), System (0).
    QList<QToolButton*> options() const { return m_options; }

private:
    void refresh();

    NewPreferencesVM* m_preferences;
    QButtonGroup* m_group;
    QList<QToolButton*> m_options;
};

/// The editor of the default system message: shows the stored text and stores every edit.
class SystemMessageEditor : public QWidget
{
    Q_OBJECT
public:
    SystemMessageEditor(KeyValueStore& defaults, QString initial, QWidget* parent = nullptr);

    QPlainTextEdit* editor() const { return m_editor; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    KeyValueStore* m_defaults;
    QPlainTextEdit* m_editor;
    bool m_loading = false;
};

struct PreferencesRowOptions
{
    std::optional<QString> rightString;
    std::optional<QString> rightStringColorCode;
    bool isChatModel = false;
    bool isIndexingModel = false;
    std::optional<QString> userDefalutString;
    std::optional<QString> bottomText;
    QString defaultSystemMessage = QStringLiteral("You are a helpful assistant.");
};

/// One settings row: the title right-aligned in a 120 px column, then the control of `type`.
class PreferncesCenterView : public QWidget
{
    Q_OBJECT
public:
    PreferncesCenterView(NewPreferencesVM& preferences, KeyValueStore& defaults, const QString& leftString,
        PreferencesInputType type, PreferencesRowOptions options = {}, QWidget* parent = nullptr);

    CorvaneText* title() const { return m_title; }
    QWidget* control() const { return m_control; }

private:
    CorvaneText* m_title;
    QWidget* m_control = nullptr;
};

} // namespace corvane::ui
