/*
 * Asks questions in a chat that has no brain attached, then checks what reaches the scripted chat
 * server and what ends up in the message row. A test scripts the server, fills brains on disk
 * through `searchable` and puts the chat model on the thread session before it calls `ask`. That
 * helper wires a real search service into a new view model and waits for the answer. Vector
 * results are scripted per brain name, while full-text results come from real BM25 stores.
 * Retriever, redactor, server and threads outlive a single `ask`, so their records add up within a
 * test.
 */
#include "BrainStoreTestSupport.h"

#include "ai/ProviderTestSupport.h"
#include "assistant/queries/CrossBrainSearchService.h"
#include "chat/ViewModel.h"
#include "foundation/StrictJson.h"
#include "index/fulltext/BM25.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedChatSeams.h"
#include "testing/ThreadsHostDouble.h"
#include "vocabulary/AIProviderEnum.h"

#include <QCoro/QCoroTimer>

#include <QDir>

#include <gtest/gtest.h>

namespace corvane::assistant_test {

namespace crossbrain_route_test_detail {

const QString chatPath = QStringLiteral("/v1/chat/completions");

Document passage(const QString& id, const QString& text, const QString& source)
{
    Document d;
    d.id = id;
    d.content.page_content = text;
    d.content.metadata.source = source;
    d.md5 = id;
    return d;
}

/// Vector search per brain: an answer, or a stall that ends only when it is cancelled.
class StallingRetriever : public BrainRetriever
{
public:
    // Keyed by brain name. A brain without an entry gets an empty list, because `value` returns a
    // default-built one.
    QHash<QString, DocumentList> vectorAnswers;
    QSet<QString> stalled;
    // Gains one entry per vector search started, stalled or not, so an empty list proves that none
    // was started.
    QList<ModelPreference> chatModels;
    QList<CancelToken> stalledTokens;

    // The arguments come by value because this coroutine suspends: a reference to a caller's
    // temporary could dangle by the time the loop resumes.
    QCoro::Task<DocumentList> vectorSearch(
        BrainSearchTarget target, QString, ModelPreference chatModel, int, CancelToken token) override
    {
        chatModels.append(chatModel);
        if (stalled.contains(target.name)) {
            stalledTokens.append(token);
            // Checks the token again every 5 ms, so the coroutine ends soon after a cancel.
            // Nothing else leaves this loop.
            while (!token.isCancelled()) {
                auto tick = QCoro::sleepFor(std::chrono::milliseconds(5));
                co_await std::move(tick);
            }
            co_return DocumentList();
        }
        co_return vectorAnswers.value(target.name);
    }
    DocumentList fullTextSearch(const BrainSearchTarget& target, const QString& query, int limit) override
    {
        return real.fullTextSearch(target, query, limit);
    }
    // Only its full-text search is called here; vector searches never reach it, as the override
    // above answers them.
    IndexBrainRetriever real { nullptr, nullptr };
};

corvane::test::ScriptedResponse streamReply(const char* text)
{
    corvane::test::ScriptedResponse response
        = corvane::test::ScriptedResponse::eventStream({ corvane::test::sseChunk(text), corvane::test::sseDone() });
    response.headers.push_back({ "Content-Type", "text/event-stream" });
    return response;
}

// Returns the text of the last entry in `messages`, whatever its role. Content may be a plain
// string or a list of parts; the text parts are joined without a separator, so parts "a", an image
// and "b" give "ab".
QString lastUserText(const corvane::test::RecordedRequest& request)
{
    Result<Json> body = parseJson(request.body);
    // A body that does not parse, or has no messages, yields an empty string, so the caller's text
    // expectation fails with a readable message instead of an exception here.
    if (!body || !body->contains("messages") || (*body)["messages"].empty()) {
        return {};
    }
    const Json& content = (*body)["messages"].back()["content"];
    if (content.is_string()) {
        return fromStd(content.get<std::string>());
    }
    QString joined;
    for (const Json& part : content) {
        if (part.contains("text") && part["text"].is_string()) {
            joined += fromStd(part["text"].get<std::string>());
        }
    }
    return joined;
}

} // namespace crossbrain_route_test_detail
using namespace crossbrain_route_test_detail;

/// The chat without a brain, answering over a real search of every brain and the scripted
/// chat service.
class CrossBrainChatRouteTest : public BrainStoreFixture, public corvane::test::ProviderFixtureBase
{
protected:
    void SetUp() override
    {
        chatStore = std::make_unique<ObjectStore>(
            chatStoreDefinition(), chatStoreProfile(), BrainStoreFixture::dir.filePath(QStringLiteral("chat")));
        ASSERT_TRUE(chatStore->isLoaded());
        chat::ChatThreadServices threadServices;
        // Looks `vm` up at call time, since no view model exists until `ask` runs and each `ask`
        // replaces it. Until then the host reports no conversation.
        threadsHost.current = [this]() -> chat::ConversationProvider* {
            return vm ? vm->conversation() : nullptr;
        };
        threadServices.host = &threadsHost;
        threadServices.titleDelay = std::chrono::milliseconds(0);
        threads = std::make_unique<chat::ChatThreads>(*chatStore, threadServices);
    }
    void TearDown() override
    {
        // The view model goes first because it was given a raw pointer to `threads`; the other
        // order would leave that pointer dangling while the view model is destroyed.
        vm.reset();
        threads.reset();
    }

