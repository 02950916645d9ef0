#include "integrations/drive/DriveCredentials.h"

#include "foundation/StrictJson.h"
#include "integrations/IntegrationSource.h"
#include "platform/SecretStore.h"
#include "store/IntegrationTokens.h"

namespace corvane {

namespace {
AppError noConnection()
{
    return integrationError(IntegrationError::NotSignedIn, QStringLiteral("The Drive connection has no id."));
}
} // namespace

const QString DriveCredentialStore::service = driveCredentialService;

DriveCredentialStore::DriveCredentialStore(SecretStore* secrets, QString connectionId)
    : m_secrets(secrets)
    , m_connectionId(std::move(connectionId))
{ }

QString DriveCredentialStore::account() const
{
    return driveCredentialAccount(m_connectionId);
}

QCoro::Task<std::optional<DriveCredentials>> DriveCredentialStore::load() const
{
    if (!m_secrets || m_connectionId.isEmpty()) {
        co_return std::nullopt;
    }
    auto reading = m_secrets->get(service, account());
    const Result<std::optional<SecretString>> stored = co_await std::move(reading);
    if (!stored || !stored->has_value()) {
        co_return std::nullopt;
    }
    const Result<Json> json = parseJson((*stored)->reveal());
    if (!json || !json->is_object()) {
        co_return std::nullopt;
    }
    DriveCredentials credentials;
    credentials.accessToken = SecretString(fromStd(json->value("accessToken", std::string())));
    credentials.refreshToken = SecretString(fromStd(json->value("refreshToken", std::string())));
    credentials.tokenType = fromStd(json->value("tokenType", std::string("Bearer")));
    const Json expires = json->value("expiresAt", Json());
    if (expires.is_number()) {
        credentials.expiresAt = QDateTime::fromSecsSinceEpoch(expires.get<qint64>(), Qt::UTC);
    }
    if (credentials.accessToken.isEmpty()) {
        co_return std::nullopt;
    }
    co_return credentials;
}

QCoro::Task<Result<void>> DriveCredentialStore::save(DriveCredentials credentials) const
{
    if (!m_secrets || m_connectionId.isEmpty()) {
        co_return noConnection();
    }
    Json json = Json::object();
    json["accessToken"] = toStd(credentials.accessToken.reveal());
    json["refreshToken"] = toStd(credentials.refreshToken.reveal());
    json["tokenType"] = toStd(credentials.tokenType);
    json["expiresAt"] = credentials.expiresAt.isValid() ? credentials.expiresAt.toSecsSinceEpoch() : qint64(0);
    auto writing = m_secrets->set(service, account(), SecretString(QString::fromUtf8(writeJson(json))));
    co_return co_await std::move(writing);
}

QCoro::Task<Result<void>> DriveCredentialStore::remove() const
{
    if (!m_secrets || m_connectionId.isEmpty()) {
        co_return noConnection();
    }
    auto removing = m_secrets->remove(service, account());
    co_return co_await std::move(removing);
}

} // namespace corvane
