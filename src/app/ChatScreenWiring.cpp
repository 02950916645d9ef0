#include "app/ChatScreenWiring.h"

#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/provider/ProviderHealth.h"
#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/StorageFolders.h"
#include "brain/indexing/FilePathHub.h"
#include "chat/BrainContext.h"
#include "chat/BrainFileErrorReporting.h"
#include "chat/SavedSystemMessages.h"
#include "chat/ViewModel.h"
#include "chat/composer/MentionEditorModel.h"
#include "chat/screen/ChatModelSwitch.h"
#include "chat/screen/ChatReadinessCheckers.h"
#include "foundation/DebugLog.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "mainwindow/MainWindowModel.h"
#include "process/DynamicMenus.h"
#include "store/BrainRecords.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"
#include "vocabulary/AIProviderEnum.h"

#include <QPointer>

namespace corvane {

namespace chat_screen_wiring_detail {

/// The chat's default model: the brain's own default pair, else the chat feature's stored choice.
ModelPreference defaultChatModel(
    chat::ViewModel& session, StoreStacks& stores, SyncedKeyValueStore& synced, std::shared_ptr<UserDefaults> defaults)
{
    // By id: names in any script, and two names that differ only in punctuation, are brains of
    // their own; the chat without a brain has no id (whatever a brain may be called).
    if (const std::optional<QUuid> id = session.session().selectedBrainId) {
        Result<std::optional<BrainItemNew>> brain
            = BrainItemHub::getBrainItem(stores.main().viewContext(), id->toString(QUuid::WithoutBraces).toUpper());
        if (brain && brain->has_value() && !(*brain)->defaultChatProvider.value_or(QString()).isEmpty()
            && !(*brain)->defaultChatModel.value_or(QString()).isEmpty()) {
            return ModelPreference { *(*brain)->defaultChatProvider, *(*brain)->defaultChatModel };
        }
    }
    FeatureModelStorage storage(synced, defaults.get(), isTovalo());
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
bool isInstructionOnlyBrain(
    const QPointer<chat::BrainFileErrorReporting>& brainFiles, chat::ViewModel& session, const QString& brainName)
{
    if (!brainFiles || isGeneralChat(session, brainName)) {
        return false;
    }
    return brainFiles->isInstructionOnlyBrain(brainName);
}

std::shared_ptr<chat::ReadinessCheckers> readinessCheckers(const ChatScreenSources& from)
{
    ChatReadinessSources sources;
    sources.brainsDirectory = from.brainPaths->getBrainsDirectory();
    StoreStacks* stores = &from.stores;
    chat::ViewModel* session = &from.session;
    sources.isGeneralChat = [session](const QString& brainName) {
        return isGeneralChat(*session, brainName);
    };
    QPointer<chat::BrainFileErrorReporting> brainFiles = from.brainFiles;
    sources.brainFacts = [stores, session, brainFiles](const QString& brainName) -> std::optional<ChatBrainFileFacts> {
        Result<std::optional<BrainItemNew>> brain = getBrainObject(brainName, stores->main().viewContext());
        if (!brain || !brain->has_value()) {
            return std::nullopt;
        }
        const BrainItemNew& record = **brain;
        ChatBrainFileFacts facts;
        facts.safeName = record.safeName.value_or(removeSpecialCharsFromString(record.name.value_or(brainName)));
        facts.model = record.model.value_or(QString());
        facts.instructionOnly = isInstructionOnlyBrain(brainFiles, *session, brainName);
        return facts;
    };
    sources.offline = offlineReadinessServices(from.offline, from.alerts.get());
    sources.offers = from.offers;
    return std::make_shared<ChatReadinessCheckers>(std::move(sources), *from.providerHealth);
}

} // namespace chat_screen_wiring_detail

using namespace chat_screen_wiring_detail;

chat::ChatModelSwitchServices chatModelSwitchServices(const ChatScreenSources& sources)
{
    chat::ChatModelSwitchServices switching;
    // The adapter is made the way the session makes its first one: a copy of the service's own.
    switching.providerFor
        = [shared = sources.sharedProviders](const ModelPreference& preference) -> std::shared_ptr<BaseAIProvider> {
        return shared->chatCopy(preference);
    };
    switching.tovaloEdition = isTovalo();
    QPointer<chat::ViewModel> session(&sources.session);
    switching.defaultChatModel
        = [session, stores = &sources.stores, synced = sources.synced, defaults = sources.defaults] {
              return session ? defaultChatModel(*session, *stores, *synced, defaults) : ModelPreference();
          };
    return switching;
}

void adoptThreadSystemMessages(std::shared_ptr<chat::SavedSystemMessages> saved, StoreStacks& stores)
{
    if (!saved) {
        return;
    }
    FetchRequest request;
    request.sort = { SortOrder { QStringLiteral("dateUpdated"), false } };
    Result<QList<BrainMessages>> threads = stores.chat().viewContext().fetch<BrainMessages>(request);
    if (!threads) {
        print("DEBUG: Some error occured while fetching");
        return;
    }
    saved->adoptThreadMessages(std::move(*threads));
}

chat::ChatScreenServices chatScreenServices(const ChatScreenSources& sources)
{
    chat::ChatScreenServices services;
    services.session = &sources.session;
    services.threads = &sources.threads;
    services.composer = sources.composer;
    services.defaults = sources.defaults.get();
    BrainViewModel* brains = sources.brains;
    chat::BrainViewModelScreenBrains::Extras extras;
    extras.isOffline = [](const QString& provider) {
        return aiProvider::fromRaw(provider) == AIProviderEnum::corvaneOffline;
    };
    extras.cachedQuestions = sources.questions.cachedQuestions;
    extras.questions = sources.questionGenerator;
    services.brains = std::make_shared<chat::BrainViewModelScreenBrains>(brains, std::move(extras));
    services.tones = [menus = QPointer<DynamicMenus>(sources.menus)] {
        return menus ? menus->tones() : QStringList();
    };
    // The saved instructions have a place of their own: one applied with no thread open is kept
    // too. What the stored threads carry joins them.
    std::shared_ptr<chat::SavedSystemMessages> saved = sources.systemMessages;
    adoptThreadSystemMessages(saved, sources.stores);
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
    if (sources.sharedProviders) {
        services.modelListsNotice = sources.sharedProviders->modelListsNotice();
    }
    services.checkers = readinessCheckers(sources);
    std::shared_ptr<NotificationCenter> notifications = sources.notifications;
    services.createNewBrain = [notifications] {
        if (notifications) {
            notifications->post(mainwindow::notices::openNewBrainCreation);
        }
    };
    services.openPreferences = sources.openPreferences;
    QPointer<chat::BrainFileErrorReporting> brainFiles = sources.brainFiles;
    chat::ViewModel* session = &sources.session;
    services.isInstructionOnlyBrain = [brainFiles, session](const QString& brainName) {
        return isInstructionOnlyBrain(brainFiles, *session, brainName);
    };
    // A model chosen in the chat switches the session to an adapter of that model, made the way
    // the session makes its first one.
    services.applyModel = [guarded = QPointer<chat::ViewModel>(session)](const ModelPreference& model) {
        if (guarded) {
            guarded->onTapModelSettings(model);
        }
    };
    if (QPointer<chat::ComposerSessionState> composer = sources.composer) {
        services.attachToMessage = [composer](const QList<QUrl>& urls) {
            if (composer) {
                composer->attachFiles(urls);
            }
        };
    }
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
