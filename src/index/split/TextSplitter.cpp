#include "index/split/TextSplitter.h"

#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "index/document/DocumentManager.h"

#include <algorithm>

namespace corvane {

TextSplitter::TextSplitter(qsizetype chunk_size, qsizetype chunk_overlap, QStringList separators)
    : _chunk_size(chunk_size)
    , _chunk_overlap(chunk_overlap)
{
    Q_UNUSED(separators);
}

QStringList TextSplitter::_split_text_with_regex(
    const QString& text, const QString& separator, bool keepSeparator) const
{
    if (separator.isEmpty()) {
        return { text };
    }
    QStringList pieces = text.split(separator, Qt::KeepEmptyParts);
    if (keepSeparator) {
        for (qsizetype i = 1; i < pieces.size(); ++i) {
            pieces[i].prepend(separator);
        }
    }
    return pieces;
}

QString TextSplitter::_join_docs(const QStringList& pieces, const QString& separator)
{
    return pieces.join(separator).trimmed();
}

QStringList TextSplitter::_merge_splits(const QStringList& pieces, const QString& separator) const
{
    QList<qsizetype> lengths;
    lengths.reserve(pieces.size());
    for (const QString& piece : pieces) {
        lengths.append(graphemeCount(piece));
    }
    return mergeCounted(pieces, lengths, separator);
}

QStringList TextSplitter::mergeCounted(
    const QStringList& pieces, const QList<qsizetype>& lengths, const QString& separator) const
{
    const qsizetype sepLen = graphemeCount(separator);
    QStringList chunks;
    // The current chunk is the window [first, end) of `pieces`; `total` is its joined length.
    qsizetype first = 0;
    qsizetype end = 0;
    qsizetype total = 0;
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        const qsizetype len = lengths[i];
        const qsizetype extra = end > first ? sepLen : 0;
        if (total + len + extra > _chunk_size) {
            if (total > _chunk_size) {
                print(QStringLiteral("Created a chunk of size ") + QString::number(total)
                    + QStringLiteral(",\nwhich is longer than the specified ") + QString::number(_chunk_size));
            }
            if (end > first) {
                chunks.append(_join_docs(pieces.mid(first, end - first), separator));
                // `extra` keeps the value it had before any piece was dropped: the overlap kept is
                // judged against the chunk the incoming piece would have joined.
                while (end > first && (total > _chunk_overlap || (total + len + extra > _chunk_size && total > 0))) {
                    total -= lengths[first] + (end - first > 1 ? sepLen : 0);
                    ++first;
                }
            }
        }
        total += len + (end > first ? sepLen : 0);
        if (end == first) {
            first = i;
        }
        end = i + 1;
    }
    chunks.append(_join_docs(pieces.mid(first, end - first), separator));
    return chunks;
}

QStringList TextSplitter::split_text(const QString& text) const
{
    Q_UNUSED(text);
    return {};
}

DocumentList TextSplitter::split_documents(const DocumentList& documents) const
{
    DocumentList out;
    for (const Document& document : documents) {
        for (const QString& chunk : split_text(document.text())) {
            Document made;
            made.id = newChunkId();
            made.content.page_content = chunk;
            made.content.metadata = document.content.metadata;
            out.append(std::move(made));
        }
    }
    return out;
}

QStringList CharacterTextSplitter::split_text(const QString& text) const
{
    const QString separator = QStringLiteral("\n\n");
    return _merge_splits(_split_text_with_regex(text, separator), separator);
}

QStringList RecursiveCharacterTextSplitter::defaultSeparators()
{
    return { QStringLiteral("\n\n"), QStringLiteral("\n"), QStringLiteral(" "), QString() };
}

RecursiveCharacterTextSplitter::RecursiveCharacterTextSplitter(
    qsizetype chunk_size, qsizetype chunk_overlap, QStringList separators)
    : TextSplitter(chunk_size, chunk_overlap)
    , m_separators(std::move(separators))
{ }

QStringList RecursiveCharacterTextSplitter::split_text(const QString& text) const
{
    return _split_text(text, m_separators);
}

QStringList RecursiveCharacterTextSplitter::_split_text(const QString& text, const QStringList& separators) const
{
    if (separators.isEmpty()) {
        return { text };
    }
    print("separators used", separators.size());
    QString chosen = separators.last();
    QStringList finer;
    for (qsizetype i = 0; i < separators.size(); ++i) {
        const QString& candidate = separators[i];
        if (candidate.isEmpty()) {
            chosen = candidate;
            break;
        }
        if (text.contains(candidate)) {
            chosen = candidate;
            finer = separators.mid(i + 1);
            print("text contains", graphemeCount(candidate), "new_separators", finer.size());
            break;
        }
    }
    print("separator", chosen);

    // A separator that holds a word ("\nclass ", "\nfunction ") is part of the text: it starts the
    // piece that follows it, or a cut would take the word out of every chunk.
    const bool keepsWord = std::any_of(chosen.begin(), chosen.end(), [](QChar c) { return c.isLetterOrNumber(); });
    const QStringList pieces = _split_text_with_regex(text, chosen, keepsWord);
    const QString joiner = keepsWord ? QString() : chosen;
    print("splits count", pieces.size(), "\n\n");

    QStringList final;
    QStringList good;
    QList<qsizetype> goodLengths;
    auto flushGood = [&] {
        final.append(mergeCounted(good, goodLengths, joiner));
        good.clear();
        goodLengths.clear();
    };
    for (const QString& piece : pieces) {
        const qsizetype length = graphemeCount(piece);
        if (length < _chunk_size) {
            good.append(piece);
            goodLengths.append(length);
            continue;
        }
        if (!good.isEmpty()) {
            flushGood();
        }
        if (!finer.isEmpty()) {
            final.append(_split_text(piece, finer));
        } else if (length <= maxCharacterLimit) {
            final.append(piece);
        } else {
            print(QStringLiteral("Warning: String of length ") + QString::number(length)
                + QStringLiteral(" exceeds character limit of ") + QString::number(maxCharacterLimit)
                + QStringLiteral(". Force splitting into chunks."));
            const QStringList cut = graphemeChunks(piece, maxCharacterLimit);
            final.append(cut);
            print(QStringLiteral("Split into ") + QString::number(cut.size()) + QStringLiteral(" chunks"));
        }
    }
    if (!good.isEmpty()) {
        flushGood();
    }
    return final;
}

} // namespace corvane
