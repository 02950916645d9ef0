#include "DetectionCases.h"

using namespace corvane;
using namespace detector_cases;

// The programs and online services office text keeps its work, data and bookings in are no towns, whatever the
// preposition before them; one that employs someone stays a firm. Nor are the products, designs, teas, rooms,
// features and days office text names like towns, nor a town hall's departments; where one is, goes or works stays.
TEST(PlaceRules, ServicesWorkIsKeptInAreNoPlacesButEmployersStay)
{
    expectFound({
        { u"The invoices are in Xero and the leads in Pipedrive.", {} },
        { u"On a migré le site vers Webflow.", {} },
        { u"Die Passwörter liegen in Bitwarden.", {} },
        { u"Trabaja en Glovo desde marzo.", { u"organization:Glovo"_qs } },
        // Spanish "para" says for whom or what, "por" by whom or how: a town follows them only on a journey.
        { u"La reunión es por Zoom, el pago por Bizum y la propuesta es para Granada.", {} },
        { u"Mañana salimos para Cuenca y pasamos por Teruel.", { u"place:Cuenca"_qs, u"place:Teruel"_qs } },
        // Opening the sentence the preposition still says when or for what: a feast named after a saint, as a town is.
        { u"Por San Vicente cerramos la tienda. Para Santa Ana: buñuelos y chocolate.", {} },
        { u"Por Teruel pasamos el lunes y salimos para Cuenca.", { u"place:Teruel"_qs, u"place:Cuenca"_qs } },
        // Opening the sentence they say for which feast; the journey's verb after the town still goes there.
        { u"Por San Isidro cerramos el viernes. Para San Fermín: pañuelos rojos.", {} },
        { u"Por Teruel pasamos a las diez. Para Cuenca salimos el lunes.", { u"place:Teruel"_qs, u"place:Cuenca"_qs } },
        // Spanish says where with a preposition: a town right after a lower-case noun or adjective names a thing;
        // premises and the verbs that take a place as it is keep the town.
        { u"Pedido urgente Sevilla: tres cajas, y tarifa plana Madrid para autónomos.", {} },
        { u"Hemos visitado Girona; la tienda Valencia cierra a las ocho.",
            { u"place:Girona"_qs, u"place:Valencia"_qs } },
        // Where someone comes from or was born is a town, though no list knows it; whom one comes on behalf of is
        // someone.
        { u"Viene de Valdemorcillo y su hermana es natural de Fuentelsapo.",
            { u"place:Valdemorcillo"_qs, u"place:Fuentelsapo"_qs } },
        { u"Viene de parte de Nerea.", { u"person:Nerea"_qs } },
        // Where goods are made or kept goes by its town, though no list knows it; someone's workshop goes by a name
        // the lists know, and a firm's office by its firm's, often common words.
        { u"La bodega de Tunjuelito tiene el router nuevo y el caveau d'Azérables también.",
            { u"place:Tunjuelito"_qs, u"place:Azérables"_qs } },
        { u"El taller de Lucía abre a las nueve; la oficina de Paso Firme cierra a las tres.",
            { u"person:Lucía"_qs, u"organization:Paso Firme"_qs } },
        // Between commas after a name, "de" says where the shop or the person is from, by a town or a surname the lists
        // hold; a department, and a name no list holds, are whom one works for.
        { u"Soporte: la Carpintería Hermanos Ribas, de Balaguer, pide otra impresora.",
            { u"organization:Carpintería Hermanos Ribas"_qs, u"place:Balaguer"_qs } },
        { u"Nuestra clienta Marta Soler, de Tudela, llega el lunes.",
            { u"person:Marta Soler"_qs, u"place:Tudela"_qs } },
        { u"Ana, de Ventas, dice que la impresora falla; Luis, de Quorvex, pide otra.",
            { u"person:Ana"_qs, u"person:Luis"_qs } },
        // A name written with a capital inside is a program's or a service's, which no town writes; towns after their
        // prefix keep it, and a firm left for another is an employer.
        { u"Las reservas llegan por TheFork y los pedidos por JustEat.", {} },
        { u"Die Tickets liegen in ServiceNow, die Daten in OneDrive.", {} },
        { u"We met in McAllen and drove on to LaSalle.", { u"place:McAllen"_qs, u"place:LaSalle"_qs } },
        { u"She moved from BrightPath to NovaTech.", { u"organization:BrightPath"_qs, u"organization:NovaTech"_qs } },
        { u"We moved the office to Leeds.", { u"place:Leeds"_qs } },
        // What one keeps in a program, before or after its name, makes the name no town no list knows; a town left
        // in a clause of keys and aunts stays one.
        { u"I've left comments in Drafto on the new screens.", {} },
        { u"I've left the keys in Pitlochry with my aunt.", { u"place:Pitlochry"_qs } },
        // Where buses pass or stop is a town or a district, though the clause speaks of the app that shows them; what
        // the app keeps stays the program's.
        { u"Una estrella: la app nueva muestra buses que nunca pasan por Quillacota.", { u"place:Quillacota"_qs } },
        { u"Desde la actualización, la app no muestra paradas en Colcapirhua.", { u"place:Colcapirhua"_qs } },
        { u"La app nueva guarda los comentarios en Notalia.", {} },
        // A name run together from English words, or with a maker's ending, is a program's; towns run together from
        // a landscape's words stay towns.
        { u"Our sales team moved from Dealbook to Salesnest, and the receipts are kept in Spendly.", {} },
        { u"Our sales team moved from Ashford to Stonehaven.", { u"place:Ashford"_qs, u"place:Stonehaven"_qs } },
        // A common word where something is, is a stage or a folder; where one goes, and a town the dictionary writes
        // with its capital, stay towns.
        { u"The hotfix is in Staging; the old drafts are in Archive.", {} },
        { u"A day trip to Cheddar, then lunch in Bath.", { u"place:Cheddar"_qs, u"place:Bath"_qs } },
        // Templates, themes and plans named after towns, on either side of their kind; an office and "de" keep the
        // town.
        { u"The Berlin template prints twice; the Dublin and Vienna themes are fixed.", {} },
        { u"Le modèle Lille est correct et la plantilla Toledo también.", {} },
        // French and Spanish say where with a preposition, so a common noun and its article right before a town
        // name a thing after it; a kind of place or the word for a town before it keeps the town.
        { u"El servidor Castilla no responde y el proyecto Andalucía va con retraso.", {} },
        { u"Le projet Marseille démarre lundi et le serveur Lille ne répond plus.", {} },
        { u"El barrio Gràcia está de fiesta y la ciudad Sevilla espera.", { u"place:Gràcia"_qs, u"place:Sevilla"_qs } },
        { u"Le quartier Belleville fête ses 100 ans.", { u"place:Belleville"_qs } },
        { u"In Hamburg Pro bleibt der Dialog leer.", {} },
        // A town opening a longer name that the words after its comma call an app names the app; a town alone before
        // its apposition stays the town.
        { u"Meine Bewertung für Salzburg Takt, die Fahrplan-App: sie stürzt dauernd ab.", {} },
        { u"Zwei Sterne für Innsbruck Rad Info, die App der Stadtwerke: sie lädt nicht.", {} },
        { u"Wir waren in Graz, die Landeshauptstadt war voll.", { u"place:Graz"_qs } },
        { u"The Leeds office moved, and we flew from Berlin to Vienna.",
            { u"place:Leeds"_qs, u"place:Berlin"_qs, u"place:Vienna"_qs } },
        { u"El tema de Toledo es el turismo.", { u"place:Toledo"_qs } },
        // German writes the product's kind before its name, and names joined to a product's are products too; the
        // town's word before keeps the town.
        { u"Die Vorlage Bremen ist veraltet, bitte die Themes Kiel und Rostock nehmen.", {} },
        // A German article or preposition with a capital inside a sentence opens a song's or a book's title, and the
        // river or the land in it is the title's; written small, it says where one goes.
        { u"Als Zugabe singt der Chor noch Am Ufer der Elbe.", {} },
        { u"Das Trio spielt danach Im Wald von Tirol.", {} },
        { u"Nach der Probe fahren wir an die Elbe und spielen am Samstag in Kärnten.",
            { u"place:Elbe"_qs, u"place:Kärnten"_qs } },
        { u"Les modèles Lyon et Nantes sont obsolètes, le logiciel Rennes aussi.", {} },
        { u"Die Stadt Bremen baut, und wir fahren nach Kiel und Rostock.",
            { u"place:Bremen"_qs, u"place:Kiel"_qs, u"place:Rostock"_qs } },
        // Clothes and furniture sold by a town's style; the town's shop and desk stay the town.
        { u"Order 12 Oxford shirts, the Guernsey sweaters and four Windsor chairs.", {} },
        { u"The Oxford shop and the Manchester desk open at nine.", { u"place:Oxford"_qs, u"place:Manchester"_qs } },
        // A common word a setting, a plan or a card is changed to is its value; where one moves keeps its town.
        { u"Move the card to Done, set your status to Away and the plan drops to Free.", {} },
        { u"She moved to Reading and switched jobs to work in Leeds.", { u"place:Reading"_qs, u"place:Leeds"_qs } },
        // A listed town between an article and the thing it names is the product's or the plan's; before premises,
        // a team or a journey it stays the town.
        { u"The Lisbon pricing tier and our Kensington lock both need a look.", {} },
        { u"The Lisbon office, our Bristol team and the York train are booked.",
            { u"place:Lisbon"_qs, u"place:Bristol"_qs, u"place:York"_qs } },
        // A town's name in quotes of its own is a codename; written bare it is the town.
        { u"Internal: \"Lisbon\" is the codename for release 4, and «Lyon» the next one.", {} },
        { u"The release party is in Lisbon, then we fly to Lyon.", { u"place:Lisbon"_qs, u"place:Lyon"_qs } },
        // A town standing bare as what a clause speaks of, before "is", "has" or "and", is a product, a codename or a
        // tea; after a preposition it is where one is or goes.
        { u"Kyoto is still blocked on the payments API, and your Assam and Ceylon sampler has shipped.", {} },
        { u"The team is in Kyoto and flies on to Osaka.", { u"place:Kyoto"_qs, u"place:Osaka"_qs } },
        // Towns in a sentence about templates or themes are the templates', though the kind stands in another clause;
        // the towns one drives to stay towns.
        { u"The Hamilton template is the default now; Ashford and Windsor stay for old accounts.", {} },
        { u"The template is ready; we drive to Ashford and Windsor tomorrow.",
            { u"place:Ashford"_qs, u"place:Windsor"_qs } },
        // A design or a mock-up named after a town, and a German range of goods before its name.
        { u"On doit boucler la maquette Bordeaux avant vendredi.", {} },
        { u"Hay que cerrar el diseño Toledo hoy.", {} },
        { u"Das Angebot für das Regalsystem Lindau liegt vor.", {} },
        { u"La réunion est à Bordeaux, puis nous allons à Toledo.", { u"place:Bordeaux"_qs, u"place:Toledo"_qs } },
        // What went via a name no list knows as a town is a service; a journey goes via towns.
        { u"Tickets via Ticketbay; the train goes via Crewe.", { u"place:Crewe"_qs } },
        // What one is interested in, answers to or did well in is a feature, a pet's name or a subject; moving to a
        // place keeps it.
        { u"Interested in Tablet Ordering, and the cat answers to Sherlock.", {} },
        { u"Ha trabajado muy bien en Lengua y mejoras en Búsqueda.", {} },
        { u"Interested in moving to Skipton.", { u"place:Skipton"_qs } },
        // Days in the plural are when, not where.
        { u"The flour order moves to Thursdays.", {} },
        { u"The flour order moves to Thirsk.", { u"place:Thirsk"_qs } },
        // A German portal written as one word ends like a valley and is none.
        { u"Bitte den Zugang zum Kundenportal einrichten; wir wandern im Zillertal.", { u"place:Zillertal"_qs } },
        // A room booked by a name no list knows as a town is the room; the land around a known town stays the town.
        { u"Wer bucht den Raum Säntis für Montag?", {} },
        { u"Wir liefern im Raum Stuttgart.", { u"place:Stuttgart"_qs } },
        // A town hall's department after the council that writes is none; the towns listed after a town are towns.
        { u"Mairie de Pornic, Service Urbanisme : dossier accepté.", { u"organization:Mairie de Pornic"_qs } },
        { u"Ayuntamiento de Lorca, Servicio de Urbanismo: solicitud aprobada.",
            { u"organization:Ayuntamiento de Lorca"_qs } },
        { u"Livraison à Pornic, Nantes et Vannes.", { u"place:Pornic"_qs, u"place:Nantes"_qs, u"place:Vannes"_qs } },
        // A district before a firm's unit is where it stands; before a meeting it names none.
        { u"He's at the Hollinsend unit until lunch.", { u"place:Hollinsend"_qs } },
        { u"He's at the Hollinsend meeting until lunch.", {} },
        // The word for a town at one sentence's end says nothing of the name that signs the next.
        { u"The best pies in town. — Jun W.", { u"person:Jun W."_qs } },
        { u"We drove to the town of Ludlow.", { u"place:Ludlow"_qs } },
    });
}

