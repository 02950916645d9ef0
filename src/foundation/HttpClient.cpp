#include "foundation/HttpClient.h"

#include "foundation/LineReader.h"
#include "foundation/NetworkAddress.h"
#include "foundation/PrivateFiles.h"
#include "foundation/SecretValues.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <coroutine>
#include <filesystem>
#include <optional>

namespace corvane {

AppError programQuittingError()
{
    return AppError(httpErrorDomain, int(HttpError::Network), QStringLiteral("The program is quitting."));
}

namespace detail {

AppError httpFailure(HttpError code, QString message)
{
    return AppError(httpErrorDomain, int(code), std::move(message));
}

QString httpDurationText(std::chrono::milliseconds duration)
{
    if (duration < std::chrono::seconds(1)) {
        return QStringLiteral("%1 ms").arg(duration.count());
    }
    return QStringLiteral("%1 s").arg(QString::number(double(duration.count()) / 1000.0, 'g', 3));
}

// Qt's own error strings can quote the whole address, query string and all, and query strings
// carry API keys; so failures are described from the error code alone.
QString httpNetworkMessage(int code)
{
    switch (QNetworkReply::NetworkError(code)) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("The server refused the connection.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("The server closed the connection before the reply was complete.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("The server's address could not be found.");
    // What Qt reports when the system finds no way to the server, as on a computer that is offline.
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("The server could not be reached: this computer may be offline, or its network "
                              "has no route to the server.");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("The connection to the server timed out.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("A secure connection to the server could not be established.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("The network is not available.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("The proxy server could not be used.");
    case QNetworkReply::ProtocolFailure:
        return QStringLiteral("The server's reply was malformed or incomplete.");
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("The server redirected the request to another server; it was not followed "
                              "because the request carries credentials.");
    default:
        return QStringLiteral("The connection failed (network error %1).").arg(code);
    }
}

// A status that came with an HTTP answer is the caller's to judge; only the errors that mean
// the exchange itself broke are failures.
bool httpErrorIsTransportFailure(QNetworkReply::NetworkError error, int status)
{
    if (error == QNetworkReply::NoError) {
        return false;
    }
    // Qt reports an error status through several families of codes (a 400 arrives as
    // ProtocolInvalidOperationError, outside the content and server ranges), so the status itself
    // decides: a reply that carried an error status is an answer, not a broken connection.
    const bool statusError
        = (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::ProtocolUnknownError && error <= QNetworkReply::ProtocolFailure)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    return !((statusError && status > 0) || status >= 400);
}

AppError httpStatusFailure(int status)
{
    return httpFailure(HttpError::HttpStatus, QStringLiteral("The server answered with status %1.").arg(status));
}

/// What a thread other than the application's needs for its requests: a manager, and an object
/// to queue resumptions on. The manager goes first as the thread ends, so the transfers its
/// replies take along still find the object to queue on.
struct ThreadNetwork
{
    std::unique_ptr<QObject> anchor = std::make_unique<QObject>();
    std::unique_ptr<QNetworkAccessManager> manager;
};

ThreadNetwork& threadNetwork()
{
    thread_local ThreadNetwork network;
    return network;
}

/// An object that lives as long as the calling thread, to queue resumptions on.
QObject* resumeAnchor()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application && application->thread() == QThread::currentThread()) {
        return application;
    }
    return threadNetwork().anchor.get();
}

/// One running exchange: owns its reply, enforces time-outs and caps, and lets one coroutine wait
/// for "something happened" (bytes, headers, the end). Lives on the thread that started it.
class HttpTransfer : public QObject
{
public:
    HttpTransfer(QNetworkReply* reply, const HttpRequest& request)
        : m_reply(reply)
        , m_maxBytes(request.maxResponseBytes)
        , m_maxLineBytes(request.maxLineBytes)
    {
        connect(reply, &QNetworkReply::readyRead, this, [this] { touchAndWake(); });
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { onHeaders(); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this] { touch(); });
        connect(reply, &QNetworkReply::uploadProgress, this, [this] { touch(); });
        connect(reply, &QNetworkReply::finished, this, [this] { onFinished(); });
        connect(reply, &QObject::destroyed, this, [this] {
            // The client (and with it the manager that owns every reply) went away mid-exchange, or
            // once the reply had finished but before what it held was read: the reply's bytes went
            // with it, so the caller learns that the program is quitting rather than getting an
            // empty answer with no status.
            if (!m_finished || !m_drained) {
                if (!m_failure) {
                    m_failure = programQuittingError();
                }
                m_finished = true;
                wake();
            }
        });
        if (request.urlFromOutside) {
            connect(reply, &QNetworkReply::redirected, this, [this](const QUrl& target) {
                const QString scheme = target.scheme().toLower();
                if (scheme == u"http" || scheme == u"https") {
                    Q_EMIT m_reply->redirectAllowed();
                } else {
                    abort(HttpError::DisallowedScheme,
                        QStringLiteral("The server redirected to an address that is not http or https."));
                }
            });
        }
        if (request.timeout.count() > 0) {
            m_totalTimer.setSingleShot(true);
            connect(&m_totalTimer, &QTimer::timeout, this, [this, limit = request.timeout] {
                abort(HttpError::Timeout,
                    QStringLiteral("The request took longer than %1.").arg(httpDurationText(limit)));
            });
            m_totalTimer.start(request.timeout);
        }
        if (request.inactivityTimeout.count() > 0) {
            m_idleTimer.setSingleShot(true);
            connect(&m_idleTimer, &QTimer::timeout, this, [this, limit = request.inactivityTimeout] {
                abort(
                    HttpError::Timeout, QStringLiteral("The server sent nothing for %1.").arg(httpDurationText(limit)));
            });
            m_idleTimer.start(request.inactivityTimeout);
        }
    }

