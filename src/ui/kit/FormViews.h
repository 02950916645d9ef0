#pragma once

#include "ui/kit/ActionButtons.h"

#include <QPainterPath>
#include <QWidget>

class QVBoxLayout;

namespace corvane::ui {

class CorvaneText;

/// Corner radii of a rectangle, each clamped to half the shorter side when drawn.
struct CornerRadii
{
    qreal topLeft = 0;
    qreal topRight = 0;
    qreal bottomLeft = 0;
    qreal bottomRight = 0;
};

/// The outline of `rect` with each corner rounded by its own radius (clamped to min(w/2, h/2)),
/// starting and ending at the top-left corner; closed when asked, so a stroke has no gap there.
QPainterPath roundedCornersPath(const QRectF& rect, CornerRadii radii, bool close);

/// A rectangle rounded per corner, filled, optionally stroked with a border centred on its edge.
class RoundedCorners : public QWidget
{
    Q_OBJECT
public:
    explicit RoundedCorners(QColor color = Qt::black, CornerRadii radii = {}, QColor borderColor = Qt::transparent,
        qreal borderWidth = 0, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    CornerRadii m_radii;
    QColor m_borderColor;
    qreal m_borderWidth;
};

/// A warning strip: the warning symbol and a text on the soft warning background, full width,
/// at the leading edge or centred.
class CorvaneWarningBadge : public QWidget
{
    Q_OBJECT
public:
    CorvaneWarningBadge(const QString& text, const QString& icon = QStringLiteral("exclamationmark.triangle.fill"),
        bool centered = false, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// The label of a secondary action: 30 high, the text plus 40 each side, on the privacy-button fill.
class SecondaryButtonView : public HoverButton
{
    Q_OBJECT
public:
    explicit SecondaryButtonView(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

/// A flat full-width primary action with its title centred and an optional hint at the trailing
/// edge. Disabled, it takes no clicks.
class SubmitFlushButtonView : public HoverButton
{
    Q_OBJECT
public:
    SubmitFlushButtonView(const QString& title, const QString& systemIcon = {}, const QString& shortCutKey = {},
        QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_icon;
    QString m_hint;
};

/// A purple-tinted help action with an optional book symbol.
class InfoButtonView : public HoverButton
{
    Q_OBJECT
public:
    explicit InfoButtonView(const QString& title, bool iconNeeded = true, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_icon;
};

/// A footer command: its title followed by the keys of its shortcut as 25 × 20 key caps; a soft
/// fill while hovered.
class SuperCommandButton : public HoverButton
{
    Q_OBJECT
public:
    SuperCommandButton(const QString& title, const QStringList& commandsList, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    /// Where each key cap is drawn.
    QList<QRect> keyCapRects() const;
    /// The key caps' texts, in order.
    const QStringList& keys() const { return m_keys; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_keys;
};

/// A round check: red after a failure, green otherwise.
class TickView : public QWidget
{
    Q_OBJECT
public:
    explicit TickView(QWidget* parent = nullptr);
    void setError(bool error);
    bool isError() const { return m_error; }
    QColor tickColor() const;
    QSize sizeHint() const override { return QSize(16, 16); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_error = false;
};

/// A full-width header (chevron and label) that opens and closes its content; starts collapsed.
class Collapsible : public QWidget
{
    Q_OBJECT
public:
    Collapsible(const QString& label, QWidget* content, QWidget* parent = nullptr);
    bool isCollapsed() const { return m_collapsed; }
    void setCollapsed(bool collapsed);
    QAbstractButton* header() const { return m_header; }

private:
    QAbstractButton* m_header;
    QWidget* m_content;
    bool m_collapsed = true;
};

} // namespace corvane::ui
