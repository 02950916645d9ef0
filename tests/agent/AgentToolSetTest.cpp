/*
 * Checks three properties of the agent's tools: which of them can be had from a given set of
 * services, which files the file reader may open, and which types their input schemas ask for. The
 * first two tests go through AgentToolSet::maker, which takes the services and the user's grant
 * and returns a function from a tool name and a cancel token to a tool or null. The schema test
 * needs no fixture, since it converts static schema text and looks up fields in the result.
 */
#include "AgentTestSupport.h"

#include "agent/AgentToolSet.h"
#include "agent/tools/ReActBrainListTool.h"
#include "agent/tools/ReActBrainSearchTool.h"
#include "agent/tools/ReActCalculatorTool.h"
#include "agent/tools/ReActCoreDataQueryTool.h"
#include "agent/tools/ReActDiagramTool.h"
#include "agent/tools/ReActFileReaderTool.h"
#include "agent/tools/ReActServiceTools.h"
#include "agent/tools/ReActWebTools.h"
#include "ai/tools/ToolSchemas.h"
#include "brain/indexing/DocumentParsers.h"
#include "ingest/ParserDispatch.h"

#include <QFile>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

class AgentToolSetTest : public AgentFixture
{
protected:
    // Sets just the scheduler and leaves the other parser services at their defaults. That is
    // enough to read a plain text file and for the maker to offer FileReader and WebFetch. Each
    // call builds a new scheduler and dispatcher, so tests share no parser state.
    static std::shared_ptr<ParserCaller> documentParsers()
    {
        ParserServices parserServices;
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        return std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
    }
};

TEST_F(AgentToolSetTest, OffersOnlyToolsWhoseServicesExist)
{
    // The provider and the services are left out, so a tool that comes back can stand on the HTTP
    // client, the search settings and the grant alone.
    AgentToolMaker bare = AgentToolSet::maker(http, WebSearchSettings {}, UserGrant { u"question"_s, {} });
    for (const QString& name : { u"BrainSearch"_s, u"BrainFileReader"_s, u"BrainList"_s, u"FileReader"_s, u"Export"_s,
             u"SupportChat"_s, u"ImageGenerator"_s, u"DiagramGenerator"_s, u"CoreDataQuery"_s, u"WebFetch"_s }) {
        EXPECT_EQ(bare(name, CancelToken()), nullptr) << name.toStdString();
    }
    // A tool that needs no service must still come back, which shows that the nulls above are not
    // from a maker that refuses everything.
    EXPECT_NE(bare(u"Calculator"_s, CancelToken()), nullptr);

    auto services = std::make_shared<AgentToolServices>();
    services->parsers = documentParsers();
    // The callback is present but returns an empty optional: the image service is wired up and has
    // no settings yet. That is a different case from the bare maker above, where there is no
    // callback.
    services->imageService = [] {
        return std::optional<ImageServiceSettings>();
    };
    AgentToolMaker full
        = AgentToolSet::maker(http, WebSearchSettings {}, UserGrant { u"question"_s, {} }, nativeProvider(), services);
    EXPECT_EQ(full(u"DiagramGenerator"_s, CancelToken())->name(), u"DiagramGenerator"_s);
    EXPECT_EQ(full(u"FileReader"_s, CancelToken())->name(), u"FileReader"_s);
    // The pages are read by the parsers' web reader.
    EXPECT_EQ(full(u"WebFetch"_s, CancelToken())->name(), u"WebFetch"_s);
    EXPECT_EQ(full(u"CoreDataQuery"_s, CancelToken()), nullptr) << "no file records, no file queries";
    // The image tool waits for its service's address.
    EXPECT_EQ(full(u"ImageGenerator"_s, CancelToken()), nullptr);
    // Names that give null with these services, such as CoreDataQuery, are passed over. A tool
    // that does come back has to report the name it was requested by.
    for (const QString& name : AgentToolSet::availableNames()) {
        if (std::shared_ptr<ReActTool> tool = full(name, CancelToken())) {
            EXPECT_EQ(tool->name(), name);
        }
    }
}

