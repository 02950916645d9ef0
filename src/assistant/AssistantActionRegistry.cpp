#include "assistant/AssistantActionRegistry.h"

#include "text/Edition.h"

namespace corvane::assistant {

AssistantActionRegistry::Variant AssistantActionRegistry::currentVariant()
{
    if (isTovalo()) {
        return Variant::tovalo;
    }
    if (editionOf(applicationIdentifier()) == Edition::AppStore) {
        return Variant::appStore;
    }
    return Variant::direct;
}

AssistantActionRegistry::AssistantActionRegistry(Variant variant, const QList<AssistantActionPtr>& actions)
    : m_variant(variant)
{
    for (const auto& action : actions) {
        if (!action) {
            continue;
        }
        const ActionAvailability availability = action->availability();
        const bool offered = variant == Variant::direct ? availability.onDirect
            : variant == Variant::appStore              ? availability.onAppStore
                                                        : availability.onTovalo;
        if (offered) {
            m_actions.insert(action->id(), action);
        }
    }
}

std::shared_ptr<const AssistantActionRegistry> AssistantActionRegistry::standard(
    const QList<AssistantActionPtr>& actions)
{
    return std::make_shared<const AssistantActionRegistry>(currentVariant(), actions);
}

std::optional<QString> AssistantActionRegistry::unavailableReply(ActionID id) const
{
    if (contains(id)) {
        return std::nullopt;
    }
    if (id == ActionID::connectSource && m_variant == Variant::tovalo) {
        return QStringLiteral("App integrations aren't available in the Tovalo version of Corvane. I can index files, "
                              "folders, and websites instead - want me to add a folder?");
    }
    if (id == ActionID::setBrainAutoSync && m_variant == Variant::tovalo) {
        return QStringLiteral("Auto-sync isn't available in the Tovalo version of Corvane - you can refresh a brain "
                              "anytime by saying \"reindex <brain>\".");
    }
    if (id == ActionID::createSnippet && m_variant == Variant::appStore) {
        return QStringLiteral("Snippets aren't available in the App Store version of Corvane - they're part of the "
                              "Direct and Tovalo builds.");
    }
    return std::nullopt;
}

QList<AssistantActionPtr> AssistantActionRegistry::orderedActions() const
{
    QList<AssistantActionPtr> out;
    for (ActionID id : allActionIds) {
        if (auto found = m_actions.value(id)) {
            out.append(found);
        }
    }
    return out;
}

} // namespace corvane::assistant
