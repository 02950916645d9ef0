// The private road of a new user on a computer that can run the on-device model but cannot fetch
// it: from the privacy choice on, no feature asks any service, each says where it is used that the
// model is not here, and the model rows name no cloud model.

#include "OnboardingWindowFixture.h"

#include "palette/SuperCommandVM.h"
#include "platform/AlertService.h"
#include "ui/chat/render/ReplyStatusView.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/prefs/ModelSettingsPane.h"
#include "ui/prefs/OfflineAIPane.h"
#include "ui/prefs/PreferencesRoute.h"

#include <QToolButton>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace ui_shell_onboarding_window_test {

using corvane::onboarding::BoardingPageNFEnum;

namespace {

/// The shown label of `root` whose text holds `words`, or null.
QLabel* shownLabelWith(QWidget* root, const QString& words)
{
    for (QLabel* label : root->findChildren<QLabel*>()) {
        if (label->isVisible() && label->text().contains(words)) {
            return label;
        }
    }
    return nullptr;
}

/// A row that asks nothing off this computer: the on-device model, or the full-text search.
bool staysHere(const std::optional<ModelPreference>& row)
{
    return row && (modelPreference::isCorvaneOffline(*row) || modelPreference::isBM25Only(*row));
}

} // namespace

// Private, the install failing as it does offline, Keep going, the brain's question, Finish; then
// the main window's chat, a writing command and Model Settings. The server of every service logs
// no request of the road but the model's download the user asked for.
TEST_F(OnboardingWindowTest, ThePrivateRoadAsksNoServiceUntilAProviderIsChosen)
{
    AppEnvironment e = environmentWithRuntime();
    QByteArray bytes;
    OfflineModel balanced;
    ASSERT_NO_FATAL_FAILURE(listTinyBalancedModel(*e.offline, bytes, balanced));
    server.on("GET", QStringLiteral("/tiny.gguf"), test::ScriptedResponse::json(R"({"error":"offline"})", 503));
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    auto* download = privateInstallWithExampleFile(shell);
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return download->failedHeading()->isVisible(); }))
        << download->statusLine()->text().toStdString();

    const AppEnvironment& env = shell.delegate().environment();
    FeatureModelStorage storage(*env.synced, env.defaults.get(), false);
    for (const QString& feature : FeatureModelStorage::featureKeys()) {
        const std::optional<ModelPreference> row = storage.getSelection(feature);
        EXPECT_TRUE(staysHere(row)) << feature.toStdString() << ": "
                                    << (row ? QString(row->provider + u" / " + row->model).toStdString() : "nothing");
    }

    clickOnboarding(download->primaryButton());
    auto* ask = reach<BoardingAskBrainNF>(shell);
    ASSERT_NE(ask, nullptr);
    // The brain's page says the private model is not here and offers its install again and a
    // provider, rather than taking a question nothing can answer.
    ASSERT_TRUE(processEventsUntil([&] { return ask->progressBanner()->isVisible(); }));
    EXPECT_TRUE(ask->retryModelButton()->isVisible());
    EXPECT_TRUE(ask->chooseModelButton()->isVisible());
    test::view_checks::checkedShot(onboardingWindow(shell), onboardingArtifact(u"private-road-ask.png"_s));
    ASSERT_TRUE(state->brain().onboardingBrain.get().has_value());
    const QUuid brainId = state->brain().onboardingBrain.get()->brainId;
    clickOnboarding(ask->finishButton());
    state->navigation().currentPage.set(BoardingPageNFEnum::completionPage);
    auto* completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    LumenoMainView* main = proceedIntoMainWindow(shell, completion);
    ASSERT_NE(main, nullptr);
    // The main window's first question, the user's role, answered as a new user does.
    ASSERT_TRUE(processEventsUntil([&] { return main->roleSheet() && main->roleSheet()->isVisible(); }));
    QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
    QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));
    // The main window's chat: the turn says the model is not here, where it was asked, and offers
    // it again; the question that came up offers its download and a provider.
    const QString notHere = u"'Qwen 3.5 2B' is not on this computer yet"_s;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, u"Hello"_s));
    ASSERT_TRUE(processEventsUntil([&] { return shownLabelWith(main->window(), notHere) != nullptr; }))
        << "the chat does not say why it cannot answer";
    test::view_checks::checkedShot(main->window(), onboardingArtifact(u"private-road-chat.png"_s));
    // The turn offers the download and a provider beside Retry; the download is the Offline AI
    // pane's.
    ReplyStatusView* status = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (status = main_window_steps::visibleIn<ReplyStatusView>(main->window())); }));
    ASSERT_NE(status->downloadButton(), nullptr);
    ASSERT_NE(status->setupButton(), nullptr);
    EXPECT_EQ(status->downloadButton()->text(), u"Download"_s);
    EXPECT_EQ(status->setupButton()->text(), u"Choose AI Provider"_s);
    EXPECT_TRUE(status->retryButton()->isVisible());
    ASSERT_FALSE(doubles.alerts->questions().isEmpty());
    const AlertQuestion offer = doubles.alerts->questions().last();
    EXPECT_EQ(offer.title, u"Chat Model Not Downloaded"_s);
    EXPECT_TRUE(offer.buttons.contains(u"Open Offline AI"_s));
    EXPECT_TRUE(offer.buttons.contains(u"Choose AI Provider"_s));

    // The brain made in the onboarding, asked from its own chat.
    SidebarItemView* brainRow = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        brainRow = main->sidebar()->rowFor(brainId);
        return brainRow && brainRow->isVisible();
    }));
    QTest::mouseClick(brainRow, Qt::LeftButton);
    test::view_checks::letTheLoopRun(500);
    if (!main->model().currentTourAnchor().isEmpty()) {
        QTest::keyClick(main->window(), Qt::Key_Escape);
    }
    QLabel* inTheGeneralChat = shownLabelWith(main->window(), notHere);
    ASSERT_NO_FATAL_FAILURE(main_window_steps::sendFromComposer(main, u"What does the sample say?"_s));
    EXPECT_TRUE(processEventsUntil([&] {
        QLabel* said = shownLabelWith(main->window(), notHere);
        return said && said != inTheGeneralChat;
    })) << "the brain's chat does not say why it cannot answer";
    test::view_checks::checkedShot(main->window(), onboardingArtifact(u"private-road-brain.png"_s));
    // Its Download is the Offline AI pane's.
    ASSERT_TRUE(processEventsUntil([&] {
        status = main_window_steps::visibleIn<ReplyStatusView>(main->window());
        return status && status->downloadButton();
    }));
    QTest::mouseClick(status->downloadButton(), Qt::LeftButton);
    EXPECT_TRUE(processEventsUntil([&] {
        return program_over_home::findVisibleAnywhere<PreferenceLumenoOfflineAIView>() != nullptr;
    })) << "Download led nowhere";
    // The preferences may have taken the window's view: it is looked up again.
    QWidget* mainWindow = shell.shell().windows().window(WindowSlots::mainWindow);
    ASSERT_NE(mainWindow, nullptr);
    main = mainWindow->findChild<LumenoMainView*>();
    ASSERT_NE(main, nullptr);
    test::view_checks::checkedShot(mainWindow, onboardingArtifact(u"private-road-download.png"_s));

    // A writing command from the palette.
    SuperCommandNewView* palette
        = runPaletteCommand(shell, u"The harbour office opens at nine."_s, u"Make it shorter. "_s);
    ASSERT_NE(palette, nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return shownLabelWith(palette, notHere) != nullptr; }))
        << "the writing command does not say why it cannot answer";
    test::view_checks::checkedShot(palette, onboardingArtifact(u"private-road-palette.png"_s));
    palette->close();

    // Model Settings names no cloud model on any row.
    PreferenceLumenoView* preferences = program_over_home::findVisibleAnywhere<PreferenceLumenoView>();
    if (!preferences) {
        QTest::mouseClick(main->sidebar()->settingsButton(), Qt::LeftButton);
    }
    ASSERT_TRUE(processEventsUntil(
        [&] { return (preferences = program_over_home::findVisibleAnywhere<PreferenceLumenoView>()); }));
    QTest::mouseClick(preferences->paneList()->row(PreferenceLeftSideType::modelSettings), Qt::LeftButton);
    ModelSettingsPane* models = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (models = program_over_home::findVisibleAnywhere<ModelSettingsPane>()); }));
    ASSERT_EQ(models->rows().size(), 11);
    for (ModelFeatureRow* row : models->rows()) {
        EXPECT_TRUE(row->displayText().endsWith(u"(Corvane Offline)"_s)
            || row->displayText() == u"bm25-full-text-search (Corvane)"_s)
            << row->feature().title.toStdString() << ": " << row->displayText().toStdString();
    }
    test::view_checks::checkedShot(models->window(), onboardingArtifact(u"private-road-model-settings.png"_s));

    // The whole road's log: the model's download the user asked for, and no other request.
    for (const test::RecordedRequest& request : server.requests()) {
        EXPECT_EQ(request.path, u"/tiny.gguf"_s) << request.method.toStdString() << " " << request.path.toStdString()
                                                 << " " << request.body.left(300).toStdString();
    }
}

