#include "ui/shell/EngagementWiring.h"

#include "chat/screen/ChatScreenTips.h"
#include "engagement/WhatsNewManager.h"
#include "mainwindow/MainWindowModel.h"
#include "ui/engagement/WhatsNewDialog.h"
#include "ui/kit/ScreenRoom.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPointer>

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

} // namespace

void followWhatsNew(mainwindow::MainWindowModel& model, std::shared_ptr<KeyValueStore> presented, QWidget* window)
{
    QPointer<mainwindow::MainWindowModel> owner(&model);
    model.showWhatsNew.subscribe(window, [owner, presented, window](bool show) {
        if (!show || !owner || whatsNewSheetOver(window)) {
            return;
        }
        engagement::WhatsNewManager manager(presented);
        const std::optional<engagement::ReleaseNotes> notes
            = manager.recordToShow(QCoreApplication::applicationVersion());
        if (!notes) {
            owner->showWhatsNew.set(false);
            return;
        }
        auto* dialog = new WhatsNewDialog(*notes, window->window());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // The notes are their window's sheet: where another of the program's windows is in front
        // with the keyboard (the first launch's invitation), they wait over their own window
        // instead of taking the keyboard from the one the user is reading.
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
