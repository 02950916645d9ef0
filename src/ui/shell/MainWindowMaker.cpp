#include "ui/shell/MainWindowMaker.h"

#include "app/AppDelegate.h"
#include "app/mainwindow/MainWindowAdapters.h"
#include "brain/BrainViewModel.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/main/LumenoMainView.h"

#include <QDesktopServices>

namespace corvane::ui {

QWidget* makeLumenoMainView(AppDelegate& delegate, const MainWindowRequest& request, const ResolvedMainWindow& resolved)
{
    BrainViewModel* brains = delegate.brains();
    if (!brains) {
        return nullptr;
    }
    chat::ChatThreads& threads = delegate.chatThreads();
    chat::ViewModel& session = delegate.chatSession();
    auto brainPort = std::make_unique<mainwindow::BrainControllerPort>(*brains);
    auto chatPort = std::make_unique<mainwindow::ChatSessionPort>(session, threads);
    // What the request names goes into the chat session before the window reads it.
    if (!request.brainName.isEmpty()) {
        chatPort->setSelectedBrainName(request.brainName);
    }
    if (request.currentID) {
        chatPort->openThread(*request.currentID, request.currentTitle.value_or(QStringLiteral("No Name")));
    }
    if (!request.question.isEmpty()) {
        chatPort->setInputMessage(request.question);
    }

    const AppEnvironment& environment = delegate.environment();
    mainwindow::MainWindowModel::Services services;
    services.brains = brainPort.get();
    services.chat = chatPort.get();
    services.defaults = environment.defaults;
    services.alerts = environment.platform.alerts.get();
    services.notifications = environment.notifications.get();
    services.loadRoles = [] {
        return mainwindow::loadUserRoles();
    };
    services.recordRoleKind = [](const QString& kind) {
        trackLog(QStringLiteral("UserRole.Selected"), { { QStringLiteral("role"), kind } });
    };
    QPointer<BrainViewModel> controller(brains);
    services.indexDroppedFiles = [controller](const QStringList& paths) {
        if (controller) {
            detach(controller->startIndexing(paths), QStringLiteral("Indexing of dropped files"));
        }
    };
    services.fullTour = { QStringLiteral("createBrain"), QStringLiteral("knowledgeBase"), QStringLiteral("addFiles"),
        QStringLiteral("modelPicker") };
    mainwindow::MainWindowModel::Opening opening;
    opening.route = resolved.segment;
    opening.preference = resolved.preference;
    opening.selectedContent
        = indexing::brainFileTypeFromRaw(resolved.selectedContent).value_or(indexing::BrainFileType::File);
    opening.snippetID = request.snippetID;
    opening.showBrainOnOpen = request.showBrainOnOpen;
    opening.initialSourceTabOnOpen = resolved.sourceTab;

    LumenoMainView::Services views;
    views.openUrl = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    AlertService* alerts = environment.platform.alerts.get();
    chat::ThreadListController* list = &threads.listController();
    views.screens.threadList = [list, alerts, controller](mainwindow::MainWindowModel&, QWidget* parent) -> QWidget* {
        ChatListLumenoView::Environment listEnvironment;
        listEnvironment.alerts = alerts;
        listEnvironment.hasSelectedBrain = [controller] {
            return controller && controller->selectedBrain.get().has_value();
        };
        return new ChatListLumenoView(*list, std::move(listEnvironment), parent);
    };
    auto model = std::make_unique<mainwindow::MainWindowModel>(std::move(services), opening);
    auto* view = new LumenoMainView(std::move(model), std::move(views));
    // The window's views of the brains and the chat live and go with it.
    brainPort.release()->setParent(view);
    chatPort.release()->setParent(view);
    return view;
}

} // namespace corvane::ui
