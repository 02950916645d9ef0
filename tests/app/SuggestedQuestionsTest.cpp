// The suggested questions of a brain in the program as main() composes it: adding files asks a model
// for questions about their text, which leaves only for the model the user chose, redacted as the
// brain says, once the user has made the privacy choice; before it the general questions are shown
// and nothing leaves.
#include "ai/factory/FeatureModelStorage.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "app/BrainWiring.h"
#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "redaction/DataSensitivity.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>

#include <nlohmann/json.hpp>

namespace corvane::suggested_questions_test {

using async_test::processEventsUntil;

const QString questionsReply = QStringLiteral(
    R"([{"title":"Who keeps the light?","subtitle":"The keeper"},{"title":"Who brings the oil?","subtitle":"Oil"},)"
    R"({"title":"When is it lit?","subtitle":"Night"},{"title":"What happens in a storm?","subtitle":"Storm"}])");

class SuggestedQuestionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest&) {
            return test::ScriptedResponse::chatCompletion(questionsReply.toStdString());
        });
        server.respond("POST", QStringLiteral("/corvane/chat"), [](const test::RecordedRequest&) {
            return test::ScriptedResponse::chatCompletion(questionsReply.toStdString());
        });
        AppEnvironment::Machine machine
            = test::machineOverHome(home, makeTestPlatformServices().services, server.baseUrl());
        machine.chatEndpoints = { { AIProviderEnum::openAI, server.url(QStringLiteral("/v1/chat/completions")) },
            { AIProviderEnum::corvane, server.url(QStringLiteral("/corvane/chat")) } };
        AppEnvironment environment = AppEnvironment::compose(std::move(machine));
        environment.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        ASSERT_TRUE(async_test::awaitResult(connections.saveSelection(
            ProviderMeta { QString(), QStringLiteral("sk-saved") }, QStringLiteral("OpenAI"))));
        synced = environment.synced;
        defaults = environment.defaults;
        delegate = std::make_unique<AppDelegate>(std::move(environment));
        QSignalSpy launched(delegate.get(), &AppDelegate::launchJobsFinished);
        delegate->applicationDidFinishLaunching();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    }

    /// Makes a brain (full text only, so no embedding service is needed), adds a file naming two
    /// people to it as the brain screen does, and waits for its suggested questions.
    BrainItemNew brainWithItsQuestions()
    {
        BrainViewModel& brains = *delegate->brains();
        BrainItemNew brain = BrainItemHub::getNewBrain(
            QStringLiteral("Lighthouse"), ModelPreference { QStringLiteral("Corvane"), modelPreference::bm25ModelId });
        EXPECT_TRUE(brains.saveBrain(brain));
        Result<QList<BrainItemNew>> saved = BrainItemHub::getBrainItems(delegate->stores().main().viewContext());
        EXPECT_TRUE(saved && saved->size() == 1);
        if (saved && !saved->isEmpty()) {
            brain = saved->first();
        }
        const QString path = home.filePath(QStringLiteral("keepers.txt"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Margaret Holloway keeps the lighthouse on the north cape. Thomas Schneider brings the lamp oil "
                   "every Friday, and the light is lit at dusk.");
        file.close();
        brains.selectBrain(brain.objectId);
        const IndexingStartOutcome outcome = async_test::awaitResult(brains.startIndexing({ path }));
        EXPECT_EQ(outcome.kind, IndexingStartOutcome::Kind::Started) << outcome.reason.toStdString();
        // Long enough for a request to this computer and its answer.
        QEventLoop settle;
        QTimer::singleShot(1500, &settle, &QEventLoop::quit);
        settle.exec();
        return brain;
    }

    /// Every request a chat service received that carries text of the file.
    std::vector<test::RecordedRequest> requestsWithTheFilesText() const
    {
        std::vector<test::RecordedRequest> found;
        for (const test::RecordedRequest& request : server.requests()) {
            if (request.body.contains("lighthouse") || request.body.contains("lamp oil")) {
                found.push_back(request);
            }
        }
        return found;
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    std::shared_ptr<SyncedKeyValueStore> synced;
    std::shared_ptr<UserDefaults> defaults;
    std::unique_ptr<AppDelegate> delegate;
};

TEST_F(SuggestedQuestionsTest, TheFilesTextGoesOnlyToTheChosenModelRedacted)
{
    delegate->dataSensitivity().apply(DataSensitivityLevel::professional, QStringLiteral("settings"));
    FeatureModelStorage(*synced, defaults.get(), false)
        .saveSelection(ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") },
            QStringLiteral("accuracyZazedEdod"));

    const BrainItemNew brain = brainWithItsQuestions();
    // On a busy computer the file's run and its question request can outlast the fixture's pause.
    ASSERT_TRUE(processEventsUntil([&] {
        return !requestsWithTheFilesText().empty()
            && delegate->brainWiring().questionGenerator()->getCachedQuestions(*brain.brainId, *brain.name);
    })) << "no questions were asked about the file";

    const std::vector<test::RecordedRequest> sent = requestsWithTheFilesText();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().path, QStringLiteral("/v1/chat/completions")) << "the model the user chose";
    const QString body = QString::fromUtf8(sent.front().body);
    EXPECT_FALSE(body.contains(QStringLiteral("Margaret Holloway"))) << body.toStdString();
    EXPECT_FALSE(body.contains(QStringLiteral("Thomas Schneider")));
    EXPECT_TRUE(body.contains(QStringLiteral("PERSON_")));
    const auto questions = delegate->brainWiring().questionGenerator()->getCachedQuestions(*brain.brainId, *brain.name);
    ASSERT_TRUE(questions);
    EXPECT_EQ(questions->first().title, QStringLiteral("Who keeps the light?"));
}

