#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <QCoro/QCoroTask>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <variant>

namespace corvane {

class HttpClient;
struct ProviderEnvironment;

namespace cloudService {

/// A key as it may be sent: surrounding white space removed. Nothing for an empty key or one that
/// holds a line break (it would split the header it travels in).
std::optional<QString> usableKey(const QString& key);

/// The API root of a service from a chat address: the address without its `chatPath` suffix, or
/// the address's origin when it does not end with it. Query and fragment are dropped.
QUrl apiRoot(const QUrl& chatAddress, const QString& chatPath);
/// `root` with `path` appended to its own path.
QUrl under(const QUrl& root, const QString& path);

/// What a model-list request brought back.
enum class ModelListFailure
{
    /// The request got no answer (no network, no such host, nothing listening).
    noReply,
    /// The service answered with no body.
    emptyBody,
    /// The body is not JSON.
    notJson,
};

/// GETs a service's model list with "Authorization: Bearer <key>". The key is sent only to `url`,
/// which the caller builds from the service's own root. The HTTP status is not examined: services
/// answer a refused key with an error object, which the caller tells from a list by its shape.
QCoro::Task<std::variant<nlohmann::json, ModelListFailure>> fetchModelList(
    std::weak_ptr<HttpClient> http, QUrl url, QString key);

/// The JSON number `value` when it is an integer (3, not 3.5 or "3").
std::optional<qint64> integerOf(const nlohmann::json& value);

} // namespace cloudService

/// An adapter's model lists and context lengths. A key check replaces them while other threads may
/// read them (the factory's lists, token budgets), so they are swapped whole under a lock.
class ModelTables
{
public:
    struct Lists
    {
        QStringList models;
        QStringList chatModels;
        std::map<QString, qint64> tokens;
    };

    ModelTables() = default;
    ModelTables(const ModelTables& other)
        : m_lists(other.lists())
    { }
    ModelTables& operator=(const ModelTables&) = delete;

    Lists lists() const
    {
        std::lock_guard lock(m_mutex);
        return m_lists;
    }
    void replace(Lists lists)
    {
        std::lock_guard lock(m_mutex);
        m_lists = std::move(lists);
    }

private:
    mutable std::mutex m_mutex;
    Lists m_lists;
};

namespace cloudService {

/// What the environment's model catalogue says of a service's models.
enum class CatalogueLimit
{
    contextWindow,
    outputTokens,
};
/// The catalogue's limit for one chat model of the service, or `fallback` when the catalogue is
/// absent or does not list it.
int catalogueLimit(const ProviderEnvironment* environment, const QString& providerName, const QString& model,
    CatalogueLimit limit, int fallback);
/// The service's models and chat models as the catalogue lists them (empty without a catalogue).
ModelTables::Lists catalogueLists(const ProviderEnvironment* environment, const QString& providerName);

} // namespace cloudService

} // namespace corvane
