#include "detector/PlaceCues.h"
#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <algorithm>

namespace corvane::detector {
/// The first words of the gazetteer's towns named by common words and a particle between them ("viña del mar",
/// "santa cruz de la sierra"), each with the most words a town it opens has.
const QHash<QString, qsizetype>& PlaceCues::townsWithParticlesOpenings()
{
    static const QHash<QString, qsizetype> openings = [] {
        static const QStringList particles { u"de"_qs, u"del"_qs, u"la"_qs, u"las"_qs, u"los"_qs, u"du"_qs, u"des"_qs };
        QHash<QString, qsizetype> found;
        for (const QString& town : lexicon().townsNamedByWords) {
            const QStringList parts = town.split(u' ');
            if (parts.size() >= 3 && std::any_of(parts.begin() + 1, parts.end() - 1, [](const QString& part) {
                    return particles.contains(part);
                })) {
                qsizetype& most = found[parts.first()];
                most = std::max(most, parts.size());
            }
        }
        return found;
    }();
    return openings;
}

/// The same first words, asked without building a string.
const WordSet& PlaceCues::townsWithParticlesOpeningWords()
{
    static const WordSet words = [] {
        WordSet found;
        for (auto it = townsWithParticlesOpenings().cbegin(); it != townsWithParticlesOpenings().cend(); ++it) {
            found.insert(it.key());
        }
        return found;
    }();
    return words;
}

/// Whether every capitalised word of the run is a common word of the text's language, spelt as no proper name
/// and known as no town, with only the language's particles between them ("Fleurs de Coquelicot", "Potager
/// Malin"), and no list knows the run as a place.
bool PlaceCues::wordsAcrossParticles(qsizetype from, qsizetype to) const
{
    static const std::array<quint8, languageCount> common
        = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
    const quint8 wanted = common[std::size_t(m_language)];
    int capitalised = 0;
    for (qsizetype k = from; k < to; ++k) {
        const Word& w = m_words[k];
        if (!w.capitalised && m_profile->connectors.contains(m_reading.key(w))) {
            continue;
        }
        const quint8 spellings = m_reading.spellingsOf(w);
        if (w.text.size() < 3 || !(spellings & wanted) || (spellings & (englishProperName | otherCapitalised)) != 0
            || m_lexicon.places.contains(m_reading.key(w)) || m_lexicon.worldPlaces.contains(m_reading.key(w))) {
            return false;
        }
        ++capitalised;
    }
    // "au Jardin des Plantes", "en la Playa de las Américas", "in Hackney Wick": a kind of place opening the name,
    // a landform's word or a town's ending in it names the place.
    const auto namesAPlace = [this](const Word& w) {
        return landforms().contains(m_reading.key(w)) || openGrounds().contains(m_reading.key(w));
    };
    if (kindsOfPlace().contains(m_reading.key(m_words[from])) || TextReading::hasEnglishTownEnding(m_words[to - 1])
        || std::any_of(m_words.begin() + from, m_words.begin() + to, namesAPlace)) {
        return false;
    }
    const WordKey joined = m_reading.phrase(from, to);
    return capitalised >= 2 && !m_lexicon.places.contains(joined) && !m_lexicon.worldPlaces.contains(joined)
        && !m_lexicon.townsNamedByWords.contains(joined);
}

/// "Port-en-Bessin", "Askam-in-Furness", "Thoré-la-Rochette": two capitalised parts joined by a lower-case
/// particle are how towns name themselves by a river, a region or a neighbour. The dishes, ranks and kin built so
/// ("Coq-au-Vin", "Editor-in-Chief", "Mother-in-Law") are common words only, and a given name before "de" opens a
/// person's ("Jean-de-Dieu").
bool PlaceCues::townJoinedByParticle(const Word& w) const
{
    if (!w.capitalised || indexOfChar(w.text, u'-') < 0) {
        return false;
    }
    static const WordSet particles = wordList(u"places.townParticles");
    static const WordSet personParticles = wordList(u"places.surnameParticlesInTowns");
    constexpr quint8 common = englishWord | germanWord | frenchWord | spanishWord;
    const QList<QStringView> parts = w.text.split(u'-');
    bool particle = false;
    bool named = false;
    for (qsizetype p = 0; p < parts.size(); ++p) {
        const QStringView part = parts[p];
        if (part.isEmpty()) {
            return false;
        }
        // The key only views its text, so the part must outlive it.
        const QString text = part.toString().toLower();
        const WordKey k = wordKey(text);
        if (!part[0].isUpper()) {
            if (p == 0 || p + 1 == parts.size() || !particles.contains(k)) {
                return false;
            }
            particle = true;
            if (p == 1 && personParticles.contains(k)
                && m_lexicon.given.contains(wordKey(parts[0].toString().toLower()))) {
                return false;
            }
            continue;
        }
        const quint8 spellings = WordDictionary::shipped().spellings(k.hash);
        named = named || (spellings & common) == 0 || (spellings & (englishProperName | otherCapitalised)) != 0;
    }
    return particle && named;
}

/// Whether a run after a place's preposition is only common words of the text's language that name no town: none
/// is also spelt as a proper name or known as a town, and no gazetteer knows the run as one ("en Mensuel", "in
/// Priority Support", but "à Tulle", "in Hackney Wick"). Such runs name plans, states and queues. A single English
/// or Spanish word is left to the other rules: villages and districts named by one such word that no list holds
/// ("en Gracia") are as common there as screens.
bool PlaceCues::commonWordsNamingNoTown(qsizetype from, qsizetype to) const
{
    if (to - from == 1 && m_wordForms.commonWordsJoinedByHyphens(m_words[from])) {
        return true;
    }
    if (((m_language == english || m_language == spanish) && to - from == 1) || !m_reading.commonWordsOnly(from, to)) {
        return false;
    }
    const bool properToo = std::any_of(m_words.begin() + from, m_words.begin() + to, [this](const Word& w) {
        return (m_reading.dictionarySpellings(w) & (englishProperName | otherCapitalised)) != 0
            || m_lexicon.places.contains(m_reading.key(w)) || m_lexicon.townsNamedByWords.contains(m_reading.key(w));
    });
    const WordKey joined = to - from == 1 ? m_reading.key(m_words[from]) : m_reading.phrase(from, to);
    return !properToo && !m_lexicon.townsNamedByWords.contains(joined) && !m_lexicon.places.contains(joined);
}

/// Whether the clause of word `k`, a name after "at", says someone swims, walks or paddles there, or is stuck or
/// held up there on the way: what is done outdoors or on the road is done at a village, a beach or a bay. A bus
/// or a ferry stops, and a slipway or a beach's flags stand, at a village too.
bool PlaceCues::outdoorsAt(qsizetype k) const
{
    if (m_language != english) {
        return false;
    }
    static const WordSet doing = wordList(u"places.outdoorDoings");
    for (qsizetype b = k - 2; b >= 0 && b >= k - 6; --b) {
        if (doing.contains(m_reading.key(m_words[b]))) {
            return true;
        }
        if (m_words[b].sentenceStart || m_reading.closesClause(m_words[b])) {
            break;
        }
    }
    return false;
}

/// "the keynote at WWDC", "our booth at Dreamforce", "spoke at Kubecon": after "at", what is talked or shown at is
/// an event; "works at Hooli" and "met her at Hooli" stay the firm.
bool PlaceCues::atAnEvent(qsizetype from) const
{
    static const WordSet cues = wordList(u"places.eventActs");
    for (qsizetype k = from - 2; k >= 0 && k >= from - 5; --k) {
        if (cues.contains(m_reading.key(m_words[k]))) {
            return true;
        }
        if (m_words[k].sentenceStart) {
            break;
        }
    }
    return false;
}

/// The openings of Irish, Scottish and Welsh towns' and townlands' names, the Gaelic and Welsh words for a town, a
/// church, a hill, a ford or a river's mouth ("Ballymena", "Kilkenny", "Inverurie", "Llandudno"), which English
/// words, given names and firms' coinages seldom open with.
bool PlaceCues::hasGaelicTownOpening(const Word& w)
{
    static const std::array<QStringView, 14> openings { u"bally", u"carrick", u"clon", u"drum", u"knock", u"inver",
        u"strath", u"aber", u"llan", u"kil", u"rath", u"tully", u"inish", u"auchter" };
    const QStringView word = w.lower.text;
    return std::any_of(openings.begin(), openings.end(),
        [word](QStringView opening) { return word.size() >= opening.size() + 3 && startsIn(word, opening); });
}

/// "en Cerro Concepción", "a Isla Negra", "en Playa Ancha", "au Mont Valérien": French and Spanish write a hill,
/// a beach, an island or a mountain before its own name, which with it names the place, whatever the words after it
/// are, a given name or a common word; a kind of place that is also someone's name ("Sierra", "Valle") before a
/// surname is someone.
bool PlaceCues::opensWithAKindOfPlace(qsizetype from, qsizetype to) const
{
    if ((m_language != french && m_language != spanish) || to - from < 2 || to - from > 4) {
        return false;
    }
    const Word& first = m_words[from];
    const Word& last = m_words[to - 1];
    // A wood, a garden, a bridge or a harbour names shops and firms as often ("chez Bois Flotté").
    static const WordSet grounds = wordList(u"places.landformsOpeningNames");
    if (!grounds.contains(m_reading.key(first)) || first.possessive || last.possessive
        || TextReading::isAcronym(last)) {
        return false;
    }
    const bool someonesNameToo
        = m_lexicon.given.contains(m_reading.key(first)) || m_lexicon.family.contains(m_reading.key(first));
    return !someonesNameToo || !m_lexicon.family.contains(m_reading.key(last))
        || m_lexicon.places.contains(m_reading.key(last));
}

/// The French and Spanish kinds of place that open a place's name of words ("Jardin des Plantes", "Playa de las
/// Américas").
const WordSet& PlaceCues::kindsOfPlace()
{
    static const WordSet set = wordList(u"places.kindsOfPlace");
    return set;
}

/// The nouns a town before them says where of: the premises, the people or the journey ("the Leeds office", "our
/// Bristol team", "the York train").
const WordSet& PlaceCues::townNouns()
{
    static const WordSet where = wordList(u"places.premisesInTowns");
    return where;
}

/// Whether the listed town that ends at word `to`, after no place's preposition, is what its clause speaks of:
/// the subject of "is", "has" or "can", or joined by "and" to another ("Kyoto is still blocked on the API", "your
/// Assam and Darjeeling sampler", "Ashford and Windsor stay for old accounts"). Office text says where things are
/// with a preposition ("the meeting in Leeds"), so a town standing bare before these is mostly a product, a
/// codename, a tea or a dish named after it. German gives every noun a capital and its towns rules of their own.
bool PlaceCues::townIsWhatAClauseSpeaksOf(qsizetype to) const
{
    static const WordSet follows = wordList(u"places.verbsAfterASubject");
    return m_profile->capitalsMarkNames && to < m_words.size() && !m_words[to].capitalised
        && m_words[to].start - m_words[to - 1].writtenEnd == 1 && follows.contains(m_reading.key(m_words[to]));
}

/// What the clause around words `from` to `to`, read as a place no list knows as one, says they name instead:
/// nothing for a field one is taught in ("la formación en Analítica", "un curso en Estadística"), for what
/// one asks or looks for in German ("fragt nach Kreppband": "nach" leads to a town only where one goes), and for
/// a compass point naming a works' or a car park's part ("im Werk Nord", "le parking Sud"); a firm for a shop
/// named by a family's name in the plural ("collect from Morrisons"). A place it keeps.
NameTag PlaceCues::placeTheClauseUndoes(qsizetype from, qsizetype to, bool afterPlaceCue) const
{
    const Lexicon& l = m_lexicon;
    if (to - from != 1 || from < 1) {
        return NameTag::placeName;
    }
    // "the pickup from Sainsbury's on Kingsmead Road": a name in the possessive owning nothing after it, where
    // something is fetched or taken, is the shop the possessive belongs to; towns own what follows them.
    if (m_words[from].possessive) {
        return m_language == english && m_wordForms.ownsNothing(from) ? NameTag::organizationName : NameTag::placeName;
    }
    const Word& first = m_words[from];
    const WordKey& lowerFirst = m_reading.key(first);
    const Word& before = m_words[from - 1];
    // A town's or a borough's quarter keeps its compass point as its name ("im Stadtteil Nord", "distrito Sur").
    static const WordSet compass = wordList(u"reading.compassPoints");
    static const WordSet areas = wordList(u"places.germanAreas");
    if (compass.contains(lowerFirst) && before.capitalised && !before.sentenceStart
        && first.start - before.writtenEnd == 1 && !areas.contains(m_reading.key(before))
        && m_reading.commonWordsOnly(from - 1, from)) {
        return NameTag::other;
    }
    // "traerá a Canela", "recojo a Triana a las cinco": Spanish puts "a" before whom one brings, fetches, calls or
    // waits for, where the verb moves no one to a town; "vamos a Burgos" keeps the town. Whom one sees, looks for
    // or sends off takes it too ("¿viste a Iñaki?", "manda a Quique"), where a town is seen without it; "ve a
    // Toledo" is where one goes.
    static const WordSet personalA = wordList(u"places.spanishVerbsOfBringing");
    // The verbs of calling, asking and writing to someone take it in every person and mood ("llamen a Nicéforo",
    // "pregúntale a", "escriban a"), read by their stem.
    static const std::array<QStringView, 8> askingStems { u"llam", u"contact", u"pregunt", u"avis", u"salud", u"invit",
        u"escrib", u"felicit" };
    // "llamadas a Madrid", "invitación a Sevilla": the nouns of the same stems are sent to towns.
    const auto asksSomeone = [](QStringView verb) {
        return !verb.endsWith(u"ada") && !verb.endsWith(u"adas") && !verb.endsWith(u"ción")
            && std::any_of(askingStems.begin(), askingStems.end(),
                [verb](QStringView stem) { return verb.startsWith(stem) && verb.size() <= stem.size() + 5; });
    };
    if (m_language == spanish && from >= 2 && !before.capitalised && m_reading.lower(before) == u"a"
        && (!m_words[from - 2].capitalised || m_words[from - 2].sentenceStart)
        && (personalA.contains(m_reading.key(m_words[from - 2])) || asksSomeone(m_reading.lower(m_words[from - 2])))) {
        return NameTag::other;
    }
    // "so no Champagne", "le Beaujolais reste interdit le midi", "un Chablis bien frais": a wine or a spirit named
    // after its region is the drink wherever no preposition puts something in the region ("dans le Beaujolais",
    // "in der Champagne", "we drove to Rioja").
    static const WordSet drinks = wordList(u"places.drinksNamedAfterPlaces");
    static const WordSet inWords = wordList(u"places.inWithItsArticle");
    const auto placedBy = [this](const Word& w) {
        return !w.capitalised
            && (m_profile->placePrepositions.contains(m_reading.key(w)) || inWords.contains(m_reading.key(w)));
    };
    if (drinks.contains(lowerFirst) && !afterPlaceCue && !placedBy(before)
        && !(from >= 2 && m_profile->determiners.contains(m_reading.key(before)) && placedBy(m_words[from - 2]))) {
        return NameTag::other;
    }
    if (afterPlaceCue || l.places.contains(lowerFirst) || l.worldPlaces.contains(lowerFirst)
        || l.placeWords.contains(lowerFirst)) {
        return NameTag::placeName;
    }
    const QStringView word = m_reading.lower(first);
    // "To Do:", "To Book:", "Nice to Have": a list's heading or a label the infinitive "to" opens names what is
    // left to do.
    static const WordSet infinitives = wordList(u"places.englishInfinitives");
    if (m_language == english && m_reading.lower(before) == u"to"
        && (infinitives.contains(lowerFirst)
            || (before.sentenceStart && first.writtenEnd < m_text.size() && m_text[first.writtenEnd] == u':'
                && (m_reading.spellingsOf(first) & englishWord) != 0))) {
        return NameTag::other;
    }
    // "der Export nach BMD", "sync to CRM": letters in capitals no list knows as a place's are a program's or a
    // body's, where a place is not written so.
    if (TextReading::isAcronym(first) && word.size() >= 3 && !before.capitalised
        && m_profile->placePrepositions.contains(m_reading.key(before)) && !placeAcronyms().contains(lowerFirst)
        && !isPlaceAbbreviation(lowerFirst)) {
        return NameTag::other;
    }
    // "in Reinweiß", "in Anthrazitgrau": German names a paint's or a fabric's colour by a compound ending in the
    // colour, which a town's name hardly does ("Lauterngrün" and "Rotenbraun" do, so green and brown are left).
    static const std::array<QStringView, 9> colours { u"weiß", u"weiss", u"schwarz", u"grau", u"blau", u"gelb",
        u"beige", u"anthrazit", u"silber" };
    if (m_language == german && !before.capitalised && m_reading.lower(before) == u"in"
        && std::any_of(colours.begin(), colours.end(),
            [word](QStringView colour) { return word.size() >= colour.size() + 3 && word.endsWith(colour); })) {
        return NameTag::other;
    }
    static const std::array<QStringView, 5> fields { u"ática", u"ítica", u"ística", u"logía", u"grafía" };
    if (m_language == spanish && !before.capitalised && word.size() > 6
        && std::any_of(fields.begin(), fields.end(), [word](QStringView end) { return endsIn(word, end); })
        && m_reading.commonWordsOnly(from, to)) {
        return NameTag::other;
    }
    static const std::array<QStringView, 11> seeking { u"frag", u"such", u"erkundig", u"verlang", u"greif", u"sehn",
        u"riech", u"schmeck", u"duftet", u"schau", u"gesucht" };
    if (m_language == german && !before.capitalised && m_reading.lower(before) == u"nach") {
        for (qsizetype k = from - 2; k >= 0 && k >= from - 7 && m_reading.oneClause(k, from - 1); --k) {
            const QStringView verb = m_reading.lower(m_words[k]);
            if (!m_words[k].capitalised
                && std::any_of(seeking.begin(), seeking.end(), [verb](QStringView s) { return verb.startsWith(s); })) {
                return NameTag::other;
            }
        }
    }
    if (m_language == english && word.size() > 4 && word.endsWith(u's') && !m_reading.isKnownWord(first)
        && m_reading.spellingsOf(first) == 0
        && (l.family.contains(wordKey(word.chopped(1))) || l.given.contains(wordKey(word.chopped(1))))) {
        return NameTag::organizationName;
    }
    return NameTag::placeName;
}

/// Whether the lone name at word `from` is where a ride goes: "taxi to Clifton", "the train to Chester", "a lift
/// to Kendal". A ride takes one to a town, where a file is sent to someone; a name the lists know as a town or
/// as a town named like someone is the town there.
bool PlaceCues::whereARideGoes(qsizetype from) const
{
    if (m_language != english || from < 2 || m_words[from].possessive) {
        return false;
    }
    static const WordSet rides = wordList(u"places.rides");
    const Word& to = m_words[from - 1];
    const Word& ride = m_words[from - 2];
    const WordKey& name = m_reading.key(m_words[from]);
    return !to.capitalised && m_reading.lower(to) == u"to" && !ride.capitalised && rides.contains(m_reading.key(ride))
        && (m_lexicon.places.contains(name) || m_lexicon.worldPlaces.contains(name)
            || m_lexicon.townsNamedLikePeople.contains(name));
}

/// Whether words `from` to `to`, a name no list holds or a less common given name alone, follow "de" after a
/// verb of leaving or coming back, or after a round or a market named by where it goes ("part de Roissy",
/// "vuelve de Triana", "la ruta de Deusto", "le marché d'Aligre"): one leaves a place and not someone.
bool PlaceCues::whereOneLeavesFrom(qsizetype from, qsizetype to) const
{
    if ((m_language != french && m_language != spanish) || from < 2 || to - from > 2) {
        return false;
    }
    const Lexicon& l = m_lexicon;
    const Word& of = m_words[from - 1];
    const Word& lead = m_words[from - 2];
    const bool elided = of.writtenEnd == m_words[from].start - 1 && isApostrophe(m_text[of.writtenEnd]);
    if (of.capitalised || lead.capitalised || (m_reading.lower(of) != u"de" && m_reading.lower(of) != u"d")
        || (!elided && m_words[from].start - of.writtenEnd != 1) || of.start - lead.writtenEnd != 1) {
        return false;
    }
    static const WordSet leaving = wordList(u"places.leavingVerbs");
    static const WordSet rounds = wordList(u"places.roundsAndRoutes");
    // Tasks and files leave a program too ("las tareas salen de Asana"): a verb of leaving says where from only
    // in a clause about a journey.
    const auto onAJourney = [this, from] {
        for (qsizetype k = from - 3; k >= 0 && k >= from - 10 && m_reading.oneClause(k, from - 2); --k) {
            if (travelWords().contains(m_reading.key(m_words[k]))) {
                return true;
            }
        }
        return false;
    };
    if (!rounds.contains(m_reading.key(lead)) && !(leaving.contains(m_reading.key(lead)) && onAJourney())) {
        return false;
    }
    for (qsizetype k = from; k < to; ++k) {
        const Word& w = m_words[k];
        const WordKey& lowerWord = m_reading.key(w);
        if (w.possessive || TextReading::isAcronym(w) || m_reading.isStop(w) || l.organizations.contains(lowerWord)
            || l.commonGiven.contains(lowerWord) || l.family.contains(lowerWord)
            || (m_reading.isKnownWord(w) && !l.rareGiven.contains(lowerWord)) || !m_reading.noWords(k, k + 1)) {
            return false;
        }
    }
    return true;
}

/// Whether the word before the preposition ahead of word `from` takes the preposition for something else than a
/// place: "interested in", "answers to", "experienced in", "muy bien en", "mejoras en", "demander à". One is
/// interested in a feature, answers to a pet's name, has improved a search and asks someone; the towns these take
/// are the lists' ("interested in Leeds").
bool PlaceCues::prepositionSaysNoPlace(qsizetype from) const
{
    static const WordSet governors = wordList(u"places.wordsGoverningIn");
    if (from < 2) {
        return false;
    }
    const Word& governor = m_words[from - 2];
    return (!governor.capitalised || governor.sentenceStart) && governors.contains(m_reading.key(governor));
}

/// Where a listed town starts at the end of the run of words `from` to `to` that opens with someone's full
/// name ("Sabine Ortmann Wetzlar"); `to` when it does not.
qsizetype PlaceCues::townAfterName(qsizetype from, qsizetype to) const
{
    const Lexicon& l = m_lexicon;
    if (to - from < 3 || m_reading.isKnownRun(from, to) || m_wordForms.hasOrganizationHead(from, to)
        || m_wordForms.endsWithSuffix(from, to)) {
        return to;
    }
    for (qsizetype k = from + 2; k < to; ++k) {
        const Phrase town = m_reading.phrase(k, to);
        if (m_personContexts.looksLikePerson(from, k) && l.places.contains(town) && !l.family.contains(town)
            && !l.given.contains(town)) {
            return k;
        }
    }
    return to;
}

/// Where someone's full name starts inside the run of words `from` to `to`, when the run opens with a
/// town right after a place preposition ("in Rosenheim Markus Lehner"); `from` when it does not.
qsizetype PlaceCues::nameAfterTown(qsizetype from, qsizetype to) const
{
    const Lexicon& l = m_lexicon;
    if (from == 0 || to - from < 3 || (m_words[from - 1].capitalised && !m_words[from - 1].sentenceStart)) {
        return from;
    }
    const bool placed = m_profile->placePrepositions.contains(m_reading.key(m_words[from - 1]))
        || (!m_profile->capitalsMarkNames && placeWordsBefore().contains(m_reading.key(m_words[from - 1])));
    if (!placed) {
        return from;
    }
    for (qsizetype k = from + 1; k + 1 < to && k - from <= 3; ++k) {
        if (!m_personContexts.looksLikePerson(k, to) || m_reading.isKnownRun(from, to)
            || m_wordForms.hasOrganizationHead(from, to)) {
            continue;
        }
        const Phrase town = m_reading.phrase(from, k);
        const bool known = l.places.contains(town) && !l.given.contains(town) && !l.family.contains(town);
        // An unknown town needs a town's shape: one word with a town's ending in German, else no known
        // word and no sentence opener.
        bool unknown = false;
        if (!m_reading.isKnown(town)) {
            unknown = m_profile->capitalsMarkNames
                ? std::none_of(m_words.begin() + from, m_words.begin() + k,
                    [this](const Word& w) { return m_reading.isKnownWord(w) || m_reading.isStop(w); })
                : k - from == 1 && looksLikeGermanPlace(m_words[from]) && mayBeGermanTown(from);
        }
        if (known || unknown) {
            return k;
        }
    }
    return from;
}

/// Whether the words `from` to `to` open a journey of a travel line: a dash or an arrow to a listed place, or
/// "to" and a capitalised word, after a word of travel earlier on the line ("vol Brest – Marrakech").
bool PlaceCues::startsJourney(qsizetype from, qsizetype to) const
{
    if (to + 1 >= m_words.size()) {
        return false;
    }
    const Lexicon& l = m_lexicon;
    const QStringView gap
        = QStringView(m_text).sliced(m_words[to - 1].writtenEnd, m_words[to].start - m_words[to - 1].writtenEnd);
    const QStringView mark = trim(gap);
    bool leads = false;
    if ((mark == u"–" || mark == u"—" || mark == u"→" || mark == u"->" || (mark == u"-" && gap.size() > 1))
        && m_words[to].capitalised) {
        const WordKey& target = m_reading.key(m_words[to]);
        leads = l.places.contains(target) || l.worldPlaces.contains(target);
    } else if (gap == u" " && !m_words[to].capitalised && m_words[to + 1].capitalised
        && m_words[to + 1].start - m_words[to].writtenEnd == 1) {
        static const WordSet toWords = wordList(u"places.toWords");
        leads = toWords.contains(m_reading.key(m_words[to]));
    }
    if (!leads) {
        return false;
    }
    for (qsizetype k = from - 1; k >= 0 && k >= from - 8; --k) {
        const QStringView between
            = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[k + 1].start - m_words[k].writtenEnd);
        if (indexOfChar(between, u'\n') >= 0) {
            return false;
        }
        if (travelWords().contains(m_reading.key(m_words[k]))) {
            return true;
        }
    }
    return false;
}

