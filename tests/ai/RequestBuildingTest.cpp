/*
 * Checks what a provider builds before anything is sent: the message list, the JSON body, the URL
 * and headers, the stored history and the copies made of a provider. Each test takes a provider
 * from the fixture, drives one building step and reads the result back through the provider's
 * getters or the encoded body. Where a rule depends on the provider kind or model, the test runs a
 * table of cases under SCOPED_TRACE, so a failure names its row. The small helpers reduce messages
 * and bodies to plain values that compare with ==.
 */
#include "ProviderTestSupport.h"

#include "AiTestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace corvane;
using namespace corvane::test;

namespace requestBuildingTest {

// The part of a content block that matters for caching: its text and whether it carries a marker.
// The defaulted comparison lets EXPECT_EQ check whole vectors, so a field added here must also be
// filled in blocksOf and shown in PrintTo.
struct BlockView
{
    QString text;
    bool cached = false;
    bool operator==(const BlockView&) const = default;
};

// A message without child blocks gives an empty list, just as one with an empty block list does,
// and a block without text reads as an empty string.
std::vector<BlockView> blocksOf(const wire::Message& message)
{
    std::vector<BlockView> out;
    for (const wire::ContentBlock& block : message.contentChildren.value_or(std::vector<wire::ContentBlock>())) {
        out.push_back(BlockView { block.text.value_or(QString()), block.cache_control.has_value() });
    }
    return out;
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BlockView. A cached block prints as "facts" (cached).
void PrintTo(const BlockView& block, std::ostream* os)
{
    *os << '"' << block.text.toStdString() << '"' << (block.cached ? " (cached)" : "");
}

// Collects the top-level names only. A set makes the comparison independent of order while still
// catching both a missing and an extra key. A filled JSON array must not be passed, as key()
// throws for its iterators.
std::set<std::string> keysOf(const nlohmann::json& object)
{
    std::set<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.insert(it.key());
    }
    return keys;
}

// Joins GoogleTest's fixture to the shared helpers that supply provider() and server. GoogleTest
// constructs a new one for each test.
class RequestBuilding : public ::testing::Test, public ProviderFixtureBase
{
};

} // namespace requestBuildingTest

using namespace requestBuildingTest;

