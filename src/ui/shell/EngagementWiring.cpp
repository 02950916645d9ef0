#include "ui/shell/EngagementWiring.h"

#include "chat/screen/ChatScreenTips.h"
#include "engagement/WhatsNewManager.h"
#include "mainwindow/MainWindowModel.h"
#include "ui/engagement/WhatsNewDialog.h"
#include "ui/kit/ScreenRoom.h"

#include <QCoreApplication>
#include <QPointer>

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
