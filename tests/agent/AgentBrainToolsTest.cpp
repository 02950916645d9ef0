/*
 * Tests the agent's brain tools (list, search and file reader) against a real object store in a
 * temporary directory. The fixture wires the store, a scripted retrieval function and a counting
 * classifier into one set of services, from which each test builds its tools. Tests add brains,
 * run a tool with JSON parameters and compare the text, the artifacts and the recorded requests.
 * Retrieval and classification are never real here, so scores and query types are exactly what a
 * test scripts.
 */
#include "AgentTestSupport.h"

#include "agent/tools/BrainToolStore.h"
#include "agent/tools/ReActBrainListTool.h"
#include "agent/tools/ReActBrainSearchTool.h"
#include "brain/BrainItemHub.h"
#include "index/document/DocumentManager.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreSchemas.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace agent_agent_brain_tools_test {

// Expects the run itself to succeed; a refusal the tool words for the model still counts as
// success and arrives in the content. On a failed run the test is marked failed and an empty
// result comes back, so the caller can go on without dereferencing an error. Runs that are meant
// to fail call tool.run() directly.
ReActToolResult runBrainTool(ReActTool& tool, const QString& parameters, StatusSink* status = nullptr)
{
    auto result = async_test::awaitResult(tool.run(parameters, status));
    EXPECT_TRUE(result.ok()) << (result.ok() ? std::string() : result.error().message().toStdString());
    return result.ok() ? *result : ReActToolResult {};
}

// Each chunk gets a new id, so two chunks of the same source, score and position still count as
// different documents.
Document chunk(const QString& source, float score, qint64 position = 0, const QString& text = u"text"_s)
{
    Document document;
    document.id = QUuid::createUuid().toString();
    document.content.page_content = text;
    document.content.metadata.source = source;
    document.absoluteScore = score;
    document.position = position;
    return document;
}

/// The question search of a test: answers every request with the scripted chunks and keeps the
/// requests.
struct ScriptedSearch
{
    // Both are shared pointers because the fixture hands function() out before a test has scripted
    // anything. The returned function copies the pointers, so an answer assigned later through
    // *search.answer is the one it gives.
    std::shared_ptr<DocumentList> answer = std::make_shared<DocumentList>();
    std::shared_ptr<QList<RetrievalRequest>> requests = std::make_shared<QList<RetrievalRequest>>();
    // A static coroutine with by-value parameters keeps the pointers in its own frame. Were the
    // lambda in function() itself the coroutine, its captures would die with the lambda while the
    // task might still run.
    static QCoro::Task<DocumentList> respond(std::shared_ptr<DocumentList> answer,
        std::shared_ptr<QList<RetrievalRequest>> requests, RetrievalRequest request)
    {
        requests->append(request);
        co_return *answer;
    }
    std::function<QCoro::Task<DocumentList>(RetrievalRequest)> function()
    {
        return [answer = answer, requests = requests](RetrievalRequest request) {
            return respond(answer, requests, std::move(request));
        };
    }
};

QCoro::Task<QueryType> classifyAsComparative(std::shared_ptr<int> calls)
{
    ++*calls;
    // The second class, "comparative"; the full enumeration is not visible to these tests.
    co_return static_cast<QueryType>(1);
}

} // namespace agent_agent_brain_tools_test

using namespace agent_agent_brain_tools_test;

class BrainTools : public ::testing::Test
{
protected:
    BrainTools()
        : store(mainStoreDefinition(), mainStoreProfile(), dir.filePath(u"stores"_s))
    {
        // The expected texts hold English dates such as "Jan 5, 2024", so the locale is pinned
        // whatever the machine uses. The destructor sets the C locale for the tests that follow in
        // the same process.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        brainsDirectory = dir.filePath(u"brains"_s);
        QDir().mkpath(brainsDirectory);
        records = std::make_shared<ObjectStoreBrainTools>(store, brainsDirectory);
        services.brains = records;
        services.retrieve = search.function();
        // Stands in for the question classifier: it keeps the scope it was given, with "(none)"
        // for a missing one, and counts the call. Tests read the count to prove that a question
        // was or was not classified.
        services.classify = [calls = classifierCalls, scopes = classifierScopes](QString,
                                std::optional<ModelPreference>, std::optional<QString> scope, std::optional<QString>) {
            scopes->append(scope.value_or(u"(none)"_s));
            return classifyAsComparative(calls);
        };
    }
    ~BrainTools() override { QLocale::setDefault(QLocale::c()); }

