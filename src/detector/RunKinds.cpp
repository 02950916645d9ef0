#include "detector/RunKinds.h"
#include "detector/AddressRules.h"
#include "detector/LookAlikeProducts.h"
#include "detector/LookAlikeRoomsAndItems.h"
#include "detector/OrganisationCues.h"
#include "detector/OrganisationsByKind.h"
#include "detector/OrganisationsThatSign.h"
#include "detector/PersonContexts.h"
#include "detector/PersonRoleCues.h"
#include "detector/PersonRules.h"
#include "detector/PersonVerbs.h"
#include "detector/PlaceCues.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <QRegularExpression>
#include <algorithm>

namespace corvane::detector {

/// The kind the run's words, the words around it and what it does say it is: none, where they say it is no name.
QList<NameTagHypothesis> RunKinds::kindOfRun(Run& run, const QList<NameToken>& out) const
{
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    const Word& first = run.first;
    const Word& last = run.last;
    // Nearly every run follows the word before it after a single blank, where no label's colon, no line's break
    // and no chat's dash stands: the rules that look for one there are asked only after another gap.
    run.blankBefore
        = from > 0 && first.start - m_words[from - 1].writtenEnd == 1 && m_text[m_words[from - 1].writtenEnd] == u' ';
    // So is a run followed by a blank and a letter, which closes no item of a list.
    run.letterAfter = last.writtenEnd + 1 < m_text.size() && m_text[last.writtenEnd] == u' '
        && m_text[last.writtenEnd + 1].isLetter();
    // Three rules read a run signed after a dash, the last character before it but blanks, which nearly every run
    // lacks: it is looked for once here, as each of them would first.
    qsizetype beforeRun = first.start - 1;
    while (beforeRun >= 0 && m_text[beforeRun] == u' ') {
        --beforeRun;
    }
    run.dashBefore = beforeRun >= 0 && (m_text[beforeRun] == u'\u2014' || m_text[beforeRun] == u'\u2013');
    // Two rules read a lone word only before a word of their own: "and" before "I", a verb of reaching someone.
    // One set holds both lists, and says no for the two at once before nearly every word.
    static const WordSet cuesAfter
        = WordSet(wordList(u"persons.conjunctionsBeforeMe")).unite(wordList(u"reading.germanReachingVerbs"));
    run.cueAfter = n == 1 && from + 1 < m_words.size() && cuesAfter.contains(m_reading.key(m_words[from + 1]));
    // A postal code before the run is digits, which the word before nearly every run does not open with.
    run.digitBefore = from >= 2 && m_text[m_words[from - 1].start].isDigit();
    QList<NameTagHypothesis> hypotheses;
    readByTheNounBefore(run, hypotheses) || readByItsLineOrSignature(run, hypotheses)
        || readByWhoItIsWith(run, hypotheses) || readByTheLists(run, hypotheses, out)
        || readAfterATitleOrAnArticle(run, hypotheses) || readAsAListedGivenName(run, hypotheses)
        || readByWhatOnlyPeopleDo(run, hypotheses, out) || readByAGreetingOrWhereItIs(run, hypotheses)
        || readUnknownWordsByTheirPlace(run, hypotheses);
    return hypotheses;
}

/// A noun before the run that says what it names: a house, a parish, a firm, a town, a kind of place.
bool RunKinds::readByTheNounBefore(Run& run, QList<NameTagHypothesis>& hypotheses) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    if (m_language == spanish && n == 2 && !run.sentenceStart && m_reading.lower(run.first) == u"casa"
        && !run.afterDeterminer && !run.last.possessive && !m_reading.commonWordsOnly(j - 1, j)
        && !l.places.contains(run.joined)) {
        // "la cena en Casa Lolo", "pedido a Casa Julia": a bar, a restaurant or a shop goes by the house of its
        // owner, where a house of common words is a kind ("Casa Rural") and the white one a landmark.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n <= 3 && run.cueBefore && m_placeCues.parishOfSaint(from)) {
        // "la paroisse Saint-Martin", "la parroquia de San Roque": a parish goes by its saint, whose town is
        // another.
        hypotheses = { { NameTag::organizationName, 0.85 } };
    } else if (run.afterOrganizationCue && (!m_reading.isStop(run.first) || run.articleFirm)
        && !l.places.contains(run.joined)) {
        // "la cooperativa Agrícola Benavente", "die Firma Hettenbach": the noun says what follows.
        hypotheses = { { NameTag::organizationName, 0.88 } };
    } else if (!m_profile->capitalsMarkNames && n <= 2 && !run.sentenceStart && run.unknownWords && from > 0
        && OrganisationCues::germanFirmPrepositions().contains(m_reading.key(m_words[from - 1]))
        && !m_words[from - 1].capitalised && !run.first.possessive && !run.last.possessive
        && !l.places.contains(run.joined) && !l.worldPlaces.contains(run.joined)
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && m_organisationCues.coinedGermanName(from, j)
        && !m_lookAlikeRoomsAndItems.madeWithGermanGoods(from, j)) {
        // "bei Elbtronik gekauft", "die Taschen von Tütenwerk": German nouns have capitals, but a common noun
        // after the preposition takes its article or is a word the dictionary holds; a word made up, or two
        // nouns joined that no dictionary holds together, is what a firm is named.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n <= 3
        // Only Spanish and French are read so, which the language says before three calls on every run do.
        && (m_language == spanish || m_language == french)
        && (m_placeCues.comesFrom(from) || m_placeCues.originBetweenCommas(from, j)
            || (n == 1 && run.unknownWords && m_addressRules.premisesOfATown(from) && m_reading.noWords(from, j)))
        && !m_reading.isStop(run.first) && !run.first.possessive && !run.last.possessive
        && !l.organizations.contains(run.joined) && !m_wordForms.hasOrganizationHead(from, j)
        && !m_wordForms.endsWithSuffix(from, j) && !l.given.contains(m_reading.key(run.first))
        && !TextReading::isAcronym(run.first) && !TextReading::departments().contains(m_reading.key(run.first))) {
        // "Viene de Tordesillas", "llegan de Benavente": where someone comes from or was born is a town, though
        // no list knows it.
        hypotheses = { { NameTag::placeName, 0.78 } };
    } else if (run.afterPlaceCue && !m_reading.isStop(run.first) && !l.organizations.contains(run.joined)) {
        // "the town of Ludlow", "la ciudad de Albacete": the noun says what follows.
        hypotheses = { { NameTag::placeName, 0.86 } };
    } else if (run.afterPreposition && m_placeCues.opensWithAKindOfPlace(from, j) && !run.afterTitle
        && !l.organizations.contains(run.joined) && !m_wordForms.hasOrganizationHead(from, j)
        && !m_wordForms.endsWithSuffix(from, j)) {
        hypotheses = { { NameTag::placeName, 0.84 } };
    } else {
        return false;
    }
    return true;
}

