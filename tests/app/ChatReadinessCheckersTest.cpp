#include "app/ChatReadinessCheckers.h"

#include "foundation/UserDefaults.h"
#include "support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane {

using async_test::awaitResult;

namespace readiness_checkers_test_detail {

/// The checks over a temporary brains folder, scripted saved connections and temporary defaults,
/// at a fixed time.
class ChatReadinessCheckersTest : public ::testing::Test
{
protected:
    std::unique_ptr<ChatReadinessCheckers> make(bool tovalo = false)
    {
        ChatReadinessSources sources;
        sources.brainsDirectory = brains.path();
        sources.brainFacts = [this](const QString& name) -> std::optional<ChatBrainFileFacts> {
            if (!records.contains(name)) {
                return std::nullopt;
            }
            return records.value(name);
        };
        sources.savedConnection = [this](AIProviderEnum provider) -> QCoro::Task<std::optional<ProviderMeta>> {
            ++connectionReads;
            const QString raw = aiProvider::rawValue(provider);
            std::optional<ProviderMeta> meta;
            if (saved.contains(raw)) {
                meta = saved.value(raw);
            }
            co_return meta;
        };
        sources.defaults = defaults.get();
        sources.tovaloEdition = tovalo;
        sources.now = [this] {
            return now;
        };
        return std::make_unique<ChatReadinessCheckers>(std::move(sources));
    }

