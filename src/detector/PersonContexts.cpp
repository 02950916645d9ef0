#include "detector/PersonContexts.h"
#include "detector/PersonRoleCues.h"
#include "detector/PersonVerbs.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {
/// Whether only a comma, "and", "&" or an article stands between two names, from `from` to `to`: they are items
/// of one list.
bool PersonContexts::listedBeside(qsizetype from, qsizetype to) const
{
    if (to <= from || to - from > 10) {
        return false;
    }
    static const WordSet joins = wordList(u"persons.wordsJoiningListedNames");
    const QStringView between = QStringView(m_text).sliced(from, to - from);
    if (between == u", " || between == u" & ") {
        return true;
    }
    const QStringView inner = trim(between.startsWith(u',') ? between.sliced(1) : between);
    for (const QStringView part : inner.split(u' ', Qt::SkipEmptyParts)) {
        if (!joins.contains(wordKey(part.toString().toLower()))) {
            return false;
        }
    }
    return !inner.isEmpty() || between.startsWith(u',');
}

/// "Client : Evrard Kerhervé", "Kunde: Okafor Nwachukwu": a client or a landlord may be someone, whose name is a
/// surname the lists know or a name no dictionary holds, then a surname no dictionary holds, without a firm's kind
/// or legal form; "Client: Harbour Print" is named with words.
bool PersonContexts::namedAsSomeone(qsizetype from, qsizetype to) const
{
    static const WordSet mayBeSomeone = wordList(u"persons.rolesOfSomeone");
    if (from == 0 || !mayBeSomeone.contains(m_reading.key(m_words[from - 1])) || to - from < 2 || to - from > 3
        || m_wordForms.endsWithSuffix(from, to) || m_wordForms.hasOrganizationHead(from, to)) {
        return false;
    }
    const Word& first = m_words[from];
    return (m_lexicon.family.contains(m_reading.key(first)) || m_reading.noWords(from, from + 1))
        && m_reading.noWords(from + 1, to)
        && std::none_of(m_words.begin() + from, m_words.begin() + to,
            [](const Word& w) { return TextReading::isAcronym(w) || w.possessive; });
}

/// Whether word `w` is a word of any of the languages with an "s" added, or the plural of who does a word's act,
/// which the dictionaries leave out ("Updates", "Blockers"): a label's heading, where a name seldom ends so.
bool PersonContexts::pluralOfAnyWord(const Word& w) const
{
    const QStringView word = m_reading.lower(w);
    const WordDictionary& d = WordDictionary::shipped();
    return word.size() >= 4 && word.endsWith(u's')
        && (d.spellings(word.chopped(1)) != 0 || (word.endsWith(u"ers") && d.spellings(word.chopped(3)) != 0));
}

/// `pluralOfAnyWord` in the line's own language only: a Spanish name may end as a French plural does ("Ares").
bool PersonContexts::pluralOfOwnWord(const Word& w) const
{
    const quint8 own = m_language == french ? frenchWord : m_language == spanish ? spanishWord : germanWord;
    const QStringView word = m_reading.lower(w);
    const WordDictionary& d = WordDictionary::shipped();
    return word.size() >= 4 && word.endsWith(u's')
        && ((d.spellings(word.chopped(1)) & own) != 0
            || (word.endsWith(u"es") && (d.spellings(word.chopped(2)) & own) != 0));
}

/// Whether `gap`, after a name opening a chat's line, is its colon, and at most a face or the opening mark of a
/// Spanish question after it before the words: "Grace: 🙃 I booked the van", "Nuria: ¿quién trae las sillas?".
bool PersonContexts::speakersColon(QStringView gap)
{
    if (gap == u": " || gap == u" : ") {
        return true;
    }
    if (!(gap.startsWith(u": ") || gap.startsWith(u" : ")) || indexOfChar(gap, u'\n') >= 0) {
        return false;
    }
    const QStringView marks = trim(gap.sliced(gap.front() == u' ' ? 2 : 1));
    return marks.size() <= 4 && std::all_of(marks.begin(), marks.end(), [](QChar c) {
        return c == u'¿' || c == u'¡' || c.isSurrogate() || c.category() == QChar::Symbol_Other;
    });
}

/// Whether word `at`, in lower case, opens what a stand-up's line says its writer did or is doing, with the
/// subject left out as people leave it out there ("found it", "still on the webhooks", "working on the export",
/// "corrigé en 3.8"); a program's notice names what happened to a thing ("build failed", "3 new errors").
bool PersonContexts::reportsOwnWork(qsizetype at) const
{
    const Word& w = m_words[at];
    if (w.capitalised) {
        return false;
    }
    static const WordSet states = wordList(u"persons.statesOfWork");
    if (states.contains(m_reading.key(w)) || m_personVerbs.outOfWork(at)
        || m_personVerbs.followedByPastOfSomeone(at - 1, true)) {
        return true;
    }
    const QStringView word = m_reading.lower(w);
    const WordDictionary& d = WordDictionary::shipped();
    if (m_language == english) {
        return word.size() >= 6 && word.endsWith(u"ing") && (m_reading.dictionarySpellings(w) & englishWord) != 0;
    }
    // French writes the past participle of its verbs in "-er" with "-é": the infinitive made from it is a word.
    if (m_language == french && word.size() >= 5 && word.endsWith(u'é')) {
        const QString infinitive = word.chopped(1).toString() + u"er"_qs;
        return (d.spellings(QStringView(infinitive)) & frenchWord) != 0;
    }
    // German answers with the verb alone, its subject left out ("Ambros: passt.", "Vevi: hängt am Brett"): the
    // third person in "-t", whose infinitive in "-en" is a word.
    if (m_language == german && word.size() >= 4 && word.endsWith(u't')) {
        const QString infinitive = word.chopped(1).toString() + u"en"_qs;
        return (d.spellings(QStringView(infinitive)) & germanWord) != 0;
    }
    return false;
}

qsizetype PersonContexts::nameAfterRole(qsizetype k) const
{
    const WordSet& roles = PersonVerbs::peoplesRoles();
    // Roles that are verbs too ("contact Quorvane for a quote", "hire Brightpath") only where "is" says the name
    // is the role: "their IT contact is Torunn".
    static const WordSet saidRoles = wordList(u"persons.rolesBeforeAName");
    const Lexicon& l = m_lexicon;
    if (!m_profile->capitalsMarkNames || k == 0) {
        return k;
    }
    const bool adjacent = !m_words[k - 1].capitalised && m_words[k].start - m_words[k - 1].writtenEnd == 1
        && m_text[m_words[k - 1].writtenEnd] == u' ' && roles.contains(m_reading.key(m_words[k - 1]));
    const bool said = k >= 2 && !m_words[k - 1].capitalised && !m_words[k - 2].capitalised
        && (m_reading.lower(m_words[k - 1]) == u"is" || m_reading.lower(m_words[k - 1]) == u"was")
        && (roles.contains(m_reading.key(m_words[k - 2])) || saidRoles.contains(m_reading.key(m_words[k - 2])))
        && m_words[k].start - m_words[k - 1].writtenEnd == 1 && m_words[k - 1].start - m_words[k - 2].writtenEnd == 1;
    const bool owned = m_personVerbs.ownedRelationBefore(k);
    // "the secretary, Úna Cuffe, by Friday", "with the hygienist, Yaaba.": an English role an article or a
    // possessive opens, and after its comma who holds it; the name closes its clause.
    static const WordSet determined = wordList(u"persons.determinersOfRoles");
    const bool apposed = (m_language == english || m_language == french || m_language == spanish) && k >= 2
        && !m_words[k - 1].capitalised && !m_words[k - 2].capitalised
        && m_words[k].start - m_words[k - 1].writtenEnd == 2 && m_text[m_words[k - 1].writtenEnd] == u','
        && roles.contains(m_reading.key(m_words[k - 1])) && determined.contains(m_reading.key(m_words[k - 2]))
        && m_words[k - 1].start - m_words[k - 2].writtenEnd == 1;
    // "my daughter Year 6", "our boss Approved it": a number or a verb's ending tells a word no one is called.
    const auto ownedName = [&](qsizetype at) {
        const QStringView word = m_reading.lower(m_words[at]);
        return !m_words[at].possessive && !m_reading.nextIsNumber(at)
            && (l.given.contains(m_reading.key(m_words[at]))
                || !((endsIn(word, u"ed"_qs) || endsIn(word, u"ing"_qs))
                    && (m_reading.spellingsOf(m_words[at]) & englishWord) != 0));
    };
    if (!adjacent && !said && !owned && !apposed) {
        return k;
    }
    const auto nameWord = [&](qsizetype at) {
        const Word& w = m_words[at];
        return w.capitalised && !w.initial && w.text.size() >= 2 && !TextReading::isAcronym(w) && !m_reading.isStop(w)
            && !m_reading.isTitle(w) && !l.neverNames.contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w))
            && !l.organizations.contains(m_reading.key(w)) && !TextReading::departments().contains(m_reading.key(w))
            && !m_reading.isCodeIdentifier(w)
            && ((l.given.contains(m_reading.key(w)) && !l.givenWords.contains(m_reading.key(w)))
                || l.family.contains(m_reading.key(w)) || m_reading.noWords(at, at + 1)
                || (owned && at == k && ownedName(at)));
    };
    qsizetype end = k;
    // "tenant Baraka Otieno", "locataire Aune Kettunen": a given name that is also a word of some language, before
    // a surname that is none, is still the person the role names.
    const auto wordBeforeSurname = [&](qsizetype at) {
        const Word& w = m_words[at];
        return at == k && at + 1 < m_words.size() && w.capitalised && !w.initial && !w.possessive && w.text.size() >= 3
            && !TextReading::isAcronym(w) && !m_reading.isStop(w) && !m_reading.isTitle(w)
            && !l.neverNames.contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w))
            && !l.worldPlaces.contains(m_reading.key(w)) && !l.organizations.contains(m_reading.key(w))
            && !TextReading::departments().contains(m_reading.key(w)) && !m_reading.isCodeIdentifier(w)
            && !m_reading.isSuffix(w) && !m_reading.isHeadWord(w)
            && joinable(m_text, w.writtenEnd, m_words[at + 1].start) && nameWord(at + 1) && !m_words[at + 1].possessive
            && (l.family.contains(m_reading.key(m_words[at + 1])) || m_reading.noWords(at + 1, at + 2))
            && !m_reading.isSuffix(m_words[at + 1]) && !m_reading.isHeadWord(m_words[at + 1]);
    };
    while (end < m_words.size() && end - k < 3 && (nameWord(end) || wordBeforeSurname(end))
        && (end == k || joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start))) {
        if (m_words[end].possessive) {
            return k;
        }
        ++end;
    }
    // A longer run of capitals is some other name ("buddy Nurul Izzah Enterprise Solutions").
    if (end < m_words.size() && end > k && m_words[end].capitalised
        && joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start)) {
        return k;
    }
    if (apposed && end > k && !adjacent && !said && !owned) {
        const qsizetype after = m_words[end - 1].writtenEnd;
        if (after < m_text.size() && m_text[after] != u',' && m_text[after] != u'.' && m_text[after] != u';') {
            return k;
        }
    }
    return end;
}

