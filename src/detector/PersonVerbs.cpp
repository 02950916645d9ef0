#include "detector/PersonVerbs.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {
/// "ist die Isar frei?", "Watzmann ist bis 12 Uhr belegt", "Is Errigal free after lunch?", "la Vilaine est
/// réservée": whether the clause says of word `k` itself that it is free or taken, which a room, a desk or a slot
/// is and a river or a mountain never. A town is full as a store is, and free of work on a holiday ("in Köln ist
/// frei"), so a name the lists know as a town's (`listed`) is a room only where it is said to be taken.
/// The verb stands right after the name, the state a few words on, or the verb opens the question and the state
/// follows the name.
bool PersonVerbs::saidToBeFreeOrTaken(qsizetype k, bool listed) const
{
    static const WordSet taken = wordList(u"persons.taken");
    static const WordSet free = wordList(u"persons.free");
    const auto said = [&](qsizetype r) {
        return taken.contains(m_reading.key(m_words[r])) || (!listed && free.contains(m_reading.key(m_words[r])));
    };
    static const WordSet copulas = wordList(u"persons.copulas");
    static const WordSet articles = wordList(u"persons.articlesOfRooms");
    if (k + 1 < m_words.size() && m_reading.onlyBlanksBetween(k, k + 1)
        && copulas.contains(m_reading.key(m_words[k + 1]))) {
        for (qsizetype r = k + 2; r < m_words.size() && r - k <= 5 && m_reading.onlyBlanksBetween(r - 1, r); ++r) {
            if (said(r)) {
                return true;
            }
        }
    }
    qsizetype verb = k - 1;
    if (verb >= 1 && articles.contains(m_reading.key(m_words[verb])) && m_reading.onlyBlanksBetween(verb, verb + 1)) {
        --verb;
    }
    return verb >= 0 && verb < k && copulas.contains(m_reading.key(m_words[verb])) && m_reading.startsClause(verb)
        && k + 1 < m_words.size() && m_reading.onlyBlanksBetween(k, k + 1) && said(k + 1);
}

/// Whether word `k` follows, with only blanks between, a relation or a post that a possessive opens: "my wife
/// Tegen", "our new intern Blessing", "their admin Precious", "his mam Honor". Whom one's wife or intern is can
/// only be someone, so the name may be a word too.
bool PersonVerbs::ownedRelationBefore(qsizetype k) const
{
    static const WordSet owners = wordList(u"persons.ownersOfRelations");
    // Parents go unnamed mostly ("my mum"), and a boss, a doctor or a coach may be a program or a bus.
    static const WordSet relations = wordList(u"persons.relations");
    // Posts only people hold; a client's, a patient's or an admin's name may be a portal's or a console's.
    static const WordSet posts = wordList(u"persons.postsOfColleagues");
    static const WordSet epithets = wordList(u"persons.epithets");
    // "mi nieto Antón", "ma fille Capucine": French and Spanish put the possessive right before the relative too.
    static const WordSet ownersAbroad = wordList(u"persons.ownersAbroad");
    static const WordSet relationsAbroad = wordList(u"persons.relationsAbroad");
    const bool abroad = m_language == french || m_language == spanish;
    if ((m_language != english && !abroad) || k < 2) {
        return false;
    }
    const Word& role = m_words[k - 1];
    const auto spaced = [this](const Word& before, const Word& after) {
        return after.start - before.writtenEnd == 1 && m_text[before.writtenEnd] == u' ';
    };
    if (abroad) {
        return !role.capitalised && spaced(role, m_words[k]) && relationsAbroad.contains(m_reading.key(role))
            && !m_words[k - 2].capitalised && spaced(m_words[k - 2], role)
            && ownersAbroad.contains(m_reading.key(m_words[k - 2]));
    }
    if (role.capitalised || !spaced(role, m_words[k])
        || !(relations.contains(m_reading.key(role)) || posts.contains(m_reading.key(role)))) {
        return false;
    }
    qsizetype owner = k - 2;
    if (owner >= 1 && !m_words[owner].capitalised && epithets.contains(m_reading.key(m_words[owner]))
        && spaced(m_words[owner], role)) {
        --owner;
    }
    const Word& o = m_words[owner];
    return owners.contains(m_reading.key(o)) && spaced(o, m_words[owner + 1]);
}

/// Whether word `k` opens a question that a chat's line asks, up to its question mark on the same line: "is the
/// room free at 11?", "can someone cover Friday?", "kann jemand…?", "quelqu'un peut…?", "¿alguien puede…?".
bool PersonVerbs::asksInChat(qsizetype k) const
{
    static const WordSet openings = wordList(u"persons.questionOpenings");
    if (!openings.contains(m_reading.key(m_words[k]))) {
        return false;
    }
    const qsizetype end = m_reading.mayHoldMark(u'\n') ? m_text.indexOf(u'\n', m_words[k].start) : -1;
    const QStringView line
        = QStringView(m_text).sliced(m_words[k].start, (end < 0 ? m_text.size() : end) - m_words[k].start);
    return indexOfChar(line, u'?') >= 0;
}

/// Whether a lower-case word that may be a verb follows word `k`: none of the language's grammar words.
/// `stopWordsToo`: the words a capital at a sentence's start says little about count, as most of them are verbs
/// ("call", "send", "check").
bool PersonVerbs::followedByVerbLike(qsizetype k, bool stopWordsToo) const
{
    if (k + 1 >= m_words.size()) {
        return false;
    }
    const Word& next = m_words[k + 1];
    static const WordSet grammar = wordList(u"persons.grammarWords");
    return !next.capitalised && next.start - m_words[k].writtenEnd == 1 && !grammar.contains(m_reading.key(next))
        && (stopWordsToo || !m_reading.isStop(next)) && !m_reading.isSuffix(next);
}

/// The verbs of taking data out of where it is kept: exporting, importing, downloading.
const WordSet& PersonVerbs::takingVerbs()
{
    static const WordSet set = wordList(u"persons.takingVerbs");
    return set;
}

/// The verbs of paying, ordering and booking, through whatever does it for someone.
const WordSet& PersonVerbs::payingVerbs()
{
    static const WordSet set = wordList(u"persons.payingVerbs");
    return set;
}

/// Whether a word of `verbs` stands in the clause around word `at`: up to five words before it, or up to
/// three after it, where German puts its participle ("bei Amazon günstiger gefunden"), with no punctuation
/// between ("bei Amazon gefunden, sie arbeitet bei Amazon").
bool PersonVerbs::verbNear(qsizetype at, const WordSet& verbs) const
{
    const auto joined = [this](qsizetype k) {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[k + 1].start - m_words[k].writtenEnd);
        return std::none_of(gap.begin(), gap.end(), [](QChar c) { return c.isPunct(); });
    };
    for (qsizetype k = at - 1; k >= 1 && k >= at - 5 && joined(k - 1); --k) {
        if (verbs.contains(m_reading.key(m_words[k - 1]))) {
            return true;
        }
    }
    for (qsizetype k = at; k + 1 < m_words.size() && k < at + 3 && joined(k); ++k) {
        if (!m_words[k + 1].capitalised && verbs.contains(m_reading.key(m_words[k + 1]))) {
            return true;
        }
    }
    return false;
}

