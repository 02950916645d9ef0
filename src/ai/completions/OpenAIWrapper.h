#pragma once

#include <QString>
#include <QStringList>

namespace corvane::openAIWrapper {

/// The model used in place of a requested model that is not a chat model.
inline const QString defaultChatModel = QStringLiteral("gpt-3.5-turbo");

/// The built-in chat-completions model ids, in order.
QStringList chatModels();

/// A built-in chat model id, or any id containing "gpt-4".
bool isChatModel(const QString& model);

/// "gpt-4-1106-preview" becomes "gpt-4-turbo-preview"; every other id is kept as given (a Claude
/// or Gemini id must never turn into an OpenAI one).
QString getModelMatch(const QString& name);

} // namespace corvane::openAIWrapper