/// Whether a comma, an ampersand or a conjunction may join word `k` to a list's next or last item: asked of every
/// capitalised word before the list is read.
bool PersonContexts::mayBeListed(qsizetype k) const
{
    // Asked of every capitalised word: the list and the text's characters are taken once.
    static const WordSet& conjunctions = TextReading::listConjunctions();
    const QChar* text = m_text.constData();
    const qsizetype size = m_text.size();
    const Word& w = m_words[k];
    if (k + 1 < m_words.size()) {
        const qsizetype end = w.writtenEnd;
        const Word& next = m_words[k + 1];
        if (end < size
            && (text[end] == u',' || (end + 1 < size && text[end + 1] == u'&')
                || (!next.capitalised && next.start - end == 1 && conjunctions.contains(m_reading.key(next))))) {
            return true;
        }
    }
    if (k > 0) {
        const Word& before = m_words[k - 1];
        const qsizetype end = before.writtenEnd;
        if (end < size
            && (text[end] == u',' || (end + 1 < size && text[end + 1] == u'&')
                || (!before.capitalised && w.start - end == 1 && conjunctions.contains(m_reading.key(before))))) {
            return true;
        }
    }
    return false;
}

/// Whether a colon follows word `k - 1`, blanks aside: the run before it is a label's.
bool PersonContexts::labelEndsAt(qsizetype k) const
{
    qsizetype at = m_words[k - 1].writtenEnd;
    while (at < m_text.size() && (m_text[at] == u' ' || m_text[at] == u'\u00a0' || m_text[at] == u'\u202f')) {
        ++at;
    }
    return at < m_text.size() && m_text[at] == u':';
}

/// Whether a capitalised word that no list knows is the plural of a common word of the text's language, of
/// seven letters or more: "Settings", "Blankets", "Matemáticas".
bool PersonContexts::pluralOfCommonWord(const Word& w) const
{
    const QStringView word = m_reading.lower(w);
    if (word.size() < 7 || !word.endsWith(u's')
        || !m_reading.commonWordsOnly(qsizetype(&w - m_words.begin()), qsizetype(&w - m_words.begin()) + 1)) {
        return false;
    }
    static const std::array<quint8, languageCount> common = { englishWord, germanWord, frenchWord, spanishWord };
    const quint8 wanted = common[std::size_t(m_language)];
    return (WordDictionary::shipped().spellings(word.chopped(1)) & wanted)
        || (m_language == spanish && TextReading::spanishForm(word));
}

/// "the Ashby Singers", "the Marlow Harmonics": a run of two words or more closed by the plural of a common word
/// that is no surname names a group, though its first word is a given name.
bool PersonContexts::pluralOfCommonWordClosing(qsizetype from, qsizetype to) const
{
    const Word& last = m_words[to - 1];
    const QStringView word = m_reading.lower(last);
    if (to - from < 2 || last.possessive || word.size() < 5 || !word.endsWith(u's')
        || m_lexicon.family.contains(m_reading.key(last)) || m_lexicon.given.contains(m_reading.key(last))
        || m_lexicon.family.contains(word.chopped(1))) {
        // "the Ashby Smiths" are a household, by its surname in the plural.
        return false;
    }
    static const std::array<quint8, languageCount> common = { englishWord, germanWord, frenchWord, spanishWord };
    const quint8 wanted = common[std::size_t(m_profile - profiles().data())];
    return (WordDictionary::shipped().spellings(word.chopped(1)) & wanted) != 0;
}

/// Whether a word is given names joined by hyphens, each a list's given name and no place's: "Mei-Ling",
/// "Anne-Sophie", "Hans-Peter".
bool PersonContexts::givenNamesJoined(const Word& w) const
{
    const QStringView text = w.text;
    if (indexOfChar(text, u'-') < 0 || m_lexicon.places.contains(m_reading.key(w))
        || m_lexicon.worldPlaces.contains(m_reading.key(w))) {
        return false;
    }
    int parts = 0;
    for (const QStringView part : text.split(u'-')) {
        // The key only views its text, so the lower-cased part must outlive it.
        const QString lowered = part.toString().toLower();
        const WordKey lowerPart = wordKey(lowered);
        if (part.size() < 2 || !part[0].isUpper() || !m_lexicon.given.contains(lowerPart)
            || m_lexicon.places.contains(lowerPart) || m_lexicon.worldPlaces.contains(lowerPart)) {
            return false;
        }
        ++parts;
    }
    return parts >= 2;
}

/// What one calls out, sighs or laughs at a message's start, as chats spell it, in the four languages: no
/// dictionary holds most of them, so they look like names no list knows ("Righto, will do", "Servus, kurze Frage").
const WordSet& PersonContexts::exclamations()
{
    static const WordSet set = wordList(u"persons.exclamations");
    return set;
}