/// The word after word `k` is a modal verb, with only a blank between: "Mark will", "Grant can".
bool PersonVerbs::followedByModal(qsizetype k) const
{
    static const WordSet modals = wordList(u"persons.modals");
    return k + 1 < m_words.size() && m_words[k + 1].start - m_words[k].writtenEnd == 1 && !m_words[k + 1].capitalised
        && modals.contains(m_reading.key(m_words[k + 1]));
}

/// The pronouns a capital at a sentence's start or in a greeting gives a name's look: "Nobody asked", "Bonjour à
/// Tous", "Hola a Todos".
const WordSet& PersonVerbs::pronouns()
{
    static const WordSet set = wordList(u"persons.pronouns");
    return set;
}

/// Whether the word after word `k`, a capitalised word of its own, is a verb only people do, with only a blank
/// between; a word in capitals ("IT asked"), a code identifier and a pronoun ("Nobody asked") are nobody's name.
bool PersonVerbs::followedByPersonOnlyVerb(qsizetype k) const
{
    const Word& w = m_words[k];
    if (k + 1 >= m_words.size() || m_words[k + 1].capitalised || m_words[k + 1].start - w.writtenEnd != 1
        || w.text.size() < 3 || !w.text[1].isLower() || m_reading.isCodeIdentifier(w)) {
        return false;
    }
    static const WordSet verbs = wordList(u"persons.personOnlyVerbs");
    // "Customers asked", "Users want", "Staff agreed": the people a firm deals with, and English plurals, are
    // many people and none by name.
    static const WordSet many = wordList(u"persons.groupsOfPeople");
    const bool plural = m_language == english && m_reading.lower(w).endsWith(u's');
    // "Ikechukwu says the van is booked": English nouns say things too ("Policy says", "Research shows"), so
    // only a word with no noun's ending.
    static const WordSet saying = wordList(u"persons.saysSaid");
    static const Endings nounEnds { u"cy"_qs, u"ch"_qs, u"ge"_qs, u"ce"_qs, u"ry"_qs, u"ly"_qs, u"al"_qs };
    const bool says = m_language == english && saying.contains(m_reading.key(m_words[k + 1]))
        && !m_wordForms.looksLikeCommonNoun(w) && !WordForms::hasAbstractEnding(w) && !nounEnds.any(m_reading.lower(w));
    // "Yerlan se incorpora al equipo", "Osagie se encarga del turno": who joins a team or takes a task on.
    static const WordSet reflexiveActs = wordList(u"persons.spanishActsOfTakingOn");
    const bool joins = m_language == spanish && m_reading.lower(m_words[k + 1]) == u"se" && k + 2 < m_words.size()
        && !m_words[k + 2].capitalised && m_words[k + 2].start - m_words[k + 1].writtenEnd == 1
        && reflexiveActs.contains(m_reading.key(m_words[k + 2]));
    return (verbs.contains(m_reading.key(m_words[k + 1])) || says || joins) && !pronouns().contains(m_reading.key(w))
        && !TextReading::departments().contains(m_reading.key(w)) && !m_lexicon.neverNames.contains(m_reading.key(w))
        && !TextReading::addressNouns().contains(m_reading.key(w)) && !many.contains(m_reading.key(w)) && !plural;
}

/// "Lyle fixed his bike", "Tammy said she'd ring", "Blessing is on her way": English gives people, and nothing
/// else a sentence names, "he" and "she"; word `k`, the end of a clause's subject, is followed by its verb and, in
/// the same clause, by one of them. "Her" alone is also whom a firm writes to ("Tesco sent her a voucher"), so it
/// counts only after a preposition; "Earl Grey is her favourite" says what something is to someone.
bool PersonVerbs::referredToByPronoun(qsizetype k) const
{
    if (m_language != english || !followedByVerbLike(k)) {
        return false;
    }
    static const WordSet personal = wordList(u"persons.personalPronouns");
    static const WordSet before = wordList(u"persons.prepositionsBeforePronouns");
    static const WordSet being = wordList(u"persons.isWasOfPronouns");
    if (k + 2 < m_words.size() && being.contains(m_reading.key(m_words[k + 1])) && !m_words[k + 2].capitalised
        && (m_reading.lower(m_words[k + 2]) == u"her" || m_reading.lower(m_words[k + 2]) == u"his")) {
        return false;
    }
    // "Will is on parental leave, so Ezinne covers his tickets", "Grace has offered again, bless her": past a
    // comma or a dash the sentence still speaks of its subject, and "he" or "she" there still says it is someone.
    if (pronounLaterInSentence(k)) {
        return true;
    }
    for (qsizetype at = k + 1; at < m_words.size() && at <= k + 7; ++at) {
        const Word& w = m_words[at];
        const QStringView gap
            = QStringView(m_text).sliced(m_words[at - 1].writtenEnd, w.start - m_words[at - 1].writtenEnd);
        if (w.capitalised || std::any_of(gap.begin(), gap.end(), [](QChar c) {
                return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u'\n'
                    || c == u'(' || c == u'"' || c == u'“';
            })) {
            return false;
        }
        if (personal.contains(m_reading.key(w))
            || (m_reading.lower(w) == u"her" && !m_words[at - 1].capitalised
                && before.contains(m_reading.key(m_words[at - 1])))) {
            return true;
        }
    }
    return false;
}

/// Whether word `k` is followed by a verb of thinking, with only a blank between.
bool PersonVerbs::thinksAsSomeone(qsizetype k) const
{
    static const WordSet thinking = wordList(u"persons.thinkingVerbs");
    if (thinking.contains(m_reading.lowerWordAt(k + 1))) {
        return true;
    }
    // "Heath asks whether…", "Marigold asks the choir to…", "Comfort thanks the bakers": someone asks a question
    // or asks people, and thanks them; a program asks for a thing or to do one ("Setup asks for the key"), and
    // "Huge thanks to…" are the thanks themselves.
    // "Linnet is helping after lunch", "Bracken is judging the jam": what people are busy doing for others.
    static const WordSet being = wordList(u"persons.isWasOfThinking");
    static const WordSet helping = wordList(u"persons.helpingActs");
    if (being.contains(m_reading.lowerWordAt(k + 1)) && k + 2 < m_words.size()
        && helping.contains(m_reading.lowerWordAt(k + 2))) {
        return true;
    }
    static const WordSet asking = wordList(u"persons.asksThanks");
    static const WordSet forWhat = wordList(u"persons.forOrTo");
    const WordKey after = k + 2 < m_words.size() ? m_reading.lowerWordAt(k + 2) : WordKey {};
    return asking.contains(m_reading.lowerWordAt(k + 1)) && !after.text.isEmpty() && !forWhat.contains(after);
}

