#include "detector/PersonRoleCues.h"

#include "detector/Lexicon.h"
#include "detector/Profile.h"
#include "detector/WordListFile.h"
#include "foundation/AsciiWords.h"
#include "platform/WordDictionary.h"

#include <QHash>

#include <algorithm>
#include <bit>

namespace corvane::detector {

namespace person_role_cues_detail {

/// A word of letters (and inner apostrophes or hyphens) starting at `at`; its end.
[[gnu::always_inline]] inline qsizetype wordEnd(const QString& text, qsizetype at)
{
    qsizetype end = at;
    while ((end = asciiWordEnd(text.constData(), end, text.size())) < text.size()
        && (text[end].isLetter()
            || ((text[end] == u'\'' || text[end] == u'\u2019' || text[end] == u'-') && end + 1 < text.size()
                && text[end + 1].isLetter() && end > at))) {
        ++end;
    }
    return end;
}

/// The word after `end` on the same line, past blanks alone; empty where a punctuation mark or the line's end
/// comes first. `next` is where that word ends.
QString wordAfter(const QString& text, qsizetype end, qsizetype* next = nullptr)
{
    qsizetype at = end;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\u00a0')) {
        ++at;
    }
    if (at == end) {
        return {};
    }
    const qsizetype stop = wordEnd(text, at);
    if (next) {
        *next = stop;
    }
    return text.mid(at, stop - at).toLower();
}

/// The word before `start` on the same line, past blanks alone; `previous` is where it starts.
QString wordBefore(const QString& text, qsizetype start, qsizetype* previous = nullptr)
{
    qsizetype at = start;
    while (at > 0 && (text[at - 1] == u' ' || text[at - 1] == u'\t' || text[at - 1] == u'\u00a0')) {
        --at;
    }
    if (at == start) {
        return {};
    }
    qsizetype from = at;
    while (from > 0 && (text[from - 1].isLetter() || text[from - 1] == u'&')) {
        --from;
    }
    if (previous) {
        *previous = from;
    }
    return text.mid(from, at - from).toLower();
}

/// How many letters the word after `end` (past blanks) has, read without a string: the cues of joiners and
/// prepositions are short words, and most words beside a name are not.
inline qsizetype lettersAfter(const QString& text, qsizetype end)
{
    qsizetype at = end;
    while (at < text.size() && text[at] == u' ') {
        ++at;
    }
    qsizetype stop = at;
    while (stop < text.size() && text[stop].isLetter()) {
        ++stop;
    }
    return at > end ? stop - at : 0;
}

/// `word` in lower case, written into `into`, whose buffer the next word reuses: asked of every capitalised word of a
/// text, where a new string each time cost more than the rest of the reading. Latin-1 letters lower one for one, as
/// the general mapping lowers them; a word of other letters is lowered the general way.
void lowerInto(QStringView word, QString& into)
{
    if (std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x100; })) {
        into.resize(word.size());
        QChar* out = into.data();
        for (const QChar c : word) {
            const char16_t u = c.unicode();
            *out++ = u >= u'A' && u <= u'Z' ? QChar(char16_t(u + 0x20)) : u < 0x80 ? c : c.toLower();
        }
        return;
    }
    into = word.toString().toLower();
}

/// The length and first three letters of a word in lower case, with all else one class: read off the word as
/// written where each of its units is in Latin-1, whose letters lower one for one and stay beyond ASCII if they
/// are.
constexpr std::size_t nameShapeCount = 16 * 27 * 27 * 27;
inline std::size_t nameShape(QStringView word)
{
    std::size_t shape = std::size_t(std::min<qsizetype>(word.size(), 15));
    for (qsizetype k = 0; k < 3; ++k) {
        const char16_t u = k < word.size() ? char16_t(word[k].unicode() | 0x20) : u'\0';
        const bool asciiLetter = k < word.size() && word[k].unicode() < 0x80 && u >= u'a' && u <= u'z';
        shape = shape * 27 + (asciiLetter ? std::size_t(u - u'a') : 26);
    }
    return shape;
}

/// Where the sentence around `[from, to)` starts and ends. A line of a list or a table may run long without a full
/// stop: what stands near the words tells their language.
std::pair<qsizetype, qsizetype> sentenceAround(const QString& text, qsizetype from, qsizetype to)
{
    const auto breaks = [](QChar c) {
        return c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u';' || c == u':';
    };
    constexpr qsizetype reach = 240;
    qsizetype start = from;
    while (start > 0 && from - start < reach && !breaks(text[start - 1])) {
        --start;
    }
    qsizetype end = to;
    while (end < text.size() && end - to < reach && !breaks(text[end])) {
        ++end;
    }
    return { start, end };
}

/// The highest of `counts` among `languages` (a bit per `Language`) and the highest among the others.
std::pair<int, int> bestCounts(quint8 languages, const std::array<int, languageCount>& counts)
{
    std::pair<int, int> best;
    for (int language = 0; language < languageCount; ++language) {
        int& one = (languages >> language) & 1 ? best.first : best.second;
        one = std::max(one, counts[std::size_t(language)]);
    }
    return best;
}

/// Whether the sentence around `[from, to)` is written in one of `languages` (a bit per `Language`): unless the
/// function words and letters of its other words speak for another language more ("the lift will be serviced" is
/// English, "sommer will aber morgen" German), a sentence with none, or as many for each, is any of them.
bool readsIn(quint8 languages, const QString& text, qsizetype from, qsizetype to)
{
    const std::array<WordSet, languageCount>& evidence = languageEvidenceWords();
    const auto [start, end] = sentenceAround(text, from, to);
    std::array<int, languageCount> counts {};
    // A short sentence has few function words, and those it has are often shared ("le", "la"): the letters and marks
    // only one language writes tip the scale ("¿le has preguntado a paz?"), though not a name's ("Tomás asked").
    const auto countMarks = [&counts](QChar c) {
        countLanguageMarks(c, counts);
    };
    QString lowered;
    for (qsizetype at = start; at < end;) {
        if (!text[at].isLetter()) {
            if (text[at].unicode() >= 0xa1 && (at < from || at >= to)) {
                countMarks(text[at]);
            }
            ++at;
            continue;
        }
        const qsizetype stop = std::max(wordEnd(text, at), at + 1);
        if (stop <= from || at >= to) {
            const QStringView word = QStringView(text).mid(at, stop - at);
            // The function words are short and in small letters but where they open a sentence.
            if (word.size() <= 8) {
                QStringView lower = word;
                if (word.front().isUpper()) {
                    lowerInto(word, lowered);
                    lower = lowered;
                }
                for (int language = 0; language < languageCount; ++language) {
                    counts[std::size_t(language)] += evidence[std::size_t(language)].contains(lower) ? 1 : 0;
                }
            }
            if (!word.front().isUpper()) {
                for (const QChar c : word) {
                    if (c.unicode() >= 0xa1) {
                        countMarks(c);
                    }
                }
            }
        }
        at = stop;
    }
    const auto [inTheirs, elsewhere] = bestCounts(languages, counts);
    return inTheirs >= elsewhere;
}

} // namespace person_role_cues_detail

using namespace person_role_cues_detail;

