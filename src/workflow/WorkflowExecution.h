#pragma once

#include "ai/tools/ActiveBrain.h"
#include "foundation/AppError.h"
#include "foundation/Result.h"
#include "workflow/WorkflowModel.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QUrl>
#include <QUuid>

#include <optional>

namespace corvane {

struct TokenUsage
{
    qint64 promptTokens = 0;
    qint64 completionTokens = 0;
    qint64 totalTokens() const { return promptTokens + completionTokens; }
    bool operator==(const TokenUsage&) const = default;

    /// The record form: required integer keys "promptTokens" and "completionTokens".
    static Result<TokenUsage> fromJson(const Json& object);
};

/// A brain passage a brain agent answered from.
struct WorkflowDocument
{
    QString source;
    QString content;
    bool operator==(const WorkflowDocument&) const = default;
};

/// The facts about an output the engine reads back: files a tool wrote, the passages a brain agent
/// used, and the query a search agent ran.
struct OutputMetadata
{
    QList<QUrl> fileArtifacts;
    QList<WorkflowDocument> brainContext;
    std::optional<QString> searchQuery;
    /// The brains whose text the output carries: what later steps send of it leaves under their
    /// redaction settings too.
    QList<ActiveBrain> brainsRead;
};

/// One agent's output; every output made gets an id of its own.
struct AgentOutput
{
    AgentOutput(AgentTool tool, QUuid agentId, std::optional<QString> agentName, QString content, QDateTime timestamp,
        OutputMetadata metadata, TokenUsage tokenUsage)
        : id(QUuid::createUuid())
        , tool(tool)
        , agentId(agentId)
        , agentName(std::move(agentName))
        , content(std::move(content))
        , timestamp(std::move(timestamp))
        , metadata(std::move(metadata))
        , tokenUsage(tokenUsage)
    { }

    QUuid id;
    AgentTool tool;
    QUuid agentId;
    std::optional<QString> agentName;
    QString content;
    QDateTime timestamp;
    OutputMetadata metadata;
    TokenUsage tokenUsage;
    /// Results by the id of the action that produced them.
    QHash<QUuid, QString> actionResults;
};

struct WorkflowContext
{
    WorkflowContext(QString input, QString activeBrain)
        : initialInput(std::move(input))
        , activeBrain(std::move(activeBrain))
    { }

    QString initialInput;
    /// The files the user handed to this run; the only files a tool may read unless its workflow is
    /// trusted to name its own.
    QList<QUrl> initialFiles;
    QString activeBrain;
    /// The run's brain's id where it is known: two brains may share a name.
    std::optional<QUuid> activeBrainId;
    /// The brain under whose redaction setting what this step sends leaves: the run's brain, or a
    /// brain whose text the run has taken in when that one redacts and the run's does not. Unset:
    /// the run's brain.
    std::optional<ActiveBrain> sendsUnder;
    QList<AgentOutput> previousOutputs;

    const AgentOutput* lastOutput() const { return previousOutputs.isEmpty() ? nullptr : &previousOutputs.last(); }
};

/// The state of a run; two errors are the same state only with the same message.
struct WorkflowState
{
    enum class Phase
    {
        idle,
        running,
        paused,
        completed,
        error,
    };
    Phase phase = Phase::idle;
    QString errorMessage;

    static WorkflowState error(QString message) { return { Phase::error, std::move(message) }; }
    bool operator==(const WorkflowState& other) const
    {
        return phase == other.phase && (phase != Phase::error || errorMessage == other.errorMessage);
    }
};

inline const QString agentErrorDomain = QStringLiteral("Agent");

/// What tool logic raises; its description is the message alone.
enum class AgentErrorKind
{
    invalidConfiguration = 1,
    unsupportedAction = 2,
    invalidInput = 3,
    processingError = 4,
};

inline AppError agentError(AgentErrorKind kind, QString message)
{
    return AppError(agentErrorDomain, int(kind), std::move(message));
}
inline bool isAgentError(const AppError& error, AgentErrorKind kind)
{
    return error.domain() == agentErrorDomain && error.code() == int(kind);
}

} // namespace corvane
