#pragma once

#include "chat/screen/ChatScreenRules.h"
#include "ui/kit/ActionButtons.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QStackedWidget;
class QVBoxLayout;

namespace corvane::chat {
class ChatScreenModel;
}

namespace corvane::ui {

class ChatTextEditorView;
class LumenoDropDownButtonView;

/// Which chat setting a drop-down row edits.
using chat::ChatSettingsEnum;

/// One row of the chat settings: a small title over a drop-down button showing the setting's
/// value. The button opens a popup list of the choices (the model row: the model picker);
/// choosing one closes the list, shows it and applies it to the chat.
class DropDownRow : public QWidget
{
    Q_OBJECT
public:
    DropDownRow(chat::ChatScreenModel* model, ChatSettingsEnum setting, QStringList optionList, QString selectedOption,
        QWidget* parent = nullptr);

    ChatSettingsEnum setting() const { return m_setting; }
    QString title() const;
    QString buttonText() const;
    LumenoDropDownButtonView* button() const { return m_button; }
    /// The open popup (list of choices), or none.
    QFrame* popup() const { return m_popup; }
    bool isPopupOpen() const;
    QStringList popupChoices() const;
    void togglePopup();
    /// Picks a choice as a click in the popup does.
    void choose(const QString& option);

private:
    void openPopup();
    void openModelPopover();
    void refreshButton();

    QPointer<chat::ChatScreenModel> m_model;
    ChatSettingsEnum m_setting;
    QStringList m_options;
    QString m_selected;
    LumenoDropDownButtonView* m_button = nullptr;
    QPointer<QFrame> m_popup;
};

/// The chat settings column (300 wide) beside the chat: a "General" tab with the model, tone, font
/// and history rows and the temperature field, and a "System Instruction" tab with the
/// instruction editor. Every choice applies at once. The rows are made again (back on "General")
/// whenever the settings they show change, wherever that change came from.
class ChatSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit ChatSettingsView(chat::ChatScreenModel* model, QWidget* parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index);
    QList<QAbstractButton*> tabButtons() const { return m_tabs; }
    QList<DropDownRow*> rows() const { return m_rows; }
    DropDownRow* row(ChatSettingsEnum setting) const;
    QLineEdit* temperatureField() const { return m_temperature; }
    ChatTextEditorView* instructionEditor() const { return m_editor; }
    /// The identity the panel is rebuilt on.
    QString identity() const;

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuildGeneral();
    void refreshTabs();
    void checkIdentity();

    QPointer<chat::ChatScreenModel> m_model;
    int m_selectedIndex = 0;
    QString m_identity;
    QList<QAbstractButton*> m_tabs;
    QStackedWidget* m_pages = nullptr;
    QWidget* m_general = nullptr;
    QVBoxLayout* m_generalLayout = nullptr;
    QList<DropDownRow*> m_rows;
    QLineEdit* m_temperature = nullptr;
    ChatTextEditorView* m_editor = nullptr;
};

} // namespace corvane::ui