/// Where the run is written says whose it is: a form's field, a list of who came, a postcode, a mention, a message's
/// sender or signature, a household, a chat's speaker.
bool RunKinds::readByItsLineOrSignature(Run& run, QList<NameTagHypothesis>& hypotheses) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    // "Best regards,\nFRANK OSEI", "Mit freundlichen Grüßen\nKLAUS-DIETER SONNTAG": a letter signed in capitals
    // by a listed given name, alone on the line after its sign-off, where capitals would otherwise make a short
    // surname an acronym and the name a firm's.
    const auto inCapitals = [&] {
        for (qsizetype k = from; k < j; ++k) {
            const QStringView word = m_words[k].text;
            if (word.size() < 2
                || !std::all_of(word.begin(), word.end(), [](QChar c) { return c.isUpper() || c == u'-'; })) {
                return false;
            }
        }
        const QStringView first = m_reading.lower(run.first);
        const qsizetype hyphen = first.indexOf(u'-');
        return l.given.contains(m_reading.key(run.first))
            || (hyphen > 0 && l.given.contains(wordKey(first.first(hyphen))));
    };
    if (n >= 2 && n <= 3 && !run.blankBefore && !run.first.possessive && !run.last.possessive && inCapitals()
        && !l.organizations.contains(run.joined) && m_personContexts.aloneAfterSignOff(from, j, true)) {
        hypotheses = { { NameTag::personalName, 0.8 } };
        return true;
    }
    if (n <= 3 && !run.blankBefore
        && (m_placeCues.afterPlaceLabel(from)
            || (m_reading.opensLine(from) && m_reading.opensDateline(j - 1)
                && !l.given.contains(m_reading.key(run.first))
                && (l.places.contains(run.joined) || l.worldPlaces.contains(run.joined)
                    || (!m_wordForms.commonWordsOfAnyLanguage(from, j) && !m_reading.headsWhatFollows(j - 1)))))
        && !m_reading.isStop(run.first) && !l.organizations.contains(run.joined)
        && !m_wordForms.hasOrganizationHead(from, j) && !m_wordForms.endsWithSuffix(from, j)
        && !m_personContexts.looksLikePerson(from, j)) {
        // "Wohnort: Dassel", "Lieu de naissance : Vierzon", "Leisnig, den 3. März": a form's field or a
        // letter's dateline says a town follows, though a colon or the line's start hides the capital. A diary's
        // heading is dated too ("Tagebuch, 3. Januar", "Journal, 8 mars"): a common word there is no town.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (n <= 4 && !run.blankBefore && m_personContexts.labelsAPerson(from, j) && !m_reading.isStop(run.first)
        && !l.organizations.contains(run.joined) && !l.places.contains(run.joined)
        && !m_wordForms.hasOrganizationHead(from, j) && !m_wordForms.endsWithSuffix(from, j)) {
        // "Name: Berenike Stolzenfels", "Contacto: Remedios Vallejo", "Assignee: Ngozi Adeyemi": a form's field
        // or a header's says a person follows.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 4 && !run.letterAfter && m_personContexts.inAttendanceList(from, j) && !m_reading.isStop(run.first)
        && !l.organizations.contains(run.joined) && !l.places.contains(run.joined)
        && !m_wordForms.hasOrganizationHead(from, j) && !m_wordForms.endsWithSuffix(from, j)) {
        // "Présents : Bérénice Castagnol, Mamadou Sy, Gwendal ; excusée : …": every name of a list of who was
        // there or sent apologies is someone's, however far from its label.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 3 && run.digitBefore && m_addressRules.afterPostalCode(from) && !m_reading.isStop(run.first)
        && !l.organizations.contains(run.joined) && !m_wordForms.hasOrganizationHead(from, j)
        && !m_wordForms.endsWithSuffix(from, j)
        && (m_profile->capitalsMarkNames || m_placeCues.mayBeGermanTown(from))) {
        // "an 27404 Zeven", "à 75011 Paris": a postal code says a town follows.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (n <= 2 && run.first.start > 0 && m_text[run.first.start - 1] == u'@'
        && (run.first.start < 2 || !m_text[run.first.start - 2].isLetterOrNumber()) && !m_reading.isStop(run.first)
        && !l.organizations.contains(run.joined) && !l.neverNames.contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first)) && !TextReading::isAcronym(run.first)) {
        // "@Priyanka can you review the PR?": a chat's mention names someone.
        hypotheses = { { NameTag::personalName, 0.85 } };
    } else if (n <= 2 && run.unknownWords && !run.first.possessive && run.cueBefore
        && m_personVerbs.birthdayWish(from, j) && m_reading.noWords(from, j) && !TextReading::isAcronym(run.first)) {
        // "Happy Birthday Tegwen!!", "Joyeux anniversaire Bertille !": a birthday is someone's.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && !run.first.possessive && !run.last.possessive
        && ((run.cueBefore && m_personContexts.messageFrom(from, j))
            || (!run.blankBefore && m_personVerbs.ownsAnAction(from, j) && !m_reading.commonWordsOnly(from, j)
                && !PersonVerbs::pronouns().contains(m_reading.key(run.first))))
        && !m_reading.isStop(run.first) && !TextReading::isAcronym(run.first) && !l.organizations.contains(run.joined)
        && !l.neverNames.contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first)) && !m_reading.namesATeam(from, j)
        && !m_wordForms.hasOrganizationHead(from, j) && !m_wordForms.endsWithSuffix(from, j)) {
        // "Message from Caspian: could I swap…", "Respuesta de Paco: cambia la batería": whose message it is; and
        // "Action: Tendai to chase…", who is to do a minutes' action.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n >= 2 && n <= 3 && m_profile->capitalsMarkNames && !run.first.possessive && !run.last.possessive
        && run.dashBefore && m_personContexts.signsAfterDash(from, j)
        && (l.given.contains(m_reading.key(run.first)) || m_reading.noWords(from, from + 1)
            || (m_language == english && m_reading.properNameOnly(run.first)))
        && (m_reading.noWords(from + 1, j) || (n == 2 && run.last.initial)
            || (m_language == english && n == 2 && !m_reading.isStop(run.last)
                && (m_reading.properNameOnly(run.last)
                    || (l.family.contains(m_reading.key(run.last)) && !l.places.contains(m_reading.key(run.last))))))
        && !m_reading.namesATeam(from, j) && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first)
        && !l.organizations.contains(run.joined)) {
        // "— Ottavio Bianchi-Raines, Head of Sales", "— Maite S.", "— Rufus T.": a line or a review signed after
        // its dash, the surname's initial also a word. English holds many given names and surnames only with
        // their capital ("— Nell Tyson").
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && !run.first.possessive && run.dashBefore && m_personContexts.signsAfterDash(from, j)
        && (m_profile->capitalsMarkNames
                ? ((l.given.contains(m_reading.key(run.first)) && !l.givenWords.contains(m_reading.key(run.first)))
                    || m_reading.noWords(from, j)
                    || (l.given.contains(m_reading.key(run.first)) && run.first.writtenEnd == m_text.size())
                    || (m_language == english && m_reading.properNameOnly(run.first)
                        && !l.worldPlaces.contains(m_reading.key(run.first))))
                : (l.given.contains(m_reading.key(run.first)) && !l.givenWords.contains(m_reading.key(run.first))
                    && (m_reading.spellingsOf(run.first) & (germanWord | germanNoun)) == 0))
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first) && !m_reading.isTitle(run.first)
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && !l.places.contains(m_reading.key(run.first))
        && !l.organizations.contains(m_reading.key(run.first)) && !m_reading.namesATeam(from, j)) {
        // "We'd like a viewing on Saturday. — Ilsa": a message signed after its dash by a given name alone, by one
        // that is also a word where nothing follows it, by one English holds only with its capital ("— Nell, The
        // Loft"), and in German by one that is no noun; one signed by its office ("— Office", "— Finance") names
        // no one.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && m_profile->capitalsMarkNames && run.unknownWords && !run.first.possessive
        && run.first.writtenEnd == m_text.size() && run.dashBefore && m_personContexts.signsAfterDash(from, j)
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first)) && !m_reading.isTitle(run.first)
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first))
        && !PersonContexts::kinAndRoles().contains(m_reading.key(run.first))
        && !PersonVerbs::peoplesRoles().contains(m_reading.key(run.first))
        && !m_profile->greetings.contains(m_reading.key(run.first))
        && !(m_language == english ? m_personContexts.pluralOfAnyWord(run.first)
                                   : m_personContexts.pluralOfOwnWord(run.first))
        && !WordForms::hasAbstractEnding(run.first) && !m_reading.namesATeam(from, j)
        && !m_reading.isHeadWord(run.first)
        && !OrganisationsThatSign::signingOffices().contains(m_reading.key(run.first))) {
        // "Shall we meet at six? — Wren": a message signed at its very end, after its dash, by a word no list
        // gives anyone is signed by someone named with the word; an office signs with its own ("— Reception",
        // "— Office").
        hypotheses = { { NameTag::personalName, 0.78 } };
        run.readByWhatItDoes = true;
    } else if (n <= 2 && run.unknownWords && !run.first.possessive && !run.blankBefore
        && m_personContexts.aloneAfterSignOff(from, j)) {
        // "Thanks!\nJoaquim": a letter's sign-off, and its writer alone on the next line.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && !run.first.possessive && !run.last.possessive && run.first.sentenceStart
        && m_personContexts.signsAfterLastSentence(from, j)
        && ((l.given.contains(m_reading.key(run.first)) && !l.places.contains(run.joined))
            || (run.unknownWords && m_reading.noWords(from, j)))
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first) && !m_reading.isTitle(run.first)
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && !l.organizations.contains(run.joined)
        && !m_reading.namesATeam(from, j)) {
        // "Any chance before the weekend? Jenifer", "Running late, sorry. Tomasz x", "— Dusty (Treasurer)": a
        // message signed after its last sentence by a name, a given name that is a word too, alone there, or one
        // that no word of the message's own is.
        hypotheses = { { NameTag::personalName, 0.78 } };
    } else if (n <= 2 && run.lowerBefore && run.cueBefore
        && (m_reading.afterHousehold(from) || m_personVerbs.afterLifeEvent(from)) && !TextReading::isAcronym(run.first)
        && !m_reading.isStop(run.first) && !l.neverNames.contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first)) && !m_wordForms.hasOrganizationHead(from, j)
        && !m_wordForms.endsWithSuffix(from, j) && !l.places.contains(run.joined)
        && !l.organizations.contains(run.joined)) {
        // "— famille Lemoine", "la familia Sarmiento": a household goes by a surname, which no list needs to know
        // and which may be a word too; "el cumpleaños de Henar", "die Taufe von Jonte": whose day it is.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && run.lowerNext
        && ((run.cueAfter && m_personRules.joinedToMe(from)) || (!run.blankBefore && m_personVerbs.speaksInChat(from)))
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first) && !m_reading.isTitle(run.first)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && !l.places.contains(m_reading.key(run.first))
        && !l.organizations.contains(m_reading.key(run.first))
        && (((l.given.contains(m_reading.key(run.first)) || m_reading.noWords(from, j)) && run.cueAfter
                && m_personRules.joinedToMe(from))
            || (l.given.contains(m_reading.key(run.first)) && !l.givenWords.contains(m_reading.key(run.first))
                && m_personVerbs.speaksInChat(from))
            || ((m_reading.noWords(from, j) || l.given.contains(m_reading.key(run.first)))
                && m_personVerbs.speaksInChat(from) && m_personVerbs.repliesInChat(from + 1)))) {
        // "Ayaan: no worries, we're at the back": who says a chat's line, by a name no list knows too where the
        // line answers as people do ("Ragnhild: np, we'll start"), as by a given name that is also a word ("Jun:
        // yes, in the drive", "Nacho: yo"); and
        // "Lindiwe and I booked the cottage": whom the writer is one of two with.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && m_profile->capitalsMarkNames
        && ((run.lowerBefore && (m_personVerbs.introducesSelf(from, j) || m_personVerbs.metByChance(from)))
            || (run.lowerAfterRun
                && (m_personVerbs.takesAnAction(from, j) || (j == from + 1 && m_personVerbs.namesSelfHere(from)))))
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && !l.places.contains(m_reading.key(run.first))
        && !l.organizations.contains(m_reading.key(run.first))
        && ((l.given.contains(m_reading.key(run.first)) && !l.givenWords.contains(m_reading.key(run.first)))
            || m_reading.noWords(from, j)
            || (m_language == english && n == 1 && m_reading.noEnglishWord(run.first)
                && !m_reading.properNameOnly(run.first) && run.lowerBefore && m_personVerbs.introducesSelf(from, j)))) {
        // "hey it's Oğuz, new number", "Hola, soy Maider", "ran into Farouk at the allotments", "Halvard to fix the
        // booking form; Dotun to call the printer": who writes, whom one met, who is to do what. Who says who
        // they are in English may bear a name that is another language's word ("this is Senara at the vets").
        hypotheses = { { NameTag::personalName, 0.78 } };
    } else {
        return false;
    }
    return true;
}