    void makeIndex(const QString& safeName, const QStringList& files)
    {
        const QString folder = safeName + QStringLiteral("_faiss_index_corvane");
        ASSERT_TRUE(QDir(brains.path()).mkpath(folder));
        for (const QString& file : files) {
            QFile out(QDir(brains.path()).filePath(folder + u'/' + file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("x");
        }
    }

    void storeVerdict(const QString& side, const QString& raw, int status, qint64 secondsAgo)
    {
        defaults->setValue(side + QStringLiteral("StatusCode_") + raw, status);
        defaults->setValue(side + QStringLiteral("LastCheck_") + raw, now.addSecs(-secondsAgo));
    }

    QTemporaryDir brains;
    QHash<QString, ChatBrainFileFacts> records;
    QHash<QString, ProviderMeta> saved;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    int connectionReads = 0;
};

} // namespace readiness_checkers_test_detail

using namespace readiness_checkers_test_detail;

TEST_F(ChatReadinessCheckersTest, BrainFilesAreLookedForInTheBrainsIndexFolder)
{
    records.insert(QStringLiteral("Sales"), ChatBrainFileFacts { QStringLiteral("sales"), QStringLiteral("m"), false });
    records.insert(QStringLiteral("Notes"),
        ChatBrainFileFacts { QStringLiteral("notes"), QStringLiteral("bm25-full-text-search"), false });
    records.insert(QStringLiteral("Rules"), ChatBrainFileFacts { QStringLiteral("rules"), {}, true });
    records.insert(QStringLiteral("Half"), ChatBrainFileFacts { QStringLiteral("half"), QStringLiteral("m"), false });
    makeIndex(QStringLiteral("sales"), { QStringLiteral("index.faiss"), QStringLiteral("index.json") });
    makeIndex(QStringLiteral("notes"), { QStringLiteral("docs.sqlite") });
    makeIndex(QStringLiteral("half"), { QStringLiteral("index.faiss") });
    auto checkers = make();

    const struct
    {
        const char* brain;
        std::optional<QString> verdict;
    } cases[] = {
        { "default", std::nullopt },
        { "DEFAULT", std::nullopt },
        { "Sales", std::nullopt },
        { "Notes", std::nullopt },
        { "Rules", std::nullopt },
        { "Half",
            QStringLiteral("Brain file 'index.json' is missing from brain directory. Please re-index this brain.") },
        // No record: the folder is named after the name with special characters removed.
        { "Lost Brain!", QStringLiteral("Brain directory is missing. Please re-index this brain.") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brain);
        EXPECT_EQ(awaitResult(checkers->brainFiles(QString::fromUtf8(c.brain))), c.verdict);
    }
    // A full-text brain needs its database, not the vector index.
    makeIndex(QStringLiteral("lostbrain"), { QStringLiteral("index.faiss"), QStringLiteral("index.json") });
    EXPECT_EQ(awaitResult(checkers->brainFiles(QStringLiteral("Lost Brain!"))), std::nullopt);
    records[QStringLiteral("Sales")].model = QStringLiteral("bm25-full-text-search");
    EXPECT_EQ(awaitResult(checkers->brainFiles(QStringLiteral("Sales"))),
        QStringLiteral("Brain file 'docs.sqlite' is missing from brain directory. Please re-index this brain."));
}

TEST_F(ChatReadinessCheckersTest, ChatProviderIsJudgedByItsSavedConnection)
{
    saved.insert(QStringLiteral("Groq"), ProviderMeta { {}, QStringLiteral("gsk_1") });
    saved.insert(QStringLiteral("Custom AI"), ProviderMeta { {}, QStringLiteral("key") });
    saved.insert(QStringLiteral("Claude"), ProviderMeta { {}, QStringLiteral("  ") });
    auto checkers = make();
    const struct
    {
        const char* provider;
        std::optional<QString> verdict;
    } cases[] = {
        { "Groq", std::nullopt },
        { "Grok", QStringLiteral("Grok API key not found") },
        { "OpenAI Azure", QStringLiteral("Azure OpenAI API key not found") },
        { "Claude", QStringLiteral("Claude API key not found") },
        { "Custom AI", QStringLiteral("Custom AI server URL not configured") },
        { "Corvane", std::nullopt },
        { "Corvane Offline", std::nullopt },
        { "Offline AI", std::nullopt },
        { "Tovalo", QStringLiteral("Tovalo AI is only available in Tovalo version") },
        { "NotAProvider", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        EXPECT_EQ(awaitResult(checkers->chatProvider(QString::fromUtf8(c.provider))), c.verdict);
    }
    EXPECT_EQ(awaitResult(make(true)->chatProvider(QStringLiteral("Tovalo"))), std::nullopt);
    EXPECT_TRUE(checkers->isKnownProvider(QStringLiteral("deepseek")));
    EXPECT_FALSE(checkers->isKnownProvider(QStringLiteral("DeepSeek")));
}

TEST_F(ChatReadinessCheckersTest, ALiveTestsRefusalCountsForSixHours)
{
    saved.insert(QStringLiteral("Claude"), ProviderMeta { {}, QStringLiteral("sk-ant-1") });
    saved.insert(QStringLiteral("OpenAI"), ProviderMeta { {}, QStringLiteral("sk-1") });
    saved.insert(QStringLiteral("Gemini"), ProviderMeta { {}, QStringLiteral("AIza") });
    saved.insert(QStringLiteral("Groq"), ProviderMeta { {}, QStringLiteral("gsk_1") });
    storeVerdict(QStringLiteral("chat"), QStringLiteral("Claude"), 401, 3600);
    storeVerdict(QStringLiteral("chat"), QStringLiteral("OpenAI"), 507, 21600);
    storeVerdict(QStringLiteral("chat"), QStringLiteral("Gemini"), -1, 60);
    storeVerdict(QStringLiteral("chat"), QStringLiteral("Groq"), 401, 60);
    auto checkers = make();
    EXPECT_EQ(awaitResult(checkers->chatProvider(QStringLiteral("Claude"))),
        QStringLiteral("Claude API key is invalid or expired"));
    // Six hours old: due for a new test, so the old refusal no longer counts.
    EXPECT_EQ(awaitResult(checkers->chatProvider(QStringLiteral("OpenAI"))), std::nullopt);
    // A test that never reached the service leaves no verdict.
    EXPECT_EQ(awaitResult(checkers->chatProvider(QStringLiteral("Gemini"))), std::nullopt);
    // Only the three services with a live test have a stored verdict to read.
    EXPECT_EQ(awaitResult(checkers->chatProvider(QStringLiteral("Groq"))), std::nullopt);

    EXPECT_EQ(ChatReadinessCheckers::formatChatErrorMessage(QStringLiteral("Claude"), 418),
        QStringLiteral("Claude API key validation failed (418)"));
    EXPECT_EQ(ChatReadinessCheckers::formatChatErrorMessage(QStringLiteral("OpenAI"), 507),
        QStringLiteral("OpenAI API test failed: Server error (507)"));
    EXPECT_EQ(ChatReadinessCheckers::formatEmbeddingErrorMessage(QStringLiteral("OpenAI"), 418),
        QStringLiteral("OpenAI call failed, 418"));
    EXPECT_EQ(ChatReadinessCheckers::formatEmbeddingErrorMessage(QStringLiteral("VoyageAI"), 503),
        QStringLiteral("VoyageAI embedding test failed: Service temporarily unavailable"));
}

TEST_F(ChatReadinessCheckersTest, EmbeddingProviderNeedsItsKeyOrItsServer)
{
    saved.insert(QStringLiteral("OpenAI"), ProviderMeta { {}, QStringLiteral("sk-1") });
    saved.insert(QStringLiteral("OpenAI Azure"), ProviderMeta { {}, QStringLiteral("az") });
    saved.insert(QStringLiteral("Custom AI"), ProviderMeta { {}, {} });
    storeVerdict(QStringLiteral("embedding"), QStringLiteral("OpenAI"), 401, 60);
    storeVerdict(QStringLiteral("embedding"), QStringLiteral("Offline AI"), 0, 60);
    auto checkers = make();
    const struct
    {
        const char* provider;
        std::optional<QString> verdict;
    } cases[] = {
        { "OpenAI", QStringLiteral("OpenAI embedding test failed: Invalid or expired API key") },
        { "VoyageAI", QStringLiteral("VoyageAI API key not found") },
        { "OpenAI Azure", QStringLiteral("Azure OpenAI Resource URL not configured") },
        { "Custom AI", QStringLiteral("LM Studio server URL not configured") },
        // Status 0 never reached the server: no verdict to reuse.
        { "Offline AI", std::nullopt },
        { "Claude", std::nullopt },
        { "Corvane", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        EXPECT_EQ(awaitResult(checkers->embeddingProvider(QString::fromUtf8(c.provider), {})), c.verdict);
    }
    storeVerdict(QStringLiteral("embedding"), QStringLiteral("Offline AI"), 500, 60);
    EXPECT_EQ(awaitResult(checkers->embeddingProvider(QStringLiteral("Offline AI"), {})),
        QStringLiteral("Ollama server is not active (cached result)"));
    defaults->setValue(QStringLiteral("ollamaKey"), QStringLiteral("not an address"));
    EXPECT_EQ(awaitResult(checkers->embeddingProvider(QStringLiteral("Offline AI"), {})),
        QStringLiteral("Invalid Ollama server URL"));
    saved.remove(QStringLiteral("OpenAI Azure"));
    EXPECT_EQ(awaitResult(checkers->embeddingProvider(QStringLiteral("OpenAI Azure"), {})),
        QStringLiteral("Azure OpenAI is not configured"));

    // The Tovalo edition no longer serves Ada brains, whatever their provider.
    EXPECT_EQ(
        awaitResult(make(true)->embeddingProvider(QStringLiteral("Claude"), QStringLiteral("text-embedding-ada-002"))),
        ChatReadinessCheckers::tovaloAdaDeprecatedMessage);
    EXPECT_EQ(
        awaitResult(make(false)->embeddingProvider(QStringLiteral("Claude"), QStringLiteral("text-embedding-ada-002"))),
        std::nullopt);
}

} // namespace corvane
