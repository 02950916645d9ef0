#pragma once

#include "ai/cloud/CloudProvider.h"

#include <map>

namespace corvane {

/// DeepSeek's chat-completions API with the user's own key. The model list doubles as the key
/// check and carries each model's context window where the service gives one.
class DeepSeekAIProvider final : public CloudProvider
{
public:
    static QUrl publicApiBase() { return QUrl(QStringLiteral("https://api.deepseek.com")); }

    DeepSeekAIProvider(
        std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl apiBase = publicApiBase());

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return AIProviderEnum::deepseek; }

    QString getEndpoint() const override;
    QCoro::Task<void> setHeaders() override;
    /// The window the model list gave for the model; 4,096 otherwise.
    int getMaxtokenFor(const QString& model) const override;
    /// Lists the models with the saved key: true when the reply is a JSON object with "data"
    /// (whatever its status); an empty key asks nothing and is false. A failed list keeps the
    /// lists as they were.
    QCoro::Task<bool> setup(ProviderMeta meta) override;
    /// Rebuilds the lists from a model list's "data": entries of object "model" with a string id,
    /// each id once, in order; context windows are added to what is known.
    void processModels(const nlohmann::json& modelsData);

private:
    DeepSeekAIProvider(const DeepSeekAIProvider& other) = default;

    std::map<QString, int> m_tokens;
};

} // namespace corvane
