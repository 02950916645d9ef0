#pragma once

#include "detector/Finding.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <vector>

namespace corvane::detector {

/// Finds the given names that are also common words ("Hope", "Grace", "Dolores", "Rose") where the sentence
/// gives them a person's part: the subject of what a person does ("Hope sent the draft"), the one asked or
/// told ("Ask Grace whether…", "dile a Dolores"), or one of two people joined ("Dolores y Marta") or listed with
/// a comma before another ("Rose, Hope and Bill"). A listed given name with a German genitive before a word
/// ("Hannelores draft") and a family name after a group's word ("Team Hoffmann") are people too. Elsewhere
/// ("Hope this helps", "a grace period", "los dolores de cabeza") the word stays the word. The words it reads
/// and the names it looks for are lists shipped with the program, read once.
///
/// Immutable once built, so safe to read from any thread.
class PersonRoleCues
{
public:
    /// The cues read from the lists built into the program.
    static const PersonRoleCues& shipped();

    /// Adds to `out` each such name the text gives a person's part, where no name the tagger keeps covers it yet.
    void addGivenNamesInRoles(const QString& text, QList<NameToken>& out) const;

    /// Whether `word`, after a sentence's first word that may be a name, makes that word the word ("Will
    /// you…", "Hope this helps").
    bool makesOpeningAWord(QStringView word) const;
    /// Whether `word` opens a sentence before a name without being part of it ("Según", "Laut", "Selon").
    bool isOpenerBeforeAName(QStringView word) const;
    /// Whether `word` joins two people's names ("and", "und", "y").
    bool isJoiner(QStringView word) const;
    /// Whether the words around `[start, end)`, a given name that is also a common word, make it the word: a
    /// determiner before it ("the Bill", "der Region") or a link to a capitalised word after it ("Bill of
    /// Materials").
    bool makesTheWord(const QString& text, qsizetype start, qsizetype end) const;

    /// Whether the words after a name no dictionary or list has, ending at `end`, give it a person's part where a
    /// program's or a product's name would not stand: what only people do, in any form ("Osei agrees", "Calloway
    /// want it"), a helper verb before a person's verb, "to" and a verb as action items write it ("Whitfield to
    /// update"), or its bearer naming themselves ("Ibanez here again"); with `listed`, a name the lists give someone,
    /// whatever a person does ("Kowalczyk sent the draft").
    bool givesAFamilyNameAPersonsPart(const QString& text, qsizetype end, bool listed) const;
    /// Whether the words around `[start, end)`, a word that may be a name, give it a person's part: asked, told or
    /// greeted before it ("tell iris", "dile a Rosa", "hi iris"), a person's verb after it ("iris wants", "Rose hat
    /// gesagt"), signing a message after its sign-off ("thx, iris"), or its bearer naming themselves as a clause
    /// of its own ("hi tom, brand here.").
    bool givesAPersonsPart(const QString& text, qsizetype start, qsizetype end) const
    {
        return isAskedBefore(text, start) || isPersonsVerbAfter(text, end) || isGreetedOrSigned(text, start, end)
            || isNamingThemselves(text, start, end) || isAskedOfInAQuestion(text, start, end);
    }

private:
    PersonRoleCues();

    bool isPersonsVerbAfter(const QString& text, qsizetype end) const;
    bool isAskedBefore(const QString& text, qsizetype start) const;
    /// Whether `[start, end)` is greeted before a comma or the line's end ("hi iris,"), or ends its line after a
    /// sign-off and its comma ("thx, iris").
    bool isGreetedOrSigned(const QString& text, qsizetype start, qsizetype end) const;
    /// Whether `[start, end)` opens its clause and is followed by what its bearer writes of themselves and the
    /// clause's end ("brand here.", "Rose aquí, ¿qué tal?"), and not "we sell the brand here.".
    bool isNamingThemselves(const QString& text, qsizetype start, qsizetype end) const;
    /// Whether `[start, end)` is the subject of a question that asks what a person does ("does sommer agree",
    /// "what did winter say").
    bool isAskedOfInAQuestion(const QString& text, qsizetype start, qsizetype end) const;

    QSet<QString> m_names;
    /// The shapes (`nameShape`) of `m_names`, one bit each: most capitalised words of a text are no given name,
    /// and their shape tells most of them apart without lowering the word and looking it up.
    std::vector<quint64> m_nameShapes;
    QSet<QString> m_verbs;
    QSet<QString> m_baseVerbs;
    QSet<QString> m_selfNaming;
    QSet<QString> m_thinking;
    QSet<QString> m_auxiliaries;
    QSet<QString> m_beforeVerbs;
    QSet<QString> m_signOffs;
    QSet<QString> m_questionAuxiliaries;
    QSet<QString> m_questionedVerbs;
    QSet<QString> m_greetings;
    QSet<QString> m_asking;
    QSet<QString> m_to;
    QSet<QString> m_joiners;
    QSet<QString> m_determiners;
    QSet<QString> m_afterOpening;
    QSet<QString> m_phraseLinks;
    /// The words of groups named after someone ("team", "familie"), and the letters they end with.
    QSet<QString> m_groups;
    QSet<QChar> m_groupEndings;
    QSet<QString> m_openers;
    QSet<QString> m_fixed;
};

} // namespace corvane::detector