/// Whether word `k` opens the message, or one of its lines, with a comma and then a clause in lower case: whom a
/// message opens by is whom it speaks to, whatever it goes on with ("Feargus, the van is booked for Friday",
/// "Wübke, mein Zug hat Verspätung"). A list goes on with its next item ("Quorbix, Zorblat and Leafwater"), and a
/// thing described closes the description with a second comma ("Quorbix, the new tool, goes live").
bool PersonContexts::opensMessageAddressed(qsizetype k, bool nameNoListKnows) const
{
    const Word& w = m_words[k];
    if (k + 2 >= m_words.size() || w.writtenEnd + 1 >= m_text.size() || m_text[w.writtenEnd] != u','
        || m_words[k + 1].start - w.writtenEnd != 2) {
        return false;
    }
    if (k > 0
        && indexOfChar(
               QStringView(m_text).sliced(m_words[k - 1].writtenEnd, w.start - m_words[k - 1].writtenEnd), u'\n')
            < 0) {
        return false;
    }
    // "Hmm, the printer again", "Yikes, the van", "Servus, der Termin": what one sighs or calls out opens a message
    // too, short or drawn out; no dictionary holds how it is spelt.
    const QStringView word = m_reading.lower(w);
    bool drawnOut = false;
    for (qsizetype c = 2; c < word.size() && !drawnOut; ++c) {
        drawnOut = word[c] == word[c - 1] && word[c] == word[c - 2];
    }
    // "Hahaha", "Jajaja", "Hehehe": a laugh repeats its syllable.
    bool laughs = word.size() >= 4;
    for (qsizetype c = 2; c < word.size() && laughs; ++c) {
        laughs = word[c] == word[c - 2];
    }
    const Word& next = m_words[k + 1];
    if (word.size() < 5 || drawnOut || laughs || exclamations().contains(m_reading.key(w))
        || m_profile->greetings.contains(m_reading.key(w)) || next.capitalised || !next.text.front().isLetter()
        || TextReading::listConjunctions().contains(m_reading.key(next))) {
        return false;
    }
    // "Oolong, no sugar.": a thing no list knows on an order line and how one wants it, where a message to
    // someone goes on in a clause of its own. A given name may open a shorter one ("Siobhán, all good").
    qsizetype clause = 0;
    for (qsizetype c = k + 1; nameNoListKnows && c < m_words.size() && clause < 3; ++c) {
        ++clause;
        const QStringView gap = m_reading.gapAfter(c);
        if (gap.contains(u'.') || gap.contains(u'!') || gap.contains(u'?') || gap.contains(u';')
            || gap.contains(u'\n')) {
            break;
        }
    }
    // "Oolong, no milk and no sugar", "Rooibos, sans sucre": how one wants the thing, not what one tells someone.
    static const WordSet howWanted = wordList(u"persons.howAnOrderIsWanted");
    if ((nameNoListKnows && clause < 3) || howWanted.contains(m_reading.key(m_words[k + 1]))) {
        return false;
    }
    const bool describes
        = TextReading::articles().contains(m_reading.key(next)) || m_profile->determiners.contains(m_reading.key(next));
    for (qsizetype c = k + 1; describes && c < m_words.size() && c <= k + 6; ++c) {
        const QStringView gap = m_reading.gapAfter(c);
        if (gap.contains(u',')) {
            return false;
        }
        if (gap.contains(u'.') || gap.contains(u'!') || gap.contains(u'?') || gap.contains(u';')
            || gap.contains(u'\n')) {
            break;
        }
    }
    return true;
}

/// The roles English office text gives capitals ("Office Manager", "Finance Director").
/// The English words a job's title ends in, as signatures write them: "Head Brewer", "Cider Maker", "Events
/// Officer".
const WordSet& PersonContexts::jobTitles()
{
    static const WordSet set = wordList(u"persons.jobTitles");
    return set;
}

const WordSet& PersonContexts::jobRoles()
{
    static const WordSet set = wordList(u"persons.jobRoles");
    return set;
}

/// "Stand-up", "Pre-Sales", "Follow-up": English common words a hyphen joins are a meeting, a team or a task, in
/// any language's text; a town so joined holds a word of no dictionary ("Stoke-on-Trent", "Bradford-on-Avon") or
/// a saint's word that opens towns' names ("Saint-Flour").
/// Whether word `k` follows "from" after a noun of what only people give over work: a check, a review, news.
bool PersonContexts::sentBySomeone(qsizetype k) const
{
    static const WordSet given = wordList(u"persons.thingsSent");
    return k >= 2 && m_reading.lower(m_words[k - 1]) == u"from" && !m_words[k - 2].capitalised
        && m_reading.onlyBlanksBetween(k - 2, k - 1) && given.contains(m_reading.key(m_words[k - 2]));
}

/// What people call their relatives and the people they work for, capitalised as names are ("Mum said…").
const WordSet& PersonContexts::kinAndRoles()
{
    static const WordSet set = wordList(u"persons.kinAndRoles");
    return set;
}

/// Whether word `from` follows a form's label for a town and its colon ("Wohnort: Dassel").
/// Whether the words `from` to `to` follow a label that says a person follows (`afterPersonLabel`) and read like
/// someone's name: a given name or a surname the lists know, or, after a label that asks for a name ("Name:",
/// "Nom :"), a first name and a surname no list knows. Teams, bots, products and code are no one.
bool PersonContexts::labelsAPerson(qsizetype from, qsizetype to) const
{
    const int label = afterPersonLabel(from);
    if (label == 0 || m_reading.namesATeam(from, to)
        || std::any_of(m_words.begin() + from, m_words.begin() + to, [this](const Word& w) {
               return m_lexicon.neverNames.contains(m_reading.key(w)) || m_reading.isCodeIdentifier(w);
           })) {
        return false;
    }
    const bool named = std::any_of(m_words.begin() + from, m_words.begin() + to, [this](const Word& w) {
        return m_lexicon.given.contains(m_reading.key(w)) || m_lexicon.family.contains(m_reading.key(w));
    });
    // "Present: Dagny, Torvald": who was there or sent apologies is listed by name, one word each.
    static const WordSet attendance = wordList(u"persons.attendanceLabels");
    const qsizetype after = m_words[to - 1].writtenEnd;
    const bool listed = to - from == 1 && attendance.contains(m_reading.key(m_words[from - 1]))
        && (after >= m_text.size() || m_text[after] == u',' || m_text[after] == u';' || m_text[after] == u'\n')
        && !TextReading::departments().contains(m_reading.key(m_words[from]))
        && !PersonVerbs::pronouns().contains(m_reading.key(m_words[from]))
        && !TextReading::addressNouns().contains(m_reading.key(m_words[from]))
        && !TextReading::isAcronym(m_words[from]);
    // "Guest: Aigerim Bekova", "CC: Ragnhild Tveit": two words or more that no dictionary holds, after a label that
    // asks for someone, are a full name no list knows.
    const bool unknownFullName = label == 1 && to - from >= 2 && m_reading.noWords(from, to)
        && std::none_of(m_words.begin() + from, m_words.begin() + to,
            [](const Word& w) { return TextReading::isAcronym(w) || w.initial || w.possessive; });
    return named || listed || (label == 2 && to - from >= 2) || unknownFullName;
}

/// Whether the words `from` to `to` are one of the names a list of who was there or sent apologies gives after its
/// label, each name of one to four words and apart from the next by a comma ("Anwesend: Friederike Kallmeyer, Ugur
/// Aksoy, Malte; entschuldigt: …"). Teams, products and code are no one.
bool PersonContexts::inAttendanceList(qsizetype from, qsizetype to) const
{
    static const WordSet labels = wordList(u"persons.attendanceListLabels");
    const auto endsItem = [this](qsizetype k) {
        const qsizetype after = m_words[k].writtenEnd;
        if (after >= m_text.size()) {
            return true;
        }
        const QChar c = m_text[after];
        return c == u',' || c == u';' || c == u'\n' || c == u'.'
            || (c == u' ' && after + 1 < m_text.size()
                && (m_text[after + 1] == u';' || m_text[after + 1] == u'(' || m_text[after + 1] == u'\n'));
    };
    const auto gapBefore = [this](qsizetype k) {
        return trim(
            QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd));
    };
    // Asked of most runs, and nearly none follows a colon or a comma, or closes an item: the character after the
    // run says so at once, where the gap before it is trimmed first.
    if (from < 1 || !endsItem(to - 1)) {
        return false;
    }
    // "Protokoll vom 6. Oktober: anwesend Waltraud Hartung, Bernd": minutes may give the label in lower case
    // without its colon.
    const auto bareLabel = [&](qsizetype k) {
        return gapBefore(k).isEmpty() && !m_words[k - 1].capitalised && labels.contains(m_reading.key(m_words[k - 1]))
            && m_words[k].start - m_words[k - 1].writtenEnd == 1;
    };
    const QStringView opening = gapBefore(from);
    if ((opening != u":" && opening != u"," && !bareLabel(from)) || m_reading.namesATeam(from, to)) {
        return false;
    }
    const auto nobody = [this](const Word& w) {
        return m_lexicon.neverNames.contains(m_reading.key(w)) || m_reading.isCodeIdentifier(w)
            || PersonVerbs::pronouns().contains(m_reading.key(w))
            || TextReading::addressNouns().contains(m_reading.key(w)) || TextReading::isAcronym(w) || w.possessive;
    };
    if (std::any_of(m_words.begin() + from, m_words.begin() + to, nobody)) {
        return false;
    }
    qsizetype k = from;
    for (int items = 0; items < 12 && k >= 1; ++items) {
        const QStringView gap = gapBefore(k);
        if (bareLabel(k)) {
            return true;
        }
        if (gap == u":") {
            const Word& label = m_words[k - 1];
            const QStringView before = k >= 2 ? gapBefore(k - 1) : QStringView();
            return labels.contains(m_reading.key(label))
                && (label.sentenceStart || k == 1 || before.contains(u';') || before.contains(u'\n'));
        }
        if (gap != u"," || !endsItem(k - 1)) {
            return false;
        }
        // Back over the item before: its capitalised words and a surname's particles.
        qsizetype start = k - 1;
        while (start >= 1 && k - start < 4 && gapBefore(start) != u"," && gapBefore(start) != u":"
            && gapBefore(start).isEmpty()
            && (m_words[start - 1].capitalised
                || TextReading::surnameParticleWords().contains(m_reading.key(m_words[start - 1])))) {
            --start;
        }
        // A team may send its apologies too ("apologies: Sales Team, …"), and the list goes on.
        if (!m_words[start].capitalised) {
            return false;
        }
        k = start;
    }
    return false;
}

