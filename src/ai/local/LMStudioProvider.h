#pragma once

#include "ai/local/LocalServerProvider.h"

namespace corvane {

/// The user's own server that speaks the chat-completions dialect ("Custom AI"), such as LM Studio.
/// Chat, streaming and reply reading are the base's; this adapter adds the root address, the model
/// list and the embeddings endpoint, and asks for at most 4096 tokens per answer.
class LMStudioProvider : public LocalServerProvider
{
public:
    static inline const QString defaultRoot = QStringLiteral("http://localhost:1234");

    explicit LMStudioProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options = defaults(),
        QString baseUrl = QString());
    static Options defaults();

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return AIProviderEnum::lmStudio; }
    /// The root with "/v1/chat/completions", unless the root already ends with "/chat/completions";
    /// empty when the root is not an http(s) address.
    QString getEndpoint() const override;
    /// Saved address and key both, as saved (also when empty).
    QCoro::Task<bool> setup(ProviderMeta meta) override;

    Result<QByteArray> jsonBody(const QString& text, bool stream = true, std::size_t dropOldest = 0) override;
    QStringList getEmbeddingModels() const override;

protected:
    int namedEmbeddingDimension(const QString& model) const override;

private:
    LMStudioProvider(const LMStudioProvider& other) = default;
};

} // namespace corvane
