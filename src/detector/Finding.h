#pragma once

#include "platform/LanguageTagger.h"

#include <QString>

#include <optional>
#include <utility>

namespace corvane::detector {

/// What a stretch of a text was found to be, as far as the readings of firms and addresses tell kinds apart.
enum class FindingKind : quint8
{
    person,
    organization,
    place,
    address,
    /// A date, which a name read on over its weekday gives way to.
    date,
    /// A patient's record or health service number, whose issuer's capitals before it are its label.
    healthRecord,
    /// Anything else found in the text (an e-mail, an amount): the readings step around it.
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
    /// The caller's own kind of a finding that is no name or address, handed back as it came: the readings never read
    /// or change it, and a finding they add has none (-1).
    int otherKind = -1;
};

/// The token's `[start, end)` in `text` without the blanks a tagger may take in at a name's edges.
inline std::pair<qsizetype, qsizetype> trimmedRange(const QString& text, const NameToken& token)
{
    qsizetype start = token.start;
    qsizetype end = token.end;
    while (start < end && text[start].isSpace()) {
        ++start;
    }
    while (end > start && text[end - 1].isSpace()) {
        --end;
    }
    return { start, end };
}

/// The letters of the word before `start`, past the blanks between; empty where no letter stands there.
inline QStringView letterWordBefore(const QString& text, qsizetype start)
{
    qsizetype at = start;
    while (at > 0 && text[at - 1] == u' ') {
        --at;
    }
    qsizetype from = at;
    while (from > 0 && text[from - 1].isLetter()) {
        --from;
    }
    return QStringView(text).mid(from, at - from);
}

/// What a tagger's token is kept as: its likeliest hypothesis (the first of equally likely ones) where that is a
/// person's, a place's or an organisation's name at least as likely as such names must be (0.75, organisations 0.8);
/// nothing otherwise.
inline std::optional<NameTagHypothesis> keptHypothesis(const NameToken& token)
{
    if (token.hypotheses.isEmpty()) {
        return std::nullopt;
    }
    NameTagHypothesis best = token.hypotheses.first();
    for (const NameTagHypothesis& h : token.hypotheses) {
        if (h.probability > best.probability) {
            best = h;
        }
    }
    switch (best.tag) {
    case NameTag::personalName:
    case NameTag::placeName:
        return best.probability >= 0.75 ? std::optional(best) : std::nullopt;
    case NameTag::organizationName:
        return best.probability >= 0.8 ? std::optional(best) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace corvane::detector
