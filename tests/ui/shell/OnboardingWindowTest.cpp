#include "OnboardingWindowFixture.h"

#include "ui/prefs/ProviderConnectionSheet.h"

#include <QToolButton>
#include <QWindow>

namespace corvane::ui {
namespace ui_shell_onboarding_window_test {

TEST_F(OnboardingWindowTest, TheFirstLaunchWalksEveryPageOfTheRoadIntoTheMainWindowWithTheExampleBrain)
{
    using corvane::onboarding::BoardingPageNFEnum;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*application, std::move(configured));
    QSignalSpy demoFinished(&shell.delegate(), &AppDelegate::demoSupportBrainFinished);
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    corvane::onboarding::OnboardingState& state = *started;
    QWidget* window = onboardingWindow(shell);
    ASSERT_TRUE(window->isVisible());
    EXPECT_LE(window->width(), 1280);
    EXPECT_LE(window->height(), 720);
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("first-launch.png")));
    QList<BoardingPageNFEnum> walked { state.navigation().currentPage.get() };
    state.navigation().currentPage.subscribe(&state, [&walked](const BoardingPageNFEnum& page) {
        if (walked.last() != page) {
            walked.append(page);
        }
    });

    // The numbered path: welcome, sensitivity, storage.
    clickOnboarding(currentPage<BoardingWelcomPageNF>(shell)->continueButton());
    auto* sensitivity = reach<BoardingDataSensitivityNF>(shell);
    ASSERT_NE(sensitivity, nullptr);
    // The counter counts every page of the road the user walks, fourteen here.
    EXPECT_EQ(shownStep(window), u"step 2 of 14"_qs);
    clickOnboarding(sensitivity->row(DataSensitivityLevel::general));
    clickOnboarding(sensitivity->continueButton());
    auto* storage = reach<BoardingICloudStorageNF>(shell);
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(shownStep(window), u"step 3 of 14"_qs) << "the level chosen on the way keeps its page counted";
    // This computer has no cloud folder: the local card promises no move to one later.
    EXPECT_FALSE(storage->card(corvane::onboarding::OnboardingStorageOption::icloud)->isEnabled());
    EXPECT_TRUE(storage->bulletTexts(corvane::onboarding::OnboardingStorageOption::local)
                    .contains(BoardingICloudStorageNF::laterWithoutCloudText));
    const UserDefaults& defaults = *shell.delegate().environment().defaults;
    EXPECT_EQ(defaults.stringValue(DataSensitivityStore::levelKey), u"general"_qs);
    clickOnboarding(storage->continueButton());

    // The brain's introduction, the role, a quote from the role and the role's demo brain with its
    // live chat.
    auto* meet = reach<BoardingMeetDuzevAriziNF>(shell, QStringLiteral("road-meet"));
    ASSERT_NE(meet, nullptr);
    EXPECT_EQ(defaults.read<bool>(corvane::onboarding::OnboardingChoices::brainStorageKey).value, false);
    clickOnboarding(meet->continueButton());
    auto* role = reach<BoardingUserRoleNF>(shell, QStringLiteral("road-user-role"));
    ASSERT_NE(role, nullptr);
    clickOnboarding(role->skipButton());
    auto* quote = reach<BoardingTestimonialsNF>(shell);
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return quote->quoteCard()->isVisible(); }))
        << "the quote comes from the configured host";
    EXPECT_EQ(quote->authorLabel()->text(), u"Wes Okafor"_qs) << "no role matches: the first quote";
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("road-testimonials.png")));
    clickOnboarding(quote->nextButton());
    auto* demo = reach<BoardingSeeInActionNF>(shell);
    ASSERT_NE(demo, nullptr);
    EXPECT_FALSE(demo->nextButton()->isEnabled()) << "Next waits for a first question";
    ASSERT_TRUE(processEventsUntil(
        [&] { return !demo->chat()->chips().isEmpty() && demo->chat()->chips().first()->isVisible(); }));
    clickOnboarding(demo->chat()->chips().first());
    ASSERT_TRUE(processEventsUntil([&] {
        return demo->chat()->bubbles().size() == 2 && demo->chat()->bubbles()[1]->shownText() == answerText;
    })) << "the demo chat's answer streams from the chat model the user configured";
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("road-see-in-action.png")));
    ASSERT_TRUE(processEventsUntil([&] { return demo->nextButton()->isEnabled(); }));
    clickOnboarding(demo->nextButton());

    // The user's own brain, filled from the examples and indexed by the program.
    auto* create = reach<BoardingcreateBrainView>(shell);
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(shownStep(window), u"step 8 of 14"_qs);
    clickOnboarding(create->sampleChips().at(0));
    clickOnboarding(create->addExamplesButton());
    ASSERT_TRUE(processEventsUntil([&] {
        return create->rowViews().size() == 1 && create->rowViews().first()->statusShown() == u"Indexed"_qs
            && create->createButton()->isEnabled();
    }));
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("road-create-brain-filled.png")));
    clickOnboarding(create->createButton());
    auto* tryFile = reach<BoardingTryWithFileNF>(shell);
    ASSERT_NE(tryFile, nullptr);
    clickOnboarding(tryFile->skipButton());

    // The mode: private needs an on-device engine, which this computer lacks, so it goes hybrid.
    auto* privacy = reach<BoardingPrivacyModeNF>(shell, QStringLiteral("road-privacy-mode"));
    ASSERT_NE(privacy, nullptr);
    clickOnboarding(privacy->card(corvane::onboarding::OnboardingPrivacyMode::privateMode));
    EXPECT_TRUE(privacy->isWarningShown()) << "no on-device engine is installed here";
    clickOnboarding(privacy->continueButton());
    auto* ask = reach<BoardingAskBrainNF>(shell, QStringLiteral("road-ask-brain"));
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(shownStep(window), u"step 11 of 14"_qs);
    EXPECT_EQ(state.choices().selectedPrivacyMode.get(), corvane::onboarding::OnboardingPrivacyMode::hybrid);
    ASSERT_TRUE(processEventsUntil([&] { return ask->finishButton()->isEnabled(); })) << "the brain has sources";
    // Its suggested questions, whole, inside the left column at either window width.
    ASSERT_TRUE(processEventsUntil([&] { return ask->questionButtons().size() == 4; }));
    const QSize before = window->size();
    for (const QSize size : { before, QSize(1280, 720) }) {
        window->resize(size);
        test::view_checks::checkedShot(window,
            onboardingArtifact(QStringLiteral("road-ask-brain-%1x%2.png").arg(size.width()).arg(size.height())));
        for (QAbstractButton* question : ask->questionButtons()) {
            const QRect shown = question->rect().translated(question->mapTo(window, QPoint()));
            EXPECT_TRUE(window->rect().contains(shown.topRight())) << question->toolTip().toStdString();
        }
    }
    window->resize(before);
    clickOnboarding(ask->finishButton());

    // The two permissions and the closing page.
    auto* access = reach<BoardingTextAndImageViewNF>(shell, QStringLiteral("road-super-command"));
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(shownStep(window), u"step 12 of 14"_qs);
    // The picture shows the keys the program binds for the palette, by this desktop's names.
    QWidget* keys = window->findChild<QWidget*>(u"paletteKeysPicture"_qs);
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->accessibleName(), u"Ctrl+Alt+Space"_qs);
    clickOnboarding(access->bottomView()->laterButton());
    auto* browser = reach<BoardingBrowserPermissionNF>(shell, QStringLiteral("road-browser-permission"));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(shownStep(window), u"step 13 of 14"_qs);
    EXPECT_FALSE(browser->toggle()->isEnabled()) << "without an accessibility service no browser tells its address";
    EXPECT_TRUE(browser->unavailableNote()->isVisible());
    EXPECT_FALSE(browser->toggle()->isChecked()) << "beside \"unavailable\" the switch is not on";
    EXPECT_FALSE(browser->settingsLink()->isEnabled()) << "there are no automation settings to open";
    const QString browserKey = corvane::onboarding::OnboardingPermissions::browserURLReadingKey;
    const bool storedBefore = defaults.contains(browserKey);
    clickOnboarding(browser->skipButton());
    EXPECT_EQ(defaults.contains(browserKey), storedBefore) << "the stored choice is untouched";
    EXPECT_TRUE(defaults.boolValue(browserKey, true));
    auto* completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return completion->textOpacity() == 1.0; }));
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("road-completion.png")));
    EXPECT_EQ(completion->headline()->text(), u"Corvane ready to serve"_qs) << "every answer on the way came";
    EXPECT_FALSE(completion->notSetUpLabel()->isVisible());
    EXPECT_FALSE(completion->setupButton()->isVisible());
    EXPECT_EQ(walked,
        (QList { BoardingPageNFEnum::welcomePage, BoardingPageNFEnum::dataSensitivityPage,
            BoardingPageNFEnum::iCloudStoragePage, BoardingPageNFEnum::meetDuzevAriziPage,
            BoardingPageNFEnum::userRolePage, BoardingPageNFEnum::testimonialsPage, BoardingPageNFEnum::seeInActionPage,
            BoardingPageNFEnum::createBrainPage, BoardingPageNFEnum::tryWithYourFilePage,
            BoardingPageNFEnum::privacyModePage, BoardingPageNFEnum::askBrainPage, BoardingPageNFEnum::superCommandPage,
            BoardingPageNFEnum::browserPermissionPage, BoardingPageNFEnum::completionPage }));
    clickOnboarding(completion->proceedButton());

    // The onboarding window goes, the main window opens on the chat.
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* main = shell.shell().windows().window(WindowSlots::mainWindow);
        return main && main->isVisible() && main->findChild<LumenoMainView*>();
    }));
    EXPECT_FALSE(shell.shell().windows().isWindowVisible(onboardingWindowSlot));
    // The test-drive invitation comes with it, once, in front of the main window and with the
    // keyboard: behind the main window it would wait there unseen.
    QWidget* invitation = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        invitation = shell.shell().windows().window(u"tryCorvaneWindow"_qs);
        return invitation && invitation->isVisible();
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(invitation));
    QWidget* mainWindow = shell.shell().windows().window(WindowSlots::mainWindow);
    EXPECT_TRUE(processEventsUntil([&] { return QApplication::activeWindow() == invitation; }))
        << "the keyboard is with "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "nobody");
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(QApplication::activeWindow(), invitation) << "the main window took the keyboard back";
    ASSERT_TRUE(invitation->windowHandle() && mainWindow->windowHandle());
    EXPECT_EQ(invitation->windowHandle()->transientParent(), mainWindow->windowHandle())
        << "the window manager is not told to keep the invitation in front of the main window";
    // The main window opened after the onboarding, on the chat, is where the assistant introduces
    // itself: the pending introduction is taken.
    ASSERT_TRUE(processEventsUntil([&] { return !defaults.contains(u"pendingAssistantIntroductionV1"_qs); }));
    EXPECT_TRUE(defaults.boolValue(u"assistantIntroHandledV1"_qs));
    EXPECT_TRUE(defaults.boolValue(u"brainStorage"_qs) == false);

    // The example brain finishes after the window has gone: its pages are saved (the flag says
    // so only then) and its indexing runs.
    ASSERT_TRUE(processEventsUntil([&] { return defaults.boolValue(AppDelegate::demoSupportBrainCreatedKey); }));
    StoreContext& context = shell.delegate().stores().main().viewContext();
    Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(context);
    ASSERT_TRUE(brains);
    const auto example = std::find_if(brains->begin(), brains->end(),
        [](const BrainItemNew& brain) { return brain.name == DemoSupportBrain::name(); });
    ASSERT_NE(example, brains->end());
    EXPECT_EQ(example->model, modelPreference::bm25ModelId);
    for (const test::RecordedRequest& request : server.requests()) {
        EXPECT_FALSE(request.path.startsWith(u"/articles/"_qs)) << "the shipped articles were fetched";
    }
    ASSERT_TRUE(processEventsUntil([&] { return demoFinished.count() > 0; }));
    EXPECT_TRUE(demoFinished.first().first().toBool()) << "the run started and ended";
}

