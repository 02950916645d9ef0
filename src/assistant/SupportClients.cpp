#include "assistant/SupportClients.h"

#include "support/SupportChatAPI.h"

namespace corvane {

namespace {

support::SupportChatContext contextOf(
    const QString& pane, const QDateTime& time, const QString& appVersion, const QString& osVersion)
{
    support::SupportChatContext context;
    context.currentPane = pane;
    context.timestamp = time.isValid() ? time : QDateTime::currentDateTimeUtc();
    context.appVersion = appVersion;
    context.osVersion = osVersion;
    return context;
}

} // namespace

AgentSupportChatClient::AgentSupportChatClient(std::shared_ptr<support::SupportChatAPI> api)
    : m_api(std::move(api))
{ }

QCoro::Task<Result<QString>> AgentSupportChatClient::sendMessage(agent::SupportChatRequest request)
{
    std::shared_ptr<support::SupportChatAPI> api = m_api;
    support::SupportQuestion question;
    question.message = request.message;
    question.context = contextOf(request.currentPane, request.timestamp, QString(), QString());
    question.sessionId = request.sessionId;
    question.userId = request.userId;
    question.timestamp = question.context.timestamp;
    // The agent keeps no thread between its questions: each starts a conversation.
    auto asking = api->sendMessage(std::move(question));
    Result<support::SupportAnswer> answer = co_await std::move(asking);
    if (!answer) {
        co_return answer.error();
    }
    co_return answer->output;
}

AssistantSupportTickets::AssistantSupportTickets(std::shared_ptr<support::SupportChatAPI> api)
    : m_api(std::move(api))
{ }

QCoro::Task<Result<void>> AssistantSupportTickets::createTicket(SupportTicket ticket)
{
    std::shared_ptr<support::SupportChatAPI> api = m_api;
    support::SupportTicketRequest request;
    request.email = ticket.email;
    request.subject = ticket.subject;
    request.body = ticket.body;
    request.sessionId = ticket.sessionId;
    request.userId = ticket.userId;
    request.context = contextOf(ticket.currentPane, QDateTime(), ticket.appVersion, ticket.osVersion);
    auto sending = api->createTicket(std::move(request));
    Result<support::SupportTicketReceipt> receipt = co_await std::move(sending);
    if (!receipt) {
        co_return receipt.error();
    }
    if (!receipt->delivered()) {
        co_return AppError(QStringLiteral("Support"), 5, QStringLiteral("The service did not deliver it"));
    }
    co_return Result<void>();
}

} // namespace corvane
