#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace corvane {

class HttpClient;
class KeyValueStore;

namespace dynamicAI {

struct Model
{
    QString modelName;
    QString modelID;
    qint64 modelMaxToken = 0;
    qint64 contextToken = 0;
    std::optional<qint64> dimension;
    bool isChatModel = false;
};

struct Provider
{
    QString providerName;
    QString providerEndPointURL;
    std::vector<Model> models;
};

/// A catalogue document: a JSON array of providers. One missing required member, or one of the
/// wrong type, anywhere rejects the whole document.
Result<std::vector<Provider>> decode(const QByteArray& json);

} // namespace dynamicAI

/// The remote model catalogue: which models each service offers, which of them chat, their token
/// limits and embedding dimensions. Downloaded once per launch and kept in memory only; until a
/// download succeeds every lookup answers empty and callers use their own defaults.
///
/// The list is replaced as a whole under a lock, so a reader on any thread sees the old list or
/// the new one. Lookups compare provider names exactly and use the first provider of that name.
class DynamicAIVM
{
public:
    /// The setting that holds the catalogue's address, and its default.
    static inline const QString addressKey = QStringLiteral("dynamicAIModelCatalogueURL");
    static inline const QString defaultAddress = QStringLiteral("https://downloads.corvane.app/AI-models-apr-25.json");
    /// The address in the settings when it is an http(s) address, else the default one.
    static QUrl catalogueAddress(const KeyValueStore& defaults);

    std::vector<dynamicAI::Provider> providers() const;
    void setProviders(std::vector<dynamicAI::Provider> providers);

    /// Fetches and decodes one document; nothing on any failure (each logged). Leaves the
    /// catalogue as it is.
    static QCoro::Task<std::optional<std::vector<dynamicAI::Provider>>> loadProvidersFromURL(
        HttpClient* http, QUrl url);
    /// Downloads the catalogue (a fresh "r" query value each time, so no cache answers), replaces
    /// the list on success, then runs `afterAttempt` whether or not it worked.
    static QCoro::Task<void> fetchProviderDetails(
        std::shared_ptr<DynamicAIVM> catalogue, HttpClient* http, QUrl address, std::function<void()> afterAttempt);

    std::vector<dynamicAI::Provider> filterProvidersByName(const QString& providerName) const;
    QStringList getModelNames(const QString& providerName) const;
    QStringList getChatModelNames(const QString& providerName) const;
    /// Chat models only; a name listed twice keeps its last value.
    std::map<QString, qint64> getContextTokens(const QString& providerName) const;
    std::map<QString, qint64> getMaxTokens(const QString& providerName) const;
    std::optional<qint64> getEmbedModelDimension(const QString& providerName, const QString& modelName) const;

private:
    std::shared_ptr<const std::vector<dynamicAI::Provider>> snapshot() const;
    std::optional<dynamicAI::Provider> first(const QString& providerName) const;
    /// One number of every chat model of the first provider of that name; the last one wins.
    std::map<QString, qint64> chatModelNumbers(const QString& providerName, qint64 dynamicAI::Model::*number) const;

    mutable std::mutex m_mutex;
    std::shared_ptr<const std::vector<dynamicAI::Provider>> m_providers
        = std::make_shared<const std::vector<dynamicAI::Provider>>();
};

} // namespace corvane
