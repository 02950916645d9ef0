/*
 * Checks the cross-brain search directly, without a chat: how ranked lists are fused, how the
 * context prompt is laid out, and which brains are asked in which way. The fusion tests call
 * static functions on hand-made lists. The fixture tests store brains with real BM25 indexes,
 * script the vector side by brain name and await `search`, then compare the hits with the
 * retriever's call lists. A usage log installed for the duration of each fixture test collects
 * events into the fixture.
 */
#include "BrainStoreTestSupport.h"

#include "assistant/queries/CrossBrainSearchService.h"
#include "foundation/UsageLog.h"
#include "index/fulltext/BM25.h"
#include "testing/AsyncTestSupport.h"
#include "vocabulary/AIProviderEnum.h"

#include <QDir>

#include <QCoro/QCoroTimer>

#include <gtest/gtest.h>

namespace corvane::assistant_test {

namespace crossbrain_test_detail {

// The id doubles as the md5, so documents with different ids also differ in md5. An empty source
// is allowed, and the prompt then has no Source line for that document.
Document doc(const QString& id, const QString& text, const QString& source = {})
{
    Document d;
    d.id = id;
    d.content.page_content = text;
    d.content.metadata.source = source;
    d.md5 = id;
    return d;
}

// Numbering starts at 1 and list order stands for rank: prefix "B" and count 3 give B1, B2, B3,
// each with its id as text.
DocumentList docs(const QString& prefix, int count)
{
    DocumentList list;
    for (int i = 1; i <= count; ++i) {
        list.append(doc(prefix + QString::number(i), prefix + QString::number(i)));
    }
    return list;
}

/// Vector search per brain name: an answer, or a stall that ends only when cancelled.
class ScriptedRetriever : public BrainRetriever
{
public:
    QHash<QString, DocumentList> vectorAnswers;
    QSet<QString> stalled;
    QStringList vectorCalls;
    // Copies of the tokens handed to stalled searches, kept so a test can check afterwards that
    // the search really cancelled them.
    QList<CancelToken> stalledTokens;
    QStringList fullTextCalls;

