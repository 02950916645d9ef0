#pragma once

#include <QString>

namespace corvane::detector {

/// What a stretch of a text was found to be, as far as the readings of firms and addresses tell kinds apart.
enum class FindingKind : quint8
{
    person,
    organization,
    place,
    address,
    /// Anything else found in the text (an e-mail, a date, an amount): the readings step around it.
    other,
};

/// People, organisations and places: the kinds told by words rather than by a value's pattern.
constexpr bool isNameKind(FindingKind kind)
{
    return kind == FindingKind::person || kind == FindingKind::organization || kind == FindingKind::place;
}

/// One thing found in a text, `[start, end)` in UTF-16 offsets, which the readings may widen, retype, drop or add.
struct Finding
{
    QString text;
    qsizetype start = 0;
    qsizetype end = 0;
    FindingKind kind = FindingKind::other;
    double confidence = 0.0;
    /// The caller's own kind of an `other` finding, handed back as it came: the readings never read or change it,
    /// and a finding they add has none (-1).
    int otherKind = -1;
};

} // namespace corvane::detector
