#include "detector/RunTagging.h"
#include "detector/AddressRules.h"
#include "detector/LookAlikeProducts.h"
#include "detector/LookAlikeRoomsAndItems.h"
#include "detector/OrganisationCues.h"
#include "detector/OrganisationsByKind.h"
#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/PlaceCues.h"
#include "detector/RunDoubts.h"
#include "detector/RunKinds.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <QRegularExpression>
#include <algorithm>

namespace corvane::detector {
/// Tags the name that starts at word `i` (if any) and returns the index of the first word after it.
qsizetype RunTagging::tagRunAt(qsizetype i, QList<NameToken>& out) const
{
    // Only French and Spanish schools are read so, which the language says before the call on every run does.
    if (const qsizetype end
        = m_language == french || m_language == spanish ? m_organisationsByKind.schoolNamedAfterSomeone(i) : i;
        end > i) {
        out.append({ m_words[i - 1].start, m_words[end - 1].end, { { NameTag::organizationName, 0.85 } } });
        return end;
    }
    qsizetype j = i + 1;
    while (j < m_words.size() && m_reading.continues(j)) {
        ++j;
    }
    if (const std::optional<qsizetype> end = tagPossessiveName(i, j, out)) {
        return *end;
    }
    // Legal forms written in lower case close a name too ("Harbour Foods plc").
    if (j < m_words.size() && !m_words[j].capitalised && m_reading.isSuffix(m_words[j])
        && joinable(m_text, m_words[j - 1].writtenEnd, m_words[j].start)) {
        ++j;
    }
    // Lower-case particles may join an institution's or a firm's name ("University of Bristol",
    // "Transportes del Norte S.A.", "Klinikum rechts der Isar") and places ("Frankfurt am Main");
    // a person's name never runs on into a firm ("Emma Wilson de Siemens AG").
    const ParticleReach reach = reachAcrossParticles(i, j);
    if (reach.skipped) {
        return reach.end;
    }
    j = reach.end;
    // "Neumarkt in der Oberpfalz", "Sankt Johann im Pongau": a listed place whose lower-case words are no
    // particles the run joins.
    // Most runs open with no listed place's first word, where the call would only give back the run's start.
    if (m_lexicon.placeOpeningWords.contains(m_reading.key(m_words[i]))) {
        j = std::max(j, m_addressRules.listedPlaceEnd(i));
    }

    RunEnds ends = startOfName(i, j, reach.townWithParticle, out);
    trimGermanNouns(ends);
    if (ends.from == ends.end - 1
        && (m_reading.isTitle(m_words[ends.from])
            || m_profile->greetings.contains(m_reading.key(m_words[ends.from])))) {
        return ends.end;
    }
    readCueBeforeRun(ends);
    reachFirmParticles(i, ends);
    trimRunEnd(ends);
    // "de Port-en-Bessin", "at Hutton-le-Hole": the shape that names a town is looked for first, and the rules
    // reading the run's kind ask for it again; the word is read for its hyphen once.
    const bool firstHyphened = indexOfChar(m_words[ends.from].text, u'-') >= 0;
    if (const std::optional<qsizetype> end = tagByShape(ends, firstHyphened, out)) {
        return *end;
    }
    return tagRun(i, ends, firstHyphened, out);
}

/// "Hadrian's Wall", "Kaya's Barbers": where a run in the English possessive names a place or a small firm
/// with the word after it, the end of that name, tagged.
std::optional<qsizetype> RunTagging::tagPossessiveName(qsizetype i, qsizetype j, QList<NameToken>& out) const
{
    // "Hadrian's Wall", "Bishop's Castle", "Robin Hood's Bay": a name in the possessive before the capitalised word
    // of a kind of place is the place, in English.
    if (m_language == english && j < m_words.size() && m_words[j - 1].possessive && m_words[j].capitalised
        && m_words[j].start - m_words[j - 1].writtenEnd == 1 && m_text[m_words[j - 1].writtenEnd] == u' '
        && TextReading::possessedPlaces().contains(m_reading.key(m_words[j]))
        && !m_lexicon.neverNames.contains(m_reading.key(m_words[i]))) {
        out.append({ m_words[i].start, m_words[j].end, { { NameTag::placeName, 0.8 } } });
        return j + 1;
    }
    // "Kaya's Barbers", "Dunmore's Bakehouse", "Brennan's Bar": a name in the possessive before the kind of a
    // small firm or of the place it keeps is the firm's name, in English, and what the firm sells may stand
    // between them, each word with its capital ("Brennan's Oyster Bar", "Kaya's Hair Studio").
    // A known firm's possessive is its own shop or product ("Apple's App Store"), no second firm.
    if (m_language == english && j < m_words.size() && m_words[j - 1].possessive
        && !m_lexicon.neverNames.contains(m_reading.key(m_words[i]))
        && !m_reading.listed(m_lexicon.organizations, i, j)) {
        static const WordSet places = wordList(u"reading.premisesOfTrade");
        qsizetype end = j;
        for (qsizetype at = j; at < m_words.size() && at < j + 4; ++at) {
            const Word& w = m_words[at];
            if (!w.capitalised || (at > j && m_words[at - 1].possessive) || w.start - m_words[at - 1].writtenEnd != 1
                || m_text[m_words[at - 1].writtenEnd] != u' ') {
                break;
            }
            if (WordForms::smallFirmKinds().contains(w.text) || places.contains(w.text)) {
                end = at + 1;
            } else if (end > j) {
                break;
            }
        }
        if (end > j) {
            out.append({ m_words[i].start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
            return end;
        }
    }
    return std::nullopt;
}

/// Where the name starts in the run from `i` to `j`: greetings, titles, articles, sentence-initial verbs, the cue
/// of a heading and the words before a first name are no part of it, and a town before someone's full name is
/// tagged on its own.
RunTagging::RunEnds RunTagging::startOfName(
    qsizetype i, qsizetype j, bool townWithParticle, QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    RunEnds ends { .from = i, .end = j, .townWithParticle = townWithParticle };
    ends.afterTitle = i > 0 && m_reading.isTitle(m_words[i - 1]) && m_words[i].start - m_words[i - 1].end <= 2;
    // "Thanks! Patience is a virtue": a greeting that ends its own sentence greets no one in the next, where a
    // letter's sign-off signs on the line below ("Thanks!\nJoaquim").
    const auto greetedHere = [&] {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[i - 1].writtenEnd, m_words[i].start - m_words[i - 1].writtenEnd);
        return indexOfChar(gap, u'\n') >= 0
            || std::none_of(gap.begin(), gap.end(), [](QChar c) { return c == u'!' || c == u'.' || c == u'?'; });
    };
    ends.afterGreeting = i > 0
        && ((m_profile->greetings.contains(m_reading.key(m_words[i - 1])) && greetedHere())
            // A sign-off stands before its comma, which the inline test finds before the call does.
            || (m_reading.commaBefore(i) && m_reading.afterSignOff(i)));
    ends.afterDeterminer = i > 0 && m_profile->determiners.contains(m_reading.key(m_words[i - 1]));
    ends.sentenceStart = m_words[i].sentenceStart;
    skipLeadingWords(
        i, j, ends.from, ends.kindLead, ends.afterTitle, ends.afterGreeting, ends.afterDeterminer, ends.sentenceStart);
    qsizetype& from = ends.from;
    // "hat in Rosenheim Markus Lehner den Vortrag gehalten": German puts where before who, so a town
    // after its preposition and someone's full name may stand side by side in one run of capitals.
    if (const qsizetype name = j - from >= 3 ? m_placeCues.nameAfterTown(from, j) : from; name > from) {
        out.append({ m_words[from].start, m_words[name - 1].end, { { NameTag::placeName, 0.85 } } });
        ends.startAt(name);
    }
    // "Farewell Party For Grace Liu", "Notes From Grace": a heading gives the cue before someone its capital, so
    // the name starts after it.
    if (m_profile->capitalsMarkNames && j - from >= 3 && !m_wordForms.hasOrganizationHead(from, j)
        && !m_wordForms.endsWithSuffix(from, j) && !m_reading.isKnownRun(from, j)) {
        for (qsizetype k = from + 2; k < j; ++k) {
            const Word& cue = m_words[k - 1];
            if (cue.text.size() <= 4 && m_profile->personCues.contains(m_reading.key(cue))
                && !m_reading.isKnownWord(cue) && (l.given.contains(m_reading.key(m_words[k])) || m_words[k].initial)) {
                ends.startAt(k);
                break;
            }
        }
    }
    // "Können Sie Thomas Schneider": words before a first name are not part of the name (a run of three or more).
    if (j - from >= 3 && !m_wordForms.hasOrganizationHead(from, j) && !m_wordForms.endsWithSuffix(from, j)
        && !m_reading.isKnownRun(from, j)) {
        for (qsizetype k = from + 1; k + 1 < j; ++k) {
            // "Unser Koch Jonas Bauer": after an article German's capital is a noun's, though a surname is
            // spelt like it.
            const bool nounAfterArticle = !m_profile->capitalsMarkNames && k == from + 1 && ends.afterDeterminer;
            if ((m_reading.isKnownWord(m_words[k - 1]) && !nounAfterArticle) || m_words[k - 1].initial) {
                break;
            }
            if (l.given.contains(m_reading.key(m_words[k])) && !l.givenWords.contains(m_reading.key(m_words[k]))) {
                ends.afterTitle = m_reading.isTitle(m_words[k - 1]);
                ends.afterGreeting = m_profile->greetings.contains(m_reading.key(m_words[k - 1]));
                ends.afterDeterminer = false;
                ends.sentenceStart = false;
                from = k;
                break;
            }
        }
    }
    // "bei Problemen Wübbo anrufen", "bei Fragen Hilko fragen": the noun before whom one reaches, in any of its
    // forms, is no part of the name; after an article it is a firm's kind, named by its owner ("die
    // Hausverwaltung Kröger informiert").
    if (!m_profile->capitalsMarkNames && j - from == 2 && !ends.afterDeterminer && !m_reading.isKnownWord(m_words[from])
        && !m_reading.isHeadWord(m_words[from])
        && !OrganisationsByKind::agencyKinds().contains(m_reading.key(m_words[from]))
        && m_wordForms.reachedInGerman(j - 1)) {
        const QStringView noun = m_reading.lower(m_words[from]);
        const WordDictionary& d = WordDictionary::shipped();
        const auto nounOf = [&d](QStringView form) {
            return (d.spellings(form) & germanNoun) != 0;
        };
        if (nounOf(noun) || m_wordForms.isBareGermanNoun(noun) || (noun.size() > 4 && nounOf(noun.chopped(1)))
            || (noun.size() > 5 && endsIn(noun, u"en"_qs) && nounOf(noun.chopped(2)))) {
            ends.startAt(j - 1);
        }
    }
    return ends;
}

/// German gives every noun a capital, so a run of capitals may join a name to the nouns around it: the name's
/// ends move in to where the listed place, the town or the person after a role stands.
void RunTagging::trimGermanNouns(RunEnds& ends) const
{
    const Lexicon& l = m_lexicon;
    qsizetype& from = ends.from;
    qsizetype& j = ends.end;
    // "Hat Kowalczyk Urlaub?", "Hat Thomas Müller Urlaub?": after the verb a German question opens with, whom it asks
    // about comes first and the noun it asks of after, both with their capitals.
    if (!m_profile->capitalsMarkNames && j - from >= 2 && j - from <= 3 && from > 0
        && (l.family.contains(m_reading.key(m_words[from])) || l.given.contains(m_reading.key(m_words[from])))
        && !l.family.contains(m_reading.key(m_words[j - 1])) && !l.given.contains(m_reading.key(m_words[j - 1]))
        && ((m_reading.dictionarySpellings(m_words[j - 1]) & germanNoun) != 0
            || l.bareNounsGerman.contains(m_reading.key(m_words[j - 1])))) {
        // "Hat Frau Sommer Urlaub?": a title may stand between the verb and the name.
        const qsizetype asked = ends.afterTitle && m_reading.isTitle(m_words[from - 1]) ? from - 1 : from;
        if (const PersonContexts::QuestionsVerb verb = m_personContexts.verbAQuestionOpensWithBefore(asked);
            verb.opens && verb.german) {
            --j;
        }
    }
    // "Nächste Woche besucht Sabine Ortmann Wetzlar": after its verb, the subject's full name and the town
    // it acts on may stand side by side; the name ends where the listed town starts.
    if (j - from >= 3) {
        j = std::min(j, m_placeCues.townAfterName(from, j));
    }
    // "in Dresden Freunde besucht", "in Jever Urlaub machen": German nouns have capitals, so a run
    // of capitalised words may be a name and the noun after it; the name ends where the nouns start.
    // "Bodenwerder an der Weser" names two places; "Mühldorf am Inn" one, whose river is no name alone.
    const bool oneTown = ends.townWithParticle && !m_reading.isKnownWord(m_words[j - 1]);
    if (!m_profile->capitalsMarkNames && j - from >= 2 && !oneTown && !m_reading.isKnownRun(from, j)
        && !m_wordForms.hasOrganizationHead(from, j) && !m_wordForms.endsWithSuffix(from, j)) {
        const bool afterTownPreposition = from > 0 && !m_words[from - 1].capitalised
            && PlaceCues::placeWordsBefore().contains(m_reading.key(m_words[from - 1]));
        // A listed place of several words opens with one of the words the lexicon keeps for that, which most runs'
        // first words are not: their words are then joined only to ask for the one word.
        const bool placeOpens = l.placeOpeningWords.contains(m_reading.key(m_words[from]));
        for (qsizetype k = j - 1; k > from; --k) {
            const Word& after = m_words[k];
            if (m_reading.isKnownWord(after)) {
                continue;
            }
            const bool noun = l.bareNounsGerman.contains(m_reading.key(after)) || m_wordForms.looksLikeNoun(after);
            // "in Sankt Gilgen": a prefix word is no town without the name after it.
            if (((placeOpens || k == from + 1) && m_reading.listed(l.places, from, k))
                || (afterTownPreposition && k == from + 1 && noun && m_placeCues.mayBeGermanTown(from)
                    && !PlaceCues::germanPlacePrefixes().contains(m_reading.key(m_words[from])))) {
                j = k;
            }
        }
    }
    // "in der Region Stuttgart", "am Flughafen Frankfurt", "Unser Büro München": German nouns have capitals, so
    // the noun a listed place belongs to may open the run; the place is what follows it.
    // "Bad Säckingen" and "Rain am Lech" are one name.
    if (!m_profile->capitalsMarkNames && j - from >= 2 && !ends.townWithParticle && !m_reading.isKnownRun(from, j)
        && !m_wordForms.hasOrganizationHead(from, j) && !m_wordForms.endsWithSuffix(from, j)
        && !PlaceCues::germanPlacePrefixes().contains(m_reading.key(m_words[from]))) {
        for (qsizetype k = from + 1; k < j; ++k) {
            const Word& noun = m_words[k - 1];
            // "Ruppiner Schweiz", "Hohe Tauern": an adjective keeps its capital only as part of the name.
            static const WordSet adjectives = wordList(u"reading.germanSizeAndAgeAdjectives");
            const QStringView word = m_reading.lower(noun);
            const bool adjective = adjectives.contains(m_reading.key(noun))
                || (endsIn(word, u"er"_qs) && !PersonContexts::germanRoles().contains(m_reading.key(noun)))
                || endsIn(word, u"ische"_qs) || endsIn(word, u"ischen"_qs) || endsIn(word, u"ischer"_qs)
                || endsIn(word, u"isches"_qs);
            if (!noun.capitalised || adjective || m_reading.isKnownWord(noun) || m_reading.isTitle(noun)
                || noun.possessive || noun.initial) {
                break;
            }
            // "Kollege Hagen", "Trainer Minden": after a role a surname that is also a town's is someone's.
            // The words after the noun are joined only where they may be a listed place: one word, or several after
            // a place's opening word.
            const bool tailMayBePlace = j - k == 1 || l.placeOpeningWords.contains(m_reading.key(m_words[k]));
            const Phrase tail = tailMayBePlace ? m_reading.phrase(k, j) : Phrase {};
            const bool someone = k == from + 1 && j == k + 1
                && (l.family.contains(tail) || l.given.contains(tail)
                    || (PersonContexts::germanKin().contains(m_reading.key(noun)) && m_reading.noWords(k, j)));
            // "Pfarrer Ambrosius Leitner": a role before a given name and a surname is no part of the name.
            const bool fullName = k == from + 1 && j == k + 2
                && ((l.given.contains(m_reading.key(m_words[k])) && !l.givenWords.contains(m_reading.key(m_words[k])))
                    || m_reading.noWords(k, k + 1))
                && (l.family.contains(m_reading.key(m_words[k + 1])) || m_reading.noWords(k + 1, k + 2));
            if ((someone || fullName) && PersonContexts::germanRoles().contains(m_reading.key(noun))) {
                ends.startAt(k);
                ends.afterTitle = true;
                break;
            }
            if (tailMayBePlace && l.places.contains(tail) && !someone) {
                ends.startAt(k);
                break;
            }
        }
    }
}

/// Whether a cue for a place stands before the name, and where a German place noun or a kind of body written in
/// capitals opens the run, which the name starts after.
void RunTagging::readCueBeforeRun(RunEnds& ends) const
{
    qsizetype& from = ends.from;
    const qsizetype j = ends.end;
    // "die Stadt Weiden": German place nouns have capitals and open the run; the town is what follows.
    // "der Zug Richtung Horb", "das Werk Standort Calw": the cue may follow another noun of the run.
    if (!m_profile->capitalsMarkNames && j - from == 3 && !ends.sentenceStart && !m_reading.isKnownWord(m_words[from])
        && m_placeCues.isPlaceCue(m_reading.key(m_words[from + 1]))
        && !m_placeCues.isPlaceCue(m_reading.key(m_words[from]))) {
        ++from;
    }
    if (!m_profile->capitalsMarkNames && j - from >= 2 && m_placeCues.isPlaceCue(m_reading.key(m_words[from]))) {
        ++from;
        ends.afterPlaceCue = true;
        ends.afterDeterminer = false;
        ends.sentenceStart = false;
    } else if (from > 0 && !m_words[from - 1].capitalised && !m_words[from].sentenceStart) {
        // "the best in town. — Jun W.": the cue must stand in the name's clause, only blanks between them.
        const auto blanksOnly = [this](qsizetype before, qsizetype after) {
            return m_text.sliced(m_words[before].writtenEnd, m_words[after].start - m_words[before].writtenEnd)
                .trimmed()
                .isEmpty();
        };
        ends.afterPlaceCue
            = (m_profile->placeCues.contains(m_reading.key(m_words[from - 1])) && blanksOnly(from - 1, from))
            || (from > 1 && m_profile->connectors.contains(m_reading.key(m_words[from - 1]))
                && !m_words[from - 2].capitalised && m_profile->placeCues.contains(m_reading.key(m_words[from - 2]))
                && blanksOnly(from - 1, from) && blanksOnly(from - 2, from - 1))
            // "el barrio de la Chantrea", "le quartier de la Croix-Rousse": "de" and an article.
            || (from > 2 && m_profile->capitalsMarkNames
                && m_profile->connectors.contains(m_reading.key(m_words[from - 1]))
                && TextReading::articles().contains(m_reading.key(m_words[from - 1])) && !m_words[from - 2].capitalised
                && m_profile->connectors.contains(m_reading.key(m_words[from - 2])) && !m_words[from - 3].capitalised
                && m_profile->placeCues.contains(m_reading.key(m_words[from - 3])) && blanksOnly(from - 1, from)
                && blanksOnly(from - 2, from - 1) && blanksOnly(from - 3, from - 2));
    }
    // "La ONG Manos Unidas", "the NGO Open Hands": a kind written in capitals is no part of the name after it.
    if (m_profile->capitalsMarkNames) {
        for (qsizetype k = from; k + 1 < j; ++k) {
            if (TextReading::isAcronym(m_words[k]) && m_profile->organizationCues.contains(m_reading.key(m_words[k]))) {
                from = k + 1;
                ends.sentenceStart = false;
                ends.afterDeterminer = false;
                break;
            }
        }
    }
}

/// The article is the stop word a sentence's capital makes of it elsewhere, and the name it opens runs on across
/// its particles ("Les Amis du Vieux Lavoir", "Les Délices de Margaux"); after the kind of firm or club, the name
/// runs on across its particles as well ("l'association Coup de Pouce", "la asociación Vecinos del Carmen").
void RunTagging::reachFirmParticles(qsizetype i, RunEnds& ends) const
{
    const qsizetype from = ends.from;
    qsizetype& j = ends.end;
    ends.articleFirm = from == i && m_profile->capitalsMarkNames && m_organisationCues.articleOpensFirm(i);
    const bool kindFirm = m_profile->capitalsMarkNames && m_organisationsByKind.kindBefore(from)
        && !m_words[from].sentenceStart && !m_personContexts.looksLikePerson(from, j);
    for (int joins = 0; (ends.articleFirm || kindFirm) && joins < 2 && j + 1 < m_words.size(); ++joins) {
        const Word& particle = m_words[j];
        // "Les Potagers de la Butte", "La Grange aux Hirondelles", "Amigos de los Caminos": French and Spanish
        // put an article after the particle, or join the two into one.
        static const WordSet contracted = wordList(u"reading.frenchContractedArticles");
        static const WordSet articlesAfter = wordList(u"reading.feminineAndPluralArticles");
        const bool withArticle = j + 2 < m_words.size() && !m_words[j + 1].capitalised
            && articlesAfter.contains(m_reading.key(m_words[j + 1]))
            && m_profile->connectors.contains(m_reading.key(particle))
            && joinable(m_text, particle.writtenEnd, m_words[j + 1].start);
        const qsizetype at = withArticle ? j + 1 : j;
        const Word& next = m_words[at + 1];
        // "Le Fournil d'Aimé": an elided particle stands its apostrophe before the next word.
        const bool elided = next.start - m_words[at].writtenEnd == 1 && isApostrophe(m_text[m_words[at].writtenEnd]);
        if (particle.capitalised
            || !(m_profile->connectors.contains(m_reading.key(particle))
                || (m_language == french && contracted.contains(m_reading.key(particle))))
            || !next.capitalised || !joinable(m_text, m_words[j - 1].writtenEnd, particle.start)
            || (!elided && !joinable(m_text, m_words[at].writtenEnd, next.start))) {
            break;
        }
        // "a desk at The Loft for August": when, no part of the name.
        if (m_language == english
            && (TextReading::monthsAndDays().contains(m_reading.key(next))
                || m_organisationCues.worksFor(from, j, j))) {
            break;
        }
        // "la paroisse Saint-Martin de Albi": the town after the name is where the body stands, no part of it.
        const bool town
            = m_lexicon.places.contains(m_reading.key(next)) || m_lexicon.worldPlaces.contains(m_reading.key(next));
        if (!ends.articleFirm && town && (at + 2 >= m_words.size() || !m_reading.continues(at + 2))) {
            break;
        }
        j = at + 2;
        while (j < m_words.size() && m_reading.continues(j)) {
            ++j;
        }
    }
}

/// The last word of a club's meeting or of when something happens is no part of the name before it.
void RunTagging::trimRunEnd(RunEnds& ends) const
{
    const qsizetype from = ends.from;
    qsizetype& j = ends.end;
    // "Lowther Road Allotment Society AGM": the letters of the meeting a club holds are no part of its name.
    static const WordSet meetings = wordList(u"reading.generalMeetings");
    if (m_profile->capitalsMarkNames && j - from >= 3 && TextReading::isAcronym(m_words[j - 1])
        && meetings.contains(m_reading.key(m_words[j - 1])) && m_wordForms.endsWithSuffix(from, j - 1)) {
        --j;
    }
    // "drive her to Ardmore Sunday", "the van is in with Dunmore Motors Friday": English leaves out the "on"
    // before a weekday, which says when and names no part of the town or the firm; the feasts keep theirs
    // ("Easter Sunday", "Good Friday"), and after a given name it may be a surname.
    // "Monsieur Rivière French customers": a language after a family name says what is written or who is served,
    // and ends the name; after a given name it may be the family name ("Anne French"). A title says the word after it
    // is the family name where no one is commonly given it ("Mr. Whitfield English", though the lists of births
    // abroad hold "Whitfield" too), and "Mrs. Anne French" keeps her name.
    static const WordSet languages = wordList(u"lookAlikes.languageNames");
    if (j - from >= 2 && languages.contains(m_reading.key(m_words[j - 1]))) {
        const WordKey before = m_reading.key(m_words[j - 2]);
        if (ends.afterTitle ? !m_lexicon.commonGiven.contains(before)
                            : !m_lexicon.given.contains(before) && m_lexicon.family.contains(before)) {
            --j;
        }
    }
    static const WordSet englishWeekdays = wordList(u"reading.englishWeekdays");
    static const WordSet feasts = wordList(u"reading.wordsOpeningFeastDays");
    if (m_language == english && j - from >= 2 && !m_lexicon.given.contains(m_reading.key(m_words[from]))
        && englishWeekdays.contains(m_reading.key(m_words[j - 1])) && !feasts.contains(m_reading.key(m_words[j - 2]))
        && !TextReading::holidays().contains(m_reading.key(m_words[j - 2]))) {
        --j;
    }
}

/// Where the run's shape alone says what it names (a hyphened town, a German genitive, a town's district, a
/// street after its preposition), the end of the name, tagged; no reading of the run's kind then outweighs it.
std::optional<qsizetype> RunTagging::tagByShape(const RunEnds& ends, bool firstHyphened, QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = ends.from;
    const qsizetype j = ends.end;
    const qsizetype n = j - from;
    const Word& first = m_words[from];
    // "de Port-en-Bessin", "at Hutton-le-Hole": the shape names the town wherever it stands, and no firm's or
    // person's reading of a lone word outweighs it; a capitalised word after it makes it a name's first part.
    if (n == 1 && firstHyphened && m_placeCues.townJoinedByParticle(first)
        && !l.organizations.contains(m_reading.key(first))
        && !(j < m_words.size() && m_words[j].capitalised && joinable(m_text, first.writtenEnd, m_words[j].start))) {
        out.append({ first.start, first.end, { { NameTag::placeName, 0.9 } } });
        return j;
    }
    // German genitive: "Monikas Bruder" (German nouns have capitals too, so the run may go on).
    const bool genitive = !m_profile->capitalsMarkNames && !ends.afterTitle && !m_reading.isKnownWord(first)
        && m_reading.lower(first).endsWith(u's');
    const WordKey withoutS = genitive ? wordKey(m_reading.lower(first).chopped(1)) : WordKey {};
    if (genitive && l.given.contains(withoutS) && !l.givenWords.contains(withoutS)) {
        out.append({ first.start, first.end - 1, { { NameTag::personalName, 0.85 } } });
        return from + 1;
    }
    // "Hamburgs Hafen": a town's genitive, which no firm's name runs on from; an unknown town's too
    // when what follows belongs only to towns ("Uslars Bürgermeister").
    static const WordSet townParts = wordList(u"reading.germanTownWords");
    // "die Täler des Harzes": a short name takes "-es".
    if (genitive && m_reading.lower(first).endsWith(u"es"_qs) && m_reading.lower(first).size() > 5
        && l.places.contains(m_reading.lower(first).chopped(2))) {
        out.append({ first.start, first.end - 2, { { NameTag::placeName, 0.85 } } });
        return from + 1;
    }
    // "wohnt in Esens": a genitive owns a noun after it, so a lone word right after the preposition is a
    // town's own name.
    const bool aloneAfterPreposition = n == 1 && from > 0 && !m_words[from - 1].capitalised
        && PlaceCues::placeWordsBefore().contains(m_reading.key(m_words[from - 1]))
        && !m_wordForms.followedByNoun(from);
    if (genitive && !aloneAfterPreposition
        && (l.places.contains(withoutS)
            || (from + 1 < m_words.size() && townParts.contains(m_reading.key(m_words[from + 1]))
                && first.text.size() > 3))) {
        out.append({ first.start, first.end - 1, { { NameTag::placeName, 0.85 } } });
        return from + 1;
    }
    // "die Altstadt Bambergs", "im Süden Niedersachsens": a known place's genitive after the nouns
    // it belongs to, which German writes with capitals too.
    if (!m_profile->capitalsMarkNames && n >= 2 && !m_wordForms.hasOrganizationHead(from, j)
        && !m_wordForms.endsWithSuffix(from, j)) {
        for (qsizetype k = from + 1; k < j; ++k) {
            const QStringView word = m_reading.lower(m_words[k]);
            if (m_reading.isKnownWord(m_words[k - 1])) {
                break;
            }
            if (word.size() <= 4 || !word.endsWith(u's') || m_reading.isKnownWord(m_words[k])) {
                continue;
            }
            // "die Einwohner Welzhausens": an unknown town's genitive after what only towns have.
            const bool unknownTown = townParts.contains(m_reading.key(m_words[k - 1])) && word.size() > 6
                && m_placeCues.looksLikeGermanPlace(partOfWord(m_words[k].text.chopped(1), word.chopped(1)));
            if (l.places.contains(word.chopped(1)) || unknownTown) {
                out.append({ m_words[k].start, m_words[k].end - 1, { { NameTag::placeName, 0.85 } } });
                return k + 1;
            }
        }
    }
    // "Köln-Deutz", "Berlin-Mitte": a known town and its district, where "Berlin-Reise" is a trip.
    if (!m_profile->capitalsMarkNames && n == 1 && firstHyphened && m_placeCues.isTownDistrict(first)) {
        out.append({ first.start, first.end, { { NameTag::placeName, 0.85 } } });
        return j;
    }
    // "in der Gartenstraße", "am Lindenplatz": a street named without its number still says where.
    // A street, a lake and a mountain each follow one of a few articles and prepositions, which one set holds for
    // the three: most words before a noun are none of them, and say no for the three calls at once.
    static const WordSet placing = WordSet(wordList(u"addresses.prepositionsWithArticle"))
                                       .unite(wordList(u"addresses.articles"))
                                       .unite(wordList(u"places.wordsBeforeLakes"))
                                       .unite(wordList(u"places.prepositionsWithArticleBeforeMountains"))
                                       .unite(wordList(u"places.articlesBeforeMountains"));
    if (!m_profile->capitalsMarkNames && n == 1 && !ends.sentenceStart) {
        const bool placed = from > 0 && placing.contains(m_reading.key(m_words[from - 1]));
        if ((placed && (m_addressRules.streetFollowsPreposition(from) || m_placeCues.lakeFollowsPreposition(from)))
            || m_placeCues.regionFollowsPreposition(from) || (placed && m_placeCues.mountainFollowsPreposition(from))) {
            out.append({ first.start, first.end, { { NameTag::placeName, 0.8 } } });
            return j;
        }
    }
    return std::nullopt;
}

/// Builds the `Run` from its ends and what stands around it, reads its kind, and tags it; returns the index of the
/// first word after the name.
qsizetype RunTagging::tagRun(qsizetype i, const RunEnds& ends, bool firstHyphened, QList<NameToken>& out) const
{
    const qsizetype from = ends.from;
    const qsizetype j = ends.end;
    const qsizetype n = j - from;
    const Word& first = m_words[from];
    const Word& last = m_words[j - 1];
    // Most runs are one word, whose lower case and hash are the word's own.
    const Phrase words = n == 1 ? Phrase {} : m_reading.phrase(from, j);
    const WordKey& joined = n == 1 ? m_reading.key(first) : words;
    const bool afterPreposition = from > 0 && m_profile->placePrepositions.contains(m_reading.key(m_words[from - 1]));
    const bool afterFirmPreposition
        = from > 0 && m_profile->organizationPrepositions.contains(m_reading.key(m_words[from - 1]));
    const bool unknownWords = std::none_of(m_words.begin() + from, m_words.begin() + j,
        [this](const Word& w) { return m_reading.isKnownWord(w) || m_reading.isStop(w); });
    // German nouns have capitals, so "die Firma Hettlage" has its cue capitalised too.
    // The cue must stand in the name's sentence: "Sue the supplier? Not yet." names nothing.
    // The sentence's start and the comma a kind is set off by are asked before the calls: most runs have neither.
    const bool afterOrganizationCue = (!m_words[from].sentenceStart && m_organisationsByKind.kindBefore(from)
                                          && !m_personContexts.looksLikePerson(from, j))
        || (from >= 2 && (m_reading.commaBefore(from) || m_reading.commaBefore(from - 1))
            && m_organisationsByKind.namedAfterItsKind(from, j))
        || ends.articleFirm || ends.kindLead;
    // What stands right before and after the run, asked first by the rules that read the words around it.
    const bool lowerBefore = from > 0 && !m_words[from - 1].capitalised;
    const bool lowerAfterRun = j < m_words.size() && !m_words[j].capitalised;
    const bool lowerNext = from + 1 < m_words.size() && !m_words[from + 1].capitalised;
    // Nine rules read a run only after one of a few short words of their own: a parish or its "of", a birthday,
    // "from", a household, whose event it is, "to" after thanks, a preposition after a verb of work, a verb that
    // only towns do, "of" after a firm's document. One set holds all their words, and says no for the nine at once
    // after nearly every word.
    static const WordSet cues = WordSet(wordList(u"places.parishes"))
                                    .unite(wordList(u"places.parishOf"))
                                    .unite(wordList(u"persons.birthdays"))
                                    .unite(wordList(u"persons.fromWordsOfMessages"))
                                    .unite(wordList(u"reading.households"))
                                    .unite(wordList(u"persons.whoseEvent"))
                                    .unite(wordList(u"organisations.toWhomThanks"))
                                    .unite(wordList(u"persons.employmentPrepositions"))
                                    .unite(wordList(u"places.verbsOfTowns"))
                                    .unite(wordList(u"organisations.ofDocuments"));
    const bool cueBefore = from > 0 && cues.contains(m_reading.key(m_words[from - 1]));
    Run run { i, from, j, first, last, joined, ends.afterTitle, ends.afterGreeting, ends.afterDeterminer,
        ends.sentenceStart, ends.afterPlaceCue, ends.townWithParticle, ends.articleFirm, afterPreposition,
        afterFirmPreposition, unknownWords, afterOrganizationCue, lowerBefore, lowerAfterRun, lowerNext, firstHyphened,
        cueBefore };
    QList<NameTagHypothesis> hypotheses = m_runKinds.kindOfRun(run, out);
    m_runDoubts.reconsiderKind(run, hypotheses, out);
    if (hypotheses.isEmpty()) {
        return j;
    }
    return appendName(run, hypotheses, out);
}

/// Tags the run with the kind read of it, where a possessive, a bracket or a nickname moves the name's end; returns
/// the index of the first word after the name.
qsizetype RunTagging::appendName(
    const Run& run, const QList<NameTagHypothesis>& hypotheses, QList<NameToken>& out) const
{
    const Word& first = run.first;
    const Word& last = run.last;
    const qsizetype n = run.end - run.from;
    // "the Guinness at Mulligan's", "lunch at Okonjo's": a firm named in the possessive after "at", owning
    // nothing after it, is a pub or a shop whose name the possessive belongs to.
    const bool shopByPossessive = n == 1 && last.possessive && (run.afterFirmPreposition || run.afterPreposition)
        && hypotheses.first().tag == NameTag::organizationName && m_language == english;
    qsizetype end = run.saintsInstitution || shopByPossessive ? last.writtenEnd : last.end;
    if (hypotheses.first().tag == NameTag::placeName) {
        // "Frankfurt (Oder)", "Halle (Saale)": the river or region in brackets belongs to the name.
        static const QRegularExpression bracketed(QStringLiteral(R"(\G \(\p{Lu}[\p{L}.\- ]{1,30}\))"));
        const qsizetype after = last.writtenEnd;
        if (after + 2 < m_text.size() && m_text[after + 1] == u'(') {
            if (const auto m = m_reading.matchAt(bracketed, after); m.hasMatch()) {
                end = m.capturedEnd();
            }
        }
    }
    if (hypotheses.first().tag == NameTag::personalName && n == 1 && m_lexicon.given.contains(m_reading.key(first))) {
        // "Gareth "Gaz" Treharne": a nickname in quotes between the given name and the surname is part of
        // the name.
        static const QRegularExpression nicknamed(
            QStringLiteral(R"(\G ["“‘']\p{Lu}[\p{L}'’\-]{1,20}["”’'] \p{Lu}[\p{L}'’\-]{1,30})"));
        const auto opensQuote = [](QChar c) {
            return c == u'"' || c == u'\u201c' || c == u'\u2018' || c == u'\'';
        };
        if (last.writtenEnd + 3 < m_text.size() && m_text[last.writtenEnd] == u' '
            && opensQuote(m_text[last.writtenEnd + 1])) {
            if (const auto m = m_reading.matchAt(nicknamed, last.writtenEnd); m.hasMatch()) {
                end = m.capturedEnd();
            }
        }
    }
    out.append({ first.start, end, hypotheses });
    // The bracket's words are the name's now, not a name of their own ("Halle (Saale)").
    qsizetype j = run.end;
    while (j < m_words.size() && m_words[j].start < end) {
        ++j;
    }
    return j;
}

/// How far the run reaches across the lower-case particles that join an institution's, a firm's, a town's or a
/// surname's words ("University of Bristol", "Frankfurt am Main", "van der Berg"); a town's own office ends the run
/// before its particle, untagged.
RunTagging::ParticleReach RunTagging::reachAcrossParticles(qsizetype i, qsizetype j) const
{
    qsizetype extended = j;
    bool townWithParticle = false;
    for (int joins = 0; joins < 2 && extended + 1 < m_words.size(); ++joins) {
        const std::optional<ParticlesAhead> ahead = particlesAhead(i, extended, joins);
        if (!ahead) {
            break;
        }
        if (ahead->townsOffice) {
            return { ahead->particleAt, townWithParticle, true };
        }
        const ParticleJoin join = nameAcrossParticles(i, extended, *ahead);
        if (!join.joins) {
            break;
        }
        townWithParticle = join.town;
        extended = ahead->end;
    }
    return { extended, townWithParticle, false };
}

/// The particles after the run's words at `extended` that may join a name across them, and where the name after
/// them ends; none where no particle follows or where what follows them is a name of its own, a time or an object.
std::optional<RunTagging::ParticlesAhead> RunTagging::particlesAhead(qsizetype i, qsizetype extended, int joins) const
{
    const Lexicon& l = m_lexicon;
    qsizetype k = extended;
    // "Tribunal judiciaire de Vannes", "Centre hospitalier de Dax": lower-case adjectives may
    // stand between an institution's head word and its particle.
    if (joins == 0 && m_profile->capitalsMarkNames && extended - i <= 2
        && m_reading.isHeadWord(m_words[extended - 1])) {
        for (int adjectives = 0; adjectives < 2 && k + 1 < m_words.size() && !m_words[k].capitalised
             && m_wordForms.looksLikeAdjective(m_words[k]) && m_words[k].start - m_words[k - 1].writtenEnd == 1;
             ++adjectives) {
            ++k;
        }
    }
    // Most runs end before a word that is no particle, or before a capital or a mark: no particle joins them,
    // and what says whose name opens the run, read below for the particles alone, would be read for nothing.
    if (m_words[k].capitalised || m_words[k].start - m_words[k - 1].writtenEnd != 1
        || (!m_profile->connectors.contains(m_reading.key(m_words[k]))
            && !TextReading::surnameParticleWords().contains(m_reading.key(m_words[k])))) {
        return std::nullopt;
    }
    // "Liesbeth van der Berg", "Tomás de la Fuente", "Herr von Bülow", "Rhys ap Gwyn": after a given name
    // or a title, a surname's particles join it too.
    // "Amparo de la Fuente", "Frau Clothilde von der Heyde": a given name that is also a word, or a name no
    // dictionary holds after a title, joins a surname only after two particles, which no phrase of common words
    // puts between a word and a capital ("Frau Schwarzenbeck von Immobilien Kranich").
    const auto twoParticlesAhead = [&] {
        return k + 2 < m_words.size() && !m_words[k].capitalised && !m_words[k + 1].capitalised
            && TextReading::surnameParticleWords().contains(m_reading.key(m_words[k]))
            && TextReading::surnameParticleWords().contains(m_reading.key(m_words[k + 1]))
            && m_words[k + 2].capitalised;
    };
    const bool personStart = joins == 0 && extended - i <= 2
        && ((l.given.contains(m_reading.key(m_words[i]))
                && (extended - i == 1 || !l.abroad.contains(m_reading.key(m_words[i])))
                && (!l.givenWords.contains(m_reading.key(m_words[i])) || twoParticlesAhead()))
            || (extended - i == 1 && m_reading.isTitle(m_words[i]))
            || (extended - i == 2 && m_reading.isTitle(m_words[i])
                && (l.given.contains(m_reading.key(m_words[i + 1]))
                    || (m_reading.noWords(i + 1, i + 2) && twoParticlesAhead()))));
    // "Nurul Izzah binti Rahman", "Khalid bin Walid": "bin" and "binti" say whose son or daughter someone is,
    // and join the father's name to a given name of one word or two, whichever list knows it.
    static const WordSet patronymics = wordList(u"reading.patronymics");
    const bool patronymic = joins == 0 && extended - i <= 2 && k < m_words.size()
        && patronymics.contains(m_reading.key(m_words[k])) && l.given.contains(m_reading.key(m_words[i]));
    const qsizetype particleAt = k;
    qsizetype connectors = 0;
    bool surnameParticles = personStart || patronymic;
    while (k < m_words.size() && connectors < 2
        && (m_profile->connectors.contains(m_reading.key(m_words[k]))
            || ((personStart || patronymic) && TextReading::surnameParticleWords().contains(m_reading.key(m_words[k]))))
        && !m_words[k].capitalised && m_words[k].start - m_words[k - 1].writtenEnd == 1) {
        surnameParticles = surnameParticles && TextReading::surnameParticleWords().contains(m_reading.key(m_words[k]));
        ++k;
        ++connectors;
    }
    // "hat Jorrit den Wochenplan angepasst", "gibt Anna die Schlüssel ab": in German an article alone after a
    // given name opens the object, whose noun has its capital; "van den Berg" and "von der Heyde" take two
    // particles.
    static const WordSet germanArticles = wordList(u"reading.germanArticles");
    if (personStart && !m_profile->capitalsMarkNames && connectors == 1
        && germanArticles.contains(m_reading.key(m_words[particleAt]))) {
        return std::nullopt;
    }
    // "Le Maire et le Conseil municipal", "el Servicio y la Logística": a conjunction and an article join two
    // names, where "Lefebvre Frères et Fils" is one.
    static const WordSet joiningConjunctions = wordList(u"reading.conjunctionsJoiningNames");
    // "in der Musikschule und im Sportverein": German joins two places the same way, a preposition after the
    // conjunction.
    static const WordSet germanPrepositionsJoined = wordList(u"reading.germanPrepositionsAfterAConjunction");
    const bool twoNamesJoined = connectors == 2 && joiningConjunctions.contains(m_reading.key(m_words[extended]))
        && (TextReading::articles().contains(m_reading.key(m_words[extended + 1]))
            || (m_language == german && germanPrepositionsJoined.contains(m_reading.key(m_words[extended + 1]))));
    // "Open the Customer Care page", "Thanks for Brindle Vets": a sentence's first word that is a common word
    // of the language, a verb mostly, then "the" or "for", opens the clause, not a name; "Friends of the
    // Earth" joins by "of".
    static const WordSet clauseJoins = wordList(u"reading.theAndFor");
    const bool verbBefore = connectors > 0 && extended - i == 1 && m_words[i].sentenceStart && m_language == english
        && clauseJoins.contains(m_reading.key(m_words[particleAt])) && m_reading.commonWordsOnly(i, extended);
    // "Wolfsbane Brewing and Halfpenny Design launch…", "quotes from Bagsworth, Printcraft and Cotton On
    // Press": "and" after a firm's trade, or closing a list of names, joins two firms, where "Marks and
    // Spencer" and "Dunmore and Sons" are one.
    const bool firmsListed = m_language == english && connectors == 1 && joins == 0
        && m_reading.lower(m_words[particleAt]) == u"and"
        && (m_wordForms.endsWithSuffix(i, extended)
            || (i >= 2 && m_reading.commaBefore(i) && m_words[i - 1].capitalised));
    // "Floristería Azahar la Caja Rápida": after a firm its kind opens, an article alone opens the next name,
    // where a name's own words join by "de" first ("Panadería La Espiga de Oro").
    static const WordSet bareArticles = wordList(u"reading.romanceArticles");
    const bool articleAlone = (m_language == french || m_language == spanish) && connectors == 1 && !personStart
        && m_wordForms.hasOrganizationHead(i, extended) && bareArticles.contains(m_reading.key(m_words[particleAt]));
    const bool forWhom = connectors >= 1 && m_organisationCues.worksFor(i, extended, particleAt);
    // "the Friends of Ashby Park for May": a month or a day after "for" or "in" is when, no part of the name;
    // so is one after "am" or "im" in German ("die Musikschule Lienz am Freitag", "der Hofladen im Mai").
    static const WordSet germanWhen = wordList(u"reading.germanDaysAndMonths");
    if (connectors == 0 || twoNamesJoined || verbBefore || firmsListed || articleAlone || forWhom || k >= m_words.size()
        || !m_words[k].capitalised || m_words[k].start - m_words[k - 1].writtenEnd != 1
        || (m_language == english && TextReading::monthsAndDays().contains(m_reading.key(m_words[k])))
        || (m_language == german && germanWhen.contains(m_reading.key(m_words[k])))) {
        return std::nullopt;
    }
    qsizetype end = k + 1;
    while (end < m_words.size() && m_reading.continues(end)) {
        ++end;
    }
    // "la Clínica Ortega Lamas de Calahorra", "l'École Paul-Bert de Dinan": an institution that has a name
    // of its own, then "de" and a town, is the institution and the town it stands in. "la Mairie de Lannion",
    // "el Ayuntamiento de Cuenca": a town's own office goes by the town alone, which is then the only name.
    static const WordSet ofWordsBeforeTown = wordList(u"reading.ofBeforeATown");
    if (joins == 0 && (m_language == french || m_language == spanish) && connectors == 1 && end - k == 1
        && ofWordsBeforeTown.contains(m_reading.key(m_words[particleAt])) && m_reading.isHeadWord(m_words[i])
        && (l.places.contains(m_reading.key(m_words[k])) || l.worldPlaces.contains(m_reading.key(m_words[k])))
        && !m_reading.isHeadWord(m_words[k]) && !m_reading.isSuffix(m_words[k])
        && !l.given.contains(m_reading.key(m_words[k]))) {
        static const WordSet townsOffices = wordList(u"reading.townHalls");
        const bool townsOffice = extended - i == 1
            && ((particleAt == extended && townsOffices.contains(m_reading.key(m_words[i])))
                || (particleAt == extended + 1 && m_reading.lower(m_words[i]) == u"conseil"
                    && m_reading.lower(m_words[extended]) == u"municipal"));
        if (townsOffice) {
            return ParticlesAhead { .particleAt = particleAt, .townsOffice = true };
        }
        if (particleAt == extended && extended - i >= 2 && !m_wordForms.commonWordsOfAnyLanguage(i + 1, extended)) {
            return std::nullopt;
        }
    }
    // "die Pension Bergblick am Tegernsee": a lodge or a firm with a name of its own, then "am" and a town or a
    // lake the lists know, is the firm and where it stands; "die Radiologie am Stadtpark" is named by where.
    static const WordSet germanWhere = wordList(u"reading.amAnIm");
    if (joins == 0 && m_language == german && connectors == 1 && end - k == 1 && extended - i >= 2
        && germanWhere.contains(m_reading.key(m_words[particleAt])) && m_wordForms.hasOrganizationHead(i, extended)
        && (l.places.contains(m_reading.key(m_words[k])) || l.worldPlaces.contains(m_reading.key(m_words[k])))
        && !m_reading.isHeadWord(m_words[k]) && !l.given.contains(m_reading.key(m_words[k]))) {
        return std::nullopt;
    }
    return ParticlesAhead { .particleAt = particleAt, .after = k, .end = end, .surnameParticles = surnameParticles };
}

/// Whether the words before the particles and the name after them make one name: an institution's, a firm's, a
/// town's or someone's with a surname's particles; and whether it is a town's.
RunTagging::ParticleJoin RunTagging::nameAcrossParticles(
    qsizetype i, qsizetype extended, const ParticlesAhead& ahead) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype k = ahead.after;
    const qsizetype end = ahead.end;
    const bool surnameParticles = ahead.surnameParticles;
    // "Herrera y Asociados S.L." is one firm; "Emma Wilson de Siemens AG" and "Madrid de
    // Telefónica SA" are two names.
    const Phrase before = m_reading.phrase(i, extended);
    // "das Angebot der Ziegler GmbH": a German article after a noun starts a new name, unless the
    // noun is a firm's kind ("Universität der Künste").
    bool articlesOnly = !m_profile->capitalsMarkNames;
    for (qsizetype c = extended; c < k; ++c) {
        articlesOnly = articlesOnly && PlaceCues::germanArticleParticles().contains(m_reading.key(m_words[c]));
    }
    // "Kolleginnen und Kollegen", "Industrie und Handel": German nouns have capitals, so a word that
    // closes firms' names after "und" makes a firm only of a name ("Schmidt und Partner").
    const bool nounsJoined = !m_profile->capitalsMarkNames && m_reading.particlesOnlyConjunction(extended, k)
        && std::none_of(m_words.begin() + i, m_words.begin() + extended, [this](const Word& w) {
               return m_reading.isKnownWord(w)
                   || (!m_wordForms.looksLikeNoun(w) && !m_reading.isSuffix(w) && !m_reading.isHeadWord(w)
                       && !m_reading.isStop(w) && !m_profile->greetings.contains(m_reading.key(w)));
           });
    // "Padres e Hijos", "Pères et Fils": kin joined to kin is no firm; "Moliner e Hijos" names its owner.
    static const WordSet kin = wordList(u"reading.kinInFirmNames");
    const bool kinOnly = end - k == 1 && kin.contains(m_reading.key(m_words[k]))
        && std::all_of(m_words.begin() + i, m_words.begin() + extended,
            [this](const Word& w) { return m_wordForms.looksLikeCommonNoun(w); });
    // "the AGM of Ribble Valley Harriers": a meeting's or a role's letters before "of" are no part of the firm.
    const Word& letters = m_words[extended - 1];
    const bool lettersOf = TextReading::isAcronym(letters) && !m_reading.isHeadWord(letters)
        && !l.organizations.contains(m_reading.key(letters))
        && std::all_of(m_words.begin() + i, m_words.begin() + extended - 1,
            [this](const Word& w) { return m_reading.isStop(w) || m_profile->determiners.contains(m_reading.key(w)); });
    const bool organisation
        = (m_wordForms.hasOrganizationHead(i, extended) && !m_personContexts.looksLikePerson(i, extended)
              && !m_lookAlikeRoomsAndItems.goodsDescribed(i, extended))
        || (!articlesOnly && !nounsJoined && !kinOnly && !lettersOf && m_wordForms.endsWithSuffix(i, end)
            && !m_personContexts.looksLikePerson(i, extended) && !l.places.contains(before)
            && !l.organizations.contains(before) && !m_reading.isKnownRun(k, end - 1)
            && !(m_reading.phrase(k, end - 1).text.endsWith(u's')
                && m_reading.isKnown(m_reading.phrase(k, end - 1).text.chopped(1))));
    // "por Villanueva de la Serena", "nach Weil am Rhein": after a place preposition, a name, a
    // particle that is no conjunction and one more word make one town, unless a given name
    // starts it ("Juan de la Cruz") or a department does, whose town follows ("el equipo de Ventas de
    // Madrid").
    static const WordSet conjunctions = wordList(u"reading.andWords");
    bool particlesOnly = true;
    for (qsizetype c = extended; c < k; ++c) {
        particlesOnly = particlesOnly && !conjunctions.contains(m_reading.key(m_words[c]));
    }
    // "St. Johann im Pongau": a saint's or a spa's town has two words before its particle.
    const bool prefixed = !m_profile->capitalsMarkNames && extended - i == 2
        && PlaceCues::germanPlacePrefixes().contains(m_reading.key(m_words[i]));
    // "in Zürich-Oerlikon am Bahnhof": German nouns have capitals, so what follows "am" must be a river
    // or a region, not the spot in town where one meets.
    const bool riverOrRegion = m_profile->capitalsMarkNames || l.places.contains(m_reading.key(m_words[k]))
        || (!m_wordForms.looksLikeNoun(m_words[k]) && !m_wordForms.isBareGermanNoun(m_reading.lower(m_words[k]))
            && !m_reading.isStop(m_words[k]) && !PlaceCues::townSpots().contains(m_reading.key(m_words[k])));
    const bool town = particlesOnly && end - k == 1 && (extended - i == 1 || prefixed) && i > 0
        && m_profile->placePrepositions.contains(m_reading.key(m_words[i - 1]))
        && !l.given.contains(m_reading.key(m_words[i]))
        && !TextReading::departments().contains(m_reading.key(m_words[i]))
        && !l.organizations.contains(m_reading.key(m_words[k])) && !m_reading.isSuffix(m_words[k])
        && !m_reading.isHeadWord(m_words[i]) && !m_placeCues.isStreetName(m_words[k])
        && !TextReading::seas().contains(m_reading.key(m_words[k])) && riverOrRegion
        && (m_profile->capitalsMarkNames || m_placeCues.looksLikeGermanPlace(m_words[i])
            || l.places.contains(m_reading.key(m_words[k])))
        // "im Urlaub im Ötztal": a noun and the place it was spent in.
        && (m_profile->capitalsMarkNames || prefixed || l.places.contains(m_reading.key(m_words[i]))
            || m_placeCues.mayBeGermanTown(i));
    const bool surname = surnameParticles && end - k <= 2 && !l.places.contains(m_reading.key(m_words[k]))
        && !l.organizations.contains(m_reading.key(m_words[k])) && !m_reading.isSuffix(m_words[end - 1])
        && !m_wordForms.hasOrganizationHead(k, end) && !l.neverNames.contains(m_reading.key(m_words[k]))
        && !TextReading::departments().contains(m_reading.key(m_words[k]));
    // "Merci à Fleurs de Coquelicot", "reservar en Casas del Valle": a word, a particle and a word, all
    // common words, is what a shop, a firm or a counter is called, joined as one name but no town.
    const bool wordsOnly = town && m_profile->capitalsMarkNames
        && (m_placeCues.wordsAcrossParticles(i, end) || m_lookAlikeProducts.townClosesAThingsName(k));
    return { organisation || town || surname || m_reading.listedPlaceOrFirm(i, end),
        town && !organisation && !wordsOnly };
}

/// Steps `from` over the leading words that are no part of the name after them: greetings, titles, articles, a
/// sentence's first verb or cue, the kind of firm that opens a firm's name; what each says of the name is kept.
void RunTagging::skipLeadingWords(qsizetype i, qsizetype j, qsizetype& from, bool& kindLead, bool& afterTitle,
    bool& afterGreeting, bool& afterDeterminer, bool& sentenceStart) const
{
    const Lexicon& l = m_lexicon;
    while (from < j - 1) {
        // A firm opened by its article is read only where capitals mark names, which the profile says first.
        if (from == i && m_profile->capitalsMarkNames && m_organisationCues.articleOpensFirm(i)) {
            break;
        }
        const Word& w = m_words[from];
        const Word& rest = m_words[from + 1];
        // A name only the lists of births abroad hold is no sign that the word before it opens nothing: "Cosmin
        // Dragomir" is one name.
        // An initial that closes the run after a given name is that name's surname, written short ("— Auriane
        // T.", "Rufus T."), whichever list knows the given name; one before a surname may follow a cue ("Call J.
        // Okafor").
        const bool restIsName
            = (m_lexicon.given.contains(m_reading.key(rest)) && !m_lexicon.abroad.contains(m_reading.key(rest)))
            || m_lexicon.places.contains(m_reading.key(rest)) || m_lexicon.organizations.contains(m_reading.key(rest))
            || (rest.initial && (from + 2 < j || !m_lexicon.given.contains(m_reading.key(w))));
        // A sentence's first preposition or cue is never a name's first word ("Avec Fulbert Quintard").
        // A heading gives its cues capitals too ("Call With Mark").
        const bool leadingCue = ((w.sentenceStart
                                     && (m_profile->personCues.contains(m_reading.key(w))
                                         || m_profile->placePrepositions.contains(m_reading.key(w))
                                         || m_profile->organizationPrepositions.contains(m_reading.key(w))
                                         || (!m_profile->capitalsMarkNames
                                             && WordForms::germanOpeningPrepositions().contains(m_reading.key(w)))))
                                    && !m_reading.isKnownWord(w))
            || (m_profile->capitalsMarkNames && restIsName && w.text.size() <= 4 && !m_reading.isKnownWord(w)
                && m_profile->personCues.contains(m_reading.key(w)));
        // "Familie Köhler", "das Ehepaar Brandt": a household goes by its surname, which is someone's.
        static const WordSet households = wordList(u"reading.germanHouseholds");
        const bool household = !m_profile->capitalsMarkNames && households.contains(m_reading.key(w))
            && l.family.contains(m_reading.key(rest)) && !l.places.contains(m_reading.key(rest));
        // "Kollege Hagen", "Trainer Minden": after a role, as after a title, a name that is also a town's is
        // someone's; "meine Schwester Hilke": after a relative, so is a name no dictionary holds.
        const bool role = !m_profile->capitalsMarkNames && from + 2 == j
            && PersonContexts::germanRoles().contains(m_reading.key(w))
            && (l.family.contains(m_reading.key(rest)) || l.given.contains(m_reading.key(rest))
                || l.places.contains(m_reading.key(rest))
                || (PersonContexts::germanKin().contains(m_reading.key(w)) && m_reading.noWords(from + 1, j)));
        // "April Hughes", "May Fletcher": a month that is also a given name opens the name before a surname,
        // or before another unknown word where no word of time puts the month first ("in May Fletcher
        // joined").
        static const WordSet timeWords = wordList(u"reading.prepositionsOfTime");
        const bool monthAsName = from + 2 == j && m_reading.isStop(w) && l.given.contains(m_reading.key(w))
            && (l.family.contains(m_reading.key(rest))
                || (!l.places.contains(m_reading.key(rest)) && !l.organizations.contains(m_reading.key(rest))
                    && !m_reading.isStop(rest) && !rest.initial && from > 0
                    && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
                    && !timeWords.contains(m_reading.key(m_words[from - 1]))));
        const bool stopWord = m_reading.isStop(w) && !monthAsName;
        // "Ramatoulaye Sylla relit", "Wiebold Ludwig fängt an": a sentence's first word that no dictionary
        // holds, before a surname, or one that only the lists of births abroad give, is the given name of a full
        // name, where a word of the language before a name ("Merci Camille") is not.
        const bool givenBeforeSurname = w.sentenceStart && from + 2 == j && m_language != english
            && (l.abroad.contains(m_reading.key(w)) || l.family.contains(m_reading.key(rest)))
            && m_reading.noWords(from, from + 1) && !PersonContexts::exclamations().contains(m_reading.key(w))
            && !m_profile->greetings.contains(m_reading.key(w)) && !TextReading::isAcronym(w) && !rest.possessive;
        // "Marks & Spencer": what an ampersand joins is one name.
        // "Can Harvey and Jolene pick up the banners?", "Did Okafor reply?": a question's verb opens it, though "Can"
        // is a name too, in the verb's language whatever the text's. German opens every question of yes or no with its
        // verb, whoever it asks about ("Hat Sommer die Abrechnung geschickt?"), and no name starts with one.
        static const WordSet auxiliaries = wordList(u"reading.englishAuxiliaries");
        const bool question = w.sentenceStart
            && ((m_language == english && auxiliaries.contains(m_reading.key(w))
                    && l.given.contains(m_reading.key(rest)))
                || [&] {
                       const PersonContexts::QuestionsVerb verb
                           = m_personContexts.verbAQuestionOpensWithBefore(from + 1);
                       // "Has Whitcombe seen it?": a name no list and no dictionary holds, before what people do.
                       return verb.opens
                           && (verb.german || l.given.contains(m_reading.key(rest))
                               || l.family.contains(m_reading.key(rest))
                               || (verb.act && !TextReading::isAcronym(rest) && m_reading.noWords(from + 1, from + 2)));
                   }());
        // "Happy Birthday Tegwen!!": a heading's capitals on the wish.
        static const WordSet wishing = wordList(u"reading.happy");
        static const WordSet birthdays = wordList(u"reading.birthdays");
        const bool wish = (wishing.contains(m_reading.key(w)) && birthdays.contains(m_reading.key(rest)))
            || (from > i && birthdays.contains(m_reading.key(w)) && wishing.contains(m_reading.key(m_words[from - 1])));
        // "der Verein TSV Eintracht Wolfhagen", "die Praxis Dr. Bachmaier & Kollegen": German gives the kind of a
        // club or a practice its capital, and the name after it stands on its own; "die Praxis Dr. Ruhland" is
        // named by the kind and the doctor both.
        static const WordSet kinds = wordList(u"reading.germanKindsOpeningNames");
        if (!m_profile->capitalsMarkNames && w.text.size() == 6 && kinds.contains(m_reading.key(w))
            && ((m_reading.isTitle(rest) && m_wordForms.endsWithSuffix(from + 1, j))
                || (m_reading.isHeadWord(rest) && TextReading::isAcronym(rest)))) {
            ++from;
            sentenceStart = false;
            afterDeterminer = false;
            break;
        }
        // "Hausverwaltung Elbblick", "Agencia Zubi Etxeak": an agency, an administration or an association goes by
        // its name after its kind, which is no part of it; one named after its owner ("Hausverwaltung Kröger")
        // or closed by its legal form is named by both. Inside a clause, after an article or a preposition ("para
        // la Gestoría Sanchis Ferrandis", "avec Agence Colibri"), the capital makes the kind the name's first word,
        // as a heading's or a card's bare kind is not.
        if (from == i && w.capitalised && OrganisationsByKind::agencyKinds().contains(m_reading.key(w)) && j - from >= 2
            && j - from <= 4 && !m_reading.isKnownWord(rest) && !l.family.contains(m_reading.key(rest))
            && !l.given.contains(m_reading.key(rest)) && !m_reading.isTitle(rest)
            && !m_reading.legalFormCloses(from + 1, j) && !m_organisationsByKind.kindInsideAClause(i)) {
            ++from;
            kindLead = true;
            sentenceStart = false;
            afterDeterminer = false;
            break;
        }
        // "Devis Plomberie Gauthier :", "Factura Reformas Jiménez:": a document's common word opens the label
        // before the kind of firm that opens the firm's name; "Cave Coopérative de Limoux" runs on in a sentence.
        const bool documentWord = m_profile->capitalsMarkNames && m_language != english && w.sentenceStart
            && m_reading.isHeadWord(rest) && !m_reading.isHeadWord(w) && m_reading.commonWordsOnly(from, from + 1)
            && m_personContexts.labelEndsAt(j);
        // "Mme Le Gall", "M. La Rochelle", "Herr De Vries": after a title an article with its capital opens the
        // surname.
        static const WordSet particles = wordList(u"reading.romanceParticles");
        const bool particleAfterTitle = afterTitle && from + 1 < j && particles.contains(m_reading.key(w));
        // "Hi, I'm Karolina from Willowmere Vets": who introduces themself is no part of their name.
        static const WordSet selves = wordList(u"reading.iAm");
        const bool self = m_language == english && selves.contains(m_reading.key(w));
        // "Thu Agata and Kabir", "Sat Ottoline": a rota's day, written short, before who works it, by a given
        // name alone; "Thu Trang Nguyen" is a Vietnamese given name and its family's.
        static const WordSet shortDays = wordList(u"reading.shortWeekdays");
        const bool shortDay = j - from == 2 && restIsName && shortDays.contains(w.text);
        // "Los de Txoko Digital mandaron…": a particle left first by the article before it opens no name.
        const bool particleFirst = from > i && !w.capitalised && !particleAfterTitle && m_profile->capitalsMarkNames
            && m_profile->connectors.contains(m_reading.key(w));
        const bool lead = shortDay || particleFirst
            || (m_reading.isTitle(w) && !(from > i && m_reading.relativeWordAsName(from)))
            || m_profile->greetings.contains(m_reading.key(w)) || (stopWord && !particleAfterTitle) || leadingCue
            || household || wish || role || self
            || (m_profile->determiners.contains(m_reading.key(w)) && !particleAfterTitle) || question || documentWord
            || (w.sentenceStart && !m_reading.isKnownWord(w) && !m_reading.isHeadWord(w)
                && restIsName
                // "Signed: T. Lewis.": an initial opening its sentence before one name is that name's given
                // name written short, though the surname is a given name too; French writes "M." for Monsieur.
                && !(w.initial && from + 2 == j && m_language == english)
                && !m_wordForms.ampersandBetween(from, from + 1)
                && !givenBeforeSurname

                // "Little Saigon Kitchen": a village's first word opens a firm's name that a trade closes.
                && !(TextReading::villagePrefixes().contains(m_reading.key(w)) && m_wordForms.closesSmallFirm(from, j)))
            // "Chase Pendle Housing for the agreement", "Call Harbour Print": a request opens with its verb, even
            // one spelt like a name, before a firm that a trade or a legal form closes.
            || (w.sentenceStart && m_language == english && PersonVerbs::requestVerbs().contains(m_reading.key(w))
                && j - from >= 3 && m_wordForms.endsWithSuffix(from + 1, j));
        if (!lead || m_reading.listedPlaceOrFirm(from, j)) {
            break;
        }
        afterTitle = m_reading.isTitle(w) || household || role;
        afterGreeting = m_profile->greetings.contains(m_reading.key(w));
        afterDeterminer = m_profile->determiners.contains(m_reading.key(w));
        sentenceStart = false;
        ++from;
    }
}

} // namespace corvane::detector
