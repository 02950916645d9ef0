#include "platform/PatternDataDetector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

using namespace corvane;

namespace {

const char* typeName(DataDetector::ResultType type)
{
    switch (type) {
    case DataDetector::ResultType::date:
        return "date";
    case DataDetector::ResultType::address:
        return "address";
    case DataDetector::ResultType::phoneNumber:
        return "phone";
    case DataDetector::ResultType::link:
        return "link";
    }
    return "?";
}

struct DetectorCase
{
    const char* name;
    const char* text;
    std::vector<std::string> expected;
};

class PatternDataDetectorTable : public ::testing::TestWithParam<DetectorCase>
{
};

TEST_P(PatternDataDetectorTable, FindsExactlyThese)
{
    const QString text = QString::fromUtf8(GetParam().text);
    std::vector<std::string> found;
    for (const DataDetector::Match& m : PatternDataDetector().matches(text)) {
        found.push_back(std::string(typeName(m.type)) + ":" + text.mid(m.start, m.end - m.start).toStdString());
    }
    EXPECT_EQ(found, GetParam().expected);
}

const DetectorCase detectorCases[] = {
    { "phone", "Please call (212) 555-0147 after lunch.", { "phone:(212) 555-0147" } },
    { "international phone", "Llámeme al +34 912 345 678 mañana.", { "phone:+34 912 345 678" } },
    // A six-digit group, a one-digit trunk or area code: the whole number, never its tail.
    { "UK mobile", "Ring me on 07700 900461 tonight.", { "phone:07700 900461" } },
    { "UK landline with a five-digit code", "The branch is on 01632 960417 today.", { "phone:01632 960417" } },
    { "US toll-free with its trunk", "Call 1-800-555-0199 now.", { "phone:1-800-555-0199" } },
    { "one-digit area code", "Call +61 2 9876 5432 for Sydney.", { "phone:+61 2 9876 5432" } },
    { "North America's 1 before a bracketed area code", "Call 1 (800) 555-0199 or 1-800-555-0188.",
        { "phone:1 (800) 555-0199", "phone:1-800-555-0188" } },
    { "a step's number before a bracketed count", "See step 1 (12 pages) first.", {} },
    { "too few digits for a phone", "Room 4 120 is on floor 3.", {} },
    // Numbers labelled as something else look like phone numbers and are not.
    { "order number", "Order 4839-2210-7745 shipped.", {} },
    { "order number with a filler", "Your order number: 4839 2210 7745 shipped.", {} },
    { "invoice in German", "Rechnung Nr. 2025 004 18 ist offen.", {} },
    { "tracking code in parts", "Tracking number 1Z 999 AA1 0123 4567 84 is late.", {} },
    { "serial number", "Seriennummer 7730-4451-2290 auf dem Gerät.", {} },
    { "commande", "Commande n° 88-4410-2367 expédiée.", {} },
    { "pedido", "Pedido n.º 4410-7732-91 en camino.", {} },
    { "code after letters and a hyphen", "La facture FA-2025-0193 reste impayée.", {} },
    { "zip plus four", "Mail it to ZIP 90210-1234 today.", {} },
    // Dates.
    { "weekday date", "The appointment is on Monday, 3 March 2025 at nine.", { "date:Monday, 3 March 2025" } },
    { "German weekday date", "Der Termin ist am Dienstag, 4. Februar 2025.", { "date:Dienstag, 4. Februar 2025" } },
    { "French weekday date", "La réunion aura lieu le lundi 10 mars 2025.", { "date:lundi 10 mars 2025" } },
    { "Spanish weekday date", "La cita es el martes, 11 de marzo de 2025.", { "date:martes, 11 de marzo de 2025" } },
    { "hyphenated date", "The contract expires on 7-11-2025 unless renewed.", { "date:7-11-2025" } },
    { "weekday before a numeric date", "Due on Tuesday, 04/03/2025, or Freitag, den 7.3.2025, or 2025-03-09.",
        { "date:Tuesday, 04/03/2025", "date:Freitag, den 7.3.2025", "date:2025-03-09" } },
    { "ordinal day in Spanish and an ISO date with slashes", "El 1.º de mayo o el 2025/03/01.",
        { "date:1.º de mayo", "date:2025/03/01" } },
    { "date with its time, as a log writes it", "Seen 2025-03-14T09:30:12 and 2025-03-15T10:00.",
        { "date:2025-03-14T09:30:12", "date:2025-03-15T10:00" } },
    { "German day and month without the year", "Am 24.12. und vom 2.1. bis 6.1. geschlossen.",
        { "date:24.12.", "date:2.1.", "date:6.1." } },
    { "section or price without the word for a day", "Siehe 3.2. und Preis 24.12. netto.", {} },
    { "German weekday before a day and month", "Am Mittwoch, den 3.6., kommt er; Termin Di., 14.10. im Büro.",
        { "date:Mittwoch, den 3.6.", "date:Di., 14.10." } },
    // A range's last day may carry its weekday as its first does; opening hours from one day to another name no
    // month and stay hours.
    { "weekdays on both days of a range",
        "Del lunes 2 al viernes 6 de junio, du lundi 3 au vendredi 7 mars, Monday 2 to Friday 6 June, Montag, 2. bis "
        "Freitag, 6. Juni.",
        { "date:lunes 2 al viernes 6 de junio", "date:lundi 3 au vendredi 7 mars", "date:Monday 2 to Friday 6 June",
            "date:Montag, 2. bis Freitag, 6. Juni" } },
    { "opening hours from one weekday to another", "Open Monday 9 to Friday 5; Montag 9 bis Freitag 18 Uhr.", {} },
    // Only German writes a day and a month so; after another language's word it is the release a fix waits for.
    { "a release after an English or French word for when", "Leave it off until 4.9. Le correctif arrive le 4.10.",
        {} },
    { "version is no date", "The firmware version 7.1.5.83 fixes it.", {} },
    // Addresses end before the sentence's full stop and take a suite or flat number.
    { "suite", "Send it to 1600 Pennsylvania Avenue, Suite 210 by Friday.",
        { "address:1600 Pennsylvania Avenue, Suite 210" } },
    { "apartment", "She lives at 42 Maple Street, Apt 3B with her dog.", { "address:42 Maple Street, Apt 3B" } },
    { "German address", "Bitte an Lindenstraße 14, 10969 Berlin.", { "address:Lindenstraße 14, 10969 Berlin" } },
    { "French address", "Envoyez au 12 rue de la Paix, 75002 Paris.", { "address:12 rue de la Paix, 75002 Paris" } },
    { "Spanish address", "Envíe la carta a Calle Mayor 25, 28013 Madrid.", { "address:Calle Mayor 25, 28013 Madrid" } },
    { "UK postcode after the town", "Send it to 14 Kingsley Road, Harrogate HG1 5JT by Monday.",
        { "address:14 Kingsley Road, Harrogate HG1 5JT" } },
    { "town before the sentence goes on", "We moved to 3 Old Mill Lane, Bradford-on-Avon last year.",
        { "address:3 Old Mill Lane, Bradford-on-Avon" } },
    { "Spanish address without a number", "La fábrica está en Camino de los Molinos s/n desde 1990.",
        { "address:Camino de los Molinos s/n" } },
    { "Spanish abbreviations and floor", "Mándelo a Pza. de España 4, 1.º C cuanto antes.",
        { "address:Pza. de España 4, 1.º C" } },
    { "particles inside a street's name", "Entregue en Calle Virgen de los Dolores 5, 2º A mañana.",
        { "address:Calle Virgen de los Dolores 5, 2º A" } },
    { "kilometre point", "Queda en Ctra. de Burgos, km 23 al norte.", { "address:Ctra. de Burgos, km 23" } },
    { "Catalan street", "El envío a Carrer de Mallorca 401, 3r 2a llegó.",
        { "address:Carrer de Mallorca 401, 3r 2a" } },
    { "German street with an article", "Die Praxis liegt in der Straße des Friedens 12 am Markt.",
        { "address:Straße des Friedens 12" } },
    { "street words stop at lower case", "He lives at 9 rue Cler depuis longtemps.", { "address:9 rue Cler" } },
    // German streets begin at the word before their street word, inside a hyphenated name, in capitals or
    // abbreviated, and among letters beyond Latin-1.
    { "German street after its adjective", "Wir wohnen seit Mai in der Berliner Straße 15 am Park.",
        { "address:Berliner Straße 15" } },
    { "hyphenated German street", "Die Firma sitzt an der Karl-Marx-Allee 3 in Berlin.",
        { "address:Karl-Marx-Allee 3" } },
    { "German street in capitals", "Lieferung an HAUPTSTRASSE 7, 34117 Kassel bitte.",
        { "address:HAUPTSTRASSE 7, 34117 Kassel" } },
    { "abbreviated German street", "Die Praxis ist in der Hauptstr. 5 im ersten Stock.", { "address:Hauptstr. 5" } },
    { "German street among other letters", "Das Lager liegt am Łąkowa-Weg 4 bei Görlitz.", { "address:Łąkowa-Weg 4" } },
    // An address runs from a flat before its number to the town after its postcode, whole, and to the country
    // after that; the sentence's next words stay out.
    { "flat and a comma before the number", "Our flat is at Flat 3, 17 Albion Terrace, Brighton BN2 9NA if you want.",
        { "address:Flat 3, 17 Albion Terrace, Brighton BN2 9NA" } },
    { "a flat without a street is none", "Flat 3 is empty and Unit 4 passed its tests.", {} },
    { "abbreviated street before the town", "Send it to 10 Downing St., London SW1A 2AA please.",
        { "address:10 Downing St., London SW1A 2AA" } },
    { "abbreviated street ends the sentence", "She moved to 5 Main St. Then she left.", { "address:5 Main St" } },
    { "state by its name", "Ship to 742 Evergreen Terrace, Springfield, Oregon 97403 soon.",
        { "address:742 Evergreen Terrace, Springfield, Oregon 97403" } },
    { "town without a comma before a postcode", "Post it to 14 Kingsley Road Harrogate HG1 5JT today.",
        { "address:14 Kingsley Road Harrogate HG1 5JT" } },
    { "a name after the street without a postcode", "She lives at 5 Oak Road Tom said.", { "address:5 Oak Road" } },
    { "Irish county", "Send it to 12 Main Street, Kinsale, Co. Cork by May.",
        { "address:12 Main Street, Kinsale, Co. Cork" } },
    { "German house number after Nr.", "Bitte an Hauptstraße Nr. 5, 10115 Berlin und Am Markt Nr. 2.",
        { "address:Hauptstraße Nr. 5, 10115 Berlin", "address:Am Markt Nr. 2" } },
    { "district and Dublin's number", "Her address is 27 Pembroke Road, Ballsbridge, Dublin 4.",
        { "address:27 Pembroke Road, Ballsbridge, Dublin 4" } },
    { "parade", "The office is at 5 Kings Parade, Cambridge CB2 1SJ.",
        { "address:5 Kings Parade, Cambridge CB2 1SJ" } },
    { "town named by its region", "Meine Adresse: Am Lindenhof 7, 79111 Freiburg im Breisgau",
        { "address:Am Lindenhof 7, 79111 Freiburg im Breisgau" } },
    { "town named by its river", "Bitte an Zeilweg 5, 60313 Frankfurt am Main seit Mai.",
        { "address:Zeilweg 5, 60313 Frankfurt am Main" } },
    { "a day after the town stays out", "Bitte an Lindenstraße 14, 10969 Berlin am Montag liefern.",
        { "address:Lindenstraße 14, 10969 Berlin" } },
    { "Austrian and Swiss postcodes", "Hauptstraße 5, A-1010 Wien oder Bahnhofstrasse 10, 8001 Zürich.",
        { "address:Hauptstraße 5, A-1010 Wien", "address:Bahnhofstrasse 10, 8001 Zürich" } },
    { "French town with its article", "Envoyez au 19 rue des Dames, 17000 La Rochelle avant lundi.",
        { "address:19 rue des Dames, 17000 La Rochelle" } },
    { "cedex", "Envoyez au 8 avenue Foch, 75116 Paris Cedex 16.", { "address:8 avenue Foch, 75116 Paris Cedex 16" } },
    { "postcode without a comma", "Écrivez au 14 avenue des Champs-Élysées 75008 Paris.",
        { "address:14 avenue des Champs-Élysées 75008 Paris" } },
    { "country after the town", "Adresse : 3 place Bellecour, 69002 Lyon, France.",
        { "address:3 place Bellecour, 69002 Lyon, France" } },
    { "Spanish town of several words", "Mándelo a Calle Mayor 3, 35001 Las Palmas de Gran Canaria.",
        { "address:Calle Mayor 3, 35001 Las Palmas de Gran Canaria" } },
    { "Gran Vía and a rambla", "En Gran Vía 28, 28013 Madrid y en Rambla de Catalunya 12.",
        { "address:Gran Vía 28, 28013 Madrid", "address:Rambla de Catalunya 12" } },
    { "house name and a range of numbers", "Flat 2, Rosebank House, 12-14 Mill Lane, Leeds LS6 2AF is ours.",
        { "address:Flat 2, Rosebank House, 12-14 Mill Lane, Leeds LS6 2AF" } },
    { "letterhead and ranges", "Lindenstraße 12-14 · 10969 Berlin | Calle Mayor, 12-14, 28013 Madrid",
        { "address:Lindenstraße 12-14 · 10969 Berlin", "address:Calle Mayor, 12-14, 28013 Madrid" } },
    { "a time after a street is no range", "Wir sind in der Hauptstraße 5 von 9-17 Uhr.", { "address:Hauptstraße 5" } },
    { "streets named after a day", "Calle 18 de Julio 45 y 12 rue du 4 Septembre, 75002 Paris.",
        { "address:Calle 18 de Julio 45", "address:12 rue du 4 Septembre, 75002 Paris" } },
    { "a day after a street's name is a date", "La reunión es en calle Mayor el 18 de julio.",
        { "address:calle Mayor", "date:18 de julio" } },
    // A Mexican grid's street named by its number and side, the consulting room in it and the town's quarter before the
    // postcode, and a Catalan warehouse, are the address's; a consulting room alone is none.
    { "a Mexican grid street with its room and quarter",
        "Nos vemos en Avenida 3 Poniente 1508, consultorio 12, Col. Centro, 72000 Puebla.",
        { "address:Avenida 3 Poniente 1508, consultorio 12, Col. Centro, 72000 Puebla" } },
    { "a Mexican street's inner flat", "Renta en Calle 2 Sur 310, interior 4, 72000 Puebla.",
        { "address:Calle 2 Sur 310, interior 4, 72000 Puebla" } },
    { "a Catalan warehouse", "Recollida a Carrer del Riu 8, nau 2, 25001 Lleida.",
        { "address:Carrer del Riu 8, nau 2, 25001 Lleida" } },
    { "a consulting room alone", "El consultorio 12 abre a las nueve.", {} },
    // A Catalan industrial estate opens the address of its street, and a street named alone after a day is one.
    { "a Catalan industrial estate", "Recollida al Polígon Les Comes, Carrer de la Forja 3, 08700 Igualada.",
        { "address:Polígon Les Comes, Carrer de la Forja 3, 08700 Igualada" } },
    { "a street named alone after a day", "Hay otro en Calle 16 de Septiembre, cerca del mercado.",
        { "address:Calle 16 de Septiembre" } },
    { "post boxes", "PO Box 1234, Springfield, IL 62704 or Postfach 10 12 34, 80001 München.",
        { "address:PO Box 1234, Springfield, IL 62704", "address:Postfach 10 12 34, 80001 München" } },
    // A Belgian letter's head writes the number after the street's name on the street's own line; in a sentence the
    // number after the name is not read as the house's.
    { "a Belgian street's line", "Atelier Verre\nRue des Fripiers 12\nOuvert le samedi",
        { "address:Rue des Fripiers 12" } },
    { "a Belgian street in a sentence", "La rue des Fripiers 12 fois par an.", { "address:rue des Fripiers" } },
    { "an Irish post box", "Write to PO Box 42, Galway H91 X2C4 from May.", { "address:PO Box 42, Galway H91 X2C4" } },
    { "French and Spanish post boxes", "BP 1234, 75001 Paris Cedex ou Apartado de Correos 123, 28080 Madrid.",
        { "address:BP 1234, 75001 Paris Cedex", "address:Apartado de Correos 123, 28080 Madrid" } },
    { "a firm's name and a contract's section are no post boxes", "BP 2024 results and apartado 3 del contrato.", {} },
    // Amounts grouped like phone numbers are money beside their currency; a phone next to one still counts.
    { "amounts beside their currency", "Der Preis beträgt 1.250.000 Euro, 2 500 000 EUR oder € 4 100 250.", {} },
    { "phone after an amount", "El presupuesto es de 1.250.000 euros; llame al 912 345 678.", { "phone:912 345 678" } },
    { "span of years", "The 2024-2025 plan replaces the 1998-2003 one; call 2025-3024 now.", { "phone:2025-3024" } },
    { "German area code after a slash", "Tel. 030 / 123 456 78 oder 0 89 / 12.", { "phone:030 / 123 456 78" } },
    { "a date with a slash is no area code", "Stand 12/2024 mit 3 Seiten.", {} },
    // A month and its year where something expires, and a stay over days of one month, are dates; the same month and
    // year on an invoice, and rooms numbered in a range, are not.
    { "a month and year that expire", "The card expires 08/2032; passport expiry: 02/2031.",
        { "date:08/2032", "date:02/2031" } },
    { "a month and year of an invoice", "Invoice 08/2032 is paid.", {} },
    { "days of one month", "Booked 12–14 June, open June 3-5, and vom 3.–5. März.",
        { "date:12–14 June", "date:June 3-5", "date:3.–5. März" } },
    { "rooms in a range", "Rooms 3–5 are free all of June.", {} },
    // The days of a stay joined by a word are one date; pages joined by one to a month's count stay none.
    { "days joined by a word", "Stay du 2 au 5 décembre, del 10 al 14 de noviembre and vom 20. bis 22. November.",
        { "date:2 au 5 décembre", "date:10 al 14 de noviembre", "date:20. bis 22. November" } },
    { "pages joined by a word", "Read pages 3 to 5 before the March review.", {} },
    // Two days of one month joined by "and" are one date, in the four languages; a version's last number, or a count,
    // before the joined day is no first day.
    { "two days of one month joined by and",
        "Shut on 20 and 21 June, les 19 et 20 juin, el 3 y 4 de mayo and am 3. und 4. Mai.",
        { "date:20 and 21 June", "date:19 et 20 juin", "date:3 y 4 de mayo", "date:3. und 4. Mai" } },
    { "a version or a count before a day joined by and", "Release 2.4 and 5 June; we sold 1,250 and 7 May.",
        { "date:5 June", "date:7 May" } },
    { "a version's last number is no first day", "Version 2.3 to 5 June, and 2.4 to 9 June.",
        { "date:5 June", "date:9 June" } },
    // The days as a diary shortens them belong to the date; the same letters as a word do not.
    // The longest weekday, day range and article a month's date takes before its month, and months beside a number
    // that is no day of theirs.
    { "widest reach before a month",
        "Offen von Donnerstag, den 3. bis Donnerstag, den 10. Dezember und am Donnerstag, den Dezember 11.",
        { "date:Donnerstag, den 3. bis Donnerstag, den 10. Dezember", "date:Donnerstag, den Dezember 11" } },
    { "a month named beside numbers that are not its days",
        "Q3 closed in March; the March 2025 plan and Hall 4 on Wednesday, the 21st of March, 10:30.",
        { "date:Wednesday, the 21st of March" } },
    { "a house's name of two words after The", "Post to The Old Rose Cottage, 4 Mill Lane, Leeds LS6 2AF by May.",
        { "address:The Old Rose Cottage, 4 Mill Lane, Leeds LS6 2AF" } },
    { "shortened weekdays", "Stand-up Tue 12 May, Weds 4 June, Di., 19. Mai, mar. 3 mars and mié. 4 de junio.",
        { "date:Tue 12 May", "date:Weds 4 June", "date:Di., 19. Mai", "date:mar. 3 mars", "date:mié. 4 de junio" } },
    { "a weekday's letters as a word", "We do 12 May and so 3 March, mar 3 mars.",
        { "date:12 May", "date:3 March", "date:3 mars" } },
    { "counts grouped in thousands", "We shipped 1 250 000 units and 12.500.000 parts.", {} },
    { "country dialled with zeros or in brackets", "Appelez le 0033 1 23 45 67 89 ou le (+34) 912 345 678.",
        { "phone:0033 1 23 45 67 89", "phone:(+34) 912 345 678" } },
    { "day of a month", "We met on the 3rd of March.", { "date:3rd of March" } },
    { "a count of a thing is no date", "She ate 3 of Mars bars and 2 of May's scones.", {} },
    // A British flat before its house number, and German towns named after their river or region, whose particle a
    // sentence's next words do not take.
    { "flat before the number", "Post it to Flat 2, 41 Elm Grove, Leeds LS6 2AF please.",
        { "address:Flat 2, 41 Elm Grove, Leeds LS6 2AF" } },
    { "flat word alone", "The flat 2 floors up at 41 Elm Grove is let.", { "address:41 Elm Grove" } },
    { "German town by its river", "Lieferung an Oderstraße 4, 15230 Frankfurt an der Oder bitte.",
        { "address:Oderstraße 4, 15230 Frankfurt an der Oder" } },
    { "German town and its region", "Bitte an Im Winkel 3, 79098 Freiburg im Breisgau senden.",
        { "address:Im Winkel 3, 79098 Freiburg im Breisgau" } },
    { "German town then the sentence", "Bitte an Lindenweg 2, 10115 Berlin im Mai liefern.",
        { "address:Lindenweg 2, 10115 Berlin" } },
    // A house known by its name, or a firm's unit on an estate, has no number: a UK postcode after its places makes
    // it an address, and a street and towns without one, or with a code of another shape, stay unflagged.
    { "named house without a number", "Property: The Old Forge, Church Lane, Little Snoring, Fakenham NR21 0JE",
        { "address:The Old Forge, Church Lane, Little Snoring, Fakenham NR21 0JE" } },
    { "unit on an estate", "Send it to Unit 4, Riverside Industrial Estate, Leeds LS11 5TT today.",
        { "address:Unit 4, Riverside Industrial Estate, Leeds LS11 5TT" } },
    { "named houses before postcodes of each length",
        "Rose Cottage, Mill Lane, London SW1A 2AA and The Mill, Canal Street, Manchester M1 3HE.",
        { "address:Rose Cottage, Mill Lane, London SW1A 2AA", "address:The Mill, Canal Street, Manchester M1 3HE" } },
    // The lane walked down is a street, but no postcode makes the towns after it its address.
    { "street and towns without a postcode", "We walked down Church Lane, Little Snoring, after lunch.",
        { "address:Church Lane" } },
    { "an estate and its town without a postcode", "We parked at Riverside Industrial Estate, Leeds, on Monday.", {} },
    { "a code of another shape after a street's name", "Memory Lane, Upgrade Road RAM 8GB is the bundle.", {} },
    // A yard is a street, the number after "Unit" is the unit's, and a house known by its name needs no street of a
    // kind before the postcode; without a postcode the same places stay unflagged.
    { "a yard with its number", "Deliver to 5 Brewery Yard, Alnwick NE66 1AB on Monday.",
        { "address:5 Brewery Yard, Alnwick NE66 1AB" } },
    { "a unit before a street without a number", "Invoice to Unit 12, Foundry Yard, Hexham NE46 3AB.",
        { "address:Unit 12, Foundry Yard, Hexham NE46 3AB" } },
    { "a named house on a street of no kind", "Post: Holly Cottage, Low Fold, Ambleside LA22 0AB, by Friday.",
        { "address:Holly Cottage, Low Fold, Ambleside LA22 0AB" } },
    { "a named house without a postcode", "Holly Cottage, Low Fold, Ambleside is lovely in May.", {} },
    // A venue's name before its street is the venue's, not the address's, while a house's kind keeps its name in;
    // streets of the rarer British kinds, a flat's building of any name, a floor, a town "upon" its river and the
    // country close an address as the common ones do. A number before a colour or a view is no address.
    { "a venue before its street", "Venue: The Grain Store, Station Approach, Malton YO17 7DE.",
        { "address:Station Approach, Malton YO17 7DE" } },
    { "a house's kind before its street", "Post: The Old Granary, Kiln Lane, Malton YO17 7DE.",
        { "address:The Old Granary, Kiln Lane, Malton YO17 7DE" } },
    { "a hall the sentence names with its article", "Rehearsals move to the Victoria Hall, Kiln Lane, Malton YO17 7DE.",
        { "address:Kiln Lane, Malton YO17 7DE" } },
    { "a floor the sentence names with its article",
        "We sit on the Third Floor, Kiln House, 2 Kiln Lane, Malton YO17 7DE.",
        { "address:Third Floor, Kiln House, 2 Kiln Lane, Malton YO17 7DE" } },
    { "the rarer kinds of British street", "Send it to 4 Abbey Chase, Bury BL8 2QR or 17 Beacon Brow, Ripon.",
        { "address:4 Abbey Chase, Bury BL8 2QR", "address:17 Beacon Brow, Ripon" } },
    { "a flat in a building of any name", "Keys for Flat 6, The Maltings, 3 Quay Street, Bristol BS1 4DB are here.",
        { "address:Flat 6, The Maltings, 3 Quay Street, Bristol BS1 4DB" } },
    { "a floor before a building is the firm's before it",
        "Grey Design, Second Floor, The Lead Works, 22 Grey Street, Newcastle upon Tyne NE1 6AE, England.",
        { "address:The Lead Works, 22 Grey Street, Newcastle upon Tyne NE1 6AE, England" } },
    // After a venue's name and a comma, a floor or a building's part right before the street opens the address in
    // each language; after a word that says where a home is in the building, it stays out.
    { "a floor after a venue opens the address",
        "Desks at The Loom, 2nd Floor, 14 Mill Street, Bristol BS1 4DJ; Coworking Nord, Gebäude C, 3. OG, Kaiserring "
        "12, 68161 Mannheim; Atelier Sud, 2e étage, 9 rue des Carmes, 31000 Toulouse; Espacio Luz, Planta 3, Calle "
        "Mayor 12, 28013 Madrid.",
        { "address:2nd Floor, 14 Mill Street, Bristol BS1 4DJ",
            "address:Gebäude C, 3. OG, Kaiserring 12, 68161 Mannheim",
            "address:2e étage, 9 rue des Carmes, 31000 Toulouse", "address:Planta 3, Calle Mayor 12, 28013 Madrid" } },
    { "a floor after a word describes the home",
        "Wohnung im 2. OG links, Zeppelinstraße 17, 73730 Esslingen; appartement au 3e étage, 27 rue Paul-Bert, "
        "69003 Lyon; piso 4º izda., Calle San Vicente 21, 46002 Valencia.",
        { "address:Zeppelinstraße 17, 73730 Esslingen", "address:27 rue Paul-Bert, 69003 Lyon",
            "address:Calle San Vicente 21, 46002 Valencia" } },
    // A street's name read whole by a later row holds the shorter reading an earlier row made of its tail.
    { "a German street opened by its preposition", "Die Praxis, Am Stadtgraben 8, 48143 Münster, ruft an.",
        { "address:Am Stadtgraben 8, 48143 Münster" } },
    { "a Portuguese street and postcode", "Hotel: Casa Azul, Rua Augusta 41, 1100-053 Lisboa; the 41 Rua buses.",
        { "address:Rua Augusta 41, 1100-053 Lisboa" } },
    { "a floor alone opens an address", "Our office: Second Floor, 22 Grey Street, Newcastle upon Tyne NE1 6AE.",
        { "address:Second Floor, 22 Grey Street, Newcastle upon Tyne NE1 6AE" } },
    { "a village, its town and county, and a post box's town before the postcode",
        "Post: 12 Church Lane, Little Snoring, Fakenham, Norfolk NR21 0JE or PO Box 4521, Leeds, LS1 9ZZ.",
        { "address:12 Church Lane, Little Snoring, Fakenham, Norfolk NR21 0JE",
            "address:PO Box 4521, Leeds, LS1 9ZZ" } },
    { "a German building and towns by their river",
        "An Lindenstraße 14, Gebäude B, 60313 Frankfurt/Main und Hauptstraße 3, "
        "79104 Freiburg i. Br. senden.",
        { "address:Lindenstraße 14, Gebäude B, 60313 Frankfurt/Main",
            "address:Hauptstraße 3, 79104 Freiburg i. Br." } },
    { "a French sorting box and a Spanish estate and floor",
        "Écrire au 12 rue de la Gare, CS 80012, 75001 Paris Cedex 01 ; enviar a Pol. Ind. Las Arenas, nave 4, 46910 "
        "Alfafar o a Calle Mayor 3, entlo., 50001 Zaragoza.",
        { "address:12 rue de la Gare, CS 80012, 75001 Paris Cedex 01",
            "address:Pol. Ind. Las Arenas, nave 4, 46910 Alfafar", "address:Calle Mayor 3, entlo., 50001 Zaragoza" } },
    { "a Scottish flat by its floor and door", "Keys for Flat 2/1, 34 Byres Road, Glasgow G11 5RD are here.",
        { "address:Flat 2/1, 34 Byres Road, Glasgow G11 5RD" } },
    { "a flat and its floor before a building", "Let: Flat 7, 3rd Floor, Linden Court, 5 Bishopsgate, Norwich NR1 4AA.",
        { "address:Flat 7, 3rd Floor, Linden Court, 5 Bishopsgate, Norwich NR1 4AA" } },
    { "a building by its kind before the number", "Studio Nine, The Pen Works, 21 Frederick Street, Birmingham B1 3HE.",
        { "address:The Pen Works, 21 Frederick Street, Birmingham B1 3HE" } },
    { "a way of one word needs its town",
        "Post to 12 Kingsway, Gateshead or Kingsway, Hove BN3 2WA; we run 2 Gateway servers.",
        { "address:12 Kingsway, Gateshead", "address:Kingsway, Hove BN3 2WA" } },
    { "a venue's kind and a converted building",
        "Ship to Fernleigh Primary School, Coppice Lane, Tamworth B78 3PL or The "
        "Old Chapel, Bank Street, Hebden Bridge HX7 8EE.",
        { "address:Coppice Lane, Tamworth B78 3PL", "address:The Old Chapel, Bank Street, Hebden Bridge HX7 8EE" } },
    { "a level and a bay before a building",
        "Deliver to Level 5, Cotton Exchange, Old Hall Street, Liverpool L3 9JR and "
        "Bay 4, Eastwood Trading Estate, Rotherham S65 1SU.",
        { "address:Level 5, Cotton Exchange, Old Hall Street, Liverpool L3 9JR",
            "address:Bay 4, Eastwood Trading Estate, Rotherham S65 1SU" } },
    // A numbered studio, arch, dock or stall before the street is the post's unit, as a flat is, and so is a flat named
    // by where it is in the house; the same words in a sentence without a street after them are none, and a stall's
    // number is never read as the house's.
    { "a studio, an arch, a dock or a basement flat before the street",
        "Deliver to Studio 4, The Leathermarket, Weston Street, London SE1 3ER, Arch 5, Tooley Street, London SE1 "
        "2TF, Dock 7, Harbour Trading Estate, Tilbury RM18 7AA and Basement Flat, 40 Cathcart Road, London SW10 9JQ.",
        { "address:Studio 4, The Leathermarket, Weston Street, London SE1 3ER",
            "address:Arch 5, Tooley Street, London SE1 2TF", "address:Dock 7, Harbour Trading Estate, Tilbury RM18 7AA",
            "address:Basement Flat, 40 Cathcart Road, London SW10 9JQ" } },
    { "a stall's number and rooms in a sentence",
        "Kiosk 5, Grainger Market, Newcastle NE1 5QQ; the review moved to Room 4 on the second floor; Studio 2 is "
        "booked.",
        { "address:Kiosk 5, Grainger Market, Newcastle NE1 5QQ" } },
    // Whom the post goes through opens the address it is left at; "Chez" before a restaurant's name is no home, so
    // only a title after it makes it someone's.
    { "whom the post goes through",
        "Lieferadresse: c/o Atelier Nord, Hinterhaus, 2. OG, Weserstraße 40, 12045 Berlin; adresse : Chez Mme Lefort, "
        "Bât. C, 4 allée des Pins, 33700 Mérignac.",
        { "address:c/o Atelier Nord, Hinterhaus, 2. OG, Weserstraße 40, 12045 Berlin",
            "address:Chez Mme Lefort, Bât. C, 4 allée des Pins, 33700 Mérignac" } },
    { "a restaurant named after chez", "Avis : Chez Mémé, 12 rue Oberkampf, 75011 Paris.",
        { "address:12 rue Oberkampf, 75011 Paris" } },
    // A Berlin block's courtyard after the number, its wing with its side before the street, a Spanish building and
    // its floor before the street, and a Galician town opened by its article.
    { "a courtyard, a wing's side, a Spanish building and a Galician town",
        "Post an Pannierstraße 9, Hinterhof, 12047 Berlin; neu: Seitenflügel links, Oranienstraße 185, 10999 Berlin; "
        "envío: Edificio Sol, 3.º derecha, Calle Mayor 8, 28013 Madrid; o Calle Real 3, 1.º D, 15003 A Coruña.",
        { "address:Pannierstraße 9, Hinterhof, 12047 Berlin",
            "address:Seitenflügel links, Oranienstraße 185, 10999 Berlin",
            "address:Edificio Sol, 3.º derecha, Calle Mayor 8, 28013 Madrid",
            "address:Calle Real 3, 1.º D, 15003 A Coruña" } },
    // A block's door before its floor, a Galician estate, a Catalan ground floor and attic, and a French business
    // zone's plot without a street; the zone named in a sentence without its postcode is none.
    { "a block's door, a Galician estate, Catalan floors and a zone's plot",
        "Edificio Sil, portal 3, 2º A, Rúa Nova 14, 27001 Lugo; Polígono do Ceao, rúa da Prata 8, 27003 Lugo; Carrer "
        "de Sants 90, baixos, 08014 Barcelona; Carrer Nou 2, àtic, 25001 Lleida; Zone artisanale des Landes, lot 4, "
        "35510 Cesson. La ZA des Landes ferme le lundi.",
        { "address:Edificio Sil, portal 3, 2º A, Rúa Nova 14, 27001 Lugo",
            "address:Polígono do Ceao, rúa da Prata 8, 27003 Lugo",
            "address:Carrer de Sants 90, baixos, 08014 Barcelona", "address:Carrer Nou 2, àtic, 25001 Lleida",
            "address:Zone artisanale des Landes, lot 4, 35510 Cesson" } },
    // A letter's head puts the parts of its address on lines of their own; the same words inside a sentence, and a
    // year before a heading's word, are no address.
    { "an address on the lines of a letter's head",
        "Unit 12, Tannery Yard\nAshby Road\nLoughborough LE11 3AB\n"
        "50667 Köln\nSK11 6NE\n2025 Roadmap\nThe Yard is shut.",
        { "address:Unit 12, Tannery Yard", "address:Ashby Road", "address:Loughborough LE11 3AB", "address:50667 Köln",
            "address:SK11 6NE" } },
    { "a unit or a building's part and its floor on a line of their own",
        "Unit 4, The Sidings\nHinterhaus, 3. OG\nBâtiment B, 1er étage\nUnit 4 of the course is hard.\nLevel 3",
        { "address:Unit 4, The Sidings", "address:Hinterhaus, 3. OG", "address:Bâtiment B, 1er étage" } },
    // A flat's line in German, French or Spanish, and a ground floor's without a number; in a sentence the same words
    // are none.
    { "a flat and a ground floor on lines of their own",
        "Wohnung 12\nAppartement 4B\nErdgeschoss links\nDie Wohnung 12 ist hell, das Erdgeschoss links auch.",
        { "address:Wohnung 12", "address:Appartement 4B", "address:Erdgeschoss links" } },
    // A postcode under its label stands for the address a form asks for; the same code in a sentence is none.
    { "a postcode under its label", "Billing postcode S1 4QD; Post code: LS6 1PA; the SW1A 1AA area.",
        { "address:S1 4QD", "address:LS6 1PA" } },
    // French and Spanish streets named without their number are addresses where they stand, and the number after them
    // keeps the whole address in one.
    { "French and Spanish streets without a number",
        "La passerelle de l'allée des Saules et le bar de la Calle del Almendro; écrire au 8 rue de la Monnaie, 2e "
        "étage, 59800 Lille.",
        { "address:allée des Saules", "address:Calle del Almendro",
            "address:8 rue de la Monnaie, 2e étage, 59800 Lille" } },
    { "a street's number after a comma", "En la calle Mayor, 5, 2º B vive ella.", { "address:calle Mayor, 5, 2º B" } },
    // A French street of any kind without its number is the whole address before its postcode and town; without them
    // a square is only a square.
    { "a French street without a number before its postcode",
        "Rendez-vous place du Marché, 21000 Dijon ou route de Lyon, 38000 Grenoble ; la place du Marché est pleine.",
        { "address:place du Marché, 21000 Dijon", "address:route de Lyon, 38000 Grenoble",
            "address:place du Marché" } },
    { "a Spanish street without a number before its postcode",
        "Reserva en Plaza Mayor, 40001 Segovia o en la calle Mayor 5, 28013 Madrid; la plaza Mayor está llena.",
        { "address:Plaza Mayor, 40001 Segovia", "address:calle Mayor 5, 28013 Madrid", "address:plaza Mayor" } },
    // A postcode and its town after a name and a number make an address of a street of any name; without them, or
    // after another name and a comma, which may be a firm's, the same words stay out.
    { "streets of any name before their postcode",
        "Liefern an Jungfernstieg 7, 20354 Hamburg; écrire au 12 Grande Rue, 25000 Besançon; post to 3 The Pavement, "
        "Clapham SW4 0HY.",
        { "address:Jungfernstieg 7, 20354 Hamburg", "address:12 Grande Rue, 25000 Besançon",
            "address:3 The Pavement, Clapham SW4 0HY" } },
    { "streets of any name without their postcode or after a name",
        "Jungfernstieg 7 ist schön; Hanse Umzüge, Brooktorkai 20, 20457 Hamburg; Item 4 of 12 Grande Rue.", {} },
    { "a number before a colour or a view", "We need 3 Forest Green tins and 2 Street View images.", {} },
    // A French business zone, residence or building before the number opens the address, and a hamlet's place stands
    // for a street before its postcode; the same words without a street or a postcode after them are none.
    { "a business zone before the street", "Livrer à ZI du Moulin Neuf, 8 rue Gutenberg, 44800 Saint-Herblain.",
        { "address:ZI du Moulin Neuf, 8 rue Gutenberg, 44800 Saint-Herblain" } },
    { "a residence and its building", "Écrire à Résidence Les Tilleuls, bât. C, 5 allée des Pins, 38000 Grenoble.",
        { "address:Résidence Les Tilleuls, bât. C, 5 allée des Pins, 38000 Grenoble" } },
    { "a hamlet's place", "Adresse : Lieu-dit Les Granges, 24260 Le Bugue.",
        { "address:Lieu-dit Les Granges, 24260 Le Bugue" } },
    { "a zone and a hamlet without a street or a postcode",
        "Rendez-vous à la ZA des Landes, 14 heures, puis au lieu-dit Les Granges.", {} },
    // Spanish streets of the rarer kinds and one without a number after a comma; a climb of some degrees is no street.
    { "Spanish streets of the rarer kinds",
        "Envíelo a Calzada de Castro 12, 09001 Burgos o a Plaza del Ayuntamiento, s/n, 28801 Alcalá de Henares.",
        { "address:Calzada de Castro 12, 09001 Burgos",
            "address:Plaza del Ayuntamiento, s/n, 28801 Alcalá de Henares" } },
    { "a climb is no street", "La subida de 12 grados cansa.", {} },
    // German streets on a bank or a causeway, and the part of a block or the floor without a number; a platform's
    // number is no street's.
    { "German streets of the rarer kinds with their block and floor",
        "Post an Tempelhofer Ufer 17, Hinterhaus, 10963 Berlin und Elbchaussee 8, 3. OG, 22763 Hamburg.",
        { "address:Tempelhofer Ufer 17, Hinterhaus, 10963 Berlin", "address:Elbchaussee 8, 3. OG, 22763 Hamburg" } },
    { "a floor and its side after the number",
        "Lieferung an Hauptstr. 5a, 3. OG rechts, 70173 Stuttgart; die Wohnung "
        "im 2. OG links ist frei.",
        { "address:Hauptstr. 5a, 3. OG rechts, 70173 Stuttgart" } },
    { "a platform is no street", "Der Zug fährt am Bahnsteig 3 ab.", {} },
    // Austria names streets as rows of houses, banks and belts; a table's row and its number are none.
    { "Austrian rows and belts",
        "Lieferung an Industriezeile 12, Halle C, 4020 Linz und Margaretengürtel 40, 1050 Wien; die Zeile 4 fehlt.",
        { "address:Industriezeile 12, Halle C, 4020 Linz", "address:Margaretengürtel 40, 1050 Wien" } },
    // A German street named alone after its article is the one the sentence speaks of; a kind of road, and a street
    // after the words that say where on it, which the names' reading has, are none.
    { "a German street after its article",
        "Die Kirchstraße ist gesperrt, der Umbau der Goethestraße dauert; die Landstraße ist glatt, sie wohnt in der "
        "Gartenstraße.",
        { "address:Kirchstraße", "address:Goethestraße" } },
    // A street of two words after the article a noun or a word of where puts before it ("hinter der", "Sperrung
    // der") is one too; at a sentence's start and after "in der" the names' reading has it.
    { "a German street of two words after its article",
        "Wir parken hinter der Weidener Straße, die Sanierung der Hohe Gasse dauert; in der Freiburger Straße nicht.",
        { "address:Weidener Straße", "address:Hohe Gasse" } },
    { "a German street of two words opening the sentence", "Die Weidener Straße wird gesperrt.", {} },
    // A street named after someone joins the names with hyphens and capitalises its kind after the last.
    { "a German street of hyphened names after its article",
        "Die Zufahrt läuft über die Carl-Benz-Straße, die Umgehungsstraße ist zu.", { "address:Carl-Benz-Straße" } },
    // A later address's stretch reaching back over an earlier one leaves the word before that one outside it.
    { "the word before an address another follows",
        "Umzug: Abholung Gohliser Straße 8, 04105 Leipzig, Ziel Am Rosental 2, Hinterhaus, 04109 Leipzig.",
        { "address:Gohliser Straße 8, 04105 Leipzig", "address:Am Rosental 2, Hinterhaus, 04109 Leipzig" } },
    // A hall, a business yard, an industrial estate, a numbered building and a building's floor before the street
    // open the address; a hall alone is none.
    { "a business yard and its hall", "Lieferung an Gewerbehof Nord, Halle 2, Brunnenweg 5, 49084 Osnabrück.",
        { "address:Gewerbehof Nord, Halle 2, Brunnenweg 5, 49084 Osnabrück" } },
    { "a hall alone", "Die Halle 2 ist ab Montag geschlossen.", {} },
    // A flat or an apartment, with its building, opens the address after it whatever its street is called.
    { "a flat and its building before a street of no kind", "Post to Flat 3, Weir House, 9 The Strand, Exeter EX1 1AA.",
        { "address:Flat 3, Weir House, 9 The Strand, Exeter EX1 1AA" } },
    { "an apartment before its block", "Send it to Apartment 4, Block B, Harbour Court, Cork T12 X2C4.",
        { "address:Apartment 4, Block B, Harbour Court, Cork T12 X2C4" } },
    { "an industrial estate before its street",
        "Entrega en la nave del Polígono El Prado, calle Herreros 14, 06800 Mérida.",
        { "address:Polígono El Prado, calle Herreros 14, 06800 Mérida" } },
    { "a numbered building on an estate", "Deliver to Goods In, Building 4, Kingsway Business Park, Oldham OL16 4NQ.",
        { "address:Building 4, Kingsway Business Park, Oldham OL16 4NQ" } },
    { "a French building and its floor",
        "Livraison à Immeuble Le Phare, 3e étage, 8 boulevard Vivier Merle, 69003 Lyon, merci.",
        { "address:Immeuble Le Phare, 3e étage, 8 boulevard Vivier Merle, 69003 Lyon" } },
    { "a Spanish building and its floor by its word",
        "Clases en Edificio Sol, 2.ª planta, Avenida de la Constitución 21, 41001 Sevilla.",
        { "address:Edificio Sol, 2.ª planta, Avenida de la Constitución 21, 41001 Sevilla" } },
    // A town of two names where the clause ends after it; a noun after a town goes on the sentence.
    { "a town of two names", "Entrega en calle Real 14, 41703 Dos Hermanas. Gracias.",
        { "address:calle Real 14, 41703 Dos Hermanas" } },
    { "a noun after a town", "Bitte an Lindenstraße 4, 10969 Berlin Kisten liefern.",
        { "address:Lindenstraße 4, 10969 Berlin" } },
    // A number its clause labels as an order's, a version's or a section's is no house's; a label before an earlier
    // comma names another number, and a postcode's label its postcode.
    { "a labelled number before a street's name",
        "Order 4521 Oak Street Blend is sold out; see section 4 Park Avenue of the guide.", {} },
    { "a label before an earlier comma", "Invoice 2024-118, 12 Mill Lane, Leeds LS1 4AP.",
        { "address:12 Mill Lane, Leeds LS1 4AP" } },
    // Austrian staircases and doors after slashes, a Dutch floor and postcode, and a street named by its ordinal.
    { "Austrian doors after slashes",
        "Wir wohnen in der Mariahilfer Straße 45/Stiege 2/Top 5, 1060 Wien; Büro Hauptstraße 12/3/7, 8010 Graz.",
        { "address:Mariahilfer Straße 45/Stiege 2/Top 5, 1060 Wien", "address:Hauptstraße 12/3/7, 8010 Graz" } },
    { "a Dutch floor and postcode", "Ons adres is Oudegracht 44-3hoog, 3511 AR Utrecht.",
        { "address:Oudegracht 44-3hoog, 3511 AR Utrecht" } },
    { "a Dutch postcode needs its letters", "Kamer 12, 3511 bezoekers kwamen.", {} },
    { "streets named by their ordinal",
        "Ship to 350 5th Ave, Suite 3300, New York, NY 10118 or 12 W 42nd Street, New York, NY 10036.",
        { "address:350 5th Ave, Suite 3300, New York, NY 10118", "address:12 W 42nd Street, New York, NY 10036" } },
    { "an ordinal floor is no street", "Meet me on the 2nd floor at 10.", {} },
    // A full stop without its blank ends the address inside the word; an abbreviation's keeps the name whole.
    { "a sentence's stop without its blank", "We moved to 12 Elm Street, Springfield.The office opens Monday.",
        { "address:12 Elm Street, Springfield" } },
    { "an abbreviation's stop inside a town", "Post to 3 Fore Street, St.Ives TR26 1AB.",
        { "address:3 Fore Street, St.Ives TR26 1AB" } },
    // A word of the next line after a town is none of it.
    { "a new line after a town", "Send to 3 Mill Lane, Bath\nthanks a lot.", { "address:3 Mill Lane, Bath" } },
    // A flat's, a residence's or an estate's line in a letter's head with the flats in it; a unit's line is none.
    { "a flat's line", "Ms Adjei\nFlat 7\nThe Old Dairy", { "address:Flat 7" } },
    { "a residence's and an estate's lines", "Résidence Les Tilleuls\nUrbanización Los Pinos, portal 3, 4.º A",
        { "address:Résidence Les Tilleuls", "address:Urbanización Los Pinos, portal 3, 4.º A" } },
    { "a unit's line", "Unit 3\nSafety at work", {} },
    // A French address's building parts before its street in any order, and a named house, estate, tower or
    // residence before them; a part a sentence speaks of after a word opens none.
    { "a French flat and its staircase before the street",
        "Adresse : Appartement 12, escalier B, 7 rue des Tanneurs, 67000 Strasbourg.",
        { "address:Appartement 12, escalier B, 7 rue des Tanneurs, 67000 Strasbourg" } },
    { "a French building and its flat before the street", "Code 4521B, Bâtiment A, Appt 3, 12 rue Lepic, 75018 Paris.",
        { "address:Bâtiment A, Appt 3, 12 rue Lepic, 75018 Paris" } },
    { "a French estate before a street without its number",
        "Le gîte est au Domaine des Pins, route de Lacanau, 33680 Le Porge.",
        { "address:Domaine des Pins, route de Lacanau, 33680 Le Porge" } },
    { "a French tower before a range of numbers",
        "Livraison : Tour Oxygène, 10-12 boulevard Marius Vivier Merle, 69003 Lyon.",
        { "address:Tour Oxygène, 10-12 boulevard Marius Vivier Merle, 69003 Lyon" } },
    { "a French residence before the building the street row reads",
        "Le cabinet : Les Jardins de l'Étoile, bât. 2, 15 avenue Victor Hugo, 75016 Paris.",
        { "address:Les Jardins de l'Étoile, bât. 2, 15 avenue Victor Hugo, 75016 Paris" } },
    { "a French flat's size is no number of it", "Appartement T3, Apt 12, 5e étage, 48 rue Solférino, 59000 Lille.",
        { "address:Apt 12, 5e étage, 48 rue Solférino, 59000 Lille" } },
    // Whom the post goes through before the house's number, a block before its building's name, and a Spanish
    // promenade named alone; a block a sentence speaks of opens no address.
    { "care of before the house's number", "Correspondence to c/o 19 Kelvin Drive, Glasgow G20 8QG.",
        { "address:c/o 19 Kelvin Drive, Glasgow G20 8QG" } },
    { "a block before its building's name",
        "They deliver to the depot at Block C, Hillington Park, 9 Montrose Avenue, "
        "Glasgow G52 4LA.",
        { "address:Block C, Hillington Park, 9 Montrose Avenue, Glasgow G52 4LA" } },
    { "a block a sentence speaks of", "Block 2 of the course, 9 Montrose Avenue, Glasgow G52 4LA.",
        { "address:9 Montrose Avenue, Glasgow G52 4LA" } },
    // A suite numbered by its floor, and a gate, a door or an entrance named before the street as a unit is, whose
    // number is no house's; a gate a journey speaks of is none.
    { "a suite numbered by its floor",
        "Our office moved to Suite 4.02, Capital House, 25 Chapel Street, London NW1 5DH.",
        { "address:Suite 4.02, Capital House, 25 Chapel Street, London NW1 5DH" } },
    { "a gate before its street", "Pick-up from Gate 3, Dock Road, Tilbury RM18 7EH.",
        { "address:Gate 3, Dock Road, Tilbury RM18 7EH" } },
    { "a gate a journey speaks of", "Boarding at Gate 3, then Terminal 2 for the bus.", {} },
    { "a Spanish promenade named alone", "La antigua oficina de Alameda Recalde cierra en agosto.",
        { "address:Alameda Recalde" } },
    // The kinds of way La Poste knows, written out or shortened; a number before a word of no way stays out.
    { "French ways of more kinds and their short forms",
        "Au 14 montée du Gourguillon, 69005 Lyon ; 3 pl. Bellecour, 69002 Lyon ; 9 imp. des Roses, 44000 Nantes.",
        { "address:14 montée du Gourguillon, 69005 Lyon", "address:3 pl. Bellecour, 69002 Lyon",
            "address:9 imp. des Roses, 44000 Nantes" } },
    { "a number before no way", "Il reste 12 places libres et 3 cités en lice.", {} },
    { "a French flat a sentence speaks of", "Il loue un appartement 3 pièces, 12 rue Lepic, 75018 Paris.",
        { "address:12 rue Lepic, 75018 Paris" } },
    // A square or a path named without its number before its name; "sur place" is none.
    { "a French square named alone", "Le marché a lieu place des Lices ; Lundi place du Parlement.",
        { "address:place des Lices", "address:place du Parlement" } },
    { "a French place that is no square", "Le repas est servi sur place Samedi et en place Lundi.", {} },
    // A floor's line with its building, and the lines of a building's parts in German, French, Spanish and Dutch
    // postcodes; a list's heading and a floor a sentence speaks of are none.
    { "a floor's and a building's parts' lines",
        "2nd Floor, Maple House\nStiege 2, Top 5\nEntrée B, 2e étage\nEscalera B, 3º 2ª\n1015 CJ Amsterdam",
        { "address:2nd Floor, Maple House", "address:Stiege 2, Top 5", "address:Entrée B, 2e étage",
            "address:Escalera B, 3º 2ª", "address:1015 CJ Amsterdam" } },
    { "a list's heading and a floor in a sentence", "Top 5\nThe second floor is closed today.", {} },
    // A Galician or Portuguese street named alone with its article.
    { "a Galician street alone", "Recogida de enseres en la Rúa da Raíña el lunes.", { "address:Rúa da Raíña" } },
    // A street named without its number is one where something is on it; a lane one goes down in memory, a drive
    // files are on and a district stay out. A street joined to one so named is one too, an album after a street's
    // name is none.
    { "streets joined and a gate left onto one",
        "Bins on Brook Lane and Mill Close move; someone leaves the gate open onto Whitmore Road.",
        { "address:Brook Lane", "address:Mill Close", "address:Whitmore Road" } },
    { "an album after a street's name", "We played Abbey Road and Let It Be all night.", {} },
    { "a street things are on", "The bins on Tanners Lane are emptied on Tuesdays.", { "address:Tanners Lane" } },
    { "a street and its town", "We met on Quarry Road, Kendal at noon.", { "address:Quarry Road, Kendal" } },
    { "streets of no address", "A trip down Memory Lane, saved on Google Drive, from Notting Hill.", {} },
    { "a street after the words that say where", "Your permit for Laburnum Road, the shop opposite Kiln Lane.",
        { "address:Laburnum Road", "address:Kiln Lane" } },
    { "a street named by its gate", "Parking on Abbey Foregate; the talk on Data Aggregate and to Team Delegate.",
        { "address:Abbey Foregate" } },
    // English words ending like a German street are none, and a German street's number is whole.
    { "a word ending in -ring before digits", "Please ring 01632 960 483 about the card expiring 09/29.",
        { "phone:01632 960 483" } },
    { "a German street ending in -ring", "Wir wohnen am Kaiserring 12, 68161 Mannheim.",
        { "address:Kaiserring 12, 68161 Mannheim" } },
    // No house number starts with 0: an area code after "Ring" is a phone's, which the street would cut in two.
    { "an area code after the verb ring", "Ring 0161 496 0000 (option 2) or write to Am Ring 5, 10115 Berlin.",
        { "phone:0161 496 0000", "address:Am Ring 5, 10115 Berlin" } },
    // A flat is numbered or lettered in capitals; the words after "flat" are no flat.
    { "the flat at a number", "She has the keys to the flat at 41 Spital Street, Dartford DA1 2DR.",
        { "address:41 Spital Street, Dartford DA1 2DR" } },
    { "the flat above a shop", "It is at 12 Mill Lane, flat above the bakery.", { "address:12 Mill Lane" } },
    { "US street with its quarter", "Ship to 1600 Pennsylvania Avenue NW, Washington, DC 20500 now.",
        { "address:1600 Pennsylvania Avenue NW, Washington, DC 20500" } },
    { "a word in capitals after a street", "Meet at 5 Oak Road NEXT week.", { "address:5 Oak Road" } },
    // A year after a comma or "del", a date hyphenated throughout, and the months' short forms in French and Austrian
    // German; a hyphenated lot code and a year that is no number stay out.
    { "year after a comma or del, hyphenated and short months",
        "On 14 March, 2025, 3-Mar-2025, el 3 de enero del 2025, le 2 janv. 2025, am 3. Jänner 2025.",
        { "date:14 March, 2025", "date:3-Mar-2025", "date:3 de enero del 2025", "date:2 janv. 2025",
            "date:3. Jänner 2025" } },
    { "lot code and a year in words", "Lot 3-Mar-B7 left el 3 de enero del año pasado.", { "date:3 de enero" } },
    { "link", "See https://example.org/a?b=1, then www.example.com.",
        { "link:https://example.org/a?b=1", "link:www.example.com" } },
};

INSTANTIATE_TEST_SUITE_P(Shapes, PatternDataDetectorTable, ::testing::ValuesIn(detectorCases),
    [](const ::testing::TestParamInfo<DetectorCase>& info) {
        std::string name = info.param.name;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Every ending of a German street's name, as written, in capitals, and with the letters that lower from beyond ASCII
// (the capital sharp s, the Kelvin sign for "k"); and words that end in a part of one of them, or in one of them with a
// letter more, are none.
TEST(PatternDataDetector, GermanStreetsByEveryEndingInAnyCase)
{
    struct Case
    {
        const char* street;
        bool found;
    };
    const Case cases[] = {
        { "Lindenstraße", true },
        { "LINDENSTRASSE", true },
        { "LINDENSTRAẞE", true },
        { "Lindenstrasse", true },
        { "Birkenallee", true },
        { "Judengasse", true },
        { "Dresdner Chaussee", true },
        { "Uferpromenade", true },
        { "Donaulände", true },
        { "DONAULÄNDE", true },
        { "Industriezeile", true },
        { "Margaretengürtel", true },
        { "MARGARETENGÜRTEL", true },
        { "Hauptstr.", true },
        { "Schlossufer", true },
        { "Lindenweg", true },
        { "LINDENWEG", true },
        { "Tuchring", true },
        { "Neumarkt", true },
        { "Schlossplatz", true },
        { "Kurfürstendamm", true },
        { "Hirschgraben", true },
        { "Mühlenkamp", true },
        { "MÜHLENKAMP", true },
        { "MÜHLEN\u212AAMP", true },
        { "Neumar\u212At", true },
        { "Lindenwege", false },
        { "Lindenstrassen", false },
        { "Lindenzeit", false },
        { "Lindenalle", false },
    };
    for (const Case& c : cases) {
        const QString street = QString::fromUtf8(c.street);
        const QString text = u"Das Paket liegt in der "_qs + street + u" 7 bereit."_qs;
        const QList<DataDetector::Match> found = PatternDataDetector().matches(text);
        const bool address = std::any_of(found.begin(), found.end(), [&](const DataDetector::Match& m) {
            return m.type == DataDetector::ResultType::address && text.mid(m.start, m.end - m.start).startsWith(street);
        });
        EXPECT_EQ(address, c.found) << qPrintable(text);
    }
}

} // namespace
