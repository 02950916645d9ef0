#include "platform/LanguageTaggerGazetteer.h"

#include <QSet>

namespace corvane {

namespace gazetteer {

// Compact word lists, lower-case, blank-separated. Small on purpose: common names carry most of the
// recall, and context rules (titles, suffixes, prepositions) catch many names that are not listed.
constexpr const char16_t* givenNames
    = u"james john robert michael william david richard joseph thomas charles christopher daniel matthew anthony mark "
      u"donald steven paul andrew joshua kenneth kevin brian george timothy ronald edward jason jeffrey ryan jacob "
      u"gary "
      u"nicholas eric jonathan stephen larry justin scott brandon benjamin samuel gregory alexander frank patrick "
      u"raymond "
      u"jack dennis jerry tyler aaron jose adam nathan henry peter zachary douglas harold kyle noah carl arthur "
      u"lawrence "
      u"oliver harry leo oscar charlie alfie freddie archie theo liam lucas ethan mason logan elijah "
      u"mary patricia jennifer linda elizabeth barbara susan jessica sarah karen lisa nancy betty margaret sandra "
      u"ashley "
      u"kimberly emily donna michelle carol amanda dorothy melissa deborah stephanie rebecca sharon laura cynthia "
      u"kathleen "
      u"amy angela shirley anna brenda pamela emma nicole helen samantha katherine christine debra rachel carolyn "
      u"janet "
      u"catherine maria heather diane ruth julie olivia joyce virginia victoria kelly lauren christina joan evelyn "
      u"judith "
      u"megan andrea cheryl hannah jacqueline martha gloria teresa ann sara madison frances kathryn janice jean "
      u"abigail "
      u"alice julia judy sophia grace denise amber doris marilyn danielle beverly isabella theresa diana natalie "
      u"brittany "
      u"charlotte marie kayla alexis lori ava mia chloe lily ella sophie amelia isla jane kate lucy "
      u"hans klaus jürgen wolfgang michael stefan andreas thomas peter frank uwe dieter günter horst manfred bernd "
      u"matthias markus tobias florian sebastian lukas jonas felix maximilian leon finn paul ben elias moritz niklas "
      u"ursula monika petra sabine claudia susanne andrea birgit karin gabriele heike stefanie julia lena laura lea "
      u"katharina johanna anja nina franziska jana greta frieda emilia mila clara "
      u"jean pierre michel philippe alain nicolas christophe françois patrick daniel bernard éric frédéric laurent "
      u"julien olivier sébastien thierry vincent antoine mathieu guillaume hugo louis gabriel arthur raphaël jules "
      u"marie nathalie isabelle sylvie catherine françoise christine monique valérie sandrine céline chantal camille "
      u"manon chloé léa inès juliette élodie aurélie émilie amélie sophie "
      u"josé antonio manuel francisco juan david javier carlos jesús miguel alejandro rafael pedro pablo ángel luis "
      u"sergio fernando jorge alberto diego álvaro adrián raúl enrique ramón andrés "
      u"carmen maría josefa isabel ana dolores pilar teresa rosa cristina marta lucía elena paula laura raquel "
      u"silvia beatriz patricia mercedes rocío alba sofía valentina daniela gabriela "
      u"priya rahul amit raj anil sunita deepak vijay ravi arjun wei li chen yuki hiroshi ahmed mohammed fatima ali "
      u"omar";

constexpr const char16_t* surnames
    = u"smith johnson williams brown jones garcia miller davis rodriguez martinez hernandez lopez gonzalez wilson "
      u"anderson thomas taylor moore jackson martin lee perez thompson white harris sanchez clark ramirez lewis "
      u"robinson "
      u"walker young allen king wright scott torres nguyen hill flores green adams nelson baker hall rivera campbell "
      u"mitchell carter roberts evans turner phillips parker collins edwards stewart morris murphy cook rogers morgan "
      u"cooper peterson reed bailey bell kelly howard ward cox richardson wood watson brooks bennett gray james hughes "
      u"price sanders myers long ross foster powell jenkins perry russell sullivan fisher henderson patel shah singh "
      u"müller schmidt schneider fischer weber meyer wagner becker schulz hoffmann schäfer koch bauer richter klein "
      u"wolf "
      u"schröder neumann schwarz zimmermann braun krüger hofmann hartmann lange schmitt werner krause meier lehmann "
      u"martin bernard dubois thomas robert richard petit durand leroy moreau simon laurent lefebvre michel garcia "
      u"david bertrand roux vincent fournier morel girard andré mercier dupont lambert bonnet françois martinez "
      u"garcía gonzález rodríguez fernández lópez martínez sánchez pérez gómez martín jiménez ruiz hernández díaz "
      u"moreno muñoz álvarez romero alonso gutiérrez navarro torres domínguez vázquez ramos gil ramírez serrano";

constexpr const char16_t* places
    = u"afghanistan albania algeria argentina australia austria belgium brazil bulgaria canada chile china colombia "
      u"croatia cuba cyprus denmark egypt england estonia ethiopia finland france germany ghana greece hungary iceland "
      u"india indonesia iran iraq ireland israel italy japan jordan kenya korea latvia lebanon lithuania luxembourg "
      u"malaysia malta mexico morocco nepal netherlands nigeria norway pakistan peru philippines poland portugal "
      u"romania russia scotland serbia singapore slovakia slovenia spain sweden switzerland syria thailand tunisia "
      u"turkey ukraine uruguay venezuela vietnam wales "
      u"deutschland frankreich spanien italien österreich schweiz england niederlande belgien polen "
      u"allemagne espagne italie suisse belgique autriche angleterre "
      u"alemania francia españa italia suiza bélgica inglaterra méxico perú "
      u"london paris berlin madrid rome vienna amsterdam brussels lisbon dublin prague warsaw budapest athens "
      u"stockholm "
      u"oslo copenhagen helsinki zurich geneva munich hamburg frankfurt cologne stuttgart düsseldorf dresden leipzig "
      u"hannover bremen nuremberg münchen köln wien zürich genf "
      u"lyon marseille toulouse nice nantes strasbourg bordeaux lille rennes montpellier "
      u"barcelona valencia seville sevilla bilbao málaga zaragoza granada "
      u"milan naples turin florence venice "
      u"manchester birmingham liverpool leeds glasgow edinburgh bristol cardiff belfast oxford cambridge "
      u"york boston chicago houston phoenix philadelphia dallas austin seattle denver atlanta miami detroit portland "
      u"toronto montreal vancouver ottawa sydney melbourne auckland tokyo beijing shanghai mumbai delhi bangalore "
      u"chennai kolkata singapore dubai cairo lagos nairobi johannesburg istanbul moscow "
      u"california texas florida bavaria bayern catalonia cataluña andalusia provence normandy brittany";

constexpr const char16_t* multiWordPlaces
    = u"new york|los angeles|san francisco|san diego|new jersey|new zealand|united states|united kingdom|south africa|"
      u"hong kong|buenos aires|mexico city|rio de janeiro|são paulo|las vegas|new delhi|saudi arabia|czech republic|"
      u"costa rica|sri lanka|frankfurt am main|la coruña|san sebastián|palma de mallorca|"
      u"vereinigte staaten|royaume-uni|états-unis|estados unidos|reino unido";

constexpr const char16_t* organizationSuffixes
    = u"inc inc. incorporated corp corp. corporation co co. company ltd ltd. limited llc llp plc gmbh ag kg se sa s.a. "
      u"sas sarl s.l. sl srl spa s.p.a. bv nv ab oy as group holdings partners bank university universität université "
      u"universidad institute foundation stiftung hospital clinic klinik associates consulting technologies systems "
      u"labs solutions";

constexpr const char16_t* personTitles
    = u"mr mr. mrs mrs. ms ms. miss dr dr. prof prof. sir madam herr frau m. mme mme. mlle monsieur madame sr sr. sra "
      u"sra. señor señora don doña";

constexpr const char16_t* placePrepositions = u"in from to at near nach aus bei en à de desde hacia";

// Capitalised words that start sentences or name things other than people and places.
constexpr const char16_t* capitalisedStopWords
    = u"the a an i we you he she it they this that these those my our your his her their its please thanks thank "
      u"hello hi dear hey yes no ok and or but if when while after before during since until because so then there "
      u"here what which who whom whose why how all any some each every many much more most other another such "
      u"monday tuesday wednesday thursday friday saturday sunday january february march april may june july august "
      u"september october november december today tomorrow yesterday mail email phone call card iban account "
      u"der die das ein eine und oder aber wir ich sie er es bitte danke liebe lieber sehr herr frau "
      u"le la les un une et ou mais nous je vous il elle merci bonjour cher chère "
      u"el los las una y o pero nosotros yo usted él ella gracias hola estimado estimada "
      u"ceo cto cfo team meeting project report invoice contract client customer manager director";

QSet<QString> wordSet(const char16_t* list)
{
    QSet<QString> set;
    for (const QString& w : QString::fromUtf16(list).split(u' ', Qt::SkipEmptyParts)) {
        set.insert(w);
    }
    return set;
}

struct Tables
{
    QSet<QString> given = wordSet(givenNames);
    QSet<QString> family = wordSet(surnames);
    QSet<QString> placeNames = [] {
        QSet<QString> set = wordSet(places);
        for (const QString& p : QString::fromUtf16(multiWordPlaces).split(u'|', Qt::SkipEmptyParts)) {
            set.insert(p);
        }
        return set;
    }();
    QSet<QString> orgSuffixes = wordSet(organizationSuffixes);
    QSet<QString> titles = wordSet(personTitles);
    QSet<QString> prepositions = wordSet(placePrepositions);
    QSet<QString> stop = wordSet(capitalisedStopWords);
};

const Tables& tables()
{
    static const Tables t;
    return t;
}

struct Word
{
    qsizetype start;
    qsizetype end;
    QString text;
    bool capitalised;
    /// The word follows a sentence end (or starts the text), where capitals say little.
    bool sentenceStart;
};

QList<Word> words(const QString& text)
{
    QList<Word> out;
    bool sentenceStart = true;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c.isLetterOrNumber()) {
            qsizetype j = i + 1;
            // Inner apostrophes, hyphens and the dot of abbreviations ("S.A.", "Dr.") stay in the word.
            while (j < text.size()) {
                const QChar d = text[j];
                if (d.isLetterOrNumber() || d.category() == QChar::Mark_NonSpacing) {
                    ++j;
                } else if ((d == u'\'' || d == u'-' || d == u'’') && j + 1 < text.size() && text[j + 1].isLetter()) {
                    j += 2;
                } else {
                    break;
                }
            }
            QString w = text.mid(i, j - i);
            // A dot right after a short word may belong to it (titles, "Inc.", "Co.").
            if (j < text.size() && text[j] == u'.' && tables().titles.contains(w.toLower() + u'.')) {
                ++j;
                w += u'.';
            } else if (j < text.size() && text[j] == u'.' && tables().orgSuffixes.contains(w.toLower() + u'.')) {
                ++j;
                w += u'.';
            }
            out.append({ i, j, w, c.isUpper(), sentenceStart });
            sentenceStart = false;
            i = j;
            continue;
        }
        if (c == u'.' || c == u'!' || c == u'?' || c == u'\n' || c == u':' || c == u';' || c == u'"' || c == u'(') {
            sentenceStart = true;
        }
        ++i;
    }
    return out;
}

