#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>

class QNetworkAccessManager;

namespace corvane {

class SecretValues;

/// The error domain of every failure `HttpClient` reports.
inline const QString httpErrorDomain = QStringLiteral("http");

/// Codes of `AppError`s in `httpErrorDomain`.
enum class HttpError : int
{
    /// The connection failed, was refused or was cut before the reply was complete.
    Network = 1,
    /// The whole request took longer than its time-out, or the server went quiet for longer than
    /// the inactivity time-out.
    Timeout = 2,
    /// The caller's `CancelToken` was cancelled.
    Cancelled = 3,
    /// The reply (or one line of a stream) is larger than the request allows.
    TooLarge = 4,
    /// An address from outside is not http or https, or a redirect led to such an address.
    DisallowedScheme = 5,
    /// The server answered with a status outside 200–299 where the request asked to fail on that.
    HttpStatus = 6,
    /// The address is not a valid absolute URL (a relative one with no base address to resolve it).
    InvalidUrl = 7,
    /// A download could not write its file.
    File = 8,
    /// The request carries a key or token and would send it in clear (plain http) to another
    /// computer; nothing was sent.
    KeyInClear = 9,
    /// A download of known size announced or delivered another size: it is not the file asked for.
    WrongSize = 10,
};

inline bool isHttpError(const AppError& error, HttpError code)
{
    return error.domain() == httpErrorDomain && error.code() == int(code);
}

/// What an exchange ends with when the program's client went (a network error): the client lives
/// as long as the program, so the program is quitting.
AppError programQuittingError();

/// Header name and value pairs in the order given; names compare case-insensitively.
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

/// Everything one exchange needs, as a value.
struct HttpRequest
{
    QByteArray method = "GET";
    /// Absolute, or relative to the client's base address.
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    /// For the whole exchange, streamed reading included. Zero: none.
    std::chrono::milliseconds timeout { std::chrono::seconds(60) };
    /// Longest silence from the server once the request is sent. Zero: none.
    std::chrono::milliseconds inactivityTimeout { 0 };
    /// Cap on the reply body (after any transfer decompression). Zero: none.
    qint64 maxResponseBytes = 32 * 1024 * 1024;
    /// Cap on one line of a streamed reply.
    qsizetype maxLineBytes = 4 * 1024 * 1024;
    /// The address came from a user, a document or a server, not from the program itself: only
    /// http and https are accepted, for the address and for every redirect.
    bool urlFromOutside = false;
    /// Report a status outside 200–299 as an `HttpError::HttpStatus` failure instead of a reply.
    bool failOnHttpError = false;
    /// False: a redirect comes back as the 3xx reply itself, for callers that check every hop
    /// before following it.
    bool followRedirects = true;
    /// The request carries a credential the secret store never held (one a sign-in just
    /// received, say): it is kept to the rules of a keyed one (https, or this computer; redirects
    /// within its origin only). A value of the secret store needs no mark: the client finds it.
    bool carriesSecret = false;

    static HttpRequest get(QUrl url);
    /// A POST of `body` with its "Content-Type".
    static HttpRequest post(QUrl url, QByteArray body, QByteArray contentType = "application/json");

    /// Replaces every header of that name (any case) with one of the given value.
    void setHeader(const QByteArray& name, const QByteArray& value);
};

/// The finished reply: status, headers in the server's order, body, and the address that answered
/// (after redirects).
struct HttpResponse
{
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    QUrl url;

    /// The first value of a header (name in any case), or empty.
    QByteArray header(const QByteArray& name) const;
    bool isSuccess() const { return status >= 200 && status < 300; }
};

namespace detail {
class HttpTransfer;
/// True when the headers carry a key, a token, a cookie or credentials of another kind.
bool carriesCredentials(const HttpHeaders& headers);
/// True when the request carries a secret: by its headers' names, as its sender marked it, or one
/// of `secrets` (when given) in its address or a header's value.
bool carriesCredentials(const HttpRequest& request, const SecretValues* secrets);
/// The same, its body searched for one of `secrets` too.
bool carriesSecret(const HttpRequest& request, const SecretValues* secrets);
/// What a broken exchange tells the user, from Qt's error code alone (`QNetworkReply::NetworkError`).
QString httpNetworkMessage(int code);
} // namespace detail

/// A reply being streamed: status and headers are known, the body arrives as lines.
/// Dropping every copy of it aborts the reply.
class HttpStream
{
public:
    int status() const { return m_head.status; }
    const HttpHeaders& headers() const { return m_head.headers; }
    QByteArray header(const QByteArray& name) const { return m_head.header(name); }
    bool isSuccess() const { return m_head.isSuccess(); }

