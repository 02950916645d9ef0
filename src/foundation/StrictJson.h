#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace corvane {

/// The JSON value of wire records and stored JSON formats. Objects keep their keys in insertion
/// order: requests we build are written in the order the services document (some compare request
/// bodies byte for byte in tests and signatures), and a record read and written back keeps its shape.
using Json = nlohmann::ordered_json;

/// Error codes of the "json" domain.
enum class JsonError
{
    Syntax = 1, ///< not JSON (bad token, raw control character, invalid UTF-8, trailing text)
    WrongType, ///< a member is present but of another kind than asked
    Missing, ///< a required member is absent
    NotAnObject, ///< a member was asked of something that is not an object
};

inline const QString jsonErrorDomain = QStringLiteral("json");

/// Parses one JSON document strictly: raw control characters inside strings, invalid UTF-8,
/// comments and anything after the value are refused. Each number keeps its kind: "1" is an
/// integer, "1.0" a float (and is written back as "1.0").
Result<Json> parseJson(const QByteArray& utf8);
Result<Json> parseJson(const QString& text);

struct JsonWriteOptions
{
    /// Spaces per level; negative writes everything on one line.
    int indent = -1;
    /// Writes "/" as "\/", for formats whose readers expect it.
    bool escapeSlash = false;
    /// Writes every non-ASCII character as a \u escape.
    bool asciiOnly = false;
};

/// Writes a value as UTF-8. Invalid UTF-8 inside strings (possible only in values built from raw
/// bytes) is replaced by U+FFFD rather than failing.
QByteArray writeJson(const Json& value, const JsonWriteOptions& options = {});
QString writeJsonString(const Json& value, const JsonWriteOptions& options = {});

/// `QString` <-> UTF-8 `std::string` at the edges of JSON code.
std::string toStd(const QString& text);
QString fromStd(const std::string& text);

/// Typed reads of an object's member. "Absent" (member missing or null — services send null for
/// an optional member they leave out) gives an empty optional; a member of another kind, or an
/// `object` that is not an object, gives an error naming the key. Integers are accepted where a
/// double is asked; floats are not accepted where an integer is asked.
Result<std::optional<QString>> optionalString(const Json& object, const QString& key);
Result<std::optional<qint64>> optionalInteger(const Json& object, const QString& key);
Result<std::optional<double>> optionalDouble(const Json& object, const QString& key);
Result<std::optional<bool>> optionalBool(const Json& object, const QString& key);
Result<std::optional<Json>> optionalObject(const Json& object, const QString& key);
Result<std::optional<Json>> optionalArray(const Json& object, const QString& key);

/// As the optional reads, with an absent member reported as `JsonError::Missing`.
Result<QString> requiredString(const Json& object, const QString& key);
Result<qint64> requiredInteger(const Json& object, const QString& key);
Result<double> requiredDouble(const Json& object, const QString& key);
Result<bool> requiredBool(const Json& object, const QString& key);
Result<Json> requiredObject(const Json& object, const QString& key);
Result<Json> requiredArray(const Json& object, const QString& key);

} // namespace corvane
