/*
 * Holds the fixed knowledge about the workflow enumerations: tables pairing their values with two
 * strings, the actions that belong to a tool, and the hash functions of the model types. The
 * tables are constant arrays, and callers reach them as spans through the `workflowEnumCases`
 * specializations. Two functions also rely on the numeric order of `ActionType`: `actionCaseName`
 * uses the value as an array index, and `supportedActions` walks a range of values. Reordering
 * that enumeration therefore means checking both.
 */
#include "workflow/WorkflowModel.h"

namespace corvane {

namespace workflow_model_detail {

using T = AgentTool;
// The first string of a row need not match the enumerator: `exportTool` goes with `Export`, since
// `export` is a C++ keyword and cannot be an enumerator.
const WorkflowEnumCase<AgentTool> toolCases[] = {
    { T::DuzevArizi, u"Duzev Arizi", u"Duzev Arizi tool to access your brain data" },
    { T::webSearch, u"Web Search", u"Extracts content from web pages" },
    { T::ai, u"AI", u"AI tool to generate content" },
    { T::fileSystem, u"File System", u"File System tool to read and write files" },
    { T::api, u"API", u"API tool to interact with external services" },
    { T::diagram, u"Diagram", u"Diagram tool to create diagrams" },
    { T::exportTool, u"Export", u"Export tool to save content in various formats" },
    { T::tone, u"Tone", u"Tone tool to apply a specific writing tone using training examples" },
    { T::webFetch, u"Web Fetch", u"Web Fetch tool to fetch URLs from web" },
    { T::youtube, u"YouTube", u"YouTube tool to fetch URLs from YouTube" },
    { T::pdfFormFill, u"PDF Form Fill", u"PDF Form Fill tool to fill PDF forms with data" },
    { T::audio, u"Audio", u"Audio tool for recording and transcribing audio. Requires microphone permission." },
};

using A = ActionType;
// These strings are separate from the identifiers given by `actionCaseName`: `readBrainFiles` is
// paired with `Read Brain Files` here but is named `readBrainFiles` there. A new action needs an
// entry in both places.
const WorkflowEnumCase<ActionType> actionCases[] = {
    { A::read, u"Read", u"Read data from source" },
    { A::write, u"Write", u"Write data to destination" },
    { A::process, u"Process", u"Process - default action" },
    { A::transform, u"Transform", u"Transform data format" },
    { A::analyze, u"Analyze", u"Analyze data with specific criteria" },
    { A::readBrainFiles, u"Read Brain Files", u"Read raw data from specific brain files" },
    { A::searchBrain, u"Search Brain", u"Search data from brain" },
    { A::searchBrainFiles, u"Search Brain Files", u"Search data from brain files" },
    { A::findBrainFiles, u"Find Brain Files", u"Find ~all brain files for a specific topic" },
    { A::addToBrain, u"Add To Brain", u"Add content to brain" },
    { A::get, u"Get", u"GET request to API" },
    { A::post, u"Post", u"POST request to API" },
    { A::mindmap, u"Mindmap", u"Create a mindmap" },
    { A::flowchart, u"Flowchart", u"Create a flowchart" },
    { A::graph, u"Graph", u"Create a graph" },
    { A::sequenceDiagram, u"Sequence Diagram", u"Create a sequence diagram" },
    { A::gantt, u"Gantt", u"Create a gantt chart" },
    { A::classDiagram, u"Class Diagram", u"Create a class diagram" },
    { A::stateDiagram, u"State Diagram", u"Create a state diagram" },
    { A::erDiagram, u"ER Diagram", u"Create an ER diagram" },
    { A::pie, u"Pie", u"Create a pie chart" },
    { A::timeline, u"Timeline", u"Create a timeline" },
    { A::quadrantChart, u"Quadrant Chart", u"Create a quadrant chart" },
    { A::gitGraph, u"Git Graph", u"Create a git graph" },
    { A::journey, u"Journey", u"Create a journey" },
    { A::sankey, u"Sankey", u"Create a sankey" },
    { A::requirement, u"Requirement", u"Create a requirement" },
    { A::xyChart, u"XY Chart", u"Create an XY chart" },
    { A::pdf, u"PDF", u"Export as PDF document" },
    { A::md, u"MD", u"Export as Markdown file" },
    { A::txt, u"TXT", u"Export as plain text file" },
    { A::keynote, u"Keynote", u"Export as Keynote presentation" },
    { A::search, u"Search", u"Search for URLs" },
    { A::fill, u"Fill", u"Fill PDF form with provided data" },
    { A::transcribe, u"Transcribe", u"Transcribe audio input" },
};

const WorkflowEnumCase<FilterType> filterCases[] = {
    { FilterType::text, u"Text", u"Simple text matching" },
    { FilterType::regex, u"Regular Expression", u"Regular expression pattern matching" },
    { FilterType::date, u"Date", u"Date-based filtering" },
    { FilterType::number, u"Number", u"Numerical value filtering" },
    { FilterType::custom, u"Custom", u"Custom filter implementation" },
};

const WorkflowEnumCase<AgentInputSource> inputSourceCases[] = {
    { AgentInputSource::initial, u"initial", u"the run's initial input" },
    { AgentInputSource::previousAgent, u"previousAgent", u"the output of the agent run last" },
    { AgentInputSource::allPrevious, u"allPrevious", u"the outputs of all agents run so far" },
    { AgentInputSource::dynamic, u"dynamic", u"built from the instructions with references filled in" },
    { AgentInputSource::fixed, u"Fixed", u"the agent's own instructions" },
};

// The description is empty in this table and the two after it, so code showing descriptions has to
// cope with an empty one.
const WorkflowEnumCase<BrainFilesSource> brainFilesCases[] = {
    { BrainFilesSource::fromInput, u"Use Input Array", u"" },
    { BrainFilesSource::hardCoded, u"Select Files", u"" },
};

const WorkflowEnumCase<KnowledgeSource> knowledgeCases[] = {
    { KnowledgeSource::brain, u"Brain", u"" },
    { KnowledgeSource::brainFiles, u"Brain Files", u"" },
};

const WorkflowEnumCase<AgentType> agentTypeCases[] = {
    { AgentType::defaultType, u"Default", u"" },
    { AgentType::action, u"Action", u"" },
};

} // namespace workflow_model_detail

// The array has static storage duration, so the returned span stays valid for the whole run and
// its length follows the table when rows are added. The specializations below work the same way.
template<> std::span<const WorkflowEnumCase<AgentTool>> workflowEnumCases<AgentTool>()
{
    return workflow_model_detail::toolCases;
}
template<> std::span<const WorkflowEnumCase<ActionType>> workflowEnumCases<ActionType>()
{
    return workflow_model_detail::actionCases;
}
template<> std::span<const WorkflowEnumCase<FilterType>> workflowEnumCases<FilterType>()
{
    return workflow_model_detail::filterCases;
}
template<> std::span<const WorkflowEnumCase<AgentInputSource>> workflowEnumCases<AgentInputSource>()
{
    return workflow_model_detail::inputSourceCases;
}
template<> std::span<const WorkflowEnumCase<BrainFilesSource>> workflowEnumCases<BrainFilesSource>()
{
    return workflow_model_detail::brainFilesCases;
}
template<> std::span<const WorkflowEnumCase<KnowledgeSource>> workflowEnumCases<KnowledgeSource>()
{
    return workflow_model_detail::knowledgeCases;
}
template<> std::span<const WorkflowEnumCase<AgentType>> workflowEnumCases<AgentType>()
{
    return workflow_model_detail::agentTypeCases;
}

QString actionCaseName(ActionType type)
{
    // The enumerator's value is the index, so the names must stand in declaration order: `get` is
    // at index 10 and has to have the value 10. A name left out in the middle would shift all
    // later ones, and because the array size is deduced, the compiler does not report it.
    static const char16_t* const names[] = { u"read", u"write", u"process", u"transform", u"analyze", u"readBrainFiles",
        u"searchBrain", u"searchBrainFiles", u"findBrainFiles", u"addToBrain", u"get", u"post", u"mindmap",
        u"flowchart", u"graph", u"sequenceDiagram", u"gantt", u"classDiagram", u"stateDiagram", u"erDiagram", u"pie",
        u"timeline", u"quadrantChart", u"gitGraph", u"journey", u"sankey", u"requirement", u"xyChart", u"pdf", u"md",
        u"txt", u"keynote", u"search", u"fill", u"transcribe" };
    return QString::fromUtf16(names[int(type)]);
}

QList<ActionType> supportedActions(AgentTool tool)
{
    using A = ActionType;
    // There is no `default` label, so compilers that check switches over enumerations can point
    // out a tool added without a case.
    switch (tool) {
    case AgentTool::DuzevArizi:
        return { A::searchBrain, A::searchBrainFiles, A::readBrainFiles, A::findBrainFiles, A::addToBrain };
    case AgentTool::webSearch:
        return { A::read };
    case AgentTool::ai:
    case AgentTool::tone:
        return { A::process };
    case AgentTool::fileSystem:
        return { A::read, A::write };
    case AgentTool::api:
        return { A::get, A::post };
    // The braces give `kinds` a scope of its own; without them the later case labels would jump
    // past its initialization, which C++ forbids.
    case AgentTool::diagram: {
        QList<ActionType> kinds;
        // Collects the consecutive values from `mindmap` to `xyChart`, both included. Going by the
        // name list above these are indexes 12 to 27, so 16 kinds. A diagram kind must be declared
        // inside this range to be offered, and an action of another sort placed there would be
        // offered as a diagram.
        for (int k = int(A::mindmap); k <= int(A::xyChart); ++k) {
            kinds.append(ActionType(k));
        }
        return kinds;
    }
    case AgentTool::exportTool:
        return { A::pdf, A::md, A::txt, A::keynote };
    case AgentTool::webFetch:
        return { A::get };
    case AgentTool::youtube:
        return { A::get, A::search };
    case AgentTool::pdfFormFill:
        return { A::fill };
    case AgentTool::audio:
        return { A::transcribe };
    }
    // Reached only for a value that matches none of the cases; such a tool supports no actions.
    return {};
}

// Only the id is hashed, so filters with the same id but different content land in the same bucket
// and are left to the equality comparison. The hash does not change when the other fields are
// edited.
size_t qHash(const AgentFilter& filter, size_t seed)
{
    return qHashMulti(seed, filter.id);
}

size_t qHash(const AgentAction& action, size_t seed)
{
    return qHashMulti(seed, action.id);
}

// Hashes the agent's fields as well as its id, so editing its name, for example, changes the hash;
// an agent must not be altered while it serves as a key in a hash container. Each step feeds its
// result into the next as the seed.
size_t qHash(const Agent& agent, size_t seed)
{
    seed = qHashMulti(seed, agent.id, agent.name, agent.description, agent.instructions, rawValue(agent.inputSource));
    seed = qHashMulti(
        seed, agent.type ? rawValue(*agent.type) : QString(), agent.tool ? rawValue(*agent.tool) : QString());
    // Hashing `has_value()` along with the fallback keeps an unset order apart from a real order
    // of -1: the first contributes -1 and false, the second -1 and true. The sources and library
    // instructions below are treated alike.
    seed = qHashMulti(seed, agent.order.value_or(-1), agent.order.has_value());
    seed = qHashMulti(seed, agent.brainFilesSource ? rawValue(*agent.brainFilesSource) : QString());
    seed = qHashMulti(seed, agent.sourcesSelected.value_or(QStringList()), agent.sourcesSelected.has_value());
    seed = qHashMulti(seed, agent.libraryInstructions.value_or(QString()), agent.libraryInstructions.has_value());
    // Chaining the seed makes the order of the actions count. An action adds only its id, so a
    // change to its name or filters leaves the agent's hash as it was.
    for (const AgentAction& action : agent.actions) {
        seed = qHash(action, seed);
    }
    return seed;
}

// The agents are left out, so adding or editing one keeps the hash, while renaming the workflow
// changes it.
size_t qHash(const Workflow& workflow, size_t seed)
{
    return qHashMulti(seed, workflow.id, workflow.name);
}

} // namespace corvane
