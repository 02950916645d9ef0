#include "detector/Lexicon.h"

#include "platform/WordDictionary.h"
#include <QFile>

namespace corvane::gazetteer {

WordSet readList(const QString& name)
{
    WordSet entries;
    QFile file(u":/gazetteer/"_qs + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("gazetteer %s is missing", qPrintable(name));
        return entries;
    }
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const QString entry = line.trimmed();
        if (!entry.isEmpty() && !entry.startsWith(u'#')) {
            entries.insert(entry);
        }
    }
    return entries;
}

const WordSet& organizationSuffixes()
{
    static const WordSet set = wordSet(
        u"Inc Inc. Incorporated Corp Corp. Corporation Co Co. Company Ltd Ltd. Limited LLC LLP L.L.C. PLC plc Plc "
        u"GmbH gGmbH mbH AG KG KGaA OHG GbR UG e.V. eG SE SA S.A. SAS S.A.S. SARL S.à.r.l. SASU EURL SNC SCI S.L. SL "
        u"S.L.U. SLU S.Coop. SRL Srl S.r.l. SpA S.p.A. BV B.V. NV N.V. AB AS A/S ASA Oy Oyj Pty Group Gruppe Groupe "
        u"Grupo Holdings Holding Partners Associates Industries Enterprises Traders Trading Logistics Analytics "
        u"Systems Technologies Technology Solutions Consulting Media Motors Airlines Pharma Pharmaceuticals Energy "
        u"Foods Capital Insurance Labs Software Ventures Services Bank Banking Hotels Airways Brewery Studios "
        u"Logistik Maschinenbau Versicherung Versicherungen Werke Bau Immobilien Verlag Handel "
        u"Construcciones Transportes Distribuciones Asociados Associés Söhne Rail Railway Railways Water Power Trust "
        u"Telecom Airport Aeropuerto Flughafen Aéroport "
        // More legal forms, and trades that close a firm's name.
        u"S.A.U. SAU S.L.L. S.A.L. S.C.P. SCOP SCA SELARL SELAS e.K. Frères Fils Hermanos Hnos. Sons Brothers Bros. "
        u"Solicitors Accountants Architects Engineering Construction Contractors Builders Publishing Publishers "
        u"Properties Estates Biotech Therapeutics Networks Communications Robotics Aerospace Manufacturing Supplies "
        u"Dental Pharmacy Bakery Farms Productions Haulage Removals Vineyards Winery Distillery Partner Kollegen "
        // Trades that close a French, Spanish or German firm's name ("Vauclair Informatique", "Rabier Ingénierie").
        u"Cie Cie. Informatique Ingénierie Télécom Télécoms Distribution Immobilier Environnement Bâtiment "
        u"Développement Emballages Industrie Avocats Conseil Expertise Nettoyage Sécurité Électricité Chauffage "
        u"Paysages Travaux Rénovation Automobiles Transports Logistique Informática Ingeniería Inmobiliaria Abogados "
        u"Consultores Distribución Reformas Informatik Haustechnik Gebäudetechnik Elektrotechnik Medientechnik "
        u"Beratung Immobilien Gastronomie "
        // Trades and kinds that close the names of small firms ("Ashby & Lunt Surveyors", "Brisolux Energía",
        // "Conservas Quillén e Hijos").
        u"Surveyors Plumbing Heating Roofing Joinery Electrical Electricians Landscaping "
        u"Interiors Opticians Energía Arquitectura Arquitectos Ingenieros Asesores "
        u"Hijos Hijas Énergie Architectes Notaires Energie Architekten mbB PartG Lettings Homes Creative Digital "
        u"Design Tech "

        // The housing and workers' co-operatives and the collectives that close a name ("Ferncliff Housing
        // Co-operative").
        u"Co-operative Co-op Cooperative Collective "
        // The forms British and Irish charities, community firms and companies limited by guarantee take ("Fernhill
        // Larder CIO", "Saltings Bike Hub CIC").
        u"CIO SCIO CIC CLG DAC");
    return set;
}

