#pragma once

#include "ui/floater/CustomButton.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

namespace corvane::ui {

class FloatingMenuItem;

/// The seven writing actions in two groups, as buttons; only "Professional" runs (the others are
/// placeholders of this form of the floater).
class MenuItemsView : public QFrame
{
    Q_OBJECT
public:
    explicit MenuItemsView(QWidget* parent = nullptr);
    QList<FloatingMenuItem*> entries() const;

Q_SIGNALS:
    /// A writing action to run on the front application's selection.
    void writingActionRequested(const QString& title);
};

/// The other form of the floater: a 32-point icon whose popover starts presented and empty; a click
/// toggles it and from then on it holds the menu.
class FloatingButton : public QWidget
{
    Q_OBJECT
public:
    explicit FloatingButton(QWidget* parent = nullptr);

    QAbstractButton* button() const { return m_button; }
    bool isShowingPopover() const { return m_showingPopover; }
    /// The menu in the popover; null while it is empty.
    MenuItemsView* menu() const { return m_menu; }

Q_SIGNALS:
    void writingActionRequested(const QString& title);

private:
    QAbstractButton* m_button;
    bool m_showingPopover = true;
    QPointer<MenuItemsView> m_menu;
};

/// Reports the press of a pointer on a widget as it moves (every change) and its release once.
class PressActions : public QObject
{
    Q_OBJECT
public:
    explicit PressActions(QWidget* target);

Q_SIGNALS:
    void pressed();
    void released();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_down = false;
};

} // namespace corvane::ui
