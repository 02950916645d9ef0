#include "ui/main/BannerStackOverlay.h"

#include "ui/kit/ScreenRoom.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

BannerStackOverlay::BannerStackOverlay(mainwindow::BannerStackModel::Read read,
    mainwindow::BannerStackModel::Write write, BannerServices services, Corner corner, QWidget* screen)
    : QObject(screen)
    , m_screen(screen)
    , m_corner(corner)
{
    m_stack = new mainwindow::BannerStackModel(std::move(read), std::move(write), true, {}, this);
    m_banners = new LumenoErrorView(*m_stack, std::move(services), screen);
    m_bannersObject = m_banners.data();
    if (m_corner == Corner::laidOut) {
        auto* column = qobject_cast<QBoxLayout*>(screen->layout());
        if (!column) {
            column = new QVBoxLayout(screen);
            column->setContentsMargins(0, 0, 0, 0);
        }
        column->addWidget(m_banners);
    }
    // A banner can arrive by the stack's own dismissals and timers as well as by the owner: the
    // stack is placed again whenever its cards change, or a new card stays squeezed to nothing.
    m_banners->installEventFilter(this);
    m_screen->installEventFilter(this);
    place();
}

BannerStackOverlay::~BannerStackOverlay()
{
    delete m_banners.data();
}

void BannerStackOverlay::keepBelow(QWidget* header)
{
    m_header = header;
    if (header) {
        header->installEventFilter(this);
    }
    place();
}

void BannerStackOverlay::refresh()
{
    m_banners->refresh();
    place();
}

bool BannerStackOverlay::eventFilter(QObject* watched, QEvent* event)
{
    const bool headerMoved = watched == m_header
        && (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show
            || event->type() == QEvent::Hide);
    // A screen that lays itself out anew (a side panel opened) may have put a control under the
    // cards.
    const bool screenChanged = watched == m_screen
        && (event->type() == QEvent::Resize
            || (event->type() == QEvent::LayoutRequest && !m_banners->cards().isEmpty()));
    if ((watched == m_bannersObject && event->type() == QEvent::LayoutRequest) || screenChanged || headerMoved) {
        place();
    }
    return QObject::eventFilter(watched, event);
}

void BannerStackOverlay::place()
{
    if (m_corner == Corner::laidOut) {
        m_screen->setVisible(!m_banners->cards().isEmpty());
        return;
    }
    m_banners->adjustSize();
    const QSize size = m_banners->sizeHint();
    // A success toast lasts five seconds: over the header it would take the settings and
    // knowledge-base buttons from the user for that long.
    const int clear = m_header && m_header->isVisibleTo(m_screen)
        ? m_header->mapTo(m_screen, QPoint(0, m_header->height())).y()
        : 0;
    const int height = std::min(size.height(), std::max(0, m_screen->height() - clear));
    const int right = m_screen->width() - size.width();
    const int firstRow = m_corner == Corner::topRight ? clear : m_screen->height() - height;
    const int otherRow = m_corner == Corner::topRight ? m_screen->height() - height : clear;
    // A failure stays until the user closes it: it takes the owner's corner unless a control shows
    // there (a side panel's tabs and pickers, a pane's switches), then the first other corner that
    // leaves every control clear, or else the one covering the fewest.
    const QPoint corners[] = { { right, firstRow }, { right, otherRow }, { 0, firstRow }, { 0, otherRow } };
    QPoint at = corners[0];
    if (!m_banners->cards().isEmpty()) {
        int fewest = -1;
        for (const QPoint& corner : corners) {
            const int covered = controlsCoveredBy(m_screen, QRect(corner, QSize(size.width(), height)), m_banners);
            if (fewest < 0 || covered < fewest) {
                fewest = covered;
                at = corner;
            }
            if (covered == 0) {
                break;
            }
        }
    }
    m_banners->setGeometry(QRect(at, QSize(size.width(), height)));
    m_banners->raise();
}

} // namespace corvane::ui

#include "moc_BannerStackOverlay.cpp"
