#include "detector/OrganisationCues.h"
#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/PlaceCues.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {
/// Whether word `from` follows, with its colon, a label that asks for a firm: the kinds of firm the language names
/// before one, and the client, the employer and the house one stays at ("Kunde:", "Hébergement :", "Venue:").
bool OrganisationCues::afterFirmLabel(qsizetype from) const
{
    if (from == 0) {
        return false;
    }
    static const WordSet labels = wordList(u"organisations.firmLabels");
    const Word& label = m_words[from - 1];
    // The label's word first: most words are none, where reading the gap after them costs more.
    if (!labels.contains(m_reading.key(label))) {
        return false;
    }
    const QStringView gap = QStringView(m_text).sliced(label.writtenEnd, m_words[from].start - label.writtenEnd);
    // "Firma: Encarna Soler, presidenta": a Spanish letter's "Firma" is its signature, which someone gives.
    return indexOfChar(gap, u':') >= 0 && trim(gap) == u":"
        && !(m_language == spanish && m_reading.lower(label) == u"firma");
}

/// The firm or club a line's shape names, as the words `[from, to)`; empty where there is none. "Review: ★★★★☆
/// Casa Lupita on Mill Road", "Avis : ★★★☆☆ Le Comptoir de Zélie": what a review rates after its stars is a
/// venue. "Minutes — Ashwell Harriers, 6 October", "Protokoll Kleingartenverein Sonnenwinkel, 4. Oktober", "Acta
/// de la Peña Los Amigos, 5 de octubre": the body whose meeting minutes open with its name and the date. "(VP
/// Logistics, Skerry Shipping)", "(Einkaufsleiter, Möbelhaus Ringler)": after someone's name, the role in brackets
/// and, after its comma, the firm.
std::pair<qsizetype, qsizetype> OrganisationCues::bodyNamedByItsLine(qsizetype i) const
{
    const Word& w = m_words[i];
    // A review's stars, blanks and one dash or colon aside, right before the name ("★★☆☆☆ — The Copper Pan").
    qsizetype at = w.start;
    while (at > 0 && m_text[at - 1] == u' ') {
        --at;
    }
    if (at > 1
        && (m_text[at - 1] == u'\u2014' || m_text[at - 1] == u'\u2013' || m_text[at - 1] == u':'
            || m_text[at - 1] == u'-')) {
        --at;
        while (at > 0 && m_text[at - 1] == u' ') {
            --at;
        }
    }
    if (at > 0 && (m_text[at - 1] == u'\u2605' || m_text[at - 1] == u'\u2606')) {
        // A product's review goes on with what it did ("The Dyson arrived early"), a venue's with where it is or
        // a comma; and a review that opens with its verdict ("Tolle Beratung im …") names no one with words.
        const qsizetype end = venueNameEnd(i);
        static const WordSet where = wordList(u"organisations.prepositionsOfWhereOnALine");
        const qsizetype after = m_words[end - 1].writtenEnd;
        const bool placed = after < m_text.size()
            && (m_text[after] == u','
                || (end < m_words.size() && !m_words[end].capitalised && where.contains(m_reading.key(m_words[end]))
                    && m_words[end].start == after + 1)
                || (after + 1 < m_text.size() && m_text[after] == u' '
                    && (m_text[after + 1] == u'\u2014' || m_text[after + 1] == u'\u2013')));
        // "★★☆☆☆ — Salt Shed, Portrush.", "★★★★☆ — Wren, Quay Road.": a venue's town or street after the comma,
        // which a product's review never gives, says a name of common words is the venue's.
        static const WordSet streets = wordList(u"organisations.englishStreets");
        const Lexicon& l = m_lexicon;
        const bool inItsTown = end < m_words.size() && m_words[end].capitalised && after + 2 < m_text.size()
            && m_text[after] == u',' && m_words[end].start == after + 2
            && (((l.places.contains(m_reading.key(m_words[end])) || l.worldPlaces.contains(m_reading.key(m_words[end])))
                    && m_reading.closesClause(m_words[end]))
                || (end + 1 < m_words.size() && m_words[end + 1].capitalised
                    && streets.contains(m_reading.key(m_words[end + 1]))
                    && m_words[end + 1].start == m_words[end].writtenEnd + 1));
        // "The Gilded Fig", "Le Comptoir de Mamie Lou": a name its article opens may be of words.
        const bool opensWithArticle
            = end - i >= 2 && TextReading::articles().contains(m_reading.key(w)) && m_words[i + 1].capitalised;
        const bool ofItsKind
            = end - i >= 2 && (m_wordForms.hasOrganizationHead(i, end) || m_wordForms.endsWithSuffix(i, end));
        // "★★★★☆ : Bouchon des Filles, Presqu'île": French and Spanish give a verdict's first word alone its
        // capital, so common words that all take one name the venue.
        const bool capitalsThroughout
            = (m_language == french || m_language == spanish) && end - i >= 2 && m_words[end - 1].capitalised;
        if (end - i <= 6 && placed
            && (opensWithArticle || ofItsKind || capitalsThroughout || inItsTown
                || !m_wordForms.commonWordsOfAnyLanguage(i, end))
            && !m_lexicon.places.contains(m_reading.phrase(i, end))) {
            return { i, end };
        }
        return {};
    }
    // Minutes open a line with their word, then the body's name, then a comma and the day's number.
    static const WordSet minutesWords = wordList(u"organisations.minutesWords");
    if (w.capitalised && minutesWords.contains(m_reading.key(w)) && m_reading.opensLine(i) && i + 1 < m_words.size()) {
        qsizetype from = i + 1;
        if (m_reading.lower(w) == u"compte") {
            if (m_reading.lower(m_words[from]) != u"rendu") {
                return {};
            }
            ++from;
        }
        static const WordSet leading = wordList(u"organisations.particlesOpeningNames");
        while (from < m_words.size() && from - i < 5 && !m_words[from].capitalised
            && leading.contains(m_reading.key(m_words[from]))) {
            ++from;
        }
        const qsizetype end = venueNameEnd(from);
        if (end == from || end - from > 6 || end >= m_words.size()
            || (end - from == 1 && m_wordForms.commonWordsOfAnyLanguage(from, end))) {
            return {};
        }
        const qsizetype after = m_words[end - 1].writtenEnd;
        if (after + 2 < m_text.size() && m_text[after] == u',' && m_text[after + 1] == u' '
            && m_text[after + 2].isDigit()) {
            return { from, end };
        }
        return {};
    }
    // "Supplier: Quellmark", "Cliente: Nubeclara Sistemas", "Hotel: Casa do Rio": a form's or a note's label that
    // asks for a firm, a client or the house one stays at, with its colon.
    if (w.capitalised && afterFirmLabel(i)) {
        const qsizetype end = venueNameEnd(i);
        const Lexicon& l = m_lexicon;
        const Phrase name = m_reading.phrase(i, end);
        if (end - i <= 5 && !m_reading.isStop(w) && !m_reading.isTitle(w) && !l.places.contains(name)
            && !l.worldPlaces.contains(name)
            && !(l.given.contains(m_reading.key(w)) && !m_wordForms.endsWithSuffix(i, end))
            && !m_personContexts.namedAsSomeone(i, end) && !l.neverNames.contains(m_reading.key(w))
            && !TextReading::departments().contains(m_reading.key(w))
            && !TextReading::articles().contains(m_reading.key(w))
            && !(end - i == 1 && m_wordForms.commonWordsOfAnyLanguage(i, end))) {
            return { i, end };
        }
        return {};
    }
    // A role in brackets after a name, then the firm up to the closing bracket.
    if (w.start < 2 || m_text[w.start - 1] != u'(' || i == 0 || !m_words[i - 1].capitalised) {
        return {};
    }
    qsizetype comma = i;
    while (comma < m_words.size() && comma - i < 3 && m_text.size() > m_words[comma].writtenEnd
        && m_text[m_words[comma].writtenEnd] != u',' && m_text[m_words[comma].writtenEnd] != u')') {
        ++comma;
    }
    if (comma >= m_words.size() || comma - i >= 3 || m_text[m_words[comma].writtenEnd] != u','
        || comma + 1 >= m_words.size() || m_words[comma + 1].start != m_words[comma].writtenEnd + 2) {
        return {};
    }
    const qsizetype from = comma + 1;
    const qsizetype end = venueNameEnd(from);
    if (end == from || end - from > 4 || m_words[end - 1].writtenEnd >= m_text.size()
        || m_text[m_words[end - 1].writtenEnd] != u')' || m_reading.isTitle(m_words[from])
        || (m_lexicon.given.contains(m_reading.key(m_words[from])) && !m_wordForms.endsWithSuffix(from, end))
        || m_lexicon.places.contains(m_reading.phrase(from, end))) {
        return {};
    }
    // The role's words are no one's and no firm's: the walk goes on after the firm.
    return { from, end };
}

