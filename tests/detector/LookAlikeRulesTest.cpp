#include "DetectionCases.h"

using namespace corvane;
using namespace detector_cases;

// Look-alikes of names that office text is full of: the software people work in, after the
// prepositions that put a place before a capitalised word, and the words that number a plan's parts.
// None of them is a person or a place; a real name beside them still is.
TEST(LookAlikeRules, ProductsAndPlanWordsAreNoNames)
{
    const PIIDetector detector(std::make_shared<GazetteerLanguageTagger>(), std::make_shared<Cld2LanguageIdentifier>(),
        std::make_shared<PatternDataDetector>());
    const QStringList sentences {
        u"Export the report from Excel and paste it into PowerPoint before Friday."_qs,
        u"I shared the notes in Slack and the recording on Zoom."_qs,
        u"My Kindle died, so I read the draft in Chrome on Windows."_qs,
        u"The Lighthouse project moved to Phase Two."_qs,
        u"Use GitHub Actions and Docker Compose to run the tests."_qs,
    };
    for (const QString& sentence : sentences) {
        for (const DetectedPIIEntity& e : detector.detectAll(sentence)) {
            EXPECT_FALSE(isNameKind(e.type))
                << qPrintable(rawValue(e.type) + u": "_qs + e.text) << " in " << qPrintable(sentence);
        }
    }
    const QList<DetectedPIIEntity> named
        = detector.detectAll(u"Aoife Brennan pasted it into PowerPoint and moved to Phase Two."_qs);
    ASSERT_EQ(named.size(), 1);
    EXPECT_EQ(named[0].text, u"Aoife Brennan"_qs);
}

// Where a file is uploaded, posted, shared, saved or synced to is the service it lands on, even one no
// list knows, and so is a product a file is sent to; a firm named like its product before what the product
// holds is the product; a given name listed beside a product is the product's; a letter's "Dear Customer"
// greets no one by name; after an article a given name that is also a word names a thing ("the Autumn
// Release"). A known town after the same verbs, a town after another verb, a firm one shares with or writes
// to, a town a parcel is sent to, a greeted name and a name with its surname stay names.
TEST(LookAlikeRules, ServicesFilesGoToAndGreetedRolesAreNoNames)
{
    expectNames({
        { u"I uploaded the recording to Quillbase and the slides to Pitchly.", {} },
        { u"Subimos el vídeo a YouTube y el anuncio a Pitchly.", {} },
        { u"Publicamos la oferta a través de LinkedIn.", {} },
        { u"Lade die Aufnahme auf Quillbase hoch.", {} },
        { u"Ask Siri or Alexa to set a timer.", {} },
        { u"Tell Alexa or Cortana to turn the lights off.", {} },
        { u"Ask Sarah or Alexa to book the room.", { u"Sarah"_qs, u"Alexa"_qs } },
        // A voice assistant woken or asked by name to do what a speaker does; a greeting or a task for someone
        // keeps her.
        { u"Hey Alexa, turn the heating up to twenty.", {} },
        { u"OK Google, what is on my calendar?", {} },
        { u"Frag Alexa nach dem Wetter für Samstag.", {} },
        { u"Dis à Alexa de mettre la radio.", {} },
        { u"Oye Alexa, pon música de los ochenta.", {} },
        { u"Hi Alexa, thanks for the notes on the budget.", { u"Alexa"_qs } },
        { u"Ask Alexa to send the minutes to Priya.", { u"Alexa"_qs, u"Priya"_qs } },
        { u"Hola Alexa, ¿vienes mañana a la reunión?", { u"Alexa"_qs } },
        { u"We posted the prints to Leeds.", { u"Leeds"_qs } },
        { u"She uploaded the scans before moving to Harrogate.", { u"Harrogate"_qs } },
        { u"I shared the slides with Aoife Brennan.", { u"Aoife Brennan"_qs } },
        { u"I synced the folder with Dropbox last night.", {} },
        { u"Send the file to Dropbox and the notes to Evernote.", {} },
        { u"I saved the slides to Quillbase.", {} },
        { u"I sent my CV to Google.", { u"Google"_qs } },
        { u"We sent the parcel to Ludlow.", { u"Ludlow"_qs } },
        { u"We shared the draft with Salesforce.", { u"Salesforce"_qs } },
        { u"Check the Salesforce dashboard before noon.", {} },
        { u"The Google team visited Leeds.", { u"Google"_qs, u"Leeds"_qs } },
        { u"Cher Client, votre commande est partie.", {} },
        { u"Sehr geehrte Kundin, Ihre Bestellung ist unterwegs.", {} },
        { u"Cher Étienne, votre commande est partie.", { u"Étienne"_qs } },
        // A round letter greets whom it goes to by what they are to the sender; a name greeted so stays.
        { u"Dear Householder, the bin collection moves to Tuesdays.", {} },
        { u"Dear Leaseholders, the lift is out of service.", {} },
        { u"Dear Occupier, your meter is due a reading.", {} },
        { u"Dear Ottilie, your meter is due a reading.", { u"Ottilie"_qs } },
        { u"The Autumn Release ships in October.", {} },
        { u"The Grace Kelly biography sold out.", { u"Grace Kelly"_qs } },
    });
}

