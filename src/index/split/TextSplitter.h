#pragma once

#include "index/document/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace corvane {

/// Cuts parsed text into chunks of bounded length. Every length here is counted in user-perceived
/// characters (extended grapheme clusters), so "\r\n" or a letter with its combining marks is one.
///
/// The base class holds the shared parameters and the merge step; its own `split_text` gives no
/// chunk. Nothing is validated at creation: any size and overlap are taken as given.
class TextSplitter
{
public:
    /// The longest piece the recursive split keeps whole when no finer separator is left.
    static constexpr qsizetype maxCharacterLimit = 30000;

    TextSplitter(qsizetype chunk_size, qsizetype chunk_overlap, QStringList separators = {});
    virtual ~TextSplitter() = default;

    qsizetype chunkSize() const { return _chunk_size; }
    qsizetype chunkOverlap() const { return _chunk_overlap; }

    /// The pieces between the occurrences of `separator` (plain substring, left to right), empty
    /// pieces kept; an empty separator, or none found, gives the whole text as one piece. With
    /// `keepSeparator`, every piece after the first starts with the separator it was cut at.
    QStringList _split_text_with_regex(const QString& text, const QString& separator, bool keepSeparator = false) const;
    /// The pieces joined with `separator`, trimmed of whitespace at both ends.
    static QString _join_docs(const QStringList& pieces, const QString& separator);
    /// Packs consecutive pieces greedily into chunks of at most the chunk size, keeping up to the
    /// overlap from the end of one chunk at the start of the next. A piece longer than the chunk
    /// size becomes a chunk of its own. Always gives at least one chunk (possibly empty).
    QStringList _merge_splits(const QStringList& pieces, const QString& separator) const;

    virtual QStringList split_text(const QString& text) const;
    /// One new chunk per piece of each document's text, with a fresh id and the document's source
    /// and context; hashes empty, positions 0.
    DocumentList split_documents(const DocumentList& documents) const;

protected:
    /// `_merge_splits` with the pieces' lengths already counted (same order, same size).
    QStringList mergeCounted(
        const QStringList& pieces, const QList<qsizetype>& lengths, const QString& separator) const;

    qsizetype _chunk_size;
    qsizetype _chunk_overlap;
};

/// Splits on blank lines only and merges the paragraphs; never cuts inside a paragraph.
class CharacterTextSplitter : public TextSplitter
{
public:
    using TextSplitter::TextSplitter;
    QStringList split_text(const QString& text) const override;
};

/// The splitter the parsers use: tries its separators in order, recursing into pieces that are too
/// long with the finer separators, and cuts a separator-free run over 30,000 characters blindly.
class RecursiveCharacterTextSplitter : public TextSplitter
{
public:
    static QStringList defaultSeparators();

    RecursiveCharacterTextSplitter(
        qsizetype chunk_size, qsizetype chunk_overlap, QStringList separators = defaultSeparators());

    const QStringList& separators() const { return m_separators; }
    void setSeparators(QStringList separators) { m_separators = std::move(separators); }

    QStringList split_text(const QString& text) const override;
    /// `separators` must hold at least one entry; an empty list gives the text back as it is.
    QStringList _split_text(const QString& text, const QStringList& separators) const;

private:
    QStringList m_separators;
};

} // namespace corvane