/// A trade before a firm's name, someone from a firm, the thanks someone is given.
bool RunKinds::readByWhoItIsWith(Run& run, QList<NameTagHypothesis>& hypotheses) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    if (n == 2 && !run.afterTitle && !run.afterGreeting && m_organisationsByKind.tradeBeforeName(from, j)) {
        // "la facture de Nettoyage Bréhat", "el presupuesto de Ascensores Tajo": French and Spanish write their
        // common nouns in lower case, so one with its capital inside a sentence, before a name, opens a firm's.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n == 1 && m_language == english && !run.first.possessive && !run.afterDeterminer
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && !l.places.contains(m_reading.key(run.first))
        && !l.organizations.contains(m_reading.key(run.first))
        && (m_reading.noWords(from, j)
            || (!run.sentenceStart && !m_words[from].sentenceStart && !m_personContexts.labelEndsAt(from)))
        && m_personContexts.fromWhereSomeoneIs(from)) {
        // "Your agent is Verity from Harbourside Lets", "Fen from upstairs left a note", "Nazlı from our Talent
        // team": someone is from a firm, a team or the flat upstairs; what a product is from is a version.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2
        // The thanks are asked first: two words before the run say no for nearly every run, where the
        // dictionaries are dearer.
        && run.cueBefore && m_organisationsThatSign.thanked(from) && !run.first.possessive && !run.last.possessive
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first)
        && ((run.unknownWords && m_reading.noWords(from, j))
            || (n == 1 && l.family.contains(run.joined) && !l.places.contains(run.joined)
                && !l.worldPlaces.contains(run.joined) && !l.organizations.contains(run.joined)
                && !l.given.contains(run.joined)))
        && !l.neverNames.contains(m_reading.key(run.first))) {
        // "Merci à Rokia pour ses tests", "¡Gracias a Yurena por probarlo!", "Thanks to Tendai for the slides",
        // "zugewiesen an Veikko", "Thanks to Tolulope": thanks and tasks go to someone, by a name no list knows or
        // one the lists know only as a surname; "à Lyon" alone is a town.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else {
        return false;
    }
    return true;
}

/// What the lists hold the run's words as: a firm, a landform, a village, a town, the order of an East Asian name.
bool RunKinds::readByTheLists(Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype i = run.start;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    if (n == 1 && m_reading.isStop(run.first)) {
        // A sentence's first word, a weekday, a month.
    } else if (n == 1 && l.organizations.contains(run.joined) && l.given.contains(run.joined) && !run.first.possessive
        && m_reading.startsClause(from) && m_personVerbs.referredToByPronoun(from)) {
        // "Zara has a nut allergy, can she sit with Milo?": a brand named like someone is the someone "he" or
        // "she" goes on about; a shop is never either.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (l.organizations.contains(run.joined)
        || (m_wordForms.endsWithSuffix(from, j) && !m_organisationCues.commonNounsJoined(from, j)
            && !m_organisationsByKind.kindDescribed(from, j))
        || (n >= 2 && m_wordForms.hasOrganizationHead(from, j) && !run.afterTitle
            && !m_lookAlikeRoomsAndItems.goodsDescribed(from, j))
        || (n >= 2 && m_organisationCues.joinedByAmpersand(from, j))) {
        hypotheses = { { NameTag::organizationName, 0.9 } };
    } else if (m_profile->capitalsMarkNames && n >= 2 && !run.afterTitle
        && PlaceCues::landforms().contains(m_reading.key(run.last)) && !l.family.contains(m_reading.key(run.last))) {
        // "Victoria Falls", "Death Valley", "Bondi Beach": a name before a landform's word is the place's.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (m_language == english && n >= 2 && !run.afterTitle
        && PlaceCues::openGrounds().contains(m_reading.key(run.last)) && !l.given.contains(m_reading.key(run.first))
        && !run.first.possessive
        && (!PlaceCues::parksAndPiers().contains(m_reading.key(run.last)) || !m_reading.commonWordsOnly(from, j - 1))) {
        // "the pitch at Castle Fields", "Clapham Common", "Kew Gardens", "a visit to Lyme Park", "Brighton Pier":
        // the grounds a town names; "Gracie Fields" is someone, and "the Business Park" or "Village Green" a kind
        // of place with no name of its own.
        hypotheses = { { NameTag::placeName, 0.82 } };
    } else if (m_language == english && n == 2 && !run.afterTitle && !run.afterDeterminer
        && TextReading::villagePrefixes().contains(m_reading.key(run.first)) && !run.last.possessive
        && m_reading.noWords(from + 1, j) && !l.given.contains(m_reading.key(run.last))
        && !l.family.contains(m_reading.key(run.last)) && !l.organizations.contains(m_reading.key(run.last))) {
        // "Little Wittenham", "Great Dunmow", "East Grinstead": an English village told from its neighbour by the
        // word before its name, where no word follows it ("Little Mix", "West Ham").
        hypotheses = { { NameTag::placeName, 0.82 } };
    } else if (n == 1 && l.places.contains(run.joined) && l.given.contains(run.joined) && !run.first.possessive
        && ((m_reading.startsClause(from)
                && (m_personVerbs.followedBySayingVerb(from) || m_reading.followedByAct(from)
                    || m_reading.fromATeam(from)
                    || PersonRoleCues::shipped().promisesWhatOnlySomeoneDoes(m_text, run.first.end)))
            || (from > 0 && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
                && PersonVerbs::askingVerbs().contains(m_reading.key(m_words[from - 1]))))) {
        // "Devon drafts the proposal", "Florence asked for the figures", "ask Florence in accounts", "Florence will
        // send the deck": a county or a town drafts, asks, sends and is asked nothing, someone named like it does.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if ((l.places.contains(run.joined) || (run.townWithParticle && from == i)) && !run.afterTitle) {
        // "Frau Hagen", "Herr Minden": after a title a town's name is someone's.
        hypotheses = { { NameTag::placeName, run.afterPreposition ? 0.95 : 0.85 } };
        // "Nahia con el informe, Santiago con las alertas", "demande à Nancy, qui…": a town the lists know that is
        // also a common given name is someone where no preposition of place ("cerca de Santiago") stands before it.
        // A short line may be read in another language than its own, so every language's prepositions count.
        static const WordSet whereFrom = wordList(u"reading.whereFrom");
        if ((!run.afterPreposition
                && (m_lookAlikeProducts.namesAThingOfATown(from, j) || m_placeCues.townIsWhatAClauseSpeaksOf(j)))
            || m_lookAlikeProducts.townClosesAThingsName(from)) {
            hypotheses.clear();
        } else if (!run.afterPreposition && !run.afterPlaceCue && n == 1 && m_profile->capitalsMarkNames
            && l.commonGiven.contains(run.joined) && !run.first.possessive
            && !(run.lowerBefore && whereFrom.contains(m_reading.key(m_words[from - 1])))
            && !m_placeCues.endsJourney(from, out) && !m_placeCues.startsJourney(from, j)
            && !m_placeCues.followsPlaceInList(from, out)) {
            hypotheses = { { NameTag::personalName, 0.8 } };
        }
    } else if (n == 1 && !run.sentenceStart && l.placeWords.contains(run.joined) && from > 0
        && (m_profile->capitalsMarkNames ? run.afterPreposition
                                         : PlaceCues::placeWordsBefore().contains(m_reading.key(m_words[from - 1])))
        && !m_reading.nextIsNumber(j - 1)) {
        // "in Essen", "to Reading"; but "in Halle 2" is a hall, and "im Hof" a yard: a German preposition
        // that carries its article takes the noun.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (!m_profile->capitalsMarkNames && n >= 2
        && PlaceCues::germanPlacePrefixes().contains(m_reading.key(run.first))
        && !l.organizations.contains(run.joined)) {
        // "Bad Kissingen", "Sankt Wendel", "Neu Wulmstorf": German towns named with a prefix word.
        hypotheses = { { NameTag::placeName, 0.88 } };
    } else if (!m_profile->capitalsMarkNames && n == 2 && !run.sentenceStart
        && (m_addressRules.namesAStreet(from) || m_placeCues.namesALandmark(from))
        && !l.organizations.contains(run.joined)) {
        // "in der Freiburger Straße", "am Rosenthaler Platz", "Schloss Neuschwanstein".
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (!m_profile->capitalsMarkNames && n == 2 && !run.sentenceStart && m_placeCues.namesALandscape(from)
        && !l.organizations.contains(run.joined)) {
        // "die Lüneburger Heide", "im Bayerischen Wald", "am Starnberger See": an adjective keeps its
        // capital in German only as part of a name.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (run.unknownWords && !run.afterTitle && !run.afterDeterminer && run.cueBefore
        && m_personVerbs.afterEmploymentVerb(from)) {
        // "travaille pour Velorix", "trabaja en Tecnoval", "works for Quorvane": where someone works is
        // a firm, though the preposition also takes towns.
        hypotheses = { { NameTag::organizationName, 0.85 } };
    } else if (!m_profile->capitalsMarkNames && n == 1 && !run.sentenceStart && from > 0
        && !m_words[from - 1].capitalised
        && PlaceCues::germanTownOnlyPrepositions().contains(m_reading.key(m_words[from - 1]))
        && l.given.contains(m_reading.key(run.first)) && !l.givenWords.contains(m_reading.key(run.first))
        && !run.first.possessive && !m_reading.nextIsNumber(from)) {
        // "wohnen in Achim": nobody lives in a person, so a lone given name there is a town.
        hypotheses = { { NameTag::placeName, 0.75 } };
    } else if (n == 2 && run.afterPreposition && !m_words[from - 1].capitalised && !run.afterTitle
        && l.rareGiven.contains(m_reading.key(run.first)) && l.placeOpeningWords.contains(m_reading.key(run.first))
        && !l.family.contains(m_reading.key(run.last)) && !l.given.contains(m_reading.key(run.last))
        && !run.last.possessive) {
        // "geboren in Novi Sad", "moved to Nova Gorica": after a place preposition, a less common given name that
        // also opens towns' names, before a word that is nobody's name, opens a town.
        hypotheses = { { NameTag::placeName, 0.75 } };
    } else if (n == 1 && !run.afterDeterminer
        && !run.first.possessive
        // Only French and Spanish verbs are read for it, which the language says before the clause's start does.
        && (m_language == french || m_language == spanish) && m_reading.startsClause(from)
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first)
        && !l.places.contains(m_reading.key(run.first)) && !l.organizations.contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && (l.given.contains(m_reading.key(run.first)) || m_reading.noWords(from, j))
        && m_personVerbs.didWhatPeopleDo(from)) {
        // "; Wilson la revisó", "; Kader a relu le code", "; Baptiste s'en occupe": a clause opened by who did
        // what only people do, in French or Spanish, where the verb tells its subject is someone.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 2 && l.family.contains(m_reading.key(run.first)) && l.eastAsian.contains(m_reading.key(run.last))
        && !run.last.possessive && !run.afterDeterminer) {
        // "Zhou Xin", "Park Ji-yeon": Chinese and Korean names give the family name first.
        hypotheses = { { NameTag::personalName, 0.85 } };
    } else if (n == 3 && m_personContexts.vietnameseOrder(from)) {
        // "Nguyen Van Duc", "Madame Pham Thi Hoa": the family name first, then the middle name that tells a man's
        // from a woman's, then the given name, which may be a month's or a word ("Tran Thi Mai").
        hypotheses = { { NameTag::personalName, 0.9 } };
    } else {
        return false;
    }
    return true;
}

