#include "ui/kit/WebEngineGraphics.h"

#include "foundation/DebugLog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

QT_BEGIN_NAMESPACE
// Exported by Qt Gui for the web engine, which sets its own shared context through them.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace corvane::ui {

namespace {

/// The shared context set before the application exists, opened by the first page.
QOpenGLContext* deferredShareContext = nullptr;

void dropDeferredShareContext()
{
    if (qt_gl_global_share_context() == deferredShareContext) {
        qt_gl_set_global_share_context(nullptr);
    }
    delete deferredShareContext;
    deferredShareContext = nullptr;
}

} // namespace

void deferWebEngineGraphics()
{
    if (QCoreApplication::instance() || qt_gl_global_share_context()) {
        return;
    }
    // The engine and the application make no shared context of their own when one is set; this
    // one stays unopened, so nothing loads the driver until a page needs it.
    deferredShareContext = new QOpenGLContext;
    qt_gl_set_global_share_context(deferredShareContext);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qAddPostRoutine(dropDeferredShareContext);
}

void openWebEngineGraphics()
{
    if (!deferredShareContext || deferredShareContext->isValid()
        || !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return;
    }
    deferredShareContext->setScreen(QGuiApplication::primaryScreen());
    deferredShareContext->setFormat(QSurfaceFormat::defaultFormat());
    // The engine opens its own context the same way and goes on when it cannot be opened.
    if (!deferredShareContext->create()) {
        print("the web pages' graphics context could not be opened");
    }
}

} // namespace corvane::ui
