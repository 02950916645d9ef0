#pragma once

#include <QPointer>
#include <QWidget>

namespace corvane::ui {

/// The keyboard focus of one view drawn as a ring around the control that holds it. The ring
/// shows once the keyboard moved the focus (Tab, Shift+Tab, a shortcut) and goes on a click, so
/// the pointer's user sees no ring and the keyboard's user always sees where the next key goes.
/// It draws over the view's own controls, most of which paint no focus of their own.
class FocusRing : public QWidget
{
    Q_OBJECT
public:
    /// Follows the focus inside `view`, over which it draws.
    explicit FocusRing(QWidget* view);
    ~FocusRing() override;

    /// The control ringed now; none while the ring is hidden.
    QWidget* target() const { return isVisible() ? m_target.data() : nullptr; }
    /// How far the ring stands outside its control.
    static constexpr int outset = 3;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ring(QWidget* control);
    void drop();
    void place();

    QPointer<QWidget> m_target;
    /// Whether the user's last input was a key rather than a click.
    bool m_keyboardLast = false;
};

} // namespace corvane::ui
