/*
 * Pins the rule-based choice of tools and the input built for them, without calling a model.
 * ToolIntentMatcher narrows the tools offered for a query, OfflineToolSelector picks one from the
 * query, the brain and the earlier steps, and OfflineParameterBuilder writes that tool's JSON
 * input. JSONSchemaConverter turns worded tool descriptions into schemas, and the last tests cover
 * the JSON form of definitions and the error texts. Most tests are tables of cases with exact
 * expected strings, so a changed wording or order shows up as a failure. The converter keeps a
 * cache between calls, which its test clears before and after use.
 */
#include "ai/tools/OfflineParameterBuilder.h"
#include "ai/tools/ToolIntentMatcher.h"
#include "ai/tools/ToolSchemas.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

using namespace corvane;

namespace {

// Builds the expected lists from plain literals. The order is kept, and it matters, because the
// lists are compared element by element.
QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list) {
        out << QString::fromUtf8(n);
    }
    return out;
}

// The eleven tools of a named brain. FileReader and BrainList are left out because only the
// general chat gets them, as the full-list test below shows.
const QStringList everyTool = names({ "BrainSearch", "BrainFileReader", "WebSearch", "WebFetch", "Calculator",
    "DateTime", "CoreDataQuery", "Export", "DiagramGenerator", "ImageGenerator", "SupportChat" });

} // namespace