/// Whether words `from` to `to` are a name made of common words of English or of two of them run together ("Slow
/// Pour", "Copperkettle"), as small firms are named, where someone goes by a name the lists of given names know or
/// one no dictionary holds. A sentence's first word has its capital anyway: there only two words run together say
/// it is a name.
bool OrganisationCues::namedWithCommonWords(qsizetype from, qsizetype to) const
{
    const Lexicon& l = m_lexicon;
    if (l.given.contains(m_reading.key(m_words[from]))) {
        return false;
    }
    for (qsizetype k = from; k < to; ++k) {
        const Word& word = m_words[k];
        const bool dictionaryWord = (m_reading.spellingsOf(word) & englishWord) != 0;
        if (m_reading.isStop(word) || m_reading.isTitle(word) || TextReading::isAcronym(word)
            || PersonVerbs::pronouns().contains(m_reading.key(word))
            || TextReading::departments().contains(m_reading.key(word)) || l.neverNames.contains(m_reading.key(word))
            || l.places.contains(m_reading.key(word))
            || !(dictionaryWord ? !(k == from && word.sentenceStart) : m_reading.joinsTwoEnglishWords(word))) {
            return false;
        }
    }
    return true;
}

/// Whether the words `from` to `to`, closing a French or Spanish signature after the writer's name, are a name
/// made of common words ("Pain Doré", "Clé de Voûte"): those languages write common words in lower case, so two
/// of them with their capitals are a firm's name, unless they say the writer's job or department ("Responsable
/// Achats", "Jefa de Ventas").
bool OrganisationCues::namedInCapitalisedWords(qsizetype from, qsizetype to) const
{
    if (m_language != french && m_language != spanish) {
        return false;
    }
    static const WordSet jobs = wordList(u"organisations.jobsInCapitals");
    qsizetype capitals = 0;
    for (qsizetype k = from; k < to; ++k) {
        const Word& w = m_words[k];
        if (jobs.contains(m_reading.key(w)) || TextReading::departments().contains(m_reading.key(w))
            || TextReading::isAcronym(w)) {
            return false;
        }
        capitals += w.capitalised ? 1 : 0;
    }
    return capitals >= 2;
}

