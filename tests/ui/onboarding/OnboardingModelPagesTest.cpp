/*
 * Tests the onboarding pages that choose between private and hybrid mode, check the device, and
 * pick and download a local model. The fake host, free space and model runtime are set before
 * openOn builds a state and container; clicks then lead from page to page, and the runtime is
 * moved by hand to play a download. Pages may change through the event loop, so tests wait for a
 * text, a tint or a page instead of reading it at once. A page pointer is good only while its page
 * lasts and is fetched again after navigation.
 */
#include "OnboardingContainerFixture.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ui/onboarding/BoardingChoicePages.h"
#include "ui/onboarding/BoardingModelPages.h"
#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/onboarding/kit/OnboardingKit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QSet>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::ui;
using namespace corvane::ui::onboarding;
using namespace corvane::ui::onboarding::testing;

namespace {

using enum BoardingPageNFEnum;

using OnboardingModelPagesTest = OnboardingContainerTest;

TEST_F(OnboardingModelPagesTest, PrivacyPageWarnsAndGoesHybridWithoutAnEngine)
{
    openOn(privacyModePage);
    auto* privacy = page<BoardingPrivacyModeNF>();
    ASSERT_NE(privacy, nullptr);
    // The host does not support private mode unless a test says so, and the page then opens with
    // hybrid chosen.
    EXPECT_TRUE(privacy->card(OnboardingPrivacyMode::hybrid)->isSelectedLook());
    EXPECT_EQ(privacy->badge(OnboardingPrivacyMode::hybrid), u"Flexible"_qs);
    EXPECT_EQ(privacy->badge(OnboardingPrivacyMode::privateMode), QString()) << "only the selected card has a badge";
    EXPECT_EQ(privacy->panelIcon(), u"network"_qs);
    EXPECT_EQ(privacy->continueButton()->text(), u"Continue"_qs);

    clickShown(privacy->card(OnboardingPrivacyMode::privateMode));
    EXPECT_TRUE(privacy->isWarningShown());
    EXPECT_EQ(privacy->badge(OnboardingPrivacyMode::privateMode), u"Recommended"_qs);
    EXPECT_EQ(privacy->continueButton()->text(), u"Continue with Hybrid"_qs);
    screenshot(u"privacy-mode-warning"_qs);
    clickShown(privacy->card(OnboardingPrivacyMode::hybrid));
    EXPECT_FALSE(privacy->isWarningShown());
    EXPECT_EQ(privacy->continueButton()->text(), u"Continue"_qs);
    // Private is chosen again on purpose. Continue must still end in hybrid, as its label says, so
    // the stored mode differs from the highlighted card.
    clickShown(privacy->card(OnboardingPrivacyMode::privateMode));

    clickShown(privacy->continueButton());
    EXPECT_EQ(state->choices().selectedPrivacyMode.get(), OnboardingPrivacyMode::hybrid);
    EXPECT_EQ(state->navigation().currentPage.get(), askBrainPage);
    // Opens a separate storage over the same stores, so the check reads what was written and not
    // what the page holds in memory. A value for the chat feature shows that choosing hybrid also
    // filled in its model.
    EXPECT_EQ(FeatureModelStorage(stores.synced, stores.defaults.get(), false)
                  .getSelection(DataSensitivityStore::chatFeature)
                  .has_value(),
        true)
        << "hybrid defaults were stored";
}

TEST_F(OnboardingModelPagesTest, EveryPageHasAViewOfItsOwnInItsLayer)
{
    QSet<QString> kinds;
    for (BoardingPageNFEnum shown : allOnboardingPages()) {
        SCOPED_TRACE(rawValue(shown));
        openOn(shown);
        QWidget* view = container->currentPageView();
        ASSERT_NE(view, nullptr);
        // Collects class names in a set, where two pages sharing a view class count once and make
        // the total too small. A view class without Q_OBJECT reports its base class's name, so it
        // could fail here too.
        kinds.insert(QString::fromLatin1(view->metaObject()->className()));
        // Card pages sit on the white card; the others fill the window.
        const bool onCard = onboardingPageLink(shown).layer == OnboardingPageLayer::card;
        // A page on the card has the card layer between itself and the container, while a full
        // window page is a direct child of the container.
        EXPECT_EQ(view->parentWidget() != container.get(), onCard);
    }
    EXPECT_EQ(kinds.size(), allOnboardingPages().size()) << "no page stands in for another";
}

TEST_F(OnboardingModelPagesTest, AChosenCardChangesColourOverAFifthOfASecond)
{
    openOn(privacyModePage);
    auto* privacy = page<BoardingPrivacyModeNF>();
    ASSERT_NE(privacy, nullptr);
    ChoiceCard* hybrid = privacy->card(OnboardingPrivacyMode::hybrid);
    ChoiceCard* onDevice = privacy->card(OnboardingPrivacyMode::privateMode);
    EXPECT_EQ(hybrid->selectionProgress(), 1.0) << "the page opens with its choice drawn, not animated";
    EXPECT_EQ(onDevice->selectionProgress(), 0.0);

    QElapsedTimer clock;
    // Started before the click, so the measured time covers the whole animation. The check further
    // down allows 20 ms less than the 200 ms to absorb timer rounding.
    clock.start();
    clickShown(onDevice);
    EXPECT_TRUE(onDevice->isSelectedLook());
    EXPECT_LT(onDevice->selectionProgress(), 1.0) << "the new choice is not drawn at once";
    EXPECT_GT(hybrid->selectionProgress(), 0.0) << "nor is the old one let go at once";
    // The condition runs repeatedly while events are processed, and this flag remembers whether
    // any run saw the new card strictly between 0 and 1. A jump from 0 to 1 would satisfy the end
    // condition but leave it false.
    bool between = false;
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        between = between || (onDevice->selectionProgress() > 0.0 && onDevice->selectionProgress() < 1.0);
        return onDevice->selectionProgress() == 1.0 && hybrid->selectionProgress() == 0.0;
    }));
    EXPECT_TRUE(between) << "the colours pass through the way between";
    EXPECT_GE(clock.elapsed(), ChoiceCard::selectionDurationMs - 20);
    EXPECT_EQ(ChoiceCard::selectionDurationMs, 200);

    // Chosen back before the change has ended: it turns from where it was, and ends there.
    clickShown(hybrid);
    // No events are processed between these clicks by the test, so each one interrupts the change
    // before it. The last click decides: hybrid must reach 1 and the other card return to 0.
    clickShown(onDevice);
    clickShown(hybrid);
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return hybrid->selectionProgress() == 1.0 && onDevice->selectionProgress() == 0.0; }));
}

