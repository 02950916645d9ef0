/*
 * Stores a small brain of three files and checks the text the query tool answers with for JSON
 * questions about it. The fixture puts the store-backed record source behind the tool, so a
 * question runs from JSON parameters to the stored records and back as one sentence or list.
 */
#include "assistant/queries/StoreBrainFileRecords.h"

#include "agent/AgentTestSupport.h"
#include "assistant/BrainStoreTestSupport.h"

#include "agent/tools/ReActCoreDataQueryTool.h"

using namespace corvane;
using namespace corvane::agent;
using namespace Qt::StringLiterals;

namespace {

class StoreFileQueries : public assistant_test::BrainStoreFixture
{
protected:
    // A failed run is reported here and gives an empty string, so the caller's comparison goes on
    // without reading a missing result.
    QString ask(const QString& parameters)
    {
        auto result = async_test::awaitResult(tool.run(parameters));
        EXPECT_TRUE(result.ok());
        return result.ok() ? result->content : QString();
    }

    ReActCoreDataQueryTool tool { std::make_shared<StoreBrainFileRecords>(main) };
};

} // namespace

TEST_F(StoreFileQueries, TheToolReadsTheBrainsFileRecordsFromTheStore)
{
    BrainItemNew research = brain(u"Research"_s);
    BrainFileGraph graph;
    const QUuid a = leaf(graph, u"/docs/report.pdf"_s, brainfile::indexed);
    // This load state is what puts scan.png in the failed list below.
    const QUuid b = leaf(graph, u"/docs/scan.png"_s, qint16(indexing::FileLoadedType::UnSupported));
    const QUuid c = leaf(graph, u"/docs/notes.txt"_s, brainfile::indexed);
    // The folder holds the three leaves but is not counted itself: the answers say 3 files, not 4.
    storeFiles(research, graph, { folder(graph, u"/docs"_s, { a, b, c }) });

    EXPECT_EQ(
        ask(u"{\"queryType\": \"count\", \"brainName\": \"Research\"}"_s), u"Found 3 files in brain 'research'"_s);
    // The search ignores case: PDF finds report.pdf.
    EXPECT_EQ(ask(u"{\"queryType\": \"count\", \"brainName\": \"research\", \"searchTerm\": \"PDF\"}"_s),
        u"Found 1 file in brain 'research' containing 'PDF'"_s);
    EXPECT_TRUE(ask(u"{\"queryType\": \"failed\", \"brainName\": \"research\"}"_s)
                    .startsWith(u"Failed files in brain 'research' (1 total):\n\n1. scan.png\n"_s));
    EXPECT_TRUE(
        ask(u"{\"queryType\": \"status_summary\", \"brainName\": \"research\"}"_s).endsWith(u"\n\nTotal: 3 files"_s));
    // A brain name the model made up, quotes and all, is a name to look up, nothing more.
    EXPECT_EQ(
        ask(u"{\"queryType\": \"count\", \"brainName\": \"x' OR 1=1 --\"}"_s), u"Found 0 files in brain 'xor11'"_s);
    // The name above was lower-cased and stripped to letters and digits, and the three files are
    // still there after it.
    EXPECT_EQ(
        ask(u"{\"queryType\": \"count\", \"brainName\": \"research\"}"_s), u"Found 3 files in brain 'research'"_s);
}
