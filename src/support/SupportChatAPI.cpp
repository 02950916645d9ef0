/*
 * Sends a user's support questions and tickets to a web service and decodes its replies.
 * sendMessage() and createTicket() follow the same path: redact the user's text on a worker, build
 * the JSON body, post() it, then decode the reply strictly. post() takes the address and the
 * agreed values from the settings and sends nothing when serviceAddress() finds them incomplete.
 * Redaction is scoped by session id, which lets an answer be restored even when it uses
 * placeholders from earlier messages. Failures come back as error results.
 */
#include "support/SupportChatAPI.h"

#include "ai/provider/ConversationRedaction.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "foundation/NetworkAddress.h"
#include "foundation/UsageLog.h"
#include "redaction/ProgramText.h"
#include "text/KeyScrambling.h"

using namespace Qt::StringLiterals;

namespace corvane::support {

AppError supportChatError(SupportChatErrorCode code, const QString& message)
{
    return AppError(supportChatErrorDomain, int(code), message);
}

SupportChatAPI::SupportChatAPI(std::shared_ptr<HttpClient> http, std::shared_ptr<KeyValueStore> settings,
    std::shared_ptr<ProviderRedactor> redactor)
    : m_http(std::move(http))
    , m_settings(std::move(settings))
    , m_redactor(std::move(redactor))
{ }

SupportChatAPI::~SupportChatAPI() = default;

QString SupportChatAPI::clientToken(const QString& anonymousId, const QString& prefix, const QString& salt)
{
    return encryptKeyXOR(prefix + anonymousId, salt);
}

QByteArray SupportChatAPI::questionBody(const SupportQuestion& question)
{
    Json body = Json::object();
    body["sessionId"] = toStd(question.sessionId);
    body["userId"] = toStd(question.userId);
    body["message"] = toStd(question.message);
    body["context"] = question.context.toWireJson();
    // A question without a valid timestamp gets the current UTC time, so building its body twice
    // can give two different results.
    body["timestamp"]
        = toStd(isoSeconds(question.timestamp.isValid() ? question.timestamp : QDateTime::currentDateTimeUtc()));
    if (question.threadId) {
        body["threadId"] = toStd(*question.threadId);
    }
    return writeJson(body);
}

QByteArray SupportChatAPI::ticketBody(const SupportTicketRequest& ticket)
{
    Json body = Json::object();
    body["email"] = toStd(ticket.email);
    body["subject"] = toStd(ticket.subject);
    body["body"] = toStd(ticket.body);
    body["sessionId"] = toStd(ticket.sessionId);
    body["userId"] = toStd(ticket.userId);
    if (ticket.threadId) {
        body["threadId"] = toStd(*ticket.threadId);
    }
    // The context is optional here, unlike in questionBody(), and its key is left out when there
    // is none.
    if (ticket.context) {
        body["context"] = ticket.context->toWireJson();
    }
    return writeJson(body);
}

namespace {

/// The redaction of one support session: its own placeholders, the default brain's setting.
ConversationRedaction sessionRedaction(std::weak_ptr<ProviderRedactor> redactor, const QString& sessionId)
{
    ConversationRedaction redaction(std::move(redactor));
    // A new ConversationRedaction is built for each send; the session id ties it to the
    // placeholders of the session's earlier messages.
    redaction.setContextId(sessionId);
    return redaction;
}

/// What the user wrote redacted; the program's marked words (a ticket's system facts) leave as
/// written, without their marks.
QString redactedForService(ConversationRedaction& redaction, const QString& text)
{
    // The order matters: the marks tell the redactor which words to leave alone, so removing them
    // first would expose the program's own facts to redaction.
    return programText::unmarked(redaction.redactForToolCalling(text, false));
}

AppError undecodable()
{
    return supportChatError(SupportChatErrorCode::undecodable, u"The support service's reply could not be read."_s);
}

// An empty array gives an empty list, and one item that is not a string fails the whole list. A
// missing array returns a different error from a bad item, but decodeReceipt() replaces either
// with undecodable().
Result<QStringList> stringList(const Json& object, const QString& key)
{
    Result<Json> array = requiredArray(object, key);
    if (!array) {
        return array.error();
    }
    QStringList values;
    for (const Json& item : *array) {
        if (!item.is_string()) {
            return undecodable();
        }
        values.append(QString::fromStdString(item.get<std::string>()));
    }
    return values;
}

} // namespace

Result<SupportAnswer> SupportChatAPI::decodeAnswer(const QByteArray& body)
{
    Result<Json> reply = parseJson(body);
    if (!reply || !reply->is_object()) {
        return undecodable();
    }
    Result<QString> threadId = requiredString(*reply, u"threadId"_s);
    Result<QString> output = requiredString(*reply, u"output"_s);
    Result<std::optional<Json>> usage = optionalObject(*reply, u"usage"_s);
    if (!threadId || !output || !usage) {
        return undecodable();
    }
    // The Result was checked above; this tests the optional inside it. A reply without `usage` is
    // accepted, but one whose `usage` lacks total_tokens is rejected whole, although the counts
    // are not returned.
    if (*usage) {
        for (const QString& key : { u"prompt_tokens"_s, u"completion_tokens"_s, u"total_tokens"_s }) {
            if (!requiredInteger(**usage, key)) {
                return undecodable();
            }
        }
    }
    return SupportAnswer { *threadId, *output };
}

// Checks more than it keeps: `ehlo`, the times, the size and the envelope must have the right
// types, though the receipt carries three other values. A reply that names an address under
// `rejected` still decodes, so the caller has to read that list.
Result<SupportTicketReceipt> SupportChatAPI::decodeReceipt(const QByteArray& body)
{
    Result<Json> reply = parseJson(body);
    if (!reply || !reply->is_object()) {
        return undecodable();
    }
    Result<QStringList> accepted = stringList(*reply, u"accepted"_s);
    Result<QStringList> rejected = stringList(*reply, u"rejected"_s);
    Result<QStringList> ehlo = stringList(*reply, u"ehlo"_s);
    Result<QString> messageId = requiredString(*reply, u"messageId"_s);
    Result<QString> response = requiredString(*reply, u"response"_s);
    Result<Json> envelope = requiredObject(*reply, u"envelope"_s);
    if (!accepted || !rejected || !ehlo || !messageId || !response || !envelope) {
        return undecodable();
    }
    for (const QString& key : { u"envelopeTime"_s, u"messageTime"_s, u"messageSize"_s }) {
        if (!requiredInteger(*reply, key)) {
            return undecodable();
        }
    }
    if (!requiredString(*envelope, u"from"_s) || !stringList(*envelope, u"to"_s)) {
        return undecodable();
    }
    return SupportTicketReceipt { *accepted, *rejected, *messageId };
}

// Success means that settings exist and that the base, access value, prefix and salt are not
// empty. The endpoint is joined on directly, so the base must end in a slash: "api" plus "chat"
// gives "apichat".
Result<QUrl> SupportChatAPI::serviceAddress(const QString& endpoint) const
{
    const QString base = m_settings ? m_settings->stringValue(supportSettings::baseUrl) : QString();
    const QString access = m_settings ? m_settings->stringValue(supportSettings::accessValue) : QString();
    const QString prefix = m_settings ? m_settings->stringValue(supportSettings::tokenPrefix) : QString();
    const QString salt = m_settings ? m_settings->stringValue(supportSettings::tokenSalt) : QString();
    if (base.isEmpty()) {
        return supportChatError(SupportChatErrorCode::invalidURL, noSupportServiceText);
    }
    const QUrl url(base + endpoint, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"https" && scheme != u"http")) {
        return supportChatError(
            SupportChatErrorCode::invalidURL, u"The support service's address in the settings is not a web address."_s);
    }
    // The agreed values are the service's keys: they travel in clear only to this computer.
    if (!keyMayTravelTo(url)) {
        return supportChatError(
            SupportChatErrorCode::invalidURL, u"The support service address must start with https."_s);
    }
    // The service cannot tell a request without its agreed values from a forged one; sending none
    // would only earn a refusal.
    if (access.isEmpty() || prefix.isEmpty() || salt.isEmpty()) {
        return supportChatError(SupportChatErrorCode::invalidURL, noSupportServiceText);
    }
    return url;
}