TEST_F(OnboardingModelPagesTest, PrivacyPageOnACapableMachineLeadsToTheDeviceCheck)
{
    // Has to be set before openOn, since the page picks its first choice when it opens. Private is
    // then preselected without a warning, and Continue keeps it instead of falling back to hybrid.
    stores.host.privateModeSupported = true;
    openOn(privacyModePage);
    auto* privacy = page<BoardingPrivacyModeNF>();
    EXPECT_TRUE(privacy->card(OnboardingPrivacyMode::privateMode)->isSelectedLook());
    EXPECT_FALSE(privacy->isWarningShown());
    EXPECT_EQ(privacy->panelIcon(), u"desktopcomputer"_qs);
    screenshot(u"privacy-mode"_qs);
    clickShown(privacy->continueButton());
    auto* device = waitForPage<BoardingDeviceCheckNF>();
    // waitForPage reports a timeout as a failure and then returns null, so the pointer is checked
    // before it is used.
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(state->choices().selectedPrivacyMode.get(), OnboardingPrivacyMode::privateMode);
}

TEST_F(OnboardingModelPagesTest, DeviceCheckMeasuresOnShowAndTintsLowStorage)
{
    stores.host.privateModeSupported = true;
    stores.freeBytes = 100'000'000'000LL;
    openOn(deviceCheckPage);
    auto* device = page<BoardingDeviceCheckNF>();
    ASSERT_NE(device, nullptr);
    ASSERT_EQ(device->rows().size(), 4);
    OnboardingMetricBarRow* storage = device->rows()[2];
    // Kept for comparison, so the test need not know which warning colour the row takes when space
    // runs low.
    const QColor healthy = storage->tint();
    // Far more space than needed still gives exactly 1; the bar does not run past its end.
    EXPECT_DOUBLE_EQ(storage->progress(), 1.0);
    EXPECT_EQ(device->headline()->text(), u"This computer is best paired with Qwen 3.5 2B."_qs);
    screenshot(u"device-check"_qs);

    // Space runs out: the next showing measures again and the bar turns to a warning.
    stores.freeBytes = 1'000'000'000;
    device->hide();
    device->show();
    ASSERT_TRUE(waitUntil([&] { return storage->tint() != healthy; }));
    // 1 / 3.2 is 0.3125, so with this model the bar is full at 3.2 billion free bytes and 1
    // billion fills less than a third.
    EXPECT_DOUBLE_EQ(storage->progress(), 0.3125);
    // Even a small share must give a fill at least 18 wide, so the bar stays visible.
    EXPECT_GE(OnboardingMetricBarRow::fillWidth(storage->trackRect().width(), 0.2), 18);
    EXPECT_EQ(device->rows()[0]->tint(), onboardingColor(CorvaneTheme::Primary::p500())) << "the others keep theirs";

    clickShown(device->chooseButton());
    EXPECT_NE(waitForPage<BoardingLocalModelChoiceNF>(), nullptr);
}

