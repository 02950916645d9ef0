#include "detector/LookAlikeProducts.h"

#include "detector/PersonContexts.h"
#include "detector/PersonVerbs.h"
#include "detector/PlaceCues.h"
#include "detector/WordForms.h"
#include "platform/WordDictionary.h"

#include <QRegularExpression>
#include <algorithm>

namespace corvane::detector {
/// "The printer upstairs is called Doris", "Unser Drucker heißt Bertha", "la cafetera se llama Lola", "a horse
/// called Lady Grace", "the van's name is Betsy": what a machine, a pet, a plant or a van is called is its
/// nickname, no one's name. Only after the verb that gives the name, in a clause whose subject is such a thing;
/// "my new colleague is called Anna" and "un cliente llamado Rubén Ortega" name someone.
void LookAlikeProducts::dropNamesGivenToThings(QList<NameToken>& out) const
{
    static const WordSet naming = wordList(u"lookAlikes.namingParticiples");
    // Between the verb and the name: "heißt bei uns Helga", "is just called Kevin", "se llama internamente".
    static const WordSet fillers = wordList(u"lookAlikes.fillersBeforeANameGiven");
    static const WordSet nameWords = wordList(u"lookAlikes.nameNouns");
    static const WordSet being = wordList(u"lookAlikes.isOfNamesGiven");
    static const WordSet things = wordList(u"lookAlikes.machinesGivenNames");
    // "the dog Max", "The dog is Pádraig", "unser Hund Bello", "mi gata Luna": an animal's word names the pet
    // right after it, or is said to be it, with no verb that gives the name; "the dog is Max's" is his.
    static const WordSet animals = wordList(u"lookAlikes.animals");
    static const WordSet owners = wordList(u"lookAlikes.ownersOfThingsNamed");
    const auto namedPet = [&](qsizetype from) {
        const Word& name = m_words[from];
        const Word& before = m_words[from - 1];
        if (name.possessive || before.capitalised || name.start - before.writtenEnd != 1) {
            return false;
        }
        if (animals.contains(m_reading.key(before))) {
            return owners.contains(m_reading.key(m_words[from - 2])) && !m_reading.closesClause(m_words[from - 2]);
        }
        return being.contains(m_reading.key(before)) && animals.contains(m_reading.key(m_words[from - 2]))
            && !m_reading.closesClause(m_words[from - 2]) && !m_words[from - 2].possessive;
    };
    // A clause's subject stands a few words before its verb: "the printer on the second floor is called".
    constexpr qsizetype subjectReach = 8;
    out.removeIf([&](const NameToken& t) {
        qsizetype from = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || from < 2 || from >= m_words.size() || m_words[from].start != t.start) {
            return false;
        }
        if (namedPet(from)) {
            return true;
        }
        // "a horse called Lady Grace": a title opens the name given as a person's would be.
        if (from >= 3 && m_reading.isTitle(m_words[from - 1]) && m_words[from - 1].capitalised) {
            --from;
        }
        qsizetype verb = from - 1;
        while (verb > 0 && from - verb <= 2 && !m_words[verb].capitalised
            && fillers.contains(m_reading.key(m_words[verb]))) {
            --verb;
        }
        // "The van's name is Betsy", "son nom est Gaston", "su nombre es Lola".
        const bool nameIs = verb >= 1 && being.contains(m_reading.key(m_words[verb]))
            && nameWords.contains(m_reading.key(m_words[verb - 1]));
        if (m_words[verb].capitalised || !(naming.contains(m_reading.key(m_words[verb])) || nameIs)) {
            return false;
        }
        for (qsizetype k = verb - 1; k >= 0 && verb - k <= subjectReach; --k) {
            if (m_reading.closesClause(m_words[k]) && k < verb - 1) {
                return false;
            }
            if (things.contains(m_reading.key(m_words[k]))) {
                return true;
            }
        }
        return false;
    });
}

/// "Bewertung für Kiel AG Mobil, die Öffi-App", "Tisséo Mobile, l'appli des bus", "Harbour Go, the parking
/// app": a name its apposition calls an app is the app's, though a town, a firm's form or a given name opens it.
/// Every name of the run before the comma goes; "Kiel, the app's home town" describes no app.
void LookAlikeProducts::dropAppsNamedByTheirApposition(QList<NameToken>& out) const
{
    static const WordSet articles = wordList(u"lookAlikes.articlesOfApps");
    static const WordSet ofs = wordList(u"lookAlikes.forOfThat");
    constexpr qsizetype kindReach = 3;
    const auto isApp = [&](const Word& w) {
        QStringView word = m_reading.lower(w);
        if (const qsizetype apostrophe = word.lastIndexOf(u'\''); apostrophe >= 0) {
            word = word.sliced(apostrophe + 1);
        }
        return word == u"app" || word == u"apps" || word == u"appli" || word == u"application" || word == u"aplicación"
            || word.endsWith(u"-app");
    };
    // Where the run of capitalised words holding word `k` ends in a comma and an app follows: its last word.
    const auto appAfterRun = [&](qsizetype k) {
        qsizetype last = k;
        while (last + 1 < m_words.size() && m_words[last + 1].capitalised && trim(m_reading.gapAfter(last)).size() <= 1
            && !trim(m_reading.gapAfter(last)).startsWith(u',') && last - k < 4) {
            ++last;
        }
        const QStringView gap = trim(m_reading.gapAfter(last));
        if (gap != u"," && gap != u"+,") {
            return false;
        }
        qsizetype r = last + 1;
        if (r < m_words.size() && articles.contains(m_reading.key(m_words[r])) && !isApp(m_words[r])) {
            ++r;
        }
        // The app heads its phrase: "the app designer" is someone's job.
        const auto heads = [&](qsizetype a) {
            return a + 1 >= m_words.size() || !trim(m_reading.gapAfter(a)).isEmpty()
                || (!m_words[a + 1].capitalised && ofs.contains(m_reading.key(m_words[a + 1])));
        };
        for (; r < m_words.size() && r - last <= kindReach; ++r) {
            if (isApp(m_words[r])) {
                return heads(r);
            }
            if (m_reading.closesClause(m_words[r])) {
                break;
            }
        }
        return false;
    };
    out.removeIf([&](const NameToken& t) {
        const qsizetype from = m_reading.wordAt(t.start);
        const qsizetype to = m_reading.wordAt(t.end);
        return !t.hypotheses.isEmpty() && from < to && to <= m_words.size() && appAfterRun(to - 1);
    });
}

/// "Project Orion is paused", "team Kestrel owns search", "el proyecto Cóndor": a name right after the word for a
/// project, a team or an operation is its code name, no one's and nowhere. A town the lists know stays the place
/// the team works in ("das Team Leipzig übernimmt"), and English leaves out the "that" of a clause about whoever
/// runs the project ("the team Anna leads has moved").
void LookAlikeProducts::dropCodeNamesOfProjects(QList<NameToken>& out) const
{
    static const WordSet kinds = wordList(u"lookAlikes.projectKinds");
    out.removeIf([&](const NameToken& t) {
        const qsizetype from = m_reading.wordAt(t.start);
        if (t.hypotheses.isEmpty() || from < 1 || from >= m_words.size() || m_words[from].start != t.start
            || m_words[from].end != t.end) {
            return false;
        }
        const Word& before = m_words[from - 1];
        const Word& w = m_words[from];
        if (!kinds.contains(m_reading.key(before)) || before.writtenEnd + 1 != t.start
            || m_text[before.writtenEnd] != u' ' || m_lexicon.places.contains(m_reading.key(w))
            || m_lexicon.worldPlaces.contains(m_reading.key(w))) {
            return false;
        }
        const bool clauseAfter = m_language == english && !before.capitalised && from >= 2
            && m_profile->determiners.contains(m_reading.key(m_words[from - 2])) && from + 1 < m_words.size()
            && !m_words[from + 1].capitalised && w.writtenEnd + 1 == m_words[from + 1].start;
        return !clauseAfter;
    });
}

