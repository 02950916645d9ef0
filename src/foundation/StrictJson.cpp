/*
 * Parses and writes JSON and reads typed members from objects without converting between kinds, so
 * the string "5" is not accepted as an integer. Each optional read passes a small converter to
 * `optionalMember`, which finds the member through `member` and yields an error, an empty optional
 * or the value. The required reads wrap the optional ones in `requireMember`, which turns an empty
 * optional into a Missing error. No state is kept between calls.
 */
#include "foundation/StrictJson.h"

#include <limits>

namespace corvane {

namespace json_detail {

Failure error(JsonError code, QString message)
{
    return Failure(jsonErrorDomain, static_cast<int>(code), std::move(message));
}

// Names the kind, never the content. Integers and fractions are both "number", so 1.5 read as an
// integer gives "should be an integer, found number".
QString kindName(const Json& value)
{
    return QString::fromUtf8(value.type_name());
}

// Finds a member; null counts as absent. Fails when `object` is not an object.
Result<const Json*> member(const Json& object, const QString& key)
{
    if (!object.is_object()) {
        return error(JsonError::NotAnObject,
            QStringLiteral("expected an object holding \"%1\", found %2").arg(key, kindName(object)));
    }
    const auto it = object.find(toStd(key));
    if (it == object.end() || it->is_null()) {
        // A null pointer means absent and is a success, distinct from the error above.
        return static_cast<const Json*>(nullptr);
    }
    // Points into `object`, so it is valid only while that object lives unchanged.
    return &*it;
}

Failure wrongType(const QString& key, const char* expected, const Json& found)
{
    return error(JsonError::WrongType,
        QStringLiteral("\"%1\" should be %2, found %3").arg(key, QString::fromUtf8(expected), kindName(found)));
}

// Shared body of the optional reads: `convert` returns nullopt when the member is of another kind.
template<typename T, typename Convert>
Result<std::optional<T>> optionalMember(const Json& object, const QString& key, const char* expected, Convert convert)
{
    auto found = member(object, key);
    // Two checks that look alike: this one is for a failed lookup, the next for a successful
    // lookup that found nothing.
    if (!found) {
        return found.error();
    }
    if (!*found) {
        return std::optional<T>();
    }
    std::optional<T> value = convert(**found);
    if (!value) {
        return wrongType(key, expected, **found);
    }
    return value;
}

// Takes the result by value so that the member can be moved out at the end. An error from the
// optional read, such as a wrong type, passes through unchanged.
template<typename T> Result<T> requireMember(Result<std::optional<T>> read, const QString& key)
{
    if (!read) {
        return read.error();
    }
    if (!read->has_value()) {
        return error(JsonError::Missing, QStringLiteral("\"%1\" is missing").arg(key));
    }
    // The first star opens the `Result`, the second the optional; both were checked above.
    return std::move(**read);
}

} // namespace json_detail

Result<Json> parseJson(const QByteArray& utf8)
{
    // The parser refuses raw control characters and invalid UTF-8 inside strings on its own;
    // comments stay off and trailing text after the value is an error. The message gives the
    // position only: the input may be the user's own text.
    try {
        return Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, true, false);
    } catch (const Json::parse_error& e) {
        // Bytes count from 1: {"a":} fails at byte 6, the closing brace.
        return json_detail::error(JsonError::Syntax, QStringLiteral("invalid JSON at byte %1").arg(e.byte));
    }
}

// Error positions count bytes of the UTF-8 form, not characters of `text`: an "é" before the error
// counts as two.
Result<Json> parseJson(const QString& text)
{
    return parseJson(text.toUtf8());
}

QByteArray writeJson(const Json& value, const JsonWriteOptions& options)
{
    // With the replace handler, invalid UTF-8 in a string is written as the replacement character;
    // the default handler would throw.
    std::string text = value.dump(options.indent, ' ', options.asciiOnly, Json::error_handler_t::replace);
    QByteArray bytes = QByteArray::fromStdString(text);
    // Done on the finished text: a/b becomes a\/b, which a JSON parser reads back as a/b.
    if (options.escapeSlash) {
        // Outside strings JSON text never contains "/", so every one of them is inside a string.
        bytes.replace('/', "\\/");
    }
    return bytes;
}

