#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <type_traits>

namespace corvane {

namespace record_attributes_detail {
template<typename T> struct IsOptional : std::false_type
{
};
template<typename T> struct IsOptional<std::optional<T>> : std::true_type
{
};
} // namespace record_attributes_detail

/// One stored attribute of a record, by the name it is stored under: an invalid value when the
/// record has no such attribute or holds none in it.
template<typename Record> QVariant recordAttribute(const Record& record, const QString& name)
{
    QVariant value;
    Record::fields(record, [&](const char* key, const auto& field) {
        if (value.isValid() || name != QLatin1String(key)) {
            return;
        }
        using Field = std::decay_t<decltype(field)>;
        if constexpr (record_attributes_detail::IsOptional<Field>::value) {
            if (field) {
                value = QVariant::fromValue(*field);
            }
        } else {
            value = QVariant::fromValue(field);
        }
    });
    return value;
}

} // namespace corvane
