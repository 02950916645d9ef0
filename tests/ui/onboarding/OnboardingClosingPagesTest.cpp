/*
 * Walks the last pages of the onboarding container: the introduction cards, the access and browser
 * permission pages, and the completion page. Each container test sets up the fake stores, calls
 * openOn to build a new state and container on one page, then clicks and reads the page reached,
 * the stored settings, the host calls and the events. Settings made before openOn decide how a
 * page opens; later changes need a click or a change notice to show. The widgets belong to the
 * current container, so pointers to them end with the next openOn.
 */
#include "OnboardingContainerFixture.h"

#include "ui/onboarding/BoardingChoicePages.h"
#include "ui/onboarding/BoardingClosingPages.h"
#include "ui/onboarding/kit/BoardingButtons.h"
#include "ui/onboarding/kit/OnboardingKit.h"

#include <QApplication>
#include <QLabel>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::ui;
using namespace corvane::ui::onboarding;
using namespace corvane::ui::onboarding::testing;

namespace {

using enum BoardingPageNFEnum;

using OnboardingClosingPagesTest = OnboardingContainerTest;

TEST_F(OnboardingClosingPagesTest, MeetPageCardsShareTheRowAndReadAsOne)
{
    openOn(meetDuzevAriziPage);
    auto* meet = page<BoardingMeetDuzevAriziNF>();
    ASSERT_NE(meet, nullptr);
    ASSERT_EQ(meet->cards().size(), 3);
    // The card's separate texts are joined into one accessible name, so a screen reader announces
    // the card as a whole.
    EXPECT_EQ(meet->cards()[1]->accessibleName(),
        u"Indexed on this computer, Stays local, Processing happens on your device, not the cloud."_qs);
    for (const QSize size : { QSize(1280, 720), QSize(900, 700) }) {
        SCOPED_TRACE(size.width());
        container->resize(size);
        QApplication::processEvents();
        for (QWidget* card : meet->cards()) {
            EXPECT_EQ(card->height(), 280);
            // A row that does not divide by three leaves pixels over, so equal cards may differ by
            // one: a width of 1000 gives 334, 333 and 333.
            EXPECT_LE(std::abs(card->width() - meet->cards()[0]->width()), 1);
        }
    }
    EXPECT_EQ(meet->banner()->icon(), u"checkmark.shield.fill"_qs) << "redaction is on";
    container->resize(1280, 720);
    screenshot(u"meet"_qs);
    clickShown(meet->continueButton());
    EXPECT_EQ(state->navigation().currentPage.get(), userRolePage);
}

TEST_F(OnboardingClosingPagesTest, MeetPageClaimsRedactionOnlyWhileItRuns)
{
    // Lowers the sensitivity before the page opens. With the default level the banner shows the
    // shield and this warning icon does not appear, as the previous test checks.
    stores.sensitivity.apply(DataSensitivityLevel::general, u"preferences"_qs);
    openOn(meetDuzevAriziPage);
    EXPECT_EQ(page<BoardingMeetDuzevAriziNF>()->banner()->icon(), u"exclamationmark.triangle.fill"_qs);
    EXPECT_FALSE(page<BoardingMeetDuzevAriziNF>()->banner()->textLabel()->text().contains(u"is redacted"_qs));
}

TEST_F(OnboardingClosingPagesTest, AccessPagePromptsOnlyOnClickAndExplainsWhereNoSettingsOpen)
{
    openOn(superCommandPage);
    auto* access = page<BoardingTextAndImageViewNF>();
    ASSERT_NE(access, nullptr);
    EXPECT_EQ(access->caption()->text(), u"Step 12 of 14"_qs);
    BoardingPrimaryButton* primary = access->bottomView()->primaryButton();
    EXPECT_EQ(primary->text(), u"Turn On Access"_qs);
    // Ten widths from 1280 down to 1190, each with a refresh and a run of the event loop, stand
    // for repeated layout. A permission request made from layout or refresh would raise the count
    // above 0.
    for (int pass = 0; pass < 10; ++pass) {
        container->resize(1280 - pass * 10, 720);
        access->bottomView()->refresh();
        QApplication::processEvents();
    }
    EXPECT_EQ(stores.host.accessibilityRequests, 0) << "laying out never prompts";
    EXPECT_FALSE(access->instructions()->isVisible());
    container->resize(1280, 720);

    clickShown(primary);
    EXPECT_EQ(stores.host.accessibilityRequests, 1);
    EXPECT_TRUE(access->instructions()->isVisible()) << "this desktop has no settings page to open";
    EXPECT_EQ(state->navigation().currentPage.get(), superCommandPage);
    const auto taps = stores.eventsNamed(u"User.Onboarding.Primary.Button.tapped.Unlock.Zudav.Adiduda"_qs);
    ASSERT_EQ(taps.size(), 1u);
    // The event carries the page current after the action ran. This click stayed on the page, so
    // it is this page's own number, 14; the later click moves on and records 15. These numbers are
    // neither the step in the caption, 12, nor in walking order, since the completion page is 11.
    EXPECT_EQ(taps[0].property(u"info"_qs), u"14"_qs);
    screenshot(u"super-command"_qs);

    // Access turned on: the button reads Next and goes on.
    stores.host.accessibilityTrusted = true;
    // Setting the field on the fake host tells nobody. The change has to be announced through the
    // state, and the button follows later, hence the wait for its text.
    state->sendWillChange();
    ASSERT_TRUE(waitUntil([&] { return primary->text() == u"Next"_qs; }));
    clickShown(primary);
    EXPECT_EQ(state->navigation().currentPage.get(), browserPermissionPage);
    EXPECT_EQ(stores.host.accessibilityRequests, 1);
    EXPECT_EQ(stores.eventsNamed(u"User.Onboarding.Primary.Button.tapped.Unlock.Zudav.Adiduda"_qs)
                  .back()
                  .property(u"info"_qs),
        u"15"_qs)
        << "the event names the page reached";
}

TEST_F(OnboardingClosingPagesTest, AccessPageLaterMovesOnWithoutAnEvent)
{
    openOn(superCommandPage);
    clickShown(page<BoardingTextAndImageViewNF>()->bottomView()->laterButton());
    EXPECT_EQ(state->navigation().currentPage.get(), browserPermissionPage);
    // Checks the whole event list, so merely opening the page must not record anything either.
    EXPECT_TRUE(stores.events.empty());
}

TEST_F(OnboardingClosingPagesTest, BrowserPageIsUnavailableHereAndStoresNothing)
{
    // Stored as on beforehand to show that an unavailable page neither displays nor overwrites the
    // value: the switch is off and disabled, and true is still stored after Skip. Where addresses
    // can be read, Skip stores false.
    stores.defaults->setValue(OnboardingPermissions::browserURLReadingKey, true);
    openOn(browserPermissionPage);
    auto* browser = page<BoardingBrowserPermissionNF>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->caption()->text(), u"Step 13 of 14"_qs);
    EXPECT_TRUE(browser->unavailableNote()->isVisible());
    EXPECT_FALSE(browser->toggle()->isEnabled());
    EXPECT_FALSE(browser->toggle()->isChecked()) << "nothing is read here, whatever is stored";
    screenshot(u"browser-permission"_qs);
    clickShown(browser->skipButton());
    EXPECT_EQ(stores.defaults->read<bool>(OnboardingPermissions::browserURLReadingKey).value, true);
    EXPECT_EQ(state->navigation().currentPage.get(), completionPage);
    const auto skips = stores.eventsNamed(u"User.Onboarding.Skipped.BrowserPermission"_qs);
    ASSERT_EQ(skips.size(), 1u);
    EXPECT_EQ(skips[0].property(u"info"_qs), u"11"_qs) << "the page after the skip";
}

