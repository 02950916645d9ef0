#pragma once

#include "assistant/AssistantAction.h"

#include <QHash>
#include <QList>

#include <memory>
#include <optional>

namespace corvane::assistant {

/// The actions offered in the running edition, looked up by id. Immutable after construction, so
/// it may be read from any thread; the composition root builds one and hands it to its users.
class AssistantActionRegistry
{
public:
    enum class Variant
    {
        direct,
        appStore,
        tovalo,
    };

    /// The running edition, read anew on each call from the application identifier.
    static Variant currentVariant();

    /// Keeps, in list order, each action offered in `variant`; a later action with an id already
    /// kept replaces the earlier one.
    AssistantActionRegistry(Variant variant, const QList<AssistantActionPtr>& actions);

    /// The registry of `actions` for the running edition.
    static std::shared_ptr<const AssistantActionRegistry> standard(const QList<AssistantActionPtr>& actions);

    AssistantActionPtr action(ActionID id) const { return m_actions.value(id); }
    bool contains(ActionID id) const { return m_actions.contains(id); }
    /// Why an action is missing here, for the three that an edition leaves out on purpose.
    std::optional<QString> unavailableReply(ActionID id) const;

    const QHash<ActionID, AssistantActionPtr>& actions() const { return m_actions; }
    /// The registered actions in `allActionIds` order (stable, unlike the hash).
    QList<AssistantActionPtr> orderedActions() const;
    Variant variant() const { return m_variant; }

private:
    QHash<ActionID, AssistantActionPtr> m_actions;
    Variant m_variant;
};

} // namespace corvane::assistant
