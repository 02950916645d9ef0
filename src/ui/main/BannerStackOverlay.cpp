#include "ui/main/BannerStackOverlay.h"

#include <QEvent>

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
    if ((watched == m_bannersObject && event->type() == QEvent::LayoutRequest)
        || (watched == m_screen && event->type() == QEvent::Resize) || headerMoved) {
        place();
    }
    return QObject::eventFilter(watched, event);
}

void BannerStackOverlay::place()
{
    m_banners->adjustSize();
    const QSize size = m_banners->sizeHint();
    // A success toast lasts five seconds: over the header it would take the settings and
    // knowledge-base buttons from the user for that long.
    const int clear = m_corner == Corner::topRight && m_header && m_header->isVisibleTo(m_screen)
        ? m_header->mapTo(m_screen, QPoint(0, m_header->height())).y()
        : 0;
    const int height = std::min(size.height(), std::max(0, m_screen->height() - clear));
    const int top = m_corner == Corner::topRight ? clear : m_screen->height() - height;
    m_banners->setGeometry(m_screen->width() - size.width(), top, size.width(), height);
    m_banners->raise();
}

} // namespace corvane::ui

#include "moc_BannerStackOverlay.cpp"
