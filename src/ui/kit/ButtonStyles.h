#pragma once

#include "ui/kit/ActionButtons.h"

#include <QObject>
#include <QVariantAnimation>

#include <optional>

namespace corvane::ui {

/// The one selected row of a list whose rows select themselves on hover: the list owns it and
/// hands the same object to every row.
class HoverSelection : public QObject
{
    Q_OBJECT
public:
    explicit HoverSelection(int index = -1, QObject* parent = nullptr);
    int index() const { return m_index; }
    void setIndex(int index);

Q_SIGNALS:
    void indexChanged(int index);

private:
    int m_index;
};

/// A list row that selects itself when the pointer enters it: the hovered, selected or pressed row
/// is tinted with `backgroundColor` at half strength (none when no colour is given); pressed it
/// shows at half opacity and 95 % scale, easing out over 0.2 s both ways. The selection stays on
/// the row the pointer last entered.
class HoverButtonStyle : public HoverButton
{
    Q_OBJECT
public:
    HoverButtonStyle(const QString& title, HoverSelection& selectedIndex, int myIndex = 0,
        std::optional<AdaptiveColor> backgroundColor = std::nullopt, bool hoverState = false,
        QWidget* parent = nullptr);

    int myIndex() const { return m_myIndex; }
    bool hoverState() const { return m_hoverState; }
    /// Whether the row is tinted now.
    bool isTinted() const;
    qreal currentScale() const { return m_scale; }
    qreal currentOpacity() const { return m_opacity; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void pressChanged(bool pressed);

    HoverSelection& m_selection;
    int m_myIndex;
    std::optional<AdaptiveColor> m_background;
    bool m_hoverState;
    QVariantAnimation m_press;
    qreal m_scale = 1.0;
    qreal m_opacity = 1.0;
};

/// A row of the floating button's action menu: a system symbol and a title across the whole width,
/// blue with white text while the pointer is over it or it is pressed, else clear with the text
/// colour.
class FloatingMenuItem : public HoverButton
{
    Q_OBJECT
public:
    FloatingMenuItem(const QString& title, const QString& systemIcon, bool isHover = false, QWidget* parent = nullptr);

    bool isHover() const { return m_isHover; }
    const QString& systemIcon() const { return m_icon; }
    /// Whether it is drawn highlighted now (blue, white text).
    bool isHighlighted() const { return m_isHover || isDown(); }
    QColor textColor() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setHover(bool hover);

    QString m_icon;
    bool m_isHover;
};

} // namespace corvane::ui
