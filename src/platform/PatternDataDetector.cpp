#include "platform/PatternDataDetector.h"

#include "platform/WordDictionary.h"

#include "foundation/AsciiWords.h"
#include "foundation/NumberLabels.h"
#include "foundation/Regex.h"
#include "foundation/Tasks.h"
#include "foundation/WordTrie.h"

#include <QSet>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace corvane {

namespace datadetector {

using Stretches = TextStretches;

/// What every match of a row holds: a run of digits, or a word of one of the keyword families.
enum class Anchor
{
    digits,
    englishStreet,
    /// A flat or a house's name before an English street address.
    englishUnit,
    germanStreet,
    frenchStreet,
    spanishStreet,
    month,
    postBox,
    /// Not a row's anchor: where a date row's match may start before its digits.
    weekday,
    /// The floor of a building before its street ("Second Floor, 22 Grey Street").
    floor,
    /// A French business zone, residence or building before a street's number ("ZA des Landes, 14 rue Ampère").
    frenchSite,
    /// A five-digit postcode or a UK one: the rows that know a street by its postcode alone are tried only there.
    postcode,
    /// A building's part or a floor in German, French or Spanish before a street ("2. OG", "4e étage", "Planta 2").
    storey,
    /// A numbered studio, room, shop or stall before an English street ("Studio 4", "Arch 5").
    namedUnit,
    /// A French house, estate or tower named before its street or its postcode ("Domaine des Pins", "Tour Oxygène").
    frenchHouse,
    /// A French way of a less common kind, or a kind's short form ("montée", "cité", "rte", "imp.").
    frenchWay,
};

/// Every row but the link row matches text that holds a digit and its anchor, and reaches at most
/// `before` characters in front of the anchor and `after` characters behind it (every repetition is
/// bounded), so searching around the anchors that have a digit nearby finds all a row can find.
template<typename Pattern> struct RowOf
{
    Pattern pattern;
    DataDetector::ResultType type;
    Anchor anchor;
    qsizetype before;
    qsizetype after;
    /// The row names a German street whose name ends in one of its street words
    /// ("Berliner Straße 15"): it is tried only where such a name can begin (`germanStreetStarts`).
    bool endsInStreetWord = false;
    /// The row's match is a run of digits with a full stop in it ("24.12."), looked for only around those runs.
    bool inDottedRuns = false;
    /// The row is tried only around anchors no earlier row's match holds: a street without a number is looked for
    /// only where no numbered address was found.
    bool outsideFound = false;
    /// The row's match ends in a UK postcode: stretches without one are not searched.
    bool endsInUkPostcode = false;
    /// The row's match may hold no digit: a street named without its number.
    bool mayLackDigit = false;
    /// The row's match is no address alone but opens the one found right after it (a floor, a building's part).
    bool opensAddress = false;
    /// The row opens with a flat's word or a house's name before an English street: it is tried only where one of
    /// those can begin (`flatOrHouseStarts`).
    bool opensWithFlatOrHouse = false;
    /// The row is a date that names its month, its day after the month (`monthThenDay`) or before it (`dayThenMonth`):
    /// it is tried only at the words its day is near (`monthDateStarts`).
    bool monthThenDay = false;
    bool dayThenMonth = false;
    /// The row is a date written in digits, a weekday before it or not: it is tried only at a weekday or a number
    /// (`weekdayOrDayStarts`).
    bool opensWithWeekdayOrDay = false;
    /// The row's match opens with a capital, which its pattern looks ahead for first: it is tried only at one.
    bool opensWithCapital = false;
    /// Words, as written, one of which every match of the row holds: a stretch with none of them is not searched.
    /// "Calloway" ends like "Kingsway", and each mention of the person would try the street rows at every capital
    /// around it.
    QStringList holdsOneOf;
};
using Row = RowOf<Regex>;
/// A row before its pattern is compiled.
using RowSpec = RowOf<QString>;

Regex compileRow(const QString& pattern)
{
    auto compiled = Regex::compile(pattern, RegexOption::CaseInsensitive);
    if (!compiled) {
        qFatal("data detector pattern does not compile: %s", qPrintable(compiled.error().message()));
    }
    return compiled.value();
}

/// The address rows take ICU some ten milliseconds each to compile, ignoring case over the letter
/// classes: compiled side by side, the first text a detector is given waits for the longest of them
/// rather than for their sum. Threads of their own, not the worker pool: the text that waits for the
/// table may itself hold a place of that pool.
std::vector<Row> compiledRows(const std::vector<RowSpec>& specs)
{
    std::vector<std::optional<Regex>> compiled(specs.size());
    const std::size_t threads = std::size_t(std::clamp(usableCores(), 1, 8));
    std::atomic<std::size_t> next { 0 };
    const auto compileNext = [&] {
        for (std::size_t i = next++; i < specs.size(); i = next++) {
            compiled[i] = compileRow(specs[i].pattern);
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t t = 1; t < std::min(threads, specs.size()); ++t) {
        helpers.emplace_back(compileNext);
    }
    compileNext();
    for (std::thread& helper : helpers) {
        helper.join();
    }
    std::vector<Row> rows;
    rows.reserve(specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const RowSpec& spec = specs[i];
        rows.push_back({ std::move(*compiled[i]), spec.type, spec.anchor, spec.before, spec.after,
            spec.endsInStreetWord, spec.inDottedRuns, spec.outsideFound, spec.endsInUkPostcode, spec.mayLackDigit,
            spec.opensAddress, spec.opensWithFlatOrHouse, spec.monthThenDay, spec.dayThenMonth,
            spec.opensWithWeekdayOrDay, spec.pattern.startsWith(QStringLiteral("(?=(?-i:\\p{Lu}))")) });
        rows.back().holdsOneOf = specs[i].holdsOneOf;
    }
    return rows;
}

const std::vector<Row>& rows()
{
    using T = DataDetector::ResultType;
    static const std::vector<Row> table = [] {
        // The rows as written, compiled below.
        const QString months = QStringLiteral(
            "(?:jan(?:uary|uar|vier|v)?|jänner|jän|feb(?:ruary|ruar)?|févr(?:ier)?|märz|mar(?:ch|s)?|apr(?:il)?|avr(?:"
            "il)?|may|mai|"
            "june?|juni|juin|july?|juli|juil(?:let)?|aug(?:ust)?|août|sep(?:t(?:ember|embre)?)?|oct(?:ober|obre)?|"
            "okt(?:ober)?|nov(?:ember|embre)?|dec(?:ember)?|dez(?:ember)?|déc(?:embre)?|enero|febrero|marzo|abril|mayo|"
            "junio|julio|agosto|septiembre|octubre|noviembre|diciembre)\\.?");
        // "Monday, 3 March", "Dienstag, 4. Februar", "lundi 10 mars", "martes, 11 de marzo", and the days as a
        // diary or a minute shortens them ("Tue 12 May", "Di., 19. Mai", "mar. 3 mars", "mié. 4 de junio"): the
        // English ones capitalised, the others with their full stop, so that "do", "so" and "mar" stay words.
        const QString weekday = QStringLiteral(
            "(?:(?:(?:mon|tues|wednes|thurs|fri|satur|sun)day|montag|dienstag|mittwoch|donnerstag|freitag|samstag|"
            "sonntag|lundi|mardi|mercredi|jeudi|vendredi|samedi|dimanche|lunes|martes|miércoles|miercoles|jueves|"
            "viernes|sábado|sabado|domingo)|(?-i:(?:Mon|Tue|Tues|Wed|Weds|Thu|Thur|Thurs|Fri|Sat|Sun)\\b\\.?|(?:Mo|Di|"
            "Mi|Do|"
            "Fr|"
            "Sa|So)\\.|(?:[Ll]un|[Mm]ar|[Mm]er|[Jj]eu|[Vv]en|[Ss]am|[Dd]im|[Mm]ié|[Jj]ue|[Vv]ie|[Ss]áb|[Dd]om)\\.)),?"
            "\\s{1,3}(?:(?:the|den|le|el)\\s{1,3})?");
        // The numeric rows take the days written out only: a shortened day before digits alone is rare, and every
        // branch more is tried at each digit those rows look at.
        const QString fullWeekday = QStringLiteral(
            "(?:(?:mon|tues|wednes|thurs|fri|satur|sun)day|montag|dienstag|mittwoch|donnerstag|freitag|samstag|"
            "sonntag|lundi|mardi|mercredi|jeudi|vendredi|samedi|dimanche|lunes|martes|miércoles|miercoles|jueves|"
            "viernes|sábado|sabado|domingo),?\\s{1,3}(?:(?:the|den|le|el)\\s{1,3})?");
        // Street and town names start with a capital even where the rest of the row ignores case.
        const QString streetWord = QStringLiteral("(?-i:\\p{Lu})(?:[\\p{L}'’-]|\\.(?=\\p{L})){1,30}");
        // The blanks inside a street's or a town's name, which never part it over two lines: a letter's head puts
        // the parts of its address on lines of their own, and a heading's last word is no street's first.
        const QString inLine = QStringLiteral("[ \\t\\x{a0}\\x{202f}]");
        // A flat is numbered, or lettered in capitals: "Flat 2B", "Unit C", but not the "flat above" a shop.
        // A Scottish flat is numbered by its floor and door ("Flat 2/1").
        const QString flatNumber = QStringLiteral("(?-i:[A-Z]?\\d[A-Z0-9-]{0,4}(?:/\\d{1,2}[A-Z]?)?|[A-Z]\\b)");
        const QString unit = QStringLiteral("(?:,?\\s{1,3}(?:suite|ste\\.?|apt\\.?|apartment|unit|flat|#)\\s{0,3}")
            + flatNumber + QStringLiteral("\\b)?");
        // The floor and door after a Spanish number ("42, 3º B", "15, portal 2", "7, bajo"), the flat or
        // building after a French one ("12, bâtiment C") and the flat after a German one ("14, Wohnung 5").
        const QString spanishUnit = QStringLiteral(
            "(?:,?\\s{1,3}(?:\\d{1,2}\\.?\\s?(?:[ºª°]|(?-i:[rnta])\\b)\\s{0,3}(?:\\d{1,"
            "2}\\.?\\s?(?:[ºª°]|(?-i:[rnta])"
            "\\b)|"
            "izquierda|izqda\\.?|izq\\.?|izda\\.?|"
            "derecha|dcha\\.?|dch\\.?|centro|planta|piso|(?-i:[A-Z])\\b)?|(?:piso|planta|puerta|pta\\.|portal|escalera|"
            "esc\\.|"
            // An office or a flat in a block ("oficina 504", "of. 504", "depto. 3"), a floor by its ordinal ("segundo
            // piso").
            "bloque|bajo|entresuelo|entlo\\.|principal|pral\\.|ppal\\.|ático|atico|sótano|local|nave|oficina|of\\.|"
            // A Mexican consulting room or inner flat, a Catalan warehouse ("consultorio 302", "interior 2", "nau 4").
            "consultorio|interior|int\\.|despacho|desp\\.|nau|dto\\.|"
            // A Catalan ground floor, attic, mezzanine, shop or door ("baixos", "àtic", "entresòl", "botiga 2").
            "baixos|baix|àtic|entresòl|botiga|porta|"
            "depto\\.|dpto\\.|departamento|(?:primer|segundo|tercer|cuarto|quinto|sexto)\\s{1,3}piso)"
            // The side of the floor keeps its full stop ("bajo izda.").
            "(?:\\s{1,3}(?:izquierda|izqda\\.?|izq\\.?|izda\\.?|derecha|dcha\\.?|dch\\.?|[A-Z0-9]{1,4}\\b))?)){0,2}");
        // "12, bâtiment C", "8 rue de la Monnaie, 2e étage": a building, a flat, a floor by its number or its ordinal.
        const QString frenchUnit = QStringLiteral(
            "(?:,?\\s{1,3}(?:(?:bâtiment|bât\\.|appartement|appt\\.?|apt\\.?|étage|escalier|esc\\.|porte)\\s{0,3}"
            "[A-Z0-9]{1,4}\\b|\\d{1,2}(?:e|er|ème|è|re)\\s{1,3}étage\\b|rez-de-chaussée|(?-i:BP|CS|TSA)\\s{1,3}\\d{1,6}"
            "\\b)){0,2}");
        // The part of a Berlin block or the floor needs no number ("Hinterhaus", "Seitenflügel links", "3. OG").
        const QString germanUnit = QStringLiteral(
            "(?:(?:,?\\s{1,3}|/"
            ")(?:(?:Wohnung|Whg\\.|Haus|Aufgang|Stiege|Top|Gebäude|Geb\\.|Eingang|Etage|Halle)\\s{0,3}[A-Z0-9]{1,"
            "4}\\b|(?-i:Hinterhaus|"
            "Vorderhaus|Seitenflügel|Gartenhaus|Quergebäude|Hinterhof|Vorderhof|Innenhof|Remise|Hochparterre|"
            "Souterrain|"
            "Erdgeschoss|Dachgeschoss|EG|DG)(?:\\s{1,3}(?-i:links|"
            "rechts|"
            "Mitte))?\\b|\\d{1,2}\\.\\s{0,2}(?-i:OG|Obergeschoss|Stock|Etage)(?:\\s{1,3}(?-i:links|rechts|Mitte))?\\b))"
            "{0,2}");
        // The town after a postcode, whole: "La Rochelle", "Alcalá de Henares", "Las Palmas de Gran Canaria",
        // "Frankfurt am Main" (a town named by its river or region), "Halle (Saale)", "Paris Cedex 08". Only an
        // article or a saint opens it, and only these particles carry it on, so a sentence's next word stays out.
        const QString town
            = QStringLiteral("(?:(?-i:Le|La|Les|El|Las|Los|A|O|As|Os|Bad|San|Santa|Sant|Saint|Sainte|St\\.)\\s{1,3})?")
            + streetWord + QStringLiteral("(?:\\s{1,3}(?-i:de|del|de la|de los|de las)\\s{1,3}") + streetWord
            + QStringLiteral(
                "(?:\\s(?-i:[A-ZÁÉÍÓÚ])\\p{L}{2,30})?"
                // A town of two names where the clause ends after it ("41703 Dos Hermanas.", "13700 Tomelloso
                // Centro,").
                "|\\s(?-i:\\p{Lu}\\p{Ll}{2,20})(?=[.,;:!?)]|\\s[—–]|$))?"
                "(?:\\s{1,3}(?-i:am|im|an der|ob der)\\s{1,3}(?-i:Main|Rhein|Neckar|Breisgau|Donau|Inn|Lech|"
                "Ruhr|Havel|Oder|Saale|Weinstraße|Tauber|Mosel|Isar|Lahn|Ems|Elbe|Spree|Harz|Taunus)\\b)?"
                "(?:/"
                "(?-i:[A-ZÄÖÜ])\\p{L}{2,20}|\\s{1,3}(?-i:a\\.|i\\.|a\\.\\s?d\\.)\\s{0,2}(?-i:[A-ZÄÖÜ])\\p{L}{0,12}\\.?)"
                "?"
                "(?:\\s{0,3}\\((?-i:[A-ZÄÖÜ])\\p{L}{1,20}\\))?(?:\\s{1,3}(?-i:CEDEX|Cedex)(?:\\s{1,3}\\d{1,2})?)?");
        // Four-digit postcodes are Austria's, Switzerland's, Belgium's and Luxembourg's, sometimes behind the
        // country's letter ("A-1010 Wien", "CH-8001 Zürich").
        const QString postcode = QStringLiteral("(?:(?-i:D|A|CH|F|B|L)-)?\\d{4,5}");
        // A country closes a full address.
        const QString country = QStringLiteral(
            "(?:,\\s{0,3}(?-i:France|Deutschland|Germany|España|Spain|Österreich|Austria|Schweiz|Suisse|Switzerland|"
            "Belgique|Belgium|Ireland|UK|United Kingdom|USA|United States|Italia|Italy|Portugal|Luxembourg|England|"
            "Scotland|Wales|Northern Ireland|Nederland|Netherlands|the Netherlands|Canada|Australia|Frankreich|"
            "Spanien|Italien|Belgien|Luxemburg|Alemania|Francia|Allemagne|Espagne)\\b)?");
        // The comma before the postcode is often left out ("avenue des Champs-Élysées 75008 Paris").
        // A letterhead parts them with a dot or a bar ("Lindenstraße 14 · 10969 Berlin").
        const QString beforePostcode = QStringLiteral("(?:,\\s{0,3}|\\s{0,3}[·|•]\\s{0,3}|\\s{1,3})");
        // A house number may be a range of them ("12-14", "5/2").
        // An Austrian one names its staircase and door after slashes ("12/3/7"), a Dutch one its floor ("44-3hoog",
        // "12 hs").
        const QString numberRange = QStringLiteral(
            "(?:\\s?[-–/]\\s?\\d{1,4}[a-z]?)?(?:/\\d{1,3}(?!\\d)){0,2}(?:[-\\x{20}]?(?-i:hoog|hg|hs|huis)\\b)?");
        // Streets named after a day: "calle 18 de Julio 45", "rue du 4 Septembre", "place du 8 Mai 1945".
        const QString spanishDayName = QStringLiteral(
            "\\d{1,2}\\s{1,3}de\\s{1,3}(?-i:Enero|Febrero|Marzo|Abril|Mayo|Junio|Julio|Agosto|Septiembre|Octubre|"
            "Noviembre|Diciembre)\\b");
        const QString frenchDayName = QStringLiteral(
            "\\d{1,2}(?:er)?\\s{1,3}(?-i:Janvier|Février|Mars|Avril|Mai|Juin|Juillet|Août|Septembre|Octobre|Novembre|"
            "Décembre)(?:\\s{1,3}\\d{4})?\\b");
        // An Eircode: the routing key of a letter and two digits (Dublin's "D6W" too), then four letters or digits.
        const QString irishPostcode = QStringLiteral("(?-i:(?:[AC-FHKNPRTV-Y]\\d{2}|D6W)\\s?[AC-FHKNPRTV-Y0-9]{4})");
        std::vector<RowSpec> r;
        // Longer shapes first: an address that contains a number must not lose it to a phone row.
        const QString englishStreetType = QStringLiteral(
            // An abbreviation keeps its full stop where the town follows ("St., London").
            "(?:(?:st|ave|rd|blvd|ln|dr|ct|pl|pkwy|hwy)(?:\\.(?=,)|\\b)|"
            "(?:street|avenue|road|boulevard|lane|drive|way|court|place|square|terrace|close|"
            "crescent|parkway|highway|row|gardens|grove|mews|walk|circle|trail|alley|rise|"
            "wharf|quay|yard|parade|hill|embankment|esplanade|"
            // The kinds British streets are named with beside the common ones ("Station Approach", "Abbey Chase").
            "approach|croft|chase|meadows|vale|ridge|circus|drove|wynd|broadway|brow|promenade|fold)\\b)");
        const QString englishStreetAddress = QStringLiteral("\\b"
                                                            "\\d{1,5}[a-z]?(?:[-–]\\d{1,5}[a-z]?)?,?")
            + inLine + QStringLiteral("{1,3}(?:") + streetWord + inLine + QStringLiteral("{1,3}){0,2}(?:(?:")
            + streetWord
            // A street named by its ordinal ("350 5th Ave", "12 W 42nd Street").
            + QStringLiteral("|(?-i:(?:[NSEW]\\.?\\s)?\\d{1,3}(?:st|nd|rd|th)))")
            // A PDF's text may break the line before the street's kind ("lives at 17 Harbour\nRoad, Portland."): the
            // kind, capitalised and closed by the comma of its town, still ends the street's name.
            + QStringLiteral("(?:") + inLine + QStringLiteral("{1,3}|\\n(?=(?-i:[A-Z])\\p{L}+,))")
            + englishStreetType
            // A street of one word named by its gate or its way ("5 Bishopsgate, Norwich", "40 Abbey Foregate,
            // Shrewsbury", "12 Kingsway, Gateshead"), only before the comma of its town: "2 Gateway servers" is none.
            + QStringLiteral("|(?-i:[A-Z]\\p{Ll}{2,30}(?:gate|way))(?=,\\s{0,3}(?-i:[A-Z])))")
            // A US street may name the city's quarter after it ("1600 Pennsylvania Avenue NW, Washington").
            // An Irish street's part ("Abbeygate Street Lower").
            + QStringLiteral("(?:\\s(?-i:NW|NE|SW|SE|Lower|Upper)\\b)?")
            // The town follows a comma, or only a blank where a UK postcode closes the address
            // ("14 Kingsley Road Harrogate HG1 5JT").
            + unit + QStringLiteral("(?:(?:,\\s{0,3}|\\s{1,3}(?=(?:") + streetWord
            + QStringLiteral("\\s{1,3}){1,3}[A-Z]{1,2}\\d[A-Z\\d]?\\s{0,3}\\d[A-Z]{2}\\b))"
                             // An Irish county ("Kinsale, Co. Cork").
                             "(?-i:Co\\.\\s{1,3}|County\\s{1,3})?(?:")
            + streetWord
            // A district and a town ("Ballsbridge, Dublin 4", "Newcastle upon Tyne"), a state by its name or its
            // letters before the ZIP code, a UK postcode or an Eircode.
            + QStringLiteral("(?!\\d)(?:\\s(?-i:upon)(?=\\s))?\\s?){1,3}){0,3}(?:(?<=Dublin\\s?)\\s?\\d{1,2}\\b)?(?:,?"
                             "\\s{0,3}(?:[A-Z]{2}\\s{1,3}|")
            + streetWord
            + QStringLiteral(
                "\\s{1,3})?\\d{5}(?:-\\d{4})?)?(?:,?\\s{0,3}[A-Z]{1,2}\\d[A-Z\\d]?\\s{0,3}\\d[A-Z]{2}|,?\\s{0,3}"
                "[AC-FHKNPRTV-Y]\\d{2}\\s?[AC-FHKNPRTV-Y0-9]{4})?")
            + country;
        // A flat and a house's name may come before the number ("Flat 2, Rosebank House, 14 Mill Lane"). Their own
        // row, tried only around their words, keeps the plain row starting at its digits.
        // A house or a building the post goes to by its kind ("Rosebank House", "The Pen Factory", "Cotton Exchange"),
        // and a hall the public meets in, named by its place ("Kirkgate Market", "Fenwick Community Centre"): a firm's
        // centre or market is named by more than a place ("Larchwood Medical Centre", "Whole Foods Market").
        const QString houseName = QStringLiteral("(?:(?-i:The)\\s{1,3})?(?:(?:") + streetWord
            + QStringLiteral("\\s{1,3}){1,2}(?-i:House|Cottage|Lodge|Farm|Barn|Mansions|Building|Buildings|Hall|"
                             "Factory|Works|Warehouse|Exchange|Chambers|Court|Tower|Mill|Wharf)|")
            // The hall's word is looked for first: the look back over a word is dear at every place a stretch is tried.
            + QStringLiteral("(?=(?-i:\\p{Lu})[\\p{L}'’-]{1,30}\\s{1,3}(?-i:Market|Community\\s))(?<!(?-i:\\p{Lu})[\\p{"
                             "L}'’-]{0,30}\\s)")
            + streetWord + QStringLiteral("\\s{1,3}(?-i:Market|Community\\s{1,3}Cent(?:re|er))),\\s{1,3}");
        // A flat, and its floor after it, say that the names after them are their building's, whatever their kind:
        // "Flat 2, The Maltings, 3 Mill Street", "Flat 7, 3rd Floor, Linden Court, 5 Bishopsgate". A floor alone
        // before a building is the firm's that names it first ("Marrowgate Studio, 3rd floor, The Pen Factory").
        const QString flatWord = QStringLiteral("\\b(?:flat|unit|apartment|apt\\.?|suite|level|bay|building)\\s{1,3}")
            + flatNumber + QStringLiteral("(?:\\.\\d{1,3})?");
        // Before a street, a numbered studio, room, shop or stall is the post's unit as a flat is ("Studio 4, The
        // Leathermarket, Weston Street", "Room 2.14, Arts Tower, Western Bank"), and so is a flat named by where it
        // is in the house ("Basement Flat, 40 Cathcart Road"); alone on a line they may be a meeting room or a
        // shop's, so only the street rows read them. Their own row, tried only around their words, keeps the flat's
        // row as short as it was: those words stand in many texts.
        const QString namedUnit
            = QStringLiteral("(?:\\b(?-i:Studio|Room|Office|Shop|Stall|Kiosk|Desk|Workshop|Plot|Berth|Arch|Dock|"
                             "Pier|Hangar|Wing|Gate|Door|Entrance)\\s{1,3}")
            + flatNumber + QStringLiteral("(?:\\.\\d{1,3})?|\\b(?-i:Basement|Garden) Flat\\b)");
        const QString unitWord
            = QStringLiteral("(?:") + flatWord + QStringLiteral("|") + namedUnit + QStringLiteral(")");
        const QString floorWord = QStringLiteral(
            "(?:,\\s{0,3}|\\s{1,3})(?:ground|first|second|third|fourth|fifth|sixth|top|\\d{1,2}(?:st|nd|rd|th))\\s{1,3}"
            "floor\\b");
        // "The Old Sorting Office": a building's name may take four words.
        const QString buildingName = QStringLiteral("(?:(?-i:The)\\s{1,3})?(?:") + streetWord
            + QStringLiteral("\\s{1,3}){0,3}") + streetWord + QStringLiteral(",\\s{1,3}");
        const QString afterFlat = QStringLiteral("(?:,\\s{0,3}|\\s{1,3})(?:") + buildingName + QStringLiteral(")?");
        r.push_back({ QStringLiteral("(?:") + flatWord + QStringLiteral("(?:") + floorWord + QStringLiteral(")?")
                + afterFlat + QStringLiteral("|") + houseName + QStringLiteral(")") + englishStreetAddress,
            T::address, Anchor::englishUnit, 70, 280 });
        r.back().opensWithFlatOrHouse = true;
        r.push_back(
            { namedUnit + QStringLiteral("(?:") + floorWord + QStringLiteral(")?") + afterFlat + englishStreetAddress,
                T::address, Anchor::namedUnit, 0, 280 });
        // A floor alone opens the address where nothing stands before it ("Second Floor, 22 Grey Street"). After a
        // name and a comma it opens it only where the numbered street follows it ("The Hive, 3rd Floor, 22 Mill
        // Street"): before a building's name it is the firm's of that name ("Marrowgate Studio, 3rd floor, The Pen
        // Factory, …"). Its own row, tried only around the word "floor".
        const QString floorOrdinal = QStringLiteral(
            "\\b(?:ground|first|second|third|fourth|fifth|sixth|top|\\d{1,2}(?:st|nd|rd|th))\\s{1,3}floor\\b");
        r.push_back({ QStringLiteral("(?:(?<!\\p{L},\\s)(?<!\\p{L},)") + floorOrdinal + afterFlat + QStringLiteral("|")
                + floorOrdinal + QStringLiteral(",\\s{0,3}(?=\\d))") + englishStreetAddress,
            T::address, Anchor::floor, 12, 280 });
        r.push_back({ englishStreetAddress, T::address, Anchor::englishStreet, 130, 150 });
        // A country house or a farm goes by its name, without a number ("The Old Forge, Church Lane, Little
        // Snoring, Fakenham NR21 0JE"): its street is an address only where the places after it end in a UK
        // postcode, and its name only where it is a house's ("The …", "… Cottage").
        // Only a house's kind makes the name before the street part of the address: "The Old Corn Exchange, Market
        // Place" and "The Engine Shed, Station Approach" are venues at an address, which their writers name apart.
        const QString namedHouse = QStringLiteral("(?:(?-i:The)\\s{1,3}(?:") + streetWord
            + QStringLiteral("\\s{1,3}){0,2}|(?:") + streetWord
            + QStringLiteral(
                // "St Dunstan's Church Hall": a saint's name before the house's.
                "\\s{1,3}){1,3})(?-i:House|Cottage|Lodge|Farm|Barn|Manor|Grange|Mill|Forge|Rectory|"
                "Vicarage|Hall|Granary|Stables|Maltings|Bothy|Smithy|Dairy|Schoolhouse|Buildings|Chambers)\\b,\\s{1,3}"
                // A building of another use turned into a home ("The Old Chapel", "The Old Bakery");
                // "Fernleigh Primary School" and "Zion Chapel" still are what they were built for.
                "|(?-i:The\\s{1,3}Old\\s{1,3}(?:Chapel|School|Bakery|Station|Post Office|Brewery|"
                "Workshop|Laundry|Surgery|Library)),\\s{1,3}");
        const QString placeName
            = QStringLiteral("(?:") + streetWord + inLine + QStringLiteral("{1,3}){0,2}") + streetWord;
        // "Lindenstraße 14", "Berliner Straße 15", "Alte Gasse 3", "in der Neuen Straße 14". The street's name starts
        // with a capital and its number is whole: "expiring 09/29" and "ring 01858 460 913" are no streets. A street's
        // kind alone before a number is a seat's, a ring's or a path's number ("Ring 3 and someone will buzz you up",
        // "Platz 12") unless its postcode and town follow.
        const QString germanStreetAddress
            = QStringLiteral(
                  "\\b(?!(?:ring|platz|weg|damm|ufer|kamp|graben|allee|gasse|promenade|zeile|lände|gürtel)"
                  "\\s{1,3}\\d{1,4}[a-z]?"
                  "\\b(?![,\\s]{1,4}(?:(?-i:D|A|CH)-)?\\d{4,5}\\s))(?:(?-i:[A-ZÄÖÜ]\\p{L}{2,30}er|Alte|Neue|Lange|Hohe|"
                  "Breite|Kurze|"
                  "Obere|Untere|Große|Kleine|Alten|Neuen|Langen|Hohen|Breiten|Kurzen|Oberen|Unteren|Großen|"
                  "Kleinen)\\s)?"
                  "(?=(?-i:\\p{Lu}))[\\p{L}-]{0,40}"
                  "(?:straße|strasse|str\\.|weg|platz|allee|gasse|ring|damm|chaussee|ufer|promenade|graben|"
                  "kamp|markt|zeile|lände|gürtel)"
                  "(?:\\s{1,3}(?-i:des|der)\\s{1,3}(?-i:[A-ZÄÖÜ])[\\p{L}-]{2,30})?"
                  "\\s{1,3}(?:Nr\\.\\s{0,2})?(?!0)\\d{1,4}(?!\\d)[a-z]?")
            + numberRange + germanUnit + QStringLiteral("(?:") + beforePostcode + postcode + QStringLiteral("\\s{1,3}")
            + town + QStringLiteral(")?") + country;
        r.push_back({ germanStreetAddress, T::address, Anchor::germanStreet, 80, 80, true });
        // "Am Kreuzacker 9", "Im Gewerbepark 21", "An der Mühle 4": a preposition, a name and a number. The name may
        // be an adjective's and a noun's ("Am Alten Markt 3", "Zur Neuen Mühle 2").
        const QString germanPrepositionAddress
            = QStringLiteral("(?-i:\\b(?:Am|Im|An der|An den|Auf der|Auf dem|Zum|Zur|In der|"
                             "Unter den|Hinter der)\\s{1,3}(?:(?:Alt|Neu|Hoh|Lang|Groß|Klein|Ober|Unter|Breit|Krumm|"
                             "Schön|Heilig)e[nrms]?\\s{1,3})?[A-ZÄÖÜ][\\p{L}-]{2,30})\\s{1,3}"
                             "(?:Nr\\.\\s{0,2})?(?!0)\\d{1,4}[a-z]?")
            + numberRange + QStringLiteral("(?:") + beforePostcode + postcode + QStringLiteral("\\s{1,3}") + town
            + QStringLiteral(")?") + country;
        r.push_back({ germanPrepositionAddress, T::address, Anchor::germanStreet, 2, 120 });
        // A building's part and a floor, in German, French and Spanish.
        const QString storeyStart = QStringLiteral("(?<![\\p{L}\\d.]\\s)(?<![\\p{L}\\d.]\\s\\s)(?<![\\p{L}\\d])");
        // A part named by its capitalised word opens the address after the sentence's word too ("livrer à Appartement
        // 5, 3e étage, …", "ist übrigens Hinterhof, Karl-Heine-Straße 54"), unless that word says where in the house
        // ("au 3e étage", "im Hinterhaus").
        const QString partStart = QStringLiteral("(?:") + storeyStart
            + QStringLiteral("|(?<=\\p{L}\\s)(?<!\\b(?:im|in|ins|am|vom|zum|zur|au|aux|en|dans)\\s)(?=(?-i:\\p{Lu})))");
        const QString germanBuilding = QStringLiteral(
            "(?-i:(?:Gebäude|Geb\\.|Haus|Halle|Aufgang|Eingang|Stiege|Block)\\s{1,3}[A-Z0-9]{1,3}\\b|(?:"
            "Hinterhaus|Vorderhaus|"
            "Seitenflügel|Gartenhaus|Quergebäude|Hinterhof|Vorderhof|Innenhof|Remise)(?:\\s{1,3}(?:links|"
            "rechts))?)");
        // A Spanish building and its floor before the street ("Edificio Nervión, 2.º izquierda, Avenida …").
        // The block's door or staircase may come before the floor ("Edificio Miño, portal 2, 5º C, …").
        const QString spanishBuilding
            = QStringLiteral("(?-i:Edificio|Torre)\\s{1,3}(?:(?:de|del|la|las|los)\\s{1,3})?("
                             "?-i:\\p{Lu})[\\p{L}-]{1,30}(?:\\s{1,3}(?-i:\\p{Lu})"
                             "[\\p{L}-]{1,30})?,\\s{1,3}(?:(?:portal|escalera|esc\\.|bloque)"
                             "\\s{1,3}[A-Z0-9]{1,3},\\s{1,3})?(?:\\d{1,2}\\.?\\s?[ºª°](?:\\s{1,3}(?"
                             ":izquierda|derecha|izda\\.?|dcha\\.?|centro|planta|piso|"
                             "(?-i:[A-Z])\\b))?,\\s{1,3})?");
        const QString germanStorey = QStringLiteral(
            "(?-i:\\d{1,2}\\.\\s{0,2}(?:OG|Obergeschoss|Stock|Etage)|EG|DG|Erdgeschoss|Dachgeschoss)\\b");
        // A business zone, a residence or a building opens a French address before its number ("ZA des Landes, 14 rue
        // Ampère", "Résidence Les Pins, bât. B, 3 allée des Lilas"): it is where the post goes, as the street is.
        // "place aux Herbes", "rue aux Ours": a way may be named for what was sold on it.
        const QString frenchArticles = QStringLiteral("(?:(?:de|du|des|aux|la|le|les|l'|d'|l’|d’)\\s{0,3}){0,2}");
        const QString frenchBuilding
            = QStringLiteral("(?:bâtiment|bât\\.|escalier|esc\\.)\\s{0,3}[A-Z0-9]{1,3}\\b,\\s{0,3}");
        const QString frenchSite
            = QStringLiteral("(?:(?:(?-i:ZA|ZI|ZAC|ZAE|ZAL|ZIL|Z\\.A\\.|Z\\.I\\.)|zone\\s{1,3}"
                             "(?:artisanale|industrielle|commerciale|d['’]activités?)|parc\\s{1,3}"
                             "d['’]activités?|résidence|rés\\.|immeuble|lotissement|hameau)\\s{1,3}")
            + frenchArticles + streetWord + QStringLiteral("(?:\\s{1,3}") + frenchArticles + streetWord
            + QStringLiteral("){0,2},\\s{0,3}(?:") + frenchBuilding
            + QStringLiteral(")?(?:\\d{1,2}(?:e|er|ème|è|re)\\s{1,3}étage,\\s{0,3})?|") + frenchBuilding
            + QStringLiteral(")");
        // A French street by its kind of way, its number before it ("14 rue des Tanneurs", "3 pl. Bellecour").
        const auto frenchStreetOf = [&](const QString& kinds) -> QString {
            return QStringLiteral("\\b\\d{1,4}(?:[-–]\\d{1,4})?(?:\\s?(?:bis|ter))?,?\\s{1,3}(?:") + kinds
                + QStringLiteral(")\\s{1,3}(?:(?:de|du|des|aux|la|le|l'|d')\\s{0,3}){0,3}(?:") + frenchDayName
                + QStringLiteral("|") + streetWord
                + QStringLiteral(")(?:\\s{1,3}(?:(?:de|du|des|la|le|l'|d')\\s{0,3}){0,2}") + streetWord
                + QStringLiteral("){0,4}") + frenchUnit + QStringLiteral("(?:") + beforePostcode + postcode
                + QStringLiteral("\\s{1,3}") + town + QStringLiteral(")?") + country;
        };
        const QString frenchStreetAddress
            = frenchStreetOf(QStringLiteral("rue|avenue|boulevard|bd|place|chemin|allée|impasse|quai|route|cours|"
                                            "esplanade|square|voie|passage|faubourg|"
                                            "sentier"));
        // The site's own row, tried only around its words, keeps the plain row starting at its digits.
        r.push_back({ frenchSite + frenchStreetAddress, T::address, Anchor::frenchSite, 2, 330 });
        r.push_back({ frenchStreetAddress, T::address, Anchor::frenchStreet, 20, 260 });
        // The other kinds of way La Poste knows, and the short forms of all ("av.", "pl.", "rte", "imp."): their own
        // row, tried only around their words, keeps the row of the common kinds as short as it was.
        r.push_back({ frenchStreetOf(QStringLiteral("bd\\.|bld\\.?|boul\\.|av\\.|pl\\.|rte\\.?|imp\\.|chem\\.|ch\\.|"
                                                    "sq\\.|fg\\.?|allées|montée|rond-point|cité|ruelle|parvis|villa|"
                                                    "traverse|carrefour|galerie|chaussée|promenade")),
            T::address, Anchor::frenchWay, 20, 260 });
        // Belgium, Switzerland and Luxembourg write the way's kind first and the number after the name, before a
        // postcode of four digits ("Rue de la Loi 16, 1000 Bruxelles", "chaussée de Louvain 210 bte 3, 1030
        // Schaerbeek", "Rue du Marché 4, 1204 Genève"); the postcode and its town after the number make it an address.
        r.push_back({ QStringLiteral("\\b(?:rue|avenue|av\\.|boulevard|bd|place|chemin|route|quai|allée|impasse|"
                                     "chaussée|square|galerie|cours|drève|clos|sentier|passage)\\s{1,3}")
                + frenchArticles + QStringLiteral("(?:(?<=\\s)|(?<=['’]))") + streetWord + QStringLiteral("(?:\\s{1,3}")
                + frenchArticles + streetWord
                + QStringLiteral(
                    "){0,3}\\s{1,3}(?!0)\\d{1,4}(?!\\d)[a-z]?(?:\\s?(?:bis|ter))?(?:\\s?[-–/]\\s?\\d{1,4})?"
                    "(?:,?\\s{1,3}(?:bte|boîte|bus)\\s{0,2}\\d{1,4})?")
                + beforePostcode + QStringLiteral("(?:(?-i:B|CH|L)-)?\\d{4,5}\\s{1,3}") + town + country,
            T::address, Anchor::frenchStreet, 2, 160 });
        r.push_back({ QStringLiteral("\\bchaussée\\s{1,3}") + frenchArticles + QStringLiteral("(?:(?<=\\s)|(?<=['’]))")
                + streetWord + QStringLiteral("(?:\\s{1,3}") + frenchArticles + streetWord
                + QStringLiteral(
                    "){0,3}\\s{1,3}(?!0)\\d{1,4}(?!\\d)[a-z]?(?:,?\\s{1,3}(?:bte|boîte|bus)\\s{0,2}\\d{1,4})?")
                + beforePostcode + QStringLiteral("(?:(?-i:B|CH|L)-)?\\d{4,5}\\s{1,3}") + town + country,
            T::address, Anchor::frenchWay, 2, 160 });
        // A hamlet's place without a street: "Lieu-dit Les Granges, 24260 Le Bugue".
        r.push_back({ QStringLiteral("\\blieu-?dit\\s{1,3}") + frenchArticles + streetWord
                + QStringLiteral("(?:\\s{1,3}") + frenchArticles + streetWord + QStringLiteral("){0,3}")
                + beforePostcode + postcode + QStringLiteral("\\s{1,3}") + town + country,
            T::address, Anchor::frenchStreet, 2, 120 });
        // A business zone's plot is its firm's address without a street ("Zone artisanale de la Fontaine des Eaux, lot
        // 7, 22100 Dinan", "ZA du Vern, 29490 Guipavas"), as a hamlet's place is.
        r.push_back({ QStringLiteral("\\b(?:(?-i:ZA|ZI|ZAC|ZAE|ZAL|ZIL|Z\\.A\\.|Z\\.I\\.)|zone\\s{1,3}(?:artisanale|"
                                     "industrielle|commerciale|d['’]activités?)|parc\\s{1,3}d['’]activités?)\\s{1,3}")
                + frenchArticles + streetWord + QStringLiteral("(?:\\s{1,3}") + frenchArticles + streetWord
                + QStringLiteral("){0,3}(?:,\\s{0,3}(?:lot|bâtiment|bât\\.|cellule|hall)\\s{0,3}[A-Z0-9]{1,4}\\b)?")
                + beforePostcode + postcode + QStringLiteral("\\s{1,3}") + town + country,
            T::address, Anchor::frenchSite, 2, 160 });
        // A Portuguese street is written the Spanish way, its postcode of four digits and three ("Rua Augusta 41,
        // 1100-053 Lisboa").
        const QString spanishStreetAddress
            = QStringLiteral(
                  // "Gran Vía" is a street's whole name.
                  "(?:\\bgran\\s{1,3}vía|(?:\\b(?:calle|c/"
                  "|c\\.|cl\\.|avenida|avda\\.|av\\.|plaza|pza\\.|pl\\.|paseo|ctra\\.|carrera|camino|rúa|ronda|"
                  "travesía|rua|travessa|praça|glorieta|carretera|pasaje|callejón|carrer|avinguda|passeig|plaça|vía|"
                  "camí|"
                  // The Catalan lane, alley and climb beside its street and avenue ("Camí Vell 12", "Carreró del Forn
                  // 3").
                  "travessia|carreró|pujada|"
                  "rambla|alameda|"
                  "bulevar|cuesta|travessera|calzada|bajada|subida|muelle|praza|costanilla|senda|"
                  "polígono(?:\\s{1,3}industrial)?|pol\\.(?:\\s{0,3}ind\\.)?|urbanización|urb\\.)|\\bp[º°]\\.?)\\s{1,3}"
                  "(?:(?:de|del|la|los|las|do|da|dos|das|dels|d'|l')\\s{0,3}){0,3}(?:")
            + spanishDayName + QStringLiteral("|")
            + streetWord
            // A Mexican grid names its streets by number and side ("Calle 2 Sur 310", "Avenida 3 Poniente 1508").
            + QStringLiteral("|\\d{1,3}\\s{1,3}(?-i:Norte|Sur|Oriente|Poniente)\\b")
            + QStringLiteral(")(?:\\s{1,3}(?:(?:de|del|la|los|las|y|el|do|da|dos|das|dels)\\s{1,3}){0,2}") + streetWord
            + QStringLiteral("){0,4})(?:,?\\s{0,3}km\\.?\\s{0,2}\\d{1,3}(?:[.,]\\d{1,3})?|,?\\s{0,3}(?:(?:n\\.?"
                             "\\s?[ºo°]\\.?|núm\\.?|número)\\s{0,3})?\\d{1,4}(?!\\d)(?:[-–]\\d{1,4})?|,?\\s{"
                             "1,3}s/n|,\\s{0,3}(?:nave|pabellón|parcela)\\s{1,3}\\d{1,4})")
            + spanishUnit
            // A quarter of the town before the postcode ("…, Col. Centro, 72000 Puebla", "…, Barrio Alto, 72100
            // Puebla").
            + QStringLiteral("(?:,\\s{0,3}(?:(?-i:Col\\.|Colonia|Fracc\\.|Fraccionamiento|Barrio)\\s{1,3})?")
            + streetWord + QStringLiteral("(?:\\s{1,3}(?:(?:de|del|la|las|los)\\s{1,3})?") + streetWord
            + QStringLiteral("){0,2}(?=,?\\s{0,3}\\d{5}\\s))?(?:") + beforePostcode
            + QStringLiteral("(?:\\d{5}|\\d{4}-\\d{3})\\s{1,3}")
            + town
            // Without a postcode, a town after the comma where the clause ends closes the address ("Calle Sucre 418,
            // Catacaos.", "…, Pujilí, con los carteles"), whether or not a list of places holds it; a capital the
            // sentence goes on with ("…, Sevilla queda lejos", "…, Quilpué, Limache y Olmué") is none of it.
            + QStringLiteral(
                "|,\\s{1,3}(?-i:\\p{Lu}\\p{Ll})[\\p{L}'’-]{1,30}(?:\\s{1,3}(?-i:de|del|de la|de los|de "
                "las)\\s{1,3}(?-i:\\p{Lu})[\\p{L}'’-]{1,30})?(?=[.;?!)\\n]|\\s[—–]|$|,\\s{1,3}(?-i:\\p{Ll})))?")
            + country;
        r.push_back({ spanishStreetAddress, T::address, Anchor::spanishStreet, 6, 230 });
        // A post box stands for the street: "PO Box 1234, Springfield, IL 62704", "Postfach 10 12 34, 80001 München",
        // "Apartado de Correos 123, 28080 Madrid", and "BP 1234, 75001 Paris Cedex" only with its postcode, since a
        // firm is called BP.
        r.push_back({ QStringLiteral("\\b(?:(?:P\\.?\\s?O\\.?\\s{0,2}Box|Post\\s{1,3}Office\\s{1,3}Box|Postfach|"
                                     "Bo[îi]te\\s{1,3}postale|Apartado\\s{1,3}de\\s{1,3}Correos|"
                                     "Apdo\\.\\s{0,3}de\\s{1,3}Correos)\\s{1,3}\\d{1,6}(?:\\s\\d{2,3}){0,3}(?:")
                + beforePostcode + QStringLiteral("(?:") + postcode + QStringLiteral("\\s{1,3})?") + town
                + QStringLiteral("(?:,?\\s{0,3}(?:[A-Z]{2}\\s{1,3})?\\d{5}(?:-\\d{4})?|,?\\s{1,3}[A-Z]{1,2}\\d[A-Z\\d]?"
                                 "\\s{0,3}\\d[A-Z]{2}|,?\\s{1,3}")
                + irishPostcode + QStringLiteral(")?)?|BP\\s{1,3}\\d{1,5}") + beforePostcode + postcode
                + QStringLiteral("\\s{1,3}") + town + QStringLiteral(")") + country,
            T::address, Anchor::postBox, 20, 150 });
        // Last of the addresses, so that it is tried only where no other row found one. A firm's unit on an estate or a
        // park is written the same way ("Unit 4, Riverside Industrial Estate").
        // The house's number stays with a street of such a kind ("12 Church View, Low Road, …", "Flat 4, 22 Elm Park,
        // Dublin 4, …"), and a house may be named with the farm it belongs to ("The Granary, Lower Farm, …").
        r.push_back({ QStringLiteral("\\b(?=(?-i:\\p{Lu})|\\d|(?:flat|unit|apartment|apt|suite|level|bay)\\b)(?:")
                + unitWord + QStringLiteral(",?\\s{1,3}(?:") + buildingName + QStringLiteral(")?)?(?:") + namedHouse
                + QStringLiteral("){0,2}\\b(?:(?<![\\d.,/-])\\d{1,5}[a-z]?\\s{1,3})?(?:(?:") + streetWord
                + QStringLiteral("\\s{1,3}){1,3}(?:")
                + englishStreetType
                // With its town and postcode after it, a basin, a green or a gate is a street ("Canal Basin, Leeds LS1
                // 4BR", "Parsons Green, London SW6 4UL"), and so is one word of a way ("Kingsway, Gateshead NE9 5PA").
                + QStringLiteral(
                    "|(?:estate|park|basin|green|gate|view|side|market|bank)\\b)|(?:(?-i:The)\\s)?(?-i:[A-Z]"
                    "\\p{Ll}{2,30}(?:gate|way|market|side))\\b)"
                    "(?:,\\s{0,3}")
                // An Irish address names its county and a Dublin one its district before the Eircode ("Fitzwilliam
                // Court, Dublin 2, D02 XK75", "Bridge Street, Westport, Co. Mayo F28 K2X4").
                + QStringLiteral("(?-i:Co\\.\\s{1,3}|County\\s{1,3})?") + placeName
                + QStringLiteral(
                    "(?:(?<=Dublin)\\s\\d{1,2}\\b)?){1,3},?\\s{1,3}(?:(?-i:[A-Z]{1,2}\\d[A-Z\\d]?\\s{0,3}\\d[A-Z]{2})|")
                + irishPostcode + QStringLiteral(")\\b") + country,
            T::address, Anchor::englishStreet, 80, 110, false, false, true, true });
        // A street named without its number is one where the sentence puts something on it ("the speed bumps on
        // Cobblers Lane", "on Bridge Street, Hebden Bridge at ten", "parking on Abbey Foregate"); the kinds that also
        // name districts, parks and products ("Notting Hill", "Kew Gardens", "Google Drive") stay out, and so do the
        // verbs that end like a gate ("Navigate", "Aggregate", "Delegate"). A street joined to one so named is one
        // too ("bins on Brook Lane and Mill Close"). A drive is a street where no campaign or product is named so ("on
        // Station Drive", but "the Food Drive", "on Google Drive"), and a street is the place of what it is "instead
        // of" or "the corner of"; a tin "of Quality Street" is none. A harbour town's quay or wharf and a market
        // town's bullring are streets by their article ("volunteers at The Quay", "via The Bullring"), but not the pub
        // named after them ("at The Quay Tavern"), and a quay of a name may be a village ("Kilmore Quay"); one goes
        // down or up a street, but down memory lane goes nowhere.
        const QStringList loneStreetKinds { u"Street"_qs, u"Lane"_qs, u"Road"_qs, u"Avenue"_qs, u"Close"_qs,
            u"Crescent"_qs, u"Terrace"_qs, u"Grove"_qs, u"Mews"_qs, u"Yard"_qs, u"Parade"_qs, u"Walk"_qs, u"Place"_qs,
            u"Square"_qs, u"Approach"_qs };
        const QString loneStreetKindAlternatives = loneStreetKinds.join(u'|');
        r.push_back(
            { QStringLiteral(
                  "(?=(?-i:\\p{Lu}))(?!(?-i:Memory\\sLane))(?:(?<=\\b(?-i:on|at|along|in|off|into|onto|for|near|"
                  "from|to|round|through|down|up|via|past|opposite|outside|behind|beside|across|around|"
                  "towards|toward|between|leaving|reach|reaching|avoid|avoiding|[Uu]se|[Aa]void)\\s)|"
                  // The short look back first: the long one is dear at every capital.
                  "(?<=\\bof\\s)(?<=\\b(?:instead|corner|end|top|bottom|junction)\\sof\\s)|(?<=\\b"
                  "(?:and|or|&)\\s)(?<=\\b(?-i:Street|Lane|Road|Avenue|Close|Crescent|Terrace|Grove|Mews|"
                  "Yard|Parade|Walk|Place|Square|Approach)\\s(?:and|or|&)\\s))"
                  // A northern town's street of one word named by its gate ("parked on Briggate"), where the
                  // sentence puts something on it: a town is named so too ("moving to Margate").
                  "(?:(?<=\\b(?-i:on|along|off|onto|down|up)\\s)(?-i:[A-Z]\\p{Ll}{3,30}(?<!gre|ele|[iaoul])gate)(?!\\s{"
                  "1,3}(?-i:\\p{Lu}))|(?:")
                    + streetWord + QStringLiteral("\\s{1,3}){1,3}(?-i:") + loneStreetKindAlternatives
                    + QStringLiteral("|[A-Z]\\p{Ll}{2,30}(?<!gre|ele|[iaounl])gate|Rise|"
                                     "Row|Causeway|(?<=(?-i:The)\\s)(?:Quay|Wharf|Bullring)(?!\\s(?-i:\\p{Lu}))|"
                                     "Drive(?<!(?-i:Google|Shared|Team|Hard|Network|External|Cloud|Flash|"
                                     "Test|Disk|Food|Toy|Book|Blood|Charity|Harvest|Band|Fundraising|Recruitment|Sales|"
                                     "Membership|Donation|Coat|Clothing)\\sDrive)))\\b(?:,\\s{0,3}(?-i:[A-Z])"
                                     "\\p{L}+(?:\\s(?-i:[A-Z])"
                                     "\\p{L}+)?(?=\\s{1,3}(?-i:at|on|"
                                     "in|by|from|to|for)\\b|[.;!?]|$))?"),
                T::address, Anchor::englishStreet, 100, 40, false, false, true, false, true });
        r.back().holdsOneOf = loneStreetKinds
            + QStringList { u"gate"_qs, u"Rise"_qs, u"Row"_qs, u"Causeway"_qs, u"Quay"_qs, u"Wharf"_qs, u"Bullring"_qs,
                  u"Drive"_qs };
        // A venue named with the street it is on, the street last in its clause ("Review — The Thirsty Heron, South
        // Main Street.", "collection at St Laurence's Church Hall, College Street;"): the street is where to find it.
        // Only the comma and the letter before it are looked back at: a look over the venue's name is dear at every
        // capital.
        r.push_back({ QStringLiteral("(?=(?-i:\\p{Lu}))(?<=[\\p{L}'’],\\s)(?:") + streetWord
                + QStringLiteral("\\s{1,3}){1,3}(?-i:Street|Lane|Road|Avenue|Close|Crescent|Terrace|Grove|Mews|Yard|"
                                 "Parade|Walk|Place|Square|Approach|Row|Quay|Drive)\\b(?=\\s{0,2}[.;!?]|$|\\s[—–])"),
            T::address, Anchor::englishStreet, 40, 2, false, false, true, false, true });
        // A street a notice opens with is the street it closes or opens ("North Main Street is closed to traffic",
        // "Mill Lane will reopen on Monday"); "The Yard is shut" is a yard's.
        r.push_back({ QStringLiteral("(?:^|(?<=[.!?:]\\s)|(?<=\\n))(?!(?-i:The)\\s)(?:") + streetWord
                + QStringLiteral("\\s{1,3}){1,3}(?-i:Street|Lane|Road|Avenue|Close|Crescent|Terrace|Grove|Mews|Yard|"
                                 "Parade|Walk|Place|Square|Approach|Row|Quay|Drive)\\b(?=\\s(?:is|will\\sbe|remains|"
                                 "stays)\\s(?:closed|shut|blocked|reopened|resurfaced|gritted|flooded|one-way)\\b|"
                                 "\\s(?:closes|reopens|will\\s(?:close|reopen))\\b)"),
            T::address, Anchor::englishStreet, 40, 2, false, false, true, false, true });
        // A hill or fields are a street where the sentence puts something on it or goes along it ("the hedge on
        // Primrose Hill", "parked up Castle Hill", "bins on Meadow Fields"); in it or at it, they are the district or
        // the grounds ("flats in Notting Hill", "the pitch at Castle Fields"), and before a possessive someone called
        // Hill ("on Ann Hill's list").
        r.push_back({ QStringLiteral("(?=(?-i:\\p{Lu}))(?<=\\b(?-i:on|along|up|down|off|onto)\\s)(?:") + streetWord
                + QStringLiteral("\\s{1,3}){1,3}(?-i:Hill|Fields)\\b(?![\'’]s\\b)"),
            T::address, Anchor::englishStreet, 40, 2, false, false, true, false, true });
        // The works a council does on a street name it without a preposition ("we are relining Tanner Road", "they
        // are gritting Moor Lane tonight"), a street names the part of the town a thing is in ("the Kelso Street
        // branch", "plots on the Mill Lane side"), and a street named first in a pair of streets is one as the second
        // is ("Harbour Road and Quay Street close at six").
        const QString loneStreetKind = QStringLiteral("(?-i:") + loneStreetKindAlternatives + QStringLiteral(")\\b");
        r.push_back({ QStringLiteral("(?=(?-i:\\p{Lu}))(?:(?<=\\b(?:resurfacing|resurface|resurfaced|relining|reline|"
                                     "relined|repaving|repave|repaved|gritting|grit|gritted|widening|widen|widened|"
                                     "closing|close|closes|closed|shuts|shut|reopening|reopen|reopens|reopened|"
                                     "sweeping|patching|repairing|"
                                     "digging up|dig up|dug up)\\s)(?:")
                + streetWord + QStringLiteral("\\s{1,3}){1,3}") + loneStreetKind
                + QStringLiteral("|(?<=\\b(?-i:[Tt]he)\\s)(?:") + streetWord + QStringLiteral("\\s{1,3}){1,3}")
                + loneStreetKind
                + QStringLiteral("(?=\\s(?:hub|side|end|entrance|exit|junction|corner|branch|site|car park|bus stop|"
                                 "stop|roundabout|shop|store|office|depot|surgery|library|bridge|crossing|lights|"
                                 "allotments|premises|studio|café|cafe|bakery|pharmacy)\\b)|(?:")
                + streetWord + QStringLiteral("\\s{1,3}){1,3}") + loneStreetKind
                + QStringLiteral("(?=\\s(?:and|or|&)\\s(?:") + streetWord + QStringLiteral("\\s{1,3}){1,3}")
                + loneStreetKind + QStringLiteral("))"),
            T::address, Anchor::englishStreet, 40, 2, false, false, true, false, true });
        r.back().holdsOneOf = loneStreetKinds;
        // A German street named alone after its article is the street the sentence speaks of ("Die Kirchstraße ist ab
        // Montag gesperrt"); the compounds that name a kind of road ("die Landstraße", "eine Einbahnstraße") are none,
        // and after the words that say where it is on ("in der Gartenstraße"), the name's reading stands.
        r.push_back(
            { QStringLiteral("(?<=\\b(?-i:Die|die|Der|der)\\s)(?<!\\b(?i:in|an|auf|aus|von|bis|ecke)\\s(?-i:der|die)"
                             "\\s)(?!(?-i:Land|Bundes|Staats|Kreis|Seiten|Neben|Quer|Einbahn|Umgehungs|Zufahrts|"
                             "Durchgangs|Einkaufs|Wohn|Spiel|Schnell|Fußgänger|Ring|Dorf|Haupt|Auto)"
                             "(?:straße|strasse|gasse|allee)\\b)(?-i:[A-ZÄÖÜ][\\p{L}-]{2,40}(?:straße|strasse|gasse|"
                             "allee|(?<=-)(?:Straße|Strasse|Gasse|Allee))|"
                             "(?<=\\p{L}\\s(?-i:der|die)\\s)[A-ZÄÖÜ]\\p{L}{2,30}e[rn]?\\s(?:Straße|Strasse|"
                             "Gasse|Allee))\\b(?![\\s,]{0,3}\\d)"),
                T::address, Anchor::germanStreet, 40, 2, false, false, true, false, true });
        // A house known by its name needs no street of a kind ("Ivy Cottage, Hollin Garth, Kildale, Guisborough TS14
        // 9AA"): the places after its name are its address where a UK postcode closes them. An Irish house in the
        // country is named by its townland and county before the Eircode ("Ballyhale House, Knocktopher, Co. Kilkenny
        // R95 X2F3", "The Old Orchard, Ballymorris, Killinick, Co. Wexford Y35 P2K7").
        const QString placesBeforePostcode = QStringLiteral("(?:,\\s{0,3}(?-i:Co\\.\\s{1,3}|County\\s{1,3})?")
            + placeName + QStringLiteral("){1,4},?\\s{1,3}(?:(?-i:[A-Z]{1,2}\\d[A-Z\\d]?\\s{0,3}\\d[A-Z]{2})|")
            + irishPostcode + QStringLiteral(")\\b") + country;
        r.push_back({ QStringLiteral("\\b(?:") + streetWord
                + QStringLiteral("\\s{1,3}){1,2}(?-i:House|Cottage|Lodge|Farm|Barn|Hall)") + placesBeforePostcode,
            T::address, Anchor::englishUnit, 70, 150, false, false, true, true });
        // A unit in a building of any name is the address with the places and the postcode after it, where no street
        // is named ("Unit 4, The Buttercross, Ludlow SY8 1AW").
        r.push_back({ unitWord + QStringLiteral(",\\s{1,3}(?:(?-i:The)\\s{1,3})?(?:") + streetWord
                + QStringLiteral("\\s{1,3}){0,3}") + streetWord + placesBeforePostcode,
            T::address, Anchor::englishUnit, 12, 150, false, false, true, true });
        // A name without a house's word is a house's only before a county's: its own row, which only the Eircode and
        // the postcode anchor, looks for its "The" first.
        r.push_back({ QStringLiteral("\\b(?-i:The)\\s{1,3}(?:") + streetWord + QStringLiteral("\\s{1,3}){0,2}")
                + streetWord + QStringLiteral("(?=(?:,\\s{0,3}") + placeName
                + QStringLiteral("){0,3},\\s{0,3}(?-i:Co\\.|County)\\s)") + placesBeforePostcode,
            T::address, Anchor::postcode, 150, 12, false, false, true, true });
        // A street of neither kind nor number is the address's first part where only its town and postcode follow
        // ("the studios, The Mall, Sligo F91 TP20", "at the boathouse, Old Bridge, Clonmel"), once the sentence's
        // own words and a comma stand before it: after a capitalised part and its comma the name is a firm's or a
        // house's, which writers part from the address, and a name that ends in a firm's word is the firm's. The
        // capital and the comma are asked for first: the look back over a word is dear at every place tried.
        r.push_back({ QStringLiteral(
                          "(?=(?-i:\\p{Lu}))(?<=,\\s)(?<=\\s(?-i:\\p{Ll})\\p{L}{0,30},\\s)(?:(?-i:The)\\s{1,3})?(?:")
                + streetWord + QStringLiteral("\\s{1,3})?(?!(?:") + streetWord
                + QStringLiteral("\\s{1,3})?(?-i:Ltd|Limited|Plc|PLC|LLP|Inc|Group|Club|School|Academy|College|Council|"
                                 "Centre|Center|Clinic|Surgery|Studios?|Trust|Society|Services)\\b)")
                + streetWord + QStringLiteral("(?:,\\s{0,3}(?-i:Co\\.\\s{1,3}|County\\s{1,3})?") + placeName
                + QStringLiteral("){1,2},?\\s{1,3}(?:")
                + QStringLiteral("(?-i:[A-Z]{1,2}\\d[A-Z\\d]?\\s{0,3}\\d[A-Z]{2})|") + irishPostcode
                + QStringLiteral(")\\b") + country,
            T::address, Anchor::postcode, 90, 12, false, false, true, true });
        // A street named without its number where the sentence puts something on it or in it ("la passerelle de
        // l'allée des Saules", "le bache de la Calle del Almendro"); after a number the rows above have it.
        const QString frenchStreetAlone = QStringLiteral("(?:rue|allée|avenue|boulevard|impasse|quai)\\s{1,3}")
            + frenchArticles + QStringLiteral("(?:(?<=\\s)|(?<=['’]))") + streetWord + QStringLiteral("(?:\\s{1,3}")
            + frenchArticles + streetWord + QStringLiteral("){0,2}");
        // A street without its number before its postcode and town is the whole address ("place du Marché, 21000
        // Dijon", "route de Lyon, 38000 Grenoble"), of any kind.
        r.push_back({ QStringLiteral("\\b(?<!\\d[,\\s])(?<!\\d\\s[,\\s])(?:rue|avenue|boulevard|bd|place|chemin|allée|"
                                     "impasse|quai|route|cours|esplanade|square|voie|passage|faubourg|sentier)\\s{1,3}")
                + frenchArticles + QStringLiteral("(?:(?<=\\s)|(?<=['’]))") + streetWord + QStringLiteral("(?:\\s{1,3}")
                + frenchArticles + streetWord + QStringLiteral("){0,3}") + beforePostcode
                + QStringLiteral("\\d{5}\\s{1,3}") + town + country,
            T::address, Anchor::frenchStreet, 2, 120, false, false, true });
        // A Spanish one too ("Plaza Mayor, 40001 Segovia"), whose postcode no house number cuts into.
        r.push_back({ QStringLiteral("\\b(?<!\\d[,\\s])(?:calle|avenida|avda\\.|plaza|paseo|camino|carretera|ronda|"
                                     "travesía|glorieta|pasaje|carrer|passeig|plaça|rambla)\\s{1,3}(?:(?:de|del|la|los|"
                                     "las)\\s{1,3}){0,2}")
                + streetWord + QStringLiteral("(?:\\s{1,3}(?:(?:de|del|la|los|las|y)\\s{1,3}){0,2}") + streetWord
                + QStringLiteral("){0,3},\\s{0,3}\\d{5}\\s{1,3}") + town + country,
            T::address, Anchor::spanishStreet, 2, 120, false, false, true });
        // The street's word is asked for first: the looks back are dear at every place a stretch is tried.
        r.push_back(
            { QStringLiteral("\\b(?=(?:rue|allée|avenue|boulevard|impasse|quai)\\s)(?<!\\d[,\\s])(?<!\\d\\s[,\\s])")
                    + frenchStreetAlone,
                T::address, Anchor::frenchStreet, 2, 90, false, false, true, false, true });
        // A square or a path is named so too ("le marché a lieu place des Lices", "la place du Marché est pleine"),
        // though only before its name: "sur place" and "en place" are no streets.
        r.push_back({ QStringLiteral("\\b(?=(?:place|chemin)\\s)(?<!\\d[,\\s])(?<!\\d\\s[,\\s])(?<!\\b(?:sur|en)\\s)"
                                     "(?:place|chemin)\\s{1,3}")
                + frenchArticles + QStringLiteral("(?:(?<=\\s)|(?<=['’]))") + streetWord + QStringLiteral("(?:\\s{1,3}")
                + frenchArticles + streetWord + QStringLiteral("){0,2}"),
            T::address, Anchor::frenchStreet, 2, 90, false, false, true, false, true });
        r.push_back({ QStringLiteral(
                          // Catalan and Galician ways too ("la Plaça del Fòrum", "la Baixada de la Misericòrdia").
                          "\\b(?=(?:calle|avenida|avda\\.|paseo|carrer|travesía|ronda|rúa|plaza|alameda|rambla|"
                          "glorieta|bulevar|plaça|passeig|avinguda|baixada|travessera|praza)\\s)(?<!\\d[,\\s])"
                          "(?:calle|avenida|avda\\.|paseo|carrer|travesía|ronda|rúa|"
                          "plaza|alameda|rambla|glorieta|bulevar|plaça|passeig|avinguda|baixada|travessera|praza)\\s{1,"
                          "3}(?:")
                // A street named after a day right after its kind ("Calle 5 de Mayo"); after its article the day is
                // the square's ("Plaza del 2 de Mayo"), which a date's reading leaves alone.
                + spanishDayName + QStringLiteral("|(?:(?:de|del|la|los|las|da|do|das|dos)\\s{1,3}){0,2}") + streetWord
                + QStringLiteral(")(?:\\s{1,3}(?:(?:de|del|la|los|las|y|da|do|das|dos)\\s{1,3}){0,2}")
                // "entre la Plaza de la Magdalena y la Calle Heroísmo": a way's kind after "y" opens the next one.
                + QStringLiteral("(?!(?:calle|avenida|paseo|carrer|travesía|ronda|rúa|plaza|alameda|rambla|glorieta|"
                                 "bulevar|camino|carretera)\\b)")
                + streetWord + QStringLiteral("){0,2}(?![\\s,]{1,3}(?:n\\.?\\s?[ºo°]|núm|número|\\d|s/n))"),
            T::address, Anchor::spanishStreet, 2, 90, false, false, true, false, true });
        // A postcode and its town after a name and a number make an address whatever the street is called: "Brooktorkai
        // 20, 20457 Hamburg", "Jungfernstieg 7, 20354 Hamburg", "12 Grande Rue, 25000 Besançon", "3 The Green, Richmond
        // TW9 1PL". Tried last, where no street of a known kind was found; a name and a comma before the street may be
        // a firm's or a district's, which writers put in or leave out, so the street is not taken without it.
        const QString ukPostcode = QStringLiteral("(?-i:[A-Z]{1,2}\\d[A-Z\\d]?\\s{1,3}\\d[A-Z]{2})");
        // A Dutch postcode is four digits and two capitals ("1015 CJ Amsterdam").
        const QString continentalPostcode
            = QStringLiteral("(?:(?:(?-i:D|A|CH|F|B|L|E)-)?\\d{5}|(?-i:[1-9]\\d{3}\\x{20}?[A-Z]{2})\\b)");
        r.push_back({ QStringLiteral("(?<!\\p{L},\\s)\\b(?:") + streetWord + inLine + QStringLiteral("{1,3}){0,3}")
                + streetWord + inLine + QStringLiteral("{1,3}(?:Nr\\.\\s{0,2})?(?!0)\\d{1,4}(?!\\d)[a-z]?")
                + numberRange + germanUnit + beforePostcode + continentalPostcode + inLine + QStringLiteral("{1,3}")
                + town + country,
            T::address, Anchor::postcode, 90, 60, false, false, true });
        // A room's number after its floor's is no house's ("Room 4.12, Arts Tower").
        r.push_back({ QStringLiteral("(?<!\\d\\.)\\b\\d{1,4}(?!\\d)[a-z]?(?:\\s?(?:bis|ter))?,?") + inLine
                + QStringLiteral("{1,3}(?:") + frenchArticles + streetWord + inLine + QStringLiteral("{1,3}){0,3}")
                + frenchArticles + streetWord + QStringLiteral("(?:") + beforePostcode + continentalPostcode + inLine
                + QStringLiteral("{1,3}") + town + QStringLiteral("|(?:,\\s{0,3}") + placeName
                + QStringLiteral("){1,3},?\\s{1,3}(?:") + ukPostcode + QStringLiteral("|") + irishPostcode
                + QStringLiteral(")\\b)") + country,
            T::address, Anchor::postcode, 110, 60, false, false, true });
        // A postcode under its label is the address's part a form asks for ("billing postcode S1 4QD", "Post code:
        // LS6 1PA"), with no street around it.
        r.push_back({ QStringLiteral("(?<=\\b(?:postcode|post code|postal code)\\s|\\b(?:postcode|post code|postal "
                                     "code):\\s)")
                + ukPostcode + QStringLiteral("\\b"),
            T::address, Anchor::postcode, 4, 8, false, false, true });
        // A letter's head puts its address on lines of their own ("Unit 12, Tannery Yard", "Ashby Road",
        // "Loughborough LE11 3AB", "50667 Köln"): each such line is the address's, though it says nothing else.
        const QString lineStart = QStringLiteral("(?m:^)[ \\t]{0,8}");
        const QString lineEnd = QStringLiteral("[ \\t]{0,8}(?m:$)");
        r.push_back({ lineStart + QStringLiteral("(?:(?:(?-i:Co\\.\\s{1,3}|County\\s{1,3})?") + placeName
                + QStringLiteral("),?") + inLine + QStringLiteral("{1,3})?(?:") + ukPostcode + QStringLiteral("|")
                + irishPostcode + QStringLiteral("\\b)") + lineEnd,
            T::address, Anchor::postcode, 40, 4, false, false, true });
        r.push_back(
            { lineStart + QStringLiteral("(?:(?:(?-i:D|A|CH|F|B|L|E)-)?\\d{5}|(?-i:[1-9]\\d{3}\\x{20}?[A-Z]{2}))")
                    + inLine + QStringLiteral("{1,3}") + town + country + lineEnd,
                T::address, Anchor::postcode, 12, 60, false, false, true });
        const QString lineStreetKind = QStringLiteral(
            "(?-i:Street|Road|Lane|Avenue|Close|Crescent|Terrace|Grove|Mews|Yard|Place|Square|Way|Row|Gardens|Walk|"
            "Parade|Approach|Wharf|Quay|House|Mill|Court|Buildings|Works|Estate|Park)");
        // A Belgian or a Swiss letter's head writes the street's line with its number after the name ("Rue de la Loi
        // 16", "Chaussée de Wavre 210 bte 3"), the postcode's line apart.
        r.push_back({ lineStart
                + QStringLiteral("(?:rue|avenue|av\\.|boulevard|bd|place|chemin|route|quai|allée|impasse|chaussée|"
                                 "square|galerie|cours|drève|clos|sentier|passage)")
                + inLine + QStringLiteral("{1,3}") + frenchArticles + QStringLiteral("(?:(?<=\\s)|(?<=['’]))")
                + streetWord + QStringLiteral("(?:") + inLine + QStringLiteral("{1,3}") + frenchArticles + streetWord
                + QStringLiteral("){0,3}") + inLine
                + QStringLiteral(
                    "{1,3}(?!0)\\d{1,4}[a-z]?(?:\\s?(?:bis|ter))?(?:\\s{1,3}(?:bte|boîte|bus)\\s{0,2}\\d{1,4})?")
                + lineEnd,
            T::address, Anchor::frenchStreet, 12, 80 });
        r.push_back({ lineStart + QStringLiteral("(?:") + flatWord + QStringLiteral(",?") + inLine
                + QStringLiteral("{1,3})?(?:") + streetWord + inLine + QStringLiteral("{1,3}){1,3}") + lineStreetKind
                + lineEnd,
            T::address, Anchor::englishStreet, 60, 12, false, false, true, false, true });
        // A numbered unit names the building after it whatever its kind ("Unit 9, The Arches"), and a building's part
        // its floor ("Hinterhaus, 1. OG", "Bâtiment A, 3e étage", "Erdgeschoss links"): on a line of their own they are
        // the address's.
        r.push_back({ lineStart + flatWord + QStringLiteral(",?") + inLine + QStringLiteral("{1,3}(?:") + streetWord
                + inLine + QStringLiteral("{1,3}){0,3}") + streetWord + lineEnd,
            T::address, Anchor::englishUnit, 12, 60, false, false, true });
        r.push_back({ lineStart + QStringLiteral("(?:") + germanBuilding + QStringLiteral(",") + inLine
                + QStringLiteral("{1,3})?") + germanStorey + QStringLiteral("(?:") + inLine
                + QStringLiteral("{1,3}(?-i:links|rechts|Mitte))?") + lineEnd,
            T::address, Anchor::storey, 40, 20, false, false, true, false, true });
        r.push_back({ lineStart + QStringLiteral("(?:(?:bâtiment|bât\\.|escalier|esc\\.)\\s{0,3}[A-Z0-9]{1,3},")
                + inLine + QStringLiteral("{1,3})?(?:\\d{1,2}(?:e|er|ème|è|re)") + inLine
                + QStringLiteral("{1,3}étage|rez-de-chaussée)") + lineEnd,
            T::address, Anchor::storey, 20, 4, false, false, true });
        // A floor's line, with the building after it ("2nd Floor, Maple House"), and a line of a building's parts in
        // German, French or Spanish ("Stiege 2, Top 5", "Entrée B, 2e étage", "Escalera B, 3º 2ª") are the address's
        // in a letter's head, as a flat's is.
        r.push_back({ lineStart + floorOrdinal + QStringLiteral("(?:,") + inLine + QStringLiteral("{1,3}(?:(?-i:The)")
                + inLine + QStringLiteral("{1,3})?(?:") + streetWord + inLine + QStringLiteral("{1,3}){0,2}")
                + streetWord + QStringLiteral(")?") + lineEnd,
            T::address, Anchor::floor, 12, 60, false, false, true, false, true });
        const QString partOfBuilding = QStringLiteral("(?:(?-i:Stiege|Top|Wohnung|Whg\\.|Aufgang|Eingang|Haus|Gebäude|"
                                                      "Geb\\.|Halle)\\s{1,3}[A-Z0-9]{1,4}\\b|")
            + germanStorey
            + QStringLiteral("|(?:entrée|escalier|esc\\.|bâtiment|bât\\.|appartement|appt\\.?)\\s{1,3}[A-Z0-9]{1,4}\\b|"
                             "\\d{1,2}(?:e|er|ème|"
                             "è|re)\\s{1,3}étage|(?:escalera|esc\\.|portal|piso|planta|puerta|pta\\.|bloque)\\s{1,3}[A-"
                             "Z0-9]{1,4}\\b|"
                             "\\d{1,2}\\.?\\s?[ºª°](?:\\s{0,3}(?:\\d{1,2}\\.?\\s?[ºª°]|(?-i:[A-Z])\\b|izquierda|"
                             "derecha|izda\\.?|dcha\\.?))?)");
        r.push_back({ lineStart + partOfBuilding + QStringLiteral("(?:,") + inLine + QStringLiteral("{1,3}")
                + partOfBuilding + QStringLiteral("){1,2}") + lineEnd,
            T::address, Anchor::storey, 12, 60, false, false, true, false, true });
        // A flat's line, a residence's, an estate's or a named building's with the flats in it are the address's in a
        // letter's head ("Flat 7", "Wohnung 12", "Résidence Les Platanes", "Urbanización Los Pinos, portal 3, 4.º A");
        // a unit or a level alone may be a course's or a car park's.
        r.push_back({ lineStart + QStringLiteral("(?:flat|apartment|apt\\.?|suite)\\s{1,3}") + flatNumber + lineEnd,
            T::address, Anchor::englishUnit, 12, 12, false, false, true });
        r.push_back({ lineStart + QStringLiteral("(?:(?-i:Wohnung|Whg\\.)|appartement|appt\\.?|piso)\\s{1,3}")
                + flatNumber + lineEnd,
            T::address, Anchor::storey, 12, 12, false, false, true });
        const QString siteName = QStringLiteral("(?:(?-i:Le|La|Les|L['’]|El|Los|Las)\\s{0,3})?") + streetWord
            + QStringLiteral("(?:") + inLine + QStringLiteral("{1,3}(?:(?:de|du|des|del|la|le|les|los|las)") + inLine
            + QStringLiteral("{1,3})?") + streetWord + QStringLiteral("){0,2}");
        r.push_back({ lineStart + QStringLiteral("(?:résidence|rés\\.|immeuble|lotissement|hameau)") + inLine
                + QStringLiteral("{1,3}") + siteName + frenchUnit + lineEnd,
            T::address, Anchor::frenchSite, 12, 80, false, false, true, false, true });
        r.push_back({ lineStart + QStringLiteral("(?:urbanización|urb\\.|edificio)") + inLine + QStringLiteral("{1,3}")
                + siteName + spanishUnit + lineEnd,
            T::address, Anchor::spanishStreet, 12, 80, false, false, true, false, true });
        // A building's part or a floor opens the address right after it where it stands after a comma or opens the
        // line ("Coworking Nord, Gebäude B, 2. OG, Hansaring 19, 50670 Köln", "Espace Sud, 4e étage, 17 rue de la
        // Paix, …", "Coworking Luz, Planta 2, Calle Alcalá 102, …"); after a word it says where a home is in the
        // building ("Wohnung im 2. OG, Lindenstraße 4", "appartement au 3e étage, 27 rue …"), which is no part of the
        // address. Tried after every street row, it joins the address they found rather than reading it again.
        r.push_back({ partStart + QStringLiteral("(?:") + germanBuilding + QStringLiteral(",\\s{1,3}(?:") + germanStorey
                + QStringLiteral(",\\s{1,3})?|") + germanStorey + QStringLiteral(",\\s{1,3}|(?:") + frenchBuilding
                + QStringLiteral(")?(?:\\d{1,2}(?:e|er|ème|è|re)\\s{1,3}étage|rez-de-chaussée),\\s{1,3}|(?:planta|piso)"
                                 "\\s{1,3}\\d{1,2}(?:\\.?\\s?[ºª])?,\\s{1,3})"),
            T::address, Anchor::storey, 40, 60, false, false, false, false, false, true });
        // An English floor, with the building it is in, opens the address found after them whatever that address's
        // street is called ("at Third Floor, The Ironworks, 71 Shalesmoor, Sheffield S3 8UL", "2nd Floor, Sheaf Bank
        // Business Park, Prospect Road, …"); after a name and a comma it is that firm's floor, as the floor's own row
        // reads it.
        r.push_back({ QStringLiteral("(?<!\\p{L},\\s)(?<!\\p{L},)") + floorOrdinal + QStringLiteral(",\\s{1,3}(?:")
                + buildingName + QStringLiteral(")?"),
            T::address, Anchor::floor, 12, 80, false, false, false, false, false, true });
        // A building named by its name is the address's part whatever word stands before it ("Clases en Edificio
        // Cristal, 2.ª planta, Avenida …").
        r.push_back({ QStringLiteral("\\b") + spanishBuilding, T::address, Anchor::storey, 0, 80, false, false, false,
            false, false, true });
        // A house named by its name, with the flat or the office in it, opens the address of its street ("Casa Azul,
        // depto. 3, Pasaje Gálvez 25, …"); without the flat, "Casa Lucio, Calle Cava Baja 35" is a restaurant's.
        r.push_back(
            { QStringLiteral("\\b(?-i:Casa|Villa|Quinta)\\s{1,3}(?-i:\\p{Lu})[\\p{L}-]{1,30}(?:\\s{1,3}(?-i:\\p{Lu})"
                             "[\\p{L}-]{1,30})?,\\s{1,3}(?:depto\\.|dpto\\.|departamento|piso|puerta|oficina|of\\.|"
                             "interior|int\\.|"
                             "consultorio|despacho)"
                             "\\s{0,3}[A-Z0-9]{1,4}\\b,\\s{1,3}"),
                T::address, Anchor::spanishStreet, 60, 4, false, false, false, false, false, true });
        // Whom the post goes through opens the address it is sent to ("c/o Werkhof, Seitenflügel, 3. OG, Lausitzer
        // Straße 10", "Chez M. Pereira, Bât. B, 18 chemin des Vignes"): it is where the post is left, as a flat is.
        // "Chez" alone before a comma is often a restaurant's name ("Chez Mémé, 12 rue …"), so only a title after
        // it makes it someone's home.
        const QString careOfName
            = QStringLiteral("(?:(?:(?-i:\\p{Lu})[\\p{L}'’.-]*|&)\\s{1,3}){0,4}(?-i:\\p{Lu})[\\p{L}'’.-]*,\\s{1,3}");
        // After a name, whom the post goes through belongs to the addressee's line of a label ("Ship to: Quayside
        // Books c/o Old Bell Studios, 5 Kiln Lane, …"): the host is named as the addressee is, and the address starts
        // at its street.
        r.push_back({ QStringLiteral("(?<!(?-i:\\p{Lu})[\\p{L}'’&.-]{0,30},?\\s)\\bc/o\\s{1,3}") + careOfName,
            T::address, Anchor::spanishStreet, 4, 80, false, false, false, false, false, true });
        // Written before the house's number, it opens the address too ("Correspondence to c/o 19 Kelvin Drive, …"),
        // and so does a block of flats or of an estate before its building's name ("Block C, Hillington Park, 9
        // Montrose Avenue, …"), as a flat does.
        r.push_back({ QStringLiteral("\\bc/o\\s{1,3}(?=\\d)"), T::address, Anchor::spanishStreet, 4, 8, false, false,
            false, false, false, true });
        r.push_back({ QStringLiteral("\\b(?-i:Block)\\s{1,3}(?-i:[A-Z]|\\d{1,2})\\b,\\s{1,3}(?:") + buildingName
                + QStringLiteral(")?"),
            T::address, Anchor::storey, 0, 80, false, false, false, false, false, true });
        // A flat or a unit, with the building it is in, opens the address found after them whatever that address's
        // street is called ("Flat 3, Weir House, 9 The Strand, …", "Apartment 4, Block B, …", "Unit 9, Seven
        // Arches, Leeds LS2 7AA").
        r.push_back({ flatWord + QStringLiteral(",\\s{1,3}(?:") + buildingName + QStringLiteral(")?"), T::address,
            Anchor::englishUnit, 12, 80, false, false, false, false, false, true });
        r.push_back(
            { QStringLiteral("\\b(?-i:Chez|chez)\\s{1,3}(?-i:M\\.|Mme|Mlle|Me|Dr|Monsieur|Madame|famille|Famille)\\.?"
                             "\\s{1,3}")
                    + careOfName,
                T::address, Anchor::frenchSite, 0, 80, false, false, false, false, false, true });
        // A business yard or an industrial estate opens the address of the firm in it, as a French zone does
        // ("Gewerbehof Süd, Halle 3, Brunnenweg 5, …", "nave del Polígono La Isla, calle Torre de los Herberos 14,
        // …"); tried after the floors and halls, it joins the address they opened.
        r.push_back({ QStringLiteral("\\b(?-i:Gewerbehof|Gewerbepark|Gewerbegebiet|Industriepark|Industriegebiet|"
                                     "Technologiepark)\\s{1,3}(?-i:\\p{Lu})[\\p{L}-]{1,30},\\s{1,3}"),
            T::address, Anchor::storey, 0, 60, false, false, false, false, false, true });
        r.push_back(
            { QStringLiteral("\\b(?-i:Polígono?|Pol\\.)(?:\\s{1,3}(?-i:Industrial|Ind\\.))?\\s{1,3}(?:(?-i:El|La|"
                             "Los|Las|de|del|do|da|dos|das|O|A)\\s{1,3})?(?-i:\\p{Lu})[\\p{L}-]{1,30}(?:\\s{1,3}(?-i:"
                             "\\p{Lu})[\\p{L}-]{1,"
                             "30})?,\\s{1,3}"),
                T::address, Anchor::spanishStreet, 0, 80, false, false, false, false, false, true });
        // A French address names the parts of its building before its street, in any order a writer puts them
        // ("Appartement 12, escalier B, 7 rue …", "Bâtiment A, Appt 3, 12 rue …", "3e étage, porte 34, 21 rue …"), and
        // a named house, estate, tower or residence before them ("Domaine des Pins, route de Lacanau, …", "Tour
        // Oxygène, 10-12 boulevard …", "Les Jardins de l'Étoile, bât. 2, …"): each opens the address found after it.
        // The parts' words belong to other families, so the row is tried around the floors' and the sites' both. A
        // flat's size ("Appartement T3") is no number of it. A workshop, a shop or an office is a part only by its
        // number: "Atelier Sud" is a firm's name.
        const QString frenchPart = QStringLiteral(
            "(?:(?:appartement|appt\\.?|apt\\.?|bâtiment|bât\\.|bloc|escalier|esc\\.|porte|entrée|logement|lot)\\s{0,3}"
            "(?!(?-i:[TF]\\d)\\b)[A-Z0-9]{1,4}\\b|(?:atelier|local|bureau|boutique)\\s{0,3}\\d{1,4}(?-i:[A-Z])?\\b|"
            "\\d{1,2}(?:e|er|ème|è|re)\\s{1,3}étage\\b|rez-de-chaussée)");
        const QString frenchParts = QStringLiteral("(?:") + frenchPart + QStringLiteral(",\\s{1,3}){1,3}");
        const QString frenchNamedSite
            = QStringLiteral("(?-i:Résidence|Rés\\.|Immeuble|Villa|Domaine|Mas|Château|Moulin|Manoir|Bastide|Tour|"
                             "Hameau|Clos|Le Clos|Les Jardins|Parc|Cour)\\s{1,3}")
            + frenchArticles + QStringLiteral("(?:(?<=\\s)|(?<=['’]))") + streetWord + QStringLiteral("(?:\\s{1,3}")
            + frenchArticles + streetWord + QStringLiteral("){0,2},\\s{1,3}(?:") + frenchPart
            + QStringLiteral(",\\s{1,3}){0,3}");
        r.push_back(
            { partStart + frenchParts, T::address, Anchor::storey, 40, 60, false, false, false, false, false, true });
        r.push_back({ partStart + frenchParts, T::address, Anchor::frenchSite, 40, 60, false, false, false, false,
            false, true });
        r.push_back({ QStringLiteral("\\b") + frenchNamedSite, T::address, Anchor::frenchHouse, 4, 140, false, false,
            false, false, false, true });
        r.push_back({ QStringLiteral("\\b") + frenchNamedSite, T::address, Anchor::frenchSite, 4, 140, false, false,
            false, false, false, true });
        // A business zone opens the address of the street in it with or without the street's number ("ZI Nord, rue
        // des Artisans, 68000 Colmar"), as it opens the numbered one.
        r.push_back({ QStringLiteral("\\b") + frenchSite, T::address, Anchor::frenchSite, 2, 120, false, false, false,
            false, false, true });
        r.push_back({ QStringLiteral("\\b(?:") + fullWeekday
                + QStringLiteral(")?(?<!\\d[./-])\\d{4}(?:-\\d{2}-|/\\d{2}/)\\d{2}(?:\\b|(?=T\\d{2}:))(?![./-]\\d)"),
            T::date, Anchor::digits, 40, 2 });
        r.back().opensWithWeekdayOrDay = true;
        r.push_back({ QStringLiteral("\\b(?:") + fullWeekday
                + QStringLiteral(")?(?<!\\d[./-])\\d{1,2}[./]\\d{1,2}[./](?:\\d{4}|\\d{2})\\b(?![./-]\\d)"),
            T::date, Anchor::digits, 40, 2 });
        r.back().opensWithWeekdayOrDay = true;
        // A day and a month without the year, German style ("am 24.12."), only after the German word or the weekday
        // that makes it a day ("Dienstag, 14.10."), which the date then opens with: alone it may be a section or a
        // price, and after another language's word a release ("until 4.9.").
        r.push_back(
            { QStringLiteral(
                  "(?:(?:montag|dienstag|mittwoch|donnerstag|freitag|samstag|sonntag|(?-i:(?:Mo|Di|Mi|Do|Fr|Sa|So))\\.)"
                  ",?\\s{1,3}(?:den\\s{1,3})?(?=\\d{1,2}\\.\\d{1,2}\\.)|"
                  // The day and month are looked for first: the look back over the words is dear at every digit.
                  "(?=\\d{1,2}\\.\\d{1,2}\\.)"
                  "(?<=\\b(?:am|vom|bis|zum|ab|seit|den|dem)\\s))"
                  "(?:0?[1-9]|[12]\\d|3[01])\\.(?:0?[1-9]|1[0-2])\\.(?![\\d.])"),
                T::date, Anchor::digits, 20, 2, false, true });
        // A month and a four-digit year are a date where something expires ("expires 08/2032", "gültig bis
        // 03/2029"); alone they may be an order's or a section's number.
        r.push_back(
            { QStringLiteral("(?=\\d{1,2}/\\d{4})(?<=\\b(?:expiry|expires|expiring|expired|exp\\.|valid until|valid to|"
                             "gültig bis|ablaufdatum|expire le|expire en|expiration|caduca|caducidad|vence)"
                             ":?\\s)(?:0?[1-9]|1[0-2])/(?:19|20)\\d{2}\\b(?![./-]\\d)"),
                T::date, Anchor::digits, 0, 2 });
        // Day, month and a four-digit year joined by hyphens ("7-11-2025"); two-digit years stay
        // phone-like and ambiguous.
        r.push_back({ QStringLiteral("\\b(?:") + fullWeekday
                + QStringLiteral(")?(?<!\\d[./-])\\d{1,2}-\\d{1,2}-\\d{4}\\b(?![./-]\\d)"),
            T::date, Anchor::digits, 40, 2 });
        r.back().opensWithWeekdayOrDay = true;
        // The year may follow a comma ("14 March, 2025") or "del" ("3 de enero del 2025"), and a form's date may
        // be hyphenated throughout ("3-Mar-2025").
        r.push_back({ QStringLiteral("\\b(?:")
                + weekday
                // A stay or a booking may span days of one month ("3–5 October", "12.–14. März"), also joined by a word
                // ("du 2 au 5 décembre", "del 10 al 14 de noviembre", "vom 20. bis 22. November"), and two days of it
                // are one date as one month names them ("on 20 and 21 June", "les 19 et 20 juin", "el 3 y 4 de mayo",
                // "am 3. und 4. Mai"), each day with its weekday too ("del lunes 2 al viernes 6 de junio"); a version's
                // last number is no first day ("version 2.3 to 5 June").
                + QStringLiteral(")?(?:(?<!\\d[.,])\\d{1,2}(?:st|nd|rd|th|er|\\.)?"
                                 "(?:\\s?[-–]\\s?|\\s{1,3}(?:au|al|bis|to|and|et|y|und|&)\\s{1,3})(?:")
                + weekday
                + QStringLiteral(")?)?\\d{1,2}(?:st|nd|rd|th|er|\\.?[ºª])"
                                 "?(?:\\.?\\s{1,3}(?:(?:de|of(?=\\s{1,3}(?:"
                                 "january|february|march|april|may|june|july|august|"
                                 "september|october|november|december)\\b(?!['’]s)))\\s{1,3})?|-(?=\\p{L}{3,9}"
                                 "\\.?-\\d{4}\\b))")
                + months + QStringLiteral("(?:(?:,?\\s{1,3}(?:del?\\s{1,3})?|-)\\d{4})?\\b"),
            T::date, Anchor::month, 50, 40 });
        r.back().dayThenMonth = true;
        r.push_back({ QStringLiteral("\\b(?:") + weekday + QStringLiteral(")?") + months
                + QStringLiteral("\\s{1,3}\\d{1,2}(?:st|nd|rd|th)?(?:\\s?[-–]\\s?\\d{1,2}(?:st|nd|rd|th)?)?(?:,?\\s{1,"
                                 "3}\\d{4})?\\b"),
            T::date, Anchor::month, 50, 40 });
        r.back().monthThenDay = true;
        r.push_back(
            // The country may be dialled as "00 33" or put in brackets, "(+34) 912 345 678", and a German area code
            // parted by a slash ("030 / 123 456 78"). North America's 1 comes before a bracketed area code without
            // its plus ("1 (800) 555-0199").
            { QStringLiteral(
                  "(?<![\\w+\\-./"
                  "])(?:(?:\\+|00)\\d{1,3}[\\s.-]?|1[\\s.-]?(?=\\(\\d{3}\\)))?(?:\\(\\+?\\d{1,5}\\)[\\s.-]?)?\\d{1,5}"
                  "(?:\\s?/\\s?|[\\s.-])\\d{2,6}(?:[\\s.-]\\d{2,6}){0,3}(?!\\w)"),
                T::phoneNumber, Anchor::digits, 2, 2 });
        return compiledRows(r);
    }();
    return table;
}

const Regex& linkPattern()
{
    static const Regex pattern = compileRow(QStringLiteral("\\b(?:https?://|www\\.)[^\\s<>\"']+"));
    return pattern;
}

int digitCount(QStringView text)
{
    int n = 0;
    for (QChar c : text) {
        n += c.isDigit() ? 1 : 0;
    }
    return n;
}

/// Runs of digits, with the blanks and signs a written number is broken up by, from the first digit,
/// "+" or "(" to the last digit.
Stretches numberRuns(const QString& text)
{
    Stretches runs;
    auto isDigitUnit = [](QChar c) {
        return c.isDigit() || c.isSurrogate();
    };
    auto isSeparator = [](QChar c) {
        return c == u' ' || c == u'-' || c == u'.' || c == u'/' || c == u'(' || c == u')' || c == u'+' || c.isSpace();
    };
    // The units from "(" to "9" hold all those of ASCII that may open a run: a digit, "+" or "(".
    static const std::array<bool, 128> opensRun = [] {
        std::array<bool, 128> table {};
        for (char16_t u = 0; u < 128; ++u) {
            table[u] = (u >= u'0' && u <= u'9') || u == u'+' || u == u'(';
        }
        return table;
    }();
    const QChar* const units = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        // Letters and blanks are most of a text: they are passed over four units at a time up to the first that
        // may open a run, which is then told by the table or, beyond ASCII, by the character tables.
        for (char16_t u; (i = nextInRangeOrWide<u'(', u'9'>(units, i, size)) < size
             && ((u = units[i].unicode()) < 0x80 ? !opensRun[u] : !isDigitUnit(units[i]));) {
            ++i;
        }
        if (i >= size) {
            break;
        }
        qsizetype end = i;
        qsizetype lastDigit = -1;
        while (end < size && (isDigitUnit(units[end]) || isSeparator(units[end]))) {
            if (isDigitUnit(units[end])) {
                lastDigit = end;
            }
            ++end;
        }
        if (lastDigit >= 0) {
            runs.append({ i, lastDigit + 1 });
        }
        i = std::max(end, i + 1);
    }
    return runs;
}

/// The words of the keyword families, with the stretches they cover.
struct Keywords
{
    std::array<Stretches, 16> byAnchor;
};

const WordTrie& keywordTrie()
{
    static const WordTrie trie = [] {
        WordTrie t;
        auto add = [&t](Anchor anchor, const char16_t* words) {
            for (const QString& w : QString::fromUtf16(words).split(u' ', Qt::SkipEmptyParts)) {
                t.insert(w, int(anchor));
            }
        };
        add(Anchor::englishStreet,
            u"street st avenue ave road rd boulevard blvd lane ln drive dr way court ct place pl square terrace close "
            u"crescent parkway pkwy highway hwy row gardens grove mews walk circle trail alley rise wharf quay yard "
            u"parade hill embankment esplanade estate park approach croft chase meadows vale ridge circus drove wynd "
            u"broadway brow promenade fold market fields causeway bullring");
        add(Anchor::frenchStreet,
            u"rue avenue boulevard bd place chemin allée impasse quai route cours esplanade square voie passage "
            u"faubourg sentier lieu-dit lieudit");
        add(Anchor::frenchWay,
            u"bld boul rte imp chem ch sq fg allées montée rond-point cité ruelle parvis traverse carrefour galerie "
            u"chaussée");
        add(Anchor::floor, u"floor");
        add(Anchor::storey,
            u"og obergeschoss stock etage erdgeschoss dachgeschoss gebäude geb haus aufgang eingang stiege block "
            u"hinterhaus vorderhaus seitenflügel gartenhaus quergebäude hinterhof vorderhof innenhof remise étage "
            u"rez-de-chaussée planta piso edificio torre halle gewerbehof gewerbepark gewerbegebiet industriepark "
            u"industriegebiet technologiepark wohnung whg entrée appartement appt escalera portal puerta bloque "
            u"atelier "
            u"local bureau boutique");
        add(Anchor::frenchSite,
            u"za zi zac zae zal zil zone parc résidence rés immeuble lotissement hameau bâtiment bât escalier esc "
            u"chez");
        add(Anchor::frenchHouse, u"villa domaine mas château moulin manoir bastide tour clos jardins cour");
        add(Anchor::spanishStreet,
            u"calle c avenida avda av plaza paseo carrera camino rúa ronda travesía glorieta carretera pasaje "
            u"callejón carrer avinguda passeig plaça polígono urbanización urb cl pza pl ctra pº vía rambla alameda "
            u"bulevar cuesta travessera calzada bajada subida muelle praza costanilla senda pol rua travessa praça "
            u"baixada polígon camí travessia carreró pujada");
        add(Anchor::month,
            u"jan january januar janv jänner jän janvier feb february februar févr février märz mar march mars apr "
            u"april avr avril "
            u"may mai jun june juni juin jul july juli juil juillet aug august août sep sept september septembre oct "
            u"october octobre okt oktober nov november novembre dec december dez dezember déc décembre enero "
            u"febrero marzo abril mayo junio julio agosto septiembre octubre noviembre diciembre");
        add(Anchor::postBox, u"box postfach boîte boite bp correos");
        add(Anchor::englishUnit,
            u"flat unit apartment apt suite level bay "
            u"house cottage lodge farm barn mansions "
            u"building buildings "
            u"hall "
            u"factory works warehouse exchange chambers tower mill centre center");
        add(Anchor::namedUnit,
            u"studio room office shop stall kiosk desk workshop plot berth arch dock pier hangar wing basement garden "
            u"gate door entrance");
        add(Anchor::weekday,
            u"monday tuesday wednesday thursday friday saturday sunday montag dienstag mittwoch donnerstag freitag "
            u"samstag sonntag lundi mardi mercredi jeudi vendredi samedi dimanche lunes martes miércoles miercoles "
            u"jueves viernes sábado sabado domingo");
        return t;
    }();
    return trie;
}

/// The unit in lower case; ASCII, most of any text, is lowered without the case tables.
inline char16_t lowerUnit(QChar c)
{
    const char16_t u = c.unicode();
    return u < 0x80 ? (u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u) : c.toLower().unicode();
}

/// Whether `word` ends with the lower-case `ending`, in either case.
inline bool endsWithFolded(QStringView word, QStringView ending)
{
    if (word.size() < ending.size()) {
        return false;
    }
    const qsizetype offset = word.size() - ending.size();
    for (qsizetype k = ending.size() - 1; k >= 0; --k) {
        const QChar c = word[offset + k];
        if (c != ending[k] && lowerUnit(c) != ending[k]) {
            return false;
        }
    }
    return true;
}

/// The last three letters of a family of endings. Most words of a text end in none of them, which one bit tells
/// where a word's last three units are ASCII, before the endings are compared one by one.
class EndingTails
{
public:
    /// `endings`: lower case, of three units or more.
    constexpr explicit EndingTails(std::span<const std::u16string_view> endings)
    {
        for (const std::u16string_view ending : endings) {
            // An ending whose last three are not all ASCII is met by no word whose last three are.
            const quint64 tail = lastThree(ending.data() + ending.size() - 3);
            if ((tail & beyondAscii) == 0) {
                const unsigned bit = tailBit(tail);
                m_tails[bit / 64] |= quint64(1) << (bit % 64);
            }
        }
    }