TEST_F(RequestBuilding, RetrievedContextIsSplitIntoCacheableBlocks)
{
    struct Case
    {
        const char* name;
        QString text;
        std::vector<BlockView> blocks;
    };
    // The block expected first when the text opens with the context tag:
    // "<Context>facts</Context>Q?" becomes this sentence, the cached context and "Q?".
    const QString usePrefix = QStringLiteral("Use the following contexts to answer.\n");
    // An empty context loses its block altogether, so "P <Context></Context> S" gives "P " and "
    // S" with nothing cached. With the tags in the wrong order there is no split, which the table
    // writes as an empty list.
    const Case cases[] = {
        { "prefix, context and suffix", QStringLiteral("Before <Context>facts</Context> after"),
            { { QStringLiteral("Before "), false }, { QStringLiteral("<Context>facts</Context>"), true },
                { QStringLiteral(" after"), false } } },
        { "text starting with the context", QStringLiteral("<Context>facts</Context>Q?"),
            { { usePrefix, false }, { QStringLiteral("<Context>facts</Context>"), true },
                { QStringLiteral("Q?"), false } } },
        { "empty context", QStringLiteral("P <Context></Context> S"),
            { { QStringLiteral("P "), false }, { QStringLiteral(" S"), false } } },
        { "closing tag before the opening tag", QStringLiteral("a </Context> b <Context> c"), {} },
    };
    // The local variable hides the fixture's method of the same name, even inside its own
    // initializer, so this-> is needed to reach the method.
    auto provider = this->provider(AIProviderEnum::groq, QStringLiteral("llama-3.3"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<wire::Message> messages = provider->generateMessages(c.text);
        // The prompt is the last of the two messages. ASSERT ends the test here on a wrong count,
        // before back() could be called on an empty list.
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(blocksOf(messages.back()), c.blocks);
        // blocksOf cannot tell an unsplit message from one that lost its text, so for an unsplit
        // one the content must also equal the input exactly.
        if (c.blocks.empty()) {
            EXPECT_EQ(messages.back().content, c.text);
        }
    }
}

TEST_F(RequestBuilding, BodyRulesFollowProviderModelAndStreaming)
{
    struct Case
    {
        const char* name;
        AIProviderEnum kind;
        QString model;
        bool stream;
        // The complete set of top-level keys, not a minimum: "temperature" turning up for a
        // reasoning row would fail the test.
        std::set<std::string> keys;
        // The role expected on the first message. For o3 on OpenAI it is "user" instead of
        // "system".
        const char* systemRole;
    };
    const Case cases[] = {
        { "OpenAI reasoning model", AIProviderEnum::openAI, QStringLiteral("o3"), true,
            { "model", "messages", "stream" }, "user" },
        { "maker's service, reasoning, streaming", AIProviderEnum::corvane, QStringLiteral("gpt-5"), true,
            { "model", "messages", "stream", "reasoning", "extra_body" }, "system" },
        { "maker's service, reasoning, whole reply", AIProviderEnum::corvane, QStringLiteral("gpt-5"), false,
            { "model", "messages", "stream", "reasoning" }, "system" },
        { "plain provider", AIProviderEnum::groq, QStringLiteral("llama-3.3"), true,
            { "model", "temperature", "messages", "stream" }, "system" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto provider = this->provider(c.kind, c.model);
        const Result<QByteArray> encoded = provider->jsonBody(QStringLiteral("hi"), c.stream);
        ASSERT_TRUE(encoded);
        const nlohmann::json body = jsonOf(*encoded);
        EXPECT_EQ(keysOf(body), c.keys);
        EXPECT_EQ(body["messages"][0]["role"], c.systemRole);
        EXPECT_EQ(body["stream"], c.stream);
        // The key comparison above already settles whether this object should be present; here
        // only its value is checked. The guard is needed because reading a missing key with [] on
        // a const JSON object is undefined.
        if (body.contains("reasoning")) {
            EXPECT_EQ(body["reasoning"], nlohmann::json::parse(R"({"effort":"low","exclude":false,"enabled":true})"));
        }
        // Of the two gpt-5 rows only the streaming one has this object, so asking for a whole
        // reply must leave it out.
        if (body.contains("extra_body")) {
            EXPECT_EQ(body["extra_body"], nlohmann::json::parse(R"({"usage":{"include":true}})"));
        }
    }
}

TEST_F(RequestBuilding, TheMakersServiceAnswersOlderGptIdsWithItsOwnLineup)
{
    struct Case
    {
        const char* requested;
        const char* sent;
    };
    // The ids are not only shortened: "gpt-4o-mini-2024" loses its ending, "gpt-5.3" gains one and
    // "gpt-4-turbo" is swapped for another model. The last row shows an id from another family
    // passing through unchanged.
    const Case cases[] = {
        { "gpt-5.3", "gpt-5.3-chat" },
        { "gpt-4o-mini-2024", "gpt-4o-mini" },
        { "gpt-4-turbo", "gpt-4.1-mini" },
        { "claude-3-5-sonnet", "claude-3-5-sonnet" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.requested);
        auto provider = this->provider(AIProviderEnum::corvane, QString::fromUtf8(c.requested));
        // The model is read only after a body has been built, so the test holds whether the id is
        // replaced earlier or during this call.
        ASSERT_TRUE(provider->jsonBody(QStringLiteral("hi"), false));
        EXPECT_EQ(provider->model(), QString::fromUtf8(c.sent));
    }
    // Outside the maker's service a model id is never turned into an OpenAI one.
    auto claude = this->provider(AIProviderEnum::claude, QStringLiteral("gpt-4-1106-preview"));
    claude->updateModel(QStringLiteral("claude-3-opus"));
    EXPECT_EQ(claude->model(), QStringLiteral("claude-3-opus"));
    // The id read back can differ from the one passed in: this one returns as
    // "gpt-4-turbo-preview", while "claude-3-opus" above is kept as given.
    claude->updateModel(QStringLiteral("gpt-4-1106-preview"));
    EXPECT_EQ(claude->model(), QStringLiteral("gpt-4-turbo-preview"));
}

// The steps build on each other: the request for /other, set up halfway through, is the one that
// every invalid address must then leave in place.
TEST_F(RequestBuilding, AnInvalidEndpointKeepsThePreviousRequestAndStaleHeadersGo)
{
    auto provider = this->provider();
    provider->setHeader(QStringLiteral("X-Old"), QStringLiteral("1"));
    provider->setURLRequest();
    EXPECT_EQ(provider->urlRequest().url, server.url(QStringLiteral("/v1/chat/completions")));
    EXPECT_FALSE(provider->urlRequest().headers.empty());

    // The header was part of the first request, so rebuilding must start from the current headers
    // and not add to the old list.
    provider->removeHeader(QStringLiteral("X-Old"));
    provider->m_endpoint = server.url(QStringLiteral("/other"));
    provider->setURLRequest();
    EXPECT_EQ(provider->urlRequest().url, server.url(QStringLiteral("/other")));
    // HTTP header names ignore case, so the name is lowered before it is compared; "X-OLD" would
    // count as left over too.
    for (const auto& [name, value] : provider->urlRequest().headers) {
        EXPECT_NE(name.toLower(), QByteArrayLiteral("x-old"));
    }

    // Three different ways to be unusable: empty, no scheme or host, and a well-formed address
    // whose scheme is not HTTP.
    for (const char* invalid : { "", "not a url", "ftp://example.com/x" }) {
        SCOPED_TRACE(invalid);
        provider->m_endpoint = QUrl(QString::fromUtf8(invalid));
        provider->setURLRequest();
        EXPECT_EQ(provider->urlRequest().url, server.url(QStringLiteral("/other")));
    }
}

TEST_F(RequestBuilding, HistoryRecordsMergeIntoTheRightMessages)
{
    struct Case
    {
        const char* name;
        AIProviderEnum kind;
        // Question and answer pairs, where an empty QString stands for the side a record lacks.
        std::vector<Exchange> rows;
        QStringList contents;
    };
    // In the third row the record without a question adds "more" to the answer "a", giving
    // "a\nmore" and no third message. In the last row the marked text keeps its markers because
    // the end marker occurs twice.
    const Case cases[] = {
        { "a question recorded twice is one message", AIProviderEnum::openAI,
            { { QStringLiteral("q1"), QString() }, { QStringLiteral("q2"), QString() } },
            { QStringLiteral("q1\nq2") } },
        { "Claude gets a filler answer after a lone question", AIProviderEnum::claude,
            { { QStringLiteral("q1"), QString() }, { QStringLiteral("q2"), QString() } },
            { QStringLiteral("q1\nq2"), QStringLiteral("Empty message") } },
        { "a reply-only record merges into the earlier answer", AIProviderEnum::openAI,
            { { QStringLiteral("q"), QStringLiteral("a") }, { QString(), QStringLiteral("more") } },
            { QStringLiteral("q"), QStringLiteral("a\nmore") } },
        { "two end markers keep the text plain", AIProviderEnum::openAI,
            { { QStringLiteral("__USE_CACHED__c__ENDCACHE__x__ENDCACHE__"), QStringLiteral("a") } },
            { QStringLiteral("__USE_CACHED__c__ENDCACHE__x__ENDCACHE__"), QStringLiteral("a") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto provider = this->provider(c.kind, QStringLiteral("model"));
        provider->updateHistory(c.rows);
        QStringList contents;
        for (const wire::Message& message : provider->history()) {
            contents << message.content;
        }
        // The whole list is compared, so an additional message, such as a filler answer for
        // OpenAI, fails as well.
        EXPECT_EQ(contents, c.contents);
    }
}

TEST_F(RequestBuilding, TextMergedIntoACachedQuestionReachesTheWire)
{
    // The cache marker is Claude's: an OpenAI-style server gets the same blocks without it.
    const struct
    {
        AIProviderEnum kind;
        const char* model;
        bool marked;
    } cases[] = {
        { AIProviderEnum::groq, "llama-3.3", false },
        { AIProviderEnum::openAI, "local-model", false },
        { AIProviderEnum::claude, "claude-sonnet-4", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.model);
        auto provider = this->provider(c.kind, QString::fromLatin1(c.model));
        // The first question is stored with a cached part. The second comes without an answer, and
        // its text is expected inside the first question's message, not in one of its own.
        provider->appendToHistoryList(
            QStringLiteral("__USE_CACHED__the facts__ENDCACHE__What now?"), QStringLiteral("A"));
        provider->appendToHistoryList(QStringLiteral("And then?"), QString());

        const Result<QByteArray> body = provider->jsonBody(QStringLiteral("Before <Context>more</Context> next"), true);
        ASSERT_TRUE(body);
        const nlohmann::json sent = jsonOf(*body);
        // Index 0 holds the instructions, so the stored question is at 1, and the new prompt is
        // the last message.
        const nlohmann::json history = sent["messages"][1];
        ASSERT_TRUE(history["content"].is_array());
        // The stored markers are gone from the wire: "the facts" is now wrapped in context tags,
        // in the second block.
        EXPECT_EQ(history["content"][1]["text"], "<Context>the facts</Context>");
        EXPECT_EQ(history["content"][1].contains("cache_control"), c.marked);
        EXPECT_EQ(sent["messages"].back()["content"][1].contains("cache_control"), c.marked);
        // Searching the raw body also catches a marker in a block that the indexed checks do not
        // look at.
        EXPECT_EQ(body->contains("cache_control"), c.marked);
        if (c.marked) {
            EXPECT_EQ(history["content"][1]["cache_control"]["type"], "ephemeral");
        }
        const QString last = QString::fromStdString(history["content"].back()["text"].get<std::string>());
        // The later question must be in the last block's text: "What now?" and "And then?" are
        // joined by a line feed after "Now, ".
        EXPECT_TRUE(last.endsWith(QStringLiteral("\n\nNow, What now?\nAnd then?"))) << last.toStdString();
    }
}

TEST_F(RequestBuilding, CopiesKeepSettingsAndPlainHistoryButNotTheSkipFlag)
{
    auto provider = this->provider(AIProviderEnum::groq, QStringLiteral("llama-3.3"));
    provider->appendToHistoryList(QStringLiteral("__USE_CACHED__ctx__ENDCACHE__Q"), QStringLiteral("A"));
    provider->setRedactionBrainId(QStringLiteral("brain-1"));
    provider->setRedactionContextId(QStringLiteral("thread-1"));
    // Set to true so that the false expected on the copy shows the flag being dropped, not merely
    // left at the same value.
    provider->setSkipRedaction(true);
    provider->setLastRedactionSummary(RedactionSummary {});
    provider->setTone(QStringLiteral("Casual"));

    const std::shared_ptr<BaseAIProvider> copy = provider->copy();
    // The copy must have the derived type again, not just the base one, or overridden behaviour
    // would be lost.
    ASSERT_TRUE(std::dynamic_pointer_cast<TestProvider>(copy));
    EXPECT_EQ(copy->redactionBrainId(), provider->redactionBrainId());
    EXPECT_EQ(copy->redactionContextId(), provider->redactionContextId());
    EXPECT_TRUE(copy->lastRedactionSummary());
    EXPECT_FALSE(copy->skipRedaction());
    EXPECT_EQ(copy->tone(), QStringLiteral("Casual"));
    EXPECT_EQ(copy->urlRequest().url.host(), QStringLiteral("copy.invalid"));
    const std::vector<wire::Message> history = copy->history();
    ASSERT_EQ(history.size(), 2u);
    // The copied question keeps its content string but loses the split blocks that caching relies
    // on.
    EXPECT_FALSE(history[0].contentChildren);
    EXPECT_EQ(history[0].content, provider->history()[0].content);

    // The source still holds two messages here, so an empty result shows that neither call falls
    // back on them, even when the given conversation is empty.
    EXPECT_TRUE(provider->copyWithFreshHistory()->history().empty());
    EXPECT_TRUE(provider->copyWithConversationHistory({})->history().empty());
}
