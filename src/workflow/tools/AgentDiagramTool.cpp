/*
 * Turns an agent's input into Mermaid code with a single model request, however many actions the
 * agent has. A static table pairs diagram kinds with a noun and a sample; one row gives the system
 * prompt, while the actions add their request lines around the input. The actions are folded in
 * stored order into a system text, a text before the input and a text after it, which executeAI
 * joins and sends. The reply is reduced to its Mermaid code and put behind the marker. No state is
 * kept between calls.
 */
#include "workflow/tools/AgentDiagramTool.h"

#include "text/MermaidCode.h"

namespace corvane {

namespace diagram_tool_detail {

// One row of the lookup table. The noun carries its own article because both prompts place it
// straight after "Create ", as in "Create an ER diagram code". Both texts are decoded with
// QString::fromUtf8, so they must be null-terminated UTF-8.
struct DiagramKind
{
    // The lookup key. The search stops at the first match, so a second row with the same type
    // would never be reached.
    ActionType type;
    const char* noun;
    const char* example;
};

// Each example is a small valid diagram of its kind, so the model sees the syntax it must follow.
const DiagramKind diagramKinds[] = {
    { ActionType::mindmap, "a mindmap",
        "mindmap\n  root((Project))\n    Planning\n      Goals\n      Timeline\n    Build\n      Frontend\n      "
        "Backend\n        ::icon(fa fa-server)\n    Launch\n      Marketing<br/>and press" },
    { ActionType::flowchart, "a flowchart",
        "flowchart TD\n    A[Start] --> B(Gather input)\n    B --> C{Is it valid?}\n    C -->|Yes| D[Process]\n    "
        "C -->|No| B" },
    { ActionType::graph, "a graph", "graph LR\n    A --> B\n    B --> C\n    C --> A" },
    { ActionType::sequenceDiagram, "a sequence diagram",
        "sequenceDiagram\n    participant Alice\n    participant Bob\n    Alice->>John: Hello John, how are you?\n    "
        "loop Healthcheck\n        John->>John: Fight against hypochondria\n    end\n    Note right of John: Rational "
        "thoughts!\n    John-->>Alice: Great!\n    John->>Bob: How about you?\n    Bob-->>John: Jolly good!" },
    { ActionType::gantt, "a gantt diagram",
        "gantt\n    title A Gantt Diagram\n    dateFormat YYYY-MM-DD\n    section Section\n        A task :a1, "
        "2024-01-01, 30d\n        Another task :after a1, 20d\n    section Another\n        Task in Another "
        ":2024-01-12, "
        "12d\n        another task :24d" },
    { ActionType::classDiagram, "a class diagram",
        "classDiagram\n    note \"From Duck till Zebra\"\n    Animal <|-- Duck\n    note for Duck \"can fly\"\n    "
        "Animal <|-- Fish\n    Animal <|-- Zebra\n    Animal : +int age\n    Animal : +String gender\n    Animal: "
        "+isMammal()\n    class Duck{\n        +String beakColor\n        +swim()\n    }\n    class Fish{\n        "
        "-int sizeInFeet\n        -canEat()\n    }\n    class Zebra{\n        +bool is_wild\n        +run()\n    }" },
    { ActionType::stateDiagram, "a state diagram",
        "stateDiagram-v2\n    [*] --> Still\n    Still --> [*]\n    Still --> Moving\n    Moving --> Still\n    "
        "Moving --> Crash\n    Crash --> [*]" },
    { ActionType::erDiagram, "an ER diagram",
        "erDiagram\n    CUSTOMER ||--o{ ORDER : places\n    ORDER ||--|{ LINE-ITEM : contains\n    CUSTOMER {\n        "
        "string name\n        string email\n    }\n    ORDER {\n        int number\n        date placed\n    }\n    "
        "LINE-ITEM {\n        string product\n        int quantity\n    }" },
    { ActionType::pie, "a pie chart",
        "pie title Pets adopted by volunteers\n    \"Dogs\" : 386\n    \"Cats\" : 85\n    \"Rats\" : 15\n    "
        "\"Birds\" : 40" },
    { ActionType::timeline, "a timeline",
        "timeline\n    title History of Social Media Platform\n    2002 : LinkedIn\n    2004 : Facebook : Google\n    "
        "2005 : YouTube\n    2006 : Twitter\n\nAnother one with grouping,\n\ntimeline\n    title Timeline of "
        "Industrial Revolution\n    section 17th-20th century\n        Industry 1.0 : Machinery, Water power\n        "
        "Industry 2.0 : Electricity, Mass production\n    section 21st century\n        Industry 4.0 : Internet, "
        "Robotics" },
    { ActionType::quadrantChart, "a quadrant chart",
        "quadrantChart\n    title Reach and engagement of campaigns\n    x-axis Low Reach --> High Reach\n    y-axis "
        "Low Engagement --> High Engagement\n    quadrant-1 We should expand\n    quadrant-2 Need to promote\n    "
        "quadrant-3 Re-evaluate\n    quadrant-4 May be improved\n    Campaign A: [0.3, 0.6]\n    Campaign B: [0.45, "
        "0.23]\n    Campaign C: [0.57, 0.69]\n    Campaign D: [0.78, 0.34]\n    Campaign E: [0.40, 0.34]\n    "
        "Campaign F: [0.35, 0.78]" },
    { ActionType::gitGraph, "a git graph",
        "gitGraph\n    commit\n    commit\n    branch develop\n    checkout develop\n    commit\n    commit\n    "
        "checkout main\n    merge develop\n    commit" },
    { ActionType::journey, "a journey",
        "journey\n    title My working day\n    section Go to work\n      Make tea: 5: Me\n      Go upstairs: 3: Me\n  "
        "    "
        "Do work: 1: Me, Cat\n    section Go home\n      Go downstairs: 5: Me\n      Sit down: 5: Me" },
    { ActionType::sankey, "a sankey",
        "sankey-beta\n\nAgricultural waste,Bio-conversion,124.729\nBio-conversion,Liquid,0.597\nBio-conversion,Losses,"
        "26.862\nBio-conversion,Solid,280.322\nBio-conversion,Gas,81.144" },
    { ActionType::requirement, "a requirement",
        "requirementDiagram\n\n    requirement test_req {\n    id: 1\n    text: the test text.\n    risk: high\n    "
        "verifymethod: test\n    }\n\n    element test_entity {\n    type: simulation\n    }\n\n    test_entity - "
        "satisfies -> test_req" },
    { ActionType::xyChart, "an XY chart",
        "xychart-beta\n    title \"Sales Revenue\"\n    x-axis [jan, feb, mar, apr, may, jun, jul, aug, sep, oct, nov, "
        "dec]\n    y-axis \"Revenue (in $)\" 4000 --> 11000\n    bar [5000, 6000, 7500, 8200, 9500, 10500, 11000, "
        "10200, "
        "9200, 8500, 7000, 6000]\n    line [5000, 6000, 7500, 8200, 9500, 10500, 11000, 10200, 9200, 8500, 7000, "
        "6000]" },
};

// Scans the table from the top and returns a pointer into it, which stays valid because the table
// is static. Null means the type has no row; systemPrompt then gives nothing and execute falls
// back to a general request.
const DiagramKind* findDiagramKind(ActionType type)
{
    for (const DiagramKind& kind : diagramKinds) {
        if (kind.type == type) {
            return &kind;
        }
    }
    return nullptr;
}

// Ends in a colon and a blank line because more text follows directly: the request of an earlier
// action, or the input itself.
QString diagramRequest(const QString& noun)
{
    return QStringLiteral("Create ") + noun
        + QStringLiteral(" code exactly following mermaid diargam syntax for :\n\n ");
}

} // namespace diagram_tool_detail

// Built from one table row, so a new diagram kind gets its prompt by gaining a row. A caller that
// dereferences the result unchecked, as execute does, must already know that the type has a row.
std::optional<QString> AgentDiagramTool::systemPrompt(ActionType type)
{
    const auto* kind = diagram_tool_detail::findDiagramKind(type);
    if (!kind) {
        return std::nullopt;
    }
    return QStringLiteral("You are mermaid diagram tool. Create ") + QString::fromUtf8(kind->noun)
        + QStringLiteral(" code exactly following mermaid diargam syntax for the given text. Example syntax,   \n  \n")
        + QString::fromUtf8(kind->example);
}

QCoro::Task<Result<ToolResult>> AgentDiagramTool::execute(ToolCall call)
{
    // An agent without actions gets an ordinary result, not an error, so this sentence becomes the
    // step's content and no model is asked. The check also has to precede the call to first()
    // below, which needs a non-empty list.
    if (call.agent.actions.isEmpty()) {
        co_return ToolResult { QStringLiteral("No action found"), {}, {} };
    }
    // The limit comes from the first action in stored order; a limit on a later action has no
    // effect. A missing value or one that is not a JSON integer gives 100000. Zero or less is
    // clamped by cutToWords, which then sends "..." in place of the input.
    const qint64 maxWords
        = configInt(call.agent.actions.first().configuration, QStringLiteral("maxWords")).value_or(100000);
    // Each action wraps the request built so far; the wrappers sit around the input so a word
    // limit shortens the input and never the request or its closing instruction.
    // An agent's own instructions are sent only when no diagram kind names a prompt of the
    // program's; they are the user's words.
    QString system = instructionsSystemText(call.agent);
    QString before;
    QString after;
    // The system text is replaced, not joined: with a flowchart action followed by a gantt one,
    // the model gets only the gantt prompt and sample, though both requests stay in the user
    // prompt.
    for (const AgentAction& action : call.agent.actions) {
        // A pie action names its kind through the system prompt alone and adds nothing around the
        // input. The dereference relies on pie having a row in the table.
        if (action.type == ActionType::pie) {
            system = *systemPrompt(action.type);
            continue;
        }
        if (const auto* kind = diagram_tool_detail::findDiagramKind(action.type)) {
            system = *systemPrompt(action.type);
            // New requests go in front and names go at the end, so a later action encloses an
            // earlier one. Flowchart then gantt gives "Create a gantt diagram code ...", then
            // "Create a flowchart code ...", then the input, then the flowchart name and the gantt
            // name.
            before = diagram_tool_detail::diagramRequest(QString::fromUtf8(kind->noun)) + before;
            after += u'\n' + actionCaseName(action.type) + u'\n';
        } else {
            // An action type without a row asks for "a diagram" and leaves the system text as it
            // was: the agent's instructions, or the prompt of an earlier diagram action.
            before = diagram_tool_detail::diagramRequest(QStringLiteral("a diagram")) + before;
            after += u'\n' + rawValue(action.type) + u'\n';
        }
    }
    // Added after the loop so that it is the last thing the model reads, whatever the actions
    // appended.
    after += closingInstruction;
    auto asking = executeAI(system, before, call.input, after, maxWords, call.token);
    Result<ToolResult> reply = co_await std::move(asking);
    // A failed or cancelled request goes back with its own error, so the marker is never put in
    // front of something that is not a reply.
    if (!reply) {
        co_return reply.error();
    }
    co_return ToolResult { mermaidMarker + extractMermaidCode(reply->content), reply->tokenUsage, {} };
}

} // namespace corvane