const WordSet& PlaceCues::travelWords()
{
    static const WordSet set = wordList(u"places.travelWords");
    return set;
}

/// Whether word `from` follows the place just tagged with only a dash or an arrow between, on a line a travel
/// word opens: the journey's end after its start.
bool PlaceCues::endsJourney(qsizetype from, const QList<NameToken>& out) const
{
    if (out.isEmpty() || out.last().hypotheses.isEmpty() || out.last().hypotheses.first().tag != NameTag::placeName
        || out.last().end > m_words[from].start) {
        return false;
    }
    const QStringView gap = QStringView(m_text).sliced(out.last().end, m_words[from].start - out.last().end);
    const QStringView mark = trim(gap);
    if (!(mark == u"–" || mark == u"—" || mark == u"→" || mark == u"->" || (mark == u"-" && gap.size() > 1))) {
        return false;
    }
    qsizetype k = from - 1;
    while (k >= 0 && m_words[k].start >= out.last().start) {
        --k;
    }
    for (const qsizetype stop = k - 8; k >= 0 && k >= stop; --k) {
        const QStringView between
            = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[k + 1].start - m_words[k].writtenEnd);
        if (indexOfChar(between, u'\n') >= 0) {
            return false;
        }
        if (travelWords().contains(m_reading.key(m_words[k]))) {
            return true;
        }
    }
    return false;
}

