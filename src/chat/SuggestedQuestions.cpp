#include "chat/SuggestedQuestions.h"

#include "brain/DemoSupportBrain.h"
#include "chat/ChatThreadStore.h"
#include "chat/screen/RoleBasedQuestions.h"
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
    return RoleBasedQuestions::questionsForRole(userRole, isFromBrain);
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
