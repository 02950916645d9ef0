#include "DetectionCases.h"

using namespace corvane;
using namespace detector_cases;

// Office text names people by a given name alone, at a sentence's start as often as inside it, from any language, by
// names no list knows where only a person can stand (a form's field for a name too), and small firms by their owners'
// names joined with "&" or "e Hijos", or after the trade that opens them; a trade or a "Partner" after "und" closes a
// firm only where a name stands before it, since German nouns have capitals.
TEST(PersonRules, GivenNamesAloneAndSmallFirmsAreFound)
{
    expectFound({
        { u"Tamsin is covering the phones today.", { u"person:Tamsin"_qs } },
        { u"Friederike hat heute frei.", { u"person:Friederike"_qs } },
        { u"Thibault s'occupe du devis.", { u"person:Thibault"_qs } },
        { u"Horatio Quillfeather will join by phone.", { u"person:Horatio Quillfeather"_qs } },
        // A familiar short form made by an ending on a listed given name is someone's too, where no dictionary holds
        // it as a word.
        { u"Ask Jonno about the spare keys.", { u"person:Jonno"_qs } },
        { u"Dougie said he would call back.", { u"person:Dougie"_qs } },
        { u"Patty melts are on the menu today.", {} },
        // A message signed after its last sentence by a name alone, kisses and all; a word that closes it thanks,
        // praises or names the tool.
        { u"The gate is stuck again, can someone look at it today? Oghenekaro", { u"person:Oghenekaro"_qs } },
        { u"Back by six, I promise. Tavish xx", { u"person:Tavish"_qs } },
        { u"Forms are all signed. Cheers", {} },
        // The signature may close on the writer's post, in brackets or after a comma, and follow a dash.
        { u"Gloves are worth the money. — Tavish (Membership Secretary)", { u"person:Tavish"_qs } },
        { u"Come back soon, the next one is on us. Brannoch, owner", { u"person:Brannoch"_qs } },
        { u"We open at nine. Parking (free)", {} },
        { u"The key is under the mat. — Melody (Treasurer)", { u"person:Melody"_qs } },
        { u"Is the hall free on Friday? Leeds", { u"place:Leeds"_qs } },
        // A surname met again after a title, once the full name was read, is the same someone's; the title's own
        // reading of a common word stays a drink's.
        { u"Margaret Guess chairs the panel.\nPlease send questions to Ms Guess by Friday.",
            { u"person:Margaret Guess"_qs, u"person:Guess"_qs } },
        { u"Dr Pepper and Margaret Guess were there.", { u"person:Margaret Guess"_qs } },
        // A message signed by a given name alone, as its last sentence, and a handle mentioned in lower case as
        // chats write them, are someone's; a last word of praise and a mention of the whole channel are no one's.
        { u"Thursdays are fine. See you on the 11th. Priyanka", { u"person:Priyanka"_qs } },
        { u"Thanks for the quick fix. Brilliant", {} },
        { u"finished the toggle, waiting on review from @priyanka.", { u"person:priyanka"_qs } },
        { u"thanks @everyone for coming", {} },
        // A mail's header or a field that asks for people lists them, each name of words no dictionary holds as
        // words; a field that goes on with common words names no one.
        { u"From: Zephaniah Okonjo", { u"person:Zephaniah Okonjo"_qs } },
        { u"Cc: Torunn Vik, Zephaniah Okonjo", { u"person:Torunn Vik"_qs, u"person:Zephaniah Okonjo"_qs } },
        { u"To: all staff; CC: Finance", {} },
        // Surnames alone from the list's start, under a label in small letters too; a word alone after a full name
        // may be where that one is.
        { u"cc: Okonjo, Vik\nSubject: budget", { u"person:Okonjo"_qs, u"person:Vik"_qs } },
        // Given names of speakers of other languages than the four, and the short forms people go by, are names too.
        { u"Gethin likes oolong, Oluwaseun bought the cake and Siobhán paid.",
            { u"person:Gethin"_qs, u"person:Oluwaseun"_qs, u"person:Siobhán"_qs } },
        { u"Radosław hat gestern angerufen.", { u"person:Radosław"_qs } },
        { u"Xabier trae el vino; pregunta a Amparo.", { u"person:Xabier"_qs, u"person:Amparo"_qs } },
        { u"Ask Alun about it.", { u"person:Alun"_qs } },
        // An abbreviated title is one in a short letter read as another language, and family words stand before a
        // relative's given name as titles do.
        { u"Estimada Sra. Quintela-Brandão, le escribimos por su contrato.", { u"person:Quintela-Brandão"_qs } },
        { u"Gast: Herr Emil von Stetten; Tante Hedwig kommt auch.",
            { u"person:Emil von Stetten"_qs, u"person:Hedwig"_qs } },
        { u"Grosses bises de Mamie Gisèle !", { u"person:Gisèle"_qs } },
        // Sports clubs by the letters that open their names, and small firms by the trade or the service that closes
        // them; a meeting's letters before "of" are no part of the club.
        { u"La asamblea del club CD Atlético Villarejo es el lunes.", { u"organization:CD Atlético Villarejo"_qs } },
        { u"The AGM of Pendleford Harriers is on Tuesday; the quote from Colne Hardware came.",
            { u"organization:Pendleford Harriers"_qs, u"organization:Colne Hardware"_qs } },
        { u"The US office and the US team.", {} },
        // The forms a charity or a community firm takes close its name; the same letters alone are someone's job.
        { u"Make the cheque out to Fernhill Community Larder CIO, please; the grant went to Saltings Bike Hub CIC.",
            { u"organization:Fernhill Community Larder CIO"_qs, u"organization:Saltings Bike Hub CIC"_qs } },
        { u"Our CIO signed off the budget on Monday.", {} },
        { u"Raffle money goes to the account of Tenby Men's Shed CIO.", { u"organization:Tenby Men's Shed CIO"_qs } },
        { u"Kinésithérapie des Lilas a déplacé la séance.", { u"organization:Kinésithérapie des Lilas"_qs } },
        { u"Podología Arrabal ha cambiado la cita; trabajé en Autocares Quiñones.",
            { u"organization:Podología Arrabal"_qs, u"organization:Autocares Quiñones"_qs } },
        { u"La fisioterapia es buena. Die Physiotherapie hilft.", {} },
        { u"She moved to St Breward last spring.", { u"place:St Breward"_qs } },
        // A firm's town after its name and a comma, where a department listed after it stays a department.
        { u"Booked: Loch Fyne Lodge Hotel, Inveraray, two nights. Thanks to Quorbix Ltd, Finance and Support.",
            { u"organization:Loch Fyne Lodge Hotel"_qs, u"place:Inveraray"_qs, u"organization:Quorbix Ltd"_qs } },
        // Three blanks set a form's fields apart, which no name runs across.
        { u"Form tutor: Mrs Obiageli   Head of year: Mr D. Pask", { u"person:Obiageli"_qs, u"person:D. Pask"_qs } },
        // A rarer name alone at the start is someone's where it acts or is somewhere; where it only stands before a
        // noun it is more often a project's.
        { u"Eudora is in Lisbon this week.", { u"person:Eudora"_qs, u"place:Lisbon"_qs } },
        { u"Wendelin ist heute krank.", { u"person:Wendelin"_qs } },
        { u"Wendelin ist diese Woche in Flensburg.", { u"person:Wendelin"_qs, u"place:Flensburg"_qs } },
        { u"Aurelio prefiere el tren.", { u"person:Aurelio"_qs } },
        { u"Philomena está de vacaciones.", { u"person:Philomena"_qs } },
        { u"Eudora et Hollis sont absents.", { u"person:Eudora"_qs, u"person:Hollis"_qs } },
        { u"Eudora launch slipped again.", {} },
        { u"Eudora is in the office today; Orion is in beta until March.", { u"person:Eudora"_qs } },
        { u"Casimir from accounts asked for the report.", { u"person:Casimir"_qs } },
        { u"Ivy covers the north wall.", {} },
        // Names no list knows, where only a person stands: doing what only people do, signing a letter, named after
        // their role.
        { u"Zoraida asked for the figures.", { u"person:Zoraida"_qs } },
        { u"Quentaine s'occupe du devis.", { u"person:Quentaine"_qs } },
        { u"Nobody asked; IT wants the logs. Cela veut dire oui. Nadie quiere el lunes.", {} },
        { u"Wetterbericht sagt Regen an.", {} },
        { u"Customers asked for refunds; Staff agreed; Reviewers wanted more.", {} },
        { u"Cordialement, Ysolde Brouillard", { u"person:Ysolde Brouillard"_qs } },
        { u"Our landlord, Tavish Quarrendon, raised the rent.", { u"person:Tavish Quarrendon"_qs } },
        { u"Saludos, Recursos Humanos", {} },
        { u"Name: Berenike Stolzenfels", { u"person:Berenike Stolzenfels"_qs } },
        { u"Contacto: Remedios Quillén", { u"person:Remedios Quillén"_qs } },
        { u"Owner: Platform Team", {} },
        { u"Reporter: Build Bot", {} },
        { u"De : Mathurin Le Bihan", { u"person:Mathurin Le Bihan"_qs } },
        { u"From: Amazon", { u"organization:Amazon"_qs } },
        // Characters go by a given name too: with an epithet, or before the goods made of them.
        { u"Bob the Builder is on every lunchbox.", {} },
        { u"The kids wanted Anna and Elsa costumes.", {} },
        { u"Sarah's stickers are on the fridge; ask Tony the next time.", { u"person:Sarah"_qs, u"person:Tony"_qs } },
        { u"We owe Brackwell Print & Mail for the flyers.", { u"organization:Brackwell Print & Mail"_qs } },
        { u"Marks & Spencer moved the store.", { u"organization:Marks & Spencer"_qs } },
        { u"Read the Health & Safety policy before Monday.", {} },
        { u"Ask Sales & Marketing for the deck.", {} },
        { u"The Marketing & Communications team meets on Mondays.", {} },
        { u"The Fathers & Sons workshop is full; Cats & Dogs is on later.", {} },
        { u"El taller de Padres e Hijos empieza el martes.", {} },
        { u"Bonnafoux et Cie a fermé, Lefebvre Frères et Fils aussi.",
            { u"organization:Bonnafoux et Cie"_qs, u"organization:Lefebvre Frères et Fils"_qs } },
        { u"Crane & Finch Communications invoiced us.", { u"organization:Crane & Finch Communications"_qs } },
        { u"Lleva las cuentas de Conservas Quillén e Hijos.", { u"organization:Conservas Quillén e Hijos"_qs } },
        { u"Autos Quillén ha reparado la furgoneta.", { u"organization:Autos Quillén"_qs } },
        { u"Autos Usados y Frutas Frescas en la entrada.", {} },
        { u"Reserva con Viajes Ormazábal.", { u"organization:Viajes Ormazábal"_qs } },
        { u"Das Team von Gebäudereinigung Kowalski kommt freitags.", { u"organization:Gebäudereinigung Kowalski"_qs } },
        { u"Rendez-vous chez Optique Lebrun samedi.", { u"organization:Optique Lebrun"_qs } },
        { u"Die Firma Wendt & Partner mbB hat geschrieben.", { u"organization:Wendt & Partner mbB"_qs } },
        { u"La reunión con Brisolux Energía es el lunes.", { u"organization:Brisolux Energía"_qs } },
        { u"Liebe Kolleginnen und Kollegen, der Drucker geht wieder.", {} },
        { u"Wir beraten Kunden aus Industrie und Handel.", {} },
        { u"Die Kanzlei Brandt und Partner zieht um.", { u"organization:Kanzlei Brandt und Partner"_qs } },
    });
}

