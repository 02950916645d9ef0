#pragma once

#include <QString>
#include <QStringView>

namespace corvane::detector {

class PersonRoleCues;

/// Whether a form of someone already met, found again in a text, is meant as the ordinary word it also is: "the
/// rose garden" after "Rose Whitaker", "Will you send it?" after "Will Turner", "the Bill of Materials" after "Bill
/// Okafor". The tagger decides this for the names it finds; a redactor that looks for the forms it has met asks the
/// same lists here, so that what is a name is decided in one place. Immutable once built, so safe from any thread.
class OrdinaryWordReadings
{
public:
    /// The readings over the dictionaries and lists built into the program.
    static const OrdinaryWordReadings& shipped();

    /// Whether `[at, end)` of `text`, a form of the name `original`, is written as the user's word: a name met
    /// capitalised and written again all in lower case, every word of it a word the dictionaries spell so ("will
    /// do" after "Will"), where the sentence gives it no person's part; or a name only ever seen in lower case (a
    /// home folder's "mark") met in prose rather than in a path.
    /// With `aPerson`, the name is a person's, whom the words around may make the one met ("dass marchand morgen
    /// kommt", "Noted: carmen."); with `familyName` too, the form is that person's family name, which a preposition
    /// names bare ("a note from smith").
    bool writtenAsTheWord(
        const QString& text, qsizetype at, qsizetype end, const QString& original, bool aPerson, bool familyName) const;
    /// Whether the words around `[at, end)`, one word of a known person, make it the word where it stands: at a
    /// sentence's start, where a capital says nothing ("Can we…" after "Can Bill", "Hope this helps"), unless it is
    /// the person's family name or the dictionaries know it only as a name; or after a determiner or before "of"
    /// and a capitalised word ("the Bill of Materials", "der Region"); or in a list the sentence says names a kind of
    /// thing ("Faith, Hope and Charity are the three virtues") after someone called Hope.
    bool meansTheWordHere(const QString& text, qsizetype at, qsizetype end, bool familyNameOfAKnownPerson) const;
    /// Whether `[at, end)`, a shorter form of a known person, stands for someone else or for a word: in lower case
    /// it is the word unless the sentence gives it a person's part ("tell iris"), or opens a name no dictionary
    /// has; capitalised before another name ("Rose Miller") it opens the name of someone not yet met. A `familyName`
    /// is the person's where a preposition names it bare, as `writtenAsTheWord` reads it.
    bool standsForAnother(const QString& text, qsizetype at, qsizetype end, bool familyName) const;

    /// A word the dictionaries know in lower case and not as a name ("Según", "Laut", "Selon").
    bool isCommonWord(QStringView word) const;
    /// Whether `word` opens a sentence before a name without being part of it ("Según", "Laut", "Selon").
    bool isOpenerBeforeAName(QStringView word) const;
    /// Whether `word` is a German noun written without an article, which after a title is a given name ("Frau
    /// Sonne Albers") and elsewhere the noun.
    bool isBareGermanNoun(QStringView word) const;
    /// Whether a value the tagger took for a name is a word of files, pictures and keys ("Screenshot", "Esc"),
    /// which prompts about files and keyboards write capitalised.
    bool namesAFileOrAKey(QStringView value) const;

private:
    OrdinaryWordReadings();

    bool opensASentenceAsTheWord(const QString& text, qsizetype at, qsizetype end, bool familyName) const;

    const PersonRoleCues& m_cues;
};

} // namespace corvane::detector
