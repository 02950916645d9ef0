#include "detector/Tagger.h"
#include "platform/WordDictionary.h"

#include <QRegularExpression>
#include <algorithm>

namespace corvane::gazetteer {

/// The kind the run's words, the words around it and what it does say it is: none, where they say it is no name.
QList<NameTagHypothesis> Tagger::kindOfRun(Run& run, const QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype i = run.start;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    const Word& first = run.first;
    const Word& last = run.last;
    const WordKey& joined = run.joined;
    const bool afterTitle = run.afterTitle;
    const bool afterGreeting = run.afterGreeting;
    const bool afterDeterminer = run.afterDeterminer;
    const bool sentenceStart = run.sentenceStart;
    const bool afterPlaceCue = run.afterPlaceCue;
    const bool townWithParticle = run.townWithParticle;
    const bool articleFirm = run.articleFirm;
    const bool afterPreposition = run.afterPreposition;
    const bool afterFirmPreposition = run.afterFirmPreposition;
    const bool unknownWords = run.unknownWords;
    const bool afterOrganizationCue = run.afterOrganizationCue;
    const bool lowerBefore = run.lowerBefore;
    const bool lowerAfterRun = run.lowerAfterRun;
    const bool lowerNext = run.lowerNext;
    bool& readByWhatItDoes = run.readByWhatItDoes;
    // Nearly every run follows the word before it after a single blank, where no label's colon, no line's break
    // and no chat's dash stands: the rules that look for one there are asked only after another gap.
    const bool blankBefore
        = from > 0 && first.start - m_words[from - 1].writtenEnd == 1 && m_text[m_words[from - 1].writtenEnd] == u' ';
    // So is a run followed by a blank and a letter, which closes no item of a list.
    const bool letterAfter = last.writtenEnd + 1 < m_text.size() && m_text[last.writtenEnd] == u' '
        && m_text[last.writtenEnd + 1].isLetter();
    const bool cueBefore = run.cueBefore;
    // Three rules read a run signed after a dash, the last character before it but blanks, which nearly every run
    // lacks: it is looked for once here, as each of them would first.
    qsizetype beforeRun = first.start - 1;
    while (beforeRun >= 0 && m_text[beforeRun] == u' ') {
        --beforeRun;
    }
    const bool dashBefore = beforeRun >= 0 && (m_text[beforeRun] == u'\u2014' || m_text[beforeRun] == u'\u2013');
    // Two rules read a lone word only before a word of their own: "and" before "I", a verb of reaching someone.
    // One set holds both lists, and says no for the two at once before nearly every word.
    static const WordSet cuesAfter
        = WordSet(wordList(u"joinedToMe.conjunctions")).unite(wordList(u"reachedInGerman.reaching"));
    const bool cueAfter = n == 1 && from + 1 < m_words.size() && cuesAfter.contains(key(m_words[from + 1]));
    // A postal code before the run is digits, which the word before nearly every run does not open with.
    const bool digitBefore = from >= 2 && m_text[m_words[from - 1].start].isDigit();
    QList<NameTagHypothesis> hypotheses;
    if (m_language == spanish && n == 2 && !sentenceStart && lower(first) == u"casa" && !afterDeterminer
        && !last.possessive && !commonWordsOnly(j - 1, j) && !l.places.contains(joined)) {
        // "la cena en Casa Lolo", "pedido a Casa Julia": a bar, a restaurant or a shop goes by the house of its
        // owner, where a house of common words is a kind ("Casa Rural") and the white one a landmark.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n <= 3 && cueBefore && parishOfSaint(from)) {
        // "la paroisse Saint-Martin", "la parroquia de San Roque": a parish goes by its saint, whose town is
        // another.
        hypotheses = { { NameTag::organizationName, 0.85 } };
    } else if (afterOrganizationCue && (!isStop(first) || articleFirm) && !l.places.contains(joined)) {
        // "la cooperativa Agrícola Benavente", "die Firma Hettenbach": the noun says what follows.
        hypotheses = { { NameTag::organizationName, 0.88 } };
    } else if (!m_profile->capitalsMarkNames && n <= 2 && !sentenceStart && unknownWords && from > 0
        && germanFirmPrepositions().contains(key(m_words[from - 1])) && !m_words[from - 1].capitalised
        && !first.possessive && !last.possessive && !l.places.contains(joined) && !l.worldPlaces.contains(joined)
        && !departments().contains(key(first)) && !l.neverNames.contains(key(first)) && coinedGermanName(from, j)
        && !madeWithGermanGoods(from, j)) {
        // "bei Elbtronik gekauft", "die Taschen von Tütenwerk": German nouns have capitals, but a common noun
        // after the preposition takes its article or is a word the dictionary holds; a word made up, or two
        // nouns joined that no dictionary holds together, is what a firm is named.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n <= 3
        // Only Spanish and French are read so, which the language says before three calls on every run do.
        && (m_language == spanish || m_language == french)
        && (comesFrom(from) || originBetweenCommas(from, j)
            || (n == 1 && unknownWords && premisesOfATown(from) && noWords(from, j)))
        && !isStop(first) && !first.possessive && !last.possessive && !l.organizations.contains(joined)
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j) && !l.given.contains(key(first))
        && !isAcronym(first) && !departments().contains(key(first))) {
        // "Viene de Tordesillas", "llegan de Benavente": where someone comes from or was born is a town, though
        // no list knows it.
        hypotheses = { { NameTag::placeName, 0.78 } };
    } else if (afterPlaceCue && !isStop(first) && !l.organizations.contains(joined)) {
        // "the town of Ludlow", "la ciudad de Albacete": the noun says what follows.
        hypotheses = { { NameTag::placeName, 0.86 } };
    } else if (afterPreposition && opensWithAKindOfPlace(from, j) && !afterTitle && !l.organizations.contains(joined)
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
        hypotheses = { { NameTag::placeName, 0.84 } };
    } else if (n <= 3 && !blankBefore
        && (afterPlaceLabel(from)
            || (opensLine(from) && opensDateline(j - 1) && !l.given.contains(key(first))
                && (l.places.contains(joined) || l.worldPlaces.contains(joined)
                    || (!commonWordsOfAnyLanguage(from, j) && !headsWhatFollows(j - 1)))))
        && !isStop(first) && !l.organizations.contains(joined) && !hasOrganizationHead(from, j)
        && !endsWithSuffix(from, j) && !looksLikePerson(from, j)) {
        // "Wohnort: Dassel", "Lieu de naissance : Vierzon", "Leisnig, den 3. März": a form's field or a
        // letter's dateline says a town follows, though a colon or the line's start hides the capital. A diary's
        // heading is dated too ("Tagebuch, 3. Januar", "Journal, 8 mars"): a common word there is no town.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (n <= 4 && !blankBefore && labelsAPerson(from, j) && !isStop(first) && !l.organizations.contains(joined)
        && !l.places.contains(joined) && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
        // "Name: Berenike Stolzenfels", "Contacto: Remedios Vallejo", "Assignee: Ngozi Adeyemi": a form's field
        // or a header's says a person follows.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 4 && !letterAfter && inAttendanceList(from, j) && !isStop(first)
        && !l.organizations.contains(joined) && !l.places.contains(joined) && !hasOrganizationHead(from, j)
        && !endsWithSuffix(from, j)) {
        // "Présents : Bérénice Castagnol, Mamadou Sy, Gwendal ; excusée : …": every name of a list of who was
        // there or sent apologies is someone's, however far from its label.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 3 && digitBefore && afterPostalCode(from) && !isStop(first) && !l.organizations.contains(joined)
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)
        && (m_profile->capitalsMarkNames || mayBeGermanTown(from))) {
        // "an 27404 Zeven", "à 75011 Paris": a postal code says a town follows.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (n <= 2 && first.start > 0 && m_text[first.start - 1] == u'@'
        && (first.start < 2 || !m_text[first.start - 2].isLetterOrNumber()) && !isStop(first)
        && !l.organizations.contains(joined) && !l.neverNames.contains(key(first))
        && !departments().contains(key(first)) && !isAcronym(first)) {
        // "@Priyanka can you review the PR?": a chat's mention names someone.
        hypotheses = { { NameTag::personalName, 0.85 } };
    } else if (n <= 2 && unknownWords && !first.possessive && cueBefore && birthdayWish(from, j) && noWords(from, j)
        && !isAcronym(first)) {
        // "Happy Birthday Tegwen!!", "Joyeux anniversaire Bertille !": a birthday is someone's.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && !first.possessive && !last.possessive
        && ((cueBefore && messageFrom(from, j))
            || (!blankBefore && ownsAnAction(from, j) && !commonWordsOnly(from, j) && !pronouns().contains(key(first))))
        && !isStop(first) && !isAcronym(first) && !l.organizations.contains(joined)
        && !l.neverNames.contains(key(first)) && !departments().contains(key(first)) && !namesATeam(from, j)
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
        // "Message from Caspian: could I swap…", "Respuesta de Paco: cambia la batería": whose message it is; and
        // "Action: Tendai to chase…", who is to do a minutes' action.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n >= 2 && n <= 3 && m_profile->capitalsMarkNames && !first.possessive && !last.possessive && dashBefore
        && signsAfterDash(from, j)
        && (l.given.contains(key(first)) || noWords(from, from + 1) || (m_language == english && properNameOnly(first)))
        && (noWords(from + 1, j) || (n == 2 && last.initial)
            || (m_language == english && n == 2 && !isStop(last)
                && (properNameOnly(last) || (l.family.contains(key(last)) && !l.places.contains(key(last))))))
        && !namesATeam(from, j) && !isAcronym(first) && !isStop(first) && !l.organizations.contains(joined)) {
        // "— Ottavio Bianchi-Raines, Head of Sales", "— Maite S.", "— Rufus T.": a line or a review signed after
        // its dash, the surname's initial also a word. English holds many given names and surnames only with
        // their capital ("— Nell Tyson").
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && !first.possessive && dashBefore && signsAfterDash(from, j)
        && (m_profile->capitalsMarkNames ? ((l.given.contains(key(first)) && !l.givenWords.contains(key(first)))
                || noWords(from, j) || (l.given.contains(key(first)) && first.writtenEnd == m_text.size())
                || (m_language == english && properNameOnly(first) && !l.worldPlaces.contains(key(first))))
                                         : (l.given.contains(key(first)) && !l.givenWords.contains(key(first))
                                             && (spellingsOf(first) & (germanWord | germanNoun)) == 0))
        && !isAcronym(first) && !isStop(first) && !isTitle(first) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
        && !namesATeam(from, j)) {
        // "We'd like a viewing on Saturday. — Ilsa": a message signed after its dash by a given name alone, by one
        // that is also a word where nothing follows it, by one English holds only with its capital ("— Nell, The
        // Loft"), and in German by one that is no noun; one signed by its office ("— Office", "— Finance") names
        // no one.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && m_profile->capitalsMarkNames && unknownWords && !first.possessive
        && first.writtenEnd == m_text.size() && dashBefore && signsAfterDash(from, j) && !isAcronym(first)
        && !isStop(first) && !pronouns().contains(key(first)) && !isTitle(first) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !kinAndRoles().contains(key(first))
        && !peoplesRoles().contains(key(first)) && !m_profile->greetings.contains(key(first))
        && !(m_language == english ? pluralOfAnyWord(first) : pluralOfOwnWord(first)) && !hasAbstractEnding(first)
        && !namesATeam(from, j) && !isHeadWord(first) && !signingOffices().contains(key(first))) {
        // "Shall we meet at six? — Wren": a message signed at its very end, after its dash, by a word no list
        // gives anyone is signed by someone named with the word; an office signs with its own ("— Reception",
        // "— Office").
        hypotheses = { { NameTag::personalName, 0.78 } };
        readByWhatItDoes = true;
    } else if (n <= 2 && unknownWords && !first.possessive && !blankBefore && aloneAfterSignOff(from, j)) {
        // "Thanks!\nJoaquim": a letter's sign-off, and its writer alone on the next line.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && !first.possessive && !last.possessive && first.sentenceStart && signsAfterLastSentence(from, j)
        && ((l.given.contains(key(first)) && !l.places.contains(joined)) || (unknownWords && noWords(from, j)))
        && !isAcronym(first) && !isStop(first) && !isTitle(first) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !l.organizations.contains(joined) && !namesATeam(from, j)) {
        // "Any chance before the weekend? Jenifer", "Running late, sorry. Tomasz x", "— Dusty (Treasurer)": a
        // message signed after its last sentence by a name, a given name that is a word too, alone there, or one
        // that no word of the message's own is.
        hypotheses = { { NameTag::personalName, 0.78 } };
    } else if (n <= 2 && lowerBefore && cueBefore && (afterHousehold(from) || afterLifeEvent(from)) && !isAcronym(first)
        && !isStop(first) && !l.neverNames.contains(key(first)) && !departments().contains(key(first))
        && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j) && !l.places.contains(joined)
        && !l.organizations.contains(joined)) {
        // "— famille Lemoine", "la familia Sarmiento": a household goes by a surname, which no list needs to know
        // and which may be a word too; "el cumpleaños de Henar", "die Taufe von Jonte": whose day it is.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && lowerNext && ((cueAfter && joinedToMe(from)) || (!blankBefore && speaksInChat(from)))
        && !isAcronym(first) && !isStop(first) && !isTitle(first) && !pronouns().contains(key(first))
        && !departments().contains(key(first)) && !l.neverNames.contains(key(first)) && !l.places.contains(key(first))
        && !l.organizations.contains(key(first))
        && (((l.given.contains(key(first)) || noWords(from, j)) && cueAfter && joinedToMe(from))
            || (l.given.contains(key(first)) && !l.givenWords.contains(key(first)) && speaksInChat(from))
            || ((noWords(from, j) || l.given.contains(key(first))) && speaksInChat(from) && repliesInChat(from + 1)))) {
        // "Ayaan: no worries, we're at the back": who says a chat's line, by a name no list knows too where the
        // line answers as people do ("Ragnhild: np, we'll start"), as by a given name that is also a word ("Jun:
        // yes, in the drive", "Nacho: yo"); and
        // "Lindiwe and I booked the cottage": whom the writer is one of two with.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2 && m_profile->capitalsMarkNames
        && ((lowerBefore && (introducesSelf(from, j) || metByChance(from)))
            || (lowerAfterRun && (takesAnAction(from, j) || (j == from + 1 && namesSelfHere(from)))))
        && !isAcronym(first) && !isStop(first) && !pronouns().contains(key(first))
        && !departments().contains(key(first)) && !l.neverNames.contains(key(first)) && !l.places.contains(key(first))
        && !l.organizations.contains(key(first))
        && ((l.given.contains(key(first)) && !l.givenWords.contains(key(first))) || noWords(from, j)
            || (m_language == english && n == 1 && noEnglishWord(first) && !properNameOnly(first) && lowerBefore
                && introducesSelf(from, j)))) {
        // "hey it's Oğuz, new number", "Hola, soy Maider", "ran into Farouk at the allotments", "Halvard to fix the
        // booking form; Dotun to call the printer": who writes, whom one met, who is to do what. Who says who
        // they are in English may bear a name that is another language's word ("this is Senara at the vets").
        hypotheses = { { NameTag::personalName, 0.78 } };
    } else if (n == 2 && !afterTitle && !afterGreeting && tradeBeforeName(from, j)) {
        // "la facture de Nettoyage Bréhat", "el presupuesto de Ascensores Tajo": French and Spanish write their
        // common nouns in lower case, so one with its capital inside a sentence, before a name, opens a firm's.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n == 1 && m_language == english && !first.possessive && !afterDeterminer && !isAcronym(first)
        && !isStop(first) && !pronouns().contains(key(first)) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
        && (noWords(from, j) || (!sentenceStart && !m_words[from].sentenceStart && !labelEndsAt(from)))
        && fromWhereSomeoneIs(from)) {
        // "Your agent is Verity from Harbourside Lets", "Fen from upstairs left a note", "Nazlı from our Talent
        // team": someone is from a firm, a team or the flat upstairs; what a product is from is a version.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n <= 2
        // The thanks are asked first: two words before the run say no for nearly every run, where the
        // dictionaries are dearer.
        && cueBefore && thanked(from) && !first.possessive && !last.possessive && !isAcronym(first) && !isStop(first)
        && ((unknownWords && noWords(from, j))
            || (n == 1 && l.family.contains(joined) && !l.places.contains(joined) && !l.worldPlaces.contains(joined)
                && !l.organizations.contains(joined) && !l.given.contains(joined)))
        && !l.neverNames.contains(key(first))) {
        // "Merci à Rokia pour ses tests", "¡Gracias a Yurena por probarlo!", "Thanks to Tendai for the slides",
        // "zugewiesen an Veikko", "Thanks to Tolulope": thanks and tasks go to someone, by a name no list knows or
        // one the lists know only as a surname; "à Lyon" alone is a town.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && isStop(first)) {
        // A sentence's first word, a weekday, a month.
    } else if (n == 1 && l.organizations.contains(joined) && l.given.contains(joined) && !first.possessive
        && startsClause(from) && referredToByPronoun(from)) {
        // "Zara has a nut allergy, can she sit with Milo?": a brand named like someone is the someone "he" or
        // "she" goes on about; a shop is never either.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (l.organizations.contains(joined)
        || (endsWithSuffix(from, j) && !commonNounsJoined(from, j) && !kindDescribed(from, j))
        || (n >= 2 && hasOrganizationHead(from, j) && !afterTitle && !goodsDescribed(from, j))
        || (n >= 2 && joinedByAmpersand(from, j))) {
        hypotheses = { { NameTag::organizationName, 0.9 } };
    } else if (m_profile->capitalsMarkNames && n >= 2 && !afterTitle && landforms().contains(key(last))
        && !l.family.contains(key(last))) {
        // "Victoria Falls", "Death Valley", "Bondi Beach": a name before a landform's word is the place's.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (m_language == english && n >= 2 && !afterTitle && openGrounds().contains(key(last))
        && !l.given.contains(key(first)) && !first.possessive
        && (!parksAndPiers().contains(key(last)) || !commonWordsOnly(from, j - 1))) {
        // "the pitch at Castle Fields", "Clapham Common", "Kew Gardens", "a visit to Lyme Park", "Brighton Pier":
        // the grounds a town names; "Gracie Fields" is someone, and "the Business Park" or "Village Green" a kind
        // of place with no name of its own.
        hypotheses = { { NameTag::placeName, 0.82 } };
    } else if (m_language == english && n == 2 && !afterTitle && !afterDeterminer
        && villagePrefixes().contains(key(first)) && !last.possessive && noWords(from + 1, j)
        && !l.given.contains(key(last)) && !l.family.contains(key(last)) && !l.organizations.contains(key(last))) {
        // "Little Wittenham", "Great Dunmow", "East Grinstead": an English village told from its neighbour by the
        // word before its name, where no word follows it ("Little Mix", "West Ham").
        hypotheses = { { NameTag::placeName, 0.82 } };
    } else if (n == 1 && l.places.contains(joined) && l.given.contains(joined) && !first.possessive
        && ((startsClause(from) && (followedBySayingVerb(from) || followedByAct(from) || fromATeam(from)))
            || (from > 0 && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
                && askingVerbs().contains(key(m_words[from - 1]))))) {
        // "Devon drafts the proposal", "Florence asked for the figures", "ask Florence in accounts": a county or
        // a town drafts, asks and is asked nothing, someone named like it does.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if ((l.places.contains(joined) || (townWithParticle && from == i)) && !afterTitle) {
        // "Frau Hagen", "Herr Minden": after a title a town's name is someone's.
        hypotheses = { { NameTag::placeName, afterPreposition ? 0.95 : 0.85 } };
        // "Nahia con el informe, Santiago con las alertas", "demande à Nancy, qui…": a town the lists know that is
        // also a common given name is someone where no preposition of place ("cerca de Santiago") stands before it.
        // A short line may be read in another language than its own, so every language's prepositions count.
        static const WordSet whereFrom = wordList(u"kindOfRun.whereFrom");
        if ((!afterPreposition && (namesAThingOfATown(from, j) || townIsWhatAClauseSpeaksOf(j)))
            || townClosesAThingsName(from)) {
            hypotheses.clear();
        } else if (!afterPreposition && !afterPlaceCue && n == 1 && m_profile->capitalsMarkNames
            && l.commonGiven.contains(joined) && !first.possessive
            && !(lowerBefore && whereFrom.contains(key(m_words[from - 1]))) && !endsJourney(from, out)
            && !startsJourney(from, j) && !followsPlaceInList(from, out)) {
            hypotheses = { { NameTag::personalName, 0.8 } };
        }
    } else if (n == 1 && !sentenceStart && l.placeWords.contains(joined) && from > 0
        && (m_profile->capitalsMarkNames ? afterPreposition : placeWordsBefore().contains(key(m_words[from - 1])))
        && !nextIsNumber(j - 1)) {
        // "in Essen", "to Reading"; but "in Halle 2" is a hall, and "im Hof" a yard: a German preposition
        // that carries its article takes the noun.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (!m_profile->capitalsMarkNames && n >= 2 && germanPlacePrefixes().contains(key(first))
        && !l.organizations.contains(joined)) {
        // "Bad Kissingen", "Sankt Wendel", "Neu Wulmstorf": German towns named with a prefix word.
        hypotheses = { { NameTag::placeName, 0.88 } };
    } else if (!m_profile->capitalsMarkNames && n == 2 && !sentenceStart && (namesAStreet(from) || namesALandmark(from))
        && !l.organizations.contains(joined)) {
        // "in der Freiburger Straße", "am Rosenthaler Platz", "Schloss Neuschwanstein".
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (!m_profile->capitalsMarkNames && n == 2 && !sentenceStart && namesALandscape(from)
        && !l.organizations.contains(joined)) {
        // "die Lüneburger Heide", "im Bayerischen Wald", "am Starnberger See": an adjective keeps its
        // capital in German only as part of a name.
        hypotheses = { { NameTag::placeName, 0.85 } };
    } else if (unknownWords && !afterTitle && !afterDeterminer && cueBefore && afterEmploymentVerb(from)) {
        // "travaille pour Velorix", "trabaja en Tecnoval", "works for Quorvane": where someone works is
        // a firm, though the preposition also takes towns.
        hypotheses = { { NameTag::organizationName, 0.85 } };
    } else if (!m_profile->capitalsMarkNames && n == 1 && !sentenceStart && from > 0 && !m_words[from - 1].capitalised
        && germanTownOnlyPrepositions().contains(key(m_words[from - 1])) && l.given.contains(key(first))
        && !l.givenWords.contains(key(first)) && !first.possessive && !nextIsNumber(from)) {
        // "wohnen in Achim": nobody lives in a person, so a lone given name there is a town.
        hypotheses = { { NameTag::placeName, 0.75 } };
    } else if (n == 2 && afterPreposition && !m_words[from - 1].capitalised && !afterTitle
        && l.rareGiven.contains(key(first)) && l.placeOpeningWords.contains(key(first)) && !l.family.contains(key(last))
        && !l.given.contains(key(last)) && !last.possessive) {
        // "geboren in Novi Sad", "moved to Nova Gorica": after a place preposition, a less common given name that
        // also opens towns' names, before a word that is nobody's name, opens a town.
        hypotheses = { { NameTag::placeName, 0.75 } };
    } else if (n == 1 && !afterDeterminer
        && !first.possessive
        // Only French and Spanish verbs are read for it, which the language says before the clause's start does.
        && (m_language == french || m_language == spanish) && startsClause(from) && !isAcronym(first) && !isStop(first)
        && !l.places.contains(key(first)) && !l.organizations.contains(key(first)) && !l.neverNames.contains(key(first))
        && !departments().contains(key(first)) && !pronouns().contains(key(first))
        && (l.given.contains(key(first)) || noWords(from, j)) && didWhatPeopleDo(from)) {
        // "; Wilson la revisó", "; Kader a relu le code", "; Baptiste s'en occupe": a clause opened by who did
        // what only people do, in French or Spanish, where the verb tells its subject is someone.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 2 && l.family.contains(key(first)) && l.eastAsian.contains(key(last)) && !last.possessive
        && !afterDeterminer) {
        // "Zhou Xin", "Park Ji-yeon": Chinese and Korean names give the family name first.
        hypotheses = { { NameTag::personalName, 0.85 } };
    } else if (n == 3 && vietnameseOrder(from)) {
        // "Nguyen Van Duc", "Madame Pham Thi Hoa": the family name first, then the middle name that tells a man's
        // from a woman's, then the given name, which may be a month's or a word ("Tran Thi Mai").
        hypotheses = { { NameTag::personalName, 0.9 } };
    } else if (afterTitle && m_language == english && commonWordsOnly(from, j)) {
        // "Dr Pepper", "Mr Clean", "Lady Luck": after a title, an English word that no list knows as a surname
        // names a drink, a product or a character; French and Spanish surnames are often words ("Mme Rivière").
    } else if (afterTitle) {
        hypotheses = { { NameTag::personalName, 0.92 } };
    } else if (n >= 2
        && (l.given.contains(key(first)) || first.initial || (run.firstHyphened && hyphenatedGiven(first)))
        && !isStop(last)
        && !(n == 2 && afterDeterminer && l.givenWords.contains(key(first)) && !l.family.contains(key(last)))
        && !(afterDeterminer && pluralOfCommonWordClosing(from, j))
        && !givenWordBeforeCommonWord(from, j, afterGreeting)
        && !(n >= 3 && l.abroad.contains(key(first)) && commonWordsOnly(from + 1, j))
        // "ask the Ashby Rotary": after "the", a name no common list gives and a word no list holds as a
        // surname are a club's or a thing's; people go without the article, but a family goes by its surname's
        // plural ("the Ashby Smiths").
        && !(m_language == english && n == 2 && afterDeterminer && articles().contains(key(m_words[from - 1]))
            && !l.commonGiven.contains(key(first)) && !l.family.contains(key(last))
            && !(lower(last).endsWith(u's') && l.family.contains(wordKey(lower(last).chopped(1)))))
        && !(m_language == english && n == 2 && placeKindSurnames().contains(key(last))
            && !l.commonGiven.contains(key(first)) && !l.givenWords.contains(key(first))
            && !l.eastAsian.contains(key(first)))) {
        // "the Autumn Release", "our Grace Period": after an article a given name that is also a word,
        // with no surname after it, names a thing. "Marlowe Fresh Produce": a less common given name before
        // two common words names a firm after its founder.
        hypotheses = { { NameTag::personalName, 0.9 } };
    } else if (n >= 2 && l.family.contains(key(last)) && !isStop(first)
        && !(afterDeterminer && articles().contains(key(m_words[from - 1])))
        && !(m_language == english && placeKindSurnames().contains(key(last)))) {
        // "the Town Hall", "the Great Hall": after an article, with no given name first, a surname is a hall's.
        // "Friends of Ashby Park", "Lowther Green": with no common given name first, a surname that is the word
        // for a kind of place closes the place's name.
        hypotheses = { { NameTag::personalName, 0.82 } };
    } else if (n == 1 && m_language == english && !afterDeterminer && !afterTitle && first.text.size() >= 3
        && !isAcronym(first) && !isStop(first) && !isTitle(first) && !isCodeIdentifier(first) && !pluralOfAnyWord(first)
        && !l.places.contains(key(first)) && !l.organizations.contains(key(first)) && !l.neverNames.contains(key(first))
        && !monthsAndDays().contains(key(first)) && !pronouns().contains(key(first))
        && !departments().contains(key(first)) && !kinAndRoles().contains(key(first))
        && !peoplesRoles().contains(key(first)) && !modifiesNoun(from) && !nextIsNumber(from) && aloneInItsWords(from)
        && ((!startsClause(from) && askedOrWith(from))
            || (startsClause(from) && from + 1 < m_words.size()
                && (followedBySayingVerb(from) || followedByPersonOnlyVerb(from) || followedByModal(from)
                    || thinksAsSomeone(from) || actsAsSomeone(from, true) || nextIsComma(from)
                    || (followedByVerbLike(from) && followedByVerbOfSomeone(from)
                        && !lower(m_words[from + 1]).endsWith(u's')))))
        && writtenLowerOnItsLine(from)) {
        // "Ask Storm about the roof after the storm", "Clay sent photos of the clay tiles": a word the same line
        // writes in lower case too has its capital for a reason other than the word's own, and a lone one is
        // someone's name. A clause's first word has its capital anyway, so there it must also do what people do.
        hypotheses = { { NameTag::personalName, 0.8 } };
        readByWhatItDoes = true;
    } else if (n == 1 && run.firstHyphened && hyphenatedGiven(first) && !afterDeterminer && !first.possessive
        && (startsClause(from) || commaBefore(from)) && followedByVerbLike(from) && !l.places.contains(key(first))
        && !l.organizations.contains(key(first))) {
        // "Jan-Hendrik schaut es sich an", "Marie-Laure a appelé": two given names joined by a hyphen, opening a
        // clause before its verb, are someone's; a street or a square is named after someone too ("place
        // Jean-Jaurès").
        hypotheses = { { NameTag::personalName, 0.85 } };
    } else if (n == 1 && l.given.contains(key(first)) && !shortWithInnerCapital(first)) {
        const bool wordLike = l.givenWords.contains(key(first));
        if (wordLike && (!afterGreeting || first.sentenceStart) && !afterTitle && modifiesNoun(from)) {
            // "Frank feedback though", "Sterling job on the deck", "Heather grey or navy": a given name that is
            // also a word, right before a common noun with no verb, is the word describing it.
        } else if (afterGreeting) {
            hypotheses = { { NameTag::personalName, 0.92 } };
        } else if (sentenceStart && wordLike && !first.possessive
            && (followedBySayingVerb(from) || followedByModal(from) || thinksAsSomeone(from))) {
            // "Mason said he would come", "Mark will chase the supplier": a word says nothing and
            // promises nothing, someone does.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && (wordLike || l.rareGiven.contains(key(first)))
            && actsAsSomeone(from, wordLike)) {
            // "Lavinia is covering the phones", "Wiebke hat heute frei", "Ignace s'occupe du devis", "Amber from
            // accounts asked": what the name does, or the team it is from, is someone's.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && m_language == english
            && (wordLike || l.rareGiven.contains(key(first))) && followedByPresentOfSomeoneAndWhat(from)) {
            // "Hazel runs the reading group", "Posy brings the treats": what a clause's subject runs, keeps
            // or brings, in the present, is what someone does; "Time runs out" is no one.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && (wordLike || l.rareGiven.contains(key(first)))
            && referredToByPronoun(from)) {
            // "Hunter fixed his bike", "Ivy said she'd call": what "he" or "she" goes on about is someone.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && !wordLike && l.rareGiven.contains(key(first))
            && (noWords(from, j) || properNameOnly(first)) && followedByVerbLike(from)
            && followedByVerbOfSomeone(from)) {
            // "Ousmane contacte l'imprimerie", "Jannis fährt mit dem Zug": a less common given name that is no
            // word of any language, before its verb; a product's name is mostly a word ("Orion launches"). A name
            // the English dictionaries hold only with its capital is no word either ("Osman will chase it").
            hypotheses = { { NameTag::personalName, 0.78 } };
        } else if (sentenceStart && wordLike && !first.possessive && pairedWithSomeone(from)) {
            // "Grace and Femi are on hot food", "Hope y Yerlan llegan hoy": joined to a given name that is no
            // word, as the subject the verb after both has; two words join two words ("Amber and Ruby").
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && wordLike && !first.possessive && followedByClitic(from)) {
            // "Dolores me mandó el enlace", "Claire m'a appelé": what does something to me or us is someone.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && !l.places.contains(key(first))
            && !l.organizations.contains(key(first)) && !l.neverNames.contains(key(first))
            && followedByThirdPersonVerb(from)) {
            // "Soledad propone cambiar de gestoría", "Aimé arrive à 5 h", "Talke zeigt die Suche": French and
            // Spanish give a common noun its article as a clause's subject, and German its capital, so a given
            // name right before a verb in the third person is someone, though the name is a word too.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && wordLike && first.possessive && m_language == english && ownedBySomeone(from)) {
            // "Gemma's laptop needs a charger": what a word owns is a time of it ("Summer's end"), what someone
            // owns is a thing.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && !wordLike && noCommonWords(from, j)
            && !l.places.contains(key(first)) && !l.organizations.contains(key(first)) && addressedWithoutComma(from)) {
            // "Roisin can you reprint?", "Callixte you are a star": someone spoken to by name before "you".
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive
            && (addressedByComma(from) || (!wordLike && opensMessageAddressed(from)))) {
            // "Esteban, ¿puedes buscar…", "Baptiste, tu peux…", "Gwenvaël, le train a du retard": someone
            // addressed.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (sentenceStart && !first.possessive && from > 0 && signsOffText(from)
            && (l.commonGiven.contains(key(first)) || wordLike || !properNameOnly(first))
            && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
            && !l.neverNames.contains(key(first))) {
            // "See you on the 11th. Priyanka", "Bis morgen! Wiebke": a message signed by a given name alone, as
            // its last sentence; a less common one that is a word or a myth's ("Orion") may be a product's.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (afterDeterminer || (wordLike && afterGermanContraction(from))
            || ((wordLike || (l.rareGiven.contains(key(first)) && !first.possessive)) && sentenceStart)) {
            // "the Frank feedback", "an Amber alert", "Grace period ends": words, unless a greeting,
            // title or surname says otherwise.
        } else if (wordLike && !m_profile->capitalsMarkNames && l.bareNounsGerman.contains(key(first))) {
            // "Sommer und Winter": in German the capital is the noun's, so only a title, a greeting or a
            // surname makes it someone.
        } else if (wordLike) {
            // Inside a sentence a capital says more: "reviewed it with Carol".
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (first.possessive) {
            hypotheses = { { NameTag::personalName, 0.85 } };
        } else {
            hypotheses = { { NameTag::personalName, sentenceStart ? 0.78 : 0.86 } };
        }
    } else if (n <= 3 && unknownWords && m_profile->capitalsMarkNames && !isAcronym(first) && !isStop(first)
        && !l.neverNames.contains(key(first)) && !departments().contains(key(first)) && !commonWordsOnly(from, j)
        && actsAsAFirm(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n <= 2 && m_language == english && startsClause(from) && unknownWords && !first.possessive
        && !last.possessive && noCommonWords(from, j) && !isAcronym(first) && !isAcronym(last) && !namesATeam(from, j)
        && !pronouns().contains(key(first)) && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
        && referredToByPronoun(j - 1)) {
        // "Lyle fixed his bike", "Tavish Pennock said he'd come": a name no list knows, and that is no common word,
        // that "he" or "she" goes on about. The pronouns are English, which is asked first: German's capitalised
        // nouns would each be looked up in the dictionaries for nothing.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && startsClause(from) && unknownWords && !first.possessive
        && !isAcronym(first) && !isStop(first) && !isTitle(first) && first.text.size() >= 3 && !namesATeam(from, j)
        && !pronouns().contains(key(first)) && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
        && !kinAndRoles().contains(key(first)) && !peoplesRoles().contains(key(first)) && !pluralOfAnyWord(first)
        && (thinksAsSomeone(from) || (followedBySayingVerb(from) && referredToByPronoun(from)))) {
        // "Dot said she would bring the cake", "Temperance thinks it's the cert": a word no list gives anyone,
        // saying what "he" or "she" then goes on about, or thinking, which only people do; a team, a relative
        // or a role says and thinks too ("Legal thinks", "Mum said she…") and names no one.
        hypotheses = { { NameTag::personalName, 0.76 } };
        readByWhatItDoes = true;
    } else if (n <= 2 && unknownWords && m_profile->capitalsMarkNames && startsClause(from) && !first.possessive
        && noWords(from, j) && !isAcronym(first) && !isAcronym(last) && !namesATeam(from, j)
        && !pronouns().contains(key(first)) && actsAsSomeone(j - 1, false)) {
        // "Keoni is chasing them", "Ulvhild left the keys": a name no list knows and no dictionary holds, doing
        // what people do; a common word ("Finance is covering") or a product named with one stays a word.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == german && unknownWords && !first.possessive
        && ((startsClause(from) && actsAsSomeoneInGerman(from))
            || (!afterDeterminer && cueAfter && reachedInGerman(from)))
        && noWords(from, j) && !isAcronym(first) && !namesATeam(from, j) && !looksLikeNoun(first)
        && !isBareGermanNoun(lower(first)) && indexOfChar(first.text, u'-') < 0 && !joinsTwoGermanWords(first)
        && !pronouns().contains(key(first))) {
        // What people do is asked first, the dictionaries last: German's nouns are many.
        // "Imko ist krank", "Wübke übernimmt den Stand": German gives its nouns capitals too, but a noun is a word
        // of the dictionary or two of them joined ("Kundenservice ist heute zu", "Zoom-Link kommt"); a name no
        // dictionary holds, doing what people do, is someone's.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && startsClause(from) && unknownWords && !first.possessive
        && (noWords(from, j) || (noEnglishWord(first) && !properNameOnly(first))) && !isAcronym(first)
        && !isCodeIdentifier(first) && !namesATeam(from, j) && !pronouns().contains(key(first))
        && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
        && indexOfChar(first.text, u'-') < 0 && !joinsTwoEnglishWords(first) && followedByPresentOfSomeone(from)) {
        // "Tamsanqa does the banking", "Ochuko brings the milk": a clause's subject by a name no list knows and
        // no dictionary holds, before what people do in the present.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n <= 2 && m_language == english && startsClause(from) && unknownWords && !first.possessive
        && !last.possessive && noWords(from, j) && !isAcronym(first) && !isAcronym(last) && !isCodeIdentifier(first)
        && !namesATeam(from, j) && !pronouns().contains(key(first)) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !joinsTwoEnglishWords(first) && followedByPastOfSomeone(j - 1)) {
        // "Chukwudi got the crash rate down", "Ayotunde sorted the quotes": a clause's subject by a name no list
        // knows and no dictionary holds, before a verb in the past that people do; programs crash, fail and
        // update, which says nothing of who.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 2 && m_profile->capitalsMarkNames && startsClause(from) && !first.possessive && !last.possessive
        && noWords(from + 1, j) && !isAcronym(first) && !isAcronym(last)
        && (noWords(from, from + 1) || (l.given.contains(key(first)) && !l.givenWords.contains(key(first))))
        && !isKnownWord(last) && followedByVerbLike(j - 1)) {
        // "Obinna Kaveh won the award": a given name or a name that is no word, then a surname that is no word, as
        // a clause's subject before its verb; "Chupa Chups y Conguitos" is a list of goods.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && sentenceStart && unknownWords && !first.possessive
        && (addressedByComma(from) || (m_language != spanish && opensMessageAddressed(from, true))) && !isAcronym(first)
        && noWords(from, j) && !exclamations().contains(key(first)) && !joinsTwoEnglishWords(first)
        && !joinsTwoGermanWords(first)) {
        // "Wiremu, can you send the slides?", "Feargus, the van is booked": someone addressed, by a name that is no
        // word. Spanish opens a message with a verb as often ("Quedamos, pues"), whose forms the dictionary,
        // holding each word once in its plain form, does not know.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && startsClause(from) && !first.possessive && !afterDeterminer
        && l.worldPlaces.contains(joined) && !l.places.contains(joined) && !l.organizations.contains(joined)
        && !isAcronym(first) && !l.neverNames.contains(key(first)) && saidToBeSomeonesRole(from)) {
        // "Winslow is the contact": a town of the general gazetteer is nobody's contact or designer, someone
        // named like it is.
        hypotheses = { { NameTag::personalName, 0.78 } };
    } else if (n == 1 && m_language == english && startsClause(from)
        && (unknownWords
            || (l.family.contains(key(first)) && !l.given.contains(key(first)) && !l.places.contains(key(first))
                && !l.organizations.contains(key(first))))
        && !first.possessive && !isAcronym(first) && !isCodeIdentifier(first) && noEnglishWord(first)
        && !namesATeam(from, j) && !pronouns().contains(key(first)) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && indexOfChar(first.text, u'-') < 0 && !joinsTwoEnglishWords(first)
        && (followedByModal(from) || saidToBeSomeonesRole(from))) {
        // "Juno is your artist": what only people are says so too. "Nell will grab it", "Winnow will do the
        // stencil": a clause opened by a name that is no English word, which no list holds or one holds only as a
        // surname, before what it will or can do. English names its products with words mostly ("Orion will
        // launch"), which a given name's list holds; a word made of two words ("Mailchimp") or with a hyphen
        // ("Check-in") is a thing's.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && sentenceStart && unknownWords && m_profile->capitalsMarkNames && !first.possessive
        && followedByPersonOnlyVerb(from)) {
        // "Zoraida asked for the figures", "Quentaine s'occupe du devis": a name no list knows, doing what only
        // people do. German nouns have capitals and say things too ("Wetterbericht sagt Regen an").
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && unknownWords && m_profile->capitalsMarkNames && !first.possessive
        && (listedWithSomeone(from, true) || listedWithSomeone(from, false) || pairActs(from))) {
        // "Yannick et Aïcha sont en déplacement", "Nkechi and Chiara are presenting": a name no list knows,
        // listed beside someone's given name.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && !first.possessive && m_profile->capitalsMarkNames && !isAcronym(first)
        && (l.family.contains(key(first)) || (unknownWords && noWords(from, j))) && !l.places.contains(key(first))
        && !l.organizations.contains(key(first)) && clauseLikeThePersonsBefore(from, out)) {
        // "Harriet opened the meeting, Obi presented the figures, Lucan took notes": clauses listed side by side,
        // each opened by who did what, the first by someone found.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && m_language == english && startsClause(from) && !first.possessive
        && (l.family.contains(key(first)) || (unknownWords && noWords(from, j))) && !isAcronym(first)
        && !l.places.contains(key(first)) && !l.organizations.contains(key(first)) && fromAFirm(from)) {
        // "Fraser from Ellwood Brandt Recruitment called": someone from a firm, by a surname or a name that is
        // no word.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && unknownWords && !first.possessive && m_language == english && subjectOfQuestion(from)
        && noWords(from, j) && !isAcronym(first) && !departments().contains(key(first))
        && !l.neverNames.contains(key(first)) && !pronouns().contains(key(first))) {
        // "Where did Zaid leave the keys?", "Has Tendai sent it?": a question's subject, between its auxiliary and
        // its verb, by a name no dictionary holds.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && unknownWords && !first.possessive && m_language == english && from >= 2
        && lower(m_words[from - 1]) == u"by" && (!m_words[from - 2].capitalised || m_words[from - 2].sentenceStart)
        && doneBySomeone().contains(key(m_words[from - 2]))) {
        // "Minutes taken by Esmé", "approved by Tobenna": what people write, sign and chair is done by someone;
        // "powered by Quorbix" is not.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && unknownWords && !first.possessive && m_language == english && from >= 2
        && lower(m_words[from - 1]) == u"to" && directedAtSomeone(from - 2) && !hasEnglishTownEnding(first)) {
        // "Thanks to Tobiah", "Questions to Kasia", "forward this to Aoibheann": what is said, asked or handed to
        // someone goes to a person, where parcels go to towns.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1
        && (unknownWords
            || (l.family.contains(key(first)) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
                && noWords(from, j)))
        && !first.possessive && m_profile->capitalsMarkNames && !sentenceStart && askedByName(from) && !isAcronym(first)
        && !hasAbstractEnding(first) && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
        && !addressNouns().contains(key(first)) && !pronouns().contains(key(first))) {
        // "I've asked Dwayne at Harrow Glass", "Llama a Txema al móvil": one asks, calls and thanks people, by a
        // name no list knows or one the lists know only as a surname ("add Babatunde to the channel").
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && unknownWords && !first.possessive && m_profile->capitalsMarkNames && !isAcronym(first)
        && !hasAbstractEnding(first) && listedAfterPerson(from, out)) {
        // "Questions to Kasia or Wojtek", "Present: Dagny, Torvald, Ingrid": a name no list knows, listed after
        // someone, is someone too.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && !first.possessive && commaBefore(from) && addressedAtTheEnd(from) && !isAcronym(first)
        && (unknownWords ? noWords(from, j) : (l.given.contains(key(first)) && !l.places.contains(key(first))))) {
        // "Bonnes vacances, Ysée !": a short wish that ends by addressing someone; "Great work, Everyone!" ends
        // with a word.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1
        && !first.possessive
        // An English reading only: the language is asked before the call.
        && m_language == english && addressedAfterAReply(from) && !isAcronym(first) && !isStop(first) && !isTitle(first)
        && !pronouns().contains(key(first)) && !departments().contains(key(first))
        && !addressNouns().contains(key(first)) && !kinAndRoles().contains(key(first))
        && !peoplesRoles().contains(key(first)) && !m_profile->greetings.contains(key(first))
        && !l.neverNames.contains(key(first)) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
        && (unknownWords ? noWords(from, j) || (spellingsOf(first) & englishProperName) != 0
                         : l.given.contains(key(first)))) {
        // "Fine, Cliff. We'll meet on the Wednesday": whom a short reply ends on is whom it answers, by a name no
        // list knows or one the English dictionary holds with its capital ("Cliff"), a word though it is.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && unknownWords && !first.possessive && commaBefore(from) && signsOffLine(from)) {
        // "Grüße aus Wolfsburg, Hinnerk", "Thanks for today, Oisín": a line a greeting opens, signed.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 1 && first.possessive && l.family.contains(key(first))) {
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && afterGreeting
        && (nextIsComma(j - 1)
            || (closesSentence(j - 1) && from > 0 && first.start - m_words[from - 1].writtenEnd == 1
                && m_text[first.start - 1] == u' ')
            || (from > 0 && commaBefore(from) && (noWords(from, j) || l.given.contains(key(first)))
                && roleInBracketsCloses(j - 1)))
        && !addressNouns().contains(key(first))
        && !(m_language == german && unknownWords && (spellingsOf(first) & germanNoun) != 0)) {
        // "Thanks Nell.": a greeting or thanks right before the word that closes the sentence greets someone; a
        // letter signed after the greeting's comma may be signed by a team ("Cheers, Marketing"), and by someone
        // with their role in brackets after ("Best, Ezinne (Support Engineer)"). German greets a group by its noun
        // ("Liebe Nachbarn,", "Hallo Kollegen"), which no name list holds.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && afterGreeting && !first.possessive && from > 0 && commaBefore(from)
        && (first.writtenEnd == m_text.size() || m_text[first.writtenEnd] == u'\n') && l.family.contains(joined)
        && !l.places.contains(joined) && !l.worldPlaces.contains(joined) && !l.organizations.contains(joined)
        && !addressNouns().contains(key(first))) {
        // "Un abrazo, Puri", "Best wishes, Okafor": a letter signed off by a name the lists know only as a
        // surname, alone at the end of its line.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 1 && afterFirmPreposition && !sentenceStart && unknownWords && atSomeonesHome(from)) {
        // "je les ai laissées chez Nassim", "tu viens ce soir chez Ombeline ?": where one goes for the evening or
        // leaves one's things is someone's home.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n <= 3 && unknownWords && !first.possessive
        && !last.possessive
        // What the firm is dealt with by is asked before the lists: it reads only the words around the run, and
        // says no to nearly every run and to every German one.
        && ((!sentenceStart && m_language == english && dealtWithAsAFirm(from, j))
            || (m_profile->capitalsMarkNames && deliversGoods(from, j)))
        && !isAcronym(first) && !isStop(first) && !pronouns().contains(key(first))
        && !departments().contains(key(first)) && !l.neverNames.contains(key(first)) && !namesATeam(from, j)
        && !l.places.contains(joined) && !l.placeWords.contains(joined) && !l.worldPlaces.contains(joined)
        && !(n == 1 && hasEnglishTownEnding(first)) && !nextIsNumber(j - 1)) {
        // "a quote from Harlow Fabrications", "held with Tenancy Guard": a firm, though named with words; a
        // carrier's service with its number ("via Parcelforce Express 24") is what the firm sells.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (afterFirmPreposition && !sentenceStart && unknownWords && outdoorsAt(from)) {
        // "the first dip is at Kilkee", "stuck in traffic at Tregony": where one swims, walks or is held up on the
        // road is a village or a beach, not a firm one works at.
        hypotheses = { { NameTag::placeName, 0.8 } };
    } else if (m_language == english && n == 1 && afterFirmPreposition && !sentenceStart && !first.possessive
        && !isStop(first) && !l.organizations.contains(joined)
        && (l.worldPlaces.contains(joined)
            || (unknownWords && (hasEnglishTownEnding(first) || hasGaelicTownOpening(first))))) {
        // "she was at Tenby last week", "the swim is at Bexton at seven", "stuck at Ballycarney": after "at", a
        // name no list knows as a firm's that a list knows as a town's, or that ends as English towns do or opens
        // as Irish, Scottish and Welsh ones do, is where one is; coined firms' names seldom end or open so.
        hypotheses = { { NameTag::placeName, 0.78 } };
    } else if (m_profile->capitalsMarkNames && afterFirmPreposition && !sentenceStart && unknownWords
        && !atAnEvent(from) && !(n == 1 && commonWordsOnly(from, j))) {
        // "at Quorvane", "chez Vertbois": a name no list knows where one is or works; "at Parents' Evening" and
        // "at Mum's" are a word of the language, an event and a home.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (n == 3 && afterGreeting && closesSentence(j - 1) && !first.possessive && !last.possessive
        && (l.given.contains(key(first)) || noWords(from, from + 1))
        && (l.family.contains(key(m_words[from + 1])) || noWords(from + 1, from + 2)) && !isAcronym(first)
        && !isAcronym(last) && !isStop(last) && !isHeadWord(last) && !isSuffix(last)
        && !l.organizations.contains(key(last)) && !l.places.contains(key(last)) && !hasOrganizationHead(from, j)
        && !endsWithSuffix(from, j) && !namesATeam(from, j)) {
        // "Atentamente, Nicéforo Cuautle Huerta", "Un abrazo, Quirze Albadalejo Prado": a letter signed by a given
        // name and two surnames, as Spanish names go, the second often a word too ("Huerta", "Prado").
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (n == 2 && !sentenceStart && unknownWords && !afterDeterminer && from > 0
        && (m_profile->personCues.contains(key(m_words[from - 1])) || (afterGreeting && !namesATeam(from, j)))
        && !goodsDescribed(from, j)
        && (m_profile->capitalsMarkNames || (!looksLikeNoun(first) && !looksLikeNoun(last)))) {
        // Two unknown capitalised words inside a sentence are most often someone's name; in German,
        // where nouns have capitals too, only when neither has a noun's ending.
        hypotheses = { { NameTag::personalName, 0.76 } };
    } else if (n == 2 && unknownWords && !afterDeterminer && followedByPersonVerb(j - 1) && !namesATeam(from, j)
        && (m_profile->capitalsMarkNames || (!looksLikeNoun(first) && !looksLikeNoun(last)))) {
        // "Aoife Brennan said", "Ximena Olazábal trabaja": what the two words do is what people do.
        hypotheses = { { NameTag::personalName, 0.8 } };
    } else if (!m_profile->capitalsMarkNames && n == 1 && !sentenceStart && from > 0
        && (placeWordsBefore().contains(key(m_words[from - 1])) || lower(m_words[from - 1]) == u"zu")
        && looksLikeGermanPlace(first) && !l.bareNounsGerman.contains(key(first))) {
        // "aus Trossingen", "nach Wittenhagen": German nouns have capitals too, but town names have
        // endings of their own.
        hypotheses = { { NameTag::placeName, 0.8 } };
    } else if (!m_profile->capitalsMarkNames && n <= 2 && !l.places.contains(joined)
        && ((!sentenceStart && germanTownAfterPreposition(from, j))
            || (sentenceStart && n == 1 && mayBeGermanTown(from) && !isKnownWord(first)
                && (lowerAfter(from).text == u"liegt" || lowerAfter(from).text == u"grenzt" || describesTown(from)))
            // The verb before is asked first: few words follow one, and the town's shape is the dearer reading.
            || (!sentenceStart && n == 1 && afterTravelVerb(from) && mayBeGermanTown(from) && !isKnownWord(first))
            || (n == 1
                && ((sentenceStart && followedByFiniteVerb(from))
                    || (!sentenceStart && cueBefore && afterTownVerb(from)))
                && !isKnownWord(first) && hasTownEnding(from))
            || (n == 1 && !sentenceStart && from > 0 && !m_words[from - 1].capitalised
                && lower(m_words[from - 1]) == u"für" && !isKnownWord(first) && hasTownEnding(from, true)))) {
        // "nach Zeven", "aus Jever": German nouns have capitals, but few stand after these prepositions
        // without an article, so a capitalised word there that is none of them is a town.
        hypotheses = { { NameTag::placeName, 0.75 } };
    } else if (!m_profile->capitalsMarkNames && n <= 2 && !sentenceStart && unknownWords && cueBefore
        && germanFirmAfterBei(from, j)) {
        // "arbeitet bei Velorix", "bei Elbtronik gekauft": where someone works or buys is a firm.
        hypotheses = { { NameTag::organizationName, 0.8 } };
    } else if (m_profile->capitalsMarkNames && afterPreposition && !sentenceStart && !isStop(first) && !afterDeterminer
        && !ofWords().contains(key(m_words[from - 1])) && !hasAbstractEnding(last) && !pronouns().contains(key(first))
        && !(n == 1 && pluralOfCommonWord(first)) && !prepositionSaysNoPlace(from) && !(n == 1 && pluralOfADay(first))
        && !commonWordsNamingNoTown(from, j) && !thanked(from)
        && !(n == 1 && isAcronym(first) && !placeAcronyms().contains(key(first)))) {
        // "cancel any time in Settings", "Pigs in Blankets", "bons résultats en Mathématiques": the plural of a
        // common word of the language names a screen, a dish or a subject there; towns named like words ("from
        // Bury", "à Tulle") are seldom plurals.
        // An unknown capitalised word after "in", "à", "en": most often a place; "in Preferences", "to
        // Integrations", "en Configuración" are a screen's labels, whose endings no town has. Letters no list
        // knows as a place's are a team's, a stage's or a kind of leave ("in QA", "en RTT", "en RRHH").
        hypotheses = { { NameTag::placeName, n <= 2 ? 0.77 : 0.7 }, { NameTag::organizationName, 0.5 } };
        if (n >= 2 && wordsAcrossParticles(from, j)) {
            // "Merci à Fleurs de Coquelicot", "left Agile Ways", "déposer au Poste de Garde": a name of several
            // common words, its particles between them, that no list knows as a town's is what a shop, a firm, a
            // counter or a course is called, which the words alone cannot tell apart; towns of several words name
            // a saint, a river, a kind of place or a word no dictionary holds.
            hypotheses.clear();
        } else if (n == 1 && m_language == english && sentBySomeone(from) && !l.places.contains(joined)) {
            // "a copy check from Senan", "good news from Ynyr": a review, a reply or news comes from someone, by a
            // name no list knows; a call or a parcel comes from a town too, and a quote or a letter from a firm.
            hypotheses = { { NameTag::personalName, 0.78 } };
        } else if (n == 1 && givenNamesJoined(first)) {
            // "Assigning to Mei-Ling", "envoyé à Anne-Sophie": given names joined by a hyphen name someone;
            // towns joined so name their parts ("Ribnitz-Damgarten") or a saint ("Saint-Herblain").
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && from >= 2 && lower(m_words[from - 1]) == u"a" && m_words[from - 2].capitalised
            && lower(m_words[from - 2]) == lower(first)) {
            // "Fontanería Gota a Gota", "Paso a Paso": a word, "a" and the word again is a name said as a saying,
            // a firm's or an app's; nobody goes to where they come from.
            hypotheses.clear();
        }
    }
    return hypotheses;
}

} // namespace corvane::gazetteer
