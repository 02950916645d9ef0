#pragma once

#include "engagement/TipEngine.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace corvane::ui {

/// A tip's card inside its control's window: a 300-pixel card with the title, the message and the
/// tip's button, and an arrow on the tip's edge pointing at the control. It is a child of the
/// window (never a separate window) and stays inside it. Only its button takes clicks: a click on
/// the rest of it reaches the control it stands over.
class TipBubble : public QWidget
{
    Q_OBJECT
public:
    TipBubble(const engagement::TipSpec& tip, chat::TipArrowEdge edge, QWidget* window);

    static constexpr int cardWidth = 300;
    static constexpr int arrowSize = 8;

    chat::InAppTip tip() const { return m_tip; }
    chat::TipArrowEdge edge() const { return m_edge; }
    QLabel* titleLabel() const { return m_title; }
    QLabel* messageLabel() const { return m_message; }
    QPushButton* actionButton() const { return m_action; }

    /// Places the card beside `target` (in the window's coordinates) on the side its arrow
    /// names, moved back inside the window where it would leave it. Where the card would stand
    /// over a control of the window (a button, a field, a row), over its words or over the target
    /// there, it goes below the target, above it or on its other side, the first of them that
    /// leaves all of them clear; where none does, the one that leaves the target clear and covers
    /// the fewest controls, then the fewest words. The card covers its target only in a window too
    /// small to hold it beside it.
    void placeBeside(const QRect& target);
    /// Whether the side the last placement took covers no control, no words and not the target.
    bool standsClear() const { return m_clear; }
    /// The side the tip names.
    chat::TipArrowEdge ownEdge() const { return m_preferred; }
    /// Where the card would stand on `edge` of `target`, inside the window; the card stays where it is.
    QRect rectOn(chat::TipArrowEdge edge, const QRect& target);

Q_SIGNALS:
    void actionPressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    /// The window's control under `global` as if the card were not there.
    QWidget* controlBeneath(const QPointF& global);
    /// Hands a press, move or release on the card's face to the control beneath it.
    void passOn(QMouseEvent* event);
    void applyStyle();
    bool m_restyling = false;
    QRect cardRect() const;
    /// Puts the arrow on `edge`: the margins and the size follow.
    void setEdge(chat::TipArrowEdge edge);
    /// Where the card goes on its current side of `target`, inside the window; sets the arrow's point.
    QPoint originBeside(const QRect& target);
    /// How many of the window's controls other than the card's own `card` would stand over.
    int controlsUnder(const QRect& card) const;
    /// How many of the window's texts `card` would hide or cut.
    int wordsUnder(const QRect& card) const;

    chat::InAppTip m_tip;
    chat::TipArrowEdge m_edge;
    chat::TipArrowEdge m_preferred;
    QVBoxLayout* m_column = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QPushButton* m_action = nullptr;
    /// Where the arrow's point is, in the bubble's coordinates.
    QPoint m_arrowPoint;
    bool m_clear = false;
    /// The control beneath the card that the press being held went to.
    QPointer<QWidget> m_pressedBeneath;
};

/// Shows the tip attached to `host` (see `attachTip`) while the host is on screen and the engine
/// holds the tip eligible; the tip's button runs the engine's hand-on. Lives as long as the host.
class TipAnchor : public QObject
{
    Q_OBJECT
public:
    TipAnchor(QWidget* host, chat::InAppTip tip, engagement::TipEngine& engine);
    ~TipAnchor() override;

    QWidget* host() const { return m_host; }
    /// The card shown now, or null.
    TipBubble* bubble() const { return m_bubble; }
    void refresh();
    /// Refreshes once the events of this turn are through.
    void queueRefresh();
    /// Puts the card away for now, as Escape does: the tip stays where it is in its chain and
    /// shows again once the control next comes on screen.
    void dismiss();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void hideBubble();
    void watchParents();
    /// Moves the content of the pages that make room for this card below the card while it shows,
    /// and back once it has gone; true when some page's content moved.
    bool fitRooms();

    QWidget* m_host;
    chat::InAppTip m_tip;
    /// The shell may take the engine down before the windows.
    QPointer<engagement::TipEngine> m_engine;
    /// The host's parents up to its window: a scroll area moves its content, not the host, so
    /// the card follows their moves too.
    QList<QPointer<QWidget>> m_watched;
    QPointer<TipBubble> m_bubble;
    /// The window whose pages made room for the card last.
    QPointer<QWidget> m_roomWindow;
    bool m_refreshQueued = false;
    bool m_dismissed = false;
};

/// Gives every control that carries a tip an anchor as it first comes on screen, in every window
/// of the program.
class TipPresenter : public QObject
{
    Q_OBJECT
public:
    explicit TipPresenter(engagement::TipEngine& engine, QObject* parent = nullptr);
    ~TipPresenter() override;

    /// The anchor of a control, once it has been shown with a tip attached.
    static TipAnchor* anchorOf(const QWidget* host);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void adopt(QWidget* control);
    /// The anchors whose card shows in `window` now.
    QList<TipAnchor*> shownIn(const QWidget* window) const;
    /// A layer laid over part of `window` (the brain tour's backdrop, a sheet) came or went: every
    /// anchor of the window looks again whether its control is still in reach.
    void layerChanged(QWidget* window);

    engagement::TipEngine& m_engine;
    QList<QPointer<QWidget>> m_layeredWindows;
    /// Every anchor made here: a layer's change looks through these few rather than through the
    /// window's thousands of widgets.
    QList<QPointer<TipAnchor>> m_anchors;
};

} // namespace corvane::ui
