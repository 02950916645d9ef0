/*
 * Builds the assistant's brain, search and support actions over the program's stores, indexing
 * hub, settings and chat host. One shared services object is filled with lookups and callbacks
 * first, then handed to the actions, which reach the rest of the program through it. Sharing a
 * brain and picking a file get small service structs of their own. The callbacks read stores and
 * settings when they are called, so an action sees the values of that moment and not those of
 * launch.
 */
#include "app/AssistantActionsWiring.h"

#include "assistant/SupportClients.h"
#include "assistant/actions/ShareAndPickActions.h"
#include "assistant/actions/StandardActions.h"
#include "assistant/queries/BrainInstructions.h"
#include "assistant/queries/BrainLookup.h"
#include "assistant/queries/ControllerBrainOperations.h"
#include "assistant/queries/CrossBrainSearchService.h"
#include "brain/indexing/IndexingHub.h"
#include "foundation/UserDefaults.h"
#include "platform/CloudDatabase.h"
#include "platform/FileChooser.h"
#include "store/StoreStacks.h"
#include "store/iCloudShare.h"
#include "vocabulary/UserDefaultsKey.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSysInfo>

namespace corvane {

namespace assistant_wiring_detail {

/// Brain sharing through the program's cloud database, the same road the brain's share sheet
/// takes. This platform has no cloud service, so the share action says sharing is not available
/// here and nothing leaves the machine.
class CloudBrainSharing final : public assistant::BrainSharing
{
public:
    CloudBrainSharing(QPointer<ObjectStore> main, std::shared_ptr<UserDefaults> defaults, QString brainsDirectory)
        : m_cloud(std::make_shared<UnavailableCloudDatabase>())
        , m_main(std::move(main))
        , m_defaults(std::move(defaults))
        , m_brainsDirectory(std::move(brainsDirectory))
    { }

    bool availableOnThisComputer() const override { return false; }
    bool accountAvailable() const override { return m_cloud->hasAccount(); }

    QCoro::Task<std::optional<QUrl>> createShareLink(BrainItemNew brain, CancelToken token) override
    {
        // The share lives in this coroutine's frame, so it stays alive until the awaited work
        // below has ended.
        std::shared_ptr<iCloudShare> share = shareOf(brain);
        // A call cancelled by this point returns no link, before generating one has begun.
        if (token.isCancelled()) {
            co_return std::nullopt;
        }
        auto making = share->generateShareURL();
        co_return co_await std::move(making);
    }

    QCoro::Task<Result<void>> stopSharing(BrainItemNew brain) override
    {
        std::shared_ptr<iCloudShare> share = shareOf(brain);
        auto stopping = share->stopSharing();
        // A failed removal becomes an error the caller can show, so a copy that may still be
        // shared is not reported as stopped.
        if (!co_await std::move(stopping)) {
            co_return AppError(
                QStringLiteral("Assistant"), 32, QStringLiteral("The shared copy could not be removed."));
        }
        co_return Result<void>();
    }

private:
    // Makes a new share for each call from the brain's current fields. It is handed plain pointers
    // to what the members hold, so this object has to outlive the work done with it.
    std::shared_ptr<iCloudShare> shareOf(const BrainItemNew& brain) const
    {
        ShareServices services;
        services.cloud = m_cloud.get();
        // Null once the main store has been destroyed, since m_main is a QPointer.
        services.mainStore = m_main.data();
        services.defaults = m_defaults.get();
        services.brainsDirectory = m_brainsDirectory;
        // Absent optional fields are passed as empty strings, and the context size as decimal
        // text: 4096 becomes "4096".
        return std::make_shared<iCloudShare>(services, brain.name.value_or(QString()), brain.model.value_or(QString()),
            QString::number(brain.contextToken), brain.provider.value_or(QString()),
            brain.brainId ? brain.brainId->toString(QUuid::WithoutBraces) : QString());
    }

