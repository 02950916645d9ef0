#include "detector/PersonRules.h"

#include "detector/OrganisationCues.h"

#include "detector/PersonContexts.h"
#include "detector/PersonRoleCues.h"
#include "detector/PersonVerbs.h"
#include "detector/WordForms.h"

#include <QRegularExpression>
#include <algorithm>

namespace corvane::detector {
/// "a nombre de Pepa Micó", "au nom de Lucie Fabre", "in the name of Tom Reyes": an account, a booking or a
/// deposit is held in someone's name, given in full to close the clause; a firm holds one too, but by a name with
/// its trade, its legal form or its kind ("in the name of Harbour Foods Ltd"), or by common words. Post sent "c/o"
/// or "care of" someone is held in their name the same way ("to Kofi Mensah, c/o Nuala Breen, 4 Quay Street").
void PersonRules::addAccountHolders(QList<NameToken>& out) const
{
    // Only these languages' cues name a holder: a text in another is not walked.
    if (m_language != english && m_language != spanish && m_language != french) {
        return;
    }
    const Lexicon& l = m_lexicon;
    QList<NameToken> holders;
    for (qsizetype k = m_reading.nextCapital(1); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        // Only a capitalised word is a holder: the cues before it are asked of no other.
        if (!m_words[k].capitalised) {
            continue;
        }
        const Word& of = m_words[k - 1];
        const QStringView before = QStringView(m_text).first(m_words[k].start);
        const bool inCareOf = m_language == english && !of.capitalised
            && ((before.endsWith(u"c/o ") && (before.size() == 4 || !before[before.size() - 5].isLetterOrNumber()))
                || (m_reading.lower(of) == u"of" && k >= 2 && m_reading.lower(m_words[k - 2]) == u"care"
                    && !m_words[k - 2].capitalised && m_words[k].start == of.writtenEnd + 1));
        if (k < 2 && !inCareOf) {
            continue;
        }
        const Word& name = m_words[std::max<qsizetype>(k - 2, 0)];
        const bool cue = inCareOf
            || (!of.capitalised && !name.capitalised
                && ((m_language == spanish && m_reading.lower(of) == u"de" && m_reading.lower(name) == u"nombre"
                        && k >= 3 && m_reading.lower(m_words[k - 3]) == u"a")
                    || (m_language == french && m_reading.lower(of) == u"de" && m_reading.lower(name) == u"nom"
                        && k >= 3 && m_reading.lower(m_words[k - 3]) == u"au")
                    || (m_language == english && m_reading.lower(of) == u"of" && m_reading.lower(name) == u"name"
                        && k >= 4 && m_reading.lower(m_words[k - 3]) == u"the"
                        && m_reading.lower(m_words[k - 4]) == u"in")));
        if (!cue || !m_words[k].capitalised || (!inCareOf && m_words[k].start != of.writtenEnd + 1)) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && e - k < 4 && m_reading.continues(e)) {
            ++e;
        }
        const qsizetype after = m_words[e - 1].writtenEnd;
        const bool closes = after >= m_text.size() || m_text[after] == u'.' || m_text[after] == u','
            || m_text[after] == u';' || m_text[after] == u'\n';
        const bool firmsWords = std::any_of(m_words.begin() + k, m_words.begin() + e, [this](const Word& w) {
            return m_reading.isSuffix(w) || m_reading.isHeadWord(w) || m_reading.isTitle(w) || w.possessive;
        });
        if (e - k < 2 || e - k > 3 || !closes || firmsWords || l.places.contains(m_reading.phrase(k, e))
            || l.organizations.contains(m_reading.phrase(k, e))
            || !(l.given.contains(m_reading.key(m_words[k])) || l.family.contains(m_reading.key(m_words[e - 1]))
                || m_reading.noWords(k + 1, e))) {
            continue;
        }
        holders.append({ m_words[k].start, m_words[e - 1].end, { { NameTag::personalName, 0.8 } } });
        k = e;
    }
    if (holders.isEmpty()) {
        return;
    }
    out.removeIf([&](const NameToken& t) {
        return std::any_of(
            holders.begin(), holders.end(), [&](const NameToken& h) { return t.start < h.end && h.start < t.end; });
    });
    out += holders;
    std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
}

/// "we finished the Johnnie Walker", "on a revu le Harry Potter", "el Mercedes nuevo": no one writes someone's name
/// after a definite article, which counts a work, a brand or a character one names; "is that the Oğuz from
/// the barber's?" singles out one of two people by where they are from; German speech that puts the article before
/// a first name ("die Anna", "der Jonas") and a family named by its plural ("the Smiths", "les Martin") are left
/// alone.
void PersonRules::dropPeopleAfterAnArticle(QList<NameToken>& out) const
{
    static const WordSet articles = wordList(u"persons.articlesBeforeNames");
    static const WordSet singlingOut = wordList(u"persons.singlingOut");
    static const WordSet aboutSomeone = wordList(u"persons.worksAboutSomeone");
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
            return false;
        }
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (from < 1 || from >= m_words.size() || m_words[from].start != t.start || m_reading.isTitle(m_words[from])) {
            return false;
        }
        const Word& article = m_words[from - 1];
        if ((article.capitalised && !article.sentenceStart) || !articles.contains(m_reading.key(article))
            || article.writtenEnd + 1 != t.start) {
            return false;
        }
        // "the Grace Kelly biography", "the Agatha Christie novels": what the article counts is about someone or
        // by them, who keeps the name; "the Lily Rose print" is a print's.
        const bool qualifies = m_language == english && to < m_words.size() && !m_words[to].capitalised
            && m_words[to].start == m_words[to - 1].writtenEnd + 1 && aboutSomeone.contains(m_reading.key(m_words[to]));
        // "the Ashby Smiths moved away": a family by its plural.
        const QStringView last = m_reading.lower(m_words[to - 1]);
        const QString singular = last.endsWith(u's') ? last.chopped(1).toString() : QString();
        const bool family = !singular.isEmpty() && m_lexicon.family.contains(wordKey(singular));
        return !qualifies && !family
            && !(to < m_words.size() && !m_words[to].capitalised && singlingOut.contains(m_reading.key(m_words[to])));
    });
}

/// "Nahbus Live", "Tisséo Mobile", "Parkwise Online": a name closed by the word a service's app or site takes
/// is the service's; no surname is "Live" or "Online", so it is no one's name.
void PersonRules::dropPeopleNamedLikeServices(QList<NameToken>& out) const
{
    static const WordSet serviceTails = wordList(u"persons.serviceTails");
    out.removeIf([&](const NameToken& t) {
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::personalName && to - from >= 2
            && to <= m_words.size() && m_words[to - 1].end == t.end
            && serviceTails.contains(m_reading.key(m_words[to - 1]))
            && !m_lexicon.family.contains(m_reading.key(m_words[to - 1]));
    });
}

/// "D. Teodoro Bielsa", "Dª Remedios Vallejo": Spanish abbreviates "don" and "doña" to a capital, which reads as
/// an initial; before a given name it is the courtesy title, no part of the name ("José D. Martínez" keeps its
/// middle initial).
void PersonRules::dropSpanishCourtesyInitials(QList<NameToken>& out) const
{
    if (m_language != spanish) {
        return;
    }
    for (NameToken& t : out) {
        const qsizetype k = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName || k + 1 >= m_words.size()
            || m_words[k].start != t.start || m_words[k + 1].end > t.end) {
            continue;
        }
        const QStringView title = m_words[k].text;
        const Word& name = m_words[k + 1];
        if ((title == u"D." || title == u"Dª" || title == u"Dña") && name.capitalised
            && m_lexicon.given.contains(m_reading.key(name))) {
            t.start = name.start;
        }
    }
}

/// "Dao Thi Lan", "Lam Van Phuc": a person found from the middle name on takes the Vietnamese family name before
/// it, which a run read alone may leave aside as a sentence's first word or a word of no list.
void PersonRules::joinVietnameseFamilies(QList<NameToken>& out) const
{
    for (qsizetype t = 0; t < out.size(); ++t) {
        if (out[t].hypotheses.isEmpty() || out[t].hypotheses.first().tag != NameTag::personalName) {
            continue;
        }
        const qsizetype k = m_reading.wordAt(out[t].start);
        if (k < 1 || k >= m_words.size() || !m_personContexts.vietnameseOrder(k - 1)) {
            continue;
        }
        const qsizetype familyStart = m_words[k - 1].start;
        if (t > 0 && out[t - 1].end > familyStart) {
            if (out[t - 1].start < familyStart) {
                continue;
            }
            out.removeAt(t - 1);
            --t;
        }
        out[t].start = familyStart;
    }
}

/// "Montserrat Vilaró i Casals", "Jordi Puigvert i Soler": a Catalan name joins its two surnames with "i", which
/// is no word of Spanish; the second surname is the full name's too. Only after someone's given name and surname,
/// and before a word that opens no name of its own after it.
void PersonRules::joinCatalanSurnames(QList<NameToken>& out) const
{
    if (m_language != spanish) {
        return;
    }
    const Lexicon& l = m_lexicon;
    for (NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
            continue;
        }
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (to - from < 2 || to + 1 >= m_words.size() || m_words[to - 1].end != t.end) {
            continue;
        }
        const Word& joiner = m_words[to];
        const Word& surname = m_words[to + 1];
        const bool spaced = joiner.start == t.end + 1 && m_text[t.end] == u' ' && surname.start == joiner.writtenEnd + 1
            && m_text[joiner.writtenEnd] == u' ';
        if (!spaced || joiner.capitalised || joiner.text != u"i" || !surname.capitalised || surname.possessive
            || m_reading.isStop(surname) || l.organizations.contains(m_reading.key(surname))
            || m_reading.isSuffix(surname)
            || (to + 2 < m_words.size() && m_words[to + 2].capitalised
                && joinable(m_text, surname.writtenEnd, m_words[to + 2].start))) {
            continue;
        }
        t.end = surname.end;
    }
}

