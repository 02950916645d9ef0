/*
 * Runs a chat conversation with OpenAI, as one whole reply or as a stream of pieces. Both ways
 * redact the text, build a request from the system message, the history and the new question, and
 * repeat it with less history when the service reports a context overflow. A whole reply is
 * decoded in wholeSend; a streamed one is read by readReply, a detached coroutine that feeds the
 * consumer's stream. The exchange enters m_history only after the reply has been read, so a failed
 * send leaves no trace there. Two cancel tokens, renewed by each streamed send, stop the reader
 * and the consumer separately.
 */
#include "ai/completions/ChatGPTAPI.h"

#include "ai/completions/OpenAIWrapper.h"
#include "ai/provider/ProviderConnections.h"
#include "ai/wire/ProviderUrl.h"
#include "ai/wire/ReplyRecords.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "text/ModelReplyText.h"

#include <QCoro/QCoroTimer>

namespace corvane {

using wire::Message;

namespace chat_gpt_api_detail {

const QString overflowHint = QStringLiteral(
    "\n\nYou can also configure any popular AI providers and use them to overcome this. Visit the 'AI Providers' tab "
    "in Preferences.");

AppError chatTextError(const QString& text)
{
    return AppError(QStringLiteral("ChatGPTAPI"), 1, text);
}

AppError emptyReplyError()
{
    return chatTextError(QStringLiteral("The AI service sent an empty reply."));
}

/// The next shortening of an over-long request: whole exchanges go, so the request never starts
/// with an answer whose question was cut.
std::size_t nextDrop(std::size_t historySize, std::size_t dropped)
{
    // With 5 messages the drops go 0, 2, 4, 5. The cap at the history size is what ends the
    // retries, since the callers go on only while the drop is below that size.
    return std::min(historySize, dropped + 2);
}

// The co_return is never reached, but it makes this function a coroutine. The exception therefore
// goes to whoever reads the stream instead of leaving this call.
TextStream failedChatStream(AppError error)
{
    throw AppException(std::move(error));
    co_return;
}

// A stream that ends at once with neither a piece nor an error, for a send stopped before its
// reply opened.
TextStream emptyChatStream()
{
    co_return;
}

// Strips spaces and tabs only; a line break at the end stays and ends the search.
QString withoutTrailingBlanks(const QString& text)
{
    qsizetype end = text.size();
    while (end > 0 && (text.at(end - 1) == u' ' || text.at(end - 1) == u'\t')) {
        --end;
    }
    return text.left(end);
}

/// Keeps the last 10 messages and shortens the retrieved context in them to its first four pieces.
void keepRecentWithShortContext(std::vector<Message>& history)
{
    // Of 13 messages the first 3 go and the last 10 stay.
    if (history.size() > 10) {
        history.erase(history.begin(), history.end() - 10);
    }
    for (Message& message : history) {
        if (!message.content.contains(u"</Context>")) {
            continue;
        }
        print("Dropping first msg");
        const QString question = breakContextQuestionExtract(message.content);
        const QString context = getContentInsideContext(message.content);
        print("CONTEXT CONT", int(context.size()));
        const QStringList pieces = splitByRegex(context, QStringLiteral("Context \\d+\\:"));
        QString block = QStringLiteral("<Context>");
        // The pieces are numbered afresh from 1, and a context with fewer than four keeps them
        // all.
        for (qsizetype n = 0; n < std::min<qsizetype>(4, pieces.size()); ++n) {
            block += QStringLiteral("Context ") + QString::number(n + 1) + u':' + pieces.at(n) + QStringLiteral("\n\n");
        }
        block += QStringLiteral("</Context>");
        message.content = QStringLiteral("Use the following contexts to answer. \n") + block
            + QStringLiteral("\n\nNow,") + question;
        // The content has just been rewritten, so blocks made for the earlier text must not stay
        // beside it.
        message.contentChildren.reset();
    }
}

} // namespace chat_gpt_api_detail

using namespace chat_gpt_api_detail;

// The redaction is set up from the member m_services, because the parameter it came from has
// already been moved away.
ChatGPTAPI::ChatGPTAPI(ChatGPTAPIServices services, Options options)
    : m_services(std::move(services))
    , m_temperature(options.temperature)
    , m_model(std::move(options.model))
    , m_hideFirst(options.hideFirst)
    , m_systemMessage(QStringLiteral("system"), std::move(options.systemPrompt))
    , m_apiKey(std::move(options.apiKey))
    , m_formatMD(options.formatMD)
    , m_redaction(m_services.redactor)
{
    normaliseModel();
    print("model init chatgptapi", m_model);
}

QString ChatGPTAPI::openAIEndpoint() const
{
    return providerUrl::appendingEncodedPath(m_services.openAIServiceUrl, QStringLiteral("v1/chat/completions"))
        .toString();
}

// An id that is no chat model is replaced by the default, and the default then goes through the
// same matching. jsonBody repeats this for each request because updateModel matches a new id
// without checking that it is a chat model.
void ChatGPTAPI::normaliseModel()
{
    if (!openAIWrapper::isChatModel(m_model)) {
        print("Changing model");
        m_model = openAIWrapper::defaultChatModel;
    }
    m_model = openAIWrapper::getModelMatch(m_model);
}

// ---- request building ----

std::vector<Message> ChatGPTAPI::generateMessages(const QString& text, std::size_t dropOldest) const
{
    // The additions below go into a copy. Written to m_systemMessage, they would pile up with
    // every send.
    Message system = m_systemMessage;
    if (m_formatMD) {
        // "Be brief" and "Be brief " both get a full stop before the next sentence is added; "Be
        // brief. " already has one and gets no second.
        if (!withoutTrailingBlanks(system.content).endsWith(u'.')) {
            system.content += u'.';
        }
        system.content += QStringLiteral(" Format using MarkDown syntax when required.");
    }
    if (!m_tone.isEmpty() && m_tone != u"default" && m_services.trainingExamples) {
        system.content += m_services.trainingExamples(m_tone);
    }
    std::vector<Message> messages { system };
    m_history.read([&](const std::vector<Message>& history) {
        // With 6 messages and a drop of 4, only the last two go out. A drop at or beyond the size
        // sends no history, yet the system message and the new question are still there.
        for (std::size_t i = std::min(dropOldest, history.size()); i < history.size(); ++i) {
            messages.push_back(history[i]);
        }
        return 0;
    });
    messages.emplace_back(QStringLiteral("user"), text);
    print("myMessages", int(messages.size()));
    return messages;
}

Result<QByteArray> ChatGPTAPI::jsonBody(const QString& text, bool stream, std::size_t dropOldest)
{
    normaliseModel();
    print("Chat model actual", m_model);
    wire::Request body;
    body.model = m_model;
    body.temperature = m_temperature;
    body.messages = generateMessages(text, dropOldest);
    body.stream = stream;
    return m_dialect.encodeBody(body);
}

// Failures are thrown, not returned. In streamedSend a refused key therefore fails the awaited
// task itself and not the stream it would have given. The key is checked before the body is built.
HttpRequest ChatGPTAPI::request(
    const QString& sentText, bool stream, std::size_t dropOldest, std::chrono::seconds quietLimit)
{
    Result<QString> key = aiProvider::checkedAPIKey(AIProviderEnum::openAI, m_apiKey);
    if (!key) {
        throw AppException(key.error());
    }
    Result<QByteArray> body = jsonBody(sentText, stream, dropOldest);
    if (!body) {
        throw AppException(body.error());
    }
    // The address is built from the OpenAI service only: the key never travels anywhere else.
    HttpRequest request = HttpRequest::post(QUrl(backEndAIEndpoint()), std::move(body).value());
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Authorization", "Bearer " + key->toUtf8());
    request.setHeader("User-Agent", "Corvane");
    // The time-out restarts whenever data arrives, so a long answer that keeps coming never expires.
    request.timeout = std::chrono::milliseconds(0);
    // The callers allow 300 seconds of silence for a whole reply, which may send nothing until it
    // is ready, and 60 for a streamed one.
    request.inactivityTimeout = quietLimit;
    print("AIEngine endpoint", request.url.toString());
    return request;
}

// ---- history ----

void ChatGPTAPI::appendToHistoryList(const QString& userText, const QString& responseText)
{
    // Question and answer enter together, so the history grows in pairs; dropping two messages at
    // a time relies on that.
    m_history.pushExchange(
        Message(QStringLiteral("user"), userText), Message(QStringLiteral("assistant"), responseText));
}

void ChatGPTAPI::deleteHistoryList()
{
    m_history.clear();
}

void ChatGPTAPI::checkHistoryContext()
{
    // This shortens the stored conversation itself, whereas a retry after an overflow leaves
    // messages out of one request only.
    m_history.edit([](std::vector<Message>& history) {
        keepRecentWithShortContext(history);
        return 0;
    });
}

// ---- setters ----

void ChatGPTAPI::updateModel(const QString& newModel)
{
    print("UPdating model API", newModel);
    m_model = openAIWrapper::getModelMatch(newModel);
}

void ChatGPTAPI::updateTone(const QString& newTone)
{
    print("UPdating Tone API");
    m_tone = newTone;
}

void ChatGPTAPI::updateSystemMsg(const QString& message)
{
    print("UPdating systemMessage API");
    // The whole text is replaced, including a placeholder instruction added earlier. The next send
    // that redacts something puts the instruction back.
    m_systemMessage = Message(QStringLiteral("system"), message);
}

// ---- redaction ----

QString ChatGPTAPI::currentRedactionBrainId() const
{
    return m_redaction.currentBrainId();
}

// Has to run before the request is built: when something was redacted it extends the system
// message, which generateMessages then reads.
ChatGPTAPI::Redaction ChatGPTAPI::redactOutboundTextIfNeeded(const QString& text, const QString& logLabel)
{
    Redaction redaction = m_redaction.redactOutbound(text, logLabel, QStringLiteral("ChatGPTAPI"), false);
    if (redaction.redactedCount > 0) {
        applyPlaceholderSystemPromptIfNeeded();
    }
    return redaction;
}

void ChatGPTAPI::applyPlaceholderSystemPromptIfNeeded()
{
    // Without this test each redacted send would add the instruction once more.
    if (ConversationRedaction::hasPlaceholderInstruction(m_systemMessage.content)) {
        return;
    }
    updateSystemMsg(ConversationRedaction::withPlaceholderInstruction(m_systemMessage.content));
}

// ---- sending ----

QCoro::Task<QString> ChatGPTAPI::sendMessage(QString text)
{
    // shared_from_this needs the client to be owned by a shared_ptr. The pointer passed on keeps
    // the client alive while wholeSend waits for the network.
    co_return co_await wholeSend(shared_from_this(), std::move(text));
}

QCoro::Task<QString> ChatGPTAPI::wholeSend(std::shared_ptr<ChatGPTAPI> self, QString text)
{
    print("CHATGPT API SEND MSG CALL", QStringLiteral("Model"), self->m_model);
    // Redacted once, ahead of the loop, so each retry sends the same placeholders and the reply is
    // restored under the same scope.
    const Redaction redaction = self->redactOutboundTextIfNeeded(text, QStringLiteral("sendMessage"));
    if (!self->m_services.http) {
        throw AppException(chatTextError(QStringLiteral("Invalid response")));
    }
    std::size_t dropped = 0;
    for (;;) {
        // Built anew on each pass, because the body depends on how much history is dropped.
        HttpRequest request = self->request(redaction.text, false, dropped, std::chrono::seconds(300));
        Result<HttpResponse> response = co_await self->m_services.http->send(std::move(request));
        print("***)))");
        if (!response) {
            throw AppException(response.error());
        }
        if (response->isSuccess()) {
            Result<QString> decoded = self->m_dialect.decodeReply(response->body);
            if (!decoded) {
                throw AppException(decoded.error());
            }
            const QString reply = decoded.value();
            if (reply.isEmpty()) {
                throw AppException(emptyReplyError());
            }
            // The caller gets the original values back in place of the placeholders.
            const QString restored = self->m_redaction.restore(reply, redaction.scopeId, QStringLiteral("sendMessage"));
            // The history keeps the placeholders: it is sent again with the next turn.
            self->appendToHistoryList(redaction.text, reply);
            print("CALL COMPLETED");
            co_return restored;
        }
        QString errorText = QStringLiteral("Bad Response: ") + QString::number(response->status);
        if (Result<wire::ErrorRootResponse> error = wire::ErrorRootResponse::decode(response->body)) {
            errorText += u'\n' + error->error.message;
        }
        // With 4 messages in the history the request goes out with drops of 0, 2 and 4; a third
        // overflow then throws. The text is made anew on each pass, so the hint appears in it
        // once.
        if (ChatCompletionsDialect::isContextOverflow(response->status, errorText)) {
            print("OPENAI 400 status error 2");
            errorText += overflowHint;
            const std::size_t historySize = self->m_history.size();
            if (dropped < historySize) {
                // Shorten this request only: the conversation itself stays as it is.
                dropped = nextDrop(historySize, dropped);
                continue;
            }
        }
        throw AppException(chatTextError(errorText));
    }
}

QCoro::Task<TextStream> ChatGPTAPI::sendMessageStream(QString text)
{
    co_return co_await streamedSend(shared_from_this(), std::move(text));
}

QCoro::Task<TextStream> ChatGPTAPI::streamedSend(std::shared_ptr<ChatGPTAPI> self, QString text)
{
    // Stops belong to the stream they were pressed for; each send starts with fresh ones.
    self->m_stopReading = CancelToken();
    self->m_stopConsumer = CancelToken();
    // This send works with its own copies: a later send replaces the members, and its stops must
    // not reach this reader.
    const CancelToken stopReading = self->m_stopReading;
    const CancelToken stopConsumer = self->m_stopConsumer;

    const Redaction redaction = self->redactOutboundTextIfNeeded(text, QStringLiteral("Stream"));
    std::size_t dropped = 0;
    for (;;) {
        HttpRequest request = self->request(redaction.text, true, dropped, std::chrono::seconds(60));
        if (!self->m_services.http) {
            co_return failedChatStream(chatTextError(QStringLiteral("Invalid response")));
        }
        Result<HttpStream> opened = co_await self->m_services.http->openStream(std::move(request), stopReading);
        if (!opened) {
            // A stop pressed while the connection was opening is no failure, so the consumer sees
            // a stream that simply ends.
            if (stopReading.isCancelled()) {
                co_return emptyChatStream();
            }
            print("Error Timed out", opened.error().describe());
            co_return failedChatStream(opened.error());
        }
        HttpStream stream = std::move(opened).value();
        if (stream.isSuccess()) {
            TextStreamPair pair = openTextStream(stopConsumer);
            // The reader runs on its own so that a consumer that stops early still leaves the whole
            // reply in the history.
            detach(readReply(
                       self, std::move(stream), redaction.text, pair.writer, stopReading, self->m_services.piecePause),
                QStringLiteral("Reading a chat reply"));
            co_return std::move(pair.stream);
        }

        const int status = stream.status();
        Result<QByteArray> body = co_await stream.readAll();
        if (!body) {
            print("Error Timed out", body.error().describe());
            co_return failedChatStream(body.error());
        }
        // The raw body, put on one line, serves as the error text unless it decodes as the
        // service's error record; then that record's message replaces it.
        QString errorText = QString::fromUtf8(body.value()).remove(u'\n').remove(u'\r');
        if (Result<wire::ErrorRootResponse> error = wire::ErrorRootResponse::decode(body.value())) {
            errorText = u'\n' + error->error.message;
            print("errorText", errorText);
        }
        if (ChatCompletionsDialect::isContextOverflow(status, errorText)) {
            print("OPENAI 400 status error", errorText);
            errorText += overflowHint;
            const std::size_t historySize = self->m_history.size();
            if (dropped < historySize) {
                dropped = nextDrop(historySize, dropped);
                continue;
            }
        }
        const AppError failure = chatTextError(
            QStringLiteral("Bad Response: ") + QString::number(status) + QStringLiteral(", ") + errorText);
        print("Error Timed out", failure.describe());
        co_return failedChatStream(failure);
    }
}

// The arguments are taken by value because the reader is detached and outlives the call that
// started it. It holds the client only weakly: if the client goes away, the pieces still reach the
// consumer and just the history entry is left out.
QCoro::Task<void> ChatGPTAPI::readReply(std::weak_ptr<ChatGPTAPI> weakSelf, HttpStream stream, QString sentText,
    TextStreamWriter writer, CancelToken stopReading, std::chrono::milliseconds piecePause)
{
    print("ASYNC*");
    // The dialect is stateless: the reader has its own, so it never needs the client to read a line.
    const ChatCompletionsDialect dialect;
    QString reply;
    try {
        QCoro::AsyncGenerator<QByteArray> lines = stream.lines();
        auto it = co_await lines.begin();
        while (it != lines.end()) {
            // Leaving the loop here still leads to the history step below, so the part of the
            // reply read so far is kept.
            if (stopReading.isCancelled()) {
                print("Finishing it");
                break;
            }
            const IncomingContent line = dialect.decodeLine(*it);
            // An error inside the stream ends it at once, and the partial reply does not enter the
            // history.
            if (line.error) {
                writer.fail(chatTextError(line.error->message()));
                co_return;
            }
            if (line.piece) {
                reply += *line.piece;
                // A pause above zero spaces the pieces out; at zero they go on as fast as they
                // arrive.
                if (piecePause.count() > 0) {
                    auto pause = QCoro::sleepFor(piecePause);
                    co_await std::move(pause);
                }
                writer.send(*line.piece);
            }
            co_await ++it;
        }
    } catch (const AppException& e) {
        // Nobody awaits this detached task, so a failure while reading has to reach the consumer
        // through the writer.
        writer.fail(e.error());
        co_return;
    }
    // An empty reply is an error only if the reader was not stopped; after a stop, having read
    // nothing is normal.
    if (!stopReading.isCancelled() && reply.isEmpty()) {
        writer.fail(emptyReplyError());
        co_return;
    }
    // The history is updated before the stream finishes, so a consumer that sends the next
    // question right at the end finds this exchange in it.
    if (std::shared_ptr<ChatGPTAPI> self = weakSelf.lock()) {
        self->appendToHistoryList(sentText, reply);
    }
    writer.finish();
}

void ChatGPTAPI::stopStream()
{
    // Ends only the consumer's side; the reader goes on and stores the full reply.
    m_stopConsumer.cancel();
}

void ChatGPTAPI::stopMessaging()
{
    // Stops the reading itself, so the history gets only what had arrived.
    m_stopReading.cancel();
}

} // namespace corvane