    // Stores a brain with `files` file records and returns the saved values, ids included. The
    // files are named after the brain and numbered from 0, so "Research" with two files gets
    // /docs/Research0.txt and /docs/Research1.txt. These are records only; nothing is written to
    // disk and no chunks are indexed.
    BrainItemNew addBrain(const QString& name, std::optional<QString> description = std::nullopt,
        QDateTime created = QDateTime(QDate(2024, 1, 5), QTime(15, 4)), int files = 0,
        QString model = u"text-embedding-3-small"_s)
    {
        BrainItemNew brain;
        brain.objectId = QUuid::createUuid();
        brain.brainId = QUuid::createUuid();
        brain.name = name;
        // Derived as the program derives it, so "Work Notes" is stored with the safeName
        // "worknotes" that the tools look up.
        brain.safeName = BrainItemHub::removeSpecialCharsFromString(name);
        brain.brainDescription = description;
        brain.createdDate = created;
        brain.lastUpdatedDate = created;
        brain.provider = u"OpenAI"_s;
        brain.model = model;
        brain.contextToken = 2867;
        StoreContext& context = store.viewContext();
        context.insert(brain);
        QList<QUuid> members;
        for (int i = 0; i < files; ++i) {
            BrainFiles file;
            file.objectId = QUuid::createUuid();
            file.path = u"/docs/"_s + name + QString::number(i) + u".txt"_s;
            context.insert(file);
            members << file.objectId;
        }
        // The relation is set by object ids after the files are inserted, and one save then
        // commits brain, files and relation together.
        context.setRelated(relationships::brainFiles, brain.objectId, members);
        EXPECT_TRUE(context.save().ok());
        return brain;
    }

    // The declaration order matters: the store's path comes from dir, so dir must be constructed
    // first. Destruction runs the other way, so the services and records go before the store they
    // use, and the directory goes last.
    QTemporaryDir dir;
    ObjectStore store;
    QString brainsDirectory;
    std::shared_ptr<ObjectStoreBrainTools> records;
    ScriptedSearch search;
    std::shared_ptr<int> classifierCalls = std::make_shared<int>(0);
    /// The key each classified question was redacted under.
    std::shared_ptr<QStringList> classifierScopes = std::make_shared<QStringList>();
    BrainToolServices services;
};

// ---- BrainList ----

enum class Lookup
{
    byName,
    byId,
    listed,
    newestFirst,
};

/// The name of the brain a lookup of `kind` answers with (the first of a list); "(none)" when it
/// found nothing or failed.
QCoro::Task<QString> lookedUpName(std::shared_ptr<BrainToolStore> records, Lookup kind, QString name, QUuid id)
{
    std::optional<BrainSnapshot> brain;
    if (kind == Lookup::byName || kind == Lookup::byId) {
        // Only the chosen lookup is called, so name and id can both be passed while just one is
        // under test.
        auto finding = kind == Lookup::byName ? records->findBrain(name) : records->findBrainById(id);
        Result<std::optional<BrainSnapshot>> found = co_await std::move(finding);
        if (found.ok()) {
            brain = *found;
        }
    } else {
        auto listing = kind == Lookup::listed ? records->listedBrains() : records->allBrainsNewestFirst();
        Result<QList<BrainSnapshot>> brains = co_await std::move(listing);
        if (brains.ok() && !brains->isEmpty()) {
            brain = brains->first();
        }
    }
    co_return brain ? brain->name.value_or(QString()) : u"(none)"_s;
}

