/*
 * Converts values between their Qt types and the form their columns hold, so that stored values
 * and query parameters compare equal.
 */
#include "store/StoreValue.h"

#include <nlohmann/json.hpp>

namespace corvane::storecodec {

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces);
}

QByteArray encodeStringList(const QStringList& list)
{
    nlohmann::json array = nlohmann::json::array();
    for (const QString& item : list) {
        array.push_back(item.toStdString());
    }
    return QByteArray::fromStdString(array.dump());
}

std::optional<QStringList> decodeStringList(const QByteArray& json)
{
    // The last argument turns exceptions off: malformed or empty text comes back as discarded and
    // ends in nullopt.
    auto parsed = nlohmann::json::parse(json.constBegin(), json.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array()) {
        return std::nullopt;
    }
    QStringList list;
    for (const auto& item : parsed) {
        // One wrong element rejects the whole list: ["a", 1] gives nullopt, not a list with just
        // "a".
        if (!item.is_string()) {
            return std::nullopt;
        }
        list.append(QString::fromStdString(item.get<std::string>()));
    }
    return list;
}

QVariant toColumnValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QUuid:
        return uuidText(value.toUuid());
    case QMetaType::QDateTime:
        // One second past the epoch becomes 1000, whatever time zone the value carries.
        return qint64(value.toDateTime().toMSecsSinceEpoch());
    case QMetaType::Bool:
        return qint64(value.toBool() ? 1 : 0);
    default:
        return value;
    }
}

} // namespace corvane::storecodec