const WordSet& organizationHeads()
{
    static const WordSet set = wordSet(
        u"university universität université universidad universitat universiteit hospital hôpital hospitalier "
        u"klinikum klinik clinic clinique clínica charité infirmary college collège colegio school schule école "
        u"escuela institute institut instituto museum musée museo ministry ministerium ministère ministerio "
        // Museums, zoos and planetariums named after their town ("Muséum de Toulouse", "Zoo Osnabrück").
        u"muséum zoo planetarium planetario planétarium tierpark aquarium acuario "
        u"foundation stiftung fondation fundación bank banco banque sparkasse academy akademie académie academia "
        u"centre center zentrum centro council agency agentur agence agencia "
        // Firms and bodies named by what they are, in the four languages.
        u"trust society association union cooperative volksbank raiffeisenbank stadtwerke genossenschaft "
        u"versicherung krankenkasse ingenieurbüro compagnie caisse société mutuelle crédit laboratoires ateliers "
        u"établissements transports éditions coopérative fédération syndicat chambre office cooperativa caja "
        u"bodegas talleres seguros editorial suministros mancomunidad consorcio asociación federación sindicato "
        u"ayuntamiento diputación "
        // The kinds of firm that open a Spanish, French or German name ("Grupo Valdés", "Transportes Ruiz").
        u"grupo groupe gruppe transportes construcciones distribuciones industrias inversiones servicios "
        u"soluciones laboratorios laboratorio gebrüder "
        // Shops and trades named after their owner ("Bäckerei Schmitt", "Boulangerie Martin").
        u"bäckerei metzgerei autohaus schreinerei tischlerei gärtnerei apotheke kanzlei brauerei druckerei "
        u"spedition boulangerie pâtisserie boucherie pharmacie librairie imprimerie garage panadería farmacia "
        u"librería gestoría asesoría ferretería "
        u"elektro sanitär optik reisebüro fahrschule gasthof gasthaus weingut zimmerei dachdeckerei malerbetrieb "
        u"steinmetz cabinet assurances fromagerie menuiserie charcuterie plomberie quincaillerie épicerie brasserie "
        u"domaine "
        // French legal forms written before the name ("SARL Dumoulin Bâtiment", "SCI Les Tilleuls").
        u"sarl sas sasu eurl sci snc scop selarl ets ets. "
        u"carpintería fontanería pastelería carnicería peluquería joyería zapatería óptica inmobiliaria "
        u"autoescuela "
        // Public bodies, schools, courts and inns that open a name in French and Spanish.
        u"mairie préfecture sous-préfecture lycée auberge tribunal entreprise chu chr ehpad conseil hôtel hotel "
        u"restaurant restaurante atelier conservatoire théâtre gendarmerie commissariat médiathèque bibliothèque "
        u"juzgado hostal hochschule gymnasium realschule grundschule gesamtschule praxis werft getränke möbel "
        u"reifen blumen fliesen rechtsanwälte anwaltskanzlei steuerberater steuerberatung gebr. "
        // Spanish trades that open a firm's name before its owner's ("Autos Quillén", "Estudio Ruiz Arquitectura
        // Asociados", "Conservas Quillén").
        u"autos estudio conservas muebles maderas recambios neumáticos viajes frutas aceites cafetería "
        u"instalaciones gráficas limpiezas excavaciones reformas climatización hermanos brauhaus saneamientos "
        u"pinturas aluminios persianas toldos mudanzas asador taberna mesón "
        // French shops named after their owner ("Optique Lebrun", "Traiteur Morel").
        u"optique coiffure traiteur fleuriste serrurerie pressing vignobles "
        // Practices of the health trades and agencies that open a firm's name ("Kinésithérapie des Capucins",
        // "Podología Santa Engracia", "Physiotherapie am Markt", "Autocares Monleón").
        u"physiotherapie kinésithérapie kiné ostéopathie orthophonie podologie fisioterapia podología "
        u"osteopatía logopedia osteopathie ergotherapie logopädie immobilière immo autocares "
        // Practices named by their speciality ("Radiologie am Stadtpark", "Cardiología Levante").
        u"radiologie kardiologie dermatologie orthopädie urologie gynäkologie neurologie zahnmedizin radiología "
        u"cardiología dermatología traumatología ginecología cardiologie "
        // The places that put guests up, before their name ("Résidence Les Pins", "Pension Waldblick").
        u"résidence gîte camping pension "
        // Nurseries, and the trades Spanish names its shops by before their owner ("Electrodomésticos Lorca").
        u"kita kindergarten electrodomésticos deportes regalos materiales calzados tejidos piensos "
        // The estate a Spanish wedding is held at, the grocer's and the state primary school ("Finca El Olivar",
        // "Ultramarinos Casa Julia", "CEIP Los Almendros").
        u"finca ultramarinos ceip "
        // A café named before its owner or its word ("Café Löwenzahn", "Café Rouge").
        u"café "
        // German print works, parishes and fire brigades, before their name or their town ("Druckhaus Sonnenglanz",
        // "Feuerwehr Aigen"); a cake shop's word more often opens what it sells.
        u"druckhaus pfarre pfarrei feuerwehr "
        // A Latin American doctor's or dentist's practice ("Consultorio dental Sonrisas").
        u"consultorio "
        // Workshops, theatres, bakeries, savings banks and associations that open a name in Spanish and Catalan
        // ("Taller de Cerámica Roda", "Teatro Campoamor", "Caixa Ontinyent", "Associació de Veïns del Carme").
        u"taller teatro teatre caixa associació "
        // The state secondary and vocational schools beside the primary ones, and the fishermen's and the
        // religious brotherhoods ("IES Ramón y Cajal", "Cofradía de Pescadores de Lastres").
        u"ies cifp cofradía hermandad "
        // The French trades named by what they make or grow, and the Catalan bakery and pelota court ("Filature du
        // Bessin", "Cartonnages du Lot", "Ferme des Trois Chênes", "Forn de la Seu", "Trinquet de Pelayo").
        u"filature cartonnages ferme forn trinquet "
        // German farms and riding stables, named by their owner or where they are ("Biohof Lindenkamp").
        u"biohof reiterhof bauernhof ferienhof obsthof gestüt "
        // The Irish words for a school that open its name in Ireland's English too ("Scoil Bhríde Ennis", "Coláiste
        // Íde", "Gaelscoil na Cille").
        u"scoil gaelscoil bunscoil naíscoil coláiste colaiste gaelcholáiste");
    return set;
}

