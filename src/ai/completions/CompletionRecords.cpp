/*
 * Decodes JSON replies of a completions service into typed records, writes most of them back as
 * JSON, and gives several of them hashes. A reply enters at OpenAIAPIResponse::fromJson, which
 * hands its "completion" and "error" members to LegacyCompletion and EngineError; a completion in
 * turn decodes its choices and its engine name. Decoding stops at the first field that fails and
 * passes that field's error up unchanged, so a caller gets a whole record or one error. The only
 * shared state is a constant table of engine names, so calls need no particular order.
 */
#include "ai/completions/CompletionRecords.h"

#include <array>

namespace corvane {

namespace completions_records_detail {

// The position of a name is the numeric value of its EngineId::Kind: the constructor casts the
// index to a kind and description() indexes back. Reordering this table or the enum alone would
// give ids the wrong names.
const std::array<QString, 4> namedEngines {
    QStringLiteral("ada"),
    QStringLiteral("babbage"),
    QStringLiteral("curie"),
    QStringLiteral("davinci"),
};

// Hashing treats -0.0 as 0.0, as equality does.
size_t hashDouble(double value, size_t seed)
{
    return ::qHash(value == 0 ? 0.0 : value, seed);
}

// One bad choice fails the whole list, and the choices decoded before it are dropped. An empty
// array gives an empty vector, not an error.
Result<std::vector<LegacyCompletionChoice>> choicesFrom(const Json& array)
{
    std::vector<LegacyCompletionChoice> choices;
    for (const Json& item : array) {
        Result<LegacyCompletionChoice> choice = LegacyCompletionChoice::fromJson(item);
        if (!choice) {
            return choice.error();
        }
        choices.push_back(*choice);
    }
    return choices;
}

} // namespace completions_records_detail

namespace completionApi {

// The result is fixed to UTC, so it doesn't depend on the machine's time zone: 0 gives 1970-01-01
// 00:00:00 UTC.
QDateTime dateFromEpochSeconds(qint64 seconds)
{
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC);
}

AppError decodingError(const QString& why)
{
    return AppError(completionsErrorDomain, int(CompletionsError::decoding), why);
}

// ---- EngineId ----

EngineId::EngineId(Kind kind)
    : m_kind(kind)
{ }

// The match is exact and case-sensitive. "curie" is found at index 2 and becomes Kind(2) with
// m_other left empty; "Curie" matches nothing and is kept as Kind::other with its text.
EngineId::EngineId(const QString& name)
    : m_kind(Kind::other)
{
    for (std::size_t i = 0; i < completions_records_detail::namedEngines.size(); ++i) {
        if (name == completions_records_detail::namedEngines[i]) {
            m_kind = Kind(i);
            return;
        }
    }
    m_other = name;
}

// Skips the table lookup, so other("ada") stays Kind::other and is not equal to EngineId("ada"),
// although both describe themselves as "ada".
EngineId EngineId::other(QString name)
{
    EngineId id(Kind::other);
    id.m_other = std::move(name);
    return id;
}

QString EngineId::description() const
{
    return m_kind == Kind::other ? m_other : completions_records_detail::namedEngines[std::size_t(m_kind)];
}

Result<EngineId> EngineId::fromJson(const Json& value)
{
    // Null is told apart from a wrong type because the record decoders pass null for an absent
    // key, which should be reported as missing.
    if (value.is_null()) {
        return AppError(jsonErrorDomain, int(JsonError::Missing), QStringLiteral("The engine name is missing."));
    }
    if (!value.is_string()) {
        return AppError(jsonErrorDomain, int(JsonError::WrongType), QStringLiteral("The engine name is not a string."));
    }
    return EngineId(fromStd(value.get<std::string>()));
}

bool EngineId::operator==(const EngineId& other) const
{
    // The text counts only for Kind::other; for a named engine the kind alone settles equality.
    return m_kind == other.m_kind && (m_kind != Kind::other || m_other == other.m_other);
}

// Orders by the visible name, not by kind. The ordering is weak because a named engine and an
// other() id with the same text are equivalent here yet not equal.
std::weak_ordering EngineId::operator<=>(const EngineId& other) const
{
    const int order = description().compare(other.description());
    return order < 0 ? std::weak_ordering::less
        : order > 0  ? std::weak_ordering::greater
                     : std::weak_ordering::equivalent;
}

// Hashes just what operator== compares, so equal ids get equal hashes: the text is mixed in only
// for Kind::other.
size_t qHash(const EngineId& id, size_t seed)
{
    return id.kind() == EngineId::Kind::other ? qHashMulti(seed, int(id.kind()), id.description())
                                              : qHashMulti(seed, int(id.kind()));
}

// ---- Engine ----

std::optional<QDateTime> Engine::creationDate() const
{
    return created ? std::optional<QDateTime>(dateFromEpochSeconds(*created)) : std::nullopt;
}

Result<Engine> Engine::fromJson(const Json& object)
{
    if (!object.is_object()) {
        return decodingError(QStringLiteral("An engine is not an object."));
    }
    // An absent "id" is turned into null, so absent and null both end in the same missing-name
    // error.
    Result<EngineId> id = EngineId::fromJson(object.contains("id") ? object["id"] : Json());
    if (!id) {
        return id.error();
    }
    Result<QString> owner = requiredString(object, QStringLiteral("owner"));
    if (!owner) {
        return owner.error();
    }
    Result<bool> ready = requiredBool(object, QStringLiteral("ready"));
    if (!ready) {
        return ready.error();
    }
    Result<std::optional<qint64>> created = optionalInteger(object, QStringLiteral("created"));
    if (!created) {
        return created.error();
    }
    // The values are matched to the members by position, so this list must follow the order in
    // which Engine declares them.
    return Engine { *id, *owner, *ready, *created };
}

Json Engine::toJson() const
{
    Json object = Json::object();
    object["id"] = id.toJson();
    object["owner"] = toStd(owner);
    object["ready"] = ready;
    // An unknown creation time leaves the key out instead of writing null or 0, which would read
    // as a real date.
    if (created) {
        object["created"] = *created;
    }
    return object;
}

size_t qHash(const Engine& engine, size_t seed)
{
    // has_value() is hashed beside the value so that an absent time and a time of 0 feed different
    // input to the hash.
    return qHashMulti(
        seed, engine.id, engine.owner, engine.ready, engine.created.has_value(), engine.created.value_or(0));
}

size_t qHash(const Sampling& sampling, size_t seed)
{
    return completions_records_detail::hashDouble(sampling.value, qHashMulti(seed, int(sampling.kind)));
}

// ---- ClientError ----

QString ClientError::debugDescription() const
{
    // With code 429, type "limit", param "model" and message "Too many" the text is "Error (429)
    // limit - model: Too many"; without code and param it is "Error limit - Too many".
    QString text = QStringLiteral("Error");
    if (code) {
        text += QStringLiteral(" (") + QString::number(*code) + u')';
    }
    text += u' ' + type + QStringLiteral(" -");
    if (param) {
        text += u' ' + *param + u':';
    }
    return text + u' ' + message;
}

Result<ClientError> ClientError::fromJson(const Json& object)
{
    Result<QString> type = requiredString(object, QStringLiteral("type"));
    if (!type) {
        return type.error();
    }
    // The code is an integer here, while EngineError reads its "code" as text.
    Result<std::optional<qint64>> code = optionalInteger(object, QStringLiteral("code"));
    if (!code) {
        return code.error();
    }
    Result<std::optional<QString>> param = optionalString(object, QStringLiteral("param"));
    if (!param) {
        return param.error();
    }
    Result<QString> message = requiredString(object, QStringLiteral("message"));
    if (!message) {
        return message.error();
    }
    return ClientError { *type, *code, *param, *message };
}

// ---- EngineError ----

QString EngineError::errorDescription() const
{
    // The hint is added only to the returned text. The stored message stays as received, so
    // toJson() writes it without the hint.
    if (message.contains(QStringLiteral("The model `text-davinci-003` has been deprecated"))) {
        return message + QStringLiteral("\n\nYou can change the model under Preferences -> General -> Cost & Accuracy");
    }
    return message;
}

Result<EngineError> EngineError::fromJson(const Json& object)
{
    // Starts from a default record because id is not read from the JSON; it keeps its
    // default-constructed value, and toJson() doesn't write it.
    EngineError error;
    Result<QString> message = requiredString(object, QStringLiteral("message"));
    if (!message) {
        return message.error();
    }
    Result<QString> type = requiredString(object, QStringLiteral("type"));
    if (!type) {
        return type.error();
    }
    Result<std::optional<QString>> param = optionalString(object, QStringLiteral("param"));
    if (!param) {
        return param.error();
    }
    Result<std::optional<QString>> code = optionalString(object, QStringLiteral("code"));
    if (!code) {
        return code.error();
    }
    error.message = *message;
    error.type = *type;
    error.param = *param;
    error.code = *code;
    return error;
}

Json EngineError::toJson() const
{
    Json object = Json::object();
    object["message"] = toStd(message);
    object["type"] = toStd(type);
    if (param) {
        object["param"] = toStd(*param);
    }
    if (code) {
        object["code"] = toStd(*code);
    }
    return object;
}

size_t qHash(const EngineError& error, size_t seed)
{
    // An absent param or code hashes like an empty one. That can only cause a collision, never
    // different hashes for equal records.
    return qHashMulti(
        seed, error.id, error.message, error.type, error.param.value_or(QString()), error.code.value_or(QString()));
}

// ---- OpenAIAPIResponse ----

Result<OpenAIAPIResponse> OpenAIAPIResponse::fromJson(const Json& object)
{
    if (!object.is_object()) {
        return decodingError(QStringLiteral("The reply is not an object."));
    }
    // Neither member is required: an object without both decodes to an empty response, and one
    // with both fills both, so the caller must check which is set.
    OpenAIAPIResponse response;
    // The completion is decoded first, so a malformed one fails the reply even when an "error"
    // member is present.
    if (object.contains("completion") && !object["completion"].is_null()) {
        Result<LegacyCompletion> completion = LegacyCompletion::fromJson(object["completion"]);
        if (!completion) {
            return completion.error();
        }
        response.completion = *completion;
    }
    if (object.contains("error") && !object["error"].is_null()) {
        Result<EngineError> error = EngineError::fromJson(object["error"]);
        if (!error) {
            return error.error();
        }
        response.error = *error;
    }
    return response;
}

Json OpenAIAPIResponse::toJson() const
{
    Json object = Json::object();
    if (completion) {
        object["completion"] = completion->toJson();
    }
    if (error) {
        object["error"] = error->toJson();
    }
    return object;
}

} // namespace completionApi