// Where browsers tell their page's address (an accessibility service runs), the Smart Context page
// stores the user's answer: the switch's position on Next, "off" on Skip whatever the switch shows.
// The keyboard is on the first page's way on from the start: Tab draws the ring where it went,
// and Return goes on as Continue does, here and on the next page.
// With no quote to be had (the host answers with an error page), the page never shows a heading
// over nothing: while the answer is on its way it says it is fetching one, then it gives way to
// the demo, the count leaves it out, and Back from the demo returns to the role.
TEST_F(OnboardingWindowTest, WithoutAQuoteTheRoadGoesFromTheRoleToTheDemoAndBack)
{
    test::ScriptedResponse down;
    down.status = 503;
    down.headers = { { "Content-Type", "text/html" } };
    down.chunks
        = { test::ScriptedChunk { "<html>down</html>", std::chrono::milliseconds(0), QStringLiteral("quote") } };
    // A host of its own: the fixture's serves a quote.
    server.on("GET", QStringLiteral("/down/Testimonials.json"), down);
    AppEnvironment configured = environment();
    configured.defaults->setValue(
        corvane::onboarding::testimonialsHostKey, QString(server.baseUrl().toString() + QStringLiteral("/down")));
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    QWidget* window = onboardingWindow(shell);
    started->navigation().currentPage.set(corvane::onboarding::BoardingPageNFEnum::meetDuzevAriziPage);
    auto* meet = reach<BoardingMeetDuzevAriziNF>(shell);
    ASSERT_NE(meet, nullptr);
    clickOnboarding(meet->continueButton());
    auto* role = reach<BoardingUserRoleNF>(shell);
    ASSERT_NE(role, nullptr);
    clickOnboarding(role->skipButton());

    auto* quote = reach<BoardingTestimonialsNF>(shell);
    ASSERT_NE(quote, nullptr);
    ASSERT_TRUE(processEventsUntil(
        [&] { return !server.requestsTo("GET", QStringLiteral("/down/Testimonials.json")).empty(); }));
    EXPECT_TRUE(quote->waitingLabel()->isVisible());
    EXPECT_FALSE(quote->heading()->isVisible()) << "a heading with no quote under it";
    EXPECT_FALSE(quote->quoteCard()->isVisible());
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("road-quote-on-its-way.png")));

    server.release(QStringLiteral("quote"));
    auto* demo = reach<BoardingSeeInActionNF>(shell);
    ASSERT_NE(demo, nullptr) << "the page with nothing to show gives way";
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("road-demo-after-no-quote.png")));
    clickOnboarding(demo->backButton());
    ASSERT_NE(reach<BoardingUserRoleNF>(shell), nullptr) << "Back goes to the role, past the empty page";
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/down/Testimonials.json")).size(), 1u);
    clickOnboarding(currentPage<BoardingUserRoleNF>(shell)->skipButton());
    demo = reach<BoardingSeeInActionNF>(shell);
    ASSERT_NE(demo, nullptr) << "and on again, straight to the demo";
    ASSERT_TRUE(processEventsUntil(
        [&] { return !demo->chat()->chips().isEmpty() && demo->chat()->chips().first()->isVisible(); }));
    clickOnboarding(demo->chat()->chips().first());
    ASSERT_TRUE(processEventsUntil([&] { return demo->nextButton()->isEnabled(); }));
    clickOnboarding(demo->nextButton());
    ASSERT_NE(reach<BoardingcreateBrainView>(shell), nullptr);
    EXPECT_EQ(shownStep(window), u"step 7 of 13"_qs) << "the page passed over is not counted";
}

TEST_F(OnboardingWindowTest, TheFirstPagesTakeReturnAndRingWhatTabReaches)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    Program shell(*application, environment());
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    QWidget* window = onboardingWindow(shell);
    window->activateWindow();
    const auto keyboard = [&] {
        QWidget* focused = QApplication::focusWidget();
        return focused && focused->window() == window ? focused : window;
    };
    auto* welcome = currentPage<BoardingWelcomPageNF>(shell);
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == welcome->continueButton(); }))
        << "the keyboard is not on Continue";
    auto* ring = container(shell)->findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->target(), nullptr) << "a ring before any key";
    QTest::keyClick(keyboard(), Qt::Key_Tab);
    ASSERT_TRUE(processEventsUntil([&] { return ring->target() != nullptr; })) << "Tab drew no ring";
    EXPECT_TRUE(ring->target()->isVisible());
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("first-page-ring.png")));
    QTest::keyClick(keyboard(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(processEventsUntil([&] { return QApplication::focusWidget() == welcome->continueButton(); }));
    QTest::keyClick(keyboard(), Qt::Key_Return);
    auto* sensitivity = reach<BoardingDataSensitivityNF>(shell);
    ASSERT_NE(sensitivity, nullptr) << "Return did not go on";
    clickOnboarding(sensitivity->row(DataSensitivityLevel::general));
    QTest::keyClick(keyboard(), Qt::Key_Return);
    EXPECT_NE(reach<BoardingICloudStorageNF>(shell), nullptr) << "Return on the second page did not go on";
}

TEST_F(OnboardingWindowTest, TheBrowserPageStoresTheUsersAnswerWhereTheAddressCanBeRead)
{
    using corvane::onboarding::BoardingPageNFEnum;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    AppEnvironment composed = environment();
    composed.accessibility = std::make_shared<ScriptedAccessibility>();
    Program shell(*application, std::move(composed));
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    const UserDefaults& defaults = *shell.delegate().environment().defaults;
    const QString key = corvane::onboarding::OnboardingPermissions::browserURLReadingKey;
    const auto openPage = [&]() -> BoardingBrowserPermissionNF* {
        started->navigation().currentPage.set(BoardingPageNFEnum::browserPermissionPage);
        return reach<BoardingBrowserPermissionNF>(shell);
    };

    BoardingBrowserPermissionNF* page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->toggle()->isEnabled());
    EXPECT_FALSE(page->unavailableNote()->isVisible());
    EXPECT_TRUE(page->toggle()->isChecked()) << "a first run shows the switch on";
    clickOnboarding(page->toggle());
    ASSERT_FALSE(page->toggle()->isChecked());
    clickOnboarding(page->continueButton());
    ASSERT_TRUE(processEventsUntil(
        [&] { return started->navigation().currentPage.get() != BoardingPageNFEnum::browserPermissionPage; }));
    EXPECT_TRUE(defaults.contains(key));
    EXPECT_FALSE(defaults.boolValue(key, true)) << "Next stores the switch turned off";

    page = openPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->toggle()->isChecked()) << "coming back shows the stored answer";
    clickOnboarding(page->toggle());
    ASSERT_TRUE(page->toggle()->isChecked());
    clickOnboarding(page->continueButton());
    ASSERT_TRUE(processEventsUntil([&] { return defaults.boolValue(key); })) << "Next stores the switch turned on";

    page = openPage();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->toggle()->isChecked());
    clickOnboarding(page->skipButton());
    ASSERT_TRUE(processEventsUntil([&] { return !defaults.boolValue(key, true); })) << "Skip stores off";
}

// Nothing set up answers on a fresh home: the demo's answer says why in the provider's words and
// opens the AI Providers sheet over the onboarding window; the closing page says what is missing.
TEST_F(OnboardingWindowTest, AnAnswerThatFailsSaysWhyAndOffersTheAIProvidersSheetInPlace)
{
    using corvane::onboarding::BoardingPageNFEnum;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    Program shell(*application, environment());
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    QWidget* window = onboardingWindow(shell);
    BoardingSeeInActionNF* demo = nullptr;
    ChatBubble* answer = firstDemoAnswerFailed(shell, demo);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->shownText(), corvane::onboarding::OnboardingDemoChat::apologyText);
    const QString reason = answer->shownFailure();
    EXPECT_FALSE(reason.isEmpty()) << "the provider's own words say why";
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("road-see-in-action-failed.png")));

    // The sheet opens over the onboarding window, which stays where it was.
    clickOnboarding(answer->setupButton());
    QPointer<QDialog> sheet;
    ASSERT_TRUE(processEventsUntil([&] {
        sheet = window->findChild<QDialog*>(QStringLiteral("aiProvidersSheet"));
        return sheet && sheet->isVisible() && sheet->findChild<AIProviderPane*>();
    }));
    EXPECT_EQ(sheet->parentWidget(), window);
    EXPECT_LE(sheet->width(), window->width());
    EXPECT_FALSE(sheet->findChild<AIProviderPane*>()->findChildren<AIProviderBlock*>().isEmpty());
    // Scrolled to its last provider, the sheet keeps its heading in view above the list.
    auto* pane = sheet->findChild<AIProviderPane*>();
    QWidget* heading = pane->findChild<QWidget*>(QStringLiteral("paneHeading"));
    ASSERT_NE(heading, nullptr);
    QScrollBar* providers = pane->list()->verticalScrollBar();
    ASSERT_GT(providers->maximum(), 0) << "the providers are taller than the sheet";
    providers->setValue(providers->maximum());
    test::view_checks::letTheLoopRun(20);
    EXPECT_FALSE(heading->visibleRegion().isEmpty()) << "the heading stays above the scrolled list";
    test::view_checks::checkedShot(sheet, onboardingArtifact(QStringLiteral("road-ai-providers-sheet.png")));
    clickOnboarding(sheet->findChild<QPushButton*>(QStringLiteral("doneButton")));
    ASSERT_TRUE(processEventsUntil([&] { return !sheet; }));
    EXPECT_TRUE(currentPage<BoardingSeeInActionNF>(shell) != nullptr);

    started->navigation().currentPage.set(BoardingPageNFEnum::completionPage);
    auto* completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(completion->headline()->text(), u"Corvane is almost ready"_qs);
    EXPECT_TRUE(completion->notSetUpLabel()->isVisible());
    EXPECT_TRUE(completion->notSetUpLabel()->text().contains(u"Not set up yet: an AI provider that answers."_qs));
    EXPECT_TRUE(completion->notSetUpLabel()->text().contains(reason));
    ASSERT_TRUE(completion->setupButton()->isVisible());
    ASSERT_TRUE(processEventsUntil([&] { return completion->textOpacity() == 1.0; }));
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("road-completion-not-set-up.png")));
    clickOnboarding(completion->setupButton());
    ASSERT_TRUE(processEventsUntil([&] {
        sheet = window->findChild<QDialog*>(QStringLiteral("aiProvidersSheet"));
        return sheet && sheet->isVisible();
    }));
    sheet->close();
}

/// The question the program shows now whose title reads `title`, once it shows.
QDialog* questionTitled(Program& shell, const QString& title)
{
    QDialog* found = nullptr;
    processEventsUntil([&] {
        for (QDialog* dialog : shell.shell().alerts()->openDialogs()) {
            auto* heading = dialog->findChild<QLabel*>(QStringLiteral("alertTitle"));
            if (dialog->isVisible() && heading && heading->text() == title) {
                found = dialog;
            }
        }
        return found != nullptr;
    });
    return found;
}

/// The button of `question` that reads `label`.
QPushButton* choiceOf(QDialog* question, const QString& label)
{
    for (QPushButton* button : question ? question->findChildren<QPushButton*>() : QList<QPushButton*>()) {
        if (button->text() == label) {
            return button;
        }
    }
    return nullptr;
}

// The demo asks the on-device model, which is not on this computer: the question offers a
// provider, whose list opens over the onboarding window; once the user's server is saved and
// taken for the features, the onboarding is the window in front, on the demo, with no main window
// come up over it.
TEST_F(OnboardingWindowTest, AProviderChosenFromTheDemosQuestionLeavesTheOnboardingInFront)
{
    server.on("GET", QStringLiteral("/v1/models"),
        test::ScriptedResponse::json(R"({"object":"list","data":[{"id":"local-model","object":"model"}]})"));
    auto alerts = std::make_shared<SignalAlertService>();
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    Program shell(*application, environmentWithRuntime(std::nullopt, alerts));
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    QWidget* window = onboardingWindow(shell);
    ASSERT_NE(window, nullptr);
    container(shell)->state().navigation().currentPage.set(corvane::onboarding::BoardingPageNFEnum::seeInActionPage);
    auto* demo = reach<BoardingSeeInActionNF>(shell);
    ASSERT_NE(demo, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return !demo->chat()->chips().isEmpty(); }));
    clickOnboarding(demo->chat()->chips().first());

    QDialog* missing = questionTitled(shell, QStringLiteral("Chat Model Not Downloaded"));
    ASSERT_NE(missing, nullptr) << "the demo asked nothing of the missing model";
    ASSERT_TRUE(test::view_checks::click(choiceOf(missing, QStringLiteral("Choose AI Provider"))));
    QPointer<QDialog> sheet;
    ASSERT_TRUE(processEventsUntil([&] {
        sheet = window->findChild<QDialog*>(QStringLiteral("aiProvidersSheet"));
        return sheet && sheet->isVisible() && sheet->findChild<AIProviderPane*>();
    })) << "the providers did not open over the onboarding";
    const auto mainWindowShown = [&] {
        QWidget* main = shell.shell().windows().window(WindowSlots::mainWindow);
        return main && main->isVisible();
    };
    EXPECT_FALSE(mainWindowShown()) << "the main window came up over the onboarding";

    AIProviderBlock* block = sheet->findChild<AIProviderPane*>()->block(AIProviderEnum::lmStudio);
    ASSERT_NE(block, nullptr);
    clickOnboarding(block->gear());
    ProviderConnectionSheet* connection = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (connection = block->sheet()) && connection->isVisible(); }));
    connection->urlField()->clear();
    QTest::keyClicks(connection->urlField(), server.url(QStringLiteral("/v1")).toString());
    QTest::keyClicks(connection->keyField(), QStringLiteral("local-key"));
    ASSERT_TRUE(
        processEventsUntil([&] { return !connection->model().checking.get() && !connection->modelRows().isEmpty(); }));
    ASSERT_TRUE(test::view_checks::click(connection->saveButton()));
    QDialog* offer = questionTitled(shell, QStringLiteral("Use Custom AI for your features?"));
    ASSERT_NE(offer, nullptr) << "the saved provider was not offered for the features";
    QPointer<QDialog> asked(offer);
    ASSERT_TRUE(test::view_checks::click(choiceOf(offer, QStringLiteral("Yes"))));
    ASSERT_TRUE(processEventsUntil([&] { return !asked || !asked->isVisible(); }));

    // The window with the keyboard is the onboarding or a sheet over it.
    const auto inFront = [&] {
        for (const QWidget* at = QApplication::activeWindow(); at; at = at->parentWidget()) {
            if (at == window) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(processEventsUntil(inFront)) << "the onboarding is not the window in front after Yes";
    EXPECT_FALSE(mainWindowShown());
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("road-demo-provider-chosen.png")));
    ASSERT_TRUE(sheet);
    clickOnboarding(sheet->findChild<QPushButton*>(QStringLiteral("doneButton")));
    ASSERT_TRUE(processEventsUntil([&] { return !sheet; }));
    EXPECT_NE(currentPage<BoardingSeeInActionNF>(shell), nullptr) << "the user is no longer on the demo";
    EXPECT_FALSE(mainWindowShown());
}

