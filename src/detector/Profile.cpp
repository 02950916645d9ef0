#include "detector/Profile.h"

namespace corvane::gazetteer {

const std::array<Profile, languageCount>& profiles()
{
    static const std::array<Profile, languageCount> all = [] {
        std::array<Profile, languageCount> p;
        const char16_t* commonStops = u"january february march april may june july august september october november "
                                      u"december monday tuesday wednesday thursday friday saturday sunday ceo cto cfo "
                                      u"coo hr it ai api pdf faq id ok usd eur gbp iban bic swift vat";
        p[english] = {
            wordSet(u"hi hello hey dear thanks thank cheers morning evening regards wishes best sincerely sorry"),
            wordSet(u"mr mr. mrs mrs. ms ms. miss dr dr. prof prof. sir dame lady lord madam mx mx. rev rev. "
                    u"patient client mister"),
            wordSet(u"the a an my our your his her their its this that these those every each no some any"),
            wordSet(u"in from to near via into towards outside around across left leaving visited visiting reached"),
            wordSet(u"at"),
            wordSet(u"to with by and copy cc ask asked tell told call called contact contacted meet met thank thanks "
                    u"invite invited remind reminded inform informed from for said says wrote according reach "
                    u"visited hired emailed introduce introduced meet "
                    // The roles someone is named after ("our landlord, Humphrey Ashdown,").
                    u"landlord landlady manager director accountant lawyer solicitor doctor dentist colleague boss "
                    u"tenant neighbour neighbor assistant intern consultant"),
            wordSet(u"of the and for"),
            wordSet(u"the a an i we you he she it they this that these those my our your his her their its please "
                    u"thanks thank hello hi dear hey yes no ok and or but if when while after before during since "
                    u"until because so then there here what which who whom whose why how all any some each every many "
                    u"much more most other another such today tomorrow yesterday mail email phone call card account "
                    u"team meeting project report invoice contract client customer manager director patient ask "
                    u"send check transfer charge translate write let see call tell forward please note our new "
                    u"english french german spanish italian dutch portuguese chinese japanese european american "
                    u"british internet web online street avenue road order tracking serial version firmware zip "
                    u"north south east west central"),
            true,
            wordSet(u"company firm corporation employer supplier vendor subsidiary startup start-up brand label "
                    u"agency consultancy bakery "
                    // The kinds of small firm, club and charity a name follows ("our wholesaler, Dunmore Seafoods",
                    // "the choir Ashby Harmonics").
                    u"wholesaler distributor manufacturer retailer stockist reseller caterers insurer lender charity "
                    u"choir club pub restaurant venue "
                    // The kinds of small firm, group and place to work a name follows in a clause ("the band Paper
                    // Kites", "the co-working space Hive"): a common word there is the name's, as the kind says.
                    u"band studio café cafe clinic co-op cooperative collective coworking co-working space truck "
                    u"ngo"),
            wordSet(u"said says told asked wrote replied answered works worked lives lived joined called phoned "
                    u"emailed thinks thought agreed signed confirmed explained mentioned has had"),
            wordSet(u"city town village county suburb region borough municipality district neighbourhood neighborhood "
                    u"hamlet"),
        };
        p[german] = {
            wordSet(u"hallo hi hey liebe lieber liebes sehr geehrte geehrter moin servus danke grüß grüße gruß grüßen"),
            // Austria writes the academic degree between the title and the name ("Frau Mag. Huber", "Herr Dipl.-Ing.
            // Leitner"), where it is a title too.
            wordSet(
                u"herr herrn frau fräulein dr dr. prof prof. professor professorin mag. mmag. ing. dipl. dipl.-ing. "
                u"dkfm."),
            wordSet(
                u"der die das den dem des ein eine einen einem einer eines mein meine meinen unser unsere ihr "
                u"ihre ihrer ihrem ihren ihres sein seine seiner seinem seinen dein deine kein keine unserer unserem "
                u"unseren jeden jede jeder jedes jedem diesen diese dieser dieses diesem"),
            wordSet(u"in nach aus von am im zum zur an über durch"),
            wordSet(u"bei"),
            wordSet(u"an und mit laut für von kollegin kollege fragte fragen trafen getroffen"),
            wordSet(u"der des und für am im an ob unter vor"),
            wordSet(
                u"der die das ein eine und oder aber wir ich sie er es bitte danke liebe lieber sehr herr frau dort "
                u"hier "
                u"hallo im am vom zum zur bei mit nach aus von für auf über unter vor hinter neben zwischen "
                u"montag dienstag mittwoch donnerstag freitag samstag sonntag januar februar märz mai juni juli "
                // Austria's names of January and February.
                u"jänner feber "
                u"oktober dezember heute morgen gestern rechnung bestellung konto vertrag firma termin besprechung "
                u"unterlagen betrag woche deutsch englisch französisch spanisch straße letzten letzte nächsten nächste "
                u"vergangenen kommenden diesen jeden "
                // The kinds of group and place a name follows, which never open one themselves.
                u"band foodtruck coworking verein großhändler lieferant"),
            false,
            wordSet(u"firma unternehmen gesellschaft konzern kanzlei agentur zulieferer lieferant marke verein chor "
                    u"kita kindergarten großhändler versicherer band foodtruck coworking initiative"),
            wordSet(u"sagte sagt schrieb schreibt fragte fragt antwortete antwortet arbeitet arbeitete wohnt wohnte "
                    u"lebt lebte rief ruft meinte meint bestätigte erklärte hat hatte"),
            wordSet(u"stadt gemeinde dorf ort ortschaft landkreis kreis großraum raum hansestadt kurort marktgemeinde "
                    u"richtung standort ortsteil stadtteil bahnhof hauptbahnhof kleinstadt kreisstadt großstadt "
                    u"hauptstadt landeshauptstadt heimatstadt geburtsstadt nachbarort nachbarstadt partnerstadt "
                    u"bezirk stadtbezirk stadtgebiet gemeindegebiet kreisgebiet ortsgemeinde verbandsgemeinde "
                    u"samtgemeinde kanton metropole filiale niederlassung zweigstelle geschäftsstelle außenstelle "
                    u"insel halbinsel "
                    u"nordseeinsel ostseeinsel werk lager freibad hallenbad rathaus friedhof bürgerhaus gemeindehaus "
                    u"gewerbegebiet industriegebiet baugebiet wohngebiet neubaugebiet"),
        };
        p[french] = {
            wordSet(u"bonjour bonsoir salut coucou hey cher chère chers merci cordialement salutations amitiés bises"),
            wordSet(
                u"m m. mme mme. mlle mlle. me monsieur madame mademoiselle dr dr. docteur pr pr. professeur maître"),
            wordSet(u"le la les l un une des du mon ma mes notre nos votre vos son sa ses leur leurs ce cette"),
            wordSet(u"à a de d en depuis vers pour au aux visité quitté rejoint traversé"),
            wordSet(u"chez"),
            wordSet(u"à avec et par pour contacter appeler remercier selon joindre demande demandé écrit dit "
                    u"rencontré présente présenter voici remercie collègue directeur directrice avocat avocate médecin "
                    u"comptable stagiaire voisin voisine propriétaire"),
            wordSet(u"de du des la le l d et"),
            wordSet(u"le la les un une et ou mais nous je vous il elle merci bonjour cher chère monsieur madame "
                    u"lundi mardi mercredi jeudi vendredi samedi dimanche janvier février mars avril mai juin juillet "
                    u"août septembre octobre novembre décembre aujourd demain hier facture commande compte contrat "
                    u"société réunion rendez-vous envoyez appelez merci français anglais allemand espagnol rue "
                    u"numéro dossier"),
            true,
            wordSet(u"société entreprise firme cabinet agence compagnie groupe marque fournisseur enseigne maison "
                    u"start-up startup association mutuelle assureur banque chorale club restaurant crèche "
                    u"grossiste librairie boulangerie pâtisserie boucherie fromagerie épicerie pharmacie paroisse "
                    u"brasserie auberge boutique magasin fleuriste food-truck foodtruck coworking ong collectif "
                    u"studio "
                    // The trades and bodies a name follows in lower case ("le transporteur …", "le syndic …").
                    u"transporteur syndic traiteur atelier imprimerie garage crêperie fondation académie école "
                    u"institut cave domaine camping bar café"),
            wordSet(u"dit écrit demande répond répondit travaille travaillait habite habitait vit vivait appelle "
                    u"appela pense confirme explique a avait"),
            wordSet(
                u"ville village commune région département bourg agglomération quartier arrondissement faubourg plage "
                u"hameau"),
        };
        p[spanish] = {
            wordSet(u"hola oye querida querido queridos estimada estimado estimados buenos buenas gracias saludos "
                    u"atentamente abrazos"),
            wordSet(u"sr sr. sra sra. srta srta. dña dña. dª señor señora señorita don doña dr dr. dra dra. doctor "
                    u"doctora"),
            wordSet(u"el la los las lo un una unos unas mi mis tu tus su sus nuestro nuestra este esta ese esa"),
            wordSet(u"en a de desde hacia para por visitó visitamos visité dejó recorrimos"),
            wordSet(u""),
            wordSet(u"a con y por para contactar llamar según localizar dijo escribió preguntó compañero compañera "
                    u"director directora abogado abogada médico médica contable jefe jefa vecino vecina casero"),
            wordSet(u"de del la las los y e el"),
            wordSet(u"el la los las una y o pero nosotros yo usted él ella gracias hola estimado estimada lunes "
                    u"martes miércoles jueves viernes sábado domingo enero febrero marzo abril mayo junio julio "
                    u"agosto septiembre octubre noviembre diciembre hoy mañana ayer factura pedido cuenta contrato "
                    u"empresa reunión cita haga envíe llámeme español inglés francés alemán calle número"),
            true,
            wordSet(u"empresa compañía sociedad cooperativa firma agencia despacho grupo marca proveedor "
                    u"distribuidora constructora aseguradora mutua bar restaurante peña coro club asociación "
                    u"mayorista librería panadería pastelería carnicería frutería ferretería farmacia parroquia "
                    u"tienda cafetería bodega ong sala truck coworking colectivo "
                    // The trades and bodies a name follows in lower case ("la fundación …", "la gestoría …").
                    u"start-up startup fundación granja academia gestoría asesoría inmobiliaria imprenta taller "
                    u"transportista estudio clínica escuela floristería hostal"),
            wordSet(u"dijo dice escribió escribe preguntó pregunta respondió responde trabaja trabajaba vive vivía "
                    u"llamó llama piensa confirmó explicó ha había"),
            wordSet(u"ciudad pueblo municipio localidad provincia región comarca villa barrio distrito aldea pedanía "
                    u"playa"),
        };
        for (Profile& profile : p) {
            profile.stopWords.unite(wordSet(commonStops));
        }
        return p;
    }();
    return all;
}

} // namespace corvane::gazetteer
