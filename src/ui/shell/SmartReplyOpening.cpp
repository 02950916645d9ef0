#include "ui/shell/SmartReplyOpening.h"

#include "foundation/UserDefaults.h"
#include "host/OverlayHost.h"
#include "platform/Automation.h"
#include "platform/SyntheticKeys.h"
#include "platform/desktop/PlatformServices.h"
#include "ui/overlay/SmartReplyWindow.h"
#include "ui/shell/SmartReplyWiring.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>

#include <algorithm>

namespace corvane::ui {

namespace smart_reply_opening_detail {

/// The window the reply goes back to: the one in front, or the front-most one behind this
/// program's own windows (the palette may be in front when the reply view opens).
std::optional<qint64> replyTarget(WindowSystem& windows)
{
    const qint64 own = QCoreApplication::applicationPid();
    if (const std::optional<DesktopWindow> front = windows.activeWindow(); front && front->pid != own) {
        return front->windowId;
    }
    for (const DesktopWindow& window : windows.windows()) {
        if (window.pid != own) {
            return window.windowId;
        }
    }
    return std::nullopt;
}

} // namespace smart_reply_opening_detail

QWidget* makeSmartReplyContent(OverlayHost& delegate, ProgramSmartReplyServices& services, const QString& kind,
    const QString& message, const QString& thread, std::function<void()> close)
{
    const std::shared_ptr<UserDefaults> defaults = delegate.defaults();
    const std::shared_ptr<Clipboard> clipboard = delegate.platform().clipboard;
    const std::shared_ptr<WindowSystem> windowSystem = delegate.windowSystem();
    const std::shared_ptr<SyntheticKeys> syntheticKeys = delegate.syntheticKeys();
    if (!defaults || !clipboard) {
        return nullptr;
    }
    // Where windows cannot be listed or keys sent, the reply stays on the clipboard with a notice.
    static UnavailableWindowSystem noWindows;
    static UnavailableSyntheticKeys noKeys;
    WindowSystem& windows = windowSystem ? *windowSystem : noWindows;
    overlay::SmartReplyEnvironment replying { *defaults, *clipboard, windows, syntheticKeys ? *syntheticKeys : noKeys,
        services };
    auto* model = new overlay::SmartReplyViewModel(replying, kind);
    model->inputText = message;
    model->threadText = thread;
    model->isFromSuperCommand = bool(close);
    model->customTones = services.customTones();
    model->brainChoices = services.brainChoices();
    // Remembered before this window comes forward: the reply goes back where the message was.
    model->previousWindow = smart_reply_opening_detail::replyTarget(windows);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        model->visibleScreenHeight = screen->availableGeometry().height();
    }
    auto* content = new SmartReplyWindow(*model);
    content->setObjectName(QStringLiteral("smartReplyContent"));
    model->setParent(content);
    QPointer<SmartReplyWindow> view(content);
    const std::function<void()> closeWindow = close ? std::move(close) : std::function<void()>([view] {
        if (view && view->window()) {
            view->window()->close();
        }
    });
    QObject::connect(content, &SmartReplyWindow::closeRequested, content, closeWindow);
    QObject::connect(model, &overlay::SmartReplyViewModel::closeRequested, content, closeWindow);
    QObject::connect(
        model, &overlay::SmartReplyViewModel::notice, content, [view, app = &delegate](const QString& text) {
            // While the window is open it shows the failure itself.
            if (!view || !view->isVisible()) {
                app->showCustomNotification(QStringLiteral("Smart Reply"), text);
            }
        });
    if (model->isFromSuperCommand) {
        return content;
    }
    // Its own window grows with the reply as far as the screen allows, and scrolls beyond that.
    auto* page = new QScrollArea;
    page->setObjectName(QStringLiteral("smartReplyPage"));
    page->setFrameShape(QFrame::NoFrame);
    page->setWidgetResizable(true);
    page->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page->setWidget(content);
    model->viewHeight.subscribe(page, [page](double height) {
        if (QWidget* window = page->window(); window && window != page) {
            window->resize(window->width(), std::max(window->height(), int(height)));
        }
    });
    return page;
}

} // namespace corvane::ui
