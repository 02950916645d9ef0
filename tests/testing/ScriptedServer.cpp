/*
 * Runs a real HTTP or HTTPS server on a thread of its own and answers each request from what a
 * test has registered. A request is recorded first, then answered by the next queued response for
 * its method and path, else by a responder function, else with a 404 that names what was asked.
 * Test calls and server threads meet in one shared State, under its mutex. One condition variable
 * wakes handlers that sit in a delay or a hold, both when a hold is released and when the server
 * shuts down. The rest builds common replies, reads chat request bodies and loads scripted
 * exchanges from a JSON file.
 */
#include "ScriptedServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QFile>

#include <condition_variable>
#include <deque>
#include <optional>
#include <set>
#include <stdexcept>
#include <thread>
#include <tuple>

namespace corvane::test {

// All that the server's threads and the test's thread share. The server, its thread, the port and
// the address are set up by the constructor and then left as they are; the members from the mutex
// down change while requests run and are touched only under it.
struct ScriptedServer::State
{
    std::unique_ptr<httplib::Server> server;
    std::thread thread;
    bool overTls = false;
    int port = 0;
    QString address;

    mutable std::mutex mutex;
    // Serves both stopping and released holds, so every wait on it needs a predicate: a wake-up
    // may be meant for another handler.
    std::condition_variable stopSignal;
    bool stopping = false;
    // Keyed by upper-case method and path without the query. A queue that has been given a
    // response never runs empty again, since take() leaves the last one in place.
    std::map<std::pair<QByteArray, QString>, std::deque<ScriptedResponse>> script;
    std::map<std::pair<QByteArray, QString>, ScriptedServer::Responder> responders;
    std::vector<RecordedRequest> received;
    bool recording = true;
    // Names are only added, so a hold released once stays open for later chunks and requests too.
    std::set<QString> released;

    /// Waits for `duration` unless the server stops first; returns false when it is stopping.
    bool pause(std::chrono::milliseconds duration)
    {
        std::unique_lock lock(mutex);
        if (duration.count() <= 0) {
            return !stopping;
        }
        // wait_for returns the predicate's value, so a true here means stopping. A release() that
        // wakes this early finds the predicate false and the wait goes on for the time that is
        // left.
        return !stopSignal.wait_for(lock, duration, [this] { return stopping; });
    }

    /// Waits until `hold` is released unless the server stops first; returns false when it is stopping.
    bool waitFor(const QString& hold)
    {
        if (hold.isEmpty()) {
            return true;
        }
        std::unique_lock lock(mutex);
        // A hold released before the chunk is reached passes at once, so the test need not wait
        // for the request before releasing.
        stopSignal.wait(lock, [&] { return stopping || released.contains(hold); });
        return !stopping;
    }

    // The next queued response, or nothing when none was scripted. The last one repeats: with A
    // and B queued, requests get A, B, B and so on.
    std::optional<ScriptedResponse> take(const QByteArray& method, const QString& path)
    {
        std::lock_guard lock(mutex);
        auto found = script.find({ method, path });
        if (found == script.end() || found->second.empty()) {
            return std::nullopt;
        }
        // A copy, because the front element may have to stay for the next request.
        ScriptedResponse response = found->second.front();
        if (found->second.size() > 1) {
            found->second.pop_front();
        }
        return response;
    }

    // Answers one request on a server thread; several may be in here at once, so shared members
    // are reached under the mutex, and it is let go before any wait or responder call.
    void handle(const httplib::Request& request, httplib::Response& reply)
    {
        RecordedRequest recorded;
        recorded.method = QByteArray::fromStdString(request.method);
        recorded.path = QString::fromStdString(request.path);
        // The path comes without its query, which is cut from the raw target: "/a?x=1" is recorded
        // as path "/a" and query "x=1", still percent-encoded.
        const auto queryStart = request.target.find('?');
        if (queryStart != std::string::npos) {
            recorded.query = QString::fromStdString(request.target.substr(queryStart + 1));
        }
        // Names are stored in lower case so that RecordedRequest::header() finds them however the
        // client wrote them.
        for (const auto& [name, value] : request.headers) {
            recorded.headers.emplace(QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value));
        }
        recorded.body = QByteArray::fromStdString(request.body);
        {
            std::lock_guard lock(mutex);
            if (recording) {
                // Recorded before any delay or hold, so a test can see the request while its
                // answer is still pending.
                received.push_back(recorded);
            }
        }
        // The server would otherwise gzip bodies for clients that accept it, and a compressed
        // stream no longer arrives in the scripted chunks. The request object is the server's own,
        // not const; only the handler's view of it is.
        const_cast<httplib::Request&>(request).headers.erase("Accept-Encoding");
        // Likewise it would cut a body to the range the request names, over a reply the script
        // already cut (or whole, for a server that ignores ranges): the script answers ranges.
        const_cast<httplib::Request&>(request).ranges.clear();