/// Whether word `from` comes after a place that was just tagged, with a comma or a conjunction
/// between them.
bool PlaceCues::followsPlaceInList(qsizetype from, const QList<NameToken>& out) const
{
    if (out.isEmpty() || from < 2) {
        return false;
    }
    const NameToken& previous = out.last();
    if (previous.hypotheses.isEmpty() || previous.hypotheses.first().tag != NameTag::placeName) {
        return false;
    }
    static const WordSet conjunctions = wordList(u"places.listConjunctions");
    qsizetype k = from - 1;
    bool conjunction = false;
    if (!m_words[k].capitalised && conjunctions.contains(m_reading.key(m_words[k]))) {
        conjunction = true;
        --k;
    }
    if (m_words[k].writtenEnd != previous.end && m_words[k].end != previous.end) {
        return false;
    }
    const qsizetype gapEnd = conjunction ? m_words[k + 1].start : m_words[from].start;
    const QStringView gap = trim(QStringView(m_text).sliced(m_words[k].writtenEnd, gapEnd - m_words[k].writtenEnd));
    // "Flights: Doncaster → Split": where a journey's arrow leads from a place is a place too.
    return conjunction ? gap.isEmpty() || gap == u"," : gap == u"," || gap == u"→" || gap == u"->";
}

/// Nouns that say a town's name follows; German makes more of them by compounding ("die Universitätsstadt
/// Tübingen", "die Nachbargemeinde Welzach", "der Luftkurort Hinterzarten").
bool PlaceCues::isPlaceCue(const WordKey& lower) const
{
    if (m_profile->placeCues.contains(lower)) {
        return true;
    }
    if (m_profile->capitalsMarkNames) {
        return false;
    }
    // The kinds of town before "-stadt", "-gemeinde", "-ort" and "-dorf"; "Darmstadt" and "Weinstadt" are towns.
    static const WordSet kinds = wordList(u"places.germanPlaceCueStems");
    static const Endings ends { u"stadt"_qs, u"gemeinde"_qs, u"ort"_qs, u"dorf"_qs };
    const QString* end = ends.first(lower.text);
    return end && kinds.contains(lower.text.chopped(end->size())) && !m_lexicon.places.contains(lower);
}

