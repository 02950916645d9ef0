#pragma once

#include <QList>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace corvane::chat {

/// A suggested question of the empty thread list.
struct SuggestedQuestion
{
    QString title;
    QString subtitle;
    bool operator==(const SuggestedQuestion&) const = default;
};

/// The name of the demo support brain, whose chat offers fixed questions.
inline const QString demoSupportBrainName = QStringLiteral("Corvane Support (Demo)");

/// The fixed questions of the demo support brain.
QList<SuggestedQuestion> demoSupportQuestions();

/// The sample questions of the user's role: for brain chats or for general chats.
QList<SuggestedQuestion> roleBasedQuestions(const QString& userRole, bool isFromBrain);

/// Where the empty thread list takes its questions from.
struct QuestionSources
{
    /// The questions generated earlier for the brain of this name, in cache order; none when the
    /// brain is unknown or has none cached.
    std::function<std::optional<QList<SuggestedQuestion>>(const QString& brainName)> cachedQuestions;
    /// The user default "userRole".
    QString userRole;
};

/// A sample question as shown and sent: a word in braces ("{topic}", "{{topic}}") becomes "this
/// topic", so no raw placeholder reaches the screen or the model.
QString withPlaceholdersFilled(const QString& text);

/// The questions of the empty list: the demo brain's fixed ones, else the brain's generated ones,
/// else those of the user's role (placeholders filled).
QList<SuggestedQuestion> getQuestionsToDisplay(
    bool isFromBrain, const QString& sessionBrain, const QuestionSources& sources);

/// A brain chat: a brain is selected and the session is on it, told by its id (a brain called
/// "default" is a brain; the general chat has no id).
bool isFromBrain(bool hasSelectedBrain, const std::optional<QUuid>& sessionBrainId);

} // namespace corvane::chat