/// Whether word `from` follows, with its colon, a label that opens a line or a sentence and says a person
/// follows ("Name:", "Ansprechpartner:", "Contacto :", "Assignee:"): 2 where the label asks for a name, 1 where
/// it asks for someone, 0 where there is none.
int PersonContexts::afterPersonLabel(qsizetype from) const
{
    static const WordSet names = wordList(u"persons.nameLabels");
    static const WordSet labels = wordList(u"persons.personLabels");
    if (from == 0) {
        return 0;
    }
    const Word& label = m_words[from - 1];
    // Nearly every word follows the one before it after a single blank, where no colon can stand.
    if (m_words[from].start - label.writtenEnd == 1 && m_text[label.writtenEnd] == u' ') {
        return 0;
    }
    const bool opens = label.sentenceStart || from == 1
        || (label.start > 0 && (m_text[label.start - 1] == u'\n' || m_text[label.start - 1] == u'|'));
    const QStringView gap = QStringView(m_text).sliced(label.writtenEnd, m_words[from].start - label.writtenEnd);
    if (!opens || trim(gap) != u":") {
        return 0;
    }
    return names.contains(m_reading.key(label)) ? 2 : labels.contains(m_reading.key(label)) ? 1 : 0;
}

/// The roles German names someone by before the surname ("Kollege Hagen", "Bürgermeisterin Brandt").
const WordSet& PersonContexts::germanRoles()
{
    static const WordSet set = WordSet(wordList(u"persons.germanRoles")).unite(germanKin());
    return set;
}

/// The relatives German names before their given name ("meine Schwester Hilke", "mein Sohn Jannik").
const WordSet& PersonContexts::germanKin()
{
    static const WordSet set = wordList(u"persons.germanKin");
    return set;
}

/// "Yannick et Aïcha", "Nkechi and Chiara": whether word `k` and a given name that is no word stand on either side
/// of a conjunction (`after`: the given name comes first), with nothing capitalised after the pair.
bool PersonContexts::listedWithSomeone(qsizetype k, bool after) const
{
    static const WordSet conjunctions = wordList(u"persons.conjunctionsListingSomeone");
    const qsizetype first = after ? k - 2 : k;
    if (first < 0 || first + 2 >= m_words.size() || m_words[first + 1].capitalised
        || !conjunctions.contains(m_reading.key(m_words[first + 1]))) {
        return false;
    }
    const Word& w = m_words[k];
    const Word& someone = m_words[after ? k - 2 : k + 2];
    return someone.capitalised && !someone.possessive && m_lexicon.given.contains(m_reading.key(someone))
        && !m_lexicon.givenWords.contains(m_reading.key(someone))
        && m_words[first + 1].start - m_words[first].writtenEnd == 1
        && m_words[first + 2].start - m_words[first + 1].writtenEnd == 1
        && (first + 3 >= m_words.size() || !m_words[first + 3].capitalised)
        && !TextReading::departments().contains(m_reading.key(w)) && !m_lexicon.neverNames.contains(m_reading.key(w))
        && !WordForms::hasAbstractEnding(w) && !PersonVerbs::pronouns().contains(m_reading.key(w))
        && !m_reading.isCodeIdentifier(w) && !TextReading::isAcronym(w)
        && !(m_language == english && m_reading.lower(w).endsWith(u's'));
}

