/*
 * Converts settings between `QVariant` and JSON bytes, and reads them as typed values.
 * `normalizedSetting` reduces a value to the few kinds that can be stored; `encodeSettings` writes
 * a map through the recursive `encode`, and `decodeSettings` parses bytes and rebuilds the map
 * through `decode`. JSON has no date or byte type, so these travel as one-member objects with a
 * tag as key. The `readSetting` specializations share `readAs`, which tells an absent value from
 * one of the wrong kind.
 */
#include "foundation/SettingsValue.h"

#include "foundation/StrictJson.h"

#include <QUrl>

#include <cmath>
#include <limits>

namespace corvane {

namespace settings_detail {

// These strings are part of the stored format: with another spelling here, `{"$date": "…"}` in an
// existing file would decode as a plain dictionary holding text.
const std::string dateTag = "$date";
const std::string dataTag = "$data";
const std::string dictionaryTag = "$dict";

bool isTag(const std::string& key)
{
    return key == dateTag || key == dataTag || key == dictionaryTag;
}

// Expects a value that `normalizedSetting` has accepted. A kind without a JSON form becomes null,
// which `decode` refuses.
Json encode(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return static_cast<std::int64_t>(value.toLongLong());
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return toStd(value.toString());
    case QMetaType::QDateTime:
        // Written in UTC, so 12:00 at +02:00 is stored as 10:00 with a Z. The instant survives a
        // round trip, the original zone does not.
        return Json { { dateTag, toStd(value.toDateTime().toUTC().toString(Qt::ISODateWithMs)) } };
    case QMetaType::QByteArray:
        return Json { { dataTag, value.toByteArray().toBase64().toStdString() } };
    case QMetaType::QVariantList: {
        Json array = Json::array();
        for (const QVariant& item : value.toList()) {
            array.push_back(encode(item));
        }
        return array;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap map = value.toMap();
        Json object = Json::object();
        for (auto it = map.begin(); it != map.end(); ++it) {
            object[toStd(it.key())] = encode(it.value());
        }
        // A dictionary that looks like a tagged value is wrapped, so it reads back as itself.
        if (object.size() == 1 && isTag(object.begin().key())) {
            // A nested map `{"$date": "x"}` becomes `{"$dict": {"$date": "x"}}`. With two members
            // no wrapper is needed, as `decode` looks for tags only in one-member objects.
            return Json { { dictionaryTag, object } };
        }
        return object;
    }
    default:
        // Other integer types and the like, from callers that did not normalize first.
        if (auto normalized = normalizedSetting(value); normalized && normalized->typeId() != value.typeId()) {
            // The changed type id checked above keeps a kind that normalizes to itself from
            // recursing for ever. An `int` comes back as `qlonglong` and is encoded on the second
            // pass.
            return encode(*normalized);
        }
        return nullptr;
    }
}

std::optional<QVariant> decode(const Json& json);

// Reads the members without testing the object itself for a tag, which lets `decode` open a
// `$dict` wrapper and keep a lone `$date` inside it as an ordinary key. One unreadable member
// fails the whole dictionary.
std::optional<QVariant> decodeDictionary(const Json& object)
{
    QVariantMap map;
    for (auto it = object.begin(); it != object.end(); ++it) {
        auto value = decode(it.value());
        if (!value) {
            return std::nullopt;
        }
        map.insert(fromStd(it.key()), *value);
    }
    return map;
}

std::optional<QVariant> decode(const Json& json)
{
    switch (json.type()) {
    case Json::value_t::boolean:
        return QVariant(json.get<bool>());
    case Json::value_t::number_integer:
        return QVariant(static_cast<qlonglong>(json.get<std::int64_t>()));
    case Json::value_t::number_unsigned:
        // nlohmann's parser types non-negative integers as unsigned, so 42 arrives here and -42 in
        // the case above. Anything over 9223372036854775807 has no `qlonglong` and is refused
        // instead of wrapping to a negative number.
        if (json.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<qlonglong>::max())) {
            return std::nullopt;
        }
        return QVariant(static_cast<qlonglong>(json.get<std::uint64_t>()));
    case Json::value_t::number_float:
        return QVariant(json.get<double>());
    case Json::value_t::string:
        return QVariant(fromStd(json.get<std::string>()));
    case Json::value_t::array: {
        QVariantList list;
        for (const Json& item : json) {
            auto value = decode(item);
            if (!value) {
                return std::nullopt;
            }
            list.append(*value);
        }
        return list;
    }
    case Json::value_t::object: {
        if (json.size() == 1 && isTag(json.begin().key())) {
            const Json& inner = json.begin().value();
            const std::string& tag = json.begin().key();
            if (tag == dictionaryTag) {
                return inner.is_object() ? decodeDictionary(inner) : std::nullopt;
            }
            if (!inner.is_string()) {
                return std::nullopt;
            }
            if (tag == dateTag) {
                const QDateTime date = QDateTime::fromString(fromStd(inner.get<std::string>()), Qt::ISODateWithMs);
                return date.isValid() ? std::optional<QVariant>(date) : std::nullopt;
            }
            // A stray character yields nothing here, where the lenient `fromBase64` would skip it
            // and return different bytes.
            auto data = QByteArray::fromBase64Encoding(
                QByteArray::fromStdString(inner.get<std::string>()), QByteArray::AbortOnBase64DecodingErrors);
            return data ? std::optional<QVariant>(*data) : std::nullopt;
        }
        return decodeDictionary(json);
    }
    default:
        return std::nullopt;
    }
}

} // namespace settings_detail