    /// Whether `word`, of three units or more, may end in one of the endings in either case.
    bool mayEnd(QStringView word) const
    {
        const quint64 tail = lastThree(word.utf16() + word.size() - 3);
        if ((tail & beyondAscii) != 0) {
            // A unit beyond ASCII is lowered by the case tables, which lower some to ASCII letters (the Kelvin sign
            // to "k"): the endings are compared as they are written.
            return true;
        }
        // Setting the 0x20 bit lowers an ASCII letter and leaves every other unit something no ending holds.
        const unsigned bit = tailBit(tail | 0x0020'0020'0020ull);
        return (m_tails[bit / 64] >> (bit % 64)) & 1;
    }

private:
    static constexpr quint64 beyondAscii = 0xFF80'FF80'FF80ull;
    static constexpr int tailBits = 14;
    static constexpr quint64 lastThree(const char16_t* units)
    {
        return quint64(units[0]) | (quint64(units[1]) << 16) | (quint64(units[2]) << 32);
    }
    static constexpr unsigned tailBit(quint64 tail)
    {
        return unsigned((tail * 0x9E3779B97F4A7C15ull) >> (64 - tailBits));
    }

    std::array<quint64, (1u << tailBits) / 64> m_tails {};
};

/// What the names of German (and Austrian) streets end in: "Lindenstraße", "Industriezeile", "Donaulände".
constexpr std::u16string_view germanStreetEndings[]
    = { u"straße", u"strasse", u"allee", u"gasse", u"chaussee", u"promenade", u"lände", u"zeile", u"gürtel", u"str",
          u"ufer", u"weg", u"ring", u"markt", u"platz", u"damm", u"graben", u"kamp" };
constexpr EndingTails germanStreetTails(germanStreetEndings);

inline bool isGermanStreetWord(QStringView word)
{
    if (word.size() < 3 || !germanStreetTails.mayEnd(word)) {
        return false;
    }
    // The few words left are compared with the endings that share their last letter.
    const char16_t last = lowerUnit(word.back());
    return std::any_of(std::begin(germanStreetEndings), std::end(germanStreetEndings),
        [&word, last](std::u16string_view ending) { return ending.back() == last && endsWithFolded(word, ending); });
}

/// "Am Kreuzacker 9": the prepositions that start a German street's name, as written.
inline bool isStreetPreposition(QStringView word)
{
    // "Am", "An", "Im", "In", "Auf", "Zum", "Zur", "Unter" and "Hinter", told apart by length and
    // letters without a string comparison: every word of a text is asked.
    const auto is = [&word](std::u16string_view preposition) {
        return std::equal(
            preposition.begin(), preposition.end(), word.begin(), [](char16_t a, QChar b) { return a == b.unicode(); });
    };
    switch (word.size()) {
    case 2:
        return (word[0] == u'A' || word[0] == u'I') && (word[1] == u'm' || word[1] == u'n');
    case 3:
        return (word[0] == u'A' && is(u"Auf")) || (word[0] == u'Z' && (is(u"Zum") || is(u"Zur")));
    case 5:
        return word[0] == u'U' && is(u"Unter");
    case 6:
        return word[0] == u'H' && is(u"Hinter");
    default:
        return false;
    }
}

Keywords keywords(const QString& text)
{
    Keywords found;
    const WordTrie& trie = keywordTrie();
    static constexpr std::u16string_view oneWordStreetEndings[] = { u"gate", u"way", u"side", u"market" };
    static constexpr EndingTails oneWordStreetTails(oneWordStreetEndings);
    const QChar* const units = text.constData();
    const qsizetype size = text.size();
    qsizetype i = 0;
    // ASCII, most of any text, is told letter or not without the character tables.
    const auto isAsciiLetter = [](char16_t u) {
        return (u | 0x20) >= u'a' && (u | 0x20) <= u'z';
    };
    while (i < size) {
        for (char16_t u; i < size && !((u = units[i].unicode()) < 0x80 ? isAsciiLetter(u) : units[i].isLetter());) {
            ++i;
        }
        if (i >= size) {
            break;
        }
        qsizetype end = i + 1;
        // Whether the word is ASCII alone, which most are, is learnt on the same pass: such a word is looked up by
        // its shape first.
        bool ascii = units[i].unicode() < 0x80;
        for (char16_t u; (end = asciiWordEnd(units, end, size)) < size
             && ((u = units[end].unicode()) == u'-' || (u >= 0x80 && units[end].isLetter()));) {
            ascii = ascii && u < 0x80;
            ++end;
        }
        const QStringView word = QStringView(text).mid(i, end - i);
        const int anchor = ascii ? trie.findAscii(word) : trie.find(word);
        if (anchor >= 0) {
            found.byAnchor[size_t(anchor)].append({ i, end });
        }
        // "avenue" and "place" are English and French street words both, "av." and "pl." Spanish and French, a
        // "villa" a house's name and a Paris way's, and a "promenade" an English and a French one.
        if ((anchor == int(Anchor::spanishStreet) && word.size() == 2
                && (endsWithFolded(word, u"av") || endsWithFolded(word, u"pl")))
            || (anchor == int(Anchor::frenchHouse) && word.size() == 5 && endsWithFolded(word, u"villa"))
            || (anchor == int(Anchor::englishStreet) && word.size() == 9 && endsWithFolded(word, u"promenade"))) {
            found.byAnchor[size_t(Anchor::frenchWay)].append({ i, end });
        }
        // A market is a street's kind ("Market Place") and a hall's a house's name before its street ("Kirkgate Market,
        // 34 George Street").
        if (anchor == int(Anchor::englishStreet) && word.size() == 6 && endsWithFolded(word, u"market")) {
            found.byAnchor[size_t(Anchor::englishUnit)].append({ i, end });
        }
        if (anchor == int(Anchor::englishStreet) || anchor == int(Anchor::frenchStreet)) {
            found.byAnchor[size_t(Anchor::frenchStreet)].append({ i, end });
            found.byAnchor[size_t(Anchor::englishStreet)].append({ i, end });
        }
        // "Bishopsgate", "Kingsway", "Haymarket", "Temeside": a street of one word, named by its gate, its way, its
        // market or its side.
        if (anchor < 0 && word.size() >= 6 && oneWordStreetTails.mayEnd(word) && word[0].isUpper()
            && (endsWithFolded(word, u"gate") || endsWithFolded(word, u"way")
                || (word.size() >= 7 && endsWithFolded(word, u"side"))
                || (word.size() >= 9 && endsWithFolded(word, u"market")))) {
            found.byAnchor[size_t(Anchor::englishStreet)].append({ i, end });
        }
        if (isStreetPreposition(word)) {
            found.byAnchor[size_t(Anchor::germanStreet)].append({ i, end });
        }
        if (isGermanStreetWord(word)) {
            found.byAnchor[size_t(Anchor::germanStreet)].append({ i, end });
        }
        i = end;
    }
    return found;
}

bool holdsDigit(const QString& text, qsizetype from, qsizetype to)
{
    for (qsizetype k = from; k < to; ++k) {
        if (text[k].isDigit() || text[k].isSurrogate()) {
            return true;
        }
        // "s/n": a Spanish street address without a number.
        if (text[k] == u'/' && k > from && k + 1 < to && text[k - 1].toLower() == u's'
            && text[k + 1].toLower() == u'n') {
            return true;
        }
    }
    return false;
}

Stretches around(const QString& text, const Stretches& anchors, qsizetype before, qsizetype after, bool needsDigit)
{
    Stretches out;
    out.reserve(anchors.size());
    for (const auto& [start, end] : anchors) {
        const qsizetype from = std::max<qsizetype>(0, start - before);
        const qsizetype to = std::min(text.size(), end + after);
        if (!needsDigit || holdsDigit(text, from, to)) {
            out.append({ from, to });
        }
    }
    return mergedStretches(std::move(out));
}

Stretches linkStarts(const QString& text)
{
    Stretches out;
    const qsizetype size = text.size();
    const auto addFrom = [&](qsizetype start, qsizetype at) {
        qsizetype end = at;
        while (end < size && !text[end].isSpace()) {
            ++end;
        }
        out.append({ start, end });
    };
    const auto isW = [&text](qsizetype k) {
        return text[k] == u'w' || text[k] == u'W';
    };
    // "://" and "www." hang on a colon and a full stop: searching for those characters is quicker than
    // looking at every one.
    for (qsizetype i = text.indexOf(u':'); i >= 0 && i + 3 < size; i = text.indexOf(u':', i + 1)) {
        if (text[i + 1] == u'/' && text[i + 2] == u'/') {
            addFrom(std::max<qsizetype>(0, i - 5), i);
        }
    }
    for (qsizetype dot = text.indexOf(u'.', 3); dot >= 0; dot = text.indexOf(u'.', dot + 1)) {
        const qsizetype i = dot - 3;
        if (isW(i) && isW(i + 1) && isW(i + 2)) {
            addFrom(i, i);
        }
    }
    return mergedStretches(std::move(out));
}

// Units of ASCII or of the Latin-1 letters: in a stretch of nothing else the letters, blanks, word boundaries
// and case folding the street row reads are plain to tell.
inline bool isPlainUnit(char16_t u)
{
    return u < 0x80 || (u >= 0xc0 && u <= 0xff && u != 0xd7 && u != 0xf7);
}

inline bool isPlainLetter(char16_t u)
{
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= 0xc0 && u <= 0xff && u != 0xd7 && u != 0xf7);
}