/// With the processor runtime or without it: with it the onboarding starts in private mode.
class OnboardingDemoSetupTest : public OnboardingWindowTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(OnboardingDemoSetupTest, AProviderSetUpFromAFailedDemoAnswerAnswersTheNextQuestion)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    AppEnvironment configured = GetParam() ? environmentWithRuntime() : environment();
    Program shell(*application, configured);
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    QWidget* window = onboardingWindow(shell);
    BoardingSeeInActionNF* demo = nullptr;
    ChatBubble* failed = firstDemoAnswerFailed(shell, demo);
    ASSERT_NE(failed, nullptr);

    // The user sets up their own server in the sheet the failed answer offers and takes its models
    // for the chat, then asks again.
    clickOnboarding(failed->setupButton());
    QPointer<QDialog> sheet;
    ASSERT_TRUE(processEventsUntil([&] {
        sheet = window->findChild<QDialog*>(QStringLiteral("aiProvidersSheet"));
        return sheet && sheet->isVisible();
    }));
    answerChats(configured);
    clickOnboarding(sheet->findChild<QPushButton*>(QStringLiteral("doneButton")));
    ASSERT_TRUE(processEventsUntil([&] { return !sheet; }));
    ASSERT_TRUE(processEventsUntil([&] { return demo->chat()->chips().first()->isEnabled(); }));
    clickOnboarding(demo->chat()->chips().first());
    ChatBubble* answer = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        answer = demo->chat()->bubbles().size() == 4 ? demo->chat()->bubbles()[3] : nullptr;
        return answer && (answer->shownText() == answerText || answer->setupButton()->isVisible());
    }));
    EXPECT_EQ(answer->shownText(), answerText);
    EXPECT_FALSE(answer->setupButton()->isVisible());
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(RuntimeOrNot, OnboardingDemoSetupTest, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "WithRuntime" : "WithoutRuntime"; });

TEST_F(OnboardingWindowTest, TheOnDeviceBranchRunsOverTheProgramsRuntime)
{
    using corvane::onboarding::BoardingPageNFEnum;
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    corvane::onboarding::OnboardingState& state = *started;
    state.navigation().currentPage.set(BoardingPageNFEnum::deviceCheckPage);
    auto* device = reach<BoardingDeviceCheckNF>(shell, QStringLiteral("road-device-check"));
    ASSERT_NE(device, nullptr);
    clickOnboarding(device->chooseButton());
    auto* choice = reach<BoardingLocalModelChoiceNF>(shell, QStringLiteral("road-local-model-choice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->cards().size(), 3) << "the program's catalogue has the three models";
    clickOnboarding(choice->installButton());
    auto* download = reach<BoardingLocalModelDownloadNF>(shell);
    ASSERT_NE(download, nullptr);
    // No engine is installed here and the model's host refuses: the page says so, without
    // trapping the user.
    ASSERT_TRUE(processEventsUntil([&] {
        return download->statusLine()->text().startsWith(u"This model could not be set up: "_qs);
    })) << download->statusLine()->text().toStdString();
    test::view_checks::checkedShot(
        onboardingWindow(shell), onboardingArtifact(QStringLiteral("road-local-model-download.png")));
    clickOnboarding(download->goNowButton());
    ASSERT_TRUE(
        processEventsUntil([&] { return state.navigation().currentPage.get() == BoardingPageNFEnum::askBrainPage; }));
}

// The on-device pages as a new user meets them: the device check's readiness rows keep their label
// and figure clear of the bar under them, and the model choice opens with the model chosen for
// this computer in view (a card scrolled out of sight is a model installed without being seen).
TEST_F(OnboardingWindowTest, TheOnDevicePagesShowTheirFiguresClearAndTheChosenModelInView)
{
    using corvane::onboarding::BoardingPageNFEnum;
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    started->navigation().currentPage.set(BoardingPageNFEnum::deviceCheckPage);
    auto* device = reach<BoardingDeviceCheckNF>(shell);
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->rows().size(), 4);
    for (OnboardingMetricBarRow* row : device->rows()) {
        const QList<QLabel*> texts = row->findChildren<QLabel*>();
        ASSERT_EQ(texts.size(), 2);
        for (QLabel* text : texts) {
            const int bottom = text->mapTo(row, QPoint(0, text->height())).y();
            EXPECT_LE(bottom + 8, row->trackRect().top()) << "\"" << text->text().toStdString() << "\" ends at "
                                                          << bottom << ", its bar starts at " << row->trackRect().top();
        }
    }

    clickOnboarding(device->chooseButton());
    auto* choice = reach<BoardingLocalModelChoiceNF>(shell);
    ASSERT_NE(choice, nullptr);
    const qsizetype chosen = choice->cardModelIds().indexOf(started->modelChoice().selectedLocalModelId.get());
    ASSERT_GE(chosen, 0) << "no card is chosen";
    ChoiceCard* card = choice->cards().at(chosen);
    auto* scroll = qobject_cast<QScrollArea*>(card->parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(processEventsUntil([&] {
        const QRect shown(card->mapTo(scroll->viewport(), QPoint(0, 0)), card->size());
        return scroll->viewport()->rect().contains(shown);
    })) << "the chosen card ("
        << chosen + 1 << " of " << choice->cards().size() << ") is out of view";
}

// The private road's list of models scrolls on its own on a short screen, in a page that does not
// scroll around it: one scroll bar, the footer's Install in view.
TEST_F(OnboardingWindowTest, TheModelListIsThePrivatePagesOnlyScrollOnAShortWindow)
{
    using corvane::onboarding::BoardingPageNFEnum;
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    QWidget* window = onboardingWindow(shell);
    started->navigation().currentPage.set(BoardingPageNFEnum::localModelChoicePage);
    auto* choice = reach<BoardingLocalModelChoiceNF>(shell);
    ASSERT_NE(choice, nullptr);
    for (const QSize size : { QSize(1280, 620), QSize(960, 520) }) {
        SCOPED_TRACE(testing::PrintToString(size.height()));
        window->resize(size);
        test::view_checks::letTheLoopRun(100);
        QStringList scrolling;
        for (QScrollArea* area : window->findChildren<QScrollArea*>()) {
            QScrollBar* bar = area->verticalScrollBar();
            if (area->isVisible() && bar->isVisible() && bar->maximum() > 0) {
                scrolling << area->objectName() + u'/' + QString::fromLatin1(area->widget()->metaObject()->className());
            }
        }
        EXPECT_LE(scrolling.size(), 1) << "scrolls inside a scroll: " << scrolling.join(u", ").toStdString();
        const QRect install(choice->installButton()->mapTo(window, QPoint(0, 0)), choice->installButton()->size());
        EXPECT_TRUE(window->rect().contains(install)) << "Install is out of the window";
        EXPECT_FALSE(choice->installButton()->visibleRegion().isEmpty());
        test::view_checks::checkedShot(
            window, onboardingArtifact(QStringLiteral("model-choice-%1.png").arg(size.height())));
    }
}

// With the processor runtime the build places beside the program, the private branch offers the
// catalogue's models, fetches the chosen one through the download manager (its size and checksum
// checked), starts it and makes it the chat's model.
TEST_F(OnboardingWindowTest, WithTheProcessorRuntimeThePrivateBranchFetchesAndStartsTheChosenModel)
{
    using corvane::onboarding::BoardingPageNFEnum;
    using corvane::onboarding::OnboardingPrivacyMode;
    AppEnvironment e = environmentWithRuntime();
    OfflineRuntime& runtime = *e.offline;
    ASSERT_TRUE(runtime.runtime.isAvailable());

    // The balanced card's model, as a GGUF file the scripted server holds.
    QByteArray bytes;
    OfflineModel balanced;
    ASSERT_NO_FATAL_FAILURE(listTinyBalancedModel(runtime, bytes, balanced));
    server.on("GET", QStringLiteral("/tiny.gguf"), modelFile(bytes));

    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    corvane::onboarding::OnboardingState& state = *started;
    state.navigation().currentPage.set(BoardingPageNFEnum::privacyModePage);
    auto* privacy = reach<BoardingPrivacyModeNF>(shell, QStringLiteral("runtime-privacy-mode"));
    ASSERT_NE(privacy, nullptr);
    EXPECT_TRUE(privacy->card(OnboardingPrivacyMode::privateMode)->isSelectedLook())
        << "the runtime is here, yet private mode is not offered first";
    EXPECT_FALSE(privacy->isWarningShown());
    auto* download = installBalancedModelFrom(shell, privacy);
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(processEventsUntil([&] {
        return download->statusLine()->text() == QStringLiteral("Installed and ready for private chat.");
    })) << download->statusLine()->text().toStdString();
    EXPECT_TRUE(QFile::exists(runtime.catalogue.localModelPath(balanced)));
    EXPECT_TRUE(runtime.states->getLoadedChatEngine(QStringLiteral("qwen3.5:2b")));
    EXPECT_EQ(download->footnote()->text(), QStringLiteral("Ready"));
    test::view_checks::checkedShot(
        onboardingWindow(shell), onboardingArtifact(QStringLiteral("runtime-model-ready.png")));
    const std::optional<ModelPreference> chat = FeatureModelStorage(
        *shell.delegate().environment().synced, shell.delegate().environment().defaults.get(), false)
                                                    .getSelection(DataSensitivityStore::chatFeature);
    ASSERT_TRUE(chat);
    EXPECT_EQ(chat->provider, QStringLiteral("Corvane Offline"));
    EXPECT_EQ(chat->model, QStringLiteral("qwen3.5:2b"));
}

// A download of the on-device model that the server refuses is shown as failed wherever the user
// goes on: the ask page and the closing page say the model could not be loaded (never that it is
// still loading, nor that everything is ready) and offer to retry it or choose another; a retry
// once the server serves the file installs it.
TEST_F(OnboardingWindowTest, AFailedModelDownloadIsShownAsFailedWithARetryThatInstallsIt)
{
    using corvane::onboarding::BoardingPageNFEnum;
    AppEnvironment e = environmentWithRuntime();
    QByteArray bytes;
    OfflineModel balanced;
    ASSERT_NO_FATAL_FAILURE(listTinyBalancedModel(*e.offline, bytes, balanced));
    const QString modelName = balanced.name;
    // The file is refused until the test lets the server serve it.
    auto serving = std::make_shared<std::atomic<bool>>(false);
    server.respond("GET", QStringLiteral("/tiny.gguf"), [serving, bytes](const test::RecordedRequest&) {
        if (!serving->load()) {
            return test::ScriptedResponse::json(R"({"error":"The file is not available"})", 503);
        }
        return modelFile(bytes);
    });

    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    corvane::onboarding::OnboardingState& state = *started;
    auto* download = privateInstallWithExampleFile(shell);
    ASSERT_NE(download, nullptr);
    const QString snag = QStringLiteral("This model could not be set up: Network error: The server answered with "
                                        "status 503. You can retry from setup or change models.");
    ASSERT_TRUE(processEventsUntil([&] { return download->statusLine()->text() == snag; }))
        << download->statusLine()->text().toStdString();
    // Over the failure nothing says the model is getting ready or finishing its load, and the
    // page offers to try again.
    EXPECT_TRUE(download->failedHeading()->isVisible());
    EXPECT_FALSE(download->installingHeading()->isVisible());
    EXPECT_FALSE(download->promises()->isVisible());
    EXPECT_TRUE(download->retryButton()->isVisible());
    test::view_checks::checkedShot(
        onboardingWindow(shell), onboardingArtifact(QStringLiteral("install-model-failed.png")));
    clickOnboarding(download->goNowButton());

    auto* ask = reach<BoardingAskBrainNF>(shell);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(
        processEventsUntil([&] { return ask->progressBanner()->isVisible() && state.brain().sourcesSearchable(); }));
    ASSERT_TRUE(processEventsUntil([&] {
        return ask->bannerHeadline()->text() == QStringLiteral("Your offline model could not be loaded.");
    })) << ask->bannerHeadline()->text().toStdString();
    test::view_checks::checkedShot(onboardingWindow(shell), onboardingArtifact(QStringLiteral("ask-model-failed.png")));
    EXPECT_EQ(ask->bannerBody()->text(), snag);
    EXPECT_EQ(ask->bannerBadge()->text(), QStringLiteral("Error"));
    EXPECT_TRUE(ask->retryModelButton()->isVisible());
    EXPECT_TRUE(ask->chooseModelButton()->isVisible());
    EXPECT_EQ(state.fileChat().chatEmptyState().title, QStringLiteral("The private model could not be loaded."));
    EXPECT_FALSE(ask->chat()->field()->isEnabled()) << "the chat opened on a model that failed";

    // "Change model" leads back to the choice.
    clickOnboarding(ask->chooseModelButton());
    ASSERT_NE(reach<BoardingLocalModelChoiceNF>(shell), nullptr);

    // The closing page does not call the program ready, and names what is missing.
    state.navigation().currentPage.set(BoardingPageNFEnum::completionPage);
    auto* completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    ASSERT_TRUE(processEventsUntil(
        [&] { return completion->notSetUpLabel()->isVisible() && completion->textOpacity() >= 1.0; }));
    test::view_checks::checkedShot(
        onboardingWindow(shell), onboardingArtifact(QStringLiteral("completion-model-failed.png")));
    EXPECT_EQ(completion->headline()->text(), QStringLiteral("Corvane is almost ready"));
    EXPECT_EQ(completion->notSetUpLabel()->text(),
        QStringLiteral("Not set up yet: the on-device model ") + modelName + QStringLiteral(". ") + snag);
    EXPECT_FALSE(completion->setupButton()->isVisible()) << "private mode is offered a cloud provider";

    // A retry once the file is served installs the model, and the closing page is ready.
    serving->store(true);
    clickOnboarding(completion->retryModelButton());
    download = reach<BoardingLocalModelDownloadNF>(shell);
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(processEventsUntil([&] {
        return download->statusLine()->text() == QStringLiteral("Installed and ready for private chat.");
    })) << download->statusLine()->text().toStdString();
    state.navigation().currentPage.set(BoardingPageNFEnum::completionPage);
    completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    EXPECT_TRUE(processEventsUntil([&] {
        return completion->headline()->text() == QStringLiteral("Corvane ready to serve")
            && !completion->retryModelButton()->isVisible();
    })) << completion->headline()->text().toStdString();
}

// A fresh home with the shipped catalogue: the chosen model's download is asked of its host (here
// the test's server, which does not have it). Until the host answers the page prepares, and then
// it names the answer; at no time does it say it is downloading, for no byte came.
TEST_F(OnboardingWindowTest, OnAFreshHomeTheDownloadPageNeverShowsADownloadForNothing)
{
    using corvane::onboarding::OnboardingPrivacyMode;
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environmentWithRuntime());
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    started->navigation().currentPage.set(corvane::onboarding::BoardingPageNFEnum::privacyModePage);
    auto* privacy = reach<BoardingPrivacyModeNF>(shell);
    ASSERT_NE(privacy, nullptr);
    clickOnboarding(privacy->card(OnboardingPrivacyMode::privateMode));
    auto* download = installBalancedModelFrom(shell, privacy);
    ASSERT_NE(download, nullptr);
    QStringList seen;
    const QString expected = QStringLiteral("This model could not be set up: Network error: The server answered with "
                                            "status 404. You can retry from setup or change models.");
    ASSERT_TRUE(processEventsUntil([&] {
        if (seen.isEmpty() || seen.last() != download->statusLine()->text()) {
            seen << download->statusLine()->text();
        }
        return download->statusLine()->text() == expected;
    })) << seen.join(u" | ").toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("Downloading privately to this computer.")))
        << seen.join(u" | ").toStdString();
    EXPECT_EQ(server
                  .requestsTo("GET",
                      QStringLiteral("/unsloth/Qwen3.5-2B-GGUF/resolve/f6d5376be1edb4d416d56da11e5397a961aca8ae/"
                                     "Qwen3.5-2B-Q4_K_M.gguf"))
                  .size(),
        1u)
        << "the pinned address was asked, at the test's server";

    // On to the Brain with no source added: the page tells the model's failure with its reason and
    // a retry, and nothing there says sources are being indexed.
    clickOnboarding(download->goNowButton());
    auto* ask = reach<BoardingAskBrainNF>(shell);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return ask->progressBanner()->isVisible(); }));
    test::view_checks::checkedShot(
        onboardingWindow(shell), onboardingArtifact(QStringLiteral("ask-no-source-model-failed.png")));
    EXPECT_EQ(ask->bannerHeadline()->text(), QStringLiteral("Your offline model could not be loaded."));
    EXPECT_EQ(ask->bannerBody()->text(), expected);
    EXPECT_NE(ask->bannerBadge()->text(), QStringLiteral("Indexing"));
    EXPECT_TRUE(ask->retryModelButton()->isVisible());
}

