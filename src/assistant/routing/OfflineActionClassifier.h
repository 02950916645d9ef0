#pragma once

#include "assistant/ActionTypes.h"
#include "assistant/ModelSender.h"

#include <memory>
#include <optional>

namespace corvane::assistant {

/// For chats on a local model: a keyword filter picks candidate actions and the chat's own model
/// chooses one by number. The model call keeps the provider's redaction.
namespace OfflineActionClassifier {
QString systemPrompt();
QList<ActionID> candidates(const QString& message);
QString prompt(const QString& message, const QList<ActionID>& candidates);
/// 0 for none, else a candidate number counted from 1.
int parseChoice(const QString& reply, int candidateCount);
/// None without candidates, on a failed call or when the model chose none. `sender` is the chat
/// model with `systemPrompt()` as its instructions.
QCoro::Task<std::optional<ActionID>> classify(QString message, std::shared_ptr<ModelSender> sender);
} // namespace OfflineActionClassifier

} // namespace corvane::assistant