TEST_F(OnboardingModelPagesTest, ModelChoiceMovesTheHighlightAndInstallsTheChosenModel)
{
    stores.host.privateModeSupported = true;
    // The second argument is the machine's memory in GiB. With 8 the first and smallest model is
    // recommended and preselected; the device check above, opened with the default 16, names Qwen
    // 3.5 2B.
    openOn(localModelChoicePage, 8);
    auto* choice = page<BoardingLocalModelChoiceNF>();
    ASSERT_NE(choice, nullptr);
    ASSERT_EQ(choice->cardModelIds(), (QStringList { u"llama3.2:1b"_qs, u"qwen3.5:2b"_qs, u"qwen3:4b"_qs }));
    EXPECT_TRUE(choice->isRecommendedShown(0));
    EXPECT_FALSE(choice->isRecommendedShown(1));
    EXPECT_TRUE(choice->cards()[0]->isSelectedLook());
    // Sizes below a gigabyte are given in MB, larger ones in GB with one decimal.
    EXPECT_EQ(choice->sizeText(0), u"800 MB"_qs);
    EXPECT_EQ(choice->sizeText(2), u"2.5 GB"_qs);
    screenshot(u"local-model-choice"_qs);

    clickShown(choice->cards()[2]);
    EXPECT_TRUE(choice->cards()[2]->isSelectedLook());
    EXPECT_FALSE(choice->cards()[0]->isSelectedLook());
    EXPECT_TRUE(stores.models.loads.isEmpty()) << "choosing downloads nothing";

    // An id that matches no card leaves nothing to install, so the button is disabled. Clicking a
    // card puts a known id back and enables it again.
    state->modelChoice().selectedLocalModelId.set(u"no-such-model"_qs);
    EXPECT_FALSE(choice->installButton()->isEnabled());
    clickShown(choice->cards()[1]);
    ASSERT_TRUE(choice->installButton()->isEnabled());
    clickShown(choice->installButton());
    EXPECT_NE(waitForPage<BoardingLocalModelDownloadNF>(), nullptr);
    // The third card was highlighted earlier, but only the model chosen when Install was pressed
    // is loaded.
    EXPECT_EQ(stores.models.loads, QStringList { u"qwen3.5:2b"_qs });
}