/// "Ternasco de Aragón", "el Carnaval de Cádiz", "un Ribera del Duero", "le Marché de Noël de Colmar": a common
/// noun written with its capital and "de" before a town's or a region's name make one thing named after where it
/// comes from, a dish, a wine, a feast, not where anything is. A body's kind ("Mairie de Rezé", "Hospital de
/// Basurto"), a kind of land ("Costa de Almería", "Provincia de Cádiz"), a verb opening the sentence ("Viene de
/// Almaty"), a street and a department, whose team works in the town ("el equipo de Compras de Sevilla"), keep the
/// place.
void LookAlikeProducts::dropTownsAThingIsNamedAfter(QList<NameToken>& out) const
{
    if (m_language != spanish && m_language != french) {
        return;
    }
    // The kinds of land a region's name follows: "Costa de Almería", "Côte de Granit Rose".
    static const WordSet lands = [] {
        WordSet spanishLands = wordList(u"lookAlikes.spanishLands");
        return spanishLands.unite(wordList(u"lookAlikes.frenchLands"));
    }();
    static const WordSet of = wordList(u"lookAlikes.ofLands");
    const quint8 language = m_language == spanish ? quint8(spanishWord) : quint8(frenchWord);
    const Lexicon& l = m_lexicon;
    out.removeIf([&](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
            return false;
        }
        const qsizetype k = m_reading.wordAt(t.start);
        if (k < 2 || k >= m_words.size() || m_words[k].start != t.start) {
            return false;
        }
        qsizetype at = k - 1;
        if (m_reading.lower(m_words[at]) == u"la" && at >= 2 && m_reading.lower(m_words[at - 1]) == u"de") {
            --at;
        }
        const Word& connector = m_words[at];
        // "Chiles en Nogada", "Calamares en su Tinta": Spanish names a dish by what it is cooked in, a word no
        // list knows as a town; "el Congreso en Valencia" is held in the town.
        const bool cookedIn = m_language == spanish && m_reading.lower(connector) == u"en"
            && !l.places.contains(m_reading.key(m_words[k])) && !l.worldPlaces.contains(m_reading.key(m_words[k]));
        if (connector.capitalised || !(of.contains(m_reading.key(connector)) || cookedIn) || at < 1) {
            return false;
        }
        const Word& thing = m_words[at - 1];
        if (!thing.capitalised || thing.sentenceStart || thing.possessive || m_reading.isTitle(thing)
            || m_reading.isHeadWord(thing) || m_reading.isSuffix(thing) || lands.contains(m_reading.key(thing))
            || m_placeCues.isStreetName(thing) || connector.start - thing.writtenEnd != 1
            || ((m_reading.spellingsOf(thing) & language) == 0
                && !(m_language == spanish && TextReading::spanishForm(m_reading.lower(thing))))
            || l.given.contains(m_reading.key(thing)) || l.family.contains(m_reading.key(thing))
            || l.places.contains(m_reading.key(thing)) || l.organizations.contains(m_reading.key(thing))
            || l.placeOpeningWords.contains(m_reading.key(thing))
            || TextReading::departments().contains(m_reading.key(thing))) {
            return false;
        }
        // "el Hostal Los Geranios de Miraflores": the last word of a firm's or a venue's name, where it is; an
        // article opening the sentence is none ("El Carnaval de Cádiz").
        const auto nameBefore = [this](qsizetype w) {
            return w >= 1 && m_words[w - 1].capitalised && m_words[w].start - m_words[w - 1].writtenEnd == 1;
        };
        if (nameBefore(at - 1)
            && !(m_profile->determiners.contains(m_reading.key(m_words[at - 2])) && m_words[at - 2].sentenceStart)) {
            return false;
        }
        // "Viene de Almaty", "vengo de Lagos": after a line's opening verb, the place one comes from.
        return at - 1 == 0 || !m_reading.opensTextLine(at - 1);
    });
}

/// "Angebot AG-3391", "Pedido SL-2024-118": letters a legal form is written with, a hyphen and digits right after
/// them, open a code a firm numbers its offers or orders with, and close no firm's name; a firm named before its
/// form keeps the rest ("Brenner AG-Angebot" stays whole, as no digit follows).
void LookAlikeProducts::dropLegalFormsThatOpenCodes(QList<NameToken>& out) const
{
    out.removeIf([this](const NameToken& t) {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName
            || t.end + 1 >= m_text.size() || m_text[t.end] != u'-' || !m_text[t.end + 1].isDigit()) {
            return false;
        }
        // The code may be read as one word with its letters ("AG-3391"), so the form is read off the text.
        static const WordSet forms = wordList(u"lookAlikes.legalFormsOpeningCodes");
        const QStringView text = QStringView(m_text).sliced(t.start, t.end - t.start);
        const qsizetype blank = text.lastIndexOf(u' ');
        if (blank < 0 || !forms.contains(text.sliced(blank + 1))) {
            return false;
        }
        const qsizetype first = m_reading.wordAt(t.start);
        const qsizetype last = m_reading.wordAt(t.start + blank);
        return first < m_words.size() && last <= m_words.size() && m_reading.commonWordsOnly(first, last);
    });
}

/// Whether word `k` follows, at most two words on, the words a mail program opens its signing line with.
bool LookAlikeProducts::sentFromDevice(qsizetype k) const
{
    static const WordSet sent = wordList(u"lookAlikes.sent");
    static const WordSet from = wordList(u"lookAlikes.fromDevices");
    static const WordSet devices = wordList(u"lookAlikes.myDevice");
    qsizetype at = k - 1;
    if (at >= 0 && devices.contains(m_reading.key(m_words[at]))) {
        --at;
    }
    return at >= 1 && from.contains(m_reading.key(m_words[at])) && sent.contains(m_reading.key(m_words[at - 1]))
        && m_words[at - 1].capitalised && m_reading.opensLine(at - 1);
}

/// Whether word `from` follows "on" and a verb of hosting or running a few words before it.
bool LookAlikeProducts::hostedOn(qsizetype from) const
{
    if (m_language != english || from < 2 || m_words[from - 1].capitalised
        || m_reading.lower(m_words[from - 1]) != u"on") {
        return false;
    }
    static const WordSet hosting = wordList(u"lookAlikes.hostingVerbs");
    for (qsizetype k = from - 2; k >= 0 && k >= from - 4 && !m_words[k].capitalised; --k) {
        if (hosting.contains(m_reading.key(m_words[k]))) {
            return true;
        }
    }
    return false;
}

/// "uploaded the recording to YouTube and the slides to SlideShare", "subimos el vídeo a YouTube", "a través
/// de LinkedIn": where a file is uploaded, posted or shared to is the service it lands on. A firm is cleared
/// only when it is also a product people work in, a place only when no list names it: "shared the photos
/// with Google" stays the firm, "posted it to Leeds" the town.
bool LookAlikeProducts::uploadedTo(qsizetype from, qsizetype to, NameTag tag) const
{
    const Lexicon& l = m_lexicon;
    if (from < 2 || (tag != NameTag::organizationName && tag != NameTag::placeName)) {
        return false;
    }
    static const WordSet destinations = wordList(u"lookAlikes.destinationsOfUploads");
    static const WordSet through = wordList(u"lookAlikes.viaUber");
    static const WordSet with = wordList(u"lookAlikes.withWords");
    const WordKey& before = m_reading.key(m_words[from - 1]);
    const bool byWayOf
        = through.contains(before) || (before.text == u"de" && m_reading.lower(m_words[from - 2]) == u"través");
    // "synced it with Dropbox": what a file is kept in step with is a service too; "shared it with
    // Google" stays the firm.
    const bool syncedWith = with.contains(before);
    if (!destinations.contains(before) && !byWayOf && !syncedWith) {
        return false;
    }
    if (tag == NameTag::organizationName ? !(to - from == 1 && l.neverNames.contains(m_reading.key(m_words[from])))
                                         : std::any_of(m_words.begin() + from, m_words.begin() + to,
                                             [this](const Word& w) { return m_reading.isKnownWord(w); })) {
        return false;
    }
    static const WordSet verbs = wordList(u"lookAlikes.uploadingVerbs");
    // "Send the file to Dropbox": a file sent to a product is kept there, where "sent my CV to Google" writes to
    // the firm; parcels and letters go to towns and firms, so only files and products.
    static const WordSet sending = wordList(u"lookAlikes.sendingVerbs");
    static const WordSet files = wordList(u"lookAlikes.files");
    bool sentFile = false;
    static const WordSet syncVerbs = wordList(u"lookAlikes.syncVerbs");
    // The verb governs every destination after it in its clause ("… to YouTube and the slides to …");
    // a new clause or another verb's "-ing" has a destination of its own ("before moving to Harrogate").
    static const WordSet clauseBreaks = wordList(u"lookAlikes.clauseBreaks");
    for (qsizetype k = from - 2; k >= 0 && k >= from - 14; --k) {
        const Word& w = m_words[k];
        if (syncedWith ? syncVerbs.contains(m_reading.key(w)) : verbs.contains(m_reading.key(w))) {
            return true;
        }
        sentFile = sentFile || files.contains(m_reading.key(w));
        if (!syncedWith && sending.contains(m_reading.key(w))) {
            return sentFile && tag == NameTag::organizationName;
        }
        // "the recording" is a noun; "moving" with no article before it is a verb.
        const QStringView word = m_reading.lower(w);
        const bool gerund = (word.endsWith(u"ing"_qs) || word.endsWith(u"ando"_qs) || word.endsWith(u"iendo"_qs))
            && (k == 0 || !m_profile->determiners.contains(m_reading.key(m_words[k - 1])));
        if (w.sentenceStart || clauseBreaks.contains(m_reading.key(w)) || gerund) {
            break;
        }
    }
    return false;
}

