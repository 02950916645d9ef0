#include "detector/RunDoubts.h"
#include "detector/LookAlikeProducts.h"
#include "detector/LookAlikeRoomsAndItems.h"
#include "detector/LookAlikeRules.h"
#include "detector/OrganisationCues.h"
#include "detector/OrganisationsByKind.h"
#include "detector/OrganisationsThatSign.h"
#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/PlaceCues.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <QRegularExpression>
#include <algorithm>

namespace corvane::detector {

namespace {

/// Saints' names, which a town and an institution are named after.
const WordSet& saints()
{
    static const WordSet set = wordList(u"reading.saintsAbbreviated");
    return set;
}

} // namespace
/// The kind read from the run's own words, taken back or changed where the sentence around it says otherwise:
/// most of what looks like a name and is none is told here.
void RunDoubts::reconsiderKind(Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const
{
    readWhatTheWordsLeftOpen(run, hypotheses, out);
    takeBackWhatTheSentenceDenies(run, hypotheses);
    readSaintsInstitutions(run, hypotheses);
    takeBackTownsThatNameSomethingElse(run, hypotheses, out);
    readWhereOneIsOrGoes(run, hypotheses);
}

/// The readings the run's words left open or doubtful, which the words beside it settle: a German town in a list, a
/// town hall's department, a town spelt like a common word, someone met or worked with, a firm's premises in a town.
void RunDoubts::readWhatTheWordsLeftOpen(
    Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    if (hypotheses.isEmpty() && m_profile->capitalsMarkNames && n == 1 && run.unknownWords
        && !m_reading.isStop(run.first) && !TextReading::isAcronym(run.first) && !run.first.possessive
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first)) && !m_reading.commonWordsOnly(from, j) && !out.isEmpty()
        && !out.last().hypotheses.isEmpty() && out.last().hypotheses.first().tag == NameTag::organizationName
        && (m_placeCues.townAfterFirm(from, out)
            || (m_reading.commaBefore(from) && m_words[from].writtenEnd == m_text.size()))) {
        // "Collection point: Pennine Garden Centre, Holmfirth.", "Glenmorangie Lodge Hotel, Tain, two nights": a
        // firm's town after its name and a comma.
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // The firm right before is asked first: it is one look at the last token, where the town's shape reads endings.
    if (hypotheses.isEmpty() && !m_profile->capitalsMarkNames && n == 1 && m_placeCues.townAfterFirm(from, out)
        && m_placeCues.looksLikeGermanPlace(run.first) && m_placeCues.mayBeGermanTown(from)
        && !m_reading.isKnownWord(run.first)) {
        // "die Rechnung der Brandt GmbH, Wesselsdorf, ist da": a firm's or a person's town after a comma.
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // German nouns have capitals, so after "Hohenwarth, " a noun may follow ("Beginn im Juli"): a listed
    // town needs a town's ending or a conjunction next to it.
    static const WordSet listConjunctions = wordList(u"reading.germanListConjunctions");
    const auto listedInGerman = [&] {
        return m_placeCues.looksLikeGermanPlace(run.last)
            || (!m_wordForms.looksLikeNoun(run.last)
                && (listConjunctions.contains(m_reading.lowerAfter(j - 1))
                    || (from >= 1 && listConjunctions.contains(m_reading.key(m_words[from - 1]))))
                && m_placeCues.mayBeGermanTown(j - 1));
    };
    if (hypotheses.isEmpty() && n <= 2 && m_profile->capitalsMarkNames && run.unknownWords
        && !m_reading.isStop(run.first) && !TextReading::isAcronym(run.first) && !run.first.possessive
        && !run.last.possessive && m_placeCues.startsJourney(from, j)) {
        // "vuelo Vitoria-Gasteiz – Lima", "booking ref KX7RPQ: Mallaig to Castlebay": where a journey of a
        // travel line leads from is a place, as where it leads to is.
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    if (hypotheses.isEmpty() && n <= 2 && m_profile->capitalsMarkNames && run.unknownWords
        && !m_reading.isStop(run.first) && !TextReading::isAcronym(run.first) && !run.first.possessive
        && !run.last.possessive && m_placeCues.endsJourney(from, out)) {
        // "vuelo Bilbao – Agadir", "train: Leeds → Skipton": where a travel line's journey leads to, after the
        // place it leads from, is a place too.
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // "Ayuntamiento de Getafe, Servicio de Urbanismo": a town hall's department after its town is none.
    static const WordSet serviceOf = wordList(u"reading.departmentsOfAService");
    if (hypotheses.isEmpty() && n <= 3 && !run.sentenceStart && !run.afterDeterminer
        && m_placeCues.followsPlaceInList(from, out) && !m_reading.isStop(run.first)
        && !serviceOf.contains(m_reading.key(run.first))
        && !TextReading::departments().contains(m_reading.key(run.first))
        && (m_profile->capitalsMarkNames || listedInGerman())) {
        // "in Adorf, Treuen und Lengenfeld": the names listed after a place are places too.
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // German capitalises every noun, and its towns have rules of their own above: the general gazetteer is asked
    // only where capitals mark names.
    // A town of the general gazetteer spelt like a common word of the text's language ("Asientos", "Arboledas":
    // plurals and participles the dictionary knows by their plain form) is that word where it stands bare, a
    // screen's, a list's or a column's name; after a place's preposition it stays the town.
    if (hypotheses.isEmpty() && n == 1 && m_profile->capitalsMarkNames && !run.afterTitle && !run.afterDeterminer
        && !run.sentenceStart && !run.first.possessive && !m_reading.isStop(run.first)
        && l.worldPlaces.contains(m_reading.key(run.first))
        && (run.afterPreposition || !m_reading.commonWordsOnly(from, j))) {
        // "arrive en train de Briançon", "Rufisque": a town the general gazetteer knows, where no cue of a person
        // or a firm stood.
        hypotheses = { { NameTag::placeName, 0.78 } };
    }
    // "book the panel with Giedrius", "pairing with Sota", "vérification avec Naïma", "reunión con Itziar": one
    // meets, talks and works in pairs with someone, by a name that no list knows and no dictionary holds, where no
    // reading as a firm or a town stood; what one deploys, pays or signs with is a program, and a name before a
    // noun ("with Keycard access") describes it.
    static const WordSet withWords = wordList(u"reading.withWords");
    static const WordSet togetherWords = wordList(u"reading.meetingsTogether");
    // An English text uses no other language's words, so a name that is only one of theirs is none ("Sota").
    // Read only where the run stands alone after the words of working together: the dictionaries are dear.
    const auto noWordOfTheText = [&] {
        return m_reading.noWords(from, j)
            || (m_language == english && m_reading.noEnglishWord(run.first) && !m_reading.properNameOnly(run.first));
    };
    if (hypotheses.isEmpty() && n == 1 && m_profile->capitalsMarkNames && !run.sentenceStart && run.unknownWords
        && noWordOfTheText() && from >= 2 && run.lowerBefore && withWords.contains(m_reading.key(m_words[from - 1]))
        && m_words[from].start - m_words[from - 1].writtenEnd == 1
        && togetherWords.contains(m_reading.key(m_words[from - 2])) && !TextReading::isAcronym(run.first)
        && !run.first.possessive && !m_reading.isStop(run.first)
        && !TextReading::departments().contains(m_reading.key(run.first))
        && !l.neverNames.contains(m_reading.key(run.first))
        && !PersonVerbs::pronouns().contains(m_reading.key(run.first)) && !m_reading.nextIsNumber(j - 1)
        && !m_personVerbs.modifiesNoun(from) && !(j < m_words.size() && m_words[j].capitalised)) {
        hypotheses = { { NameTag::personalName, 0.76 } };
    }
    // "collect at our Headingley shop", "the Didsbury branch": a name between an article or a possessive and the
    // premises a firm keeps in a town is the town's or its district's, where no list knows it as a firm's or as a
    // common given name or surname ("the Camden site", "our Leith studio": people go without the article).
    static const WordSet premises = wordList(u"reading.firmsPremises");
    if (hypotheses.isEmpty() && m_language == english && n == 1 && run.afterDeterminer && !run.first.possessive
        && !m_reading.isStop(run.first) && !TextReading::isAcronym(run.first) && j < m_words.size()
        && !m_words[j].capitalised && m_words[j].start - run.first.writtenEnd == 1
        && premises.contains(m_reading.key(m_words[j]))
        && (l.worldPlaces.contains(run.joined) || l.places.contains(run.joined)
            || (m_reading.noWords(from, j)
                && (!l.given.contains(run.joined)
                    || (!l.commonGiven.contains(run.joined) && !l.family.contains(run.joined))))
            || ((WordDictionary::shipped().spellings(run.joined.hash) & englishProperName) != 0
                && !l.commonGiven.contains(run.joined) && !l.family.contains(run.joined)))
        && !l.organizations.contains(run.joined) && !l.neverNames.contains(run.joined)
        && !TextReading::departments().contains(run.joined)) {
        hypotheses = { { NameTag::placeName, 0.78 } };
    }
    // The rules below that only one language's words or only capitals can bear are asked in that language alone:
    // each says no at once elsewhere, but after a call that every run of the text would pay.
    const bool inEnglish = m_language == english;
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName) && !run.afterTitle
        && m_profile->capitalsMarkNames && m_organisationsThatSign.signedForAFirm(from, j, out)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    }
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName
            || hypotheses.first().tag == NameTag::personalName)
        && !run.afterTitle && inEnglish && m_organisationCues.supplierBeforeItsGoods(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    }
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName) && !run.afterTitle && run.unknownWords
        && run.cueBefore && m_organisationsThatSign.documentOfAFirm(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    }
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName) && inEnglish
        && m_organisationCues.firmsSupport(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    }
    if (inEnglish && (hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName)) {
        if (const int employer = m_personContexts.personIsFrom(from, j, out); employer > 0) {
            hypotheses = { { NameTag::organizationName, 0.8 } };
        } else if (employer < 0) {
            hypotheses.clear();
        }
    }
}