TEST_F(OnboardingModelPagesTest, DownloadPageFollowsTheRuntimeAndLoadsOnceAcrossVisits)
{
    stores.host.privateModeSupported = true;
    openOn(localModelChoicePage);
    clickShown(page<BoardingLocalModelChoiceNF>()->installButton());
    auto* download = waitForPage<BoardingLocalModelDownloadNF>();
    ASSERT_NE(download, nullptr);
    ASSERT_TRUE(waitUntil([&] { return download->statusLine()->text().contains(u"on-device engine"_qs); }));
    EXPECT_EQ(download->title()->text(), u"Qwen 3.5 2B"_qs);
    EXPECT_TRUE(download->goNowButton()->isVisible());
    EXPECT_EQ(download->primaryButton()->text(), u"Keep going"_qs);
    // The bar already stands at 0.12 while the engine is being prepared, before the runtime has
    // given any transfer figures.
    EXPECT_DOUBLE_EQ(download->bar()->progress(), 0.12);

    // Half of 1.6 billion bytes has arrived, with 59 seconds left. The page turns this into "800
    // MB of 1.6 GB" and "ETA 59s", counting in decimal units.
    OfflineDownloadProgress transfer { u"qwen3.5:2b"_qs, 1'600'000'000, 800'000'000, 0.5, 1, 59 };
    // The figures go in before the state changes to loading, so they are there when the page
    // reacts to the change.
    stores.models.downloads.insert(u"qwen3.5:2b"_qs, transfer);
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::loading);
    ASSERT_TRUE(waitUntil([&] { return download->footnote()->text() == u"ETA 59s"_qs; }));
    EXPECT_EQ(download->progressLine()->text(), u"800 MB of 1.6 GB"_qs);
    screenshot(u"local-model-download"_qs);

    // Back and Install again: asked to prepare twice, loaded once.
    clickShown(download->backButton());
    auto* choice = waitForPage<BoardingLocalModelChoiceNF>();
    clickShown(choice->installButton());
    download = waitForPage<BoardingLocalModelDownloadNF>();
    // Gives a second load time to start if the new visit asked for one. The count stays at 1
    // because the model is already loading.
    QApplication::processEvents();
    EXPECT_EQ(stores.models.loads.size(), 1);
    // Takes the transfer figures away before the model counts as loaded, so the finished page
    // rests on the state alone.
    stores.models.downloads.clear();

    // Loaded while shown: the page changes without a click.
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::loaded);
    ASSERT_TRUE(waitUntil([&] { return download->primaryButton()->text() == u"Ask your Brain"_qs; }));
    EXPECT_FALSE(download->goNowButton()->isVisible());
    EXPECT_EQ(download->footnote()->text(), u"Ready"_qs);
    clickShown(download->primaryButton());
    EXPECT_EQ(state->navigation().currentPage.get(), askBrainPage);
}

TEST_F(OnboardingModelPagesTest, DownloadPageShowsAFailureAndStillLetsTheUserGoOn)
{
    stores.host.privateModeSupported = true;
    // Starts from an earlier failure, written directly to the fake's states before the page
    // exists. The page is opened without passing through Install, so the load request can only
    // come from showing it.
    stores.models.states.insert(u"qwen3.5:2b"_qs, OfflineModelState::error);
    openOn(localModelDownloadPage);
    auto* download = page<BoardingLocalModelDownloadNF>();
    ASSERT_TRUE(waitUntil([&] { return !stores.models.loads.isEmpty(); })) << "showing asks for a new load";
    // Fails the new attempt as well. Waiting for the load request first makes sure that the retry
    // took place, so the message below does not merely reflect the old failure.
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::error);
    ASSERT_TRUE(waitUntil([&] {
        return download->statusLine()->text()
            == u"This model could not be set up. You can retry from setup or change models."_qs;
    }));
    EXPECT_DOUBLE_EQ(download->bar()->progress(), 0.0);
    // The failure does not block the way: this button leads on to the same page that a finished
    // download does.
    clickShown(download->goNowButton());
    EXPECT_EQ(state->navigation().currentPage.get(), askBrainPage);
}

TEST_F(OnboardingModelPagesTest, OnAShortScreenTheFooterStaysInViewAndTheBlocksScroll)
{
    stores.host.privateModeSupported = true;
    for (const BoardingPageNFEnum shown : { privacyModePage, deviceCheckPage, localModelDownloadPage }) {
        SCOPED_TRACE(rawValue(shown));
        openOn(shown, 16, QSize(1280, 560));
        // Runs the layouts requested by opening at this height, so the position measured below is
        // the final one.
        QApplication::processEvents();
        const QList<OnboardingPrimaryCTA*> primaries
            = container->currentPageView()->findChildren<OnboardingPrimaryCTA*>();
        ASSERT_FALSE(primaries.isEmpty());
        // A page may hold several of these buttons; the last one found is taken as the footer's.
        // The list must not be empty, as back() needs an element.
        OnboardingPrimaryCTA* primary = primaries.back();
        ASSERT_TRUE(primary->isVisible());
        // The button's position is relative to its own parent, so it is mapped to the container
        // before the two rectangles are compared. A footer that scrolled with the blocks could end
        // up below 560 and fail.
        const QRect onScreen(primary->mapTo(container.get(), QPoint(0, 0)), primary->size());
        EXPECT_TRUE(container->rect().contains(onScreen)) << "the footer's button is inside the window";
    }
    // The container of the last pass is still open, so the picture shows the download page.
    screenshot(u"short-screen-download"_qs);
}

} // namespace