    /// The body as lines without their "\n" or "\r\n"; empty lines are kept (they end server-sent
    /// events); a last line without terminator is given too. Call it once per stream.
    ///
    /// A failure (connection cut, time-out, size cap) ends the generator with an `AppException`
    /// carrying the `AppError`, after the complete lines received before it; the unfinished line
    /// is dropped. Cancelling the token aborts the reply and ends the generator normally.
    ///
    /// Qt 6.4 now and then reports a chunked body that was cut right after a whole chunk as
    /// complete; a cut is always seen when the server announced a length. Wire formats with an
    /// end marker ("[DONE]", a final "done" record) should check for it.
    QCoro::AsyncGenerator<QByteArray> lines();

    /// The rest of the body in one piece (an error reply's explanation, say), within the caps.
    QCoro::Task<Result<QByteArray>> readAll();

private:
    friend class HttpClient;
    std::shared_ptr<detail::HttpTransfer> m_transfer;
    HttpResponse m_head;
};

/// Called as a download progresses: bytes received so far, and the announced total or -1.
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

/// HTTP over one `QNetworkAccessManager`.
///
/// Thread affinity: a client belongs to the thread that creates it (the GUI thread in the
/// program). A request is awaited on the thread that made it; one made on another thread (which
/// needs a running event loop) goes through a manager of that thread, with the same base address
/// and rules. Its work is asynchronous and never blocks the thread. Destroying the client ends the
/// requests of its own thread still running with `HttpError::Network`.
///
/// Failures are `AppError`s in `httpErrorDomain` with an `HttpError` code; a status outside
/// 200–299 is a normal reply unless `failOnHttpError` is set (downloads always check it).
/// Nothing the client logs carries a header, a body or a query string (they hold keys and the
/// user's text).
class HttpClient
{
public:
    /// `baseUrl` resolves relative request addresses; a base path is a folder, so base
    /// "https://host/v1" with "chat/completions" asks for "https://host/v1/chat/completions",
    /// while "/models" asks for "https://host/models".
    /// `secrets`: the values the secret store handed out, kept to https or this computer wherever a
    /// sender puts them; without them only marked requests and credential headers are.
    explicit HttpClient(QUrl baseUrl = QUrl(), std::shared_ptr<const SecretValues> secrets = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void setBaseUrl(QUrl baseUrl) { m_baseUrl = std::move(baseUrl); }
    const QUrl& baseUrl() const { return m_baseUrl; }
    const SecretValues* secretValues() const { return m_secrets.get(); }

    /// The request's address after resolving it against the base address (invalid if it cannot be).
    QUrl resolve(const QUrl& url) const;

    /// Sends the request and reads the whole reply.
    QCoro::Task<Result<HttpResponse>> send(HttpRequest request, CancelToken token = CancelToken());

    /// Sends the request and returns as soon as the status and headers are known; read the body
    /// with `HttpStream::lines()`. The request's time-outs and caps keep applying while streaming.
    /// Cancelling before the headers arrive fails with `HttpError::Cancelled`.
    QCoro::Task<Result<HttpStream>> openStream(HttpRequest request, CancelToken token = CancelToken());

    /// Downloads the body into `filePath`, writing "<filePath>.part" and renaming it into place
    /// once the whole body has arrived (replacing any file there). On any failure, the status
    /// included, the ".part" file is removed and `filePath` is left as it was. The reply returned
    /// has no body. `progress` is called on this thread as bytes arrive.
    QCoro::Task<Result<HttpResponse>> download(HttpRequest request, QString filePath,
        DownloadProgress progress = DownloadProgress(), CancelToken token = CancelToken());

    /// Downloads a file whose exact size is known into `filePath`, continuing "<filePath>.part"
    /// where an earlier transfer was cut: the rest is asked for with a range request, and a
    /// server that ignores the range (answering 200) sends the file afresh. The ".part" file stays
    /// after a cut or a failed status, for the next call to continue; it is removed when the reply
    /// announces or delivers another size than `size` (`HttpError::WrongSize`) or cannot be
    /// written. Complete, it is renamed to `filePath`. `progress` reports the bytes on disk
    /// against `size`.
    QCoro::Task<Result<HttpResponse>> resumeDownload(HttpRequest request, QString filePath, qint64 size,
        DownloadProgress progress = DownloadProgress(), CancelToken token = CancelToken());

private:
    using Started = Result<std::shared_ptr<detail::HttpTransfer>>;
    Started start(const HttpRequest& request, const CancelToken& token);
    QNetworkAccessManager& managerHere();
    // The coroutines touch nothing of the client once a request is under way, so a client may be
    // destroyed while they run.
    static QCoro::Task<Result<HttpResponse>> sendStarted(Started started, bool failOnHttpError);
    static QCoro::Task<Result<HttpStream>> streamStarted(Started started, bool failOnHttpError);
    static QCoro::Task<Result<HttpResponse>> downloadStarted(
        Started started, QString filePath, DownloadProgress progress);
    static QCoro::Task<Result<HttpResponse>> resumeStarted(
        Started started, QString filePath, qint64 offset, qint64 size, DownloadProgress progress);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    QUrl m_baseUrl;
    std::shared_ptr<const SecretValues> m_secrets;
};

} // namespace corvane
