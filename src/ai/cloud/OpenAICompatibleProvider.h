#pragma once

#include "ai/cloud/CompatibleChatProvider.h"
#include "ai/cloud/ModelListCheck.h"

#include <optional>

namespace corvane {

/// What sets one OpenAI-compatible service apart: where it lives, where its model list is and how
/// that list is shaped.
struct CompatibleService
{
    enum class ListShape
    {
        /// An object whose "data" member holds the list.
        dataMember,
        /// The list itself, a top-level array.
        topLevelArray,
    };

    AIProviderEnum kind = AIProviderEnum::openAI;
    QUrl publicRoot;
    QString chatPath;
    QString modelsPath;
    ListShape shape = ListShape::dataMember;
    /// Only entries whose "object" is "model" are models.
    bool entriesMustBeModels = false;
    /// The member of an entry that gives the model's context length.
    const char* contextField = "context_length";
    /// A new list forgets the context lengths of earlier ones.
    bool newListClearsTokens = false;

    /// The row of xAI Grok, Groq, Together AI or OpenRouter; nothing for any other service.
    static std::optional<CompatibleService> of(AIProviderEnum kind);
};

/// An adapter for a cloud service that speaks the chat-completions dialect with a Bearer key: the
/// base's sends unchanged, the service's address, and a key check that downloads the model list
/// and keeps it as the models offered (every listed model is offered for chat).
///
/// The key goes only to the service's own root: the chat address, and the model list under it.
/// A chat address configured for the service (tests, gateways) is used as given; the other paths
/// then hang off its root.
class OpenAICompatibleProvider : public CompatibleChatProvider
{
public:
    OpenAICompatibleProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options,
        CompatibleService service, QUrl root, std::optional<QUrl> chatAddress = std::nullopt);

    std::shared_ptr<BaseAIProvider> clone() const override;

    QStringList availableModels() const override { return m_tables.lists().models; }
    QStringList availableChatModels() const override { return m_tables.lists().chatModels; }
    /// The context length the model list gave, else 4096.
    int getMaxtokenFor(const QString& model) const override;
    QCoro::Task<void> setHeaders() override;
    /// Checks `meta.apiKey` against the service's model list; true when the service answered with
    /// a list of the expected shape, whose models then replace the tables. Any other outcome
    /// answers false and leaves the tables as they were. The key is trimmed; an empty key, or
    /// one with a line break, answers false without a request.
    QCoro::Task<bool> setup(ProviderMeta meta) override;

    /// Rebuilds the tables from the list part of a model-list reply.
    virtual void processModels(const nlohmann::json& modelsData);

    const CompatibleService& service() const { return m_service; }
    const QUrl& root() const { return m_root; }
    QUrl modelListUrl() const { return cloudService::under(m_root, m_service.modelsPath); }

protected:
    OpenAICompatibleProvider(const OpenAICompatibleProvider& other) = default;
    /// The list part of a model-list reply, or nothing when the reply is not of the service's shape.
    virtual std::optional<nlohmann::json> listOf(const nlohmann::json& reply) const;
    ModelTables& tables() { return m_tables; }
    const ModelTables& tables() const { return m_tables; }

private:
    static QCoro::Task<bool> checkKey(
        std::weak_ptr<OpenAICompatibleProvider> self, std::weak_ptr<HttpClient> http, QUrl url, QString key);

    CompatibleService m_service;
    QUrl m_root;
    ModelTables m_tables;
};

} // namespace corvane