/// Whether word `from` stands between commas (or a comma and the sentence's end), or in brackets, right after
/// a firm or a person just tagged.
bool PlaceCues::townAfterFirm(qsizetype from, const QList<NameToken>& out) const
{
    if (out.isEmpty() || from < 1 || out.last().hypotheses.isEmpty()
        || out.last().hypotheses.first().tag == NameTag::placeName) {
        return false;
    }
    const Word& before = m_words[from - 1];
    if (before.end != out.last().end && before.writtenEnd != out.last().end) {
        return false;
    }
    const QStringView gap = QStringView(m_text).sliced(before.writtenEnd, m_words[from].start - before.writtenEnd);
    const qsizetype after = m_words[from].writtenEnd;
    const QChar next = after < m_text.size() ? m_text[after] : u'.';
    // "die Brandt GmbH (Ebersdorf)" puts it in brackets.
    return (trim(gap) == u"," && (next == u',' || next == u'.' || next == u';' || next == u')'))
        || (trim(gap) == u"(" && next == u')');
}

/// The spots in a town that German names with "am" or "im" after the town ("in Zell am Bahnhof").
const WordSet& PlaceCues::townSpots()
{
    static const WordSet set = wordList(u"places.townSpots");
    return set;
}

/// "Schloss Neuschwanstein", "Kloster Andechs", "Burg Eltz": a landmark named with its kind.
bool PlaceCues::namesALandmark(qsizetype k) const
{
    static const WordSet kinds = wordList(u"places.landmarkKinds");
    if (k + 1 >= m_words.size() || !kinds.contains(m_reading.key(m_words[k]))) {
        return false;
    }
    const Word& name = m_words[k + 1];
    const QStringView word = m_reading.lower(name);
    const bool bareNoun = m_lexicon.bareNounsGerman.contains(m_reading.key(name))
        || (m_wordForms.isBareGermanNoun(word) && !looksLikeGermanPlace(name));
    return !name.possessive && word.size() >= 3 && !m_reading.isStop(name) && !bareNoun
        && !WordForms::germanTimeNouns().contains(m_reading.key(name)) && !m_lexicon.given.contains(m_reading.key(name))
        && !m_lexicon.organizations.contains(m_reading.key(name))
        && (m_lexicon.places.contains(m_reading.key(name)) || !m_wordForms.looksLikeNoun(name)
            || looksLikeGermanPlace(name));
}

/// "auf den Wendelstein", "zum Nebelhorn", "auf die Hochplatte": a mountain after the words that climb one,
/// in a sentence about hiking or climbing, minus the nouns with a mountain's ending ("Meilenstein").
bool PlaceCues::mountainFollowsPreposition(qsizetype k) const
{
    const Word& w = m_words[k];
    const QStringView word = m_reading.lower(w);
    if (k < 1 || w.possessive || m_words[k - 1].capitalised) {
        return false;
    }
    static const WordSet joined = wordList(u"places.prepositionsWithArticleBeforeMountains");
    static const WordSet articles = wordList(u"places.articlesBeforeMountains");
    const WordKey& before = m_reading.key(m_words[k - 1]);
    const bool placed = joined.contains(before)
        || (k >= 2 && articles.contains(before) && !m_words[k - 2].capitalised
            && m_reading.lower(m_words[k - 2]) == u"auf");
    if (!placed || m_reading.isKnownWord(w)) {
        return false;
    }
    static const Endings endings { u"berg"_qs, u"stein"_qs, u"spitze"_qs, u"horn"_qs, u"kopf"_qs, u"kogel"_qs,
        u"kofel"_qs, u"joch"_qs, u"platte"_qs, u"wand"_qs };
    static const WordSet kinds = wordList(u"places.commonMountainStems");
    const QString* end = endings.first(word);
    if (end) {
        const QStringView stem = word.chopped(end->size());
        if (stem.size() < 3 || kinds.contains(stem) || kinds.contains(stem.chopped(1))) {
            return false;
        }
    }
    const bool mountainLike = end || m_lexicon.placeWords.contains(m_reading.key(w));
    if (!mountainLike) {
        return false;
    }
    // The sentence says someone climbs, hikes or looks out.
    static const WordSet cues = wordList(u"places.hikingWords");
    for (qsizetype b = std::max<qsizetype>(0, k - 8); b < std::min<qsizetype>(m_words.size(), k + 6); ++b) {
        if (b != k && cues.contains(m_reading.key(m_words[b]))) {
            return true;
        }
    }
    return false;
}

