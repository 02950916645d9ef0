#include "ui/kit/IntFormatter.h"

#include <limits>

namespace corvane::ui {

std::optional<qint64> parseStrictInt64(const QString& text)
{
    qsizetype index = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.at(0) == u'+' || text.at(0) == u'-')) {
        negative = text.at(0) == u'-';
        index = 1;
    }
    if (index >= text.size()) {
        return std::nullopt;
    }
    // Accumulate towards the negative side, which holds one more value than the positive one.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; index < text.size(); ++index) {
        const char16_t c = text.at(index).unicode();
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
        const int digit = c - u'0';
        if (value < (lowest + digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == lowest) {
            return std::nullopt;
        }
        value = -value;
    }
    return value;
}

std::optional<QString> formatInteger(const QVariant& value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::Short:
        return QString::number(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::UShort:
        return QString::number(value.toULongLong());
    default:
        return std::nullopt;
    }
}

QValidator::State IntFormatter::validate(QString& input, int&) const
{
    if (input.isEmpty() || input == QStringLiteral("-") || input == QStringLiteral("+")) {
        return Intermediate;
    }
    return parseStrictInt64(input) ? Acceptable : Invalid;
}

} // namespace corvane::ui

#include "moc_IntFormatter.cpp"
