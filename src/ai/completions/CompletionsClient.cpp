#include "ai/completions/CompletionsClient.h"

#include "ai/provider/ConversationRedaction.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/StrictJson.h"
#include "redaction/ProgramText.h"

namespace corvane {

namespace completions_client_detail {

AppError decodingError(const QString& why)
{
    return AppError(completionsErrorDomain, 2, QStringLiteral("The response could not be decoded because ") + why);
}

QString serviceMessage(const QByteArray& body)
{
    Result<Json> json = parseJson(body);
    if (!json || !json->is_object()) {
        return {};
    }
    Result<std::optional<Json>> error = optionalObject(*json, QStringLiteral("error"));
    if (!error || !*error) {
        return {};
    }
    Result<std::optional<QString>> message = optionalString(**error, QStringLiteral("message"));
    return message && *message ? **message : QString();
}

} // namespace completions_client_detail

CompletionsClient::CompletionsClient(
    HttpClient& http, ProviderRedactor& redactor, QUrl serviceRoot, QString apiKey, std::chrono::milliseconds timeout)
    : m_http(&http)
    , m_redactor(&redactor)
    , m_serviceRoot(std::move(serviceRoot))
    , m_apiKey(std::move(apiKey))
    , m_timeout(timeout)
{ }

Result<std::vector<LegacyCompletion>> CompletionsClient::decode(const QByteArray& body)
{
    using completions_client_detail::decodingError;
    Result<Json> json = parseJson(body);
    if (!json || !json->is_object()) {
        return Failure(decodingError(QStringLiteral("it is not a JSON object.")));
    }
    LegacyCompletion record;
    Result<std::optional<QString>> id = optionalString(*json, QStringLiteral("id"));
    Result<std::optional<qint64>> created = optionalInteger(*json, QStringLiteral("created"));
    Result<std::optional<QString>> model = optionalString(*json, QStringLiteral("model"));
    Result<std::optional<Json>> choices = optionalArray(*json, QStringLiteral("choices"));
    if (!id || !created || !model || !choices) {
        return Failure(decodingError(QStringLiteral("a member has the wrong type.")));
    }
    record.id = id->value_or(QString());
    record.created = created->value_or(0);
    record.engine = model->value_or(QString());
    if (*choices) {
        for (const Json& item : **choices) {
            Result<QString> text = requiredString(item, QStringLiteral("text"));
            if (!text) {
                return Failure(decodingError(QStringLiteral("a choice has no text.")));
            }
            LegacyCompletionChoice choice;
            choice.text = *text;
            if (Result<std::optional<qint64>> index = optionalInteger(item, QStringLiteral("index")); index && *index) {
                choice.index = **index;
            }
            if (Result<std::optional<QString>> reason = optionalString(item, QStringLiteral("finish_reason"));
                reason && *reason) {
                choice.finishReason = **reason;
            }
            record.choices.push_back(choice);
        }
    }
    return std::vector<LegacyCompletion> { record };
}

QCoro::Task<Result<std::vector<LegacyCompletion>>> CompletionsClient::completions(LegacyCompletionRequest request) const
{
    ConversationRedaction redaction(m_redactor);
    redaction.setBrainId(QStringLiteral("default"));
    const ConversationRedaction::Outbound prompt
        = redaction.redactOutbound(request.prompt, QStringLiteral("completions"), request.engine, false);
    Json body = Json::object();
    body["model"] = toStd(request.engine);
    body["prompt"] = toStd(programText::unmarked(prompt.text));
    body["temperature"] = request.temperature;
    body["max_tokens"] = request.maxTokens;
    body["n"] = request.numberOfCompletions;
    body["echo"] = request.echo;
    body["presence_penalty"] = request.presencePenalty;
    body["frequency_penalty"] = request.frequencyPenalty;
    body["best_of"] = request.bestOf;
    body["user"] = toStd(request.user);
    if (request.suffix) {
        body["suffix"] = toStd(programText::unmarked(redaction.redactForToolCalling(*request.suffix, false)));
    }
    if (!request.stop.isEmpty()) {
        Json stop = Json::array();
        for (const QString& text : request.stop) {
            stop.push_back(toStd(text));
        }
        body["stop"] = stop;
    }
    QUrl url = m_serviceRoot;
    url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) + QStringLiteral("/v1/completions"));
    HttpRequest http = HttpRequest::post(url, writeJson(body));
    http.timeout = m_timeout;
    if (!m_apiKey.trimmed().isEmpty()) {
        http.setHeader("Authorization", "Bearer " + m_apiKey.trimmed().toUtf8());
    }
    auto sending = m_http->send(std::move(http));
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return Failure(response.error());
    }
    if (!response->isSuccess()) {
        QString message = completions_client_detail::serviceMessage(response->body);
        if (message.isEmpty()) {
            message = QStringLiteral("The completion service answered with status %1.").arg(response->status);
        }
        co_return Failure(AppError(completionsErrorDomain, response->status, message));
    }
    Result<std::vector<LegacyCompletion>> decoded = decode(response->body);
    if (decoded) {
        for (LegacyCompletion& completion : *decoded) {
            for (LegacyCompletionChoice& choice : completion.choices) {
                choice.text = redaction.restore(choice.text, QStringLiteral("completions"));
            }
        }
    }
    co_return decoded;
}

} // namespace corvane
