#pragma once

#include "inplace/FloaterMenu.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

class QMenu;

namespace corvane::ui {

/// The floater button shown beside a fresh selection: the round application icon, its
/// right-click menu and the action menu. One per shown selection.
class FloatingButtonAppkit : public QWidget
{
    Q_OBJECT
public:
    explicit FloatingButtonAppkit(QString appName, QWidget* parent = nullptr);
    ~FloatingButtonAppkit() override;

    /// Whether the selection sits in an editable area.
    bool isEditableArea = false;
    /// The selected text, empty when the application exposes none.
    QString textSelected;

    const QString& appName() const { return m_appName; }

    /// The icon button; null once removed (a floater without an application shows only its menu).
    QPushButton* button() const { return m_button; }
    void removeButton();

    /// Arms the icon: dimmed to 0.65, a click asking for the command palette.
    void setClick();

    /// The entries of the action menu; read when it is first opened.
    void setActionEntries(QList<inplace::FloaterMenuEntry> entries) { m_entries = std::move(entries); }
    /// Opens the action menu at once, below the view.
    void showPopover();
    /// The action menu, once it has been opened.
    QMenu* actionMenu() const { return m_menu; }
    bool isPopoverShown() const;
    void closePopover();

    /// Opens the right-click menu at `globalPosition`.
    void showSwitchOffMenu(QPoint globalPosition);
    /// The right-click menu while it exists.
    QMenu* switchOffMenu() const { return m_switchOffMenu; }

Q_SIGNALS:
    /// The icon was clicked: the command palette opens on the front application.
    void paletteRequested();
    /// An entry of either menu was chosen.
    void commandChosen(const corvane::inplace::FloaterCommand& command);
    /// The action menu closed, with or without a choice.
    void actionMenuClosed();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QString m_appName;
    QList<inplace::FloaterMenuEntry> m_entries;
    QPointer<QPushButton> m_button;
    QPointer<QMenu> m_menu;
    QPointer<QMenu> m_switchOffMenu;
};

} // namespace corvane::ui
