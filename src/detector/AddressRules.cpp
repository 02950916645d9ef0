#include "detector/AddressRules.h"

#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/PlaceCues.h"
#include "detector/WordForms.h"

#include <algorithm>

namespace corvane::detector {
/// Whether an address opens at word `k`: a house number before the street's name ("61 Northgate", "38 High
/// Street") or the unit of a yard or an arcade with its number ("Arch 12", "Unit 4"). A time ("at 10 for the
/// demo", "at 4. Scones") has no street after its number.
bool AddressRules::addressOpensAt(qsizetype k) const
{
    static const WordSet units = wordList(u"addresses.units");
    if (k + 1 >= m_words.size() || m_words[k + 1].start != m_words[k].writtenEnd + 1) {
        return false;
    }
    const Word& w = m_words[k];
    const Word& next = m_words[k + 1];
    if (w.capitalised) {
        return units.contains(m_reading.key(w)) && !next.capitalised && next.text.front().isDigit();
    }
    const QStringView number = w.text;
    return number.front().isDigit() && number.size() <= 5 && next.capitalised
        && !TextReading::monthsAndDays().contains(m_reading.key(next))
        && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit() || c.isLetter(); });
}

/// "Fettle is at Arch 12, Railway Approach", "The Crane Loft is upstairs at 2 Sea Road", "leave it with Gosling's
/// next door at 61 Northgate": a name that is at a house number and a street, or that a parcel is left with there,
/// is the shop, the venue or the firm that keeps the door; people are found at home by other words ("lives at").
/// A given name is someone's all the same ("leave it with Maria at 12 Fore Street"), and the things a sentence
/// opens with that happen somewhere ("Parking is at 4 Wine Street") are common words alone.
void AddressRules::addFirmsAtTheirAddress(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet being = wordList(u"addresses.isAre");
    static const WordSet placing = wordList(u"addresses.placingWords");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype at = 2; at + 1 < m_words.size(); ++at) {
        if (m_reading.lower(m_words[at]) != u"at" || m_words[at].capitalised || !addressOpensAt(at + 1)) {
            continue;
        }
        qsizetype to = at;
        while (to > 0 && !m_words[to - 1].capitalised && placing.contains(m_reading.key(m_words[to - 1]))) {
            --to;
        }
        const bool isAt = to > 0 && !m_words[to - 1].capitalised && being.contains(m_reading.key(m_words[to - 1]));
        if (isAt) {
            --to;
        } else if (to >= 2 && m_reading.lower(m_words[to - 1]) == u"door"
            && m_reading.lower(m_words[to - 2]) == u"next") {
            to -= 2;
        }
        if (to == 0 || !m_words[to - 1].capitalised || m_reading.closesClause(m_words[to - 1])) {
            continue;
        }
        qsizetype from = to - 1;
        while (from > 0 && to - from < 4 && m_words[from - 1].capitalised && m_reading.continues(from)) {
            --from;
        }
        const bool left = from > 0 && !m_words[from - 1].capitalised && m_reading.lower(m_words[from - 1]) == u"with";
        if (!(isAt ? m_reading.startsClause(from) : left)) {
            continue;
        }
        // "The Crane Loft is upstairs at …": a venue's article is part of a name of words, where one word after it
        // is the name the venue goes by ("the Brudenell").
        const qsizetype named = m_reading.lower(m_words[from]) == u"the" && to - from >= 2 ? from + 1 : from;
        const qsizetype opens = to - named >= 2 ? from : named;
        const Word& first = m_words[named];
        const Word& last = m_words[to - 1];
        const bool possessive = last.possessive;
        const bool alone = to - named == 1 && !possessive;
        if (m_reading.isStop(first) || m_reading.isTitle(first) || TextReading::isAcronym(first)
            || PersonVerbs::pronouns().contains(m_reading.key(first))
            || TextReading::departments().contains(m_reading.key(first))
            || TextReading::monthsAndDays().contains(m_reading.key(first))
            || l.neverNames.contains(m_reading.key(first)) || l.places.contains(m_reading.phrase(named, to))
            || l.worldPlaces.contains(m_reading.phrase(named, to))
            || (!possessive && l.given.contains(m_reading.key(first)))
            || (!possessive && m_personContexts.looksLikePerson(named, to)) || m_reading.namesATeam(named, to)
            || (alone && (first.sentenceStart || named > from) && (m_reading.spellingsOf(first) & englishWord)
                && m_wordForms.englishNounOfWhatHappens(first))) {
            continue;
        }
        const qsizetype begin = m_words[opens].start;
        const qsizetype finish = possessive ? last.writtenEnd : last.end;
        out.removeIf([&](const NameToken& o) {
            return o.start >= begin && o.end <= finish && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag != NameTag::organizationName;
        });
        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "St Anne's Hall, College Street", "Church Hall, Bank Road": English names a street by its kind last, and a name
/// that opens with the kind of a body and ends so is the street, however firm-like its first word ("College",
/// "Bank"); a firm named after its street goes on with its own kind ("Mill Lane Bakery"), and one named like a
/// street has no body's kind in it ("Confetti Lane").
void AddressRules::dropStreetsReadAsFirms(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet ways = wordList(u"addresses.englishWays");
    out.removeIf([this](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
            return false;
        }
        const qsizetype k = m_reading.wordAt(t.end) - 1;
        const qsizetype first = m_reading.wordAt(t.start);
        return k > 0 && first < k && m_words[k].end == t.end && m_words[k].capitalised
            && ways.contains(m_reading.key(m_words[k])) && m_reading.isHeadWord(m_words[first]);
    });
}