// The model writes its questions about the file's people by their placeholders: the questions the
// brain shows name the people again, never a placeholder.
TEST_F(SuggestedQuestionsTest, QuestionsAboutTheFilesPeopleNameThemAgain)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        static const QRegularExpression keeper(QStringLiteral("(PERSON_\\d+) keeps the lighthouse"));
        static const QRegularExpression bringer(QStringLiteral("(PERSON_\\d+) brings the lamp oil"));
        const QString body = QString::fromUtf8(request.body);
        const QString questions = u"[{\"title\":\"What does "_qs + keeper.match(body).captured(1)
            + u" keep?\",\"subtitle\":\"The keeper\"},{\"title\":\"When does "_qs + bringer.match(body).captured(1)
            + u" bring the oil?\",\"subtitle\":\"Oil from "_qs + bringer.match(body).captured(1)
            + u"\"},{\"title\":\"When is it lit?\",\"subtitle\":\"Night\"},{\"title\":\"What happens in a "
              u"storm?\",\"subtitle\":\"Storm\"}]"_qs;
        return test::ScriptedResponse::chatCompletion(questions.toStdString());
    });
    delegate->dataSensitivity().apply(DataSensitivityLevel::professional, QStringLiteral("settings"));
    FeatureModelStorage(*synced, defaults.get(), false)
        .saveSelection(ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") },
            QStringLiteral("accuracyZazedEdod"));

    const BrainItemNew brain = brainWithItsQuestions();
    ASSERT_TRUE(processEventsUntil([&] {
        return !requestsWithTheFilesText().empty()
            && delegate->brainWiring().questionGenerator()->getCachedQuestions(*brain.brainId, *brain.name);
    })) << "no questions were asked about the file";

    const auto questions = delegate->brainWiring().questionGenerator()->getCachedQuestions(*brain.brainId, *brain.name);
    ASSERT_TRUE(questions);
    ASSERT_GE(questions->size(), 2);
    EXPECT_EQ((*questions)[0].title.toStdString(), "What does Margaret Holloway keep?");
    EXPECT_EQ((*questions)[1].title.toStdString(), "When does Thomas Schneider bring the oil?");
    EXPECT_EQ((*questions)[1].subtitle.toStdString(), "Oil from Thomas Schneider");
}

// Before the privacy choice the program's own default service is set for the chat, which the user
// has not chosen: the files' text stays here.
TEST_F(SuggestedQuestionsTest, BeforeThePrivacyChoiceTheGeneralQuestionsShowAndNothingLeaves)
{
    const BrainItemNew brain = brainWithItsQuestions();

    EXPECT_TRUE(requestsWithTheFilesText().empty()) << "no service was chosen for the file's text";
    const auto questions = delegate->brainWiring().questionGenerator()->getCachedQuestions(*brain.brainId, *brain.name);
    EXPECT_TRUE(!questions || *questions == ArcQuestionGenerator::fallbackQuestions);
}

} // namespace corvane::suggested_questions_test