/// "Colm Ó hUiginn", "Aoife Nic Aodha", "Sorcha Ní Bhraonáin": an Irish surname opens with the particle that
/// says whose son or daughter, and its own capital may follow an "h" or an "n" the particle puts before a vowel
/// ("hAodha"), which no word of the languages read does; particle and surname are one person's, with the given
/// name before them, where a word that opens the sentence is no given name ("Hi Ó Cuinn").
void PersonRules::joinIrishSurnames(QList<NameToken>& out) const
{
    // Asked of every word of the text: a set of the particles, not their list.
    static const WordSet particles = [] {
        WordSet s;
        for (const QString& particle : TextReading::irishParticles()) {
            s.insert(particle);
        }
        return s;
    }();
    // The particles' first letters and their longest: most words open with none of them, or are longer, and are
    // told apart without hashing them.
    static const std::pair<QString, qsizetype> shape = [] {
        std::pair<QString, qsizetype> firsts { QString(), 0 };
        for (const QString& particle : TextReading::irishParticles()) {
            if (!firsts.first.contains(particle.front())) {
                firsts.first += particle.front();
            }
            firsts.second = std::max(firsts.second, particle.size());
        }
        return firsts;
    }();
    const auto mayBeParticle = [](QStringView word) {
        return !word.isEmpty() && word.size() <= shape.second && indexOfChar(shape.first, word.front().unicode()) >= 0
            && particles.contains(word);
    };
    const auto surnameAt = [this](qsizetype at) {
        if (at >= m_words.size()) {
            return false;
        }
        const Word& w = m_words[at];
        const QStringView text = w.text;
        const bool prefixed = text.size() >= 3 && (text.front() == u'h' || text.front() == u'n') && text[1].isUpper()
            && std::all_of(text.begin() + 2, text.end(), [](QChar c) { return c.isLower(); });
        return (w.capitalised && !TextReading::isAcronym(w) && !m_reading.isStop(w) && !m_reading.isSuffix(w))
            || prefixed;
    };
    QList<NameToken> joined;
    // Every particle opens with a capital, so only the capitalised words are asked.
    for (qsizetype k = m_reading.nextCapital(0); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& particle = m_words[k];
        const Word& surname = m_words[k + 1];
        if (!mayBeParticle(particle.text) || surname.start != particle.writtenEnd + 1
            || m_text[particle.writtenEnd] != u' ' || !surnameAt(k + 1)) {
            continue;
        }
        qsizetype start = particle.start;
        if (k > 0) {
            const Word& given = m_words[k - 1];
            if (given.capitalised && !given.possessive && !given.initial && given.writtenEnd + 1 == particle.start
                && m_text[given.writtenEnd] == u' ' && !m_reading.isTitle(given) && !m_reading.isStop(given)
                && !TextReading::isAcronym(given) && !m_profile->greetings.contains(m_reading.key(given))
                && !(given.sentenceStart && !m_lexicon.given.contains(m_reading.key(given))
                    && !m_reading.noWords(k - 1, k))) {
                start = given.start;
            }
        }
        joined.append({ start, surname.end, { { NameTag::personalName, 0.85 } } });
        ++k;
    }
    if (joined.isEmpty()) {
        return;
    }
    for (const NameToken& name : joined) {
        out.removeIf([&name](const NameToken& t) { return t.start < name.end && name.start < t.end; });
    }
    out += joined;
    std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
}

