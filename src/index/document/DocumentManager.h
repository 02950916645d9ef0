#pragma once

#include "index/document/Document.h"

#include <optional>

namespace corvane {

/// A brain's chunk store: the chunk list in store order. The segment extractors only ask it for the
/// chunks of a position range, to fill the holes of a cluster.
class DocumentManager
{
public:
    DocumentManager() = default;
    explicit DocumentManager(DocumentList documents);
    virtual ~DocumentManager() = default;

    const DocumentList& documents() const { return m_documents; }
    void setDocuments(DocumentList documents) { m_documents = std::move(documents); }

    /// Copies, in store order, of every chunk whose position lies in [start, end] and, when `path` is
    /// given, whose source equals it. Empty when none match. Scans the whole list; changes nothing.
    virtual DocumentList findDocumentsInPositionRange(
        qint64 start, qint64 end, const std::optional<QString>& path) const;

private:
    DocumentList m_documents;
};

} // namespace corvane
