#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace corvane {

struct DocumentMetadata
{
    /// The path or key of the document the chunk came from.
    QString source;
    /// The context trail stored with the chunk (section headings and the like); absent when none.
    std::optional<QString> context;

    bool operator==(const DocumentMetadata&) const = default;
};

struct DocumentContent
{
    QString page_content;
    DocumentMetadata metadata;

    bool operator==(const DocumentContent&) const = default;
};

/// One chunk of a brain. Retrieval sets the scores; an `absoluteScore` above 0 marks a relevant chunk.
struct Document
{
    QString id;
    DocumentContent content;
    QString md5;
    float similarityScore = 0;
    float relevanceScore = 0;
    float absoluteScore = 0;
    /// The chunk's ordinal within its document.
    qint64 position = 0;
    bool isPartOfSegment = false;
    QString segmentID;

    bool operator==(const Document&) const = default;

    const QString& text() const { return content.page_content; }
    const QString& source() const { return content.metadata.source; }
    /// The context, or "" when the chunk has none.
    QString contextText() const { return content.metadata.context.value_or(QString()); }
};

using DocumentList = QList<Document>;

/// Asks the processor for the lines a copy of `document` reads and writes: the chunk itself, then
/// the count of each of its strings, which the copy takes a reference on. Read after a vector scan,
/// which leaves nothing else in the caches, each of them is otherwise a wait of its own.
inline void prefetchCopy(const Document& document)
{
    const auto header = [](const QString& text) {
        // The count sits in the 16 bytes before the characters.
        __builtin_prefetch(reinterpret_cast<const void*>(reinterpret_cast<quintptr>(text.constData()) - 16));
    };
    header(document.id);
    header(document.content.page_content);
    header(document.md5);
    header(document.content.metadata.source);
    if (document.content.metadata.context) {
        header(*document.content.metadata.context);
    }
}

/// `prefetchCopy` for each of `documents`, their own lines asked for first, all at once.
inline void prefetchCopies(const DocumentList& documents)
{
    for (const Document& document : documents) {
        __builtin_prefetch(&document);
        __builtin_prefetch(reinterpret_cast<const char*>(&document) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(&document) + 128);
    }
    for (const Document& document : documents) {
        prefetchCopy(document);
    }
}

} // namespace corvane