QString writeJsonString(const Json& value, const JsonWriteOptions& options)
{
    return QString::fromUtf8(writeJson(value, options));
}

std::string toStd(const QString& text)
{
    return text.toStdString();
}

QString fromStd(const std::string& text)
{
    return QString::fromStdString(text);
}

Result<std::optional<QString>> optionalString(const Json& object, const QString& key)
{
    return json_detail::optionalMember<QString>(object, key, "a string", [](const Json& v) -> std::optional<QString> {
        // The kind is checked first because `get_ref` throws on a mismatch.
        if (!v.is_string()) {
            return std::nullopt;
        }
        return fromStd(v.get_ref<const std::string&>());
    });
}

Result<std::optional<qint64>> optionalInteger(const Json& object, const QString& key)
{
    return json_detail::optionalMember<qint64>(object, key, "an integer", [](const Json& v) -> std::optional<qint64> {
        // The parser stores 5 as unsigned and -5 as signed. Unsigned must be tested first, since
        // `is_number_integer` is true for both and a value past the signed range would then wrap
        // to a negative one.
        if (v.is_number_unsigned()) {
            const auto n = v.get<std::uint64_t>();
            // 9223372036854775807 still fits; one more is refused and reported as the wrong type.
            if (n > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
                return std::nullopt;
            }
            return static_cast<qint64>(n);
        }
        if (v.is_number_integer()) {
            return v.get<std::int64_t>();
        }
        // Fractions end here, and so does 5.0, which the parser stores as floating point.
        return std::nullopt;
    });
}

// Integers are accepted too: 3 reads as 3.0. Beyond 2^53 an integer may be rounded.
Result<std::optional<double>> optionalDouble(const Json& object, const QString& key)
{
    return json_detail::optionalMember<double>(object, key, "a number", [](const Json& v) -> std::optional<double> {
        if (!v.is_number()) {
            return std::nullopt;
        }
        return v.get<double>();
    });
}

Result<std::optional<bool>> optionalBool(const Json& object, const QString& key)
{
    return json_detail::optionalMember<bool>(object, key, "a boolean", [](const Json& v) -> std::optional<bool> {
        // Only true and false count; 0 and 1 are refused.
        if (!v.is_boolean()) {
            return std::nullopt;
        }
        return v.get<bool>();
    });
}

Result<std::optional<Json>> optionalObject(const Json& object, const QString& key)
{
    return json_detail::optionalMember<Json>(object, key, "an object", [](const Json& v) -> std::optional<Json> {
        if (!v.is_object()) {
            return std::nullopt;
        }
        // Returns a full copy, so the result does not depend on `object` staying alive, at a cost
        // that grows with its size.
        return v;
    });
}

// An empty array is a value, not an absent one.
Result<std::optional<Json>> optionalArray(const Json& object, const QString& key)
{
    return json_detail::optionalMember<Json>(object, key, "an array", [](const Json& v) -> std::optional<Json> {
        if (!v.is_array()) {
            return std::nullopt;
        }
        return v;
    });
}

// An empty string counts as present; only an absent or null member is Missing.
Result<QString> requiredString(const Json& object, const QString& key)
{
    return json_detail::requireMember(optionalString(object, key), key);
}

Result<qint64> requiredInteger(const Json& object, const QString& key)
{
    return json_detail::requireMember(optionalInteger(object, key), key);
}

Result<double> requiredDouble(const Json& object, const QString& key)
{
    return json_detail::requireMember(optionalDouble(object, key), key);
}

Result<bool> requiredBool(const Json& object, const QString& key)
{
    return json_detail::requireMember(optionalBool(object, key), key);
}

// A null member is reported as Missing, not as the wrong type, because `member` already treats it
// as absent.
Result<Json> requiredObject(const Json& object, const QString& key)
{
    return json_detail::requireMember(optionalObject(object, key), key);
}

Result<Json> requiredArray(const Json& object, const QString& key)
{
    return json_detail::requireMember(optionalArray(object, key), key);
}

} // namespace corvane
