#include "ui/shell/AlertBannerPresenter.h"

#include "ui/kit/ScreenRoom.h"
#include "ui/kit/SeeThroughWindows.h"
#include "ui/main/BannerStackOverlay.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace corvane::ui {

namespace {

/// Below this a window (the floating writing button, a badge) would be covered by the card it
/// shows: its banner goes to the screen's corner instead.
constexpr QSize smallestHost { 320, 160 };
/// How far the corner window keeps from the screen's edges.
constexpr int cornerMargin = 12;

LumenoErrorType typeOf(BannerKind kind)
{
    switch (kind) {
    case BannerKind::Error:
        return LumenoErrorType::error;
    case BannerKind::Warning:
        return LumenoErrorType::warning;
    case BannerKind::Success:
        return LumenoErrorType::success;
    case BannerKind::Info:
        break;
    }
    return LumenoErrorType::info;
}

/// Whether a banner can be drawn over the window so that the user sees it and can close it.
bool canHold(const QWidget* window)
{
    return window && window->isVisible() && !window->isMinimized() && window->windowType() != Qt::ToolTip
        && window->windowType() != Qt::Popup && !window->windowFlags().testFlag(Qt::WindowTransparentForInput)
        && window->width() >= smallestHost.width() && window->height() >= smallestHost.height();
}

} // namespace

struct AlertBannerPresenter::Layer
{
    QList<LumenoErrorItem> items;
    QPointer<BannerStackOverlay> overlay;
    /// Runs after every change of what the layer shows.
    std::function<void()> changed;

    void show()
    {
        if (overlay) {
            overlay->refresh();
        }
        if (changed) {
            changed();
        }
    }
};

AlertBannerPresenter::AlertBannerPresenter(SignalAlertService& service, Services services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    connect(&service, &SignalAlertService::bannerRequested, this, &AlertBannerPresenter::present);
}

AlertBannerPresenter::~AlertBannerPresenter() = default;

LumenoErrorItem AlertBannerPresenter::itemOf(const Banner& banner)
{
    LumenoErrorItem item;
    item.type = typeOf(banner.kind);
    const QString title = banner.title.trimmed();
    const QString message = banner.message.trimmed();
    item.message = title.isEmpty() ? message : message.isEmpty() ? title : title + u'\n' + message;
    // A failure says what to do about it, which takes longer to read than a confirmation.
    if (item.type == LumenoErrorType::success || item.type == LumenoErrorType::info) {
        item.autoDismissAfter = 5.0;
    }
    if (!banner.copyText.isEmpty()) {
        item.copyText = banner.copyText;
        item.actionTitle = banner.copyTitle.isEmpty() ? QStringLiteral("Copy") : banner.copyTitle;
    }
    return item;
}

void AlertBannerPresenter::appendOnce(QList<LumenoErrorItem>& list, const LumenoErrorItem& item)
{
    const bool shown = std::any_of(list.begin(), list.end(), [&item](const LumenoErrorItem& existing) {
        return existing.type == item.type && existing.message == item.message;
    });
    if (!shown) {
        list.append(item);
    }
}

LumenoErrorView* AlertBannerPresenter::stackOver(const QWidget* window) const
{
    const std::shared_ptr<Layer> layer = m_layers.value(window);
    return layer && layer->overlay ? layer->overlay->view() : nullptr;
}

void AlertBannerPresenter::present(const Banner& banner)
{
    const LumenoErrorItem item = itemOf(banner);
    if (item.message.isEmpty()) {
        return;
    }
    QWidget* window = windowFor(banner);
    if (!window) {
        showInCorner(item);
        return;
    }
    if (m_services.mainWindow && window == m_services.mainWindow() && m_services.toMainWindow
        && m_services.toMainWindow(item)) {
        return;
    }
    addTo(window, item);
}

QWidget* AlertBannerPresenter::windowFor(const Banner& banner) const
{
    if (!banner.windowId.isEmpty()) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto named = std::find_if(windows.begin(), windows.end(),
            [&banner](const QWidget* window) { return window->objectName() == banner.windowId && canHold(window); });
        if (named != windows.end()) {
            return *named;
        }
    }
    QWidget* window = QApplication::activeWindow();
    // A question's dialog is closing as the banner of its answer comes, and a sheet lies over the
    // window it belongs to: the banner goes to that window.
    while (window && qobject_cast<QDialog*>(window) && window->parentWidget()
        && (!window->isVisible() || window->isModal() || window->windowModality() != Qt::NonModal)) {
        window = window->parentWidget()->window();
    }
    return canHold(window) ? window : nullptr;
}

void AlertBannerPresenter::addTo(QWidget* window, const LumenoErrorItem& item)
{
    std::shared_ptr<Layer>& slot = m_layers[window];
    if (!slot || !slot->overlay) {
        slot = std::make_shared<Layer>();
        std::shared_ptr<Layer> layer = slot;
        // A window that keeps a room for its banners has its content right up to its edges.
        QWidget* room = bannerRoomOf(window);
        // The overlay holds the layer, so a card closed later still writes to its list.
        slot->overlay = new BannerStackOverlay([layer] { return layer->items; },
            [layer](QList<LumenoErrorItem> items) {
                layer->items = std::move(items);
                layer->show();
            },
            BannerServices { m_services.openUrl, m_services.supportMail, m_services.copyText },
            room ? BannerStackOverlay::Corner::laidOut : BannerStackOverlay::Corner::topRight, room ? room : window);
        connect(window, &QObject::destroyed, this, [this, window] { m_layers.remove(window); });
    }
    appendOnce(slot->items, item);
    slot->show();
}

void AlertBannerPresenter::showInCorner(const LumenoErrorItem& item)
{
    if (!m_corner) {
        m_corner = std::make_unique<QWidget>(
            nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        m_corner->setObjectName(QStringLiteral("bannerCornerWindow"));
        m_corner->setWindowTitle(QStringLiteral("Corvane"));
        // The user is in another application: the banner must not take its keyboard.
        m_corner->setAttribute(Qt::WA_ShowWithoutActivating);
        makeSeeThrough(m_corner.get());
    }
    addTo(m_corner.get(), item);
    m_layers.value(m_corner.get())->changed = [this] {
        placeCorner();
    };
    placeCorner();
}

void AlertBannerPresenter::placeCorner()
{
    const std::shared_ptr<Layer> layer = m_layers.value(m_corner.get());
    if (!layer || !layer->overlay || layer->items.isEmpty()) {
        m_corner->hide();
        return;
    }
    LumenoErrorView* stack = layer->overlay->view();
    stack->adjustSize();
    const QSize size = stack->sizeHint();
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    const QRect area = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), size);
    m_corner->resize(size);
    m_corner->move(area.right() - cornerMargin - size.width(), area.top() + cornerMargin);
    if (!m_corner->isVisible()) {
        m_corner->show();
    }
    m_corner->raise();
    layer->overlay->refresh();
}

} // namespace corvane::ui

#include "moc_AlertBannerPresenter.cpp"
