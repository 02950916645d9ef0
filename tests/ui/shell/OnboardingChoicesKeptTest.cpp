// The onboarding keeps what the user chose: the model rows through the privacy page's back and
// forth, the provider set up from the onboarding's own sheet for every question it asks, and a way
// on from every page that has nothing to answer yet.

#include "OnboardingWindowFixture.h"

#include "ai/engine/WritingHost.h"
#include "palette/SuperCommandVM.h"
#include "platform/AlertService.h"
#include "ui/kit/TextFields.h"
#include "ui/palette/SuperCommandNewView.h"
#include "ui/prefs/ProviderConnectionSheet.h"

#include "ui/shell/PaletteOpening.h"
#include <QListView>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace ui_shell_onboarding_window_test {

using corvane::onboarding::BoardingPageNFEnum;
using corvane::onboarding::OnboardingPrivacyMode;

namespace {

const QString localModel = QStringLiteral("local-model");

ModelPreference customAI(const QString& model = localModel)
{
    return ModelPreference { aiProvider::rawValue(AIProviderEnum::lmStudio), model };
}

/// A row as the failure message shows it.
std::string named(const std::optional<ModelPreference>& row)
{
    return row ? QString(row->provider + u" / " + row->model).toStdString() : std::string("nothing");
}

std::string storedRow(Program& shell, const QString& feature)
{
    const AppEnvironment& e = shell.delegate().environment();
    return named(FeatureModelStorage(*e.synced, e.defaults.get(), false).getSelection(feature));
}

} // namespace

