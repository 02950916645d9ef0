#include "ai/provider/ProviderSending.h"

#include "ai/provider/BaseAIProvider.h"
#include "ai/wire/ReplyRecords.h"
#include "foundation/DebugLog.h"
#include "foundation/ReplyExcerpt.h"
#include "foundation/UsageLog.h"
#include "platform/Clock.h"

#include <QCoro/QCoroTimer>

namespace corvane {

namespace provider_sending_detail {

const QString overflowHintText = QStringLiteral(
    "You can also configure any popular AI providers and use them to overcome this. Visit the 'AI Providers' tab in "
    "Preferences.");

TextStream failedStream(AppError error)
{
    throw AppException(std::move(error));
    co_return;
}

/// A stream that ends at once with nothing: a send the user stopped while it waited.
TextStream stoppedStream()
{
    co_return;
}

/// The service's explanation as an error may carry it: a refusal can be a page of any size.
QString quotedRefusal(const QString& text)
{
    return text.size() > replyExcerptCharacters ? replyExcerpt(text) : text;
}

/// The wait a refusal asks for under `policy`, after `waits` waits of this send.
std::optional<RateLimitWait> waitAskedFor(
    const RateLimitPolicy& policy, int status, const HttpHeaders& headers, int waits)
{
    return nextWait(policy, requestedWait(status, headers, QDateTime::currentDateTimeUtc()), waits);
}

/// The code a caller branches on, in the platform's numbering (-1001 is a time-out).
int platformCode(const AppError& error)
{
    if (isHttpError(error, HttpError::Timeout)) {
        return -1001;
    }
    if (isHttpError(error, HttpError::Network)) {
        return -1004;
    }
    return error.code();
}

/// Older versions' texts carried the failing address with its query (keys travel there for some
/// services); ours carry only what we put in them, and addresses are cut at the query regardless.
QString withoutQueries(QString text)
{
    static const QRegularExpression query(QStringLiteral("(https?://[^\\s?]*)\\?\\S*"));
    return text.replace(query, QStringLiteral("\\1"));
}

/// What one line carries, read by the provider if it still exists (a reader never keeps it alive).
std::optional<IncomingContent> contentOfLine(const std::weak_ptr<BaseAIProvider>& weakSelf, const QByteArray& line)
{
    std::shared_ptr<BaseAIProvider> self = weakSelf.lock();
    if (!self) {
        return std::nullopt;
    }
    return self->getIncomingContent(line);
}

/// What a successful status brought that no reader could take for an answer: an empty reply when
/// it was JSON (or server-sent events of it) with nothing in it, else what it was in its own words,
/// so a proxy's page or a plain-text notice is not told as silence.
AppError replyWithoutAnswer(const QByteArray& head, qint64 wholeBytes, const QByteArray& contentType)
{
    bool json = !head.trimmed().isEmpty();
    for (QByteArray line : head.split('\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(':') || line.startsWith("event:") || line.startsWith("id:")
            || line.startsWith("retry:")) {
            continue;
        }
        if (line.startsWith("data:")) {
            line = line.mid(5).trimmed();
        }
        if (line != "[DONE]" && !wire::parseJson(line)) {
            json = false;
            break;
        }
    }
    if (json || head.trimmed().isEmpty()) {
        return textError(QStringLiteral("The AI service sent an empty reply."));
    }
    const QString type = QString::fromUtf8(contentType.split(';').first().trimmed());
    const QString what = type.isEmpty() || type.contains(u"json", Qt::CaseInsensitive)
        ? QStringLiteral("The AI service's reply is not JSON: ")
        : QStringLiteral("The AI service's reply is %1, not JSON: ").arg(type);
    return textError(what + replyExcerpt(head, wholeBytes));
}

/// How much of a reply's head is kept to say what it was.
constexpr qsizetype keptHeadBytes = 4096;

std::size_t dropStep(std::size_t historySize, std::size_t dropped)
{
    // Pairs go together so the request never starts with an orphaned answer.
    return std::min(historySize, dropped + 2);
}

} // namespace provider_sending_detail

using namespace provider_sending_detail;

ProviderSending ProviderSending::forCopy() const
{
    ProviderSending copy;
    copy.m_rateLimit = m_rateLimit;
    copy.m_silenceNotice = m_silenceNotice;
    return copy;
}

void ProviderSending::keepCopy(std::weak_ptr<BaseAIProvider> copy) const
{
    std::erase_if(m_copies, [](const std::weak_ptr<BaseAIProvider>& kept) { return kept.expired(); });
    m_copies.push_back(std::move(copy));
}

TextStream ProviderSending::replay(std::weak_ptr<BaseAIProvider> self, std::vector<wire::Message> messages)
{
    m_stop = CancelToken();
    return replayLines(std::move(self), std::move(messages), m_stop);
}

QString ProviderSending::overflowHint()
{
    return QStringLiteral("\n\n") + overflowHintText;
}

bool ProviderSending::requestMatchesDialect(const BaseAIProvider& provider)
{
    if (provider.kind() != AIProviderEnum::openAI) {
        return true;
    }
    const bool urlIsResponses = provider.m_urlRequest.url.toString().contains(u"/responses");
    return urlIsResponses == provider.usesResponsesAPI();
}

void ProviderSending::recordChatError(const BaseAIProvider& provider, const AppError& error, const QString& callerText)
{
    const bool timeout = platformCode(error) == -1001;
    const QDateTime now = provider.m_environment && provider.m_environment->clock ? provider.m_environment->clock->now()
                                                                                  : QDateTime::currentDateTimeUtc();
    UsageProperties props;
    props.insert(QStringLiteral("provider"),
        provider.m_modelPreference ? provider.m_modelPreference->provider : QStringLiteral("unknown"));
    props.insert(QStringLiteral("model"), provider.m_model);
    props.insert(QStringLiteral("error"), withoutQueries(error.message()));
    props.insert(QStringLiteral("errorCode"), platformCode(error));
    props.insert(QStringLiteral("errorDomain"), error.domain());
    props.insert(QStringLiteral("isTimeout"), timeout);
    props.insert(QStringLiteral("fullError"), withoutQueries(error.describe()));
    props.insert(QStringLiteral("timestamp"), now.toUTC().toString(Qt::ISODate));
    props.insert(QStringLiteral("messageTextCount"), UsageValue::lengthOf(callerText));
    props.insert(QStringLiteral("info"), timeout ? QStringLiteral("Chat.Timeout") : QStringLiteral("Chat.Error"));
    trackLog(QStringLiteral("Chat.Error"), props);
}

HttpRequest ProviderSending::preparedRequest(BaseAIProvider& provider, const QString& sentText, bool stream,
    std::size_t dropOldest, std::chrono::milliseconds quietLimit)
{
    Result<QByteArray> body = provider.jsonBody(sentText, stream, dropOldest);
    if (!body) {
        throw AppException(body.error());
    }
    provider.m_urlRequest.body = std::move(body).value();
    // Signing covers the finished body, so it runs once the body is in place.
    provider.applyRequestSignature();
    HttpRequest request = provider.m_urlRequest;
    // The time-out restarts whenever data arrives: a long answer that keeps streaming never expires.
    request.timeout = std::chrono::milliseconds(0);
    request.inactivityTimeout = quietLimit;
    return request;
}

void ProviderSending::tellSilence(const AppError& failure) const
{
    if (m_silenceNotice && isHttpError(failure, HttpError::Timeout)) {
        m_silenceNotice();
    }
}

void ProviderSending::stop()
{
    print("Stopping stream");
    m_stop.cancel();
    // A helper's copy waits for the same answer the stop was pressed for.
    const std::vector<std::weak_ptr<BaseAIProvider>> copies = m_copies;
    for (const std::weak_ptr<BaseAIProvider>& kept : copies) {
        if (const std::shared_ptr<BaseAIProvider> copy = kept.lock()) {
            copy->stopStream();
        }
    }
}

TextStream ProviderSending::replayLines(
    std::weak_ptr<BaseAIProvider> weakSelf, std::vector<wire::Message> messages, CancelToken stop)
{
    print("ASYNC*");
    QString reply;
    for (const wire::Message& message : messages) {
        if (stop.isCancelled()) {
            print("Finishing it");
            break;
        }
        std::optional<IncomingContent> incoming = contentOfLine(weakSelf, message.content.toUtf8());
        if (!incoming) {
            co_return;
        }
        if (incoming->error) {
            throw AppException(*incoming->error);
        }
        if (!incoming->piece) {
            continue;
        }
        reply += *incoming->piece;
        auto pause = QCoro::sleepFor(std::chrono::milliseconds(30));
        co_await std::move(pause);
        if (stop.isCancelled()) {
            print("Finishing it");
            break;
        }
        co_yield *incoming->piece;
    }
    std::shared_ptr<BaseAIProvider> self = weakSelf.lock();
    if (self) {
        self->appendToHistoryList(QString(), reply);
    }
}

TextStream ProviderSending::oneShotStream(std::shared_ptr<BaseAIProvider> self, QString text)
{
    auto asking = self->sendMessage(std::move(text));
    QString whole = co_await std::move(asking);
    co_yield whole;
}

QCoro::Task<TextStream> ProviderSending::streamed(std::shared_ptr<BaseAIProvider> self, QString text, Policy policy)
{
    // A stop belongs to the stream it was pressed for; each send starts with a fresh one.
    self->m_sending.m_stop = CancelToken();
    const CancelToken stop = self->m_sending.m_stop;

    if (policy.retryOnOverflow && self->m_modelPreference && modelPreference::isOpenAI(*self->m_modelPreference)
        && self->m_model == u"o1") {
        co_return oneShotStream(self, std::move(text));
    }

    self->setURLRequest();
    auto preparing = self->setHeaders();
    co_await std::move(preparing);
    if (policy.reconcileEndpoint && !requestMatchesDialect(*self)) {
        print(QStringLiteral("⚠️ Responses API mismatch detected (endpoint: ")
            + (self->usesResponsesAPI() ? QStringLiteral("false") : QStringLiteral("true"))
            + QStringLiteral(", should be: ")
            + (self->usesResponsesAPI() ? QStringLiteral("true") : QStringLiteral("false"))
            + QStringLiteral("), resetting URL"));
        self->setURLRequest();
        // A rebuilt request has lost the header fields `setHeaders()` put on it (the authorisation).
        auto preparing = self->setHeaders();
        co_await std::move(preparing);
    }
    if (Result<void> destination = self->checkKeyDestination(); !destination) {
        throw AppException(destination.error());
    }
    auto redacting = BaseAIProvider::redactedOutbound(self, text, policy.logLabel);
    const QString sentText = co_await std::move(redacting);
    // Every provider has its environment: it cannot be built without one.
    const ProviderEnvironment& environment = *self->m_environment;
    const std::chrono::milliseconds quietLimit
        = policy.longTimeout ? environment.streamQuietLimit : environment.agentStreamQuietLimit;
    std::size_t dropped = 0;
    int waits = 0;
    for (;;) {
        // A retry follows a wait, after which the program (its client, its redaction) may be gone:
        // the round stops before it reads any of it.
        if (!environment.hasHttp()) {
            co_return failedStream(programQuittingError());
        }
        auto redactingHistory
            = BaseAIProvider::redactAhead(self, self->generateMessages(sentText, policy.bodyStream, dropped));
        co_await std::move(redactingHistory);
        if (!environment.hasHttp()) {
            co_return failedStream(programQuittingError());
        }
        const HttpRequest request = preparedRequest(*self, sentText, policy.bodyStream, dropped, quietLimit);
        print("📤 API Request Debug Info:", QStringLiteral("   - Model: ") + self->m_model);

        auto opening = environment.openStream(request, stop);
        Result<HttpStream> opened = co_await std::move(opening);
        if (!opened) {
            print("Error in stream:", opened.error().describe());
            if (policy.recordErrors) {
                recordChatError(*self, opened.error(), text);
            }
            self->m_sending.tellSilence(opened.error());
            co_return failedStream(opened.error());
        }
        HttpStream stream = std::move(opened).value();
        if (stream.isSuccess()) {
            co_return readReply(self, std::move(stream), sentText, stop, policy.failWhenStopped);
        }

        const int status = stream.status();
        if (const std::optional<RateLimitWait> wait
            = waitAskedFor(self->m_sending.m_rateLimit, status, stream.headers(), waits)) {
            ++waits;
            print(QStringLiteral("The service asked to wait %1 ms before the next try").arg(wait->delay.count()));
            // The refusal is read to its end, so its connection is whole for the next try: one
            // dropped half-read leaves the pool a connection the next request fails on.
            auto draining = stream.readAll();
            co_await std::move(draining);
            stream = HttpStream();
            if (self->m_sending.m_rateLimit.notice) {
                self->m_sending.m_rateLimit.notice(*wait);
            }
            auto sleeping = sleepUnlessCancelled(wait->delay, stop);
            if (!co_await std::move(sleeping)) {
                if (policy.failWhenStopped) {
                    co_return failedStream(cancellationError());
                }
                co_return stoppedStream();
            }
            continue;
        }
        const std::optional<std::chrono::milliseconds> asked
            = requestedWait(status, stream.headers(), QDateTime::currentDateTimeUtc());
        auto reading = stream.readAll();
        Result<QByteArray> errorBody = co_await std::move(reading);
        if (!errorBody) {
            if (policy.recordErrors) {
                recordChatError(*self, errorBody.error(), text);
            }
            co_return failedStream(errorBody.error());
        }
        QString errorText = errorBody.value().size() > replyExcerptCharacters
            ? replyExcerpt(errorBody.value())
            : QString::fromUtf8(errorBody.value()).remove(u'\n').remove(u'\r');
        if (Result<wire::ErrorRootResponse> decoded = wire::ErrorRootResponse::decode(errorBody.value())) {
            errorText = QStringLiteral("\n") + quotedRefusal(decoded->error.message);
            print("errorText", LoggedText(errorText));
        }
        if (status == 429 || asked) {
            errorText += u' ' + rateLimitAdvice(waits, asked);
        }
        if (ChatCompletionsDialect::isContextOverflow(status, errorText)) {
            print("OPENAI 400 status error", LoggedText(errorText));
            const ModelPreference own = self->getModelPreference();
            if (modelPreference::isCorvane(own) || (policy.hintForTovalo && modelPreference::isTovalo(own))) {
                errorText += overflowHint();
            }
            const std::size_t historySize = self->m_history->size();
            if (policy.retryOnOverflow && dropped < historySize) {
                // Shorten this request only: the stored conversation stays as the user sees it.
                dropped = dropStep(historySize, dropped);
                continue;
            }
        }
        const AppError failure
            = textError(QStringLiteral("Bad Response: ") + QString::number(status) + QStringLiteral(", ") + errorText);
        if (policy.recordErrors) {
            recordChatError(*self, failure, text);
        }
        co_return failedStream(failure);
    }
}

TextStream ProviderSending::readReply(
    std::weak_ptr<BaseAIProvider> weakSelf, HttpStream stream, QString sentText, CancelToken stop, bool failWhenStopped)
{
    print("ASYNC*");
    QString reply;
    int lines = 0;
    bool ended = false;
    QByteArray head;
    qint64 received = 0;
    const QByteArray contentType = stream.header("Content-Type");
    QCoro::AsyncGenerator<QByteArray> source = stream.lines();
    auto it = co_await source.begin();
    while (it != source.end()) {
        // The line ends between lines are counted; the reader hands none of them over.
        const QByteArray& line = *it;
        received += line.size() + (lines > 0 ? 1 : 0);
        ++lines;
        if (head.size() < keptHeadBytes) {
            head += line.left(keptHeadBytes - head.size()) + '\n';
        }
        if (stop.isCancelled()) {
            print("Finishing it");
            break;
        }
        std::optional<IncomingContent> incoming = contentOfLine(weakSelf, *it);
        if (!incoming) {
            co_return;
        }
        if (incoming->error) {
            throw AppException(*incoming->error);
        }
        if (incoming->piece) {
            reply += *incoming->piece;
            co_yield *incoming->piece;
        }
        if (incoming->ended) {
            // Whatever follows the end marker (or a cut after it) changes nothing of the answer.
            ended = true;
            break;
        }
        co_await ++it;
    }
    std::shared_ptr<BaseAIProvider> self = weakSelf.lock();
    if (!self) {
        co_return;
    }
    if (stop.isCancelled() && !ended) {
        // A stopped answer keeps what arrived, in the history too; where an answer is required (the
        // workflow step) it ends as stopped, so the part is never taken for the whole.
        self->appendToHistoryList(sentText, reply);
        if (failWhenStopped) {
            throw AppException(cancellationError());
        }
        co_return;
    }
    if (reply.isEmpty()) {
        print(QStringLiteral("[AIParent] Stream completed with ") + QString::number(lines)
            + QStringLiteral(" lines but no content extracted"));
        throw AppException(replyWithoutAnswer(head, received, contentType));
    }
    if (!ended) {
        print(QStringLiteral("⚠️ Stream ended without its end marker after ") + QString::number(reply.size())
            + QStringLiteral(" characters"));
        throw AppException(replyCutError());
    }
    self->appendToHistoryList(sentText, reply);
}

QCoro::Task<QString> ProviderSending::whole(std::shared_ptr<BaseAIProvider> self, QString text)
{
    self->m_isStream = false;
    // A stop pressed for an earlier stream must not end this send's waits.
    self->m_sending.m_stop = CancelToken();
    self->setURLRequest();
    auto preparing = self->setHeaders();
    co_await std::move(preparing);
    if (Result<void> destination = self->checkKeyDestination(); !destination) {
        throw AppException(destination.error());
    }
    print("CHATGPT API SEND MSG CALL", QStringLiteral("Model"), self->m_model);
    auto redacting = BaseAIProvider::redactedOutbound(self, text, QStringLiteral("sendMessage"));
    const QString sentText = co_await std::move(redacting);
    std::size_t dropped = 0;
    int waits = 0;
    for (;;) {
        // A whole answer is a long generation: it waits as long as the program's policy allows one.
        const std::chrono::milliseconds quietLimit = self->m_environment
            ? self->m_environment->streamQuietLimit
            : std::chrono::milliseconds(std::chrono::seconds(300));
        // As for a stream: a retry stops when the program went while the refusal was read.
        if (!self->m_environment || !self->m_environment->hasHttp()) {
            throw AppException(programQuittingError());
        }
        auto redactingHistory = BaseAIProvider::redactAhead(self, self->generateMessages(sentText, false, dropped));
        co_await std::move(redactingHistory);
        if (!self->m_environment || !self->m_environment->hasHttp()) {
            throw AppException(programQuittingError());
        }
        const HttpRequest request = preparedRequest(*self, sentText, false, dropped, quietLimit);
        // A stop ends the request itself: a service that says nothing is not waited out.
        auto sending = self->m_environment->send(request, self->m_sending.m_stop);
        Result<HttpResponse> response = co_await std::move(sending);
        AppError failure;
        if (!response) {
            failure = response.error();
        } else if (response->isSuccess()) {
            Result<QString> reply = self->getMessage(response->body);
            if (reply && !reply->isEmpty()) {
                QString restored = self->deAnonymizeIfNeeded(*reply, QStringLiteral("sendMessage"));
                self->appendToHistoryList(sentText, restored);
                print("CALL COMPLETED");
                co_return restored;
            }
            // An empty or unreadable reply is a failure, never an empty answer.
            failure = reply || !wire::parseJson(response->body) ? replyWithoutAnswer(
                          response->body.left(keptHeadBytes), response->body.size(), response->header("Content-Type"))
                                                                : reply.error();
        } else if (const std::optional<RateLimitWait> wait
            = waitAskedFor(self->m_sending.m_rateLimit, response->status, response->headers, waits)) {
            ++waits;
            if (self->m_sending.m_rateLimit.notice) {
                self->m_sending.m_rateLimit.notice(*wait);
            }
            auto sleeping = sleepUnlessCancelled(wait->delay, self->m_sending.m_stop);
            if (!co_await std::move(sleeping)) {
                throw AppException(cancellationError());
            }
            continue;
        } else {
            QString errorText = QStringLiteral("Bad Response: ") + QString::number(response->status);
            if (Result<wire::ErrorRootResponse> decoded = wire::ErrorRootResponse::decode(response->body)) {
                errorText += QStringLiteral("\n") + quotedRefusal(decoded->error.message);
            }
            const std::optional<std::chrono::milliseconds> asked
                = requestedWait(response->status, response->headers, QDateTime::currentDateTimeUtc());
            if (response->status == 429 || asked) {
                errorText += u' ' + rateLimitAdvice(waits, asked);
            }
            if (ChatCompletionsDialect::isContextOverflow(response->status, errorText)) {
                print("OPENAI 400 status error 2");
                const ModelPreference own = self->getModelPreference();
                if (modelPreference::isCorvane(own) || modelPreference::isTovalo(own)) {
                    errorText += overflowHint();
                }
                const std::size_t historySize = self->m_history->size();
                if (dropped < historySize) {
                    recordChatError(*self, textError(errorText), text);
                    dropped = dropStep(historySize, dropped);
                    continue;
                }
            }
            failure = textError(errorText);
        }
        print("Error in sendMessage", failure.describe());
        recordChatError(*self, failure, text);
        self->m_sending.tellSilence(failure);
        throw AppException(failure);
    }
}

} // namespace corvane