/// Whether "he", "she" or one of their forms stands after word `k` in its sentence, which only a full stop, a
/// question or an exclamation, a new line or a quotation ends.
bool PersonVerbs::pronounLaterInSentence(qsizetype k) const
{
    static const WordSet personal = wordList(u"persons.personalPronounsLater");
    static const WordSet before = wordList(u"persons.prepositionsBeforePronounsLater");
    for (qsizetype at = k + 1; at < m_words.size(); ++at) {
        const Word& w = m_words[at];
        const QStringView gap
            = QStringView(m_text).sliced(m_words[at - 1].writtenEnd, w.start - m_words[at - 1].writtenEnd);
        if (w.sentenceStart || std::any_of(gap.begin(), gap.end(), [](QChar c) {
                return c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u'"' || c == u'“';
            })) {
            return false;
        }
        // "Her" alone is also whom a firm writes to ("sent her a voucher"); after a preposition it is whose, and
        // closing its clause ("thank her.") it is whom, with nothing after it that a firm sends.
        const bool closing = w.writtenEnd >= m_text.size()
            || (!m_text[w.writtenEnd].isLetterOrNumber() && m_text[w.writtenEnd] != u' ');
        if (!w.capitalised
            && (personal.contains(m_reading.key(w))
                || (m_reading.lower(w) == u"her"
                    && (closing
                        || (!m_words[at - 1].capitalised && before.contains(m_reading.key(m_words[at - 1]))))))) {
            return true;
        }
    }
    return false;
}

/// The word after word `k` says what someone said or asked, with only a blank between.
bool PersonVerbs::followedBySayingVerb(qsizetype k) const
{
    static const WordSet verbs = wordList(u"persons.sayingVerbs");
    return k + 1 < m_words.size() && m_words[k + 1].start - m_words[k].writtenEnd == 1 && !m_words[k + 1].capitalised
        && verbs.contains(m_reading.key(m_words[k + 1]));
}

/// Whether word `from` follows a preposition that follows a verb of working for someone.
bool PersonVerbs::afterEmploymentVerb(qsizetype from) const
{
    static const WordSet prepositions = wordList(u"persons.employmentPrepositions");
    static const WordSet verbs = wordList(u"persons.employmentVerbs");
    return from >= 2 && !m_words[from - 1].capitalised && prepositions.contains(m_reading.key(m_words[from - 1]))
        && (!m_words[from - 2].capitalised || m_words[from - 2].sentenceStart)
        && verbs.contains(m_reading.key(m_words[from - 2]));
}

bool PersonVerbs::actsAsSomeone(qsizetype k, bool wordLike) const
{
    const WordKey next = m_reading.lowerWordAt(k + 1);
    if (next.text.isEmpty()) {
        return false;
    }
    if (TextReading::fromWords().contains(next)) {
        return m_reading.fromATeam(k);
    }
    static const WordSet being = wordList(u"persons.copulasOfActs");
    if (wordLike) {
        // "Rocío estará de vacaciones", "Clémence sera absente": a word is not away, off sick or on leave.
        static const WordSet absent = wordList(u"persons.absent");
        static const WordSet leave = wordList(u"persons.leave");
        static const WordSet on = wordList(u"persons.onLeave");
        // "Moira and Callum McAuley own it": listed with someone's full name.
        static const WordSet conjunctions = wordList(u"persons.conjunctionsOfActs");
        if (conjunctions.contains(next) && k + 3 < m_words.size() && m_words[k + 2].capitalised
            && m_words[k + 3].capitalised && m_lexicon.given.contains(m_reading.key(m_words[k + 2]))
            && !m_lexicon.givenWords.contains(m_reading.key(m_words[k + 2]))
            && joinable(m_text, m_words[k + 2].writtenEnd, m_words[k + 3].start) && !m_reading.isSuffix(m_words[k + 3])
            && !m_reading.isHeadWord(m_words[k + 3])) {
            return true;
        }
        const WordKey then = m_reading.lowerWordAt(k + 2);
        if (!being.contains(next) || then.text.isEmpty()) {
            return false;
        }
        const WordKey after = on.contains(then) ? m_reading.lowerWordAt(k + 3) : WordKey {};
        return absent.contains(then) || (!after.text.isEmpty() && leave.contains(after)) || outOfWork(k + 2);
    }
    if (m_profile->personFollowers.contains(next) || TextReading::peoplesActs().contains(next)) {
        return true;
    }
    // "Eudora et Hollis sont absents": listed with someone else's given name.
    static const WordSet conjunctions = wordList(u"persons.conjunctionsOfActsAfter");
    if (conjunctions.contains(next) && k + 2 < m_words.size() && m_words[k + 2].capitalised
        && m_words[k + 2].start - m_words[k + 1].writtenEnd == 1
        && m_lexicon.given.contains(m_reading.key(m_words[k + 2]))
        && !m_lexicon.givenWords.contains(m_reading.key(m_words[k + 2]))) {
        return true;
    }
    // A town is somewhere too ("Lincoln is in Nebraska"), and a product is in beta or on hold: what a person is
    // that nothing else is are away, off sick or in a place one names.
    if (m_lexicon.places.contains(m_reading.key(m_words[k]))) {
        return false;
    }
    static const WordSet awayOrWhen = wordList(u"persons.awayOrWhen");
    static const WordSet in = wordList(u"persons.inOrAt");
    static const WordSet articles = wordList(u"persons.articlesOfPlaces");
    static const WordSet spots = wordList(u"persons.spotsOfSomeone");
    const WordKey then = m_reading.lowerWordAt(k + 2);
    if (!being.contains(next) || then.text.isEmpty()) {
        return false;
    }
    if (awayOrWhen.contains(then) || (m_language == english && endsIn(then.text, u"ing"_qs)) || outOfWork(k + 2)) {
        return true;
    }
    // "Tiwaloluwa is coeliac", "Oyelade was delighted": what only a body or a mind is.
    static const WordSet states = wordList(u"persons.statesOfHealth");
    if (m_language == english && states.contains(then)) {
        return true;
    }
    if (!in.contains(then)) {
        return false;
    }
    // "is in Singapore", "is in the office", "est en réunion"; "is in beta" and "is in the backlog" are a
    // product's.
    qsizetype at = k + 3;
    if (at < m_words.size() && !m_words[at].capitalised && articles.contains(m_reading.key(m_words[at]))) {
        ++at;
    }
    if (at >= m_words.size()) {
        return false;
    }
    const Word& spot = m_words[at];
    return spot.capitalised ? !m_reading.isStop(spot) && !m_lexicon.neverNames.contains(m_reading.key(spot))
                            : spots.contains(m_reading.key(spot));
}

/// Whether the words `from` to `to` follow a birthday's wish with no comma between and end their sentence:
/// "Happy Birthday Tegwen!!", "Feliz cumpleaños Aritz".
bool PersonVerbs::birthdayWish(qsizetype from, qsizetype to) const
{
    static const WordSet birthdays = wordList(u"persons.birthdays");
    static const WordSet wishing = wordList(u"persons.wishing");
    if (from < 2 || m_words[from].start - m_words[from - 1].writtenEnd != 1
        || !birthdays.contains(m_reading.key(m_words[from - 1]))
        || !wishing.contains(m_reading.key(m_words[from - 2]))) {
        return false;
    }
    const qsizetype after = m_words[to - 1].writtenEnd;
    const QStringView rest
        = trim(QStringView(m_text).sliced(after, (to < m_words.size() ? m_words[to].start : m_text.size()) - after));
    return (to == m_words.size() && rest.isEmpty()) || rest.startsWith(u'!') || rest.startsWith(u'.');
}

