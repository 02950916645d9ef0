#include "ui/shell/MainWindowMaker.h"

#include "ai/provider/ProviderHealth.h"
#include "ai/settings/LaunchSettings.h"
#include "assistant/ActionCard.h"
#include "assistant/IndexingDoneNote.h"
#include "assistant/cards/AssistantLiveIndexingModel.h"
#include "assistant/cards/AssistantWelcomeCopy.h"
#include "assistant/queries/BrainFileQuery.h"
#include "assistant/queries/BrainInstructions.h"
#include "assistant/queries/StoreBrainFileRecords.h"
#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/settings/BrainSettingsController.h"
#include "chat/BrainFileErrorReporting.h"
#include "chat/ChatThreadStore.h"
#include "chat/ChatThreads.h"
#include "chat/SavedSystemMessages.h"
#include "chat/SuggestedQuestions.h"
#include "chat/ViewModel.h"
#include "chat/composer/ChatFileFilterSelection.h"
#include "chat/composer/ChatInputModel.h"
#include "chat/composer/ComposerTypes.h"
#include "chat/composer/MentionEditorModel.h"
#include "chat/export/ExportViewModel.h"
#include "chat/prompts/PromptLibraryViewModel.h"
#include "chat/screen/ChatScreenModel.h"
#include "desktop/ShortcutNames.h"
#include "foundation/DebugLog.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "host/HostPointer.h"
#include "host/MainWindowHost.h"
#include "integrations/autosync/AutoSyncService.h"
#include "mainwindow/BrainSpotlightSteps.h"
#include "mainwindow/IndexingMenuModel.h"
#include "mainwindow/InstallationMail.h"
#include "mainwindow/MainWindowAdapters.h"
#include "platform/AlertService.h"
#include "platform/Clipboard.h"
#include "platform/FileChooser.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/PlatformServices.h"
#include "process/AppState.h"
#include "process/DelegateServices.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "store/StoreValue.h"
#include "text/Edition.h"
#include "ui/assistant/AssistantActionCardView.h"
#include "ui/assistant/AssistantWelcomeView.h"
#include "ui/assistant/ChoiceDockView.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/filter/BrainChatFileFilterWrapper.h"
#include "ui/brain/integrations/ConnectionSheets.h"
#include "ui/brain/integrations/IntegrationsPage.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/brain/sources/AddSourcesSheet.h"
#include "ui/brain/sources/AddWebViewNewUI.h"
#include "ui/brain/sources/SourceDetailSheetView.h"
#include "ui/chat/ChatFilefilterView.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ChatViewsCommon.h"
#include "ui/chat/ClassicThreadViews.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/export/ExportView.h"
#include "ui/chat/prompts/PromptLibraryWindow.h"
#include "ui/chat/render/ChatBrainErrorView.h"
#include "ui/chat/render/RenderCommon.h"
#include "ui/chat/screen/ChatEmptyLumenoView.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"
#include "ui/chat/screen/ChatTextEditorView.h"
#include "ui/chat/screen/ChatTitleBar.h"
#include "ui/chat/screen/UnifiedChatHeaderView.h"
#include "ui/engagement/CSATSurveyView.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/Headings.h"
#include "ui/kit/PlaceWatch.h"
#include "ui/main/IndexingMenuView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/MainContentView.h"
#include "ui/main/SideBarIntegrationsSectionView.h"
#include "ui/shell/DashboardRoute.h"
#include "ui/shell/EngagementWiring.h"
#include "ui/shell/SupportRouteWiring.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"
#include "ui/workflow/builder/WorkflowBuilderView.h"
#include "workflow/WorkflowExecution.h"
#include "workflow/builder/WorkflowBrainDirectory.h"
#include "workflow/engine/AgentWorkflowManager.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollArea>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

namespace corvane::ui {

filelist::BrainFileListServices brainFileListServices(BrainHost& delegate, std::function<void()> openAudioModelWindow)
{
    filelist::BrainFileListServices services;
    services.brains = delegate.brains();
    if (!services.brains) {
        return services;
    }
    services.store = &delegate.storeStacks()->main();
    services.hub = delegate.indexingHub();
    services.copyText = [clipboard = delegate.platform().clipboard](const QString& text) {
        if (Result<void> copied = clipboard->setText(text); !copied) {
            print("The path was not copied: ", copied.error());
        }
    };
    services.openAudioModelWindow = std::move(openAudioModelWindow);
    services.storeEdition = isTovalo();
    return services;
}

ChoiceDockFactory assistantChoiceDock()
{
    return [](const chat::ComposerChoiceCard& card, int fontSize, std::optional<int> selectedRow,
               std::function<void(int row)> choose, QWidget* parent) -> ChoiceDockHandle {
        Result<assistant::ActionCardPayload> payload = assistant::ActionCardPayload::decode(card.cardJson);
        if (!payload) {
            return {};
        }
        auto* view = new ChoiceDockView(*payload, fontSize, selectedRow, parent);
        QObject::connect(view, &ChoiceDockView::commandChosen, view, [view, choose](const QString& command) {
            for (ChoiceDockRow* row : view->rows()) {
                if (row->option().command == command) {
                    choose(row->number());
                    return;
                }
            }
        });
        QPointer<ChoiceDockView> shown(view);
        return { view, [shown](std::optional<int> row) {
                    if (shown) {
                        shown->setSelectedNumber(row);
                    }
                } };
    };
}

void placeAssistantWelcome(QWidget* host)
{
    // A refreshed prompt document changes the welcome from the next launch on.
    static const std::optional<assistant::AssistantWelcomeCopy::Copy> stored
        = assistant::AssistantWelcomeCopy::loadStored(assistant::AssistantWelcomeCopy::promptDocumentPath());
    for (ChatEmptyLumenoView* empty : host->findChildren<ChatEmptyLumenoView*>()) {
        // The connect action is offered in every edition but Tovalo.
        auto* welcome = new AssistantWelcomeView(!isTovalo(), stored);
        QPointer<ChatEmptyLumenoView> owner(empty);
        QObject::connect(welcome, &AssistantWelcomeView::commandTapped, empty, [owner](const QString& command) {
            if (owner) {
                owner->tapCommand(command);
            }
        });
        empty->setWelcomeView(welcome);
    }
}

namespace main_window_maker_detail {

/// The brain-file check of the program for the brain error banner. The brain's record is read on
/// the GUI thread, which owns the stores, and only the disk is visited on a worker: a worker that
/// waited on the GUI thread would hold a pool thread, and a GUI thread waiting on the pool would
/// never be answered.
class AppBrainFileChecker final : public BrainFileChecker
{
public:
    explicit AppBrainFileChecker(ChatHost* app)
        : m_app(app)
    { }

    bool downloadBrainFiles(const QString& brainName) override
    {
        // Reads no store: safe on the worker the banner asks from.
        return m_app && m_app->brainFileErrors().downloadBrainFiles(brainName);
    }

    std::optional<QString> validateBrainFilesSync(const QString& brainName, bool forceRefresh) override
    {
        return m_app ? m_app->brainFileErrors().validateBrainFilesSync(brainName, forceRefresh) : std::nullopt;
    }

