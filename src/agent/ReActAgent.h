#pragma once

#include "agent/AgentTypes.h"
#include "agent/ReActStreamFormatter.h"
#include "agent/ReActTool.h"
#include "ai/tools/ActiveBrain.h"
#include "foundation/CancelToken.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class BaseAIProvider;
class ToolCallingService;
enum class QueryType;
struct ModelPreference;
} // namespace corvane

namespace corvane::agent {

class TokenBudgetManager;

/// What the agent reads from the rest of the program, handed in by its creator.
struct ReActAgentServices
{
    /// The folder holding every brain's index folder; chunk counts read docs.sqlite there.
    QString brainsDirectory;
    /// A brain's custom answer instructions by its safe name; empty when it has none.
    std::function<std::optional<QString>(const QString& safeName)> customInstructions;
    /// Classifies a question for the offline brain-search input; without it the rules decide alone.
    /// The third argument is the key the question is redacted under (see `redactionScopeOf`), the
    /// fourth the conversation whose numbering of placeholders it leaves in (none: its own).
    std::function<QCoro::Task<QueryType>(
        QString, std::optional<ModelPreference>, std::optional<QString>, std::optional<QString>)>
        classifyQuery;
    /// How long an on-device model may take for one reply.
    std::chrono::milliseconds offlineLimit { 30000 };
};

/// Answers one agent question by choosing tools one at a time, running them and composing the
/// answer from what they returned.
///
/// Use: make one object per question with the conversation's provider, then
///
///     ReActAgentExecution result = co_await agent.run(query, context, force, sink, cancel);
///
/// `run` returns the execution (steps, final answer, artifacts, times). It throws `AppException`
/// for failures that end the answer: a failing model request (an on-device model that does not
/// answer within `offlineLimit` gives domain "ReActAgent", code -100), a failing final answer, a
/// failing offline tool, and a run of an object made without the two-step approach. Tool failures
/// on the native and text roads become observations instead. Status texts go to `sink` (may be
/// null); a sink that fails or throws never changes the run. `stop()` or cancelling `cancel` ends
/// the run with the stopped answer; the model reply under way is ended too, and no request is sent
/// after the stop (no parameters, no further selection, no final answer), whatever tool was at work.
///
/// Lives on the GUI thread; the object must outlive the awaited run.
class ReActAgent : public QObject
{
public:
    struct Options
    {
        int maxIterations = 10;
        QString selectedBrain;
        /// Absent for the chat without a brain; a brain the user named "default" comes with its id.
        std::optional<QUuid> selectedBrainId;
        QString prevQuestion;
        bool useTwoStepApproach = true;
        bool useNativeToolCalling = true;
        bool isOfflineProvider = false;
    };

    ReActAgent(QList<std::shared_ptr<ReActTool>> tools, std::shared_ptr<BaseAIProvider> provider, Options options,
        ReActAgentServices services = {});
    ~ReActAgent() override;

    QCoro::Task<ReActAgentExecution> run(QString query, QString conversationContext = QString(),
        bool forceToolCallOnFirstIteration = false, std::shared_ptr<StatusSink> statusUpdate = nullptr,
        CancelToken cancel = CancelToken());
    void stop();

    const ReActAgentState& currentState() const { return m_state; }
    const QList<ReActAgentStep>& scratchpad() const { return m_scratchpad; }
    QStringList toolNames() const;
    const QSet<QString>& brainFilesAlreadyRead() const { return m_brainFilesAlreadyRead; }

    /// The stored chunks of `filePaths` in the brain's docs.sqlite, read without writing or
    /// creating anything; 100 for two or more paths when the brain has no store, else 0. Never fails.
    static QCoro::Task<int> getTotalChunkCount(QString brainsDirectory, QString brainName, QStringList filePaths);

    /// The offline time-out's error.
    static AppError offlineTimeoutError(std::chrono::milliseconds limit);

    static inline const QStringList actionTakingTools { QStringLiteral("ImageGenerator"), QStringLiteral("Export"),
        QStringLiteral("Calculator"), QStringLiteral("DateTime"), QStringLiteral("CoreDataQuery"),
        QStringLiteral("DiagramGenerator"), QStringLiteral("SupportChat") };
    /// Observations of a tool call that failed start with this, and nothing else does.
    static inline const QString toolErrorPrefix = QStringLiteral("Error executing tool: ");

private:
    enum class Next
    {
        Iterate,
        EndLoop,
    };
    struct RunState;
    struct ToolOutcome;

    QCoro::Task<ReActAgentExecution> runTwoStep(
        QString query, QString conversationContext, bool forceToolCallOnFirstIteration);
    QCoro::Task<void> sendStatus(QString text);
    /// Sends a step of the thinking panel and keeps which one is under way.
    QCoro::Task<void> sendStep(update::StepStarted step);
    QCoro::Task<void> sendStep(update::StepCompleted step);
    QCoro::Task<QString> sendMessageWithTimeout(QString prompt);
    bool stopRequested() const;
    /// Called before each model request: after a stop nothing more leaves the machine.
    void refuseAfterStop() const;
    void clearReActInternalMessages();

    QCoro::Task<Next> nativeIteration(QString systemPrompt, int iteration);
    QCoro::Task<Next> textIteration(int iteration);
    QCoro::Task<Next> offlineIteration(int iteration);
    QCoro::Task<Next> outcomeStage(ToolOutcome outcome, bool native);
    QCoro::Task<Next> finishWithGeneratedAnswer(bool logIt);
    QCoro::Task<QString> generateFinalAnswer(QString query, QList<ReActAgentStep> steps);

    /// Decodes and runs one tool; repaired JSON is tried only when the first decoding failed, so
    /// a tool whose run failed never runs twice.
    QCoro::Task<Result<ReActToolResult>> executeTool(std::shared_ptr<ReActTool> tool, QString input);
    void mergeArtifacts(const std::optional<QVariantMap>& artifacts, bool accumulateBrainContext);
    void withdrawBrainFileReader();
    void recordExecution(std::optional<QString> finalAnswer, bool ended);
    /// The tool's own words of an observation that is the answer, kept with the run's artifacts.
    void keepProgramWordsOfAnswer(const QStringList& programWords);
    std::optional<QString> resolveBrainCustomInstructions() const;
    ActiveBrain activeBrain() const { return { m_options.selectedBrain, m_options.selectedBrainId }; }
    QString stepId() const;

    QList<std::shared_ptr<ReActTool>> m_toolsList;
    QHash<QString, std::shared_ptr<ReActTool>> m_tools;
    std::shared_ptr<BaseAIProvider> m_provider;
    Options m_options;
    ReActAgentServices m_services;
    std::unique_ptr<TokenBudgetManager> m_budget;
    std::unique_ptr<ToolCallingService> m_toolCallingService;
    std::size_t m_conversationHistoryCount = 0;

    QList<ReActAgentStep> m_scratchpad;
    ReActAgentState m_state = state::Idle {};
    bool m_shouldStop = false;
    QSet<QString> m_brainFilesAlreadyRead;
    std::unique_ptr<RunState> m_run;
};

} // namespace corvane::agent