// Writers add or drop a name's accents as they please, and the lists hold many names in one spelling: an accented
// given name or surname no list holds as written is known by its plain spelling. A common word of any of the languages
// stays a word although its plain spelling is a name ("niño" beside "Nino"), and a name a list holds as written keeps
// that list's reading alone, not that of a rarer list holding its plain spelling too.
TEST(PersonRules, AccentedNamesAreKnownByTheirPlainSpelling)
{
    expectFound({
        { u"Caitríona and Lorcán are covering the phones today.", { u"person:Caitríona"_qs, u"person:Lorcán"_qs } },
        { u"Fionnuála: call with the box office at ten.", { u"person:Fionnuála"_qs } },
        { u"Gracias, Efrén.", { u"person:Efrén"_qs } },
        { u"Le devis est prêt, Isaías le signera.", { u"person:Isaías"_qs } },
        { u"Gracias, Niño.", {} },
        { u"Merci, Prospère.", {} },
        { u"Llama a Joaquín Echeandía esta tarde.", { u"person:Joaquín Echeandía"_qs } },
    });
}

// A name shared by a firm and its program, a town and a person, or a town and a program is read by what it does and
// where it stands: a program shows and keeps what is put in it, a person drafts and asks, and French enters data
// "dans" a program where it goes "à" a town; beside each, the firm, the town and the person of the same shape. Towns
// no narrow list knows are read by their shape too: the general gazetteer's, a village after "Little" or "Upper", and a
// name in the possessive before a kind of place.
TEST(PersonRules, SharedNamesAreReadByWhatTheyDo)
{
    expectFound({
        // A given name that is also a word, right before a common noun it describes, is the word; before a
        // preposition, a word of when or a verb it is someone.
        { u"Cheers. Sterling work on the slides, and Frank advice from the auditors.", {} },
        { u"Ask Grant for access, I met Carol yesterday and Frank signed it.",
            { u"person:Grant"_qs, u"person:Carol"_qs, u"person:Frank"_qs } },
        // A word its line also writes in lower case has its capital as a name there: whom one asks, rings or
        // thanks, or who opens a clause doing what people do. The same word written only with its capital, a
        // button's label, a thing after its article and a word describing a noun stay words.
        { u"Ask Thunder about the shed roof after the thunder last night.", { u"person:Thunder"_qs } },
        { u"I'll go over the hedge plan with Bramble; the bramble by the gate has to go.", { u"person:Bramble"_qs } },
        { u"Pebble sent photos of the pebble paving for the path.", { u"person:Pebble"_qs } },
        { u"The tent blew over in the gust; Gust, the site warden, has pegged it down.", { u"person:Gust"_qs } },
        { u"Ask Thunder about the shed roof before Friday.", {} },
        { u"Tap Archive to archive the thread once it is answered.", {} },
        { u"The Thunder came back louder than the thunder we had in June.", {} },
        { u"Thunder clouds rolled in, and the thunder kept the dog awake.", {} },
        { u"Flood warnings are up; the flood barrier goes in at six.", {} },
        { u"Dropbox shows 12 shared folders from the audit.", {} },
        // Whom Spanish brings, fetches or calls takes "a" as a town one goes to does: a pet or a friend named like a
        // town is no town there.
        { u"Mi hermana traerá a Roncal al veterinario; llamo a Ostabat mañana.", {} },
        { u"Vamos a Burgos el lunes y luego a Soria.", { u"place:Burgos"_qs, u"place:Soria"_qs } },
        // So does whom one calls, asks or writes to, in any person or mood; the calls made to a town go there.
        { u"Cualquier duda, llamen a Tudela o escriban a Olite.", {} },
        { u"Llamadas a Madrid solo por la mañana.", { u"place:Madrid"_qs } },
        // Whom one saw or sends off takes it too (the one asked after is someone); what one sends goes to a town
        // after its object, and "ve a" goes there.
        { u"¿Alguien vio a Ostabat? Si no llega, manda a Roncal con la llave.", { u"person:Ostabat"_qs } },
        { u"Manda la caja a Tudela y ve a Olite el martes.", { u"place:Tudela"_qs, u"place:Olite"_qs } },
        // A check, a review or news comes from someone, by a name no list knows; a call and a parcel come from towns
        // too.
        { u"Waiting on a sign-off from Branwenna; good news from Tiernagh though.",
            { u"person:Branwenna"_qs, u"person:Tiernagh"_qs } },
        { u"A call from Kettering and a parcel from Wolverhampton.",
            { u"place:Kettering"_qs, u"place:Wolverhampton"_qs } },
        // A ride goes to a town named like someone, where a file is sent to someone.
        { u"Claimed: a taxi to Clifton and lunch.", { u"place:Clifton"_qs } },
        { u"Send the file to Clifton by Friday.", { u"person:Clifton"_qs } },
        { u"YouTube lists every upload we made in May.", {} },
        { u"Dropbox hired 40 engineers last spring.", { u"organization:Dropbox"_qs } },
        { u"YouTube shows its new player at the fair.", { u"organization:YouTube"_qs } },
        { u"Austin drafts the budget and Sydney asked for the figures.", { u"person:Austin"_qs, u"person:Sydney"_qs } },
        // Joined to a given name that is no word, before the verb both have, a given name that is a word is someone
        // too; two such words joined are the words.
        { u"Patience and Tariq will cover the desk.", { u"person:Patience"_qs, u"person:Tariq"_qs } },
        { u"Amber and Ruby are the two colours for the launch.", {} },
        // A town of the general gazetteer said to be someone's contact is someone named like it; said to be a town it
        // stays unread.
        { u"Bookings open Monday. Hartwell is your contact, 01632 960 442.",
            { u"person:Hartwell"_qs, u"phone:01632 960 442"_qs } },
        { u"The depot moved last spring. Hartwell is the nearest town to it.", {} },
        // A word no list gives anyone is someone where it says what "she" then goes on about, or where it thinks; a
        // relative, a team and what says "it" name no one.
        { u"Thistle said she would bring the cake.", { u"person:Thistle"_qs } },
        { u"Thistle thinks the certificate expired.", { u"person:Thistle"_qs } },
        { u"Thistle said it would rain.", {} },
        // Whom one's wife, son or intern is can only be someone, by a name that is a word too; a relation no
        // possessive opens, a year group after it and what a portal or a partner firm is called name no one.
        { u"Could my husband Merit take the earlier slot?", { u"person:Merit"_qs } },
        { u"Her eldest daughter Clemency starts school in May.", { u"person:Clemency"_qs } },
        { u"Our new intern Bounty has no login yet.", { u"person:Bounty"_qs } },
        { u"Your client Portal shows every invoice.", {} },
        { u"My son Year 5 has a trip on Friday.", {} },
        { u"Mum said she would bring the cake.", {} },
        { u"Legal thinks the clause is fine.", {} },
        // A chat's mention in lower case by a handle no dictionary holds is someone's; a channel's, a team's and a
        // bot's are words, end as teams and bots do, or have a hyphen.
        { u"Still waiting on review from @wojtas and @marisol.", { u"person:wojtas"_qs, u"person:marisol"_qs } },
        { u"@here the build is green, ping @devops or @support-bot if not. Thanks @dependabot.", {} },
        // Praise goes to someone for what they did, by a name that is a word too; a team is thanked as well, and a
        // town the lists know stays the town.
        { u"Big thanks to Saffron for covering the desk.", { u"person:Saffron"_qs } },
        { u"Congrats to Juniper on the new role.", { u"person:Juniper"_qs } },
        { u"Thanks to Finance for the figures.", {} },
        { u"Thanks to Lisbon for hosting.", { u"place:Lisbon"_qs } },
        // A given name placed in a team, an office or a shop, then doing something, is one of its people; what
        // comes from a team is no one.
        { u"Hunter in finance says the budget is fine.", { u"person:Hunter"_qs } },
        { u"Yetunde in our corner shop had the same fault.", { u"person:Yetunde"_qs } },
        { u"Feedback from sales says the price is high.", {} },
        // Who rings from a firm, or says they are here from it, is someone, by a name that is no word or one English
        // holds with its capital though it is a word too; the firm's feedback or its goods are no one.
        { u"Oyelaran from Copper Kettle here. The boxes came in short.",
            { u"person:Oyelaran"_qs, u"organization:Copper Kettle"_qs } },
        { u"Rocky from Kestrel Removals phoned: the van is late.",
            { u"person:Rocky"_qs, u"organization:Kestrel Removals"_qs } },
        { u"Feedback from Harbour Foods says the boxes are late.", { u"organization:Harbour Foods"_qs } },
        { u"Flowers from Brightwater Lettings arrived this morning.", { u"organization:Brightwater Lettings"_qs } },
        // A question whether someone will fetch or cover something, or is on a shift, names who between its verb and
        // the act; a program is asked whether it crashes, a team is a department, and a weekday whether it suits.
        { u"Could Oyelaran look at the boiler on Thursday? And can Tavita bring the ladder?",
            { u"person:Oyelaran"_qs, u"person:Tavita"_qs } },
        { u"Is Sonny still covering the till on Monday? is Oyelaran on the rota?",
            { u"person:Sonny"_qs, u"person:Oyelaran"_qs } },
        { u"Is Figma still crashing? Can Finance check the invoice? Is Friday still ok?", {} },
        // One meets in a place named like someone, and trusts in someone.
        { u"Quedamos en Triana a las ocho.", { u"place:Triana"_qs } },
        { u"Confío en Marta para la entrega.", { u"person:Marta"_qs } },
        { u"Next steps: Orlando checks the invoices.", { u"person:Orlando"_qs } },
        // A listed town that is also a common given name is someone, but after a preposition of place or of where one
        // comes from.
        { u"Ce matin, Nancy a relu le contrat.", { u"person:Nancy"_qs } },
        { u"Reunión con Santiago el lunes.", { u"person:Santiago"_qs } },
        { u"Nous partons à Nancy lundi.", { u"place:Nancy"_qs } },
        { u"Vivimos cerca de Santiago.", { u"place:Santiago"_qs } },
        { u"On déménage à Nancy, le camion va jusqu'à Nancy.", { u"place:Nancy"_qs, u"place:Nancy"_qs } },
        { u"Vuelo Madrid – Santiago, salida 8:15.", { u"place:Madrid"_qs, u"place:Santiago"_qs } },
        // Nobody is in someone: a town the general gazetteer names like a less common given name is the town after
        // "in" or "à"; asked, or owning a folder, it is someone.
        { u"We had dinner at a small bistro in Kenton.", { u"place:Kenton"_qs } },
        { u"Il a ouvert un café à Feyzin.", { u"place:Feyzin"_qs } },
        { u"We parked near Kenton and walked.", { u"place:Kenton"_qs } },
        { u"Ask Kenton for the keys; the files are in Kenton's folder.", { u"person:Kenton"_qs, u"person:Kenton"_qs } },
        // Thanks go to someone, whose name a list may know only as a family's; one drives to a town.
        { u"Gracias a Okonkwo por las fotos.", { u"person:Okonkwo"_qs } },
        { u"We drove to Abernethy for the weekend.", { u"place:Abernethy"_qs } },
        { u"Ask Florence in accounts, then fly to Florence.", { u"person:Florence"_qs, u"place:Florence"_qs } },
        { u"Sydney from Sales says hi; please welcome Orlando to Sydney.",
            { u"person:Sydney"_qs, u"person:Orlando"_qs, u"place:Sydney"_qs } },
        { u"Austin hosts the conference in March.", { u"place:Austin"_qs } },
        // What only someone will do, after a helper verb.
        { u"Florence will send the deck, then we fly to Florence.", { u"person:Florence"_qs, u"place:Florence"_qs } },
        { u"Florence wird die Folien morgen schicken.", { u"person:Florence"_qs } },
        { u"We flew to Austin and Sydney.", { u"place:Austin"_qs, u"place:Sydney"_qs } },
        { u"Saisissez vos heures dans Lucca avant de partir à Lucca.", { u"place:Lucca"_qs } },
        // The general gazetteer's towns are towns where nothing says more: after "de", whole with their particles, in a
        // list; someone named like one still takes notes, and a verb opening a sentence spelt like one stays a verb.
        { u"Le car part de Bourganeuf à huit heures.", { u"place:Bourganeuf"_qs } },
        { u"Le client de Ziguinchor a payé ; nous partons au camping de Saint-Hilaire-de-Riez.",
            { u"place:Ziguinchor"_qs, u"place:Saint-Hilaire-de-Riez"_qs } },
        { u"El autobús sale de Villanueva de la Serena a las nueve.", { u"place:Villanueva de la Serena"_qs } },
        { u"Parcels for Thame, Tregaron and Llandovery leave on Monday.",
            { u"place:Thame"_qs, u"place:Tregaron"_qs, u"place:Llandovery"_qs } },
        { u"Harriet opened the meeting, Lucan took notes.", { u"person:Harriet"_qs, u"person:Lucan"_qs } },
        { u"Recuerda que mañana cerramos a las tres.", {} },
        // An English village told from its neighbour by the word before it; that word before a plain word names none.
        { u"The 42 bus runs from Nether Quarrowby to Upper Wenlockley on Sundays.",
            { u"place:Nether Quarrowby"_qs, u"place:Upper Wenlockley"_qs } },
        { u"Little Mix played and West Ham lost; the upper deck was shut.", {} },
        // A name in the possessive before the word of a kind of place is the place; before anything else, the owner.
        { u"The walk ends at Quarrington's Point, and Torquil's laptop stays at Pellow's Castle.",
            { u"place:Quarrington's Point"_qs, u"person:Torquil"_qs, u"place:Pellow's Castle"_qs } },
        { u"On a distribué des flyers dans Lyon avant la fête.", { u"place:Lyon"_qs } },
        // Nobody is born or lives in someone: a given name and a word no list knows as a surname after "in", "nach" or
        // "en" are a town's; with a surname, after "mit", they stay someone.
        { u"Geboren am 7. Juni 1991 in Novi Sad.", { u"date:7. Juni 1991"_qs, u"place:Novi Sad"_qs } },
        { u"He grew up in Santa Rosa.", { u"place:Santa Rosa"_qs } },
        { u"Ich war mit Anna Schmidt in Bremen.", { u"person:Anna Schmidt"_qs, u"place:Bremen"_qs } },
        // A district before the premises a firm keeps there, and a town after the German word for its area; a
        // platform's shop is no place.
        { u"Collect it at our Headingley shop or the Morley branch.", { u"place:Headingley"_qs, u"place:Morley"_qs } },
        { u"Our Shopify store got a new theme.", {} },
        // A rarer given name there is the district's too, where a common one before the premises stays unread.
        { u"The Camden site and our Leith studio reopen on Monday.", { u"place:Camden"_qs, u"place:Leith"_qs } },
        { u"The Emma shop reopens on Monday.", {} },
        { u"Er wohnt im Stadtgebiet Essen.", { u"place:Essen"_qs } },
        // A town's quarter, after "to" like the town it is left for.
        { u"The office is moving from Digbeth to Jewellery Quarter.",
            { u"place:Digbeth"_qs, u"place:Jewellery Quarter"_qs } },
        // A feast named after a saint and a cake named after its town are neither; the town itself stays.
        { u"Se arreglará antes de Todos los Santos y de postre hay tarta de Santiago.", {} },
        { u"Nos vemos en Santiago antes de Navidad.", { u"place:Santiago"_qs } },
        // Someone asks a question or asks people, thanks them, prefers one thing to another and helps or judges at an
        // event, whatever word names them; a program asks for a thing or to do one, "huge thanks" are the thanks, and
        // a team helps as a team.
        { u"Juniper asks whether the hall is free on the 9th, and Fern thanks everyone who baked.",
            { u"person:Juniper"_qs, u"person:Fern"_qs } },
        { u"Robin asks the altos to come early; Harmony prefers the later slot.",
            { u"person:Robin"_qs, u"person:Harmony"_qs } },
        { u"Setup asks for the licence key. Huge thanks to the volunteers!", {} },
        { u"Juniper is helping at the stall, and Meadow was judging the scones.",
            { u"person:Juniper"_qs, u"person:Meadow"_qs } },
        { u"Security is helping with the car park. Marketing was judging the entries.", {} },
        // A message signed at its very end after its dash by a word alone is signed by someone; an office or a
        // thanks signs off too.
        { u"Shall we move the rehearsal to Wednesday? — Bracken", { u"person:Bracken"_qs } },
        { u"Please use the side door on Friday. — Reception", {} },
        { u"Sorted the float, see you at six. — Thanks", {} },
    });
}