/// "Please welcome Radomir Vukić to the team. Radomir starts on Monday; Vukić sits with Sales.": a text that named
/// someone in full goes on by the given name or the surname alone, wherever it stands; and a name no dictionary
/// holds, found once as someone's, is theirs elsewhere in the text too. After an article the name is a thing's
/// ("hi Dev, the Dev environment is down"), and a word the dictionaries hold keeps its other reading where a
/// sentence starts with it ("Will you…").
void PersonRules::addPeopleNamedInFull(QList<NameToken>& out) const
{
    WordSet names;
    // The surnames of the names read in full, given name first.
    WordSet surnames;
    bool any = false;
    qsizetype w = 0;
    for (const NameToken& t : out) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
            continue;
        }
        while (w < m_words.size() && m_words[w].start < t.start) {
            ++w;
        }
        qsizetype last = w;
        while (last < m_words.size() && m_words[last].end <= t.end) {
            ++last;
        }
        const auto add = [&](const Word& word) {
            if (word.capitalised && !word.initial && word.text.size() >= 3 && !m_reading.isStop(word)
                && !m_reading.isTitle(word) && !TextReading::isAcronym(word)
                && !m_profile->greetings.contains(m_reading.key(word))) {
                names.insert(m_reading.lower(word).toString());
                any = true;
            }
        };
        if (last - w >= 2) {
            add(m_words[w]);
            add(m_words[last - 1]);
            if (!m_reading.isTitle(m_words[w])) {
                surnames.insert(m_reading.lower(m_words[last - 1]).toString());
            }
        } else if (last - w == 1 && m_reading.noWords(w, w + 1)) {
            add(m_words[w]);
        }
    }
    if (!any) {
        return;
    }
    QList<NameToken> more;
    qsizetype at = 0;
    for (qsizetype k = m_reading.nextCapital(0); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& word = m_words[k];
        if (!word.capitalised || !names.contains(m_reading.key(word))) {
            continue;
        }
        while (at < out.size() && out[at].end <= word.start) {
            ++at;
        }
        // Inside a name found already, or beside one (the surname of another person).
        const bool covered = std::any_of(out.begin() + std::max<qsizetype>(0, at - 1), out.end(),
            [&word](const NameToken& t) { return t.start <= word.end && word.start <= t.end; });
        // "Margaret Guess … Ms Guess": a title before the surname of a full name met again is no other name beside
        // it; "Mrs Pettigrew cakes" after "Mrs Pettigrew baked them" stays the maker's, whose name was not read in
        // full.
        const bool beside = (k > 0 && m_words[k - 1].capitalised && m_reading.continues(k)
                                && !(m_reading.isTitle(m_words[k - 1]) && surnames.contains(m_reading.key(word))))
            || (k + 1 < m_words.size() && m_reading.continues(k + 1));
        // "Roscón de Reyes", "the Duke of Wellington": after a particle the word ends another name.
        const bool wordReading = (k > 0
                                     && (m_profile->determiners.contains(m_reading.key(m_words[k - 1]))
                                         || (!m_words[k - 1].capitalised
                                             && m_profile->connectors.contains(m_reading.key(m_words[k - 1])))))
            || (word.sentenceStart && !m_reading.noWords(k, k + 1));
        if (!covered && !beside && !wordReading) {
            more.append({ word.start, word.end, { { NameTag::personalName, 0.8 } } });
        }
    }
    if (!more.isEmpty()) {
        out += more;
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// The people a text's shape names where the words around them say nothing more: who opens a chat's line
/// before a colon by a given name ("Jolanta: is the room free?"), whom a chat mentions by a name at a line's
/// start, where what follows may read like the name's verb ("@Tunde the font looks off"), and whose mailbox an
/// address names beside them ("Hortensia Bermejo, hortensia.bermejo@…", where both words are also words).
void PersonRules::addSpeakersMentionsAndMailboxes(QList<NameToken>& out) const
{
    const bool mentions = indexOfChar(m_text, u'@') >= 0;
    const Lexicon& l = m_lexicon;
    // The tokens are in order of their start, and so are the words asked about: the walk goes on from the last.
    qsizetype next = 0;
    const auto covered = [&out, &next](const Word& from, const Word& to) {
        while (next < out.size() && out[next].end <= from.start) {
            ++next;
        }
        return next < out.size() && out[next].start < to.end;
    };
    const auto mayBeSomeone = [&](const Word& w) {
        return w.capitalised && !w.initial && w.text.size() >= 2 && !TextReading::isAcronym(w) && !m_reading.isStop(w)
            && !m_reading.isTitle(w) && !PersonVerbs::pronouns().contains(m_reading.key(w))
            && !TextReading::departments().contains(m_reading.key(w)) && !l.neverNames.contains(m_reading.key(w))
            && !l.places.contains(m_reading.key(w)) && !l.organizations.contains(m_reading.key(w));
    };
    // The alphabetic parts of each mailbox's name, folded to plain letters: "hortensia.bermejo", "j-m.roux".
    QList<QStringList> mailboxes;
    if (mentions) {
        for (qsizetype at = indexOfChar(m_text, u'@'); at >= 0; at = indexOfChar(m_text, u'@', at + 1)) {
            qsizetype from = at;
            while (from > 0
                && (m_text[from - 1].isLetterOrNumber() || m_text[from - 1] == u'.' || m_text[from - 1] == u'_'
                    || m_text[from - 1] == u'-')) {
                --from;
            }
            if (from == at || at + 1 >= m_text.size() || !m_text[at + 1].isLetterOrNumber()) {
                continue;
            }
            static const QRegularExpression separators(u"[._\\-\\d]+"_qs);
            QStringList parts;
            for (const QString& part : TextReading::plainLetters(m_text.sliced(from, at - from).toLower())
                                           .split(separators, Qt::SkipEmptyParts)) {
                if (part.size() >= 2) {
                    parts << part;
                }
            }
            if (!parts.isEmpty()) {
                mailboxes << parts;
            }
        }
    }
    // Every part of every mailbox's name: most pairs of capitalised words share none, and folding a word to plain
    // letters costs more than asking this first.
    WordSet mailboxParts;
    for (const QStringList& parts : std::as_const(mailboxes)) {
        for (const QString& part : parts) {
            mailboxParts.insert(part);
        }
    }
    // Whether a word is a part of some mailbox's name, which the two readings by a mailbox ask first.
    const auto partOfAMailbox = [&](const Word& w) {
        if (mailboxes.isEmpty()) {
            return false;
        }
        const QStringView lowerW = m_reading.lower(w);
        if (std::all_of(lowerW.begin(), lowerW.end(), [](QChar c) { return c.unicode() < 0x80; })) {
            return mailboxParts.contains(m_reading.key(w));
        }
        return mailboxParts.contains(QStringView(TextReading::plainLetters(lowerW.toString())));
    };
    const auto inMailbox = [&](const Word& a, const Word& b) {
        if (!partOfAMailbox(a)) {
            return false;
        }
        const QString first = TextReading::plainLetters(m_reading.lower(a).toString());
        const QString second = TextReading::plainLetters(m_reading.lower(b).toString());
        return std::any_of(mailboxes.begin(), mailboxes.end(),
            [&](const QStringList& parts) { return parts.contains(first) && parts.contains(second); });
    };
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        if (!w.capitalised || w.possessive) {
            continue;
        }
        // What stands before the word on its line, where no word does: only the words' gaps are read.
        const qsizetype gapStart = k == 0 ? 0 : m_words[k - 1].writtenEnd;
        const QStringView gap = QStringView(m_text).sliced(gapStart, w.start - gapStart);
        // A gap is a character or two, which the general search costs many times more than to read.
        qsizetype newline = gap.size() - 1;
        while (newline >= 0 && gap[newline] != u'\n') {
            --newline;
        }
        // "[07:02] Saoirse: on my way": a chat's export stamps each line with its time before who wrote it.
        const bool stamped
            = w.writtenEnd < m_text.size() && m_text[w.writtenEnd] == u':' && m_reading.afterClockStamp(w);
        const bool inLine = k > 0 && newline < 0 && !stamped;
        // Inside a line only a mailbox or, where capitals mark names, a role reads a name: in German, whose every
        // noun is capitalised, most words are no mailbox's and are let go before the lists are asked about them.
        if (inLine && !m_profile->capitalsMarkNames && !partOfAMailbox(w)) {
            continue;
        }
        if (!mayBeSomeone(w)) {
            continue;
        }
        // A given name and a surname, both in a mailbox's name.
        if (!mailboxes.isEmpty() && k + 1 < m_words.size() && m_words[k + 1].capitalised
            && m_words[k + 1].start - w.writtenEnd == 1 && m_text[w.writtenEnd] == u' ' && mayBeSomeone(m_words[k + 1])
            && inMailbox(w, m_words[k + 1])
            && (k + 2 >= m_words.size() || !m_words[k + 2].capitalised
                || !joinable(m_text, m_words[k + 1].writtenEnd, m_words[k + 2].start))
            && !covered(w, m_words[k + 1])) {
            more.append({ w.start, m_words[k + 1].end, { { NameTag::personalName, 0.85 } } });
            ++k;
            continue;
        }
        // "tenant Baraka Otieno", "buddy Nurul", "locataire Aune Kettunen": a role or a relation a person has,
        // right before a name whose every word is a given name that is no word, a surname or no word at all.
        if (const qsizetype end = m_personContexts.nameAfterRole(k); end > k) {
            if (!covered(w, m_words[end - 1])) {
                more.append({ w.start, m_words[end - 1].end, { { NameTag::personalName, 0.78 } } });
            }
            k = end - 1;
            continue;
        }
        // "— Marthe, La Ruche, marthe@laruche.fr": a given name that opens the mailbox's name beside it.
        if (!mailboxes.isEmpty() && l.given.contains(m_reading.key(w)) && !l.givenWords.contains(m_reading.key(w))) {
            const QString name = TextReading::plainLetters(m_reading.lower(w).toString());
            if (std::any_of(mailboxes.begin(), mailboxes.end(),
                    [&name](const QStringList& parts) { return parts.first() == name; })
                && !covered(w, w)) {
                more.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
                continue;
            }
        }
        if (inLine || covered(w, w)) {
            continue;
        }
        const QStringView opening = stamped ? QStringView(u"-") : trim(gap.sliced(newline + 1));
        // "Folake → Tadhg: flour is short", "Kofi Mensah -> Ines: done": a chat line that opens with who writes
        // to whom, an arrow between them and a colon after, names two people; a journey's line goes from town to
        // town and names its times without a colon after the second.
        if (opening.isEmpty() || opening == u"-" || opening == u"*" || opening == u"•") {
            if (const auto [to, end] = addressedByArrow(k); end > to) {
                const auto whole = [&](qsizetype a, qsizetype b) {
                    return std::all_of(m_words.begin() + a, m_words.begin() + b, [&](const Word& x) {
                        return !l.worldPlaces.contains(m_reading.key(x)) || l.given.contains(m_reading.key(x));
                    });
                };
                if (whole(k, to) && whole(to, end)) {
                    if (!covered(w, m_words[to - 1])) {
                        more.append({ w.start, m_words[to - 1].end, { { NameTag::personalName, 0.85 } } });
                    }
                    if (!covered(m_words[to], m_words[end - 1])) {
                        more.append({ m_words[to].start, m_words[end - 1].end, { { NameTag::personalName, 0.85 } } });
                    }
                    k = end - 1;
                    continue;
                }
            }
        }
        // "@Tunde the font…": a mention opening its line, by a given name or a name no dictionary holds.
        if (opening == u"@" && (l.given.contains(m_reading.key(w)) || m_reading.noWords(k, k + 1))) {
            more.append({ w.start, w.end, { { NameTag::personalName, 0.85 } } });
            continue;
        }
        // "Respuesta de Paco: cambia…", "Nachricht von Kerrin: …": whose message a line opens with.
        static const WordSet messages = wordList(u"persons.messagesOfMailboxes");
        static const WordSet fromWords = wordList(u"persons.fromWordsOfMailboxes");
        if (opening.isEmpty() && messages.contains(m_reading.key(w)) && k + 2 < m_words.size()
            && !m_words[k + 1].capitalised && fromWords.contains(m_reading.key(m_words[k + 1]))
            && mayBeSomeone(m_words[k + 2]) && !m_words[k + 2].possessive && !covered(m_words[k + 2], m_words[k + 2])
            && (l.given.contains(m_reading.key(m_words[k + 2])) || m_reading.noWords(k + 2, k + 3))) {
            qsizetype after = m_words[k + 2].writtenEnd;
            // "Réponse de Gwenolé (Support) :": the writer's team in brackets between the name and the colon.
            if (after + 2 < m_text.size() && m_text[after] == u' ' && m_text[after + 1] == u'('
                && m_text[after + 2].isUpper()) {
                const qsizetype close = indexOfChar(
                    QStringView(m_text).first(std::min<qsizetype>(m_text.size(), after + 32)), u')', after + 2);
                const QStringView inside
                    = close < 0 ? QStringView() : QStringView(m_text).sliced(after + 2, close - after - 2);
                if (close > 0 && std::none_of(inside.begin(), inside.end(), [](QChar c) {
                        return c.isDigit() || c == u'@' || c == u'\n';
                    })) {
                    after = close + 1;
                }
            }
            if (after < m_text.size()
                && trim(QStringView(m_text).sliced(after, std::min<qsizetype>(2, m_text.size() - after)))
                       .startsWith(u':')) {
                more.append({ m_words[k + 2].start, m_words[k + 2].end, { { NameTag::personalName, 0.8 } } });
                k += 2;
                continue;
            }
        }
        // "Jolanta: is the room free?": a given name that is no word, opening its line before a colon and a
        // lower-case word; a notice's heading goes on with an article ("Reyes: el día 6…"). By a name no
        // dictionary holds, the line asks a question as people do ("Ibukun: is the room free at 11?"), where a
        // program's notice says what happened ("Jira: build failed"). A stand-up's bullet may open the line
        // ("- Soraya: invoices done"), and a given name that is no word may say its line with a capital
        // ("Kerrin: Kein Problem", "Obi: I can"). On a stand-up's bullet a name no dictionary holds says what it
        // did as people do ("- Bolaji: still on the webhooks"); a label written with a hyphen is a word's
        // ("- Follow-up: send the pricing"). A given name that is also a word speaks as well ("Hope: I wrote
        // it", "Pilar: genial"), where a label is a word no list gives anyone ("Note: still waiting").
        // Word processors and PDFs turn a typed hyphen into a dash, which bullets a line as well.
        const bool bullet = opening == u"-" || opening == u"*" || opening == u"•" || opening == u"–" || opening == u"—";
        const bool named = l.given.contains(m_reading.key(w)) && !l.givenWords.contains(m_reading.key(w));
        // "Summer: closed on Sundays": a season heads a notice's line.
        static const WordSet seasons = wordList(u"persons.seasons");
        // "Okonjo: I'll take it", "Grace: 🙃 I booked the van", "Itziar: voy yo": who writes in the first person
        // or answers as people do speaks the line, by any name a list knows or none, a face or a Spanish
        // question's mark between; a label or a program speaks of what it heads, never as "I".
        if ((opening.isEmpty() || bullet) && k + 1 < m_words.size() && !seasons.contains(m_reading.key(w))
            && PersonContexts::speakersColon(
                QStringView(m_text).sliced(w.writtenEnd, m_words[k + 1].start - w.writtenEnd))
            && m_personVerbs.speaksInTheFirstPerson(k + 1)
            && (l.given.contains(m_reading.key(w)) || l.family.contains(m_reading.key(w))
                || m_reading.noWords(k, k + 1))) {
            more.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
            continue;
        }
        if ((opening.isEmpty() || bullet) && k + 1 < m_words.size() && m_words[k + 1].text.front().isLetter()
            && !TextReading::articles().contains(m_reading.key(m_words[k + 1]))
            && (!m_words[k + 1].capitalised || named || m_words[k + 1].text == u"I")) {
            const QStringView gap = QStringView(m_text).sliced(w.writtenEnd, m_words[k + 1].start - w.writtenEnd);
            const bool surname = l.family.contains(m_reading.key(w)) && !l.given.contains(m_reading.key(w))
                && m_reading.noWords(k, k + 1);
            if ((gap == u": " || gap == u" : ")
                && (named || ((m_reading.noWords(k, k + 1) || surname) && m_personVerbs.asksInChat(k + 1))
                    || (l.givenWords.contains(m_reading.key(w)) && !seasons.contains(m_reading.key(w))
                        && (!m_words[k + 1].capitalised || m_words[k + 1].text == u"I"))
                    || (bullet && m_reading.noWords(k, k + 1) && !m_words[k + 1].capitalised
                        && indexOfChar(w.text, u'-') < 0)
                    || ((surname || m_reading.noWords(k, k + 1)) && m_words[k + 1].text == u"I")
                    || (m_reading.noWords(k, k + 1) && !m_personContexts.pluralOfAnyWord(w)
                        && m_personContexts.reportsOwnWork(k + 1)))) {
                more.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
                continue;
            }
        }
    }
    if (!more.isEmpty()) {
        out += more;
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "Honey herself is running it now", "Ask for Rodney himself", "Capucine elle-même l'a signé": only someone is
/// said to be themselves in person, so the capitalised word right before is their name, a word or not; after an
/// article it is a role ("the Mayor himself").
void PersonRules::addPeopleSaidToBeThemselves(QList<NameToken>& out) const
{
    static const WordSet selves = wordList(u"persons.themselves");
    static const std::vector<quint64> cues = TextReading::hashesOf(selves);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    const Lexicon& l = m_lexicon;
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        const Word& next = m_words[k + 1];
        if (!w.capitalised || w.possessive || next.capitalised || next.start - w.writtenEnd != 1
            || !selves.contains(m_reading.key(next)) || TextReading::isAcronym(w) || m_reading.isStop(w)
            || m_reading.isTitle(w) || w.text.size() < 2 || PersonVerbs::pronouns().contains(m_reading.key(w))
            || TextReading::departments().contains(m_reading.key(w)) || l.neverNames.contains(m_reading.key(w))
            || l.places.contains(m_reading.key(w)) || l.organizations.contains(m_reading.key(w))
            || (k > 0
                && (m_profile->determiners.contains(m_reading.key(m_words[k - 1]))
                    || TextReading::articles().contains(m_reading.key(m_words[k - 1]))))) {
            continue;
        }
        if (std::none_of(
                out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; })) {
            more.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
        }
    }
    if (!more.isEmpty()) {
        out += more;
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "Patin ist Ubbine.", "Vertretung macht Talke.", "Ansprechpartnerin ist Frauke.": German names who holds a role
/// after the role and its verb, closing the sentence with a given name or a name no dictionary holds; "Zuständig
/// ist Vertrieb" names a department.
void PersonRules::addPeopleARoleIsGivenTo(QList<NameToken>& out) const
{
    if (m_language != german) {
        return;
    }
    static const WordSet roles = wordList(u"persons.germanRolesGiven");
    static const WordSet verbs = wordList(u"persons.germanVerbsOfRoles");
    static const std::vector<quint64> cues = TextReading::hashesOf(verbs);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    const Lexicon& l = m_lexicon;
    bool changed = false;
    for (qsizetype k = m_reading.nextCapital(2); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        const Word& verb = m_words[k - 1];
        const Word& role = m_words[k - 2];
        if (!w.capitalised || w.possessive || w.initial || w.text.size() < 3 || !m_reading.closesSentence(k)
            || verb.capitalised || !verbs.contains(m_reading.key(verb)) || w.start - verb.writtenEnd != 1
            || verb.start - role.writtenEnd != 1 || !roles.contains(m_reading.key(role))
            || !m_reading.startsClause(k - 2)
            || !(m_reading.noWords(k, k + 1)
                || (l.given.contains(m_reading.key(w)) && !l.givenWords.contains(m_reading.key(w))))
            || TextReading::isAcronym(w) || TextReading::departments().contains(m_reading.key(w))
            || l.neverNames.contains(m_reading.key(w)) || l.places.contains(m_reading.key(w))
            || l.organizations.contains(m_reading.key(w))) {
            continue;
        }
        if (std::none_of(
                out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; })) {
            out.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
            changed = true;
        }
    }
    if (changed) {
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "— Bracken Bebb, Head Brewer", "Morwenna, Cider Maker", "Loveday Angove, our Kit Secretary, has them": the
/// words after a name's comma say what its bearer does, as a job that closes a signature's line or as a post the
/// writer's or an article's apposition gives, and only people hold either. A team or a firm signs with its kind
/// of body ("Cornwall Council, Events Officer"), and common words alone ("Customer Service, Team Lead") name a
/// team.
void PersonRules::addPeopleByTheirJobAfterAComma(QList<NameToken>& out) const
{
    if (m_language != english || indexOfChar(m_text, u',') < 0) {
        return;
    }
    static const WordSet owners = wordList(u"persons.ownersOfJobs");
    const Lexicon& l = m_lexicon;
    const QStringView text(m_text);
    const auto nameWord = [&](const Word& w) {
        return w.capitalised && !w.initial && !w.possessive && w.text.size() >= 2 && !TextReading::isAcronym(w)
            && !m_reading.isStop(w) && !m_reading.isTitle(w) && !TextReading::articles().contains(m_reading.key(w))
            && !PersonVerbs::pronouns().contains(m_reading.key(w))
            && !TextReading::departments().contains(m_reading.key(w)) && !l.neverNames.contains(m_reading.key(w))
            && !l.places.contains(m_reading.key(w)) && !l.organizations.contains(m_reading.key(w));
    };
    QList<NameToken> more;
    for (qsizetype k = m_reading.nextCapital(0); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        if (!nameWord(m_words[k]) || (k > 0 && m_words[k - 1].capitalised && m_reading.continues(k))) {
            continue;
        }
        qsizetype e = k + 1;
        while (e < m_words.size() && e - k < 3 && nameWord(m_words[e]) && m_reading.continues(e)) {
            ++e;
        }
        const Word& last = m_words[e - 1];
        if (e >= m_words.size() || !text.sliced(last.writtenEnd).startsWith(u", "_qs)
            || m_words[e].start != last.writtenEnd + 2) {
            k = e - 1;
            continue;
        }
        const WordKey& joined = e - k == 1 ? m_reading.key(m_words[k]) : m_reading.phrase(k, e);
        const bool given = std::all_of(m_words.begin() + k, m_words.begin() + e,
            [&](const Word& w) { return l.given.contains(m_reading.key(w)); });
        if (l.places.contains(joined) || l.worldPlaces.contains(joined) || l.organizations.contains(joined)
            || m_wordForms.hasOrganizationHead(k, e) || m_wordForms.endsWithSuffix(k, e) || m_reading.namesATeam(k, e)
            || (m_reading.commonWordsOnly(k, e) && !given)) {
            k = e - 1;
            continue;
        }
        // The job's words, with the writer's or an article's word before them in an apposition.
        qsizetype r = e;
        const bool apposition = !m_words[r].capitalised && owners.contains(m_reading.key(m_words[r]));
        if (apposition) {
            ++r;
        }
        // Whom the writer has is a relative or someone they deal with, too: "Elowen, my granddaughter, …".
        const auto isJob = [&](const Word& w) {
            return PersonContexts::jobTitles().contains(m_reading.key(w))
                || (apposition
                    && (PersonVerbs::peoplesRoles().contains(m_reading.key(w))
                        || PersonContexts::kinAndRoles().contains(m_reading.key(w))));
        };
        qsizetype job = r;
        const auto joins = [&](qsizetype at) {
            return at == e || joinable(m_text, m_words[at - 1].writtenEnd, m_words[at].start);
        };
        while (job < m_words.size() && job - r < 4 && joins(job) && (apposition || m_words[job].capitalised)
            && !isJob(m_words[job])) {
            ++job;
        }
        if (job >= m_words.size() || !isJob(m_words[job]) || !joins(job)
            || (!apposition && !m_words[job].capitalised)) {
            k = e - 1;
            continue;
        }
        const qsizetype after = m_words[job].writtenEnd;
        const qsizetype lineEnd = [&] {
            const qsizetype n = text.indexOf(u'\n', after);
            return n < 0 ? text.size() : n;
        }();
        const QStringView rest = trim(text.sliced(after, lineEnd - after));
        bool signs = false;
        if (apposition) {
            // "Isabela, my daughter, could drop him": the apposition closes before the clause goes on.
            signs = rest.startsWith(u',');
        } else {
            // A signature opens its line, or follows the message's last sentence or a dash, and its job closes
            // the line, or goes on to the firm or the way to reach its bearer.
            const QStringView before = k == 0
                ? QStringView()
                : trim(text.sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd));
            const bool opens = m_reading.opensTextLine(k)
                || (!before.isEmpty() && QStringView(u".!?\u2014\u2013-").contains(before.back()));
            signs = opens
                && (rest.isEmpty() || rest.startsWith(u',') || rest.startsWith(u'\u00B7') || rest.startsWith(u'|')
                    || rest.startsWith(u'\u2014') || rest.startsWith(u'\u2013'));
        }
        if (signs) {
            more.append({ m_words[k].start, last.end, { { NameTag::personalName, 0.8 } } });
        }
        k = e - 1;
    }
    RuleFamily::addWhereNothingIs(out, more);
}

/// "Hi, I'm Nii Darko, starting in October", "my name is Comfort", "I am Darragh Quill, the tenant at number 4":
/// who introduces themself gives their name, closed by the clause's end, "from" or "and"; after "I'm" a word may
/// say what one is ("I'm Irish"), so only names no dictionary holds or a list gives someone count there, where
/// "my name is" gives a name whatever it means.
void PersonRules::addPeopleWhoIntroduceThemselves(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet selves = wordList(u"persons.iAm");
    static const WordSet closing = wordList(u"persons.wordsClosingAnIntroduction");
    const Lexicon& l = m_lexicon;
    const auto nameWord = [&](qsizetype at, bool first, bool anyWord) {
        const Word& w = m_words[at];
        if (!w.capitalised || w.possessive || w.initial || TextReading::isAcronym(w) || m_reading.isStop(w)
            || m_reading.isTitle(w) || w.text.size() < 2 || PersonVerbs::pronouns().contains(m_reading.key(w))
            || TextReading::departments().contains(m_reading.key(w)) || l.neverNames.contains(m_reading.key(w))
            || l.places.contains(m_reading.key(w)) || l.organizations.contains(m_reading.key(w))
            || m_reading.isSuffix(w) || m_reading.isHeadWord(w)) {
            return false;
        }
        return anyWord || (l.given.contains(m_reading.key(w)) && !l.givenWords.contains(m_reading.key(w)))
            || (!first && l.family.contains(m_reading.key(w))) || m_reading.noWords(at, at + 1);
    };
    bool changed = false;
    for (qsizetype k = 1; k < m_words.size(); ++k) {
        // The name opens with a capital: the words before the others are not read.
        if (!m_words[k].capitalised) {
            continue;
        }
        // The word before the name: "I'm", "am" after "I", "is" after "my name", or "my name's".
        const Word& before = m_words[k - 1];
        bool named = false;
        if (selves.contains(m_reading.key(before))) {
            named = false;
        } else if (m_reading.lower(before) == u"am" && k >= 2 && m_words[k - 2].text == u"I") {
            named = false;
        } else if (k >= 3 && m_reading.lower(before) == u"is" && m_reading.lower(m_words[k - 2]) == u"name"
            && m_reading.lower(m_words[k - 3]) == u"my") {
            named = true;
        } else if (k >= 2 && before.possessive && m_reading.lower(before) == u"name"
            && m_reading.lower(m_words[k - 2]) == u"my") {
            named = true;
        } else {
            continue;
        }
        if (!joinable(m_text, before.writtenEnd, m_words[k].start) || !nameWord(k, true, named)) {
            continue;
        }
        qsizetype end = k + 1;
        while (end < m_words.size() && end - k < 3 && joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start)
            && nameWord(end, false, false)) {
            ++end;
        }
        const Word& last = m_words[end - 1];
        const bool closed = m_reading.closesClause(last)
            || (end < m_words.size() && !m_words[end].capitalised && closing.contains(m_reading.key(m_words[end]))
                && joinable(m_text, last.writtenEnd, m_words[end].start));
        if (!closed) {
            continue;
        }
        const NameToken found { m_words[k].start, last.end, { { NameTag::personalName, 0.8 } } };
        const auto at = std::find_if(
            out.begin(), out.end(), [&](const NameToken& t) { return t.start < found.end && found.start < t.end; });
        if (at == out.end()) {
            out.append(found);
            changed = true;
        } else if (at->start == found.start && at->end == found.end) {
            at->hypotheses = found.hypotheses;
        }
        k = end - 1;
    }
    if (changed) {
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

namespace {

/// Adds word `w` as someone's name where no token covers any of it yet; whether it did.
bool addPersonWhereFree(QList<NameToken>& out, const Word& w)
{
    if (std::any_of(out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; })) {
        return false;
    }
    out.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
    return true;
}

} // namespace

/// "Senan's mood", "Mairéad's band", "Tendai's laptop": what only a person has, after a name in the possessive
/// that no dictionary holds or a list gives someone, says whose it is; a firm's pricing or its API says nothing.
void PersonRules::addOwnersOfPersonalThings(QList<NameToken>& out) const
{
    static const WordSet personal = wordList(u"persons.personalThings");
    static const std::vector<quint64> cues = TextReading::hashesOf(personal);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    const Lexicon& l = m_lexicon;
    bool changed = false;
    for (qsizetype k = m_reading.nextCapital(0); k + 1 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        const Word& next = m_words[k + 1];
        if (!w.capitalised || !w.possessive || w.initial || w.text.size() < 3 || next.capitalised
            || next.start - w.writtenEnd != 1 || !personal.contains(m_reading.key(next)) || TextReading::isAcronym(w)
            || m_reading.isStop(w) || m_reading.isTitle(w)
            || !(m_reading.noWords(k, k + 1)
                || (l.given.contains(m_reading.key(w)) && !l.givenWords.contains(m_reading.key(w))))
            || TextReading::departments().contains(m_reading.key(w)) || l.neverNames.contains(m_reading.key(w))
            || l.places.contains(m_reading.key(w)) || l.organizations.contains(m_reading.key(w))) {
            continue;
        }
        changed = addPersonWhereFree(out, w) || changed;
    }
    if (changed) {
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "Osei agrees.", "Calloway want it checked", "Action items: Whitfield to update the budget", "Ibanez here again",
/// "Osei s draft": a family name alone that no dictionary or list holds, at a sentence's start too, is someone's
/// where the words after it give it a person's part, a draft's slips included. German capitalises its nouns, which
/// no dictionary holds once joined, so there the name must be one the lists give someone.
void PersonRules::addFamilyNamesGivenAPersonsPart(QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    const PersonRoleCues& cues = PersonRoleCues::shipped();
    static const WordSet personal = wordList(u"persons.personalThings");
    bool changed = false;
    // "Osei, Whitfield and Okafor to review": a name listed before someone this reading found is someone too.
    std::vector<qsizetype> listedBefore;
    std::vector<qsizetype> found;
    for (qsizetype k = m_reading.nextCapital(0); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        const bool beforeAComma = k + 1 < m_words.size() && m_words[k + 1].capitalised
            && w.writtenEnd + 1 < m_text.size() && m_text[w.writtenEnd] == u','
            && m_words[k + 1].start == w.writtenEnd + 2;
        const bool beforeAJoiner = k + 2 < m_words.size() && !m_words[k + 1].capitalised && m_words[k + 2].capitalised
            && cues.isJoiner(m_words[k + 1].text);
        // The words after it say it first, in small letters a blank away: most capitals are passed over there.
        if (k + 1 >= m_words.size() || (m_words[k + 1].capitalised && !beforeAComma)
            || m_words[k + 1].start - w.writtenEnd != (beforeAComma ? 2 : 1)
            || m_text[w.writtenEnd] != (beforeAComma ? u',' : u' ') || !w.capitalised || w.initial || w.possessive
            || w.text.size() < 4
            || (k > 0 && m_words[k - 1].capitalised && !w.sentenceStart && m_text[m_words[k - 1].writtenEnd] != u',')) {
            continue;
        }
        const WordKey& key = m_reading.key(w);
        // German gives its nouns capitals too: a word no list holds is read only as a sentence's subject before its
        // helper verb and what was done ("Okonjo hat die Rechnung geschickt"), and only where it has no noun's shape.
        const bool unlistedGerman = m_language == german && !l.family.contains(key) && !l.given.contains(key);
        if (unlistedGerman
            && (!w.sentenceStart || m_wordForms.looksLikeNoun(w) || m_wordForms.joinsTwoGermanWords(w))) {
            continue;
        }
        if (TextReading::isAcronym(w) || m_reading.isStop(w) || m_reading.isTitle(w)) {
            continue;
        }
        // A proper name the English list spells with its capital is a name still ("Whitfield"); "We've" is none.
        constexpr quint8 words = englishWord | germanWord | frenchWord | spanishWord | germanNoun | otherCapitalised;
        if ((m_reading.dictionarySpellings(w) & words) != 0 || m_reading.spanishForm(m_reading.lower(w))
            || !std::all_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isLetter() || c == u'-'; })) {
            continue;
        }
        if (l.givenWords.contains(key) || TextReading::departments().contains(key) || l.neverNames.contains(key)
            || l.places.contains(key) || l.organizations.contains(key)) {
            continue;
        }
        // "Osei s draft": the possessive with its apostrophe left out, before what a person has.
        const bool ownsWithoutApostrophe = k + 2 < m_words.size() && m_reading.lower(m_words[k + 1]) == u"s"
            && m_words[k + 1].start - w.writtenEnd == 1 && personal.contains(m_reading.key(m_words[k + 2]));
        const bool listed = l.family.contains(key) || l.given.contains(key);
        if (beforeAComma || beforeAJoiner) {
            listedBefore.push_back(k);
        }
        // "Marta et Dupont ont signé": the second of two names joined, before what the pair has done.
        const auto secondOfAPairWhoHaveDone = [&] {
            if (!listed || k < 2 || m_words[k - 1].capitalised || !cues.isJoiner(m_words[k - 1].text)
                || !m_words[k - 2].capitalised) {
                return false;
            }
            const WordKey& first = m_reading.key(m_words[k - 2]);
            return (l.given.contains(first) || l.family.contains(first)) && !l.places.contains(first)
                && !l.organizations.contains(first) && cues.hasDoneSomethingAfter(m_text, w.writtenEnd);
        };
        if (beforeAComma
            || (!ownsWithoutApostrophe
                && !(unlistedGerman ? cues.hasDoneSomethingAfter(m_text, w.writtenEnd)
                                    : cues.givesAFamilyNameAPersonsPart(m_text, w.writtenEnd, listed))
                && !secondOfAPairWhoHaveDone())) {
            continue;
        }
        if (addPersonWhereFree(out, w)) {
            changed = true;
            found.push_back(w.start);
        }
    }
    // From the list's end back to its start, each next one found first, and only where this reading found the last:
    // what it reads after the list ("to review", "agree") is what people do; "Zorblix, Meera and Okafor won"
    // may list a product.
    for (auto it = listedBefore.rbegin(); it != listedBefore.rend(); ++it) {
        const qsizetype k = *it;
        const qsizetype next = m_text[m_words[k].writtenEnd] == u',' ? k + 1 : k + 2;
        if (std::find(found.begin(), found.end(), m_words[next].start) != found.end()) {
            // One another reading found already goes on with the list all the same.
            changed = addPersonWhereFree(out, m_words[k]) || changed;
            found.push_back(m_words[k].start);
        }
    }
    if (changed) {
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "Hunter in finance says", "Cliff from sales will never hear the end of it", "Dawn in our Oranmore shop had it
/// too": a given name, though a word too, or a name no dictionary holds, placed in a team, an office or a shop and
/// then doing something, is one of its people; "Feedback from sales says" is no given name. "Clover from Tansy &
/// Reed rang", "Faith from Orchard Blooms here": in English, from a firm named in capitals, who rang or says they
/// are here.
void PersonRules::addPeopleOfATeamWhoAct(QList<NameToken>& out) const
{
    static const WordSet where = wordList(u"persons.fromOrIn");
    static const std::vector<quint64> cues = TextReading::hashesOf(where);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    static const WordSet owners = wordList(u"persons.ownersOfTeams");
    static const WordSet groups = wordList(u"persons.teams");
    const Lexicon& l = m_lexicon;
    bool changed = false;
    for (qsizetype k = m_reading.nextCapital(0); k + 3 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        // The word after it first: few capitalised words are followed by where one works.
        if (!w.capitalised || w.possessive || w.initial || w.text.size() < 3 || m_words[k + 1].capitalised
            || !where.contains(m_reading.key(m_words[k + 1])) || TextReading::isAcronym(w) || m_reading.isStop(w)
            || m_reading.isTitle(w) || m_words[k + 1].start - w.writtenEnd != 1
            || PersonVerbs::pronouns().contains(m_reading.key(w))
            || TextReading::departments().contains(m_reading.key(w)) || l.neverNames.contains(m_reading.key(w))
            || l.places.contains(m_reading.key(w)) || l.organizations.contains(m_reading.key(w))
            || PersonContexts::kinAndRoles().contains(m_reading.key(w))) {
            continue;
        }
        const Word& head = m_words[k + 2];
        const bool fromFirm = m_language == english && head.capitalised && m_reading.lower(m_words[k + 1]) == u"from"
            && head.start - m_words[k + 1].writtenEnd == 1;
        // One who rings from a firm may bear a name English holds with its capital though it is a word too
        // ("Duke"); a plural is the firm's goods ("Flowers from Kew").
        if (!(l.given.contains(m_reading.key(w)) || m_reading.noWords(k, k + 1)
                || (fromFirm && (m_reading.spellingsOf(w) & englishProperName) != 0
                    && !m_personContexts.pluralOfAnyWord(w)))) {
            continue;
        }
        // The team's last word: a department alone, or a group an owner opens, within three words.
        qsizetype last = -1;
        if (fromFirm) {
            // The firm's words, "&" between them as firms are named; its name is short.
            qsizetype end = k + 3;
            while (end < m_words.size() && end - k <= 6 && m_words[end].capitalised) {
                const QStringView gap = QStringView(m_text).sliced(
                    m_words[end - 1].writtenEnd, m_words[end].start - m_words[end - 1].writtenEnd);
                if (gap != u" " && gap != u" & ") {
                    break;
                }
                ++end;
            }
            if (end < m_words.size() && !m_words[end].capitalised
                && m_words[end].start - m_words[end - 1].writtenEnd == 1) {
                const Word& after = m_words[end];
                const qsizetype close = after.writtenEnd;
                const bool here = m_reading.lower(after) == u"here"
                    && (close >= m_text.size() || m_text[close] == u'.' || m_text[close] == u','
                        || m_text[close] == u'!');
                static const WordSet calls = wordList(u"persons.callingVerbs");
                if (here || calls.contains(m_reading.key(after))) {
                    last = end - 1;
                }
            }
            if (last >= 0 && std::none_of(out.begin(), out.end(), [&w](const NameToken& t) {
                    return t.start < w.end && w.start < t.end;
                })) {
                out.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
                changed = true;
            }
            continue;
        }
        if (!head.capitalised && head.start - m_words[k + 1].writtenEnd == 1
            && TextReading::departments().contains(m_reading.key(head))) {
            last = k + 2;
        } else if (!head.capitalised && owners.contains(m_reading.key(head))) {
            for (qsizetype at = k + 3; at < m_words.size() && at <= k + 5; ++at) {
                if (!joinable(m_text, m_words[at - 1].writtenEnd, m_words[at].start)) {
                    break;
                }
                if (!m_words[at].capitalised && groups.contains(m_reading.key(m_words[at]))) {
                    last = at;
                    break;
                }
            }
        }
        if (last < 0 || !m_personVerbs.followedByVerbLike(last) || !m_personVerbs.followedByVerbOfSomeone(last)) {
            continue;
        }
        if (std::none_of(
                out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; })) {
            out.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
            changed = true;
        }
    }
    if (changed) {
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "Big thanks to Temperance for covering", "Kudos to Marigold for the fix", "Congrats to Comfort on the
/// promotion": praise goes to someone for what they did, by a name that may be a word too, which a town's reading
/// gives way to; "thanks to Covid," is a cause, and a team is thanked too ("thanks to Finance for").
void PersonRules::addPeoplePraisedFor(QList<NameToken>& out) const
{
    static const WordSet praise = wordList(u"persons.praise");
    static const WordSet reasons = wordList(u"persons.forOrOn");
    static const std::vector<quint64> cues = TextReading::hashesOf(reasons);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    const Lexicon& l = m_lexicon;
    bool changed = false;
    for (qsizetype k = m_reading.nextCapital(2); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        const Word& to = m_words[k - 1];
        const Word& after = m_words[k + 1];
        if (!w.capitalised || w.possessive || w.initial || w.text.size() < 3 || to.capitalised
            || m_reading.lower(to) != u"to" || w.start - to.writtenEnd != 1 || after.capitalised
            || after.start - w.writtenEnd != 1 || !reasons.contains(m_reading.key(after)) || m_words[k + 2].capitalised
            || (!praise.contains(m_reading.key(m_words[k - 2]))
                && !(k >= 3 && praise.contains(m_reading.key(m_words[k - 3]))))
            || to.start - m_words[k - 2].writtenEnd != 1 || TextReading::isAcronym(w) || m_reading.isStop(w)
            || m_reading.isTitle(w) || PersonVerbs::pronouns().contains(m_reading.key(w))
            || TextReading::departments().contains(m_reading.key(w)) || l.neverNames.contains(m_reading.key(w))
            || l.places.contains(m_reading.key(w)) || l.organizations.contains(m_reading.key(w))
            || PersonContexts::kinAndRoles().contains(m_reading.key(w)) || m_personContexts.pluralOfAnyWord(w)) {
            continue;
        }
        const auto at = std::find_if(
            out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; });
        if (at == out.end()) {
            out.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
            changed = true;
        } else if (at->start == w.start && at->end == w.end && !at->hypotheses.isEmpty()
            && at->hypotheses.first().tag == NameTag::placeName) {
            at->hypotheses = { { NameTag::personalName, 0.8 } };
        }
    }
    if (changed) {
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "Could Fenwick pick it up?", "Is Blessing on the desk Thursday?", "is Uzoamaka bringing the floats?": an English
/// question that asks whether someone will fetch, bring or cover something, or is on a shift, names who by the
/// word between its auxiliary and the act, a word too though the name may be; a program is asked whether it
/// crashes or works ("Is Figma still crashing?"), and a team is a department ("Can Finance check it?").
void PersonRules::addPeopleAQuestionAsksAbout(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet modals = wordList(u"persons.modalsOfQuestions");
    static const WordSet beings = wordList(u"persons.isWas");
    static const WordSet adverbs = wordList(u"persons.adverbsOfQuestions");
    static const WordSet acts = wordList(u"persons.errands");
    static const WordSet doing = wordList(u"persons.errandsBeingDone");
    static const WordSet posts = wordList(u"persons.postsOfAShift");
    static const WordSet away = wordList(u"persons.whereaboutsAtWork");
    const Lexicon& l = m_lexicon;
    bool changed = false;
    for (qsizetype k = m_reading.nextCapital(1); k + 2 < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        const Word& w = m_words[k];
        const Word& aux = m_words[k - 1];
        if (!w.capitalised || w.possessive || w.initial || w.text.size() < 3 || w.start - aux.writtenEnd != 1
            || m_words[k + 1].capitalised || m_words[k + 1].start - w.writtenEnd != 1
            || (!modals.contains(m_reading.key(aux)) && !beings.contains(m_reading.key(aux)))
            || (aux.capitalised && !aux.sentenceStart)) {
            continue;
        }
        qsizetype at = k + 1;
        if (adverbs.contains(m_reading.key(m_words[at])) && at + 1 < m_words.size() && !m_words[at + 1].capitalised
            && m_words[at + 1].start - m_words[at].writtenEnd == 1) {
            ++at;
        }
        const Word& act = m_words[at];
        bool asked = false;
        if (modals.contains(m_reading.key(aux))) {
            asked = acts.contains(m_reading.key(act));
        } else if (doing.contains(m_reading.key(act)) || away.contains(m_reading.key(act))) {
            asked = true;
        } else if (m_reading.lower(act) == u"on" && at + 2 < m_words.size()) {
            // "on the desk", "on shift": a post or a turn only people take.
            const qsizetype post = m_reading.lower(m_words[at + 1]) == u"the" ? at + 2 : at + 1;
            asked = !m_words[post].capitalised && posts.contains(m_reading.key(m_words[post]));
        }
        if (!asked || TextReading::isAcronym(w) || m_reading.isStop(w) || m_reading.isTitle(w)
            || PersonVerbs::pronouns().contains(m_reading.key(w))
            || TextReading::departments().contains(m_reading.key(w)) || l.neverNames.contains(m_reading.key(w))
            || l.places.contains(m_reading.key(w)) || l.organizations.contains(m_reading.key(w))
            || PersonContexts::kinAndRoles().contains(m_reading.key(w))
            || PersonVerbs::peoplesRoles().contains(m_reading.key(w))
            || TextReading::addressNouns().contains(m_reading.key(w)) || m_personContexts.pluralOfAnyWord(w)
            || !(l.given.contains(m_reading.key(w)) || m_reading.noWords(k, k + 1)
                || (m_reading.spellingsOf(w) & englishProperName) != 0)) {
            continue;
        }
        if (std::none_of(
                out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; })) {
            out.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
            changed = true;
        }
    }
    if (changed) {
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// "From: Zephaniah Okonjo", "To: Merryn Roebuck; CC: Halvard Nygaard", "Reviewer: Priyanka": a mail's header
/// or a field that asks for people, opening its line or after a semicolon, before the names it lists, each of
/// words that are a given name, a surname or no word of any language, parted by commas, semicolons or "and"; a
/// field that goes on with common words ("To: all staff", "Owner: Finance") or a town names no one.
void PersonRules::addPeopleAfterHeaderLabels(QList<NameToken>& out) const
{
    if (!m_personContexts.hasColon()) {
        return;
    }
    static const WordSet labels = wordList(u"persons.headerLabels");
    static const WordSet rollCalls = wordList(u"persons.rollCalls");
    static const WordSet ands = wordList(u"persons.andsOfHeaders");
    const Lexicon& l = m_lexicon;
    static const WordSet groups = wordList(u"persons.boardsAndTeams");
    const auto calledOnRoll = [&](qsizetype at) {
        const Word& w = m_words[at];
        const WordKey& lowerWord = m_reading.key(w);
        return w.capitalised && !w.possessive && !TextReading::isAcronym(w) && !m_reading.isStop(w)
            && !m_reading.isTitle(w) && w.text.size() >= 2 && !l.places.contains(lowerWord)
            && !l.worldPlaces.contains(lowerWord) && !l.organizations.contains(lowerWord)
            && !l.neverNames.contains(lowerWord) && !TextReading::departments().contains(lowerWord)
            && !groups.contains(lowerWord) && !PersonVerbs::pronouns().contains(lowerWord)
            && !m_personContexts.pluralOfAnyWord(w) && m_reading.gapAfter(at) != u" ";
    };
    const auto someonesWord = [&](qsizetype at, bool first) {
        const Word& w = m_words[at];
        const WordKey& lowerWord = m_reading.key(w);
        if (!w.capitalised || w.possessive || TextReading::isAcronym(w) || m_reading.isStop(w) || m_reading.isTitle(w)
            || w.text.size() < 2 || l.places.contains(lowerWord) || l.worldPlaces.contains(lowerWord)
            || l.organizations.contains(lowerWord) || l.neverNames.contains(lowerWord)
            || TextReading::departments().contains(lowerWord) || PersonVerbs::pronouns().contains(lowerWord)) {
            return false;
        }
        return (l.given.contains(lowerWord) && !l.givenWords.contains(lowerWord))
            || (!first && l.family.contains(lowerWord)) || m_reading.noWords(at, at + 1) || m_reading.properNameOnly(w);
    };
    // "Firma: Encarna Soler", "Recibe: Chelo Mas": who signs a Spanish letter or receives a delivery; German
    // heads a firm's name with the same "Firma".
    static const WordSet spanishSigners = wordList(u"persons.spanishSigners");
    QList<NameToken> more;
    for (qsizetype name = m_reading.nextCapital(0); name < m_words.size(); name = m_reading.nextCapital(name + 1)) {
        // "cc: Osei, Whitfield": mail programs write some labels in small letters, at the start of their line.
        const Word& lower = m_words[std::max<qsizetype>(name - 1, 0)];
        const bool smallLabel = name > 0 && !lower.capitalised && labels.contains(m_reading.key(lower))
            && m_reading.opensTextLine(name - 1) && trim(m_reading.gapAfter(name - 1)).startsWith(u':');
        const qsizetype k = smallLabel ? name - 1 : name;
        if (k + 1 >= m_words.size()) {
            continue;
        }
        const Word& label = m_words[k];
        const bool signer = m_language == spanish && spanishSigners.contains(m_reading.key(label));
        if (!smallLabel
            && (!label.capitalised || !(labels.contains(m_reading.key(label)) || signer)
                || !trim(m_reading.gapAfter(k)).startsWith(u':'))) {
            continue;
        }
        // A signature closes a letter's last sentence on its line.
        if (!m_reading.opensTextLine(k) && !(signer && label.sentenceStart)) {
            const QStringView before
                = trim(QStringView(m_text).sliced(m_words[k - 1].writtenEnd, label.start - m_words[k - 1].writtenEnd));
            if (before != u";" && before != u"|") {
                continue;
            }
        }
        // "Present: Cedric, Wen, Dot, Hilary": a roll call lists people only, so once it has named someone a
        // word alone between its commas is someone's too, a word of the language or a given name that is one
        // ("Apologies: Wojtek, Finance" names a department).
        const bool roll = rollCalls.contains(m_reading.key(label));
        qsizetype listed = 0;
        bool afterAFullName = false;
        qsizetype at = k + 1;
        while (at < m_words.size() && !m_reading.opensTextLine(at)) {
            // Who signs gives a given name that may be a word too before the surname ("Firma: Encarna Soler").
            const bool named = someonesWord(at, true)
                || (signer && at + 1 < m_words.size() && m_words[at].capitalised && !m_reading.isStop(m_words[at])
                    && !m_reading.isTitle(m_words[at]) && m_reading.gapAfter(at) == u" "
                    && someonesWord(at + 1, false));
            if (!named && !(roll && listed > 0 && calledOnRoll(at))) {
                break;
            }
            qsizetype end = at + 1;
            while (named && end < m_words.size() && end - at < 4) {
                const QStringView gap = m_reading.gapAfter(end - 1);
                if (gap == u" " && someonesWord(end, false)) {
                    ++end;
                } else if (gap == u" " && !m_words[end].capitalised
                    && TextReading::surnameParticleWords().contains(m_reading.key(m_words[end]))
                    && end + 1 < m_words.size() && m_reading.gapAfter(end) == u" "
                    && (someonesWord(end + 1, false) || m_words[end + 1].capitalised)) {
                    end += 2;
                } else {
                    break;
                }
            }
            // What follows the name: the next one's separator, the line's end, or a mailbox or a note.
            const QStringView after = trim(m_reading.gapAfter(end - 1));
            const bool lineEnds = end == m_words.size() || m_reading.opensTextLine(end);
            const bool conjunction = end < m_words.size() && after.isEmpty() && !m_words[end].capitalised
                && ands.contains(m_reading.key(m_words[end]));
            if (!(lineEnds || after == u"," || after == u";" || after == u"&" || conjunction || after.startsWith(u'<')
                    || after.startsWith(u'('))) {
                break;
            }
            // "To: Osagie Ehigiator, Leith": a word alone after a full name and its comma may be where they are,
            // unless a list knows it as a given name; "cc: Osei, Whitfield" lists surnames alone from the start.
            const bool alone = end == at + 1 && !roll && afterAFullName
                && !(
                    l.given.contains(m_reading.key(m_words[at])) && !l.givenWords.contains(m_reading.key(m_words[at])));
            afterAFullName = end > at + 1;
            ++listed;
            const bool covered = std::any_of(out.begin(), out.end(),
                [&](const NameToken& t) { return t.start < m_words[end - 1].end && m_words[at].start < t.end; });
            if (!covered && !alone) {
                more.append({ m_words[at].start, m_words[end - 1].end, { { NameTag::personalName, 0.8 } } });
            }
            if (lineEnds || after.startsWith(u'<') || after.startsWith(u'(')) {
                break;
            }
            at = conjunction ? end + 1 : end;
            if (after == u";" && at < m_words.size() && labels.contains(m_reading.key(m_words[at]))) {
                break;
            }
        }
    }
    if (!more.isEmpty()) {
        out += more;
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

/// Where the name of whom a chat line writes to starts and ends, when word `k` opens the name of who writes, of
/// one word or two, then an arrow and the other's name, of one word or two, then a colon; {k, k} where not.
std::pair<qsizetype, qsizetype> PersonRules::addressedByArrow(qsizetype k) const
{
    const auto someone = [this](qsizetype at) {
        const Word& w = m_words[at];
        return w.capitalised && !w.initial && !w.possessive && !TextReading::isAcronym(w) && !m_reading.isStop(w)
            && !m_reading.isTitle(w) && !PersonVerbs::pronouns().contains(m_reading.key(w))
            && !TextReading::departments().contains(m_reading.key(w))
            && !m_lexicon.neverNames.contains(m_reading.key(w)) && !m_lexicon.places.contains(m_reading.key(w))
            && !m_lexicon.organizations.contains(m_reading.key(w));
    };
    const auto nameEnd = [&](qsizetype from) {
        if (from >= m_words.size() || !someone(from)) {
            return from;
        }
        if (from + 1 < m_words.size() && trim(m_reading.gapAfter(from)).isEmpty() && someone(from + 1)) {
            return from + 2;
        }
        return from + 1;
    };
    const qsizetype to = nameEnd(k);
    if (to == k || to >= m_words.size()) {
        return { k, k };
    }
    const QStringView arrow = trim(m_reading.gapAfter(to - 1));
    if (arrow != u"→" && arrow != u"->" && arrow != u"⇒" && arrow != u"=>") {
        return { k, k };
    }
    const qsizetype end = nameEnd(to);
    if (end == to || !trim(m_reading.gapAfter(end - 1)).startsWith(u':')) {
        return { k, k };
    }
    return { to, end };
}

/// "— Dorota & Piotr", "Jasper & Ayşe": an ampersand between given names joins two people, each a name of their
/// own, where between the names of a firm it makes one ("Ashby & Lunt", which no given name opens).
void PersonRules::splitCouples(QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    for (qsizetype t = 0; t < out.size(); ++t) {
        if (out[t].hypotheses.isEmpty() || out[t].hypotheses.first().tag != NameTag::personalName
            || indexOfChar(QStringView(m_text).sliced(out[t].start, out[t].end - out[t].start), u'&') < 0) {
            continue;
        }
        const NameToken token = out[t];
        // The words of the token, and where an ampersand stands after one of them.
        QList<std::pair<qsizetype, qsizetype>> parts;
        bool people = true;
        bool unambiguous = false;
        qsizetype partStart = -1;
        for (qsizetype k = 0; k < m_words.size() && m_words[k].start < token.end; ++k) {
            if (m_words[k].end <= token.start) {
                continue;
            }
            if (partStart < 0) {
                const Word& first = m_words[k];
                people = people && first.capitalised
                    && (l.given.contains(m_reading.key(first)) || m_reading.noWords(k, k + 1));
                unambiguous = unambiguous
                    || (l.given.contains(m_reading.key(first)) && !l.givenWords.contains(m_reading.key(first)));
                partStart = k;
            }
            if (k + 1 >= m_words.size() || m_words[k + 1].start >= token.end
                || m_wordForms.ampersandBetween(k, k + 1)) {
                parts.append({ partStart, k + 1 });
                partStart = -1;
            }
        }
        if (parts.size() < 2 || !people || !unambiguous) {
            continue;
        }
        out.removeAt(t);
        for (const auto& [from, to] : parts) {
            out.insert(t++, { m_words[from].start, m_words[to - 1].end, token.hypotheses });
        }
        --t;
    }
}

/// "Meeting notes: Tanvi, Halvard, Dotun", "Jasper & Ayşe", "Boda de Edurne y Karim": the words a list puts beside
/// someone's name, each a name of its own, are people too where they are given names or no word of any language.
/// A list needs someone in it already, or a given name that is no word, so that lists of goods and programs ("Jira,
/// Slack and Zorblix") and of rooms named with words ("Rose, Daisy and Heather") stay as they were.
void PersonRules::addListedPeople(QList<NameToken>& out) const
{
    if (out.isEmpty() && m_words.size() < 3) {
        return;
    }
    splitCouples(out);
    // What the tagger made of each word: 0 nothing, 1 someone (as a name of one word or the edge of a longer
    // one), 2 anything else.
    std::vector<quint8> taken(std::size_t(m_words.size()), 0);
    {
        qsizetype k = 0;
        for (const NameToken& token : out) {
            while (k < m_words.size() && m_words[k].end <= token.start) {
                ++k;
            }
            const bool person = !token.hypotheses.isEmpty() && token.hypotheses.first().tag == NameTag::personalName;
            for (qsizetype at = k; at < m_words.size() && m_words[at].start < token.end; ++at) {
                taken[std::size_t(at)] = person ? 1 : 2;
            }
        }
    }
    // What each word may be, once asked: the walks along a list ask about the same words again.
    std::vector<qint8> kinds(std::size_t(m_words.size()), -1);
    const auto candidate = [&](qsizetype k) -> int {
        if (taken[std::size_t(k)] != 0) {
            return 0;
        }
        qint8& kind = kinds[std::size_t(k)];
        if (kind < 0) {
            kind = qint8(m_organisationCues.candidateKind(k));
        }
        return kind;
    };
    // The word a list joins to word `k` on the side `step` (-1 or +1): ", ", " & " or a conjunction between them.
    const WordSet& conjunctions = TextReading::listConjunctions();
    const auto neighbour = [&](qsizetype k, int step) -> qsizetype {
        const qsizetype left = step < 0 ? k - 1 : k;
        if (left < 0 || left + 1 >= m_words.size()) {
            return -1;
        }
        const QStringView gap
            = QStringView(m_text).sliced(m_words[left].writtenEnd, m_words[left + 1].start - m_words[left].writtenEnd);
        if (gap == u", " || gap == u" & ") {
            return left + 1 == k ? left : left + 1;
        }
        const qsizetype middle = step < 0 ? k - 1 : k + 1;
        const qsizetype other = step < 0 ? k - 2 : k + 2;
        if (other < 0 || other >= m_words.size() || m_words[middle].capitalised
            || !conjunctions.contains(m_reading.key(m_words[middle]))) {
            return -1;
        }
        const qsizetype a = std::min(k, other);
        return m_words[a + 1].start - m_words[a].writtenEnd == 1
                && m_words[a + 2].start - m_words[a + 1].writtenEnd == 1
            ? other
            : -1;
    };
    // A candidate is a list's item only where the list goes on or its clause ends after it: "Mario and Luigi
    // stickers" and "Heinz beans" name goods.
    const auto endsItem = [&](qsizetype k) {
        if (k + 1 >= m_words.size()) {
            return true;
        }
        const QStringView gap
            = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[k + 1].start - m_words[k].writtenEnd);
        if (gap == u" & ") {
            return true;
        }
        if (gap == u" ") {
            return !m_words[k + 1].capitalised && conjunctions.contains(m_reading.key(m_words[k + 1]));
        }
        return std::any_of(gap.begin(), gap.end(), [](QChar c) { return !c.isSpace(); });
    };
    std::vector<qsizetype> added;
    std::vector<qsizetype> places;
    std::vector<qsizetype> items;
    for (qsizetype k = m_reading.nextCapital(0); k < m_words.size(); k = m_reading.nextCapital(k + 1)) {
        // Most capitalised words stand in no list: the separators are asked before the lists.
        if (!m_words[k].capitalised || taken[std::size_t(k)] != 0 || !m_personContexts.mayBeListed(k)
            || (neighbour(k, -1) < 0 && neighbour(k, 1) < 0) || candidate(k) == 0) {
            continue;
        }
        // The whole list, both ways from word `k`: every item someone or a candidate, someone in it or a given
        // name that is no word beside another item.
        items.assign(1, k);
        for (const int step : { -1, 1 }) {
            for (qsizetype at = neighbour(k, step); at >= 0; at = neighbour(at, step)) {
                items.push_back(at);
            }
        }
        if (items.size() < 2) {
            continue;
        }
        // German gives nouns capitals and sets clauses apart by commas ("zum Teamausflug, Benedikt organisiert"),
        // so there a word no dictionary holds is an item only where a conjunction joins it ("Tuğba und Lennart").
        const bool byComma = std::any_of(items.begin(), items.end(),
            [&](qsizetype at) { return at + 1 < m_words.size() && m_text[m_words[at].writtenEnd] == u','; });
        bool someone = false;
        bool unambiguous = false;
        bool allNames = true;
        bool beforeVerb = false;
        bool onlyGiven = true;
        for (const qsizetype at : items) {
            const int kind = taken[std::size_t(at)] == 1 ? 3 : candidate(at);
            qsizetype last = at;
            while (kind == 3 && last + 1 < m_words.size() && taken[std::size_t(last + 1)] == 1
                && joinable(m_text, m_words[last].writtenEnd, m_words[last + 1].start)) {
                ++last;
            }
            someone = someone || kind == 3;
            unambiguous = unambiguous || kind == 2;
            // Someone found already may end the list before its verb ("Ishaan, Meera and Rohan Venkataraman
            // won"), where the other items are given names; a candidate there names goods ("Mario and Luigi
            // stickers").
            const bool ends = endsItem(last);
            beforeVerb = beforeVerb || (kind == 3 && !ends);
            onlyGiven = onlyGiven && (kind == 3 || kind == 2);
            allNames = allNames && kind != 0 && (kind == 3 || ends)
                && (kind != 1 || m_profile->capitalsMarkNames || !byComma);
        }
        // "two cafés in Leith and Portobello", "tiendas en Getxo y Sopela": a list right after a preposition of
        // where something is, with no one found in it, lists places, however the lists know the names.
        static const WordSet where = wordList(u"persons.prepositionsOfWhere");
        const qsizetype opening = *std::min_element(items.begin(), items.end());
        const auto oneWord = [&](qsizetype at) {
            return m_words[at].capitalised && !m_words[at].possessive
                && (taken[std::size_t(at)] == 0 ? candidate(at) != 0
                                                : std::any_of(out.begin(), out.end(), [&](const NameToken& t) {
                                                      return t.start == m_words[at].start && t.end == m_words[at].end;
                                                  }));
        };
        if (m_profile->capitalsMarkNames && opening > 0 && !m_words[opening - 1].capitalised
            && where.contains(m_reading.key(m_words[opening - 1]))
            && std::all_of(items.begin(), items.end(), oneWord)) {
            for (const qsizetype at : items) {
                if (taken[std::size_t(at)] == 1) {
                    out.removeIf([&](const NameToken& t) { return t.start == m_words[at].start; });
                }
                if (taken[std::size_t(at)] != 2) {
                    places.push_back(at);
                }
                taken[std::size_t(at)] = 2;
            }
            continue;
        }
        if (allNames && (someone || unambiguous) && (!beforeVerb || onlyGiven)) {
            for (const qsizetype at : items) {
                if (taken[std::size_t(at)] == 0) {
                    added.push_back(at);
                    taken[std::size_t(at)] = 1;
                }
            }
        }
    }
    if (added.empty() && places.empty()) {
        return;
    }
    for (const qsizetype k : added) {
        out.append({ m_words[k].start, m_words[k].end, { { NameTag::personalName, 0.76 } } });
    }
    for (const qsizetype k : places) {
        out.append({ m_words[k].start, m_words[k].end, { { NameTag::placeName, 0.8 } } });
    }
    std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
}

/// Whether word `k` ends a short exclamation, or the text, after a comma, with at most five words before it on its
/// line or in its sentence: "Bonnes vacances, Ysée !", "Well done, Tendai".
bool PersonRules::addressedAtTheEnd(qsizetype k) const
{
    if (k < 1 || !m_reading.commaBefore(k)) {
        return false;
    }
    const qsizetype after = m_words[k].writtenEnd;
    // "Love, Kerenza x": the kisses a family letter ends with come after the name.
    const bool kisses = k + 2 == m_words.size() && !m_words[k + 1].capitalised && m_words[k + 1].text.size() <= 4
        && std::all_of(m_words[k + 1].text.begin(), m_words[k + 1].text.end(), [](QChar c) { return c == u'x'; })
        && trim(QStringView(m_text).sliced(m_words[k + 1].writtenEnd)).isEmpty();
    const qsizetype restEnd = k + 1 < m_words.size() && !kisses ? m_words[k + 1].start : m_text.size();
    const QStringView rest = kisses ? QStringView() : trim(QStringView(m_text).sliced(after, restEnd - after));
    if (!(rest == u"!" || (rest.isEmpty() && restEnd == m_text.size()))) {
        return false;
    }
    qsizetype b = k - 1;
    while (b > 0 && k - b < 6) {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[b - 1].writtenEnd, m_words[b].start - m_words[b - 1].writtenEnd);
        if (gap.contains(u'\n') || gap.contains(u'.') || gap.contains(u'!') || gap.contains(u'?')) {
            return true;
        }
        --b;
    }
    return b == 0;
}

/// Whether word `k` closes a short English reply that answers someone by name before the message goes on: "Fine,
/// Cliff. We'll meet on the Wednesday", "Thanks a mill, Ultan.", "Fair point Wilf.". The reply is at most three
/// words, opened by one that agrees, thanks or acknowledges; a bare "Yes," or "No," answers a question as often
/// ("No, Leeds."), so those need a word more ("No bother, Cliff.").
bool PersonRules::addressedAfterAReply(qsizetype k) const
{
    if (m_language != english || k < 1 || m_words[k].writtenEnd >= m_text.size()) {
        return false;
    }
    const qsizetype after = m_words[k].writtenEnd;
    if ((m_text[after] != u'.' && m_text[after] != u'!')
        || (after + 1 < m_text.size() && m_text[after + 1] != u' ' && m_text[after + 1] != u'\n')) {
        return false;
    }
    const QStringView before
        = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd);
    if (before != u", " && before != u" ") {
        return false;
    }
    static const WordSet replies = wordList(u"persons.replies");
    static const WordSet bare = wordList(u"persons.bareReplies");
    qsizetype b = k - 1;
    for (; b >= 0 && k - b <= 3; --b) {
        const qsizetype start = b > 0 ? m_words[b - 1].writtenEnd : 0;
        const QStringView gap = QStringView(m_text).sliced(start, m_words[b].start - start);
        const bool opens = b == 0 || std::any_of(gap.begin(), gap.end(), [](QChar c) {
            return c == u'\n' || c == u'.' || c == u'!' || c == u'?';
        });
        if (opens) {
            return m_words[b].capitalised && replies.contains(m_reading.key(m_words[b]))
                && (b + 1 < k || !bare.contains(m_reading.key(m_words[b])))
                && (m_reading.lower(m_words[b]) != u"of"
                    || (b + 1 < k && m_reading.lower(m_words[b + 1]) == u"course"));
        }
        if (m_words[b].capitalised || gap.contains(u',')) {
            return false;
        }
    }
    return false;
}

/// Whether word `k` is addressed: a comma after it, and what one says to someone after that ("Wiremu, can you
/// send…", "Esteban, ¿puedes…", "Baptiste, tu peux…").
bool PersonRules::addressedByComma(qsizetype k) const
{
    const Word& w = m_words[k];
    if (k + 1 >= m_words.size() || w.writtenEnd + 1 >= m_text.size()) {
        return false;
    }
    const Word& next = m_words[k + 1];
    // "Suze — ring me", "Ruaridh - can you…": a dash addresses someone as a comma does.
    const QStringView between = QStringView(m_text).sliced(w.writtenEnd, next.start - w.writtenEnd);
    const bool dash = between == u" — " || between == u" – " || between == u" - ";
    if (m_text[w.writtenEnd] != u',' && !dash) {
        return false;
    }
    const QStringView gap = dash ? QStringView() : between.sliced(1);
    if (gap.size() > 3 || gap.contains(u'\n')) {
        return false;
    }
    static const WordSet orders = wordList(u"persons.ordersToSomeone");
    if (dash && orders.contains(m_reading.key(next))) {
        return true;
    }
    static const WordSet openers = wordList(u"persons.clauseOpeners");
    if (openers.contains(m_reading.key(next)) || m_reading.orderedByName(k + 1)) {
        return true;
    }
    // "Maarten, übernimmst du das?", "Solène, prends tu le train ?": a question puts its verb before "du" or "tu".
    static const WordSet youAfterVerb = wordList(u"persons.youAfterAVerb");
    return k + 2 < m_words.size() && !next.capitalised && !m_words[k + 2].capitalised
        && m_words[k + 2].start - next.writtenEnd == 1 && youAfterVerb.contains(m_reading.key(m_words[k + 2]));
}

/// "Lindiwe and I booked the cottage", "Jannis und ich", "Nassim et moi": whether word `from` opens its clause and
/// is joined to the writer.
bool PersonRules::joinedToMe(qsizetype from) const
{
    if (from + 2 >= m_words.size() || m_words[from + 1].capitalised
        || m_words[from + 1].start - m_words[from].writtenEnd != 1
        || m_words[from + 2].start - m_words[from + 1].writtenEnd != 1) {
        return false;
    }
    static const WordSet conjunctions = wordList(u"persons.conjunctionsBeforeMe");
    static const WordSet me = wordList(u"persons.me");
    // The clause's start is asked last: it costs the most, and few names are followed by "and I".
    return conjunctions.contains(m_reading.key(m_words[from + 1])) && me.contains(m_reading.key(m_words[from + 2]))
        && m_reading.startsClause(from);
}

/// Whether word `k` is followed by "you", or by an auxiliary and "you", with only blanks between: the name the
/// sentence speaks to.
bool PersonRules::addressedWithoutComma(qsizetype k) const
{
    if (m_language != english) {
        return false;
    }
    static const WordSet asking = wordList(u"persons.askingAuxiliaries");
    qsizetype at = k + 1;
    if (!m_reading.lowerWordAt(at).text.isEmpty() && asking.contains(m_reading.lowerWordAt(at))) {
        ++at;
    }
    return m_reading.lowerWordAt(at).text == u"you";
}

} // namespace corvane::detector