// A catalogue in which none of the onboarding's models can be had: the choice offers none, says
// why, and installs nothing.
TEST_F(OnboardingWindowTest, WithoutAnyModelToHaveTheChoicePageSaysSoAndInstallsNothing)
{
    std::vector<OfflineModel> unpublished = OfflineModelCatalogue(home.path()).availableModels();
    for (OfflineModel& model : unpublished) {
        model.modelDownloadURL.clear();
        model.modelSha256.reset();
    }
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environmentWithRuntime(unpublished));
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    started->navigation().currentPage.set(corvane::onboarding::BoardingPageNFEnum::deviceCheckPage);
    auto* device = reach<BoardingDeviceCheckNF>(shell);
    ASSERT_NE(device, nullptr);
    clickWhenReady(device->chooseButton());
    auto* choice = reach<BoardingLocalModelChoiceNF>(shell, QStringLiteral("choice-no-model"));
    ASSERT_NE(choice, nullptr);
    EXPECT_TRUE(choice->cards().isEmpty());
    EXPECT_TRUE(choice->noModelNotice()->isVisible());
    EXPECT_TRUE(choice->noModelNotice()->text().contains(QStringLiteral("none has a download")));
    EXPECT_FALSE(choice->installButton()->isEnabled());
    EXPECT_EQ(started->modelChoice().selectedLocalModel(), std::nullopt);
    const std::vector<test::RecordedRequest> asked = server.requests();
    EXPECT_TRUE(std::none_of(asked.begin(), asked.end(),
        [](const test::RecordedRequest& request) { return request.path.endsWith(QStringLiteral(".gguf")); }));
}

// The private branch over the processor runtime with the balanced card's model served by a host
// that drops the first transfer half-way: the page names the cut, the retry continues from the
// bytes on disk with a range request, the whole file is checked and started, and the brain's chat
// streams its answer from the model.
TEST_F(OnboardingWindowTest, ACutModelDownloadResumesIsCheckedStartedAndAnswersTheBrainsChat)
{
    AppEnvironment e = environmentWithRuntime();
    QByteArray bytes;
    OfflineModel balanced;
    ASSERT_NO_FATAL_FAILURE(listTinyBalancedModel(*e.offline, bytes, balanced));
    server.respond("GET", QStringLiteral("/tiny.gguf"), test::ServedFile { bytes, true, 1 }.responder());
    OfflineRuntime& runtime = *e.offline;

    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    corvane::onboarding::OnboardingState& state = *started;
    auto* download = privateInstallWithExampleFile(shell);
    ASSERT_NE(download, nullptr);

    // The cut is told as it is; nothing reads as downloading any more.
    ASSERT_TRUE(processEventsUntil([&] {
        return download->statusLine()->text().startsWith(QStringLiteral("This model could not be set up: "));
    })) << download->statusLine()->text().toStdString();
    EXPECT_TRUE(download->statusLine()->text().contains(QStringLiteral("Network error")))
        << download->statusLine()->text().toStdString();
    test::view_checks::checkedShot(onboardingWindow(shell), onboardingArtifact(QStringLiteral("download-cut.png")));
    EXPECT_FALSE(QFile::exists(runtime.catalogue.localModelPath(balanced)));
    const QString partial = pinnedPartialPath(runtime.catalogue.localModelPath(balanced));
    EXPECT_EQ(QFileInfo(partial).size(), bytes.size() / 2);

    clickOnboarding(download->goNowButton());
    auto* ask = reach<BoardingAskBrainNF>(shell);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return ask->retryModelButton()->isVisible(); }));
    clickOnboarding(ask->retryModelButton());
    download = reach<BoardingLocalModelDownloadNF>(shell);
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(processEventsUntil([&] {
        return download->statusLine()->text() == QStringLiteral("Installed and ready for private chat.");
    })) << download->statusLine()->text().toStdString();
    const std::vector<test::RecordedRequest> asked = server.requestsTo("GET", QStringLiteral("/tiny.gguf"));
    // Qt's transport may itself ask once more, whole, for a reply cut early; the retry asks for
    // the rest only.
    ASSERT_GE(asked.size(), 2u);
    EXPECT_TRUE(asked.front().header("Range").isEmpty());
    EXPECT_EQ(asked.back().header("Range"), "bytes=" + QByteArray::number(bytes.size() / 2) + '-');
    QFile placed(runtime.catalogue.localModelPath(balanced));
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    EXPECT_EQ(placed.readAll(), bytes);
    EXPECT_FALSE(QFile::exists(partial));

    clickOnboarding(download->primaryButton());
    ask = reach<BoardingAskBrainNF>(shell);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(
        processEventsUntil([&] { return ask->chat()->field()->isEnabled() && state.brain().sourcesSearchable(); }));
    const qsizetype shown = ask->chat()->bubbles().size();
    ask->chat()->field()->setText(QStringLiteral("What is in the file?"));
    clickOnboarding(ask->chat()->sendButton());
    // Greedy decoding of the tiny model's fixed weights: some text, the same each time, from the
    // model itself (no request reaches a server for it).
    ChatBubble* answer = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        answer = ask->chat()->bubbles().size() == shown + 2 ? ask->chat()->bubbles().last() : nullptr;
        return answer && !answer->showsThinking()
            && (!answer->shownText().isEmpty() || !answer->shownFailure().isEmpty());
    }));
    EXPECT_TRUE(answer->shownFailure().isEmpty()) << answer->shownFailure().toStdString();
    EXPECT_FALSE(answer->shownText().trimmed().isEmpty());
    EXPECT_TRUE(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).empty());
    test::view_checks::checkedShot(
        onboardingWindow(shell), onboardingArtifact(QStringLiteral("ask-on-device-answer.png")));

    // Past the onboarding, a new chat of the main window answers from the same model.
    clickOnboarding(ask->finishButton());
    auto* access = reach<BoardingTextAndImageViewNF>(shell);
    ASSERT_NE(access, nullptr);
    clickOnboarding(access->bottomView()->laterButton());
    auto* browser = reach<BoardingBrowserPermissionNF>(shell);
    ASSERT_NE(browser, nullptr);
    clickOnboarding(browser->skipButton());
    auto* completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return completion->textOpacity() == 1.0; }));
    clickOnboarding(completion->proceedButton());
    LumenoMainView* main = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* window = shell.shell().windows().window(WindowSlots::mainWindow);
        main = window && window->isVisible() ? window->findChild<LumenoMainView*>() : nullptr;
        // The window shows first and builds its content on the next turn.
        return main != nullptr && main->sidebar() != nullptr;
    }));
    if (main->roleSheet() && main->roleSheet()->isVisible()) {
        QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
        QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
        ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));
    }
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    // The window opened on the assistant's introduction; the click swaps it for a new chat on the
    // next turn, and a composer found before that turn would be gone before the message is sent.
    ASSERT_TRUE(processEventsUntil(
        [&] { return main_window_steps::visibleIn<ChatListLumenoView>(main->window()) != nullptr; }));
    chat::ViewModel& session = shell.delegate().chatSession();
    const qsizetype before = session.messages().size();
    // The try-Corvane window the program opens after the onboarding takes the focus, and the chat
    // screen may be laid out again as it opens: the user clicks into the composer until it has it.
    ASSERT_TRUE(processEventsUntil([&] {
        ChatInputView* composer = main_window_steps::visibleIn<ChatInputView>(main->window());
        if (!composer) {
            return false;
        }
        QWidget* editor = composer->editor()->textView();
        if (QApplication::focusWidget() == editor) {
            return true;
        }
        main->window()->activateWindow();
        QTest::mouseClick(composer->editor()->textView()->viewport(), Qt::LeftButton);
        return false;
    }));
    main_window_steps::sendFromComposer(main, QStringLiteral("Say something."));
    ASSERT_TRUE(processEventsUntil([&] {
        return session.messages().size() > before && !session.hasActiveStreaming()
            && !session.messages().last().isInteractingWithChatGPT;
    }));
    const chat::MessageRow reply = session.messages().last();
    EXPECT_FALSE(reply.responseError) << reply.responseError.value_or(QString()).toStdString();
    EXPECT_FALSE(reply.responseText.trimmed().isEmpty());
    EXPECT_TRUE(server.requestsTo("POST", QStringLiteral("/v1/chat/completions")).empty())
        << "the new chat's answer came from this computer";
    test::view_checks::checkedShot(main->window(), onboardingArtifact(QStringLiteral("new-chat-on-device.png")));
}