/// "Society for the Protection of Birds", "Department for Education": "for" at `at` joins what a body stands for
/// to the kind of body that the words `from` to `to` close, where after a firm's own name it says whom or what the
/// firm works for ("a quote from Tolley Print for the Ashcombe Civic Society", "thanks The Copperfield Bistro for
/// Awards Night").
bool OrganisationCues::worksFor(qsizetype from, qsizetype to, qsizetype at) const
{
    static const WordSet standsFor = wordList(u"organisations.bodiesSomeoneStandsFor");
    return m_language == english && to - from >= 2 && at < m_words.size() && m_reading.lower(m_words[at]) == u"for"
        && !standsFor.contains(m_reading.key(m_words[to - 1]));
}

/// Whether the run of words `from` to `to` is named by the role a firm has in its clause, whatever words it is
/// named with: set beside the kind of firm it is ("our plumber, Dripfix,", "Sunny Side Up, the breakfast café"),
/// owning what only a firm has ("Juniper Yoga's site", "Parcelwise changed their API", "Cobaltline, whose API"),
/// run by the people only a firm has ("owner of Loaf & Ladle", "the team at Brightwater") or dealt with as only a
/// firm is ("a PO for Sitwell", "quotes from Deskcraft", "supplied by Oakline", "can Boxwell supply"). Someone's
/// given name alone fills those slots too ("our plumber, Dave", "Ana's site", "a quote from Priya"): a run that
/// reads as someone's is theirs, unless it ends in a common word no one is named with ("Marlowe Fresh Produce").
bool OrganisationCues::firmByItsRole(qsizetype from, qsizetype to) const
{
    if (m_language != english || to <= from) {
        return false;
    }
    const Lexicon& l = m_lexicon;
    const Word& first = m_words[from];
    const Word& last = m_words[to - 1];
    const qsizetype n = to - from;
    if (m_reading.isStop(first) || m_reading.isTitle(first) || TextReading::isAcronym(first)
        || TextReading::departments().contains(m_reading.key(first)) || l.neverNames.contains(m_reading.key(first))
        || PersonVerbs::pronouns().contains(m_reading.key(first)) || l.places.contains(m_reading.key(first))
        || l.worldPlaces.contains(m_reading.key(first))
        || (from >= 1 && m_profile->greetings.contains(m_reading.key(m_words[from - 1])))) {
        return false;
    }
    const bool endsInCommonWord = n >= 2 && (m_reading.spellingsOf(last) & englishWord) != 0
        && !l.family.contains(m_reading.key(last)) && !l.given.contains(m_reading.key(last));
    if ((l.given.contains(m_reading.key(first)) || (n == 1 && l.family.contains(m_reading.key(first))))
        && !endsInCommonWord) {
        return false;
    }
    // Word `k` in lower case and in `set`.
    const auto lowerIn = [this](qsizetype k, const WordSet& set) {
        return k >= 0 && k < m_words.size() && !m_words[k].capitalised && set.contains(m_reading.key(m_words[k]));
    };
    // What stands between word `k - 1` and word `k`.
    const auto gapBefore = [this](qsizetype k) {
        return QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd);
    };
    const WordSet& kinds = tradeKinds();
    // "our plumber, Dripfix,", "our new caterer, Spice Route,".
    if (from >= 2 && gapBefore(from) == u", "_qs && lowerIn(from - 1, kinds)) {
        static const WordSet owners = wordList(u"organisations.ownersOfRoles");
        for (qsizetype k = from - 2; k >= 0 && k >= from - 3; --k) {
            if (owners.contains(m_reading.key(m_words[k])) && (!m_words[k].capitalised || m_words[k].sentenceStart)) {
                return true;
            }
            if (m_words[k].capitalised) {
                break;
            }
        }
    }
    // "Sunny Side Up, the breakfast café on Castle Street", "Spice Route, the Gujarati food truck": the kind after
    // the comma, where "Femi, the café owner" is someone's job there.
    static const WordSet articles = wordList(u"organisations.articlesOfRoles");
    static const WordSet prepositions = wordList(u"organisations.prepositionsOfRoles");
    static const WordSet peopleThere = wordList(u"organisations.peopleThere");
    if (to + 1 < m_words.size() && !last.possessive && gapBefore(to) == u", "_qs && lowerIn(to, articles)) {
        for (qsizetype k = to + 1; k < m_words.size() && k <= to + 4; ++k) {
            if (gapBefore(k) != u" "_qs || m_words[k].possessive || lowerIn(k, prepositions)) {
                break;
            }
            if (lowerIn(k, kinds)) {
                return !lowerIn(k + 1, peopleThere);
            }
        }
    }
    // "owner of Loaf & Ladle", "the team at Brightwater": the people only a firm has, of it or at it.
    static const WordSet ofOrAt = wordList(u"organisations.ofOrAt");
    static const WordSet firmsPeople = wordList(u"organisations.firmsPeople");
    if (from >= 2 && gapBefore(from) == u" "_qs && lowerIn(from - 1, ofOrAt) && lowerIn(from - 2, firmsPeople)
        && !last.possessive) {
        return true;
    }
    // "Juniper Yoga's site", "Parcelwise changed their API", "Cobaltline, whose API still times out".
    static const WordSet firmsOwn = wordList(u"organisations.firmsOwnThings");
    // "API" is written in capitals.
    const auto owned = [this](qsizetype k) {
        return k < m_words.size() && firmsOwn.contains(m_reading.key(m_words[k]));
    };
    if (last.possessive && owned(to)) {
        return true;
    }
    if (to + 1 < m_words.size() && gapBefore(to) == u", "_qs && m_reading.lower(m_words[to]) == u"whose"
        && owned(to + 1)) {
        return true;
    }
    static const WordSet subordinators = wordList(u"organisations.subordinators");
    if ((m_reading.startsClause(from) || lowerIn(from - 1, subordinators)) && !last.possessive) {
        for (qsizetype k = to; k + 1 < m_words.size() && k < to + 12; ++k) {
            if ((m_words[k].capitalised && !owned(k))
                || (k > to && m_reading.closesClause(m_words[k - 1]) && m_text[m_words[k - 1].writtenEnd] != u',')) {
                break;
            }
            if (m_reading.lower(m_words[k]) == u"their" && owned(k + 1)) {
                return true;
            }
        }
    }
    // "raise a PO for Sitwell", "quotes from Deskcraft", "scones from Salt & Barley", "supplied by Oakline",
    // "thanks for choosing Sparks & Co".
    static const WordSet dealtFrom = wordList(u"organisations.papersFromAFirm");
    static const WordSet dealtFor = wordList(u"organisations.papersForAFirm");
    static const WordSet dealtBy = wordList(u"organisations.servicesDoneByAFirm");
    static const WordSet dealtWith = wordList(u"organisations.choosingAFirm");
    static const WordSet paying = wordList(u"organisations.paying");
    if (from >= 2 && gapBefore(from) == u" "_qs && !m_words[from - 1].capitalised) {
        const QStringView before = m_reading.lower(m_words[from - 1]);
        const Word& deal = m_words[from - 2];
        // The slot's noun or verb, with its capital where it opens the sentence ("Quotes from Bagsworth").
        const auto dealt = [&](const WordSet& set) {
            return (!deal.capitalised || deal.sentenceStart) && set.contains(m_reading.key(deal));
        };
        if ((before == u"from" && dealt(dealtFrom)) || (before == u"by" && dealt(dealtBy))
            || (before == u"for" && dealtFor.contains(m_reading.key(deal)))
            || (before == u"with" && endsInCommonWord && dealt(dealtWith))
            || (before == u"choosing" && m_reading.lower(deal) == u"for")) {
            return true;
        }
    }
    // People are paid and booked with too ("pay Hyacinth", "booked with Nazanin"): a firm's name there ends in a
    // common word.
    if (endsInCommonWord && from >= 1 && gapBefore(from) == u" "_qs && !m_words[from - 1].capitalised
        && paying.contains(m_reading.key(m_words[from - 1]))) {
        return true;
    }
    // "can Boxwell supply", "Oakline stocks the desks".
    static const WordSet supplying = wordList(u"organisations.supplying");
    if (!last.possessive && to < m_words.size() && gapBefore(to) == u" "_qs && lowerIn(to, supplying)
        && (!first.sentenceStart || m_reading.noWords(from, to) || endsInCommonWord)) {
        return true;
    }
    return movesPremises(from, to, endsInCommonWord);
}