/// What a title, an article or a hyphen before a name says of it.
bool RunKinds::readAfterATitleOrAnArticle(Run& run, QList<NameTagHypothesis>& hypotheses) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    if (run.afterTitle && m_language == english && m_reading.commonWordsOnly(from, j) && from > 0
        && m_profile->titles.contains(m_reading.key(m_words[from - 1]))
        && !(m_words[from - 1].capitalised
            && (m_personVerbs.askedOrWith(from - 1) || m_personVerbs.followedBySayingVerb(j - 1)
                || m_personVerbs.followedByPersonOnlyVerb(j - 1)))) {
        // "Dr Pepper", "Mr Clean", "Lady Luck": after an English title, an English word that no list knows as a
        // surname names a drink, a product or a character, unless the sentence asks or tells them or has them say
        // or want what only people do ("Ask Ms. Frost", "Mrs. Bloom wants it"); French and Spanish surnames are
        // often words ("Mme Rivière"), and German ones too ("Frau Brand" in an English mail).
    } else if (run.afterTitle) {
        hypotheses = { { NameTag::personalName, 0.92 } };
    } else if (n >= 2
        && (l.given.contains(m_reading.key(run.first)) || run.first.initial
            || (run.firstHyphened && m_personContexts.hyphenatedGiven(run.first)))
        && !m_reading.isStop(run.last)
        && !(n == 2 && run.afterDeterminer && l.givenWords.contains(m_reading.key(run.first))
            && !l.family.contains(m_reading.key(run.last)))
        && !(run.afterDeterminer && m_personContexts.pluralOfCommonWordClosing(from, j))
        && !m_personContexts.givenWordBeforeCommonWord(from, j, run.afterGreeting)
        && !(n >= 3 && l.abroad.contains(m_reading.key(run.first)) && m_reading.commonWordsOnly(from + 1, j))
        // "ask the Ashby Rotary": after "the", a name no common list gives and a word no list holds as a
        // surname are a club's or a thing's; people go without the article, but a family goes by its surname's
        // plural ("the Ashby Smiths").
        && !(m_language == english && n == 2 && run.afterDeterminer
            && TextReading::articles().contains(m_reading.key(m_words[from - 1]))
            && !l.commonGiven.contains(m_reading.key(run.first)) && !l.family.contains(m_reading.key(run.last))
            && !(m_reading.lower(run.last).endsWith(u's')
                && l.family.contains(wordKey(m_reading.lower(run.last).chopped(1)))))
        && !(m_language == english && n == 2 && PlaceCues::placeKindSurnames().contains(m_reading.key(run.last))
            && !l.commonGiven.contains(m_reading.key(run.first)) && !l.givenWords.contains(m_reading.key(run.first))
            && !l.eastAsian.contains(m_reading.key(run.first)))) {
        // "the Autumn Release", "our Grace Period": after an article a given name that is also a word,
        // with no surname after it, names a thing. "Marlowe Fresh Produce": a less common given name before
        // two common words names a firm after its founder.
        hypotheses = { { NameTag::personalName, 0.9 } };
    } else if (n >= 2 && l.family.contains(m_reading.key(run.last)) && !m_reading.isStop(run.first)
        && !(run.afterDeterminer && TextReading::articles().contains(m_reading.key(m_words[from - 1])))
        && !(m_language == english && PlaceCues::placeKindSurnames().contains(m_reading.key(run.last)))) {
        // "the Town Hall", "the Great Hall": after an article, with no given name first, a surname is a hall's.
        // "Friends of Ashby Park", "Lowther Green": with no common given name first, a surname that is the word
        // for a kind of place closes the place's name.
        hypotheses = { { NameTag::personalName, 0.82 } };
    } else if (n == 1 && m_language == english && !run.afterDeterminer && !run.afterTitle && run.first.text.size() >= 3
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first) && !m_reading.isTitle(run.first)
        && !m_reading.isCodeIdentifier(run.first) && !m_personContexts.pluralOfAnyWord(run.first)
        && !l.places.contains(m_reading.key(run.first)) && !l.organizations.contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first))
        && !TextReading::monthsAndDays().contains(m_reading.key(run.first))
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !PersonContexts::kinAndRoles().contains(m_reading.key(run.first))
        && !PersonVerbs::peoplesRoles().contains(m_reading.key(run.first)) && !m_personVerbs.modifiesNoun(from)
        && !m_reading.nextIsNumber(from) && m_reading.aloneInItsWords(from)
        && ((!m_reading.startsClause(from) && m_personVerbs.askedOrWith(from))
            || (m_reading.startsClause(from) && from + 1 < m_words.size()
                && (m_personVerbs.followedBySayingVerb(from) || m_personVerbs.followedByPersonOnlyVerb(from)
                    || m_personVerbs.followedByModal(from) || m_personVerbs.thinksAsSomeone(from)
                    || m_personVerbs.actsAsSomeone(from, true) || m_reading.nextIsComma(from)
                    || (m_personVerbs.followedByVerbLike(from) && m_personVerbs.followedByVerbOfSomeone(from)
                        && !m_reading.lower(m_words[from + 1]).endsWith(u's')))))
        && m_reading.writtenLowerOnItsLine(from)) {
        // "Ask Storm about the roof after the storm", "Clay sent photos of the clay tiles": a word the same line
        // writes in lower case too has its capital for a reason other than the word's own, and a lone one is
        // someone's name. A clause's first word has its capital anyway, so there it must also do what people do.
        hypotheses = { { NameTag::personalName, 0.8 } };
        run.readByWhatItDoes = true;
    } else if (n == 1 && run.firstHyphened && m_personContexts.hyphenatedGiven(run.first) && !run.afterDeterminer
        && !run.first.possessive && (m_reading.startsClause(from) || m_reading.commaBefore(from))
        && m_personVerbs.followedByVerbLike(from) && !l.places.contains(m_reading.key(run.first))
        && !l.organizations.contains(m_reading.key(run.first))) {
        // "Jan-Hendrik schaut es sich an", "Marie-Laure a appelé": two given names joined by a hyphen, opening a
        // clause before its verb, are someone's; a street or a square is named after someone too ("place
        // Jean-Jaurès").
        hypotheses = { { NameTag::personalName, 0.85 } };
    } else {
        return false;
    }
    return true;
}