// A file that is not the published one (another checksum, another size) is refused: the download
// page names the reason, and nothing of the file is left on disk, so nothing loads it.
TEST_F(OnboardingWindowTest, AModelFileThatIsNotThePublishedOneIsDeletedAndThePageSaysWhy)
{
    AppEnvironment e = environmentWithRuntime();
    QByteArray bytes;
    OfflineModel balanced;
    ASSERT_NO_FATAL_FAILURE(listTinyBalancedModel(*e.offline, bytes, balanced));
    QByteArray altered = bytes;
    altered[altered.size() - 10] = char(altered[altered.size() - 10] ^ 0x41);
    const std::pair<QByteArray, QString> cases[] = {
        { altered, QStringLiteral("The downloaded file does not match its published checksum, so it was deleted.") },
        { bytes + QByteArray(64, 'x'),
            QStringLiteral("The server's file is not the size this download must have (%1 bytes).").arg(bytes.size()) },
    };
    auto serving = std::make_shared<std::atomic<int>>(0);
    server.respond("GET", QStringLiteral("/tiny.gguf"), [serving, &cases](const test::RecordedRequest&) {
        return modelFile(cases[std::min(serving->load(), 1)].first);
    });
    OfflineRuntime& runtime = *e.offline;
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    auto* download = privateInstallWithExampleFile(shell);
    for (int index = 0; index < 2; ++index) {
        SCOPED_TRACE(cases[index].second.toStdString());
        ASSERT_NE(download, nullptr);
        const QString expected = QStringLiteral("This model could not be set up: ") + cases[index].second
            + QStringLiteral(" You can retry from setup or change models.");
        ASSERT_TRUE(processEventsUntil([&] { return download->statusLine()->text() == expected; }))
            << download->statusLine()->text().toStdString();
        const QString folder = QFileInfo(runtime.catalogue.localModelPath(balanced)).absolutePath();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot).join(u", ").toStdString();
        EXPECT_FALSE(runtime.states->getLoadedChatEngine(balanced.id));
        test::view_checks::checkedShot(
            onboardingWindow(shell), onboardingArtifact(QStringLiteral("download-refused-%1.png").arg(index + 1)));
        serving->store(index + 1);
        clickOnboarding(download->goNowButton());
        auto* ask = reach<BoardingAskBrainNF>(shell);
        ASSERT_NE(ask, nullptr);
        EXPECT_TRUE(processEventsUntil([&] { return ask->bannerBody()->text() == expected; }))
            << ask->bannerBody()->text().toStdString();
        if (index == 0) {
            ASSERT_TRUE(processEventsUntil([&] { return ask->retryModelButton()->isVisible(); }));
            clickOnboarding(ask->retryModelButton());
            download = reach<BoardingLocalModelDownloadNF>(shell);
        }
    }
}

TEST_F(OnboardingWindowTest, CreateStarterBrainsOnTheMeetPageSavesEachNamedBrainAndGoesOn)
{
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    // "Work" twice and "work": one brain "Work"; "work" would be a second brain no list shows.
    started->brain().brainNameArray.set({ u"Personal"_qs, u"Work"_qs, u"Work"_qs, u"work"_qs });
    started->navigation().currentPage.set(corvane::onboarding::BoardingPageNFEnum::meetDuzevAriziPage);
    auto* meet = reach<BoardingMeetDuzevAriziNF>(shell, QStringLiteral("road-meet-starter-brains"));
    ASSERT_NE(meet, nullptr);
    clickOnboarding(meet->starterBrainsButton());
    ASSERT_NE(reach<BoardingUserRoleNF>(shell), nullptr) << "the road goes on to the role";

    StoreContext& context = shell.delegate().stores().main().viewContext();
    Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(context);
    ASSERT_TRUE(brains);
    QStringList names;
    QSet<QString> folders;
    for (const BrainItemNew& brain : *brains) {
        if (brain.name == DemoSupportBrain::name()) {
            continue;
        }
        names << brain.name.value_or(QString());
        EXPECT_EQ(brain.model, modelPreference::bm25ModelId);
        folders.insert(brain.safeName.value_or(QString()));
    }
    names.sort(Qt::CaseSensitive);
    EXPECT_EQ(names, (QStringList { u"Personal"_qs, u"Work"_qs }));
    EXPECT_EQ(folders.size(), 2) << "each brain in a folder of its own";
    Result<QList<BrainItemNew>> stored = context.fetch<BrainItemNew>();
    ASSERT_TRUE(stored);
    EXPECT_EQ(std::count_if(stored->begin(), stored->end(),
                  [](const BrainItemNew& brain) { return brain.name.value_or(QString()).toLower() == u"work"_qs; }),
        1)
        << "no hidden twin is stored";
    EXPECT_FALSE(folders.contains(QString()));
    ASSERT_TRUE(processEventsUntil([&] {
        return shell.delegate().environment().defaults->boolValue(AppDelegate::demoSupportBrainCreatedKey);
    })) << "the example brain is made too";
}

// The onboarding's chat about the user's new brain leaves under that brain's own redaction
// setting: a brain set to "Always On" sends no address while the general setting is off.
TEST_F(OnboardingWindowTest, TheChatAboutTheNewBrainIsRedactedUnderThatBrainsSetting)
{
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    corvane::onboarding::OnboardingState& state = *started;
    auto* ask = askPageWithExampleBrain(shell);
    ASSERT_NE(ask, nullptr);

    // The general setting off, the onboarding brain "Always On", as its settings sheet saves it.
    shell.delegate().environment().redactionSettings->setEnabled(false);
    ASSERT_TRUE(state.brain().onboardingBrain.get().has_value());
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_NE(brains, nullptr);
    brains->selectBrain(state.brain().onboardingBrain.get()->objectId);
    ASSERT_TRUE(brains->selectedBrain.get().has_value());
    BrainItemNew draft = *brains->selectedBrain.get();
    draft.smartRedactionModeRaw = qint16(BrainSmartRedactionMode::alwaysEnable);
    ASSERT_TRUE(brains->saveBrain(draft).ok());

    ASSERT_TRUE(processEventsUntil([&] { return ask->chat()->field()->isEnabled(); }));
    const qsizetype shown = ask->chat()->bubbles().size();
    ask->chat()->field()->setText(QStringLiteral("Who writes from ann.lee@example.com?"));
    clickOnboarding(ask->chat()->sendButton());
    ASSERT_TRUE(processEventsUntil([&] {
        return ask->chat()->bubbles().size() == shown + 2 && ask->chat()->bubbles().last()->shownText() == answerText;
    }));
    // The answer and the brain's query helpers all carry the question: none carries the address.
    int answers = 0;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        if (!request.body.contains("Who writes from")) {
            continue;
        }
        answers += request.body.contains("into their Duzev Arizi") ? 1 : 0;
        EXPECT_FALSE(request.body.contains("ann.lee@example.com")) << request.body.toStdString();
        EXPECT_TRUE(request.body.contains("EMAIL_")) << request.body.toStdString();
    }
    EXPECT_EQ(answers, 1);
}

// The chat about the new brain over three questions naming two people, the second named alone
// after the first: every request a question sends (the answer and the search's helpers) gives
// each person the placeholder the conversation gave them, so no helper takes the second person for
// the first.
TEST_F(OnboardingWindowTest, TheChatAboutTheNewBrainNumbersEachPersonAsTheConversationInEveryRequest)
{
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    auto* ask = askPageWithExampleBrain(shell);
    ASSERT_NE(ask, nullptr);
    const QStringList questions { u"Who is Margaret Holloway?"_qs, u"And who is Daniel Okafor?"_qs,
        u"Has Margaret Holloway met Daniel Okafor?"_qs };
    ASSERT_TRUE(askInTurn(ask->chat(), questions, answerText));
    // The question as each request carried it, read after its own words.
    const QRegularExpression asked(QStringLiteral("(Who is|And who is|Has) (PERSON_\\d+)(?: met (PERSON_\\d+))?"));
    QMap<QString, QStringList> placeholders;
    int answers = 0;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        const QString body = QString::fromUtf8(request.body);
        EXPECT_FALSE(body.contains(u"Holloway"_qs) || body.contains(u"Okafor"_qs)) << request.body.toStdString();
        answers += body.contains(u"into their Duzev Arizi"_qs) ? 1 : 0;
        QRegularExpressionMatchIterator found = asked.globalMatch(body);
        while (found.hasNext()) {
            const QRegularExpressionMatch match = found.next();
            if (match.captured(1) == u"Has"_qs) {
                placeholders[u"Margaret Holloway"_qs].append(match.captured(2));
                placeholders[u"Daniel Okafor"_qs].append(match.captured(3));
            } else {
                placeholders[match.captured(1) == u"Who is"_qs ? u"Margaret Holloway"_qs : u"Daniel Okafor"_qs].append(
                    match.captured(2));
            }
        }
    }
    EXPECT_EQ(answers, 3);
    // Every question is sent by its answer request and at least one helper.
    for (const auto& [person, expected] :
        { std::pair { u"Margaret Holloway"_qs, u"PERSON_1"_qs }, std::pair { u"Daniel Okafor"_qs, u"PERSON_2"_qs } }) {
        const QStringList given = placeholders.value(person);
        EXPECT_GE(given.size(), 4) << person.toStdString();
        EXPECT_EQ(given.count(expected), given.size())
            << person.toStdString() << ": " << given.join(u' ').toStdString();
    }
}

// A new user walks the onboarding as far as the privacy page, takes the hybrid mode, goes back to the
// try-with-your-file page and drops a file of their own naming two people with their contacts, then
// asks about it three times: no request carries a name, a phone, an e-mail or a street in clear, and
// each answer shown names the right person.
TEST_F(OnboardingWindowTest, TheFileChatAfterThePrivacyChoiceSendsNoContactInClearAndNamesEachPerson)
{
    const QString file = home.filePath(u"harbour-club.txt"_qs);
    {
        QFile notes(file);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("Harbour club contacts.\n"
                    "Eleanor Whitcombe runs the sailing school; call her on 07700 900461 or write to "
                    "eleanor.whitcombe@example.org.\n"
                    "Rupert Castellane keeps the boathouse at 27 Quayside Road, Whitby YO21 3PU.\n");
    }
    AppEnvironment configured = environment();
    answerChats(configured, false);
    // The answer names whoever its question asks about, as the request names them.
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (!(body.is_object() && body.value("stream", false))) {
            return test::ScriptedResponse::chatCompletion("[]");
        }
        const QString last = QString::fromStdString(body["messages"].back().dump());
        const QString asked = last.mid(last.lastIndexOf(u"Who"_qs));
        const QString deed
            = asked.contains(u"boathouse"_qs) ? u"keeps the boathouse"_qs : u"runs the sailing school"_qs;
        QString who = u"nobody"_qs;
        const QRegularExpression doer(u"(PERSON_\\d+|[A-Z][a-z]+ [A-Z][a-z]+) "_qs + deed);
        for (const QRegularExpressionMatch& found : doer.globalMatch(QString::fromUtf8(request.body))) {
            who = found.captured(1);
        }
        return test::ScriptedResponse::chatAnswer(request, QString(who + u' ' + deed + u'.').toStdString());
    });
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    auto* tryFile = tryPageAfterChoosingHybrid(shell);
    ASSERT_NE(tryFile, nullptr);
    ASSERT_NO_FATAL_FAILURE(dropOnTryPage(tryFile, file));
    ASSERT_TRUE(processEventsUntil([&] { return state->brain().fileIntake().isIndexingComplete.get(); }));

    OnboardingChatPanel* chat = tryFile->chat();
    const struct
    {
        QString question;
        QString answer;
    } turns[] = {
        { u"Who runs the sailing school?"_qs, u"Eleanor Whitcombe runs the sailing school."_qs },
        { u"Who keeps the boathouse?"_qs, u"Rupert Castellane keeps the boathouse."_qs },
        { u"Who runs the sailing school, again?"_qs, u"Eleanor Whitcombe runs the sailing school."_qs },
    };
    for (const auto& turn : turns) {
        ASSERT_TRUE(askInTurn(chat, { turn.question }, turn.answer))
            << chat->bubbles().last()->shownText().toStdString();
    }
    // Every message is readable on the card: no bubble's text runs past the list's visible width,
    // where the card would cut it off.
    QWidget* viewport = chat->messageArea()->viewport();
    ASSERT_TRUE(processEventsUntil([&] { return !viewport->rect().isEmpty(); }));
    test::view_checks::letTheLoopRun(100);
    for (ChatBubble* bubble : chat->bubbles()) {
        for (QLabel* text : bubble->findChildren<QLabel*>()) {
            if (text->isVisibleTo(bubble) && !text->text().isEmpty()) {
                const QRect placed(text->mapTo(viewport, QPoint(0, 0)), text->size());
                EXPECT_LE(placed.right(), viewport->width()) << text->text().toStdString();
            }
        }
    }
    test::view_checks::checkedShot(onboardingWindow(shell), onboardingArtifact(u"walk-file-chat.png"_qs));
    int answers = 0;
    const QByteArray folder = home.path().toUtf8();
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        answers += request.body.contains("\"stream\":true") ? 1 : 0;
        for (const char* personal :
            { "Whitcombe", "Castellane", "900461", "eleanor.whitcombe@", "Quayside", "YO21", folder.constData() }) {
            EXPECT_FALSE(request.body.contains(personal))
                << personal << " left in clear: " << request.body.toStdString();
        }
    }
    EXPECT_GE(answers, 3);
}

