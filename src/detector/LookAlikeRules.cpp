#include "detector/LookAlikeRules.h"

#include "detector/PersonContexts.h"
#include "detector/PersonRoleCues.h"
#include "detector/PersonVerbs.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {
/// "a Rob Roy for the brave", "unas Patatas Bravas", "ein Pausenbrot", "a Blue Badge": what an indefinite article
/// counts is one of a kind of thing, a dish, a drink, a car, a pass, never someone, a firm or a town, which are
/// not counted. English "a" and "an" only in English, where German "an" and Spanish "a" are prepositions before
/// anyone's name; "a Mr Jones", "ein Herr Brandt" keep the person a title names. English "no" counts none of a
/// kind the same way ("so no Champagne, sorry"), where Spanish "no" denies a verb.
void LookAlikeRules::dropWhatAnArticleCounts(QList<NameToken>& out) const
{
    static const WordSet englishArticles = wordList(u"lookAlikes.englishArticles");
    static const WordSet anyLanguage = wordList(u"lookAlikes.indefiniteArticlesAbroad");
    static const WordSet grammarWords = wordList(u"lookAlikes.grammarWords");
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || k < 1 || k >= m_words.size() || m_words[k].start != t.start
            || m_reading.isTitle(m_words[k])) {
            return false;
        }
        // "a Leeds firm", "a Google engineer": the article counts the word after the name, which the name only
        // qualifies; "a Sarah from billing", "una Marta de contabilidad": someone one knows only by a first name.
        const qsizetype after = m_reading.wordAt(t.end);
        if (after < m_words.size() && !m_words[after].capitalised
            && !grammarWords.contains(m_reading.key(m_words[after])) && m_words[after].start == t.end + 1
            && m_text[t.end] == u' ') {
            return false;
        }
        if (m_words[k].end == t.end && m_lexicon.commonGiven.contains(m_reading.key(m_words[k]))) {
            return false;
        }
        const Word& article = m_words[k - 1];
        // A short Spanish line is often taken for English: its "a" follows a word English lacks or shares.
        const bool counts = anyLanguage.contains(m_reading.key(article))
            || (m_language == english && englishArticles.contains(m_reading.key(article)) && k >= 2
                && (m_reading.spellingsOf(m_words[k - 2]) & (englishWord | spanishWord)) == englishWord)
            || (m_language == english && m_reading.lower(article) == u"no" && !article.sentenceStart);
        return counts && !article.capitalised && article.writtenEnd + 1 == t.start
            && m_text[article.writtenEnd] == u' ';
    });
}

/// "Hey Alexa, play some jazz", "OK Google, set an alarm", "Demande à Alexa de lancer la musique": a voice
/// assistant is woken or asked by its name, and what it is asked is what a speaker does: play something, set a
/// timer, switch the lights. "Ask Sarah or Alexa to book the room" and "Hi Alexa, thanks for the notes" ask
/// someone.
void LookAlikeRules::dropAssistantsSpokenTo(QList<NameToken>& out) const
{
    static const WordSet assistants = wordList(u"lookAlikes.assistants");
    // Only a name nobody bears is woken by "OK" alone: "OK Google".
    static const WordSet waking = wordList(u"lookAlikes.okOkay");
    static const WordSet greeting = wordList(u"lookAlikes.greetings");
    static const WordSet asking = wordList(u"lookAlikes.askTell");
    // "demande à Alexa", "pídele a Alexa".
    static const WordSet to = wordList(u"lookAlikes.aA");
    static const WordSet commands = wordList(u"lookAlikes.commands");
    constexpr qsizetype commandReach = 6;
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || k < 1 || k >= m_words.size() || m_words[k].start != t.start
            || m_words[k].end != t.end || !assistants.contains(m_reading.key(m_words[k])) || m_words[k].possessive) {
            return false;
        }
        qsizetype before = k - 1;
        if (before >= 1 && !m_words[before].capitalised && to.contains(m_reading.key(m_words[before]))) {
            --before;
        }
        const WordKey& cue = m_reading.key(m_words[before]);
        if (waking.contains(cue) && before == k - 1) {
            return true;
        }
        if (!(greeting.contains(cue) && before == k - 1) && !asking.contains(cue)) {
            return false;
        }
        for (qsizetype c = k + 1; c < m_words.size() && c <= k + commandReach && !m_words[c].sentenceStart; ++c) {
            // German writes "Wetter" and "Musik" with their capitals.
            if (commands.contains(m_reading.key(m_words[c]))) {
                return true;
            }
        }
        return false;
    });
}