bool SupportChatAPI::isServiceSetUp() const
{
    // Looks at the settings alone and contacts nothing, so true does not mean that the service
    // answers.
    return serviceAddress(u"chat"_s).ok();
}

// The arguments are taken by value because the coroutine outlives the call: `endpoint` is read
// again for the log after the reply arrives.
QCoro::Task<Result<QByteArray>> SupportChatAPI::post(QString endpoint, QByteArray body)
{
    Result<QUrl> address = serviceAddress(endpoint);
    if (!address) {
        co_return address.error();
    }
    const QUrl url = *address;
    // The settings need no null check here: without them serviceAddress() sees an empty base, and
    // this method has already returned.
    const QString prefix = m_settings->stringValue(supportSettings::tokenPrefix);
    const QString salt = m_settings->stringValue(supportSettings::tokenSalt);
    const QString access = m_settings->stringValue(supportSettings::accessValue);
    const QString anonymousId = m_settings->stringValue(supportSettings::anonymousId);
    HttpRequest request = HttpRequest::post(url, std::move(body));
    request.timeout = std::chrono::seconds(60);
    request.maxResponseBytes = 1024 * 1024;
    request.setHeader("x-support", access.toUtf8());
    request.setHeader("x-id", clientToken(anonymousId, prefix, salt).toLatin1());
    auto sending = m_http->send(std::move(request));
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return supportChatError(SupportChatErrorCode::network, u"Network error: "_s + response.error().message());
    }
    // Logged before the status is judged, so refusals show up too. The size stands in for the
    // body, whose text is left out.
    print(u"Support service answered "_s + endpoint + u" with status "_s + QString::number(response->status) + u", "_s
        + QString::number(response->body.size()) + u" bytes"_s);
    // Other 2xx codes fail as well: a 201 is an error here even with a readable body.
    if (response->status != 200) {
        co_return supportChatError(SupportChatErrorCode::invalidResponse, u"Invalid response from server"_s);
    }
    co_return QByteArray(response->body);
}