/// "the Salesforce dashboard", "my Spotify playlist", "le colis Amazon", "la lista de Spotify", "took an Uber
/// to", "my Samsung died", "a Bosch drill", "watched Netflix", "paid with PayPal", "found it on Amazon": a
/// firm named like what it sells, where the sentence handles what it sells, is the thing. The firm stays a
/// firm where it employs, is met or is written to ("the Google team", "my Siemens colleagues", "at Amazon",
/// "sent it to Amazon").
bool LookAlikeProducts::firmUsedAsProduct(qsizetype at) const
{
    const Lexicon& l = m_lexicon;
    const Word& firm = m_words[at];
    if (firm.possessive
        || !(l.neverNames.contains(m_reading.key(firm)) || l.organizations.contains(m_reading.key(firm)))) {
        return false;
    }
    static const WordSet parts = wordList(u"lookAlikes.partsOfAProduct");
    const auto lowerWordAt = [this](qsizetype k) {
        return k >= 0 && k < m_words.size() && !m_words[k].capitalised;
    };
    const bool afterDeterminer = at > 0 && m_profile->determiners.contains(m_reading.key(m_words[at - 1]));
    const bool inFrench = m_language == french;
    const bool inSpanish = m_language == spanish;
    // "the Salesforce dashboard", "her Facebook post", "the Oracle database".
    if (afterDeterminer && lowerWordAt(at + 1) && m_words[at + 1].start - firm.writtenEnd == 1
        && (parts.contains(m_reading.key(m_words[at + 1])) || (m_language == english && firmsThing(at + 1)))) {
        return true;
    }
    // "a Bosch drill", "the Lego set", "the Canon printer": a firm's name before the goods it makes.
    static const WordSet goods = wordList(u"lookAlikes.devices");
    // "Oracle licences are up for renewal", "Lego sets for the raffle": the same at a sentence's start, where
    // no article stands; "Oracle engineers visited" are the firm's.
    // "Tesco vouchers": the plural of a part or a good.
    const auto singular = [this](qsizetype k) {
        const QStringView word = m_reading.lower(m_words[k]);
        return word.size() > 3 && word.endsWith(u's') ? wordKey(word.chopped(1)) : wordKey(QStringView());
    };
    if (firm.sentenceStart && m_language == english && lowerWordAt(at + 1)
        && m_words[at + 1].start - firm.writtenEnd == 1
        && (parts.contains(m_reading.key(m_words[at + 1])) || goods.contains(m_reading.key(m_words[at + 1]))
            || parts.contains(singular(at + 1)) || goods.contains(singular(at + 1)))) {
        return true;
    }
    // "le colis Amazon", "mon téléphone Samsung": French names the thing before the firm; "la lista de
    // Spotify", "el vuelo de Vueling", "mi móvil Samsung": Spanish may put "de" between.
    const qsizetype noun = inFrench                                                        ? at - 1
        : inSpanish && lowerWordAt(at - 1) && m_reading.key(m_words[at - 1]).text == u"de" ? at - 2
        : inSpanish                                                                        ? at - 1
                                                                                           : -1;
    if (noun >= 1 && lowerWordAt(noun) && m_profile->determiners.contains(m_reading.key(m_words[noun - 1]))
        && (parts.contains(m_reading.key(m_words[noun])) || firmsThing(noun))) {
        return true;
    }
    // "with Ryanair or Vueling": a firm listed beside one used as a product is one too.
    const auto ownWares = [this](qsizetype k) {
        static const WordSet owners = wordList(u"lookAlikes.itsTheir");
        return k < m_words.size() && owners.contains(m_reading.key(m_words[k]));
    };
    static const WordSet conjunctions = wordList(u"lookAlikes.orAndOfProducts");
    if (at >= 2 && lowerWordAt(at - 1) && conjunctions.contains(m_reading.key(m_words[at - 1]))
        && m_words[at - 2].capitalised && !m_words[at - 2].possessive && firmUsedAsProduct(at - 2)) {
        return true;
    }
    // "Microsoft 365", "Peugeot 208": a model's number after the firm; a year after it is the firm's ("Siemens
    // 2024 report").
    static const QRegularExpression model(QStringLiteral(R"(\G \d{1,3}[a-z]?\b)"));
    if (firm.writtenEnd + 1 < m_text.size() && m_text[firm.writtenEnd + 1].isDigit()
        && m_reading.matchAt(model, firm.writtenEnd).hasMatch()) {
        return true;
    }
    // "took an Uber to the station", "booked an Airbnb near the venue": a firm counted like a thing.
    static const WordSet indefinite = wordList(u"lookAlikes.indefiniteArticles");
    static const WordSet after = wordList(u"lookAlikes.prepositionsAfterRides");
    if (at > 0 && indefinite.contains(m_reading.key(m_words[at - 1]))
        && (m_reading.closesClause(firm) || (lowerWordAt(at + 1) && after.contains(m_reading.key(m_words[at + 1]))))) {
        return true;
    }
    // "The Uber to the airport cost more than the flight": a ride there and back; "the BBC in Manchester" is the
    // firm's office.
    static const WordSet definite = wordList(u"lookAlikes.the");
    static const WordSet ride = wordList(u"lookAlikes.whereARideGoes");
    if (at > 0 && definite.contains(m_reading.key(m_words[at - 1])) && lowerWordAt(at + 1)
        && m_words[at + 1].start - firm.writtenEnd == 1 && ride.contains(m_reading.key(m_words[at + 1]))) {
        return true;
    }
    // "my Samsung died", "mein Samsung ist aus", "mi Samsung se apagó": what someone owns and what then
    // breaks or runs is a thing; "my Siemens colleagues" work at the firm.
    static const WordSet possessives = wordList(u"lookAlikes.possessives");
    static const WordSet states = wordList(u"lookAlikes.statesOfAThing");
    // "our Airbnb in Porto": what is someone's and stands somewhere is a thing too.
    static const WordSet standing = wordList(u"lookAlikes.whereAThingStands");
    if (at > 0 && possessives.contains(m_reading.key(m_words[at - 1]))
        && (m_reading.closesClause(firm)
            || (lowerWordAt(at + 1)
                && (states.contains(m_reading.key(m_words[at + 1]))
                    || standing.contains(m_reading.key(m_words[at + 1])))))) {
        return true;
    }
    // "Netflix is down again", "Spotify keeps crashing", "Netflix spinnt", "Spotify no funciona": only a
    // program or a device goes down, hangs or stops working; "Tesla is down 5%" is the firm's share price.
    static const WordSet clauses = wordList(u"lookAlikes.clauseJoiners");
    const bool opensClause = at == 0 || firm.sentenceStart || afterDeterminer || m_reading.closesClause(m_words[at - 1])
        || (lowerWordAt(at - 1) && clauses.contains(m_reading.key(m_words[at - 1])));
    if (opensClause && m_personVerbs.breaksDown(at)) {
        return true;
    }
    // "Salesforce shows 42 open leads", "Shopify handles the orders", "Notion zeigt alle Aufgaben": what a
    // program does is show, list and keep what people put in it; "Salesforce hired 200 engineers" and
    // "Salesforce shows its new assistant" are the firm.
    static const WordSet showing = wordList(u"lookAlikes.showingVerbs");
    if (opensClause && l.neverNames.contains(m_reading.key(firm)) && at + 1 < m_words.size()
        && m_words[at + 1].start - firm.writtenEnd == 1 && lowerWordAt(at + 1)
        && showing.contains(m_reading.key(m_words[at + 1])) && !ownWares(at + 2)) {
        return true;
    }
    if ((afterDeterminer || (at > 0 && indefinite.contains(m_reading.key(m_words[at - 1])))) && lowerWordAt(at + 1)
        && goods.contains(m_reading.key(m_words[at + 1]))) {
        return true;
    }
    // "watched Netflix", "regardé Netflix", "search Wikipedia": what is watched or searched is the product.
    static const WordSet consuming = wordList(u"lookAlikes.watchingVerbs");
    if (at >= 1 && (lowerWordAt(at - 1) || m_words[at - 1].sentenceStart)
        && consuming.contains(m_reading.key(m_words[at - 1]))) {
        return true;
    }
    if (at < 2 || !lowerWordAt(at - 1)) {
        return false;
    }
    const WordKey& before = m_reading.key(m_words[at - 1]);
    // "paid with PayPal", "pagué con PayPal", "ordered dinner through Deliveroo": the means of paying or
    // ordering.
    static const WordSet means = wordList(u"lookAlikes.meansOfUse");
    if (means.contains(before) && m_personVerbs.verbNear(at, PersonVerbs::payingVerbs())) {
        return true;
    }
    // "die Zugangsdaten für Dropbox", "the password for Slack", "el acceso a Spotify": what one logs into is the
    // program.
    static const WordSet forIt = wordList(u"lookAlikes.forWhatItIsUsed");
    static const WordSet access = wordList(u"lookAlikes.accessWords");
    if (forIt.contains(before) && l.neverNames.contains(m_reading.key(firm))
        && access.contains(m_reading.key(m_words[at - 2]))) {
        return true;
    }
    // "exported the data from SAP": where data is taken from is the product that holds it.
    static const WordSet out = wordList(u"lookAlikes.outOf");
    if (out.contains(before) && l.neverNames.contains(m_reading.key(firm))
        && m_personVerbs.verbNear(at, PersonVerbs::takingVerbs())) {
        return true;
    }
    // "found it on Amazon", "bei Amazon gefunden", "trouvé sur Amazon", "lo compré en Amazon": where goods are
    // found, bought or sold online is the shop.
    static const WordSet buying = wordList(u"lookAlikes.buyingVerbs");
    static const WordSet shops = wordList(u"lookAlikes.onlineShopPrepositions");
    return shops.contains(before)
        && (m_personVerbs.verbNear(at, buying) || m_personVerbs.verbNear(at, PersonVerbs::payingVerbs()));
}