/// "Santa Claus comes tonight", "Uncle Sam wants you", "Sherlock Holmes solved it", "He loves Jack Daniel's":
/// characters of stories and films, mascots, and the drinks and sweets named after someone are common
/// knowledge, and no one is meant by them; a greeting or what someone said still makes the name someone's
/// ("Dear Harry Potter,", "Peter Pan wrote back").
void LookAlikeRules::dropCharactersAndNamesakes(QList<NameToken>& out) const
{
    // Written with their possessive where the brand has one.
    static const WordSet named = [] {
        WordSet s;
        for (const QString& name : QString::fromUtf16(
                 u"santa claus|father christmas|père noël|papa noël|papá noel|uncle sam|ronald mcdonald|sherlock "
                 u"holmes|"
                 u"doctor watson|dr watson|hercule poirot|miss marple|harry potter|hermione granger|ron weasley|"
                 u"albus dumbledore|lord voldemort|frodo baggins|bilbo baggins|mickey mouse|minnie mouse|donald "
                 u"duck|"
                 u"daisy duck|daffy duck|bugs bunny|winnie the pooh|peter pan|captain hook|tinker bell|robin hood|"
                 u"maid marian|tom sawyer|huckleberry finn|oliver twist|james bond|indiana jones|luke skywalker|"
                 u"darth vader|han solo|princess leia|homer simpson|bart simpson|marge simpson|lisa simpson|"
                 u"charlie brown|peppa pig|george pig|postman pat|fireman sam|bob the builder|paddington bear|"
                 u"thomas the tank engine|captain america|bruce wayne|clark kent|peter parker|tony stark|lara croft|"
                 u"super mario|jon snow|miss piggy|papa smurf|tony the tiger|colonel sanders|mr clean|mr. clean|"
                 u"monsieur propre|don limpio|biene maja|pippi langstrumpf|pippi longstocking|"
                 u"pippi calzaslargas|lucky luke|gaston lagaffe|petit nicolas|don quijote|"
                 u"don quixote|sancho panza|bob esponja|mortadelo y filemón|captain haddock|capitaine haddock|"
                 u"professor tournesol|jack daniel's|johnnie walker|jim beam|captain morgan|jose cuervo|josé cuervo|"
                 u"tia maria|uncle ben's|mr kipling|mr. kipling|aunt bessie's|dr pepper|"
                 u"dr. pepper|ben & jerry's|"
                 u"mary poppins|willy wonka|ebenezer scrooge|tiny tim|jack frost|easter bunny|tooth fairy|mr bean|"
                 u"mr. bean|scooby doo|fred flintstone|barney rubble|yogi bear|dennis the menace|sonic the hedgehog|"
                 u"princess peach|donkey kong|bruce banner|wonder woman|hannibal lecter|norman bates|atticus finch|"
                 u"jay gatsby|elizabeth bennet|mr darcy|mr. darcy|jane eyre|dorian gray|dr jekyll|mr hyde|"
                 u"captain nemo|phileas fogg|long john silver|robinson crusoe|buzz lightyear|obi-wan kenobi|"
                 u"captain kirk|jean-luc picard|marty mcfly|bridget jones|jack sparrow|forrest gump|rocky balboa|"
                 u"jason bourne|walter white|ned flanders|peter griffin|spongebob squarepants|fred feuerstein|"
                 u"benjamin blümchen|bibi blocksberg|räuber hotzenplotz|michel aus lönneberga|meister proper|"
                 u"michelin man|captain birdseye|betty crocker|mr muscle|arsène lupin|jean valjean|"
                 u"ratoncito pérez|ratón pérez|dom pérignon|veuve clicquot|bloody mary|tom collins|earl grey|"
                 u"lady grey|eggs benedict|peach melba|pizza margherita")
                                       .split(u'|')) {
            s.insert(name);
        }
        return s;
    }();
    // The first words of the entries above, their possessive also without it: a run whose first word is none of
    // them is none of the entries, and most runs are turned away before their words are written out.
    static const WordSet firstWords = [] {
        WordSet s;
        for (const QString& name : named) {
            const QString first = name.section(u' ', 0, 0);
            s.insert(first);
            if (first.endsWith(u"'s"_qs)) {
                s.insert(first.chopped(2));
            }
        }
        return s;
    }();
    // The longest entry above, in words.
    constexpr qsizetype longest = 4;
    const auto written = [this](qsizetype from, qsizetype to) {
        QString s;
        for (qsizetype k = from; k < to; ++k) {
            if (k > from) {
                s += m_wordForms.ampersandBetween(k - 1, k) ? u" & "_qs : u" "_qs;
            }
            s += m_reading.lower(m_words[k]);
            if (m_words[k].possessive) {
                s += u"'s"_qs;
            }
        }
        return s;
    };
    out.removeIf([&](const NameToken& t) {
        const qsizetype first = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || first >= m_words.size() || m_words[first].start != t.start) {
            return false;
        }
        qsizetype last = first;
        while (last + 1 < m_words.size() && m_words[last + 1].start < t.end) {
            ++last;
        }
        for (qsizetype from = std::max<qsizetype>(0, first - 2); from <= first; ++from) {
            for (qsizetype to = last + 1; to <= std::min<qsizetype>(m_words.size(), from + longest); ++to) {
                if (!m_words[from].capitalised || !firstWords.contains(m_reading.key(m_words[from]))
                    || !named.contains(written(from, to))) {
                    continue;
                }
                const bool greeted = from >= 1 && m_profile->greetings.contains(m_reading.key(m_words[from - 1]));
                return !greeted && !m_personVerbs.followedBySayingVerb(to - 1);
            }
        }
        return false;
    });
}

