#pragma once

#include "chat/ChatThreadOps.h"
#include "ui/kit/ActionButtons.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QVBoxLayout;

namespace corvane {
class AlertService;
}

namespace corvane::ui {

class CorvaneText;

/// What the classic thread views ask of the brain controller.
struct ClassicThreadHooks
{
    /// Loads a brain's record into the brain controller (`loadBrainItem(withName:)`).
    std::function<void(const QString& brainName)> loadBrainItem;
    /// Clears the brain controller's selected brain.
    std::function<void()> clearSelectedBrain;
};

/// The inline editor of a thread's title: a field that starts empty, "Ok" and "Cancel". "Ok" stores
/// the typed title (trimmed, at most 60 characters) on the thread; Return in the field does
/// nothing. Either button closes the editor.
class EditView : public QWidget
{
    Q_OBJECT
public:
    EditView(chat::ChatThreadOps& ops, QUuid thread, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

Q_SIGNALS:
    void closed();

private:
    void save();

    chat::ChatThreadOps& m_ops;
    QUuid m_thread;
    QLineEdit* m_field;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

/// One thread of the classic sidebar: its title cut to 25 characters, a spinner while a
/// reply streams, a paperclip for threads of hidden automatic brains; a click opens it; its menu
/// clears, renames or deletes this row's thread, asking first before it removes anything.
class ThreadView : public QWidget
{
    Q_OBJECT
public:
    ThreadView(chat::ChatData row, chat::ChatThreadOps& ops, AlertService* alerts, QWidget* parent = nullptr);

    const chat::ChatData& row() const { return m_row; }
    QString displayedTitle() const;
    /// The open thread's row and the hovered row are highlighted.
    bool isHighlighted() const;
    bool showsSpinner() const;
    bool showsPaperclip() const;
    bool isEditing() const { return m_editor != nullptr; }
    EditView* editor() const { return m_editor; }

    QMenu* makeContextMenu();
    void confirmClearAll();
    /// Shows the inline editor in this row.
    void startEditing();
    void confirmDelete();

    /// The display form of a brain name: empty for a hidden automatic brain.
    static QString getBrainName(const QString& name);

Q_SIGNALS:
    void openRequested(const corvane::chat::ChatData& row);
    void deleted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void showTitleLine();

    chat::ChatData m_row;
    chat::ChatThreadOps& m_ops;
    QPointer<AlertService> m_alerts;
    bool m_hovered = false;
    QWidget* m_line = nullptr;
    EditView* m_editor = nullptr;
};

/// The classic thread sidebar: one row per thread of the session's brain.
class LeftSidebarChatTitles : public QWidget
{
    Q_OBJECT
public:
    LeftSidebarChatTitles(
        chat::ChatThreadOps& ops, AlertService* alerts, ClassicThreadHooks hooks, QWidget* parent = nullptr);

    void loadData();
    const QList<chat::ChatData>& chatData() const { return m_chatData; }
    QList<ThreadView*> rows() const;
    /// Brains opened from this sidebar during the session.
    const QStringList& brainsLocal() const { return m_brainsLocal; }
    bool dontShowTrash() const { return m_dontShowTrash; }
    void setDontShowTrash(bool hide);

Q_SIGNALS:
    void dontShowTrashChanged(bool hide);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void open(const chat::ChatData& row);
    void scheduleLoad();

    chat::ChatThreadOps& m_ops;
    QPointer<AlertService> m_alerts;
    ClassicThreadHooks m_hooks;
    QList<chat::ChatData> m_chatData;
    QStringList m_brainsLocal;
    bool m_dontShowTrash = false;
    bool m_loadPending = false;
    QVBoxLayout* m_rows = nullptr;
    std::optional<QString> m_firstTitle;
};

/// The sidebar's bottom bar: the prompt library, by its button or Ctrl+L anywhere in the program
/// while the bar is shown (the key press still reaches its target).
class ThreadBottomView : public QWidget
{
    Q_OBJECT
public:
    explicit ThreadBottomView(QWidget* parent = nullptr);
    /// How long the bar is on screen before the prompt-library tip may show.
    static constexpr int promptLibraryTipDelayMs = 2000;

    bool showPromptLibrary() const { return m_showPromptLibrary; }
    void setShowPromptLibrary(bool show);
    QAbstractButton* button() const { return m_button; }

Q_SIGNALS:
    void showPromptLibraryChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QAbstractButton* m_button = nullptr;
    bool m_showPromptLibrary = false;
    bool m_monitoring = false;
};

/// The list of brains of the brain menu, with Up, Down and Return.
class BrainAfterPopUpView2 : public QFrame
{
    Q_OBJECT
public:
    BrainAfterPopUpView2(QStringList brainArray, QString selectedBrain, QWidget* parent = nullptr);

    const QString& selectedBrain() const { return m_selectedBrain; }
    QList<HoverButton*> rows() const { return m_rows; }

Q_SIGNALS:
    /// A brain was chosen (a row, an arrow key or Return); `close` for a row click and Return.
    void chosen(const QString& brain, bool close);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void highlight(const QString& brain);

    QStringList m_brains;
    QString m_selectedBrain;
    QList<HoverButton*> m_rows;
};

/// The classic thread header: the brain menu (Ctrl+B), "New Chat" and the delete-all
/// trash, which asks before it deletes every thread of the chat's brain.
class ThreadHeaderView : public QWidget
{
    Q_OBJECT
public:
    ThreadHeaderView(
        chat::ChatThreadOps& ops, AlertService* alerts, ClassicThreadHooks hooks, QWidget* parent = nullptr);

    /// The brain names the menu offers.
    void setBrains(QStringList brains);
    bool dontShowTrash() const { return m_dontShowTrash; }
    void setDontShowTrash(bool hide);
    QAbstractButton* menuButton() const { return m_menuButton; }
    QAbstractButton* newChatButton() const { return m_newChat; }
    QAbstractButton* trashButton() const { return m_trash; }
    /// The open brain list, or none.
    BrainAfterPopUpView2* popup() const { return m_popup; }
    QString menuTitle() const;
    void toggleMenu();
    void refresh();

Q_SIGNALS:
    void dontShowTrashChanged(bool hide);

private:
    void brainChosen(const QString& brain);
    void confirmDeleteAll();

    chat::ChatThreadOps& m_ops;
    QPointer<AlertService> m_alerts;
    ClassicThreadHooks m_hooks;
    QStringList m_brains;
    QString m_highlighted;
    bool m_dontShowTrash = false;
    HoverButton* m_menuButton = nullptr;
    QAbstractButton* m_newChat = nullptr;
    QAbstractButton* m_trash = nullptr;
    QWidget* m_trashRow = nullptr;
    QPointer<BrainAfterPopUpView2> m_popup;
};

} // namespace corvane::ui