/// A given name the lists know, and what the words around it say against it.
bool RunKinds::readAsAListedGivenName(Run& run, QList<NameTagHypothesis>& hypotheses) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    if (n == 1 && l.given.contains(m_reading.key(run.first)) && !TextReading::shortWithInnerCapital(run.first)) {
        const bool wordLike = l.givenWords.contains(m_reading.key(run.first));
        if (wordLike && (!run.afterGreeting || run.first.sentenceStart) && !run.afterTitle
            && m_personVerbs.modifiesNoun(from)) {
            // "Frank feedback though", "Sterling job on the deck", "Heather grey or navy": a given name that is
            // also a word, right before a common noun with no verb, is the word describing it.
        } else if (run.afterGreeting) {
            hypotheses = { { NameTag::personalName, 0.92 } };
        } else if (run.sentenceStart && wordLike && !run.first.possessive
            && (m_personVerbs.followedBySayingVerb(from) || m_personVerbs.followedByModal(from)
                || m_personVerbs.thinksAsSomeone(from))) {
            // "Mason said he would come", "Mark will chase the supplier": a word says nothing and
            // promises nothing, someone does.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.sentenceStart && !run.first.possessive
            && (wordLike || l.rareGiven.contains(m_reading.key(run.first)))
            && m_personVerbs.actsAsSomeone(from, wordLike)) {
            // "Lavinia is covering the phones", "Wiebke hat heute frei", "Ignace s'occupe du devis", "Amber from
            // accounts asked": what the name does, or the team it is from, is someone's.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.sentenceStart && !run.first.possessive && m_language == english
            && (wordLike || l.rareGiven.contains(m_reading.key(run.first)))
            && m_personVerbs.followedByPresentOfSomeoneAndWhat(from)) {
            // "Hazel runs the reading group", "Posy brings the treats": what a clause's subject runs, keeps
            // or brings, in the present, is what someone does; "Time runs out" is no one.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.sentenceStart && !run.first.possessive
            && (wordLike || l.rareGiven.contains(m_reading.key(run.first)))
            && m_personVerbs.referredToByPronoun(from)) {
            // "Hunter fixed his bike", "Ivy said she'd call": what "he" or "she" goes on about is someone.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.sentenceStart && !run.first.possessive && !wordLike
            && l.rareGiven.contains(m_reading.key(run.first))
            && (m_reading.noWords(from, j) || m_reading.properNameOnly(run.first))
            && m_personVerbs.followedByVerbLike(from) && m_personVerbs.followedByVerbOfSomeone(from)) {
            // "Ousmane contacte l'imprimerie", "Jannis fährt mit dem Zug": a less common given name that is no
            // word of any language, before its verb; a product's name is mostly a word ("Orion launches"). A name
            // the English dictionaries hold only with its capital is no word either ("Osman will chase it").
            hypotheses = { { NameTag::personalName, 0.78 } };
        } else if (run.sentenceStart && wordLike && !run.first.possessive && m_personContexts.pairedWithSomeone(from)) {
            // "Grace and Femi are on hot food", "Hope y Yerlan llegan hoy": joined to a given name that is no
            // word, as the subject the verb after both has; two words join two words ("Amber and Ruby").
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.sentenceStart && wordLike && !run.first.possessive && m_personVerbs.followedByClitic(from)) {
            // "Dolores me mandó el enlace", "Claire m'a appelé": what does something to me or us is someone.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.sentenceStart && !run.first.possessive && !l.places.contains(m_reading.key(run.first))
            && !l.organizations.contains(m_reading.key(run.first)) && !l.neverNames.contains(m_reading.key(run.first))
            && m_personVerbs.followedByThirdPersonVerb(from)
            && !(wordLike && m_language == german
                && PersonRoleCues::shipped().comesAsATimeOfYear(m_text, run.first.start, run.first.end))) {
            // "Soledad propone cambiar de gestoría", "Aimé arrive à 5 h", "Talke zeigt die Suche": French and
            // Spanish give a common noun its article as a clause's subject, and German its capital, so a given
            // name right before a verb in the third person is someone, though the name is a word too.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.sentenceStart && wordLike && run.first.possessive && m_language == english
            && m_personVerbs.ownedBySomeone(from)) {
            // "Gemma's laptop needs a charger": what a word owns is a time of it ("Summer's end"), what someone
            // owns is a thing.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.sentenceStart && !run.first.possessive && !wordLike && m_reading.noCommonWords(from, j)
            && !l.places.contains(m_reading.key(run.first)) && !l.organizations.contains(m_reading.key(run.first))
            && m_personRules.addressedWithoutComma(from)) {
            // "Roisin can you reprint?", "Callixte you are a star": someone spoken to by name before "you".
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.sentenceStart && !run.first.possessive
            && (m_personRules.addressedByComma(from) || (!wordLike && m_personContexts.opensMessageAddressed(from)))) {
            // "Esteban, ¿puedes buscar…", "Baptiste, tu peux…", "Gwenvaël, le train a du retard": someone
            // addressed.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.sentenceStart && !run.first.possessive && from > 0 && m_personContexts.signsOffText(from)
            && (l.commonGiven.contains(m_reading.key(run.first)) || wordLike || !m_reading.properNameOnly(run.first))
            && !l.places.contains(m_reading.key(run.first)) && !l.organizations.contains(m_reading.key(run.first))
            && !l.neverNames.contains(m_reading.key(run.first))) {
            // "See you on the 11th. Priyanka", "Bis morgen! Wiebke": a message signed by a given name alone, as
            // its last sentence; a less common one that is a word or a myth's ("Orion") may be a product's.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.afterDeterminer || (wordLike && m_wordForms.afterGermanContraction(from))
            || ((wordLike || (l.rareGiven.contains(m_reading.key(run.first)) && !run.first.possessive))
                && run.sentenceStart)) {
            // "the Frank feedback", "an Amber alert", "Grace period ends": words, unless a greeting,
            // title or surname says otherwise.
        } else if (wordLike && !m_profile->capitalsMarkNames && l.bareNounsGerman.contains(m_reading.key(run.first))) {
            // "Sommer und Winter": in German the capital is the noun's, so only a title, a greeting or a
            // surname makes it someone.
        } else if (wordLike) {
            // Inside a sentence a capital says more: "reviewed it with Carol".
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (run.first.possessive) {
            hypotheses = { { NameTag::personalName, 0.85 } };
        } else {
            hypotheses = { { NameTag::personalName, run.sentenceStart ? 0.78 : 0.86 } };
        }
    } else {
        return false;
    }
    return true;
}