/// "Basil does Chess Club", "Forest School is every Tuesday", "tickets for four Supper Club nights": a club or a
/// school named by a common word alone is what a school, an office or a café runs, not a body of its own; a
/// real one is named by its town, its founder or more words ("Ludlow Chess Club", "St Mary's School").
void LookAlikeRules::dropClubsNamedByTheirActivity(QList<NameToken>& out) const
{
    static const WordSet heads = wordList(u"lookAlikes.clubSchool");
    if (m_language != english) {
        return;
    }
    const Lexicon& l = m_lexicon;
    out.removeIf([&](const NameToken& t) {
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName || to - from != 2
            || to > m_words.size() || m_words[from].start != t.start || m_words[to - 1].end != t.end) {
            return false;
        }
        const Word& activity = m_words[from];
        const Word& head = m_words[from + 1];
        if (!heads.contains(m_reading.key(head)) || activity.possessive || !m_reading.onlyBlanksBetween(from, from + 1)
            || (from > 0 && m_words[from - 1].capitalised && m_reading.onlyBlanksBetween(from - 1, from))) {
            return false;
        }
        const WordKey& word = m_reading.key(activity);
        return (m_reading.spellingsOf(activity) & englishWord) != 0 && !l.places.contains(word)
            && !l.worldPlaces.contains(word) && !l.given.contains(word) && !l.family.contains(word)
            && !l.organizations.contains(
                wordKey(QStringView(m_text).sliced(t.start, t.end - t.start).toString().toLower()));
    });
}

/// "Reminder: Rolo and Duchess need their kennel cough jab", "Mungo is due a nail clip", "Pepper needs worming
/// again": what only an animal is given, a groom, its claws clipped, a flea treatment, a stay in kennels, is
/// given to a pet, so the names opening such a clause are pets', named like people. Only the clause's subject,
/// right before the verb of what it needs or is due; "Tamsin booked Rolo in for a groom" keeps who acts.
void LookAlikeRules::dropPetsGivenTheirCare(QList<NameToken>& out) const
{
    static const WordSet needing = wordList(u"lookAlikes.needing");
    static const WordSet care = wordList(u"lookAlikes.petCare");
    constexpr qsizetype careReach = 4;
    if (m_language != english) {
        return;
    }
    // The subject's names, "Rolo and Duchess" or "Rolo, Duchess and Bramble", and the verb right after the last.
    const auto subjectBeforeCare = [&](qsizetype k) {
        qsizetype last = k;
        bool comma = false;
        bool joined = false;
        while (last + 1 < m_words.size()) {
            const Word& next = m_words[last + 1];
            if (!next.capitalised && m_reading.lower(next) == u"and" && m_reading.onlyBlanksBetween(last, last + 1)
                && last + 2 < m_words.size() && m_words[last + 2].capitalised) {
                last += 2;
                joined = true;
            } else if (next.capitalised && trim(m_reading.gapAfter(last)) == u",") {
                last += 1;
                comma = true;
            } else {
                break;
            }
        }
        const qsizetype verb = last + 1;
        if ((comma && !joined) || verb >= m_words.size() || m_words[verb].capitalised
            || !m_reading.onlyBlanksBetween(last, verb) || !needing.contains(m_reading.key(m_words[verb]))) {
            return false;
        }
        for (qsizetype r = verb + 1; r < m_words.size() && r - verb <= careReach; ++r) {
            // "kennel cough" is caught; "the kennel keys" are fetched by someone.
            if (care.contains(m_reading.key(m_words[r]))
                && (m_reading.lower(m_words[r]) != u"kennel"
                    || (r + 1 < m_words.size() && m_reading.lower(m_words[r + 1]) == u"cough"))) {
                return true;
            }
            if (m_reading.closesClause(m_words[r])) {
                break;
            }
        }
        return false;
    };
    const auto opensClause = [&](qsizetype k) {
        return k == 0 || m_reading.startsClause(k) || m_reading.gapAfter(k - 1).contains(u':')
            || m_reading.gapAfter(k - 1).contains(u'\n');
    };
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || k >= m_words.size() || m_words[k].start != t.start || m_words[k].end != t.end
            || (k > 0 && m_reading.isTitle(m_words[k - 1]))) {
            return false;
        }
        return opensClause(k) && subjectBeforeCare(k);
    });
}

