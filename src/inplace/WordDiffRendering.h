#pragma once

#include "text/AttributedText.h"
#include "text/WordDiff.h"

#include <QList>
#include <QString>

#include <vector>

namespace corvane::inplace {

/// One place of the merged word list that shows a rewrite: every old word stays (a deleted one
/// struck through) and every new word is added where it belongs.
struct DiffWord
{
    enum class Kind
    {
        Unchanged,
        Deleted,
        Inserted,
        Replaced,
    };
    Kind kind = Kind::Unchanged;
    /// The old word (unchanged, deleted, replaced) or the inserted word.
    AttributedText word;
    /// For a replacement, the word that replaced it.
    AttributedText replacement;
    bool operator==(const DiffWord&) const = default;
};

/// The old words with `changes` applied in order, as `getDiff` makes them: deletions and
/// replacements count positions in the old list, insertions in the new one, all in text order.
/// A change whose place falls outside the list is skipped; a skipped deletion still moves the
/// later insertions along, as a struck word would. Pure.
QList<DiffWord> mergeWordChanges(const QList<AttributedText>& oldWords, const std::vector<WordChange>& changes);

/// The words a merged list reads as once the rewrite is applied: unchanged and inserted words
/// and the new side of each replacement, deleted words left out.
QList<AttributedText> rewrittenWords(const QList<DiffWord>& merged);

/// How a piece of the shown comparison looks; the view gives each its colour and font.
enum class DiffRunStyle
{
    /// An old word kept as it was, in its own attributes.
    Unchanged,
    /// A deleted word or the old side of a replacement: struck through, in red.
    Removed,
    /// An inserted word, in green.
    Inserted,
    /// The new side of a replacement, in purple.
    Replacement,
    /// The blank between the two sides of a replacement.
    InnerSpace,
    /// The blank between two words.
    Separator,
    /// The blank after a struck word: struck as well, so a run of deletions reads as one.
    StruckSeparator,
};

struct StyledRun
{
    QString text;
    DiffRunStyle style = DiffRunStyle::Unchanged;
    /// The word's own look from the Markdown (bold, italic, link); plain for blanks and removed words.
    TextAttributes attributes;
    bool operator==(const StyledRun&) const = default;
};

/// The comparison the diff window shows: the merged words joined by single blanks, a blank struck
/// after a struck word, empty words adding nothing (so a run of blanks shows as one), and no blank
/// at either end. A replacement whose two words have the same characters (only their look
/// changed) shows as the old word. Pure.
QList<StyledRun> renderDiff(const QList<AttributedText>& oldWords, const std::vector<WordChange>& changes);

/// The runs' characters in order, as the view shows them.
QString plainText(const QList<StyledRun>& runs);

} // namespace corvane::inplace
