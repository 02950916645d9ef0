#pragma once

#include <QTimer>
#include <QWidget>

#include <array>

class QVariantAnimation;

namespace corvane::ui {

/// Three dots lit one after the other, the sign that a reply is on its way. The light moves every
/// 0.4 s with a cross-fade of the same length; it runs only while the view is on screen, and a
/// view shown again runs a single cycle. The dots fill the frame the container gives the view.
class DotLoadingView : public QWidget
{
    Q_OBJECT
public:
    explicit DotLoadingView(QWidget* parent = nullptr);

    /// Whether dot 1, 2 or 3 (0-based here) is lit.
    bool isLit(int dot) const { return m_lit.at(static_cast<std::size_t>(dot)); }
    /// The opacity the dot is drawn at now (fades towards 1 or 0 after each switch).
    qreal dotOpacity(int dot) const { return m_opacity.at(static_cast<std::size_t>(dot)); }
    bool isCycling() const { return m_steps.isActive(); }
    /// The circles' rectangles in the current frame (for layout checks).
    std::array<QRectF, 3> dotRects() const;
    QSize sizeHint() const override { return { 60, 20 }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void performStep();
    void setLit(int dot, bool lit);

    std::array<bool, 3> m_lit { false, false, false };
    std::array<qreal, 3> m_opacity { 0, 0, 0 };
    std::array<QVariantAnimation*, 3> m_fades {};
    /// Which of the cycle's three moves comes next.
    int m_phase = 0;
    /// One timer for every move: a step can never outlive the view or run twice at once.
    QTimer m_steps;
};

} // namespace corvane::ui
