#pragma once

#include "text/AttributedText.h"

#include <QList>
#include <QString>

#include <vector>

namespace corvane {

/// One word-level change between two texts.
struct WordChange
{
    enum class Kind
    {
        Insert,
        Delete,
        Replace,
    };
    Kind kind = Kind::Insert;
    /// Position in the old word list (deletions, replacements) or the new one (insertions).
    int index = 0;
    /// The inserted or deleted word; for a replacement the new word.
    AttributedText word;
    /// For a replacement, the word it replaces.
    AttributedText oldWord;
};

/// The words `getDiff` compares: the text trimmed, read as Markdown and cut at every blank (a run
/// of blanks leaves empty words; a line break stays inside its word).
QList<AttributedText> diffWords(const QString& text);

/// The word changes that turn `oldText` into `newText` (both read as Markdown and split at
/// blanks), by minimal edit distance, in text order. Attributes count: a word that only became
/// bold is a replacement.
std::vector<WordChange> getDiff(const QString& oldText, const QString& newText);

} // namespace corvane
