#include "chat/AnswerRun.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/AppError.h"

#include <QRegularExpression>

namespace corvane::chat {

std::optional<QString> AnswerRun::arrivingReply() const
{
    QString text = replyText.trimmed();
    if (!provider) {
        return text;
    }
    // The stream's pieces may cut a placeholder ("PERS", then "ON_2"), and a whole one may still
    // grow ("PERSON_1", then "2"): shown too early, it would be a placeholder or the wrong name.
    static const QRegularExpression unfinished(QStringLiteral("(?<![\\p{L}\\p{N}_])[A-Z][A-Z_]*[0-9]*$"));
    const QRegularExpressionMatch cut = unfinished.match(text);
    if (cut.hasMatch()) {
        text = text.left(cut.capturedStart()).trimmed();
    }
    try {
        return provider->deAnonymizeIfNeeded(text, QStringLiteral("chat"));
    } catch (const AppException&) {
        return std::nullopt;
    }
}

QString AnswerRun::partialReply()
{
    QString partial = QString(replyText + markerGuard.finish()).trimmed();
    if (provider && !partial.isEmpty()) {
        partial = provider->deAnonymizeIfNeeded(partial, QStringLiteral("chat"));
    }
    return partial;
}

} // namespace corvane::chat
