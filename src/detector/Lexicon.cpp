#include "detector/Lexicon.h"

#include "detector/WordListFile.h"
#include "platform/WordDictionary.h"

#include <QDir>
#include <QMutex>

namespace corvane::detector {

WordSet readList(const QString& name)
{
    WordSet entries;
    for (const QString& entry : WordListFile(u":/gazetteer/"_qs + name).lines()) {
        entries.insert(entry);
    }
    return entries;
}

RuleLists readRuleLists()
{
    RuleLists read;
    const QDir folder(u":/detector"_qs);
    for (const QString& fileName : folder.entryList({ u"*.txt"_qs }, QDir::Files, QDir::Name)) {
        const WordListFile file(folder.filePath(fileName));
        for (const QString& name : file.sectionNames()) {
            if (read.byName.contains(name)) {
                qWarning("detector word list %s is named twice", qPrintable(name));
            }
            read.names.append(name);
            read.byName[name].unite(file.wordSet(name));
        }
    }
    return read;
}

namespace {

/// The names asked that no list has, kept apart from the lexicon, which never changes once read.
struct MissingLists
{
    QMutex lock;
    QStringList names;
};

MissingLists& missingLists()
{
    static MissingLists missing;
    return missing;
}

} // namespace

const WordSet& wordList(QStringView name)
{
    const RuleLists& lists = lexicon().rules;
    const auto found = lists.byName.constFind(name.toString());
    if (found != lists.byName.cend()) {
        return *found;
    }
    qWarning("detector word list %s is missing", qPrintable(name.toString()));
    MissingLists& missing = missingLists();
    const QMutexLocker lock(&missing.lock);
    missing.names.append(name.toString());
    static const WordSet none;
    return none;
}

QStringList missingWordLists()
{
    MissingLists& missing = missingLists();
    const QMutexLocker lock(&missing.lock);
    return missing.names;
}

QStringList wordListNames()
{
    return lexicon().rules.names;
}

const WordSet& titlesOfAnyLanguage()
{
    static const WordSet& titles = wordList(u"persons.titlesOfAnyLanguage");
    return titles;
}

QStringList titlesBeforeNames()
{
    return WordListFile(u":/detector/persons.txt"_qs).section(u"persons.titlesBeforeNames"_qs);
}

const WordSet& organizationSuffixes()
{
    static const WordSet set = wordList(u"reading.organizationSuffixes");
    return set;
}

const WordSet& organizationHeads()
{
    static const WordSet set = wordList(u"reading.organizationHeads");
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

} // namespace corvane::detector
