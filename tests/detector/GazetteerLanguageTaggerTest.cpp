#include "detector/GazetteerLanguageTagger.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

using namespace corvane;

namespace {

const char* tagName(NameTag tag)
{
    switch (tag) {
    case NameTag::personalName:
        return "person";
    case NameTag::placeName:
        return "place";
    case NameTag::organizationName:
        return "org";
    case NameTag::other:
        break;
    }
    return "other";
}

/// "kind:text" of every token whose best hypothesis reaches the detector's thresholds.
std::vector<std::string> confidentNames(const QString& text, const QString& language)
{
    std::vector<std::string> out;
    for (const NameToken& token : GazetteerLanguageTagger().nameTokens(text, language)) {
        NameTagHypothesis best = token.hypotheses.value(0);
        for (const NameTagHypothesis& h : token.hypotheses) {
            best = h.probability > best.probability ? h : best;
        }
        const double threshold = best.tag == NameTag::organizationName ? 0.8 : 0.75;
        if (best.probability >= threshold) {
            out.push_back(
                std::string(tagName(best.tag)) + ":" + text.mid(token.start, token.end - token.start).toStdString());
        }
    }
    return out;
}

struct TaggerCase
{
    const char* name;
    const char* language;
    const char* text;
    std::vector<std::string> expected;
};

class GazetteerTagger : public ::testing::TestWithParam<TaggerCase>
{
};

TEST_P(GazetteerTagger, TagsTheseNames)
{
    const TaggerCase& c = GetParam();
    EXPECT_EQ(confidentNames(QString::fromUtf8(c.text), QString::fromLatin1(c.language)), c.expected);
}

const TaggerCase taggerCases[] = {
    // "'s" is no part of the name and does not hide it from the lists.
    { "possessive person", "en", "Howard's flight lands in Denmark.", { "person:Howard", "place:Denmark" } },
    { "possessive place", "en", "Denmark's rules apply to Maersk as well.", { "place:Denmark", "org:Maersk" } },
    // Lower-case "as" and "se" are particles, never the legal forms AS and SE.
    { "as is no suffix", "en", "We hired Daniel Foster as CFO.", { "person:Daniel Foster" } },
    { "se is no suffix", "es", "Ayer Lucía Gómez se fue a casa.", { "person:Lucía Gómez" } },
    { "SE is a suffix", "de", "Horst Zimmermann von der Allianz SE rief an.",
        { "person:Horst Zimmermann", "org:Allianz SE" } },
    { "S.L. is one suffix", "es", "Trabaja en Construcciones Ibéricas S.L. desde 2019.",
        { "org:Construcciones Ibéricas S.L." } },
    { "S.A. after a particle", "es", "La empresa Transportes del Norte S.A. tiene sede en Bilbao.",
        { "org:Transportes del Norte S.A.", "place:Bilbao" } },
    { "Ltd. at a sentence end", "en", "Robert Miller joined Northwind Traders Ltd. Then he left.",
        { "person:Robert Miller", "org:Northwind Traders Ltd." } },
    { "plc in lower case", "en", "Our partner Greenfield Analytics plc opened an office.",
        { "org:Greenfield Analytics plc" } },
    { "university is one organisation", "en", "She studied at the University of Bristol before.",
        { "org:University of Bristol" } },
    { "hospital with a possessive", "en", "He was taken to St Mary's Hospital on Friday.",
        { "org:St Mary's Hospital" } },
    { "elided article", "fr", "Elle étudie à l'Université de Lyon depuis septembre.", { "org:Université de Lyon" } },
    { "a person does not run into a firm", "es", "Envíe el contrato a Emma Wilson de Siemens AG.",
        { "person:Emma Wilson", "org:Siemens AG" } },
    { "middle initial", "en", "The report was signed by John F. Kennedy today.", { "person:John F. Kennedy" } },
    { "lone first name after a greeting", "de", "Hallo Stefan, wie geht es dir?", { "person:Stefan" } },
    { "unknown name after a greeting", "fr", "Bonjour Maëlys, merci beaucoup.", { "person:Maëlys" } },
    { "non-ASCII names", "en", "We met Chloé Martin and José García in Montréal.",
        { "person:Chloé Martin", "person:José García", "place:Montréal" } },
    { "local spellings of places", "fr", "Nous partons de Genève pour Bruxelles puis Liège.",
        { "place:Genève", "place:Bruxelles", "place:Liège" } },
    { "lake after am", "de", "Wir treffen uns am Bodensee.", { "place:Bodensee" } },
    { "title before a surname", "es", "El señor Navarro vive en Zaragoza.", { "person:Navarro", "place:Zaragoza" } },
    // Names that are also words stay words on their own.
    { "first names that are words", "en", "The Frank feedback helped. Amber lights flashed. Grace period ends.", {} },
    { "a word-like name next to a surname", "en", "Please thank Frank Miller for the notes.",
        { "person:Frank Miller" } },
    { "a word-like name inside a sentence", "en", "Alice reviewed the design with Carol.",
        { "person:Alice", "person:Carol" } },
    { "codes with digits are no names", "en", "The IBAN GB87 NWBK 5004 was rejected.", {} },
    { "firm after at", "en", "Please forward it to David Brown at Hooli before Friday.",
        { "person:David Brown", "org:Hooli" } },
    // What the words around a name say.
    { "a firm after its kind", "es", "La cooperativa Agrícola Benavente cerró sus cuentas.",
        { "org:Agrícola Benavente" } },
    { "a person by what they do", "fr", "Ségolène Pradeilles a appelé ce matin.", { "person:Ségolène Pradeilles" } },
    { "a town after its kind", "fr", "La ville de Vierzon recrute.", { "place:Vierzon" } },
    { "a German town by its ending", "de", "Die Lieferung kam aus Trossingen, der Bau im Hafen dauert.",
        { "place:Trossingen" } },
    { "a German town after Stadt", "de", "Die Stadt Weidenau plant ein Bad.", { "place:Weidenau" } },
    // German nouns have capitals too, but few stand after these prepositions without an article.
    { "a German town without an ending", "de", "Wir ziehen nach Zeven, dort ist alles in Ordnung.", { "place:Zeven" } },
    { "nouns German uses without an article", "de", "Der Tisch ist aus Holz, bei Bedarf in Kleingruppen.", {} },
    { "von names a town on the way", "de", "Die Fahrt von Springe nach Rahden dauert lange.",
        { "place:Springe", "place:Rahden" } },
    { "a lone given name after in is a town", "de", "Meine Großeltern wohnen in Achim.", { "place:Achim" } },
    { "a firm after bei where someone works", "de", "Seit März ist er bei Velorix, bei Regen bleibt er daheim.",
        { "org:Velorix" } },
    { "a German article starts a new name", "de", "Das Angebot der Ziegler Haustechnik GmbH liegt vor.",
        { "org:Ziegler Haustechnik GmbH" } },
    { "a town's name ends where the nouns after it start", "de", "Wir haben in Dresden Freunde und in Jever Kunden.",
        { "place:Dresden", "place:Jever" } },
    { "a town of two words ends where the nouns after it start", "de", "Wir haben in Bad Kissingen Freunde besucht.",
        { "place:Bad Kissingen" } },
    { "a town after its postal code", "de", "Bitte an 27404 Zeven senden, wir hatten 12000 Besucher.",
        { "place:Zeven" } },
    { "a town where a way starts, is left or is counted", "de",
        "Von Weener aus fahren wir los und verlassen dann Jemgum. Sottrum hat 6.000 Einwohner.",
        { "place:Weener", "place:Jemgum", "place:Sottrum" } },
    { "a town by a road, in praise and in the genitive", "de",
        "Die A7 bei Uslar ist frei. Grüße aus dem sonnigen Dassel! Jemgums Bürgermeister kommt.",
        { "place:Uslar", "place:Dassel", "place:Jemgum" } },
    { "a sentence about a town it opens", "de",
        "Weener ist eine Kleinstadt im Landkreis Leer. Arbeit ist das halbe Leben, hat er gesagt.",
        { "place:Weener", "place:Leer" } },
    { "a town after a form's label", "de", "Geburtsort: Weener\nWohnhaft in: Jemgum",
        { "place:Weener", "place:Jemgum" } },
    { "a letter's dateline", "de", "Leisnig, den 3. März", { "place:Leisnig" } },
    { "a meeting's heading before its date and a colon", "de",
        "Teamrunde, 12. Oktober:\nDassel, 12. Oktober:", { "place:Dassel" } },
    { "a river in brackets", "de", "Die Tagung ist in Halle (Saale).", { "place:Halle (Saale)" } },
    // Characters beyond the Basic Multilingual Plane take two UTF-16 units, which the patterns check text for.
    { "a dateline and a river in brackets beside an emoji", "de",
        "Leisnig, den 3. März 🙂\nDie Tagung ist in Halle (Saale).", { "place:Leisnig", "place:Halle (Saale)" } },
    { "a known town's genitive after its nouns", "de", "Die Altstadt Bambergs ist im Winter verschneit.",
        { "place:Bamberg" } },
    { "a street without its number, not a kind of way", "de",
        "Sie wohnt in der Gartenstraße, er fährt auf dem Radweg zum Parkplatz.", { "place:Gartenstraße" } },
    { "a lake, not a kind of lake", "de", "Wir zelten am Lautersee, die Kinder baden am Baggersee.",
        { "place:Lautersee" } },
    { "a landscape named with an adjective", "de", "Das Haus steht in der Ruppiner Schweiz.",
        { "place:Ruppiner Schweiz" } },
    { "a valley and a district by their endings, not the abroad", "de",
        "Sie wohnt im Lechtal, er arbeitet im Ausland, die Firma sitzt im Rhein-Erft-Kreis.",
        { "place:Lechtal", "place:Rhein-Erft-Kreis" } },
    { "a town's district, not a trip there", "de", "Treffpunkt ist Hannover-Kleefeld, die Berlin-Reise fällt aus.",
        { "place:Hannover-Kleefeld" } },
    { "a town ending like a plural closes its clause", "de",
        "Der Stau reicht bis Engen. Nach Angaben der Polizei kommt das Obst in Tüten.", { "place:Engen" } },
    { "a town on the way", "de", "Kurz vor Pfullendorf, noch vor Weihnachten, riss die Kette.",
        { "place:Pfullendorf" } },
    { "an abbreviated town", "de", "Wir wohnen in Hann. Münden.", { "place:Hann. Münden" } },
    { "a thing after a verb of travel and its article", "de", "Uns erreichte ein Brief aus Gammertingen.",
        { "place:Gammertingen" } },
    { "a town's ending that holds a noun's", "de", "Der Kunde in Holzkirchen wartet.", { "place:Holzkirchen" } },
    { "a town ending like a plural after a verb of moving", "de",
        "Sie zog nach dem Studium nach Kandern. Sie haben nach Fehlern gesucht.", { "place:Kandern" } },
    { "a noun that takes a genitive is no town", "de", "Sie zog nach Abschluss des Studiums in die Stadt.", {} },
    { "a street named with an adjective", "de", "Das Büro ist in der Schönhauser Allee, nicht am Rosenthaler Platz.",
        { "place:Schönhauser Allee", "place:Rosenthaler Platz" } },
    { "a street opening its sentence", "de", "In der Goethestraße gibt es keine Parkplätze.",
        { "place:Goethestraße" } },
    { "a landmark named with its kind", "de", "Wir besichtigen morgen Schloss Neuschwanstein.",
        { "place:Schloss Neuschwanstein" } },
    { "a mountain climbed, not a boundary stone", "de",
        "Wir sind auf den Wendelstein gestiegen und beim Wandern auf den Grenzstein gestoßen.",
        { "place:Wendelstein" } },
    { "a town and its river as one name", "de", "Sie lebt in Mühldorf am Inn.", { "place:Mühldorf am Inn" } },
    { "a town and the spot to meet there", "de", "Wir treffen uns in Zürich-Oerlikon am Bahnhof.",
        { "place:Zürich-Oerlikon" } },
    { "a town's name after a title is someone's", "de", "Frau Hagen aus Minden hat angerufen.",
        { "person:Hagen", "place:Minden" } },
    { "a place cue after another noun", "de", "Der Zug Richtung Horb fällt aus.", { "place:Horb" } },
    { "a yard after a preposition with its article, the town after one without", "de",
        "Die Kinder spielen im Hof, die Messe ist in Hof.", { "place:Hof" } },
    { "any adjective before a town's ending", "de", "Liebe Grüße aus dem verschneiten Oberwelzhausen!",
        { "place:Oberwelzhausen" } },
    { "a town after zu", "de", "Der Ortsteil gehört zu Welzach.", { "place:Welzach" } },
    { "a season after a word of time is no surname", "de", "Letzten Sommer waren wir am Meer.", {} },
    { "a town after any label of a place", "de", "Einsatzort: Hohenwarth, Beginn im Juli.\nLieferort: Wesselsdorf",
        { "place:Hohenwarth", "place:Wesselsdorf" } },
    { "a firm's town between commas or in brackets", "de",
        "Die Rechnung der Brandt Metallbau GmbH, Ebersdorf, ist da, die der Kessler KG (Welzhausen) nicht.",
        { "org:Brandt Metallbau GmbH", "place:Ebersdorf", "org:Kessler KG", "place:Welzhausen" } },
    { "a town after a compound that names its kind", "de",
        "Die Universitätsstadt Welzach liegt nahe der Nachbargemeinde Hohenwarth, der Urlaub in Darmstadt war kurz.",
        { "place:Welzach", "place:Hohenwarth", "place:Darmstadt" } },
    { "a direction is no town, the town after it is", "de", "Sie wohnt im Norden von Kalzen, er in Norden.",
        { "place:Kalzen", "place:Norden" } },
    { "an area named after places", "de", "Die Firma sitzt im Rhein-Main-Gebiet.", { "place:Rhein-Main-Gebiet" } },
    // German puts where before who: a town after its preposition may stand right before someone's full name.
    { "a town right before a full name", "de",
        "Gestern hat in Rosenheim Markus Lehner gesprochen, in Ebbelsdorf Petra Lindqvist.",
        { "place:Rosenheim", "person:Markus Lehner", "place:Ebbelsdorf", "person:Petra Lindqvist" } },
    { "a full name right before the town its verb acts on", "de",
        "Nächste Woche besucht Sabine Ortmann Wetzlar, Frau Hagen bleibt.",
        { "person:Sabine Ortmann", "place:Wetzlar", "person:Hagen" } },
    { "after a role a town's name is someone's", "de", "Kollege Hagen kommt, Trainer Minden bleibt, im Büro Minden.",
        { "person:Hagen", "person:Minden", "place:Minden" } },
    { "a household goes by its surname", "de", "Familie Köhler kommt, er hat seiner Familie Geschenke gekauft.",
        { "person:Köhler" } },
    { "a preposition opening the sentence before a town", "de",
        "Nahe Dornweiler steht ein Windpark. Ab Pettenhofen fährt der Bus. Ab Montag nicht. Um Mitternacht auch nicht.",
        { "place:Dornweiler", "place:Pettenhofen" } },
    { "a listed place with lower-case words that are no particles", "de",
        "Er wohnt in Neumarkt in der Oberpfalz, sie in Sankt Gilgen am Wolfgangsee.",
        { "place:Neumarkt in der Oberpfalz", "place:Sankt Gilgen", "place:Wolfgangsee" } },
    { "a lone word in -s after a preposition is the town, not a genitive", "de",
        "Er wohnt in Esens, Hamburgs Hafen ist groß.", { "place:Esens", "place:Hamburg" } },
    { "English nouns in -ing are no Bavarian towns", "de",
        "Sie hat Erfahrung in Controlling und kam nach Training und Coaching aus Haiming.", { "place:Haiming" } },
    { "an unknown town as the subject, before or after its verb", "de",
        "Welzhausen feiert, heute feiert Dornhagen, seit 2010 gehört Hagenrode zu Kirnstadt. Umbau beginnt im Mai. "
        "Eigenheim kostet viel. Dort liegt Schnee.",
        { "place:Welzhausen", "place:Dornhagen", "place:Hagenrode", "place:Kirnstadt" } },
    { "a town after what it has: tickets, a pool, its residents", "de",
        "Die Tickets für Lindenbrück, für Anfänger und für Freizeitheim, das Freibad Brennersdorf, die Einwohner "
        "Welzhausens.",
        { "place:Lindenbrück", "place:Brennersdorf", "place:Welzhausen" } },
    { "a listed place after the noun it belongs to", "de",
        "Mitarbeiter in der Region Stuttgart, am Flughafen Frankfurt und im Büro München; das Museum Bochum. Sie wohnt "
        "in Bad Säckingen.",
        { "place:Stuttgart", "place:Frankfurt", "place:München", "org:Museum Bochum", "place:Bad Säckingen" } },
    { "a town passed by, not a holiday", "de", "Der Weg führt vorbei an Gossenried, an Ostern ist er gesperrt.",
        { "place:Gossenried" } },
    { "an elided article before a firm's kind", "fr", "L'entreprise Pradeau a gagné.", { "org:Pradeau" } },
    { "a trade closes a French firm", "fr", "Nous travaillons avec Rabier Ingénierie.", { "org:Rabier Ingénierie" } },
    { "a French legal form opens a firm", "fr", "La SARL Dumoulin Bâtiment a envoyé un devis.",
        { "org:SARL Dumoulin Bâtiment" } },
    { "a sentence's first preposition is no name", "fr", "Avec Fulbert Quintard, nous partons.",
        { "person:Fulbert Quintard" } },
    // A less common given name alone at the start of a quotation is more often a project's name.
    { "a rare name opening a quotation", "en", "Slides for the topic \"Orion launch\" please.", {} },
    { "a rare name inside a sentence", "en", "I had lunch with Orion yesterday.", { "person:Orion" } },
    // Words whose lower case is written differently from the text's: an abbreviation's full stop, two blanks, an
    // ampersand, a capital whose lower case is longer.
    { "a listed place with an abbreviated first word", "de", "Er wohnt in Hann. Münden.", { "place:Hann. Münden" } },
    { "a listed place written with two blanks", "de", "Sie arbeitet in Bad  Wildungen.", { "place:Bad  Wildungen" } },
    { "a firm joined by an ampersand", "de", "Wir kaufen bei Brandt & Söhne GmbH ein.", { "org:Brandt & Söhne GmbH" } },
    { "a name whose lower case is longer", "de", "Termin mit Dr. İlker Yılmaz am Montag.", { "person:İlker Yılmaz" } },
    // A card's line that opens with the firm's trade files the trade as a heading; inside a sentence it is the name's.
    { "a letter-head's trade is its heading", "de", "Gebäudereinigung Lindenhof Service, Frau Brenninger, 0841 2219.",
        { "org:Lindenhof Service", "person:Brenninger" } },
    { "a trade inside a sentence stays the name's", "de", "Die Miete geht an Hausverwaltung Lindenhof.",
        { "org:Hausverwaltung Lindenhof" } },
    // Who signs a message signs with the firm they are with; a job's title there is no firm.
    { "a signer's firm after a comma", "en", "Hi Ossian, the quote is attached. — Ilse Brandvold, Tarnwick",
        { "person:Ossian", "person:Ilse Brandvold", "org:Tarnwick" } },
    { "a signer's firm before a phone", "de", "Viele Grüße, Jannik Ostermeyer, Zwirnwerk, Tel. 0351 448 2290",
        { "person:Jannik Ostermeyer", "org:Zwirnwerk" } },
    { "a signer's firm after a dash and before its address", "en",
        "Best, Tamsin — Blue Gate Bakes, 4 Mill Lane, Ledbury HR8 1BZ",
        { "person:Tamsin", "org:Blue Gate Bakes", "place:Ledbury" } },
    { "a signer's title is no firm", "en", "Thanks for the order. — Rosalind Achterberg, Office Manager",
        { "person:Rosalind Achterberg" } },
    // A noun with its own article before a capitalised article names the kind of what that article opens.
    { "a trio named with its article", "fr", "Le trio Les Trois Becs joue samedi.", { "org:Les Trois Becs" } },
    { "a hall named with its article is a venue", "es", "Tocan en la sala El Tranvía Azul el sábado.",
        { "org:El Tranvía Azul" } },
    { "a meeting room named without one is a room", "es", "La reunión es en la sala Duero.", {} },
    // A line's label that opens with a kind of firm says what the name after its colon is; a title there is someone's.
    { "a kind's label before a firm", "en", "Charity update: Warm Hands collected 300 coats.", { "org:Warm Hands" } },
    { "a kind's label before a title", "en", "Clinic note: Mr Hargreaves was seen today.", { "person:Hargreaves" } },
    // Names listed beside a firm are firms too, where no dictionary holds them; people listed there stay people.
    { "names listed beside a firm", "en", "Quotes so far — Quorrick, Kelmscott Print Ltd and Fennick.",
        { "org:Quorrick", "org:Kelmscott Print Ltd", "org:Fennick" } },
    { "people listed beside a firm", "en", "We met Priya Raman and Kelmscott Print Ltd on Monday.",
        { "person:Priya Raman", "org:Kelmscott Print Ltd" } },
    // A menu heading names its kitchen.
    { "a menu's kitchen", "en", "Menu at Dot's Griddle: fish pie and trifle.", { "org:Dot's Griddle" } },
    { "a menu's kitchen in French", "fr", "Carte du Bistrot Lucien : soupe et tarte.", { "org:Bistrot Lucien" } },
    { "a menu for a day", "en", "Menu for the Away Day: fish pie and trifle.", {} },
    // A question opens with its verb, no part of the name that follows.
    { "a question's verb before a firm", "en", "Could Brackenfold Joinery send the quote today?",
        { "org:Brackenfold Joinery" } },
    { "a question's verb before a team's letters", "en", "The export broke again. Can QA confirm?", {} },
    { "a given name that is a verb, in a question", "en", "Will Thackeray join the team in May?",
        { "person:Will Thackeray" } },
};

INSTANTIATE_TEST_SUITE_P(
    Names, GazetteerTagger, ::testing::ValuesIn(taggerCases), [](const ::testing::TestParamInfo<TaggerCase>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

} // namespace

// In German every noun has a capital, so an unknown capitalised word after "in" says nothing; in
// English it is most often a place. The tagger follows the language it is given and, without one,
// the language of the text's own function words.
TEST(GazetteerTaggerLanguage, UsesTheLanguageItIsGiven)
{
    const QString english = u"The office moved to Wexcombe last year."_qs;
    EXPECT_EQ(confidentNames(english, u"en"_qs), std::vector<std::string> { "place:Wexcombe" });
    EXPECT_EQ(confidentNames(english, u"de"_qs), std::vector<std::string> {});

    const QString german = u"Wir sprechen in Ruhe über den Vertrag."_qs;
    EXPECT_EQ(confidentNames(german, u"de"_qs), std::vector<std::string> {});
    EXPECT_EQ(confidentNames(german, QString()), std::vector<std::string> {}) << "guessed from its function words";
    EXPECT_EQ(confidentNames(german, u"gl"_qs), std::vector<std::string> {}) << "a language without rules is guessed";
    EXPECT_EQ(confidentNames(german, u"en"_qs), std::vector<std::string> { "place:Ruhe" });
}

// The identifier places a short text poorly, often in English: the text's own function words and the letters only
// one of the four languages writes choose its rules instead, where two signs at least speak only for that language.
// A longer text, or one the identifier could not place (which the tagger guesses itself), keeps what it was given.
TEST(GazetteerTaggerLanguage, AShortTextIsReadInTheLanguageItsWordsAndLettersSpeakFor)
{
    const GazetteerLanguageTagger tagger;
    const struct
    {
        QString text;
        QString identified;
        QString expected;
    } cases[] = {
        { u"oye Maider, ¿vienes a la cena?"_qs, u"en"_qs, u"es"_qs },
        { u"¿Has visto a Iñaki?"_qs, u"en"_qs, u"es"_qs },
        { u"¿Has visto a Iñaki?"_qs, u"es"_qs, u"es"_qs },
        { u"Ça marche, à demain !"_qs, u"en"_qs, u"fr"_qs },
        { u"Schöne Grüße an Jördis"_qs, u"en"_qs, u"de"_qs },
        { u"Schöne Grüße an Jördis"_qs, u"fr"_qs, u"de"_qs },
        // Words of the language it was placed in keep a text there, and one letter of a name says too little.
        { u"Ask Zoë about the move to Brackley."_qs, u"en"_qs, u"en"_qs },
        { u"Call Müller back"_qs, u"en"_qs, u"en"_qs },
        { u"Wir sehen uns in Málaga"_qs, u"de"_qs, u"de"_qs },
        // What the identifier could not place, or placed in a language without rules, the tagger guesses itself.
        { u"¿Has visto a Iñaki?"_qs, QString(), QString() },
        { u"¿Has visto a Iñaki?"_qs, u"gl"_qs, u"gl"_qs },
        { u"Begoña Ibáñez, "_qs.repeated(20), u"en"_qs, u"en"_qs },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tagger.readingLanguage(c.text, c.identified), c.expected)
            << qPrintable(c.text.left(40)) << " placed in " << qPrintable(c.identified);
    }
    // Without an identifier's answer, the letters tip a short text whose few function words two languages share.
    EXPECT_EQ(
        confidentNames(u"oye Maider, ¿vienes a la cena?"_qs, QString()), std::vector<std::string> { "person:Maider" });
}

TEST(GazetteerTaggerLanguage, TokenRangesLeaveOutThePossessive)
{
    const QString text = u"Margaret’s letter arrived."_qs;
    const QList<NameToken> tokens = GazetteerLanguageTagger().nameTokens(text, u"en"_qs);
    ASSERT_EQ(tokens.size(), 1);
    EXPECT_EQ(text.mid(tokens[0].start, tokens[0].end - tokens[0].start), u"Margaret"_qs);
}

// A long text is tagged a stretch at a time: every name is found where it stands, as in a short text.
TEST(GazetteerTaggerLanguage, ALongTextsNamesAreFoundInEveryStretch)
{
    const QString sentence = u"Gestern hat Anna Schmidt aus Welzhausen bei der Brandt Logistik GmbH angerufen. "_qs;
    const std::vector<std::string> once = confidentNames(sentence, u"de"_qs);
    ASSERT_EQ(
        once, (std::vector<std::string> { "person:Anna Schmidt", "place:Welzhausen", "org:Brandt Logistik GmbH" }));
    const int repeats = 3000;
    const QString text = sentence.repeated(repeats);
    ASSERT_GT(text.size(), 3 * (1 << 15)) << "several stretches";
    const std::vector<std::string> all = confidentNames(text, u"de"_qs);
    ASSERT_EQ(all.size(), once.size() * repeats);
    for (std::size_t k = 0; k < all.size(); ++k) {
        ASSERT_EQ(all[k], once[k % once.size()]) << "name " << k;
    }
}

// The stretches of a long text share their buffers, one after the other: a stretch of other sentences, other
// lengths or words whose lower case is longer ("İ") finds its names as if it were tagged first.
TEST(GazetteerTaggerLanguage, EachStretchFindsItsNamesWhateverStretchCameBefore)
{
    const QStringList sentences {
        u"Gestern hat Anna Schmidt aus Welzhausen bei der Brandt Logistik GmbH angerufen. "_qs,
        u"Am Montag fährt İlker Yılmaz mit Markus Lehner nach Rosenheim. "_qs, u"Die Besprechung wurde verschoben. "_qs
    };
    std::vector<std::vector<std::string>> once;
    for (const QString& sentence : sentences) {
        once.push_back(confidentNames(sentence, u"de"_qs));
    }
    ASSERT_FALSE(once[0].empty());
    ASSERT_FALSE(once[1].empty());
    ASSERT_TRUE(once[2].empty());
    // Runs of each sentence of uneven length, so the stretches hold different sentences and end on a short one.
    QString text;
    std::vector<std::string> expected;
    for (int run = 0; text.size() < 5 * (1 << 15); ++run) {
        const std::size_t which = std::size_t(run) % sentences.size();
        for (int k = 0; k < 40 + 170 * run % 400; ++k) {
            text += sentences[qsizetype(which)];
            expected.insert(expected.end(), once[which].begin(), once[which].end());
        }
    }
    text += sentences[1];
    expected.insert(expected.end(), once[1].begin(), once[1].end());
    EXPECT_EQ(confidentNames(text, u"de"_qs), expected);
}