/// "the junior class learns The Sligo Maid, The Mason's Apron and Lord Gordon's Reel", "rehearsals for The Ghost
/// Train", "el coro ensaya Cielito Lindo": what a class learns and a choir or a cast rehearses or sings is a tune,
/// a song or a play, whose title may be someone's name or read as a band's. The list right after the verb, its
/// items parted by commas and "and"; "learning with Anna" and "rehearsals at The Maltings" keep the name.
void LookAlikeRules::dropPiecesBeingRehearsed(QList<NameToken>& out) const
{
    static const WordSet learning = wordList(u"lookAlikes.learningVerbs");
    // A book club reads a title, but a paper too ("reading The Irish Times"): only a title that goes on with
    // "of", as a paper's name does not ("The Remains of the Day").
    static const WordSet reading = wordList(u"lookAlikes.readReads");
    // "rehearsals for", "Proben für", "répétitions de", "ensayos de": the noun and the word it takes.
    static const WordSet rehearsals = wordList(u"lookAlikes.rehearsals");
    static const WordSet rehearsalLinks = wordList(u"lookAlikes.rehearsalLinks");
    static const std::vector<quint64> cues = TextReading::hashesOf(learning, reading, rehearsalLinks);
    if (!m_reading.mayWriteAnyOf(cues)) {
        return;
    }
    const auto tagOf = [](const NameToken& t) {
        return t.hypotheses.isEmpty() ? NameTag::other : t.hypotheses.first().tag;
    };
    std::vector<bool> drop(std::size_t(out.size()), false);
    qsizetype head = 0;
    for (qsizetype n = 0; n < out.size(); ++n) {
        if (n == 0 || !m_personContexts.listedBeside(out[n - 1].end, out[n].start)) {
            head = n;
        }
        if (tagOf(out[n]) == NameTag::other) {
            continue;
        }
        const qsizetype first = m_reading.wordAt(out[head].start);
        if (first < 1 || first >= m_words.size() || m_words[first].start != out[head].start) {
            continue;
        }
        const Word& before = m_words[first - 1];
        if (before.capitalised || before.writtenEnd + 1 != out[head].start) {
            continue;
        }
        const qsizetype last = m_reading.wordAt(out[n].end) - 1;
        const bool titleGoesOn = m_language == english && n == head
            && m_profile->determiners.contains(m_reading.key(m_words[first])) && last + 1 < m_words.size()
            && m_words[last].end == out[n].end && m_reading.lower(m_words[last + 1]) == u"of"
            && m_reading.onlyBlanksBetween(last, last + 1);
        drop[std::size_t(n)] = learning.contains(m_reading.key(before))
            || (reading.contains(m_reading.key(before)) && titleGoesOn)
            || (first >= 2 && rehearsalLinks.contains(m_reading.key(before))
                && rehearsals.contains(m_reading.key(m_words[first - 2])));
    }
    qsizetype n = 0;
    out.removeIf([&](const NameToken&) { return drop[std::size_t(n++)]; });
}