// The lookups read on a worker: while every worker of the pool is held, a lookup has not answered
// and the calling thread goes on running its events; once the workers are free it answers. A
// lookup read on the calling thread would have answered before it returned.
TEST_F(BrainTools, BrainLookupsReadOnAWorkerWhileTheCallingThreadRuns)
{
    // The only brain in the store, so each of the four lookups has to answer with its name.
    const BrainItemNew research = addBrain(u"Research"_s, u"Papers"_s);
    const QList<std::pair<const char*, Lookup>> lookups {
        { "by name", Lookup::byName },
        { "by id", Lookup::byId },
        { "listed", Lookup::listed },
        { "newest first", Lookup::newestFirst },
    };
    for (const auto& [name, kind] : lookups) {
        SCOPED_TRACE(name);
        // Held anew for each lookup, because the release further down frees the workers of that
        // round only.
        async_test::HeldPool held;
        // A QCoro task starts running when it is called, so by the next line the lookup has gone
        // as far as it can without a worker.
        QCoro::Task<QString> looking = lookedUpName(records, kind, u"Research"_s, *research.brainId);
        // Gives an answer already posted to this thread the chance to arrive; without it, a task
        // could look unfinished merely because its result had not been delivered.
        QCoreApplication::processEvents();
        EXPECT_FALSE(looking.isReady()) << "the lookup read on the calling thread";
        // Has to come before the wait below, which could not end while the workers are held.
        held.release();
        EXPECT_EQ(async_test::awaitResult(std::move(looking)), u"Research"_s);
    }
}

TEST_F(BrainTools, ListAllShowsEveryVisibleBrainWithItsSafeName)
{
    // Run before any brain is added: empty parameters mean list_all, and an empty store is
    // answered with a sentence of its own.
    EXPECT_EQ(runBrainTool(*std::make_shared<ReActBrainListTool>(services.brains), u"{}"_s).content,
        u"No Duzev Arizis found. The user hasn't created any knowledge bases yet."_s);
    addBrain(u"Work Notes"_s, u"  Meeting notes \n"_s, QDateTime(QDate(2024, 1, 5), QTime(15, 4)), 2);
    // A name starting with "xauto" keeps this brain out of the list, which is why the total below
    // is 1. The same text shows the operation accepted in upper case and the description trimmed.
    addBrain(u"xauto hidden"_s);
    ReActBrainListTool tool(services.brains);
    EXPECT_EQ(runBrainTool(tool, u"{\"operation\": \"LIST_ALL\"}"_s).content,
        u"Available Duzev Arizis (1 total):\n\n1. Work Notes\n   safeName: worknotes (use this for BrainSearch queries)\n   Description: Meeting notes\n   Files: 2 indexed\n   Created: Jan 5, 2024\n\n"_s);
    EXPECT_EQ(runBrainTool(tool, u"{\"operation\": \"drop\"}"_s).content,
        u"Error: Unsupported operation 'drop'. Supported operations: list_all, search, get_details"_s);
}