TEST_F(OnboardingClosingPagesTest, ClassicPagesKeepTheirActionsInViewOnAShortScreen)
{
    openOn(browserPermissionPage, 16, QSize(1280, 520));
    QApplication::processEvents();
    QWidget* browserNext = page<BoardingBrowserPermissionNF>()->continueButton();
    // Maps the button's top left corner into the container and tests the whole rectangle, so a
    // button cut off at the lower edge fails too.
    EXPECT_TRUE(
        container->rect().contains(QRect(browserNext->mapTo(container.get(), QPoint(0, 0)), browserNext->size())));
    // Replaces the container, so browserNext must not be used from here on.
    openOn(superCommandPage, 16, QSize(1280, 520));
    QApplication::processEvents();
    QWidget* accessNext = page<BoardingTextAndImageViewNF>()->bottomView()->primaryButton();
    EXPECT_TRUE(
        container->rect().contains(QRect(accessNext->mapTo(container.get(), QPoint(0, 0)), accessNext->size())));
    screenshot(u"short-screen-super-command"_qs);
}

TEST_F(OnboardingClosingPagesTest, BrowserPageStoresTheSwitchOnContinueAndOffOnSkip)
{
    stores.host.browserAddressesReadable = true;
    struct Case
    {
        const char* name;
        bool flip;
        bool skip;
        bool stored;
    };
    // With nothing stored the switch starts on. Continue stores what it shows, so true untouched
    // and false after one flip, while Skip stores false even though the switch is on. The last
    // case must leave false stored, because the check after the loop relies on it.
    const Case cases[] = {
        { "continue untouched", false, false, true },
        { "continue switched off", true, false, false },
        { "skip while on", false, true, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes what the previous case stored. Otherwise the page would open with that value
        // instead of the default.
        stores.defaults->remove(OnboardingPermissions::browserURLReadingKey);
        openOn(browserPermissionPage);
        auto* browser = page<BoardingBrowserPermissionNF>();
        EXPECT_FALSE(browser->unavailableNote()->isVisible());
        EXPECT_TRUE(browser->toggle()->isChecked()) << "on until turned off";
        if (c.flip) {
            clickShown(browser->toggle());
        }
        // The cast gives both branches of the conditional the common type QWidget*.
        clickShown(c.skip ? browser->skipButton() : static_cast<QWidget*>(browser->continueButton()));
        EXPECT_EQ(stores.defaults->read<bool>(OnboardingPermissions::browserURLReadingKey).value, c.stored);
        EXPECT_EQ(state->navigation().currentPage.get(), completionPage);
    }
    // Coming back after storing off shows the switch off.
    openOn(browserPermissionPage);
    EXPECT_FALSE(page<BoardingBrowserPermissionNF>()->toggle()->isChecked());
}

TEST_F(OnboardingClosingPagesTest, CompletionCelebratesThenProceedCompletesAtOnce)
{
    openOn(completionPage);
    auto* completion = page<BoardingCompletionNF>();
    ASSERT_NE(completion, nullptr);
    // Read straight after opening, before the words have begun to fade in.
    EXPECT_EQ(completion->textOpacity(), 0.0);
    EXPECT_DOUBLE_EQ(CelebrationWidget::emblemScale(0), 0.5);
    EXPECT_NEAR(CelebrationWidget::emblemScale(3), 1.0, 1e-3);
    struct Particle
    {
        int index;
        QPointF direction;
    };
    // Three indexes make a quarter turn, so neighbours are 30 degrees apart and twelve complete
    // the circle. Index 0 points up, as y grows downwards, and 3 points right. QPointF compares
    // approximately, so rounding in the sine and cosine does no harm.
    for (const Particle& p :
        { Particle { 0, { 0, -1 } }, Particle { 3, { 1, 0 } }, Particle { 6, { 0, 1 } }, Particle { 9, { -1, 0 } } }) {
        SCOPED_TRACE(p.index);
        EXPECT_EQ(CelebrationWidget::particleDirection(p.index), p.direction);
    }
    for (int index = 0; index < 6; ++index) {
        EXPECT_EQ(CelebrationWidget::particleColor(index), CelebrationWidget::particleColor(index + 6));
    }
    EXPECT_NE(CelebrationWidget::particleColor(0), CelebrationWidget::particleColor(1));

    // Proceed works while the words are still fading in.
    clickShown(completion->proceedButton());
    // The order is part of the check: the demo is handled first, onboarding closes next, and the
    // main window opens last. Nothing is waited for, so all three calls are made within the click.
    EXPECT_EQ(stores.host.calls, (QStringList { u"demoBrain"_qs, u"close"_qs, u"openMainWindow"_qs }));
    EXPECT_EQ(stores.eventsNamed(u"User.Onboarding.Primary.Button.tapped.Completion.Page"_qs).size(), 1u);
}

TEST_F(OnboardingClosingPagesTest, CompletionSettlesOnItsLastFrame)
{
    openOn(completionPage);
    auto* completion = page<BoardingCompletionNF>();
    // The words and the celebration are timed separately, so both have to be finished before the
    // picture. The mark of 1.6 seconds is where reduced motion starts at once.
    ASSERT_TRUE(waitUntil([&] { return completion->textOpacity() == 1.0; }));
    ASSERT_TRUE(waitUntil([&] { return completion->celebration()->elapsedSeconds() >= 1.6; }));
    screenshot(u"completion"_qs);
}

TEST_F(OnboardingClosingPagesTest, CompletionWithReducedMotionShowsEverythingAtOnce)
{
    // Set before openOn so the page finds it when it is built. The values are then read without
    // waiting, and any running animation would show as less than the end value.
    stores.defaults->setValue(OnboardingState::reduceMotionKey, true);
    openOn(completionPage);
    auto* completion = page<BoardingCompletionNF>();
    EXPECT_EQ(completion->textOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(completion->celebration()->elapsedSeconds(), 1.6);
}

TEST(BoardingPrimaryButtonTest, EventNamesTurnBlanksIntoDots)
{
    // Only the blanks change; the apostrophe and question mark stay. An empty name gives the bare
    // prefix with its closing dot.
    EXPECT_EQ(BoardingPrimaryButton::eventName(u"What's your role?"_qs),
        u"User.Onboarding.Primary.Button.tapped.What's.your.role?"_qs);
    EXPECT_EQ(BoardingPrimaryButton::eventName(QString()), u"User.Onboarding.Primary.Button.tapped."_qs);
}

TEST_F(OnboardingClosingPagesTest, DisabledPrimaryNeitherActsNorRecords)
{
    // state is null until openOn has run, and the button below needs it. Which page is opened
    // makes no difference to the check.
    openOn(completionPage);
    int actions = 0;
    BoardingPrimaryButton button(*state, u"Go"_qs, u"Some Page"_qs, QString(), [&actions] { ++actions; });
    button.setEnabled(false);
    button.resize(button.sizeHint());
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(actions, 0);
    EXPECT_TRUE(stores.eventsNamed(u"User.Onboarding.Primary.Button.tapped.Some.Page"_qs).empty());
}

} // namespace