// Each expected list begins with the same four tools. BrainFileReader follows for a brain, or
// FileReader and BrainList for the general chat, and then come the tools the query asks for, in a
// fixed order that does not follow the query's wording.
TEST(ToolIntentMatcher, OffersTheBaseSetPlusTheToolsTheQueryAsksFor)
{
    struct Case
    {
        const char* name;
        QString query;
        const char* brain;
        QStringList expected;
    };
    // One character over the limit: 120 characters add nothing, 121 add the web search.
    const QString longQuestion = QString(121, u'a');
    // The brain names "default", "Default", "DEFAULT" and "de-fault" all count as the general
    // chat, while an empty name counts as a brain. Words are matched inside other words, which is
    // why "know" asks for the web. The "latest" query has 127 characters and so meets two web
    // rules, yet WebSearch must appear once. In the flowchart query "draw" and "flowchart" bring
    // in both the image and the diagram tool.
    const Case cases[] = {
        { "nothing matches, a brain", QStringLiteral("tides"), "Sales",
            names({ "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "BrainFileReader" }) },
        { "nothing matches, general chat", QStringLiteral("tides"), "default",
            names({ "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "FileReader", "BrainList" }) },
        { "'now' inside 'know' asks for the web", QStringLiteral("what do you know about tides"), "Default",
            names(
                { "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "FileReader", "BrainList", "WebSearch" }) },
        { "brains never get the web search", QStringLiteral("what do you know about tides"), "Sales",
            names({ "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "BrainFileReader" }) },
        { "a link is fetched once", QStringLiteral("summarize https://example.org/page"), "Sales",
            names({ "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "BrainFileReader", "WebFetch" }) },
        { "120 characters add nothing", QString(120, u'a'), "DEFAULT",
            names({ "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "FileReader", "BrainList" }) },
        { "121 characters add the web search last", longQuestion, "de-fault",
            names(
                { "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "FileReader", "BrainList", "WebSearch" }) },
        { "a long question keeps its one web search in place", QStringLiteral("latest ") + QString(120, u'a'),
            "default",
            names(
                { "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "FileReader", "BrainList", "WebSearch" }) },
        { "export, image, diagram and support", QStringLiteral("draw a flowchart as pdf, how do i index?"), "Sales",
            names({ "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "BrainFileReader", "Export",
                "ImageGenerator", "DiagramGenerator", "SupportChat" }) },
        { "the demo brain never offers support", QStringLiteral("how do i index"), "corvane support demo",
            names({ "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "BrainFileReader" }) },
        { "an empty brain name is a brain", QStringLiteral("tides"), "",
            names({ "BrainSearch", "Calculator", "DateTime", "CoreDataQuery", "BrainFileReader" }) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToolIntentMatcher::filteredToolNames(c.query, QString::fromUtf8(c.brain)), c.expected);
    }
}

TEST(ToolIntentMatcher, FullListsAndForceTests)
{
    // The general chat gets 11 + 2 = 13 tools, a null brain name gets the 11, and the support demo
    // gets 10, one fewer than other brains.
    EXPECT_EQ(
        ToolIntentMatcher::allToolNames(QStringLiteral("default")), everyTool + names({ "FileReader", "BrainList" }));
    EXPECT_EQ(ToolIntentMatcher::allToolNames(QString()), everyTool);
    EXPECT_EQ(ToolIntentMatcher::allToolNames(QStringLiteral("Corvane Support (Demo)")).size(), 10);

    EXPECT_TRUE(ToolIntentMatcher::matchesExportForceIntent(QStringLiteral("save this as a PDF")));
    EXPECT_FALSE(ToolIntentMatcher::matchesExportForceIntent(QStringLiteral("what is a tide")));
    EXPECT_TRUE(ToolIntentMatcher::matchesSupportForceIntent(QStringLiteral("Is CORVANE free?")));
    EXPECT_FALSE(ToolIntentMatcher::matchesSupportForceIntent(QStringLiteral("not working")));
    EXPECT_TRUE(ToolIntentMatcher::containsURL(QStringLiteral("see WWW.example.org")));
    EXPECT_FALSE(ToolIntentMatcher::containsURL(QStringLiteral("see example dot org")));
}

// The rules are tried in order, so many rows exist to show which of two fitting rules comes first.
// A row that changes after an edit usually means that the order moved.
TEST(OfflineToolSelector, RulesInOrder)
{
    using Steps = QList<ReActAgentStep>;
    const Steps none;
    // Earlier steps count through their tool name and the text of their observation. This one
    // holds a file path that a reader tool could open next.
    const Steps searched { { .action = QStringLiteral("BrainSearch"),
        .observation = QStringLiteral("Source: /docs/report.pdf") } };
    // Differs from the step above only in the capitals of the extension. That alone turns "read
    // the full content" from BrainFileReader into "none" in the table below.
    const Steps searchedCaps { { .action = QStringLiteral("BrainSearch"),
        .observation = QStringLiteral("Source: /docs/report.PDF") } };
    // A finished file listing. It lets a question about content move on to BrainSearch, while a
    // second request for the list ends with "none".
    const Steps listed { { .action = QStringLiteral("CoreDataQuery"),
        .observation = QStringLiteral("a.txt Status: Indexed") } };
    struct Case
    {
        const char* query;
        const char* brain;
        Steps steps;
        QStringList tools;
        const char* tool;
        const char* thought; // empty: not checked
    };
    const QStringList withExport = everyTool;
    // The brain changes the outcome for similar sums: "Calculate 15% of 240" goes to the
    // Calculator everywhere, but "What is 12*7" goes to BrainSearch under "Sales" and to the
    // Calculator with no brain. "export it as pdf" searches first and exports only once a search
    // step exists. With an empty tool list even the clear time question gives "none", so a rule
    // applies only if its tool is on offer.
    const Case cases[] = {
        { "What time is it?", "Sales", none, everyTool, "DateTime", "Date/time query detected" },
        { "Calculate 15% of 240", "default", none, everyTool, "Calculator", "Math calculation detected" },
        { "Calculate 15% of 240", "Sales", none, everyTool, "Calculator", "" },
        { "What is 12*7", "Sales", none, everyTool, "BrainSearch",
            "Brain 'Sales' selected, searching for relevant content" },
        { "What is 12*7", "", none, everyTool, "Calculator", "" },
        { "calculate growth 2019-2021", "Sales", none, everyTool, "BrainSearch", "" },
        { "calculate growth 2019-2021", "default", none, everyTool, "Calculator", "" },
        { "How do I use zazed edod?", "default", none, everyTool, "SupportChat",
            "User is asking about Corvane features or settings" },
        { "find the error in my notes", "default", none, everyTool, "none",
            "No tool rule matched, answering from available context" },
        { "list files", "default", none, everyTool, "CoreDataQuery", "File listing/discovery query" },
        { "list files", "default", searched, everyTool, "none", "" },
        { "what do these documents say about pricing?", "Sales", listed, everyTool, "BrainSearch",
            "Files discovered, now searching for content" },
        { "list files again", "Sales", listed, everyTool, "none", "" },
        { "read the full content", "Sales", searched, everyTool, "BrainFileReader", "" },
        { "read the full content", "Sales", searchedCaps, everyTool, "none", "" },
        { "export it as pdf", "Sales", searched, everyTool, "Export", "Content gathered, user requested export" },
        { "export it as pdf", "Sales", none, everyTool, "BrainSearch", "" },
        { "What time is it?", "Sales", none, {}, "none", "" },
        { "errors everywhere", "default", none, everyTool, "SupportChat", "" },
        { "this paragraph", "default", none, everyTool, "DiagramGenerator", "" },
    };
    for (const Case& c : cases) {
        // The trace needs the brain as well, because several queries appear more than once with
        // different brains.
        SCOPED_TRACE(std::string(c.query) + " / " + c.brain);
        const OfflineToolSelection selection
            = OfflineToolSelector::selectTool(QString::fromUtf8(c.query), c.tools, QString::fromUtf8(c.brain), c.steps);
        EXPECT_EQ(selection.tool, QString::fromUtf8(c.tool));
        // The two fields must agree in both directions: a final answer is asked for exactly when
        // no tool was chosen.
        EXPECT_EQ(selection.needsFinalAnswer, selection.tool == u"none");
        if (qstrlen(c.thought) > 0) {
            EXPECT_EQ(selection.thought, QString::fromUtf8(c.thought));
        }
    }
}

TEST(OfflineParameterBuilder, BuildsEachToolsInput)
{
    // The two BrainSearch steps mention five paths under different labels, four of them distinct.
    // The BrainFileReader case expects the first three, so /docs/a.pdf is listed once, /docs/d.txt
    // is cut off, and the path from the WebSearch step is ignored.
    const QList<ReActAgentStep> twoSearches {
        { .action = QStringLiteral("BrainSearch"),
            .observation = QStringLiteral("Source: /docs/a.pdf\n{\"path\": \"/docs/a.pdf\"}\nFile: /docs/b.md") },
        { .action = QStringLiteral("WebSearch"), .observation = QStringLiteral("Source: /web/x.html") },
        { .action = QStringLiteral("BrainSearch"),
            .observation = QStringLiteral("file_path: /docs/c.txt\npath: /docs/d.txt") },
    };
    struct Case
    {
        const char* tool;
        QString query;
        QList<ReActAgentStep> steps;
        QString expected;
    };
    // The expected inputs are compared as text, spaces included. The Calculator gets the sum cut
    // out of the sentence, or the whole query if there are no digits to cut out. "how many failed
    // files" is a count although it also names a status. Export takes its content from the earlier
    // observation and its format from the wording: "word" gives docx, no format gives md. With
    // only a web step there are no files to read, so "filePaths" is left out altogether.
    const Case cases[] = {
        { "DateTime", QStringLiteral("what day"), {}, QStringLiteral("{}") },
        { "WebSearch", QStringLiteral("latest news"), {}, QStringLiteral("{\"query\": \"latest news\"}") },
        { "SupportChat", QStringLiteral("say \"hi\"\nnow \\ ok"), {},
            QStringLiteral("{\"question\": \"say \\\"hi\\\"\\nnow \\\\ ok\"}") },
        { "Calculator", QStringLiteral("what is 15 * 4 + 2 please"), {},
            QStringLiteral("{\"expression\": \"15 * 4 + 2\"}") },
        { "Calculator", QStringLiteral("what is twelve times four"), {},
            QStringLiteral("{\"expression\": \"what is twelve times four\"}") },
        { "CoreDataQuery", QStringLiteral("how many failed files are there"), {},
            QStringLiteral("{\"queryType\": \"count\", \"brainName\": \"Sales\"}") },
        { "CoreDataQuery", QStringLiteral("show the status of my files"), {},
            QStringLiteral("{\"queryType\": \"status_summary\", \"brainName\": \"Sales\"}") },
        { "CoreDataQuery", QStringLiteral("show my files"), {},
            QStringLiteral("{\"queryType\": \"list\", \"brainName\": \"Sales\"}") },
        { "Export", QStringLiteral("export this as a word document"), twoSearches.mid(1, 1),
            QStringLiteral("{\"content\": \"Source: /web/x.html\", \"format\": \"docx\"}") },
        { "Export", QStringLiteral("export it"), {}, QStringLiteral("{\"content\": \"\", \"format\": \"md\"}") },
        { "BrainFileReader", QString(), twoSearches,
            QStringLiteral("{\"filePaths\": [\"/docs/a.pdf\", \"/docs/b.md\", \"/docs/c.txt\"], \"brainName\": "
                           "\"Sales\"}") },
        { "BrainFileReader", QString(), twoSearches.mid(1, 1), QStringLiteral("{\"brainName\": \"Sales\"}") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // waitFor runs an event loop until the coroutine ends, so the test can stay an ordinary
        // function. The last argument, the query classifier, is empty here; BrainSearch, which
        // takes its query type from it, has its own test below.
        const QString built = QCoro::waitFor(OfflineParameterBuilder::buildParameters(
            QString::fromUtf8(c.tool), c.query, QStringLiteral("Sales"), c.steps, std::nullopt, {}));
        EXPECT_EQ(built, c.expected);
    }
}

TEST(OfflineParameterBuilder, EveryControlCharacterGivesValidJson)
{
    QString question = QStringLiteral("a");
    // Adds all 32 characters below 0x20, the null character included. JSON forbids them unescaped
    // inside a string, so each one needs an escape in the built text.
    for (ushort c = 0; c < 0x20; ++c) {
        question += QChar(c);
    }
    // A backslash and a quote are the other two characters that JSON requires to be escaped. The
    // line separator at the end is legal as it stands and must survive too.
    question += QStringLiteral("\\\"z\u2028");
    const QString built = QCoro::waitFor(OfflineParameterBuilder::buildParameters(
        QStringLiteral("SupportChat"), question, QStringLiteral("x"), {}, std::nullopt, {}));
    // With exceptions turned off, bad JSON comes back as a discarded value, so the next line can
    // report the built text instead of the test ending in a throw.
    const nlohmann::json parsed = nlohmann::json::parse(built.toStdString(), nullptr, false);
    ASSERT_FALSE(parsed.is_discarded()) << built.toStdString();
    // Reading the text back must give the same 37 characters: the "a", 32 control characters and
    // the four added after the loop. Dropping or replacing a character would give valid JSON but
    // fail here.
    EXPECT_EQ(QString::fromStdString(parsed["question"].get<std::string>()), question);
}

// Exploratory and synthesis questions get more contexts, 18 and 24; the other three types share
// 15. The name in each case serves twice, as the trace and as the "queryType" text expected in the
// input.
TEST(OfflineParameterBuilder, BrainSearchSizesTheContextByQueryType)
{
    struct Case
    {
        QueryType type;
        int maxContexts;
        const char* name;
    };
    const Case cases[] = {
        { QueryType::exploratory, 18, "exploratory" },
        { QueryType::synthesis, 24, "synthesis" },
        { QueryType::factual, 15, "factual" },
        { QueryType::comparative, 15, "comparative" },
        { QueryType::unknown, 15, "unknown" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled in by the classifier below. It stays empty if the builder never calls the
        // classifier or calls it without a preference.
        std::optional<ModelPreference> seen;
        const QueryType type = c.type;
        OfflineParameterBuilder::QueryClassify classify
            = [type, &seen](QString, std::optional<ModelPreference> preference) -> QCoro::Task<QueryType> {
            // The outer lambda is no coroutine, so this runs at once when the builder calls it.
            seen = preference;
            // The coroutine is a lambda without captures that takes the type as a parameter,
            // because parameters are copied into the coroutine's own frame. Captures would be read
            // through the lambda object, which may be gone by the time the coroutine resumes.
            return [](QueryType t) -> QCoro::Task<QueryType> {
                co_return t;
            }(type);
        };
        const QString built = QCoro::waitFor(OfflineParameterBuilder::buildParameters(QStringLiteral("BrainSearch"),
            QStringLiteral("what \"is\" it"), QStringLiteral("Sales"), {},
            ModelPreference { QStringLiteral("Offline AI"), QStringLiteral("llama") }, classify));
        EXPECT_EQ(built,
            QStringLiteral("{\"query\": \"what \\\"is\\\" it\", \"brainName\": \"Sales\", \"maxContexts\": %1, "
                           "\"queryType\": \"%2\"}")
                .arg(c.maxContexts)
                .arg(QString::fromUtf8(c.name)));
        // Checked before the model is read, since the optional is empty if no preference arrived.
        // The model name shows that the caller's preference was handed on to the classifier.
        ASSERT_TRUE(seen);
        EXPECT_EQ(seen->model, QStringLiteral("llama"));
    }
}

TEST(JSONSchemaConverter, InfersTypesAndRequiredFieldsFromTheWording)
{
    struct Case
    {
        const char* text;
        const char* type;
        bool required;
        const char* description;
    };
    // A "number" becomes the schema type "integer". "optional" outranks "required" when both
    // occur, and a text with neither is not required. A bracket pair marks an array, but an
    // opening bracket alone does not. The description loses a note that says only "(required)" or
    // "(Optional)", along with stray dashes and repeated spaces, so " - The   query   (required) -
    // " becomes "The query"; a note that also states a type or a default is kept whole.
    const Case cases[] = {
        { "Name of the brain to query (string, required)", "string", true,
            "Name of the brain to query (string, required)" },
        { "Number of images to generate, 1-10 (number, default: 1)", "integer", false,
            "Number of images to generate, 1-10 (number, default: 1)" },
        // A stated type outranks the digits of the default and an array's limit.
        { "Image size (string, default: '1024x1024')", "string", false, "Image size (string, default: '1024x1024')" },
        { "Paths to read (array of strings, MAXIMUM 3 files)", "array", false,
            "Paths to read (array of strings, MAXIMUM 3 files)" },
        { "Limit search to one domain (string, optional)", "string", false,
            "Limit search to one domain (string, optional)" },
        { "Maximum results (number, optional - default: 2)", "integer", false,
            "Maximum results (number, optional - default: 2)" },
        { "Array of file paths, max 3", "array", false, "Array of file paths, max 3" },
        // Counting words count as words, not inside others.
        { "The account to use", "string", false, "The account to use" },
        { "Unlimited text", "string", false, "Unlimited text" },
        { "An expression using numbers only", "string", false, "An expression using numbers only" },
        { "Maximum length of the summary (default: 200)", "integer", false,
            "Maximum length of the summary (default: 200)" },
        { "Contexts per file (default: 30)", "integer", false, "Contexts per file (default: 30)" },
        { "Whether to go into subfolders (optional, default: false)", "boolean", false,
            "Whether to go into subfolders (optional, default: false)" },
        { "Required unless optional", "string", false, "Required unless optional" },
        { "Include drafts (true/false)", "boolean", false, "Include drafts (true/false)" },
        { "A list of results", "array", false, "A list of results" },
        { "Tags like [a, b]", "array", false, "Tags like [a, b]" },
        { "Opening [ only", "string", false, "Opening [ only" },
        { " - The   query   (required) - ", "string", true, "The query" },
        { "Query text (Optional)", "string", false, "Query text" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = JSONSchemaConverter::parsePropertyDescription(QString::fromUtf8(c.text));
        EXPECT_EQ(parsed.type, QString::fromUtf8(c.type));
        EXPECT_EQ(parsed.required, c.required);
        EXPECT_EQ(parsed.description, QString::fromUtf8(c.description));
    }
}

TEST(JSONSchemaConverter, ReadsFieldsOrFallsBackToTheToolsDefault)
{
    // The cache outlives a single test, so a WebFetch definition built earlier in the same process
    // would be returned in place of the one expected here.
    JSONSchemaConverter::clearCache();
    // The text has the usual two parts, the field list and then an example that uses "urls" again.
    // The example's value is an array and not a worded description, so it must not replace the
    // field read before it.
    const ToolDescriptor webFetch { QStringLiteral("WebFetch"), QStringLiteral("Fetches pages"),
        QStringLiteral("{\n  \"urls\": \"Array of URLs to fetch and parse (array of strings, required)\",\n"
                       "  \"maxContentLength\": \"Maximum characters of content to return per URL (number, optional - "
                       "default: 5000)\"\n}\nExample: {\"urls\": [\"https://a.example\"]}") };
    const ToolDefinition fetched = JSONSchemaConverter::convert(webFetch);
    ASSERT_EQ(fetched.inputSchema.properties.size(), 2u);
    const auto& urls = fetched.inputSchema.properties.at(QStringLiteral("urls"));
    EXPECT_EQ(urls.type, QStringLiteral("array"));
    // The items pointer or optional is read without a check of its own; an array of strings is
    // expected to name its element type here.
    EXPECT_EQ(urls.items->type, QStringLiteral("string"));
    EXPECT_EQ(urls.description, QStringLiteral("Array of URLs to fetch and parse (array of strings, required)"));
    EXPECT_EQ(fetched.inputSchema.properties.at(QStringLiteral("maxContentLength")).type, QStringLiteral("integer"));
    // Only "urls" says "required"; "maxContentLength" is marked optional and must stay out of the
    // list.
    EXPECT_EQ(fetched.inputSchema.required, QStringList { QStringLiteral("urls") });

    // An example that repeats a field with another text replaces the property; "required" stays.
    const auto repeated = JSONSchemaConverter::parseHumanReadableSchema(
        QStringLiteral("{\"q\": \"Search query (required)\"} e.g. {\"q\": \"a list of words\"}"), QStringLiteral("X"));
    EXPECT_EQ(repeated.properties.at(QStringLiteral("q")).type, QStringLiteral("array"));
    EXPECT_EQ(repeated.required, QStringList { QStringLiteral("q") });

    // A text without any readable field falls back to a default that depends on the tool's name:
    // the Calculator requires "expression", while a tool without a default of its own gets one
    // "input" property and no required list. The "}{" below has both braces, but in the wrong
    // order.
    const auto calculator
        = JSONSchemaConverter::parseHumanReadableSchema(QStringLiteral("an expression"), QStringLiteral("Calculator"));
    EXPECT_EQ(calculator.required, QStringList { QStringLiteral("expression") });
    const auto other
        = JSONSchemaConverter::parseHumanReadableSchema(QStringLiteral("}{"), QStringLiteral("SupportChat"));
    ASSERT_EQ(other.properties.size(), 1u);
    EXPECT_EQ(other.properties.begin()->first, QStringLiteral("input"));
    EXPECT_FALSE(other.required);

    // The first definition built for a name is kept.
    const ToolDefinition again = JSONSchemaConverter::convert(
        ToolDescriptor { QStringLiteral("WebFetch"), QStringLiteral("Other"), QStringLiteral("{}") });
    EXPECT_EQ(again.description, QStringLiteral("Fetches pages"));
    // Definitions are cached by name alone, so a changed description takes effect only after the
    // cache is cleared, as the next check shows.
    JSONSchemaConverter::clearCache();
    EXPECT_EQ(JSONSchemaConverter::convert(
                  ToolDescriptor { QStringLiteral("WebFetch"), QStringLiteral("Other"), QStringLiteral("{}") })
                  .description,
        QStringLiteral("Other"));
    // Leaves no "Other" definition behind for tests that run later in this process.
    JSONSchemaConverter::clearCache();
}

TEST(ToolTypes, DefinitionJsonRoundTripsWithOptionalMembersOnlyWhenPresent)
{
    ToolDefinition definition { QStringLiteral("Calculator"), QStringLiteral("Maths"), {} };
    definition.inputSchema.properties[QStringLiteral("expression")]
        = { QStringLiteral("string"), QStringLiteral("The sum"), std::nullopt, names({ "a", "b" }) };
    // Only the type is given. The remaining members stay empty and must not appear in the JSON,
    // not even as null.
    definition.inputSchema.properties[QStringLiteral("bare")] = { QStringLiteral("string") };
    // An empty list and an absent one are different here: the first is written as [] and read back
    // as an empty list, the second leaves the key out.
    definition.inputSchema.required = QStringList();
    const nlohmann::json json = toolDefinitionJson::toJson(definition);
    EXPECT_EQ(json["inputSchema"]["required"], nlohmann::json::array());
    // The JSON library reads a list of name and value pairs as an object and a list of plain
    // strings as an array, hence the double braces here and the single ones below. The outer
    // parentheses protect the commas from the macro.
    EXPECT_EQ(json["inputSchema"]["properties"]["bare"], (nlohmann::json { { "type", "string" } }));
    EXPECT_EQ(json["inputSchema"]["properties"]["expression"]["enum"], (nlohmann::json { "a", "b" }));
    Result<ToolDefinition> back = toolDefinitionJson::fromJson(json);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->inputSchema.properties.at(QStringLiteral("expression")).enumValues, (names({ "a", "b" })));
    EXPECT_EQ(back->inputSchema.required, QStringList());

    // The same definition without the list, to show that the key goes away while the rest is
    // unchanged.
    definition.inputSchema.required.reset();
    EXPECT_FALSE(toolDefinitionJson::toJson(definition)["inputSchema"].contains("required"));

    // Works on a copy, so that the removed "type" is the only difference from the JSON that was
    // read successfully above.
    nlohmann::json missing = json;
    missing["inputSchema"]["properties"]["bare"].erase("type");
    EXPECT_FALSE(toolDefinitionJson::fromJson(missing));
    // A name alone is not enough; the reader must report failure and not return a half-filled
    // definition.
    EXPECT_FALSE(toolDefinitionJson::fromJson(nlohmann::json { { "name", "x" } }));
}

TEST(ToolTypes, ErrorTexts)
{
    // The text for a refused key is fixed. It says 403 for a 401 as well, and the server's own
    // words, such as "forbidden", do not appear in it.
    const QString auth
        = QStringLiteral("We couldn't authenticate this request (HTTP 403: Invalid API key). Please quit "
                         "and restart Corvane and try again. If you've already restarted and still see "
                         "this, please contact our support team at ")
        + toolCallingError::supportContactAddress + u'.';
    struct Case
    {
        const char* name;
        AppError error;
        QString text;
    };
    // The status code alone decides whether a key was refused. A 500 whose body mentions 403, or a
    // reply that merely says "Invalid API Key", keeps the general text with the original words in
    // it. The network case carries over the message of the inner error but not its domain or code.
    const Case cases[] = {
        { "refused key by status", toolCallingError::httpFailure(403, QStringLiteral("forbidden")), auth },
        { "401 too", toolCallingError::httpFailure(401, QStringLiteral("no")), auth },
        { "403 in a body is no verdict", toolCallingError::httpFailure(500, QStringLiteral("order 403 failed")),
            QStringLiteral("Invalid tool call response: HTTP 500: order 403 failed") },
        { "words alone are no verdict", toolCallingError::invalidResponse(QStringLiteral("Invalid API Key here")),
            QStringLiteral("Invalid tool call response: Invalid API Key here") },
        { "parsing", toolCallingError::parsingFailed(QStringLiteral("x")),
            QStringLiteral("Failed to parse tool call: x") },
        { "network", toolCallingError::networkError(AppError(QStringLiteral("http"), 1, QStringLiteral("offline"))),
            QStringLiteral("Network error during tool call: offline") },
        { "not found", toolCallingError::toolNotFound(QStringLiteral("Weather")),
            QStringLiteral("Tool 'Weather' not found in available tools") },
        { "not supported", toolCallingError::notSupported(),
            QStringLiteral("This provider does not support native tool calling") },
        { "no tool", toolCallingError::noToolCalled(), QStringLiteral("No tool was called in the response") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.message(), c.text);
        // All these errors share one domain, whichever function built them, so the network case
        // must not keep the "http" domain of the error it wraps.
        EXPECT_EQ(c.error.domain(), toolCallingErrorDomain);
    }
}