/// A known town, a hyphen and a district's name ("Hamburg-Altona", "Hannover-Kleefeld", "Berlin-Mitte").
bool PlaceCues::isTownDistrict(const Word& w) const
{
    const QStringView word = m_reading.lower(w);
    const qsizetype hyphen = indexOfChar(word, u'-');
    if (hyphen < 3 || indexOfChar(word, u'-', hyphen + 1) >= 0 || m_reading.isKnownWord(w)) {
        return false;
    }
    const QStringView town = word.left(hyphen);
    const QStringView district = word.sliced(hyphen + 1);
    static const WordSet parts = wordList(u"places.districtParts");
    return district.size() >= 4 && m_lexicon.places.contains(town)
        && (parts.contains(district) || m_lexicon.places.contains(district)
            || (looksLikeGermanPlace(partOfWord(w.text.sliced(hyphen + 1), district))
                && !m_lexicon.bareNounsGerman.contains(district)));
}

/// "am Titisee", "zum Schliersee": a lake's name after the words that take one, minus the kinds of lake.
bool PlaceCues::lakeFollowsPreposition(qsizetype k) const
{
    static const WordSet before = wordList(u"places.wordsBeforeLakes");
    static const WordSet kinds = wordList(u"places.commonLakeStems");
    const QStringView word = m_reading.lower(m_words[k]);
    if (k < 1 || (m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart) || word.size() < 7
        || !endsIn(word, u"see"_qs) || m_reading.isKnownWord(m_words[k])) {
        return false;
    }
    const QStringView stem = word.chopped(3);
    return before.contains(m_reading.key(m_words[k - 1])) && !kinds.contains(stem) && !kinds.contains(stem.chopped(1));
}

/// "im Zillertal", "ins Siegerland", "im Rhein-Sieg-Kreis", "im Schanzenviertel": a valley, region, district
/// or quarter by its ending, after the words that take one, minus the common nouns with those endings.
bool PlaceCues::regionFollowsPreposition(qsizetype k) const
{
    const QStringView word = m_reading.lower(m_words[k]);
    // A district or an area named after places joined by hyphens is never a common noun
    // ("im Rhein-Sieg-Kreis", "im Rhein-Main-Gebiet").
    if ((endsIn(word, u"-kreis"_qs) || endsIn(word, u"-gebiet"_qs) || endsIn(word, u"-region"_qs))
        && word.size() > 10) {
        return true;
    }
    static const WordSet before = wordList(u"places.wordsBeforeRegions");
    if (k < 1 || (m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart)
        || !before.contains(m_reading.key(m_words[k - 1])) || m_reading.isKnownWord(m_words[k])) {
        return false;
    }
    static const Endings endings { u"tal"_qs, u"gau"_qs, u"land"_qs, u"viertel"_qs };
    static const WordSet kinds = wordList(u"places.commonLandStems");
    const QString* end = endings.first(word);
    if (!end) {
        return false;
    }
    const QStringView stem = word.chopped(end->size());
    // "zum Kundenportal", "das Stammkapital": a compound of a noun that ends like a valley is the noun's.
    static const std::array<QStringView, 4> nounsEndingLikeValleys { u"por", u"kapi", u"hospi", u"digi" };
    if (end->size() == 3
        && std::any_of(nounsEndingLikeValleys.begin(), nounsEndingLikeValleys.end(),
            [stem](QStringView noun) { return endsIn(stem, noun); })) {
        return false;
    }
    return stem.size() >= 3 && !kinds.contains(stem) && !kinds.contains(stem.chopped(1));
}

/// "Lüneburger Heide", "Bayerischen Wald", "Starnberger See": words `k` and `k + 1` are an adjective
/// made from a place or a people and the kind of landscape it names.
bool PlaceCues::namesALandscape(qsizetype k) const
{
    static const WordSet landscapes = wordList(u"places.landscapeEndings");
    static const Endings adjectiveEndings { u"er"_qs, u"ische"_qs, u"ischer"_qs, u"isches"_qs, u"ischen"_qs,
        u"ischem"_qs };
    const QStringView adjective = m_reading.lower(m_words[k]);
    return k + 1 < m_words.size() && adjective.size() >= 5 && adjectiveEndings.any(adjective)
        && landscapes.contains(m_reading.key(m_words[k + 1]));
}

bool PlaceCues::afterPlaceLabel(qsizetype from) const
{
    static const WordSet labels = wordList(u"places.placeLabels");
    if (from == 0) {
        return false;
    }
    // German labels of a place in a form: "Lieferort", "Einsatzort", "Firmensitz", "Treffpunkt".
    static const WordSet germanLabels = wordList(u"places.germanPlaceLabels");
    const Word& label = m_words[from - 1];
    const QStringView gap = QStringView(m_text).sliced(label.writtenEnd, m_words[from].start - label.writtenEnd);
    const QStringView word = m_reading.lower(label);
    return indexOfChar(gap, u':') >= 0 && trim(gap) == u":"
        && (labels.contains(m_reading.key(label))
            || (!m_profile->capitalsMarkNames
                && (germanLabels.contains(m_reading.key(label)) || (word.size() >= 6 && endsIn(word, u"ort"_qs)))));
}

/// "Zeven hat 14.000 Einwohner", "Sögel ist eine Gemeinde im Emsland": a sentence that opens with
/// a name, goes on with "hat" or "ist" and soon says what only towns have or are.
bool PlaceCues::describesTown(qsizetype from) const
{
    if (m_words[from].possessive) {
        return false;
    }
    const QStringView soon = QStringView(m_text).mid(m_words[from].writtenEnd, 60);
    // The stretch is a few dozen characters, which a look at each for the first character of what is sought reads
    // sooner than the library's search is set up.
    const auto find = [](QStringView text, QStringView what) -> qsizetype {
        for (qsizetype at = indexOfChar(text, what[0].unicode()); at >= 0;
             at = indexOfChar(text, what[0].unicode(), at + 1)) {
            if (startsIn(text.sliced(at), what)) {
                return at;
            }
        }
        return -1;
    };
    const qsizetype end = find(soon, u". ");
    const QStringView sentence = end < 0 ? soon : soon.left(end + 1);
    if (find(sentence, u" Einwohner") >= 0) {
        return true;
    }
    static const WordSet verbs = wordList(u"places.verbsDescribingTowns");
    if (!verbs.contains(m_reading.lowerAfter(from))) {
        return false;
    }
    static const QStringList marks { u"stadt "_qs, u"stadt."_qs, u" Stadt"_qs, u" Gemeinde"_qs, u" Dorf"_qs,
        u" Landkreis"_qs, u" Bahnhof"_qs, u" Rathaus"_qs, u" Bürgermeister"_qs, u" Altstadt"_qs, u" Ortsteil"_qs };
    return std::any_of(
        marks.begin(), marks.end(), [&sentence, &find](const QString& m) { return find(sentence, m) >= 0; });
}

/// "Wir besuchen morgen Stolpen", "verließ gestern Jever": a German verb of travel, with at most one
/// word between it and the town.
bool PlaceCues::afterTravelVerb(qsizetype from) const
{
    static const WordSet verbs = wordList(u"places.travelVerbs");
    // "erreichte ein Brief": the word after an article is a thing the verb's subject is.
    if (from >= 1 && m_profile->determiners.contains(m_reading.key(m_words[from - 1]))) {
        return false;
    }
    for (qsizetype k = std::max<qsizetype>(0, from - 2); k < from; ++k) {
        if (!m_words[k].capitalised && verbs.contains(m_reading.key(m_words[k]))) {
            return true;
        }
    }
    return false;
}

/// "bis Engen.", "durch Zwiefalten gefahren", "von Tengen wird": a town whose name ends like a plural
/// ("-gen", "-ten", "-nen"), told from one by closing its clause, where "nach Angaben der" goes on.
bool PlaceCues::townDespiteNounEnding(qsizetype k) const
{
    const Word& w = m_words[k];
    const QStringView word = m_reading.lower(w);
    static const Endings endings { u"gen"_qs, u"ten"_qs, u"nen"_qs };
    if (word.size() < 5 || w.possessive || !endings.any(word) || endsIn(word, u"ungen"_qs) || m_reading.isKnownWord(w)
        || m_reading.isStop(w) || m_wordForms.isBareGermanNoun(word) || m_reading.nextIsNumber(k)) {
        return false;
    }
    qsizetype after = w.writtenEnd;
    if (after >= m_text.size() || m_text[after] == u'.' || m_text[after] == u'!' || m_text[after] == u'?') {
        return true;
    }
    static const WordSet verbs = wordList(u"places.verbsOfLying");
    const WordKey& next = m_reading.lowerAfter(k);
    return verbs.contains(next) || TextReading::looksLikeParticiple(next.text);
}

