#pragma once

#include "foundation/Result.h"
#include "foundation/StrictJson.h"

#include <QDateTime>
#include <QHashFunctions>
#include <QString>
#include <QUuid>

#include <compare>
#include <optional>
#include <variant>
#include <vector>

namespace corvane {

/// Error codes of `completionsErrorDomain`.
enum class CompletionsError
{
    /// The request cannot be served by this client's service (nothing was sent).
    unsupported = 1,
    /// The reply is neither the expected record nor a recognised error.
    decoding = 2,
    /// The service answered with its own error record (`completionApi::ClientError`).
    serviceError = 3,
    /// The service answered with an engine error (`completionApi::EngineError`).
    engineError = 4,
    /// A request body could not be encoded (nothing was sent).
    encoding = 5,
};

inline const QString completionsErrorDomain = QStringLiteral("Completions");

namespace completionApi {

/// Seconds since 1970-01-01 UTC as a date.
QDateTime dateFromEpochSeconds(qint64 seconds);

/// The engine (model) a request names. Any string builds one: the four named engines by their
/// exact name, everything else as `other`, unchanged. `other("curie")` prints like `curie` but is
/// a different value; ordering follows the printed name only, so unequal values may be
/// unordered — never key an ordered container by it.
class EngineId
{
public:
    enum class Kind
    {
        ada,
        babbage,
        curie,
        davinci,
        other,
    };

    EngineId(Kind kind = Kind::other);
    explicit EngineId(const QString& name);
    static EngineId other(QString name);

    Kind kind() const { return m_kind; }
    /// The wire string.
    QString description() const;

    static Result<EngineId> fromJson(const Json& value);
    Json toJson() const { return toStd(description()); }

    bool operator==(const EngineId& other) const;
    std::weak_ordering operator<=>(const EngineId& other) const;

private:
    Kind m_kind;
    QString m_other;
};

size_t qHash(const EngineId& id, size_t seed = 0);

/// One entry of the engine list.
struct Engine
{
    EngineId id;
    QString owner;
    bool ready = false;
    std::optional<qint64> created;

    std::optional<QDateTime> creationDate() const;

    static Result<Engine> fromJson(const Json& object);
    Json toJson() const;

    bool operator==(const Engine& other) const = default;
    std::weak_ordering operator<=>(const Engine& other) const { return id <=> other.id; }
};

size_t qHash(const Engine& engine, size_t seed = 0);

/// The sampling choice of a completion request: "temperature" or "top_p".
struct Sampling
{
    enum class Kind
    {
        temperature,
        nucleus,
    };
    Kind kind = Kind::temperature;
    double value = 0;

    static Sampling temperature(double x) { return { Kind::temperature, x }; }
    static Sampling nucleus(double x) { return { Kind::nucleus, x }; }

    /// Numeric equality: a NaN never equals itself, 0.0 equals -0.0.
    bool operator==(const Sampling& other) const { return kind == other.kind && value == other.value; }
};

size_t qHash(const Sampling& sampling, size_t seed = 0);

/// The service's own error record (an error body of the OpenAI interface).
struct ClientError
{
    QString type;
    std::optional<qint64> code;
    std::optional<QString> param;
    QString message;

    /// "Error (400) T - P: M"; without code and param "Error T - M".
    QString debugDescription() const;

    static Result<ClientError> fromJson(const Json& object);
    bool operator==(const ClientError& other) const = default;
};

/// The service's engine error. Every record made gets a fresh id, decoding included, so two
/// decodings of one body are unequal.
struct EngineError
{
    QUuid id = QUuid::createUuid();
    QString message;
    QString type;
    std::optional<QString> param;
    std::optional<QString> code;

    /// The text shown to the user: the message, with a hint where to change a retired model.
    QString errorDescription() const;

    static Result<EngineError> fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const EngineError& other) const = default;
};

size_t qHash(const EngineError& error, size_t seed = 0);

} // namespace completionApi

struct LegacyCompletionChoice
{
    enum class FinishReason
    {
        length,
        stop,
    };
    QString text;
    qint64 index = 0;
    FinishReason finishReason = FinishReason::stop;

    static Result<LegacyCompletionChoice> fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const LegacyCompletionChoice& other) const = default;
};

/// One answer of the completions request.
struct LegacyCompletion
{
    QString id;
    std::vector<LegacyCompletionChoice> choices;
    qint64 created = 0;
    completionApi::EngineId engine;

    QDateTime creationDate() const { return completionApi::dateFromEpochSeconds(created); }

    static Result<LegacyCompletion> fromJson(const Json& object);
    Json toJson() const;
    bool operator==(const LegacyCompletion& other) const = default;
};

size_t qHash(const LegacyCompletionChoice& choice, size_t seed = 0);
size_t qHash(const LegacyCompletion& completion, size_t seed = 0);

namespace completionApi {

/// A reply holding a completion, an engine error, both or neither. A member present but not
/// decodable fails the whole record.
struct OpenAIAPIResponse
{
    std::optional<LegacyCompletion> completion;
    std::optional<EngineError> error;

    static Result<OpenAIAPIResponse> fromJson(const Json& object);
    Json toJson() const;
};

/// The error of a record that does not decode, in `completionsErrorDomain`.
AppError decodingError(const QString& why);

} // namespace completionApi
} // namespace corvane
