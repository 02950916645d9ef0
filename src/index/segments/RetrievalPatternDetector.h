#pragma once

#include "index/document/Document.h"
#include "index/fulltext/ChatCompleter.h"

#include <optional>

namespace corvane {

/// Asks the chat model which shape of context a question needs. Never fails: a failed, late or
/// unrecognised answer gives `singleChunk`.
class RetrievalPatternDetector
{
public:
    enum class RetrievalPattern
    {
        multipleSources,
        continuousChunks,
        singleChunk,
    };

    RetrievalPatternDetector(std::shared_ptr<ChatCompleter> completer, ModelPreference modelPreference,
        std::chrono::milliseconds timeout = defaultModelStepTimeout);

    ModelPreference modelPreference;

    /// `documents` is not consulted. The question leaves under the redaction setting `brainName`
    /// keys, its placeholders numbered in the scope of `conversation`, the road's own (a chat's
    /// thread, a run); none gives the request a scope of its own.
    QCoro::Task<RetrievalPattern> detectPatternWithLLM(
        QString query, DocumentList documents, std::optional<QString> brainName, std::optional<QString> conversation);

    static QString buildPrompt(const QString& query);
    /// Case-sensitive: "MULTIPLE_SOURCES" anywhere wins over "CONTINUOUS_CHUNKS".
    static RetrievalPattern classify(const QString& answer);
    static QString patternName(RetrievalPattern pattern);

private:
    std::shared_ptr<ChatCompleter> m_completer;
    std::chrono::milliseconds m_timeout;
};

} // namespace corvane
