#include "chat/SuggestedQuestions.h"

#include "brain/DemoSupportBrain.h"
#include "chat/ChatThreadStore.h"
#include "store/BrainRecords.h"

namespace corvane::chat {

QList<SuggestedQuestion> demoSupportQuestions()
{
    QList<SuggestedQuestion> questions;
    for (const DemoSupportBrain::TryAskingQuestion& question : DemoSupportBrain::tryAskingQuestions()) {
        questions.append({ question.title, question.subtitle });
    }
    return questions;
}

QList<SuggestedQuestion> roleBasedQuestions(const QString& userRole, bool isFromBrain)
{
    Q_UNUSED(userRole);
    // Every role shares the built-in lists until roles get tables of their own.
    if (isFromBrain) {
        return {
            { QStringLiteral("Summarize the key points"),
                QStringLiteral("A short overview of what this brain holds.") },
            { QStringLiteral("What are the open questions?"),
                QStringLiteral("Topics the material leaves unresolved.") },
            { QStringLiteral("Find the most recent updates"), QStringLiteral("What changed lately in these sources.") },
        };
    }
    return {
        { QStringLiteral("Draft a friendly follow-up email"), QStringLiteral("After a meeting with a new client.") },
        { QStringLiteral("Explain a concept simply"), QStringLiteral("As if to someone new to the topic.") },
        { QStringLiteral("Plan my week"), QStringLiteral("Turn a list of tasks into a schedule.") },
    };
}

bool isFromBrain(bool hasSelectedBrain, const QString& sessionBrain)
{
    return hasSelectedBrain && sessionBrain != defaultBrainName;
}

QList<SuggestedQuestion> getQuestionsToDisplay(
    bool fromBrain, const QString& sessionBrain, const QuestionSources& sources)
{
    if (fromBrain) {
        if (DemoSupportBrain::isDemoBrain(sessionBrain)) {
            return demoSupportQuestions();
        }
        if (sessionBrain != defaultBrainName && sources.cachedQuestions) {
            if (std::optional<QList<SuggestedQuestion>> cached = sources.cachedQuestions(sessionBrain);
                cached && !cached->isEmpty()) {
                return *cached;
            }
        }
    }
    return roleBasedQuestions(sources.userRole, fromBrain);
}

} // namespace corvane::chat