/// "Quorbix invoiced us twice", "Atlassian raised its prices", "she joined Brackwell in 2021": what only a firm
/// does to its customers, the prices and staff only a firm has, and the one people join to work for, name a firm
/// no list knows.
bool OrganisationCues::actsAsAFirm(qsizetype from, qsizetype to) const
{
    const Word& last = m_words[to - 1];
    // "I've refunded", "We'll bill": a pronoun and its verb, which no firm's name is.
    static const Endings contractions { u"'ve"_qs, u"’ve"_qs, u"'ll"_qs, u"’ll"_qs, u"'re"_qs, u"’re"_qs, u"'d"_qs,
        u"’d"_qs, u"'m"_qs, u"’m"_qs };
    if (contractions.any(m_reading.lower(m_words[from]))) {
        return false;
    }
    const auto next = [this](qsizetype k) -> const Word* {
        return k + 1 < m_words.size() && !m_words[k + 1].capitalised
                && m_words[k + 1].start - m_words[k].writtenEnd == 1
            ? &m_words[k + 1]
            : nullptr;
    };
    if (m_reading.startsClause(from) && !last.possessive
        && !m_profile->determiners.contains(m_reading.key(m_words[from]))) {
        static const std::array<WordSet, languageCount> billings = { wordList(u"en.billingVerbs"),
            wordList(u"de.billingVerbs"), wordList(u"fr.billingVerbs"), wordList(u"es.billingVerbs") };
        const WordSet& billing = billings[std::size_t(m_language)];
        static const WordSet clitics = wordList(u"organisations.objectClitics");
        const Word* verb = next(to - 1);
        if (verb && clitics.contains(m_reading.key(*verb))) {
            verb = next(to);
        }
        if (verb && billing.contains(m_reading.key(*verb))) {
            return true;
        }
        // "Atlassian raised its prices": a firm's own prices, fees and staff.
        static const WordSet firmsOwn = wordList(u"organisations.pricesAndStaff");
        const Word* its = verb ? next(to) : nullptr;
        const Word* owned = its && m_reading.lower(*its) == u"its" ? next(to + 1) : nullptr;
        if (m_language == english && owned && firmsOwn.contains(m_reading.key(*owned))) {
            return true;
        }
    }
    // "She joined Brackwell in 2021", "he joins Ironbridge next month": one joins a firm; "joined Sarah for lunch"
    // is someone's name, which the lists know.
    static const WordSet joining = wordList(u"organisations.joiningVerbs");
    return m_language == english && from >= 1 && !m_words[from - 1].capitalised
        && joining.contains(m_reading.key(m_words[from - 1])) && !last.possessive && m_reading.noWords(from, to);
}

bool OrganisationCues::articleOpensFirm(qsizetype k) const
{
    if (k < 1 || k + 1 >= m_words.size() || !m_profile->capitalsMarkNames) {
        return false;
    }
    // "the social is at The Wheatsheaf", "the gig at The Boat Shed": English gives a pub or a venue its article
    // with a capital.
    static const WordSet openers = wordList(u"organisations.articlesOpeningFirms");
    const Word& article = m_words[k];
    const Word& cue = m_words[k - 1];
    if (m_language == english && article.capitalised && m_reading.lower(article) == u"the" && theOpensName(k)) {
        return true;
    }
    return article.capitalised && !article.sentenceStart && openers.contains(m_reading.key(article)) && !cue.capitalised
        && (m_profile->organizationCues.contains(m_reading.key(cue))
            || m_profile->organizationPrepositions.contains(m_reading.key(cue)) || m_wordForms.nounBeforeArticle(k - 1)
            || kindDescribedBefore(k - 1))
        && m_words[k + 1].capitalised && !m_reading.isStop(m_words[k + 1]) && !m_reading.inHeading(k, k + 2);
}

