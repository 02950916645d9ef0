#pragma once

#include "assistant/ActionTypes.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane::assistant {

/// How an action may ask the user something while it runs. The chat installs only the no-op
/// presenter: questions and confirmations travel through the reply and the pending slot instead.
class ActionPresenter
{
public:
    virtual ~ActionPresenter() = default;
    /// Shows the card and gives back the user's answer, or none.
    virtual QCoro::Task<std::optional<QString>> confirm(ActionCardPayload card) = 0;
    /// Shows the card of a step the user must take; whether it was done.
    virtual QCoro::Task<bool> performUserStep(ActionCardPayload card) = 0;
};

/// Answers none and false at once.
class NoopActionPresenter final : public ActionPresenter
{
public:
    QCoro::Task<std::optional<QString>> confirm(ActionCardPayload card) override;
    QCoro::Task<bool> performUserStep(ActionCardPayload card) override;
};

/// Receives an action's progress texts. Failures of a sink are the sink's own business.
class ActionStatusSink
{
public:
    virtual ~ActionStatusSink() = default;
    virtual QCoro::Task<void> status(QString text) = 0;
};

/// One assistant action. Implementations are small immutable objects; `execute` runs on the GUI
/// thread as a coroutine and throws `AssistantActionError` for a missing or invalid slot or to ask
/// for confirmation (any other exception is reported to the user as a failure).
class AssistantAction
{
public:
    virtual ~AssistantAction() = default;

    virtual ActionID id() const = 0;
    virtual ActionRisk risk() const = 0;
    virtual ActionAvailability availability() const = 0;
    /// One sentence saying what the action does (the model sorter's catalog line).
    virtual QString capabilityDescription() const = 0;

    /// `presenter` is never null; `status` may be.
    virtual QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const = 0;

    /// Reads a short follow-up message (normalised) as slots for this action; none by default.
    virtual std::optional<ActionSlots> followUpSlots(const QString& message, const RouterContext& context) const;
};

using AssistantActionPtr = std::shared_ptr<const AssistantAction>;

/// A convenience base holding the four constants of an action.
class BasicAssistantAction : public AssistantAction
{
public:
    BasicAssistantAction(ActionID id, ActionRisk risk, ActionAvailability availability, QString capability)
        : m_id(id)
        , m_risk(risk)
        , m_availability(availability)
        , m_capability(std::move(capability))
    { }

    ActionID id() const override { return m_id; }
    ActionRisk risk() const override { return m_risk; }
    ActionAvailability availability() const override { return m_availability; }
    QString capabilityDescription() const override { return m_capability; }

private:
    ActionID m_id;
    ActionRisk m_risk;
    ActionAvailability m_availability;
    QString m_capability;
};

} // namespace corvane::assistant