PersonRoleCues::PersonRoleCues()
{
    for (const QString& line : WordListFile(QStringLiteral(":/gazetteer/given-names-words.txt")).lines()) {
        m_names.insert(line.toLower());
    }
    for (const QString& name : detector::lexicon().familyWords) {
        m_names.insert(name);
    }
    m_nameShapes.assign(nameShapeCount / 64 + 1, 0);
    for (const QString& name : std::as_const(m_names)) {
        const std::size_t shape = nameShape(name);
        m_nameShapes[shape / 64] |= quint64(1) << (shape % 64);
    }
    const WordListFile file(u":/detector/person-roles.txt"_qs);
    const auto read = [&file](const QStringList& lines, QSet<QString>& into) {
        for (const QString& entry : lines) {
            into.insert(entry.toLower());
        }
    };
    // One list per language, under the language's code: "en.roles.verbs", "de.roles.verbs", …
    static constexpr std::array<const char16_t*, languageCount> codes = { u"en", u"de", u"fr", u"es" };
    const auto list = [&file](const char16_t* field) {
        WordsByLanguage words;
        for (int language = 0; language < languageCount; ++language) {
            const QString name = QString::fromUtf16(codes[std::size_t(language)]) + u'.' + QString::fromUtf16(field);
            for (const QString& entry : WordListFile::wordsOf(file.section(name))) {
                words[entry.toLower()] |= quint8(1u << language);
            }
        }
        return words;
    };
    m_verbs = list(u"roles.verbs");
    // Only English drafts write the base form for the inflected one, and only English action items put "to" before it.
    for (const QString& entry : WordListFile::wordsOf(file.section(u"en.roles.baseVerbs"_qs))) {
        m_baseVerbs[entry.toLower()] |= quint8(1u << english);
    }
    m_selfNaming = list(u"roles.selfNaming");
    m_thinking = list(u"roles.thinking");
    m_auxiliaries = list(u"roles.auxiliaries");
    m_pluralAuxiliaries = list(u"roles.pluralAuxiliaries");
    m_beforeVerbs = list(u"roles.beforeVerbs");
    m_pluralVerbs = list(u"roles.pluralVerbs");
    m_verbsOfSeveral = list(u"roles.verbsOfSeveral");
    // German and French say what someone is doing with the verb alone, which the lists of verbs hold.
    const auto readIn = [](const QStringList& lines, int language, WordsByLanguage& into) {
        for (const QString& entry : WordListFile::wordsOf(lines)) {
            into[entry.toLower()] |= quint8(1u << language);
        }
    };
    // English "that" is a determiner as often: its clause is read apart (`opensAClauseWithThat`).
    readIn(file.section(u"de.roles.subordinators"_qs), german, m_subordinators);
    readIn(file.section(u"fr.roles.subordinators"_qs), french, m_subordinators);
    readIn(file.section(u"es.roles.subordinators"_qs), spanish, m_subordinators);
    readIn(file.section(u"en.roles.modals"_qs), english, m_modals);
    readIn(file.section(u"de.roles.modals"_qs), german, m_modals);
    readIn(file.section(u"en.roles.doing"_qs), english, m_doing);
    readIn(file.section(u"es.roles.doing"_qs), spanish, m_doing);
    readIn(file.section(u"en.roles.doingAuxiliaries"_qs), english, m_doingAuxiliaries);
    readIn(file.section(u"es.roles.doingAuxiliaries"_qs), spanish, m_doingAuxiliaries);
    // English gives a noun no article as often as not ("winter is coming"): only the others' verbs after a bare noun
    // are listed.
    const std::pair<Language, QStringList> finiteVerbs[] = { { german, file.section(u"de.roles.finiteVerbs"_qs) },
        { french, file.section(u"fr.roles.finiteVerbs"_qs) }, { spanish, file.section(u"es.roles.finiteVerbs"_qs) } };
    for (const auto& [language, lines] : finiteVerbs) {
        for (const QString& entry : WordListFile::wordsOf(lines)) {
            m_finiteVerbs[entry.toLower()] |= quint8(1u << language);
        }
    }
    for (const QString& entry : WordListFile::wordsOf(file.section(u"en.roles.singularVerbs"_qs))) {
        m_singularVerbs[entry.toLower()] |= quint8(1u << english);
    }
    for (const QString& entry : WordListFile::wordsOf(file.section(u"en.roles.afterContractedIs"_qs))) {
        m_afterContractedIs[entry.toLower()] |= quint8(1u << english);
    }
    // English, French and Spanish participles by their endings; German ones are listed.
    m_participleEndings[english] = WordListFile::wordsOf(file.section(u"en.roles.participleEndings"_qs));
    m_participleEndings[french] = WordListFile::wordsOf(file.section(u"fr.roles.participleEndings"_qs));
    m_participleEndings[spanish] = WordListFile::wordsOf(file.section(u"es.roles.participleEndings"_qs));
    m_asking = list(u"roles.asking");
    m_determiners = list(u"roles.determiners");
    // Only German puts the verb that asks someone after their name.
    for (const QString& entry : WordListFile::wordsOf(file.section(u"de.roles.askedAfter"_qs))) {
        m_askedAfter[entry.toLower()] |= quint8(1u << german);
    }
    // A cue the other languages' dictionaries do not spell is read in any sentence as it is ("sent", "wrote"); only one
    // that is also another language's word ("will", "an", "arrive") asks what its sentence is written in. The
    // dictionaries' flags of the four languages stand in the order of `Language`.
    static_assert(englishWord == 1 << english && germanWord == 1 << german && frenchWord == 1 << french
        && spanishWord == 1 << spanish);
    for (WordsByLanguage* words :
        { &m_verbs, &m_baseVerbs, &m_selfNaming, &m_thinking, &m_auxiliaries, &m_pluralAuxiliaries, &m_beforeVerbs,
            &m_pluralVerbs, &m_asking, &m_determiners, &m_askedAfter, &m_verbsOfSeveral, &m_doing, &m_doingAuxiliaries,
            &m_finiteVerbs, &m_singularVerbs, &m_afterContractedIs, &m_subordinators, &m_modals }) {
        for (auto it = words->begin(); it != words->end(); ++it) {
            const quint8 spelt = WordDictionary::shipped().spellings(it.key()) & languageBits;
            if ((spelt & ~it.value()) != 0) {
                it.value() |= sharedWithAnotherLanguage;
            }
        }
    }
    read(file.section(u"roles.twoWordGreetings"_qs), m_twoWordGreetings);
    // The lists read as they are, several words a line.
    const std::pair<QStringList, QSet<QString>*> plainLists[] = {
        { file.section(u"roles.greetings"_qs), &m_greetings },
        { file.section(u"roles.signOffs"_qs), &m_signOffs },
        { file.section(u"en.roles.questionAuxiliaries"_qs), &m_questionAuxiliaries },
        { file.section(u"en.roles.questionedVerbs"_qs), &m_questionedVerbs },
        { file.section(u"roles.to"_qs), &m_to },
        { file.section(u"roles.joiners"_qs), &m_joiners },
        { file.section(u"roles.afterOpening"_qs), &m_afterOpening },
        { file.section(u"roles.qualifiedNouns"_qs), &m_qualifiedNouns },
        { file.section(u"roles.me"_qs), &m_me },
        { file.section(u"roles.copulas"_qs), &m_copulas },
        { file.section(u"roles.with"_qs), &m_with },
        { file.section(u"roles.beforeSomeoneByTheirFamilyName"_qs), &m_beforeAFamilyName },
        { file.section(u"roles.afterSomeoneByTheirFamilyName"_qs), &m_afterAFamilyName },
        { file.section(u"roles.toldBeforeSomeoneByTheirFamilyName"_qs), &m_toldBeforeAFamilyName },
        { file.section(u"roles.meetingSomeoneByTheirFamilyName"_qs), &m_meetingAFamilyName },
        { file.section(u"roles.meetingsWith"_qs), &m_meetingsWith },
        { file.section(u"roles.phraseLinks"_qs), &m_phraseLinks },
        { file.section(u"en.roles.reportingBeforeThat"_qs), &m_reportingBeforeThat },
        { file.section(u"en.roles.objectsBeforeThat"_qs), &m_objectsBeforeThat },
        { file.section(u"roles.beingInAClause"_qs), &m_beingVerbs },
        { file.section(u"roles.kindsOfWordsGivenAsNames"_qs), &m_kindsOfWordsGivenAsNames },
        { file.section(u"roles.beingOfAKind"_qs), &m_beingOfAKind },
        { file.section(u"roles.beforeTheMembersOfAKind"_qs), &m_beforeTheMembersOfAKind },
        { file.section(u"de.roles.whatTimesOfYearDo"_qs), &m_whatTimesOfYearDo },
        { file.section(u"de.roles.whatSomeoneWillDo"_qs), &m_willDoInGerman },
        { file.section(u"de.roles.whatSomeoneHasDone"_qs), &m_hasDoneInGerman },
        { file.section(u"en.roles.whatOnlySomeoneWillDo"_qs), &m_willDoInEnglish },
        { file.section(u"roles.openers"_qs), &m_openers },
        { file.section(u"roles.groups"_qs), &m_groups },
    };
    for (const auto& [lines, into] : plainLists) {
        read(WordListFile::wordsOf(lines), *into);
    }
    m_afterOpening.unite(m_qualifiedNouns);
    read(file.section(u"roles.agreeingTogether"_qs), m_agreeingTogether);
    // A fixed phrase takes a line of its own.
    read(file.section(u"roles.fixed"_qs), m_fixed);
    for (const QString& group : std::as_const(m_groups)) {
        m_groupEndings.insert(group.back());
    }
}