    QCoro::Task<DocumentList> vectorSearch(
        BrainSearchTarget target, QString, ModelPreference, int, CancelToken token) override
    {
        // Recorded before the stall check, so a brain that never answers still counts as asked.
        vectorCalls.append(target.name);
        if (stalled.contains(target.name)) {
            stalledTokens.append(token);
            // Ends only through the token, looking again every 5 ms. The empty list returned
            // afterwards adds no hits, so anything found for a stalled brain came from its
            // full-text store.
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
        // Notes the brain, then runs the real query against its index on disk, so query parsing
        // and ranking are exercised rather than imitated.
        fullTextCalls.append(target.name);
        return real.fullTextSearch(target, query, limit);
    }
    IndexBrainRetriever real { nullptr, nullptr };
};

} // namespace crossbrain_test_detail
using namespace crossbrain_test_detail;

TEST(CrossBrainFusionTest, BrainsInterleaveRankByRankAndTheCutIsLast)
{
    // Beta is passed first but A1 leads: brains at the same rank are ordered by name, not by input
    // position. Of the 12 documents 10 fit, so A6 and B6 fall away.
    const QList<CrossBrainHit> two
        = CrossBrainSearchService::fuse({ { QStringLiteral("Beta"), docs(QStringLiteral("B"), 6) },
                                            { QStringLiteral("Alpha"), docs(QStringLiteral("A"), 6) } },
            10);
    QStringList order;
    for (const CrossBrainHit& hit : two) {
        order.append(hit.document.id);
    }
    EXPECT_EQ(order.join(u' '), QStringLiteral("A1 B1 A2 B2 A3 B3 A4 B4 A5 B5"));
    // The last hit, B5, has rank 5 in its own list, and 1/5 gives 0.2.
    EXPECT_FLOAT_EQ(two.last().fusedScore, 0.2f);

    // Three brains fill nine places with three full rounds, and the tenth goes to A4, the first by
    // name in round four. The cut may thus fall inside a round.
    const QList<CrossBrainHit> three = CrossBrainSearchService::fuse(
        { { QStringLiteral("C"), docs(QStringLiteral("C"), 6) }, { QStringLiteral("A"), docs(QStringLiteral("A"), 6) },
            { QStringLiteral("B"), docs(QStringLiteral("B"), 6) } },
        10);
    EXPECT_EQ(three.last().document.id, QStringLiteral("A4"));
    EXPECT_TRUE(CrossBrainSearchService::fuse({ { QStringLiteral("A"), docs(QStringLiteral("A"), 3) } }, 0).isEmpty());
}

TEST(CrossBrainFusionTest, ContextPromptKeepsTheFirstBlockAndNumbersWithoutGaps)
{
    const QString header = CrossBrainSearchService::contextHeader;
    // Without hits the header and the closing tag still appear, with an empty body between their
    // two newlines.
    EXPECT_EQ(CrossBrainSearchService::contextPrompt({}), header + u"\n\n</Context>\n");
    const QList<CrossBrainHit> hits {
        { QStringLiteral("Work"), doc(QStringLiteral("1"), QStringLiteral("first"), QStringLiteral("/a.txt")), 1 },
        { QStringLiteral("Home"), doc(QStringLiteral("2"), QStringLiteral("second")), 1 }
    };
    // A limit of 0 has no room for any block, yet the first one is kept whole, source included, so
    // hits never lead to an empty context.
    EXPECT_EQ(CrossBrainSearchService::contextPrompt(hits, 0),
        header + u"\nContext 1: [Brain: Work] first\n\nSource: /a.txt\n</Context>\n");
    // Blocks are separated by a blank line and numbered in order. Home has no source, so its block
    // ends right after the text.
    EXPECT_EQ(CrossBrainSearchService::contextPrompt(hits, 8000),
        header
            + u"\nContext 1: [Brain: Work] first\n\nSource: /a.txt\n\nContext 2: [Brain: Home] second\n</Context>\n");
}

class CrossBrainSearchTest : public BrainStoreFixture
{
protected:
    void SetUp() override
    {
        // The recorder writes into this fixture's `events`, so it must be uninstalled before the
        // fixture is destroyed; `TearDown` does that by installing null.
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                events.append({ name, properties });
            }));
    }
    void TearDown() override { installUsageLog(nullptr); }

    /// A brain with one file and, in its index folder, a full-text store holding `chunks`.
    BrainItemNew searchable(
        const QString& name, const QString& provider, const QString& model, const DocumentList& chunks)
    {
        // Provider and model decide how the brain may be searched: an embedding model makes a
        // vector search possible, while "bm25-full-text-search" stands for words only.
        BrainItemNew record = brain(name, provider, model);
        BrainFileGraph graph;
        const QUuid file = leaf(graph, QStringLiteral("/f/") + name + QStringLiteral(".txt"));
        storeFiles(record, graph, { file });
        const QString folder = *BrainItemHub::indexFolder(record, brainsDirectory());
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // helper has to return the record.
        EXPECT_TRUE(QDir().mkpath(folder));
        BM25 store;
        EXPECT_TRUE(store.initialize(folder).ok());
        if (!chunks.isEmpty()) {
            EXPECT_TRUE(store.insertDocuments(chunks).ok());
        }
        return record;
    }

    // `indexing` names the brain reported as being indexed; by default there is none. Callers
    // search on the returned temporary, which lives until the end of the full expression and so
    // outlasts the awaited search.
    CrossBrainSearchService service(std::optional<QString> indexing = {})
    {
        return CrossBrainSearchService(CrossBrainSearchServices {
            &main, retriever, [indexing] { return indexing; }, brainsDirectory(), std::chrono::milliseconds(60) });
    }

    std::shared_ptr<ScriptedRetriever> retriever = std::make_shared<ScriptedRetriever>();
    QList<std::pair<QString, UsageProperties>> events;
};

