#include "ui/shell/MainWindowMaker.h"

#include "app/AppDelegate.h"
#include "app/ChatScreenWiring.h"
#include "app/mainwindow/MainWindowAdapters.h"
#include "assistant/ActionCard.h"
#include "assistant/cards/AssistantLiveIndexingModel.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "chat/composer/ComposerTypes.h"
#include "foundation/DebugLog.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "ui/assistant/AssistantActionCardView.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"
#include "ui/main/LumenoMainView.h"

#include <QDesktopServices>
#include <QDialog>
#include <QVBoxLayout>

namespace corvane::ui {

filelist::BrainFileListServices brainFileListServices(AppDelegate& delegate, std::function<void()> openAudioModelWindow)
{
    filelist::BrainFileListServices services;
    services.brains = delegate.brains();
    if (!services.brains) {
        return services;
    }
    const AppEnvironment& environment = delegate.environment();
    services.store = &delegate.stores().main();
    if (environment.indexing) {
        services.hub = environment.indexing->hub;
    }
    if (std::shared_ptr<Clipboard> clipboard = environment.platform.clipboard) {
        services.copyText = [clipboard](const QString& text) {
            if (Result<void> copied = clipboard->setText(text); !copied) {
                print("The path was not copied: ", copied.error());
            }
        };
    }
    services.openAudioModelWindow = std::move(openAudioModelWindow);
    return services;
}

namespace main_window_maker_detail {

/// The assistant's action cards in replies, with live indexing counts from the main store and
/// the indexing lock. A card that does not decode is left out of the reply and logged by kind.
ActionCardViewFactory assistantCardFactory(AppDelegate& delegate)
{
    const AppEnvironment& environment = delegate.environment();
    std::shared_ptr<IndexingHub> hub = environment.indexing ? environment.indexing->hub : nullptr;
    auto source = std::make_shared<const assistant::StoreIndexingStatusSource>(
        &delegate.stores().main(), [hub] { return hub && hub->isAcquired(); });
    return [source](const QByteArray& json, int fontSize, std::function<void(const QString&)> onCommand,
               QWidget* parent) -> QWidget* {
        Result<assistant::ActionCardPayload> card = assistant::ActionCardPayload::decode(json);
        if (!card) {
            print("An action card was left out: ", card.error().domain(), " ", card.error().code());
            return nullptr;
        }
        auto* view = new AssistantActionCardView(*card, fontSize, source, parent);
        QObject::connect(view, &AssistantActionCardView::commandChosen, view, [onCommand](const QString& command) {
            if (onCommand) {
                onCommand(command);
            }
        });
        return view;
    };
}

// The knowledge base of the open brain: its files, in a panel of the main window that closes when
// the chat screen switches it off.
void followKnowledgeBase(ChatMessageLumenoView* host, AppDelegate* delegate, std::function<void()> openAudioModelWindow)
{
    auto panel = std::make_shared<QPointer<QDialog>>();
    host->model().isKnowledgeBaseVisible.subscribe(
        host, [host, delegate, openAudioModelWindow, panel](const bool& visible) {
            if (!visible) {
                if (*panel) {
                    (*panel)->close();
                }
                return;
            }
            if (*panel) {
                (*panel)->raise();
                return;
            }
            filelist::BrainFileListServices services = brainFileListServices(*delegate, openAudioModelWindow);
            if (!services.brains) {
                host->model().isKnowledgeBaseVisible.set(false);
                return;
            }
            auto* dialog = new QDialog(host->window());
            *panel = dialog;
            dialog->setObjectName(QStringLiteral("knowledgeBasePanel"));
            dialog->setWindowTitle(QStringLiteral("Knowledge Base"));
            dialog->setAttribute(Qt::WA_DeleteOnClose);
            auto* layout = new QVBoxLayout(dialog);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->addWidget(makeBrainFileList(std::move(services), { indexing::BrainFileType::File, std::nullopt },
                std::nullopt, delegate->environment().platform.alerts.get(), dialog));
            dialog->resize(820, 560);
            QPointer<ChatMessageLumenoView> owner(host);
            QObject::connect(dialog, &QDialog::finished, host, [owner] {
                if (owner && owner->model().isKnowledgeBaseVisible.get()) {
                    owner->model().isKnowledgeBaseVisible.set(false);
                }
            });
            dialog->show();
        });
}

} // namespace main_window_maker_detail

QWidget* makeLumenoMainView(AppDelegate& delegate, const MainWindowRequest& request, const ResolvedMainWindow& resolved,
    std::function<void()> openAudioModelWindow)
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
    AppDelegate* app = &delegate;
    Clipboard* clipboard = environment.platform.clipboard.get();
    views.screens.chatThread
        = [app, clipboard, alerts, openAudioModelWindow](mainwindow::MainWindowModel&, QWidget* parent) -> QWidget* {
        ComposerFactory composer = [app](QWidget* composerParent) -> QWidget* {
            return new ChatInputView(
                app->composerServices(chat::ChatInputMode::activeConversation), {}, composerParent);
        };
        RenderServices render = desktopRenderServices(clipboard, alerts, {});
        render.actionCardView = main_window_maker_detail::assistantCardFactory(*app);
        ChatMessageLumenoView* host
            = makeMainWindowChatHost(chatScreenServices(*app), std::move(composer), std::move(render), parent);
        main_window_maker_detail::followKnowledgeBase(host, app, openAudioModelWindow);
        return host;
    };
    views.screens.brainSheet = [app, controller, alerts](mainwindow::MainWindowModel&, QWidget* parent) -> QWidget* {
        BrainSettingsViewServices sheet;
        sheet.model = app->brainSettingsServices();
        sheet.alerts = alerts;
        sheet.fileChooser = app->environment().platform.fileChooser.get();
        sheet.openUrl = [](const QUrl& url) {
            return QDesktopServices::openUrl(url);
        };
        // A brain put in hand by "new brain" and not saved yet is created; any other is edited.
        const BrainSettingsMode mode
            = controller && controller->newlyAddedBrain.get() ? BrainSettingsMode::create : BrainSettingsMode::edit;
        return new BrainSettingsLumenoView(mode, std::move(sheet), parent);
    };
    auto model = std::make_unique<mainwindow::MainWindowModel>(std::move(services), opening);
    auto* view = new LumenoMainView(std::move(model), std::move(views));
    // The window's views of the brains and the chat live and go with it.
    brainPort.release()->setParent(view);
    chatPort.release()->setParent(view);
    return view;
}

} // namespace corvane::ui