/// Whether the lower-case word `k`, right after a firm's name (or before it in French and Spanish), is a thing the
/// firm makes or runs: "the Oracle database", "le vol Ryanair", "el vuelo de Vueling". The firm's people, sites,
/// money and dealings keep it the firm ("the Google team", "le siège Renault", "el director de Siemens"), and so
/// does an English word that may be a verb ("the BBC reports", "the firm announced").
bool LookAlikeProducts::firmsThing(qsizetype k) const
{
    static const WordSet firms = wordList(u"lookAlikes.firmsPeople");
    static const WordSet verbs = wordList(u"lookAlikes.isHasOfThings");
    const Word& w = m_words[k];
    const QStringView word = m_reading.lower(w);
    if (firms.contains(m_reading.key(w)) || m_profile->organizationCues.contains(m_reading.key(w))
        || m_reading.isStop(w) || word.size() < 3) {
        return false;
    }
    return m_language != english
        || (!verbs.contains(m_reading.key(w)) && !word.endsWith(u"ed"_qs) && !word.endsWith(u's')
            && !word.endsWith(u"ly"_qs));
}

/// Names a thing, not a person or a place: a code identifier, what code is written in, a product's version,
/// an amount of something, a holiday, a storm, a font, a colour or a department.
bool LookAlikeProducts::namesAThing(qsizetype from, qsizetype to) const
{
    const Lexicon& l = m_lexicon;
    // "UserService", "MarkdownRenderer": code.
    if (std::all_of(m_words.begin() + from, m_words.begin() + to,
            [this](const Word& w) { return m_reading.isCodeIdentifier(w); })) {
        return true;
    }
    if ((to - from > 1 && to - from <= 4 && TextReading::holidays().contains(m_reading.phrase(from, to)))
        || std::all_of(m_words.begin() + from, m_words.begin() + to,
            [this](const Word& w) { return !w.possessive && TextReading::holidays().contains(m_reading.key(w)); })) {
        return true;
    }
    // "Reformationstag Urlaub", "Karfreitag Dienst": German writes the noun after a holiday with its capital too,
    // and a holiday with what one takes or does on it is no one's name ("Nikolaus Becker" is someone's).
    if (m_language == german && to - from == 2 && TextReading::holidays().contains(m_reading.key(m_words[from]))
        && !l.given.contains(m_reading.key(m_words[from]))
        && (m_reading.spellingsOf(m_words[from + 1]) & germanNoun) != 0
        && !l.given.contains(m_reading.key(m_words[from + 1]))
        && !l.family.contains(m_reading.key(m_words[from + 1]))) {
        return true;
    }
    if (m_placeCues.namesAFeast(from)) {
        return true;
    }
    // "Storm Eunice", "Sturmtief Sabine", "la borrasca Filomena", "el huracán Katrina": a storm's name.
    static const WordSet storms = wordList(u"lookAlikes.storms");
    if (from > 0 && storms.contains(m_reading.key(m_words[from - 1]))
        && m_words[from].start - m_words[from - 1].writtenEnd == 1) {
        return true;
    }
    // "reading Harry Potter", "los niños leen Mafalda": what is read is a book; someone's letter is read with
    // its possessive ("reading Sarah's notes").
    static const WordSet reading = wordList(u"lookAlikes.readingVerbs");
    if (from >= 1 && !m_words[from - 1].capitalised && reading.contains(m_reading.key(m_words[from - 1]))
        && !m_words[to - 1].possessive) {
        return true;
    }
    // "the Lincoln Room", "the Grace Hopper Room", "Happy Hour", "Earth Day": rooms and lines are named after
    // people, and times after what happens in them; a surname the lists know keeps the person ("Anna Hall"),
    // and a given name before a time keeps her ("Doris Day").
    static const WordSet facilities = wordList(u"lookAlikes.facilities");
    static const WordSet times = wordList(u"lookAlikes.stretchesOfTime");
    const Word& end = m_words[to - 1];
    if (to - from >= 2 && !l.family.contains(m_reading.key(end))
        && (facilities.contains(m_reading.key(end))
            || (to - from == 2 && times.contains(m_reading.key(end))
                && !l.given.contains(m_reading.key(m_words[from]))))) {
        return true;
    }
    // "Select Grace Period in the billing menu", "Choose Mark as Read from the menu": what a screen offers to
    // pick is its label; "Select Anna from the list" picks someone, so only a given name that is also a word.
    static const WordSet picking = wordList(u"lookAlikes.pickingOnScreen");
    if (from >= 1 && picking.contains(m_reading.key(m_words[from - 1]))
        && l.givenWords.contains(m_reading.key(m_words[from])) && onScreen(from)) {
        return true;
    }
    // "use Georgia for headings", "the font Helvetica Neue"; "ask Georgia Mills about the font" names her.
    if (to - from <= 3 && inTypography(from, to) && !m_personContexts.looksLikePerson(from, to)
        && !(to - from >= 2 && l.family.contains(m_reading.key(m_words[to - 1])))) {
        return true;
    }
    if (to - from != 1) {
        return false;
    }
    const Word& w = m_words[from];
    if (w.possessive) {
        return false;
    }
    // "Julia 1.10", "Ruby 3.2": a version number follows a product's name, not a person's.
    static const QRegularExpression version(QStringLiteral(R"(\G v?\d+(?:\.\d+)+\b)"));
    const qsizetype after = w.writtenEnd + 1;
    if (after < m_text.size() && (m_text[after].isDigit() || m_text[after] == u'v')
        && m_reading.matchAt(version, w.writtenEnd).hasMatch()) {
        return true;
    }
    // "certified to ISO 9001", "nach DIN 476": an unknown word in capitals before a number names a standard or
    // a model.
    if (after < m_text.size() && m_text[after].isDigit() && m_text[w.writtenEnd] == u' ' && w.text.size() >= 2
        && std::all_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isUpper(); })
        && !m_reading.isKnownWord(w)) {
        return true;
    }
    // "a little Ruby", "un peu de Python": what is measured out is a thing.
    static const WordSet amounts = wordList(u"lookAlikes.amounts");
    const auto lowerAt = [this](qsizetype k) {
        return k >= 0 && !m_words[k].capitalised ? m_reading.lower(m_words[k]) : QStringView();
    };
    // The word before is read once and its length asked first: most runs follow a word of another length.
    const QStringView previous = lowerAt(from - 1);
    if ((previous.size() == 6 && previous == u"little" && lowerAt(from - 2) == u"a")
        || (previous.size() == 8 && previous == u"bisschen")
        || (previous.size() == 2 && (previous == u"of" || previous == u"de") && from >= 2
            && amounts.contains(m_reading.key(m_words[from - 2])))) {
        return true;
    }
    // "Heather grey or Navy", "Rose gold", "Olive green": a name right before a colour's word is the shade, in
    // English, where someone's name is followed by what they do.
    static const WordSet shades = wordList(u"lookAlikes.shades");
    if (m_language == english && to - from == 1 && to < m_words.size() && !m_words[to].capitalised
        && m_words[to].start - w.writtenEnd == 1 && m_text[w.writtenEnd] == u' '
        && shades.contains(m_reading.key(m_words[to]))
        && (m_words[to].writtenEnd >= m_text.size() || m_text[m_words[to].writtenEnd] != u'-')) {
        return true;
    }
    // "painted it in Sage and Ivory", "Georgia for headings": no one is in a colour or a font; a person after
    // "in" is written with a possessive ("in Sarah's folder"), and a town there is a listed place.
    static const WordSet inside = wordList(u"lookAlikes.inInto");
    const qsizetype head = m_reading.listHead(from);
    if (head > 0 && !m_words[head - 1].capitalised && inside.contains(m_reading.key(m_words[head - 1]))
        && m_language == english && l.given.contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w))
        && !m_personVerbs.metByChance(head)) {
        return true;
    }
    // "pedimos la cena por Glovo", "über Doctolib gebucht": what one orders or books through is a service, even
    // one no list knows; "booked it through Sarah" stays hers.
    static const WordSet through = wordList(u"lookAlikes.viaThrough");
    if (from >= 2 && !m_words[from - 1].capitalised && through.contains(m_reading.key(m_words[from - 1]))
        && !m_reading.isKnownWord(w) && m_personVerbs.verbNear(from, PersonVerbs::payingVerbs())) {
        return true;
    }
    // "escalate it to Support", "ask Legal": the departments of a firm.
    if (TextReading::departments().contains(m_reading.key(w)) && !l.places.contains(m_reading.key(w))
        && !l.organizations.contains(m_reading.key(w))) {
        return true;
    }
    return toolOfCode(from);
}