TEST_F(AgentToolSetTest, TheFileReaderReadsOnlyWhatTheUserNamed)
{
    QTemporaryDir dir;
    const QString mine = dir.filePath(u"mine.txt"_s);
    const QString other = dir.filePath(u"other.txt"_s);
    // Both files exist with the same content, so the different outcomes below come from the grant
    // and not from a missing or unreadable file.
    for (const QString& path : { mine, other }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain words of the file");
    }
    auto services = std::make_shared<AgentToolServices>();
    services->parsers = documentParsers();
    // The grant is the question's own text. It contains the full path of mine.txt but not that of
    // other.txt, and its second member is left empty.
    AgentToolMaker maker = AgentToolSet::maker(
        http, WebSearchSettings {}, UserGrant { u"Please read "_s + mine, {} }, nullptr, services);
    std::shared_ptr<ReActTool> reader = maker(u"FileReader"_s, CancelToken());
    ASSERT_NE(reader, nullptr);
    // Asking for both paths in one call shows that a refusal applies per file: the run succeeds,
    // and the refused path becomes an error text beside the content of the other.
    Json paths = Json::array({ toStd(mine), toStd(other) });
    Json input = Json::object();
    input["paths"] = paths;
    auto result = async_test::awaitResult(reader->run(writeJsonString(input)));
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->content.startsWith(u"Content from mine.txt:\n\nplain words of the file"_s))
        << result->content.toStdString();
    EXPECT_TRUE(result->content.contains(u"Error reading other.txt: This file was not given"_s));
    EXPECT_FALSE(result->content.contains(dir.path())) << "the folders stay on this computer";
}

// The types the model is asked for come from the tools' own descriptions: each must be what the
// tool reads back, or a model that follows its schema sends a value the tool refuses.
TEST(AgentToolSchemas, AskTheModelForTheTypesEachToolReads)
{
    struct Case
    {
        const char* tool;
        QString schema;
        // Pairs of field name and expected JSON type. A field that is not listed here is not
        // checked, so a new input field needs its own pair.
        std::vector<std::pair<const char*, const char*>> types;
    };
    const Case cases[] = {
        { "Calculator", CalculatorInput::schema(), { { "expression", "string" } } },
        { "BrainSearch", BrainSearchInput::schema(),
            { { "query", "string" }, { "brainName", "string" }, { "maxContexts", "integer" },
                { "queryType", "string" } } },
        { "BrainFileReader", BrainFileReaderInput::schema(),
            { { "brainName", "string" }, { "filePaths", "array" }, { "maxContexts", "integer" } } },
        { "BrainList", BrainListInput::schema(),
            { { "operation", "string" }, { "searchTerm", "string" }, { "brainName", "string" } } },
        { "CoreDataQuery", CoreDataQueryInput::schema(),
            { { "queryType", "string" }, { "brainName", "string" }, { "status", "string" }, { "searchTerm", "string" },
                { "limit", "integer" } } },
        { "FileReader", FileReaderInput::schema(), { { "paths", "array" } } },
        { "TextSummarizer", TextSummarizerInput::schema(), { { "text", "string" }, { "maxLength", "integer" } } },
        { "DirectoryList", DirectoryListInput::schema(), { { "path", "string" }, { "recursive", "boolean" } } },
        { "DiagramGenerator", DiagramInput::schema(), { { "diagramType", "string" }, { "content", "string" } } },
        { "Export", ExportInput::schema(),
            { { "content", "string" }, { "format", "string" }, { "additionalInstructions", "string" } } },
        { "SupportChat", SupportChatInput::schema(), { { "question", "string" } } },
        { "ImageGenerator", ImageInput::schema(),
            { { "prompt", "string" }, { "size", "string" }, { "n", "integer" } } },
        { "WebFetch", WebFetchInput::schema(), { { "urls", "array" }, { "maxContentLength", "integer" } } },
        { "WebSearch", WebSearchInput::schema(),
            { { "query", "string" }, { "maxResults", "integer" }, { "siteFilter", "string" } } },
    };
    for (const Case& c : cases) {
        // The schemas are human-readable text, so they are converted first. A description of
        // maxContexts, for example, has to come out as the type integer.
        const ToolDefinition::JSONSchema schema
            = JSONSchemaConverter::parseHumanReadableSchema(c.schema, QString::fromUtf8(c.tool));
        for (const auto& [field, type] : c.types) {
            SCOPED_TRACE(std::string(c.tool) + "." + field);
            const auto property = schema.properties.find(QString::fromUtf8(field));
            // ASSERT rather than EXPECT, because the next line dereferences the iterator.
            ASSERT_NE(property, schema.properties.end());
            EXPECT_EQ(property->second.type, QString::fromUtf8(type));
        }
    }
}
