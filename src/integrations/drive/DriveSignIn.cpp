#include "integrations/drive/DriveSignIn.h"

#include "foundation/CallbackAwaitable.h"
#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"
#include "integrations/IntegrationSource.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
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

/// The client's own fields of a token request: its id, and its secret where one is set.
QList<std::pair<QString, QString>> clientFields(const DriveOAuthConfig& config)
{
    QList<std::pair<QString, QString>> fields { { QStringLiteral("client_id"), config.clientId } };
    if (!config.clientSecret.trimmed().isEmpty()) {
        fields.append({ QStringLiteral("client_secret"), config.clientSecret.trimmed() });
    }
    return fields;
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

/// The listener on 127.0.0.1 the browser comes back to. Browsers open spare connections ahead of
/// a navigation and may send the real request on any of them, so every connection is read as its
/// bytes arrive; only a callback carrying this sign-in's state and a code ends the wait. Anything
/// else (another page, a replay, a forged state) is answered and dropped, and the wait goes on.
class LoopbackCallback
{
public:
    explicit LoopbackCallback(QString state)
        : m_state(std::move(state))
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { takeConnections(); });
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, &m_server, [this] { finish(QString()); });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }

    /// `done` gets the code, or an empty text when the time runs out first.
    void await(Completion<QString> done, std::chrono::milliseconds timeout)
    {
        m_done = std::move(done);
        if (m_code) {
            finish(*m_code);
            return;
        }
        m_timer.start(timeout);
    }

private:
    static constexpr qsizetype headLimit = 8192;

    void takeConnections()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] { read(socket, *head); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void read(QTcpSocket* socket, QByteArray& head)
    {
        head += socket->read(headLimit - head.size() + 1);
        const qsizetype lineEnd = head.indexOf("\r\n");
        if (lineEnd < 0) {
            if (head.size() > headLimit) {
                socket->abort();
            }
            return;
        }
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        // "GET /callback?code=…&state=… HTTP/1.1"
        const QList<QByteArray> requestLine = head.left(lineEnd).split(' ');
        const QUrl answer(QString::fromLatin1(requestLine.value(1)));
        const QUrlQuery answered(answer);
        const QString code = answered.queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
        const bool ours = requestLine.value(0) == "GET" && answer.path() == u"/callback"
            && answered.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded) == m_state && !code.isEmpty();
        socket->write(ours ? QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n"
                                               "Connection: close\r\n\r\nYou can close this page and return to "
                                               "Corvane.\n")
                           : QByteArrayLiteral("HTTP/1.1 404 Not Found\r\nContent-Type: text/plain; charset=utf-8\r\n"
                                               "Connection: close\r\n\r\nThis is not the answer Corvane is "
                                               "waiting for.\n"));
        socket->flush();
        socket->disconnectFromHost();
        if (!ours) {
            print("Drive sign-in: an answer that did not match the request was refused");
            return;
        }
        m_code = code;
        if (m_done) {
            finish(code);
        }
    }

    void finish(const QString& code)
    {
        m_timer.stop();
        if (m_done) {
            Completion<QString> done = std::move(m_done);
            m_done = nullptr;
            done(code);
        }
    }

    QString m_state;
    QTcpServer m_server;
    QTimer m_timer;
    Completion<QString> m_done;
    std::optional<QString> m_code;
};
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
    const QString state = randomText(32);
    auto callback = std::make_unique<LoopbackCallback>(state);
    if (!callback->listen()) {
        co_return signInError(QStringLiteral("The sign-in could not listen for Google's answer."));
    }
    const QString redirect = QStringLiteral("http://127.0.0.1:%1/callback").arg(callback->port());
    const QString verifier = randomText(64);
    const QString challenge
        = QString::fromLatin1(QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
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

    auto answering = awaitCallback<QString>(
        [callback = callback.get(), timeout](Completion<QString> done) { callback->await(std::move(done), timeout); });
    const QString code = co_await std::move(answering);
    callback.reset();
    if (code.isEmpty()) {
        co_return signInError(drivesignin::noAnswerText);
    }

    HttpRequest exchange = HttpRequest::post(m_config.tokenUrl,
        formBody(clientFields(m_config)
            + QList<std::pair<QString, QString>> { { QStringLiteral("code"), code },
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
        formBody(clientFields(config)
            + QList<std::pair<QString, QString>> { { QStringLiteral("grant_type"), QStringLiteral("refresh_token") },
                { QStringLiteral("refresh_token"), old.refreshToken.reveal() } }),
        "application/x-www-form-urlencoded");
    // The refresh token came from the keyring and is as good as a password to the account.
    request.carriesSecret = true;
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
