#pragma once

#include <QWidget>

class QVariantAnimation;

namespace corvane::ui {

/// The indeterminate spinner of work under way; it turns only while animating and shown.
class ActivityIndicator : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityIndicator(QWidget* parent = nullptr, int size = 16);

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
    bool m_animating = false;
    qreal m_angle = 0;
    QVariantAnimation* m_turn;
};

} // namespace corvane::ui