class OnboardingChoicesKeptTest : public OnboardingWindowTest
{
protected:
    /// The user's own server, listing one model and answering every chat with `answerText`.
    void serveCustomAI()
    {
        server.on("GET", QStringLiteral("/v1/models"),
            test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
        server.on("POST", QStringLiteral("/v1/chat/completions"),
            test::ScriptedResponse::eventStream(answerChunks(), std::chrono::milliseconds(10)));
    }

    /// The user's server saved as Custom AI, and chat and palette on it, as the provider offer
    /// leaves them.
    void chooseCustomAIForChatAndPalette(AppEnvironment& e)
    {
        answerChats(e, false);
        FeatureModelStorage models(*e.synced, e.defaults.get(), false);
        models.saveSelection(customAI(), DataSensitivityStore::chatFeature);
        models.saveSelection(customAI(), DataSensitivityStore::paletteFeature);
    }

    /// Presses each page's Back until the privacy page shows; null when it never came.
    BoardingPrivacyModeNF* backToPrivacy(Program& shell)
    {
        for (int step = 0; step < 4; ++step) {
            if (currentPage<BoardingPrivacyModeNF>(shell)) {
                return reach<BoardingPrivacyModeNF>(shell);
            }
            QWidget* shown = container(shell) ? container(shell)->currentPageView() : nullptr;
            QWidget* back = nullptr;
            if (auto* download = currentPage<BoardingLocalModelDownloadNF>(shell)) {
                back = download->backButton();
            } else if (auto* choice = currentPage<BoardingLocalModelChoiceNF>(shell)) {
                back = choice->backButton();
            } else if (auto* device = currentPage<BoardingDeviceCheckNF>(shell)) {
                back = device->backButton();
            }
            if (!back) {
                return nullptr;
            }
            clickWhenReady(back);
            if (!processEventsUntil([&] { return container(shell)->currentPageView() != shown; })) {
                return nullptr;
            }
        }
        return reach<BoardingPrivacyModeNF>(shell);
    }
};

/// Whether the catalogue's balanced model can be had (a pinned download) or no on-device model can
/// (every download taken away, as for entries no public record pins).
class PrivacyBackAndForthTest : public OnboardingChoicesKeptTest, public ::testing::WithParamInterface<bool>
{
};

// Private → Install → Back → Hybrid gives the chat and palette rows back to the model the user had
// chosen, never the program's default; a model that cannot be had is never put on them at all.
TEST_P(PrivacyBackAndForthTest, TheUsersModelRowsComeBackAfterThePrivateBranch)
{
    const bool obtainable = GetParam();
    std::optional<std::vector<OfflineModel>> models;
    if (!obtainable) {
        models = OfflineModelCatalogue(home.path()).availableModels();
        for (OfflineModel& model : *models) {
            model.modelDownloadURL.clear();
        }
    }
    AppEnvironment e = environmentWithRuntime(std::move(models));
    if (obtainable) {
        QByteArray bytes;
        OfflineModel balanced;
        ASSERT_NO_FATAL_FAILURE(listTinyBalancedModel(*e.offline, bytes, balanced));
        server.on("GET", QStringLiteral("/tiny.gguf"), modelFile(bytes));
    }
    serveCustomAI();
    chooseCustomAIForChatAndPalette(e);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    // A brain of the first sample document, the file page skipped: the privacy page comes next.
    auto* tryFile = tryPageWithExampleFile(shell);
    ASSERT_NE(tryFile, nullptr);
    clickWhenReady(tryFile->skipButton());
    auto* privacy = reach<BoardingPrivacyModeNF>(shell);
    ASSERT_NE(privacy, nullptr);
    ASSERT_TRUE(privacy->card(OnboardingPrivacyMode::privateMode)->isSelectedLook());
    BoardingLocalModelDownloadNF* download = installBalancedModelFrom(shell, privacy);
    if (obtainable) {
        ASSERT_NE(download, nullptr);
    } else {
        EXPECT_EQ(download, nullptr) << "a model with no download offers no install";
    }

    const ModelPreference onDevice { QStringLiteral("Corvane Offline"), QStringLiteral("qwen3.5:2b") };
    if (obtainable) {
        EXPECT_TRUE(processEventsUntil([&] {
            return storedRow(shell, DataSensitivityStore::chatFeature) == named(onDevice);
        })) << "the user chose it, and it is on this computer: "
            << storedRow(shell, DataSensitivityStore::chatFeature);
    } else {
        // Nothing can load it: the rows, and the chat's questions, stay with the user's own server.
        EXPECT_EQ(storedRow(shell, DataSensitivityStore::chatFeature), named(customAI()));
        EXPECT_EQ(storedRow(shell, DataSensitivityStore::paletteFeature), named(customAI()));
        EXPECT_EQ(named(state->chatModel().configuredChatPreference()), named(customAI()));
    }

    privacy = backToPrivacy(shell);
    ASSERT_NE(privacy, nullptr);
    clickWhenReady(privacy->card(OnboardingPrivacyMode::hybrid));
    clickWhenReady(privacy->continueButton());
    auto* ask = reach<BoardingAskBrainNF>(shell);
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(storedRow(shell, DataSensitivityStore::chatFeature), named(customAI()));
    EXPECT_EQ(storedRow(shell, DataSensitivityStore::paletteFeature), named(customAI()));
    EXPECT_EQ(named(state->chatModel().configuredChatPreference()), named(customAI()));

    // The brain's question is answered by the user's server, typed and sent with Return, and no
    // request of the onboarding went to another model.
    OnboardingChatPanel* chat = ask->findChild<OnboardingChatPanel*>();
    ASSERT_NE(chat, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return chat->field()->isEnabled(); }))
        << chat->emptyTitle()->text().toStdString();
    chat->field()->setFocus();
    QTest::keyClicks(chat->field(), QStringLiteral("What does the sample say?"));
    QTest::keyClick(chat->field(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] {
        return !chat->bubbles().isEmpty() && chat->bubbles().last()->shownText() == answerText;
    })) << (chat->bubbles().isEmpty() ? std::string("no answer") : chat->bubbles().last()->shownText().toStdString());
    test::view_checks::checkedShot(
        onboardingWindow(shell), onboardingArtifact(QStringLiteral("ask-brain-own-model.png")));
    for (const test::RecordedRequest& request : server.requests()) {
        if (request.method == "POST") {
            EXPECT_EQ(request.path, QStringLiteral("/v1/chat/completions"));
            EXPECT_TRUE(request.body.contains("\"local-model\"")) << request.body.left(300).constData();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(ObtainableOrNot, PrivacyBackAndForthTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithADownload" : "WithoutADownload"; });

// "Yes, use Custom AI", then a private install whose download the server refuses: the user goes
// on, and the main window's chat and the palette ask Custom AI, as the failed page and the closing
// page say. Once the runtime has downloaded the model (as a Retry asks it to) the palette follows
// it; the chat, which the user gave another model meanwhile, keeps that one.
TEST_F(OnboardingChoicesKeptTest, AFailedInstallLeavesChatAndPaletteOnTheUsersProviderUntilTheModelIsHere)
{
    AppEnvironment e = environmentWithRuntime();
    QByteArray bytes;
    OfflineModel balanced;
    ASSERT_NO_FATAL_FAILURE(listTinyBalancedModel(*e.offline, bytes, balanced));
    auto serving = std::make_shared<std::atomic<bool>>(false);
    server.respond("GET", QStringLiteral("/tiny.gguf"), [serving, bytes](const test::RecordedRequest&) {
        return serving->load() ? modelFile(bytes)
                               : test::ScriptedResponse::json(R"({"error":"The file is not available"})", 503);
    });
    serveCustomAI();
    chooseCustomAIForChatAndPalette(e);
    FeatureModelStorage(*e.synced, e.defaults.get(), false)
        .saveSelection(customAI(u"palette-model"_s), DataSensitivityStore::paletteFeature);
    std::shared_ptr<OfflineRuntime> runtime = e.offline;
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    auto* download = privateInstallWithExampleFile(shell);
    ASSERT_NE(download, nullptr);
    const QString meanwhile = u"Until the private model is on this computer, Custom AI answers your chats."_s;
    ASSERT_TRUE(processEventsUntil([&] {
        return download->failedHeading()->isVisible() && download->answererLine()->isVisible();
    })) << download->statusLine()->text().toStdString();
    EXPECT_EQ(download->answererLine()->text(), meanwhile);
    test::view_checks::checkedShot(
        onboardingWindow(shell), onboardingArtifact(QStringLiteral("install-failed-provider-answers.png")));
    EXPECT_EQ(storedRow(shell, DataSensitivityStore::chatFeature), named(customAI()));
    EXPECT_EQ(storedRow(shell, DataSensitivityStore::paletteFeature), named(customAI(u"palette-model"_s)));

    state->navigation().currentPage.set(BoardingPageNFEnum::completionPage);
    auto* completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    ASSERT_TRUE(processEventsUntil(
        [&] { return completion->notSetUpLabel()->isVisible() && completion->textOpacity() >= 1.0; }));
    EXPECT_TRUE(completion->notSetUpLabel()->text().endsWith(meanwhile))
        << completion->notSetUpLabel()->text().toStdString();
    test::view_checks::checkedShot(
        onboardingWindow(shell), onboardingArtifact(QStringLiteral("completion-provider-answers.png")));
    LumenoMainView* main = proceedIntoMainWindow(shell, completion);
    ASSERT_NE(main, nullptr);

    const auto askedOf = [&](const char* model) {
        std::size_t asked = 0;
        for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
            asked += request.body.contains(QByteArray("\"").append(model).append('"')) ? 1 : 0;
        }
        return asked;
    };
    const std::size_t chatBefore = askedOf("local-model");
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, u"What does the harbour office do?"_s));
    EXPECT_TRUE(processEventsUntil([&] { return askedOf("local-model") > chatBefore; }))
        << "the chat asked nobody of the user's server";

    SuperCommandNewView* palette
        = runPaletteCommand(shell, u"The harbour office opens at nine."_s, u"Make it shorter. "_s);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return askedOf("palette-model") > 0; }))
        << "the palette asked nobody of the user's server: "
        << shell.shell().palette().model()->commandRun().statusText.get().toStdString();
    EXPECT_EQ(askedOf("qwen3.5:2b"), 0u);
    palette->close();

    // The user gives the chat another model of their server; then the download succeeds.
    FeatureModelStorage(*shell.delegate().environment().synced, shell.delegate().environment().defaults.get(), false)
        .saveSelection(customAI(u"other-model"_s), DataSensitivityStore::chatFeature);
    serving->store(true);
    auto fetched = std::make_shared<bool>(false);
    detach(
        [](std::shared_ptr<OfflineRuntime> held, OfflineModel model, std::shared_ptr<bool> done) -> QCoro::Task<void> {
            auto fetching = OfflineRuntime::fetchAndLoad(held, model);
            co_await std::move(fetching);
            *done = true;
        }(runtime, balanced, fetched),
        u"test download"_s);
    const ModelPreference onDevice { QStringLiteral("Corvane Offline"), QStringLiteral("qwen3.5:2b") };
    EXPECT_TRUE(processEventsUntil([&] {
        return storedRow(shell, DataSensitivityStore::paletteFeature) == named(onDevice);
    })) << storedRow(shell, DataSensitivityStore::paletteFeature);
    ASSERT_TRUE(processEventsUntil([&] { return *fetched; }));
    EXPECT_EQ(storedRow(shell, DataSensitivityStore::chatFeature), named(customAI(u"other-model"_s)))
        << "the user's later choice stands";
}

