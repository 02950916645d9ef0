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
// How far apart the places down a side are tried.
constexpr int placeStep = 8;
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
        // A window's room may hold the stacks of more than one owner (the brain's and the
        // program's): it shows while any of them has a card.
        bool shown = false;
        for (const LumenoErrorView* stack : m_screen->findChildren<LumenoErrorView*>(Qt::FindDirectChildrenOnly)) {
            shown = shown || !stack->cards().isEmpty();
        }
        // As tall as its cards are at their width: a wrapped message asks its layout for a line.
        m_banners->setFixedHeight(
            m_banners->cards().isEmpty() ? 0 : m_banners->heightAtCardWidth(m_banners->cardWidth()));
        m_screen->setVisible(shown);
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
    // Where the stack may go with its cards `card` wide: down (or up) the right-hand side from the
    // owner's corner to the other one, then down the left, a few points at a time.
    const auto placesAt = [&](int card) {
        const int width = card + sides;
        const int height = std::min(m_banners->heightAtCardWidth(card), std::max(0, m_screen->height() - clear));
        const int firstRow = m_corner == Corner::topRight ? clear : m_screen->height() - height;
        const int otherRow = m_corner == Corner::topRight ? m_screen->height() - height : clear;
        const int step = firstRow <= otherRow ? placeStep : -placeStep;
        QList<QRect> places;
        for (const int left : { m_screen->width() - width, 0 }) {
            for (int top = firstRow; (step > 0 ? top < otherRow : top > otherRow); top += step) {
                places.append(QRect(left, top, width, height));
            }
            places.append(QRect(left, otherRow, width, height));
        }
        return places;
    };
    if (m_banners->cards().isEmpty()) {
        // Nothing to show: the empty stack keeps to its margins and takes no clicks from the corner.
        m_banners->adjustSize();
        const QSize empty = m_banners->sizeHint();
        m_banners->setGeometry(QRect(QPoint(m_screen->width() - empty.width(),
                                         m_corner == Corner::topRight ? clear : m_screen->height() - empty.height()),
            empty));
        return;
    }
    // A failure stays until the user closes it: it takes the owner's corner unless a control or
    // words show there (a side panel's tabs and pickers, a pane's switches, a list's names, a
    // footer's count), then the nearest place down its side, or the other side, that leaves them
    // clear; where none has room for the whole card, a narrower card, taller for it, in one that
    // has; or else the place covering the fewest controls, then the fewest words. Judged at
    // widths the cards are not yet made at, so the choice is the same whatever width they have now.
    const QList<QRect> controls = controlAreasOf(m_screen, m_banners);
    const QList<QRect> words = wordAreasOf(m_screen, m_banners);
    const auto coveredBy = [&](const QRect& place) {
        return std::pair(countOverlapping(controls, place), countOverlapping(words, place));
    };
    const QList<QRect> full = placesAt(fullCard);
    QRect at = full.first();
    std::pair<int, int> fewest = coveredBy(at);
    for (const QRect& place : full) {
        if (fewest == std::pair(0, 0)) {
            break;
        }
        if (const std::pair<int, int> covered = coveredBy(place); covered < fewest) {
            fewest = covered;
            at = place;
        }
    }
    // A narrower card only where it finds a place clear of both: one that still covers something
    // is no better for being narrow.
    for (int card = fullCard - cardWidthStep; fewest != std::pair(0, 0) && card >= leastCardWidth;
         card -= cardWidthStep) {
        for (const QRect& place : placesAt(card)) {
            if (coveredBy(place) == std::pair(0, 0)) {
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