/// A name no list knows, read by what it does, says and is asked as only people are.
bool RunKinds::readByWhatOnlyPeopleDo(Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    // A listed name there is someone's: German gives a noun its article, and an English name that is a word too
    // ("Can Brand send it?") does what people do. A name no list holds needs that act in German; the English reading
    // of such names is its own.
    // Asked of most runs of one word, few of which follow a sentence's first word: the verb is looked for first.
    const auto askedAboutAfterTheQuestionsVerb = [&] {
        const PersonContexts::QuestionsVerb verb = m_personContexts.verbAQuestionOpensWithBefore(from);
        if (!verb.opens) {
            return false;
        }
        const WordKey& key = m_reading.key(run.first);
        if (l.places.contains(key) || l.organizations.contains(key) || l.neverNames.contains(key)
            || TextReading::isAcronym(run.first) || PersonVerbs::pronouns().contains(key)) {
            return false;
        }
        const bool listed = l.family.contains(key) || l.given.contains(key);
        return verb.german ? listed || (verb.act && run.unknownWords && m_reading.noWords(from, j))
                           : listed && (verb.act || m_reading.noWords(from, j));
    };
    if (n <= 3 && run.unknownWords && m_profile->capitalsMarkNames && !TextReading::isAcronym(run.first)
        && !m_reading.isStop(run.first) && !l.neverNames.contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first)) && !m_reading.commonWordsOnly(from, j)
        && m_organisationCues.actsAsAFirm(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n <= 2 && m_language == english && m_reading.startsClause(from) && run.unknownWords
        && !run.first.possessive && !run.last.possessive && m_reading.noCommonWords(from, j)
        && !TextReading::isAcronym(run.first) && !TextReading::isAcronym(run.last) && !m_reading.namesATeam(from, j)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && m_personVerbs.referredToByPronoun(j - 1)) {
        // "Lyle fixed his bike", "Tavish Pennock said he'd come": a name no list knows, and that is no common word,
        // that "he" or "she" goes on about. The pronouns are English, which is asked first: German's capitalised
        // nouns would each be looked up in the dictionaries for nothing.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && m_reading.startsClause(from) && run.unknownWords
        && !run.first.possessive && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first)
        && !m_reading.isTitle(run.first) && run.first.text.size() >= 3 && !m_reading.namesATeam(from, j)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first))
        && !PersonContexts::kinAndRoles().contains(m_reading.key(run.first))
        && !PersonVerbs::peoplesRoles().contains(m_reading.key(run.first))
        && !m_personContexts.pluralOfAnyWord(run.first)
        && (m_personVerbs.thinksAsSomeone(from)
            || (m_personVerbs.followedBySayingVerb(from) && m_personVerbs.referredToByPronoun(from)))) {
        // "Dot said she would bring the cake", "Temperance thinks it's the cert": a word no list gives anyone,
        // saying what "he" or "she" then goes on about, or thinking, which only people do; a team, a relative
        // or a role says and thinks too ("Legal thinks", "Mum said she…") and names no one.
        hypotheses = { { NameTag::personalName, 0.76 } };
        run.readByWhatItDoes = true;
    } else if (n <= 2 && run.unknownWords && m_profile->capitalsMarkNames && m_reading.startsClause(from)
        && !run.first.possessive && m_reading.noWords(from, j) && !TextReading::isAcronym(run.first)
        && !TextReading::isAcronym(run.last) && !m_reading.namesATeam(from, j)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first)) && m_personVerbs.actsAsSomeone(j - 1, false)) {
        // "Keoni is chasing them", "Ulvhild left the keys": a name no list knows and no dictionary holds, doing
        // what people do; a common word ("Finance is covering") or a product named with one stays a word.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == german && run.unknownWords && !run.first.possessive
        && ((m_reading.startsClause(from) && m_personVerbs.actsAsSomeoneInGerman(from))
            || (!run.afterDeterminer && run.cueAfter && m_wordForms.reachedInGerman(from)))
        && m_reading.noWords(from, j) && !TextReading::isAcronym(run.first) && !m_reading.namesATeam(from, j)
        && !m_wordForms.looksLikeNoun(run.first) && !m_wordForms.isBareGermanNoun(m_reading.lower(run.first))
        && indexOfChar(run.first.text, u'-') < 0 && !m_wordForms.joinsTwoGermanWords(run.first)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))) {
        // What people do is asked first, the dictionaries last: German's nouns are many.
        // "Imko ist krank", "Wübke übernimmt den Stand": German gives its nouns capitals too, but a noun is a word
        // of the dictionary or two of them joined ("Kundenservice ist heute zu", "Zoom-Link kommt"); a name no
        // dictionary holds, doing what people do, is someone's.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && m_reading.startsClause(from) && run.unknownWords
        && !run.first.possessive
        && (m_reading.noWords(from, j) || (m_reading.noEnglishWord(run.first) && !m_reading.properNameOnly(run.first)))
        && !TextReading::isAcronym(run.first) && !m_reading.isCodeIdentifier(run.first)
        && !m_reading.namesATeam(from, j) && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && indexOfChar(run.first.text, u'-') < 0
        && !m_reading.joinsTwoEnglishWords(run.first) && m_personVerbs.followedByPresentOfSomeone(from)) {
        // "Tamsanqa does the banking", "Ochuko brings the milk": a clause's subject by a name no list knows and
        // no dictionary holds, before what people do in the present.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n <= 2 && m_language == english && m_reading.startsClause(from) && run.unknownWords
        && !run.first.possessive && !run.last.possessive && m_reading.noWords(from, j)
        && !TextReading::isAcronym(run.first) && !TextReading::isAcronym(run.last)
        && !m_reading.isCodeIdentifier(run.first) && !m_reading.namesATeam(from, j)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && !m_reading.joinsTwoEnglishWords(run.first)
        && m_personVerbs.followedByPastOfSomeone(j - 1)) {
        // "Chukwudi got the crash rate down", "Ayotunde sorted the quotes": a clause's subject by a name no list
        // knows and no dictionary holds, before a verb in the past that people do; programs crash, fail and
        // update, which says nothing of who.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 2 && m_profile->capitalsMarkNames && m_reading.startsClause(from) && !run.first.possessive
        && !run.last.possessive && m_reading.noWords(from + 1, j) && !TextReading::isAcronym(run.first)
        && !TextReading::isAcronym(run.last)
        && (m_reading.noWords(from, from + 1)
            || (l.given.contains(m_reading.key(run.first)) && !l.givenWords.contains(m_reading.key(run.first))))
        && !m_reading.isKnownWord(run.last) && m_personVerbs.followedByVerbLike(j - 1)) {
        // "Obinna Kaveh won the award": a given name or a name that is no word, then a surname that is no word, as
        // a clause's subject before its verb; "Chupa Chups y Conguitos" is a list of goods.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && run.sentenceStart && run.unknownWords && !run.first.possessive
        && (m_personRules.addressedByComma(from)
            || (m_language != spanish && m_personContexts.opensMessageAddressed(from, true)))
        && !TextReading::isAcronym(run.first) && m_reading.noWords(from, j)
        && !PersonContexts::exclamations().contains(m_reading.key(run.first))
        && !m_reading.joinsTwoEnglishWords(run.first) && !m_wordForms.joinsTwoGermanWords(run.first)) {
        // "Wiremu, can you send the slides?", "Feargus, the van is booked": someone addressed, by a name that is no
        // word. Spanish opens a message with a verb as often ("Quedamos, pues"), whose forms the dictionary,
        // holding each word once in its plain form, does not know.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && m_reading.startsClause(from) && !run.first.possessive
        && !run.afterDeterminer && l.worldPlaces.contains(run.joined) && !l.places.contains(run.joined)
        && !l.organizations.contains(run.joined) && !TextReading::isAcronym(run.first)
        && !l.neverNames.contains(m_reading.key(run.first)) && m_personVerbs.saidToBeSomeonesRole(from)) {
        // "Winslow is the contact": a town of the general gazetteer is nobody's contact or designer, someone
        // named like it is.
        hypotheses = { { NameTag::personalName, 0.78 } };
    } else if (n == 1 && m_language == english && m_reading.startsClause(from)
        && (run.unknownWords
            || (l.family.contains(m_reading.key(run.first)) && !l.given.contains(m_reading.key(run.first))
                && !l.places.contains(m_reading.key(run.first)) && !l.organizations.contains(m_reading.key(run.first))))
        && !run.first.possessive && !TextReading::isAcronym(run.first) && !m_reading.isCodeIdentifier(run.first)
        && m_reading.noEnglishWord(run.first) && !m_reading.namesATeam(from, j)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && indexOfChar(run.first.text, u'-') < 0
        && !m_reading.joinsTwoEnglishWords(run.first)
        && (m_personVerbs.followedByModal(from) || m_personVerbs.saidToBeSomeonesRole(from))) {
        // "Juno is your artist": what only people are says so too. "Nell will grab it", "Winnow will do the
        // stencil": a clause opened by a name that is no English word, which no list holds or one holds only as a
        // surname, before what it will or can do. English names its products with words mostly ("Orion will
        // launch"), which a given name's list holds; a word made of two words ("Mailchimp") or with a hyphen
        // ("Check-in") is a thing's.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && run.sentenceStart && run.unknownWords && m_profile->capitalsMarkNames && !run.first.possessive
        && m_personVerbs.followedByPersonOnlyVerb(from)) {
        // "Zoraida asked for the figures", "Quentaine s'occupe du devis": a name no list knows, doing what only
        // people do. German nouns have capitals and say things too ("Wetterbericht sagt Regen an").
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && run.unknownWords && m_profile->capitalsMarkNames && !run.first.possessive
        && (m_personContexts.listedWithSomeone(from, true) || m_personContexts.listedWithSomeone(from, false)
            || m_personVerbs.pairActs(from))) {
        // "Yannick et Aïcha sont en déplacement", "Nkechi and Chiara are presenting": a name no list knows,
        // listed beside someone's given name.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && !run.first.possessive && m_profile->capitalsMarkNames && !TextReading::isAcronym(run.first)
        && (l.family.contains(m_reading.key(run.first)) || (run.unknownWords && m_reading.noWords(from, j)))
        && !l.places.contains(m_reading.key(run.first)) && !l.organizations.contains(m_reading.key(run.first))
        && m_personContexts.clauseLikeThePersonsBefore(from, out)) {
        // "Harriet opened the meeting, Obi presented the figures, Lucan took notes": clauses listed side by side,
        // each opened by who did what, the first by someone found.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && m_reading.startsClause(from) && !run.first.possessive
        && (l.family.contains(m_reading.key(run.first)) || (run.unknownWords && m_reading.noWords(from, j)))
        && !TextReading::isAcronym(run.first) && !l.places.contains(m_reading.key(run.first))
        && !l.organizations.contains(m_reading.key(run.first)) && m_personContexts.fromAFirm(from)) {
        // "Fraser from Ellwood Brandt Recruitment called": someone from a firm, by a surname or a name that is
        // no word.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && run.unknownWords && !run.first.possessive && m_language == english
        && m_personContexts.subjectOfQuestion(from, j - 1) && m_reading.noWords(from, j)
        && !TextReading::isAcronym(run.first) && !TextReading::isAcronym(run.last) && !run.first.initial
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && !l.neverNames.contains(m_reading.key(run.last))
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))) {
        // "Where did Zaid leave the keys?", "Has Tendai sent it?", "Did Tendai Osei reply?": a question's subject,
        // between its auxiliary and its verb, by a name no dictionary holds.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && !run.first.possessive && askedAboutAfterTheQuestionsVerb()) {
        // "Hat Sommer die Abrechnung geschickt?", "Did Okafor reply?": whom a question asks about,
        // straight after the verb it opens with, which is no part of the name.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && run.unknownWords && !run.first.possessive && m_language == english && from >= 2
        && m_reading.lower(m_words[from - 1]) == u"by"
        && (!m_words[from - 2].capitalised || m_words[from - 2].sentenceStart)
        && PersonVerbs::doneBySomeone().contains(m_reading.key(m_words[from - 2]))) {
        // "Minutes taken by Esmé", "approved by Tobenna": what people write, sign and chair is done by someone;
        // "powered by Quorbix" is not.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && run.unknownWords && !run.first.possessive && m_language == english && from >= 2
        && m_reading.lower(m_words[from - 1]) == u"to" && m_personVerbs.directedAtSomeone(from - 2)
        && !TextReading::hasEnglishTownEnding(run.first)) {
        // "Thanks to Tobiah", "Questions to Kasia", "forward this to Aoibheann": what is said, asked or handed to
        // someone goes to a person, where parcels go to towns.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (const bool surnameOnly = n == 1 && !run.unknownWords && !run.sentenceStart
                   && l.family.contains(m_reading.key(run.first)) && !l.places.contains(m_reading.key(run.first))
                   && !l.organizations.contains(m_reading.key(run.first))
                   && (m_reading.noWords(from, j) || m_reading.properNameOnly(run.first));
               n == 1 && (run.unknownWords || surnameOnly) && !run.first.possessive && m_profile->capitalsMarkNames
               && !run.sentenceStart
               && (m_personVerbs.askedByName(from) || (surnameOnly && m_personVerbs.writtenToByName(from)))
               && !TextReading::isAcronym(run.first) && !WordForms::hasAbstractEnding(run.first)
               && !TextReading::departments().contains(m_reading.key(run.first))
               && !l.neverNames.contains(m_reading.key(run.first))
               && !TextReading::addressNouns().contains(m_reading.key(run.first))
               && !PersonVerbs::pronouns().contains(m_reading.key(run.first))) {
        // "I've asked Dwayne at Harrow Glass", "Llama a Txema al móvil": one asks, calls and thanks people, by a
        // name no list knows or one the lists know only as a surname ("add Babatunde to the channel"), which the
        // English dictionary may hold with its capital as a firm's ("demander à Dupont"). One writes and speaks to
        // firms and towns too, but to a surname no list gives a place or a firm only as to someone ("écrire à
        // Dupont", "write to Dupont").
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && run.unknownWords && !run.first.possessive && m_profile->capitalsMarkNames
        && !TextReading::isAcronym(run.first) && !WordForms::hasAbstractEnding(run.first)
        && m_personContexts.listedAfterPerson(from, out)) {
        // "Questions to Kasia or Wojtek", "Present: Dagny, Torvald, Ingrid": a name no list knows, listed after
        // someone, is someone too.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else {
        return false;
    }
    return true;
}