/// "The Velvet Pylons play The Cellar Bar", "Venue: The Old Corn Exchange", "Menu at The Hare & Hound": English
/// writes "the" with a capital inside a sentence only as the first word of a name, a band's, a pub's or a venue's;
/// after a label's colon, where any sentence may start, only before two capitalised words or more. A heading gives
/// every word its capital, unless its small words keep theirs; a team ("Regards, The Finance Team"), a firm's thing
/// ("The Dyson") and what a quotation names stay apart.
bool OrganisationCues::theOpensName(qsizetype k) const
{
    const Word& article = m_words[k];
    qsizetype end = k + 1;
    while (end < m_words.size() && m_reading.continues(end)) {
        ++end;
    }
    if (end == k + 1 || m_reading.isStop(m_words[k + 1]) || m_words[end - 1].possessive
        || m_reading.namesATeam(k + 1, end)) {
        return false;
    }
    const QStringView gap
        = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, article.start - m_words[k - 1].writtenEnd);
    const bool afterColon = article.sentenceStart && gap.contains(u':') && !gap.contains(u'\n');
    if (article.sentenceStart ? !afterColon || end - k < 3 : m_words[k - 1].capitalised && !m_reading.commaBefore(k)) {
        return false;
    }
    if (end - k == 2 && m_lexicon.organizations.contains(m_reading.key(m_words[k + 1]))) {
        return false;
    }
    return !m_reading.inHeading(k, end) || (!m_words[k - 1].capitalised && !article.sentenceStart);
}

/// Whether a run of words joined by an ampersand holds a word that is no given name: "Health & Safety" and
/// "Ashby & Lunt" are no one's name, "Anna & Tom" are two people's.
bool OrganisationCues::ampersandJoinsNoPeople(qsizetype from, qsizetype to) const
{
    bool ampersand = false;
    bool allGiven = true;
    for (qsizetype k = from; k < to; ++k) {
        ampersand = ampersand || (k > from && m_wordForms.ampersandBetween(k - 1, k));
        allGiven = allGiven && m_lexicon.given.contains(m_reading.key(m_words[k]))
            && !m_lexicon.family.contains(m_reading.key(m_words[k]));
    }
    return ampersand && !allGiven;
}

/// Whether the words `from` to `to` joined by an ampersand are all common nouns ("Fathers & Sons", "Cats & Dogs").
bool OrganisationCues::commonNounsJoined(qsizetype from, qsizetype to) const
{
    // "Sparks & Co", "Hooks & Co.": a legal form after the ampersand makes a firm of any words.
    static const WordSet forms = wordList(u"organisations.companyWords");
    if (forms.contains(m_reading.key(m_words[to - 1]))) {
        return false;
    }
    return ampersandJoinsNoPeople(from, to)
        && std::all_of(m_words.begin() + from, m_words.begin() + to,
            [this](const Word& w) { return m_wordForms.looksLikeCommonNoun(w) || m_reading.isSuffix(w); });
}

/// Whether each word of a German run is made up, as firms' names are: no dictionary holds it, and it is no
/// surname the lists hold; a compound is made up when its last noun is and the whole is not ("Tütenwerk").
/// Surnames compound too ("Kornmüller", "Ostermann"), so the endings of surnames make none.
bool OrganisationCues::coinedGermanName(qsizetype from, qsizetype to) const
{
    static const Endings surnameEnds { u"mann"_qs, u"müller"_qs, u"meier"_qs, u"maier"_qs, u"mayer"_qs, u"meyer"_qs,
        u"weber"_qs, u"bauer"_qs, u"berger"_qs, u"huber"_qs, u"hofer"_qs, u"schmidt"_qs, u"schneider"_qs, u"brock"_qs,
        u"beck"_qs };
    for (qsizetype k = from; k < to; ++k) {
        const Word& w = m_words[k];
        if (!w.capitalised || w.initial || m_reading.isTitle(w) || w.text.size() < 4
            || m_lexicon.family.contains(m_reading.key(w)) || m_lexicon.given.contains(m_reading.key(w))
            || m_reading.dictionarySpellings(w) != 0) {
            return false;
        }
        // "bei Klützow", "bei Jahreszahlung": near a town, or on the terms a noun names.
        static const Endings nounEnds { u"ung"_qs, u"heit"_qs, u"keit"_qs, u"schaft"_qs, u"tion"_qs, u"tät"_qs,
            u"nis"_qs, u"ismus"_qs };
        const QStringView word = m_reading.lower(w);
        // A town's name no list holds reads like any coined word, but two common nouns joined without a town's
        // ending name a shop or a firm ("Hafenkante", "Kistenkönig"), as towns are seldom named so.
        if (surnameEnds.any(word, 2) || nounEnds.any(word, 2) || m_placeCues.looksLikeGermanPlace(w)
            || (m_placeCues.mayBeGermanTown(k) && !WordForms::joinsTwoNouns(word)
                && !WordForms::nounAfterAWordsStem(word))) {
            return false;
        }
    }
    return true;
}

/// "salió ayer por SEUR", "shipped via UPS", "verschickt mit DPD": what goods travel by is a carrier.
bool OrganisationCues::shippedBy(qsizetype from) const
{
    static const WordSet by = wordList(u"organisations.byOrVia");
    static const WordSet shipping = wordList(u"organisations.shippingVerbs");
    return from >= 1 && !m_words[from - 1].capitalised && by.contains(m_reading.key(m_words[from - 1]))
        && m_personVerbs.verbNear(from, shipping);
}