// The user's own server on this computer, saved before the program starts: on the try-with-your-file page, before
// the privacy choice, the question about a file of the user's is answered by it, and what reaches it names nobody in
// clear, as after the choice.
TEST_F(OnboardingWindowTest, BeforeThePrivacyChoiceTheUsersServerHereGetsTheFileChatRedacted)
{
    const QString file = home.filePath(u"harbour-club.txt"_qs);
    {
        QFile notes(file);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("Harbour club contacts.\n"
                    "Eleanor Whitcombe runs the sailing school; call her on 07700 900461.\n");
    }
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    ASSERT_FALSE(state->choices().privacyModeChosen());
    auto* tryFile = tryPageWithExampleFile(shell);
    ASSERT_NE(tryFile, nullptr);
    ASSERT_NO_FATAL_FAILURE(dropOnTryPage(tryFile, file));
    ASSERT_TRUE(processEventsUntil([&] { return state->brain().fileIntake().isIndexingComplete.get(); }));
    ASSERT_TRUE(askInTurn(tryFile->chat(), { u"Who runs the sailing school? Is it Whitcombe?"_qs }, answerText))
        << tryFile->chat()->bubbles().last()->shownText().toStdString();
    EXPECT_FALSE(state->choices().privacyModeChosen());
    int answers = 0;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        answers += request.body.contains("\"stream\":true") ? 1 : 0;
        for (const char* personal : { "Eleanor", "Whitcombe", "900461" }) {
            EXPECT_FALSE(request.body.contains(personal))
                << personal << " left in clear: " << request.body.toStdString();
        }
    }
    EXPECT_EQ(answers, 1);
}

// Sources the user adds through the create page's sources sheet go to the brain's own indexing,
// not to the try-with-your-file run: once indexed, the ask page still opens its chat, and the
// question is answered from them.
TEST_F(OnboardingWindowTest, SourcesAddedThroughTheSheetOpenTheAskPagesChatOnceIndexed)
{
    const QString folder = home.filePath(u"Harbour"_qs);
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile note(folder + u"/keeper-notes.md"_qs);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("The lighthouse keeper measures the fog density every evening at dusk.\n");
    note.close();
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    auto* create = createPage(shell);
    ASSERT_NE(create, nullptr);
    corvane::onboarding::OnboardingState& state = *started;
    // What the sheet's "Add files or folders" does with the folder the user picks.
    ASSERT_TRUE(state.brain().ensureOnboardingBrainCreatedIfNeeded());
    BrainViewModel* controller = state.brain().brainController();
    ASSERT_NE(controller, nullptr);
    const IndexingStartOutcome indexing = QCoro::waitFor(controller->startIndexing({ folder }));
    ASSERT_EQ(indexing.kind, IndexingStartOutcome::Kind::Started);
    state.brain().refreshOnboardingSources();
    ASSERT_TRUE(processEventsUntil([&] { return create->createButton()->isEnabled(); }));
    auto* ask = askPageAfterCreating(shell, create, u"ask-after-sheet"_qs);
    ASSERT_NE(ask, nullptr);

    EXPECT_TRUE(processEventsUntil([&] { return ask->chat()->field()->isEnabled(); }))
        << "the chat stays closed: " << state.fileChat().chatEmptyState().title.toStdString();
    EXPECT_NE(state.fileChat().chatEmptyState().title, u"Your Brain is almost ready."_qs);
    ASSERT_TRUE(askInTurn(ask->chat(), { u"Who measures the fog?"_qs }, answerText));
    int answers = 0;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        if (request.body.contains("into their Duzev Arizi") && request.body.contains("Who measures the fog?")) {
            ++answers;
            EXPECT_TRUE(request.body.contains("fog density")) << "answered without the note";
        }
    }
    EXPECT_EQ(answers, 1);
}

// A web page added on the create page is one of the new brain's sources beside the file: the chat
// about the brain names both, the page by the name its record holds, and no path of the computer.
TEST_F(OnboardingWindowTest, TheChatAboutTheNewBrainNamesTheWebPageAddedBesideTheFile)
{
    test::ScriptedResponse tides;
    tides.headers = { { "Content-Type", "text/html; charset=utf-8" } };
    tides.body = "<html><head><title>Harbour Tide Tables</title></head><body>High tide at the north pier is at "
                 "seven in the morning and at half past seven in the evening.</body></html>";
    server.on("GET", QStringLiteral("/tides.html"), tides);
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    auto* create = createPageWithExampleFile(shell);
    ASSERT_NE(create, nullptr);
    const QString file = create->rowViews().first()->row().title;

    // The page holds a file now: its "Add web page" cell opens the web sources.
    corvane::ui::sources::AddWebViewNewUI* panel = webPagePanelOf(create);
    ASSERT_NE(panel, nullptr);
    QTest::keyClicks(panel->textArea(), server.url(QStringLiteral("/tides.html")).toString());
    ASSERT_TRUE(processEventsUntil([&] { return panel->mainButton()->isEnabled(); }));
    // The file's row reads "Indexed" before its run has written the brain and let go of it, and an
    // add asked for while a brain is held is refused with "please wait": on a loaded machine that
    // moment lasts long enough for a click to land in it.
    const IndexingHub& hub = *shell.delegate().environment().indexing->hub;
    ASSERT_TRUE(processEventsUntil([&] { return !hub.isAcquired(); }));
    const QPointer<corvane::ui::sources::AddWebViewNewUI> shown(panel);
    QTest::mouseClick(panel->mainButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        return create->rowViews().size() == 2 && create->rowViews().last()->statusShown() == u"Indexed"_qs
            && create->createButton()->isEnabled();
    })) << create->rowViews().size()
        << " rows; the panel says: " << (shown ? shown->errorLabel()->text().toStdString() : std::string("(closed)"));

    auto* ask = askPageAfterCreating(shell, create);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(askInTurn(ask->chat(), { u"When is high tide?"_qs }, answerText));
    QString system;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && request.body.contains("When is high tide?") && body["messages"].is_array()
            && body["messages"][0]["content"].is_string()) {
            const QString first = QString::fromStdString(body["messages"][0]["content"].get<std::string>());
            system = first.contains(u"into their Duzev Arizi"_qs) ? first : system;
        }
    }
    ASSERT_FALSE(system.isEmpty()) << "the question was not answered by the brain's chat";
    // The page was added by its address alone: it is named by the title it was fetched with.
    const QString page = QStringLiteral("Harbour Tide Tables");
    EXPECT_EQ(started->brain().onboardingSourceDisplayNames(), (QStringList { file, page }));
    const QString lead = u"The user has indexed 2 sources: "_qs + file + u", "_qs;
    const qsizetype at = system.indexOf(lead);
    ASSERT_GE(at, 0) << system.toStdString();
    const qsizetype end = system.indexOf(u" into their Duzev Arizi."_qs, at);
    ASSERT_GT(end, at + lead.size()) << "the page is named: " << system.toStdString();
    EXPECT_FALSE(system.contains(home.path())) << "no path of the computer leaves";
}

// A web page whose address gives no answer is not added: the page's panel stays, says why in the
// connection's words, and the brain counts one source as before; the page that answers then goes in.
TEST_F(OnboardingWindowTest, AWebPageThatDoesNotAnswerIsNotAddedAndThePanelSaysWhy)
{
    test::ScriptedResponse tides;
    tides.headers = { { "Content-Type", "text/html; charset=utf-8" } };
    tides.body = "<html><head><title>Harbour Tide Tables</title></head><body>High tide is at seven.</body></html>";
    server.on("GET", QStringLiteral("/tides.html"), tides);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    auto* create = createPageWithExampleFile(shell);
    ASSERT_NE(create, nullptr);
    QPointer<corvane::ui::sources::AddWebViewNewUI> panel = webPagePanelOf(create);
    ASSERT_TRUE(panel);
    // A port on this computer nothing listens on: the address gives no answer.
    quint16 closed = 0;
    {
        test::ScriptedServer gone;
        closed = quint16(gone.baseUrl().port());
    }
    const QString unanswered = QStringLiteral("http://127.0.0.1:%1/notes.html").arg(closed);
    QTest::keyClicks(panel->textArea(), unanswered);
    ASSERT_TRUE(processEventsUntil([&] { return panel->mainButton()->isEnabled(); }));
    const IndexingHub& hub = *shell.delegate().environment().indexing->hub;
    ASSERT_TRUE(processEventsUntil([&] { return !hub.isAcquired(); }));
    QTest::mouseClick(panel->mainButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !panel || !panel->errorLabel()->text().isEmpty(); }));
    ASSERT_TRUE(panel) << "the panel closed as if the page had been added";
    const QString said = panel->errorLabel()->text();
    EXPECT_TRUE(said.startsWith(u"Nothing was added. "_qs + unanswered + u" did not answer: "_qs))
        << said.toStdString();
    EXPECT_TRUE(panel->errorLabel()->isVisible());
    test::view_checks::checkedShot(panel->window(), onboardingArtifact(u"web-page-unanswered.png"_qs));
    test::view_checks::letTheLoopRun(300);
    EXPECT_EQ(create->rowViews().size(), 1) << "the page that did not answer is counted among the sources";

    // The page that answers goes in, and the panel closes.
    panel->textArea()->clear();
    QTest::keyClicks(panel->textArea(), server.url(QStringLiteral("/tides.html")).toString());
    ASSERT_TRUE(processEventsUntil([&] { return panel && panel->mainButton()->isEnabled(); }));
    QTest::mouseClick(panel->mainButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        return create->rowViews().size() == 2 && create->rowViews().last()->statusShown() == u"Indexed"_qs;
    })) << (panel ? panel->errorLabel()->text().toStdString() : std::string("(closed)"));
}

// The demo's conversation over three questions naming two people: each question carries the
// earlier turns once, as they were asked and answered, with the people as the same placeholders.
TEST_F(OnboardingWindowTest, TheDemoChatSendsEachEarlierTurnOnceWithItsPlaceholders)
{
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    auto* demo = demoPage(shell);
    ASSERT_NE(demo, nullptr);
    const QStringList questions { u"Who is Margaret Holloway?"_qs, u"And who is Daniel Okafor?"_qs,
        u"Does Margaret Holloway know Daniel Okafor?"_qs };
    ASSERT_TRUE(askInTurn(demo->chat(), questions, answerText));
    const auto sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(sent.size(), 3u);
    const nlohmann::json last = nlohmann::json::parse(sent.back().body.toStdString());
    QStringList turns;
    for (const nlohmann::json& message : last.at("messages")) {
        if (message.at("role") != "system") {
            turns << QString::fromStdString(
                message.at("role").get<std::string>() + ": " + message.at("content").get<std::string>());
        }
    }
    EXPECT_EQ(turns,
        (QStringList { u"user: Who is PERSON_1?"_qs, u"assistant: "_qs + answerText, u"user: And who is PERSON_2?"_qs,
            u"assistant: "_qs + answerText, u"user: Does PERSON_1 know PERSON_2?"_qs }));
}

// Over five questions the demo's conversation keeps the newest turn in view: each question sent
// scrolls the list to the bubbles it added, however many came before.
TEST_F(OnboardingWindowTest, TheDemoChatKeepsTheNewestTurnInViewOverFiveQuestions)
{
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    auto* demo = demoPage(shell);
    ASSERT_NE(demo, nullptr);
    OnboardingChatPanel* chat = demo->chat();
    for (int turn = 1; turn <= 5; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(askInTurn(chat, { u"Question number %1 about the proposal?"_qs.arg(turn) }, answerText));
        // The question just asked stands inside the list's view once the list has settled.
        ChatBubble* asked = nullptr;
        EXPECT_TRUE(processEventsUntil([&] {
            const QList<ChatBubble*> bubbles = chat->bubbles();
            asked = bubbles.size() >= 2 ? bubbles.at(bubbles.size() - 2) : nullptr;
            if (!asked || !asked->isVisible()) {
                return false;
            }
            const QWidget* viewport = chat->messageArea()->viewport();
            const int top = asked->mapTo(viewport, QPoint()).y();
            return top >= 0 && top + asked->height() <= viewport->height();
        })) << "the question just asked lies outside the conversation's view: at "
            << (asked ? asked->mapTo(chat->messageArea()->viewport(), QPoint()).y() : -1) << " of "
            << chat->messageArea()->viewport()->height() << ", scrolled "
            << chat->messageArea()->verticalScrollBar()->value() << " of "
            << chat->messageArea()->verticalScrollBar()->maximum();
    }
}

// The answer grows while it streams in, wrapping onto further lines in the narrow chat card: once
// it has come, the whole of it stands inside the chat's view, its last line not cut at the foot.
/// The controls at the foot of the page that the user cannot see whole in the onboarding window at
/// its default size and on a tall narrow screen's width, with a picture of each.
QStringList footersCut(QWidget* window, const QList<QWidget*>& footer, const QString& picture,
    const QList<QSize>& sizes = { QSize(1280, 720), QSize(960, 1040) })
{
    QStringList cut;
    for (const QSize size : sizes) {
        window->resize(size);
        test::view_checks::letTheLoopRun(80);
        test::view_checks::checkedShot(
            window, onboardingArtifact(picture + QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height())));
        for (QWidget* control : footer) {
            if (test::view_checks::visiblePart(control) != test::view_checks::inWindow(control)) {
                cut << QStringLiteral("%1 at %2x%3: %4")
                           .arg(control->accessibleName())
                           .arg(size.width())
                           .arg(size.height())
                           .arg(test::view_checks::describe(control));
            }
        }
    }
    return cut;
}

