#pragma once

#include <QValidator>
#include <QVariant>

#include <optional>

namespace corvane::ui {

/// The whole text as a 64-bit integer: an optional single "+" or "-" and one or more ASCII digits,
/// nothing else (no blanks, separators or other digit systems); none when it does not parse or is
/// out of range.
std::optional<qint64> parseStrictInt64(const QString& text);

/// Decimal text of an integer value (no grouping); none for anything that is not an integer.
std::optional<QString> formatInteger(const QVariant& value);

/// An integer-only field: the empty text and a lone sign are accepted while typing (so a negative
/// number can be typed sign first) but are not values; anything that parses is acceptable; every
/// other keystroke is refused.
class IntFormatter : public QValidator
{
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString& input, int& position) const override;
};

} // namespace corvane::ui