// Reduces the accepted Qt kinds to those `encode` has its own case for, so 5 is stored alike from
// an `int` or a `short`. Other kinds, including an invalid `QVariant`, give nothing.
std::optional<QVariant> normalizedSetting(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::LongLong:
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(value.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        if (value.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max())) {
            return std::nullopt;
        }
        return QVariant(value.toLongLong());
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        // JSON has no NaN or infinity. A `float` is widened, so 0.1f becomes about 0.10000000149.
        return std::isfinite(number) ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
    }
    case QMetaType::QDateTime:
        return value.toDateTime().isValid() ? std::optional<QVariant>(value) : std::nullopt;
    case QMetaType::QUrl:
        // Addresses are read back as text, so a caller handing a URL means its text.
        return value.toUrl().isValid() ? std::optional<QVariant>(QVariant(value.toUrl().toString())) : std::nullopt;
    case QMetaType::QStringList:
    case QMetaType::QVariantList: {
        // String lists become a `QVariantList` too, the kind `decode` produces;
        // `readSetting<QStringList>` turns them back. One refused item refuses the list.
        QVariantList list;
        for (const QVariant& item : value.toList()) {
            auto normalized = normalizedSetting(item);
            if (!normalized) {
                return std::nullopt;
            }
            list.append(*normalized);
        }
        return list;
    }
    case QMetaType::QVariantHash:
    case QMetaType::QVariantMap: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.begin(); it != source.end(); ++it) {
            auto normalized = normalizedSetting(it.value());
            if (!normalized) {
                return std::nullopt;
            }
            map.insert(it.key(), *normalized);
        }
        return map;
    }
    default:
        return std::nullopt;
    }
}

// Compares kinds before values at each depth: `QVariant`'s own `==` counts the integer 1 and the
// double 1.0 as equal, while here they differ. An `int` 1 and a `qlonglong` 1 differ as well, so
// normalize both sides first.
bool sameSetting(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId()) {
        return false;
    }
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        return std::equal(left.begin(), left.end(), right.begin(), right.end(), sameSetting);
    }
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        // This `std::equal` is given no end for the right side, so the keys must be compared
        // first: equal keys mean equal lengths, and as maps iterate in key order, the values pair
        // up by key.
        return left.keys() == right.keys() && std::equal(left.begin(), left.end(), right.begin(), sameSetting);
    }
    // Dates compare by instant, so the same moment given in two zones is the same setting.
    return a == b;
}

QByteArray encodeSettings(const QVariantMap& values)
{
    return writeJson(settings_detail::encode(values), { .indent = 2 });
}

// All or nothing: the result is the parser's error, `NotAnObject` for a root such as `[1]`, or
// `WrongType` when a value at any depth cannot be decoded, a null for instance.
Result<QVariantMap> decodeSettings(const QByteArray& bytes)
{
    auto json = parseJson(bytes);
    if (!json) {
        return json.error();
    }
    if (!json->is_object()) {
        return Failure(jsonErrorDomain, static_cast<int>(JsonError::NotAnObject),
            QStringLiteral("settings must be a JSON object"));
    }
    auto values = settings_detail::decodeDictionary(*json);
    if (!values) {
        return Failure(
            jsonErrorDomain, static_cast<int>(JsonError::WrongType), QStringLiteral("a stored setting cannot be read"));
    }
    return values->toMap();
}