/// Whether a verb of what people do comes right after word `k`, after the auxiliaries and adverbs that may stand
/// before it: "have both asked", "has already left", "will check".
bool PersonVerbs::personalVerbAfter(qsizetype k) const
{
    static const WordSet helpers = wordList(u"persons.helperVerbs");
    qsizetype at = k + 1;
    while (at < m_words.size() && at <= k + 3 && !m_words[at].capitalised
        && m_words[at].start - m_words[at - 1].writtenEnd == 1 && helpers.contains(m_reading.key(m_words[at]))) {
        ++at;
    }
    if (at + 2 < m_words.size() && m_reading.lowerWordAt(at).text == u"be") {
        // "Ultan and Cathaoir will be your crew": what only people are to someone.
        static const WordSet whose = wordList(u"persons.whoseCrews");
        static const WordSet crews = wordList(u"persons.crews");
        const WordKey determiner = m_reading.lowerWordAt(at + 1);
        const WordKey noun = m_reading.lowerWordAt(at + 2);
        if (whose.contains(determiner) && (crews.contains(noun) || peoplesRoles().contains(noun))) {
            return true;
        }
    }
    return at < m_words.size() && !m_words[at].capitalised && m_words[at].start - m_words[at - 1].writtenEnd == 1
        && (TextReading::peoplesActs().contains(m_reading.key(m_words[at]))
            || m_profile->personFollowers.contains(m_reading.key(m_words[at])));
}

/// "Jun-seo and Aroha have both asked", "Tendai et Wiremu sont partis": two names that no list knows and no
/// dictionary holds, opening a clause joined by a conjunction, and what they then do is what people do.
bool PersonVerbs::pairActs(qsizetype k) const
{
    static const WordSet conjunctions = wordList(u"persons.conjunctionsOfPairs");
    if (!m_reading.startsClause(k) || k + 2 >= m_words.size() || m_words[k + 1].capitalised
        || !conjunctions.contains(m_reading.key(m_words[k + 1])) || !m_reading.noWords(k, k + 1)) {
        return false;
    }
    const Word& other = m_words[k + 2];
    const bool someone = !m_lexicon.givenWords.contains(m_reading.key(other))
        && (m_lexicon.given.contains(m_reading.key(other))
            || (!m_reading.isKnownWord(other) && m_reading.noWords(k + 2, k + 3)));
    return other.capitalised && !other.possessive && someone && !TextReading::isAcronym(m_words[k])
        && !TextReading::isAcronym(other) && m_words[k + 1].start - m_words[k].writtenEnd == 1
        && other.start - m_words[k + 1].writtenEnd == 1 && personalVerbAfter(k + 2);
}

/// Whether the lower-case word after word `k` reads as a verb that has a subject. English puts nouns after a name
/// as well ("Eudora launch slipped"), so there only a verb's ending or a common irregular past counts; the other
/// languages put what describes a name after it with a preposition.
bool PersonVerbs::followedByVerbOfSomeone(qsizetype k) const
{
    if (m_language != english) {
        return true;
    }
    // "Anneli already has the laptop", "Ilse just rang": an adverb of time may stand between the subject and its
    // verb.
    static const WordSet adverbs = wordList(u"persons.adverbsBeforeAPast");
    qsizetype at = k + 1;
    if (adverbs.contains(m_reading.key(m_words[at])) && at + 1 < m_words.size() && !m_words[at + 1].capitalised
        && m_words[at + 1].start - m_words[at].writtenEnd == 1) {
        ++at;
    }
    const QStringView next = m_reading.lower(m_words[at]);
    // "Maciej is on leave", "Erlend was brilliant", "Tuomas has the keys": the auxiliaries have a subject too.
    static const WordSet pasts = wordList(u"persons.pastsOfSomeone");
    return pasts.contains(m_reading.key(m_words[at])) || endsIn(next, u"ed"_qs)
        || (endsIn(next, u"s"_qs) && !endsIn(next, u"ss"_qs) && next.size() > 3);
}

/// "el cumpleaños de Henar", "l'anniversaire de Capucine", "die Taufe von Jonte": whether word `from` follows a day
/// in someone's life and the word that says whose.
bool PersonVerbs::afterLifeEvent(qsizetype from) const
{
    static const WordSet whose = wordList(u"persons.whoseEvent");
    static const WordSet events = wordList(u"persons.lifeEvents");
    return from >= 2 && !m_words[from - 1].capitalised && whose.contains(m_reading.key(m_words[from - 1]))
        && m_words[from].start - m_words[from - 1].writtenEnd == 1
        && m_words[from - 1].start - m_words[from - 2].writtenEnd == 1
        && events.contains(m_reading.key(m_words[from - 2]));
}

/// "hey it's Oğuz, new number", "Hola, soy Maider", "Salut, c'est Ysée !": whether word `from` is who a message
/// says it is from, right after "it's" and its like, and ends the clause or says where the writer is from.
/// `to`: the end of the name, whose last word the clause's end or "from" follows ("soy Dzifa Amedzro, busco…").
bool PersonVerbs::introducesSelf(qsizetype from, qsizetype to) const
{
    static const WordSet selves = wordList(u"persons.iAmIntroducing");
    if (from < 1 || (m_words[from - 1].capitalised && !selves.contains(m_reading.key(m_words[from - 1])))
        || m_words[from].start - m_words[from - 1].writtenEnd != 1 || from + 1 > m_words.size()) {
        return false;
    }
    static const WordSet itIs = wordList(u"persons.itIsMe");
    // "it's" is split as a possessive.
    const Word& before = m_words[from - 1];
    // "Hi, this is Senga at the vets": a call's or a message's way of saying who speaks.
    const bool thisIs = from >= 2 && m_reading.lower(before) == u"is" && m_reading.lower(m_words[from - 2]) == u"this"
        && !m_words[from - 2].possessive && m_words[from - 1].start - m_words[from - 2].writtenEnd == 1
        && (m_reading.startsClause(from - 2)
            || (from >= 3 && m_profile->greetings.contains(m_reading.key(m_words[from - 3]))));
    if (!thisIs
        && (!(itIs.contains(m_reading.key(before)) || (before.possessive && m_reading.lower(before) == u"it"))
            || (from >= 2 && !m_reading.startsClause(from - 1)
                && !m_profile->greetings.contains(m_reading.key(m_words[from - 2]))))) {
        return false;
    }
    const qsizetype last = to - 1;
    if (last + 1 == m_words.size()) {
        return true;
    }
    // "it's Kemi at Harrow Glass", "this is Senga from the vets", "soy Maider de Txoko".
    static const WordSet froms = wordList(u"persons.fromOrAt");
    return m_reading.closesClause(m_words[last])
        || (!m_words[last + 1].capitalised && froms.contains(m_reading.key(m_words[last + 1]))
            && m_words[last + 1].start - m_words[last].writtenEnd == 1);
}