TEST_F(CrossBrainSearchTest, AStalledBrainIsCancelledAndAnsweredFromItsFullTextStore)
{
    searchable(QStringLiteral("Slow"), QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"),
        { doc(QStringLiteral("s1"), QStringLiteral("The quarterly budget lives in the finance sheet."),
            QStringLiteral("/f/Slow.txt")) });
    searchable(QStringLiteral("Fast"), QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"), {});
    retriever->stalled.insert(QStringLiteral("Slow"));
    retriever->vectorAnswers.insert(
        QStringLiteral("Fast"), { doc(QStringLiteral("f1"), QStringLiteral("fast answer")) });

    // Quotes, a hyphen and a colon in the question must not break the full-text query.
    const QString question = QStringLiteral("where is the \"quarterly budget\" - finance: sheet?");
    const CrossBrainSearchResult result = async_test::awaitResult(
        service().search(question, ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }));

    // Slow was created first, but the searched brains are listed by name.
    EXPECT_EQ(result.brainsSearched, QStringList({ QStringLiteral("Fast"), QStringLiteral("Slow") }));
    ASSERT_EQ(retriever->stalledTokens.size(), 1);
    EXPECT_TRUE(retriever->stalledTokens.first().isCancelled());
    // Fast had a vector answer, so its full-text store was not consulted; only the cancelled brain
    // needed it.
    EXPECT_EQ(retriever->fullTextCalls, QStringList({ QStringLiteral("Slow") }));
    QStringList ids;
    for (const CrossBrainHit& hit : result.hits) {
        ids.append(hit.brainName + u':' + hit.document.id);
    }
    // Both hits rank first in their own brain, so the brain name decides their order.
    EXPECT_EQ(ids, QStringList({ QStringLiteral("Fast:f1"), QStringLiteral("Slow:s1") }));
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events.first().first, QStringLiteral("Assistant.CrossBrainSearch"));
    // Counts a brain answered from its words as one with hits, just like one answered by vector
    // search.
    EXPECT_EQ(events.first().second.find(QStringLiteral("brainsWithHits")).value(), UsageValue(2));
}