/// Whether the sentence around word `at` speaks of a screen's parts: a menu, a button, a tab.
bool LookAlikeProducts::onScreen(qsizetype at) const
{
    static const WordSet parts = wordList(u"lookAlikes.partsOfAScreen");
    for (qsizetype k = at + 1; k < m_words.size() && k <= at + 10 && !m_words[k].sentenceStart; ++k) {
        if (parts.contains(m_reading.key(m_words[k]))) {
            return true;
        }
    }
    for (qsizetype k = at - 1; k >= 0 && k >= at - 10; --k) {
        if (parts.contains(m_reading.key(m_words[k]))) {
            return true;
        }
        if (m_words[k].sentenceStart) {
            break;
        }
    }
    return false;
}

/// "use Georgia for headings", "set the font to Helvetica Neue": a name in a clause about type is a font's.
bool LookAlikeProducts::inTypography(qsizetype from, qsizetype to) const
{
    static const WordSet type = wordList(u"lookAlikes.typography");
    // "Set the headings in Georgia and the body text in Helvetica": after "in", back to the sentence's start.
    const qsizetype reach = from >= 1 && m_reading.lower(m_words[from - 1]) == u"in" ? 8 : 4;
    // A menu's item keeps its capital ("Editor Font, pick Monaco"), where a sentence's first word says nothing.
    for (qsizetype b = from - 1; b >= 0 && b >= from - reach; --b) {
        if (!m_words[b].sentenceStart && type.contains(m_reading.key(m_words[b]))) {
            return true;
        }
        if (m_words[b].sentenceStart) {
            break;
        }
    }
    // "Georgia and Carolina are the two options for the font": the clause after the names, to its sentence's end.
    for (qsizetype b = to; b < std::min<qsizetype>(m_words.size(), to + 8) && !m_words[b].sentenceStart; ++b) {
        if (!m_words[b].capitalised && type.contains(m_reading.key(m_words[b]))) {
            return true;
        }
    }
    return false;
}

/// "the parser was written in Rust", "Wir schreiben das Backend in Rust", "tests run under Jasmine", "rewrote the
/// importer in Zorblang": what code is written in or runs under is a language or a tool. A noun of code and a
/// verb of writing or running it must both stand in the clause, or a verb only code undergoes: "the app
/// launched in Ludlow" and "the servers in Frankfurt" stay towns.
bool LookAlikeProducts::toolOfCode(qsizetype at) const
{
    static const WordSet prepositions = wordList(u"lookAlikes.prepositionsOfCode");
    if (at < 2 || m_words[at - 1].capitalised || !prepositions.contains(m_reading.key(m_words[at - 1]))
        || m_lexicon.places.contains(m_reading.key(m_words[at]))) {
        return false;
    }
    // Nouns only code has: "the library" or "the service" may be a town's, as "the tests" may be a clinic's.
    static const WordSet code = wordList(u"lookAlikes.code");
    static const WordSet writing = wordList(u"lookAlikes.writingCode");
    static const WordSet porting = wordList(u"lookAlikes.portingCode");
    static const WordSet breaks = wordList(u"lookAlikes.clauseBreaksOfCode");
    bool noun = false;
    bool verb = false;
    for (qsizetype k = at - 2; k >= 0 && k >= at - 8; --k) {
        const Word& w = m_words[k];
        if (porting.contains(m_reading.key(w))) {
            return true;
        }
        noun = noun || code.contains(m_reading.key(w)) || (w.capitalised && m_reading.isCodeIdentifier(w));
        verb = verb || writing.contains(m_reading.key(w));
        if (w.sentenceStart || (!w.capitalised && breaks.contains(m_reading.key(w)))) {
            break;
        }
    }
    return noun && verb;
}

/// "to Google Meet", "in Adobe Reader": a firm's name with a word after it that makes no site of it names what
/// the firm sells; "the Allianz Arena" is a place.
bool LookAlikeProducts::firmsProduct(qsizetype from, qsizetype to) const
{
    static const WordSet sites = wordList(u"lookAlikes.venuesNamedAfterFirms");
    return to - from >= 2 && m_lexicon.organizations.contains(m_reading.key(m_words[from]))
        && !m_lexicon.organizations.contains(m_reading.phrase(from, to))
        && !sites.contains(m_reading.key(m_words[to - 1]));
}