/// "Hi team, Kjersti here — quick reminder", "Fenja hier, kurz zur Info", "Quique aquí.": whether word `from` opens
/// its clause and says who writes, with "here" and the end of the clause after it.
bool PersonVerbs::namesSelfHere(qsizetype from) const
{
    static const WordSet here = wordList(u"persons.here");
    if (from + 1 >= m_words.size() || !here.contains(m_reading.key(m_words[from + 1]))
        || m_words[from + 1].start - m_words[from].writtenEnd != 1 || !m_reading.startsClause(from)) {
        return false;
    }
    const qsizetype end = m_words[from + 1].writtenEnd;
    if (end >= m_text.size()) {
        return true;
    }
    const QStringView rest = QStringView(m_text).sliced(end, std::min<qsizetype>(3, m_text.size() - end));
    // "Oluwadamilare here from Bramley Bakes": here from the firm one writes for.
    const bool fromAFirm = from + 3 < m_words.size() && m_reading.lower(m_words[from + 2]) == u"from"
        && m_words[from + 2].start - end == 1 && m_words[from + 3].capitalised
        && m_words[from + 3].start - m_words[from + 2].writtenEnd == 1;
    return m_reading.closesClause(m_words[from + 1]) || rest.startsWith(u" —"_qs) || rest.startsWith(u" –"_qs)
        || rest.startsWith(u" -"_qs) || rest.startsWith(u':') || fromAFirm;
}

/// "Ran into Farouk at the allotments", "bumped into Radomir": whom one met by chance, not where one went.
bool PersonVerbs::metByChance(qsizetype from) const
{
    static const WordSet verbs = wordList(u"persons.bumpingVerbs");
    static const WordSet into = wordList(u"persons.into");
    return from >= 2 && !m_words[from - 1].capitalised && into.contains(m_reading.key(m_words[from - 1]))
        && verbs.contains(m_reading.key(m_words[from - 2]));
}

/// "Halvard to fix the booking form; Dotun to call the printer": notes that open a line or follow a semicolon
/// with who is to do what, the way minutes list their actions without the label.
bool PersonVerbs::takesAnAction(qsizetype from, qsizetype to) const
{
    static const WordSet toWord = wordList(u"persons.to");
    if (to + 1 >= m_words.size() || !toWord.contains(m_reading.key(m_words[to])) || m_words[to + 1].capitalised
        || m_words[to].start - m_words[to - 1].writtenEnd != 1 || !followedByVerbLike(to, true)) {
        return false;
    }
    // "Zorblix to be updated": what is to be done to a thing.
    static const WordSet passives = wordList(u"persons.beOrGet");
    if (passives.contains(m_reading.key(m_words[to + 1]))) {
        return false;
    }
    if (from > 0) {
        const QStringView gap = QStringView(m_text).sliced(
            m_words[from - 1].writtenEnd, m_words[from].start - m_words[from - 1].writtenEnd);
        if (indexOfChar(gap, u';') < 0 && indexOfChar(gap, u'\n') < 0) {
            return false;
        }
    }
    // The clause goes on to a semicolon, or the line holds another such note: one shape seen twice.
    for (qsizetype k = to + 1; k < m_words.size(); ++k) {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd);
        if (indexOfChar(gap, u'\n') >= 0) {
            return false;
        }
        if (indexOfChar(gap, u';') >= 0) {
            return true;
        }
    }
    // "Tarkan to chase the printer for the proofs": a note of one action opens the text with a given name a list
    // holds and that is no word, where a word there opens a plan ("Zorblix to launch in May").
    if (from == 0) {
        return to == from + 1 && m_lexicon.given.contains(m_reading.key(m_words[from]))
            && !m_lexicon.givenWords.contains(m_reading.key(m_words[from])) && m_reading.noWords(from, to);
    }
    return true;
}

/// "Ayaan: no worries", "Keziah: running late": whether word `from` opens a line and says, with its colon, who
/// writes the chat's line after it, which goes on in lower case. A label is a word ("Note:", "Grace:", "Reyes:",
/// "Recuerde:"), so the caller asks this only of given names that are no word.
bool PersonVerbs::speaksInChat(qsizetype from) const
{
    const Word& w = m_words[from];
    // "Teamchat Kommunikation — Fenja: wer bucht…": a chat's name and a dash may open the line.
    const auto opensChatLine = [&] {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[from - 1].writtenEnd, w.start - m_words[from - 1].writtenEnd);
        return indexOfChar(gap, u'\n') >= 0 || gap == u" — " || gap == u" – ";
    };
    if (from + 1 >= m_words.size() || w.possessive || (from > 0 && !opensChatLine())) {
        return false;
    }
    const QStringView gap = QStringView(m_text).sliced(w.writtenEnd, m_words[from + 1].start - w.writtenEnd);
    // "Reyes: el día 6 la oficina está cerrada": a notice under its heading opens with an article, a chat's line
    // seldom does.
    return (gap == u": " || gap == u" : ") && !m_words[from + 1].capitalised
        && m_words[from + 1].text.front().isLetter()
        && !TextReading::articles().contains(m_reading.key(m_words[from + 1]));
}

/// Whether word `k` opens a chat's line the way people answer one another: "np", "yo", "moi", "ok", "can
/// someone…"; a program's notice opens with what happened ("Jira: build failed").
bool PersonVerbs::repliesInChat(qsizetype k) const
{
    static const WordSet replies = wordList(u"persons.chatReplies");
    return k < m_words.size() && !m_words[k].capitalised && replies.contains(m_reading.key(m_words[k]));
}

/// "Action: Tendai to chase the joiners": whether the words `from` to `to` follow the label of a minutes' action
/// and come before the "to" of what they are to do.
bool PersonVerbs::ownsAnAction(qsizetype from, qsizetype to) const
{
    static const WordSet labels = wordList(u"persons.actionLabels");
    if (from < 1 || to + 1 >= m_words.size() || !labels.contains(m_reading.key(m_words[from - 1]))
        || !m_reading.opensLine(from) || m_reading.lower(m_words[to]) != u"to" || m_words[to + 1].capitalised) {
        return false;
    }
    const QStringView gap
        = QStringView(m_text).sliced(m_words[to - 1].writtenEnd, m_words[to + 1].start - m_words[to - 1].writtenEnd);
    return !gap.contains(u',') && !gap.contains(u'\n');
}

