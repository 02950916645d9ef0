/*
 * Supplies assistant actions whose outcome a test scripts, and a registry filled with them. A test
 * keeps a ScriptedAction, passes it as an override, and reads its recorded slots after the run.
 */
#pragma once

#include "assistant/AssistantActionRegistry.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace corvane::assistant::test {

/// An action whose behaviour a test scripts; it remembers the slots of every run.
class ScriptedAction final : public BasicAssistantAction
{
public:
    using Body = std::function<ActionOutcome(const ActionSlots&)>;

    ScriptedAction(ActionID id, Body body = {}, ActionAvailability availability = ActionAvailability::everywhere)
        : BasicAssistantAction(
            id, ActionRisk::safe, availability, QStringLiteral("Does ") + actionIdName(id) + QStringLiteral("."))
        , m_body(std::move(body))
        , m_runs(std::make_shared<QList<ActionSlots>>())
    { }

    QCoro::Task<ActionOutcome> execute(
        ActionSlots slots, std::shared_ptr<ActionPresenter>, std::shared_ptr<ActionStatusSink>) const override
    {
        // Recorded before the body runs, so a run whose body throws is still remembered.
        m_runs->append(slots);
        // An empty std::function would throw when called, so an action without a body gives the
        // fixed reply below.
        if (m_body) {
            co_return m_body(slots);
        }
        co_return ActionOutcome { QStringLiteral("Done.") };
    }

    std::shared_ptr<QList<ActionSlots>> runs() const { return m_runs; }

private:
    Body m_body;
    // Held through a pointer because execute is const yet has to append; a caller's copy from
    // runs() sees later runs too.
    std::shared_ptr<QList<ActionSlots>> m_runs;
};

/// A registry holding a plain scripted action for every id that has a table row.
inline std::shared_ptr<const AssistantActionRegistry> fullRegistry(
    AssistantActionRegistry::Variant variant = AssistantActionRegistry::Variant::direct,
    QList<AssistantActionPtr> overrides = {})
{
    QList<AssistantActionPtr> actions;
    for (ActionID id : allActionIds) {
        if (id == ActionID::suggestBrain || id == ActionID::searchBrain || id == ActionID::handleProviderError) {
            continue;
        }
        ActionAvailability availability;
        if (id == ActionID::connectSource || id == ActionID::setBrainAutoSync) {
            availability.onTovalo = false;
        }
        if (id == ActionID::createSnippet) {
            availability.onAppStore = false;
        }
        actions.append(std::make_shared<ScriptedAction>(id, ScriptedAction::Body {}, availability));
    }
    // An override does not remove the plain action of the same id: both are passed on, the
    // override later.
    actions.append(overrides);
    return std::make_shared<const AssistantActionRegistry>(variant, actions);
}

} // namespace corvane::assistant::test