const PersonRoleCues& PersonRoleCues::shipped()
{
    static const PersonRoleCues cues;
    return cues;
}

bool PersonRoleCues::makesOpeningAWord(QStringView word) const
{
    return m_afterOpening.contains(word.toString().toLower());
}

bool PersonRoleCues::isOpenerBeforeAName(QStringView word) const
{
    return m_openers.contains(word.toString().toLower());
}

bool PersonRoleCues::isJoiner(QStringView word) const
{
    return m_joiners.contains(word.toString().toLower());
}

bool PersonRoleCues::makesTheWord(const QString& text, qsizetype start, qsizetype end) const
{
    // French and Spanish "a" and "à" ask someone ("dile a Amparo") as often as the English article counts a thing.
    qsizetype previous = start;
    const QString before = wordBefore(text, start, &previous);
    if (!m_to.contains(before) && spokenHere(m_determiners, before, text, previous, end)
        && !opensAClauseWithThat(text, before, previous, end)) {
        return true;
    }
    qsizetype next = end;
    const QString after = wordAfter(text, end, &next);
    // "and Rose garden tours are friday": what the word qualifies makes it the word wherever it stands.
    if (m_qualifiedNouns.contains(after)) {
        return true;
    }
    if (!m_phraseLinks.contains(after)) {
        return false;
    }
    qsizetype at = next;
    while (at < text.size() && text[at] == u' ') {
        ++at;
    }
    return at > next && at < text.size() && text[at].isUpper();
}

quint8 PersonRoleCues::spokenHere(
    const WordsByLanguage& words, const QString& word, const QString& text, qsizetype from, qsizetype to) const
{
    const quint8 value = word.isEmpty() ? quint8(0) : words.value(word);
    const quint8 languages = value & languageBits;
    if (languages == 0 || (value & sharedWithAnotherLanguage) == 0) {
        return languages;
    }
    return readsIn(languages, text, from, to) ? languages : quint8(0);
}

bool PersonRoleCues::isPluralVerbAfter(const QString& text, qsizetype end) const
{
    qsizetype next = end;
    const QString word = wordAfter(text, end, &next);
    return spokenHere(m_pluralVerbs, word, text, end, next) != 0;
}

bool PersonRoleCues::isPersonsVerbAfter(const QString& text, qsizetype end) const
{
    qsizetype next = end;
    QString word = wordAfter(text, end, &next);
    if (isDoingAfter(text, end, word, next)) {
        return true;
    }
    // "Osei never replied", "Osei also asked": one negation or small adverb may stand before the verb.
    if (spokenHere(m_beforeVerbs, word, text, end, next)) {
        qsizetype after = next;
        word = wordAfter(text, next, &after);
        next = after;
    }
    if (spokenHere(m_verbs, word, text, end, next)) {
        return true;
    }
    qsizetype after = next;
    const QString following = wordAfter(text, next, &after);
    // "Brand will send the invoice": what a person will do, in its base form. Capitalised only: in small letters a
    // pronoun or a thing does it as well ("we can move", "the clinic can move").
    qsizetype subject = end;
    while (subject > 0 && text[subject - 1].isLetter()) {
        --subject;
    }
    const quint8 modal = subject < end && text[subject].isUpper() ? m_modals.value(word) : quint8(0);
    if ((modal & languageBits) && (m_baseVerbs.value(following) & languageBits)
        && spokenHere(m_modals, word, text, end, next)) {
        return true;
    }
    if ((modal & (1u << german)) && willDoInGerman(text, word, end, next)) {
        return true;
    }
    const quint8 helper = m_auxiliaries.value(word);
    const quint8 verb = m_verbs.value(following);
    const quint8 languages = helper & (verb | participleOf(following)) & languageBits;
    // A participle told by its ending alone ("réservé") is always read in its sentence.
    const bool shared = ((helper | verb) & sharedWithAnotherLanguage) != 0 || (verb & languages) != languages;
    return languages != 0 && (!shared || readsIn(languages, text, end, after));
}

bool PersonRoleCues::willDoInGerman(const QString& text, const QString& helper, qsizetype end, qsizetype next) const
{
    // "Florence wird die Folien morgen schicken": German puts what the helper's subject will do at the clause's end.
    return (spokenHere(m_modals, helper, text, end, next) & (1u << german)) != 0
        && endsItsClauseWith(text, next, m_willDoInGerman);
}

bool PersonRoleCues::endsItsClauseWith(const QString& text, qsizetype next, const QSet<QString>& verbs) const
{
    constexpr int longestClause = 8;
    qsizetype at = next;
    QString last;
    for (int words = 0; words < longestClause; ++words) {
        qsizetype stop = at;
        const QString one = wordAfter(text, at, &stop);
        if (one.isEmpty() || stop == at) {
            break;
        }
        last = one;
        at = stop;
    }
    const bool clauseEnds = at == text.size() || text[at] == u'.' || text[at] == u',' || text[at] == u'!'
        || text[at] == u'?' || text[at] == u';' || text[at] == u'\n';
    return clauseEnds && verbs.contains(last);
}

bool PersonRoleCues::promisesWhatOnlySomeoneDoes(const QString& text, qsizetype end) const
{
    qsizetype next = end;
    const QString helper = wordAfter(text, end, &next);
    const quint8 modal = helper.isEmpty() ? quint8(0) : m_modals.value(helper);
    if (modal & (1u << german)) {
        return willDoInGerman(text, helper, end, next);
    }
    if (!(modal & (1u << english))) {
        return false;
    }
    qsizetype after = next;
    return m_willDoInEnglish.contains(wordAfter(text, next, &after))
        && (spokenHere(m_modals, helper, text, end, next) & (1u << english));
}

QString PersonRoleCues::wordPastAnAdverb(const QString& text, qsizetype from, qsizetype& next) const
{
    QString word = wordAfter(text, from, &next);
    // "Osei still waits", "blanco no contestó": one small word may stand before the verb.
    if (spokenHere(m_beforeVerbs, word, text, from, next)) {
        const qsizetype adverbEnd = next;
        word = wordAfter(text, adverbEnd, &next);
    }
    return word;
}

bool PersonRoleCues::isDoingAfter(const QString& text, qsizetype end, const QString& helper, qsizetype next) const
{
    const quint8 languages = spokenHere(m_doingAuxiliaries, helper, text, end, next);
    if (languages == 0) {
        return false;
    }
    // "is still waiting".
    qsizetype after = next;
    const QString word = wordPastAnAdverb(text, next, after);
    return (m_doing.value(word) & languages) != 0;
}

bool PersonRoleCues::isDoneTogetherAfter(const QString& text, qsizetype end) const
{
    qsizetype next = end;
    const QString word = wordAfter(text, end, &next);
    if (word.isEmpty()) {
        return false;
    }
    if (spokenHere(m_verbsOfSeveral, word, text, end, next) || isPersonsVerbAfter(text, end)) {
        return true;
    }
    return m_agreeingTogether.contains(word + u' ' + wordAfter(text, next));
}

bool PersonRoleCues::isJoinedToTheWriter(const QString& text, qsizetype start, qsizetype end) const
{
    constexpr qsizetype longestJoiner = 4;
    qsizetype next = end;
    const qsizetype after = lettersAfter(text, end);
    if (after > 0 && after <= longestJoiner && m_joiners.contains(wordAfter(text, end, &next))
        && m_me.contains(wordAfter(text, next))) {
        return true;
    }
    qsizetype previous = start;
    const qsizetype before = letterWordBefore(text, start).size();
    return before > 0 && before <= longestJoiner && m_joiners.contains(wordBefore(text, start, &previous))
        && m_me.contains(wordBefore(text, previous));
}