TEST_F(BrainTools, SearchFoldsCaseAndAccentsAndKeepsOneBrainPerName)
{
    // "Notes" and "notes" share the safeName "notes", and the later one, of March 2024, is to be
    // kept. The dates also show that results do not come newest first: "Work notes" of January is
    // listed before "notes".
    addBrain(u"Work notes"_s, std::nullopt, QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
    addBrain(u"School"_s, u"Homework for Zoë"_s, QDateTime(QDate(2024, 2, 1), QTime(9, 0)));
    addBrain(u"Notes"_s, std::nullopt, QDateTime(QDate(2023, 1, 1), QTime(9, 0)));
    addBrain(u"notes"_s, u"the later one"_s, QDateTime(QDate(2024, 3, 1), QTime(9, 0)));
    addBrain(u"50% off"_s);
    ReActBrainListTool tool(services.brains);
    // A searchTerm without an operation selects the search. "WORK" finds "Work notes" by its name
    // and "School" through "Homework" in its description, so two brains match.
    const QString work = runBrainTool(tool, u"{\"searchTerm\": \"WORK\"}"_s).content;
    EXPECT_TRUE(work.startsWith(u"Brains matching 'WORK' (2 found):\n\n1. School\n"_s)) << work.toStdString();
    EXPECT_TRUE(work.contains(u"2. Work notes\n"_s));
    EXPECT_FALSE(work.contains(u"Created:"_s));
    // The accent is only in the stored description "Homework for Zoë", so the stored text has to
    // be folded as well as the term.
    EXPECT_TRUE(runBrainTool(tool, u"{\"searchTerm\": \"zoe\"}"_s).content.contains(u"School"_s));
    const QString notes = runBrainTool(tool, u"{\"searchTerm\": \"notes\"}"_s).content;
    EXPECT_TRUE(notes.contains(u"1. Work notes\n"_s) && notes.contains(u"2. notes\n"_s)) << notes.toStdString();
    EXPECT_FALSE(notes.contains(u". Notes\n"_s));
    // The term is text, never a pattern.
    EXPECT_EQ(runBrainTool(tool, u"{\"searchTerm\": \"%\"}"_s).content.count(u"safeName"_s), 1);
    EXPECT_EQ(runBrainTool(tool, u"{\"searchTerm\": \"\"}"_s).content,
        u"Error: searchTerm is required for 'search' operation"_s);
    EXPECT_EQ(runBrainTool(tool, u"{\"searchTerm\": \"nothing\"}"_s).content, u"No brains found matching 'nothing'"_s);
}

TEST_F(BrainTools, DetailsLookUpTheSafeName)
{
    addBrain(u"My Brain"_s, u"desc"_s, QDateTime(QDate(2024, 1, 5), QTime(15, 4)), 3);
    ReActBrainListTool tool(services.brains);
    // A brainName without an operation selects the details. "My Brain!" is reduced to "mybrain"
    // before the lookup, so case, spaces and punctuation do not matter.
    const QString details = runBrainTool(tool, u"{\"brainName\": \"My Brain!\"}"_s).content;
    // The comparison ends before the time of day, so its format is not fixed by this test.
    EXPECT_TRUE(details.startsWith(
        u"Brain Details:\n\nName: My Brain\nsafeName: mybrain (use this for BrainSearch queries)\nDescription: No description\nFiles: 3 indexed\nEmbedding Provider: OpenAI\nEmbedding Model: text-embedding-3-small\nContext Tokens: 2867\nCreated: January 5, 2024 at "_s))
        << details.toStdString();
    // The name is told back as the model wrote it, with the mark that the lookup itself ignores.
    EXPECT_EQ(runBrainTool(tool, u"{\"brainName\": \"Other!\"}"_s).content,
        u"Brain 'Other!' not found. Use 'list_all' operation to see available brains."_s);
    EXPECT_EQ(runBrainTool(tool, u"{\"operation\": \"get_details\"}"_s).content,
        u"Error: brainName is required for 'get_details' operation"_s);
}

// ---- BrainSearch ----

TEST_F(BrainTools, HybridSearchAppliesBothCutOffsAgainstTheFirstChunk)
{
    // Of the five chunks scripted below, 1.0, 0.95 and 0.35 stay while 0.3 and 0.34 go. The limit
    // relative to a first chunk of 1.0 therefore lies above 0.34 and no higher than 0.35.
    addBrain(u"Research"_s);
    *search.answer = { chunk(u"/a.pdf"_s, 1.0f), chunk(u"/a.pdf"_s, 0.95f), chunk(u"/b.pdf"_s, 0.3f),
        chunk(u"/b.pdf"_s, 0.34f), chunk(u"/c.pdf"_s, 0.35f) };
    ReActBrainSearchTool tool(services, std::nullopt);
    StatusRecorder status(StatusRecorder::Mode::Throws);
    const ReActToolResult result = runBrainTool(tool,
        u"{\"query\": \"q\", \"brainName\": \"Research\", \"queryType\": \"Synthesis\", \"maxContexts\": 150}"_s,
        &status);
    ASSERT_TRUE(result.artifacts.has_value()) << result.content.toStdString();
    const DocumentList kept = result.artifacts->value(brainContextArtifact).value<DocumentList>();
    ASSERT_EQ(kept.size(), 3);
    EXPECT_FLOAT_EQ(kept[2].absoluteScore, 0.35f);
    // The reference is the first chunk, not the best one.
    EXPECT_EQ(ReActBrainSearchTool::applyRelevanceCutoffs(
                  { chunk(u"/a"_s, 0.5f), chunk(u"/a"_s, 0.9f), chunk(u"/a"_s, 0.31f) })
                  .size(),
        3);
    // The query type given as "Synthesis" is taken over in lower case, and because it was given
    // the classifier is not asked.
    EXPECT_EQ(result.artifacts->value(u"queryType"_s).toString(), u"synthesis"_s);
    EXPECT_EQ(*classifierCalls, 0);
    EXPECT_TRUE(status.saw(u"Searching brain 'Research'"_s));
    ASSERT_EQ(search.requests->size(), 1);
    const RetrievalRequest& asked = search.requests->first();
    // The 150 contexts asked for are capped at 100.
    EXPECT_EQ(asked.top_k, 100);
    // The request and the index folder use the safeName, while the text for the model shows the
    // brain's display name.
    EXPECT_EQ(asked.brainName, u"research"_s);
    EXPECT_EQ(asked.folder, brainsDirectory + u"/research_faiss_index_corvane"_s);
    EXPECT_FLOAT_EQ(asked.distanceThreshold, 5.0f);
    EXPECT_TRUE(result.content.startsWith(
        u"Brain Search Results from 'Research' for query: 'q'\n\nResult 1 (Relevance: 1.00):\nSource: a.pdf\nContent: text\n\n"_s));
    // Two strong chunks of one file, one of them very strong: the note points to the reader.
    EXPECT_TRUE(result.content.contains(u"📌 Note: Found 2 high-relevance chunks (similarity >0.6) from 'a.pdf'"_s));
}

// The question is about the searched brain: it is classified and searched under the brain's id, so a
// brain named "default" is redacted under its own setting, never as the chat without a brain.
TEST_F(BrainTools, ABrainsQuestionIsClassifiedAndSearchedUnderTheBrainsId)
{
    for (const QString& name : { u"default"_s, u"Research"_s }) {
        SCOPED_TRACE(name.toStdString());
        const BrainItemNew brain = addBrain(name);
        ReActBrainSearchTool tool(services, std::nullopt);
        // No queryType is given, so the classifier has to run and its scope can be checked.
        runBrainTool(tool, u"{\"query\": \"q\", \"brainName\": \""_s + name + u"\"}"_s);
        ASSERT_FALSE(classifierScopes->isEmpty());
        // The scope is the id as text without braces; the request carries the same brain as a
        // QUuid.
        EXPECT_EQ(classifierScopes->last(), brain.brainId->toString(QUuid::WithoutBraces));
        ASSERT_FALSE(search.requests->isEmpty());
        EXPECT_EQ(search.requests->last().brainId, brain.brainId);
    }
    // A brain that is not there is neither classified nor searched.
    const qsizetype asked = classifierScopes->size();
    ReActBrainSearchTool tool(services, std::nullopt);
    runBrainTool(tool, u"{\"query\": \"q\", \"brainName\": \"Nowhere\"}"_s);
    EXPECT_EQ(classifierScopes->size(), asked);
}

// A sync may rename one brain's record to another's name: the conversation's own brain is searched,
// whether the model names it or names none, and never its namesake.
TEST_F(BrainTools, TheConversationsBrainIsSearchedWhenAnotherSharesItsName)
{
    const BrainItemNew clients = addBrain(u"Clients"_s);
    BrainItemNew renamed = addBrain(u"Plans"_s);
    // Only the name changes. The safeName remains "plans", which keeps the two brains apart in the
    // trace output below.
    renamed.name = u"Clients"_s;
    store.viewContext().update(renamed);
    ASSERT_TRUE(store.viewContext().save().ok());
    // Each brain takes a turn as the conversation's own. A lookup that merely took the first brain
    // of the name would pass for one of them and fail for the other.
    for (const BrainItemNew& chat : { renamed, clients }) {
        SCOPED_TRACE(chat.safeName->toStdString());
        services.activeBrain = ActiveBrain(*chat.name, chat.brainId);
        ReActBrainSearchTool tool(services, std::nullopt);
        for (const QString& input : { u"{\"query\": \"q\"}"_s, u"{\"query\": \"q\", \"brainName\": \"Clients\"}"_s }) {
            // Emptied for each input, so the size check proves that this run made exactly one
            // request.
            search.requests->clear();
            runBrainTool(tool, input);
            ASSERT_EQ(search.requests->size(), 1) << input.toStdString();
            EXPECT_EQ(search.requests->last().brainId, chat.brainId) << input.toStdString();
        }
    }
}

TEST_F(BrainTools, SearchCountsAndTheNoteRule)
{
    addBrain(u"Research"_s);
    DocumentList many;
    for (int i = 0; i < 40; ++i) {
        // Two chunks at 0.85 and 38 at 0.7, all of one file. Against a first chunk of 0.85 the
        // others stand at about 0.82, so no cut-off removes them and only the count can.
        many << chunk(u"/a.pdf"_s, i < 2 ? 0.85f : 0.7f, i);
    }
    *search.answer = many;
    ReActBrainSearchTool tool(services, std::nullopt);
    const ReActToolResult result = runBrainTool(tool, u"{\"query\": \"q\", \"brainName\": \"research\"}"_s);
    // Without maxContexts the tool asks for 30. The script answers with all 40 regardless, so the
    // tool itself has to cut the list to 30.
    EXPECT_EQ(search.requests->last().top_k, 30);
    EXPECT_EQ(result.artifacts->value(brainContextArtifact).value<DocumentList>().size(), 30);
    // The note counts the 40 chunks that came back, not the 30 that were kept.
    EXPECT_TRUE(result.content.contains(u"\n📌 Note: Found 40 high-relevance chunks (similarity >0.6) from 'a.pdf'."_s));
    EXPECT_EQ(*classifierCalls, 1);
    EXPECT_EQ(result.artifacts->value(u"queryType"_s).toString(), u"comparative"_s);

    // A negative count asks for the default instead of a nonsense cut.
    runBrainTool(
        tool, u"{\"query\": \"q\", \"brainName\": \"research\", \"maxContexts\": -1, \"queryType\": \"unknown\"}"_s);
    EXPECT_EQ(search.requests->last().top_k, 30);
    // Still 1 after the second run: a queryType in the parameters, even "unknown", keeps the
    // classifier out.
    EXPECT_EQ(*classifierCalls, 1);

    *search.answer = { chunk(u"/a.pdf"_s, 0.65f), chunk(u"/a.pdf"_s, 0.7f), chunk(u"/b.pdf"_s, 0.9f) };
    EXPECT_FALSE(runBrainTool(tool, u"{\"query\": \"q\", \"brainName\": \"research\"}"_s).content.contains(u"📌"_s));
}

TEST_F(BrainTools, KeywordBrainsSkipTheCutOffs)
{
    // The model id is what marks a keyword brain. Its scores are on another scale, so 0.1 and 0.05
    // must both be kept although they are low for an embedding search.
    addBrain(u"Plain"_s, std::nullopt, QDateTime(QDate(2024, 1, 5), QTime(1, 0)), 0, modelPreference::bm25ModelId);
    *search.answer = { chunk(u"/a.txt"_s, 0.1f), chunk(u"/a.txt"_s, 0.05f) };
    ReActBrainSearchTool tool(services, std::nullopt);
    const ReActToolResult result
        = runBrainTool(tool, u"{\"query\": \"q\", \"brainName\": \"plain\", \"maxContexts\": 7}"_s);
    EXPECT_EQ(result.artifacts->value(brainContextArtifact).value<DocumentList>().size(), 2);
    // A count within the limits is passed on unchanged.
    EXPECT_EQ(search.requests->last().top_k, 7);
}

TEST_F(BrainTools, SearchErrorsAnswerInText)
{
    // search.answer is left empty throughout this test, so even a brain that exists yields no
    // chunks.
    addBrain(u"Research"_s);
    services.activeBrain = ActiveBrain(u"research"_s);
    ReActBrainSearchTool tool(services, std::nullopt);
    // An explicit empty name is not replaced by the active brain.
    EXPECT_TRUE(runBrainTool(tool, u"{\"query\": \"q\", \"brainName\": \"\"}"_s)
                    .content.startsWith(u"Error: No brain specified and no active brain found."_s));
    // With an active brain the error ends here; the general chat further down gets a hint to use
    // the BrainList tool as well.
    EXPECT_EQ(runBrainTool(tool, u"{\"query\": \"q\", \"brainName\": \"Gone\"}"_s).content,
        u"Error: Brain 'Gone' not found."_s);
    // An active brain named "default" stands for the chat without a brain and must count as none.
    services.activeBrain = ActiveBrain(u"default"_s);
    ReActBrainSearchTool general(services, std::nullopt);
    EXPECT_TRUE(runBrainTool(general, u"{\"query\": \"q\"}"_s)
                    .content.startsWith(u"Error: No brain specified and no active brain found."_s))
        << "the general chat searches no brain of its own";
    EXPECT_EQ(runBrainTool(general, u"{\"query\": \"q\", \"brainName\": \"Gone\"}"_s).content,
        u"Error: Brain 'Gone' not found. Use the BrainList tool to see available brains and their safeNames."_s);
    const ReActToolResult none = runBrainTool(tool, u"{\"query\": \"q\", \"brainName\": \"Research\"}"_s);
    // Finding nothing is an answer, not an error, and it carries no artifacts at all, unlike a
    // file read that finds nothing.
    EXPECT_EQ(none.content, u"No results found in brain 'Research' for query: 'q'"_s);
    EXPECT_FALSE(none.artifacts.has_value());
}

// ---- BrainFileReader ----

TEST_F(BrainTools, FileReaderTakesChunksUpToTheBudgetInTheOrderAsked)
{
    addBrain(u"Research"_s);
    // The reader looks for chunks in the folder built from the brain's safeName, so the index has
    // to be saved under exactly this path before the tool runs.
    const QString folder = brainsDirectory + u"/research_faiss_index_corvane"_s;
    QDir().mkpath(folder);
    DocumentManager chunks(folder + u"/index.json"_s);
    DocumentList rows;
    // The rows are added from the highest position down and with the two files interleaved, so the
    // expected order can only come from sorting by position within each file.
    for (int i = 7; i >= 0; --i) {
        rows << chunk(u"/b.txt"_s, 0, i, u"b"_s + QString::number(i))
             << chunk(u"/a.txt"_s, 0, i, u"a"_s + QString::number(i));
    }
    chunks.addDocuments(rows);
    ASSERT_TRUE(chunks.save().ok());

    ReActBrainFileReaderTool tool(services);
    StatusRecorder status;
    const ReActToolResult result = runBrainTool(tool,
        u"{\"brainName\": \"research\", \"filePaths\": [\"/b.txt\", \"/a.txt\", \"/b.txt\"], \"maxContexts\": 10}"_s,
        &status);
    // The budget of 10 is used in the order the files were asked for: /b.txt takes its 8 chunks
    // and /a.txt gets the remaining 2. The second mention of /b.txt adds nothing.
    EXPECT_EQ(result.content,
        u"Brain File Reader Results:\n\nContent from b.txt:\n\nb0\nb1\nb2\nb3\nb4\nb5\nb6\nb7\n\nContent from a.txt:\n\na0\na1\n\n"_s);
    EXPECT_EQ(result.artifacts->value(brainContextArtifact).value<DocumentList>().size(), 10);
    // The status counts the paths as given, so the repeated one makes it 3 although two files are
    // read.
    EXPECT_TRUE(status.texts[0].contains(u"Reading 3 file(s)"_s));
    EXPECT_TRUE(status.texts[1].contains(u"\"totalFiles\":3"_s)) << status.texts[1].toStdString();

    const ReActToolResult unknown
        = runBrainTool(tool, u"{\"brainName\": \"research\", \"filePaths\": [\"/none.txt\"]}"_s);
    // A file without chunks gets an empty section instead of an error, and the artifacts are
    // present but empty.
    EXPECT_EQ(unknown.content, u"Brain File Reader Results:\n\nContent from none.txt:\n\n\n"_s);
    EXPECT_TRUE(unknown.artifacts.has_value() && unknown.artifacts->isEmpty());
    StatusRecorder quiet;
    const ReActToolResult zero = runBrainTool(
        tool, u"{\"brainName\": \"research\", \"filePaths\": [\"/a.txt\"], \"maxContexts\": -4}"_s, &quiet);
    // A negative budget counts as 0: only the heading is left, and a single status is sent.
    EXPECT_EQ(zero.content, u"Brain File Reader Results:\n\n"_s);
    EXPECT_EQ(quiet.texts.size(), 1);
}

// Two files of one name in folders named like the user's account: the search tells the model
// each by a name of its own and never by its folders, and the file reader, sharing those names,
// reads the file each name stands for. A bare name from an earlier turn stands for the brain's
// one file of that name, and for none when the brain holds several.
TEST_F(BrainTools, SearchAndReaderNameFilesWithoutTheirFoldersAndReadThemByName)
{
    addBrain(u"Research"_s);
    const QString desk = u"/home/raven-okafor/Desk/notes.md"_s;
    const QString work = u"/home/raven-okafor/Work/notes.md"_s;
    const QString plan = u"/home/raven-okafor/Work/plan.md"_s;
    const QString folder = brainsDirectory + u"/research_faiss_index_corvane"_s;
    QDir().mkpath(folder);
    DocumentManager chunks(folder + u"/index.json"_s);
    // Chunks of all three files are indexed, but the scripted search mentions only the two called
    // notes.md. plan.md is thus a name the search never handed out.
    chunks.addDocuments(
        { chunk(desk, 0, 0, u"desk text"_s), chunk(work, 0, 0, u"work text"_s), chunk(plan, 0, 0, u"plan text"_s) });
    ASSERT_TRUE(chunks.save().ok());
    // Set before both tools are built, since the reader can resolve "notes.md (2)" only through
    // the names the search registered.
    services.fileNames = std::make_shared<ModelFileNames>();
    *search.answer = { chunk(desk, 0.9f, 0), chunk(work, 0.85f, 0), chunk(work, 0.85f, 1) };

    ReActBrainSearchTool searching(services, std::nullopt);
    const ReActToolResult found = runBrainTool(searching, u"{\"query\": \"q\", \"brainName\": \"research\"}"_s);
    EXPECT_TRUE(found.content.contains(u"Source: notes.md\n"_s)) << found.content.toStdString();
    EXPECT_TRUE(found.content.contains(u"Source: notes.md (2)\n"_s)) << found.content.toStdString();
    EXPECT_FALSE(found.content.contains(u"raven-okafor"_s)) << found.content.toStdString();

    ReActBrainFileReaderTool reader(services);
    StatusRecorder status;
    // "notes.md (2)" resolves through the shared names, and "plan.md" as the brain's only file of
    // that name.
    const ReActToolResult read = runBrainTool(
        reader, u"{\"brainName\": \"research\", \"filePaths\": [\"notes.md (2)\", \"plan.md\"]}"_s, &status);
    EXPECT_EQ(read.content,
        u"Brain File Reader Results:\n\nContent from notes.md (2):\n\nwork text\n\nContent from plan.md:\n\nplan text\n\n"_s);
    // The statuses are checked as well, because a folder name could leak through them even when
    // the content is clean.
    for (const QString& text : status.texts) {
        EXPECT_FALSE(text.contains(u"raven-okafor"_s)) << text.toStdString();
    }
    // An absolute path still reads its file, and is told back by its name.
    const ReActToolResult byPath
        = runBrainTool(reader, u"{\"brainName\": \"research\", \"filePaths\": [\""_s + desk + u"\"]}"_s);
    EXPECT_EQ(byPath.content, u"Brain File Reader Results:\n\nContent from notes.md:\n\ndesk text\n\n"_s);

    // A fresh run knows none of these names: a name two files share reads neither.
    services.fileNames = std::make_shared<ModelFileNames>();
    ReActBrainFileReaderTool fresh(services);
    EXPECT_EQ(runBrainTool(fresh, u"{\"brainName\": \"research\", \"filePaths\": [\"notes.md\"]}"_s).content,
        u"Brain File Reader Results:\n\nContent from notes.md:\n\n\n"_s);
    // A name that only one file bears needs no earlier search, so it is read in a fresh run too.
    EXPECT_EQ(runBrainTool(fresh, u"{\"brainName\": \"research\", \"filePaths\": [\"plan.md\"]}"_s).content,
        u"Brain File Reader Results:\n\nContent from plan.md:\n\nplan text\n\n"_s);
}

TEST_F(BrainTools, FileReaderRefusesTooManyFilesAndUnknownBrains)
{
    addBrain(u"Research"_s);
    ReActBrainFileReaderTool tool(services);
    // The limit of three applies to the paths as listed: the same path four times is refused
    // although it names one file.
    EXPECT_TRUE(runBrainTool(tool, u"{\"brainName\": \"research\", \"filePaths\": [\"/a\", \"/a\", \"/a\", \"/a\"]}"_s)
                    .content.startsWith(u"Error: Cannot read 4 files - exceeds 3 file limit"_s));
    EXPECT_EQ(runBrainTool(tool, u"{\"brainName\": \"research\", \"filePaths\": []}"_s).content,
        u"Error: No file paths specified. Use BrainSearch first to find relevant files."_s);
    EXPECT_EQ(runBrainTool(tool, u"{\"brainName\": \"Gone\", \"filePaths\": [\"/a\"]}"_s).content,
        u"Error: Brain 'Gone' not found."_s);
    // An empty filePaths list is answered in text, but a missing one fails the run itself, so
    // runBrainTool() cannot be used here.
    EXPECT_FALSE(async_test::awaitResult(tool.run(u"{\"brainName\": \"research\"}"_s)).ok());
    // This is the path addBrain() would give a first file, but "Research" was added with none, so
    // the store knows no such file.
    EXPECT_FALSE(async_test::awaitResult(records->isBrainFile(u"/docs/Research0.txt"_s)));
}
