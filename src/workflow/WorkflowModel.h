#pragma once

#include "workflow/JSONValue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>
#include <span>

namespace corvane {

// The workflow records. Enumerations are stored and exchanged as their raw values, which are also
// the builder's labels, so they are matched exactly and case-sensitively.

enum class AgentTool
{
    DuzevArizi,
    webSearch,
    ai,
    fileSystem,
    api,
    diagram,
    exportTool,
    tone,
    webFetch,
    youtube,
    pdfFormFill,
    audio,
};

enum class ActionType
{
    read,
    write,
    process,
    transform,
    analyze,
    readBrainFiles,
    searchBrain,
    searchBrainFiles,
    findBrainFiles,
    addToBrain,
    get,
    post,
    mindmap,
    flowchart,
    graph,
    sequenceDiagram,
    gantt,
    classDiagram,
    stateDiagram,
    erDiagram,
    pie,
    timeline,
    quadrantChart,
    gitGraph,
    journey,
    sankey,
    requirement,
    xyChart,
    pdf,
    md,
    txt,
    keynote,
    search,
    fill,
    transcribe,
};

enum class FilterType
{
    text,
    regex,
    date,
    number,
    custom,
};

enum class AgentInputSource
{
    initial,
    previousAgent,
    allPrevious,
    dynamic,
    fixed,
};

enum class BrainFilesSource
{
    fromInput,
    hardCoded,
};

enum class KnowledgeSource
{
    brain,
    brainFiles,
};

enum class AgentType
{
    defaultType,
    action,
};

/// One case of an enumeration: its raw value and the description the builder shows.
template<typename E> struct WorkflowEnumCase
{
    E value;
    const char16_t* raw;
    const char16_t* description;
};

template<typename E> std::span<const WorkflowEnumCase<E>> workflowEnumCases();
template<> std::span<const WorkflowEnumCase<AgentTool>> workflowEnumCases<AgentTool>();
template<> std::span<const WorkflowEnumCase<ActionType>> workflowEnumCases<ActionType>();
template<> std::span<const WorkflowEnumCase<FilterType>> workflowEnumCases<FilterType>();
template<> std::span<const WorkflowEnumCase<AgentInputSource>> workflowEnumCases<AgentInputSource>();
template<> std::span<const WorkflowEnumCase<BrainFilesSource>> workflowEnumCases<BrainFilesSource>();
template<> std::span<const WorkflowEnumCase<KnowledgeSource>> workflowEnumCases<KnowledgeSource>();
template<> std::span<const WorkflowEnumCase<AgentType>> workflowEnumCases<AgentType>();

template<typename E> QString rawValue(E value)
{
    for (const auto& c : workflowEnumCases<E>()) {
        if (c.value == value) {
            return QString::fromUtf16(c.raw);
        }
    }
    return {};
}

template<typename E> QString enumDescription(E value)
{
    for (const auto& c : workflowEnumCases<E>()) {
        if (c.value == value) {
            return QString::fromUtf16(c.description);
        }
    }
    return {};
}

/// The case whose raw value is exactly `raw`, or none.
template<typename E> std::optional<E> fromRawValue(const QString& raw)
{
    for (const auto& c : workflowEnumCases<E>()) {
        if (raw == QStringView(c.raw)) {
            return c.value;
        }
    }
    return std::nullopt;
}

template<typename E> QList<E> allCases()
{
    QList<E> cases;
    for (const auto& c : workflowEnumCases<E>()) {
        cases.append(c.value);
    }
    return cases;
}

/// The declared name of an action kind ("readBrainFiles", "xyChart"), which error texts quote.
QString actionCaseName(ActionType type);

/// The action kinds the builder offers for a tool, in the order it shows them.
QList<ActionType> supportedActions(AgentTool tool);

struct AgentFilter
{
    QUuid id;
    QString name;
    FilterType type = FilterType::text;
    QString condition;
    QString value;
    qint64 executionOrder = 0;

    /// Filters are one filter while they keep their id.
    bool operator==(const AgentFilter& other) const { return id == other.id; }
};

struct AgentAction
{
    QUuid id;
    QString name;
    ActionType type = ActionType::process;
    QString description;
    JSONDictionary configuration;
    qint64 executionOrder = 0;
    QList<AgentFilter> filters;

    bool operator==(const AgentAction& other) const { return id == other.id; }
};

struct Agent
{
    QUuid id;
    QString name;
    QString description;
    QString instructions;
    AgentInputSource inputSource = AgentInputSource::initial;
    std::optional<AgentType> type;
    std::optional<AgentTool> tool;
    std::optional<qint64> order;
    std::optional<BrainFilesSource> brainFilesSource;
    std::optional<QStringList> sourcesSelected;
    QList<AgentAction> actions;
    /// The instructions as the program's workflow library wrote them, for an agent added from it:
    /// the program's words wherever they still stand in `instructions`. None for an agent the user
    /// made or imported from a file.
    std::optional<QString> libraryInstructions;

    /// Every field; actions by their ids.
    bool operator==(const Agent& other) const = default;
};

struct Workflow
{
    QUuid id;
    QString name;
    QString description;
    QList<Agent> agents;
    QString brainName;

    /// Identity and name only: renaming makes a workflow differ from its stored copy.
    bool operator==(const Workflow& other) const { return id == other.id && name == other.name; }
};

size_t qHash(const AgentFilter& filter, size_t seed = 0);
size_t qHash(const AgentAction& action, size_t seed = 0);
size_t qHash(const Agent& agent, size_t seed = 0);
size_t qHash(const Workflow& workflow, size_t seed = 0);

} // namespace corvane
