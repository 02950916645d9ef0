#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace corvane::detector {

/// What the lists say of the words of a person's name once it is found: which words in front of it are titles, which
/// of its words may stand for the person alone, and under which shorter forms a text may name them again. A
/// redactor that joins the forms of someone already met asks these, so that what is a name is decided here, over the
/// same lists the tagger reads. Stateless, so safe from any thread.
class NameFormReadings
{
public:
    /// Whether the word (with or without its full stop) is one of the titles written before a name.
    static bool isTitle(QStringView word);
    /// Whether the word is a title that is never a given name too ("Frau", "Herr", "M.", "Sra."), unlike "Don" or
    /// "Lord": such a word is never a form of a person, and a name it stands before is the name without it.
    static bool isTitleAlone(QStringView word);
    /// Whether a single word of a name may stand for the person alone: a given name or a family name the lists know
    /// ("Rose", "West"), or a word no dictionary has ("Okafor"). An ordinary word of the languages, German nouns
    /// included, that no list gives as a name ("Region", "Hause") is the word wherever it comes again, and a title is
    /// never a name.
    static bool isNameFormAlone(const QString& word);
    /// Whether the word is a family name the lists hold, one that is also an everyday word included ("Rivière"):
    /// a person met by it alone is named by their family name wherever it comes again.
    static bool isListedFamilyName(const QString& word);
    /// Whether the word is a listed given or family name with a genitive "s" ("Brandts", "Hannelores"), not a name of
    /// its own ending so ("Hannes").
    static bool isGenitiveOfAName(const QString& word);
    /// Where the particles written straight before `start` begin ("van der " before "Berg"): each a lower-case word the
    /// lists give surnames, a blank apart; `start` where none stands.
    static qsizetype particlesBefore(const QString& text, qsizetype start);
    /// Whether `word` is `name`, a name already met, with a genitive "s" ("Holloways" of "Holloway"), and no listed
    /// name of its own ending so ("Carlos" after "Carlo").
    static bool isGenitiveOfTheName(const QString& word, const QString& name);
    /// The name of a German genitive ("Hannelore" of "Hannelores"), to look up when the word itself is no known form.
    static std::optional<QString> genitiveStem(const QString& word);
    /// Whether a German genitive "s" written straight after the name as written ("Hannelore Brandts", "Roses Idee")
    /// is that name's: a name ending in a small letter other than "s".
    static bool takesAGenitiveS(const QString& name);
    /// Whether the word that ends at `end` in "s" is a plural before its verb ("Winters are long here"), not a name's
    /// genitive ("Winters Bericht", "Winters notes").
    static bool isPluralBeforeItsVerb(const QString& text, qsizetype end);

    /// Whether the word right before `start` (past blanks) is a title written before names ("Frau", "Mme", "Sr.").
    static bool followsATitle(const QString& text, qsizetype start);
    /// Whether `before` ends in a title and the blank after it ("Frau ", "Mrs. ").
    static bool endsWithATitle(QStringView before);

    /// The name without the titles in front of it and without an English possessive at its end, trimmed; with
    /// `keepTwoWords` a title that may be a given name too is taken only while at least two words stay ("Don Draper"
    /// keeps its given name, "Frau Brandt" is "Brandt").
    static QString bareName(QStringView name, bool keepTwoWords = false);
    /// The forms a text may name the person of `name` by besides the whole name as written: the name without its
    /// titles, every run of its words that starts and ends with a name word ("Rose", "Whitaker", "María José",
    /// "García López"), a surname with its particles ("van der Berg"), the initial of the given name with a surname
    /// ("R. Whitaker") and the given name with the initial of the next ("Rose W."). A name written all in lower case
    /// ("kwame osei") has the forms it has with its capitals.
    static QStringList shorterFormsOf(const QString& name);
    /// The forms of `name` that stand for the person only where the text gives them a person's part
    /// (`standsWhereAPersonStands`): the first of two family names that is also an ordinary word ("Peña" of "José
    /// Luis Peña Ortiz"), which most texts use as the word ("la peña del barrio").
    static QStringList formsWhereAPersonStandsOf(const QString& name);
    /// Whether the word at `[start, end)` stands where a person does: behind a title ("Sr. Peña"), asked or greeted
    /// before it, or doing what people do after it ("Peña dice que…"), with no determiner making it the word.
    static bool standsWhereAPersonStands(const QString& text, qsizetype start, qsizetype end);
    /// Whether the word at `[start, end)` was read as a place only for the preposition before it, one that leads to
    /// someone as often ("to", "for", "with", "à", "zu"), and no gazetteer holds it as a place: a form of someone met
    /// stands there as that person ("send the contract to Whitcombe"), where "the trip to Florence" keeps its town.
    static bool isAPlaceOnlyByItsPreposition(const QString& text, qsizetype start, qsizetype end);
    /// The family name of a full name: its last word once its titles are gone ("Osei" of "Mr. Frank Osei").
    static QString familyNameOf(const QString& name);
    /// The fullest form of the name without its given name: what a title stands before ("García López" of "Amparo
    /// García López").
    static QString surnameOf(const QString& name);

    /// The person's name in `found`, a value the tagger took for a person at `[start, end)` of `text`: past a title
    /// written in front ("M. Jean Dupont", "Frau Brandt"), which stays in clear as written, and past a German noun the
    /// tagger joined to a name ("aus dem Hause Schneider"), though after a title that noun is the given name ("Frau
    /// Sonne Albers"). The name ends where `found` does.
    static QString nameAfterItsTitles(const QString& text, qsizetype start, qsizetype end, const QString& found);
    /// How much of `found` the person's name is, when it ends in the noun a genitive owns ("Johannes Brandts
    /// Bericht"): the name without that noun; otherwise the whole.
    static qsizetype nameLengthIn(const QString& found);
    /// Whether `head`, the first word of a value whose rest is a person already met, opens the sentence rather than
    /// the name ("Según Amparo", "Laut Brandt"), while a given name the lists know opens the full name, word or not
    /// ("Pablo Robles" after "Sr. Robles").
    static bool isNoPartOfTheName(const QString& head);
};

} // namespace corvane::detector