/// Whether words `from` and on open a role by who heads what: "Head of", "Jefe de", "Responsable des",
/// "Leiter der".
bool OrganisationCues::headsSomething(qsizetype from) const
{
    static const WordSet heads = wordList(u"organisations.heads");
    static const WordSet of = wordList(u"organisations.ofOrFor");
    return from + 1 < m_words.size() && heads.contains(m_reading.key(m_words[from]))
        && of.contains(m_reading.key(m_words[from + 1])) && !m_words[from + 1].capitalised;
}

/// "Envoyez le dossier aux RH", "Manda el contrato a RRHH", "leite es an die HR weiter": what papers are
/// sent or handed to by its letters is a department; "moved to NYC" stays the town.
bool OrganisationCues::sentToDepartment(qsizetype from) const
{
    static const WordSet to = wordList(u"organisations.toADepartment");
    static const WordSet sending = wordList(u"organisations.sendingVerbs");
    return from >= 1 && !m_words[from - 1].capitalised && to.contains(m_reading.key(m_words[from - 1]))
        && m_personVerbs.verbNear(from, sending);
}

/// "can Northfold Cartons deliver 6,000 boxes?", "Quellby can't deliver before May", "¿puede Embalajes Ruiz
/// enviarnos…?", "kann Hanse Umzüge liefern": what delivers or ships goods, the run `from` to `to` as its subject
/// before the verb or, in a question, between the modal and the verb, is a supplier.
bool OrganisationCues::deliversGoods(qsizetype from, qsizetype to) const
{
    static const WordSet delivering = wordList(u"organisations.deliveringVerbs");
    static const WordSet modals = wordList(u"organisations.modalsOfDelivery");
    const auto lowerAt = [this](qsizetype k) -> const Word* {
        return k >= 0 && k < m_words.size() && !m_words[k].capitalised ? &m_words[k] : nullptr;
    };
    const Word* after = lowerAt(to);
    if (!after || m_words[to].start - m_words[to - 1].writtenEnd != 1 || m_words[to - 1].possessive) {
        return false;
    }
    if (delivering.contains(m_reading.key(*after))) {
        const Word* modal = lowerAt(from - 1);
        return modal && modals.contains(m_reading.key(*modal));
    }
    if (!modals.contains(m_reading.key(*after))) {
        return false;
    }
    const Word* verb = lowerAt(to + 1);
    if (verb
        && (m_reading.lower(*verb) == u"not" || m_reading.lower(*verb) == u"pas"
            || m_reading.lower(*verb) == u"nicht")) {
        verb = lowerAt(to + 2);
    }
    return verb && delivering.contains(m_reading.key(*verb)) && m_reading.startsClause(from);
}

/// "an order from Larkspur Uniforms", "a quote from Harlow Fabrications", "the deposit is held with Tenancy
/// Guard", "we've chosen Kestrel Ridge IT for the laptops": whether word `from` is what one buys from, pays, signs
/// with or picks to supply something, in English: after "from", "with" or "via" that a word of trading opens a
/// few words before in the same clause, or right after a verb of picking a supplier with "for" or "to" after the
/// run that ends at `to`. People are met "with" and thanked "for", but nobody is ordered from or held with.
bool OrganisationCues::dealtWithAsAFirm(qsizetype from, qsizetype to) const
{
    if (m_language != english || from < 2 || m_words[from - 1].capitalised
        || m_words[from].start - m_words[from - 1].writtenEnd != 1) {
        return false;
    }
    static const WordSet picking = wordList(u"organisations.pickingVerbs");
    const WordKey& before = m_reading.key(m_words[from - 1]);
    if (picking.contains(before)) {
        static const WordSet purposes = wordList(u"organisations.forToAs");
        return to < m_words.size() && !m_words[to].capitalised && purposes.contains(m_reading.key(m_words[to]))
            && m_words[to].start - m_words[to - 1].writtenEnd == 1;
    }
    static const WordSet throughs = wordList(u"organisations.fromWithVia");
    if (!throughs.contains(before)) {
        return false;
    }
    static const WordSet trading = wordList(u"organisations.trading");
    for (qsizetype k = from - 2; k >= 0 && k >= from - 6; --k) {
        const Word& w = m_words[k];
        // "Order #TB-40912 from …": a reference may stand between, but no clause's end.
        const QStringView gap = QStringView(m_text).mid(w.writtenEnd, m_words[k + 1].start - w.writtenEnd);
        if (std::any_of(gap.begin(), gap.end(), [](QChar c) { return u".,;:!?()\n"_qs.contains(c); })) {
            return false;
        }
        if (trading.contains(m_reading.key(w))) {
            return true;
        }
    }
    return false;
}

/// "Pizza from Forno Rosso: Margherita, Hawaiian…", "Order #4091 from Threadbare Uniforms: 20 × polo shirts": what
/// comes from a name before a colon that opens a line's list is goods from a supplier; a town a list knows or
/// shaped like one, a message's writer ("Message from Caspian: …") and a given name stay what they are.
bool OrganisationCues::supplierBeforeItsGoods(qsizetype from, qsizetype to) const
{
    if (m_language != english || from < 2 || to - from > 3 || m_words[from - 1].capitalised
        || m_reading.lower(m_words[from - 1]) != u"from" || !m_personContexts.labelEndsAt(to)
        || !m_reading.opensLine(from - 2) || m_personContexts.messageFrom(from, to)) {
        return false;
    }
    const Lexicon& l = m_lexicon;
    const Word& first = m_words[from];
    const Phrase joined = m_reading.phrase(from, to);
    return !m_words[to - 1].possessive && !m_reading.isStop(first) && !l.given.contains(m_reading.key(first))
        && !l.places.contains(joined) && !l.worldPlaces.contains(joined)
        && !TextReading::departments().contains(m_reading.key(first)) && !m_reading.namesATeam(from, to)
        && !m_reading.commonWordsOnly(from, to) && !TextReading::hasEnglishTownEnding(m_words[to - 1]);
}

