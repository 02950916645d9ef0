#pragma once

#include "inplace/FloaterMenu.h"
#include "overlay/OverlayTracker.h"
#include "ui/floater/NonActivatingPanel.h"
#include "ui/overlay/OverlayActionPopup.h"

#include <QPointer>

#include <memory>

#include <QCoro/QCoroTask>

class QLabel;
class QMenu;
class QPushButton;

namespace corvane {
class Accessibility;
class ExpiringFlags;
class KeyValueStore;
} // namespace corvane

namespace corvane::ui {

/// The overlay badge: the program's mark at 0.6 (0.65 once armed) beside a text field of another
/// application. A click lists the field's actions; the right click offers the switch-offs and the
/// settings. One per shown field; `accessibility` is the service the field is read through.
class MyOverlayAppkit : public QWidget
{
    Q_OBJECT
public:
    MyOverlayAppkit(overlay::OverlayBadgeRequest request, Accessibility& accessibility, QWidget* parent = nullptr);

    const overlay::OverlayBadgeRequest& request() const { return m_request; }
    QPushButton* button() const { return m_button; }
    void setClick();
    void showNewPopover();
    OverlayActionPopup* popover() const { return m_popover; }
    void showSwitchOffMenu(QPoint globalPosition);
    QMenu* switchOffMenu() const { return m_menu; }
    /// The dashed frame a click draws around the field a second later, while it shows (2 s). The
    /// field's frame is read through the accessibility service's own thread; a badge closed or
    /// replaced before the read is back draws nothing.
    QWidget* fieldHighlight() const { return m_highlight; }
    /// The first-use help, while it shows.
    QLabel* helpBubble() const { return m_help; }
    void setHelpBubble(QLabel* bubble) { m_help = bubble; }

Q_SIGNALS:
    void actionChosen(corvane::overlay::OverlayActionType action);
    void commandChosen(const corvane::inplace::FloaterCommand& command);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    overlay::OverlayBadgeRequest m_request;
    Accessibility& m_accessibility;
    QPushButton* m_button;
    void highlightField();
    QCoro::Task<void> outlineField();

    QPointer<OverlayActionPopup> m_popover;
    QPointer<QMenu> m_menu;
    QPointer<QWidget> m_highlight;
    QPointer<QLabel> m_help;
};

/// Places the overlay badge over other applications ("Corvane Overlay") as the tracker asks, stores
/// the switch-offs its menu chooses and reports the rest. GUI thread.
class OverlayPanels final : public QObject, public overlay::OverlayPresenter
{
    Q_OBJECT
public:
    /// `settings` keeps whether the first-use help was offered ("floaterHelpTooltipShown"); the
    /// badges read their fields through `accessibility`.
    OverlayPanels(
        ExpiringFlags& pausedApps, KeyValueStore& settings, Accessibility& accessibility, QObject* parent = nullptr);
    ~OverlayPanels() override;

    bool isBadgeVisible() const override;
    void showBadge(const overlay::OverlayBadgeRequest& request) override;
    void closeBadge() override;
    int screenHeight() const override;

    NonActivatingPanel& panel() { return *m_panel; }
    MyOverlayAppkit* badge() const;
    /// Whether `window` is the badge's panel or one of the badge's own lists and menus.
    bool ownsWindow(const QWidget* window) const;

Q_SIGNALS:
    void actionChosen(corvane::overlay::OverlayActionType action, const corvane::overlay::OverlayField& field);
    void settingsRequested(const QString& pane);

private:
    ExpiringFlags& m_pausedApps;
    KeyValueStore& m_settings;
    Accessibility& m_accessibility;
    std::unique_ptr<NonActivatingPanel> m_panel;
};

} // namespace corvane::ui
