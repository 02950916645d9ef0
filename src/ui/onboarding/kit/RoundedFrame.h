#pragma once

#include <QColor>
#include <QWidget>

namespace corvane::ui::onboarding {

/// A plain container drawn as a rounded rectangle with a fill and an optional outline; the
/// onboarding's cards, rows, pills and banners are built on it.
class RoundedFrame : public QWidget
{
    Q_OBJECT
public:
    explicit RoundedFrame(QWidget* parent = nullptr);

    /// A negative radius draws a capsule.
    void setLook(const QColor& fill, qreal radius, const QColor& stroke = {}, qreal strokeWidth = 1);
    QColor fill() const { return m_fill; }
    QColor stroke() const { return m_stroke; }
    qreal strokeWidth() const { return m_strokeWidth; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_fill;
    QColor m_stroke;
    qreal m_radius = 0;
    qreal m_strokeWidth = 1;
};

/// A text drawn with the indigo-to-purple gradient.
class GradientLabel : public QWidget
{
    Q_OBJECT
public:
    GradientLabel(const QString& text, const QFont& font, QWidget* parent = nullptr);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};

/// An icon of the icon table at a fixed size and colour.
class SymbolView : public QWidget
{
    Q_OBJECT
public:
    SymbolView(const QString& symbol, int size, const QColor& color, QWidget* parent = nullptr);
    void setSymbol(const QString& symbol, const QColor& color);
    QString symbol() const { return m_symbol; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_symbol;
    int m_size;
    QColor m_color;
};

} // namespace corvane::ui::onboarding
