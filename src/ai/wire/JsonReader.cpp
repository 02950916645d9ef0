#include "ai/wire/JsonReader.h"

#include "foundation/DebugLog.h"

namespace corvane::wire {

QString convertFromSnakeCase(const QString& key)
{
    qsizetype first = 0;
    while (first < key.size() && key.at(first) == u'_') {
        ++first;
    }
    if (first == key.size()) {
        return key;
    }
    qsizetype last = key.size() - 1;
    while (last > first && key.at(last) == u'_') {
        --last;
    }
    const QString middle = key.mid(first, last - first + 1);
    const QStringList parts = middle.split(u'_', Qt::SkipEmptyParts);
    if (parts.size() <= 1) {
        return key;
    }
    QString joined = parts.front().toLower();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString& part = parts.at(i);
        joined += part.left(1).toUpper() + part.mid(1).toLower();
    }
    return key.left(first) + joined + key.mid(last + 1);
}

std::string convertFromSnakeCase(const std::string& key)
{
    // Most keys have no inner underscore; skip the UTF-16 round trip for them.
    if (key.find('_') == std::string::npos) {
        return key;
    }
    return toStd(convertFromSnakeCase(toQString(key)));
}

QString toQString(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

Result<nlohmann::json> parseJson(const QByteArray& bytes)
{
    try {
        return nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
    } catch (const nlohmann::json::parse_error& e) {
        return AppError(decodingErrorDomain, DataCorrupted,
            QStringLiteral("The data couldn't be read because it isn't valid JSON (byte %1).").arg(e.byte));
    }
}

QByteArray compactJson(const nlohmann::json& value)
{
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

QByteArray compactJson(const nlohmann::ordered_json& value)
{
    const std::string text = value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

JsonReader::JsonReader(const nlohmann::json& object, KeyStyle style, QString path)
    : m_object(&object)
    , m_style(style)
    , m_path(std::move(path))
{
    if (m_style == KeyStyle::ConvertFromSnakeCase && object.is_object()) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            m_converted[convertFromSnakeCase(it.key())] = &it.value();
        }
    }
}

JsonReader JsonReader::of(const nlohmann::json& value, KeyStyle style, const QString& path)
{
    if (!value.is_object()) {
        throw DecodeFailure(TypeMismatch,
            QStringLiteral("Expected to decode a dictionary at '%1' but found %2.")
                .arg(path.isEmpty() ? QStringLiteral("<root>") : path, QString::fromUtf8(value.type_name())));
    }
    return JsonReader(value, style, path);
}

const nlohmann::json* JsonReader::find(const char* field) const
{
    if (m_style == KeyStyle::ConvertFromSnakeCase) {
        auto it = m_converted.find(field);
        return it == m_converted.end() ? nullptr : it->second;
    }
    auto it = m_object->find(field);
    return it == m_object->end() ? nullptr : &*it;
}

bool JsonReader::has(const char* field) const
{
    const nlohmann::json* value = find(field);
    return value && !value->is_null();
}

void JsonReader::fail(int code, const QString& what, const char* field) const
{
    const QString where = m_path.isEmpty() ? QString::fromUtf8(field) : m_path + u'.' + QString::fromUtf8(field);
    throw DecodeFailure(code, what + QStringLiteral(" (at '") + where + QStringLiteral("')"));
}

const nlohmann::json& JsonReader::present(const char* field) const
{
    const nlohmann::json* value = find(field);
    if (!value) {
        fail(KeyNotFound, QStringLiteral("No value associated with key"), field);
    }
    if (value->is_null()) {
        fail(ValueNotFound, QStringLiteral("Expected a value but found null"), field);
    }
    return *value;
}

QString JsonReader::requiredString(const char* field) const
{
    const nlohmann::json& value = present(field);
    if (!value.is_string()) {
        fail(TypeMismatch, QStringLiteral("Expected to decode String"), field);
    }
    return toQString(value.get_ref<const std::string&>());
}

std::optional<QString> JsonReader::optionalString(const char* field) const
{
    if (!has(field)) {
        return std::nullopt;
    }
    return requiredString(field);
}

qint64 JsonReader::requiredInt(const char* field) const
{
    const nlohmann::json& value = present(field);
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<qint64>();
    }
    if (value.is_number_unsigned()) {
        const auto number = value.get<std::uint64_t>();
        if (number <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) {
            return static_cast<qint64>(number);
        }
    }
    fail(TypeMismatch, QStringLiteral("Expected to decode Int"), field);
}

std::optional<qint64> JsonReader::optionalInt(const char* field) const
{
    if (!has(field)) {
        return std::nullopt;
    }
    return requiredInt(field);
}

std::optional<double> JsonReader::optionalDouble(const char* field) const
{
    if (!has(field)) {
        return std::nullopt;
    }
    const nlohmann::json& value = present(field);
    if (!value.is_number()) {
        fail(TypeMismatch, QStringLiteral("Expected to decode Double"), field);
    }
    return value.get<double>();
}

bool JsonReader::requiredBool(const char* field) const
{
    const nlohmann::json& value = present(field);
    if (!value.is_boolean()) {
        fail(TypeMismatch, QStringLiteral("Expected to decode Bool"), field);
    }
    return value.get<bool>();
}

std::optional<bool> JsonReader::optionalBool(const char* field) const
{
    if (!has(field)) {
        return std::nullopt;
    }
    return requiredBool(field);
}

JsonReader JsonReader::requiredObject(const char* field) const
{
    const nlohmann::json& value = present(field);
    if (!value.is_object()) {
        fail(TypeMismatch, QStringLiteral("Expected to decode Dictionary"), field);
    }
    const QString path = m_path.isEmpty() ? QString::fromUtf8(field) : m_path + u'.' + QString::fromUtf8(field);
    return JsonReader(value, m_style, path);
}

std::optional<JsonReader> JsonReader::optionalObject(const char* field) const
{
    if (!has(field)) {
        return std::nullopt;
    }
    return requiredObject(field);
}

const nlohmann::json& JsonReader::requiredArray(const char* field) const
{
    const nlohmann::json& value = present(field);
    if (!value.is_array()) {
        fail(TypeMismatch, QStringLiteral("Expected to decode Array"), field);
    }
    return value;
}

const nlohmann::json* JsonReader::optionalArray(const char* field) const
{
    if (!has(field)) {
        return nullptr;
    }
    return &requiredArray(field);
}

JsonReader JsonReader::element(const nlohmann::json& value, const char* field, std::size_t index) const
{
    const QString base = m_path.isEmpty() ? QString::fromUtf8(field) : m_path + u'.' + QString::fromUtf8(field);
    return of(value, m_style, base + u'[' + QString::number(index) + u']');
}

} // namespace corvane::wire
