/*
 * Keeps a column of error banners and drops each one at its deadline. showError records a view
 * with its deadline and starts a timer; expired banners and clicked close marks both end in
 * remove. Adding and removing finish in place, which shows, sizes or hides the overlay. The
 * constructor settles the mode: inside the window's banner room, or floating across the top of the
 * parent.
 */
#include "ui/kit/BannerOverlay.h"

#include "platform/Clock.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/IconButtons.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/theme/CorvaneTheme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace corvane::ui {

BannerOverlay::BannerOverlay(const Clock& clock, QWidget* parent)
    : QFrame(parent)
    , m_clock(&clock)
{
    setObjectName(QStringLiteral("bannerOverlay"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(12, 12, 12, 0);
    m_column->setSpacing(6);
    // A banner goes at the first tick on or after its deadline, so it can outlast its lifetime by
    // about a quarter of a second.
    m_sweep.setInterval(std::chrono::milliseconds(250));
    connect(&m_sweep, &QTimer::timeout, this, &BannerOverlay::dismissExpired);
    // A sheet whose content fills it keeps a room for its banners: there they push the content
    // down rather than lie over its heading and close button.
    m_room = parent ? bannerRoomOf(parent->window()) : nullptr;
    if (m_room) {
        auto* roomColumn = qobject_cast<QBoxLayout*>(m_room->layout());
        if (!roomColumn) {
            roomColumn = new QVBoxLayout(m_room);
            roomColumn->setContentsMargins(0, 0, 0, 0);
        }
        setParent(m_room);
        m_column->setContentsMargins(0, 0, 0, 0);
        roomColumn->addWidget(this);
    } else if (parent) {
        // No layout manages the floating overlay, so it watches the parent's resizes to keep its
        // width in step.
        parent->installEventFilter(this);
    }
    hide();
}

void BannerOverlay::showError(const QString& message, std::chrono::milliseconds lifetime)
{
    auto* view = new QFrame(this);
    view->setObjectName(QStringLiteral("banner"));
    view->setStyleSheet(QStringLiteral("#banner { background: %1; border: 1px solid %2; border-radius: 8px; }")
                            .arg(CorvaneTheme::Semantic::errorBg().current().name(QColor::HexArgb),
                                CorvaneTheme::Semantic::error().current().name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(view);
    row->setContentsMargins(12, 8, 8, 8);
    auto* text = new CorvaneText(message, TextStyleType::regularText, 12, CorvaneTheme::Semantic::error(), 1.0, view);
    text->setWordWrap(true);
    row->addWidget(text, 1);
    auto* close = new CloseButton(std::nullopt, 12, view);
    connect(close, &QAbstractButton::clicked, this, [this, view] { remove(view); });
    row->addWidget(close);
    m_column->addWidget(view);
    m_items.push_back({ view, message, m_clock->monotonicNow() + lifetime });
    m_sweep.start();
    place();
}

QStringList BannerOverlay::messages() const
{
    QStringList shown;
    for (const Item& item : m_items) {
        shown << item.message;
    }
    return shown;
}

void BannerOverlay::dismissExpired()
{
    const auto now = m_clock->monotonicNow();
    // Views are collected first because remove erases from m_items, which would invalidate the
    // iterators of the loop above.
    std::vector<QWidget*> expired;
    for (const Item& item : m_items) {
        if (item.until <= now) {
            expired.push_back(item.view);
        }
    }
    for (QWidget* view : expired) {
        remove(view);
    }
}

void BannerOverlay::remove(QWidget* view)
{
    std::erase_if(m_items, [view](const Item& item) { return item.view == view; });
    // Layouts skip hidden widgets, so place measures the column without this view although its
    // deletion is still pending.
    view->hide();
    // The view holds the close button, which may still be emitting clicked; deleting it at once
    // would destroy the sender during its own signal.
    view->deleteLater();
    if (m_items.empty()) {
        m_sweep.stop();
    }
    place();
}

void BannerOverlay::place()
{
    if (m_room) {
        const bool shown = !m_items.empty();
        // Visibility is asked relative to the window, so the answer holds even before the window
        // is shown. A second banner changes nothing here; the layout makes space for it.
        if (shown == m_room->isVisibleTo(m_room->window())) {
            return;
        }
        setVisible(shown);
        m_room->setVisible(shown);
        // The window grew for the room: it gives that height back once the last banner is gone.
        if (QWidget* window = m_room->window(); !shown && window->layout()) {
            // Activating applies the pending layout change, so adjustSize works from a size
            // without the room.
            window->layout()->activate();
            window->adjustSize();
        }
        return;
    }
    if (m_items.empty() || !parentWidget()) {
        hide();
        return;
    }
    // The width is fixed before adjustSize so that the height fits the wrapped messages.
    setFixedWidth(parentWidget()->width());
    adjustSize();
    move(0, 0);
    show();
    raise();
}

bool BannerOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible()) {
        place();
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace corvane::ui

#include "moc_BannerOverlay.cpp"
