#include "DetectionCases.h"

using namespace corvane;
using namespace detector_cases;

// Firms, practices, clubs and schools no list knows, found by how office text names them: by a name before what they do
// or play, after the kind one has and a comma, with the article a French or Spanish kind, "chez" or an English "at"
// leaves them, behind the kind French, Spanish and German put first, by a saint in the possessive, or by what only a
// firm does (bills, has prices, is joined); printers, florists and nurseries named with words of the language, a name
// in the possessive before a trade, and bands, pubs and venues by the capital "The" that opens them inside a sentence.
// Beside each, what stays no firm: a department or a heading of common words, a chat group named by its weekday, a
// home after "at", a pronoun with its verb, a sentence after a label, a team that signs, a firm's product,
// someone's name, a town, a carrier a parcel goes with, a German adjective before a service, a car someone owns or that
// is charging where it stands, a program that keeps skipping, a platform a shop is hosted on, a shop where goods are on
// offer, and two names a conjunction and an article join.
TEST(OrganisationRules, FirmsAndClubsNoListKnowsAreFoundByHowTheyAreNamed)
{
    expectFound({
        { u"We've moved the dog to Pellworth Vets, and the referral went to Trenace Valley Cardiology.",
            { u"organization:Pellworth Vets"_qs, u"organization:Trenace Valley Cardiology"_qs } },
        { u"Brindmoor Tennis Club opens at seven; Caddow Seafoods delivers on Fridays.",
            { u"organization:Brindmoor Tennis Club"_qs, u"organization:Caddow Seafoods"_qs } },
        { u"Le club a battu Nantour Handball dimanche.", { u"organization:Nantour Handball"_qs } },
        { u"Please call Customer Care, and see Upcoming Events or the Tennis Club page.", {} },
        { u"Anna Care signed the form.", { u"person:Anna Care"_qs } },
        // One common word before "Club" says what its members do; a club's own name is no word.
        { u"Ivo does Knitting Club on Thursdays, and tickets for two Supper Club nights are left.",
            { u"person:Ivo"_qs } },
        { u"Ivo plays for Quarmby Club on Thursdays.", { u"person:Ivo"_qs, u"organization:Quarmby Club"_qs } },
        // A Gaelic, rugby or tennis club closes its name with its letters; the body's letters alone are no club's.
        { u"Kilcormac Ladies GFC train on Tuesday; thanks to Brackley RFC for the pitch. The GAA fixtures are out.",
            { u"organization:Kilcormac Ladies GFC"_qs, u"organization:Brackley RFC"_qs } },
        // The account a team looks after under a client's name of several words is the client's, however plain its
        // words; a plan's single word, a tool's, one's own and someone's possessive say whose account it is instead.
        { u"Please test the export before it goes near the Saltmarsh Forge account.",
            { u"organization:Saltmarsh Forge"_qs } },
        { u"The new card for the Otter's Rest account is entered, so delete this.",
            { u"organization:Otter's Rest"_qs } },
        { u"Invoices for the Kellowmere Yard accounts go out on the first.", { u"organization:Kellowmere Yard"_qs } },
        { u"I moved the Admin account and the Google Ads account over to my Slack account.", {} },
        { u"Our wholesaler, Quillmoor, is late again; our choir, the Tarnby Harmonics, needs tenors.",
            { u"organization:Quillmoor"_qs, u"organization:Tarnby Harmonics"_qs } },
        { u"Our caterer, Janet, is late.", { u"person:Janet"_qs } },
        { u"Unser Chor, der Liederkranz Obernau, sucht Stimmen.", { u"organization:Liederkranz Obernau"_qs } },
        { u"Elle est adhérente à la mutuelle Entraide Vernay.", { u"organization:Entraide Vernay"_qs } },
        { u"L'association Les Amis du Vieux Four organise une brocante.",
            { u"organization:Les Amis du Vieux Four"_qs } },
        { u"Je passe chez Les Délices de Maëlle avant de rentrer.", { u"organization:Les Délices de Maëlle"_qs } },
        // A letter-head's line that its name closes files the trade as a heading, where an owner's name, a school's
        // street and a French shop's sign keep their kind.
        { u"Malerbetrieb Farbklecks\nSehr geehrte Frau Albers, wir streichen das Treppenhaus am Montag.",
            { u"organization:Farbklecks"_qs, u"person:Albers"_qs } },
        { u"Praxis für Logopädie Sprachkiste\nIhr Termin am Dienstag ist bestätigt, bitte bringen Sie die Karte mit.",
            { u"organization:Sprachkiste"_qs } },
        { u"Bäckerei Strobel\nDie Brötchen für die Sitzung liegen ab acht Uhr bereit.",
            { u"organization:Bäckerei Strobel"_qs } },
        { u"Grundschule am Lindenhof\nDer Elternabend beginnt am Donnerstag um sieben Uhr.",
            { u"organization:Grundschule am Lindenhof"_qs } },
        { u"Boulangerie Le Fournil\nBonjour, les galettes sont prêtes pour vendredi.",
            { u"organization:Boulangerie Le Fournil"_qs } },
        // What a French practice does may come elided ("d'ostéopathie"), and "à" joins the words of a name, where a
        // town after it is where the practice is.
        { u"Cabinet d'ostéopathie Les Mains Douces\nBonjour, votre séance de jeudi est confirmée.",
            { u"organization:Les Mains Douces"_qs } },
        { u"Atelier de couture Fil à Fil\nBonjour, vos rideaux sont prêts pour samedi.",
            { u"organization:Fil à Fil"_qs } },
        { u"Cabinet de podologie Duval à Vannes\nBonjour, votre séance de jeudi est confirmée.",
            { u"organization:Duval"_qs, u"place:Vannes"_qs } },
        // A letter-head's trade before the name and a colon, then what the letter is, is the heading's; inside a
        // sentence the trade stays the name's.
        { u"Hausverwaltung Mühlbach Wohnbau: Die Nebenkostenabrechnung für 2025 liegt bei.",
            { u"organization:Mühlbach Wohnbau"_qs } },
        { u"Die Rechnung kam von der Hausverwaltung Mühlbach Wohnbau: sie ist zu hoch.",
            { u"organization:Hausverwaltung Mühlbach Wohnbau"_qs } },
        // A German meeting or feast joined to whom it gathers is no firm, beside a club or after a club's label; a
        // coined name there is one.
        { u"Protokoll der Vorstandssitzung, Kanuclub Elstertal, 12. März 2026",
            { u"organization:Kanuclub Elstertal"_qs, u"date:12. März 2026"_qs } },
        { u"Wir danken dem Kanuclub Elstertal, Sockenwald und der Bäckerei Krume.",
            { u"organization:Kanuclub Elstertal"_qs, u"organization:Sockenwald"_qs,
                u"organization:Bäckerei Krume"_qs } },
        { u"Kita Pusteblume: Sommerfest am Mittwoch um 15 Uhr.", { u"organization:Pusteblume"_qs } },
        { u"Verein Kleiderkammer: Jahrestreffen am Freitag im Gemeindehaus.", { u"organization:Kleiderkammer"_qs } },
        { u"Verein Kleiderkammer: Sockenwald liefert am Freitag die Spenden.",
            { u"organization:Kleiderkammer"_qs, u"organization:Sockenwald"_qs } },
        // What only a firm has, whom one speaks with or thanks, a supplier bare of its article and a team signing a
        // reply name a firm in common words; a department, one word alone, a feast, a machine, a practice's own
        // team and a support desk do not.
        { u"Le plombier de Goutte d'Or passe demain matin pour la fuite.", { u"organization:Goutte d'Or"_qs } },
        { u"Nouvelle adresse de Pain Perdu dès le 2 mars.", { u"organization:Pain Perdu"_qs, u"date:2 mars"_qs } },
        { u"La sede de Hoja Verde cierra en agosto por vacaciones.", { u"organization:Hoja Verde"_qs } },
        { u"La factura de Recursos Humanos sigue pendiente desde marzo.", {} },
        { u"Pagué la factura de Agua ayer por la tarde.", {} },
        { u"Marta habla con Tinta Fina sobre el contrato del local.",
            { u"person:Marta"_qs, u"organization:Tinta Fina"_qs } },
        { u"Merci à Fil d'Or pour les rubans de la fête.", { u"organization:Fil d'Or"_qs } },
        { u"Merci à Fête des Voisins pour cette belle soirée.", {} },
        { u"Und Mehlwerk liefert ab Mai nur noch mittwochs.", { u"organization:Mehlwerk"_qs } },
        { u"Bondrucker hat wieder gestreikt, bitte neu starten.", {} },
        { u"Danke für Ihre Geduld und bis bald! Ihr Wolkenfuchs-Team", { u"organization:Wolkenfuchs"_qs } },
        { u"Danke für Ihre Geduld und bis bald! Ihr Praxis-Team", {} },
        { u"Merci de votre patience, la commande part demain. L'équipe Pain Perdu", { u"organization:Pain Perdu"_qs } },
        { u"Merci de votre patience, le ticket est résolu. L'équipe Support", {} },
        // A delivery note or a bill names its sender and its customer as firms, where people keep their names.
        { u"Lieferschein: Wellpappe Süd an Mehlwerk, Hafenweg 3, 4020 Linz.",
            { u"organization:Wellpappe Süd"_qs, u"organization:Mehlwerk"_qs, u"address:Hafenweg 3, 4020 Linz"_qs } },
        { u"Rechnung RE-4471 — Leimholz an Bäckerei Kornfeld, Marktstraße 2, 4020 Linz: 212,40 €.",
            { u"organization:Leimholz"_qs, u"organization:Bäckerei Kornfeld"_qs,
                u"address:Marktstraße 2, 4020 Linz"_qs } },
        { u"Rechnung Nr. 2027-018 — Katarzyna Nowak an Frau Berger.",
            { u"person:Katarzyna Nowak"_qs, u"person:Berger"_qs } },
        // Whom one speaks with and whose seat is meant may be named in Catalan; someone stays someone.
        { u"Quim habla con Forn Vell sobre el pedido de pan.", { u"person:Quim"_qs, u"organization:Forn Vell"_qs } },
        { u"La nueva sede de Forn Vell está junto a la estación.", { u"organization:Forn Vell"_qs } },
        { u"La oficina de Jordi Puig cierra en agosto.", { u"person:Jordi Puig"_qs } },
        // A shop goes by its kind and its keeper's courtesy and name, where a street keeps them.
        { u"Si no estoy, deja el paquete en el Kiosko Don Tito de la esquina.",
            { u"organization:Kiosko Don Tito"_qs } },
        { u"Compramos la fruta en la Tienda Doña Lupe cada sábado.", { u"organization:Tienda Doña Lupe"_qs } },
        { u"Vivo en la Calle Don Pedro desde hace años.", { u"address:Calle Don Pedro"_qs } },
        // A feast named by what it keeps is no firm, however it is written; a venue is one.
        { u"Cerramos la tienda para Día de la Madre y abrimos el lunes.", {} },
        { u"Nous cherchons une salle pour Fête des Voisins, vous avez une idée ?", {} },
        { u"El concierto en La Tetera Azul es el sábado 3 de octubre.",
            { u"organization:La Tetera Azul"_qs, u"date:sábado 3 de octubre"_qs } },
        { u"Le concert au Chat Borgne commence à 20 h.", { u"organization:Chat Borgne"_qs } },
        { u"El concierto en Plaza Mayor empieza a las nueve.", { u"address:Plaza Mayor"_qs } },
        // Capitalised common words closing a French or Spanish signature are the writer's firm, not their job.
        { u"Merci pour tout. Cordialement, Claire Dubois, Pain Doré",
            { u"person:Claire Dubois"_qs, u"organization:Pain Doré"_qs } },
        { u"Merci pour tout. Cordialement, Claire Dubois, Responsable Achats", { u"person:Claire Dubois"_qs } },
        { u"Gracias por todo. Un saludo, Marta Ruiz, Jefa de Ventas", { u"person:Marta Ruiz"_qs } },
        // Capitalised common words before what a supplier does are a firm; a service desk answering is none.
        { u"Bonjour, Grain de Sel a livré les galettes ce matin.", { u"organization:Grain de Sel"_qs } },
        { u"Hola a todos, Hilos del Norte sube los precios en junio.", { u"organization:Hilos del Norte"_qs } },
        { u"Bonjour, Service Client a répondu hier soir.", {} },
        // More trades that head a letter-head, and names that say where the firm is; a school's and a practice's
        // place in lower case stay their names.
        { u"Lastenkurier Flitzer — Angebot AN-2027-014\nSehr geehrte Frau Albers, anbei unser Angebot.",
            { u"organization:Flitzer"_qs, u"person:Albers"_qs } },
        { u"Ostréiculture Guérin Frères — Marennes", { u"organization:Guérin Frères"_qs } },
        { u"Consultorio dental Sonrisa Plena\nHola, su cita del jueves está confirmada.",
            { u"organization:Sonrisa Plena"_qs } },
        { u"Orthopädie Am Mühlentor\nIhr Termin am Montag ist bestätigt.", { u"organization:Am Mühlentor"_qs } },
        { u"Physiotherapie am Markt\nIhr Termin am Montag ist bestätigt.",
            { u"organization:Physiotherapie am Markt"_qs } },
        { u"Grundschule Am Stadtpark\nDer Elternabend beginnt am Donnerstag um sieben Uhr.",
            { u"organization:Grundschule Am Stadtpark"_qs } },
        // The name an article opens runs on across a particle and its article, or the two joined into one.
        { u"L'association Les Amis de la Forêt tient son assemblée, et nous dormons au gîte La Maison aux Volets "
          u"Bleus.",
            { u"organization:Les Amis de la Forêt"_qs, u"organization:La Maison aux Volets Bleus"_qs } },
        { u"L'association Les Amis du Rail parle de la fusion.", { u"organization:Les Amis du Rail"_qs } },
        { u"La peña Los Amigos de la Huerta cena hoy.", { u"organization:Los Amigos de la Huerta"_qs } },

        { u"The leaving do is at The Ploughshare in Thame, not at The Hague.",
            { u"organization:The Ploughshare"_qs, u"place:Thame"_qs, u"place:The Hague"_qs } },
        { u"Rechnung für Kita Sonnenhof; wir kaufen im Hofladen Wiesengrund.",
            { u"organization:Kita Sonnenhof"_qs, u"organization:Hofladen Wiesengrund"_qs } },
        // French mills, box makers and farms, the Catalan bakery and pelota court and the German farms and bands open
        // their names; as common nouns, or two joined by "und" and a preposition, they name nothing.
        { u"Les bobines de Filature des Vosges arrivent lundi ; la Ferme du Grand Pré livre le beurre.",
            { u"organization:Filature des Vosges"_qs, u"organization:Ferme du Grand Pré"_qs } },
        { u"Les Cartonnages du Quercy livrent les boîtes jeudi.", { u"organization:Cartonnages du Quercy"_qs } },
        { u"El Forn del Mercat ya tiene las cocas y jugamos en el Trinquet Municipal de Bellreguard.",
            { u"organization:Forn del Mercat"_qs, u"organization:Trinquet Municipal de Bellreguard"_qs } },
        { u"Wir liefern an den Biohof Kranichwiese und den Reiterhof Am Waldsee.",
            { u"organization:Biohof Kranichwiese"_qs, u"organization:Reiterhof Am Waldsee"_qs } },
        { u"La ferme est fermée le lundi et les cartonnages sont empilés.", {} },
        { u"Die Kinder spielen auf dem Bauernhof und im Reiterhof.", {} },
        { u"Die Kinder lernen in der Musikschule und im Sportverein.", {} },
        // The house a French town gives a group of its people or a quarter is a body; a house of one thing a venue.
        { u"Les ateliers ont lieu à la Maison des Jeunes et à la Maison de Quartier des Trois-Cités.",
            { u"organization:Maison des Jeunes"_qs, u"organization:Maison de Quartier des Trois-Cités"_qs } },
        { u"L'AG se tient à la Maison des Associations de Vitré, le colloque à la Maison de la Céramique.",
            { u"organization:Maison des Associations de Vitré"_qs } },
        { u"En Electrodomésticos Vidal me cambiaron la batidora.", { u"organization:Electrodomésticos Vidal"_qs } },
        // An article alone after a firm its kind opens starts the next name, which "de" joins; a school's own letters
        // open its name after the word for a school; a particle the article before it leaves first opens nothing.
        { u"En Librería Papiro la Tarjeta Regalo no funciona; compramos en Panadería La Hogaza de Oro.",
            { u"organization:Librería Papiro"_qs, u"organization:Panadería La Hogaza de Oro"_qs } },
        { u"Escribo al colegio CEIP Los Olivos: mi hija faltará; su hermano va al collège Jean-Moulin.",
            { u"organization:CEIP Los Olivos"_qs, u"organization:collège Jean-Moulin"_qs } },
        { u"Los de Txalupa Digital mandaron la factura; los de Hegoa Software llamaron ayer.",
            { u"organization:Txalupa Digital"_qs, u"organization:Hegoa Software"_qs } },
        { u"Crónica: el Club Balonmano Tordesillas ganó el sábado.",
            { u"organization:Club Balonmano Tordesillas"_qs } },
        { u"My son goes to St Aldric's and loves it; we drove to St Ives.",
            { u"organization:St Aldric's"_qs, u"place:St Ives"_qs } },
        { u"The ceremony is at St Wendreda's, then drinks at St Ives.",
            { u"organization:St Wendreda's"_qs, u"place:St Ives"_qs } },
        // A name read as a town only by its shape, listed with firms, is one of them; a town a comma puts after a firm
        // is where the firm is.
        { u"Quotes came from Corriford, Printwell Studio and Inkcraft.",
            { u"organization:Corriford"_qs, u"organization:Printwell Studio"_qs, u"organization:Inkcraft"_qs } },
        { u"Dinner at The Copper Pot, Thornbury, on Friday.",
            { u"organization:The Copper Pot"_qs, u"place:Thornbury"_qs } },
        // A school named after a saint runs on to the words of its kind; in lower case they close the saint's name.
        { u"The fete is at St Anne's Primary School; our son goes to St Bede's Catholic College.",
            { u"organization:St Anne's Primary School"_qs, u"organization:St Bede's Catholic College"_qs } },
        { u"Letter home — St Ita's National School", { u"organization:St Ita's National School"_qs } },
        { u"The term letter came from St Brigid's Traditional Music School.",
            { u"organization:St Brigid's Traditional Music School"_qs } },
        { u"From May the choir rehearses in the St Colman's school hall, near St Aidan's C of E Academy.",
            { u"organization:St Colman's"_qs, u"organization:St Aidan's C of E Academy"_qs } },
        // The friends of a park or a library are a body of their own; the park alone stays a place.
        { u"The Friends of Heaton Library meet on Thursdays; we joined the Friends of Marsh Lane Allotments.",
            { u"organization:Friends of Heaton Library"_qs, u"organization:Friends of Marsh Lane Allotments"_qs } },
        { u"Minutes, Friends of Ashby Park committee, 7 May 2026; the walk goes through Heaton Park.",
            { u"organization:Friends of Ashby Park"_qs, u"date:7 May 2026"_qs, u"place:Heaton Park"_qs } },
        // A firm closed by its trade or its legal form does its work for whoever "for" names; a body's kind takes
        // its cause into its name.
        { u"We thank the Gorse Lane Bistro for Quiz Night, and he thanks The Saltings Bistro for the Prize Draw.",
            { u"organization:Gorse Lane Bistro"_qs, u"organization:The Saltings Bistro"_qs } },
        { u"Our treasurer steps down; he thanks The Copperfield Bistro for Awards Night.",
            { u"organization:The Copperfield Bistro"_qs } },
        { u"A quote came from Hale & Finch Joinery for the Ashby Rotary Club.",
            { u"organization:Hale & Finch Joinery"_qs, u"organization:Ashby Rotary Club"_qs } },
        { u"Invoice from Dunmere Catering Ltd for the Harvest Supper.", { u"organization:Dunmere Catering Ltd"_qs } },
        { u"The grant came from the Lowther Centre for Rural Studies and the Penwith Trust for Coastal Heritage.",
            { u"organization:Lowther Centre for Rural Studies"_qs,
                u"organization:Penwith Trust for Coastal Heritage"_qs } },
        { u"Write to the Kernow Foundation for Young Carers.",
            { u"organization:Kernow Foundation for Young Carers"_qs } },
        // A name of common words that moved premises, to or from an address with its number, is a firm; a meeting
        // moves to a day, and someone who moves house goes by their own name.
        { u"Quiet Otter have moved: now Unit 7, Tanyard Lane, Hexham NE46 3AA.",
            { u"organization:Quiet Otter"_qs, u"address:Unit 7, Tanyard Lane, Hexham NE46 3AA"_qs } },
        { u"Bramble Yoga is moving from 22 Fore Street to 5 Mill Yard in March.",
            { u"organization:Bramble Yoga"_qs, u"address:22 Fore Street"_qs, u"address:5 Mill Yard"_qs } },
        { u"The Standup moved to Tuesdays, and Marcus has moved to 4 Mill Lane.",
            { u"person:Marcus"_qs, u"address:4 Mill Lane"_qs } },
        // A line that opens with a firm's paper, its number and a dash names the firm that sent it, before the
        // items; a job and its price, a month or someone's name there are none.
        { u"Delivery note: Quillon — 2 × card reader, 1 × label printer.", { u"organization:Quillon"_qs } },
        { u"Payment reminder — Marigold Print", { u"organization:Marigold Print"_qs } },
        { u"Invoice KX-2210 · Coppice Wheels · 2 × wheel truing, 1 × chain", { u"organization:Coppice Wheels"_qs } },
        { u"Quote: Bathroom Refit — £2,400", {} },
        { u"Quote: Anna — kitchen tiles", { u"person:Anna"_qs } },
        // A line its name opens, then a dash and in lower case the paper it heads, is the sender's letter-head; an
        // event or a room heads papers too, and a message goes on after its dash with a sentence.
        { u"Kestrel Hill Strings — concert dates", { u"organization:Kestrel Hill Strings"_qs } },
        { u"Ferny Brook Gardeners — show schedule for members", { u"organization:Ferny Brook Gardeners"_qs } },
        { u"Summer Fair — stall list", {} },
        { u"Book Club — reading list", {} },
        { u"Kestrel Hill Strings — we need a cellist for the spring concert", {} },
        // A shop called after its owner, in the possessive, does what "is" and "has" cannot be followed by; someone
        // in the possessive is coming or has been.
        { u"Hendry's did our rewire, and Pellow's have the spare key.",
            { u"organization:Hendry's"_qs, u"organization:Pellow's"_qs } },
        { u"Sarah's coming round later, and Tom's been great.", { u"person:Sarah"_qs, u"person:Tom"_qs } },
        // A meeting's heading and day name the firm it is with after the line's dash; a parcel is shipped to the
        // name before "c/o", someone's where the lists know the name.
        { u"Stand-up, Thu 8 October — Marrowby", { u"date:Thu 8 October"_qs, u"organization:Marrowby"_qs } },
        { u"Retro, 14 May — Joanna", { u"date:14 May"_qs, u"person:Joanna"_qs } },
        { u"Ship to: Tinder Owls c/o 4 Mill Yard, Hexham NE46 3AA",
            { u"organization:Tinder Owls"_qs, u"address:c/o 4 Mill Yard, Hexham NE46 3AA"_qs } },
        { u"Ship to: Tom Baker c/o 4 Mill Yard, Hexham NE46 3AA",
            { u"person:Tom Baker"_qs, u"address:c/o 4 Mill Yard, Hexham NE46 3AA"_qs } },
        // After a firm's own name "for" says whom it works for; after a body's kind, what the body stands for.
        { u"Quote from Tolley Print for the Ashcombe Civic Society",
            { u"organization:Tolley Print"_qs, u"organization:Ashcombe Civic Society"_qs } },
        { u"She volunteers for the Royal Society for the Protection of Birds.",
            { u"organization:Royal Society for the Protection of Birds"_qs } },
        // What a parcel goes with before its tracking number is the carrier, its capitalised article too; someone a
        // thing goes with is still someone.
        { u"The samples went with Gull Freight, tracking GF2291034. The spares went with An Seol, tracking 88120034.",
            { u"organization:Gull Freight"_qs, u"organization:An Seol"_qs } },
        { u"The lamp went with Mark, tracking it on his phone.", { u"person:Mark"_qs } },
        // Reminders, receipts and statements come from a firm.
        { u"Payment reminder from Inkwhistle, and a statement from Brisk Otter.",
            { u"organization:Inkwhistle"_qs, u"organization:Brisk Otter"_qs } },
        // A client named with a common word, or a common word its kind of firm follows, is the firm; a client with
        // a given name is someone, and what the customer owns is no client.
        { u"Please stop calling the client Marmalade in the retro, we have a Marmalade toggle too.",
            { u"organization:Marmalade"_qs } },
        { u"Marmalade the bakery, marmalade_v3 the toggle.", { u"organization:Marmalade"_qs } },
        { u"The client Priya signed the form, and the customer's Visa was declined.", { u"person:Priya"_qs } },
        // Tailors, lawyers, potters and nurseries close a small firm's name with their trade; a bakery's own range
        // named with the word for its goods stays a range.
        { u"Our raffle prizes came from Hollin Tailoring, Ashgrove Legal and Brookfield Montessori; Pennyfield "
          u"Pottery gave the mugs.",
            { u"organization:Hollin Tailoring"_qs, u"organization:Ashgrove Legal"_qs,
                u"organization:Brookfield Montessori"_qs, u"organization:Pennyfield Pottery"_qs } },
        { u"The old doors came from Wrenfield Reclamation, and the kayaks from Tidewater Kayaks.",
            { u"organization:Wrenfield Reclamation"_qs, u"organization:Tidewater Kayaks"_qs } },
        { u"Thanks to Harlow Alterations and Moss Lane Cobblers for fixing the costumes.",
            { u"organization:Harlow Alterations"_qs, u"organization:Moss Lane Cobblers"_qs } },
        { u"Our new Winter Knits and Coffee Makers are in stock.", {} },
        { u"The grant came through Larchfield Partnership, and the tutors from Tynedale Guild; ask Westgate Practice "
          u"for the forms.",
            { u"organization:Larchfield Partnership"_qs, u"organization:Tynedale Guild"_qs,
                u"organization:Westgate Practice"_qs } },
        // A name in the possessive that owns nothing after it, where a parcel is picked up, is the shop.
        { u"We picked up the parcel from Hallam's on the way home.", { u"organization:Hallam's"_qs } },
        // A shop goes by its founder's name in the plural, which no town is spelt as; a town's name ending so stays.
        { u"We picked up the cake from Hendersons, then drove back from Hastings.",
            { u"organization:Hendersons"_qs, u"place:Hastings"_qs } },
        { u"Quorvex invoiced us twice, and Brenlow raised its prices again.",
            { u"organization:Quorvex"_qs, u"organization:Brenlow"_qs } },
        // A name of common words the clause calls "they", or that takes a plural verb, is a firm; someone called
        // "they" has a given name, and a plural or two names joined take the verb as many.
        { u"Can you ask Lanternfish whether they'll cover the Saturday shift?", { u"organization:Lanternfish"_qs } },
        { u"We're chasing Kettlebrook about their late invoice; Wrenfold still haven't replied.",
            { u"organization:Kettlebrook"_qs, u"organization:Wrenfold"_qs } },
        { u"Can you ask Tomasz whether they'll cover the Saturday shift?", { u"person:Tomasz"_qs } },
        { u"Parents should bring their own towels, and Timesheets are due on Friday.", {} },
        { u"Slate and Indigo are the theme colours.", {} },
        { u"Also rang Kettlebrook: they are closed until Monday.", { u"organization:Kettlebrook"_qs } },
        // Someone is from, or at, the firm they work for; a town and a team are where else one is from.
        { u"Salary as agreed with Bryony from Kestrel Search. Thanks, Roisin @ Mossgiel",
            { u"person:Bryony"_qs, u"organization:Kestrel Search"_qs, u"person:Roisin"_qs,
                u"organization:Mossgiel"_qs } },
        // Someone "de" a firm named with words of the language is of that firm; surnames with their particles and
        // given names of one word after it stay someone's.
        { u"Pedido confirmado por Itziar de Madera Noble; Ana de la Fuente lo revisa.",
            { u"person:Itziar"_qs, u"organization:Madera Noble"_qs, u"person:Ana de la Fuente"_qs } },
        { u"Hablé con Ainhoa de Vino Tinto esta mañana.", { u"person:Ainhoa"_qs, u"organization:Vino Tinto"_qs } },
        { u"Leire de Hilo y Aguja confirma el pedido, y María de Castro lo paga.",
            { u"person:Leire"_qs, u"organization:Hilo y Aguja"_qs, u"person:María de Castro"_qs } },
        { u"Lucie de Pain Doré confirme la commande pour jeudi.",
            { u"person:Lucie"_qs, u"organization:Pain Doré"_qs } },
        { u"Juan de Dios Pérez firmó el contrato, y María del Mar lo archivó.",
            { u"person:Juan de Dios Pérez"_qs, u"person:María del Mar"_qs } },
        // A German review's reply is the firm's, unless a given name says a person answers.
        { u"Antwort von Parkwerk: Danke, Gernot! Wir haben die Daten aktualisiert.",
            { u"organization:Parkwerk"_qs, u"person:Gernot"_qs } },
        { u"Antwort von Detlef: Batterie prüfen.", { u"person:Detlef"_qs } },
        // A made-up German compound ends in a noun the word lists hold after the stem of any word, though they hold
        // many nouns only in their compounds; with no article after "mit" or "von" it is a firm, where a town keeps
        // its preposition's reading.
        { u"Ich habe heute Morgen mit Nagelwerk telefoniert, die Schrauben kommen Freitag.",
            { u"organization:Nagelwerk"_qs } },
        { u"Die Dübel kommen diesmal von Nagelwerk aus Kassel.", { u"organization:Nagelwerk"_qs, u"place:Kassel"_qs } },
        { u"Wir fahren am Samstag von Weißwasser nach Görlitz.", { u"place:Weißwasser"_qs, u"place:Görlitz"_qs } },
        // Whom a French or Spanish delivery label is for, before the colon of where it goes, is a firm, unless a
        // given name or a town names it.
        { u"Envío para Mecánica Duero: Carretera de Tordesillas, km 2, 49021 Zamora.",
            { u"organization:Mecánica Duero"_qs, u"address:Carretera de Tordesillas, km 2"_qs,
                u"address:49021 Zamora"_qs } },
        { u"Livraison pour Potager Malin : bâtiment B, 17 quai de la Fosse, 44000 Nantes.",
            { u"organization:Potager Malin"_qs, u"address:bâtiment B, 17 quai de la Fosse"_qs,
                u"address:44000 Nantes"_qs } },
        { u"Envío para Lucía Pérez: Calle Mayor 3, 49001 Zamora.",
            { u"person:Lucía Pérez"_qs, u"address:Calle Mayor 3"_qs, u"address:49001 Zamora"_qs } },
        { u"Livraison pour Toulouse : départ à 8 h.", { u"place:Toulouse"_qs } },
        // A church, a wine cellar or a market hall goes by its kind with its capital and the name after it; one in
        // lower case is any of its kind, and a cathedral is its town's landmark.
        { u"El recital es el viernes en la Iglesia de San Bartolomé, entrada libre.",
            { u"organization:Iglesia de San Bartolomé"_qs } },
        { u"La dégustation à la Cave du Grand Pré est reportée à lundi.", { u"organization:Cave du Grand Pré"_qs } },
        { u"La oficina nueva está al lado del Mercado Central.", { u"organization:Mercado Central"_qs } },
        { u"Compramos fruta en el mercado de Toro.", {} },
        { u"Nous visitons la Cathédrale de Chartres samedi.", {} },
        // What a Spanish shop or workshop does, said after its kind, stands between the kind and the article its name
        // opens with; a meeting room or a shopping centre so described is no firm.
        { u"Compramos el pan en la panadería ecológica La Espiga Dorada.", { u"organization:La Espiga Dorada"_qs } },
        { u"Nos vemos en el taller de cerámica El Torno Azul.", { u"organization:El Torno Azul"_qs } },
        { u"La reunión es en la sala de reuniones La Nave a las diez.", {} },
        { u"Quedamos en el centro comercial Los Arcos a las seis.", { u"place:Los Arcos"_qs } },
        // A French firm named with a phrase goes on past "en" to the common word that closes it; a region after "en"
        // is where a firm is, as anything in Spanish is "en" its town.
        { u"Nous signons lundi avec l'agence Fil en Aiguille pour la vitrine.",
            { u"organization:Fil en Aiguille"_qs } },
        { u"Il a ouvert la Boulangerie Martin en Provence.",
            { u"organization:Boulangerie Martin"_qs, u"place:Provence"_qs } },
        { u"La visita con la agencia Zubi Etxeak en Getxo es el viernes.",
            { u"organization:Zubi Etxeak"_qs, u"place:Getxo"_qs } },
        // A German school joined to someone's name is that one school; one joined to what it teaches is any.
        { u"Die E-Jugend trainiert mittwochs in der Pestalozzischule.", { u"organization:Pestalozzischule"_qs } },
        { u"Die Kinder gehen aufs Schiller-Gymnasium.", { u"organization:Schiller-Gymnasium"_qs } },
        { u"Sie lernt in der Hundeschule und in der Musikschule.", {} },
        // A German home, wine shop or physiotherapist named by where it is is that one; alone it is any.
        { u"Die Bewohner vom Seniorenheim Am Lindenhang fahren am Freitag zum Markt.",
            { u"organization:Seniorenheim Am Lindenhang"_qs } },
        { u"Physio am Kirchplatz: Ihr Termin beginnt am Dienstag um 7:30.",
            { u"organization:Physio am Kirchplatz"_qs } },
        { u"Den Rotwein gibt es in der Vinothek am Alten Hafen.", { u"organization:Vinothek am Alten Hafen"_qs } },
        { u"Meine Oma wohnt jetzt im Pflegeheim, der Physio kommt donnerstags.", {} },
        // A customer or a meeting a German line is about, before a name that says its own kind or closes with a legal
        // form, is no part of the name; a legal form or a partnership closes a name whose kind opens it.
        { u"Kunde Lastenkurier Eilrad aus Bonn möchte den Tarif testen.",
            { u"organization:Lastenkurier Eilrad"_qs, u"place:Bonn"_qs } },
        { u"Teamrunde Wolkenkante Software, Dienstag, 3. März:",
            { u"organization:Wolkenkante Software"_qs, u"date:Dienstag, 3. März"_qs } },
        { u"Teamrunde Hafenblick Digital GmbH, Dienstag, 4. Mai:",
            { u"organization:Hafenblick Digital GmbH"_qs, u"date:Dienstag, 4. Mai"_qs } },
        { u"Kunde Ostwind Kabeltechnik GmbH, Rückruf am Freitag.", { u"organization:Ostwind Kabeltechnik GmbH"_qs } },
        // A letter, a list or a form a line opens with is the firm's paper, not its name, before a school too.
        { u"Preisliste Tannhof GmbH: Basis 19 € im Monat.", { u"organization:Tannhof GmbH"_qs } },
        { u"Elternbrief Grundschule Auental: am Freitag ist Sportfest.", { u"organization:Grundschule Auental"_qs } },
        { u"Anmeldeformular Skischule Lechtal: Beginn am Montag.", { u"organization:Skischule Lechtal"_qs } },
        { u"Die Glaswerkstätten Ammertal GmbH liefert am Montag.",
            { u"organization:Glaswerkstätten Ammertal GmbH"_qs } },
        { u"Die Rechtsanwälte Brenner & Kollegen vertreten uns.",
            { u"organization:Rechtsanwälte Brenner & Kollegen"_qs } },
        // The lists hold many German nouns only in their plurals or genitives, which name the compound's last noun too.
        { u"Blockiert: Messingkessel hat die Zugänge noch nicht geschickt.", { u"organization:Messingkessel"_qs } },
        // The one club a German text deals with goes by its kind alone after the article; one counted, or described
        // by its town, is any of its kind.
        { u"Die Miete für den Saal zahlt der Förderverein.", { u"organization:Förderverein"_qs } },
        { u"Ein Förderverein wäre schön.", {} },
        { u"Unser Sportverein aus Eckelsbach hat gewonnen.", { u"place:Eckelsbach"_qs } },
        // German joins a signer's role to what it leads; the word after it on the signature line is the firm.
        { u"Viele Grüße, Jonas Brehm · Vertriebsleiterin · Papierkram · +49 30 1234 5678",
            { u"person:Jonas Brehm"_qs, u"organization:Papierkram"_qs, u"phone:+49 30 1234 5678"_qs } },
        // A common word read as a town by its preposition, joined by a connector to more words no list knows as a town,
        // opens a firm's name; between towns the lists know it is a journey.
        // A month or a day after "for" says when, no part of the name before it; a place after "of" is part of one.
        { u"We booked The Ropewalk for August.", { u"organization:The Ropewalk"_qs } },
        { u"The Bank of England and the Museum of London open on Monday.",
            { u"organization:Bank of England"_qs, u"organization:Museum of London"_qs } },
        // A point of the compass opens the body's name it stands before; alone it is a direction.
        { u"We wrote to West Berkshire Council about it.", { u"organization:West Berkshire Council"_qs } },
        { u"We drove East, past Wexmoor Council.", { u"organization:Wexmoor Council"_qs } },
        // A shop's name that is also a given name is someone's where "he" or "she" follows in its clause.
        { u"Zara said she would come.", { u"person:Zara"_qs } },
        { u"Zara has a sale on.", { u"organization:Zara"_qs } },
        { u"We got the flowers from Back in Motion today.", { u"organization:Back in Motion"_qs } },
        { u"The train from Bath to Wells was late.", { u"place:Bath"_qs, u"place:Wells"_qs } },
        // The words after the connector may each be read as a town on the way; the firm's name takes them in. Outside
        // English only "and" joins such a name, of common words, where two towns are joined as often.
        { u"Order: aprons from Thread and Needle for the fair.", { u"organization:Thread and Needle"_qs } },
        { u"Pedimos delantales a Hilo y Aguja para la feria.", { u"organization:Hilo y Aguja"_qs } },
        { u"Viajamos a Sevilla y Granada en mayo.", { u"place:Sevilla"_qs, u"place:Granada"_qs } },
        { u"Priya from Leeds called, and Tomas from Accounts.",
            { u"person:Priya"_qs, u"place:Leeds"_qs, u"person:Tomas"_qs } },
        // The kind of firm before the name, or opening the clause before "is" that the name closes, makes it the
        // firm's; a name that reads as someone's stays theirs.
        { u"For the flowers we went with the florist Copper Poppy; our supplier is the bakery chain Crumbwell.",
            { u"organization:Copper Poppy"_qs, u"organization:Crumbwell"_qs } },
        { u"The band is Nightjar Parade.", { u"organization:Nightjar Parade"_qs } },
        { u"The plumber is Dave, and the plumber Stanislav will come at ten.",
            { u"person:Dave"_qs, u"person:Stanislav"_qs } },
        { u"She joined Tarnwell in 2021 and joined Procurement last year.", { u"organization:Tarnwell"_qs } },
        // A name said to be someone's band or firm is the band's or the firm's, without its article; what someone is
        // to another is said of a person.
        { u"Tin Roof is my uncle's firm, and The Night Owls are Bronwen's band.",
            { u"organization:Tin Roof"_qs, u"organization:Night Owls"_qs, u"person:Bronwen"_qs } },
        { u"Ana is Tom's plumber.", { u"person:Ana"_qs, u"person:Tom"_qs } },
        // The act that supports a band on the night is a band, named with any words; a singer goes by a given name,
        // and support asked for on a night is no act.
        { u"Doors at eight. Support act is Wet Gravel.", { u"organization:Wet Gravel"_qs } },
        { u"Support on the night: Lantern Moths", { u"organization:Lantern Moths"_qs } },
        { u"Support act is Ellie Marsh.", { u"person:Ellie Marsh"_qs } },
        { u"We need more support on the night: Bar Staff and Door Team are short.", {} },
        // What a studio designs is made for a client named bare after "for"; an event comes with its article, a feast
        // by its name.
        { u"Maeve finished the menu boards for Crooked Spoon, and the posters for the Summer Fair are printed.",
            { u"person:Maeve"_qs, u"organization:Crooked Spoon"_qs } },
        { u"We still owe the flyers for Christmas.", {} },
        { u"The invoice for the Copper Beech programme design is overdue, and so is the one for the Summer Fair "
          u"posters.",
            { u"organization:Copper Beech"_qs } },
        // Food for the office comes from the bakery or the café that made it.
        { u"Snacks from Tin Kettle if Aoife remembers; the scones from Hearth & Crumb were gone by ten.",
            { u"organization:Tin Kettle"_qs, u"person:Aoife"_qs, u"organization:Hearth & Crumb"_qs } },
        // A firm's people are "the … lot"; a day's, a team's or an auction's lot is none.
        { u"The Mossgate lot are coming back on Friday to fix the boiler.", { u"organization:Mossgate"_qs } },
        { u"I think the Tuesday lot are in early, and the Finance lot left at four.", {} },
        // A name of common words that replies, asks or is "here" before its message speaks for a firm; a given name
        // opening it stays someone's, and an app's feature confirms rather than replies.
        { u"Kettle Corner replied: we can cater for forty on the day. Paper Crane asks: can the van park at the back?",
            { u"organization:Kettle Corner"_qs, u"organization:Paper Crane"_qs } },
        { u"Bramble Yard here — our fitter will come by at nine.", { u"organization:Bramble Yard"_qs } },
        { u"Tomasz here — I'll bring the keys.", { u"person:Tomasz"_qs } },
        { u"Invoice sent. Willow Bench wrote: thanks, paying Friday.", { u"person:Willow Bench"_qs } },
        { u"Auto Save confirmed: all changes stored.", {} },
        // What one chases, or asks about or for something, named with common words, is a supplier; someone chased
        // or asked has a given name, and a desk asked is named for its service.
        { u"Please ask Tin Roof about the gutters, and ask Margaret for the spare key.",
            { u"organization:Tin Roof"_qs, u"person:Margaret"_qs } },
        { u"Can you ask Bramble Hedge for a quote? Ask Customer Care about refunds.",
            { u"organization:Bramble Hedge"_qs } },
        { u"Can we chase Tin Whistle? The second crate never came, and I'll chase Priya about the invoice.",
            { u"organization:Tin Whistle"_qs, u"person:Priya"_qs } },
        { u"Still chasing Glassworm for the refund.", { u"organization:Glassworm"_qs } },
        // So is what one asks whether it could take work on; someone asked so has a given name.
        { u"Nia asks whether Paper Moon could handle the invitations for the spring fair.",
            { u"person:Nia"_qs, u"organization:Paper Moon"_qs } },
        { u"Maeve asked whether Tom could handle the rota next week.", { u"person:Maeve"_qs, u"person:Tom"_qs } },
        // A firm's kind in brackets is followed by the part of town it is in.
        { u"Logged by Tomasz at Salt Cellar (deli, Brindmoor Quay). Android 14.",
            { u"person:Tomasz"_qs, u"organization:Salt Cellar"_qs, u"place:Brindmoor Quay"_qs } },
        // A line opened by a trade, or by the notice of one, heads the firm named after its dash; what the firm sells
        // is headed by other words, and someone who does the trade goes by a given name.
        { u"Window cleaning — Clear Pane Crew", { u"organization:Clear Pane Crew"_qs } },
        { u"Sales call notes — Quarry Lane Bouldering\nSales notes, Heron Paddleboards in Windermere\nSales notes: Q3 "
          u"Pipeline",
            { u"organization:Quarry Lane Bouldering"_qs, u"organization:Heron Paddleboards"_qs,
                u"place:Windermere"_qs } },
        { u"Brass band notice — Thornley Colliery\nBakery menu — Autumn Bakes\nPiano lessons — Agnieszka",
            { u"organization:Thornley Colliery"_qs, u"person:Agnieszka"_qs } },
        { u"Der Verein TSV Grünau Nord lädt ein; die Praxis Dr. Lindqvist & Kollegen hat geschrieben.",
            { u"organization:TSV Grünau Nord"_qs, u"organization:Dr. Lindqvist & Kollegen"_qs } },
        { u"Die Praxis Dr. Ruhwald ist im Urlaub.", { u"organization:Praxis Dr. Ruhwald"_qs } },
        // A practice's letter-head names its doctor before the address; colleagues make it the practice's.
        { u"Praxis Dr. Seidler, Lindenweg 4, 79098 Freiburg",
            { u"person:Seidler"_qs, u"address:Lindenweg 4, 79098 Freiburg"_qs } },
        { u"Cabinet du Dr Amrani, 3 rue des Lilas, 69003 Lyon",
            { u"person:Amrani"_qs, u"address:3 rue des Lilas, 69003 Lyon"_qs } },
        { u"Praxis Dr. Kern & Kollegen, Lindenweg 4, 79098 Freiburg",
            { u"organization:Dr. Kern & Kollegen"_qs, u"address:Lindenweg 4, 79098 Freiburg"_qs } },
        // German joins offices, works, taverns, clubs and citizens' groups to what they do.
        { u"Das Steuerbüro Quellmann schreibt, die Papierfabrik Ohlendorf liefert, der Ruderclub Wesertal lädt ein.",
            { u"organization:Steuerbüro Quellmann"_qs, u"organization:Papierfabrik Ohlendorf"_qs,
                u"organization:Ruderclub Wesertal"_qs } },
        // A craft, a service or an association goes by a name of common words after what it does; one named after
        // its owner or its town, and a shop whose sign carries its kind, is named by both.
        { u"Die Malerei Farbenspiel streicht das Treppenhaus, die Tischlerei Brandt baut die Regale.",
            { u"organization:Farbenspiel"_qs, u"organization:Tischlerei Brandt"_qs } },
        { u"Die Spedition Kistenkollektiv liefert am Montag, die Tischlerei Goldschmidt baut die Regale.",
            { u"organization:Kistenkollektiv"_qs, u"organization:Tischlerei Goldschmidt"_qs } },
        { u"Die Hausverwaltung Wohnwerk hat geschrieben; der Schützenverein Ebersbach lädt ein.",
            { u"organization:Wohnwerk"_qs, u"organization:Schützenverein Ebersbach"_qs } },
        { u"Protokoll Verein Kleiderkammer Oststadt, 4. März: anwesend Jonas Brehm.",
            { u"organization:Kleiderkammer Oststadt"_qs, u"date:4. März"_qs, u"person:Jonas Brehm"_qs } },
        { u"Die Spedition Blitzfracht bringt die Paletten, die Physiotherapie Rückenwind hat Termine frei.",
            { u"organization:Blitzfracht"_qs, u"organization:Rückenwind"_qs } },
        { u"Bitte die Rechnung an die Druckerei Papierflieger schicken; das Hotel Seeblick hat noch Zimmer.",
            { u"organization:Papierflieger"_qs, u"organization:Hotel Seeblick"_qs } },
        { u"Traiteur Les Saveurs de Lina — devis pour le buffet du 12 mai",
            { u"organization:Les Saveurs de Lina"_qs, u"date:12 mai"_qs } },
        // After a club or a wholesaler, capitalised as every German noun, its name follows; alone it names none.
        { u"Der Verein Kleiderkammer sammelt bis Pfingsten; bestellt wird beim Großhändler Frischkost.",
            { u"organization:Kleiderkammer"_qs, u"organization:Frischkost"_qs } },
        { u"Der Verein hat getagt, der Großhändler liefert morgen.", {} },
        // German fire brigades, parishes and print works go by their kind and their town, saint or name; a town or a
        // lake after "am" is where a lodge stands; a kind after an adjective, then where it is, only describes.
        { u"Herr Brandl fragt bei der Feuerwehr Aigen nach, das Druckhaus Kranich druckt die Plakate.",
            { u"person:Brandl"_qs, u"organization:Feuerwehr Aigen"_qs, u"organization:Druckhaus Kranich"_qs } },
        { u"Die Feuerwehr aus Lindau war schnell da, die Pfarrei St. Anna lädt zum Fest.",
            { u"place:Lindau"_qs, u"organization:Pfarrei St. Anna"_qs } },
        { u"Wir übernachten in der Pension Bergblick am Tegernsee.",
            { u"organization:Pension Bergblick"_qs, u"place:Tegernsee"_qs } },
        { u"Wir sind die neue Bäckerei am Bahnhof, kommt vorbei! Die Radiologie am Stadtpark hat angerufen.",
            { u"organization:Radiologie am Stadtpark"_qs } },
        // A day or a month after "am" or "im" is when something happens, no part of the name before it.
        { u"Wir proben mit der Musikschule Brixental am Freitag und mit der Stadtmusikkapelle Kufstein am Samstag.",
            { u"organization:Musikschule Brixental"_qs, u"organization:Stadtmusikkapelle Kufstein"_qs } },
        { u"Der Hofladen Kranichwiese im Mai hat Spargel, die Radiologie am Stadtpark am Montag zu.",
            { u"organization:Hofladen Kranichwiese"_qs, u"organization:Radiologie am Stadtpark"_qs } },
        // A letter-head's kind and what it does open the line before the name, then a dash before what the letter
        // is; an inn's sign carries its kind.
        { u"Syndic Le Toit Commun — convocation à l'assemblée générale", { u"organization:Le Toit Commun"_qs } },
        { u"Coro Voces del Río — ensayo el lunes", { u"organization:Voces del Río"_qs } },
        { u"Asociación de vecinos Manos Unidas — carta al alcalde", { u"organization:Manos Unidas"_qs } },
        { u"Asociación Manos que Ayudan — convocatoria a la asamblea", { u"organization:Manos que Ayudan"_qs } },
        { u"Fontanería Agua a Presión — presupuesto para la comunidad", { u"organization:Agua a Presión"_qs } },
        { u"Malerbetrieb Pinselglanz Huber — Kostenvoranschlag KV-77", { u"organization:Pinselglanz Huber"_qs } },
        { u"Hotel Seeblick — Buchungsbestätigung", { u"organization:Hotel Seeblick"_qs } },
        { u"Le Service Client et la Logistique déménagent au 2e étage.", {} },
        { u"Das Paket wurde mit DHL verschickt; the samples were sent by Siemens.", { u"organization:Siemens"_qs } },
        { u"Tolle Beratung und schnelle Lieferung bei Müller Beratung.", { u"organization:Müller Beratung"_qs } },
        { u"Der Audi von Hartmut steht in der Werkstatt.", { u"person:Hartmut"_qs } },
        { u"The app keeps crashing and Spotify keeps skipping.", {} },
        { u"We host the shop on Quorbix Cloud Services and buy the boxes from Quorbix Services.",
            { u"organization:Quorbix Services"_qs } },
        { u"Chez Vertbois, les fraises sont en promotion cette semaine.", {} },
        { u"Chez Vertbois, on a signé le contrat hier.", { u"organization:Vertbois"_qs } },
        { u"The Tesla in the visitor bay has been charging since noon. Tesla hired two engineers.",
            { u"organization:Tesla"_qs } },
        // Printers, florists and nurseries, named by words of the language too where two stand before the kind; the
        // kind after an article stays a club's or a page's.
        { u"Call Copperwick Press about the flyers; invoices go to Wild Thistle Flowers, and the Tennis Club pays.",
            { u"organization:Copperwick Press"_qs, u"organization:Wild Thistle Flowers"_qs } },
        { u"The invoice from Bright Meadow Nursery came, and Customer Care replied.",
            { u"organization:Bright Meadow Nursery"_qs } },
        // One word of the language before the kind names a firm one calls or orders from; a department one calls and a
        // page one sees stay.
        { u"Please call Quarry Print about the banners, then call Customer Care.",
            { u"organization:Quarry Print"_qs } },
        { u"The wool came from Bramble Yarns; see Upcoming Events for the fair.",
            { u"organization:Bramble Yarns"_qs } },
        // After any lower-case word, not only a call or an order; a participle before the kind names the things a
        // page lists, and an article a kind or a page.
        { u"Huge thanks to Lantern Prints, and the quarterly figures for Heron Insights are in.",
            { u"organization:Lantern Prints"_qs, u"organization:Heron Insights"_qs } },
        { u"The menu shows Saved Prints, and the Print Studio opens at nine.", {} },
        // A line signed in parts names the writer's firm after their job, after their name where a number to reach
        // them follows, or after a closing dash; a team or a desk signs too, and a part after a name alone may be a
        // product's.
        { u"Of course, bring the lead. — Carys, Brindle to Bows, 07700 900 412",
            { u"person:Carys"_qs, u"organization:Brindle to Bows"_qs, u"phone:07700 900 412"_qs } },
        { u"Senior Account Lead | Quillary", { u"organization:Quillary"_qs } },
        { u"Gruß, Wenke Petersen · Leitung Einkauf · Quellhaven · +49 421 33 08 17 5",
            { u"person:Wenke Petersen"_qs, u"organization:Quellhaven"_qs, u"phone:+49 421 33 08 17 5"_qs } },
        { u"Slots are open in July, deposit on booking. — Salt Lantern", { u"organization:Salt Lantern"_qs } },
        { u"Best wishes, Leandro | Help Desk", { u"person:Leandro"_qs } },
        { u"Thanks, Anna, Rota Planner", { u"person:Anna"_qs } },
        // Someone who opens a message's last sentence signs it for the firm their comma leads to, common as its words
        // are; a department signs so too.
        { u"The boiler part is in now. Mairead, Copper Beech",
            { u"person:Mairead"_qs, u"organization:Copper Beech"_qs } },
        { u"Sorry for the wait! Declan, Hollow Lane Joinery",
            { u"person:Declan"_qs, u"organization:Hollow Lane Joinery"_qs } },
        { u"Got it, I'll be there at nine. Declan, Front Desk", { u"person:Declan"_qs } },
        { u"He was very brave today, soft food tonight. Orla, Dental Nurse", { u"person:Orla"_qs } },
        { u"We met at the fair on Sunday. Anna, Tom Reilly", { u"person:Anna"_qs, u"person:Tom Reilly"_qs } },
        { u"Radu, Customer Success, +44 20 7946 0321", { u"person:Radu"_qs, u"phone:+44 20 7946 0321"_qs } },
        { u"Slots are open in July. — Office", {} },
        // After the signer's job the line's last part is the firm, though it reads as whom the line is signed by or is
        // a word; a department there is none.
        { u"Best, Marisol Ortega, Head of Operations, Quillmark",
            { u"person:Marisol Ortega"_qs, u"organization:Quillmark"_qs } },
        { u"Head of Product · Larkspur", { u"organization:Larkspur"_qs } },
        { u"Head of Product · Design", {} },
        // The owner or the team of a name, or at it, are a firm's; someone has an owner of their things and a manager.
        { u"CRM: spoke with the owner of Fennel Corner, and the team at Brackmoor Tiles sent the forms.",
            { u"organization:Fennel Corner"_qs, u"organization:Brackmoor Tiles"_qs } },
        { u"The owner of Tilly's bike is waiting; she is the manager of Priya and Tom.",
            { u"person:Tilly"_qs, u"person:Priya"_qs, u"person:Tom"_qs } },
        { u"Marsh Road Allotment Society AGM: Monday at seven; the AGM of Quillby Rowing Club follows.",
            { u"organization:Marsh Road Allotment Society"_qs, u"organization:Quillby Rowing Club"_qs } },
        { u"I had my hair cut at Okafor's Barbers; Okafor's van was outside.",
            { u"organization:Okafor's Barbers"_qs, u"person:Okafor"_qs } },
        // The bar, shop or restaurant someone's name is given to is their firm, and what it sells may stand between
        // them; a day or a word without its capital after the firm is no part of it.
        { u"Dinner is booked at Mulcahy's Oyster Bar, and the cake comes from Obi's Bakehouse Café.",
            { u"organization:Mulcahy's Oyster Bar"_qs, u"organization:Obi's Bakehouse Café"_qs } },
        { u"Drinks at Tiernan's Bar first; Tiernan's Bakehouse Monday opening is late.",
            { u"organization:Tiernan's Bar"_qs, u"organization:Tiernan's Bakehouse"_qs } },
        { u"The app is live on Apple's App Store.", { u"organization:Apple"_qs } },
        // A capital "The" inside a sentence, or after a label before a name of several words, opens a band's, a pub's
        // or a venue's name; a sentence after a label, a team that signs, a firm's product and a heading do not.
        { u"Tickets are out: The Lantern Moths play The Boathouse Tavern on Friday.",
            { u"organization:The Lantern Moths"_qs, u"organization:The Boathouse Tavern"_qs } },
        { u"Venue: The Drowned Lamb, Bridge Street.",
            { u"organization:The Drowned Lamb"_qs, u"address:Bridge Street"_qs } },
        { u"Venue: The hall is booked. Kind regards, The Events Team", {} },
        { u"Review: The Dyson is loud.\nNotes From The Quarterly Review", {} },
        // A venue named with its article and a common noun in the possessive keeps the word the noun owns; a heading
        // so named and a place after a possessive stay what they are.
        { u"Quiz night is upstairs at The Kestrel's Perch on Thursday.", { u"organization:The Kestrel's Perch"_qs } },
        { u"Please read The Treasurer's Report before Monday.", {} },
        { u"We drove to Bishop's Castle on Sunday.", { u"place:Bishop's Castle"_qs } },
        // A village's, a parish's or a community's hall and a farm's shop go by the place and two words of their
        // kind; those words alone, or a room's hall, name no one's.
        { u"The jumble sale moves to the Brockley Village Hall this year.",
            { u"organization:Brockley Village Hall"_qs } },
        { u"Eggs are from Hollin Top Farm Shop again.", { u"organization:Hollin Top Farm Shop"_qs } },
        { u"The quiz is in the Main Hall, then the Village Hall.", {} },
        // The kinds French and Spanish name a shop, a school or an estate by before its name.
        { u"Je travaille à la librairie Les Mots Passants depuis mai.", { u"organization:Les Mots Passants"_qs } },
        { u"Trabajo en la panadería La Espiga Dorada; el banquete es en la Finca Los Almendros, en Ronda.",
            { u"organization:La Espiga Dorada"_qs, u"organization:Finca Los Almendros"_qs, u"place:Ronda"_qs } },
        { u"Compramos el jamón en Ultramarinos Quiroga; la circular del CEIP Virgen del Mar llegó ayer.",
            { u"organization:Ultramarinos Quiroga"_qs, u"organization:CEIP Virgen del Mar"_qs } },
        { u"Devis Menuiserie Quillet : pose des fenêtres.", { u"organization:Menuiserie Quillet"_qs } },
        // A group named by the day it meets on is a chat's; a word of the language after "at" is a home or an event;
        // a pronoun and its verb bill nobody.
        { u"Gruppe Tischtennis Montag: wer hat Zeit?", {} },
        { u"Groupe Rando du samedi : qui conduit ?", {} },
        { u"Grupo Running Jueves: ¿quién viene? Firmamos con Talleres Quiroga Hermanos el lunes.",
            { u"organization:Talleres Quiroga Hermanos"_qs } },
        { u"Drinks are at Mum's after the match; the keys are at Quorvane.", { u"organization:Quorvane"_qs } },
        // Where one swims or is held up on the road is a village or a beach; lunch after a walk is still had at a firm.
        { u"The first dip is Saturday at Kilkee, bring a float.", { u"place:Kilkee"_qs } },
        { u"Sorry, stuck in traffic at Tregony, ten minutes.", { u"place:Tregony"_qs } },
        { u"Running late, stuck in traffic at Ballyhack Quay, ten minutes.", { u"place:Ballyhack Quay"_qs } },
        { u"We had lunch at Quorvane after the walk.", { u"organization:Quorvane"_qs } },
        // A bus stops, and a slipway or a beach's flags stand, at a village; a firm is still worked at.
        { u"The app says the 14 bus is at Clonmoyle, but it never left the depot.", { u"place:Clonmoyle"_qs } },
        { u"Leave the kayaks by the slipway at Carrigart and the flags are red at Dooagh.",
            { u"place:Carrigart"_qs, u"place:Dooagh"_qs } },
        { u"My sister works at Quorvane beside the bus station.", { u"organization:Quorvane"_qs } },
        // After "at", a name a list knows as a town's, or one ending as English towns do, is where one is; a coined
        // name stays the firm.
        { u"She was at Tenby last week and the swim is at Bexton at seven.",
            { u"place:Tenby"_qs, u"place:Bexton"_qs } },
        { u"We meet at Hollowpoint on Tuesday, the kids train at Bridgetown.",
            { u"organization:Hollowpoint"_qs, u"place:Bridgetown"_qs } },
        { u"I've refunded the deposit, and Quorvex invoiced us twice.", { u"organization:Quorvex"_qs } },
        // So is one that opens as Irish, Scottish and Welsh towns do; a coined name that only starts with the same
        // letters is too short for it.
        { u"Tractor ahead of me at Ballyferrick, and the U12s train at Kilbrannagh, not at Llanhyfryd.",
            { u"place:Ballyferrick"_qs, u"place:Kilbrannagh"_qs, u"place:Llanhyfryd"_qs } },
        { u"We meet at Drumio on Tuesday.", { u"organization:Drumio"_qs } },
        // Right after someone's name, "from" says whom they work for; a listed town, a town's shape, a department
        // and a team's common words stay what they are.
        { u"Kwabena Osei from Brightwater joined the call, and Nell Price from Stripe dialled in.",
            { u"person:Kwabena Osei"_qs, u"organization:Brightwater"_qs, u"person:Nell Price"_qs,
                u"organization:Stripe"_qs } },
        { u"Tom Hale from Leeds, Ann Lowe from Design and Ivo Marsh from Planning met Jo from Kestrelby.",
            { u"person:Tom Hale"_qs, u"place:Leeds"_qs, u"person:Ann Lowe"_qs, u"person:Ivo Marsh"_qs, u"person:Jo"_qs,
                u"place:Kestrelby"_qs } },
        // "Chez" a lone name no dictionary holds is someone's home where one spends the evening or leaves things; one
        // signs "chez" a firm.
        { u"Tu viens ce soir chez Lounis ? J'ai laissé les clés chez Ysoline.",
            { u"person:Lounis"_qs, u"person:Ysoline"_qs } },
        { u"Il a signé chez Brelvanne la semaine dernière.", { u"organization:Brelvanne"_qs } },
        // Kinds that close nothing but a firm's name take one word of the language before them, after an article too;
        // a town after the kind closes a branch's name; a group's plural closes its name after a given name.
        { u"Lunch is at the Millrace Inn; the Tennis Club pays, and Harbour Butchers deliver.",
            { u"organization:Millrace Inn"_qs, u"organization:Harbour Butchers"_qs } },
        // A high street's shop is named by its keeper and the trade they follow, where the trade after a common word
        // is any shop of it.
        { u"Tickets are at Dorgan's Newsagents, cash only.", { u"organization:Dorgan's Newsagents"_qs } },
        { u"Prices at Online Newsagents beat the rest.", {} },
        { u"Your check-up at Brindmoor Dental Studio Keswick is at three; then lunch in Keswick.",
            { u"organization:Brindmoor Dental Studio Keswick"_qs, u"place:Keswick"_qs } },
        { u"Our choir, the Ashby Singers, needs altos; the Ashby Smiths moved away.",
            { u"organization:Ashby Singers"_qs, u"person:Ashby Smiths"_qs } },
        // A pub or a shop named in the possessive after "at" keeps its possessive; one chases a supplier as one calls
        // it, where a home after "at" stays no one's firm.
        { u"The cider at Dunnock's was flat, so chase Bramble Print about the flyers; we ate at Mum's.",
            { u"organization:Dunnock's"_qs, u"organization:Bramble Print"_qs } },
        // A line signed after its dash, then a comma and a name that ends it, is signed for the firm; a role and a
        // town stay.
        { u"Thanks for waiting. — Leonie, Brackenfold", { u"person:Leonie"_qs, u"organization:Brackenfold"_qs } },
        { u"Thanks for waiting. — Ottilie Hale, Head of Sales", { u"person:Ottilie Hale"_qs } },
        { u"Thanks for waiting. — Tamsin Rees, Leeds", { u"person:Tamsin Rees"_qs, u"place:Leeds"_qs } },
        // An invoice, a quote or a contract comes from a firm; a town's stays a town's.
        { u"¿Puedes buscar la factura de Quorvania de marzo? La carta de Sevilla llegó.",
            { u"organization:Quorvania"_qs, u"place:Sevilla"_qs } },
        { u"Le devis de Brelvanne est arrivé.", { u"organization:Brelvanne"_qs } },
        // A request opens with its verb, even one spelt like a firm, before a firm a trade closes.
        { u"Chase Brindle Housing for the form, please.", { u"organization:Brindle Housing"_qs } },
        { u"Call Quarry Print today.", { u"organization:Quarry Print"_qs } },
        // A village's first word opens a firm's name a trade closes; what comes from a name before a line's colon is
        // a supplier's goods, where a town's stay a town's; a café goes before its name.
        { u"Review: Little Kestrel Kitchen was lovely.", { u"organization:Little Kestrel Kitchen"_qs } },
        { u"Pizza from Forvello Rosso: Margherita and a Diavola.", { u"organization:Forvello Rosso"_qs } },
        { u"Flights from Leeds: two on Friday.", { u"place:Leeds"_qs } },
        { u"Viele Grüße vom Café Pusteblume", { u"organization:Café Pusteblume"_qs } },
        // After the article, an institution's word among English common words only is a department, a page or a
        // holiday; one with a name of its own stays a firm.
        { u"Seen in the Diabetes Clinic; the FAQ is in the Help Centre, and the Spring Bank Holiday rota is out.", {} },
        { u"She trained at the Brindmoor Clinic and the University of Bristol.",
            { u"organization:Brindmoor Clinic"_qs, u"organization:University of Bristol"_qs } },
        // A town's or a school's sports club goes by what its players are called; the word alone is an animal.
        { u"Kellbrook Harriers beat Ashwell Tigers, and the tigers at the zoo slept.",
            { u"organization:Kellbrook Harriers"_qs, u"organization:Ashwell Tigers"_qs } },
        // One contacts a firm's support, or its support team writes; a department's support is no firm.
        { u"I got in touch with Quillfield support, and Brenmoor's support team replied; IT support did not.",
            { u"organization:Quillfield"_qs, u"organization:Brenmoor"_qs } },
        // French and Spanish write their common nouns in lower case: a trade's plural or work, or the kind of firm,
        // with its capital before a name opens a firm's; a street, a relative, a fruit and a feast do not.
        { u"Facture de Dépannage Quillec ; livraison par Transports Brélivet, chez Maison Kervella.",
            { u"organization:Dépannage Quillec"_qs, u"organization:Transports Brélivet"_qs,
                u"organization:Maison Kervella"_qs } },
        { u"El presupuesto de Persianas Oyarzun llegó; vivo en la Calle Alcalá con mi Tía Carmen.",
            { u"organization:Persianas Oyarzun"_qs, u"address:Calle Alcalá"_qs, u"person:Carmen"_qs } },
        { u"Au menu, une Pêche Melba ; le Nouvel An tombe un mercredi.", {} },
        // A parish goes by its saint; the town of the same name stays a town.
        { u"La paroisse Saint-Martin organise la kermesse à Saint-Martin.",
            { u"organization:Saint-Martin"_qs, u"place:Saint-Martin"_qs } },
        { u"La parroquia de San Roque celebra la novena; cenamos en Casa Lolo y dormimos en una Casa Rural.",
            { u"organization:San Roque"_qs, u"organization:Casa Lolo"_qs } },
        // An institution with a name of its own, then "de" and a town, stands in the town; one named by its kind and
        // the town together is one name, and a town's own office is the town alone.
        { u"Envoyé à la Clinique Vauquelin de Cahors, puis au Centre hospitalier de Dinan.",
            { u"organization:Clinique Vauquelin"_qs, u"place:Cahors"_qs,
                u"organization:Centre hospitalier de Dinan"_qs } },
        { u"Dormimos en el Hostal Quirós de Guadix, y nos atendió el Hospital Comarcal de Baza.",
            { u"organization:Hostal Quirós"_qs, u"place:Guadix"_qs, u"organization:Hospital Comarcal de Baza"_qs } },
        { u"Un mot de la Mairie de Lannion : le Conseil municipal de Dinan se réunit.",
            { u"place:Lannion"_qs, u"place:Dinan"_qs } },
        { u"Il étudie à l'Université de Lyon.", { u"organization:Université de Lyon"_qs } },
        // What one orders from, is quoted by, holds money with or picks to supply something is a firm, though named
        // with words; the town an invoice comes from and the department one speaks with stay what they are.
        { u"Order #QX-2207 from Larkspur Uniforms; a quote from Brackley Fabrications; the deposit is held with "
          u"Tenancy Guard.",
            { u"organization:Larkspur Uniforms"_qs, u"organization:Brackley Fabrications"_qs,
                u"organization:Tenancy Guard"_qs } },
        { u"The invoices from Bury are in the folder; we ordered lunch and spoke with Finance.", { u"place:Bury"_qs } },
        // What can deliver or ship goods is a supplier; someone a list knows who delivers a talk stays someone.
        { u"Hi Maren, can Harrowgate Cartons deliver 600 boxes? Zorvant can't deliver before May.",
            { u"person:Maren"_qs, u"organization:Harrowgate Cartons"_qs, u"organization:Zorvant"_qs } },
        { u"Hola Jacinto, ¿puede Embalajes Quirós enviarnos las cajas?",
            { u"person:Jacinto"_qs, u"organization:Embalajes Quirós"_qs } },
        { u"Can Tom deliver the talk?", { u"person:Tom"_qs } },
        // The trades that serve an office, the places that put guests up and the practices named by their speciality
        // close or open a firm's name; the same word after a common word, or alone, names the kind.
        { u"Brackwater Payroll runs our wages; we stayed at Glenmoor Lodge and then the Résidence Les Mimosas.",
            { u"organization:Brackwater Payroll"_qs, u"organization:Glenmoor Lodge"_qs,
                u"organization:Résidence Les Mimosas"_qs } },
        { u"Überweisung zur Radiologie am Stadtpark; die Radiologie ist im zweiten Stock.",
            { u"organization:Radiologie am Stadtpark"_qs } },
        { u"Our Payroll team checks it, and the ski lodge was full.", {} },
        { u"The boots came from Quillon Footwear, and Marrowby Data hosts the backups.",
            { u"organization:Quillon Footwear"_qs, u"organization:Marrowby Data"_qs } },
        // A sentence's verb and "the" open its clause before a department's page, where "of the" joins a name.
        { u"Open the Customer Data page and the Shipping tab.", {} },
        { u"She studied at the University of the Arts London.", { u"organization:University of the Arts London"_qs } },
        // A review rates a venue after its stars, and goes on with where it is; a product's goes on with what it did,
        // and one that opens with its verdict names nobody.
        { u"Review: ★★★★☆ Casa Lupita on Mill Road — huge tacos.",
            { u"organization:Casa Lupita"_qs, u"address:Mill Road"_qs } },
        { u"Avis : ★★★☆☆ Le Comptoir de Maëlys, service lent.", { u"organization:Le Comptoir de Maëlys"_qs } },
        { u"Review: ★★☆☆☆ The Blendmaster broke after a week.", {} },
        { u"Bewertung: ★★★★★ Schnelle Hilfe im Laden, gerne wieder.", {} },
        // Minutes open with the body that met and the day; a board of one common word is no one's name.
        { u"Minutes — Tarnby Allotment Holders' Association, 6 October",
            { u"organization:Tarnby Allotment Holders' Association"_qs, u"date:6 October"_qs } },
        { u"Acta de la Peña Los Jilgueros, 5 de octubre",
            { u"organization:Peña Los Jilgueros"_qs, u"date:5 de octubre"_qs } },
        { u"Minutes of the Board, 3 March", { u"date:3 March"_qs } },
        // A label that asks for a firm, a client or the house one stays at names one; a person or a town after it
        // stays what it is.
        { u"Client: Tarnwell", { u"organization:Tarnwell"_qs } },
        { u"Hotel: Casa do Sal in Porto", { u"organization:Casa do Sal"_qs, u"place:Porto"_qs } },
        { u"Lieferant: Quellwerk Umzüge", { u"organization:Quellwerk Umzüge"_qs } },
        { u"Client: Anna Fisher", { u"person:Anna Fisher"_qs } },
        { u"Hotel: Lisbon", { u"place:Lisbon"_qs } },
        // The kind of a small firm, band, charity or co-working space before a name of common words makes it a firm's,
        // and the name runs on across its particles, but for the town the body stands in; someone after the word
        // stays someone.
        { u"The band Copper Finches are playing at the fête on Saturday.", { u"organization:Copper Finches"_qs } },
        { u"The band was late, so Maya Stone sang alone.", { u"person:Maya Stone"_qs } },
        { u"Die Band Sturmvogel spielt am Samstag im Stadtpark.", { u"organization:Sturmvogel"_qs } },
        { u"L'association Pas de Géant collecte des livres jusqu'en mai.", { u"organization:Pas de Géant"_qs } },
        { u"La paroisse Saint-Éloi de Rouen organise une kermesse.",
            { u"organization:Saint-Éloi"_qs, u"place:Rouen"_qs } },
        { u"Livraison pour la boulangerie Le Pétrin d'Anaïs demain matin.", { u"organization:Le Pétrin d'Anaïs"_qs } },
        { u"La asociación vecinal Brisa Nueva convoca asamblea el lunes.", { u"organization:Brisa Nueva"_qs } },
        { u"La ONG Brazos Unidos reparte ropa hasta enero.", { u"organization:Brazos Unidos"_qs } },
        { u"The NGO Open Hands collects coats in winter.", { u"organization:Open Hands"_qs } },
        { u"El food truck La Arepera está en la plaza el jueves.", { u"organization:La Arepera"_qs } },
        // French and Spanish write a school's kind in lower case before the name it takes from someone, and the kind
        // is the name's; the town after it and a school named by its town stay places.
        { u"Ma fille entre au lycée Victor-Hugo en septembre.", { u"organization:lycée Victor-Hugo"_qs } },
        { u"Mi hija va al instituto Ramón y Cajal este año.", { u"organization:instituto Ramón y Cajal"_qs } },
        { u"Il va au lycée Montaigne de Bordeaux.", { u"organization:lycée Montaigne"_qs, u"place:Bordeaux"_qs } },
        { u"Nous avons visité l'école de Vierzon.", { u"place:Vierzon"_qs } },
        // A legal form after an ampersand makes a firm of common words, where common words joined alone are a title;
        // a co-operative closes a name.
        { u"Bank details for Lanterns & Co are on the invoice.", { u"organization:Lanterns & Co"_qs } },
        { u"Fathers & Sons is on the reading list.", {} },
        { u"Please post the form to Bramley Housing Co-operative this week.",
            { u"organization:Bramley Housing Co-operative"_qs } },
        // Someone's role in brackets, then the firm they work for; a town and its country in brackets stay places.
        { u"Call with Anders Lövgren (Head of Buying, Quellmark Textiles) and Ines (Porto, Portugal).",
            { u"person:Anders Lövgren"_qs, u"organization:Quellmark Textiles"_qs, u"person:Ines"_qs, u"place:Porto"_qs,
                u"place:Portugal"_qs } },
        // Named by the role a firm has in its clause, whatever its words: beside the kind of firm it is, owning what
        // only a firm has, or dealt with as only a firm is. Someone's given name in those slots stays theirs, a town
        // after "from" stays a town, and a firm one books or pays is named with a common word.
        { u"Our electrician, Voltaro, comes on Tuesday; our electrician, Margaret, is off.",
            { u"organization:Voltaro"_qs, u"person:Margaret"_qs } },
        { u"Lunch came from Saffron Alley, the Persian deli by the station.", { u"organization:Saffron Alley"_qs } },
        { u"Ask Femi, the café manager, about the order.", { u"person:Femi"_qs } },
        { u"The menu on Hollowmere Kitchen's site is out of date.", { u"organization:Hollowmere Kitchen"_qs } },
        { u"Priya's site is down again.", { u"person:Priya"_qs } },
        { u"Checkout is late because Skyrail changed their API again.", { u"organization:Skyrail"_qs } },
        { u"Brindleford, whose warehouse flooded, can't ship this week.", { u"organization:Brindleford"_qs } },
        { u"Quotes from Wrenstock are in the folder; please raise a PO for Tallowmere.",
            { u"organization:Wrenstock"_qs, u"organization:Tallowmere"_qs } },
        { u"The quotes from Leeds are in the folder.", { u"place:Leeds"_qs } },
        { u"The gutters are booked with Clean Sweep on Friday.", { u"organization:Clean Sweep"_qs } },
        { u"Inventory check is booked with Nazanin at ten.", { u"person:Nazanin"_qs } },
        { u"Thanks for choosing Brightloom. Tarnwick supplies the chairs.",
            { u"organization:Brightloom"_qs, u"organization:Tarnwick"_qs } },
        { u"Subject: Quarterly stock count for the warehouse", {} },
        // A review's stars, then a dash or a colon and the venue, whose article may open a name of words; a verdict
        // after the stars names nothing.
        { u"Review ★★★☆☆ — The Salted Lemon in Frome. Slow but tasty.",
            { u"organization:The Salted Lemon"_qs, u"place:Frome"_qs } },
        { u"Review ★★★★☆ — The food was lovely, the room cold.", {} },
        // The town or the street after the comma places a venue named with common words; a product's review goes on
        // with what it is like, or its colour.
        { u"Review ★★☆☆☆ — Salt Shed, Whitby. The fries were cold.",
            { u"organization:Salt Shed"_qs, u"place:Whitby"_qs } },
        { u"Review ★★★★☆ — Kiln, Quay Road. Lovely soup.", { u"organization:Kiln"_qs, u"address:Quay Road"_qs } },
        { u"Review ★★☆☆☆ — Night Lamp, too dim for reading.", {} },
        { u"Review ★★★★☆ — Kettle, Black. Boils fast.", {} },
        // "and" after a firm's trade joins two firms; before kin it closes one.
        { u"Kestle Brewing and Marrowby Design launch a new ale.",
            { u"organization:Kestle Brewing"_qs, u"organization:Marrowby Design"_qs } },
        { u"We bought the table from Harrow and Sons.", { u"organization:Harrow and Sons"_qs } },
        // A name just before its address is whose address it is: a booking's, a review's, a parcel's venue. A desk,
        // a door or a building named there is a part of the address and no firm.
        { u"Booking confirmed: Quayhaven Rooms, 14 Esplanade, Scarborough YO11 2AQ, two nights.",
            { u"organization:Quayhaven Rooms"_qs, u"address:14 Esplanade, Scarborough YO11 2AQ"_qs } },
        // Where the post goes to the firm's name, the name is the address's first part.
        { u"Post for members goes to Brackenloft, Unit 3, 41 Leather Lane, Norwich NR3 1HJ.",
            { u"address:Brackenloft, Unit 3, 41 Leather Lane, Norwich NR3 1HJ"_qs } },
        { u"Reserva confirmada: el alojamiento rural El Rincón del Tejo, Calle Real 4, 24400 Ponferrada.",
            { u"organization:El Rincón del Tejo"_qs, u"address:Calle Real 4, 24400 Ponferrada"_qs } },
        { u"Your parcel waits at the relay Tabac du Marché, 7 rue Gambetta, 35000 Rennes.",
            { u"organization:Tabac du Marché"_qs, u"address:7 rue Gambetta, 35000 Rennes"_qs } },
        { u"Please leave it at Reception, Ground Floor, 10 King Street, Manchester M2 6AG.",
            { u"address:Ground Floor, 10 King Street, Manchester M2 6AG"_qs } },
        { u"Dirección: Escalera B, Piso 3, Calle Mayor 8, 28013 Madrid.",
            { u"address:Piso 3, Calle Mayor 8, 28013 Madrid"_qs } },
        { u"Livraison à Immeuble Le Belvédère, 3e étage, 12 cours Lafayette, 69003 Lyon.",
            { u"address:Immeuble Le Belvédère, 3e étage, 12 cours Lafayette, 69003 Lyon"_qs } },
        // The firm an invoice bills or an order is placed with is the firm in its field, however common its words;
        // a person there stays a person, and a field holding no name holds no firm.
        { u"Bill to: Realign, Suite 2, 10 Park Row, Leeds LS1 5HD.",
            { u"organization:Realign"_qs, u"address:Suite 2, 10 Park Row, Leeds LS1 5HD"_qs } },
        { u"Lieferant: Kistenwerk Nord; Kunde: Frau Abendroth.",
            { u"organization:Kistenwerk Nord"_qs, u"person:Abendroth"_qs } },
        { u"Fournisseur : Lumière d'Aubrac, livraison jeudi.", { u"organization:Lumière d'Aubrac"_qs } },
        { u"Client: Shanelle Okonkwo, who pays by card.", { u"person:Shanelle Okonkwo"_qs } },
        { u"Venue: the village hall, not the church.", {} },
        // A firm found once is found where its name stands again in the same text, without the first one's cues.
        { u"Printloom quoted £2.10 a bag, Tessaly £2.40. Going with Printloom.",
            { u"organization:Printloom"_qs, u"organization:Printloom"_qs } },
        { u"Supplier: Printloom. The Printloom tote is lovely; ask Printloom for more.",
            { u"organization:Printloom"_qs, u"organization:Printloom"_qs } },
        // A signature run together between dots or dashes gives the writer, their job in words, then their firm
        // before a way to reach them, whatever the firm is named with; a town there stays a town.
        { u"Viele Grüße, Henrike Vogt · Leitung Vertrieb · Strandgut · +49 40 3344 1122",
            { u"person:Henrike Vogt"_qs, u"organization:Strandgut"_qs, u"phone:+49 40 3344 1122"_qs } },
        { u"Mathilde Roux — Chargée de clientèle — Le Comptoir Vert — 02 99 41 22 10",
            { u"person:Mathilde Roux"_qs, u"organization:Le Comptoir Vert"_qs, u"phone:02 99 41 22 10"_qs } },
        { u"Un saludo, Ainhoa Lasa · Jefa de Ventas · Bilbao · +34 944 11 22 33",
            { u"person:Ainhoa Lasa"_qs, u"place:Bilbao"_qs, u"phone:+34 944 11 22 33"_qs } },
        // French and Spanish say what a firm does after its kind, with "de" and a word, and then its name; a room
        // named so stays a room.
        { u"La agencia de viajes Rumbo Sur abre el lunes; Academia de baile Son Quince, matrícula abierta.",
            { u"organization:Rumbo Sur"_qs, u"organization:Son Quince"_qs } },
        { u"Le cabinet de paysagisme Trois Pins a envoyé les plans.", { u"organization:Trois Pins"_qs } },
        // The kind and its adjective open the line with their capital, and the name after them stands alone.
        { u"Clínica veterinaria Siete Vidas, cita el martes.", { u"organization:Siete Vidas"_qs } },
        { u"Nos vemos en la sala de reuniones Alhambra a las diez.", {} },
        // The trades and bodies a French or Spanish name follows in lower case.
        { u"Le transporteur Vite Fait livre jeudi ; le syndic Clair Logis répond enfin.",
            { u"organization:Vite Fait"_qs, u"organization:Clair Logis"_qs } },
        { u"La fundación Pan Compartido busca voluntarios y la start-up Brote ficha a dos personas.",
            { u"organization:Pan Compartido"_qs, u"organization:Brote"_qs } },
        { u"Le syndic passe lundi avec Mme Roussel.", { u"person:Roussel"_qs } },
        // A German name with no article after "bei", "von" or "mit" that no dictionary holds is made up, as firms'
        // names are; a town's shape there is near a town, and a noun's ending a noun's.
        { u"Die Teile kommen von Drehmatik; wir arbeiten mit Nordtronik.",
            { u"organization:Drehmatik"_qs, u"organization:Nordtronik"_qs } },
        { u"Das Lager liegt bei Klützow, und bei Jahreszahlung gibt es Rabatt.", { u"place:Klützow"_qs } },
        // Two common nouns joined that no dictionary holds together read as a coined name, not a town's; a listed
        // town, a word the dictionary holds and a noun's ending stay what they were.
        { u"Die Kartons kommen von Papierfuchs; der Umzug läuft mit Kistenriese.",
            { u"organization:Papierfuchs"_qs, u"organization:Kistenriese"_qs } },
        { u"Wir liefern bei Salzgitter, mit Zucker und bei Vertragsverlängerung mit Rabatt.",
            { u"place:Salzgitter"_qs } },
        // A French or Spanish name that opens its clause and orders, bills or raises prices is a firm's, its article
        // and all; a firm already known inside the run is the name, and an adverb before it no part of it.
        { u"La Miga pide 30 barras para el sábado.", { u"organization:La Miga"_qs } },
        { u"Les Trois Épis commande 20 baguettes pour lundi.", { u"organization:Les Trois Épis"_qs } },
        { u"Ayer Telefónica subió los precios.", { u"organization:Telefónica"_qs } },
        // A band, or its concert, says the article after it opens the band's name; a concert's season and a region
        // after "en" are none.
        { u"Plakate für die Band Die Zaunkönige und das Konzert von Die Blechbüchsen.",
            { u"organization:Die Zaunkönige"_qs, u"organization:Die Blechbüchsen"_qs } },
        { u"Mañana hay concierto de Los Gatos Pardos en el parque.", { u"organization:Los Gatos Pardos"_qs } },
        { u"El concierto de Navidad es en La Rioja.", { u"place:La Rioja"_qs } },
        // A message signed at its line's end by someone and a made-up name after their comma, or by the team of one,
        // is signed for a firm; a department signs with common words.
        { u"Danke für die Geduld! Viele Grüße, Ole Brandt, Knopfkiste",
            { u"person:Ole Brandt"_qs, u"organization:Knopfkiste"_qs } },
        { u"Termine bitte einen Tag vorher absagen. Ihr Team vom Wolkenhaus", { u"organization:Wolkenhaus"_qs } },
        { u"La mise à jour corrige le bug. Cordialement, Léa Morel, Service Client", { u"person:Léa Morel"_qs } },
        // What a French or Spanish review rates after its stars, named with common words that all take a capital, is
        // the venue; a verdict capitalises its first word alone.
        { u"Reseña ★★☆☆☆: Olivo Negro, en Triana. Servicio lento.",
            { u"organization:Olivo Negro"_qs, u"place:Triana"_qs } },
        { u"Avis ★★☆☆☆ : Service lent, mais bon café.", {} },
        // A council that opens a notice's line before its department or a colon wrote it; in a sentence the council's
        // town is where things happen.
        { u"Gemeinde Bad Endorf, Bauamt: Ihr Antrag ist genehmigt.", { u"organization:Gemeinde Bad Endorf"_qs } },
        { u"Concello de Ourense: la recogida de muebles viejos empieza pronto.",
            { u"organization:Concello de Ourense"_qs } },
        { u"Die Gemeinde Bad Endorf baut einen Radweg.", { u"place:Bad Endorf"_qs } },
        // French and Spanish capitalise the council inside a sentence where they mean the body; the town hall is
        // also where one meets, and a town in lower case is the town.
        { u"Le club attend la subvention de la Ville de Brest pour juin.", { u"organization:Ville de Brest"_qs } },
        { u"Hemos enviado una carta al Ayuntamiento de Huesca sobre el ruido.",
            { u"organization:Ayuntamiento de Huesca"_qs } },
        { u"Rendez-vous devant la Mairie de Vannes à midi.", { u"place:Vannes"_qs } },
        { u"Vive en la ciudad de Huesca.", { u"place:Huesca"_qs } },
        // French and Spanish common words capitalised mid-sentence, after what one orders from, works for or buys
        // at, are a firm's name; a role one interviews for, a town one goes to and a plan's feature are none.
        { u"Le devis pour Bois Flotté est parti ; on achète le café chez Grain de Sel.",
            { u"organization:Bois Flotté"_qs, u"organization:Grain de Sel"_qs } },
        { u"Pedimos 30 delantales a Tela Fuerte; el viernes entrevista para Jefe de Compras y viaje a Santa Cruz.",
            { u"organization:Tela Fuerte"_qs, u"place:Santa Cruz"_qs } },
        { u"El plan Básico viene con Envío Gratis.", {} },
        // With whom a verb says one works or goes on working is a firm too.
        { u"Vamos a seguir con Papel Azul hasta marzo.", { u"organization:Papel Azul"_qs } },
        // A bar, a print shop, a potter's or a cheese shop opens its name in French and Spanish, before its words or
        // its owner; the trade in lower case is the trade.
        { u"Pedido a Imprenta Sol Naciente; la factura de Cerámica Alarcón llegó; cena en el Bar La Higuera.",
            { u"organization:Imprenta Sol Naciente"_qs, u"organization:Cerámica Alarcón"_qs,
                u"organization:Bar La Higuera"_qs } },
        { u"On se retrouve ce soir au Bar du Quai, près du port.", { u"organization:Bar du Quai"_qs } },
        { u"Me encanta la cerámica y el bar de abajo está cerrado.", {} },
        // A workshop, a theatre, a Catalan savings bank or association opens its name too, the "de" of what it does
        // and all; a theatre goes by its adjective alone.
        { u"Rosario del Taller de Forja Mirambell confirma la entrega del lunes.",
            { u"person:Rosario"_qs, u"organization:Taller de Forja Mirambell"_qs } },
        { u"Caixa Ondarra pide el contrato firmado; la Associació de Veïns del Carme pide más farolas.",
            { u"organization:Caixa Ondarra"_qs, u"organization:Associació de Veïns del Carme"_qs } },
        { u"Quedamos frente al Teatro Principal y después al Teatre Zelandi.",
            { u"organization:Teatro Principal"_qs, u"organization:Teatre Zelandi"_qs } },
        { u"El taller de cerámica está cerrado y el teatro también.", {} },
        // A secondary school goes by its letters and whom it is named after, as a primary one does; a brotherhood by
        // whose it is and where.
        { u"Aviso del IES Gabriela Mistral: no hay clase el viernes.", { u"organization:IES Gabriela Mistral"_qs } },
        // Ireland's English opens a school's name with the Irish word for it; the word alone is any such school.
        { u"Please ring Scoil Bhríde Ennis before ten; the Gaelscoil in town is closed.",
            { u"organization:Scoil Bhríde Ennis"_qs } },
        { u"La Cofradía de Pescadores de Zelandi subasta el pescado; la cofradía abre a las seis.",
            { u"organization:Cofradía de Pescadores de Zelandi"_qs } },
        // A French or Spanish agency goes by its name after its kind; one named after its owner, or closed by its
        // legal form, by both.
        { u"Agencia Puerta Abierta — alquiler de pisos en el centro.", { u"organization:Puerta Abierta"_qs } },
        { u"Agence Ciel Ouvert : la visite est confirmée.", { u"organization:Ciel Ouvert"_qs } },
        { u"La Inmobiliaria Ortega nos llamó; firmamos con Inmobiliaria Mar Azul S.L.",
            { u"organization:Inmobiliaria Ortega"_qs, u"organization:Inmobiliaria Mar Azul S.L."_qs } },
        // Inside a clause, after an article or a preposition, the capital makes the kind part of the name.
        { u"Dejamos los papeles en la Gestoría Urquiaga Belloch antes de las doce.",
            { u"organization:Gestoría Urquiaga Belloch"_qs } },
        { u"La tasación la hizo alguien de Inmobiliaria Mirambell.", { u"organization:Inmobiliaria Mirambell"_qs } },
        { u"On a signé avec Agence Ciel Ouvert hier.", { u"organization:Agence Ciel Ouvert"_qs } },
        { u"Inmobiliaria Mirambell — pisos en alquiler.", { u"organization:Mirambell"_qs } },
        // After someone's name, "de" and a name no list knows as a town give the firm they are with; a town there
        // is where they come from.
        { u"J'ai rencontré Marie Claire Dufour de Bleu Comptoir, puis Yannick Le Du de Rennes.",
            { u"person:Marie Claire Dufour"_qs, u"organization:Bleu Comptoir"_qs, u"person:Yannick Le Du"_qs,
                u"place:Rennes"_qs } },
        // What is at a house number and a street, or is left a parcel there, keeps the door: a shop, a venue, a firm.
        // Someone named there stays someone, and what happens at an address is no firm.
        { u"If nobody answers, leave it with Pellow's next door at 14 Fore Street, Truro TR1 2AB.",
            { u"organization:Pellow's"_qs, u"address:14 Fore Street, Truro TR1 2AB"_qs } },
        { u"Gull Shack is at Arch 7, Station Approach, Bath BA1 1AA; we shut early on Mondays.",
            { u"organization:Gull Shack"_qs, u"address:Arch 7, Station Approach, Bath BA1 1AA"_qs } },
        { u"The Pewter Loft is upstairs at 5 Quay Street, Kendal LA9 4AA, doors at eight.",
            { u"organization:The Pewter Loft"_qs, u"address:5 Quay Street, Kendal LA9 4AA"_qs } },
        { u"If there's no answer, leave it with Maria at 12 Castle Street, Launceston PL15 8AA.",
            { u"person:Maria"_qs, u"address:12 Castle Street, Launceston PL15 8AA"_qs } },
        { u"Parking is at 4 Wine Street, Kendal LA9 4AA, not at the gallery.",
            { u"address:4 Wine Street, Kendal LA9 4AA"_qs } },
        // Volunteers and members a name has without an article are a charity's or a club's; an event's have their
        // article, and a common word alone says what kind they are.
        { u"Kindly Crumbs volunteers: the rota is up and we need two more.", { u"organization:Kindly Crumbs"_qs } },
        { u"Minutes, Hillside Larder volunteers, 3 May", { u"organization:Hillside Larder"_qs, u"date:3 May"_qs } },
        { u"Hi-vis vests for the Fun Run volunteers are in the shed.", {} },
        { u"Hospice volunteers were out all night.", {} },
        // A street is named by its kind last, whatever body's kind opens it; a firm named like a street has none.
        { u"The drop-off is the church hall, College Street; Ruth keeps the key.",
            { u"address:College Street"_qs, u"person:Ruth"_qs } },
        { u"Collection point: Scout Hut, Bank Road, Thornbury.", { u"place:Thornbury"_qs } },
        { u"Our new caterer, Apple Tree Lane, starts in May.", { u"organization:Apple Tree Lane"_qs } },
        // A review rates a shop named in the possessive, which keeps it, and the street it is on.
        { u"Review ★★★★★ — Bridie Mac's, Quay Street. Best chips in town.",
            { u"organization:Bridie Mac's"_qs, u"address:Quay Street"_qs } },
        { u"Review ★★★★☆ — Moloney's, Main Street. Great pint.",
            { u"organization:Moloney's"_qs, u"address:Main Street"_qs } },
        // Goods come from a firm named with common words; a meter's readings come from the meter.
        { u"Half the veg this week is from Muddy Boots, the rest from the market.",
            { u"organization:Muddy Boots"_qs } },
        { u"The data comes from Smart Meter readings.", {} },
        // A works, a repairer, a parts dealer or a newsagent closes its name with its trade, after its owner's name
        // or its town, possessive and all; the same trade after common words alone names what is being done.
        { u"The van is in with Duggan Motor Works until Friday, and Tremayne Piano Parts sent the hammers.",
            { u"organization:Duggan Motor Works"_qs, u"organization:Tremayne Piano Parts"_qs } },
        { u"Leave the key with Carey's Newsagents; Aisling phones Slievecoill Tool Repairs at nine.",
            { u"organization:Carey's Newsagents"_qs, u"person:Aisling"_qs,
                u"organization:Slievecoill Tool Repairs"_qs } },
        { u"Prospect: Ennis Community Crèche, sixty children, and Dooley's Chipper for the staff party.",
            { u"organization:Ennis Community Crèche"_qs, u"organization:Dooley's Chipper"_qs } },
        { u"There is a demo for Willow Loft Weddings at eleven.", { u"organization:Willow Loft Weddings"_qs } },
        { u"Road Works start on Monday, so see the Spare Parts page for the bikes.", {} },
        // A plural's possessive, or that of a name ending in "s", writes its apostrophe alone and opens the pub's or
        // the shop's name all the same; before a thing's words or a lower-case word it is whose they are.
        { u"Winnie takes the empty jars back to the Masons' Arms, and the pitch is by Rhodes' Bakery.",
            { u"person:Winnie"_qs, u"organization:Masons' Arms"_qs, u"organization:Rhodes' Bakery"_qs } },
        { u"The players' Kit Bags are in the van, and Charles' car is outside.", { u"person:Charles"_qs } },
        // What a class visits or makes a trip to, closed by a museum's, a castle's or a garden's kind, is the
        // attraction, however common its words; a town visited and a park keep their reading, and a page stays a page.
        { u"The trip to the Quarry Museum moves to Friday; Year 4 will visit Ardmore House and Gardens in May.",
            { u"organization:Quarry Museum"_qs, u"organization:Ardmore House and Gardens"_qs } },
        { u"The class visits Kilkenny on Thursday and Lyme Park in June. Visit the Museum page for times.",
            { u"place:Kilkenny"_qs, u"place:Lyme Park"_qs } },
    });
}