TEST_F(OnboardingWindowTest, TheFileChatShowsEachStreamedAnswerWholeInItsView)
{
    const QString file = home.filePath(u"lighthouse.txt"_qs);
    {
        QFile notes(file);
        ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
        notes.write("The lighthouse logbook lists every watch, its keeper and the weather at each change.\n");
    }
    const QStringList pieces { u"The logbook names the keeper of every watch, "_qs,
        u"the hour each one began and ended, "_qs, u"and the weather written down at every change of shift, "_qs,
        u"from the first storm of the winter to the last calm night of the spring."_qs };
    AppEnvironment configured = environment();
    answerChats(configured, false);
    // A role an earlier onboarding stored: this onboarding's first guess replaces it.
    configured.defaults->setValue(corvane::onboarding::OnboardingRole::userRoleKey, u"Writer"_qs);
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [pieces](const test::RecordedRequest& request) {
        if (!request.body.contains("\"stream\":true")) {
            return test::ScriptedResponse::chatCompletion("[]");
        }
        std::vector<QByteArray> chunks;
        for (const QString& piece : pieces) {
            nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", piece.toStdString() } } } } } } };
            chunks.push_back("data: " + QByteArray::fromStdString(delta.dump()) + "\n\n");
        }
        chunks.push_back("data: [DONE]\n\n");
        return test::ScriptedResponse::eventStream(chunks, std::chrono::milliseconds(30));
    });
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    auto* tryFile = tryPageAfterChoosingHybrid(shell);
    ASSERT_NE(tryFile, nullptr);
    ASSERT_NO_FATAL_FAILURE(dropOnTryPage(tryFile, file));
    ASSERT_TRUE(processEventsUntil([&] { return state->brain().fileIntake().isIndexingComplete.get(); }));

    OnboardingChatPanel* chat = tryFile->chat();
    const QWidget* viewport = chat->messageArea()->viewport();
    for (int turn = 1; turn <= 3; ++turn) {
        SCOPED_TRACE(turn);
        ASSERT_TRUE(askInTurn(chat,
            { (turn == 1 ? u"Is there a bug in the logbook, turn %1?"_qs : u"What does the logbook hold, turn %1?"_qs)
                    .arg(turn) },
            pieces.join(QString())));
        const KeyValueStore& defaults = *shell.delegate().environment().defaults;
        EXPECT_TRUE(processEventsUntil([&] {
            return defaults.stringValue(corvane::onboarding::OnboardingRole::userRoleKey) == u"Developer"_qs;
        })) << "the first question's guess replaces the earlier role and stands for the onboarding";
        test::view_checks::letTheLoopRun(300);
        ChatBubble* answer = chat->bubbles().last();
        const QRect placed(answer->mapTo(viewport, QPoint(0, 0)), answer->size());
        EXPECT_GT(placed.height(), 60) << "the answer wraps onto further lines";
        EXPECT_TRUE(viewport->rect().contains(placed))
            << "the answer lies at " << placed.top() << " to " << placed.bottom() << " in a view of "
            << viewport->height() << ", scrolled " << chat->messageArea()->verticalScrollBar()->value() << " of "
            << chat->messageArea()->verticalScrollBar()->maximum();
    }
    test::view_checks::checkedShot(onboardingWindow(shell), onboardingArtifact(u"file-chat-streamed.png"_qs));
    // The answers standing leave the page's footer in the window.
    const QStringList cut = footersCut(onboardingWindow(shell), { tryFile->nextButton(), tryFile->skipButton() },
        QStringLiteral("file-chat-answered"));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// The model's card over the columns (the private mode chosen, its model not on this computer yet)
// and answers standing in the chat of the ask page do not push its footer out of the window: Back
// and Finish setup show whole at the default size and at 960 pixels wide, with the card before
// anything is asked, with answers, and with both; the chat's list scrolls instead.
TEST_F(OnboardingWindowTest, TheAskPagesFooterStaysInTheWindowOnceAnswersStand)
{
    test::view_checks::ScreenOfSize screen;
    ASSERT_TRUE(screen.set(QSize(1920, 1200)));
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    auto* ask = askPageWithExampleBrain(shell);
    ASSERT_NE(ask, nullptr);
    using corvane::onboarding::OnboardingPrivacyMode;
    // The card over a chat with nothing asked yet: the empty state's words show in the list.
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
    ASSERT_TRUE(processEventsUntil([&] { return ask->progressBanner()->isVisible(); }));
    QStringList cut = footersCut(onboardingWindow(shell), { ask->backButton(), ask->finishButton() },
        QStringLiteral("ask-page-empty-with-card"));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    ASSERT_TRUE(processEventsUntil([&] { return !ask->progressBanner()->isVisible(); }));

    ASSERT_TRUE(askInTurn(ask->chat(),
        { u"What does the brain hold?"_qs, u"Which file says most?"_qs, u"What should I ask next?"_qs }, answerText));
    cut = footersCut(
        onboardingWindow(shell), { ask->backButton(), ask->finishButton() }, QStringLiteral("ask-page-answered"));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();

    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
    ASSERT_TRUE(processEventsUntil([&] { return ask->progressBanner()->isVisible(); }));
    EXPECT_EQ(ask->chat()->bubbles().size(), 6) << "the answers stand beside the card";
    cut = footersCut(onboardingWindow(shell), { ask->backButton(), ask->finishButton() },
        QStringLiteral("ask-page-answered-with-card"));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// The banner of a model that could not be set up stands over the ask page's chat: on a 720-pixel
// screen, less the window's title bar and a panel, Back and Finish setup stay whole in the window.
TEST_F(OnboardingWindowTest, TheAskPagesFooterStaysInTheWindowUnderAFailedModelsBanner)
{
    AppEnvironment e = environmentWithRuntime();
    QByteArray bytes;
    OfflineModel balanced;
    ASSERT_NO_FATAL_FAILURE(listTinyBalancedModel(*e.offline, bytes, balanced));
    server.respond("GET", QStringLiteral("/tiny.gguf"), [](const test::RecordedRequest&) {
        return test::ScriptedResponse::json(R"({"error":"The file is not available"})", 503);
    });
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(e));
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    auto* download = privateInstallWithExampleFile(shell);
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return download->retryButton()->isVisible(); }));
    clickOnboarding(download->goNowButton());
    auto* ask = reach<BoardingAskBrainNF>(shell);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(processEventsUntil([&] {
        return ask->progressBanner()->isVisible()
            && ask->bannerHeadline()->text() == QStringLiteral("Your offline model could not be loaded.");
    })) << ask->bannerHeadline()->text().toStdString();
    const QStringList cut = footersCut(onboardingWindow(shell), { ask->backButton(), ask->finishButton() },
        QStringLiteral("ask-page-model-failed"), { QSize(1280, 680), QSize(960, 1040) });
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

// A provider set up before the brain is built: the brain's files leave for no suggested questions
// while the user has not yet chosen on the privacy-mode page that answers may come from the cloud.
TEST_F(OnboardingWindowTest, TheNewBrainsFilesLeaveForNoQuestionsBeforeThePrivacyChoice)
{
    using corvane::onboarding::BoardingPageNFEnum;
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    state->navigation().currentPage.set(BoardingPageNFEnum::createBrainPage);
    auto* create = reach<BoardingcreateBrainView>(shell);
    ASSERT_NE(create, nullptr);
    clickWhenReady(create->sampleChips().at(0));
    clickWhenReady(create->addExamplesButton());
    ASSERT_TRUE(processEventsUntil([&] {
        return create->rowViews().size() == 1 && create->rowViews().first()->statusShown() == u"Indexed"_qs
            && create->createButton()->isEnabled();
    }));
    clickWhenReady(create->createButton());
    auto* tryFile = reach<BoardingTryWithFileNF>(shell);
    ASSERT_NE(tryFile, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return !state->fileChat().generatedQuestions.get().isEmpty(); }));
    clickWhenReady(tryFile->skipButton());
    auto* privacy = reach<BoardingPrivacyModeNF>(shell);
    ASSERT_NE(privacy, nullptr);
    test::view_checks::letTheLoopRun(300);
    for (const test::RecordedRequest& request : server.requests()) {
        EXPECT_FALSE(request.method == "POST" && request.path.startsWith(u"/v1/"_qs))
            << "before the privacy choice: " << request.path.toStdString() << " "
            << request.body.left(400).toStdString();
    }
}

// Private mode only preselected, no on-device model yet: the card beside the example file says
// its questions wait for the privacy choice and how to go on, not that a model nobody asked for is
// loading, and the questions made here from the file's name stand.
TEST_F(OnboardingWindowTest, TheTryWithFileCardSpeaksOfItsQuestionsWhilePrivateModeIsOnlyPreselected)
{
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environmentWithRuntime());
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->choices().selectedPrivacyMode.get(), corvane::onboarding::OnboardingPrivacyMode::privateMode);
    BoardingTryWithFileNF* tryFile = tryPageWithExampleFile(shell);
    ASSERT_NE(tryFile, nullptr);
    OnboardingChatPanel* chat = tryFile->chat();
    ASSERT_TRUE(processEventsUntil([&] { return chat->chips().size() == 4 && chat->chips().first()->isVisible(); }));
    EXPECT_FALSE(tryFile->chatVeil()->isVisible()) << "the card is live once its questions are stored";
    EXPECT_EQ(chat->emptyTitle()->text(), u"Your questions wait for your privacy choice"_qs);
    EXPECT_TRUE(chat->emptyBody()->text().contains(u"Press Next"_qs)) << chat->emptyBody()->text().toStdString();
    for (const QLabel* label : tryFile->findChildren<QLabel*>()) {
        EXPECT_FALSE(label->text().contains(u"still loading"_qs)) << label->text().toStdString();
    }
    EXPECT_EQ(state->modelChoice().localModelState(), OfflineModelState::notDownloaded) << "no model was asked for";
    EXPECT_TRUE(tryFile->skipButton()->isEnabled());
    ASSERT_TRUE(processEventsUntil([&] { return !tryFile->graphicsEffect(); })) << "the page settles in";
    test::view_checks::checkedShot(onboardingWindow(shell), onboardingArtifact(u"try-with-file-preselected.png"_qs));
}

/// Counts the paint events a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        count += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// The file page's drop zone pulses for as long as it waits for a folder. A frame of it repaints the
// drop zone and what lies under it, never the rest of the card: a card rendered and blurred whole
// for every frame kept a slow computer drawing, and the user's clicks and keys waited behind it.
// The card keeps its shadow.
TEST_F(OnboardingWindowTest, TheDropZonesPulseRepaintsTheDropZoneAloneOnACardThatKeepsItsShadow)
{
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    state->navigation().currentPage.set(corvane::onboarding::BoardingPageNFEnum::tryWithYourFilePage);
    BoardingTryWithFileNF* tryFile = reach<BoardingTryWithFileNF>(shell);
    ASSERT_NE(tryFile, nullptr);
    DropZone* zone = tryFile->dropZone();
    ASSERT_TRUE(processEventsUntil([&] { return zone->isVisible() && zone->isPulsing(); }));
    QLabel* title = nullptr;
    for (QLabel* label : tryFile->findChildren<QLabel*>()) {
        title = label->text() == u"Your Files. Real Answers."_qs ? label : title;
    }
    ASSERT_NE(title, nullptr);
    test::view_checks::letTheLoopRun(100);
    PaintCounter zonePaints(zone);
    PaintCounter titlePaints(title);
    PaintCounter skipPaints(tryFile->skipButton());
    PaintCounter chatPaints(tryFile->chat());
    ASSERT_TRUE(processEventsUntil([&] { return zonePaints.count >= 10; })) << "the drop zone pulses";
    EXPECT_EQ(titlePaints.count, 0) << "the heading was drawn again for the drop zone's pulse";
    EXPECT_EQ(skipPaints.count, 0) << "the Skip button was drawn again for the drop zone's pulse";
    EXPECT_EQ(chatPaints.count, 0) << "the chat card was drawn again for the drop zone's pulse";

    // Beside the card, over the window's background, its shadow: darker than the background
    // further out, and darker nearer the card.
    BoardingNewDesignNF* root = container(shell);
    ASSERT_NE(root->card(), nullptr);
    onboardingWindow(shell)->resize(1400, 800);
    ASSERT_TRUE(processEventsUntil([&] { return root->card()->geometry().left() >= 8; }))
        << "a wide window leaves room beside the card";
    const QImage drawn = root->grab().toImage();
    const QRect card = root->card()->geometry();
    const int y = card.center().y();
    const int background = qGray(onboardingColor(CorvaneTheme::Background::app()).rgb());
    const int near = qGray(drawn.pixel(card.left() - 2, y));
    const int further = qGray(drawn.pixel(card.left() - 8, y));
    EXPECT_LT(near, further) << "no shadow beside the card";
    EXPECT_LT(near, background);
    EXPECT_LE(further, background);
}

