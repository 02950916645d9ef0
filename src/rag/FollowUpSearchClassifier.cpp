/*
 * Decides whether a follow-up question needs a fresh search or can reuse the context at hand, by
 * asking the chat's own kind of model for a small JSON verdict. The prompt builder and the reply
 * parser are separate steps around one bounded model call. A missing provider, a failed call or an
 * unreadable reply ends in the same default, a new search; only a cancel leaves as an exception.
 */
#include "rag/FollowUpSearchClassifier.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/JsonInReply.h"
#include "foundation/StrictJson.h"
#include "foundation/UsageLog.h"
#include "rag/RagCalls.h"
#include "redaction/ProgramText.h"

namespace corvane {

using Result_ = FollowUpSearchClassifier::ClassificationResult;

Result_ Result_::newSearchNeeded(std::optional<QString> reasoning, float confidence)
{
    return Result_ { true, std::move(reasoning), confidence };
}

Result_ Result_::reuseContext(std::optional<QString> reasoning, float confidence)
{
    return Result_ { false, std::move(reasoning), confidence };
}

// The fixed wording goes through programText::ours, while the questions are appended without it;
// new wording added here needs the same wrapping. The JSON keys named in the prompt must match
// those parseResponse reads.
QString FollowUpSearchClassifier::buildClassificationPrompt(
    const QString& newQuery, const QStringList& recentUserQuestions)
{
    QString list;
    // Numbered from 1 in the order given. The prompt tells the model that this runs from oldest to
    // newest, so callers must pass the list that way.
    for (qsizetype i = 0; i < recentUserQuestions.size(); ++i) {
        list += QString::number(i + 1) + programText::ours(QStringLiteral(". ")) + recentUserQuestions[i] + u'\n';
    }
    return programText::ours(QStringLiteral(
               "Determine if a follow-up question needs a fresh search in the knowledge base or continues "
               "the same topic.\n\nRECENT USER QUESTIONS (oldest to newest):\n"))
        + list + programText::ours(QStringLiteral("\nNEW QUESTION: ")) + newQuery
        + programText::ours(QStringLiteral(
            "\n\nRespond ONLY with valid JSON (no markdown):\n{\n    \"needsNewSearch\": true or false,\n    "
            "\"reasoning\": \"brief explanation\",\n    \"confidence\": 0.0 to 1.0\n}\n\nGuidelines:\n- "
            "needsNewSearch=true if the new question asks about DIFFERENT entities, documents, or topics than recent "
            "questions\n- needsNewSearch=false if the new question continues the SAME topic/entity from recent "
            "questions\n- needsNewSearch=true if user explicitly asks for \"another\", \"different\", \"fresh\" in any "
            "language or mentions a new named entity\n- needsNewSearch=false for clarifying questions, "
            "acknowledgements, format changes, or deeper dives on same topic        "));
}

std::optional<Result_> FollowUpSearchClassifier::parseResponse(const QString& reply)
{
    // Cuts the JSON object out of the reply first, so the parser is not handed the whole reply
    // text.
    const std::optional<QString> span = jsonInReply(reply, JsonShape::object);
    if (!span) {
        return std::nullopt;
    }
    const Result<Json> json = parseJson(*span);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    const Result<bool> needs = requiredBool(*json, QStringLiteral("needsNewSearch"));
    const Result<std::optional<QString>> reasoning = optionalString(*json, QStringLiteral("reasoning"));
    const Result<std::optional<double>> confidence = optionalDouble(*json, QStringLiteral("confidence"));
    // If reading one of the three fields fails, the whole reply is dropped; a half-read verdict is
    // not used.
    if (!needs || !reasoning || !confidence) {
        return std::nullopt;
    }
    // A reply without a confidence counts as 0.8. A given value is passed on as it is, without
    // clamping to the range the prompt asks for.
    return Result_ { *needs, *reasoning, float(confidence->value_or(0.8)) };
}

QCoro::Task<Result_> FollowUpSearchClassifier::classify(
    QString newQuery, QStringList recentUserQuestions, std::shared_ptr<BaseAIProvider> aiProvider, CancelToken token)
{
    QString failure;
    if (aiProvider) {
        // A copy with no history: the one-off prompt must not enter the chat's conversation.
        std::shared_ptr<BaseAIProvider> copy = aiProvider->copyWithFreshHistory();
        // Set by hand so that the copy works under the same redaction brain as the original
        // provider.
        copy->setRedactionBrainId(aiProvider->redactionBrainId());
        try {
            print("Sending follow-up classification prompt to LLM...");
            auto sending
                = sendPrompt(copy, buildClassificationPrompt(newQuery, recentUserQuestions), modelCallLimit, token);
            const QString reply = co_await std::move(sending);
            if (std::optional<Result_> parsed = parseResponse(reply)) {
                print(QStringLiteral("🔄 Follow-up LLM classification: ")
                    + (parsed->needsNewSearch ? QStringLiteral("new search") : QStringLiteral("reuse context"))
                    + QStringLiteral(" (confidence: ") + QString::number(parsed->confidence) + u')');
                co_return *parsed;
            }
            failure = QStringLiteral("Invalid JSON format in LLM response");
        } catch (const AppException& e) {
            // A cancel is the caller's own decision and must not turn into a new search, so it is
            // passed on. Other AppExceptions are kept as text for the log and lead to the default.
            if (isRagError(e.error(), RagError::Cancelled)) {
                throw;
            }
            failure = e.error().message();
        }
    } else {
        failure = QStringLiteral("No provider");
    }
    print(QStringLiteral("⚠️ Follow-up classification failed: ") + failure
        + QStringLiteral(". Defaulting to new search."));
    // Counts, not the questions: the event never carries the user's text.
    trackLog(QStringLiteral("Chat.Error.Classification"),
        { { QStringLiteral("newQueryLength"), qint64(newQuery.size()) },
            { QStringLiteral("recentQuestionCount"), qint64(recentUserQuestions.size()) },
            { QStringLiteral("info"), failure } });
    // A needless search costs time, while wrongly reused context would leave the new question
    // without its own material. The 0.5 sets this default below the 0.8 assumed for a reply that
    // states no confidence.
    co_return Result_::newSearchNeeded(QStringLiteral("Classification failed, defaulting to new search"), 0.5f);
}

} // namespace corvane
