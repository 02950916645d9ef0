/*
 * Chooses the questions offered in an empty thread list and makes sample texts readable.
 * getQuestionsToDisplay() tries the sources from the most specific to the most general and returns
 * the first that has something to offer. Only the role's sample questions pass through
 * withPlaceholdersFilled(); the demo and cached ones are returned as they are. No state is kept
 * between calls apart from the two compiled patterns.
 */
#include "chat/SuggestedQuestions.h"

#include "brain/DemoSupportBrain.h"
#include "chat/ChatThreadStore.h"
#include "chat/screen/RoleBasedQuestions.h"
#include "store/BrainRecords.h"

#include <QRegularExpression>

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

QString withPlaceholdersFilled(const QString& text)
{
    // "{topic}" and "{{topic}}" read "this topic"; a numbered pair ("{team_1}" and "{team_2}",
    // "{study_A}" and "{study_B}") reads "the first team" and "the second team".
    static const QRegularExpression placeholder(QStringLiteral("\\{\\{?\\s*([A-Za-z][A-Za-z0-9_ ]*?)\\s*\\}\\}?"));
    // Only the suffixes 1, 2, A and B, in either case, make a pair: "team_2" splits into "team"
    // and "2", while "team_3" does not match and reads "this team 3".
    static const QRegularExpression numbered(QStringLiteral("^(.+)_([12ABab])$"));
    QString filled;
    // `done` marks the end of the text already copied. Each match first adds the plain text since
    // then, so "Compare {team_1} with {team_2}" becomes "Compare the first team with the second
    // team".
    qsizetype done = 0;
    QRegularExpressionMatchIterator matches = placeholder.globalMatch(text);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        filled += text.mid(done, match.capturedStart() - done);
        const QString name = match.captured(1);
        const QRegularExpressionMatch pair = numbered.match(name);
        if (pair.hasMatch()) {
            const QString which = pair.captured(2).toUpper();
            filled += (which == u"1" || which == u"A" ? QStringLiteral("the first ") : QStringLiteral("the second "))
                + pair.captured(1).replace(u'_', u' ');
        } else {
            // Underscores turn into spaces, so "{user_name}" reads "this user name". The copy is
            // needed because replace() changes the string in place and `name` is const.
            filled += QStringLiteral("this ") + QString(name).replace(u'_', u' ');
        }
        done = match.capturedEnd();
    }
    // Adds the text after the last match, or the whole text when nothing matched.
    return filled + text.mid(done);
}

bool isFromBrain(bool hasSelectedBrain, const std::optional<QUuid>& sessionBrainId)
{
    return hasSelectedBrain && sessionBrainId.has_value();
}

QList<SuggestedQuestion> getQuestionsToDisplay(
    bool fromBrain, const QString& sessionBrain, const QuestionSources& sources)
{
    if (fromBrain) {
        if (DemoSupportBrain::isDemoBrain(sessionBrain)) {
            return demoSupportQuestions();
        }
        // The callback may be unset, and calling an empty std::function would throw. A missing or
        // empty cached list falls through to the role's questions, so the brain chat still has
        // samples to offer.
        if (sources.cachedQuestions) {
            if (std::optional<QList<SuggestedQuestion>> cached = sources.cachedQuestions(sessionBrain);
                cached && !cached->isEmpty()) {
                return *cached;
            }
        }
    }
    QList<SuggestedQuestion> questions = roleBasedQuestions(sources.userRole, fromBrain);
    for (SuggestedQuestion& question : questions) {
        question.title = withPlaceholdersFilled(question.title);
        question.subtitle = withPlaceholdersFilled(question.subtitle);
    }
    return questions;
}

} // namespace corvane::chat