/// The readings that what the sentence says of the run takes back or changes: a product, a tool, a thing named like a
/// firm or a town.
void RunDoubts::takeBackWhatTheSentenceDenies(Run& run, QList<NameTagHypothesis>& hypotheses) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    // These rules only take back or change a reading: a run that has none, as nearly every German noun has, is
    // spared asking each of them.
    if (!hypotheses.isEmpty()) {
        // "runs on Dropbox", "in SAP", "usa Salesforce": a firm named like the product people work in,
        // right after the word that puts work into it, is the product; "at Dropbox" or "bei SAP" stay the
        // firm.
        static const WordSet productPrepositions = wordList(u"reading.prepositionsOfWorkIn");
        if (n == 1 && !hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && from > 0
            && productPrepositions.contains(m_reading.key(m_words[from - 1]))
            && l.neverNames.contains(m_reading.key(run.first)) && !m_personVerbs.afterEmploymentVerb(from)) {
            // "trabaja en Glovo" stays the employer.
            hypotheses.clear();
        }
        // "Haga clic en Guardar y luego en Finalizar", "click on Submit": what is clicked is a button.
        // A button's label reads like a sentence: "the button says Continue to Checkout".
        static const WordSet clicks = wordList(u"reading.clicks");
        // "the Quartermaster module in Ledgerly", "l'onglet Export dans Quorbix": a program's part lies in the program;
        // "the training module runs in Leeds" is held somewhere.
        static const WordSet parts = wordList(u"reading.softwareParts");
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && from >= 2
            && m_profile->placePrepositions.contains(m_reading.key(m_words[from - 1])) && !m_words[from - 2].capitalised
            && parts.contains(m_reading.key(m_words[from - 2]))) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && from > 0
            && m_profile->placePrepositions.contains(m_reading.key(m_words[from - 1]))) {
            for (qsizetype back = from - 2; back >= 0 && back >= from - 6; --back) {
                if (clicks.contains(m_reading.key(m_words[back]))) {
                    hypotheses.clear();
                    break;
                }
            }
        }
        // "the guide in Logseq", "access to Penpot", "sign-in fails in Firefox ESR": a name no list knows as a town,
        // after a place's preposition in a clause about software, is the program.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && run.afterPreposition
            && m_lookAlikeProducts.programInSoftwareClause(from, j)) {
            hypotheses.clear();
        }
        // "seen in the Diabetes Clinic", "the FAQ for the Help Centre": after the article, an institution's word among
        // English common words only, with no name of its own, is a department or a page. French and Spanish name
        // firms with words ("les Laboratoires Vernier", "la Academia Nexo").
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2
            && m_language == english && from > 0 && !m_words[from - 1].capitalised
            && TextReading::definiteArticles().contains(m_reading.key(m_words[from - 1]))
            && m_wordForms.hasOrganizationHead(from, j) && m_reading.commonWordsOnly(from, j)
            && !l.organizations.contains(run.joined) && !m_wordForms.endsWithSuffix(from, j)) {
            hypotheses.clear();
        }
        // "Update from Help → Check for Updates", "Réglages > Compte": a menu's path names its items.
        if (!hypotheses.isEmpty() && m_lookAlikeRoomsAndItems.inMenuPath(from, j)) {
            hypotheses.clear();
        }
        // "le poste de Chargée de Clientèle", "el puesto de Analista de Datos", "the role of Head Chef": what follows
        // the word for a post is the job.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName
            && m_lookAlikeRules.namesAPost(from)) {
            hypotheses.clear();
        }
        // "Sent from Outlook for Android", "Enviado desde mi Galaxy", "Envoyé de mon iPad": the line a mail program
        // signs a message with names the program or the device.
        if (!hypotheses.isEmpty() && m_lookAlikeProducts.sentFromDevice(from)) {
            hypotheses.clear();
        }
        // "Jaffa Cakes", "Tunnock Teacakes": a word before a food's word with its capital names the food, where the
        // word is no given name and the food's word no surname ("Charles Lamb", "Tom Baker").
        // A given name before one names a dish too, listed on a menu after its label or a comma ("Room service: Club
        // Sandwich, Caesar Salad"), where a verb makes it someone.
        // Read only where a food's word closes the run: the verbs after it are asked of no other run.
        const auto listedDish = [&] {
            return n == 2 && !run.last.possessive && from > 0
                && (m_reading.commaBefore(from) || m_personContexts.labelEndsAt(from))
                && !m_personVerbs.followedByPersonVerb(j - 1) && !m_personVerbs.followedBySayingVerb(j - 1)
                && !m_personVerbs.followedByModal(j - 1);
        };
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !run.afterTitle
            && !run.afterGreeting && TextReading::foods().contains(m_reading.key(run.last))
            && !l.family.contains(m_reading.key(run.last))
            && (!l.given.contains(m_reading.key(run.first)) || listedDish())) {
            hypotheses.clear();
        }
        // "Einkaufszettel: Nutella, Haribo, Maggi", "Liste de courses : Banania, Ricoré": a shopping list holds goods.
        if (!hypotheses.isEmpty() && m_lookAlikeRoomsAndItems.onShoppingList(from)) {
            hypotheses.clear();
        }
        // "a jar of Branston", "a glass of Pimm's", "une bouteille de Chablis", "una lata de Cola Cao": what a jar, a
        // bottle or a packet holds is goods, whoever or wherever they are named after; a trade's name after it says
        // whose they are ("le verre de Cristallerie du Rance", "les cartons de Papeterie Dubois").
        static const WordSet containers = wordList(u"reading.containers");
        static const WordSet ofGoods = wordList(u"reading.ofGoods");
        if (!hypotheses.isEmpty() && !run.first.possessive && !run.last.possessive && from >= 2 && !run.afterTitle
            && !m_words[from - 1].capitalised && ofGoods.contains(m_reading.key(m_words[from - 1]))
            && !m_words[from - 2].capitalised && containers.contains(m_reading.key(m_words[from - 2]))
            && !m_reading.isHeadWord(run.first)) {
            hypotheses.clear();
        }
        // "1 × Rosie apron in Sage", "2 × Chelsea buns", "1 × coussin Margot": what an order or a receipt counts is
        // goods, whatever they are named after.
        if (!hypotheses.isEmpty() && m_lookAlikeRoomsAndItems.countedItem(from)) {
            hypotheses.clear();
        }
        // "2.150 € + IVA", "IVA incluido": a given name written in capitals alone is the letters of a tax or a body.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1 && !run.afterTitle
            && !run.afterGreeting && run.first.text.size() >= 3 && TextReading::isAcronym(run.first)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && m_lookAlikeProducts.uploadedTo(from, j, hypotheses.first().tag)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n == 1
            && m_lookAlikeProducts.firmUsedAsProduct(from)) {
            hypotheses.clear();
        }
        // "We host everything on Amazon Web Services", "the site runs on Quorbix Cloud": what runs or is hosted on a
        // firm's name runs on its platform.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName
            && m_lookAlikeProducts.hostedOn(from)) {
            hypotheses.clear();
        }
        // "mit DHL verschickt", "shipped via UPS", "enviado con SEUR": the carrier a parcel goes with is the service
        // it is sent by, as the post is; "sent by Siemens" is who sent it.
        static const WordSet carriedWith = wordList(u"reading.carriedWith");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n == 1 && from >= 1
            && carriedWith.contains(m_reading.key(m_words[from - 1]))
            && (l.organizations.contains(run.joined) || TextReading::isAcronym(run.first))
            && m_organisationCues.shippedBy(from)) {
            hypotheses.clear();
        }
        // "dispatched with Royal Mail Tracked 48", "enviado por Correos Express": a carrier's service, named by the
        // carrier and its tier, is what a parcel goes by, no one's name.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && n >= 2 && !run.afterTitle
            && from >= 1 && carriedWith.contains(m_reading.key(m_words[from - 1])) && m_organisationCues.shippedBy(from)
            && (l.organizations.contains(m_reading.key(run.first)) || m_reading.commonWordsOnly(j - 1, j))) {
            hypotheses.clear();
        }
        // "Royal Mail Tracked 48", "Pro Plus 2": a run that ends in a word of the language before a number is a
        // product's or a plan's tier; "Amber Hughes 2 weeks ago" ends in a surname.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !run.afterTitle
            && !run.afterGreeting && m_reading.nextIsNumber(j - 1) && !run.last.possessive
            && m_reading.commonWordsOnly(j - 1, j)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && !run.afterTitle
            && !run.afterGreeting && m_lookAlikeProducts.namesAThing(from, j)) {
            hypotheses.clear();
        }
        // "Bank Holiday on Monday": a day the calendar names, though a word of it opens firms' names too.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2 && n <= 4
            && TextReading::holidays().contains(m_reading.phrase(from, j)) && !l.organizations.contains(run.joined)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1
            && m_lookAlikeProducts.besideProductInList(from)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !run.afterTitle
            && !run.afterGreeting && m_lookAlikeRules.namesACharacter(from, j)) {
            hypotheses.clear();
        }
        // "bei Regen in Halle 2", "meet in Hope 3": a name that is also a word, numbered, is a hall or a room; "met
        // Sarah 2 weeks ago" goes on after its number.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1 && !run.afterTitle
            && !run.afterGreeting
            && (l.givenWords.contains(m_reading.key(run.first)) || l.rareGiven.contains(m_reading.key(run.first)))
            && m_lookAlikeRoomsAndItems.numberedThing(from)) {
            hypotheses.clear();
        }
        // "in Room 4", "at Gate 12", "en Sala 3": a word no list knows as a town, numbered, is a room or a gate.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::personalName && n == 1
            && !m_reading.isKnownWord(run.first) && m_lookAlikeRoomsAndItems.numberedThing(from, true)) {
            hypotheses.clear();
        }
        // "in Building B", "at Gate C", "en Bloque D": a word no list knows, lettered, is a building, a block or a
        // gate.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::personalName && n == 2
            && run.last.text.size() == 1 && run.last.text[0].isUpper() && !run.last.initial
            && !m_reading.isKnownWord(run.first)) {
            hypotheses.clear();
        }
        // "zahlen Sie das Porto", "der Kiel des Bootes": German nouns spelt like towns, after their article.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1
            && !m_profile->capitalsMarkNames && from > 0 && !m_words[from - 1].capitalised
            && m_profile->determiners.contains(m_reading.key(m_words[from - 1]))
            && PlaceCues::germanNounsLikeTowns().contains(m_reading.key(run.first))) {
            hypotheses.clear();
        }
        // "Ask Sales & Marketing": words an ampersand joins are no one's name, unless they are given names; nor a
        // firm's, where a department opens them ("the Marketing & Communications team").
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !run.afterTitle
            && m_organisationCues.ampersandJoinsNoPeople(from, j)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2
            && m_wordForms.ampersandBetween(from, from + 1)
            && TextReading::departments().contains(m_reading.key(run.first)) && !l.organizations.contains(run.joined)) {
            hypotheses.clear();
        }
        // "Gruppe Volleyball Mittwoch", "Grupo Pádel Martes", "Groupe Foot du jeudi": a group named by the day it meets
        // on is a chat's or a class's, no firm.
        static const WordSet weekdays = wordList(u"reading.weekdays");
        // "du jeudi", "del martes"; "firmamos con Talleres Ibarluce Hermanos el lunes" names when, not whose day.
        static const WordSet ofADay = wordList(u"reading.ofADay");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2
            && (weekdays.contains(m_reading.key(run.last))
                || (j + 1 < m_words.size() && !m_words[j].capitalised && ofADay.contains(m_reading.key(m_words[j]))
                    && weekdays.contains(m_reading.key(m_words[j + 1]))))) {
            hypotheses.clear();
        }
        // "au Monoprix", "el Mercadona", "la Roomba": French and Spanish give a shop, a brand's thing or a room an
        // article, which people and towns go without; the countries and regions that take one are the lists' places,
        // and an institution has its kind in its name ("el Hospital Comarcal"). A kind of place before the article
        // says the place's name follows ("le quartier du Panier", "el barrio de la Chantrea").
        if (!hypotheses.isEmpty() && n == 1 && !run.afterTitle && !run.afterPlaceCue
            && m_reading.articleBeforeName(from) && !l.places.contains(run.joined) && !m_reading.isHeadWord(run.first)
            && !TextReading::isAcronym(run.first)) {
            hypotheses.clear();
        }
        // "cierra el Día de Reyes", "am Tag der Arbeit": the name is the end of a feast's.
        // A feast of several words opens with one of a few words ("día", "tag"), which the word two before a run
        // seldom is: the words are joined to ask for the feast only after one.
        static const WordSet feastOpenings = [] {
            WordSet openings;
            for (const QString& feast : TextReading::holidays()) {
                if (const qsizetype blank = feast.indexOf(u' '); blank > 0) {
                    openings.insert(feast.left(blank));
                }
            }
            return openings;
        }();
        if (!hypotheses.isEmpty() && from >= 2 && !m_words[from - 1].capitalised
            && feastOpenings.contains(m_reading.key(m_words[from - 2]))
            && m_reading.listed(TextReading::holidays(), from - 2, j)) {
            hypotheses.clear();
        }
        // "arriving from St Just", "moved to St Agnes": a saint's name after a place's preposition is the town named
        // after the saint.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 2 && !run.afterTitle
            && run.afterPreposition && !TextReading::ofWords().contains(m_reading.key(m_words[from - 1]))
            && saints().contains(m_reading.key(run.first))) {
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        // "geboren in Novi Sad", "nació en San Pedro Sula", "grew up in Santa Rosa": nobody is born or lives in
        // someone, so a given name and a word no list knows as a surname, right after "in", "nach" or "en", are a
        // town's name; "in Anna Schmidts Büro" owns what follows, and a surname makes the pair someone.
        static const WordSet townOnlyPrepositions = wordList(u"reading.townOnlyPrepositions");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 2 && !run.afterTitle
            && !run.afterGreeting && from > 0 && !m_words[from - 1].capitalised
            && townOnlyPrepositions.contains(m_reading.key(m_words[from - 1])) && !run.first.possessive
            && !run.last.possessive && !run.first.initial && !l.family.contains(m_reading.key(run.last))
            && !m_personVerbs.followedByPersonVerb(j - 1)
            && !(!m_profile->capitalsMarkNames && m_reading.lower(run.last).endsWith(u's'))) {
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
    }
}