    std::shared_ptr<UnavailableCloudDatabase> m_cloud;
    QPointer<ObjectStore> m_main;
    std::shared_ptr<UserDefaults> m_defaults;
    QString m_brainsDirectory;
};

} // namespace assistant_wiring_detail

std::shared_ptr<CrossBrainSearchService> makeCrossBrainSearch(StoreStacks* stores, std::shared_ptr<IndexingHub> hub,
    std::shared_ptr<BrainContextService> retrieval, QString brainsDirectory, const ProviderRedactor* redaction)
{
    // Without stores the search is still built, over a null main store.
    ObjectStore* main = stores ? &stores->main() : nullptr;
    // The callback shares ownership of the hub and asks it at each call. It names a brain only
    // while the lock is held; with the lock free, or no hub, there is no brain to name.
    CrossBrainSearchServices services { main, std::make_shared<IndexBrainRetriever>(std::move(retrieval), main),
        [hub = std::move(hub)]() -> std::optional<QString> {
            if (hub && hub->isAcquired()) {
                return hub->getBrainName();
            }
            return std::nullopt;
        },
        std::move(brainsDirectory) };
    // Passed on as a plain pointer, so the redaction must live as long as the search that uses it.
    services.redaction = redaction;
    return std::make_shared<CrossBrainSearchService>(std::move(services));
}

std::function<std::optional<QString>(const QString& brainName)> makeBrainInstructionsReader(StoreStacks* stores)
{
    // The reader may be kept longer than the store: a QPointer turns null when the store is
    // destroyed, where a plain pointer would dangle.
    QPointer<ObjectStore> main = stores ? &stores->main() : nullptr;
    return [main](const QString& brainName) -> std::optional<QString> {
        // The same lookup the instructions action used, so both find the same brain.
        const std::optional<BrainItemNew> brain
            = BrainLookup(BrainLookupServices { main, nullptr, QString(), false }).findBrain(brainName);
        // An unknown brain gives none; for a known one, BrainInstructions::custom decides from the
        // stored headline whether it has instructions of its own.
        return brain ? BrainInstructions::custom(brain->systemHeadline) : std::nullopt;
    };
}

QList<assistant::AssistantActionPtr> makeBrainAssistantActions(AssistantActionsWiring wiring)
{
    ObjectStore* main = wiring.stores ? &wiring.stores->main() : nullptr;
    auto operations = std::make_shared<ControllerBrainOperations>(wiring.controller, wiring.hub, main);
    auto services = std::make_shared<assistant::AssistantActionServices>();
    services->brains = std::make_shared<BrainLookup>(
        BrainLookupServices { main, operations, wiring.brainsDirectory, wiring.tovalo });
    // A search passed in is used as it is, so the actions can share one with other parts of the
    // program; otherwise one is made here.
    services->crossBrainSearch = wiring.crossBrainSearch
        ? wiring.crossBrainSearch
        : makeCrossBrainSearch(wiring.stores, wiring.hub, wiring.retrieval, wiring.brainsDirectory, wiring.redaction);
    // The callbacks outlive `wiring`, which ends with this function, so they capture copies of its
    // pointers. They call through this one unchecked: the host must be set and must outlive the
    // actions.
    chat::ChatSessionHost* host = wiring.host;
    services->openChatModel = [host] {
        return host->openChatModel();
    };
    services->userDefaults = wiring.defaults;
    std::shared_ptr<UserDefaults> defaults = wiring.defaults;
    // Reads the identifier at each call, so a value stored later is picked up; without settings it
    // is an empty string.
    services->distinctId = [defaults] {
        return defaults ? defaults->stringValue(QStringLiteral("anonymousId")) : QString();
    };
    // Tickets go through the support service's one client, whose address and access value are
    // settings, never built in.
    if (wiring.supportAPI) {
        services->support = std::make_shared<AssistantSupportTickets>(wiring.supportAPI);
    }
    services->appVersion = QCoreApplication::applicationVersion();
    services->osVersion = QSysInfo::prettyProductName();
    services->supportEmail = QStringLiteral("support@corvane.app");
    services->tovalo = wiring.tovalo;
    services->openUrl = [host](const QUrl& url) {
        return host->openUrl(url);
    };
    services->openBrainSettings = [host](const QUuid& brainId) {
        host->openBrainSettings(brainId);
    };
    services->openPreferences = [host](const QString& pane) {
        host->openPreferences(pane);
    };
    services->switchChatModel = [host](const QString& provider, const QString& model) {
        host->switchChatModel(provider, model);
    };
    services->snippetsChanged = [host] {
        host->snippetsChanged();
    };
    services->setOpenChatTone = [host](const QString& tone) {
        host->setOpenChatTone(tone);
    };
    // Without a main store customTones stays unset. With one, the callback checks the QPointer
    // again, because the store may be gone by the time it runs.
    if (main) {
        QPointer<ObjectStore> store = main;
        services->customTones = [store] {
            QStringList titles;
            if (store) {
                Result<QList<ToneItem>> tones = store->viewContext().fetch<ToneItem>();
                // A failed fetch counts as no tones. Untitled ones are skipped: tones titled
                // "Formal", "" and nothing at all give just "Formal".
                for (const ToneItem& tone : tones ? *tones : QList<ToneItem>()) {
                    if (tone.title && !tone.title->isEmpty()) {
                        titles.append(*tone.title);
                    }
                }
            }
            return titles;
        };
    }
    // The services are complete by this point; set any new field above, before the actions are
    // made from them.
    QList<assistant::AssistantActionPtr> actions = assistant::brainAndSupportActions(services);
    assistant::ShareAndPickServices sharing;
    sharing.sharing
        = std::make_shared<assistant_wiring_detail::CloudBrainSharing>(main, wiring.defaults, wiring.brainsDirectory);
    sharing.store = main;
    actions.append(std::make_shared<const assistant::ShareBrainAction>(services, sharing));
    // Without a chooser the list simply has no action for picking a file.
    if (std::shared_ptr<FileChooser> chooser = wiring.chooser) {
        assistant::ShareAndPickServices platform;
        // A plain pointer, kept valid by the deleter below: it captures the shared chooser and
        // deletes the action first, so the chooser is still there while the action is destroyed.
        platform.chooser = chooser.get();
        platform.store = main;
        // The action holds the chooser for as long as it lives.
        actions.append(
            std::shared_ptr<const assistant::AssistantAction>(new assistant::PickFileAction(services, platform),
                [chooser](const assistant::AssistantAction* action) { delete action; }));
    }
    return actions;
}

} // namespace corvane