/// "Season at the hall: The Ghost Train in November, Blithe Spirit in March", "Repertorio: Bésame Mucho, La Bamba",
/// "Programme du festival : Astérix le samedi": what a season's, a repertoire's or a programme's label lists are
/// its plays, songs and shows, titled like a band or someone. Only items of the list, after the label's colon, a
/// comma or a conjunction; a firm the lists know stays.
void LookAlikeRules::dropWorksOfAProgramme(QList<NameToken>& out) const
{
    static const WordSet labels = wordList(u"lookAlikes.programmeLabels");
    static const WordSet joiners = wordList(u"lookAlikes.andOrOfProgrammes");
    constexpr qsizetype labelReach = 40;
    // The end of the label's sentence, found once for each line: the items of one list are asked in turn.
    qsizetype askedLine = -1;
    qsizetype sentenceEnd = -1;
    const auto labelled = [&](qsizetype start) {
        const auto [lineStart, lineEnd] = m_reading.lineAround(start);
        const qsizetype colon
            = indexOfChar(QStringView(m_text).first(std::min(start, lineStart + labelReach + 1)), u':', lineStart);
        if (colon < 0) {
            return false;
        }
        // The label's word opens it ("Season at the hall:", "Our repertoire:"); "Arriendo de temporada en …:"
        // only says how a let runs.
        qsizetype first = m_reading.wordAt(lineStart);
        if (first + 1 < m_words.size() && m_profile->determiners.contains(m_reading.key(m_words[first]))) {
            ++first;
        }
        // "Coming up at the arts centre:" announces what a venue puts on as a programme does.
        const bool comingUp = first + 1 < m_words.size() && m_reading.lower(m_words[first]) == u"coming"
            && m_reading.lower(m_words[first + 1]) == u"up";
        if (first >= m_words.size() || m_words[first].end > colon
            || !(labels.contains(m_reading.key(m_words[first])) || comingUp)) {
            return false;
        }
        // The list ends with its sentence: "… y para cerrar Macarena. Sí, Maite insistió."
        if (askedLine != lineStart) {
            askedLine = lineStart;
            sentenceEnd = lineEnd;
            for (qsizetype at = colon + 1; at + 1 < lineEnd; ++at) {
                if ((m_text[at] == u'.' || m_text[at] == u'!' || m_text[at] == u'?') && m_text[at + 1].isSpace()) {
                    sentenceEnd = at;
                    break;
                }
            }
        }
        return start < sentenceEnd;
    };
    if (!m_personContexts.hasColon()) {
        return;
    }
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty()) {
            return false;
        }
        const qsizetype from = m_reading.wordAt(t.start);
        if (from >= m_words.size() || m_words[from].start != t.start
            || (from > 0 && m_reading.isTitle(m_words[from - 1]))) {
            return false;
        }
        // "Moira Kelly's leaving drinks": someone's own do, whose noun follows in lower case, is no title.
        const qsizetype to = m_reading.wordAt(t.end);
        if (to < m_words.size() && m_words[to - 1].possessive && !m_words[to].capitalised) {
            return false;
        }
        // The title may open with capitalised words read as no name: "Ding Dong Merrily", "Educating Rita".
        qsizetype opens = from;
        while (opens > 0 && from - opens < 3 && m_words[opens - 1].capitalised
            && m_reading.onlyBlanksBetween(opens - 1, opens) && !m_words[opens - 1].possessive) {
            --opens;
        }
        const qsizetype gapStart = opens > 0 ? m_words[opens - 1].writtenEnd : 0;
        const QStringView gap = trim(QStringView(m_text).sliced(gapStart, m_words[opens].start - gapStart));
        const bool item = (!gap.isEmpty() && (gap.back() == u':' || gap.back() == u',' || gap.back() == u';'))
            || (opens > 0 && gap.isEmpty() && !m_words[opens - 1].capitalised
                && joiners.contains(m_reading.key(m_words[opens - 1])));
        // Asked of a list's items only: the name's lower case is a string of its own.
        return item
            && !m_lexicon.organizations.contains(
                wordKey(QStringView(m_text).sliced(t.start, t.end - t.start).toString().toLower()))
            && labelled(t.start);
    });
}

/// The languages English names with a capital, as one speaks, writes or translates into them.
const WordSet& LookAlikeRules::languageNames()
{
    static const WordSet set = wordList(u"lookAlikes.languageNames");
    return set;
}

/// "the leaflets are in Polish and Irish", "translate it into Ukrainian", "sung in Gaelic": a language one
/// speaks, writes or translates into is no town and no firm. Only after the prepositions that take a language
/// or joined to another language, as "Welsh" and "English" are surnames too.
void LookAlikeRules::dropLanguagesSpokenOrWritten(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet into = wordList(u"lookAlikes.inIntoFromTo");
    static const WordSet ands = wordList(u"lookAlikes.andOrOfLanguages");
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        if (k < 1 || k >= m_words.size() || m_words[k].start != t.start || m_words[k - 1].capitalised
            || !into.contains(m_reading.key(m_words[k - 1]))) {
            return false;
        }
        // Every word of the token is a language or the conjunction between two.
        for (qsizetype r = k; r < m_words.size() && m_words[r].start < t.end; ++r) {
            const bool joins = (r - k) % 2 == 1;
            if (m_words[r].possessive
                || !(joins ? !m_words[r].capitalised && ands.contains(m_reading.key(m_words[r]))
                           : languageNames().contains(m_reading.key(m_words[r])))) {
                return false;
            }
        }
        return true;
    });
}

