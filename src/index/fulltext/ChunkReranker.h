#pragma once

#include "index/document/Document.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <optional>

namespace corvane {

struct RerankRequest
{
    QString query;
    DocumentList chunks;
    ModelPreference modelPreference;
    ModelPreference chatModelPref;
    std::optional<QString> brainDescription;
    QString brainName;
    int topK = 10;
    /// The conversation asking: what leaves is redacted in its numbering of placeholders. None: a
    /// numbering of the request's own.
    std::optional<QString> redactionContextId;
};

/// Reorders retrieval candidates: returns at most `topK` of the given chunks in its order, with
/// `relevanceScore` set to its ranking score (0 … 1). Throws `AppException` only for failures it
/// does not handle itself.
class ChunkReranker
{
public:
    virtual ~ChunkReranker() = default;
    virtual QCoro::Task<DocumentList> rerank(RerankRequest request) = 0;
};

} // namespace corvane