/// Whether what follows word `k` in French or Spanish is a verb of what people do, with the pronouns and the
/// auxiliary that may stand before it: "revisó", "la revisó", "a relu", "l'a envoyé", "s'en occupe".
bool PersonVerbs::didWhatPeopleDo(qsizetype k) const
{
    static const WordSet spanishPronouns = wordList(u"persons.spanishPronouns");
    static const WordSet spanishActs = wordList(u"persons.spanishActs");
    static const WordSet frenchAuxiliaries = wordList(u"persons.frenchAuxiliaries");
    static const WordSet frenchActs = wordList(u"persons.frenchActs");
    static const WordSet frenchSelves = wordList(u"persons.frenchSelves");
    static const WordSet frenchCharges = wordList(u"persons.frenchCharges");
    // "Rocío ya actualizó", "Philippine a déjà mis à jour": an adverb of time may stand before the verb or after
    // its auxiliary.
    static const WordSet spanishAdverbs = wordList(u"persons.spanishAdverbs");
    static const WordSet frenchAdverbs = wordList(u"persons.frenchAdverbs");
    qsizetype at = k + 1;
    if (m_language == spanish && spanishAdverbs.contains(m_reading.lowerWordAt(at))) {
        ++at;
    }
    const WordKey next = m_reading.lowerWordAt(at);
    if (next.text.isEmpty()) {
        return false;
    }
    // The preterite's third person ends in an accented "ó" that no noun ends in ("actualizó", "bloqueó"), and the
    // perfect's participle after "ha" in "-ado" or "-ido"; by their ending alone only after a given name, as firms
    // do things too ("Renfe canceló el tren").
    const bool named = m_lexicon.given.contains(m_reading.key(m_words[k]));
    const auto spanishPast = [&](const WordKey& word) {
        return spanishActs.contains(word) || (named && word.text.size() >= 4 && endsIn(word.text, u"ó"_qs));
    };
    if (m_language == spanish) {
        const WordKey then = m_reading.lowerWordAt(at + 1);
        return spanishPast(next) || (spanishPronouns.contains(next) && spanishPast(then))
            || (named && next.text == u"ha" && then.text.size() >= 5
                && (endsIn(then.text, u"ado"_qs) || endsIn(then.text, u"ido"_qs)));
    }
    if (m_language != french) {
        return false;
    }
    if (frenchSelves.contains(next)) {
        return next.text.endsWith(u"occupe") || frenchCharges.contains(m_reading.lowerWordAt(at + 1));
    }
    if (!frenchAuxiliaries.contains(next)) {
        return false;
    }
    qsizetype after = at + 1;
    // "nous a", "lui a": the auxiliary after the pronoun.
    if (m_reading.lowerWordAt(after).text == u"a") {
        ++after;
    }
    if (frenchAdverbs.contains(m_reading.lowerWordAt(after))) {
        ++after;
    }
    // A participle ends in "é", "i", "u", "is" or "it" ("envoyé", "fini", "relu", "mis", "écrit").
    const WordKey then = m_reading.lowerWordAt(after);
    static const QStringList participleEnds = { u"é"_qs, u"i"_qs, u"u"_qs, u"is"_qs, u"it"_qs };
    return frenchActs.contains(then)
        || (then.text.size() >= 3 && std::any_of(participleEnds.begin(), participleEnds.end(), [&](const QString& end) {
               return endsIn(then.text, end);
           }));
}

/// Whether word `k`, before "to", says something is said, asked or handed to someone: "thanks", "questions",
/// "talk", "reply", "forward this", "hand it".
bool PersonVerbs::directedAtSomeone(qsizetype k) const
{
    static const WordSet saying = wordList(u"persons.thanksAndQuestions");
    static const WordSet objects = wordList(u"persons.objectPronouns");
    if (k >= 1 && !m_words[k].capitalised && objects.contains(m_reading.key(m_words[k]))) {
        --k;
    }
    return (!m_words[k].capitalised || m_words[k].sentenceStart) && saying.contains(m_reading.key(m_words[k]));
}

/// The participles of what people do to papers and meetings, before "by" and who did it.
const WordSet& PersonVerbs::doneBySomeone()
{
    static const WordSet set = wordList(u"persons.participlesOfWhatSomeoneDoes");
    return set;
}

/// Whether word `k` is what a verb of asking, calling or thanking someone takes: right after it, or in Spanish
/// after the "a" that marks a person ("llama a Txema", "avisad a Itziar").
bool PersonVerbs::askedByName(qsizetype k) const
{
    // "Contact Loveday at…": the verb may open the sentence, as long as what it names does not go on to be
    // something ("Ask Jeeves was a search engine").
    static const WordSet being = wordList(u"persons.auxiliariesOfAsking");
    if (k < 1
        || (m_words[k - 1].capitalised && (!m_words[k - 1].sentenceStart || being.contains(m_reading.lowerAfter(k))))) {
        return false;
    }
    if (m_language == french) {
        // "merci de contacter Kévin à l'accueil", "prévenez Gwenola": one calls firms too, so only the verbs of
        // reaching someone.
        static const WordSet calling = wordList(u"persons.frenchCalling");
        // "demande à Ebele si…", "dis à Aubin que…": one asks and tells people, where one writes to firms too.
        static const WordSet telling = wordList(u"persons.frenchTelling");
        return calling.contains(m_reading.key(m_words[k - 1]))
            || (k >= 2 && m_reading.lower(m_words[k - 1]) == u"à"
                && (!m_words[k - 2].capitalised || m_words[k - 2].sentenceStart)
                && telling.contains(m_reading.key(m_words[k - 2])));
    }
    if (m_language == spanish) {
        static const WordSet calling = wordList(u"persons.spanishCalling");
        return k >= 2 && m_reading.lower(m_words[k - 1]) == u"a"
            && (!m_words[k - 2].capitalised || m_words[k - 2].sentenceStart)
            && calling.contains(m_reading.key(m_words[k - 2]));
    }
    // "tell Quorbix support", "ask Brightwater sales": a firm's team is asked, not its name.
    const bool team = k + 1 < m_words.size() && !m_words[k + 1].capitalised
        && (TextReading::departments().contains(m_reading.key(m_words[k + 1]))
            || TextReading::addressNouns().contains(m_reading.key(m_words[k + 1])));
    return m_language == english && !team
        && (askingVerbs().contains(m_reading.key(m_words[k - 1])) || addedToAGroup(k));
}

bool PersonVerbs::writtenToByName(qsizetype k) const
{
    static const WordSet prepositions = wordList(u"persons.beforeSomeoneWrittenTo");
    static const WordSet writing = wordList(u"persons.writingOrSpeakingTo");
    static const WordSet joiners = wordList(u"persons.joinersBeforeTheSamePreposition");
    if (k < 2 || m_words[k - 1].capitalised || !prepositions.contains(m_reading.key(m_words[k - 1]))) {
        return false;
    }
    const Word& before = m_words[k - 2];
    if ((!before.capitalised || before.sentenceStart) && writing.contains(m_reading.key(before))) {
        return true;
    }
    // "demander à Whitaker et à Dupont": the preposition said again joins a second one to whom the verb goes.
    return k >= 4 && !before.capitalised && joiners.contains(m_reading.key(before)) && m_words[k - 3].capitalised
        && m_reading.lower(m_words[k - 4]) == m_reading.lower(m_words[k - 1])
        && (askedByName(k - 3) || writtenToByName(k - 3));
}

/// The verbs whose object is someone: one asks, tells, thanks and copies in people, not towns.
const WordSet& PersonVerbs::askingVerbs()
{
    static const WordSet set = wordList(u"persons.askingVerbs");
    return set;
}

/// Whether a French or Spanish object pronoun follows word `k`, and a verb after it: "Dolores me mandó", "Claire
/// nous a écrit", "Claire m'a appelé".
bool PersonVerbs::followedByClitic(qsizetype k) const
{
    const bool inFrench = m_language == french;
    if ((!inFrench && m_language != spanish) || k + 2 >= m_words.size()) {
        return false;
    }
    static const WordSet spanishClitics = wordList(u"persons.spanishClitics");
    static const WordSet frenchClitics = wordList(u"persons.frenchClitics");
    const Word& clitic = m_words[k + 1];
    if (clitic.capitalised || m_words[k + 2].capitalised || clitic.start - m_words[k].writtenEnd != 1) {
        return false;
    }
    // "m'a" is one word to the split; the pronoun is its first letters.
    const QStringView word = m_reading.lower(clitic);
    if (inFrench && word.size() > 2 && word[0] == u'm' && isApostrophe(word[1])) {
        return true;
    }
    return (inFrench ? frenchClitics : spanishClitics).contains(m_reading.key(clitic));
}