// What office and developer text names that is no one: code identifiers by the capital inside them, what
// code is written in or runs under, a product by the version after it, an amount of something, a list one of
// whose members is a product, the days a calendar names (a saint's feast too), a storm's name, a firm's departments, a
// firm named for what it sells where the sentence handles what it sells, an event talked or shown at, a button's label,
// a font and a colour. Made-up identifiers, tools and events are used where the rule reads the form or the
// neighbours, so that the rules are tested and not the lists; real names in the same places, a listed town
// where code runs and a firm that employs, is met at or is written to stay.
TEST(LookAlikeRules, CodeToolsDaysStormsAndFirmsSoldAsThingsAreNoNames)
{
    expectNames({
        { u"The crash is in QuillRenderer, called from PlinthMapper.", {} },
        // The days a calendar names are no one and no firm, though a bank's word or a given name opens some.
        { u"Reminder: Bank Holiday on Monday; May Day and Whit Monday are off too.", {} },
        // A weekday cut short beside another day is a rota's day; one that acts alone may be someone.
        { u"Kerrigan is in two days a week (Wed, Thu) and Sat or Sun on the stall.", { u"Kerrigan"_qs } },
        { u"Thu is off today, so Wed and Thursday are the only days left.", { u"Thu"_qs } },
        // A weekday after a town or a firm, its "on" left out, says when; a feast's day stays whole.
        { u"Can someone drive her to Ballymorgan Sunday for the christening?", { u"Ballymorgan"_qs } },
        { u"The van is in with Corrigan Panel Works Friday, so we borrow the trailer.",
            { u"Corrigan Panel Works"_qs } },
        { u"We close for Good Friday and Easter Monday.", {} },
        // What its apposition calls an app is the app, whatever town or firm its name opens with; someone who designs
        // apps, and a town an app's clause speaks of, stay.
        { u"Bewertung ★★☆☆☆ für Kiel AG Mobil, die Öffi-App: die Straßenbahn ist immer falsch.", {} },
        { u"Avis ★★☆☆☆ pour Tisséo Mobile, l'appli des bus : les horaires sont faux.", {} },
        { u"Greta Olsen, the app designer, joins on Monday; Kiel, the app's home town, hosts the launch.",
            { u"Greta Olsen"_qs, u"Kiel"_qs } },
        // A name closed by the word a service's app or site takes is the service's; no surname is "Live".
        { u"Bewertung ★☆☆☆☆ für Stadtbus Live: in Kiel kommt der Bus nie an.", { u"Kiel"_qs } },
        { u"Review ★★☆☆☆ — TramLink Live says the tram is due, then it vanishes. Ask Olivia Mobley why.",
            { u"Olivia Mobley"_qs } },
        { u"Zum Nikolaus gibt es Kekse für die Kinder.", {} },
        // The national and regional days of the four languages' countries too; a town or someone named like one
        // beside them stays.
        { u"Ab Mariä Himmelfahrt ist Korbinian Huber in Urlaub.", { u"Korbinian Huber"_qs } },
        { u"Este año Santiago Apóstol cae en viernes; Santiago Etxeberria abre la tienda.",
            { u"Santiago Etxeberria"_qs } },
        { u"Laila Qadri flies to San Juan for the Eid al-Fitr weekend.", { u"Laila Qadri"_qs, u"San Juan"_qs } },
        // A name right before a colour's word is the shade; someone who green-lights something, or is asked about the
        // colour, stays.
        { u"Should the fleeces be Heather grey or Forest green? Vote by Friday.", {} },
        { u"The new mugs come in Olive green and Ruby red.", {} },
        { u"The vases are Bristol blue, the cups plain white.", {} },
        { u"Heather green-lit the budget, and Rose grey-listed the sender.", { u"Heather"_qs, u"Rose"_qs } },
        { u"Ask Heather about the grey hoodies before Friday.", { u"Heather"_qs } },
        // German writes the noun after a holiday with its capital: the holiday and what one takes on it are no one,
        // where a given name named like a holiday opens someone's name.
        { u"Bitte für den Tag der Arbeit und Pfingstmontag Urlaub im Kalender eintragen.", {} },
        { u"Am Nikolaustag kommt Nikolaus Becker mit Geschenken.", { u"Nikolaus Becker"_qs } },
        { u"Para Reyes compramos turrón, y Reyes Martín llamó ayer.", { u"Reyes Martín"_qs } },
        { u"Cerramos después de San Isidro y abrimos antes de San Fermín, tras San Juan.", {} },
        { u"El lunes volvemos a San Fermín.", { u"San Fermín"_qs } },
        { u"Rename OrderKeeperFactory before the release.", {} },
        { u"Ask Ryan McDonald and Tom DeLuca to review it.", { u"Ryan McDonald"_qs, u"Tom DeLuca"_qs } },
        { u"She moved from BrightPath to NovaTech.", { u"BrightPath"_qs, u"NovaTech"_qs } },
        { u"We rewrote the importer in Zorblang last spring.", {} },
        { u"Wir schreiben das Backend in Zorblang.", {} },
        { u"The tests run under Jasmine on every push.", {} },
        { u"The servers for the app run in Frankfurt.", { u"Frankfurt"_qs } },
        { u"The app launched in Ludlow last week.", { u"Ludlow"_qs } },
        { u"I left the script in Julia's folder.", { u"Julia"_qs } },
        { u"Julia 1.10 loads the notebooks faster.", {} },
        { u"Julia joined in 2019.", { u"Julia"_qs } },
        { u"The backend has a little Ruby in it.", {} },
        { u"The course covers Pascal, Ada and Haskell.", {} },
        { u"The course was taught by Pascal, Ada and Hugo.", { u"Pascal"_qs, u"Ada"_qs, u"Hugo"_qs } },
        { u"We are off for Easter and close for Christmas.", {} },
        { u"Las fiestas de San Fermín empiezan el sábado; ella vive en San Sebastián.", { u"San Sebastián"_qs } },
        { u"On fête la Saint-Sylvestre au bureau, puis la fête de la Saint-Jean à Lyon.", { u"Lyon"_qs } },
        { u"Le bureau ferme pour Noël.", {} },
        { u"La oficina cierra el Día de Reyes; Reyes Ortega abre el lunes.", { u"Reyes Ortega"_qs } },
        { u"Noël Coward wrote the play.", { u"Noël Coward"_qs } },
        { u"Storm Eunice closed the port; Sturmtief Sabine and la borrasca Filomena followed.", {} },
        { u"The storm kept Katrina Lowe at the airport.", { u"Katrina Lowe"_qs } },
        { u"Please escalate the ticket to Support and ask Legal.", {} },
        { u"I met April Hughes and June Carter in May.", { u"April Hughes"_qs, u"June Carter"_qs } },
        { u"Ask May Quillfeather to sign; the launch slipped to May Monday.", { u"May Quillfeather"_qs } },
        { u"Mason said he would bring the projector.", { u"Mason"_qs } },
        { u"My Spotify playlist and the Amazon parcel arrived.", {} },
        { u"He took an Uber to the station and booked an Airbnb.", {} },
        { u"We watched Netflix and paid with PayPal.", {} },
        { u"Le colis Amazon est arrivé.", {} },
        { u"El paquete de Amazon llegó ayer.", {} },
        { u"She works at Amazon and sent the invoice to Amazon.", { u"Amazon"_qs, u"Amazon"_qs } },
        { u"The Google team met a Siemens engineer.", { u"Google"_qs, u"Siemens"_qs } },
        { u"My Samsung died and my Siemens colleagues laughed.", { u"Siemens"_qs } },
        // The round a helper makes to a shop is made to the firm; what the shop sends is a thing.
        { u"Dermot does the Lidl collection on Tuesdays; the Tesco delivery came late.", { u"Dermot"_qs, u"Lidl"_qs } },
        { u"Mon Samsung s'est éteint, mi Samsung se apagó.", {} },
        { u"He fixed it with a Bosch drill the Lego set came with.", {} },
        { u"Search Wikipedia, then order it through Deliveroo.", {} },
        { u"Pedimos la cena por Quillbox y reservamos por Pitchly.", {} },
        { u"I booked it through Sarah; we travelled via Ludlow.", { u"Sarah"_qs, u"Ludlow"_qs } },
        { u"Export the data from SAP into Excel.", {} },
        { u"I found it on Amazon, where she works.", {} },
        { u"Ich habe es bei Amazon gefunden, sie arbeitet bei Amazon.", { u"Amazon"_qs } },
        { u"Our booth at Quillcon and the keynote at QXDC drew crowds.", {} },
        { u"She works at Quillcon and we met her at Pitchly.", { u"Quillcon"_qs, u"Pitchly"_qs } },
        { u"The button says Continue to Checkout.", {} },
        { u"Set the font to Quillsans Neue and use Georgia for headings.", {} },
        { u"Ask Georgia Mills which font she likes.", { u"Georgia Mills"_qs } },
        // The font may come after the names it offers, or as a menu's item with its capital before them.
        { u"Georgia and Carolina are the two options for the font.", {} },
        { u"Steps: Settings → Appearance → Editor Font, pick Monaco, reload.", {} },
        { u"We flew to Monaco and booked a table for the race.", { u"Monaco"_qs } },
        { u"We painted the lobby in Sage, Amber and Ivory.", {} },
        { u"The files are in Sarah's folder, and Amber and Ivory painted it.",
            { u"Sarah"_qs, u"Amber"_qs, u"Ivory"_qs } },
        { u"Upgrade to Premium, or work in Scrum.", {} },
    });
}

// Names no list knows, where what the sentence does with them says they are programs: data that comes from or
// lies in them, a login, a message written over them, a meeting held on them; and a listed firm's name where it
// stands for what the firm sells: its goods after it, or before it in French and Spanish, a model's number, an
// outage, a list with a product. Each has a town, a person or a firm of the same shape beside it that stays.
TEST(LookAlikeRules, ProgramsDataLivesInAndFirmsThingsAreNoNames)
{
    expectNames({
        { u"The numbers come from Quorbix every Monday.", {} },
        { u"The parcel came from Kettlewick in two days.", { u"Kettlewick"_qs } },
        // A clause about software puts its programs after the prepositions of places; a town a list knows or shaped
        // like one stays.
        { u"Sign-in fails in Zentapo Desk, and the guide in Quillnote needs a fix; the release party is in Brackwell.",
            { u"Brackwell"_qs } },
        { u"I gave her access to Penvoro; the update ships from Leeds.", { u"Leeds"_qs } },
        { u"Export the report from Quorbix as a CSV.", {} },
        { u"The report from Kettering arrived and the numbers in Ludlow are down.", { u"Kettering"_qs, u"Ludlow"_qs } },
        { u"Our tickets to Tromsø are booked; I logged the hours in Grimsby.", { u"Tromsø"_qs, u"Grimsby"_qs } },
        { u"The figures came from Kettering.", { u"Kettering"_qs } },
        { u"Die Belege liegen in Plenvo.", {} },
        { u"Die Gäste kommen aus Wesselsdorf.", { u"Wesselsdorf"_qs } },
        { u"Las facturas están en Plenvo, las cajas en Albacete.", { u"Albacete"_qs } },
        { u"Log in to Zanthra before opening the wiki.", {} },
        { u"Schreib mir lieber über Brivvo.", {} },
        { u"La reunión es por Trelmo y la cena en Albacete.", { u"Albacete"_qs } },
        { u"Envoyez le dossier aux RH et manda el contrato a RRHH.", {} },
        { u"We switched from Zoom to Google Meet and opened it in Adobe Reader.", {} },
        { u"The Oracle database needs a patch.", {} },
        { u"The Oracle team hired two engineers.", { u"Oracle"_qs } },
        { u"Le vol Ryanair a du retard.", {} },
        { u"Le siège Renault a fermé.", { u"Renault"_qs } },
        { u"El vuelo de Vueling se retrasó y mi móvil Samsung no carga.", {} },
        { u"El director de Siemens llega hoy.", { u"Siemens"_qs } },
        { u"We moved our mail to Microsoft 365.", {} },
        { u"Siemens 2024 results beat the forecast.", { u"Siemens"_qs } },
        { u"Book the flights with Ryanair or Vueling.", {} },
        { u"Netflix is down again and Spotify crashed.", {} },
        { u"Netflix is down 5% today.", { u"Netflix"_qs } },
        { u"Our Airbnb in Porto was lovely.", { u"Porto"_qs } },
        { u"Check Wikipedia, then book the flat on Airbnb.", {} },
        { u"Trabaja en Glovo desde marzo.", { u"Glovo"_qs } },
        { u"Turn on Dark Mode in Preferences, then go to Notifications.", {} },
        { u"We moved to Hastings and then to Independence.", { u"Hastings"_qs, u"Independence"_qs } },
    });
}