    QCoro::Task<std::optional<QString>> recheck(QString brainName, bool forceRefresh) override
    {
        if (!m_app) {
            co_return std::nullopt;
        }
        // The reporting lives as long as the program's delegate, which outlasts every chat view.
        chat::BrainFileErrorReporting* files = &m_app->brainFileErrors();
        std::optional<chat::BrainReadinessRecord> brain = files->findBrain(brainName);
        auto checking = offload([files, brainName, brain = std::move(brain), forceRefresh] {
            return files->validateBrainFilesSync(brainName, brain, forceRefresh);
        });
        co_return co_await std::move(checking);
    }

private:
    HostPointer<ChatHost> m_app;
};

/// The assistant's action cards in replies, with live indexing counts from the main store and
/// the indexing lock. A card that does not decode is left out of the reply and logged by kind.
ActionCardViewFactory assistantCardFactory(MainWindowHost& delegate)
{
    std::shared_ptr<IndexingHub> hub = delegate.indexingHub();
    auto source = std::make_shared<const assistant::StoreIndexingStatusSource>(
        &delegate.storeStacks()->main(), [hub] { return hub->isAcquired(); });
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

// Whether the run holding the lock indexes the brain on screen. Told by the brain's id: the run
// knows the brain by its folder name, which differs from the display name of most brains.
bool isIndexingSelectedBrain(const IndexingHub* hub, const BrainViewModel* brains)
{
    if (!hub || !hub->isAcquired() || !brains || !brains->selectedBrain.get()) {
        return false;
    }
    const BrainItemNew& brain = *brains->selectedBrain.get();
    return storecodec::uuidText(brain.brainId.value_or(brain.objectId)) == hub->getprogressingBrainID();
}

// The files of a knowledge-base panel with the indexing card above them, at the row's end; the card
// shows while the run in progress is the selected brain's.
QWidget* withIndexingCard(QWidget* files, MainWindowHost* delegate, QPointer<BrainViewModel> brains, QWidget* parent)
{
    std::shared_ptr<mainwindow::IndexingMenuModel> progress = delegate->indexingProgress();
    if (!progress) {
        return files;
    }
    std::shared_ptr<IndexingHub> hub = delegate->indexingHub();
    auto* column = new QWidget(parent);
    column->setObjectName(QStringLiteral("knowledgeBaseFiles"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* slot = new IndexingCardSlot(
        *progress, [hub, brains] { return isIndexingSelectedBrain(hub.get(), brains.data()); }, column);
    if (brains) {
        brains->selectedBrain.subscribe(slot, [slot](const std::optional<BrainItemNew>&) { slot->reevaluate(); });
    }
    layout->addWidget(slot);
    if (files) {
        files->setParent(column);
        layout->addWidget(files, 1);
    }
    return column;
}

// The knowledge base of the open brain: its files, in a panel of the main window that closes when
// the chat screen switches it off.
void followKnowledgeBase(
    ChatMessageLumenoView* host, MainWindowHost* delegate, std::function<void()> openAudioModelWindow)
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
            QWidget* files = makeBrainFileList(std::move(services), { indexing::BrainFileType::File, std::nullopt },
                std::nullopt, delegate->platform().alerts.get(), dialog);
            layout->addWidget(withIndexingCard(files, delegate, delegate->brains(), dialog));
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

// A connection sheet of the selected brain's integration, over the window.
void presentConnectionSheet(MainWindowHost* delegate, const ExternalIntegration& record, QWidget* parent)
{
    const std::optional<indexing::IntegrationType> type
        = indexing::integrationTypeFromRaw(record.integrationType.value_or(QString()));
    if (!type) {
        return;
    }
    auto* dialog = new QDialog(parent->window());
    dialog->setObjectName(QStringLiteral("connectionSheet"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(dialog);
    QPointer<QDialog> sheet(dialog);
    HostPointer<MainWindowHost> opener(delegate);
    ConnectionSheetServices services { delegate->brains(), delegate->integrationSources(),
        [sheet] {
            if (sheet) {
                sheet->close();
            }
        },
        [opener](const QUrl& url) {
            return opener && opener->openUrl(url);
        } };
    QWidget* view = makeConnectionView(*type, std::move(services), record, dialog);
    if (!view) {
        delete dialog;
        return;
    }
    layout->addWidget(view);
    dialog->open();
}

// The files that came through the integration the window names, where the integrations page
// stands; "Back" returns to where they were opened from: the page, or the brain's own files.
QWidget* makeIntegrationFiles(MainWindowHost* delegate, mainwindow::MainWindowModel& window,
    std::shared_ptr<bool> openedFromPage, QWidget* parent)
{
    BrainViewModel* brains = delegate->brains();
    const std::optional<QUuid> chosen = window.externalIntegrationID.get();
    if (!brains || !chosen) {
        return nullptr;
    }
    QPointer<mainwindow::MainWindowModel> owner(&window);
    const QList<ExternalIntegration> connected = integrationsSectionSource(*brains).connected();
    const auto found = std::find_if(connected.cbegin(), connected.cend(),
        [&chosen](const ExternalIntegration& record) { return record.externalIntergrationID == chosen; });
    filelist::BrainFileListServices files = brainFileListServices(*delegate, {});
    if (found == connected.cend() || !files.brains) {
        // Gone (deleted, or another brain's): the page of the brain's integrations instead.
        QTimer::singleShot(0, parent, [owner] {
            if (owner) {
                owner->externalIntegrationID.set(std::nullopt);
            }
        });
        return nullptr;
    }
    const bool backToPage = std::exchange(*openedFromPage, false);
    auto* screen = new QWidget(parent);
    screen->setObjectName(QStringLiteral("integrationFiles"));
    auto* column = new QVBoxLayout(screen);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(4);
    auto* header = new QHBoxLayout();
    header->setContentsMargins(12, 0, 12, 0);
    auto* back = new TextButtonLumenoView(QStringLiteral("Back"), QStringLiteral("chevron.left"), true, screen);
    back->setObjectName(QStringLiteral("integrationFilesBack"));
    back->setToolTip(backToPage ? QStringLiteral("Back to the integrations") : QStringLiteral("Back to the brain"));
    QObject::connect(back, &QAbstractButton::clicked, screen, [owner, backToPage] {
        if (!owner) {
            return;
        }
        owner->externalIntegrationID.set(std::nullopt);
        if (!backToPage) {
            owner->selectedContent.set(indexing::BrainFileType::File);
        }
    });
    header->addWidget(back);
    auto* title = new CorvaneText(
        found->title.value_or(QString()), TextStyleType::semiBold, 16, AssetColor::activeTextLumeno(), 1.0, screen);
    title->setObjectName(QStringLiteral("integrationFilesTitle"));
    header->addWidget(title, 1);
    column->addLayout(header);
    column->addWidget(makeBrainFileList(std::move(files), { indexing::BrainFileType::Integrations, chosen },
                          std::nullopt, delegate->platform().alerts.get(), screen),
        1);
    return screen;
}

// The brain's embedding service judged as the chat's banners judge it: the line for the user, or
// nothing when it can be used.
QCoro::Task<std::optional<QString>> embeddingProblem(
    std::shared_ptr<ProviderHealth> health, QString provider, QString model)
{
    const std::optional<AIProviderEnum> kind = aiProvider::fromRaw(provider);
    if (!health || !kind) {
        co_return std::nullopt;
    }
    auto checking = health->checkEmbedding(*kind, model.isEmpty() ? std::nullopt : std::optional<QString>(model));
    std::optional<QString> problem = co_await std::move(checking);
    co_return problem;
}

// The integrations page of the selected brain: its cards connect, open and delete integrations.
QWidget* makeIntegrationsPage(MainWindowHost* delegate, mainwindow::MainWindowModel& window,
    std::shared_ptr<bool> openedFromPage, QWidget* parent)
{
    IntegrationsPageServices services;
    services.brains = delegate->brains();
    services.alerts = delegate->platform().alerts.get();
    services.synced = delegate->synced();
    QPointer<QWidget> host(parent);
    services.connect = [delegate, host](const ExternalIntegration& record) {
        if (host) {
            presentConnectionSheet(delegate, record, host);
        }
    };
    // A connected integration's files: the page gives way to them while they are open.
    QPointer<mainwindow::MainWindowModel> owner(&window);
    services.open = [owner, openedFromPage](const ExternalIntegration& record) {
        if (owner) {
            *openedFromPage = true;
            owner->externalIntegrationID.set(record.externalIntergrationID);
        }
    };
    HostPointer<MainWindowHost> opener(delegate);
    services.openUrl = [opener](const QUrl& url) {
        return opener && opener->openUrl(url);
    };
    std::shared_ptr<UserDefaults> defaults = delegate->defaults();
    services.openHelpArticle = [opener, defaults](const QString& path) {
        const QUrl address = supportArticleAddress(launchSettings::supportSiteAddress(*defaults), path);
        return opener && !address.isEmpty() && opener->openUrl(address);
    };
    services.tutorialVideo = [defaults] {
        return QUrl(defaults->stringValue(integrationsTutorialVideoKey), QUrl::StrictMode);
    };
    std::shared_ptr<ProviderHealth> health = delegate->providerHealth();
    services.checkEmbedding = [health](QString provider, QString model) {
        return embeddingProblem(health, std::move(provider), std::move(model));
    };
    auto* page = new IntegrationsPage(std::move(services), parent);
    return page;
}

// What a banner card of the window reaches: the support e-mail, with the installation's details, and
// the clipboard.
BannerServices brainBannerServices(MainWindowHost& delegate)
{
    BannerServices services;
    services.openUrl = DesktopLinks(delegate.platform().alerts).opener();
    services.copyText = [clipboard = delegate.platform().clipboard](const QString& text) {
        return clipboard && clipboard->setText(text).ok();
    };
    if (std::shared_ptr<UserDefaults> defaults = delegate.defaults()) {
        services.mailContext = [defaults] {
            return installationMailContext(*defaults, isTovalo());
        };
    }
    return services;
}

// The detail of one of the brain's sources, in a sheet of its own: what a row with content of the
// knowledge-base panel opens. The integrations source lists the brain's integrations first.
void openSourceFiles(MainWindowHost* delegate, std::function<void()> openAudioModelWindow,
    const ConnectedSource& source, std::function<void()> addSources,
    std::function<void(indexing::IntegrationType)> connectIntegration, QWidget* parent)
{
    BrainViewModel* brains = delegate->brains();
    if (!brains) {
        return;
    }
    sources::SourceDetailSheetServices services;
    services.model.brains = brains;
    if (AutoSyncService* sync = delegate->autoSync()) {
        QPointer<AutoSyncService> syncing(sync);
        services.model.syncFolders = [syncing](QUuid brainKey) -> QCoro::Task<AutoSyncReport> {
            if (!syncing) {
                return []() -> QCoro::Task<AutoSyncReport> {
                    co_return AutoSyncReport {};
                }();
            }
            return syncing->syncFolders(brainKey);
        };
    }
    std::shared_ptr<IndexingHub> hub = delegate->indexingHub();
    services.model.isIndexing = [hub] {
        return hub && hub->isAcquired();
    };
    services.files = brainFileListServices(*delegate, std::move(openAudioModelWindow));
    services.alerts = delegate->platform().alerts.get();
    QPointer<BrainViewModel> controller(brains);
    services.chooseFiles = [controller] {
        if (controller) {
            detach(controller->fileAdds().openFinderToSelectFileOrFolder(), QStringLiteral("Adding files to a source"));
        }
    };
    services.addSources = std::move(addSources);
    services.connectIntegration = std::move(connectIntegration);
    services.openUrl = DesktopLinks(delegate->platform().alerts).opener();
    // The add-web sheet opens over the detail sheet.
    auto shown = std::make_shared<QPointer<QWidget>>();
    services.addWebContent = [controller, shown](indexing::BrainFileType kind) {
        if (controller && *shown) {
            sources::AddWebViewNewUI::openSheet(*controller, kind, isTovalo(), *shown);
        }
    };
    auto* sheet = new sources::SourceDetailSheetView(source, std::move(services), parent->window());
    *shown = sheet;
    sheet->setObjectName(QStringLiteral("sourceFiles"));
    // The brain's banners on the sheet too: those of the window lie under it, where a sync's end
    // or a refusal reached no one. They take the sheet's room for them, clear of its list.
    auto* port = new mainwindow::BrainControllerPort(*brains, sheet);
    new BrainBannerOverlay(
        *port, brainBannerServices(*delegate), BrainBannerOverlay::Corner::laidOut, sheet->bannerRoom());
    sheet->show();
}

// What the knowledge-base panel beside the thread list reaches: the chat session (drops on the
// general chat, the brain instruction through the list's settings state) and the window (its
// sheets and the sharing of the brain).
KnowledgeBasePanelHooks knowledgeBaseHooks(ChatListLumenoView* list, MainWindowHost* delegate,
    QPointer<mainwindow::MainWindowModel> window, QPointer<BrainViewModel> brains,
    std::function<void()> openAudioModelWindow)
{
    KnowledgeBasePanelHooks hooks;
    QPointer<ChatListLumenoView> owner(list);
    // The indexing card floats over the panel while the run holding the lock is the selected brain's.
    if (std::shared_ptr<mainwindow::IndexingMenuModel> progress = delegate->indexingProgress()) {
        std::shared_ptr<IndexingHub> hub = delegate->indexingHub();
        hooks.indexingMenu = [progress, hub, brains](QWidget* parent) -> QWidget* {
            auto* slot = new IndexingCardSlot(
                *progress, [hub, brains] { return isIndexingSelectedBrain(hub.get(), brains.data()); }, parent);
            if (brains) {
                brains->selectedBrain.subscribe(
                    slot, [slot](const std::optional<BrainItemNew>&) { slot->reevaluate(); });
            }
            return slot;
        };
    }
    // The general chat is the one without a brain id: a brain called "default" is a brain.
    hooks.isGeneralChat = [owner] {
        return owner && !owner->controller().ops().session().selectedBrainId.has_value();
    };
    chat::ComposerSessionState* composer = &delegate->composerState();
    hooks.attachToChat = [composer](const QList<QUrl>& urls) {
        composer->attachFiles(urls);
    };
    hooks.showAddSourcesSheet = [window] {
        if (window) {
            window->shouldShowAddSourcesSheet.set(true);
        }
    };
    hooks.showBrainCreationView = [window] {
        if (window) {
            window->showBrainCreationView.set(true);
        }
    };
    hooks.share = [window, brains] {
        // The share asks for the brain by its brain id, as the sidebar's Share does, not by the
        // store's record key.
        const std::optional<BrainItemNew> brain = brains ? brains->selectedBrain.get() : std::nullopt;
        if (window && brain && brain->brainId) {
            window->menuShare(*brain->brainId);
        }
    };
    if (chat::ChatScreenModel* screen = list->settingsModel()) {
        QPointer<chat::ChatScreenModel> state(screen);
        hooks.isBrainInstructionDefault = [state] {
            const QString text = state ? state->currentSystemMessage().trimmed() : QString();
            return text.isEmpty() || text == delegateServices::defaultSystemMessage;
        };
        hooks.instruction.instruction = [state] {
            return state ? state->currentSystemMessage() : QString();
        };
        hooks.instruction.isOwnInstruction = [state] {
            const QString text = state ? state->currentSystemMessage().trimmed() : QString();
            return BrainInstructions::custom(text).has_value() && text != delegateServices::defaultSystemMessage;
        };
        hooks.instruction.isEditing = [state] {
            return state && state->isSystemMessageBeingEdited.get();
        };
        hooks.instruction.toggleEditing = [state] {
            if (!state) {
                return;
            }
            if (state->isSystemMessageBeingEdited.get()) {
                state->instructionEditor().editorHidden();
            } else {
                state->instructionEditor().beginEditing();
            }
        };
        hooks.instruction.editor = [state, brains](QWidget* parent) -> QWidget* {
            if (!state) {
                return nullptr;
            }
            auto* editor = new ChatTextEditorView(&state->instructionEditor(), 160, parent);
            // The card edits the brain's own instruction: Apply keeps it on the brain, so the
            // brain's next chat, and the card when it is built again, read the applied text.
            editor->setBrainWriter([brains](const QString& text) {
                std::optional<BrainItemNew> brain = brains ? brains->selectedBrain.get() : std::nullopt;
                if (!brain || brain->objectId.isNull()) {
                    return;
                }
                brain->systemHeadline = text;
                if (const Result<void> saved = brains->saveBrain(*brain); !saved) {
                    print(QStringLiteral("The brain's instruction was not saved: "), saved.error());
                }
            });
            return editor;
        };
    }
    hooks.sources.onSourceSelected = [delegate, openAudioModelWindow, owner, window](const ConnectedSource& source) {
        if (owner) {
            openSourceFiles(
                delegate, openAudioModelWindow, source,
                [window] {
                    if (window) {
                        window->shouldShowAddSourcesSheet.set(true);
                    }
                },
                [window](indexing::IntegrationType type) {
                    if (window) {
                        window->initialSourceTab.set(mainwindow::SourceCategory::apps);
                        window->initialSourceIntegration.set(type);
                        window->shouldShowAddSourcesSheet.set(true);
                    }
                },
                owner);
        }
    };
    // The guide shows the palette's shortcut as the user set it.
    if (const std::shared_ptr<UserDefaults>& defaults = delegate->defaults()) {
        if (const std::optional<QKeyCombination> keys = shortcuts::superCmdShortcut.current(*defaults)) {
            hooks.sources.paletteHotkey = QKeySequence(*keys).toString(QKeySequence::NativeText);
        }
    }
    hooks.sources.addWebContent = [brains, owner](indexing::BrainFileType kind) {
        if (brains && owner) {
            sources::AddWebViewNewUI::openSheet(*brains, kind, isTovalo(), owner->window());
        }
    };
    // The brain's integrations under its sources: a connected one shows its files, a default one
    // not connected yet opens its connection sheet, "more" the integrations page.
    hooks.integrations = [delegate, window, brains](QWidget* parent) -> QWidget* {
        if (!window || !brains) {
            return nullptr;
        }
        auto* section = new SideBarIntegrationsSectionView(
            *window, integrationsSectionSource(*brains), delegate->platform().alerts.get(), parent);
        QObject::connect(section, &SideBarIntegrationsSectionView::connectionRequested, section,
            [delegate, brains, section](indexing::IntegrationType type) {
                if (!brains) {
                    return;
                }
                if (const std::optional<ExternalIntegration> record
                    = brains->integrations().getOrCreateIntegration(type)) {
                    presentConnectionSheet(delegate, *record, section);
                }
            });
        return section;
    };
    hooks.sources.addIntegrations = [window] {
        if (window) {
            window->initialSourceTab.set(mainwindow::SourceCategory::apps);
            window->shouldShowAddSourcesSheet.set(true);
        }
    };
    return hooks;
}

/// A row that tells when its width changes, so the panel in it is placed again.
class PanelHost : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void()> resized;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (resized) {
            resized();
        }
    }
};

// The thread list with the selected brain's knowledge-base panel to its right: shown while the
// list asks for it, a brain is selected and the settings panel is closed, so at most one panel
// shows. The panel is made afresh each time, so its figures are those of the brain shown.
QWidget* withKnowledgeBasePanel(ChatListLumenoView* list, MainWindowHost* delegate, mainwindow::MainWindowModel& window,
    QPointer<BrainViewModel> brains, std::function<void()> openAudioModelWindow, QWidget* parent)
{
    auto* host = new PanelHost(parent);
    host->setObjectName(QStringLiteral("threadListHost"));
    auto* row = new QHBoxLayout(host);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    list->setParent(host);
    row->addWidget(list, 1);
    auto panel = std::make_shared<QPointer<QWidget>>();
    QPointer<mainwindow::MainWindowModel> windowModel(&window);
    // Beside the list where both fit, else over its right-hand side below its header: opening it
    // never widens the window the user sized (half a laptop's screen).
    auto place = [list, panel, row, host] {
        if (*panel) {
            QWidget* header = list->header();
            chatviews::placeSidePanel(
                *host, *row, *list, **panel, true, header ? header->mapTo(host, QPoint(0, header->height())).y() : 0);
        }
    };
    host->resized = place;
    if (QWidget* header = list->header()) {
        QObject::connect(new PlaceWatch(header, host), &PlaceWatch::placeChanged, host, place);
    }
    auto follow = [list, delegate, windowModel, brains, openAudioModelWindow, panel, row, host, place] {
        const bool wanted = list->isKnowledgeBaseVisible() && !list->isRightToggleOn() && brains
            && brains->selectedBrain.get().has_value();
        if (!wanted) {
            // The panel's own close button may be the caller: it goes once its click returns.
            if (*panel) {
                (*panel)->hide();
                (*panel)->deleteLater();
                *panel = nullptr;
            }
            return;
        }
        if (*panel) {
            return;
        }
        auto* side = new QWidget(host);
        auto* sideRow = new QHBoxLayout(side);
        sideRow->setContentsMargins(0, 0, 0, 0);
        sideRow->setSpacing(0);
        // The theme's separator, beside the list or over it: the style's own line drew a dark
        // stroke between two light strips.
        auto* line = new QWidget(side);
        line->setObjectName(QStringLiteral("knowledgePanelEdge"));
        line->setFixedWidth(1);
        line->setAutoFillBackground(true);
        setAdaptiveRole(line, QPalette::Window, CorvaneTheme::border());
        sideRow->addWidget(line);
        QPointer<ChatListLumenoView> owner(list);
        auto* knowledge = new KnowledgeBaseLumenoView(
            KnowledgeBaseLumenoView::figuresFor(*brains, isTovalo()), *brains,
            knowledgeBaseHooks(list, delegate, windowModel, brains, openAudioModelWindow),
            [owner] {
                if (owner) {
                    owner->setKnowledgeBaseVisible(false);
                }
            },
            isTovalo(), side);
        knowledge->setContentsMargins(0, 12, 0, 0);
        sideRow->addWidget(knowledge);
        QPointer<KnowledgeBaseLumenoView> shown(knowledge);
        brains->connectedSources().cached.subscribe(knowledge, [shown, brains](const QList<ConnectedSource>&) {
            if (shown && brains) {
                shown->setFigures(KnowledgeBaseLumenoView::figuresFor(*brains, isTovalo()));
            }
        });
        if (chat::ChatScreenModel* screen = list->settingsModel()) {
            screen->isSystemMessageBeingEdited.subscribe(knowledge, [shown](const bool&) {
                if (shown) {
                    shown->instructionCard()->refresh();
                }
            });
        }
        *panel = side;
        place();
    };
    QObject::connect(list, &ChatListLumenoView::knowledgeBaseVisibleChanged, host, follow);
    QObject::connect(list, &ChatListLumenoView::rightToggleChanged, host, follow);
    if (brains) {
        brains->selectedBrain.subscribe(host, [follow](const std::optional<BrainItemNew>&) { follow(); });
    }
    follow();
    return host;
}

// The add-sources sheet of the selected brain, over the window while the window asks for it, on
// the category it names; closing the sheet lowers the request.
void followAddSourcesSheet(mainwindow::MainWindowModel& window, MainWindowHost& delegate, QWidget* host)
{
    QPointer<BrainViewModel> brains(delegate.brains());
    std::shared_ptr<IndexingHub> hub = delegate.indexingHub();
    auto shown = std::make_shared<QPointer<sources::AddSourcesSheet>>();
    QPointer<mainwindow::MainWindowModel> owner(&window);
    std::shared_ptr<IntegrationSources> delegateSources = delegate.integrationSources();
    HostPointer<MainWindowHost> opener(&delegate);
    window.shouldShowAddSourcesSheet.subscribe(
        host, [owner, brains, hub, shown, host, delegateSources, opener](const bool& wanted) {
            if (!wanted) {
                if (*shown) {
                    (*shown)->close();
                }
                return;
            }
            if (*shown || !brains || !owner) {
                return;
            }
            sources::AddSourcesServices services;
            services.brains = brains;
            services.isIndexingLockHeld = [hub] {
                return hub && hub->isAcquired();
            };
            services.storeEdition = isTovalo();
            // Web pages and videos get the add-web view; apps their connection views.
            auto appViews = connectionChildViews(
                brains, delegateSources, [opener](const QUrl& url) { return opener && opener->openUrl(url); });
            services.childView = [brains, appViews](const sources::AddSourcesNavigationState& state,
                                     std::function<void()> close, QWidget* parent) -> QWidget* {
                if (state.kind == sources::AddSourcesNavigationState::Kind::integration) {
                    return appViews(state, std::move(close), parent);
                }
                if (state.kind != sources::AddSourcesNavigationState::Kind::webView || !brains) {
                    return nullptr;
                }
                return new sources::AddWebViewNewUI(*brains, state.fileType.value_or(indexing::BrainFileType::WebURL),
                    isTovalo(), std::move(close), parent);
            };
            sources::SourceCategory tab = sources::SourceCategory::all;
            switch (owner->initialSourceTab.get()) {
            case mainwindow::SourceCategory::all:
                break;
            case mainwindow::SourceCategory::local:
                tab = sources::SourceCategory::local;
                break;
            case mainwindow::SourceCategory::apps:
                tab = sources::SourceCategory::apps;
                break;
            case mainwindow::SourceCategory::web:
                tab = sources::SourceCategory::web;
                break;
            }
            // The app asked for is taken once: the next sheet opens on its list again.
            const std::optional<indexing::IntegrationType> app = owner->initialSourceIntegration.get();
            owner->initialSourceIntegration.set(std::nullopt);
            auto* sheet = new sources::AddSourcesSheet(std::move(services), tab, app, host->window());
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            *shown = sheet;
            // A closed sheet is forgotten at once, not when it is deleted a turn later: a request
            // made meanwhile (a quick reopen) gets a sheet of its own.
            QObject::connect(sheet, &QDialog::finished, host, [owner, shown, closed = QPointer(sheet)] {
                if (*shown == closed) {
                    shown->clear();
                }
                if (owner && owner->shouldShowAddSourcesSheet.get()) {
                    owner->shouldShowAddSourcesSheet.set(false);
                }
            });
            sheet->open();
        });
}

// The workflow route's screen over the program's workflow store, following the brain selected in
// the window.
QWidget* makeWorkflowBuilder(
    MainWindowHost* delegate, mainwindow::MainWindowModel& window, QPointer<BrainViewModel> brains, QWidget* parent)
{
    if (!delegate->workflowStorage()) {
        return nullptr;
    }
    WorkflowBuilderServices services;
    services.model.storage = delegate->workflowStorage();
    services.model.secrets = delegate->platform().secrets.get();
    HostPointer<MainWindowHost> app(delegate);
    services.model.runServices = [app] {
        return app ? app->workflowRunServices() : WorkflowRunServices {};
    };
    ObjectStore* main = &delegate->storeStacks()->main();
    services.brains = delegate->workflowBrainDirectory();
    services.alerts = delegate->platform().alerts.get();
    services.clipboard = delegate->platform().clipboard.get();
    services.files = delegate->platform().fileChooser.get();
    QPointer<ObjectStore> store(main);
    services.tones = [store] {
        QStringList titles;
        if (!store) {
            return titles;
        }
        if (Result<QList<ToneItem>> tones = store->viewContext().fetch<ToneItem>()) {
            for (const ToneItem& tone : *tones) {
                if (tone.title && !tone.title->isEmpty()) {
                    titles.append(*tone.title);
                }
            }
        }
        return titles;
    };
    services.http = delegate->http();
    services.library.host = QUrl(delegate->defaults()
            ? delegate->defaults()->stringValue(workflowLibraryHostKey, defaultWorkflowLibraryHost)
            : defaultWorkflowLibraryHost);
    QFile shipped(QStringLiteral(":/workflows/AgentWorkflowsDefault.json"));
    if (shipped.open(QIODevice::ReadOnly)) {
        services.library.shipped = shipped.readAll();
    }
    QPointer<mainwindow::MainWindowModel> owner(&window);
    services.setTitle = [owner](const QString& title) {
        if (owner) {
            owner->chat().setCurrentTitle(title);
        }
    };
    services.openUrl = [app](const QUrl& url) {
        if (app) {
            app->openUrl(url);
        }
    };
    auto nameOf = [](const std::optional<BrainItemNew>& brain) {
        return brain ? brain->name.value_or(QString()) : QString();
    };
    auto* view = new WorkflowBuilderView(
        std::move(services), brains ? nameOf(brains->selectedBrain.get()) : QString(), parent);
    if (brains) {
        brains->selectedBrain.subscribe(view,
            [view, nameOf](const std::optional<BrainItemNew>& brain) { view->setSelectedBrainName(nameOf(brain)); });
    }
    return view;
}

// Leaving the brain's screen, or the brain, leaves its integrations too: the page and the files
// of one integration give way to the brain's own files.
void followIntegrationsPage(mainwindow::MainWindowModel& window, MainWindowHost& delegate, QWidget* host)
{
    QPointer<mainwindow::MainWindowModel> owner(&window);
    const auto leave = [owner] {
        if (owner && owner->selectedContent.get() == indexing::BrainFileType::Integrations) {
            owner->externalIntegrationID.set(std::nullopt);
            owner->selectedContent.set(indexing::BrainFileType::File);
        }
    };
    // Only another route or another brain leaves: the same brain published again (its record
    // changed) keeps the page.
    auto lastRoute = std::make_shared<mainwindow::SegmentIcon>(window.route.get());
    window.route.subscribe(host, [leave, lastRoute](const mainwindow::SegmentIcon& route) {
        if (route != *lastRoute) {
            *lastRoute = route;
            leave();
        }
    });
    if (BrainViewModel* brains = delegate.brains()) {
        const std::optional<BrainItemNew> now = brains->selectedBrain.get();
        auto lastBrain
            = std::make_shared<std::optional<QUuid>>(now ? std::optional<QUuid>(now->objectId) : std::nullopt);
        brains->selectedBrain.subscribe(host, [leave, lastBrain](const std::optional<BrainItemNew>& brain) {
            const std::optional<QUuid> id = brain ? std::optional<QUuid>(brain->objectId) : std::nullopt;
            if (id != *lastBrain) {
                *lastBrain = id;
                leave();
            }
        });
    }
}

// The composer's library button opens the prompt library over the composer's window; the chosen
// prompt comes back through the composer's shared state.
void offerPromptLibrary(ChatInputViewOptions& options, MainWindowHost* app)
{
    options.presentPromptLibrary = [app](QWidget* composer) {
        presentPromptLibrary(PromptLibraryServices { app->storeStacks()->prompts(), app->composerState(),
                                 app->chatSession().session().selectedBrainId, app->platform().clipboard.get(),
                                 app->platform().alerts.get() },
            composer);
    };
}

// The filter button opens the brain file filter sheet over the chat's two lists (the brain-search
// filter and the attached files) for the chat's own brain.
void openBrainFileFilter(MainWindowHost* app, QWidget* parent)
{
    chat::ViewModel& session = app->chatSession();
    const std::optional<QUuid> brainId = session.session().selectedBrainId;
    if (!brainId) {
        return;
    }
    filter::BrainChatFileFilterWrapper::openSheet(app->storeStacks()->main(), *brainId,
        std::make_shared<chat::ChatFileFilterSelection>(session, app->composerState()), parent->window());
}

// The composer's first button: files for the general chat's next message, or the brain's file
// filter; the chips of the attached files show their pictures.
void offerFileFilter(ChatInputViewOptions& options, MainWindowHost* app)
{
    options.makeFileFilter = [app](QWidget* parent) -> QWidget* {
        ChatFileFilterServices services;
        services.chooser = app->platform().fileChooser.get();
        services.openFilterSheet = [app](QWidget* from) {
            openBrainFileFilter(app, from);
        };
        return new ChatFilefilterView(app->chatSession(), app->composerState(), std::move(services), parent);
    };
    options.previewImages = app->platform().previewImages;
}

} // namespace main_window_maker_detail

RenderServices mainWindowRenderServices(MainWindowHost& delegate, Clipboard* clipboard, AlertService* alerts)
{
    RenderServices render = desktopRenderServices(clipboard, alerts, delegate.answerOutputFolders());
    // A link in a reply that no browser takes says so; files say it in their own words.
    render.openUrl = DesktopLinks(delegate.platform().alerts).opener();
    render.brainFiles = std::make_shared<main_window_maker_detail::AppBrainFileChecker>(&delegate);
    render.actionCardView = main_window_maker_detail::assistantCardFactory(delegate);
    // A reference reveals a local file only when a brain holds it: the chat's brain, else any.
    render.isBrainSource = [app = &delegate](const QString& brain, const QString& path) {
        StoreBrainFileRecords records(app->storeStacks()->main());
        agent::BrainFileRecordFilter filter;
        filter.pathContains = path;
        const auto holds = [&](const QString& name) {
            const Result<QList<agent::BrainFileRecord>> found = records.files(name, filter);
            return found
                && std::any_of(found.value().begin(), found.value().end(),
                    [&](const agent::BrainFileRecord& record) { return record.path == path; });
        };
        if (holds(brain)) {
            return true;
        }
        const QStringList brains = app->state().brainsState();
        return std::any_of(brains.begin(), brains.end(), holds);
    };
    // A cited web page reads by the title a brain keeps for it: the chat's brain's, else any's. A
    // page nobody could fetch keeps its address for a title, which names nothing more.
    render.webSourceTitle = [app = &delegate](const QString& brain, const QString& address) -> QString {
        const std::unique_ptr<StoreContext> context = app->storeStacks()->main().newBackgroundContext();
        BrainFileQuery::Filter filter;
        filter.pathContains = address;
        const auto titleIn = [&](const QString& name) -> QString {
            for (const BrainFileQuery::Hit& hit : BrainFileQuery::files(*context, name, filter)) {
                if (hit.path == address && hit.ownTitle && hit.title != address) {
                    return hit.title;
                }
            }
            return QString();
        };
        if (QString title = titleIn(brain); !title.isEmpty()) {
            return title;
        }
        for (const QString& name : app->state().brainsState()) {
            if (QString title = titleIn(name); !title.isEmpty()) {
                return title;
            }
        }
        return QString();
    };
    // A reply's share button opens the export sheet; what it writes opens with its default
    // application, and its folder in the file manager on request.
    render.exportView = [app = &delegate, openFile = render.openFile, revealFile = render.revealFile](
                            const QString& lastMessage, const QString& lastQuery, QWidget* parent) -> QWidget* {
        chat::ExportSheetServices services = app->exportSheetServices();
        services.openFile = openFile;
        services.revealFile = revealFile;
        // The reply is the open chat's: a rewrite of it is redacted as that brain's text is.
        const chat::ChatSessionState& session = app->chatSession().session();
        services.environment.brain = ActiveBrain(session.selectedBrain, session.selectedBrainId);
        return new ExportView(lastMessage, lastQuery, std::move(services), parent);
    };
    // "Save prompt" on a message the user sent: a prompt of their own in the prompt library.
    render.savePrompt = [app = &delegate](const QString& text) -> Result<void> {
        Result<CustomPrompt> saved = chat::saveUserPrompt(app->storeStacks()->prompts(), text);
        if (!saved) {
            return saved.error();
        }
        return {};
    };
    return render;
}

QWidget* makeLumenoMainView(MainWindowHosts hosts, const MainWindowRequest& request, const ResolvedMainWindow& resolved,
    std::function<void()> openAudioModelWindow,
    std::function<QWidget*(mainwindow::MainWindowModel& window, QWidget* parent)> preferences)
{
    MainWindowHost& delegate = hosts.window;
    SupportHost* support = &hosts.support;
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
        // A road that knows only the brain's name: the brain of that name, unless the name is the
        // general chat's.
        std::optional<QUuid> brainId = request.brainId;
        if (!brainId && !chat::isGeneralChat(request.brainName, std::nullopt)) {
            if (const std::optional<BrainItemNew> named = brainPort->getBrain(request.brainName)) {
                brainId = named->brainId;
            }
        }
        chatPort->setSelectedBrain(request.brainName, brainId);
    }
    if (request.currentID) {
        chatPort->openThread(*request.currentID, request.currentTitle.value_or(QStringLiteral("No Name")));
    }
    if (!request.question.isEmpty()) {
        chatPort->setInputMessage(request.question);
    }
    chatPort->indexingDoneNote = [&threads, &session](const QString& text, const QString& brain, const QUuid& thread) {
        postIndexingDoneMessage(threads, session, text, brain, thread);
    };

    mainwindow::MainWindowModel::Services services;
    services.brains = brainPort.get();
    services.chat = chatPort.get();
    services.defaults = delegate.defaults();
    services.alerts = delegate.platform().alerts.get();
    services.notifications = delegate.notifications().get();
    QPointer<BrainViewModel> controller(brains);
    services.indexDroppedFiles = [controller](const QStringList& paths) {
        if (controller) {
            detach(controller->startIndexing(paths), QStringLiteral("Indexing of dropped files"));
        }
    };
    for (const mainwindow::BrainSpotlightStep& step : mainwindow::brainSpotlightFullTour(isTovalo())) {
        services.fullTour.append(step.id);
    }
    // The file chooser and the prompts are modal dialogs of their own, outside the model's sheets.
    services.dialogOpen = [] {
        return QApplication::activeModalWidget() != nullptr;
    };
    mainwindow::MainWindowModel::Opening opening;
    opening.route = resolved.segment;
    opening.preference = resolved.preference;
    opening.selectedContent
        = indexing::brainFileTypeFromRaw(resolved.selectedContent).value_or(indexing::BrainFileType::File);
    opening.snippetID = request.snippetID;
    opening.showBrainOnOpen = request.showBrainOnOpen;
    opening.initialSourceTabOnOpen = resolved.sourceTab;

    LumenoMainView::Services views;
    BannerServices banners = main_window_maker_detail::brainBannerServices(delegate);
    views.openUrl = std::move(banners.openUrl);
    views.copyText = std::move(banners.copyText);
    views.supportMail = std::move(banners.mailContext);
    AlertService* alerts = delegate.platform().alerts.get();
    chat::ThreadListController* list = &threads.listController();
    MainWindowHost* app = &delegate;
    views.screens.threadList = [app, list, alerts, controller, openAudioModelWindow](
                                   mainwindow::MainWindowModel& window, QWidget* parent) -> QWidget* {
        ChatListLumenoView::Environment listEnvironment;
        listEnvironment.alerts = alerts;
        listEnvironment.hasSelectedBrain = [controller] {
            return controller && controller->selectedBrain.get().has_value();
        };
        listEnvironment.questions = app->suggestedQuestions();
        listEnvironment.checkers = app->chatScreenServices().checkers;
        listEnvironment.selectedBrainRecord = [controller]() -> std::optional<chat::SelectedBrainRecord> {
            if (!controller || !controller->selectedBrain.get()) {
                return std::nullopt;
            }
            const BrainItemNew& brain = *controller->selectedBrain.get();
            return chat::SelectedBrainRecord { brain.provider, brain.model };
        };
        // The composer is made inside the list; its add-source action reaches the list once made.
        auto made = std::make_shared<QPointer<ChatListLumenoView>>();
        listEnvironment.composer = [app, made](QWidget* composerParent) -> QWidget* {
            chat::ChatInputServices composer = app->composerServices(chat::ChatInputMode::chatListNewConversation);
            composer.onAddSource = [made] {
                if (*made) {
                    (*made)->addSource();
                }
            };
            ChatInputViewOptions options;
            main_window_maker_detail::offerPromptLibrary(options, app);
            main_window_maker_detail::offerFileFilter(options, app);
            return new ChatInputView(std::move(composer), std::move(options), composerParent);
        };
        listEnvironment.chatSettings = app->chatScreenServices();
        auto* view = new ChatListLumenoView(*list, std::move(listEnvironment), parent);
        *made = view;
        // The composer's own buttons flip the composer's flags; the window keeps them across screens.
        view->bindPanelFlags(app->composerState().showChatSettingsView, app->composerState().isKnowledgeBaseVisible);
        view->bindPanelFlags(window.isRightToggleOn, window.isKnowledgeBaseVisible);
        QPointer<mainwindow::MainWindowModel> owner(&window);
        QObject::connect(view, &ChatListLumenoView::newChatRequested, view, [owner] {
            if (owner) {
                owner->newChatShortcut();
            }
        });
        if (controller) {
            controller->selectedBrain.subscribe(
                view, [view](const std::optional<BrainItemNew>&) { view->validateEmbeddingAPIKey(); });
        }
        // Questions made for a brain after its files were read reach a list that already offers some.
        if (ArcQuestionGenerator* questions = app->questionGenerator()) {
            questions->questionsUpdated.subscribe(view, [view](const QUuid&) { view->questionsChanged(); });
        }
        // A new chat model may need a key the old one did not.
        QObject::connect(&app->chatSession(), &chat::ViewModel::chatModelChanged, view,
            [view](const ModelPreference& model) { view->readiness().chatModelChanged(model.provider); });
        return main_window_maker_detail::withKnowledgeBasePanel(
            view, app, window, controller, openAudioModelWindow, parent);
    };
    Clipboard* clipboard = delegate.platform().clipboard.get();
    views.screens.chatThread = [app, support, clipboard, alerts, openAudioModelWindow](
                                   mainwindow::MainWindowModel&, QWidget* parent) -> QWidget* {
        ComposerFactory composer = [app](QWidget* composerParent) -> QWidget* {
            ChatInputViewOptions options;
            options.makeChoiceDock = assistantChoiceDock();
            main_window_maker_detail::offerPromptLibrary(options, app);
            main_window_maker_detail::offerFileFilter(options, app);
            return new ChatInputView(
                app->composerServices(chat::ChatInputMode::activeConversation), std::move(options), composerParent);
        };
        RenderServices render = mainWindowRenderServices(*app, clipboard, alerts);
        ChatMessageLumenoView* host
            = makeMainWindowChatHost(app->chatScreenServices(), std::move(composer), std::move(render), parent);
        host->followSettingsButton(app->composerState().showChatSettingsView);
        main_window_maker_detail::followKnowledgeBase(host, app, openAudioModelWindow);
        placeAssistantWelcome(host);
        placeSmartTipCard(*support, host);
        return host;
    };
    if (preferences) {
        views.screens.preferences = [preferences](mainwindow::MainWindowModel& window, QWidget* parent) {
            return preferences(window, parent);
        };
    }
    views.screens.brainSheet
        = [app, controller, alerts](mainwindow::MainWindowModel& window, QWidget* parent) -> QWidget* {
        BrainSettingsViewServices sheet;
        sheet.model = app->brainSettingsServices();
        sheet.alerts = alerts;
        sheet.fileChooser = app->platform().fileChooser.get();
        sheet.openUrl = DesktopLinks(app->platform().alerts).opener();
        // A brain put in hand by "new brain" and not saved yet is created; any other is edited.
        const BrainSettingsMode mode
            = controller && controller->newlyAddedBrain.get() ? BrainSettingsMode::create : BrainSettingsMode::edit;
        auto* view = new BrainSettingsLumenoView(mode, std::move(sheet), parent);
        followReindexRequests(view, controller);
        // What the sheet saved or deleted decides what the window's chat shows next.
        QObject::connect(
            view, &BrainSettingsLumenoView::brainCreated, &window, &mainwindow::MainWindowModel::brainSheetCreated);
        QObject::connect(
            view, &BrainSettingsLumenoView::brainUpdated, &window, &mainwindow::MainWindowModel::brainSheetUpdated);
        QObject::connect(
            view, &BrainSettingsLumenoView::brainDeleted, &window, &mainwindow::MainWindowModel::brainSheetDeleted);
        return view;
    };
    views.screens.dashboard = dashboardScreen(hosts.dashboard);
    views.screens.workflows = [app, controller](mainwindow::MainWindowModel& window, QWidget* parent) -> QWidget* {
        return main_window_maker_detail::makeWorkflowBuilder(app, window, controller, parent);
    };
    views.screens.support = [support](mainwindow::MainWindowModel&, QWidget* parent) -> QWidget* {
        return makeSupportScreen(*support, parent);
    };
    // Files opened from the integrations page go back to the page when closed.
    auto openedFromPage = std::make_shared<bool>(false);
    views.screens.integrations
        = [app, openedFromPage](mainwindow::MainWindowModel& window, QWidget* parent) -> QWidget* {
        return main_window_maker_detail::makeIntegrationsPage(app, window, openedFromPage, parent);
    };
    views.screens.integrationFiles
        = [app, openedFromPage](mainwindow::MainWindowModel& window, QWidget* parent) -> QWidget* {
        return main_window_maker_detail::makeIntegrationFiles(app, window, openedFromPage, parent);
    };
    auto model = std::make_unique<mainwindow::MainWindowModel>(std::move(services), opening);
    mainwindow::MainWindowModel* windowModel = model.get();
    auto* view = new LumenoMainView(std::move(model), std::move(views));
    main_window_maker_detail::followAddSourcesSheet(*windowModel, delegate, view);
    main_window_maker_detail::followIntegrationsPage(*windowModel, delegate, view);
    followWhatsNew(*windowModel, delegate.synced(), view);
    followTipHeads(*windowModel, view);
    followSurvey(delegate.survey(), view);
    // The window's views of the brains and the chat live and go with it.
    brainPort.release()->setParent(view);
    chatPort.release()->setParent(view);
    return view;
}

QWidget* makeClassicChatView(MainWindowHost& delegate, std::function<void()> learnMore)
{
    MainWindowHost* app = &delegate;
    ComposerFactory composer = [app](QWidget* composerParent) -> QWidget* {
        ChatInputViewOptions options;
        options.makeChoiceDock = assistantChoiceDock();
        main_window_maker_detail::offerPromptLibrary(options, app);
        main_window_maker_detail::offerFileFilter(options, app);
        return new ChatInputView(
            app->composerServices(chat::ChatInputMode::activeConversation), std::move(options), composerParent);
    };
    RenderServices render
        = mainWindowRenderServices(delegate, delegate.platform().clipboard.get(), delegate.platform().alerts.get());
    auto* view = new QWidget;
    view->setObjectName(QStringLiteral("classicChat"));
    auto* column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    ChatMessageLumenoView* host
        = makeMainWindowChatHost(delegate.chatScreenServices(), std::move(composer), std::move(render), view);
    host->showReferencesInCard();
    auto* popover = new PopoverState(view);
    std::shared_ptr<chat::SavedSystemMessages> saved = delegate.systemMessages();
    auto* bar = new ChatTitleBar(
        host->model(), *popover, [saved] { return saved ? saved->list() : QStringList(); }, std::move(learnMore), view);
    // The title bar is this window's header: the main window's own is not shown twice.
    if (auto* header = host->findChild<UnifiedChatHeaderView*>()) {
        header->hide();
    }
    column->addWidget(bar);
    column->addWidget(host, 1);

    // The classic thread list beside the chat: the brain menu, "New Chat" and the threads
    // of the session's brain, opened in the chat on the right.
    chat::ChatThreadOps& ops = delegate.chatThreads().ops();
    ClassicThreadHooks hooks;
    QPointer<BrainViewModel> brains = delegate.brains();
    hooks.loadBrainItem = [brains](const QString& name) {
        if (!brains) {
            return;
        }
        for (const BrainItemNew& brain : brains->brain.get()) {
            if (brain.name == name) {
                brains->selectBrain(brain.objectId);
                return;
            }
        }
    };
    hooks.clearSelectedBrain = [brains] {
        if (brains) {
            brains->selectBrain(QUuid());
        }
    };
    AlertService* alerts = delegate.platform().alerts.get();
    auto* threads = new QWidget;
    threads->setObjectName(QStringLiteral("classicChatThreads"));
    threads->setFixedWidth(240);
    auto* threadColumn = new QVBoxLayout(threads);
    threadColumn->setContentsMargins(8, 8, 8, 8);
    auto* header = new ThreadHeaderView(ops, alerts, hooks, threads);
    if (brains) {
        QStringList names;
        for (const BrainItemNew& brain : brains->brain.get()) {
            if (brain.name && !brain.name->isEmpty()) {
                names << *brain.name;
            }
        }
        header->setBrains(names);
    }
    threadColumn->addWidget(header);
    auto* scroll = new QScrollArea(threads);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(new LeftSidebarChatTitles(ops, alerts, hooks));
    threadColumn->addWidget(scroll, 1);
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("classicChatWindowContent"));
    auto* row = new QHBoxLayout(window);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(threads);
    row->addWidget(view, 1);
    return window;
}

} // namespace corvane::ui