// People whom no list knows, or whose given name is also a word, found by where they stand: saying something,
// listed after someone's given name or beside another such name before what people do or beside someone's full name,
// addressed before a dash, called by a nickname in quotes, opening a clause listed after one someone opened, from a
// firm, asked about between a question's auxiliary and its verb, signing with a sign-off of several words or after a
// dash, whose message a line quotes, who is to do a minutes' action, away, out or on leave, or opening a sentence whose
// colon is no heading's. The nouns that say things, the words that are only somewhere and the programs that are out of
// stock or crash stay unnamed.
TEST(PersonRules, PeopleNoListKnowsAreFoundByWhatTheyDoAndWhereTheyAre)
{
    expectFound({
        { u"Chidubem says the van is booked.", { u"person:Chidubem"_qs } },
        // A chat line that opens with who writes to whom, an arrow between them, names both; a journey's does not.
        { u"Ngozi → Eilidh: the crates are in the back office", { u"person:Ngozi"_qs, u"person:Eilidh"_qs } },
        { u"- Kwabena Asare -> Mairead: can you check the invoice?",
            { u"person:Kwabena Asare"_qs, u"person:Mairead"_qs } },
        { u"Train: Leeds → Skipton: 09:12, platform 4", { u"place:Leeds"_qs, u"place:Skipton"_qs } },
        { u"Policy says we need two approvals, and Research says otherwise.", {} },
        { u"Fitbit says I slept badly.", {} },
        { u"Nathalie et Maëlig sont en congé.", { u"person:Nathalie"_qs, u"person:Maëlig"_qs } },
        { u"Nathalie and Facilities agreed on the plan.", { u"person:Nathalie"_qs } },
        // An account or a booking held in someone's name gives the name in full; a firm's name keeps its trade or
        // its legal form, and common words name no one.
        { u"Haz la transferencia a nombre de Pepita Ruzafa, por favor.", { u"person:Pepita Ruzafa"_qs } },
        { u"El recibo sale a nombre de Remei Soldevila.", { u"person:Remei Soldevila"_qs } },
        { u"Le chèque est à libeller au nom de Solène Marquet.", { u"person:Solène Marquet"_qs } },
        { u"The deposit is paid in the name of Tamsin Polglase.", { u"person:Tamsin Polglase"_qs } },
        { u"The invoice is made out in the name of Penhale Joinery Ltd, not mine.",
            { u"organization:Penhale Joinery Ltd"_qs } },
        { u"El contrato va a nombre de Reformas Llopis S.L. desde enero.",
            { u"organization:Reformas Llopis S.L."_qs } },
        { u"The table is booked in the name of Blue Anchor.", {} },
        // Post left with someone is sent in their care, named in full; a firm takes it by its trade or its article.
        { u"Statement for Kofi Mensah, c/o Sile Dorgan, 9 Mill Road, Tralee.",
            { u"person:Kofi Mensah"_qs, u"person:Sile Dorgan"_qs, u"address:9 Mill Road, Tralee"_qs } },
        { u"The keys went to Tom Hale, care of Nuala Scarteen, Flat 2.",
            { u"person:Tom Hale"_qs, u"person:Nuala Scarteen"_qs } },
        { u"Statement for Kofi Mensah, c/o Dorgan Joinery Ltd, 9 Mill Road, Tralee.",
            { u"person:Kofi Mensah"_qs, u"organization:Dorgan Joinery Ltd"_qs, u"address:9 Mill Road, Tralee"_qs } },
        { u"Bien à vous, Ombeline Castagnac", { u"person:Ombeline Castagnac"_qs } },
        { u"Un saludo, Quirze Albadalejo", { u"person:Quirze Albadalejo"_qs } },
        // A Spanish letter's "Firma:" and a delivery's "Recibe:" give who signs, closing the last sentence; the German
        // "Firma:" heads a firm.
        { u"Pedimos que arreglen la fuente de la plaza. Firma: Encarna Bertomeu, presidenta.",
            { u"person:Encarna Bertomeu"_qs } },
        { u"Albarán 118: dos cajas de naranjas para la cocina. Recibe: Encarna Bertomeu.",
            { u"person:Encarna Bertomeu"_qs } },
        { u"Bitte überweisen Sie den Betrag bis Freitag. Firma: Bertomeu Haustechnik GmbH",
            { u"organization:Bertomeu Haustechnik GmbH"_qs } },
        { u"Rocío estará de vacaciones en agosto.", { u"person:Rocío"_qs } },
        { u"Clémence sera absente lundi.", { u"person:Clémence"_qs } },
        { u"Grace is away until Monday.", { u"person:Grace"_qs } },
        { u"Attendees: Liesbeth van der Berg, Tomás de la Fuente",
            { u"person:Liesbeth van der Berg"_qs, u"person:Tomás de la Fuente"_qs } },
        { u"CC: Saoirse O'Donnell; Rhys ap Quillon", { u"person:Saoirse O'Donnell"_qs, u"person:Rhys ap Quillon"_qs } },
        // An Irish surname opens with its particle, its capital after an "h" the particle puts before a vowel; the
        // given name before it is the person's, a title or a greeting is not.
        { u"Our treasurer Ruairc Ó hEochaidh steps down in May.", { u"person:Ruairc Ó hEochaidh"_qs } },
        // A board's post, right before who holds it or apposed after its article, and a relative after the
        // possessive, in French and Spanish; the post alone before a clause names no one.
        { u"El acta la firma el tesorero, Xurxo Quimet.", { u"person:Xurxo Quimet"_qs } },
        { u"Nuestro tesorero Xurxo Quimet enviará el acta el lunes.", { u"person:Xurxo Quimet"_qs } },
        { u"Si llego tarde, mi nieto Xurxo les escribe.", { u"person:Xurxo"_qs } },
        { u"El tesorero, como cada año, presenta las cuentas.", {} },
        { u"Minutes: Gormlaith Ní Dhuibhir, Fionntán Ó Maolmhuaidh.",
            { u"person:Gormlaith Ní Dhuibhir"_qs, u"person:Fionntán Ó Maolmhuaidh"_qs } },
        { u"Hi Ó Maolmhuaidh, thanks for the minutes.", { u"person:Ó Maolmhuaidh"_qs } },
        // An initial before a surname that is also a given name signs for a delivery; French "M." is Monsieur.
        { u"Two boxes left at the side gate. Signed: T. Lewis.", { u"person:T. Lewis"_qs } },
        { u"Réservation : M. Ferréol Quintard, vol Brest – Nantes.",
            { u"person:Ferréol Quintard"_qs, u"place:Brest"_qs, u"place:Nantes"_qs } },
        { u"Sra. de la Calle firmará el contrato.", { u"person:de la Calle"_qs } },
        // "Dña." and the notary's "Me" are titles whose full stop or shortness ends no sentence; "Me" opening a
        // clause is the pronoun.
        { u"La tesorera, Dña. Maribel Ortuño, firmará el acta.", { u"person:Maribel Ortuño"_qs } },
        { u"Escribe a Dña. Tecla Bertomeu mañana.", { u"person:Tecla Bertomeu"_qs } },
        { u"Le dossier est chez Me Fontenailles, notaire à Vannes.",
            { u"person:Fontenailles"_qs, u"place:Vannes"_qs } },
        { u"Me voici à Vannes, enfin.", { u"place:Vannes"_qs } },
        { u"Rosa de la Villarreja firmará el acta.", { u"person:Rosa de la Villarreja"_qs } },
        { u"Gast: Herr Quirinus von der Wehlau", { u"person:Quirinus von der Wehlau"_qs } },
        { u"Sven-Ole Hinrichsen übernimmt das Projekt, wir fahren nach Baden-Baden.",
            { u"person:Sven-Ole Hinrichsen"_qs, u"place:Baden-Baden"_qs } },
        { u"Emma Wilson de Siemens AG y Tomás de Madrid llegan hoy; pregunta a Lucía de Contabilidad.",
            { u"person:Emma Wilson"_qs, u"organization:Siemens AG"_qs, u"person:Tomás"_qs, u"place:Madrid"_qs,
                u"person:Lucía"_qs } },
        { u"Questions to Kasia or Wojtek, please; thanks to Tobiah for the cake!",
            { u"person:Kasia"_qs, u"person:Wojtek"_qs, u"person:Tobiah"_qs } },
        { u"Present: Dagny, Torvald, Ingrid (notes)\nApologies: Wojtek, Finance, Legal",
            { u"person:Dagny"_qs, u"person:Torvald"_qs, u"person:Ingrid"_qs, u"person:Wojtek"_qs } },
        { u"Anna, Zephyrine and Tobiah are out today. Hi Anna, Quorbix is down again.",
            { u"person:Anna"_qs, u"person:Zephyrine"_qs, u"person:Tobiah"_qs, u"person:Anna"_qs } },
        // A word run together from two words is a team's or a program's; a name's inner capital follows its particle
        // or opens a second given name.
        { u"Deploy is done, ping DevOps if the alerts come back; Shona McAllister approved it.",
            { u"person:Shona McAllister"_qs } },
        { u"Ask FinOps about the budget, and thank JoAnne Whitfield for the figures.",
            { u"person:JoAnne Whitfield"_qs } },
        { u"Thanks!\nJoaquim", { u"person:Joaquim"_qs } },
        { u"Thanks!\nThe Finance Team", {} },
        { u"Cheers,\nOlumide\nHi Mum, I'll be late.", { u"person:Olumide"_qs } },
        { u"@Priyanka can you review the PR? Ping @Finance about it, and @Tobenna too.",
            { u"person:Priyanka"_qs, u"person:Tobenna"_qs } },
        { u"I've asked Dwayne at Harrow Glass to quote; ask Finance and tell Quorbix support.",
            { u"person:Dwayne"_qs, u"organization:Harrow Glass"_qs } },
        { u"Llama a Txema al móvil y luego ve a Toledo.", { u"person:Txema"_qs, u"place:Toledo"_qs } },
        { u"Contact Morwetha at the front desk, or contact Facilities.", { u"person:Morwetha"_qs } },
        { u"Merci de contacter Ysoltane à l'accueil, puis d'appeler Quorbix.", { u"person:Ysoltane"_qs } },
        { u"Tu peux demander à Oyelaran si la salle est libre ?", { u"person:Oyelaran"_qs } },
        { u"Demande à Lyon si le colis est arrivé.", { u"place:Lyon"_qs } },
        // A surname the lists know, which the English dictionary holds with its capital as a firm's, asked, written or
        // spoken to; a town written to stays the town.
        { u"Il faut demander à Dupont, puis écrire à Dupont ce soir.", { u"person:Dupont"_qs, u"person:Dupont"_qs } },
        { u"Peux-tu demander à Oyelaran et à Dupont de relire ?", { u"person:Oyelaran"_qs, u"person:Dupont"_qs } },
        { u"Ask Dupont first, then write to Dupont and to Kettlewick.",
            { u"person:Dupont"_qs, u"person:Dupont"_qs, u"place:Kettlewick"_qs } },
        { u"Hay que escribir a Dupont y luego a Toledo.", { u"person:Dupont"_qs, u"place:Toledo"_qs } },
        { u"Écris à Lyon pour le colis.", { u"place:Lyon"_qs } },
        { u"Ask Quorbix was the first of them.", {} },
        { u"Thanks to Leeds for hosting us. Send the parcel to Kettlewick.",
            { u"place:Leeds"_qs, u"place:Kettlewick"_qs } },
        { u"Soledad nos mandó el presupuesto ayer.", { u"person:Soledad"_qs } },
        { u"Rose nous a écrit ce matin.", { u"person:Rose"_qs } },
        { u"Rose pâle pour la couverture du rapport.", {} },
        // A given name before a verb of the third person, which a common noun would take only after its article; an
        // adjective or a participle after the word describes it.
        { u"Amparo revisa las facturas cada lunes.", { u"person:Amparo"_qs } },
        { u"Pilar propone otra fecha para la reunión.", { u"person:Pilar"_qs } },
        { u"Luz apagada en la sala de juntas.", {} },
        { u"Aurore boréale au-dessus du fjord.", {} },
        // French verbs whose stem changes before a silent "e", and the object's pronoun before the verb.
        { u"Aimée rappelle le fournisseur ; Rose achète les enveloppes.", { u"person:Aimée"_qs, u"person:Rose"_qs } },
        { u"Aimée les appelle demain.", { u"person:Aimée"_qs } },
        { u"Rose belle de nuit dans le jardin. Rose la fleur, pas la couleur.", {} },
        { u"Hope is off the table.", {} },
        // A greeting that closes its own sentence greets no one in the next; greeting with a comma does.
        { u"Cheers! Charity begins at home, as they say.", {} },
        { u"Cheers, Charity, see you on Monday.", { u"person:Charity"_qs } },
        // Who cannot or won't is someone, by a less common given name too.
        { u"Wenona can't make the call on Friday.", { u"person:Wenona"_qs } },
        { u"Gemma's laptop needs a new charger.", { u"person:Gemma"_qs } },
        { u"Grüße aus dem Urlaub in Husum, Tjorven", { u"place:Husum"_qs, u"person:Tjorven"_qs } },
        { u"Thanks for the update, Berlin\nThanks again, Everyone.", { u"place:Berlin"_qs } },
        { u"Adaeze and Chiara are presenting at the expo.", { u"person:Adaeze"_qs, u"person:Chiara"_qs } },
        { u"Finance and Anna will check it.", { u"person:Anna"_qs } },
        { u"Can Harvey and Jolene pick up the banners?", { u"person:Harvey"_qs, u"person:Jolene"_qs } },
        { u"Will Harvey come to the party?", { u"person:Will Harvey"_qs } },
        { u"Minutes taken by Tobenna; the site is powered by Quorbix.", { u"person:Tobenna"_qs } },
        { u"Feliz cumpleaños, Covadonga! Happy Birthday to the whole team!", { u"person:Covadonga"_qs } },
        { u"Summer's end is near.", {} },
        { u"Zenawit left a note: the printer code has changed.", { u"person:Zenawit"_qs } },
        { u"Thandiwe is out until Thursday; Grace is out sick; Quorbix is out of stock.",
            { u"person:Thandiwe"_qs, u"person:Grace"_qs } },
        { u"Zenawit and Abrehet have both signed the lease. Zorblix and Qantor are on the shelf.",
            { u"person:Zenawit"_qs, u"person:Abrehet"_qs } },
        { u"Where did Yordanos park the van? Why does Zorblix crash on start?", { u"person:Yordanos"_qs } },
        { u"Abrehet likes oolong, Yordanos bought the cake.", { u"person:Abrehet"_qs, u"person:Yordanos"_qs } },
        { u"Notes: Harriet chaired the call, Tsegalem shared the figures, Mahlit took notes.",
            { u"person:Harriet"_qs, u"person:Tsegalem"_qs, u"person:Mahlit"_qs } },
        { u"Harriet opened the ticket, Finance approved it.", { u"person:Harriet"_qs } },
        { u"Ottilie — ring me when you're free. Release 4 — check the notes.", { u"person:Ottilie"_qs } },
        { u"Thanks for the quick refund. — Quenby Ashworth-Pryce, Head of Finance\n— Release Notes, Spring Edition",
            { u"person:Quenby Ashworth-Pryce"_qs } },
        { u"Message from Tegwyn: can someone cover Friday?\nReply from Finance: no.\nNote from HR: see below.",
            { u"person:Tegwyn"_qs } },
        { u"Action: Oyelaran to book the venue.\nAction: Finance to pay the deposit.\nAction: Review the budget.",
            { u"person:Oyelaran"_qs } },
        { u"Amber and Callum Fraser run the shop.", { u"person:Amber"_qs, u"person:Callum Fraser"_qs } },
        // Chat leaves names in lower case: a given name that is no word, thanked or saying something.
        { u"ok thanks callum, see you at the pub\npriya said she'd look at it after lunch",
            { u"person:callum"_qs, u"person:priya"_qs } },
        { u"thanks mark, and hi grace; the boss said no.", {} },
        // A less common given name too, where no dictionary holds it.
        { u"jolanta said she'd bring the cake\nthe kettle said nothing", { u"person:jolanta"_qs } },
        { u"Ask Robert “Bobby” Kaczmarek about the van; I told Anna \"Yes\" and left.",
            { u"person:Robert “Bobby” Kaczmarek"_qs, u"person:Anna"_qs } },
        { u"Morwood from Pennick Glass Ltd phoned; Finance from Quorbix Ltd did not.",
            { u"person:Morwood"_qs, u"organization:Pennick Glass Ltd"_qs, u"organization:Quorbix Ltd"_qs } },
        // A short text the identifier cannot tell is read by its own words.
        { u"Iker vuelve en tren desde Villablino.", { u"person:Iker"_qs, u"place:Villablino"_qs } },
        { u"In Dornhausen gibt es einen Markt.", { u"place:Dornhausen"_qs } },
        { u"Attendees: Tsegalem Bekele, Lachlan Innes, Marit; apologies: Sales Team, Mahlit Haile.",
            { u"person:Tsegalem Bekele"_qs, u"person:Lachlan Innes"_qs, u"person:Marit"_qs,
                u"person:Mahlit Haile"_qs } },
        { u"Présents : Gwenaël Le Du, Zenawit ; excusés : Support, Hanneke.",
            { u"person:Gwenaël Le Du"_qs, u"person:Zenawit"_qs, u"person:Hanneke"_qs } },
        { u"Happy Birthday Abrehet!! Happy Birthday Team!", { u"person:Abrehet"_qs } },
        // Given names of every origin that parents choose, which the lists of the four languages lack.
        { u"Kaito is covering reception, and Anastasiya ordered the toner.",
            { u"person:Kaito"_qs, u"person:Anastasiya"_qs } },
        { u"Merci à Fatoumata pour le gâteau, et bon courage à Eulalio.",
            { u"person:Fatoumata"_qs, u"person:Eulalio"_qs } },
        { u"Joyeux anniversaire Yordanos !", { u"person:Yordanos"_qs } },
        // German gives the relative before a given name its capital, as it does every noun.
        { u"Meine Schwester Hilke und mein Sohn Jannik kommen am Samstag.",
            { u"person:Hilke"_qs, u"person:Jannik"_qs } },
        { u"Grüße an deine Mutter Wiebke und an Onkel Tamme!", { u"person:Wiebke"_qs, u"person:Tamme"_qs } },
        { u"Mutter Erde braucht uns, sagt der Vater Staat.", {} },
        { u"Mein Verlobter Janusz und ihr Kind Edwige holen die Schlüssel ab.",
            { u"person:Janusz"_qs, u"person:Edwige"_qs } },
        { u"Geben Sie Ihrem Kind Pflaster und Wasserfarben mit; mein Verlobter kommt später.", {} },
        // Austria writes the academic degree between the title and the surname.
        { u"Ihr Termin bei Frau Mag. Pichlhuber ist am Montag, Herr Dipl.-Ing. Obermoser vertritt sie.",
            { u"person:Pichlhuber"_qs, u"person:Obermoser"_qs } },
        // A list puts names beside someone's: each is someone too, where it is a given name or no word at all, and an
        // ampersand between given names joins two people.
        { u"Rota for Sunday: Meera, Halvor, Oyibo.", { u"person:Meera"_qs, u"person:Halvor"_qs, u"person:Oyibo"_qs } },
        { u"Thanks for the card! — Dorota & Zdzisław", { u"person:Dorota"_qs, u"person:Zdzisław"_qs } },
        { u"Boda de Itziar y Karim: misa en Laguardia.",
            { u"person:Itziar"_qs, u"person:Karim"_qs, u"place:Laguardia"_qs } },
        { u"Hochzeit von Tuğba und Lennart: Feier im Garten.", { u"person:Tuğba"_qs, u"person:Lennart"_qs } },
        { u"Soirée chez Maëlle et Nassim : apportez un dessert.", { u"person:Maëlle"_qs, u"person:Nassim"_qs } },
        // Programs, goods and characters listed stay things, and a German comma sets a clause apart.
        { u"Pascal, Ada and Haskell are on the syllabus. We sell Zorblix, Qantor and Weetabix.", {} },
        { u"Mario and Luigi stickers are sold out.", {} },
        { u"Zum Teamausflug, Benedikt organisiert den Bus.", { u"person:Benedikt"_qs } },
        // Family and neighbours' notes: who says a chat's line, whom the writer is one of two with, a household, a
        // greeting in the chat's own word, the kisses after a name; and a role or a title before a full name is no
        // part of it.
        { u"Keziah: running late, sorry!\nAyaan : je suis en bas", { u"person:Keziah"_qs, u"person:Ayaan"_qs } },
        { u"Reyes: el día 6 la tienda está cerrada.\nGrace: the payment window closes on Friday.", {} },
        { u"Lindiwe and I booked the cottage; Radomir et moi, on arrive.",
            { u"person:Lindiwe"_qs, u"person:Radomir"_qs } },
        { u"Merci pour votre patience ! — famille Lemoine, 3e étage", { u"person:Lemoine"_qs } },
        { u"Perdonad el ruido, celebramos la comunión. — familia Urquiola, 4º A", { u"person:Urquiola"_qs } },
        { u"Perdonad el ruido. — familia Sarmiento, 4º A", { u"person:Sarmiento"_qs } },
        // A less common given name that is no word, before its verb, opens a sentence as someone.
        { u"Ousmane contacte l'imprimerie pour les affiches.", { u"person:Ousmane"_qs } },
        { u"Darío llamará a la imprenta mañana.", { u"person:Darío"_qs } },
        { u"Ikram showed me how to make it. Orion launches next week.", { u"person:Ikram"_qs } },
        { u"Ousmane launch slipped again.", {} },
        // Who a message says it is from, whom one ran into, who is to do what in notes, and a sign-off read in its
        // writer's language.
        { u"hey it's Oğuz, new number, save this one", { u"person:Oğuz"_qs } },
        { u"Hola, soy Maider, la vecina del tercero.", { u"person:Maider"_qs } },
        { u"Hi, it's Monday again, and it's Zorblix time.", {} },
        { u"I bumped into Radomir at the station, then ran into Leeds for the train.",
            { u"person:Radomir"_qs, u"place:Leeds"_qs } },
        { u"Halvard to fix the booking form; Zorblix to be updated next week.", { u"person:Halvard"_qs } },
        { u"Cordialement, Samia Belkacem", { u"person:Samia Belkacem"_qs } },
        // Whose birthday, wedding or christening it is, by a name that may be a word too.
        { u"La tarta es para el cumpleaños de Henar.", { u"person:Henar"_qs } },
        { u"Die Taufe von Jonte ist am Sonntag.", { u"person:Jonte"_qs } },
        { u"Celebramos la boda de Madrid.", { u"place:Madrid"_qs } },
        { u"hey Smilla, hast du die Nummer?", { u"person:Smilla"_qs } },
        { u"oye Maider, ¿le has dicho a Óscar lo de la cena?", { u"person:Maider"_qs, u"person:Óscar"_qs } },
        { u"Love, Kerenza x", { u"person:Kerenza"_qs } },
        { u"Die Andacht hält Pfarrer Ambrosius Leitner, danach spricht Kollege Hagen.",
            { u"person:Ambrosius Leitner"_qs, u"person:Hagen"_qs } },
        { u"The vicar, Revd Obiageli Nwachukwu, is away; Revd. Tobias Wren takes the service.",
            { u"person:Obiageli Nwachukwu"_qs, u"person:Tobias Wren"_qs } },
        // Given names that only the lists of births abroad hold: someone's at a sentence's start before a verb, yet
        // no sign that the word before them opens nothing, nor that a particle after a full name runs on into it.
        { u"Abdelhafid relance le fournisseur pour les portes.", { u"person:Abdelhafid"_qs } },
        { u"Cosmin Dragomir won the award for the quarter.", { u"person:Cosmin Dragomir"_qs } },
        { u"Ousseynou Diallo de Thiès commande des cartons chaque année.",
            { u"person:Ousseynou Diallo"_qs, u"place:Thiès"_qs } },
        // A clause's first word no dictionary holds, before a surname, is the full name's given name; a word of the
        // language before a name is not.
        { u"Neu im Verein: Wübbo Ludwig übernimmt die Kasse.", { u"person:Wübbo Ludwig"_qs } },
        { u"Danke Edwige für die Blumen, Servus Edwige!", { u"person:Edwige"_qs, u"person:Edwige"_qs } },
        // Whom one ran into is someone, though "into" before a colour paints in it.
        { u"I ran into Sarah at the market, then painted the shed in Sage.", { u"person:Sarah"_qs } },
        // Someone from a firm, a team or an office of ours, where an update from a team is no one.
        { u"Our new courier is Tobiah from Marlow Freight Ltd.",
            { u"person:Tobiah"_qs, u"organization:Marlow Freight Ltd."_qs } },
        { u"Tomorrow Ifeoluwa from our Leeds office joins the call.", { u"person:Ifeoluwa"_qs, u"place:Leeds"_qs } },
        { u"The update from our Payroll team is late.", {} },
        // Thanks and tasks go to someone; the same preposition alone takes a town.
        { u"Merci à Yssaline pour les photos, et à Lyon pour l'accueil.", { u"person:Yssaline"_qs, u"place:Lyon"_qs } },
        { u"Der Fehler ist zugewiesen an Ilkka, die Anfrage geht an Zürich.",
            { u"person:Ilkka"_qs, u"place:Zürich"_qs } },
        { u"Thanks to Tendai for the slides, and to Leeds for hosting.", { u"person:Tendai"_qs, u"place:Leeds"_qs } },
        // A chat's line answered by a name no list knows, where a program's notice says what happened.
        { u"Ragnvald: np, I'll book it", { u"person:Ragnvald"_qs } },
        { u"Ragnvald: build failed on main", {} },
        // Whose message a line opens with; a stand-up's bulleted line and a German line after the speaker's given name
        // are said too; a team's reply or a label's bullet names no one.
        { u"Respuesta de Begoña: me parece bien, lo firmo mañana.", { u"person:Begoña"_qs } },
        { u"Respuesta de Soporte: el ticket está cerrado.", {} },
        { u"Réponse de Gwenolé (Support) : c'est corrigé, merci de votre patience.", { u"person:Gwenolé"_qs } },
        { u"Réponse de Support (12 avril) : ticket fermé.", { u"date:12 avril"_qs } },
        { u"- Wiebke: release notes done, starting the migration", { u"person:Wiebke"_qs } },
        { u"- Backlog: release notes done", {} },
        { u"Leocadia: Kein Problem, ich komme um acht.", { u"person:Leocadia"_qs } },
        { u"- Wiebke: Invoice templates done", { u"person:Wiebke"_qs } },
        { u"Termin: Kein Problem, ich komme um acht.", {} },
        // A bullet a word processor turned into a dash bullets a stand-up's line too; on a bullet a name no dictionary
        // holds says what it did, where a label is a word or written with a hyphen.
        { u"– Sigrun: Angebot verschickt, warte auf Antwort", { u"person:Sigrun"_qs } },
        { u"– Termin: Angebot verschickt, warte auf Antwort", {} },
        { u"- Oyelaran: still chasing the courier for the proofs", { u"person:Oyelaran"_qs } },
        { u"- Follow-up: send the revised quote to the client", {} },
        // A given name that is also a word speaks its line too; a label or a season heads one.
        { u"Hope: I wrote the backup job last night.", { u"person:Hope"_qs } },
        { u"Note: still waiting on the supplier.", {} },
        { u"Summer: closed on Sundays until September.", {} },
        // Someone named in full goes on by either name alone; after an article the name is a thing's.
        { u"Please welcome Radomir Vukić to the team. Radomir starts on Monday; Vukić sits with Sales.",
            { u"person:Radomir Vukić"_qs, u"person:Radomir"_qs, u"person:Vukić"_qs } },
        { u"hi Dev, the Dev environment is down again", { u"person:Dev"_qs } },
        // A less common given name before an auxiliary is someone's, before a noun a project's; who is to call is
        // someone too, though a heading's capital would make "Call" no sign of a name.
        { u"Maciej is on parental leave until March.", { u"person:Maciej"_qs } },
        { u"Maciej launch slipped again.", {} },
        { u"Halvard to fix the booking form; Zanele to call the printer.",
            { u"person:Halvard"_qs, u"person:Zanele"_qs } },
        // Thanks right before the word that closes the sentence thank someone; a sign-off after its comma may be a
        // team's.
        { u"Thanks Nell. I'll drop the keys in on Monday.", { u"person:Nell"_qs } },
        { u"Cheers, Marketing", {} },
        // A letter's closing line is signed by its writer's full name, whose surname may be a word ("Pickerel"), after
        // thanks written out in full too; two words closing it that a product or a desk is named with are no one's.
        { u"Please send the invoice to my new address. Thanks, Tegwared Pickerel", { u"person:Tegwared Pickerel"_qs } },
        { u"Thank you, Tegwared Pickerel", { u"person:Tegwared Pickerel"_qs } },
        { u"Thanks, Rota Builder", {} },
        { u"Thanks, Quorbix Support", {} },
        // A name no dictionary holds after the role someone has, or after the role and "is", is that someone; a team
        // in the role is no one.
        { u"My friend Oyibo saw the flyer on Instagram.", { u"person:Oyibo"_qs } },
        { u"My friend Finance saw the flyer.", {} },
        { u"Their IT contact is Torunn, not the helpdesk.", { u"person:Torunn"_qs } },
        // "D." and "Dª" before a given name are the Spanish courtesy titles, no part of the name; inside a name "D." is
        // its middle initial.
        { u"El administrador, D. Teodoro Bielsa, le mandará la firma.", { u"person:Teodoro Bielsa"_qs } },
        { u"José D. Martínez firmó el acta ayer.", { u"person:José D. Martínez"_qs } },
        // A name that is no English word opening its clause before what it will do is someone's, though a list holds
        // it only as a surname; a product's name is a word or made of two.
        { u"The van is booked. Teodric will bring the keys on Monday.", { u"person:Teodric"_qs } },
        { u"The van is booked. Nell will bring the keys on Monday.", { u"person:Nell"_qs } },
        { u"The van is booked. Orion will launch next week.", {} },
        { u"The slots are booked; Teodric is your artist on the day.", { u"person:Teodric"_qs } },
        { u"The slots are booked; Quorbix is your booking tool.", {} },
        { u"Mailchimp will send the newsletter on Friday.", {} },
        // A given name that is a word, opening its sentence, is someone's where the sentence goes on past its comma
        // to "his", or to "her" after a preposition or closing a clause; "her" before a noun may be anyone's.
        { u"Will is off from Monday, so Priya covers his calls.", { u"person:Will"_qs, u"person:Priya"_qs } },
        { u"Hope has offered to bake again, bless her.", { u"person:Hope"_qs } },
        { u"Summer is busy on the coast, so Priya moved her holiday.", { u"person:Priya"_qs } },
        { u"Will is needed for the form, so sign it today.", {} },
        // Names listed after a preposition only places take are places, though one is spelt like a given name; after
        // "with" they are people.
        { u"We tried two cafés in Leith and Portobello.", { u"place:Leith"_qs, u"place:Portobello"_qs } },
        { u"I had lunch with Leith and Portobello.", { u"person:Leith"_qs, u"person:Portobello"_qs } },
        // A given name that is no word, spoken to before "you", is someone's; a word there asks or wishes.
        { u"Tadeusz you are a legend, thanks for covering.", { u"person:Tadeusz"_qs } },
        { u"Will you join the call on Thursday?", {} },
        { u"Hope you are well.", {} },
        // A brand named like someone is the someone "she" goes on about.
        { u"Thanks for the form. Zara has a nut allergy, so she sits at the end.", { u"person:Zara"_qs } },
        { u"Zara has a sale on coats this week.", { u"organization:Zara"_qs } },
        // A relative's word after a title is a given name; alone before a given name it is a title.
        { u"Please call Mr Nana Owusu-Ansah on Monday about the lease.", { u"person:Nana Owusu-Ansah"_qs } },
        { u"Auntie Grace and Uncle Femi are coming on Sunday.", { u"person:Grace"_qs, u"person:Femi"_qs } },
        // Given names listed before someone found, who ends the list before its verb, are people; a word no list knows
        // there stays apart.
        { u"Tanvir, Meera and Rohan Pillai won the quiz.",
            { u"person:Tanvir"_qs, u"person:Meera"_qs, u"person:Rohan Pillai"_qs } },
        { u"Zorblix, Meera and Rohan Pillai won the quiz.", { u"person:Meera"_qs, u"person:Rohan Pillai"_qs } },
        // Surnames no list knows, listed before one who does what people do ("to review", "agree"), are people.
        { u"Action items: Osei, Okafor and Nowak to review the budget.",
            { u"person:Osei"_qs, u"person:Okafor"_qs, u"person:Nowak"_qs } },
        { u"Osei, Okafor and Nowak agree.", { u"person:Osei"_qs, u"person:Okafor"_qs, u"person:Nowak"_qs } },
        // Who writes says so with "here"; a common word before it says where something is.
        { u"Hi all, Sigrunn here — the rota is out on Monday.", { u"person:Sigrunn"_qs } },
        { u"Parking here — the gate code changed on Monday.", {} },
        // A chat's line after its name and a dash; a notice there says what happens.
        { u"Teamchat Einkauf — Gesche: wer bestellt das Papier?", { u"person:Gesche"_qs } },
        { u"Teamchat Einkauf — Lieferung: kommt am Montag.", {} },
        // Whom one adds to a channel or a call is someone, by a name the lists know only as a surname too; what one
        // adds to a page is a program.
        { u"can someone add Adeyemi to the design channel, and Zorblix to the checkout page?",
            { u"person:Adeyemi"_qs } },
        // Chinese and Korean given names as their romanisations spell them; a hyphenated word of other syllables and
        // a short word with a capital inside stay what they are.
        { u"Stand-up: Folasade out sick, Zhiwei on the help desk, Jae-hyun in Leeds.",
            { u"person:Folasade"_qs, u"person:Zhiwei"_qs, u"person:Jae-hyun"_qs, u"place:Leeds"_qs } },
        { u"Stand-up: Wi-Fi down on the third floor.", {} },
        // Chinese and Korean names give the family name first; a family name before a common word is no one.
        { u"The visitors are Wang Zhiwei and Park Jae-hyun.",
            { u"person:Wang Zhiwei"_qs, u"person:Park Jae-hyun"_qs } },
        { u"The visitors wait at Park Gate.", {} },
        { u"Ticket 4512: the dashboard shows NaN in the totals.", {} },
        // Given names the English dictionaries hold only as proper names, given for generations; a name taken from a
        // myth or a product lately is no sign, nor is a given name before two common words, which names a firm.
        { u"Lyle Quennell scored twice in the second half.", { u"person:Lyle Quennell"_qs } },
        { u"Loki Quennell scored twice in the second half.", {} },
        { u"Our supplier, Lyle Fresh Produce, has raised its prices.", { u"organization:Lyle Fresh Produce"_qs } },
        // A less common given name the dictionaries hold only with its capital, before an auxiliary, is someone's.
        { u"AOB: Bertram will book the hall for the quiz.", { u"person:Bertram"_qs } },
        { u"Orion launch slipped again.", {} },
        // A full name no dictionary holds after a label for someone; after a label for a thing it is no one's.
        { u"Guest: Tuulikki Haapala, two nights, breakfast included.", { u"person:Tuulikki Haapala"_qs } },
        { u"Room: Tuulikki Haapala, two nights, breakfast included.", {} },
        // Surnames with the Arabic article or "bin" go on the given name; a bin is no particle before a day.
        { u"Please welcome Faisal al-Amiri to the team.", { u"person:Faisal al-Amiri"_qs } },
        { u"Khalid bin Walid signed the lease.", { u"person:Khalid bin Walid"_qs } },
        { u"Please welcome Siti Aisyah binti Osman to the team.", { u"person:Siti Aisyah binti Osman"_qs } },
        { u"Put the paper in the bin Monday.", {} },
        // Minutes may give who was there after a lower-case label without its colon; what was in the room is no one.
        { u"Sitzung der Elterninitiative: anwesend Dörte Kalkbrenner, Ilvie, Quirinja.",
            { u"person:Dörte Kalkbrenner"_qs, u"person:Ilvie"_qs, u"person:Quirinja"_qs } },
        { u"Im Raum waren anwesend Beamer, Drucker, Laptops.", {} },
        // After a title an article with its capital opens the surname.
        { u"Merci à M. Le Bihan pour son aide, et à Mme Durand.", { u"person:Le Bihan"_qs, u"person:Durand"_qs } },
        // Who introduces themself is found without "I'm".
        { u"Hi, I'm Oksana from the front desk.", { u"person:Oksana"_qs } },
        // Vietnamese names give the family name first and the middle name Thi or Van; a French article is no family
        // name.
        { u"Please welcome Nguyen Van Duc to the team; Tran Thi Mai joins on Monday.",
            { u"person:Nguyen Van Duc"_qs, u"person:Tran Thi Mai"_qs } },
        { u"Le Van Gogh du musée est prêté à Lyon.", { u"place:Lyon"_qs } },
        // Family names the lists know less well, or as a given name of another land, still open the name, at a line's
        // start too.
        { u"Cc: Lam Van Phuc, Dao Thi Hoa", { u"person:Lam Van Phuc"_qs, u"person:Dao Thi Hoa"_qs } },
        { u"Dao Thi Hoa signed the lease on Friday.", { u"person:Dao Thi Hoa"_qs } },
        // After a place preposition a less common given name that opens towns' names opens the town.
        { u"Sie ist in Novi Sad geboren.", { u"place:Novi Sad"_qs } },
        // A rota's short day after a name is no surname; a surname is.
        { u"Rota: Wilhelmina Mon, Tomasz Tue, Greta Monk Wed.",
            { u"person:Wilhelmina"_qs, u"person:Tomasz"_qs, u"person:Greta Monk"_qs } },
        // The day may come first; a Vietnamese given name spelt like one still opens the name.
        { u"Rota: Mon Ottilie, Tue Wenona", { u"person:Ottilie"_qs, u"person:Wenona"_qs } },
        { u"Welcome Thu Trang Nguyen to the team.", { u"person:Thu Trang Nguyen"_qs } },
        // After "Frau" or "Herr" a surname ending in s is whole; a given name's genitive loses its s.
        { u"Bitte melden Sie sich bei Frau Hinrichs.", { u"person:Hinrichs"_qs } },
        { u"Monikas Bruder kommt morgen.", { u"person:Monika"_qs } },
        // A chat's speaker whose given name is also a word, where the line answers; a label there is no one.
        { u"Jun: yes, the slides are in the drive.", { u"person:Jun"_qs } },
        { u"Note: yes, the slides are in the drive.", {} },
        // A French or Spanish clause opened by a name and what people do; what a program does is no sign.
        { u"La factura llegó tarde; Wilson la revisó ayer.", { u"person:Wilson"_qs } },
        { u"Le serveur est tombé ; Baptiste s'en occupe.", { u"person:Baptiste"_qs } },
        { u"La factura llegó tarde; Zorblix la generó ayer.", {} },
        // Given names of the Nordic countries, Turkey, West Africa and Eastern Europe that the other lists lack.
        { u"Stand-up: Folasade out sick, Tuulikki on the help desk.",
            { u"person:Folasade"_qs, u"person:Tuulikki"_qs } },
        // And those of Uzbekistan, Indonesia, South Africa and Latvia; a word of the same shape stays a word.
        { u"Stand-up: Anna out sick, Gulnora on the help desk, Aisyah, Amahle and Jānis in the workshop.",
            { u"person:Anna"_qs, u"person:Gulnora"_qs, u"person:Aisyah"_qs, u"person:Amahle"_qs, u"person:Jānis"_qs } },
        { u"Stand-up: Finance out sick, Legal on the help desk.", {} },
        // A text opened by a given name no dictionary holds and what they are to do; a word there opens a plan.
        { u"Sunniva to chase the printer for the proofs.", { u"person:Sunniva"_qs } },
        { u"Zorblix to launch in May, says the plan.", {} },
        // A mention opening its line, before what reads like its verb; a team mentioned there is no one.
        { u"@Oyelaran the invoice template looks off, can you check?", { u"person:Oyelaran"_qs } },
        { u"@Finance the invoice template looks off, can you check?", {} },
        // A chat's speaker by a given name before a lower-case word, and by a name no dictionary holds where the line
        // asks as people do; a program's notice says what happened, a heading goes on with an article.
        { u"Radmila: is the small room free after four?", { u"person:Radmila"_qs } },
        { u"Oyelaran: is the small room free after four?", { u"person:Oyelaran"_qs } },
        { u"Quorbix: is down again since the update.", {} },
        { u"Radmila: the small room is free after four.", {} },
        // A name beside the mailbox that names it, though both its words are words too; a firm's mailbox names no one.
        { u"Pagos a Dorada Cordero, dorada.cordero@mercadito.es, antes del lunes.",
            { u"person:Dorada Cordero"_qs, u"email:dorada.cordero@mercadito.es"_qs } },
        { u"— Radmila, Kettle & Crumb, radmila@kettlecrumb.co.uk",
            { u"person:Radmila"_qs, u"organization:Kettle & Crumb"_qs, u"email:radmila@kettlecrumb.co.uk"_qs } },
        // A message signed after its dash by a given name alone; one signed by its office names no one.
        { u"Is the flat still free? We'd like a viewing on Saturday. — Tobenna", { u"person:Tobenna"_qs } },
        { u"Is the flat still free? We'd like a viewing on Saturday. — Office", {} },
        { u"The bins go out on Tuesday now. — Finance", {} },
        // Signed in Spanish or French by a word no list gives anyone, where an office or everyone signs with its own.
        { u"¿Sigue en pie lo del viernes? — Brezo", { u"person:Brezo"_qs } },
        { u"¿Quién trae las sillas? — Ares", { u"person:Ares"_qs } },
        { u"On se voit jeudi ? — Pervenche", { u"person:Pervenche"_qs } },
        { u"Cerramos el lunes por inventario. — Conserjería", {} },
        { u"Merci de fermer la porte. — Secrétariat", {} },
        { u"Nos vemos en la cena. — Todos", {} },
        // Signed by a given name that is also a word where nothing follows it, in German by one that is no noun, and
        // by the writer at the firm they answer for.
        { u"The boiler is fixed now. — Amber", { u"person:Amber"_qs } },
        { u"Bitte die Tür schließen. — Hauke", { u"person:Hauke"_qs } },
        { u"Bitte die Tür schließen. — Hausmeister", {} },
        { u"Sorry for the wait, it's sorted. — Lowri at Brightwater",
            { u"person:Lowri"_qs, u"organization:Brightwater"_qs } },
        // English holds many names only with their capital, which sign after the dash as a given name does; a town
        // held so stays a town, and a weekday dates the line.
        { u"The van is back at the depot. — Goodwin, Kestrel Removals",
            { u"person:Goodwin"_qs, u"organization:Kestrel Removals"_qs } },
        { u"Leave the crates by the side door. — Forster Hollis", { u"person:Forster Hollis"_qs } },
        { u"The van is back at the depot. — Dover, 4 May", { u"place:Dover"_qs, u"date:4 May"_qs } },
        { u"The van is back at the depot. — Thursday, Kestrel Removals", { u"organization:Kestrel Removals"_qs } },
        // A short reply that agrees or thanks ends on whom it answers before the message goes on; a bare "No," answers
        // with the thing meant, and a weekday or "Everyone" is nobody's name.
        { u"Fair point Tavita. We'll swap the rota.", { u"person:Tavita"_qs } },
        { u"Thanks a lot, Oyelaran. The crates arrived. Fine, Tyson. We'll keep the slot.",
            { u"person:Oyelaran"_qs, u"person:Tyson"_qs } },
        { u"Which tool was it? No, Quorbix. The old one.", {} },
        { u"Sure, Monday. It suits us. Great, Everyone. The release is out.", {} },
        // A role or a relation someone has, right before a name no dictionary holds; before a firm's words or a
        // program's it names no one.
        { u"Our intern Tobenna starts on Monday; desk 14, buddy Oyelaran Adeyemi.",
            { u"person:Tobenna"_qs, u"person:Oyelaran Adeyemi"_qs } },
        { u"Bail signé, locataire Tuulikki Haapanen, entrée le 1er mars.",
            { u"person:Tuulikki Haapanen"_qs, u"date:1er mars"_qs } },
        { u"The tenant Fairview Lettings manages the block.", { u"organization:Fairview Lettings"_qs } },
        // After its comma, who holds a role an article or a possessive opens, the name closing its clause; a
        // supplier is a firm's role, and a team holds none.
        { u"Please send the forms to the treasurer, Oyelaran, by Friday.", { u"person:Oyelaran"_qs } },
        { u"Booked for ten with our hygienist, Tavita. Ask captain Ruadhri Keohane about the kit.",
            { u"person:Tavita"_qs, u"person:Ruadhri Keohane"_qs } },
        { u"Send it to our supplier, Harbour Foods, by Friday.", { u"organization:Harbour Foods"_qs } },
        { u"The secretary, Finance, said no.", {} },
        // A given name that is also a word, before a surname that is none, after the role: the person still.
        { u"Deposit returned to tenant Fidelity Mwangi on Friday.", { u"person:Fidelity Mwangi"_qs } },
        { u"Contrat signé par la locataire Aube Kallunki.", { u"person:Aube Kallunki"_qs } },
        { u"Our client Portal Services emailed again.", { u"organization:Portal Services"_qs } },
        { u"Their admin Portal needs a reset.", {} },
        { u"Write to Silver Birch Lodge at bookings@silverbirch.co.uk.",
            { u"organization:Silver Birch Lodge"_qs, u"email:bookings@silverbirch.co.uk"_qs } },
        // A review signed after its dash by a given name and the surname's initial, whichever list knows the name, and
        // though the sentence before ends in a word that cues a town; that word still cues the town in its sentence.
        { u"Lovely room, slow check-in. — Auriane T.", { u"person:Auriane T."_qs } },
        { u"The best pastries in town. — Jun W.", { u"person:Jun W."_qs } },
        { u"We moved to the town of Ludlow.", { u"place:Ludlow"_qs } },
        { u"Great views from the room. — Block C.", {} },
        // A client may be someone, by a surname and a name no dictionary holds; a client named with words is a firm.
        { u"Chambre double, réservation HP-4410. Client : Evrard Kerhervé.", { u"person:Evrard Kerhervé"_qs } },
        { u"Client: Harbour Print, invoice 4410.", { u"organization:Harbour Print"_qs } },
        // A clause opened by a given name, then an adverb of time and its verb: a Spanish preterite by its ending, a
        // French auxiliary and its participle, an English verb; a firm's or a product's name there stays unread, and
        // a French auxiliary before a noun tells nothing.
        { u"Hecho. Rocío ya bloqueó la cuenta.", { u"person:Rocío"_qs } },
        { u"Quorbix canceló el pedido.", {} },
        { u"C'est fait. Philippine a déjà mis à jour le tableau.", { u"person:Philippine"_qs } },
        { u"Le tableau est prêt. Philippine a une jolie couleur.", {} },
        { u"Anneli already has the keys.", { u"person:Anneli"_qs } },
        { u"Orion already has a new logo.", {} },
        // Two given names joined by a hyphen, opening a clause before its verb; a square named after someone is no one.
        { u"Der Drucker hängt, Jan-Hendrik schaut es sich an.", { u"person:Jan-Hendrik"_qs } },
        { u"On se retrouve place Jean-Jaurès à midi.", { u"address:place Jean-Jaurès"_qs } },
        // In German an article alone after a given name opens the object, no surname; two particles open one.
        { u"Übrigens hat Wiebke den Dienstplan schon geändert.", { u"person:Wiebke"_qs } },
        { u"Die Rechnung kam von Joost van den Heuvel.", { u"person:Joost van den Heuvel"_qs } },
        // One pairs, meets and sits a panel with someone, by a name no dictionary holds; what one deploys with is a
        // program, and a name before a noun describes it.
        { u"Tomorrow: pairing with Vesnaja on the import job.", { u"person:Vesnaja"_qs } },
        { u"The nightly build deploys with Ansible.", {} },
        { u"Any issues with Keycard access, tell the front desk.", {} },
        // Lessons and viewings are had with someone too, and an English text's name may be another language's word.
        { u"Piano lessons with Eseld on Thursdays.", { u"person:Eseld"_qs } },
        { u"A pairing with Sombra on Friday.", { u"person:Sombra"_qs } },
        { u"Code review with Sombra on Friday.", {} },
        { u"Piano lessons with Yamaha on Thursdays.", { u"organization:Yamaha"_qs } },
        // A surname that is the word for a kind of place closes a park's or a green's name after a name no common list
        // gives, here the name of the park's friends; after a common given name or a Korean one it is someone's.
        { u"The Friends of Ashby Park meet on Monday.", { u"organization:Friends of Ashby Park"_qs } },
        { u"Ask Daniel Wood about the lease; Ji-woo Park joined the team.",
            { u"person:Daniel Wood"_qs, u"person:Ji-woo Park"_qs } },
        // After "the" a name no common list gives before a word that is no surname is a club's; before a surname the
        // lists know it is still someone's.
        { u"Please ask the Ashby Rotary about the benches.", {} },
        { u"We finally met the Tomasz Nowak who runs the bakery.", { u"person:Tomasz Nowak"_qs } },
        // A stand-up's line leaves out its subject: a name no dictionary holds before what its writer did or is
        // doing, or that they are off work. A label in the plural and a program's notice say what happened to a thing.
        { u"Oyinkansola: fixed the export crash, pairing with Wiremu next.",
            { u"person:Oyinkansola"_qs, u"person:Wiremu"_qs } },
        { u"Tendekai: still on the invoices.", { u"person:Tendekai"_qs } },
        { u"Tendekai: working on the release notes today.", { u"person:Tendekai"_qs } },
        { u"Tendekai: out sick today.", { u"person:Tendekai"_qs } },
        { u"Zentrix: out of stock until May.", {} },
        { u"Swaantje: passt, ich bin um 9 da.", { u"person:Swaantje"_qs } },
        { u"Zentrix: startet neu.", {} },
        { u"Ahouéfa : corrigé dans la 2.4, merci.", { u"person:Ahouéfa"_qs } },
        { u"Blockers: waiting on the legal review.", {} },
        { u"Zentrix: build failed on main.", {} },
        // Eating, joining a team and taking a task on are what people do; an app closes by itself.
        { u"Tafadzwa ate the last slice, sorry.", { u"person:Tafadzwa"_qs } },
        { u"The van keys went home again. Jaroslav did the same last week.", { u"person:Jaroslav"_qs } },
        { u"Orion did well in the review.", {} },
        { u"Recursos humanos: Nkemdirim se incorpora al equipo de Ventas el lunes.", { u"person:Nkemdirim"_qs } },
        { u"Ahouéfa rejoint l'équipe Support lundi.", { u"person:Ahouéfa"_qs } },
        { u"Quorbix se cierra sola cada noche.", {} },
        // What only a person has says whose it is, after a name no dictionary holds; a firm's pricing says nothing.
        { u"That explains Tendekai's mood this morning.", { u"person:Tendekai"_qs } },
        { u"Zentrix's pricing went up again.", { u"organization:Zentrix"_qs } },
        // German names who holds a role after the role and its verb, closing the sentence; a department holds one too.
        { u"Neue Kollegin im Lager. Patin ist Swaantje.", { u"person:Swaantje"_qs } },
        { u"Zuständig ist Vertrieb.", {} },
        // Two names that will be someone's crew or hosts are people, where partners may be firms.
        { u"Mornings are fine. Tendekai and Ahouéfa will be your crew.",
            { u"person:Tendekai"_qs, u"person:Ahouéfa"_qs } },
        // A letter signed after its sign-off by a name no dictionary holds and the writer's role in brackets; a team
        // signs with its region.
        { u"Thanks for waiting. Best, Oluwaseyi (Account Manager)", { u"person:Oluwaseyi"_qs } },
        { u"Thanks for waiting. Best, Marketing (EMEA)", {} },
        // Signed in capitals on the line after the sign-off, by a listed given name and a surname a capital would
        // make a word or an acronym; a team signs in capitals too.
        { u"Die Lieferung kommt am Montag.\n\nMit freundlichen Grüßen\nTOBIAS SONNTAG\nVertrieb",
            { u"person:TOBIAS SONNTAG"_qs } },
        { u"Die Lieferung kommt am Montag.\n\nMit freundlichen Grüßen\nKLAUS-DIETER SONNTAG",
            { u"person:KLAUS-DIETER SONNTAG"_qs } },
        { u"The audit starts on Monday.\n\nBest regards,\nTHE TEAM", {} },
        { u"The audit starts on Monday.\n\nBest regards,\nIT SUPPORT", {} },
        // Thanks made stronger sign off a letter as thanks alone do; a team signs so too.
        { u"Thanks a lot, Temperance!", { u"person:Temperance"_qs } },
        { u"Thanks again, Marketing.", {} },
        // An apology greets whom it is made to, as thanks do.
        { u"Sorry Thistle!! Sent it just now.", { u"person:Thistle"_qs } },
        { u"Sorry Team.", {} },
        // A question that puts its verb before "du" speaks to the name before its comma; a word before it says how.
        { u"Hinrika, übernimmst du die Frühschicht?", { u"person:Hinrika"_qs } },
        { u"Kurz, knapp du weißt schon.", {} },
        // A roll call that has named someone lists people only, words alone between its commas too; a team or a
        // body it lists is no one.
        { u"Present: Ruairi, Wen, Dot, Marguerite Obuya.",
            { u"person:Ruairi"_qs, u"person:Wen"_qs, u"person:Dot"_qs, u"person:Marguerite Obuya"_qs } },
        { u"Attendees: Tomasz, Ops, Board", { u"person:Tomasz"_qs } },
        // Only someone is said to be themselves, by a name that is a word too; after an article it is a role.
        { u"Will do. Quince herself is running the stall now.", { u"person:Quince"_qs } },
        { u"The Mayor himself opened the fair.", {} },
        // Who writes is here from the firm they write for; "here from the start" says when.
        { u"Morning all, Oluwatoyin here from Copperleaf. Your prints are ready.",
            { u"person:Oluwatoyin"_qs, u"organization:Copperleaf"_qs } },
        { u"Oluwatoyin here from the start of the week.", {} },
        // Who introduces themself gives their name before the clause's end, "and" or "from"; what one is after "I'm"
        // is no name.
        { u"Hi, I'm Oghenekaro Brannoch and I'd like a quote for the fence.", { u"person:Oghenekaro Brannoch"_qs } },
        { u"Good morning, my name is Bounty and I rang about the flat yesterday.", { u"person:Bounty"_qs } },
        { u"I'm Irish, so tea is fine.", {} },
        // Someone welcomed or thanked by the name that opens the line, before its comma.
        { u"Oghenekaro, welcome to the club! First swim is Saturday.", { u"person:Oghenekaro"_qs } },
        { u"Brannoch, thanks for sorting the gate.", { u"person:Brannoch"_qs } },
        { u"Honestly, thanks for sorting the gate.", {} },
        { u"Thanks for the boxes. Kenver, we'll need the van on Friday.", { u"person:Kenver"_qs } },
        { u"Thanks for the boxes. Luckily, we'll manage.", {} },
        { u"Hi I'm new here, where do I park?", {} },
        // The words after a name's comma say what its bearer does: a job closing a signature's line, or a post or a
        // relation an apposition gives; a team or a council signs with its own words, and a town is described.
        { u"Thanks for the order.\nGwinear Polkinghorne, Cellar Manager", { u"person:Gwinear Polkinghorne"_qs } },
        { u"Thanks for the order. Eseld, Cake Designer", { u"person:Eseld"_qs } },
        { u"Kenver Polkinghorne, our Site Warden, has the gate key.", { u"person:Kenver Polkinghorne"_qs } },
        { u"Lamorna, the caretaker, locks up at six.", { u"person:Lamorna"_qs } },
        { u"Kenver, my nephew, will collect the boxes on Monday.", { u"person:Kenver"_qs } },
        { u"Thanks for the order. Eseld, Cake Stand", {} },
        { u"Pickups are at noon. — Customer Service, Team Lead", {} },
        { u"Thanks all. — Helston Town Council, Events Officer", { u"organization:Helston Town Council"_qs } },
        { u"Truro, the county town, is busy on Saturdays.", { u"place:Truro"_qs } },
        // Someone is from a firm that an ampersand joins or that the kind of a small one closes; what arrives from it
        // or an update it sends names no one.
        { u"Oghenekaro from Kiln & Crumb dropped the samples off.",
            { u"person:Oghenekaro"_qs, u"organization:Kiln & Crumb"_qs } },
        { u"Tavish from Harrow Glass rang about the doors.", { u"person:Tavish"_qs, u"organization:Harrow Glass"_qs } },
        { u"Samples from Kiln & Crumb arrived today.", { u"organization:Kiln & Crumb"_qs } },
        { u"Update from Brackenridge Joinery: the doors are ready.", { u"organization:Brackenridge Joinery"_qs } },
        // A chat's line opened by a name and its colon is spoken by someone where it goes on in the first person or as
        // people answer, a face or a Spanish question's mark between at most; a label or a program's notice speaks of
        // what it heads.
        { u"Grace: 🙃 I booked the van already.", { u"person:Grace"_qs } },
        { u"Okonjo: I'll take the late shift if nobody else can.", { u"person:Okonjo"_qs } },
        { u"Tiwaloluwa: ¿quién trae las sillas mañana?", { u"person:Tiwaloluwa"_qs } },
        { u"Status: still waiting on the courier. Jira: build failed on main.", {} },
        { u"Reminder: I need to call the bank.", {} },
        // A chat's export stamps each line with its time before who wrote it, who then speaks as on a bullet; the
        // stamp makes no label a speaker.
        { u"[06:41] Ruadhán: grand, I'll bring the ladder.\n[06:44] Treasa: thanks. Van's outside.",
            { u"person:Ruadhán"_qs, u"person:Treasa"_qs } },
        { u"[06:44:10] Ruadhán: grand, on my way.", { u"person:Ruadhán"_qs } },
        { u"[06:45] Deploy: build failed on main\n[06:46] Status: done", {} },
    });
}

