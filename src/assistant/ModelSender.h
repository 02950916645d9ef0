#pragma once

#include <QCoro/QCoroTask>

#include <QString>

#include <functional>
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

/// Sends through a function that makes one request (the chat session's one-shot call).
class CallModelSender final : public ModelSender
{
public:
    using Call = std::function<QCoro::Task<QString>(QString systemPrompt, QString message)>;
    explicit CallModelSender(Call call);
    QCoro::Task<QString> send(QString systemPrompt, QString message) override;

private:
    Call m_call;
};

} // namespace corvane::assistant
