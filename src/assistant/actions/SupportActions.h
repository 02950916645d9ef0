#pragma once

#include "assistant/AssistantAction.h"
#include "assistant/actions/AssistantActionServices.h"

namespace corvane::assistant {

/// Sends a support ticket from the chat, after a yes, at most one per ten minutes.
class CreateSupportTicketAction : public BasicAssistantAction
{
public:
    static inline const QString storedEmailKey = QStringLiteral("support_email");
    static inline const QString lastSentAtKey = QStringLiteral("support_ticket_last_sent_at");
    static constexpr double ticketCooldown = 600;

    explicit CreateSupportTicketAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

    /// Seconds left before another ticket may go, or none.
    std::optional<double> cooldownRemaining(const QDateTime& now) const;
    static bool isValidEmail(const QString& text);
    /// The first word of the text that is an e-mail address; one pass over the text.
    static std::optional<QString> firstEmail(const QString& text);

private:
    AssistantActionServicesPtr m_services;
};

/// Shows the anonymous identifier that support requests carry.
class TellSupportIDAction : public BasicAssistantAction
{
public:
    explicit TellSupportIDAction(AssistantActionServicesPtr services);
    QCoro::Task<ActionOutcome> execute(ActionSlots slots, std::shared_ptr<ActionPresenter> presenter,
        std::shared_ptr<ActionStatusSink> status) const override;

private:
    AssistantActionServicesPtr m_services;
};

} // namespace corvane::assistant