    ~HttpTransfer() override
    {
        if (QNetworkReply* reply = m_reply.data()) {
            disconnect(reply, nullptr, this, nullptr);
            if (!reply->isFinished()) {
                reply->abort();
            }
            reply->deleteLater();
        }
    }

    /// Resumes the awaiting coroutine after the next event; never resumes a destroyed frame,
    /// because an awaiter that dies unresumed withdraws itself.
    struct ChangeAwaiter
    {
        HttpTransfer* transfer;
        std::coroutine_handle<> handle;

        bool await_ready() const noexcept { return transfer->m_finished; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept
        {
            handle = awaiting;
            transfer->m_waiter = awaiting;
        }
        void await_resume() const noexcept { }
        ~ChangeAwaiter()
        {
            if (handle && transfer->m_waiter == handle) {
                transfer->m_waiter = nullptr;
            }
        }
    };
    ChangeAwaiter changed() { return ChangeAwaiter { this, nullptr }; }

    bool isFinished() const { return m_finished; }
    bool headersKnown() const
    {
        return m_finished || (m_reply && m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());
    }
    const std::optional<AppError>& failure() const { return m_failure; }
    bool wasCancelled() const { return m_failure && isHttpError(*m_failure, HttpError::Cancelled); }
    qint64 received() const { return m_received; }
    qsizetype maxLineBytes() const { return m_maxLineBytes; }

    qint64 announcedLength() const
    {
        if (!m_reply) {
            return -1;
        }
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        return length.isValid() ? length.toLongLong() : -1;
    }

    HttpResponse head() const
    {
        HttpResponse response;
        if (m_reply) {
            response.status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            response.headers = m_reply->rawHeaderPairs();
            response.url = m_reply->url();
        }
        return response;
    }

    /// The bytes the reply holds now. Past the size cap the transfer is aborted and nothing is
    /// returned.
    QByteArray takeAvailable()
    {
        // After a broken connection the reply still holds what arrived before the break.
        if (!m_reply || !m_reply->isOpen() || m_aborted) {
            return QByteArray();
        }
        // Read after the end, the reply has handed over all it will ever hold.
        m_drained = m_finished;
        QByteArray bytes = m_reply->readAll();
        m_received += bytes.size();
        if (m_maxBytes > 0 && m_received > m_maxBytes) {
            abortTooLarge();
            return QByteArray();
        }
        return bytes;
    }

    /// Ends the exchange with `code` unless it has already failed. A reply that has finished but
    /// is still being read fails too: a cap or a cancel applies to what the caller gets, not
    /// only to what is still in transit.
    void abort(HttpError code, QString message)
    {
        if (m_failure) {
            return;
        }
        m_failure = httpFailure(code, std::move(message));
        m_aborted = true;
        if (m_finished) {
            return;
        }
        if (m_reply) {
            // Emits finished() at once, which records the end and wakes the waiter.
            m_reply->abort();
        }
        if (!m_finished) {
            m_finished = true;
            wake();
        }
    }

