#pragma once

#include "ai/cloud/ModelListCheck.h"
#include "ai/provider/BaseAIProvider.h"

namespace corvane {

/// The adapter for the Tovalo store's AI proxy, which speaks chat completions with vendor-prefixed
/// model ids ("openai/gpt-4.1-mini"). The proxy takes no credential: the saved key stays here.
/// Model lists come from the catalogue under "Tovalo".
class TovaloAIProvider : public BaseAIProvider
{
public:
    /// The proxy's address; the factory's endpoint table replaces it (tests, other proxies).
    static inline const QUrl defaultProxyRoot = QUrl(QStringLiteral("https://ai.tovalo.app"));
    static inline const QString chatPath = QStringLiteral("/ai/api/v1/chat/completions");
    static inline const QString defaultModel = QStringLiteral("openai/gpt-4.1-mini");

    /// `chatAddress`: the address configured for the proxy, used as given; else the root's.
    TovaloAIProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options,
        QUrl root = defaultProxyRoot, std::optional<QUrl> chatAddress = std::nullopt);

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return AIProviderEnum::tovalo; }
    QString getEndpoint() const override { return m_chat.toString(QUrl::FullyEncoded); }

    QStringList availableModels() const override { return m_tables.lists().models; }
    QStringList availableChatModels() const override { return m_tables.lists().chatModels; }
    QStringList embeddingModels() const { return {}; }
    int getMaxtokenFor(const QString&) const override { return 128000; }
    /// Refills the lists from the catalogue and answers true; nothing is sent.
    QCoro::Task<bool> setup(ProviderMeta meta) override;
    /// A vendor-prefixed id is the proxy's own name for a model and goes out as it is; only a bare
    /// id gets the base's mapping.
    QString getModelMatch(const QString& name) const override;

    /// A bare OpenAI id in the proxy's form: "openai/" in front unless the id already names a vendor.
    static QString migrateModelPreference(const QString& model);

private:
    TovaloAIProvider(const TovaloAIProvider& other) = default;
    void fillFromCatalogue();

    QUrl m_chat;
    ModelTables m_tables;
};

} // namespace corvane