bool PersonRoleCues::isMetWith(const QString& text, qsizetype start) const
{
    // "with", "con", "mit", "avec", and the "to" one talks or speaks to someone with ("talked to smith").
    const qsizetype letters = letterWordBefore(text, start).size();
    if (letters < 2 || letters > 4) {
        return false;
    }
    qsizetype previous = start;
    const QString word = wordBefore(text, start, &previous);
    return (letters == 2 ? word == u"to" : m_with.contains(word))
        && m_meetingsWith.contains(wordBefore(text, previous));
}

bool PersonRoleCues::actsWithTheNextAsAPair(const QString& text, qsizetype end) const
{
    qsizetype next = end;
    if (!m_joiners.contains(wordAfter(text, end, &next))) {
        return false;
    }
    qsizetype otherEnd = next;
    const QString other = wordAfter(text, next, &otherEnd);
    return !other.isEmpty() && text[otherEnd - other.size()].isLower() && isDoneTogetherAfter(text, otherEnd);
}

bool PersonRoleCues::actsWithAnother(const QString& text, qsizetype start, qsizetype end) const
{
    // The other name is capitalised and one of the names that are words too, or it would need no such reading.
    const auto nameAt = [this, &text](qsizetype from, qsizetype to) {
        return to - from >= 3 && text[from].isUpper() && m_names.contains(text.mid(from, to - from).toLower());
    };
    qsizetype next = end;
    if (m_joiners.contains(wordAfter(text, end, &next))) {
        qsizetype otherEnd = next;
        const QString other = wordAfter(text, next, &otherEnd);
        if (!other.isEmpty() && nameAt(otherEnd - other.size(), otherEnd) && isDoneTogetherAfter(text, otherEnd)) {
            return true;
        }
    }
    qsizetype previous = start;
    if (!m_joiners.contains(wordBefore(text, start, &previous))) {
        return false;
    }
    qsizetype otherStart = previous;
    const QString other = wordBefore(text, previous, &otherStart);
    return !other.isEmpty() && nameAt(otherStart, otherStart + other.size()) && isDoneTogetherAfter(text, end);
}

bool PersonRoleCues::endsAQuestionAfterTo(const QString& text, qsizetype start, qsizetype end) const
{
    const QString before = wordBefore(text, start);
    if (before != u"to" && !m_to.contains(before)) {
        return false;
    }
    qsizetype at = end;
    while (at < text.size() && text[at] == u' ') {
        ++at;
    }
    return at < text.size() && text[at] == u'?';
}

quint8 PersonRoleCues::participleOf(const QString& word) const
{
    quint8 languages = 0;
    for (int language = 0; language < languageCount; ++language) {
        for (const QString& ending : m_participleEndings[std::size_t(language)]) {
            if (word.size() >= ending.size() + 3 && word.endsWith(ending)) {
                languages |= quint8(1u << language);
                break;
            }
        }
    }
    return languages;
}

namespace {
bool opensItsSentence(const QString& text, qsizetype at);
} // namespace

bool PersonRoleCues::givesAFamilyNameAPersonsPart(const QString& text, qsizetype end, bool listed) const
{
    qsizetype next = end;
    const QString word = wordAfter(text, end, &next);
    if (spokenHere(m_thinking, word, text, end, next)
        || (listed && (spokenHere(m_verbs, word, text, end, next) || spokenHere(m_baseVerbs, word, text, end, next)))) {
        return true;
    }
    qsizetype after = next;
    const QString following = wordAfter(text, next, &after);
    if (const quint8 helper = m_auxiliaries.value(word) & languageBits) {
        if (((helper & m_verbs.value(following)) != 0 && spokenHere(m_verbs, following, text, end, after))
            || ((helper & m_baseVerbs.value(following)) != 0 && spokenHere(m_baseVerbs, following, text, end, after))
            || ((helper & m_thinking.value(following)) != 0 && spokenHere(m_thinking, following, text, end, after))) {
            return true;
        }
        // "Dupont a signé le contrat", "Ibáñez ha firmado", "Kowalczyk hat den Vertrag unterschrieben": a name the
        // lists give someone, before its helper verb and a participle, has done something; a firm signs too, but
        // the lists hold it as a firm.
        qsizetype start = end;
        while (start > 0 && text[start - 1].isLetter()) {
            --start;
        }
        // "La tempête Eunice a fermé le port": opening its sentence, as a noun before it names a thing.
        if (!listed || !opensItsSentence(text, start)) {
            return false;
        }
        return hasDoneSomethingAfter(text, end);
    }
    if (word == u"to") {
        return spokenHere(m_baseVerbs, following, text, end, after);
    }
    // "Ibanez here again", "Ibanez here." and not "here from the start of the week".
    if (spokenHere(m_selfNaming, word, text, end, next)) {
        return following == u"again" || following == u"wieder" || next == text.size()
            || (next < text.size() && (text[next] == u',' || text[next] == u'.' || text[next] == u'!'));
    }
    return false;
}

bool PersonRoleCues::hasDoneSomethingAfter(const QString& text, qsizetype end) const
{
    qsizetype next = end;
    const QString word = wordAfter(text, end, &next);
    const quint8 helper = (m_auxiliaries.value(word) | m_pluralAuxiliaries.value(word)) & languageBits;
    if (helper == 0) {
        return false;
    }
    qsizetype after = next;
    const QString following = wordAfter(text, next, &after);
    const quint8 participle = helper & participleOf(following) & ~quint8(1u << english);
    if (participle != 0 && readsIn(participle, text, end, after)) {
        return true;
    }
    const quint8 spoken
        = spokenHere(m_auxiliaries, word, text, end, next) | spokenHere(m_pluralAuxiliaries, word, text, end, next);
    return (helper & (1u << german)) && (spoken & (1u << german)) && endsItsClauseWith(text, next, m_hasDoneInGerman);
}

bool PersonRoleCues::isAskedBefore(const QString& text, qsizetype start) const
{
    qsizetype previous = start;
    const QString word = wordBefore(text, start, &previous);
    if (spokenHere(m_asking, word, text, previous, start)) {
        return true;
    }
    qsizetype asker = previous;
    const QString verb = m_to.contains(word) ? wordBefore(text, previous, &asker) : QString();
    return !verb.isEmpty() && spokenHere(m_asking, verb, text, asker, start);
}

bool PersonRoleCues::isAskedAfter(const QString& text, qsizetype end) const
{
    qsizetype next = end;
    const QString word = wordAfter(text, end, &next);
    return spokenHere(m_askedAfter, word, text, end, next);
}

bool PersonRoleCues::hasDeterminerBefore(const QString& text, qsizetype start) const
{
    qsizetype previous = start;
    const QString word = wordBefore(text, start, &previous);
    if (!spokenHere(m_determiners, word, text, previous, start)) {
        return false;
    }
    qsizetype end = start;
    while (end < text.size() && text[end].isLetter()) {
        ++end;
    }
    return !opensAClauseWithThat(text, word, previous, end);
}

bool PersonRoleCues::opensAClauseWithThat(
    const QString& text, const QString& before, qsizetype thatStart, qsizetype end) const
{
    if (before != u"that") {
        return false;
    }
    // "wrote that Brand will send", "told us that Brand needs": the verb that reports what follows, or the one it
    // was told to between.
    qsizetype reporter = thatStart;
    QString verb = wordBefore(text, thatStart, &reporter);
    if (m_objectsBeforeThat.contains(verb)) {
        verb = wordBefore(text, reporter);
    }
    if (!m_reportingBeforeThat.contains(verb)) {
        return false;
    }
    // The clause goes on with its verb; "note that Brand values matter" names the brand's values.
    qsizetype next = end;
    const QString word = wordPastAnAdverb(text, end, next);
    constexpr quint8 inEnglish = quint8(1u << english);
    return (spokenHere(m_verbs, word, text, end, next) & inEnglish)
        || (spokenHere(m_thinking, word, text, end, next) & inEnglish)
        || (spokenHere(m_singularVerbs, word, text, end, next) & inEnglish)
        || (spokenHere(m_modals, word, text, end, next) & inEnglish) || (m_auxiliaries.value(word) & inEnglish);
}