    void abortTooLarge()
    {
        abort(HttpError::TooLarge, QStringLiteral("The reply is larger than the allowed %1 bytes.").arg(m_maxBytes));
    }

private:
    void touch()
    {
        if (m_idleTimer.isActive()) {
            m_idleTimer.start();
        }
    }

    void touchAndWake()
    {
        touch();
        wake();
    }

    void onHeaders()
    {
        touch();
        // Refuse a body announced too large before any of it is read.
        const qint64 announced = announcedLength();
        if (m_maxBytes > 0 && announced > m_maxBytes) {
            abortTooLarge();
            return;
        }
        wake();
    }

    void onFinished()
    {
        m_totalTimer.stop();
        m_idleTimer.stop();
        if (!m_failure && m_reply) {
            const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const QNetworkReply::NetworkError error = m_reply->error();
            const QString scheme = m_reply->request().url().scheme();
            if (error == QNetworkReply::ProtocolUnknownError && (scheme == u"http" || scheme == u"https")) {
                // Qt refuses a redirect to a scheme it cannot speak before asking us about it.
                m_failure = httpFailure(HttpError::DisallowedScheme,
                    QStringLiteral("The server redirected to an address that is not http or https."));
            } else if (httpErrorIsTransportFailure(error, status)) {
                m_failure = httpFailure(HttpError::Network, httpNetworkMessage(int(error)));
            }
        }
        m_finished = true;
        wake();
    }

    void wake()
    {
        if (!m_waiter || m_resumeQueued) {
            return;
        }
        m_resumeQueued = true;
        // Resumed from the event loop rather than from inside the reply's signal: the coroutine
        // may drop the last reference to this transfer, which must not happen while the reply is
        // still emitting. The target is an object that lasts as long as this thread (the
        // application object on its own) so that no event is delivered to an object that the
        // resumed code destroys.
        QMetaObject::invokeMethod(
            resumeAnchor(),
            [self = QPointer<HttpTransfer>(this)] {
                if (self) {
                    self->resumeWaiter();
                }
            },
            Qt::QueuedConnection);
    }

    void resumeWaiter()
    {
        m_resumeQueued = false;
        if (std::coroutine_handle<> waiter = std::exchange(m_waiter, nullptr)) {
            // Nothing of `this` may be touched after this line: the resumed code may destroy it.
            waiter.resume();
        }
    }

