#pragma once

#include "ai/tools/ReActAgentStep.h"
#include "foundation/AppError.h"
#include "foundation/Result.h"
#include "foundation/StrictJson.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>
#include <variant>

namespace corvane::agent {

/// Artifact keys shared by tools, loop, chat entry and chat session; other keys travel untouched.
inline const QString brainContextArtifact = QStringLiteral("brainContext");
inline const QString fileArtifactsArtifact = QStringLiteral("fileArtifacts");
inline const QString sourceUrlsArtifact = QStringLiteral("sourceUrls");
/// The tool's own words in an answer a tool gave whole (a `QStringList`; see
/// `ReActToolResult::programWords`), which stay the program's when the answer goes back to a model.
inline const QString programWordsArtifact = QStringLiteral("programWords");

/// The record of one run for one question; it lives for that question only.
struct ReActAgentExecution
{
    QString query;
    QList<ReActAgentStep> steps;
    std::optional<QString> finalAnswer;
    QVariantMap artifacts;
    QDateTime startTime = QDateTime::currentDateTimeUtc();
    std::optional<QDateTime> endTime;

    bool isComplete() const { return finalAnswer.has_value(); }
    /// Seconds from start to end; none while the run is still going.
    std::optional<double> duration() const;
};

/// The answer a stopped run ends with.
inline const QString stoppedByUserAnswer = QStringLiteral("Response generation was stopped by the user.");

namespace state {
struct Idle
{
};
struct Thinking
{
};
struct SelectingTool
{
};
struct GeneratingParameters
{
    QString tool;
};
struct Acting
{
    QString tool;
};
struct Observing
{
};
struct Finalizing
{
};
struct Completed
{
};
struct Failed
{
    AppError error;
};
} // namespace state

/// Only the loop sets it; nothing outside the loop branches on it.
using ReActAgentState = std::variant<state::Idle, state::Thinking, state::SelectingTool, state::GeneratingParameters,
    state::Acting, state::Observing, state::Finalizing, state::Completed, state::Failed>;

/// The decoded selection reply of the two-step text protocol.
struct ToolSelectionResponse
{
    QString thought;
    QString tool;
    std::optional<bool> needsFinalAnswer;

    /// Requires string "thought" and "tool"; "needsFinalAnswer" may be absent or null; other keys
    /// are ignored.
    static Result<ToolSelectionResponse> decode(const Json& object);
    bool operator==(const ToolSelectionResponse&) const = default;
};

/// The parameter reply of one tool: always one JSON object as text.
struct ParameterGenerationResponse
{
    QString parameters;
};

} // namespace corvane::agent
