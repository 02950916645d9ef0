#include "assistant/AssistantRoute.h"

#include "ai/factory/ModelFacts.h"
#include "ai/factory/ModelLists.h"
#include "ai/factory/SharedProviders.h"
#include "ai/provider/BaseAIProvider.h"
#include "brain/BrainItemHub.h"
#include "brain/StorageFolders.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"

#include <QPointer>

namespace corvane {

QList<assistant::AssistantActionPtr> assistantActionList()
{
    return {};
}

std::shared_ptr<assistant::AssistantChatRoute> makeAssistantRoute(StoreStacks* stores,
    std::shared_ptr<SharedProviders> providers, std::shared_ptr<assistant::AssistantTraceLog> trace,
    std::function<ModelListSources()> modelLists, QList<assistant::AssistantActionPtr> actions)
{
    assistant::AssistantBridgeServices services;
    // Held weakly: a reply still on its way when the program ends (a suggestion asked after an
    // answer) asks for the names after the stores have gone, and then finds none.
    QPointer<ObjectStore> main = stores ? &stores->main() : nullptr;
    services.brainNames = [main] {
        QStringList names;
        if (main) {
            Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(main->viewContext());
            if (brains) {
                for (const BrainItemNew& brain : *brains) {
                    if (brain.name && !brain.name->isEmpty()) {
                        names.append(*brain.name);
                    }
                }
            }
        }
        return names;
    };
    services.brainCandidates = services.brainNames;
    services.brainExists = [main](const QString& name) {
        if (!main) {
            return false;
        }
        Result<std::optional<BrainItemNew>> brain = getBrainObject(name, main->viewContext());
        return brain && brain->has_value();
    };
    if (modelLists) {
        // The assistant switches to what the pickers offer: never a model the user unticked.
        services.modelCatalog = [modelLists] {
            QMap<QString, QStringList> catalog;
            for (const auto& [provider, models] : modelLists::getAllSaveModels(modelLists(), ModelType::chatModel)) {
                catalog.insert(provider, models);
            }
            return catalog;
        };
    }
    assistant::AssistantChatRoute::SenderFactory sorterSender;
    if (providers) {
        // The sorter asks the maker's inexpensive model; the copy it sends through keeps redaction.
        sorterSender = [providers]() -> std::shared_ptr<assistant::ModelSender> {
            std::shared_ptr<BaseAIProvider> provider
                = providers->getProvider(CheapUtilityModel::makeCorvanePreference(false));
            return provider ? std::make_shared<assistant::ProviderModelSender>(provider) : nullptr;
        };
    }
    auto registry = assistant::AssistantActionRegistry::standard(assistantActionList() + actions);
    auto route = std::make_shared<assistant::AssistantChatRoute>(
        std::make_shared<assistant::AssistantChatBridge>(std::move(registry), std::move(services)),
        std::move(sorterSender));
    route->setTraceLog(std::move(trace));
    return route;
}

} // namespace corvane