bool PersonRoleCues::isNamingThemselves(const QString& text, qsizetype start, qsizetype end) const
{
    qsizetype next = end;
    if (!m_selfNaming.contains(wordAfter(text, end, &next))) {
        return false;
    }
    qsizetype after = next;
    const QString following = wordAfter(text, next, &after);
    const bool closes = following == u"again" || following == u"wieder" || next == text.size() || text[next] == u','
        || text[next] == u'.' || text[next] == u'!' || text[next] == u'\n';
    qsizetype before = start;
    while (before > 0 && (text[before - 1] == u' ' || text[before - 1] == u'\t')) {
        --before;
    }
    const bool opens = before == 0 || text[before - 1] == u',' || text[before - 1] == u'.' || text[before - 1] == u'!'
        || text[before - 1] == u'?' || text[before - 1] == u':' || text[before - 1] == u'\n';
    return closes && opens;
}

bool PersonRoleCues::isAskedOfInAQuestion(const QString& text, qsizetype start, qsizetype end) const
{
    return m_questionAuxiliaries.contains(wordBefore(text, start)) && m_questionedVerbs.contains(wordAfter(text, end));
}

namespace {

/// The languages whose dictionaries spell `word` in lower case, a German noun's included: a chat writes "sommer" for
/// "Sommer".
quint8 languagesSpelling(QStringView word, QString& lowered)
{
    lowerInto(word, lowered);
    const quint8 spelt = WordDictionary::shipped().spellings(lowered);
    return quint8(
        (spelt & (englishWord | germanWord | frenchWord | spanishWord)) | ((spelt & germanNoun) ? germanWord : 0));
}

/// Whether nothing but blanks and opening marks stands between `at` and the start of its sentence, or of a clause
/// after a comma ("Now, rivière et moreau doivent…", "ok, grace can you…").
bool opensItsSentence(const QString& text, qsizetype at)
{
    while (at > 0
        && (text[at - 1] == u' ' || text[at - 1] == u'\t' || text[at - 1] == u'"' || text[at - 1] == u'('
            || text[at - 1] == u'\u00bf' || text[at - 1] == u'\u00a1')) {
        --at;
    }
    return at == 0 || text[at - 1] == u'.' || text[at - 1] == u'!' || text[at - 1] == u'?' || text[at - 1] == u':'
        || text[at - 1] == u';' || text[at - 1] == u',' || text[at - 1] == u'\n';
}

} // namespace

bool PersonRoleCues::namesSomeoneByTheirFamilyName(const QString& text, qsizetype start, qsizetype end) const
{
    constexpr qsizetype longestPreposition = 4;
    const qsizetype letters = letterWordBefore(text, start).size();
    if (letters == 0) {
        return opensItsSentence(text, start) && actsWithTheNextAsAPair(text, end);
    }
    if (letters > longestPreposition) {
        return false;
    }
    qsizetype previous = start;
    const QString before = wordBefore(text, start, &previous);
    // "smith and baker both agreed": the second of two opening their sentence before what people do.
    if (m_joiners.contains(before)) {
        qsizetype first = previous;
        const QString other = wordBefore(text, previous, &first);
        if (!other.isEmpty() && text[first].isLower() && opensItsSentence(text, first)
            && actsWithTheNextAsAPair(text, first + other.size())) {
            return true;
        }
    }
    if (letters < 2) {
        return false;
    }
    // The preposition, or the one before the first of two ("talked with baker and smith"), after what is sent or said
    // to someone, within a few words: "made from stone" names no one.
    QString preposition = before;
    qsizetype prepositionStart = previous;
    if (m_joiners.contains(before)) {
        qsizetype first = previous;
        if (wordBefore(text, previous, &first).isEmpty()) {
            return false;
        }
        preposition = wordBefore(text, first, &prepositionStart);
    }
    // What is sent may stand between ("sent the draft to baker").
    constexpr int reachBack = 3;
    const auto told = [&] {
        qsizetype from = prepositionStart;
        for (int words = 0; words < reachBack; ++words) {
            qsizetype earlier = from;
            const QString word = wordBefore(text, from, &earlier);
            if (word.isEmpty()) {
                return false;
            }
            if (m_toldBeforeAFamilyName.contains(word)) {
                return true;
            }
            from = earlier;
        }
        return false;
    };
    if (!m_meetingAFamilyName.contains(preposition) && !(m_beforeAFamilyName.contains(preposition) && told())) {
        return false;
    }
    qsizetype at = end;
    while (at < text.size() && text[at] == u' ') {
        ++at;
    }
    if (at == text.size() || QStringView(u".,;:!?)\n").contains(text[at])) {
        return true;
    }
    return at > end && m_afterAFamilyName.contains(wordAfter(text, end));
}

bool PersonRoleCues::givesSomeoneMetTheirPart(const QString& text, qsizetype start, qsizetype end) const
{
    // "a smith works iron" after Anna Smith: an article before the word plainly uses it, whatever part the verb after
    // would give someone; the French and Spanish "a" and "à" ask someone instead ("dile a rosa"), where they are read.
    qsizetype previous = start;
    const QString before = wordBefore(text, start, &previous);
    if (!before.isEmpty() && hasDeterminerBefore(text, start)
        && (!m_to.contains(before) || readsIn(quint8(1u << english), text, previous, end))) {
        return false;
    }
    if (givesAPersonsPart(text, start, end)) {
        return true;
    }
    // Two letters are as often an abbreviation, a pronoun or a language's tag ("fr", "he's") as a name.
    return end - start >= 3
        && (ownsWhatFollows(text, start, end) || isAddressedWithAQuestion(text, start, end)
            || opensASubordinateClause(text, start, end)
            || (!hasDeterminerBefore(text, start)
                && (isWordOfAnotherLanguageHere(text, start, end) || opensItsSentenceBeforeAVerb(text, start, end))));
}

bool PersonRoleCues::isWordOfAnotherLanguageHere(const QString& text, qsizetype start, qsizetype end) const
{
    QString lowered;
    const quint8 own = languagesSpelling(QStringView(text).mid(start, end - start), lowered);
    if (own == 0) {
        return false;
    }
    const auto [from, to] = sentenceAround(text, start, end);
    // A chat's sentence of few words has few function words: every word it spells says which language it is in, one
    // that only one language spells twice as loud.
    std::array<int, languageCount> counts {};
    for (qsizetype at = from; at < to;) {
        if (!text[at].isLetter()) {
            ++at;
            continue;
        }
        const qsizetype stop = std::max(wordEnd(text, at), at + 1);
        if (stop <= start || at >= end) {
            const quint8 languages = languagesSpelling(QStringView(text).mid(at, stop - at), lowered);
            const int weight = std::popcount(languages) == 1 ? 2 : 1;
            for (int language = 0; language < languageCount; ++language) {
                counts[std::size_t(language)] += ((languages >> language) & 1) * weight;
            }
        }
        at = stop;
    }
    // By a word of its own at least: a fragment of a few shared words ("en place", "I can") says little.
    const auto [ours, theirs] = bestCounts(own, counts);
    return theirs >= ours + 2;
}

bool PersonRoleCues::opensItsSentenceBeforeAVerb(const QString& text, qsizetype start, qsizetype end) const
{
    qsizetype previous = start;
    const QString before = wordBefore(text, start, &previous);
    if (before.isEmpty() ? !opensItsSentence(text, start) : !m_joiners.contains(before)) {
        return false;
    }
    if (!before.isEmpty()) {
        // The second of two joined ("rivière et moreau doivent"): the first opens the sentence bare.
        qsizetype first = previous;
        if (wordBefore(text, previous, &first).isEmpty() || !opensItsSentence(text, first) || !text[first].isLower()) {
            return false;
        }
    }
    qsizetype next = end;
    QString word = wordAfter(text, end, &next);
    if (before.isEmpty() && m_joiners.contains(word)) {
        qsizetype joined = next;
        wordAfter(text, next, &joined);
        word = wordAfter(text, joined, &next);
    }
    QString lowered;
    const quint8 own = languagesSpelling(QStringView(text).mid(start, end - start), lowered);
    return own != 0 && (spokenHere(m_finiteVerbs, word, text, start, next) & own) != 0;
}