// A user who skips both brain pages reaches the ask page with nothing to ask about: it says so
// (never that sources are being indexed) and lets them finish the setup.
TEST_F(OnboardingChoicesKeptTest, SkippingTheBrainPagesLeavesAWayOnFromTheAskPage)
{
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    auto* create = createPage(shell);
    ASSERT_NE(create, nullptr);
    clickWhenReady(create->skipButton());
    auto* tryFile = reach<BoardingTryWithFileNF>(shell);
    ASSERT_NE(tryFile, nullptr);
    clickWhenReady(tryFile->skipButton());
    auto* privacy = reach<BoardingPrivacyModeNF>(shell);
    ASSERT_NE(privacy, nullptr);
    clickWhenReady(privacy->card(OnboardingPrivacyMode::hybrid));
    clickWhenReady(privacy->continueButton());
    auto* ask = reach<BoardingAskBrainNF>(shell, QStringLiteral("ask-brain-without-sources"));
    ASSERT_NE(ask, nullptr);
    const QString shown = ask->findChild<OnboardingChatPanel*>()->emptyTitle()->text();
    EXPECT_FALSE(shown.contains(u"almost ready"_s)) << shown.toStdString();
    ASSERT_TRUE(processEventsUntil([&] { return ask->finishButton()->isEnabled(); })) << "a dead end";
    clickOnboarding(ask->finishButton());
    EXPECT_TRUE(
        processEventsUntil([&] { return state->navigation().currentPage.get() != BoardingPageNFEnum::askBrainPage; }));
}

