/*
 * Connects the assistant's chat route to the stored brains and the saved chat models. The bridge
 * gets callbacks that query the store or the providers at each call, together with a registry of
 * the standard and the given actions.
 */
#include "app/AssistantRoute.h"

#include "ai/factory/ModelLists.h"
#include "ai/factory/SharedProviders.h"
#include "brain/BrainItemHub.h"
#include "store/StoreStacks.h"
#include "text/StorageFolders.h"

namespace corvane {

QList<assistant::AssistantActionPtr> assistantActionList()
{
    return {};
}

std::shared_ptr<assistant::AssistantChatRoute> makeAssistantRoute(
    StoreStacks* stores, std::shared_ptr<SharedProviders> providers, QList<assistant::AssistantActionPtr> actions)
{
    assistant::AssistantBridgeServices services;
    // Captures the plain `stores` pointer, which must outlive the route. Null stores or a failed
    // fetch give an empty list, and unnamed brains are left out.
    services.brainNames = [stores] {
        QStringList names;
        if (stores) {
            Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(stores->main().viewContext());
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
    // Copies the callback, so it has to come after brainNames is set.
    services.brainCandidates = services.brainNames;
    services.brainExists = [stores](const QString& name) {
        if (!stores) {
            return false;
        }
        Result<std::optional<BrainItemNew>> brain = getBrainObject(name, stores->main().viewContext());
        // A failed lookup and an unknown name both count as "does not exist".
        return brain && brain->has_value();
    };
    // Without providers the catalogue callback stays unset.
    if (providers) {
        services.modelCatalog = [providers] {
            QMap<QString, QStringList> catalog;
            for (const auto& [provider, models] :
                modelLists::getAllSaveModels(providers->modelListSources(), ModelType::chatModel)) {
                // A provider listed twice keeps its last list of models.
                catalog.insert(provider, models);
            }
            return catalog;
        };
    }
    auto registry = assistant::AssistantActionRegistry::standard(assistantActionList() + actions);
    return std::make_shared<assistant::AssistantChatRoute>(
        std::make_shared<assistant::AssistantChatBridge>(std::move(registry), std::move(services)));
}

} // namespace corvane
