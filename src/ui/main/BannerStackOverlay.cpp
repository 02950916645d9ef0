#include "ui/main/BannerStackOverlay.h"

#include "ui/kit/ScreenRoom.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <utility>

namespace corvane::ui {

namespace {
// The narrowest a card is made to find a clear corner, and the steps it narrows by.
constexpr int leastCardWidth = 200;
constexpr int cardWidthStep = 25;
} // namespace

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
    // A success toast lasts five seconds: over the header it would take the settings and
    // knowledge-base buttons from the user for that long.
    const int clear = m_header && m_header->isVisibleTo(m_screen)
        ? m_header->mapTo(m_screen, QPoint(0, m_header->height())).y()
        : 0;
    const int fullCard = m_stack->maxCardWidth();
    const int sides = m_banners->contentsMargins().left() + m_banners->contentsMargins().right()
        + m_banners->layout()->contentsMargins().left() + m_banners->layout()->contentsMargins().right();
    // Where the stack goes with its cards `card` wide, the owner's corner first.
    const auto cornersAt = [&](int card) {
        const int width = card + sides;
        const int height = std::min(m_banners->heightAtCardWidth(card), std::max(0, m_screen->height() - clear));
        const int right = m_screen->width() - width;
        const int firstRow = m_corner == Corner::topRight ? clear : m_screen->height() - height;
        const int otherRow = m_corner == Corner::topRight ? m_screen->height() - height : clear;
        return std::array<QRect, 4> { QRect(right, firstRow, width, height), QRect(right, otherRow, width, height),
            QRect(0, firstRow, width, height), QRect(0, otherRow, width, height) };
    };
    // A failure stays until the user closes it: it takes the owner's corner unless a control or
    // words show there (a side panel's tabs and pickers, a pane's switches, a list's names), then
    // the first other corner that leaves them clear; where no corner has room for the whole card,
    // a narrower card, taller for it, in one that has; or else the corner covering the fewest
    // controls, then the fewest words. Judged at widths the cards are not yet made at, so the
    // choice is the same whatever width they have now.
    if (m_banners->cards().isEmpty()) {
        // Nothing to show: the empty stack keeps to its margins and takes no clicks from the corner.
        m_banners->adjustSize();
        m_banners->setGeometry(
            QRect(cornersAt(fullCard)[0].topRight() - QPoint(m_banners->width() - 1, 0), m_banners->sizeHint()));
        return;
    }
    QRect at = cornersAt(fullCard)[0];
    std::pair<int, int> fewest { -1, -1 };
    for (const QRect& place : cornersAt(fullCard)) {
        const std::pair<int, int> covered { controlsCoveredBy(m_screen, place, m_banners),
            wordsCoveredBy(m_screen, place, m_banners) };
        if (fewest.first < 0 || covered < fewest) {
            fewest = covered;
            at = place;
        }
        if (covered == std::pair(0, 0)) {
            break;
        }
    }
    // A narrower card only where it finds a corner clear of both: one that still covers something
    // is no better for being narrow.
    for (int card = fullCard - cardWidthStep; fewest != std::pair(0, 0) && card >= leastCardWidth;
         card -= cardWidthStep) {
        for (const QRect& place : cornersAt(card)) {
            if (controlsCoveredBy(m_screen, place, m_banners) == 0 && wordsCoveredBy(m_screen, place, m_banners) == 0) {
                fewest = { 0, 0 };
                at = place;
                break;
            }
        }
    }
    m_banners->setCardWidth(at.width() - sides);
    m_banners->setGeometry(at);
    m_banners->raise();
}

} // namespace corvane::ui

#include "moc_BannerStackOverlay.cpp"
