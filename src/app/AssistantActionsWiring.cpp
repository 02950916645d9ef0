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
#include "platform/FileChooser.h"
#include "store/StoreStacks.h"
#include "vocabulary/UserDefaultsKey.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSysInfo>

namespace corvane {

std::shared_ptr<CrossBrainSearchService> makeCrossBrainSearch(StoreStacks* stores, std::shared_ptr<IndexingHub> hub,
    std::shared_ptr<BrainContextService> retrieval, QString brainsDirectory, const ProviderRedactor* redaction)
{
    ObjectStore* main = stores ? &stores->main() : nullptr;
    CrossBrainSearchServices services { main, std::make_shared<IndexBrainRetriever>(std::move(retrieval), main),
        [hub = std::move(hub)]() -> std::optional<QString> {
            if (hub && hub->isAcquired()) {
                return hub->getBrainName();
            }
            return std::nullopt;
        },
        std::move(brainsDirectory) };
    services.redaction = redaction;
    return std::make_shared<CrossBrainSearchService>(std::move(services));
}

std::function<std::optional<QString>(const QString& brainName)> makeBrainInstructionsReader(StoreStacks* stores)
{
    QPointer<ObjectStore> main = stores ? &stores->main() : nullptr;
    return [main](const QString& brainName) -> std::optional<QString> {
        // The same lookup the instructions action used, so both find the same brain.
        const std::optional<BrainItemNew> brain
            = BrainLookup(BrainLookupServices { main, nullptr, QString(), false }).findBrain(brainName);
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
    services->crossBrainSearch = wiring.crossBrainSearch
        ? wiring.crossBrainSearch
        : makeCrossBrainSearch(wiring.stores, wiring.hub, wiring.retrieval, wiring.brainsDirectory, wiring.redaction);
    services->openChatModel = wiring.openChatModel;
    services->userDefaults = wiring.defaults;
    std::shared_ptr<UserDefaults> defaults = wiring.defaults;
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
    services->openUrl = wiring.openUrl;
    services->openBrainSettings = wiring.openBrainSettings;
    services->openPreferences = wiring.openPreferences;
    services->switchChatModel = wiring.switchChatModel;
    services->snippetsChanged = wiring.snippetsChanged;
    services->setOpenChatTone = wiring.setOpenChatTone;
    if (main) {
        QPointer<ObjectStore> store = main;
        services->customTones = [store] {
            QStringList titles;
            if (store) {
                Result<QList<ToneItem>> tones = store->viewContext().fetch<ToneItem>();
                for (const ToneItem& tone : tones ? *tones : QList<ToneItem>()) {
                    if (tone.title && !tone.title->isEmpty()) {
                        titles.append(*tone.title);
                    }
                }
            }
            return titles;
        };
    }
    QList<assistant::AssistantActionPtr> actions = assistant::brainAndSupportActions(services);
    if (std::shared_ptr<FileChooser> chooser = wiring.chooser) {
        assistant::ShareAndPickServices platform;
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