/// Whether a lower-case noun of what people own or do follows the possessive word `k` ("Gemma's laptop"), not a
/// part of a time ("Summer's end").
bool PersonVerbs::ownedBySomeone(qsizetype k) const
{
    static const WordSet times = wordList(u"persons.timesOwned");
    return k + 1 < m_words.size() && !m_words[k + 1].capitalised && m_words[k + 1].start - m_words[k].writtenEnd == 1
        && !m_reading.isStop(m_words[k + 1]) && !times.contains(m_reading.key(m_words[k + 1]));
}

/// Whether the word after word `k`, in lower case a blank after it (or anything, with `anyGap`), is an English
/// verb in the past that people do: an irregular one of theirs, or a word the English dictionaries hold ending in
/// "-ed", other than what programs and machines do too.
bool PersonVerbs::followedByPastOfSomeone(qsizetype k, bool anyGap) const
{
    const WordKey next = anyGap ? (k + 1 < m_words.size() && !m_words[k + 1].capitalised ? m_reading.key(m_words[k + 1])
                                                                                         : wordKey(QStringView()))
                                : m_reading.lowerWordAt(k + 1);
    if (next.text.isEmpty() || k + 2 > m_words.size()) {
        return false;
    }
    static const WordSet irregular = wordList(u"persons.irregularPasts");
    static const WordSet machines = wordList(u"persons.whatMachinesDo");
    if (machines.contains(next)) {
        return false;
    }
    if (irregular.contains(next)) {
        return true;
    }
    return next.text.size() >= 5 && next.text.endsWith(u"ed")
        && (WordDictionary::shipped().spellings(next.hash) & englishWord) != 0;
}

/// Whether the word after word `k`, in lower case a blank after it, is an English verb in the present's third
/// person that people do and programs and firms seldom, then what it is done to: "does the banking", "brings the
/// milk", "holds the spare keys". A product sends, runs and syncs; "Quorbix queues look healthy" is a noun.
bool PersonVerbs::followedByPresentOfSomeone(qsizetype k) const
{
    static const WordSet verbs = wordList(u"persons.presentActs");
    static const WordSet objects = wordList(u"persons.determinersOfObjects");
    return verbs.contains(m_reading.lowerWordAt(k + 1)) && objects.contains(m_reading.lowerWordAt(k + 2));
}

/// Whether what follows word `k` is what only people do in German: ask, take over, see to, say and write, live,
/// study and commute, or be off sick or away; a thing comes, is here and has things too.
bool PersonVerbs::actsAsSomeoneInGerman(qsizetype k) const
{
    static const WordSet acts = wordList(u"persons.germanActs");
    const WordKey next = m_reading.lowerWordAt(k + 1);
    if (acts.contains(next)) {
        return true;
    }
    static const WordSet being = wordList(u"persons.istWar");
    static const WordSet away = wordList(u"persons.germanAway");
    const WordKey then = k + 2 < m_words.size() ? m_reading.lowerWordAt(k + 2) : WordKey {};
    return being.contains(next)
        && (away.contains(then)
            || (then.text == u"im" && k + 3 < m_words.size() && m_reading.lower(m_words[k + 3]) == u"urlaub"));
}

/// Whether the word after word `k`, in lower case a blank after it, is a French, Spanish or German verb in the
/// third person: its ending that of the present or the past, and its infinitive, made from it, a word of the
/// language ("arrive" of "arriver", "propone" of "proponer", "llegó" of "llegar", "zeigt" of "zeigen"); an
/// adjective or a noun ends alike ("pâle", "apagada", "Kalender") but makes no infinitive.
bool PersonVerbs::followedByThirdPersonVerb(qsizetype k) const
{
    // "Aimée le rappelle", "Félicité les prévient": French puts the object's pronoun before the verb.
    static const WordSet frenchObjects = wordList(u"persons.frenchObjects");
    if (m_language == french && k + 2 < m_words.size() && !m_words[k + 1].capitalised
        && m_words[k + 1].start - m_words[k].writtenEnd == 1 && frenchObjects.contains(m_reading.key(m_words[k + 1]))
        && followedByThirdPersonVerb(k + 1)) {
        return true;
    }
    if (m_language == english || !followedByVerbLike(k)) {
        return false;
    }
    const QStringView next = m_reading.lower(m_words[k + 1]);
    if (next.size() < 4 || !std::all_of(next.begin(), next.end(), [](QChar c) { return c.isLetter(); })) {
        return false;
    }
    const WordDictionary& d = WordDictionary::shipped();
    QString infinitive;
    const auto makes = [&](qsizetype chop, QStringView ending, quint8 language) {
        infinitive = next.chopped(chop).toString() + ending;
        return (d.spellings(QStringView(infinitive)) & language) != 0;
    };
    // The verbs of the third person that make no infinitive by their ending, and the adjectives and participles
    // that end as verbs do.
    static const WordSet frenchIrregular = wordList(u"persons.frenchIrregular");
    static const Endings describing { u"ale"_qs, u"âle"_qs, u"elle"_qs, u"ique"_qs, u"ible"_qs, u"able"_qs, u"ada"_qs,
        u"ado"_qs, u"ida"_qs, u"ido"_qs, u"osa"_qs, u"oso"_qs, u"ica"_qs, u"ente"_qs, u"ante"_qs };
    static const WordSet germanAdverbs = wordList(u"persons.germanAdverbs");
    // "rappelle", "jette", "achète", "préfère": the verbs whose stem doubles its consonant or takes a grave accent
    // before a silent "e" make their infinitive without either ("rappeler", "acheter"); "belle" makes none.
    const qsizetype grave = next.lastIndexOf(u'è');
    const auto plainStem = [&](QChar accent) {
        QString stem = next.chopped(1).toString();
        stem[grave] = accent;
        stem += u"er"_qs;
        return (d.spellings(QStringView(stem)) & frenchWord) != 0;
    };
    const bool frenchStemChanged = m_language == french
        && (((endsIn(next, u"lle"_qs) || endsIn(next, u"tte"_qs)) && makes(2, u"er", frenchWord))
            || (endsIn(next, u"e"_qs) && grave > 0 && grave + 3 >= next.size()
                && (plainStem(u'e') || plainStem(u'é'))));
    if (describing.any(next) && !frenchStemChanged) {
        return false;
    }
    switch (m_language) {
    case french:
        return (endsIn(next, u"e"_qs) && makes(0, u"r", frenchWord)) || frenchStemChanged
            || frenchIrregular.contains(m_reading.key(m_words[k + 1]));
    case spanish:
        return endsIn(next, u"a"_qs) || endsIn(next, u"e"_qs) || endsIn(next, u"ó"_qs);
    default:
        return endsIn(next, u"t"_qs) && !germanAdverbs.contains(m_reading.key(m_words[k + 1]));
    }
}

