#include "index/document/DocumentManager.h"

namespace corvane {

DocumentManager::DocumentManager(DocumentList documents)
    : m_documents(std::move(documents))
{ }

DocumentList DocumentManager::findDocumentsInPositionRange(
    qint64 start, qint64 end, const std::optional<QString>& path) const
{
    DocumentList found;
    for (const Document& document : m_documents) {
        if (document.position < start || document.position > end) {
            continue;
        }
        if (path && document.source() != *path) {
            continue;
        }
        found.append(document);
    }
    return found;
}

} // namespace corvane
