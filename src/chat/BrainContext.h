#pragma once

#include "chat/MessageRow.h"
#include "foundation/Result.h"
#include "rag/RAGProgress.h"
#include "store/StoreContext.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <functional>

namespace corvane::chat {

/// The knowledge-base context retrieved for one question.
struct ContextFetchResult
{
    QString context;
    /// The question asks for themes or interpretation across the material (enhanced retrieval only).
    bool isSynthesisQuery = false;
};

/// What a retrieval entry is asked for one question.
struct BrainContextRequest
{
    /// As the session stores it.
    QString brainName;
    /// Brain-file paths the chat is restricted to; empty for the whole brain.
    QStringList fileFilter;
    QString question;
    ModelPreference model;
    int contextTokenSize = 0;
    /// Earlier questions of the chat, for follow-up detection (enhanced retrieval only).
    QStringList recentUserQuestions;
    /// Receives the retrieval's steps as they run (enhanced retrieval only).
    std::shared_ptr<RAGProgressDelegate> progressDelegate;
};

/// The earlier questions of a chat for follow-up detection: at most the last 8 non-empty ones
/// that differ from `query`, oldest first, without their context blocks and without a leading
/// "use the following context …," instruction.
QStringList recentUserQuestions(const QList<MessageRow>& messages, const QString& query);

/// Fetches the context of one question through the enhanced retrieval entry or the older one.
/// The entries report a failure as the text "Error"; it becomes an error here, so it never reaches
/// a prompt as context.
class BrainContextFetcher
{
public:
    using Entry = std::function<QCoro::Task<ContextFetchResult>(BrainContextRequest)>;

    Entry enhanced;
    Entry older;
    std::function<bool()> useEnhancedRAG;

    QCoro::Task<Result<ContextFetchResult>> fetchSingleContext(BrainContextRequest request) const;
    /// The request for a question of the session's chat.
    static BrainContextRequest requestFor(const QString& brainName, const QList<MessageRow>& messages, QString query,
        QStringList fileFilter, ModelPreference model, int tokenSize);
};

/// Whether the brain has material to search: a brain shared by someone else always counts as
/// having it; otherwise at least one of its file rows passes the brain-file filter. False for a
/// name no brain has. Reads `mainContext` on the calling thread.
bool checkBrainHasFiles(const QString& brainName, StoreContext& mainContext);

} // namespace corvane::chat
