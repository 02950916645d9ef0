#pragma once

#include "foundation/AppError.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace corvane {

class BaseAIProvider;
struct Exchange;

struct FirstMessageClassification
{
    bool needsAgenticMode = false;
    QString reasoning;
};

struct FollowUpClassification
{
    bool canAnswerFromContext = false;
    std::optional<QString> directAnswer;
    bool needsAgenticMode = false;
    QString reasoning;
};

/// Whether a chat message needs the agent: a first-message verdict, a follow-up verdict, or the
/// provider's error (which counts as "needs the agent").
class UnifiedClassificationResult
{
public:
    UnifiedClassificationResult(FirstMessageClassification value)
        : m_value(std::move(value))
    { }
    UnifiedClassificationResult(FollowUpClassification value)
        : m_value(std::move(value))
    { }
    UnifiedClassificationResult(AppError error)
        : m_value(std::move(error))
    { }

    bool needsAgenticMode() const;
    bool canAnswerDirectly() const;
    std::optional<QString> directAnswer() const;
    QString reasoning() const;

    const FirstMessageClassification* firstMessage() const { return std::get_if<0>(&m_value); }
    const FollowUpClassification* followUp() const { return std::get_if<1>(&m_value); }
    const AppError* error() const { return std::get_if<2>(&m_value); }

private:
    std::variant<FirstMessageClassification, FollowUpClassification, AppError> m_value;
};

namespace UnifiedClassifierPrompts {
const QString& firstMessageSystemPrompt();
const QString& followUpSystemPrompt();
QString firstMessageUserPrompt(const QString& query, const QString& selectedBrain);
/// The last three turns, each assistant reply cut to 2500 user-perceived characters.
QString followUpUserPrompt(const QString& query, const std::vector<Exchange>& history, const QString& selectedBrain);
/// Removes streamed thinking-marker blocks and a leading <think> block.
QString stripThinkingTags(const QString& text);
} // namespace UnifiedClassifierPrompts

/// Decides before a chat message is answered whether it needs agent mode, with one plain request
/// on a fresh copy of the caller's provider (the caller's provider and history are untouched).
/// The request carries the user's text and recent turns, so it is redacted like every other
/// prompt. Never throws: unreadable replies and provider errors give fixed answers, which differ
/// for offline providers.
namespace UnifiedQueryClassifier {
QCoro::Task<UnifiedClassificationResult> classify(QString query, std::vector<Exchange> history, QString selectedBrain,
    std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider = false);
QCoro::Task<UnifiedClassificationResult> classifyFirstMessage(
    QString query, QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider = false);
QCoro::Task<UnifiedClassificationResult> classifyFollowUp(QString query, std::vector<Exchange> history,
    QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider = false);

std::optional<FirstMessageClassification> parseFirstMessageResponse(const QString& reply);
std::optional<FollowUpClassification> parseFollowUpResponse(const QString& reply);
bool validateFollowUpClassification(const FollowUpClassification& classification);
} // namespace UnifiedQueryClassifier

/// The agent front's follow-up decision, read leniently from the model's reply.
struct FollowUpDecision
{
    bool needsMoreTools = false;
    std::optional<QString> finalAnswer;
    std::optional<QString> reasoning;
};

namespace FollowUpClassifierParser {
std::optional<FollowUpDecision> parseDecision(const QString& reply);
/// "Answer from the conversation" needs a non-blank final answer; "more tools" is always usable.
bool validateDecision(const FollowUpDecision& decision);
} // namespace FollowUpClassifierParser

} // namespace corvane