        std::optional<ScriptedResponse> scripted = take(recorded.method, recorded.path);
        if (!scripted) {
            Responder responder;
            {
                std::lock_guard lock(mutex);
                auto found = responders.find({ recorded.method, recorded.path });
                if (found != responders.end()) {
                    // Copied out so that it runs without the mutex: a responder may then call
                    // on(), release() or requests(), which lock it themselves.
                    responder = found->second;
                }
            }
            if (responder) {
                scripted = responder(recorded);
            }
        }
        if (!scripted) {
            reply.status = 404;
            reply.set_content("no script for " + request.method + ' ' + request.path, "text/plain");
            return;
        }
        // A false means the server is stopping: the handler gives up at once instead of sleeping
        // through the delay and holding up the destructor.
        if (!pause(scripted->delay)) {
            reply.status = 503;
            return;
        }
        reply.status = scripted->status;
        std::string contentType = "application/json";
        std::optional<qint64> announcedLength;
        for (const auto& [name, value] : scripted->headers) {
            // The content type is kept aside because the content setters below take it as an
            // argument; passing it as a plain header as well would send it twice.
            if (name.compare("content-type", Qt::CaseInsensitive) == 0) {
                contentType = value.toStdString();
            } else if (name.compare("content-length", Qt::CaseInsensitive) == 0 && !scripted->chunks.empty()) {
                announcedLength = value.toLongLong();
            } else {
                reply.set_header(name.toStdString(), value.toStdString());
            }
        }
        // Chunks win over the body: as soon as there is one, the body is not sent, and
        // cutAfterChunks has an effect only then.
        if (scripted->chunks.empty()) {
            reply.set_content(scripted->body.toStdString(), contentType);
            return;
        }
        // The content providers run after this handler has returned, when the scripted response is
        // gone, so they share ownership of a copy of the chunks.
        auto chunks = std::make_shared<std::vector<ScriptedChunk>>(scripted->chunks);
        const bool cut = scripted->cutAfterChunks;
        // Sends the chunks; false when the connection must be dropped instead of ended.
        auto sendChunks = [this, chunks, cut](httplib::DataSink& sink) {
            for (const ScriptedChunk& chunk : *chunks) {
                // The delay runs first, then the hold, and only then is the client checked, since
                // it may have left during either wait.
                if (!pause(chunk.delayBefore) || !waitFor(chunk.heldUntil) || !sink.is_writable()) {
                    return false;
                }
                // An empty chunk writes nothing but still keeps its delay and hold, so it can
                // serve as a pure pause.
                if (!chunk.bytes.isEmpty() && !sink.write(chunk.bytes.constData(), size_t(chunk.bytes.size()))) {
                    return false;
                }
            }
            return !cut;
        };
        if (announcedLength) {
            // A declared length: a cut leaves the body shorter than announced.
            reply.set_content_provider(
                size_t(*announcedLength), contentType, [sendChunks](size_t offset, size_t, httplib::DataSink& sink) {
                    // The library calls this again while fewer bytes than announced have gone out.
                    // All chunks go in the first call, so a later offset means they fell short:
                    // with 100 announced and 40 sent, the second call comes at offset 40 and
                    // returns false, which drops the connection.
                    return offset == 0 && sendChunks(sink);
                });
            return;
        }
        reply.set_chunked_content_provider(contentType, [sendChunks](size_t, httplib::DataSink& sink) {
            // Returning false makes the server close the socket without the final empty chunk.
            if (!sendChunks(sink)) {
                return false;
            }
            // Writes the final empty chunk. Without it the library would call the provider again
            // and the whole script would be sent a second time.
            sink.done();
            return true;
        });
    }
};