// ---- LegacyCompletion ----

Result<LegacyCompletionChoice> LegacyCompletionChoice::fromJson(const Json& object)
{
    Result<QString> text = requiredString(object, QStringLiteral("text"));
    if (!text) {
        return text.error();
    }
    Result<qint64> index = requiredInteger(object, QStringLiteral("index"));
    if (!index) {
        return index.error();
    }
    Result<QString> reason = requiredString(object, QStringLiteral("finish_reason"));
    if (!reason) {
        return reason.error();
    }
    LegacyCompletionChoice choice;
    choice.text = *text;
    choice.index = *index;
    // Only "length" and "stop" are accepted. Another reason fails this choice and, through
    // choicesFrom, the whole completion.
    if (*reason == u"length") {
        choice.finishReason = FinishReason::length;
    } else if (*reason == u"stop") {
        choice.finishReason = FinishReason::stop;
    } else {
        return completionApi::decodingError(QStringLiteral("A choice has an unknown finish reason."));
    }
    return choice;
}

Json LegacyCompletionChoice::toJson() const
{
    Json object = Json::object();
    object["text"] = toStd(text);
    object["index"] = index;
    // Whatever is not length is written as "stop", so a new FinishReason needs a change here, in
    // fromJson and in qHash.
    object["finish_reason"] = finishReason == FinishReason::length ? "length" : "stop";
    return object;
}

