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

} // namespace corvane