/// "in touch with Pebblestone support", "I emailed Quillfield support", "Brenmoor's support team replied": only a
/// firm has a support desk one contacts, or one of its own; a department ("IT support") and a product that no
/// firm is named for stay apart.
bool OrganisationCues::firmsSupport(qsizetype from, qsizetype to) const
{
    if (m_language != english || to - from > 2 || to >= m_words.size()) {
        return false;
    }
    const Word& last = m_words[to - 1];
    const Word& next = m_words[to];
    if (next.capitalised || next.start - last.writtenEnd != 1) {
        return false;
    }
    static const WordSet desks = wordList(u"organisations.supportDesks");
    const bool desk = desks.contains(m_reading.key(next))
        || (m_reading.lower(next) == u"customer" && to + 1 < m_words.size() && !m_words[to + 1].capitalised
            && m_reading.namesATeam(to + 1, to + 2));
    if (!desk) {
        return false;
    }
    const Lexicon& l = m_lexicon;
    for (qsizetype k = from; k < to; ++k) {
        const Word& w = m_words[k];
        if ((k + 1 < to && w.possessive) || m_reading.isStop(w) || TextReading::isAcronym(w)
            || TextReading::departments().contains(m_reading.key(w)) || l.neverNames.contains(m_reading.key(w))
            || l.given.contains(m_reading.key(w)) || l.places.contains(m_reading.key(w))
            || PersonVerbs::pronouns().contains(m_reading.key(w))) {
            return false;
        }
    }
    if (m_reading.commonWordsOnly(from, to) && !l.organizations.contains(m_reading.phrase(from, to))) {
        return false;
    }
    static const WordSet contacting = wordList(u"organisations.contactingSupport");
    const bool contacted
        = from > 0 && !m_words[from - 1].capitalised && contacting.contains(m_reading.key(m_words[from - 1]));
    // "Brenmoor's support team": a support desk of its own needs no verb before it.
    static const WordSet teams = wordList(u"organisations.supportTeams");
    const bool ownDesk = last.possessive && to + 1 < m_words.size() && teams.contains(m_reading.key(m_words[to + 1]));
    return contacted || ownDesk;
}

/// "la panadería ecológica La Espiga", "el taller de cerámica El Torno", "el club de remo Los Delfines": Spanish
/// says what a shop, a workshop or a club does after its kind, in an adjective or with "de" and a word, before the
/// article its name opens with. A room or a centre so described is no firm ("la sala de reuniones La Nave").
/// French writes the same, but names its papers, guides and ranges so too ("le guide de voyage Le Routard").
bool OrganisationCues::kindDescribedBefore(qsizetype k) const
{
    if (m_language != spanish || k < 1 || m_words[k].capitalised) {
        return false;
    }
    qsizetype at = k - 1;
    static const WordSet of = wordList(u"organisations.deDBeforeAKind");
    if (at >= 1 && !m_words[at].capitalised && of.contains(m_reading.key(m_words[at]))) {
        --at;
    } else if (!m_wordForms.looksLikeAdjective(m_words[k])) {
        return false;
    }
    static const WordSet rooms = wordList(u"organisations.roomsAndOffices");
    const Word& kind = m_words[at];
    for (qsizetype w = at; w < k; ++w) {
        const QChar after = m_text[m_words[w].writtenEnd];
        if (!joinable(m_text, m_words[w].writtenEnd, m_words[w + 1].start) && !isApostrophe(after)) {
            return false;
        }
    }
    return (!kind.capitalised || kind.sentenceStart || m_reading.opensTextLine(at))
        && !rooms.contains(m_reading.key(kind))
        && (m_profile->organizationCues.contains(m_reading.key(kind))
            || organizationHeads().contains(m_reading.key(kind)) || isOrganizationHead(m_reading.key(kind), false));
}

/// The end of the name that opens at word `from` and runs on over capitalised words and the small words that join
/// a venue's or a club's name ("Le Comptoir de Zélie", "Amicale des Pêcheurs de Bégard"), up to the first
/// punctuation, lower-case word or line break; `from` when word `from` opens none.
qsizetype OrganisationCues::venueNameEnd(qsizetype from) const
{
    static const WordSet joining = wordList(u"organisations.particlesOfVenueNames");
    if (from >= m_words.size() || !m_words[from].capitalised) {
        return from;
    }
    qsizetype end = from + 1;
    while (end < m_words.size() && end - from < 8) {
        const qsizetype gap = m_words[end].start - m_words[end - 1].writtenEnd;
        // "d'Issoudun": an elided word stands an apostrophe before the next.
        // "d'Issoudun": an elided word stands an apostrophe before the next; "Residents' Association": a plural's
        // possessive, an apostrophe and a blank.
        const QChar after = m_text[m_words[end - 1].writtenEnd];
        const bool elided = (gap == 1 && isApostrophe(after))
            || (gap == 2 && isApostrophe(after) && m_text[m_words[end - 1].writtenEnd + 1] == u' ');
        if (!elided && !joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start)) {
            break;
        }
        if (m_words[end].capitalised) {
            ++end;
            continue;
        }
        // Small words join only where a capitalised word follows them ("de la Fuente" too).
        qsizetype k = end;
        while (k < m_words.size() && k - end < 2 && !m_words[k].capitalised
            && joining.contains(m_reading.key(m_words[k]))) {
            ++k;
        }
        if (k == end || k >= m_words.size() || !m_words[k].capitalised
            || m_words[k].start - m_words[k - 1].writtenEnd > 1) {
            break;
        }
        end = k + 1;
    }
    return end;
}