/// "zog nach Kandern", "stammt aus Benediktbeuern", "nach Laichingen gezogen": where someone moves to, comes
/// from or lives is a town, though its name ends like a plural ("Fehlern", "Tüten"); nouns made with a
/// suffix ("Richtung", "Freiheit") and those German uses without an article ("nach Jahren") stay nouns.
bool PlaceCues::townAfterMovingVerb(qsizetype k) const
{
    const Word& w = m_words[k];
    const QStringView word = m_reading.lower(w);
    static const WordSet prepositions = wordList(u"places.movingPrepositions");
    if (k < 1 || word.size() < 5 || w.possessive || m_words[k - 1].capitalised
        || !prepositions.contains(m_reading.key(m_words[k - 1]))) {
        return false;
    }
    static const Endings plurals { u"gen"_qs, u"ten"_qs, u"nen"_qs, u"ern"_qs };
    // The suffixes alone and with a plural's "-en" ("Richtungen").
    static const Endings suffixes { u"ung"_qs, u"heit"_qs, u"keit"_qs, u"schaft"_qs, u"tion"_qs, u"tät"_qs, u"ment"_qs,
        u"tum"_qs, u"nis"_qs, u"nisse"_qs, u"ungen"_qs, u"heiten"_qs, u"keiten"_qs, u"schaften"_qs, u"tionen"_qs,
        u"täten"_qs, u"menten"_qs, u"tumen"_qs, u"nisen"_qs, u"nisseen"_qs };
    if (!plurals.any(word) || suffixes.any(word) || m_reading.isKnownWord(w) || m_reading.isStop(w)
        || WordForms::germanTimeNouns().contains(m_reading.key(w)) || m_wordForms.isBareGermanNoun(word)
        || m_reading.nextIsNumber(k)) {
        return false;
    }
    static const WordSet verbs = wordList(u"places.movingVerbs");
    static const WordSet participles = wordList(u"places.movingParticiples");
    if (participles.contains(m_reading.lowerAfter(k))) {
        return true;
    }
    // The verb may stand further back when the town closes the sentence ("zog nach dem Studium nach Kandern.").
    const qsizetype after = w.writtenEnd;
    const bool closes = after >= m_text.size() || m_text[after] == u'.' || m_text[after] == u'!';
    for (qsizetype b = k - 2; b >= std::max<qsizetype>(0, k - (closes ? 10 : 4)); --b) {
        if (!m_words[b].capitalised && verbs.contains(m_reading.key(m_words[b]))) {
            return true;
        }
        if (m_words[b].sentenceStart) {
            break;
        }
    }
    return false;
}

/// Whether the capitalised word `k` could be a German town's name rather than a noun used without
/// an article.
bool PlaceCues::mayBeGermanTown(qsizetype k) const
{
    const Word& w = m_words[k];
    if (w.germanTown < 0) {
        w.germanTown = isGermanTownShape(k) ? 1 : 0;
    }
    return w.germanTown == 1;
}

bool PlaceCues::isGermanTownShape(qsizetype k) const
{
    const Word& w = m_words[k];
    const QStringView word = m_reading.lower(w);
    if (word.size() < 3 || w.possessive || (m_wordForms.looksLikeNoun(w) && !looksLikeGermanPlace(w))
        || m_reading.isStop(w) || m_lexicon.given.contains(m_reading.key(w))
        || m_lexicon.organizations.contains(m_reading.key(w)) || m_reading.nextIsNumber(k)) {
        return false;
    }
    // "Falkenstein" ends like "Stein", but a town's ending outweighs a bare noun's inside a compound.
    return !m_lexicon.bareNounsGerman.contains(m_reading.key(w))
        && (!m_wordForms.isBareGermanNoun(word) || looksLikeGermanPlace(w));
}

/// A town after a German preposition that takes one without an article: "in", "nach", "aus"…;
/// "von" only where a way leads on ("von Springe nach Rahden"), "bei" only after the name of a thing
/// ("das Lager bei Lohne"), as both also take people and firms.
bool PlaceCues::germanTownAfterPreposition(qsizetype from, qsizetype to) const
{
    // The preposition may open the sentence ("Von Weener aus").
    if (from == 0 || (m_words[from - 1].capitalised && !m_words[from - 1].sentenceStart)) {
        return false;
    }
    static const WordSet prepositions = wordList(u"places.germanTownPrepositions");
    static const WordSet onTheWay = wordList(u"places.beforeAndBehind");
    static const WordSet praise = wordList(u"places.praiseOfTowns");
    const QStringView before = m_reading.lower(m_words[from - 1]);
    // Only these words before a name make it a town below: most capitalised words follow none of them, which one
    // set of them all says at once.
    static const WordSet anyBefore
        = WordSet(prepositions).unite(onTheWay).unite(praise).unite(WordSet { u"an"_qs, u"von"_qs, u"bei"_qs });
    const bool listedBefore = anyBefore.contains(m_reading.key(m_words[from - 1]));
    if (!listedBefore && !(before.size() >= 5 && endsIn(before, u"en"_qs))) {
        return false;
    }
    static const WordSet joined = wordList(u"places.germanPrepositionsWithArticle");
    static const WordSet articles = wordList(u"places.dativeArticles");
    static const WordSet ahead = wordList(u"places.germanPrepositionsAhead");
    // Any other word ending in "-en" says a town follows only as an adjective after an article and a preposition,
    // or after a preposition with its article, before one word ("aus dem verschneiten Waldkirchen"): the words
    // before it are asked first, where the town's shape below costs more.
    if (!listedBefore
        && !(to - from == 1 && from >= 2 && !m_words[from - 2].capitalised
            && (joined.contains(m_reading.key(m_words[from - 2]))
                || (from >= 3 && articles.contains(m_reading.key(m_words[from - 2])) && !m_words[from - 3].capitalised
                    && ahead.contains(m_reading.key(m_words[from - 3])))))) {
        return false;
    }
    // "wir bitten um Ausgleich", "um Verständnis": "um" takes a town only around it ("rund um Celle", "um Celle
    // herum"), and what is asked for otherwise.
    if (before == u"um" && m_reading.lowerAfter(to - 1).text != u"herum"
        && !(from >= 2 && m_reading.lower(m_words[from - 2]) == u"rund")) {
        return false;
    }
    // "nach Abschluss des Studiums", "in Anwesenheit der Eltern": a noun takes a genitive, a town does not.
    // "aus Omas Küche": a name's genitive and the noun it owns.
    if (m_reading.followedByGenitive(to - 1) || (to - from == 2 && m_reading.lower(m_words[from]).endsWith(u's'))) {
        return false;
    }
    // A surname alone after a preposition names no one ("in Kessel"); two words make a town's
    // double name ("in Schwäbisch Hall") only when neither is a noun.
    for (qsizetype k = from; k < to; ++k) {
        const bool town
            = mayBeGermanTown(k) || (to - from == 1 && (townDespiteNounEnding(k) || townAfterMovingVerb(k)));
        if (!town || (to - from == 2 && m_lexicon.family.contains(m_reading.key(m_words[k])))) {
            return false;
        }
    }
    if (prepositions.contains(m_reading.key(m_words[from - 1]))) {
        return true;
    }
    // "kurz vor Pfullendorf", "hinter Mooszell": on the way, where "vor" alone also says when; a name with a
    // town's ending is no time.
    if (onTheWay.contains(m_reading.key(m_words[from - 1])) && to - from == 1 && looksLikeGermanPlace(m_words[from])
        && !m_lexicon.bareNounsGerman.contains(m_reading.key(m_words[from]))) {
        return true;
    }
    // "vorbei an Gossenried", "grenzt an Wulfsrode": "an" takes a town only after the words of passing
    // or bordering ("an Bord", "an Ostern" stay apart).
    static const WordSet passing = wordList(u"places.passingWords");
    if (before == u"an" && from >= 2 && !m_words[from - 2].capitalised
        && passing.contains(m_reading.key(m_words[from - 2])) && to - from == 1) {
        return true;
    }
    // "aus dem sonnigen Dassel", "im beschaulichen Sögel": the words that praise a town.
    // Any adjective does when the name has a town's ending ("aus dem verschneiten Waldkirchen").
    // A word of praise before a lone word no list knows and with no town's ending praises a thing ("vom alten
    // Scheunentor", "am kleinen Ortsrand"): German nouns have capitals too.
    const bool praised = (praise.contains(m_reading.key(m_words[from - 1]))
                             && (to - from != 1 || looksLikeGermanPlace(m_words[from])
                                 || m_lexicon.places.contains(m_reading.key(m_words[from]))
                                 || m_lexicon.worldPlaces.contains(m_reading.key(m_words[from]))))
        || (before.size() >= 5 && endsIn(before, u"en"_qs) && to - from == 1 && looksLikeGermanPlace(m_words[from]));
    if (from >= 2 && praised && !m_words[from - 2].capitalised) {
        if (joined.contains(m_reading.key(m_words[from - 2]))
            || (from >= 3 && articles.contains(m_reading.key(m_words[from - 2])) && !m_words[from - 3].capitalised
                && ahead.contains(m_reading.key(m_words[from - 3])))) {
            return true;
        }
    }
    if (before == u"von") {
        // "südlich von Zeven", "in der Nähe von Jever" say where a town is, too.
        static const WordSet onwards = wordList(u"places.wordsOfDistance");
        static const WordSet whereabouts = wordList(u"places.whereabouts");
        return onwards.contains(m_reading.lowerAfter(from))
            || (from >= 2 && whereabouts.contains(m_reading.key(m_words[from - 2])));
    }
    if (before == u"bei") {
        return nearTownAfterBei(from);
    }
    return false;
}