bool onlySpacesBetween(const QString& text, qsizetype from, qsizetype to)
{
    if (to - from < 1 || to - from > 2) {
        return false;
    }
    for (qsizetype k = from; k < to; ++k) {
        if (text[k] != u' ' && !(text[k] == u'&' || text[k] == u'-')) {
            return false;
        }
    }
    return true;
}

} // namespace gazetteer

QList<NameToken> GazetteerLanguageTagger::nameTokens(const QString& text, const QString&) const
{
    using namespace gazetteer;
    const Tables& t = tables();
    const QList<Word> all = words(text);
    QList<NameToken> tokens;
    qsizetype i = 0;
    while (i < all.size()) {
        const Word& w = all[i];
        const QString lower = w.text.toLower();
        if (!w.capitalised || t.titles.contains(lower)) {
            ++i;
            continue;
        }
        // A run of capitalised words joined by single blanks (or "&", "-"): one candidate name.
        qsizetype j = i + 1;
        while (j < all.size() && all[j].capitalised && onlySpacesBetween(text, all[j - 1].end, all[j].start)
            && !t.titles.contains(all[j].text.toLower())) {
            ++j;
        }
        // Lower-case organisation suffixes ("gmbh") and connectors can also close a run.
        if (j < all.size() && onlySpacesBetween(text, all[j - 1].end, all[j].start)
            && t.orgSuffixes.contains(all[j].text.toLower()) && all[j].text.size() >= 2) {
            ++j;
        }
        QStringList parts;
        for (qsizetype k = i; k < j; ++k) {
            parts << all[k].text.toLower();
        }
        const QString joined = parts.join(u' ');
        const QString previous = i > 0 ? all[i - 1].text.toLower() : QString();
        const bool afterTitle
            = i > 0 && t.titles.contains(previous) && onlySpacesBetween(text, all[i - 1].end, w.start);
        const bool afterPreposition = i > 0 && t.prepositions.contains(previous);

        QList<NameTagHypothesis> hypotheses;
        if (j - i >= 2 && t.orgSuffixes.contains(parts.last())) {
            hypotheses = { { NameTag::organizationName, 0.9 } };
        } else if (t.placeNames.contains(joined)) {
            hypotheses = { { NameTag::placeName, afterPreposition ? 0.95 : 0.85 } };
        } else if (afterTitle) {
            hypotheses = { { NameTag::personalName, 0.92 } };
        } else if (j - i >= 2 && t.given.contains(parts.first()) && !t.stop.contains(parts.last())) {
            hypotheses = { { NameTag::personalName, 0.9 } };
        } else if (j - i >= 2 && t.family.contains(parts.last()) && !t.stop.contains(parts.first())) {
            hypotheses = { { NameTag::personalName, 0.8 } };
        } else if (j - i == 1 && t.given.contains(lower) && !t.stop.contains(lower)) {
            hypotheses = { { NameTag::personalName, w.sentenceStart ? 0.78 : 0.85 } };
        } else if (j - i >= 2 && afterPreposition && !w.sentenceStart && !t.stop.contains(parts.first())) {
            hypotheses = { { NameTag::placeName, 0.6 }, { NameTag::organizationName, 0.5 } };
        }
        if (!hypotheses.isEmpty()) {
            tokens.append({ w.start, all[j - 1].end, hypotheses });
        }
        i = j;
    }
    return tokens;
}

} // namespace corvane
