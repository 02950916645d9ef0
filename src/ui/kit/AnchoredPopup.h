#pragma once

#include <QFrame>
#include <QPointer>

namespace corvane::ui {

/// A floating panel that belongs to a control: a `Qt::Popup` placed under its anchor (above it
/// when the screen has no room below), closed by Escape, a click outside, or `close()`. It deletes
/// itself when closed.
class AnchoredPopup : public QFrame
{
    Q_OBJECT
public:
    explicit AnchoredPopup(QWidget* anchor);

    QWidget* anchor() const { return m_anchor; }
    /// Shows the panel under the anchor, its leading edges aligned.
    void popUp();

Q_SIGNALS:
    /// The panel closed, for whatever reason.
    void closed();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
};

} // namespace corvane::ui