// Looks the name up in any letter case; an absent header gives an empty array.
QByteArray RecordedRequest::header(const QByteArray& name) const
{
    const auto found = headers.find(name.toLower());
    return found == headers.end() ? QByteArray() : found->second;
}

ScriptedResponse ScriptedResponse::json(QByteArray body, int status)
{
    ScriptedResponse response;
    response.status = status;
    response.body = std::move(body);
    response.headers.emplace_back("Content-Type", "application/json");
    return response;
}

// A whole, non-streamed answer with a single choice. The text must be valid UTF-8, or dump()
// throws.
ScriptedResponse ScriptedResponse::chatCompletion(const std::string& content)
{
    const nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
        { "choices",
            { { { "index", 0 }, { "finish_reason", "stop" },
                { "message", { { "role", "assistant" }, { "content", content } } } } } } };
    return json(QByteArray::fromStdString(reply.dump()));
}

// The first system message whose content is a plain string; one written as blocks is passed over.
// A body that is not JSON parses to a discarded value instead of throwing, and gives an empty
// string like a body without messages.
QString systemMessageOf(const QString& body)
{
    const nlohmann::json parsed = nlohmann::json::parse(body.toStdString(), nullptr, false);
    if (!parsed.is_object() || !parsed.contains("messages") || !parsed["messages"].is_array()) {
        return {};
    }
    for (const nlohmann::json& message : parsed["messages"]) {
        if (message.value("role", std::string()) == "system" && message["content"].is_string()) {
            return QString::fromStdString(message["content"].get<std::string>());
        }
    }
    return {};
}

// The text of the last message, whatever its role. Content written as blocks is joined without a
// separator, so "a" and "b" give "ab", and a block without text adds nothing.
QString lastMessageOf(const RecordedRequest& request)
{
    const nlohmann::json parsed = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    if (!parsed.is_object() || !parsed.contains("messages") || !parsed["messages"].is_array()
        || parsed["messages"].empty()) {
        return {};
    }
    const nlohmann::json& content = parsed["messages"].back()["content"];
    if (content.is_string()) {
        return QString::fromStdString(content.get<std::string>());
    }
    QString text;
    for (const nlohmann::json& block : content) {
        if (block.is_object()) {
            text += QString::fromStdString(block.value("text", std::string()));
        }
    }
    return text;
}