Result<LegacyCompletion> LegacyCompletion::fromJson(const Json& object)
{
    if (!object.is_object()) {
        return completionApi::decodingError(QStringLiteral("A completion is not an object."));
    }
    Result<QString> id = requiredString(object, QStringLiteral("id"));
    if (!id) {
        return id.error();
    }
    Result<Json> choices = requiredArray(object, QStringLiteral("choices"));
    if (!choices) {
        return choices.error();
    }
    Result<std::vector<LegacyCompletionChoice>> decoded = completions_records_detail::choicesFrom(*choices);
    if (!decoded) {
        return decoded.error();
    }
    Result<qint64> created = requiredInteger(object, QStringLiteral("created"));
    if (!created) {
        return created.error();
    }
    // The engine is stored under the key "model". A name outside the table is no error; it is kept
    // as Kind::other.
    Result<completionApi::EngineId> engine
        = completionApi::EngineId::fromJson(object.contains("model") ? object["model"] : Json());
    if (!engine) {
        return engine.error();
    }
    return LegacyCompletion { *id, *decoded, *created, *engine };
}

Json LegacyCompletion::toJson() const
{
    Json object = Json::object();
    object["id"] = toStd(id);
    // Created as an array up front so that a completion without choices is written as [] and not
    // as null.
    Json list = Json::array();
    for (const LegacyCompletionChoice& choice : choices) {
        list.push_back(choice.toJson());
    }
    object["choices"] = list;
    object["created"] = created;
    object["model"] = engine.toJson();
    return object;
}

size_t qHash(const LegacyCompletionChoice& choice, size_t seed)
{
    return qHashMulti(seed, choice.text, choice.index,
        choice.finishReason == LegacyCompletionChoice::FinishReason::length ? QStringLiteral("length")
                                                                            : QStringLiteral("stop"));
}

size_t qHash(const LegacyCompletion& completion, size_t seed)
{
    // Each choice's hash becomes the seed of the next, so the order of the choices affects the
    // result.
    size_t hash = qHashMulti(seed, completion.id, completion.created, completion.engine, completion.choices.size());
    for (const LegacyCompletionChoice& choice : completion.choices) {
        hash = qHash(choice, hash);
    }
    return hash;
}

} // namespace corvane