// Capitals that mark no one: a heading's words, a whole room greeted at once, a German noun that is also a given
// name, the noun before someone's full name, what is read, a firm's cue that ends the sentence before, a room, an
// idea, a prize or a time named after someone, a screen's label that is picked; beside them the people a heading, a
// greeting, a modal verb or a surname names, and the landforms named like people, which are places.
TEST(LookAlikeRules, HeadingsGreetedRoomsAndGermanNounsAreNoPersons)
{
    expectNames({
        { u"Grace Period Policy (draft)", {} },
        { u"Next Steps and Open Questions", {} },
        { u"Interview With Sarah Connor", { u"Sarah Connor"_qs } },
        { u"Call With Mark", { u"Mark"_qs } },
        { u"Farewell Party For Grace Liu", { u"Grace Liu"_qs } },
        { u"Team Offsite Led By Owen", { u"Owen"_qs } },
        { u"Best, Anna", { u"Anna"_qs } },
        { u"Hello Everyone, quick update.", {} },
        { u"Hallo Zusammen, kurze Info.", {} },
        { u"Queridos Compañeros, mañana cerramos.", {} },
        { u"Hello Marcus, quick update.", { u"Marcus"_qs } },
        // German greets a group by its noun, which the dictionary holds and no name list does.
        { u"Liebe Nachbarn, am Samstag feiern wir im Hof. Jasper", { u"Jasper"_qs } },
        { u"Liebe Wiebke, die Kaffeemaschine ist repariert.", { u"Wiebke"_qs } },
        { u"Sommer und Winter sind ruhig.", {} },
        { u"Frau Winter kommt morgen.", { u"Winter"_qs } },
        { u"Unser Koch Jonas Bauer hat das Menü geschickt.", { u"Jonas Bauer"_qs } },
        { u"Mark will chase the supplier.", { u"Mark"_qs } },
        { u"Mark the invoice as paid.", {} },
        { u"She is reading Harry Potter again.", {} },
        { u"She is reading Sarah's notes.", { u"Sarah"_qs } },
        // Characters, mascots and the drinks and sweets named after someone are no one; a greeting or what someone
        // said makes the same name a person's, and without the possessive a drink's name is a man's.
        { u"Peter Pan and Captain Hook are on the poster for the panto.", {} },
        { u"Ebenezer Scrooge would have loved this budget; Uncle Sam takes a third of it in tax.", {} },
        { u"My daughter loves Peppa Pig and George Pig.", {} },
        { u"Mon fils veut voir Arsène Lupin au cinéma.", {} },
        { u"Ich trinke Earl Grey mit Milch.", {} },
        { u"Jim Beam and Captain Morgan are on the bar list.", {} },
        { u"Bring two bottles of Johnnie Walker and one of Jack Daniel's.", {} },
        { u"Jack Daniels from the print shop signed the lease.", { u"Jack Daniels"_qs } },
        { u"Dear Robin Hood, your library card has expired.", { u"Robin Hood"_qs } },
        { u"Tom Collins said the invoice went out on Monday.", { u"Tom Collins"_qs } },
        { u"Sue the supplier? Not yet.", {} },
        { u"Meet me in the Lincoln Room, the Grace Hopper Room is booked.", {} },
        { u"Join us for Happy Hour with Anna Hall and Doris Day.", { u"Anna Hall"_qs, u"Doris Day"_qs } },
        { u"The Peter Principle won the Turing Award, said Peter Hale.", { u"Peter Hale"_qs } },
        { u"Select Grace Period in the billing menu, then choose Mark as Read.", {} },
        { u"Select Anna from the list and ask Mark.", { u"Anna"_qs, u"Mark"_qs } },
        { u"Victoria Falls and Death Valley are on Ann Hill's list.",
            { u"Victoria Falls"_qs, u"Death Valley"_qs, u"Ann Hill"_qs } },
        { u"Hi Sam and Jo, quick update below.", { u"Sam"_qs, u"Jo"_qs } },
    });
}

// Numbers that look like phone numbers and are the start of a longer hyphenated code, or follow the word
// that says what they count (a batch, a policy, a book, a run's seed), and a word in capitals before a
// number, which names a standard or a model: none is personal. Phone numbers written beside them, a phone
// number with its own hyphens and a listed town before a number stay.
TEST(LookAlikeRules, LongerCodesLabelledNumbersAndStandardsAreNoPhonesOrPlaces)
{
    expectFound({
        { u"Policy 44-0917-3382-1 renews automatically.", {} },
        { u"Our code 55-0917-3382-40-7 is on the form.", {} },
        { u"El ISBN es 978-84-376-0494-7.", {} },
        { u"Die Charge 2291-0448 wurde zurückgerufen.", {} },
        // The letters of a legal form before a hyphen and digits open an offer's code, where a firm closes with them.
        { u"Das Angebot AG-3391 gilt bis Freitag.", {} },
        { u"Die Brenner AG liefert am Montag.", { u"organization:Brenner AG"_qs } },
        { u"El lote 2291-0448 fue retirado.", {} },
        { u"Run the tests with seed 1234567890 again.", {} },
        { u"We are certified to QMX 2040 since May.", {} },
        { u"Call me on 0171-5551234 or at 020 7946 0958.", { u"phone:0171-5551234"_qs, u"phone:020 7946 0958"_qs } },
        { u"Batch 2291-0448 shipped; call 0171-5551234 about it.", { u"phone:0171-5551234"_qs } },
        { u"We moved to Leeds 2 years ago.", { u"place:Leeds"_qs } },
        // Digits run on from a code's letters are the code's; a phone beside the code stays one.
        { u"Tracking JD0002219834 shows it at the depot.", {} },
        { u"Tracking JD0002219834; call 0113 496 0000 if it is late.", { u"phone:0113 496 0000"_qs } },
        // The letters naming a record's issuer are the number's label, whatever the word before them; a name before
        // the label stays the patient's.
        { u"Patient NHS number 943 476 5919 attended clinic.", { u"nhsNumber:943 476 5919"_qs } },
        { u"Patient Okafor, NHS number 943 476 5919, attended clinic.",
            { u"person:Okafor"_qs, u"nhsNumber:943 476 5919"_qs } },
        // A French record under its file's or its patient's number, the word before or after the number's sign; a file
        // or a number without its sign is any file's.
        { u"N° de dossier : 4481207, service de cardiologie.", { u"medicalRecordNumber:4481207"_qs } },
        { u"Patient n° 448120, vu ce matin.", { u"medicalRecordNumber:448120"_qs } },
        { u"Le dossier 4481207 est clos.", {} },
        // A passport is printed grouped by hyphens or blanks as often as run together; under its label the groups
        // are one passport, not a phone, and a phone or a date beside the label keeps its own reading.
        { u"Passport no. 123-456-789; call 0171-5551234 about the renewal.",
            { u"passport:123-456-789"_qs, u"phone:0171-5551234"_qs } },
        { u"Pasaporte nº PAB-412093, expedido en Sevilla.", { u"passport:PAB-412093"_qs, u"place:Sevilla"_qs } },
        { u"Reisepass C01X-00T47 liegt im Safe.", { u"passport:C01X-00T47"_qs } },
        { u"Numéro de passeport : 19AB 12345, valable jusqu'en 2031.", { u"passport:19AB 12345"_qs } },
        { u"Pasaporte: 72 1234567, caduca en 2030.", { u"passport:72 1234567"_qs } },
        { u"The passport renewal is due 12 March.", { u"date:12 March"_qs } },
        { u"Order 123-456-789 shipped on time.", {} },
        // A travel sentence's code right after the word for a booking is the booking's reference; a passport's label
        // or a crossing still makes a code the traveller's.
        { u"Flight booking KLM482913 confirmed; passport XDA482913 on file.", { u"passport:XDA482913"_qs } },
        { u"Reserva de viaje RES123456 confirmada.", {} },
        { u"He crossed the border on W3318805 last night.", { u"passport:W3318805"_qs } },
        // A Spanish identity number and a German tax number are the person's under their labels when their check
        // holds, run together or grouped; a slip of the check letter or digit leaves a number that is nobody's.
        { u"Mi DNI es el 12345678Z, el de Jaime no lo sé.", { u"taxId:12345678Z"_qs, u"person:Jaime"_qs } },
        { u"Mándame tu NIE: X-1234567-L.", { u"taxId:X-1234567-L"_qs } },
        { u"El DNI 12345678A no vale, falta una letra.", {} },
        { u"Meine Steuer-ID lautet 65 929 970 489.", { u"taxId:65 929 970 489"_qs } },
        { u"Die Steuer-ID 65 929 970 488 ist falsch abgetippt.", {} },
        // The French health card carries its holder's social-security number, which may pass a card's check too:
        // under the card's name it is the holder's record; a card's number without that name stays a card's.
        { u"Carte Vitale : 2 85 07 69 123 042 49, à jour.", { u"medicalRecordNumber:2 85 07 69 123 042 49"_qs } },
        { u"Card 285076912304249 was declined at the till.", { u"creditCard:285076912304249"_qs } },
        // A German compound naming a number labels it as what its first part says, no phone unless that part is a
        // line to call; a firm's tax and register numbers are grouped like phones or pass a card's check, and their
        // label keeps them the firm's.
        { u"Rückrufnummer 030 1234567, Vertragsnummer 2024-118-4471.", { u"phone:030 1234567"_qs } },
        { u"Mitgliedsnummer 0049 1234 5678 bitte angeben.", {} },
        { u"SIRET 732 829 320 00074, carte 4111 1111 1111 1111.", { u"creditCard:4111 1111 1111 1111"_qs } },
        { u"USt-IdNr.: DE 123 456 789, Tel. 089 1234567.", { u"phone:089 1234567"_qs } },
        // The German social insurance number, with its birth date, its initial and its check digit, is filed with the
        // insurers' numbers; one whose check fails is no one's.
        { u"Sozialversicherungsnummer: 65 170839 J 003", { u"medicalRecordNumber:65 170839 J 003"_qs } },
        { u"Sozialversicherungsnummer 65 170839 J 004", {} },
        // The Austrian number under its label is the holder's even where its check fails, as the birth date in it
        // shows; the same digits under an order's label stay the order's.
        { u"Ihre SV-Nummer 3318 210477 fehlt auf dem Antrag.", { u"medicalRecordNumber:3318 210477"_qs } },
        { u"Die Bestellnummer 3318 210477 fehlt auf dem Antrag.", {} },
    });
}