bool PersonRoleCues::opensASubordinateClause(const QString& text, qsizetype start, qsizetype end) const
{
    constexpr qsizetype longestSubordinator = 8;
    if (const qsizetype letters = letterWordBefore(text, start).size(); letters < 2 || letters > longestSubordinator) {
        return false;
    }
    qsizetype previous = start;
    const QString before = wordBefore(text, start, &previous);
    QString lowered;
    const quint8 languages = spokenHere(m_subordinators, before, text, previous, end)
        & languagesSpelling(QStringView(text).mid(start, end - start), lowered);
    if (languages == 0) {
        return false;
    }
    // German writes every noun with its capital: only in small letters does a word there say it is no noun.
    if ((languages & (1u << german)) != 0 && text[start].isLower()) {
        // "dass sommer morgen kommt": a German clause puts its verb last, before its comma or full stop.
        constexpr int reach = 8;
        qsizetype at = end;
        QString last;
        qsizetype lastEnd = end;
        for (int words = 0; words < reach; ++words) {
            qsizetype next = at;
            const QString word = wordAfter(text, at, &next);
            if (word.isEmpty()) {
                break;
            }
            last = word;
            lastEnd = next;
            at = next;
        }
        const bool closes = lastEnd > end
            && (lastEnd == text.size() || text[lastEnd] == u',' || text[lastEnd] == u'.' || text[lastEnd] == u'!'
                || text[lastEnd] == u'?' || text[lastEnd] == u';' || text[lastEnd] == u'\n');
        // "wenn sommer ist", "dass es bald sommer wird": the season it is.
        if (closes && !m_beingVerbs.contains(last)
            && ((spokenHere(m_finiteVerbs, last, text, start, lastEnd)
                    | spokenHere(m_verbs, last, text, start, lastEnd))
                & (1u << german))) {
            return true;
        }
    }
    // "que blanco llega", "que marchand viendra": the verb straight after its subject.
    qsizetype next = end;
    const QString word = wordPastAnAdverb(text, end, next);
    const quint8 romance = languages & quint8((1u << french) | (1u << spanish));
    return romance != 0 && !m_beingVerbs.contains(word)
        && ((spokenHere(m_finiteVerbs, word, text, start, next) | spokenHere(m_verbs, word, text, start, next))
            & romance);
}

bool PersonRoleCues::comesAsATimeOfYear(const QString& text, qsizetype start, qsizetype end) const
{
    // "Sommer kommt bald.": a sentence opened by the noun bare, as after "dass", where German names someone by their
    // family name alone as often as it gives a season no article.
    qsizetype previous = start;
    const QString before = wordBefore(text, start, &previous);
    if (before.isEmpty() ? !opensItsSentence(text, start)
                         : (spokenHere(m_subordinators, before, text, previous, end) & (1u << german)) == 0) {
        return false;
    }
    QString lowered;
    lowerInto(QStringView(text).sliced(start, end - start), lowered);
    if (!detector::lexicon().bareNounsGerman.contains(QStringView(lowered))) {
        return false;
    }
    qsizetype next = end;
    return m_whatTimesOfYearDo.contains(wordPastAnAdverb(text, end, next));
}

bool PersonRoleCues::listsTheWordsOfAKind(const QString& text, qsizetype start, qsizetype end) const
{
    // Asked of every name found: most stand beside no list's comma and no conjunction, whose short words are told by
    // their length before any is written out.
    constexpr qsizetype longestJoiner = 4;
    const qsizetype lettersBefore = letterWordBefore(text, start).size();
    const qsizetype after = lettersAfter(text, end);
    qsizetype before = start;
    while (before > 0 && text[before - 1] == u' ') {
        --before;
    }
    if ((end >= text.size() || text[end] != u',') && (before == 0 || text[before - 1] != u',')
        && (after == 0 || after > longestJoiner) && (lettersBefore == 0 || lettersBefore > longestJoiner)) {
        return false;
    }
    // The word of letters ending at `at`, past blanks; its start in `from`.
    const auto lettersEndingAt = [&text](qsizetype at, qsizetype& from) {
        while (at > 0 && text[at - 1] == u' ') {
            --at;
        }
        from = at;
        while (from > 0 && text[from - 1].isLetter()) {
            --from;
        }
        return QStringView(text).sliced(from, at - from);
    };
    const auto lettersStartingAt = [&text](qsizetype at, qsizetype& to) {
        while (at < text.size() && text[at] == u' ') {
            ++at;
        }
        to = at;
        while (to < text.size() && text[to].isLetter()) {
            ++to;
        }
        return QStringView(text).sliced(at, to - at);
    };
    // Asked of many names a text holds: the buffer its words are lowered into is made once a thread.
    thread_local QString lowered;
    const auto isMember = [&](QStringView word) {
        if (word.size() < 3 || !word.front().isUpper()
            || !std::all_of(word.begin() + 1, word.end(), [](QChar c) { return c.isLower(); })) {
            return false;
        }
        lowerInto(word, lowered);
        return m_names.contains(lowered) || languagesSpelling(word, lowered) != 0;
    };
    const auto isJoiner = [&](QStringView word) {
        lowerInto(word, lowered);
        return !word.isEmpty() && m_joiners.contains(lowered);
    };
    bool capitalJoin = false;
    // The member before the one starting at `from`, parted from it by a comma, a conjunction or both; its start, or
    // -1 where the list starts at `from`.
    const auto memberBefore = [&](qsizetype from) -> qsizetype {
        qsizetype at = from;
        qsizetype wordStart = from;
        const QStringView joiner = lettersEndingAt(at, wordStart);
        bool parted = false;
        if (isJoiner(joiner)) {
            capitalJoin |= joiner.front().isUpper();
            at = wordStart;
            parted = true;
        }
        while (at > 0 && text[at - 1] == u' ') {
            --at;
        }
        if (at > 0 && text[at - 1] == u',') {
            --at;
            parted = true;
        }
        if (!parted) {
            return -1;
        }
        const QStringView member = lettersEndingAt(at, wordStart);
        return isMember(member) && (wordStart == 0 || !text[wordStart - 1].isLetterOrNumber()) ? wordStart : -1;
    };
    const auto memberAfter = [&](qsizetype to) -> qsizetype {
        qsizetype at = to;
        bool parted = at < text.size() && text[at] == u',';
        if (parted) {
            ++at;
        }
        qsizetype wordEnd = at;
        const QStringView joiner = lettersStartingAt(at, wordEnd);
        if (isJoiner(joiner)) {
            capitalJoin |= joiner.front().isUpper();
            at = wordEnd;
            parted = true;
        }
        if (!parted) {
            return -1;
        }
        const QStringView member = lettersStartingAt(at, wordEnd);
        return isMember(member) && (wordEnd == text.size() || !text[wordEnd].isLetterOrNumber()) ? wordEnd : -1;
    };
    // Most names are no word of any language, and no list of words holds them.
    if (!isMember(QStringView(text).sliced(start, end - start))) {
        return false;
    }
    qsizetype first = start;
    qsizetype last = end;
    int members = 1;
    for (qsizetype before = memberBefore(first); before >= 0; before = memberBefore(first)) {
        first = before;
        ++members;
    }
    for (qsizetype after = memberAfter(last); after >= 0; after = memberAfter(last)) {
        last = after;
        ++members;
    }
    if (members < 2) {
        return false;
    }
    // A title capitalises its conjunction ("Faith, Hope And Charity"), where prose never does.
    if (capitalJoin) {
        return true;
    }
    // "… are the three theological virtues", "… sont des fleurs": what they all are, a few words on.
    constexpr int reach = 5;
    qsizetype next = last;
    if (m_beingOfAKind.contains(wordAfter(text, last, &next))) {
        for (int words = 0; words < reach; ++words) {
            qsizetype after = next;
            const QString word = wordAfter(text, next, &after);
            // "… were late with the plants order" says what they were late with.
            if (word.isEmpty() || m_openers.contains(word)) {
                break;
            }
            if (m_kindsOfWordsGivenAsNames.contains(word)) {
                return true;
            }
            next = after;
        }
    }
    // "The virtues are Faith, Hope…", "des fleurs comme Rose et Violette", "Flowers: Rose, Lily and Violet": the kind
    // first, then what stands between it and its members.
    qsizetype at = first;
    while (at > 0 && text[at - 1] == u' ') {
        --at;
    }
    if (at > 0 && text[at - 1] == u':') {
        --at;
    } else {
        for (int words = 0; words < 3; ++words) {
            qsizetype wordStart = at;
            const QStringView link = lettersEndingAt(at, wordStart);
            lowerInto(link, lowered);
            if (link.isEmpty() || link.front().isUpper() || !m_beforeTheMembersOfAKind.contains(lowered)) {
                break;
            }
            at = wordStart;
        }
    }
    qsizetype kindStart = at;
    const QStringView kind = lettersEndingAt(at, kindStart);
    lowerInto(kind, lowered);
    return !kind.isEmpty() && m_kindsOfWordsGivenAsNames.contains(lowered);
}

