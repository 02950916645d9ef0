#include "ui/overlay/OverlayPanels.h"

#include "foundation/Tasks.h"
#include "overlay/FieldGeometry.h"
#include "overlay/OverlayBadgeMenu.h"
#include "platform/Accessibility.h"
#include "text/ExpiringFlags.h"
#include "ui/floater/FloaterMenus.h"
#include "ui/floater/FloaterPanelWindows.h"
#include "ui/floater/MarkButton.h"
#include "ui/kit/SeeThroughWindows.h"
#include "ui/overlay/OverlayActionPopup.h"

#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace overlay_detail {

void setOpacity(QWidget* widget, qreal opacity)
{
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    widget->setGraphicsEffect(effect);
}

// The dashed frame around a field of another application: drawn over everything, never taking a
// click or the keyboard, gone after 2 s.
class FieldHighlightWindow final : public QWidget
{
public:
    explicit FieldHighlightWindow(QRect field, QWidget* owner)
        : QWidget(owner,
            Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowTransparentForInput
                | Qt::WindowDoesNotAcceptFocus | Qt::X11BypassWindowManagerHint)
    {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAttribute(Qt::WA_DeleteOnClose);
        // The 4-point line is centred on the field's edge.
        setGeometry(field.adjusted(-2, -2, 2, 2));
        QTimer::singleShot(std::chrono::seconds(2), this, &QWidget::close);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(QColor(0, 122, 255, 179), 4);
        pen.setDashPattern({ 1, 1 });
        painter.setPen(pen);
        painter.drawRect(QRectF(rect()).adjusted(2, 2, -2, -2));
    }
};

} // namespace overlay_detail

MyOverlayAppkit::MyOverlayAppkit(overlay::OverlayBadgeRequest request, Accessibility& accessibility, QWidget* parent)
    : QWidget(parent)
    , m_request(std::move(request))
    , m_accessibility(accessibility)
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
    connect(m_button, &QPushButton::clicked, this, [this] {
        // The list opens at once; the field it acts on is outlined a moment later.
        if (m_request.field.element) {
            QTimer::singleShot(std::chrono::seconds(1), this, &MyOverlayAppkit::highlightField);
        }
        showNewPopover();
    });
}

void MyOverlayAppkit::highlightField()
{
    if (m_request.field.element) {
        detach(outlineField(), QStringLiteral("Field outline"));
    }
}

QCoro::Task<void> MyOverlayAppkit::outlineField()
{
    QPointer<MyOverlayAppkit> self(this);
    // A walk up the other application's tree to the field's window: where the service reads.
    auto reading = readOffThread(
        m_accessibility, [element = m_request.field.element] { return overlay::highlightFrame(*element); });
    const std::optional<QRect> frame = co_await std::move(reading);
    // Closed or replaced meanwhile: the outline would mark a field the user has left.
    if (!self || !frame || !isVisible()) {
        co_return;
    }
    delete m_highlight;
    m_highlight = new overlay_detail::FieldHighlightWindow(*frame, this);
    m_highlight->show();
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

OverlayPanels::OverlayPanels(
    ExpiringFlags& pausedApps, KeyValueStore& settings, Accessibility& accessibility, QObject* parent)
    : QObject(parent)
    , m_pausedApps(pausedApps)
    , m_settings(settings)
    , m_accessibility(accessibility)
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
    auto* badge = new MyOverlayAppkit(request, m_accessibility);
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
    // Once ever, shared with the floater: how to customise the badge.
    if (!request.field.appId.isEmpty()) {
        QTimer::singleShot(std::chrono::milliseconds(700), badge, [this, badge] {
            if (m_panel->isVisible() && m_panel->contentView() == badge) {
                badge->setHelpBubble(offerFirstUseHelp(m_settings, badge, m_panel.get()));
            }
        });
    }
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
        if (shown->helpBubble()) {
            shown->helpBubble()->close();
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