/// Someone addressed, greeted or signed off, and where one goes, works or is.
bool RunKinds::readByAGreetingOrWhereItIs(Run& run, QList<NameTagHypothesis>& hypotheses) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    if (n == 1 && !run.first.possessive && m_reading.commaBefore(from) && m_personRules.addressedAtTheEnd(from)
        && !TextReading::isAcronym(run.first)
        && (run.unknownWords
                ? m_reading.noWords(from, j)
                : (l.given.contains(m_reading.key(run.first)) && !l.places.contains(m_reading.key(run.first))))) {
        // "Bonnes vacances, Ysée !": a short wish that ends by addressing someone; "Great work, Everyone!" ends
        // with a word.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1
        && !run.first.possessive
        // An English reading only: the language is asked before the call.
        && m_language == english && m_personRules.addressedAfterAReply(from) && !TextReading::isAcronym(run.first)
        && !m_reading.isStop(run.first) && !m_reading.isTitle(run.first)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !TextReading::addressNouns().contains(m_reading.key(run.first))
        && !PersonContexts::kinAndRoles().contains(m_reading.key(run.first))
        && !PersonVerbs::peoplesRoles().contains(m_reading.key(run.first))
        && !m_profile->greetings.contains(m_reading.key(run.first)) && !l.neverNames.contains(m_reading.key(run.first))
        && !l.places.contains(m_reading.key(run.first)) && !l.organizations.contains(m_reading.key(run.first))
        && (run.unknownWords ? m_reading.noWords(from, j) || (m_reading.spellingsOf(run.first) & englishProperName) != 0
                             : l.given.contains(m_reading.key(run.first)))) {
        // "Fine, Cliff. We'll meet on the Wednesday": whom a short reply ends on is whom it answers, by a name no
        // list knows or one the English dictionary holds with its capital ("Cliff"), a word though it is.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && run.unknownWords && !run.first.possessive && m_reading.commaBefore(from)
        && m_personContexts.signsOffLine(from)) {
        // "Grüße aus Wolfsburg, Hinnerk", "Thanks for today, Oisín": a line a greeting opens, signed.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && run.first.possessive && l.family.contains(m_reading.key(run.first))) {
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && run.afterGreeting
        && (m_reading.nextIsComma(j - 1)
            || (m_reading.closesSentence(j - 1) && from > 0 && run.first.start - m_words[from - 1].writtenEnd == 1
                && m_text[run.first.start - 1] == u' ')
            || (from > 0 && m_reading.commaBefore(from)
                && (m_reading.noWords(from, j) || l.given.contains(m_reading.key(run.first)))
                && m_personContexts.roleInBracketsCloses(j - 1)))
        && !TextReading::addressNouns().contains(m_reading.key(run.first))
        && !(m_language == german && run.unknownWords && (m_reading.spellingsOf(run.first) & germanNoun) != 0)) {
        // "Thanks Nell.": a greeting or thanks right before the word that closes the sentence greets someone; a
        // letter signed after the greeting's comma may be signed by a team ("Cheers, Marketing"), and by someone
        // with their role in brackets after ("Best, Ezinne (Support Engineer)"). German greets a group by its noun
        // ("Liebe Nachbarn,", "Hallo Kollegen"), which no name list holds.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && run.afterGreeting && !run.first.possessive && from > 0 && m_reading.commaBefore(from)
        && (run.first.writtenEnd == m_text.size() || m_text[run.first.writtenEnd] == u'\n')
        && l.family.contains(run.joined) && !l.places.contains(run.joined) && !l.worldPlaces.contains(run.joined)
        && !l.organizations.contains(run.joined) && !TextReading::addressNouns().contains(m_reading.key(run.first))) {
        // "Un abrazo, Puri", "Best wishes, Okafor": a letter signed off by a name the lists know only as a
        // surname, alone at the end of its line.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && run.afterFirmPreposition && !run.sentenceStart && run.unknownWords
        && m_placeCues.atSomeonesHome(from)) {
        // "je les ai laissées chez Nassim", "tu viens ce soir chez Ombeline ?": where one goes for the evening or
        // leaves one's things is someone's home.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n <= 3 && run.unknownWords && !run.first.possessive
        && !run.last.possessive
        // What the firm is dealt with by is asked before the lists: it reads only the words around the run, and
        // says no to nearly every run and to every German one.
        && ((!run.sentenceStart && m_language == english && m_organisationCues.dealtWithAsAFirm(from, j))
            || (m_profile->capitalsMarkNames && m_organisationCues.deliversGoods(from, j)))
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && !m_reading.namesATeam(from, j)
        && !l.places.contains(run.joined) && !l.placeWords.contains(run.joined) && !l.worldPlaces.contains(run.joined)
        && !(n == 1 && TextReading::hasEnglishTownEnding(run.first)) && !m_reading.nextIsNumber(j - 1)) {
        // "a quote from Harlow Fabrications", "held with Tenancy Guard": a firm, though named with words; a
        // carrier's service with its number ("via Parcelforce Express 24") is what the firm sells.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (run.afterFirmPreposition && !run.sentenceStart && run.unknownWords && m_placeCues.outdoorsAt(from)) {
        // "the first dip is at Kilkee", "stuck in traffic at Tregony": where one swims, walks or is held up on the
        // road is a village or a beach, not a firm one works at.
        hypotheses = { { NameTag::placeName, 0.8 } };
    } else if (m_language == english && n == 1 && run.afterFirmPreposition && !run.sentenceStart
        && !run.first.possessive && !m_reading.isStop(run.first) && !l.organizations.contains(run.joined)
        && (l.worldPlaces.contains(run.joined)
            || (run.unknownWords
                && (TextReading::hasEnglishTownEnding(run.first) || PlaceCues::hasGaelicTownOpening(run.first))))) {
        // "she was at Tenby last week", "the swim is at Bexton at seven", "stuck at Ballycarney": after "at", a
        // name no list knows as a firm's that a list knows as a town's, or that ends as English towns do or opens
        // as Irish, Scottish and Welsh ones do, is where one is; coined firms' names seldom end or open so.
        hypotheses = { { NameTag::placeName, 0.78 } };
    } else if (m_profile->capitalsMarkNames && run.afterFirmPreposition && !run.sentenceStart && run.unknownWords
        && !m_placeCues.atAnEvent(from) && !(n == 1 && m_reading.commonWordsOnly(from, j))) {
        // "at Quorvane", "chez Vertbois": a name no list knows where one is or works; "at Parents' Evening" and
        // "at Mum's" are a word of the language, an event and a home.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n == 3 && run.afterGreeting && m_reading.closesSentence(j - 1) && !run.first.possessive
        && !run.last.possessive && (l.given.contains(m_reading.key(run.first)) || m_reading.noWords(from, from + 1))
        && (l.family.contains(m_reading.key(m_words[from + 1])) || m_reading.noWords(from + 1, from + 2))
        && !TextReading::isAcronym(run.first) && !TextReading::isAcronym(run.last) && !m_reading.isStop(run.last)
        && !m_reading.isHeadWord(run.last) && !m_reading.isSuffix(run.last)
        && !l.organizations.contains(m_reading.key(run.last)) && !l.places.contains(m_reading.key(run.last))
        && !m_wordForms.hasOrganizationHead(from, j) && !m_wordForms.endsWithSuffix(from, j)
        && !m_reading.namesATeam(from, j)) {
        // "Atentamente, Nicéforo Cuautle Huerta", "Un abrazo, Quirze Albadalejo Prado": a letter signed by a given
        // name and two surnames, as Spanish names go, the second often a word too ("Huerta", "Prado").
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else {
        return false;
    }
    return true;
}

