#include "AgentTestSupport.h"

#include "agent/AgentToolSet.h"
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
    static std::shared_ptr<ParserCaller> documentParsers()
    {
        ParserServices parserServices;
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        return std::make_shared<ParserCaller>(std::make_shared<ParserDispatch>(parserServices));
    }
};

TEST_F(AgentToolSetTest, OffersOnlyToolsWhoseServicesExist)
{
    AgentToolMaker bare = AgentToolSet::maker(http, WebSearchSettings {}, UserGrant { u"question"_s, {} });
    for (const QString& name : { u"BrainSearch"_s, u"BrainFileReader"_s, u"BrainList"_s, u"FileReader"_s, u"Export"_s,
             u"SupportChat"_s, u"ImageGenerator"_s, u"DiagramGenerator"_s, u"CoreDataQuery"_s, u"WebFetch"_s }) {
        EXPECT_EQ(bare(name, CancelToken()), nullptr) << name.toStdString();
    }
    EXPECT_NE(bare(u"Calculator"_s, CancelToken()), nullptr);

    auto services = std::make_shared<AgentToolServices>();
    services->parsers = documentParsers();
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
    for (const QString& path : { mine, other }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("plain words of the file");
    }
    auto services = std::make_shared<AgentToolServices>();
    services->parsers = documentParsers();
    AgentToolMaker maker = AgentToolSet::maker(
        http, WebSearchSettings {}, UserGrant { u"Please read "_s + mine, {} }, nullptr, services);
    std::shared_ptr<ReActTool> reader = maker(u"FileReader"_s, CancelToken());
    ASSERT_NE(reader, nullptr);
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