// Offline, Retry on the install fails as the first try did: the page says it tried again, each
// time, with the reason; the file is asked for once per try.
TEST_F(OnboardingWindowTest, ARetryThatFailsAgainSaysItTriedAgain)
{
    AppEnvironment e = environmentWithRuntime();
    QByteArray bytes;
    OfflineModel balanced;
    ASSERT_NO_FATAL_FAILURE(listTinyBalancedModel(*e.offline, bytes, balanced));
    server.on("GET", QStringLiteral("/tiny.gguf"), test::ScriptedResponse::json(R"({"error":"offline"})", 503));
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    auto* download = privateInstallWithExampleFile(shell);
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return download->failedHeading()->isVisible(); }));
    const QString first = download->statusLine()->text();
    EXPECT_FALSE(first.contains(u"Tried again"_s)) << first.toStdString();

    for (int attempt = 2; attempt <= 3; ++attempt) {
        clickOnboarding(download->retryButton());
        const QString said = u"Tried again (attempt %1), without success. "_s.arg(attempt) + first;
        ASSERT_TRUE(processEventsUntil([&] {
            return download->failedHeading()->isVisible() && download->statusLine()->text() == said;
        })) << download->statusLine()->text().toStdString();
        EXPECT_TRUE(download->statusLine()->isVisible());
        EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/tiny.gguf")).size(), std::size_t(attempt));
    }
    test::view_checks::checkedShot(onboardingWindow(shell), onboardingArtifact(u"install-model-retried.png"_s));
}

} // namespace ui_shell_onboarding_window_test
} // namespace corvane::ui
