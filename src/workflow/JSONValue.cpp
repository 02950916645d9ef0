/*
 * Builds, reads, compares, hashes and converts the typed JSON values of a configuration. Text
 * comes in through configurationFromText(), which parses it and converts the tree recursively; it
 * goes out through writeConfiguration(), which builds plain JSON with toJson() and then writes it.
 * Arrays and dictionaries sit behind shared pointers to const data, so copies of a value share
 * their contents and nobody can change them through another copy. The order of the variant's
 * alternatives must match the Kind numbers, since kind() is just the variant's index.
 */
#include "workflow/JSONValue.h"

#include "foundation/DebugLog.h"

#include <cmath>
#include <limits>

namespace corvane {

// The pointer is what lets a value hold a list of its own type. The contents are fixed before the
// value exists, so a value can never contain itself and the recursive walks below come to an end.
JSONValue JSONValue::array(JSONArray values)
{
    return JSONValue(Storage(std::make_shared<const JSONArray>(std::move(values))));
}

JSONValue JSONValue::dictionary(JSONDictionary members)
{
    return JSONValue(Storage(std::make_shared<const JSONDictionary>(std::move(members))));
}

std::optional<QString> JSONValue::stringValue() const
{
    if (const auto* v = std::get_if<QString>(&m_value)) {
        return *v;
    }
    return std::nullopt;
}

std::optional<qint64> JSONValue::intValue() const
{
    if (const auto* v = std::get_if<qint64>(&m_value)) {
        return *v;
    }
    return std::nullopt;
}

std::optional<double> JSONValue::doubleValue() const
{
    if (const auto* v = std::get_if<double>(&m_value)) {
        return *v;
    }
    if (const auto* v = std::get_if<qint64>(&m_value)) {
        // Integers beyond 2^53 in size may be rounded: 9007199254740993 becomes 9007199254740992.
        // Use intValue() where the exact number matters.
        return double(*v);
    }
    return std::nullopt;
}

std::optional<bool> JSONValue::boolValue() const
{
    if (const auto* v = std::get_if<bool>(&m_value)) {
        return *v;
    }
    return std::nullopt;
}

std::optional<JSONArray> JSONValue::arrayValue() const
{
    if (const auto* v = std::get_if<std::shared_ptr<const JSONArray>>(&m_value)) {
        // The first star reaches the shared pointer, the second the list. The copy is cheap, as
        // QList shares its data until one side changes.
        return **v;
    }
    return std::nullopt;
}

std::optional<JSONDictionary> JSONValue::dictionaryValue() const
{
    if (const auto* v = std::get_if<std::shared_ptr<const JSONDictionary>>(&m_value)) {
        // Copies the whole map, as std::map does not share its nodes; nested arrays and
        // dictionaries are still shared.
        return **v;
    }
    return std::nullopt;
}

bool JSONValue::operator==(const JSONValue& other) const
{
    // Once the indexes agree, each std::get on the other value below cannot throw.
    if (m_value.index() != other.m_value.index()) {
        return false;
    }
    switch (kind()) {
    case Kind::String:
        return std::get<QString>(m_value) == std::get<QString>(other.m_value);
    case Kind::Int:
        return std::get<qint64>(m_value) == std::get<qint64>(other.m_value);
    case Kind::Double:
        return std::get<double>(m_value) == std::get<double>(other.m_value);
    case Kind::Bool:
        return std::get<bool>(m_value) == std::get<bool>(other.m_value);
    case Kind::Array:
        // Compares the lists and not the pointers, so two arrays built separately from equal items
        // are equal.
        return *std::get<std::shared_ptr<const JSONArray>>(m_value)
            == *std::get<std::shared_ptr<const JSONArray>>(other.m_value);
    case Kind::Dictionary:
        return *std::get<std::shared_ptr<const JSONDictionary>>(m_value)
            == *std::get<std::shared_ptr<const JSONDictionary>>(other.m_value);
    case Kind::Null:
        return true;
    }
    return false;
}

// Must agree with operator==: whatever compares equal has to hash alike. The kind goes in first,
// so that null, an empty array and an empty dictionary start from different input, as do 3 and
// 3.0.
size_t qHash(const JSONValue& value, size_t seed)
{
    seed = qHashMulti(seed, int(value.kind()));
    switch (value.kind()) {
    case JSONValue::Kind::String:
        return qHashMulti(seed, *value.stringValue());
    case JSONValue::Kind::Int:
        return qHashMulti(seed, *value.intValue());
    case JSONValue::Kind::Double: {
        const double number = *value.doubleValue();
        // -0.0 equals 0.0, so both must hash alike.
        return qHashMulti(seed, number == 0.0 ? 0.0 : number);
    }
    case JSONValue::Kind::Bool:
        return qHashMulti(seed, *value.boolValue());
    case JSONValue::Kind::Array: {
        const JSONArray items = *value.arrayValue();
        seed = qHashMulti(seed, items.size());
        for (const JSONValue& item : items) {
            // Each item's hash seeds the next, so the order of items counts, as it does in the
            // comparison.
            seed = qHash(item, seed);
        }
        return seed;
    }
    case JSONValue::Kind::Dictionary: {
        // A sum of member hashes does not depend on the order members are visited in.
        size_t sum = 0;
        const JSONDictionary members = *value.dictionaryValue();
        for (const auto& [key, member] : members) {
            // The member's hash seeds the key's, which ties the two together: swapping the values
            // of two keys changes the terms of the sum.
            sum += qHashMulti(qHash(member, 0), key);
        }
        return qHashMulti(seed, sum);
    }
    case JSONValue::Kind::Null:
        return seed;
    }
    return seed;
}

// Walks the tree depth first and stops at the first member that fails, so the caller gets a
// complete tree or an error, never a part: [1, NaN] gives only the error.
Result<Json> JSONValue::toJson() const
{
    switch (kind()) {
    case Kind::String:
        return Json(toStd(std::get<QString>(m_value)));
    case Kind::Int:
        return Json(std::get<qint64>(m_value));
    case Kind::Double: {
        const double number = std::get<double>(m_value);
        // Checked here because the nlohmann writer turns NaN and infinity into null, which would
        // lose the value silently.
        if (!std::isfinite(number)) {
            return AppError(
                jsonErrorDomain, int(JsonError::WrongType), QStringLiteral("A number that JSON cannot hold"));
        }
        return Json(number);
    }
    case Kind::Bool:
        return Json(std::get<bool>(m_value));
    case Kind::Array: {
        Json out = Json::array();
        for (const JSONValue& item : *std::get<std::shared_ptr<const JSONArray>>(m_value)) {
            auto written = item.toJson();
            if (!written) {
                return written.error();
            }
            out.push_back(std::move(*written));
        }
        return out;
    }
    case Kind::Dictionary: {
        // Starting from an explicit object makes an empty dictionary come out as {} and not as
        // null.
        Json out = Json::object();
        for (const auto& [key, member] : *std::get<std::shared_ptr<const JSONDictionary>>(m_value)) {
            auto written = member.toJson();
            if (!written) {
                return written.error();
            }
            out[toStd(key)] = std::move(*written);
        }
        return out;
    }
    case Kind::Null:
        return Json(nullptr);
    }
    return Json(nullptr);
}

Result<QString> JSONValue::writeConfiguration(const JSONDictionary& configuration)
{
    auto written = dictionary(configuration).toJson();
    if (!written) {
        return written.error();
    }
    return writeJsonString(*written);
}

// Recurses through arrays directly and through objects by way of convertToJSONValueDictionary(),
// so the depth of the calls follows the nesting of the JSON.
JSONValue convertToJSONValue(const Json& plain)
{
    switch (plain.type()) {
    case Json::value_t::string:
        return JSONValue::string(fromStd(plain.get<std::string>()));
    case Json::value_t::boolean:
        return JSONValue::boolean(plain.get<bool>());
    case Json::value_t::number_integer:
        return JSONValue::integer(plain.get<qint64>());
    case Json::value_t::number_unsigned: {
        const auto value = plain.get<std::uint64_t>();
        // The nlohmann parser gives numbers without a minus sign the unsigned type, so even 5
        // passes here and must end as an integer. 9223372036854775807 still fits;
        // 9223372036854775808 becomes a double, which may round larger values.
        if (value > std::uint64_t(std::numeric_limits<qint64>::max())) {
            return JSONValue::number(double(value));
        }
        return JSONValue::integer(qint64(value));
    }
    case Json::value_t::number_float:
        return JSONValue::number(plain.get<double>());
    case Json::value_t::array: {
        JSONArray items;
        items.reserve(qsizetype(plain.size()));
        for (const Json& item : plain) {
            items.append(convertToJSONValue(item));
        }
        return JSONValue::array(std::move(items));
    }
    case Json::value_t::object:
        return JSONValue::dictionary(convertToJSONValueDictionary(plain));
    case Json::value_t::null:
        return JSONValue::null();
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    // Reached only for binary and discarded values; the conversion goes on with null in their
    // place.
    print(QStringLiteral("Warning: Unsupported type in configuration: ") + QString::fromLatin1(plain.type_name())
        + QStringLiteral(". Converting to null."));
    return JSONValue::null();
}

JSONDictionary convertToJSONValueDictionary(const std::optional<Json>& plain)
{
    JSONDictionary members;
    if (!plain || !plain->is_object()) {
        return members;
    }
    for (auto it = plain->begin(); it != plain->end(); ++it) {
        members[fromStd(it.key())] = convertToJSONValue(it.value());
    }
    return members;
}

// Never reports an error: empty text, malformed text and valid JSON such as [1] all give the same
// empty map as {} does.
JSONDictionary configurationFromText(const QString& text)
{
    if (text.isEmpty()) {
        return {};
    }
    auto parsed = parseJson(text);
    if (!parsed) {
        return {};
    }
    return convertToJSONValueDictionary(std::optional<Json>(std::move(*parsed)));
}

} // namespace corvane
