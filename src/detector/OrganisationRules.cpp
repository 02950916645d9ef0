#include "detector/OrganisationRules.h"

#include "detector/FoundSpans.h"
#include "detector/OrganisationCues.h"
#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {
/// "our Winter Social", "your Team Plan", "notre Atelier Couture", "unser Hoffest": what a possessive names right
/// after it is the writer's or the reader's own plan, product, event or team; one writes of a firm by what it is
/// to one ("our supplier Harbour Foods", "mi gestoría, Asesores Llanos"), not as one's own, or by whom one knows
/// there ("my Google contact"). German "Ihr" is left out: a letter signs for the firm with it ("Ihr Autohaus
/// Brenninger").
void OrganisationRules::dropFirmsOwnedByTheWriter(QList<NameToken>& out) const
{
    static const WordSet possessives = wordList(u"organisations.possessives");
    // "my Google contact", "our Deloitte auditors": the people one deals with there, whose firm it stays.
    static const WordSet people = wordList(u"organisations.peopleOfTheWriter");
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
            return false;
        }
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype after = m_reading.wordAt(t.end);
        if (after < m_words.size() && !m_words[after].capitalised && people.contains(m_reading.key(m_words[after]))) {
            return false;
        }
        // "Ihr Wolkenfuchs-Team", "meine Siemens-Kollegen": the firm joined to its people signs or is dealt with.
        if (t.end < m_text.size() && m_text[t.end] == u'-') {
            return false;
        }
        return from >= 1 && from < m_words.size() && m_words[from].start == t.start
            && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
            && possessives.contains(m_reading.key(m_words[from - 1]));
    });
}

/// "three quotes — Sitwell, Office Nest and Barlow Brothers", "our suppliers are Brackwell Foods, Dunmore and
/// Pellow": the names listed beside a firm are firms too, where no dictionary holds them and no list knows them
/// as someone or somewhere.
void OrganisationRules::addFirmsListedWithFirms(QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    static const WordSet ands = wordList(u"organisations.andOrOfLists");
    // The words of the list's item before (`step` -1) or after (+1) the one that spans words `from` to `to`.
    const auto neighbour = [&](qsizetype from, qsizetype to, int step) -> std::pair<qsizetype, qsizetype> {
        if (step < 0) {
            qsizetype end = from;
            if (end >= 1 && !m_words[end - 1].capitalised && ands.contains(m_reading.key(m_words[end - 1]))
                && m_words[end].start - m_words[end - 1].writtenEnd == 1) {
                --end;
                if (end >= 1 && m_words[end - 1].writtenEnd == m_words[end].start - 2
                    && m_text[m_words[end - 1].writtenEnd] == u',') {
                    // "Sitwell, Office Nest, and Barlow Brothers".
                } else if (end < 1 || m_words[end].start - m_words[end - 1].writtenEnd != 1) {
                    return { 0, 0 };
                }
            } else if (!m_reading.commaBefore(end)) {
                return { 0, 0 };
            }
            qsizetype start = end - 1;
            if (start < 0 || !m_words[start].capitalised) {
                return { 0, 0 };
            }
            while (start > 0 && m_words[start - 1].capitalised && m_reading.continues(start)) {
                --start;
            }
            return { start, end };
        }
        qsizetype start = to;
        if (start >= m_words.size()) {
            return { 0, 0 };
        }
        const QStringView gap
            = QStringView(m_text).sliced(m_words[to - 1].writtenEnd, m_words[start].start - m_words[to - 1].writtenEnd);
        if (gap != u", "_qs && gap != u" "_qs) {
            return { 0, 0 };
        }
        if (!m_words[start].capitalised && ands.contains(m_reading.key(m_words[start]))) {
            ++start;
        } else if (gap != u", "_qs) {
            return { 0, 0 };
        }
        if (start >= m_words.size() || !m_words[start].capitalised
            || m_words[start].start - m_words[start - 1].writtenEnd > 2) {
            return { 0, 0 };
        }
        qsizetype end = start + 1;
        while (end < m_words.size() && m_reading.continues(end)) {
            ++end;
        }
        return { start, end };
    };
    QList<NameToken> more;
    for (const NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName
            || t.hypotheses.first().probability < 0.88) {
            continue;
        }
        const qsizetype seedFrom = m_reading.wordAt(t.start);
        qsizetype seedTo = m_reading.wordAt(t.end);
        if (seedFrom >= m_words.size() || m_words[seedFrom].start != t.start) {
            continue;
        }
        for (const int step : { -1, 1 }) {
            qsizetype from = seedFrom;
            qsizetype to = seedTo;
            for (int items = 0; items < 4; ++items) {
                const auto [start, end] = neighbour(from, to, step);
                if (end <= start) {
                    break;
                }
                const Word& first = m_words[start];
                const qsizetype begin = first.start;
                const qsizetype finish = m_words[end - 1].end;
                const bool covered = std::any_of(
                    out.begin(), out.end(), [&](const NameToken& o) { return o.start < finish && begin < o.end; });
                if (!covered && !m_reading.isStop(first) && !m_reading.isTitle(first) && !TextReading::isAcronym(first)
                    && !first.sentenceStart && !l.given.contains(m_reading.key(first))
                    && !l.places.contains(m_reading.key(first)) && !l.worldPlaces.contains(m_reading.key(first))
                    && !TextReading::departments().contains(m_reading.key(first)) && !m_words[end - 1].possessive
                    && end - start == 1 && m_reading.noWords(start, end) && !m_wordForms.namesAGermanMeeting(first)) {
                    more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
                }
                from = start;
                to = end;
            }
        }
    }
    if (!more.isEmpty()) {
        out += more;
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        out.erase(std::unique(out.begin(), out.end(),
                      [](const NameToken& a, const NameToken& b) { return a.start == b.start && a.end == b.end; }),
            out.end());
    }
}

