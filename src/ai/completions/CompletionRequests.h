#pragma once

#include "ai/completions/CompletionReplies.h"
#include "foundation/HttpClient.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

namespace corvane {

/// One request of the completions endpoint. Absent members are left out of the body.
struct LegacyCompletionRequest
{
    completionApi::EngineId engine;
    std::optional<QString> prompt;
    /// Dropped for the engines that refuse it ("curie", "davinci-instruct-beta", "text-ada-").
    std::optional<QString> suffix;
    std::optional<completionApi::Sampling> sampling;
    /// The upper bound of the number of tokens.
    std::optional<qint64> maxTokens;
    std::optional<qint64> numberOfCompletions;
    /// Accepted for the callers' sake; the interface's body has no place for it.
    std::optional<bool> echo;
    std::optional<QStringList> stop;
    /// Sent only when not empty.
    std::optional<QString> user;
    std::optional<double> presencePenalty;
    std::optional<double> frequencyPenalty;
    std::optional<qint64> bestOf;
};

namespace completionApi {

/// The model every edit asks for, whatever engine the caller names.
inline const QString editModel = QStringLiteral("text-davinci-edit-001");

/// An edit; engine and sampling are accepted but the model is always `editModel` and no sampling
/// is sent.
struct EditRequest
{
    EngineId engine;
    std::optional<Sampling> sampling;
    QString input;
    QString instruction;
};

struct SearchRequest
{
    EngineId engine;
    /// The documents searched, or the id of an uploaded file.
    std::variant<QStringList, QString> over;
    QString query;
    /// Uploaded-file searches only.
    std::optional<qint64> maxRerank;
    std::optional<bool> returnMetadata;
};

struct ClassifyRequest
{
    EngineId engine;
    QString query;
    /// (text, label) pairs, or the id of an uploaded file.
    std::variant<std::vector<std::pair<QString, QString>>, QString> examples;
    std::optional<QStringList> labels;
    std::optional<EngineId> searchEngine;
    std::optional<double> temperature;
    std::optional<qint64> maxExamples;
    std::optional<qint64> logprobs;
    std::optional<bool> returnPrompt;
    /// Accepted for the file form; the interface takes no metadata switch for classifications.
    std::optional<bool> returnMetadata;
};

struct AnswerRequest
{
    EngineId engine;
    QString question;
    QString examplesContext;
    /// (question, answer) pairs.
    std::vector<std::pair<QString, QString>> examples;
    /// The documents, or the id of an uploaded file.
    std::variant<QStringList, QString> over;
    EngineId searchEngine;
    std::optional<double> temperature;
    std::optional<QStringList> stop;
    std::optional<qint64> maxRerank;
    std::optional<qint64> maxTokens;
    std::optional<qint64> n;
    std::optional<qint64> logprobs;
    std::optional<bool> returnPrompt;
    std::optional<bool> returnMetadata;
};

/// What the key session adds to every request: "Authorization: Bearer <key>" (the key as given,
/// even empty) and, when an organization was given (even an empty one), "OpenAI-Organization".
HttpHeaders keySessionHeaders(const QString& apiKey, const std::optional<QString>& organization);
/// A header value that is sent even when empty (Qt drops a header whose value is a null array).
QByteArray headerValue(const QString& text);

// Request bodies, as the interface documents them: absent members are left out, never null.
Json completionsBody(const LegacyCompletionRequest& request);
Json editBody(const EditRequest& request);
Json searchBody(const SearchRequest& request);
Json classifyBody(const ClassifyRequest& request);
Json answerBody(const AnswerRequest& request);

/// The largest upload the client reads into memory.
inline constexpr qint64 maxUploadBytes = 512LL * 1024 * 1024;

/// A multipart form body: "purpose", then "file".
struct MultipartBody
{
    QByteArray contentType;
    QByteArray bytes;
};

/// `fileName` and `contentType` describe the "file" part when given. Quotes and line breaks in
/// the name are escaped so it cannot end its header early.
MultipartBody multipartUpload(FilePurpose purpose, const QByteArray& data, const std::optional<QString>& fileName,
    const std::optional<QByteArray>& contentType, const QByteArray& boundary);

/// One JSON array of `values`, or an encoding error when a value holds a number JSON cannot
/// write (NaN, infinity).
Result<QByteArray> encodeJsonValues(const std::vector<Json>& values);

/// What a reply body said: the expected value, the service's error record, an engine error, or
/// an error saying the body is none of these.
template<typename T> using ReplyOutcome = std::variant<T, ClientError, EngineError, AppError>;

/// Reads a reply body in a fixed order, the first success deciding: the body as the value; the
/// body as a `ClientError`; then, for an object, its "data" as the value, its "error" as a
/// `ClientError`, its "error" as an `EngineError`. Otherwise "unable to decode value or error".
template<typename T>
ReplyOutcome<T> decodeReply(const QByteArray& body, const std::function<Result<T>(const Json&)>& decodeValue)
{
    const AppError undecodable = decodingError(QStringLiteral("unable to decode value or error"));
    Result<Json> json = parseJson(body);
    if (!json) {
        return undecodable;
    }
    if (Result<T> value = decodeValue(*json)) {
        return std::move(*value);
    }
    if (Result<ClientError> error = ClientError::fromJson(*json)) {
        return *error;
    }
    if (!json->is_object()) {
        return undecodable;
    }
    if (json->contains("data")) {
        if (Result<T> value = decodeValue((*json)["data"])) {
            return std::move(*value);
        }
    }
    if (json->contains("error")) {
        const Json& member = (*json)["error"];
        if (Result<ClientError> error = ClientError::fromJson(member)) {
            return *error;
        }
        if (Result<EngineError> error = EngineError::fromJson(member)) {
            return *error;
        }
    }
    return undecodable;
}

/// A decoder for a list of records.
template<typename T> std::function<Result<std::vector<T>>(const Json&)> listOf(Result<T> (*decodeOne)(const Json&))
{
    return [decodeOne](const Json& value) -> Result<std::vector<T>> {
        if (!value.is_array()) {
            return decodingError(QStringLiteral("The reply is not a list."));
        }
        std::vector<T> list;
        for (const Json& item : value) {
            Result<T> one = decodeOne(item);
            if (!one) {
                return one.error();
            }
            list.push_back(std::move(*one));
        }
        return list;
    };
}

/// The error a caller sees for an outcome that is not the value: the service's message, an
/// engine error's readable description, or the decoding error.
AppError replyError(const ClientError& error);
AppError replyError(const EngineError& error);

} // namespace completionApi
} // namespace corvane