bool PersonRoleCues::isAddressedWithAQuestion(const QString& text, qsizetype start, qsizetype end) const
{
    if (!wordBefore(text, start).isEmpty() || !opensItsSentence(text, start)) {
        return false;
    }
    qsizetype at = end;
    if (at < text.size() && text[at] == u',') {
        ++at;
    }
    qsizetype next = at;
    if (!m_questionAuxiliaries.contains(wordAfter(text, at, &next))) {
        return false;
    }
    const QString asked = wordAfter(text, next);
    return asked == u"you" || asked == u"u";
}

bool PersonRoleCues::ownsWhatFollows(const QString& text, qsizetype start, qsizetype end) const
{
    if (end + 1 >= text.size() || hasDeterminerBefore(text, start)) {
        return false;
    }
    if ((text[end] == u'\'' || text[end] == u'\u2019') && text[end + 1] == u's') {
        // "river's up", "winter's coming": the "is" a chat runs on to its subject.
        return (end + 2 == text.size() || !text[end + 2].isLetter())
            && !spokenHere(m_afterContractedIs, wordAfter(text, end + 2), text, start, end + 2);
    }
    // "brands invoice is late", not "brands sell well": the word owned goes on with its own verb.
    if (text[end] != u's' || end + 2 >= text.size() || text[end + 1] != u' ' || !text[end + 2].isLower()) {
        return false;
    }
    const qsizetype owned = wordEnd(text, end + 2);
    qsizetype next = owned;
    const QString verb = wordAfter(text, owned, &next);
    return spokenHere(m_singularVerbs, verb, text, start, next) != 0;
}

bool PersonRoleCues::isGreetedOrSigned(const QString& text, qsizetype start, qsizetype end) const
{
    qsizetype after = end;
    while (after < text.size() && (text[after] == u' ' || text[after] == u'.' || text[after] == u'!')) {
        ++after;
    }
    const bool endsTheLine = after == text.size() || text[after] == u'\n' || text[after] == u'\r';
    // "hi iris, thanks", and not "Hello Kitty stickers".
    if (endsTheLine || text[after] == u',') {
        qsizetype previous = start;
        const QString greeting = wordBefore(text, start, &previous);
        // "buenos dias carmen,": a greeting of two words, whose second alone greets no one ("tres días").
        if (m_greetings.contains(greeting)
            || (!greeting.isEmpty() && m_twoWordGreetings.contains(wordBefore(text, previous) + u' ' + greeting))) {
            return true;
        }
    }
    if (!endsTheLine) {
        return false;
    }
    qsizetype before = start;
    while (before > 0 && text[before - 1] == u' ') {
        --before;
    }
    if (before == start || before == 0 || text[before - 1] != u',') {
        return false;
    }
    const qsizetype comma = before - 1;
    qsizetype from = comma;
    while (from > 0 && text[from - 1].isLetter()) {
        --from;
    }
    return from < comma && m_signOffs.contains(text.mid(from, comma - from).toLower());
}

