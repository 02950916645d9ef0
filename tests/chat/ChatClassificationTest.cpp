#include "chat/ChatClassification.h"

#include "ai/ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace corvane::chat::test {

using namespace corvane::test;
using async_test::awaitResult;
using namespace Qt::StringLiterals;

namespace {

const QString completions = QStringLiteral("/v1/chat/completions");

QByteArray replyHolding(const QString& content)
{
    const QJsonObject message { { u"role"_s, u"assistant"_s }, { u"content"_s, content } };
    const QJsonObject choice { { u"message"_s, message }, { u"finish_reason"_s, u"stop"_s } };
    return QJsonDocument(QJsonObject { { u"choices"_s, QJsonArray { choice } } }).toJson(QJsonDocument::Compact);
}

/// Every message of the one request the scripted server got, run together.
QString sentText(const RecordedRequest& request)
{
    QString text;
    for (const QJsonValue& message : QJsonDocument::fromJson(request.body).object().value(u"messages"_s).toArray()) {
        text += message.toObject().value(u"content"_s).toString() + u'\n';
    }
    return text;
}

class ChatClassificationTest : public ::testing::Test, public ProviderFixtureBase
{
protected:
    /// Queued: the requests are answered in the order the replies were given.
    void reply(const QString& content)
    {
        server.on("POST", completions, ScriptedResponse::json(replyHolding(content)));
    }
};

} // namespace

// A first message is judged on its own; a later one with the turns before it, so a question that
// the earlier answer settles can be answered from it.
TEST_F(ChatClassificationTest, AFirstMessageIsJudgedAloneAndALaterOneWithTheTurnsBeforeIt)
{
    reply(QStringLiteral(R"({"needsAgenticMode": true, "reasoning": "needs the files"})"));
    reply(QStringLiteral(
        R"({"canAnswerFromContext": true, "directAnswer": "At seven.", "needsAgenticMode": false, "reasoning": "said"})"));
    const UnifiedClassificationResult first = awaitResult(classifyChatMessage(
        QStringLiteral("what do my notes say about the harbour?"), {}, QStringLiteral("Research"), provider(), false));
    ASSERT_NE(first.firstMessage(), nullptr);
    EXPECT_TRUE(first.needsAgenticMode());

    MessageRow earlier;
    earlier.sendText = QStringLiteral("when does the ferry leave the harbour?");
    earlier.responseText = QStringLiteral("At seven, every morning.");
    const UnifiedClassificationResult later = awaitResult(classifyChatMessage(
        QStringLiteral("and when again?"), { earlier }, QStringLiteral("Research"), provider(), false));
    ASSERT_NE(later.followUp(), nullptr);
    EXPECT_EQ(later.directAnswer(), QStringLiteral("At seven."));

    const std::vector<RecordedRequest> sent = server.requestsTo("POST", completions);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sentText(sent[0]).contains(u"ferry"));
    EXPECT_TRUE(sentText(sent[1]).contains(earlier.sendText));
    EXPECT_TRUE(sentText(sent[1]).contains(earlier.responseText));
}

// Only a verdict that the topic is the same spares the search; a reply the classifier cannot read
// searches again rather than answer from a stale context.
TEST_F(ChatClassificationTest, AFollowUpSearchesAgainUnlessTheClassifierSaysTheTopicIsTheSame)
{
    const struct
    {
        const char* reply;
        bool searches;
    } cases[] = {
        { R"({"needsNewSearch": false, "confidence": 0.9})", false },
        { R"({"needsNewSearch": true, "confidence": 0.8})", true },
        { "I would say it is the same topic", true },
    };
    for (const auto& c : cases) {
        reply(QString::fromUtf8(c.reply));
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(awaitResult(followUpNeedsSearch(QStringLiteral("and the second boat?"),
                      { QStringLiteral("which boats are moored?") }, provider())),
            c.searches);
    }
}

// Only the maker's own service is measured, against its adapter's limit for the model (4,096
// tokens for an unknown one); without an adapter nothing is refused.
TEST_F(ChatClassificationTest, OnlyTheMakersServiceRefusesAMessageOverItsModelsLimit)
{
    const ModelPreference corvane { QStringLiteral("Corvane"), QStringLiteral("corvane-small") };
    const ModelPreference openAI { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    const QString longText = QStringLiteral("harbour ").repeated(10000);
    const QString shortText = QStringLiteral("when does the ferry leave?");
    const std::shared_ptr<TestProvider> adapter = provider();
    const struct
    {
        const char* name;
        const BaseAIProvider* provider;
        const QString& text;
        const ModelPreference& model;
        bool exceeded;
    } cases[] = {
        { "long text, maker's service", adapter.get(), longText, corvane, true },
        { "short text, maker's service", adapter.get(), shortText, corvane, false },
        { "long text, another service", adapter.get(), longText, openAI, false },
        { "long text, no adapter", nullptr, longText, corvane, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isMessageSizeExceeded(c.provider, c.text, c.model), c.exceeded);
    }
}

} // namespace corvane::chat::test