namespace settings_detail {

// Shared body of the typed reads: `convert` returns nothing when the stored kind is not `T`.
template<typename T, typename Convert> ReadResult<T> readAs(const std::optional<QVariant>& value, Convert convert)
{
    // Callers have to look at the status before the value: `T {}` fills in for both failures, and
    // false, 0 or an empty text may just as well have been stored.
    if (!value) {
        return { ReadStatus::Absent, T {} };
    }
    std::optional<T> converted = convert(*value);
    if (!converted) {
        return { ReadStatus::WrongType, T {} };
    }
    return { ReadStatus::Found, std::move(*converted) };
}

template<typename T> std::optional<T> exactly(const QVariant& value, QMetaType::Type type)
{
    // The type id is compared first because `value<T>()` converts: the text "5" would otherwise be
    // returned as the number 5.
    if (value.typeId() != type) {
        return std::nullopt;
    }
    return value.value<T>();
}

} // namespace settings_detail

template<> ReadResult<bool> readSetting<bool>(const std::optional<QVariant>& value)
{
    return settings_detail::readAs<bool>(
        value, [](const QVariant& v) { return settings_detail::exactly<bool>(v, QMetaType::Bool); });
}

template<> ReadResult<qint64> readSetting<qint64>(const std::optional<QVariant>& value)
{
    return settings_detail::readAs<qint64>(
        value, [](const QVariant& v) { return settings_detail::exactly<qint64>(v, QMetaType::LongLong); });
}

template<> ReadResult<int> readSetting<int>(const std::optional<QVariant>& value)
{
    return settings_detail::readAs<int>(value, [](const QVariant& v) -> std::optional<int> {
        // Integers are held as `qlonglong`, so the range is checked before narrowing: 3000000000
        // is `WrongType` here but `Found` when read as `qint64`.
        auto number = settings_detail::exactly<qint64>(v, QMetaType::LongLong);
        if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max()) {
            return std::nullopt;
        }
        return static_cast<int>(*number);
    });
}

template<> ReadResult<double> readSetting<double>(const std::optional<QVariant>& value)
{
    return settings_detail::readAs<double>(value, [](const QVariant& v) -> std::optional<double> {
        // A number written as 2 in the file decodes to `qlonglong`, so integers are accepted as
        // well. Beyond 2^53 the conversion may round them.
        if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::LongLong) {
            return std::nullopt;
        }
        return v.toDouble();
    });
}

template<> ReadResult<QString> readSetting<QString>(const std::optional<QVariant>& value)
{
    return settings_detail::readAs<QString>(
        value, [](const QVariant& v) { return settings_detail::exactly<QString>(v, QMetaType::QString); });
}

template<> ReadResult<QDateTime> readSetting<QDateTime>(const std::optional<QVariant>& value)
{
    return settings_detail::readAs<QDateTime>(
        value, [](const QVariant& v) { return settings_detail::exactly<QDateTime>(v, QMetaType::QDateTime); });
}

template<> ReadResult<QByteArray> readSetting<QByteArray>(const std::optional<QVariant>& value)
{
    return settings_detail::readAs<QByteArray>(
        value, [](const QVariant& v) { return settings_detail::exactly<QByteArray>(v, QMetaType::QByteArray); });
}

template<> ReadResult<QVariantList> readSetting<QVariantList>(const std::optional<QVariant>& value)
{
    return settings_detail::readAs<QVariantList>(
        value, [](const QVariant& v) { return settings_detail::exactly<QVariantList>(v, QMetaType::QVariantList); });
}

template<> ReadResult<QVariantMap> readSetting<QVariantMap>(const std::optional<QVariant>& value)
{
    return settings_detail::readAs<QVariantMap>(
        value, [](const QVariant& v) { return settings_detail::exactly<QVariantMap>(v, QMetaType::QVariantMap); });
}

template<> ReadResult<QStringList> readSetting<QStringList>(const std::optional<QVariant>& value)
{
    return settings_detail::readAs<QStringList>(value, [](const QVariant& v) -> std::optional<QStringList> {
        auto list = settings_detail::exactly<QVariantList>(v, QMetaType::QVariantList);
        if (!list) {
            return std::nullopt;
        }
        QStringList strings;
        for (const QVariant& item : *list) {
            // One item of another kind, as in `["a", 1]`, makes the read `WrongType` instead of
            // being dropped or turned into text. An empty list is `Found`.
            if (item.typeId() != QMetaType::QString) {
                return std::nullopt;
            }
            strings.append(item.toString());
        }
        return strings;
    });
}

} // namespace corvane
