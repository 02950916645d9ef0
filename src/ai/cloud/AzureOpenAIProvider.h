#pragma once

#include "ai/cloud/CloudProvider.h"

namespace corvane {

/// An Azure OpenAI resource with the user's own key: the chat-completions dialect of the base,
/// addressed per deployment ("/openai/deployments/<deployment>/…?api-version=…"), the key in
/// "api-key". The deployment of a chat is the model of the adapter's preference. Deployment and
/// resource names become single encoded path segments, so no name can reach another address.
class AzureOpenAIProvider final : public CloudProvider
{
public:
    /// The public domain under which Azure OpenAI resources are reached.
    static inline const QString domainSuffix = QStringLiteral(".openai.azure.com");
    /// The "api-version" of every request unless the setting below names another.
    static inline const QString defaultAPIVersion = QStringLiteral("2023-03-15-preview");
    static inline const QString apiVersionSettingKey = QStringLiteral("azureOpenAIAPIVersion");

    /// `baseEndpoint`: what the user saved as the resource's address (sanitised here).
    AzureOpenAIProvider(
        std::shared_ptr<const ProviderEnvironment> environment, Options options, QString baseEndpoint = QString());

    std::shared_ptr<BaseAIProvider> clone() const override;
    AIProviderEnum kind() const override { return AIProviderEnum::openAIAzure; }

    /// The resource base from whatever the user pasted: trimmed, cut after the Azure domain, or
    /// before "/openai/" and then "/models", without trailing "/".
    static QString sanitizeBase(const QString& text);
    /// The resource's address from a sanitised base: an http(s) address as given, a host under
    /// the Azure domain or a bare resource name over https; nothing for anything else.
    static std::optional<QUrl> resourceAddress(const QString& base);
    /// True for names of the model families Azure OpenAI serves (and not of others).
    static bool isAzureOpenAIModelName(const QString& name);

    const QString& baseEndpoint() const { return m_baseEndpoint; }
    const QString& apiVersion() const { return m_apiVersion; }

    /// The chat URL of the preference's deployment; empty without a preference or a usable base.
    QString getEndpoint() const override;
    QCoro::Task<void> setHeaders() override;
    /// Takes the key and the sanitised address; true when both are there. Asks nothing.
    QCoro::Task<bool> setup(ProviderMeta meta) override;

    /// "<base>/openai/deployments/<deployment>/<path>?api-version=…"; nothing without a base or
    /// for a name that cannot be one path segment.
    std::optional<QUrl> azureURL(const QString& deployment, const QString& pathComponent) const;
    /// The embeddings request of a deployment, without its body.
    std::optional<HttpRequest> buildEmbeddingsURLRequest(const QString& deployment) const;
    /// Lists the resource's deployments (two addresses tried in turn) and keeps those named after
    /// Azure OpenAI models: chat ones and embedding ones apart. Returns the chat deployments; an
    /// empty list when nothing could be listed (the lists are then emptied).
    QCoro::Task<QStringList> fetchDeployments();
    QStringList getEmbeddingModels() const { return m_embeddingModels; }

private:
    AzureOpenAIProvider(const AzureOpenAIProvider& other) = default;
    /// The base as an address: a bare resource name becomes its address under the Azure domain.
    std::optional<QUrl> resourceUrl() const;
    QString versionQuery() const;

    QString m_baseEndpoint;
    QString m_apiVersion;
    QStringList m_embeddingModels;
};

} // namespace corvane