/// "ok thanks rory", "jess said she'd look": chat leaves names in lower case; a given name that is no word of any
/// of the four languages is someone's after a greeting or thanks, or before what people say, and so is a family name
/// the lists hold, opening its clause before what people say or do ("okafor said she would send it", "okafor sagt",
/// "und kowalczyk sagt"), with a name joined to it ("marta and kowalczyk agreed"): German writes no noun in small
/// letters, so there too. `joinsTheOneBefore`: whether a given name also counts for the one read so before it and a
/// coordinator ("met with kim and ali"), false while that one is asked.
bool PersonContexts::lowerCaseName(qsizetype k, bool joinsTheOneBefore) const
{
    const Word& w = m_words[k];
    if (w.text.size() < 3 || !w.text[0].isLower()) {
        return false;
    }
    static const WordSet greetings = wordList(u"persons.greetingsBeforeLowerCaseNames");
    static const WordSet saying = wordList(u"persons.sayingAfterLowerCaseNames");
    static const WordSet coordinators = wordList(u"persons.coordinatorsBeforeLowerCaseNames");
    const auto saysAfter = [&](qsizetype at) {
        return at + 1 < m_words.size() && saying.contains(m_reading.key(m_words[at + 1]))
            && m_words[at + 1].start - m_words[at].writtenEnd == 1;
    };
    const auto opensSentenceOrClause = [&](qsizetype at) {
        return at == 0 || m_reading.closesClause(m_words[at - 1]) || m_words[at].sentenceStart;
    };
    // "… und kowalczyk sagt": what follows a coordinator is a clause of its own.
    const auto afterCoordinator = [&](qsizetype at) {
        return at >= 1 && !m_words[at - 1].capitalised && coordinators.contains(m_reading.key(m_words[at - 1]))
            && m_words[at].start - m_words[at - 1].writtenEnd == 1;
    };
    // "what gutierrez said", "was kowalczyk sagt": so is what follows a word that opens what someone said or did.
    static const WordSet clauseWords = wordList(u"persons.clauseWordsBeforeLowerCaseNames");
    const auto afterClauseWord = [&](qsizetype at) {
        return at >= 1 && !m_words[at - 1].capitalised && clauseWords.contains(m_reading.key(m_words[at - 1]))
            && m_words[at].start - m_words[at - 1].writtenEnd == 1;
    };
    constexpr quint8 lowerCaseWords = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
    const auto lettersOnly = [](const Word& v) {
        return std::all_of(v.text.begin(), v.text.end(), [](QChar c) { return c.isLetter(); });
    };
    // A family name that is also an English word ("smith", "baker") is the word after an article or an adjective
    // ("the smith said"), or beside another word of its kind ("the smith and baker said"): only where it opens its
    // sentence or a clause after a comma is it someone; one the lists keep out of the family names ("brand") stays the
    // word. Another language's word after "et" or "y" ("et moreau dit", "y navarro dice") asks no English sense.
    const auto familyName = [&](qsizetype at, bool opens) {
        const Word& v = m_words[at];
        const WordKey& key = m_reading.key(v);
        if (v.text.size() < 3 || !v.text[0].isLower() || !m_lexicon.family.contains(key)
            || m_lexicon.givenWords.contains(key) || m_lexicon.places.contains(key)
            || m_lexicon.organizations.contains(key) || m_lexicon.neverNames.contains(key) || m_reading.isStop(v)
            || PersonVerbs::pronouns().contains(key) || !lettersOnly(v)) {
            return false;
        }
        const quint8 spellings = m_reading.dictionarySpellings(v) & lowerCaseWords;
        return spellings == 0 || opens || (spellings & englishWord) == 0;
    };
    const auto familyNameWhoActs = [&](qsizetype at, bool acts) {
        if (!acts) {
            return false;
        }
        const bool opens = opensSentenceOrClause(at);
        return (opens || afterCoordinator(at) || afterClauseWord(at)) && familyName(at, opens);
    };
    // "marta et dupont ont signé": a pair has done something together, a helper verb of several before its participle.
    const auto hasDone = [&](qsizetype at) {
        return PersonRoleCues::shipped().hasDoneSomethingAfter(m_text, m_words[at].end);
    };
    // "marta and kowalczyk agreed": a listed name joined to a family name that acts, the pair opening its clause, is
    // someone's even where it is a word too ("marta", a marten).
    // Asked of every word in small letters: the coordinators are short words, most words are not.
    constexpr qsizetype longestCoordinator = 3;
    const auto joinedToOneWhoActs = [&] {
        if (k + 2 >= m_words.size() || m_words[k + 1].text.size() > longestCoordinator || m_words[k + 1].capitalised
            || !coordinators.contains(m_reading.key(m_words[k + 1])) || m_words[k + 1].start - w.writtenEnd != 1
            || !(opensSentenceOrClause(k) || afterCoordinator(k)) || !lettersOnly(w)) {
            return false;
        }
        const WordKey& key = m_reading.key(w);
        const bool named = m_lexicon.given.contains(key) || m_lexicon.family.contains(key);
        return named && !m_reading.isStop(w) && !PersonVerbs::pronouns().contains(key)
            && !m_lexicon.neverNames.contains(key) && !m_words[k + 2].capitalised
            && familyNameWhoActs(k + 2, saysAfter(k + 2) || hasDone(k + 2));
    };
    // A less common given name is someone's where no dictionary holds it ("jess said she'd look").
    const auto uncommonGivenName = [&] {
        const WordKey& key = m_reading.key(w);
        return m_lexicon.given.contains(key) && !m_lexicon.givenWords.contains(key)
            && (m_reading.dictionarySpellings(w) & (englishWord | germanWord | frenchWord | spanishWord)) == 0;
    };
    static const WordSet manners = wordList(u"persons.mannersOfTalkingBeforeLowerCaseNames");
    const auto givenNameNoWordOfManner = [&](const Word& v) {
        const WordKey& key = m_reading.key(v);
        return m_lexicon.given.contains(key) && !m_lexicon.givenWords.contains(key) && !manners.contains(key)
            && !WordForms::hasAbstractEnding(v) && lettersOnly(v) && !m_reading.isStop(v)
            && !PersonVerbs::pronouns().contains(key) && !m_lexicon.neverNames.contains(key);
    };
    // "i met with kim and ali": a given name joined to someone just named in small letters is someone too, where the
    // first is the word ("with rose and will") both stay words.
    const auto joinedToSomeoneNamed = [&] {
        return joinsTheOneBefore && k >= 2 && afterCoordinator(k) && !m_words[k - 2].capitalised
            && m_words[k - 1].start - m_words[k - 2].writtenEnd == 1 && givenNameNoWordOfManner(w)
            && lowerCaseName(k - 2, false);
    };
    // "talked to lena", "spoke with lena": one talks, meets or writes with a person, so such a name after the
    // preposition is someone's where a talk stands a few words before it, or, as German puts its participle last, a
    // few words after.
    static const WordSet talkingPrepositions = wordList(u"persons.prepositionsOfTalkingBeforeLowerCaseNames");
    static const WordSet talking = wordList(u"persons.talkingAroundLowerCaseNames");
    constexpr qsizetype longestTalkingPreposition = 4;
    constexpr qsizetype talkReach = 3;
    const auto talkedWith = [&] {
        if (k < 1 || m_words[k - 1].text.size() > longestTalkingPreposition
            || !talkingPrepositions.contains(m_reading.key(m_words[k - 1])) || w.start - m_words[k - 1].writtenEnd != 1
            || m_words[k - 1].sentenceStart || !lettersOnly(w) || m_reading.isStop(w)
            || PersonVerbs::pronouns().contains(m_reading.key(w)) || m_lexicon.neverNames.contains(m_reading.key(w))) {
            return false;
        }
        const Word* talk = nullptr;
        for (qsizetype at = k - 2; at >= 0 && at >= k - 1 - talkReach && talk == nullptr; --at) {
            if (talking.contains(m_reading.key(m_words[at]))) {
                talk = &m_words[at];
            }
            if (m_words[at].sentenceStart) {
                break;
            }
        }
        for (qsizetype at = k + 1; at < m_words.size() && at <= k + talkReach && talk == nullptr; ++at) {
            if (m_words[at].sentenceStart || m_reading.closesClause(m_words[at - 1])) {
                break;
            }
            if (talking.contains(m_reading.key(m_words[at]))) {
                talk = &m_words[at];
            }
        }
        // A thing one talks with takes an article, so a bare name there is the person's even where a dictionary holds
        // it ("talked to martin", a bird); only how one talks stands bare, a feeling or a manner, as the given names
        // that are everyday words ("spoke with grace") and the manners the lists keep ("mit ernst") are.
        if (talk == nullptr || !givenNameNoWordOfManner(w)) {
            return false;
        }
        // Where the talk's own language spells the name as a word, the word may lead on to the noun it qualifies
        // ("con clara voz"); the name stands alone, before a mark, a small word or a time.
        constexpr quint8 fourLanguages = englishWord | germanWord | frenchWord | spanishWord;
        const quint8 talksIn = m_reading.dictionarySpellings(*talk) & fourLanguages;
        if ((m_reading.dictionarySpellings(w) & (talksIn != 0 ? talksIn : fourLanguages)) == 0
            || k + 1 >= m_words.size() || m_reading.closesClause(w)) {
            return true;
        }
        static const WordSet times = wordList(u"persons.whenAfterLowerCaseNames");
        const Word& next = m_words[k + 1];
        return m_reading.isStop(next) || times.contains(m_reading.key(next));
    };
    // "ask martin", "met yannick for coffee": a verb that addresses or meets someone has the name straight after it.
    static const WordSet addressing = wordList(u"persons.addressingBeforeLowerCaseNames");
    constexpr qsizetype longestAddressing = 9;
    const auto addressed = [&] {
        return k >= 1 && m_words[k - 1].text.size() <= longestAddressing && w.start - m_words[k - 1].writtenEnd == 1
            && addressing.contains(m_reading.key(m_words[k - 1])) && givenNameNoWordOfManner(w);
    };
    // "martin and i talked", "moi et yannick", "lena y yo": only a person goes with the writer so.
    const auto joinedToTheWriter = [&] {
        return givenNameNoWordOfManner(w) && PersonRoleCues::shipped().isJoinedToTheWriter(m_text, w.start, w.end);
    };
    const bool acts = saysAfter(k);
    // The second of such a pair ("… et dupont ont signé"), joined to a name the lists hold.
    const auto secondOfAPairWhoActs = [&] {
        if (acts || k < 2 || !afterCoordinator(k) || m_words[k - 2].capitalised) {
            return familyNameWhoActs(k, acts);
        }
        const WordKey& first = m_reading.key(m_words[k - 2]);
        return (m_lexicon.given.contains(first) || m_lexicon.family.contains(first))
            && familyNameWhoActs(k, hasDone(k));
    };
    if (!m_profile->capitalsMarkNames) {
        return secondOfAPairWhoActs() || joinedToOneWhoActs() || talkedWith() || joinedToSomeoneNamed() || addressed()
            || joinedToTheWriter();
    }
    // "et martin dit oui": a clause after a coordinator opens as well.
    const bool says = acts && (opensSentenceOrClause(k) || afterCoordinator(k) || afterClauseWord(k));
    const bool greeted
        = k >= 1 && greetings.contains(m_reading.key(m_words[k - 1])) && w.start - m_words[k - 1].writtenEnd == 1;
    // "review from @gosia": a chat's mention, in lower case as handles are written.
    const bool mentioned
        = w.start > 0 && m_text[w.start - 1] == u'@' && (w.start < 2 || !m_text[w.start - 2].isLetterOrNumber());
    if (!greeted && !says && !mentioned) {
        return secondOfAPairWhoActs() || joinedToOneWhoActs() || talkedWith() || joinedToSomeoneNamed() || addressed()
            || joinedToTheWriter();
    }
    // "@gosia", "@jmiller": a handle no dictionary holds is a person's, where a team's or a channel's is a word
    // ("@here", "@support"), joins two or ends as teams and bots do ("@devops", "@dependabot"), or has a hyphen
    // or digits.
    static const Endings teamEnds { u"ops"_qs, u"bot"_qs, u"team"_qs, u"admin"_qs, u"desk"_qs, u"help"_qs };
    if (mentioned && m_reading.noWords(k, k + 1) && !m_reading.joinsTwoEnglishWords(w)
        && !teamEnds.any(m_reading.lower(w)) && lettersOnly(w)
        && (w.writtenEnd >= m_text.size() || (m_text[w.writtenEnd] != u'-' && m_text[w.writtenEnd] != u'_'))) {
        return true;
    }
    // "et martin dit oui": a thing that says something takes an article, so a bare given name before what people say
    // is the person's even where a dictionary holds it.
    return uncommonGivenName() || (says && givenNameNoWordOfManner(w)) || secondOfAPairWhoActs() || joinedToOneWhoActs()
        || joinedToSomeoneNamed();
}

