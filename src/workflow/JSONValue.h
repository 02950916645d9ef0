#pragma once

#include "foundation/StrictJson.h"

#include <QHash>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <variant>

namespace corvane {

class JSONValue;
using JSONArray = QList<JSONValue>;
/// Keys sorted, so writing and comparing never depend on insertion order.
using JSONDictionary = std::map<QString, JSONValue>;

/// The typed JSON value of an action's configuration. Integers and doubles stay apart: 3 is an
/// integer, 3.0 a double, and the two never compare equal.
class JSONValue
{
public:
    enum class Kind
    {
        String = 0,
        Int = 1,
        Double = 2,
        Bool = 3,
        Array = 4,
        Dictionary = 5,
        Null = 6,
    };
    struct NullTag
    {
        bool operator==(const NullTag&) const = default;
    };

    JSONValue()
        : m_value(NullTag {})
    { }
    static JSONValue string(QString text) { return JSONValue(Storage(std::move(text))); }
    static JSONValue integer(qint64 value) { return JSONValue(Storage(value)); }
    static JSONValue number(double value) { return JSONValue(Storage(value)); }
    static JSONValue boolean(bool value) { return JSONValue(Storage(value)); }
    static JSONValue array(JSONArray values);
    static JSONValue dictionary(JSONDictionary members);
    static JSONValue null() { return JSONValue(); }

    Kind kind() const { return Kind(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    std::optional<QString> stringValue() const;
    /// Only an integer: a double is never truncated into one.
    std::optional<qint64> intValue() const;
    /// A double, or an integer widened.
    std::optional<double> doubleValue() const;
    std::optional<bool> boolValue() const;
    std::optional<JSONArray> arrayValue() const;
    std::optional<JSONDictionary> dictionaryValue() const;

    /// Not-a-number is unequal to itself; -0.0 equals 0.0; an integer never equals a double.
    bool operator==(const JSONValue& other) const;

    /// The plain JSON of this value. Fails only for a double that JSON cannot hold (NaN, infinity).
    Result<Json> toJson() const;
    /// Compact JSON text of a configuration map; an error when a member cannot be written.
    static Result<QString> writeConfiguration(const JSONDictionary& configuration);

private:
    using Storage = std::variant<QString, qint64, double, bool, std::shared_ptr<const JSONArray>,
        std::shared_ptr<const JSONDictionary>, NullTag>;
    explicit JSONValue(Storage value)
        : m_value(std::move(value))
    { }
    Storage m_value;
};

size_t qHash(const JSONValue& value, size_t seed = 0);

/// Converts parsed JSON to a value: booleans stay booleans, integers integers (unsigned ones above
/// the signed range become doubles), floats doubles. JSON has no other kinds, so nothing is lost.
JSONValue convertToJSONValue(const Json& plain);
/// A JSON object's members; anything but an object (or none) gives an empty map.
JSONDictionary convertToJSONValueDictionary(const std::optional<Json>& plain);
/// Configuration text read from storage or an exchange file: JSON text of an object, else empty.
JSONDictionary configurationFromText(const QString& text);

} // namespace corvane
