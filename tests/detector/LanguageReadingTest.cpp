#include "DetectionCases.h"

using namespace corvane;
using namespace detector_cases;

// A chat's short line is often placed in another language by the identifier, or in none; its own function words and
// the letters only one language writes ("¿", "ñ", "ç", "ß") choose the rules it is read with, and a single letter of
// a name's does not move an English line. One thanks people: a name no list knows after thanks and their preposition
// is someone's, where the same preposition before a name leads to a town. A street is named without its number where
// something stands on it. A travel line's journey leads from a place as it leads to one; without a word of travel a
// name before a dash or "to" is no town.
TEST(LanguageReading, ShortLinesThankedNamesWalksAndJourneysAreReadAsMeant)
{
    expectFound({
        { u"oye Maider, ¿vienes a la cena?", { u"person:Maider"_qs } },
        { u"¿Has visto a Iñaki?", { u"person:Iñaki"_qs } },
        { u"¿Viene Begoña mañana?", { u"person:Begoña"_qs } },
        { u"Bisous à Maëlys et à Théo", { u"person:Maëlys"_qs, u"person:Théo"_qs } },
        { u"on se voit à Vierzon ?", { u"place:Vierzon"_qs } },
        { u"Danke Jördis, schöne Grüße!", { u"person:Jördis"_qs } },
        // Signed off by a name the lists know only as a surname; a town that is a surname too stays a town.
        { u"Muchas gracias por todo. Un abrazo, Okafor", { u"person:Okafor"_qs } },
        { u"Un abrazo, Zamora", { u"place:Zamora"_qs } },
        { u"Ask Zoë about the move to Brackley.", { u"person:Zoë"_qs, u"place:Brackley"_qs } },
        { u"see you in Málaga", { u"place:Málaga"_qs } },
        { u"Merci à Yzalis pour ses tests !", { u"person:Yzalis"_qs } },
        { u"¡Gracias a Anaíde por la ayuda!", { u"person:Anaíde"_qs } },
        { u"Thanks to Oyelaran for the slides.", { u"person:Oyelaran"_qs } },
        // A name the lists know only as a surname is thanked or greeted as a given name is; a town thanked for its
        // welcome stays a town.
        { u"Thanks to Nwosu for the minutes.", { u"person:Nwosu"_qs } },
        { u"Viele Grüße an Lindqvist und das Team.", { u"person:Lindqvist"_qs } },
        { u"Thanks to Hastings for a lovely weekend.", { u"place:Hastings"_qs } },
        { u"Bienvenue à Plouzévédé !", { u"place:Plouzévédé"_qs } },
        { u"We moved to Ombersley last spring.", { u"place:Ombersley"_qs } },
        { u"The lamp on Cobbles Walk is out again.", { u"address:Cobbles Walk"_qs } },
        { u"Join the Charity Walk this year.", {} },
        { u"Ferry booking: Kilchoan to Tobermory, two adults.", { u"place:Kilchoan"_qs, u"place:Tobermory"_qs } },
        { u"Billet de train : Plouaret – Rennes, voiture 5.", { u"place:Plouaret"_qs, u"place:Rennes"_qs } },
        { u"Notes: Kinbrace – Rennes", { u"place:Rennes"_qs } },
        // Where the journey leads to after the place it leads from, by a dash, is a place no list knows too; a score
        // between a town's team and another is no journey.
        { u"vuelo Bilbao – Agadir, asiento 12A", { u"place:Bilbao"_qs, u"place:Agadir"_qs } },
        { u"Score: Leeds – Arsenal 2:1", { u"place:Leeds"_qs } },
        // A name before "to" and a verb is who an action item gives the work to, no journey's end.
        { u"Notes: Hexley to send the slides.", { u"person:Hexley"_qs } },
    });
}
