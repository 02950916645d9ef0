#pragma once

#include "ai/provider/BaseAIProvider.h"
#include "foundation/NetworkAddress.h"

#include <QUrl>

#include <functional>
#include <map>
#include <memory>

namespace corvane {

/// Shows a failed model-list fetch to the user: a title and a message.
using LocalServerErrorWindow = std::function<void(const QString& title, const QString& message)>;

/// What the user's own model servers share: a root address the user chooses, a model list read
/// from "/v1/models" with a context length per model, an embeddings endpoint and the width of its
/// vectors.
///
/// A key goes only to the server it was saved with, and never in clear over the network: with a
/// key, a plain-http root that is not this computer is refused before anything is sent. Such a
/// root is no "local" service either, so the conversation is redacted like any cloud call.
///
/// Lives on the GUI thread like every provider; copies share the probed embedding widths.
class LocalServerProvider : public BaseAIProvider
{
public:
    /// What differs between the servers' model-list handling.
    struct ServerTraits
    {
        QString defaultRoot;
        /// An empty root is put back to the default before a fetch (else the fetch fails).
        bool resetsEmptyRoot = true;
        QString transportLogPrefix;
        QString missingListMessage;
    };

    LocalServerProvider(
        std::shared_ptr<const ProviderEnvironment> environment, Options options, ServerTraits traits, QString baseUrl);

    const QString& rootUrl() const { return m_rootUrl; }
    void setRootUrl(QString root) { m_rootUrl = std::move(root); }
    const QStringList& models() const { return m_models; }
    const QStringList& chatModels() const { return m_chatModels; }
    const std::map<QString, int>& contextLengths() const { return m_maxTokens; }
    bool showAlert() const { return m_showAlert; }
    void setShowAlert(bool show) { m_showAlert = show; }
    void setErrorWindow(LocalServerErrorWindow window) { m_errorWindow = std::move(window); }

    /// The key, and the root (its default when `apiUrl` is empty).
    void updateCredentials(const QString& apiKey, const QString& apiUrl);
    /// Takes the saved root address and reads the model list; false when the list could not be read.
    QCoro::Task<bool> setup(ProviderMeta meta) override;
    /// Reads "/v1/models" into the model lists and the context table.
    QCoro::Task<bool> fetchAvailableModels();

    /// "content-type" and, when a key is set, its "Authorization".
    HttpHeaders getHeader() const;
    QCoro::Task<void> setHeaders() override;
    /// Refuses a key over plain http to another computer: the user saved it for a server on this
    /// one, and it would cross the network readable by anyone on the way.
    Result<void> keyMayTravel() const;

    QStringList availableModels() const override;
    QStringList availableChatModels() const override;
    /// The context length the server listed for the model, else 4096.
    int getMaxtokenFor(const QString& model) const override;

    QString getEmbeddingEndpoint() const { return m_rootUrl + QStringLiteral("/v1/embeddings"); }
    virtual QStringList getEmbeddingModels() const = 0;
    /// The width the server's own embedding of a probe text had, once probed; until then the
    /// width the model's name suggests.
    int getEmbeddingDimension(const QString& model) const;
    /// Embeds one short text with the model and keeps the length of the vector as its width.
    QCoro::Task<Result<int>> probeEmbeddingDimension(QString model);
    bool hasProbedDimension(const QString& model) const { return m_probedDimensions->contains(model); }

    bool isLocalService() const override;

protected:
    LocalServerProvider(const LocalServerProvider& other) = default;
    /// The settings both servers' adapters start from.
    static Options serverDefaults();
    /// The width by the model's name, for a model not probed yet.
    virtual int namedEmbeddingDimension(const QString& model) const = 0;
    static bool isFireworksRoot(const QString& root);

private:
    static QCoro::Task<bool> fetchModels(std::weak_ptr<LocalServerProvider> weakSelf);
    void showError(const QString& message) const;

    ServerTraits m_traits;
    QString m_rootUrl;
    QStringList m_models;
    QStringList m_chatModels;
    std::map<QString, int> m_maxTokens;
    bool m_showAlert = false;
    LocalServerErrorWindow m_errorWindow;
    std::shared_ptr<std::map<QString, int>> m_probedDimensions;
};

} // namespace corvane