/// "The numbers come from Tableau", "Die Belege liegen in Sevdesk", "log in to Okta", "Schreib mir über
/// Threema", "la reunión es por Meet": what data, messages and meetings come from, lie in or run on is a
/// program, where people and parcels come from towns ("the parcel came from Ludlow"). Only a name no list
/// knows and with no town's ending ("Kettering", "Wesselsdorf").
bool LookAlikeProducts::reachedOnline(qsizetype from, qsizetype to) const
{
    if (from < 2 || to - from != 1 || m_words[from - 1].capitalised || m_placeCues.hasTownEnding(from)
        || (m_language == english && TextReading::hasEnglishTownEnding(m_words[from]))) {
        return false;
    }
    const auto lowerAt = [this](qsizetype k) {
        return k >= 0 && (!m_words[k].capitalised || m_words[k].sentenceStart) ? m_reading.lower(m_words[k])
                                                                               : QStringView();
    };
    const WordKey& preposition = m_reading.key(m_words[from - 1]);
    // "Tickets via Ticketbay", "signed via Docuflow", "bezahlt via Paylane": a journey goes via towns the lists
    // know ("via Crewe"), so a lone name none of them holds after "via" is the service something went through.
    if (preposition.text == u"via") {
        return true;
    }
    // "log in to", "signed into", "connecte-toi sur", "inicia sesión en": one logs into a program; "logged the
    // hours in Grimsby" logs something else.
    static const WordSet logging = wordList(u"lookAlikes.loggingVerbs");
    static const WordSet onto = wordList(u"lookAlikes.ontoSites");
    static const WordSet logins = wordList(u"lookAlikes.logins");
    static const WordSet connecting = wordList(u"lookAlikes.frenchConnecting");
    const QStringView before = lowerAt(from - 2);
    if (onto.contains(preposition)
        && (((before == u"in" || before == u"on") && logging.contains(wordKey(lowerAt(from - 3))))
            || (preposition.text == u"into" && logging.contains(wordKey(before))))) {
        return true;
    }
    if (logins.contains(wordKey(before))
        || ((before == u"toi" || before == u"vous") && connecting.contains(wordKey(lowerAt(from - 3))))) {
        return true;
    }
    // "message me on", "schreib mir über", "écris-moi sur", "escríbeme por": what one is written to over.
    static const WordSet carriers = wordList(u"lookAlikes.carriersOfMessages");
    static const WordSet writtenTo = wordList(u"lookAlikes.meUs");
    const bool carried = carriers.contains(preposition);
    // An adverb may stand between: "schreib mir lieber über".
    if (carried
        && (writtenTo.contains(wordKey(before))
            || (!before.isEmpty() && writtenTo.contains(wordKey(lowerAt(from - 3)))))) {
        return true;
    }
    // "Mándame el archivo por WeTransfer": Spanish joins the one written to to its verb, before what is sent.
    static const WordSet sendMe = wordList(u"lookAlikes.spanishSendMe");
    for (qsizetype k = from - 2; carried && k >= 0 && k >= from - 5 && !m_reading.closesClause(m_words[k]); --k) {
        if (sendMe.contains(m_reading.key(m_words[k]))) {
            return true;
        }
    }
    // The data a program holds or sends, and the meetings and calls it carries. Data "from" or "in" a town is
    // that branch's ("the figures from Grimsby"), so those only where a verb of coming or lying stands between
    // ("the numbers come from Tableau", "die Belege liegen in Sevdesk"); a meeting in a town is held "in" or
    // "à" it, so meetings only after a carrier's preposition.
    static const WordSet holders = wordList(u"lookAlikes.holdersOfData");
    if (!carried && !holders.contains(preposition)) {
        return false;
    }
    static const WordSet data = wordList(u"lookAlikes.data");
    static const WordSet meetings = wordList(u"lookAlikes.onlineMeetings");
    static const WordSet lying = wordList(u"lookAlikes.comeOrLive");
    bool verb = false;
    for (qsizetype k = from - 2; k >= 0 && k >= from - 4; --k) {
        const Word& w = m_words[k];
        if ((w.capitalised && !w.sentenceStart && m_profile->capitalsMarkNames) || m_reading.closesClause(w)) {
            return false;
        }
        if (data.contains(m_reading.key(w)) || (carried && meetings.contains(m_reading.key(w)))) {
            // "Export the report from Quorbix": what data is taken out of holds it.
            return carried || verb || m_personVerbs.verbNear(from, PersonVerbs::takingVerbs());
        }
        if (w.sentenceStart || m_profile->determiners.contains(m_reading.key(w))) {
            return false;
        }
        verb = verb || lying.contains(m_reading.key(w));
    }
    return false;
}

/// "posez vos congés dans Lucca", "saisissez vos heures dans Tempo": French puts a town after "à" and a
/// program after "dans", where what is entered lies; "on a distribué des flyers dans Lyon" walks the town.
/// Spanish forms are filled in "en" a program.
bool LookAlikeProducts::enteredInto(qsizetype from, qsizetype to) const
{
    if (from < 2 || to - from != 1 || m_words[from - 1].capitalised) {
        return false;
    }
    // "Rellena el formulario en Factorial", "apunta tus horas en Quorbix": Spanish puts towns after "en" too, so
    // only a name no list knows as a town, after filling in a form or noting hours.
    if (m_language == spanish) {
        static const WordSet filling = wordList(u"lookAlikes.spanishFilling");
        return m_reading.lower(m_words[from - 1]) == u"en" && !m_lexicon.places.contains(m_reading.key(m_words[from]))
            && m_personVerbs.verbNear(from, filling);
    }
    if (m_language != french || m_reading.lower(m_words[from - 1]) != u"dans") {
        return false;
    }
    static const WordSet entering = wordList(u"lookAlikes.frenchEntering");
    return m_personVerbs.verbNear(from, entering);
}

/// Whether the run from `from` to `to` names a product after a town: a template, a theme or an edition
/// ("the Berlin template", "Dublin theme shows NaN", "the Berlin and Vienna templates", "le modèle Bordeaux",
/// "la plantilla Toledo") or a plan's tier ("Hamburg Pro", "Lyon Express"). "The Leeds office" and "el tema de
/// Toledo" stay the towns: an office stands in a town, and "de" says where from.
/// "für Bodensee Bus+, die Fahrplan-App", "Salzburg Takt, the timetable app": a town opening a name of more
/// capitalised words that the words after its comma call an app names the app; "Graz, die Landeshauptstadt" and
/// a town alone before "die App" stay the town.
bool LookAlikeProducts::calledAnAppAfterward(qsizetype from, qsizetype to) const
{
    static const WordSet articles = wordList(u"lookAlikes.articlesBeforeApps");
    static const WordSet apps = wordList(u"lookAlikes.apps");
    qsizetype end = to;
    while (
        end < m_words.size() && end - to < 3 && m_words[end].capitalised && m_reading.onlyBlanksBetween(end - 1, end)) {
        ++end;
    }
    if (end == to || end + 1 >= m_words.size() || m_words[from].possessive) {
        return false;
    }
    const QStringView gap = m_reading.gapAfter(end - 1);
    if (gap.trimmed() != u"," && gap.trimmed() != u"+,") {
        return false;
    }
    if (!articles.contains(m_reading.key(m_words[end])) || m_words[end].capitalised) {
        return false;
    }
    const QStringView kind = m_reading.lower(m_words[end + 1]);
    return apps.contains(m_reading.key(m_words[end + 1])) || kind.endsWith(u"-app");
}