/// "Faith, Hope and Charity are the three virtues", "Rose et Violette sont des fleurs": given names that are words
/// too, listed where the sentence names their kind, are the words; the cues read it, as they do for a form of someone
/// met.
void LookAlikeRules::dropWordsListedAsTheirKind(QList<NameToken>& out) const
{
    const PersonRoleCues& cues = PersonRoleCues::shipped();
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
            return false;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        return k < m_words.size() && m_words[k].start == t.start && m_words[k].end == t.end && !m_words[k].possessive
            && cues.listsTheWordsOfAKind(m_text, t.start, t.end);
    });
}

/// "three days a week (Mon, Tue, Thu)", "open Tue and Sat", "Mon–Fri": a weekday cut short beside another day is
/// a day of a rota, though "Thu" and "Sat" are given names too. Alone ("Thu is off sick") it may be someone.
void LookAlikeRules::dropShortDaysListedWithDays(QList<NameToken>& out) const
{
    static const WordSet shortDays = wordList(u"lookAlikes.shortDays");
    static const WordSet days = wordList(u"lookAlikes.daysOfAWeek");
    static const WordSet joiners = wordList(u"lookAlikes.joinersOfDays");
    if (m_language != english) {
        return;
    }
    // Another day right beside word `k`, parted by a comma, a slash, a dash or a conjunction only.
    const auto dayBeside = [&](qsizetype k, qsizetype other) {
        if (other < 0 || other >= m_words.size() || !days.contains(m_reading.key(m_words[other]))) {
            return false;
        }
        const qsizetype a = std::min(k, other);
        const QStringView gap = trim(m_reading.gapAfter(a));
        return gap == u"," || gap == u"/" || gap == u"-" || gap == u"\u2013" || gap == u"&" || gap == u"·"
            || (gap.isEmpty() && std::abs(k - other) == 1);
    };
    const auto joinedToDay = [&](qsizetype k, qsizetype step) {
        const qsizetype j = k + step;
        return j >= 0 && j < m_words.size() && !m_words[j].capitalised && joiners.contains(m_reading.key(m_words[j]))
            && m_reading.onlyBlanksBetween(std::min(k, j), std::max(k, j)) && j + step >= 0 && j + step < m_words.size()
            && days.contains(m_reading.key(m_words[j + step]))
            && m_reading.onlyBlanksBetween(std::min(j, j + step), std::max(j, j + step));
    };
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || k >= m_words.size() || m_words[k].start != t.start || m_words[k].end != t.end
            || !shortDays.contains(m_reading.key(m_words[k]))) {
            return false;
        }
        return dayBeside(k, k - 1) || dayBeside(k, k + 1) || joinedToDay(k, -1) || joinedToDay(k, 1);
    });
}

/// "St David's Day", "St John's Eve", "St Andrew's Night": a saint's name in the possessive before a day, an
/// eve or a night is a feast of the calendar, no one and nowhere.
void LookAlikeRules::dropSaintsDays(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet saints = wordList(u"lookAlikes.saints");
    static const WordSet days = wordList(u"lookAlikes.dayEveNight");
    out.removeIf([&](const NameToken& t) {
        const qsizetype k = m_reading.wordAt(t.start);
        const qsizetype last = m_reading.wordAt(t.end) - 1;
        if (k >= m_words.size() || m_words[k].start != t.start || last < k || last + 1 >= m_words.size()
            || !m_words[last].possessive || !m_words[last + 1].capitalised
            || !days.contains(m_reading.key(m_words[last + 1]))) {
            return false;
        }
        // The saint's word may open the token or stand right before it ("Happy St David's Day" is read whole).
        for (qsizetype r = std::max<qsizetype>(k - 1, 0); r < last; ++r) {
            if (saints.contains(m_reading.key(m_words[r]))) {
                return true;
            }
        }
        return false;
    });
}

