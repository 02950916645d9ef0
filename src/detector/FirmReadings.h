#pragma once

#include "detector/Finding.h"
#include "detector/WordSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace corvane::detector {

class WordListFile;

/// Firms told by how their name is written beside its legal form, its address or its field, and where they are
/// named again: each reading takes what the names, patterns and labels found in a text and adds the firms those
/// findings, taken together, show. Nothing in it changes once read, so any thread may ask it.
class FirmReadings
{
public:
    /// The readings over the lists built into the program, read once.
    static const FirmReadings& shipped();
    explicit FirmReadings(const WordListFile& lists);

    /// A firm whose legal form follows its name after a comma: the capitalised words before the comma, and any name
    /// found over them, become one organisation that ends with the form. The merge that follows keeps it over the
    /// pieces.
    void addWithLegalFormAfterComma(const QString& text, QList<Finding>& found) const;
    /// A name written directly before an address and set off from it by a comma or a dot ("Morrow Guest House, 14
    /// Esplanade", "Huellitas · Calle Hortaleza 58") is whose address it is.
    void addBeforeTheirAddress(const QString& text, QList<Finding>& found) const;
    /// What a firm's field holds up to its first comma, dot or bracket is the firm's name ("Bill to: Realign, Suite
    /// 2"), however common its words.
    void addInTheirField(const QString& text, QList<Finding>& found) const;
    /// A firm found once is the same firm where its name stands again in the same text.
    void addNamedAgain(const QString& text, QList<Finding>& found) const;

private:
    bool isVenueNameJoiner(QStringView word) const
    {
        return m_venueNameJoiners.contains(word) || m_nameJoiners.contains(word);
    }
    bool followsDeterminer(const QString& text, qsizetype at) const;

    /// The longer of two forms that begin alike first, so that "S.L.U." is not read as "S.L.".
    QStringList m_legalForms;
    /// The letters the forms open with: a text's commas are followed by far more words than forms.
    std::vector<bool> m_legalFormOpenings = std::vector<bool>(0x10000);
    bool m_emptyLegalForm = false;
    WordSet m_nameJoiners;
    WordSet m_venueNameJoiners;
    WordSet m_venueArticles;
    WordSet m_buildingWords;
    QStringList m_fieldLabels;
    WordSet m_determiners;
};

} // namespace corvane::detector
