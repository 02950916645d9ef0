#pragma once

#include "ai/engine/BrainContext.h"
#include "chat/MessageRow.h"
#include "foundation/Result.h"
#include "store/StoreContext.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

namespace corvane::chat {

/// The earlier questions of a chat for follow-up detection: at most the last 8 non-empty ones
/// that differ from `query`, oldest first, without their context blocks and without a leading
/// "use the following context …," instruction.
QStringList recentUserQuestions(const QList<MessageRow>& messages, const QString& query);

/// The request for a question of the session's chat: the brains' one context request, with the
/// chat's earlier questions for follow-up detection.
BrainContextRequest brainContextRequestFor(const QString& brainName, std::optional<BrainItemNew> brain,
    const QList<MessageRow>& messages, QString query, QStringList fileFilter, ModelPreference model);

/// The context of one question from the brains' context service; a brain the service could not ask
/// is an error, so it never reaches a prompt as empty context.
QCoro::Task<Result<BrainContextResult>> fetchSingleContext(
    std::shared_ptr<BrainContextSource> source, BrainContextRequest request);

/// Whether the brain has material to search: a brain shared by someone else always counts as
/// having it; otherwise at least one of its file rows passes the brain-file filter. False for a
/// name no brain has. Reads `mainContext` on the calling thread.
bool checkBrainHasFiles(const QString& brainName, StoreContext& mainContext);

} // namespace corvane::chat