bool LookAlikeProducts::productNamedAfterTown(qsizetype from, qsizetype to, bool afterPreposition) const
{
    static const WordSet kinds = wordList(u"lookAlikes.designKinds");
    // "12 × Oxford shirts", "the Guernsey sweater", "Windsor chairs": clothes, shoes and furniture are sold by
    // the style a town gave its name to; "the Leeds shop" and "the Manchester desk" (who answers there) are the
    // town's.
    static const WordSet goods = wordList(u"lookAlikes.clothes");
    // German writes the kind of product before its name, with its capital: "die Themes Lübeck und Potsdam",
    // "das Paket Potsdam", "die App Lugano"; "die Stadt Potsdam" is the town.
    static const WordSet germanKinds = wordList(u"lookAlikes.germanDesignKinds");
    static const WordSet tiers = wordList(u"lookAlikes.productTiers");
    static const WordSet ands = wordList(u"lookAlikes.andOrOfProducts");
    const auto kindAt = [this](qsizetype k, qsizetype after) {
        return k < m_words.size() && !m_words[k].capitalised && m_words[k].start - m_words[after].writtenEnd == 1
            && kinds.contains(m_reading.key(m_words[k]));
    };
    if (m_words[to - 1].possessive) {
        return false;
    }
    if (to - from == 2 && tiers.contains(m_reading.key(m_words[to - 1]))) {
        return true;
    }
    if (to - from == 1 && to < m_words.size() && m_words[to].capitalised
        && m_words[to].start - m_words[from].writtenEnd == 1 && tiers.contains(m_reading.key(m_words[to]))) {
        return true;
    }
    if (calledAnAppAfterward(from, to)) {
        return true;
    }
    // After a place's preposition the town is where one goes or is, whatever kind of thing follows ("flew to
    // Leeds, edition two of the fair"); only a tier makes it a plan.
    if (afterPreposition) {
        return false;
    }
    if (m_profile->capitalsMarkNames && from > 0 && !m_words[from - 1].capitalised
        && kinds.contains(m_reading.key(m_words[from - 1])) && m_words[from].start - m_words[from - 1].writtenEnd == 1
        && m_language != english) {
        return true;
    }
    if (!m_profile->capitalsMarkNames && from > 0 && m_words[from].start - m_words[from - 1].writtenEnd == 1
        && (germanKinds.contains(m_reading.key(m_words[from - 1]))
            || WordForms::namesAKindOfGoods(m_reading.lower(m_words[from - 1])))) {
        return true;
    }
    // "el servidor Castilla", "le projet Bretagne": French and Spanish say where with a preposition ("el
    // servidor de Castilla"), so a common noun with its article right before a town, with none between, names
    // a thing after it. A kind of place, a journey, a street and a firm's kind stay as they were ("el barrio
    // Gràcia", "el vuelo Madrid-Lima", "la calle Valencia").
    if ((m_language == spanish || m_language == french) && from >= 2 && !m_words[from - 1].capitalised
        && m_words[from].start - m_words[from - 1].writtenEnd == 1
        && m_words[from - 1].start - m_words[from - 2].writtenEnd == 1
        && m_profile->determiners.contains(m_reading.key(m_words[from - 2]))
        && (m_reading.spellingsOf(m_words[from - 1])
            & (m_language == spanish ? quint8(spanishWord) : quint8(frenchWord)))
        && !m_profile->placeCues.contains(m_reading.key(m_words[from - 1]))
        && !PlaceCues::kindsOfPlace().contains(m_reading.key(m_words[from - 1]))
        && !PlaceCues::travelWords().contains(m_reading.key(m_words[from - 1]))
        && !m_placeCues.isStreetName(m_words[from - 1])
        && !TextReading::addressNouns().contains(m_reading.key(m_words[from - 1]))
        && !m_profile->organizationCues.contains(m_reading.key(m_words[from - 1]))) {
        return true;
    }
    if (kindAt(to, to - 1)) {
        return true;
    }
    if (m_profile->capitalsMarkNames && to < m_words.size() && !m_words[to].capitalised
        && m_words[to].start - m_words[to - 1].writtenEnd == 1 && goods.contains(m_reading.key(m_words[to]))) {
        return true;
    }
    // "die Themes Lübeck und Potsdam", "les modèles Lyon et Nantes": the names a conjunction joins to a product's
    // are products too.
    if (to - from == 1 && from >= 2 && !m_words[from - 1].capitalised && ands.contains(m_reading.key(m_words[from - 1]))
        && m_words[from - 2].capitalised && !m_words[from - 2].possessive
        && productNamedAfterTown(from - 2, from - 1, false)) {
        return true;
    }
    // "the Berlin and Vienna templates": the kind stands after the last of the names it joins.
    return to + 2 < m_words.size() && !m_words[to].capitalised && ands.contains(m_reading.key(m_words[to]))
        && m_words[to + 1].capitalised && kindAt(to + 2, to + 1);
}

/// Whether the town at word `from` closes a French or Spanish name after "de" that a common word of the language
/// opens with its capital: "Pionono de Granada", "el Carnaval de Cádiz", "Trenza de Almudévar", "los Restos du
/// Cœur d'Issoudun". French and Spanish write their common nouns in lower case, so one with its capital before
/// "de" opens the name of a dish, a wine, a feast or a body, of which the town is a part. A kind of place, a
/// street, a station, a town hall, a region or a province opens the town's own name or an address's ("Puerto de
/// la Cruz", "Calle de Alcalá", "Ayuntamiento de Getafe", "Provincia de Cádiz"), a town or a given name another
/// town's ("Alcalá de Henares", "Santiago de Chile").
bool LookAlikeProducts::townClosesAThingsName(qsizetype from) const
{
    if ((m_language != french && m_language != spanish) || from < 2) {
        return false;
    }
    static const WordSet ofWords = wordList(u"lookAlikes.ofWordsBeforeTowns");
    static const WordSet openPlaces = wordList(u"lookAlikes.streetsAndSquares");
    const Word& of = m_words[from - 1];
    const Word& head = m_words[from - 2];
    const bool elided = of.writtenEnd == m_words[from].start - 1 && isApostrophe(m_text[of.writtenEnd]);
    if (of.capitalised || !ofWords.contains(m_reading.key(of)) || (!elided && m_words[from].start - of.writtenEnd != 1)
        || of.start - head.writtenEnd != 1 || !head.capitalised || head.text.size() < 3) {
        return false;
    }
    static const std::array<quint8, languageCount> common
        = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
    const WordKey& lowerHead = m_reading.key(head);
    // The word as the dictionary holds it: a Spanish plural it knows only by its plain form opens towns too
    // ("Cuacos de Yuste").
    return (WordDictionary::shipped().spellings(lowerHead.hash) & common[std::size_t(m_language)]) != 0
        && !openPlaces.contains(lowerHead) && !PlaceCues::kindsOfPlace().contains(lowerHead)
        && !m_profile->placeCues.contains(lowerHead) && !m_lexicon.places.contains(lowerHead)
        && !m_lexicon.worldPlaces.contains(lowerHead) && !m_lexicon.given.contains(lowerHead)
        && !m_reading.isHeadWord(head) && !m_reading.isStop(head) && !TextReading::departments().contains(lowerHead);
}

/// Whether the run `from` to `to`, a listed town after an article or a possessive, describes the thing the word
/// after it names: "the Lisbon pricing tier", "the Monaco editor", "our Kensington lock". A town before a noun
/// says where the premises, the people or the journey are ("the Leeds office", "our Bristol team", "the York
/// train"); before anything else it names a product, a plan or a feature after the town.
bool LookAlikeProducts::namesAThingOfATown(qsizetype from, qsizetype to) const
{
    if (m_language != english || from < 1 || to >= m_words.size()
        || (m_words[from - 1].capitalised && !m_words[from - 1].sentenceStart)
        || !m_profile->determiners.contains(m_reading.key(m_words[from - 1])) || m_words[to].capitalised
        || m_words[to].start - m_words[to - 1].writtenEnd != 1 || m_words[to - 1].possessive) {
        return false;
    }
    return !PlaceCues::townNouns().contains(m_reading.key(m_words[to]));
}

/// Whether the sentence around the run `from` to `to`, which stands after no place's preposition, speaks of the
/// kind of product teams name after towns: "The Hamilton template is the default; Ashford and Windsor stay for old
/// accounts", "Le thème Nantes remplace Lille". A town the sentence goes to or is in keeps its preposition.
bool LookAlikeProducts::amongProductsNamedAfterTowns(qsizetype from, qsizetype to) const
{
    static const WordSet kinds = wordList(u"lookAlikes.designKindsAmongProducts");
    static const WordSet ands = wordList(u"lookAlikes.andOr");
    if (to < m_words.size() && !m_words[to].capitalised && PlaceCues::townNouns().contains(m_reading.key(m_words[to]))
        && !ands.contains(m_reading.key(m_words[to]))) {
        return false;
    }
    // The sentence, and no further than twelve words either side: a long text without full stops is no sentence.
    for (qsizetype k = from - 1; k >= 0 && k >= from - 12; --k) {
        if (kinds.contains(m_reading.key(m_words[k]))) {
            return true;
        }
        // A semicolon or a colon opens a clause of the same sentence, which the capital after it does not end.
        if (m_words[k].sentenceStart
            && (k == 0 || !m_reading.semicolonOrColonBetween(m_words[k - 1].writtenEnd, m_words[k].start))) {
            break;
        }
    }
    for (qsizetype k = to; k < m_words.size() && k < to + 12 && !m_words[k].sentenceStart; ++k) {
        if (kinds.contains(m_reading.key(m_words[k]))) {
            return true;
        }
    }
    return false;
}

