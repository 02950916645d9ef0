#pragma once

#include "agent/AgentTypes.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

namespace corvane::agent {

/// One progress event of a run, as the loop and the tools report it.
namespace update {
struct Thinking
{
    QString text;
};
struct Action
{
    QString tool;
    QString input;
};
struct Observation
{
    QString text;
};
struct FinalAnswer
{
    QString text;
};
struct Error
{
    QString text;
};
struct Status
{
    QString text;
};
struct ToolSelection
{
    QString text;
};
struct ParameterGeneration
{
    QString text;
};
struct ToolExecution
{
    QString text;
};
struct Progress
{
    int step = 0;
    int total = 0;
    QString message;
};
struct HeaderInfo
{
    QString brainName;
    int documentCount = 0;
    QString status;
};
struct StepStarted
{
    QString stepId;
    QString message;
};
struct StepCompleted
{
    QString stepId;
    QString message;
    std::optional<QString> details;
};
struct DocumentsFound
{
    QStringList fileNames;
    int totalCount = 0;
};
struct CurrentAction
{
    std::optional<QString> file;
    int currentIndex = 0;
    int totalFiles = 0;
    QString description;
};
struct FileReadComplete
{
    QString fileName;
    bool success = false;
};
} // namespace update

using UpdateType = std::variant<update::Thinking, update::Action, update::Observation, update::FinalAnswer,
    update::Error, update::Status, update::ToolSelection, update::ParameterGeneration, update::ToolExecution,
    update::Progress, update::HeaderInfo, update::StepStarted, update::StepCompleted, update::DocumentsFound,
    update::CurrentAction, update::FileReadComplete>;

inline const QString thinkingOpen = QStringLiteral("<Thinking>");
inline const QString thinkingClose = QStringLiteral("</Thinking>");
inline const QString thinkingJsonOpen = QStringLiteral("<ThinkingJSON>");
inline const QString thinkingJsonClose = QStringLiteral("</ThinkingJSON>");

/// Turns progress events into the marked pieces that travel in the reply stream and that the
/// message view draws as the thinking panel.
class ReActStreamFormatter
{
public:
    /// The plain marker form ("<Thinking>…</Thinking>"; a final answer bare).
    static QString format(const UpdateType& event);
    /// The structured form ("<ThinkingJSON>…</ThinkingJSON>") where the panel has one, otherwise
    /// the marker form.
    static QString formatJSON(const UpdateType& event);
    /// One line for the status stream, recognising the tools' result headings.
    static QString summarizeObservation(const QString& observation);
    static QString formatStep(const ReActAgentStep& step);
    static QString formatExecution(const ReActAgentExecution& execution);
    /// A one-line preview of a tool's parameter text.
    static QString formatToolInput(const QString& parameters, const QString& toolName);
};

} // namespace corvane::agent
