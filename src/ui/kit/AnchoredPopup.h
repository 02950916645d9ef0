#pragma once

#include <QFrame>
#include <QPointer>

namespace corvane::ui {

/// A floating panel that belongs to a control: a `Qt::Popup` placed under its anchor (above it
/// when the screen has no room below), closed by Escape, a click outside (which still reaches what
/// it was aimed at), or `close()`. It deletes itself when closed.
class AnchoredPopup : public QFrame
{
    Q_OBJECT
public:
    explicit AnchoredPopup(QWidget* anchor);

    QWidget* anchor() const { return m_anchor; }
    /// Shows the panel under the anchor, its leading edges aligned.
    void popUp();
    /// Places the panel again after its height changed: on the side of the anchor it opened on,
    /// the edge nearest the anchor kept where it was.
    void followAnchor();

Q_SIGNALS:
    /// The panel closed, for whatever reason.
    void closed();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    /// Where the panel goes beside the anchor at its present size.
    QPoint placeBesideAnchor() const;

    QPointer<QWidget> m_anchor;
    /// The panel opened above its anchor: the screen had no room below.
    bool m_above = false;
};

} // namespace corvane::ui
