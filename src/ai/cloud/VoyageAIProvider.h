#pragma once

#include "ai/cloud/ModelListCheck.h"
#include "ai/provider/BaseAIProvider.h"

namespace corvane {

/// The Voyage AI adapter. Voyage serves embeddings only: the adapter holds the catalogue's Voyage
/// models for the embedding pickers once a key is saved, offers no chat model, and refuses a chat
/// send before anything leaves. Its key goes to Voyage's own address only.
class VoyageAIProvider : public BaseAIProvider
{
public:
    static inline const QUrl publicRoot = QUrl(QStringLiteral("https://api.voyageai.com"));
    /// The model of the key check's embedding when the catalogue lists none.
    static inline const QString fallbackCheckModel = QStringLiteral("voyage-3-lite");

    VoyageAIProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl root = publicRoot);

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return AIProviderEnum::VoyageAI; }
    QString getEndpoint() const override { return embeddingsUrl().toString(QUrl::FullyEncoded); }
    QUrl embeddingsUrl() const { return cloudService::under(m_root, QStringLiteral("/v1/embeddings")); }

    QStringList availableModels() const override { return m_tables.lists().models; }
    QStringList availableChatModels() const override { return {}; }
    QStringList getEmbeddingModels() const { return availableModels(); }
    int getMaxtokenFor(const QString&) const override { return 4096; }

    /// Checks the key with the smallest embedding request Voyage serves; true when Voyage accepts
    /// it, and then the catalogue's Voyage models are offered. Any other outcome answers false and
    /// leaves the list as it was; an empty key (or one with a line break) sends nothing.
    QCoro::Task<bool> setup(ProviderMeta meta) override;
    /// Always fails: there is no chat with Voyage, and its key must not reach another service.
    Result<QByteArray> jsonBody(const QString& text, bool stream = true, std::size_t dropOldest = 0) override;

    static AppError noChatError();

private:
    VoyageAIProvider(const VoyageAIProvider& other) = default;
    QStringList catalogueModels() const;
    static QCoro::Task<bool> checkKey(
        std::weak_ptr<VoyageAIProvider> self, std::weak_ptr<HttpClient> http, HttpRequest request);

    QUrl m_root;
    ModelTables m_tables;
};

} // namespace corvane
