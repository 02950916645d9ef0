#include "ui/kit/SeeThroughWindows.h"

#include <QWidget>

#include <atomic>

namespace corvane::ui {

namespace {
std::atomic<bool> composited { true };
} // namespace

void setDesktopComposites(bool composites)
{
    composited = composites;
}

bool desktopComposites()
{
    return composited;
}

void makeSeeThrough(QWidget* window)
{
    // A part inside a window shows its window's background either way.
    const bool seeThrough = desktopComposites() || !window->isWindow();
    window->setAttribute(Qt::WA_TranslucentBackground, seeThrough);
    window->setAutoFillBackground(!seeThrough);
}

} // namespace corvane::ui