/// The kinds of firm, shop and trade written in lower case beside a name that the kind makes a firm's ("our
/// plumber, Dripfix", "the florist Petal Pushers", "Clearsight is the agency").
const WordSet& OrganisationCues::tradeKinds()
{
    static const WordSet kinds = wordList(u"organisations.tradeKinds");
    return kinds;
}

bool OrganisationCues::joinedByAmpersand(qsizetype from, qsizetype to) const
{
    // Asked of nearly every run of capitals, and nearly every one has no ampersand.
    bool ampersand = false;
    for (qsizetype k = from + 1; k < to && !ampersand; ++k) {
        ampersand = m_wordForms.ampersandBetween(k - 1, k);
    }
    if (!ampersand) {
        return false;
    }
    static const WordSet headings = wordList(u"organisations.headingsJoinedByAmpersand");
    for (qsizetype k = from; k < to; ++k) {
        const Word& w = m_words[k];
        if (w.text.size() < 2 || w.possessive || headings.contains(m_reading.key(w))
            || TextReading::departments().contains(m_reading.key(w))
            || m_lexicon.neverNames.contains(m_reading.key(w))) {
            return false;
        }
    }
    return ampersandJoinsNoPeople(from, to) && !commonNounsJoined(from, to);
}

/// "Glowworm Signs have moved: now …", "Lantern Yoga is moving from 22 Orange Street": a name of common words that
/// has moved, or is moving, and says where from or to, is a firm's that moved premises; someone who moves house
/// goes by a name the lists know as theirs, which never reaches here.
bool OrganisationCues::movesPremises(qsizetype from, qsizetype to, bool endsInCommonWord) const
{
    if (to + 1 >= m_words.size() || m_words[to - 1].possessive
        || !(endsInCommonWord || m_reading.noWords(from, to) || joinedByAmpersand(from, to))) {
        return false;
    }
    static const WordSet auxiliaries = wordList(u"addresses.auxiliaries");
    static const WordSet moving = wordList(u"addresses.movingVerbs");
    static const WordSet where = wordList(u"addresses.whereOneMoves");
    qsizetype k = to;
    if (!m_words[k].capitalised && auxiliaries.contains(m_reading.key(m_words[k]))
        && !m_reading.closesClause(m_words[k])) {
        ++k;
    }
    if (k >= m_words.size() || m_words[k].capitalised || !moving.contains(m_reading.key(m_words[k]))
        || m_words[k].start - m_words[k - 1].writtenEnd != 1) {
        return false;
    }
    const qsizetype after = m_words[k].writtenEnd;
    const bool saysWhere = (after < m_text.size() && m_text[after] == u':')
        || (k + 1 < m_words.size() && !m_words[k + 1].capitalised && where.contains(m_reading.key(m_words[k + 1]))
            && !m_reading.closesClause(m_words[k]));
    // Premises have a number in their address ("Unit 4", "2nd Floor", "22 Orange Street"); a meeting, a team or a
    // button moves to a day, a floor or a menu.
    for (qsizetype n = k + 1; saysWhere && n < m_words.size() && n <= k + 8; ++n) {
        if (m_words[n].text.front().isDigit()) {
            return true;
        }
        if (m_reading.closesClause(m_words[n])) {
            break;
        }
    }
    return false;
}

/// Whether word `k`, a capitalised word of its own, may be a given name in a list: 2 where a list knows it as one
/// and it is no word, 1 where it is no word of any language, 0 otherwise.
int OrganisationCues::candidateKind(qsizetype k) const
{
    const Lexicon& l = m_lexicon;
    const Word& w = m_words[k];
    if (!w.capitalised || w.possessive || w.initial || w.text.size() < 3 || !w.text[1].isLower()) {
        return 0;
    }
    if ((k > 0 && m_words[k - 1].capitalised && joinable(m_text, m_words[k - 1].writtenEnd, w.start)
            && !m_wordForms.ampersandBetween(k - 1, k))
        || (k + 1 < m_words.size() && m_words[k + 1].capitalised && joinable(m_text, w.writtenEnd, m_words[k + 1].start)
            && !m_wordForms.ampersandBetween(k, k + 1))) {
        return 0;
    }
    int kind = 0;
    if (l.given.contains(m_reading.key(w))) {
        kind = !l.givenWords.contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w))
                && !l.organizations.contains(m_reading.key(w))
            ? 2
            : 0;
    } else if (!m_reading.isKnownWord(w) && m_reading.noWords(k, k + 1)) {
        kind = 1;
    }
    if (kind == 0 || m_reading.isStop(w) || m_reading.isTitle(w) || PersonVerbs::pronouns().contains(m_reading.key(w))
        || TextReading::departments().contains(m_reading.key(w)) || l.neverNames.contains(m_reading.key(w))
        || m_reading.isCodeIdentifier(w)) {
        return 0;
    }
    return kind;
}

/// Whether word `w`, in lower case in a sentence, names a trade or the kind of a firm or a club ("bakery", "choir",
/// "grooming"); the kinds that close a firm's name are listed with their capital.
bool OrganisationCues::namesAKindOfFirm(const Word& w) const
{
    if (OrganisationCues::tradeKinds().contains(m_reading.key(w))) {
        return true;
    }
    QString capital = m_reading.lower(w).toString();
    capital[0] = capital[0].toUpper();
    return WordForms::smallFirmKinds().contains(capital);
}

} // namespace corvane::detector
