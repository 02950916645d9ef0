#pragma once

#include "ai/provider/BaseAIProvider.h"

#include <QUrl>

namespace corvane {

/// A service that speaks the chat-completions dialect at a fixed address with a Bearer key: the
/// adapter the provider factory makes for every OpenAI-compatible service until that service has
/// an adapter of its own.
class CompatibleChatProvider : public BaseAIProvider
{
public:
    CompatibleChatProvider(
        std::shared_ptr<const ProviderEnvironment> environment, Options options, AIProviderEnum kind, QUrl endpoint);

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return m_kind; }
    QString getEndpoint() const override { return m_endpoint.toString(QUrl::FullyEncoded); }
    QCoro::Task<void> setHeaders() override;

    const QUrl& endpoint() const { return m_endpoint; }

protected:
    CompatibleChatProvider(const CompatibleChatProvider& other) = default;

private:
    QUrl m_endpoint;
    AIProviderEnum m_kind;
};

} // namespace corvane
