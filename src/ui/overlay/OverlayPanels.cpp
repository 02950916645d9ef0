#include "ui/overlay/OverlayPanels.h"

#include "overlay/OverlayBadgeMenu.h"
#include "text/ExpiringFlags.h"
#include "ui/floater/FloaterMenus.h"
#include "ui/floater/MarkButton.h"
#include "ui/kit/SeeThroughWindows.h"
#include "ui/overlay/OverlayActionPopup.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace corvane::ui {

namespace overlay_detail {

void setOpacity(QWidget* widget, qreal opacity)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
}

} // namespace overlay_detail

MyOverlayAppkit::MyOverlayAppkit(overlay::OverlayBadgeRequest request, QWidget* parent)
    : QWidget(parent)
    , m_request(std::move(request))
    , m_button(new MarkButton(16, this))
{
    makeSeeThrough(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    overlay_detail::setOpacity(m_button, 0.6);
    resize(36, 36);
}

void MyOverlayAppkit::setClick()
{
    overlay_detail::setOpacity(m_button, 0.65);
    m_button->disconnect(this);
    connect(m_button, &QPushButton::clicked, this, &MyOverlayAppkit::showNewPopover);
}

void MyOverlayAppkit::showNewPopover()
{
    delete m_popover;
    QStringList titles;
    for (overlay::OverlayActionType action : m_request.actions) {
        titles.append(overlay::rawValue(action));
    }
    m_popover = new OverlayActionPopup(titles, this);
    connect(m_popover, &OverlayActionPopup::rowChosen, this, [this](int row) {
        const overlay::OverlayActionType action = m_request.actions.value(row);
        m_popover->hide();
        Q_EMIT actionChosen(action);
    });
    m_popover->move(mapToGlobal(QPoint(0, height() + 4)));
    m_popover->show();
}

void MyOverlayAppkit::showSwitchOffMenu(QPoint globalPosition)
{
    delete m_menu;
    m_menu = makeFloaterMenu(overlay::overlayBadgeMenu(m_request.field.appId), this,
        [this](const inplace::FloaterCommand& command) { Q_EMIT commandChosen(command); });
    m_menu->popup(globalPosition);
}

void MyOverlayAppkit::contextMenuEvent(QContextMenuEvent* event)
{
    showSwitchOffMenu(event->globalPos());
    event->accept();
}

OverlayPanels::OverlayPanels(ExpiringFlags& pausedApps, QObject* parent)
    : QObject(parent)
    , m_pausedApps(pausedApps)
    , m_panel(std::make_unique<NonActivatingPanel>())
{
    m_panel->setWindowTitle(QStringLiteral("Corvane Overlay"));
}

OverlayPanels::~OverlayPanels() = default;

bool OverlayPanels::isBadgeVisible() const
{
    return m_panel->isVisible();
}

void OverlayPanels::showBadge(const overlay::OverlayBadgeRequest& request)
{
    auto* badge = new MyOverlayAppkit(request);
    connect(badge, &MyOverlayAppkit::actionChosen, this, [this, badge](overlay::OverlayActionType action) {
        const overlay::OverlayField field = badge->request().field;
        closeBadge();
        Q_EMIT actionChosen(action, field);
    });
    connect(badge, &MyOverlayAppkit::commandChosen, this, [this](const inplace::FloaterCommand& command) {
        closeBadge();
        if (command.kind == inplace::FloaterCommand::Kind::SwitchOff) {
            m_pausedApps.setBoolean(true, command.seconds, command.value);
        } else if (command.kind == inplace::FloaterCommand::Kind::Settings) {
            Q_EMIT settingsRequested(command.value);
        }
    });
    m_panel->hide();
    m_panel->setContentView(badge);
    m_panel->setGeometry(request.frame);
    m_panel->show();
    badge->setClick();
}

void OverlayPanels::closeBadge()
{
    if (MyOverlayAppkit* shown = badge()) {
        if (shown->popover()) {
            shown->popover()->hide();
        }
        if (shown->switchOffMenu()) {
            shown->switchOffMenu()->hide();
        }
    }
    m_panel->hide();
}

int OverlayPanels::screenHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

MyOverlayAppkit* OverlayPanels::badge() const
{
    return qobject_cast<MyOverlayAppkit*>(m_panel->contentView());
}

bool OverlayPanels::ownsWindow(const QWidget* window) const
{
    if (!window) {
        return false;
    }
    if (window == m_panel.get()) {
        return true;
    }
    const MyOverlayAppkit* shown = badge();
    return shown
        && ((shown->popover() && window == shown->popover()->window())
            || (shown->switchOffMenu() && window == shown->switchOffMenu()));
}

} // namespace corvane::ui

#include "moc_OverlayPanels.cpp"
