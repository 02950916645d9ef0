/*
 * Checks how knowledge providers turn an agent and its input into context text. The file provider
 * runs against a real chunk store saved in a temporary folder, so naming, saving and reading back
 * are tested together. The brain and web providers get small coroutines that note their arguments,
 * which shows what is passed on without any search taking place. The last part checks that the
 * service starts with no providers and takes those put into its map.
 */
#include "workflow/engine/KnowledgeSourceService.h"
#include "index/document/DocumentManager.h"
#include "store/BrainRecords.h"

#include "WorkflowTestSupport.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::workflow_test;

namespace workflow_knowledge_source_service_test {

// The id is random, so chunks of the same source stay distinct; the position alone gives their
// place in the document.
Document chunk(QString source, QString text, qint64 position)
{
    Document document;
    document.id = QUuid::createUuid().toString();
    document.content.page_content = std::move(text);
    document.content.metadata.source = std::move(source);
    document.position = position;
    return document;
}

/// A brain folder whose chunk store holds two chunks of "/docs/a.md", stored out of order.
struct BrainFolder
{
    // The folder is deleted with this object, so it has to outlive a provider that reads from it.
    QTemporaryDir dir;
    Workflow workflow = makeWorkflow(QStringLiteral("Flow"), {}, QStringLiteral("My Notes 2"));

    BrainFolder()
    {
        // The name has to be built as the provider builds it: "My Notes 2" becomes
        // mynotes2_faiss_index_corvane. With another name the provider would look in a folder
        // without chunks.
        const QString folder = dir.filePath(brainIndexFolderName(removeSpecialCharsFromString(workflow.brainName)));
        EXPECT_TRUE(QDir().mkpath(folder));
        DocumentManager store(QDir(folder).filePath(DocumentManager::fileName));
        store.addDocuments({ chunk(QStringLiteral("/docs/a.md"), QStringLiteral("second"), 1),
            chunk(QStringLiteral("/docs/a.md"), QStringLiteral("first"), 0),
            chunk(QStringLiteral("/docs/other.md"), QStringLiteral("unasked"), 0) });
        // The provider is given a path, not this object, so the chunks have to be on disk before
        // it looks.
        EXPECT_TRUE(store.save().ok());
    }
};

// Blocks until the coroutine is done while events keep running, so the provider reference stays
// valid throughout.
QString contextOf(KnowledgeSourceProvider& provider, Agent agent, QString input)
{
    return QCoro::waitFor(provider.getContext(std::move(agent), std::move(input)));
}

} // namespace workflow_knowledge_source_service_test

using namespace workflow_knowledge_source_service_test;

TEST(KnowledgeSourceTest, BrainFilesComeFromTheAgentsListOrTheInputsJsonArray)
{
    BrainFolder brain;
    BrainFilesKnowledgeProvider provider(brain.workflow, brain.dir.path());
    EXPECT_TRUE(provider.chunkStorePath().contains(QStringLiteral("mynotes2_faiss_index_corvane/index.json")));
    // Chunks are sorted by position and numbered from 1, so "first" leads although it was stored
    // second. A file without chunks keeps its heading, and the unrequested file does not appear.
    const QString expected = QStringLiteral("Documents from /docs/a.md:\n\nContext 1: first\nContext 2: second\n"
                                            "Documents from /docs/none.md:\n\n");

    Agent fixed = makeAgent(QStringLiteral("files"));
    fixed.brainFilesSource = BrainFilesSource::hardCoded;
    // Listed with none.md first, yet the expected text starts with a.md: the output does not
    // follow the order of the selection.
    fixed.sourcesSelected = QStringList { QStringLiteral("/docs/none.md"), QStringLiteral("/docs/a.md") };
    EXPECT_EQ(contextOf(provider, fixed, QStringLiteral("ignored")), expected);

    Agent fromInput = makeAgent(QStringLiteral("files"));
    fromInput.brainFilesSource = BrainFilesSource::fromInput;
    EXPECT_EQ(contextOf(provider, fromInput, QStringLiteral("[\"/docs/a.md\", \"/docs/none.md\"]")), expected);

    // An empty array and a selection that was never set are treated alike, with a plain message
    // and no error.
    const QList<std::pair<Agent, QString>> empty { { fromInput, QStringLiteral("[]") },
        { [&] {
             Agent a = fixed;
             a.sourcesSelected.reset();
             return a;
         }(),
            QString() } };
    for (const auto& [agent, input] : empty) {
        EXPECT_EQ(contextOf(provider, agent, input), QStringLiteral("No brain files selected"));
    }
    // Plain prose, an object and an array of numbers are all refused: the input has to be a JSON
    // array of strings.
    for (const QString& prose :
        { QStringLiteral("read the notes"), QStringLiteral("{\"a\": 1}"), QStringLiteral("[1, 2]") }) {
        EXPECT_TRUE(contextOf(provider, fromInput, prose).startsWith(QStringLiteral("Error reading brain files: ")))
            << prose.toStdString();
    }
}

TEST(KnowledgeSourceTest, BrainAndWebProvidersPassTheInputOn)
{
    const Workflow workflow = makeWorkflow(QStringLiteral("Flow"), {}, QStringLiteral("Research"));
    QStringList asked;
    // The coroutine reaches its capture through the lambda object, so that object has to live
    // until the coroutine ends.
    BrainKnowledgeProvider brain(workflow, [&asked](QString name, QString text) -> QCoro::Task<QString> {
        asked.append(name + u'|' + text);
        co_return QStringLiteral("brain context");
    });
    WebSearchKnowledgeProvider web(workflow, [&asked](QString question, int tokens) -> QCoro::Task<QString> {
        asked.append(question + u'|' + QString::number(tokens));
        co_return QString();
    });
    EXPECT_EQ(contextOf(brain, makeAgent(QStringLiteral("a")), QStringLiteral("q")), QStringLiteral("brain context"));
    EXPECT_EQ(contextOf(web, makeAgent(QStringLiteral("a")), QStringLiteral("q")), QString());
    // The brain search gets the workflow's brain name along with the text. The web search gets the
    // bare question, and the 1000 comes from the provider, not from the agent or the input.
    EXPECT_EQ(asked, (QStringList { QStringLiteral("Research|q"), QStringLiteral("q|1000") }));

    KnowledgeSourceService service(workflow);
    EXPECT_FALSE(service.hasProviders());
    // The search function may be null here because no context is requested; the test only counts
    // entries.
    service.providers()[KnowledgeSource::brain] = std::make_shared<BrainKnowledgeProvider>(workflow, nullptr);
    EXPECT_TRUE(service.hasProviders());
    EXPECT_EQ(service.providers().size(), 1u);
}
