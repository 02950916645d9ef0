#pragma once

#include "ui/theme/CorvaneTheme.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <optional>

class QLabel;

namespace corvane::ui {

/// Tints its content by multiplying every pixel (colour and opacity) with one colour while the
/// pointer is over it and another otherwise: white content takes the colour exactly. It can also
/// draw a background while hovered.
class HoverableView : public QWidget
{
    Q_OBJECT
public:
    HoverableView(QWidget* content, std::optional<AdaptiveColor> backgroundColor, QWidget* parent = nullptr);
    HoverableView(QWidget* content, AdaptiveColor hoverColor, AdaptiveColor normalColor,
        std::optional<AdaptiveColor> backgroundColor, QWidget* parent = nullptr);

    bool isHovered() const { return m_hovered; }
    /// The colour multiplied into the content now.
    QColor currentTint() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(bool hovered);

    AdaptiveColor m_hoverColor;
    AdaptiveColor m_normalColor;
    std::optional<AdaptiveColor> m_backgroundColor;
    bool m_hovered = false;
    class TintEffect* m_tint;
};

/// A plain button that shows a small, selectable text popover for exactly as long as the pointer
/// rests on it, with its arrow from `arrowEdge`.
class HoverPopoverButton : public QAbstractButton
{
    Q_OBJECT
public:
    HoverPopoverButton(
        const QString& message, qreal fontSize, Qt::Edge arrowEdge, QWidget* label, QWidget* parent = nullptr);
    ~HoverPopoverButton() override;

    bool isHovered() const { return m_hovered; }
    bool isPopoverShown() const;
    QLabel* popoverText() const { return m_text; }

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setHovered(bool hovered);
    void placePopover();

    QWidget* m_label;
    Qt::Edge m_arrowEdge;
    QWidget* m_popover;
    QLabel* m_text;
    bool m_hovered = false;
};

} // namespace corvane::ui