TEST_F(CrossBrainSearchTest, AnOfflineChatNeverAsksOnlineEmbeddings)
{
    searchable(QStringLiteral("Online"), QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"),
        { doc(QStringLiteral("o1"), QStringLiteral("holiday plans for august"), QStringLiteral("/f/Online.txt")) });
    // This store is empty, so the single hit expected below must be the Online brain's document,
    // found by its words.
    searchable(QStringLiteral("Words"), QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search"), {});
    const CrossBrainSearchResult result = async_test::awaitResult(service().search(QStringLiteral("holiday plans"),
        ModelPreference { aiProvider::rawValue(AIProviderEnum::offlineAI), QStringLiteral("llama") }));
    EXPECT_TRUE(retriever->vectorCalls.isEmpty());
    EXPECT_EQ(result.hits.size(), 1);
}

// A question asked in the user's own words still finds the note whose words it partly shares;
// the note with every word stays first.
TEST_F(CrossBrainSearchTest, ANoteMissingAWordOfTheQuestionIsStillFoundAfterFullMatches)
{
    // The first note lacks "colour" but shares "Orion" and "badge", so it must be found. The
    // second shares no word with the question and must stay out.
    searchable(QStringLiteral("Words"), QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search"),
        { doc(QStringLiteral("w1"), QStringLiteral("The Orion badge is teal."), QStringLiteral("/f/Words.txt")),
            doc(QStringLiteral("w2"), QStringLiteral("Holiday plans for August."), QStringLiteral("/f/Words.txt")) });
    searchable(QStringLiteral("Faq"), QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search"),
        { doc(QStringLiteral("q1"), QStringLiteral("Which colour has the Orion badge? Ask the front desk."),
            QStringLiteral("/f/Faq.txt")) });
    const CrossBrainSearchResult result
        = async_test::awaitResult(service().search(QStringLiteral("What colour is the Orion badge?"), {}));
    QStringList ids;
    for (const CrossBrainHit& hit : result.hits) {
        ids.append(hit.brainName + u':' + hit.document.id);
    }
    EXPECT_EQ(ids, QStringList({ QStringLiteral("Faq:q1"), QStringLiteral("Words:w1") }));
}

TEST_F(CrossBrainSearchTest, BrainsWithoutFilesOrBeingIndexedAreLeftOut)
{
    searchable(QStringLiteral("Work"), QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search"), {});
    searchable(QStringLiteral("Busy"), QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search"), {});
    brain(QStringLiteral("Empty"));
    BrainItemNew shared = brain(QStringLiteral("Shared"));
    // Shared has no files either, but being shared by someone else keeps it in the search, unlike
    // Empty. The flag has to be saved, since the search reads brains from the store.
    shared.sharedByOther = true;
    ASSERT_TRUE(BrainItemHub::saveBrain(shared, main.viewContext()).ok());
    EXPECT_EQ(async_test::awaitResult(service(QStringLiteral("Busy")).search(QStringLiteral("x"), {})).brainsSearched,
        QStringList({ QStringLiteral("Shared"), QStringLiteral("Work") }));

    ObjectStore empty { mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("other")) };
    CrossBrainSearchService none(CrossBrainSearchServices { &empty, retriever, {}, brainsDirectory() });
    // Drops the event of the search above, so the last check shows that a search without brains
    // logs nothing.
    events.clear();
    EXPECT_TRUE(async_test::awaitResult(none.search(QStringLiteral("x"), {})).brainsSearched.isEmpty());
    EXPECT_TRUE(events.isEmpty());
}

// A general-chat question is embedded only by the service the chat sends it to (or the on-device
// model); every other brain is answered from its full-text store.
TEST_F(CrossBrainSearchTest, TheQuestionIsEmbeddedOnlyByTheChatsOwnService)
{
    // All five stores are empty and no vector answers are scripted: this test looks at which
    // brains are asked, not at hits.
    searchable(QStringLiteral("OpenAIBrain"), QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"), {});
    searchable(QStringLiteral("GeminiBrain"), aiProvider::rawValue(AIProviderEnum::gemini),
        QStringLiteral("text-embedding-004"), {});
    searchable(
        QStringLiteral("OllamaBrain"), aiProvider::rawValue(AIProviderEnum::offlineAI), QStringLiteral("nomic"), {});
    searchable(QStringLiteral("DeviceBrain"), aiProvider::rawValue(AIProviderEnum::corvaneOffline),
        QStringLiteral("gte-small"), {});
    searchable(QStringLiteral("WordsBrain"), QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search"), {});
    struct Case
    {
        AIProviderEnum chat;
        QStringList embedded;
    };
    // The expected names must be in alphabetical order, because the recorded calls are sorted
    // before comparing. DeviceBrain appears in every case; no brain here embeds with Claude, so it
    // stands alone there.
    const Case cases[] = {
        { AIProviderEnum::openAI, { QStringLiteral("DeviceBrain"), QStringLiteral("OpenAIBrain") } },
        { AIProviderEnum::claude, { QStringLiteral("DeviceBrain") } },
        { AIProviderEnum::offlineAI, { QStringLiteral("DeviceBrain"), QStringLiteral("OllamaBrain") } },
        { AIProviderEnum::gemini, { QStringLiteral("DeviceBrain"), QStringLiteral("GeminiBrain") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(aiProvider::rawValue(c.chat).toStdString());
        // The retriever is shared by the cases, so calls left over from the previous one would be
        // counted again.
        retriever->vectorCalls.clear();
        retriever->fullTextCalls.clear();
        const CrossBrainSearchResult result = async_test::awaitResult(service().search(
            QStringLiteral("holiday plans"), ModelPreference { aiProvider::rawValue(c.chat), QStringLiteral("m") }));
        EXPECT_EQ(result.brainsSearched.size(), 5);
        QStringList asked = retriever->vectorCalls;
        asked.sort();
        EXPECT_EQ(asked, c.embedded);
        // Brains that were asked for vectors are counted here too: their vector answer is empty,
        // so they fall back to the full-text store as well.
        EXPECT_EQ(retriever->fullTextCalls.size(), 5) << "every brain still answers from its words";
    }
}

} // namespace corvane::assistant_test