QCoro::Task<Result<SupportAnswer>> SupportChatAPI::sendMessage(SupportQuestion question)
{
    // Taken before redaction replaces the message, so the usage log gets the length the user
    // wrote, in UTF-16 units: "Hi 😀" counts 5.
    const qsizetype length = question.message.size();
    const auto redaction = std::make_shared<ConversationRedaction>(sessionRedaction(m_redactor, question.sessionId));
    // As the start of a send, so the answer is restored in the session's scope even when this
    // message named nobody: the service's thread holds the placeholders of the earlier ones.
    auto redacting = redactedOnWorkers(redaction, [text = question.message](ConversationRedaction& working) {
        return programText::unmarked(working.redactOutbound(text, u"support"_s, u"support"_s, false).text);
    });
    // questionBody() must run after this line, because until then the message is still unredacted.
    // This object has to outlive the wait, as post() is called on it next.
    question.message = co_await std::move(redacting);
    auto posting = post(u"chat"_s, questionBody(question));
    Result<QByteArray> body = co_await std::move(posting);
    if (!body) {
        co_return body.error();
    }
    Result<SupportAnswer> answer = decodeAnswer(*body);
    if (!answer) {
        co_return answer.error();
    }
    trackLog(u"User.Support.Message"_s, { { u"length"_s, UsageValue(length) } });
    SupportAnswer restored = *answer;
    restored.output = redaction->restore(restored.output, u"support"_s);
    co_return restored;
}

QCoro::Task<Result<SupportTicketReceipt>> SupportChatAPI::createTicket(SupportTicketRequest ticket)
{
    const auto redaction = std::make_shared<ConversationRedaction>(sessionRedaction(m_redactor, ticket.sessionId));
    // Subject and body go through the same session's redaction in one worker task; the email and
    // the other fields are sent as the caller filled them.
    auto redacting
        = redactedOnWorkers(redaction, [subject = ticket.subject, body = ticket.body](ConversationRedaction& working) {
              return std::make_pair(redactedForService(working, subject), redactedForService(working, body));
          });
    std::tie(ticket.subject, ticket.body) = co_await std::move(redacting);
    auto posting = post(u"ticket"_s, ticketBody(ticket));
    Result<QByteArray> body = co_await std::move(posting);
    if (!body) {
        co_return body.error();
    }
    Result<SupportTicketReceipt> receipt = decodeReceipt(*body);
    if (!receipt) {
        co_return receipt.error();
    }
    // Nothing is restored here, unlike in sendMessage(): the receipt's lists and id go back as the
    // service sent them.
    trackLog(u"User.Support.Ticket"_s);
    co_return SupportTicketReceipt(*receipt);
}

} // namespace corvane::support
