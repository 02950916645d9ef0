#include "assistant/ModelSender.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/AppError.h"

namespace corvane::assistant {

ProviderModelSender::ProviderModelSender(std::shared_ptr<BaseAIProvider> provider)
    : m_provider(std::move(provider))
{ }

QCoro::Task<QString> ProviderModelSender::send(QString systemPrompt, QString message)
{
    if (!m_provider) {
        throw AppException(AppError(QStringLiteral("Assistant"), 10, QStringLiteral("No model is set up.")));
    }
    std::shared_ptr<BaseAIProvider> copy = m_provider->copyWithFreshHistory();
    copy->updateSystemMsg(systemPrompt);
    auto sending = copy->sendMessage(message);
    co_return co_await std::move(sending);
}

CallModelSender::CallModelSender(Call call)
    : m_call(std::move(call))
{ }

QCoro::Task<QString> CallModelSender::send(QString systemPrompt, QString message)
{
    if (!m_call) {
        throw AppException(AppError(QStringLiteral("Assistant"), 10, QStringLiteral("No model is set up.")));
    }
    auto sending = m_call(std::move(systemPrompt), std::move(message));
    co_return co_await std::move(sending);
}

} // namespace corvane::assistant