/// "ask Honeycomb whether they'll run it again", "chasing Threadneedle about their API key", "Copperkettle still
/// haven't sent it": one name that its clause goes on to call "they", or that takes a plural verb, is a firm's, as
/// English speaks of a firm as its people. Someone may be "they" too, but goes by a name the lists of given names
/// know or by one no dictionary holds, where a firm is named with common words ("Slow Pour", "Hotplate") or two of
/// them run together; a common word in the plural is what says "they" ("Parents bring their").
void OrganisationRules::addFirmsCalledThey(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    const WordDictionary& d = WordDictionary::shipped();
    const auto commonPlural = [&](const Word& w) {
        const QStringView word = m_reading.lower(w);
        return word.size() > 3 && word.endsWith(u's')
            && ((d.spellings(word.chopped(1)) & englishWord) || (d.spellings(word.chopped(2)) & englishWord));
    };
    static const WordSet pluralVerbs = wordList(u"organisations.pluralVerbs");
    static const WordSet adverbs = wordList(u"organisations.adverbsAfterThey");
    // "they", "their" or "them" at word `k`; with its capital too where it opens a clause (`opening`).
    const auto they = [this](qsizetype k, bool opening = false) {
        const QStringView w = m_reading.lower(m_words[k]);
        return (!m_words[k].capitalised || opening)
            && (w == u"they" || w == u"their" || w == u"them" || w.startsWith(u"they'") || w.startsWith(u"they’"));
    };
    QList<NameToken> more;
    // What was found before, asked at every capital: a long text has thousands of both. A firm taken below takes out
    // only the tokens of its own span, which no later span reaches.
    const auto readAsAPerson = [](const NameToken& o) {
        return !o.hypotheses.isEmpty() && o.hypotheses.first().tag == NameTag::personalName;
    };
    const FoundSpans people(out, readAsAPerson);
    const FoundSpans others(out, [&](const NameToken& o) { return !readAsAPerson(o); });
    for (qsizetype k = m_reading.nextCapital(0); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        if (!m_words[k].capitalised || (k > 0 && m_words[k - 1].capitalised && m_reading.continues(k))) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && m_reading.continues(e)) {
            ++e;
        }
        const Word& first = m_words[k];
        const Word& last = m_words[e - 1];
        const qsizetype begin = first.start;
        const qsizetype finish = last.end;
        // "ask Lanternfish whether they'll": read as someone's by whom one asks, but no one is named so.
        const auto readAsSomeone = [&](const NameToken& o) {
            return o.start == begin && o.end == finish && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag == NameTag::personalName;
        };
        if (e - k > 3 || last.possessive || commonPlural(last)
            || (k > 0 && m_profile->determiners.contains(m_reading.key(m_words[k - 1])))
            || others.overlaps(begin, finish) || people.overlapsOtherThanItself(begin, finish)) {
            k = e - 1;
            continue;
        }
        bool calledThey = false;
        if (m_organisationCues.namedWithCommonWords(k, e)) {
            // "Copperkettle still haven't sent", where "Violet and Indigo are" are two and "Timesheets are" many.
            static const WordSet joining = wordList(u"organisations.andOrPlus");
            const bool one = !m_reading.lower(last).endsWith(u's')
                && (k == 0 || !joining.contains(m_reading.key(m_words[k - 1])))
                && (k == 0 || m_text[m_words[k - 1].writtenEnd] != u',') && last.end - last.start > 1;
            qsizetype verb = e;
            if (verb < m_words.size() && !m_words[verb].capitalised && adverbs.contains(m_reading.key(m_words[verb]))
                && !m_reading.closesClause(m_words[verb - 1])) {
                ++verb;
            }
            calledThey = one && verb < m_words.size() && !m_reading.closesClause(m_words[verb - 1])
                && !m_words[verb].capitalised && pluralVerbs.contains(m_reading.key(m_words[verb]));
            // "ask Honeycomb whether they'll": within the clause, before anyone else is named.
            for (qsizetype m = e; !calledThey && m < m_words.size() && m < e + 10; ++m) {
                if (m_reading.closesClause(m_words[m - 1]) || m_text[m_words[m - 1].writtenEnd] == u':'
                    || (m_words[m].capitalised && !they(m))) {
                    break;
                }
                calledThey = they(m);
            }
            // "the call with Northern Sole: they're a shoe repair shop", "call Hotplate? they fixed it": the next
            // clause opens by calling it so.
            const QChar closing = last.writtenEnd < m_text.size() ? m_text[last.writtenEnd] : QChar();
            calledThey = calledThey
                || (e < m_words.size() && (closing == u':' || closing == u'?' || closing == u'.' || closing == u'!')
                    && they(e, true));
        }
        if (calledThey) {
            out.removeIf(readAsSomeone);
            more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        }
        k = e - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "The Hotplate lot are back on Thursday", "the Hartley lot have moved again": British English speaks of a firm
/// as "the … lot", its people, after its name. A day, a month, a town or a team is a crowd of people called so
/// too ("the Monday lot", "the Leeds lot", "the Finance lot"), and "lot 14" or "a lot of" count; a name that is
/// also a surname is a family's firm's ("the Hartley lot").
void OrganisationRules::addFirmsKnownAsTheirLot(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(1); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& article = m_words[k - 1];
        if (!m_words[k].capitalised || m_reading.lower(article) != u"the"
            || (article.capitalised && !m_reading.startsClause(k - 1)) || m_words[k].start != article.writtenEnd + 1) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && e - k < 3 && m_reading.continues(e)) {
            ++e;
        }
        if (e >= m_words.size() || m_words[e].capitalised || m_reading.lower(m_words[e]) != u"lot"
            || m_words[e].start != m_words[e - 1].writtenEnd + 1 || m_words[e - 1].possessive
            || (!m_reading.closesClause(m_words[e]) && m_reading.nextIsNumber(e))
            || (e + 1 < m_words.size() && !m_reading.closesClause(m_words[e])
                && (m_reading.lower(m_words[e + 1]) == u"of" || m_words[e + 1].capitalised))) {
            continue;
        }
        const Phrase joined = m_reading.phrase(k, e);
        const bool crowd = std::any_of(m_words.begin() + k, m_words.begin() + e, [&](const Word& w) {
            return m_reading.isStop(w) || m_reading.isTitle(w) || TextReading::departments().contains(m_reading.key(w))
                || TextReading::monthsAndDays().contains(m_reading.key(w))
                || (l.given.contains(m_reading.key(w)) && !l.family.contains(m_reading.key(w)))
                || l.worldPlaces.contains(m_reading.key(w));
        });
        if (crowd || l.places.contains(joined) || l.worldPlaces.contains(joined)) {
            continue;
        }
        const qsizetype begin = m_words[k].start;
        const qsizetype finish = m_words[e - 1].end;
        // A surname read alone as someone's is the firm's name here.
        out.removeIf([&](const NameToken& o) {
            return o.start == begin && o.end == finish && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag != NameTag::organizationName;
        });
        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        k = e;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Dumpling Drift replied: thanks!", "Crust Fund asks: is that…", "Pipe Dreams here — our plumber will…": a name
/// of common words that opens its line or sentence and answers, asks or writes before the message it sends, or
/// says it is "here", speaks for a firm. People go by given names or by names no dictionary holds; an app or a
/// feature is not said to reply or to be here, and a team or a department that writes is named by its trade.
void OrganisationRules::addFirmsSpeakingForThemselves(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet writing = wordList(u"organisations.writingVerbs");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        if (!m_words[k].capitalised
            || !(m_words[k].sentenceStart || m_reading.opensTextLine(k) || m_reading.startsClause(k))) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && m_reading.continues(e)) {
            ++e;
        }
        const qsizetype n = e - k;
        if (n > 3 || e >= m_words.size() || m_words[e].capitalised || m_words[e - 1].possessive
            || m_reading.closesClause(m_words[e - 1]) || m_words[e].start != m_words[e - 1].writtenEnd + 1) {
            k = e - 1;
            continue;
        }
        const Word& verb = m_words[e];
        const QStringView after = QStringView(m_text).sliced(verb.writtenEnd);
        const bool sends = writing.contains(m_reading.key(verb)) && after.startsWith(u':');
        const bool here = m_reading.lower(verb) == u"here"
            && (after.startsWith(u" —") || after.startsWith(u" –") || after.startsWith(u" - ")
                || after.startsWith(u','));
        if (!sends && !here) {
            k = e - 1;
            continue;
        }
        const bool words = std::all_of(m_words.begin() + k, m_words.begin() + e, [&](const Word& w) {
            const bool dictionary = (m_reading.spellingsOf(w) & englishWord) != 0;
            return !m_reading.isStop(w) && !m_reading.isTitle(w) && !TextReading::isAcronym(w)
                && !PersonVerbs::pronouns().contains(m_reading.key(w))
                && !TextReading::departments().contains(m_reading.key(w)) && !l.neverNames.contains(m_reading.key(w))
                && !l.given.contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w))
                && !l.worldPlaces.contains(m_reading.key(w)) && !TextReading::monthsAndDays().contains(m_reading.key(w))
                && (n == 1 ? !dictionary && m_reading.joinsTwoEnglishWords(w) : dictionary);
        });
        if (words && !m_reading.namesATeam(k, e)) {
            RuleFamily::readAsFirm(out, more, m_words[k].start, m_words[e - 1].end);
        }
        k = e - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Can we chase Bright Spark?", "still chasing Glowworm for the refund", "ask Garden Goodness for a bulk price":
