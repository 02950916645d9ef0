#pragma once

#include "detector/WordSet.h"
#include "platform/WordDictionary.h"
#include <QHash>

namespace corvane::detector {

/// The word lists shipped as resources: one entry per line, lower case, "#" starts a comment line.
WordSet readList(const QString& name);

/// The rules' own word lists: each file of resources/detector holds lists under a name in brackets, their words
/// parted by blanks over as many lines as they take, with "#" opening a comment line.
struct RuleLists
{
    QHash<QString, WordSet> byName;
    /// In the order the files give them.
    QStringList names;
};
RuleLists readRuleLists();

/// The rules' own word list of that name, from the lexicon's (read once, with it); an empty set, with a warning, for
/// a name no list has.
const WordSet& wordList(QStringView name);
/// The names asked of `wordList` that no shipped list has: none, unless a rule and the lists disagree.
QStringList missingWordLists();
/// The names of every shipped list of the rules, in the order the files give them.
QStringList wordListNames();

/// The abbreviated titles of the four languages, which are titles whatever the language a text is taken for, and
/// the family words that stand before a relative's given name as a title does ("Sra.", "Mme", "Mr.", "Tante").
const WordSet& titlesOfAnyLanguage();

/// The titles written before a person's name and no part of it ("Frau", "Mme", "Sr"), one a line as the list writes
/// them, without their full stop.
QStringList titlesBeforeNames();

/// Legal forms and words that end organisation names, as written (case matters: "AS" and "SE" are
/// forms, "as" and "se" are particles; "plc" is written in lower case too).
const WordSet& organizationSuffixes();

/// Words that make a name an institution's: "University of Bristol", "Hôpital Saint-Louis".
const WordSet& organizationHeads();

/// German joins the kind of a firm to its name: "Kreissparkasse", "Genossenschaftsbank"; `german` whether the text
/// is German, as English surnames end the same way ("Marchbank", "Fairservice").
bool isOrganizationHead(const WordKey& lower, bool german);

/// Every word the rules know, read once from the program's resources: the gazetteers of names and places and the
/// rules' own word lists. Nothing in it changes once read, so any thread may ask it.
struct Lexicon
{
    /// The rules' own lists, which `wordList` asks by name.
    RuleLists rules = readRuleLists();
    /// Given names that only the lists of births abroad, of names given in other countries or the romanisations of
    /// Chinese and Korean names hold, and no dictionary: families' names from many origins, read as given names where a
    /// name's place asks for one, while the rules for names no list knows read them still.
    /// Chinese and Korean given names as their romanisations spell them.
    NameSet eastAsian = readList(u"given-names-east-asia.txt"_qs);
    NameSet abroad = readList(u"given-names-europe.txt"_qs)
                         .unite(eastAsian)
                         .unite(readList(u"given-names-proper.txt"_qs))
                         .unite(readList(u"given-names-faker.txt"_qs));
    NameSet givenWords = readList(u"given-names-words.txt"_qs);
    NameSet commonGiven = readList(u"given-names.txt"_qs);
    /// Less common given names: alone at the start of a sentence or a quotation they are more often
    /// a product's or a project's name ("Orion launch") than someone's. A name the common list holds too is
    /// common, whatever other list also has it.
    NameSet rareGiven = [this] {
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
    NameSet given = WordSet(commonGiven).unite(givenWords).unite(rareGiven);
    NameSet family = readList(u"surnames.txt"_qs).unite(readList(u"surnames-more.txt"_qs));
    /// Family names that are also everyday words ("Brand", "Rivière"), which the list above leaves out: someone's
    /// only where the sentence gives them a person's part.
    NameSet familyWords = readList(u"surnames-words.txt"_qs);
    /// The towns of the general gazetteer, whose single words are a weaker sign than the lists above: many are
    /// also someone's name or a firm's, so they are read as towns only where nothing else a run says names it.
    WordSet worldPlaces = readList(u"places-world.txt"_qs);
    WordSet places = [this] {
        // Foreign towns and countries as the text's language names them ("Francfort", "Múnich"), which no
        // gazetteer of the places themselves holds.
        WordSet all = readList(u"places.txt"_qs)
                          .unite(readList(u"places-more.txt"_qs))
                          .unite(readList(u"places-exonyms.txt"_qs));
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

const Lexicon& lexicon();

/// "St.", "Hann.": the abbreviated first words of the places in the gazetteers ("hann. münden"), whose full
/// stop ends no sentence.
const WordSet& placeAbbreviations();

inline bool isPlaceAbbreviation(const WordKey& lower)
{
    return placeAbbreviations().contains(lower);
}

} // namespace corvane::detector