// With no model on this computer, the try-with-your-file card says why it waits (the privacy
// choice comes next) and lets the user on to it; a server of the user's at a loopback address sends
// nothing off the machine and answers there and then.
TEST_F(OnboardingChoicesKeptTest, TheTryWithFileCardWaitsAloudForACloudProviderAndAnswersFromALoopbackOne)
{
    {
        Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
        ASSERT_NE(startFirstLaunch(shell), nullptr);
        auto* tryFile = tryPageWithExampleFile(shell);
        ASSERT_NE(tryFile, nullptr);
        OnboardingChatPanel* chat = tryFile->findChild<OnboardingChatPanel*>();
        ASSERT_NE(chat, nullptr);
        ASSERT_TRUE(processEventsUntil([&] { return chat->emptyTitle()->text().contains(u"privacy choice"_s); }))
            << chat->emptyTitle()->text().toStdString();
        test::view_checks::checkedShot(
            onboardingWindow(shell), onboardingArtifact(QStringLiteral("try-with-file-waits.png")));
        ASSERT_TRUE(processEventsUntil([&] { return tryFile->nextButton()->isEnabled(); })) << "a silent dead end";
        clickOnboarding(tryFile->nextButton());
        EXPECT_NE(reach<BoardingPrivacyModeNF>(shell), nullptr);
        EXPECT_TRUE(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).empty());
        // The file's run is over by now and no notification announces it: nothing asked to send one.
        for (const AlertQuestion& asked : doubles.alerts->questions()) {
            EXPECT_NE(asked.title, QStringLiteral("Enable Notifications"));
        }
    }

    // Private mode is preselected here (the runtime is installed), yet the user's own server on this
    // computer may answer before the choice.
    AppEnvironment e = environmentWithRuntime();
    serveCustomAI();
    chooseCustomAIForChatAndPalette(e);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    auto* tryFile = tryPageWithExampleFile(shell);
    ASSERT_NE(tryFile, nullptr);
    OnboardingChatPanel* chat = tryFile->findChild<OnboardingChatPanel*>();
    ASSERT_TRUE(processEventsUntil([&] { return !chat->chips().isEmpty() && chat->chips().first()->isEnabled(); }))
        << chat->emptyTitle()->text().toStdString();
    clickOnboarding(chat->chips().first());
    ASSERT_TRUE(processEventsUntil(
        [&] { return !chat->bubbles().isEmpty() && chat->bubbles().last()->shownText() == answerText; }));
    const std::vector<test::RecordedRequest> asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_FALSE(asked.empty());
    for (const test::RecordedRequest& request : asked) {
        EXPECT_TRUE(request.body.contains("local-model")) << request.body.constData();
    }
}

