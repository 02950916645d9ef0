/*
 * Works out the text an agent receives when its turn comes. determineInput picks it from the
 * initial input, the earlier outputs or the agent's own settings, and resolveAgentReferences fills
 * in the references where that source allows them. removeWorkflowMention cleans the initial input
 * before it goes into a WorkflowContext. The functions keep no state between calls; what they know
 * of the run comes from that context.
 */
#include "workflow/engine/AgentInput.h"

#include <QRegularExpression>

namespace corvane {

namespace agent_input_detail {

// Unlike QString::trimmed, this keeps line breaks. In all-blank text start reaches end and the
// result is empty.
QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) {
        return c == u' ' || c == u'\t';
    };
    while (start < end && blank(text.at(start))) {
        ++start;
    }
    while (end > start && blank(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

// Applies to the ai tool alone; another tool gets the text without its instructions.
QString withInstructionPrefix(const Agent& agent, const QString& text)
{
    if (agent.tool == AgentTool::ai && !agent.instructions.isEmpty()) {
        return agent.instructions + QStringLiteral("\n\n") + text;
    }
    return text;
}

const QString noInput = QStringLiteral("--");

} // namespace agent_input_detail

using namespace agent_input_detail;

QString removeWorkflowMention(const QString& input, const QString& workflowName)
{
    // "(?!\w)" rather than "\b": a name that ends in punctuation ("Plan (v2)") is followed by a
    // space, where no word boundary lies, and would otherwise stay in the text.
    const QRegularExpression mention(
        QStringLiteral("@") + QRegularExpression::escape(workflowName) + QStringLiteral("(?!\\w)"),
        QRegularExpression::UseUnicodePropertiesOption);
    QString cleaned = input;
    cleaned.remove(mention);
    return trimSpacesAndTabs(cleaned);
}

QString resolveAgentReferences(const QString& text, const WorkflowContext& context)
{
    // The id ends at the first ":", while the name may hold more of them: in "{{agent:X:a:b}}" the
    // name is "a:b".
    static const QRegularExpression reference(QStringLiteral("\\{\\{agent:([^:]+):([^}]+)\\}\\}"));
    QList<QRegularExpressionMatch> matches;
    for (auto it = reference.globalMatch(text); it.hasNext();) {
        matches.append(it.next());
    }
    QString out = text;
    // From the last match back, so earlier offsets stay valid while later ones are replaced.
    for (auto m = matches.crbegin(); m != matches.crend(); ++m) {
        // Text that is no valid id gives a null QUuid, which skips the search by id and leaves the
        // name to decide.
        const QUuid id = QUuid::fromString(m->captured(1));
        const AgentOutput* found = nullptr;
        if (!id.isNull()) {
            for (const AgentOutput& output : context.previousOutputs) {
                if (output.agentId == id) {
                    found = &output;
                    break;
                }
            }
        }
        if (!found) {
            for (const AgentOutput& output : context.previousOutputs) {
                if (output.agentName && *output.agentName == m->captured(2)) {
                    found = &output;
                    break;
                }
            }
        }
        if (found) {
            out.replace(m->capturedStart(), m->capturedLength(), found->content);
        }
    }
    // Runs over the finished text, so "{{input}}" inside an inserted output is filled too. Agent
    // references in such an output stay, because the matches were collected from the original
    // text.
    out.replace(QStringLiteral("{{input}}"), context.initialInput);
    return out;
}

QString getBrainSearchText(const Agent& agent, const WorkflowContext& context)
{
    if (agent.actions.isEmpty()) {
        return {};
    }
    const JSONDictionary& configuration = agent.actions.first().configuration;
    auto query = configuration.find(QStringLiteral("brainSearchQuery"));
    if (query == configuration.end() || !query->second.stringValue()) {
        return {};
    }
    return resolveAgentReferences(*query->second.stringValue(), context);
}

QString determineInput(const Agent& agent, const WorkflowContext& context)
{
    switch (agent.inputSource) {
    case AgentInputSource::initial:
        // Handed over as it is, even to the ai tool, whose instructions are not put in front here.
        return context.initialInput;
    case AgentInputSource::previousAgent: {
        const AgentOutput* last = context.lastOutput();
        // The first agent to run has no earlier output and gets the initial input instead.
        return withInstructionPrefix(agent, last ? last->content : context.initialInput);
    }
    case AgentInputSource::allPrevious: {
        QStringList contents;
        for (const AgentOutput& output : context.previousOutputs) {
            contents.append(output.content);
        }
        // There is no such fallback here: without earlier outputs the joined text is empty.
        return withInstructionPrefix(agent, contents.join(QStringLiteral("\n\n\n")));
    }
    case AgentInputSource::dynamic:
        if (agent.tool == AgentTool::DuzevArizi) {
            return getBrainSearchText(agent, context);
        }
        if (agent.tool == AgentTool::ai || agent.tool == AgentTool::exportTool) {
            // The instructions serve as a template: "Translate {{input}}" with the input "hello"
            // becomes "Translate hello".
            return resolveAgentReferences(agent.instructions, context);
        }
        return noInput;
    case AgentInputSource::fixed:
        if (agent.tool == AgentTool::DuzevArizi) {
            return getBrainSearchText(agent, context);
        }
        if (agent.tool == AgentTool::webSearch || agent.tool == AgentTool::ai) {
            // Fixed instructions go out word for word, references unresolved, whereas a fixed
            // brain search still resolves its query.
            return agent.instructions;
        }
        return noInput;
    }
    return context.initialInput;
}

} // namespace corvane
