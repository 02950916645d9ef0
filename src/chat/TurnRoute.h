#pragma once

#include "chat/AnswerRun.h"
#include "chat/BrainContext.h"
#include "chat/ChatRoutes.h"
#include "foundation/ModelFileNames.h"
#include "foundation/TextStream.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>

namespace corvane {
class BaseAIProvider;
} // namespace corvane

namespace corvane::chat {

class AnswerRuns;
class BrainFileErrorReporting;
class ChatBannerBoard;
class ChatBrains;
class ChatClassification;
class TurnWaits;

/// The agent's input: the typed text, then the dropped files and the brain files the user focused
/// on, so its tools can open them. The files go by the names `names` gives them, never by their
/// folders, which name the user's account; the tools turn the names back into the files.
QString agentPromptFor(
    const QString& text, const QStringList& filesDropped, const QStringList& fileFilter, ModelFileNames& names);

/// What the route of a turn asks of the session it answers in.
class TurnRouteHost
{
public:
    virtual ~TurnRouteHost() = default;
    /// The session's provider copied for the turn, in its thread's redaction scope.
    virtual std::shared_ptr<BaseAIProvider> turnProvider(const AnswerRun& run, bool freshHistory) const = 0;
    /// A fresh-history copy for a helper's request, whose waits are the turn's.
    virtual std::shared_ptr<BaseAIProvider> helperProvider(const std::shared_ptr<AnswerRun>& run) = 0;
    /// Shows the run's row as it now reads.
    virtual void publishStreamingRow(AnswerRun& run) = 0;
};

/// The routes a turn reaches; a route whose service is missing is never taken.
struct TurnRoutes
{
    std::shared_ptr<BrainContextSource> brainContext;
    /// Which brains have files to search; absent: none has, and a brain is answered from its
    /// instructions.
    BrainFileErrorReporting* brainFiles = nullptr;
    std::shared_ptr<ChatAgentRoute> agent;
    std::shared_ptr<ChatWorkflowRoute> workflow;
};

/// Takes a sent turn to the stream of its answer: the agent, a workflow, or the model with the
/// passages a search of one brain (or of all of them) found for the question.
class TurnRoute
{
public:
    /// `context` owns the route; the references outlive it.
    TurnRoute(QObject* context, TurnRouteHost& host, TurnRoutes routes, ChatBrains& brains,
        ChatClassification& classification, AnswerRuns& runs, ChatBannerBoard& banners, TurnWaits& waits);

    /// Whether the turn may be answered by the agent (its route exists).
    bool hasAgent() const { return m_routes.agent != nullptr; }
    /// The answer's stream; throws `AppException` when the route fails before the answer begins. An
    /// empty stream once the run was stopped or the session went meanwhile.
    QCoro::Task<TextStream> choose(std::shared_ptr<AnswerRun> run);
    /// Before a turn makes its first request: the conversation reads the question, the files it attaches (read
    /// already, `AnswerRun::readFirst`) and, in a brain's chat, the brain's passages that share words with the
    /// question, so the requests made before the files are added and the search is run (the sorter, the classifier,
    /// the search's helpers) hide the people those name, as the answer's request does. Nothing leaves; nothing with
    /// redaction off or for a workflow's turn.
    QCoro::Task<void> readTheTurnsPeople(std::shared_ptr<AnswerRun> run);

private:
    QCoro::Task<TextStream> askAgent(std::shared_ptr<AnswerRun> run);
    QCoro::Task<bool> needsNewSearch(std::shared_ptr<AnswerRun> run);

    QPointer<QObject> m_context;
    TurnRouteHost& m_host;
    TurnRoutes m_routes;
    ChatBrains& m_brains;
    ChatClassification& m_classification;
    AnswerRuns& m_runs;
    ChatBannerBoard& m_banners;
    TurnWaits& m_waits;
};

} // namespace corvane::chat