// The provider set up from the demo's failed answer, through the sheet the answer offers, answers
// the demo's next question, and the offer that follows is taken with Return: its default is to
// use the provider the user has just set up.
TEST_F(OnboardingChoicesKeptTest, AProviderSetUpFromTheDemoThroughItsSheetAnswersTheDemo)
{
    serveCustomAI();
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    corvane::onboarding::OnboardingState* state = nullptr;
    ASSERT_NO_FATAL_FAILURE(startWithAFailedDemoAnswer(shell, state));
    auto* demo = currentPage<BoardingSeeInActionNF>(shell);
    ASSERT_NE(demo, nullptr);
    ChatBubble* failed = demo->chat()->bubbles().at(1);
    // Nothing of the user's was asked: the answer offers the set-up, not a second try of the same.
    EXPECT_EQ(failed->setupButton()->text(), u"Set Up AI Provider"_s);
    EXPECT_FALSE(failed->retryButton()->isVisible());
    clickOnboarding(failed->setupButton());
    QPointer<QDialog> sheet;
    ASSERT_TRUE(processEventsUntil([&] {
        sheet = onboardingWindow(shell)->findChild<QDialog*>(QStringLiteral("aiProvidersSheet"));
        return sheet && sheet->isVisible() && sheet->findChild<AIProviderPane*>();
    }));
    AIProviderBlock* block = sheet->findChild<AIProviderPane*>()->block(AIProviderEnum::lmStudio);
    ASSERT_NE(block, nullptr);
    clickOnboarding(block->gear());
    ProviderConnectionSheet* connection = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (connection = block->sheet()) && connection->isVisible(); }));
    // The key field asks for a key, not for the server's address.
    EXPECT_FALSE(connection->keyField()->placeholderText().contains(u"http"))
        << connection->keyField()->placeholderText().toStdString();
    connection->urlField()->clear();
    QTest::keyClicks(connection->urlField(), server.url(QStringLiteral("/v1")).toString());
    QTest::keyClicks(connection->keyField(), QStringLiteral("local-key"));
    ASSERT_TRUE(
        processEventsUntil([&] { return !connection->model().checking.get() && !connection->modelRows().isEmpty(); }));
    doubles.alerts->setNextAnswer(0);
    QTest::mouseClick(connection->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return block->sheet() == nullptr; }));
    ASSERT_FALSE(doubles.alerts->questions().isEmpty());
    const AlertQuestion offer = doubles.alerts->questions().last();
    EXPECT_EQ(offer.title, QStringLiteral("Use Custom AI for your features?"));
    EXPECT_EQ(offer.buttons.first(), QStringLiteral("Yes")) << "the default button declines the offer";
    EXPECT_EQ(storedRow(shell, DataSensitivityStore::chatFeature), named(customAI()));
    clickOnboarding(sheet->findChild<QPushButton*>(QStringLiteral("doneButton")));
    ASSERT_TRUE(processEventsUntil([&] { return !sheet; }));

    ASSERT_TRUE(processEventsUntil([&] { return demo->chat()->chips().first()->isEnabled(); }));
    // The first question went to the program's default before any provider was set up.
    const std::size_t before = server.requests().size();
    clickOnboarding(demo->chat()->chips().first());
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<ChatBubble*> shown = demo->chat()->bubbles();
        return shown.size() == 4 && shown[3]->shownText() == answerText;
    }));
    const std::vector<test::RecordedRequest> all = server.requests();
    std::size_t asked = 0;
    for (std::size_t i = before; i < all.size(); ++i) {
        if (all[i].method == "POST") {
            ++asked;
            EXPECT_EQ(all[i].path, QStringLiteral("/v1/chat/completions"));
            EXPECT_TRUE(all[i].body.contains("\"local-model\"")) << all[i].path.toStdString();
        }
    }
    EXPECT_GT(asked, 0u);
}

