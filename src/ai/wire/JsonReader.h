#pragma once

#include "foundation/AppError.h"
#include "foundation/Result.h"
#include "foundation/StrictJson.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <stdexcept>
#include <string>

namespace corvane::wire {

/// How incoming member names are matched against a record's field names. Replies from the AI services
/// are read with `ConvertFromSnakeCase`; records we encode ourselves are matched as written.
enum class KeyStyle
{
    AsWritten,
    ConvertFromSnakeCase,
};

/// "finish_reason" -> "finishReason". Leading and trailing underscores are kept, runs of underscores
/// count as one, the first part is lower-cased and every later part capitalised. A key with no
/// underscore between other characters comes back unchanged (so "FinishReason" stays as it is).
QString convertFromSnakeCase(const QString& key);
std::string convertFromSnakeCase(const std::string& key);

/// Error domain of every record that fails to decode.
inline const QString decodingErrorDomain = QStringLiteral("DecodingError");
enum DecodingErrorCode
{
    KeyNotFound = 1,
    ValueNotFound = 2,
    TypeMismatch = 3,
    DataCorrupted = 4,
};

/// Thrown inside record decoders; the public decode functions turn it into a failed `Result`.
class DecodeFailure : public std::runtime_error
{
public:
    DecodeFailure(int code, const QString& message)
        : std::runtime_error(message.toStdString())
        , m_error(decodingErrorDomain, code, message)
    { }
    const AppError& error() const { return m_error; }

private:
    AppError m_error;
};

/// Parses one JSON document strictly (raw control characters in strings and trailing text fail).
Result<nlohmann::json> parseJson(const QByteArray& bytes);

/// Compact JSON text of a value, numbers keeping their kind (3 stays 3, 3.0 stays 3.0).
QByteArray compactJson(const nlohmann::json& value);
QByteArray compactJson(const nlohmann::ordered_json& value);

QString toQString(const std::string& utf8);
// One conversion for every JSON road.
using corvane::toStd;

/// Typed, strict reads of one JSON object. Optional fields may be absent or null; a present value of
/// the wrong JSON type throws `DecodeFailure`, as does a missing required field. Members the record
/// does not ask for are ignored.
class JsonReader
{
public:
    JsonReader(const nlohmann::json& object, KeyStyle style, QString path = {});

    /// Throws when `value` is not an object.
    static JsonReader of(const nlohmann::json& value, KeyStyle style, const QString& path = {});

    KeyStyle style() const { return m_style; }
    const nlohmann::json& json() const { return *m_object; }

    /// The value under `field` (after key conversion), or nullptr when absent. Null values are returned.
    const nlohmann::json* find(const char* field) const;
    /// Present and not null.
    bool has(const char* field) const;

    QString requiredString(const char* field) const;
    std::optional<QString> optionalString(const char* field) const;
    qint64 requiredInt(const char* field) const;
    std::optional<qint64> optionalInt(const char* field) const;
    std::optional<double> optionalDouble(const char* field) const;
    bool requiredBool(const char* field) const;
    std::optional<bool> optionalBool(const char* field) const;

    JsonReader requiredObject(const char* field) const;
    std::optional<JsonReader> optionalObject(const char* field) const;
    const nlohmann::json& requiredArray(const char* field) const;
    const nlohmann::json* optionalArray(const char* field) const;

    /// A reader for one element of an array read from this object.
    JsonReader element(const nlohmann::json& value, const char* field, std::size_t index) const;

    [[noreturn]] void fail(int code, const QString& what, const char* field) const;

private:
    const nlohmann::json& present(const char* field) const;

    const nlohmann::json* m_object;
    KeyStyle m_style;
    QString m_path;
    std::map<std::string, const nlohmann::json*> m_converted;
};

/// Runs a decoder that throws `DecodeFailure`, returning its value or the failure.
template<typename Fn> auto decodeGuarded(Fn&& fn) -> Result<decltype(fn())>
{
    try {
        return fn();
    } catch (const DecodeFailure& failure) {
        return failure.error();
    } catch (const nlohmann::json::exception& e) {
        return AppError(decodingErrorDomain, DataCorrupted, QString::fromUtf8(e.what()));
    }
}

} // namespace corvane::wire
