#pragma once

#include <QString>

#include <optional>

namespace corvane {

/// A count typed into the builder: the whole text one decimal integer (an optional sign, digits,
/// nothing around them) that fits 64 bits and is not negative. None leaves the count as it was;
/// the empty text is none too.
std::optional<qint64> readCountText(const QString& text);

/// A decimal typed into the builder, held in 32 bits: the whole text one decimal number in the C
/// locale ("0.5", ".25", "2", "1e-1"). Blanks around it, "nan", "inf", hexadecimal forms and
/// values beyond the 32-bit range give none.
std::optional<float> readDecimalText(const QString& text);

/// The shortest decimal text that reads back as exactly this 32-bit value ("0.7" for 0.7f).
QString decimalText(float value);

/// A number mirrored by the text the user edits: the number follows the text only when the
/// whole text reads; otherwise the text shows what was typed and the number keeps its value.
struct CountMirror
{
    qint64 value = 0;
    QString text;

    static CountMirror of(qint64 number) { return { number, QString::number(number) }; }
    void edit(const QString& typed);
};

struct DecimalMirror
{
    float value = 0;
    QString text;

    static DecimalMirror of(float number) { return { number, decimalText(number) }; }
    void edit(const QString& typed);
};

} // namespace corvane
