#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace corvane::ui {

/// Tells when a widget's place in its window may have changed: the widget or one of its parents
/// up to the window moved, was resized, shown or hidden. Something laid over the window at that
/// place (a popover, a side panel) follows with it; a layout that settles after the overlay was
/// placed, or a scroll area moving its content, would otherwise leave the overlay where it was.
/// A burst of such events gives one signal, once they are through.
class PlaceWatch : public QObject
{
    Q_OBJECT
public:
    PlaceWatch(QWidget* widget, QObject* parent);

Q_SIGNALS:
    void placeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The widget and its parents as they are now; a reparenting looks again.
    void watchChain();
    void queueSignal();

    QPointer<QWidget> m_widget;
    QList<QPointer<QWidget>> m_chain;
    bool m_queued = false;
};

} // namespace corvane::ui