bool isOrganizationHead(const WordKey& lower, bool german)
{
    if (organizationHeads().contains(lower)) {
        return true;
    }
    // The shops the three languages name by what they make or sell, with the owner after ("Cerrajería Montaño",
    // "Rôtisserie Dumas", "Glaserei Brandt").
    // The farming trades French names by what they grow or raise ("Ostréiculture Bonnin", "Apiculture Morel").
    static const Endings shops { u"ería"_qs, u"erie"_qs, u"erei"_qs, u"iculture"_qs };
    if (!german) {
        return shops.any(lower.text, 3);
    }
    static const Endings compoundEnds { u"sparkasse"_qs, u"bank"_qs, u"genossenschaft"_qs, u"versicherung"_qs,
        u"krankenkasse"_qs, u"klinikum"_qs, u"stadtwerke"_qs, u"amt"_qs, u"gericht"_qs, u"hochschule"_qs, u"schule"_qs,
        u"verein"_qs, u"verband"_qs, u"verwaltung"_qs, u"praxis"_qs, u"gesellschaft"_qs,
        // Trades German joins to what they work on ("Gebäudereinigung Kowalski", "Haustechnik Brandt").
        u"reinigung"_qs, u"technik"_qs, u"service"_qs, u"logistik"_qs, u"transporte"_qs, u"werkstatt"_qs, u"ería"_qs,
        u"erie"_qs, u"erei"_qs,
        // Shops German names by what they sell ("Fahrradladen Kettenblatt", "Hofladen Wiesengrund").
        u"laden"_qs,
        // Offices, works, taverns, clubs and citizens' groups named by what they do ("Steuerbüro Lindemann",
        // "Papierfabrik Auerbach", "Weinstube Kettler", "Ruderclub Germania").
        u"büro"_qs, u"fabrik"_qs, u"stube"_qs, u"club"_qs, u"klub"_qs, u"initiative"_qs,
        // Couriers named by what they ride or carry ("Fahrradkurier Flitzer", "Lastenkurier Nord").
        u"kurier"_qs,
        // Brass bands named by their town ("Stadtmusikkapelle Lienz").
        u"musikkapelle"_qs, u"blaskapelle"_qs };
    return compoundEnds.any(lower.text, 3);
}

const Lexicon& lexicon()
{
    static const Lexicon l;
    return l;
}

const WordSet& placeAbbreviations()
{
    static const WordSet set = [] {
        WordSet found { u"st."_qs };
        for (const QString& place : lexicon().places) {
            const qsizetype dot = place.indexOf(u". "_qs);
            if (dot > 0 && place.lastIndexOf(u' ', dot) < 0) {
                found.insert(place.left(dot + 1));
            }
        }
        return found;
    }();
    return set;
}

bool mayBeAbbreviation(const WordKey& lower)
{
    static const WordSet stems = [] {
        WordSet found;
        const auto add = [&found](const WordSet& set) {
            for (const QString& entry : set) {
                if (entry.endsWith(u'.')) {
                    found.insert(entry.chopped(1).toLower());
                }
            }
        };
        for (const Profile& profile : profiles()) {
            add(profile.titles);
        }
        add(organizationSuffixes());
        add(organizationHeads());
        add(placeAbbreviations());
        return found;
    }();
    return stems.contains(lower);
}

} // namespace corvane::gazetteer