/// "iris calloway wants the figures", "notes: dana whitfield, kwame osei": a name written in lower case is still a
/// given name and a family name, word `k` and the next. The given name is one the lists hold and the family name a
/// word no dictionary of the four languages has; unless the given name is a common one and no word ("kwame"), the
/// family name must be one the lists hold as well, so "will" before a mistyped verb stays a slip.
bool PersonContexts::lowerCaseFullName(qsizetype k) const
{
    if (k + 1 >= m_words.size()) {
        return false;
    }
    const Word& given = m_words[k];
    const Word& family = m_words[k + 1];
    // Asked of nearly every word of a text in small letters: the cheap tests first, the lists after.
    if (given.text.size() < 3 || family.text.size() < 3 || !given.text[0].isLower() || !family.text[0].isLower()
        || family.start - given.writtenEnd != 1 || m_text[given.writtenEnd] != u' ' || given.possessive
        || !m_lexicon.given.contains(m_reading.key(given))) {
        return false;
    }
    const auto letters = [](const Word& w) {
        return std::all_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isLetter(); });
    };
    if (!letters(given) || !letters(family)) {
        return false;
    }
    const WordKey& givenKey = m_reading.key(given);
    const WordKey& familyKey = m_reading.key(family);
    constexpr quint8 lowerCaseWords = englishWord | germanWord | frenchWord | spanishWord;
    if (m_reading.isStop(given) || m_reading.isStop(family) || PersonVerbs::pronouns().contains(givenKey)
        || (m_reading.dictionarySpellings(family) & lowerCaseWords) != 0 || m_lexicon.neverNames.contains(familyKey)
        || m_lexicon.places.contains(familyKey)) {
        return false;
    }
    // Beside a less common given name ("til" in a Danish sentence), the family name must be listed too: a text in
    // another language holds many words no dictionary of the four has.
    const bool givenIsAWord
        = m_lexicon.givenWords.contains(givenKey) || (m_reading.dictionarySpellings(given) & lowerCaseWords) != 0;
    const bool familyListed = m_lexicon.family.contains(familyKey) || m_lexicon.given.contains(familyKey);
    return familyListed || (!givenIsAWord && m_lexicon.commonGiven.contains(givenKey));
}

/// Whether word `k`, alone as a sentence after another that a full stop, an exclamation or a question mark closed,
/// ends the text or its line, with at most a full stop or an exclamation mark after it.
bool PersonContexts::signsOffText(qsizetype k) const
{
    const Word& w = m_words[k];
    if (k == 0 || (k + 1 < m_words.size() && !m_reading.opensTextLine(k + 1))) {
        return false;
    }
    const qsizetype end = k + 1 < m_words.size() ? m_words[k + 1].start : m_text.size();
    const QStringView after = trim(QStringView(m_text).sliced(w.writtenEnd, end - w.writtenEnd));
    if (!(after.isEmpty() || after == u"." || after == u"!")) {
        return false;
    }
    const QStringView before
        = trim(QStringView(m_text).sliced(m_words[k - 1].writtenEnd, w.start - m_words[k - 1].writtenEnd));
    return !before.isEmpty() && QStringView(u".!?").contains(before.back()) && !m_reading.opensTextLine(k);
}

/// Whether words `k` to `last` stand between a question's auxiliary and its verb: "Where did Zaid leave…?", "Has
/// Tendai sent it?", "Did Tendai Osei reply?", with the auxiliary opening the sentence or after its question word, and
/// a question mark closing it.
bool PersonContexts::subjectOfQuestion(qsizetype k, qsizetype last) const
{
    static const WordSet auxiliaries = wordList(u"persons.auxiliariesOfQuestions");
    static const WordSet questions = wordList(u"persons.questionWords");
    // What people do and programs do not: "Why does Zorblix crash?" asks about a program.
    static const WordSet acts = wordList(u"persons.actsAskedAbout");
    if (k < 1 || last + 1 >= m_words.size() || m_words[k].start - m_words[k - 1].writtenEnd != 1
        || !auxiliaries.contains(m_reading.key(m_words[k - 1]))) {
        return false;
    }
    const qsizetype verb = verbPastAnAdverbOfQuestions(last + 1);
    if (!m_personVerbs.followedByVerbLike(verb - 1) || !acts.contains(m_reading.key(m_words[verb]))) {
        return false;
    }
    const Word& auxiliary = m_words[k - 1];
    const bool opens = auxiliary.sentenceStart
        || (k >= 2 && m_words[k - 2].sentenceStart && questions.contains(m_reading.key(m_words[k - 2])));
    if (!opens) {
        return false;
    }
    for (qsizetype at = last + 1; at < m_words.size() && at <= last + 12; ++at) {
        const qsizetype end = m_words[at].writtenEnd;
        if (end < m_text.size() && m_text[end] == u'?') {
            return true;
        }
        if (m_reading.closesClause(m_words[at]) && m_text[end] != u',') {
            return false;
        }
    }
    return false;
}

/// Word `at`, or the one after it where `at` is a small word a question puts before its verb ("Has Whitcombe already
/// seen it?"); never past the text's last word.
qsizetype PersonContexts::verbPastAnAdverbOfQuestions(qsizetype at) const
{
    static const WordSet adverbs = wordList(u"persons.adverbsOfQuestions");
    return at + 1 < m_words.size() && !m_words[at].capitalised && adverbs.contains(m_reading.key(m_words[at])) ? at + 1
                                                                                                               : at;
}

/// Whether word `k` stands straight after the verb its sentence opens with, a question mark closing the sentence
/// ("Hat Sommer die Abrechnung geschickt?", "Did Okafor reply?"), read by the verb's language whatever the text's: a
/// conversation drafted in one language asks in another too.
PersonContexts::QuestionsVerb PersonContexts::verbAQuestionOpensWithBefore(qsizetype k) const
{
    static const WordSet englishVerbs = wordList(u"reading.englishAuxiliaries");
    static const WordSet germanVerbs = wordList(u"reading.germanVerbsOpeningQuestions");
    static const WordSet englishActs = wordList(u"persons.actsAskedAbout");
    static const WordSet germanActs = wordList(u"persons.germanActsAskedAbout");
    QuestionsVerb verb;
    if (k < 1 || k + 1 >= m_words.size() || !m_words[k - 1].sentenceStart
        || m_words[k].start - m_words[k - 1].writtenEnd != 1) {
        return verb;
    }
    verb.german = germanVerbs.contains(m_reading.key(m_words[k - 1]));
    if (!verb.german && !englishVerbs.contains(m_reading.key(m_words[k - 1]))) {
        return verb;
    }
    constexpr qsizetype reach = 12;
    for (qsizetype at = k + 1; at < m_words.size() && at <= k + reach; ++at) {
        const qsizetype end = m_words[at].writtenEnd;
        if (end < m_text.size() && m_text[end] == u'?') {
            verb.opens = true;
            // "Did Tendai Osei reply?": the verb may follow a second word of the name, which no dictionary holds.
            const auto actsAt = [&](qsizetype after) {
                return englishActs.contains(m_reading.key(m_words[verbPastAnAdverbOfQuestions(after)]));
            };
            verb.act = verb.german
                ? germanActs.contains(m_reading.key(m_words[at]))
                : (actsAt(k + 1)
                    || (k + 2 < m_words.size() && m_words[k + 1].capitalised && !TextReading::isAcronym(m_words[k + 1])
                        && m_reading.noWords(k + 1, k + 2) && actsAt(k + 2)));
            return verb;
        }
        if (m_reading.closesClause(m_words[at]) && (end >= m_text.size() || m_text[end] != u',')) {
            return verb;
        }
    }
    return verb;
}

/// Whether word `k` is joined by a conjunction to a given name that is no word, and a verb in the plural or one
/// of what people do follows the two.
bool PersonContexts::pairedWithSomeone(qsizetype k) const
{
    static const WordSet conjunctions = wordList(u"persons.conjunctionsPairingSomeone");
    static const WordSet plurals = wordList(u"persons.pluralVerbs");
    if (k + 3 >= m_words.size() || m_words[k + 1].capitalised || !conjunctions.contains(m_reading.key(m_words[k + 1]))
        || m_words[k + 1].start - m_words[k].writtenEnd != 1) {
        return false;
    }
    const Word& other = m_words[k + 2];
    return other.capitalised && !other.possessive && other.start - m_words[k + 1].writtenEnd == 1
        && m_lexicon.given.contains(m_reading.key(other)) && !m_lexicon.givenWords.contains(m_reading.key(other))
        && !m_lexicon.places.contains(m_reading.key(other))
        && (plurals.contains(m_reading.lowerWordAt(k + 3)) || m_personVerbs.personalVerbAfter(k + 2));
}

