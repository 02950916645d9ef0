#pragma once

#include "ui/kit/ActionButtons.h"
#include "ui/theme/CorvaneTheme.h"

#include <optional>

namespace corvane::ui {

/// The copy icon with the caption "Copy To Clipboard". It copies nothing itself: the caller's
/// click handler does, and the button confirms the press by showing icon and caption in the
/// accent colour for 2 s (each press schedules its own reset; the first to fire clears it).
class CopyToClipboardButton : public HoverButton
{
    Q_OBJECT
public:
    explicit CopyToClipboardButton(QWidget* parent = nullptr);
    bool isTapped() const { return m_tapped; }
    /// The colour the icon and caption are drawn in now.
    QColor currentColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_tapped = false;
};

/// A system symbol on a 30 × 30 highlight that shows while the pointer is over it; after a press
/// the symbol shows in the accent colour for `feedbackMs` (2 s unless told).
class PlainIconButtonView : public HoverButton
{
    Q_OBJECT
public:
    explicit PlainIconButtonView(QString systemIcon, QWidget* parent = nullptr, int feedbackMs = 2000);
    bool isTapped() const { return m_tapped; }
    bool drawsHighlight() const { return isHovered(); }
    QColor currentColor() const;
    QString systemIcon() const { return m_icon; }
    /// The symbol's colour at rest ("Primary1.1" unless told).
    void setIdleColor(AdaptiveColor color);
    QSize sizeHint() const override { return { 30, 30 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    std::optional<AdaptiveColor> m_idleColor;
    bool m_tapped = false;
};

/// An icon (a named image of the program, else a system symbol, else nothing) in a frame 14 × 16
/// (square, the default) or 23 × 16; pressed or hovered it dims to half, a press for 1 s.
class IconButtonView : public HoverButton
{
    Q_OBJECT
public:
    IconButtonView(std::optional<QString> iconName, std::optional<QString> systemIcon,
        std::optional<bool> isSquare = std::nullopt, QWidget* parent = nullptr);
    bool isTapped() const { return m_tapped; }
    /// The icon's opacity now: 0.5 while pressed or hovered, else 1.
    qreal iconOpacity() const { return m_tapped || isHovered() ? 0.5 : 1.0; }
    /// The icon drawn: the named image, else the symbol; empty for neither.
    QString shownIcon() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_iconName;
    std::optional<QString> m_systemIcon;
    bool m_square;
    bool m_tapped = false;
};

/// The mark that closes the popup or sheet it sits in (the caller's click handler closes it),
/// tinted `color` (the dim header colour when none) at `size` points (20 when none).
class CloseButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit CloseButton(std::optional<AdaptiveColor> color = std::nullopt, std::optional<int> size = std::nullopt,
        QWidget* parent = nullptr);
    QColor markColor() const;
    int markSize() const { return m_size; }
    QSize sizeHint() const override { return { m_size + 4, m_size + 4 }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AdaptiveColor m_color;
    int m_size;
};

} // namespace corvane::ui
