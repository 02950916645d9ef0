#include "ai/cloud/CompatibleChatProvider.h"

namespace corvane {

CompatibleChatProvider::CompatibleChatProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, AIProviderEnum kind, QUrl endpoint)
    : BaseAIProvider(std::move(environment), std::move(options))
    , m_endpoint(std::move(endpoint))
    , m_kind(kind)
{ }

std::shared_ptr<BaseAIProvider> CompatibleChatProvider::clone() const
{
    return std::shared_ptr<CompatibleChatProvider>(new CompatibleChatProvider(*this));
}

QCoro::Task<void> CompatibleChatProvider::setHeaders()
{
    // A refused key (one holding a line break) is left out here; the send reports it.
    if (Result<QString> key = getAPIKey(); key && !key->isEmpty()) {
        requestInPreparation().setHeader("Authorization", "Bearer " + key->toUtf8());
    }
    co_return;
}

} // namespace corvane