    QPointer<QNetworkReply> m_reply;
    QTimer m_totalTimer;
    QTimer m_idleTimer;
    std::optional<AppError> m_failure;
    bool m_finished = false;
    // Ended by us (cap, time-out, cancel): whatever the reply still holds is not handed out.
    bool m_aborted = false;
    // Everything the finished reply held has been taken.
    bool m_drained = false;
    std::coroutine_handle<> m_waiter;
    bool m_resumeQueued = false;
    qint64 m_received = 0;
    qint64 m_maxBytes;
    qsizetype m_maxLineBytes;
};

Failure httpDiscardPart(QFile& part, AppError error)
{
    part.close();
    part.remove();
    return Failure(std::move(error));
}

QCoro::Task<Result<QByteArray>> httpCollectBody(std::shared_ptr<HttpTransfer> transfer)
{
    QByteArray body;
    for (;;) {
        const bool finished = transfer->isFinished();
        body += transfer->takeAvailable();
        if (transfer->failure()) {
            co_return Failure(*transfer->failure());
        }
        if (finished) {
            co_return body;
        }
        co_await transfer->changed();
    }
}

QCoro::AsyncGenerator<QByteArray> httpStreamLines(std::shared_ptr<HttpTransfer> transfer)
{
    if (!transfer) {
        co_return;
    }
    LineReader reader(transfer->maxLineBytes());
    for (;;) {
        const bool finished = transfer->isFinished();
        const QByteArray bytes = transfer->takeAvailable();
        if (!bytes.isEmpty()) {
            reader.feed(bytes);
        }
        while (std::optional<QByteArray> line = reader.nextLine()) {
            co_yield *line;
            if (transfer->wasCancelled()) {
                co_return;
            }
        }
        if (reader.overflowed()) {
            transfer->abort(HttpError::TooLarge,
                QStringLiteral("A line of the reply is longer than the allowed %1 bytes.")
                    .arg(transfer->maxLineBytes()));
        }
        if (transfer->wasCancelled()) {
            co_return;
        }
        if (transfer->failure()) {
            throw AppException(*transfer->failure());
        }
        if (finished) {
            while (std::optional<QByteArray> line = reader.finish()) {
                co_yield *line;
            }
            co_return;
        }
        co_await transfer->changed();
    }
}

} // namespace detail

HttpRequest HttpRequest::get(QUrl url)
{
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

HttpRequest HttpRequest::post(QUrl url, QByteArray body, QByteArray contentType)
{
    HttpRequest request;
    request.method = "POST";
    request.url = std::move(url);
    request.body = std::move(body);
    request.setHeader("Content-Type", contentType);
    return request;
}

void HttpRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    headers.removeIf([&name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({ name, value });
}

QByteArray HttpResponse::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return QByteArray();
}

QCoro::AsyncGenerator<QByteArray> HttpStream::lines()
{
    return detail::httpStreamLines(m_transfer);
}

QCoro::Task<Result<QByteArray>> HttpStream::readAll()
{
    return detail::httpCollectBody(m_transfer);
}

HttpClient::HttpClient(QUrl baseUrl, std::shared_ptr<const SecretValues> secrets)
    : m_manager(std::make_unique<QNetworkAccessManager>())
    , m_baseUrl(std::move(baseUrl))
    , m_secrets(std::move(secrets))
{
    // Each transfer owns its reply and deletes it; automatic deletion would race with that.
    m_manager->setAutoDeleteReplies(false);
}

HttpClient::~HttpClient() = default;

QUrl HttpClient::resolve(const QUrl& url) const
{
    if (!url.isRelative()) {
        return url;
    }
    if (!m_baseUrl.isValid() || m_baseUrl.isRelative()) {
        return QUrl();
    }
    QUrl base = m_baseUrl;
    if (!base.path().endsWith(u'/')) {
        base.setPath(base.path() + u'/');
    }
    return base.resolved(url);
}

namespace detail {

bool carriesCredentials(const HttpHeaders& headers)
{
    for (const auto& header : headers) {
        if (SecretValues::namesCredential(header.first)) {
            return true;
        }
    }
    return false;
}

bool carriesCredentials(const HttpRequest& request, const SecretValues* secrets)
{
    if (request.carriesSecret || carriesCredentials(request.headers)) {
        return true;
    }
    if (!secrets) {
        return false;
    }
    const QByteArray address = request.url.toEncoded();
    if (secrets->occurIn(address) || secrets->occurIn(QUrl::fromPercentEncoding(address).toUtf8())) {
        return true;
    }
    for (const auto& header : request.headers) {
        if (secrets->occurIn(header.second)) {
            return true;
        }
    }
    return false;
}

bool carriesSecret(const HttpRequest& request, const SecretValues* secrets)
{
    return carriesCredentials(request, secrets) || (secrets && secrets->occurIn(request.body));
}

} // namespace detail

QNetworkAccessManager& HttpClient::managerHere()
{
    if (m_manager->thread() == QThread::currentThread()) {
        return *m_manager;
    }
    // A reply belongs to the manager's thread: a request made on another thread goes through a
    // manager of that thread, shared by every client there and let go as the thread ends.
    std::unique_ptr<QNetworkAccessManager>& local = detail::threadNetwork().manager;
    if (!local) {
        local = std::make_unique<QNetworkAccessManager>();
        local->setAutoDeleteReplies(false);
    }
    return *local;
}

HttpClient::Started HttpClient::start(const HttpRequest& request, const CancelToken& token)
{
    const QUrl url = resolve(request.url);
    if (!url.isValid() || url.isRelative() || (url.host().isEmpty() && url.scheme().startsWith(u"http"))) {
        return Failure(detail::httpFailure(HttpError::InvalidUrl, QStringLiteral("The address is not a valid URL.")));
    }
    const QString scheme = url.scheme().toLower();
    if (request.urlFromOutside && scheme != u"http" && scheme != u"https") {
        return Failure(detail::httpFailure(
            HttpError::DisallowedScheme, QStringLiteral("Only http and https addresses are allowed.")));
    }
    // Keys travel in clear only to this computer: every keyed send of the program meets this one
    // rule, a value of the secret store wherever the sender put it. The body is searched only for
    // the sends the rule may refuse.
    if (!keyMayTravelTo(url) && detail::carriesSecret(request, m_secrets.get())) {
        return Failure(detail::httpFailure(HttpError::KeyInClear,
            QStringLiteral("A key is only sent over https to a server on another computer. Change the address to "
                           "https.")));
    }
    QNetworkRequest networkRequest(url);
    for (const auto& [name, value] : request.headers) {
        networkRequest.setRawHeader(name, value);
    }
    // A key must only ever reach the server it was meant for: Qt would carry every header across a
    // redirect to any host, so a request with credentials follows redirects within its origin only.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
        !request.followRedirects                                   ? QNetworkRequest::ManualRedirectPolicy
            : detail::carriesCredentials(request, m_secrets.get()) ? QNetworkRequest::SameOriginRedirectPolicy
            : request.urlFromOutside                               ? QNetworkRequest::UserVerifiedRedirectPolicy
                                                                   : QNetworkRequest::NoLessSafeRedirectPolicy);

    QNetworkAccessManager& manager = managerHere();
    QNetworkReply* reply = nullptr;
    if (request.method == "GET" && request.body.isEmpty()) {
        reply = manager.get(networkRequest);
    } else if (request.method == "HEAD") {
        reply = manager.head(networkRequest);
    } else {
        reply = manager.sendCustomRequest(networkRequest, request.method, request.body);
    }
    auto transfer = std::make_shared<detail::HttpTransfer>(reply, request);
    token.onCancel(transfer.get(),
        [raw = transfer.get()] { raw->abort(HttpError::Cancelled, QStringLiteral("The request was cancelled.")); });
    return transfer;
}

QCoro::Task<Result<HttpResponse>> HttpClient::send(HttpRequest request, CancelToken token)
{
    return sendStarted(start(request, token), request.failOnHttpError);
}

QCoro::Task<Result<HttpStream>> HttpClient::openStream(HttpRequest request, CancelToken token)
{
    return streamStarted(start(request, token), request.failOnHttpError);
}

QCoro::Task<Result<HttpResponse>> HttpClient::download(
    HttpRequest request, QString filePath, DownloadProgress progress, CancelToken token)
{
    return downloadStarted(start(request, token), std::move(filePath), std::move(progress));
}

QCoro::Task<Result<HttpResponse>> HttpClient::sendStarted(Started started, bool failOnHttpError)
{
    if (!started) {
        co_return Failure(started.error());
    }
    std::shared_ptr<detail::HttpTransfer> transfer = std::move(started).value();
    auto collecting = detail::httpCollectBody(transfer);
    Result<QByteArray> body = co_await std::move(collecting);
    if (!body) {
        co_return Failure(body.error());
    }
    HttpResponse response = transfer->head();
    response.body = std::move(body).value();
    if (failOnHttpError && !response.isSuccess()) {
        co_return Failure(detail::httpStatusFailure(response.status));
    }
    co_return response;
}

QCoro::Task<Result<HttpStream>> HttpClient::streamStarted(Started started, bool failOnHttpError)
{
    if (!started) {
        co_return Failure(started.error());
    }
    std::shared_ptr<detail::HttpTransfer> transfer = std::move(started).value();
    // A reply that fails after its headers still opens: the lines that arrived before the
    // failure are read first, and the failure ends the line stream.
    while (!transfer->failure() && !transfer->headersKnown()) {
        co_await transfer->changed();
    }
    if (transfer->head().status == 0) {
        co_return Failure(transfer->failure().value_or(
            detail::httpFailure(HttpError::Network, QStringLiteral("The server sent no reply."))));
    }
    HttpStream stream;
    stream.m_head = transfer->head();
    stream.m_transfer = std::move(transfer);
    if (failOnHttpError && !stream.isSuccess()) {
        co_return Failure(detail::httpStatusFailure(stream.status()));
    }
    co_return stream;
}

QCoro::Task<Result<HttpResponse>> HttpClient::downloadStarted(
    Started started, QString filePath, DownloadProgress progress)
{
    if (!started) {
        co_return Failure(started.error());
    }
    std::shared_ptr<detail::HttpTransfer> transfer = std::move(started).value();
    const QString partPath = filePath + QStringLiteral(".part");
    makePrivateFolder(QFileInfo(filePath).absolutePath());
    QFile part(partPath);
    if (!part.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        transfer->abort(HttpError::File, QString());
        co_return detail::httpDiscardPart(
            part, detail::httpFailure(HttpError::File, QStringLiteral("The download file could not be created.")));
    }

    std::optional<HttpResponse> head;
    for (;;) {
        const bool finished = transfer->isFinished();
        if (!head && !transfer->failure() && transfer->headersKnown()) {
            head = transfer->head();
            if (!head->isSuccess()) {
                transfer->abort(HttpError::HttpStatus, QString());
                co_return detail::httpDiscardPart(part, detail::httpStatusFailure(head->status));
            }
        }
        const QByteArray bytes = transfer->takeAvailable();
        if (transfer->failure()) {
            co_return detail::httpDiscardPart(part, *transfer->failure());
        }
        if (!bytes.isEmpty()) {
            if (part.write(bytes) != bytes.size()) {
                transfer->abort(HttpError::File, QString());
                co_return detail::httpDiscardPart(part,
                    detail::httpFailure(HttpError::File, QStringLiteral("The download could not be written to disk.")));
            }
            if (progress) {
                progress(transfer->received(), transfer->announcedLength());
            }
        }
        if (finished) {
            break;
        }
        co_await transfer->changed();
    }

    if (!part.flush() || (part.close(), part.error() != QFileDevice::NoError)) {
        co_return detail::httpDiscardPart(
            part, detail::httpFailure(HttpError::File, QStringLiteral("The download could not be written to disk.")));
    }
    // rename(2) replaces an existing file in one step, so readers never see a half-written file.
    std::error_code renameError;
    std::filesystem::rename(
        QFile::encodeName(partPath).toStdString(), QFile::encodeName(filePath).toStdString(), renameError);
    if (renameError) {
        co_return detail::httpDiscardPart(part,
            detail::httpFailure(HttpError::File, QStringLiteral("The downloaded file could not be moved into place.")));
    }
    co_return head.value_or(transfer->head());
}

namespace {

/// The total size a partial reply names ("bytes 100-199/200"), or -1 when it names none or its
/// range does not start at `offset`.
qint64 httpContentRangeTotal(const QByteArray& value, qint64 offset)
{
    const QByteArray text = value.trimmed();
    if (!text.startsWith("bytes ")) {
        return -1;
    }
    const qsizetype dash = text.indexOf('-');
    const qsizetype slash = text.indexOf('/');
    if (dash < 0 || slash < dash) {
        return -1;
    }
    bool startRead = false;
    bool totalRead = false;
    const qint64 start = text.mid(6, dash - 6).toLongLong(&startRead);
    const qint64 total = text.mid(slash + 1).toLongLong(&totalRead);
    return startRead && totalRead && start == offset ? total : -1;
}

AppError httpWrongSize(qint64 size)
{
    return detail::httpFailure(HttpError::WrongSize,
        QStringLiteral("The server's file is not the size this download must have (%1 bytes).").arg(size));
}

} // namespace

QCoro::Task<Result<HttpResponse>> HttpClient::resumeDownload(
    HttpRequest request, QString filePath, qint64 size, DownloadProgress progress, CancelToken token)
{
    const QString partPath = filePath + QStringLiteral(".part");
    const qint64 onDisk = QFileInfo(partPath).isFile() ? QFileInfo(partPath).size() : 0;
    // A part as long as the file or longer cannot be continued: it is fetched again whole.
    const qint64 offset = onDisk > 0 && onDisk < size ? onDisk : 0;
    if (offset == 0 && onDisk > 0) {
        QFile::remove(partPath);
    }
    if (offset > 0) {
        request.setHeader("Range", "bytes=" + QByteArray::number(offset) + '-');
    }
    return resumeStarted(start(request, token), std::move(filePath), offset, size, std::move(progress));
}

QCoro::Task<Result<HttpResponse>> HttpClient::resumeStarted(
    Started started, QString filePath, qint64 offset, qint64 size, DownloadProgress progress)
{
    if (!started) {
        co_return Failure(started.error());
    }
    std::shared_ptr<detail::HttpTransfer> transfer = std::move(started).value();
    const QString partPath = filePath + QStringLiteral(".part");
    makePrivateFolder(QFileInfo(filePath).absolutePath());
    QFile part(partPath);
    // What is on disk is kept until the reply says it may be continued.
    const auto keepPart = [&part](AppError error) -> Failure {
        part.close();
        return Failure(std::move(error));
    };
    while (!transfer->failure() && !transfer->headersKnown()) {
        co_await transfer->changed();
    }
    // A cut may end the reply before this coroutine saw its headers: the bytes that came before
    // the cut are still read and kept, so only a reply without a status ends here.
    const HttpResponse head = transfer->head();
    if (head.status == 0) {
        co_return keepPart(transfer->failure().value_or(
            detail::httpFailure(HttpError::Network, QStringLiteral("The server sent no reply."))));
    }
    if (!head.isSuccess()) {
        transfer->abort(HttpError::HttpStatus, QString());
        // 416: the range lies past the file's end, so what is on disk is not a start of it.
        if (head.status == 416) {
            QFile::remove(partPath);
        }
        co_return Failure(detail::httpStatusFailure(head.status));
    }
    qint64 written = 0;
    qint64 announcedTotal = -1;
    if (head.status == 206 && offset > 0) {
        written = offset;
        announcedTotal = httpContentRangeTotal(head.header("Content-Range"), offset);
        if (announcedTotal < 0) {
            transfer->abort(HttpError::WrongSize, QString());
            co_return Failure(detail::httpFailure(
                HttpError::Network, QStringLiteral("The server answered the rest of the file with another part.")));
        }
    } else {
        // A whole file: the range was ignored, so the file starts afresh.
        const qint64 length = transfer->announcedLength();
        announcedTotal = length;
    }
    if (announcedTotal >= 0 && announcedTotal != size) {
        transfer->abort(HttpError::WrongSize, QString());
        QFile::remove(partPath);
        co_return Failure(httpWrongSize(size));
    }
    const QIODevice::OpenMode mode
        = written > 0 ? QIODevice::WriteOnly | QIODevice::Append : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!part.open(mode)) {
        transfer->abort(HttpError::File, QString());
        co_return detail::httpDiscardPart(
            part, detail::httpFailure(HttpError::File, QStringLiteral("The download file could not be created.")));
    }
    for (;;) {
        const bool finished = transfer->isFinished();
        const QByteArray bytes = transfer->takeAvailable();
        if (!bytes.isEmpty()) {
            if (written + bytes.size() > size) {
                transfer->abort(HttpError::WrongSize, QString());
                co_return detail::httpDiscardPart(part, httpWrongSize(size));
            }
            // Flushed as it comes: the bytes progress counts are on disk, where a later try
            // continues from them even when this process ends first.
            if (part.write(bytes) != bytes.size() || !part.flush()) {
                transfer->abort(HttpError::File, QString());
                co_return detail::httpDiscardPart(part,
                    detail::httpFailure(HttpError::File, QStringLiteral("The download could not be written to disk.")));
            }
            written += bytes.size();
            if (progress) {
                progress(written, size);
            }
        }
        if (transfer->failure()) {
            part.flush();
            co_return keepPart(*transfer->failure());
        }
        if (finished) {
            break;
        }
        co_await transfer->changed();
    }
    if (!part.flush() || (part.close(), part.error() != QFileDevice::NoError)) {
        co_return detail::httpDiscardPart(
            part, detail::httpFailure(HttpError::File, QStringLiteral("The download could not be written to disk.")));
    }
    // A reply may end early yet read as complete: what is on disk is continued next time.
    if (written < size) {
        co_return Failure(detail::httpFailure(
            HttpError::Network, QStringLiteral("The download ended before the whole file arrived.")));
    }
    std::error_code renameError;
    std::filesystem::rename(
        QFile::encodeName(partPath).toStdString(), QFile::encodeName(filePath).toStdString(), renameError);
    if (renameError) {
        co_return detail::httpDiscardPart(part,
            detail::httpFailure(HttpError::File, QStringLiteral("The downloaded file could not be moved into place.")));
    }
    co_return head;
}

} // namespace corvane
