#pragma once

#include "ui/kit/SystemMessagePicker.h"

#include <QActionGroup>
#include <QDialog>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;
class QToolButton;

namespace corvane::chat {
class ChatScreenModel;
}

namespace corvane::ui {

class CorvaneText;
class NotificationCountView;
class TextEditorView;

/// Whether the system message popup is shown; the window that places a title bar owns it, so it
/// outlives the bar's redraws.
class PopoverState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isEditingSystemMSG() const { return m_editing; }
    void setEditingSystemMSG(bool editing);

Q_SIGNALS:
    void editingSystemMSGChanged(bool editing);

private:
    bool m_editing = false;
};

/// The system message popup: the message being edited, the recently used messages (a click
/// applies one at once), "Pick existing" (Ctrl+Y) for the full picker, and "Save". Edits are
/// applied only by Save; closing discards them. Window-modal over its parent.
class SystemMessagePopup : public QDialog
{
    Q_OBJECT
public:
    /// `recent` is shown as given, one line per message; `learnMore` opens the article on custom
    /// instructions.
    SystemMessagePopup(chat::ChatScreenModel& model, QString text, QStringList recent, std::function<void()> learnMore,
        QWidget* parent = nullptr);

    TextEditorView* editor() const { return m_editor; }
    QList<QAbstractButton*> recentRows() const { return m_rows; }
    QAbstractButton* pickExistingButton() const { return m_pick; }
    QAbstractButton* saveButton() const { return m_save; }
    QAbstractButton* closeButton() const { return m_close; }
    QAbstractButton* learnMoreButton() const { return m_learnMore; }

    /// Applies `message` to the chat and closes.
    void apply(const QString& message);

Q_SIGNALS:
    /// "Pick existing": the host shows the picker once this popup has closed.
    void pickerRequested();

private:
    chat::ChatScreenModel& m_model;
    TextEditorView* m_editor;
    QList<QAbstractButton*> m_rows;
    QAbstractButton* m_pick;
    QAbstractButton* m_save;
    QAbstractButton* m_close;
    QAbstractButton* m_learnMore;
};

/// The classic chat window's font picker, a submenu titled "Font" of its settings menu: one
/// checkable row per size, 8 to 21 points. A size no row has shows no row checked.
class FontSizePicker : public QMenu
{
    Q_OBJECT
public:
    explicit FontSizePicker(QWidget* parent = nullptr);
    /// Checks the row of `size`, or no row when none has it.
    void setSelectedFontSize(int size);
    std::optional<int> selectedFontSize() const;

Q_SIGNALS:
    void fontSizeChosen(int size);

private:
    QActionGroup* m_rows;
};

/// The classic chat window's history picker, a submenu titled "History Inclusion", two-way with
/// the session's history limit: a limit no row has (the session starts at 20) checks no row.
class ChatHistoryLimitPicker : public QMenu
{
    Q_OBJECT
public:
    explicit ChatHistoryLimitPicker(chat::ChatScreenModel* model, QWidget* parent = nullptr);
    /// The limit of the checked row, or none.
    std::optional<int> selectedLimit() const;

private:
    void refresh();
    QPointer<chat::ChatScreenModel> m_model;
    QActionGroup* m_rows;
};

/// The classic chat window's header: the settings menu (model, tone, font size, history,
/// "Clear All"), the thread's title over the model badge, the session's system message (a click
/// or Ctrl+E opens the popup) and the picker of saved messages (Ctrl+Y). Titles and system
/// messages are plain text.
class ChatTitleBar : public QWidget
{
    Q_OBJECT
public:
    /// `savedMessages` gives the saved system messages, newest first.
    ChatTitleBar(chat::ChatScreenModel& model, PopoverState& popover, std::function<QStringList()> savedMessages,
        std::function<void()> learnMore, QWidget* parent = nullptr);

    /// The badge's text: the provider, " - " and the first 30 characters of the model.
    static QString badgeText(const QString& provider, const QString& model);
    /// How many recent messages the popup lists.
    static constexpr int recentCount = 6;

    QToolButton* settingsButton() const { return m_settings; }
    QMenu* settingsMenu() const { return m_menu; }
    QString titleText() const;
    QString badge() const;
    QAbstractButton* systemMessageButton() const { return m_systemMessage; }
    /// The system message as the control shows it (plain text, cut to the bar).
    QString systemMessageText() const;
    QAbstractButton* pickerButton() const { return m_picker; }
    /// Shows or hides the references side bar; its badge counts the latest reply's passages.
    QAbstractButton* referencesButton() const { return m_references; }
    int referencesCount() const;
    SystemMessagePopup* popup() const { return m_popup; }
    SystemMessagePickerView* picker() const { return m_pickerView; }

    void openPopup();
    void openPicker();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    void rebuildMenu();
    void applyColors();

    chat::ChatScreenModel& m_model;
    PopoverState& m_popover;
    std::function<QStringList()> m_savedMessages;
    std::function<void()> m_learnMore;
    QToolButton* m_settings;
    QMenu* m_menu;
    CorvaneText* m_title;
    CorvaneText* m_badge;
    QAbstractButton* m_systemMessage;
    QAbstractButton* m_picker;
    QAbstractButton* m_references;
    NotificationCountView* m_referencesBadge;
    QPointer<SystemMessagePopup> m_popup;
    QPointer<SystemMessagePickerView> m_pickerView;
};

} // namespace corvane::ui