/// what one chases, or asks about or for something, is a supplier that owes work, goods, money or an answer, named
/// so with common words or two of them run together, where a person chased or asked goes by a given name ("ask
/// Priya for the key"), a desk by its service ("ask Customer Care") and an order, a bug or an invoice comes with
/// its article ("chase the Blue Order").
void OrganisationRules::addFirmsThatAreChased(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet chasing = wordList(u"organisations.chasingVerbs");
    static const WordSet asking = wordList(u"organisations.askVerbs");
    static const WordSet askedOf = wordList(u"organisations.askedAbout");
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(1); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& verb = m_words[k - 1];
        if (!m_words[k].capitalised || verb.capitalised || !chasing.contains(m_reading.key(verb))
            || m_words[k].start != verb.writtenEnd + 1) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && m_reading.continues(e)) {
            ++e;
        }
        if (e - k > 3 || m_words[e - 1].possessive || !m_organisationCues.namedWithCommonWords(k, e)
            || m_reading.namesATeam(k, e) || TextReading::monthsAndDays().contains(m_reading.key(m_words[k]))) {
            continue;
        }
        if (asking.contains(m_reading.key(verb))
            && (e >= m_words.size() || m_words[e].capitalised || !askedOf.contains(m_reading.key(m_words[e]))
                || m_reading.closesClause(m_words[e - 1]))) {
            continue;
        }
        RuleFamily::readAsFirm(out, more, m_words[k].start, m_words[e - 1].end);
        k = e - 1;
    }
    // "Nia asks whether Paper Moon could handle the invitations": what one asks whether it could take work on
    // is a supplier too.
    static const WordSet wondering = wordList(u"organisations.wonderingVerbs");
    static const WordSet whether = wordList(u"organisations.whetherOrIf");
    static const WordSet could = wordList(u"organisations.couldCanWould");
    static const WordSet takingOn = wordList(u"organisations.takingOnWork");
    for (qsizetype k = m_reading.nextCapital(2); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& asked = m_words[k - 2];
        const Word& conjunction = m_words[k - 1];
        if (!m_words[k].capitalised || asked.capitalised || conjunction.capitalised
            || !wondering.contains(m_reading.key(asked)) || !whether.contains(m_reading.key(conjunction))
            || m_words[k].start != conjunction.writtenEnd + 1) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && m_reading.continues(e)) {
            ++e;
        }
        if (e + 1 >= m_words.size() || e - k > 3 || m_words[e - 1].possessive
            || !m_organisationCues.namedWithCommonWords(k, e) || m_reading.namesATeam(k, e) || m_words[e].capitalised
            || !could.contains(m_reading.key(m_words[e])) || m_words[e + 1].capitalised
            || !takingOn.contains(m_reading.key(m_words[e + 1]))) {
            continue;
        }
        RuleFamily::readAsFirm(out, more, m_words[k].start, m_words[e - 1].end);
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Kitchen Clocks is Mairéad's band", "The Paper Lanterns are Bronwen's band, so go", "Tin Roof is my uncle's
/// firm.": a name said to be someone's band, shop or firm is that firm's or band's, its article no part of it; what
/// someone is ("Ana is Tom's plumber") is said of a person, who goes by a given name.
void OrganisationRules::addFirmsSaidToBeSomeones(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet copulas = wordList(u"organisations.copulas");
    static const WordSet owners = wordList(u"organisations.ownersOfFirms");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 3 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        if (!m_words[k].capitalised || !m_reading.startsClause(k)) {
            continue;
        }
        qsizetype from = k;
        if (m_reading.lower(m_words[from]) == u"the" && from + 1 < m_words.size() && m_words[from + 1].capitalised) {
            ++from;
        }
        qsizetype e = from + 1;
        while (e < m_words.size() && e - from < 4 && m_reading.continues(e)) {
            ++e;
        }
        if (e + 2 >= m_words.size() || m_words[e - 1].possessive || m_reading.closesClause(m_words[e - 1])
            || m_words[e].capitalised || !copulas.contains(m_reading.key(m_words[e]))) {
            k = e - 1;
            continue;
        }
        const Word& owner = m_words[e + 1];
        qsizetype kind = e + 2;
        if (!owner.possessive && !(!owner.capitalised && owners.contains(m_reading.key(owner)))) {
            k = e - 1;
            continue;
        }
        // "my uncle's firm": a relative's, after the writer's own.
        if (!owner.possessive && kind < m_words.size() && m_words[kind].possessive && !m_words[kind].capitalised) {
            ++kind;
        }
        const Word& first = m_words[from];
        if (kind >= m_words.size() || m_words[kind].capitalised
            || !OrganisationCues::tradeKinds().contains(m_reading.key(m_words[kind]))
            || !m_reading.closesClause(m_words[kind]) || m_reading.isStop(first) || m_reading.isTitle(first)
            || TextReading::isAcronym(first) || PersonVerbs::pronouns().contains(m_reading.key(first))
            || l.given.contains(m_reading.key(first)) || m_personContexts.looksLikePerson(from, e)
            || l.places.contains(m_reading.phrase(from, e)) || l.worldPlaces.contains(m_reading.phrase(from, e))) {
            k = e - 1;
            continue;
        }
        const qsizetype begin = first.start;
        const qsizetype finish = m_words[e - 1].end;
        const qsizetype article = m_words[k].start;
        out.removeIf([&](const NameToken& o) {
            return o.start < finish && begin < o.end && !o.hypotheses.isEmpty()
                && (o.hypotheses.first().tag != NameTag::organizationName
                    || (from > k && o.start == article && o.end == finish));
        });
        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        k = e - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Stand-up, Mon 3 August — Kittiwake", "Retro, 14 May — Hollowell": a meeting's heading, its day, and after a
/// dash at the line's end the firm it is held with or for. "Ship to: Quiet Cousins c/o The Crane Loft": the name a
/// parcel is addressed to, before the one it is left with, is a firm's where no list knows it as someone's.
void OrganisationRules::addFirmsOfMeetingsAndParcels(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    const Lexicon& l = m_lexicon;
    static const WordSet meetings = wordList(u"organisations.meetings");
    static const WordSet shipping = wordList(u"organisations.shipDeliverSend");
    // A name no list knows as someone's or somewhere, of at most four words.
    const auto firmsName = [&](qsizetype from, qsizetype end) {
        const Word& first = m_words[from];
        const Phrase name = m_reading.phrase(from, end);
        return end > from && end - from <= 4 && !m_reading.isStop(first) && !m_reading.isTitle(first)
            && !TextReading::articles().contains(m_reading.key(first))
            && !TextReading::monthsAndDays().contains(m_reading.key(first))
            && !TextReading::departments().contains(m_reading.key(first))
            && !(l.given.contains(m_reading.key(first)) && !m_wordForms.endsWithSuffix(from, end))
            && !l.places.contains(name) && !l.worldPlaces.contains(name) && !m_personContexts.namedAsSomeone(from, end);
    };
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        if (!m_words[k].capitalised || !m_reading.opensTextLine(k)) {
            continue;
        }
        if (meetings.contains(m_reading.key(m_words[k]))) {
            // The line's last dash, with a capitalised run after it that closes the line.
            qsizetype lineEnd = m_words[k].writtenEnd;
            while (lineEnd < m_text.size() && m_text[lineEnd] != u'\n') {
                ++lineEnd;
            }
            const QStringView line = QStringView(m_text).sliced(m_words[k].writtenEnd, lineEnd - m_words[k].writtenEnd);
            const qsizetype dash = line.lastIndexOf(u" \u2014 "_qs);
            if (dash < 0 || !std::any_of(line.begin(), line.begin() + dash, [](QChar c) { return c.isDigit(); })) {
                continue;
            }
            const qsizetype from = m_reading.wordAt(m_words[k].writtenEnd + dash + 3);
            if (from >= m_words.size() || m_words[from].start != m_words[k].writtenEnd + dash + 3) {
                continue;
            }
            const qsizetype end = m_organisationCues.venueNameEnd(from);
            if (m_words[end - 1].writtenEnd != lineEnd || !firmsName(from, end)) {
                continue;
            }
            more.append({ m_words[from].start, m_words[end - 1].end, { { NameTag::organizationName, 0.85 } } });
            continue;
        }
        // "Ship to:" and the name, then "c/o".
        if (!shipping.contains(m_reading.key(m_words[k])) || m_reading.lower(m_words[k + 1]) != u"to"
            || m_words[k + 1].capitalised) {
            continue;
        }
        const qsizetype from = k + 2;
        if (!m_personContexts.afterLabelColon(from) || !m_words[from].capitalised) {
            continue;
        }
        const qsizetype end = m_organisationCues.venueNameEnd(from);
        const QStringView after = QStringView(m_text).sliced(m_words[end - 1].writtenEnd);
        if (!(after.startsWith(u" c/o "_qs) || after.startsWith(u", c/o "_qs)) || !firmsName(from, end)) {
            continue;
        }
        more.append({ m_words[from].start, m_words[end - 1].end, { { NameTag::organizationName, 0.85 } } });
    }
    // "The samples went with Gull Freight, tracking GF22…": what a parcel goes with or by, before its
    // tracking number, is the carrier; an article there with its capital opens the carrier's name ("An Seol").
    static const WordSet carried = wordList(u"organisations.withViaBy");
    for (qsizetype k = m_reading.nextCapital(1); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        if (!carried.contains(m_reading.key(m_words[k - 1])) || m_words[k - 1].capitalised || !m_words[k].capitalised
            || m_words[k].start != m_words[k - 1].writtenEnd + 1) {
            continue;
        }
        const qsizetype end = m_organisationCues.venueNameEnd(k);
        if (end >= m_words.size() || m_words[end].capitalised || m_reading.lower(m_words[end]) != u"tracking"
            || m_words[end].start != m_words[end - 1].writtenEnd + 2 || m_text[m_words[end - 1].writtenEnd] != u','
            || !(firmsName(k, end)
                || (end - k >= 2 && TextReading::articles().contains(m_reading.key(m_words[k]))
                    && firmsName(k + 1, end)))) {
            continue;
        }
        more.append({ m_words[k].start, m_words[end - 1].end, { { NameTag::organizationName, 0.85 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Salary as agreed with Bryony from Kestrel Search", "Thanks, Roisin @ Mossgiel": someone is from, or at, the
/// firm they work for, where no list knows the name as a town ("Priya from Leeds") and it names no team or
/// department ("Tomas from Accounts", "Sam from People Ops", "Ivo from Planning").
void OrganisationRules::addFirmsSomeoneIsFrom(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    const Lexicon& l = m_lexicon;
    static const WordSet teams = wordList(u"organisations.teamsSomeoneIsFrom");
    QList<NameToken> more;
    for (const NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
            continue;
        }
        const QStringView after = QStringView(m_text).sliced(t.end);
        qsizetype gap = 0;
        for (const QStringView link : { u" from "_qs, u" here from "_qs, u" @ "_qs }) {
            if (after.startsWith(link)) {
                gap = link.size();
                break;
            }
        }
        const qsizetype k = gap ? m_reading.wordAt(t.end + gap) : m_words.size();
        if (k >= m_words.size() || m_words[k].start != t.end + gap || !m_words[k].capitalised) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && e - k < 4 && m_reading.continues(e)) {
            ++e;
        }
        const Word& first = m_words[k];
        const qsizetype begin = first.start;
        const qsizetype finish = m_words[e - 1].end;
        const Phrase joined = m_reading.phrase(k, e);
        const bool team = std::any_of(m_words.begin() + k, m_words.begin() + e, [&](const Word& w) {
            return teams.contains(m_reading.key(w)) || TextReading::departments().contains(m_reading.key(w));
        });
        // "Ivo Marsh from Planning": a common word alone names the team someone is from.
        if (team || (e - k == 1 && (m_reading.spellingsOf(first) & englishWord)) || m_words[e - 1].possessive
            || m_reading.isStop(first) || m_reading.isTitle(first) || TextReading::isAcronym(first)
            || PersonVerbs::pronouns().contains(m_reading.key(first)) || l.neverNames.contains(m_reading.key(first))
            || l.given.contains(m_reading.key(first)) || l.places.contains(m_reading.key(first))
            || l.worldPlaces.contains(m_reading.key(first)) || l.places.contains(joined)
            || l.worldPlaces.contains(joined) || (e < m_words.size() && m_reading.continues(e))
            || std::any_of(
                out.begin(), out.end(), [&](const NameToken& o) { return o.start < finish && begin < o.end; })) {
            continue;
        }
        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "half the veg is from Muddy Boots", "the aprons are from Thistle Thread": what comes from two or three common
/// words with their capitals, inside a sentence, comes from a firm named with them, as a town or a team that things
/// come from has its list or its word ("from Bishop Auckland", "from Customer Care"). A part of a program or a
/// building, a leave or a day one comes back from keeps its word for the kind of thing it is ("from Lower Ground",
/// "from Sick Leave", "from Black Friday"), and a name that goes on with a thing's plural names the kind of it
/// ("from Smart Meter readings").
void OrganisationRules::addFirmsThingsComeFrom(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet things = wordList(u"organisations.thingsFromAFirm");
    static const WordSet verbsInS = wordList(u"organisations.verbsInS");
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(1); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& from = m_words[k - 1];
        if (!m_words[k].capitalised || m_words[k].sentenceStart || from.capitalised || m_reading.lower(from) != u"from"
            || m_words[k].start != from.writtenEnd + 1) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && e - k < 4 && m_reading.continues(e)) {
            ++e;
        }
        const Word& last = m_words[e - 1];
        const bool plural = e < m_words.size() && !m_words[e].capitalised && !m_reading.closesClause(last)
            && m_reading.lower(m_words[e]).size() > 3 && endsIn(m_reading.lower(m_words[e]), u"s"_qs)
            && !verbsInS.contains(m_reading.key(m_words[e])) && (m_reading.spellingsOf(m_words[e]) & englishWord);
        const qsizetype begin = m_words[k].start;
        const qsizetype finish = last.end;
        if (e - k < 2 || e - k > 3 || !m_organisationCues.namedWithCommonWords(k, e) || m_reading.namesATeam(k, e)
            || last.possessive || things.contains(m_reading.key(last)) || plural
            || TextReading::monthsAndDays().contains(m_reading.key(m_words[k]))
            || TextReading::holidays().contains(m_reading.phrase(k, e))
            || std::any_of(
                out.begin(), out.end(), [&](const NameToken& o) { return o.start < finish && begin < o.end; })) {
            k = e - 1;
            continue;
        }
        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        k = e - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Physio letter from Back in Motion", "flowers from Bread and Roses", "camisetas a Tinta y Tela": a common word
/// that no list knows as a town, read as one by the preposition before it, that a connector joins to more
/// capitalised words no list knows as a town either, opens a firm's name; "from Bath to Wells" is a journey between
/// towns the lists know. The words after the connector may have been read as towns of their own on the way, which
/// the firm's name takes in. German capitalises its nouns, so two of them joined say nothing of a name.
void OrganisationRules::joinFirmsReadAsATown(QList<NameToken>& out) const
{
    if (!m_profile->capitalsMarkNames) {
        return;
    }
    const Lexicon& l = m_lexicon;
    // Only English joins a firm's words by its prepositions; elsewhere they take the towns that follow them.
    static const WordSet englishConnectors = wordList(u"organisations.englishConnectors");
    static const WordSet conjunctions = wordList(u"organisations.romanceAnd");
    const WordSet& connectors = m_language == english ? englishConnectors : conjunctions;
    static const std::array<quint8, languageCount> common
        = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
    const quint8 wanted = common[std::size_t(m_language)];
    const auto noTown = [&](const Word& w) {
        return !l.places.contains(m_reading.key(w)) && !l.worldPlaces.contains(m_reading.key(w))
            && !l.placeWords.contains(m_reading.key(w)) && !m_reading.isStop(w) && !m_reading.isTitle(w)
            && !TextReading::isAcronym(w);
    };
    const auto readAsTown = [](const NameToken& o) {
        return !o.hypotheses.isEmpty() && o.hypotheses.first().tag == NameTag::placeName;
    };
    std::vector<bool> takenIn(std::size_t(out.size()), false);
    for (qsizetype at = 0; at < out.size(); ++at) {
        NameToken& t = out[at];
        if (takenIn[std::size_t(at)] || !readAsTown(t)) {
            continue;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        if (k + 2 >= m_words.size() || m_words[k].start != t.start || m_words[k].end != t.end || m_words[k].possessive
            || !(m_reading.spellingsOf(m_words[k]) & wanted) || !noTown(m_words[k])) {
            continue;
        }
        const Word& connector = m_words[k + 1];
        const Word& next = m_words[k + 2];
        if (connector.capitalised || !connectors.contains(m_reading.key(connector)) || !next.capitalised
            || !joinable(m_text, m_words[k].writtenEnd, connector.start)
            || !joinable(m_text, connector.writtenEnd, next.start)) {
            continue;
        }
        qsizetype e = k + 3;
        while (e < m_words.size() && e - k < 5 && m_reading.continues(e)) {
            ++e;
        }
        const qsizetype finish = m_words[e - 1].end;
        // Outside English a firm so named is two common words: "Sevilla y Granada" are two towns.
        const bool commonWords = m_language == english
            || std::all_of(m_words.begin() + k + 2, m_words.begin() + e,
                [&](const Word& w) { return (m_reading.spellingsOf(w) & wanted) != 0; });
        const bool towns
            = std::any_of(m_words.begin() + k + 2, m_words.begin() + e, [&](const Word& w) { return !noTown(w); });
        std::vector<qsizetype> inside;
        bool taken = false;
        for (qsizetype o = 0; o < out.size(); ++o) {
            if (o == at || out[o].end <= t.end || out[o].start >= finish) {
                continue;
            }
            if (readAsTown(out[o]) && out[o].end <= finish) {
                inside.push_back(o);
            } else {
                taken = true;
            }
        }
        if (commonWords && !towns && !taken && !m_words[e - 1].possessive) {
            t.end = finish;
            t.hypotheses = { { NameTag::organizationName, 0.8 } };
            for (const qsizetype o : inside) {
                takenIn[std::size_t(o)] = true;
            }
        }
    }
    for (qsizetype at = out.size() - 1; at >= 0; --at) {
        if (takenIn[std::size_t(at)]) {
            out.removeAt(at);
        }
    }
}

/// "l'agence Clé en Main", "Fil en Aiguille": French names a firm with a phrase, "en" inside it, so a firm's name
/// read up to "en" goes on to the capitalised common word after it, which closes it; a region or a country there
/// is where the firm is ("Boulangerie Martin en Provence"). Spanish "en" puts anything in its town.
void OrganisationRules::joinFirmsNamedWithEn(QList<NameToken>& out) const
{
    if (m_language != french) {
        return;
    }
    const Lexicon& l = m_lexicon;
    QList<std::pair<qsizetype, qsizetype>> closed;
    for (NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
            continue;
        }
        const qsizetype en = m_reading.wordAt(t.end);
        if (en + 1 >= m_words.size() || m_words[en].capitalised || m_reading.lower(m_words[en]) != u"en"
            || m_words[en].start - t.end != 1 || m_text[t.end] != u' ') {
            continue;
        }
        const Word& closing = m_words[en + 1];
        const bool closes = en + 2 >= m_words.size() || !m_words[en + 2].capitalised
            || !joinable(m_text, closing.writtenEnd, m_words[en + 2].start);
        if (!closing.capitalised || closing.possessive || !closes
            || !joinable(m_text, m_words[en].writtenEnd, closing.start) || l.places.contains(m_reading.key(closing))
            || l.worldPlaces.contains(m_reading.key(closing)) || l.given.contains(m_reading.key(closing))
            || m_reading.isStop(closing) || TextReading::monthsAndDays().contains(m_reading.key(closing))
            || (m_reading.spellingsOf(closing) & frenchWord) == 0) {
            continue;
        }
        t.end = closing.end;
        closed.append({ closing.start, closing.end });
    }
    for (const auto& [start, end] : closed) {
        out.removeIf([&](const NameToken& o) { return o.start >= start && o.end <= end; });
    }
}

/// "Could Greenleaf Packaging ship the box?", "Can QA confirm?": an English question opens with its verb, which a
/// name's run takes in with its capital; the name is what follows it. Letters alone after it are a team's
/// ("QA", "HR"), unless a list knows the firm.
void OrganisationRules::dropQuestionsVerb(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet verbs = wordList(u"organisations.modalsOpeningQuestions");
    QList<qsizetype> teams;
    for (qsizetype index = 0; index < out.size(); ++index) {
        NameToken& t = out[index];
        const qsizetype k = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || k + 1 >= m_words.size() || m_words[k].start != t.start
            || !m_words[k].sentenceStart || !verbs.contains(m_reading.key(m_words[k])) || m_words[k + 1].end > t.end) {
            continue;
        }
        // "Will Harvey come to the party?": a given name that is also the verb is read as the person's.
        if (t.hypotheses.first().tag == NameTag::personalName && m_lexicon.given.contains(m_reading.key(m_words[k]))
            && !TextReading::isAcronym(m_words[k + 1])) {
            continue;
        }
        qsizetype end = t.end;
        while (end < m_text.size() && m_text[end] != u'?' && m_text[end] != u'.' && m_text[end] != u'!'
            && m_text[end] != u'\n') {
            ++end;
        }
        if (end >= m_text.size() || m_text[end] != u'?') {
            continue;
        }
        t.start = m_words[k + 1].start;
        const Word& rest = m_words[k + 1];
        if (rest.end == t.end && TextReading::isAcronym(rest)
            && !m_lexicon.organizations.contains(m_reading.key(rest))) {
            teams.append(index);
        }
    }
    for (qsizetype n = teams.size() - 1; n >= 0; --n) {
        out.removeAt(teams[n]);
    }
}

/// "La Espiga pide 40 roscones", "Le Fournil d'Aimé commande 50 Paris-Brest", "Tostadores del Sur sube los
/// precios": a name that opens its clause and orders, bills, delivers or raises prices is a firm's, however
/// common its words; its article opens the name, and a given name inside it is the firm's too.
void OrganisationRules::addFirmsThatOrderOrBill(QList<NameToken>& out) const
{
    if (m_language != french && m_language != spanish) {
        return;
    }
    static const WordSet dealing = wordList(u"organisations.orderingAndBilling");
    const Lexicon& l = m_lexicon;
    for (qsizetype k = m_reading.nextCapital(0); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& head = m_words[k];
        const QStringView gap = k == 0
            ? QStringView()
            : QStringView(m_text).sliced(m_words[k - 1].writtenEnd, head.start - m_words[k - 1].writtenEnd);
        const bool opensClause = k == 0 || head.sentenceStart || trim(gap) == u"," || trim(gap) == u":";
        if (!head.capitalised || !opensClause || m_reading.isTitle(head) || l.given.contains(m_reading.key(head))
            || m_profile->greetings.contains(m_reading.key(head))
            || (m_reading.isStop(head) && !TextReading::articles().contains(m_reading.key(head)))) {
            continue;
        }
        const qsizetype end = m_organisationCues.venueNameEnd(k);
        if (end - k < 2 || end >= m_words.size() || m_words[end].capitalised
            || !dealing.contains(m_reading.key(m_words[end])) || !m_words[k + 1].capitalised
            || l.places.contains(m_reading.phrase(k, end)) || l.worldPlaces.contains(m_reading.phrase(k, end))
            || PersonVerbs::pronouns().contains(m_reading.key(head))) {
            continue;
        }
        const qsizetype start = head.start;
        const qsizetype stop = m_words[end - 1].end;
        // "Ayer Telefónica subió": a firm found inside the run is the name, and what opens the run is no part of
        // it.
        if (std::any_of(out.begin(), out.end(), [&](const NameToken& t) {
                return t.start < stop && start < t.end && !t.hypotheses.isEmpty()
                    && t.hypotheses.first().tag == NameTag::organizationName;
            })) {
            continue;
        }
        out.removeIf([&](const NameToken& t) { return t.start >= start && t.end <= stop; });
        if (std::none_of(out.begin(), out.end(), [&](const NameToken& t) { return t.start < stop && start < t.end; })) {
            out.append({ start, stop, { { NameTag::organizationName, 0.8 } } });
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
        k = end;
    }
}

/// "20 sudaderas a Hilo Fino", "un devis pour Vélo Bonheur", "un composteur chez Vert de Terre": French and
/// Spanish write common words in lower case, so two or more of them capitalised mid-sentence, right after what
/// one orders from, works for or buys at, are a name, and a name dealt with so is a firm's. A town or someone's
/// name there is a list's.
void OrganisationRules::addFirmsDealtWithByTheirWords(QList<NameToken>& out) const
{
    if (m_language != french && m_language != spanish) {
        return;
    }
    static const WordSet dealtWith = wordList(u"organisations.romancePrepositionsOfDealing");
    const quint8 common = m_language == french ? quint8(frenchWord) : quint8(spanishWord);
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(1); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& before = m_words[k - 1];
        const Word& head = m_words[k];
        // "seguir con Números Claros", "trabajamos con Luz Norte": with whom one works is a firm where a verb
        // asks for it, where a plan comes "con Firma Digital".
        const auto verbBefore = [&]() {
            static const Endings verbs { u"ar"_qs, u"er"_qs, u"ir"_qs, u"amos"_qs, u"emos"_qs, u"imos"_qs, u"ó"_qs,
                u"é"_qs, u"aron"_qs, u"ieron"_qs };
            return m_language == spanish && k >= 2 && !m_words[k - 2].capitalised
                && verbs.any(m_reading.lower(m_words[k - 2]), 2);
        };
        // "Xavi habla con Pasarela Andina", "merci à Fleurs de Lune": one speaks, meets and works with someone
        // and thanks them, in the present as in the past.
        static const WordSet speaking = wordList(u"organisations.speakingAndMeeting");
        static const WordSet thanking = wordList(u"organisations.frenchThanking");
        const bool speaksWith = k >= 2 && (!m_words[k - 2].capitalised || m_words[k - 2].sentenceStart)
            && ((m_language == spanish && m_reading.lower(before) == u"con"
                    && speaking.contains(m_reading.key(m_words[k - 2])))
                || (m_language == french && m_reading.lower(before) == u"à"
                    && thanking.contains(m_reading.key(m_words[k - 2]))));
        // A feast or a firm's own service is thanked too ("merci à Fête de la Musique", "grâce à Service Client").
        static const WordSet noFirms = wordList(u"organisations.noFirms");
        const bool withWhom = (!before.capitalised && m_reading.lower(before) == u"con" && verbBefore())
            || (speaksWith && !noFirms.contains(m_reading.key(head)));
        if (!head.capitalised || head.sentenceStart || before.capitalised
            || (!dealtWith.contains(m_reading.key(before)) && !withWhom) || head.start != before.writtenEnd + 1
            || m_reading.isStop(head) || m_reading.isTitle(head) || TextReading::isAcronym(head)
            || TextReading::departments().contains(m_reading.key(head)) || l.given.contains(m_reading.key(head))
            || m_organisationCues.headsSomething(k)) {
            continue;
        }
        const qsizetype end = m_organisationCues.venueNameEnd(k);
        qsizetype capitals = 0;
        bool words = true;
        for (qsizetype w = k; w < end && words; ++w) {
            const Word& part = m_words[w];
            if (!part.capitalised) {
                continue;
            }
            ++capitals;
            // Whom one speaks with may be named in another language of the country ("Caixa Ponent").
            words = !m_reading.isKnownWord(part) && !part.possessive
                && ((m_reading.spellingsOf(part) & common) != 0 || (speaksWith && !TextReading::isAcronym(part)))
                && !l.places.contains(m_reading.key(part)) && !l.worldPlaces.contains(m_reading.key(part));
        }
        if (!words || capitals < 2 || end - k > 5 || l.places.contains(m_reading.phrase(k, end))
            || l.worldPlaces.contains(m_reading.phrase(k, end))) {
            continue;
        }
        if (speaksWith) {
            m_reading.replaceGuessedReading(out, head.start, m_words[end - 1].end);
        }
        more.append({ head.start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
        k = end - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Tostadores del Sur sube los precios", "Pain Perdu a livré les galettes": French and Spanish write common words
/// in lower case, so two or more with their capitals before what a supplier does (raising its prices, sending,
/// delivering, billing, answering) are a firm's name. A department does so too ("Recursos Humanos envía …"), and
/// stays.
void OrganisationRules::addFirmsThatDealInCommonWords(QList<NameToken>& out) const
{
    if (m_language != french && m_language != spanish) {
        return;
    }
    static const WordSet dealing = wordList(u"organisations.romanceDealing");
    static const WordSet auxiliaries = wordList(u"organisations.romanceAuxiliaries");
    static const WordSet dealt = wordList(u"organisations.romanceDealt");
    static const WordSet staff = wordList(u"organisations.romanceDepartments");
    const quint8 common = m_language == french ? quint8(frenchWord) : quint8(spanishWord);
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& head = m_words[k];
        if (!head.capitalised || (k > 0 && m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart)
            || m_reading.isStop(head) || m_reading.isTitle(head) || l.given.contains(m_reading.key(head))) {
            continue;
        }
        const qsizetype end = m_organisationCues.venueNameEnd(k);
        qsizetype capitals = 0;
        bool words = end - k >= 2 && end - k <= 4;
        for (qsizetype w = k; w < end && words; ++w) {
            const Word& part = m_words[w];
            if (!part.capitalised) {
                continue;
            }
            ++capitals;
            words = !m_reading.isKnownWord(part) && !part.possessive && !TextReading::isAcronym(part)
                && (m_reading.spellingsOf(part) & common) != 0 && !l.places.contains(m_reading.key(part))
                && !l.worldPlaces.contains(m_reading.key(part))
                && !TextReading::departments().contains(m_reading.key(part)) && !staff.contains(m_reading.key(part));
        }
        if (!words || capitals < 2 || end >= m_words.size() || l.places.contains(m_reading.phrase(k, end))
            || !joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start)) {
            k = std::max(k, end - 1);
            continue;
        }
        const Word& verb = m_words[end];
        const bool deals = dealing.contains(m_reading.key(verb))
            || (auxiliaries.contains(m_reading.key(verb)) && end + 1 < m_words.size()
                && dealt.contains(m_reading.key(m_words[end + 1])));
        if (deals && !verb.capitalised) {
            m_reading.replaceGuessedReading(out, head.start, m_words[end - 1].end);
            more.append({ head.start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
        }
        k = end - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Envío para Mecánica Duero: Carretera de …", "Livraison pour Potager Malin : bâtiment B, …": a French or Spanish
/// delivery label opens its line with what it is and for whom, then a colon before where it goes; the one it is
/// for is a firm, whatever words name it, where someone is named by their given name or their title.
void OrganisationRules::addFirmsDeliveriesAreFor(QList<NameToken>& out) const
{
    if (m_language != french && m_language != spanish) {
        return;
    }
    static const WordSet labels = wordList(u"organisations.deliveryLabels");
    static const WordSet forWhom = wordList(u"organisations.pourPara");
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
        if (!labels.contains(m_reading.key(m_words[k])) || !m_reading.opensTextLine(k) || m_words[k + 1].capitalised
            || !forWhom.contains(m_reading.key(m_words[k + 1]))) {
            continue;
        }
        const qsizetype from = k + 2;
        const qsizetype to = m_organisationCues.venueNameEnd(from);
        if (to == from || to - from > 5 || trim(m_reading.gapAfter(to - 1)) != u":"_qs) {
            continue;
        }
        const Word& first = m_words[from];
        const WordKey& joined = to - from == 1 ? m_reading.key(first) : m_reading.phrase(from, to);
        if (m_reading.isTitle(first) || m_reading.isStop(first) || l.given.contains(m_reading.key(first))
            || m_personContexts.looksLikePerson(from, to) || l.places.contains(joined) || l.worldPlaces.contains(joined)
            || TextReading::departments().contains(m_reading.key(first))) {
            continue;
        }
        const qsizetype start = first.start;
        const qsizetype end = m_words[to - 1].end;
        out.removeIf([&](const NameToken& o) {
            return o.start < end && start < o.end && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag != NameTag::organizationName;
        });
        more.append({ start, end, { { NameTag::organizationName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Lieferschein: Kartonfabrik Nord an Mehlwerk, Hafenweg 3, …", "Rechnung RE-118 — Leimholz an Bäckerei Korn":
/// a German delivery note or bill opens its line with what it is, its number, then who sends it "an" whom; both
/// are firms whatever they are named with, where someone is named by their given name and surname or their title.
void OrganisationRules::addFirmsOfDeliveryNotes(QList<NameToken>& out) const
{
    if (m_language != german) {
        return;
    }
    static const WordSet notes = wordList(u"organisations.germanDeliveryNotes");
    static const std::vector<quint64> cues = TextReading::hashesOf(notes);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    // A run of capitalised words from `from`, joined by blanks, hyphens or "&", that no list knows as a town or
    // someone.
    const auto firm = [&](qsizetype from) -> qsizetype {
        qsizetype to = from;
        while (to < m_words.size() && to - from < 4 && m_words[to].capitalised && !m_words[to].initial
            && (to == from || joinable(m_text, m_words[to - 1].writtenEnd, m_words[to].start))) {
            ++to;
        }
        if (to == from || m_reading.isTitle(m_words[from]) || m_reading.isStop(m_words[from])
            || m_personContexts.looksLikePerson(from, to)
            || (l.given.contains(m_reading.key(m_words[from])) && !l.givenWords.contains(m_reading.key(m_words[from])))
            || l.places.contains(to - from == 1 ? m_reading.key(m_words[from]) : m_reading.phrase(from, to))
            || l.worldPlaces.contains(to - from == 1 ? m_reading.key(m_words[from]) : m_reading.phrase(from, to))) {
            return from;
        }
        return to;
    };
    for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
        if (!notes.contains(m_reading.key(m_words[k])) || !m_reading.opensTextLine(k)) {
            continue;
        }
        // Past the note's number ("FS-3390", "Nr. 118") to the colon or the dash that ends the heading.
        qsizetype colon = -1;
        for (qsizetype at = m_words[k].writtenEnd; at < m_text.size() && at < m_words[k].writtenEnd + 24; ++at) {
            const QChar c = m_text[at];
            if (c == u':' || c == u'—' || c == u'–') {
                colon = at;
                break;
            }
            if (c == u'\n' || !(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'.' || c == u'/')) {
                break;
            }
        }
        const qsizetype from = colon < 0 ? m_words.size() : m_reading.wordAt(colon);
        if (from >= m_words.size() || from > k + 4) {
            continue;
        }
        const qsizetype sender = firm(from);
        if (sender == from || sender + 1 >= m_words.size() || m_reading.lower(m_words[sender]) != u"an"
            || m_words[sender].capitalised) {
            continue;
        }
        const qsizetype receiver = firm(sender + 1);
        if (receiver == sender + 1) {
            continue;
        }
        more.append({ m_words[from].start, m_words[sender - 1].end, { { NameTag::organizationName, 0.8 } } });
        more.append({ m_words[sender + 1].start, m_words[receiver - 1].end, { { NameTag::organizationName, 0.8 } } });
    }
    // The notes' names win over a reading as someone: "Kistenmacher Huemer" is the sender's.
    for (const NameToken& t : more) {
        out.removeIf([&](const NameToken& o) {
            return o.start == t.start && o.end == t.end && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag == NameTag::personalName;
        });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Kupferhahn hat die Zugänge noch nicht geschickt", "Und Mehlwerk liefert ab Mai nur mittwochs": German puts an
/// article before a common noun that opens a clause, so a word no dictionary holds, standing bare before what a
/// supplier does (delivering, sending, billing, answering), is a firm's name. A machine that fails is said so
/// with other verbs ("Bondrucker hat gestreikt").
void OrganisationRules::addGermanFirmsDealingWithoutArticle(QList<NameToken>& out) const
{
    if (m_language != german) {
        return;
    }
    static const WordSet dealing = wordList(u"organisations.germanDealing");
    static const WordSet auxiliaries = wordList(u"organisations.germanAuxiliariesOfDealing");
    static const WordSet dealt = wordList(u"organisations.germanDealt");
    static const WordSet openers = wordList(u"organisations.germanConjunctionsOpeningClauses");
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& name = m_words[k];
        // Only a capitalised word before a lower-case one is asked where it stands: most words are not.
        if (!name.capitalised || name.possessive || m_words[k + 1].capitalised) {
            continue;
        }
        // Only a verb of dealing, or an auxiliary before one, makes the word a firm: most words are followed by
        // neither, and are let go before their place in the sentence is read.
        const Word& verb = m_words[k + 1];
        if (!dealing.contains(m_reading.key(verb)) && !auxiliaries.contains(m_reading.key(verb))) {
            continue;
        }
        const bool opens = name.sentenceStart || m_reading.opensTextLine(k)
            || (k > 0 && m_words[k - 1].start < name.start
                && trim(QStringView(m_text).sliced(m_words[k - 1].writtenEnd, name.start - m_words[k - 1].writtenEnd))
                    == u":")
            || (k > 0 && openers.contains(m_reading.key(m_words[k - 1]))
                && (m_words[k - 1].sentenceStart || m_reading.opensTextLine(k - 1)));
        if (!opens || !joinable(m_text, name.writtenEnd, m_words[k + 1].start)
            || !m_organisationCues.coinedGermanName(k, k + 1)
            || TextReading::departments().contains(m_reading.key(name))
            || m_lexicon.neverNames.contains(m_reading.key(name))) {
            continue;
        }
        bool deals = dealing.contains(m_reading.key(verb));
        if (!deals && auxiliaries.contains(m_reading.key(verb))) {
            // The participle closes the clause: "hat die Testzugänge noch nicht geschickt".
            for (qsizetype w = k + 2; w < m_words.size() && w < k + 10 && !deals; ++w) {
                deals = dealt.contains(m_reading.key(m_words[w]));
                const QStringView gap = m_reading.gapAfter(w);
                if (indexOfChar(gap, u'.') >= 0 || indexOfChar(gap, u',') >= 0 || indexOfChar(gap, u';') >= 0) {
                    break;
                }
            }
        }
        if (deals) {
            more.append({ name.start, name.end, { { NameTag::organizationName, 0.8 } } });
        }
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "la nouvelle adresse de Pain Perdu", "el fontanero de Grifo Feliz", "la sede de Luz y Taller": a seat, offices,
/// a trade's worker, a van or a bill belong to a firm, so the capitalised words of the language after them and
/// "de" are its name, however common: French and Spanish write common nouns in lower case inside a sentence.
/// A department ("la sede de Recursos Humanos") and a town ("l'adresse de Saint-Malo") are no firm.
void OrganisationRules::addFirmsOfWhatOnlyFirmsHave(QList<NameToken>& out) const
{
    if (m_language != french && m_language != spanish) {
        return;
    }
    static const WordSet owned = wordList(u"organisations.whatOnlyFirmsHave");
    static const WordSet of = wordList(u"organisations.romanceOf");
    const quint8 common = m_language == french ? quint8(frenchWord) : quint8(spanishWord);
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(2); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& owner = m_words[k - 2];
        const Word& particle = m_words[k - 1];
        const Word& head = m_words[k];
        if (owner.capitalised || particle.capitalised || !owned.contains(m_reading.key(owner))
            || !of.contains(m_reading.key(particle)) || !head.capitalised || head.start != particle.writtenEnd + 1
            || particle.start != owner.writtenEnd + 1 || m_reading.isStop(head) || m_reading.isTitle(head)
            || TextReading::isAcronym(head) || TextReading::departments().contains(m_reading.key(head))
            || l.given.contains(m_reading.key(head))) {
            continue;
        }
        qsizetype end = m_organisationCues.venueNameEnd(k);
        // "Gota a Gota", "Clé en Main": a name of common words joins them as the language does.
        static const WordSet joins = wordList(u"organisations.romancePrepositionsJoining");
        while (end + 1 < m_words.size() && !m_words[end].capitalised && joins.contains(m_reading.key(m_words[end]))
            && m_words[end + 1].capitalised && m_words[end].start == m_words[end - 1].writtenEnd + 1
            && m_words[end + 1].start == m_words[end].writtenEnd + 1) {
            end = m_organisationCues.venueNameEnd(end + 1);
        }
        // The offices of a firm's people and customers ("Recursos Humanos", "Service Clients").
        static const WordSet staff = wordList(u"organisations.romanceStaff");
        qsizetype capitals = 0;
        bool words = true;
        for (qsizetype w = k; w < end && words; ++w) {
            const Word& part = m_words[w];
            if (!part.capitalised) {
                continue;
            }
            ++capitals;
            // A name in another language of the country ("Fruits del Segrià") is no word of the text's.
            words = !part.possessive && !TextReading::isAcronym(part)
                && ((m_reading.spellingsOf(part) & common) != 0 ? !m_reading.isKnownWord(part)
                                                                : !l.given.contains(m_reading.key(part)))
                && !l.places.contains(m_reading.key(part)) && !l.worldPlaces.contains(m_reading.key(part))
                && !TextReading::departments().contains(m_reading.key(part)) && !staff.contains(m_reading.key(part));
        }
        // Two words at least, or a pair joined by "&": one common word alone is the bill's or the van's kind
        // ("la factura de Agua").
        const bool ampersand = end - k == 2 && indexOfChar(m_reading.gapAfter(k), u'&') >= 0;
        if (!words || (capitals < 2 && !ampersand) || end - k > 5 || l.places.contains(m_reading.phrase(k, end))
            || l.worldPlaces.contains(m_reading.phrase(k, end))) {
            continue;
        }
        m_reading.replaceGuessedReading(out, head.start, m_words[end - 1].end);
        more.append({ head.start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
        k = end - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "rencontré Ana Paula Ribeiro de Verde Mar", "confirmado por Maider de Algodón Limpio": after someone's name,
/// "de" and a name no list knows as a town or as someone's give the firm they are with, whatever it is named
/// with; "Philomène Diouf de Rufisque" comes from a town.
void OrganisationRules::addFirmsOfSomeoneNamed(QList<NameToken>& out) const
{
    if (m_language != french && m_language != spanish) {
        return;
    }
    const Lexicon& l = m_lexicon;
    static const WordSet of = wordList(u"organisations.deDel");
    QList<NameToken> more;
    for (const NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
            continue;
        }
        const qsizetype particle = m_reading.wordAt(t.end);
        const qsizetype from = particle + 1;
        if (from >= m_words.size() || m_words[particle].start != t.end + 1 || m_text[t.end] != u' '
            || m_words[particle].capitalised || !of.contains(m_reading.key(m_words[particle]))
            || m_words[from].start != m_words[particle].writtenEnd + 1 || !m_words[from].capitalised) {
            continue;
        }
        qsizetype to = from + 1;
        while (to < m_words.size() && to - from < 4 && m_reading.continues(to)) {
            ++to;
        }
        const Word& head = m_words[from];
        const WordKey& joined = to - from == 1 ? m_reading.key(head) : m_reading.phrase(from, to);
        if (to - from > 3 || m_reading.isTitle(head) || m_reading.isStop(head) || TextReading::isAcronym(head)
            || TextReading::departments().contains(m_reading.key(head)) || l.places.contains(joined)
            || l.worldPlaces.contains(joined) || l.places.contains(m_reading.key(head))
            || l.worldPlaces.contains(m_reading.key(head)) || l.given.contains(m_reading.key(head))
            || l.family.contains(m_reading.key(head)) || m_words[to - 1].possessive) {
            continue;
        }
        more.append({ head.start, m_words[to - 1].end, { { NameTag::organizationName, 0.8 } } });
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Pedido de Itziar de Madera Noble", "Lucie de Pain Doré confirme": a given name before "de" and two words or
/// more of the language, none a surname, is someone of the firm those words name; surnames with their particle
/// ("Ana de la Fuente", "Juan de Dios Pérez") and given names of one word after it ("María del Mar") stay
/// someone's.
void OrganisationRules::splitFirmsOffSomeoneNamed(QList<NameToken>& out) const
{
    if (m_language != french && m_language != spanish) {
        return;
    }
    const Lexicon& l = m_lexicon;
    const quint8 wanted = m_language == french ? quint8(frenchWord) : quint8(spanishWord);
    QList<NameToken> firms;
    for (NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
            continue;
        }
        const qsizetype first = m_reading.wordAt(t.start);
        qsizetype to = m_reading.wordAt(t.end);
        if (first + 2 >= to || m_words[first].start != t.start || !l.given.contains(m_reading.key(m_words[first]))) {
            continue;
        }
        const qsizetype particle = first + 1;
        if (m_words[particle].capitalised || m_reading.key(m_words[particle]).text != u"de") {
            continue;
        }
        // "Laia de Tinta y Tela": a firm's words joined by "and", where someone's run stops.
        static const WordSet ands = wordList(u"organisations.romanceAndBeforeFirms");
        if (to + 1 < m_words.size() && !m_words[to].capitalised && ands.contains(m_reading.key(m_words[to]))
            && m_words[to + 1].capitalised && joinable(m_text, m_words[to - 1].writtenEnd, m_words[to].start)
            && joinable(m_text, m_words[to].writtenEnd, m_words[to + 1].start)) {
            to += 2;
        }
        const auto common = [&](const Word& w) {
            return w.capitalised && !w.initial && w.text.size() >= 3 && !l.family.contains(m_reading.key(w))
                && !l.given.contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w))
                && !l.worldPlaces.contains(m_reading.key(w)) && (m_reading.spellingsOf(w) & wanted) != 0;
        };
        bool allCommon = to - particle >= 3;
        for (qsizetype k = particle + 1; allCommon && k < to; ++k) {
            allCommon
                = common(m_words[k]) || (k > particle + 1 && k + 1 < to && ands.contains(m_reading.key(m_words[k])));
        }
        if (!allCommon) {
            continue;
        }
        firms.append({ m_words[particle + 1].start, m_words[to - 1].end, { { NameTag::organizationName, 0.8 } } });
        t.end = m_words[first].end;
    }
    if (!firms.isEmpty()) {
        out.append(firms);
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

} // namespace corvane::detector