/// Whether the run of letters and hyphens `[start, end)` may end in a street word, compared case-folded
/// ("STRASSE", "Gaße"); any unit beyond the plain ones may.
bool mayEndInStreetWord(const QString& text, qsizetype start, qsizetype end)
{
    std::u16string tail;
    for (qsizetype k = std::max(start, end - 9); k < end; ++k) {
        const char16_t u = text[k].unicode();
        if (!isPlainUnit(u)) {
            return true;
        }
        if (u == 0xdf) {
            tail += u"ss";
        } else {
            tail += (u >= u'A' && u <= u'Z') || (u >= 0xc0 && u <= 0xde) ? char16_t(u + 0x20) : u;
        }
    }
    const std::u16string_view folded(tail);
    for (const std::u16string_view ending : { u"strasse", u"weg", u"platz", u"allee", u"gasse", u"ring", u"damm",
             u"chaussee", u"ufer", u"promenade", u"graben", u"kamp", u"markt", u"zeile", u"lände", u"gürtel" }) {
        if (folded.ends_with(ending)) {
            return true;
        }
    }
    return folded.ends_with(u"str") && end < text.size() && text[end] == u'.';
}

/// Every position of the plain stretch `[from, to)` where the German street row can begin a match: its
/// street word ends a run of letters and hyphens and is followed by a blank (or ends in "str."), and the
/// match begins in that run (within the 40 letters and the street word the row takes), or at the word
/// before it when one blank parts them ("Berliner Straße"). Each try of that row reads the whole run back
/// and forth for each street word, so it is made only at these few positions.
QList<qsizetype> germanStreetStarts(const QString& text, qsizetype from, qsizetype to)
{
    QList<qsizetype> starts;
    const auto inRun = [&text](qsizetype k) {
        return isPlainLetter(text[k].unicode()) || text[k] == u'-';
    };
    qsizetype k = from;
    while (k < to) {
        if (!inRun(k)) {
            ++k;
            continue;
        }
        const qsizetype runStart = k;
        while (k < to && inRun(k)) {
            ++k;
        }
        const qsizetype runEnd = k;
        // A match goes on after its street word, so one whose run reaches the end cannot fit.
        if (runEnd >= to || !mayEndInStreetWord(text, runStart, runEnd)) {
            continue;
        }
        const qsizetype reach = runEnd - 48;
        for (qsizetype p = std::max(runStart, reach); p < runEnd; ++p) {
            if (p == runStart || text[p] == u'-' || text[p - 1] == u'-') {
                starts.append(p);
            }
        }
        if (runStart - 2 >= from && runStart >= reach + 1 && text[runStart - 1].unicode() <= 0x20) {
            qsizetype word = runStart - 1;
            while (word > from && isPlainLetter(text[word - 1].unicode())) {
                --word;
            }
            if (word < runStart - 1) {
                starts.append(word);
            }
        }
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

/// Every position of the stretches where the row of a flat or a house's name before an English street can begin a
/// match: a flat's word at a word's start ("Flat 2", "apt. 4"), or a capital at most 74 units before the kind of a
/// house that a comma follows ("Rosebank House,", "Kirkgate Market,", "Fenwick Community Centre,"), which the one or
/// two words of the name and "The" before them reach. That row reaches far around every hall, house and warehouse a
/// letter names, and a try at each capital there reads its words and the kinds after them.
QList<qsizetype> flatOrHouseStarts(const QString& text, const Stretches& stretches)
{
    static constexpr std::u16string_view flatWords[]
        = { u"flat", u"unit", u"apartment", u"apt", u"suite", u"level", u"bay", u"building" };
    static constexpr std::u16string_view kinds[] = { u"House", u"Cottage", u"Lodge", u"Farm", u"Barn", u"Mansions",
        u"Building", u"Buildings", u"Hall", u"Factory", u"Works", u"Warehouse", u"Exchange", u"Chambers", u"Court",
        u"Tower", u"Mill", u"Wharf", u"Market", u"Centre", u"Center" };
    constexpr qsizetype kindReach = 74;
    const auto asciiLetter = [](char16_t u) {
        return (u | 0x20) >= u'a' && (u | 0x20) <= u'z';
    };
    // A unit a capital of the pattern may be: beyond ASCII, anything but a lower-case letter.
    const auto mayBeCapital = [](QChar c) {
        return c.unicode() < 0x80 ? c.unicode() >= u'A' && c.unicode() <= u'Z' : !c.isLower();
    };
    // Where a flat's word may open, compared case-folded while the word is ASCII; beyond it the pattern judges.
    const auto mayOpenFlatWord = [&](qsizetype p) {
        if (p > 0) {
            const QChar before = text[p - 1];
            if (before.unicode() < 0x80 ? asciiLetter(before.unicode()) || before.isDigit() : before.isLetter()) {
                return false;
            }
        }
        return std::any_of(std::begin(flatWords), std::end(flatWords), [&](std::u16string_view word) {
            for (size_t k = 0; k < word.size(); ++k) {
                const qsizetype at = p + qsizetype(k);
                if (at >= text.size()) {
                    return false;
                }
                const char16_t u = text[at].unicode();
                if (u >= 0x80) {
                    return true;
                }
                if ((u | 0x20) != word[k]) {
                    return false;
                }
            }
            return true;
        });
    };
    QList<qsizetype> starts;
    for (const auto& [from, to] : stretches) {
        const qsizetype first = starts.size();
        for (qsizetype p = from; p < to; ++p) {
            if (mayOpenFlatWord(p)) {
                starts.append(p);
            }
        }
        for (qsizetype comma = text.indexOf(u',', from); comma >= 0 && comma < to;
             comma = text.indexOf(u',', comma + 1)) {
            qsizetype kind = comma;
            while (kind > from && asciiLetter(text[kind - 1].unicode())) {
                --kind;
            }
            const QStringView word = QStringView(text).mid(kind, comma - kind);
            if (std::none_of(
                    std::begin(kinds), std::end(kinds), [&word](std::u16string_view k) { return word == k; })) {
                continue;
            }
            for (qsizetype p = std::max(from, kind - kindReach); p < kind; ++p) {
                if (mayBeCapital(text[p])) {
                    starts.append(p);
                }
            }
        }
        std::sort(starts.begin() + first, starts.end());
        starts.erase(std::unique(starts.begin() + first, starts.end()), starts.end());
    }
    return starts;
}

/// What the date rows' words are told by before a try of their patterns: what a word boundary takes for a word, the
/// run of letters a word is, and whether it may be a month's or a weekday's name, compared in lower case (any word
/// beyond ASCII may be one).
struct DateWords
{
    const QString& text;

    static QSet<QString> setOf(const QString& words)
    {
        QSet<QString> names;
        for (const QString& name : words.split(u' ')) {
            names.insert(name);
        }
        return names;
    }
    static const QSet<QString>& months()
    {
        static const QSet<QString> names = setOf(QStringLiteral(
            "jan january januar janvier janv feb february februar mar march mars apr april avr avril may mai jun june "
            "juni juin jul july juli juil juillet aug august sep sept september septembre oct october octobre okt "
            "oktober nov november novembre dec december dez dezember enero febrero marzo abril mayo junio julio "
            "agosto septiembre octubre noviembre diciembre"));
        return names;
    }
    /// The days and their short forms, the short forms whatever their case in the rows.
    static const QSet<QString>& weekdays()
    {
        static const QSet<QString> names = setOf(QStringLiteral(
            "monday tuesday wednesday thursday friday saturday sunday montag dienstag mittwoch donnerstag freitag "
            "samstag sonntag lundi mardi mercredi jeudi vendredi samedi dimanche lunes martes miercoles jueves viernes "
            "sabado domingo mon tue tues wed weds thu thur thurs fri sat sun mo di mi do fr sa so lun mar mer jeu ven "
            "sam dim jue vie dom"));
        return names;
    }

    /// A letter or a digit, beyond ASCII a letter (the pattern judges the rest).
    bool wordUnit(QChar c) const
    {
        const char16_t u = c.unicode();
        return u < 0x80 ? ((u | 0x20) >= u'a' && (u | 0x20) <= u'z') || (u >= u'0' && u <= u'9') : c.isLetter();
    }
    qsizetype letterRunEnd(qsizetype from, qsizetype to) const
    {
        while (from < to && text[from].isLetter()) {
            ++from;
        }
        return from;
    }
    bool mayBe(const QSet<QString>& names, qsizetype from, qsizetype to) const
    {
        QString word;
        for (qsizetype k = from; k < to; ++k) {
            if (text[k].unicode() >= 0x80) {
                return true;
            }
            word += QChar(text[k].unicode() | 0x20);
        }
        return names.contains(word);
    }
};

/// Every word's start in the stretches where a date row that names its month can begin a match, found from the months
/// its day stands beside: a month's name (any word beyond ASCII may be one) followed by one to three blanks and a digit
/// (`dayFollows`: "March 3"), at most a weekday (21 units with its blanks and article) before it; or one a digit stands
/// at most 13 units before, with a suffix and a separator between ("3 March", "3rd of March", "3-Mar-2025"), at most a
/// weekday and a day range before that (70 units before the month in all).
/// A letter's months stand far more often without their day ("the end of March") than with it, and the row reads its
/// weekdays and months at every word around each.
QList<qsizetype> monthDateStarts(const QString& text, const Stretches& stretches, bool dayFollows)
{
    const DateWords words { text };
    QList<qsizetype> starts;
    for (const auto& [from, to] : stretches) {
        const qsizetype first = starts.size();
        // A match opens with a weekday, or with its first day's digits before the month, or with the month.
        const auto wordStartsFrom = [&](qsizetype earliest, qsizetype before) {
            for (qsizetype p = std::max(from, earliest); p < before; ++p) {
                if (p > 0 && words.wordUnit(text[p - 1])) {
                    continue;
                }
                if (text[p].isLetter() ? words.mayBe(DateWords::weekdays(), p, words.letterRunEnd(p, to))
                                       : !dayFollows && text[p].isNumber()) {
                    starts.append(p);
                }
            }
        };
        for (qsizetype m = from; m < to;) {
            if (!text[m].isLetter()) {
                ++m;
                continue;
            }
            const qsizetype end = words.letterRunEnd(m, to);
            if (!words.mayBe(DateWords::months(), m, end)) {
                m = end;
                continue;
            }
            if (dayFollows) {
                qsizetype k = end < to && text[end] == u'.' ? end + 1 : end;
                int blanks = 0;
                while (k < to && blanks < 3 && text[k].isSpace()) {
                    ++k;
                    ++blanks;
                }
                if (blanks > 0 && k < to && text[k].isDigit()) {
                    wordStartsFrom(m - 21, m);
                    starts.append(m);
                }
            } else if (m > 0 && !text[m - 1].isLetterOrNumber()) {
                for (qsizetype d = std::max(from, m - 13); d < m - 1; ++d) {
                    if (text[d].isDigit()) {
                        wordStartsFrom(m - 70, m);
                        break;
                    }
                }
            }
            m = end;
        }
        std::sort(starts.begin() + first, starts.end());
        starts.erase(std::unique(starts.begin() + first, starts.end()), starts.end());
    }
    return starts;
}

/// The stretches that hold one of `words`, as written: a match lies inside the stretch it is found in.
Stretches holdingOneOf(const QString& text, Stretches stretches, const QStringList& words)
{
    if (words.isEmpty()) {
        return stretches;
    }
    // Most units open none of the words: their first letters are told by one bit each.
    std::vector<bool> opens(0x10000);
    for (const QString& word : words) {
        opens[word.front().unicode()] = true;
    }
    const QChar* const units = text.constData();
    stretches.removeIf([&](const std::pair<qsizetype, qsizetype>& stretch) {
        for (qsizetype p = stretch.first; p < stretch.second; ++p) {
            if (!opens[units[p].unicode()]) {
                continue;
            }
            for (const QString& word : words) {
                if (units[p] == word.front() && word.size() <= stretch.second - p
                    && QStringView(units + p, word.size()) == word) {
                    return false;
                }
            }
        }
        return true;
    });
    return stretches;
}

/// Every unit of the stretches that may be a capital: A to Z, and beyond ASCII anything but a lower-case letter.
QList<qsizetype> capitals(const QString& text, const Stretches& stretches)
{
    QList<qsizetype> starts;
    for (const auto& [from, to] : stretches) {
        for (qsizetype p = from; p < to; ++p) {
            const QChar c = text[p];
            if (c.unicode() < 0x80 ? c.unicode() >= u'A' && c.unicode() <= u'Z' : !c.isLower()) {
                starts.append(p);
            }
        }
    }
    return starts;
}

/// Every position of the stretches where a date row written in digits can begin a match: a word that may be a weekday,
/// or a number's first digit. A letter names far more weekdays than dates, and those rows read their weekdays at every
/// word of the stretch after each.
QList<qsizetype> weekdayOrDayStarts(const QString& text, const Stretches& stretches)
{
    const DateWords words { text };
    QList<qsizetype> starts;
    for (const auto& [from, to] : stretches) {
        for (qsizetype p = from; p < to; ++p) {
            if (p > 0 && words.wordUnit(text[p - 1])) {
                continue;
            }
            if (text[p].isLetter() ? words.mayBe(DateWords::weekdays(), p, words.letterRunEnd(p, to))
                                   : text[p].isNumber()) {
                starts.append(p);
            }
        }
    }
    return starts;
}

QList<RegexMatch> germanStreetMatches(const Regex& pattern, const QString& text, const Stretches& stretches)
{
    QList<RegexMatch> found;
    for (const auto& stretch : stretches) {
        const QStringView part = QStringView(text).mid(stretch.first, stretch.second - stretch.first);
        const bool plain = std::all_of(part.begin(), part.end(), [](QChar c) { return isPlainUnit(c.unicode()); });
        found += plain
            ? pattern.findAllStartingAt(text, stretch, germanStreetStarts(text, stretch.first, stretch.second))
            : pattern.findAllWithin(text, { stretch });
    }
    return found;
}

/// Whether `[from, to)` holds a UK postcode ("NR21 0JE", "SW1A 2AA", "M1 1AE"), told by hand: a row whose match
/// ends in one is far dearer to run than this look at every capital letter.
/// Whether `[from, to)` holds an Eircode's routing key and its four letters or digits ("D02 XK75", "H91AB12").
bool holdsIrishPostcode(const QString& text, qsizetype from, qsizetype to)
{
    const auto upper = [&text](qsizetype k) {
        return text[k] >= u'A' && text[k] <= u'Z';
    };
    const auto digit = [&text](qsizetype k) {
        return text[k] >= u'0' && text[k] <= u'9';
    };
    for (qsizetype k = from; k + 7 <= to; ++k) {
        if (!upper(k) || (k > 0 && text[k - 1].isLetterOrNumber()) || !digit(k + 1)
            || !(digit(k + 2) || text[k + 2] == u'W')) {
            continue;
        }
        const qsizetype unique = text[k + 3] == u' ' ? k + 4 : k + 3;
        bool whole = unique + 4 <= to && (unique + 4 == text.size() || !text[unique + 4].isLetterOrNumber());
        for (qsizetype u = unique; whole && u < unique + 4; ++u) {
            whole = upper(u) || digit(u);
        }
        if (whole) {
            return true;
        }
    }
    return false;
}

bool holdsUkPostcode(const QString& text, qsizetype from, qsizetype to)
{
    const auto upper = [&text, to](qsizetype k) {
        return k < to && text[k] >= u'A' && text[k] <= u'Z';
    };
    const auto digit = [&text, to](qsizetype k) {
        return k < to && text[k] >= u'0' && text[k] <= u'9';
    };
    // The inward code after the outward one: a digit and two letters, then no letter or digit.
    const auto inwardAt = [&](qsizetype k) {
        while (k < to && text[k] == u' ') {
            ++k;
        }
        return digit(k) && upper(k + 1) && upper(k + 2) && (k + 3 >= text.size() || !text[k + 3].isLetterOrNumber());
    };
    for (qsizetype k = from; k < to; ++k) {
        if (!upper(k) || (k > 0 && text[k - 1].isLetterOrNumber())) {
            continue;
        }
        const qsizetype afterLetters = upper(k + 1) ? k + 2 : k + 1;
        if (!digit(afterLetters)) {
            continue;
        }
        const qsizetype next = afterLetters + 1;
        if (inwardAt(next) || ((upper(next) || digit(next)) && inwardAt(next + 1))) {
            return true;
        }
    }
    return false;
}

/// The postcodes of `text`: runs of exactly five digits ("20354", "F-25000" by its digits) and UK postcodes ("SW4
/// 0HY"), each from its first digit.
/// Whether the two capitals of a Dutch postcode follow its four digits at `end` ("1015 CJ", "3511AR").
bool isDutchPostcodeTail(const QString& text, qsizetype end)
{
    const qsizetype size = text.size();
    qsizetype k = end < size && text[end] == u' ' ? end + 1 : end;
    const auto upper = [&](qsizetype at) {
        return at < size && text[at] >= u'A' && text[at] <= u'Z';
    };
    return upper(k) && upper(k + 1) && (k + 2 == size || !text[k + 2].isLetterOrNumber());
}

Stretches postcodes(const QString& text)
{
    Stretches found;
    const qsizetype size = text.size();
    const auto isDigit = [&text](qsizetype k) {
        return text[k] >= u'0' && text[k] <= u'9';
    };
    for (qsizetype k = 0; k < size;) {
        // The letters and blanks before a digit are passed over four units at a time.
        k = nextInRangeOrWide<u'0', u'9'>(text.constData(), k, size);
        if (k >= size) {
            break;
        }
        if (!isDigit(k)) {
            ++k;
            continue;
        }
        qsizetype end = k;
        while (end < size && isDigit(end)) {
            ++end;
        }
        const bool bounded
            = (k == 0 || !text[k - 1].isLetterOrNumber()) && (end == size || !text[end].isLetterOrNumber());
        if (end - k == 5 && (bounded || (k > 0 && text[k - 1] == u'-'))) {
            found.append({ k, end });
        } else if (end - k == 4 && bounded && text[k] != u'0' && isDutchPostcodeTail(text, end)) {
            found.append({ k, end });
        } else if (end - k <= 2 && k > 0 && text[k - 1] >= u'A' && text[k - 1] <= u'Z'
            && holdsUkPostcode(text, std::max<qsizetype>(0, k - 2), std::min(size, end + 8))) {
            found.append({ k, end });
        } else if (end - k == 2 && k > 0 && holdsIrishPostcode(text, k - 1, std::min(size, end + 5))) {
            // The rows read only a few units past their anchor: an Eircode's anchor reaches to its end.
            found.append({ k, std::min(size, end + 5) });
        }
        k = end;
    }
    return found;
}

/// "1 250 000", "12.500.000": a count or an amount grouped in thousands, which no country's phone numbers are
/// written as (a leading group of one or two digits, never 0, then groups of three).
/// Whether the word before `start`, past its blanks, names a flat ("Unit 7, Dovecote Yard"): the number at `start` is
/// then the flat's, not the street's. Told after a match rather than by a look back in the street rows, which would
/// be made at every digit they try.
bool followsFlatWord(const QString& text, qsizetype start)
{
    qsizetype end = start;
    while (end > 0 && text[end - 1].isSpace()) {
        --end;
    }
    if (end == start) {
        return false;
    }
    if (end > 0 && text[end - 1] == u'.') {
        --end;
    }
    qsizetype begin = end;
    while (begin > 0 && text[begin - 1].isLetter()) {
        --begin;
    }
    if (begin > 0 && text[begin - 1].isLetterOrNumber()) {
        return false;
    }
    const QStringView word = QStringView(text).mid(begin, end - begin);
    for (const QStringView flat : { u"unit", u"flat", u"suite", u"apartment", u"apt", u"level", u"bay", u"building",
             u"studio", u"room", u"office", u"shop", u"stall", u"kiosk", u"desk", u"workshop", u"plot", u"berth",
             u"arch", u"dock", u"pier", u"hangar", u"wing", u"gate", u"door", u"entrance" }) {
        if (word.compare(flat, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

/// Where the address at `start` begins when its first part is a venue the sentence names with a lower-case "the"
/// ("practise in the Coronation Hall, County Square, …"): the hall is named as a thing, not as a line of the post's
/// address. A floor so named is still where the post goes ("on the First Floor, Bank Place House, …").
qsizetype startAfterVenue(const QString& text, qsizetype start, qsizetype end)
{
    if (start < 4 || QStringView(text).mid(start - 4, 4) != u"the ") {
        return start;
    }
    const qsizetype comma = text.indexOf(u", "_qs, start);
    if (comma < 0 || comma + 2 >= end) {
        return start;
    }
    const QStringView part = QStringView(text).mid(start, comma - start);
    if (part.endsWith(u"Floor", Qt::CaseInsensitive)
        || std::any_of(part.begin(), part.end(), [](QChar c) { return c.isDigit(); })) {
        return start;
    }
    return text[comma + 2].isUpper() || text[comma + 2].isDigit() ? comma + 2 : start;
}

/// Whether the number at `start` is one its clause labels as an order's, a version's, a section's or the like
/// ("Order 4521 Oak Street Blend", "see section 4 Park Avenue"): it is no house's. A label before an earlier comma
/// names an earlier number ("Invoice 2024-118, 12 Mill Lane"), and a postcode's label names the postcode.
bool followsNumberLabel(const QString& text, qsizetype start)
{
    qsizetype clause = start;
    while (clause > 0 && start - clause < 48 && !QStringView(u",;:\n").contains(text[clause - 1])) {
        --clause;
    }
    qsizetype end = start;
    while (end > clause && text[end - 1].isSpace()) {
        --end;
    }
    qsizetype begin = end;
    while (begin > clause && text[begin - 1].isLetter()) {
        --begin;
    }
    const QStringView word = QStringView(text).mid(begin, end - begin);
    for (const QStringView postal : { u"postcode", u"zip", u"plz", u"cp" }) {
        if (word.compare(postal, Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return isLabelledNumber(text.mid(clause, start - clause + 1), start - clause);
}

/// Whether the address `[start, end)` opens, right before a number, with a dictionary's word that only ends like a
/// German street: an English one like a ring road ("Bring 2 chairs", "Spring 2025", "The String 5 test", "Monitoring
/// 24") that no German dictionary holds as that noun, or any market a dictionary holds ("Wochenmarkt 3").
bool opensWithWordEndingLikeAStreet(const QString& text, qsizetype start, qsizetype end)
{
    qsizetype wordEnd = start;
    while (wordEnd < end && text[wordEnd].isLetter()) {
        ++wordEnd;
    }
    if (wordEnd - start < 5 || wordEnd + 1 >= end || text[wordEnd] != u' ' || !text[wordEnd + 1].isDigit()) {
        return false;
    }
    const QString word = text.mid(start, wordEnd - start).toLower();
    const quint8 spellings = WordDictionary::shipped().spellings(word);
    if (word.endsWith(u"ring"_qs)) {
        return (spellings & englishWord) != 0 && (spellings & germanNoun) == 0;
    }
    // A market names a street only in a name no dictionary holds ("Altmarkt", "Lindenmarkt"): "Wochenmarkt 3" and
    // "Supermarkt 24" are the words.
    return spellings != 0 && word.endsWith(u"markt"_qs);
}

bool isGroupedInThousands(QStringView candidate)
{
    const auto firstBreak = std::find_if(candidate.begin(), candidate.end(), [](QChar c) { return !c.isDigit(); });
    if (candidate.isEmpty() || candidate[0] == u'0' || firstBreak == candidate.end()
        || (*firstBreak != u' ' && *firstBreak != u'.')) {
        return false;
    }
    const QList<QStringView> groups = candidate.split(*firstBreak);
    if (groups.size() < 3 || groups[0].size() > 2) {
        return false;
    }
    return std::all_of(groups.begin() + 1, groups.end(), [](QStringView group) {
        return group.size() == 3 && std::all_of(group.begin(), group.end(), [](QChar c) { return c.isDigit(); });
    });
}

/// The end of a date written the way logs write it, with its time after a "T" ("2025-03-14T09:30:12"), or `end`.
qsizetype withTimeOfDay(const QString& text, qsizetype end)
{
    const auto digitsAt = [&text](qsizetype at) {
        return at + 1 < text.size() && text[at].isDigit() && text[at + 1].isDigit();
    };
    if (end < 10 || end + 6 > text.size() || text[end] != u'T' || text[end - 3] != u'-' || !digitsAt(end + 1)
        || text[end + 3] != u':' || !digitsAt(end + 4)) {
        return end;
    }
    qsizetype timeEnd = end + 6;
    if (timeEnd + 3 <= text.size() && text[timeEnd] == u':' && digitsAt(timeEnd + 1)) {
        timeEnd += 3;
    }
    return timeEnd < text.size() && text[timeEnd].isLetterOrNumber() ? end : timeEnd;
}

/// "2024-2025", "1998–2003": a span of years.
bool isYearRange(QStringView candidate)
{
    const auto isYear = [](QStringView y) {
        return y.size() == 4 && (y.startsWith(u"19") || y.startsWith(u"20"))
            && std::all_of(y.begin(), y.end(), [](QChar c) { return c.isDigit(); });
    };
    return candidate.size() == 9 && (candidate[4] == u'-' || candidate[4] == u'–') && isYear(candidate.first(4))
        && isYear(candidate.last(4)) && candidate.first(4) < candidate.last(4);
}

/// A ZIP+4 code ("90210-1234") has the digits of a phone number but is a postal code.
bool isZipPlusFour(QStringView candidate)
{
    if (candidate.size() != 10 || candidate[5] != u'-') {
        return false;
    }
    for (qsizetype i = 0; i < candidate.size(); ++i) {
        if (i != 5 && !candidate[i].isDigit()) {
            return false;
        }
    }
    return true;
}

} // namespace datadetector

QList<DataDetector::Match> PatternDataDetector::matches(const QString& text) const
{
    // The matches taken never overlap, so kept by where they start, those a new one overlaps are the few beside it:
    // a letter holds thousands of them, and each row's matches are weighed against all the earlier rows' ones.
    std::map<qsizetype, Match> found;
    datadetector::Keywords anchors = datadetector::keywords(text);
    anchors.byAnchor[size_t(datadetector::Anchor::digits)] = datadetector::numberRuns(text);
    anchors.byAnchor[size_t(datadetector::Anchor::postcode)] = datadetector::postcodes(text);
    // A date written in digits is one run of a number and holds a ".", "/" or "-" in it; the runs
    // without one (phone numbers, postcodes, codes) need no date row's look.
    datadetector::Stretches dateRuns;
    datadetector::Stretches dottedRuns;
    for (const auto& run : std::as_const(anchors.byAnchor[size_t(datadetector::Anchor::digits)])) {
        const QStringView digits = QStringView(text).mid(run.first, run.second - run.first);
        const bool dotted = digits.contains(u'.');
        if (dotted || digits.contains(u'/') || digits.contains(u'-')) {
            dateRuns.append(run);
        }
        if (dotted) {
            dottedRuns.append(run);
        }
    }
    auto stretches = [&](const datadetector::Row& row) {
        if (row.inDottedRuns) {
            return datadetector::around(text, dottedRuns, row.before, row.after, false);
        }
        if (row.type == ResultType::date && row.anchor == datadetector::Anchor::digits && row.before > 2) {
            // A date row reaches back only for the weekday its match may start with ("Monday, 03/03/2025"):
            // without one, the match starts at its digits.
            datadetector::Stretches reach = datadetector::around(
                text, anchors.byAnchor[size_t(datadetector::Anchor::weekday)], 0, row.before, true);
            reach += datadetector::around(text, dateRuns, 0, row.after, false);
            return mergedStretches(std::move(reach));
        }
        if (row.outsideFound) {
            // Anchors and the found matches are both walked in the text's order: a letter holds thousands of each.
            datadetector::Stretches taken;
            taken.reserve(found.size());
            for (const auto& [at, m] : found) {
                taken.append({ m.start, m.end });
            }
            taken = mergedStretches(std::move(taken));
            datadetector::Stretches free;
            qsizetype next = 0;
            for (const auto& [start, end] : std::as_const(anchors.byAnchor[size_t(row.anchor)])) {
                while (next < taken.size() && taken[next].second <= start) {
                    ++next;
                }
                const bool isFree = next == taken.size() || taken[next].first >= end;
                // Each anchor is judged alone: merged, the stretches of a dense letter would cover all of it.
                if (isFree
                    && (!row.endsInUkPostcode
                        || datadetector::holdsUkPostcode(text, start, std::min(text.size(), end + row.after))
                        // An Eircode's anchor is its routing key's digits, after the key's letter.
                        || datadetector::holdsIrishPostcode(
                            text, std::max<qsizetype>(0, start - 1), std::min(text.size(), end + row.after)))) {
                    free.append({ start, end });
                }
            }
            return datadetector::around(text, free, row.before, row.after, !row.mayLackDigit);
        }
        return datadetector::around(text, anchors.byAnchor[size_t(row.anchor)], row.before, row.after,
            row.anchor != datadetector::Anchor::digits);
    };
    // `keepsTail`: a match that holds an earlier address ending where it ends reads that address again with words
    // before it. A row tried only around anchors no earlier match holds reaches it from another address's anchor
    // nearby, and the words it adds are the sentence's ("Abholung Gohliser Straße 8, 04105 Leipzig").
    // `housedByPostcode`: the row's match ends in a postcode, which makes it an address with or without the house's
    // number it opens with; a number its label makes another's leaves the rest an address still ("Order 4521 Oak
    // Street, Leeds LS1 4AP").
    auto take = [&](const RegexMatch& m, ResultType type, bool keepsTail = false, bool housedByPostcode = false) {
        qsizetype start = m.start();
        qsizetype end = m.end();
        if (type == ResultType::link) {
            // Sentence punctuation after a link is not part of it.
            while (end > start && QStringLiteral(".,;:!?)]}").contains(text[end - 1])) {
                --end;
            }
        }
        if (type == ResultType::address) {
            if (text[start].isDigit()
                && (datadetector::followsFlatWord(text, start) || datadetector::followsNumberLabel(text, start))) {
                qsizetype rest = start;
                while (rest < end && (text[rest].isDigit() || text[rest].isLower())) {
                    ++rest;
                }
                while (rest < end && text[rest].isSpace()) {
                    ++rest;
                }
                if (!housedByPostcode || rest == end || !text[rest].isUpper()) {
                    return;
                }
                start = rest;
            }
            if (text[start].isUpper() && datadetector::opensWithWordEndingLikeAStreet(text, start, end)) {
                return;
            }
            // A full stop without its blank ends the sentence inside a word ("Springfield.The new office …"): the
            // address ends there. An abbreviation's stop stands after a capital or a single letter ("St.Ives",
            // "a.M.").
            for (qsizetype k = start + 2; k + 1 < end; ++k) {
                if (text[k] == u'.' && text[k + 1].isUpper() && text[k - 1].isLower() && text[k - 2].isLower()) {
                    end = k;
                    break;
                }
            }
            // The town after a street may take the blank behind it.
            while (end > start && (text[end - 1].isSpace() || text[end - 1] == u',')) {
                --end;
            }
        }
        if (type == ResultType::date) {
            end = datadetector::withTimeOfDay(text, end);
        }
        if (type == ResultType::phoneNumber) {
            const QStringView candidate = QStringView(text).mid(start, end - start);
            const int digits = datadetector::digitCount(candidate);
            if (digits < 7 || digits > 15 || datadetector::isZipPlusFour(candidate)
                || datadetector::isGroupedInThousands(candidate) || datadetector::isYearRange(candidate)
                || isLabelledNumber(text, start) || isMoneyAmount(text, start, end)) {
                return;
            }
        }
        if (end <= start) {
            return;
        }
        // An address an earlier row found may be the tail of a longer one a later row reads whole ("Am Stadtgraben
        // 8, …" after "Stadtgraben 8, …", a floor before a house's name): the longer reading holds the shorter.
        auto first = found.upper_bound(start);
        if (first != found.begin() && std::prev(first)->second.end > start) {
            --first;
        }
        auto last = first;
        for (; last != found.end() && last->second.start < end; ++last) {
            const Match& m = last->second;
            // The same span read again by a later row, the commonest overlap, keeps the first reading.
            const bool holdsIt = m.start >= start && m.end <= end && (m.start > start || m.end < end);
            if (type != ResultType::address || m.type != ResultType::address || !holdsIt
                || (keepsTail && m.end == end)) {
                return;
            }
        }
        found.erase(first, last);
        Match match { start, end, type, std::nullopt };
        if (type == ResultType::link) {
            QString address = text.mid(start, end - start);
            if (address.startsWith(u"www."_qs, Qt::CaseInsensitive)) {
                address.prepend(u"http://"_qs);
            }
            const QUrl url(address, QUrl::StrictMode);
            if (url.isValid()) {
                match.url = url;
            }
        }
        found.emplace(start, std::move(match));
    };
    // The address found right where `opening` ends starts at the opening instead, unless the opening overlaps a match.
    // An earlier row may have read the opening's last parts with the street ("bât. 2, 15 avenue …" after "Les Jardins
    // de l'Étoile, "): the address starting inside the opening and going on past it is the one it opens.
    auto openAddress = [&found](const RegexMatch& opening) {
        const auto next = found.lower_bound(opening.start());
        if (next == found.end() || next->second.type != ResultType::address || next->second.start > opening.end()
            || next->second.end <= opening.end()
            || (next != found.begin() && std::prev(next)->second.end > opening.start())) {
            return;
        }
        Match joined = next->second;
        joined.start = opening.start();
        found.erase(next);
        found.emplace(joined.start, std::move(joined));
    };
    const std::vector<datadetector::Row>& rows = datadetector::rows();
    // Addresses first, then links, then dates and phone numbers: the order decides overlaps.
    size_t addressRows = 0;
    while (addressRows < rows.size() && rows[addressRows].type == ResultType::address) {
        ++addressRows;
    }
    for (size_t r = 0; r < addressRows; ++r) {
        const datadetector::Stretches reach = datadetector::holdingOneOf(text, stretches(rows[r]), rows[r].holdsOneOf);
        const QList<RegexMatch> matches = rows[r].endsInStreetWord
            ? datadetector::germanStreetMatches(rows[r].pattern, text, reach)
            : rows[r].opensWithFlatOrHouse
            ? rows[r].pattern.findAllStartingAt(text, reach, datadetector::flatOrHouseStarts(text, reach))
            : rows[r].opensWithCapital
            ? rows[r].pattern.findAllStartingAt(text, reach, datadetector::capitals(text, reach))
            : rows[r].pattern.findAllWithin(text, reach);
        for (const RegexMatch& m : matches) {
            if (rows[r].opensAddress) {
                openAddress(m);
            } else {
                take(m, rows[r].type, rows[r].outsideFound && rows[r].anchor == datadetector::Anchor::postcode,
                    rows[r].endsInUkPostcode);
            }
        }
    }
    {
        // The few addresses found are moved to where their building's name starts or past a venue's: a look back
        // per address, not per position a row tries.
        std::vector<Match> moved;
        for (auto it = found.begin(); it != found.end();) {
            Match& m = it->second;
            const qsizetype start = datadetector::startAfterVenue(text, m.start, m.end);
            if (start == m.start) {
                ++it;
                continue;
            }
            Match shifted = m;
            shifted.start = start;
            moved.push_back(std::move(shifted));
            it = found.erase(it);
        }
        for (Match& m : moved) {
            found.emplace(m.start, std::move(m));
        }
    }
    for (const RegexMatch& m : datadetector::linkPattern().findAllWithin(text, datadetector::linkStarts(text))) {
        take(m, ResultType::link);
    }
    for (size_t r = addressRows; r < rows.size(); ++r) {
        const datadetector::Stretches reach = datadetector::holdingOneOf(text, stretches(rows[r]), rows[r].holdsOneOf);
        const bool byDay = rows[r].monthThenDay || rows[r].dayThenMonth;
        const QList<RegexMatch> matches = byDay ? rows[r].pattern.findAllStartingAt(text, reach,
                                              datadetector::monthDateStarts(text, reach, rows[r].monthThenDay))
            : rows[r].opensWithWeekdayOrDay
            ? rows[r].pattern.findAllStartingAt(text, reach, datadetector::weekdayOrDayStarts(text, reach))
            : rows[r].pattern.findAllWithin(text, reach);
        for (const RegexMatch& m : matches) {
            take(m, rows[r].type);
        }
    }
    QList<Match> all;
    all.reserve(qsizetype(found.size()));
    for (auto& [at, m] : found) {
        all.append(std::move(m));
    }
    return all;
}

} // namespace corvane