// Answers in the form the request asked for: an event stream when its body sets "stream" to true,
// otherwise, also for a body that is not JSON, one complete reply.
ScriptedResponse ScriptedResponse::chatAnswer(const RecordedRequest& request, const std::string& content)
{
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    if (!(body.is_object() && body.value("stream", false))) {
        return chatCompletion(content);
    }
    const nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
        { "choices", { { { "index", 0 }, { "delta", { { "content", content } } } } } } };
    // The whole text travels in a single delta, followed by the marker that ends such a stream.
    return eventStream({ "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
}

// A fixed reply shaped like a mail sender's result: one recipient accepted, none rejected. Nothing
// in it depends on the request.
ScriptedResponse ScriptedResponse::ticketAccepted()
{
    return json(R"({"accepted":["help@example.test"],"rejected":[],"ehlo":["PIPELINING"],)"
                R"("envelopeTime":1,"messageTime":1,"messageSize":10,"response":"250 OK",)"
                R"("envelope":{"from":"a@example.test","to":["help@example.test"]},)"
                R"("messageId":"<ticket-1@example.test>"})");
}

// Each element is sent as it stands, so the caller writes the "data: " prefix and the closing
// blank line. The gap comes before every chunk, the first included: three chunks with a gap of 50
// ms take at least 150 ms.
ScriptedResponse ScriptedResponse::eventStream(std::vector<QByteArray> chunks, std::chrono::milliseconds gap)
{
    ScriptedResponse response;
    response.headers.emplace_back("Content-Type", "text/event-stream");
    for (QByteArray& bytes : chunks) {
        response.chunks.push_back({ std::move(bytes), gap });
    }
    return response;
}

ScriptedServer::ScriptedServer()
    : ScriptedServer(QStringLiteral("127.0.0.1"))
{ }

ScriptedServer::ScriptedServer(const QString& address)
    : ScriptedServer(address, std::nullopt)
{ }

ScriptedServer::ScriptedServer(const Tls& tls)
    : ScriptedServer(QStringLiteral("127.0.0.1"), tls)
{ }

// The other constructors end here. On return the port is bound and the server is accepting. Both
// failures throw before the thread is started, so no running thread is left behind.
ScriptedServer::ScriptedServer(const QString& address, const std::optional<Tls>& tls)
    : m_state(std::make_shared<State>())
{
    State* state = m_state.get();
    if (tls) {
        const std::string certificate = tls->certificateFile.toStdString();
        const std::string key = tls->keyFile.toStdString();
        auto secure = std::make_unique<httplib::SSLServer>(certificate.c_str(), key.c_str());
        if (!secure->is_valid()) {
            throw std::runtime_error("the scripted server could not load its certificate " + certificate);
        }
        state->server = std::move(secure);
        state->overTls = true;
    } else {
        state->server = std::make_unique<httplib::Server>();
    }
    // A raw pointer, because State owns the server and the server owns this handler: a shared
    // pointer would close a cycle. The destructor joins the server's thread before State goes.
    auto handler = [state](const httplib::Request& request, httplib::Response& reply) {
        state->handle(request, reply);
    };
    // Matches every path, so unscripted requests also reach handle(), where they are recorded and
    // get the 404 that names them.
    const char* anyPath = R"(.*)";
    state->server->Get(anyPath, handler);
    state->server->Post(anyPath, handler);
    state->server->Put(anyPath, handler);
    state->server->Patch(anyPath, handler);
    state->server->Delete(anyPath, handler);
    state->server->Options(anyPath, handler);
    // One request per connection: a connection kept alive for the client would hold stop() for the
    // server's whole keep-alive time-out, seconds per test.
    state->server->set_keep_alive_max_count(1);
    state->address = address;
    // Binding apart from listening lets the system pick a free port and makes it known before the
    // thread starts.
    state->port = state->server->bind_to_any_port(address.toStdString());
    if (state->port <= 0) {
        throw std::runtime_error("the scripted server could not bind a port on " + address.toStdString());
    }
    state->thread = std::thread([state] { state->server->listen_after_bind(); });
    // stop() only reaches a server whose accept loop has started; wait for it so that a test that
    // ends at once still shuts down cleanly.
    while (!state->server->is_running()) {
        std::this_thread::yield();
    }
}

// Shuts down in a fixed order: wake the waiting handlers, stop the server, join its thread. The
// listening call returns only once its handlers are done, so one still sitting in a hold would
// block the join for good.
ScriptedServer::~ScriptedServer()
{
    {
        // Set under the mutex so that a handler between testing its predicate and falling asleep
        // cannot miss the notification.
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
    }
    m_state->stopSignal.notify_all();
    m_state->server->stop();
    if (m_state->thread.joinable()) {
        m_state->thread.join();
    }
}

QUrl ScriptedServer::baseUrl() const
{
    const QString scheme = m_state->overTls ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(QStringLiteral("%1://%2:%3").arg(scheme, m_state->address).arg(m_state->port));
}

// The argument is a path alone: setPath() would percent-encode a question mark, so a query has to
// be added to the returned URL.
QUrl ScriptedServer::url(const QString& path) const
{
    QUrl url = baseUrl();
    url.setPath(path);
    return url;
}

// Queues behind what is already there. If B is the last response and repeating, adding C lets B
// answer one more request before C takes over.
void ScriptedServer::on(const QByteArray& method, const QString& path, ScriptedResponse response)
{
    std::lock_guard lock(m_state->mutex);
    m_state->script[{ method.toUpper(), path }].push_back(std::move(response));
}

// Replaces an earlier responder for the same method and path. It is asked only while no response
// is queued there, and since a queue keeps its last response, on() hides it for good.
void ScriptedServer::respond(const QByteArray& method, const QString& path, Responder respond)
{
    std::lock_guard lock(m_state->mutex);
    m_state->responders[{ method.toUpper(), path }] = std::move(respond);
}

void ScriptedServer::release(const QString& hold)
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released.insert(hold);
    }
    // Wakes all waiters, as each may wait for a different hold and has to check for itself.
    m_state->stopSignal.notify_all();
}