/// The end of the longest listed place of several words that starts at word `i`, if it ends in a capital
/// and its words stand a blank apart; `i` when there is none.
qsizetype AddressRules::listedPlaceEnd(qsizetype i) const
{
    const Lexicon& l = m_lexicon;
    if (!l.placeOpeningWords.contains(m_reading.key(m_words[i]))) {
        return i;
    }
    const qsizetype most = l.placeOpenings.value(m_reading.lower(m_words[i]).toString());
    qsizetype best = i;
    for (qsizetype k = i + 1; k < m_words.size() && k - i < most; ++k) {
        if (m_words[k].start - m_words[k - 1].writtenEnd != 1 || m_text[m_words[k - 1].writtenEnd] != u' ') {
            break;
        }
        if (m_words[k].capitalised && l.places.contains(m_reading.phrase(i, k + 1))) {
            best = k + 1;
        }
    }
    return best;
}

/// A street's name right after the words that say where on it ("in der", "an der", "am", "im").
bool AddressRules::streetFollowsPreposition(qsizetype k) const
{
    if (k < 1 || (m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart)) {
        return false;
    }
    static const WordSet joined = wordList(u"addresses.prepositionsWithArticle");
    static const WordSet articles = wordList(u"addresses.articles");
    static const WordSet ahead = wordList(u"addresses.prepositionsBeforeStreets");
    // "In der Goethestraße" opens its sentence with the preposition.
    const bool placed = joined.contains(m_reading.key(m_words[k - 1]))
        || (k >= 2 && articles.contains(m_reading.key(m_words[k - 1]))
            && (!m_words[k - 2].capitalised || m_words[k - 2].sentenceStart)
            && ahead.contains(m_reading.key(m_words[k - 2])));
    return placed && m_placeCues.isStreetName(m_words[k]);
}

/// "Freiburger Straße", "Schönhauser Allee", "Rosenthaler Platz", "Lange Gasse": words `k` and `k + 1` are
/// an adjective, which keeps its capital in German only as part of a name, and the kind of way or square.
bool AddressRules::namesAStreet(qsizetype k) const
{
    static const WordSet ways = wordList(u"addresses.streetWords");
    static const WordSet adjectives = wordList(u"addresses.streetAdjectives");
    if (k + 1 >= m_words.size() || !ways.contains(m_reading.key(m_words[k + 1]))) {
        return false;
    }
    const QStringView adjective = m_reading.lower(m_words[k]);
    return adjectives.contains(m_reading.key(m_words[k]))
        || (adjective.size() >= 5 && endsIn(adjective, u"er"_qs) && !m_reading.isKnownWord(m_words[k])
            && !WordForms::germanTimeNouns().contains(m_reading.key(m_words[k])));
}

/// Whether word `from` follows a postal code of four or five digits, itself after a preposition or a
/// comma ("an 27404 Zeven", ", 8001 Zürich"), so that counts such as "12000 Besucher" stay apart.
bool AddressRules::afterPostalCode(qsizetype from) const
{
    if (from < 2) {
        return false;
    }
    const Word& code = m_words[from - 1];
    const qsizetype digits = code.writtenEnd - code.start;
    if (digits < 4 || digits > 5 || m_words[from].start - code.writtenEnd != 1) {
        return false;
    }
    for (qsizetype k = code.start; k < code.writtenEnd; ++k) {
        if (!m_text[k].isDigit()) {
            return false;
        }
    }
    static const WordSet prepositions = wordList(u"addresses.prepositionsBeforeTowns");
    const Word& before = m_words[from - 2];
    const QStringView gap = trim(QStringView(m_text).sliced(before.writtenEnd, code.start - before.writtenEnd));
    // Four digits after a preposition are more often a year ("en 2019 Pedro").
    return gap == u"," || gap == u":"
        || (digits == 5 && gap.isEmpty() && !before.capitalised && prepositions.contains(m_reading.key(before)));
}

/// Whether word `from` follows "de" after the premises where goods are made or kept, in French or Spanish ("la
/// bodega de Piendamó", "le caveau d'Irancy", "el taller de Atuntaqui"): those are told apart by the town they
/// stand in, where someone's workshop goes by a name the lists know ("el taller de Lucía") and an office or a
/// branch by its firm's, often a common word ("la oficina de Gota a Gota").
bool AddressRules::premisesOfATown(qsizetype from) const
{
    if ((m_language != spanish && m_language != french) || from < 2 || m_words[from - 1].capitalised
        || !TextReading::ofWords().contains(m_reading.key(m_words[from - 1])) || m_words[from - 2].capitalised) {
        return false;
    }
    static const WordSet premises = wordList(u"addresses.premises");
    return premises.contains(m_reading.key(m_words[from - 2]));
}

} // namespace corvane::detector