/// Whether word `from` follows "de" after a Spanish verb or adjective of where someone comes from: "viene de",
/// "llegan de", "originaria de".
/// Whether the words `from` to `to` stand between commas after "de" right behind a name ("Ferretería Casa Pepe,
/// de Valls, dice…", "M. Rey, de Nivelles, arrive…"): French and Spanish set where someone or a shop is from
/// apart so, where a department or a firm takes no commas ("Ana de Ventas"). A firm set apart the same way
/// ("Luis, de Acme, llamó") is told by a name no list of towns or surnames holds, so only those lists' names
/// count; many Spanish and Catalan towns share their names with surnames.
bool PlaceCues::originBetweenCommas(qsizetype from, qsizetype to) const
{
    if ((m_language != spanish && m_language != french) || from < 2 || to >= m_words.size()) {
        return false;
    }
    const Word& of = m_words[from - 1];
    const bool elided = m_language == french && m_reading.lower(of) == u"d" && of.writtenEnd == m_words[from].start - 1;
    if (of.capitalised || (m_reading.lower(of) != u"de" && !elided) || !m_reading.commaBefore(from - 1)
        || !m_words[from - 2].capitalised || !m_reading.nextIsComma(to - 1)) {
        return false;
    }
    return m_reading.listed(m_lexicon.places, from, to) || m_reading.listed(m_lexicon.worldPlaces, from, to)
        || m_reading.listed(m_lexicon.townsNamedByWords, from, to)
        || (to - from == 1 && m_lexicon.family.contains(m_reading.key(m_words[from])));
}

bool PlaceCues::comesFrom(qsizetype from) const
{
    if (m_language != spanish || from < 2) {
        return false;
    }
    static const WordSet of = wordList(u"places.spanishOf");
    const Word& preposition = m_words[from - 1];
    if (preposition.capitalised || !of.contains(m_reading.key(preposition))) {
        return false;
    }
    static const WordSet origin = wordList(u"places.comingVerbs");
    const Word& verb = m_words[from - 2];
    return (!verb.capitalised || verb.sentenceStart) && origin.contains(m_reading.key(verb));
}

/// Whether the "bei" before word `from` says near which town something is, rather than with whom one has an
/// appointment, a job or an account ("der Termin bei Blattwerk", "das Praktikum bei Nordlicht"): after where
/// a thing lies or someone lives ("liegt bei Lohne", "wohnt direkt bei Uslar"), a road or a mark on it ("die A7
/// bei Uslar"), or a noun of premises, ground or crossing ("das Lager bei Lohne", "die Fähre bei Bleckede").
bool PlaceCues::nearTownAfterBei(qsizetype from) const
{
    static const WordSet lying = wordList(u"places.lyingNear");
    if (from < 2) {
        return false;
    }
    const Word& before = m_words[from - 2];
    if (!before.capitalised && lying.contains(m_reading.key(before))) {
        return true;
    }
    if (!before.capitalised
        && std::any_of(
            m_text.begin() + before.start, m_text.begin() + before.writtenEnd, [](QChar c) { return c.isDigit(); })) {
        return true;
    }
    static const Endings nearby { u"lager"_qs, u"werk"_qs, u"gut"_qs, u"hof"_qs, u"haus"_qs, u"grundstück"_qs,
        u"standort"_qs, u"hotel"_qs, u"wohnung"_qs, u"baustelle"_qs, u"unfall"_qs, u"stau"_qs, u"dorf"_qs, u"halle"_qs,
        u"hütte"_qs, u"mühle"_qs, u"garten"_qs, u"parkplatz"_qs, u"campingplatz"_qs, u"see"_qs, u"gelände"_qs,
        u"siedlung"_qs, u"kloster"_qs, u"schloss"_qs, u"burg"_qs, u"brücke"_qs, u"ausfahrt"_qs, u"abfahrt"_qs,
        u"fähre"_qs, u"anleger"_qs, u"hafen"_qs, u"strand"_qs, u"ufer"_qs, u"wald"_qs, u"feld"_qs, u"acker"_qs,
        u"weinberg"_qs, u"kreuzung"_qs };
    return before.capitalised && !before.sentenceStart && nearby.any(m_reading.lower(before))
        && !WordForms::germanTimeNouns().contains(m_reading.key(before))
        && !TextReading::looksLikeParticiple(m_reading.lowerAfter(from).text);
}

/// A firm after "bei" (words `from` to `to`): "arbeitet bei Velorix", "bei Elbtronik gekauft".
bool PlaceCues::germanFirmAfterBei(qsizetype from, qsizetype to) const
{
    if (from == 0 || m_words[from - 1].capitalised || m_reading.lower(m_words[from - 1]) != u"bei") {
        return false;
    }
    for (qsizetype k = from; k < to; ++k) {
        if (!mayBeGermanTown(k) || m_reading.isKnownWord(m_words[k])) {
            return false;
        }
    }
    if (germanTownAfterPreposition(from, to)) {
        return false;
    }
    // "bei" also says when ("bei Regen", "bei Pech"): a firm needs someone working, being or buying there.
    static const WordSet cues = wordList(u"places.workingAtBei");
    for (qsizetype k = std::max<qsizetype>(0, from - 4); k < from - 1; ++k) {
        if (cues.contains(m_reading.key(m_words[k]))) {
            return true;
        }
    }
    return TextReading::looksLikeParticiple(m_reading.lowerAfter(to - 1).text);
}

/// The endings of German, Austrian and Swiss town names ("-hausen", "-ingen", "-brück").
bool PlaceCues::looksLikeGermanPlace(const Word& w) const
{
    if (w.townEnding < 0) {
        w.townEnding = hasGermanPlaceEnding(w);
    }
    return w.townEnding > 0;
}

bool PlaceCues::hasGermanPlaceEnding(const Word& w) const
{
    static const Endings endings { u"dorf"_qs, u"hausen"_qs, u"heim"_qs, u"burg"_qs, u"berg"_qs, u"bergen"_qs,
        u"stadt"_qs, u"feld"_qs, u"felde"_qs, u"bach"_qs, u"ingen"_qs, u"furt"_qs, u"rode"_qs, u"roda"_qs, u"born"_qs,
        u"brück"_qs, u"brücken"_qs, u"hagen"_qs, u"kirchen"_qs, u"leben"_qs, u"stedt"_qs, u"tal"_qs, u"thal"_qs,
        u"walde"_qs, u"witz"_qs, u"itz"_qs, u"ow"_qs, u"zig"_qs, u"münde"_qs, u"haven"_qs, u"weiler"_qs, u"beuren"_qs,
        u"lingen"_qs, u"broich"_qs, u"au"_qs, u"ach"_qs, u"wil"_qs, u"kon"_qs, u"büttel"_qs, u"rath"_qs, u"scheid"_qs,
        u"hofen"_qs, u"kirch"_qs, u"zell"_qs, u"wald"_qs, u"horst"_qs, u"lohe"_qs, u"mar"_qs, u"lar"_qs, u"beck"_qs,
        u"bek"_qs, u"kamp"_qs, u"trup"_qs, u"stein"_qs, u"fels"_qs, u"brunn"_qs, u"bronn"_qs, u"münster"_qs, u"weil"_qs,
        u"ried"_qs, u"reuth"_qs, u"grün"_qs, u"hain"_qs, u"heide"_qs, u"wangen"_qs, u"stetten"_qs, u"bruck"_qs,
        u"mund"_qs, u"gau"_qs, u"hude"_qs, u"beuern"_qs, u"schwand"_qs, u"egg"_qs };
    static const Endings nounEndings { u"ung"_qs, u"ungen"_qs, u"heit"_qs, u"keit"_qs, u"schaft"_qs, u"tion"_qs,
        u"tät"_qs, u"ment"_qs, u"nis"_qs, u"tum"_qs, u"ismus"_qs, u"chen"_qs, u"lein"_qs };
    const QStringView word = m_reading.lower(w);
    // "Ebingen", "Owingen": the commonest ending needs less before it. A town's ending that holds a
    // noun's ("Holzkirchen" ends like "Mädchen") is the town's.
    // "Neubau", "Ehefrau", "Rückstau", "Vorschau" end like "Passau".
    static const Endings notTowns { u"bau"_qs, u"frau"_qs, u"stau"_qs, u"schau"_qs };
    if (notTowns.any(word)) {
        return false;
    }
    const qsizetype townEnding
        = std::max(endings.longest(word, 3), word.size() >= 7 && endsIn(word, u"ingen"_qs) ? qsizetype(5) : 0);
    if (townEnding > 0 && townEnding >= nounEndings.longest(word)) {
        return true;
    }
    // "Neuenkirchen-Vörden": a double name has the ending on either part.
    const qsizetype hyphen = indexOfChar(word, u'-');
    if (hyphen > 2) {
        return endings.any(word.left(hyphen), 3);
    }
    return false;
}