// German capitalises its nouns, and a few are spelt like towns or given names: after their article, or numbered like a
// hall or a room, they are the nouns, as an unknown word numbered after "in" or "at" is a room or a gate; the same
// word after a word that says a town follows, or a name with a number that goes on, stays a name.
TEST(PlaceRules, NounsSpeltLikeTownsOrNamesAreNoNames)
{
    expectFound({
        { u"Die Besprechung ist bei Regen in Halle 2.", {} },
        { u"We meet in Room 4 at noon, then at Gate 12.", {} },
        { u"Wir fahren morgen nach Halle.", { u"place:Halle"_qs } },
        { u"Sie zahlen das Porto, wir fliegen nach Porto.", { u"place:Porto"_qs } },
        // Each language names foreign towns, lands and regions its own way, and the lists know those names; a given
        // name spelt like one of them and a cake named after a forest stay what they are.
        { u"Il part à Francfort lundi, puis à Cracovie pour le salon.",
            { u"place:Francfort"_qs, u"place:Cracovie"_qs } },
        { u"Nos bureaux de Francfort ferment en août.", { u"place:Francfort"_qs } },
        { u"Ils livrent Séville, Cordoue et Salamanque.",
            { u"place:Séville"_qs, u"place:Cordoue"_qs, u"place:Salamanque"_qs } },
        { u"Las oficinas de Múnich cierran en agosto.", { u"place:Múnich"_qs } },
        { u"Los clientes de Estocolmo pagan en coronas.", { u"place:Estocolmo"_qs } },
        { u"Mecheln und Burgund stehen auf dem Reiseplan.", { u"place:Mecheln"_qs, u"place:Burgund"_qs } },
        { u"The fair went to Cracow, not Basle.", { u"place:Cracow"_qs, u"place:Basle"_qs } },
        { u"Malte bringt die Muster nach Genua.", { u"person:Malte"_qs, u"place:Genua"_qs } },
        { u"Mauricio vuela a Viena el lunes.", { u"person:Mauricio"_qs, u"place:Viena"_qs } },
        { u"Au goûter : éclairs, macarons ou Forêt-Noire ?", {} },
        // "um" asks for a noun, where only "rund um" or "um … herum" goes around a town.
        { u"Die Rechnung ist fällig, wir bitten um Ausgleich.", {} },
        { u"Wir wandern rund um Zeven und fahren um Celle herum.", { u"place:Zeven"_qs, u"place:Celle"_qs } },
        // "bei" puts premises, ground or a crossing near a town; after anything else it says with whom one has a
        // job or an appointment.
        { u"Das Praktikum bei Nordlicht beginnt im Mai.", {} },
        { u"Das Lager bei Uelzen ist voll und die Brücke bei Wörth gesperrt.",
            { u"place:Uelzen"_qs, u"place:Wörth"_qs } },
        { u"I met Amber 2 weeks ago.", { u"person:Amber"_qs } },
        // A word of praise before a noun no list knows and with no town's ending, and the woods furniture is made
        // of, are no towns; a town's ending keeps one praised.
        { u"Das Amt will ein Foto vom alten Scheunentor, und die Küche ist aus Eiche, das Regal aus Buche.", {} },
        { u"Wir zogen aus dem kleinen Waldkirchen weg.", { u"place:Waldkirchen"_qs } },
        // A language one writes or translates into, a saint's day and a colour named after a town are no names; a
        // town one moves to, a saint's town and a green that is a place stay places.
        { u"The leaflets are in Polish and Irish, the menu in Welsh, and the forms go into Ukrainian.", {} },
        { u"Happy St David's Day! The fair runs until St Andrew's Night.", {} },
        { u"The walls are painted Oxford Blue and the Brunswick Green glaze is sold out.", {} },
        { u"We stayed in St Albans, then walked from Parsons Green to Swansea.",
            { u"place:St Albans"_qs, u"place:Parsons Green"_qs, u"place:Swansea"_qs } },
        // A title joins two common words by "to"; a town the lists know stays where one goes.
        { u"The prize is Spin to Win, not Race to Win; then it's Back to School.", {} },
        { u"We moved from Leeds to Bath. Welcome to Reading!",
            { u"place:Leeds"_qs, u"place:Bath"_qs, u"place:Reading"_qs } },
        // A diary's heading is dated like a letter's dateline, and its word is no town.
        { u"Tagebuch, 3. Januar: Mit Oma gespielt.", { u"date:3. Januar"_qs } },
        // Austrian German names January and February its own way; a month is no town.
        { u"Ab Jänner kostet das Abo 12 € im Monat, der Rabatt gilt bis Feber.", {} },
        { u"Diario, 2 de enero: comida en casa.", { u"date:2 de enero"_qs } },
        { u"Kandern, 3. Mai", { u"place:Kandern"_qs, u"date:3. Mai"_qs } },
        // A town's open grounds by the word that ends their name, where a given name first makes someone.
        { u"The pitch at Castle Fields is waterlogged; Kew Gardens and Clapham Common are busy.",
            { u"place:Castle Fields"_qs, u"place:Kew Gardens"_qs, u"place:Clapham Common"_qs } },
        { u"Gracie Fields sang here once.", { u"person:Gracie Fields"_qs } },
        { u"He broke his wrist at Penhallow Sands; the walk ends at Trelissick Cove and Porthcurn Downs.",
            { u"place:Penhallow Sands"_qs, u"place:Trelissick Cove"_qs, u"place:Porthcurn Downs"_qs } },
        { u"Sandie Sands and Colm Moor sent the minutes.", { u"person:Sandie Sands"_qs, u"person:Colm Moor"_qs } },
        // Parks, heaths, crofts and piers a town names; a park named only with common words is a kind of place, and a
        // surname that is a park's word stays someone's.
        { u"Year 4 visit Hatfield Park, then the pier at Brighton Pier and tea at Stokes Croft.",
            { u"place:Hatfield Park"_qs, u"place:Brighton Pier"_qs, u"place:Stokes Croft"_qs } },
        { u"The Business Park is shut; Seo-yeon Park will call.", { u"person:Seo-yeon Park"_qs } },
        // Quays, harbours, squares, wells and points a name opens are places too; opened by common words they are
        // a kind of place with no name of its own.
        { u"We took the boat from Dunmore Quay, walked on to Builth Wells and swam at Trevose Point.",
            { u"place:Dunmore Quay"_qs, u"place:Builth Wells"_qs, u"place:Trevose Point"_qs } },
        { u"The Town Square and the Old Harbour are shut.", {} },
        // A museum, a zoo or a planetarium named with its town is the institution; the town alone stays a place.
        { u"La classe va au Muséum de Bordeaux le 3 mai, puis à Bordeaux même.",
            { u"organization:Muséum de Bordeaux"_qs, u"date:3 mai"_qs, u"place:Bordeaux"_qs } },
        { u"Die Klasse fährt in den Zoo Osnabrück und danach nach Osnabrück.",
            { u"organization:Zoo Osnabrück"_qs, u"place:Osnabrück"_qs } },
        // A plural or abstract common word after a preposition is the thing it says; a singular one may be a town.
        { u"Party menu: Pigs in Blankets, then cancel any time in Settings.", {} },
        { u"Ha mejorado mucho en Matemáticas.", {} },
        { u"Il habite à Plougastel et travaille à Tulle.", { u"place:Plougastel"_qs, u"place:Tulle"_qs } },
        { u"The invoices from Bury are in the folder.", { u"place:Bury"_qs } },
        // Common words alone after a place's preposition name a plan, a state or a queue (in English and Spanish only
        // more than one of them: a single word there is as often a district no list holds); a town named by words
        // that a gazetteer knows, and a known town's district, stay places.
        { u"Passez en Mensuel ou restez en Gratuit.", {} },
        { u"El pedido está en Revisión Final.", {} },
        { u"Vivo en Gracia desde marzo.", { u"place:Gracia"_qs } },
        { u"The tickets are in Priority Support now.", {} },
        { u"Vivo en Ronda desde marzo.", { u"place:Ronda"_qs } },
        { u"Il a grandi à Landerneau.", { u"place:Landerneau"_qs } },
        { u"She grew up in Cedar Rapids.", { u"place:Cedar Rapids"_qs } },
        { u"We met in Hackney Wick.", { u"place:Hackney Wick"_qs } },
        // A name of several common words after such a preposition, with or without particles between them, is a
        // shop's, a firm's or a desk's; a town's name holds a word no dictionary does, and a kind of place or a
        // landform's word opening or closing a name of words makes it a place's.
        { u"Un grand merci à Tulipes de Velours pour la décoration.", { u"organization:Tulipes de Velours"_qs } },
        { u"Les colis se déposent au Bureau de Tri, pas à l'Accueil.", {} },
        { u"Nous avons passé l'été à Villeneuve de Berg.", { u"place:Villeneuve de Berg"_qs } },
        { u"La sortie au Jardin des Lilas est prévue le 3 juin.", { u"place:Jardin des Lilas"_qs, u"date:3 juin"_qs } },
        { u"She left Quiet Ways in the spring.", {} },
        { u"We camped at Silver Lake before Friday.", { u"place:Silver Lake"_qs } },
        // A district's, a neighbourhood's or a hamlet's word says a place's name follows, whatever its words; the
        // words alone say nothing of a place.
        { u"Vivimos en el barrio Oasis; ella, en el barrio de Zorrotzaurre.",
            { u"place:Oasis"_qs, u"place:Zorrotzaurre"_qs } },
        { u"Il habite le quartier Mouffetard depuis mars.", { u"place:Mouffetard"_qs } },
        { u"They live in the district of Kowloon, near the neighbourhood of Marchmont.",
            { u"place:Kowloon"_qs, u"place:Marchmont"_qs } },
        { u"The district manager met the neighbourhood watch.", {} },
        // One leaves from a place, or goes round or shops in one, and not from someone: a name no list holds after "de"
        // there is the place, where in a clause of no journey things leave a program and the round is someone's.
        { u"Le vol pour Nice part de Kermarec à 7 h; le bus revient de Trévarec le soir.",
            { u"place:Nice"_qs, u"place:Kermarec"_qs, u"place:Trévarec"_qs } },
        { u"El autobús sale de Txurdinaga a las ocho y la ruta de Otxarkoaga cambia los jueves.",
            { u"place:Txurdinaga"_qs, u"place:Otxarkoaga"_qs } },
        { u"Las tareas salen de Trello y la ruta de Marta empieza a las nueve.", { u"person:Marta"_qs } },
        // A business's trade in brackets after its name, and a comma, lead to where it trades; a role so bracketed
        // leads to someone.
        { u"Reported by Ifeoma at Salt & Crumb (bakery, Jesmond). Android 14.",
            { u"person:Ifeoma"_qs, u"organization:Salt & Crumb"_qs, u"place:Jesmond"_qs } },
        { u"Sent by Dana (manager, Tom).", { u"person:Dana"_qs, u"person:Tom"_qs } },
        // The word may stand before "de" and an article, or before "du": the article a shop takes does not undo it.
        { u"On se retrouve dans le quartier du Panier; eux, dans le quartier de la Croix-Rousse.",
            { u"place:Panier"_qs, u"place:Croix-Rousse"_qs } },
        { u"Vivimos cerca del barrio de la Chantrea, a dos calles de la playa de la Malvarrosa.",
            { u"place:Chantrea"_qs, u"place:Malvarrosa"_qs } },
        { u"On fait les courses au Monoprix du coin.", {} },
        // A field one is taught in is no town, whatever preposition leads to it; nor what a German asks or looks
        // "nach", which leads to a town only where one goes; nor a works' or a car park's part its compass point names,
        // where a borough's quarter keeps its point as its name.
        { u"Tiene un máster en Estadística y vive en Ronda.", { u"place:Ronda"_qs } },
        { u"Der Hausmeister fragt im Baumarkt nach Malerkrepp; sie fährt am Montag nach Bamberg.",
            { u"place:Bamberg"_qs } },
        { u"Die Lieferung geht an das Lager Süd, nicht an die Halle Ost.", {} },
        // English common words a hyphen joins are a team or a meeting, where a town's hold a word no dictionary does;
        // the heading of what is left to do names no town either.
        { u"She moved to a new role in Pre-Sales; her brother lives in Bradford-on-Avon.",
            { u"place:Bradford-on-Avon"_qs } },
        { u"To Do: renew the permit, email the caterer.", {} },
        { u"To Kirkwall: two seats on the ferry.", { u"place:Kirkwall"_qs } },
        { u"Priority: Must Have, Nice to Have, Later.", {} },
        { u"We moved to Hove last year.", { u"place:Hove"_qs } },
        { u"Stand-up, 4. Mai: Jonas baut den Export.", { u"date:4. Mai"_qs, u"person:Jonas"_qs } },
        // Capitals no list knows as a place's are a program's after a place's preposition; a German colour's compound
        // is a paint's, where a town may open with a colour.
        { u"Der Export nach KMX fehlt noch, die Daten gehen nach Kassel.", { u"place:Kassel"_qs } },
        { u"Die Wand streichen wir in Lichtgrau, die Tür in Tiefschwarz; sie wohnt in Weißenfels.",
            { u"place:Weißenfels"_qs } },
        { u"Sie wohnt im Stadtteil Nord.", { u"place:Nord"_qs } },
        // A place and the name right after its slash are one airport's or one pair of towns'; a team's halves are none.
        { u"Der Flug geht von Köln/Bonn nach Lissabon; flights from Dallas/Fort Worth are late.",
            { u"place:Köln/Bonn"_qs, u"place:Lissabon"_qs, u"place:Dallas/Fort Worth"_qs } },
        { u"The Ops/Finance team owns the budget.", {} },
        // Names listed right after where something is are places, however the lists know them; thanks go to people.
        { u"She runs two cafés in Leith and Portobello.", { u"place:Leith"_qs, u"place:Portobello"_qs } },
        { u"Thanks to Anna and Tom for the cake.", { u"person:Anna"_qs, u"person:Tom"_qs } },
        // Given names joined by a hyphen after "to" are someone's, where towns joined so stay a town's; a word, "a" and
        // the word again is a saying a firm is named after, where "a" between two towns leads from one to the other.
        { u"Assigning the ticket to Mei-Ling today; we drove to Stoke-on-Trent.",
            { u"person:Mei-Ling"_qs, u"place:Stoke-on-Trent"_qs } },
        { u"El presupuesto de Paso a Paso llega el lunes.", { u"organization:Paso a Paso"_qs } },
        { u"Vamos de Soria a Burgos el lunes.", { u"place:Soria"_qs, u"place:Burgos"_qs } },
        // A French or Spanish common word with its capital before "de" opens a dish's, a feast's or a body's name that
        // the town closes; a kind of place or a region opens the place's own, and a town another's.
        { u"Au dessert, du Nougat de Montélimar et un café.", {} },
        { u"Il a grandi près de Montélimar.", { u"place:Montélimar"_qs } },
        { u"El pedido de Empanada de Betanzos llega el viernes.", {} },
        // A Spanish dish is named by what it is cooked in too, a word no list knows as a town, and by a plural; a
        // body meets in the town.
        { u"De la carta, los Chiles en Nogada y el Mole Poblano.", {} },
        { u"El Congreso en Valencia empieza el lunes.", { u"place:Valencia"_qs } },
        { u"Nos vemos en Alcalá de Henares; la Provincia de Cádiz tiene playas preciosas.",
            { u"place:Alcalá de Henares"_qs, u"place:Cádiz"_qs } },
        // Austria names January and February its own way: a month after "ab" or "bis" is when, the town where.
        { u"Die Tarife gelten ab Jänner, die Rabatte bis Feber; ab März fahren wir nach Linz.", { u"place:Linz"_qs } },
        // A department before "de" is a team, which works in the town after it.
        { u"El equipo de Ventas de Sevilla cierra a las seis; el de Compras de Temuco, a las cinco.",
            { u"place:Sevilla"_qs, u"place:Temuco"_qs } },
        { u"L'équipe Support de Lyon ferme à 18 h.", { u"place:Lyon"_qs } },
        // A hill's word opens a hillside quarter's name as a beach's does; the hill itself is no name.
        { u"El taller está en Cerro Alto, junto a la escuela; subimos al cerro por la mañana.",
            { u"place:Cerro Alto"_qs } },
        // After a place's preposition the hill, the beach or the island names the place whatever word is its own, a
        // given name too; a kind of place that is someone's name as well stays theirs before a surname.
        { u"Nos quedamos en Cerro Concepción; la excursión a Isla Negra sale a las nueve.",
            { u"place:Cerro Concepción"_qs, u"place:Isla Negra"_qs } },
        { u"Se lo di a Sierra Morales ayer.", { u"person:Sierra Morales"_qs } },
        // A town, "de" and the country it lies in are one town's name, on a form's line as in a sentence.
        { u"Destino: Santiago de Chile · Origen: Bilbao", { u"place:Santiago de Chile"_qs, u"place:Bilbao"_qs } },
        { u"Volamos a Santiago de Chile y luego a Lima.", { u"place:Santiago de Chile"_qs, u"place:Lima"_qs } },
        // Common words capitalised and joined by a particle as a town is named are the town whole, past the shorter
        // town its first words make, where a preposition says where; after an article they are what the town gave its
        // name to, and in a list of rooms a room.
        { u"El pedido para la tienda de Algarrobo del Águila sale hoy.", { u"place:Algarrobo del Águila"_qs } },
        { u"Mi tío trabaja en San Francisco del Oro desde hace años.", { u"place:San Francisco del Oro"_qs } },
        { u"Me encantan las Puerto de la Cruz de esa panadería.", {} },
        { u"Para el taller reservé las salas Norte y Pan de Azúcar.", {} },
        // Where a journey's arrow leads from a place is a place; a workflow's arrows join its steps.
        { u"Flights: Doncaster → Split, then Leeds -> Harrogate.",
            { u"place:Doncaster"_qs, u"place:Split"_qs, u"place:Leeds"_qs, u"place:Harrogate"_qs } },
        { u"Status: Draft → Review → Done.", {} },
    });
}