/// Unknown words read by where they stand: a name's two words, a German town after its preposition, a firm one works
/// at, the plural of a common word.
bool RunKinds::readUnknownWordsByTheirPlace(Run& run, QList<NameTagHypothesis>& hypotheses) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    if (n == 2 && !run.sentenceStart && run.unknownWords && !run.afterDeterminer && from > 0
        && (m_profile->personCues.contains(m_reading.key(m_words[from - 1]))
            || (run.afterGreeting && !m_reading.namesATeam(from, j)))
        && !m_lookAlikeRoomsAndItems.goodsDescribed(from, j)
        && (m_profile->capitalsMarkNames
            || (!m_wordForms.looksLikeNoun(run.first) && !m_wordForms.looksLikeNoun(run.last)))) {
        // Two unknown capitalised words inside a sentence are most often someone's name; in German,
        // where nouns have capitals too, only when neither has a noun's ending.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 2 && run.unknownWords && !run.afterDeterminer && m_personVerbs.followedByPersonVerb(j - 1)
        && !m_reading.namesATeam(from, j)
        && (m_profile->capitalsMarkNames
            || (!m_wordForms.looksLikeNoun(run.first) && !m_wordForms.looksLikeNoun(run.last)))) {
        // "Aoife Brennan said", "Ximena Olazábal trabaja": what the two words do is what people do.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (!m_profile->capitalsMarkNames && n == 1 && !run.sentenceStart && from > 0
        && (PlaceCues::placeWordsBefore().contains(m_reading.key(m_words[from - 1]))
            || m_reading.lower(m_words[from - 1]) == u"zu")
        && m_placeCues.looksLikeGermanPlace(run.first) && !l.bareNounsGerman.contains(m_reading.key(run.first))) {
        // "aus Trossingen", "nach Wittenhagen": German nouns have capitals too, but town names have
        // endings of their own.
        hypotheses = { { NameTag::placeName, 0.8 } };
    } else if (!m_profile->capitalsMarkNames && n <= 2 && !l.places.contains(run.joined)
        && ((!run.sentenceStart && m_placeCues.germanTownAfterPreposition(from, j))
            || (run.sentenceStart && n == 1 && m_placeCues.mayBeGermanTown(from) && !m_reading.isKnownWord(run.first)
                && (m_reading.lowerAfter(from).text == u"liegt" || m_reading.lowerAfter(from).text == u"grenzt"
                    || m_placeCues.describesTown(from)))
            // The verb before is asked first: few words follow one, and the town's shape is the dearer reading.
            || (!run.sentenceStart && n == 1 && m_placeCues.afterTravelVerb(from) && m_placeCues.mayBeGermanTown(from)
                && !m_reading.isKnownWord(run.first))
            || (n == 1
                && ((run.sentenceStart && m_personVerbs.followedByFiniteVerb(from))
                    || (!run.sentenceStart && run.cueBefore && m_placeCues.afterTownVerb(from)))
                && !m_reading.isKnownWord(run.first) && m_placeCues.hasTownEnding(from))
            || (n == 1 && !run.sentenceStart && from > 0 && !m_words[from - 1].capitalised
                && m_reading.lower(m_words[from - 1]) == u"für" && !m_reading.isKnownWord(run.first)
                && m_placeCues.hasTownEnding(from, true)))) {
        // "nach Zeven", "aus Jever": German nouns have capitals, but few stand after these prepositions
        // without an article, so a capitalised word there that is none of them is a town.
        hypotheses = { { NameTag::placeName, 0.75 } };
    } else if (!m_profile->capitalsMarkNames && n <= 2 && !run.sentenceStart && run.unknownWords && run.cueBefore
        && m_placeCues.germanFirmAfterBei(from, j)) {
        // "arbeitet bei Velorix", "bei Elbtronik gekauft": where someone works or buys is a firm.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (m_profile->capitalsMarkNames && run.afterPreposition && !run.sentenceStart
        && !m_reading.isStop(run.first) && !run.afterDeterminer
        && !TextReading::ofWords().contains(m_reading.key(m_words[from - 1])) && !WordForms::hasAbstractEnding(run.last)
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first))
        && !(n == 1 && m_personContexts.pluralOfCommonWord(run.first)) && !m_placeCues.prepositionSaysNoPlace(from)
        && !(n == 1 && m_personContexts.pluralOfADay(run.first)) && !m_placeCues.commonWordsNamingNoTown(from, j)
        && !m_organisationsThatSign.thanked(from)
        && !(n == 1 && TextReading::isAcronym(run.first)
            && !PlaceCues::placeAcronyms().contains(m_reading.key(run.first)))) {
        // "cancel any time in Settings", "Pigs in Blankets", "bons résultats en Mathématiques": the plural of a
        // common word of the language names a screen, a dish or a subject there; towns named like words ("from
        // Bury", "à Tulle") are seldom plurals.
        // An unknown capitalised word after "in", "à", "en": most often a place; "in Preferences", "to
        // Integrations", "en Configuración" are a screen's labels, whose endings no town has. Letters no list
        // knows as a place's are a team's, a stage's or a kind of leave ("in QA", "en RTT", "en RRHH").
        hypotheses = { { NameTag::placeName, n <= 2 ? 0.77 : 0.7 }, { NameTag::organizationName, 0.5 } };
        if (n >= 2 && m_placeCues.wordsAcrossParticles(from, j)) {
            // "Merci à Fleurs de Coquelicot", "left Agile Ways", "déposer au Poste de Garde": a name of several
            // common words, its particles between them, that no list knows as a town's is what a shop, a firm, a
            // counter or a course is called, which the words alone cannot tell apart; towns of several words name
            // a saint, a river, a kind of place or a word no dictionary holds.
            hypotheses.clear();
        } else if (n == 1 && m_language == english && m_personContexts.sentBySomeone(from)
            && !l.places.contains(run.joined)) {
            // "a copy check from Senan", "good news from Ynyr": a review, a reply or news comes from someone, by a
            // name no list knows; a call or a parcel comes from a town too, and a quote or a letter from a firm.
            hypotheses = { { NameTag::personalName, 0.78 } };
        } else if (n == 1 && m_personContexts.givenNamesJoined(run.first)) {
            // "Assigning to Mei-Ling", "envoyé à Anne-Sophie": given names joined by a hyphen name someone;
            // towns joined so name their parts ("Ribnitz-Damgarten") or a saint ("Saint-Herblain").
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && from >= 2 && m_reading.lower(m_words[from - 1]) == u"a" && m_words[from - 2].capitalised
            && m_reading.lower(m_words[from - 2]) == m_reading.lower(run.first)) {
            // "Fontanería Gota a Gota", "Paso a Paso": a word, "a" and the word again is a name said as a saying,
            // a firm's or an app's; nobody goes to where they come from.
            hypotheses.clear();
        }
    } else {
        return false;
    }
    return true;
}

} // namespace corvane::detector