/// "Spin to Win", "Back to School", "Click to Pay": a title that capitalises each of its words joins two common
/// words by "to", the second a verb or a thing and no town; a town the lists know ("Leeds to Bath") and a word
/// no dictionary holds stay where one goes.
void LookAlikeRules::dropWordsATitleJoinsByTo(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
            return false;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        if (k < 2 || k >= m_words.size() || m_words[k].start != t.start || m_reading.wordAt(t.end) - k != 1
            || m_words[k - 1].capitalised || m_reading.lower(m_words[k - 1]) != u"to" || m_words[k].possessive) {
            return false;
        }
        const Word& first = m_words[k - 2];
        const Word& second = m_words[k];
        const auto common = [this](const Word& w) {
            return (m_reading.spellingsOf(w) & englishWord) != 0 && !m_lexicon.places.contains(m_reading.key(w))
                && !m_lexicon.placeWords.contains(m_reading.key(w))
                && !m_lexicon.worldPlaces.contains(m_reading.key(w));
        };
        return first.capitalised && !first.possessive && m_words[k - 1].start - first.writtenEnd == 1 && common(first)
            && common(second);
    });
}

/// "painted Oxford Blue", "mugs in Cambridge Blue", "the Brunswick Green glaze": a colour named after a town,
/// its colour's word capitalised with it, is a shade on a chart. Parks and greens end in "Green" too ("Parsons
/// Green"), so that one is a colour only where the line speaks of paint, glaze or colours.
void LookAlikeRules::dropColoursNamedAfterTowns(QList<NameToken>& out) const
{
    if (m_language != english) {
        return;
    }
    static const WordSet colours = wordList(u"lookAlikes.colours");
    static const WordSet paint = wordList(u"lookAlikes.paint");
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
            return false;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        const qsizetype last = m_reading.wordAt(t.end) - 1;
        if (k >= m_words.size() || m_words[k].start != t.start || last <= k || m_words[last].possessive) {
            return false;
        }
        const WordKey& colour = m_reading.key(m_words[last]);
        return colours.contains(colour) || (colour.text == u"green" && m_reading.saidNearOnItsLine(last, paint));
    });
}

/// "el regalo para Itziar", "pagado por Bizum", "la propuesta para Hostelería Sur": Spanish "para" says for whom
/// or for what, "por" by whom or by what means, and a town follows either only on a journey, where one leaves for
/// it or passes through it ("salimos para Cuenca", "pasamos por Teruel"). Opening the sentence they say for which
/// day or feast ("Por San Juan cerramos", "Para Reyes: roscón"), unless the journey's verb follows ("Por Teruel
/// pasamos a las diez").
void LookAlikeRules::dropWhatParaAndPorLeadTo(QList<NameToken>& out) const
{
    if (m_language != spanish) {
        return;
    }
    // The words of going and travelling either may follow.
    static const WordSet going = wordList(u"lookAlikes.spanishGoing");
    static const WordSet passing = wordList(u"lookAlikes.spanishPassing");
    static const WordSet leaving = wordList(u"lookAlikes.spanishLeaving");
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
            return false;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        // "Por Sant Joan cerramos", "Para San Juan:": opening the sentence, the preposition keeps its sense.
        if (k < 1 || k >= m_words.size() || m_words[k].start != t.start
            || (m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart)) {
            return false;
        }
        const QStringView preposition = m_reading.lower(m_words[k - 1]);
        if (preposition != u"para" && preposition != u"por") {
            return false;
        }
        if (m_words[k - 1].capitalised) {
            const qsizetype after = m_reading.wordAt(t.end);
            for (qsizetype r = after; r < m_words.size() && r <= after + 2; ++r) {
                if (going.contains(m_reading.key(m_words[r])) || passing.contains(m_reading.key(m_words[r]))
                    || leaving.contains(m_reading.key(m_words[r]))) {
                    return false;
                }
            }
            return true;
        }
        return k < 2
            || !(going.contains(m_reading.key(m_words[k - 2]))
                || (preposition == u"por" ? passing : leaving).contains(m_reading.key(m_words[k - 2])));
    });
}

