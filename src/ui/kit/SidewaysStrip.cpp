#include "ui/kit/SidewaysStrip.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QWheelEvent>

namespace corvane::ui {

namespace {

/// Hands an up-and-down wheel turn over the strip to its sideways bar.
class SidewaysWheel : public QObject
{
public:
    explicit SidewaysWheel(QAbstractScrollArea* strip)
        : QObject(strip)
        , m_strip(strip)
    { }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel || watched != m_strip->viewport()) {
            return false;
        }
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const bool upright = wheel->angleDelta().x() == 0 && wheel->angleDelta().y() != 0;
        if (!upright || m_strip->verticalScrollBar()->maximum() > 0 || m_strip->horizontalScrollBar()->maximum() <= 0) {
            return false;
        }
        QCoreApplication::sendEvent(m_strip->horizontalScrollBar(), event);
        return true;
    }

private:
    QAbstractScrollArea* m_strip;
};

} // namespace

void scrollSidewaysWithWheel(QAbstractScrollArea* strip)
{
    strip->viewport()->installEventFilter(new SidewaysWheel(strip));
}

} // namespace corvane::ui