// A holiday is often named by its day of the month, and what the sentence says of that day after it tells the
// calendar's day from a person's: one that falls on a weekday, is a public holiday or is bridged is everyone's, where a
// day set because of a holiday, a day a later clause calls one, or a day with its year stays the date it reads as.
// Streets and squares named after a day carry it in their name; a day beside a square is still a date.
TEST(LookAlikeRules, HolidaysAndStreetsNamedByTheirDateAreNoOnesDates)
{
    expectFound({
        { u"Cette année, le 1er mai et le 8 mai tombent un jeudi.", {} },
        { u"L'agence ferme le 2 novembre pour faire le pont.", {} },
        { u"Der 1. Mai fällt auf einen Donnerstag, der Laden bleibt zu.", {} },
        { u"El 6 de diciembre es festivo y la tienda no abre.", {} },
        { u"Le rendez-vous de Margaux est le 8 mai.", { u"person:Margaux"_qs, u"date:8 mai"_qs } },
        { u"The launch moves to 9 May because of the bank holiday.", { u"date:9 May"_qs } },
        { u"Mi vuelo sale el 12 de octubre, que es festivo.", { u"date:12 de octubre"_qs } },
        { u"Der 1. Mai 2026 fällt auf einen Freitag.", { u"date:1. Mai 2026"_qs } },
        { u"Rendez-vous place du 8 Mai 1945 à Lille.", { u"place:Lille"_qs } },
        { u"Quedamos en la Plaza del 2 de Mayo.", {} },
        { u"We met on 4th July Street.", {} },
        { u"La reunión en la plaza es el 2 de mayo.", { u"date:2 de mayo"_qs } },
        { u"Wir treffen uns am Platz am 17. Juni.", { u"date:17. Juni"_qs } },
    });
}

