#pragma once

#include <QSize>
#include <QTimer>
#include <QWidget>

class QPropertyAnimation;

namespace corvane::ui {

/// A paging view: one of several equally wide pages at a time, the next one every 4 s (wrapping
/// from the last to the first), a swipe of more than 50 px to go one page on or back (never
/// wrapping), and a row of page dots over the bottom edge. The carousel trusts `numberOfImages`
/// for the dots, the swipe bounds and the wrap, and fits every page to its own size.
class CarouselView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int tickIntervalMs = 4000;

    CarouselView(int numberOfImages, int currentIndex, QList<QWidget*> pages, QWidget* parent = nullptr);

    int numberOfImages() const { return m_count; }
    int currentIndex() const { return m_index; }
    /// The translation of the drag under way (zero when none).
    QSize slideGesture() const { return m_slide; }
    /// The widget that holds the pages side by side and takes the drags.
    QWidget* strip() const { return m_strip; }
    const QTimer& timer() const { return m_timer; }
    /// What a tick of the timer does: the next page, wrapping after the last.
    void advance();
    /// The dots' circles (centre and diameter), in index order, in the carousel's coordinates.
    QList<QRectF> dotRects() const;

Q_SIGNALS:
    void currentIndexChanged(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setIndex(int index);
    void layoutPages();
    QPoint stripPosition() const;

    int m_count;
    int m_index;
    QSize m_slide { 0, 0 };
    QList<QWidget*> m_pages;
    QWidget* m_strip;
    QPropertyAnimation* m_slideAnimation;
    QWidget* m_dots;
    QTimer m_timer;
    QPointF m_pressAt;
    bool m_pressed = false;
    bool m_dragging = false;
};

} // namespace corvane::ui
