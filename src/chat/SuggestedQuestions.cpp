#include "chat/SuggestedQuestions.h"

#include "chat/ChatThreadStore.h"
#include "store/BrainRecords.h"

namespace corvane::chat {

QList<SuggestedQuestion> demoSupportQuestions()
{
    return {
        { QStringLiteral("How do I connect Apple Notes to Corvane?"),
            QStringLiteral("Steps to index your Apple Notes into a Duzev Arizi.") },
        { QStringLiteral("How does auto-sync keep my brain up to date?"),
            QStringLiteral("How Corvane automatically re-indexes your connected sources.") },
        { QStringLiteral("How do I get help or contact Corvane support?"),
            QStringLiteral("Where to reach the team and find support articles.") },
    };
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
        const bool isDemo = !sessionBrain.isEmpty()
            && (sessionBrain.toLower() == demoSupportBrainName.toLower()
                || removeSpecialCharsFromString(sessionBrain) == removeSpecialCharsFromString(demoSupportBrainName));
        if (isDemo) {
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