/// "Brackwell Print & Mail", "Ashby & Lunt", "Marks & Spencer": an ampersand between names joins a firm's,
/// though no legal form closes it. Two given names are two people ("Anna & Tom"), and the words a heading or a
/// department joins are neither ("Health & Safety", "Sales & Marketing", "Terms & Conditions").
/// "Tony the Tiger", "Bob the Builder": a name with its epithet is a character's; "Mario and Luigi stickers", "an
/// Elsa costume": a name before the goods made of characters is one. Someone's own things take a possessive
/// ("Sarah's stickers").
bool LookAlikeRules::namesACharacter(qsizetype from, qsizetype to) const
{
    const Lexicon& l = m_lexicon;
    const Word& last = m_words[to - 1];
    if (last.possessive) {
        return false;
    }
    if (to - from == 1 && to + 1 < m_words.size() && m_language == english) {
        const Word& epithet = m_words[to + 1];
        const QStringView gap = QStringView(m_text).sliced(last.writtenEnd, epithet.start - last.writtenEnd);
        if (gap == u" the " && epithet.capitalised && !m_reading.isStop(epithet) && !m_reading.isKnownWord(epithet)
            && !m_reading.isSuffix(epithet) && !m_reading.isHeadWord(epithet)) {
            return true;
        }
    }
    static const WordSet goods = wordList(u"lookAlikes.merchandise");
    static const WordSet conjunctions = wordList(u"lookAlikes.andOrOfCharacters");
    // The list of single names this one belongs to runs on to its last member.
    qsizetype end = to;
    while (to - from == 1 && end + 1 < m_words.size() && !m_words[end].capitalised
        && conjunctions.contains(m_reading.key(m_words[end])) && m_words[end + 1].capitalised
        && l.given.contains(m_reading.key(m_words[end + 1])) && !m_words[end + 1].possessive
        && (end + 2 >= m_words.size() || !m_words[end + 2].capitalised)) {
        end += 2;
    }
    // "un gâteau Pat' Patrouille", "una tarta de Bob Esponja": French and Spanish name the goods first. After "de"
    // the goods may be someone's ("la tarta de Lucía", "el disfraz de Lucía Pérez").
    static const WordSet goodsFirst = wordList(u"lookAlikes.frenchMerchandise");
    if ((m_language == french || m_language == spanish) && from >= 1) {
        const bool of = from >= 2 && !m_words[from - 1].capitalised && m_reading.lower(m_words[from - 1]) == u"de";
        const bool someones = of
            && ((to - from == 1 && l.given.contains(m_reading.key(m_words[from])))
                || (to - from >= 2 && l.family.contains(m_reading.key(last))));
        const qsizetype noun = of ? from - 2 : from - 1;
        if (!someones && !m_words[noun].capitalised && goodsFirst.contains(m_reading.key(m_words[noun]))) {
            return true;
        }
    }
    const qsizetype lastMember = end - 1;
    return end < m_words.size() && !m_words[end].capitalised && goods.contains(m_reading.key(m_words[end]))
        && m_words[end].start - m_words[lastMember].writtenEnd == 1 && !m_words[lastMember].possessive;
}

/// Whether the run `from` to `to`, a lone English common word no list knows as a place, is what a setting, a
/// plan or a card is changed to: "move the card to Done", "the account drops to Free", "switch to Calendar".
/// One moves to a town too, but the towns named like words are the lists' ("moved to Reading").
bool LookAlikeRules::settingChangedTo(qsizetype from, qsizetype to) const
{
    const Lexicon& l = m_lexicon;
    if (to - from != 1 || from < 2 || m_language != english || m_words[from - 1].capitalised
        || m_reading.lower(m_words[from - 1]) != u"to" || !m_reading.commonWordsOnly(from, to)
        || (m_reading.spellingsOf(m_words[from]) & englishProperName) != 0) {
        return false;
    }
    const WordKey& word = m_reading.key(m_words[from]);
    if (l.places.contains(word) || l.worldPlaces.contains(word) || l.placeWords.contains(word)) {
        return false;
    }
    static const WordSet changing = wordList(u"lookAlikes.changingSettings");
    for (qsizetype k = from - 2; k >= 0 && k >= from - 6; --k) {
        if (changing.contains(m_reading.key(m_words[k]))) {
            return true;
        }
        if (m_words[k].sentenceStart) {
            break;
        }
    }
    return false;
}

/// Whether word `k` follows the word for a post and the "de" or "of" after it: "le poste de Chargée de Clientèle",
/// "el puesto de Analista de Datos", "the role of Head Chef".
bool LookAlikeRules::namesAPost(qsizetype k) const
{
    static const WordSet posts = wordList(u"lookAlikes.posts");
    static const WordSet of = wordList(u"lookAlikes.ofPosts");
    return k >= 2 && !m_words[k - 1].capitalised && of.contains(m_reading.key(m_words[k - 1]))
        && !m_words[k - 2].capitalised && posts.contains(m_reading.key(m_words[k - 2]));
}

} // namespace corvane::detector
