#pragma once

#include <QString>

namespace corvane::assistant {

/// Questions about the app itself are sent to the model with a short description of the app in
/// front of them.
namespace ProductQuestionGrounder {
bool isProductQuestion(const QString& message);
QString grounded(const QString& question);
} // namespace ProductQuestionGrounder

} // namespace corvane::assistant