/// A saint's name in the possessive that owns nothing after it: the school, the church or the hospital named after the
/// saint.
void RunDoubts::readSaintsInstitutions(Run& run, QList<NameTagHypothesis>& hypotheses) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    // "My daughter goes to St Aldhelm's and loves it": a saint's name in the possessive that owns nothing after it
    // is the school, the church or the hospital named after the saint, and the possessive is its name's.
    run.saintsInstitution = m_language == english && n == 2 && !run.afterTitle
        && saints().contains(m_reading.key(run.first)) && run.last.possessive && !l.places.contains(run.joined)
        && (m_wordForms.ownsNothing(j - 1) || run.last.writtenEnd == m_text.size()
            || QStringView(u".,;:!?)").contains(m_text[run.last.writtenEnd]));
    if (run.saintsInstitution) {
        hypotheses = { { NameTag::organizationName, 0.8 } };
    }
}

/// The towns that name a bank, a product, a setting or what else a clause says a town is not.
void RunDoubts::takeBackTownsThatNameSomethingElse(
    Run& run, QList<NameTagHypothesis>& hypotheses, const QList<NameToken>& out) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    if (!hypotheses.isEmpty()) {
        // "the Santander app", "the Halifax website": a bank or a firm named after a town, by what it runs online; "the
        // Leeds office" is the town's.
        static const WordSet online = wordList(u"reading.onlineServices");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && from > 0
            && m_profile->determiners.contains(m_reading.key(m_words[from - 1])) && j < m_words.size()
            && !m_words[j].capitalised && m_words[j].start - run.last.writtenEnd == 1
            && online.contains(m_reading.key(m_words[j]))) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n <= 2 && !run.afterPlaceCue
            && (m_lookAlikeProducts.productNamedAfterTown(from, j, run.afterPreposition)
                || m_lookAlikeRules.settingChangedTo(from, j)
                || (!run.afterPreposition && !m_placeCues.followsPlaceInList(from, out)
                    && m_lookAlikeProducts.amongProductsNamedAfterTowns(from, j)))) {
            hypotheses.clear();
        }
        // "\"Cardiff\" is the codename for release 9", "we call it «Lyon»": a town's name in quotes of its own is a
        // codename, a product's or a project's; a town is written bare.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n <= 2 && !run.afterPlaceCue
            && m_lookAlikeProducts.quotedAlone(run.first.start, run.last.writtenEnd)) {
            hypotheses.clear();
        }
        // "Bei Lidl gibt es Gartenstühle", "En Primark hay rebajas", "At Tesco there are deals": a firm where something
        // is to be had is its shop; "In Dornstetten gibt es…" stays the town.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n == 1 && !run.afterTitle
            && m_organisationsByKind.shopWithGoods(from)) {
            hypotheses.clear();
        }
        // "the Tesla needs charging", "die Miele läuft", "mi Ibiza no arranca": a car or a machine named after its
        // maker or a town, which runs, starts and is parked as people and towns are not.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::personalName && n == 1 && !run.afterTitle
            && m_lookAlikeProducts.runsAsAMachine(from)) {
            hypotheses.clear();
        }
        // "Ivy Cottage", "Mill Farm": a house's name, which the address it opens carries; "Anna Lodge" is someone.
        static const WordSet houses = wordList(u"reading.houses");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !run.afterTitle
            && houses.contains(m_reading.key(run.last))
            && !(l.given.contains(m_reading.key(run.first)) && !l.givenWords.contains(m_reading.key(run.first)))) {
            hypotheses.clear();
        }
        // "Jack Daniel's and Johnnie Walker", "Ben & Jerry's for the team": a full name in the possessive that owns
        // nothing after it names the drink or the shop.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !run.afterTitle
            && run.last.possessive && m_wordForms.ownsNothing(j - 1)) {
            hypotheses.clear();
        }
        // "a Lancashire hotpot", "Beef Wellington", "Crêpe Suzette", "tarta de Santiago": a dish named after a town or
        // someone is the dish.
        // "Mr Kipling cakes", "Lord Nelson pie": after a title too, a name right before a food's word is the maker's
        // or the dish's.
        if (!hypotheses.isEmpty() && !run.afterGreeting
            && (run.afterTitle ? m_reading.foodFollows(j) : m_lookAlikeRoomsAndItems.namesADish(from, j))) {
            hypotheses.clear();
        }
        // "Felices Reyes", "Frohe Ostern", "Happy Diwali": what one wishes someone happy is a feast; "Happy birthday,
        // Anna" has its comma.
        static const WordSet wishes = wordList(u"reading.wishes");
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && from >= 1
            && wishes.contains(m_reading.key(m_words[from - 1]))
            && m_words[from].start - m_words[from - 1].writtenEnd == 1) {
            hypotheses.clear();
        }
        // "Salle Rhône réservée", "la sala Guadalquivir", "die Sitzung im Raum Elbe": meeting rooms are named after
        // rivers, towns and people; "Rose, Daisy and Heather are the three meeting rooms" says so after them.
        if (!hypotheses.isEmpty() && !run.afterTitle
            && (m_lookAlikeRoomsAndItems.namesARoom(from) || m_lookAlikeRoomsAndItems.saidToBeRooms(j))) {
            hypotheses.clear();
        }
        // "La salle Garonne est prise ; prenez Loire ou Seine", "Salas: Guadiana para Compras, Tajo para Marketing":
        // where a sentence names its rooms, a lone name taken or given for something beside them is another room.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && !run.afterTitle
            && !run.afterPreposition && m_lookAlikeRoomsAndItems.roomNamedNearby(from)) {
            hypotheses.clear();
        }
        // "I've moved my 2pm to Bute, the screen's dead", "Rhein und Alb sind voll, im Schwarzwald hängt der Beamer
        // schief": where a line talks of a room's screen or projector, a lone river's, island's or town's name in it
        // is a meeting room; "the projector from Leeds" keeps the town a list knows after its preposition.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && !run.afterTitle
            && !run.afterPlaceCue
            && !(run.afterPreposition
                && (l.places.contains(m_reading.key(run.first)) || l.worldPlaces.contains(m_reading.key(run.first))))
            && m_reading.roomKitNearby(from)) {
            hypotheses.clear();
        }
        // "Harriet Oyelaran, Office Manager", "Awa Diallo, Office Manager de la mairie": a role written with capitals
        // is no firm and no one, in the English that signatures everywhere write it in.
        if (!hypotheses.isEmpty() && n >= 2 && !run.afterTitle
            && PersonContexts::jobRoles().contains(m_reading.key(run.last))
            && !l.given.contains(m_reading.key(run.first)) && !l.organizations.contains(run.joined)) {
            hypotheses.clear();
        }
        // "Imogen Clarke, Head of Insights", "candidatos para Jefe de Compras", "Leiterin der Buchhaltung": whoever
        // heads something is a role.
        if (!hypotheses.isEmpty() && n >= 3 && !run.afterTitle && m_organisationCues.headsSomething(from)) {
            hypotheses.clear();
        }
        // A form's label brings a person in, though the line reads like a heading ("Name: Berenike Stolzenfels").
        // German gives no heading capitals of its own, so its names are never asked about the label.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !run.afterTitle
            && !run.afterGreeting && m_profile->capitalsMarkNames && m_personContexts.afterPersonLabel(from) == 0
            && m_reading.inHeading(from, j)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && !run.afterPlaceCue
            && ((((TextReading::isAcronym(run.first)
                      && (m_organisationCues.sentToDepartment(from) || m_organisationCues.shippedBy(from)))
                     || m_lookAlikeProducts.reachedOnline(from, j) || m_lookAlikeProducts.firmsProduct(from, j))
                    && !m_reading.listed(l.places, from, j))
                || m_lookAlikeProducts.enteredInto(from, j))) {
            hypotheses.clear();
        }
        // "into PowerPoint", "Docker Compose", "Phase Two": a run only of products' and plans' words
        // names no one and nowhere.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName
            && std::all_of(m_words.begin() + from, m_words.begin() + j,
                [this, &l](const Word& w) { return l.neverNames.contains(m_reading.key(w)); })) {
            hypotheses.clear();
        }
        // "Mother Nature", "la clínica Fisioterapia Alameda", "Ritter Sport": a run only of the language's common
        // words, that no list knows as names, is no one's name however a rule read it. Places and firms are left
        // alone: towns and firms are named with common words ("to Bury", "à Tulle").
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !run.afterTitle
            && !run.afterGreeting && m_reading.commonWordsOnly(from, j)
            && !(run.first.start > 0 && m_text[run.first.start - 1] == u'@') && !m_personContexts.labelsAPerson(from, j)
            && !m_reading.afterHousehold(from) && !m_personVerbs.afterLifeEvent(from) && !run.readByWhatItDoes) {
            hypotheses.clear();
        }
        // "Pigs in Blankets", "cancel any time in Settings", "en Matemáticas": a lone plural or abstract common word
        // that no list knows as a place is the thing it says, whatever preposition stands before it; towns named with
        // words are the lists' ("in Wells"), and a singular word may be a town's ("à Tulle", "from Bury").
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && run.unknownWords
            && m_profile->capitalsMarkNames && !run.afterPlaceCue && !l.worldPlaces.contains(run.joined)
            && !l.placeWords.contains(run.joined)
            && (m_reading.lower(run.first).endsWith(u's') || WordForms::hasAbstractEnding(run.first))
            && m_reading.commonWordsOnly(from, j)) {
            hypotheses.clear();
        }
        // "the hotfix is in Staging", "saved in Drafts", "it lives in Inbox": a lone English common word no list knows
        // as a town, where something is, is a stage, a folder or a screen; the towns named like words are the lists'
        // ("in Reading") or the dictionary's with a capital too ("in Bath"). Where one moves to keeps its town ("a
        // day trip to Cheddar"): the common word is more often a town there.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && run.unknownWords
            && m_language == english && !run.afterPlaceCue && run.afterPreposition
            && m_reading.lower(m_words[from - 1]) == u"in" && !l.worldPlaces.contains(run.joined)
            && !l.placeWords.contains(run.joined) && !l.places.contains(run.joined)
            && m_reading.commonWordsOnly(from, j) && (m_reading.spellingsOf(run.first) & englishProperName) == 0) {
            hypotheses.clear();
        }
        // "moved from Dealbook to Salesnest", "pay in Payvana", "die Belege in Spendly": a name no list knows, run
        // together from English words or given a maker's ending, is a program's or a service's, in any language.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && run.unknownWords
            && !run.afterPlaceCue && !run.first.possessive && !l.worldPlaces.contains(run.joined)
            && !l.placeWords.contains(run.joined) && !l.places.contains(run.joined)
            && TextReading::coinedFromWords(run.first)) {
            hypotheses.clear();
        }
        // "tarta de Santiago", "queso de Burgos", "jamón de Teruel", "crème de Cassis": a food's word and "de" before
        // a town name the dish or the product it comes as, not where anything is.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n <= 2 && from >= 2
            && !m_words[from - 1].capitalised
            && (m_reading.lower(m_words[from - 1]) == u"de" || m_reading.lower(m_words[from - 1]) == u"del")
            && !m_words[from - 2].capitalised && TextReading::foods().contains(m_reading.key(m_words[from - 2]))
            && m_words[from - 1].start - m_words[from - 2].writtenEnd == 1) {
            hypotheses.clear();
        }
        // What the clause says of a place that no list knows is what it names: a field, a thing asked for, a part of
        // a works, a shop; and one leaves a place, not someone.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName) {
            if (const NameTag other = m_placeCues.placeTheClauseUndoes(from, j, run.afterPlaceCue);
                other == NameTag::other) {
                hypotheses.clear();
            } else if (other == NameTag::organizationName) {
                hypotheses = { { NameTag::organizationName, 0.8 } };
            }
        }
    }
}

