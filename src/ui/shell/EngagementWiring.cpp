#include "ui/shell/EngagementWiring.h"

#include "chat/screen/ChatScreenTips.h"
#include "engagement/WhatsNewManager.h"
#include "mainwindow/MainWindowModel.h"
#include "ui/engagement/WhatsNewDialog.h"
#include "ui/kit/ScreenRoom.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace corvane::ui {

namespace {
/// The notes' sheet up over `window`, if any. Both roads hang the sheet on the top-level window, so
/// it is one of that window's own children: the window's whole tree (every view of every page) is
/// not walked each time the notes are asked for.
WhatsNewDialog* whatsNewSheetOver(QWidget* window)
{
    return window->window()->findChild<WhatsNewDialog*>(QString(), Qt::FindDirectChildrenOnly);
}
/// Opens the notes centred over their window, moved back onto the screen where that window
/// reaches past its edge (its frame on a small screen).
void openOnScreen(QDialog* dialog)
{
    dialog->open();
    keepOnScreen(dialog);
}

/// Whether another of the program's own windows stands over `main` or holds the keyboard: one just
/// opened may not be the active window yet.
bool anotherWindowInFront(const QWidget* main)
{
    const QWidget* active = QApplication::activeWindow();
    if (active && active != main) {
        return true;
    }
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(), [main](const QWidget* other) {
        const Qt::WindowType type = other->windowType();
        return other != main && other->isVisible() && !other->parentWidget()
            && (type == Qt::Window || type == Qt::Dialog);
    });
}

/// Whether a window the program keeps in front of `main` is up: one the window manager is told to
/// keep over it (the first launch's invitation), or a dialog of its own.
bool windowKeptOver(const QWidget* main)
{
    const QWindow* handle = main->windowHandle();
    const QWidgetList windows = QApplication::topLevelWidgets();
    return handle && std::any_of(windows.cbegin(), windows.cend(), [main, handle](const QWidget* other) {
        const Qt::WindowType type = other->windowType();
        if (other == main || !other->isVisible() || !other->windowHandle()
            || (type != Qt::Window && type != Qt::Dialog)) {
            return false;
        }
        for (const QWindow* above = other->windowHandle()->transientParent(); above; above = above->transientParent()) {
            if (above == handle) {
                return true;
            }
        }
        return false;
    });
}

/// How often the waiting notes look again whether their window is in front.
constexpr int whatsNewWaitMs = 400;

/// The notes of the running version over `window` once nothing is kept over it: they are a sheet of
/// the window, modal to it, and a window kept over it (the first launch's invitation) is of that
/// window's family, so notes shown now would both cover it and hold its keys and clicks until they
/// are closed. They wait instead until no such window is up.
void presentWhatsNewOnceInFront(
    QPointer<mainwindow::MainWindowModel> owner, std::shared_ptr<KeyValueStore> presented, QWidget* window)
{
    if (!owner || !owner->showWhatsNew.get() || whatsNewSheetOver(window)) {
        return;
    }
    if (windowKeptOver(window->window())) {
        QTimer::singleShot(whatsNewWaitMs, window,
            [owner, presented, window] { presentWhatsNewOnceInFront(owner, presented, window); });
        return;
    }
    engagement::WhatsNewManager manager(presented);
    const std::optional<engagement::ReleaseNotes> notes = manager.recordToShow(QCoreApplication::applicationVersion());
    if (!notes) {
        owner->showWhatsNew.set(false);
        return;
    }
    auto* dialog = new WhatsNewDialog(*notes, window->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Where another of the program's windows is in front with the keyboard (the onboarding), the
    // notes wait over their own window instead of taking the keyboard from the one the user reads.
    if (anotherWindowInFront(window->window())) {
        dialog->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    QObject::connect(dialog, &QDialog::finished, window, [owner, presented, version = notes->version](int) {
        engagement::WhatsNewManager(presented).markPresented(version);
        if (owner) {
            owner->showWhatsNew.set(false);
        }
    });
    openOnScreen(dialog);
}

} // namespace

void followWhatsNew(mainwindow::MainWindowModel& model, std::shared_ptr<KeyValueStore> presented, QWidget* window)
{
    QPointer<mainwindow::MainWindowModel> owner(&model);
    model.showWhatsNew.subscribe(window, [owner, presented, window](bool show) {
        if (show && owner) {
            presentWhatsNewOnceInFront(owner, presented, window);
        }
    });
}

void showWhatsNewOnRequest(QWidget* window)
{
    if (!window || whatsNewSheetOver(window)) {
        return;
    }
    auto* dialog = new WhatsNewDialog(
        engagement::WhatsNewManager::recordOnRequest(QCoreApplication::applicationVersion()), window->window());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    openOnScreen(dialog);
}

void followTipHeads(mainwindow::MainWindowModel& model, QWidget* window)
{
    auto enable = [](mainwindow::SegmentIcon route) {
        if (route == mainwindow::SegmentIcon::dashboard) {
            chat::tipParameters::setCanShow(chat::InAppTip::DashboardWelcomeTip, true);
        }
    };
    model.route.subscribe(window, enable);
    enable(model.route.get());
}

} // namespace corvane::ui
