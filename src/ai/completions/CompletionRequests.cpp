#include "ai/completions/CompletionRequests.h"

#include <cmath>

namespace corvane::completionApi {

namespace completion_requests_detail {

Json strings(const QStringList& list)
{
    Json array = Json::array();
    for (const QString& text : list) {
        array.push_back(toStd(text));
    }
    return array;
}

Json pairs(const std::vector<std::pair<QString, QString>>& list)
{
    Json array = Json::array();
    for (const auto& [first, second] : list) {
        array.push_back(Json::array({ toStd(first), toStd(second) }));
    }
    return array;
}

template<typename T> void putIf(Json& body, const char* key, const std::optional<T>& value)
{
    if (value) {
        body[key] = *value;
    }
}

void putIf(Json& body, const char* key, const std::optional<QStringList>& value)
{
    if (value) {
        body[key] = strings(*value);
    }
}

bool writable(const Json& value)
{
    if (value.is_number_float()) {
        return std::isfinite(value.get<double>());
    }
    if (value.is_structured()) {
        for (const Json& item : value) {
            if (!writable(item)) {
                return false;
            }
        }
    }
    return true;
}

// A header value may not carry a quote or a line break of its own.
QByteArray quotedName(const QString& name)
{
    QByteArray bytes = name.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return bytes;
}

} // namespace completion_requests_detail

QByteArray headerValue(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return bytes.isNull() ? QByteArray("") : bytes;
}

HttpHeaders keySessionHeaders(const QString& apiKey, const std::optional<QString>& organization)
{
    const QByteArray bearer = "Bearer " + headerValue(apiKey);
    HttpHeaders headers { { QByteArray("Authorization"), bearer } };
    if (organization) {
        headers.append({ QByteArray("OpenAI-Organization"), headerValue(*organization) });
    }
    return headers;
}

Json completionsBody(const LegacyCompletionRequest& request)
{
    using completion_requests_detail::putIf;
    const QString model = request.engine.description();
    Json body = Json::object();
    body["model"] = toStd(model);
    if (request.prompt) {
        body["prompt"] = toStd(*request.prompt);
    }
    const bool refusesSuffix = model.contains(QStringLiteral("curie"))
        || model.contains(QStringLiteral("davinci-instruct-beta")) || model.contains(QStringLiteral("text-ada-"));
    if (request.suffix && !refusesSuffix) {
        body["suffix"] = toStd(*request.suffix);
    }
    putIf(body, "max_tokens", request.maxTokens);
    putIf(body, "n", request.numberOfCompletions);
    putIf(body, "stop", request.stop);
    if (request.user && !request.user->isEmpty()) {
        body["user"] = toStd(*request.user);
    }
    putIf(body, "presence_penalty", request.presencePenalty);
    putIf(body, "frequency_penalty", request.frequencyPenalty);
    putIf(body, "best_of", request.bestOf);
    if (request.sampling) {
        body[request.sampling->kind == Sampling::Kind::nucleus ? "top_p" : "temperature"] = request.sampling->value;
    }
    return body;
}

Json editBody(const EditRequest& request)
{
    Json body = Json::object();
    body["model"] = toStd(editModel);
    body["input"] = toStd(request.input);
    body["instruction"] = toStd(request.instruction);
    return body;
}

Json searchBody(const SearchRequest& request)
{
    using completion_requests_detail::putIf;
    Json body = Json::object();
    if (const QStringList* documents = std::get_if<QStringList>(&request.over)) {
        body["documents"] = completion_requests_detail::strings(*documents);
        body["query"] = toStd(request.query);
        return body;
    }
    body["file"] = toStd(std::get<QString>(request.over));
    body["query"] = toStd(request.query);
    putIf(body, "max_rerank", request.maxRerank);
    putIf(body, "return_metadata", request.returnMetadata);
    return body;
}

Json classifyBody(const ClassifyRequest& request)
{
    using completion_requests_detail::putIf;
    Json body = Json::object();
    body["model"] = toStd(request.engine.description());
    body["query"] = toStd(request.query);
    if (const auto* pairs = std::get_if<std::vector<std::pair<QString, QString>>>(&request.examples)) {
        body["examples"] = completion_requests_detail::pairs(*pairs);
    } else {
        body["file"] = toStd(std::get<QString>(request.examples));
    }
    putIf(body, "labels", request.labels);
    if (request.searchEngine) {
        body["search_model"] = toStd(request.searchEngine->description());
    }
    putIf(body, "temperature", request.temperature);
    putIf(body, "logprobs", request.logprobs);
    putIf(body, "max_examples", request.maxExamples);
    putIf(body, "return_prompt", request.returnPrompt);
    return body;
}

Json answerBody(const AnswerRequest& request)
{
    using completion_requests_detail::putIf;
    Json body = Json::object();
    body["model"] = toStd(request.engine.description());
    body["question"] = toStd(request.question);
    body["examples"] = completion_requests_detail::pairs(request.examples);
    body["examples_context"] = toStd(request.examplesContext);
    if (const QStringList* documents = std::get_if<QStringList>(&request.over)) {
        body["documents"] = completion_requests_detail::strings(*documents);
    } else {
        body["file"] = toStd(std::get<QString>(request.over));
    }
    body["search_model"] = toStd(request.searchEngine.description());
    putIf(body, "max_rerank", request.maxRerank);
    putIf(body, "temperature", request.temperature);
    putIf(body, "logprobs", request.logprobs);
    putIf(body, "max_tokens", request.maxTokens);
    putIf(body, "stop", request.stop);
    putIf(body, "n", request.n);
    putIf(body, "return_metadata", request.returnMetadata);
    putIf(body, "return_prompt", request.returnPrompt);
    return body;
}

MultipartBody multipartUpload(FilePurpose purpose, const QByteArray& data, const std::optional<QString>& fileName,
    const std::optional<QByteArray>& contentType, const QByteArray& boundary)
{
    QByteArray bytes;
    bytes += "--" + boundary + "\r\n";
    bytes += "Content-Disposition: form-data; name=\"purpose\"\r\n\r\n";
    bytes += toString(purpose).toUtf8() + "\r\n";
    bytes += "--" + boundary + "\r\n";
    bytes += "Content-Disposition: form-data; name=\"file\"";
    if (fileName) {
        bytes += "; filename=\"" + completion_requests_detail::quotedName(*fileName) + '"';
    }
    bytes += "\r\n";
    if (contentType) {
        bytes += "Content-Type: " + *contentType + "\r\n";
    }
    bytes += "\r\n";
    bytes += data;
    bytes += "\r\n--" + boundary + "--\r\n";
    return MultipartBody { "multipart/form-data; boundary=" + boundary, bytes };
}

Result<QByteArray> encodeJsonValues(const std::vector<Json>& values)
{
    Json array = Json::array();
    for (const Json& value : values) {
        if (!completion_requests_detail::writable(value)) {
            return AppError(completionsErrorDomain, int(CompletionsError::encoding),
                QStringLiteral("A value cannot be written as JSON (it holds a number JSON has no form for)."));
        }
        array.push_back(value);
    }
    return writeJson(array);
}

AppError replyError(const ClientError& error)
{
    return AppError(completionsErrorDomain, int(CompletionsError::serviceError), error.message);
}

AppError replyError(const EngineError& error)
{
    return AppError(completionsErrorDomain, int(CompletionsError::engineError), error.errorDescription());
}

} // namespace corvane::completionApi
