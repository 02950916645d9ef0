#pragma once

#include <QCoro/QCoroTask>

#include <QString>

#include <memory>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::assistant {

/// One request to a language model: a system prompt and a user message in, the reply text out.
/// Throws on failure.
class ModelSender
{
public:
    virtual ~ModelSender() = default;
    virtual QCoro::Task<QString> send(QString systemPrompt, QString message) = 0;
};

/// Sends through a fresh copy of a provider for each request. The copy keeps the provider's
/// redaction: what the assistant's helpers send (reply excerpts, brain names, the user's words)
/// is the user's data like any chat message.
class ProviderModelSender final : public ModelSender
{
public:
    explicit ProviderModelSender(std::shared_ptr<BaseAIProvider> provider);
    QCoro::Task<QString> send(QString systemPrompt, QString message) override;

private:
    std::shared_ptr<BaseAIProvider> m_provider;
};

} // namespace corvane::assistant
