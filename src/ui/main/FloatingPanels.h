#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

namespace corvane::ui {

/// Where an anchored panel of `width` × `contentHeight` goes for an anchor (all in screen
/// coordinates, y growing downwards): centred on the anchor and shifted by `xOffset`; below it when
/// the visible frame has room there (10 points of tolerance), else above it, else level with the
/// anchor's bottom edge. `offsetAbove` is how far below the anchor's bottom the panel's bottom goes
/// when it opens below; `offsetBelow` how far above it when it opens above.
QRect anchoredPanelFrame(const QRect& anchor, const QRect& visibleFrame, int width, int contentHeight, int xOffset,
    int offsetBelow, int offsetAbove);

/// A pop-up menu's panel beside its anchor: shown while presented, sized to its content, closed
/// by Escape pressed in the panel or in the anchor's window (never another window's Escape), and
/// gone with its owner.
class FloatingPanelView : public QObject
{
    Q_OBJECT
public:
    FloatingPanelView(QWidget* anchor, QWidget* content, int width, int xOffset, int offsetBelow, int offsetAbove,
        QObject* parent = nullptr);
    ~FloatingPanelView() override;

    bool isPresented() const { return m_presented; }
    void setPresented(bool presented);
    /// The panel while shown; null while hidden.
    QWidget* panel() const { return m_panel; }

Q_SIGNALS:
    /// The panel asked to close (Escape); the owner's flag follows.
    void isPresentedChanged(bool presented);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void place();

    QPointer<QWidget> m_anchor;
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_panel;
    int m_width;
    int m_xOffset;
    int m_offsetBelow;
    int m_offsetAbove;
    bool m_presented = false;
};

/// The fixed spot of a panel on the screen: the requested point, pulled 20 points in from the right
/// edge when it would reach past it and kept under the top of the visible frame.
QPoint fixedPanelOrigin(const QPoint& requested, const QSize& size, const QRect& visibleFrame);

/// A borderless panel at a fixed spot, placed once when it opens. Escape and clicks outside its
/// content dismiss it; it closes when its view goes.
class PanelView : public QObject
{
    Q_OBJECT
public:
    PanelView(QWidget* content, QPoint position, QSize size, QObject* parent = nullptr);
    ~PanelView() override;

    bool isPresented() const { return m_presented; }
    void setPresented(bool presented);
    QWidget* panel() const { return m_panel; }

Q_SIGNALS:
    void isPresentedChanged(bool presented);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_content;
    QPointer<QWidget> m_panel;
    QPoint m_position;
    QSize m_size;
    bool m_presented = false;
};

} // namespace corvane::ui
