#include "integrations/drive/DriveSignIn.h"

#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"
#include "integrations/IntegrationSource.h"

#include <QCoro/QCoroAbstractSocket>
#include <QCoro/QCoroIODevice>
#include <QCoro/QCoroTcpServer>

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrlQuery>

namespace corvane {

namespace {
QString randomText(int length)
{
    static const QString unreserved
        = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~");
    QString text;
    text.reserve(length);
    for (int i = 0; i < length; ++i) {
        text.append(unreserved.at(int(QRandomGenerator::system()->bounded(unreserved.size()))));
    }
    return text;
}

QByteArray formBody(const QList<std::pair<QString, QString>>& fields)
{
    QUrlQuery query;
    for (const auto& [name, value] : fields) {
        query.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    return query.toString(QUrl::FullyEncoded).toUtf8();
}

AppError signInError(const QString& text)
{
    return integrationError(IntegrationError::NotSignedIn, text);
}
} // namespace

Result<DriveCredentials> driveCredentialsFromTokenReply(const QByteArray& body, const QDateTime& now)
{
    const Result<Json> json = parseJson(body);
    if (!json || !json->is_object() || !(*json)["access_token"].is_string()
        || (*json)["access_token"].get<std::string>().empty()) {
        return signInError(QStringLiteral("Google did not sign the connection in."));
    }
    DriveCredentials credentials;
    credentials.accessToken = SecretString(fromStd((*json)["access_token"].get<std::string>()));
    if (json->contains("refresh_token") && (*json)["refresh_token"].is_string()) {
        credentials.refreshToken = SecretString(fromStd((*json)["refresh_token"].get<std::string>()));
    }
    credentials.tokenType = fromStd(json->value("token_type", std::string("Bearer")));
    const Json expiresIn = json->value("expires_in", Json(3600));
    credentials.expiresAt = now.addSecs(expiresIn.is_number() ? expiresIn.get<qint64>() : 3600);
    return credentials;
}

DriveSignIn::DriveSignIn(std::shared_ptr<HttpClient> http, DriveOAuthConfig config, DriveCredentialStore store)
    : m_http(std::move(http))
    , m_config(std::move(config))
    , m_store(std::move(store))
{ }

QCoro::Task<Result<void>> DriveSignIn::signIn(
    std::function<bool(const QUrl&)> openBrowser, std::chrono::milliseconds timeout)
{
    if (m_config.clientId.trimmed().isEmpty()) {
        co_return signInError(drivesignin::notConfiguredText);
    }
    if (m_store.connectionId().isEmpty()) {
        co_return signInError(QStringLiteral("The Drive connection has no id."));
    }
    QTcpServer listener;
    if (!listener.listen(QHostAddress::LocalHost, 0)) {
        co_return signInError(QStringLiteral("The sign-in could not listen for Google's answer."));
    }
    const QString redirect = QStringLiteral("http://127.0.0.1:%1/callback").arg(listener.serverPort());
    const QString verifier = randomText(64);
    const QString challenge
        = QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    const QString state = randomText(32);
    QUrl consent = m_config.authorizationUrl;
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("response_type"), QStringLiteral("code"));
    query.addQueryItem(QStringLiteral("client_id"), m_config.clientId);
    query.addQueryItem(QStringLiteral("redirect_uri"), redirect);
    query.addQueryItem(QStringLiteral("scope"), m_config.scope);
    query.addQueryItem(QStringLiteral("code_challenge"), challenge);
    query.addQueryItem(QStringLiteral("code_challenge_method"), QStringLiteral("S256"));
    query.addQueryItem(QStringLiteral("state"), state);
    query.addQueryItem(QStringLiteral("access_type"), QStringLiteral("offline"));
    query.addQueryItem(QStringLiteral("prompt"), QStringLiteral("consent"));
    consent.setQuery(query);
    if (!openBrowser || !openBrowser(consent)) {
        co_return signInError(QStringLiteral("The browser could not be opened for the sign-in."));
    }

    auto accepting = qCoro(listener).waitForNewConnection(timeout);
    QTcpSocket* socket = co_await std::move(accepting);
    if (!socket) {
        co_return signInError(drivesignin::noAnswerText);
    }
    QByteArray head;
    while (!head.contains("\r\n") && head.size() < 8192) {
        auto reading = qCoro(socket).waitForReadyRead(std::chrono::seconds(10));
        if (!co_await std::move(reading)) {
            break;
        }
        head += socket->readAll();
    }
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n\r\n"
                  "You can close this page and return to Corvane.\n");
    socket->flush();
    socket->disconnectFromHost();
    listener.close();
    // "GET /callback?code=…&state=… HTTP/1.1"
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QUrl answer(QString::fromLatin1(requestLine.value(1)));
    const QUrlQuery answered(answer);
    const QString code = answered.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (requestLine.value(0) != "GET" || answer.path() != u"/callback"
        || answered.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) != state || code.isEmpty()) {
        // Not the answer to this sign-in (another page, a replay, a forged state): nothing is kept.
        print("Drive sign-in: the answer did not match the request");
        co_return signInError(drivesignin::noAnswerText);
    }

    HttpRequest exchange = HttpRequest::post(m_config.tokenUrl,
        formBody({ { QStringLiteral("code"), code }, { QStringLiteral("client_id"), m_config.clientId },
            { QStringLiteral("code_verifier"), verifier },
            { QStringLiteral("grant_type"), QStringLiteral("authorization_code") },
            { QStringLiteral("redirect_uri"), redirect } }),
        "application/x-www-form-urlencoded");
    auto sending = m_http->send(std::move(exchange));
    const Result<HttpResponse> reply = co_await std::move(sending);
    if (!reply) {
        co_return reply.error();
    }
    if (!reply->isSuccess()) {
        co_return signInError(QStringLiteral("Google refused the sign-in."));
    }
    Result<DriveCredentials> credentials = driveCredentialsFromTokenReply(reply->body, QDateTime::currentDateTimeUtc());
    if (!credentials) {
        co_return credentials.error();
    }
    auto saving = m_store.save(*credentials);
    co_return co_await std::move(saving);
}

QCoro::Task<Result<DriveCredentials>> DriveSignIn::refresh(
    std::shared_ptr<HttpClient> http, DriveOAuthConfig config, DriveCredentialStore store, DriveCredentials old)
{
    if (old.refreshToken.isEmpty()) {
        co_return signInError(QStringLiteral("The Drive connection needs to sign in again."));
    }
    HttpRequest request = HttpRequest::post(config.tokenUrl,
        formBody({ { QStringLiteral("client_id"), config.clientId },
            { QStringLiteral("grant_type"), QStringLiteral("refresh_token") },
            { QStringLiteral("refresh_token"), old.refreshToken.reveal() } }),
        "application/x-www-form-urlencoded");
    auto sending = http->send(std::move(request));
    const Result<HttpResponse> reply = co_await std::move(sending);
    if (!reply) {
        co_return reply.error();
    }
    if (!reply->isSuccess()) {
        co_return signInError(QStringLiteral("The Drive connection needs to sign in again."));
    }
    Result<DriveCredentials> fresh = driveCredentialsFromTokenReply(reply->body, QDateTime::currentDateTimeUtc());
    if (!fresh) {
        co_return fresh.error();
    }
    if (fresh->refreshToken.isEmpty()) {
        fresh->refreshToken = old.refreshToken;
    }
    auto saving = store.save(*fresh);
    if (Result<void> saved = co_await std::move(saving); !saved) {
        co_return saved.error();
    }
    co_return *fresh;
}

} // namespace corvane
