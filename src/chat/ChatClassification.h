#pragma once

#include "ai/tools/QueryClassifiers.h"
#include "chat/MessageRow.h"
#include "foundation/Result.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace corvane {
class BaseAIProvider;
}

namespace corvane::chat {

/// The judgements a message goes through before it is answered. The classifiers talk on the
/// provider they are handed (a fresh-history copy in the thread's redaction scope), so what they
/// send is redacted like every other prompt.
class ChatClassification
{
public:
    virtual ~ChatClassification() = default;
    /// Whether a message no fixed rule settles needs the agent, or can be answered from the earlier
    /// turns; a later message is judged with them.
    virtual QCoro::Task<UnifiedClassificationResult> classify(QString query, QList<MessageRow> history,
        QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider)
        = 0;
    /// Whether a follow-up question needs a new search of the brain. Never asked for on-device chat
    /// models, whose follow-ups reuse the thread's context.
    virtual QCoro::Task<bool> followUpNeedsSearch(
        QString query, QStringList recentQuestions, std::shared_ptr<BaseAIProvider> provider)
        = 0;
    /// The text sent for `question`: a question about the program itself gets the program's
    /// description in front of it; any other comes back as it is. Fails when what knows the
    /// program's description is gone: the question is then not sent at all rather than sent bare.
    virtual Result<QString> groundedQuestion(const QString& question) const = 0;
    /// Whether a message is too large for the model (only the maker's own service sets limits).
    virtual bool isMessageSizeExceeded(const QString& text, const ModelPreference& model) const = 0;
};

/// The program's classifiers behind `ChatClassification`, each on the provider the turn hands it.
/// A first message is judged alone; a later one with the exchanges before it.
QCoro::Task<UnifiedClassificationResult> classifyChatMessage(QString query, QList<MessageRow> history,
    QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider);
/// A follow-up on the same topic reuses the thread's context; anything the classifier cannot
/// settle searches again.
QCoro::Task<bool> followUpNeedsSearch(
    QString query, QStringList recentQuestions, std::shared_ptr<BaseAIProvider> provider);
/// Whether `text` is more than `provider` (the adapter of `model`'s service, none when it has none)
/// takes for `model`. Only the maker's own service is measured here: the others set their own
/// limits and answer with their own errors.
bool isMessageSizeExceeded(const BaseAIProvider* provider, const QString& text, const ModelPreference& model);

} // namespace corvane::chat