/// Whether word `k` opens a saint's name ("Saint-Martin", "San Roque", "St Mary's") right after the word for a
/// parish, "de" or "of" between them or not.
bool PlaceCues::parishOfSaint(qsizetype k) const
{
    static const WordSet parishes = wordList(u"places.parishes");
    static const WordSet of = wordList(u"places.parishOf");
    qsizetype cue = k - 1;
    if (cue >= 1 && !m_words[cue].capitalised && of.contains(m_reading.key(m_words[cue]))) {
        --cue;
    }
    if (cue < 0 || (m_words[cue].capitalised && m_profile->capitalsMarkNames)
        || !parishes.contains(m_reading.key(m_words[cue]))) {
        return false;
    }
    static const WordSet saints = wordList(u"places.saintsOfParishes");
    const QStringView word = m_reading.lower(m_words[k]);
    return (saints.contains(m_reading.key(m_words[k])) && k + 1 < m_words.size() && m_words[k + 1].capitalised)
        || word.startsWith(u"saint-") || word.startsWith(u"sainte-") || word.startsWith(u"sankt-");
}

/// Whether the lone name at word `k`, after a lower-case "chez", is someone's home: no word of any language, in a
/// clause about coming over, spending the evening or leaving one's things there. One signs, orders and works "chez"
/// a firm.
bool PlaceCues::atSomeonesHome(qsizetype k) const
{
    if (m_language != french || k < 1 || m_words[k - 1].capitalised || m_reading.lower(m_words[k - 1]) != u"chez"
        || m_words[k].possessive || TextReading::isAcronym(m_words[k]) || !m_reading.noWords(k, k + 1)) {
        return false;
    }
    static const WordSet visiting = wordList(u"places.visitingVerbs");
    return m_personVerbs.verbNear(k, visiting);
}

/// "Welzhausen feiert", "gehört Hagenrode zu", "Tickets für Lindenbrück": the endings that nearly only towns
/// have, on word `k` that may be a town, minus the compounds of everyday nouns with the same ends ("Eigenheim",
/// "Spielfeld", "Weinberg").
bool PlaceCues::hasTownEnding(qsizetype k, bool onlyTowns) const
{
    static const Endings endings { u"dorf"_qs, u"hausen"_qs, u"ingen"_qs, u"stedt"_qs, u"rode"_qs, u"hofen"_qs,
        u"beuren"_qs, u"weiler"_qs, u"kirchen"_qs, u"brück"_qs, u"hagen"_qs, u"büttel"_qs, u"heim"_qs, u"bach"_qs,
        u"feld"_qs, u"berg"_qs, u"burg"_qs, u"stadt"_qs, u"reuth"_qs, u"ried"_qs, u"grün"_qs, u"zell"_qs };
    static const WordSet nouns = wordList(u"places.commonHeimStems");
    const QStringView word = m_reading.lower(m_words[k]);
    // "für" takes many nouns: there only the endings that no everyday compound has.
    static const qsizetype townOnlyEndings = 12;
    const QString* end = endings.first(word, [&word, onlyTowns](const QString& end, qsizetype index) {
        return (!onlyTowns || index < townOnlyEndings) && word.size() >= end.size() + 3;
    });
    if (!end || endsIn(word, u"ungen"_qs) || indexOfChar(word, u'-') >= 0 || !mayBeGermanTown(k)
        || isPlaceCue(m_reading.key(m_words[k]))) {
        return false;
    }
    const QStringView stem = word.chopped(end->size());
    return !nouns.contains(stem) && !nouns.contains(stem.chopped(1)) && !m_wordForms.isBareGermanNoun(word);
}

/// "Heute feiert Dornhagen", "Seit 2010 gehört Hagenrode zu": word `k` after the verbs a town is the subject of,
/// put first by a word of time.
bool PlaceCues::afterTownVerb(qsizetype k) const
{
    static const WordSet verbs = wordList(u"places.verbsOfTowns");
    return k >= 1 && !m_words[k - 1].capitalised && verbs.contains(m_reading.key(m_words[k - 1]))
        && m_words[k].start - m_words[k - 1].writtenEnd == 1;
}

/// A German street's name by its ending ("Gartenstraße", "Hauptstr.", "Birkenweg", "Schlossallee"), minus
/// the compounds that name a kind of way or square rather than one ("Landstraße", "Radweg", "Parkplatz").
bool PlaceCues::isStreetName(const Word& w) const
{
    static const Endings endings { u"straße"_qs, u"strasse"_qs, u"str"_qs, u"weg"_qs, u"platz"_qs, u"allee"_qs,
        u"gasse"_qs, u"chaussee"_qs };
    static const WordSet kinds = wordList(u"addresses.roadKindStems");
    // The stems that make a kind only of a path or a square ("Schulweg", "Marktplatz") name many a street:
    // "Schulstraße", "Parkstraße", "Marktgasse".
    static const WordSet streetNames = wordList(u"addresses.streetStems");
    const QStringView word = m_reading.lower(w);
    const QString* end = endings.first(word, [this, &w](const QString& end, qsizetype) {
        // "Hauptstr." keeps its full stop out of the word.
        return end != u"str" || (w.end < m_text.size() && m_text[w.end] == u'.');
    });
    if (!end) {
        return false;
    }
    const QStringView stem = word.chopped(end->size());
    const bool pathOrSquare = *end == u"weg" || *end == u"platz";
    const auto isKind = [&](QStringView s) {
        return kinds.contains(s) && (pathOrSquare || !streetNames.contains(s));
    };
    // A street of three letters before its kind is as common ("Seestraße", "Talstraße"); a path or a square of
    // them is mostly a kind ("Umweg", "Ausweg").
    return stem.size() >= (pathOrSquare ? 4 : 3) && indexOfChar(stem, u'-') < 0 && !isKind(stem)
        && !isKind(stem.chopped(1));
}

/// "la verbena de San Juan", "las fiestas de San Fermín", "la fête de la Saint-Jean", "à la Saint-Sylvestre": a
/// saint's name after the words of a feast, or after "la" in French, names the day, not the town.
bool PlaceCues::namesAFeast(qsizetype from) const
{
    const QStringView first = m_reading.lower(m_words[from]);
    static const WordSet saints = wordList(u"lookAlikes.saintsOfFeasts");
    const qsizetype hyphen = indexOfChar(first, u'-');
    const bool saint
        = saints.contains(m_reading.key(m_words[from])) || (hyphen > 0 && saints.contains(wordKey(first.left(hyphen))));
    if (!saint || from < 1 || m_words[from - 1].capitalised) {
        return false;
    }
    static const WordSet feasts = wordList(u"lookAlikes.spanishFeasts");
    static const WordSet of = wordList(u"lookAlikes.ofFeasts");
    const WordKey& before = m_reading.key(m_words[from - 1]);
    if (hyphen > 0 && m_language == french && before.text == u"la") {
        return true;
    }
    // "antes de San Fermín", "después de San Juan", "tras San Isidro": what comes before or after a saint's name
    // is the saint's day, where one goes to a town named after the saint ("hasta San Sebastián").
    static const WordSet beforeOrAfter = wordList(u"lookAlikes.beforeOrAfter");
    static const WordSet until = wordList(u"lookAlikes.tras");
    if (m_language == spanish && saints.contains(m_reading.key(m_words[from])) && from + 1 < m_words.size()
        && m_lexicon.given.contains(m_reading.key(m_words[from + 1]))
        && (until.contains(before)
            || (before.text == u"de" && from >= 2 && beforeOrAfter.contains(m_reading.key(m_words[from - 2]))))) {
        return true;
    }
    qsizetype k = from - 1;
    while (k > 0 && k >= from - 2 && of.contains(m_reading.key(m_words[k])) && !m_words[k].capitalised) {
        --k;
    }
    return k < from - 1 && !m_words[k].capitalised && feasts.contains(m_reading.key(m_words[k]));
}

} // namespace corvane::detector