// The dictionaries of the four languages tell a capitalised word no name list knows: a name that is no word of any
// of them is someone's where it does what people do or is addressed, and a run only of the text's common words is
// no one's however it stands. A product named with a word, a heading and a team stay unnamed.
TEST(PersonRules, NamesNoDictionaryHoldsAreSomeonesAndCommonWordsAreNoOnes)
{
    expectFound({
        { u"Tendai is covering the front desk today.", { u"person:Tendai"_qs } },
        { u"The invoices are late; Keoni is chasing them.", { u"person:Keoni"_qs } },
        { u"Ulvhild left the keys at reception.", { u"person:Ulvhild"_qs } },
        // What only a body or a mind is; a product is down or slow.
        { u"Tiwaloluwa is coeliac, and Oyelade was delighted with the cake.",
            { u"person:Tiwaloluwa"_qs, u"person:Oyelade"_qs } },
        { u"Quorbix is slow again and Zorblat was down all morning.", {} },
        // German gives its nouns capitals too, but a noun is a word of the dictionary or two joined; a name that is
        // neither, off sick or taking a task over, is someone's.
        { u"Imko ist krank, Wübke übernimmt den Stand.", { u"person:Imko"_qs, u"person:Wübke"_qs } },
        { u"Hausmeisterdienst fragt nach dem Schlüssel.", {} },
        // The verb last: whom one calls or has seen stands right before it.
        { u"Hat jemand Hinrika erreicht? Sonst bitte Wübbo anrufen.", { u"person:Hinrika"_qs, u"person:Wübbo"_qs } },
        { u"Hat jemand Kaffeefilter gesehen? Bitte Kundenservice anrufen, nicht die Zentrale.", {} },
        { u"Bei Problemen Wübbo anrufen, bei Fragen Hinrika fragen.", { u"person:Wübbo"_qs, u"person:Hinrika"_qs } },
        { u"Ich habe die Hausverwaltung Brinkmann gefragt.", { u"organization:Hausverwaltung Brinkmann"_qs } },
        { u"Finance is covering the costs, and Payroll is running late.", {} },
        { u"Recursos Humanos ha enviado las nóminas.", {} },
        { u"Wiremu, can you send the slides before noon?", { u"person:Wiremu"_qs } },
        { u"Wanjiru, does the printer work now? Mark, was it you?", { u"person:Wanjiru"_qs, u"person:Mark"_qs } },
        { u"Anyway, does it matter? Honestly, was it worth it?", {} },
        { u"Esteban, ¿puedes mirar el correo?", { u"person:Esteban"_qs } },
        { u"Aneirin, tu peux rappeler le client ?", { u"person:Aneirin"_qs } },
        { u"Anyway, can you send it? Perfect, thanks.", {} },
        // A message opened by a name and its comma speaks to the one named, whatever it goes on with; a thing described
        // between two commas, a list's next item and what one sighs or calls out open no message to anyone.
        { u"Feargus, the van is booked for Friday.", { u"person:Feargus"_qs } },
        { u"Feargus, running late, the bus broke down.", { u"person:Feargus"_qs } },
        { u"Wübke, mein Zug hat Verspätung.", { u"person:Wübke"_qs } },
        { u"Gwenvaël, le train a du retard.", { u"person:Gwenvaël"_qs } },
        { u"Quorbix, the new booking tool, goes live on Monday.", {} },
        { u"Quorbix, Zorblat and Leafwater are down again.", {} },
        { u"Woohoo, the release is out. Alrighty, the slides are in the drive.", {} },
        // An order's line names the thing and how one wants it, in no clause of its own.
        { u"Tea for the board:\nRooibos, no sugar.\nOolong, no milk and no sugar.", {} },
        { u"Recibido, gracias.", {} },
        { u"Recibido, ¿puedes mandarlo?", {} },
        { u"Lemon and Honey Biscuits are on the counter, beside the Passion Cake.", {} },
        { u"Obinna Kaveh won the award; Ferdia Brannagh signed the lease.",
            { u"person:Obinna Kaveh"_qs, u"person:Ferdia Brannagh"_qs } },
        { u"Zorblix Qantor and biscuits are on the shelf.", {} },
        // Who did what in the past, by a name that is no word, is someone; a program processes, and a name made of
        // two words is a firm's or a product's.
        { u"Tavita sorted the rota before lunch.", { u"person:Tavita"_qs } },
        { u"The rota is done; Nalesoni got the keys from reception.", { u"person:Nalesoni"_qs } },
        { u"Quorbix processed the refund overnight.", {} },
        { u"Leafwater delivered the chairs on Monday.", {} },
        { u"Standup moved to Thursday.", {} },
        { u"Bonnes vacances, Ysée ! Well done, Wiremu", { u"person:Ysée"_qs, u"person:Wiremu"_qs } },
        { u"Great work, Everyone! We shipped the release today, Finance", {} },
        // In English a given name that is also a word, before a common word that is no surname, names a drink, an
        // event or a band; cued, greeted or saying something, it is someone.
        { u"Earl Grey or Lady Grey? The Autumn Mixer is on Friday. Ruby Slipper cocktails are half price.", {} },
        { u"Ask Joy Lantern about it; Hope Meadow said yes. Hi Amber Thistle,",
            { u"person:Joy Lantern"_qs, u"person:Hope Meadow"_qs, u"person:Amber Thistle"_qs } },
        // What people do in the present, done to something, says its subject is someone; a program sends and runs,
        // and a plural noun before its verb is read alike.
        { u"Tamsanqa does the banking on Fridays, and Ochuko brings the milk.",
            { u"person:Tamsanqa"_qs, u"person:Ochuko"_qs } },
        { u"Quorbix sends the reminders and runs the backups.", {} },
        // Who reviews or chases is someone too, and in English text a name that is only another language's word
        // ("Brezo") is no word of the sentence's; an English word doing the work stays a word.
        { u"Ochuko reviews the contracts before they go out, and Brezo does the banking on Fridays.",
            { u"person:Ochuko"_qs, u"person:Brezo"_qs } },
        { u"Harvest does the heavy lifting.", {} },
        // A given name that is also a word, running, keeping or writing a thing someone looks after, is someone;
        // running out or keeping up is what the word does.
        { u"Holly runs the reading group on Thursdays.", { u"person:Holly"_qs } },
        { u"Fern keeps the float for the café.", { u"person:Fern"_qs } },
        { u"Holly keeps up well in a cold winter. Time runs out on Friday.", {} },
        { u"Quorbix queues look healthy after the upgrade.", {} },
        // In French and Spanish too, who asks for, talks to and looks over things is someone; a public body asks
        // by a word.
        { u"Urko revisa la copia de seguridad mañana.", { u"person:Urko"_qs } },
        { u"Hacienda pide el modelo antes del día 20.", {} },
        // Told by name what to do, in an English order or a Spanish imperative carrying its pronoun; an adverb opens
        // an order as well.
        { u"Oyelade, delete the spreadsheet once the refunds are done.", { u"person:Oyelade"_qs } },
        { u"Urko, mándamelo cuando puedas.", { u"person:Urko"_qs } },
        // Spanish puts "a" before whom one sees, looks for or sends off, where one goes to a town and sends things
        // there.
        { u"¿Alguien vio a Quimet? Si no, manda a Xurxo con la furgoneta.",
            { u"person:Quimet"_qs, u"person:Xurxo"_qs } },
        { u"Busca a Quimet en el almacén.", { u"person:Quimet"_qs } },
        { u"Manda el paquete a Tlacotalpan. Mañana vamos a Tlacotalpan con la furgoneta.",
            { u"place:Tlacotalpan"_qs, u"place:Tlacotalpan"_qs } },
        { u"Also, delete the old backups. Luego, bórrala del correo.", {} },
        // Who says who they are, by a given name and a surname that no list knows, ends the clause with the surname;
        // "this is" says it on a call, and where the writer works may follow ("at…"), as an office says it too.
        { u"Hola, soy Urko Etxebarria, busco plaza para dos noches.", { u"person:Urko Etxebarria"_qs } },
        { u"Good morning, this is Tiwaloluwa at Kestrel Joinery.",
            { u"person:Tiwaloluwa"_qs, u"organization:Kestrel Joinery"_qs } },
        { u"Good morning, this is Reception at Kestrel Joinery.", { u"organization:Kestrel Joinery"_qs } },
        // A letter signed by a given name and two surnames, the second a word too; a clinic signs by its kind.
        { u"Un saludo, Quirze Albadalejo Prado", { u"person:Quirze Albadalejo Prado"_qs } },
        { u"Un saludo, Clínica Dental Sonrisa", { u"organization:Clínica Dental Sonrisa"_qs } },
        // A Catalan name joins its two surnames with "i"; two towns joined so stay two.
        { u"Su mentora será Montserrat Vilaró i Casals. Hemos visitado Barcelona i Girona.",
            { u"person:Montserrat Vilaró i Casals"_qs, u"place:Barcelona"_qs, u"place:Girona"_qs } },
    });
}