    /// A brain with one indexed file and a full-text store holding `chunks`.
    void searchable(const QString& name, const DocumentList& chunks)
    {
        // The record names an OpenAI embedding model, so whether this brain gets a vector search
        // depends on the chat model a test picks.
        BrainItemNew record = brain(name, QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"));
        BrainFileGraph graph;
        const QUuid file = leaf(graph, QStringLiteral("/f/") + name + QStringLiteral(".txt"));
        storeFiles(record, graph, { file });
        const QString folder = *BrainItemHub::indexFolder(record, brainsDirectory());
        ASSERT_TRUE(QDir().mkpath(folder));
        // This index object is gone when the helper returns. Later searches find the chunks
        // through the brain's index folder, which is why they must be written to exactly that
        // path.
        BM25 store;
        ASSERT_TRUE(store.initialize(folder).ok());
        // With no chunks the store is still initialised, just empty: such a brain can contribute
        // passages only through its scripted vector answer.
        if (!chunks.isEmpty()) {
            ASSERT_TRUE(store.insertDocuments(chunks).ok());
        }
    }

    void ask(const QString& question)
    {
        // The empty optional means that no brain is reported as being indexed, so none is skipped
        // for that reason. The 60 ms is the only duration handed to the service, kept short so
        // that a stalled brain does not hold up the test.
        CrossBrainSearchServices searchServices { &main, retriever, [] { return std::optional<QString>(); },
            brainsDirectory(), std::chrono::milliseconds(60) };
        searchServices.redaction = &redactor;
        // Shared ownership lets the lambda below keep the service alive after `ask` returns, as
        // the seams are a fixture member.
        auto search = std::make_shared<const CrossBrainSearchService>(std::move(searchServices));
        chat::ViewModelServices services;
        services.threads = threads.get();
        seams.searchAcrossBrains = [search](QString query, ModelPreference chatModel) {
            return crossBrainChatContext(search, std::move(query), std::move(chatModel));
        };
        vm = std::make_unique<chat::ViewModel>(services, seams, seams, seams, provider());
        bool done = false;
        // Connected before sending, so an answer that finishes while `send` is still being awaited
        // is not missed.
        QObject::connect(
            vm.get(), &chat::ViewModel::answerFinished, vm.get(), [&done](const QUuid&, const QUuid&) { done = true; });
        // The end of `send` is not taken as the end of the answer; the event loop is then run
        // until the finished signal has arrived.
        QCoro::waitFor(vm->send({ .text = question }));
        ASSERT_TRUE(async_test::processEventsUntil([&] { return done; }));
    }

    corvane::test::ThreadsHostDouble threadsHost;
    std::unique_ptr<ObjectStore> chatStore;
    std::unique_ptr<chat::ChatThreads> threads;
    corvane::test::ScriptedChatSeams seams;
    std::unique_ptr<chat::ViewModel> vm;
    // One instance serves every `ask` of a test, so scripted answers stay in force and recorded
    // calls accumulate.
    std::shared_ptr<StallingRetriever> retriever = std::make_shared<StallingRetriever>();
};

TEST_F(CrossBrainChatRouteTest, TheAnswerIsGroundedInEveryBrainAndAStalledBrainIsGivenUp)
{
    server.on("POST", chatPath, streamReply("It is in the finance sheet."));
    searchable(QStringLiteral("Slow"),
        { passage(QStringLiteral("s1"), QStringLiteral("The quarterly budget lives in the finance sheet."),
            QStringLiteral("/f/Slow.txt")) });
    // Fast has an empty full-text store and Slow never gets a vector answer. Each brain's passage
    // can therefore reach the prompt by one route only, and finding both proves both routes.
    searchable(QStringLiteral("Fast"), {});
    retriever->stalled.insert(QStringLiteral("Slow"));
    retriever->vectorAnswers.insert(QStringLiteral("Fast"),
        { passage(
            QStringLiteral("f1"), QStringLiteral("Budget owners: the finance team."), QStringLiteral("/f/Fast.txt")) });
    const ModelPreference chatModel { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    threads->session().currentModel = chatModel;

    // Quotes, a hyphen and a colon must not break the full-text query of the stalled brain.
    const QString question = QStringLiteral("where is the \"quarterly budget\" - finance: sheet?");
    ask(question);

    ASSERT_EQ(server.requestsTo("POST", chatPath).size(), 1u);
    const QString sent = lastUserText(server.requestsTo("POST", chatPath).at(0));
    EXPECT_TRUE(sent.startsWith(CrossBrainSearchService::contextHeader)) << sent.toStdString();
    EXPECT_TRUE(sent.contains(QStringLiteral("[Brain: Fast] Budget owners: the finance team.")));
    EXPECT_TRUE(sent.contains(QStringLiteral("[Brain: Slow] The quarterly budget lives in the finance sheet.")));
    // The question must come last, unchanged, after the context block.
    EXPECT_TRUE(sent.endsWith(QStringLiteral("\n\nNow, ") + question + u'\n'));
    // One token means that Slow was tried once and not asked again after it was cancelled.
    ASSERT_EQ(retriever->stalledTokens.size(), 1);
    EXPECT_TRUE(retriever->stalledTokens.first().isCancelled());
    // Every brain was searched with the open chat's model.
    ASSERT_FALSE(retriever->chatModels.isEmpty());
    for (const ModelPreference& model : std::as_const(retriever->chatModels)) {
        EXPECT_EQ(model, chatModel);
    }
    // The context is also kept with the message row, not just sent, and includes the passage of
    // the brain that stalled.
    const chat::MessageRow& row = vm->messages().last();
    EXPECT_EQ(row.responseText, QStringLiteral("It is in the finance sheet."));
    ASSERT_TRUE(row.cachedContext().has_value());
    EXPECT_TRUE(row.cachedContext()->contains(QStringLiteral("[Brain: Slow]")));
}

// What the search finds goes out with the chat's own text, under its setting: a brain set to redact
// while that chat does not is left out, so its passages never leave unredacted; once the chat
// redacts too, every brain joins and no name leaves.
TEST_F(CrossBrainChatRouteTest, ABrainThatRedactsWhereTheChatDoesNotIsLeftOut)
{
    // The chat starts with redaction off; only Legal gets a policy of its own that turns it on.
    redactor.policy = { false, QStringLiteral("global-off") };
    server.on("POST", chatPath, streamReply("Noted."));
    searchable(QStringLiteral("Legal"), {});
    searchable(QStringLiteral("Notes"), {});
    // `searchable` returns nothing, so the records are read back to learn the id under which a
    // brain's policy is filed.
    const Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(main.viewContext());
    ASSERT_TRUE(brains.ok());
    for (const BrainItemNew& brain : *brains) {
        if (brain.name == u"Legal") {
            // The key is the brain id, or the object id when there is none, written without
            // braces; a braced key would be a different string.
            redactor.brainPolicies[brain.brainId.value_or(brain.objectId).toString(QUuid::WithoutBraces)]
                = { true, QStringLiteral("brain-on") };
        }
    }
    retriever->vectorAnswers.insert(QStringLiteral("Legal"),
        { passage(QStringLiteral("l1"), QStringLiteral("Alice signed the settlement."), QStringLiteral("/f/L.txt")) });
    retriever->vectorAnswers.insert(QStringLiteral("Notes"),
        { passage(
            QStringLiteral("n1"), QStringLiteral("The settlement talks went well."), QStringLiteral("/f/N.txt")) });
    threads->session().currentModel = { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };

    ask(QStringLiteral("How did the settlement go?"));
    ASSERT_EQ(server.requestsTo("POST", chatPath).size(), 1u);
    const QString withheld = lastUserText(server.requestsTo("POST", chatPath).at(0));
    EXPECT_TRUE(withheld.contains(QStringLiteral("[Brain: Notes] The settlement talks went well.")))
        << withheld.toStdString();
    // Checks label and content separately, so a passage that slipped in without its brain label
    // would still be caught.
    EXPECT_FALSE(withheld.contains(QStringLiteral("[Brain: Legal]")) || withheld.contains(QStringLiteral("Alice")))
        << withheld.toStdString();

    // The next `ask` builds its service on the same redactor object, so this change is enough. The
    // request count then becomes 2, and index 1 is the new request.
    redactor.policy = { true, QStringLiteral("global-on") };
    ask(QStringLiteral("How did the settlement go?"));
    ASSERT_EQ(server.requestsTo("POST", chatPath).size(), 2u);
    const QString joined = lastUserText(server.requestsTo("POST", chatPath).at(1));
    EXPECT_TRUE(joined.contains(QStringLiteral("[Brain: Legal] PERSON_1 signed the settlement.")))
        << joined.toStdString();
    EXPECT_TRUE(joined.contains(QStringLiteral("[Brain: Notes]")));
}

TEST_F(CrossBrainChatRouteTest, AnOfflineChatSearchesOnlyTheFullTextStores)
{
    server.on("POST", chatPath, streamReply("August."));
    searchable(QStringLiteral("Trips"),
        { passage(QStringLiteral("t1"), QStringLiteral("holiday plans for august"), QStringLiteral("/f/Trips.txt")) });
    threads->session().currentModel
        = ModelPreference { aiProvider::rawValue(AIProviderEnum::offlineAI), QStringLiteral("llama") };

    ask(QStringLiteral("holiday plans"));

    // The brain has an online embedding model, yet no vector search was even started. The passage
    // expected below can only come from its BM25 store.
    EXPECT_TRUE(retriever->chatModels.isEmpty());
    ASSERT_EQ(server.requestsTo("POST", chatPath).size(), 1u);
    EXPECT_TRUE(lastUserText(server.requestsTo("POST", chatPath).at(0))
                    .contains(QStringLiteral("[Brain: Trips] holiday plans for august")));
}

} // namespace corvane::assistant_test