/// Whether the words `from` to `to` stand alone on their line, right under a line that a sign-off ends ("Thanks!",
/// "Regards,", "Un saludo").
/// Whether the run from `from` to `to` ends the text, but for a message's kisses, after the stop that closes a
/// sentence of at least three words.
bool PersonContexts::signsAfterLastSentence(qsizetype from, qsizetype to) const
{
    if (from < 3 || !m_words[from].sentenceStart) {
        return false;
    }
    const bool kisses = to + 1 == m_words.size() && !m_words[to].capitalised && m_words[to].text.size() <= 3
        && std::all_of(m_words[to].text.begin(), m_words[to].text.end(), [](QChar c) { return c == u'x'; });
    // "— Tavish (Membership Secretary)", "Treasa, owner": the writer's post may close the signature, in brackets
    // or after a comma, in a few words.
    const QStringView rest = trim(QStringView(m_text).sliced(m_words[to - 1].writtenEnd));
    const bool postInBrackets = rest.startsWith(u'(') && rest.endsWith(u')') && rest.size() <= 40
        && indexOfChar(rest, u'\n') < 0 && indexOfChar(rest, u'@') < 0;
    const bool postAfterComma = rest.startsWith(u',') && m_words.size() - to <= 3 && m_words.size() > to
        && std::none_of(rest.begin() + 1, rest.end(),
            [](QChar c) { return c.isDigit() || c == u'@' || c == u',' || c == u'\n' || c == u'(' || c == u':'; });
    if (to != m_words.size() && !kisses && !postInBrackets && !postAfterComma) {
        return false;
    }
    const qsizetype end = kisses ? m_words[to].writtenEnd : m_words[to - 1].writtenEnd;
    if (!postInBrackets && !postAfterComma && !trim(QStringView(m_text).sliced(end)).isEmpty()) {
        return false;
    }
    const Word& before = m_words[from - 1];
    const QStringView gap = QStringView(m_text).sliced(before.writtenEnd, m_words[from].start - before.writtenEnd);
    const QStringView stop = trim(gap);
    // A dash after the stop signs as well: "See you then. — Tavish".
    return gap.size() > stop.size() && !stop.isEmpty()
        && std::all_of(stop.begin(), stop.end(),
            [](QChar c) {
                return c == u'.' || c == u'?' || c == u'!' || c == u'\u2026' || c == u'\u2014' || c == u'\u2013'
                    || c == u' ' || c == u'-';
            })
        && stop.front() != u'-' && stop.front() != u'\u2014' && stop.front() != u'\u2013';
}

bool PersonContexts::aloneAfterSignOff(qsizetype from, qsizetype to, bool inCapitals) const
{
    if (from < 1 || !m_profile->greetings.contains(m_reading.key(m_words[from - 1]))) {
        return false;
    }
    const Word& before = m_words[from - 1];
    const QStringView gap = QStringView(m_text).sliced(before.writtenEnd, m_words[from].start - before.writtenEnd);
    const qsizetype after = m_words[to - 1].writtenEnd;
    const qsizetype lineEnd = to < m_words.size() ? m_words[to].start : m_text.size();
    return gap.contains(u'\n') && trim(gap).size() <= 2 && m_profile->greetings.contains(m_reading.key(before))
        && (lineEnd == m_text.size() || QStringView(m_text).sliced(after, lineEnd - after).contains(u'\n'))
        && !PersonVerbs::pronouns().contains(m_reading.key(m_words[from]))
        && !TextReading::addressNouns().contains(m_reading.key(m_words[from])) && !m_reading.namesATeam(from, to)
        && (inCapitals || !TextReading::isAcronym(m_words[from]));
}

/// "Message from Caspian:", "Respuesta de Paco:", "Nachricht von Ole:": whether the words `from` to `to` say whose
/// message the line opening with its noun quotes, with a colon after them.
bool PersonContexts::messageFrom(qsizetype from, qsizetype to) const
{
    static const WordSet messages = wordList(u"persons.messages");
    static const WordSet fromWords = wordList(u"persons.fromWordsOfMessages");
    if (from < 2 || !fromWords.contains(m_reading.key(m_words[from - 1]))
        || !messages.contains(m_reading.key(m_words[from - 2]))
        || !(m_words[from - 2].sentenceStart || m_reading.opensLine(from - 2))) {
        return false;
    }
    const qsizetype after = m_words[to - 1].writtenEnd;
    const QStringView rest = QStringView(m_text).sliced(after, std::min<qsizetype>(2, m_text.size() - after));
    return !rest.isEmpty() && trim(rest).startsWith(u':');
}

/// "— Ottavio Bianchi-Raines, Head of Sales", "… me la cambiaron. — Maite S.": whether the words `from` to `to`
/// sign a line or a quotation after a dash that opens the line or follows a sentence's end, and a comma or the
/// line's end follows them.
bool PersonContexts::signsAfterDash(qsizetype from, qsizetype to) const
{
    const qsizetype start = m_words[from].start;
    qsizetype k = start - 1;
    while (k >= 0 && m_text[k] == u' ') {
        --k;
    }
    if (k < 0 || (m_text[k] != u'\u2014' && m_text[k] != u'\u2013')) {
        return false;
    }
    qsizetype b = k - 1;
    while (b >= 0 && m_text[b] == u' ') {
        --b;
    }
    if (b >= 0 && m_text[b] != u'\n' && m_text[b] != u'.' && m_text[b] != u'!' && m_text[b] != u'?') {
        return false;
    }
    const qsizetype after = m_words[to - 1].writtenEnd;
    // "— Aiyana at Tidewater": the writer and the firm they answer for.
    const bool atFirm = to + 1 < m_words.size() && m_reading.lower(m_words[to]) == u"at" && m_words[to + 1].capitalised
        && m_words[to].start == after + 1 && m_words[to + 1].start == m_words[to].writtenEnd + 1;
    return after >= m_text.size() || m_text[after] == u',' || m_text[after] == u'\n'
        || (m_text[after] == u'.' && after + 1 >= m_text.size()) || atFirm;
}

/// Whether word `k` signs a line that a greeting or thanks opens: it follows a comma and ends the line.
bool PersonContexts::signsOffLine(qsizetype k) const
{
    const Word& w = m_words[k];
    if (k < 2 || !m_reading.commaBefore(k) || PersonVerbs::pronouns().contains(m_reading.key(w))
        || TextReading::addressNouns().contains(m_reading.key(w)) || TextReading::isAcronym(w)) {
        return false;
    }
    const qsizetype after = w.writtenEnd;
    const QStringView rest
        = QStringView(m_text).sliced(after, (k + 1 < m_words.size() ? m_words[k + 1].start : m_text.size()) - after);
    if (k + 1 < m_words.size() && !rest.contains(u'\n')) {
        return false;
    }
    for (qsizetype b = k - 1; b >= 0 && b >= k - 10; --b) {
        const qsizetype start = b > 0 ? m_words[b - 1].writtenEnd : 0;
        if (b == 0 || QStringView(m_text).sliced(start, m_words[b].start - start).contains(u'\n')) {
            return m_profile->greetings.contains(m_reading.key(m_words[b]));
        }
    }
    return false;
}

/// "Sven-Ole", "Anna-Lena", "Jean-Baptiste": two given names joined by a hyphen, which the lists hold apart.
bool PersonContexts::hyphenatedGiven(const Word& w) const
{
    const QStringView word = m_reading.lower(w);
    const qsizetype hyphen = indexOfChar(word, u'-');
    return hyphen > 1 && hyphen + 2 < word.size() && m_lexicon.given.contains(wordKey(word.left(hyphen)))
        && m_lexicon.given.contains(wordKey(word.mid(hyphen + 1)));
}

/// Whether word `k` is one of the commonest Vietnamese family names and the next is the middle name "Thi" or "Van",
/// written with their accents or without: the order of a Vietnamese name, which no other name has.
bool PersonContexts::vietnameseOrder(qsizetype k) const
{
    // "Le", "Do", "Ho" and "Ly" only with their accents: without, they are words of French and English too ("Le
    // Van Gogh du musée").
    static const WordSet families = wordList(u"persons.vietnameseFamilies");
    static const WordSet middles = wordList(u"persons.vietnameseMiddleNames");
    return k + 2 < m_words.size() && m_words[k].capitalised && m_words[k + 1].capitalised && m_words[k + 2].capitalised
        && families.contains(m_reading.key(m_words[k])) && middles.contains(m_reading.key(m_words[k + 1]))
        && m_words[k + 1].start - m_words[k].writtenEnd == 1 && m_words[k + 2].start - m_words[k + 1].writtenEnd == 1;
}

/// Whether word `k` follows a person found just before it and a conjunction ("Kasia or Wojtek"), or a comma where
/// the list goes on after it ("Dagny, Torvald, Ingrid"); "Hi Anna, Quorbix is down" is no list.
bool PersonContexts::listedAfterPerson(qsizetype k, const QList<NameToken>& out) const
{
    if (k < 1 || out.isEmpty() || out.last().hypotheses.isEmpty()
        || out.last().hypotheses.first().tag != NameTag::personalName) {
        return false;
    }
    if (k >= 2 && !m_words[k - 1].capitalised && TextReading::orWords().contains(m_reading.key(m_words[k - 1]))) {
        return out.last().end == m_words[k - 2].end;
    }
    const Word& w = m_words[k];
    const Word& before = m_words[k - 1];
    if (out.last().end != before.end || !m_reading.commaBefore(k)) {
        return false;
    }
    const qsizetype after = w.writtenEnd;
    return after >= m_text.size() || m_text[after] == u',' || m_text[after] == u'\n' || m_text[after] == u';'
        || (after + 1 < m_text.size() && m_text[after] == u' ' && m_text[after + 1] == u'(')
        || (k + 1 < m_words.size() && !m_words[k + 1].capitalised
            && TextReading::orWords().contains(m_reading.key(m_words[k + 1])));
}

