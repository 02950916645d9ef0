#include "app/ChatScreenWiring.h"

#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "app/AppDelegate.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/StorageFolders.h"
#include "brain/indexing/BrainPaths.h"
#include "chat/BrainContext.h"
#include "chat/SavedSystemMessages.h"
#include "chat/ViewModel.h"
#include "chat/screen/ChatModelSwitch.h"
#include "chat/screen/ChatReadinessCheckers.h"
#include "foundation/DebugLog.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "mainwindow/MainWindowModel.h"
#include "shell/DynamicMenus.h"
#include "store/BrainRecords.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"
#include "vocabulary/AIProviderEnum.h"

#include <QPointer>

namespace corvane {

namespace chat_screen_wiring_detail {

/// The chat's default model: the brain's own default pair, else the chat feature's stored choice.
ModelPreference defaultChatModel(AppDelegate& app)
{
    chat::ViewModel& session = app.chatSession();
    // By id: names in any script, and two names that differ only in punctuation, are brains of
    // their own; the chat without a brain has no id (whatever a brain may be called).
    if (const std::optional<QUuid> id = session.session().selectedBrainId) {
        Result<std::optional<BrainItemNew>> brain = BrainItemHub::getBrainItem(
            app.stores().main().viewContext(), id->toString(QUuid::WithoutBraces).toUpper());
        if (brain && brain->has_value() && !(*brain)->defaultChatProvider.value_or(QString()).isEmpty()
            && !(*brain)->defaultChatModel.value_or(QString()).isEmpty()) {
            return ModelPreference { *(*brain)->defaultChatProvider, *(*brain)->defaultChatModel };
        }
    }
    const AppEnvironment& environment = app.environment();
    FeatureModelStorage storage(*environment.synced, environment.defaults.get(), isTovalo());
    return storage.getDefaultChatModel();
}

/// Whether a brain name the chat asks about stands for the general chat. The session's own brain
/// is told by its id, so a brain called "default" is a brain; any other name only by the general
/// chat's name.
bool isGeneralChat(chat::ViewModel& session, const QString& brainName)
{
    const chat::ChatSessionState& state = session.session();
    if (brainName == state.selectedBrain) {
        return !state.selectedBrainId.has_value();
    }
    return brainName.compare(chat::defaultBrainName, Qt::CaseInsensitive) == 0;
}

/// Whether the chat skips the brain's index: the brain-file checker's own answer, so the chat
/// screen and the checker never disagree; the general chat is told by the session's brain id.
bool isInstructionOnlyBrain(AppDelegate& app, chat::ViewModel& session, const QString& brainName)
{
    if (isGeneralChat(session, brainName)) {
        return false;
    }
    return app.brainFileErrorReporting().isInstructionOnlyBrain(brainName);
}

std::shared_ptr<chat::ReadinessCheckers> readinessCheckers(AppDelegate& app)
{
    const AppEnvironment& environment = app.environment();
    ChatReadinessSources sources;
    sources.brainsDirectory = environment.brainPaths->getBrainsDirectory();
    StoreStacks* stores = &app.stores();
    chat::ViewModel* session = &app.chatSession();
    sources.isGeneralChat = [session](const QString& brainName) {
        return isGeneralChat(*session, brainName);
    };
    AppDelegate* owner = &app;
    sources.brainFacts = [stores, session, owner](const QString& brainName) -> std::optional<ChatBrainFileFacts> {
        Result<std::optional<BrainItemNew>> brain = getBrainObject(brainName, stores->main().viewContext());
        if (!brain || !brain->has_value()) {
            return std::nullopt;
        }
        const BrainItemNew& record = **brain;
        ChatBrainFileFacts facts;
        facts.safeName = record.safeName.value_or(removeSpecialCharsFromString(record.name.value_or(brainName)));
        facts.model = record.model.value_or(QString());
        facts.instructionOnly = isInstructionOnlyBrain(*owner, *session, brainName);
        return facts;
    };
    sources.offline = offlineReadinessServices(environment.offline, environment.platform.alerts.get());
    sources.offers = app.offlineModelOffers();
    return std::make_shared<ChatReadinessCheckers>(std::move(sources), *environment.providerHealth);
}

} // namespace chat_screen_wiring_detail

using namespace chat_screen_wiring_detail;

chat::ChatModelSwitchServices chatModelSwitchServices(AppDelegate& app)
{
    chat::ChatModelSwitchServices switching;
    // The adapter is made the way the session makes its first one: a copy of the service's own.
    switching.providerFor = [shared = app.environment().sharedProviders](
                                const ModelPreference& preference) -> std::shared_ptr<BaseAIProvider> {
        return shared->chatCopy(preference);
    };
    switching.tovaloEdition = isTovalo();
    QPointer<AppDelegate> owner(&app);
    switching.defaultChatModel = [owner] {
        return owner ? defaultChatModel(*owner) : ModelPreference();
    };
    return switching;
}

void adoptThreadSystemMessages(AppDelegate& app)
{
    const std::shared_ptr<chat::SavedSystemMessages> saved = app.environment().systemMessages;
    if (!saved) {
        return;
    }
    FetchRequest request;
    request.sort = { SortOrder { QStringLiteral("dateUpdated"), false } };
    Result<QList<BrainMessages>> threads = app.stores().chat().viewContext().fetch<BrainMessages>(request);
    if (!threads) {
        print("DEBUG: Some error occured while fetching");
        return;
    }
    saved->adoptThreadMessages(std::move(*threads));
}

chat::ChatScreenServices chatScreenServices(AppDelegate& app)
{
    chat::ChatScreenServices services;
    services.session = &app.chatSession();
    services.threads = &app.chatThreads();
    services.defaults = app.environment().defaults.get();
    QPointer<AppDelegate> owner(&app);
    BrainViewModel* brains = app.brains();
    chat::BrainViewModelScreenBrains::Extras extras;
    extras.isOffline = [](const QString& provider) {
        return aiProvider::fromRaw(provider) == AIProviderEnum::corvaneOffline;
    };
    services.brains = std::make_shared<chat::BrainViewModelScreenBrains>(brains, std::move(extras));
    services.tones = [owner] {
        return owner && owner->dynamicMenus() ? owner->dynamicMenus()->tones() : QStringList();
    };
    // The saved instructions have a place of their own: one applied with no thread open is kept
    // too. What the stored threads carry joins them.
    adoptThreadSystemMessages(app);
    std::shared_ptr<chat::SavedSystemMessages> saved = app.environment().systemMessages;
    services.savedSystemMessages = [saved] {
        return saved ? saved->list() : QStringList();
    };
    services.setSavedSystemMessages = [saved](const QStringList& messages) {
        if (saved) {
            saved->replace(messages);
        }
    };
    QPointer<BrainViewModel> controller(brains);
    services.modelChoices = [controller] {
        QList<ModelPreference> models;
        if (controller) {
            for (const auto& [provider, ids] : controller->chatModelChoices()) {
                for (const QString& id : ids) {
                    models.append(ModelPreference { provider, id });
                }
            }
        }
        return models;
    };
    services.checkers = readinessCheckers(app);
    std::shared_ptr<NotificationCenter> notifications = app.environment().notifications;
    services.createNewBrain = [notifications] {
        if (notifications) {
            notifications->post(mainwindow::notices::openNewBrainCreation);
        }
    };
    services.openPreferences = [owner](const QString& pane) {
        if (owner) {
            Q_EMIT owner->preferencesRequested(pane);
        }
    };
    AppDelegate* delegate = &app;
    chat::ViewModel* session = &app.chatSession();
    services.isInstructionOnlyBrain = [delegate, session](const QString& brainName) {
        return isInstructionOnlyBrain(*delegate, *session, brainName);
    };
    // A model chosen in the chat switches the session to an adapter of that model, made the way
    // the session makes its first one.
    services.applyModel = [owner](const ModelPreference& model) {
        if (owner) {
            owner->chatSession().onTapModelSettings(model);
        }
    };
    services.brainFileDroped = [controller](const QList<QUrl>& urls) {
        if (!controller) {
            return;
        }
        QStringList paths;
        for (const QUrl& url : urls) {
            if (url.isLocalFile()) {
                paths << url.toLocalFile();
            }
        }
        if (!paths.isEmpty()) {
            detach(controller->startIndexing(paths), QStringLiteral("indexing dropped files"));
        }
    };
    return services;
}

} // namespace corvane