// Hybrid mode preselected on a computer without the on-device runtime, a cloud model chosen for the
// chat: before the user chose on the privacy-mode page, no question about the file is taken, so no
// passage of it leaves; the field keeps what was typed.
TEST_F(OnboardingWindowTest, TheTryWithFileCardSendsNoFileTextBeforeThePrivacyChoice)
{
    AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
    machine.chatEndpoints = { { AIProviderEnum::openAI, server.url(QStringLiteral("/v1/chat/completions")) } };
    AppEnvironment configured = AppEnvironment::compose(std::move(machine));
    configured.defaults->setValue(corvane::onboarding::testimonialsHostKey, server.baseUrl().toString());
    server.on("POST", QStringLiteral("/v1/chat/completions"), test::ScriptedResponse::eventStream(answerChunks()));
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, configured.platform.secrets.get(), configured.synced.get());
    ASSERT_TRUE(async_test::awaitResult(connections.saveSelection(
        ProviderMeta { QString(), QStringLiteral("sk-saved") }, aiProvider::rawValue(AIProviderEnum::openAI))));
    FeatureModelStorage(*configured.synced, configured.defaults.get(), false)
        .saveSelection({ aiProvider::rawValue(AIProviderEnum::openAI), QStringLiteral("gpt-4o") },
            DataSensitivityStore::chatFeature);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->choices().selectedPrivacyMode.get(), corvane::onboarding::OnboardingPrivacyMode::hybrid);
    BoardingTryWithFileNF* tryFile = tryPageWithExampleFile(shell);
    ASSERT_NE(tryFile, nullptr);
    OnboardingChatPanel* chat = tryFile->chat();
    ASSERT_TRUE(processEventsUntil([&] { return chat->chips().size() == 4 && chat->chips().first()->isVisible(); }));
    ASSERT_TRUE(processEventsUntil([&] { return state->brain().fileIntake().isIndexingComplete.get(); }));
    chat->field()->setText(u"What does the example say?"_qs);
    QTest::mouseClick(chat->sendButton(), Qt::LeftButton, {}, chat->sendButton()->rect().center());
    QTest::mouseClick(chat->chips().first(), Qt::LeftButton, {}, chat->chips().first()->rect().center());
    test::view_checks::letTheLoopRun(300);
    EXPECT_TRUE(chat->bubbles().isEmpty());
    EXPECT_EQ(chat->field()->text(), u"What does the example say?"_qs);
    // The card says why nothing answers yet, and Next leads on to the choice it waits for.
    EXPECT_TRUE(chat->emptyTitle()->text().contains(u"privacy choice"_qs)) << chat->emptyTitle()->text().toStdString();
    EXPECT_TRUE(tryFile->nextButton()->isEnabled());
    // (The embedding service is probed with the program's own words; no model is asked anything.)
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        ADD_FAILURE() << "before the privacy choice: " << request.body.left(400).toStdString();
    }
}

// The brain chat's first answer fails on a model the user's server no longer has; the user picks
// another model for the chat and the next question is answered by it.
TEST_F(OnboardingWindowTest, AModelChosenAfterAFailedBrainAnswerAnswersTheNextQuestion)
{
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), withAGoneChatModel());
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    auto* ask = askPageWithExampleBrain(shell);
    ASSERT_NE(ask, nullptr);

    const auto askAndWait = [&](const QString& question) -> ChatBubble* {
        const qsizetype shown = ask->chat()->bubbles().size();
        processEventsUntil([&] { return ask->chat()->field()->isEnabled(); });
        ask->chat()->field()->setText(question);
        clickOnboarding(ask->chat()->sendButton());
        ChatBubble* answer = nullptr;
        processEventsUntil([&] {
            answer = ask->chat()->bubbles().size() == shown + 2 ? ask->chat()->bubbles().last() : nullptr;
            return answer && (answer->shownText() == answerText || answer->setupButton()->isVisible());
        });
        return answer;
    };
    ChatBubble* failed = askAndWait(QStringLiteral("What is in the file?"));
    ASSERT_NE(failed, nullptr);
    EXPECT_TRUE(failed->setupButton()->isVisible());

    chooseChatModel(shell.delegate().environment(), QStringLiteral("local-model"));
    ChatBubble* answer = askAndWait(QStringLiteral("And now?"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->shownText(), answerText);
    EXPECT_FALSE(answer->setupButton()->isVisible());
}

// The demo's answer failed before the user set up a model; the new brain's answer, later, came:
// the closing page goes by that later answer and says the program is ready, not "not set up yet".
TEST_F(OnboardingWindowTest, AnAnswerFromTheNewBrainAfterAFailedDemoAnswerLeavesTheClosingPageReady)
{
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), withAGoneChatModel());
    corvane::onboarding::OnboardingState* started = nullptr;
    ASSERT_NO_FATAL_FAILURE(startWithAFailedDemoAnswer(shell, started));

    chooseChatModel(shell.delegate().environment(), QStringLiteral("local-model"));
    auto* ask = askPageWithExampleBrain(shell);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return ask->chat()->field()->isEnabled(); }));
    const qsizetype shown = ask->chat()->bubbles().size();
    ask->chat()->field()->setText(QStringLiteral("What is in the file?"));
    clickOnboarding(ask->chat()->sendButton());
    ASSERT_TRUE(processEventsUntil([&] {
        return ask->chat()->bubbles().size() == shown + 2 && ask->chat()->bubbles().last()->shownText() == answerText;
    }));

    started->navigation().currentPage.set(corvane::onboarding::BoardingPageNFEnum::completionPage);
    auto* completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(completion->headline()->text().toStdString(), "Corvane ready to serve");
    EXPECT_FALSE(completion->notSetUpLabel()->isVisible()) << completion->notSetUpLabel()->text().toStdString();
    EXPECT_FALSE(completion->setupButton()->isVisible());
}

// The demo's answer failed on a model that is gone; the user then set up another one and went on
// without asking again: the closing page reads the set-up as it is now, not the old failure.
TEST_F(OnboardingWindowTest, AProviderSetUpAfterAFailedAnswerLeavesTheClosingPageReadyWithoutAnotherAnswer)
{
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), withAGoneChatModel());
    corvane::onboarding::OnboardingState* started = nullptr;
    ASSERT_NO_FATAL_FAILURE(startWithAFailedDemoAnswer(shell, started));

    started->navigation().currentPage.set(corvane::onboarding::BoardingPageNFEnum::completionPage);
    auto* completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    EXPECT_TRUE(completion->notSetUpLabel()->isVisible()) << "nothing was set up yet";
    EXPECT_TRUE(completion->notSetUpLabel()->text().contains(u"The model does not exist"_qs))
        << completion->notSetUpLabel()->text().toStdString();

    chooseChatModel(shell.delegate().environment(), QStringLiteral("local-model"));
    started->navigation().currentPage.set(corvane::onboarding::BoardingPageNFEnum::seeInActionPage);
    ASSERT_NE(reach<BoardingSeeInActionNF>(shell), nullptr);
    started->navigation().currentPage.set(corvane::onboarding::BoardingPageNFEnum::completionPage);
    completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(completion->headline()->text().toStdString(), "Corvane ready to serve");
    EXPECT_FALSE(completion->notSetUpLabel()->isVisible()) << completion->notSetUpLabel()->text().toStdString();
    EXPECT_FALSE(completion->setupButton()->isVisible());
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/chat/completions"))) {
        EXPECT_FALSE(request.body.contains("local-model")) << "no answer came after the failed one";
    }
}

// Where the desktop has no status area (as on the offscreen display), the first launch shows the
// onboarding alone; closed before its end, it gives way to the main window so that the program
// stays reachable.
TEST_F(OnboardingWindowTest, WithoutAStatusAreaTheMainWindowWaitsForTheOnboarding)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    Program shell(*application, environment());
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && shell.shell().statusBar(); }));
    ASSERT_FALSE(shell.shell().statusBar()->isTrayAvailable());
    QTest::qWait(300);
    EXPECT_TRUE(onboardingWindow(shell)->isVisible());
    EXPECT_FALSE(shell.shell().windows().isWindowVisible(WindowSlots::mainWindow));

    onboardingWindow(shell)->close();
    ASSERT_TRUE(processEventsUntil([&] { return shell.shell().windows().isWindowVisible(WindowSlots::mainWindow); }));
}

// A welcome left open behind other work, minimised or hidden, costs the program nothing: its
// reveal loop stands still until the window shows again.
TEST_F(OnboardingWindowTest, TheWelcomesRevealStandsStillWhileItsWindowIsMinimisedOrHidden)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    Program shell(*application, environment());
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    QWidget* window = onboardingWindow(shell);
    auto* welcome = currentPage<BoardingWelcomPageNF>(shell);
    ASSERT_TRUE(processEventsUntil([&] { return welcome->step() != 0; })) << "a shown welcome reveals its tokens";

    const std::function<void()> putAway[] = { [&] { window->showMinimized(); },
        [&] {
            window->hide();
        } };
    for (const std::function<void()>& away : putAway) {
        away();
        QApplication::processEvents();
        EXPECT_FALSE(welcome->isLoopRunning());
        const int step = welcome->step();
        QTest::qWait(3 * BoardingWelcomPageNF::tickMs);
        EXPECT_EQ(welcome->step(), step);

        window->showNormal();
        const int shownAt = welcome->step();
        ASSERT_TRUE(processEventsUntil([&] { return welcome->step() != shownAt; })) << "shown again, it goes on";
    }
}

TEST_F(OnboardingWindowTest, TheOnboardingReminderOpensTheDemoVideosAtTheStoredStepAndSkipAllClosesThem)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    AppEnvironment e = environment();
    e.defaults->setValue(u"alreadyInstalled"_qs, true);
    e.defaults->setValue(corvane::onboarding::classic::OnboardingVM::currentStepKey, 2);
    Program shell(*application, std::move(e));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    shell.shell().start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    NotificationResponder* responder = shell.delegate().notificationResponder();
    ASSERT_NE(responder, nullptr);
    // What a click on the onboarding reminder sends.
    Q_EMIT responder->onboardingSeriesRequested(-1);
    QWidget* window = shell.shell().windows().window(onboardingVideosWindowSlot);
    ASSERT_NE(window, nullptr);
    auto* caller = window->findChild<onboarding::classic::OnboardingDemoVideoViewCaller*>();
    ASSERT_NE(caller, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return window->isVisible(); }));
    onboarding::classic::OnboardingDemoVideoView* page = caller->page();
    EXPECT_EQ(page->centerTitle()->text(), u"Smart reply"_qs) << "the series goes on where the user left it";
    EXPECT_EQ(page->percentLabel()->text(), u"75 %"_qs);
    EXPECT_EQ(page->size(), QSize(960, 660));
    test::view_checks::checkedShot(window, onboardingArtifact(QStringLiteral("demo-videos-window.png")));
    clickOnboarding(page->skipAllButton());
    ASSERT_TRUE(
        processEventsUntil([&] { return !shell.shell().windows().isWindowVisible(onboardingVideosWindowSlot); }));
}

TEST_F(OnboardingWindowTest, ALaterLaunchOpensNoOnboarding)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    AppEnvironment e = environment();
    e.defaults->setValue(u"alreadyInstalled"_qs, true);
    Program shell(*application, std::move(e));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    QSignalSpy jobs(&shell.delegate(), &AppDelegate::launchJobsFinished);
    shell.shell().start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
    // The program opens as it always did: the main window when asked, and no onboarding.
    shell.shell().showMainWindow();
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* main = shell.shell().windows().window(WindowSlots::mainWindow);
        return main && main->isVisible() && main->findChild<LumenoMainView*>();
    }));
    EXPECT_EQ(onboardingWindow(shell), nullptr);
}

// The try-with-file page leads back to the page the brain was built on, which still shows it, and
// on again from there.
TEST_F(OnboardingWindowTest, TheTryWithFilePageGoesBackToTheBuildPage)
{
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    corvane::onboarding::OnboardingState* state = startFirstLaunch(shell);
    ASSERT_NE(state, nullptr);
    BoardingTryWithFileNF* tryFile = tryPageWithExampleFile(shell);
    ASSERT_NE(tryFile, nullptr);
    ASSERT_NE(tryFile->backButton(), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return tryFile->backButton()->isVisible(); }));
    EXPECT_EQ(tryFile->backButton()->text(), u"Back"_qs);
    test::view_checks::checkedShot(onboardingWindow(shell), onboardingArtifact(u"try-with-file-back.png"_qs));

    clickOnboarding(tryFile->backButton());
    auto* create = reach<BoardingcreateBrainView>(shell);
    ASSERT_NE(create, nullptr) << "Back led nowhere";
    EXPECT_EQ(state->navigation().currentPage.get(), corvane::onboarding::BoardingPageNFEnum::createBrainPage);
    ASSERT_TRUE(processEventsUntil([&] { return create->createButton()->isVisible(); }));
    clickWhenReady(create->createButton());
    EXPECT_NE(reach<BoardingTryWithFileNF>(shell), nullptr) << "the build page does not lead on again";
}

} // namespace ui_shell_onboarding_window_test
} // namespace corvane::ui
