/*
 * Places pop-up panels on the screen and runs them from opening to dismissal. Two controllers
 * share one window factory: one keeps its panel beside an anchor widget, the other opens it at a
 * fixed point. In both, setPresented moves the content into a fresh panel window on opening and
 * takes it out again before that window is deleted on closing. Escape arrives through event
 * filters and ends in the same setPresented(false), so listeners hear of it by the same signal.
 */
#include "ui/main/FloatingPanels.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

namespace corvane::ui {

// Both offsets move the panel's bottom edge, so the one used for opening below has to cover the
// panel's own height. With an anchor at top 100 and height 30, a frame from 0 to 800, content 200
// high and offsetAbove 210, the room below is 670: the bottom lands at 340 and the top at 140, 10
// under the anchor.
QRect anchoredPanelFrame(const QRect& anchor, const QRect& visibleFrame, int width, int contentHeight, int xOffset,
    int offsetBelow, int offsetAbove)
{
    const int x = anchor.left() + (anchor.width() - width) / 2 + xOffset;
    // QRect::bottom() is one less than top plus height, so both edges are summed by hand.
    const int anchorBottom = anchor.top() + anchor.height();
    const int frameBottom = visibleFrame.top() + visibleFrame.height();
    int bottom = anchorBottom;
    if (frameBottom - anchorBottom >= contentHeight - 10) {
        bottom = anchorBottom + offsetAbove;
    } else if (anchor.top() - visibleFrame.top() >= contentHeight - 10) {
        bottom = anchorBottom - offsetBelow;
    }
    return QRect(x, bottom - contentHeight, width, contentHeight);
}

namespace floating_panels_detail {

QRect visibleFrameOf(const QWidget* widget)
{
    const QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

// The panel becomes the content's parent, so deleting the panel deletes the content too unless it
// was moved out first. The content arrives hidden and the caller has to show it.
QWidget* makePanelWindow(QWidget* host, QWidget* content)
{
    auto* panel = new QWidget(host, Qt::Tool | Qt::FramelessWindowHint);
    panel->setObjectName(QStringLiteral("floatingPanel"));
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    content->setParent(panel);
    layout->addWidget(content);
    return panel;
}

} // namespace floating_panels_detail

FloatingPanelView::FloatingPanelView(
    QWidget* anchor, QWidget* content, int width, int xOffset, int offsetBelow, int offsetAbove, QObject* parent)
    : QObject(parent)
    , m_anchor(anchor)
    , m_content(content)
    , m_width(width)
    , m_xOffset(xOffset)
    , m_offsetBelow(offsetBelow)
    , m_offsetAbove(offsetAbove)
{
    if (m_content) {
        m_content->hide();
    }
}

FloatingPanelView::~FloatingPanelView()
{
    // The panel never outlives the view that placed it.
    if (m_anchor && m_anchor->window()) {
        m_anchor->window()->removeEventFilter(this);
    }
    delete m_panel;
}

// Presenting again while open just places the panel anew, which picks up a moved anchor or a
// changed content height; no signal is sent for that.
void FloatingPanelView::setPresented(bool presented)
{
    if (presented == m_presented) {
        if (presented) {
            place();
        }
        return;
    }
    m_presented = presented;
    if (presented) {
        // With the anchor or the content gone nothing opens: the flag goes back and listeners hear
        // nothing.
        if (!m_anchor || !m_content) {
            m_presented = false;
            return;
        }
        QWidget* host = m_anchor->window();
        m_panel = floating_panels_detail::makePanelWindow(host, m_content);
        m_panel->installEventFilter(this);
        // The panel opens without taking activation, so the keyboard may still be in the anchor's
        // window; Escape is watched for in both.
        host->installEventFilter(this);
        m_content->show();
        place();
        m_panel->show();
        m_panel->raise();
    } else {
        if (m_anchor && m_anchor->window()) {
            m_anchor->window()->removeEventFilter(this);
        }
        if (m_panel) {
            // The content stays the owner's; only the panel goes.
            if (m_content) {
                m_content->hide();
                m_content->setParent(m_anchor ? m_anchor->window() : nullptr);
                m_content->hide();
            }
            // Closing by Escape runs inside the panel's own event delivery, so the panel must
            // outlive this call.
            m_panel->deleteLater();
            m_panel = nullptr;
        }
    }
    Q_EMIT isPresentedChanged(m_presented);
}

void FloatingPanelView::place()
{
    if (!m_panel || !m_anchor || !m_content) {
        return;
    }
    const int height = m_content->sizeHint().height();
    const QRect anchor(m_anchor->mapToGlobal(QPoint(0, 0)), m_anchor->size());
    m_panel->setGeometry(anchoredPanelFrame(anchor, floating_panels_detail::visibleFrameOf(m_anchor), m_width, height,
        m_xOffset, m_offsetBelow, m_offsetAbove));
}

bool FloatingPanelView::eventFilter(QObject*, QEvent* event)
{
    if (m_presented && event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        setPresented(false);
        return true;
    }
    return false;
}

// In a frame 1440 wide a panel of 300 may start at 1140 at most; a request for 1200 becomes 1440 -
// 300 - 20 = 1120.
QPoint fixedPanelOrigin(const QPoint& requested, const QSize& size, const QRect& visibleFrame)
{
    int x = requested.x();
    if (x == visibleFrame.width() || x > visibleFrame.width() - size.width()) {
        x = visibleFrame.width() - size.width() - 20;
    }
    // Kept below the top of the visible frame, so its content can be reached.
    const int y = std::max(requested.y(), visibleFrame.top());
    return QPoint(x, y);
}

PanelView::PanelView(QWidget* content, QPoint position, QSize size, QObject* parent)
    : QObject(parent)
    , m_content(content)
    , m_position(position)
    , m_size(size)
{
    if (m_content) {
        m_content->hide();
    }
}

// A panel still open takes its content with it, which clears m_content. Content left without a
// parent is deleted here; content that has one is left to that parent.
PanelView::~PanelView()
{
    delete m_panel;
    if (m_content && !m_content->parent()) {
        delete m_content;
    }
}

void PanelView::setPresented(bool presented)
{
    if (presented == m_presented) {
        return;
    }
    m_presented = presented;
    if (presented && m_content) {
        m_panel = floating_panels_detail::makePanelWindow(nullptr, m_content);
        m_panel->setObjectName(QStringLiteral("fixedPanel"));
        m_panel->installEventFilter(this);
        m_content->show();
        const QRect frame = floating_panels_detail::visibleFrameOf(nullptr);
        m_panel->setGeometry(QRect(fixedPanelOrigin(m_position, m_size, frame), m_size));
        m_panel->show();
    } else if (!presented && m_panel) {
        if (m_content) {
            m_content->hide();
            m_content->setParent(nullptr);
        }
        m_panel->deleteLater();
        m_panel = nullptr;
    }
    Q_EMIT isPresentedChanged(m_presented);
}

bool PanelView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_panel) {
        return false;
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        setPresented(false);
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress && m_content) {
        // The position and the content's geometry are both in the panel's coordinates, so they
        // compare directly.
        const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (!m_content->geometry().contains(at)) {
            setPresented(false);
            return true;
        }
    }
    return false;
}

} // namespace corvane::ui

#include "moc_FloatingPanels.cpp"
