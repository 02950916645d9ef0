#pragma once

#include "ui/theme/CorvaneTheme.h"

#include <QWidget>

namespace corvane::ui {

/// A count badge: a 12-point capsule (18 wide from 10, 24 wide from 100, then "99+"), centred 20
/// points from the leading edge. Invisible at 0 but still laid out. Its colours are fixed at
/// creation.
class NotificationCountView : public QWidget
{
    Q_OBJECT
public:
    explicit NotificationCountView(
        QColor foreground = Qt::white, QColor background = QColor(0, 122, 255, 204), QWidget* parent = nullptr);

    void setValue(int value);
    int value() const { return m_value; }
    /// 1 below 10, 1.5 up to 99, 2 from 100.
    qreal widthMultiplier() const;
    QString displayText() const;
    QRectF capsuleRect() const;
    QSize sizeHint() const override { return QSize(40, 12); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const QColor m_foreground;
    const QColor m_background;
    int m_value = 0;
};

/// A container that draws a rounded background behind its child while hovered (or always, with
/// `showBackground`), padded 5 on each side, with a pointing-hand cursor.
class BackgroundHoverableView : public QWidget
{
    Q_OBJECT
public:
    explicit BackgroundHoverableView(QWidget* content, bool showBackground = false, QWidget* parent = nullptr);

    void setShowBackground(bool show);
    bool isHovered() const { return m_hovered; }
    bool drawsBackground() const { return m_hovered || m_showBackground; }

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_showBackground = false;
    bool m_hovered = false;
};

/// Centres its content at no more than `maxWidth`, keeping at least `minSidePadding` on each side.
class CenteredContentView : public QWidget
{
    Q_OBJECT
public:
    CenteredContentView(QWidget* content, int maxWidth = 800, int minSidePadding = 20, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* m_content;
    int m_maxWidth;
    int m_minSidePadding;
};

} // namespace corvane::ui
