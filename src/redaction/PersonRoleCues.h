#pragma once

#include "redaction/PIIEntityType.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <vector>

namespace corvane {

/// Finds the given names that are also common words ("Hope", "Grace", "Dolores", "Rose") where the sentence
/// gives them a person's part: the subject of what a person does ("Hope sent the draft"), the one asked or
/// told ("Ask Grace whether…", "dile a Dolores"), or one of two people joined ("Dolores y Marta"). Elsewhere
/// ("Hope this helps", "a grace period", "los dolores de cabeza") the word stays the word. The words it reads
/// and the names it looks for are lists shipped with the program, read once.
///
/// Immutable once built, so safe to read from any thread.
class PersonRoleCues
{
public:
    /// The cues read from the lists built into the program.
    static const PersonRoleCues& shipped();

    /// Adds to `found` each such name the text gives a person's part, where nothing found covers it yet.
    void addGivenNamesInRoles(const QString& text, QList<DetectedPIIEntity>& found) const;

    /// Whether `word`, after a sentence's first word that may be a name, makes that word the word ("Will
    /// you…", "Hope this helps").
    bool makesOpeningAWord(QStringView word) const;
    /// Whether `word` opens a sentence before a name without being part of it ("Según", "Laut", "Selon").
    bool isOpenerBeforeAName(QStringView word) const;

private:
    PersonRoleCues();

    bool isPersonsVerbAfter(const QString& text, qsizetype end) const;
    bool isAskedBefore(const QString& text, qsizetype start) const;

    /// Whether a name of `m_names` may be `lowered`, from its first two units and its length alone: most
    /// capitalised words are none, and are told so before they are lowered and looked up.
    bool mayBeName(char16_t first, char16_t second, qsizetype length) const
    {
        const std::size_t bit = nameShape(first, second, length);
        return (m_nameShapes[bit >> 6] >> (bit & 63)) & 1;
    }
    static std::size_t nameShape(char16_t first, char16_t second, qsizetype length)
    {
        return (std::size_t(first & 0x7f) << 12) | (std::size_t(second & 0x7f) << 5)
            | std::size_t(std::min<qsizetype>(length, 31));
    }

    QSet<QString> m_names;
    std::vector<quint64> m_nameShapes = std::vector<quint64>((std::size_t(1) << 19) / 64, 0);
    QSet<QString> m_verbs;
    QSet<QString> m_auxiliaries;
    QSet<QString> m_asking;
    QSet<QString> m_to;
    QSet<QString> m_joiners;
    QSet<QString> m_determiners;
    QSet<QString> m_afterOpening;
    QSet<QString> m_openers;
    QSet<QString> m_fixed;
};

} // namespace corvane
