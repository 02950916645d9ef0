/*
 * Asks a ProviderTitleGenerator for thread titles against a scripted server and checks both
 * directions: what the request reveals and what title comes back. generator() supplies the
 * provider through a coroutine, title() runs one request to its end, and the tests then read the
 * requests the server recorded. The last test first sends a chat message in a thread's redaction
 * scope, because the titles asked for afterwards must reuse its numbering.
 */
#include "../ai/ProviderTestSupport.h"

#include "chat/ProviderTitleGenerator.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace corvane;
using namespace corvane::chat;
using corvane::test::ScriptedResponse;

namespace {
const QString chatPath = QStringLiteral("/v1/chat/completions");

class ThreadTitlesTest : public ::testing::Test, public corvane::test::ProviderFixtureBase
{
protected:
    // Gives the generator a factory that makes a provider on the test server, with the prompt and
    // temperature the generator asks for. The factory captures the fixture, so the generator must
    // not outlive the test.
    ProviderTitleGenerator generator()
    {
        return ProviderTitleGenerator([this](ModelPreference preference, QString systemPrompt,
                                          double temperature) -> QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> {
            std::shared_ptr<corvane::test::TestProvider> made = provider(AIProviderEnum::openAI, preference.model);
            made->updateSystemMsg(systemPrompt);
            made->setTemperature(temperature);
            // An adapter made with redaction off must still redact its title request.
            made->setSkipRedaction(true);
            co_return std::shared_ptr<BaseAIProvider>(made);
        });
    }

    // Runs one title request, limited to 60 characters, and returns its result. The coroutine
    // takes its values as parameters, since these live in its own frame, where captures would
    // depend on the lambda object. The pointers stay good because waitFor returns only after the
    // coroutine has ended.
    Result<QString> title(const QString& text)
    {
        std::optional<Result<QString>> out;
        ProviderTitleGenerator titles = generator();
        QCoro::waitFor(
            [](ProviderTitleGenerator* g, QString asked, std::optional<Result<QString>>* into) -> QCoro::Task<> {
                auto asking = g->generateThreadTitle(
                    asked, ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }, 60);
                into->emplace(co_await std::move(asking));
            }(&titles, text, &out));
        return std::move(*out);
    }
};
} // namespace

// The title request leaves with the names replaced and the title comes back with them restored.
TEST_F(ThreadTitlesTest, TitleRequestIsRedactedAndTheTitleRestored)
{
    // The reply wraps the title in quotation marks, which must be gone from the result. With
    // "Alice" restored the title has 52 characters, so the limit of 60 cuts nothing.
    server.on("POST", chatPath,
        ScriptedResponse::json(corvane::test::wholeReply(
            QStringLiteral("\\\"Lunch plans with PERSON_1 and a very long tail of words\\\""))));
    // The words in front use up part of the sent length, so a request that was cut cannot hold a
    // run of x's as long as that whole length.
    Result<QString> made
        = title(QStringLiteral("Can you help me plan lunch with Alice next week?") + QString(400, u'x'));
    ASSERT_TRUE(made.ok()) << made.error().describe().toStdString();
    EXPECT_EQ(*made, QStringLiteral("Lunch plans with Alice and a very long tail of words").left(60));

    const auto requests = server.requestsTo("POST", chatPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_FALSE(requests.front().body.contains("Alice"));
    EXPECT_TRUE(requests.front().body.contains("PERSON_1"));
    const nlohmann::json body = nlohmann::json::parse(requests.front().body.toStdString());
    EXPECT_DOUBLE_EQ(body["temperature"].get<double>(), 0.3);
    // Only the start of a long question is sent.
    EXPECT_FALSE(requests.front().body.contains(QByteArray(ProviderTitleGenerator::sentLength, 'x')));
}

// A brain turn is stored with its passages in front of the question: only the question is sent.
TEST_F(ThreadTitlesTest, TitleIsAskedForTheQuestionWithoutItsContextBlock)
{
    server.on("POST", chatPath, ScriptedResponse::json(corvane::test::wholeReply(QStringLiteral("Launch plan"))));
    // The text has the form in which a grounded turn is stored: lead-in, context block, then
    // "Now," and the question. The passage must not leave with the title request.
    Result<QString> made = title(QStringLiteral("Use the following contexts to answer, <Context>\nContext 1: "
                                                "quarterly secret passage\n</Context>\n\nNow, When do we launch?"));
    ASSERT_TRUE(made.ok()) << made.error().describe().toStdString();
    EXPECT_EQ(*made, QStringLiteral("Launch plan"));
    const auto requests = server.requestsTo("POST", chatPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests.front().body.contains("When do we launch?"));
    EXPECT_FALSE(requests.front().body.contains("secret passage"));
    EXPECT_FALSE(requests.front().body.contains("Context>"));
}

TEST_F(ThreadTitlesTest, ServiceFailureIsAnErrorNotATitle)
{
    // The failure comes with a readable message, which must come back as an error and not be taken
    // for a title.
    server.on("POST", chatPath, ScriptedResponse::json(QByteArrayLiteral(R"({"error":{"message":"bad key"}})"), 401));
    Result<QString> made = title(QStringLiteral("hello"));
    EXPECT_FALSE(made.ok());
}

// A title asked for a thread uses that thread's placeholders: names the thread already numbered
// keep their numbers, where a scope of its own would start again at 1 for each title.
TEST_F(ThreadTitlesTest, TitleIsAskedInItsThreadsRedactionScope)
{
    server.on("POST", chatPath, ScriptedResponse::json(corvane::test::wholeReply(QStringLiteral("Lunch"))));
    const QUuid thread = QUuid::createUuid();
    // The chat's own provider speaks first, with the brain id and thread id that the titles are
    // given below. This puts Bob and Alice into the scope as two numbered persons.
    std::shared_ptr<corvane::test::TestProvider> chat = provider();
    chat->setRedactionBrainId(QStringLiteral("default"));
    chat->setRedactionContextId(thread.toString(QUuid::WithoutBraces));
    QCoro::waitFor([](std::shared_ptr<corvane::test::TestProvider> p) -> QCoro::Task<> {
        auto sending = p->sendMessage(QStringLiteral("Bob and Alice are coming over."));
        co_await std::move(sending);
    }(chat));

    ProviderTitleGenerator titles = generator();
    for (const QString& asked : { QStringLiteral("Plan lunch with Alice"), QStringLiteral("Plan lunch with Bob") }) {
        std::optional<Result<QString>> made;
        QCoro::waitFor([](ProviderTitleGenerator* g, QString text, QUuid id,
                           std::optional<Result<QString>>* into) -> QCoro::Task<> {
            auto asking = g->generateThreadTitleInScope(text,
                ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }, 60, QStringLiteral("default"),
                id);
            into->emplace(co_await std::move(asking));
        }(&titles, asked, thread, &made));
        ASSERT_TRUE(made && made->ok());
    }

    const auto requests = server.requestsTo("POST", chatPath);
    // One chat message and two titles. Each title names one person, so exactly one of the two must
    // carry PERSON_2. With a fresh scope for each title both would carry PERSON_1, and the
    // comparison below would fail.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_TRUE(requests.at(0).body.contains("PERSON_2"));
    // The two names keep the two numbers the thread gave them.
    EXPECT_TRUE(requests.at(1).body.contains("PERSON_2") != requests.at(2).body.contains("PERSON_2"));
    EXPECT_FALSE(requests.at(1).body.contains("Alice"));
    EXPECT_FALSE(requests.at(2).body.contains("Bob"));
}
