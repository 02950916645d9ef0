#pragma once

#include "assistant/AssistantChatBridge.h"
#include "assistant/ModelSender.h"

#include <memory>
#include <optional>

namespace corvane::assistant {

/// The second chance for a message no pattern took: a cheap word test decides whether it looks
/// like an app request, a language model splits it into commands and chat, and the commands that
/// route come back as one-tap proposals. Nothing runs here.
namespace IntentSorter {

enum class FallThroughReason
{
    skippedGate,
    sorterFailed,
    noValidProposal,
};
QString fallThroughName(FallThroughReason reason);

struct SorterItem
{
    QString type;
    QString say;
    bool operator==(const SorterItem&) const = default;
};

struct SorterResponse
{
    QList<SorterItem> items;
};

QStringList defaultNouns();
QStringList defaultVerbs();
QString defaultSorterPromptTemplate();

QString catalog(const AssistantActionRegistry& registry);
bool smellGate(const QString& normalized, bool hasAttachment, const QStringList& nouns, const QStringList& verbs);
QString systemPrompt(const QString& catalog, const QString& promptTemplate);
std::optional<SorterResponse> parse(const QString& reply);
/// Asks the model at most twice (only an empty or unreadable answer is retried); never fails.
QCoro::Task<std::optional<SorterResponse>> sort(
    QString message, QString catalog, QString promptTemplate, std::shared_ptr<ModelSender> sender);
std::optional<AssistantChatBridge::Reply> proposalReply(
    const SorterResponse& response, const IntentRouter& router, const RouterContext& context);

} // namespace IntentSorter

} // namespace corvane::assistant