// Affects only what is kept from now on: requests are still answered, and those already recorded
// stay.
void ScriptedServer::setRecording(bool on)
{
    std::lock_guard lock(m_state->mutex);
    m_state->recording = on;
}

// Returns a copy, so the caller can walk it while further requests arrive.
std::vector<RecordedRequest> ScriptedServer::requests() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->received;
}

std::vector<RecordedRequest> ScriptedServer::requestsTo(const QByteArray& method, const QString& path) const
{
    std::vector<RecordedRequest> matching;
    // Works on the snapshot from requests(), so its elements can be moved out without touching the
    // record. The query plays no part in the match: "/a" also finds "/a?x=1".
    for (RecordedRequest& request : requests()) {
        if (request.method == method.toUpper() && request.path == path) {
            matching.push_back(std::move(request));
        }
    }
    return matching;
}

namespace {

// Throws the JSON library's type error when the value is not a string; loadExchanges() catches it
// and reports the file as malformed.
QByteArray scriptedBytes(const nlohmann::json& value)
{
    return QByteArray::fromStdString(value.get<std::string>());
}

} // namespace

// Loads a file's exchanges, or none of them: on failure it returns false, fills `error` if one was
// given and leaves the script as it was.
bool ScriptedServer::loadExchanges(const QString& filePath, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        return fail(QStringLiteral("cannot open %1").arg(filePath));
    }
    // Collected here first, so that an error in a later exchange does not leave the earlier ones
    // registered.
    std::vector<std::tuple<QByteArray, QString, ScriptedResponse>> loaded;
    try {
        const nlohmann::json root = nlohmann::json::parse(file.readAll().toStdString());
        // at() throws on a missing key, which makes "exchanges", "request", "response" and "path"
        // required; the fields read with value() or contains() are optional.
        for (const nlohmann::json& exchange : root.at("exchanges")) {
            const nlohmann::json& request = exchange.at("request");
            const nlohmann::json& response = exchange.at("response");
            ScriptedResponse scripted;
            scripted.status = response.value("status", 200);
            if (response.contains("headers")) {
                for (const auto& [name, value] : response.at("headers").items()) {
                    scripted.headers.emplace_back(QByteArray::fromStdString(name), scriptedBytes(value));
                }
            }
            if (response.contains("body")) {
                const nlohmann::json& body = response.at("body");
                // A JSON body may be written as JSON in the file; it is sent in its compact form.
                scripted.body = body.is_string() ? scriptedBytes(body) : QByteArray::fromStdString(body.dump());
            }
            // One gap for the whole response, waited before each of its chunks; "delayMs" below is
            // waited once, before the answer begins.
            const std::chrono::milliseconds gap { response.value("chunkDelayMs", 0) };
            if (response.contains("chunks")) {
                for (const nlohmann::json& chunk : response.at("chunks")) {
                    scripted.chunks.push_back({ scriptedBytes(chunk), gap });
                }
            }
            scripted.cutAfterChunks = response.value("cut", false);
            scripted.delay = std::chrono::milliseconds { response.value("delayMs", 0) };
            loaded.emplace_back(QByteArray::fromStdString(request.value("method", std::string("GET"))),
                QString::fromStdString(request.at("path").get<std::string>()), std::move(scripted));
        }
    } catch (const nlohmann::json::exception& e) {
        return fail(
            QStringLiteral("%1 does not hold scripted exchanges: %2").arg(filePath, QString::fromUtf8(e.what())));
    }
    // File order is kept, so exchanges that share a method and path answer in turn and the last
    // one repeats.
    for (auto& [method, path, response] : loaded) {
        on(method, path, std::move(response));
    }
    return true;
}

} // namespace corvane::test
