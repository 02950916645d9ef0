#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace corvane::test {

struct RecordedRequest;

/// One piece of a streamed reply, sent after waiting `delayBefore`.
struct ScriptedChunk
{
    QByteArray bytes;
    std::chrono::milliseconds delayBefore { 0 };
    /// When not empty, the chunk waits (after its delay) until the test calls
    /// `ScriptedServer::release()` with this name: a reply held in the middle for as long as the
    /// test looks at it, however slowly the machine runs.
    QString heldUntil;
};

/// What the server answers to one request.
struct ScriptedResponse
{
    int status = 200;
    /// Sent as given; "Content-Type" defaults to "application/json" when absent.
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    /// The whole body at once, unless `chunks` is not empty.
    QByteArray body;
    /// A streamed body: each chunk is flushed on its own, after its delay. Sent with chunked
    /// transfer encoding, or with the given "Content-Length" when `headers` has one.
    std::vector<ScriptedChunk> chunks;
    /// After the chunks, drop the connection without ending the body properly (a cut stream).
    /// Qt does not always notice a cut right after a whole chunk of a chunked body; declare a
    /// longer "Content-Length" where a test needs the cut seen every time.
    bool cutAfterChunks = false;
    /// Wait before answering at all (the status line is not sent until then).
    std::chrono::milliseconds delay { 0 };

    static ScriptedResponse json(QByteArray body, int status = 200);
    /// A whole (not streamed) chat-completions answer whose one message says `content`.
    static ScriptedResponse chatCompletion(const std::string& content);
    /// A chat-completions answer saying `content` as `request` asked for it: streamed in one piece
    /// when its body asks for a stream, else whole.
    static ScriptedResponse chatAnswer(const RecordedRequest& request, const std::string& content);
    /// The support service's answer to a ticket it sent on: the mail relay's report of one accepted
    /// recipient.
    static ScriptedResponse ticketAccepted();
    /// A server-sent event stream, one chunk per element, each after `gap`.
    static ScriptedResponse eventStream(
        std::vector<QByteArray> chunks, std::chrono::milliseconds gap = std::chrono::milliseconds { 0 });
};

/// A request as the server received it.
struct RecordedRequest
{
    QByteArray method;
    QString path;
    /// The query string without "?" (empty when none).
    QString query;
    /// Header names in lower case.
    std::multimap<QByteArray, QByteArray> headers;
    QByteArray body;

    /// The first value of a header (name in any case), or empty.
    QByteArray header(const QByteArray& name) const;
};

/// The text of the first "system" message of a chat-completions request body; empty when it has none.
QString systemMessageOf(const QString& body);

/// The text of the last message of a chat-completions request, a string or its text blocks joined;
/// empty when it has none.
QString lastMessageOf(const RecordedRequest& request);

/// A local HTTP server on 127.0.0.1 (a free port) that replays scripted exchanges and records every
/// request it gets. It serves from its own threads; scripting and reading the record are safe from
/// the test's thread at any time. The destructor stops the server and waits for its threads,
/// cutting short any scripted delay still running.
///
/// Each `on()` queues one response for a method and path; requests take the queued responses in
/// order and the last one keeps answering. A request nothing was scripted for gets 404 with a
/// body naming it.
class ScriptedServer
{
public:
    ScriptedServer();
    /// Listens on `address`, one of this machine's own ("192.0.2.2"), instead of 127.0.0.1: a server
    /// the program takes for one on another computer, though nothing leaves the machine.
    explicit ScriptedServer(const QString& address);
    /// A certificate and its key, PEM files.
    struct Tls
    {
        QString certificateFile;
        QString keyFile;
    };
    /// Serves https on 127.0.0.1 with the given certificate; `baseUrl()` says "https".
    explicit ScriptedServer(const Tls& tls);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    /// "http://127.0.0.1:<port>" (or the address listened on; "https" when over TLS) without a
    /// trailing slash.
    QUrl baseUrl() const;
    /// `baseUrl()` with the given path ("/v1/models").
    QUrl url(const QString& path) const;

    void on(const QByteArray& method, const QString& path, ScriptedResponse response);

    /// Answers every request for a method and path with what `respond` makes of it (a service whose
    /// answer depends on the request, such as one vector per text sent). It runs on the server's
    /// threads, several at once; queued `on()` responses for the same route are used first.
    using Responder = std::function<ScriptedResponse(const RecordedRequest&)>;
    void respond(const QByteArray& method, const QString& path, Responder respond);

    /// Loads exchanges recorded in a JSON file and queues them as `on()` would:
    ///   {"exchanges": [{"request": {"method": "POST", "path": "/v1/chat/completions"},
    ///                   "response": {"status": 200, "headers": {"Content-Type": "text/event-stream"},
    ///                                "body": "…" or any JSON value (sent compact),
    ///                                "chunks": ["data: …\n\n", …], "chunkDelayMs": 5,
    ///                                "cut": false, "delayMs": 0}}]}
    /// Only "request.path" is required; "method" defaults to GET, "status" to 200.
    /// Returns false and leaves the script unchanged when the file cannot be read or does not
    /// match the format; `error` then says why.
    bool loadExchanges(const QString& filePath, QString* error = nullptr);

    /// Lets every chunk held until `hold` go on (now and for chunks reaching it later).
    void release(const QString& hold);

    /// Off: requests are answered but no longer recorded. A benchmark's thousands of embedding
    /// requests would otherwise keep every text they carried, and its memory figures with them.
    void setRecording(bool on);

    std::vector<RecordedRequest> requests() const;
    /// The requests received so far for one method and path.
    std::vector<RecordedRequest> requestsTo(const QByteArray& method, const QString& path) const;

private:
    ScriptedServer(const QString& address, const std::optional<Tls>& tls);

    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace corvane::test