// "Ask My Brain" answered by the provider the user set up, which refuses the first question as a
// busy server does: the answer names the provider and its words, and offers to ask again and the
// provider's settings, never a set-up of what is set. Asking again is answered.
TEST_F(OnboardingChoicesKeptTest, ABusyProviderOfTheUsersOffersToAskAgainInsteadOfASetUp)
{
    AppEnvironment e = environment();
    answerChats(e, false);
    auto refused = std::make_shared<std::atomic<bool>>(false);
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [refused](const test::RecordedRequest& request) {
        // The answer itself is refused, not a helper step asked about the same question.
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        const bool streamed = body.is_object() && body.value("stream", false);
        if (streamed && request.body.contains("What is in the file?") && !refused->exchange(true)) {
            return test::ScriptedResponse::json(R"({"error":{"message":"The model is busy, try again shortly"}})", 503);
        }
        return test::ScriptedResponse::eventStream(answerChunks());
    });
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    auto* ask = askPageWithExampleBrain(shell);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return ask->chat()->field()->isEnabled(); }));
    const qsizetype shown = ask->chat()->bubbles().size();
    ask->chat()->field()->setText(QStringLiteral("What is in the file?"));
    clickOnboarding(ask->chat()->sendButton());
    ChatBubble* failed = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        failed = ask->chat()->bubbles().size() == shown + 2 ? ask->chat()->bubbles().last() : nullptr;
        return failed && failed->setupButton()->isVisible();
    })) << (ask->chat()->bubbles().isEmpty() ? std::string("no bubbles")
                                             : ask->chat()->bubbles().last()->shownText().toStdString())
        << " after " << server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size() << " requests";
    EXPECT_EQ(
        failed->shownFailure(), u"Custom AI did not answer (HTTP status 503): The model is busy, try again shortly"_s);
    EXPECT_EQ(failed->setupButton()->text(), u"Custom AI Settings"_s);
    ASSERT_TRUE(failed->retryButton()->isVisible());
    test::view_checks::checkedShot(onboardingWindow(shell), onboardingArtifact(QStringLiteral("ask-brain-busy.png")));

    clickOnboarding(failed->retryButton());
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<ChatBubble*> bubbles = ask->chat()->bubbles();
        return bubbles.size() == shown + 4 && bubbles.last()->shownText() == answerText;
    }));
    EXPECT_EQ(ask->chat()->bubbles().at(shown + 2)->shownText(), u"What is in the file?"_s);
    EXPECT_FALSE(ask->chat()->bubbles().last()->retryButton()->isVisible());
    std::size_t asked = 0;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && body.value("stream", false) && request.body.contains("What is in the file?")) {
            ++asked;
            EXPECT_TRUE(request.body.contains("\"local-model\"")) << request.body.left(300).toStdString();
        }
    }
    EXPECT_EQ(asked, 2u);
}

} // namespace ui_shell_onboarding_window_test
} // namespace corvane::ui
