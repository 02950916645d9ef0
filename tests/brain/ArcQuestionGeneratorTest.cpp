/*
 * Checks how questions about a brain are generated, from its stored chunks to the cached result,
 * against a scripted HTTP server. A run takes a sample from the brain's folder, sends it redacted
 * to a model, cuts the questions out of the reply, restores the names and writes the cache in the
 * user defaults. The fixture holds what both sides share: the folder, the defaults, the server and
 * lists of the models asked for. Chunk stores, cache entries and replies must be in place before
 * generate() is called, since it runs to the end before returning.
 */
#include "../ai/ProviderTestSupport.h"

#include "brain/ArcQuestionGenerator.h"
#include "foundation/UserDefaults.h"
#include "index/document/DocumentManager.h"
#include "redaction/DataSensitivity.h"
#include "store/BrainRecords.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <mutex>

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedResponse;

namespace {

// Used both to script replies and to count requests, so a check for "nothing was sent" looks at
// the same path the adapter would call.
const QString chatPath = QStringLiteral("/v1/chat/completions");
const QUuid brainId = QUuid::fromString(QStringLiteral("{6f1c2a3b-0d4e-4f5a-8b6c-7d8e9f0a1b2c}"));

// Wraps the text in the envelope of a chat completion. The content is a JSON string, so an array
// of questions travels as escaped text and has to be parsed a second time after the envelope.
QByteArray replyWith(const QString& content)
{
    const QJsonObject message { { QStringLiteral("role"), QStringLiteral("assistant") },
        { QStringLiteral("content"), content } };
    const QJsonObject choice { { QStringLiteral("message"), message },
        { QStringLiteral("finish_reason"), QStringLiteral("stop") } };
    return QJsonDocument(QJsonObject { { QStringLiteral("choices"), QJsonArray { choice } } })
        .toJson(QJsonDocument::Compact);
}

// Numbers the questions from 1, so a test can tell which ones were kept: with "PERSON_1" the first
// title is "Q1 about PERSON_1?" and its subtitle "S1".
QString questionsJson(int count, const QString& about = QStringLiteral("topic"))
{
    QJsonArray array;
    for (int i = 1; i <= count; ++i) {
        array.append(QJsonObject { { QStringLiteral("title"), QStringLiteral("Q%1 about %2?").arg(i).arg(about) },
            { QStringLiteral("subtitle"), QStringLiteral("S%1").arg(i) } });
    }
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Members declared below are initialised before the constructor body runs, so it can use the
// defaults and the folder. The generator is declared last and so destroyed first, while the
// members its callbacks use through the captured pointer are still alive.
class ArcQuestionGeneratorTest : public ::testing::Test, public corvane::test::ProviderFixtureBase
{
protected:
    ArcQuestionGeneratorTest()
    {
        // The user has made the privacy choice, so a brain's text may leave for the chosen model.
        defaults->setValue(DataSensitivityStore::explicitKey, true);
        ArcQuestionGeneratorServices services;
        services.defaults = defaults;
        services.brainsDirectory = brains.path();
        // Forwards to a static coroutine instead of being one itself: a coroutine lambda reads its
        // captures from the lambda object, which may be gone when the coroutine resumes, while
        // parameters are kept in the coroutine's own frame.
        services.makeProvider = [this](ModelPreference preference, QString systemPrompt, double temperature) {
            return madeProvider(this, std::move(preference), std::move(systemPrompt), temperature);
        };
        // The choice when a brain names no chat model of its own. It is a cloud model, which the
        // privacy tests below depend on.
        services.defaultChatModel = [] {
            return ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o-mini") };
        };
        generator = std::make_unique<ArcQuestionGenerator>(std::move(services));
    }

    // Records the preference, then builds an OpenAI adapter whatever service was named, so a brain
    // set to "Anthropic" still talks to the scripted chat path. The adapter is also kept in a
    // list, which lets a test look at its redaction settings after the run.
    static QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> madeProvider(
        ArcQuestionGeneratorTest* test, ModelPreference preference, QString systemPrompt, double temperature)
    {
        test->asked.append(preference);
        std::shared_ptr<corvane::test::TestProvider> made = test->provider(AIProviderEnum::openAI, preference.model);
        test->made.append(made);
        made->updateSystemMsg(systemPrompt);
        made->setTemperature(temperature);
        co_return std::shared_ptr<BaseAIProvider>(made);
    }

    // A chunk store for the brain's folder with one chunk per source.
    void writeChunkStore(const QString& safeName, const QList<std::pair<QString, QString>>& chunks)
    {
        // The folder comes from the safe name, not the shown one, so callers pass "projects" for a
        // brain called "Projects".
        const QString folder = brains.path() + QLatin1Char('/') + brainIndexFolderName(safeName);
        // A fatal assertion in a helper leaves the helper alone; the calling test carries on after
        // the failure is recorded.
        ASSERT_TRUE(QDir().mkpath(folder));
        DocumentManager store(folder + QLatin1Char('/') + DocumentManager::fileName);
        DocumentList documents;
        for (const auto& [source, text] : chunks) {
            Document chunk;
            chunk.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            chunk.content.page_content = text;
            chunk.content.metadata.source = source;
            documents.append(chunk);
        }
        store.addDocuments(documents);
        // The generator gets just the folder's path, so the chunks must be on disk before it runs.
        ASSERT_TRUE(store.save().ok());
    }

    // Runs the event loop until the coroutine ends, so the caller gets finished questions and can
    // check the cache at once.
    QList<GeneratedQuestion> generate(const QString& name, ArcQuestionGenerator::BrainModels models = {})
    {
        return QCoro::waitFor(generator->generateQuestions(brainId, name, std::move(models)));
    }

    QTemporaryDir brains;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QList<ModelPreference> asked;
    QList<std::shared_ptr<corvane::test::TestProvider>> made;
    std::unique_ptr<ArcQuestionGenerator> generator;
};

// The sample leaves redacted, the reply comes back restored, and only the first four are kept.
TEST_F(ArcQuestionGeneratorTest, SamplesTheIndexRedactsAndCachesTheFirstFour)
{
    writeChunkStore(QStringLiteral("projects"),
        { { QStringLiteral("/notes/plan.txt"), QStringLiteral("Alice leads the Falcon launch.") } });
    // The array sits between prose and a code fence, and speaks of the placeholder, as a model
    // that saw the redacted text would.
    server.on("POST", chatPath,
        ScriptedResponse::json(replyWith(QStringLiteral("Here you go:\n```json\n")
            + questionsJson(5, QStringLiteral("PERSON_1")) + QStringLiteral("\n```"))));
    // Attached before the run, since a spy misses signals sent earlier.
    QSignalSpy updated(generator.get(), &ObservableObject::objectWillChange);

    const QList<GeneratedQuestion> questions = generate(QStringLiteral("Projects"),
        { ModelPreference { QStringLiteral("Anthropic"), QStringLiteral("claude-3") }, false, {} });

    // The reply offers five questions, Q1 to Q5, so the last is dropped.
    ASSERT_EQ(questions.size(), 4);
    EXPECT_EQ(questions.front().title, QStringLiteral("Q1 about Alice?"));
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.front().model, QStringLiteral("claude-3")) << "the brain's own chat model is used";
    const auto requests = server.requestsTo("POST", chatPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_TRUE(requests.front().body.contains("File: plan.txt"));
    EXPECT_TRUE(requests.front().body.contains("PERSON_1 leads the Falcon launch."));
    // The title above holds "Alice" while the request does not, so the name was put back on this
    // side after the reply.
    EXPECT_FALSE(requests.front().body.contains("Alice"));
    EXPECT_EQ(generator->getCachedQuestions(brainId, QStringLiteral("Projects")), questions);
    // Gives a queued notification the chance to arrive before the count is read.
    QCoreApplication::processEvents();
    EXPECT_GE(updated.count(), 1) << "observers hear of the write";
}

// Redaction reads the name "default" as no brain, so the brain's own policy is asked for by its id.
TEST_F(ArcQuestionGeneratorTest, ABrainNamedDefaultIsRedactedUnderItsOwnId)
{
    writeChunkStore(QStringLiteral("default"),
        { { QStringLiteral("/notes/plan.txt"), QStringLiteral("Alice leads the Falcon launch.") } });
    server.on("POST", chatPath, ScriptedResponse::json(replyWith(questionsJson(4, QStringLiteral("it")))));

    ASSERT_EQ(generate(QStringLiteral("default")).size(), 4);
    // Fatal, because front() on an empty list is not allowed.
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made.front()->redactionBrainId(), std::optional<QString>(brainId.toString(QUuid::WithoutBraces)));
}

// Every unusable reply ends in the general questions, which are cached; a failed call keeps the old
// entry.
TEST_F(ArcQuestionGeneratorTest, UnusableRepliesFallBack)
{
    struct Case
    {
        const char* name;
        ScriptedResponse response;
        bool cachesFallback;
    };
    // In the prose row the last "]" comes before the first "[", so there is no span to parse. The
    // rows that get a readable but useless answer replace the cache; the two failed calls leave it
    // as it was.
    const std::vector<Case> cases {
        { "three questions", ScriptedResponse::json(replyWith(questionsJson(3))), true },
        // The adapters report an empty answer as a failed call.
        { "empty reply", ScriptedResponse::json(replyWith(QString())), false },
        { "prose only", ScriptedResponse::json(replyWith(QStringLiteral("I cannot help ] with [ that"))), true },
        { "service error", ScriptedResponse::json(QByteArrayLiteral(R"({"error":{"message":"down"}})"), 500), false },
    };
    // One answer per case, whatever retries the adapter makes.
    auto current = std::make_shared<std::pair<std::mutex, ScriptedResponse>>();
    // The handler holds the shared pointer by value, so the current answer lives as long as the
    // handler does. The lock covers the case that the server calls it from another thread.
    server.respond("POST", chatPath, [current](const corvane::test::RecordedRequest&) {
        std::lock_guard lock(current->first);
        return current->second;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            // The inner block frees the lock before generate() runs; held any longer, it would
            // keep the handler from answering.
            std::lock_guard lock(current->first);
            current->second = c.response;
        }
        // Written anew for each case, because a case that caches the fallback would otherwise
        // leave it for the next one. The result below differs from this entry, so a run does not
        // answer from the cache.
        const QList<GeneratedQuestion> previous { { QStringLiteral("Old?"), QStringLiteral("kept") } };
        defaults->setValue(ArcQuestionGenerator::cacheKey(brainId),
            QJsonDocument(QJsonArray { QJsonObject { { QStringLiteral("title"), QStringLiteral("Old?") },
                              { QStringLiteral("subtitle"), QStringLiteral("kept") } } })
                .toJson());
        EXPECT_EQ(generate(QStringLiteral("Projects")), ArcQuestionGenerator::fallbackQuestions);
        EXPECT_EQ(generator->getCachedQuestions(brainId, {}),
            c.cachesFallback ? ArcQuestionGenerator::fallbackQuestions : previous);
    }
}

// A brain kept on this machine never has its text sent to a service elsewhere.
TEST_F(ArcQuestionGeneratorTest, OnDeviceBrainSendsNothingToACloudModel)
{
    writeChunkStore(QStringLiteral("private"), { { QStringLiteral("/p/diary.txt"), QStringLiteral("secret plans") } });
    // No model is named and the second field marks the brain as on-device. The default model is a
    // cloud one, so the run ends before a provider is even built.
    EXPECT_EQ(generate(QStringLiteral("Private"), { std::nullopt, true, {} }), ArcQuestionGenerator::fallbackQuestions);
    EXPECT_TRUE(server.requestsTo("POST", chatPath).empty());
    EXPECT_TRUE(asked.isEmpty());
}

// Before the user has made the privacy choice, a brain's text goes to no service elsewhere, not
// even the chat's chosen one; a model on this computer may still be asked.
TEST_F(ArcQuestionGeneratorTest, BeforeThePrivacyChoiceOnlyAModelOnThisComputerIsAsked)
{
    // Takes back the choice the fixture's constructor made.
    defaults->setValue(DataSensitivityStore::explicitKey, false);
    writeChunkStore(QStringLiteral("projects"), { { QStringLiteral("/p/plan.txt"), QStringLiteral("the plan") } });
    EXPECT_EQ(generate(QStringLiteral("Projects")), ArcQuestionGenerator::fallbackQuestions);
    EXPECT_TRUE(asked.isEmpty()) << "the cloud chat model was asked";

    server.on("POST", chatPath, ScriptedResponse::json(replyWith(questionsJson(4))));
    const ModelPreference local { QStringLiteral("Offline AI"), QStringLiteral("llama3") };
    EXPECT_EQ(generate(QStringLiteral("Projects"), { local, false, {} }).size(), 4);
    // Holds one entry after two runs, so the first never got as far as asking for a provider.
    EXPECT_EQ(asked, (QList<ModelPreference> { local }));
}

// A name with no letter the folder rule keeps still gets questions, from an empty sample.
TEST_F(ArcQuestionGeneratorTest, NameWithoutFolderLettersAsksWithNoContent)
{
    server.on("POST", chatPath, ScriptedResponse::json(replyWith(questionsJson(4))));
    EXPECT_EQ(generate(QStringLiteral("日記")).size(), 4);
    const auto requests = server.requestsTo("POST", chatPath);
    ASSERT_EQ(requests.size(), 1u);
    // An empty sample is sent as this phrase, not as a blank.
    EXPECT_TRUE(requests.front().body.contains("No content available"));
}

TEST(ArcQuestionGeneratorParsing, TakesTheSpanFromFirstToLastBracket)
{
    struct Case
    {
        QString reply;
        int count;
    };
    // The first two rows show that text around the array and unknown keys do no harm. In the third
    // the last "]" stands before the first "[", which gives no span, and in the fourth the entry
    // has no subtitle and is dropped.
    const std::vector<Case> cases {
        { QStringLiteral("  [{\"title\":\"a\",\"subtitle\":\"b\"}]  "), 1 },
        { QStringLiteral("Sure! [{\"title\":\"a\",\"subtitle\":\"b\",\"extra\":1}] Hope it helps"), 1 },
        { QStringLiteral("] [{\"title\":\"a\",\"subtitle\":\"b\"}"), 0 },
        { QStringLiteral("[{\"title\":\"a\"}]"), 0 },
        { QStringLiteral("not json"), 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        EXPECT_EQ(ArcQuestionGenerator::parseJSONResponse(c.reply).size(), c.count);
    }
}

TEST_F(ArcQuestionGeneratorTest, CacheEntriesClearingAndNewestBrains)
{
    // An entry holding an empty list exists but offers nothing.
    defaults->setValue(ArcQuestionGenerator::cacheKey(brainId), QByteArrayLiteral("[]"));
    EXPECT_TRUE(generator->hasGeneratedQuestions(brainId));
    // The two calls differ on purpose: one asks whether the key exists, the other whether there is
    // something to show.
    EXPECT_FALSE(generator->getCachedQuestions(brainId, {}).has_value());

    QList<BrainItemNew> brainsList;
    const QDateTime base = QDateTime::fromSecsSinceEpoch(1'700'000'000);
    // Each brain is a day newer than the one before, so B3 is the newest and B0 the oldest. Its
    // question carries the brain's name as title, which tells below whose entry was picked.
    for (int i = 0; i < 4; ++i) {
        BrainItemNew brain;
        brain.brainId = QUuid::createUuid();
        brain.name = QStringLiteral("B%1").arg(i);
        brain.createdDate = base.addDays(i);
        const QByteArray entry = i == 2
            ? QByteArrayLiteral("{broken")
            : QJsonDocument(QJsonArray { QJsonObject { { QStringLiteral("title"), brain.name.value() },
                                { QStringLiteral("subtitle"), QStringLiteral("s") } } })
                  .toJson();
        defaults->setValue(ArcQuestionGenerator::cacheKey(*brain.brainId), entry);
        brainsList.append(brain);
    }
    // A setting outside the question cache, there to show that clearing leaves other keys alone.
    defaults->setValue(QStringLiteral("otherSetting"), 1);

    // The three newest are B3, B2 and B1; B2's entry is unreadable and still takes its place.
    const auto latest = generator->getLatestBrainsWithQuestions(brainsList, 3);
    // Three were asked for and two come back: the limit counts brains before their entries are
    // read, so B0 does not move up to fill the gap.
    ASSERT_EQ(latest.size(), 2);
    EXPECT_EQ(latest[0].second.title, QStringLiteral("B3"));
    EXPECT_EQ(latest[1].second.title, QStringLiteral("B1"));

    // Four entries from the loop and the empty list stored first make five; the unreadable one is
    // counted and removed too.
    EXPECT_EQ(generator->clearAllQuestions(), 5);
    EXPECT_FALSE(generator->hasGeneratedQuestions(brainId));
    EXPECT_TRUE(defaults->contains(QStringLiteral("otherSetting")));
}

} // namespace