void PersonRoleCues::addGivenNamesInRoles(const QString& text, QList<NameToken>& out) const
{
    if (m_names.isEmpty()) {
        return;
    }
    std::vector<std::pair<qsizetype, qsizetype>> taken;
    std::vector<std::pair<qsizetype, qsizetype>> people;
    for (const NameToken& t : std::as_const(out)) {
        const std::optional<NameTagHypothesis> kept = keptHypothesis(t);
        if (!kept) {
            continue;
        }
        // The name as the detector reads it.
        const std::pair<qsizetype, qsizetype> range = trimmedRange(text, t);
        taken.push_back(range);
        if (kept->tag == NameTag::personalName) {
            people.push_back(range);
        }
    }
    // By start, each with the furthest end of those up to it: a long text holds thousands of both the values found and
    // the words asked about, which are not compared each with each.
    std::sort(taken.begin(), taken.end());
    std::vector<qsizetype> furthestEnd(taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        furthestEnd[i] = std::max(taken[i].second, i > 0 ? furthestEnd[i - 1] : taken[i].second);
    }
    const auto covered = [&taken, &furthestEnd](qsizetype start, qsizetype end) {
        const auto before = std::lower_bound(taken.begin(), taken.end(), end,
            [](const std::pair<qsizetype, qsizetype>& t, qsizetype at) { return t.first < at; });
        return before != taken.begin() && furthestEnd[std::size_t(before - taken.begin()) - 1] > start;
    };
    // A person found beside the name across a joiner ("Dolores y Marta", "Jack and Hope"), whose name is no mere
    // word itself: "Faith, Hope and Charity" and "Rose et Violette" name no one.
    const auto isPlainName = [this, &text](const std::pair<qsizetype, qsizetype>& p) {
        const QString name = text.mid(p.first, p.second - p.first);
        constexpr quint8 wordSpellings = englishWord | germanWord | frenchWord | spanishWord;
        const quint8 spellings = WordDictionary::shipped().spellings(name.toLower());
        return !m_names.contains(name.toLower())
            && (name.contains(u' ') || (spellings & wordSpellings) == 0 || (spellings & englishProperName) != 0);
    };
    const auto personAcross = [&](qsizetype start, qsizetype end) {
        qsizetype next = end;
        if (m_joiners.contains(wordAfter(text, end, &next))) {
            const qsizetype from = next + 1;
            if (std::any_of(
                    people.begin(), people.end(), [&](const auto& p) { return p.first == from && isPlainName(p); })) {
                return true;
            }
        }
        qsizetype previous = start;
        if (!m_joiners.contains(wordBefore(text, start, &previous))) {
            return false;
        }
        return std::any_of(
            people.begin(), people.end(), [&](const auto& p) { return p.second == previous - 1 && isPlainName(p); });
    };
    QList<NameToken> added;
    // Names that stand before a comma, asked again once the names after them are known ("Rose, Hope and Bill").
    std::vector<std::pair<qsizetype, qsizetype>> beforeCommas;
    const Lexicon& names = detector::lexicon();
    QString lowered;
    for (qsizetype at = 0; at < text.size();) {
        if (!text[at].isLetter() || (at > 0 && (text[at - 1].isLetterOrNumber() || text[at - 1] == u'_'))) {
            ++at;
            continue;
        }
        const qsizetype end = wordEnd(text, at);
        const QStringView word(text.constData() + at, end - at);
        // Whether the word is all Latin-1 is learnt on the same pass.
        char16_t allUnits = word.isEmpty() ? 0 : word.front().unicode();
        const bool capitalised = word.size() >= 3 && word.front().isUpper()
            && std::all_of(word.begin() + 1, word.end(), [&allUnits](QChar c) {
                   allUnits |= c.unicode();
                   return c.isLower();
               });
        at = end;
        if (!capitalised) {
            // "salut claire,", "buenos dias carmen": greeted in small letters before the full name comes. A given
            // name that is also a word ("hey buddy,") stays the word until someone of that name is met.
            if (word.size() >= 3 && (end == text.size() || text[end] == u',' || text[end] == u'\n')
                && word.front().isLower() && isGreetedOrSigned(text, end - word.size(), end)) {
                lowerInto(word, lowered);
                if (names.commonGiven.contains(QStringView(lowered)) && !names.givenWords.contains(QStringView(lowered))
                    && !covered(end - word.size(), end)) {
                    added.append({ end - word.size(), end, { { NameTag::personalName, 0.85 } } });
                }
            }
            continue;
        }
        if (end < text.size() && (text[end].isDigit() || text[end] == u'_')) {
            continue;
        }
        const qsizetype start = end - word.size();
        // "Das Team Hoffmann": a listed family name straight after a group's word is the person it is named after.
        // Asked only after a word ending as one of the groups' words does, read once the word is known to be one.
        if (start >= 3 && text[start - 1] == u' ' && m_groupEndings.contains(text[start - 2])
            && m_groups.contains(wordBefore(text, start))) {
            lowerInto(word, lowered);
            if (names.family.contains(QStringView(lowered)) && !m_names.contains(lowered)
                && (end == text.size() || !text[end].isLetterOrNumber()) && !covered(start, end)) {
                added.append({ start, end, { { NameTag::personalName, 0.85 } } });
                continue;
            }
        }
        // "Hannelores draft": the German genitive of a given name ending in "e" that the lists hold, which no list
        // holds as a name or a word of its own ("Roses" is), before the word in small letters it owns; after an
        // article it is a plural. Names ending otherwise make plurals in other languages ("las Magdalenas").
        if (word.size() >= 5 && word.back() == u's' && word[word.size() - 2] == u'e' && end + 1 < text.size()
            && text[end] == u' ' && text[end + 1].isLower() && !hasDeterminerBefore(text, start)) {
            lowerInto(word, lowered);
            const QStringView stem = QStringView(lowered).chopped(1);
            constexpr quint8 lowerCaseSpellings = englishWord | germanWord | frenchWord | spanishWord;
            if (names.commonGiven.contains(stem) && !names.givenWords.contains(stem)
                && !names.given.contains(QStringView(lowered)) && !names.family.contains(QStringView(lowered))
                && (WordDictionary::shipped().spellings(lowered) & lowerCaseSpellings) == 0 && !covered(start, end)) {
                added.append({ start, end, { { NameTag::personalName, 0.85 } } });
                continue;
            }
        }
        if (allUnits < 0x100) {
            const std::size_t shape = nameShape(word);
            if (!((m_nameShapes[shape / 64] >> (shape % 64)) & 1)) {
                continue;
            }
        }
        lowerInto(word, lowered);
        if (!m_names.contains(lowered) || covered(start, end)
            || m_fixed.contains(wordBefore(text, start) + u' ' + lowered)) {
            continue;
        }
        // Spanish asks "a Dolores" with the word its article also is.
        const bool asked = isAskedBefore(text, start);
        if (asked
            || (!hasDeterminerBefore(text, start)
                && (isPersonsVerbAfter(text, end) || personAcross(start, end) || isJoinedToTheWriter(text, start, end)
                    || isMetWith(text, start) || actsWithAnother(text, start, end)
                    || opensASubordinateClause(text, start, end))
                && !comesAsATimeOfYear(text, start, end))) {
            added.append({ start, end, { { NameTag::personalName, 0.85 } } });
        } else if (end + 2 < text.size() && text[end] == u',' && text[end + 1] == u' '
            && !hasDeterminerBefore(text, start)) {
            beforeCommas.emplace_back(start, end);
        }
    }
    // A name before a comma is one of a list of people where the list goes on with people, by commas and joiners,
    // to one who does what a person does ("Rose, Hope and Bill joined"); "Faith, Hope and Charity are the
    // virtues" and "Bonnie, Ann's dog" list no one.
    const auto personEndingAt = [&](qsizetype start) -> qsizetype {
        for (const auto& p : people) {
            if (p.first == start) {
                return p.second;
            }
        }
        for (const NameToken& t : std::as_const(added)) {
            if (t.start == start) {
                return t.end;
            }
        }
        return -1;
    };
    const auto listOfPeopleFrom = [&](qsizetype next) {
        for (qsizetype end = personEndingAt(next); end > 0; end = personEndingAt(next)) {
            if (end + 2 < text.size() && text[end] == u',' && text[end + 1] == u' ') {
                next = end + 2;
                continue;
            }
            qsizetype after = end;
            if (m_joiners.contains(wordAfter(text, end, &after)) && after + 1 < text.size()) {
                next = after + 1;
                continue;
            }
            return isPersonsVerbAfter(text, end);
        }
        return false;
    };
    for (auto it = beforeCommas.rbegin(); it != beforeCommas.rend(); ++it) {
        if (listOfPeopleFrom(it->second + 2)) {
            added.append({ it->first, it->second, { { NameTag::personalName, 0.85 } } });
        }
    }
    out += added;
}

void PersonRoleCues::addFormsTheSentenceNamesInFull(const QString& text, QList<NameToken>& out) const
{
    // A line of a list may run on without a full stop: the look back ends where a sentence would have.
    constexpr qsizetype reach = 300;
    const auto sentenceStart = [&text](qsizetype at) {
        const qsizetype furthest = std::max<qsizetype>(0, at - reach);
        while (at > furthest) {
            const QChar c = text[at - 1];
            if (c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u';') {
                break;
            }
            --at;
        }
        return at;
    };
    QList<NameToken> added;
    bool changed = false;
    for (qsizetype t = 0; t < out.size(); ++t) {
        const std::optional<NameTagHypothesis> kept = keptHypothesis(out[t]);
        if (!kept || kept->tag != NameTag::personalName) {
            continue;
        }
        const auto [nameStart, nameEnd] = trimmedRange(text, out[t]);
        const QStringView name = QStringView(text).sliced(nameStart, nameEnd - nameStart);
        const qsizetype firstBlank = name.indexOf(u' ');
        if (firstBlank <= 0) {
            continue;
        }
        const qsizetype from = sentenceStart(nameStart);
        // Most names open their sentence, or stand too near its start to follow a word of their own.
        if (nameStart - from < 4) {
            continue;
        }
        const QStringView before = QStringView(text).sliced(from, nameStart - from);
        for (const QStringView form : { name.left(firstBlank), name.sliced(name.lastIndexOf(u' ') + 1) }) {
            if (form.size() < 3 || !form.front().isUpper()
                || !std::all_of(form.begin(), form.end(), [](QChar c) { return c.isLetter(); })) {
                continue;
            }
            for (qsizetype found = before.indexOf(form); found >= 0; found = before.indexOf(form, found + 1)) {
                const qsizetype at = from + found;
                const qsizetype end = at + form.size();
                // "Paz es Alba Paz", "Paz dice que Alba Paz…": the word is said to be the person or does what a person
                // does; "Victoria sponge for Victoria's leaving do" names a cake first.
                if ((at > 0 && text[at - 1].isLetterOrNumber()) || (end < text.size() && text[end].isLetterOrNumber())
                    || makesTheWord(text, at, end)
                    || !(m_copulas.contains(wordAfter(text, end)) || givesAPersonsPart(text, at, end))) {
                    continue;
                }
                // What the tagger read there: nothing, the word alone as a town or a firm, or something longer,
                // which stays as it was.
                qsizetype exact = -1;
                bool overlapped = false;
                for (qsizetype o = 0; o < out.size(); ++o) {
                    const auto [s, e] = trimmedRange(text, out[o]);
                    if (s < end && at < e) {
                        if (s == at && e == end && keptHypothesis(out[o])) {
                            exact = o;
                        } else {
                            overlapped = true;
                        }
                    }
                }
                if (overlapped) {
                    continue;
                }
                if (exact >= 0) {
                    if (keptHypothesis(out[exact])->tag != NameTag::personalName) {
                        out[exact].hypotheses = { { NameTag::personalName, 0.85 } };
                    }
                } else if (std::none_of(
                               added.cbegin(), added.cend(), [at](const NameToken& a) { return a.start == at; })) {
                    added.append({ at, end, { { NameTag::personalName, 0.85 } } });
                    changed = true;
                }
            }
        }
    }
    if (changed) {
        out += added;
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

} // namespace corvane::detector
