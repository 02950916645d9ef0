#pragma once

#include <QAbstractButton>
#include <QPainterPath>
#include <QVariantAnimation>

namespace corvane::ui {

class AssistantPressFeedbackStyle;

/// The outlined pill that offers a next step. Its text wraps rather than being cut; hovering fills
/// the capsule (fading in and out over 0.12 s); a pressed pill shrinks and fades slightly (the
/// shared press feedback); a quiet one writes its text in the secondary colour. Only the capsule
/// answers clicks, not the corners outside it.
class AssistantSuggestionButton : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int hoverFadeMs = 120;

    AssistantSuggestionButton(const QString& label, qreal fontSize, bool quiet, QWidget* parent = nullptr);

    bool isQuiet() const { return m_quiet; }
    bool isHovering() const { return m_hovering; }
    /// 0 … 1: how much of the hover fill is drawn now.
    qreal hoverProgress() const;
    AssistantPressFeedbackStyle* pressFeedback() const { return m_press; }
    /// How long the hover fade and the press feedback take (0: at once).
    void setAnimationDuration(int milliseconds);
    QColor textColor() const;
    /// The label's point size: one below the chat's, never under 11.
    qreal labelPointSize() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool hitButton(const QPoint& position) const override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QFont labelFont() const;
    void setHovering(bool hovering);
    QPainterPath capsule() const;

    bool m_quiet;
    bool m_hovering = false;
    QVariantAnimation m_hoverFade;
    AssistantPressFeedbackStyle* m_press;
};

} // namespace corvane::ui