/// Where one leaves from, rides to or is: a town after a place's preposition, however its name reads.
void RunDoubts::readWhereOneIsOrGoes(Run& run, QList<NameTagHypothesis>& hypotheses) const
{
    const Lexicon& l = m_lexicon;
    const qsizetype from = run.from;
    const qsizetype j = run.end;
    const qsizetype n = j - from;
    const bool inEnglish = m_language == english;
    if ((hypotheses.isEmpty()
            || (hypotheses.first().tag == NameTag::personalName && !l.commonGiven.contains(run.joined)))
        && !run.afterTitle && !run.afterGreeting && (m_language == french || m_language == spanish)
        && m_placeCues.whereOneLeavesFrom(from, j)) {
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName) && n == 1 && !run.afterTitle
        && inEnglish && m_placeCues.whereARideGoes(from)) {
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // A town stays a town after a place's preposition ("the invoices from Bury").
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName
            || (hypotheses.first().tag == NameTag::placeName && !run.afterPreposition))
        && !run.afterTitle && inEnglish && m_organisationCues.firmByItsRole(from, j)) {
        hypotheses = { { NameTag::organizationName, 0.88 } };
    }
    // "a bistro in Clifton", "vive en Richmond", "parked near Kenton": nobody is in, at or near someone, so a town
    // the general gazetteer names like a less common given name is the town there, unless someone's possessive or
    // surname follows.
    static const WordSet whereIn = wordList(u"reading.whereIn");
    if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName) && n == 1
        && m_profile->capitalsMarkNames && !run.afterTitle && !run.sentenceStart && !run.first.possessive && from > 0
        && !m_words[from - 1].capitalised && whereIn.contains(m_reading.key(m_words[from - 1]))
        && l.townsNamedLikePeople.contains(run.joined)
        && !(j < m_words.size() && m_words[j].capitalised && m_words[j].start - run.first.writtenEnd == 1)) {
        hypotheses = { { NameTag::placeName, 0.8 } };
    }
    // "Quedamos en Triana", "abrimos otra tienda en Leire": one is in a place and not in someone, so a lone name
    // read as a less common given name or a surname, right after "en" or "in", is the place, where no surname
    // follows; one believes in, trusts in and thinks of someone ("confío en Marta", "pienso en Laura").
    static const WordSet trustIn = wordList(u"reading.trustIn");
    if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1
        && m_profile->capitalsMarkNames && !run.afterTitle && !run.sentenceStart && !run.first.possessive && from > 0
        && !m_words[from - 1].capitalised
        && (m_reading.lower(m_words[from - 1]) == u"in" || m_reading.lower(m_words[from - 1]) == u"en")
        && !TextReading::isAcronym(run.first) && !m_reading.isStop(run.first) && !l.neverNames.contains(run.joined)
        && !TextReading::departments().contains(run.joined) && !l.organizations.contains(run.joined)
        && !l.commonGiven.contains(run.joined) && !m_placeCues.prepositionSaysNoPlace(from)
        && !(from >= 2 && trustIn.contains(m_reading.key(m_words[from - 2])))
        && !(j < m_words.size() && m_words[j].capitalised && m_words[j].start - run.first.writtenEnd == 1)) {
        hypotheses = { { NameTag::placeName, 0.78 } };
    }
}

} // namespace corvane::detector