/// Whether word `k` opens a clause after a comma, before a verb, in a list of clauses whose one before it was
/// opened by the person found last, also before a verb: "Harriet opened the meeting, Obi presented the figures".
bool PersonContexts::clauseLikeThePersonsBefore(qsizetype k, const QList<NameToken>& out) const
{
    if (k < 3 || out.isEmpty() || out.last().hypotheses.isEmpty()
        || out.last().hypotheses.first().tag != NameTag::personalName || !m_reading.commaBefore(k)
        || !m_personVerbs.followedByVerbLike(k)) {
        return false;
    }
    // Back to the person: the words of the clause before are lower case, at most six of them.
    qsizetype at = k - 1;
    while (at > 0 && k - at <= 6 && !m_words[at].capitalised) {
        --at;
    }
    const Word& someone = m_words[at];
    if (someone.end != out.last().end || !m_personVerbs.followedByVerbLike(at) || k - at < 3) {
        return false;
    }
    // The person opens the clause before: a sentence, a line, a colon or another comma stands before it.
    if (someone.sentenceStart || at == 0) {
        return true;
    }
    const QStringView gap
        = QStringView(m_text).sliced(m_words[at - 1].writtenEnd, someone.start - m_words[at - 1].writtenEnd);
    return gap.contains(u':') || gap.contains(u',') || gap.contains(u'\n');
}

/// Whether "from" and where people are from follow word `k`: a firm whose name ends in a word that closes firms'
/// names, the flat upstairs or next door, or a team or an office of ours ("from our Talent team", "from the
/// Leeds office").
bool PersonContexts::fromWhereSomeoneIs(qsizetype k) const
{
    if (fromAFirm(k)) {
        return true;
    }
    if (k + 2 >= m_words.size() || m_words[k + 1].capitalised || m_reading.lower(m_words[k + 1]) != u"from"
        || m_words[k + 2].start - m_words[k + 1].writtenEnd != 1) {
        return false;
    }
    static const WordSet nearby = wordList(u"persons.nearby");
    if (!m_words[k + 2].capitalised && nearby.contains(m_reading.key(m_words[k + 2]))) {
        return true;
    }
    static const WordSet owners = wordList(u"persons.ownersOfWhereSomeoneIs");
    static const WordSet groups = wordList(u"persons.groupsOfWhereSomeoneIs");
    if (m_words[k + 2].capitalised || !owners.contains(m_reading.key(m_words[k + 2]))) {
        return false;
    }
    for (qsizetype at = k + 3; at < m_words.size() && at <= k + 5; ++at) {
        if (!joinable(m_text, m_words[at - 1].writtenEnd, m_words[at].start)) {
            return false;
        }
        if (!m_words[at].capitalised && groups.contains(m_reading.key(m_words[at]))) {
            return at > k + 3;
        }
    }
    return false;
}

/// "Earl Grey", "May Day", "Autumn Mixer", "Joy Division": in English a given name that is also a word, before a
/// common word no list knows as a surname, names a drink, a day, an event or a band; someone greeted, cued or
/// saying something by such a name stays someone ("Hi Rose Garden", "ask Amber Field", "Hope Morning said").
bool PersonContexts::givenWordBeforeCommonWord(qsizetype from, qsizetype to, bool greeted) const
{
    if (to - from != 2 || m_language != english || greeted
        || !m_lexicon.givenWords.contains(m_reading.key(m_words[from]))
        || !(m_reading.dictionarySpellings(m_words[from]) & englishWord) || !m_reading.commonWordsOnly(to - 1, to)
        || m_words[to - 1].possessive) {
        return false;
    }
    const bool cued = from > 0 && m_profile->personCues.contains(m_reading.key(m_words[from - 1]));
    return !cued && !m_personVerbs.followedBySayingVerb(to - 1) && !m_personVerbs.followedByPersonVerb(to - 1)
        && !m_personVerbs.followedByModal(to - 1);
}

/// "Grace Kim from Stripe joined the call", "Dev from Brightwater asked": right after someone's name, "from" says
/// whom they work for, where the town they come from is mostly one a list knows ("Tom from Leeds") or is shaped
/// like one ("from Kettlewick"). 1 for a firm, -1 for a team named with common words, a plural, a gerund or
/// several of them ("from Planning", "from Customer Services"), which is neither a firm nor a town, and 0 where
/// the words after "from" are none of these or follow no one.
int PersonContexts::personIsFrom(qsizetype from, qsizetype to, const QList<NameToken>& out) const
{
    if (m_language != english || from < 2 || to - from > 3 || out.isEmpty() || m_words[from - 1].capitalised
        || m_reading.lower(m_words[from - 1]) != u"from" || m_words[from].start - m_words[from - 1].writtenEnd != 1) {
        return 0;
    }
    const NameToken& before = out.last();
    if (before.hypotheses.isEmpty() || before.hypotheses.first().tag != NameTag::personalName
        || before.end != m_words[from - 2].end || m_words[from - 1].start - m_words[from - 2].writtenEnd != 1) {
        return 0;
    }
    const Lexicon& l = m_lexicon;
    const Word& first = m_words[from];
    const Word& last = m_words[to - 1];
    const Phrase joined = m_reading.phrase(from, to);
    if (first.possessive || last.possessive || m_reading.isStop(first) || l.places.contains(joined)
        || l.worldPlaces.contains(joined) || l.given.contains(m_reading.key(first))
        || TextReading::departments().contains(m_reading.key(first)) || l.neverNames.contains(m_reading.key(first))
        || m_reading.namesATeam(from, to)) {
        return 0;
    }
    for (qsizetype k = from; k < to; ++k) {
        const WordKey& word = m_reading.key(m_words[k]);
        if ((l.given.contains(word) || l.places.contains(word)) && !l.organizations.contains(word)) {
            return 0;
        }
    }
    if (m_reading.commonWordsOnly(from, to)) {
        return to - from == 1 && !m_reading.lower(first).endsWith(u"ing") && !m_wordForms.looksLikeCommonNoun(last)
                && !WordForms::hasAbstractEnding(last)
            ? 1
            : -1;
    }
    return TextReading::hasEnglishTownEnding(last) || WordForms::hasAbstractEnding(last)
            || m_wordForms.looksLikeCommonNoun(last)
        ? 0
        : 1;
}

/// Whether a short bracket of capitalised words follows word `k` and closes its line: a signature's role,
/// "(Support Engineer)", "(Head of Sales)".
bool PersonContexts::roleInBracketsCloses(qsizetype k) const
{
    const qsizetype open = m_words[k].writtenEnd;
    if (open + 2 >= m_text.size() || m_text[open] != u' ' || m_text[open + 1] != u'(' || !m_text[open + 2].isUpper()) {
        return false;
    }
    // A role is short: the bracket is looked for only that far, whatever the text's length.
    const qsizetype close
        = indexOfChar(QStringView(m_text).first(std::min<qsizetype>(m_text.size(), open + 41)), u')', open + 2);
    if (close < 0) {
        return false;
    }
    const QStringView inside = QStringView(m_text).sliced(open + 2, close - open - 2);
    const qsizetype lineEnd = indexOfChar(m_text, u'\n', close + 1);
    const QStringView rest
        = trim(QStringView(m_text).sliced(close + 1, (lineEnd < 0 ? m_text.size() : lineEnd) - close - 1));
    return rest.isEmpty()
        && std::none_of(inside.begin(), inside.end(), [](QChar c) { return c.isDigit() || c == u'@'; });
}

/// "Fraser from Ellwood Brandt Recruitment", "Yaw from Skylark Fibre": whether a firm's name follows word `k` and
/// "from", ending in a word that closes firms' names.
bool PersonContexts::fromAFirm(qsizetype k) const
{
    if (k + 2 >= m_words.size() || m_words[k + 1].capitalised || m_reading.lower(m_words[k + 1]) != u"from"
        || m_words[k + 2].start - m_words[k + 1].writtenEnd != 1) {
        return false;
    }
    for (qsizetype at = k + 2; at < m_words.size() && at <= k + 5 && m_words[at].capitalised; ++at) {
        // "Ifechukwu from Salt & Barley", "Darragh from Harrow Glass": a firm the kind of a small one closes, or
        // whose two words an ampersand joins, is one too.
        if (at > k + 2 && m_language == english && m_wordForms.ampersandBetween(at - 1, at)) {
            return true;
        }
        if (at > k + 2 && !joinable(m_text, m_words[at - 1].writtenEnd, m_words[at].start)) {
            return false;
        }
        if (at > k + 2
            && (m_reading.isSuffix(m_words[at])
                || (m_language == english && m_wordForms.closesSmallFirm(k + 2, at + 1)))) {
            return true;
        }
    }
    return false;
}

} // namespace corvane::detector
