#pragma once

#include <QWidget>

class QVariantAnimation;

namespace corvane::ui {

/// How the spinner looks: the kit's small arc over a faint track, or the turning ring of the
/// logo's loading mark (seven tenths of a circle in the primary colour, once a second).
enum class ActivityIndicatorStyle
{
    spinning,
    ring,
};

/// The indeterminate spinner of work under way, the program's one spinner; it turns only while
/// animating and shown.
class ActivityIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityIndicator(
        QWidget* parent = nullptr, int size = 16, ActivityIndicatorStyle style = ActivityIndicatorStyle::spinning);

    ActivityIndicatorStyle style() const { return m_style; }

    void setAnimating(bool animating);
    bool isAnimating() const { return m_animating; }
    /// Whether its animation runs now (only while animating and shown).
    bool isTurning() const;
    qreal angle() const { return m_angle; }
    QSize sizeHint() const override { return { m_size, m_size }; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void follow();

    int m_size;
    ActivityIndicatorStyle m_style;
    bool m_animating = false;
    qreal m_angle = 0;
    QVariantAnimation* m_turn;
};

} // namespace corvane::ui
