#include "platform/LanguageTaggerGazetteer.h"

#include "platform/WordDictionary.h"
#include "platform/WordHash.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace corvane {

namespace gazetteer {

/// Whether `word` ends in `end`, letter for letter: the rules ask this of long lists of endings for every
/// capitalised word, and the general comparison is several times slower.
inline bool endsIn(QStringView word, QStringView end)
{
    return word.size() >= end.size() && std::equal(end.begin(), end.end(), word.end() - end.size());
}

/// Where `c` first stands in `text` from `from` on, or -1: the general search costs more than a word's few letters.
inline qsizetype indexOfChar(QStringView text, char16_t c, qsizetype from = 0)
{
    for (qsizetype k = from; k < text.size(); ++k) {
        if (text[k].unicode() == c) {
            return k;
        }
    }
    return -1;
}

/// `text.trimmed()` without the call: the rules trim the few characters between two words.
inline QStringView trim(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].isSpace()) {
        ++from;
    }
    while (to > from && text[to - 1].isSpace()) {
        --to;
    }
    return text.sliced(from, to - from);
}

/// A word and its `hashWord`.
struct WordKey
{
    QStringView text;
    quint64 hash = 0;
};

inline WordKey wordKey(QStringView word)
{
    return { word, hashWord(word) };
}

/// A set of lower-case words, looked up by a word's view and hash without building a string: the rules ask
/// dozens of these sets about every capitalised word, and in German (where every noun has a capital) nearly
/// every answer is "no". Two bits per entry from the hash answer most of those without touching the table.
class WordSet
{
public:
    WordSet() = default;
    WordSet(std::initializer_list<QString> words)
    {
        for (const QString& w : words) {
            insert(w);
        }
    }

    void insert(const QString& word)
    {
        const WordKey key = wordKey(word);
        if (contains(key)) {
            return;
        }
        m_words.append(word);
        if (m_words.size() * 2 > qsizetype(m_slots.size())) {
            rebuild();
        } else {
            place(m_words.size() - 1, key.hash);
        }
    }
    WordSet& unite(const WordSet& other)
    {
        for (const QString& w : other) {
            insert(w);
        }
        return *this;
    }

    bool contains(QStringView word) const { return contains(wordKey(word)); }
    Q_ALWAYS_INLINE bool contains(const WordKey& key) const
    {
        const quint64 h = key.hash;
        const quint64* bits = m_bits.data();
        const quint64 a = h & m_bitMask;
        const quint64 b = (h >> 20) & m_bitMask;
        if (!(bits[a >> 6] >> (a & 63) & 1) || !(bits[b >> 6] >> (b & 63) & 1)) {
            return false;
        }
        return holds(key);
    }
    qsizetype size() const { return m_words.size(); }
    bool isEmpty() const { return m_words.isEmpty(); }
    QStringList::const_iterator begin() const { return m_words.cbegin(); }
    QStringList::const_iterator end() const { return m_words.cend(); }

private:
    struct Slot
    {
        /// The entry's index plus one; 0 marks an empty slot.
        quint32 entry = 0;
        quint32 tag = 0;
    };

    Q_NEVER_INLINE bool holds(const WordKey& key) const
    {
        const Slot* slots = m_slots.data();
        const quint32 tag = quint32(key.hash);
        for (quint64 s = (key.hash >> 40) & m_slotMask;; s = (s + 1) & m_slotMask) {
            const Slot& slot = slots[s];
            if (slot.entry == 0) {
                return false;
            }
            if (slot.tag == tag) {
                const QString& entry = m_words.at(slot.entry - 1);
                if (entry.size() == key.text.size() && std::equal(key.text.begin(), key.text.end(), entry.begin())) {
                    return true;
                }
            }
        }
    }
    void place(qsizetype index, quint64 h)
    {
        Slot* slots = m_slots.data();
        quint64 s = (h >> 40) & m_slotMask;
        while (slots[s].entry != 0) {
            s = (s + 1) & m_slotMask;
        }
        slots[s] = { quint32(index + 1), quint32(h) };
        const quint64 a = h & m_bitMask;
        const quint64 b = (h >> 20) & m_bitMask;
        m_bits[a >> 6] |= quint64(1) << (a & 63);
        m_bits[b >> 6] |= quint64(1) << (b & 63);
    }
    void rebuild()
    {
        std::size_t slots = 16;
        while (qsizetype(slots) < m_words.size() * 2) {
            slots *= 2;
        }
        // 16 bits per slot pair: two of them set per entry.
        m_slots.assign(slots, Slot {});
        m_slotMask = slots - 1;
        m_bits.assign(slots / 8, 0);
        m_bitMask = slots * 8 - 1;
        for (qsizetype k = 0; k < m_words.size(); ++k) {
            place(k, hashWord(m_words.at(k)));
        }
    }

    QStringList m_words;
    std::vector<Slot> m_slots;
    // An empty set has one word of bits, none set, so that a lookup needs no test for emptiness.
    std::vector<quint64> m_bits = std::vector<quint64>(1, 0);
    quint64 m_slotMask = 0;
    quint64 m_bitMask = 63;
};

/// A list of word endings, asked by the word's last letter: the rules ask long lists of endings about every
/// capitalised word, and most endings cannot match its last letter.
class Endings
{
public:
    Endings(std::initializer_list<QString> endings)
    {
        // By the last two letters, unless an ending is shorter.
        m_lastTwo = std::all_of(endings.begin(), endings.end(), [](const QString& end) { return end.size() >= 2; });
        qsizetype index = 0;
        for (const QString& end : endings) {
            m_byLast[bucket(end)].push_back({ end, index++ });
        }
    }

    /// The first ending in the list's order that `word` ends in and `accept(ending, index)` takes, or null.
    template<typename Accept> const QString* first(QStringView word, Accept accept) const
    {
        if (word.size() < (m_lastTwo ? 2 : 1)) {
            return nullptr;
        }
        for (const Entry& e : m_byLast[bucket(word)]) {
            if (endsIn(word, e.end) && accept(e.end, e.index)) {
                return &e.end;
            }
        }
        return nullptr;
    }
    const QString* first(QStringView word) const
    {
        return first(word, [](const QString&, qsizetype) { return true; });
    }
    /// Whether `word` ends in one of the endings with at least `before` letters ahead of it.
    bool any(QStringView word, qsizetype before = 0) const
    {
        return first(word, [&word, before](const QString& end, qsizetype) {
            return word.size() >= end.size() + before;
        }) != nullptr;
    }
    /// The length of the longest ending that `word` has with at least `before` letters ahead of it; 0 when none.
    qsizetype longest(QStringView word, qsizetype before = 0) const
    {
        qsizetype most = 0;
        first(word, [&word, before, &most](const QString& end, qsizetype) {
            if (word.size() >= end.size() + before) {
                most = std::max(most, end.size());
            }
            return false;
        });
        return most;
    }

private:
    struct Entry
    {
        QString end;
        qsizetype index;
    };
    std::size_t bucket(QStringView word) const
    {
        const char16_t last = word.back().unicode();
        return (m_lastTwo ? last * 31u + word[word.size() - 2].unicode() : last) & 127u;
    }
    bool m_lastTwo = false;
    std::array<std::vector<Entry>, 128> m_byLast;
};

/// The word lists shipped as resources: one entry per line, lower case, "#" starts a comment line.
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

WordSet wordSet(const char16_t* list)
{
    WordSet set;
    for (const QString& w : QString::fromUtf16(list).split(u' ', Qt::SkipEmptyParts)) {
        set.insert(w);
    }
    return set;
}

enum Language
{
    english,
    german,
    french,
    spanish,
    languageCount,
};

/// The grammar words of one language that the rules below lean on. Names themselves live in the
/// gazetteer files; these small closed lists are the language's function words.
struct Profile
{
    WordSet greetings;
    WordSet titles;
    /// Articles and possessives: a capitalised word after them is a thing ("the Frank feedback").
    WordSet determiners;
    WordSet placePrepositions;
    /// Prepositions after which an unknown name is mostly a firm's ("at Hooli", "chez Hooli").
    WordSet organizationPrepositions;
    /// Words after which two unknown capitalised words are mostly someone's name ("copy Aoife Brennan").
    WordSet personCues;
    /// Lower-case words that may join the parts of a place or organisation name ("of", "de la").
    WordSet connectors;
    /// Capitalised words that start sentences or name other things than people and places.
    WordSet stopWords;
    /// Whether capitals mark names at all: in German every noun has one.
    bool capitalsMarkNames = true;
    /// Lower-case nouns right before a name that make it a firm's ("the company Hooli", "la empresa Hooli").
    WordSet organizationCues = {};
    /// Verbs right after two capitalised words that make them someone's name ("Aoife Brennan said").
    WordSet personFollowers = {};
    /// Nouns that say a town's name follows ("the town of Ludlow", "la ville de Vierzon", "die Stadt Weiden").
    WordSet placeCues = {};
};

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
            wordSet(u"herr herrn frau fräulein dr dr. prof prof. professor professorin"),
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
            wordSet(u"m m. mme mme. mlle mlle. monsieur madame mademoiselle dr dr. docteur pr pr. professeur maître"),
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
            wordSet(u"sr sr. sra sra. srta srta. señor señora señorita don doña dr dr. dra dra. doctor doctora"),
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

/// Legal forms and words that end organisation names, as written (case matters: "AS" and "SE" are
/// forms, "as" and "se" are particles; "plc" is written in lower case too).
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
        u"Co-operative Co-op Cooperative Collective");
    return set;
}

/// Words that make a name an institution's: "University of Bristol", "Hôpital Saint-Louis".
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
        u"consultorio");
    return set;
}

/// German joins the kind of a firm to its name: "Kreissparkasse", "Genossenschaftsbank"; `german` whether the text
/// is German, as English surnames end the same way ("Marchbank", "Fairservice").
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
        u"kurier"_qs };
    return compoundEnds.any(lower.text, 3);
}

struct Lexicon
{
    /// Given names that only the lists of births abroad, of names given in other countries or the romanisations of
    /// Chinese and Korean names hold, and no dictionary: families' names from many origins, read as given names where a
    /// name's place asks for one, while the rules for names no list knows read them still.
    /// Chinese and Korean given names as their romanisations spell them.
    WordSet eastAsian = readList(u"given-names-east-asia.txt"_qs);
    WordSet abroad = readList(u"given-names-europe.txt"_qs)
                         .unite(eastAsian)
                         .unite(readList(u"given-names-proper.txt"_qs))
                         .unite(readList(u"given-names-faker.txt"_qs));
    WordSet givenWords = readList(u"given-names-words.txt"_qs);
    WordSet commonGiven = readList(u"given-names.txt"_qs);
    /// Less common given names: alone at the start of a sentence or a quotation they are more often
    /// a product's or a project's name ("Orion launch") than someone's. A name the common list holds too is
    /// common, whatever other list also has it.
    WordSet rareGiven = [this] {
        WordSet rare;
        WordSet listed = readList(u"given-names-more.txt"_qs);
        listed.unite(readList(u"given-names-world.txt"_qs));
        listed.unite(abroad);
        for (const QString& name : listed) {
            if (!commonGiven.contains(name)) {
                rare.insert(name);
            }
        }
        // "Dougie", "Jonno", "Robbo": English short forms make a given name familiar by an ending, doubling a final
        // consonant before it, which no list of births holds; a form that is a word of any of the languages
        // ("patty", "johnny") stays the word.
        const WordDictionary& dictionary = WordDictionary::shipped();
        WordSet bases = readList(u"given-names-more.txt"_qs);
        bases.unite(commonGiven);
        for (const QString& name : bases) {
            if (name.size() < 3 || name.size() > 6
                || !std::all_of(name.begin(), name.end(), [](QChar c) { return c >= u'a' && c <= u'z'; })) {
                continue;
            }
            const QChar last = name.back();
            const bool vowelEnd = QStringView(u"aeiouy").contains(last);
            if (vowelEnd) {
                continue;
            }
            QStringList forms = { name + u"ie"_qs };
            if (name.size() <= 4 && QStringView(u"aeiou").contains(name[name.size() - 2])) {
                forms << name + last + u"ie"_qs << name + last + u"o"_qs;
            }
            for (const QString& form : forms) {
                if (!listed.contains(form) && !commonGiven.contains(form) && dictionary.spellings(form) == 0) {
                    rare.insert(form);
                }
            }
        }
        return rare;
    }();
    /// Every given name, those that are also words and the less common ones included.
    WordSet given = WordSet(commonGiven).unite(givenWords).unite(rareGiven);
    WordSet family = readList(u"surnames.txt"_qs).unite(readList(u"surnames-more.txt"_qs));
    /// The towns of the general gazetteer, whose single words are a weaker sign than the lists above: many are
    /// also someone's name or a firm's, so they are read as towns only where nothing else a run says names it.
    WordSet worldPlaces = readList(u"places-world.txt"_qs);
    WordSet places = [this] {
        WordSet all = readList(u"places.txt"_qs).unite(readList(u"places-more.txt"_qs));
        // A name of several words ("Miranda de Ebro") is matched only whole, which no other reading shares.
        for (const QString& place : worldPlaces) {
            if (place.contains(u' ')) {
                all.insert(place);
            }
        }
        return all;
    }();
    /// Towns whose names are also words: places only right after a place preposition.
    WordSet placeWords = readList(u"places-words.txt"_qs);
    /// Towns anywhere whose names are only common words ("Tulle", "Cedar Rapids"): never a town's reading of their own,
    /// only what keeps one where common words after a place's preposition would be read as a screen or a plan.
    WordSet townsNamedByWords = readList(u"places-world-words.txt"_qs);
    /// Towns of the general gazetteer named like less common given names ("Clifton", "Richmond"): towns only right
    /// after a preposition of where something is.
    WordSet townsNamedLikePeople = readList(u"places-world-people.txt"_qs);
    WordSet organizations = readList(u"organizations.txt"_qs);
    /// Products, software and the words that number a part of a plan: never a person or a place.
    WordSet neverNames = readList(u"never-names.txt"_qs);
    /// Nouns German uses without an article after a preposition ("in Ordnung", "aus Holz").
    WordSet bareNounsGerman = readList(u"nouns-bare-de.txt"_qs);
    /// The last five letters of those nouns, which most words' ends are not.
    WordSet bareNounTailsGerman = [this] {
        WordSet tails;
        for (const QString& noun : bareNounsGerman) {
            if (noun.size() >= 5) {
                tails.insert(noun.right(5));
            }
        }
        return tails;
    }();
    /// The first words of the places named with several words, and the most words such a name has
    /// ("neumarkt" → 4 for "Neumarkt in der Oberpfalz").
    QHash<QString, qsizetype> placeOpenings = [this] {
        QHash<QString, qsizetype> openings;
        for (const QString& place : places) {
            if (const qsizetype blank = place.indexOf(u' '); blank > 0) {
                qsizetype& most = openings[place.left(blank)];
                most = std::max(most, place.count(u' ') + 1);
            }
        }
        return openings;
    }();
    /// The same first words, asked without building a string.
    WordSet placeOpeningWords = [this] {
        WordSet words;
        for (auto it = placeOpenings.cbegin(); it != placeOpenings.cend(); ++it) {
            words.insert(it.key());
        }
        return words;
    }();
};

const Lexicon& lexicon()
{
    static const Lexicon l;
    return l;
}

/// "St.", "Hann.": the abbreviated first words of the places in the gazetteers ("hann. münden"), whose full
/// stop ends no sentence.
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

bool isPlaceAbbreviation(const WordKey& lower)
{
    return placeAbbreviations().contains(lower);
}

/// Whether a word in lower case, with a full stop after it, may be a title, a legal form, a kind of firm or a
/// place's first word ("prof.", "Corp.", "Gebr.", "Hann."): most words before a full stop simply end a sentence.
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

struct Word
{
    qsizetype start = 0;
    /// End of the word as a name: without a possessive "'s".
    qsizetype end = 0;
    /// End of the word as written, possessive included.
    qsizetype writtenEnd = 0;
    /// The word as written (`start` to `end`) and in lower case: views into the text and its lower-case copy.
    QStringView text;
    WordKey lower;
    bool capitalised = false;
    /// The word follows a sentence end (or starts the text), where capitals say little.
    bool sentenceStart = false;
    bool possessive = false;
    /// A single capital with its full stop ("F." in "John F. Kennedy").
    bool initial = false;
    /// What the ending says, once a rule has asked (-1 until then): the rules ask about a word many times.
    mutable signed char nounEnding = -1;
    mutable signed char townEnding = -1;
    /// Whether the word is in any name list, once a rule has asked (-1 until then).
    mutable signed char listedAsName = -1;
    /// Whether the word names a kind of firm or body ("Bank", "Stadtwerke"), once a rule has asked.
    mutable signed char organizationHead = -1;
    /// Whether the text's language counts the word as a title or a stop word, once a rule has asked.
    mutable signed char title = -1;
    mutable signed char stop = -1;
    /// Whether the word may be a German town's name rather than a noun, once a rule has asked.
    mutable signed char germanTown = -1;
    /// Whether the word as written is a legal form or a word that ends firms' names ("GmbH", "Logistik").
    mutable signed char suffix = -1;
};

/// A word that is no word of the text, made to ask the rules about a part of one ("Welzhausens" without its "s").
Word partOfWord(QStringView text, QStringView lower)
{
    Word w;
    w.text = text;
    w.lower = wordKey(lower);
    w.capitalised = true;
    return w;
}

inline bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'’';
}

inline bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    }
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

/// A text's words in a plain array: the rules ask for words by index millions of times per text.
class WordList
{
public:
    void reserve(qsizetype n) { m_words.reserve(std::size_t(n)); }
    /// A new word at the end, to be filled in place.
    Word& add() { return m_words.emplace_back(); }
    void clear() { m_words.clear(); }
    qsizetype size() const { return qsizetype(m_words.size()); }
    bool isEmpty() const { return m_words.empty(); }
    const Word& operator[](qsizetype k) const { return m_words.data()[k]; }
    const Word* begin() const { return m_words.data(); }
    const Word* end() const { return m_words.data() + m_words.size(); }

private:
    std::vector<Word> m_words;
};

/// A text's words and the lower-case copy of the text that their `lower` views point into.
struct Split
{
    WordList words;
    /// The text with every word in lower case, and what stands between the words as written: the words of a run
    /// that stand a blank apart are their phrase here without joining them.
    QString lower;
    /// The lower case of the few words whose lower case is longer or shorter than they are ("İ").
    QList<QString> odd;
};

/// What splitting asks of a character: the answers for the first 256 are looked up, not computed.
enum CharacterClass : quint8
{
    wordCharacter = 1,
    digit = 2,
    upper = 4,
    letter = 8,
    nonSpacingMark = 16,
};

inline quint8 classify(QChar c)
{
    return (isWordCharacter(c) ? wordCharacter : 0) | (c.isDigit() ? digit : 0) | (c.isUpper() ? upper : 0)
        | (c.isLetter() ? letter : 0) | (c.category() == QChar::Mark_NonSpacing ? nonSpacingMark : 0);
}

const std::array<quint8, 256>& latin1Classes()
{
    static const std::array<quint8, 256> table = [] {
        std::array<quint8, 256> t {};
        for (std::size_t u = 0; u < t.size(); ++u) {
            t[u] = classify(QChar(char16_t(u)));
        }
        return t;
    }();
    return table;
}

/// `reuse`: the split of an earlier text, whose buffers take this one's words instead of new ones.
Split words(const QString& text, const Profile& profile, Split&& reuse = {})
{
    Split split = std::move(reuse);
    split.words.clear();
    split.odd.clear();
    const qsizetype size = text.size();
    split.lower.resize(size);
    QChar* const lowered = split.lower.data();
    // The Latin-1 letters that fill most texts are lowered here at once, the others word by word below: the general
    // case mapping costs more than the rest of splitting a text into words.
    {
        const char16_t* from = reinterpret_cast<const char16_t*>(text.constData());
        char16_t* to = reinterpret_cast<char16_t*>(lowered);
        static const std::array<char16_t, 256> latin1Lower = [] {
            std::array<char16_t, 256> t {};
            for (std::size_t u = 0; u < t.size(); ++u) {
                const bool capital = (u >= u'A' && u <= u'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7);
                t[u] = char16_t(capital ? u + 0x20 : u);
            }
            return t;
        }();
        const char16_t* table = latin1Lower.data();
        // Four ASCII units at a time, each lane's capital told by two sums whose top bits say whether the unit
        // lies at or above "A" and above "Z"; a group with any other unit goes through the table.
        constexpr quint64 lanes = 0x0001000100010001ull;
        qsizetype k = 0;
        for (; k + 4 <= size; k += 4) {
            quint64 v;
            std::memcpy(&v, from + k, sizeof v);
            if (v & (0xFF80 * lanes)) {
                for (qsizetype u = k; u < k + 4; ++u) {
                    to[u] = from[u] < 0x100 ? table[from[u]] : from[u];
                }
                continue;
            }
            const quint64 capital = (v + (0x80 - u'A') * lanes) & ~(v + (0x80 - u'Z' - 1) * lanes) & (0x80 * lanes);
            v |= capital >> 2;
            std::memcpy(to + k, &v, sizeof v);
        }
        for (; k < size; ++k) {
            const char16_t u = from[k];
            to[k] = u < 0x100 ? table[u] : u;
        }
    }
    const std::array<quint8, 256>& latin1 = latin1Classes();
    const auto classOf = [&latin1](QChar c) {
        return c.unicode() < 0x100 ? latin1[c.unicode()] : classify(c);
    };
    // `word.toLower()` at the word's own place in the copy.
    const auto lowerCase = [&text, &split, lowered](qsizetype from, qsizetype to, bool beyondLatin1) {
        for (qsizetype k = from; beyondLatin1 && k < to; ++k) {
            if (text[k].unicode() >= 0x100) {
                const QString whole = text.mid(from, to - from).toLower();
                if (whole.size() != to - from) {
                    split.odd.append(whole);
                    return QStringView(split.odd.constLast());
                }
                std::copy(whole.cbegin(), whole.cend(), lowered + from);
                break;
            }
        }
        return QStringView(lowered + from, to - from);
    };
    // The lower case of a word with the full stop at `dot` after it.
    const auto withDot = [&split, lowered](QStringView lower, qsizetype dot) {
        if (lower.data() + lower.size() == lowered + dot) {
            return QStringView(lower.data(), lower.size() + 1);
        }
        split.odd.append(lower.toString() + u'.');
        return QStringView(split.odd.constLast());
    };
    WordList& out = split.words;
    out.reserve(text.size() / 4 + 1);
    bool sentenceStart = true;
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text[i];
        const quint8 first = classOf(c);
        if (!(first & wordCharacter) || (c.unicode() >= 0x80 && (first & nonSpacingMark))) {
            if (c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u':' || c == u';' || c == u'"' || c == u'('
                || c == u'¡' || c == u'¿') {
                sentenceStart = true;
            }
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        // The classes of the word's characters or'ed together.
        quint8 classes = first;
        // Every character of the word or'ed together: whether any lies beyond Latin-1, which only the general case
        // mapping lowers.
        char16_t letters = c.unicode();
        // The first apostrophe inside the word: no other rule puts one there.
        qsizetype innerApostrophe = -1;
        // Inner apostrophes and hyphens stay in the word ("O'Brien", "Saint-Louis").
        while (j < size) {
            // Latin-1 letters and digits, most of any word, in a loop of their own whose state stays in registers.
            {
                quint8 runClasses = 0;
                char16_t runLetters = 0;
                for (char16_t u; j < size && (u = text[j].unicode()) < 0x100 && (latin1[u] & wordCharacter); ++j) {
                    runClasses |= latin1[u];
                    runLetters |= u;
                }
                classes |= runClasses;
                letters |= runLetters;
            }
            if (j >= size) {
                break;
            }
            const QChar d = text[j];
            const quint8 inner = classOf(d);
            if (inner & wordCharacter) {
                classes |= inner;
                letters |= d.unicode();
                ++j;
            } else if ((isApostrophe(d) || d == u'-') && j + 1 < size && (classOf(text[j + 1]) & letter)) {
                if (innerApostrophe < 0 && isApostrophe(d)) {
                    innerApostrophe = j;
                }
                letters |= d.unicode() | text[j + 1].unicode();
                j += 2;
            } else {
                break;
            }
        }
        // Abbreviations made of letters and full stops are one word ("S.A.", "S.L.", "e.V.").
        while (j + 1 < size && text[j] == u'.' && (classOf(text[j + 1]) & letter)
            && (j + 2 == size || text[j + 2] == u'.' || !(classOf(text[j + 2]) & letter))) {
            letters |= text[j + 1].unicode();
            j += 2;
        }
        const bool beyondLatin1 = letters >= 0x100;
        const bool hasDigit = classes & digit;
        // An elided article or preposition is a word of its own ("l'Université", "d'Annecy").
        if (const qsizetype apostrophe
            = innerApostrophe >= 0 && innerApostrophe < std::min(j, i + 3) ? innerApostrophe : -1;
            apostrophe > 0 && apostrophe + 1 < j && text[apostrophe + 1].isLetter()
            && QStringList({ u"l"_qs, u"d"_qs, u"qu"_qs }).contains(text.mid(i, apostrophe - i).toLower())) {
            Word& elided = out.add();
            elided.start = i;
            elided.end = apostrophe;
            elided.writtenEnd = apostrophe;
            elided.text = QStringView(text).sliced(i, apostrophe - i);
            elided.lower = wordKey(lowerCase(i, apostrophe, beyondLatin1));
            elided.sentenceStart = sentenceStart;
            sentenceStart = false;
            i = apostrophe + 1;
            continue;
        }
        Word& w = out.add();
        w.start = i;
        w.end = j;
        w.writtenEnd = j;
        w.text = QStringView(text).sliced(i, j - i);
        w.sentenceStart = sentenceStart;
        // Most words are plain lower-case ones, which no rule asks about beyond their lower case.
        const bool plain
            = !(first & upper) && (j == size || text[j] != u'.') && !(j - i > 2 && isApostrophe(text[j - 2]));
        if (plain) {
            w.lower = wordKey(lowerCase(i, j, beyondLatin1));
            sentenceStart = false;
            i = j;
            continue;
        }
        // Codes such as "GB87" or "A1" are no names, whatever their capitals.
        w.capitalised = (first & upper) && !hasDigit;
        QStringView lower = lowerCase(i, j, beyondLatin1);
        w.lower = wordKey(lower);
        bool dotIsPartOfWord = false;
        if (j < text.size() && text[j] == u'.') {
            const bool abbreviation = indexOfChar(w.text, u'.') >= 0;
            const bool initial = w.text.size() == 1 && c.isUpper();
            bool known = false;
            std::optional<WordKey> dotted;
            if (mayBeAbbreviation(w.lower)) {
                dotted = wordKey(withDot(lower, j));
                known = profile.titles.contains(*dotted)
                    || organizationSuffixes().contains(QStringView(text).sliced(i, j + 1 - i))
                    || organizationHeads().contains(*dotted) || isPlaceAbbreviation(*dotted);
            }
            if (abbreviation || initial || known) {
                if (!dotted) {
                    dotted = wordKey(withDot(lower, j));
                }
                dotIsPartOfWord = true;
                w.initial = initial && !profile.titles.contains(*dotted);
                ++j;
                w.text = QStringView(text).sliced(i, j - i);
                lower = dotted->text;
                w.lower = *dotted;
                w.end = j;
            }
        }
        const qsizetype len = w.text.size();
        if (len > 2 && isApostrophe(w.text[len - 2]) && (w.text[len - 1] == u's' || w.text[len - 1] == u'S')) {
            w.possessive = true;
            w.end -= 2;
            w.text.chop(2);
            w.lower = wordKey(lower.chopped(2));
        }
        w.writtenEnd = j;
        const bool sentenceEnds = dotIsPartOfWord && !w.initial && !profile.titles.contains(w.lower)
            && !organizationSuffixes().contains(w.text) && !organizationHeads().contains(w.lower)
            && !isPlaceAbbreviation(w.lower);
        // The full stop of a title or an initial ends no sentence; that of "Ltd." may, which a
        // capitalised word after it shows anyway.
        sentenceStart = false;
        if (sentenceEnds) {
            sentenceStart = true;
        }
        i = j;
    }
    return split;
}

/// Whether any UTF-16 unit of `text` is a surrogate, four units at a time: asked of a whole stretch of text.
bool hasSurrogate(QStringView text)
{
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    constexpr quint64 lanes = 0x0001000100010001ull;
    qsizetype k = 0;
    for (; k + 4 <= n; k += 4) {
        quint64 v;
        std::memcpy(&v, p + k, sizeof v);
        // A lane is zero where its unit lies in D800..DFFF.
        const quint64 x = (v & (0xF800 * lanes)) ^ (0xD800 * lanes);
        if ((x - lanes) & ~x & (0x8000 * lanes)) {
            return true;
        }
    }
    for (; k < n; ++k) {
        if ((p[k] & 0xF800) == 0xD800) {
            return true;
        }
    }
    return false;
}

/// Only blanks, "&" or a hyphen between two words of one name.
bool joinable(const QString& text, qsizetype from, qsizetype to)
{
    if (to - from < 1 || to - from > 3) {
        return false;
    }
    bool blank = false;
    bool other = false;
    for (qsizetype k = from; k < to; ++k) {
        if (text[k] == u' ') {
            blank = true;
        } else if (text[k] != u'&' && text[k] != u'-') {
            return false;
        } else {
            other = true;
        }
    }
    // "Mrs Ezeagwu   Head teacher: …": three blanks set a form's fields apart, where two are a slip ("Bad  Wildungen").
    return (blank && (other || to - from <= 2)) || to - from == 1;
}

/// How much of a text speaks for each of the four languages: the function words of each, and the letters and marks
/// only one of them writes ("¿", "ñ", "ß", "ç").
std::array<int, languageCount> languageEvidence(const QString& text, const WordList& all)
{
    static const std::array<WordSet, languageCount> marks = {
        wordSet(u"the and of to is are was with for you this that please mr mrs ms today tomorrow will"),
        wordSet(u"der die das und ist sind mit für sie wir ich nicht bitte auf den dem herr frau heute morgen "
                u"wird hat es im am zum zur vor um gibt bei von aus"),
        wordSet(u"le la les et est sont avec pour vous nous je ne pas au aux du des monsieur madame mme "
                u"aujourd demain sera une qui dans chez mais très aussi cette il elle ils ont depuis"),
        wordSet(u"el la los las y es son con para usted nosotros yo no por del señor señora sr sra hoy mañana "
                u"será una que desde hasta pero muy también está están hay al lo"),
    };
    std::array<int, languageCount> counts {};
    for (const Word& w : all) {
        for (int l = 0; l < languageCount; ++l) {
            counts[l] += marks[l].contains(w.lower) ? 1 : 0;
        }
    }
    // A short text has few function words, and those it has are often shared ("la", "a"): its letters tip the scale.
    for (const QChar c : text) {
        const char16_t u = c.toLower().unicode();
        counts[german] += (u == u'ä' || u == u'ö' || u == u'ü' || u == u'ß') ? 1 : 0;
        counts[french] += (u == u'è' || u == u'ê' || u == u'ç' || u == u'à' || u == u'ù' || u == u'â' || u == u'î'
                              || u == u'ô' || u == u'œ' || u == u'ë' || u == u'ï')
            ? 1
            : 0;
        counts[spanish] += (u == u'ñ' || u == u'¿' || u == u'¡' || u == u'á' || u == u'í' || u == u'ó') ? 1 : 0;
    }
    return counts;
}

/// The language the text is most likely written in when the identifier could not tell: the one its function words
/// and letters speak for most, English when nothing does.
Language guessLanguage(const QString& text, const WordList& all)
{
    const std::array<int, languageCount> counts = languageEvidence(text, all);
    int best = english;
    for (int l = 1; l < languageCount; ++l) {
        if (counts[l] > counts[best]) {
            best = l;
        }
    }
    return Language(best);
}

std::optional<Language> knownLanguage(const QString& code)
{
    const QString base = code.left(2).toLower();
    if (base == u"en") {
        return english;
    }
    if (base == u"de") {
        return german;
    }
    if (base == u"fr") {
        return french;
    }
    if (base == u"es") {
        return spanish;
    }
    return std::nullopt;
}

/// Words of a text joined by blanks in lower case: a view into the text's lower-case copy when they stand a blank
/// apart there, else joined here.
struct Phrase : WordKey
{
    QString joined;
};

/// Whether `text` holds a multiplication sign, or an "x" between blanks, that may count an item: the characters
/// are searched for, which is much faster than reading every word.
bool mayCountItems(QStringView text)
{
    if (text.indexOf(QChar(u'\u00d7')) >= 0) {
        return true;
    }
    for (const char16_t x : { u'x', u'X' }) {
        for (qsizetype at = text.indexOf(x, 1); at > 0 && at + 1 < text.size(); at = text.indexOf(x, at + 1)) {
            if (text[at - 1] == u' ' && text[at + 1] == u' ') {
                return true;
            }
        }
    }
    return false;
}

class Tagger
{
public:
    /// `scratch`: the split of an earlier tagger (`takeSplit`), whose buffers this one reuses.
    Tagger(const QString& text, const QString& language, Split&& scratch = {})
        : m_text(text)
    {
        // Without a language from the identifier, the text's own function words pick one.
        std::optional<Language> chosen = knownLanguage(language);
        Split provisional;
        if (!chosen) {
            provisional = words(text, profiles()[english], std::move(scratch));
            chosen = guessLanguage(text, provisional.words);
        }
        m_language = *chosen;
        m_profile = &profiles()[*chosen];
        m_split = *chosen == english && !provisional.words.isEmpty() ? std::move(provisional)
                                                                     : words(text, *m_profile, std::move(scratch));
    }

    /// The tagger's split, for the next tagger to reuse; this one is done with.
    Split takeSplit() { return std::move(m_split); }

    QList<NameToken> tokens() const
    {
        QList<NameToken> out;
        qsizetype i = 0;
        while (i < m_words.size()) {
            if (!m_words[i].capitalised) {
                if (lowerCaseName(i)) {
                    out.append({ m_words[i].start, m_words[i].end, { { NameTag::personalName, 0.76 } } });
                }
                ++i;
                continue;
            }
            if (const auto [from, to] = bodyNamedByItsLine(i); to > from) {
                // "★★★★★ — Bridie Mac's, Quay Street": a shop named in the possessive keeps it in its name.
                const Word& last = m_words[to - 1];
                const bool shopsPossessive
                    = last.possessive && last.writtenEnd < m_text.size() && m_text[last.writtenEnd] == u',';
                out.append({ m_words[from].start, shopsPossessive ? last.writtenEnd : last.end,
                    { { NameTag::organizationName, 0.8 } } });
                i = to;
                continue;
            }
            const qsizetype next = tagRunAt(i, out);
            i = std::max(next, i + 1);
        }

        joinVietnameseFamilies(out);
        joinCatalanSurnames(out);
        dropSpanishCourtesyInitials(out);
        addListedPeople(out);
        addPeopleAfterHeaderLabels(out);
        addSpeakersMentionsAndMailboxes(out);
        addPeopleSaidToBeThemselves(out);
        addPeoplePraisedFor(out);
        addPeopleOfATeamWhoAct(out);
        addOwnersOfPersonalThings(out);
        addPeopleARoleIsGivenTo(out);
        addPeopleNamedInFull(out);
        addPeopleWhoIntroduceThemselves(out);
        dropLetterheadKinds(out);
        addSignersFirms(out);
        addFirmsSignedAfterARole(out);
        splitFirmsOffSomeoneNamed(out);
        addFirmsOfSomeoneNamed(out);
        addFirmsDealtWithByTheirWords(out);
        addFirmsOfWhatOnlyFirmsHave(out);
        addGermanFirmsDealingWithoutArticle(out);
        addFirmsSigningAsTheirTeam(out);
        addFirmsOfDeliveryNotes(out);
        addFirmsDeliveriesAreFor(out);
        addShopsNamedAfterTheirKeeper(out);
        addVenuesOfEvents(out);
        addVenuesNamedByTheirKind(out);
        addFirmsThatDealInCommonWords(out);
        dropFeastsReadAsFirms(out);
        addCouncilsThatWrite(out);
        addGermanClubsNamedByTheirKind(out);
        addGermanSchoolsNamedAfterSomeone(out);
        addFirmsThatSign(out);
        addBandsNamedWithTheirArticle(out);
        addFirmsThatOrderOrBill(out);
        dropQuestionsVerb(out);
        addFirmsAfterKindLabels(out);
        addFirmsListedWithFirms(out);
        retagPlacesListedWithFirms(out);
        addFirmsCalledThey(out);
        addFirmsKnownAsTheirLot(out);
        addFirmsSpeakingForThemselves(out);
        addFirmsHeadedByTheirKind(out);
        addFirmsThatAreChased(out);
        addFirmsSaidToBeSomeones(out);
        addClientsOfAStudio(out);
        addFirmsAfterTheirKind(out);
        addClientsNamedWithCommonWords(out);
        addInstitutionsNamedAfterSaints(out);
        addFirmsADocumentOpensWith(out);
        addShopsNamedInThePossessive(out);
        addFirmsAtTheirAddress(out);
        addFirmsOfMeetingsAndParcels(out);
        addFriendsOfAPlace(out);
        addFirmsSomeoneIsFrom(out);
        addFirmsThingsComeFrom(out);
        addBodiesOfTheirVolunteers(out);
        joinFirmsReadAsATown(out);
        joinCompassPointsToBodies(out);
        joinFirmsNamedWithEn(out);
        addFirmsOfSignatureLines(out);
        readPlacesBesideAFirmsKind(out);
        dropRoomsNamedByTheirArticle(out);
        dropTrackersLabels(out);
        addKitchensOfMenus(out);
        dropServiceKindsBeforeCoinedNames(out);
        dropKindsBeforeNamesOfTheirOwnKind(out);
        dropLegalFormsThatOpenCodes(out);
        addFirmsOfLetterheadsBeforeADash(out);
        addFirmsThatReplyToReviews(out);
        readLetterheadPracticesAsTheirDoctor(out);
        dropKindsNamedOnlyByAnAdjective(out);
        dropGermanKindsDescribedWhere(out);
        dropWhatAnArticleCounts(out);
        dropRoomsALineOffers(out);
        dropRoomsListedUnderTheirLabel(out);
        dropWorksOfAProgramme(out);
        dropNamesGivenToThings(out);
        dropNamesARoomIsGiven(out);
        dropCodeNamesOfProjects(out);
        dropPiecesBeingRehearsed(out);
        dropItemsOfAPriceList(out);
        dropTownsAThingIsNamedAfter(out);
        dropWhatParaAndPorLeadTo(out);
        dropSpanishTownsNoPrepositionLeadsTo(out);
        dropLanguagesSpokenOrWritten(out);
        dropSaintsDays(out);
        dropColoursNamedAfterTowns(out);
        dropWordsATitleJoinsByTo(out);
        dropItemsOfTrackerLists(out);
        dropDishesOfMeals(out);
        dropDepartmentsSignedIn(out);
        dropDepartmentsOfAPublicBody(out);
        dropFeaturesThatFail(out);
        dropCoursesNamedByWhatTheyTeach(out);
        dropTownsGivenAsNames(out);
        dropStreetsReadAsFirms(out);
        out.removeIf([this](const NameToken& t) {
            return !t.hypotheses.isEmpty() && t.hypotheses.first().tag != NameTag::placeName && counted(t.start);
        });
        for (NameToken& t : out) {
            if (!t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::personalName
                && (endsInLetters(t) || capitalInside(t))) {
                // Only as sure as the reading as someone was: products end in letters too ("Power BI", "Smart TV").
                t.hypotheses.first().tag = NameTag::organizationName;
            }
        }
        // "las reservas llegan por TheFork", "die Tickets in ServiceNow": a word with a capital inside is a product's
        // or a tool's, which no town writes; a firm left for another ("moved from BrightPath to NovaTech") is where
        // someone worked.
        const auto writtenLikeAProduct = [this](const NameToken& t) {
            return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::placeName && capitalInside(t)
                && !m_lexicon.places.contains(
                    wordKey(QStringView(m_text).sliced(t.start, t.end - t.start).toString().toLower()));
        };
        out.removeIf([&](const NameToken& t) { return writtenLikeAProduct(t) && !movedBetween(wordAt(t.start)); });
        out.removeIf([this](const NameToken& t) { return namedByNoOnesNames(t); });
        out.removeIf([this](const NameToken& t) {
            const qsizetype k = wordAt(t.start);
            return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::placeName && k < m_words.size()
                && m_words[k].start == t.start && m_words[k].end == t.end && hyphenedCommonWords(m_words[k]);
        });
        joinPlacesBySlash(out);
        joinTownsByTheirCountry(out);
        dropFirmsOwnedByTheWriter(out);
        dropPeopleAfterAnArticle(out);
        for (NameToken& t : out) {
            if (writtenLikeAProduct(t)) {
                t.hypotheses = { { NameTag::organizationName, 0.8 } };
            }
        }
        return out;
    }

    /// "our Winter Social", "your Team Plan", "notre Atelier Couture", "unser Hoffest": what a possessive names right
    /// after it is the writer's or the reader's own plan, product, event or team; one writes of a firm by what it is
    /// to one ("our supplier Harbour Foods", "mi gestoría, Asesores Llanos"), not as one's own, or by whom one knows
    /// there ("my Google contact"). German "Ihr" is left out: a letter signs for the firm with it ("Ihr Autohaus
    /// Brenninger").
    void dropFirmsOwnedByTheWriter(QList<NameToken>& out) const
    {
        static const WordSet possessives = wordSet(
            u"our your my their his her its notre votre mon ma mes nos vos leur leurs sa son ses nuestro nuestra "
            u"nuestros nuestras mi mis tu tus su sus unser unsere unseren unserem unserer euer eure mein meine "
            u"meinen dein deine");
        // "my Google contact", "our Deloitte auditors": the people one deals with there, whose firm it stays.
        static const WordSet people = wordSet(
            u"contact contacts colleague colleagues auditor auditors rep reps representative representatives engineer "
            u"engineers consultant consultants adviser advisor advisers advisors partner partners people team friends "
            u"manager managers account");
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
                return false;
            }
            const qsizetype from = wordAt(t.start);
            const qsizetype after = wordAt(t.end);
            if (after < m_words.size() && !m_words[after].capitalised && people.contains(key(m_words[after]))) {
                return false;
            }
            // "Ihr Wolkenfuchs-Team", "meine Siemens-Kollegen": the firm joined to its people signs or is dealt with.
            if (t.end < m_text.size() && m_text[t.end] == u'-') {
                return false;
            }
            return from >= 1 && from < m_words.size() && m_words[from].start == t.start
                && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
                && possessives.contains(key(m_words[from - 1]));
        });
    }

    /// "we finished the Johnnie Walker", "on a revu le Harry Potter", "el Mercedes nuevo": no one writes someone's name
    /// after a definite article, which counts a work, a brand or a character one names; "is that the Oğuz from
    /// the barber's?" singles out one of two people by where they are from; German speech that puts the article before
    /// a first name ("die Anna", "der Jonas") and a family named by its plural ("the Smiths", "les Martin") are left
    /// alone.
    void dropPeopleAfterAnArticle(QList<NameToken>& out) const
    {
        static const WordSet articles = wordSet(u"the le el la");
        static const WordSet singlingOut = wordSet(u"from who whom that of at du de qui que");
        static const WordSet aboutSomeone = wordSet(
            u"biography biographies biopic documentary memoir memoirs portrait story life estate family case trial "
            u"funeral wedding birthday interview statue exhibition retrospective novel novels book books album albums "
            u"film films song songs play plays concert tribute lecture quote quotes years era");
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
                return false;
            }
            const qsizetype from = wordAt(t.start);
            const qsizetype to = wordAt(t.end);
            if (from < 1 || from >= m_words.size() || m_words[from].start != t.start || isTitle(m_words[from])) {
                return false;
            }
            const Word& article = m_words[from - 1];
            if ((article.capitalised && !article.sentenceStart) || !articles.contains(key(article))
                || article.writtenEnd + 1 != t.start) {
                return false;
            }
            // "the Grace Kelly biography", "the Agatha Christie novels": what the article counts is about someone or
            // by them, who keeps the name; "the Lily Rose print" is a print's.
            const bool qualifies = m_language == english && to < m_words.size() && !m_words[to].capitalised
                && m_words[to].start == m_words[to - 1].writtenEnd + 1 && aboutSomeone.contains(key(m_words[to]));
            // "the Ashby Smiths moved away": a family by its plural.
            const QStringView last = lower(m_words[to - 1]);
            const QString singular = last.endsWith(u's') ? last.chopped(1).toString() : QString();
            const bool family = !singular.isEmpty() && m_lexicon.family.contains(wordKey(singular));
            return !qualifies && !family
                && !(to < m_words.size() && !m_words[to].capitalised && singlingOut.contains(key(m_words[to])));
        });
    }

    /// "a Rob Roy for the brave", "unas Patatas Bravas", "ein Pausenbrot", "a Blue Badge": what an indefinite article
    /// counts is one of a kind of thing, a dish, a drink, a car, a pass, never someone, a firm or a town, which are
    /// not counted. English "a" and "an" only in English, where German "an" and Spanish "a" are prepositions before
    /// anyone's name; "a Mr Jones", "ein Herr Brandt" keep the person a title names. English "no" counts none of a
    /// kind the same way ("so no Champagne, sorry"), where Spanish "no" denies a verb.
    void dropWhatAnArticleCounts(QList<NameToken>& out) const
    {
        static const WordSet englishArticles = wordSet(u"a an");
        static const WordSet anyLanguage = wordSet(u"un une una unos unas ein eine einen einem einer eines");
        static const WordSet grammarWords
            = wordSet(u"and or but for with to from of in on at by as is was de del y o e con "
                      u"para por en et ou avec pour du des und oder mit für von aus zu im am");
        out.removeIf([&](const NameToken& t) {
            const qsizetype k = wordAt(t.start);
            if (t.hypotheses.isEmpty() || k < 1 || k >= m_words.size() || m_words[k].start != t.start
                || isTitle(m_words[k])) {
                return false;
            }
            // "a Leeds firm", "a Google engineer": the article counts the word after the name, which the name only
            // qualifies; "a Sarah from billing", "una Marta de contabilidad": someone one knows only by a first name.
            const qsizetype after = wordAt(t.end);
            if (after < m_words.size() && !m_words[after].capitalised && !grammarWords.contains(key(m_words[after]))
                && m_words[after].start == t.end + 1 && m_text[t.end] == u' ') {
                return false;
            }
            if (m_words[k].end == t.end && m_lexicon.commonGiven.contains(key(m_words[k]))) {
                return false;
            }
            const Word& article = m_words[k - 1];
            // A short Spanish line is often taken for English: its "a" follows a word English lacks or shares.
            const bool counts = anyLanguage.contains(key(article))
                || (m_language == english && englishArticles.contains(key(article)) && k >= 2
                    && (spellingsOf(m_words[k - 2]) & (englishWord | spanishWord)) == englishWord)
                || (m_language == english && lower(article) == u"no" && !article.sentenceStart);
            return counts && !article.capitalised && article.writtenEnd + 1 == t.start
                && m_text[article.writtenEnd] == u' ';
        });
    }

    /// "Meeting room Brunel is double-booked; I've moved us to Turing", "ist die Spree frei? Ich brauch einen Raum",
    /// "the screen's dead, Arran is taken and Iona only fits one": where a line speaks of a room or what it holds and
    /// of whether it is free, taken or booked, a lone name of a place given or taken there is another room, read as
    /// a town or as someone named like the island. A town the lists know after its preposition ("a room in Porto is
    /// booked") and a name before the noun it qualifies ("the Leeds office is free") stay.
    void dropRoomsALineOffers(QList<NameToken>& out) const
    {
        static const WordSet rooms = wordSet(u"room rooms salle salles sala salas saal raum räume screen projector "
                                             u"whiteboard webcam beamer leinwand projecteur vidéoprojecteur proyector "
                                             u"pantalla");
        static const WordSet availability = wordSet(u"free frei libre libres disponible disponibles taken booked "
                                                    u"belegt besetzt voll gebucht prise pris occupée réservée réservé "
                                                    u"ocupada ocupado reservada reservado fits double-booked");
        const Lexicon& l = m_lexicon;
        out.removeIf([&](const NameToken& t) {
            const qsizetype k = wordAt(t.start);
            if (t.hypotheses.isEmpty() || k >= m_words.size() || m_words[k].start != t.start || m_words[k].end != t.end
                || (k > 0 && isTitle(m_words[k - 1]))) {
                return false;
            }
            const Word& w = m_words[k];
            const bool listedPlace = l.places.contains(key(w)) || l.worldPlaces.contains(key(w));
            const NameTag tag = t.hypotheses.first().tag;
            if (tag != NameTag::placeName && !(tag == NameTag::personalName && listedPlace)) {
                return false;
            }
            if (listedPlace && k > 0 && m_profile->placePrepositions.contains(key(m_words[k - 1]))) {
                return false;
            }
            if (k + 1 < m_words.size() && !m_words[k + 1].capitalised && m_words[k + 1].start == w.writtenEnd + 1
                && (spellingsOf(m_words[k + 1]) & englishWord) != 0 && m_language == english
                && !m_profile->stopWords.contains(key(m_words[k + 1]))) {
                return false;
            }
            return (saidNearOnItsLine(k, rooms) && saidNearOnItsLine(k, availability))
                || saidToBeFreeOrTaken(k, listedPlace);
        });
    }

    /// Whether only blanks, one or more, stand between words `a` and `b`: no punctuation parts them.
    bool onlyBlanksBetween(qsizetype a, qsizetype b) const
    {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[a].writtenEnd, m_words[b].start - m_words[a].writtenEnd);
        return !gap.isEmpty() && std::all_of(gap.begin(), gap.end(), [](QChar c) { return c == u' '; });
    }

    /// "let's call the new release Lisbon", "rename Galway to something clearer", "wir nennen das Release Lübeck",
    /// "le nom Bordeaux est pris", "we use Brighton as the code name", "the codename for Q3 is Kyoto": a town's name
    /// given to a release, a room or a project is that thing's name, not where anything is. Only where the naming
    /// words stand right around it: a town in its own clause after a verb of calling ("called from Leeds", "I called
    /// the Leeds office") stays.
    void dropTownsGivenAsNames(QList<NameToken>& out) const
    {
        static const WordSet callingVerbs = wordSet(
            u"call calls calling name names naming dub nennen nennt nannten taufen tauft appelle appeler "
            u"appelons appelez appelait baptiser baptise llamar llamamos llamo llamaremos llama llamaban bautizar "
            u"bautizamos");
        static const WordSet renamingVerbs
            = wordSet(u"rename renames renaming renamed umbenennen renommer renomme renommé renombrar renombramos");
        static const WordSet nameNouns = wordSet(u"name names codename code-name codenames nom nombre projektname "
                                                 u"arbeitstitel arbeitsname");
        static const WordSet asWords = wordSet(u"as comme como als");
        static const WordSet copulas = wordSet(u"is was ist war est était es era");
        static const WordSet afterwards = wordSet(
            u"instead too then for because and or but since from nennen taufen lieber seit plutôt depuis mejor desde");
        const Lexicon& l = m_lexicon;
        out.removeIf([&](const NameToken& t) {
            const qsizetype k = wordAt(t.start);
            if (t.hypotheses.isEmpty() || k >= m_words.size() || m_words[k].start != t.start) {
                return false;
            }
            const qsizetype last = wordAt(t.end) - 1;
            const Word& w = m_words[k];
            const NameTag tag = t.hypotheses.first().tag;
            const bool listedPlace = l.places.contains(key(w)) || l.worldPlaces.contains(key(w));
            if (tag != NameTag::placeName && !(tag == NameTag::personalName && listedPlace)) {
                return false;
            }
            // "Le nom Bordeaux", "der Projektname Bremen", "the name Leeds", "rename Galway to…".
            // German writes its nouns with their capitals.
            const bool german = !m_profile->capitalsMarkNames;
            if (k >= 1 && onlyBlanksBetween(k - 1, k)
                && (!m_words[k - 1].capitalised || m_words[k - 1].sentenceStart || german)
                && (nameNouns.contains(key(m_words[k - 1])) || renamingVerbs.contains(key(m_words[k - 1])))) {
                return true;
            }
            const Word& end = m_words[last];
            const bool closed = closesClause(end) || last + 1 >= m_words.size()
                || (onlyBlanksBetween(last, last + 1) && afterwards.contains(key(m_words[last + 1])));
            // "Brighton as the code name", "Bretagne comme nom de la maquette".
            if (last + 2 < m_words.size() && onlyBlanksBetween(last, last + 1)
                && asWords.contains(key(m_words[last + 1]))) {
                for (qsizetype r = last + 2; r < m_words.size() && r - last <= 4 && onlyBlanksBetween(r - 1, r); ++r) {
                    if (nameNouns.contains(key(m_words[r]))) {
                        return true;
                    }
                }
            }
            if (!closed) {
                return false;
            }
            // "call the new release Lisbon", "den Raum lieber Kiel nennen".
            for (qsizetype r = k - 1; r >= 0 && k - r <= 5 && onlyBlanksBetween(r, r + 1); --r) {
                const Word& v = m_words[r];
                if (v.capitalised && !v.sentenceStart && !german) {
                    break;
                }
                if (callingVerbs.contains(key(v)) && k - r >= 2) {
                    const bool placeSaid = std::any_of(m_words.begin() + r + 1, m_words.begin() + k,
                        [this](const Word& x) { return m_profile->placePrepositions.contains(key(x)); });
                    return !placeSaid;
                }
                if (m_profile->placePrepositions.contains(key(v))) {
                    break;
                }
            }
            if (last + 1 < m_words.size() && onlyBlanksBetween(last, last + 1) && !m_words[last + 1].capitalised
                && callingVerbs.contains(key(m_words[last + 1])) && german) {
                return true;
            }
            // "The codename for the Q3 launch is Kyoto"; "her name is Florence" is someone's.
            static const WordSet codeNames
                = wordSet(u"codename code-name codenames projektname arbeitstitel arbeitsname");
            if (k >= 2 && onlyBlanksBetween(k - 1, k) && copulas.contains(key(m_words[k - 1]))) {
                for (qsizetype r = k - 2; r >= 0 && k - r <= 8; --r) {
                    if (closesClause(m_words[r])) {
                        break;
                    }
                    if (codeNames.contains(key(m_words[r]))
                        || (r >= 1 && lower(m_words[r - 1]) == u"code" && nameNouns.contains(key(m_words[r])))) {
                        return true;
                    }
                }
            }
            return false;
        });
    }

    /// "ist die Isar frei?", "Watzmann ist bis 12 Uhr belegt", "Is Errigal free after lunch?", "la Vilaine est
    /// réservée": whether the clause says of word `k` itself that it is free or taken, which a room, a desk or a slot
    /// is and a river or a mountain never. A town is full as a store is, and free of work on a holiday ("in Köln ist
    /// frei"), so a name the lists know as a town's (`listed`) is a room only where it is said to be taken.
    /// The verb stands right after the name, the state a few words on, or the verb opens the question and the state
    /// follows the name.
    bool saidToBeFreeOrTaken(qsizetype k, bool listed) const
    {
        static const WordSet taken = wordSet(u"taken booked belegt besetzt gebucht prise pris occupée réservée réservé "
                                             u"ocupada ocupado reservada reservado double-booked");
        static const WordSet free = wordSet(u"free frei libre disponible");
        const auto said = [&](qsizetype r) {
            return taken.contains(key(m_words[r])) || (!listed && free.contains(key(m_words[r])));
        };
        static const WordSet copulas = wordSet(u"ist is est está esta es sind are bleibt stays remains reste queda");
        static const WordSet articles = wordSet(u"der die das the le la l el");
        if (k + 1 < m_words.size() && onlyBlanksBetween(k, k + 1) && copulas.contains(key(m_words[k + 1]))) {
            for (qsizetype r = k + 2; r < m_words.size() && r - k <= 5 && onlyBlanksBetween(r - 1, r); ++r) {
                if (said(r)) {
                    return true;
                }
            }
        }
        qsizetype verb = k - 1;
        if (verb >= 1 && articles.contains(key(m_words[verb])) && onlyBlanksBetween(verb, verb + 1)) {
            --verb;
        }
        return verb >= 0 && verb < k && copulas.contains(key(m_words[verb])) && startsClause(verb)
            && k + 1 < m_words.size() && onlyBlanksBetween(k, k + 1) && said(k + 1);
    }

    /// "Rooms: Corrib for interviews, Clare for the sales call", "Salles : Marianne pour le comité, Colette pour la
    /// formation", "Raumplan: Isar für das Teammeeting": a line its label files as the rooms lists rooms, each named
    /// after a river, a town or someone, and what each is for. Only an item of the list, right after the label, a
    /// comma or a conjunction, and followed by what it is for, its state or the next item; "Rooms: Anna has booked
    /// Elbe" keeps the one who acts.
    void dropRoomsListedUnderTheirLabel(QList<NameToken>& out) const
    {
        static const WordSet roomLabels = wordSet(u"room rooms salle salles sala salas raum räume raumplan "
                                                  u"raumbelegung besprechungsräume meetingräume");
        static const WordSet joiners = wordSet(u"and or und oder et ou y o e");
        static const WordSet purposes = wordSet(u"for is are pour est sont para es está están für ist sind bleibt");
        constexpr qsizetype labelReach = 40;
        const auto labelledRooms = [&](qsizetype start) {
            const qsizetype lineStart = lineAround(start).first;
            const qsizetype colon
                = indexOfChar(QStringView(m_text).first(std::min(start, lineStart + labelReach + 1)), u':', lineStart);
            if (colon < 0) {
                return false;
            }
            for (qsizetype k = wordAt(lineStart); k < m_words.size() && m_words[k].end <= colon; ++k) {
                if (roomLabels.contains(key(m_words[k]))) {
                    return true;
                }
            }
            return false;
        };
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty()) {
                return false;
            }
            const qsizetype from = wordAt(t.start);
            const qsizetype to = wordAt(t.end);
            if (from >= to || to - from > 3 || m_words[from].start != t.start
                || (from > 0 && isTitle(m_words[from - 1]))) {
                return false;
            }
            // An item: after the label's colon, a comma, a semicolon or a conjunction.
            const qsizetype gapStart = from > 0 ? m_words[from - 1].writtenEnd : 0;
            const QStringView gap = trim(QStringView(m_text).sliced(gapStart, t.start - gapStart));
            // "Benbulben (big screen), The Lookout (quiet)": an item may follow the last one's note in brackets.
            const bool item = (!gap.isEmpty() && (gap.back() == u':' || gap.back() == u',' || gap.back() == u';'))
                || (from > 0 && gap.isEmpty() && !m_words[from - 1].capitalised
                    && joiners.contains(key(m_words[from - 1])));
            if (!item) {
                return false;
            }
            // What follows: what the room is for, how it is ("is free"), its note in brackets or the next item.
            const qsizetype after = m_words[to - 1].writtenEnd;
            const qsizetype next = to < m_words.size() ? m_words[to].start : m_text.size();
            const QStringView rest = trim(QStringView(m_text).sliced(after, next - after));
            const bool followed = rest.startsWith(u'(') || rest == u"," || rest == u";" || rest == u"."
                || rest.contains(u'\n') || (to == m_words.size() && rest.isEmpty())
                || (rest.isEmpty() && to < m_words.size() && !m_words[to].capitalised
                    && (purposes.contains(key(m_words[to])) || joiners.contains(key(m_words[to]))));
            return followed && labelledRooms(t.start);
        });
    }

    /// "The printer upstairs is called Doris", "Unser Drucker heißt Bertha", "la cafetera se llama Lola", "a horse
    /// called Lady Grace", "the van's name is Betsy": what a machine, a pet, a plant or a van is called is its
    /// nickname, no one's name. Only after the verb that gives the name, in a clause whose subject is such a thing;
    /// "my new colleague is called Anna" and "un cliente llamado Rubén Ortega" name someone.
    void dropNamesGivenToThings(QList<NameToken>& out) const
    {
        static const WordSet naming = wordSet(u"called named nicknamed christened dubbed heißt heisst namens "
                                              u"appelle s'appelle s\u2019appelle appelé appelée nommé nommée "
                                              u"baptisé baptisée surnommé surnommée llama llamado llamada "
                                              u"bautizado bautizada apodado apodada");
        // Between the verb and the name: "heißt bei uns Helga", "is just called Kevin", "se llama internamente".
        static const WordSet fillers = wordSet(u"just simply now internally here bei uns jetzt einfach intern hier "
                                               u"nur ici simplement désormais maintenant aquí simplemente ahora "
                                               u"internamente");
        static const WordSet nameWords = wordSet(u"name nom nombre");
        static const WordSet being = wordSet(u"is est es ist");
        static const WordSet things = wordSet(
            u"printer printers copier scanner server servers laptop computer machine robot bot chatbot van lorry truck "
            u"car bus boat ship horse pony dog puppy cat kitten parrot goldfish tortoise hamster rabbit mascot plant "
            u"cactus kettle fridge router network wifi drone hoover vacuum tractor forklift boiler oven "
            u"drucker kopierer rechner maschine kaffeemaschine roboter transporter auto boot schiff pferd hund welpe "
            u"katze kater papagei maskottchen pflanze kaktus wasserkocher kühlschrank netzwerk wlan drohne "
            u"staubsauger traktor gabelstapler bürohund "
            u"imprimante photocopieuse serveur ordinateur robot camionnette camion voiture bateau cheval poney chien "
            u"chienne chiot chat chatte chaton perroquet mascotte plante bouilloire frigo routeur réseau aspirateur "
            u"tracteur impresora fotocopiadora escáner servidor ordenador portátil máquina cafetera furgoneta camión "
            u"coche barco caballo poni perro perra cachorro gato gata loro mascota planta hervidor nevera red dron "
            u"aspiradora tractor carretilla");
        // A clause's subject stands a few words before its verb: "the printer on the second floor is called".
        constexpr qsizetype subjectReach = 8;
        out.removeIf([&](const NameToken& t) {
            const qsizetype from = wordAt(t.start);
            if (t.hypotheses.isEmpty() || from < 2 || from >= m_words.size() || m_words[from].start != t.start) {
                return false;
            }
            qsizetype verb = from - 1;
            while (verb > 0 && from - verb <= 2 && !m_words[verb].capitalised && fillers.contains(key(m_words[verb]))) {
                --verb;
            }
            // "The van's name is Betsy", "son nom est Gaston", "su nombre es Lola".
            const bool nameIs
                = verb >= 1 && being.contains(key(m_words[verb])) && nameWords.contains(key(m_words[verb - 1]));
            if (m_words[verb].capitalised || !(naming.contains(key(m_words[verb])) || nameIs)) {
                return false;
            }
            for (qsizetype k = verb - 1; k >= 0 && verb - k <= subjectReach; --k) {
                if (closesClause(m_words[k]) && k < verb - 1) {
                    return false;
                }
                if (things.contains(key(m_words[k]))) {
                    return true;
                }
            }
            return false;
        });
    }

    /// "can we not call the kitchen The Galley?", "let's name the meeting rooms Aran and Inishmore", "wir nennen den
    /// Drucker Gustav": the name one gives a room, a machine or a pet is its nickname, however someone's or a town's
    /// it reads. Every item of the list the verb and the thing open; a name given to someone ("call the plumber Mr
    /// Hughes") and someone of a clause about the thing ("call the office Anna runs") stay.
    void dropNamesARoomIsGiven(QList<NameToken>& out) const
    {
        static const WordSet naming = wordSet(u"call calls calling name names naming rename renamed renaming nickname "
                                              u"nennen nennt nannten taufen tauft umbenennen appeler appelle "
                                              u"appelons appelez nommer nomme nommons baptiser baptise renommer "
                                              u"llamar llama llamamos llamad llamemos bautizar bautizamos");
        static const WordSet determiners = wordSet(u"the our this that these those den die das unseren unsere "
                                                   u"diesen le la les l notre nos ce cette el la los las nuestro "
                                                   u"nuestra nuestros nuestras a");
        static const WordSet places = wordSet(
            u"kitchen room rooms meeting office offices floor floors lounge corner shed cupboard desk desks wifi "
            u"network printer printers server servers van car boat dog cat plant robot bot machine projects project "
            u"küche raum räume besprechungsraum besprechungsräume büro drucker server hund katze auto cuisine salle "
            u"salles bureau imprimante serveur chien chat voiture cocina sala salas oficina impresora servidor perro "
            u"gato coche");
        const auto tagOf = [](const NameToken& t) {
            return t.hypotheses.isEmpty() ? NameTag::other : t.hypotheses.first().tag;
        };
        std::vector<bool> drop(std::size_t(out.size()), false);
        qsizetype head = 0;
        for (qsizetype n = 0; n < out.size(); ++n) {
            if (n == 0 || !listedBeside(out[n - 1].end, out[n].start)) {
                head = n;
            }
            if (tagOf(out[n]) == NameTag::other) {
                continue;
            }
            const qsizetype first = wordAt(out[head].start);
            if (first < 3 || first >= m_words.size() || m_words[first].start != out[head].start) {
                continue;
            }
            // The thing's word, one or two ("the meeting rooms"), after its determiner and the verb.
            qsizetype k = first - 1;
            if (m_words[k].capitalised || !places.contains(key(m_words[k]))) {
                continue;
            }
            if (k >= 1 && places.contains(key(m_words[k - 1])) && !m_words[k - 1].capitalised) {
                --k;
            }
            if (k < 2 || !determiners.contains(key(m_words[k - 1]))) {
                continue;
            }
            qsizetype verb = k - 2;
            // "Spanish "llamamos a la sala": the "a" before the thing.
            if (lower(m_words[verb]) == u"a" && verb >= 1 && m_language == spanish) {
                --verb;
            }
            // "call the office Anna runs": English leaves out the "that" of a clause about someone.
            const qsizetype last = wordAt(out[n].end) - 1;
            const bool clauseAfter = m_language == english && last >= 0 && last + 1 < m_words.size()
                && !m_words[last + 1].capitalised && m_words[last].writtenEnd + 1 == m_words[last + 1].start
                && !m_profile->stopWords.contains(key(m_words[last + 1]));
            drop[std::size_t(n)] = !clauseAfter && !m_words[verb].capitalised && naming.contains(key(m_words[verb]));
        }
        qsizetype n = 0;
        out.removeIf([&](const NameToken&) { return drop[std::size_t(n++)]; });
    }

    /// "Project Orion is paused", "team Kestrel owns search", "el proyecto Cóndor": a name right after the word for a
    /// project, a team or an operation is its code name, no one's and nowhere. A town the lists know stays the place
    /// the team works in ("das Team Leipzig übernimmt"), and English leaves out the "that" of a clause about whoever
    /// runs the project ("the team Anna leads has moved").
    void dropCodeNamesOfProjects(QList<NameToken>& out) const
    {
        static const WordSet kinds = wordSet(u"project projects team squad operation codename code-name projekt projet "
                                             u"proyecto equipo équipe initiative programme program workstream");
        out.removeIf([&](const NameToken& t) {
            const qsizetype from = wordAt(t.start);
            if (t.hypotheses.isEmpty() || from < 1 || from >= m_words.size() || m_words[from].start != t.start
                || m_words[from].end != t.end) {
                return false;
            }
            const Word& before = m_words[from - 1];
            const Word& w = m_words[from];
            if (!kinds.contains(key(before)) || before.writtenEnd + 1 != t.start || m_text[before.writtenEnd] != u' '
                || m_lexicon.places.contains(key(w)) || m_lexicon.worldPlaces.contains(key(w))) {
                return false;
            }
            const bool clauseAfter = m_language == english && !before.capitalised && from >= 2
                && m_profile->determiners.contains(key(m_words[from - 2])) && from + 1 < m_words.size()
                && !m_words[from + 1].capitalised && w.writtenEnd + 1 == m_words[from + 1].start;
            return !clauseAfter;
        });
    }

    /// Whether only a comma, "and", "&" or an article stands between two names, from `from` to `to`: they are items
    /// of one list.
    bool listedBeside(qsizetype from, qsizetype to) const
    {
        if (to <= from || to - from > 10) {
            return false;
        }
        static const WordSet joins = wordSet(u"and the und die der das et le la les y el los las");
        const QStringView between = QStringView(m_text).sliced(from, to - from);
        if (between == u", " || between == u" & ") {
            return true;
        }
        const QStringView inner = trim(between.startsWith(u',') ? between.sliced(1) : between);
        for (const QStringView part : inner.split(u' ', Qt::SkipEmptyParts)) {
            if (!joins.contains(wordKey(part.toString().toLower()))) {
                return false;
            }
        }
        return !inner.isEmpty() || between.startsWith(u',');
    }

    /// "the junior class learns The Sligo Maid, The Mason's Apron and Lord Gordon's Reel", "rehearsals for The Ghost
    /// Train", "el coro ensaya Cielito Lindo": what a class learns and a choir or a cast rehearses or sings is a tune,
    /// a song or a play, whose title may be someone's name or read as a band's. The list right after the verb, its
    /// items parted by commas and "and"; "learning with Anna" and "rehearsals at The Maltings" keep the name.
    void dropPiecesBeingRehearsed(QList<NameToken>& out) const
    {
        static const WordSet learning = wordSet(
            u"learn learns learning learnt learned rehearse rehearses rehearsing rehearsed practise practises "
            u"practising practice practicing sing sings singing sang perform performs performing performed "
            u"lernen lernt proben probt singen singt apprend apprennent apprenons "
            u"apprendre répète répètent répétons répéter chante chantent chantons chanter aprende aprenden "
            u"aprendemos aprender ensaya ensayan ensayamos ensayar canta cantan cantamos cantar");
        // "rehearsals for", "Proben für", "répétitions de", "ensayos de": the noun and the word it takes.
        static const WordSet rehearsals = wordSet(u"rehearsals rehearsal auditions audition proben probe répétitions "
                                                  u"répétition ensayos ensayo");
        static const WordSet rehearsalLinks = wordSet(u"for of für von pour de du des para del");
        const auto tagOf = [](const NameToken& t) {
            return t.hypotheses.isEmpty() ? NameTag::other : t.hypotheses.first().tag;
        };
        std::vector<bool> drop(std::size_t(out.size()), false);
        qsizetype head = 0;
        for (qsizetype n = 0; n < out.size(); ++n) {
            if (n == 0 || !listedBeside(out[n - 1].end, out[n].start)) {
                head = n;
            }
            if (tagOf(out[n]) == NameTag::other) {
                continue;
            }
            const qsizetype first = wordAt(out[head].start);
            if (first < 1 || first >= m_words.size() || m_words[first].start != out[head].start) {
                continue;
            }
            const Word& before = m_words[first - 1];
            if (before.capitalised || before.writtenEnd + 1 != out[head].start) {
                continue;
            }
            drop[std::size_t(n)] = learning.contains(key(before))
                || (first >= 2 && rehearsalLinks.contains(key(before)) && rehearsals.contains(key(m_words[first - 2])));
        }
        qsizetype n = 0;
        out.removeIf([&](const NameToken&) { return drop[std::size_t(n++)]; });
    }

    /// "Add-ons: Box Office Kiosk €9, Custom Domain €5 and Priority Support €15 a month", "Tarife: Solo 9 €, Flotte
    /// 89 €": common words each followed by its price, on a line that prices more than one thing, are the goods, the
    /// plans and the add-ons of a price list. Only words no list holds as names; "Hollybank Bakery £400, Crumb &
    /// Co £350" quotes firms.
    void dropItemsOfAPriceList(QList<NameToken>& out) const
    {
        constexpr quint8 anyWord = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
        const Lexicon& l = m_lexicon;
        const auto plainWord = [&](const Word& w) {
            return w.capitalised && !w.possessive && (spellingsOf(w) & anyWord) != 0 && !isSuffix(w)
                && !l.given.contains(key(w)) && !l.family.contains(key(w)) && !l.places.contains(key(w))
                && !l.worldPlaces.contains(key(w)) && !l.organizations.contains(key(w));
        };
        const auto isCurrency = [](QChar c) {
            return c == u'\u20ac' || c == u'\u00a3' || c == u'$';
        };
        // "Kiosk €9", "Solo 9 €", "Flotte 89,50 €".
        const auto pricedAt = [&](qsizetype at) {
            if (at < m_text.size() && m_text[at] == u' ') {
                ++at;
            }
            if (at + 1 < m_text.size() && isCurrency(m_text[at]) && m_text[at + 1].isDigit()) {
                return true;
            }
            qsizetype end = at;
            while (end < m_text.size() && (m_text[end].isDigit() || m_text[end] == u'.' || m_text[end] == u',')) {
                ++end;
            }
            if (end == at || !m_text[at].isDigit()) {
                return false;
            }
            if (end < m_text.size() && m_text[end] == u' ') {
                ++end;
            }
            return end < m_text.size() && isCurrency(m_text[end]);
        };
        // Counted once for each line: a price list's items are asked in turn.
        qsizetype countedLine = -1;
        int prices = 0;
        const auto pricesOnLine = [&](qsizetype at) {
            const auto [start, end] = lineAround(at);
            if (countedLine != start) {
                countedLine = start;
                prices = 0;
                for (qsizetype k = start; k < end && prices < 2; ++k) {
                    prices += isCurrency(m_text[k]) ? 1 : 0;
                }
            }
            return prices;
        };
        out.removeIf([&](const NameToken& t) {
            const qsizetype from = wordAt(t.start);
            const qsizetype to = wordAt(t.end);
            if (t.hypotheses.isEmpty() || from >= to || to > m_words.size() || to - from > 3
                || m_words[from].start != t.start || m_words[to - 1].end != t.end
                || !std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord)) {
                return false;
            }
            // "Crumb & Co": what joins two names with an ampersand is a firm's.
            return pricedAt(m_words[to - 1].writtenEnd) && pricesOnLine(t.start) >= 2
                && indexOfChar(QStringView(m_text).sliced(t.start, t.end - t.start), u'&') < 0;
        });
    }

    /// "Season at the hall: The Ghost Train in November, Blithe Spirit in March", "Repertorio: Bésame Mucho, La Bamba",
    /// "Programme du festival : Astérix le samedi": what a season's, a repertoire's or a programme's label lists are
    /// its plays, songs and shows, titled like a band or someone. Only items of the list, after the label's colon, a
    /// comma or a conjunction; a firm the lists know stays.
    void dropWorksOfAProgramme(QList<NameToken>& out) const
    {
        static const WordSet labels = wordSet(u"season repertoire setlist playlist programme program répertoire "
                                              u"programmation saison repertorio programa temporada spielplan "
                                              u"programm");
        static const WordSet joiners = wordSet(u"and or und oder et ou y o e");
        constexpr qsizetype labelReach = 40;
        // The end of the label's sentence, found once for each line: the items of one list are asked in turn.
        qsizetype askedLine = -1;
        qsizetype sentenceEnd = -1;
        const auto labelled = [&](qsizetype start) {
            const auto [lineStart, lineEnd] = lineAround(start);
            const qsizetype colon
                = indexOfChar(QStringView(m_text).first(std::min(start, lineStart + labelReach + 1)), u':', lineStart);
            if (colon < 0) {
                return false;
            }
            // The label's word opens it ("Season at the hall:", "Our repertoire:"); "Arriendo de temporada en …:"
            // only says how a let runs.
            qsizetype first = wordAt(lineStart);
            if (first + 1 < m_words.size() && m_profile->determiners.contains(key(m_words[first]))) {
                ++first;
            }
            if (first >= m_words.size() || m_words[first].end > colon || !labels.contains(key(m_words[first]))) {
                return false;
            }
            // The list ends with its sentence: "… y para cerrar Macarena. Sí, Maite insistió."
            if (askedLine != lineStart) {
                askedLine = lineStart;
                sentenceEnd = lineEnd;
                for (qsizetype at = colon + 1; at + 1 < lineEnd; ++at) {
                    if ((m_text[at] == u'.' || m_text[at] == u'!' || m_text[at] == u'?') && m_text[at + 1].isSpace()) {
                        sentenceEnd = at;
                        break;
                    }
                }
            }
            return start < sentenceEnd;
        };
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty()) {
                return false;
            }
            const qsizetype from = wordAt(t.start);
            if (from >= m_words.size() || m_words[from].start != t.start || (from > 0 && isTitle(m_words[from - 1]))
                || m_lexicon.organizations.contains(
                    wordKey(QStringView(m_text).sliced(t.start, t.end - t.start).toString().toLower()))) {
                return false;
            }
            const qsizetype gapStart = from > 0 ? m_words[from - 1].writtenEnd : 0;
            const QStringView gap = trim(QStringView(m_text).sliced(gapStart, t.start - gapStart));
            const bool item = (!gap.isEmpty() && (gap.back() == u':' || gap.back() == u',' || gap.back() == u';'))
                || (from > 0 && gap.isEmpty() && !m_words[from - 1].capitalised
                    && joiners.contains(key(m_words[from - 1])));
            return item && labelled(t.start);
        });
    }

    /// "Pedido urgente Sevilla", "tarifa plana Madrid": Spanish says where with a preposition, so a town right
    /// after a noun, a verb or an adjective in lower case names a thing after it, not where anything is. Articles,
    /// conjunctions, the words that say a town or a kind of place follows, journeys and premises keep the town ("la
    /// ciudad Toledo", "el vuelo Madrid-Lima", "la tienda Valencia"), as do the verbs that take a place as it is
    /// ("conocemos Sevilla", "me encanta Cádiz"). A short line read as Spanish may be English, whose words are left
    /// alone.
    void dropSpanishTownsNoPrepositionLeadsTo(QList<NameToken>& out) const
    {
        if (m_language != spanish) {
            return;
        }
        static const WordSet premises
            = wordSet(u"tienda sede oficina oficinas delegación almacén planta fábrica centro sucursal nave obra hotel "
                      u"aeropuerto estación puerto feria congreso evento mercado playa zona");
        static const WordSet takingPlaces = wordSet(
            u"visita conozco conoce "
            u"visitan conoces recorre deja cruza explora abandona encanta encantan gusta gustan adoro adoramos "
            u"echo extraño extrañamos añoro veo");
        static const WordSet conjunctions = wordSet(u"y o e u ni");
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
                return false;
            }
            const qsizetype k = wordAt(t.start);
            if (k < 1 || k >= m_words.size() || m_words[k].start != t.start || m_words[k].sentenceStart) {
                return false;
            }
            const Word& before = m_words[k - 1];
            const WordKey& word = key(before);
            if (before.capitalised || m_words[k].start - before.writtenEnd != 1 || commaBefore(k)
                || m_profile->placePrepositions.contains(word) || m_profile->determiners.contains(word)
                || conjunctions.contains(word) || m_profile->connectors.contains(word)
                || m_profile->placeCues.contains(word) || kindsOfPlace().contains(word) || travelWords().contains(word)
                || premises.contains(word) || takingPlaces.contains(word) || isStreetName(before)
                || addressNouns().contains(word)) {
                return false;
            }
            // A verb may take its place as it is ("hemos visitado Girona", "recorrer Galicia"): a word with a verb's
            // ending keeps the town, as does an adjective after premises ("el centro comercial Los Arcos").
            static const Endings verbs { u"ar"_qs, u"er"_qs, u"ir"_qs, u"ado"_qs, u"ido"_qs, u"amos"_qs, u"emos"_qs,
                u"imos"_qs, u"aron"_qs, u"ieron"_qs, u"ando"_qs, u"iendo"_qs, u"ó"_qs, u"é"_qs, u"í"_qs };
            if (verbs.any(lower(before))
                || (k >= 2
                    && (premises.contains(key(m_words[k - 2])) || kindsOfPlace().contains(key(m_words[k - 2]))
                        || m_profile->placeCues.contains(key(m_words[k - 2]))))) {
                return false;
            }
            return (spellingsOf(before) & englishWord) == 0;
        });
    }

    /// The languages English names with a capital, as one speaks, writes or translates into them.
    static const WordSet& languageNames()
    {
        static const WordSet set = wordSet(
            u"english irish welsh scottish gaelic scots cornish manx breton polish ukrainian russian romanian "
            u"bulgarian czech slovak slovene slovenian hungarian croatian serbian bosnian albanian macedonian greek "
            u"turkish kurdish arabic hebrew persian farsi dari pashto urdu hindi punjabi bengali gujarati marathi "
            u"tamil telugu kannada malayalam sinhala nepali chinese mandarin cantonese japanese korean vietnamese "
            u"thai khmer lao burmese tagalog filipino malay indonesian swahili somali amharic tigrinya yoruba igbo "
            u"hausa zulu xhosa afrikaans dutch flemish german french spanish catalan galician basque portuguese "
            u"italian latin swedish norwegian danish icelandic finnish estonian latvian lithuanian maltese "
            u"luxembourgish yiddish esperanto");
        return set;
    }

    /// "the leaflets are in Polish and Irish", "translate it into Ukrainian", "sung in Gaelic": a language one
    /// speaks, writes or translates into is no town and no firm. Only after the prepositions that take a language
    /// or joined to another language, as "Welsh" and "English" are surnames too.
    void dropLanguagesSpokenOrWritten(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet into = wordSet(u"in into from to");
        static const WordSet ands = wordSet(u"and or");
        out.removeIf([&](const NameToken& t) {
            const qsizetype k = wordAt(t.start);
            if (k < 1 || k >= m_words.size() || m_words[k].start != t.start || m_words[k - 1].capitalised
                || !into.contains(key(m_words[k - 1]))) {
                return false;
            }
            // Every word of the token is a language or the conjunction between two.
            for (qsizetype r = k; r < m_words.size() && m_words[r].start < t.end; ++r) {
                const bool joins = (r - k) % 2 == 1;
                if (m_words[r].possessive
                    || !(joins ? !m_words[r].capitalised && ands.contains(key(m_words[r]))
                               : languageNames().contains(key(m_words[r])))) {
                    return false;
                }
            }
            return true;
        });
    }

    /// "St David's Day", "St John's Eve", "St Andrew's Night": a saint's name in the possessive before a day, an
    /// eve or a night is a feast of the calendar, no one and nowhere.
    void dropSaintsDays(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet saints = wordSet(u"st st. saint");
        static const WordSet days = wordSet(u"day eve night");
        out.removeIf([&](const NameToken& t) {
            const qsizetype k = wordAt(t.start);
            const qsizetype last = wordAt(t.end) - 1;
            if (k >= m_words.size() || m_words[k].start != t.start || last < k || last + 1 >= m_words.size()
                || !m_words[last].possessive || !m_words[last + 1].capitalised
                || !days.contains(key(m_words[last + 1]))) {
                return false;
            }
            // The saint's word may open the token or stand right before it ("Happy St David's Day" is read whole).
            for (qsizetype r = std::max<qsizetype>(k - 1, 0); r < last; ++r) {
                if (saints.contains(key(m_words[r]))) {
                    return true;
                }
            }
            return false;
        });
    }

    /// "Spin to Win", "Back to School", "Click to Pay": a title that capitalises each of its words joins two common
    /// words by "to", the second a verb or a thing and no town; a town the lists know ("Leeds to Bath") and a word
    /// no dictionary holds stay where one goes.
    void dropWordsATitleJoinsByTo(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
                return false;
            }
            const qsizetype k = wordAt(t.start);
            if (k < 2 || k >= m_words.size() || m_words[k].start != t.start || wordAt(t.end) - k != 1
                || m_words[k - 1].capitalised || lower(m_words[k - 1]) != u"to" || m_words[k].possessive) {
                return false;
            }
            const Word& first = m_words[k - 2];
            const Word& second = m_words[k];
            const auto common = [this](const Word& w) {
                return (spellingsOf(w) & englishWord) != 0 && !m_lexicon.places.contains(key(w))
                    && !m_lexicon.placeWords.contains(key(w)) && !m_lexicon.worldPlaces.contains(key(w));
            };
            return first.capitalised && !first.possessive && m_words[k - 1].start - first.writtenEnd == 1
                && common(first) && common(second);
        });
    }

    /// "painted Oxford Blue", "mugs in Cambridge Blue", "the Brunswick Green glaze": a colour named after a town,
    /// its colour's word capitalised with it, is a shade on a chart. Parks and greens end in "Green" too ("Parsons
    /// Green"), so that one is a colour only where the line speaks of paint, glaze or colours.
    void dropColoursNamedAfterTowns(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet colours
            = wordSet(u"blue grey gray red yellow pink purple white black brown orange violet ochre");
        static const WordSet paint = wordSet(u"paint paints painted glaze glazes glazed colour colours color colors "
                                             u"shade shades finish tiles tile mug mugs wool yarn");
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
                return false;
            }
            const qsizetype k = wordAt(t.start);
            const qsizetype last = wordAt(t.end) - 1;
            if (k >= m_words.size() || m_words[k].start != t.start || last <= k || m_words[last].possessive) {
                return false;
            }
            const WordKey& colour = key(m_words[last]);
            return colours.contains(colour) || (colour.text == u"green" && saidNearOnItsLine(last, paint));
        });
    }

    /// "el regalo para Itziar", "pagado por Bizum", "la propuesta para Hostelería Sur": Spanish "para" says for whom
    /// or for what, "por" by whom or by what means, and a town follows either only on a journey, where one leaves for
    /// it or passes through it ("salimos para Cuenca", "pasamos por Teruel").
    void dropWhatParaAndPorLeadTo(QList<NameToken>& out) const
    {
        if (m_language != spanish) {
            return;
        }
        // The words of going and travelling either may follow.
        static const WordSet going = wordSet(
            u"ir voy vas va vamos vais van fui fue fuimos fueron iré irá iremos irán vuelo vuelos tren trenes autobús "
            u"bus viaje viajes billete billetes ruta camino rumbo");
        static const WordSet passing = wordSet(
            u"pasar pasa pasan pasamos pasaremos pasé pasó pasando pasado paso pasad pasaré pasará viajar viaja viajan "
            u"viajamos viajé viajó viajando recorrer recorre recorremos recorrimos recorrido volar vuela vuelan "
            u"volamos volé voló pasear pasea paseamos paseé paseando paseo caminar caminamos conducir circular "
            u"escala gira");
        static const WordSet leaving = wordSet(u"salir sale salen salimos saldremos salió salgo saliendo partir parte "
                                               u"parten partimos partió");
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
                return false;
            }
            const qsizetype k = wordAt(t.start);
            if (k < 1 || k >= m_words.size() || m_words[k].start != t.start || m_words[k - 1].capitalised) {
                return false;
            }
            const QStringView preposition = lower(m_words[k - 1]);
            if (preposition != u"para" && preposition != u"por") {
                return false;
            }
            return k < 2
                || !(going.contains(key(m_words[k - 2]))
                    || (preposition == u"por" ? passing : leaving).contains(key(m_words[k - 2])));
        });
    }

    /// "Ternasco de Aragón", "el Carnaval de Cádiz", "un Ribera del Duero", "le Marché de Noël de Colmar": a common
    /// noun written with its capital and "de" before a town's or a region's name make one thing named after where it
    /// comes from, a dish, a wine, a feast, not where anything is. A body's kind ("Mairie de Rezé", "Hospital de
    /// Basurto"), a kind of land ("Costa de Almería", "Provincia de Cádiz"), a verb opening the sentence ("Viene de
    /// Almaty"), a street and a department, whose team works in the town ("el equipo de Compras de Sevilla"), keep the
    /// place.
    void dropTownsAThingIsNamedAfter(QList<NameToken>& out) const
    {
        if (m_language != spanish && m_language != french) {
            return;
        }
        // The kinds of land a region's name follows: "Costa de Almería", "Côte de Granit Rose".
        static const WordSet lands = [] {
            WordSet spanishLands = wordSet(u"provincia comunidad región costa sierra valle isla islas ría río lago "
                                           u"puerto bahía monte cabo campo ciudad villa pueblo barrio distrito zona "
                                           u"área comarca condado vega tierra montes picos");
            return spanishLands.unite(wordSet(u"province région département côte vallée val île îles lac port baie "
                                              u"mont cap ville village quartier district zone pays canton commune "
                                              u"agglomération métropole"));
        }();
        static const WordSet of = wordSet(u"de del du");
        const quint8 language = m_language == spanish ? quint8(spanishWord) : quint8(frenchWord);
        const Lexicon& l = m_lexicon;
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
                return false;
            }
            const qsizetype k = wordAt(t.start);
            if (k < 2 || k >= m_words.size() || m_words[k].start != t.start) {
                return false;
            }
            qsizetype at = k - 1;
            if (lower(m_words[at]) == u"la" && at >= 2 && lower(m_words[at - 1]) == u"de") {
                --at;
            }
            const Word& connector = m_words[at];
            // "Chiles en Nogada", "Calamares en su Tinta": Spanish names a dish by what it is cooked in, a word no
            // list knows as a town; "el Congreso en Valencia" is held in the town.
            const bool cookedIn = m_language == spanish && lower(connector) == u"en"
                && !l.places.contains(key(m_words[k])) && !l.worldPlaces.contains(key(m_words[k]));
            if (connector.capitalised || !(of.contains(key(connector)) || cookedIn) || at < 1) {
                return false;
            }
            const Word& thing = m_words[at - 1];
            if (!thing.capitalised || thing.sentenceStart || thing.possessive || isTitle(thing) || isHeadWord(thing)
                || isSuffix(thing) || lands.contains(key(thing)) || isStreetName(thing)
                || connector.start - thing.writtenEnd != 1
                || ((spellingsOf(thing) & language) == 0 && !(m_language == spanish && spanishForm(lower(thing))))
                || l.given.contains(key(thing)) || l.family.contains(key(thing)) || l.places.contains(key(thing))
                || l.organizations.contains(key(thing)) || l.placeOpeningWords.contains(key(thing))
                || departments().contains(key(thing))) {
                return false;
            }
            // "el Hostal Los Geranios de Miraflores": the last word of a firm's or a venue's name, where it is; an
            // article opening the sentence is none ("El Carnaval de Cádiz").
            const auto nameBefore = [this](qsizetype w) {
                return w >= 1 && m_words[w - 1].capitalised && m_words[w].start - m_words[w - 1].writtenEnd == 1;
            };
            if (nameBefore(at - 1)
                && !(m_profile->determiners.contains(key(m_words[at - 2])) && m_words[at - 2].sentenceStart)) {
                return false;
            }
            // "Viene de Almaty", "vengo de Lagos": after a line's opening verb, the place one comes from.
            return at - 1 == 0 || !opensTextLine(at - 1);
        });
    }

    /// "Improved: Bank Rules now match", "Moved to next sprint: Bulk Edit (needs design)", "Agenda: 3) Office Move",
    /// "Novedades de la 6.2: Firma Digital", "Priority High, label Invoicing": what a release note, a plan or an agenda
    /// lists under its label, and the value a tracker's label or state takes, are features and tasks named with
    /// common words, no firm and no one. Only a run whose every word is a common word of the language and no list's
    /// name, opening an item of the list; "New: Anna Weber joins" and a firm the lists know stay names.
    void dropItemsOfTrackerLists(QList<NameToken>& out) const
    {
        static const std::array<quint8, languageCount> common
            = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
        const quint8 wanted = common[std::size_t(m_language)];
        // Words that name the list itself, wherever they stand in its label ("Labels we use in the tracker:").
        static const WordSet listWords
            = wordSet(u"agenda changelog backlog roadmap sprint sprints tracker labels tags milestone "
                      u"tagesordnung neuerungen änderungen nouveautés étiquettes novedades etiquetas orden");
        // What happened to a change, as a label of one word ("Fixed:", "Neu:", "Corregido:").
        static const WordSet changeWords = wordSet(u"new added improved changed fixed removed shipped slipped "
                                                   u"deprecated neu hinzugefügt verbessert geändert behoben entfernt "
                                                   u"nouveau nouveauté ajouté amélioré corrigé modifié supprimé "
                                                   u"nuevo nueva añadido mejorado corregido cambiado eliminado");
        // The fields of a ticket whose values follow them without a colon ("label Invoicing", "estado Cerrado").
        static const WordSet fieldWords
            = wordSet(u"label tag status priority etiqueta estado prioridad étiquette statut priorité");
        static const WordSet joiners = wordSet(u"and or y o e et ou und oder");
        const Lexicon& l = m_lexicon;
        // Features borrow words from any of the languages ("Roadmap", "Rota"), and a word English also spells as a
        // name ("Autumn Roadmap") stays a word where no list holds it as a common given name.
        constexpr quint8 anyWord = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
        const auto plainWord = [&](const Word& w) {
            const quint8 spellings = spellingsOf(w);
            return w.capitalised && w.text.size() >= 3 && !w.possessive && (spellings & anyWord) != 0
                && ((spellings & englishProperName) == 0 || (spellings & wanted) != 0)
                && !l.commonGiven.contains(key(w)) && !l.family.contains(key(w)) && !l.places.contains(key(w))
                && !l.worldPlaces.contains(key(w)) && !l.organizations.contains(key(w));
        };
        const auto spaceBetween = [this](qsizetype a) {
            return m_words[a + 1].start - m_words[a].writtenEnd == 1 && m_text[m_words[a].writtenEnd] == u' ';
        };
        // Whether the label that opens the list of word `from` on its line or in its sentence names a tracker's list.
        // A list's label stands within a few lines' length before its items: looking no further keeps a long text
        // of many items from being read once per item.
        constexpr qsizetype labelReach = 240;
        const auto endsSentence = [this](qsizetype at) {
            return (m_text[at] == u'.' || m_text[at] == u'!' || m_text[at] == u'?')
                && (at + 1 == m_text.size() || m_text[at + 1].isSpace());
        };
        const auto underATrackerLabel = [&](qsizetype from) {
            const qsizetype start = m_words[from].start;
            const qsizetype reach = std::max<qsizetype>(0, start - labelReach);
            qsizetype colon = -1;
            qsizetype lineStart = reach;
            for (qsizetype at = start - 1; at >= reach; --at) {
                if (m_text[at] == u'\n') {
                    lineStart = at + 1;
                    break;
                }
                if (colon < 0 && endsSentence(at)) {
                    return false;
                }
                if (colon < 0 && m_text[at] == u':') {
                    colon = at;
                }
            }
            if (colon < 0) {
                return false;
            }
            // The label opens its line or its sentence; "6.2:" ends none.
            qsizetype first = wordAt(lineStart);
            const qsizetype last = wordAt(colon) - 1;
            if (last < first) {
                return false;
            }
            for (qsizetype at = colon - 1; at > m_words[first].start; --at) {
                if (endsSentence(at)) {
                    first = wordAt(at);
                    break;
                }
            }
            if (last < first) {
                return false;
            }
            if (last == first && changeWords.contains(key(m_words[first]))) {
                return true;
            }
            for (qsizetype k = first; k <= last; ++k) {
                if (listWords.contains(key(m_words[k]))) {
                    return true;
                }
            }
            return false;
        };
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag == NameTag::placeName) {
                return false;
            }
            qsizetype from = wordAt(t.start);
            qsizetype to = wordAt(t.end);
            if (from >= to || to > m_words.size()) {
                return false;
            }
            while (from > 0 && m_words[from - 1].capitalised && spaceBetween(from - 1)) {
                --from;
            }
            while (to < m_words.size() && m_words[to].capitalised && spaceBetween(to - 1)) {
                ++to;
            }
            if (to - from > 3 || !std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord)) {
                return false;
            }
            if (from > 0 && !m_words[from - 1].capitalised && fieldWords.contains(key(m_words[from - 1]))
                && spaceBetween(from - 1)) {
                return true;
            }
            // The run opens an item: right after the colon, a list's comma or a number's bracket, or a joining word.
            const QStringView before = trim(QStringView(m_text).sliced(from > 0 ? m_words[from - 1].writtenEnd : 0,
                m_words[from].start - (from > 0 ? m_words[from - 1].writtenEnd : 0)));
            const bool opensItem = (!before.isEmpty()
                                       && (before.back() == u':' || before.back() == u',' || before.back() == u';'
                                           || before.back() == u')' || before.back() == u'\u2022'))
                || (from > 0 && before.isEmpty() && joiners.contains(key(m_words[from - 1])));
            return opensItem && underATrackerLabel(from);
        });
    }

    /// "the best Masala Dosa in town", "a proper Dal Bhat", "your Assam and Lapsang Souchong sampler": where a line
    /// speaks of a meal, two or three capitalised words after an article, a word of praise or a list's joining word,
    /// none of them a common given name, name a dish or a drink. Someone at the meal is written to, met or thanked
    /// with a preposition ("lunch with Chiamaka Nwosu"), opens the sentence or does what the verb after says.
    void dropDishesOfMeals(QList<NameToken>& out) const
    {
        static const WordSet meals = wordSet(
            u"lunch lunches dinner dinners breakfast brunch supper menu menus canteen cafeteria buffet dessert "
            u"desserts starter starters pudding dish dishes tasting takeaway ate eaten tasty delicious yummy review "
            u"sampler déjeuner dîner repas cantine plat plats goûter apéro dégustation comida cena almuerzo "
            u"desayuno menú postre postres plato platos comedor tapas pintxos raciones degustación reseña "
            u"mittagessen abendessen frühstück speisekarte kantine nachtisch gericht gerichte");
        // What stands before a dish named on its own: an article or a possessive, a word of praise, a list's join.
        static const WordSet openers = wordSet(
            u"the a an our your my their this that best proper lovely great good excellent delicious fresh "
            u"homemade real favourite amazing tasty and or le la les un une du des ce cette meilleur bon bonne et ou "
            u"el los las una mi su buen buena mejor rico rica y o der die das ein eine den dem unser unsere und oder");
        const Lexicon& l = m_lexicon;
        // A review or a menu speaks of the meal once for all its sentences: the line counts, a few dozen words of it.
        const auto inAMealsSentence = [&](qsizetype from, qsizetype to) {
            const auto lineEndsAfter = [this](qsizetype k) {
                return m_words[k].writtenEnd >= m_text.size()
                    || indexOfChar(QStringView(m_text).sliced(
                                       m_words[k].writtenEnd, m_words[k + 1].start - m_words[k].writtenEnd),
                           u'\n')
                    >= 0;
            };
            qsizetype a = from;
            while (a > 0 && from - a < 40 && !lineEndsAfter(a - 1)) {
                --a;
            }
            qsizetype b = to - 1;
            while (b + 1 < m_words.size() && b - to < 40 && !lineEndsAfter(b)) {
                ++b;
            }
            for (qsizetype k = a; k <= b; ++k) {
                if ((k < from || k >= to) && meals.contains(key(m_words[k]))) {
                    return true;
                }
            }
            return false;
        };
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
                return false;
            }
            const qsizetype from = wordAt(t.start);
            const qsizetype to = wordAt(t.end);
            if (to - from < 2 || to - from > 3 || from < 1 || to > m_words.size()) {
                return false;
            }
            const Word& before = m_words[from - 1];
            const bool opened = openers.contains(key(before)) && m_words[from].start - before.writtenEnd == 1
                && !before.sentenceStart;
            const bool praisedFirst = before.capitalised && before.sentenceStart && openers.contains(key(before));
            if (!(opened || praisedFirst)) {
                return false;
            }
            for (qsizetype k = from; k < to; ++k) {
                const Word& w = m_words[k];
                if (l.commonGiven.contains(key(w)) || w.initial || w.possessive || isTitle(w)) {
                    return false;
                }
            }
            return !followedByPersonVerb(to - 1) && !followedBySayingVerb(to - 1) && !followedByModal(to - 1)
                && inAMealsSentence(from, to);
        });
    }

    /// "Thuy Nguyen · Office Management · Rechenwerk", "Ana Ruiz, Support Team, Kestrel Ltd": common words ending in a
    /// department's word, between someone and the firm they sign for on a signature's line, name the department they
    /// work in, no firm of its own. Only a run of words no list knows as names; "Sam Jones · Harbour Cleaning Services
    /// · 0113 496 0000" signs for the firm.
    void dropDepartmentsSignedIn(QList<NameToken>& out) const
    {
        static const std::array<quint8, languageCount> common
            = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
        const quint8 wanted = common[std::size_t(m_language)];
        static const WordSet departmentWords
            = wordSet(u"services service department team division unit directorate management operations support "
                      u"servicios servicio departamento département direction abteilung");
        const Lexicon& l = m_lexicon;
        const auto plainWord = [&](const Word& w) {
            return w.capitalised && w.text.size() >= 3 && !w.possessive && (spellingsOf(w) & wanted) != 0
                && (spellingsOf(w) & englishProperName) == 0 && !l.given.contains(key(w)) && !l.family.contains(key(w))
                && !l.places.contains(key(w)) && !l.worldPlaces.contains(key(w)) && !l.organizations.contains(key(w));
        };
        // Only a comma, a middle dot, a bar or a dash between two names of a letterhead's or a signature's line.
        const auto parted = [this](qsizetype from, qsizetype to) {
            if (to <= from || to - from > 4) {
                return false;
            }
            const QStringView between = trim(QStringView(m_text).sliced(from, to - from));
            return between == u"," || between == u"\u00b7" || between == u"|" || between == u"\u2013"
                || between == u"\u2014";
        };
        const auto tagOf = [](const NameToken& t) {
            return t.hypotheses.isEmpty() ? NameTag::other : t.hypotheses.first().tag;
        };
        std::vector<bool> drop(std::size_t(out.size()), false);
        for (qsizetype n = 1; n < out.size(); ++n) {
            const NameToken& t = out[n];
            if (tagOf(t) != NameTag::organizationName) {
                continue;
            }
            const qsizetype from = wordAt(t.start);
            const qsizetype to = wordAt(t.end);
            if (from >= to || to > m_words.size() || to - from > 3 || m_words[from].start != t.start
                || !departmentWords.contains(key(m_words[to - 1]))
                || !std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord)) {
                continue;
            }
            drop[std::size_t(n)] = tagOf(out[n - 1]) == NameTag::personalName && parted(out[n - 1].end, t.start)
                && n + 1 < out.size() && tagOf(out[n + 1]) == NameTag::organizationName
                && parted(t.end, out[n + 1].start);
        }
        qsizetype n = 0;
        out.removeIf([&](const NameToken&) { return drop[std::size_t(n++)]; });
    }

    /// "Fernhill District Council — Waste Services", "Ashdown Borough Council, Housing Services, Civic Centre": common
    /// words ending in a department's word, parted from the council or the trust before them by only a comma or a
    /// dash, name the office of that body a letter comes from, no firm of its own. A firm listed after another firm
    /// ("Hollybank Bakery, Harbour Cleaning Services") keeps its name: only a public body is signed for so.
    void dropDepartmentsOfAPublicBody(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet departmentWords
            = wordSet(u"services service department team division unit directorate office");
        static const WordSet bodies = wordSet(u"council authority trust university hospital constabulary police");
        const Lexicon& l = m_lexicon;
        const auto plainWord = [&](const Word& w) {
            return w.capitalised && w.text.size() >= 3 && !w.possessive && (spellingsOf(w) & englishWord) != 0
                && (spellingsOf(w) & englishProperName) == 0 && !l.given.contains(key(w)) && !l.family.contains(key(w))
                && !l.places.contains(key(w)) && !l.worldPlaces.contains(key(w)) && !l.organizations.contains(key(w));
        };
        const auto tagOf = [](const NameToken& t) {
            return t.hypotheses.isEmpty() ? NameTag::other : t.hypotheses.first().tag;
        };
        const auto parted = [this](qsizetype from, qsizetype to) {
            if (to <= from || to - from > 4) {
                return false;
            }
            const QStringView between = trim(QStringView(m_text).sliced(from, to - from));
            return between == u"," || between == u"\u2013" || between == u"\u2014" || between == u"-";
        };
        const auto isBody = [&](const NameToken& t) {
            const qsizetype last = wordAt(t.end) - 1;
            return tagOf(t) == NameTag::organizationName && last >= 0 && m_words[last].end == t.end
                && bodies.contains(key(m_words[last]));
        };
        std::vector<bool> drop(std::size_t(out.size()), false);
        for (qsizetype n = 1; n < out.size(); ++n) {
            const NameToken& t = out[n];
            if (tagOf(t) != NameTag::organizationName || !parted(out[n - 1].end, t.start) || !isBody(out[n - 1])) {
                continue;
            }
            const qsizetype from = wordAt(t.start);
            const qsizetype to = wordAt(t.end);
            drop[std::size_t(n)] = from < to && to <= m_words.size() && to - from <= 3 && m_words[from].start == t.start
                && m_words[to - 1].end == t.end && departmentWords.contains(key(m_words[to - 1]))
                && std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord);
        }
        qsizetype n = 0;
        out.removeIf([&](const NameToken&) { return drop[std::size_t(n++)]; });
    }

    /// "away at First Aid training", "back from the Fire Safety course": common words before the word for a course or
    /// a workshop name what is taught, no firm; "a course at Harbour Dental" is where it is held.
    void dropCoursesNamedByWhatTheyTeach(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet courses = wordSet(u"training course courses workshop workshops seminar seminars class "
                                               u"classes session sessions refresher exam certificate");
        const Lexicon& l = m_lexicon;
        const auto plainWord = [&](const Word& w) {
            return w.capitalised && w.text.size() >= 3 && !w.possessive && (spellingsOf(w) & englishWord) != 0
                && !l.given.contains(key(w)) && !l.family.contains(key(w)) && !l.places.contains(key(w))
                && !l.worldPlaces.contains(key(w)) && !l.organizations.contains(key(w));
        };
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag == NameTag::placeName) {
                return false;
            }
            const qsizetype from = wordAt(t.start);
            const qsizetype to = wordAt(t.end);
            if (from >= to || to >= m_words.size() || to - from > 3 || m_words[from].start != t.start
                || m_words[to - 1].end != t.end) {
                return false;
            }
            const Word& next = m_words[to];
            return !next.capitalised && next.start - m_words[to - 1].writtenEnd == 1
                && m_text[m_words[to - 1].writtenEnd] == u' ' && courses.contains(key(next))
                && std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord);
        });
    }

    /// "la Caja Rápida no imprime tickets", "the Quick Till won't print", "l'Agenda Partagé ne charge pas": common
    /// words after the definite article, of which the clause then says that they crash or stop working, name a feature
    /// or a device; a firm or someone fails otherwise. Only words no list knows as names.
    void dropFeaturesThatFail(QList<NameToken>& out) const
    {
        // Products borrow English words into the other languages ("la Caja Express").
        static const std::array<quint8, languageCount> common = { englishWord, germanWord | germanNoun | englishWord,
            frenchWord | englishWord, spanishWord | englishWord };
        const quint8 wanted = common[std::size_t(m_language)];
        static const WordSet definite = wordSet(u"the la el le les los las die der das den dem");
        const Lexicon& l = m_lexicon;
        const auto plainWord = [&](const Word& w) {
            return w.capitalised && w.text.size() >= 3 && !w.possessive && (spellingsOf(w) & wanted) != 0
                && (spellingsOf(w) & englishProperName) == 0 && !l.given.contains(key(w)) && !l.family.contains(key(w))
                && !l.places.contains(key(w)) && !l.worldPlaces.contains(key(w)) && !l.organizations.contains(key(w));
        };
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag == NameTag::placeName) {
                return false;
            }
            const qsizetype from = wordAt(t.start);
            const qsizetype to = wordAt(t.end);
            if (from < 1 || from >= to || to > m_words.size() || to - from > 3 || m_words[from].start != t.start
                || !std::all_of(m_words.begin() + from, m_words.begin() + to, plainWord)) {
                return false;
            }
            const Word& article = m_words[from - 1];
            const QStringView gap = QStringView(m_text).sliced(article.writtenEnd, t.start - article.writtenEnd);
            const bool elided = lower(article) == u"l" && (gap == u"'" || gap == u"\u2019");
            const bool afterArticle = elided || (definite.contains(key(article)) && gap == u" ");
            if (!afterArticle || !breaksDown(to - 1)) {
                return false;
            }
            // "la Caja Rural no abre los sábados": a bank or a shop that does not open is closed, not broken; a
            // body's word opening the run needs what only a device does, printing or hanging.
            if (!organizationHeads().contains(key(m_words[from]))) {
                return true;
            }
            static const WordSet devices = wordSet(u"print prints printing imprime imprimen imprimir druckt drucken "
                                                   u"imprimer crashes crashed freezes hangs cuelga falla");
            for (qsizetype k = to; k < m_words.size() && k <= to + 4 && !closesClause(m_words[k - 1]); ++k) {
                if (devices.contains(key(m_words[k]))) {
                    return true;
                }
            }
            return false;
        });
    }

    /// "D. Teodoro Bielsa", "Dª Remedios Vallejo": Spanish abbreviates "don" and "doña" to a capital, which reads as
    /// an initial; before a given name it is the courtesy title, no part of the name ("José D. Martínez" keeps its
    /// middle initial).
    void dropSpanishCourtesyInitials(QList<NameToken>& out) const
    {
        if (m_language != spanish) {
            return;
        }
        for (NameToken& t : out) {
            const qsizetype k = wordAt(t.start);
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName || k + 1 >= m_words.size()
                || m_words[k].start != t.start || m_words[k + 1].end > t.end) {
                continue;
            }
            const QStringView title = m_words[k].text;
            const Word& name = m_words[k + 1];
            if ((title == u"D." || title == u"Dª" || title == u"Dña") && name.capitalised
                && m_lexicon.given.contains(key(name))) {
                t.start = name.start;
            }
        }
    }

    /// "von Leipzig/Halle nach Istanbul", "flights from Dallas/Fort Worth": a place and the capitalised name right
    /// after its slash name one place, an airport's or a pair of towns', whatever the name after the slash was read as.
    void joinPlacesBySlash(QList<NameToken>& out) const
    {
        for (qsizetype t = 0; t < out.size(); ++t) {
            NameToken& place = out[t];
            if (place.hypotheses.isEmpty() || place.hypotheses.first().tag != NameTag::placeName
                || place.end + 1 >= m_text.size() || m_text[place.end] != u'/' || !m_text[place.end + 1].isUpper()) {
                continue;
            }
            if (t + 1 < out.size() && out[t + 1].start == place.end + 1) {
                place.end = out[t + 1].end;
                out.removeAt(t + 1);
                continue;
            }
            const qsizetype k = wordAt(place.end + 1);
            if (k < m_words.size() && m_words[k].start == place.end + 1 && m_words[k].capitalised) {
                place.end = m_words[k].end;
            }
        }
    }

    /// "Santiago de Chile", "Santiago de Compostela": a town, "de" and another place the lists know are one town's
    /// name, whatever each half was read as alone; a line too short to tell its language by writes them so as well.
    void joinTownsByTheirCountry(QList<NameToken>& out) const
    {
        const auto isPlace = [](const NameToken& t) {
            return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::placeName;
        };
        for (qsizetype t = 0; t + 1 < out.size(); ++t) {
            NameToken& town = out[t];
            const NameToken& land = out[t + 1];
            if (!isPlace(town) || !isPlace(land) || land.start != town.end + 4
                || QStringView(m_text).sliced(town.end, 4) != u" de ") {
                continue;
            }
            const QString lowerLand
                = QStringView(m_text).sliced(land.start, land.end - land.start).toString().toLower();
            if (!m_lexicon.places.contains(wordKey(lowerLand)) && !m_lexicon.worldPlaces.contains(wordKey(lowerLand))) {
                continue;
            }
            town.end = land.end;
            out.removeAt(t + 1);
        }
    }

    /// "Rota Builder", "Goods In", "Ledger Cloud": two words read as someone's name where no list of given names or
    /// surnames holds either of them and the second is a common word of the language name a product, a feature or a
    /// place in a building; someone whose names no list knows is named with words no dictionary holds.
    bool namedByNoOnesNames(const NameToken& t) const
    {
        if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName || m_language != english) {
            return false;
        }
        const qsizetype k = wordAt(t.start);
        if (k + 1 >= m_words.size() || m_words[k].start != t.start || m_words[k + 1].end != t.end) {
            return false;
        }
        const Lexicon& l = m_lexicon;
        const Word& first = m_words[k];
        const Word& second = m_words[k + 1];
        const auto someonesName = [&](const Word& w) {
            return l.given.contains(key(w)) || l.family.contains(key(w)) || w.initial || w.possessive || isTitle(w);
        };
        return !someonesName(first) && !someonesName(second) && (spellingsOf(second) & englishWord) != 0;
    }

    /// "Dao Thi Lan", "Lam Van Phuc": a person found from the middle name on takes the Vietnamese family name before
    /// it, which a run read alone may leave aside as a sentence's first word or a word of no list.
    void joinVietnameseFamilies(QList<NameToken>& out) const
    {
        for (qsizetype t = 0; t < out.size(); ++t) {
            if (out[t].hypotheses.isEmpty() || out[t].hypotheses.first().tag != NameTag::personalName) {
                continue;
            }
            const qsizetype k = wordAt(out[t].start);
            if (k < 1 || k >= m_words.size() || !vietnameseOrder(k - 1)) {
                continue;
            }
            const qsizetype familyStart = m_words[k - 1].start;
            if (t > 0 && out[t - 1].end > familyStart) {
                if (out[t - 1].start < familyStart) {
                    continue;
                }
                out.removeAt(t - 1);
                --t;
            }
            out[t].start = familyStart;
        }
    }

    /// "Montserrat Vilaró i Casals", "Jordi Puigvert i Soler": a Catalan name joins its two surnames with "i", which
    /// is no word of Spanish; the second surname is the full name's too. Only after someone's given name and surname,
    /// and before a word that opens no name of its own after it.
    void joinCatalanSurnames(QList<NameToken>& out) const
    {
        if (m_language != spanish) {
            return;
        }
        const Lexicon& l = m_lexicon;
        for (NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
                continue;
            }
            const qsizetype from = wordAt(t.start);
            const qsizetype to = wordAt(t.end);
            if (to - from < 2 || to + 1 >= m_words.size() || m_words[to - 1].end != t.end) {
                continue;
            }
            const Word& joiner = m_words[to];
            const Word& surname = m_words[to + 1];
            const bool spaced = joiner.start == t.end + 1 && m_text[t.end] == u' '
                && surname.start == joiner.writtenEnd + 1 && m_text[joiner.writtenEnd] == u' ';
            if (!spaced || joiner.capitalised || joiner.text != u"i" || !surname.capitalised || surname.possessive
                || isStop(surname) || l.organizations.contains(key(surname)) || isSuffix(surname)
                || (to + 2 < m_words.size() && m_words[to + 2].capitalised
                    && joinable(m_text, surname.writtenEnd, m_words[to + 2].start))) {
                continue;
            }
            t.end = surname.end;
        }
    }

    /// "ordered 40 Chelsea Buns", "12 Nordic Blue mugs, 6 Sage plates", "commande 50 Paris-Brest": what a bare number
    /// counts, right before the name at `start`, is goods, no one and no firm. A number after a capitalised word is a
    /// room's, a year's or a flat's ("Room 4 Ellie"), one after a preposition a day or an hour ("at 10 Jane"), and one
    /// after a dash a score ("2–1 Ringwood Rovers").
    /// What a number names rather than counts when it follows: a flat, a room, a seat, a house ("Flat 5 Anna…",
    /// "at number 5 Anna Roberts").
    static const WordSet& numberedThings()
    {
        static const WordSet numbered
            = wordSet(u"flat room unit suite house desk locker apt apartment no number platform gate "
                      u"table seat year class group team floor level building block wohnung "
                      u"zimmer raum etage salle bureau appartement piso planta sala");
        return numbered;
    }

    bool counted(qsizetype start) const
    {
        qsizetype at = start;
        if (at < 2 || m_text[at - 1] != u' ') {
            return false;
        }
        --at;
        const qsizetype end = at;
        while (at > 0 && (m_text[at - 1].isDigit() || m_text[at - 1] == u',' || m_text[at - 1] == u'.')) {
            --at;
        }
        if (at == end || !m_text[at].isDigit() || !m_text[end - 1].isDigit()) {
            return false;
        }
        if (at == 0) {
            return true;
        }
        const QChar before = m_text[at - 1];
        if (before != u' ') {
            return before == u'(' ? false : !before.isLetterOrNumber() && before != u'–' && before != u'-';
        }
        qsizetype w = at - 1;
        while (w > 0 && m_text[w - 1] == u' ') {
            --w;
        }
        const qsizetype wordEnd = w;
        while (w > 0 && m_text[w - 1].isLetter()) {
            --w;
        }
        if (w == wordEnd) {
            return m_text[wordEnd - 1] == u':' || m_text[wordEnd - 1] == u',' || m_text[wordEnd - 1] == u';';
        }
        const QStringView word = QStringView(m_text).sliced(w, wordEnd - w);
        static const WordSet times = wordSet(u"at on by until till from to in since before after around about of "
                                             u"um am bis ab seit vom zum zur im an à le du au en dès depuis vers a el "
                                             u"las los desde hasta de del");
        const QString lowered = word.toString().toLower();
        return !word.front().isUpper() && !times.contains(wordKey(lowered))
            && !numberedThings().contains(wordKey(lowered));
    }

    /// "Kestrel Ridge IT", "Power BI", "Lieferschein LS": a name of several words that ends in capital letters ends in
    /// what a firm does or in a product's or a code's letters, as no one's name does; a king's or a son's numeral
    /// ends someone's ("Henry VIII").
    /// "ping DevOps", "ask HubSpot": a word with a capital inside, after a lower-case letter, is a product's, a tool's
    /// or a team's, as names of people write none but after their prefix ("McAuley", "MacInnes", "DeShawn",
    /// "LeBlanc", "DiMaggio", "VanDyke").
    bool capitalInside(const NameToken& t) const
    {
        static const QStringList prefixes = { u"Mc"_qs, u"Mac"_qs, u"De"_qs, u"Di"_qs, u"Da"_qs, u"Du"_qs, u"Le"_qs,
            u"La"_qs, u"Van"_qs, u"Von"_qs, u"Fitz"_qs };
        const QStringView name = QStringView(m_text).sliced(t.start, t.end - t.start);
        qsizetype wordStart = 0;
        for (qsizetype k = 1; k < name.size(); ++k) {
            if (!name[k - 1].isLetter()) {
                wordStart = k;
            } else if (name[k].isUpper() && name[k - 1].isLower()
                && !prefixes.contains(name.sliced(wordStart, k - wordStart))) {
                // "JoAnne", "DeShawn": a given name written with a capital inside is still the name.
                qsizetype wordEnd = k;
                while (wordEnd < name.size() && name[wordEnd].isLetter()) {
                    ++wordEnd;
                }
                if (!m_lexicon.given.contains(
                        wordKey(name.sliced(wordStart, wordEnd - wordStart).toString().toLower()))) {
                    return true;
                }
            }
        }
        return false;
    }

    bool endsInLetters(const NameToken& t) const
    {
        const QStringView name = QStringView(m_text).sliced(t.start, t.end - t.start);
        const qsizetype blank = name.lastIndexOf(u' ');
        if (blank < 1) {
            return false;
        }
        const QStringView letters = name.sliced(blank + 1);
        static const QStringList numerals = { u"II"_qs, u"III"_qs, u"IV"_qs, u"VI"_qs, u"VII"_qs, u"VIII"_qs, u"IX"_qs,
            u"XI"_qs, u"XII"_qs, u"JR"_qs, u"SR"_qs };
        return letters.size() >= 2 && letters.size() <= 4
            && std::all_of(letters.begin(), letters.end(), [](QChar c) { return c >= u'A' && c <= u'Z'; })
            && !numerals.contains(letters);
    }

    /// "Client : Evrard Kerhervé", "Kunde: Okafor Nwachukwu": a client or a landlord may be someone, whose name is a
    /// surname the lists know or a name no dictionary holds, then a surname no dictionary holds, without a firm's kind
    /// or legal form; "Client: Harbour Print" is named with words.
    bool namedAsSomeone(qsizetype from, qsizetype to) const
    {
        static const WordSet mayBeSomeone
            = wordSet(u"client customer landlord kunde kundin auftraggeber vermieter cliente clienta");
        if (from == 0 || !mayBeSomeone.contains(key(m_words[from - 1])) || to - from < 2 || to - from > 3
            || endsWithSuffix(from, to) || hasOrganizationHead(from, to)) {
            return false;
        }
        const Word& first = m_words[from];
        return (m_lexicon.family.contains(key(first)) || noWords(from, from + 1)) && noWords(from + 1, to)
            && std::none_of(m_words.begin() + from, m_words.begin() + to,
                [](const Word& w) { return isAcronym(w) || w.possessive; });
    }

    /// Whether word `from` follows, with its colon, a label that asks for a firm: the kinds of firm the language names
    /// before one, and the client, the employer and the house one stays at ("Kunde:", "Hébergement :", "Venue:").
    bool afterFirmLabel(qsizetype from) const
    {
        if (from == 0) {
            return false;
        }
        static const WordSet labels = wordSet(u"client customer employer supplier vendor company firm hotel venue "
                                              u"accommodation caterer contractor landlord insurer bank kunde "
                                              u"auftraggeber arbeitgeber lieferant firma unternehmen hotel unterkunft "
                                              u"versicherung vermieter client fournisseur employeur entreprise "
                                              u"société hébergement hôtel prestataire assureur cliente proveedor "
                                              u"empresa empleador alojamiento aseguradora");
        const Word& label = m_words[from - 1];
        const QStringView gap = QStringView(m_text).sliced(label.writtenEnd, m_words[from].start - label.writtenEnd);
        return indexOfChar(gap, u':') >= 0 && trim(gap) == u":" && labels.contains(key(label));
    }

    /// The end of the name that opens at word `from` and runs on over capitalised words and the small words that join
    /// a venue's or a club's name ("Le Comptoir de Zélie", "Amicale des Pêcheurs de Bégard"), up to the first
    /// punctuation, lower-case word or line break; `from` when word `from` opens none.
    qsizetype venueNameEnd(qsizetype from) const
    {
        static const WordSet joining = wordSet(u"de du des do da dos das del d l of the la le les los las el y et and");
        if (from >= m_words.size() || !m_words[from].capitalised) {
            return from;
        }
        qsizetype end = from + 1;
        while (end < m_words.size() && end - from < 8) {
            const qsizetype gap = m_words[end].start - m_words[end - 1].writtenEnd;
            // "d'Issoudun": an elided word stands an apostrophe before the next.
            // "d'Issoudun": an elided word stands an apostrophe before the next; "Residents' Association": a plural's
            // possessive, an apostrophe and a blank.
            const QChar after = m_text[m_words[end - 1].writtenEnd];
            const bool elided = (gap == 1 && isApostrophe(after))
                || (gap == 2 && isApostrophe(after) && m_text[m_words[end - 1].writtenEnd + 1] == u' ');
            if (!elided && !joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start)) {
                break;
            }
            if (m_words[end].capitalised) {
                ++end;
                continue;
            }
            // Small words join only where a capitalised word follows them ("de la Fuente" too).
            qsizetype k = end;
            while (k < m_words.size() && k - end < 2 && !m_words[k].capitalised && joining.contains(key(m_words[k]))) {
                ++k;
            }
            if (k == end || k >= m_words.size() || !m_words[k].capitalised
                || m_words[k].start - m_words[k - 1].writtenEnd > 1) {
                break;
            }
            end = k + 1;
        }
        return end;
    }

    /// The firm or club a line's shape names, as the words `[from, to)`; empty where there is none. "Review: ★★★★☆
    /// Casa Lupita on Mill Road", "Avis : ★★★☆☆ Le Comptoir de Zélie": what a review rates after its stars is a
    /// venue. "Minutes — Ashwell Harriers, 6 October", "Protokoll Kleingartenverein Sonnenwinkel, 4. Oktober", "Acta
    /// de la Peña Los Amigos, 5 de octubre": the body whose meeting minutes open with its name and the date. "(VP
    /// Logistics, Skerry Shipping)", "(Einkaufsleiter, Möbelhaus Ringler)": after someone's name, the role in brackets
    /// and, after its comma, the firm.
    std::pair<qsizetype, qsizetype> bodyNamedByItsLine(qsizetype i) const
    {
        const Word& w = m_words[i];
        // A review's stars, blanks and one dash or colon aside, right before the name ("★★☆☆☆ — The Copper Pan").
        qsizetype at = w.start;
        while (at > 0 && m_text[at - 1] == u' ') {
            --at;
        }
        if (at > 1
            && (m_text[at - 1] == u'\u2014' || m_text[at - 1] == u'\u2013' || m_text[at - 1] == u':'
                || m_text[at - 1] == u'-')) {
            --at;
            while (at > 0 && m_text[at - 1] == u' ') {
                --at;
            }
        }
        if (at > 0 && (m_text[at - 1] == u'\u2605' || m_text[at - 1] == u'\u2606')) {
            // A product's review goes on with what it did ("The Dyson arrived early"), a venue's with where it is or
            // a comma; and a review that opens with its verdict ("Tolle Beratung im …") names no one with words.
            const qsizetype end = venueNameEnd(i);
            static const WordSet where = wordSet(u"on in at à au en sur near");
            const qsizetype after = m_words[end - 1].writtenEnd;
            const bool placed = after < m_text.size()
                && (m_text[after] == u','
                    || (end < m_words.size() && !m_words[end].capitalised && where.contains(key(m_words[end]))
                        && m_words[end].start == after + 1)
                    || (after + 1 < m_text.size() && m_text[after] == u' '
                        && (m_text[after + 1] == u'\u2014' || m_text[after + 1] == u'\u2013')));
            // "The Gilded Fig", "Le Comptoir de Mamie Lou": a name its article opens may be of words.
            const bool opensWithArticle = end - i >= 2 && articles().contains(key(w)) && m_words[i + 1].capitalised;
            const bool ofItsKind = end - i >= 2 && (hasOrganizationHead(i, end) || endsWithSuffix(i, end));
            // "★★★★☆ : Bouchon des Filles, Presqu'île": French and Spanish give a verdict's first word alone its
            // capital, so common words that all take one name the venue.
            const bool capitalsThroughout
                = (m_language == french || m_language == spanish) && end - i >= 2 && m_words[end - 1].capitalised;
            if (end - i <= 6 && placed
                && (opensWithArticle || ofItsKind || capitalsThroughout || !commonWordsOfAnyLanguage(i, end))
                && !m_lexicon.places.contains(phrase(i, end))) {
                return { i, end };
            }
            return {};
        }
        // Minutes open a line with their word, then the body's name, then a comma and the day's number.
        static const WordSet minutesWords = wordSet(u"minutes protokoll acta compte");
        if (w.capitalised && opensLine(i) && minutesWords.contains(key(w)) && i + 1 < m_words.size()) {
            qsizetype from = i + 1;
            if (lower(w) == u"compte") {
                if (lower(m_words[from]) != u"rendu") {
                    return {};
                }
                ++from;
            }
            static const WordSet leading = wordSet(u"de du des del la l der des of the");
            while (from < m_words.size() && from - i < 5 && !m_words[from].capitalised
                && leading.contains(key(m_words[from]))) {
                ++from;
            }
            const qsizetype end = venueNameEnd(from);
            if (end == from || end - from > 6 || end >= m_words.size()
                || (end - from == 1 && commonWordsOfAnyLanguage(from, end))) {
                return {};
            }
            const qsizetype after = m_words[end - 1].writtenEnd;
            if (after + 2 < m_text.size() && m_text[after] == u',' && m_text[after + 1] == u' '
                && m_text[after + 2].isDigit()) {
                return { from, end };
            }
            return {};
        }
        // "Supplier: Quellmark", "Cliente: Nubeclara Sistemas", "Hotel: Casa do Rio": a form's or a note's label that
        // asks for a firm, a client or the house one stays at, with its colon.
        if (w.capitalised && afterFirmLabel(i)) {
            const qsizetype end = venueNameEnd(i);
            const Lexicon& l = m_lexicon;
            const Phrase name = phrase(i, end);
            if (end - i <= 5 && !isStop(w) && !isTitle(w) && !l.places.contains(name) && !l.worldPlaces.contains(name)
                && !(l.given.contains(key(w)) && !endsWithSuffix(i, end)) && !namedAsSomeone(i, end)
                && !l.neverNames.contains(key(w)) && !departments().contains(key(w)) && !articles().contains(key(w))
                && !(end - i == 1 && commonWordsOfAnyLanguage(i, end))) {
                return { i, end };
            }
            return {};
        }
        // A role in brackets after a name, then the firm up to the closing bracket.
        if (w.start < 2 || m_text[w.start - 1] != u'(' || i == 0 || !m_words[i - 1].capitalised) {
            return {};
        }
        qsizetype comma = i;
        while (comma < m_words.size() && comma - i < 3 && m_text.size() > m_words[comma].writtenEnd
            && m_text[m_words[comma].writtenEnd] != u',' && m_text[m_words[comma].writtenEnd] != u')') {
            ++comma;
        }
        if (comma >= m_words.size() || comma - i >= 3 || m_text[m_words[comma].writtenEnd] != u','
            || comma + 1 >= m_words.size() || m_words[comma + 1].start != m_words[comma].writtenEnd + 2) {
            return {};
        }
        const qsizetype from = comma + 1;
        const qsizetype end = venueNameEnd(from);
        if (end == from || end - from > 4 || m_words[end - 1].writtenEnd >= m_text.size()
            || m_text[m_words[end - 1].writtenEnd] != u')' || isTitle(m_words[from])
            || (m_lexicon.given.contains(key(m_words[from])) && !endsWithSuffix(from, end))
            || m_lexicon.places.contains(phrase(from, end))) {
            return {};
        }
        // The role's words are no one's and no firm's: the walk goes on after the firm.
        return { from, end };
    }

    /// "Please welcome Radomir Vukić to the team. Radomir starts on Monday; Vukić sits with Sales.": a text that named
    /// someone in full goes on by the given name or the surname alone, wherever it stands; and a name no dictionary
    /// holds, found once as someone's, is theirs elsewhere in the text too. After an article the name is a thing's
    /// ("hi Dev, the Dev environment is down"), and a word the dictionaries hold keeps its other reading where a
    /// sentence starts with it ("Will you…").
    void addPeopleNamedInFull(QList<NameToken>& out) const
    {
        WordSet names;
        // The surnames of the names read in full, given name first.
        WordSet surnames;
        bool any = false;
        qsizetype w = 0;
        for (const NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
                continue;
            }
            while (w < m_words.size() && m_words[w].start < t.start) {
                ++w;
            }
            qsizetype last = w;
            while (last < m_words.size() && m_words[last].end <= t.end) {
                ++last;
            }
            const auto add = [&](const Word& word) {
                if (word.capitalised && !word.initial && word.text.size() >= 3 && !isStop(word) && !isTitle(word)
                    && !isAcronym(word) && !m_profile->greetings.contains(key(word))) {
                    names.insert(lower(word).toString());
                    any = true;
                }
            };
            if (last - w >= 2) {
                add(m_words[w]);
                add(m_words[last - 1]);
                if (!isTitle(m_words[w])) {
                    surnames.insert(lower(m_words[last - 1]).toString());
                }
            } else if (last - w == 1 && noWords(w, w + 1)) {
                add(m_words[w]);
            }
        }
        if (!any) {
            return;
        }
        QList<NameToken> more;
        qsizetype at = 0;
        for (qsizetype k = 0; k < m_words.size(); ++k) {
            const Word& word = m_words[k];
            if (!word.capitalised || !names.contains(key(word))) {
                continue;
            }
            while (at < out.size() && out[at].end <= word.start) {
                ++at;
            }
            // Inside a name found already, or beside one (the surname of another person).
            const bool covered = std::any_of(out.begin() + std::max<qsizetype>(0, at - 1), out.end(),
                [&word](const NameToken& t) { return t.start <= word.end && word.start <= t.end; });
            // "Margaret Guess … Ms Guess": a title before the surname of a full name met again is no other name beside
            // it; "Mrs Pettigrew cakes" after "Mrs Pettigrew baked them" stays the maker's, whose name was not read in
            // full.
            const bool beside = (k > 0 && m_words[k - 1].capitalised && continues(k)
                                    && !(isTitle(m_words[k - 1]) && surnames.contains(key(word))))
                || (k + 1 < m_words.size() && continues(k + 1));
            // "Roscón de Reyes", "the Duke of Wellington": after a particle the word ends another name.
            const bool wordReading
                = (k > 0
                      && (m_profile->determiners.contains(key(m_words[k - 1]))
                          || (!m_words[k - 1].capitalised && m_profile->connectors.contains(key(m_words[k - 1])))))
                || (word.sentenceStart && !noWords(k, k + 1));
            if (!covered && !beside && !wordReading) {
                more.append({ word.start, word.end, { { NameTag::personalName, 0.8 } } });
            }
        }
        if (!more.isEmpty()) {
            out += more;
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// Whether word `k` is one end of "from … to …" between two capitalised names, in any of the four languages.
    bool movedBetween(qsizetype k) const
    {
        static const WordSet fromWords = wordSet(u"from de von desde");
        static const WordSet toWords = wordSet(u"to à a nach zu hasta");
        const auto capitalisedAt = [this](qsizetype at) {
            return at >= 0 && at < m_words.size() && m_words[at].capitalised && !m_words[at].sentenceStart;
        };
        const auto wordIn = [this](qsizetype at, const WordSet& set) {
            return at >= 0 && at < m_words.size() && !m_words[at].capitalised && set.contains(key(m_words[at]));
        };
        return (wordIn(k - 1, fromWords) && wordIn(k + 1, toWords) && capitalisedAt(k + 2))
            || (wordIn(k - 1, toWords) && capitalisedAt(k - 2) && wordIn(k - 3, fromWords));
    }

    /// The first word at or after `start`, by the words' order.
    qsizetype wordAt(qsizetype start) const
    {
        return std::lower_bound(m_words.begin(), m_words.end(), start, [](const Word& w, qsizetype at) {
            return w.start < at;
        }) - m_words.begin();
    }

    /// Whether word `k` opens the text or a line of it.
    bool opensTextLine(qsizetype k) const
    {
        return k == 0
            || indexOfChar(
                   QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd),
                   u'\n')
            >= 0;
    }

    /// "Hausverwaltung Ilmtal Wohnen, Herr Kuczera, 03643 …", "Agence Saône Habitat, Mme Marchetti, …": a letter-head
    /// or a card that opens its line with the firm's trade, bare of any article, and goes on with its name, then a
    /// comma and how to reach it, or a colon and what the letter is ("Hausverwaltung Auwald Immobilien: Abrechnung
    /// …"), files the trade as a heading; the firm is the name after it. Inside a sentence the trade stays the name's
    /// ("an Hausverwaltung Sternberg überweisen").
    void dropLetterheadKinds(QList<NameToken>& out) const
    {
        for (NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName
                || t.end >= m_text.size() || (m_text[t.end] != u',' && m_text[t.end] != u':')) {
                continue;
            }
            const qsizetype k = wordAt(t.start);
            if (k + 1 >= m_words.size() || m_words[k].start != t.start || m_words[k + 1].end > t.end
                || !opensTextLine(k) || !m_words[k + 1].capitalised || m_words[k].possessive
                || m_words[k + 1].start - m_words[k].writtenEnd != 1 || m_text[m_words[k].writtenEnd] != u' ') {
                continue;
            }
            const Word& kind = m_words[k];
            if ((isHeadWord(kind) || m_profile->organizationCues.contains(key(kind))) && !isSuffix(kind)
                && !isHeadWord(m_words[k + 1])) {
                t.start = m_words[k + 1].start;
            }
        }
    }

    /// "die Spedition Blitzfracht", "Hausverwaltung Wohnwerk", "Traiteur Les Saveurs de Lina": a craft, a service or
    /// an association says what it does before the name it goes by, made of common words, which stands on its own.
    /// One named after its owner or its town ("Tischlerei Brandt", "Schützenverein Ebersbach") is named by both, as
    /// are the shops, inns and nurseries whose sign carries their kind ("Bäckerei Sonnenkorn", "Hotel Seeblick",
    /// "Kita Regenbogen"), which are left out of the kinds here.
    void dropServiceKindsBeforeCoinedNames(QList<NameToken>& out) const
    {
        if (m_language != german && m_language != french) {
            return;
        }
        static const WordSet germanKinds = wordSet(u"tischlerei schreinerei malerei spedition elektro druckerei "
                                                   u"physiotherapie ferienwohnung verein");
        static const Endings germanKindEnds { u"verwaltung"_qs, u"büro"_qs };
        static const WordSet frenchKinds = wordSet(u"traiteur syndic association foodtruck food-truck");
        static const WordSet frenchArticles = wordSet(u"le la les aux au");
        static const Endings surnameEnds { u"mann"_qs, u"müller"_qs, u"meier"_qs, u"maier"_qs, u"mayer"_qs, u"meyer"_qs,
            u"brock"_qs, u"beck"_qs, u"schmidt"_qs, u"schmitt"_qs, u"weber"_qs, u"bauer"_qs, u"huber"_qs, u"hofer"_qs };
        const WordDictionary& d = WordDictionary::shipped();
        // "Wohnwerk", "Mainblick": a word or a river's name before a noun the dictionary holds makes a name of it.
        const auto endsInNoun = [&d](QStringView word) {
            for (qsizetype cut = 3; word.size() - cut >= 4; ++cut) {
                if ((d.spellings(word.sliced(cut)) & germanNoun) != 0) {
                    return true;
                }
            }
            return false;
        };
        // "Schreibtischkollektiv", "Sonnenwiese": a noun, or one with its linking letters, before a word no dictionary
        // holds.
        const auto startsWithNoun = [&d](QStringView word) {
            for (qsizetype cut = word.size() - 4; cut >= 4; --cut) {
                const QStringView head = word.left(cut);
                if ((d.spellings(head) & germanNoun) != 0
                    || (cut > 5 && (head.endsWith(u'n') || head.endsWith(u's'))
                        && (d.spellings(head.chopped(1)) & germanNoun) != 0)) {
                    return true;
                }
            }
            return false;
        };
        for (NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
                continue;
            }
            const qsizetype k = wordAt(t.start);
            if (k + 1 >= m_words.size() || m_words[k].start != t.start || m_words[k + 1].end > t.end
                || m_words[k].possessive || !joinable(m_text, m_words[k].writtenEnd, m_words[k + 1].start)) {
                continue;
            }
            const Word& kind = m_words[k];
            const Word& name = m_words[k + 1];
            if (!kind.capitalised || !name.capitalised || name.initial || isTitle(name)
                || legalFormCloses(k + 1, wordAt(t.end))) {
                continue;
            }
            bool coined = false;
            if (m_language == german) {
                // A short plain noun may be an owner's name too ("Tischlerei Kranz"), a compound seldom is; a
                // town's ending makes it the club's town.
                const QStringView word = lower(name);
                const bool nameGoesOn = k + 2 < m_words.size() && m_words[k + 2].end <= t.end;
                coined = (germanKinds.contains(key(kind)) || germanKindEnds.any(lower(kind), 3))
                    && !m_lexicon.family.contains(key(name)) && !m_lexicon.given.contains(key(name))
                    && !m_lexicon.places.contains(key(name)) && !isHeadWord(name) && word.size() >= 4
                    && !looksLikeGermanPlace(name) && !surnameEnds.any(word, 2)
                    && (joinsTwoNouns(word) || endsInNoun(word) || startsWithNoun(word)
                        || ((word.size() >= 8 || nameGoesOn)
                            && (d.spellings(key(name).hash) & (germanNoun | germanWord)) != 0));
            } else {
                coined = frenchKinds.contains(key(kind)) && frenchArticles.contains(key(name)) && k + 2 < m_words.size()
                    && m_words[k + 2].capitalised && m_words[k + 2].end <= t.end;
            }
            if (coined) {
                t.start = name.start;
            }
        }
    }

    /// "Angebot AG-3391", "Pedido SL-2024-118": letters a legal form is written with, a hyphen and digits right after
    /// them, open a code a firm numbers its offers or orders with, and close no firm's name; a firm named before its
    /// form keeps the rest ("Brenner AG-Angebot" stays whole, as no digit follows).
    void dropLegalFormsThatOpenCodes(QList<NameToken>& out) const
    {
        out.removeIf([this](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName
                || t.end + 1 >= m_text.size() || m_text[t.end] != u'-' || !m_text[t.end + 1].isDigit()) {
                return false;
            }
            // The code may be read as one word with its letters ("AG-3391"), so the form is read off the text.
            static const WordSet forms = wordSet(u"GmbH AG KG UG SA SL SAS SARL SE");
            const QStringView text = QStringView(m_text).sliced(t.start, t.end - t.start);
            const qsizetype blank = text.lastIndexOf(u' ');
            if (blank < 0 || !forms.contains(text.sliced(blank + 1))) {
                return false;
            }
            const qsizetype first = wordAt(t.start);
            const qsizetype last = wordAt(t.start + blank);
            return first < m_words.size() && last <= m_words.size() && commonWordsOnly(first, last);
        });
    }

    /// "Hausverwaltung Weserblick Immobilien", "Druckerei Klingeltechnik Nord", "Cabinet Centre médical des Tilleuls",
    /// "Kunde Fahrradkurier Flinke Speiche": a kind of firm, or the customer or meeting a line is about, before a
    /// name that says its own kind, at its head or at its end, describes the firm the name names on its own. A legal
    /// form closes the whole name ("Möbelwerkstätten Irlbach GmbH"), which keeps its first word.
    void dropKindsBeforeNamesOfTheirOwnKind(QList<NameToken>& out) const
    {
        if (m_language != german) {
            return;
        }
        static const WordSet labels = wordSet(u"kunde kundin lieferant lieferantin");
        static const Endings meetings { u"runde"_qs, u"sitzung"_qs, u"besprechung"_qs };
        static const WordSet pluralTrades = wordSet(u"conseils services solutions");
        for (NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
                continue;
            }
            const qsizetype k = wordAt(t.start);
            qsizetype to = k;
            while (to < m_words.size() && m_words[to].end <= t.end) {
                ++to;
            }
            if (k >= m_words.size() || m_words[k].start != t.start || to - k < 3 || m_words[k].possessive
                || !joinable(m_text, m_words[k].writtenEnd, m_words[k + 1].start)) {
                continue;
            }
            const Word& kind = m_words[k];
            const Word& name = m_words[k + 1];
            const Word& last = m_words[to - 1];
            const bool describes = isHeadWord(kind) || m_profile->organizationCues.contains(key(kind))
                || agencyKinds().contains(key(kind))
                || (m_language == german && (labels.contains(key(kind)) || meetings.any(lower(kind), 4)));
            // Partners, sons and brothers close the name of a firm its kind opens ("Garage Moulin Frères"), and French
            // and Spanish bodies run their kind on ("Centre Hospitalier", "Cave Coopérative").
            static const WordSet partners
                = wordSet(u"frères fils associés associates hermanos hnos. hijos hijas söhne "
                          u"partner partners kollegen asociados sons brothers bros. cie cie.");
            bool joined = false;
            for (qsizetype w = k + 1; w < to && !joined; ++w) {
                joined = ampersandBetween(w - 1, w) || lower(m_words[w]) == u"et" || lower(m_words[w]) == u"y"
                    || lower(m_words[w]) == u"e" || lower(m_words[w]) == u"und";
            }
            const bool ownKind = (m_language == german && isHeadWord(name) && !isAcronym(name)
                                     && !organizationHeads().contains(key(name)))
                || (isSuffix(last) && !partners.contains(key(last))) || pluralTrades.contains(key(last));
            if (describes && ownKind && !joined && kind.capitalised && name.capitalised && !isSuffix(kind)
                && !isTitle(name) && !legalFormCloses(k + 1, to)) {
                t.start = name.start;
            }
        }
    }

    /// "wir sind die kleine Konditorei am Markt", "eine neue Praxis im Zentrum": a kind after an adjective, then where
    /// it is, describes the firm another name names; "die Radiologie am Stadtpark" is named by where it is.
    void dropGermanKindsDescribedWhere(QList<NameToken>& out) const
    {
        if (m_language != german) {
            return;
        }
        static const WordSet where = wordSet(u"am an im");
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
                return false;
            }
            const qsizetype k = wordAt(t.start);
            if (k < 2 || k + 2 >= m_words.size() || m_words[k].start != t.start || m_words[k + 1].capitalised
                || !where.contains(key(m_words[k + 1])) || !isHeadWord(m_words[k])) {
                return false;
            }
            const Word& adjective = m_words[k - 1];
            const QStringView word = lower(adjective);
            static const Endings inflected { u"e"_qs, u"en"_qs, u"er"_qs, u"es"_qs };
            return !adjective.capitalised && word.size() >= 4 && inflected.any(word, 2)
                && (WordDictionary::shipped().spellings(adjective.lower.hash) & germanWord) != 0
                && m_profile->determiners.contains(key(m_words[k - 2]))
                && joinable(m_text, adjective.writtenEnd, m_words[k].start);
        });
    }

    /// "la Caja Rápida imprime", "trae Firma Digital", "en el Centro Cívico", "l'option Caisse Connectée": a kind of
    /// firm or body with an adjective of what it does or whose it is, and no name, is a feature, a room or a town's
    /// service, which French and Spanish give capitals; a firm's own name says more ("Transportes Veloz", "Banque
    /// Populaire des Alpes") or is one the lists know.
    void dropKindsNamedOnlyByAnAdjective(QList<NameToken>& out) const
    {
        if (m_language != french && m_language != spanish) {
            return;
        }
        const quint8 wanted = m_language == french ? quint8(frenchWord) : quint8(spanishWord);
        // The endings of adjectives only, not of the nouns and surnames that end like some ("Rivière", "Castel").
        // "Arrabal", "Canal": the nouns in "-al" end otherwise than the adjectives ("Digital", "General", "Social").
        static const Endings adjectives { u"ique"_qs, u"ico"_qs, u"ica"_qs, u"ivo"_qs, u"iva"_qs, u"ive"_qs, u"ital"_qs,
            u"ipal"_qs, u"eral"_qs, u"onal"_qs, u"ntral"_qs, u"cial"_qs, u"rial"_qs, u"ido"_qs, u"ida"_qs, u"ente"_qs,
            u"elle"_qs, u"ée"_qs };
        const Lexicon& l = m_lexicon;
        out.removeIf([&](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
                return false;
            }
            const qsizetype k = wordAt(t.start);
            if (k + 2 > m_words.size() || m_words[k].start != t.start || m_words[k + 1].end != t.end) {
                return false;
            }
            const Word& kind = m_words[k];
            const Word& adjective = m_words[k + 1];
            if (!kind.capitalised || !adjective.capitalised || isAcronym(kind) || isAcronym(adjective)
                || !(isHeadWord(kind) || m_profile->organizationCues.contains(key(kind)))
                || !joinable(m_text, kind.writtenEnd, adjective.start)) {
                return false;
            }
            const WordKey& second = key(adjective);
            // "Municipale", "Générale": a feminine whose masculine the dictionary holds too.
            const QStringView word = lower(adjective);
            const bool feminine = word.size() > 5 && endsIn(word, u"ale"_qs)
                && (WordDictionary::shipped().spellings(word.chopped(1)) & wanted) != 0;
            return (adjectives.any(word, 3) || feminine) && (spellingsOf(adjective) & wanted) != 0
                && !l.places.contains(second) && !l.worldPlaces.contains(second) && !l.given.contains(second)
                && !l.family.contains(second) && !l.organizations.contains(phrase(k, k + 2));
        });
    }

    /// "Syndic Les Toits de Lyon — Convocation …", "Asociación de vecinos Manos Unidas — carta al …", "Tischlerei
    /// Hobelspan — Angebot …": a letter-head opens its line with the kind of firm or club, what it does, its name, then
    /// a dash before what the letter is; the firm is the name, whatever words it is named with. Inns, nurseries and
    /// print shops carry their kind on their sign, which is left as it is.
    void addFirmsOfLetterheadsBeforeADash(QList<NameToken>& out) const
    {
        if (m_language == english) {
            return;
        }
        static const WordSet signs = wordSet(u"hotel hôtel pension gasthof gasthaus kita kindergarten hostal imprenta "
                                             u"restaurant restaurante café bar");
        static const WordSet joins = wordSet(u"de del d la le les l el los las que a y e et und & du des aux au en");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 1 < m_words.size(); ++k) {
            const Word& kind = m_words[k];
            if (!kind.capitalised || !opensTextLine(k) || signs.contains(key(kind)) || isAcronym(kind)
                || !(isHeadWord(kind) || m_profile->organizationCues.contains(key(kind)))) {
                continue;
            }
            // What it does, in lower case or after "de" ("de vecinos", "de Salud", "vecinal").
            qsizetype from = k + 1;
            for (int described = 0; described < 3 && from + 1 < m_words.size(); ++described) {
                const Word& w = m_words[from];
                const Word& next = m_words[from + 1];
                if (!joinable(m_text, m_words[from - 1].writtenEnd, w.start)) {
                    break;
                }
                if (!w.capitalised && !joins.contains(key(w))) {
                    ++from;
                    continue;
                }
                const bool of = !w.capitalised && (key(w).text == u"de" || key(w).text == u"für");
                if (of && !next.capitalised) {
                    from += 2;
                    continue;
                }
                if (of && next.capitalised && from + 2 < m_words.size() && m_words[from + 2].capitalised
                    && commonWordsOnly(from + 1, from + 2) && !isStop(next) && !joins.contains(key(next))) {
                    from += 2;
                    continue;
                }
                break;
            }
            if (from >= m_words.size() || !m_words[from].capitalised || isTitle(m_words[from])
                || !joinable(m_text, m_words[from - 1].writtenEnd, m_words[from].start)) {
                continue;
            }
            // The name runs to the dash, across its small words.
            qsizetype to = from;
            bool dash = false;
            bool closesLine = false;
            while (to < m_words.size() && to - from < 7) {
                const Word& w = m_words[to];
                if (!w.capitalised && !joins.contains(key(w))) {
                    break;
                }
                const QStringView gap = gapAfter(to);
                ++to;
                if (indexOfChar(gap, u'—') >= 0 || indexOfChar(gap, u'–') >= 0) {
                    dash = gap.trimmed().size() == 1 && to < m_words.size();
                    break;
                }
                if (to == m_words.size() || indexOfChar(gap, u'\n') >= 0) {
                    closesLine = gap.trimmed().isEmpty();
                    break;
                }
                if (!joinable(m_text, w.writtenEnd, to < m_words.size() ? m_words[to].start : m_text.size())) {
                    break;
                }
            }
            if (closesLine && !dash) {
                // "Praxis für Ergotherapie Handwerk & Herz": the one noun after "für" is what the practice does.
                if (from == k + 2 && to - from >= 2 && lower(m_words[k + 1]) == u"für") {
                    ++from;
                }
                if (!headsALineAlone(k, from, to)) {
                    continue;
                }
            }
            if ((!dash && !closesLine) || !m_words[to - 1].capitalised || looksLikePerson(from, to)
                || (l.given.contains(key(m_words[from])) && to - from == 2 && l.family.contains(key(m_words[from + 1])))
                || l.places.contains(to - from == 1 ? key(m_words[from]) : phrase(from, to))) {
                continue;
            }
            const qsizetype begin = m_words[from].start;
            const qsizetype finish = m_words[to - 1].end;
            out.removeIf([&](const NameToken& t) { return t.start < finish && m_words[k].start < t.end; });
            more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        }
        if (!more.isEmpty()) {
            out.append(more);
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// Whether the kind at word `k`, heading a line that its name at word `from` closes with nothing after it, is
    /// the letter-head's and not the name's ("Hausverwaltung Mainblick", "Praxis für Logopädie Sprachkiste",
    /// "Atelier de céramique Terre Brute"). German writes its trade before the name it goes by; French and Spanish
    /// shops carry theirs on their sign ("Boulangerie Le Fournil", "Estudio Girasol") unless what they do stands
    /// between, and a school is named by its kind and its street or town ("Grundschule Lindenhof"). A German name
    /// no dictionary holds any part of is the owner's, which the sign carries with the trade ("Bäckerei Strobel").
    bool headsALineAlone(qsizetype k, qsizetype from, qsizetype to) const
    {
        if (from == k + 1) {
            static const Endings schools { u"schule"_qs, u"gymnasium"_qs, u"kolleg"_qs };
            static const Endings surnameEnds { u"mann"_qs, u"müller"_qs, u"meier"_qs, u"maier"_qs, u"mayer"_qs,
                u"meyer"_qs, u"brock"_qs, u"beck"_qs, u"schmidt"_qs, u"schmitt"_qs, u"weber"_qs, u"bauer"_qs,
                u"huber"_qs, u"hofer"_qs };
            const WordDictionary& d = WordDictionary::shipped();
            // "Orthopädie Am Rosentor", "Physiotherapie Im Hof": a name opened by a capitalised preposition is where
            // the firm is, made its name.
            static const WordSet where = wordSet(u"am im an auf zum zur");
            if (to - from >= 2 && where.contains(key(m_words[from])) && m_words[from + 1].capitalised) {
                return m_language == german && !schools.any(lower(m_words[k]), 3);
            }
            const auto worded = [&](const Word& w) {
                const QStringView word = lower(w);
                if (!w.capitalised) {
                    return true;
                }
                if (m_lexicon.family.contains(key(w)) || m_lexicon.given.contains(key(w)) || surnameEnds.any(word, 2)) {
                    return false;
                }
                if ((d.spellings(key(w).hash) & (germanNoun | germanWord)) != 0) {
                    return true;
                }
                // "Elbblick", "Wurzelwerk": a compound ending in a word the dictionary holds.
                for (qsizetype cut = 3; word.size() - cut >= 4; ++cut) {
                    if ((d.spellings(word.sliced(cut)) & (germanNoun | germanWord)) != 0) {
                        return true;
                    }
                }
                return false;
            };
            return m_language == german && !schools.any(lower(m_words[k]), 3)
                && std::all_of(m_words.begin() + from, m_words.begin() + to, worded);
        }
        // Only what the firm does between, after "für" or "de": a lower-case word there is where it is ("am Markt").
        // French and Spanish may say it with an adjective ("Consultorio dental Sonrisas").
        const QStringView of = lower(m_words[k + 1]);
        if (m_words[k + 1].capitalised) {
            return false;
        }
        if (from == k + 2) {
            static const WordSet small = wordSet(u"de du des del la le les el los las y et en a am im an");
            return m_language != german && !small.contains(key(m_words[k + 1]))
                && (spellingsOf(m_words[k + 1]) & (frenchWord | spanishWord)) != 0;
        }
        return from == k + 3 && (of == u"für" || of == u"de");
    }

    /// "Praxis Dr. Seidler, Lindenweg 4, …", "Cabinet du Dr Amrani · 3 rue …": a practice's letter-head, its kind and
    /// its doctor before how to reach it, names the doctor, whom the address reaches; "die Praxis Dr. Ruhwald" inside a
    /// sentence, and a practice of colleagues ("Praxis Dr. Kern & Kollegen"), are named by the practice.
    void readLetterheadPracticesAsTheirDoctor(QList<NameToken>& out) const
    {
        if (m_language == english) {
            return;
        }
        static const WordSet of = wordSet(u"du de del");
        static const Endings practices { u"praxis"_qs };
        static const WordSet kinds = wordSet(u"praxis cabinet consultorio consulta clínica");
        for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
            const Word& kind = m_words[k];
            if (!kind.capitalised || !opensTextLine(k)
                || !(kinds.contains(key(kind)) || practices.any(lower(kind), 3))) {
                continue;
            }
            qsizetype title = k + 1;
            if (!m_words[title].capitalised && of.contains(key(m_words[title]))) {
                ++title;
            }
            if (title + 1 >= m_words.size() || !isTitle(m_words[title]) || !m_words[title + 1].capitalised) {
                continue;
            }
            qsizetype to = title + 2;
            while (to < m_words.size() && to - title < 3 && continues(to)) {
                ++to;
            }
            const QStringView gap = gapAfter(to - 1);
            const QStringView closing = gap.trimmed();
            if (closing.isEmpty() || (closing.front() != u',' && closing.front() != u'·')) {
                continue;
            }
            const qsizetype start = m_words[title + 1].start;
            const qsizetype end = m_words[to - 1].end;
            if (indexOfChar(QStringView(m_text).sliced(start, end - start), u'&') >= 0
                || std::any_of(m_words.begin() + title + 1, m_words.begin() + to,
                    [this](const Word& w) { return isSuffix(w) || isHeadWord(w); })) {
                continue;
            }
            out.removeIf([&](const NameToken& t) { return t.start < end && kind.start < t.end; });
            out.append({ start, end, { { NameTag::personalName, 0.85 } } });
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "Antwort von Parkwerk: Danke, …": a review's reply is labelled with who answers it, in German the firm
    /// reviewed unless a given name or a surname says a person answers ("Antwort von Detlef:"); French and Spanish
    /// writers put the person answering there most.
    void addFirmsThatReplyToReviews(QList<NameToken>& out) const
    {
        if (m_language != german) {
            return;
        }
        static const QStringView label = u"antwort";
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
            if (!opensTextLine(k) || lower(m_words[k]) != label || lower(m_words[k + 1]) != u"von"
                || m_words[k + 1].capitalised) {
                continue;
            }
            const qsizetype from = k + 2;
            qsizetype to = from + 1;
            while (to < m_words.size() && to - from < 3 && continues(to)) {
                ++to;
            }
            const QStringView after = gapAfter(to - 1);
            const Word& first = m_words[from];
            if (!first.capitalised || !after.trimmed().startsWith(u':') || isStop(first) || isTitle(first)
                || m_profile->determiners.contains(key(first)) || l.given.contains(key(first))
                || l.family.contains(key(m_words[to - 1])) || l.places.contains(key(first))) {
                continue;
            }
            // A word no list knows as anyone's, read as whoever speaks before the colon, is the firm's.
            const auto speaker = std::find_if(out.begin(), out.end(), [&](const NameToken& t) {
                return t.start == first.start && t.end == m_words[to - 1].end && !t.hypotheses.isEmpty()
                    && t.hypotheses.first().tag == NameTag::personalName;
            });
            if (speaker != out.end()) {
                speaker->hypotheses = { { NameTag::organizationName, 0.8 } };
            } else {
                more.append({ first.start, m_words[to - 1].end, { { NameTag::organizationName, 0.8 } } });
            }
        }
        addWhereNothingIs(out, more);
    }

    /// "Menu at Sal's Smokehouse: …", "Carte du Bistrot Gaston : …", "Carta de Casa Paco: …": a menu or a card of
    /// dishes is a restaurant's, bar's or café's, which the name after it is.
    void addKitchensOfMenus(QList<NameToken>& out) const
    {
        static const WordSet menus = wordSet(u"menu menus carte carta speisekarte menú");
        static const WordSet of = wordSet(u"at of from du de del von vom im bei chez");
        QList<NameToken> more;
        for (qsizetype k = 2; k < m_words.size(); ++k) {
            const Word& first = m_words[k];
            const Word& by = m_words[k - 1];
            if (!first.capitalised || by.capitalised || !of.contains(key(by)) || !menus.contains(key(m_words[k - 2]))
                || by.start - m_words[k - 2].writtenEnd != 1 || first.start - by.writtenEnd != 1) {
                continue;
            }
            qsizetype to = k + 1;
            while (to < m_words.size() && to - k < 4
                && (continues(to)
                    || (m_words[to - 1].possessive && m_words[to].capitalised
                        && m_words[to].start - m_words[to - 1].writtenEnd == 1))) {
                ++to;
            }
            // The menu is a heading's: its colon follows the name.
            if (!labelEndsAt(to) && to < m_words.size()) {
                continue;
            }
            if (isStop(first) || isTitle(first) || m_profile->determiners.contains(key(first))
                || m_lexicon.places.contains(key(first))) {
                continue;
            }
            const qsizetype start = first.start;
            const qsizetype end = m_words[to - 1].end;
            out.removeIf([&](const NameToken& o) { return o.start < end && start < o.end; });
            more.append({ start, end, { { NameTag::organizationName, 0.85 } } });
        }
        if (!more.isEmpty()) {
            out += more;
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "three quotes — Sitwell, Office Nest and Barlow Brothers", "our suppliers are Brackwell Foods, Dunmore and
    /// Pellow": the names listed beside a firm are firms too, where no dictionary holds them and no list knows them
    /// as someone or somewhere.
    void addFirmsListedWithFirms(QList<NameToken>& out) const
    {
        const Lexicon& l = m_lexicon;
        static const WordSet ands = wordSet(u"and und et y e or oder ou o");
        // The words of the list's item before (`step` -1) or after (+1) the one that spans words `from` to `to`.
        const auto neighbour = [&](qsizetype from, qsizetype to, int step) -> std::pair<qsizetype, qsizetype> {
            if (step < 0) {
                qsizetype end = from;
                if (end >= 1 && !m_words[end - 1].capitalised && ands.contains(key(m_words[end - 1]))
                    && m_words[end].start - m_words[end - 1].writtenEnd == 1) {
                    --end;
                    if (end >= 1 && m_words[end - 1].writtenEnd == m_words[end].start - 2
                        && m_text[m_words[end - 1].writtenEnd] == u',') {
                        // "Sitwell, Office Nest, and Barlow Brothers".
                    } else if (end < 1 || m_words[end].start - m_words[end - 1].writtenEnd != 1) {
                        return { 0, 0 };
                    }
                } else if (!commaBefore(end)) {
                    return { 0, 0 };
                }
                qsizetype start = end - 1;
                if (start < 0 || !m_words[start].capitalised) {
                    return { 0, 0 };
                }
                while (start > 0 && m_words[start - 1].capitalised && continues(start)) {
                    --start;
                }
                return { start, end };
            }
            qsizetype start = to;
            if (start >= m_words.size()) {
                return { 0, 0 };
            }
            const QStringView gap = QStringView(m_text).sliced(
                m_words[to - 1].writtenEnd, m_words[start].start - m_words[to - 1].writtenEnd);
            if (gap != u", "_qs && gap != u" "_qs) {
                return { 0, 0 };
            }
            if (!m_words[start].capitalised && ands.contains(key(m_words[start]))) {
                ++start;
            } else if (gap != u", "_qs) {
                return { 0, 0 };
            }
            if (start >= m_words.size() || !m_words[start].capitalised
                || m_words[start].start - m_words[start - 1].writtenEnd > 2) {
                return { 0, 0 };
            }
            qsizetype end = start + 1;
            while (end < m_words.size() && continues(end)) {
                ++end;
            }
            return { start, end };
        };
        QList<NameToken> more;
        for (const NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName
                || t.hypotheses.first().probability < 0.88) {
                continue;
            }
            const qsizetype seedFrom = wordAt(t.start);
            qsizetype seedTo = wordAt(t.end);
            if (seedFrom >= m_words.size() || m_words[seedFrom].start != t.start) {
                continue;
            }
            for (const int step : { -1, 1 }) {
                qsizetype from = seedFrom;
                qsizetype to = seedTo;
                for (int items = 0; items < 4; ++items) {
                    const auto [start, end] = neighbour(from, to, step);
                    if (end <= start) {
                        break;
                    }
                    const Word& first = m_words[start];
                    const qsizetype begin = first.start;
                    const qsizetype finish = m_words[end - 1].end;
                    const bool covered = std::any_of(
                        out.begin(), out.end(), [&](const NameToken& o) { return o.start < finish && begin < o.end; });
                    if (!covered && !isStop(first) && !isTitle(first) && !isAcronym(first) && !first.sentenceStart
                        && !l.given.contains(key(first)) && !l.places.contains(key(first))
                        && !l.worldPlaces.contains(key(first)) && !departments().contains(key(first))
                        && !m_words[end - 1].possessive && end - start == 1 && noWords(start, end)
                        && !namesAGermanMeeting(first)) {
                        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
                    }
                    from = start;
                    to = end;
                }
            }
        }
        if (!more.isEmpty()) {
            out += more;
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
            out.erase(std::unique(out.begin(), out.end(),
                          [](const NameToken& a, const NameToken& b) { return a.start == b.start && a.end == b.end; }),
                out.end());
        }
    }

    /// Whether words `from` to `to` are a name made of common words of English or of two of them run together ("Slow
    /// Pour", "Copperkettle"), as small firms are named, where someone goes by a name the lists of given names know or
    /// one no dictionary holds. A sentence's first word has its capital anyway: there only two words run together say
    /// it is a name.
    bool namedWithCommonWords(qsizetype from, qsizetype to) const
    {
        const Lexicon& l = m_lexicon;
        if (l.given.contains(key(m_words[from]))) {
            return false;
        }
        for (qsizetype k = from; k < to; ++k) {
            const Word& word = m_words[k];
            const bool dictionaryWord = (spellingsOf(word) & englishWord) != 0;
            if (isStop(word) || isTitle(word) || isAcronym(word) || pronouns().contains(key(word))
                || departments().contains(key(word)) || l.neverNames.contains(key(word)) || l.places.contains(key(word))
                || !(dictionaryWord ? !(k == from && word.sentenceStart) : joinsTwoEnglishWords(word))) {
                return false;
            }
        }
        return true;
    }

    /// "ask Honeycomb whether they'll run it again", "chasing Threadneedle about their API key", "Copperkettle still
    /// haven't sent it": one name that its clause goes on to call "they", or that takes a plural verb, is a firm's, as
    /// English speaks of a firm as its people. Someone may be "they" too, but goes by a name the lists of given names
    /// know or by one no dictionary holds, where a firm is named with common words ("Slow Pour", "Hotplate") or two of
    /// them run together; a common word in the plural is what says "they" ("Parents bring their").
    void addFirmsCalledThey(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        const WordDictionary& d = WordDictionary::shipped();
        const auto commonPlural = [&](const Word& w) {
            const QStringView word = lower(w);
            return word.size() > 3 && word.endsWith(u's')
                && ((d.spellings(word.chopped(1)) & englishWord) || (d.spellings(word.chopped(2)) & englishWord));
        };
        static const WordSet pluralVerbs = wordSet(u"have haven't haven’t are aren't aren’t were weren't weren’t");
        static const WordSet adverbs = wordSet(u"still now just already never also always finally");
        // "they", "their" or "them" at word `k`; with its capital too where it opens a clause (`opening`).
        const auto they = [this](qsizetype k, bool opening = false) {
            const QStringView w = lower(m_words[k]);
            return (!m_words[k].capitalised || opening)
                && (w == u"they" || w == u"their" || w == u"them" || w.startsWith(u"they'") || w.startsWith(u"they’"));
        };
        QList<NameToken> more;
        for (qsizetype k = 0; k < m_words.size(); ++k) {
            if (!m_words[k].capitalised || (k > 0 && m_words[k - 1].capitalised && continues(k))) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && continues(e)) {
                ++e;
            }
            const Word& first = m_words[k];
            const Word& last = m_words[e - 1];
            const qsizetype begin = first.start;
            const qsizetype finish = last.end;
            // "ask Lanternfish whether they'll": read as someone's by whom one asks, but no one is named so.
            const auto readAsSomeone = [&](const NameToken& o) {
                return o.start == begin && o.end == finish && !o.hypotheses.isEmpty()
                    && o.hypotheses.first().tag == NameTag::personalName;
            };
            if (e - k > 3 || last.possessive || commonPlural(last)
                || (k > 0 && m_profile->determiners.contains(key(m_words[k - 1])))
                || std::any_of(out.begin(), out.end(),
                    [&](const NameToken& o) { return o.start < finish && begin < o.end && !readAsSomeone(o); })) {
                k = e - 1;
                continue;
            }
            bool calledThey = false;
            if (namedWithCommonWords(k, e)) {
                // "Copperkettle still haven't sent", where "Violet and Indigo are" are two and "Timesheets are" many.
                static const WordSet joining = wordSet(u"and or & nor plus");
                const bool one = !lower(last).endsWith(u's') && (k == 0 || !joining.contains(key(m_words[k - 1])))
                    && (k == 0 || m_text[m_words[k - 1].writtenEnd] != u',') && last.end - last.start > 1;
                qsizetype verb = e;
                if (verb < m_words.size() && !m_words[verb].capitalised && adverbs.contains(key(m_words[verb]))
                    && !closesClause(m_words[verb - 1])) {
                    ++verb;
                }
                calledThey = one && verb < m_words.size() && !closesClause(m_words[verb - 1])
                    && !m_words[verb].capitalised && pluralVerbs.contains(key(m_words[verb]));
                // "ask Honeycomb whether they'll": within the clause, before anyone else is named.
                for (qsizetype m = e; !calledThey && m < m_words.size() && m < e + 10; ++m) {
                    if (closesClause(m_words[m - 1]) || m_text[m_words[m - 1].writtenEnd] == u':'
                        || (m_words[m].capitalised && !they(m))) {
                        break;
                    }
                    calledThey = they(m);
                }
                // "the call with Northern Sole: they're a shoe repair shop", "call Hotplate? they fixed it": the next
                // clause opens by calling it so.
                const QChar closing = last.writtenEnd < m_text.size() ? m_text[last.writtenEnd] : QChar();
                calledThey = calledThey
                    || (e < m_words.size() && (closing == u':' || closing == u'?' || closing == u'.' || closing == u'!')
                        && they(e, true));
            }
            if (calledThey) {
                out.removeIf(readAsSomeone);
                more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
            }
            k = e - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "The Hotplate lot are back on Thursday", "the Hartley lot have moved again": British English speaks of a firm
    /// as "the … lot", its people, after its name. A day, a month, a town or a team is a crowd of people called so
    /// too ("the Monday lot", "the Leeds lot", "the Finance lot"), and "lot 14" or "a lot of" count; a name that is
    /// also a surname is a family's firm's ("the Hartley lot").
    void addFirmsKnownAsTheirLot(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 1; k + 1 < m_words.size(); ++k) {
            const Word& article = m_words[k - 1];
            if (!m_words[k].capitalised || lower(article) != u"the" || (article.capitalised && !startsClause(k - 1))
                || m_words[k].start != article.writtenEnd + 1) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && e - k < 3 && continues(e)) {
                ++e;
            }
            if (e >= m_words.size() || m_words[e].capitalised || lower(m_words[e]) != u"lot"
                || m_words[e].start != m_words[e - 1].writtenEnd + 1 || m_words[e - 1].possessive
                || (!closesClause(m_words[e]) && nextIsNumber(e))
                || (e + 1 < m_words.size() && !closesClause(m_words[e])
                    && (lower(m_words[e + 1]) == u"of" || m_words[e + 1].capitalised))) {
                continue;
            }
            const Phrase joined = phrase(k, e);
            const bool crowd = std::any_of(m_words.begin() + k, m_words.begin() + e, [&](const Word& w) {
                return isStop(w) || isTitle(w) || departments().contains(key(w)) || monthsAndDays().contains(key(w))
                    || (l.given.contains(key(w)) && !l.family.contains(key(w))) || l.worldPlaces.contains(key(w));
            });
            if (crowd || l.places.contains(joined) || l.worldPlaces.contains(joined)) {
                continue;
            }
            const qsizetype begin = m_words[k].start;
            const qsizetype finish = m_words[e - 1].end;
            // A surname read alone as someone's is the firm's name here.
            out.removeIf([&](const NameToken& o) {
                return o.start == begin && o.end == finish && !o.hypotheses.isEmpty()
                    && o.hypotheses.first().tag != NameTag::organizationName;
            });
            more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
            k = e;
        }
        addWhereNothingIs(out, more);
    }

    /// "Dumpling Drift replied: thanks!", "Crust Fund asks: is that…", "Pipe Dreams here — our plumber will…": a name
    /// of common words that opens its line or sentence and answers, asks or writes before the message it sends, or
    /// says it is "here", speaks for a firm. People go by given names or by names no dictionary holds; an app or a
    /// feature is not said to reply or to be here, and a team or a department that writes is named by its trade.
    void addFirmsSpeakingForThemselves(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet writing
            = wordSet(u"replied replies asks asked wrote writes responded emailed texted messaged");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 1 < m_words.size(); ++k) {
            if (!m_words[k].capitalised || !(m_words[k].sentenceStart || opensTextLine(k) || startsClause(k))) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && continues(e)) {
                ++e;
            }
            const qsizetype n = e - k;
            if (n > 3 || e >= m_words.size() || m_words[e].capitalised || m_words[e - 1].possessive
                || closesClause(m_words[e - 1]) || m_words[e].start != m_words[e - 1].writtenEnd + 1) {
                k = e - 1;
                continue;
            }
            const Word& verb = m_words[e];
            const QStringView after = QStringView(m_text).sliced(verb.writtenEnd);
            const bool sends = writing.contains(key(verb)) && after.startsWith(u':');
            const bool here = lower(verb) == u"here"
                && (after.startsWith(u" —") || after.startsWith(u" –") || after.startsWith(u" - ")
                    || after.startsWith(u','));
            if (!sends && !here) {
                k = e - 1;
                continue;
            }
            const bool words = std::all_of(m_words.begin() + k, m_words.begin() + e, [&](const Word& w) {
                const bool dictionary = (spellingsOf(w) & englishWord) != 0;
                return !isStop(w) && !isTitle(w) && !isAcronym(w) && !pronouns().contains(key(w))
                    && !departments().contains(key(w)) && !l.neverNames.contains(key(w)) && !l.given.contains(key(w))
                    && !l.places.contains(key(w)) && !l.worldPlaces.contains(key(w))
                    && !monthsAndDays().contains(key(w))
                    && (n == 1 ? !dictionary && joinsTwoEnglishWords(w) : dictionary);
            });
            if (words && !namesATeam(k, e)) {
                readAsFirm(out, more, m_words[k].start, m_words[e - 1].end);
            }
            k = e - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// The words from `begin` to `finish` name a firm: a reading of them as someone's name goes, and the firm's is
    /// added with the others found by the same pass.
    static void readAsFirm(QList<NameToken>& out, QList<NameToken>& more, qsizetype begin, qsizetype finish)
    {
        out.removeIf([&](const NameToken& o) {
            return o.start == begin && o.end == finish && !o.hypotheses.isEmpty()
                && o.hypotheses.first().tag == NameTag::personalName;
        });
        more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
    }

    /// "Brass band notice — Hunslet Silver", "Dog grooming — Scruffs to Fluffs", "Charity shop rota — Second Chances on
    /// Fore Street": a line that opens with the trade or the kind of club, bare or with the notice it heads, then a
    /// dash, files what follows the dash under that kind: the firm's or the club's name, whatever it is named with. The
    /// notes of a sales call head the client called, after a dash, a comma or a colon ("Sales call notes — Lantern
    /// Yoga", "Sales notes, Brickyard Climbing").
    /// What a firm sells or runs is headed by other words ("Café menu — Winter Specials"), and someone doing the
    /// trade goes by a given name ("Dog walking — Sarah").
    void addFirmsHeadedByTheirKind(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet notices
            = wordSet(u"notice notices rota newsletter letter minutes bulletin booking invoice receipt quote");
        static const WordSet joining = wordSet(u"to of and &");
        static const WordSet salesNotes = wordSet(u"notes summary recap");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 1; k < m_words.size(); ++k) {
            const QStringView gap
                = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd);
            const bool dash = gap == u" — "_qs || gap == u" – "_qs;
            if (!m_words[k].capitalised || (!dash && gap != u", "_qs && gap != u": "_qs)) {
                continue;
            }
            qsizetype label = k - 1;
            while (label > 0 && k - label < 4 && !opensTextLine(label)) {
                --label;
            }
            if (!opensTextLine(label) || !m_words[label].capitalised) {
                continue;
            }
            bool lowerLabel = true;
            bool kindNamed = false;
            for (qsizetype w = label; w < k; ++w) {
                lowerLabel = lowerLabel && (w == label || !m_words[w].capitalised)
                    && (w + 1 == k || m_words[w + 1].start == m_words[w].writtenEnd + 1);
                kindNamed = kindNamed || namesAKindOfFirm(m_words[w]);
            }
            const Word& closing = m_words[k - 1];
            // "Sales call notes — Lantern Yoga", "Sales notes, Brickyard Climbing": a sales call is made to a client.
            const bool salesCall
                = lower(m_words[label]) == u"sales" && k - label >= 2 && salesNotes.contains(key(closing));
            if (!lowerLabel
                || !(salesCall
                    || (dash && kindNamed && (namesAKindOfFirm(closing) || notices.contains(key(closing)))))) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && e - k < 5) {
                if (continues(e)) {
                    ++e;
                } else if (e + 1 < m_words.size() && !m_words[e].capitalised && joining.contains(key(m_words[e]))
                    && m_words[e + 1].capitalised && m_words[e].start == m_words[e - 1].writtenEnd + 1
                    && m_words[e + 1].start == m_words[e].writtenEnd + 1) {
                    e += 2;
                } else {
                    break;
                }
            }
            const Word& first = m_words[k];
            const Word& last = m_words[e - 1];
            const QStringView rest = QStringView(m_text).sliced(last.writtenEnd);
            const bool closes = rest.isEmpty() || rest.startsWith(u'\n') || rest.startsWith(u':')
                || rest.startsWith(u" on ") || rest.startsWith(u" at ") || rest.startsWith(u" in ");
            if (!closes || e - k > 4 || last.possessive || isStop(first) || isTitle(first) || isAcronym(first)
                || l.given.contains(key(first)) || departments().contains(key(first))
                || monthsAndDays().contains(key(first)) || l.places.contains(phrase(k, e))
                || l.worldPlaces.contains(phrase(k, e)) || looksLikePerson(k, e)) {
                continue;
            }
            const qsizetype begin = first.start;
            const qsizetype finish = last.end;
            out.removeIf([&](const NameToken& o) {
                return o.start >= begin && o.end <= finish && !o.hypotheses.isEmpty()
                    && o.hypotheses.first().tag != NameTag::organizationName;
            });
            more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
            k = e - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "Can we chase Bright Spark?", "still chasing Glowworm for the refund", "ask Garden Goodness for a bulk price":
    /// what one chases, or asks about or for something, is a supplier that owes work, goods, money or an answer, named
    /// so with common words or two of them run together, where a person chased or asked goes by a given name ("ask
    /// Priya for the key"), a desk by its service ("ask Customer Care") and an order, a bug or an invoice comes with
    /// its article ("chase the Blue Order").
    void addFirmsThatAreChased(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet chasing = wordSet(u"chase chases chased chasing ask asked asking");
        static const WordSet asking = wordSet(u"ask asked asking");
        static const WordSet askedOf = wordSet(u"about for whether if");
        QList<NameToken> more;
        for (qsizetype k = 1; k < m_words.size(); ++k) {
            const Word& verb = m_words[k - 1];
            if (!m_words[k].capitalised || verb.capitalised || !chasing.contains(key(verb))
                || m_words[k].start != verb.writtenEnd + 1) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && continues(e)) {
                ++e;
            }
            if (e - k > 3 || m_words[e - 1].possessive || !namedWithCommonWords(k, e) || namesATeam(k, e)
                || monthsAndDays().contains(key(m_words[k]))) {
                continue;
            }
            if (asking.contains(key(verb))
                && (e >= m_words.size() || m_words[e].capitalised || !askedOf.contains(key(m_words[e]))
                    || closesClause(m_words[e - 1]))) {
                continue;
            }
            readAsFirm(out, more, m_words[k].start, m_words[e - 1].end);
            k = e - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "Copper Kettle (café, Kelham Island)", "Brindle Books (bookshop, Hebden Bridge)": a firm's kind in brackets
    /// and, after its comma, the part of town the firm is in; the name there is the place, not a second firm.
    void readPlacesBesideAFirmsKind(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 1; k + 1 < m_words.size(); ++k) {
            const Word& kind = m_words[k - 1];
            if (!m_words[k].capitalised || kind.capitalised || kind.start < 1 || m_text[kind.start - 1] != u'('
                || QStringView(m_text).sliced(kind.writtenEnd, m_words[k].start - kind.writtenEnd) != u", "_qs
                || !namesAKindOfFirm(kind)) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && e - k < 3 && continues(e)) {
                ++e;
            }
            const Word& last = m_words[e - 1];
            if (last.writtenEnd >= m_text.size() || m_text[last.writtenEnd] != u')' || last.possessive
                || isStop(m_words[k]) || l.given.contains(key(m_words[k]))) {
                continue;
            }
            const qsizetype begin = m_words[k].start;
            const qsizetype finish = last.end;
            for (NameToken& t : out) {
                if (t.start == begin && t.end == finish && !t.hypotheses.isEmpty()
                    && t.hypotheses.first().tag == NameTag::organizationName) {
                    t.hypotheses = { { NameTag::placeName, 0.8 } };
                }
            }
            more.append({ begin, finish, { { NameTag::placeName, 0.8 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// "Demo in The Snug", "Your cottage, The Byre, is at…", "the big one stays The Bothy": a house, a holiday let or
    /// an office's room goes by the article and the word for a small room or a farm building it once was, which no
    /// firm is named with alone; a pub takes a sign's words ("The Plough", "The Red Lion") and a venue more words
    /// ("The Crane Loft"), and a loft or a studio is a workplace's name as often ("Nell, The Loft").
    void dropRoomsNamedByTheirArticle(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet rooms = wordSet(u"snug bothy byre den nook attic cellar lounge parlour annexe annex "
                                             u"glebe hayloft granary outhouse");
        out.removeIf([&](const NameToken& t) {
            const qsizetype k = wordAt(t.start);
            return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::organizationName
                && k + 1 < m_words.size() && m_words[k].start == t.start && m_words[k + 1].end == t.end
                && lower(m_words[k]) == u"the" && !m_words[k + 1].possessive && rooms.contains(key(m_words[k + 1]));
        });
    }

    /// "Kitchen Clocks is Mairéad's band", "The Paper Lanterns are Bronwen's band, so go", "Tin Roof is my uncle's
    /// firm.": a name said to be someone's band, shop or firm is that firm's or band's, its article no part of it; what
    /// someone is ("Ana is Tom's plumber") is said of a person, who goes by a given name.
    void addFirmsSaidToBeSomeones(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet copulas = wordSet(u"is are was were");
        static const WordSet owners = wordSet(u"my our your his her their");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 3 < m_words.size(); ++k) {
            if (!m_words[k].capitalised || !startsClause(k)) {
                continue;
            }
            qsizetype from = k;
            if (lower(m_words[from]) == u"the" && from + 1 < m_words.size() && m_words[from + 1].capitalised) {
                ++from;
            }
            qsizetype e = from + 1;
            while (e < m_words.size() && e - from < 4 && continues(e)) {
                ++e;
            }
            if (e + 2 >= m_words.size() || m_words[e - 1].possessive || closesClause(m_words[e - 1])
                || m_words[e].capitalised || !copulas.contains(key(m_words[e]))) {
                k = e - 1;
                continue;
            }
            const Word& owner = m_words[e + 1];
            qsizetype kind = e + 2;
            if (!owner.possessive && !(!owner.capitalised && owners.contains(key(owner)))) {
                k = e - 1;
                continue;
            }
            // "my uncle's firm": a relative's, after the writer's own.
            if (!owner.possessive && kind < m_words.size() && m_words[kind].possessive && !m_words[kind].capitalised) {
                ++kind;
            }
            const Word& first = m_words[from];
            if (kind >= m_words.size() || m_words[kind].capitalised || !tradeKinds().contains(key(m_words[kind]))
                || !closesClause(m_words[kind]) || isStop(first) || isTitle(first) || isAcronym(first)
                || pronouns().contains(key(first)) || l.given.contains(key(first)) || looksLikePerson(from, e)
                || l.places.contains(phrase(from, e)) || l.worldPlaces.contains(phrase(from, e))) {
                k = e - 1;
                continue;
            }
            const qsizetype begin = first.start;
            const qsizetype finish = m_words[e - 1].end;
            const qsizetype article = m_words[k].start;
            out.removeIf([&](const NameToken& o) {
                return o.start < finish && begin < o.end && !o.hypotheses.isEmpty()
                    && (o.hypotheses.first().tag != NameTag::organizationName
                        || (from > k && o.start == article && o.end == finish));
            });
            more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
            k = e - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "Priority High, label Invoicing.", "added the label Calendar": a tracker's label is a word of the tracker's,
    /// filed as a field after a comma or added, applied or set; the label a band or a brand is signed to comes after
    /// its article or its trade ("the label Domino", "record label Rough Trade").
    void dropTrackersLabels(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet labelling = wordSet(u"add added adding apply applied applying set with remove removed");
        out.removeIf([&](const NameToken& t) {
            const qsizetype k = wordAt(t.start);
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName || k < 1
                || k >= m_words.size() || m_words[k].start != t.start) {
                return false;
            }
            const Word& label = m_words[k - 1];
            if (label.capitalised || (lower(label) != u"label" && lower(label) != u"tag")
                || m_words[k].start != label.writtenEnd + 1) {
                return false;
            }
            if (k == 1 || opensTextLine(k - 1)) {
                return true;
            }
            const Word& before = m_words[k - 2];
            const QStringView gap = QStringView(m_text).sliced(before.writtenEnd, label.start - before.writtenEnd);
            const bool field = gap.contains(u',') || gap.contains(u';') || gap.contains(u'·') || gap.contains(u'|');
            const bool added = (!before.capitalised && labelling.contains(key(before)))
                || (k >= 3 && lower(before) == u"the" && labelling.contains(key(m_words[k - 3])));
            return field || added;
        });
    }

    /// "the logo concepts for Open Table Leeds", "new menu boards for Dumpling Drift", "the rebrand she did for Sunday
    /// Ferments": what a studio designs or prints is made for a client, a firm or a club named bare after "for",
    /// whatever words it is named with; an event or a season it is made for comes with its article ("posters for the
    /// Summer Fair") or is a feast's or a day's name ("cards for Christmas"), and a person goes by a given name. After
    /// "for the" the client stands before the work ("for the Hunslet Silver programme design"), where an event is
    /// named by what it is ("for the Summer Fair posters").
    void addClientsOfAStudio(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet made = wordSet(u"logo logos rebrand branding brand refresh website site menu menus boards "
                                            u"poster posters flyer flyers leaflet leaflets signage fascia packaging "
                                            u"concepts mockups illustrations artwork labels");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        static const WordSet madeAfter = wordSet(u"programme programmes design series campaign");
        static const WordSet events
            = wordSet(u"fair fete festival day night week weekend party gala run quiz launch conference summit show");
        for (qsizetype k = 2; k < m_words.size(); ++k) {
            const Word& forWord = m_words[k - 1];
            if (!m_words[k].capitalised || m_words[k].sentenceStart || forWord.capitalised || lower(forWord) != u"for"
                || m_words[k].start != forWord.writtenEnd + 1) {
                // "the invoice for the Hunslet Silver programme design": the client between the article and the work.
                if (m_words[k].capitalised && !forWord.capitalised && lower(forWord) == u"the" && k >= 2
                    && !m_words[k - 2].capitalised && lower(m_words[k - 2]) == u"for") {
                    qsizetype e = k + 1;
                    while (e < m_words.size() && e - k < 4 && continues(e)) {
                        ++e;
                    }
                    const Word& first = m_words[k];
                    if (e < m_words.size() && e - k <= 3 && !m_words[e].capitalised
                        && (made.contains(key(m_words[e])) || madeAfter.contains(key(m_words[e])))
                        && m_words[e].start == m_words[e - 1].writtenEnd + 1 && !m_words[e - 1].possessive
                        && !isStop(first) && !isTitle(first) && !isAcronym(first) && !l.given.contains(key(first))
                        && !departments().contains(key(first)) && !namesATeam(k, e)
                        && !monthsAndDays().contains(key(first)) && !holidays().contains(key(first))
                        && std::none_of(m_words.begin() + k, m_words.begin() + e,
                            [&](const Word& w) { return events.contains(key(w)); })
                        && !l.places.contains(phrase(k, e)) && !l.worldPlaces.contains(phrase(k, e))) {
                        more.append({ first.start, m_words[e - 1].end, { { NameTag::organizationName, 0.8 } } });
                        k = e - 1;
                    }
                }
                continue;
            }
            bool madeBefore = false;
            for (qsizetype b = k - 2; b >= 0 && b >= k - 5 && !madeBefore; --b) {
                if (m_words[b].capitalised || closesClause(m_words[b])) {
                    break;
                }
                madeBefore = made.contains(key(m_words[b]));
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && e - k < 4 && continues(e)) {
                ++e;
            }
            const Word& first = m_words[k];
            const Phrase joined = phrase(k, e);
            if (!madeBefore || e - k > 3 || m_words[e - 1].possessive || isStop(first) || isTitle(first)
                || isAcronym(first) || l.given.contains(key(first)) || pronouns().contains(key(first))
                || departments().contains(key(first)) || namesATeam(k, e) || monthsAndDays().contains(key(first))
                || holidays().contains(key(first)) || l.places.contains(joined) || l.worldPlaces.contains(joined)) {
                continue;
            }
            more.append({ first.start, m_words[e - 1].end, { { NameTag::organizationName, 0.8 } } });
            k = e - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "The food truck is Big Mama Jollof", "Hotel is Havnekontoret.", "the florist Petal Pushers", "the physio chain
    /// Realign": a name after the kind of firm it is, in lower case after an article or a possessive, or opening the
    /// clause before "is" with the name closing it, is the firm's, where it does not read as someone's ("the plumber
    /// Stanislav", "The plumber is Dave").
    void addFirmsAfterTheirKind(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        const Lexicon& l = m_lexicon;
        const WordSet& kinds = tradeKinds();
        static const WordSet owners = wordSet(u"the a an our their your my his her");
        static const WordSet copulas = wordSet(u"is was");
        const auto lowerIn = [this](qsizetype k, const WordSet& set) {
            return k >= 0 && k < m_words.size() && !m_words[k].capitalised && set.contains(key(m_words[k]));
        };
        // An article or a possessive at word `k`, with its capital where it opens the sentence.
        const auto owner = [this](qsizetype k) {
            return k >= 0 && (!m_words[k].capitalised || m_words[k].sentenceStart) && owners.contains(key(m_words[k]))
                && !closesClause(m_words[k]);
        };
        QList<NameToken> more;
        for (qsizetype k = 2; k < m_words.size(); ++k) {
            if (!m_words[k].capitalised || m_words[k].sentenceStart || m_words[k - 1].capitalised) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && continues(e)) {
                ++e;
            }
            const Word& first = m_words[k];
            const qsizetype begin = first.start;
            const qsizetype finish = m_words[e - 1].end;
            const bool named = e - k <= 4 && !m_words[e - 1].possessive && !isStop(first) && !isTitle(first)
                && !isAcronym(first) && !pronouns().contains(key(first)) && !departments().contains(key(first))
                && !l.neverNames.contains(key(first)) && !l.given.contains(key(first))
                && !l.family.contains(key(m_words[e - 1])) && !l.places.contains(phrase(k, e)) && !looksLikePerson(k, e)
                && std::none_of(
                    out.begin(), out.end(), [&](const NameToken& o) { return o.start < finish && begin < o.end; });
            if (!named) {
                k = e - 1;
                continue;
            }
            // "The band is", "The food truck is", "Hotel is": the kind opens the clause, after its article and a
            // word that says what it serves or none.
            const Word& kind = m_words[k - 2];
            const bool kindOpens = kind.capitalised ? kind.sentenceStart
                                                    : owner(k - 3)
                    || (k >= 4 && !m_words[k - 3].capitalised && !closesClause(m_words[k - 3]) && owner(k - 4));
            const bool kindIsName = lowerIn(k - 1, copulas) && kinds.contains(key(kind)) && kindOpens
                && (e == m_words.size() || closesClause(m_words[e - 1]));
            const bool kindBeforeName = lowerIn(k - 1, kinds) && !closesClause(m_words[k - 1])
                && (owner(k - 2) || (!kind.capitalised && !closesClause(kind) && owner(k - 3)));
            if (kindIsName || kindBeforeName) {
                more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
            }
            k = e - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "Friends of Ashby Park", "the Friends of Heaton Library": the volunteers' group named after the park, the
    /// library or the station it looks after is a body of its own, the place's name and all.
    void addFriendsOfAPlace(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        QList<NameToken> more;
        for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
            if (!m_words[k].capitalised || lower(m_words[k]) != u"friends" || m_words[k + 1].capitalised
                || lower(m_words[k + 1]) != u"of" || !m_words[k + 2].capitalised
                || m_words[k + 1].start - m_words[k].writtenEnd != 1
                || m_words[k + 2].start - m_words[k + 1].writtenEnd != 1 || isStop(m_words[k + 2])
                || pronouns().contains(key(m_words[k + 2]))) {
                continue;
            }
            const qsizetype end = venueNameEnd(k + 2);
            if (end - k - 2 > 5) {
                continue;
            }
            const qsizetype start = m_words[k].start;
            const qsizetype finish = m_words[end - 1].end;
            out.removeIf([&](const NameToken& o) { return o.start < finish && start < o.end; });
            more.append({ start, finish, { { NameTag::organizationName, 0.85 } } });
            k = end - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "Stand-up, Mon 3 August — Kittiwake", "Retro, 14 May — Hollowell": a meeting's heading, its day, and after a
    /// dash at the line's end the firm it is held with or for. "Ship to: Quiet Cousins c/o The Crane Loft": the name a
    /// parcel is addressed to, before the one it is left with, is a firm's where no list knows it as someone's.
    void addFirmsOfMeetingsAndParcels(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        const Lexicon& l = m_lexicon;
        static const WordSet meetings = wordSet(u"stand-up standup retro retrospective kickoff kick-off sync check-in "
                                                u"catch-up workshop");
        static const WordSet shipping = wordSet(u"ship deliver send post");
        // A name no list knows as someone's or somewhere, of at most four words.
        const auto firmsName = [&](qsizetype from, qsizetype end) {
            const Word& first = m_words[from];
            const Phrase name = phrase(from, end);
            return end > from && end - from <= 4 && !isStop(first) && !isTitle(first)
                && !articles().contains(key(first)) && !monthsAndDays().contains(key(first))
                && !departments().contains(key(first)) && !(l.given.contains(key(first)) && !endsWithSuffix(from, end))
                && !l.places.contains(name) && !l.worldPlaces.contains(name) && !namedAsSomeone(from, end);
        };
        QList<NameToken> more;
        for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
            if (!opensTextLine(k) || !m_words[k].capitalised) {
                continue;
            }
            if (meetings.contains(key(m_words[k]))) {
                // The line's last dash, with a capitalised run after it that closes the line.
                qsizetype lineEnd = m_words[k].writtenEnd;
                while (lineEnd < m_text.size() && m_text[lineEnd] != u'\n') {
                    ++lineEnd;
                }
                const QStringView line
                    = QStringView(m_text).sliced(m_words[k].writtenEnd, lineEnd - m_words[k].writtenEnd);
                const qsizetype dash = line.lastIndexOf(u" \u2014 "_qs);
                if (dash < 0 || !std::any_of(line.begin(), line.begin() + dash, [](QChar c) { return c.isDigit(); })) {
                    continue;
                }
                const qsizetype from = wordAt(m_words[k].writtenEnd + dash + 3);
                if (from >= m_words.size() || m_words[from].start != m_words[k].writtenEnd + dash + 3) {
                    continue;
                }
                const qsizetype end = venueNameEnd(from);
                if (m_words[end - 1].writtenEnd != lineEnd || !firmsName(from, end)) {
                    continue;
                }
                more.append({ m_words[from].start, m_words[end - 1].end, { { NameTag::organizationName, 0.85 } } });
                continue;
            }
            // "Ship to:" and the name, then "c/o".
            if (!shipping.contains(key(m_words[k])) || lower(m_words[k + 1]) != u"to" || m_words[k + 1].capitalised) {
                continue;
            }
            const qsizetype from = k + 2;
            if (!afterLabelColon(from) || !m_words[from].capitalised) {
                continue;
            }
            const qsizetype end = venueNameEnd(from);
            const QStringView after = QStringView(m_text).sliced(m_words[end - 1].writtenEnd);
            if (!(after.startsWith(u" c/o "_qs) || after.startsWith(u", c/o "_qs)) || !firmsName(from, end)) {
                continue;
            }
            more.append({ m_words[from].start, m_words[end - 1].end, { { NameTag::organizationName, 0.85 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// Whether a colon alone, and blanks, stand before word `k`.
    bool afterLabelColon(qsizetype k) const
    {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd);
        return trim(gap) == u":";
    }

    /// "Gosling's did our rewire", "Slee's have the key": a name in the possessive that opens a clause before a verb
    /// that "is" or "has" cannot go before is the shop or the firm called after its owner, possessive and all;
    /// "Sarah's coming" and "Sarah's been" are Sarah.
    void addShopsNamedInThePossessive(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet verbs = wordSet(u"did didn't didn’t do don't don’t have haven't haven’t are aren't "
                                             u"aren’t were weren't weren’t sell sold stock stocked deliver delivered "
                                             u"fixed fitted quoted charged");
        QList<NameToken> more;
        for (qsizetype k = 0; k + 1 < m_words.size(); ++k) {
            const Word& w = m_words[k];
            const Word& verb = m_words[k + 1];
            if (!w.capitalised || !w.possessive || !startsClause(k) || verb.capitalised || !verbs.contains(key(verb))
                || verb.start - w.writtenEnd != 1 || m_text[w.writtenEnd] != u' ' || isStop(w) || isTitle(w)
                || pronouns().contains(key(w)) || m_lexicon.places.contains(key(w))) {
                continue;
            }
            const qsizetype start = w.start;
            const qsizetype end = w.writtenEnd;
            // Someone's name the run read the possessive as gives way to the shop's.
            out.removeIf([&](const NameToken& o) {
                return o.start == start && o.end <= end && !o.hypotheses.isEmpty()
                    && o.hypotheses.first().tag == NameTag::personalName;
            });
            more.append({ start, end, { { NameTag::organizationName, 0.8 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// Whether an address opens at word `k`: a house number before the street's name ("61 Northgate", "38 High
    /// Street") or the unit of a yard or an arcade with its number ("Arch 12", "Unit 4"). A time ("at 10 for the
    /// demo", "at 4. Scones") has no street after its number.
    bool addressOpensAt(qsizetype k) const
    {
        static const WordSet units = wordSet(u"unit units arch suite flat floor block");
        if (k + 1 >= m_words.size() || m_words[k + 1].start != m_words[k].writtenEnd + 1) {
            return false;
        }
        const Word& w = m_words[k];
        const Word& next = m_words[k + 1];
        if (w.capitalised) {
            return units.contains(key(w)) && !next.capitalised && next.text.front().isDigit();
        }
        const QStringView number = w.text;
        return number.front().isDigit() && number.size() <= 5 && next.capitalised
            && !monthsAndDays().contains(key(next))
            && std::all_of(number.begin(), number.end(), [](QChar c) { return c.isDigit() || c.isLetter(); });
    }

    /// "Fettle is at Arch 12, Railway Approach", "The Crane Loft is upstairs at 2 Sea Road", "leave it with Gosling's
    /// next door at 61 Northgate": a name that is at a house number and a street, or that a parcel is left with there,
    /// is the shop, the venue or the firm that keeps the door; people are found at home by other words ("lives at").
    /// A given name is someone's all the same ("leave it with Maria at 12 Fore Street"), and the things a sentence
    /// opens with that happen somewhere ("Parking is at 4 Wine Street") are common words alone.
    void addFirmsAtTheirAddress(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet being = wordSet(u"is are");
        static const WordSet placing = wordSet(u"now still upstairs downstairs just right");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype at = 2; at + 1 < m_words.size(); ++at) {
            if (lower(m_words[at]) != u"at" || m_words[at].capitalised || !addressOpensAt(at + 1)) {
                continue;
            }
            qsizetype to = at;
            while (to > 0 && !m_words[to - 1].capitalised && placing.contains(key(m_words[to - 1]))) {
                --to;
            }
            const bool isAt = to > 0 && !m_words[to - 1].capitalised && being.contains(key(m_words[to - 1]));
            if (isAt) {
                --to;
            } else if (to >= 2 && lower(m_words[to - 1]) == u"door" && lower(m_words[to - 2]) == u"next") {
                to -= 2;
            }
            if (to == 0 || !m_words[to - 1].capitalised || closesClause(m_words[to - 1])) {
                continue;
            }
            qsizetype from = to - 1;
            while (from > 0 && to - from < 4 && m_words[from - 1].capitalised && continues(from)) {
                --from;
            }
            const bool left = from > 0 && !m_words[from - 1].capitalised && lower(m_words[from - 1]) == u"with";
            if (!(isAt ? startsClause(from) : left)) {
                continue;
            }
            // "The Crane Loft is upstairs at …": a venue's article is part of a name of words, where one word after it
            // is the name the venue goes by ("the Brudenell").
            const qsizetype named = lower(m_words[from]) == u"the" && to - from >= 2 ? from + 1 : from;
            const qsizetype opens = to - named >= 2 ? from : named;
            const Word& first = m_words[named];
            const Word& last = m_words[to - 1];
            const bool possessive = last.possessive;
            const bool alone = to - named == 1 && !possessive;
            if (isStop(first) || isTitle(first) || isAcronym(first) || pronouns().contains(key(first))
                || departments().contains(key(first)) || monthsAndDays().contains(key(first))
                || l.neverNames.contains(key(first)) || l.places.contains(phrase(named, to))
                || l.worldPlaces.contains(phrase(named, to)) || (!possessive && l.given.contains(key(first)))
                || (!possessive && looksLikePerson(named, to)) || namesATeam(named, to)
                || (alone && (first.sentenceStart || named > from) && (spellingsOf(first) & englishWord)
                    && englishNounOfWhatHappens(first))) {
                continue;
            }
            const qsizetype begin = m_words[opens].start;
            const qsizetype finish = possessive ? last.writtenEnd : last.end;
            out.removeIf([&](const NameToken& o) {
                return o.start >= begin && o.end <= finish && !o.hypotheses.isEmpty()
                    && o.hypotheses.first().tag != NameTag::organizationName;
            });
            more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// Whether a word is an English noun of something that happens or is done ("Parking", "Registration",
    /// "Collection", "Lunch"), by its ending or as one of the few that have none.
    bool englishNounOfWhatHappens(const Word& w) const
    {
        static const WordSet plain = wordSet(u"lunch dinner breakfast brunch supper tea coffee drinks party class "
                                             u"classes rehearsal rehearsals practice training pickup pick-up drop-off "
                                             u"entrance entry reception check-in parking storage delivery "
                                             u"school church mass service office home work");
        const QStringView word = lower(w);
        return plain.contains(key(w)) || endsIn(word, u"ing"_qs) || endsIn(word, u"tion"_qs) || endsIn(word, u"sion"_qs)
            || endsIn(word, u"ment"_qs);
    }

    /// "Delivery note: Lintel — 2 × card reader", "Payment reminder — Fennel Print", "Invoice SC-0419 · Fettle Bikes ·
    /// 2 × …": a line that opens with the word for a firm's paper, its number or none, and a dash, a colon or a dot,
    /// names the firm that sent it, up to the line's end or the items after another dash or dot. A date, a month or
    /// someone's given name there says when or for whom; an amount after the dash says what a job cost.
    void addFirmsADocumentOpensWith(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet papers = wordSet(u"invoice receipt quote quotation estimate statement remittance");
        static const WordSet twoWordPapers
            = wordSet(u"payment reminder delivery note order confirmation credit note purchase order");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 1 < m_words.size(); ++k) {
            if (!opensTextLine(k) || !m_words[k].capitalised) {
                continue;
            }
            qsizetype from = k + 1;
            if (!papers.contains(key(m_words[k]))) {
                static const WordSet seconds = wordSet(u"reminder note confirmation order");
                if (!twoWordPapers.contains(key(m_words[k])) || m_words[k + 1].capitalised
                    || !seconds.contains(key(m_words[k + 1]))) {
                    continue;
                }
                ++from;
            }
            // The paper's number, in capitals and digits ("SC-0419", "#2231"), may stand before the dash.
            qsizetype at = m_words[from - 1].writtenEnd;
            bool numbered = false;
            while (at < m_text.size()
                && (m_text[at] == u' ' || m_text[at] == u'#' || m_text[at] == u'-' || m_text[at] == u'/'
                    || m_text[at].isDigit() || (m_text[at].isUpper() && numbered)
                    || (m_text[at].isUpper() && at + 1 < m_text.size() && m_text[at + 1] != u' '
                        && !m_text[at + 1].isLower()))) {
                numbered = numbered || m_text[at] != u' ';
                ++at;
            }
            // "-" alone, after blanks, is a dash; inside the number it joins.
            if (at > 0 && m_text[at - 1] == u'-' && at >= 2 && m_text[at - 2] == u' ') {
                --at;
            }
            if (at >= m_text.size()) {
                continue;
            }
            const QChar separator = m_text[at];
            if (separator != u'\u2014' && separator != u'\u2013' && separator != u':' && separator != u'\u00b7'
                && separator != u'|' && separator != u'-') {
                continue;
            }
            qsizetype nameAt = at + 1;
            while (nameAt < m_text.size() && m_text[nameAt] == u' ') {
                ++nameAt;
            }
            from = wordAt(nameAt);
            if (from >= m_words.size() || m_words[from].start != nameAt || !m_words[from].capitalised) {
                continue;
            }
            const qsizetype end = venueNameEnd(from);
            if (end - from > 5) {
                continue;
            }
            // What follows the name: the line's end, or another dash or dot and the items, not an amount.
            const qsizetype after = m_words[end - 1].writtenEnd;
            qsizetype next = after;
            while (next < m_text.size() && m_text[next] == u' ') {
                ++next;
            }
            bool closed = next >= m_text.size() || m_text[next] == u'\n';
            if (!closed && next > after
                && (m_text[next] == u'\u2014' || m_text[next] == u'\u2013' || m_text[next] == u'\u00b7')) {
                qsizetype item = next + 1;
                while (item < m_text.size() && m_text[item] == u' ') {
                    ++item;
                }
                closed = item < m_text.size() && m_text[item].isDigit();
            }
            const Word& first = m_words[from];
            const Phrase name = phrase(from, end);
            if (!closed || isStop(first) || isTitle(first) || monthsAndDays().contains(key(first))
                || articles().contains(key(first)) || (l.given.contains(key(first)) && !endsWithSuffix(from, end))
                || l.places.contains(name) || l.worldPlaces.contains(name) || namedAsSomeone(from, end)
                || departments().contains(key(first))) {
                continue;
            }
            const qsizetype start = first.start;
            const qsizetype finish = m_words[end - 1].end;
            out.removeIf([&](const NameToken& o) {
                return o.start < finish && start < o.end && !o.hypotheses.isEmpty()
                    && o.hypotheses.first().tag != NameTag::personalName;
            });
            more.append({ start, finish, { { NameTag::organizationName, 0.85 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// "St Anne's Primary School", "St Brigid's Traditional Music School", "St Aidan's C of E Academy", "the St
    /// Colman's parish hall": a saint's name in the possessive opens the name of the school named after the saint,
    /// up to the word of its kind with the capitalised words before it; in lower case that word says what the
    /// saint's name is, and is no part of it. Towns go by the saint without the possessive ("St Ives").
    void addInstitutionsNamedAfterSaints(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet saints = wordSet(u"st st. saint");
        // The words that close the name: what the institution is.
        static const WordSet kinds = wordSet(u"school academy college primary nursery infants juniors");
        static const WordSet lowerKinds = wordSet(u"school parish primary academy college");
        QList<NameToken> more;
        for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
            const Word& saint = m_words[k];
            const Word& name = m_words[k + 1];
            if (!saint.capitalised || !saints.contains(key(saint)) || !name.capitalised || !name.possessive
                || name.start - saint.writtenEnd != 1 || m_text[name.writtenEnd] != u' ') {
                continue;
            }
            qsizetype end = 0;
            qsizetype n = k + 2;
            qsizetype lastKind = 0;
            while (n < m_words.size() && n - k <= 7 && m_words[n].start - m_words[n - 1].writtenEnd == 1
                && (m_words[n].capitalised || lower(m_words[n]) == u"of")) {
                if (kinds.contains(key(m_words[n])) && m_words[n].capitalised) {
                    lastKind = n;
                }
                if (closesClause(m_words[n])) {
                    break;
                }
                ++n;
            }
            if (lastKind > 0) {
                end = m_words[lastKind].end;
            } else if (!m_words[k + 2].capitalised && lowerKinds.contains(key(m_words[k + 2]))) {
                end = name.writtenEnd;
            }
            if (end == 0) {
                continue;
            }
            const qsizetype start = saint.start;
            out.removeIf([&](const NameToken& o) { return o.start < end && start < o.end; });
            more.append({ start, end, { { NameTag::organizationName, 0.85 } } });
            k = std::max(k + 1, lastKind);
        }
        addWhereNothingIs(out, more);
    }

    /// "call the client Gravy", "calling the client \"Puffin\"", "Gravy the restaurant, gravy_mode the flag": a client
    /// named with a common word, or a common word the kind of firm it is follows as its apposition, is the firm a
    /// team serves; people are clients too, but go by names ("the client Anna", "Bob the builder").
    void addClientsNamedWithCommonWords(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        const Lexicon& l = m_lexicon;
        static const WordSet clients = wordSet(u"client clients customer customers");
        static const WordSet owners = wordSet(u"the our a my your their this that new");
        QList<NameToken> more;
        for (qsizetype k = 0; k < m_words.size(); ++k) {
            const Word& first = m_words[k];
            if (!first.capitalised) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && e - k < 3 && continues(e)) {
                ++e;
            }
            const qsizetype begin = first.start;
            const qsizetype finish = m_words[e - 1].end;
            bool commonWords = true;
            for (qsizetype n = k; n < e; ++n) {
                const Word& w = m_words[n];
                commonWords = commonWords && (spellingsOf(w) & englishWord) != 0 && !l.given.contains(key(w))
                    && !l.family.contains(key(w)) && !isStop(w) && !isTitle(w) && !pronouns().contains(key(w))
                    && !monthsAndDays().contains(key(w)) && !l.places.contains(key(w));
            }
            if (!commonWords || m_words[e - 1].possessive
                || std::any_of(
                    out.begin(), out.end(), [&](const NameToken& o) { return o.start < finish && begin < o.end; })) {
                k = e - 1;
                continue;
            }
            // The client's word and its article or owner before the name, a quote between them or none.
            bool named = false;
            if (k >= 2 && !m_words[k - 1].capitalised && !m_words[k - 1].possessive
                && clients.contains(key(m_words[k - 1])) && !m_words[k - 2].capitalised
                && owners.contains(key(m_words[k - 2]))) {
                const QStringView gap
                    = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, first.start - m_words[k - 1].writtenEnd);
                named = gap == u" "_qs || gap == u" \""_qs || gap == u" \u201c"_qs || gap == u" '"_qs
                    || gap == u" \u2018"_qs;
            }
            // The kind after the name, with its article, closing the clause.
            if (!named && e + 1 < m_words.size() && lower(m_words[e]) == u"the" && !m_words[e].capitalised
                && QStringView(m_text).sliced(m_words[e - 1].writtenEnd, m_words[e].start - m_words[e - 1].writtenEnd)
                    == u" "_qs) {
                const Word& kind = m_words[e + 1];
                named = !kind.capitalised && tradeKinds().contains(key(kind)) && closesClause(kind)
                    && m_text[kind.writtenEnd] == u',';
            }
            if (named) {
                more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
            }
            k = e - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "Salary as agreed with Bryony from Kestrel Search", "Thanks, Roisin @ Mossgiel": someone is from, or at, the
    /// firm they work for, where no list knows the name as a town ("Priya from Leeds") and it names no team or
    /// department ("Tomas from Accounts", "Sam from People Ops", "Ivo from Planning").
    void addFirmsSomeoneIsFrom(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        const Lexicon& l = m_lexicon;
        static const WordSet teams = wordSet(u"team teams ops squad crew desk office hr it");
        QList<NameToken> more;
        for (const NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
                continue;
            }
            const QStringView after = QStringView(m_text).sliced(t.end);
            qsizetype gap = 0;
            for (const QStringView link : { u" from "_qs, u" here from "_qs, u" @ "_qs }) {
                if (after.startsWith(link)) {
                    gap = link.size();
                    break;
                }
            }
            const qsizetype k = gap ? wordAt(t.end + gap) : m_words.size();
            if (k >= m_words.size() || m_words[k].start != t.end + gap || !m_words[k].capitalised) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && e - k < 4 && continues(e)) {
                ++e;
            }
            const Word& first = m_words[k];
            const qsizetype begin = first.start;
            const qsizetype finish = m_words[e - 1].end;
            const Phrase joined = phrase(k, e);
            const bool team = std::any_of(m_words.begin() + k, m_words.begin() + e,
                [&](const Word& w) { return teams.contains(key(w)) || departments().contains(key(w)); });
            // "Ivo Marsh from Planning": a common word alone names the team someone is from.
            if (team || (e - k == 1 && (spellingsOf(first) & englishWord)) || m_words[e - 1].possessive || isStop(first)
                || isTitle(first) || isAcronym(first) || pronouns().contains(key(first))
                || l.neverNames.contains(key(first)) || l.given.contains(key(first)) || l.places.contains(key(first))
                || l.worldPlaces.contains(key(first)) || l.places.contains(joined) || l.worldPlaces.contains(joined)
                || (e < m_words.size() && continues(e)) || std::any_of(out.begin(), out.end(), [&](const NameToken& o) {
                       return o.start < finish && begin < o.end;
                   })) {
                continue;
            }
            more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// "half the veg is from Muddy Boots", "the aprons are from Thistle Thread": what comes from two or three common
    /// words with their capitals, inside a sentence, comes from a firm named with them, as a town or a team that things
    /// come from has its list or its word ("from Bishop Auckland", "from Customer Care"). A part of a program or a
    /// building, a leave or a day one comes back from keeps its word for the kind of thing it is ("from Lower Ground",
    /// "from Sick Leave", "from Black Friday"), and a name that goes on with a thing's plural names the kind of it
    /// ("from Smart Meter readings").
    void addFirmsThingsComeFrom(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet things = wordSet(u"settings setting office offices property ground floor leave mode menu "
                                              u"screen page view panel drive banking desk reception storage inbox "
                                              u"folder account accounts app portal dashboard tab hall room rooms");
        static const WordSet verbsInS = wordSet(u"is was has says does goes comes arrives delivers sends");
        QList<NameToken> more;
        for (qsizetype k = 1; k < m_words.size(); ++k) {
            const Word& from = m_words[k - 1];
            if (!m_words[k].capitalised || m_words[k].sentenceStart || from.capitalised || lower(from) != u"from"
                || m_words[k].start != from.writtenEnd + 1) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && e - k < 4 && continues(e)) {
                ++e;
            }
            const Word& last = m_words[e - 1];
            const bool plural = e < m_words.size() && !m_words[e].capitalised && !closesClause(last)
                && lower(m_words[e]).size() > 3 && endsIn(lower(m_words[e]), u"s"_qs)
                && !verbsInS.contains(key(m_words[e])) && (spellingsOf(m_words[e]) & englishWord);
            const qsizetype begin = m_words[k].start;
            const qsizetype finish = last.end;
            if (e - k < 2 || e - k > 3 || !namedWithCommonWords(k, e) || namesATeam(k, e) || last.possessive
                || things.contains(key(last)) || plural || monthsAndDays().contains(key(m_words[k]))
                || holidays().contains(phrase(k, e)) || std::any_of(out.begin(), out.end(), [&](const NameToken& o) {
                       return o.start < finish && begin < o.end;
                   })) {
                k = e - 1;
                continue;
            }
            more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
            k = e - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "Kindly Crumbs volunteers: the rota is up", "Minutes, Hillside Larder volunteers, 3 May": the volunteers,
    /// trustees or members a name has without an article are a charity's, a club's or a firm's; an event's come with
    /// their article ("the Fun Run volunteers"), and a common word alone says what kind they are ("Hospice
    /// volunteers").
    void addBodiesOfTheirVolunteers(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet people = wordSet(u"volunteers trustees members");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 1 < m_words.size(); ++k) {
            if (!m_words[k].capitalised) {
                continue;
            }
            qsizetype e = k + 1;
            while (e < m_words.size() && e - k < 4 && continues(e)) {
                ++e;
            }
            const Word& first = m_words[k];
            const Word& last = m_words[e - 1];
            if ((k > 0 && m_profile->determiners.contains(key(m_words[k - 1]))) || e >= m_words.size()
                || m_words[e].capitalised || !people.contains(key(m_words[e]))
                || m_words[e].start != last.writtenEnd + 1 || last.possessive || isStop(first) || isTitle(first)
                || l.given.contains(key(first)) || namesATeam(k, e) || monthsAndDays().contains(key(first))
                || holidays().contains(phrase(k, e)) || l.places.contains(phrase(k, e))
                || l.worldPlaces.contains(phrase(k, e))
                || (e - k == 1 && (spellingsOf(first) & englishWord) && !joinsTwoEnglishWords(first))) {
                k = e - 1;
                continue;
            }
            readAsFirm(out, more, first.start, last.end);
            k = e - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "St Anne's Hall, College Street", "Church Hall, Bank Road": English names a street by its kind last, and a name
    /// that opens with the kind of a body and ends so is the street, however firm-like its first word ("College",
    /// "Bank"); a firm named after its street goes on with its own kind ("Mill Lane Bakery"), and one named like a
    /// street has no body's kind in it ("Confetti Lane").
    void dropStreetsReadAsFirms(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet ways = wordSet(u"street road lane avenue crescent terrace boulevard");
        out.removeIf([this](const NameToken& t) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
                return false;
            }
            const qsizetype k = wordAt(t.end) - 1;
            const qsizetype first = wordAt(t.start);
            return k > 0 && first < k && m_words[k].end == t.end && m_words[k].capitalised
                && ways.contains(key(m_words[k])) && isHeadWord(m_words[first]);
        });
    }

    /// "Physio letter from Back in Motion", "flowers from Bread and Roses", "camisetas a Tinta y Tela": a common word
    /// that no list knows as a town, read as one by the preposition before it, that a connector joins to more
    /// capitalised words no list knows as a town either, opens a firm's name; "from Bath to Wells" is a journey between
    /// towns the lists know. The words after the connector may have been read as towns of their own on the way, which
    /// the firm's name takes in. German capitalises its nouns, so two of them joined say nothing of a name.
    void joinFirmsReadAsATown(QList<NameToken>& out) const
    {
        if (!m_profile->capitalsMarkNames) {
            return;
        }
        const Lexicon& l = m_lexicon;
        // Only English joins a firm's words by its prepositions; elsewhere they take the towns that follow them.
        static const WordSet englishConnectors = wordSet(u"in to on of and for");
        static const WordSet conjunctions = wordSet(u"et y e");
        const WordSet& connectors = m_language == english ? englishConnectors : conjunctions;
        static const std::array<quint8, languageCount> common
            = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
        const quint8 wanted = common[std::size_t(m_language)];
        const auto noTown = [&](const Word& w) {
            return !l.places.contains(key(w)) && !l.worldPlaces.contains(key(w)) && !l.placeWords.contains(key(w))
                && !isStop(w) && !isTitle(w) && !isAcronym(w);
        };
        const auto readAsTown = [](const NameToken& o) {
            return !o.hypotheses.isEmpty() && o.hypotheses.first().tag == NameTag::placeName;
        };
        std::vector<bool> takenIn(std::size_t(out.size()), false);
        for (qsizetype at = 0; at < out.size(); ++at) {
            NameToken& t = out[at];
            if (takenIn[std::size_t(at)] || !readAsTown(t)) {
                continue;
            }
            const qsizetype k = wordAt(t.start);
            if (k + 2 >= m_words.size() || m_words[k].start != t.start || m_words[k].end != t.end
                || m_words[k].possessive || !(spellingsOf(m_words[k]) & wanted) || !noTown(m_words[k])) {
                continue;
            }
            const Word& connector = m_words[k + 1];
            const Word& next = m_words[k + 2];
            if (connector.capitalised || !connectors.contains(key(connector)) || !next.capitalised
                || !joinable(m_text, m_words[k].writtenEnd, connector.start)
                || !joinable(m_text, connector.writtenEnd, next.start)) {
                continue;
            }
            qsizetype e = k + 3;
            while (e < m_words.size() && e - k < 5 && continues(e)) {
                ++e;
            }
            const qsizetype finish = m_words[e - 1].end;
            // Outside English a firm so named is two common words: "Sevilla y Granada" are two towns.
            const bool commonWords = m_language == english
                || std::all_of(m_words.begin() + k + 2, m_words.begin() + e,
                    [&](const Word& w) { return (spellingsOf(w) & wanted) != 0; });
            const bool towns
                = std::any_of(m_words.begin() + k + 2, m_words.begin() + e, [&](const Word& w) { return !noTown(w); });
            std::vector<qsizetype> inside;
            bool taken = false;
            for (qsizetype o = 0; o < out.size(); ++o) {
                if (o == at || out[o].end <= t.end || out[o].start >= finish) {
                    continue;
                }
                if (readAsTown(out[o]) && out[o].end <= finish) {
                    inside.push_back(o);
                } else {
                    taken = true;
                }
            }
            if (commonWords && !towns && !taken && !m_words[e - 1].possessive) {
                t.end = finish;
                t.hypotheses = { { NameTag::organizationName, 0.8 } };
                for (const qsizetype o : inside) {
                    takenIn[std::size_t(o)] = true;
                }
            }
        }
        for (qsizetype at = out.size() - 1; at >= 0; --at) {
            if (takenIn[std::size_t(at)]) {
                out.removeAt(at);
            }
        }
    }

    /// "l'agence Clé en Main", "Fil en Aiguille": French names a firm with a phrase, "en" inside it, so a firm's name
    /// read up to "en" goes on to the capitalised common word after it, which closes it; a region or a country there
    /// is where the firm is ("Boulangerie Martin en Provence"). Spanish "en" puts anything in its town.
    void joinFirmsNamedWithEn(QList<NameToken>& out) const
    {
        if (m_language != french) {
            return;
        }
        const Lexicon& l = m_lexicon;
        QList<std::pair<qsizetype, qsizetype>> closed;
        for (NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
                continue;
            }
            const qsizetype en = wordAt(t.end);
            if (en + 1 >= m_words.size() || m_words[en].capitalised || lower(m_words[en]) != u"en"
                || m_words[en].start - t.end != 1 || m_text[t.end] != u' ') {
                continue;
            }
            const Word& closing = m_words[en + 1];
            const bool closes = en + 2 >= m_words.size() || !m_words[en + 2].capitalised
                || !joinable(m_text, closing.writtenEnd, m_words[en + 2].start);
            if (!closing.capitalised || closing.possessive || !closes
                || !joinable(m_text, m_words[en].writtenEnd, closing.start) || l.places.contains(key(closing))
                || l.worldPlaces.contains(key(closing)) || l.given.contains(key(closing)) || isStop(closing)
                || monthsAndDays().contains(key(closing)) || (spellingsOf(closing) & frenchWord) == 0) {
                continue;
            }
            t.end = closing.end;
            closed.append({ closing.start, closing.end });
        }
        for (const auto& [start, end] : closed) {
            out.removeIf([&](const NameToken& o) { return o.start >= start && o.end <= end; });
        }
    }

    /// "East Lothian Council", "West Berkshire Council": a point of the compass before a body's name opens the name
    /// of the county or town it is named after, and so its own, though alone it is a direction.
    void joinCompassPointsToBodies(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet compass = wordSet(u"north south east west central");
        for (NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::organizationName) {
                continue;
            }
            const qsizetype k = wordAt(t.start);
            if (k < 1 || k >= m_words.size() || m_words[k].start != t.start) {
                continue;
            }
            const Word& point = m_words[k - 1];
            if (point.capitalised && !point.possessive && compass.contains(key(point))
                && joinable(m_text, point.writtenEnd, m_words[k].start) && m_words[k].start - point.writtenEnd == 1
                && std::none_of(out.begin(), out.end(),
                    [&](const NameToken& o) { return o.start < point.end && point.start < o.end; })) {
                t.start = point.start;
            }
        }
    }

    /// "Carys, Scruffs to Fluffs, 07700 900 619", "Wenke Petersen · Leitung Einkauf · Hafenkante · +49 421…",
    /// "Customer Support Lead | Ledgerly", "…non-refundable. — Black Lantern": a line signed in parts by someone's job
    /// names the firm they write for in the part that follows, where the line ends or a number or an address to reach
    /// them comes next; after someone's own name only a number or an address to reach them says the part between is
    /// their firm ("Thanks, Anna, Rota Planner" names a product), and a line's last part after a closing dash signs
    /// it. Whatever language the line is in, its shape is the same; a team or a desk signs too and is no firm.
    void addFirmsOfSignatureLines(QList<NameToken>& out) const
    {
        const Lexicon& l = m_lexicon;
        struct Part
        {
            qsizetype start = 0;
            qsizetype end = 0;
            bool afterClosingDash = false;
        };
        static const QStringList separators
            = { u" \u2014 "_qs, u" \u2013 "_qs, u" \u00b7 "_qs, u" | "_qs, u" @ "_qs, u", "_qs };
        static const WordSet roles = wordSet(
            u"manager lead head director officer coordinator co-ordinator assistant founder co-founder owner partner "
            u"administrator secretary treasurer chair designer engineer consultant advisor adviser executive "
            u"supervisor receptionist team leitung leiter leiterin geschäftsführer geschäftsführerin inhaber inhaberin "
            u"responsable directeur directrice gérant gérante chargé chargée gerente director directora jefe jefa "
            u"coordinadora coordinador asesor asesora berater beraterin conseiller conseillère");
        // The team a message is signed by is no firm ("— Radu, Customer Success", "Leandro | Help Desk").
        static const WordSet teams = wordSet(u"care success help desk office ayuda atención client clients clientes hr "
                                             u"it service services team équipe equipo");
        static const WordSet joiners = wordSet(u"to of and & de du des d' la le y del und von the");
        const auto wordsIn = [this](qsizetype start, qsizetype end) {
            return std::pair { wordAt(start), wordAt(end) };
        };
        const auto isRole = [&](const Part& p) {
            const auto [from, to] = wordsIn(p.start, p.end);
            if (to <= from || to - from > 5) {
                return false;
            }
            // "Büroleitung", "Vertriebsleiterin", "Office Management": German joins the role to what it leads.
            static const Endings roleEnds { u"leitung"_qs, u"leiter"_qs, u"leiterin"_qs, u"führung"_qs, u"referent"_qs,
                u"referentin"_qs, u"assistenz"_qs, u"management"_qs };
            return std::any_of(m_words.begin() + from, m_words.begin() + to,
                [&](const Word& w) { return roles.contains(key(w)) || roleEnds.any(lower(w), 0); });
        };
        const auto personAt = [&](const Part& p) {
            return std::find_if(out.begin(), out.end(), [&](const NameToken& t) {
                return t.start == p.start && t.end == p.end && !t.hypotheses.isEmpty()
                    && t.hypotheses.first().tag == NameTag::personalName;
            });
        };
        const auto reaches = [&](const Part& p) {
            const QStringView part = QStringView(m_text).sliced(p.start, p.end - p.start);
            return part.front().isDigit() || part.front() == u'+' || indexOfChar(part, u'@') >= 0
                || part.startsWith(u"www."_qs);
        };
        QList<NameToken> more;
        qsizetype lineStart = 0;
        while (lineStart < m_text.size()) {
            qsizetype lineEnd = indexOfChar(m_text, u'\n', lineStart);
            if (lineEnd < 0) {
                lineEnd = m_text.size();
            }
            QList<Part> parts;
            qsizetype partStart = lineStart;
            bool closingDash = false;
            for (qsizetype at = lineStart; at <= lineEnd; ++at) {
                qsizetype width = 0;
                if (at < lineEnd && (m_text[at] == u' ' || m_text[at] == u',')) {
                    for (const QString& separator : separators) {
                        if (QStringView(m_text).sliced(at, lineEnd - at).startsWith(separator)) {
                            width = separator.size();
                            break;
                        }
                    }
                }
                if (width == 0 && at < lineEnd) {
                    continue;
                }
                Part part { partStart, at, closingDash };
                while (part.start < part.end && m_text[part.start].isSpace()) {
                    ++part.start;
                }
                while (part.end > part.start && (m_text[part.end - 1].isSpace() || m_text[part.end - 1] == u'.')) {
                    --part.end;
                }
                // "c'est la propriétaire. Maxence, Clé de Voûte": the signing part starts after the last sentence.
                for (qsizetype k = part.end - 2; k > part.start; --k) {
                    if (m_text[k] == u' '
                        && (m_text[k - 1] == u'.' || m_text[k - 1] == u'!' || m_text[k - 1] == u'?')) {
                        part.start = k + 1;
                        break;
                    }
                }
                parts.append(part);
                const QChar before = at > lineStart ? m_text[at - 1] : QChar(u'.');
                closingDash = width == 3 && (m_text[at + 1] == u'\u2014' || m_text[at + 1] == u'\u2013')
                    && (before == u'.' || before == u'!' || before == u'?');
                partStart = at + width;
                at += std::max<qsizetype>(width, 1) - 1;
            }
            for (qsizetype n = 0; n < parts.size(); ++n) {
                const Part& part = parts[n];
                if (part.end <= part.start) {
                    continue;
                }
                const bool last = n + 1 == parts.size();
                const bool signedBefore = n >= 1
                    && ((personAt(parts[n - 1]) != out.end() && !isRole(part) && !last && reaches(parts[n + 1]))
                        || isRole(parts[n - 1]));
                if (!(signedBefore || (part.afterClosingDash && last)) || !(last || reaches(parts[n + 1]))) {
                    continue;
                }
                const auto [from, to] = wordsIn(part.start, part.end);
                if (to <= from || to - from > 4 || m_words[from].start != part.start || m_words[to - 1].end != part.end
                    || isRole(part)) {
                    continue;
                }
                const bool named = std::all_of(m_words.begin() + from, m_words.begin() + to,
                    [&](const Word& w) { return (w.capitalised && !isAcronym(w)) || joiners.contains(key(w)); });
                const Word& first = m_words[from];
                const Phrase words = to - from == 1 ? Phrase {} : phrase(from, to);
                const WordKey& joined = to - from == 1 ? key(first) : words;
                // A firm signing with one word takes one no dictionary holds ("Mossgiel", "Ledgerly"), where one
                // word of the language names a team, a job or a desk ("— Office", "Ainara, Ayuda").
                const bool team = namesATeam(from, to)
                    || std::any_of(m_words.begin() + from, m_words.begin() + to,
                        [&](const Word& w) { return teams.contains(key(w)); });
                // After its signer's job, though, the part is the firm's, whatever it is named with ("Head of Product ·
                // Tallyho").
                const bool afterRole = n >= 1 && isRole(parts[n - 1]);
                if (!named || team || (to - from == 1 && !noWords(from, to) && !afterRole) || !first.capitalised
                    || isTitle(first) || m_profile->greetings.contains(key(first)) || l.places.contains(joined)
                    || l.worldPlaces.contains(joined) || l.given.contains(key(first))
                    || l.family.contains(key(m_words[to - 1])) || departments().contains(key(first))) {
                    continue;
                }
                const auto covering = std::find_if(out.begin(), out.end(),
                    [&](const NameToken& t) { return t.start < part.end && part.start < t.end; });
                const NameToken firm { part.start, part.end, { { NameTag::organizationName, 0.8 } } };
                // "Greer, Community Manager, Saltbox": the line's last part, read as whom it is signed by, follows
                // the job of whoever signed it; a team is listed beside people too ("apologies: Sales Team, Mahlit
                // Haile"), and someone's full name is theirs.
                const bool signerAfterRole
                    = n >= 1 && to - from == 1 && isRole(parts[n - 1]) && personAt(part) != out.end() && [&] {
                          const auto [roleFrom, roleTo] = wordsIn(parts[n - 1].start, parts[n - 1].end);
                          return std::none_of(m_words.begin() + roleFrom, m_words.begin() + roleTo,
                              [&](const Word& w) { return teams.contains(key(w)); });
                      }();
                // "— Sanjay, ClearSight": a word with a capital inside is a product's.
                if ((covering == out.end() || signerAfterRole) && !capitalInside(firm)
                    && !l.neverNames.contains(key(first))) {
                    if (signerAfterRole) {
                        out.erase(personAt(part));
                    }
                    more.append(firm);
                }
            }
            lineStart = lineEnd + 1;
        }
        if (!more.isEmpty()) {
            out += more;
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "Charity update: Second Helpings collected 1.2 tonnes", "Start-up chat: Nimbus is pitching": a line's label that
    /// opens with a kind of firm or club says what the name right after its colon is; a title or a given name there
    /// is someone's ("School office: Kai in Year 5…", "Clinic note: Mr Kilbride").
    void addFirmsAfterKindLabels(QList<NameToken>& out) const
    {
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 1; k < m_words.size(); ++k) {
            const Word& first = m_words[k];
            if (!first.capitalised || !labelEndsAt(k)) {
                continue;
            }
            // The label: one or two words opening the line, the first the kind.
            qsizetype label = k - 1;
            while (label > 0 && k - label < 2 && !opensTextLine(label)) {
                --label;
            }
            if (!opensTextLine(label) || !m_profile->organizationCues.contains(key(m_words[label]))) {
                continue;
            }
            qsizetype to = k + 1;
            while (to < m_words.size() && continues(to) && to - k < 4) {
                ++to;
            }
            if (isStop(first) || isTitle(first) || isAcronym(first) || l.given.contains(key(first))
                || l.places.contains(key(first)) || departments().contains(key(first))
                || m_profile->determiners.contains(key(first)) || m_words[to - 1].possessive
                || (to < m_words.size() && m_words[to].capitalised) || (to == k + 1 && namesAGermanMeeting(first))) {
                continue;
            }
            const qsizetype start = first.start;
            const qsizetype end = m_words[to - 1].end;
            const auto covering = std::find_if(
                out.begin(), out.end(), [&](const NameToken& o) { return o.start < end && start < o.end; });
            if (covering == out.end()) {
                more.append({ start, end, { { NameTag::organizationName, 0.8 } } });
            } else if (covering->start == start && covering->end == end && !covering->hypotheses.isEmpty()
                && covering->hypotheses.first().tag == NameTag::personalName) {
                covering->hypotheses = { { NameTag::organizationName, 0.8 } };
            }
        }
        if (!more.isEmpty()) {
            out += more;
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "der Elternverein zahlt", "finanziert vom Förderverein": German names the one club a text deals with by its
    /// kind alone, joined to whom it gathers, and the article says it is that one; a club counted ("ein Sportverein"),
    /// described by its town ("der Sportverein aus Eckelsbach") or named by whom it is for ("der Förderverein der
    /// Lindenschule") is any of its kind, or part of a longer name. A chamber is a room as often as a body
    /// ("Kühlkammer"), an association a dressing ("Druckverband"), so neither is read so.
    void addGermanClubsNamedByTheirKind(QList<NameToken>& out) const
    {
        if (m_language != german) {
            return;
        }
        static const Endings clubs { u"verein"_qs, u"vereins"_qs };
        static const WordSet definite = wordSet(u"der die dem den des vom beim zum unser unsere unserem unseren "
                                                u"unseres euer eure eurem euren");
        static const WordSet describedBy = wordSet(u"aus in der des");
        QList<NameToken> more;
        for (qsizetype k = 1; k < m_words.size(); ++k) {
            const Word& w = m_words[k];
            if (!w.capitalised || w.possessive || !definite.contains(key(m_words[k - 1]))
                || !joinable(m_text, m_words[k - 1].writtenEnd, w.start)
                || (k + 1 < m_words.size() && m_words[k + 1].capitalised
                    && joinable(m_text, w.writtenEnd, m_words[k + 1].start))
                || (k + 2 < m_words.size() && describedBy.contains(key(m_words[k + 1]))
                    && m_words[k + 2].capitalised)) {
                continue;
            }
            const qsizetype club = clubs.longest(lower(w), 3);
            if (club > 0 && lower(w).size() >= club + 4) {
                more.append({ w.start, w.end, { { NameTag::organizationName, 0.8 } } });
            }
        }
        addWhereNothingIs(out, more);
    }

    /// "in der Scharnhorstschule", "die Goetheschule", "am Schiller-Gymnasium": a German school joined to someone's or
    /// a place's name is that one school, where one joined to what it teaches or whom it takes is any of its kind
    /// ("Musikschule", "Volkshochschule"), and its head is a word the lists hold.
    void addGermanSchoolsNamedAfterSomeone(QList<NameToken>& out) const
    {
        if (m_language != german) {
            return;
        }
        static const Endings schools { u"schule"_qs, u"gymnasium"_qs };
        const WordDictionary& d = WordDictionary::shipped();
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k < m_words.size(); ++k) {
            const Word& w = m_words[k];
            const QStringView word = lower(w);
            const qsizetype school = schools.longest(word, 3);
            if (!w.capitalised || w.possessive || school == 0 || word.size() - school < 4
                || d.spellings(key(w).hash) != 0) {
                continue;
            }
            QStringView head = word.chopped(school);
            if (head.endsWith(u'-')) {
                head.chop(1);
            }
            const qsizetype hyphen = head.lastIndexOf(u'-');
            const QStringView last = hyphen < 0 ? head : head.sliced(hyphen + 1);
            const WordKey headKey = wordKey(last.toString());
            const bool named = l.family.contains(headKey) || l.given.contains(headKey) || l.places.contains(headKey)
                || (d.spellings(last) == 0 && !germanNounForm(last)
                    && (d.spellings(QString(last.toString() + u'n')) & germanWord) == 0);
            if (named && last.size() >= 4) {
                more.append({ w.start, w.end, { { NameTag::organizationName, 0.8 } } });
            }
        }
        addWhereNothingIs(out, more);
    }

    /// "Could Greenleaf Packaging ship the box?", "Can QA confirm?": an English question opens with its verb, which a
    /// name's run takes in with its capital; the name is what follows it. Letters alone after it are a team's
    /// ("QA", "HR"), unless a list knows the firm.
    void dropQuestionsVerb(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet verbs = wordSet(u"can could will would should shall may might must does did do is are was "
                                             u"were has have had");
        QList<qsizetype> teams;
        for (qsizetype index = 0; index < out.size(); ++index) {
            NameToken& t = out[index];
            const qsizetype k = wordAt(t.start);
            if (t.hypotheses.isEmpty() || k + 1 >= m_words.size() || m_words[k].start != t.start
                || !m_words[k].sentenceStart || !verbs.contains(key(m_words[k])) || m_words[k + 1].end > t.end) {
                continue;
            }
            // "Will Harvey come to the party?": a given name that is also the verb is read as the person's.
            if (t.hypotheses.first().tag == NameTag::personalName && m_lexicon.given.contains(key(m_words[k]))
                && !isAcronym(m_words[k + 1])) {
                continue;
            }
            qsizetype end = t.end;
            while (end < m_text.size() && m_text[end] != u'?' && m_text[end] != u'.' && m_text[end] != u'!'
                && m_text[end] != u'\n') {
                ++end;
            }
            if (end >= m_text.size() || m_text[end] != u'?') {
                continue;
            }
            t.start = m_words[k + 1].start;
            const Word& rest = m_words[k + 1];
            if (rest.end == t.end && isAcronym(rest) && !m_lexicon.organizations.contains(key(rest))) {
                teams.append(index);
            }
        }
        for (qsizetype n = teams.size() - 1; n >= 0; --n) {
            out.removeAt(teams[n]);
        }
    }

    /// "— Snežana Vuković, Boxwell", "Mit freundlichen Grüßen, Cornelius Adjei, Feinwerk, Tel. …", "Regards, Bart —
    /// Old Mill Flour, Weir Cottage, …", "Gruß, Theda von Werkbank": a message signed after a dash or a sign-off by
    /// its writer, then a comma, a dash or "from" and a name before the line ends, an address or a way to reach them,
    /// signs with the firm the writer is with. After a comma a job's title is words and no name ("— Ottavio, Head of
    /// Sales", "Responsable RH"); a place is a list's.
    void addSignersFirms(QList<NameToken>& out) const
    {
        const Lexicon& l = m_lexicon;
        static const WordSet withFirm = wordSet(u"from of at von bei de du chez del");
        static const WordSet contacts = wordSet(u"tel tel. phone mobile mob fon telefon handy tél tél. téléphone "
                                                u"portable móvil teléfono email e-mail mail");
        // The sign-offs a writer's name follows, in the singular too ("Un saludo,").
        static const WordSet signOffs = wordSet(u"regards wishes thanks cheers best grüßen grüße gruß grüsse "
                                                u"cordialement amitiés bises salutations saludo saludos abrazo "
                                                u"abrazos atentamente");
        QList<NameToken> more;
        QList<qsizetype> firms;
        for (qsizetype index = 0; index < out.size(); ++index) {
            const NameToken& t = out[index];
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
                continue;
            }
            const qsizetype first = wordAt(t.start);
            qsizetype from = wordAt(t.end);
            if (first >= m_words.size() || from >= m_words.size()) {
                continue;
            }
            // Signed after a dash that opens the line or ends a sentence, or after a sign-off's comma.
            const bool signs = signsAfterDash(first, first + 1) || signsAfterDash(first, from)
                || (first >= 1 && commaBefore(first) && signOffs.contains(key(m_words[first - 1])));
            if (!signs) {
                continue;
            }
            const QStringView gap = QStringView(m_text).sliced(t.end, m_words[from].start - t.end);
            const bool afterDash = gap == u" \u2014 "_qs || gap == u" \u2013 "_qs;
            bool afterWith = false;
            if (gap == u", "_qs || afterDash) {
                // The firm follows the writer's comma or dash.
            } else if (trim(gap).isEmpty() && withFirm.contains(key(m_words[from])) && !m_words[from].capitalised
                && from + 1 < m_words.size()) {
                ++from;
                afterWith = true;
            } else {
                continue;
            }
            qsizetype to = from;
            while (to < m_words.size() && m_words[to].capitalised
                && (to == from || joinable(m_text, m_words[to - 1].writtenEnd, m_words[to].start)) && to - from < 4) {
                ++to;
            }
            if (to == from || to - from > 3) {
                continue;
            }
            // What follows the name: the line's end, or a comma and a way to reach the writer; after a dash, where a
            // letter-head's lines are run together, its address too.
            const qsizetype after = m_words[to - 1].writtenEnd;
            const QStringView rest = QStringView(m_text).sliced(after);
            const bool ends = !afterDash && (rest.isEmpty() || rest.front() == u'\n' || trim(rest.left(2)) == u"."_qs);
            bool reached = false;
            if (!ends && rest.startsWith(u", "_qs) && to < m_words.size()) {
                const QStringView next = trim(rest.sliced(2));
                const QStringView line = next.left(next.indexOf(u'\n') < 0 ? next.size() : next.indexOf(u'\n'));
                reached = contacts.contains(key(m_words[to]))
                    || (afterDash && std::any_of(line.begin(), line.end(), [](QChar c) { return c.isDigit(); }))
                    || m_profile->determiners.contains(key(m_words[from]))
                    || (!next.isEmpty() && (next.front().isDigit() || next.front() == u'+'))
                    || indexOfChar(next.left(next.indexOf(u' ') < 0 ? next.size() : next.indexOf(u' ')), u'@') >= 0;
            }
            if (!ends && !reached) {
                continue;
            }
            const Word& head = m_words[from];
            const Phrase words = to - from == 1 ? Phrase {} : phrase(from, to);
            const WordKey& joined = to - from == 1 ? key(head) : words;
            if (isTitle(head) || isAcronym(head) || departments().contains(key(head)) || l.places.contains(joined)
                || l.worldPlaces.contains(joined) || l.given.contains(key(head)) || l.neverNames.contains(key(head))
                || std::any_of(
                    m_words.begin() + from, m_words.begin() + to, [this](const Word& w) { return isAcronym(w); })
                || (!afterWith && !afterDash && !m_profile->determiners.contains(key(head))
                    && (ends ? !noWords(from, to) && !namedInCapitalisedWords(from, to)
                             : commonWordsOfAnyLanguage(from, to)))) {
                continue;
            }
            const qsizetype start = head.start;
            const qsizetype end = m_words[to - 1].end;
            const auto covering = std::find_if(
                out.begin(), out.end(), [&](const NameToken& o) { return o.start < end && start < o.end; });
            if (covering == out.end()) {
                more.append({ start, end, { { NameTag::organizationName, 0.8 } } });
            } else if (covering->start == start && covering->end == end && !covering->hypotheses.isEmpty()
                && covering->hypotheses.first().tag == NameTag::personalName && noWords(from, to)
                && !l.family.contains(joined)) {
                // Read as a second someone, though no one signs with another's name.
                firms.append(covering - out.begin());
            }
        }
        for (const qsizetype k : firms) {
            out[k].hypotheses = { { NameTag::organizationName, 0.8 } };
        }
        if (!more.isEmpty()) {
            out += more;
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// Whether the words `from` to `to`, closing a French or Spanish signature after the writer's name, are a name
    /// made of common words ("Pain Doré", "Clé de Voûte"): those languages write common words in lower case, so two
    /// of them with their capitals are a firm's name, unless they say the writer's job or department ("Responsable
    /// Achats", "Jefa de Ventas").
    bool namedInCapitalisedWords(qsizetype from, qsizetype to) const
    {
        if (m_language != french && m_language != spanish) {
            return false;
        }
        static const WordSet jobs = wordSet(
            u"responsable directeur directrice gérant gérante chargé chargée assistant assistante comptable chef "
            u"conseiller conseillère président présidente secrétaire service jefe jefa director directora gerente "
            u"coordinador coordinadora técnico técnica presidente presidenta secretario secretaria asesor asesora "
            u"responsables departamento área equipo équipe");
        qsizetype capitals = 0;
        for (qsizetype k = from; k < to; ++k) {
            const Word& w = m_words[k];
            if (jobs.contains(key(w)) || departments().contains(key(w)) || isAcronym(w)) {
                return false;
            }
            capitals += w.capitalised ? 1 : 0;
        }
        return capitals >= 2;
    }

    /// Adds to `out` those of `more` that no name found already overlaps, keeping `out` in order of the names' start.
    static void addWhereNothingIs(QList<NameToken>& out, const QList<NameToken>& more)
    {
        const qsizetype found = out.size();
        for (const NameToken& t : more) {
            if (std::none_of(out.begin(), out.begin() + found,
                    [&t](const NameToken& o) { return o.start < t.end && t.start < o.end; })) {
                out.append(t);
            }
        }
        if (out.size() > found) {
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "Gruß, Wenke Albers · Leitung Einkauf · Strandgut · +49 …", "Ioana Pop — Responsable achats — La Fabrique —
    /// 06 …": a signature that runs its parts together between dots, dashes or bars gives the writer's job in words
    /// and then the firm they are with, before a way to reach them. Whatever the firm is named with, its place in
    /// the line says what it is; a town there is a list's.
    void addFirmsSignedAfterARole(QList<NameToken>& out) const
    {
        if (m_language == english) {
            return;
        }
        static const std::array<QStringView, 4> separators = { u" \u00B7 ", u" \u2014 ", u" \u2013 ", u" | " };
        const Lexicon& l = m_lexicon;
        const QStringView text(m_text);
        // The end of the part of a line that opens at `from`: the next separator, or the line's end.
        const auto partEnd = [&text](qsizetype from, QStringView separator) {
            const qsizetype line = text.indexOf(u'\n', from);
            const qsizetype next = text.indexOf(separator, from);
            const qsizetype lineEnd = line < 0 ? text.size() : line;
            return next < 0 || next > lineEnd ? lineEnd : next;
        };
        const auto plainWords = [&text](qsizetype from, qsizetype to) {
            const QStringView part = text.sliced(from, to - from);
            return !part.isEmpty()
                && std::none_of(part.begin(), part.end(), [](QChar c) { return c.isDigit() || c == u'@'; });
        };
        // A job is named with words, in any of the languages and in the plural too ("Responsable de Compras").
        const auto jobWords = [this](qsizetype from, qsizetype to) {
            for (qsizetype k = from; k < to; ++k) {
                if (isKnownWord(m_words[k]) || noWords(k, k + 1)) {
                    return false;
                }
            }
            return true;
        };
        QList<NameToken> more;
        for (const NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
                continue;
            }
            const auto separator = std::find_if(
                separators.begin(), separators.end(), [&](QStringView s) { return text.sliced(t.end).startsWith(s); });
            if (separator == separators.end()) {
                continue;
            }
            const qsizetype roleStart = t.end + separator->size();
            const qsizetype roleEnd = partEnd(roleStart, *separator);
            if (roleEnd >= text.size() || !text.sliced(roleEnd).startsWith(*separator)
                || !plainWords(roleStart, roleEnd)) {
                continue;
            }
            const qsizetype firmStart = roleEnd + separator->size();
            const qsizetype firmEnd = partEnd(firmStart, *separator);
            // A way to reach the writer follows the firm.
            const QStringView after = text.sliced(firmEnd);
            if (!after.startsWith(*separator) || after.size() <= separator->size()
                || !(after[separator->size()].isDigit() || after[separator->size()] == u'+')
                || !plainWords(firmStart, firmEnd)) {
                continue;
            }
            const qsizetype role = wordAt(roleStart);
            const qsizetype from = wordAt(firmStart);
            qsizetype to = from;
            while (to < m_words.size() && m_words[to].end <= firmEnd) {
                ++to;
            }
            if (role >= from || from - role > 4 || to == from || to - from > 4 || !jobWords(role, from)) {
                continue;
            }
            const Word& head = m_words[from];
            const WordKey& joined = to - from == 1 ? key(head) : phrase(from, to);
            if (!head.capitalised || isTitle(head) || departments().contains(key(head)) || l.places.contains(joined)
                || l.worldPlaces.contains(joined) || l.given.contains(joined)) {
                continue;
            }
            more.append({ head.start, m_words[to - 1].end, { { NameTag::organizationName, 0.8 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// "Grüße, Jadwiga Wróbel, Kaffeeklatsch", "Maxence, Clé de Voûte", "L'équipe Vélo Facile", "Ihr Team vom
    /// Bewegungsraum": a message signed, at its line's end, by someone and then a name after their comma, or by the
    /// team of a name, is signed for the firm that name is, whatever it is named with; a town there is a list's, and
    /// a team named by what it does is a department.
    void addFirmsThatSign(QList<NameToken>& out) const
    {
        if (m_language == english) {
            return;
        }
        static const WordSet teams = wordSet(u"équipe team equipo");
        static const WordSet of = wordSet(u"vom von der de del");
        const Lexicon& l = m_lexicon;
        const QStringView text(m_text);
        QList<NameToken> more;
        // Whether the name that ends before word `end` ends its line, or the text.
        const auto endsLine = [&](qsizetype end) {
            const qsizetype after = m_words[end - 1].writtenEnd;
            const QStringView rest
                = text.sliced(after, (end < m_words.size() ? m_words[end].start : text.size()) - after);
            return end == m_words.size() ? trim(rest).isEmpty() || trim(rest) == u"." : indexOfChar(rest, u'\n') >= 0;
        };
        const auto firmName = [&](qsizetype from, qsizetype end) {
            const Word& head = m_words[from];
            const WordKey& joined = end - from == 1 ? key(head) : phrase(from, end);
            return end - from <= 4 && head.capitalised && !isStop(head) && !isTitle(head) && !isAcronym(head)
                && !departments().contains(key(head)) && !l.places.contains(joined) && !l.worldPlaces.contains(joined)
                && !l.given.contains(key(head)) && !l.family.contains(joined) && !m_words[end - 1].possessive;
        };
        qsizetype t = 0;
        for (qsizetype k = 1; k < m_words.size(); ++k) {
            const Word& before = m_words[k - 1];
            qsizetype from = -1;
            if (m_text[before.writtenEnd] == u',' && before.writtenEnd + 2 == m_words[k].start) {
                // After someone's name and its comma.
                while (t < out.size() && out[t].end < before.writtenEnd) {
                    ++t;
                }
                if (t < out.size() && out[t].end == before.writtenEnd && !out[t].hypotheses.isEmpty()
                    && out[t].hypotheses.first().tag == NameTag::personalName) {
                    from = k;
                }
            } else if (teams.contains(key(before)) && !m_words[k].capitalised && of.contains(key(m_words[k]))
                && k + 1 < m_words.size()) {
                from = k + 1;
            }
            if (from < 0 || from >= m_words.size() || !m_words[from].capitalised) {
                continue;
            }
            const qsizetype end = venueNameEnd(from);
            // Departments and roles sign so too ("Léonie, Service Client", "Ainara, Ayuda"), named with common
            // words, where a firm's name is made up.
            if (end > from && endsLine(end) && firmName(from, end) && !commonWordsOfAnyLanguage(from, end)
                && std::none_of(
                    m_words.begin() + from, m_words.begin() + end, [](const Word& w) { return isAcronym(w); })) {
                more.append({ m_words[from].start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
            }
        }
        addWhereNothingIs(out, more);
    }

    /// "La Espiga pide 40 roscones", "Le Fournil d'Aimé commande 50 Paris-Brest", "Tostadores del Sur sube los
    /// precios": a name that opens its clause and orders, bills, delivers or raises prices is a firm's, however
    /// common its words; its article opens the name, and a given name inside it is the firm's too.
    void addFirmsThatOrderOrBill(QList<NameToken>& out) const
    {
        if (m_language != french && m_language != spanish) {
            return;
        }
        static const WordSet dealing = wordSet(u"pide pidió commande factura facturó facture envía envió envoie manda "
                                               u"mandó sube subió baja bajó confirma confirmó confirme livre livra "
                                               u"entrega entregó cobra cobró augmente");
        const Lexicon& l = m_lexicon;
        for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
            const Word& head = m_words[k];
            const QStringView gap = k == 0
                ? QStringView()
                : QStringView(m_text).sliced(m_words[k - 1].writtenEnd, head.start - m_words[k - 1].writtenEnd);
            const bool opensClause = k == 0 || head.sentenceStart || trim(gap) == u"," || trim(gap) == u":";
            if (!head.capitalised || !opensClause || isTitle(head) || l.given.contains(key(head))
                || m_profile->greetings.contains(key(head)) || (isStop(head) && !articles().contains(key(head)))) {
                continue;
            }
            const qsizetype end = venueNameEnd(k);
            if (end - k < 2 || end >= m_words.size() || m_words[end].capitalised || !dealing.contains(key(m_words[end]))
                || !m_words[k + 1].capitalised || l.places.contains(phrase(k, end))
                || l.worldPlaces.contains(phrase(k, end)) || pronouns().contains(key(head))) {
                continue;
            }
            const qsizetype start = head.start;
            const qsizetype stop = m_words[end - 1].end;
            // "Ayer Telefónica subió": a firm found inside the run is the name, and what opens the run is no part of
            // it.
            if (std::any_of(out.begin(), out.end(), [&](const NameToken& t) {
                    return t.start < stop && start < t.end && !t.hypotheses.isEmpty()
                        && t.hypotheses.first().tag == NameTag::organizationName;
                })) {
                continue;
            }
            out.removeIf([&](const NameToken& t) { return t.start >= start && t.end <= stop; });
            if (std::none_of(
                    out.begin(), out.end(), [&](const NameToken& t) { return t.start < stop && start < t.end; })) {
                out.append({ start, stop, { { NameTag::organizationName, 0.8 } } });
                std::sort(
                    out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
            }
            k = end;
        }
    }

    /// "die Band Die Dachlatten", "el concierto de Los Martes Rotos", "Grupo de música Los Tranvías": a band takes
    /// an article into its name, which the word for a band or its concert says is a name and no sentence's article.
    void addBandsNamedWithTheirArticle(QList<NameToken>& out) const
    {
        if (m_language == english) {
            return;
        }
        static const WordSet bands = wordSet(u"band bands banda grupo groupe konzert concierto concert");
        static const WordSet of = wordSet(u"de von der música musique");
        static const WordSet nameArticles = wordSet(u"die der das les le la los las el");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
            if (!bands.contains(key(m_words[k]))) {
                continue;
            }
            qsizetype from = k + 1;
            while (from < m_words.size() && from - k <= 2 && !m_words[from].capitalised
                && of.contains(key(m_words[from]))) {
                ++from;
            }
            if (from + 1 >= m_words.size() || !m_words[from].capitalised || !nameArticles.contains(key(m_words[from]))
                || !m_words[from + 1].capitalised || m_words[from].sentenceStart
                || !joinable(m_text, m_words[from - 1].writtenEnd, m_words[from].start)) {
                continue;
            }
            qsizetype end = from + 1;
            while (end < m_words.size() && end - from < 4 && m_words[end].capitalised
                && joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start)) {
                ++end;
            }
            const Phrase rest = phrase(from + 1, end);
            if (l.places.contains(rest) || l.worldPlaces.contains(rest) || l.given.contains(key(m_words[from + 1]))) {
                continue;
            }
            more.append({ m_words[from].start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// "Ayuntamiento de Getafe, Servicio de Urbanismo: …", "Gemeinde Wendelstein, Ordnungsamt: …", "Concello de
    /// Lugo: …": a notice that opens its line with the town's council and then its department, or a colon, is
    /// written by the council, which is a body; "Die Gemeinde Sonthofen baut …" speaks of the town.
    void addCouncilsThatWrite(QList<NameToken>& out) const
    {
        if (m_language == english) {
            return;
        }
        static const WordSet councils = wordSet(u"mairie ville ayuntamiento concello ajuntament gemeinde stadt");
        static const WordSet of = wordSet(u"de d del");
        for (NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::placeName) {
                continue;
            }
            const qsizetype town = wordAt(t.start);
            if (town >= m_words.size() || m_words[town].start != t.start || town < 1) {
                continue;
            }
            qsizetype kind = town - 1;
            if (kind >= 1 && !m_words[kind].capitalised && of.contains(key(m_words[kind]))) {
                --kind;
            }
            if (!m_words[kind].capitalised || !councils.contains(key(m_words[kind]))
                || !joinable(m_text, m_words[kind].writtenEnd, m_words[kind + 1].start)) {
                continue;
            }
            // "la subvention de la Ville de Nantes", "carta al Ayuntamiento de Zaragoza": French and Spanish give
            // the council its capital inside a sentence where they mean the body; "la Mairie de Vannes" is as often
            // the building one meets at, whose town is the place.
            const bool namedAsBody = (m_language == french || m_language == spanish) && !m_words[kind].sentenceStart
                && !opensTextLine(kind) && lower(m_words[kind]) != u"mairie";
            const QStringView after = QStringView(m_text).sliced(t.end);
            const bool department = after.size() > 2 && after[0] == u',' && after[1] == u' ' && after[2].isUpper();
            if (!namedAsBody && (!opensTextLine(kind) || (!department && !after.startsWith(u':')))) {
                continue;
            }
            t.start = m_words[kind].start;
            t.hypotheses = { { NameTag::organizationName, 0.8 } };
        }
    }

    /// "20 sudaderas a Hilo Fino", "un devis pour Vélo Bonheur", "un composteur chez Vert de Terre": French and
    /// Spanish write common words in lower case, so two or more of them capitalised mid-sentence, right after what
    /// one orders from, works for or buys at, are a name, and a name dealt with so is a firm's. A town or someone's
    /// name there is a list's.
    void addFirmsDealtWithByTheirWords(QList<NameToken>& out) const
    {
        if (m_language != french && m_language != spanish) {
            return;
        }
        static const WordSet dealtWith = wordSet(u"pour chez avec a para");
        const quint8 common = m_language == french ? quint8(frenchWord) : quint8(spanishWord);
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 1; k < m_words.size(); ++k) {
            const Word& before = m_words[k - 1];
            const Word& head = m_words[k];
            // "seguir con Números Claros", "trabajamos con Luz Norte": with whom one works is a firm where a verb
            // asks for it, where a plan comes "con Firma Digital".
            const auto verbBefore = [&]() {
                static const Endings verbs { u"ar"_qs, u"er"_qs, u"ir"_qs, u"amos"_qs, u"emos"_qs, u"imos"_qs, u"ó"_qs,
                    u"é"_qs, u"aron"_qs, u"ieron"_qs };
                return m_language == spanish && k >= 2 && !m_words[k - 2].capitalised
                    && verbs.any(lower(m_words[k - 2]), 2);
            };
            // "Xavi habla con Pasarela Andina", "merci à Fleurs de Lune": one speaks, meets and works with someone
            // and thanks them, in the present as in the past.
            static const WordSet speaking = wordSet(u"habla hablo hablamos hablan reunión reunirse quedamos queda "
                                                    u"trabaja trabajo colabora colaboramos negocia coordina contacta");
            static const WordSet thanking = wordSet(u"merci grâce parlé écrit téléphoné");
            const bool speaksWith = k >= 2 && (!m_words[k - 2].capitalised || m_words[k - 2].sentenceStart)
                && ((m_language == spanish && lower(before) == u"con" && speaking.contains(key(m_words[k - 2])))
                    || (m_language == french && lower(before) == u"à" && thanking.contains(key(m_words[k - 2]))));
            // A feast or a firm's own service is thanked too ("merci à Fête de la Musique", "grâce à Service Client").
            static const WordSet noFirms = wordSet(u"fête fêtes festival service services équipe");
            const bool withWhom = (!before.capitalised && lower(before) == u"con" && verbBefore())
                || (speaksWith && !noFirms.contains(key(head)));
            if (!head.capitalised || head.sentenceStart || before.capitalised
                || (!dealtWith.contains(key(before)) && !withWhom) || head.start != before.writtenEnd + 1
                || isStop(head) || isTitle(head) || isAcronym(head) || departments().contains(key(head))
                || l.given.contains(key(head)) || headsSomething(k)) {
                continue;
            }
            const qsizetype end = venueNameEnd(k);
            qsizetype capitals = 0;
            bool words = true;
            for (qsizetype w = k; w < end && words; ++w) {
                const Word& part = m_words[w];
                if (!part.capitalised) {
                    continue;
                }
                ++capitals;
                // Whom one speaks with may be named in another language of the country ("Caixa Ponent").
                words = !isKnownWord(part) && !part.possessive
                    && ((spellingsOf(part) & common) != 0 || (speaksWith && !isAcronym(part)))
                    && !l.places.contains(key(part)) && !l.worldPlaces.contains(key(part));
            }
            if (!words || capitals < 2 || end - k > 5 || l.places.contains(phrase(k, end))
                || l.worldPlaces.contains(phrase(k, end))) {
                continue;
            }
            if (speaksWith) {
                replaceGuessedReading(out, head.start, m_words[end - 1].end);
            }
            more.append({ head.start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
            k = end - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "Tostadores del Sur sube los precios", "Pain Perdu a livré les galettes": French and Spanish write common words
    /// in lower case, so two or more with their capitals before what a supplier does (raising its prices, sending,
    /// delivering, billing, answering) are a firm's name. A department does so too ("Recursos Humanos envía …"), and
    /// stays.
    void addFirmsThatDealInCommonWords(QList<NameToken>& out) const
    {
        if (m_language != french && m_language != spanish) {
            return;
        }
        static const WordSet dealing = wordSet(
            u"sube suben envía envió entrega entregó cobra cobró factura facturó ofrece ofreció responde respondió "
            u"contesta contestó confirma confirmó envoie livre facture propose répond confirme augmente");
        static const WordSet auxiliaries = wordSet(u"ha han a ont");
        static const WordSet dealt = wordSet(u"enviado entregado cobrado facturado ofrecido respondido contestado "
                                             u"confirmado envoyé livré facturé proposé répondu confirmé augmenté");
        static const WordSet staff = wordSet(u"recursos ressources humanos humaines service servicio équipe equipo "
                                             u"atención");
        const quint8 common = m_language == french ? quint8(frenchWord) : quint8(spanishWord);
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
            const Word& head = m_words[k];
            if (!head.capitalised || (k > 0 && m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart)
                || isStop(head) || isTitle(head) || l.given.contains(key(head))) {
                continue;
            }
            const qsizetype end = venueNameEnd(k);
            qsizetype capitals = 0;
            bool words = end - k >= 2 && end - k <= 4;
            for (qsizetype w = k; w < end && words; ++w) {
                const Word& part = m_words[w];
                if (!part.capitalised) {
                    continue;
                }
                ++capitals;
                words = !isKnownWord(part) && !part.possessive && !isAcronym(part) && (spellingsOf(part) & common) != 0
                    && !l.places.contains(key(part)) && !l.worldPlaces.contains(key(part))
                    && !departments().contains(key(part)) && !staff.contains(key(part));
            }
            if (!words || capitals < 2 || end >= m_words.size() || l.places.contains(phrase(k, end))
                || !joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start)) {
                k = std::max(k, end - 1);
                continue;
            }
            const Word& verb = m_words[end];
            const bool deals = dealing.contains(key(verb))
                || (auxiliaries.contains(key(verb)) && end + 1 < m_words.size()
                    && dealt.contains(key(m_words[end + 1])));
            if (deals && !verb.capitalised) {
                replaceGuessedReading(out, head.start, m_words[end - 1].end);
                more.append({ head.start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
            }
            k = end - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "para Día de Muertos", "la Fête des Récoltes", "am Tag der Arbeit": a day, a fair or a feast named by what it
    /// keeps is a date of the calendar, never a firm, whatever the capitals of its words.
    void dropFeastsReadAsFirms(QList<NameToken>& out) const
    {
        if (m_language == english) {
            return;
        }
        static const WordSet days = wordSet(u"día fiesta fiestas feria noche semana fête jour nuit tag fest");
        static const WordSet of = wordSet(u"de del des du der");
        out.removeIf([&](const NameToken& t) {
            const qsizetype k = wordAt(t.start);
            return !t.hypotheses.isEmpty() && t.hypotheses.first().tag == NameTag::organizationName
                && k + 2 < m_words.size() && m_words[k].start == t.start && m_words[k + 1].end < t.end
                && days.contains(key(m_words[k])) && !m_words[k + 1].capitalised && of.contains(key(m_words[k + 1]));
        });
    }

    /// "devant l'Église Sainte-Croix", "en la Iglesia de San Cipriano", "al lado del Casino de Toro", "la démo à la
    /// Cave du Tourbillon", "junto al Mercat Central": a church, a casino, a market hall or a wine cellar goes by its
    /// kind with its capital and the name after it, which a town, a saint or a word may give; the whole is the body
    /// that keeps it, however the town or the saint inside it was read. A market or a cellar counted or left in lower
    /// case is any of its kind, and a town the lists know whole ("Mercado Libre" no more than "San Sebastián") stays.
    void addVenuesNamedByTheirKind(QList<NameToken>& out) const
    {
        if (m_language != spanish && m_language != french) {
            return;
        }
        // A cathedral, a basilica or a shrine is a landmark named after its town ("Catedral de Zamora"), which stays
        // the place it is in.
        static const WordSet kinds = wordSet(u"église iglesia chapelle capilla casino mercat mercado cave");
        static const WordSet adjectives = wordSet(u"central principal");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 1 < m_words.size(); ++k) {
            const Word& kind = m_words[k];
            if (!kind.capitalised || kind.sentenceStart || opensTextLine(k) || !kinds.contains(key(kind))) {
                continue;
            }
            const qsizetype end = venueNameEnd(k);
            if (end - k < 2 || end - k > 6) {
                continue;
            }
            const Word& next = m_words[k + 1];
            // The name follows the kind straight ("Sainte-Croix", "Central") or after "de" ("du Tourbillon").
            static const WordSet saints = wordSet(u"san santa santo sant st st. ste ste. saint sainte");
            const QStringView first = lower(next);
            const bool named = !next.capitalised || adjectives.contains(key(next)) || saints.contains(key(next))
                || first.startsWith(u"saint-") || first.startsWith(u"sainte-")
                || (!isKnownWord(next) && (spellingsOf(next) & (frenchWord | spanishWord)) == 0);
            const WordKey& joined = phrase(k, end);
            if (!named || l.places.contains(joined) || l.worldPlaces.contains(joined)
                || l.organizations.contains(joined) || m_words[end - 1].possessive) {
                continue;
            }
            const qsizetype start = kind.start;
            const qsizetype finish = m_words[end - 1].end;
            out.removeIf([&](const NameToken& o) {
                return o.start >= start && o.end <= finish && !o.hypotheses.isEmpty()
                    && o.hypotheses.first().tag != NameTag::organizationName;
            });
            more.append({ start, finish, { { NameTag::organizationName, 0.8 } } });
            k = end - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// "El concierto en La Casa Azul es el sábado", "la presentación en Sala Faro", "le concert au Chat Noir": where a
    /// concert, a show or a premiere is held is a venue, which a club, a bar or a theatre names; a town is where it is,
    /// and the lists know it, and so is a square or a park ("en Plaza Mayor").
    void addVenuesOfEvents(QList<NameToken>& out) const
    {
        if (m_language != spanish && m_language != french) {
            return;
        }
        static const WordSet events = wordSet(
            u"concierto conciertos presentación estreno actuación recital función espectáculo concert concerts "
            u"spectacle représentation soirée présentation");
        static const WordSet at = wordSet(u"en au à");
        static const WordSet articles = wordSet(u"el la los las le les l");
        static const WordSet squares = wordSet(u"plaza calle avenida paseo parque place rue avenue parc jardin");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 1; k + 1 < m_words.size(); ++k) {
            if (!events.contains(key(m_words[k - 1])) || !at.contains(key(m_words[k])) || m_words[k].capitalised) {
                continue;
            }
            qsizetype from = k + 1;
            const bool article = !m_words[from].capitalised && articles.contains(key(m_words[from]));
            if (article) {
                ++from;
            }
            if (from >= m_words.size() || !m_words[from].capitalised || isTitle(m_words[from])
                || squares.contains(key(m_words[from])) || l.given.contains(key(m_words[from]))) {
                continue;
            }
            const qsizetype end = venueNameEnd(from);
            const WordKey& joined = end - from == 1 ? key(m_words[from]) : phrase(from, end);
            // A venue of one word needs its article ("en el Sótano"), as a town has none; one that opens with its own
            // ("La Casa del Loco") or runs to two words is named so.
            const bool named = article || end - from >= 2;
            if (!named || end - from > 5 || l.places.contains(joined) || l.worldPlaces.contains(joined)
                || l.places.contains(key(m_words[from])) || looksLikePerson(from, end)) {
                continue;
            }
            replaceGuessedReading(out, m_words[from].start, m_words[end - 1].end);
            more.append({ m_words[from].start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// "dejar en el Kiosko Don Lucho", "compramos en la Tienda Doña Rosa": a shop or a stall goes by its kind and the
    /// keeper it is known by, with the courtesy Spanish gives them; the kind's capital says it is the shop's name,
    /// where a street, a title or a relative before the keeper is theirs ("Calle Don Pedro", "el Tío Don Julio").
    void addShopsNamedAfterTheirKeeper(QList<NameToken>& out) const
    {
        if (m_language != spanish) {
            return;
        }
        static const WordSet courtesies = wordSet(u"don doña");
        static const WordSet notShops = wordSet(
            u"calle avenida plaza paseo camino pasaje carrera colonia barrio señor señora doctor doctora profesor "
            u"profesora padre madre tío tía abuelo abuela hermano hermana vecino vecina santo san");
        QList<NameToken> more;
        for (qsizetype k = 1; k + 2 < m_words.size(); ++k) {
            const Word& kind = m_words[k];
            const Word& courtesy = m_words[k + 1];
            const Word& keeper = m_words[k + 2];
            if (!kind.capitalised || kind.sentenceStart || m_words[k - 1].capitalised || !courtesy.capitalised
                || !courtesies.contains(key(courtesy)) || !keeper.capitalised || keeper.possessive
                || notShops.contains(key(kind)) || isTitle(kind) || isAcronym(kind)
                || m_lexicon.given.contains(key(kind)) || m_lexicon.family.contains(key(kind))
                || m_lexicon.places.contains(key(kind)) || courtesy.start != kind.writtenEnd + 1
                || keeper.start != courtesy.writtenEnd + 1) {
                continue;
            }
            const qsizetype start = kind.start;
            const qsizetype end = keeper.end;
            // The keeper read as someone on their own is the shop's.
            out.removeIf([&](const NameToken& o) {
                return o.start >= start && o.end <= end && !o.hypotheses.isEmpty()
                    && o.hypotheses.first().tag == NameTag::personalName;
            });
            more.append({ start, end, { { NameTag::organizationName, 0.8 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// "Envío para Mecánica Duero: Carretera de …", "Livraison pour Potager Malin : bâtiment B, …": a French or Spanish
    /// delivery label opens its line with what it is and for whom, then a colon before where it goes; the one it is
    /// for is a firm, whatever words name it, where someone is named by their given name or their title.
    void addFirmsDeliveriesAreFor(QList<NameToken>& out) const
    {
        if (m_language != french && m_language != spanish) {
            return;
        }
        static const WordSet labels
            = wordSet(u"livraison livraisons envoi expédition colis envío envíos entrega entregas "
                      u"paquete");
        static const WordSet forWhom = wordSet(u"pour para");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
            if (!opensTextLine(k) || !labels.contains(key(m_words[k])) || m_words[k + 1].capitalised
                || !forWhom.contains(key(m_words[k + 1]))) {
                continue;
            }
            const qsizetype from = k + 2;
            const qsizetype to = venueNameEnd(from);
            if (to == from || to - from > 5 || trim(gapAfter(to - 1)) != u":"_qs) {
                continue;
            }
            const Word& first = m_words[from];
            const WordKey& joined = to - from == 1 ? key(first) : phrase(from, to);
            if (isTitle(first) || isStop(first) || l.given.contains(key(first)) || looksLikePerson(from, to)
                || l.places.contains(joined) || l.worldPlaces.contains(joined) || departments().contains(key(first))) {
                continue;
            }
            const qsizetype start = first.start;
            const qsizetype end = m_words[to - 1].end;
            out.removeIf([&](const NameToken& o) {
                return o.start < end && start < o.end && !o.hypotheses.isEmpty()
                    && o.hypotheses.first().tag != NameTag::organizationName;
            });
            more.append({ start, end, { { NameTag::organizationName, 0.8 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// "Lieferschein: Kartonfabrik Nord an Mehlwerk, Hafenweg 3, …", "Rechnung RE-118 — Leimholz an Bäckerei Korn":
    /// a German delivery note or bill opens its line with what it is, its number, then who sends it "an" whom; both
    /// are firms whatever they are named with, where someone is named by their given name and surname or their title.
    void addFirmsOfDeliveryNotes(QList<NameToken>& out) const
    {
        if (m_language != german) {
            return;
        }
        static const WordSet notes = wordSet(u"lieferschein rechnung gutschrift lieferung");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        // A run of capitalised words from `from`, joined by blanks, hyphens or "&", that no list knows as a town or
        // someone.
        const auto firm = [&](qsizetype from) -> qsizetype {
            qsizetype to = from;
            while (to < m_words.size() && to - from < 4 && m_words[to].capitalised && !m_words[to].initial
                && (to == from || joinable(m_text, m_words[to - 1].writtenEnd, m_words[to].start))) {
                ++to;
            }
            if (to == from || isTitle(m_words[from]) || isStop(m_words[from]) || looksLikePerson(from, to)
                || (l.given.contains(key(m_words[from])) && !l.givenWords.contains(key(m_words[from])))
                || l.places.contains(to - from == 1 ? key(m_words[from]) : phrase(from, to))
                || l.worldPlaces.contains(to - from == 1 ? key(m_words[from]) : phrase(from, to))) {
                return from;
            }
            return to;
        };
        for (qsizetype k = 0; k + 2 < m_words.size(); ++k) {
            if (!opensTextLine(k) || !notes.contains(key(m_words[k]))) {
                continue;
            }
            // Past the note's number ("FS-3390", "Nr. 118") to the colon or the dash that ends the heading.
            qsizetype colon = -1;
            for (qsizetype at = m_words[k].writtenEnd; at < m_text.size() && at < m_words[k].writtenEnd + 24; ++at) {
                const QChar c = m_text[at];
                if (c == u':' || c == u'—' || c == u'–') {
                    colon = at;
                    break;
                }
                if (c == u'\n' || !(c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'.' || c == u'/')) {
                    break;
                }
            }
            const qsizetype from = colon < 0 ? m_words.size() : wordAt(colon);
            if (from >= m_words.size() || from > k + 4) {
                continue;
            }
            const qsizetype sender = firm(from);
            if (sender == from || sender + 1 >= m_words.size() || lower(m_words[sender]) != u"an"
                || m_words[sender].capitalised) {
                continue;
            }
            const qsizetype receiver = firm(sender + 1);
            if (receiver == sender + 1) {
                continue;
            }
            more.append({ m_words[from].start, m_words[sender - 1].end, { { NameTag::organizationName, 0.8 } } });
            more.append(
                { m_words[sender + 1].start, m_words[receiver - 1].end, { { NameTag::organizationName, 0.8 } } });
        }
        // The notes' names win over a reading as someone: "Kistenmacher Huemer" is the sender's.
        for (const NameToken& t : more) {
            out.removeIf([&](const NameToken& o) {
                return o.start == t.start && o.end == t.end && !o.hypotheses.isEmpty()
                    && o.hypotheses.first().tag == NameTag::personalName;
            });
        }
        addWhereNothingIs(out, more);
    }

    /// "Viele Grüße, Ihr Mehlwerk-Team", "L'équipe Pain Perdu": a reply signed by its team at the end of the text
    /// or its line gives the firm's name, whatever it is made of. A practice's or a hotel's own team ("Ihr
    /// Praxis-Team") and a department's ("L'équipe Support") are named by a word of the language, and stay.
    void addFirmsSigningAsTheirTeam(QList<NameToken>& out) const
    {
        if (m_language != german && m_language != french) {
            return;
        }
        const auto closesLine = [this](qsizetype w) {
            const QStringView rest = QStringView(m_text).sliced(m_words[w].writtenEnd);
            const qsizetype newline = indexOfChar(rest, u'\n');
            const QStringView tail = trim(newline < 0 ? rest : rest.left(newline));
            return tail.isEmpty() || tail == u"!" || tail == u".";
        };
        const WordDictionary& d = WordDictionary::shipped();
        QList<NameToken> more;
        if (m_language == german) {
            static const WordSet yours = wordSet(u"ihr dein euer eure unser");
            for (qsizetype k = 1; k < m_words.size(); ++k) {
                const Word& w = m_words[k];
                const QStringView word = lower(w);
                if (!w.capitalised || !endsIn(word, u"-team"_qs) || word.size() < 9 || !closesLine(k)
                    || !yours.contains(key(m_words[k - 1]))) {
                    continue;
                }
                const QStringView name = word.chopped(5);
                const bool worded = d.spellings(name) != 0 || (name.endsWith(u's') && d.spellings(name.chopped(1)) != 0)
                    || indexOfChar(name, u'-') >= 0;
                if (!worded && !departments().contains(wordKey(name)) && !m_lexicon.given.contains(wordKey(name))) {
                    more.append({ w.start, w.start + name.size(), { { NameTag::organizationName, 0.8 } } });
                }
            }
        } else {
            for (qsizetype k = 2; k < m_words.size(); ++k) {
                const Word& team = m_words[k - 1];
                const Word& article = m_words[k - 2];
                if (lower(team) != u"équipe" || lower(article) != u"l" || !m_words[k].capitalised
                    || !(article.sentenceStart || opensTextLine(k - 2)
                        || (k >= 3 && lower(m_words[k - 3]) == u"toute"))) {
                    continue;
                }
                const qsizetype end = venueNameEnd(k);
                if (!closesLine(end - 1) || end - k > 4 || departments().contains(key(m_words[k]))
                    || isAcronym(m_words[k])
                    || m_lexicon.places.contains(end - k == 1 ? key(m_words[k]) : phrase(k, end))
                    || (end - k == 1 && (spellingsOf(m_words[k]) & frenchWord) != 0)) {
                    continue;
                }
                more.append({ m_words[k].start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
            }
        }
        addWhereNothingIs(out, more);
    }

    /// "Kupferhahn hat die Zugänge noch nicht geschickt", "Und Mehlwerk liefert ab Mai nur mittwochs": German puts an
    /// article before a common noun that opens a clause, so a word no dictionary holds, standing bare before what a
    /// supplier does (delivering, sending, billing, answering), is a firm's name. A machine that fails is said so
    /// with other verbs ("Bondrucker hat gestreikt").
    void addGermanFirmsDealingWithoutArticle(QList<NameToken>& out) const
    {
        if (m_language != german) {
            return;
        }
        static const WordSet dealing = wordSet(u"liefert lieferte schickt schickte antwortet antwortete bestätigt "
                                               u"bestätigte berechnet berechnete bietet sponsert spendet meldet");
        static const WordSet auxiliaries = wordSet(u"hat hatte");
        static const WordSet dealt = wordSet(u"geliefert geschickt geantwortet bestätigt abgesagt zugesagt angeboten "
                                             u"berechnet gemeldet zurückgerufen");
        static const WordSet openers = wordSet(u"und auch aber");
        QList<NameToken> more;
        for (qsizetype k = 0; k + 1 < m_words.size(); ++k) {
            const Word& name = m_words[k];
            const bool opens = name.sentenceStart || opensTextLine(k)
                || (k > 0 && m_words[k - 1].start < name.start
                    && trim(QStringView(m_text).sliced(
                           m_words[k - 1].writtenEnd, name.start - m_words[k - 1].writtenEnd))
                        == u":")
                || (k > 0 && openers.contains(key(m_words[k - 1]))
                    && (m_words[k - 1].sentenceStart || opensTextLine(k - 1)));
            if (!opens || !name.capitalised || name.possessive || m_words[k + 1].capitalised
                || !joinable(m_text, name.writtenEnd, m_words[k + 1].start) || !coinedGermanName(k, k + 1)
                || departments().contains(key(name)) || m_lexicon.neverNames.contains(key(name))) {
                continue;
            }
            const Word& verb = m_words[k + 1];
            bool deals = dealing.contains(key(verb));
            if (!deals && auxiliaries.contains(key(verb))) {
                // The participle closes the clause: "hat die Testzugänge noch nicht geschickt".
                for (qsizetype w = k + 2; w < m_words.size() && w < k + 10 && !deals; ++w) {
                    deals = dealt.contains(key(m_words[w]));
                    const QStringView gap = gapAfter(w);
                    if (indexOfChar(gap, u'.') >= 0 || indexOfChar(gap, u',') >= 0 || indexOfChar(gap, u';') >= 0) {
                        break;
                    }
                }
            }
            if (deals) {
                more.append({ name.start, name.end, { { NameTag::organizationName, 0.8 } } });
            }
        }
        addWhereNothingIs(out, more);
    }

    /// "la nouvelle adresse de Pain Perdu", "el fontanero de Grifo Feliz", "la sede de Luz y Taller": a seat, offices,
    /// a trade's worker, a van or a bill belong to a firm, so the capitalised words of the language after them and
    /// "de" are its name, however common: French and Spanish write common nouns in lower case inside a sentence.
    /// A department ("la sede de Recursos Humanos") and a town ("l'adresse de Saint-Malo") are no firm.
    void addFirmsOfWhatOnlyFirmsHave(QList<NameToken>& out) const
    {
        if (m_language != french && m_language != spanish) {
            return;
        }
        static const WordSet owned = wordSet(
            u"adresse siège bureaux locaux entrepôt plombier électricien livreur livreurs camionnette camion facture "
            u"factures devis identifiants oficina oficinas sede nave fontanero electricista repartidor repartidores "
            u"furgoneta camión factura facturas presupuesto claves");
        static const WordSet of = wordSet(u"de du del");
        const quint8 common = m_language == french ? quint8(frenchWord) : quint8(spanishWord);
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 2; k < m_words.size(); ++k) {
            const Word& owner = m_words[k - 2];
            const Word& particle = m_words[k - 1];
            const Word& head = m_words[k];
            if (owner.capitalised || particle.capitalised || !owned.contains(key(owner)) || !of.contains(key(particle))
                || !head.capitalised || head.start != particle.writtenEnd + 1 || particle.start != owner.writtenEnd + 1
                || isStop(head) || isTitle(head) || isAcronym(head) || departments().contains(key(head))
                || l.given.contains(key(head))) {
                continue;
            }
            qsizetype end = venueNameEnd(k);
            // "Gota a Gota", "Clé en Main": a name of common words joins them as the language does.
            static const WordSet joins = wordSet(u"a en sur sous sin con");
            while (end + 1 < m_words.size() && !m_words[end].capitalised && joins.contains(key(m_words[end]))
                && m_words[end + 1].capitalised && m_words[end].start == m_words[end - 1].writtenEnd + 1
                && m_words[end + 1].start == m_words[end].writtenEnd + 1) {
                end = venueNameEnd(end + 1);
            }
            // The offices of a firm's people and customers ("Recursos Humanos", "Service Clients").
            static const WordSet staff = wordSet(u"recursos ressources humanos humaines personal personnel cliente "
                                                 u"clientes client clients atención");
            qsizetype capitals = 0;
            bool words = true;
            for (qsizetype w = k; w < end && words; ++w) {
                const Word& part = m_words[w];
                if (!part.capitalised) {
                    continue;
                }
                ++capitals;
                // A name in another language of the country ("Fruits del Segrià") is no word of the text's.
                words = !part.possessive && !isAcronym(part)
                    && ((spellingsOf(part) & common) != 0 ? !isKnownWord(part) : !l.given.contains(key(part)))
                    && !l.places.contains(key(part)) && !l.worldPlaces.contains(key(part))
                    && !departments().contains(key(part)) && !staff.contains(key(part));
            }
            // Two words at least, or a pair joined by "&": one common word alone is the bill's or the van's kind
            // ("la factura de Agua").
            const bool ampersand = end - k == 2 && indexOfChar(gapAfter(k), u'&') >= 0;
            if (!words || (capitals < 2 && !ampersand) || end - k > 5 || l.places.contains(phrase(k, end))
                || l.worldPlaces.contains(phrase(k, end))) {
                continue;
            }
            replaceGuessedReading(out, head.start, m_words[end - 1].end);
            more.append({ head.start, m_words[end - 1].end, { { NameTag::organizationName, 0.8 } } });
            k = end - 1;
        }
        addWhereNothingIs(out, more);
    }

    /// Drops a reading of the words `begin` to `finish` as someone or a place that no list holds, which a rule guessed
    /// from the words' shape alone, where what stands around them says a firm: "habla con Caixa Ponent", "la sede de
    /// Fruits del Segrià". A given name the lists know opening them stays someone's ("la oficina de Jordi Puig").
    void replaceGuessedReading(QList<NameToken>& out, qsizetype begin, qsizetype finish) const
    {
        const Lexicon& l = m_lexicon;
        const qsizetype from = wordAt(begin);
        if (from >= m_words.size() || l.given.contains(key(m_words[from]))) {
            return;
        }
        const QString name = m_text.sliced(begin, finish - begin).toLower();
        if (l.places.contains(wordKey(name)) || l.worldPlaces.contains(wordKey(name))) {
            return;
        }
        out.removeIf([&](const NameToken& o) {
            return o.start == begin && o.end == finish && !o.hypotheses.isEmpty()
                && (o.hypotheses.first().tag == NameTag::personalName
                    || o.hypotheses.first().tag == NameTag::placeName);
        });
    }

    /// "rencontré Ana Paula Ribeiro de Verde Mar", "confirmado por Maider de Algodón Limpio": after someone's name,
    /// "de" and a name no list knows as a town or as someone's give the firm they are with, whatever it is named
    /// with; "Philomène Diouf de Rufisque" comes from a town.
    void addFirmsOfSomeoneNamed(QList<NameToken>& out) const
    {
        if (m_language != french && m_language != spanish) {
            return;
        }
        const Lexicon& l = m_lexicon;
        static const WordSet of = wordSet(u"de del");
        QList<NameToken> more;
        for (const NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
                continue;
            }
            const qsizetype particle = wordAt(t.end);
            const qsizetype from = particle + 1;
            if (from >= m_words.size() || m_words[particle].start != t.end + 1 || m_text[t.end] != u' '
                || m_words[particle].capitalised || !of.contains(key(m_words[particle]))
                || m_words[from].start != m_words[particle].writtenEnd + 1 || !m_words[from].capitalised) {
                continue;
            }
            qsizetype to = from + 1;
            while (to < m_words.size() && to - from < 4 && continues(to)) {
                ++to;
            }
            const Word& head = m_words[from];
            const WordKey& joined = to - from == 1 ? key(head) : phrase(from, to);
            if (to - from > 3 || isTitle(head) || isStop(head) || isAcronym(head) || departments().contains(key(head))
                || l.places.contains(joined) || l.worldPlaces.contains(joined) || l.places.contains(key(head))
                || l.worldPlaces.contains(key(head)) || l.given.contains(key(head)) || l.family.contains(key(head))
                || m_words[to - 1].possessive) {
                continue;
            }
            more.append({ head.start, m_words[to - 1].end, { { NameTag::organizationName, 0.8 } } });
        }
        addWhereNothingIs(out, more);
    }

    /// "Pedido de Itziar de Madera Noble", "Lucie de Pain Doré confirme": a given name before "de" and two words or
    /// more of the language, none a surname, is someone of the firm those words name; surnames with their particle
    /// ("Ana de la Fuente", "Juan de Dios Pérez") and given names of one word after it ("María del Mar") stay
    /// someone's.
    void splitFirmsOffSomeoneNamed(QList<NameToken>& out) const
    {
        if (m_language != french && m_language != spanish) {
            return;
        }
        const Lexicon& l = m_lexicon;
        const quint8 wanted = m_language == french ? quint8(frenchWord) : quint8(spanishWord);
        QList<NameToken> firms;
        for (NameToken& t : out) {
            if (t.hypotheses.isEmpty() || t.hypotheses.first().tag != NameTag::personalName) {
                continue;
            }
            const qsizetype first = wordAt(t.start);
            qsizetype to = wordAt(t.end);
            if (first + 2 >= to || m_words[first].start != t.start || !l.given.contains(key(m_words[first]))) {
                continue;
            }
            const qsizetype particle = first + 1;
            if (m_words[particle].capitalised || key(m_words[particle]).text != u"de") {
                continue;
            }
            // "Laia de Tinta y Tela": a firm's words joined by "and", where someone's run stops.
            static const WordSet ands = wordSet(u"y e et");
            if (to + 1 < m_words.size() && !m_words[to].capitalised && ands.contains(key(m_words[to]))
                && m_words[to + 1].capitalised && joinable(m_text, m_words[to - 1].writtenEnd, m_words[to].start)
                && joinable(m_text, m_words[to].writtenEnd, m_words[to + 1].start)) {
                to += 2;
            }
            const auto common = [&](const Word& w) {
                return w.capitalised && !w.initial && w.text.size() >= 3 && !l.family.contains(key(w))
                    && !l.given.contains(key(w)) && !l.places.contains(key(w)) && !l.worldPlaces.contains(key(w))
                    && (spellingsOf(w) & wanted) != 0;
            };
            bool allCommon = to - particle >= 3;
            for (qsizetype k = particle + 1; allCommon && k < to; ++k) {
                allCommon = common(m_words[k]) || (k > particle + 1 && k + 1 < to && ands.contains(key(m_words[k])));
            }
            if (!allCommon) {
                continue;
            }
            firms.append({ m_words[particle + 1].start, m_words[to - 1].end, { { NameTag::organizationName, 0.8 } } });
            t.end = m_words[first].end;
        }
        if (!firms.isEmpty()) {
            out.append(firms);
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// The people a text's shape names where the words around them say nothing more: who opens a chat's line
    /// before a colon by a given name ("Jolanta: is the room free?"), whom a chat mentions by a name at a line's
    /// start, where what follows may read like the name's verb ("@Tunde the font looks off"), and whose mailbox an
    /// address names beside them ("Hortensia Bermejo, hortensia.bermejo@…", where both words are also words).
    void addSpeakersMentionsAndMailboxes(QList<NameToken>& out) const
    {
        const bool mentions = indexOfChar(m_text, u'@') >= 0;
        const Lexicon& l = m_lexicon;
        // The tokens are in order of their start, and so are the words asked about: the walk goes on from the last.
        qsizetype next = 0;
        const auto covered = [&out, &next](const Word& from, const Word& to) {
            while (next < out.size() && out[next].end <= from.start) {
                ++next;
            }
            return next < out.size() && out[next].start < to.end;
        };
        const auto mayBeSomeone = [&](const Word& w) {
            return w.capitalised && !w.initial && w.text.size() >= 2 && !isAcronym(w) && !isStop(w) && !isTitle(w)
                && !pronouns().contains(key(w)) && !departments().contains(key(w)) && !l.neverNames.contains(key(w))
                && !l.places.contains(key(w)) && !l.organizations.contains(key(w));
        };
        // The alphabetic parts of each mailbox's name, folded to plain letters: "hortensia.bermejo", "j-m.roux".
        QList<QStringList> mailboxes;
        if (mentions) {
            for (qsizetype at = indexOfChar(m_text, u'@'); at >= 0; at = indexOfChar(m_text, u'@', at + 1)) {
                qsizetype from = at;
                while (from > 0
                    && (m_text[from - 1].isLetterOrNumber() || m_text[from - 1] == u'.' || m_text[from - 1] == u'_'
                        || m_text[from - 1] == u'-')) {
                    --from;
                }
                if (from == at || at + 1 >= m_text.size() || !m_text[at + 1].isLetterOrNumber()) {
                    continue;
                }
                static const QRegularExpression separators(u"[._\\-\\d]+"_qs);
                QStringList parts;
                for (const QString& part :
                    plainLetters(m_text.sliced(from, at - from).toLower()).split(separators, Qt::SkipEmptyParts)) {
                    if (part.size() >= 2) {
                        parts << part;
                    }
                }
                if (!parts.isEmpty()) {
                    mailboxes << parts;
                }
            }
        }
        const auto inMailbox = [&](const Word& a, const Word& b) {
            const QString first = plainLetters(lower(a).toString());
            const QString second = plainLetters(lower(b).toString());
            return std::any_of(mailboxes.begin(), mailboxes.end(),
                [&](const QStringList& parts) { return parts.contains(first) && parts.contains(second); });
        };
        QList<NameToken> more;
        for (qsizetype k = 0; k < m_words.size(); ++k) {
            const Word& w = m_words[k];
            if (!w.capitalised || w.possessive || !mayBeSomeone(w)) {
                continue;
            }
            // A given name and a surname, both in a mailbox's name.
            if (!mailboxes.isEmpty() && k + 1 < m_words.size() && m_words[k + 1].capitalised
                && m_words[k + 1].start - w.writtenEnd == 1 && m_text[w.writtenEnd] == u' '
                && mayBeSomeone(m_words[k + 1]) && inMailbox(w, m_words[k + 1])
                && (k + 2 >= m_words.size() || !m_words[k + 2].capitalised
                    || !joinable(m_text, m_words[k + 1].writtenEnd, m_words[k + 2].start))
                && !covered(w, m_words[k + 1])) {
                more.append({ w.start, m_words[k + 1].end, { { NameTag::personalName, 0.85 } } });
                ++k;
                continue;
            }
            // "tenant Baraka Otieno", "buddy Nurul", "locataire Aune Kettunen": a role or a relation a person has,
            // right before a name whose every word is a given name that is no word, a surname or no word at all.
            if (const qsizetype end = nameAfterRole(k); end > k) {
                if (!covered(w, m_words[end - 1])) {
                    more.append({ w.start, m_words[end - 1].end, { { NameTag::personalName, 0.78 } } });
                }
                k = end - 1;
                continue;
            }
            // "— Marthe, La Ruche, marthe@laruche.fr": a given name that opens the mailbox's name beside it.
            if (!mailboxes.isEmpty() && l.given.contains(key(w)) && !l.givenWords.contains(key(w))) {
                const QString name = plainLetters(lower(w).toString());
                if (std::any_of(mailboxes.begin(), mailboxes.end(),
                        [&name](const QStringList& parts) { return parts.first() == name; })
                    && !covered(w, w)) {
                    more.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
                    continue;
                }
            }
            // What stands before the word on its line, where no word does: only the words' gaps are read.
            const qsizetype gapStart = k == 0 ? 0 : m_words[k - 1].writtenEnd;
            const QStringView gap = QStringView(m_text).sliced(gapStart, w.start - gapStart);
            const qsizetype newline = gap.lastIndexOf(u'\n');
            if ((k > 0 && newline < 0) || covered(w, w)) {
                continue;
            }
            const QStringView opening = trim(gap.sliced(newline + 1));
            // "Folake → Tadhg: flour is short", "Kofi Mensah -> Ines: done": a chat line that opens with who writes
            // to whom, an arrow between them and a colon after, names two people; a journey's line goes from town to
            // town and names its times without a colon after the second.
            if (opening.isEmpty() || opening == u"-" || opening == u"*" || opening == u"•") {
                if (const auto [to, end] = addressedByArrow(k); end > to) {
                    const auto whole = [&](qsizetype a, qsizetype b) {
                        return std::all_of(m_words.begin() + a, m_words.begin() + b,
                            [&](const Word& x) { return !l.worldPlaces.contains(key(x)) || l.given.contains(key(x)); });
                    };
                    if (whole(k, to) && whole(to, end)) {
                        if (!covered(w, m_words[to - 1])) {
                            more.append({ w.start, m_words[to - 1].end, { { NameTag::personalName, 0.85 } } });
                        }
                        if (!covered(m_words[to], m_words[end - 1])) {
                            more.append(
                                { m_words[to].start, m_words[end - 1].end, { { NameTag::personalName, 0.85 } } });
                        }
                        k = end - 1;
                        continue;
                    }
                }
            }
            // "@Tunde the font…": a mention opening its line, by a given name or a name no dictionary holds.
            if (opening == u"@" && (l.given.contains(key(w)) || noWords(k, k + 1))) {
                more.append({ w.start, w.end, { { NameTag::personalName, 0.85 } } });
                continue;
            }
            // "Respuesta de Paco: cambia…", "Nachricht von Kerrin: …": whose message a line opens with.
            static const WordSet messages = wordSet(u"message reply answer response mensaje respuesta réponse "
                                                    u"nachricht antwort");
            static const WordSet fromWords = wordSet(u"from de von");
            if (opening.isEmpty() && messages.contains(key(w)) && k + 2 < m_words.size() && !m_words[k + 1].capitalised
                && fromWords.contains(key(m_words[k + 1])) && mayBeSomeone(m_words[k + 2]) && !m_words[k + 2].possessive
                && !covered(m_words[k + 2], m_words[k + 2])
                && (l.given.contains(key(m_words[k + 2])) || noWords(k + 2, k + 3))) {
                const qsizetype after = m_words[k + 2].writtenEnd;
                if (after < m_text.size()
                    && trim(QStringView(m_text).sliced(after, std::min<qsizetype>(2, m_text.size() - after)))
                           .startsWith(u':')) {
                    more.append({ m_words[k + 2].start, m_words[k + 2].end, { { NameTag::personalName, 0.8 } } });
                    k += 2;
                    continue;
                }
            }
            // "Jolanta: is the room free?": a given name that is no word, opening its line before a colon and a
            // lower-case word; a notice's heading goes on with an article ("Reyes: el día 6…"). By a name no
            // dictionary holds, the line asks a question as people do ("Ibukun: is the room free at 11?"), where a
            // program's notice says what happened ("Jira: build failed"). A stand-up's bullet may open the line
            // ("- Soraya: invoices done"), and a given name that is no word may say its line with a capital
            // ("Kerrin: Kein Problem", "Obi: I can"). On a stand-up's bullet a name no dictionary holds says what it
            // did as people do ("- Bolaji: still on the webhooks"); a label written with a hyphen is a word's
            // ("- Follow-up: send the pricing"). A given name that is also a word speaks as well ("Hope: I wrote
            // it", "Pilar: genial"), where a label is a word no list gives anyone ("Note: still waiting").
            // Word processors and PDFs turn a typed hyphen into a dash, which bullets a line as well.
            const bool bullet
                = opening == u"-" || opening == u"*" || opening == u"•" || opening == u"–" || opening == u"—";
            const bool named = l.given.contains(key(w)) && !l.givenWords.contains(key(w));
            // "Summer: closed on Sundays": a season heads a notice's line.
            static const WordSet seasons = wordSet(u"spring summer autumn winter");
            // "Okonjo: I'll take it", "Grace: 🙃 I booked the van", "Itziar: voy yo": who writes in the first person
            // or answers as people do speaks the line, by any name a list knows or none, a face or a Spanish
            // question's mark between; a label or a program speaks of what it heads, never as "I".
            if ((opening.isEmpty() || bullet) && k + 1 < m_words.size() && !seasons.contains(key(w))
                && speakersColon(QStringView(m_text).sliced(w.writtenEnd, m_words[k + 1].start - w.writtenEnd))
                && speaksInTheFirstPerson(k + 1)
                && (l.given.contains(key(w)) || l.family.contains(key(w)) || noWords(k, k + 1))) {
                more.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
                continue;
            }
            if ((opening.isEmpty() || bullet) && k + 1 < m_words.size() && m_words[k + 1].text.front().isLetter()
                && !articles().contains(key(m_words[k + 1]))
                && (!m_words[k + 1].capitalised || named || m_words[k + 1].text == u"I")) {
                const QStringView gap = QStringView(m_text).sliced(w.writtenEnd, m_words[k + 1].start - w.writtenEnd);
                const bool surname = l.family.contains(key(w)) && !l.given.contains(key(w)) && noWords(k, k + 1);
                if ((gap == u": " || gap == u" : ")
                    && (named || ((noWords(k, k + 1) || surname) && asksInChat(k + 1))
                        || (l.givenWords.contains(key(w)) && !seasons.contains(key(w))
                            && (!m_words[k + 1].capitalised || m_words[k + 1].text == u"I"))
                        || (bullet && noWords(k, k + 1) && !m_words[k + 1].capitalised && indexOfChar(w.text, u'-') < 0)
                        || ((surname || noWords(k, k + 1)) && m_words[k + 1].text == u"I")
                        || (noWords(k, k + 1) && !pluralOfAnyWord(w) && reportsOwnWork(k + 1)))) {
                    more.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
                    continue;
                }
            }
        }
        if (!more.isEmpty()) {
            out += more;
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "Honey herself is running it now", "Ask for Rodney himself", "Capucine elle-même l'a signé": only someone is
    /// said to be themselves in person, so the capitalised word right before is their name, a word or not; after an
    /// article it is a role ("the Mayor himself").
    void addPeopleSaidToBeThemselves(QList<NameToken>& out) const
    {
        static const WordSet selves = wordSet(u"herself himself elle-même lui-même");
        const Lexicon& l = m_lexicon;
        QList<NameToken> more;
        for (qsizetype k = 0; k + 1 < m_words.size(); ++k) {
            const Word& w = m_words[k];
            const Word& next = m_words[k + 1];
            if (!w.capitalised || w.possessive || next.capitalised || next.start - w.writtenEnd != 1
                || !selves.contains(key(next)) || isAcronym(w) || isStop(w) || isTitle(w) || w.text.size() < 2
                || pronouns().contains(key(w)) || departments().contains(key(w)) || l.neverNames.contains(key(w))
                || l.places.contains(key(w)) || l.organizations.contains(key(w))
                || (k > 0
                    && (m_profile->determiners.contains(key(m_words[k - 1]))
                        || articles().contains(key(m_words[k - 1]))))) {
                continue;
            }
            if (std::none_of(
                    out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; })) {
                more.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
            }
        }
        if (!more.isEmpty()) {
            out += more;
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "Patin ist Ubbine.", "Vertretung macht Talke.", "Ansprechpartnerin ist Frauke.": German names who holds a role
    /// after the role and its verb, closing the sentence with a given name or a name no dictionary holds; "Zuständig
    /// ist Vertrieb" names a department.
    void addPeopleARoleIsGivenTo(QList<NameToken>& out) const
    {
        if (m_language != german) {
            return;
        }
        static const WordSet roles = wordSet(
            u"pate patin vertretung vertreter vertreterin ansprechpartner ansprechpartnerin ansprechperson kontakt "
            u"betreuer betreuerin mentor mentorin leitung zuständig verantwortlich");
        static const WordSet verbs = wordSet(u"ist macht übernimmt wird bleibt");
        const Lexicon& l = m_lexicon;
        bool changed = false;
        for (qsizetype k = 2; k < m_words.size(); ++k) {
            const Word& w = m_words[k];
            const Word& verb = m_words[k - 1];
            const Word& role = m_words[k - 2];
            if (!w.capitalised || w.possessive || w.initial || w.text.size() < 3 || !closesSentence(k)
                || verb.capitalised || !verbs.contains(key(verb)) || w.start - verb.writtenEnd != 1
                || verb.start - role.writtenEnd != 1 || !roles.contains(key(role)) || !startsClause(k - 2)
                || !(noWords(k, k + 1) || (l.given.contains(key(w)) && !l.givenWords.contains(key(w)))) || isAcronym(w)
                || departments().contains(key(w)) || l.neverNames.contains(key(w)) || l.places.contains(key(w))
                || l.organizations.contains(key(w))) {
                continue;
            }
            if (std::none_of(
                    out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; })) {
                out.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
                changed = true;
            }
        }
        if (changed) {
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "Hi, I'm Nii Darko, starting in October", "my name is Comfort", "I am Darragh Quill, the tenant at number 4":
    /// who introduces themself gives their name, closed by the clause's end, "from" or "and"; after "I'm" a word may
    /// say what one is ("I'm Irish"), so only names no dictionary holds or a list gives someone count there, where
    /// "my name is" gives a name whatever it means.
    void addPeopleWhoIntroduceThemselves(QList<NameToken>& out) const
    {
        if (m_language != english) {
            return;
        }
        static const WordSet selves = wordSet(u"i'm i’m");
        static const WordSet closing = wordSet(u"from and here");
        const Lexicon& l = m_lexicon;
        const auto nameWord = [&](qsizetype at, bool first, bool anyWord) {
            const Word& w = m_words[at];
            if (!w.capitalised || w.possessive || w.initial || isAcronym(w) || isStop(w) || isTitle(w)
                || w.text.size() < 2 || pronouns().contains(key(w)) || departments().contains(key(w))
                || l.neverNames.contains(key(w)) || l.places.contains(key(w)) || l.organizations.contains(key(w))
                || isSuffix(w) || isHeadWord(w)) {
                return false;
            }
            return anyWord || (l.given.contains(key(w)) && !l.givenWords.contains(key(w)))
                || (!first && l.family.contains(key(w))) || noWords(at, at + 1);
        };
        bool changed = false;
        for (qsizetype k = 1; k < m_words.size(); ++k) {
            // The word before the name: "I'm", "am" after "I", "is" after "my name", or "my name's".
            const Word& before = m_words[k - 1];
            bool named = false;
            if (selves.contains(key(before))) {
                named = false;
            } else if (lower(before) == u"am" && k >= 2 && m_words[k - 2].text == u"I") {
                named = false;
            } else if (k >= 3 && lower(before) == u"is" && lower(m_words[k - 2]) == u"name"
                && lower(m_words[k - 3]) == u"my") {
                named = true;
            } else if (k >= 2 && before.possessive && lower(before) == u"name" && lower(m_words[k - 2]) == u"my") {
                named = true;
            } else {
                continue;
            }
            if (!joinable(m_text, before.writtenEnd, m_words[k].start) || !nameWord(k, true, named)) {
                continue;
            }
            qsizetype end = k + 1;
            while (end < m_words.size() && end - k < 3
                && joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start) && nameWord(end, false, false)) {
                ++end;
            }
            const Word& last = m_words[end - 1];
            const bool closed = closesClause(last)
                || (end < m_words.size() && !m_words[end].capitalised && closing.contains(key(m_words[end]))
                    && joinable(m_text, last.writtenEnd, m_words[end].start));
            if (!closed) {
                continue;
            }
            const NameToken found { m_words[k].start, last.end, { { NameTag::personalName, 0.8 } } };
            const auto at = std::find_if(
                out.begin(), out.end(), [&](const NameToken& t) { return t.start < found.end && found.start < t.end; });
            if (at == out.end()) {
                out.append(found);
                changed = true;
            } else if (at->start == found.start && at->end == found.end) {
                at->hypotheses = found.hypotheses;
            }
            k = end - 1;
        }
        if (changed) {
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "Senan's mood", "Mairéad's band", "Tendai's laptop": what only a person has, after a name in the possessive
    /// that no dictionary holds or a list gives someone, says whose it is; a firm's pricing or its API says nothing.
    void addOwnersOfPersonalThings(QList<NameToken>& out) const
    {
        static const WordSet personal = wordSet(
            u"mood band birthday wedding wife husband partner girlfriend boyfriend mum mam mom dad mother father son "
            u"daughter kids children baby dog cat laptop phone mobile desk car bike flat house keys jacket coat bag "
            u"leaving retirement farewell fault turn shift idea knee back leg arm cold flu sister brother granny gran "
            u"nan parents family friend");
        const Lexicon& l = m_lexicon;
        bool changed = false;
        for (qsizetype k = 0; k + 1 < m_words.size(); ++k) {
            const Word& w = m_words[k];
            const Word& next = m_words[k + 1];
            if (!w.capitalised || !w.possessive || w.initial || w.text.size() < 3 || next.capitalised
                || next.start - w.writtenEnd != 1 || !personal.contains(key(next)) || isAcronym(w) || isStop(w)
                || isTitle(w) || !(noWords(k, k + 1) || (l.given.contains(key(w)) && !l.givenWords.contains(key(w))))
                || departments().contains(key(w)) || l.neverNames.contains(key(w)) || l.places.contains(key(w))
                || l.organizations.contains(key(w))) {
                continue;
            }
            const auto at = std::find_if(
                out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; });
            if (at == out.end()) {
                out.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
                changed = true;
            }
        }
        if (changed) {
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "Hunter in finance says", "Cliff from sales will never hear the end of it", "Dawn in our Oranmore shop had it
    /// too": a given name, though a word too, or a name no dictionary holds, placed in a team, an office or a shop and
    /// then doing something, is one of its people; "Feedback from sales says" is no given name.
    void addPeopleOfATeamWhoAct(QList<NameToken>& out) const
    {
        static const WordSet where = wordSet(u"from in");
        static const WordSet owners = wordSet(u"our the your their my");
        static const WordSet groups = wordSet(u"team office department branch desk shop store kitchen warehouse");
        const Lexicon& l = m_lexicon;
        bool changed = false;
        for (qsizetype k = 0; k + 3 < m_words.size(); ++k) {
            const Word& w = m_words[k];
            if (!w.capitalised || w.possessive || w.initial || w.text.size() < 3 || isAcronym(w) || isStop(w)
                || isTitle(w) || m_words[k + 1].capitalised || !where.contains(key(m_words[k + 1]))
                || m_words[k + 1].start - w.writtenEnd != 1 || !(l.given.contains(key(w)) || noWords(k, k + 1))
                || pronouns().contains(key(w)) || departments().contains(key(w)) || l.neverNames.contains(key(w))
                || l.places.contains(key(w)) || l.organizations.contains(key(w)) || kinAndRoles().contains(key(w))) {
                continue;
            }
            // The team's last word: a department alone, or a group an owner opens, within three words.
            qsizetype last = -1;
            const Word& head = m_words[k + 2];
            if (!head.capitalised && head.start - m_words[k + 1].writtenEnd == 1 && departments().contains(key(head))) {
                last = k + 2;
            } else if (!head.capitalised && owners.contains(key(head))) {
                for (qsizetype at = k + 3; at < m_words.size() && at <= k + 5; ++at) {
                    if (!joinable(m_text, m_words[at - 1].writtenEnd, m_words[at].start)) {
                        break;
                    }
                    if (!m_words[at].capitalised && groups.contains(key(m_words[at]))) {
                        last = at;
                        break;
                    }
                }
            }
            if (last < 0 || !followedByVerbLike(last) || !followedByVerbOfSomeone(last)) {
                continue;
            }
            if (std::none_of(
                    out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; })) {
                out.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
                changed = true;
            }
        }
        if (changed) {
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// "Big thanks to Temperance for covering", "Kudos to Marigold for the fix", "Congrats to Comfort on the
    /// promotion": praise goes to someone for what they did, by a name that may be a word too, which a town's reading
    /// gives way to; "thanks to Covid," is a cause, and a team is thanked too ("thanks to Finance for").
    void addPeoplePraisedFor(QList<NameToken>& out) const
    {
        static const WordSet praise = wordSet(u"thanks thank kudos shoutout shout-out congrats congratulations props");
        static const WordSet reasons = wordSet(u"for on");
        const Lexicon& l = m_lexicon;
        bool changed = false;
        for (qsizetype k = 2; k + 2 < m_words.size(); ++k) {
            const Word& w = m_words[k];
            const Word& to = m_words[k - 1];
            const Word& after = m_words[k + 1];
            if (!w.capitalised || w.possessive || w.initial || w.text.size() < 3 || to.capitalised || lower(to) != u"to"
                || w.start - to.writtenEnd != 1 || after.capitalised || after.start - w.writtenEnd != 1
                || !reasons.contains(key(after)) || m_words[k + 2].capitalised
                || (!praise.contains(key(m_words[k - 2])) && !(k >= 3 && praise.contains(key(m_words[k - 3]))))
                || to.start - m_words[k - 2].writtenEnd != 1 || isAcronym(w) || isStop(w) || isTitle(w)
                || pronouns().contains(key(w)) || departments().contains(key(w)) || l.neverNames.contains(key(w))
                || l.places.contains(key(w)) || l.organizations.contains(key(w)) || kinAndRoles().contains(key(w))
                || pluralOfAnyWord(w)) {
                continue;
            }
            const auto at = std::find_if(
                out.begin(), out.end(), [&w](const NameToken& t) { return t.start < w.end && w.start < t.end; });
            if (at == out.end()) {
                out.append({ w.start, w.end, { { NameTag::personalName, 0.8 } } });
                changed = true;
            } else if (at->start == w.start && at->end == w.end && !at->hypotheses.isEmpty()
                && at->hypotheses.first().tag == NameTag::placeName) {
                at->hypotheses = { { NameTag::personalName, 0.8 } };
            }
        }
        if (changed) {
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// Whether word `w` is a word of any of the languages with an "s" added, or the plural of who does a word's act,
    /// which the dictionaries leave out ("Updates", "Blockers"): a label's heading, where a name seldom ends so.
    bool pluralOfAnyWord(const Word& w) const
    {
        const QStringView word = lower(w);
        const WordDictionary& d = WordDictionary::shipped();
        return word.size() >= 4 && word.endsWith(u's')
            && (d.spellings(word.chopped(1)) != 0 || (word.endsWith(u"ers") && d.spellings(word.chopped(3)) != 0));
    }

    /// Whether `gap`, after a name opening a chat's line, is its colon, and at most a face or the opening mark of a
    /// Spanish question after it before the words: "Grace: 🙃 I booked the van", "Nuria: ¿quién trae las sillas?".
    static bool speakersColon(QStringView gap)
    {
        if (gap == u": " || gap == u" : ") {
            return true;
        }
        if (!(gap.startsWith(u": ") || gap.startsWith(u" : ")) || indexOfChar(gap, u'\n') >= 0) {
            return false;
        }
        const QStringView marks = trim(gap.sliced(gap.front() == u' ' ? 2 : 1));
        return marks.size() <= 4 && std::all_of(marks.begin(), marks.end(), [](QChar c) {
            return c == u'¿' || c == u'¡' || c.isSurrogate() || c.category() == QChar::Symbol_Other;
        });
    }

    /// "Okafor: I can cover it", "Mensah: I'll take it", "Itziar: voy yo", "Nuria: ¿quién…?": whether word `at`,
    /// opening what a chat's line says, speaks in the first person or answers as people do; a notice or a heading
    /// speaks of what it heads ("Jira: build failed", "Status: done").
    bool speaksInTheFirstPerson(qsizetype at) const
    {
        static const WordSet firstPerson = wordSet(u"i i'm i'll i've i'd i’m i’ll i’ve i’d we're we'll we’re we’ll "
                                                   u"je j'ai j’ai moi ich yo voy");
        return firstPerson.contains(key(m_words[at])) || repliesInChat(at);
    }

    /// Whether word `at`, in lower case, opens what a stand-up's line says its writer did or is doing, with the
    /// subject left out as people leave it out there ("found it", "still on the webhooks", "working on the export",
    /// "corrigé en 3.8"); a program's notice names what happened to a thing ("build failed", "3 new errors").
    bool reportsOwnWork(qsizetype at) const
    {
        const Word& w = m_words[at];
        if (w.capitalised) {
            return false;
        }
        static const WordSet states = wordSet(u"still done finished off back");
        if (states.contains(key(w)) || outOfWork(at) || followedByPastOfSomeone(at - 1, true)) {
            return true;
        }
        const QStringView word = lower(w);
        const WordDictionary& d = WordDictionary::shipped();
        if (m_language == english) {
            return word.size() >= 6 && word.endsWith(u"ing") && (d.spellings(key(w).hash) & englishWord) != 0;
        }
        // French writes the past participle of its verbs in "-er" with "-é": the infinitive made from it is a word.
        if (m_language == french && word.size() >= 5 && word.endsWith(u'é')) {
            const QString infinitive = word.chopped(1).toString() + u"er"_qs;
            return (d.spellings(QStringView(infinitive)) & frenchWord) != 0;
        }
        // German answers with the verb alone, its subject left out ("Ambros: passt.", "Vevi: hängt am Brett"): the
        // third person in "-t", whose infinitive in "-en" is a word.
        if (m_language == german && word.size() >= 4 && word.endsWith(u't')) {
            const QString infinitive = word.chopped(1).toString() + u"en"_qs;
            return (d.spellings(QStringView(infinitive)) & germanWord) != 0;
        }
        return false;
    }

    /// "From: Zephaniah Okonjo", "To: Merryn Roebuck; CC: Halvard Nygaard", "Reviewer: Priyanka": a mail's header
    /// or a field that asks for people, opening its line or after a semicolon, before the names it lists, each of
    /// words that are a given name, a surname or no word of any language, parted by commas, semicolons or "and"; a
    /// field that goes on with common words ("To: all staff", "Owner: Finance") or a town names no one.
    void addPeopleAfterHeaderLabels(QList<NameToken>& out) const
    {
        static const WordSet labels = wordSet(
            u"from to cc bcc attn fao attendees present apologies invitees guests owner owners assignee assignees "
            u"reviewer reviewers approver approvers requester reporter organiser organizer host chair "
            u"von an kopie teilnehmer teilnehmende anwesend entschuldigt de à pour copie participants présents "
            u"excusés para asistentes participantes");
        static const WordSet rollCalls = wordSet(u"attendees present apologies invitees teilnehmer teilnehmende "
                                                 u"anwesend entschuldigt participants présents excusés asistentes");
        static const WordSet ands = wordSet(u"and und et y e");
        const Lexicon& l = m_lexicon;
        static const WordSet groups = wordSet(u"board committee council team staff ops crew management leadership "
                                              u"vorstand team équipe bureau conseil junta equipo dirección");
        const auto calledOnRoll = [&](qsizetype at) {
            const Word& w = m_words[at];
            const WordKey& lowerWord = key(w);
            return w.capitalised && !w.possessive && !isAcronym(w) && !isStop(w) && !isTitle(w) && w.text.size() >= 2
                && !l.places.contains(lowerWord) && !l.worldPlaces.contains(lowerWord)
                && !l.organizations.contains(lowerWord) && !l.neverNames.contains(lowerWord)
                && !departments().contains(lowerWord) && !groups.contains(lowerWord) && !pronouns().contains(lowerWord)
                && !pluralOfAnyWord(w) && gapAfter(at) != u" ";
        };
        const auto someonesWord = [&](qsizetype at, bool first) {
            const Word& w = m_words[at];
            const WordKey& lowerWord = key(w);
            if (!w.capitalised || w.possessive || isAcronym(w) || isStop(w) || isTitle(w) || w.text.size() < 2
                || l.places.contains(lowerWord) || l.worldPlaces.contains(lowerWord)
                || l.organizations.contains(lowerWord) || l.neverNames.contains(lowerWord)
                || departments().contains(lowerWord) || pronouns().contains(lowerWord)) {
                return false;
            }
            return (l.given.contains(lowerWord) && !l.givenWords.contains(lowerWord))
                || (!first && l.family.contains(lowerWord)) || noWords(at, at + 1) || properNameOnly(w);
        };
        QList<NameToken> more;
        for (qsizetype k = 0; k + 1 < m_words.size(); ++k) {
            const Word& label = m_words[k];
            if (!label.capitalised || !labels.contains(key(label)) || !trim(gapAfter(k)).startsWith(u':')) {
                continue;
            }
            if (!opensTextLine(k)) {
                const QStringView before = trim(
                    QStringView(m_text).sliced(m_words[k - 1].writtenEnd, label.start - m_words[k - 1].writtenEnd));
                if (before != u";" && before != u"|") {
                    continue;
                }
            }
            // "Present: Cedric, Wen, Dot, Hilary": a roll call lists people only, so once it has named someone a
            // word alone between its commas is someone's too, a word of the language or a given name that is one
            // ("Apologies: Wojtek, Finance" names a department).
            const bool roll = rollCalls.contains(key(label));
            qsizetype listed = 0;
            qsizetype at = k + 1;
            while (at < m_words.size() && !opensTextLine(at)) {
                const bool named = someonesWord(at, true);
                if (!named && !(roll && listed > 0 && calledOnRoll(at))) {
                    break;
                }
                qsizetype end = at + 1;
                while (named && end < m_words.size() && end - at < 4) {
                    const QStringView gap = gapAfter(end - 1);
                    if (gap == u" " && someonesWord(end, false)) {
                        ++end;
                    } else if (gap == u" " && !m_words[end].capitalised
                        && surnameParticleWords().contains(key(m_words[end])) && end + 1 < m_words.size()
                        && gapAfter(end) == u" " && (someonesWord(end + 1, false) || m_words[end + 1].capitalised)) {
                        end += 2;
                    } else {
                        break;
                    }
                }
                // What follows the name: the next one's separator, the line's end, or a mailbox or a note.
                const QStringView after = trim(gapAfter(end - 1));
                const bool lineEnds = end == m_words.size() || opensTextLine(end);
                const bool conjunction = end < m_words.size() && after.isEmpty() && !m_words[end].capitalised
                    && ands.contains(key(m_words[end]));
                if (!(lineEnds || after == u"," || after == u";" || after == u"&" || conjunction
                        || after.startsWith(u'<') || after.startsWith(u'('))) {
                    break;
                }
                // "To: Osagie Ehigiator, Leith": a word alone after a name and its comma may be where they are, unless
                // a list knows it as a given name.
                const bool alone = end == at + 1 && !roll
                    && !(l.given.contains(key(m_words[at])) && !l.givenWords.contains(key(m_words[at])));
                ++listed;
                const bool covered = std::any_of(out.begin(), out.end(),
                    [&](const NameToken& t) { return t.start < m_words[end - 1].end && m_words[at].start < t.end; });
                if (!covered && !alone) {
                    more.append({ m_words[at].start, m_words[end - 1].end, { { NameTag::personalName, 0.8 } } });
                }
                if (lineEnds || after.startsWith(u'<') || after.startsWith(u'(')) {
                    break;
                }
                at = conjunction ? end + 1 : end;
                if (after == u";" && at < m_words.size() && labels.contains(key(m_words[at]))) {
                    break;
                }
            }
        }
        if (!more.isEmpty()) {
            out += more;
            std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
        }
    }

    /// What the text holds between word `at` and the next word, or the text's end.
    QStringView gapAfter(qsizetype at) const
    {
        const qsizetype end = at + 1 < m_words.size() ? m_words[at + 1].start : m_text.size();
        return QStringView(m_text).sliced(m_words[at].writtenEnd, end - m_words[at].writtenEnd);
    }

    /// Where the name of whom a chat line writes to starts and ends, when word `k` opens the name of who writes, of
    /// one word or two, then an arrow and the other's name, of one word or two, then a colon; {k, k} where not.
    std::pair<qsizetype, qsizetype> addressedByArrow(qsizetype k) const
    {
        const auto someone = [this](qsizetype at) {
            const Word& w = m_words[at];
            return w.capitalised && !w.initial && !w.possessive && !isAcronym(w) && !isStop(w) && !isTitle(w)
                && !pronouns().contains(key(w)) && !departments().contains(key(w))
                && !m_lexicon.neverNames.contains(key(w)) && !m_lexicon.places.contains(key(w))
                && !m_lexicon.organizations.contains(key(w));
        };
        const auto nameEnd = [&](qsizetype from) {
            if (from >= m_words.size() || !someone(from)) {
                return from;
            }
            if (from + 1 < m_words.size() && trim(gapAfter(from)).isEmpty() && someone(from + 1)) {
                return from + 2;
            }
            return from + 1;
        };
        const qsizetype to = nameEnd(k);
        if (to == k || to >= m_words.size()) {
            return { k, k };
        }
        const QStringView arrow = trim(gapAfter(to - 1));
        if (arrow != u"→" && arrow != u"->" && arrow != u"⇒" && arrow != u"=>") {
            return { k, k };
        }
        const qsizetype end = nameEnd(to);
        if (end == to || !trim(gapAfter(end - 1)).startsWith(u':')) {
            return { k, k };
        }
        return { to, end };
    }

    /// The end of the name of one to three words that word `k` opens right after the lower-case noun of a role or a
    /// relation someone has ("tenant", "buddy", "voisine", "inquilina"), each word a given name that is no word, a
    /// surname or no word of any language; `k` where there is none. "the tenant Fairview Lettings" is a firm, whose
    /// words are words.
    /// The roles and relations a person has, which a name may follow as it follows a title: "tenant Baraka Otieno",
    /// "buddy Nurul", "locataire Aune Kettunen".
    static const WordSet& peoplesRoles()
    {
        static const WordSet set = wordSet(
            u"tenant tenants landlord landlady buddy mentor mentee colleague coworker teammate intern trainee "
            u"apprentice "
            u"admin administrator assistant manager boss supervisor recruiter candidate applicant client customer "
            u"patient neighbour neighbor flatmate housemate roommate cousin nephew niece grandson granddaughter nanny "
            u"childminder tutor pupil courier caller locataire propriétaire collègue voisin voisine stagiaire "
            u"cousine tuteur tutrice élève patiente cliente inquilino inquilina vecino vecina compañero compañera "
            u"becario becaria paciente friend approver reviewer agent driver cleaner plumber electrician builder "
            u"accountant solicitor lawyer nurse teacher trainer stylist photographer babysitter carer caretaker "
            u"steward receptionist dentist therapist physio counsellor");
        return set;
    }

    /// Whether word `k` follows, with only blanks between, a relation or a post that a possessive opens: "my wife
    /// Tegen", "our new intern Blessing", "their admin Precious", "his mam Honor". Whom one's wife or intern is can
    /// only be someone, so the name may be a word too.
    bool ownedRelationBefore(qsizetype k) const
    {
        static const WordSet owners = wordSet(u"my our his her their your");
        // Parents go unnamed mostly ("my mum"), and a boss, a doctor or a coach may be a program or a bus.
        static const WordSet relations
            = wordSet(u"wife husband fiancé fiancée girlfriend boyfriend son daughter stepson stepdaughter godson "
                      u"goddaughter sister brother gran granny grandma grandpa grandad granddad nan nana nanna auntie "
                      u"aunty aunt uncle cousin nephew niece grandson granddaughter friend neighbour neighbor flatmate "
                      u"housemate roommate");
        // Posts only people hold; a client's, a patient's or an admin's name may be a portal's or a console's.
        static const WordSet posts = wordSet(u"hire intern trainee apprentice receptionist colleague coworker "
                                             u"teammate supervisor mentor tutor nanny childminder babysitter carer "
                                             u"cleaner plumber electrician builder accountant solicitor lawyer stylist "
                                             u"photographer therapist physio counsellor landlord landlady");
        static const WordSet epithets
            = wordSet(u"new little big older younger eldest youngest oldest lovely old current former");
        if (m_language != english || k < 2) {
            return false;
        }
        const Word& role = m_words[k - 1];
        const auto spaced = [this](const Word& before, const Word& after) {
            return after.start - before.writtenEnd == 1 && m_text[before.writtenEnd] == u' ';
        };
        if (role.capitalised || !spaced(role, m_words[k])
            || !(relations.contains(key(role)) || posts.contains(key(role)))) {
            return false;
        }
        qsizetype owner = k - 2;
        if (owner >= 1 && !m_words[owner].capitalised && epithets.contains(key(m_words[owner]))
            && spaced(m_words[owner], role)) {
            --owner;
        }
        const Word& o = m_words[owner];
        return owners.contains(key(o)) && spaced(o, m_words[owner + 1]);
    }

    qsizetype nameAfterRole(qsizetype k) const
    {
        const WordSet& roles = peoplesRoles();
        // Roles that are verbs too ("contact Quorvane for a quote", "hire Brightpath") only where "is" says the name
        // is the role: "their IT contact is Torunn".
        static const WordSet saidRoles = wordSet(u"contact contacts hire host guide coach lead");
        const Lexicon& l = m_lexicon;
        if (!m_profile->capitalsMarkNames || k == 0) {
            return k;
        }
        const bool adjacent = !m_words[k - 1].capitalised && m_words[k].start - m_words[k - 1].writtenEnd == 1
            && m_text[m_words[k - 1].writtenEnd] == u' ' && roles.contains(key(m_words[k - 1]));
        const bool said = k >= 2 && !m_words[k - 1].capitalised && !m_words[k - 2].capitalised
            && (lower(m_words[k - 1]) == u"is" || lower(m_words[k - 1]) == u"was")
            && (roles.contains(key(m_words[k - 2])) || saidRoles.contains(key(m_words[k - 2])))
            && m_words[k].start - m_words[k - 1].writtenEnd == 1
            && m_words[k - 1].start - m_words[k - 2].writtenEnd == 1;
        const bool owned = ownedRelationBefore(k);
        // "my daughter Year 6", "our boss Approved it": a number or a verb's ending tells a word no one is called.
        const auto ownedName = [&](qsizetype at) {
            const QStringView word = lower(m_words[at]);
            return !m_words[at].possessive && !nextIsNumber(at)
                && (l.given.contains(key(m_words[at]))
                    || !((endsIn(word, u"ed"_qs) || endsIn(word, u"ing"_qs))
                        && (spellingsOf(m_words[at]) & englishWord) != 0));
        };
        if (!adjacent && !said && !owned) {
            return k;
        }
        const auto nameWord = [&](qsizetype at) {
            const Word& w = m_words[at];
            return w.capitalised && !w.initial && w.text.size() >= 2 && !isAcronym(w) && !isStop(w) && !isTitle(w)
                && !l.neverNames.contains(key(w)) && !l.places.contains(key(w)) && !l.organizations.contains(key(w))
                && !departments().contains(key(w)) && !isCodeIdentifier(w)
                && ((l.given.contains(key(w)) && !l.givenWords.contains(key(w))) || l.family.contains(key(w))
                    || noWords(at, at + 1) || (owned && at == k && ownedName(at)));
        };
        qsizetype end = k;
        // "tenant Baraka Otieno", "locataire Aune Kettunen": a given name that is also a word of some language, before
        // a surname that is none, is still the person the role names.
        const auto wordBeforeSurname = [&](qsizetype at) {
            const Word& w = m_words[at];
            return at == k && at + 1 < m_words.size() && w.capitalised && !w.initial && !w.possessive
                && w.text.size() >= 3 && !isAcronym(w) && !isStop(w) && !isTitle(w) && !l.neverNames.contains(key(w))
                && !l.places.contains(key(w)) && !l.worldPlaces.contains(key(w)) && !l.organizations.contains(key(w))
                && !departments().contains(key(w)) && !isCodeIdentifier(w) && !isSuffix(w) && !isHeadWord(w)
                && joinable(m_text, w.writtenEnd, m_words[at + 1].start) && nameWord(at + 1)
                && !m_words[at + 1].possessive && (l.family.contains(key(m_words[at + 1])) || noWords(at + 1, at + 2))
                && !isSuffix(m_words[at + 1]) && !isHeadWord(m_words[at + 1]);
        };
        while (end < m_words.size() && end - k < 3 && (nameWord(end) || wordBeforeSurname(end))
            && (end == k || joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start))) {
            if (m_words[end].possessive) {
                return k;
            }
            ++end;
        }
        // A longer run of capitals is some other name ("buddy Nurul Izzah Enterprise Solutions").
        if (end < m_words.size() && end > k && m_words[end].capitalised
            && joinable(m_text, m_words[end - 1].writtenEnd, m_words[end].start)) {
            return k;
        }
        return end;
    }

    /// Whether word `k` opens a question that a chat's line asks, up to its question mark on the same line: "is the
    /// room free at 11?", "can someone cover Friday?", "kann jemand…?", "quelqu'un peut…?", "¿alguien puede…?".
    bool asksInChat(qsizetype k) const
    {
        static const WordSet openings = wordSet(
            u"is are was can could would will shall should does do did has have anyone someone who where when what "
            u"any ist sind kann könnte hat habt wer wo wann gibt est peut quelqu qui où quand hay alguien puede quién "
            u"dónde cuándo");
        if (!openings.contains(key(m_words[k]))) {
            return false;
        }
        const qsizetype end = m_text.indexOf(u'\n', m_words[k].start);
        const QStringView line
            = QStringView(m_text).sliced(m_words[k].start, (end < 0 ? m_text.size() : end) - m_words[k].start);
        return indexOfChar(line, u'?') >= 0;
    }

    /// `text` without its accents: a mailbox's name is mostly written in plain letters ("jose.garcia" for José García).
    static QString plainLetters(const QString& text)
    {
        QString plain;
        plain.reserve(text.size());
        for (const QChar c : text.normalized(QString::NormalizationForm_D)) {
            if (c.category() != QChar::Mark_NonSpacing) {
                plain += c;
            }
        }
        return plain;
    }

    /// The conjunctions that join a list's last item.
    static const WordSet& listConjunctions()
    {
        static const WordSet set = wordSet(u"and und et y e or oder ou o");
        return set;
    }

    /// Whether a comma, an ampersand or a conjunction may join word `k` to a list's next or last item: asked of every
    /// capitalised word before the list is read.
    bool mayBeListed(qsizetype k) const
    {
        const Word& w = m_words[k];
        if (k + 1 < m_words.size()) {
            const qsizetype end = w.writtenEnd;
            const Word& next = m_words[k + 1];
            if (end < m_text.size()
                && (m_text[end] == u',' || (end + 1 < m_text.size() && m_text[end + 1] == u'&')
                    || (!next.capitalised && next.start - end == 1 && listConjunctions().contains(key(next))))) {
                return true;
            }
        }
        if (k > 0) {
            const Word& before = m_words[k - 1];
            const qsizetype end = before.writtenEnd;
            if (end < m_text.size()
                && (m_text[end] == u',' || (end + 1 < m_text.size() && m_text[end + 1] == u'&')
                    || (!before.capitalised && w.start - end == 1 && listConjunctions().contains(key(before))))) {
                return true;
            }
        }
        return false;
    }

    /// Whether word `k`, a capitalised word of its own, may be a given name in a list: 2 where a list knows it as one
    /// and it is no word, 1 where it is no word of any language, 0 otherwise.
    int candidateKind(qsizetype k) const
    {
        const Lexicon& l = m_lexicon;
        const Word& w = m_words[k];
        if (!w.capitalised || w.possessive || w.initial || w.text.size() < 3 || !w.text[1].isLower()) {
            return 0;
        }
        if ((k > 0 && m_words[k - 1].capitalised && joinable(m_text, m_words[k - 1].writtenEnd, w.start)
                && !ampersandBetween(k - 1, k))
            || (k + 1 < m_words.size() && m_words[k + 1].capitalised
                && joinable(m_text, w.writtenEnd, m_words[k + 1].start) && !ampersandBetween(k, k + 1))) {
            return 0;
        }
        int kind = 0;
        if (l.given.contains(key(w))) {
            kind = !l.givenWords.contains(key(w)) && !l.places.contains(key(w)) && !l.organizations.contains(key(w))
                ? 2
                : 0;
        } else if (!isKnownWord(w) && noWords(k, k + 1)) {
            kind = 1;
        }
        if (kind == 0 || isStop(w) || isTitle(w) || pronouns().contains(key(w)) || departments().contains(key(w))
            || l.neverNames.contains(key(w)) || isCodeIdentifier(w)) {
            return 0;
        }
        return kind;
    }

    /// "— Dorota & Piotr", "Jasper & Ayşe": an ampersand between given names joins two people, each a name of their
    /// own, where between the names of a firm it makes one ("Ashby & Lunt", which no given name opens).
    void splitCouples(QList<NameToken>& out) const
    {
        const Lexicon& l = m_lexicon;
        for (qsizetype t = 0; t < out.size(); ++t) {
            if (out[t].hypotheses.isEmpty() || out[t].hypotheses.first().tag != NameTag::personalName
                || indexOfChar(QStringView(m_text).sliced(out[t].start, out[t].end - out[t].start), u'&') < 0) {
                continue;
            }
            const NameToken token = out[t];
            // The words of the token, and where an ampersand stands after one of them.
            QList<std::pair<qsizetype, qsizetype>> parts;
            bool people = true;
            bool unambiguous = false;
            qsizetype partStart = -1;
            for (qsizetype k = 0; k < m_words.size() && m_words[k].start < token.end; ++k) {
                if (m_words[k].end <= token.start) {
                    continue;
                }
                if (partStart < 0) {
                    const Word& first = m_words[k];
                    people = people && first.capitalised && (l.given.contains(key(first)) || noWords(k, k + 1));
                    unambiguous = unambiguous || (l.given.contains(key(first)) && !l.givenWords.contains(key(first)));
                    partStart = k;
                }
                if (k + 1 >= m_words.size() || m_words[k + 1].start >= token.end || ampersandBetween(k, k + 1)) {
                    parts.append({ partStart, k + 1 });
                    partStart = -1;
                }
            }
            if (parts.size() < 2 || !people || !unambiguous) {
                continue;
            }
            out.removeAt(t);
            for (const auto& [from, to] : parts) {
                out.insert(t++, { m_words[from].start, m_words[to - 1].end, token.hypotheses });
            }
            --t;
        }
    }

    /// "Meeting notes: Tanvi, Halvard, Dotun", "Jasper & Ayşe", "Boda de Edurne y Karim": the words a list puts beside
    /// someone's name, each a name of its own, are people too where they are given names or no word of any language.
    /// A list needs someone in it already, or a given name that is no word, so that lists of goods and programs ("Jira,
    /// Slack and Zorblix") and of rooms named with words ("Rose, Daisy and Heather") stay as they were.
    void addListedPeople(QList<NameToken>& out) const
    {
        if (out.isEmpty() && m_words.size() < 3) {
            return;
        }
        splitCouples(out);
        // What the tagger made of each word: 0 nothing, 1 someone (as a name of one word or the edge of a longer
        // one), 2 anything else.
        std::vector<quint8> taken(std::size_t(m_words.size()), 0);
        {
            qsizetype k = 0;
            for (const NameToken& token : out) {
                while (k < m_words.size() && m_words[k].end <= token.start) {
                    ++k;
                }
                const bool person
                    = !token.hypotheses.isEmpty() && token.hypotheses.first().tag == NameTag::personalName;
                for (qsizetype at = k; at < m_words.size() && m_words[at].start < token.end; ++at) {
                    taken[std::size_t(at)] = person ? 1 : 2;
                }
            }
        }
        // What each word may be, once asked: the walks along a list ask about the same words again.
        std::vector<qint8> kinds(std::size_t(m_words.size()), -1);
        const auto candidate = [&](qsizetype k) -> int {
            if (taken[std::size_t(k)] != 0) {
                return 0;
            }
            qint8& kind = kinds[std::size_t(k)];
            if (kind < 0) {
                kind = qint8(candidateKind(k));
            }
            return kind;
        };
        // The word a list joins to word `k` on the side `step` (-1 or +1): ", ", " & " or a conjunction between them.
        const WordSet& conjunctions = listConjunctions();
        const auto neighbour = [&](qsizetype k, int step) -> qsizetype {
            const qsizetype left = step < 0 ? k - 1 : k;
            if (left < 0 || left + 1 >= m_words.size()) {
                return -1;
            }
            const QStringView gap = QStringView(m_text).sliced(
                m_words[left].writtenEnd, m_words[left + 1].start - m_words[left].writtenEnd);
            if (gap == u", " || gap == u" & ") {
                return left + 1 == k ? left : left + 1;
            }
            const qsizetype middle = step < 0 ? k - 1 : k + 1;
            const qsizetype other = step < 0 ? k - 2 : k + 2;
            if (other < 0 || other >= m_words.size() || m_words[middle].capitalised
                || !conjunctions.contains(key(m_words[middle]))) {
                return -1;
            }
            const qsizetype a = std::min(k, other);
            return m_words[a + 1].start - m_words[a].writtenEnd == 1
                    && m_words[a + 2].start - m_words[a + 1].writtenEnd == 1
                ? other
                : -1;
        };
        // A candidate is a list's item only where the list goes on or its clause ends after it: "Mario and Luigi
        // stickers" and "Heinz beans" name goods.
        const auto endsItem = [&](qsizetype k) {
            if (k + 1 >= m_words.size()) {
                return true;
            }
            const QStringView gap
                = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[k + 1].start - m_words[k].writtenEnd);
            if (gap == u" & ") {
                return true;
            }
            if (gap == u" ") {
                return !m_words[k + 1].capitalised && conjunctions.contains(key(m_words[k + 1]));
            }
            return std::any_of(gap.begin(), gap.end(), [](QChar c) { return !c.isSpace(); });
        };
        std::vector<qsizetype> added;
        std::vector<qsizetype> places;
        std::vector<qsizetype> items;
        for (qsizetype k = 0; k < m_words.size(); ++k) {
            // Most capitalised words stand in no list: the separators are asked before the lists.
            if (!m_words[k].capitalised || taken[std::size_t(k)] != 0 || !mayBeListed(k)
                || (neighbour(k, -1) < 0 && neighbour(k, 1) < 0) || candidate(k) == 0) {
                continue;
            }
            // The whole list, both ways from word `k`: every item someone or a candidate, someone in it or a given
            // name that is no word beside another item.
            items.assign(1, k);
            for (const int step : { -1, 1 }) {
                for (qsizetype at = neighbour(k, step); at >= 0; at = neighbour(at, step)) {
                    items.push_back(at);
                }
            }
            if (items.size() < 2) {
                continue;
            }
            // German gives nouns capitals and sets clauses apart by commas ("zum Teamausflug, Benedikt organisiert"),
            // so there a word no dictionary holds is an item only where a conjunction joins it ("Tuğba und Lennart").
            const bool byComma = std::any_of(items.begin(), items.end(),
                [&](qsizetype at) { return at + 1 < m_words.size() && m_text[m_words[at].writtenEnd] == u','; });
            bool someone = false;
            bool unambiguous = false;
            bool allNames = true;
            bool beforeVerb = false;
            bool onlyGiven = true;
            for (const qsizetype at : items) {
                const int kind = taken[std::size_t(at)] == 1 ? 3 : candidate(at);
                qsizetype last = at;
                while (kind == 3 && last + 1 < m_words.size() && taken[std::size_t(last + 1)] == 1
                    && joinable(m_text, m_words[last].writtenEnd, m_words[last + 1].start)) {
                    ++last;
                }
                someone = someone || kind == 3;
                unambiguous = unambiguous || kind == 2;
                // Someone found already may end the list before its verb ("Ishaan, Meera and Rohan Venkataraman
                // won"), where the other items are given names; a candidate there names goods ("Mario and Luigi
                // stickers").
                const bool ends = endsItem(last);
                beforeVerb = beforeVerb || (kind == 3 && !ends);
                onlyGiven = onlyGiven && (kind == 3 || kind == 2);
                allNames = allNames && kind != 0 && (kind == 3 || ends)
                    && (kind != 1 || m_profile->capitalsMarkNames || !byComma);
            }
            // "two cafés in Leith and Portobello", "tiendas en Getxo y Sopela": a list right after a preposition of
            // where something is, with no one found in it, lists places, however the lists know the names.
            static const WordSet where = wordSet(u"in near around across outside throughout dans en");
            const qsizetype opening = *std::min_element(items.begin(), items.end());
            const auto oneWord = [&](qsizetype at) {
                return m_words[at].capitalised && !m_words[at].possessive
                    && (taken[std::size_t(at)] == 0 ? candidate(at) != 0
                                                    : std::any_of(out.begin(), out.end(), [&](const NameToken& t) {
                                                          return t.start == m_words[at].start
                                                              && t.end == m_words[at].end;
                                                      }));
            };
            if (m_profile->capitalsMarkNames && opening > 0 && !m_words[opening - 1].capitalised
                && where.contains(key(m_words[opening - 1])) && std::all_of(items.begin(), items.end(), oneWord)) {
                for (const qsizetype at : items) {
                    if (taken[std::size_t(at)] == 1) {
                        out.removeIf([&](const NameToken& t) { return t.start == m_words[at].start; });
                    }
                    if (taken[std::size_t(at)] != 2) {
                        places.push_back(at);
                    }
                    taken[std::size_t(at)] = 2;
                }
                continue;
            }
            if (allNames && (someone || unambiguous) && (!beforeVerb || onlyGiven)) {
                for (const qsizetype at : items) {
                    if (taken[std::size_t(at)] == 0) {
                        added.push_back(at);
                        taken[std::size_t(at)] = 1;
                    }
                }
            }
        }
        if (added.empty() && places.empty()) {
            return;
        }
        for (const qsizetype k : added) {
            out.append({ m_words[k].start, m_words[k].end, { { NameTag::personalName, 0.76 } } });
        }
        for (const qsizetype k : places) {
            out.append({ m_words[k].start, m_words[k].end, { { NameTag::placeName, 0.8 } } });
        }
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }

private:
    QStringView lower(const Word& w) const { return w.lower.text; }
    const WordKey& key(const Word& w) const { return w.lower; }
    QStringView written(const Word& w) const { return w.text; }
    bool isTitle(const Word& w) const
    {
        // The abbreviated titles of the four languages are titles whatever the language the text is taken for: a
        // short letter is often read as another language ("Sr. Radulescu, le comunicamos…"). Family words stand
        // before a relative's given name as a title does ("Mamie Jeanine", "Tante Hedwig", "Auntie Grace").
        static const WordSet anyLanguage = wordSet(u"sr. sra. srta. dña. mme mme. mlle mlle. hr. dr. dra. prof. "
                                                   u"mamie mémé papi papy pépé tatie tonton oma opa tante onkel "
                                                   u"abuela abuelo yaya yayo tía tío auntie aunt uncle grandma "
                                                   u"grandpa granny nana revd revd.");
        if (w.title < 0) {
            w.title = m_profile->titles.contains(key(w)) || anyLanguage.contains(key(w)) ? 1 : 0;
        }
        return w.title == 1;
    }
    /// Whether word `k`, a word for a relative that stands as a title does ("Nana", "Tante"), follows a title and so
    /// is a given name: "Mr Nana Asamoah", "Frau Tante" is no one's way of writing.
    bool relativeWordAsName(qsizetype k) const
    {
        static const WordSet relatives = wordSet(u"mamie mémé papi papy pépé tatie tonton oma opa tante onkel abuela "
                                                 u"abuelo yaya yayo tía tío auntie aunt uncle grandma grandpa granny "
                                                 u"nana");
        return k >= 1 && relatives.contains(key(m_words[k])) && !relatives.contains(key(m_words[k - 1]))
            && isTitle(m_words[k - 1]) && m_words[k].start - m_words[k - 1].writtenEnd == 1;
    }
    bool isStop(const Word& w) const
    {
        if (w.stop < 0) {
            w.stop = m_profile->stopWords.contains(key(w)) ? 1 : 0;
        }
        return w.stop == 1;
    }
    /// `isKnown` of a word's lower case, remembered on the word: a run's rules ask it of the same words many times.
    bool isKnownWord(const Word& w) const
    {
        if (w.listedAsName < 0) {
            w.listedAsName = isKnown(key(w)) ? 1 : 0;
        }
        return w.listedAsName == 1;
    }
    /// `organizationSuffixes` of a word as written, remembered on the word.
    bool isSuffix(const Word& w) const
    {
        if (w.suffix < 0) {
            // Trades and services that close firms' names ("Pitcairn Packaging", "Fairlight Dental Practice"), which
            // German borrows as nouns ("die Kosten für Catering").
            static const WordSet trades
                = wordSet(u"Practice Packaging Recruitment Security Cleaning Catering Printing Fabrication Flooring "
                          u"Glazing Scaffolding Plastics Recycling Coaches Healthcare Veterinary Hardware Fitters "
                          u"Fabrications Fibre Brewing Brewers Orthopaedics Physiotherapy Café Cafe Bistro Arms "
                          u"Harriers Rovers Wanderers Athletic");
            w.suffix
                = organizationSuffixes().contains(w.text) || (m_profile->capitalsMarkNames && trades.contains(w.text))
                ? 1
                : 0;
        }
        return w.suffix == 1;
    }
    /// `isOrganizationHead` of a word's lower case, remembered on the word.
    bool isHeadWord(const Word& w) const
    {
        // The letters a sports club's name opens with, as written ("TSV Eintracht Wolfhagen", "CD Atlético
        // Quintanar", "US Morteau Rugby"): in lower case most are words.
        static const WordSet clubs = wordSet(u"FC SV TSV VfB VfL TuS SpVgg SC US AS RC OGC CD CF UD SD RCD CA AFC");
        if (w.organizationHead < 0) {
            // French and Spanish put the club before its name ("Club Balonmano Guadalajara"), as English puts it
            // after ("Holloway Tennis Club").
            const bool clubFirst
                = (w.text == u"Club" || w.text == u"Bar") && (m_language == french || m_language == spanish);
            // The trades Spanish opens a shop's name with, before its word or its owner ("Imprenta Tinta Roja",
            // "Cerámica Triana", "Quesos Pastor").
            static const WordSet spanishTrades = wordSet(u"imprenta cerámica quesos vinos");
            const bool tradeFirst = m_language == spanish && spanishTrades.contains(key(w));
            w.organizationHead = isOrganizationHead(key(w), !m_profile->capitalsMarkNames) || clubs.contains(w.text)
                    || clubFirst || tradeFirst
                ? 1
                : 0;
        }
        return w.organizationHead == 1;
    }
    bool isKnown(const WordKey& lower) const
    {
        const Lexicon& l = m_lexicon;
        return (l.given.contains(lower) && !l.abroad.contains(lower)) || l.family.contains(lower)
            || l.places.contains(lower) || l.organizations.contains(lower);
    }
    bool isKnown(QStringView lower) const { return isKnown(wordKey(lower)); }

    /// Whether word `k` may continue a name that word `k - 1` belongs to.
    bool continues(qsizetype k) const
    {
        const Word& previous = m_words[k - 1];
        const Word& w = m_words[k];
        // "Ltd." or "S.A." may end a sentence: nothing after them joins the name, except a title inside a
        // firm's name ("Zahnarztpraxis Dr. Lindner"), a legal form after another ("GmbH & Co. KG") and
        // an abbreviated kind of firm ("Gebr. Heinemann").
        if (written(previous).endsWith(u'.') && !previous.initial && !isPlaceAbbreviation(key(previous))) {
            const bool titleInFirm
                = isTitle(previous) && k >= 2 && m_words[k - 2].capitalised && isHeadWord(m_words[k - 2]);
            const bool formAfterForm
                = w.capitalised && isSuffix(previous) && isSuffix(w) && joinable(m_text, previous.writtenEnd, w.start);
            if (!titleInFirm && !formAfterForm && !organizationHeads().contains(key(previous))) {
                return false;
            }
        }
        if (w.capitalised && isTitle(w) && previous.capitalised && isHeadWord(previous)
            && joinable(m_text, previous.writtenEnd, w.start) && k + 1 < m_words.size() && m_words[k + 1].capitalised) {
            return true;
        }
        // "Wilhelmina Mon, Ebuka Tue": a rota's day, written short, is no one's surname.
        static const WordSet days = wordSet(u"Mon Tue Tues Wed Thu Thur Thurs Fri Sat");
        if (days.contains(w.text) && previous.capitalised && !days.contains(previous.text)) {
            return false;
        }
        if (!w.capitalised && previous.capitalised && !previous.possessive && arabicArticleSurname(w)
            && w.start - previous.writtenEnd == 1 && m_text[previous.writtenEnd] == u' ') {
            return true;
        }
        if (!w.capitalised || (isTitle(w) && !relativeWordAsName(k))
            || !joinable(m_text, previous.writtenEnd, w.start)) {
            return previous.initial && w.capitalised && w.start - previous.writtenEnd == 1;
        }
        // "Howard's flight" ends at the possessive; "St Mary's Hospital" goes on.
        return !previous.possessive || isHeadWord(w) || isSuffix(w);
    }

    Phrase phrase(qsizetype from, qsizetype to) const
    {
        Phrase p;
        // Most runs are one word, whose lower case and hash are the word's.
        if (to - from == 1) {
            static_cast<WordKey&>(p) = key(m_words[from]);
            return p;
        }
        if (to <= from) {
            static_cast<WordKey&>(p) = wordKey(QStringView());
            return p;
        }
        const QChar* lowered = m_split.lower.constData();
        bool apart = true;
        for (qsizetype k = from; k < to && apart; ++k) {
            const Word& w = m_words[k];
            apart = w.lower.text.data() == lowered + w.start
                && (k + 1 == to || (m_words[k + 1].start == w.end + 1 && m_text[w.end] == u' '));
        }
        if (apart) {
            const qsizetype start = m_words[from].start;
            p.text = QStringView(lowered + start, m_words[to - 1].end - start);
        } else {
            qsizetype size = to - from - 1;
            for (qsizetype k = from; k < to; ++k) {
                size += lower(m_words[k]).size();
            }
            p.joined.reserve(size);
            for (qsizetype k = from; k < to; ++k) {
                if (k > from) {
                    p.joined += u' ';
                }
                p.joined += lower(m_words[k]);
            }
            p.text = p.joined;
        }
        p.hash = hashWord(p.text);
        return p;
    }

    /// Whether `phrase(from, to)` is in `set`.
    bool listed(const WordSet& set, qsizetype from, qsizetype to) const
    {
        // An empty run joins to "", which no list holds.
        if (to <= from) {
            return false;
        }
        return set.contains(phrase(from, to));
    }

    bool isKnownRun(qsizetype from, qsizetype to) const
    {
        if (to <= from) {
            return false;
        }
        if (to - from == 1) {
            return isKnownWord(m_words[from]);
        }
        // A run's rules ask about the same words again and again.
        if (from != m_knownRunFrom || to != m_knownRunTo) {
            m_knownRunFrom = from;
            m_knownRunTo = to;
            m_knownRun = isKnown(phrase(from, to));
        }
        return m_knownRun;
    }

    bool hasOrganizationHead(qsizetype from, qsizetype to) const
    {
        for (qsizetype k = from; k < to; ++k) {
            if (isHeadWord(m_words[k])) {
                return true;
            }
        }
        return false;
    }

    bool endsWithSuffix(qsizetype from, qsizetype to) const
    {
        return to - from >= 2 && (isSuffix(m_words[to - 1]) || closesSmallFirm(from, to));
    }

    /// "le collège Jean-Rostand", "l'école Paul-Bert", "el instituto Ramón y Cajal": French and Spanish write a
    /// school's kind in lower case before the name it takes from someone or a saint, and the kind is the school's
    /// name's too. The end of the name that opens at word `i`, or `i`; a town after "de" is where the school stands.
    qsizetype schoolNamedAfterSomeone(qsizetype i) const
    {
        static const WordSet schools = wordSet(u"collège lycée école colegio instituto escuela");
        // "al colegio CEIP Rosalía de Castro": a school's letters of its own kind open its name.
        if (i < 1 || (m_language != french && m_language != spanish) || m_words[i - 1].capitalised
            || !schools.contains(key(m_words[i - 1])) || m_words[i].start - m_words[i - 1].writtenEnd != 1
            || isStop(m_words[i]) || (isAcronym(m_words[i]) && isHeadWord(m_words[i]))
            || m_lexicon.places.contains(key(m_words[i])) || m_lexicon.worldPlaces.contains(key(m_words[i]))) {
            return i;
        }
        qsizetype end = venueNameEnd(i);
        // "le lycée Montaigne de Bordeaux": the town the school stands in is no part of its name.
        if (end - i >= 3
            && (m_lexicon.places.contains(key(m_words[end - 1]))
                || m_lexicon.worldPlaces.contains(key(m_words[end - 1])))
            && !m_words[end - 2].capitalised) {
            end -= 2;
        }
        return end;
    }

    /// Whether the kind of a firm, a club or a group stands right before word `from` ("the company Hooli", "die
    /// Firma Hettlage", "la ONG Manos Unidas"): in lower case where capitals mark names, as an acronym in any case.
    bool kindBefore(qsizetype from) const
    {
        if (from < 1) {
            return false;
        }
        const Word& kind = m_words[from - 1];
        if ((!kind.capitalised || !m_profile->capitalsMarkNames || isAcronym(kind))
            && m_profile->organizationCues.contains(key(kind))) {
            return true;
        }
        // "la asociación vecinal Barrio Vivo", "l'association sportive Les Cigales": French and Spanish put the
        // kind's adjective after it.
        if (from < 2) {
            return false;
        }
        const Word& described = m_words[from - 2];
        // "Clínica veterinaria Cuatro Patas", "Asociación vecinal Barrio Vivo": at a sentence's start too.
        if ((m_language == french || m_language == spanish) && !kind.capitalised && looksLikeAdjective(kind)
            && (!described.capitalised || described.sentenceStart)
            && m_profile->organizationCues.contains(key(described)) && kind.start - described.writtenEnd == 1) {
            return true;
        }
        // "la agencia de transportes Vuela Vuela", "Cabinet de kinésithérapie Le Bon Geste": they say what the firm
        // does after its kind, with "de" and a word, before its name.
        if (from < 3 || (m_language != french && m_language != spanish)) {
            return false;
        }
        static const WordSet of = wordSet(u"de d");
        // "la sala de reuniones Alhambra": a room named so is no firm, where "la sala Galileo" may be a venue.
        static const WordSet rooms = wordSet(u"sala salle");
        const Word& opening = m_words[from - 3];
        return !kind.capitalised && !described.capitalised && of.contains(key(described))
            && (!opening.capitalised || opening.sentenceStart) && !rooms.contains(key(opening))
            && (m_profile->organizationCues.contains(key(opening)) || organizationHeads().contains(key(opening)))
            && joinable(m_text, opening.writtenEnd, described.start)
            && joinable(m_text, described.writtenEnd, kind.start);
    }

    /// The months, the days of the week and the feasts English names when something happens.
    static const WordSet& monthsAndDays()
    {
        static const WordSet set = wordSet(u"january february march april may june july august september october "
                                           u"november december monday tuesday wednesday thursday friday saturday "
                                           u"sunday christmas easter");
        return set;
    }

    /// The kinds of firm, shop and trade written in lower case beside a name that the kind makes a firm's ("our
    /// plumber, Dripfix", "the florist Petal Pushers", "Clearsight is the agency").
    static const WordSet& tradeKinds()
    {
        static const WordSet kinds = wordSet(
            u"company firm supplier suppliers vendor agency consultancy bakery wholesaler distributor manufacturer "
            u"retailer stockist caterer caterers charity pub restaurant venue band studio café cafe clinic co-op "
            u"cooperative collective truck shop deli bistro bar salon gym nursery brewery bakers plumber plumbers "
            u"electrician electricians builder builders roofer roofers florist florists printer printers cleaners "
            u"decorators landscaper landscapers locksmith garage courier couriers movers glaziers joiners carpenters "
            u"contractor contractors provider startup start-up hotel chain");
        return kinds;
    }

    /// Whether word `w`, in lower case in a sentence, names a trade or the kind of a firm or a club ("bakery", "choir",
    /// "grooming"); the kinds that close a firm's name are listed with their capital.
    bool namesAKindOfFirm(const Word& w) const
    {
        if (tradeKinds().contains(key(w))) {
            return true;
        }
        QString capital = lower(w).toString();
        capital[0] = capital[0].toUpper();
        return smallFirmKinds().contains(capital);
    }

    /// Whether the run of words `from` to `to` is named by the role a firm has in its clause, whatever words it is
    /// named with: set beside the kind of firm it is ("our plumber, Dripfix,", "Sunny Side Up, the breakfast café"),
    /// owning what only a firm has ("Juniper Yoga's site", "Parcelwise changed their API", "Cobaltline, whose API"),
    /// run by the people only a firm has ("owner of Loaf & Ladle", "the team at Brightwater") or dealt with as only a
    /// firm is ("a PO for Sitwell", "quotes from Deskcraft", "supplied by Oakline", "can Boxwell supply"). Someone's
    /// given name alone fills those slots too ("our plumber, Dave", "Ana's site", "a quote from Priya"): a run that
    /// reads as someone's is theirs, unless it ends in a common word no one is named with ("Marlowe Fresh Produce").
    bool firmByItsRole(qsizetype from, qsizetype to) const
    {
        if (m_language != english || to <= from) {
            return false;
        }
        const Lexicon& l = m_lexicon;
        const Word& first = m_words[from];
        const Word& last = m_words[to - 1];
        const qsizetype n = to - from;
        if (isStop(first) || isTitle(first) || isAcronym(first) || departments().contains(key(first))
            || l.neverNames.contains(key(first)) || pronouns().contains(key(first)) || l.places.contains(key(first))
            || l.worldPlaces.contains(key(first))
            || (from >= 1 && m_profile->greetings.contains(key(m_words[from - 1])))) {
            return false;
        }
        const bool endsInCommonWord = n >= 2 && (spellingsOf(last) & englishWord) != 0 && !l.family.contains(key(last))
            && !l.given.contains(key(last));
        if ((l.given.contains(key(first)) || (n == 1 && l.family.contains(key(first)))) && !endsInCommonWord) {
            return false;
        }
        // Word `k` in lower case and in `set`.
        const auto lowerIn = [this](qsizetype k, const WordSet& set) {
            return k >= 0 && k < m_words.size() && !m_words[k].capitalised && set.contains(key(m_words[k]));
        };
        // What stands between word `k - 1` and word `k`.
        const auto gapBefore = [this](qsizetype k) {
            return QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd);
        };
        const WordSet& kinds = tradeKinds();
        // "our plumber, Dripfix,", "our new caterer, Spice Route,".
        if (from >= 2 && gapBefore(from) == u", "_qs && lowerIn(from - 1, kinds)) {
            static const WordSet owners = wordSet(u"our my your their the his her");
            for (qsizetype k = from - 2; k >= 0 && k >= from - 3; --k) {
                if (owners.contains(key(m_words[k])) && (!m_words[k].capitalised || m_words[k].sentenceStart)) {
                    return true;
                }
                if (m_words[k].capitalised) {
                    break;
                }
            }
        }
        // "Sunny Side Up, the breakfast café on Castle Street", "Spice Route, the Gujarati food truck": the kind after
        // the comma, where "Femi, the café owner" is someone's job there.
        static const WordSet articles = wordSet(u"the a an our");
        static const WordSet prepositions = wordSet(u"for of at in on with to from by");
        static const WordSet peopleThere
            = wordSet(u"owner owners manager managers staff chef team founder boss worker workers");
        if (to + 1 < m_words.size() && !last.possessive && gapBefore(to) == u", "_qs && lowerIn(to, articles)) {
            for (qsizetype k = to + 1; k < m_words.size() && k <= to + 4; ++k) {
                if (gapBefore(k) != u" "_qs || m_words[k].possessive || lowerIn(k, prepositions)) {
                    break;
                }
                if (lowerIn(k, kinds)) {
                    return !lowerIn(k + 1, peopleThere);
                }
            }
        }
        // "owner of Loaf & Ladle", "the team at Brightwater": the people only a firm has, of it or at it.
        static const WordSet ofOrAt = wordSet(u"of at");
        static const WordSet firmsPeople = wordSet(u"owner owners co-owner founder founders co-founder ceo md boss "
                                                   u"manager managers staff team employees franchisee");
        if (from >= 2 && gapBefore(from) == u" "_qs && lowerIn(from - 1, ofOrAt) && lowerIn(from - 2, firmsPeople)
            && !last.possessive) {
            return true;
        }
        // "Juniper Yoga's site", "Parcelwise changed their API", "Cobaltline, whose API still times out".
        static const WordSet firmsOwn = wordSet(
            u"site website app shop store storefront menu prices pricing api apis staff premises warehouse depot fleet "
            u"vans yard kitchen checkout catalogue catalog showroom franchise branch branches headquarters hq "
            u"customers owner owners founder founders ceo chef baristas engineers drivers deliveries invoices portal "
            u"helpdesk office offices taproom");
        // "API" is written in capitals.
        const auto owned = [this](qsizetype k) {
            return k < m_words.size() && firmsOwn.contains(key(m_words[k]));
        };
        if (last.possessive && owned(to)) {
            return true;
        }
        if (to + 1 < m_words.size() && gapBefore(to) == u", "_qs && lower(m_words[to]) == u"whose" && owned(to + 1)) {
            return true;
        }
        static const WordSet subordinators = wordSet(u"because as since that if when although though after once");
        if ((startsClause(from) || lowerIn(from - 1, subordinators)) && !last.possessive) {
            for (qsizetype k = to; k + 1 < m_words.size() && k < to + 12; ++k) {
                if ((m_words[k].capitalised && !owned(k))
                    || (k > to && closesClause(m_words[k - 1]) && m_text[m_words[k - 1].writtenEnd] != u',')) {
                    break;
                }
                if (lower(m_words[k]) == u"their" && owned(k + 1)) {
                    return true;
                }
            }
        }
        // "raise a PO for Sitwell", "quotes from Deskcraft", "scones from Salt & Barley", "supplied by Oakline",
        // "thanks for choosing Sparks & Co".
        static const WordSet dealtFrom = wordSet(
            u"quote quotes quotation invoice invoices order orders ordered delivery catering bought purchased "
            u"reminder receipt statement refund "
            u"snacks scones cakes pastries sandwiches buns bakes");
        static const WordSet dealtFor = wordSet(u"po invoice");
        static const WordSet dealtBy = wordSet(u"supplied delivered catered invoiced");
        static const WordSet dealtWith = wordSet(u"booked going go went sticking stick signed partnered");
        static const WordSet paying = wordSet(u"pay paid");
        if (from >= 2 && gapBefore(from) == u" "_qs && !m_words[from - 1].capitalised) {
            const QStringView before = lower(m_words[from - 1]);
            const Word& deal = m_words[from - 2];
            // The slot's noun or verb, with its capital where it opens the sentence ("Quotes from Bagsworth").
            const auto dealt = [&](const WordSet& set) {
                return (!deal.capitalised || deal.sentenceStart) && set.contains(key(deal));
            };
            if ((before == u"from" && dealt(dealtFrom)) || (before == u"by" && dealt(dealtBy))
                || (before == u"for" && dealtFor.contains(key(deal)))
                || (before == u"with" && endsInCommonWord && dealt(dealtWith))
                || (before == u"choosing" && lower(deal) == u"for")) {
                return true;
            }
        }
        // People are paid and booked with too ("pay Hyacinth", "booked with Nazanin"): a firm's name there ends in a
        // common word.
        if (endsInCommonWord && from >= 1 && gapBefore(from) == u" "_qs && !m_words[from - 1].capitalised
            && paying.contains(key(m_words[from - 1]))) {
            return true;
        }
        // "can Boxwell supply", "Oakline stocks the desks".
        static const WordSet supplying = wordSet(u"supply supplies supplied stocks sells caters quoted");
        if (!last.possessive && to < m_words.size() && gapBefore(to) == u" "_qs && lowerIn(to, supplying)
            && (!first.sentenceStart || noWords(from, to) || endsInCommonWord)) {
            return true;
        }
        return movesPremises(from, to, endsInCommonWord);
    }

    /// "Glowworm Signs have moved: now …", "Lantern Yoga is moving from 22 Orange Street": a name of common words that
    /// has moved, or is moving, and says where from or to, is a firm's that moved premises; someone who moves house
    /// goes by a name the lists know as theirs, which never reaches here.
    bool movesPremises(qsizetype from, qsizetype to, bool endsInCommonWord) const
    {
        if (to + 1 >= m_words.size() || m_words[to - 1].possessive
            || !(endsInCommonWord || noWords(from, to) || joinedByAmpersand(from, to))) {
            return false;
        }
        static const WordSet auxiliaries = wordSet(u"has have had is are was were");
        static const WordSet moving = wordSet(u"moved moving relocated relocating");
        static const WordSet where = wordSet(u"to from into out now again upstairs downstairs premises");
        qsizetype k = to;
        if (!m_words[k].capitalised && auxiliaries.contains(key(m_words[k])) && !closesClause(m_words[k])) {
            ++k;
        }
        if (k >= m_words.size() || m_words[k].capitalised || !moving.contains(key(m_words[k]))
            || m_words[k].start - m_words[k - 1].writtenEnd != 1) {
            return false;
        }
        const qsizetype after = m_words[k].writtenEnd;
        const bool saysWhere = (after < m_text.size() && m_text[after] == u':')
            || (k + 1 < m_words.size() && !m_words[k + 1].capitalised && where.contains(key(m_words[k + 1]))
                && !closesClause(m_words[k]));
        // Premises have a number in their address ("Unit 4", "2nd Floor", "22 Orange Street"); a meeting, a team or a
        // button moves to a day, a floor or a menu.
        for (qsizetype n = k + 1; saysWhere && n < m_words.size() && n <= k + 8; ++n) {
            if (m_words[n].text.front().isDigit()) {
                return true;
            }
            if (closesClause(m_words[n])) {
                break;
            }
        }
        return false;
    }

    /// "Quorbix invoiced us twice", "Atlassian raised its prices", "she joined Brackwell in 2021": what only a firm
    /// does to its customers, the prices and staff only a firm has, and the one people join to work for, name a firm
    /// no list knows.
    bool actsAsAFirm(qsizetype from, qsizetype to) const
    {
        const Word& last = m_words[to - 1];
        // "I've refunded", "We'll bill": a pronoun and its verb, which no firm's name is.
        static const Endings contractions { u"'ve"_qs, u"’ve"_qs, u"'ll"_qs, u"’ll"_qs, u"'re"_qs, u"’re"_qs, u"'d"_qs,
            u"’d"_qs, u"'m"_qs, u"’m"_qs };
        if (contractions.any(lower(m_words[from]))) {
            return false;
        }
        const auto next = [this](qsizetype k) -> const Word* {
            return k + 1 < m_words.size() && !m_words[k + 1].capitalised
                    && m_words[k + 1].start - m_words[k].writtenEnd == 1
                ? &m_words[k + 1]
                : nullptr;
        };
        if (startsClause(from) && !last.possessive && !m_profile->determiners.contains(key(m_words[from]))) {
            static const std::array<WordSet, languageCount> billings = { wordSet(u"invoiced invoices billed "
                                                                                 u"overcharged undercharged refunded"),
                wordSet(u"rechnete"), wordSet(u"facture facturé"), wordSet(u"facturó factura") };
            const WordSet& billing = billings[std::size_t(m_language)];
            static const WordSet clitics = wordSet(u"us me nos me nous m'a nous uns mir");
            const Word* verb = next(to - 1);
            if (verb && clitics.contains(key(*verb))) {
                verb = next(to);
            }
            if (verb && billing.contains(key(*verb))) {
                return true;
            }
            // "Atlassian raised its prices": a firm's own prices, fees and staff.
            static const WordSet firmsOwn = wordSet(u"prices price fees rates tariffs staff workforce headquarters "
                                                    u"offices profits shares");
            const Word* its = verb ? next(to) : nullptr;
            const Word* owned = its && lower(*its) == u"its" ? next(to + 1) : nullptr;
            if (m_language == english && owned && firmsOwn.contains(key(*owned))) {
                return true;
            }
        }
        // "She joined Brackwell in 2021", "he joins Ironbridge next month": one joins a firm; "joined Sarah for lunch"
        // is someone's name, which the lists know.
        static const WordSet joining = wordSet(u"joined joins joining");
        return m_language == english && from >= 1 && !m_words[from - 1].capitalised
            && joining.contains(key(m_words[from - 1])) && !last.possessive && noWords(from, to);
    }

    /// "l'association Les Amis du Vieux Lavoir", "chez Les Délices de Margaux", "la peña Los Amigos del Vino", "at The
    /// Wheatsheaf": after the kind of a firm or club, or the preposition a firm follows, an article with its capital
    /// opens the name, which keeps it; a heading gives every article its capital.
    /// "la banda Los Tejones", "le groupe de jazz… la ferme Les Trois Chênes": in French and Spanish a noun after
    /// its own article, in lower case, names the kind of what a capitalised article then opens, whatever kind it is;
    /// a town's kind says a place follows ("el barrio El Carmen"), which the place cues read.
    bool nounBeforeArticle(qsizetype k) const
    {
        if ((m_language != french && m_language != spanish) || k < 1) {
            return false;
        }
        static const WordSet articles = wordSet(u"la le les el los las un una une al del au du des");
        const Word& noun = m_words[k];
        const Word& article = m_words[k - 1];
        return (!article.capitalised || article.sentenceStart) && articles.contains(key(article))
            && noun.text.size() >= 3 && !isStop(noun) && !m_profile->placeCues.contains(key(noun))
            && !m_profile->connectors.contains(key(noun)) && m_words[k + 1].start - noun.writtenEnd == 1
            && noun.start - article.writtenEnd == 1;
    }

    bool articleOpensFirm(qsizetype k) const
    {
        if (k < 1 || k + 1 >= m_words.size() || !m_profile->capitalsMarkNames) {
            return false;
        }
        // "the social is at The Wheatsheaf", "the gig at The Boat Shed": English gives a pub or a venue its article
        // with a capital.
        static const WordSet openers = wordSet(u"les la le los las el the");
        const Word& article = m_words[k];
        const Word& cue = m_words[k - 1];
        if (m_language == english && article.capitalised && lower(article) == u"the" && theOpensName(k)) {
            return true;
        }
        return article.capitalised && !article.sentenceStart && openers.contains(key(article)) && !cue.capitalised
            && (m_profile->organizationCues.contains(key(cue)) || m_profile->organizationPrepositions.contains(key(cue))
                || nounBeforeArticle(k - 1) || kindDescribedBefore(k - 1))
            && m_words[k + 1].capitalised && !isStop(m_words[k + 1]) && !inHeading(k, k + 2);
    }

    /// "la panadería ecológica La Espiga", "el taller de cerámica El Torno", "el club de remo Los Delfines": Spanish
    /// says what a shop, a workshop or a club does after its kind, in an adjective or with "de" and a word, before the
    /// article its name opens with. A room or a centre so described is no firm ("la sala de reuniones La Nave").
    /// French writes the same, but names its papers, guides and ranges so too ("le guide de voyage Le Routard").
    bool kindDescribedBefore(qsizetype k) const
    {
        if (m_language != spanish || k < 1 || m_words[k].capitalised) {
            return false;
        }
        qsizetype at = k - 1;
        static const WordSet of = wordSet(u"de d");
        if (at >= 1 && !m_words[at].capitalised && of.contains(key(m_words[at]))) {
            --at;
        } else if (!looksLikeAdjective(m_words[k])) {
            return false;
        }
        static const WordSet rooms = wordSet(u"sala salle salon bureau despacho centre centro");
        const Word& kind = m_words[at];
        for (qsizetype w = at; w < k; ++w) {
            const QChar after = m_text[m_words[w].writtenEnd];
            if (!joinable(m_text, m_words[w].writtenEnd, m_words[w + 1].start) && !isApostrophe(after)) {
                return false;
            }
        }
        return (!kind.capitalised || kind.sentenceStart || opensTextLine(at)) && !rooms.contains(key(kind))
            && (m_profile->organizationCues.contains(key(kind)) || organizationHeads().contains(key(kind))
                || isOrganizationHead(key(kind), false));
    }

    /// "The Velvet Pylons play The Cellar Bar", "Venue: The Old Corn Exchange", "Menu at The Hare & Hound": English
    /// writes "the" with a capital inside a sentence only as the first word of a name, a band's, a pub's or a venue's;
    /// after a label's colon, where any sentence may start, only before two capitalised words or more. A heading gives
    /// every word its capital, unless its small words keep theirs; a team ("Regards, The Finance Team"), a firm's thing
    /// ("The Dyson") and what a quotation names stay apart.
    bool theOpensName(qsizetype k) const
    {
        const Word& article = m_words[k];
        qsizetype end = k + 1;
        while (end < m_words.size() && continues(end)) {
            ++end;
        }
        if (end == k + 1 || isStop(m_words[k + 1]) || m_words[end - 1].possessive || namesATeam(k + 1, end)) {
            return false;
        }
        const QStringView gap
            = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, article.start - m_words[k - 1].writtenEnd);
        const bool afterColon = article.sentenceStart && gap.contains(u':') && !gap.contains(u'\n');
        if (article.sentenceStart ? !afterColon || end - k < 3 : m_words[k - 1].capitalised && !commaBefore(k)) {
            return false;
        }
        if (end - k == 2 && m_lexicon.organizations.contains(key(m_words[k + 1]))) {
            return false;
        }
        return !inHeading(k, end) || (!m_words[k - 1].capitalised && !article.sentenceStart);
    }

    /// Whether the names listed from word `k` on, each after a comma or "and", are then said to be rooms: "Rose, Daisy
    /// and Heather are the meeting rooms", "Turing is the small room".
    bool saidToBeRooms(qsizetype k) const
    {
        if (m_language != english) {
            return false;
        }
        while (k + 1 < m_words.size() && m_words[k + 1].capitalised
            && (commaBefore(k + 1) || (lower(m_words[k]) == u"and" && !m_words[k].capitalised))) {
            k += commaBefore(k + 1) ? 1 : 2;
            while (k < m_words.size() && k > 0 && m_words[k].capitalised && continues(k)) {
                ++k;
            }
        }
        if (k < m_words.size() && lower(m_words[k]) == u"and" && k + 1 < m_words.size() && m_words[k + 1].capitalised) {
            k += 2;
        }
        // "are in the meeting room" is where people are; "are the meeting rooms" what the names are.
        static const WordSet being = wordSet(u"is are");
        if (k + 1 >= m_words.size() || !being.contains(key(m_words[k]))
            || !m_profile->determiners.contains(key(m_words[k + 1]))) {
            return false;
        }
        static const WordSet rooms = wordSet(u"room rooms");
        for (qsizetype r = k + 1; r < m_words.size() && r <= k + 6 && !m_words[r].sentenceStart; ++r) {
            if (rooms.contains(key(m_words[r]))) {
                return true;
            }
        }
        return false;
    }

    /// Whether word `k` stands on a line a shopping list's label opens, after the label's colon.
    bool onShoppingList(qsizetype k) const
    {
        // Asked of every name found: only an item, after the label's colon, a comma or a conjunction, is looked for.
        static const WordSet joining = wordSet(u"and und et y e");
        const qsizetype gapStart = k > 0 ? m_words[k - 1].writtenEnd : 0;
        const bool item = commaBefore(k)
            || (k > 0 && !m_words[k - 1].capitalised && joining.contains(key(m_words[k - 1])))
            || indexOfChar(QStringView(m_text).first(m_words[k].start), u':', gapStart) >= 0;
        if (!item) {
            return false;
        }
        // A list is a line of a few hundred characters at most: the walk back to its start stops there, so that
        // long text without line breaks costs nothing more.
        const qsizetype start = m_words[k].start;
        qsizetype lineStart = start;
        while (lineStart > 0 && m_text[lineStart - 1] != u'\n' && start - lineStart < 300) {
            --lineStart;
        }
        if (lineStart > 0 && m_text[lineStart - 1] != u'\n') {
            return false;
        }
        const qsizetype colon
            = indexOfChar(QStringView(m_text).first(std::min(start, lineStart + 25)), u':', lineStart);
        if (colon < 0) {
            return false;
        }
        static const QStringList labels
            = { u"shopping"_qs, u"shopping list"_qs, u"einkaufszettel"_qs, u"einkaufsliste"_qs, u"liste de courses"_qs,
                  u"courses"_qs, u"lista de la compra"_qs, u"lista de compras"_qs };
        return labels.contains(QStringView(m_text).sliced(lineStart, colon - lineStart).trimmed().toString().toLower());
    }

    /// Whether word `k` follows, at most two words on, the words a mail program opens its signing line with.
    bool sentFromDevice(qsizetype k) const
    {
        static const WordSet sent = wordSet(u"sent envoyé enviado gesendet");
        static const WordSet from = wordSet(u"from de desde von");
        static const WordSet devices = wordSet(u"my mon ma mi meinem meiner");
        qsizetype at = k - 1;
        if (at >= 0 && devices.contains(key(m_words[at]))) {
            --at;
        }
        return at >= 1 && from.contains(key(m_words[at])) && sent.contains(key(m_words[at - 1]))
            && m_words[at - 1].capitalised && opensLine(at - 1);
    }

    /// Whether a colon follows word `k - 1`, blanks aside: the run before it is a label's.
    bool labelEndsAt(qsizetype k) const
    {
        qsizetype at = m_words[k - 1].writtenEnd;
        while (at < m_text.size() && (m_text[at] == u' ' || m_text[at] == u'\u00a0' || m_text[at] == u'\u202f')) {
            ++at;
        }
        return at < m_text.size() && m_text[at] == u':';
    }

    /// Whether a capitalised word that no list knows is the plural of a common word of the text's language, of
    /// seven letters or more: "Settings", "Blankets", "Matemáticas".
    bool pluralOfCommonWord(const Word& w) const
    {
        const QStringView word = lower(w);
        if (word.size() < 7 || !word.endsWith(u's')
            || !commonWordsOnly(qsizetype(&w - m_words.begin()), qsizetype(&w - m_words.begin()) + 1)) {
            return false;
        }
        static const std::array<quint8, languageCount> common = { englishWord, germanWord, frenchWord, spanishWord };
        const quint8 wanted = common[std::size_t(m_language)];
        return (WordDictionary::shipped().spellings(word.chopped(1)) & wanted)
            || (m_language == spanish && spanishForm(word));
    }

    /// Whether word `k` stands in an item a count and a multiplication sign open ("2 × Chunky in Storm"), up to the
    /// comma, colon or line break before it.
    bool countedItem(qsizetype k) const
    {
        // Asked of every name found, and most texts count nothing with a multiplication sign.
        if (m_mayCountItems < 0) {
            m_mayCountItems = mayCountItems(m_text) ? 1 : 0;
        }
        if (m_mayCountItems == 0) {
            return false;
        }
        // A receipt parts its items with a middle dot or a bar too ("Bikes · 2 × Brompton service").
        const auto endsItem = [](QChar c) {
            switch (c.unicode()) {
            case u'\u00b7':
            case u'\u2022':
            case u'|':
            case u',':
            case u';':
            case u':':
            case u'.':
            case u'!':
            case u'?':
            case u'\n':
                return true;
            default:
                return false;
            }
        };
        const qsizetype start = m_words[k].start;
        qsizetype at = start;
        // An item is short: the walk back to its start stops after a few words.
        while (at > 0 && start - at < 40 && !endsItem(m_text[at - 1])) {
            --at;
        }
        if (at > 0 && !endsItem(m_text[at - 1])) {
            return false;
        }
        while (at < start && m_text[at].isSpace()) {
            ++at;
        }
        qsizetype digits = at;
        while (digits < start && m_text[digits].isDigit()) {
            ++digits;
        }
        if (digits == at || digits + 2 >= start) {
            return false;
        }
        qsizetype sign = digits < start && m_text[digits] == u' ' ? digits + 1 : digits;
        return (m_text[sign] == u'×' || ((m_text[sign] == u'x' || m_text[sign] == u'X') && sign > digits))
            && m_text[sign + 1] == u' ';
    }

    /// "Tolle Beratung im Laden", "Schnelle Lieferung, faire Preise": German gives an adjective its capital at a
    /// sentence's start, so a word the dictionary holds only in lower case, inflected, before a word that closes firms'
    /// names describes the service; "Müller Beratung" is a firm.
    bool kindDescribed(qsizetype from, qsizetype to) const
    {
        if (m_language != german || to - from != 2) {
            return false;
        }
        const Word& w = m_words[from];
        static const Endings inflected { u"e"_qs, u"er"_qs, u"es"_qs, u"en"_qs, u"em"_qs };
        const quint8 spellings = WordDictionary::shipped().spellings(key(w).hash);
        return !isKnownWord(w) && (spellings & germanWord) && !(spellings & germanNoun) && inflected.any(lower(w));
    }

    /// Whether word `from` follows "on" and a verb of hosting or running a few words before it.
    bool hostedOn(qsizetype from) const
    {
        if (m_language != english || from < 2 || m_words[from - 1].capitalised || lower(m_words[from - 1]) != u"on") {
            return false;
        }
        static const WordSet hosting
            = wordSet(u"host hosts hosted hosting run runs running ran deploy deploys deployed "
                      u"deploying live lives built build store stores stored");
        for (qsizetype k = from - 2; k >= 0 && k >= from - 4 && !m_words[k].capitalised; --k) {
            if (hosting.contains(key(m_words[k]))) {
                return true;
            }
        }
        return false;
    }

    /// "Our wholesaler, Dunmore Seafoods, …", "our choir, the Ashby Harmonics", "unser Chor, der Liederkranz
    /// Oberweier": the kind of firm or club one has, then its name after a comma, an article between them or not.
    /// A given name there is a person's ("our caterer, Janet"), and a run of common words a description.
    bool namedAfterItsKind(qsizetype from, qsizetype to) const
    {
        static const WordSet possessives = wordSet(u"our my your their his her unser unsere unseren unserem mein "
                                                   u"meine ihr ihre notre nos votre mon ma nuestro nuestra mi su");
        const Lexicon& l = m_lexicon;
        // Asked of every run of capitals, nearly none of which follows a comma or an article after one.
        if (from < 2 || to - from > 4 || m_words[from].sentenceStart) {
            return false;
        }
        qsizetype k = from - 1;
        if (!commaBefore(from)) {
            if (!commaBefore(k) || m_words[k].capitalised || !articles().contains(key(m_words[k]))) {
                return false;
            }
            --k;
        }
        if (k < 1) {
            return false;
        }
        const Word& kind = m_words[k];
        const Word& owner = m_words[k - 1];
        if ((kind.capitalised && m_profile->capitalsMarkNames) || !m_profile->organizationCues.contains(key(kind))
            || !possessives.contains(key(owner))) {
            return false;
        }
        const WordKey& first = key(m_words[from]);
        return ((!(l.given.contains(first) && !l.givenWords.contains(first)) && !looksLikePerson(from, to))
                   || pluralOfCommonWordClosing(from, to))
            && !commonWordsOnly(from, to) && !l.places.contains(phrase(from, to));
    }

    /// "the Ashby Singers", "the Marlow Harmonics": a run of two words or more closed by the plural of a common word
    /// that is no surname names a group, though its first word is a given name.
    bool pluralOfCommonWordClosing(qsizetype from, qsizetype to) const
    {
        const Word& last = m_words[to - 1];
        const QStringView word = lower(last);
        if (to - from < 2 || last.possessive || word.size() < 5 || !word.endsWith(u's')
            || m_lexicon.family.contains(key(last)) || m_lexicon.given.contains(key(last))
            || m_lexicon.family.contains(word.chopped(1))) {
            // "the Ashby Smiths" are a household, by its surname in the plural.
            return false;
        }
        static const std::array<quint8, languageCount> common = { englishWord, germanWord, frenchWord, spanishWord };
        const quint8 wanted = common[std::size_t(m_profile - profiles().data())];
        return (WordDictionary::shipped().spellings(word.chopped(1)) & wanted) != 0;
    }

    /// "Greenlow Vets", "Tamar Valley Cardiology", "Holloway Tennis Club", "Dunmore Seafoods": the kinds of small
    /// firm, practice, school, club and charity office text names by a place or an owner before what they do. The
    /// same words close what a department or a heading is called ("Customer Care", "Upcoming Events", "the Tennis
    /// Club"), so a common word of the language alone before them names nobody's firm.
    static const WordSet& smallFirmKinds()
    {
        static const WordSet kinds = wordSet(
            // Practices of the health and care trades.
            u"Care Cardiology Dermatology Orthodontics Podiatry Chiropody Chiropractic Osteopathy Physio Audiology "
            u"Optometrists Chemists Dentistry Dentists Surgery Hospice Vets Nursery Nurseries Preschool Pre-School "
            u"Counselling Therapies Wellbeing Fitness Gym Yoga Pilates "
            // Schools, clubs, choirs, theatres and charities.
            u"Primary Tutors Tuition Club Choir Chorus Chorale Singers Orchestra Players Theatre Rescue Sanctuary "
            u"Foodbank Housing United "
            // Shops, trades and services.
            u"Lets Letting Rentals Realty Freight Couriers Deliveries Storage Bakehouse Bakers Butchers Fishmongers "
            u"Greengrocers Grocers Seafoods Seafood Provisions Deli Delicatessen Patisserie Creamery Dairy Roasters "
            u"Tearoom Tearooms Kitchen Kitchens Grill Diner Pizzeria Takeaway Inn Tavern Brasserie Insights Hire "
            u"Autos Garage Tyres Taxis Cars Travel Tours Holidays Events Agents Florists Jewellers Tailors Barbers "
            u"Salon Spa Gallery Bookshop Stores Wholesale Wholesalers Electrics Plumbers Decorators Carpentry "
            u"Fencing Paving Drainage Groundworks Landscapes Kennels Cattery Grooming Consultants Consultancy "
            u"Advisors Advisers Accountancy Bookkeeping Mortgages Wealth Investments Brokers Lending Cleaners "
            u"Laundry Electronics Computers Printers Glass Solar Renewables Developments Property Apparel Clothing "
            u"Textiles Furniture Carpets Windows Bathrooms Timber Steel Metals Vineyard Distillers Collective "
            u"Outdoor Outdoors "
            // Printers, studios, makers and the trades of a high street, and the societies a street or a hobby has.
            u"Press Print Printing Prints Studio Hosting Hub Flowers Yarns Wools Crafts Parcels Cycles Bikes Books "
            u"Records Photography Bistro Café Cafe Coffee Canteen Cellars Wines Ales Guesthouse Hostel Society "
            u"Association Playgroup Clinic Pets Aquatics Butchery Gifts Boutique Emporium Outfitters Merchants Beauty "
            u"Nails Hairdressers Glazing Scaffolding Tiling Flooring Upholstery Cleaning Gardening Coaches Skips "
            // The trades that serve offices and homes, and the places that put guests up ("Brackwater Payroll",
            // "Kestrel Fibre", "Glenmoor Lodge").
            u"Payroll Uniforms Workwear Fibre Broadband Recruitment Staffing Catering Caterers Packaging Signs Signage "
            u"Locksmiths Glaziers Fabrications Lodge Cottages Retreats Campsite Caravans Motorhomes Removals Cabs "
            u"Footwear Shoes Knitwear Homeware Hardware Furnishings Fabrics Lighting Paints Tiles Data Leisure "
            u"Highways Cartons Shipping Freight Couriers Movers "
            // Trades more of a high street's small firms close their names with ("Harrow Tailoring", "Acorn
            // Montessori", "Holt Legal").
            u"Tailoring Legal Montessori Childcare Aesthetics Physiotherapy Osteopaths "
            u"Plastering Plasterers Brickwork Driveways Ceramics Pottery Jewellery Eyewear Brewing Roastery "
            u"Confectionery Chocolates Hampers Translations Tutoring Upholsterers Garages "
            // Shops, workshops and clubs of a town's side streets; what a shop sells by the piece ("Winter Knits",
            // "Coffee Makers") names its goods, not its maker.
            u"Taproom Smokehouse Chippy Fishbar Larder Farmshop Orchards Blooms Florals Floristry Botanicals "
            u"Apothecary Antiques Reclamation Salvage Glassworks Ironworks Metalwork Woodworks Alterations "
            u"Launderette Laundrette Cobblers Aerials Guitars Pianos Hobbies Barbershop Lashes Brows Tanning "
            u"Optical Stables Equestrian Saddlery Poultry Grocery Wholefoods Organics Guttering Boilers Notaries "
            u"Karate Judo Crossfit Runners Rowing Kayaks Glamping Lodges "
            // The partnerships, guilds and practices that join trades or professionals under one name.
            u"Partnership Alliance Guild Practice Federation "
            // The sport a club plays ("Rezé Handball", "Morteau Rugby").
            u"Handball Basket Rugby Football Volley Hockey Cricket Netball "
            // What a town's or a school's sports club is called after ("Ringwood Rovers", "Thornbury Tigers").
            u"Rovers Rangers Wanderers Harriers Athletic Albion Tigers Lions Eagles Hawks Falcons Wolves Bears "
            u"Sharks Panthers Dragons Warriors Titans Raiders Strikers");
        return kinds;
    }

    /// The kinds of small firm that close nothing but a firm's name: a department, a page or a club's section is never
    /// called an inn or a tearoom, so one word of the language before them names the firm too ("the Millrace Inn",
    /// "Bramble Tearooms"), where "the Tennis Club" and "Customer Care" stay.
    static const WordSet& firmOnlyKinds()
    {
        static const WordSet kinds = wordSet(
            u"Inn Tavern Brasserie Pizzeria Bistro Guesthouse Hostel Deli Delicatessen Patisserie Tearoom Tearooms "
            u"Takeaway Bakehouse Bakers Butchers Fishmongers Greengrocers Florists Jewellers Tailors Barbers Vets "
            u"Dentists Chemists Optometrists Kennels Cattery Roasters Creamery Distillers Vineyard Emporium Outfitters "
            u"Hairdressers Plumbers Decorators Upholstery Glazing Scaffolding");
        return kinds;
    }

    bool closesSmallFirm(qsizetype from, qsizetype to) const
    {
        // "Smile Studio Keswick", "Brindmoor Vets Ashbourne": the town a firm's branch is in may close its name.
        if (to - from >= 3 && m_language == english && m_lexicon.places.contains(key(m_words[to - 1]))
            && !m_words[to - 1].possessive && smallFirmKinds().contains(m_words[to - 2].text)
            && !m_lexicon.places.contains(phrase(from, to))) {
            --to;
        }
        if (!m_profile->capitalsMarkNames || to - from < 2 || !smallFirmKinds().contains(m_words[to - 1].text)) {
            return false;
        }
        // "Anna Care", "Tom Cars": a given name before one such word is someone's name and the surname it also is.
        const Lexicon& l = m_lexicon;
        const WordKey& first = key(m_words[from]);
        if (to - from == 2 && l.given.contains(first) && !l.givenWords.contains(first)) {
            return false;
        }
        if (!commonWordsOnly(from, to - 1)) {
            return true;
        }
        // "Little Acorns Nursery", "Wild Sorrel Flowers": two words or more before the kind name a firm, where one
        // names a department ("Customer Care") and an article a club's or a page's kind ("the Tennis Club"); so does
        // one word where an order comes from it or one calls it ("call Harbour Print", "from Hedgerow Yarns").
        static const WordSet contacted = wordSet(
            u"from call called calling ring rang phone phoned email emailed contact contacted chase chased chasing");
        const bool afterArticle
            = from > 0 && !m_words[from - 1].capitalised && m_profile->determiners.contains(key(m_words[from - 1]));
        if (to - from == 2 && firmOnlyKinds().contains(m_words[to - 1].text)) {
            return !departments().contains(first) && !m_lexicon.neverNames.contains(first);
        }
        if (to - from == 2) {
            // "thanks to Pennant Tailoring", "the figures for Tidewater Insights": after a preposition, a word and
            // a trade name the firm, where a page or a feature is opened, seen or clicked ("see Upcoming Events") and
            // a participle says what the things are ("Upcoming Events", "Saved Prints").
            static const WordSet prepositions = wordSet(u"for at to with from by since of about via than");
            const QStringView opening = lower(m_words[from]);
            const bool afterLowerWord = from > 0 && !m_words[from - 1].capitalised
                && m_words[from].start - m_words[from - 1].writtenEnd == 1 && !endsIn(opening, u"ing"_qs)
                && !endsIn(opening, u"ed"_qs);
            return m_language == english && from > 0
                && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
                && (contacted.contains(key(m_words[from - 1])) || (afterLowerWord && !afterArticle))
                && !namesATeam(from, to) && !m_words[from].sentenceStart && !departments().contains(first)
                && !m_lexicon.neverNames.contains(first);
        }
        return !departments().contains(first) && !afterArticle;
    }

    /// "Frutas Frescas", "Autos Usados", "Estudio Preliminar": a Spanish trade before an adjective names the goods or
    /// the work, where "Autos Medina" names the owner.
    bool goodsDescribed(qsizetype from, qsizetype to) const
    {
        static const WordSet trades = wordSet(u"autos estudio conservas muebles maderas recambios neumáticos viajes "
                                              u"frutas aceites cafetería");
        if (to - from != 2 || !trades.contains(key(m_words[from]))) {
            return false;
        }
        // Adjectives by their endings; "-al" is left out, which Basque and Spanish surnames end in ("Ormazábal").
        static const Endings adjectives { u"os"_qs, u"as"_qs, u"ico"_qs, u"ica"_qs, u"ivo"_qs, u"iva"_qs, u"ado"_qs,
            u"ada"_qs, u"ido"_qs, u"ida"_qs, u"ble"_qs, u"ar"_qs };
        const Word& next = m_words[from + 1];
        return !isKnownWord(next) && adjectives.any(lower(next));
    }

    /// Whether the lower-case words `from` to `to` are one conjunction ("und" in "Schmidt und Partner").
    bool particlesOnlyConjunction(qsizetype from, qsizetype to) const
    {
        static const WordSet conjunctions = wordSet(u"und and et y e");
        return to - from == 1 && conjunctions.contains(key(m_words[from]));
    }

    /// "Brackwell Print & Mail", "Ashby & Lunt", "Marks & Spencer": an ampersand between names joins a firm's,
    /// though no legal form closes it. Two given names are two people ("Anna & Tom"), and the words a heading or a
    /// department joins are neither ("Health & Safety", "Sales & Marketing", "Terms & Conditions").
    /// "Tony the Tiger", "Bob the Builder": a name with its epithet is a character's; "Mario and Luigi stickers", "an
    /// Elsa costume": a name before the goods made of characters is one. Someone's own things take a possessive
    /// ("Sarah's stickers").
    bool namesACharacter(qsizetype from, qsizetype to) const
    {
        const Lexicon& l = m_lexicon;
        const Word& last = m_words[to - 1];
        if (last.possessive) {
            return false;
        }
        if (to - from == 1 && to + 1 < m_words.size() && m_language == english) {
            const Word& epithet = m_words[to + 1];
            const QStringView gap = QStringView(m_text).sliced(last.writtenEnd, epithet.start - last.writtenEnd);
            if (gap == u" the " && epithet.capitalised && !isStop(epithet) && !isKnownWord(epithet)
                && !isSuffix(epithet) && !isHeadWord(epithet)) {
                return true;
            }
        }
        static const WordSet goods = wordSet(
            u"sticker stickers plush plushie plushies toy toys figurine figurines figure figures costume costumes "
            u"mug mugs poster posters t-shirt t-shirts hoodie hoodies lunchbox keyring keyrings cosplay merch "
            u"merchandise cartoon cartoons peluche peluches figurine figurines déguisement autocollants pegatinas "
            u"disfraz muñeco muñecos aufkleber plüschtier kostüm cake cakes");
        static const WordSet conjunctions = wordSet(u"and or und oder et ou y o");
        // The list of single names this one belongs to runs on to its last member.
        qsizetype end = to;
        while (to - from == 1 && end + 1 < m_words.size() && !m_words[end].capitalised
            && conjunctions.contains(key(m_words[end])) && m_words[end + 1].capitalised
            && l.given.contains(key(m_words[end + 1])) && !m_words[end + 1].possessive
            && (end + 2 >= m_words.size() || !m_words[end + 2].capitalised)) {
            end += 2;
        }
        // "un gâteau Pat' Patrouille", "una tarta de Bob Esponja": French and Spanish name the goods first. After "de"
        // the goods may be someone's ("la tarta de Lucía", "el disfraz de Lucía Pérez").
        static const WordSet goodsFirst = wordSet(u"gâteau gâteaux déguisement déguisements peluche peluches "
                                                  u"figurine figurines autocollants tarta tartas pastel disfraz "
                                                  u"disfraces muñeco muñecos pegatinas");
        if ((m_language == french || m_language == spanish) && from >= 1) {
            const bool of = from >= 2 && !m_words[from - 1].capitalised && lower(m_words[from - 1]) == u"de";
            const bool someones = of
                && ((to - from == 1 && l.given.contains(key(m_words[from])))
                    || (to - from >= 2 && l.family.contains(key(last))));
            const qsizetype noun = of ? from - 2 : from - 1;
            if (!someones && !m_words[noun].capitalised && goodsFirst.contains(key(m_words[noun]))) {
                return true;
            }
        }
        const qsizetype lastMember = end - 1;
        return end < m_words.size() && !m_words[end].capitalised && goods.contains(key(m_words[end]))
            && m_words[end].start - m_words[lastMember].writtenEnd == 1 && !m_words[lastMember].possessive;
    }

    /// Whether " & " stands between words `k` and `k + 1`.
    bool ampersandBetween(qsizetype k, qsizetype next) const
    {
        const QStringView gap
            = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[next].start - m_words[k].writtenEnd);
        return gap == u" & ";
    }

    /// Whether a run of words joined by an ampersand holds a word that is no given name: "Health & Safety" and
    /// "Ashby & Lunt" are no one's name, "Anna & Tom" are two people's.
    bool ampersandJoinsNoPeople(qsizetype from, qsizetype to) const
    {
        bool ampersand = false;
        bool allGiven = true;
        for (qsizetype k = from; k < to; ++k) {
            ampersand = ampersand || (k > from && ampersandBetween(k - 1, k));
            allGiven
                = allGiven && m_lexicon.given.contains(key(m_words[k])) && !m_lexicon.family.contains(key(m_words[k]));
        }
        return ampersand && !allGiven;
    }

    /// A word no list knows, shaped like a plural or an abstract noun ("Cats", "Prejudice", "Safety"): names of firms
    /// are made of names, and a title or a heading of such words.
    bool looksLikeCommonNoun(const Word& w) const
    {
        static const Endings endings { u"ness"_qs, u"ment"_qs, u"tion"_qs, u"sion"_qs, u"ity"_qs, u"ship"_qs, u"dom"_qs,
            u"ism"_qs, u"ance"_qs, u"ence"_qs, u"ice"_qs, u"ure"_qs, u"ty"_qs, u"th"_qs };
        const QStringView word = lower(w);
        return !isKnownWord(w) && word.size() > 3 && (word.endsWith(u's') || endings.any(word));
    }

    /// Whether the words `from` to `to` joined by an ampersand are all common nouns ("Fathers & Sons", "Cats & Dogs").
    bool commonNounsJoined(qsizetype from, qsizetype to) const
    {
        // "Sparks & Co", "Hooks & Co.": a legal form after the ampersand makes a firm of any words.
        static const WordSet forms = wordSet(u"co co. cie cie. company ltd ltd. inc inc. llp gmbh kg");
        if (forms.contains(key(m_words[to - 1]))) {
            return false;
        }
        return ampersandJoinsNoPeople(from, to)
            && std::all_of(m_words.begin() + from, m_words.begin() + to,
                [this](const Word& w) { return looksLikeCommonNoun(w) || isSuffix(w); });
    }

    bool joinedByAmpersand(qsizetype from, qsizetype to) const
    {
        // Asked of nearly every run of capitals, and nearly every one has no ampersand.
        bool ampersand = false;
        for (qsizetype k = from + 1; k < to && !ampersand; ++k) {
            ampersand = ampersandBetween(k - 1, k);
        }
        if (!ampersand) {
            return false;
        }
        static const WordSet headings = wordSet(u"health safety terms conditions questions answers pros cons tips "
                                                u"tricks news events food drink drinks arts crafts rules regulations "
                                                u"mergers acquisitions profit loss research development sales "
                                                u"marketing training learning leisure travel culture fashion beauty "
                                                u"home garden bed breakfast fish chips salt pepper rock roll black "
                                                u"white");
        for (qsizetype k = from; k < to; ++k) {
            const Word& w = m_words[k];
            if (w.text.size() < 2 || w.possessive || headings.contains(key(w)) || departments().contains(key(w))
                || m_lexicon.neverNames.contains(key(w))) {
                return false;
            }
        }
        return ampersandJoinsNoPeople(from, to) && !commonNounsJoined(from, to);
    }

    /// Whether the dictionaries hold word `w` only as an English proper name, with its capital, and as no common word
    /// of any language.
    bool properNameOnly(const Word& w) const
    {
        return WordDictionary::shipped().spellings(key(w).hash) == englishProperName && !spanishForm(lower(w));
    }

    /// The spellings the dictionaries give a word (`WordSpelling`), and for Spanish, whose list holds only the plain
    /// forms, those of the word a plural, a participle or a gerund comes from.
    quint8 spellingsOf(const Word& w) const
    {
        const quint8 spellings = WordDictionary::shipped().spellings(key(w).hash);
        return spellings == 0 && m_language == spanish && spanishForm(lower(w)) ? quint8(spanishWord) : spellings;
    }

    /// "Kassenwartin", "Jugendwartinnen", "Platzwartin": the word lists hold a German role in its masculine, and the
    /// feminine joins "-in" to it, a word like any other.
    static bool germanFeminine(QStringView word)
    {
        QStringView stem = word;
        if (endsIn(stem, u"innen"_qs)) {
            stem.chop(5);
        } else if (endsIn(stem, u"in"_qs)) {
            stem.chop(2);
        } else {
            return false;
        }
        return stem.size() >= 5 && (WordDictionary::shipped().spellings(stem) & germanNoun) != 0;
    }

    /// The kinds of French and Spanish agency whose name stands after them on its own; German writers count the
    /// kind that opens a name as the name's.
    static const WordSet& agencyKinds()
    {
        static const WordSet set = wordSet(u"agence agencia inmobiliaria gestoría");
        return set;
    }

    /// Whether the run closes with a legal form written short ("S.A.", "GmbH", "SARL").
    bool legalFormCloses(qsizetype from, qsizetype to) const
    {
        static const WordSet forms = wordSet(u"GmbH gGmbH AG KG OHG GbR UG e.V. eG SA S.A. SAS SARL SL S.L. SLU "
                                             u"S.L.U. S.A.U. S.Coop. EURL SCI");
        return to > from && forms.contains(m_words[to - 1].text);
    }

    /// The prepositions after which a German name with no article is mostly a firm's ("bei", "von", "mit").
    static const WordSet& germanFirmPrepositions()
    {
        static const WordSet set = wordSet(u"bei von mit");
        return set;
    }

    /// "Kaffee mit Hafermilch", "mit Frischhaltefolie abdecken", "20 Stück von Streuselkuchen": what German makes,
    /// covers or serves something with takes no article either, and its compound ends in the food or the stuff it
    /// is; a firm one deals "mit" is one that is met, phoned or worked with ("der Call mit Fahrwerk", "Umzug mit
    /// Kistenkönig").
    bool madeWithGermanGoods(qsizetype from, qsizetype to) const
    {
        static const Endings goods { u"kuchen"_qs, u"torte"_qs, u"torten"_qs, u"brot"_qs, u"brötchen"_qs,
            u"schnecke"_qs, u"schnecken"_qs, u"zucker"_qs, u"milch"_qs, u"mehl"_qs, u"glasur"_qs, u"füllung"_qs,
            u"creme"_qs, u"sahne"_qs, u"folie"_qs, u"kerne"_qs, u"kernen"_qs, u"saft"_qs, u"wurst"_qs, u"käse"_qs,
            u"butter"_qs, u"teig"_qs, u"soße"_qs, u"sauce"_qs, u"putz"_qs, u"farbe"_qs, u"lack"_qs, u"platten"_qs,
            u"papier"_qs, u"draht"_qs, u"öl"_qs, u"salz"_qs, u"tee"_qs, u"kaffee"_qs, u"haube"_qs };
        if (goods.any(lower(m_words[to - 1]), 3)) {
            return true;
        }
        if (lower(m_words[from - 1]) != u"mit") {
            return false;
        }
        static const std::array<QStringView, 24> partnering { u"telefon", u"gespr", u"sprech", u"sprach", u"besprech",
            u"treff", u"termin", u"call", u"meeting", u"vertrag", u"verhandel", u"koordin", u"klär", u"geklärt",
            u"arbeit", u"umzug", u"abrechnung", u"kooperation", u"vereinbar", u"abstimm", u"abgestimmt", u"zusammen",
            u"kontakt", u"absprache" };
        const auto partners = [&](qsizetype k) {
            const QStringView word = lower(m_words[k]);
            return std::any_of(partnering.begin(), partnering.end(), [word](QStringView p) {
                return word.startsWith(p);
            }) || word == u"abgesprochen";
        };
        // Back to the clause's start, past a date's dots ("Umzug am Samstag, 11. Juli mit …").
        for (qsizetype k = from - 2; k >= 0 && k >= from - 9; --k) {
            if (partners(k)) {
                return false;
            }
            const QStringView gap = gapAfter(k);
            if (indexOfChar(gap, u';') >= 0 || indexOfChar(gap, u'?') >= 0 || indexOfChar(gap, u'!') >= 0
                || indexOfChar(gap, u':') >= 0 || indexOfChar(gap, u'\n') >= 0) {
                break;
            }
        }
        for (qsizetype k = to; k < m_words.size() && k < to + 6; ++k) {
            if (partners(k)) {
                return false;
            }
            const QStringView gap = gapAfter(k);
            if (indexOfChar(gap, u'.') >= 0 || indexOfChar(gap, u';') >= 0 || indexOfChar(gap, u'?') >= 0
                || indexOfChar(gap, u'!') >= 0) {
                break;
            }
        }
        return true;
    }

    /// Whether the word lists hold a German noun in this form or in its plural or genitive: they hold many nouns
    /// only so ("Blicks", "Wiesen").
    static bool germanNounForm(QStringView part)
    {
        const WordDictionary& d = WordDictionary::shipped();
        if ((d.spellings(part) & germanNoun) != 0) {
            return true;
        }
        static const std::array<QStringView, 5> endings = { u"s", u"n", u"en", u"e", u"es" };
        QString form = part.toString();
        const qsizetype size = form.size();
        for (const QStringView ending : endings) {
            form.truncate(size);
            form += ending;
            if ((d.spellings(form) & germanNoun) != 0) {
                return true;
            }
        }
        return false;
    }

    /// "Elternabend", "Vorstandssitzung", "Sommerfest": German joins a meeting or a feast to whom it gathers or when,
    /// which no dictionary holds whole and every German noun capitalises, so it stands beside a club or after its
    /// label the way a firm's coined name does.
    bool namesAGermanMeeting(const Word& w) const
    {
        static const Endings meetings { u"sitzung"_qs, u"versammlung"_qs, u"besprechung"_qs, u"abend"_qs, u"treffen"_qs,
            u"konferenz"_qs, u"tagung"_qs, u"fest"_qs, u"feier"_qs };
        return m_language == german && w.capitalised && meetings.any(lower(w), 3);
    }

    /// Whether a German word no dictionary holds is two nouns it does hold, joined as German compounds join them,
    /// with or without the linking letters ("Tütenwerk", "Hafenkante", "Kistenkönig").
    static bool joinsTwoNouns(QStringView word)
    {
        const auto noun = [](QStringView part) {
            return germanNounForm(part);
        };
        for (qsizetype cut = 3; word.size() - cut >= 4; ++cut) {
            if (!noun(word.sliced(cut))) {
                continue;
            }
            const QStringView head = word.left(cut);
            if (noun(head) || (head.size() > 4 && (head.endsWith(u's') || head.endsWith(u'n')) && noun(head.chopped(1)))
                || (head.size() > 5 && head.endsWith(u"en") && noun(head.chopped(2)))) {
                return true;
            }
        }
        return false;
    }

    /// Whether each word of a German run is made up, as firms' names are: no dictionary holds it, and it is no
    /// surname the lists hold; a compound is made up when its last noun is and the whole is not ("Tütenwerk").
    /// Surnames compound too ("Kornmüller", "Ostermann"), so the endings of surnames make none.
    bool coinedGermanName(qsizetype from, qsizetype to) const
    {
        static const Endings surnameEnds { u"mann"_qs, u"müller"_qs, u"meier"_qs, u"maier"_qs, u"mayer"_qs, u"meyer"_qs,
            u"weber"_qs, u"bauer"_qs, u"berger"_qs, u"huber"_qs, u"hofer"_qs, u"schmidt"_qs, u"schneider"_qs,
            u"brock"_qs, u"beck"_qs };
        const WordDictionary& d = WordDictionary::shipped();
        for (qsizetype k = from; k < to; ++k) {
            const Word& w = m_words[k];
            if (!w.capitalised || w.initial || isTitle(w) || w.text.size() < 4 || m_lexicon.family.contains(key(w))
                || m_lexicon.given.contains(key(w)) || d.spellings(key(w).hash) != 0) {
                return false;
            }
            // "bei Klützow", "bei Jahreszahlung": near a town, or on the terms a noun names.
            static const Endings nounEnds { u"ung"_qs, u"heit"_qs, u"keit"_qs, u"schaft"_qs, u"tion"_qs, u"tät"_qs,
                u"nis"_qs, u"ismus"_qs };
            const QStringView word = lower(w);
            // A town's name no list holds reads like any coined word, but two common nouns joined without a town's
            // ending name a shop or a firm ("Hafenkante", "Kistenkönig"), as towns are seldom named so.
            if (surnameEnds.any(word, 2) || nounEnds.any(word, 2) || looksLikeGermanPlace(w)
                || (mayBeGermanTown(k) && !joinsTwoNouns(word) && !nounAfterAWordsStem(word))) {
                return false;
            }
        }
        return true;
    }

    /// Whether a German compound ends in a noun after the stem of any word, a verb's or an adjective's too
    /// ("Nagelwerk", "Zahlwerk", "Blauwal"): the word lists hold many nouns only in their compounds and plurals, so
    /// the head is known by the word it begins, where the last noun must be one they hold.
    static bool nounAfterAWordsStem(QStringView word)
    {
        const WordDictionary& d = WordDictionary::shipped();
        static constexpr quint8 german = germanWord | germanNoun;
        for (qsizetype cut = 4; word.size() - cut >= 4; ++cut) {
            if ((d.spellings(word.sliced(cut)) & germanNoun) == 0) {
                continue;
            }
            const QStringView head = word.left(cut);
            const QString stem = head.toString();
            if ((d.spellings(head) & german) != 0 || (d.spellings(QString(stem + u'n')) & germanWord) != 0
                || (d.spellings(QString(stem + u"en")) & germanWord) != 0) {
                return true;
            }
        }
        return false;
    }

    /// Whether every word of the run is a common word of the text's language that no name list knows: written in
    /// lower case in the language's dictionary, or a German noun. The names that are also words ("Rose", "Mark") are
    /// the lists', which their rules decide.
    bool commonWordsOnly(qsizetype from, qsizetype to) const
    {
        static const std::array<quint8, languageCount> common
            = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
        const quint8 wanted = common[std::size_t(m_language)];
        for (qsizetype k = from; k < to; ++k) {
            const Word& w = m_words[k];
            if (isKnownWord(w) || w.text.size() < 3) {
                return false;
            }
            const quint8 spellings = spellingsOf(w);
            if (!(spellings & wanted)) {
                return false;
            }
        }
        return true;
    }

    /// Whether a word is given names joined by hyphens, each a list's given name and no place's: "Mei-Ling",
    /// "Anne-Sophie", "Hans-Peter".
    bool givenNamesJoined(const Word& w) const
    {
        const QStringView text = w.text;
        if (indexOfChar(text, u'-') < 0 || m_lexicon.places.contains(key(w))
            || m_lexicon.worldPlaces.contains(key(w))) {
            return false;
        }
        int parts = 0;
        for (const QStringView part : text.split(u'-')) {
            // The key only views its text, so the lower-cased part must outlive it.
            const QString lowered = part.toString().toLower();
            const WordKey lowerPart = wordKey(lowered);
            if (part.size() < 2 || !part[0].isUpper() || !m_lexicon.given.contains(lowerPart)
                || m_lexicon.places.contains(lowerPart) || m_lexicon.worldPlaces.contains(lowerPart)) {
                return false;
            }
            ++parts;
        }
        return parts >= 2;
    }

    /// Whether every capitalised word of the run is a common word of the text's language, spelt as no proper name
    /// and known as no town, with only the language's particles between them ("Fleurs de Coquelicot", "Potager
    /// Malin"), and no list knows the run as a place.
    bool wordsAcrossParticles(qsizetype from, qsizetype to) const
    {
        static const std::array<quint8, languageCount> common
            = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
        const quint8 wanted = common[std::size_t(m_language)];
        int capitalised = 0;
        for (qsizetype k = from; k < to; ++k) {
            const Word& w = m_words[k];
            if (!w.capitalised && m_profile->connectors.contains(key(w))) {
                continue;
            }
            const quint8 spellings = spellingsOf(w);
            if (w.text.size() < 3 || !(spellings & wanted) || (spellings & (englishProperName | otherCapitalised)) != 0
                || m_lexicon.places.contains(key(w)) || m_lexicon.worldPlaces.contains(key(w))) {
                return false;
            }
            ++capitalised;
        }
        // "au Jardin des Plantes", "en la Playa de las Américas", "in Hackney Wick": a kind of place opening the name,
        // a landform's word or a town's ending in it names the place.
        const auto namesAPlace = [this](const Word& w) {
            return landforms().contains(key(w)) || openGrounds().contains(key(w));
        };
        if (kindsOfPlace().contains(key(m_words[from])) || hasEnglishTownEnding(m_words[to - 1])
            || std::any_of(m_words.begin() + from, m_words.begin() + to, namesAPlace)) {
            return false;
        }
        const WordKey joined = phrase(from, to);
        return capitalised >= 2 && !m_lexicon.places.contains(joined) && !m_lexicon.worldPlaces.contains(joined)
            && !m_lexicon.townsNamedByWords.contains(joined);
    }

    /// "in Pre-Sales", "moved to Follow-Up", "en Post-Venta": one word of the language's common words joined by
    /// hyphens, a prefix among them, is a team's, a stage's or a state's name. Towns joined so hold a name of their own
    /// ("Stratford-upon-Avon", "Saint-Malo") or are the lists'.
    bool commonWordsJoinedByHyphens(const Word& w) const
    {
        if (indexOfChar(w.text, u'-') < 0 || m_lexicon.places.contains(key(w)) || m_lexicon.worldPlaces.contains(key(w))
            || m_lexicon.townsNamedByWords.contains(key(w)) || m_lexicon.organizations.contains(key(w))) {
            return false;
        }
        static const std::array<quint8, languageCount> common
            = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
        static const WordSet prefixes = wordSet(u"pre post co re non self cross multi sub inter anti");
        const quint8 wanted = common[std::size_t(m_language)];
        int parts = 0;
        for (const QStringView part : lower(w).split(u'-')) {
            // The key only views its text, so the part must outlive it.
            const QString text = part.toString();
            const WordKey k = wordKey(text);
            const quint8 spellings = WordDictionary::shipped().spellings(k.hash);
            if (part.size() < 2 || m_lexicon.given.contains(k) || m_lexicon.family.contains(k)
                || m_lexicon.places.contains(k) || (spellings & (englishProperName | otherCapitalised)) != 0
                || !((spellings & wanted) != 0 || prefixes.contains(k))) {
                return false;
            }
            ++parts;
        }
        return parts >= 2;
    }

    /// Whether a run after a place's preposition is only common words of the text's language that name no town: none
    /// is also spelt as a proper name or known as a town, and no gazetteer knows the run as one ("en Mensuel", "in
    /// Priority Support", but "à Tulle", "in Hackney Wick"). Such runs name plans, states and queues. A single English
    /// or Spanish word is left to the other rules: villages and districts named by one such word that no list holds
    /// ("en Gracia") are as common there as screens.
    bool commonWordsNamingNoTown(qsizetype from, qsizetype to) const
    {
        if (to - from == 1 && commonWordsJoinedByHyphens(m_words[from])) {
            return true;
        }
        if (((m_language == english || m_language == spanish) && to - from == 1) || !commonWordsOnly(from, to)) {
            return false;
        }
        const bool properToo = std::any_of(m_words.begin() + from, m_words.begin() + to, [this](const Word& w) {
            return (WordDictionary::shipped().spellings(key(w).hash) & (englishProperName | otherCapitalised)) != 0
                || m_lexicon.places.contains(key(w)) || m_lexicon.townsNamedByWords.contains(key(w));
        });
        const WordKey joined = to - from == 1 ? key(m_words[from]) : phrase(from, to);
        return !properToo && !m_lexicon.townsNamedByWords.contains(joined) && !m_lexicon.places.contains(joined);
    }

    /// Whether every word of the run is written in lower case in one of the four languages' dictionaries, or is a
    /// German noun: a short text is often taken for another language than its own ("Diario, 2 de enero").
    bool commonWordsOfAnyLanguage(qsizetype from, qsizetype to) const
    {
        constexpr quint8 common = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
        return std::all_of(m_words.begin() + from, m_words.begin() + to, [this](const Word& w) {
            return !isKnownWord(w)
                && ((WordDictionary::shipped().spellings(key(w).hash) & common) != 0
                    || (m_language == german && germanFeminine(lower(w))));
        });
    }

    /// Whether no word of the run is a word of any of the four languages in any spelling ("I've" included, which the
    /// lists hold with its apostrophe only): products and headings are mostly named with words.
    bool noWords(qsizetype from, qsizetype to) const
    {
        for (qsizetype k = from; k < to; ++k) {
            const Word& w = m_words[k];
            if (WordDictionary::shipped().spellings(key(w).hash) != 0 || spanishForm(lower(w))
                || std::any_of(w.text.begin(), w.text.end(), isApostrophe)) {
                return false;
            }
        }
        return true;
    }

    /// Whether the English dictionaries hold word `w` as no common word: a name no list knows may still be another
    /// language's word ("Juno" is Spanish), which an English sentence does not use.
    bool noEnglishWord(const Word& w) const
    {
        return (WordDictionary::shipped().spellings(key(w).hash) & englishWord) == 0
            && std::none_of(w.text.begin(), w.text.end(), isApostrophe);
    }

    /// Whether a Spanish word is a plural, a participle or a gerund of a word the dictionary lists ("recursos",
    /// "recibido", "trabajando"): the Spanish list holds each word once, in its plain form.
    static bool spanishForm(QStringView word)
    {
        const WordDictionary& d = WordDictionary::shipped();
        QString stem;
        const auto listed = [&d, &stem](QStringView w, QStringView ending = {}) {
            stem = w.toString() + ending;
            return (d.spellings(QStringView(stem)) & spanishWord) != 0;
        };
        if (word.size() < 4) {
            return false;
        }
        if (word.endsWith(u's') && (listed(word.chopped(1)) || (word.endsWith(u"es") && listed(word.chopped(2))))) {
            return true;
        }
        const QStringView w = word.endsWith(u's') ? word.chopped(1) : word;
        static const std::array<std::pair<QStringView, QStringView>, 9> forms = { {
            { u"ado", u"ar" },
            { u"ada", u"ar" },
            { u"ando", u"ar" },
            { u"ido", u"er" },
            { u"ido", u"ir" },
            { u"ida", u"er" },
            { u"ida", u"ir" },
            { u"iendo", u"er" },
            { u"iendo", u"ir" },
        } };
        return std::any_of(forms.begin(), forms.end(), [&](const auto& form) {
            return w.size() > form.first.size() + 1 && w.endsWith(form.first)
                && listed(w.chopped(form.first.size()), form.second);
        });
    }

    /// Whether a lower-case word that may be a verb follows word `k`: none of the language's grammar words.
    /// `stopWordsToo`: the words a capital at a sentence's start says little about count, as most of them are verbs
    /// ("call", "send", "check").
    bool followedByVerbLike(qsizetype k, bool stopWordsToo = false) const
    {
        if (k + 1 >= m_words.size()) {
            return false;
        }
        const Word& next = m_words[k + 1];
        static const WordSet grammar
            = wordSet(u"and or of in on at to for from with by the a an y o e de del la el en "
                      u"con para por et ou du des le les au aux pour avec sur und oder von mit "
                      u"für im am zum zur der die das");
        return !next.capitalised && next.start - m_words[k].writtenEnd == 1 && !grammar.contains(key(next))
            && (stopWordsToo || !isStop(next)) && !isSuffix(next);
    }

    /// Whether word `k` ends a short exclamation, or the text, after a comma, with at most five words before it on its
    /// line or in its sentence: "Bonnes vacances, Ysée !", "Well done, Tendai".
    bool addressedAtTheEnd(qsizetype k) const
    {
        if (k < 1 || !commaBefore(k)) {
            return false;
        }
        const qsizetype after = m_words[k].writtenEnd;
        // "Love, Kerenza x": the kisses a family letter ends with come after the name.
        const bool kisses = k + 2 == m_words.size() && !m_words[k + 1].capitalised && m_words[k + 1].text.size() <= 4
            && std::all_of(m_words[k + 1].text.begin(), m_words[k + 1].text.end(), [](QChar c) { return c == u'x'; })
            && trim(QStringView(m_text).sliced(m_words[k + 1].writtenEnd)).isEmpty();
        const qsizetype restEnd = k + 1 < m_words.size() && !kisses ? m_words[k + 1].start : m_text.size();
        const QStringView rest = kisses ? QStringView() : trim(QStringView(m_text).sliced(after, restEnd - after));
        if (!(rest == u"!" || (rest.isEmpty() && restEnd == m_text.size()))) {
            return false;
        }
        qsizetype b = k - 1;
        while (b > 0 && k - b < 6) {
            const QStringView gap
                = QStringView(m_text).sliced(m_words[b - 1].writtenEnd, m_words[b].start - m_words[b - 1].writtenEnd);
            if (gap.contains(u'\n') || gap.contains(u'.') || gap.contains(u'!') || gap.contains(u'?')) {
                return true;
            }
            --b;
        }
        return b == 0;
    }

    /// Whether word `k` is addressed: a comma after it, and what one says to someone after that ("Wiremu, can you
    /// send…", "Esteban, ¿puedes…", "Baptiste, tu peux…").
    bool addressedByComma(qsizetype k) const
    {
        const Word& w = m_words[k];
        if (k + 1 >= m_words.size() || w.writtenEnd + 1 >= m_text.size()) {
            return false;
        }
        const Word& next = m_words[k + 1];
        // "Suze — ring me", "Ruaridh - can you…": a dash addresses someone as a comma does.
        const QStringView between = QStringView(m_text).sliced(w.writtenEnd, next.start - w.writtenEnd);
        const bool dash = between == u" — " || between == u" – " || between == u" - ";
        if (m_text[w.writtenEnd] != u',' && !dash) {
            return false;
        }
        const QStringView gap = dash ? QStringView() : between.sliced(1);
        if (gap.size() > 3 || gap.contains(u'\n')) {
            return false;
        }
        static const WordSet orders = wordSet(u"ring call send bring check grab give let tell ask text email book");
        if (dash && orders.contains(key(next))) {
            return true;
        }
        static const WordSet openers = wordSet(
            u"i i'm i've i'll i'd can could would will please you you're you've we we're let just do did are have "
            u"does was were is has should any welcome thanks thank congrats congratulations "
            u"sorry when where what how tu vous peux pouvez pourrais pourriez je j'ai est-ce as-tu "
            u"avez-vous on puedes podrías tú usted me te has recuerda mira oye kannst könntest du "
            u"bitte ich hast wir denk schau");
        if (openers.contains(key(next)) || orderedByName(k + 1)) {
            return true;
        }
        // "Maarten, übernimmst du das?", "Solène, prends tu le train ?": a question puts its verb before "du" or "tu".
        static const WordSet youAfterVerb = wordSet(u"du tu vous");
        return k + 2 < m_words.size() && !next.capitalised && !m_words[k + 2].capitalised
            && m_words[k + 2].start - next.writtenEnd == 1 && youAfterVerb.contains(key(m_words[k + 2]));
    }

    /// Whether word `k`, after a name and its comma, tells the one named what to do: an English verb of what one asks
    /// of a colleague ("Wiremu, delete the card once it's paid"), or a Spanish imperative carrying its pronoun,
    /// accented as only the imperative is ("Nayeli, bórrala", "Urko, mándamelo").
    bool orderedByName(qsizetype k) const
    {
        const Word& w = m_words[k];
        if (w.capitalised) {
            return false;
        }
        static const WordSet orders = wordSet(u"delete remove bin forward chase ring call send bring grab check "
                                              u"remember text email book");
        if (orders.contains(key(w))) {
            return true;
        }
        static const Endings pronouns { u"la"_qs, u"lo"_qs, u"le"_qs, u"las"_qs, u"los"_qs, u"les"_qs, u"me"_qs,
            u"melo"_qs, u"mela"_qs, u"selo"_qs, u"sela"_qs };
        const QStringView word = lower(w);
        static const QStringView accented = u"áéíóú";
        return word.size() >= 5 && pronouns.any(word)
            && std::any_of(word.begin(), word.end(), [](QChar c) { return accented.contains(c); });
    }

    bool looksLikePerson(qsizetype from, qsizetype to) const
    {
        const Lexicon& l = m_lexicon;
        return to - from >= 2 && l.given.contains(key(m_words[from])) && !l.givenWords.contains(key(m_words[from]))
            && !isSuffix(m_words[to - 1]);
    }

    /// Tags the name that starts at word `i` (if any) and returns the index of the first word after it.
    qsizetype tagRunAt(qsizetype i, QList<NameToken>& out) const
    {
        const Lexicon& l = m_lexicon;
        if (const qsizetype end = schoolNamedAfterSomeone(i); end > i) {
            out.append({ m_words[i - 1].start, m_words[end - 1].end, { { NameTag::organizationName, 0.85 } } });
            return end;
        }
        qsizetype j = i + 1;
        while (j < m_words.size() && continues(j)) {
            ++j;
        }
        // "Hadrian's Wall", "Bishop's Castle", "Robin Hood's Bay": a name in the possessive before the capitalised word
        // of a kind of place is the place, in English.
        static const WordSet possessedPlaces
            = wordSet(u"wall castle bay cross end point hill wood island isle abbey bridge");
        if (m_language == english && j < m_words.size() && m_words[j - 1].possessive && m_words[j].capitalised
            && m_words[j].start - m_words[j - 1].writtenEnd == 1 && m_text[m_words[j - 1].writtenEnd] == u' '
            && possessedPlaces.contains(key(m_words[j])) && !m_lexicon.neverNames.contains(key(m_words[i]))) {
            out.append({ m_words[i].start, m_words[j].end, { { NameTag::placeName, 0.8 } } });
            return j + 1;
        }
        // "Kaya's Barbers", "Dunmore's Bakehouse": a name in the possessive before the kind of a small firm is the
        // firm's name, in English.
        if (m_language == english && j < m_words.size() && m_words[j - 1].possessive && m_words[j].capitalised
            && m_words[j].start - m_words[j - 1].writtenEnd == 1 && m_text[m_words[j - 1].writtenEnd] == u' '
            && smallFirmKinds().contains(m_words[j].text) && !m_lexicon.neverNames.contains(key(m_words[i]))) {
            out.append({ m_words[i].start, m_words[j].end, { { NameTag::organizationName, 0.8 } } });
            return j + 1;
        }
        // Legal forms written in lower case close a name too ("Harbour Foods plc").
        if (j < m_words.size() && !m_words[j].capitalised && isSuffix(m_words[j])
            && joinable(m_text, m_words[j - 1].writtenEnd, m_words[j].start)) {
            ++j;
        }
        // Lower-case particles may join an institution's or a firm's name ("University of Bristol",
        // "Transportes del Norte S.A.", "Klinikum rechts der Isar") and places ("Frankfurt am Main");
        // a person's name never runs on into a firm ("Emma Wilson de Siemens AG").
        qsizetype extended = j;
        bool townWithParticle = false;
        for (int joins = 0; joins < 2 && extended + 1 < m_words.size(); ++joins) {
            qsizetype k = extended;
            // "Tribunal judiciaire de Vannes", "Centre hospitalier de Dax": lower-case adjectives may
            // stand between an institution's head word and its particle.
            if (joins == 0 && m_profile->capitalsMarkNames && extended - i <= 2 && isHeadWord(m_words[extended - 1])) {
                for (int adjectives = 0; adjectives < 2 && k + 1 < m_words.size() && !m_words[k].capitalised
                     && looksLikeAdjective(m_words[k]) && m_words[k].start - m_words[k - 1].writtenEnd == 1;
                     ++adjectives) {
                    ++k;
                }
            }
            // "Liesbeth van der Berg", "Tomás de la Fuente", "Herr von Bülow", "Rhys ap Gwyn": after a given name
            // or a title, a surname's particles join it too.
            // "Amparo de la Fuente", "Frau Clothilde von der Heyde": a given name that is also a word, or a name no
            // dictionary holds after a title, joins a surname only after two particles, which no phrase of common words
            // puts between a word and a capital ("Frau Schwarzenbeck von Immobilien Kranich").
            const auto twoParticlesAhead = [&] {
                return k + 2 < m_words.size() && !m_words[k].capitalised && !m_words[k + 1].capitalised
                    && surnameParticleWords().contains(key(m_words[k]))
                    && surnameParticleWords().contains(key(m_words[k + 1])) && m_words[k + 2].capitalised;
            };
            const bool personStart = joins == 0 && extended - i <= 2
                && ((l.given.contains(key(m_words[i])) && (extended - i == 1 || !l.abroad.contains(key(m_words[i])))
                        && (!l.givenWords.contains(key(m_words[i])) || twoParticlesAhead()))
                    || (extended - i == 1 && isTitle(m_words[i]))
                    || (extended - i == 2 && isTitle(m_words[i])
                        && (l.given.contains(key(m_words[i + 1])) || (noWords(i + 1, i + 2) && twoParticlesAhead()))));
            // "Nurul Izzah binti Rahman", "Khalid bin Walid": "bin" and "binti" say whose son or daughter someone is,
            // and join the father's name to a given name of one word or two, whichever list knows it.
            static const WordSet patronymics = wordSet(u"bin binti bint ibn");
            const bool patronymic = joins == 0 && extended - i <= 2 && k < m_words.size()
                && patronymics.contains(key(m_words[k])) && l.given.contains(key(m_words[i]));
            const qsizetype particleAt = k;
            qsizetype connectors = 0;
            bool surnameParticles = personStart || patronymic;
            while (k < m_words.size() && connectors < 2
                && (m_profile->connectors.contains(key(m_words[k]))
                    || ((personStart || patronymic) && surnameParticleWords().contains(key(m_words[k]))))
                && !m_words[k].capitalised && m_words[k].start - m_words[k - 1].writtenEnd == 1) {
                surnameParticles = surnameParticles && surnameParticleWords().contains(key(m_words[k]));
                ++k;
                ++connectors;
            }
            // "hat Jorrit den Wochenplan angepasst", "gibt Anna die Schlüssel ab": in German an article alone after a
            // given name opens the object, whose noun has its capital; "van den Berg" and "von der Heyde" take two
            // particles.
            static const WordSet germanArticles = wordSet(u"der die das den dem des");
            if (personStart && !m_profile->capitalsMarkNames && connectors == 1
                && germanArticles.contains(key(m_words[particleAt]))) {
                break;
            }
            // "Le Maire et le Conseil municipal", "el Servicio y la Logística": a conjunction and an article join two
            // names, where "Lefebvre Frères et Fils" is one.
            static const WordSet joiningConjunctions = wordSet(u"and und et y e");
            const bool twoNamesJoined = connectors == 2 && joiningConjunctions.contains(key(m_words[extended]))
                && articles().contains(key(m_words[extended + 1]));
            // "Open the Customer Care page", "Thanks for Brindle Vets": a sentence's first word that is a common word
            // of the language, a verb mostly, then "the" or "for", opens the clause, not a name; "Friends of the
            // Earth" joins by "of".
            static const WordSet clauseJoins = wordSet(u"the for");
            const bool verbBefore = connectors > 0 && extended - i == 1 && m_words[i].sentenceStart
                && m_language == english && clauseJoins.contains(key(m_words[particleAt]))
                && commonWordsOnly(i, extended);
            // "Wolfsbane Brewing and Halfpenny Design launch…", "quotes from Bagsworth, Printcraft and Cotton On
            // Press": "and" after a firm's trade, or closing a list of names, joins two firms, where "Marks and
            // Spencer" and "Dunmore and Sons" are one.
            const bool firmsListed = m_language == english && connectors == 1 && joins == 0
                && lower(m_words[particleAt]) == u"and"
                && (endsWithSuffix(i, extended) || (i >= 2 && commaBefore(i) && m_words[i - 1].capitalised));
            // "Floristería Azahar la Caja Rápida": after a firm its kind opens, an article alone opens the next name,
            // where a name's own words join by "de" first ("Panadería La Espiga de Oro").
            static const WordSet bareArticles = wordSet(u"la le les el los las");
            const bool articleAlone = (m_language == french || m_language == spanish) && connectors == 1 && !personStart
                && hasOrganizationHead(i, extended) && bareArticles.contains(key(m_words[particleAt]));
            // "the Friends of Ashby Park for May": a month or a day after "for" or "in" is when, no part of the name.
            if (connectors == 0 || twoNamesJoined || verbBefore || firmsListed || articleAlone || k >= m_words.size()
                || !m_words[k].capitalised || m_words[k].start - m_words[k - 1].writtenEnd != 1
                || (m_language == english && monthsAndDays().contains(key(m_words[k])))) {
                break;
            }
            qsizetype end = k + 1;
            while (end < m_words.size() && continues(end)) {
                ++end;
            }
            // "la Clínica Ortega Lamas de Calahorra", "l'École Paul-Bert de Dinan": an institution that has a name
            // of its own, then "de" and a town, is the institution and the town it stands in. "la Mairie de Lannion",
            // "el Ayuntamiento de Cuenca": a town's own office goes by the town alone, which is then the only name.
            static const WordSet ofWordsBeforeTown = wordSet(u"de del du");
            if (joins == 0 && (m_language == french || m_language == spanish) && connectors == 1 && end - k == 1
                && ofWordsBeforeTown.contains(key(m_words[particleAt])) && isHeadWord(m_words[i])
                && (l.places.contains(key(m_words[k])) || l.worldPlaces.contains(key(m_words[k])))
                && !isHeadWord(m_words[k]) && !isSuffix(m_words[k]) && !l.given.contains(key(m_words[k]))) {
                static const WordSet townsOffices = wordSet(u"mairie ayuntamiento");
                const bool townsOffice = extended - i == 1
                    && ((particleAt == extended && townsOffices.contains(key(m_words[i])))
                        || (particleAt == extended + 1 && lower(m_words[i]) == u"conseil"
                            && lower(m_words[extended]) == u"municipal"));
                if (townsOffice) {
                    return particleAt;
                }
                if (particleAt == extended && extended - i >= 2 && !commonWordsOfAnyLanguage(i + 1, extended)) {
                    break;
                }
            }
            // "die Pension Bergblick am Tegernsee": a lodge or a firm with a name of its own, then "am" and a town or a
            // lake the lists know, is the firm and where it stands; "die Radiologie am Stadtpark" is named by where.
            static const WordSet germanWhere = wordSet(u"am an im");
            if (joins == 0 && m_language == german && connectors == 1 && end - k == 1 && extended - i >= 2
                && germanWhere.contains(key(m_words[particleAt])) && hasOrganizationHead(i, extended)
                && (l.places.contains(key(m_words[k])) || l.worldPlaces.contains(key(m_words[k])))
                && !isHeadWord(m_words[k]) && !l.given.contains(key(m_words[k]))) {
                break;
            }
            // "Herrera y Asociados S.L." is one firm; "Emma Wilson de Siemens AG" and "Madrid de
            // Telefónica SA" are two names.
            const Phrase before = phrase(i, extended);
            // "das Angebot der Ziegler GmbH": a German article after a noun starts a new name, unless the
            // noun is a firm's kind ("Universität der Künste").
            bool articlesOnly = !m_profile->capitalsMarkNames;
            for (qsizetype c = extended; c < k; ++c) {
                articlesOnly = articlesOnly && germanArticleParticles().contains(key(m_words[c]));
            }
            // "Kolleginnen und Kollegen", "Industrie und Handel": German nouns have capitals, so a word that
            // closes firms' names after "und" makes a firm only of a name ("Schmidt und Partner").
            const bool nounsJoined = !m_profile->capitalsMarkNames && particlesOnlyConjunction(extended, k)
                && std::none_of(m_words.begin() + i, m_words.begin() + extended, [this](const Word& w) {
                       return isKnownWord(w)
                           || (!looksLikeNoun(w) && !isSuffix(w) && !isHeadWord(w) && !isStop(w)
                               && !m_profile->greetings.contains(key(w)));
                   });
            // "Padres e Hijos", "Pères et Fils": kin joined to kin is no firm; "Moliner e Hijos" names its owner.
            static const WordSet kin = wordSet(u"hijos hijas hermanos hnos. fils frères sons brothers bros. söhne");
            const bool kinOnly = end - k == 1 && kin.contains(key(m_words[k]))
                && std::all_of(m_words.begin() + i, m_words.begin() + extended,
                    [this](const Word& w) { return looksLikeCommonNoun(w); });
            // "the AGM of Ribble Valley Harriers": a meeting's or a role's letters before "of" are no part of the firm.
            const Word& letters = m_words[extended - 1];
            const bool lettersOf = isAcronym(letters) && !isHeadWord(letters) && !l.organizations.contains(key(letters))
                && std::all_of(m_words.begin() + i, m_words.begin() + extended - 1,
                    [this](const Word& w) { return isStop(w) || m_profile->determiners.contains(key(w)); });
            const bool organisation
                = (hasOrganizationHead(i, extended) && !looksLikePerson(i, extended) && !goodsDescribed(i, extended))
                || (!articlesOnly && !nounsJoined && !kinOnly && !lettersOf && endsWithSuffix(i, end)
                    && !looksLikePerson(i, extended) && !l.places.contains(before) && !l.organizations.contains(before)
                    && !isKnownRun(k, end - 1)
                    && !(phrase(k, end - 1).text.endsWith(u's') && isKnown(phrase(k, end - 1).text.chopped(1))));
            // "por Villanueva de la Serena", "nach Weil am Rhein": after a place preposition, a name, a
            // particle that is no conjunction and one more word make one town, unless a given name
            // starts it ("Juan de la Cruz") or a department does, whose town follows ("el equipo de Ventas de
            // Madrid").
            static const WordSet conjunctions = wordSet(u"and und et y");
            bool particlesOnly = true;
            for (qsizetype c = extended; c < k; ++c) {
                particlesOnly = particlesOnly && !conjunctions.contains(key(m_words[c]));
            }
            // "St. Johann im Pongau": a saint's or a spa's town has two words before its particle.
            const bool prefixed
                = !m_profile->capitalsMarkNames && extended - i == 2 && germanPlacePrefixes().contains(key(m_words[i]));
            // "in Zürich-Oerlikon am Bahnhof": German nouns have capitals, so what follows "am" must be a river
            // or a region, not the spot in town where one meets.
            const bool riverOrRegion = m_profile->capitalsMarkNames || l.places.contains(key(m_words[k]))
                || (!looksLikeNoun(m_words[k]) && !isBareGermanNoun(lower(m_words[k])) && !isStop(m_words[k])
                    && !townSpots().contains(key(m_words[k])));
            const bool town = particlesOnly && end - k == 1 && (extended - i == 1 || prefixed) && i > 0
                && m_profile->placePrepositions.contains(key(m_words[i - 1])) && !l.given.contains(key(m_words[i]))
                && !departments().contains(key(m_words[i])) && !l.organizations.contains(key(m_words[k]))
                && !isSuffix(m_words[k]) && !isHeadWord(m_words[i]) && !isStreetName(m_words[k])
                && !seas().contains(key(m_words[k])) && riverOrRegion
                && (m_profile->capitalsMarkNames || looksLikeGermanPlace(m_words[i])
                    || l.places.contains(key(m_words[k])))
                // "im Urlaub im Ötztal": a noun and the place it was spent in.
                && (m_profile->capitalsMarkNames || prefixed || l.places.contains(key(m_words[i]))
                    || mayBeGermanTown(i));
            const bool surname = surnameParticles && end - k <= 2 && !l.places.contains(key(m_words[k]))
                && !l.organizations.contains(key(m_words[k])) && !isSuffix(m_words[end - 1])
                && !hasOrganizationHead(k, end) && !l.neverNames.contains(key(m_words[k]))
                && !departments().contains(key(m_words[k]));
            // "Merci à Fleurs de Coquelicot", "reservar en Casas del Valle": a word, a particle and a word, all
            // common words, is what a shop, a firm or a counter is called, joined as one name but no town.
            const bool wordsOnly
                = town && m_profile->capitalsMarkNames && (wordsAcrossParticles(i, end) || townClosesAThingsName(k));
            if (organisation || town || surname || listed(l.places, i, end) || listed(l.organizations, i, end)) {
                townWithParticle = town && !organisation && !wordsOnly;
                extended = end;
            } else {
                break;
            }
        }
        j = extended;
        // "Neumarkt in der Oberpfalz", "Sankt Johann im Pongau": a listed place whose lower-case words are no
        // particles the run joins.
        j = std::max(j, listedPlaceEnd(i));

        // Leading words that are no part of the name: greetings, titles, articles, sentence-initial verbs.
        bool afterTitle = i > 0 && isTitle(m_words[i - 1]) && m_words[i].start - m_words[i - 1].end <= 2;
        // "Thanks! Patience is a virtue": a greeting that ends its own sentence greets no one in the next, where a
        // letter's sign-off signs on the line below ("Thanks!\nJoaquim").
        const auto greetedHere = [&] {
            const QStringView gap
                = QStringView(m_text).sliced(m_words[i - 1].writtenEnd, m_words[i].start - m_words[i - 1].writtenEnd);
            return indexOfChar(gap, u'\n') >= 0
                || std::none_of(gap.begin(), gap.end(), [](QChar c) { return c == u'!' || c == u'.' || c == u'?'; });
        };
        bool afterGreeting
            = i > 0 && ((m_profile->greetings.contains(key(m_words[i - 1])) && greetedHere()) || afterSignOff(i));
        bool afterDeterminer = i > 0 && m_profile->determiners.contains(key(m_words[i - 1]));
        bool sentenceStart = m_words[i].sentenceStart;
        qsizetype from = i;
        // Whether the kind of firm that opened the run was left out of the name after it.
        bool kindLead = false;
        while (from < j - 1) {
            if (from == i && articleOpensFirm(i)) {
                break;
            }
            const Word& w = m_words[from];
            const Word& rest = m_words[from + 1];
            // A name only the lists of births abroad hold is no sign that the word before it opens nothing: "Cosmin
            // Dragomir" is one name.
            // An initial that closes the run after a given name is that name's surname, written short ("— Auriane
            // T.", "Rufus T."), whichever list knows the given name; one before a surname may follow a cue ("Call J.
            // Okafor").
            const bool restIsName = (m_lexicon.given.contains(key(rest)) && !m_lexicon.abroad.contains(key(rest)))
                || m_lexicon.places.contains(key(rest)) || m_lexicon.organizations.contains(key(rest))
                || (rest.initial && (from + 2 < j || !m_lexicon.given.contains(key(w))));
            // A sentence's first preposition or cue is never a name's first word ("Avec Fulbert Quintard").
            // A heading gives its cues capitals too ("Call With Mark").
            const bool leadingCue
                = ((w.sentenceStart
                       && (m_profile->personCues.contains(key(w)) || m_profile->placePrepositions.contains(key(w))
                           || m_profile->organizationPrepositions.contains(key(w))
                           || (!m_profile->capitalsMarkNames && germanOpeningPrepositions().contains(key(w)))))
                      && !isKnownWord(w))
                || (m_profile->capitalsMarkNames && restIsName && w.text.size() <= 4 && !isKnownWord(w)
                    && m_profile->personCues.contains(key(w)));
            // "Familie Köhler", "das Ehepaar Brandt": a household goes by its surname, which is someone's.
            static const WordSet households = wordSet(u"familie ehepaar eheleute");
            const bool household = !m_profile->capitalsMarkNames && households.contains(key(w))
                && l.family.contains(key(rest)) && !l.places.contains(key(rest));
            // "Kollege Hagen", "Trainer Minden": after a role, as after a title, a name that is also a town's is
            // someone's; "meine Schwester Hilke": after a relative, so is a name no dictionary holds.
            const bool role = !m_profile->capitalsMarkNames && from + 2 == j && germanRoles().contains(key(w))
                && (l.family.contains(key(rest)) || l.given.contains(key(rest)) || l.places.contains(key(rest))
                    || (germanKin().contains(key(w)) && noWords(from + 1, j)));
            // "April Hughes", "May Fletcher": a month that is also a given name opens the name before a surname,
            // or before another unknown word where no word of time puts the month first ("in May Fletcher
            // joined").
            static const WordSet timeWords = wordSet(u"in by since until till during from of to on before after "
                                                     u"next last this every early late mid end");
            const bool monthAsName = from + 2 == j && isStop(w) && l.given.contains(key(w))
                && (l.family.contains(key(rest))
                    || (!l.places.contains(key(rest)) && !l.organizations.contains(key(rest)) && !isStop(rest)
                        && !rest.initial && from > 0
                        && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
                        && !timeWords.contains(key(m_words[from - 1]))));
            const bool stopWord = isStop(w) && !monthAsName;
            // "Marks & Spencer": what an ampersand joins is one name.
            // "Can Harvey and Jolene pick up the banners?": a question's verb opens it, though "Can" is a name too.
            static const WordSet auxiliaries
                = wordSet(u"can could would should did does do has have had is are was were shall");
            const bool question = w.sentenceStart && m_language == english && auxiliaries.contains(key(w))
                && l.given.contains(key(rest));
            // "Happy Birthday Tegwen!!": a heading's capitals on the wish.
            static const WordSet wishing = wordSet(u"happy feliz joyeux");
            static const WordSet birthdays = wordSet(u"birthday bday cumpleaños anniversaire geburtstag");
            const bool wish = (wishing.contains(key(w)) && birthdays.contains(key(rest)))
                || (from > i && birthdays.contains(key(w)) && wishing.contains(key(m_words[from - 1])));
            // "der Verein TSV Eintracht Wolfhagen", "die Praxis Dr. Bachmaier & Kollegen": German gives the kind of a
            // club or a practice its capital, and the name after it stands on its own; "die Praxis Dr. Ruhland" is
            // named by the kind and the doctor both.
            static const WordSet kinds = wordSet(u"verein praxis");
            if (!m_profile->capitalsMarkNames && w.text.size() == 6 && kinds.contains(key(w))
                && ((isTitle(rest) && endsWithSuffix(from + 1, j)) || (isHeadWord(rest) && isAcronym(rest)))) {
                ++from;
                sentenceStart = false;
                afterDeterminer = false;
                break;
            }
            // "Hausverwaltung Elbblick", "Agencia Zubi Etxeak": an agency, an administration or an association goes by
            // its name after its kind, which is no part of it; one named after its owner ("Hausverwaltung Kröger")
            // or closed by its legal form is named by both.
            if (from == i && w.capitalised && agencyKinds().contains(key(w)) && j - from >= 2 && j - from <= 4
                && !isKnownWord(rest) && !l.family.contains(key(rest)) && !l.given.contains(key(rest)) && !isTitle(rest)
                && !legalFormCloses(from + 1, j)) {
                ++from;
                kindLead = true;
                sentenceStart = false;
                afterDeterminer = false;
                break;
            }
            // "Devis Plomberie Gauthier :", "Factura Reformas Jiménez:": a document's common word opens the label
            // before the kind of firm that opens the firm's name; "Cave Coopérative de Limoux" runs on in a sentence.
            const bool documentWord = m_profile->capitalsMarkNames && m_language != english && w.sentenceStart
                && isHeadWord(rest) && !isHeadWord(w) && commonWordsOnly(from, from + 1) && labelEndsAt(j);
            // "Mme Le Gall", "M. La Rochelle", "Herr De Vries": after a title an article with its capital opens the
            // surname.
            static const WordSet particles = wordSet(u"le la les du de des del della di da van von");
            const bool particleAfterTitle = afterTitle && from + 1 < j && particles.contains(key(w));
            // "Hi, I'm Karolina from Willowmere Vets": who introduces themself is no part of their name.
            static const WordSet selves = wordSet(u"i'm i’m");
            const bool self = m_language == english && selves.contains(key(w));
            // "Thu Agata and Kabir", "Sat Ottoline": a rota's day, written short, before who works it, by a given
            // name alone; "Thu Trang Nguyen" is a Vietnamese given name and its family's.
            static const WordSet shortDays = wordSet(u"Mon Tue Tues Wed Thu Thur Thurs Fri Sat Sun");
            const bool shortDay = shortDays.contains(w.text) && restIsName && j - from == 2;
            // "Los de Txoko Digital mandaron…": a particle left first by the article before it opens no name.
            const bool particleFirst = from > i && !w.capitalised && !particleAfterTitle && m_profile->capitalsMarkNames
                && m_profile->connectors.contains(key(w));
            const bool lead = shortDay || particleFirst || (isTitle(w) && !(from > i && relativeWordAsName(from)))
                || m_profile->greetings.contains(key(w)) || (stopWord && !particleAfterTitle) || leadingCue || household
                || wish || role || self || (m_profile->determiners.contains(key(w)) && !particleAfterTitle) || question
                || documentWord
                || (w.sentenceStart && !isKnownWord(w) && !isHeadWord(w) && restIsName
                    && !ampersandBetween(from, from + 1)
                    // "Little Saigon Kitchen": a village's first word opens a firm's name that a trade closes.
                    && !(villagePrefixes().contains(key(w)) && closesSmallFirm(from, j)))
                // "Chase Pendle Housing for the agreement", "Call Harbour Print": a request opens with its verb, even
                // one spelt like a name, before a firm that a trade or a legal form closes.
                || (w.sentenceStart && m_language == english && requestVerbs().contains(key(w)) && j - from >= 3
                    && endsWithSuffix(from + 1, j));
            if (!lead || listed(l.places, from, j) || listed(l.organizations, from, j)) {
                break;
            }
            afterTitle = isTitle(w) || household || role;
            afterGreeting = m_profile->greetings.contains(key(w));
            afterDeterminer = m_profile->determiners.contains(key(w));
            sentenceStart = false;
            ++from;
        }
        // "hat in Rosenheim Markus Lehner den Vortrag gehalten": German puts where before who, so a town
        // after its preposition and someone's full name may stand side by side in one run of capitals.
        if (const qsizetype name = j - from >= 3 ? nameAfterTown(from, j) : from; name > from) {
            out.append({ m_words[from].start, m_words[name - 1].end, { { NameTag::placeName, 0.85 } } });
            afterTitle = false;
            afterGreeting = false;
            afterDeterminer = false;
            sentenceStart = false;
            from = name;
        }
        // "Farewell Party For Grace Liu", "Notes From Grace": a heading gives the cue before someone its capital, so
        // the name starts after it.
        if (m_profile->capitalsMarkNames && j - from >= 3 && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)
            && !isKnownRun(from, j)) {
            for (qsizetype k = from + 2; k < j; ++k) {
                const Word& cue = m_words[k - 1];
                if (cue.text.size() <= 4 && m_profile->personCues.contains(key(cue)) && !isKnownWord(cue)
                    && (l.given.contains(key(m_words[k])) || m_words[k].initial)) {
                    afterTitle = false;
                    afterGreeting = false;
                    afterDeterminer = false;
                    sentenceStart = false;
                    from = k;
                    break;
                }
            }
        }
        // "Können Sie Thomas Schneider": words before a first name are not part of the name (a run of three or more).
        if (j - from >= 3 && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j) && !isKnownRun(from, j)) {
            for (qsizetype k = from + 1; k + 1 < j; ++k) {
                // "Unser Koch Jonas Bauer": after an article German's capital is a noun's, though a surname is
                // spelt like it.
                const bool nounAfterArticle = !m_profile->capitalsMarkNames && k == from + 1 && afterDeterminer;
                if ((isKnownWord(m_words[k - 1]) && !nounAfterArticle) || m_words[k - 1].initial) {
                    break;
                }
                if (l.given.contains(key(m_words[k])) && !l.givenWords.contains(key(m_words[k]))) {
                    afterTitle = isTitle(m_words[k - 1]);
                    afterGreeting = m_profile->greetings.contains(key(m_words[k - 1]));
                    afterDeterminer = false;
                    sentenceStart = false;
                    from = k;
                    break;
                }
            }
        }
        // "Nächste Woche besucht Sabine Ortmann Wetzlar": after its verb, the subject's full name and the town
        // it acts on may stand side by side; the name ends where the listed town starts.
        if (j - from >= 3) {
            j = std::min(j, townAfterName(from, j));
        }
        // "in Dresden Freunde besucht", "in Jever Urlaub machen": German nouns have capitals, so a run
        // of capitalised words may be a name and the noun after it; the name ends where the nouns start.
        // "Bodenwerder an der Weser" names two places; "Mühldorf am Inn" one, whose river is no name alone.
        const bool oneTown = townWithParticle && !isKnownWord(m_words[j - 1]);
        if (!m_profile->capitalsMarkNames && j - from >= 2 && !oneTown && !isKnownRun(from, j)
            && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
            const bool afterTownPreposition
                = from > 0 && !m_words[from - 1].capitalised && placeWordsBefore().contains(key(m_words[from - 1]));
            for (qsizetype k = j - 1; k > from; --k) {
                const Word& after = m_words[k];
                if (isKnownWord(after)) {
                    continue;
                }
                const bool noun = l.bareNounsGerman.contains(key(after)) || looksLikeNoun(after);
                // "in Sankt Gilgen": a prefix word is no town without the name after it.
                if (listed(l.places, from, k)
                    || (afterTownPreposition && k == from + 1 && noun && mayBeGermanTown(from)
                        && !germanPlacePrefixes().contains(key(m_words[from])))) {
                    j = k;
                }
            }
        }
        // "in der Region Stuttgart", "am Flughafen Frankfurt", "Unser Büro München": German nouns have capitals, so
        // the noun a listed place belongs to may open the run; the place is what follows it.
        // "Bad Säckingen" and "Rain am Lech" are one name.
        if (!m_profile->capitalsMarkNames && j - from >= 2 && !townWithParticle && !isKnownRun(from, j)
            && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)
            && !germanPlacePrefixes().contains(key(m_words[from]))) {
            for (qsizetype k = from + 1; k < j; ++k) {
                const Word& noun = m_words[k - 1];
                // "Ruppiner Schweiz", "Hohe Tauern": an adjective keeps its capital only as part of the name.
                static const WordSet adjectives = wordSet(
                    u"hohe hoher große großer kleine kleiner alte alter neue neuer obere oberer untere unterer");
                const QStringView word = lower(noun);
                const bool adjective = adjectives.contains(key(noun))
                    || (endsIn(word, u"er"_qs) && !germanRoles().contains(key(noun))) || endsIn(word, u"ische"_qs)
                    || endsIn(word, u"ischen"_qs) || endsIn(word, u"ischer"_qs) || endsIn(word, u"isches"_qs);
                if (!noun.capitalised || adjective || isKnownWord(noun) || isTitle(noun) || noun.possessive
                    || noun.initial) {
                    break;
                }
                // "Kollege Hagen", "Trainer Minden": after a role a surname that is also a town's is someone's.
                const Phrase tail = phrase(k, j);
                const bool someone = k == from + 1 && j == k + 1
                    && (l.family.contains(tail) || l.given.contains(tail)
                        || (germanKin().contains(key(noun)) && noWords(k, j)));
                // "Pfarrer Ambrosius Leitner": a role before a given name and a surname is no part of the name.
                const bool fullName = k == from + 1 && j == k + 2
                    && ((l.given.contains(key(m_words[k])) && !l.givenWords.contains(key(m_words[k])))
                        || noWords(k, k + 1))
                    && (l.family.contains(key(m_words[k + 1])) || noWords(k + 1, k + 2));
                if ((someone || fullName) && germanRoles().contains(key(noun))) {
                    from = k;
                    afterTitle = true;
                    afterGreeting = false;
                    afterDeterminer = false;
                    sentenceStart = false;
                    break;
                }
                if (l.places.contains(tail) && !someone) {
                    from = k;
                    afterTitle = false;
                    afterGreeting = false;
                    afterDeterminer = false;
                    sentenceStart = false;
                    break;
                }
            }
        }
        if (from == j - 1 && (isTitle(m_words[from]) || m_profile->greetings.contains(key(m_words[from])))) {
            return j;
        }
        // "die Stadt Weiden": German place nouns have capitals and open the run; the town is what follows.
        bool afterPlaceCue = false;
        // "der Zug Richtung Horb", "das Werk Standort Calw": the cue may follow another noun of the run.
        if (!m_profile->capitalsMarkNames && j - from == 3 && !sentenceStart && !isKnownWord(m_words[from])
            && isPlaceCue(key(m_words[from + 1])) && !isPlaceCue(key(m_words[from]))) {
            ++from;
        }
        if (!m_profile->capitalsMarkNames && j - from >= 2 && isPlaceCue(key(m_words[from]))) {
            ++from;
            afterPlaceCue = true;
            afterDeterminer = false;
            sentenceStart = false;
        } else if (from > 0 && !m_words[from - 1].capitalised && !m_words[from].sentenceStart) {
            // "the best in town. — Jun W.": the cue must stand in the name's clause, only blanks between them.
            const auto blanksOnly = [this](qsizetype before, qsizetype after) {
                return m_text.sliced(m_words[before].writtenEnd, m_words[after].start - m_words[before].writtenEnd)
                    .trimmed()
                    .isEmpty();
            };
            afterPlaceCue = (m_profile->placeCues.contains(key(m_words[from - 1])) && blanksOnly(from - 1, from))
                || (from > 1 && m_profile->connectors.contains(key(m_words[from - 1])) && !m_words[from - 2].capitalised
                    && m_profile->placeCues.contains(key(m_words[from - 2])) && blanksOnly(from - 1, from)
                    && blanksOnly(from - 2, from - 1))
                // "el barrio de la Chantrea", "le quartier de la Croix-Rousse": "de" and an article.
                || (from > 2 && m_profile->capitalsMarkNames && m_profile->connectors.contains(key(m_words[from - 1]))
                    && articles().contains(key(m_words[from - 1])) && !m_words[from - 2].capitalised
                    && m_profile->connectors.contains(key(m_words[from - 2])) && !m_words[from - 3].capitalised
                    && m_profile->placeCues.contains(key(m_words[from - 3])) && blanksOnly(from - 1, from)
                    && blanksOnly(from - 2, from - 1) && blanksOnly(from - 3, from - 2));
        }
        // The article is the stop word a sentence's capital makes of it elsewhere, and the name it opens runs on
        // across its particles ("Les Amis du Vieux Lavoir", "Les Délices de Margaux").
        // "l'association Coup de Pouce", "la asociación Vecinos del Carmen": after the kind of firm or club, the name
        // runs on across its particles as well.
        // "La ONG Manos Unidas", "the NGO Open Hands": a kind written in capitals is no part of the name after it.
        if (m_profile->capitalsMarkNames) {
            for (qsizetype k = from; k + 1 < j; ++k) {
                if (isAcronym(m_words[k]) && m_profile->organizationCues.contains(key(m_words[k]))) {
                    from = k + 1;
                    sentenceStart = false;
                    afterDeterminer = false;
                    break;
                }
            }
        }
        const bool articleFirm = from == i && articleOpensFirm(i);
        const bool kindFirm = m_profile->capitalsMarkNames && kindBefore(from) && !m_words[from].sentenceStart
            && !looksLikePerson(from, j);
        for (int joins = 0; (articleFirm || kindFirm) && joins < 2 && j + 1 < m_words.size(); ++joins) {
            const Word& particle = m_words[j];
            // "Les Potagers de la Butte", "La Grange aux Hirondelles", "Amigos de los Caminos": French and Spanish
            // put an article after the particle, or join the two into one.
            static const WordSet contracted = wordSet(u"aux au");
            static const WordSet articlesAfter = wordSet(u"la l los las");
            const bool withArticle = j + 2 < m_words.size() && !m_words[j + 1].capitalised
                && articlesAfter.contains(key(m_words[j + 1])) && m_profile->connectors.contains(key(particle))
                && joinable(m_text, particle.writtenEnd, m_words[j + 1].start);
            const qsizetype at = withArticle ? j + 1 : j;
            const Word& next = m_words[at + 1];
            // "Le Fournil d'Aimé": an elided particle stands its apostrophe before the next word.
            const bool elided
                = next.start - m_words[at].writtenEnd == 1 && isApostrophe(m_text[m_words[at].writtenEnd]);
            if (particle.capitalised
                || !(m_profile->connectors.contains(key(particle))
                    || (m_language == french && contracted.contains(key(particle))))
                || !next.capitalised || !joinable(m_text, m_words[j - 1].writtenEnd, particle.start)
                || (!elided && !joinable(m_text, m_words[at].writtenEnd, next.start))) {
                break;
            }
            // "a desk at The Loft for August": when, no part of the name.
            if (m_language == english && monthsAndDays().contains(key(next))) {
                break;
            }
            // "la paroisse Saint-Martin de Albi": the town after the name is where the body stands, no part of it.
            const bool town = m_lexicon.places.contains(key(next)) || m_lexicon.worldPlaces.contains(key(next));
            if (!articleFirm && town && (at + 2 >= m_words.size() || !continues(at + 2))) {
                break;
            }
            j = at + 2;
            while (j < m_words.size() && continues(j)) {
                ++j;
            }
        }
        // "Lowther Road Allotment Society AGM": the letters of the meeting a club holds are no part of its name.
        static const WordSet meetings = wordSet(u"agm egm");
        if (m_profile->capitalsMarkNames && j - from >= 3 && isAcronym(m_words[j - 1])
            && meetings.contains(key(m_words[j - 1])) && endsWithSuffix(from, j - 1)) {
            --j;
        }
        const qsizetype n = j - from;
        const Word& first = m_words[from];
        const Word& last = m_words[j - 1];
        // Most runs are one word, whose lower case and hash are the word's own.
        const Phrase words = n == 1 ? Phrase {} : phrase(from, j);
        const WordKey& joined = n == 1 ? key(first) : words;
        const bool afterPreposition = from > 0 && m_profile->placePrepositions.contains(key(m_words[from - 1]));
        const bool afterFirmPreposition
            = from > 0 && m_profile->organizationPrepositions.contains(key(m_words[from - 1]));
        const bool unknownWords = std::none_of(
            m_words.begin() + from, m_words.begin() + j, [this](const Word& w) { return isKnownWord(w) || isStop(w); });
        // Whether what the run does, rather than its words, read it as someone: common words may name them then.
        bool readByWhatItDoes = false;

        // German genitive: "Monikas Bruder" (German nouns have capitals too, so the run may go on).
        const bool genitive
            = !m_profile->capitalsMarkNames && !afterTitle && !isKnownWord(first) && lower(first).endsWith(u's');
        const WordKey withoutS = genitive ? wordKey(lower(first).chopped(1)) : WordKey {};
        if (genitive && l.given.contains(withoutS) && !l.givenWords.contains(withoutS)) {
            out.append({ first.start, first.end - 1, { { NameTag::personalName, 0.85 } } });
            return from + 1;
        }
        // "Hamburgs Hafen": a town's genitive, which no firm's name runs on from; an unknown town's too
        // when what follows belongs only to towns ("Uslars Bürgermeister").
        static const WordSet townParts = wordSet(u"bürgermeister bürgermeisterin innenstadt altstadt rathaus "
                                                 u"einwohner einwohnerinnen stadtrat ortskern stadtteile hafen");
        // "die Täler des Harzes": a short name takes "-es".
        if (genitive && lower(first).endsWith(u"es"_qs) && lower(first).size() > 5
            && l.places.contains(lower(first).chopped(2))) {
            out.append({ first.start, first.end - 2, { { NameTag::placeName, 0.85 } } });
            return from + 1;
        }
        // "wohnt in Esens": a genitive owns a noun after it, so a lone word right after the preposition is a
        // town's own name.
        const bool aloneAfterPreposition = n == 1 && from > 0 && !m_words[from - 1].capitalised
            && placeWordsBefore().contains(key(m_words[from - 1])) && !followedByNoun(from);
        if (genitive && !aloneAfterPreposition
            && (l.places.contains(withoutS)
                || (from + 1 < m_words.size() && townParts.contains(key(m_words[from + 1]))
                    && first.text.size() > 3))) {
            out.append({ first.start, first.end - 1, { { NameTag::placeName, 0.85 } } });
            return from + 1;
        }
        // "die Altstadt Bambergs", "im Süden Niedersachsens": a known place's genitive after the nouns
        // it belongs to, which German writes with capitals too.
        if (!m_profile->capitalsMarkNames && n >= 2 && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
            for (qsizetype k = from + 1; k < j; ++k) {
                const QStringView word = lower(m_words[k]);
                if (isKnownWord(m_words[k - 1])) {
                    break;
                }
                if (word.size() <= 4 || !word.endsWith(u's') || isKnownWord(m_words[k])) {
                    continue;
                }
                // "die Einwohner Welzhausens": an unknown town's genitive after what only towns have.
                const bool unknownTown = townParts.contains(key(m_words[k - 1])) && word.size() > 6
                    && looksLikeGermanPlace(partOfWord(m_words[k].text.chopped(1), word.chopped(1)));
                if (l.places.contains(word.chopped(1)) || unknownTown) {
                    out.append({ m_words[k].start, m_words[k].end - 1, { { NameTag::placeName, 0.85 } } });
                    return k + 1;
                }
            }
        }
        // "Köln-Deutz", "Berlin-Mitte": a known town and its district, where "Berlin-Reise" is a trip.
        if (!m_profile->capitalsMarkNames && n == 1 && isTownDistrict(first)) {
            out.append({ first.start, first.end, { { NameTag::placeName, 0.85 } } });
            return j;
        }
        // "in der Gartenstraße", "am Lindenplatz": a street named without its number still says where.
        if (!m_profile->capitalsMarkNames && n == 1 && !sentenceStart
            && (streetFollowsPreposition(from) || lakeFollowsPreposition(from) || regionFollowsPreposition(from)
                || mountainFollowsPreposition(from))) {
            out.append({ first.start, first.end, { { NameTag::placeName, 0.8 } } });
            return j;
        }
        // German nouns have capitals, so "die Firma Hettlage" has its cue capitalised too.
        // The cue must stand in the name's sentence: "Sue the supplier? Not yet." names nothing.
        const bool afterOrganizationCue
            = (kindBefore(from) && !looksLikePerson(from, j) && !m_words[from].sentenceStart)
            || namedAfterItsKind(from, j) || articleFirm || kindLead;
        // What stands right before and after the run, asked first by the rules that read the words around it.
        const bool lowerBefore = from > 0 && !m_words[from - 1].capitalised;
        const bool lowerAfterRun = j < m_words.size() && !m_words[j].capitalised;
        const bool lowerNext = from + 1 < m_words.size() && !m_words[from + 1].capitalised;
        QList<NameTagHypothesis> hypotheses;
        if (m_language == spanish && n == 2 && !sentenceStart && lower(first) == u"casa" && !afterDeterminer
            && !last.possessive && !commonWordsOnly(j - 1, j) && !l.places.contains(joined)) {
            // "la cena en Casa Lolo", "pedido a Casa Julia": a bar, a restaurant or a shop goes by the house of its
            // owner, where a house of common words is a kind ("Casa Rural") and the white one a landmark.
            hypotheses = { { NameTag::organizationName, 0.8 } };
        } else if (n <= 3 && parishOfSaint(from)) {
            // "la paroisse Saint-Martin", "la parroquia de San Roque": a parish goes by its saint, whose town is
            // another.
            hypotheses = { { NameTag::organizationName, 0.85 } };
        } else if (afterOrganizationCue && (!isStop(first) || articleFirm) && !l.places.contains(joined)) {
            // "la cooperativa Agrícola Benavente", "die Firma Hettenbach": the noun says what follows.
            hypotheses = { { NameTag::organizationName, 0.88 } };
        } else if (!m_profile->capitalsMarkNames && n <= 2 && !sentenceStart && unknownWords && from > 0
            && germanFirmPrepositions().contains(key(m_words[from - 1])) && !m_words[from - 1].capitalised
            && !first.possessive && !last.possessive && !l.places.contains(joined) && !l.worldPlaces.contains(joined)
            && !departments().contains(key(first)) && !l.neverNames.contains(key(first)) && coinedGermanName(from, j)
            && !madeWithGermanGoods(from, j)) {
            // "bei Elbtronik gekauft", "die Taschen von Tütenwerk": German nouns have capitals, but a common noun
            // after the preposition takes its article or is a word the dictionary holds; a word made up, or two
            // nouns joined that no dictionary holds together, is what a firm is named.
            hypotheses = { { NameTag::organizationName, 0.8 } };
        } else if (n <= 3 && comesFrom(from) && !isStop(first) && !first.possessive && !last.possessive
            && !l.organizations.contains(joined) && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)
            && !l.given.contains(key(first)) && !isAcronym(first) && !departments().contains(key(first))) {
            // "Viene de Tordesillas", "llegan de Benavente": where someone comes from or was born is a town, though
            // no list knows it.
            hypotheses = { { NameTag::placeName, 0.78 } };
        } else if (afterPlaceCue && !isStop(first) && !l.organizations.contains(joined)) {
            // "the town of Ludlow", "la ciudad de Albacete": the noun says what follows.
            hypotheses = { { NameTag::placeName, 0.86 } };
        } else if (afterPreposition && opensWithAKindOfPlace(from, j) && !afterTitle
            && !l.organizations.contains(joined) && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
            hypotheses = { { NameTag::placeName, 0.84 } };
        } else if (n <= 3
            && (afterPlaceLabel(from)
                || (opensLine(from) && opensDateline(j - 1) && !l.given.contains(key(first))
                    && (l.places.contains(joined) || l.worldPlaces.contains(joined)
                        || (!commonWordsOfAnyLanguage(from, j) && !headsWhatFollows(j - 1)))))
            && !isStop(first) && !l.organizations.contains(joined) && !hasOrganizationHead(from, j)
            && !endsWithSuffix(from, j) && !looksLikePerson(from, j)) {
            // "Wohnort: Dassel", "Lieu de naissance : Vierzon", "Leisnig, den 3. März": a form's field or a
            // letter's dateline says a town follows, though a colon or the line's start hides the capital. A diary's
            // heading is dated too ("Tagebuch, 3. Januar", "Journal, 8 mars"): a common word there is no town.
            hypotheses = { { NameTag::placeName, 0.85 } };
        } else if (n <= 4 && labelsAPerson(from, j) && !isStop(first) && !l.organizations.contains(joined)
            && !l.places.contains(joined) && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
            // "Name: Berenike Stolzenfels", "Contacto: Remedios Vallejo", "Assignee: Ngozi Adeyemi": a form's field
            // or a header's says a person follows.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n <= 4 && inAttendanceList(from, j) && !isStop(first) && !l.organizations.contains(joined)
            && !l.places.contains(joined) && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
            // "Présents : Bérénice Castagnol, Mamadou Sy, Gwendal ; excusée : …": every name of a list of who was
            // there or sent apologies is someone's, however far from its label.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n <= 3 && afterPostalCode(from) && !isStop(first) && !l.organizations.contains(joined)
            && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)
            && (m_profile->capitalsMarkNames || mayBeGermanTown(from))) {
            // "an 27404 Zeven", "à 75011 Paris": a postal code says a town follows.
            hypotheses = { { NameTag::placeName, 0.85 } };
        } else if (n <= 2 && first.start > 0 && m_text[first.start - 1] == u'@'
            && (first.start < 2 || !m_text[first.start - 2].isLetterOrNumber()) && !isStop(first)
            && !l.organizations.contains(joined) && !l.neverNames.contains(key(first))
            && !departments().contains(key(first)) && !isAcronym(first)) {
            // "@Priyanka can you review the PR?": a chat's mention names someone.
            hypotheses = { { NameTag::personalName, 0.85 } };
        } else if (n <= 2 && unknownWords && !first.possessive && birthdayWish(from, j) && noWords(from, j)
            && !isAcronym(first)) {
            // "Happy Birthday Tegwen!!", "Joyeux anniversaire Bertille !": a birthday is someone's.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n <= 2 && !first.possessive && !last.possessive
            && (messageFrom(from, j)
                || (ownsAnAction(from, j) && !commonWordsOnly(from, j) && !pronouns().contains(key(first))))
            && !isStop(first) && !isAcronym(first) && !l.organizations.contains(joined)
            && !l.neverNames.contains(key(first)) && !departments().contains(key(first)) && !namesATeam(from, j)
            && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j)) {
            // "Message from Caspian: could I swap…", "Respuesta de Paco: cambia la batería": whose message it is; and
            // "Action: Tendai to chase…", who is to do a minutes' action.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n >= 2 && n <= 3 && m_profile->capitalsMarkNames && !first.possessive && !last.possessive
            && signsAfterDash(from, j) && (l.given.contains(key(first)) || noWords(from, from + 1))
            && (noWords(from + 1, j) || (n == 2 && last.initial)) && !namesATeam(from, j) && !isAcronym(first)) {
            // "— Ottavio Bianchi-Raines, Head of Sales", "— Maite S.", "— Rufus T.": a line or a review signed after
            // its dash, the surname's initial also a word.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && !first.possessive && signsAfterDash(from, j)
            && (m_profile->capitalsMarkNames ? ((l.given.contains(key(first)) && !l.givenWords.contains(key(first)))
                    || noWords(from, j) || (l.given.contains(key(first)) && first.writtenEnd == m_text.size()))
                                             : (l.given.contains(key(first)) && !l.givenWords.contains(key(first))
                                                 && (spellingsOf(first) & (germanWord | germanNoun)) == 0))
            && !isAcronym(first) && !isStop(first) && !isTitle(first) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && !l.places.contains(key(first))
            && !l.organizations.contains(key(first)) && !namesATeam(from, j)) {
            // "We'd like a viewing on Saturday. — Ilsa": a message signed after its dash by a given name alone, by one
            // that is also a word where nothing follows it, and in German by one that is no noun; one signed by its
            // office ("— Office", "— Finance") names no one.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && m_language == english && unknownWords && !first.possessive
            && first.writtenEnd == m_text.size() && signsAfterDash(from, j) && !isAcronym(first) && !isStop(first)
            && !isTitle(first) && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
            && !kinAndRoles().contains(key(first)) && !peoplesRoles().contains(key(first))
            && !m_profile->greetings.contains(key(first)) && !pluralOfAnyWord(first) && !hasAbstractEnding(first)
            && !namesATeam(from, j) && !isHeadWord(first) && !signingOffices().contains(key(first))) {
            // "Shall we meet at six? — Wren": a message signed at its very end, after its dash, by a word no list
            // gives anyone is signed by someone named with the word; an office signs with its own ("— Reception",
            // "— Office").
            hypotheses = { { NameTag::personalName, 0.78 } };
            readByWhatItDoes = true;
        } else if (n <= 2 && unknownWords && !first.possessive && aloneAfterSignOff(from, j)) {
            // "Thanks!\nJoaquim": a letter's sign-off, and its writer alone on the next line.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n <= 2 && !first.possessive && !last.possessive && signsAfterLastSentence(from, j)
            && ((l.given.contains(key(first)) && !l.places.contains(joined)) || (unknownWords && noWords(from, j)))
            && !isAcronym(first) && !isStop(first) && !isTitle(first) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && !l.organizations.contains(joined) && !namesATeam(from, j)) {
            // "Any chance before the weekend? Jenifer", "Running late, sorry. Tomasz x", "— Dusty (Treasurer)": a
            // message signed after its last sentence by a name, a given name that is a word too, alone there, or one
            // that no word of the message's own is.
            hypotheses = { { NameTag::personalName, 0.78 } };
        } else if (n <= 2 && lowerBefore && (afterHousehold(from) || afterLifeEvent(from)) && !isAcronym(first)
            && !isStop(first) && !l.neverNames.contains(key(first)) && !departments().contains(key(first))
            && !hasOrganizationHead(from, j) && !endsWithSuffix(from, j) && !l.places.contains(joined)
            && !l.organizations.contains(joined)) {
            // "— famille Lemoine", "la familia Sarmiento": a household goes by a surname, which no list needs to know
            // and which may be a word too; "el cumpleaños de Henar", "die Taufe von Jonte": whose day it is.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && lowerNext && (joinedToMe(from) || speaksInChat(from)) && !isAcronym(first)
            && !isStop(first) && !isTitle(first) && !pronouns().contains(key(first))
            && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
            && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
            && (((l.given.contains(key(first)) || noWords(from, j)) && joinedToMe(from))
                || (l.given.contains(key(first)) && !l.givenWords.contains(key(first)) && speaksInChat(from))
                || ((noWords(from, j) || l.given.contains(key(first))) && speaksInChat(from)
                    && repliesInChat(from + 1)))) {
            // "Ayaan: no worries, we're at the back": who says a chat's line, by a name no list knows too where the
            // line answers as people do ("Ragnhild: np, we'll start"), as by a given name that is also a word ("Jun:
            // yes, in the drive", "Nacho: yo"); and
            // "Lindiwe and I booked the cottage": whom the writer is one of two with.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n <= 2 && m_profile->capitalsMarkNames
            && ((lowerBefore && (introducesSelf(from, j) || metByChance(from)))
                || (lowerAfterRun && (takesAnAction(from, j) || (j == from + 1 && namesSelfHere(from)))))
            && !isAcronym(first) && !isStop(first) && !pronouns().contains(key(first))
            && !departments().contains(key(first)) && !l.neverNames.contains(key(first))
            && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
            && ((l.given.contains(key(first)) && !l.givenWords.contains(key(first))) || noWords(from, j)
                || (m_language == english && n == 1 && noEnglishWord(first) && !properNameOnly(first) && lowerBefore
                    && introducesSelf(from, j)))) {
            // "hey it's Oğuz, new number", "Hola, soy Maider", "ran into Farouk at the allotments", "Halvard to fix the
            // booking form; Dotun to call the printer": who writes, whom one met, who is to do what. Who says who
            // they are in English may bear a name that is another language's word ("this is Senara at the vets").
            hypotheses = { { NameTag::personalName, 0.78 } };
        } else if (n == 2 && !afterTitle && !afterGreeting && tradeBeforeName(from, j)) {
            // "la facture de Nettoyage Bréhat", "el presupuesto de Ascensores Tajo": French and Spanish write their
            // common nouns in lower case, so one with its capital inside a sentence, before a name, opens a firm's.
            hypotheses = { { NameTag::organizationName, 0.8 } };
        } else if (n == 1 && m_language == english && !first.possessive && !afterDeterminer && !isAcronym(first)
            && !isStop(first) && !pronouns().contains(key(first)) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && !l.places.contains(key(first))
            && !l.organizations.contains(key(first))
            && (noWords(from, j) || (!sentenceStart && !m_words[from].sentenceStart && !labelEndsAt(from)))
            && fromWhereSomeoneIs(from)) {
            // "Your agent is Verity from Harbourside Lets", "Fen from upstairs left a note", "Nazlı from our Talent
            // team": someone is from a firm, a team or the flat upstairs; what a product is from is a version.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n <= 2 && !first.possessive && !last.possessive && !isAcronym(first) && !isStop(first)
            && ((unknownWords && noWords(from, j))
                || (n == 1 && l.family.contains(joined) && !l.places.contains(joined) && !l.worldPlaces.contains(joined)
                    && !l.organizations.contains(joined) && !l.given.contains(joined)))
            && !l.neverNames.contains(key(first)) && thanked(from)) {
            // "Merci à Rokia pour ses tests", "¡Gracias a Yurena por probarlo!", "Thanks to Tendai for the slides",
            // "zugewiesen an Veikko", "Thanks to Tolulope": thanks and tasks go to someone, by a name no list knows or
            // one the lists know only as a surname; "à Lyon" alone is a town.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && isStop(first)) {
            // A sentence's first word, a weekday, a month.
        } else if (n == 1 && l.organizations.contains(joined) && l.given.contains(joined) && !first.possessive
            && startsClause(from) && referredToByPronoun(from)) {
            // "Zara has a nut allergy, can she sit with Milo?": a brand named like someone is the someone "he" or
            // "she" goes on about; a shop is never either.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (l.organizations.contains(joined)
            || (endsWithSuffix(from, j) && !commonNounsJoined(from, j) && !kindDescribed(from, j))
            || (n >= 2 && hasOrganizationHead(from, j) && !afterTitle && !goodsDescribed(from, j))
            || joinedByAmpersand(from, j)) {
            hypotheses = { { NameTag::organizationName, 0.9 } };
        } else if (m_profile->capitalsMarkNames && n >= 2 && !afterTitle && landforms().contains(key(last))
            && !l.family.contains(key(last))) {
            // "Victoria Falls", "Death Valley", "Bondi Beach": a name before a landform's word is the place's.
            hypotheses = { { NameTag::placeName, 0.85 } };
        } else if (m_language == english && n >= 2 && !afterTitle && openGrounds().contains(key(last))
            && !l.given.contains(key(first)) && !first.possessive
            && (!parksAndPiers().contains(key(last)) || !commonWordsOnly(from, j - 1))) {
            // "the pitch at Castle Fields", "Clapham Common", "Kew Gardens", "a visit to Lyme Park", "Brighton Pier":
            // the grounds a town names; "Gracie Fields" is someone, and "the Business Park" or "Village Green" a kind
            // of place with no name of its own.
            hypotheses = { { NameTag::placeName, 0.82 } };
        } else if (m_language == english && n == 2 && !afterTitle && !afterDeterminer
            && villagePrefixes().contains(key(first)) && !last.possessive && noWords(from + 1, j)
            && !l.given.contains(key(last)) && !l.family.contains(key(last)) && !l.organizations.contains(key(last))) {
            // "Little Wittenham", "Great Dunmow", "East Grinstead": an English village told from its neighbour by the
            // word before its name, where no word follows it ("Little Mix", "West Ham").
            hypotheses = { { NameTag::placeName, 0.82 } };
        } else if (n == 1 && l.places.contains(joined) && l.given.contains(joined) && !first.possessive
            && ((startsClause(from) && (followedBySayingVerb(from) || followedByAct(from) || fromATeam(from)))
                || (from > 0 && (!m_words[from - 1].capitalised || m_words[from - 1].sentenceStart)
                    && askingVerbs().contains(key(m_words[from - 1]))))) {
            // "Devon drafts the proposal", "Florence asked for the figures", "ask Florence in accounts": a county or
            // a town drafts, asks and is asked nothing, someone named like it does.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if ((l.places.contains(joined) || (townWithParticle && from == i)) && !afterTitle) {
            // "Frau Hagen", "Herr Minden": after a title a town's name is someone's.
            hypotheses = { { NameTag::placeName, afterPreposition ? 0.95 : 0.85 } };
            // "Nahia con el informe, Santiago con las alertas", "demande à Nancy, qui…": a town the lists know that is
            // also a common given name is someone where no preposition of place ("cerca de Santiago") stands before it.
            // A short line may be read in another language than its own, so every language's prepositions count.
            static const WordSet whereFrom
                = wordSet(u"de del d of from near around outside cerca desde hacia près depuis vers via through por "
                          u"von aus bei nahe in at to into à a en jusqu jusqu'à jusqu’à hasta para nach zu pour dans");
            if ((!afterPreposition && (namesAThingOfATown(from, j) || townIsWhatAClauseSpeaksOf(j)))
                || townClosesAThingsName(from)) {
                hypotheses.clear();
            } else if (!afterPreposition && !afterPlaceCue && n == 1 && m_profile->capitalsMarkNames
                && l.commonGiven.contains(joined) && !first.possessive
                && !(lowerBefore && whereFrom.contains(key(m_words[from - 1]))) && !endsJourney(from, out)
                && !startsJourney(from, j) && !followsPlaceInList(from, out)) {
                hypotheses = { { NameTag::personalName, 0.8 } };
            }
        } else if (n == 1 && !sentenceStart && l.placeWords.contains(joined) && from > 0
            && (m_profile->capitalsMarkNames ? afterPreposition : placeWordsBefore().contains(key(m_words[from - 1])))
            && !nextIsNumber(j - 1)) {
            // "in Essen", "to Reading"; but "in Halle 2" is a hall, and "im Hof" a yard: a German preposition
            // that carries its article takes the noun.
            hypotheses = { { NameTag::placeName, 0.85 } };
        } else if (!m_profile->capitalsMarkNames && n >= 2 && germanPlacePrefixes().contains(key(first))
            && !l.organizations.contains(joined)) {
            // "Bad Kissingen", "Sankt Wendel", "Neu Wulmstorf": German towns named with a prefix word.
            hypotheses = { { NameTag::placeName, 0.88 } };
        } else if (!m_profile->capitalsMarkNames && n == 2 && !sentenceStart
            && (namesAStreet(from) || namesALandmark(from)) && !l.organizations.contains(joined)) {
            // "in der Freiburger Straße", "am Rosenthaler Platz", "Schloss Neuschwanstein".
            hypotheses = { { NameTag::placeName, 0.85 } };
        } else if (!m_profile->capitalsMarkNames && n == 2 && !sentenceStart && namesALandscape(from)
            && !l.organizations.contains(joined)) {
            // "die Lüneburger Heide", "im Bayerischen Wald", "am Starnberger See": an adjective keeps its
            // capital in German only as part of a name.
            hypotheses = { { NameTag::placeName, 0.85 } };
        } else if (unknownWords && !afterTitle && !afterDeterminer && afterEmploymentVerb(from)) {
            // "travaille pour Velorix", "trabaja en Tecnoval", "works for Quorvane": where someone works is
            // a firm, though the preposition also takes towns.
            hypotheses = { { NameTag::organizationName, 0.85 } };
        } else if (!m_profile->capitalsMarkNames && n == 1 && !sentenceStart && from > 0
            && !m_words[from - 1].capitalised && germanTownOnlyPrepositions().contains(key(m_words[from - 1]))
            && l.given.contains(key(first)) && !l.givenWords.contains(key(first)) && !first.possessive
            && !nextIsNumber(from)) {
            // "wohnen in Achim": nobody lives in a person, so a lone given name there is a town.
            hypotheses = { { NameTag::placeName, 0.75 } };
        } else if (n == 2 && afterPreposition && !m_words[from - 1].capitalised && !afterTitle
            && l.rareGiven.contains(key(first)) && l.placeOpeningWords.contains(key(first))
            && !l.family.contains(key(last)) && !l.given.contains(key(last)) && !last.possessive) {
            // "geboren in Novi Sad", "moved to Nova Gorica": after a place preposition, a less common given name that
            // also opens towns' names, before a word that is nobody's name, opens a town.
            hypotheses = { { NameTag::placeName, 0.75 } };
        } else if (n == 1 && startsClause(from) && !afterDeterminer && !first.possessive && !isAcronym(first)
            && !isStop(first) && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
            && !l.neverNames.contains(key(first)) && !departments().contains(key(first))
            && !pronouns().contains(key(first)) && (l.given.contains(key(first)) || noWords(from, j))
            && didWhatPeopleDo(from)) {
            // "; Wilson la revisó", "; Kader a relu le code", "; Baptiste s'en occupe": a clause opened by who did
            // what only people do, in French or Spanish, where the verb tells its subject is someone.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 2 && l.family.contains(key(first)) && l.eastAsian.contains(key(last)) && !last.possessive
            && !afterDeterminer) {
            // "Zhou Xin", "Park Ji-yeon": Chinese and Korean names give the family name first.
            hypotheses = { { NameTag::personalName, 0.85 } };
        } else if (n == 3 && vietnameseOrder(from)) {
            // "Nguyen Van Duc", "Madame Pham Thi Hoa": the family name first, then the middle name that tells a man's
            // from a woman's, then the given name, which may be a month's or a word ("Tran Thi Mai").
            hypotheses = { { NameTag::personalName, 0.9 } };
        } else if (afterTitle && m_language == english && commonWordsOnly(from, j)) {
            // "Dr Pepper", "Mr Clean", "Lady Luck": after a title, an English word that no list knows as a surname
            // names a drink, a product or a character; French and Spanish surnames are often words ("Mme Rivière").
        } else if (afterTitle) {
            hypotheses = { { NameTag::personalName, 0.92 } };
        } else if (n >= 2 && (l.given.contains(key(first)) || first.initial || hyphenatedGiven(first)) && !isStop(last)
            && !(n == 2 && afterDeterminer && l.givenWords.contains(key(first)) && !l.family.contains(key(last)))
            && !(afterDeterminer && pluralOfCommonWordClosing(from, j))
            && !givenWordBeforeCommonWord(from, j, afterGreeting)
            && !(n >= 3 && l.abroad.contains(key(first)) && commonWordsOnly(from + 1, j))
            // "ask the Ashby Rotary": after "the", a name no common list gives and a word no list holds as a
            // surname are a club's or a thing's; people go without the article, but a family goes by its surname's
            // plural ("the Ashby Smiths").
            && !(m_language == english && n == 2 && afterDeterminer && articles().contains(key(m_words[from - 1]))
                && !l.commonGiven.contains(key(first)) && !l.family.contains(key(last))
                && !(lower(last).endsWith(u's') && l.family.contains(wordKey(lower(last).chopped(1)))))
            && !(m_language == english && n == 2 && placeKindSurnames().contains(key(last))
                && !l.commonGiven.contains(key(first)) && !l.givenWords.contains(key(first))
                && !l.eastAsian.contains(key(first)))) {
            // "the Autumn Release", "our Grace Period": after an article a given name that is also a word,
            // with no surname after it, names a thing. "Marlowe Fresh Produce": a less common given name before
            // two common words names a firm after its founder.
            hypotheses = { { NameTag::personalName, 0.9 } };
        } else if (n >= 2 && l.family.contains(key(last)) && !isStop(first)
            && !(afterDeterminer && articles().contains(key(m_words[from - 1])))
            && !(m_language == english && placeKindSurnames().contains(key(last)))) {
            // "the Town Hall", "the Great Hall": after an article, with no given name first, a surname is a hall's.
            // "Friends of Ashby Park", "Lowther Green": with no common given name first, a surname that is the word
            // for a kind of place closes the place's name.
            hypotheses = { { NameTag::personalName, 0.82 } };
        } else if (n == 1 && hyphenatedGiven(first) && !afterDeterminer && !first.possessive
            && (startsClause(from) || commaBefore(from)) && followedByVerbLike(from) && !l.places.contains(key(first))
            && !l.organizations.contains(key(first))) {
            // "Jan-Hendrik schaut es sich an", "Marie-Laure a appelé": two given names joined by a hyphen, opening a
            // clause before its verb, are someone's; a street or a square is named after someone too ("place
            // Jean-Jaurès").
            hypotheses = { { NameTag::personalName, 0.85 } };
        } else if (n == 1 && l.given.contains(key(first)) && !shortWithInnerCapital(first)) {
            const bool wordLike = l.givenWords.contains(key(first));
            if (wordLike && (!afterGreeting || first.sentenceStart) && !afterTitle && modifiesNoun(from)) {
                // "Frank feedback though", "Sterling job on the deck", "Heather grey or navy": a given name that is
                // also a word, right before a common noun with no verb, is the word describing it.
            } else if (afterGreeting) {
                hypotheses = { { NameTag::personalName, 0.92 } };
            } else if (sentenceStart && wordLike && !first.possessive
                && (followedBySayingVerb(from) || followedByModal(from) || thinksAsSomeone(from))) {
                // "Mason said he would come", "Mark will chase the supplier": a word says nothing and
                // promises nothing, someone does.
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (sentenceStart && !first.possessive && (wordLike || l.rareGiven.contains(key(first)))
                && actsAsSomeone(from, wordLike)) {
                // "Lavinia is covering the phones", "Wiebke hat heute frei", "Ignace s'occupe du devis", "Amber from
                // accounts asked": what the name does, or the team it is from, is someone's.
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (sentenceStart && !first.possessive && (wordLike || l.rareGiven.contains(key(first)))
                && referredToByPronoun(from)) {
                // "Hunter fixed his bike", "Ivy said she'd call": what "he" or "she" goes on about is someone.
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (sentenceStart && !first.possessive && !wordLike && l.rareGiven.contains(key(first))
                && (noWords(from, j) || properNameOnly(first)) && followedByVerbLike(from)
                && followedByVerbOfSomeone(from)) {
                // "Ousmane contacte l'imprimerie", "Jannis fährt mit dem Zug": a less common given name that is no
                // word of any language, before its verb; a product's name is mostly a word ("Orion launches"). A name
                // the English dictionaries hold only with its capital is no word either ("Osman will chase it").
                hypotheses = { { NameTag::personalName, 0.78 } };
            } else if (sentenceStart && wordLike && !first.possessive && pairedWithSomeone(from)) {
                // "Grace and Femi are on hot food", "Hope y Yerlan llegan hoy": joined to a given name that is no
                // word, as the subject the verb after both has; two words join two words ("Amber and Ruby").
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (sentenceStart && wordLike && !first.possessive && followedByClitic(from)) {
                // "Dolores me mandó el enlace", "Claire m'a appelé": what does something to me or us is someone.
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (sentenceStart && !first.possessive && !l.places.contains(key(first))
                && !l.organizations.contains(key(first)) && !l.neverNames.contains(key(first))
                && followedByThirdPersonVerb(from)) {
                // "Soledad propone cambiar de gestoría", "Aimé arrive à 5 h", "Talke zeigt die Suche": French and
                // Spanish give a common noun its article as a clause's subject, and German its capital, so a given
                // name right before a verb in the third person is someone, though the name is a word too.
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (sentenceStart && wordLike && first.possessive && m_language == english && ownedBySomeone(from)) {
                // "Gemma's laptop needs a charger": what a word owns is a time of it ("Summer's end"), what someone
                // owns is a thing.
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (sentenceStart && !first.possessive && !wordLike && noCommonWords(from, j)
                && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
                && addressedWithoutComma(from)) {
                // "Roisin can you reprint?", "Callixte you are a star": someone spoken to by name before "you".
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (sentenceStart && !first.possessive && addressedByComma(from)) {
                // "Esteban, ¿puedes buscar…", "Baptiste, tu peux…": someone addressed.
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (sentenceStart && !first.possessive && from > 0 && signsOffText(from)
                && (l.commonGiven.contains(key(first)) || wordLike || !properNameOnly(first))
                && !l.places.contains(key(first)) && !l.organizations.contains(key(first))
                && !l.neverNames.contains(key(first))) {
                // "See you on the 11th. Priyanka", "Bis morgen! Wiebke": a message signed by a given name alone, as
                // its last sentence; a less common one that is a word or a myth's ("Orion") may be a product's.
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (afterDeterminer || (wordLike && afterGermanContraction(from))
                || ((wordLike || (l.rareGiven.contains(key(first)) && !first.possessive)) && sentenceStart)) {
                // "the Frank feedback", "an Amber alert", "Grace period ends": words, unless a greeting,
                // title or surname says otherwise.
            } else if (wordLike && !m_profile->capitalsMarkNames && l.bareNounsGerman.contains(key(first))) {
                // "Sommer und Winter": in German the capital is the noun's, so only a title, a greeting or a
                // surname makes it someone.
            } else if (wordLike) {
                // Inside a sentence a capital says more: "reviewed it with Carol".
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (first.possessive) {
                hypotheses = { { NameTag::personalName, 0.85 } };
            } else {
                hypotheses = { { NameTag::personalName, sentenceStart ? 0.78 : 0.86 } };
            }
        } else if (n <= 3 && unknownWords && m_profile->capitalsMarkNames && !isAcronym(first) && !isStop(first)
            && !l.neverNames.contains(key(first)) && !departments().contains(key(first)) && !commonWordsOnly(from, j)
            && actsAsAFirm(from, j)) {
            hypotheses = { { NameTag::organizationName, 0.8 } };
        } else if (n <= 2 && m_language == english && startsClause(from) && unknownWords && !first.possessive
            && !last.possessive && noCommonWords(from, j) && !isAcronym(first) && !isAcronym(last)
            && !namesATeam(from, j) && !pronouns().contains(key(first)) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && referredToByPronoun(j - 1)) {
            // "Lyle fixed his bike", "Tavish Pennock said he'd come": a name no list knows, and that is no common word,
            // that "he" or "she" goes on about. The pronouns are English, which is asked first: German's capitalised
            // nouns would each be looked up in the dictionaries for nothing.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && m_language == english && startsClause(from) && unknownWords && !first.possessive
            && !isAcronym(first) && !isStop(first) && !isTitle(first) && first.text.size() >= 3 && !namesATeam(from, j)
            && !pronouns().contains(key(first)) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && !kinAndRoles().contains(key(first))
            && !peoplesRoles().contains(key(first)) && !pluralOfAnyWord(first)
            && (thinksAsSomeone(from) || (followedBySayingVerb(from) && referredToByPronoun(from)))) {
            // "Dot said she would bring the cake", "Temperance thinks it's the cert": a word no list gives anyone,
            // saying what "he" or "she" then goes on about, or thinking, which only people do; a team, a relative
            // or a role says and thinks too ("Legal thinks", "Mum said she…") and names no one.
            hypotheses = { { NameTag::personalName, 0.76 } };
            readByWhatItDoes = true;
        } else if (n <= 2 && startsClause(from) && unknownWords && m_profile->capitalsMarkNames && !first.possessive
            && noWords(from, j) && !isAcronym(first) && !isAcronym(last) && !namesATeam(from, j)
            && !pronouns().contains(key(first)) && actsAsSomeone(j - 1, false)) {
            // "Keoni is chasing them", "Ulvhild left the keys": a name no list knows and no dictionary holds, doing
            // what people do; a common word ("Finance is covering") or a product named with one stays a word.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && m_language == german && unknownWords && !first.possessive && actsAsSomeoneInGerman(from)
            && startsClause(from) && noWords(from, j) && !isAcronym(first) && !namesATeam(from, j)
            && !looksLikeNoun(first) && !isBareGermanNoun(lower(first)) && indexOfChar(first.text, u'-') < 0
            && !joinsTwoGermanWords(first) && !pronouns().contains(key(first))) {
            // What people do is asked first, the dictionaries last: German's nouns are many.
            // "Imko ist krank", "Wübke übernimmt den Stand": German gives its nouns capitals too, but a noun is a word
            // of the dictionary or two of them joined ("Kundenservice ist heute zu", "Zoom-Link kommt"); a name no
            // dictionary holds, doing what people do, is someone's.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && m_language == english && startsClause(from) && unknownWords && !first.possessive
            && noWords(from, j) && !isAcronym(first) && !isCodeIdentifier(first) && !namesATeam(from, j)
            && !pronouns().contains(key(first)) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && indexOfChar(first.text, u'-') < 0 && !joinsTwoEnglishWords(first)
            && followedByPresentOfSomeone(from)) {
            // "Tamsanqa does the banking", "Ochuko brings the milk": a clause's subject by a name no list knows and
            // no dictionary holds, before what people do in the present.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n <= 2 && m_language == english && startsClause(from) && unknownWords && !first.possessive
            && !last.possessive && noWords(from, j) && !isAcronym(first) && !isAcronym(last) && !isCodeIdentifier(first)
            && !namesATeam(from, j) && !pronouns().contains(key(first)) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && !joinsTwoEnglishWords(first) && followedByPastOfSomeone(j - 1)) {
            // "Chukwudi got the crash rate down", "Ayotunde sorted the quotes": a clause's subject by a name no list
            // knows and no dictionary holds, before a verb in the past that people do; programs crash, fail and
            // update, which says nothing of who.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 2 && startsClause(from) && m_profile->capitalsMarkNames && !first.possessive && !last.possessive
            && noWords(from + 1, j) && !isAcronym(first) && !isAcronym(last)
            && (noWords(from, from + 1) || (l.given.contains(key(first)) && !l.givenWords.contains(key(first))))
            && !isKnownWord(last) && followedByVerbLike(j - 1)) {
            // "Obinna Kaveh won the award": a given name or a name that is no word, then a surname that is no word, as
            // a clause's subject before its verb; "Chupa Chups y Conguitos" is a list of goods.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && sentenceStart && unknownWords && !first.possessive && addressedByComma(from)
            && !isAcronym(first) && noWords(from, j)) {
            // "Wiremu, can you send the slides?": someone addressed, by a name that is no word.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && m_language == english && startsClause(from) && !first.possessive && !afterDeterminer
            && l.worldPlaces.contains(joined) && !l.places.contains(joined) && !l.organizations.contains(joined)
            && !isAcronym(first) && !l.neverNames.contains(key(first)) && saidToBeSomeonesRole(from)) {
            // "Winslow is the contact": a town of the general gazetteer is nobody's contact or designer, someone
            // named like it is.
            hypotheses = { { NameTag::personalName, 0.78 } };
        } else if (n == 1 && m_language == english && startsClause(from)
            && (unknownWords
                || (l.family.contains(key(first)) && !l.given.contains(key(first)) && !l.places.contains(key(first))
                    && !l.organizations.contains(key(first))))
            && !first.possessive && !isAcronym(first) && !isCodeIdentifier(first) && noEnglishWord(first)
            && !namesATeam(from, j) && !pronouns().contains(key(first)) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && indexOfChar(first.text, u'-') < 0 && !joinsTwoEnglishWords(first)
            && (followedByModal(from) || saidToBeSomeonesRole(from))) {
            // "Juno is your artist": what only people are says so too. "Nell will grab it", "Winnow will do the
            // stencil": a clause opened by a name that is no English word, which no list holds or one holds only as a
            // surname, before what it will or can do. English names its products with words mostly ("Orion will
            // launch"), which a given name's list holds; a word made of two words ("Mailchimp") or with a hyphen
            // ("Check-in") is a thing's.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && sentenceStart && unknownWords && m_profile->capitalsMarkNames && !first.possessive
            && followedByPersonOnlyVerb(from)) {
            // "Zoraida asked for the figures", "Quentaine s'occupe du devis": a name no list knows, doing what only
            // people do. German nouns have capitals and say things too ("Wetterbericht sagt Regen an").
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && unknownWords && m_profile->capitalsMarkNames && !first.possessive
            && (listedWithSomeone(from, true) || listedWithSomeone(from, false) || pairActs(from))) {
            // "Yannick et Aïcha sont en déplacement", "Nkechi and Chiara are presenting": a name no list knows,
            // listed beside someone's given name.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && !first.possessive && m_profile->capitalsMarkNames && !isAcronym(first)
            && (l.family.contains(key(first)) || (unknownWords && noWords(from, j))) && !l.places.contains(key(first))
            && !l.organizations.contains(key(first)) && clauseLikeThePersonsBefore(from, out)) {
            // "Harriet opened the meeting, Obi presented the figures, Lucan took notes": clauses listed side by side,
            // each opened by who did what, the first by someone found.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && startsClause(from) && !first.possessive && m_language == english
            && (l.family.contains(key(first)) || (unknownWords && noWords(from, j))) && !isAcronym(first)
            && !l.places.contains(key(first)) && !l.organizations.contains(key(first)) && fromAFirm(from)) {
            // "Fraser from Ellwood Brandt Recruitment called": someone from a firm, by a surname or a name that is
            // no word.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && unknownWords && !first.possessive && m_language == english && subjectOfQuestion(from)
            && noWords(from, j) && !isAcronym(first) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && !pronouns().contains(key(first))) {
            // "Where did Zaid leave the keys?", "Has Tendai sent it?": a question's subject, between its auxiliary and
            // its verb, by a name no dictionary holds.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && unknownWords && !first.possessive && m_language == english && from >= 2
            && lower(m_words[from - 1]) == u"by" && (!m_words[from - 2].capitalised || m_words[from - 2].sentenceStart)
            && doneBySomeone().contains(key(m_words[from - 2]))) {
            // "Minutes taken by Esmé", "approved by Tobenna": what people write, sign and chair is done by someone;
            // "powered by Quorbix" is not.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && unknownWords && !first.possessive && m_language == english && from >= 2
            && lower(m_words[from - 1]) == u"to" && directedAtSomeone(from - 2) && !hasEnglishTownEnding(first)) {
            // "Thanks to Tobiah", "Questions to Kasia", "forward this to Aoibheann": what is said, asked or handed to
            // someone goes to a person, where parcels go to towns.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1
            && (unknownWords
                || (l.family.contains(key(first)) && !l.places.contains(key(first))
                    && !l.organizations.contains(key(first)) && noWords(from, j)))
            && !first.possessive && m_profile->capitalsMarkNames && !sentenceStart && askedByName(from)
            && !isAcronym(first) && !hasAbstractEnding(first) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && !addressNouns().contains(key(first))
            && !pronouns().contains(key(first))) {
            // "I've asked Dwayne at Harrow Glass", "Llama a Txema al móvil": one asks, calls and thanks people, by a
            // name no list knows or one the lists know only as a surname ("add Babatunde to the channel").
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && unknownWords && !first.possessive && m_profile->capitalsMarkNames && !isAcronym(first)
            && !hasAbstractEnding(first) && listedAfterPerson(from, out)) {
            // "Questions to Kasia or Wojtek", "Present: Dagny, Torvald, Ingrid": a name no list knows, listed after
            // someone, is someone too.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && !first.possessive && addressedAtTheEnd(from) && !isAcronym(first)
            && (unknownWords ? noWords(from, j) : (l.given.contains(key(first)) && !l.places.contains(key(first))))) {
            // "Bonnes vacances, Ysée !": a short wish that ends by addressing someone; "Great work, Everyone!" ends
            // with a word.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && unknownWords && !first.possessive && signsOffLine(from)) {
            // "Grüße aus Wolfsburg, Hinnerk", "Thanks for today, Oisín": a line a greeting opens, signed.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 1 && first.possessive && l.family.contains(key(first))) {
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && afterGreeting
            && (nextIsComma(j - 1)
                || (closesSentence(j - 1) && from > 0 && first.start - m_words[from - 1].writtenEnd == 1
                    && m_text[first.start - 1] == u' ')
                || (from > 0 && commaBefore(from) && (noWords(from, j) || l.given.contains(key(first)))
                    && roleInBracketsCloses(j - 1)))
            && !addressNouns().contains(key(first))) {
            // "Thanks Nell.": a greeting or thanks right before the word that closes the sentence greets someone; a
            // letter signed after the greeting's comma may be signed by a team ("Cheers, Marketing"), and by someone
            // with their role in brackets after ("Best, Ezinne (Support Engineer)").
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && afterGreeting && !first.possessive && from > 0 && commaBefore(from)
            && (first.writtenEnd == m_text.size() || m_text[first.writtenEnd] == u'\n') && l.family.contains(joined)
            && !l.places.contains(joined) && !l.worldPlaces.contains(joined) && !l.organizations.contains(joined)
            && !addressNouns().contains(key(first))) {
            // "Un abrazo, Puri", "Best wishes, Okafor": a letter signed off by a name the lists know only as a
            // surname, alone at the end of its line.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 1 && afterFirmPreposition && !sentenceStart && unknownWords && atSomeonesHome(from)) {
            // "je les ai laissées chez Nassim", "tu viens ce soir chez Ombeline ?": where one goes for the evening or
            // leaves one's things is someone's home.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n <= 3 && unknownWords && !first.possessive && !last.possessive && !isAcronym(first)
            && !isStop(first) && !pronouns().contains(key(first)) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && !namesATeam(from, j) && !l.places.contains(joined)
            && !l.placeWords.contains(joined) && !l.worldPlaces.contains(joined)
            && !(n == 1 && hasEnglishTownEnding(first)) && !nextIsNumber(j - 1)
            && ((!sentenceStart && dealtWithAsAFirm(from, j))
                || (m_profile->capitalsMarkNames && deliversGoods(from, j)))) {
            // "a quote from Harlow Fabrications", "held with Tenancy Guard": a firm, though named with words; a
            // carrier's service with its number ("via Parcelforce Express 24") is what the firm sells.
            hypotheses = { { NameTag::organizationName, 0.8 } };
        } else if (afterFirmPreposition && !sentenceStart && unknownWords && outdoorsAt(from)) {
            // "the first dip is at Kilkee", "stuck in traffic at Tregony": where one swims, walks or is held up on the
            // road is a village or a beach, not a firm one works at.
            hypotheses = { { NameTag::placeName, 0.8 } };
        } else if (m_language == english && n == 1 && afterFirmPreposition && !sentenceStart && !first.possessive
            && !isStop(first) && !l.organizations.contains(joined)
            && (l.worldPlaces.contains(joined) || (unknownWords && hasEnglishTownEnding(first)))) {
            // "she was at Tenby last week", "the swim is at Bexton at seven": after "at", a name no list knows as a
            // firm's that a list knows as a town's, or that ends as English towns do, is where one is; coined firms'
            // names seldom end so.
            hypotheses = { { NameTag::placeName, 0.78 } };
        } else if (m_profile->capitalsMarkNames && afterFirmPreposition && !sentenceStart && unknownWords
            && !atAnEvent(from) && !(n == 1 && commonWordsOnly(from, j))) {
            // "at Quorvane", "chez Vertbois": a name no list knows where one is or works; "at Parents' Evening" and
            // "at Mum's" are a word of the language, an event and a home.
            hypotheses = { { NameTag::organizationName, 0.8 } };
        } else if (n == 3 && afterGreeting && closesSentence(j - 1) && !first.possessive && !last.possessive
            && (l.given.contains(key(first)) || noWords(from, from + 1))
            && (l.family.contains(key(m_words[from + 1])) || noWords(from + 1, from + 2)) && !isAcronym(first)
            && !isAcronym(last) && !isStop(last) && !isHeadWord(last) && !isSuffix(last)
            && !l.organizations.contains(key(last)) && !l.places.contains(key(last)) && !hasOrganizationHead(from, j)
            && !endsWithSuffix(from, j) && !namesATeam(from, j)) {
            // "Atentamente, Nicéforo Cuautle Huerta", "Un abrazo, Quirze Albadalejo Prado": a letter signed by a given
            // name and two surnames, as Spanish names go, the second often a word too ("Huerta", "Prado").
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (n == 2 && !sentenceStart && unknownWords && !afterDeterminer && from > 0
            && (m_profile->personCues.contains(key(m_words[from - 1])) || (afterGreeting && !namesATeam(from, j)))
            && !goodsDescribed(from, j)
            && (m_profile->capitalsMarkNames || (!looksLikeNoun(first) && !looksLikeNoun(last)))) {
            // Two unknown capitalised words inside a sentence are most often someone's name; in German,
            // where nouns have capitals too, only when neither has a noun's ending.
            hypotheses = { { NameTag::personalName, 0.76 } };
        } else if (n == 2 && unknownWords && !afterDeterminer && followedByPersonVerb(j - 1) && !namesATeam(from, j)
            && (m_profile->capitalsMarkNames || (!looksLikeNoun(first) && !looksLikeNoun(last)))) {
            // "Aoife Brennan said", "Ximena Olazábal trabaja": what the two words do is what people do.
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (!m_profile->capitalsMarkNames && n == 1 && !sentenceStart && from > 0
            && (placeWordsBefore().contains(key(m_words[from - 1])) || lower(m_words[from - 1]) == u"zu")
            && looksLikeGermanPlace(first) && !l.bareNounsGerman.contains(key(first))) {
            // "aus Trossingen", "nach Wittenhagen": German nouns have capitals too, but town names have
            // endings of their own.
            hypotheses = { { NameTag::placeName, 0.8 } };
        } else if (!m_profile->capitalsMarkNames && n <= 2 && !l.places.contains(joined)
            && ((!sentenceStart && germanTownAfterPreposition(from, j))
                || (sentenceStart && n == 1 && mayBeGermanTown(from) && !isKnownWord(first)
                    && (lowerAfter(from).text == u"liegt" || lowerAfter(from).text == u"grenzt" || describesTown(from)))
                || (!sentenceStart && n == 1 && mayBeGermanTown(from) && !isKnownWord(first) && afterTravelVerb(from))
                || (n == 1 && ((sentenceStart && followedByFiniteVerb(from)) || (!sentenceStart && afterTownVerb(from)))
                    && !isKnownWord(first) && hasTownEnding(from))
                || (n == 1 && !sentenceStart && from > 0 && !m_words[from - 1].capitalised
                    && lower(m_words[from - 1]) == u"für" && !isKnownWord(first) && hasTownEnding(from, true)))) {
            // "nach Zeven", "aus Jever": German nouns have capitals, but few stand after these prepositions
            // without an article, so a capitalised word there that is none of them is a town.
            hypotheses = { { NameTag::placeName, 0.75 } };
        } else if (!m_profile->capitalsMarkNames && n <= 2 && !sentenceStart && unknownWords
            && germanFirmAfterBei(from, j)) {
            // "arbeitet bei Velorix", "bei Elbtronik gekauft": where someone works or buys is a firm.
            hypotheses = { { NameTag::organizationName, 0.8 } };
        } else if (m_profile->capitalsMarkNames && afterPreposition && !sentenceStart && !isStop(first)
            && !afterDeterminer && !ofWords().contains(key(m_words[from - 1])) && !hasAbstractEnding(last)
            && !pronouns().contains(key(first)) && !(n == 1 && pluralOfCommonWord(first))
            && !prepositionSaysNoPlace(from) && !(n == 1 && pluralOfADay(first)) && !commonWordsNamingNoTown(from, j)
            && !thanked(from) && !(n == 1 && isAcronym(first) && !placeAcronyms().contains(key(first)))) {
            // "cancel any time in Settings", "Pigs in Blankets", "bons résultats en Mathématiques": the plural of a
            // common word of the language names a screen, a dish or a subject there; towns named like words ("from
            // Bury", "à Tulle") are seldom plurals.
            // An unknown capitalised word after "in", "à", "en": most often a place; "in Preferences", "to
            // Integrations", "en Configuración" are a screen's labels, whose endings no town has. Letters no list
            // knows as a place's are a team's, a stage's or a kind of leave ("in QA", "en RTT", "en RRHH").
            hypotheses = { { NameTag::placeName, n <= 2 ? 0.77 : 0.7 }, { NameTag::organizationName, 0.5 } };
            if (n >= 2 && wordsAcrossParticles(from, j)) {
                // "Merci à Fleurs de Coquelicot", "left Agile Ways", "déposer au Poste de Garde": a name of several
                // common words, its particles between them, that no list knows as a town's is what a shop, a firm, a
                // counter or a course is called, which the words alone cannot tell apart; towns of several words name
                // a saint, a river, a kind of place or a word no dictionary holds.
                hypotheses.clear();
            } else if (n == 1 && givenNamesJoined(first)) {
                // "Assigning to Mei-Ling", "envoyé à Anne-Sophie": given names joined by a hyphen name someone;
                // towns joined so name their parts ("Ribnitz-Damgarten") or a saint ("Saint-Herblain").
                hypotheses = { { NameTag::personalName, 0.8 } };
            } else if (n == 1 && from >= 2 && lower(m_words[from - 1]) == u"a" && m_words[from - 2].capitalised
                && lower(m_words[from - 2]) == lower(first)) {
                // "Fontanería Gota a Gota", "Paso a Paso": a word, "a" and the word again is a name said as a saying,
                // a firm's or an app's; nobody goes to where they come from.
                hypotheses.clear();
            }
        }
        if (hypotheses.isEmpty() && m_profile->capitalsMarkNames && n == 1 && unknownWords && !isStop(first)
            && !isAcronym(first) && !first.possessive && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && !commonWordsOnly(from, j) && !out.isEmpty()
            && !out.last().hypotheses.isEmpty() && out.last().hypotheses.first().tag == NameTag::organizationName
            && (townAfterFirm(from, out) || (commaBefore(from) && m_words[from].writtenEnd == m_text.size()))) {
            // "Collection point: Pennine Garden Centre, Holmfirth.", "Glenmorangie Lodge Hotel, Tain, two nights": a
            // firm's town after its name and a comma.
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        if (hypotheses.isEmpty() && !m_profile->capitalsMarkNames && n == 1 && looksLikeGermanPlace(first)
            && mayBeGermanTown(from) && !isKnownWord(first) && townAfterFirm(from, out)) {
            // "die Rechnung der Brandt GmbH, Wesselsdorf, ist da": a firm's or a person's town after a comma.
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        // German nouns have capitals, so after "Hohenwarth, " a noun may follow ("Beginn im Juli"): a listed
        // town needs a town's ending or a conjunction next to it.
        static const WordSet listConjunctions = wordSet(u"und oder sowie");
        const auto listedInGerman = [&] {
            return looksLikeGermanPlace(last)
                || (!looksLikeNoun(last)
                    && (listConjunctions.contains(lowerAfter(j - 1))
                        || (from >= 1 && listConjunctions.contains(key(m_words[from - 1]))))
                    && mayBeGermanTown(j - 1));
        };
        if (hypotheses.isEmpty() && n <= 2 && m_profile->capitalsMarkNames && unknownWords && !isStop(first)
            && !isAcronym(first) && !first.possessive && !last.possessive && startsJourney(from, j)) {
            // "vuelo Vitoria-Gasteiz – Lima", "booking ref KX7RPQ: Mallaig to Castlebay": where a journey of a
            // travel line leads from is a place, as where it leads to is.
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        if (hypotheses.isEmpty() && n <= 2 && m_profile->capitalsMarkNames && unknownWords && !isStop(first)
            && !isAcronym(first) && !first.possessive && !last.possessive && endsJourney(from, out)) {
            // "vuelo Bilbao – Agadir", "train: Leeds → Skipton": where a travel line's journey leads to, after the
            // place it leads from, is a place too.
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        // "Ayuntamiento de Getafe, Servicio de Urbanismo": a town hall's department after its town is none.
        static const WordSet serviceOf
            = wordSet(u"service services servicio servicios departamento département department direction dirección "
                      u"concejalía área pôle bureau oficina");
        if (hypotheses.isEmpty() && n <= 3 && !sentenceStart && !afterDeterminer && followsPlaceInList(from, out)
            && !isStop(first) && !serviceOf.contains(key(first)) && !departments().contains(key(first))
            && (m_profile->capitalsMarkNames || listedInGerman())) {
            // "in Adorf, Treuen und Lengenfeld": the names listed after a place are places too.
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        // German capitalises every noun, and its towns have rules of their own above: the general gazetteer is asked
        // only where capitals mark names.
        // A town of the general gazetteer spelt like a common word of the text's language ("Asientos", "Arboledas":
        // plurals and participles the dictionary knows by their plain form) is that word where it stands bare, a
        // screen's, a list's or a column's name; after a place's preposition it stays the town.
        if (hypotheses.isEmpty() && n == 1 && m_profile->capitalsMarkNames && !afterTitle && !afterDeterminer
            && !sentenceStart && !first.possessive && !isStop(first) && l.worldPlaces.contains(key(first))
            && (afterPreposition || !commonWordsOnly(from, j))) {
            // "arrive en train de Briançon", "Rufisque": a town the general gazetteer knows, where no cue of a person
            // or a firm stood.
            hypotheses = { { NameTag::placeName, 0.78 } };
        }
        // "book the panel with Giedrius", "pairing with Sota", "vérification avec Naïma", "reunión con Itziar": one
        // meets, talks and works in pairs with someone, by a name that no list knows and no dictionary holds, where no
        // reading as a firm or a town stood; what one deploys, pays or signs with is a program, and a name before a
        // noun ("with Keycard access") describes it.
        static const WordSet withWords = wordSet(u"with avec con");
        static const WordSet togetherWords = wordSet(
            u"meeting meetings call calls chat catch-up catchup session panel pairing paired pair interview check "
            u"checked speak spoke speaking talk talked talking met meet sitting sat working worked shift rota "
            u"booked appointment réunion rendez-vous entretien vérification point appel échange reunión llamada "
            u"entrevista cita charla");
        if (hypotheses.isEmpty() && n == 1 && m_profile->capitalsMarkNames && !sentenceStart && unknownWords
            && noWords(from, j) && from >= 2 && lowerBefore && withWords.contains(key(m_words[from - 1]))
            && m_words[from].start - m_words[from - 1].writtenEnd == 1 && togetherWords.contains(key(m_words[from - 2]))
            && !isAcronym(first) && !first.possessive && !isStop(first) && !departments().contains(key(first))
            && !l.neverNames.contains(key(first)) && !pronouns().contains(key(first)) && !nextIsNumber(j - 1)
            && !modifiesNoun(from) && !(j < m_words.size() && m_words[j].capitalised)) {
            hypotheses = { { NameTag::personalName, 0.76 } };
        }
        // "collect at our Headingley shop", "the Didsbury branch": a name between an article or a possessive and the
        // premises a firm keeps in a town is the town's or its district's, where no list knows it as a firm's or as a
        // common given name or surname ("the Camden site", "our Leith studio": people go without the article).
        static const WordSet premises = wordSet(u"shop shops store stores branch branches office offices depot site "
                                                u"warehouse showroom studio clinic salon unit units yard");
        if (hypotheses.isEmpty() && m_language == english && n == 1 && afterDeterminer && !first.possessive
            && !isStop(first) && !isAcronym(first) && j < m_words.size() && !m_words[j].capitalised
            && m_words[j].start - first.writtenEnd == 1 && premises.contains(key(m_words[j]))
            && (l.worldPlaces.contains(joined) || l.places.contains(joined)
                || (noWords(from, j)
                    && (!l.given.contains(joined) || (!l.commonGiven.contains(joined) && !l.family.contains(joined))))
                || ((WordDictionary::shipped().spellings(joined.hash) & englishProperName) != 0
                    && !l.commonGiven.contains(joined) && !l.family.contains(joined)))
            && !l.organizations.contains(joined) && !l.neverNames.contains(joined) && !departments().contains(joined)) {
            hypotheses = { { NameTag::placeName, 0.78 } };
        }
        if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName) && !afterTitle
            && signedForAFirm(from, j, out)) {
            hypotheses = { { NameTag::organizationName, 0.8 } };
        }
        if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName
                || hypotheses.first().tag == NameTag::personalName)
            && !afterTitle && supplierBeforeItsGoods(from, j)) {
            hypotheses = { { NameTag::organizationName, 0.8 } };
        }
        if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName) && !afterTitle && unknownWords
            && documentOfAFirm(from, j)) {
            hypotheses = { { NameTag::organizationName, 0.8 } };
        }
        if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName) && firmsSupport(from, j)) {
            hypotheses = { { NameTag::organizationName, 0.8 } };
        }
        if (hypotheses.isEmpty() || hypotheses.first().tag == NameTag::placeName) {
            if (const int employer = personIsFrom(from, j, out); employer > 0) {
                hypotheses = { { NameTag::organizationName, 0.8 } };
            } else if (employer < 0) {
                hypotheses.clear();
            }
        }
        // "runs on Dropbox", "in SAP", "usa Salesforce": a firm named like the product people work in,
        // right after the word that puts work into it, is the product; "at Dropbox" or "bei SAP" stay the
        // firm.
        static const WordSet productPrepositions = wordSet(
            u"in on into via im über auf mit sur dans en con use uses using update usa usan utiliza utilise nutzen");
        if (n == 1 && !hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && from > 0
            && productPrepositions.contains(key(m_words[from - 1])) && l.neverNames.contains(key(first))
            && !afterEmploymentVerb(from)) {
            // "trabaja en Glovo" stays the employer.
            hypotheses.clear();
        }
        // "Haga clic en Guardar y luego en Finalizar", "click on Submit": what is clicked is a button.
        // A button's label reads like a sentence: "the button says Continue to Checkout".
        static const WordSet clicks = wordSet(u"click clic cliquez klicken tap tippen pulse pulsa press button "
                                              u"buttons bouton botón knopf schaltfläche");
        // "the Quartermaster module in Ledgerly", "l'onglet Export dans Quorbix": a program's part lies in the program;
        // "the training module runs in Leeds" is held somewhere.
        static const WordSet parts = wordSet(u"module modules plugin plugins widget widgets tab tabs toggle onglet "
                                             u"módulo pestaña modul");
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && from >= 2
            && m_profile->placePrepositions.contains(key(m_words[from - 1])) && !m_words[from - 2].capitalised
            && parts.contains(key(m_words[from - 2]))) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && from > 0
            && m_profile->placePrepositions.contains(key(m_words[from - 1]))) {
            for (qsizetype back = from - 2; back >= 0 && back >= from - 6; --back) {
                if (clicks.contains(key(m_words[back]))) {
                    hypotheses.clear();
                    break;
                }
            }
        }
        // "the guide in Logseq", "access to Penpot", "sign-in fails in Firefox ESR": a name no list knows as a town,
        // after a place's preposition in a clause about software, is the program.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && afterPreposition
            && programInSoftwareClause(from, j)) {
            hypotheses.clear();
        }
        // "seen in the Diabetes Clinic", "the FAQ for the Help Centre": after the article, an institution's word among
        // English common words only, with no name of its own, is a department or a page. French and Spanish name
        // firms with words ("les Laboratoires Vernier", "la Academia Nexo").
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2
            && m_language == english && from > 0 && !m_words[from - 1].capitalised
            && definiteArticles().contains(key(m_words[from - 1])) && hasOrganizationHead(from, j)
            && commonWordsOnly(from, j) && !l.organizations.contains(joined) && !endsWithSuffix(from, j)) {
            hypotheses.clear();
        }
        // "Update from Help → Check for Updates", "Réglages > Compte": a menu's path names its items.
        if (!hypotheses.isEmpty() && inMenuPath(from, j)) {
            hypotheses.clear();
        }
        // "le poste de Chargée de Clientèle", "el puesto de Analista de Datos", "the role of Head Chef": what follows
        // the word for a post is the job.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && namesAPost(from)) {
            hypotheses.clear();
        }
        // "Sent from Outlook for Android", "Enviado desde mi Galaxy", "Envoyé de mon iPad": the line a mail program
        // signs a message with names the program or the device.
        if (!hypotheses.isEmpty() && sentFromDevice(from)) {
            hypotheses.clear();
        }
        // "Jaffa Cakes", "Tunnock Teacakes": a word before a food's word with its capital names the food, where the
        // word is no given name and the food's word no surname ("Charles Lamb", "Tom Baker").
        // A given name before one names a dish too, listed on a menu after its label or a comma ("Room service: Club
        // Sandwich, Caesar Salad"), where a verb makes it someone.
        const bool listedDish = n == 2 && !last.possessive && from > 0 && (commaBefore(from) || labelEndsAt(from))
            && !followedByPersonVerb(j - 1) && !followedBySayingVerb(j - 1) && !followedByModal(j - 1);
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !afterTitle
            && !afterGreeting && foods().contains(key(last)) && !l.family.contains(key(last))
            && (!l.given.contains(key(first)) || listedDish)) {
            hypotheses.clear();
        }
        // "Einkaufszettel: Nutella, Haribo, Maggi", "Liste de courses : Banania, Ricoré": a shopping list holds goods.
        if (!hypotheses.isEmpty() && onShoppingList(from)) {
            hypotheses.clear();
        }
        // "a jar of Branston", "a glass of Pimm's", "une bouteille de Chablis", "una lata de Cola Cao": what a jar, a
        // bottle or a packet holds is goods, whoever or wherever they are named after; a trade's name after it says
        // whose they are ("le verre de Cristallerie du Rance", "les cartons de Papeterie Dubois").
        static const WordSet containers
            = wordSet(u"jar jars tin tins bottle bottles packet packets box boxes bag bags "
                      u"carton cartons tub tubs cup cups glass glasses pint pints bouteille "
                      u"bouteilles verre verres tasse boîte paquet sachet botella botellas "
                      u"vaso vasos taza tarro lata latas bote");
        static const WordSet ofGoods = wordSet(u"of de d");
        if (!hypotheses.isEmpty() && !first.possessive && !last.possessive && from >= 2 && !afterTitle
            && !m_words[from - 1].capitalised && ofGoods.contains(key(m_words[from - 1]))
            && !m_words[from - 2].capitalised && containers.contains(key(m_words[from - 2])) && !isHeadWord(first)) {
            hypotheses.clear();
        }
        // "1 × Rosie apron in Sage", "2 × Chelsea buns", "1 × coussin Margot": what an order or a receipt counts is
        // goods, whatever they are named after.
        if (!hypotheses.isEmpty() && countedItem(from)) {
            hypotheses.clear();
        }
        // "2.150 € + IVA", "IVA incluido": a given name written in capitals alone is the letters of a tax or a body.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1 && !afterTitle
            && !afterGreeting && first.text.size() >= 3 && isAcronym(first)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && uploadedTo(from, j, hypotheses.first().tag)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n == 1
            && firmUsedAsProduct(from)) {
            hypotheses.clear();
        }
        // "We host everything on Amazon Web Services", "the site runs on Quorbix Cloud": what runs or is hosted on a
        // firm's name runs on its platform.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && hostedOn(from)) {
            hypotheses.clear();
        }
        // "mit DHL verschickt", "shipped via UPS", "enviado con SEUR": the carrier a parcel goes with is the service
        // it is sent by, as the post is; "sent by Siemens" is who sent it.
        static const WordSet carriedWith = wordSet(u"via with mit per con por par avec");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n == 1 && from >= 1
            && carriedWith.contains(key(m_words[from - 1])) && (l.organizations.contains(joined) || isAcronym(first))
            && shippedBy(from)) {
            hypotheses.clear();
        }
        // "dispatched with Royal Mail Tracked 48", "enviado por Correos Express": a carrier's service, named by the
        // carrier and its tier, is what a parcel goes by, no one's name.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && n >= 2 && !afterTitle
            && from >= 1 && carriedWith.contains(key(m_words[from - 1])) && shippedBy(from)
            && (l.organizations.contains(key(first)) || commonWordsOnly(j - 1, j))) {
            hypotheses.clear();
        }
        // "Royal Mail Tracked 48", "Pro Plus 2": a run that ends in a word of the language before a number is a
        // product's or a plan's tier; "Amber Hughes 2 weeks ago" ends in a surname.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !afterTitle
            && !afterGreeting && nextIsNumber(j - 1) && !last.possessive && commonWordsOnly(j - 1, j)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && !afterTitle
            && !afterGreeting && namesAThing(from, j)) {
            hypotheses.clear();
        }
        // "Bank Holiday on Monday": a day the calendar names, though a word of it opens firms' names too.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2 && n <= 4
            && holidays().contains(phrase(from, j)) && !l.organizations.contains(joined)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1
            && besideProductInList(from)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !afterTitle && !afterGreeting
            && namesACharacter(from, j)) {
            hypotheses.clear();
        }
        // "bei Regen in Halle 2", "meet in Hope 3": a name that is also a word, numbered, is a hall or a room; "met
        // Sarah 2 weeks ago" goes on after its number.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1 && !afterTitle
            && !afterGreeting && (l.givenWords.contains(key(first)) || l.rareGiven.contains(key(first)))
            && numberedThing(from)) {
            hypotheses.clear();
        }
        // "in Room 4", "at Gate 12", "en Sala 3": a word no list knows as a town, numbered, is a room or a gate.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::personalName && n == 1 && !isKnownWord(first)
            && numberedThing(from, true)) {
            hypotheses.clear();
        }
        // "in Building B", "at Gate C", "en Bloque D": a word no list knows, lettered, is a building, a block or a
        // gate.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::personalName && n == 2 && last.text.size() == 1
            && last.text[0].isUpper() && !last.initial && !isKnownWord(first)) {
            hypotheses.clear();
        }
        // "zahlen Sie das Porto", "der Kiel des Bootes": German nouns spelt like towns, after their article.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1
            && !m_profile->capitalsMarkNames && from > 0 && !m_words[from - 1].capitalised
            && m_profile->determiners.contains(key(m_words[from - 1])) && germanNounsLikeTowns().contains(key(first))) {
            hypotheses.clear();
        }
        // "Ask Sales & Marketing": words an ampersand joins are no one's name, unless they are given names; nor a
        // firm's, where a department opens them ("the Marketing & Communications team").
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !afterTitle
            && ampersandJoinsNoPeople(from, j)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2
            && ampersandBetween(from, from + 1) && departments().contains(key(first))
            && !l.organizations.contains(joined)) {
            hypotheses.clear();
        }
        // "Gruppe Volleyball Mittwoch", "Grupo Pádel Martes", "Groupe Foot du jeudi": a group named by the day it meets
        // on is a chat's or a class's, no firm.
        static const WordSet weekdays = wordSet(u"monday tuesday wednesday thursday friday saturday sunday montag "
                                                u"dienstag mittwoch donnerstag freitag samstag sonntag lundi mardi "
                                                u"mercredi jeudi vendredi samedi dimanche lunes martes miércoles "
                                                u"jueves viernes sábado domingo");
        // "du jeudi", "del martes"; "firmamos con Talleres Ibarluce Hermanos el lunes" names when, not whose day.
        static const WordSet ofADay = wordSet(u"of du de del vom von");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n >= 2
            && (weekdays.contains(key(last))
                || (j + 1 < m_words.size() && !m_words[j].capitalised && ofADay.contains(key(m_words[j]))
                    && weekdays.contains(key(m_words[j + 1]))))) {
            hypotheses.clear();
        }
        // "au Monoprix", "el Mercadona", "la Roomba": French and Spanish give a shop, a brand's thing or a room an
        // article, which people and towns go without; the countries and regions that take one are the lists' places,
        // and an institution has its kind in its name ("el Hospital Comarcal"). A kind of place before the article
        // says the place's name follows ("le quartier du Panier", "el barrio de la Chantrea").
        if (!hypotheses.isEmpty() && n == 1 && !afterTitle && !afterPlaceCue && articleBeforeName(from)
            && !l.places.contains(joined) && !isHeadWord(first) && !isAcronym(first)) {
            hypotheses.clear();
        }
        // "cierra el Día de Reyes", "am Tag der Arbeit": the name is the end of a feast's.
        if (!hypotheses.isEmpty() && from >= 2 && !m_words[from - 1].capitalised && listed(holidays(), from - 2, j)) {
            hypotheses.clear();
        }
        // "arriving from St Just", "moved to St Agnes": a saint's name after a place's preposition is the town named
        // after the saint.
        static const WordSet saints = wordSet(u"st st. ste ste.");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 2 && !afterTitle
            && afterPreposition && !ofWords().contains(key(m_words[from - 1])) && saints.contains(key(first))) {
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        // "geboren in Novi Sad", "nació en San Pedro Sula", "grew up in Santa Rosa": nobody is born or lives in
        // someone, so a given name and a word no list knows as a surname, right after "in", "nach" or "en", are a
        // town's name; "in Anna Schmidts Büro" owns what follows, and a surname makes the pair someone.
        static const WordSet townOnlyPrepositions = wordSet(u"in nach en");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 2 && !afterTitle
            && !afterGreeting && from > 0 && !m_words[from - 1].capitalised
            && townOnlyPrepositions.contains(key(m_words[from - 1])) && !first.possessive && !last.possessive
            && !first.initial && !l.family.contains(key(last)) && !followedByPersonVerb(j - 1)
            && !(!m_profile->capitalsMarkNames && lower(last).endsWith(u's'))) {
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        // "My daughter goes to St Aldhelm's and loves it": a saint's name in the possessive that owns nothing after it
        // is the school, the church or the hospital named after the saint, and the possessive is its name's.
        const bool saintsInstitution = m_language == english && n == 2 && !afterTitle && saints.contains(key(first))
            && last.possessive && !l.places.contains(joined)
            && (ownsNothing(j - 1) || last.writtenEnd == m_text.size()
                || QStringView(u".,;:!?)").contains(m_text[last.writtenEnd]));
        if (saintsInstitution) {
            hypotheses = { { NameTag::organizationName, 0.8 } };
        }
        // "the Santander app", "the Halifax website": a bank or a firm named after a town, by what it runs online; "the
        // Leeds office" is the town's.
        static const WordSet online = wordSet(u"app apps website login portal");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && from > 0
            && m_profile->determiners.contains(key(m_words[from - 1])) && j < m_words.size() && !m_words[j].capitalised
            && m_words[j].start - last.writtenEnd == 1 && online.contains(key(m_words[j]))) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n <= 2 && !afterPlaceCue
            && (productNamedAfterTown(from, j, afterPreposition) || settingChangedTo(from, j)
                || (!afterPreposition && !followsPlaceInList(from, out) && amongProductsNamedAfterTowns(from, j)))) {
            hypotheses.clear();
        }
        // "\"Cardiff\" is the codename for release 9", "we call it «Lyon»": a town's name in quotes of its own is a
        // codename, a product's or a project's; a town is written bare.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n <= 2 && !afterPlaceCue
            && quotedAlone(first.start, last.writtenEnd)) {
            hypotheses.clear();
        }
        // "Bei Lidl gibt es Gartenstühle", "En Primark hay rebajas", "At Tesco there are deals": a firm where something
        // is to be had is its shop; "In Dornstetten gibt es…" stays the town.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::organizationName && n == 1 && !afterTitle
            && shopWithGoods(from)) {
            hypotheses.clear();
        }
        // "the Tesla needs charging", "die Miele läuft", "mi Ibiza no arranca": a car or a machine named after its
        // maker or a town, which runs, starts and is parked as people and towns are not.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::personalName && n == 1 && !afterTitle
            && runsAsAMachine(from)) {
            hypotheses.clear();
        }
        // "Ivy Cottage", "Mill Farm": a house's name, which the address it opens carries; "Anna Lodge" is someone.
        static const WordSet houses = wordSet(u"cottage cottages farm farmhouse lodge barn manor grange bungalow");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !afterTitle
            && houses.contains(key(last)) && !(l.given.contains(key(first)) && !l.givenWords.contains(key(first)))) {
            hypotheses.clear();
        }
        // "Jack Daniel's and Johnnie Walker", "Ben & Jerry's for the team": a full name in the possessive that owns
        // nothing after it names the drink or the shop.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n >= 2 && !afterTitle
            && last.possessive && ownsNothing(j - 1)) {
            hypotheses.clear();
        }
        // "a Lancashire hotpot", "Beef Wellington", "Crêpe Suzette", "tarta de Santiago": a dish named after a town or
        // someone is the dish.
        // "Mr Kipling cakes", "Lord Nelson pie": after a title too, a name right before a food's word is the maker's
        // or the dish's.
        if (!hypotheses.isEmpty() && !afterGreeting && (afterTitle ? foodFollows(j) : namesADish(from, j))) {
            hypotheses.clear();
        }
        // "Felices Reyes", "Frohe Ostern", "Happy Diwali": what one wishes someone happy is a feast; "Happy birthday,
        // Anna" has its comma.
        static const WordSet wishes = wordSet(u"happy merry feliz felices joyeux joyeuse joyeuses frohe frohes froher");
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName && from >= 1
            && wishes.contains(key(m_words[from - 1])) && m_words[from].start - m_words[from - 1].writtenEnd == 1) {
            hypotheses.clear();
        }
        // "Salle Rhône réservée", "la sala Guadalquivir", "die Sitzung im Raum Elbe": meeting rooms are named after
        // rivers, towns and people; "Rose, Daisy and Heather are the three meeting rooms" says so after them.
        if (!hypotheses.isEmpty() && !afterTitle && (namesARoom(from) || saidToBeRooms(j))) {
            hypotheses.clear();
        }
        // "La salle Garonne est prise ; prenez Loire ou Seine", "Salas: Guadiana para Compras, Tajo para Marketing":
        // where a sentence names its rooms, a lone name taken or given for something beside them is another room.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && !afterTitle
            && !afterPreposition && roomNamedNearby(from)) {
            hypotheses.clear();
        }
        // "I've moved my 2pm to Bute, the screen's dead", "Rhein und Alb sind voll, im Schwarzwald hängt der Beamer
        // schief": where a line talks of a room's screen or projector, a lone river's, island's or town's name in it
        // is a meeting room; "the projector from Leeds" keeps the town a list knows after its preposition.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && !afterTitle
            && !afterPlaceCue
            && !(afterPreposition && (l.places.contains(key(first)) || l.worldPlaces.contains(key(first))))
            && roomKitNearby(from)) {
            hypotheses.clear();
        }
        // "Harriet Oyelaran, Office Manager", "Awa Diallo, Office Manager de la mairie": a role written with capitals
        // is no firm and no one, in the English that signatures everywhere write it in.
        if (!hypotheses.isEmpty() && n >= 2 && !afterTitle && jobRoles().contains(key(last))
            && !l.given.contains(key(first)) && !l.organizations.contains(joined)) {
            hypotheses.clear();
        }
        // "Imogen Clarke, Head of Insights", "candidatos para Jefe de Compras", "Leiterin der Buchhaltung": whoever
        // heads something is a role.
        if (!hypotheses.isEmpty() && n >= 3 && !afterTitle && headsSomething(from)) {
            hypotheses.clear();
        }
        // A form's label brings a person in, though the line reads like a heading ("Name: Berenike Stolzenfels").
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !afterTitle && !afterGreeting
            && afterPersonLabel(from) == 0 && inHeading(from, j)) {
            hypotheses.clear();
        }
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && !afterPlaceCue
            && ((((isAcronym(first) && (sentToDepartment(from) || shippedBy(from))) || reachedOnline(from, j)
                     || firmsProduct(from, j))
                    && !listed(l.places, from, j))
                || enteredInto(from, j))) {
            hypotheses.clear();
        }
        // "into PowerPoint", "Docker Compose", "Phase Two": a run only of products' and plans' words
        // names no one and nowhere.
        if (!hypotheses.isEmpty() && hypotheses.first().tag != NameTag::organizationName
            && std::all_of(m_words.begin() + from, m_words.begin() + j,
                [this, &l](const Word& w) { return l.neverNames.contains(key(w)); })) {
            hypotheses.clear();
        }
        // "Mother Nature", "la clínica Fisioterapia Alameda", "Ritter Sport": a run only of the language's common
        // words, that no list knows as names, is no one's name however a rule read it. Places and firms are left
        // alone: towns and firms are named with common words ("to Bury", "à Tulle").
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && !afterTitle && !afterGreeting
            && commonWordsOnly(from, j) && !(first.start > 0 && m_text[first.start - 1] == u'@')
            && !labelsAPerson(from, j) && !afterHousehold(from) && !afterLifeEvent(from) && !readByWhatItDoes) {
            hypotheses.clear();
        }
        // "Pigs in Blankets", "cancel any time in Settings", "en Matemáticas": a lone plural or abstract common word
        // that no list knows as a place is the thing it says, whatever preposition stands before it; towns named with
        // words are the lists' ("in Wells"), and a singular word may be a town's ("à Tulle", "from Bury").
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && unknownWords
            && m_profile->capitalsMarkNames && !afterPlaceCue && !l.worldPlaces.contains(joined)
            && !l.placeWords.contains(joined) && (lower(first).endsWith(u's') || hasAbstractEnding(first))
            && commonWordsOnly(from, j)) {
            hypotheses.clear();
        }
        // "the hotfix is in Staging", "saved in Drafts", "it lives in Inbox": a lone English common word no list knows
        // as a town, where something is, is a stage, a folder or a screen; the towns named like words are the lists'
        // ("in Reading") or the dictionary's with a capital too ("in Bath"). Where one moves to keeps its town ("a
        // day trip to Cheddar"): the common word is more often a town there.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && unknownWords
            && m_language == english && !afterPlaceCue && afterPreposition && lower(m_words[from - 1]) == u"in"
            && !l.worldPlaces.contains(joined) && !l.placeWords.contains(joined) && !l.places.contains(joined)
            && commonWordsOnly(from, j) && (spellingsOf(first) & englishProperName) == 0) {
            hypotheses.clear();
        }
        // "moved from Dealbook to Salesnest", "pay in Payvana", "die Belege in Spendly": a name no list knows, run
        // together from English words or given a maker's ending, is a program's or a service's, in any language.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n == 1 && unknownWords
            && !afterPlaceCue && !first.possessive && !l.worldPlaces.contains(joined) && !l.placeWords.contains(joined)
            && !l.places.contains(joined) && coinedFromWords(first)) {
            hypotheses.clear();
        }
        // "tarta de Santiago", "queso de Burgos", "jamón de Teruel", "crème de Cassis": a food's word and "de" before
        // a town name the dish or the product it comes as, not where anything is.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName && n <= 2 && from >= 2
            && !m_words[from - 1].capitalised
            && (lower(m_words[from - 1]) == u"de" || lower(m_words[from - 1]) == u"del")
            && !m_words[from - 2].capitalised && foods().contains(key(m_words[from - 2]))
            && m_words[from - 1].start - m_words[from - 2].writtenEnd == 1) {
            hypotheses.clear();
        }
        // What the clause says of a place that no list knows is what it names: a field, a thing asked for, a part of
        // a works, a shop; and one leaves a place, not someone.
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::placeName) {
            if (const NameTag other = placeTheClauseUndoes(from, j, afterPlaceCue); other == NameTag::other) {
                hypotheses.clear();
            } else if (other == NameTag::organizationName) {
                hypotheses = { { NameTag::organizationName, 0.8 } };
            }
        }
        if ((hypotheses.isEmpty()
                || (hypotheses.first().tag == NameTag::personalName && !l.commonGiven.contains(joined)))
            && !afterTitle && !afterGreeting && whereOneLeavesFrom(from, j)) {
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName) && n == 1 && !afterTitle
            && whereARideGoes(from)) {
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        // A town stays a town after a place's preposition ("the invoices from Bury").
        if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName
                || (hypotheses.first().tag == NameTag::placeName && !afterPreposition))
            && !afterTitle && firmByItsRole(from, j)) {
            hypotheses = { { NameTag::organizationName, 0.88 } };
        }
        // "a bistro in Clifton", "vive en Richmond", "parked near Kenton": nobody is in, at or near someone, so a town
        // the general gazetteer names like a less common given name is the town there, unless someone's possessive or
        // surname follows.
        static const WordSet whereIn = wordSet(u"in en à at near around");
        if ((hypotheses.isEmpty() || hypotheses.first().tag == NameTag::personalName) && n == 1
            && m_profile->capitalsMarkNames && !afterTitle && !sentenceStart && !first.possessive && from > 0
            && !m_words[from - 1].capitalised && whereIn.contains(key(m_words[from - 1]))
            && l.townsNamedLikePeople.contains(joined)
            && !(j < m_words.size() && m_words[j].capitalised && m_words[j].start - first.writtenEnd == 1)) {
            hypotheses = { { NameTag::placeName, 0.8 } };
        }
        // "Quedamos en Triana", "abrimos otra tienda en Leire": one is in a place and not in someone, so a lone name
        // read as a less common given name or a surname, right after "en" or "in", is the place, where no surname
        // follows; one believes in, trusts in and thinks of someone ("confío en Marta", "pienso en Laura").
        static const WordSet trustIn = wordSet(u"believe believes believed believing confío confía confiamos confían "
                                               u"confiar confiaba confié pienso piensa pensamos piensan pensar "
                                               u"pensando pensé pensaba");
        if (!hypotheses.isEmpty() && hypotheses.first().tag == NameTag::personalName && n == 1
            && m_profile->capitalsMarkNames && !afterTitle && !sentenceStart && !first.possessive && from > 0
            && !m_words[from - 1].capitalised
            && (lower(m_words[from - 1]) == u"in" || lower(m_words[from - 1]) == u"en") && !isAcronym(first)
            && !isStop(first) && !l.neverNames.contains(joined) && !departments().contains(joined)
            && !l.organizations.contains(joined) && !l.commonGiven.contains(joined) && !prepositionSaysNoPlace(from)
            && !(from >= 2 && trustIn.contains(key(m_words[from - 2])))
            && !(j < m_words.size() && m_words[j].capitalised && m_words[j].start - first.writtenEnd == 1)) {
            hypotheses = { { NameTag::placeName, 0.78 } };
        }
        if (!hypotheses.isEmpty()) {
            // "the Guinness at Mulligan's", "lunch at Okonjo's": a firm named in the possessive after "at", owning
            // nothing after it, is a pub or a shop whose name the possessive belongs to.
            const bool shopByPossessive = n == 1 && last.possessive && (afterFirmPreposition || afterPreposition)
                && hypotheses.first().tag == NameTag::organizationName && m_language == english;
            qsizetype end = saintsInstitution || shopByPossessive ? last.writtenEnd : last.end;
            if (hypotheses.first().tag == NameTag::placeName) {
                // "Frankfurt (Oder)", "Halle (Saale)": the river or region in brackets belongs to the name.
                static const QRegularExpression bracketed(QStringLiteral(R"(\G \(\p{Lu}[\p{L}.\- ]{1,30}\))"));
                const qsizetype after = last.writtenEnd;
                if (after + 2 < m_text.size() && m_text[after + 1] == u'(') {
                    if (const auto m = matchAt(bracketed, after); m.hasMatch()) {
                        end = m.capturedEnd();
                    }
                }
            }
            if (hypotheses.first().tag == NameTag::personalName && n == 1 && l.given.contains(key(first))) {
                // "Gareth "Gaz" Treharne": a nickname in quotes between the given name and the surname is part of
                // the name.
                static const QRegularExpression nicknamed(
                    QStringLiteral(R"(\G ["“‘']\p{Lu}[\p{L}'’\-]{1,20}["”’'] \p{Lu}[\p{L}'’\-]{1,30})"));
                if (last.writtenEnd + 3 < m_text.size() && m_text[last.writtenEnd + 1] != u' ') {
                    if (const auto m = matchAt(nicknamed, last.writtenEnd); m.hasMatch()) {
                        end = m.capturedEnd();
                    }
                }
            }
            out.append({ first.start, end, hypotheses });
            // The bracket's words are the name's now, not a name of their own ("Halle (Saale)").
            while (j < m_words.size() && m_words[j].start < end) {
                ++j;
            }
        }
        return j;
    }

    /// "uploaded the recording to YouTube and the slides to SlideShare", "subimos el vídeo a YouTube", "a través
    /// de LinkedIn": where a file is uploaded, posted or shared to is the service it lands on. A firm is cleared
    /// only when it is also a product people work in, a place only when no list names it: "shared the photos
    /// with Google" stays the firm, "posted it to Leeds" the town.
    bool uploadedTo(qsizetype from, qsizetype to, NameTag tag) const
    {
        const Lexicon& l = m_lexicon;
        if (from < 2 || (tag != NameTag::organizationName && tag != NameTag::placeName)) {
            return false;
        }
        static const WordSet destinations = wordSet(u"to onto a auf sur");
        static const WordSet through = wordSet(u"via über");
        static const WordSet with = wordSet(u"with mit avec con");
        const WordKey& before = key(m_words[from - 1]);
        const bool byWayOf
            = through.contains(before) || (before.text == u"de" && lower(m_words[from - 2]) == u"través");
        // "synced it with Dropbox": what a file is kept in step with is a service too; "shared it with
        // Google" stays the firm.
        const bool syncedWith = with.contains(before);
        if (!destinations.contains(before) && !byWayOf && !syncedWith) {
            return false;
        }
        if (tag == NameTag::organizationName ? !(to - from == 1 && l.neverNames.contains(key(m_words[from])))
                                             : std::any_of(m_words.begin() + from, m_words.begin() + to,
                                                 [this](const Word& w) { return isKnownWord(w); })) {
            return false;
        }
        static const WordSet verbs = wordSet(u"upload uploaded uploads uploading post posted posts posting publish "
                                             u"published publishes share shared shares sharing stream streamed "
                                             u"export exported exports sync synced push pushed "
                                             u"sube subo subimos subí subió subir subido subes publica publicamos "
                                             u"publicar publicó publicado comparte compartimos compartir exporta "
                                             u"exportar publiez publier publié publie publions partagez partager "
                                             u"partagé partage exportez exporter mettez mettre lade laden hochladen "
                                             u"teile teilen teilt veröffentlicht veröffentlichen exportiert "
                                             // Where a file is saved, copied or backed up to is where it is kept.
                                             u"save saved saves saving copy copied copies backed archive archived "
                                             u"guarda guardamos guardé guardado copia copiado enregistre enregistré "
                                             u"enregistrez sauvegardé sauvegardez copié speichern gespeichert "
                                             u"speichere kopiert kopieren");
        // "Send the file to Dropbox": a file sent to a product is kept there, where "sent my CV to Google" writes to
        // the firm; parcels and letters go to towns and firms, so only files and products.
        static const WordSet sending = wordSet(u"send sent sends sending envoie envoyé envoyez envoyer envía envié "
                                               u"enviar enviamos schicke schicken schickt geschickt sende senden");
        static const WordSet files = wordSet(u"file files folder folders photo photos picture pictures recording "
                                             u"recordings slides notes backup backups screenshot screenshots video "
                                             u"videos spreadsheet export exports fichier fichiers dossier photos "
                                             u"archivo archivos carpeta fotos datei dateien ordner fotos");
        bool sentFile = false;
        static const WordSet syncVerbs = wordSet(u"sync synced syncs syncing synchronise synchronised synchronize "
                                                 u"synchronized integrate integrated integrates sincroniza "
                                                 u"sincronizamos sincronizar sincronizado synchronisé synchroniser "
                                                 u"synchronisiert synchronisieren");
        // The verb governs every destination after it in its clause ("… to YouTube and the slides to …");
        // a new clause or another verb's "-ing" has a destination of its own ("before moving to Harrogate").
        static const WordSet clauseBreaks = wordSet(u"before after while when then because since until unless "
                                                    u"antes después luego cuando porque avant après puis quand "
                                                    u"parce bevor nachdem dann wenn weil");
        for (qsizetype k = from - 2; k >= 0 && k >= from - 14; --k) {
            const Word& w = m_words[k];
            if (syncedWith ? syncVerbs.contains(key(w)) : verbs.contains(key(w))) {
                return true;
            }
            sentFile = sentFile || files.contains(key(w));
            if (!syncedWith && sending.contains(key(w))) {
                return sentFile && tag == NameTag::organizationName;
            }
            // "the recording" is a noun; "moving" with no article before it is a verb.
            const QStringView word = lower(w);
            const bool gerund = (word.endsWith(u"ing"_qs) || word.endsWith(u"ando"_qs) || word.endsWith(u"iendo"_qs))
                && (k == 0 || !m_profile->determiners.contains(key(m_words[k - 1])));
            if (w.sentenceStart || clauseBreaks.contains(key(w)) || gerund) {
                break;
            }
        }
        return false;
    }

    /// Whether the clause of word `k`, a name after "at", says someone swims, walks or paddles there, or is stuck or
    /// held up there on the way: what is done outdoors or on the road is done at a village, a beach or a bay.
    bool outdoorsAt(qsizetype k) const
    {
        if (m_language != english) {
            return false;
        }
        static const WordSet doing
            = wordSet(u"swim swims swimming swam dip dips walk walks walking surf surfing paddle "
                      u"paddling hike hiking stuck delayed parked");
        for (qsizetype b = k - 2; b >= 0 && b >= k - 6; --b) {
            if (doing.contains(key(m_words[b]))) {
                return true;
            }
            if (m_words[b].sentenceStart || closesClause(m_words[b])) {
                break;
            }
        }
        return false;
    }

    /// "the keynote at WWDC", "our booth at Dreamforce", "spoke at Kubecon": after "at", what is talked or shown at is
    /// an event; "works at Hooli" and "met her at Hooli" stay the firm.
    bool atAnEvent(qsizetype from) const
    {
        static const WordSet cues = wordSet(u"keynote keynotes talk talks booth stand presented presenting spoke "
                                            u"speaking panel panels exhibited exhibiting exhibitor exhibitors");
        for (qsizetype k = from - 2; k >= 0 && k >= from - 5; --k) {
            if (cues.contains(key(m_words[k]))) {
                return true;
            }
            if (m_words[k].sentenceStart) {
                break;
            }
        }
        return false;
    }

    /// "the Salesforce dashboard", "my Spotify playlist", "le colis Amazon", "la lista de Spotify", "took an Uber
    /// to", "my Samsung died", "a Bosch drill", "watched Netflix", "paid with PayPal", "found it on Amazon": a
    /// firm named like what it sells, where the sentence handles what it sells, is the thing. The firm stays a
    /// firm where it employs, is met or is written to ("the Google team", "my Siemens colleagues", "at Amazon",
    /// "sent it to Amazon").
    bool firmUsedAsProduct(qsizetype at) const
    {
        const Lexicon& l = m_lexicon;
        const Word& firm = m_words[at];
        if (firm.possessive || !(l.neverNames.contains(key(firm)) || l.organizations.contains(key(firm)))) {
            return false;
        }
        static const WordSet parts = wordSet(
            u"dashboard dashboards channel channels page pages workspace board boards ticket tickets folder folders "
            u"account accounts link links app integration export import sync file files doc docs sheet sheets "
            u"calendar inbox thread chat call login password notifications settings repo repository instance tenant "
            u"licence license licences licenses subscription subscriptions seats plugin extension playlist playlists "
            u"profile post posts feed story stories "
            u"video videos photo photos group parcel package delivery order orders ride shelf wardrobe listing "
            u"basket cart wishlist voucher gift prime music drive maps pay store review reviews report reports "
            u"alert alerts notification email emails newsletter update outage refund "
            // The same things in French and Spanish, which name them before the firm.
            u"colis commande compte abonnement appli application profil chaîne vidéo liste playlist fil "
            u"paquete pedido cuenta suscripción aplicación perfil canal vídeo lista página tienda");
        const auto lowerWordAt = [this](qsizetype k) {
            return k >= 0 && k < m_words.size() && !m_words[k].capitalised;
        };
        const bool afterDeterminer = at > 0 && m_profile->determiners.contains(key(m_words[at - 1]));
        const bool inFrench = m_language == french;
        const bool inSpanish = m_language == spanish;
        // "the Salesforce dashboard", "her Facebook post", "the Oracle database".
        if (afterDeterminer && lowerWordAt(at + 1) && m_words[at + 1].start - firm.writtenEnd == 1
            && (parts.contains(key(m_words[at + 1])) || (m_language == english && firmsThing(at + 1)))) {
            return true;
        }
        // "a Bosch drill", "the Lego set", "the Canon printer": a firm's name before the goods it makes.
        static const WordSet goods = wordSet(u"phone phones laptop laptops tablet printer printers camera cameras car "
                                             u"cars tv watch headphones earbuds fridge drill set sets console speaker "
                                             u"speakers charger keyboard mouse monitor router bike scooter vacuum "
                                             u"dishwasher kettle mattress shoes trainers boots jacket bag");
        // "Oracle licences are up for renewal", "Lego sets for the raffle": the same at a sentence's start, where
        // no article stands; "Oracle engineers visited" are the firm's.
        // "Tesco vouchers": the plural of a part or a good.
        const auto singular = [this](qsizetype k) {
            const QStringView word = lower(m_words[k]);
            return word.size() > 3 && word.endsWith(u's') ? wordKey(word.chopped(1)) : wordKey(QStringView());
        };
        if (firm.sentenceStart && m_language == english && lowerWordAt(at + 1)
            && m_words[at + 1].start - firm.writtenEnd == 1
            && (parts.contains(key(m_words[at + 1])) || goods.contains(key(m_words[at + 1]))
                || parts.contains(singular(at + 1)) || goods.contains(singular(at + 1)))) {
            return true;
        }
        // "le colis Amazon", "mon téléphone Samsung": French names the thing before the firm; "la lista de
        // Spotify", "el vuelo de Vueling", "mi móvil Samsung": Spanish may put "de" between.
        const qsizetype noun = inFrench                                              ? at - 1
            : inSpanish && lowerWordAt(at - 1) && key(m_words[at - 1]).text == u"de" ? at - 2
            : inSpanish                                                              ? at - 1
                                                                                     : -1;
        if (noun >= 1 && lowerWordAt(noun) && m_profile->determiners.contains(key(m_words[noun - 1]))
            && (parts.contains(key(m_words[noun])) || firmsThing(noun))) {
            return true;
        }
        // "with Ryanair or Vueling": a firm listed beside one used as a product is one too.
        const auto ownWares = [this](qsizetype k) {
            static const WordSet owners
                = wordSet(u"its their sein seine seinen ihr ihre ihren son sa ses leur leurs su sus");
            return k < m_words.size() && owners.contains(key(m_words[k]));
        };
        static const WordSet conjunctions = wordSet(u"or and oder und ou et o y");
        if (at >= 2 && lowerWordAt(at - 1) && conjunctions.contains(key(m_words[at - 1])) && m_words[at - 2].capitalised
            && !m_words[at - 2].possessive && firmUsedAsProduct(at - 2)) {
            return true;
        }
        // "Microsoft 365", "Peugeot 208": a model's number after the firm; a year after it is the firm's ("Siemens
        // 2024 report").
        static const QRegularExpression model(QStringLiteral(R"(\G \d{1,3}[a-z]?\b)"));
        if (firm.writtenEnd + 1 < m_text.size() && m_text[firm.writtenEnd + 1].isDigit()
            && matchAt(model, firm.writtenEnd).hasMatch()) {
            return true;
        }
        // "took an Uber to the station", "booked an Airbnb near the venue": a firm counted like a thing.
        static const WordSet indefinite = wordSet(u"a an un une una ein eine einen");
        static const WordSet after = wordSet(u"to near in at for from with on and or but home back for pour à en "
                                             u"para hasta nach zum zur");
        if (at > 0 && indefinite.contains(key(m_words[at - 1]))
            && (closesClause(firm) || (lowerWordAt(at + 1) && after.contains(key(m_words[at + 1]))))) {
            return true;
        }
        // "The Uber to the airport cost more than the flight": a ride there and back; "the BBC in Manchester" is the
        // firm's office.
        static const WordSet definite = wordSet(u"the");
        static const WordSet ride = wordSet(u"to from home back");
        if (at > 0 && definite.contains(key(m_words[at - 1])) && lowerWordAt(at + 1)
            && m_words[at + 1].start - firm.writtenEnd == 1 && ride.contains(key(m_words[at + 1]))) {
            return true;
        }
        // "my Samsung died", "mein Samsung ist aus", "mi Samsung se apagó": what someone owns and what then
        // breaks or runs is a thing; "my Siemens colleagues" work at the firm.
        static const WordSet possessives = wordSet(u"my your his her our their mein meine dein deine sein seine "
                                                   u"unser unsere mon ma ton ta son sa notre votre mi tu su");
        static const WordSet states = wordSet(u"is was has had needs keeps kept died broke crashed stopped froze "
                                              u"ist war hat hatte braucht ging geht est a était s s'est se es está "
                                              u"estaba fue ha");
        // "our Airbnb in Porto": what is someone's and stands somewhere is a thing too.
        static const WordSet standing = wordSet(u"in at near on im in am dans à en");
        if (at > 0 && possessives.contains(key(m_words[at - 1]))
            && (closesClause(firm)
                || (lowerWordAt(at + 1)
                    && (states.contains(key(m_words[at + 1])) || standing.contains(key(m_words[at + 1])))))) {
            return true;
        }
        // "Netflix is down again", "Spotify keeps crashing", "Netflix spinnt", "Spotify no funciona": only a
        // program or a device goes down, hangs or stops working; "Tesla is down 5%" is the firm's share price.
        static const WordSet clauses = wordSet(u"and but so then und aber dann et mais puis y pero luego");
        const bool opensClause = at == 0 || firm.sentenceStart || afterDeterminer || closesClause(m_words[at - 1])
            || (lowerWordAt(at - 1) && clauses.contains(key(m_words[at - 1])));
        if (opensClause && breaksDown(at)) {
            return true;
        }
        // "Salesforce shows 42 open leads", "Shopify handles the orders", "Notion zeigt alle Aufgaben": what a
        // program does is show, list and keep what people put in it; "Salesforce hired 200 engineers" and
        // "Salesforce shows its new assistant" are the firm.
        static const WordSet showing = wordSet(u"shows showed lists listed displays displayed flags flagged tracks "
                                               u"tracked stores stored syncs synced sorts sorted highlights handles "
                                               u"zeigt zeigte listet speichert markiert affiche indique liste stocke "
                                               u"signale muestra indica lista guarda registra");
        if (opensClause && l.neverNames.contains(key(firm)) && at + 1 < m_words.size()
            && m_words[at + 1].start - firm.writtenEnd == 1 && lowerWordAt(at + 1)
            && showing.contains(key(m_words[at + 1])) && !ownWares(at + 2)) {
            return true;
        }
        if ((afterDeterminer || (at > 0 && indefinite.contains(key(m_words[at - 1])))) && lowerWordAt(at + 1)
            && goods.contains(key(m_words[at + 1]))) {
            return true;
        }
        // "watched Netflix", "regardé Netflix", "search Wikipedia": what is watched or searched is the product.
        static const WordSet consuming = wordSet(u"watch watched watching watches stream streamed streaming binge "
                                                 u"binged regarder regardé regardons regarde ver vimos veo vemos "
                                                 u"schauen geschaut schaue gucken geguckt search searched searching "
                                                 u"browse browsed durchsuche durchsuchen cherche chercher busca buscar "
                                                 u"busqué check checked consult consulted");
        if (at >= 1 && (lowerWordAt(at - 1) || m_words[at - 1].sentenceStart)
            && consuming.contains(key(m_words[at - 1]))) {
            return true;
        }
        if (at < 2 || !lowerWordAt(at - 1)) {
            return false;
        }
        const WordKey& before = key(m_words[at - 1]);
        // "paid with PayPal", "pagué con PayPal", "ordered dinner through Deliveroo": the means of paying or
        // ordering.
        static const WordSet means = wordSet(u"with by via through con avec par mit per über");
        if (means.contains(before) && verbNear(at, payingVerbs())) {
            return true;
        }
        // "die Zugangsdaten für Dropbox", "the password for Slack", "el acceso a Spotify": what one logs into is the
        // program.
        static const WordSet forIt = wordSet(u"for für pour à de para a zu");
        static const WordSet access = wordSet(u"password passwords login logins credentials access passwort "
                                              u"zugangsdaten zugang logindaten kennwort identifiants accès passe "
                                              u"contraseña contraseñas acceso accesos credenciales");
        if (forIt.contains(before) && l.neverNames.contains(key(firm)) && access.contains(key(m_words[at - 2]))) {
            return true;
        }
        // "exported the data from SAP": where data is taken from is the product that holds it.
        static const WordSet out = wordSet(u"from out aus de desde");
        if (out.contains(before) && l.neverNames.contains(key(firm)) && verbNear(at, takingVerbs())) {
            return true;
        }
        // "found it on Amazon", "bei Amazon gefunden", "trouvé sur Amazon", "lo compré en Amazon": where goods are
        // found, bought or sold online is the shop.
        static const WordSet buying = wordSet(u"found find bought buy buying ordered sold sell selling listed "
                                              u"gefunden gekauft kaufe kaufen bestellt verkauft trouvé acheté achète "
                                              u"commandé vendu encontré encontramos compré compramos vendí vendido");
        static const WordSet shops = wordSet(u"on bei sur en");
        return shops.contains(before) && (verbNear(at, buying) || verbNear(at, payingVerbs()));
    }

    /// Whether the lower-case word `k`, right after a firm's name (or before it in French and Spanish), is a thing the
    /// firm makes or runs: "the Oracle database", "le vol Ryanair", "el vuelo de Vueling". The firm's people, sites,
    /// money and dealings keep it the firm ("the Google team", "le siège Renault", "el director de Siemens"), and so
    /// does an English word that may be a verb ("the BBC reports", "the firm announced").
    bool firmsThing(qsizetype k) const
    {
        static const WordSet firms = wordSet(
            u"team teams staff employee employees engineer engineers developer developers colleague colleagues people "
            u"worker workers manager managers boss founder founders executive executives director directors "
            u"office offices headquarters hq campus factory plant branch site board shareholders stock stocks "
            u"spokesperson spokesman spokeswoman press statement recruiter recruiters interview job offer deal "
            u"partnership merger acquisition takeover earnings profit revenue strike union lawyer lawyers rep "
            u"representative contact internship intern pension salary contract ceo cto cfo coo hr "
            u"employés employé salariés salarié équipe équipes directeur directrice pdg siège bureau bureaux usine "
            u"agence magasin actions action contrat stage poste offre entretien porte-parole dirigeants fondateur "
            u"empleados empleado equipo trabajadores trabajador director directora sede oficina oficinas fábrica "
            u"planta tienda acciones contrato puesto oferta entrevista portavoz consejo directivos presidente "
            u"fundador gerente "
            // What a firm sends and is asked for: its reports, quotes, invoices, letters, answers and meetings.
            u"rapport rapports audit devis facture factures proposition étude courrier lettre réponse réunion appel "
            u"informe informes auditoría propuesta presupuesto factura facturas estudio carta respuesta reunión "
            u"llamada correo");
        static const WordSet verbs = wordSet(u"is was are were has had have will would can could should must may "
                                             u"might did does do said says");
        const Word& w = m_words[k];
        const QStringView word = lower(w);
        if (firms.contains(key(w)) || m_profile->organizationCues.contains(key(w)) || isStop(w) || word.size() < 3) {
            return false;
        }
        return m_language != english
            || (!verbs.contains(key(w)) && !word.endsWith(u"ed"_qs) && !word.endsWith(u's')
                && !word.endsWith(u"ly"_qs));
    }

    /// Whether what follows word `at`, in its clause, says it fails the way programs and devices fail.
    bool breaksDown(qsizetype at) const
    {
        static const WordSet failing = wordSet(u"crashed crashes crashing froze freezes freezing hangs lags lagging "
                                               u"skipping skips "
                                               u"buffering glitching spinnt hängt stürzt plante plantent rame bugue "
                                               u"cuelga colgó falla");
        static const WordSet down = wordSet(u"down offline full voll plein pleine lleno llena");
        static const WordSet working = wordSet(u"work works working load loads loading open opens start starts print "
                                               u"prints funktioniert lädt läuft druckt marche fonctionne charge "
                                               u"imprime funciona carga abre arranca");
        static const WordSet negations = wordSet(u"not doesn't don't won't isn't can't nicht ne no n'");
        bool negated = false;
        for (qsizetype k = at + 1; k < m_words.size() && k <= at + 4 && !closesClause(m_words[k - 1]); ++k) {
            const Word& w = m_words[k];
            if (w.capitalised) {
                return false;
            }
            const bool number = w.writtenEnd < m_text.size() && m_text[w.writtenEnd] == u' '
                && w.writtenEnd + 1 < m_text.size() && m_text[w.writtenEnd + 1].isDigit();
            // "Dropbox is full"; "Google is full of ads" says what it holds.
            static const WordSet of = wordSet(u"of von de");
            const bool holds = k + 1 < m_words.size() && of.contains(key(m_words[k + 1]));
            if (failing.contains(key(w)) || (down.contains(key(w)) && !number && !holds)
                || (negated && working.contains(key(w)))) {
                return true;
            }
            negated = negated || negations.contains(key(w));
        }
        return false;
    }

    /// The verbs of taking data out of where it is kept: exporting, importing, downloading.
    static const WordSet& takingVerbs()
    {
        static const WordSet set = wordSet(u"export exported exporting import imported importing download "
                                           u"downloaded pull pulled extract extracted exportiert importiert "
                                           u"exportieren heruntergeladen exporté importé exporter téléchargé "
                                           u"exportado importado exportar descargado descargamos migrate migrated "
                                           u"migrating migré migrer migrés migrées migrado migramos migrar migriert "
                                           u"migrieren");
        return set;
    }

    /// The verbs of paying, ordering and booking, through whatever does it for someone.
    static const WordSet& payingVerbs()
    {
        static const WordSet set = wordSet(u"pay paid paying pays payé payer payez paie pagué pagar pagamos pago "
                                           u"paga zahlen bezahlt bezahlen gezahlt zahle bezahle order ordered "
                                           u"ordering book booked booking bestellt bestellen bestelle buchen "
                                           u"gebucht commandé commander commandez réservé réserver pedí pedir pide "
                                           u"pida pidan pedid "
                                           u"pedimos reservé reservar reservamos reserva");
        return set;
    }

    /// Whether a word of `verbs` stands in the clause around word `at`: up to five words before it, or up to
    /// three after it, where German puts its participle ("bei Amazon günstiger gefunden"), with no punctuation
    /// between ("bei Amazon gefunden, sie arbeitet bei Amazon").
    bool verbNear(qsizetype at, const WordSet& verbs) const
    {
        const auto joined = [this](qsizetype k) {
            const QStringView gap
                = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[k + 1].start - m_words[k].writtenEnd);
            return std::none_of(gap.begin(), gap.end(), [](QChar c) { return c.isPunct(); });
        };
        for (qsizetype k = at - 1; k >= 1 && k >= at - 5 && joined(k - 1); --k) {
            if (verbs.contains(key(m_words[k - 1]))) {
                return true;
            }
        }
        for (qsizetype k = at; k + 1 < m_words.size() && k < at + 3 && joined(k); ++k) {
            if (!m_words[k + 1].capitalised && verbs.contains(key(m_words[k + 1]))) {
                return true;
            }
        }
        return false;
    }

    /// Whether punctuation or the text's end follows word `w`.
    bool closesClause(const Word& w) const
    {
        const qsizetype end = w.writtenEnd;
        return end >= m_text.size() || m_text[end] == u'.' || m_text[end] == u',' || m_text[end] == u'!'
            || m_text[end] == u'?' || m_text[end] == u';';
    }

    /// Names a thing, not a person or a place: a code identifier, what code is written in, a product's version,
    /// an amount of something, a holiday, a storm, a font, a colour or a department.
    bool namesAThing(qsizetype from, qsizetype to) const
    {
        const Lexicon& l = m_lexicon;
        // "UserService", "MarkdownRenderer": code.
        if (std::all_of(
                m_words.begin() + from, m_words.begin() + to, [this](const Word& w) { return isCodeIdentifier(w); })) {
            return true;
        }
        if ((to - from > 1 && to - from <= 4 && holidays().contains(phrase(from, to)))
            || std::all_of(m_words.begin() + from, m_words.begin() + to,
                [this](const Word& w) { return !w.possessive && holidays().contains(key(w)); })) {
            return true;
        }
        // "Reformationstag Urlaub", "Karfreitag Dienst": German writes the noun after a holiday with its capital too,
        // and a holiday with what one takes or does on it is no one's name ("Nikolaus Becker" is someone's).
        if (m_language == german && to - from == 2 && holidays().contains(key(m_words[from]))
            && !l.given.contains(key(m_words[from])) && (spellingsOf(m_words[from + 1]) & germanNoun) != 0
            && !l.given.contains(key(m_words[from + 1])) && !l.family.contains(key(m_words[from + 1]))) {
            return true;
        }
        if (namesAFeast(from)) {
            return true;
        }
        // "Storm Eunice", "Sturmtief Sabine", "la borrasca Filomena", "el huracán Katrina": a storm's name.
        static const WordSet storms = wordSet(
            u"storm hurricane typhoon cyclone tornado sturm sturmtief orkan orkantief tiefdruckgebiet hurrikan taifun "
            u"zyklon wirbelsturm tempête ouragan typhon cyclone dépression borrasca huracán tormenta tifón ciclón "
            u"temporal");
        if (from > 0 && storms.contains(key(m_words[from - 1]))
            && m_words[from].start - m_words[from - 1].writtenEnd == 1) {
            return true;
        }
        // "reading Harry Potter", "los niños leen Mafalda": what is read is a book; someone's letter is read with
        // its possessive ("reading Sarah's notes").
        static const WordSet reading = wordSet(u"read reads reading reread rereading liest lesen lese lest gelesen "
                                               u"lis lisons lisez lire lisent lee leen leo leemos leer leído");
        if (from >= 1 && !m_words[from - 1].capitalised && reading.contains(key(m_words[from - 1]))
            && !m_words[to - 1].possessive) {
            return true;
        }
        // "the Lincoln Room", "the Grace Hopper Room", "Happy Hour", "Earth Day": rooms and lines are named after
        // people, and times after what happens in them; a surname the lists know keeps the person ("Anna Hall"),
        // and a given name before a time keeps her ("Doris Day").
        static const WordSet facilities = wordSet(u"room rooms suite lounge lab building auditorium theatre theater "
                                                  u"library gallery boardroom line wing "
                                                  // "the Peter Principle", "the Turing Award": ideas and prizes too.
                                                  u"principle effect paradox theorem technique matrix algorithm "
                                                  u"method syndrome equation conjecture prize award medal lecture");
        static const WordSet times = wordSet(u"hour day days week month year night morning evening weekend");
        const Word& end = m_words[to - 1];
        if (to - from >= 2 && !l.family.contains(key(end))
            && (facilities.contains(key(end))
                || (to - from == 2 && times.contains(key(end)) && !l.given.contains(key(m_words[from]))))) {
            return true;
        }
        // "Select Grace Period in the billing menu", "Choose Mark as Read from the menu": what a screen offers to
        // pick is its label; "Select Anna from the list" picks someone, so only a given name that is also a word.
        static const WordSet picking = wordSet(u"select choose pick tap press click toggle enable disable tick untick");
        if (from >= 1 && picking.contains(key(m_words[from - 1])) && l.givenWords.contains(key(m_words[from]))
            && onScreen(from)) {
            return true;
        }
        // "use Georgia for headings", "the font Helvetica Neue"; "ask Georgia Mills about the font" names her.
        if (to - from <= 3 && inTypography(from, to) && !looksLikePerson(from, to)
            && !(to - from >= 2 && l.family.contains(key(m_words[to - 1])))) {
            return true;
        }
        if (to - from != 1) {
            return false;
        }
        const Word& w = m_words[from];
        if (w.possessive) {
            return false;
        }
        // "Julia 1.10", "Ruby 3.2": a version number follows a product's name, not a person's.
        static const QRegularExpression version(QStringLiteral(R"(\G v?\d+(?:\.\d+)+\b)"));
        const qsizetype after = w.writtenEnd + 1;
        if (after < m_text.size() && (m_text[after].isDigit() || m_text[after] == u'v')
            && matchAt(version, w.writtenEnd).hasMatch()) {
            return true;
        }
        // "certified to ISO 9001", "nach DIN 476": an unknown word in capitals before a number names a standard or
        // a model.
        if (after < m_text.size() && m_text[after].isDigit() && m_text[w.writtenEnd] == u' ' && w.text.size() >= 2
            && std::all_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isUpper(); }) && !isKnownWord(w)) {
            return true;
        }
        // "a little Ruby", "un peu de Python": what is measured out is a thing.
        static const WordSet amounts = wordSet(u"bit lot lots plenty touch dash loads peu poco bisschen");
        const auto lowerAt = [this](qsizetype k) {
            return k >= 0 && !m_words[k].capitalised ? lower(m_words[k]) : QStringView();
        };
        if ((lowerAt(from - 1) == u"little" && lowerAt(from - 2) == u"a") || lowerAt(from - 1) == u"bisschen"
            || ((lowerAt(from - 1) == u"of" || lowerAt(from - 1) == u"de") && from >= 2
                && amounts.contains(key(m_words[from - 2])))) {
            return true;
        }
        // "Heather grey or Navy", "Rose gold", "Olive green": a name right before a colour's word is the shade, in
        // English, where someone's name is followed by what they do.
        static const WordSet shades
            = wordSet(u"grey gray gold green blue pink red white black brown yellow purple silver beige");
        if (m_language == english && to - from == 1 && to < m_words.size() && !m_words[to].capitalised
            && m_words[to].start - w.writtenEnd == 1 && m_text[w.writtenEnd] == u' '
            && shades.contains(key(m_words[to]))
            && (m_words[to].writtenEnd >= m_text.size() || m_text[m_words[to].writtenEnd] != u'-')) {
            return true;
        }
        // "painted it in Sage and Ivory", "Georgia for headings": no one is in a colour or a font; a person after
        // "in" is written with a possessive ("in Sarah's folder"), and a town there is a listed place.
        static const WordSet inside = wordSet(u"in into");
        const qsizetype head = listHead(from);
        if (head > 0 && !m_words[head - 1].capitalised && inside.contains(key(m_words[head - 1]))
            && m_language == english && l.given.contains(key(w)) && !l.places.contains(key(w)) && !metByChance(head)) {
            return true;
        }
        // "pedimos la cena por Glovo", "über Doctolib gebucht": what one orders or books through is a service, even
        // one no list knows; "booked it through Sarah" stays hers.
        static const WordSet through = wordSet(u"via through über por par per");
        if (from >= 2 && !m_words[from - 1].capitalised && through.contains(key(m_words[from - 1])) && !isKnownWord(w)
            && verbNear(from, payingVerbs())) {
            return true;
        }
        // "escalate it to Support", "ask Legal": the departments of a firm.
        if (departments().contains(key(w)) && !l.places.contains(key(w)) && !l.organizations.contains(key(w))) {
            return true;
        }
        return toolOfCode(from);
    }

    /// "la verbena de San Juan", "las fiestas de San Fermín", "la fête de la Saint-Jean", "à la Saint-Sylvestre": a
    /// saint's name after the words of a feast, or after "la" in French, names the day, not the town.
    bool namesAFeast(qsizetype from) const
    {
        const QStringView first = lower(m_words[from]);
        static const WordSet saints = wordSet(u"san santa santo sant saint sainte sankt");
        const qsizetype hyphen = indexOfChar(first, u'-');
        const bool saint
            = saints.contains(key(m_words[from])) || (hyphen > 0 && saints.contains(wordKey(first.left(hyphen))));
        if (!saint || from < 1 || m_words[from - 1].capitalised) {
            return false;
        }
        static const WordSet feasts = wordSet(u"verbena noche fiesta fiestas día feria romería fête fêtes nuit feu "
                                              u"feux festival");
        static const WordSet of = wordSet(u"de del la");
        const WordKey& before = key(m_words[from - 1]);
        if (hyphen > 0 && m_language == french && before.text == u"la") {
            return true;
        }
        // "antes de San Fermín", "después de San Juan", "tras San Isidro": what comes before or after a saint's name
        // is the saint's day, where one goes to a town named after the saint ("hasta San Sebastián").
        static const WordSet beforeOrAfter = wordSet(u"antes después");
        static const WordSet until = wordSet(u"tras");
        if (m_language == spanish && saints.contains(key(m_words[from])) && from + 1 < m_words.size()
            && m_lexicon.given.contains(key(m_words[from + 1]))
            && (until.contains(before)
                || (before.text == u"de" && from >= 2 && beforeOrAfter.contains(key(m_words[from - 2]))))) {
            return true;
        }
        qsizetype k = from - 1;
        while (k > 0 && k >= from - 2 && of.contains(key(m_words[k])) && !m_words[k].capitalised) {
            --k;
        }
        return k < from - 1 && !m_words[k].capitalised && feasts.contains(key(m_words[k]));
    }

    /// The first word of the list of single capitalised words that word `k` belongs to ("Sage" for "Ivory" in
    /// "in Sage, Olive and Ivory"); `k` when it stands alone.
    qsizetype listHead(qsizetype k) const
    {
        static const WordSet conjunctions = wordSet(u"and or");
        for (int members = 0; members < 6 && k >= 2; ++members) {
            const qsizetype before = conjunctions.contains(key(m_words[k - 1])) ? k - 2 : k - 1;
            const QStringView gap = trim(QStringView(m_text).sliced(
                m_words[before].writtenEnd, m_words[before + 1].start - m_words[before].writtenEnd));
            const bool listed = before == k - 2 ? gap.isEmpty() || gap == u"," : gap == u",";
            // A member is one word: "in New Sage" is no list.
            if (!listed || !m_words[before].capitalised || m_words[before].possessive || before == 0
                || (m_words[before - 1].capitalised
                    && joinable(m_text, m_words[before - 1].writtenEnd, m_words[before].start))) {
                break;
            }
            k = before;
        }
        return k;
    }

    /// Whether the sentence around word `at` speaks of a screen's parts: a menu, a button, a tab.
    bool onScreen(qsizetype at) const
    {
        static const WordSet parts = wordSet(u"menu menus button buttons option options tab tabs field fields dropdown "
                                             u"screen dialog checkbox toolbar sidebar settings");
        for (qsizetype k = at + 1; k < m_words.size() && k <= at + 10 && !m_words[k].sentenceStart; ++k) {
            if (parts.contains(key(m_words[k]))) {
                return true;
            }
        }
        for (qsizetype k = at - 1; k >= 0 && k >= at - 10; --k) {
            if (parts.contains(key(m_words[k]))) {
                return true;
            }
            if (m_words[k].sentenceStart) {
                break;
            }
        }
        return false;
    }

    /// "use Georgia for headings", "set the font to Helvetica Neue": a name in a clause about type is a font's.
    bool inTypography(qsizetype from, qsizetype to) const
    {
        static const WordSet type = wordSet(u"font fonts typeface typefaces heading headings schrift schriftart "
                                            u"schriftarten police polices typographie fuente fuentes tipografía");
        // "Set the headings in Georgia and the body text in Helvetica": after "in", back to the sentence's start.
        const qsizetype reach = from >= 1 && lower(m_words[from - 1]) == u"in" ? 8 : 4;
        // A menu's item keeps its capital ("Editor Font, pick Monaco"), where a sentence's first word says nothing.
        for (qsizetype b = from - 1; b >= 0 && b >= from - reach; --b) {
            if (!m_words[b].sentenceStart && type.contains(key(m_words[b]))) {
                return true;
            }
            if (m_words[b].sentenceStart) {
                break;
            }
        }
        // "Georgia and Carolina are the two options for the font": the clause after the names, to its sentence's end.
        for (qsizetype b = to; b < std::min<qsizetype>(m_words.size(), to + 8) && !m_words[b].sentenceStart; ++b) {
            if (!m_words[b].capitalised && type.contains(key(m_words[b]))) {
                return true;
            }
        }
        return false;
    }

    /// "UserService", "MarkdownRenderer", "NullPointerException": a word made of several capitalised words, the
    /// last of them what code is made of, or of three and more. Firms are named that way too ("BlackRock",
    /// "BrightPath"), and so are surnames ("McDonald", "DeLuca") and given names ("MaryBeth").
    bool isCodeIdentifier(const Word& w) const
    {
        static const WordSet parts = wordSet(
            u"service services manager renderer controller factory exception error handler builder list map set "
            u"provider helper test tests view model store client server gateway adapter repository parser loader "
            u"writer reader config delegate context queue cache util utils type impl base interface module component "
            u"widget dialog window panel worker job task event listener request response count size index table "
            u"record entry key value name mapper scheduler validator formatter serializer importer exporter");
        static const WordSet openings = wordSet(u"mc mac fitz de di da du del della dela des le la lo van vande vander "
                                                u"von ten ter st saint sainte o");
        qsizetype humps = 0;
        qsizetype first = -1;
        qsizetype last = -1;
        for (qsizetype k = 1; k < w.text.size(); ++k) {
            if (w.text[k].isUpper() && w.text[k - 1].isLower()) {
                ++humps;
                first = first < 0 ? k : first;
                last = k;
            }
        }
        if (humps == 0) {
            return false;
        }
        const QStringView opening = lower(w).left(first);
        if (m_lexicon.given.contains(opening) || openings.contains(opening)) {
            return false;
        }
        return humps >= 2 || parts.contains(lower(w).sliced(last));
    }

    /// "the parser was written in Rust", "Wir schreiben das Backend in Rust", "tests run under Jasmine", "rewrote the
    /// importer in Zorblang": what code is written in or runs under is a language or a tool. A noun of code and a
    /// verb of writing or running it must both stand in the clause, or a verb only code undergoes: "the app
    /// launched in Ludlow" and "the servers in Frankfurt" stay towns.
    bool toolOfCode(qsizetype at) const
    {
        static const WordSet prepositions = wordSet(u"in into under en dans im unter");
        if (at < 2 || m_words[at - 1].capitalised || !prepositions.contains(key(m_words[at - 1]))
            || m_lexicon.places.contains(key(m_words[at]))) {
            return false;
        }
        // Nouns only code has: "the library" or "the service" may be a town's, as "the tests" may be a clinic's.
        static const WordSet code = wordSet(u"code codebase script scripts parser parsers backend frontend app apps "
                                            u"microservice microservices api apis framework module modules plugin "
                                            u"plugins test tests build builds compiler notebook notebooks function "
                                            u"functions method methods query queries bug bugs prototype cli sdk "
                                            u"software firmware logs metrics repo repository skript skripte "
                                            u"anwendung modul logiciel application appli código aplicación módulo");
        static const WordSet writing = wordSet(u"write writes wrote written writing run runs ran running "
                                               u"schreiben schreibt schreibe geschrieben läuft laufen écrit écrits "
                                               u"écrite écrire écrivons tourne tournent escrito escrita escribimos "
                                               u"escribe escribir corre corren");
        static const WordSet porting = wordSet(u"rewrote rewritten rewrite rewriting ported porting coded "
                                               u"reimplemented compiled refactored reescrito reescribimos réécrit "
                                               u"réécrire umgeschrieben portiert");
        static const WordSet breaks = wordSet(u"before after while when then because since until unless and but or "
                                              u"und aber oder et mais ou y pero");
        bool noun = false;
        bool verb = false;
        for (qsizetype k = at - 2; k >= 0 && k >= at - 8; --k) {
            const Word& w = m_words[k];
            if (porting.contains(key(w))) {
                return true;
            }
            noun = noun || code.contains(key(w)) || (w.capitalised && isCodeIdentifier(w));
            verb = verb || writing.contains(key(w));
            if (w.sentenceStart || (!w.capitalised && breaks.contains(key(w)))) {
                break;
            }
        }
        return noun && verb;
    }

    /// The days a calendar names, in the four languages, one word or several.
    static const WordSet& holidays()
    {
        static const WordSet set = [] {
            WordSet s = wordSet(u"christmas xmas easter thanksgiving halloween hanukkah chanukah diwali ramadan eid "
                                u"passover pentecost advent lent epiphany weihnachten ostern pfingsten silvester "
                                u"fasching karneval fastnacht heiligabend noël pâques toussaint pentecôte réveillon "
                                u"navidad nochebuena nochevieja pascua carnaval nikolaus chandeleur reyes "
                                u"rosenmontag karfreitag ostermontag pfingstmontag fronleichnam allerheiligen "
                                u"allerseelen himmelfahrt reformationstag ascension assomption hogmanay");
            for (const char16_t* phrase :
                { u"boxing day", u"new year", u"new year's", u"new year's eve", u"christmas eve", u"christmas day",
                    u"black friday", u"cyber monday", u"good friday", u"easter monday", u"easter sunday", u"labour day",
                    u"labor day", u"memorial day", u"independence day", u"st patrick's day", u"mardi gras",
                    u"nouvel an", u"semana santa", u"año nuevo", u"día de reyes", u"tag der arbeit",
                    // The other days a calendar of the four countries marks, bank holidays among them.
                    u"bank holiday", u"bank holidays", u"may day", u"spring bank holiday", u"summer bank holiday",
                    u"august bank holiday", u"early may bank holiday", u"remembrance day", u"remembrance sunday",
                    u"mother's day", u"father's day", u"mothering sunday", u"valentine's day", u"bonfire night",
                    u"burns night", u"shrove tuesday", u"pancake day", u"ash wednesday", u"palm sunday",
                    u"holy saturday", u"whit monday", u"st andrew's day", u"st david's day", u"st george's day",
                    u"reyes magos", u"jueves santo", u"viernes santo", u"lunes de pascua", u"fête nationale",
                    u"fête du travail", u"lundi de pâques", u"vendredi saint", u"tag der deutschen einheit",
                    u"rosenmontag", u"karfreitag", u"ostermontag", u"pfingstmontag", u"nikolaustag",
                    u"todos los santos", u"día de todos los santos", u"all saints", u"all saints' day",
                    u"armistice day", u"fête de la musique", u"día de la hispanidad" }) {
                s.insert(QString::fromUtf16(phrase));
            }
            // The national and regional days of the countries that write the four languages: "Santiago Apóstol",
            // "Eid al-Adha", "Día de la Independencia".
            s.unite(readList(u"holidays.txt"_qs));
            return s;
        }();
        return set;
    }

    /// The departments a firm is split into, which office text names like people ("ask Legal", "cc Finance").
    static const WordSet& departments()
    {
        static const WordSet set = wordSet(
            u"support legal finance marketing sales procurement facilities engineering operations accounting "
            u"accounts payroll compliance security purchasing recruiting recruitment research design product "
            u"billing reception dispatch infrastructure management treasury audit helpdesk "
            u"vertrieb einkauf buchhaltung personalabteilung rechtsabteilung kundendienst controlling verwaltung "
            u"empfang juridique comptabilité achats ventes accueil finanzas ventas compras contabilidad soporte "
            u"recepción administración logística dirección calidad informática sistemas comunicación operaciones "
            u"producción tesorería auditoría expansión almacén logistique direction qualité informatique "
            u"communication production trésorerie logistik qualität produktion");
        return set;
    }

    /// "Grace Period Policy", "Next Steps and Open Questions": a line whose every word has its capital, but for
    /// short joining words and what stands in brackets, is a heading, where the capitals mark no names. A
    /// person there needs a surname the lists know or a word that brings someone in ("Call With Mark"). Greetings
    /// and sign-offs ("Hi Tom,", "Best, Anna") have their comma, sentences their full stop.
    bool inHeading(qsizetype from, qsizetype to) const
    {
        if (!m_profile->capitalsMarkNames) {
            return false;
        }
        // A heading is short: the walk along its words stops at a dozen, so long text without line breaks costs
        // nothing more.
        constexpr qsizetype longest = 12;
        const auto gapBefore = [this](qsizetype k) {
            const qsizetype start = k > 0 ? m_words[k - 1].writtenEnd : 0;
            return QStringView(m_text).sliced(start, m_words[k].start - start);
        };
        const auto breaksLine = [](QStringView gap) {
            return gap.contains(u'\n');
        };
        const auto endsSentence = [](QStringView gap) {
            return std::any_of(
                gap.begin(), gap.end(), [](QChar c) { return c == u',' || c == u'.' || c == u'!' || c == u'?'; });
        };
        // A heading's lower-case words only join its capitalised ones; "Yevgenia left a note:" has a verb, and is a
        // sentence whose colon brings in what the note says.
        static const WordSet joiners = wordSet(u"a an the of and or for to in on at by with from vs via per nor into "
                                               u"und der die das für mit von im am zum zur auf oder "
                                               u"de du des la le les et pour en au aux à avec sur ou "
                                               u"del el los las y e o para con por al");
        const auto shortOrCapital = [this](qsizetype k) {
            const Word& w = m_words[k];
            return w.capitalised || (w.text.size() <= 4 && joiners.contains(key(w)))
                || (w.start > 0 && m_text[w.start - 1] == u'(');
        };
        qsizetype begin = from;
        while (begin > 0 && !breaksLine(gapBefore(begin))) {
            if (endsSentence(gapBefore(begin)) || !shortOrCapital(begin - 1) || to - begin >= longest) {
                return false;
            }
            --begin;
        }
        qsizetype end = to;
        for (;; ++end) {
            const qsizetype gapStart = m_words[end - 1].writtenEnd;
            const qsizetype gapEnd = end < m_words.size() ? m_words[end].start : m_text.size();
            const QStringView gap = QStringView(m_text).sliced(gapStart, gapEnd - gapStart);
            // "Summer Party Planning: Budget, Venue": a heading may end at a colon, with its list after.
            const qsizetype colon = gap.indexOf(u':');
            const qsizetype lineBreak = colon >= 0 ? colon : gap.indexOf(u'\n');
            if (endsSentence(lineBreak < 0 ? gap : gap.left(lineBreak))) {
                return false;
            }
            if (lineBreak >= 0 || end == m_words.size()) {
                break;
            }
            if (!shortOrCapital(end) || end - begin >= longest) {
                return false;
            }
        }
        if (end - begin < 3) {
            return false;
        }
        // A surname's particle ("Rhys ap Gwyn", "Liesbeth van der Berg") stands in no heading.
        for (qsizetype k = from; k < to; ++k) {
            if (m_lexicon.family.contains(key(m_words[k])) || m_words[k].initial
                || (!m_words[k].capitalised && surnameParticleWords().contains(key(m_words[k])))) {
                return false;
            }
        }
        // "Next Steps and Open Questions": a conjunction joins headings' words as well as people.
        static const WordSet conjunctions = wordSet(u"and or et ou y o");
        return from == begin || !m_profile->personCues.contains(key(m_words[from - 1]))
            || conjunctions.contains(key(m_words[from - 1]));
    }

    /// "to Google Meet", "in Adobe Reader": a firm's name with a word after it that makes no site of it names what
    /// the firm sells; "the Allianz Arena" is a place.
    bool firmsProduct(qsizetype from, qsizetype to) const
    {
        static const WordSet sites = wordSet(u"arena stadium stadion park center centre tower hall halle platz plaza "
                                             u"field campus building gebäude turm tour torre estadio");
        return to - from >= 2 && m_lexicon.organizations.contains(key(m_words[from]))
            && !m_lexicon.organizations.contains(phrase(from, to)) && !sites.contains(key(m_words[to - 1]));
    }

    /// A short word all in capitals ("RH", "RRHH", "NYC").
    static bool isAcronym(const Word& w)
    {
        return w.text.size() >= 2 && w.text.size() <= 5
            && std::all_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isUpper(); });
    }

    /// "NaN", "PoC", "DoS": a short word with a capital inside is an abbreviation, written as its letters are read,
    /// though a given name may be spelt the same in lower case ("Nan").
    static bool shortWithInnerCapital(const Word& w)
    {
        return w.text.size() <= 4 && std::any_of(w.text.begin() + 1, w.text.end(), [](QChar c) { return c.isUpper(); });
    }

    /// "salió ayer por SEUR", "shipped via UPS", "verschickt mit DPD": what goods travel by is a carrier.
    bool shippedBy(qsizetype from) const
    {
        static const WordSet by = wordSet(u"by via with por par avec mit per");
        static const WordSet shipping = wordSet(u"shipped ships sent dispatched posted delivered salió salen sale "
                                                u"enviado enviamos envié enviaron mandado entregado expédié expédiée "
                                                u"envoyé envoyée livré livrée parti partie verschickt versendet "
                                                u"geliefert geschickt");
        return from >= 1 && !m_words[from - 1].capitalised && by.contains(key(m_words[from - 1]))
            && verbNear(from, shipping);
    }

    /// Whether the line of word `k`, within a few clauses of it, names a room by its word before a name other than
    /// word `k` itself ("salle Garonne", "Meeting room Brunel", "Salas: Guadiana").
    bool roomNamedNearby(qsizetype k) const
    {
        static const WordSet rooms = wordSet(u"room rooms salle salles sala salas saal säle raum räume");
        const auto sameLine = [this](qsizetype a, qsizetype b) {
            return indexOfChar(
                       QStringView(m_text).sliced(m_words[a].writtenEnd, m_words[b].start - m_words[a].writtenEnd),
                       u'\n')
                < 0;
        };
        qsizetype begin = k;
        while (begin > 0 && k - begin < 24 && sameLine(begin - 1, begin)) {
            --begin;
        }
        for (qsizetype r = begin; r + 1 < m_words.size() && r - k < 24 && (r == begin || sameLine(r - 1, r)); ++r) {
            if (!rooms.contains(key(m_words[r])) || !m_words[r + 1].capitalised || nextIsNumber(r)) {
                continue;
            }
            const QStringView gap
                = trim(QStringView(m_text).sliced(m_words[r].writtenEnd, m_words[r + 1].start - m_words[r].writtenEnd));
            // "Salas: Guadiana" names the room right after the label; "salle Garonne" another than the one asked of.
            if ((gap.isEmpty() && r + 1 != k) || gap == u":") {
                return true;
            }
        }
        return false;
    }

    /// Whether the line of word `k`, within a few clauses of it, speaks of what a meeting room holds: its screen,
    /// its projector, its whiteboard.
    bool roomKitNearby(qsizetype k) const
    {
        static const WordSet kit = wordSet(u"screen projector whiteboard webcam beamer leinwand projecteur "
                                           u"vidéoprojecteur rétroprojecteur proyector pantalla");
        return saidNearOnItsLine(k, kit);
    }

    /// Whether one of `words` stands on the line of word `k`, within a few clauses of it.
    bool saidNearOnItsLine(qsizetype k, const WordSet& words) const
    {
        const auto sameLine = [this](qsizetype a, qsizetype b) {
            return indexOfChar(
                       QStringView(m_text).sliced(m_words[a].writtenEnd, m_words[b].start - m_words[a].writtenEnd),
                       u'\n')
                < 0;
        };
        for (qsizetype r = k - 1; r >= 0 && k - r <= 24 && sameLine(r, r + 1); --r) {
            if (words.contains(key(m_words[r]))) {
                return true;
            }
        }
        for (qsizetype r = k + 1; r < m_words.size() && r - k <= 24 && sameLine(r - 1, r); ++r) {
            if (words.contains(key(m_words[r]))) {
                return true;
            }
        }
        return false;
    }

    /// Whether word `from` names a meeting room: after the word for one, and in German, where "im Raum Stuttgart" is
    /// the land around a town, only in a sentence about a meeting.
    bool namesARoom(qsizetype from) const
    {
        static const WordSet rooms = wordSet(u"room salle sala saal besprechungsraum konferenzraum meetingraum "
                                             u"sitzungsraum seminarraum");
        // "en Salle Lumière", "la Sala Ebro": the room's word may open the run with its capital.
        if (from + 1 < m_words.size() && m_words[from + 1].capitalised && rooms.contains(key(m_words[from]))
            && m_words[from + 1].start - m_words[from].writtenEnd == 1) {
            return true;
        }
        if (from < 1 || m_words[from - 1].possessive) {
            return false;
        }
        // "Fiifi aura le bureau Meuse": a French office named like a river or someone, where the office of someone
        // or in a town takes "de" ("le bureau de Lyon"), "Bureau Veritas" opens a firm's name with its capital and
        // "pour le bureau, Honorine" is the board someone is elected to.
        if (m_language == french && !m_words[from - 1].capitalised && lower(m_words[from - 1]) == u"bureau"
            && m_words[from].start == m_words[from - 1].writtenEnd + 1) {
            return true;
        }
        const WordKey& room = key(m_words[from - 1]);
        if (rooms.contains(room)) {
            // "la sala El Sótano", "la salle La Cigale": a hall whose name keeps its article is a venue of its own.
            static const WordSet articles = wordSet(u"el la los las le les");
            return !(m_words[from].capitalised && !m_words[from].sentenceStart && articles.contains(key(m_words[from]))
                && from + 1 < m_words.size() && m_words[from + 1].capitalised);
        }

        // "in the Thames room", "the Ebro meeting room".
        static const WordSet roomWords = wordSet(u"room rooms meeting");
        if (m_language == english && from + 1 < m_words.size() && !m_words[from + 1].capitalised
            && roomWords.contains(key(m_words[from + 1])) && m_words[from + 1].start - m_words[from].writtenEnd == 1
            && from >= 1 && m_profile->determiners.contains(key(m_words[from - 1]))) {
            return lower(m_words[from + 1]) != u"meeting" || lowerAfter(from + 1).text == u"room";
        }
        if (room.text != u"raum") {
            return false;
        }
        // "den Raum Säntis buchen": the land around a town is named after a town the lists know.
        if (!m_lexicon.places.contains(key(m_words[from])) && !m_lexicon.worldPlaces.contains(key(m_words[from]))) {
            return true;
        }
        static const WordSet meetings = wordSet(u"sitzung besprechung meeting termin workshop schulung gespräch "
                                                u"vorstellungsgespräch interview treffen");
        for (qsizetype k = from - 2; k >= 0; --k) {
            if (meetings.contains(key(m_words[k]))) {
                return true;
            }
            if (m_words[k].sentenceStart) {
                break;
            }
        }
        return false;
    }

    /// Whether words `from` and on open a role by who heads what: "Head of", "Jefe de", "Responsable des",
    /// "Leiter der".
    bool headsSomething(qsizetype from) const
    {
        static const WordSet heads = wordSet(u"head jefe jefa responsable directeur directrice directora leiter "
                                             u"leiterin");
        static const WordSet of = wordSet(u"of de du des der für");
        return from + 1 < m_words.size() && heads.contains(key(m_words[from])) && of.contains(key(m_words[from + 1]))
            && !m_words[from + 1].capitalised;
    }

    /// The roles English office text gives capitals ("Office Manager", "Finance Director").
    static const WordSet& jobRoles()
    {
        static const WordSet set = wordSet(u"manager director officer assistant coordinator administrator executive "
                                           u"accountant secretary receptionist consultant specialist analyst "
                                           u"supervisor engineer designer developer advisor adviser lead");
        return set;
    }

    /// "Envoyez le dossier aux RH", "Manda el contrato a RRHH", "leite es an die HR weiter": what papers are
    /// sent or handed to by its letters is a department; "moved to NYC" stays the town.
    bool sentToDepartment(qsizetype from) const
    {
        static const WordSet to = wordSet(u"to aux au a al an zur zum");
        static const WordSet sending = wordSet(u"send sent sends forward forwarded submit submitted hand handed "
                                               u"envoyez envoie envoyer envoyé transmettez transmettre transmis "
                                               u"manda mandar mandé envía enviar envié reenvía entrega entregar "
                                               u"schicke schicken schickt geschickt leite leiten weiterleiten "
                                               u"sende senden gib geben");
        return from >= 1 && !m_words[from - 1].capitalised && to.contains(key(m_words[from - 1]))
            && verbNear(from, sending);
    }

    /// "The numbers come from Tableau", "Die Belege liegen in Sevdesk", "log in to Okta", "Schreib mir über
    /// Threema", "la reunión es por Meet": what data, messages and meetings come from, lie in or run on is a
    /// program, where people and parcels come from towns ("the parcel came from Ludlow"). Only a name no list
    /// knows and with no town's ending ("Kettering", "Wesselsdorf").
    bool reachedOnline(qsizetype from, qsizetype to) const
    {
        if (from < 2 || to - from != 1 || m_words[from - 1].capitalised || hasTownEnding(from)
            || (m_language == english && hasEnglishTownEnding(m_words[from]))) {
            return false;
        }
        const auto lowerAt = [this](qsizetype k) {
            return k >= 0 && (!m_words[k].capitalised || m_words[k].sentenceStart) ? lower(m_words[k]) : QStringView();
        };
        const WordKey& preposition = key(m_words[from - 1]);
        // "Tickets via Ticketbay", "signed via Docuflow", "bezahlt via Paylane": a journey goes via towns the lists
        // know ("via Crewe"), so a lone name none of them holds after "via" is the service something went through.
        if (preposition.text == u"via") {
            return true;
        }
        // "log in to", "signed into", "connecte-toi sur", "inicia sesión en": one logs into a program; "logged the
        // hours in Grimsby" logs something else.
        static const WordSet logging = wordSet(u"log logged logging sign signed signing");
        static const WordSet onto = wordSet(u"to into at on in");
        static const WordSet logins = wordSet(u"login sesión connecté connectée");
        static const WordSet connecting = wordSet(u"connecte connectez connecter");
        const QStringView before = lowerAt(from - 2);
        if (onto.contains(preposition)
            && (((before == u"in" || before == u"on") && logging.contains(wordKey(lowerAt(from - 3))))
                || (preposition.text == u"into" && logging.contains(wordKey(before))))) {
            return true;
        }
        if (logins.contains(wordKey(before))
            || ((before == u"toi" || before == u"vous") && connecting.contains(wordKey(lowerAt(from - 3))))) {
            return true;
        }
        // "message me on", "schreib mir über", "écris-moi sur", "escríbeme por": what one is written to over.
        static const WordSet carriers = wordSet(u"on via through über auf per sur par por");
        static const WordSet writtenTo = wordSet(u"me us mir uns dir moi nous escríbeme escríbenos llámame "
                                                 u"mándame avísame envíame mándanos envíanos");
        const bool carried = carriers.contains(preposition);
        // An adverb may stand between: "schreib mir lieber über".
        if (carried
            && (writtenTo.contains(wordKey(before))
                || (!before.isEmpty() && writtenTo.contains(wordKey(lowerAt(from - 3)))))) {
            return true;
        }
        // "Mándame el archivo por WeTransfer": Spanish joins the one written to to its verb, before what is sent.
        static const WordSet sendMe = wordSet(u"mándame mándanos envíame envíanos pásame pásanos");
        for (qsizetype k = from - 2; carried && k >= 0 && k >= from - 5 && !closesClause(m_words[k]); --k) {
            if (sendMe.contains(key(m_words[k]))) {
                return true;
            }
        }
        // The data a program holds or sends, and the meetings and calls it carries. Data "from" or "in" a town is
        // that branch's ("the figures from Grimsby"), so those only where a verb of coming or lying stands between
        // ("the numbers come from Tableau", "die Belege liegen in Sevdesk"); a meeting in a town is held "in" or
        // "à" it, so meetings only after a carrier's preposition.
        static const WordSet holders = wordSet(u"from in into aus von in dans de desde en");
        if (!carried && !holders.contains(preposition)) {
            return false;
        }
        static const WordSet data = wordSet(
            u"numbers figures data report reports alert alerts notification notifications invoices receipts tasks "
            u"contract contracts documents dashboards metrics logs leads entries records emails payslips "
            u"zahlen daten bericht berichte rechnungen belege aufgaben dokumente verträge protokoll abrechnung "
            u"meldungen données chiffres rapport rapports factures tâches contrat documents notifications devis "
            u"fiches datos cifras informe informes facturas tareas contrato documentos notificaciones");
        static const WordSet meetings = wordSet(u"meeting meetings call calls chat webinar besprechung anruf termin "
                                                u"réunion appel visio reunión llamada videollamada");
        static const WordSet lying
            = wordSet(u"come comes came coming live lives lived sit sits stay stays are is were "
                      u"was lie lies kept stored saved kommen kommt kam kamen liegen liegt lagen "
                      u"sind ist stehen steht landen viennent vient sont est restent arrivent "
                      u"vienen viene vinieron están está son es llegan quedan");
        bool verb = false;
        for (qsizetype k = from - 2; k >= 0 && k >= from - 4; --k) {
            const Word& w = m_words[k];
            if ((w.capitalised && !w.sentenceStart && m_profile->capitalsMarkNames) || closesClause(w)) {
                return false;
            }
            if (data.contains(key(w)) || (carried && meetings.contains(key(w)))) {
                // "Export the report from Quorbix": what data is taken out of holds it.
                return carried || verb || verbNear(from, takingVerbs());
            }
            if (w.sentenceStart || m_profile->determiners.contains(key(w))) {
                return false;
            }
            verb = verb || lying.contains(key(w));
        }
        return false;
    }

    /// "posez vos congés dans Lucca", "saisissez vos heures dans Tempo": French puts a town after "à" and a
    /// program after "dans", where what is entered lies; "on a distribué des flyers dans Lyon" walks the town.
    /// Spanish forms are filled in "en" a program.
    bool enteredInto(qsizetype from, qsizetype to) const
    {
        if (from < 2 || to - from != 1 || m_words[from - 1].capitalised) {
            return false;
        }
        // "Rellena el formulario en Factorial", "apunta tus horas en Quorbix": Spanish puts towns after "en" too, so
        // only a name no list knows as a town, after filling in a form or noting hours.
        if (m_language == spanish) {
            static const WordSet filling = wordSet(u"rellena rellenar rellenad rellené rellenado introduce introducir "
                                                   u"introducid registra registrar registrad apunta apuntar apuntad "
                                                   u"anota anotar anotad ficha fichar");
            return lower(m_words[from - 1]) == u"en" && !m_lexicon.places.contains(key(m_words[from]))
                && verbNear(from, filling);
        }
        if (m_language != french || lower(m_words[from - 1]) != u"dans") {
            return false;
        }
        static const WordSet entering = wordSet(u"poser posez pose posé posée saisir saisissez saisis saisi saisie "
                                                u"déclarer déclarez déclaré renseigner renseignez renseigné "
                                                u"enregistrer enregistrez enregistré ranger rangez rangé classer "
                                                u"classez classé ajouter ajoutez ajouté noter notez noté importer "
                                                u"importez importé déposer déposez déposé");
        return verbNear(from, entering);
    }

    /// The endings of abstract and plural nouns that no town's or person's name has: "Preferences",
    /// "Notifications", "Configuración", "Sécurité".
    static bool hasAbstractEnding(const Word& w)
    {
        static const std::array<QStringView, 22> endings { u"tion", u"tions", u"sion", u"sions", u"ment", u"ments",
            u"ness", u"ity", u"ities", u"ship", u"ships", u"ism", u"ology", u"ences", u"ances", u"ité", u"ités",
            u"ción", u"ciones", u"sión", u"siones", u"miento" };
        const QStringView word = w.lower.text;
        return word.size() > 6
            && std::any_of(endings.begin(), endings.end(), [word](QStringView end) { return word.endsWith(end); });
    }

    /// The words that end the English names of landforms.
    /// The words that end the English names of a town's open grounds, its parks and its piers.
    static const WordSet& openGrounds()
    {
        static const WordSet set = wordSet(u"common fields gardens quarter park heath green croft pier quay harbour "
                                           u"square wells point strand");
        return set;
    }

    /// The grounds' words that also close a kind of place named with common words ("Business Park", "Village Green").
    static const WordSet& parksAndPiers()
    {
        static const WordSet set = wordSet(u"park parks green quay harbour square wells point strand");
        return set;
    }

    static const WordSet& landforms()
    {
        static const WordSet set = wordSet(u"falls lake bay island islands valley forest beach hills mountains "
                                           u"peak cape canyon glacier coast gorge");
        return set;
    }

    /// The endings English towns' names have ("Kettering", "Grimsby", "Bury", "Ludlow"), which programs' names
    /// seldom have.
    static bool hasEnglishTownEnding(const Word& w)
    {
        static const std::array<QStringView, 33> endings { u"ton", u"ham", u"by", u"ford", u"field", u"bury", u"ley",
            u"worth", u"wick", u"caster", u"chester", u"mouth", u"borough", u"stead", u"well", u"ing", u"pool", u"port",
            u"minster", u"bridge", u"dale", u"combe", u"thorpe", u"don", u"burgh", u"shire", u"sey", u"mere", u"low",
            u"gate", u"hurst", u"stow", u"town" };
        const QStringView word = w.lower.text;
        return std::any_of(endings.begin(), endings.end(), [word](QStringView end) { return word.endsWith(end); });
    }

    /// Whether a German compound ends in the word for a range of goods or a product's kind: "das Regalsystem Lindau",
    /// "die Sofaserie Bergen", "das Schreibtischmodell Oslo", whose name follows it as a town's never does.
    static bool namesAKindOfGoods(QStringView word)
    {
        static const std::array<QStringView, 7> endings { u"system", u"serie", u"modell", u"vorlage", u"design",
            u"kollektion", u"paket" };
        return word.size() > 8
            && std::any_of(endings.begin(), endings.end(), [word](QStringView end) { return endsIn(word, end); });
    }

    /// Whether the run from `from` to `to` names a product after a town: a template, a theme or an edition
    /// ("the Berlin template", "Dublin theme shows NaN", "the Berlin and Vienna templates", "le modèle Bordeaux",
    /// "la plantilla Toledo") or a plan's tier ("Hamburg Pro", "Lyon Express"). "The Leeds office" and "el tema de
    /// Toledo" stay the towns: an office stands in a town, and "de" says where from.
    bool productNamedAfterTown(qsizetype from, qsizetype to, bool afterPreposition) const
    {
        static const WordSet kinds = wordSet(u"template templates theme themes skin skins layout layouts font fonts "
                                             u"editor edition editions tier lock locks update updates release releases "
                                             u"plugin plugins extension extensions add-on add-ons widget widgets "
                                             u"typeface typefaces "
                                             u"modèle modèles thème thèmes gabarit gabarits police plantilla "
                                             u"plantillas tema temas fuente edición logiciel application appli outil "
                                             u"aplicación herramienta programa paquete "
                                             // A design or a mock-up is named as its product is: "la maquette
                                             // Bordeaux", "el diseño Toledo", "the Denver mockup".
                                             u"design designs mockup mockups mock-up wireframe wireframes prototype "
                                             u"prototypes maquette maquettes diseño diseños maqueta "
                                             u"maquetas boceto bocetos prototipo prototipos");
        // "12 × Oxford shirts", "the Guernsey sweater", "Windsor chairs": clothes, shoes and furniture are sold by
        // the style a town gave its name to; "the Leeds shop" and "the Manchester desk" (who answers there) are the
        // town's.
        static const WordSet goods = wordSet(u"shirt shirts shoe shoes boot boots top tops sweater sweaters jumper "
                                             u"jumpers jacket jackets coat coats blazer blazers trousers jeans dress "
                                             u"dresses scarf scarves hat hats cap caps socks gloves knitwear chair "
                                             u"chairs sofa sofas lamp lamps rug rugs mug mugs plate plates laptop "
                                             u"laptops");
        // German writes the kind of product before its name, with its capital: "die Themes Lübeck und Potsdam",
        // "das Paket Potsdam", "die App Lugano"; "die Stadt Potsdam" is the town.
        static const WordSet germanKinds = wordSet(u"theme themes template templates vorlage vorlagen design designs "
                                                   u"layout layouts schriftart schriftarten paket pakete app apps "
                                                   u"software programm plugin plugins tool tools edition tarif tarife");
        static const WordSet tiers = wordSet(u"pro plus premium express lite max cloud enterprise starter basic");
        static const WordSet ands = wordSet(u"and or et ou y o und oder");
        const auto kindAt = [this](qsizetype k, qsizetype after) {
            return k < m_words.size() && !m_words[k].capitalised && m_words[k].start - m_words[after].writtenEnd == 1
                && kinds.contains(key(m_words[k]));
        };
        if (m_words[to - 1].possessive) {
            return false;
        }
        if (to - from == 2 && tiers.contains(key(m_words[to - 1]))) {
            return true;
        }
        if (to - from == 1 && to < m_words.size() && m_words[to].capitalised
            && m_words[to].start - m_words[from].writtenEnd == 1 && tiers.contains(key(m_words[to]))) {
            return true;
        }
        // After a place's preposition the town is where one goes or is, whatever kind of thing follows ("flew to
        // Leeds, edition two of the fair"); only a tier makes it a plan.
        if (afterPreposition) {
            return false;
        }
        if (m_profile->capitalsMarkNames && from > 0 && !m_words[from - 1].capitalised
            && kinds.contains(key(m_words[from - 1])) && m_words[from].start - m_words[from - 1].writtenEnd == 1
            && m_language != english) {
            return true;
        }
        if (!m_profile->capitalsMarkNames && from > 0 && m_words[from].start - m_words[from - 1].writtenEnd == 1
            && (germanKinds.contains(key(m_words[from - 1])) || namesAKindOfGoods(lower(m_words[from - 1])))) {
            return true;
        }
        // "el servidor Castilla", "le projet Bretagne": French and Spanish say where with a preposition ("el
        // servidor de Castilla"), so a common noun with its article right before a town, with none between, names
        // a thing after it. A kind of place, a journey, a street and a firm's kind stay as they were ("el barrio
        // Gràcia", "el vuelo Madrid-Lima", "la calle Valencia").
        if ((m_language == spanish || m_language == french) && from >= 2 && !m_words[from - 1].capitalised
            && m_words[from].start - m_words[from - 1].writtenEnd == 1
            && m_words[from - 1].start - m_words[from - 2].writtenEnd == 1
            && m_profile->determiners.contains(key(m_words[from - 2]))
            && (spellingsOf(m_words[from - 1]) & (m_language == spanish ? quint8(spanishWord) : quint8(frenchWord)))
            && !m_profile->placeCues.contains(key(m_words[from - 1]))
            && !kindsOfPlace().contains(key(m_words[from - 1])) && !travelWords().contains(key(m_words[from - 1]))
            && !isStreetName(m_words[from - 1]) && !addressNouns().contains(key(m_words[from - 1]))
            && !m_profile->organizationCues.contains(key(m_words[from - 1]))) {
            return true;
        }
        if (kindAt(to, to - 1)) {
            return true;
        }
        if (m_profile->capitalsMarkNames && to < m_words.size() && !m_words[to].capitalised
            && m_words[to].start - m_words[to - 1].writtenEnd == 1 && goods.contains(key(m_words[to]))) {
            return true;
        }
        // "die Themes Lübeck und Potsdam", "les modèles Lyon et Nantes": the names a conjunction joins to a product's
        // are products too.
        if (to - from == 1 && from >= 2 && !m_words[from - 1].capitalised && ands.contains(key(m_words[from - 1]))
            && m_words[from - 2].capitalised && !m_words[from - 2].possessive
            && productNamedAfterTown(from - 2, from - 1, false)) {
            return true;
        }
        // "the Berlin and Vienna templates": the kind stands after the last of the names it joins.
        return to + 2 < m_words.size() && !m_words[to].capitalised && ands.contains(key(m_words[to]))
            && m_words[to + 1].capitalised && kindAt(to + 2, to + 1);
    }

    /// "en Cerro Concepción", "a Isla Negra", "en Playa Ancha", "au Mont Valérien": French and Spanish write a hill,
    /// a beach, an island or a mountain before its own name, which with it names the place, whatever the words after it
    /// are, a given name or a common word; a kind of place that is also someone's name ("Sierra", "Valle") before a
    /// surname is someone.
    bool opensWithAKindOfPlace(qsizetype from, qsizetype to) const
    {
        if ((m_language != french && m_language != spanish) || to - from < 2 || to - from > 4) {
            return false;
        }
        const Word& first = m_words[from];
        const Word& last = m_words[to - 1];
        // A wood, a garden, a bridge or a harbour names shops and firms as often ("chez Bois Flotté").
        static const WordSet grounds = wordSet(u"cerro colina loma playa isla monte sierra valle mont île plage");
        if (!grounds.contains(key(first)) || first.possessive || last.possessive || isAcronym(last)) {
            return false;
        }
        const bool someonesNameToo = m_lexicon.given.contains(key(first)) || m_lexicon.family.contains(key(first));
        return !someonesNameToo || !m_lexicon.family.contains(key(last)) || m_lexicon.places.contains(key(last));
    }

    /// The French and Spanish kinds of place that open a place's name of words ("Jardin des Plantes", "Playa de las
    /// Américas").
    static const WordSet& kindsOfPlace()
    {
        static const WordSet set
            = wordSet(u"jardin jardins parc bois mont lac pont port île plage quartier faubourg jardín parque playa "
                      u"monte lago puente puerto isla barrio sierra valle río cerro colina loma");
        return set;
    }

    /// Whether the town at word `from` closes a French or Spanish name after "de" that a common word of the language
    /// opens with its capital: "Pionono de Granada", "el Carnaval de Cádiz", "Trenza de Almudévar", "los Restos du
    /// Cœur d'Issoudun". French and Spanish write their common nouns in lower case, so one with its capital before
    /// "de" opens the name of a dish, a wine, a feast or a body, of which the town is a part. A kind of place, a
    /// street, a station, a town hall, a region or a province opens the town's own name or an address's ("Puerto de
    /// la Cruz", "Calle de Alcalá", "Ayuntamiento de Getafe", "Provincia de Cádiz"), a town or a given name another
    /// town's ("Alcalá de Henares", "Santiago de Chile").
    bool townClosesAThingsName(qsizetype from) const
    {
        if ((m_language != french && m_language != spanish) || from < 2) {
            return false;
        }
        static const WordSet ofWords = wordSet(u"de del du des d");
        static const WordSet openPlaces = wordSet(
            u"calle avenida avda paseo plaza carrera camino ronda travesía rúa carretera rue avenue boulevard chemin "
            u"allée impasse quai route cours estación aeropuerto puerta gare aéroport porte ayuntamiento concello "
            u"ajuntament mairie ville hôtel municipalidad alcaldía diputación cabildo gobierno junta xunta generalitat "
            u"comunidad communauté conseil consell département préfecture région región provincia costa côte golfe "
            u"cabo cap castillo château catedral cathédrale universidad université hospital hôpital centro centre");
        const Word& of = m_words[from - 1];
        const Word& head = m_words[from - 2];
        const bool elided = of.writtenEnd == m_words[from].start - 1 && isApostrophe(m_text[of.writtenEnd]);
        if (of.capitalised || !ofWords.contains(key(of)) || (!elided && m_words[from].start - of.writtenEnd != 1)
            || of.start - head.writtenEnd != 1 || !head.capitalised || head.text.size() < 3) {
            return false;
        }
        static const std::array<quint8, languageCount> common
            = { englishWord, germanWord | germanNoun, frenchWord, spanishWord };
        const WordKey& lowerHead = key(head);
        // The word as the dictionary holds it: a Spanish plural it knows only by its plain form opens towns too
        // ("Cuacos de Yuste").
        return (WordDictionary::shipped().spellings(lowerHead.hash) & common[std::size_t(m_language)]) != 0
            && !openPlaces.contains(lowerHead) && !kindsOfPlace().contains(lowerHead)
            && !m_profile->placeCues.contains(lowerHead) && !m_lexicon.places.contains(lowerHead)
            && !m_lexicon.worldPlaces.contains(lowerHead) && !m_lexicon.given.contains(lowerHead) && !isHeadWord(head)
            && !isStop(head) && !departments().contains(lowerHead);
    }

    /// Whether the run `from` to `to`, a listed town after an article or a possessive, describes the thing the word
    /// after it names: "the Lisbon pricing tier", "the Monaco editor", "our Kensington lock". A town before a noun
    /// says where the premises, the people or the journey are ("the Leeds office", "our Bristol team", "the York
    /// train"); before anything else it names a product, a plan or a feature after the town.
    bool namesAThingOfATown(qsizetype from, qsizetype to) const
    {
        if (m_language != english || from < 1 || to >= m_words.size()
            || (m_words[from - 1].capitalised && !m_words[from - 1].sentenceStart)
            || !m_profile->determiners.contains(key(m_words[from - 1])) || m_words[to].capitalised
            || m_words[to].start - m_words[to - 1].writtenEnd != 1 || m_words[to - 1].possessive) {
            return false;
        }
        return !townNouns().contains(key(m_words[to]));
    }

    /// The nouns a town before them says where of: the premises, the people or the journey ("the Leeds office", "our
    /// Bristol team", "the York train").
    static const WordSet& townNouns()
    {
        static const WordSet where = wordSet(
            u"office offices branch branches site sites depot depots warehouse warehouses shop shops store stores "
            u"unit units surgery clinic clinics studio studios showroom showrooms plant factory lab labs hub campus "
            u"data centre center line desk one ones team teams staff crew area areas region side end hotel hotels "
            u"airport station stations train trains flight flights trip trips visit visits route routes event events "
            u"venue show fair conference summit meetup marathon market markets school schools hospital college "
            u"university port docks yard premises location locations headquarters council number numbers address "
            u"and or");
        return where;
    }

    /// Whether the listed town that ends at word `to`, after no place's preposition, is what its clause speaks of:
    /// the subject of "is", "has" or "can", or joined by "and" to another ("Kyoto is still blocked on the API", "your
    /// Assam and Darjeeling sampler", "Ashford and Windsor stay for old accounts"). Office text says where things are
    /// with a preposition ("the meeting in Leeds"), so a town standing bare before these is mostly a product, a
    /// codename, a tea or a dish named after it. German gives every noun a capital and its towns rules of their own.
    bool townIsWhatAClauseSpeaksOf(qsizetype to) const
    {
        static const WordSet follows
            = wordSet(u"is are was were has have had will would can could should may might must "
                      u"does did do and or est sont et ou es son y o");
        return m_profile->capitalsMarkNames && to < m_words.size() && !m_words[to].capitalised
            && m_words[to].start - m_words[to - 1].writtenEnd == 1 && follows.contains(key(m_words[to]));
    }

    /// The countries, regions and cities written in capitals the way people write them ("in NYC", "por EEUU").
    static const WordSet& placeAcronyms()
    {
        static const WordSet set = wordSet(u"uk usa us eeuu eua uae eau nyc la dc sf rdc cdmx caba bcn idf nrw brd gb");
        return set;
    }

    /// Whether the text between words `from` and `to` holds nothing that ends a clause.
    bool oneClause(qsizetype from, qsizetype to) const
    {
        for (qsizetype k = from; k < to; ++k) {
            for (const QChar c : gapAfter(k)) {
                if (c == u',' || c == u'.' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u'\n') {
                    return false;
                }
            }
        }
        return true;
    }

    /// What the clause around words `from` to `to`, read as a place no list knows as one, says they name instead:
    /// nothing for a field one is taught in ("la formación en Analítica", "un curso en Estadística"), for what
    /// one asks or looks for in German ("fragt nach Kreppband": "nach" leads to a town only where one goes), and for
    /// a compass point naming a works' or a car park's part ("im Werk Nord", "le parking Sud"); a firm for a shop
    /// named by a family's name in the plural ("collect from Morrisons"). A place it keeps.
    NameTag placeTheClauseUndoes(qsizetype from, qsizetype to, bool afterPlaceCue) const
    {
        const Lexicon& l = m_lexicon;
        if (to - from != 1 || from < 1) {
            return NameTag::placeName;
        }
        // "the pickup from Sainsbury's on Kingsmead Road": a name in the possessive owning nothing after it, where
        // something is fetched or taken, is the shop the possessive belongs to; towns own what follows them.
        if (m_words[from].possessive) {
            return m_language == english && ownsNothing(from) ? NameTag::organizationName : NameTag::placeName;
        }
        const Word& first = m_words[from];
        const WordKey& lowerFirst = key(first);
        const Word& before = m_words[from - 1];
        // A town's or a borough's quarter keeps its compass point as its name ("im Stadtteil Nord", "distrito Sur").
        static const WordSet compass = wordSet(u"nord süd sud ost west ouest est norte sur este oeste north south "
                                               u"east");
        static const WordSet areas = wordSet(u"stadt gemeinde dorf ort ortsteil stadtteil bezirk stadtbezirk kreis "
                                             u"landkreis kanton region quartier arrondissement distrito barrio zona "
                                             u"district ward borough");
        if (compass.contains(lowerFirst) && before.capitalised && !before.sentenceStart
            && first.start - before.writtenEnd == 1 && !areas.contains(key(before))
            && commonWordsOnly(from - 1, from)) {
            return NameTag::other;
        }
        // "traerá a Canela", "recojo a Triana a las cinco": Spanish puts "a" before whom one brings, fetches, calls or
        // waits for, where the verb moves no one to a town; "vamos a Burgos" keeps the town.
        static const WordSet personalA = wordSet(
            u"traer trae traes traen traigo traerá traeré traerán trajo recoger recoge recojo recogemos recogerá "
            u"recogeré recogió llamar llama llamo llamé llamamos invitar invita invito invitamos avisar avisa aviso "
            u"avisamos saludar saluda saludo ayudar ayuda ayudo esperar espera espero esperamos conocer conoce conozco "
            u"cuidar cuida cuido acompañar acompaña acompaño");
        // The verbs of calling, asking and writing to someone take it in every person and mood ("llamen a Nicéforo",
        // "pregúntale a", "escriban a"), read by their stem.
        static const std::array<QStringView, 8> askingStems { u"llam", u"contact", u"pregunt", u"avis", u"salud",
            u"invit", u"escrib", u"felicit" };
        // "llamadas a Madrid", "invitación a Sevilla": the nouns of the same stems are sent to towns.
        const auto asksSomeone = [](QStringView verb) {
            return !verb.endsWith(u"ada") && !verb.endsWith(u"adas") && !verb.endsWith(u"ción")
                && std::any_of(askingStems.begin(), askingStems.end(),
                    [verb](QStringView stem) { return verb.startsWith(stem) && verb.size() <= stem.size() + 5; });
        };
        if (m_language == spanish && from >= 2 && !before.capitalised && lower(before) == u"a"
            && (!m_words[from - 2].capitalised || m_words[from - 2].sentenceStart)
            && (personalA.contains(key(m_words[from - 2])) || asksSomeone(lower(m_words[from - 2])))) {
            return NameTag::other;
        }
        // "so no Champagne", "le Beaujolais reste interdit le midi", "un Chablis bien frais": a wine or a spirit named
        // after its region is the drink wherever no preposition puts something in the region ("dans le Beaujolais",
        // "in der Champagne", "we drove to Rioja").
        static const WordSet drinks = wordSet(u"champagne beaujolais chablis cognac armagnac chianti prosecco sancerre "
                                              u"muscadet calvados rioja");
        static const WordSet inWords = wordSet(u"dans im ins");
        const auto placedBy = [this](const Word& w) {
            return !w.capitalised && (m_profile->placePrepositions.contains(key(w)) || inWords.contains(key(w)));
        };
        if (drinks.contains(lowerFirst) && !afterPlaceCue && !placedBy(before)
            && !(from >= 2 && m_profile->determiners.contains(key(before)) && placedBy(m_words[from - 2]))) {
            return NameTag::other;
        }
        if (afterPlaceCue || l.places.contains(lowerFirst) || l.worldPlaces.contains(lowerFirst)
            || l.placeWords.contains(lowerFirst)) {
            return NameTag::placeName;
        }
        const QStringView word = lower(first);
        // "To Do:", "To Book:", "Nice to Have": a list's heading or a label the infinitive "to" opens names what is
        // left to do.
        static const WordSet infinitives = wordSet(u"have do be go get make see buy read try know");
        if (m_language == english && lower(before) == u"to"
            && (infinitives.contains(lowerFirst)
                || (before.sentenceStart && first.writtenEnd < m_text.size() && m_text[first.writtenEnd] == u':'
                    && (spellingsOf(first) & englishWord) != 0))) {
            return NameTag::other;
        }
        // "der Export nach BMD", "sync to CRM": letters in capitals no list knows as a place's are a program's or a
        // body's, where a place is not written so.
        if (isAcronym(first) && word.size() >= 3 && !before.capitalised
            && m_profile->placePrepositions.contains(key(before)) && !placeAcronyms().contains(lowerFirst)
            && !isPlaceAbbreviation(lowerFirst)) {
            return NameTag::other;
        }
        // "in Reinweiß", "in Anthrazitgrau": German names a paint's or a fabric's colour by a compound ending in the
        // colour, which a town's name hardly does ("Lauterngrün" and "Rotenbraun" do, so green and brown are left).
        static const std::array<QStringView, 9> colours { u"weiß", u"weiss", u"schwarz", u"grau", u"blau", u"gelb",
            u"beige", u"anthrazit", u"silber" };
        if (m_language == german && !before.capitalised && lower(before) == u"in"
            && std::any_of(colours.begin(), colours.end(),
                [word](QStringView colour) { return word.size() >= colour.size() + 3 && word.endsWith(colour); })) {
            return NameTag::other;
        }
        static const std::array<QStringView, 5> fields { u"ática", u"ítica", u"ística", u"logía", u"grafía" };
        if (m_language == spanish && !before.capitalised && word.size() > 6
            && std::any_of(fields.begin(), fields.end(), [word](QStringView end) { return word.endsWith(end); })
            && commonWordsOnly(from, to)) {
            return NameTag::other;
        }
        static const std::array<QStringView, 11> seeking { u"frag", u"such", u"erkundig", u"verlang", u"greif", u"sehn",
            u"riech", u"schmeck", u"duftet", u"schau", u"gesucht" };
        if (m_language == german && !before.capitalised && lower(before) == u"nach") {
            for (qsizetype k = from - 2; k >= 0 && k >= from - 7 && oneClause(k, from - 1); --k) {
                const QStringView verb = lower(m_words[k]);
                if (!m_words[k].capitalised && std::any_of(seeking.begin(), seeking.end(), [verb](QStringView s) {
                        return verb.startsWith(s);
                    })) {
                    return NameTag::other;
                }
            }
        }
        if (m_language == english && word.size() > 4 && word.endsWith(u's') && !isKnownWord(first)
            && spellingsOf(first) == 0
            && (l.family.contains(wordKey(word.chopped(1))) || l.given.contains(wordKey(word.chopped(1))))) {
            return NameTag::organizationName;
        }
        return NameTag::placeName;
    }

    /// "Stand-up", "Pre-Sales", "Follow-up": English common words a hyphen joins are a meeting, a team or a task, in
    /// any language's text; a town so joined holds a word of no dictionary ("Stoke-on-Trent", "Bradford-on-Avon") or
    /// a saint's word that opens towns' names ("Saint-Flour").
    bool hyphenedCommonWords(const Word& w) const
    {
        const QStringView word = lower(w);
        if (indexOfChar(word, u'-') < 0) {
            return false;
        }
        static const WordSet prefixes = wordSet(u"pre post co re non sub multi self cross");
        static const WordSet saints = wordSet(u"saint sainte st san santa santo sankt");
        const WordDictionary& d = WordDictionary::shipped();
        for (const QStringView part : word.tokenize(u'-')) {
            const QString piece = part.toString();
            const WordKey pieceKey = wordKey(piece);
            if (prefixes.contains(pieceKey)) {
                continue;
            }
            if (part.size() < 2 || (d.spellings(part) & englishWord) == 0
                || (d.spellings(part) & englishProperName) != 0 || m_lexicon.places.contains(pieceKey)
                || m_lexicon.given.contains(pieceKey) || saints.contains(pieceKey)) {
                return false;
            }
        }
        return true;
    }

    /// "Quotes from Bagsworth, Printcraft and Cotton On Press": a name read as a town by its shape alone, listed with
    /// firms and beside no town, is one more firm; the towns a list knows stay ("from Leeds, Acme and Hull"). A town
    /// a comma puts after a firm is where the firm is ("The Glasshouse, Shoreditch"), so only a conjunction lists a
    /// name with the firm before it.
    void retagPlacesListedWithFirms(QList<NameToken>& out) const
    {
        static const std::array<QStringView, 12> joins { u", ", u" and ", u" or ", u", and ", u" y ", u" e ", u" o ",
            u" et ", u" ou ", u" und ", u" oder ", u" & " };
        const auto tagOf = [](const NameToken& t) {
            return t.hypotheses.isEmpty() ? NameTag::other : t.hypotheses.first().tag;
        };
        const auto listed = [&](const NameToken& a, const NameToken& b) {
            if (a.end > b.start) {
                return false;
            }
            const QStringView gap = QStringView(m_text).sliced(a.end, b.start - a.end);
            return std::find(joins.begin(), joins.end(), gap) != joins.end();
        };
        const Lexicon& l = m_lexicon;
        for (qsizetype k = 0; k < out.size(); ++k) {
            if (tagOf(out[k]) != NameTag::placeName) {
                continue;
            }
            const QStringView name = QStringView(m_text).sliced(out[k].start, out[k].end - out[k].start);
            const QString lowerName = name.toString().toLower();
            const WordKey nameKey = wordKey(lowerName);
            if (indexOfChar(name, u' ') >= 0 || l.places.contains(nameKey) || l.worldPlaces.contains(nameKey)
                || l.placeWords.contains(nameKey)) {
                continue;
            }
            bool firm = false;
            bool town = false;
            for (const qsizetype other : { k - 1, k + 1 }) {
                if (other < 0 || other >= out.size()
                    || !(other < k ? listed(out[other], out[k]) : listed(out[k], out[other]))
                    || (other < k
                        && QStringView(m_text).sliced(out[other].end, out[k].start - out[other].end) == u", ")) {
                    continue;
                }
                firm = firm || tagOf(out[other]) == NameTag::organizationName;
                town = town || tagOf(out[other]) == NameTag::placeName;
            }
            if (firm && !town) {
                out[k].hypotheses = { { NameTag::organizationName, 0.8 } };
            }
        }
    }

    /// Whether the lone name at word `from` is where a ride goes: "taxi to Clifton", "the train to Chester", "a lift
    /// to Kendal". A ride takes one to a town, where a file is sent to someone; a name the lists know as a town or
    /// as a town named like someone is the town there.
    bool whereARideGoes(qsizetype from) const
    {
        if (m_language != english || from < 2 || m_words[from].possessive) {
            return false;
        }
        static const WordSet rides = wordSet(u"taxi taxis cab cabs train trains flight flights bus buses coach ferry "
                                             u"lift ride uber drive tram");
        const Word& to = m_words[from - 1];
        const Word& ride = m_words[from - 2];
        const WordKey& name = key(m_words[from]);
        return !to.capitalised && lower(to) == u"to" && !ride.capitalised && rides.contains(key(ride))
            && (m_lexicon.places.contains(name) || m_lexicon.worldPlaces.contains(name)
                || m_lexicon.townsNamedLikePeople.contains(name));
    }

    /// Whether words `from` to `to`, a name no list holds or a less common given name alone, follow "de" after a
    /// verb of leaving or coming back, or after a round or a market named by where it goes ("part de Roissy",
    /// "vuelve de Triana", "la ruta de Deusto", "le marché d'Aligre"): one leaves a place and not someone.
    bool whereOneLeavesFrom(qsizetype from, qsizetype to) const
    {
        if ((m_language != french && m_language != spanish) || from < 2 || to - from > 2) {
            return false;
        }
        const Lexicon& l = m_lexicon;
        const Word& of = m_words[from - 1];
        const Word& lead = m_words[from - 2];
        const bool elided = of.writtenEnd == m_words[from].start - 1 && isApostrophe(m_text[of.writtenEnd]);
        if (of.capitalised || lead.capitalised || (lower(of) != u"de" && lower(of) != u"d")
            || (!elided && m_words[from].start - of.writtenEnd != 1) || of.start - lead.writtenEnd != 1) {
            return false;
        }
        static const WordSet leaving = wordSet(
            u"part partent partons partez partir parti partie partis décolle décollent revient reviennent revenir "
            u"revenu revenue rentre rentrent rentrer rentré sale salen salimos salir salió salía vuelve vuelven "
            u"volvemos volver volvió regresa regresan regresar regresó parte parten partió despega despegan");
        static const WordSet rounds
            = wordSet(u"ruta rutas recorrido trayecto mercado mercadillo marché trajet maraude itinéraire");
        // Tasks and files leave a program too ("las tareas salen de Asana"): a verb of leaving says where from only
        // in a clause about a journey.
        const auto onAJourney = [this, from] {
            for (qsizetype k = from - 3; k >= 0 && k >= from - 10 && oneClause(k, from - 2); --k) {
                if (travelWords().contains(key(m_words[k]))) {
                    return true;
                }
            }
            return false;
        };
        if (!rounds.contains(key(lead)) && !(leaving.contains(key(lead)) && onAJourney())) {
            return false;
        }
        for (qsizetype k = from; k < to; ++k) {
            const Word& w = m_words[k];
            const WordKey& lowerWord = key(w);
            if (w.possessive || isAcronym(w) || isStop(w) || l.organizations.contains(lowerWord)
                || l.commonGiven.contains(lowerWord) || l.family.contains(lowerWord)
                || (isKnownWord(w) && !l.rareGiven.contains(lowerWord)) || !noWords(k, k + 1)) {
                return false;
            }
        }
        return true;
    }

    /// Whether a word is the plural of a weekday or a month, which stand among the stop words: "moves to Thursdays",
    /// "on Mondays".
    bool pluralOfADay(const Word& w) const
    {
        const QStringView word = lower(w);
        return word.size() > 4 && word.endsWith(u's') && m_profile->stopWords.contains(wordKey(word.chopped(1)));
    }

    /// Whether the word before the preposition ahead of word `from` takes the preposition for something else than a
    /// place: "interested in", "answers to", "experienced in", "muy bien en", "mejoras en", "demander à". One is
    /// interested in a feature, answers to a pet's name, has improved a search and asks someone; the towns these take
    /// are the lists' ("interested in Leeds").
    bool prepositionSaysNoPlace(qsizetype from) const
    {
        static const WordSet governors
            = wordSet(u"interested involved specialised specialized specialises specializes specialising specializing "
                      u"experienced skilled trained expert experts invest invested investing belongs belong belonged "
                      u"answers answer answered listen listened reply replied replies talk talked talking speak spoke "
                      u"speaking chat chatted good better best great bien mejor mejoras mejora cambios interesado "
                      u"interesada interesados experto experta especializado especializada intéressé intéressée "
                      u"spécialisé spécialisée demander demandé demande parler parlé répondre");
        if (from < 2) {
            return false;
        }
        const Word& governor = m_words[from - 2];
        return (!governor.capitalised || governor.sentenceStart) && governors.contains(key(governor));
    }

    /// Whether the text between two words is only a semicolon or a colon, which opens another clause of the same
    /// sentence.
    bool semicolonOrColonBetween(qsizetype from, qsizetype to) const
    {
        const QStringView between = trim(QStringView(m_text).sliced(from, to - from));
        return between == u";" || between == u":";
    }

    /// Whether the sentence around the run `from` to `to`, which stands after no place's preposition, speaks of the
    /// kind of product teams name after towns: "The Hamilton template is the default; Ashford and Windsor stay for old
    /// accounts", "Le thème Nantes remplace Lille". A town the sentence goes to or is in keeps its preposition.
    bool amongProductsNamedAfterTowns(qsizetype from, qsizetype to) const
    {
        static const WordSet kinds = wordSet(u"template templates theme themes skin skins layout layouts font fonts "
                                             u"typeface typefaces mockup mockups wireframe wireframes modèle modèles "
                                             u"thème thèmes gabarit gabarits maquette maquettes plantilla plantillas "
                                             u"tema temas diseño diseños maqueta maquetas vorlage vorlagen");
        static const WordSet ands = wordSet(u"and or");
        if (to < m_words.size() && !m_words[to].capitalised && townNouns().contains(key(m_words[to]))
            && !ands.contains(key(m_words[to]))) {
            return false;
        }
        // The sentence, and no further than twelve words either side: a long text without full stops is no sentence.
        for (qsizetype k = from - 1; k >= 0 && k >= from - 12; --k) {
            if (kinds.contains(key(m_words[k]))) {
                return true;
            }
            // A semicolon or a colon opens a clause of the same sentence, which the capital after it does not end.
            if (m_words[k].sentenceStart
                && (k == 0 || !semicolonOrColonBetween(m_words[k - 1].writtenEnd, m_words[k].start))) {
                break;
            }
        }
        for (qsizetype k = to; k < m_words.size() && k < to + 12 && !m_words[k].sentenceStart; ++k) {
            if (kinds.contains(key(m_words[k]))) {
                return true;
            }
        }
        return false;
    }

    /// Whether the text from `start` to `end` stands between quotes of its own: "\"Cardiff\"", "«Lyon»", "‘Oslo’".
    bool quotedAlone(qsizetype start, qsizetype end) const
    {
        if (start < 1 || end >= m_text.size()) {
            return false;
        }
        static const QStringView opening = u"\"“„«‘'";
        static const QStringView closing = u"\"”“»’'";
        const qsizetype open = opening.indexOf(m_text[start - 1]);
        const qsizetype close = closing.indexOf(m_text[end]);
        // "'Oslo'", but not "the team's 'Oslo" nor a possessive's apostrophe.
        return open >= 0 && close >= 0 && (start < 2 || !m_text[start - 2].isLetterOrNumber())
            && (end + 1 >= m_text.size() || !m_text[end + 1].isLetterOrNumber());
    }

    /// Whether the run `from` to `to`, a lone English common word no list knows as a place, is what a setting, a
    /// plan or a card is changed to: "move the card to Done", "the account drops to Free", "switch to Calendar".
    /// One moves to a town too, but the towns named like words are the lists' ("moved to Reading").
    bool settingChangedTo(qsizetype from, qsizetype to) const
    {
        const Lexicon& l = m_lexicon;
        if (to - from != 1 || from < 2 || m_language != english || m_words[from - 1].capitalised
            || lower(m_words[from - 1]) != u"to" || !commonWordsOnly(from, to)
            || (spellingsOf(m_words[from]) & englishProperName) != 0) {
            return false;
        }
        const WordKey& word = key(m_words[from]);
        if (l.places.contains(word) || l.worldPlaces.contains(word) || l.placeWords.contains(word)) {
            return false;
        }
        static const WordSet changing = wordSet(u"move moves moved moving switch switches switched switching set "
                                                u"sets setting change changes changed changing drop drops dropped "
                                                u"dropping revert reverts reverted reset resets flip flips flipped "
                                                u"toggle toggled upgrade upgrades upgraded downgrade downgrades "
                                                u"downgraded migrate migrates migrated rename renamed default "
                                                u"defaults status");
        for (qsizetype k = from - 2; k >= 0 && k >= from - 6; --k) {
            if (changing.contains(key(m_words[k]))) {
                return true;
            }
            if (m_words[k].sentenceStart) {
                break;
            }
        }
        return false;
    }

    /// Whether a word no list holds is coined the way programs and services are named: two English words run together
    /// ("Dealbook", "Salesnest", "Campfolio"), or one with a maker's ending ("Spendly", "Slotify", "Plannerio"). Towns
    /// are run together from words too, but from the words of a landscape ("Bayswater", "Maidstone", "Portland") or
    /// with an ending of their own ("Kingsbridge", "Ashford").
    static bool coinedFromWords(const Word& w)
    {
        // "BrightPath", "NovaTech": a capital inside marks a firm's name, which its own rules read.
        const QStringView word = w.lower.text;
        if (word.size() < 6 || word.size() > 16 || hasEnglishTownEnding(w)
            || std::any_of(w.text.begin() + 1, w.text.end(), [](QChar c) { return c.isUpper(); })
            || !std::all_of(word.begin(), word.end(), [](QChar c) { return c >= u'a' && c <= u'z'; })) {
            return false;
        }
        static const WordSet landscape
            = wordSet(u"land lands castle stone stoke end row water haven hill hills wood woods moor side brook cliff "
                      u"ridge bank marsh heath green ness church cross head market over fleet holm hope mill mills "
                      u"acre acres stock ditch down downs dean bourne rock wold fold hall bay sea isle wich cot cote "
                      u"ford ham mouth more shaw wick ton town ville berg burg hole");
        static const WordSet heads = wordSet(u"new old north south east west upper lower great little long high "
                                             u"kings bishops saint market church castle port king queen");
        static const std::array<QStringView, 3> makersEndings { u"ly", u"ify", u"io" };
        const WordDictionary& dictionary = WordDictionary::shipped();
        const auto english = [&dictionary](QStringView part) {
            return (dictionary.spellings(wordKey(part).hash) & englishWord) != 0;
        };
        bool coined = false;
        for (qsizetype cut = 3; cut + 2 <= word.size(); ++cut) {
            const QStringView head = word.first(cut);
            const QStringView tail = word.sliced(cut);
            // "Shoreditch" is "shored" and "itch" too: a landscape's word at any cut makes it a town's.
            if (landscape.contains(wordKey(tail))) {
                return false;
            }
            if (!english(head) || heads.contains(wordKey(head))) {
                continue;
            }
            coined = coined || std::find(makersEndings.begin(), makersEndings.end(), tail) != makersEndings.end()
                || (tail.size() >= 4 && english(tail));
        }
        return coined;
    }

    /// The word after word `k` is a modal verb, with only a blank between: "Mark will", "Grant can".
    bool followedByModal(qsizetype k) const
    {
        static const WordSet modals = wordSet(u"will would can could should shall must wird würde kann konnte soll "
                                              u"muss");
        return k + 1 < m_words.size() && m_words[k + 1].start - m_words[k].writtenEnd == 1
            && !m_words[k + 1].capitalised && modals.contains(key(m_words[k + 1]));
    }

    /// The pronouns a capital at a sentence's start or in a greeting gives a name's look: "Nobody asked", "Bonjour à
    /// Tous", "Hola a Todos".
    static const WordSet& pronouns()
    {
        static const WordSet set = wordSet(
            u"nobody everyone everybody someone somebody anyone anybody none both either neither few others people "
            u"mine yours ours theirs niemand jemand jeder keiner alle man personne quelqu'un chacun tous toutes cela "
            u"ceci celui celle ceux celles certains plusieurs aucun aucune quiconque nadie alguien todos todas cada "
            u"esto eso aquello ello ellos ellas ustedes vosotros nosotros quien quién alguno alguna ninguno ninguna "
            u"cualquiera muchos varios todo nada");
        return set;
    }

    /// Whether the word after word `k`, a capitalised word of its own, is a verb only people do, with only a blank
    /// between; a word in capitals ("IT asked"), a code identifier and a pronoun ("Nobody asked") are nobody's name.
    bool followedByPersonOnlyVerb(qsizetype k) const
    {
        const Word& w = m_words[k];
        if (k + 1 >= m_words.size() || m_words[k + 1].capitalised || m_words[k + 1].start - w.writtenEnd != 1
            || w.text.size() < 3 || !w.text[1].isLower() || isCodeIdentifier(w)) {
            return false;
        }
        static const WordSet verbs = wordSet(
            u"asked asks emailed phoned rang replied prefers preferred wants wanted "
            u"suggested agreed promised s'occupe demande pense veut préfère dit propose rejoint pregunta preguntó "
            u"quiere quería prefiere dijo dice propone "
            // What people do in a team's notes: ask for, talk to, look over, bring and pick up.
            u"pide pidió habla habló revisa revisó repite avisa avisó trae recoge regarde relit apporte négocie");
        // "Customers asked", "Users want", "Staff agreed": the people a firm deals with, and English plurals, are
        // many people and none by name.
        static const WordSet many = wordSet(u"staff folks crew management leadership board audience public");
        const bool plural = m_language == english && lower(w).endsWith(u's');
        // "Ikechukwu says the van is booked": English nouns say things too ("Policy says", "Research shows"), so
        // only a word with no noun's ending.
        static const WordSet saying = wordSet(u"says said");
        static const Endings nounEnds { u"cy"_qs, u"ch"_qs, u"ge"_qs, u"ce"_qs, u"ry"_qs, u"ly"_qs, u"al"_qs };
        const bool says = m_language == english && saying.contains(key(m_words[k + 1])) && !looksLikeCommonNoun(w)
            && !hasAbstractEnding(w) && !nounEnds.any(lower(w));
        // "Yerlan se incorpora al equipo", "Osagie se encarga del turno": who joins a team or takes a task on.
        static const WordSet reflexiveActs = wordSet(u"incorpora incorporó encarga encargó ocupa ocupó");
        const bool joins = m_language == spanish && lower(m_words[k + 1]) == u"se" && k + 2 < m_words.size()
            && !m_words[k + 2].capitalised && m_words[k + 2].start - m_words[k + 1].writtenEnd == 1
            && reflexiveActs.contains(key(m_words[k + 2]));
        return (verbs.contains(key(m_words[k + 1])) || says || joins) && !pronouns().contains(key(w))
            && !departments().contains(key(w)) && !m_lexicon.neverNames.contains(key(w))
            && !addressNouns().contains(key(w)) && !many.contains(key(w)) && !plural;
    }

    /// "Saludos, Recursos Humanos", "Best regards, Customer Service": a letter signed by a team.
    bool namesATeam(qsizetype from, qsizetype to) const
    {
        static const WordSet teams = wordSet(u"human resources customer service services team recursos humanos "
                                             u"atención cliente clientes ressources humaines relation équipe "
                                             u"kundenservice kundendienst personalabteilung");
        return std::any_of(m_words.begin() + from, m_words.begin() + to,
            [this](const Word& w) { return teams.contains(key(w)) || departments().contains(key(w)); });
    }

    /// "Lyle fixed his bike", "Tammy said she'd ring", "Blessing is on her way": English gives people, and nothing
    /// else a sentence names, "he" and "she"; word `k`, the end of a clause's subject, is followed by its verb and, in
    /// the same clause, by one of them. "Her" alone is also whom a firm writes to ("Tesco sent her a voucher"), so it
    /// counts only after a preposition; "Earl Grey is her favourite" says what something is to someone.
    bool referredToByPronoun(qsizetype k) const
    {
        if (m_language != english || !followedByVerbLike(k)) {
            return false;
        }
        static const WordSet personal = wordSet(u"he she he's she's he'd she'd he'll she'll himself herself his");
        static const WordSet before = wordSet(u"on in with for at from about into after");
        static const WordSet being = wordSet(u"is was");
        if (k + 2 < m_words.size() && being.contains(key(m_words[k + 1])) && !m_words[k + 2].capitalised
            && (lower(m_words[k + 2]) == u"her" || lower(m_words[k + 2]) == u"his")) {
            return false;
        }
        // "Will is on parental leave, so Ezinne covers his tickets", "Grace has offered again, bless her": past a
        // comma or a dash the sentence still speaks of its subject, and "he" or "she" there still says it is someone.
        if (pronounLaterInSentence(k)) {
            return true;
        }
        for (qsizetype at = k + 1; at < m_words.size() && at <= k + 7; ++at) {
            const Word& w = m_words[at];
            const QStringView gap
                = QStringView(m_text).sliced(m_words[at - 1].writtenEnd, w.start - m_words[at - 1].writtenEnd);
            if (w.capitalised || std::any_of(gap.begin(), gap.end(), [](QChar c) {
                    return c == u'.' || c == u',' || c == u';' || c == u':' || c == u'!' || c == u'?' || c == u'\n'
                        || c == u'(' || c == u'"' || c == u'“';
                })) {
                return false;
            }
            if (personal.contains(key(w))
                || (lower(w) == u"her" && !m_words[at - 1].capitalised && before.contains(key(m_words[at - 1])))) {
                return true;
            }
        }
        return false;
    }

    /// What people call their relatives and the people they work for, capitalised as names are ("Mum said…").
    static const WordSet& kinAndRoles()
    {
        static const WordSet set
            = wordSet(u"mum mom mummy mommy mam dad daddy mother father gran granny grandma grandpa "
                      u"grandad granddad nan nana nanna auntie aunty aunt uncle sister brother son "
                      u"daughter wife husband boss manager teacher doctor nurse coach");
        return set;
    }

    /// Whether word `k` is followed by a verb of thinking, with only a blank between.
    bool thinksAsSomeone(qsizetype k) const
    {
        static const WordSet thinking = wordSet(u"thinks reckons wonders prefers suggests");
        if (thinking.contains(lowerWordAt(k + 1))) {
            return true;
        }
        // "Heath asks whether…", "Marigold asks the choir to…", "Comfort thanks the bakers": someone asks a question
        // or asks people, and thanks them; a program asks for a thing or to do one ("Setup asks for the key"), and
        // "Huge thanks to…" are the thanks themselves.
        // "Linnet is helping after lunch", "Bracken is judging the jam": what people are busy doing for others.
        static const WordSet being = wordSet(u"is was");
        static const WordSet helping = wordSet(u"helping judging coaching chairing babysitting volunteering");
        if (being.contains(lowerWordAt(k + 1)) && k + 2 < m_words.size() && helping.contains(lowerWordAt(k + 2))) {
            return true;
        }
        static const WordSet asking = wordSet(u"asks thanks");
        static const WordSet forWhat = wordSet(u"for to");
        const WordKey after = k + 2 < m_words.size() ? lowerWordAt(k + 2) : WordKey {};
        return asking.contains(lowerWordAt(k + 1)) && !after.text.isEmpty() && !forWhat.contains(after);
    }

    /// Whether "he", "she" or one of their forms stands after word `k` in its sentence, which only a full stop, a
    /// question or an exclamation, a new line or a quotation ends.
    bool pronounLaterInSentence(qsizetype k) const
    {
        static const WordSet personal = wordSet(u"he she he's she's he'd she'd he'll she'll himself herself his");
        static const WordSet before = wordSet(u"on in with for at from about into after to");
        for (qsizetype at = k + 1; at < m_words.size(); ++at) {
            const Word& w = m_words[at];
            const QStringView gap
                = QStringView(m_text).sliced(m_words[at - 1].writtenEnd, w.start - m_words[at - 1].writtenEnd);
            if (w.sentenceStart || std::any_of(gap.begin(), gap.end(), [](QChar c) {
                    return c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u'"' || c == u'“';
                })) {
                return false;
            }
            // "Her" alone is also whom a firm writes to ("sent her a voucher"); after a preposition it is whose, and
            // closing its clause ("thank her.") it is whom, with nothing after it that a firm sends.
            const bool closing = w.writtenEnd >= m_text.size()
                || (!m_text[w.writtenEnd].isLetterOrNumber() && m_text[w.writtenEnd] != u' ');
            if (!w.capitalised
                && (personal.contains(key(w))
                    || (lower(w) == u"her"
                        && (closing || (!m_words[at - 1].capitalised && before.contains(key(m_words[at - 1]))))))) {
                return true;
            }
        }
        return false;
    }

    /// Whether no word of the run is a common word of any of the four languages: no word at all, or one the English
    /// dictionaries hold only as a proper name ("Lyle", "Tammy"), which a town's or a firm's name may be too.
    bool noCommonWords(qsizetype from, qsizetype to) const
    {
        constexpr quint8 common = englishWord | germanWord | frenchWord | spanishWord | germanNoun;
        return std::none_of(m_words.begin() + from, m_words.begin() + to, [this](const Word& w) {
            return (spellingsOf(w) & common) != 0 || std::any_of(w.text.begin(), w.text.end(), isApostrophe);
        });
    }

    /// The word after word `k` says what someone said or asked, with only a blank between.
    bool followedBySayingVerb(qsizetype k) const
    {
        static const WordSet verbs = wordSet(u"said says told asked wrote replied answered agreed explained "
                                             u"mentioned thinks thought promised sagte schrieb fragte antwortete "
                                             u"dit écrit demande répond dijo escribió preguntó respondió");
        return k + 1 < m_words.size() && m_words[k + 1].start - m_words[k].writtenEnd == 1
            && !m_words[k + 1].capitalised && verbs.contains(key(m_words[k + 1]));
    }

    /// "Ask Siri or Alexa", "Tell Alexa or Cortana": a lone given name listed beside a product is that
    /// product's name too. The product must be no given name itself ("Sarah or Alexa" are people).
    bool besideProductInList(qsizetype at) const
    {
        const Lexicon& l = m_lexicon;
        static const WordSet conjunctions = wordSet(u"or and oder und ou et o y u");
        const auto product = [&](qsizetype k) {
            return k >= 0 && k < m_words.size() && m_words[k].capitalised && l.neverNames.contains(key(m_words[k]))
                && !l.given.contains(key(m_words[k]));
        };
        if ((at >= 2 && conjunctions.contains(key(m_words[at - 1])) && product(at - 2))
            || (at + 2 < m_words.size() && conjunctions.contains(key(m_words[at + 1])) && product(at + 2))) {
            return true;
        }
        // "covers Pascal, Ada and Haskell": a longer list is of products when one of its members is a product
        // that names no firm, though a rare given name may be spelt like it.
        const auto onlyProduct = [&](qsizetype k) {
            const WordKey& w = key(m_words[k]);
            return l.neverNames.contains(w) && !l.organizations.contains(w)
                && (!l.given.contains(w) || l.rareGiven.contains(w));
        };
        for (const int step : { -1, 1 }) {
            qsizetype k = at;
            for (int members = 0; members < 6; ++members) {
                const qsizetype left = step < 0 ? k - 1 : k;
                const qsizetype right = left + 1;
                if (left < 0 || right >= m_words.size()) {
                    break;
                }
                const QStringView gap = trim(QStringView(m_text).sliced(
                    m_words[left].writtenEnd, m_words[right].start - m_words[left].writtenEnd));
                qsizetype next = -1;
                if (gap == u"," && m_words[k + step].capitalised) {
                    next = k + step;
                } else if (gap.isEmpty() && conjunctions.contains(key(m_words[k + step])) && k + 2 * step >= 0
                    && k + 2 * step < m_words.size() && m_words[k + 2 * step].capitalised) {
                    next = k + 2 * step;
                }
                if (next < 0 || m_words[next].possessive) {
                    break;
                }
                if (onlyProduct(next)) {
                    return true;
                }
                k = next;
            }
        }
        return false;
    }

    /// Whom a letter greets when it names no one: "Dear Customer,", "Sehr geehrte Kundin,", "Cher Client,".
    /// The offices, desks and groups that sign a message as a whole, as a department does.
    static const WordSet& signingOffices()
    {
        static const WordSet set = wordSet(u"office desk team admin staff crew committee board front frontdesk "
                                           u"secretary secretariat organisers organizers everyone all");
        return set;
    }

    static const WordSet& addressNouns()
    {
        static const WordSet set = wordSet(u"customer customers client clients member members user users colleague "
                                           u"colleagues team partner partners friend friends guest guests reader "
                                           u"readers applicant candidate subscriber subscribers parent parents "
                                           u"student students neighbour neighbours kunde kundin kunden mitglied "
                                           u"mitglieder nutzer nutzerin kollege kollegin kollegen partnerin gast "
                                           u"gäste leser leserin bewerber bewerberin eltern cliente clienta clientes "
                                           u"membre membres utilisateur utilisatrice collègue collègues équipe "
                                           u"partenaire ami amie amis invité invitée lecteur lectrice candidat "
                                           u"candidate miembro miembros socio socia usuario usuaria colega colegas "
                                           u"equipo amigo amiga amigos invitado invitada lector lectora candidato "
                                           u"candidata padres vecino vecina voisin voisine nachbar nachbarin "
                                           // Whom a round letter goes to, by what they are to its sender.
                                           u"resident residents occupier occupiers homeowner homeowners householder "
                                           u"householders tenant tenants leaseholder leaseholders patient patients "
                                           u"passenger passengers visitor visitors supporter supporters donor donors "
                                           u"volunteer volunteers shopper shoppers traveller travellers employee "
                                           u"employees participant participants attendee attendees delegate "
                                           u"delegates shareholder shareholders investor investors owner owners "
                                           // The whole room, greeted at once.
                                           u"everyone everybody folks guys people zusammen allerseits leute alle "
                                           u"tous toutes todos todas compañero compañera compañeros compañeras "
                                           // Family, greeted by what they are to the writer.
                                           u"mum mom dad mummy mommy daddy grandma grandpa granny grandad mama papa "
                                           u"oma opa maman mamie papi mamá papá abuela abuelo");
        return set;
    }

    /// "de", "d", "du": after them a capitalised word says whose or which, not where.
    static const WordSet& ofWords()
    {
        static const WordSet set = wordSet(u"de d du");
        return set;
    }

    /// The end of the longest listed place of several words that starts at word `i`, if it ends in a capital
    /// and its words stand a blank apart; `i` when there is none.
    qsizetype listedPlaceEnd(qsizetype i) const
    {
        const Lexicon& l = m_lexicon;
        if (!l.placeOpeningWords.contains(key(m_words[i]))) {
            return i;
        }
        const qsizetype most = l.placeOpenings.value(lower(m_words[i]).toString());
        qsizetype best = i;
        for (qsizetype k = i + 1; k < m_words.size() && k - i < most; ++k) {
            if (m_words[k].start - m_words[k - 1].writtenEnd != 1 || m_text[m_words[k - 1].writtenEnd] != u' ') {
                break;
            }
            if (m_words[k].capitalised && l.places.contains(phrase(i, k + 1))) {
                best = k + 1;
            }
        }
        return best;
    }

    /// Where a listed town starts at the end of the run of words `from` to `to` that opens with someone's full
    /// name ("Sabine Ortmann Wetzlar"); `to` when it does not.
    qsizetype townAfterName(qsizetype from, qsizetype to) const
    {
        const Lexicon& l = m_lexicon;
        if (to - from < 3 || isKnownRun(from, to) || hasOrganizationHead(from, to) || endsWithSuffix(from, to)) {
            return to;
        }
        for (qsizetype k = from + 2; k < to; ++k) {
            const Phrase town = phrase(k, to);
            if (looksLikePerson(from, k) && l.places.contains(town) && !l.family.contains(town)
                && !l.given.contains(town)) {
                return k;
            }
        }
        return to;
    }

    /// Where someone's full name starts inside the run of words `from` to `to`, when the run opens with a
    /// town right after a place preposition ("in Rosenheim Markus Lehner"); `from` when it does not.
    qsizetype nameAfterTown(qsizetype from, qsizetype to) const
    {
        const Lexicon& l = m_lexicon;
        if (from == 0 || to - from < 3 || (m_words[from - 1].capitalised && !m_words[from - 1].sentenceStart)) {
            return from;
        }
        const bool placed = m_profile->placePrepositions.contains(key(m_words[from - 1]))
            || (!m_profile->capitalsMarkNames && placeWordsBefore().contains(key(m_words[from - 1])));
        if (!placed) {
            return from;
        }
        for (qsizetype k = from + 1; k + 1 < to && k - from <= 3; ++k) {
            if (!looksLikePerson(k, to) || isKnownRun(from, to) || hasOrganizationHead(from, to)) {
                continue;
            }
            const Phrase town = phrase(from, k);
            const bool known = l.places.contains(town) && !l.given.contains(town) && !l.family.contains(town);
            // An unknown town needs a town's shape: one word with a town's ending in German, else no known
            // word and no sentence opener.
            bool unknown = false;
            if (!isKnown(town)) {
                unknown = m_profile->capitalsMarkNames
                    ? std::none_of(m_words.begin() + from, m_words.begin() + k,
                        [this](const Word& w) { return isKnownWord(w) || isStop(w); })
                    : k - from == 1 && looksLikeGermanPlace(m_words[from]) && mayBeGermanTown(from);
            }
            if (known || unknown) {
                return k;
            }
        }
        return from;
    }

    /// Whether the words `from` to `to` open a journey of a travel line: a dash or an arrow to a listed place, or
    /// "to" and a capitalised word, after a word of travel earlier on the line ("vol Brest – Marrakech").
    bool startsJourney(qsizetype from, qsizetype to) const
    {
        if (to + 1 >= m_words.size()) {
            return false;
        }
        const Lexicon& l = m_lexicon;
        const QStringView gap
            = QStringView(m_text).sliced(m_words[to - 1].writtenEnd, m_words[to].start - m_words[to - 1].writtenEnd);
        const QStringView mark = trim(gap);
        bool leads = false;
        if ((mark == u"–" || mark == u"—" || mark == u"→" || mark == u"->" || (mark == u"-" && gap.size() > 1))
            && m_words[to].capitalised) {
            const WordKey& target = key(m_words[to]);
            leads = l.places.contains(target) || l.worldPlaces.contains(target);
        } else if (gap == u" " && !m_words[to].capitalised && m_words[to + 1].capitalised
            && m_words[to + 1].start - m_words[to].writtenEnd == 1) {
            static const WordSet toWords = wordSet(u"to a à nach");
            leads = toWords.contains(key(m_words[to]));
        }
        if (!leads) {
            return false;
        }
        for (qsizetype k = from - 1; k >= 0 && k >= from - 8; --k) {
            const QStringView between
                = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[k + 1].start - m_words[k].writtenEnd);
            if (indexOfChar(between, u'\n') >= 0) {
                return false;
            }
            if (travelWords().contains(key(m_words[k]))) {
                return true;
            }
        }
        return false;
    }

    static const WordSet& travelWords()
    {
        static const WordSet set
            = wordSet(u"flight flights train trains ferry ferries booking trip journey route coach "
                      u"vuelo vuelos tren billete billetes reserva viaje vol vols billet billets autobús autocar "
                      u"avión ferri barco bateau avion navette bus "
                      u"réservation voyage trajet flug zug fähre fahrt reise buchung");
        return set;
    }

    /// Whether word `from` follows the place just tagged with only a dash or an arrow between, on a line a travel
    /// word opens: the journey's end after its start.
    bool endsJourney(qsizetype from, const QList<NameToken>& out) const
    {
        if (out.isEmpty() || out.last().hypotheses.isEmpty() || out.last().hypotheses.first().tag != NameTag::placeName
            || out.last().end > m_words[from].start) {
            return false;
        }
        const QStringView gap = QStringView(m_text).sliced(out.last().end, m_words[from].start - out.last().end);
        const QStringView mark = trim(gap);
        if (!(mark == u"–" || mark == u"—" || mark == u"→" || mark == u"->" || (mark == u"-" && gap.size() > 1))) {
            return false;
        }
        qsizetype k = from - 1;
        while (k >= 0 && m_words[k].start >= out.last().start) {
            --k;
        }
        for (const qsizetype stop = k - 8; k >= 0 && k >= stop; --k) {
            const QStringView between
                = QStringView(m_text).sliced(m_words[k].writtenEnd, m_words[k + 1].start - m_words[k].writtenEnd);
            if (indexOfChar(between, u'\n') >= 0) {
                return false;
            }
            if (travelWords().contains(key(m_words[k]))) {
                return true;
            }
        }
        return false;
    }

    /// Whether word `from` comes after a place that was just tagged, with a comma or a conjunction
    /// between them.
    bool followsPlaceInList(qsizetype from, const QList<NameToken>& out) const
    {
        if (out.isEmpty() || from < 2) {
            return false;
        }
        const NameToken& previous = out.last();
        if (previous.hypotheses.isEmpty() || previous.hypotheses.first().tag != NameTag::placeName) {
            return false;
        }
        static const WordSet conjunctions = wordSet(u"and or und oder sowie et ou y e o");
        qsizetype k = from - 1;
        bool conjunction = false;
        if (!m_words[k].capitalised && conjunctions.contains(key(m_words[k]))) {
            conjunction = true;
            --k;
        }
        if (m_words[k].writtenEnd != previous.end && m_words[k].end != previous.end) {
            return false;
        }
        const qsizetype gapEnd = conjunction ? m_words[k + 1].start : m_words[from].start;
        const QStringView gap = trim(QStringView(m_text).sliced(m_words[k].writtenEnd, gapEnd - m_words[k].writtenEnd));
        // "Flights: Doncaster → Split": where a journey's arrow leads from a place is a place too.
        return conjunction ? gap.isEmpty() || gap == u"," : gap == u"," || gap == u"→" || gap == u"->";
    }

    /// Nouns that say a town's name follows; German makes more of them by compounding ("die Universitätsstadt
    /// Tübingen", "die Nachbargemeinde Welzach", "der Luftkurort Hinterzarten").
    bool isPlaceCue(const WordKey& lower) const
    {
        if (m_profile->placeCues.contains(lower)) {
            return true;
        }
        if (m_profile->capitalsMarkNames) {
            return false;
        }
        // The kinds of town before "-stadt", "-gemeinde", "-ort" and "-dorf"; "Darmstadt" and "Weinstadt" are towns.
        static const WordSet kinds = wordSet(
            u"universitäts residenz bischofs kur messe berg grenz hafen industrie dom fachwerk barock kaiser "
            u"festspiel studenten bäder garnisons handels reichs bezirks provinz orts verbands samt stadt land "
            u"einheits wohn geburts heimat luftkur ferien urlaubs wallfahrts nachbar ausflugs bade küsten "
            u"fischer winzer");
        static const Endings ends { u"stadt"_qs, u"gemeinde"_qs, u"ort"_qs, u"dorf"_qs };
        const QString* end = ends.first(lower.text);
        return end && kinds.contains(lower.text.chopped(end->size())) && !m_lexicon.places.contains(lower);
    }

    /// Whether word `from` stands between commas (or a comma and the sentence's end), or in brackets, right after
    /// a firm or a person just tagged.
    bool townAfterFirm(qsizetype from, const QList<NameToken>& out) const
    {
        if (out.isEmpty() || from < 1 || out.last().hypotheses.isEmpty()
            || out.last().hypotheses.first().tag == NameTag::placeName) {
            return false;
        }
        const Word& before = m_words[from - 1];
        if (before.end != out.last().end && before.writtenEnd != out.last().end) {
            return false;
        }
        const QStringView gap = QStringView(m_text).sliced(before.writtenEnd, m_words[from].start - before.writtenEnd);
        const qsizetype after = m_words[from].writtenEnd;
        const QChar next = after < m_text.size() ? m_text[after] : u'.';
        // "die Brandt GmbH (Ebersdorf)" puts it in brackets.
        return (trim(gap) == u"," && (next == u',' || next == u'.' || next == u';' || next == u')'))
            || (trim(gap) == u"(" && next == u')');
    }

    /// French and Spanish adjectives by their endings ("judiciaire", "départemental", "municipal").
    bool looksLikeAdjective(const Word& w) const
    {
        static const Endings endings { u"al"_qs, u"ale"_qs, u"aire"_qs, u"ier"_qs, u"ière"_qs, u"ique"_qs, u"if"_qs,
            u"ive"_qs, u"el"_qs, u"elle"_qs, u"ien"_qs, u"ienne"_qs, u"ico"_qs, u"ica"_qs, u"ivo"_qs, u"iva"_qs,
            u"ario"_qs, u"aria"_qs, u"ar"_qs, u"ial"_qs, u"ole"_qs };
        const QStringView word = lower(w);
        return word.size() >= 5 && endings.any(word) && !m_profile->connectors.contains(key(w));
    }

    /// Whether word `from` follows a preposition that follows a verb of working for someone.
    bool afterEmploymentVerb(qsizetype from) const
    {
        static const WordSet prepositions = wordSet(u"at for by bei für pour chez par en para por");
        static const WordSet verbs = wordSet(
            u"work works worked working employed hired arbeitet arbeitete arbeiten gearbeitet angestellt "
            u"beschäftigt travaille travaillait travaillé employé employée embauché embauchée trabaja trabajaba "
            u"trabajó trabajo empleado empleada contratado contratada");
        return from >= 2 && !m_words[from - 1].capitalised && prepositions.contains(key(m_words[from - 1]))
            && (!m_words[from - 2].capitalised || m_words[from - 2].sentenceStart)
            && verbs.contains(key(m_words[from - 2]));
    }

    /// The spots in a town that German names with "am" or "im" after the town ("in Zell am Bahnhof").
    static const WordSet& townSpots()
    {
        static const WordSet set = wordSet(u"bahnhof hauptbahnhof markt marktplatz rathaus hafen flughafen "
                                           u"wochenende abend morgen nachmittag vormittag mittag ende anfang "
                                           u"rand stadtrand ortsrand ufer strand platz eingang ausgang tor "
                                           u"zentrum telefon schalter kiosk café hotel büro");
        return set;
    }

    /// Seas and lakes that a town is "an der" or "am" without being named after ("Kühlungsborn an der Ostsee").
    static const WordSet& seas()
    {
        static const WordSet set = wordSet(u"ostsee nordsee");
        return set;
    }

    /// A German street's name by its ending ("Gartenstraße", "Hauptstr.", "Birkenweg", "Schlossallee"), minus
    /// the compounds that name a kind of way or square rather than one ("Landstraße", "Radweg", "Parkplatz").
    bool isStreetName(const Word& w) const
    {
        static const Endings endings { u"straße"_qs, u"strasse"_qs, u"str"_qs, u"weg"_qs, u"platz"_qs, u"allee"_qs,
            u"gasse"_qs, u"chaussee"_qs };
        static const WordSet kinds = wordSet(
            u"land bundes staats kreis seiten neben quer umgehungs zufahrts durchgangs einkaufs wohn spiel schnell "
            u"einbahn rad geh fuß feld wander rund schul arbeits heim rück um aus lebens hin weiter zu post "
            u"dienst see luft wasser holz irr fahr wald forst kies schotter flucht rettungs verkehrs wirtschafts "
            u"königs rechts lösungs bildungs mittel park sport fest zelt camping stell sitz steh lager bau kinder "
            u"kinderspiel wende halte start lande rast markt dorf sack arbeit heimat schleich fern ab über unter");
        // The stems that make a kind only of a path or a square ("Schulweg", "Marktplatz") name many a street:
        // "Schulstraße", "Parkstraße", "Marktgasse".
        static const WordSet streetNames = wordSet(u"schul park wald post markt mittel lager holz see");
        const QStringView word = lower(w);
        const QString* end = endings.first(word, [this, &w](const QString& end, qsizetype) {
            // "Hauptstr." keeps its full stop out of the word.
            return end != u"str" || (w.end < m_text.size() && m_text[w.end] == u'.');
        });
        if (!end) {
            return false;
        }
        const QStringView stem = word.chopped(end->size());
        const bool pathOrSquare = *end == u"weg" || *end == u"platz";
        const auto isKind = [&](QStringView s) {
            return kinds.contains(s) && (pathOrSquare || !streetNames.contains(s));
        };
        // A street of three letters before its kind is as common ("Seestraße", "Talstraße"); a path or a square of
        // them is mostly a kind ("Umweg", "Ausweg").
        return stem.size() >= (pathOrSquare ? 4 : 3) && indexOfChar(stem, u'-') < 0 && !isKind(stem)
            && !isKind(stem.chopped(1));
    }

    /// A street's name right after the words that say where on it ("in der", "an der", "am", "im").
    bool streetFollowsPreposition(qsizetype k) const
    {
        if (k < 1 || (m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart)) {
            return false;
        }
        static const WordSet joined = wordSet(u"am im zur");
        static const WordSet articles = wordSet(u"der dem die");
        static const WordSet ahead = wordSet(u"in an auf aus von bis ecke");
        // "In der Goethestraße" opens its sentence with the preposition.
        const bool placed = joined.contains(key(m_words[k - 1]))
            || (k >= 2 && articles.contains(key(m_words[k - 1]))
                && (!m_words[k - 2].capitalised || m_words[k - 2].sentenceStart)
                && ahead.contains(key(m_words[k - 2])));
        return placed && isStreetName(m_words[k]);
    }

    /// "Freiburger Straße", "Schönhauser Allee", "Rosenthaler Platz", "Lange Gasse": words `k` and `k + 1` are
    /// an adjective, which keeps its capital in German only as part of a name, and the kind of way or square.
    bool namesAStreet(qsizetype k) const
    {
        static const WordSet ways = wordSet(u"straße strasse str. allee platz weg ring damm ufer chaussee gasse "
                                            u"steig steg brücke tor markt graben wall promenade dom münster");
        static const WordSet adjectives = wordSet(u"alte alten neue neuen lange langen breite breiten hohe "
                                                  u"hohen große großen kleine kleinen obere oberen untere "
                                                  u"unteren krumme krummen schöne schönen");
        if (k + 1 >= m_words.size() || !ways.contains(key(m_words[k + 1]))) {
            return false;
        }
        const QStringView adjective = lower(m_words[k]);
        return adjectives.contains(key(m_words[k]))
            || (adjective.size() >= 5 && endsIn(adjective, u"er"_qs) && !isKnownWord(m_words[k])
                && !germanTimeNouns().contains(key(m_words[k])));
    }

    /// "Schloss Neuschwanstein", "Kloster Andechs", "Burg Eltz": a landmark named with its kind.
    bool namesALandmark(qsizetype k) const
    {
        static const WordSet kinds = wordSet(u"schloss schloß burg burgruine kloster abtei stift festung zitadelle");
        if (k + 1 >= m_words.size() || !kinds.contains(key(m_words[k]))) {
            return false;
        }
        const Word& name = m_words[k + 1];
        const QStringView word = lower(name);
        const bool bareNoun
            = m_lexicon.bareNounsGerman.contains(key(name)) || (isBareGermanNoun(word) && !looksLikeGermanPlace(name));
        return !name.possessive && word.size() >= 3 && !isStop(name) && !bareNoun
            && !germanTimeNouns().contains(key(name)) && !m_lexicon.given.contains(key(name))
            && !m_lexicon.organizations.contains(key(name))
            && (m_lexicon.places.contains(key(name)) || !looksLikeNoun(name) || looksLikeGermanPlace(name));
    }

    /// "auf den Wendelstein", "zum Nebelhorn", "auf die Hochplatte": a mountain after the words that climb one,
    /// in a sentence about hiking or climbing, minus the nouns with a mountain's ending ("Meilenstein").
    bool mountainFollowsPreposition(qsizetype k) const
    {
        const Word& w = m_words[k];
        const QStringView word = lower(w);
        if (k < 1 || w.possessive || m_words[k - 1].capitalised) {
            return false;
        }
        static const WordSet joined = wordSet(u"zum vom am");
        static const WordSet articles = wordSet(u"den die das dem");
        const WordKey& before = key(m_words[k - 1]);
        const bool placed = joined.contains(before)
            || (k >= 2 && articles.contains(before) && !m_words[k - 2].capitalised && lower(m_words[k - 2]) == u"auf");
        if (!placed || isKnownWord(w)) {
            return false;
        }
        static const Endings endings { u"berg"_qs, u"stein"_qs, u"spitze"_qs, u"horn"_qs, u"kopf"_qs, u"kogel"_qs,
            u"kofel"_qs, u"joch"_qs, u"platte"_qs, u"wand"_qs };
        static const WordSet kinds = wordSet(
            u"eis schulden müll wein haus arbeits grund meilen eck grab prüf edel back pflaster stolper kiesel "
            u"feuer gallen nieren blasen zahn kalk ziegel grenz mauer bau spiel berg hinter dick quer holz trotz "
            u"wasser glatz kohl schlaf tabellen konzern partei messer unternehmens verbands vereins führungs "
            u"landes bundes welt stadt spitzen leistungs füll signal alp wald nas jagd post schreib tisch herd "
            u"kochplatte fest ess schall lein trenn stell leit schrank mess glas fels stahl gips");
        const QString* end = endings.first(word);
        if (end) {
            const QStringView stem = word.chopped(end->size());
            if (stem.size() < 3 || kinds.contains(stem) || kinds.contains(stem.chopped(1))) {
                return false;
            }
        }
        const bool mountainLike = end || m_lexicon.placeWords.contains(key(w));
        if (!mountainLike) {
            return false;
        }
        // The sentence says someone climbs, hikes or looks out.
        static const WordSet cues = wordSet(
            u"wandern wandert wanderte wanderten gewandert wanderung wanderer hinauf herauf hoch steigen stieg "
            u"stiegen gestiegen steigt besteigen bestieg bestiegen besteigung klettern klettert kletterte "
            u"kletterten geklettert aufstieg abstieg gipfel seilbahn gondel bergbahn zahnradbahn sessellift "
            u"ausflug bergtour tour blick aussicht fotos hütte");
        for (qsizetype b = std::max<qsizetype>(0, k - 8); b < std::min<qsizetype>(m_words.size(), k + 6); ++b) {
            if (b != k && cues.contains(key(m_words[b]))) {
                return true;
            }
        }
        return false;
    }

    /// A known town, a hyphen and a district's name ("Hamburg-Altona", "Hannover-Kleefeld", "Berlin-Mitte").
    bool isTownDistrict(const Word& w) const
    {
        const QStringView word = lower(w);
        const qsizetype hyphen = indexOfChar(word, u'-');
        if (hyphen < 3 || indexOfChar(word, u'-', hyphen + 1) >= 0 || isKnownWord(w)) {
            return false;
        }
        const QStringView town = word.left(hyphen);
        const QStringView district = word.sliced(hyphen + 1);
        static const WordSet parts = wordSet(u"mitte nord süd ost west innenstadt altstadt zentrum");
        return district.size() >= 4 && m_lexicon.places.contains(town)
            && (parts.contains(district) || m_lexicon.places.contains(district)
                || (looksLikeGermanPlace(partOfWord(w.text.sliced(hyphen + 1), district))
                    && !m_lexicon.bareNounsGerman.contains(district)));
    }

    /// "am Titisee", "zum Schliersee": a lake's name after the words that take one, minus the kinds of lake.
    bool lakeFollowsPreposition(qsizetype k) const
    {
        static const WordSet before = wordSet(u"am im zum vom den dem");
        static const WordSet kinds
            = wordSet(u"bade stau bagger wald berg krater binnen tief hoch fisch eis bade bergbau tage moor");
        const QStringView word = lower(m_words[k]);
        if (k < 1 || (m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart) || word.size() < 7
            || !endsIn(word, u"see"_qs) || isKnownWord(m_words[k])) {
            return false;
        }
        const QStringView stem = word.chopped(3);
        return before.contains(key(m_words[k - 1])) && !kinds.contains(stem) && !kinds.contains(stem.chopped(1));
    }

    /// "im Zillertal", "ins Siegerland", "im Rhein-Sieg-Kreis", "im Schanzenviertel": a valley, region, district
    /// or quarter by its ending, after the words that take one, minus the common nouns with those endings.
    bool regionFollowsPreposition(qsizetype k) const
    {
        const QStringView word = lower(m_words[k]);
        // A district or an area named after places joined by hyphens is never a common noun
        // ("im Rhein-Sieg-Kreis", "im Rhein-Main-Gebiet").
        if ((endsIn(word, u"-kreis"_qs) || endsIn(word, u"-gebiet"_qs) || endsIn(word, u"-region"_qs))
            && word.size() > 10) {
            return true;
        }
        static const WordSet before = wordSet(u"im ins vom zum durchs dem das");
        if (k < 1 || (m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart)
            || !before.contains(key(m_words[k - 1])) || isKnownWord(m_words[k])) {
            return false;
        }
        static const Endings endings { u"tal"_qs, u"gau"_qs, u"land"_qs, u"viertel"_qs };
        static const WordSet kinds = wordSet(
            u"aus in um hinter heimat bundes flach fest acker weide neu wunder märchen schlaraffen niemands vater "
            u"mutter ur hoch tief grün bau wald berg hügel feuchte frei spiel kapi hospi digi por sprach ferien "
            u"urlaubs ziel herkunfts gast partner nachbar stadt wohn rotlicht kneipen szene villen regierungs bank "
            u"arbeiter studenten hafen uni bahnhofs alt neu industrie gewerbe dritte zweite erste nachbar");
        const QString* end = endings.first(word);
        if (!end) {
            return false;
        }
        const QStringView stem = word.chopped(end->size());
        // "zum Kundenportal", "das Stammkapital": a compound of a noun that ends like a valley is the noun's.
        static const std::array<QStringView, 4> nounsEndingLikeValleys { u"por", u"kapi", u"hospi", u"digi" };
        if (end->size() == 3
            && std::any_of(nounsEndingLikeValleys.begin(), nounsEndingLikeValleys.end(),
                [stem](QStringView noun) { return endsIn(stem, noun); })) {
            return false;
        }
        return stem.size() >= 3 && !kinds.contains(stem) && !kinds.contains(stem.chopped(1));
    }

    /// "Lüneburger Heide", "Bayerischen Wald", "Starnberger See": words `k` and `k + 1` are an adjective
    /// made from a place or a people and the kind of landscape it names.
    bool namesALandscape(qsizetype k) const
    {
        static const WordSet landscapes = wordSet(u"see heide wald bucht meer alb alpen land berg bergland "
                                                  u"seenplatte höhe moor marsch becken schweiz forst tal hafen");
        static const Endings adjectiveEndings { u"er"_qs, u"ische"_qs, u"ischer"_qs, u"isches"_qs, u"ischen"_qs,
            u"ischem"_qs };
        const QStringView adjective = lower(m_words[k]);
        return k + 1 < m_words.size() && adjective.size() >= 5 && adjectiveEndings.any(adjective)
            && landscapes.contains(key(m_words[k + 1]));
    }

    /// "im Winter", "zum Glück": German prepositions that carry an article, which names of people do not take.
    bool afterGermanContraction(qsizetype k) const
    {
        static const WordSet set = wordSet(u"im am zum zur vom beim ins ans");
        // "Im Winter" opens its sentence with the preposition.
        return !m_profile->capitalsMarkNames && k >= 1 && (!m_words[k - 1].capitalised || m_words[k - 1].sentenceStart)
            && set.contains(key(m_words[k - 1]));
    }

    /// The words that open the names of English villages told from their neighbours ("Little Wittenham").
    static const WordSet& villagePrefixes()
    {
        static const WordSet set = wordSet(u"little long great upper lower nether east west north south");
        return set;
    }

    /// Words that open the names of German towns.
    static const WordSet& germanPlacePrefixes()
    {
        static const WordSet set = wordSet(u"bad sankt st. neu alt groß klein ober unter nieder hohen markt");
        return set;
    }

    /// German nouns made from other words keep their endings ("Rechnung", "Freiheit", "Mannschaft").
    bool looksLikeNoun(const Word& w) const
    {
        static const Endings endings { u"ung"_qs, u"heit"_qs, u"keit"_qs, u"schaft"_qs, u"tion"_qs, u"tät"_qs,
            u"ment"_qs, u"nis"_qs, u"tum"_qs, u"ismus"_qs, u"chen"_qs, u"lein"_qs, u"ei"_qs, u"ie"_qs, u"ik"_qs,
            u"ur"_qs, u"gen"_qs, u"ten"_qs, u"nen"_qs, u"gaben"_qs, u"ern"_qs };
        if (w.nounEnding < 0) {
            w.nounEnding = endings.any(lower(w));
        }
        return w.nounEnding > 0;
    }

    /// Whether word `from` follows a form's label for a town and its colon ("Wohnort: Dassel").
    /// Whether the words `from` to `to` follow a label that says a person follows (`afterPersonLabel`) and read like
    /// someone's name: a given name or a surname the lists know, or, after a label that asks for a name ("Name:",
    /// "Nom :"), a first name and a surname no list knows. Teams, bots, products and code are no one.
    bool labelsAPerson(qsizetype from, qsizetype to) const
    {
        const int label = afterPersonLabel(from);
        if (label == 0 || namesATeam(from, to)
            || std::any_of(m_words.begin() + from, m_words.begin() + to,
                [this](const Word& w) { return m_lexicon.neverNames.contains(key(w)) || isCodeIdentifier(w); })) {
            return false;
        }
        const bool named = std::any_of(m_words.begin() + from, m_words.begin() + to,
            [this](const Word& w) { return m_lexicon.given.contains(key(w)) || m_lexicon.family.contains(key(w)); });
        // "Present: Dagny, Torvald": who was there or sent apologies is listed by name, one word each.
        static const WordSet attendance = wordSet(u"present absent apologies attendees participants invitees "
                                                  u"anwesend entschuldigt teilnehmer présents excusés participants "
                                                  u"presentes ausentes asistentes");
        const qsizetype after = m_words[to - 1].writtenEnd;
        const bool listed = to - from == 1 && attendance.contains(key(m_words[from - 1]))
            && (after >= m_text.size() || m_text[after] == u',' || m_text[after] == u';' || m_text[after] == u'\n')
            && !departments().contains(key(m_words[from])) && !pronouns().contains(key(m_words[from]))
            && !addressNouns().contains(key(m_words[from])) && !isAcronym(m_words[from]);
        // "Guest: Aigerim Bekova", "CC: Ragnhild Tveit": two words or more that no dictionary holds, after a label that
        // asks for someone, are a full name no list knows.
        const bool unknownFullName = label == 1 && to - from >= 2 && noWords(from, to)
            && std::none_of(m_words.begin() + from, m_words.begin() + to,
                [](const Word& w) { return isAcronym(w) || w.initial || w.possessive; });
        return named || listed || (label == 2 && to - from >= 2) || unknownFullName;
    }

    /// Whether the words `from` to `to` are one of the names a list of who was there or sent apologies gives after its
    /// label, each name of one to four words and apart from the next by a comma ("Anwesend: Friederike Kallmeyer, Ugur
    /// Aksoy, Malte; entschuldigt: …"). Teams, products and code are no one.
    bool inAttendanceList(qsizetype from, qsizetype to) const
    {
        static const WordSet labels = wordSet(u"present presents absent apologies attendees attending participants "
                                              u"invitees anwesend abwesend entschuldigt teilnehmer teilnehmende "
                                              u"présents présentes présent présente excusé excusée excusés excusées "
                                              u"absents absentes presentes asistentes ausentes excusa excusan "
                                              u"excusados participantes");
        const auto endsItem = [this](qsizetype k) {
            const qsizetype after = m_words[k].writtenEnd;
            if (after >= m_text.size()) {
                return true;
            }
            const QChar c = m_text[after];
            return c == u',' || c == u';' || c == u'\n' || c == u'.'
                || (c == u' ' && after + 1 < m_text.size()
                    && (m_text[after + 1] == u';' || m_text[after + 1] == u'(' || m_text[after + 1] == u'\n'));
        };
        const auto gapBefore = [this](qsizetype k) {
            return trim(
                QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd));
        };
        // Asked of most runs, and nearly none follows a colon or a comma.
        if (from < 1) {
            return false;
        }
        // "Protokoll vom 6. Oktober: anwesend Waltraud Hartung, Bernd": minutes may give the label in lower case
        // without its colon.
        const auto bareLabel = [&](qsizetype k) {
            return gapBefore(k).isEmpty() && !m_words[k - 1].capitalised && labels.contains(key(m_words[k - 1]))
                && m_words[k].start - m_words[k - 1].writtenEnd == 1;
        };
        const QStringView opening = gapBefore(from);
        if ((opening != u":" && opening != u"," && !bareLabel(from)) || !endsItem(to - 1) || namesATeam(from, to)) {
            return false;
        }
        const auto nobody = [this](const Word& w) {
            return m_lexicon.neverNames.contains(key(w)) || isCodeIdentifier(w) || pronouns().contains(key(w))
                || addressNouns().contains(key(w)) || isAcronym(w) || w.possessive;
        };
        if (std::any_of(m_words.begin() + from, m_words.begin() + to, nobody)) {
            return false;
        }
        qsizetype k = from;
        for (int items = 0; items < 12 && k >= 1; ++items) {
            const QStringView gap = gapBefore(k);
            if (bareLabel(k)) {
                return true;
            }
            if (gap == u":") {
                const Word& label = m_words[k - 1];
                const QStringView before = k >= 2 ? gapBefore(k - 1) : QStringView();
                return labels.contains(key(label))
                    && (label.sentenceStart || k == 1 || before.contains(u';') || before.contains(u'\n'));
            }
            if (gap != u"," || !endsItem(k - 1)) {
                return false;
            }
            // Back over the item before: its capitalised words and a surname's particles.
            qsizetype start = k - 1;
            while (start >= 1 && k - start < 4 && gapBefore(start) != u"," && gapBefore(start) != u":"
                && gapBefore(start).isEmpty()
                && (m_words[start - 1].capitalised || surnameParticleWords().contains(key(m_words[start - 1])))) {
                --start;
            }
            // A team may send its apologies too ("apologies: Sales Team, …"), and the list goes on.
            if (!m_words[start].capitalised) {
                return false;
            }
            k = start;
        }
        return false;
    }

    /// Whether word `from` follows, with its colon, a label that opens a line or a sentence and says a person
    /// follows ("Name:", "Ansprechpartner:", "Contacto :", "Assignee:"): 2 where the label asks for a name, 1 where
    /// it asks for someone, 0 where there is none.
    int afterPersonLabel(qsizetype from) const
    {
        static const WordSet names = wordSet(u"name fullname nom prénom nombre apellidos ansprechpartner "
                                             u"ansprechpartnerin interlocuteur interlocutrice");
        static const WordSet labels
            = wordSet(u"contact owner assignee reporter attendee attendees participant participants signed signatory "
                      u"applicant employee tenant landlord guest speaker host organiser organizer requester contact "
                      u"responsable participants signataire demandeur contacto responsable participantes asistentes "
                      u"firmado solicitante titular kontakt teilnehmer teilnehmende verantwortlich unterzeichnet "
                      u"antragsteller antragstellerin mieter vermieter present absent apologies invitees chair "
                      // Whom a booking or an order is for, where a firm's name is read first: "Client : …", "Kunde:".
                      u"client customer kunde kundin cliente clienta "
                      u"anwesend entschuldigt présents excusés presentes ausentes "
                      // The people a booking, a file or a review is about: "Traveller:", "Candidat :", "Paciente:".
                      u"traveller traveler passenger candidate patient reviewer approver author member volunteer "
                      u"reisender fahrgast bewerber bewerberin patientin passager passagère candidat candidate "
                      u"patiente pasajero pasajera candidato candidata paciente "
                      // A message's header: "From:", "Von:", "De :", "Para:".
                      u"from to cc bcc von an de para à");
        if (from == 0) {
            return 0;
        }
        const Word& label = m_words[from - 1];
        const bool opens = label.sentenceStart || from == 1
            || (label.start > 0 && (m_text[label.start - 1] == u'\n' || m_text[label.start - 1] == u'|'));
        const QStringView gap = QStringView(m_text).sliced(label.writtenEnd, m_words[from].start - label.writtenEnd);
        if (!opens || trim(gap) != u":") {
            return 0;
        }
        return names.contains(key(label)) ? 2 : labels.contains(key(label)) ? 1 : 0;
    }

    bool afterPlaceLabel(qsizetype from) const
    {
        static const WordSet labels = wordSet(u"city town birthplace hometown ort wohnort geburtsort "
                                              u"ausstellungsort heimatort standort sitz stadt ville lieu "
                                              u"naissance commune ciudad localidad municipio población "
                                              u"nacimiento residencia birth residence ziel zielort reiseziel "
                                              u"abfahrtsort ankunftsort destination destino in aus");
        if (from == 0) {
            return false;
        }
        // German labels of a place in a form: "Lieferort", "Einsatzort", "Firmensitz", "Treffpunkt".
        static const WordSet germanLabels = wordSet(u"treffpunkt wohnsitz firmensitz hauptsitz herkunft "
                                                    u"filiale niederlassung region bundesland kanton "
                                                    u"landkreis gemeinde ortschaft ortsteil stadtteil");
        const Word& label = m_words[from - 1];
        const QStringView gap = QStringView(m_text).sliced(label.writtenEnd, m_words[from].start - label.writtenEnd);
        const QStringView word = lower(label);
        return indexOfChar(gap, u':') >= 0 && trim(gap) == u":"
            && (labels.contains(key(label))
                || (!m_profile->capitalsMarkNames
                    && (germanLabels.contains(key(label)) || (word.size() >= 6 && endsIn(word, u"ort"_qs)))));
    }

    /// Whether word `from` opens a line or follows a colon ("Ort und Datum: Kandern, 3. Mai").
    bool opensLine(qsizetype from) const
    {
        if (from == 0) {
            return true;
        }
        const QStringView gap = QStringView(m_text).sliced(
            m_words[from - 1].writtenEnd, m_words[from].start - m_words[from - 1].writtenEnd);
        return indexOfChar(gap, u'\n') >= 0 || (indexOfChar(gap, u':') >= 0 && trim(gap) == u":");
    }

    /// "Zeven hat 14.000 Einwohner", "Sögel ist eine Gemeinde im Emsland": a sentence that opens with
    /// a name, goes on with "hat" or "ist" and soon says what only towns have or are.
    bool describesTown(qsizetype from) const
    {
        if (m_words[from].possessive) {
            return false;
        }
        const QStringView soon = QStringView(m_text).mid(m_words[from].writtenEnd, 60);
        const qsizetype end = soon.indexOf(u". ");
        const QStringView sentence = end < 0 ? soon : soon.left(end + 1);
        if (sentence.contains(u" Einwohner")) {
            return true;
        }
        static const WordSet verbs = wordSet(u"hat ist war hatte zählt gehört");
        if (!verbs.contains(lowerAfter(from))) {
            return false;
        }
        static const QStringList marks { u"stadt "_qs, u"stadt."_qs, u" Stadt"_qs, u" Gemeinde"_qs, u" Dorf"_qs,
            u" Landkreis"_qs, u" Bahnhof"_qs, u" Rathaus"_qs, u" Bürgermeister"_qs, u" Altstadt"_qs, u" Ortsteil"_qs };
        return std::any_of(marks.begin(), marks.end(), [&sentence](const QString& m) { return sentence.contains(m); });
    }

    /// "Wir besuchen morgen Stolpen", "verließ gestern Jever": a German verb of travel, with at most one
    /// word between it and the town.
    bool afterTravelVerb(qsizetype from) const
    {
        static const WordSet verbs = wordSet(u"besuchen besucht besuchte besuchten verlassen verlässt verließ "
                                             u"verließen erreichen erreicht erreichte erreichten durchqueren "
                                             u"durchquert durchquerte passieren passierte passierten");
        // "erreichte ein Brief": the word after an article is a thing the verb's subject is.
        if (from >= 1 && m_profile->determiners.contains(key(m_words[from - 1]))) {
            return false;
        }
        for (qsizetype k = std::max<qsizetype>(0, from - 2); k < from; ++k) {
            if (!m_words[k].capitalised && verbs.contains(key(m_words[k]))) {
                return true;
            }
        }
        return false;
    }

    /// Whether word `from` follows a postal code of four or five digits, itself after a preposition or a
    /// comma ("an 27404 Zeven", ", 8001 Zürich"), so that counts such as "12000 Besucher" stay apart.
    bool afterPostalCode(qsizetype from) const
    {
        if (from < 2) {
            return false;
        }
        const Word& code = m_words[from - 1];
        const qsizetype digits = code.writtenEnd - code.start;
        if (digits < 4 || digits > 5 || m_words[from].start - code.writtenEnd != 1) {
            return false;
        }
        for (qsizetype k = code.start; k < code.writtenEnd; ++k) {
            if (!m_text[k].isDigit()) {
                return false;
            }
        }
        static const WordSet prepositions = wordSet(u"in an aus nach von bei to in à a en de");
        const Word& before = m_words[from - 2];
        const QStringView gap = trim(QStringView(m_text).sliced(before.writtenEnd, code.start - before.writtenEnd));
        // Four digits after a preposition are more often a year ("en 2019 Pedro").
        return gap == u"," || gap == u":"
            || (digits == 5 && gap.isEmpty() && !before.capitalised && prepositions.contains(key(before)));
    }

    /// Whether a letter's date follows word `k`: "Leisnig, den 3. März", "Vierzon, le 4 mai".
    /// "Teamrunde, 12. Oktober:", "Retro, 3 mars :": whether the line ends in a colon right after the date that
    /// follows word `k`, which heads the notes of a meeting below it; a letter's dateline closes no line so.
    bool headsWhatFollows(qsizetype k) const
    {
        qsizetype end = indexOfChar(QStringView(m_text).sliced(m_words[k].writtenEnd), u'\n');
        end = end < 0 ? m_text.size() : m_words[k].writtenEnd + end;
        const QStringView rest = trim(QStringView(m_text).sliced(m_words[k].writtenEnd, end - m_words[k].writtenEnd));
        return rest.endsWith(u':') && rest.size() <= 24;
    }

    bool opensDateline(qsizetype k) const
    {
        static const QRegularExpression date(QStringLiteral(R"(\G, (?:den |le |el |am |a )?\d{1,2}(?:\.|er)? ?\p{L})"));
        return matchAt(date, m_words[k].writtenEnd).hasMatch();
    }

    /// `pattern` matched at `offset` of the text. The regular expression library checks the UTF-16 of the whole
    /// text from `offset` on before each match, which costs a stretch's length for a match that reads a few
    /// characters: a text without surrogates cannot fail that check, so it is asked once instead.
    QRegularExpressionMatch matchAt(const QRegularExpression& pattern, qsizetype offset) const
    {
        if (m_surrogates < 0) {
            m_surrogates = hasSurrogate(QStringView(m_text)) ? 1 : 0;
        }
        return pattern.match(m_text, offset, QRegularExpression::NormalMatch,
            m_surrogates == 0 ? QRegularExpression::DontCheckSubjectStringMatchOption
                              : QRegularExpression::NoMatchOption);
    }

    /// "bis Engen.", "durch Zwiefalten gefahren", "von Tengen wird": a town whose name ends like a plural
    /// ("-gen", "-ten", "-nen"), told from one by closing its clause, where "nach Angaben der" goes on.
    bool townDespiteNounEnding(qsizetype k) const
    {
        const Word& w = m_words[k];
        const QStringView word = lower(w);
        static const Endings endings { u"gen"_qs, u"ten"_qs, u"nen"_qs };
        if (word.size() < 5 || w.possessive || !endings.any(word) || endsIn(word, u"ungen"_qs) || isKnownWord(w)
            || isStop(w) || isBareGermanNoun(word) || nextIsNumber(k)) {
            return false;
        }
        qsizetype after = w.writtenEnd;
        if (after >= m_text.size() || m_text[after] == u'.' || m_text[after] == u'!' || m_text[after] == u'?') {
            return true;
        }
        static const WordSet verbs = wordSet(u"liegt liegen ist sind war wird hat");
        const WordKey& next = lowerAfter(k);
        return verbs.contains(next) || looksLikeParticiple(next.text);
    }

    /// "zog nach Kandern", "stammt aus Benediktbeuern", "nach Laichingen gezogen": where someone moves to, comes
    /// from or lives is a town, though its name ends like a plural ("Fehlern", "Tüten"); nouns made with a
    /// suffix ("Richtung", "Freiheit") and those German uses without an article ("nach Jahren") stay nouns.
    bool townAfterMovingVerb(qsizetype k) const
    {
        const Word& w = m_words[k];
        const QStringView word = lower(w);
        static const WordSet prepositions = wordSet(u"in nach aus von über bei");
        if (k < 1 || word.size() < 5 || w.possessive || m_words[k - 1].capitalised
            || !prepositions.contains(key(m_words[k - 1]))) {
            return false;
        }
        static const Endings plurals { u"gen"_qs, u"ten"_qs, u"nen"_qs, u"ern"_qs };
        // The suffixes alone and with a plural's "-en" ("Richtungen").
        static const Endings suffixes { u"ung"_qs, u"heit"_qs, u"keit"_qs, u"schaft"_qs, u"tion"_qs, u"tät"_qs,
            u"ment"_qs, u"tum"_qs, u"nis"_qs, u"nisse"_qs, u"ungen"_qs, u"heiten"_qs, u"keiten"_qs, u"schaften"_qs,
            u"tionen"_qs, u"täten"_qs, u"menten"_qs, u"tumen"_qs, u"nisen"_qs, u"nisseen"_qs };
        if (!plurals.any(word) || suffixes.any(word) || isKnownWord(w) || isStop(w)
            || germanTimeNouns().contains(key(w)) || isBareGermanNoun(word) || nextIsNumber(k)) {
            return false;
        }
        static const WordSet verbs = wordSet(
            u"zog zogen zieht ziehen ziehe umziehen stammt stammen stammte stammten stamme kommt kommen kam kamen "
            u"komme wohnt wohnen wohnte wohnten wohne lebt leben lebte lebten lebe geboren aufgewachsen reist reisen "
            u"reiste reisten fährt fahren fuhr fuhren fahre fliegt fliegen flog flogen pendelt pendeln pendelte "
            u"pendelten wechselt wechselte wechselten floh flohen flieht übersiedelt übersiedelte gebürtig");
        static const WordSet participles = wordSet(
            u"gezogen umgezogen gefahren gereist geflogen gekommen geboren aufgewachsen gewohnt gelebt zurückgekehrt "
            u"ausgewandert eingewandert geflohen gependelt versetzt gewechselt gegangen aufgebrochen abgereist "
            u"angekommen übergesiedelt umziehen ziehen fahren reisen fliegen pendeln zurück");
        if (participles.contains(lowerAfter(k))) {
            return true;
        }
        // The verb may stand further back when the town closes the sentence ("zog nach dem Studium nach Kandern.").
        const qsizetype after = w.writtenEnd;
        const bool closes = after >= m_text.size() || m_text[after] == u'.' || m_text[after] == u'!';
        for (qsizetype b = k - 2; b >= std::max<qsizetype>(0, k - (closes ? 10 : 4)); --b) {
            if (!m_words[b].capitalised && verbs.contains(key(m_words[b]))) {
                return true;
            }
            if (m_words[b].sentenceStart) {
                break;
            }
        }
        return false;
    }

    /// Whether a genitive article follows word `k` with only a blank between ("Abschluss des Studiums").
    bool followedByGenitive(qsizetype k) const
    {
        static const WordSet articles = wordSet(u"des der eines einer");
        return k + 1 < m_words.size() && m_words[k + 1].start - m_words[k].writtenEnd == 1
            && articles.contains(lowerAfter(k));
    }

    /// The roles German names someone by before the surname ("Kollege Hagen", "Bürgermeisterin Brandt").
    static const WordSet& germanRoles()
    {
        static const WordSet set = wordSet(
            u"kollege kollegin chef chefin trainer trainerin kunde kundin nachbar nachbarin onkel tante opa oma "
            u"pfarrer pfarrerin bürgermeister bürgermeisterin kommissar kommissarin direktor direktorin rektor "
            u"rektorin lehrer lehrerin minister ministerin präsident präsidentin pastor pastorin")
                                       .unite(germanKin());
        return set;
    }

    /// The relatives German names before their given name ("meine Schwester Hilke", "mein Sohn Jannik").
    static const WordSet& germanKin()
    {
        static const WordSet set = wordSet(
            u"schwester bruder tochter sohn mutter vater mama papa cousine cousin nichte neffe enkel enkelin schwager "
            u"schwägerin schwiegermutter schwiegervater schwiegersohn schwiegertochter mann freundin freund patenkind "
            u"patentante patenonkel");
        return set;
    }

    /// Prepositions that open a German sentence and take a town without an article ("Nahe Dornweiler wurde…",
    /// "Ab Pettenhofen fährt…"), which a sentence's capital joins to the town's name.
    static const WordSet& germanOpeningPrepositions()
    {
        static const WordSet set = wordSet(u"nahe um unweit bis ab hinter vor bei zwischen gegenüber entlang "
                                           u"nördlich südlich östlich westlich");
        return set;
    }

    /// German prepositions after which a person's name alone makes no sense ("wohnen in Achim").
    static const WordSet& germanTownOnlyPrepositions()
    {
        static const WordSet set = wordSet(u"in nach aus");
        return set;
    }

    static const WordSet& germanArticleParticles()
    {
        static const WordSet set = wordSet(u"der des dem am im an");
        return set;
    }

    /// Whether the capitalised word `k` could be a German town's name rather than a noun used without
    /// an article.
    bool mayBeGermanTown(qsizetype k) const
    {
        const Word& w = m_words[k];
        if (w.germanTown < 0) {
            w.germanTown = isGermanTownShape(k) ? 1 : 0;
        }
        return w.germanTown == 1;
    }
    bool isGermanTownShape(qsizetype k) const
    {
        const Word& w = m_words[k];
        const QStringView word = lower(w);
        if (word.size() < 3 || w.possessive || (looksLikeNoun(w) && !looksLikeGermanPlace(w)) || isStop(w)
            || m_lexicon.given.contains(key(w)) || m_lexicon.organizations.contains(key(w)) || nextIsNumber(k)) {
            return false;
        }
        // "Falkenstein" ends like "Stein", but a town's ending outweighs a bare noun's inside a compound.
        return !m_lexicon.bareNounsGerman.contains(key(w)) && (!isBareGermanNoun(word) || looksLikeGermanPlace(w));
    }

    /// A noun German uses without an article, alone or as the end of a compound ("Kleingruppen").
    bool isBareGermanNoun(QStringView word) const
    {
        const WordSet& nouns = m_lexicon.bareNounsGerman;
        if (nouns.contains(word)) {
            return true;
        }
        // Every compound the loop could find ends in the last five letters of a listed noun.
        if (word.size() < 8 || !m_lexicon.bareNounTailsGerman.contains(word.right(5))) {
            return false;
        }
        for (qsizetype cut = 3; word.size() - cut >= 5; ++cut) {
            if (nouns.contains(word.sliced(cut))) {
                return true;
            }
        }
        return false;
    }

    /// The lower-case word after word `k`, if any.
    const WordKey& lowerAfter(qsizetype k) const
    {
        static const WordKey none = wordKey(QStringView());
        return k + 1 < m_words.size() && !m_words[k + 1].capitalised ? key(m_words[k + 1]) : none;
    }

    /// "gearbeitet", "gekauft", "angefangen": German past participles.
    static bool looksLikeParticiple(QStringView word)
    {
        const qsizetype ge = word.indexOf(u"ge"_qs);
        return word.size() >= 6 && ge >= 0 && ge <= 4 && (word.endsWith(u't') || endsIn(word, u"en"_qs));
    }

    /// Capitalised German words for stretches of time: "drei Jahre bei Quandtwerk" is where, not near what.
    static const WordSet& germanTimeNouns()
    {
        static const WordSet set
            = wordSet(u"jahr jahre jahren monat monate monaten woche wochen tag tage tagen stunde stunden zeit");
        return set;
    }

    /// A town after a German preposition that takes one without an article: "in", "nach", "aus"…;
    /// "von" only where a way leads on ("von Springe nach Rahden"), "bei" only after the name of a thing
    /// ("das Lager bei Lohne"), as both also take people and firms.
    bool germanTownAfterPreposition(qsizetype from, qsizetype to) const
    {
        // The preposition may open the sentence ("Von Weener aus").
        if (from == 0 || (m_words[from - 1].capitalised && !m_words[from - 1].sentenceStart)) {
            return false;
        }
        static const WordSet prepositions = wordSet(u"in nach aus zwischen nahe unweit bis über ab durch um");
        static const WordSet onTheWay = wordSet(u"vor hinter");
        static const WordSet praise = wordSet(u"sonnigen schönen beschaulichen idyllischen malerischen "
                                              u"verschlafenen nahen benachbarten nahegelegenen kleinen "
                                              u"großen alten fernen hübschen ruhigen ländlichen historischen "
                                              u"romantischen verträumten wunderschönen");
        const QStringView before = lower(m_words[from - 1]);
        // Only these words before a name make it a town below: most capitalised words follow none of them.
        const WordKey& beforeKey = key(m_words[from - 1]);
        if (!prepositions.contains(beforeKey) && !onTheWay.contains(beforeKey) && !praise.contains(beforeKey)
            && before != u"an" && before != u"von" && before != u"bei"
            && !(before.size() >= 5 && endsIn(before, u"en"_qs))) {
            return false;
        }
        // "wir bitten um Ausgleich", "um Verständnis": "um" takes a town only around it ("rund um Celle", "um Celle
        // herum"), and what is asked for otherwise.
        if (before == u"um" && lowerAfter(to - 1).text != u"herum"
            && !(from >= 2 && lower(m_words[from - 2]) == u"rund")) {
            return false;
        }
        // "nach Abschluss des Studiums", "in Anwesenheit der Eltern": a noun takes a genitive, a town does not.
        // "aus Omas Küche": a name's genitive and the noun it owns.
        if (followedByGenitive(to - 1) || (to - from == 2 && lower(m_words[from]).endsWith(u's'))) {
            return false;
        }
        // A surname alone after a preposition names no one ("in Kessel"); two words make a town's
        // double name ("in Schwäbisch Hall") only when neither is a noun.
        for (qsizetype k = from; k < to; ++k) {
            const bool town
                = mayBeGermanTown(k) || (to - from == 1 && (townDespiteNounEnding(k) || townAfterMovingVerb(k)));
            if (!town || (to - from == 2 && m_lexicon.family.contains(key(m_words[k])))) {
                return false;
            }
        }
        if (prepositions.contains(key(m_words[from - 1]))) {
            return true;
        }
        // "kurz vor Pfullendorf", "hinter Mooszell": on the way, where "vor" alone also says when; a name with a
        // town's ending is no time.
        if (onTheWay.contains(key(m_words[from - 1])) && to - from == 1 && looksLikeGermanPlace(m_words[from])
            && !m_lexicon.bareNounsGerman.contains(key(m_words[from]))) {
            return true;
        }
        // "vorbei an Gossenried", "grenzt an Wulfsrode": "an" takes a town only after the words of passing
        // or bordering ("an Bord", "an Ostern" stay apart).
        static const WordSet passing = wordSet(u"vorbei grenzt grenzen grenzte angrenzend vorüber");
        if (before == u"an" && from >= 2 && !m_words[from - 2].capitalised && passing.contains(key(m_words[from - 2]))
            && to - from == 1) {
            return true;
        }
        // "aus dem sonnigen Dassel", "im beschaulichen Sögel": the words that praise a town.
        // Any adjective does when the name has a town's ending ("aus dem verschneiten Waldkirchen").
        // A word of praise before a lone word no list knows and with no town's ending praises a thing ("vom alten
        // Scheunentor", "am kleinen Ortsrand"): German nouns have capitals too.
        const bool praised = (praise.contains(key(m_words[from - 1]))
                                 && (to - from != 1 || looksLikeGermanPlace(m_words[from])
                                     || m_lexicon.places.contains(key(m_words[from]))
                                     || m_lexicon.worldPlaces.contains(key(m_words[from]))))
            || (before.size() >= 5 && endsIn(before, u"en"_qs) && to - from == 1
                && looksLikeGermanPlace(m_words[from]));
        if (from >= 2 && praised && !m_words[from - 2].capitalised) {
            static const WordSet joined = wordSet(u"im vom beim");
            static const WordSet articles = wordSet(u"dem der");
            static const WordSet ahead = wordSet(u"in aus nach von bei");
            if (joined.contains(key(m_words[from - 2]))
                || (from >= 3 && articles.contains(key(m_words[from - 2])) && !m_words[from - 3].capitalised
                    && ahead.contains(key(m_words[from - 3])))) {
                return true;
            }
        }
        if (before == u"von") {
            // "südlich von Zeven", "in der Nähe von Jever" say where a town is, too.
            static const WordSet onwards = wordSet(u"nach bis über zur zum in aus entfernt");
            static const WordSet whereabouts = wordSet(u"nördlich südlich östlich westlich unweit nähe "
                                                       u"umgebung umland stadtrand ortsrand rand ostwärts "
                                                       u"bürgermeister bürgermeisterin einwohner einwohnerin "
                                                       u"innenstadt altstadt zentrum rathaus hafen bahnhof "
                                                       u"umgehung ortsumgehung ortseingang ortsausgang "
                                                       u"nordöstlich nordwestlich südöstlich südwestlich "
                                                       u"außerhalb oberhalb unterhalb kilometer km "
                                                       u"norden süden osten westen nordosten nordwesten "
                                                       u"südosten südwesten vorort vororte stadtteil "
                                                       u"ortsteil ortskern marktplatz gegend bewohner "
                                                       u"bewohnerin bürger gemeinderat stadtrat");
            return onwards.contains(lowerAfter(from)) || (from >= 2 && whereabouts.contains(key(m_words[from - 2])));
        }
        if (before == u"bei") {
            return nearTownAfterBei(from);
        }
        return false;
    }

    /// Whether word `from` follows "de" after a Spanish verb or adjective of where someone comes from: "viene de",
    /// "llegan de", "originaria de".
    bool comesFrom(qsizetype from) const
    {
        if (m_language != spanish || from < 2) {
            return false;
        }
        static const WordSet of = wordSet(u"de");
        const Word& preposition = m_words[from - 1];
        if (preposition.capitalised || !of.contains(key(preposition))) {
            return false;
        }
        static const WordSet origin = wordSet(
            u"viene vienen vengo venimos venía vino vinieron llega llegan llegó llegamos llegaron procede proceden "
            u"procedente procedentes natural naturales oriundo oriunda originario originaria nacido nacida");
        const Word& verb = m_words[from - 2];
        return (!verb.capitalised || verb.sentenceStart) && origin.contains(key(verb));
    }

    /// Whether the "bei" before word `from` says near which town something is, rather than with whom one has an
    /// appointment, a job or an account ("der Termin bei Blattwerk", "das Praktikum bei Nordlicht"): after where
    /// a thing lies or someone lives ("liegt bei Lohne", "wohnt direkt bei Uslar"), a road or a mark on it ("die A7
    /// bei Uslar"), or a noun of premises, ground or crossing ("das Lager bei Lohne", "die Fähre bei Bleckede").
    bool nearTownAfterBei(qsizetype from) const
    {
        static const WordSet lying
            = wordSet(u"liegt liegen lag lagen wohnt wohnen wohnte direkt gleich kurz dicht nahe ganz");
        if (from < 2) {
            return false;
        }
        const Word& before = m_words[from - 2];
        if (!before.capitalised && lying.contains(key(before))) {
            return true;
        }
        if (!before.capitalised
            && std::any_of(m_text.begin() + before.start, m_text.begin() + before.writtenEnd,
                [](QChar c) { return c.isDigit(); })) {
            return true;
        }
        static const Endings nearby { u"lager"_qs, u"werk"_qs, u"gut"_qs, u"hof"_qs, u"haus"_qs, u"grundstück"_qs,
            u"standort"_qs, u"hotel"_qs, u"wohnung"_qs, u"baustelle"_qs, u"unfall"_qs, u"stau"_qs, u"dorf"_qs,
            u"halle"_qs, u"hütte"_qs, u"mühle"_qs, u"garten"_qs, u"parkplatz"_qs, u"campingplatz"_qs, u"see"_qs,
            u"gelände"_qs, u"siedlung"_qs, u"kloster"_qs, u"schloss"_qs, u"burg"_qs, u"brücke"_qs, u"ausfahrt"_qs,
            u"abfahrt"_qs, u"fähre"_qs, u"anleger"_qs, u"hafen"_qs, u"strand"_qs, u"ufer"_qs, u"wald"_qs, u"feld"_qs,
            u"acker"_qs, u"weinberg"_qs, u"kreuzung"_qs };
        return before.capitalised && !before.sentenceStart && nearby.any(lower(before))
            && !germanTimeNouns().contains(key(before)) && !looksLikeParticiple(lowerAfter(from).text);
    }

    /// A firm after "bei" (words `from` to `to`): "arbeitet bei Velorix", "bei Elbtronik gekauft".
    bool germanFirmAfterBei(qsizetype from, qsizetype to) const
    {
        if (from == 0 || m_words[from - 1].capitalised || lower(m_words[from - 1]) != u"bei") {
            return false;
        }
        for (qsizetype k = from; k < to; ++k) {
            if (!mayBeGermanTown(k) || isKnownWord(m_words[k])) {
                return false;
            }
        }
        if (germanTownAfterPreposition(from, to)) {
            return false;
        }
        // "bei" also says when ("bei Regen", "bei Pech"): a firm needs someone working, being or buying there.
        static const WordSet cues = wordSet(u"arbeitet arbeite arbeiten arbeitete arbeiteten ist bin sind war "
                                            u"waren angestellt beschäftigt tätig kaufe kaufen kauft bestelle "
                                            u"bestellen bestellt jahre jahren monate monaten seit");
        for (qsizetype k = std::max<qsizetype>(0, from - 4); k < from - 1; ++k) {
            if (cues.contains(key(m_words[k]))) {
                return true;
            }
        }
        return looksLikeParticiple(lowerAfter(to - 1).text);
    }

    /// German prepositions that take a town without an article ("im", "am" and "zum" carry one).
    static const WordSet& placeWordsBefore()
    {
        static const WordSet set = wordSet(u"in nach aus von bei bis über ab nahe um");
        return set;
    }

    /// The endings of German, Austrian and Swiss town names ("-hausen", "-ingen", "-brück").
    bool looksLikeGermanPlace(const Word& w) const
    {
        if (w.townEnding < 0) {
            w.townEnding = hasGermanPlaceEnding(w);
        }
        return w.townEnding > 0;
    }

    bool hasGermanPlaceEnding(const Word& w) const
    {
        static const Endings endings { u"dorf"_qs, u"hausen"_qs, u"heim"_qs, u"burg"_qs, u"berg"_qs, u"bergen"_qs,
            u"stadt"_qs, u"feld"_qs, u"felde"_qs, u"bach"_qs, u"ingen"_qs, u"furt"_qs, u"rode"_qs, u"roda"_qs,
            u"born"_qs, u"brück"_qs, u"brücken"_qs, u"hagen"_qs, u"kirchen"_qs, u"leben"_qs, u"stedt"_qs, u"tal"_qs,
            u"thal"_qs, u"walde"_qs, u"witz"_qs, u"itz"_qs, u"ow"_qs, u"zig"_qs, u"münde"_qs, u"haven"_qs, u"weiler"_qs,
            u"beuren"_qs, u"lingen"_qs, u"broich"_qs, u"au"_qs, u"ach"_qs, u"wil"_qs, u"kon"_qs, u"büttel"_qs,
            u"rath"_qs, u"scheid"_qs, u"hofen"_qs, u"kirch"_qs, u"zell"_qs, u"wald"_qs, u"horst"_qs, u"lohe"_qs,
            u"mar"_qs, u"lar"_qs, u"beck"_qs, u"bek"_qs, u"kamp"_qs, u"trup"_qs, u"stein"_qs, u"fels"_qs, u"brunn"_qs,
            u"bronn"_qs, u"münster"_qs, u"weil"_qs, u"ried"_qs, u"reuth"_qs, u"grün"_qs, u"hain"_qs, u"heide"_qs,
            u"wangen"_qs, u"stetten"_qs, u"bruck"_qs, u"mund"_qs, u"gau"_qs, u"hude"_qs, u"beuern"_qs, u"schwand"_qs,
            u"egg"_qs };
        static const Endings nounEndings { u"ung"_qs, u"ungen"_qs, u"heit"_qs, u"keit"_qs, u"schaft"_qs, u"tion"_qs,
            u"tät"_qs, u"ment"_qs, u"nis"_qs, u"tum"_qs, u"ismus"_qs, u"chen"_qs, u"lein"_qs };
        const QStringView word = lower(w);
        // "Ebingen", "Owingen": the commonest ending needs less before it. A town's ending that holds a
        // noun's ("Holzkirchen" ends like "Mädchen") is the town's.
        // "Neubau", "Ehefrau", "Rückstau", "Vorschau" end like "Passau".
        static const Endings notTowns { u"bau"_qs, u"frau"_qs, u"stau"_qs, u"schau"_qs };
        if (notTowns.any(word)) {
            return false;
        }
        const qsizetype townEnding
            = std::max(endings.longest(word, 3), word.size() >= 7 && endsIn(word, u"ingen"_qs) ? qsizetype(5) : 0);
        if (townEnding > 0 && townEnding >= nounEndings.longest(word)) {
            return true;
        }
        // "Neuenkirchen-Vörden": a double name has the ending on either part.
        const qsizetype hyphen = indexOfChar(word, u'-');
        if (hyphen > 2) {
            return endings.any(word.left(hyphen), 3);
        }
        return false;
    }

    /// The word after word `k` is one of the verbs that people do, with only a blank between.
    /// Whether the words after the lone name at word `k` say a person acts: a verb only people do, a verb of
    /// being with where someone is or what they are doing ("is in Leeds", "ist heute im Büro", "is covering"), or
    /// the team someone is from ("from accounts"). A name that is also a word needs the team: "Ivy covers the wall"
    /// and "Grace is needed" are words.
    /// What people do at work that nothing else does: ask, want, draft, check, take something on.
    static const WordSet& peoplesActs()
    {
        static const WordSet set = wordSet(
            u"asks asked wants wanted prefers preferred suggests suggested knows knew needs arrives arrived left "
            u"likes liked loves loved hates hated enjoys enjoyed bought brought paid owns "
            u"leaves covers covered handles handled drafts drafted checks checked booked sent emailed rang "
            u"meint meinte fragt fragte kommt kam übernimmt übernahm möchte kümmert schreibt "
            u"s'occupe occupe demande pense veut voulait vient arrive propose préfère attend gère "
            u"pregunta preguntó quiere quería viene vino llega llegó prefiere lleva propone espera");
        return set;
    }

    /// The lower case of word `at` where it is written in lower case a blank after the word before it, as the words
    /// of a clause's verb are; empty otherwise.
    WordKey lowerWordAt(qsizetype at) const
    {
        return at < m_words.size() && !m_words[at].capitalised && m_words[at].start - m_words[at - 1].writtenEnd == 1
            ? key(m_words[at])
            : wordKey(QStringView());
    }

    bool actsAsSomeone(qsizetype k, bool wordLike) const
    {
        const WordKey next = lowerWordAt(k + 1);
        if (next.text.isEmpty()) {
            return false;
        }
        if (fromWords().contains(next)) {
            return fromATeam(k);
        }
        static const WordSet being = wordSet(u"is was ist war est était sera está estaba estará");
        if (wordLike) {
            // "Rocío estará de vacaciones", "Clémence sera absente": a word is not away, off sick or on leave.
            static const WordSet absent = wordSet(u"away sick absent krank abwesend malade absente absents ausente "
                                                  u"enfermo enferma");
            static const WordSet leave
                = wordSet(u"urlaub vacances congé vacaciones baja permiso leave holiday holidays");
            static const WordSet on = wordSet(u"on in im en de");
            // "Moira and Callum McAuley own it": listed with someone's full name.
            static const WordSet conjunctions = wordSet(u"and und et y e");
            if (conjunctions.contains(next) && k + 3 < m_words.size() && m_words[k + 2].capitalised
                && m_words[k + 3].capitalised && m_lexicon.given.contains(key(m_words[k + 2]))
                && !m_lexicon.givenWords.contains(key(m_words[k + 2]))
                && joinable(m_text, m_words[k + 2].writtenEnd, m_words[k + 3].start) && !isSuffix(m_words[k + 3])
                && !isHeadWord(m_words[k + 3])) {
                return true;
            }
            const WordKey then = lowerWordAt(k + 2);
            if (!being.contains(next) || then.text.isEmpty()) {
                return false;
            }
            const WordKey after = on.contains(then) ? lowerWordAt(k + 3) : WordKey {};
            return absent.contains(then) || (!after.text.isEmpty() && leave.contains(after)) || outOfWork(k + 2);
        }
        if (m_profile->personFollowers.contains(next) || peoplesActs().contains(next)) {
            return true;
        }
        // "Eudora et Hollis sont absents": listed with someone else's given name.
        static const WordSet conjunctions = wordSet(u"and und et y e");
        if (conjunctions.contains(next) && k + 2 < m_words.size() && m_words[k + 2].capitalised
            && m_words[k + 2].start - m_words[k + 1].writtenEnd == 1 && m_lexicon.given.contains(key(m_words[k + 2]))
            && !m_lexicon.givenWords.contains(key(m_words[k + 2]))) {
            return true;
        }
        // A town is somewhere too ("Lincoln is in Nebraska"), and a product is in beta or on hold: what a person is
        // that nothing else is are away, off sick or in a place one names.
        if (m_lexicon.places.contains(key(m_words[k]))) {
            return false;
        }
        static const WordSet awayOrWhen
            = wordSet(u"off away home sick here today heute krank hier diese dieser diesen bis "
                      u"ab seit ici malade absent absente aujourd hoy aquí enfermo enferma "
                      u"ausente");
        static const WordSet in = wordSet(u"in at im am en au à chez de");
        static const WordSet articles = wordSet(u"the a an le la l un une el");
        static const WordSet spots = wordSet(u"office meeting meetings hospital bed training court büro urlaub "
                                             u"homeoffice krankenhaus réunion congé bureau vacances déplacement "
                                             u"reunión oficina vacaciones baja viaje permiso");
        const WordKey then = lowerWordAt(k + 2);
        if (!being.contains(next) || then.text.isEmpty()) {
            return false;
        }
        if (awayOrWhen.contains(then) || (m_language == english && endsIn(then.text, u"ing"_qs)) || outOfWork(k + 2)) {
            return true;
        }
        // "Tiwaloluwa is coeliac", "Oyelade was delighted": what only a body or a mind is.
        static const WordSet states = wordSet(u"coeliac celiac allergic pregnant vegan vegetarian diabetic unwell "
                                              u"poorly delighted thrilled upset grateful retired");
        if (m_language == english && states.contains(then)) {
            return true;
        }
        if (!in.contains(then)) {
            return false;
        }
        // "is in Singapore", "is in the office", "est en réunion"; "is in beta" and "is in the backlog" are a
        // product's.
        qsizetype at = k + 3;
        if (at < m_words.size() && !m_words[at].capitalised && articles.contains(key(m_words[at]))) {
            ++at;
        }
        if (at >= m_words.size()) {
            return false;
        }
        const Word& spot = m_words[at];
        return spot.capitalised ? !isStop(spot) && !m_lexicon.neverNames.contains(key(spot))
                                : spots.contains(key(spot));
    }

    /// "is out sick", "is out of office", "is out until Friday": word `k` says someone is not at work, where "is out
    /// now" is a release and "is out of stock" a product.
    bool outOfWork(qsizetype k) const
    {
        static const WordSet when = wordSet(u"sick ill today tomorrow until till this all");
        if (k + 1 >= m_words.size() || m_words[k].capitalised || lower(m_words[k]) != u"out"
            || m_words[k + 1].start - m_words[k].writtenEnd != 1 || m_words[k + 1].capitalised) {
            return false;
        }
        const WordKey& next = key(m_words[k + 1]);
        if (when.contains(next)) {
            return true;
        }
        const qsizetype office = k + 2 < m_words.size() && lower(m_words[k + 2]) == u"the" ? k + 3 : k + 2;
        return next.text == u"of" && office < m_words.size() && lower(m_words[office]) == u"office";
    }

    /// Whether a letter's sign-off of several words and its comma stand right before word `k`: "Bien à vous,", "Un
    /// saludo,", "Take care,", "Bis bald,".
    bool afterSignOff(qsizetype k) const
    {
        // A letter is signed off in its writer's language whatever a short text is taken for.
        static const WordSet signOffs = wordSet(u"cordialement amicalement atentamente");
        if (k >= 1 && commaBefore(k) && signOffs.contains(key(m_words[k - 1]))) {
            return true;
        }
        if (k < 2 || !commaBefore(k)) {
            return false;
        }
        const QStringView last = lower(m_words[k - 1]);
        const QStringView before = lower(m_words[k - 2]);
        // "Happy birthday, Covadonga!", "Feliz cumpleaños, Íñigo": wishes a name follows.
        static const WordSet birthdays = wordSet(u"birthday cumpleaños anniversaire geburtstag");
        static const WordSet wishing = wordSet(u"happy feliz joyeux zum");
        if (birthdays.contains(key(m_words[k - 1])) && wishing.contains(key(m_words[k - 2]))) {
            return true;
        }
        // "Thanks a million, Bláthnaid", "Thank you so much, Efua", "Thanks again, Ros": thanks made stronger.
        static const WordSet thanks = wordSet(u"thanks thank");
        static const WordSet stronger = wordSet(u"million much lot again");
        if (stronger.contains(key(m_words[k - 1])) && !departments().contains(key(m_words[k]))
            && (thanks.contains(key(m_words[k - 2])) || (k >= 3 && thanks.contains(key(m_words[k - 3])))
                || (k >= 4 && thanks.contains(key(m_words[k - 4])) && lower(m_words[k - 3]) == u"you"))) {
            return true;
        }
        return (last == u"vous" && before == u"à" && k >= 3 && lower(m_words[k - 3]) == u"bien")
            || (last == u"bientôt" && before == u"à") || ((last == u"saludo" || last == u"abrazo") && before == u"un")
            || (last == u"care" && before == u"take") || (last == u"bald" && before == u"bis");
    }

    /// Whether word `k` follows the preposition that opens its sentence and is followed by what says goods are to be
    /// had there: "Bei Lidl gibt es…", "En Primark hay…", "Chez Picard, il y a…", "At Tesco there are…".
    bool shopWithGoods(qsizetype k) const
    {
        static const WordSet openers = wordSet(u"bei beim chez en at in dans");
        if (k < 1 || !m_words[k - 1].sentenceStart || !openers.contains(key(m_words[k - 1]))
            || k + 2 >= m_words.size()) {
            return false;
        }
        const auto lowerAt = [this](qsizetype at, QStringView word) {
            return at < m_words.size() && !m_words[at].capitalised && lower(m_words[at]) == word;
        };
        const qsizetype at = k + 1;
        if ((lowerAt(at, u"gibt") && lowerAt(at + 1, u"es")) || lowerAt(at, u"hay")
            || (lowerAt(at, u"il") && lowerAt(at + 1, u"y"))
            || (lowerAt(at, u"there") && (lowerAt(at + 1, u"are") || lowerAt(at + 1, u"is")))) {
            return true;
        }
        // "Chez Picard, les glaces sont en promotion", "At Tesco, coffee is on offer": what is on offer there.
        static const WordSet offers = wordSet(u"promotion promo soldes offer sale discount discounted angebot "
                                              u"reduziert rabatt oferta ofertas rebajas descuento");
        for (qsizetype w = at; w < m_words.size() && w <= at + 8; ++w) {
            if (m_words[w].capitalised && w > at) {
                return false;
            }
            if (offers.contains(key(m_words[w]))) {
                return true;
            }
            if (closesClause(m_words[w]) && w > at) {
                return false;
            }
        }
        return false;
    }

    /// Whether a French or Spanish definite article, or a preposition joined to one, stands right before word `k`.
    bool articleBeforeName(qsizetype k) const
    {
        if ((m_language != french && m_language != spanish) || k < 1) {
            return false;
        }
        static const WordSet articles = wordSet(u"le la les el los las al au aux del du");
        const Word& before = m_words[k - 1];
        if (before.capitalised && !before.sentenceStart) {
            return false;
        }
        return m_words[k].start - before.writtenEnd == 1 && articles.contains(key(before));
    }

    /// Whether no noun follows the possessive word `k`: a conjunction or a preposition comes next.
    bool ownsNothing(qsizetype k) const
    {
        // "It's Anna Schmidt's.", "Tom Jones's is here": what someone owns may be named before.
        static const WordSet next = wordSet(u"and or for on at in with to from but");
        const qsizetype after = m_words[k].writtenEnd;
        if (after >= m_text.size() || m_text[after] != u' ' || k + 1 >= m_words.size()) {
            return false;
        }
        return !m_words[k + 1].capitalised && m_words[k + 1].start == after + 1 && next.contains(key(m_words[k + 1]));
    }

    /// Whether the lone name at word `k`, after an article or a possessive, is what a machine does: parked, charging,
    /// leaking, running or not starting.
    bool runsAsAMachine(qsizetype k) const
    {
        static const WordSet owners = wordSet(u"the my our your his her their die der das meine mein unsere unser "
                                              u"el mi su nuestro la le ma mon notre");
        static const WordSet running = wordSet(u"parked needs leaking leaks läuft lief springt arranca arrancaba "
                                               u"funciona démarre marche");
        // "Der Audi von Hartmut", "la Renault de Pierre", "el Seat de Marta": the car someone owns, by their given
        // name.
        static const WordSet ofSomeone = wordSet(u"von de of");
        if (k >= 1 && k + 2 < m_words.size() && articles().contains(key(m_words[k - 1])) && !m_words[k].possessive
            && !m_words[k + 1].capitalised && ofSomeone.contains(key(m_words[k + 1])) && m_words[k + 2].capitalised
            && m_lexicon.given.contains(key(m_words[k + 2])) && !m_lexicon.givenWords.contains(key(m_words[k + 2]))
            && (k + 3 >= m_words.size() || !m_words[k + 3].capitalised)
            && (!m_words[k - 1].capitalised || m_words[k - 1].sentenceStart)) {
            return true;
        }
        static const WordSet negations = wordSet(u"not no nicht ne n'");
        if (k < 1 || (m_words[k - 1].capitalised && !m_words[k - 1].sentenceStart)
            || !owners.contains(key(m_words[k - 1])) || m_words[k].possessive) {
            return false;
        }
        qsizetype at = k + 1;
        if (at < m_words.size() && !m_words[at].capitalised && negations.contains(key(m_words[at]))) {
            ++at;
        }
        if (at < m_words.size() && !m_words[at].capitalised && m_words[at].start - m_words[at - 1].writtenEnd == 1
            && running.contains(key(m_words[at]))) {
            return true;
        }
        // "The Tesla in the car park has been charging since Monday": where the car stands, then what it does.
        static const WordSet standing = wordSet(u"in at on outside");
        static const WordSet charging = wordSet(u"charging charged parked leaking");
        if (m_language != english || at >= m_words.size() || !standing.contains(key(m_words[at]))) {
            return false;
        }
        for (qsizetype w = at + 1; w < m_words.size() && w <= at + 7; ++w) {
            if (m_words[w].capitalised || closesClause(m_words[w - 1])) {
                return false;
            }
            if (charging.contains(key(m_words[w]))) {
                return true;
            }
        }
        return false;
    }

    /// The words of food and drink that follow a dish's or a maker's name ("hotpot", "cakes", "tarta").
    static const WordSet& foods()
    {
        static const WordSet set = wordSet(
            u"pie pies tart tarts cake cakes pudding puddings hotpot stew pasty pasties sausage sausages ham cheese "
            u"cheeses sponge bun buns scone scones biscuit biscuits fudge toffee sauce gravy crumble rarebit cream "
            u"tea ale cider gin whisky whiskey rum relish mustard chutney pickle roll rolls bread loaf steak beef "
            u"chicken pork lamb duck salmon eggs egg peach pears pear apple apples muffin muffins pancakes crêpe "
            u"crêpes crepe tarte gâteau quiche soupe poulet pommes sole omelette galette tarta torta pastel flan "
            u"crema tortilla queso jamón chorizo morcilla sopa pollo huevos salsa kuchen torte wurst käse suppe "
            u"schnitzel brot salad salads sandwich sandwiches slice slices potato potatoes beans soup jam "
            u"marmalade coca roscón turrón rhum chocolat citron miel amandes pommes tartas tortas pasteles quesos "
            u"turrones roscones");
        return set;
    }

    /// Whether a food's word in lower case follows word `to - 1` with only a blank between: "Lancashire hotpot".
    bool foodFollows(qsizetype to) const
    {
        const Word& last = m_words[to - 1];
        return to < m_words.size() && !m_words[to].capitalised && !last.possessive
            && m_words[to].start - last.writtenEnd == 1 && foods().contains(key(m_words[to]));
    }

    /// Whether the list the words `from` to `to` stand in has a dish, named with a food's word first or last, on each
    /// side of them, or on the one side where the list goes on: the items are apart by a comma or a conjunction.
    bool dishesAround(qsizetype from, qsizetype to) const
    {
        static const WordSet ors = wordSet(u"or and oder und ou et o y");
        const auto food = [this](qsizetype k) {
            return foods().contains(key(m_words[k]));
        };
        // A dish of two words or more, opened or closed by its food's word, where "Tom Salad" is someone.
        const auto dish = [&](qsizetype start, qsizetype end) {
            return end - start >= 2
                && (food(start) || (food(end - 1) && !m_lexicon.given.contains(key(m_words[start]))));
        };
        const auto joined = [&](qsizetype k) {
            // Whether a list's comma or conjunction stands before word `k`: the conjunction's index, `k` for a comma.
            if (commaBefore(k)) {
                return k;
            }
            return k >= 2 && !m_words[k - 1].capitalised && ors.contains(key(m_words[k - 1]))
                    && m_words[k].start - m_words[k - 1].writtenEnd == 1
                    && m_words[k - 1].start - m_words[k - 2].writtenEnd == 1
                ? k - 1
                : qsizetype(-1);
        };
        int dishes = 0;
        int sides = 0;
        const qsizetype left = from >= 1 ? joined(from) : -1;
        if (left >= 1 && m_words[left - 1].capitalised) {
            ++sides;
            qsizetype start = left - 1;
            while (start > 0 && m_words[start - 1].capitalised && continues(start) && left - start < 4) {
                --start;
            }
            dishes += dish(start, left) ? 1 : 0;
        }
        qsizetype right = to;
        if (right < m_words.size() && !m_words[right].capitalised && ors.contains(key(m_words[right]))) {
            ++right;
        }
        if (right < m_words.size() && m_words[right].capitalised && joined(right) >= 0) {
            ++sides;
            qsizetype end = right + 1;
            while (end < m_words.size() && continues(end) && end - right < 4) {
                ++end;
            }
            dishes += dish(right, end) ? 1 : 0;
        }
        return dishes > 0 && dishes == sides;
    }

    /// Whether the words `from` to `to` name a dish or a drink: right before a food's word ("Lancashire hotpot",
    /// "Yorkshire puddings", "Devon cream tea") or right after one ("Beef Wellington", "Crêpe Suzette", "Tarta de
    /// Santiago", "Tarte Tatin").
    bool namesADish(qsizetype from, qsizetype to) const
    {
        const auto food = [this](qsizetype k) {
            return k >= 0 && k < m_words.size() && foods().contains(key(m_words[k]));
        };
        // "Crêpe Suzette" on a menu, the food's word capitalised too.
        if (to - from >= 2 && food(from) && !m_lexicon.given.contains(key(m_words[from]))) {
            return true;
        }
        // "20 Tartas de Santiago", "Turrón de Jijona": the food's word opens the dish's name before "de", though a
        // town may be spelt like it.
        if (to - from == 1 && food(from) && to + 1 < m_words.size() && !m_words[to].capitalised
            && (lower(m_words[to]) == u"de" || lower(m_words[to]) == u"del") && m_words[to + 1].capitalised
            && !m_lexicon.given.contains(key(m_words[from]))) {
            return true;
        }
        if (foodFollows(to)) {
            return true;
        }
        // "Schwarzwälder Kirschtorte", "Wiener Apfelstrudel": German joins the food's word to what it is made of.
        static const Endings germanFoods { u"torte"_qs, u"kuchen"_qs, u"suppe"_qs, u"salat"_qs, u"strudel"_qs,
            u"knödel"_qs, u"brötchen"_qs };
        if (m_language == german && to - from >= 2 && m_words[to - 1].capitalised
            && germanFoods.any(lower(m_words[to - 1]), 3)) {
            return true;
        }
        // "Lunch poll: Caesar Wrap, Cobb Salad, Reuben or Eggs Florentine?": what a list of dishes puts between two
        // dishes, or first before one, is a dish too, though it is also someone's name.
        if (dishesAround(from, to)) {
            return true;
        }
        // "Victoria Sponge", "40 Chelsea Buns": a cake or a bun named after someone or a town, capitalised whole, where
        // a surname that is a meat's or a fish's word stays someone's ("Charles Lamb"), and a venue opened by its
        // article ("The Gilded Pear") is the venue.
        static const WordSet surnames = wordSet(u"lamb duck salmon ham pears peach sole pear");
        if (to - from >= 2 && food(to - 1) && !surnames.contains(key(m_words[to - 1])) && m_words[to - 1].capitalised
            && !m_words[to - 1].possessive && !m_lexicon.family.contains(key(m_words[to - 1]))
            && !isTitle(m_words[from]) && !articles().contains(key(m_words[from]))) {
            return true;
        }
        // "Baba au rhum", "Pêche aux amandes": French names a dish by what it is made with after "au".
        if (to + 1 < m_words.size() && (lower(m_words[to]) == u"au" || lower(m_words[to]) == u"aux")
            && m_words[to].start - m_words[to - 1].writtenEnd == 1 && foodFollows(to + 1)) {
            return true;
        }
        if (from < 1) {
            return false;
        }
        // "Tarta de Santiago": the dish's name with a particle between, capitalised as a name is; "la tarta de Lucía"
        // is hers.
        qsizetype before = from - 1;
        if (!m_words[before].capitalised && before >= 1
            && (lower(m_words[before]) == u"de" || lower(m_words[before]) == u"del")) {
            --before;
            if (!m_words[before].capitalised) {
                return false;
            }
        }
        return food(before) && m_words[before + 1].start - m_words[before].writtenEnd == 1;
    }

    /// Whether the words `from` to `to` follow a birthday's wish with no comma between and end their sentence:
    /// "Happy Birthday Tegwen!!", "Feliz cumpleaños Aritz".
    bool birthdayWish(qsizetype from, qsizetype to) const
    {
        static const WordSet birthdays = wordSet(u"birthday bday cumpleaños anniversaire geburtstag");
        static const WordSet wishing = wordSet(u"happy feliz joyeux bon zum");
        if (from < 2 || m_words[from].start - m_words[from - 1].writtenEnd != 1
            || !birthdays.contains(key(m_words[from - 1])) || !wishing.contains(key(m_words[from - 2]))) {
            return false;
        }
        const qsizetype after = m_words[to - 1].writtenEnd;
        const QStringView rest = trim(
            QStringView(m_text).sliced(after, (to < m_words.size() ? m_words[to].start : m_text.size()) - after));
        return (to == m_words.size() && rest.isEmpty()) || rest.startsWith(u'!') || rest.startsWith(u'.');
    }

    /// "Yannick et Aïcha", "Nkechi and Chiara": whether word `k` and a given name that is no word stand on either side
    /// of a conjunction (`after`: the given name comes first), with nothing capitalised after the pair.
    bool listedWithSomeone(qsizetype k, bool after) const
    {
        static const WordSet conjunctions = wordSet(u"and et y e");
        const qsizetype first = after ? k - 2 : k;
        if (first < 0 || first + 2 >= m_words.size() || m_words[first + 1].capitalised
            || !conjunctions.contains(key(m_words[first + 1]))) {
            return false;
        }
        const Word& w = m_words[k];
        const Word& someone = m_words[after ? k - 2 : k + 2];
        return someone.capitalised && !someone.possessive && m_lexicon.given.contains(key(someone))
            && !m_lexicon.givenWords.contains(key(someone)) && m_words[first + 1].start - m_words[first].writtenEnd == 1
            && m_words[first + 2].start - m_words[first + 1].writtenEnd == 1
            && (first + 3 >= m_words.size() || !m_words[first + 3].capitalised) && !departments().contains(key(w))
            && !m_lexicon.neverNames.contains(key(w)) && !hasAbstractEnding(w) && !pronouns().contains(key(w))
            && !isCodeIdentifier(w) && !isAcronym(w) && !(m_language == english && lower(w).endsWith(u's'));
    }

    /// "ok thanks rory", "jess said she'd look": chat leaves names in lower case; a given name that is no word of any
    /// of the four languages is someone's after a greeting or thanks, or before what people say.
    bool lowerCaseName(qsizetype k) const
    {
        const Word& w = m_words[k];
        if (!m_profile->capitalsMarkNames || w.text.size() < 3 || !w.text[0].isLower()) {
            return false;
        }
        static const WordSet greetings = wordSet(u"hi hey hiya thanks thx cheers ta morning");
        static const WordSet saying = wordSet(u"said says asked wants thinks");
        const bool greeted
            = k >= 1 && greetings.contains(key(m_words[k - 1])) && w.start - m_words[k - 1].writtenEnd == 1;
        const bool says = k + 1 < m_words.size() && saying.contains(key(m_words[k + 1]))
            && m_words[k + 1].start - w.writtenEnd == 1 && (k == 0 || closesClause(m_words[k - 1]) || w.sentenceStart);
        // "review from @gosia": a chat's mention, in lower case as handles are written.
        const bool mentioned
            = w.start > 0 && m_text[w.start - 1] == u'@' && (w.start < 2 || !m_text[w.start - 2].isLetterOrNumber());
        if (!greeted && !says && !mentioned) {
            return false;
        }
        // "@gosia", "@jmiller": a handle no dictionary holds is a person's, where a team's or a channel's is a word
        // ("@here", "@support"), joins two or ends as teams and bots do ("@devops", "@dependabot"), or has a hyphen
        // or digits.
        static const Endings teamEnds { u"ops"_qs, u"bot"_qs, u"team"_qs, u"admin"_qs, u"desk"_qs, u"help"_qs };
        if (mentioned && noWords(k, k + 1) && !joinsTwoEnglishWords(w) && !teamEnds.any(lower(w))
            && std::all_of(w.text.begin(), w.text.end(), [](QChar c) { return c.isLetter(); })
            && (w.writtenEnd >= m_text.size() || (m_text[w.writtenEnd] != u'-' && m_text[w.writtenEnd] != u'_'))) {
            return true;
        }
        // A less common given name is someone's there too ("jess said she'd look"), where no dictionary holds it.
        return m_lexicon.given.contains(key(w)) && !m_lexicon.givenWords.contains(key(w))
            && (WordDictionary::shipped().spellings(key(w).hash)
                   & (englishWord | germanWord | frenchWord | spanishWord))
            == 0;
    }

    /// Whether word `k`, alone as a sentence after another that a full stop, an exclamation or a question mark closed,
    /// ends the text or its line, with at most a full stop or an exclamation mark after it.
    bool signsOffText(qsizetype k) const
    {
        const Word& w = m_words[k];
        if (k == 0 || (k + 1 < m_words.size() && !opensTextLine(k + 1))) {
            return false;
        }
        const qsizetype end = k + 1 < m_words.size() ? m_words[k + 1].start : m_text.size();
        const QStringView after = trim(QStringView(m_text).sliced(w.writtenEnd, end - w.writtenEnd));
        if (!(after.isEmpty() || after == u"." || after == u"!")) {
            return false;
        }
        const QStringView before
            = trim(QStringView(m_text).sliced(m_words[k - 1].writtenEnd, w.start - m_words[k - 1].writtenEnd));
        return !before.isEmpty() && QStringView(u".!?").contains(before.back()) && !opensTextLine(k);
    }

    /// Whether word `k` stands between a question's auxiliary and its verb: "Where did Zaid leave…?", "Has Tendai
    /// sent it?", with the auxiliary opening the sentence or after its question word, and a question mark closing it.
    bool subjectOfQuestion(qsizetype k) const
    {
        static const WordSet auxiliaries = wordSet(u"did does do can could would will should has have is was");
        static const WordSet questions = wordSet(u"where when why how what which who");
        // What people do and programs do not: "Why does Zorblix crash?" asks about a program.
        static const WordSet acts = wordSet(u"leave left go gone say said send sent book booked call called ask "
                                            u"asked want sign signed park parked meet met bring brought drive come "
                                            u"tell told think mean");
        if (k < 1 || k + 1 >= m_words.size() || m_words[k].start - m_words[k - 1].writtenEnd != 1
            || !auxiliaries.contains(key(m_words[k - 1])) || !followedByVerbLike(k)
            || !acts.contains(key(m_words[k + 1]))) {
            return false;
        }
        const Word& auxiliary = m_words[k - 1];
        const bool opens = auxiliary.sentenceStart
            || (k >= 2 && m_words[k - 2].sentenceStart && questions.contains(key(m_words[k - 2])));
        if (!opens) {
            return false;
        }
        for (qsizetype at = k + 1; at < m_words.size() && at <= k + 12; ++at) {
            const qsizetype end = m_words[at].writtenEnd;
            if (end < m_text.size() && m_text[end] == u'?') {
                return true;
            }
            if (closesClause(m_words[at]) && m_text[end] != u',') {
                return false;
            }
        }
        return false;
    }

    /// Whether a verb of what people do comes right after word `k`, after the auxiliaries and adverbs that may stand
    /// before it: "have both asked", "has already left", "will check".
    bool personalVerbAfter(qsizetype k) const
    {
        static const WordSet helpers = wordSet(u"have has had will would is are was were both also just already all "
                                               u"then still ont sont han están haben sind");
        qsizetype at = k + 1;
        while (at < m_words.size() && at <= k + 3 && !m_words[at].capitalised
            && m_words[at].start - m_words[at - 1].writtenEnd == 1 && helpers.contains(key(m_words[at]))) {
            ++at;
        }
        if (at + 2 < m_words.size() && lowerWordAt(at).text == u"be") {
            // "Ultan and Cathaoir will be your crew": what only people are to someone.
            static const WordSet whose = wordSet(u"your our the their");
            static const WordSet crews = wordSet(u"crew hosts guides drivers movers instructors teachers");
            const WordKey determiner = lowerWordAt(at + 1);
            const WordKey noun = lowerWordAt(at + 2);
            if (whose.contains(determiner) && (crews.contains(noun) || peoplesRoles().contains(noun))) {
                return true;
            }
        }
        return at < m_words.size() && !m_words[at].capitalised && m_words[at].start - m_words[at - 1].writtenEnd == 1
            && (peoplesActs().contains(key(m_words[at])) || m_profile->personFollowers.contains(key(m_words[at])));
    }

    /// Whether word `k` is joined by a conjunction to a given name that is no word, and a verb in the plural or one
    /// of what people do follows the two.
    bool pairedWithSomeone(qsizetype k) const
    {
        static const WordSet conjunctions = wordSet(u"and et y e und");
        static const WordSet plurals = wordSet(u"are were have will sont ont seront son están han van sind haben");
        if (k + 3 >= m_words.size() || m_words[k + 1].capitalised || !conjunctions.contains(key(m_words[k + 1]))
            || m_words[k + 1].start - m_words[k].writtenEnd != 1) {
            return false;
        }
        const Word& other = m_words[k + 2];
        return other.capitalised && !other.possessive && other.start - m_words[k + 1].writtenEnd == 1
            && m_lexicon.given.contains(key(other)) && !m_lexicon.givenWords.contains(key(other))
            && !m_lexicon.places.contains(key(other))
            && (plurals.contains(lowerWordAt(k + 3)) || personalVerbAfter(k + 2));
    }

    /// "Jun-seo and Aroha have both asked", "Tendai et Wiremu sont partis": two names that no list knows and no
    /// dictionary holds, opening a clause joined by a conjunction, and what they then do is what people do.
    bool pairActs(qsizetype k) const
    {
        static const WordSet conjunctions = wordSet(u"and et y e und");
        if (!startsClause(k) || k + 2 >= m_words.size() || m_words[k + 1].capitalised
            || !conjunctions.contains(key(m_words[k + 1])) || !noWords(k, k + 1)) {
            return false;
        }
        const Word& other = m_words[k + 2];
        const bool someone = !m_lexicon.givenWords.contains(key(other))
            && (m_lexicon.given.contains(key(other)) || (!isKnownWord(other) && noWords(k + 2, k + 3)));
        return other.capitalised && !other.possessive && someone && !isAcronym(m_words[k]) && !isAcronym(other)
            && m_words[k + 1].start - m_words[k].writtenEnd == 1 && other.start - m_words[k + 1].writtenEnd == 1
            && personalVerbAfter(k + 2);
    }

    /// Whether the words `from` to `to` stand alone on their line, right under a line that a sign-off ends ("Thanks!",
    /// "Regards,", "Un saludo").
    /// Whether the run from `from` to `to` ends the text, but for a message's kisses, after the stop that closes a
    /// sentence of at least three words.
    bool signsAfterLastSentence(qsizetype from, qsizetype to) const
    {
        if (from < 3 || !m_words[from].sentenceStart) {
            return false;
        }
        const bool kisses = to + 1 == m_words.size() && !m_words[to].capitalised && m_words[to].text.size() <= 3
            && std::all_of(m_words[to].text.begin(), m_words[to].text.end(), [](QChar c) { return c == u'x'; });
        // "— Tavish (Membership Secretary)", "Treasa, owner": the writer's post may close the signature, in brackets
        // or after a comma, in a few words.
        const QStringView rest = trim(QStringView(m_text).sliced(m_words[to - 1].writtenEnd));
        const bool postInBrackets = rest.startsWith(u'(') && rest.endsWith(u')') && rest.size() <= 40
            && indexOfChar(rest, u'\n') < 0 && indexOfChar(rest, u'@') < 0;
        const bool postAfterComma = rest.startsWith(u',') && m_words.size() - to <= 3 && m_words.size() > to
            && std::none_of(rest.begin() + 1, rest.end(),
                [](QChar c) { return c.isDigit() || c == u'@' || c == u',' || c == u'\n' || c == u'(' || c == u':'; });
        if (to != m_words.size() && !kisses && !postInBrackets && !postAfterComma) {
            return false;
        }
        const qsizetype end = kisses ? m_words[to].writtenEnd : m_words[to - 1].writtenEnd;
        if (!postInBrackets && !postAfterComma && !trim(QStringView(m_text).sliced(end)).isEmpty()) {
            return false;
        }
        const Word& before = m_words[from - 1];
        const QStringView gap = QStringView(m_text).sliced(before.writtenEnd, m_words[from].start - before.writtenEnd);
        const QStringView stop = trim(gap);
        // A dash after the stop signs as well: "See you then. — Tavish".
        return gap.size() > stop.size() && !stop.isEmpty()
            && std::all_of(stop.begin(), stop.end(),
                [](QChar c) {
                    return c == u'.' || c == u'?' || c == u'!' || c == u'\u2026' || c == u'\u2014' || c == u'\u2013'
                        || c == u' ' || c == u'-';
                })
            && stop.front() != u'-' && stop.front() != u'\u2014' && stop.front() != u'\u2013';
    }

    bool aloneAfterSignOff(qsizetype from, qsizetype to) const
    {
        if (from < 1 || !m_profile->greetings.contains(key(m_words[from - 1]))) {
            return false;
        }
        const Word& before = m_words[from - 1];
        const QStringView gap = QStringView(m_text).sliced(before.writtenEnd, m_words[from].start - before.writtenEnd);
        const qsizetype after = m_words[to - 1].writtenEnd;
        const qsizetype lineEnd = to < m_words.size() ? m_words[to].start : m_text.size();
        return gap.contains(u'\n') && trim(gap).size() <= 2 && m_profile->greetings.contains(key(before))
            && (lineEnd == m_text.size() || QStringView(m_text).sliced(after, lineEnd - after).contains(u'\n'))
            && !pronouns().contains(key(m_words[from])) && !addressNouns().contains(key(m_words[from]))
            && !namesATeam(from, to) && !isAcronym(m_words[from]);
    }

    /// Whether the lower-case word after word `k` reads as a verb that has a subject. English puts nouns after a name
    /// as well ("Eudora launch slipped"), so there only a verb's ending or a common irregular past counts; the other
    /// languages put what describes a name after it with a preposition.
    bool followedByVerbOfSomeone(qsizetype k) const
    {
        if (m_language != english) {
            return true;
        }
        // "Anneli already has the laptop", "Ilse just rang": an adverb of time may stand between the subject and its
        // verb.
        static const WordSet adverbs = wordSet(u"already just also still never finally always often usually");
        qsizetype at = k + 1;
        if (adverbs.contains(key(m_words[at])) && at + 1 < m_words.size() && !m_words[at + 1].capitalised
            && m_words[at + 1].start - m_words[at].writtenEnd == 1) {
            ++at;
        }
        const QStringView next = lower(m_words[at]);
        // "Maciej is on leave", "Erlend was brilliant", "Tuomas has the keys": the auxiliaries have a subject too.
        static const WordSet pasts
            = wordSet(u"left took made said sent brought told gave got went came found won ran "
                      u"bought paid rang wrote drove met kept lost spent put set sat stood ate did "
                      u"is was has had will can would could should can't cannot won't "
                      u"wouldn't couldn't shouldn't didn't doesn't isn't wasn't hasn't");
        return pasts.contains(key(m_words[at])) || endsIn(next, u"ed"_qs)
            || (endsIn(next, u"s"_qs) && !endsIn(next, u"ss"_qs) && next.size() > 3);
    }

    /// "el cumpleaños de Henar", "l'anniversaire de Capucine", "die Taufe von Jonte": whether word `from` follows a day
    /// in someone's life and the word that says whose.
    bool afterLifeEvent(qsizetype from) const
    {
        static const WordSet whose = wordSet(u"de von of");
        static const WordSet events
            = wordSet(u"cumpleaños boda comunión bautizo santo despedida anniversaire mariage baptême communion "
                      u"geburtstag hochzeit taufe konfirmation kommunion birthday wedding christening funeral");
        return from >= 2 && !m_words[from - 1].capitalised && whose.contains(key(m_words[from - 1]))
            && m_words[from].start - m_words[from - 1].writtenEnd == 1
            && m_words[from - 1].start - m_words[from - 2].writtenEnd == 1 && events.contains(key(m_words[from - 2]));
    }

    /// "hey it's Oğuz, new number", "Hola, soy Maider", "Salut, c'est Ysée !": whether word `from` is who a message
    /// says it is from, right after "it's" and its like, and ends the clause or says where the writer is from.
    /// `to`: the end of the name, whose last word the clause's end or "from" follows ("soy Dzifa Amedzro, busco…").
    bool introducesSelf(qsizetype from, qsizetype to) const
    {
        static const WordSet selves = wordSet(u"i'm i’m");
        if (from < 1 || (m_words[from - 1].capitalised && !selves.contains(key(m_words[from - 1])))
            || m_words[from].start - m_words[from - 1].writtenEnd != 1 || from + 1 > m_words.size()) {
            return false;
        }
        static const WordSet itIs = wordSet(u"it's soy c'est i'm i’m");
        // "it's" is split as a possessive.
        const Word& before = m_words[from - 1];
        // "Hi, this is Senga at the vets": a call's or a message's way of saying who speaks.
        const bool thisIs = from >= 2 && lower(before) == u"is" && lower(m_words[from - 2]) == u"this"
            && !m_words[from - 2].possessive && m_words[from - 1].start - m_words[from - 2].writtenEnd == 1
            && (startsClause(from - 2) || (from >= 3 && m_profile->greetings.contains(key(m_words[from - 3]))));
        if (!thisIs
            && (!(itIs.contains(key(before)) || (before.possessive && lower(before) == u"it"))
                || (from >= 2 && !startsClause(from - 1) && !m_profile->greetings.contains(key(m_words[from - 2]))))) {
            return false;
        }
        const qsizetype last = to - 1;
        if (last + 1 == m_words.size()) {
            return true;
        }
        // "it's Kemi at Harrow Glass", "this is Senga from the vets", "soy Maider de Txoko".
        static const WordSet froms = wordSet(u"from de at");
        return closesClause(m_words[last])
            || (!m_words[last + 1].capitalised && froms.contains(key(m_words[last + 1]))
                && m_words[last + 1].start - m_words[last].writtenEnd == 1);
    }

    /// "Hi team, Kjersti here — quick reminder", "Fenja hier, kurz zur Info", "Quique aquí.": whether word `from` opens
    /// its clause and says who writes, with "here" and the end of the clause after it.
    bool namesSelfHere(qsizetype from) const
    {
        static const WordSet here = wordSet(u"here ici aquí hier");
        if (from + 1 >= m_words.size() || !here.contains(key(m_words[from + 1]))
            || m_words[from + 1].start - m_words[from].writtenEnd != 1 || !startsClause(from)) {
            return false;
        }
        const qsizetype end = m_words[from + 1].writtenEnd;
        if (end >= m_text.size()) {
            return true;
        }
        const QStringView rest = QStringView(m_text).sliced(end, std::min<qsizetype>(3, m_text.size() - end));
        // "Oluwadamilare here from Bramley Bakes": here from the firm one writes for.
        const bool fromAFirm = from + 3 < m_words.size() && lower(m_words[from + 2]) == u"from"
            && m_words[from + 2].start - end == 1 && m_words[from + 3].capitalised
            && m_words[from + 3].start - m_words[from + 2].writtenEnd == 1;
        return closesClause(m_words[from + 1]) || rest.startsWith(u" —"_qs) || rest.startsWith(u" –"_qs)
            || rest.startsWith(u" -"_qs) || rest.startsWith(u':') || fromAFirm;
    }

    /// "Ran into Farouk at the allotments", "bumped into Radomir": whom one met by chance, not where one went.
    bool metByChance(qsizetype from) const
    {
        static const WordSet verbs = wordSet(u"ran run bumped bump running bumping");
        static const WordSet into = wordSet(u"into");
        return from >= 2 && !m_words[from - 1].capitalised && into.contains(key(m_words[from - 1]))
            && verbs.contains(key(m_words[from - 2]));
    }

    /// "Halvard to fix the booking form; Dotun to call the printer": notes that open a line or follow a semicolon
    /// with who is to do what, the way minutes list their actions without the label.
    bool takesAnAction(qsizetype from, qsizetype to) const
    {
        static const WordSet toWord = wordSet(u"to");
        if (to + 1 >= m_words.size() || !toWord.contains(key(m_words[to])) || m_words[to + 1].capitalised
            || m_words[to].start - m_words[to - 1].writtenEnd != 1 || !followedByVerbLike(to, true)) {
            return false;
        }
        // "Zorblix to be updated": what is to be done to a thing.
        static const WordSet passives = wordSet(u"be get");
        if (passives.contains(key(m_words[to + 1]))) {
            return false;
        }
        if (from > 0) {
            const QStringView gap = QStringView(m_text).sliced(
                m_words[from - 1].writtenEnd, m_words[from].start - m_words[from - 1].writtenEnd);
            if (indexOfChar(gap, u';') < 0 && indexOfChar(gap, u'\n') < 0) {
                return false;
            }
        }
        // The clause goes on to a semicolon, or the line holds another such note: one shape seen twice.
        for (qsizetype k = to + 1; k < m_words.size(); ++k) {
            const QStringView gap
                = QStringView(m_text).sliced(m_words[k - 1].writtenEnd, m_words[k].start - m_words[k - 1].writtenEnd);
            if (indexOfChar(gap, u'\n') >= 0) {
                return false;
            }
            if (indexOfChar(gap, u';') >= 0) {
                return true;
            }
        }
        // "Tarkan to chase the printer for the proofs": a note of one action opens the text with a given name a list
        // holds and that is no word, where a word there opens a plan ("Zorblix to launch in May").
        if (from == 0) {
            return to == from + 1 && m_lexicon.given.contains(key(m_words[from]))
                && !m_lexicon.givenWords.contains(key(m_words[from])) && noWords(from, to);
        }
        return true;
    }

    /// "— famille Lemoine", "— familia Sarmiento": whether word `from` follows the lower-case word for a household,
    /// which goes by its surname.
    bool afterHousehold(qsizetype from) const
    {
        static const WordSet households = wordSet(u"famille familia");
        return from >= 1 && !m_words[from - 1].capitalised && m_words[from].start - m_words[from - 1].writtenEnd == 1
            && households.contains(key(m_words[from - 1]));
    }

    /// "Ayaan: no worries", "Keziah: running late": whether word `from` opens a line and says, with its colon, who
    /// writes the chat's line after it, which goes on in lower case. A label is a word ("Note:", "Grace:", "Reyes:",
    /// "Recuerde:"), so the caller asks this only of given names that are no word.
    bool speaksInChat(qsizetype from) const
    {
        const Word& w = m_words[from];
        // "Teamchat Kommunikation — Fenja: wer bucht…": a chat's name and a dash may open the line.
        const auto opensChatLine = [&] {
            const QStringView gap
                = QStringView(m_text).sliced(m_words[from - 1].writtenEnd, w.start - m_words[from - 1].writtenEnd);
            return indexOfChar(gap, u'\n') >= 0 || gap == u" — " || gap == u" – ";
        };
        if (from + 1 >= m_words.size() || w.possessive || (from > 0 && !opensChatLine())) {
            return false;
        }
        const QStringView gap = QStringView(m_text).sliced(w.writtenEnd, m_words[from + 1].start - w.writtenEnd);
        // "Reyes: el día 6 la oficina está cerrada": a notice under its heading opens with an article, a chat's line
        // seldom does.
        return (gap == u": " || gap == u" : ") && !m_words[from + 1].capitalised
            && m_words[from + 1].text.front().isLetter() && !articles().contains(key(m_words[from + 1]));
    }

    /// Whether word `k` opens a chat's line the way people answer one another: "np", "yo", "moi", "ok", "can
    /// someone…"; a program's notice opens with what happened ("Jira: build failed").
    bool repliesInChat(qsizetype k) const
    {
        static const WordSet replies
            = wordSet(u"np ok okay yes yeah yep nope no sure ta thx thanks lol haha omg me i "
                      u"can could who anyone someone sorry ja nein ich wer kann oui non moi je "
                      u"qui ok merci sí si yo quién vale gracias");
        return k < m_words.size() && !m_words[k].capitalised && replies.contains(key(m_words[k]));
    }

    /// "Lindiwe and I booked the cottage", "Jannis und ich", "Nassim et moi": whether word `from` opens its clause and
    /// is joined to the writer.
    bool joinedToMe(qsizetype from) const
    {
        if (from + 2 >= m_words.size() || m_words[from + 1].capitalised
            || m_words[from + 1].start - m_words[from].writtenEnd != 1
            || m_words[from + 2].start - m_words[from + 1].writtenEnd != 1) {
            return false;
        }
        static const WordSet conjunctions = wordSet(u"and und et y");
        static const WordSet me = wordSet(u"i me ich moi yo");
        // The clause's start is asked last: it costs the most, and few names are followed by "and I".
        return conjunctions.contains(key(m_words[from + 1])) && me.contains(key(m_words[from + 2]))
            && startsClause(from);
    }

    /// "Action: Tendai to chase the joiners": whether the words `from` to `to` follow the label of a minutes' action
    /// and come before the "to" of what they are to do.
    bool ownsAnAction(qsizetype from, qsizetype to) const
    {
        static const WordSet labels = wordSet(u"action actions");
        if (from < 1 || to + 1 >= m_words.size() || !labels.contains(key(m_words[from - 1])) || !opensLine(from)
            || lower(m_words[to]) != u"to" || m_words[to + 1].capitalised) {
            return false;
        }
        const QStringView gap = QStringView(m_text).sliced(
            m_words[to - 1].writtenEnd, m_words[to + 1].start - m_words[to - 1].writtenEnd);
        return !gap.contains(u',') && !gap.contains(u'\n');
    }

    /// "Message from Caspian:", "Respuesta de Paco:", "Nachricht von Ole:": whether the words `from` to `to` say whose
    /// message the line opening with its noun quotes, with a colon after them.
    bool messageFrom(qsizetype from, qsizetype to) const
    {
        static const WordSet messages = wordSet(u"message reply answer response note comment email update "
                                                u"mensaje respuesta nota comentario correo réponse mot commentaire "
                                                u"nachricht antwort notiz kommentar");
        static const WordSet fromWords = wordSet(u"from de von");
        if (from < 2 || !fromWords.contains(key(m_words[from - 1])) || !messages.contains(key(m_words[from - 2]))
            || !(m_words[from - 2].sentenceStart || opensLine(from - 2))) {
            return false;
        }
        const qsizetype after = m_words[to - 1].writtenEnd;
        const QStringView rest = QStringView(m_text).sliced(after, std::min<qsizetype>(2, m_text.size() - after));
        return !rest.isEmpty() && trim(rest).startsWith(u':');
    }

    /// "— Ottavio Bianchi-Raines, Head of Sales", "… me la cambiaron. — Maite S.": whether the words `from` to `to`
    /// sign a line or a quotation after a dash that opens the line or follows a sentence's end, and a comma or the
    /// line's end follows them.
    bool signsAfterDash(qsizetype from, qsizetype to) const
    {
        const qsizetype start = m_words[from].start;
        qsizetype k = start - 1;
        while (k >= 0 && m_text[k] == u' ') {
            --k;
        }
        if (k < 0 || (m_text[k] != u'\u2014' && m_text[k] != u'\u2013')) {
            return false;
        }
        qsizetype b = k - 1;
        while (b >= 0 && m_text[b] == u' ') {
            --b;
        }
        if (b >= 0 && m_text[b] != u'\n' && m_text[b] != u'.' && m_text[b] != u'!' && m_text[b] != u'?') {
            return false;
        }
        const qsizetype after = m_words[to - 1].writtenEnd;
        // "— Aiyana at Tidewater": the writer and the firm they answer for.
        const bool atFirm = to + 1 < m_words.size() && lower(m_words[to]) == u"at" && m_words[to + 1].capitalised
            && m_words[to].start == after + 1 && m_words[to + 1].start == m_words[to].writtenEnd + 1;
        return after >= m_text.size() || m_text[after] == u',' || m_text[after] == u'\n'
            || (m_text[after] == u'.' && after + 1 >= m_text.size()) || atFirm;
    }

    /// Whether just ", " stands between word `k` and the word before it; asked of every run, so the one character
    /// that most gaps lack first.
    bool commaBefore(qsizetype k) const
    {
        const qsizetype start = m_words[k].start;
        return k >= 1 && start >= 2 && m_text[start - 2] == u',' && m_text[start - 1] == u' '
            && m_words[k - 1].writtenEnd == start - 2;
    }

    /// Whether word `k` signs a line that a greeting or thanks opens: it follows a comma and ends the line.
    bool signsOffLine(qsizetype k) const
    {
        const Word& w = m_words[k];
        if (k < 2 || !commaBefore(k) || pronouns().contains(key(w)) || addressNouns().contains(key(w))
            || isAcronym(w)) {
            return false;
        }
        const qsizetype after = w.writtenEnd;
        const QStringView rest = QStringView(m_text).sliced(
            after, (k + 1 < m_words.size() ? m_words[k + 1].start : m_text.size()) - after);
        if (k + 1 < m_words.size() && !rest.contains(u'\n')) {
            return false;
        }
        for (qsizetype b = k - 1; b >= 0 && b >= k - 10; --b) {
            const qsizetype start = b > 0 ? m_words[b - 1].writtenEnd : 0;
            if (b == 0 || QStringView(m_text).sliced(start, m_words[b].start - start).contains(u'\n')) {
                return m_profile->greetings.contains(key(m_words[b]));
            }
        }
        return false;
    }

    /// "Sven-Ole", "Anna-Lena", "Jean-Baptiste": two given names joined by a hyphen, which the lists hold apart.
    bool hyphenatedGiven(const Word& w) const
    {
        const QStringView word = lower(w);
        const qsizetype hyphen = indexOfChar(word, u'-');
        return hyphen > 1 && hyphen + 2 < word.size() && m_lexicon.given.contains(wordKey(word.left(hyphen)))
            && m_lexicon.given.contains(wordKey(word.mid(hyphen + 1)));
    }

    /// Whether what follows word `k` in French or Spanish is a verb of what people do, with the pronouns and the
    /// auxiliary that may stand before it: "revisó", "la revisó", "a relu", "l'a envoyé", "s'en occupe".
    bool didWhatPeopleDo(qsizetype k) const
    {
        static const WordSet spanishPronouns = wordSet(u"lo la los las le les me te nos se");
        static const WordSet spanishActs
            = wordSet(u"revisó terminó llamó envió escribió mandó pidió dijo preguntó contestó respondió confirmó "
                      u"firmó pagó reservó organizó preparó presentó aprobó habló comentó avisó trajo compró corrigió "
                      u"validó");
        static const WordSet frenchAuxiliaries = wordSet(u"a l'a l’a m'a m’a nous vous lui");
        static const WordSet frenchActs
            = wordSet(u"relu lu terminé fini envoyé appelé écrit répondu confirmé signé payé réservé organisé "
                      u"préparé présenté validé approuvé corrigé vérifié demandé dit parlé contacté relancé prévenu");
        static const WordSet frenchSelves = wordSet(u"s'en s’en s'occupe s’occupe se");
        static const WordSet frenchCharges = wordSet(u"occupe charge");
        // "Rocío ya actualizó", "Philippine a déjà mis à jour": an adverb of time may stand before the verb or after
        // its auxiliary.
        static const WordSet spanishAdverbs = wordSet(u"ya también todavía aún nunca siempre");
        static const WordSet frenchAdverbs = wordSet(u"déjà bien encore aussi enfin jamais tout");
        qsizetype at = k + 1;
        if (m_language == spanish && spanishAdverbs.contains(lowerWordAt(at))) {
            ++at;
        }
        const WordKey next = lowerWordAt(at);
        if (next.text.isEmpty()) {
            return false;
        }
        // The preterite's third person ends in an accented "ó" that no noun ends in ("actualizó", "bloqueó"), and the
        // perfect's participle after "ha" in "-ado" or "-ido"; by their ending alone only after a given name, as firms
        // do things too ("Renfe canceló el tren").
        const bool named = m_lexicon.given.contains(key(m_words[k]));
        const auto spanishPast = [&](const WordKey& word) {
            return spanishActs.contains(word) || (named && word.text.size() >= 4 && endsIn(word.text, u"ó"_qs));
        };
        if (m_language == spanish) {
            const WordKey then = lowerWordAt(at + 1);
            return spanishPast(next) || (spanishPronouns.contains(next) && spanishPast(then))
                || (named && next.text == u"ha" && then.text.size() >= 5
                    && (endsIn(then.text, u"ado"_qs) || endsIn(then.text, u"ido"_qs)));
        }
        if (m_language != french) {
            return false;
        }
        if (frenchSelves.contains(next)) {
            return next.text.endsWith(u"occupe") || frenchCharges.contains(lowerWordAt(at + 1));
        }
        if (!frenchAuxiliaries.contains(next)) {
            return false;
        }
        qsizetype after = at + 1;
        // "nous a", "lui a": the auxiliary after the pronoun.
        if (lowerWordAt(after).text == u"a") {
            ++after;
        }
        if (frenchAdverbs.contains(lowerWordAt(after))) {
            ++after;
        }
        // A participle ends in "é", "i", "u", "is" or "it" ("envoyé", "fini", "relu", "mis", "écrit").
        const WordKey then = lowerWordAt(after);
        static const QStringList participleEnds = { u"é"_qs, u"i"_qs, u"u"_qs, u"is"_qs, u"it"_qs };
        return frenchActs.contains(then)
            || (then.text.size() >= 3
                && std::any_of(participleEnds.begin(), participleEnds.end(),
                    [&](const QString& end) { return endsIn(then.text, end); }));
    }

    /// Whether word `k` is one of the commonest Vietnamese family names and the next is the middle name "Thi" or "Van",
    /// written with their accents or without: the order of a Vietnamese name, which no other name has.
    bool vietnameseOrder(qsizetype k) const
    {
        // "Le", "Do", "Ho" and "Ly" only with their accents: without, they are words of French and English too ("Le
        // Van Gogh du musée").
        static const WordSet families = wordSet(u"nguyen nguyễn tran trần lê pham phạm hoang hoàng huynh huỳnh phan "
                                                u"vu vũ vo võ dang đặng bui bùi đỗ hồ ngo ngô duong dương lý truong "
                                                u"trương dinh đinh trinh trịnh luong lương dao đào lam lâm cao "
                                                u"hà quach quách kieu kiều luu lưu doan đoàn vuong vương thái trieu "
                                                u"triệu tạ tô châu mai lại khúc đàm tăng");
        static const WordSet middles = wordSet(u"thi thị van văn");
        return k + 2 < m_words.size() && m_words[k].capitalised && m_words[k + 1].capitalised
            && m_words[k + 2].capitalised && families.contains(key(m_words[k])) && middles.contains(key(m_words[k + 1]))
            && m_words[k + 1].start - m_words[k].writtenEnd == 1
            && m_words[k + 2].start - m_words[k + 1].writtenEnd == 1;
    }

    /// Surnames that are also the English words for a kind of place, which close a park's, a green's or a hall's name.
    static const WordSet& placeKindSurnames()
    {
        static const WordSet set = wordSet(u"park hall green hill wood field fields bridge house court lane street "
                                           u"gardens garden moor heath vale dale brook cross");
        return set;
    }

    /// The particles of surnames: "van der Berg", "de la Fuente", "ap Gwyn", "bin Rashid".
    static const WordSet& surnameParticleWords()
    {
        static const WordSet set = wordSet(u"van von der den ter de la del della di da du des ap bin ibn bint binti");
        return set;
    }

    /// "al-Hashimi", "el-Sayed", "ud-Din": a surname written with the Arabic article in lower case and its hyphen,
    /// which goes on the name before it as a particle does.
    static bool arabicArticleSurname(const Word& w)
    {
        static const std::array<QStringView, 12> articles
            = { u"al-", u"el-", u"ul-", u"ud-", u"ad-", u"ar-", u"as-", u"ash-", u"at-", u"az-", u"an-", u"adh-" };
        return std::any_of(articles.begin(), articles.end(), [&w](QStringView article) {
            return w.text.size() > article.size() + 2 && w.text.startsWith(article) && w.text[article.size()].isUpper()
                && w.text[article.size() + 1].isLower();
        });
    }

    /// Whether word `k` follows a person found just before it and a conjunction ("Kasia or Wojtek"), or a comma where
    /// the list goes on after it ("Dagny, Torvald, Ingrid"); "Hi Anna, Quorbix is down" is no list.
    bool listedAfterPerson(qsizetype k, const QList<NameToken>& out) const
    {
        if (k < 1 || out.isEmpty() || out.last().hypotheses.isEmpty()
            || out.last().hypotheses.first().tag != NameTag::personalName) {
            return false;
        }
        if (k >= 2 && !m_words[k - 1].capitalised && orWords().contains(key(m_words[k - 1]))) {
            return out.last().end == m_words[k - 2].end;
        }
        const Word& w = m_words[k];
        const Word& before = m_words[k - 1];
        if (out.last().end != before.end || !commaBefore(k)) {
            return false;
        }
        const qsizetype after = w.writtenEnd;
        return after >= m_text.size() || m_text[after] == u',' || m_text[after] == u'\n' || m_text[after] == u';'
            || (after + 1 < m_text.size() && m_text[after] == u' ' && m_text[after + 1] == u'(')
            || (k + 1 < m_words.size() && !m_words[k + 1].capitalised && orWords().contains(key(m_words[k + 1])));
    }

    /// The conjunctions that list people: "Anna and Kasia", "Kasia or Wojtek", "Yannick et Aïcha".
    static const WordSet& orWords()
    {
        static const WordSet set = wordSet(u"and or et ou y o e und oder");
        return set;
    }

    /// Whether word `k`, before "to", says something is said, asked or handed to someone: "thanks", "questions",
    /// "talk", "reply", "forward this", "hand it".
    bool directedAtSomeone(qsizetype k) const
    {
        static const WordSet saying = wordSet(u"thanks thank questions question talk talking talked speak speaking "
                                              u"spoke reply replied replies forward forwarded introduce introduced "
                                              u"hand handed give gave apologise apologised apologize apologized "
                                              u"listen listened explain explained");
        static const WordSet objects = wordSet(u"it this that them these those him her me us");
        if (k >= 1 && !m_words[k].capitalised && objects.contains(key(m_words[k]))) {
            --k;
        }
        return (!m_words[k].capitalised || m_words[k].sentenceStart) && saying.contains(key(m_words[k]));
    }

    /// The participles of what people do to papers and meetings, before "by" and who did it.
    static const WordSet& doneBySomeone()
    {
        static const WordSet set = wordSet(u"taken written signed approved reviewed led presented organised organized "
                                           u"chaired requested submitted prepared drafted compiled authored "
                                           u"countersigned");
        return set;
    }

    /// Whether word `k` is what a verb of asking, calling or thanking someone takes: right after it, or in Spanish
    /// after the "a" that marks a person ("llama a Txema", "avisad a Itziar").
    bool askedByName(qsizetype k) const
    {
        // "Contact Loveday at…": the verb may open the sentence, as long as what it names does not go on to be
        // something ("Ask Jeeves was a search engine").
        static const WordSet being = wordSet(u"is was has had are were will would");
        if (k < 1 || (m_words[k - 1].capitalised && (!m_words[k - 1].sentenceStart || being.contains(lowerAfter(k))))) {
            return false;
        }
        if (m_language == french) {
            // "merci de contacter Kévin à l'accueil", "prévenez Gwenola": one calls firms too, so only the verbs of
            // reaching someone.
            static const WordSet calling
                = wordSet(u"contacter contactez contacte prévenir prévenez remercier remerciez");
            // "demande à Ebele si…", "dis à Aubin que…": one asks and tells people, where one writes to firms too.
            static const WordSet telling = wordSet(u"demander demande demandez dire dis dites téléphoner parler");
            return calling.contains(key(m_words[k - 1]))
                || (k >= 2 && lower(m_words[k - 1]) == u"à"
                    && (!m_words[k - 2].capitalised || m_words[k - 2].sentenceStart)
                    && telling.contains(key(m_words[k - 2])));
        }
        if (m_language == spanish) {
            static const WordSet calling
                = wordSet(u"llama llamad llamar llámale avisa avisad avisar pregunta preguntad "
                          u"preguntar pregúntale escribe escribid escríbele dile decidle "
                          u"saluda saludad invita invitad felicita felicitad contacta "
                          u"contactad");
            return k >= 2 && lower(m_words[k - 1]) == u"a"
                && (!m_words[k - 2].capitalised || m_words[k - 2].sentenceStart)
                && calling.contains(key(m_words[k - 2]));
        }
        // "tell Quorbix support", "ask Brightwater sales": a firm's team is asked, not its name.
        const bool team = k + 1 < m_words.size() && !m_words[k + 1].capitalised
            && (departments().contains(key(m_words[k + 1])) || addressNouns().contains(key(m_words[k + 1])));
        return m_language == english && !team && (askingVerbs().contains(key(m_words[k - 1])) || addedToAGroup(k));
    }
    /// "can someone add Babatunde to the channel?", "invite Ilse to the call": people are added to where people
    /// talk; a program is added to a stack or a page ("add Stripe to the checkout").
    bool addedToAGroup(qsizetype k) const
    {
        static const WordSet adding = wordSet(u"add added adding invite invited inviting");
        static const WordSet groups
            = wordSet(u"channel chat group call thread meeting invite rota team list loop distribution");
        if (!adding.contains(key(m_words[k - 1])) || k + 2 >= m_words.size() || lower(m_words[k + 1]) != u"to") {
            return false;
        }
        for (qsizetype at = k + 2; at < m_words.size() && at <= k + 5; ++at) {
            if (groups.contains(key(m_words[at]))) {
                return true;
            }
            if (closesClause(m_words[at])) {
                return false;
            }
        }
        return false;
    }

    /// The verbs whose object is someone: one asks, tells, thanks and copies in people, not towns.
    static const WordSet& askingVerbs()
    {
        static const WordSet set = wordSet(u"ask asked tell told thank thanks cc ping pinged remind reminded email "
                                           u"contact contacted "
                                           u"emailed welcome welcomed congratulate fragt frag frage demande demandez "
                                           u"pregunta pregúntale");
        return set;
    }

    /// The articles, which stand before things and places and seldom before someone's name.
    /// The verbs a request to contact or pay a firm opens with.
    static const WordSet& requestVerbs()
    {
        static const WordSet set = wordSet(u"chase call ring phone email text ask remind pay invoice thank contact");
        return set;
    }

    static const WordSet& definiteArticles()
    {
        static const WordSet set = wordSet(u"the le la les l el los las");
        return set;
    }

    static const WordSet& articles()
    {
        static const WordSet set = wordSet(u"the a an der die das ein eine le la les un une el los las una");
        return set;
    }

    /// Whether a French or Spanish object pronoun follows word `k`, and a verb after it: "Dolores me mandó", "Claire
    /// nous a écrit", "Claire m'a appelé".
    bool followedByClitic(qsizetype k) const
    {
        const bool inFrench = m_language == french;
        if ((!inFrench && m_language != spanish) || k + 2 >= m_words.size()) {
            return false;
        }
        static const WordSet spanishClitics = wordSet(u"me te nos os le les");
        static const WordSet frenchClitics = wordSet(u"me te nous vous lui leur");
        const Word& clitic = m_words[k + 1];
        if (clitic.capitalised || m_words[k + 2].capitalised || clitic.start - m_words[k].writtenEnd != 1) {
            return false;
        }
        // "m'a" is one word to the split; the pronoun is its first letters.
        const QStringView word = lower(clitic);
        if (inFrench && word.size() > 2 && word[0] == u'm' && isApostrophe(word[1])) {
            return true;
        }
        return (inFrench ? frenchClitics : spanishClitics).contains(key(clitic));
    }

    /// Whether a lower-case noun of what people own or do follows the possessive word `k` ("Gemma's laptop"), not a
    /// part of a time ("Summer's end").
    bool ownedBySomeone(qsizetype k) const
    {
        static const WordSet times = wordSet(u"end start beginning day days eve night nights morning mornings time "
                                             u"light heat colours colors first last");
        return k + 1 < m_words.size() && !m_words[k + 1].capitalised
            && m_words[k + 1].start - m_words[k].writtenEnd == 1 && !isStop(m_words[k + 1])
            && !times.contains(key(m_words[k + 1]));
    }

    /// "Sydney from Sales", "Amber from accounts": whether a department follows word `k` and "from".
    bool fromATeam(qsizetype k) const
    {
        return k + 2 < m_words.size() && !m_words[k + 1].capitalised && fromWords().contains(key(m_words[k + 1]))
            && m_words[k + 2].start - m_words[k + 1].writtenEnd == 1 && departments().contains(key(m_words[k + 2]));
    }

    /// Whether word `k` opens a clause after a comma, before a verb, in a list of clauses whose one before it was
    /// opened by the person found last, also before a verb: "Harriet opened the meeting, Obi presented the figures".
    bool clauseLikeThePersonsBefore(qsizetype k, const QList<NameToken>& out) const
    {
        if (k < 3 || out.isEmpty() || out.last().hypotheses.isEmpty()
            || out.last().hypotheses.first().tag != NameTag::personalName || !commaBefore(k)
            || !followedByVerbLike(k)) {
            return false;
        }
        // Back to the person: the words of the clause before are lower case, at most six of them.
        qsizetype at = k - 1;
        while (at > 0 && k - at <= 6 && !m_words[at].capitalised) {
            --at;
        }
        const Word& someone = m_words[at];
        if (someone.end != out.last().end || !followedByVerbLike(at) || k - at < 3) {
            return false;
        }
        // The person opens the clause before: a sentence, a line, a colon or another comma stands before it.
        if (someone.sentenceStart || at == 0) {
            return true;
        }
        const QStringView gap
            = QStringView(m_text).sliced(m_words[at - 1].writtenEnd, someone.start - m_words[at - 1].writtenEnd);
        return gap.contains(u':') || gap.contains(u',') || gap.contains(u'\n');
    }

    /// "Fraser from Ellwood Brandt Recruitment", "Yaw from Skylark Fibre": whether a firm's name follows word `k` and
    /// "from", ending in a word that closes firms' names.
    bool fromAFirm(qsizetype k) const
    {
        if (k + 2 >= m_words.size() || m_words[k + 1].capitalised || lower(m_words[k + 1]) != u"from"
            || m_words[k + 2].start - m_words[k + 1].writtenEnd != 1) {
            return false;
        }
        for (qsizetype at = k + 2; at < m_words.size() && at <= k + 5 && m_words[at].capitalised; ++at) {
            // "Ifechukwu from Salt & Barley", "Darragh from Harrow Glass": a firm the kind of a small one closes, or
            // whose two words an ampersand joins, is one too.
            if (at > k + 2 && m_language == english && ampersandBetween(at - 1, at)) {
                return true;
            }
            if (at > k + 2 && !joinable(m_text, m_words[at - 1].writtenEnd, m_words[at].start)) {
                return false;
            }
            if (at > k + 2 && (isSuffix(m_words[at]) || (m_language == english && closesSmallFirm(k + 2, at + 1)))) {
                return true;
            }
        }
        return false;
    }

    /// "can Northfold Cartons deliver 6,000 boxes?", "Quellby can't deliver before May", "¿puede Embalajes Ruiz
    /// enviarnos…?", "kann Hanse Umzüge liefern": what delivers or ships goods, the run `from` to `to` as its subject
    /// before the verb or, in a question, between the modal and the verb, is a supplier.
    bool deliversGoods(qsizetype from, qsizetype to) const
    {
        static const WordSet delivering = wordSet(u"deliver delivers delivered ship ships shipped supply supplies "
                                                  u"supplied dispatch dispatches dispatched livrer livre livrent "
                                                  u"livrera livreront expédier expédie enviar enviarnos enviarnos "
                                                  u"entregar entrega entregan suministrar liefern liefert lieferte");
        static const WordSet modals = wordSet(u"can can't cannot could couldn't will won't may might should "
                                              u"puede pueden podrá podrán peut peuvent pourra pourront kann können "
                                              u"konnte wird werden");
        const auto lowerAt = [this](qsizetype k) -> const Word* {
            return k >= 0 && k < m_words.size() && !m_words[k].capitalised ? &m_words[k] : nullptr;
        };
        const Word* after = lowerAt(to);
        if (!after || m_words[to].start - m_words[to - 1].writtenEnd != 1 || m_words[to - 1].possessive) {
            return false;
        }
        if (delivering.contains(key(*after))) {
            const Word* modal = lowerAt(from - 1);
            return modal && modals.contains(key(*modal));
        }
        if (!modals.contains(key(*after))) {
            return false;
        }
        const Word* verb = lowerAt(to + 1);
        if (verb && (lower(*verb) == u"not" || lower(*verb) == u"pas" || lower(*verb) == u"nicht")) {
            verb = lowerAt(to + 2);
        }
        return verb && delivering.contains(key(*verb)) && startsClause(from);
    }

    /// "an order from Larkspur Uniforms", "a quote from Harlow Fabrications", "the deposit is held with Tenancy
    /// Guard", "we've chosen Kestrel Ridge IT for the laptops": whether word `from` is what one buys from, pays, signs
    /// with or picks to supply something, in English: after "from", "with" or "via" that a word of trading opens a
    /// few words before in the same clause, or right after a verb of picking a supplier with "for" or "to" after the
    /// run that ends at `to`. People are met "with" and thanked "for", but nobody is ordered from or held with.
    bool dealtWithAsAFirm(qsizetype from, qsizetype to) const
    {
        if (m_language != english || from < 2 || m_words[from - 1].capitalised
            || m_words[from].start - m_words[from - 1].writtenEnd != 1) {
            return false;
        }
        static const WordSet picking = wordSet(u"chosen chose choose picked shortlisted contracted engaged appointed");
        const WordKey& before = key(m_words[from - 1]);
        if (picking.contains(before)) {
            static const WordSet purposes = wordSet(u"for to as");
            return to < m_words.size() && !m_words[to].capitalised && purposes.contains(key(m_words[to]))
                && m_words[to].start - m_words[to - 1].writtenEnd == 1;
        }
        static const WordSet throughs = wordSet(u"from with via");
        if (!throughs.contains(before)) {
            return false;
        }
        static const WordSet trading = wordSet(u"order orders ordered ordering quote quotes quoted quotation invoice "
                                               u"invoices invoiced bill billed bought buy buying purchase purchased "
                                               u"purchasing supplied supply supplies deposit held contract contracted "
                                               u"signed sign switched switch switching insured policy subscription "
                                               u"renewed tender estimate delivery delivered shipment refund");
        for (qsizetype k = from - 2; k >= 0 && k >= from - 6; --k) {
            const Word& w = m_words[k];
            // "Order #TB-40912 from …": a reference may stand between, but no clause's end.
            const QStringView gap = QStringView(m_text).mid(w.writtenEnd, m_words[k + 1].start - w.writtenEnd);
            if (std::any_of(gap.begin(), gap.end(), [](QChar c) { return u".,;:!?()\n"_qs.contains(c); })) {
                return false;
            }
            if (trading.contains(key(w))) {
                return true;
            }
        }
        return false;
    }

    /// Whether "from" and where people are from follow word `k`: a firm whose name ends in a word that closes firms'
    /// names, the flat upstairs or next door, or a team or an office of ours ("from our Talent team", "from the
    /// Leeds office").
    bool fromWhereSomeoneIs(qsizetype k) const
    {
        if (fromAFirm(k)) {
            return true;
        }
        if (k + 2 >= m_words.size() || m_words[k + 1].capitalised || lower(m_words[k + 1]) != u"from"
            || m_words[k + 2].start - m_words[k + 1].writtenEnd != 1) {
            return false;
        }
        static const WordSet nearby = wordSet(u"upstairs downstairs next");
        if (!m_words[k + 2].capitalised && nearby.contains(key(m_words[k + 2]))) {
            return true;
        }
        static const WordSet owners = wordSet(u"our the your their my");
        static const WordSet groups = wordSet(u"team office department branch desk");
        if (m_words[k + 2].capitalised || !owners.contains(key(m_words[k + 2]))) {
            return false;
        }
        for (qsizetype at = k + 3; at < m_words.size() && at <= k + 5; ++at) {
            if (!joinable(m_text, m_words[at - 1].writtenEnd, m_words[at].start)) {
                return false;
            }
            if (!m_words[at].capitalised && groups.contains(key(m_words[at]))) {
                return at > k + 3;
            }
        }
        return false;
    }

    /// Whether the run `from` to `to`, inside a French or Spanish sentence, is a common noun of the language with its
    /// capital and then a name: a given name, a surname, a town or a word no dictionary holds ("Maison Brisseau",
    /// "Embalajes Levante"). The nouns that open the names of streets, landforms, feasts and relatives ("Calle Alcalá",
    /// "Río Tajo", "Tía Carmen") name those instead, and two common words a heading or a feature ("Puertas Abiertas",
    /// "Firma Digital").
    bool tradeBeforeName(qsizetype from, qsizetype to) const
    {
        if ((m_language != french && m_language != spanish) || m_words[from].sentenceStart || opensLine(from)
            || m_words[to - 1].possessive) {
            return false;
        }
        const Word& trade = m_words[from];
        const Lexicon& l = m_lexicon;
        static const WordSet others = wordSet(
            // Streets, squares and ways.
            u"calle avenida plaza paseo camino carretera ronda travesía glorieta callejón rambla pasaje rue avenue "
            u"place boulevard chemin allée impasse quai cours route square passage "
            // Landforms, waters and regions.
            u"río lago monte sierra puerto isla costa valle cabo playa pico mont lac île côte vallée plage pic col "
            u"golfe baie pointe forêt bois "
            // Feasts, saints and relatives.
            u"semana día fiesta feria virgen nuestra nuestro tío tía abuelo abuela primo prima mamá papá madre padre "
            u"hermano hermana fête jour tonton tata mamie papi papy mémé pépé oncle tante cousin cousine frère soeur "
            u"sœur mère père "
            // Rooms, buildings and roles people are named or found by.
            u"sala salle aula edificio bâtiment planta étage puerta porte profesor profesora maestro maestra "
            u"directeur directrice director directora");
        if (to - from != 2 || isKnownWord(trade) || isStop(trade) || others.contains(key(trade)) || isTitle(trade)
            || !commonWordsOnly(from, from + 1)) {
            return false;
        }
        // A trade is named by what it makes or does, in the plural or by its work ("Embalajes", "Nettoyage"), or by
        // the kind of firm ("Maison"): a fruit, a feast's word or a tree before a name makes a dish, a day or a
        // person ("Pêche Melba", "Nouvel An").
        const QStringView word = lower(trade);
        static const Endings works { u"age"_qs, u"ages"_qs };
        const bool kind = (word.size() >= 6 && (word.endsWith(u's') || word.endsWith(u'x'))) || works.any(word)
            || m_profile->organizationCues.contains(key(trade));
        const Word& owner = m_words[from + 1];
        // "enviado por Correos Express": the carrier's service a parcel goes by.
        return kind && owner.text.size() >= 3 && !commonWordsOnly(from + 1, to) && !isAcronym(owner) && !isStop(owner)
            && !l.organizations.contains(key(trade)) && !shippedBy(from);
    }

    /// Whether the run `from` to `to`, which no list knows as a place and which has no English town's ending, stands
    /// in a clause that speaks of software: its access, sign-in, sync, updates, bugs and guides.
    bool programInSoftwareClause(qsizetype from, qsizetype to) const
    {
        const Lexicon& l = m_lexicon;
        if (!m_profile->capitalsMarkNames || to - from > 2 || m_words[to - 1].possessive) {
            return false;
        }
        for (qsizetype k = from; k < to; ++k) {
            const WordKey& w = key(m_words[k]);
            if (l.places.contains(w) || l.worldPlaces.contains(w) || l.placeWords.contains(w) || l.given.contains(w)
                || l.family.contains(w)) {
                return false;
            }
        }
        if (hasEnglishTownEnding(m_words[from]) || hasEnglishTownEnding(m_words[to - 1])) {
            return false;
        }
        return speaksOfSoftware(from, to);
    }

    /// Whether the clause around the run `from` to `to` speaks of software: its access, sign-in, sync, updates, bugs
    /// and guides, or what one keeps in a program.
    bool speaksOfSoftware(qsizetype from, qsizetype to) const
    {
        static const WordSet software = wordSet(
            u"access sign-in signin login logins log logged fails failed crash crashes crashed bug bugs fix fixed "
            u"fixes sync synced syncs syncing update updated updates install installed uninstall guide guides docs "
            u"workspace workspaces template templates plugin plugins extension extensions browser app apps version "
            u"release workaround export exported import imported feature features settings "
            u"accès connexion bug plantage mise synchronisation version guide modèle "
            u"acceso sesión error fallo actualización sincronización versión guía plantilla "
            u"zugang anmeldung fehler absturz aktualisierung synchronisierung version vorlage");
        // What one keeps, opens and finds in a program, which a town holds none of: "comments in Drafto on the
        // screens", "the logs in Logvista", "das Ticket in Ticketra angelegt".
        static const WordSet kept = wordSet(
            u"comments screen screens dashboard dashboards log logs channels file files folder folders spreadsheet "
            u"spreadsheets doc docs document documents tab tabs wiki roadmap backlog repo repository branch pipeline "
            u"database integration integrations notification notifications backup backups password slides checklist "
            u"checklists demo demos rota rotas payroll timesheet timesheets workflow workflows automatically "
            u"onboarding tracking kanban sprint sprints "
            u"commentaires écran écrans fichier fichiers onglet lien exporté importé sauvegarde "
            u"comentarios pantalla pantallas archivo archivos carpeta carpetas tablero enlace exportado importado "
            u"kommentare datei dateien ordner tabelle tabellen hochgeladen exportiert importiert gespeichert angelegt "
            u"eingetragen");
        // The clause before the name, back to its sentence's start and no further than eight words.
        for (qsizetype k = from - 1; k >= 0 && k >= from - 8; --k) {
            if (software.contains(key(m_words[k])) || kept.contains(key(m_words[k]))) {
                return true;
            }
            if (m_words[k].sentenceStart) {
                break;
            }
        }
        // And the clause after it, to the sentence's end and no further than six words.
        for (qsizetype k = to; k < m_words.size() && k < to + 6 && !m_words[k].sentenceStart; ++k) {
            if (software.contains(key(m_words[k])) || kept.contains(key(m_words[k]))) {
                return true;
            }
        }
        return false;
    }

    /// Whether thanks, or a task assigned, and the preposition they go to someone with stand right before word `from`:
    /// "merci à", "gracias a", "thanks to", "thank you to", "danke an", "assigned to", "zugewiesen an".
    bool thanked(qsizetype from) const
    {
        static const WordSet to = wordSet(u"à a to an");
        // "Grüße an Jurgita", "besos a Nahia", "love to Wren": greetings are sent to someone as thanks are.
        static const WordSet thanks = wordSet(u"merci grâce gracias thanks danke grazie obrigado obrigada grüße grüsse "
                                              u"gruß greetings love bises bisous amitiés saludos besos recuerdos");
        if (from < 2 || m_words[from - 1].capitalised || !to.contains(key(m_words[from - 1]))
            || m_words[from].start - m_words[from - 1].writtenEnd != 1
            || m_words[from - 1].start - m_words[from - 2].writtenEnd != 1) {
            return false;
        }
        // "zugewiesen an Veikko", "assigned to Thiago", "asignado a Jhon": a ticket or a task is someone's.
        static const WordSet assigned = wordSet(u"assigned reassigned zugewiesen zugeteilt assigné assignée attribué "
                                                u"attribuée asignado asignada asignados reasignado");
        const WordKey& before = key(m_words[from - 2]);
        return thanks.contains(before) || assigned.contains(before)
            || (from >= 3 && lower(m_words[from - 2]) == u"you" && lower(m_words[from - 3]) == u"thank");
    }

    /// Whether word `k`, an English word that is also a given name, stands right before a lower-case common word that
    /// reads as a noun or an adjective it describes: no grammar word, no verb by its ending or its kind, no word of
    /// when ("with Carol yesterday"), and no clause's end between.
    bool modifiesNoun(qsizetype k) const
    {
        if (m_language != english || m_words[k].possessive || k + 1 >= m_words.size() || m_words[k + 1].capitalised
            || m_words[k + 1].start - m_words[k].writtenEnd != 1 || m_text[m_words[k].writtenEnd] != u' '
            || !(WordDictionary::shipped().spellings(key(m_words[k]).hash) & englishWord)) {
            return false;
        }
        static const WordSet when = wordSet(u"yesterday today tomorrow tonight now again too also here there later "
                                            u"soon first last next back please pls thanks about for from to with at in "
                                            u"on of by into onto over under after before since until and or but nor "
                                            u"so as than that who if because while says said");
        const Word& next = m_words[k + 1];
        return !isStop(next) && !when.contains(key(next)) && commonWordsOnly(k + 1, k + 2) && !followedBySayingVerb(k)
            && !followedByPersonVerb(k) && !followedByModal(k) && !followedByAct(k) && !followedByVerbOfSomeone(k)
            && !m_profile->personFollowers.contains(key(next));
    }

    /// "Earl Grey", "May Day", "Autumn Mixer", "Joy Division": in English a given name that is also a word, before a
    /// common word no list knows as a surname, names a drink, a day, an event or a band; someone greeted, cued or
    /// saying something by such a name stays someone ("Hi Rose Garden", "ask Amber Field", "Hope Morning said").
    bool givenWordBeforeCommonWord(qsizetype from, qsizetype to, bool greeted) const
    {
        if (to - from != 2 || m_language != english || greeted || !m_lexicon.givenWords.contains(key(m_words[from]))
            || !(WordDictionary::shipped().spellings(key(m_words[from]).hash) & englishWord)
            || !commonWordsOnly(to - 1, to) || m_words[to - 1].possessive) {
            return false;
        }
        const bool cued = from > 0 && m_profile->personCues.contains(key(m_words[from - 1]));
        return !cued && !followedBySayingVerb(to - 1) && !followedByPersonVerb(to - 1) && !followedByModal(to - 1);
    }

    /// "la factura de Movistar", "le devis de Brelvanne", "die Rechnung von Quellwerk", "the invoice from Brenmoor":
    /// what a firm sends its customers, an invoice, a quote, an order or a contract, comes from a firm; a town a list
    /// knows or shaped like one, a given name and a word of the language stay what they are.
    bool documentOfAFirm(qsizetype from, qsizetype to) const
    {
        if (!m_profile->capitalsMarkNames && m_language != german) {
            return false;
        }
        if (from < 2 || to - from > 3 || m_words[from - 1].capitalised || m_words[to - 1].possessive) {
            return false;
        }
        static const WordSet of = wordSet(u"de d del from von vom");
        static const WordSet documents
            = wordSet(u"invoice invoices quote quotes quotation estimate bill receipt statement contract "
                      u"facture factures devis reçu contrat bon avoir "
                      u"factura facturas presupuesto presupuestos albarán recibo contrato "
                      u"rechnung rechnungen angebot angebote auftragsbestätigung mahnung gutschrift vertrag");
        const qsizetype document = from - 2;
        if (!of.contains(key(m_words[from - 1])) || (m_words[document].capitalised && m_profile->capitalsMarkNames)
            || !documents.contains(key(m_words[document]))) {
            return false;
        }
        const Lexicon& l = m_lexicon;
        const Word& first = m_words[from];
        const Phrase joined = phrase(from, to);
        return !isStop(first) && !isAcronym(first) && !l.given.contains(key(first)) && !l.places.contains(joined)
            && !l.worldPlaces.contains(joined) && !departments().contains(key(first)) && !namesATeam(from, to)
            && !commonWordsOfAnyLanguage(from, to) && !l.neverNames.contains(key(first))
            && !(m_language == english && hasEnglishTownEnding(m_words[to - 1]))
            && (m_profile->capitalsMarkNames || (!looksLikeNoun(first) && !isBareGermanNoun(lower(first))));
    }

    /// "Pizza from Forno Rosso: Margherita, Hawaiian…", "Order #4091 from Threadbare Uniforms: 20 × polo shirts": what
    /// comes from a name before a colon that opens a line's list is goods from a supplier; a town a list knows or
    /// shaped like one, a message's writer ("Message from Caspian: …") and a given name stay what they are.
    bool supplierBeforeItsGoods(qsizetype from, qsizetype to) const
    {
        if (m_language != english || from < 2 || to - from > 3 || m_words[from - 1].capitalised
            || lower(m_words[from - 1]) != u"from" || !labelEndsAt(to) || !opensLine(from - 2)
            || messageFrom(from, to)) {
            return false;
        }
        const Lexicon& l = m_lexicon;
        const Word& first = m_words[from];
        const Phrase joined = phrase(from, to);
        return !m_words[to - 1].possessive && !isStop(first) && !l.given.contains(key(first))
            && !l.places.contains(joined) && !l.worldPlaces.contains(joined) && !departments().contains(key(first))
            && !namesATeam(from, to) && !commonWordsOnly(from, to) && !hasEnglishTownEnding(m_words[to - 1]);
    }

    /// "— Leonor, Kitchenhaus", "— Grigore Popescu, Danube Logistics.": a line signed after its dash by someone, then
    /// a comma and a name that ends the line, is signed for the firm; a role is named with common words ("— Ottavio
    /// Bianchi-Raines, Head of Sales") and a town is one a list knows.
    bool signedForAFirm(qsizetype from, qsizetype to, const QList<NameToken>& out) const
    {
        if (to - from > 3 || !commaBefore(from) || out.isEmpty() || !m_profile->capitalsMarkNames) {
            return false;
        }
        const NameToken& signer = out.last();
        if (signer.hypotheses.isEmpty() || signer.hypotheses.first().tag != NameTag::personalName
            || signer.end != m_words[from - 1].end) {
            return false;
        }
        qsizetype start = from - 1;
        while (start > 0 && start > from - 5 && m_words[start].start > signer.start) {
            --start;
        }
        if (m_words[start].start != signer.start || !signsAfterDash(start, from)) {
            return false;
        }
        const qsizetype after = m_words[to - 1].writtenEnd;
        const QStringView rest = QStringView(m_text).sliced(after, std::min<qsizetype>(2, m_text.size() - after));
        const bool endsLine = rest.isEmpty() || rest.startsWith(u'\n') || rest.startsWith(u',') || rest == u"."
            || (rest.startsWith(u'.') && rest.size() == 2 && rest[1].isSpace());
        const Lexicon& l = m_lexicon;
        const Word& first = m_words[from];
        const Phrase joined = phrase(from, to);
        return endsLine && !m_words[to - 1].possessive && !isStop(first) && !l.given.contains(key(first))
            && !l.places.contains(joined) && !l.worldPlaces.contains(joined) && !departments().contains(key(first))
            && !namesATeam(from, to) && !commonWordsOfAnyLanguage(from, to) && !hasEnglishTownEnding(m_words[to - 1]);
    }

    /// Whether the run `from` to `to` stands beside a menu path's arrow: "Help → Check for Updates", "Settings >
    /// Privacy". A journey's towns stand beside one too ("Exeter → Lisbon"), and so no known place is a menu's item,
    /// nor what stands on the arrow's other side.
    bool inMenuPath(qsizetype from, qsizetype to) const
    {
        const auto arrow = [this](qsizetype left, qsizetype right) {
            const QStringView t = trim(
                QStringView(m_text).sliced(m_words[left].writtenEnd, m_words[right].start - m_words[left].writtenEnd));
            return t == u"→" || t == u">" || t == u"›" || t == u"»" || t == u"->";
        };
        const auto place = [this](qsizetype k) {
            return m_lexicon.places.contains(key(m_words[k])) || m_lexicon.worldPlaces.contains(key(m_words[k]));
        };
        const Phrase run = phrase(from, to);
        if (m_lexicon.places.contains(run) || m_lexicon.worldPlaces.contains(run)) {
            return false;
        }
        return (from > 0 && arrow(from - 1, from) && !place(from - 1))
            || (to < m_words.size() && arrow(to - 1, to) && !place(to));
    }

    /// Whether word `k` follows the word for a post and the "de" or "of" after it: "le poste de Chargée de Clientèle",
    /// "el puesto de Analista de Datos", "the role of Head Chef".
    bool namesAPost(qsizetype k) const
    {
        static const WordSet posts
            = wordSet(u"poste postes fonction rôle puesto puestos cargo plaza role position post "
                      u"job title");
        static const WordSet of = wordSet(u"de d of");
        return k >= 2 && !m_words[k - 1].capitalised && of.contains(key(m_words[k - 1])) && !m_words[k - 2].capitalised
            && posts.contains(key(m_words[k - 2]));
    }

    /// Whether word `k` opens a saint's name ("Saint-Martin", "San Roque", "St Mary's") right after the word for a
    /// parish, "de" or "of" between them or not.
    bool parishOfSaint(qsizetype k) const
    {
        static const WordSet parishes = wordSet(u"paroisse parroquia parish pfarrei pfarrgemeinde");
        static const WordSet of = wordSet(u"de of");
        qsizetype cue = k - 1;
        if (cue >= 1 && !m_words[cue].capitalised && of.contains(key(m_words[cue]))) {
            --cue;
        }
        if (cue < 0 || (m_words[cue].capitalised && m_profile->capitalsMarkNames)
            || !parishes.contains(key(m_words[cue]))) {
            return false;
        }
        static const WordSet saints = wordSet(u"san santa santo sant st st. ste ste. sankt");
        const QStringView word = lower(m_words[k]);
        return (saints.contains(key(m_words[k])) && k + 1 < m_words.size() && m_words[k + 1].capitalised)
            || word.startsWith(u"saint-") || word.startsWith(u"sainte-") || word.startsWith(u"sankt-");
    }

    /// "in touch with Pebblestone support", "I emailed Quillfield support", "Brenmoor's support team replied": only a
    /// firm has a support desk one contacts, or one of its own; a department ("IT support") and a product that no
    /// firm is named for stay apart.
    bool firmsSupport(qsizetype from, qsizetype to) const
    {
        if (m_language != english || to - from > 2 || to >= m_words.size()) {
            return false;
        }
        const Word& last = m_words[to - 1];
        const Word& next = m_words[to];
        if (next.capitalised || next.start - last.writtenEnd != 1) {
            return false;
        }
        static const WordSet desks = wordSet(u"support helpdesk");
        const bool desk = desks.contains(key(next))
            || (lower(next) == u"customer" && to + 1 < m_words.size() && !m_words[to + 1].capitalised
                && namesATeam(to + 1, to + 2));
        if (!desk) {
            return false;
        }
        const Lexicon& l = m_lexicon;
        for (qsizetype k = from; k < to; ++k) {
            const Word& w = m_words[k];
            if ((k + 1 < to && w.possessive) || isStop(w) || isAcronym(w) || departments().contains(key(w))
                || l.neverNames.contains(key(w)) || l.given.contains(key(w)) || l.places.contains(key(w))
                || pronouns().contains(key(w))) {
                return false;
            }
        }
        if (commonWordsOnly(from, to) && !l.organizations.contains(phrase(from, to))) {
            return false;
        }
        static const WordSet contacting = wordSet(u"with contact contacted contacting call called calling ring rang "
                                                  u"phone phoned email emailed emailing message messaged from to");
        const bool contacted
            = from > 0 && !m_words[from - 1].capitalised && contacting.contains(key(m_words[from - 1]));
        // "Brenmoor's support team": a support desk of its own needs no verb before it.
        static const WordSet teams = wordSet(u"team desk staff");
        const bool ownDesk = last.possessive && to + 1 < m_words.size() && teams.contains(key(m_words[to + 1]));
        return contacted || ownDesk;
    }

    /// Whether the lone name at word `k`, after a lower-case "chez", is someone's home: no word of any language, in a
    /// clause about coming over, spending the evening or leaving one's things there. One signs, orders and works "chez"
    /// a firm.
    bool atSomeonesHome(qsizetype k) const
    {
        if (m_language != french || k < 1 || m_words[k - 1].capitalised || lower(m_words[k - 1]) != u"chez"
            || m_words[k].possessive || isAcronym(m_words[k]) || !noWords(k, k + 1)) {
            return false;
        }
        static const WordSet visiting = wordSet(
            u"viens vient venez venons viennent venir venu venue dors dort dormir dormi dîne dîner "
            u"dîné mange manger soir soirée soirées fête apéro raclette anniversaire laissé laissée laissés laissées "
            u"oublié oubliée oubliés oubliées rangé rangée");
        return verbNear(k, visiting);
    }

    /// "Grace Kim from Stripe joined the call", "Dev from Brightwater asked": right after someone's name, "from" says
    /// whom they work for, where the town they come from is mostly one a list knows ("Tom from Leeds") or is shaped
    /// like one ("from Kettlewick"). 1 for a firm, -1 for a team named with common words, a plural, a gerund or
    /// several of them ("from Planning", "from Customer Services"), which is neither a firm nor a town, and 0 where
    /// the words after "from" are none of these or follow no one.
    int personIsFrom(qsizetype from, qsizetype to, const QList<NameToken>& out) const
    {
        if (m_language != english || from < 2 || to - from > 3 || out.isEmpty() || m_words[from - 1].capitalised
            || lower(m_words[from - 1]) != u"from" || m_words[from].start - m_words[from - 1].writtenEnd != 1) {
            return 0;
        }
        const NameToken& before = out.last();
        if (before.hypotheses.isEmpty() || before.hypotheses.first().tag != NameTag::personalName
            || before.end != m_words[from - 2].end || m_words[from - 1].start - m_words[from - 2].writtenEnd != 1) {
            return 0;
        }
        const Lexicon& l = m_lexicon;
        const Word& first = m_words[from];
        const Word& last = m_words[to - 1];
        const Phrase joined = phrase(from, to);
        if (first.possessive || last.possessive || isStop(first) || l.places.contains(joined)
            || l.worldPlaces.contains(joined) || l.given.contains(key(first)) || departments().contains(key(first))
            || l.neverNames.contains(key(first)) || namesATeam(from, to)) {
            return 0;
        }
        for (qsizetype k = from; k < to; ++k) {
            const WordKey& word = key(m_words[k]);
            if ((l.given.contains(word) || l.places.contains(word)) && !l.organizations.contains(word)) {
                return 0;
            }
        }
        if (commonWordsOnly(from, to)) {
            return to - from == 1 && !lower(first).endsWith(u"ing") && !looksLikeCommonNoun(last)
                    && !hasAbstractEnding(last)
                ? 1
                : -1;
        }
        return hasEnglishTownEnding(last) || hasAbstractEnding(last) || looksLikeCommonNoun(last) ? 0 : 1;
    }

    /// The words that say where someone is from: "from accounts", "aus dem Vertrieb", "de Contabilidad".
    static const WordSet& fromWords()
    {
        static const WordSet set = wordSet(u"from of von aus de del");
        return set;
    }

    /// Whether word `k` opens a sentence or a clause: after punctuation or a conjunction that joins clauses.
    bool startsClause(qsizetype k) const
    {
        static const WordSet clauses = wordSet(u"and but so then while und aber dann während et mais puis y pero");
        return m_words[k].sentenceStart
            || (k > 0
                && (closesClause(m_words[k - 1])
                    || (!m_words[k - 1].capitalised && clauses.contains(key(m_words[k - 1])))));
    }

    /// Whether the word after word `k`, in lower case a blank after it (or anything, with `anyGap`), is an English
    /// verb in the past that people do: an irregular one of theirs, or a word the English dictionaries hold ending in
    /// "-ed", other than what programs and machines do too.
    bool followedByPastOfSomeone(qsizetype k, bool anyGap = false) const
    {
        const WordKey next = anyGap
            ? (k + 1 < m_words.size() && !m_words[k + 1].capitalised ? key(m_words[k + 1]) : wordKey(QStringView()))
            : lowerWordAt(k + 1);
        if (next.text.isEmpty() || k + 2 > m_words.size()) {
            return false;
        }
        static const WordSet irregular
            = wordSet(u"got did made took gave brought bought sent told said met spent caught taught thought felt held "
                      u"led paid sold spoke wrote found kept won lost drove flew rode ran sat stood understood chose "
                      u"forgot forgave ate drank slept woke wore sang swam");
        static const WordSet machines = wordSet(
            u"crashed failed updated launched released stopped synced loaded deployed rebooted restarted froze expired "
            u"renewed charged billed flagged blocked logged errored timed uploaded downloaded installed processed "
            u"declined rejected accepted detected returned raised added removed changed started finished closed opened "
            u"shipped dropped listed priced rated ranked based named called powered hosted owned backed funded "
            u"acquired merged lost won ran kept");
        if (machines.contains(next)) {
            return false;
        }
        if (irregular.contains(next)) {
            return true;
        }
        return next.text.size() >= 5 && next.text.endsWith(u"ed")
            && (WordDictionary::shipped().spellings(next.hash) & englishWord) != 0;
    }

    /// Whether the word after word `k`, in lower case a blank after it, is an English verb in the present's third
    /// person that people do and programs and firms seldom, then what it is done to: "does the banking", "brings the
    /// milk", "holds the spare keys". A product sends, runs and syncs; "Quorbix queues look healthy" is a noun.
    bool followedByPresentOfSomeone(qsizetype k) const
    {
        static const WordSet verbs = wordSet(u"does holds brings teaches cooks drives chairs judges leads coaches "
                                             u"cleans collects organises organizes bakes minds babysits");
        static const WordSet objects = wordSet(u"the a an his her their our my your its it them him us me this that "
                                               u"these those some all both up out in on at to with for over off");
        return verbs.contains(lowerWordAt(k + 1)) && objects.contains(lowerWordAt(k + 2));
    }

    /// Whether what follows word `k` is what only people do in German: ask, take over, see to, say and write, live,
    /// study and commute, or be off sick or away; a thing comes, is here and has things too.
    bool actsAsSomeoneInGerman(qsizetype k) const
    {
        static const WordSet acts = wordSet(u"fragt fragte übernimmt übernahm kümmert meint meinte sagt sagte schreibt "
                                            u"schrieb ruft rief arbeitet wohnt lebt studiert pendelt bestätigt möchte "
                                            u"entschuldigt erklärt");
        const WordKey next = lowerWordAt(k + 1);
        if (acts.contains(next)) {
            return true;
        }
        static const WordSet being = wordSet(u"ist war");
        static const WordSet away = wordSet(u"krank abwesend verhindert erkältet");
        const WordKey then = k + 2 < m_words.size() ? lowerWordAt(k + 2) : WordKey {};
        return being.contains(next)
            && (away.contains(then)
                || (then.text == u"im" && k + 3 < m_words.size() && lower(m_words[k + 3]) == u"urlaub"));
    }

    /// Whether a word no dictionary holds is two German words written together, as German writes its compound nouns
    /// ("Kundenservice", "Lagerhalle", "Zahlungseingang"), the first maybe with its joining "s" or "n".
    bool joinsTwoGermanWords(const Word& w) const
    {
        const QStringView word = lower(w);
        const WordDictionary& d = WordDictionary::shipped();
        const auto german = [&d](QStringView piece) {
            return (d.spellings(piece) & (germanWord | germanNoun)) != 0;
        };
        for (qsizetype cut = 3; cut + 3 <= word.size(); ++cut) {
            const QStringView head = word.first(cut);
            if (german(word.sliced(cut))
                && (german(head) || ((head.endsWith(u's') || head.endsWith(u'n')) && german(head.chopped(1))))) {
                return true;
            }
        }
        return false;
    }

    /// Whether a word no dictionary holds is two English words written together ("Skyscanner", "Rootstock",
    /// "Mailchimp"): the way products and firms are named, where people's names seldom split so.
    bool joinsTwoEnglishWords(const Word& w) const
    {
        const QStringView word = lower(w);
        const WordDictionary& d = WordDictionary::shipped();
        const auto english = [&d](QStringView piece) {
            return (d.spellings(piece) & englishWord) != 0;
        };
        // "Standup", "Kickoff": the second word may be a particle of two letters.
        for (qsizetype cut = 3; cut + 2 <= word.size(); ++cut) {
            if (english(word.first(cut)) && english(word.sliced(cut))) {
                return true;
            }
        }
        return false;
    }

    /// Whether the word after word `k`, in lower case a blank after it, is a French, Spanish or German verb in the
    /// third person: its ending that of the present or the past, and its infinitive, made from it, a word of the
    /// language ("arrive" of "arriver", "propone" of "proponer", "llegó" of "llegar", "zeigt" of "zeigen"); an
    /// adjective or a noun ends alike ("pâle", "apagada", "Kalender") but makes no infinitive.
    bool followedByThirdPersonVerb(qsizetype k) const
    {
        if (m_language == english || !followedByVerbLike(k)) {
            return false;
        }
        const QStringView next = lower(m_words[k + 1]);
        if (next.size() < 4 || !std::all_of(next.begin(), next.end(), [](QChar c) { return c.isLetter(); })) {
            return false;
        }
        const WordDictionary& d = WordDictionary::shipped();
        QString infinitive;
        const auto makes = [&](qsizetype chop, QStringView ending, quint8 language) {
            infinitive = next.chopped(chop).toString() + ending;
            return (d.spellings(QStringView(infinitive)) & language) != 0;
        };
        // The verbs of the third person that make no infinitive by their ending, and the adjectives and participles
        // that end as verbs do.
        static const WordSet frenchIrregular
            = wordSet(u"fait dit met part sort vient tient prend rejoint écrit lit vit suit peut veut doit sait");
        static const Endings describing { u"ale"_qs, u"âle"_qs, u"elle"_qs, u"ique"_qs, u"ible"_qs, u"able"_qs,
            u"ada"_qs, u"ado"_qs, u"ida"_qs, u"ido"_qs, u"osa"_qs, u"oso"_qs, u"ica"_qs, u"ente"_qs, u"ante"_qs };
        static const WordSet germanAdverbs
            = wordSet(u"nicht jetzt erst bereits meist zuerst sonst selbst fast gut heute bist");
        if (describing.any(next)) {
            return false;
        }
        switch (m_language) {
        case french:
            return (endsIn(next, u"e"_qs) && makes(0, u"r", frenchWord))
                || frenchIrregular.contains(key(m_words[k + 1]));
        case spanish:
            return endsIn(next, u"a"_qs) || endsIn(next, u"e"_qs) || endsIn(next, u"ó"_qs);
        default:
            return endsIn(next, u"t"_qs) && !germanAdverbs.contains(key(m_words[k + 1]));
        }
    }

    /// Whether the word after word `k`, with only a blank between, is one of `peoplesActs`.
    bool followedByAct(qsizetype k) const
    {
        return k + 1 < m_words.size() && m_words[k + 1].start - m_words[k].writtenEnd == 1
            && !m_words[k + 1].capitalised && peoplesActs().contains(key(m_words[k + 1]));
    }

    bool followedByPersonVerb(qsizetype k) const
    {
        return k + 1 < m_words.size() && !m_words[k].possessive && m_words[k + 1].start - m_words[k].writtenEnd == 1
            && m_profile->personFollowers.contains(key(m_words[k + 1]));
    }

    /// "Welzhausen feiert", "gehört Hagenrode zu", "Tickets für Lindenbrück": the endings that nearly only towns
    /// have, on word `k` that may be a town, minus the compounds of everyday nouns with the same ends ("Eigenheim",
    /// "Spielfeld", "Weinberg").
    bool hasTownEnding(qsizetype k, bool onlyTowns = false) const
    {
        static const Endings endings { u"dorf"_qs, u"hausen"_qs, u"ingen"_qs, u"stedt"_qs, u"rode"_qs, u"hofen"_qs,
            u"beuren"_qs, u"weiler"_qs, u"kirchen"_qs, u"brück"_qs, u"hagen"_qs, u"büttel"_qs, u"heim"_qs, u"bach"_qs,
            u"feld"_qs, u"berg"_qs, u"burg"_qs, u"stadt"_qs, u"reuth"_qs, u"ried"_qs, u"grün"_qs, u"zell"_qs };
        static const WordSet nouns = wordSet(
            u"alten pflege wohn kinder tier senioren studenten jugend ferien erholungs vereins club eigen "
            u"obdachlosen heim um vor spiel arbeits tätigkeits aufgaben sicht eingabe text such schlacht acker stör "
            u"kraft magnet sonnenblumen getreide minen fuß fußball wein eis schulden müll sand ritter trutz wild "
            u"sturz gieß gebirgs haupt innen alt groß klein vor heimat partner welt millionen land geburts zu "
            u"herein hinein ein ab an aus bei vorbei freizeit pfarr sport schulland gemeinde schützen");
        const QStringView word = lower(m_words[k]);
        // "für" takes many nouns: there only the endings that no everyday compound has.
        static const qsizetype townOnlyEndings = 12;
        const QString* end = endings.first(word, [&word, onlyTowns](const QString& end, qsizetype index) {
            return (!onlyTowns || index < townOnlyEndings) && word.size() >= end.size() + 3;
        });
        if (!end || endsIn(word, u"ungen"_qs) || indexOfChar(word, u'-') >= 0 || !mayBeGermanTown(k)
            || isPlaceCue(key(m_words[k]))) {
            return false;
        }
        const QStringView stem = word.chopped(end->size());
        return !nouns.contains(stem) && !nouns.contains(stem.chopped(1)) && !isBareGermanNoun(word);
    }

    /// Whether the word after word `k` is a verb as a sentence's subject takes it ("feiert", "ist", "plant").
    bool followedByFiniteVerb(qsizetype k) const
    {
        static const WordSet verbs = wordSet(u"ist war hat hatte wird wurde bleibt liegt lag gehört gehörte "
                                             u"feiert feierte bekommt bekam erhält erhielt plant plante baut "
                                             u"baute zählt zählte sucht suchte grenzt wächst wuchs verliert "
                                             u"verlor investiert lädt lud");
        const WordKey& next = lowerAfter(k);
        return !next.text.isEmpty() && m_words[k + 1].start - m_words[k].writtenEnd == 1 && verbs.contains(next);
    }

    /// "Heute feiert Dornhagen", "Seit 2010 gehört Hagenrode zu": word `k` after the verbs a town is the subject of,
    /// put first by a word of time.
    bool afterTownVerb(qsizetype k) const
    {
        static const WordSet verbs = wordSet(u"liegt lag gehört gehörte feiert feierte bekommt bekam erhält "
                                             u"erhielt plant plante zählt zählte wächst wuchs verliert verlor");
        return k >= 1 && !m_words[k - 1].capitalised && verbs.contains(key(m_words[k - 1]))
            && m_words[k].start - m_words[k - 1].writtenEnd == 1;
    }

    /// Whether a capitalised word follows word `k` with only a blank between.
    bool followedByNoun(qsizetype k) const
    {
        return k + 1 < m_words.size() && m_words[k + 1].capitalised
            && m_words[k + 1].start - m_words[k].writtenEnd == 1;
    }

    /// Whether word `k` is followed by a number of at most three digits that closes its clause ("in Halle 2."), or
    /// by any such number where `anywhere` ("in Room 4 at noon").
    bool numberedThing(qsizetype k, bool anywhere = false) const
    {
        qsizetype at = m_words[k].writtenEnd;
        if (at + 1 >= m_text.size() || m_text[at] != u' ' || !m_text[at + 1].isDigit()) {
            return false;
        }
        qsizetype end = at + 1;
        while (end < m_text.size() && m_text[end].isDigit()) {
            ++end;
        }
        if (end - at - 1 > 3) {
            return false;
        }
        if (end == m_text.size()) {
            return true;
        }
        const QChar after = m_text[end];
        const bool closes = after == u'.' || after == u',' || after == u';' || after == u')' || after == u'\n';
        return anywhere ? closes || after == u' ' : closes;
    }

    /// German nouns that are spelt like towns: "das Porto" is postage, "der Kiel" a keel, "der Hof" a yard.
    static const WordSet& germanNounsLikeTowns()
    {
        static const WordSet set = wordSet(u"porto kiel hof halle wels lauf bar weil zell burg rain mark bergen "
                                           u"essen lohr werne stade");
        return set;
    }

    bool nextIsNumber(qsizetype k) const
    {
        qsizetype after = m_words[k].writtenEnd;
        while (after < m_text.size() && m_text[after] == u' ') {
            ++after;
        }
        return after < m_text.size() && m_text[after].isDigit();
    }

    /// Whether "is" or "was", a determiner and a role only people have follow word `k`: "is your artist", "is the
    /// contact", "was our new admin".
    bool saidToBeSomeonesRole(qsizetype k) const
    {
        static const WordSet being = wordSet(u"is was");
        static const WordSet whose = wordSet(u"the your our my their his her");
        // Roles that are said of someone more than put before their name.
        static const WordSet said = wordSet(
            u"contact artist designer developer engineer organiser organizer lead owner host coordinator doctor");
        const WordKey verb = lowerWordAt(k + 1);
        const WordKey determiner = lowerWordAt(k + 2);
        if (verb.text.isEmpty() || determiner.text.isEmpty() || !being.contains(verb) || !whose.contains(determiner)) {
            return false;
        }
        for (qsizetype at = k + 3; at < m_words.size() && at <= k + 4; ++at) {
            const WordKey noun = lowerWordAt(at);
            if (noun.text.isEmpty()) {
                return false;
            }
            if (peoplesRoles().contains(noun) || said.contains(noun)) {
                return true;
            }
        }
        return false;
    }

    /// Whether word `k` is followed by "you", or by an auxiliary and "you", with only blanks between: the name the
    /// sentence speaks to.
    bool addressedWithoutComma(qsizetype k) const
    {
        if (m_language != english) {
            return false;
        }
        static const WordSet asking = wordSet(u"can could will would do did are have");
        qsizetype at = k + 1;
        if (!lowerWordAt(at).text.isEmpty() && asking.contains(lowerWordAt(at))) {
            ++at;
        }
        return lowerWordAt(at).text == u"you";
    }

    /// Whether a full stop, a question mark, a new line or the text's end closes word `k`.
    bool closesSentence(qsizetype k) const
    {
        const qsizetype after = m_words[k].writtenEnd;
        return after >= m_text.size() || m_text[after] == u'.' || m_text[after] == u'?' || m_text[after] == u'\n';
    }

    /// Whether a short bracket of capitalised words follows word `k` and closes its line: a signature's role,
    /// "(Support Engineer)", "(Head of Sales)".
    bool roleInBracketsCloses(qsizetype k) const
    {
        const qsizetype open = m_words[k].writtenEnd;
        if (open + 2 >= m_text.size() || m_text[open] != u' ' || m_text[open + 1] != u'('
            || !m_text[open + 2].isUpper()) {
            return false;
        }
        // A role is short: the bracket is looked for only that far, whatever the text's length.
        const qsizetype close
            = indexOfChar(QStringView(m_text).first(std::min<qsizetype>(m_text.size(), open + 41)), u')', open + 2);
        if (close < 0) {
            return false;
        }
        const QStringView inside = QStringView(m_text).sliced(open + 2, close - open - 2);
        const qsizetype lineEnd = indexOfChar(m_text, u'\n', close + 1);
        const QStringView rest
            = trim(QStringView(m_text).sliced(close + 1, (lineEnd < 0 ? m_text.size() : lineEnd) - close - 1));
        return rest.isEmpty()
            && std::none_of(inside.begin(), inside.end(), [](QChar c) { return c.isDigit() || c == u'@'; });
    }

    bool nextIsComma(qsizetype k) const
    {
        const qsizetype after = m_words[k].end;
        return after < m_text.size() && (m_text[after] == u',' || m_text[after] == u'!');
    }

    /// The start and the end of the line that holds position `at`.
    std::pair<qsizetype, qsizetype> lineAround(qsizetype at) const
    {
        if (!m_lineBreaksFound) {
            for (qsizetype k = indexOfChar(m_text, u'\n'); k >= 0; k = indexOfChar(m_text, u'\n', k + 1)) {
                m_lineBreaks.push_back(k);
            }
            m_lineBreaksFound = true;
        }
        const auto next = std::lower_bound(m_lineBreaks.begin(), m_lineBreaks.end(), at);
        const qsizetype start = next == m_lineBreaks.begin() ? 0 : *(next - 1) + 1;
        return { start, next == m_lineBreaks.end() ? m_text.size() : *next };
    }

    const QString& m_text;
    const Lexicon& m_lexicon = lexicon();
    /// The language the rules read the text in, whose grammar words `m_profile` holds: the rules ask it often.
    Language m_language = english;
    const Profile* m_profile = nullptr;
    Split m_split;
    const WordList& m_words = m_split.words;
    // The last run of several words `isKnownRun` was asked about, and its answer.
    mutable qsizetype m_knownRunFrom = -1;
    mutable qsizetype m_knownRunTo = -1;
    mutable bool m_knownRun = false;
    /// Whether the text holds any surrogate (-1 until `matchAt` asks).
    mutable signed char m_surrogates = -1;
    /// Whether the text may count goods at all ("2 × …", "1 x …"), -1 until `countedItem` asks: once, not of every
    /// name.
    mutable signed char m_mayCountItems = -1;
    /// Where the text's line breaks are, found once `lineAround` asks: the rules that read a line's label ask of
    /// every item, which a search back to each line's start would make grow with the square of a long line.
    mutable std::vector<qsizetype> m_lineBreaks;
    mutable bool m_lineBreaksFound = false;
};

} // namespace gazetteer

namespace gazetteer {

/// Where a stretch that starts at `from` ends: after the first sentence end past `from + length`, else
/// at a blank, else at `from + length` and a bit.
qsizetype stretchEnd(const QString& text, qsizetype from, qsizetype length)
{
    const qsizetype soonest = from + length;
    if (soonest >= text.size()) {
        return text.size();
    }
    const qsizetype latest = std::min(text.size(), soonest + 4096);
    qsizetype blank = -1;
    for (qsizetype k = soonest; k + 1 < latest; ++k) {
        const QChar c = text[k];
        if (c == u'\n' || ((c == u'.' || c == u'!' || c == u'?') && text[k + 1].isSpace())) {
            return k + 1;
        }
        if (blank < 0 && c.isSpace()) {
            blank = k + 1;
        }
    }
    return blank > 0 ? blank : latest;
}

} // namespace gazetteer

namespace gazetteer {

const char* languageCode(Language language)
{
    static const std::array<const char*, languageCount> codes = { "en", "de", "fr", "es" };
    return codes[std::size_t(language)];
}

/// The language a text is read in: the identifier's, but for a short text whose own function words and letters
/// speak only for another of the four. The identifier tells a short text's language poorly ("oye Maider, ¿vienes a
/// la cena?" passes for English), where a longer one always has words of its own language.
QString readingLanguage(const QString& text, const QString& identified)
{
    constexpr qsizetype shortText = 200;
    // Two signs at least: one letter may be a name's ("Zoë", "Müller").
    constexpr int signs = 2;
    const std::optional<Language> known = knownLanguage(identified);
    if (!known || text.size() > shortText) {
        return identified;
    }
    const Split split = words(text, profiles()[english]);
    const std::array<int, languageCount> counts = languageEvidence(text, split.words);
    int best = *known;
    for (int l = 0; l < languageCount; ++l) {
        if (counts[l] > counts[best]) {
            best = l;
        }
    }
    if (best != *known && counts[best] >= signs && counts[*known] == 0) {
        return QString::fromLatin1(languageCode(Language(best)));
    }
    return identified;
}

} // namespace gazetteer

QString GazetteerLanguageTagger::readingLanguage(const QString& text, const QString& identified) const
{
    return gazetteer::readingLanguage(text, identified);
}

QList<NameToken> GazetteerLanguageTagger::nameTokens(const QString& text, const QString& language) const
{
    // A long text is tagged a stretch of whole sentences at a time: names never cross a sentence end,
    // and the words of one stretch stay in memory instead of those of the whole text.
    constexpr qsizetype stretch = qsizetype(1) << 15;
    if (text.size() <= 2 * stretch) {
        return gazetteer::Tagger(text, language).tokens();
    }
    QList<NameToken> out;
    // The stretches take turns with one split's buffers instead of each allocating its own.
    gazetteer::Split scratch;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype to = gazetteer::stretchEnd(text, from, stretch);
        const QString part = text.mid(from, to - from);
        gazetteer::Tagger tagger(part, language, std::move(scratch));
        for (NameToken token : tagger.tokens()) {
            token.start += from;
            token.end += from;
            out.append(std::move(token));
        }
        scratch = tagger.takeSplit();
        from = to;
    }
    return out;
}

} // namespace corvane