// Office text names its meeting rooms after rivers, towns and given names (and says so after them), greets everyone
// with a pronoun after "à" or "a", gives a role, a carrier's letters and a character its capitals, sets type in fonts,
// names the shops people run by their trade, and the firms by the service that closes their name; a firm's program is
// what its licences, sets, passwords and files belong to, a title before a plain English word names a drink or a
// character (and a name after one before a food's word its maker), a town or a name beside a food's word names a dish,
// a maker or a town that is parked, runs or will not start names a car or a machine, a full name in the possessive that
// owns nothing after it names a drink or a shop, a cottage or a farm names a house, and a lone name after a French or
// Spanish article a shop or a thing, where countries and institutions keep theirs, as a firm is its shop where goods
// are to be had; the goods an order counts or a jar holds, a tax's capitals, a shopping list's brands, a salad named
// after someone, a screen named by a plural after "in", a diary's heading before its date, a carrier's service with its
// tier, a mail program's signing line, the program a module lies in and a food named with its capital are no one and
// nowhere. Beside each, the town, the person, the firm and the shop of the same shape.
TEST(LookAlikeRules, RoomsRolesCarriersAndGoodsAreNoNames)
{
    expectFound({
        { u"La réunion a lieu en salle Loire, puis nous partons à Tours.", { u"place:Tours"_qs } },
        // A French office named with no "de" is the room's name; one in a town takes "de", and the board someone is
        // elected to is parted from them by a comma.
        { u"Timothée prendra le bureau Garonne à partir de lundi.", { u"person:Timothée"_qs } },
        { u"Elle rejoint le bureau de Lyon en mars.", { u"place:Lyon"_qs } },
        { u"Au bureau, Clémentine Vasseur devient trésorière.", { u"person:Clémentine Vasseur"_qs } },
        // What stands in a room puts the name after its "in" as that room; a town the lists know holds the office,
        // and a shop is opened in a town.
        { u"Someone spilt coffee on the table in Carrowkeel again.", {} },
        { u"I left my scarf by the window in Belvedere after the call.", {} },
        { u"The new desk in Leeds arrives on Monday.", { u"place:Leeds"_qs } },
        { u"We opened a shop in Carrowkeel last spring.", { u"place:Carrowkeel"_qs } },
        // A house, a let or an office's room goes by the article and a small room's or a farm building's word; a pub
        // by a sign's words, a venue by more.
        { u"The review is in The Snug; the cottage, The Byre, sleeps four.", {} },
        { u"Lunch is at The Plough, then the gig at The Crane Loft.",
            { u"organization:The Plough"_qs, u"organization:The Crane Loft"_qs } },
        // A tracker's label is filed as a field or added; a band's label follows its article.
        { u"Assigned to Wiktor. Priority Low, label Payments.", { u"person:Wiktor"_qs } },
        { u"Please add the label Reporting to both tickets.", {} },
        { u"They signed to the label Quartzwing last spring.", { u"organization:Quartzwing"_qs } },
        // A kind of firm with an adjective and no name is a feature or a town's service; a firm's own name says
        // more, or is one the lists know.
        { u"Desde la versión 5, la Caja Rápida imprime el ticket, y el plan Pro trae Firma Digital.", {} },
        { u"La assemblea es en el Centro Cívico; los envíos van con Transportes Veloz.",
            { u"organization:Transportes Veloz"_qs } },
        { u"Nous avons ouvert un compte à la Société Générale, et le module Trésorerie Prévisionnelle arrive.",
            { u"organization:Société Générale"_qs } },
        { u"Avec la formule Boutique, l'option Caisse Connectée est en plus.", {} },
        // A club or a school named by a common word alone is what a school or an office runs; one named by its town
        // is a body of its own.
        { u"Tadeusz runs Chess Club on Thursdays; the tickets for four Supper Club nights are gone.",
            { u"person:Tadeusz"_qs } },
        { u"She joined Ludlow Chess Club last year.", { u"organization:Ludlow Chess Club"_qs } },
        // What an indefinite article counts is a dish, a drink or a pass, never someone or a firm; the name after the
        // counted word's own noun ("a Google engineer"), after a title, or after a Spanish "a" stays.
        { u"After the pitch we ordered a Tom Collins for Priya Raghavan.", { u"person:Priya Raghavan"_qs } },
        { u"Pedimos unas Patatas Bravas para Marta Ibarzábal.", { u"person:Marta Ibarzábal"_qs } },
        { u"He joined as a Google engineer after a stint at Monzo.",
            { u"organization:Google"_qs, u"organization:Monzo"_qs } },
        { u"We had a Mr Pritchard on the phone about the boiler.", { u"person:Pritchard"_qs } },
        { u"Talleres Arrieta S.L. se muda a Logroño.",
            { u"organization:Talleres Arrieta S.L."_qs, u"place:Logroño"_qs } },
        // A given name before a food's word, listed on a menu, names the dish.
        { u"Room service: Club Sandwich, Caesar Salad and a pot of tea.", {} },
        // Two words no list of names holds, the second a common word, name a feature or a product; a given name or a
        // surname from the lists before the same word is someone's.
        { u"He wants Shift Planner and Quorra Builder; the ticket says it can't add staff to Quorra Builder.", {} },
        { u"Please ask Tomasz Builder about the kids' Quorra Pig toys.", { u"person:Tomasz Builder"_qs } },
        // What is counted by the dozen, named after someone or not, is goods; at a house's number someone lives.
        { u"The café ordered 40 Chelsea Buns, 12 Victoria Sponges and 6 Rose bowls for Friday.", {} },
        { u"At number 5 Anna Roberts lives upstairs.", { u"person:Anna Roberts"_qs } },
        // A menu's path names its items, where a journey's arrow stands between towns; the word for a post names the
        // job after it.
        { u"Update from Help → Check for Updates, then fly Exeter → Lisbon.",
            { u"place:Exeter"_qs, u"place:Lisbon"_qs } },
        { u"Nous vous proposons le poste de Chargée de Clientèle à Rennes.", { u"place:Rennes"_qs } },
        // A German role's feminine is the word the lists hold with "-in", no firm someone signs for; a made-up name
        // after the comma is one.
        { u"Fragen an Tomke Lüddecke, Kassenwartin.", { u"person:Tomke Lüddecke"_qs } },
        { u"Fragen an Tomke Lüddecke, Kistenwerk.", { u"person:Tomke Lüddecke"_qs, u"organization:Kistenwerk"_qs } },
        // Whoever heads something, and a role in the English signatures write it in, is a role in any language; the
        // person and the town beside the role stay.
        { u"Paloma entrevista el jueves a dos candidatos para Jefe de Compras.", { u"person:Paloma"_qs } },
        { u"Please welcome Imogen Clarke, our new Head of Insights.", { u"person:Imogen Clarke"_qs } },
        { u"Die Stelle als Leiterin der Buchhaltung in Kiel ist ab Mai frei.", { u"place:Kiel"_qs } },
        { u"Voici ses coordonnées : Awa Diallo, Office Manager de la mairie, joignable le matin.",
            { u"person:Awa Diallo"_qs } },
        { u"Pour les badges, voyez avec notre Office Manager demain matin.", {} },
        { u"Te ofrecemos el puesto de Analista de Datos en Sevilla.", { u"place:Sevilla"_qs } },
        { u"Reservamos la sala Ebro; el cliente viene de Zaragoza.", { u"place:Zaragoza"_qs } },
        // Where a line speaks of a room's screen or projector, the rivers and islands it names are rooms; a town a
        // list knows after its preposition stays a town beside the same projector.
        { u"Donau und Elbe sind belegt, und der Beamer flackert wieder.", {} },
        { u"The screen in Tay is dead again, so I moved the call to Bute.", {} },
        { u"Si Compras necesita el proyector, que se lo pida a Bidasoa.", {} },
        { u"The projector was shipped from Leeds on Friday.", { u"place:Leeds"_qs } },
        { u"Der Beamer kommt morgen aus Stuttgart.", { u"place:Stuttgart"_qs } },
        // Where a line speaks of a room and of whether it is free, taken or booked, a lone place's name given or taken
        // there is another room; a town after its preposition and a town before the noun it qualifies stay.
        { u"Ist die Isar frei? Ich brauche einen Raum für das Gespräch mit Annika Vogt.",
            { u"person:Annika Vogt"_qs } },
        { u"Meeting room Avon is double-booked, so I've moved us to Wensum.", {} },
        { u"The room we booked in Porto is free for Kofi Mensah.", { u"place:Porto"_qs, u"person:Kofi Mensah"_qs } },
        { u"The Leeds office is free on Friday, and so is its meeting room.", { u"place:Leeds"_qs } },
        // What is itself said to be taken is a room without the word for one; a town is free of work on a holiday,
        // and a store in a town full.
        { u"Die Isar ist bis 15 Uhr belegt.", {} },
        // A town's name given to a release, a project or a room is that thing's name where the words of naming stand
        // right around it; a town after a verb of calling in a clause of its own, or before its noun, stays.
        { u"Can we call the new release Lisbon instead? The codename for the beta is Kyoto.", {} },
        { u"Wir nennen das neue Release Lübeck; der Projektname Bremen ist vergeben.", {} },
        { u"On appelle la nouvelle version Nantes, et le nom Bordeaux est pris.", {} },
        { u"I called the Leeds office, then the team in York.", { u"place:Leeds"_qs, u"place:York"_qs } },
        { u"In Köln und Freiburg ist ja frei, und unser Lager bei Lohne ist voll.",
            { u"place:Köln"_qs, u"place:Freiburg"_qs, u"place:Lohne"_qs } },
        // A department one joins or sends things to, written with its capital, is no place; the town beside it is.
        { u"El lunes Iratxe se incorpora a Logística y en verano se muda a Oviedo.",
            { u"person:Iratxe"_qs, u"place:Oviedo"_qs } },
        { u"Las facturas de marzo van a Tesorería; las de abril, a la sede de Murcia.", { u"place:Murcia"_qs } },
        { u"La incidencia pasa a Informática, que está en Alcorcón.", { u"place:Alcorcón"_qs } },
        // A town named like the plural or the participle of a common word is the word where it stands bare, and the
        // town where one goes to or comes from it.
        { u"En el menú, Asientos queda debajo de Facturas.", {} },
        { u"Hemos movido Arboledas al final de la lista.", {} },
        { u"Mañana el camión sale hacia Carboneras con las cajas.", { u"place:Carboneras"_qs } },
        { u"El pedido llega de Arenillas el martes.", { u"place:Arenillas"_qs } },
        // Common words joined by hyphens after a place's preposition are a team's, a stage's or a state's name; towns
        // joined so hold a name of their own.
        { u"The ticket moved to Follow-Up after the call with Priya.", { u"person:Priya"_qs } },
        { u"Most of the requests sit in Self-Service until Monday.", {} },
        { u"She moved to Stratford-upon-Avon last spring.", { u"place:Stratford-upon-Avon"_qs } },
        { u"We drove to Saint-Malo and then to Weston-super-Mare.",
            { u"place:Saint-Malo"_qs, u"place:Weston-super-Mare"_qs } },
        // Two names joined by a lower-case particle are a town no list needs to know, wherever it stands; dishes,
        // ranks and kin joined so are common words, and a given name before "de" opens someone's name.
        { u"Our stall is at Brackley-le-Moor on Saturday.", { u"place:Brackley-le-Moor"_qs } },
        { u"Gwilym and I met at Penrose-on-Kerrow after the match.",
            { u"person:Gwilym"_qs, u"place:Penrose-on-Kerrow"_qs } },
        { u"M. Armand Quesnel, de Vaudrey-la-Forêt, nous a quittés.",
            { u"person:Armand Quesnel"_qs, u"place:Vaudrey-la-Forêt"_qs } },
        { u"Le beurre de Plouzec-en-Penthièvre est le meilleur.", { u"place:Plouzec-en-Penthièvre"_qs } },
        { u"The Editor-in-Chief signed off, then Coq-au-Vin for dinner with my Mother-in-Law.", {} },
        { u"Jean-de-Dieu Kamdem arrive lundi.", { u"person:Jean-de-Dieu Kamdem"_qs } },
        // Letters after a place's preposition are a team's, a stage's or a kind of leave, but for the countries and
        // cities written in capitals.
        { u"Je suis en RTT jeudi, puis à Lyon vendredi.", { u"place:Lyon"_qs } },
        { u"The ticket moved to QA after lunch in Leeds.", { u"place:Leeds"_qs } },
        { u"We land in NYC on Monday.", { u"place:NYC"_qs } },
        { u"Das Meeting ist im Raum Rhein, nicht im Raum Main.", {} },
        { u"Wir suchen ein Büro im Raum Stuttgart.", { u"place:Stuttgart"_qs } },
        { u"You will sit next to Callum in the Severn room.", { u"person:Callum"_qs } },
        { u"Ask for the key: Hazel, Rowan and Juniper are the meeting rooms upstairs.", {} },
        { u"Ask Hazel and Rowan, who are in the meeting room.", { u"person:Hazel"_qs, u"person:Rowan"_qs } },
        { u"Send the parcel to the Leeds office.", { u"place:Leeds"_qs } },
        { u"Our desks are in Building B; the depot is in Zone 4 near Luton.", { u"place:Luton"_qs } },
        { u"Rellena el formulario en Quorbix y entrégalo en Cádiz.", { u"place:Cádiz"_qs } },
        { u"Rellena el formulario en Sevilla.", { u"place:Sevilla"_qs } },
        { u"La réunion se tient en Salle Lumière, avec Sala Ebro en secours.", {} },
        // A lone name taken or given for something beside a room named by its word, or in a list of rooms, is another
        // room; a town one goes to beside them stays a town.
        { u"La salle Vézère est prise ; prenez Dordogne ou Charente.", {} },
        { u"Salas: Ebro para Ventas, Segura para Compras. Miño está cerrada.", {} },
        { u"La salle Vézère est prise, on se retrouve à Périgueux.", { u"place:Périgueux"_qs } },
        { u"Felices Reyes a todos, y gracias a Reyes Ortega.", { u"person:Reyes Ortega"_qs } },
        { u"Happy Diwali to everyone celebrating, and thanks to Priya.", { u"person:Priya"_qs } },
        { u"We rewrote the parser in Elixir and the CLI in Go.", {} },
        { u"Merci à Tous, et à Lucie pour le dessert.", { u"person:Lucie"_qs } },
        { u"Gracias a Todos y a Marta por venir.", { u"person:Marta"_qs } },
        { u"Warm regards, Priya Shah, Clinic Administrator", { u"person:Priya Shah"_qs } },
        { u"El paquete salió ayer por MRW y Lucía vuela por EEUU.", { u"person:Lucía"_qs, u"place:EEUU"_qs } },
        { u"Mi hija quiere una tarta de Peppa Pig, y Lucía quiere la tarta de Lucía.",
            { u"person:Lucía"_qs, u"person:Lucía"_qs } },
        { u"Les enfants veulent un gâteau Bob l'éponge.", {} },
        { u"On the menu: Chicken Kiev, a Lancashire hotpot and Tarta de Santiago; Crêpe Suzette follows.", {} },
        { u"El horno pide 30 Tartas de Santiago y 10 Roscones de Reyes; después vamos a Santiago.",
            { u"place:Santiago"_qs } },
        { u"De postre, Turrón de Alicante; luego paseamos por Alicante.", { u"place:Alicante"_qs } },
        // Any common noun with its capital before "de" and a town or a region names a thing after where it comes
        // from; a venue's name, a kind of land and the place one comes from keep the place.
        { u"Para la cena de empresa pedimos un Albariño y el Lacón de Galicia que tanto le gusta a Begoña Iglesias.",
            { u"person:Begoña Iglesias"_qs } },
        { u"Le Festival de Cannes déborde sur la Côte d'Azur.", {} },
        { u"Alojamiento en el Hotel Los Olivos de Antequera, del 3 al 6 de mayo.",
            { u"organization:Hotel Los Olivos"_qs, u"place:Antequera"_qs, u"date:3 al 6 de mayo"_qs } },
        { u"Vengo de Cuenca y busco piso cerca de la Costa de Almería.", { u"place:Cuenca"_qs, u"place:Almería"_qs } },
        { u"Mrs Pettigrew cakes and Lord Ashcombe pie for the fête; Mrs Pettigrew baked them herself.",
            { u"person:Pettigrew"_qs } },
        { u"Torquil brought Beef Wellington; we drove to Cornwall for a pasty.",
            { u"person:Torquil"_qs, u"place:Cornwall"_qs } },
        // A dish opened or closed by its food's word, however its other word reads; a kitchen after "de" and a shop
        // joined by an ampersand keep their names.
        { u"De primero Caldo Gallego, luego Cordero Asado.", {} },
        { u"Au programme : Sandre au Beurre Blanc, Gratin Dauphinois et Fondue Savoyarde.", {} },
        { u"Llevo Empanada Gallega y Natillas Caseras a la fiesta de Nerea.", { u"person:Nerea"_qs } },
        { u"We stock Heather Butter and Rosa Custard now.", {} },
        { u"Para el postre, Gelat de Xixona; el Salmorejo de Casa Remedios lo pide Anselmo.",
            { u"organization:Casa Remedios"_qs, u"person:Anselmo"_qs } },
        { u"Please call Thistle & Butter back about the hamper order.", { u"organization:Thistle & Butter"_qs } },
        // A pet named right after its animal's word, or said to be it; the dog's owner and a colleague are someone.
        { u"The cat is Oliver, and our dog Bella sleeps in the van; Hamish feeds them.", { u"person:Hamish"_qs } },
        { u"Mi perra Lola está en la peluquería; la recoge Julián.", { u"person:Julián"_qs } },
        { u"The dog is Oliver's; Oliver walks him at six.", { u"person:Oliver"_qs, u"person:Oliver"_qs } },
        { u"Dad put a tenner on a horse called Sir Percival.", {} },
        { u"My new colleague is called Dr Anna Berg.", { u"person:Anna Berg"_qs } },
        { u"The Tesla needs charging, die Miele läuft nicht, mi Ibiza no arranca.", {} },
        { u"Tesla hired engineers in Ibiza.", { u"organization:Tesla"_qs, u"place:Ibiza"_qs } },
        { u"Mum brought Ben & Jerry's for the kids and Jack Daniel's for the grown-ups.", {} },
        { u"That laptop? It's Anna Schmidt's, and Tom Jones's is here.",
            { u"person:Anna Schmidt"_qs, u"person:Tom Jones"_qs } },
        { u"Viewing at Ivy Cottage, then Mill Farm; Anna Lodge will show us round.", { u"person:Anna Lodge"_qs } },
        { u"Elle a oublié son badge au Franprix ; on se voit au Canada, chez Renault.",
            { u"place:Canada"_qs, u"organization:Renault"_qs } },
        { u"Se dejó la mochila en el Alcampo; trabaja en el Hospital Comarcal de Zumárraga.",
            { u"organization:Hospital Comarcal de Zumárraga"_qs } },
        { u"La réunion avec la SNCF est à Lyon.", { u"organization:SNCF"_qs, u"place:Lyon"_qs } },
        { u"Bei Aldi gibt es heute Spargel; bei Siemens arbeiten 300 Leute.", { u"organization:Siemens"_qs } },
        { u"At Tesco there are deals on coffee. In Leeds there are two offices.", { u"place:Leeds"_qs } },
        { u"Tesco vouchers are in the drawer; the Halifax app logged me out; send it to the Leeds office.",
            { u"place:Leeds"_qs } },
        { u"Tesco engineers visited, and the Halifax branch closed.",
            { u"organization:Tesco"_qs, u"place:Halifax"_qs } },
        { u"Set the headings in Roboto and the body text in Lato.", {} },
        { u"Oracle licences expire in June; Oracle engineers visited us.", { u"organization:Oracle"_qs } },
        { u"Lego sets are in the cupboard.", {} },
        { u"Dropbox is full again.", {} },
        { u"Ich habe das Passwort für Dropbox geändert, Jonas arbeitet für Google.",
            { u"person:Jonas"_qs, u"organization:Google"_qs } },
        { u"On a migré les contacts de Dropbox vers OneDrive.", {} },
        { u"Elle est partie de Google pour rejoindre Netflix.",
            { u"organization:Google"_qs, u"organization:Netflix"_qs } },
        { u"Cerrajería Quiroga cambia la cerradura el lunes.", { u"organization:Cerrajería Quiroga"_qs } },
        { u"Rôtisserie Dumas ouvre lundi.", { u"organization:Rôtisserie Dumas"_qs } },
        { u"Die Glaserei Brandt kommt morgen.", { u"organization:Glaserei Brandt"_qs } },
        { u"Harbrook Lettings manages the flat.", { u"organization:Harbrook Lettings"_qs } },
        { u"Thornleigh Packaging sent the samples; the quote from Brackwell Security is in.",
            { u"organization:Thornleigh Packaging"_qs, u"organization:Brackwell Security"_qs } },
        { u"Die Kosten für Catering trägt der Verein.", {} },
        { u"Dr Pepper and Mr Clean are in the cupboard; Dr Okafor and Mrs Baker are in the clinic.",
            { u"person:Okafor"_qs, u"person:Baker"_qs } },
        { u"Mme Rivière a signé.", { u"person:Rivière"_qs } },
        // An English word after an English title is someone's where the sentence asks or tells them, or has them
        // say or want what only people do; a pet or a product named so keeps its words.
        { u"Ask Ms. Frost about it. Mr. Hedge said no. Mr Whiskers is sulking.",
            { u"person:Frost"_qs, u"person:Hedge"_qs } },
        // Another language's title before an English word, in an English mail, is still someone's.
        { u"We met Frau Brand and Herr Winter; Dr Pepper stays in the fridge.",
            { u"person:Brand"_qs, u"person:Winter"_qs } },
        { u"El fontanero de Saneamientos Quiroga viene; cenamos en el Asador Albadalejo.",
            { u"organization:Saneamientos Quiroga"_qs, u"organization:Asador Albadalejo"_qs } },
        { u"Eneko trabaja ahora en Ikusi Tech.", { u"person:Eneko"_qs, u"organization:Ikusi Tech"_qs } },
        { u"Tamsin Okonkwo-Reid, Head of Operations, Brightwater Homes",
            { u"person:Tamsin Okonkwo-Reid"_qs, u"organization:Brightwater Homes"_qs } },
        { u"Genevieve Fairbank has joined the team.", { u"person:Genevieve Fairbank"_qs } },
        { u"The Uber to the station was late, and the Uber team apologised.", { u"organization:Uber"_qs } },
        { u"The BBC in Manchester hired two producers.", { u"organization:BBC"_qs, u"place:Manchester"_qs } },
        { u"Hi Everyone, the Great Hall is booked; Anna Hall will open.", { u"person:Anna Hall"_qs } },
        { u"Mándame el contrato por Quorbix antes del lunes.", {} },
        { u"Pide la cena por Glovo, es más rápido.", {} },
        { u"Pasamos por Toledo de camino a Madrid.", { u"place:Toledo"_qs, u"place:Madrid"_qs } },
        { u"La factura de Iberdrola llegó tarde; el vuelo de Vueling también.", { u"organization:Iberdrola"_qs } },
        { u"El técnico de Instalaciones Quiroga viene con Gráficas Albadalejo.",
            { u"organization:Instalaciones Quiroga"_qs, u"organization:Gráficas Albadalejo"_qs } },
        { u"Jade will send the deck to Brackwell Creative and Nova Digital.",
            { u"person:Jade"_qs, u"organization:Brackwell Creative"_qs, u"organization:Nova Digital"_qs } },
        { u"Summer Launch Planning: Budget, Venue", {} },
        { u"Anna Schmidt: the numbers are in.", { u"person:Anna Schmidt"_qs } },
        // What an order counts is goods, named after people and colours as they may be; the same names elsewhere are
        // people.
        { u"Order 5521: 2 × Daisy mugs, 1 × Oscar tote bag in Heather.", {} },
        { u"Ask Daisy to pack the mugs for Oscar.", { u"person:Daisy"_qs, u"person:Oscar"_qs } },
        // A receipt parts its counted items with middle dots too; a town it names outside an item stays.
        { u"Workshop slip · 1 × Chesterfield repair · 2 × Derby cushions · £140.00", {} },
        { u"Receipt · two nights in Perth · £180.00", { u"place:Perth"_qs } },
        // What German makes or serves something with takes no article and ends in the food or the stuff it is, and
        // a compound after "mit" is a firm only where it is met, phoned or moved with.
        { u"Dazu gibt es Kaffee mit Hafermilch.", {} },
        { u"Bitte zehn Bleche mit Mohnschnecken vorbereiten.", {} },
        { u"Ich brauche einen Raum für den Call mit Nagelwerk.", { u"organization:Nagelwerk"_qs } },
        { u"Umzug am Freitag, 3. Mai mit Kartonriese, Abholung um acht.",
            { u"date:Freitag, 3. Mai"_qs, u"organization:Kartonriese"_qs } },
        // What a jar or a bottle holds is goods; the region a wine is from stays a place.
        { u"We bought a jar of Tiptree and a bottle of Rioja for Tom.", { u"person:Tom"_qs } },
        { u"We drove to Rioja for the wine.", { u"place:Rioja"_qs } },
        // A trade's name after the container says whose the goods are.
        { u"Les cartons de Papeterie Dubois sont arrivés ce matin.", { u"organization:Papeterie Dubois"_qs } },
        // A wine named after its region is the drink where no preposition puts something in the region.
        { u"No Champagne, sorry.", {} },
        { u"Ils passent le week-end dans le Beaujolais.", { u"place:Beaujolais"_qs } },
        { u"Wir verbringen den Urlaub in der Champagne.", { u"place:Champagne"_qs } },
        // A shopping list holds goods, a brand named like someone among them; who writes one is someone.
        { u"Einkaufszettel: Nutella, Knorr, Tilda, Milch.", {} },
        { u"Liste de courses : Ricoré, Lustucru, Suzi, lait.", {} },
        { u"Tilda schreibt den Einkaufszettel: Milch, Brot.", { u"person:Tilda"_qs } },
        // A tax's capitals spell a given name; the name written as names are stays someone's.
        { u"El precio es 30 € más IVA.", {} },
        { u"Iva is covering the desk today.", { u"person:Iva"_qs } },
        { u"We ordered a Waldorf salad and Jersey potatoes.", {} },
        { u"Caesar brought the salad.", { u"person:Caesar"_qs } },
        { u"Au menu : Charlotte aux pommes, puis Savarin au rhum.", {} },
        { u"Charlotte arrive au bureau demain.", { u"person:Charlotte"_qs } },
        { u"Para la fiesta: Roscón de Reyes y Coca de Sant Joan. Reyes Ortega trae el roscón.",
            { u"person:Reyes Ortega"_qs } },
        // A screen named by a plural after "in"; a diary's heading word before its date.
        { u"Save it in Bookmarks; we moved to Hastings.", { u"place:Hastings"_qs } },
        { u"Journal, 4 juin : pluie toute la journée.", { u"date:4 juin"_qs } },
        { u"Diario, 3 de marzo: lluvia.", { u"date:3 de marzo"_qs } },
        { u"Vierzon, 4 juin : pluie toute la journée.", { u"place:Vierzon"_qs, u"date:4 juin"_qs } },
        // A program's part lies in the program; a course's part is held in a town.
        { u"The Exports module in Quorbix is slow; the training module runs in Leeds.", { u"place:Leeds"_qs } },
        // The line a mail program signs with names the program; a town a parcel is sent from stays.
        { u"Thanks, see you Monday.\nSent from Quillmail for Android", {} },
        { u"The parcel was sent from Leeds.", { u"place:Leeds"_qs } },
        // A food's word with its capital after a word that is no given name names the food.
        { u"Jaffa Cakes for the stall; Charles Lamb brought them.", { u"person:Charles Lamb"_qs } },
        // A carrier's service and its tier is what a parcel goes by; a town it goes by and a name before a count stay.
        { u"The order was dispatched via Parcelforce Express 24, and the samples via Leeds.", { u"place:Leeds"_qs } },
        { u"The order was dispatched with Hermes Standard 48, and Tamsin Hughes 2 days later.",
            { u"person:Tamsin Hughes"_qs } },
        // A cake named after someone or a town, capitalised whole, and goods a bare number counts are no one; a venue
        // opened by its article, someone an hour's number stands before and whoever orders stay names.
        { u"For the fête: Victoria Sponge and two dozen Eccles Cakes.", {} },
        { u"Lunch at The Golden Pear on Friday.", { u"organization:The Golden Pear"_qs } },
        { u"Order for Maud: 12 Sage mugs and 6 Olive plates.", { u"person:Maud"_qs } },
        { u"At 10 Priyanka arrives with the keys.", { u"person:Priyanka"_qs } },
        // A word with a capital inside is a team's or a tool's, and a name that ends in capital letters a product's or
        // a team's; a surname's prefix writes one too.
        { u"Deploy done, ping DevOps if the build fails.", {} },
        { u"Ask Callum McAuley about the build.", { u"person:Callum McAuley"_qs } },
        { u"We book a session with Lumen QA about the test phones.", {} },
        { u"Ask Ffion Reyes about the test plan.", { u"person:Ffion Reyes"_qs } },
        // What a list of dishes names between two dishes, or at its end beside one, is a dish, though it is someone's
        // name too; German joins a cake's word to what it is made of. Outside the list the name is someone's.
        { u"Lunch vote: Caesar Wrap, Waldorf Salad, Reuben or Eggs Benedict?", {} },
        { u"Waldorf Salad for Reuben and Ama.", { u"person:Reuben"_qs, u"person:Ama"_qs } },
        { u"Zum Kaffee gibt es Streuselkuchen und Schwarzwälder Kirschtorte.", {} },
        { u"Zum Kaffee kommen Oma Hilde und Tante Grete.", { u"person:Hilde"_qs, u"person:Grete"_qs } },
        // Common words before the word for a course name what it teaches; a firm named otherwise that trains people,
        // and the firm where a course is held, stay.
        { u"Tomás is away at Fire Safety training until noon.", { u"person:Tomás"_qs } },
        { u"Ngozi is at Manual Handling training on Friday.", { u"person:Ngozi"_qs } },
        { u"She did a year at Brightwater Energy training apprentices.", { u"organization:Brightwater Energy"_qs } },
        { u"We run the course at Harbour Dental, says Priya.",
            { u"organization:Harbour Dental"_qs, u"person:Priya"_qs } },
        // Common words after the definite article that the clause says stop printing or loading name a feature or a
        // device; a bank that does not open on Saturdays is closed, and stays the bank.
        { u"Dice Nerea que la Caja Nube no imprime etiquetas desde la versión 4.", { u"person:Nerea"_qs } },
        { u"Dice Nerea que la Caja Rural no abre los sábados en Teruel.",
            { u"person:Nerea"_qs, u"organization:Caja Rural"_qs, u"place:Teruel"_qs } },
        // A department's words between someone and the firm they sign for are where they work, no firm; a firm signed
        // for before its number stays.
        { u"Kind regards, Ana Ruiz, Payroll Services, Holloway Dental",
            { u"person:Ana Ruiz"_qs, u"organization:Holloway Dental"_qs } },
        { u"Viele Grüße, Lena Vogt · Office Management · Zahnwerk · +49 30 5550 1234",
            { u"person:Lena Vogt"_qs, u"organization:Zahnwerk"_qs, u"phone:+49 30 5550 1234"_qs } },
        { u"Cheers, Sam Jones · Harbour Cleaning Services · 0113 496 0000",
            { u"person:Sam Jones"_qs, u"organization:Harbour Cleaning Services"_qs, u"phone:0113 496 0000"_qs } },
        // What English "no" counts is a kind of thing, a wine named after its region too; the town before the noun it
        // qualifies and someone named beside it stay.
        { u"The caterer has no Burgundy, so red is the house wine.", {} },
        { u"Sadly no Champagne, but Aoife Brennan brought cake.", { u"person:Aoife Brennan"_qs } },
        { u"There is no Leeds office any more, so we meet in York.", { u"place:Leeds"_qs, u"place:York"_qs } },
        // A receipt's items parted by a middle dot, a bullet or a bar are counted goods, whatever town they are named
        // after; the town a delivery goes to before the items stays.
        { u"Order 5521 | 2 × Chelsea mugs | 1 × York tray", {} },
        { u"Kit list • 4 x Lancaster lamp • 2 x Durham desk", {} },
        { u"Delivery to Windsor · 3 × oak chair · £240.00", { u"place:Windsor"_qs } },
        // Where a line speaks of a meal, two capitalised words after an article, a word of praise or a list's joining
        // word name a dish; someone the meal's sentence brings in by what they do, or beside a role, stays.
        { u"Canteen menu today: a proper Nasi Lemak and Mango Sticky Rice.", {} },
        { u"Dinner review: honestly the best Masala Dosa I have eaten, and a lovely Pani Puri.", {} },
        { u"After dinner the best Ngozi Okafor could do was call a taxi.", { u"person:Ngozi Okafor"_qs } },
        { u"Lunch was booked by the new intern, Tunde Bakare, for noon.", { u"person:Tunde Bakare"_qs } },
        { u"La cena fue en casa de Aitor, y el postre lo trajo la nueva vecina Itziar Goikoetxea.",
            { u"person:Aitor"_qs, u"person:Itziar Goikoetxea"_qs } },
        // What a release note, a backlog or an agenda lists under its label, and the value of a ticket's label, is a
        // feature or a task named with common words; someone under such a label, and a firm listed under a label of
        // no tracker or reached from an agenda's item, stay names.
        { u"Improved: Bank Sync now matches payees faster.", {} },
        { u"Agenda for Friday: 1) Budget 2) Office Party 3) Any other business", {} },
        // A brief's title is the task it plans, in a Markdown heading too; a firm the brief is for stays one.
        { u"# Project Brief: Office Move\n\n**Owner:** Operations team", {} },
        { u"Brief: Hartley Glaziers quote for the new windows", { u"organization:Hartley Glaziers"_qs } },
        { u"Backlog: Bank Rules, Receipt Inbox and Team Design.", {} },
        { u"Priority Low, label Billing, assigned to Oksana Petrenko.", { u"person:Oksana Petrenko"_qs } },
        { u"Novedades de la 4.1: Recibo Digital y Agenda Compartida.", {} },
        { u"New: Anna Weber joins the support team on Monday.", { u"person:Anna Weber"_qs } },
        // The items' words may be another language's or also spelt as a name; a given name before a surname stays.
        { u"Backlog: Winter Roadmap, Shift Rota and Team Inbox.", {} },
        { u"Agenda for Monday: 1) Summer Roadmap 2) Budget", {} },
        { u"New: Autumn Weber joins the support team.", { u"person:Autumn Weber"_qs } },
        { u"Press release: Hollow Oak Design and Bramble Print launch a new range.",
            { u"organization:Hollow Oak Design"_qs, u"organization:Bramble Print"_qs } },
        { u"Agenda for Monday: 1) Budget 2) Visit from Hollow Oak Design", { u"organization:Hollow Oak Design"_qs } },
        // Common words with a department's word after a council, parted by a comma or a dash, are that council's
        // office; its building still opens the address after it. A firm listed after a firm stays a firm.
        { u"Brackley Town Council — Leisure Services", { u"organization:Brackley Town Council"_qs } },
        { u"Fernhill District Council, Waste Services, Civic Offices, 2 Mill Lane, Fernhill FH2 9QT",
            { u"organization:Fernhill District Council"_qs,
                u"address:Civic Offices, 2 Mill Lane, Fernhill FH2 9QT"_qs } },
        { u"Quotes came from Hollybank Bakery, Harbour Cleaning Services and Tidewell Print.",
            { u"organization:Hollybank Bakery"_qs, u"organization:Harbour Cleaning Services"_qs,
                u"organization:Tidewell Print"_qs } },
        // A line its label files as the rooms lists rooms, named after someone or a river, and what each is for;
        // someone who acts after such a label, and a person named on a line of no rooms' label, stay.
        { u"Rooms today: Clare for the board, Kerry (interviews), Mayo is free.", {} },
        { u"Salles : Marianne pour le comité, Colette pour la formation.", {} },
        { u"Raumplan: Isar für das Teammeeting, Lech für Bewerbungsgespräche.", {} },
        { u"Rooms this week: Kerry (big screen), The Lantern (quiet, no food), Clare (calls).", {} },
        { u"Rooms: Clare has booked the big one for Friday.", { u"person:Clare"_qs } },
        // A room listed so holds a meeting as it holds a state; one who has done something acts.
        { u"Room bookings: Mayo is free all Tuesday, Clare has the Budget Review, and Kerry hosts a workshop.", {} },
        { u"Rooms: Clare has moved the Budget Review to Mayo.", { u"person:Clare"_qs } },
        // What one books for a call or holds all morning is a room; someone booked for a check-up or had on a call
        // is someone.
        { u"Can someone book The Observatory for my call with Kestrel Freight? Tomasz has Lisbon all afternoon.",
            { u"organization:Kestrel Freight"_qs, u"person:Tomasz"_qs } },
        { u"Olwen booked Poppy for the interviews.", { u"person:Olwen"_qs } },
        { u"Book Dr Okafor for a check-up; Priya has Anna on the call.",
            { u"person:Okafor"_qs, u"person:Priya"_qs, u"person:Anna"_qs } },
        // What a machine, a pet, a van or a room is called is its nickname; someone called so after a word for people,
        // and someone of a clause about the thing, keep the name.
        { u"The scanner by the door is called Maureen and she hates staples.", {} },
        { u"Unsere Kaffeemaschine heißt bei uns Helga.", {} },
        { u"La impresora del pasillo se llama Paquita.", {} },
        // What only an animal is given, a groom, a nail clip, worming or kennel cough, it needs or is due; whoever
        // needs the kennel's keys is someone.
        { u"Reminder: Hattie and Monty are due a nail clip on Tuesday.", {} },
        { u"Rosie, Hattie and Monty need their kennel cough jab before they board with us.", {} },
        { u"Hattie and Monty need the kennel keys back by Friday.", { u"person:Hattie"_qs, u"person:Monty"_qs } },
        { u"The van's name is Betsy and she needs new tyres.", {} },
        { u"My new colleague is called Anna Kowalski.", { u"person:Anna Kowalski"_qs } },
        { u"Ayer vino un cliente llamado Rubén Ortega.", { u"person:Rubén Ortega"_qs } },
        { u"Shall we name the meeting rooms Clare and Kerry?", {} },
        { u"Can we stop calling the kitchen The Lantern? Nobody can find it.", {} },
        { u"We should call the office Anna runs today.", { u"person:Anna"_qs } },
        // A name right after the word for a project or a team is its code name; a town the lists know after it is
        // where the team works, and someone of a clause about the team is theirs.
        { u"Project Orion is paused, so team Marlowe picks up the billing work.", {} },
        { u"El proyecto Carmen vuelve en octubre.", {} },
        { u"Das Team Leipzig übernimmt die Nachtschicht.", { u"place:Leipzig"_qs } },
        { u"The team Anna leads has moved to the third floor.", { u"person:Anna"_qs } },
        // What a class learns and a cast rehearses is a tune or a play, titled like a band or someone; whoever one
        // learns with and where one rehearses keep their names.
        { u"The junior band learns The Kesh Jig, The Silver Spear and Molly Malone this term.", {} },
        { u"Rehearsals for The Lighthouse Keeper start on Monday.", {} },
        { u"The kids are learning with Anna Byrne on Tuesdays.", { u"person:Anna Byrne"_qs } },
        { u"Rehearsals at The Maltings start on Monday.", { u"organization:The Maltings"_qs } },
        // A company stages a play and a reading group reads a title that goes on with "of"; a paper's name does not.
        { u"The youth theatre is staging The Lantern Keeper at Easter, and our group is reading The Orchards of "
          u"the North for March.",
            {} },
        { u"Grandad is reading The Harwich Courier again.", { u"organization:The Harwich Courier"_qs } },
        // What a season's, a repertoire's or a programme's label lists are its plays, songs and films; the list ends
        // with its sentence, and a label that does not open its line lists nothing.
        { u"Season at the playhouse: The Night Ferry in October, Jack and the Beanstalk from Boxing Day.", {} },
        { u"Programme du ciné-club : Jean de Florette le vendredi, Manon des Sources le samedi.", {} },
        { u"Repertoire: Danny Boy and Molly Malone. Then Moira Kelly hands out the scores.",
            { u"person:Moira Kelly"_qs } },
        { u"Tickets on sale for our season at The Maltings: book with Moira Kelly.",
            { u"organization:The Maltings"_qs, u"person:Moira Kelly"_qs } },
        // A choir's carols and songs and what a venue has coming up are listed the same way, a title opening with
        // words no list knows as names too; someone's own do stays theirs.
        { u"Carols for the concert: Ding Dong Merrily, The Holly and the Ivy and Good King Wenceslas.", {} },
        { u"Coming up at the Riverside Theatre: Educating Rita in June, Blithe Spirit from Easter.", {} },
        { u"Coming up on Friday: Moira Kelly's leaving drinks at The Maltings.",
            { u"person:Moira Kelly"_qs, u"organization:The Maltings"_qs } },
        // Common words each followed by a price, on a line of several prices, are a price list's goods or add-ons;
        // firms quoted with their prices stay firms.
        { u"Add-ons: Box Office Kiosk €9, Custom Domain €5 and Gift Vouchers €15 a month.", {} },
        { u"Quotes so far: Hollybank Bakery £400, Crumb & Co £350.",
            { u"organization:Hollybank Bakery"_qs, u"organization:Crumb & Co"_qs } },
        { u"Intervenantes : Marianne pour le comité, Colette pour la formation.",
            { u"person:Marianne"_qs, u"person:Colette"_qs } },
        // What is counted out by the case or the jar, or weighed or its strength given in brackets, is a product
        // named like someone; a count of hours says when someone comes, and a share is no strength.
        { u"Could we have three crates of Ruby Porter and a jar of Rosemary Fenwick for Friday?", {} },
        { u"Mia, can we keep two Ruby Porter for the quiz?", { u"person:Mia"_qs } },
        { u"We met three Siemens engineers at ten, and four Hollybank Bakery drivers.",
            { u"organization:Siemens"_qs, u"organization:Hollybank Bakery"_qs } },
        { u"Ivy Holloway (330 ml) and Rose Amber (5.2%) are back on tap, beside six Violet Sutton.", {} },
        { u"Ruby Porter brought three crates to the quiz, and Ivy Holloway came at two.",
            { u"person:Ruby Porter"_qs, u"person:Ivy Holloway"_qs } },
        { u"Shares after the round: Rose Amber (40%), Ivy Holloway (60%).",
            { u"person:Rose Amber"_qs, u"person:Ivy Holloway"_qs } },
        // What a possessive names at once is one's own plan, event or product; a firm is named by what it is to one,
        // or by whom one knows there.
        { u"Your Garden Club order ships on Friday; our courier Swiftline Parcels brings it.",
            { u"organization:Swiftline Parcels"_qs } },
        { u"Notre Atelier Couture commence lundi avec Élodie Garnier.", { u"person:Élodie Garnier"_qs } },
        { u"Vielen Dank für Ihren Auftrag! Ihr Autohaus Brenninger", { u"organization:Autohaus Brenninger"_qs } },
        { u"Ab Mai startet unsere Lernwerkstatt Digital.", {} },
        { u"My Google contact says the new plan is fine.", { u"organization:Google"_qs } },
        // A definite article counts a work, a brand or a character by its name, never someone; "the Anna Kowalski
        // from the bike shop" singles out one of two people, a name before a noun qualifies it, and a plural names a
        // family.
        { u"We finished the Johnnie Walker last night, so Hannah Oyelaran bought more.",
            { u"person:Hannah Oyelaran"_qs } },
        { u"Who moved the Mary Poppins? It was on the top shelf.", {} },
        { u"The Lily Rose sold out again.", {} },
        { u"On a revu le Harry Potter hier soir avec Maëlle Le Goff.", { u"person:Maëlle Le Goff"_qs } },
        { u"The Margaret Thatcher biopic is on tonight; the Ashby Smiths have the tickets.",
            { u"person:Margaret Thatcher"_qs, u"person:Ashby Smiths"_qs } },
        { u"Is that the Anna Kowalski from the bike shop? She fixed my brakes.", { u"person:Anna Kowalski"_qs } },
    });
}