/// Whether the word after word `k` is a verb as a sentence's subject takes it ("feiert", "ist", "plant").
bool PersonVerbs::followedByFiniteVerb(qsizetype k) const
{
    static const WordSet verbs = wordList(u"persons.germanFiniteVerbs");
    const WordKey& next = m_reading.lowerAfter(k);
    return !next.text.isEmpty() && m_words[k + 1].start - m_words[k].writtenEnd == 1 && verbs.contains(next);
}

/// Whether "is" or "was", a determiner and a role only people have follow word `k`: "is your artist", "is the
/// contact", "was our new admin".
bool PersonVerbs::saidToBeSomeonesRole(qsizetype k) const
{
    static const WordSet being = wordList(u"persons.isWasOfRoles");
    static const WordSet whose = wordList(u"persons.whoseRole");
    // Roles that are said of someone more than put before their name.
    static const WordSet said = wordList(u"persons.rolesSaid");
    const WordKey verb = m_reading.lowerWordAt(k + 1);
    const WordKey determiner = m_reading.lowerWordAt(k + 2);
    if (verb.text.isEmpty() || determiner.text.isEmpty() || !being.contains(verb) || !whose.contains(determiner)) {
        return false;
    }
    for (qsizetype at = k + 3; at < m_words.size() && at <= k + 4; ++at) {
        const WordKey noun = m_reading.lowerWordAt(at);
        if (noun.text.isEmpty()) {
            return false;
        }
        if (peoplesRoles().contains(noun) || said.contains(noun)) {
            return true;
        }
    }
    return false;
}

/// Whether word `k` is whom a verb of asking, telling or thanking speaks to, or whom one works with: a name
/// for someone stands there, where a screen's, a dish's or a pet's stands after other verbs.
bool PersonVerbs::askedOrWith(qsizetype k) const
{
    static const WordSet asking = wordList(u"persons.askTellCall");
    return k > 0 && asking.contains(m_reading.key(m_words[k - 1])) && m_words[k].start - m_words[k - 1].writtenEnd == 1;
}

bool PersonVerbs::followedByPersonVerb(qsizetype k) const
{
    return k + 1 < m_words.size() && !m_words[k].possessive && m_words[k + 1].start - m_words[k].writtenEnd == 1
        && m_profile->personFollowers.contains(m_reading.key(m_words[k + 1]));
}

/// "can someone add Babatunde to the channel?", "invite Ilse to the call": people are added to where people
/// talk; a program is added to a stack or a page ("add Stripe to the checkout").
bool PersonVerbs::addedToAGroup(qsizetype k) const
{
    static const WordSet adding = wordList(u"persons.addingVerbs");
    static const WordSet groups = wordList(u"persons.chatGroups");
    if (!adding.contains(m_reading.key(m_words[k - 1])) || k + 2 >= m_words.size()
        || m_reading.lower(m_words[k + 1]) != u"to") {
        return false;
    }
    for (qsizetype at = k + 2; at < m_words.size() && at <= k + 5; ++at) {
        if (groups.contains(m_reading.key(m_words[at]))) {
            return true;
        }
        if (m_reading.closesClause(m_words[at])) {
            return false;
        }
    }
    return false;
}

/// Whether word `k`, an English word that is also a given name, stands right before a lower-case common word that
/// reads as a noun or an adjective it describes: no grammar word, no verb by its ending or its kind, no word of
/// when ("with Carol yesterday"), and no clause's end between.
bool PersonVerbs::modifiesNoun(qsizetype k) const
{
    if (m_language != english || m_words[k].possessive || k + 1 >= m_words.size() || m_words[k + 1].capitalised
        || m_words[k + 1].start - m_words[k].writtenEnd != 1 || m_text[m_words[k].writtenEnd] != u' '
        || !(m_reading.dictionarySpellings(m_words[k]) & englishWord)) {
        return false;
    }
    static const WordSet when = wordList(u"reading.adverbsOfWhenAndWhere");
    const Word& next = m_words[k + 1];
    return !m_reading.isStop(next) && !when.contains(m_reading.key(next)) && m_reading.commonWordsOnly(k + 1, k + 2)
        && !followedBySayingVerb(k) && !followedByPersonVerb(k) && !followedByModal(k) && !m_reading.followedByAct(k)
        && !followedByVerbOfSomeone(k) && !m_profile->personFollowers.contains(m_reading.key(next));
}

/// "is out sick", "is out of office", "is out until Friday": word `k` says someone is not at work, where "is out
/// now" is a release and "is out of stock" a product.
bool PersonVerbs::outOfWork(qsizetype k) const
{
    static const WordSet when = wordList(u"persons.whenOutOfWork");
    if (k + 1 >= m_words.size() || m_words[k].capitalised || m_reading.lower(m_words[k]) != u"out"
        || m_words[k + 1].start - m_words[k].writtenEnd != 1 || m_words[k + 1].capitalised) {
        return false;
    }
    const WordKey& next = m_reading.key(m_words[k + 1]);
    if (when.contains(next)) {
        return true;
    }
    const qsizetype office = k + 2 < m_words.size() && m_reading.lower(m_words[k + 2]) == u"the" ? k + 3 : k + 2;
    return next.text == u"of" && office < m_words.size() && m_reading.lower(m_words[office]) == u"office";
}

/// The end of the name of one to three words that word `k` opens right after the lower-case noun of a role or a
/// relation someone has ("tenant", "buddy", "voisine", "inquilina"), each word a given name that is no word, a
/// surname or no word of any language; `k` where there is none. "the tenant Fairview Lettings" is a firm, whose
/// words are words.
/// The roles and relations a person has, which a name may follow as it follows a title: "tenant Baraka Otieno",
/// "buddy Nurul", "locataire Aune Kettunen".
const WordSet& PersonVerbs::peoplesRoles()
{
    static const WordSet set = wordList(u"persons.peoplesRoles");
    return set;
}

/// Whether what follows word `at`, in its clause, says it fails the way programs and devices fail.
bool PersonVerbs::breaksDown(qsizetype at) const
{
    static const WordSet failing = wordList(u"lookAlikes.failingVerbs");
    static const WordSet down = wordList(u"lookAlikes.downOrFull");
    static const WordSet working = wordList(u"lookAlikes.workingVerbs");
    static const WordSet negations = wordList(u"lookAlikes.negationsOfWorking");
    bool negated = false;
    for (qsizetype k = at + 1; k < m_words.size() && k <= at + 4 && !m_reading.closesClause(m_words[k - 1]); ++k) {
        const Word& w = m_words[k];
        if (w.capitalised) {
            return false;
        }
        const bool number = w.writtenEnd < m_text.size() && m_text[w.writtenEnd] == u' '
            && w.writtenEnd + 1 < m_text.size() && m_text[w.writtenEnd + 1].isDigit();
        // "Dropbox is full"; "Google is full of ads" says what it holds.
        static const WordSet of = wordList(u"lookAlikes.ofWhatBreaks");
        const bool holds = k + 1 < m_words.size() && of.contains(m_reading.key(m_words[k + 1]));
        if (failing.contains(m_reading.key(w)) || (down.contains(m_reading.key(w)) && !number && !holds)
            || (negated && working.contains(m_reading.key(w)))) {
            return true;
        }
        negated = negated || negations.contains(m_reading.key(w));
    }
    return false;
}

} // namespace corvane::detector