/// Whether the text from `start` to `end` stands between quotes of its own: "\"Cardiff\"", "«Lyon»", "‘Oslo’".
bool LookAlikeProducts::quotedAlone(qsizetype start, qsizetype end) const
{
    if (start < 1 || end >= m_text.size()) {
        return false;
    }
    static const QStringView opening = u"\"“„«‘'";
    static const QStringView closing = u"\"”“»’'";
    // Six marks are read one by one sooner than the library's search is set up.
    const qsizetype open = indexOfChar(opening, m_text[start - 1].unicode());
    const qsizetype close = indexOfChar(closing, m_text[end].unicode());
    // "'Oslo'", but not "the team's 'Oslo" nor a possessive's apostrophe.
    return open >= 0 && close >= 0 && (start < 2 || !m_text[start - 2].isLetterOrNumber())
        && (end + 1 >= m_text.size() || !m_text[end + 1].isLetterOrNumber());
}

/// "Ask Siri or Alexa", "Tell Alexa or Cortana": a lone given name listed beside a product is that
/// product's name too. The product must be no given name itself ("Sarah or Alexa" are people).
bool LookAlikeProducts::besideProductInList(qsizetype at) const
{
    const Lexicon& l = m_lexicon;
    static const WordSet conjunctions = wordList(u"lookAlikes.orAndOfLists");
    const auto product = [&](qsizetype k) {
        return k >= 0 && k < m_words.size() && m_words[k].capitalised
            && l.neverNames.contains(m_reading.key(m_words[k])) && !l.given.contains(m_reading.key(m_words[k]));
    };
    if ((at >= 2 && conjunctions.contains(m_reading.key(m_words[at - 1])) && product(at - 2))
        || (at + 2 < m_words.size() && conjunctions.contains(m_reading.key(m_words[at + 1])) && product(at + 2))) {
        return true;
    }
    // "covers Pascal, Ada and Haskell": a longer list is of products when one of its members is a product
    // that names no firm, though a rare given name may be spelt like it.
    const auto onlyProduct = [&](qsizetype k) {
        const WordKey& w = m_reading.key(m_words[k]);
        return l.neverNames.contains(w) && !l.organizations.contains(w)
            && (!l.given.contains(w) || l.rareGiven.contains(w));
    };
    for (const int step : { -1, 1 }) {
        qsizetype k = at;
        for (int members = 0; members < 6; ++members) {
            const qsizetype left = step < 0 ? k - 1 : k;
            const qsizetype right = left + 1;
            if (left < 0 || right >= m_words.size()) {
                break;
            }
            const QStringView gap = trim(
                QStringView(m_text).sliced(m_words[left].writtenEnd, m_words[right].start - m_words[left].writtenEnd));
            qsizetype next = -1;
            if (gap == u"," && m_words[k + step].capitalised) {
                next = k + step;
            } else if (gap.isEmpty() && conjunctions.contains(m_reading.key(m_words[k + step])) && k + 2 * step >= 0
                && k + 2 * step < m_words.size() && m_words[k + 2 * step].capitalised) {
                next = k + 2 * step;
            }
            if (next < 0 || m_words[next].possessive) {
                break;
            }
            if (onlyProduct(next)) {
                return true;
            }
            k = next;
        }
    }
    return false;
}

/// Whether the lone name at word `k`, after an article or a possessive, is what a machine does: parked, charging,
/// leaking, running or not starting.
bool LookAlikeProducts::runsAsAMachine(qsizetype k) const
{
    static const WordSet owners = wordList(u"lookAlikes.ownersOfMachines");
    static const WordSet running = wordList(u"lookAlikes.runningVerbs");
    // "Der Audi von Hartmut", "la Renault de Pierre", "el Seat de Marta": the car someone owns, by their given
    // name.
    static const WordSet ofSomeone = wordList(u"lookAlikes.ofSomeone");
    if (k >= 1 && k + 2 < m_words.size() && TextReading::articles().contains(m_reading.key(m_words[k - 1]))
        && !m_words[k].possessive && !m_words[k + 1].capitalised && ofSomeone.contains(m_reading.key(m_words[k + 1]))
        && m_words[k + 2].capitalised && m_lexicon.given.contains(m_reading.key(m_words[k + 2]))
        && !m_lexicon.givenWords.contains(m_reading.key(m_words[k + 2]))
        && (k + 3 >= m_words.size() || !m_words[k + 3].capitalised)
        && (!m_words[k - 1].capitalised || m_words[k - 1].sentenceStart)) {
        return true;
    }
    static const WordSet negations = wordList(u"lookAlikes.negations");
    if (k < 1 || (m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart)
        || !owners.contains(m_reading.key(m_words[k - 1])) || m_words[k].possessive) {
        return false;
    }
    qsizetype at = k + 1;
    if (at < m_words.size() && !m_words[at].capitalised && negations.contains(m_reading.key(m_words[at]))) {
        ++at;
    }
    if (at < m_words.size() && !m_words[at].capitalised && m_words[at].start - m_words[at - 1].writtenEnd == 1
        && running.contains(m_reading.key(m_words[at]))) {
        return true;
    }
    // "The Tesla in the car park has been charging since Monday": where the car stands, then what it does.
    static const WordSet standing = wordList(u"lookAlikes.whereAMachineStands");
    static const WordSet charging = wordList(u"lookAlikes.charging");
    if (m_language != english || at >= m_words.size() || !standing.contains(m_reading.key(m_words[at]))) {
        return false;
    }
    for (qsizetype w = at + 1; w < m_words.size() && w <= at + 7; ++w) {
        if (m_words[w].capitalised || m_reading.closesClause(m_words[w - 1])) {
            return false;
        }
        if (charging.contains(m_reading.key(m_words[w]))) {
            return true;
        }
    }
    return false;
}

/// Whether the run `from` to `to`, which no list knows as a place and which has no English town's ending, stands
/// in a clause that speaks of software: its access, sign-in, sync, updates, bugs and guides.
bool LookAlikeProducts::programInSoftwareClause(qsizetype from, qsizetype to) const
{
    const Lexicon& l = m_lexicon;
    if (!m_profile->capitalsMarkNames || to - from > 2 || m_words[to - 1].possessive) {
        return false;
    }
    for (qsizetype k = from; k < to; ++k) {
        const WordKey& w = m_reading.key(m_words[k]);
        if (l.places.contains(w) || l.worldPlaces.contains(w) || l.placeWords.contains(w) || l.given.contains(w)
            || l.family.contains(w)) {
            return false;
        }
    }
    if (TextReading::hasEnglishTownEnding(m_words[from]) || TextReading::hasEnglishTownEnding(m_words[to - 1])) {
        return false;
    }
    // "la app marca micros que nunca pasan por Tiquipaya", "no encuentra paradas en Sacaba": where buses pass or
    // stop, an app's review or not, is a town or a district; no program has stops.
    static const WordSet stops = wordList(u"lookAlikes.spanishStops");
    if (from >= 2 && m_profile->placePrepositions.contains(m_reading.key(m_words[from - 1]))
        && stops.contains(m_reading.key(m_words[from - 2]))) {
        return false;
    }
    return speaksOfSoftware(from, to);
}

/// Whether the clause around the run `from` to `to` speaks of software: its access, sign-in, sync, updates, bugs
/// and guides, or what one keeps in a program.
bool LookAlikeProducts::speaksOfSoftware(qsizetype from, qsizetype to) const
{
    static const WordSet software = wordList(u"lookAlikes.softwareWords");
    // What one keeps, opens and finds in a program, which a town holds none of: "comments in Drafto on the
    // screens", "the logs in Logvista", "das Ticket in Ticketra angelegt".
    static const WordSet kept = wordList(u"lookAlikes.whatSoftwareKeeps");
    // The clause before the name, back to its sentence's start and no further than eight words.
    for (qsizetype k = from - 1; k >= 0 && k >= from - 8; --k) {
        if (software.contains(m_reading.key(m_words[k])) || kept.contains(m_reading.key(m_words[k]))) {
            return true;
        }
        if (m_words[k].sentenceStart) {
            break;
        }
    }
    // And the clause after it, to the sentence's end and no further than six words.
    for (qsizetype k = to; k < m_words.size() && k < to + 6 && !m_words[k].sentenceStart; ++k) {
        if (software.contains(m_reading.key(m_words[k])) || kept.contains(m_reading.key(m_words[k]))) {
            return true;
        }
    }
    return false;
}

} // namespace corvane::detector
