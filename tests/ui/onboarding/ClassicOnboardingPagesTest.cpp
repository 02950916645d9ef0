/*
 * Drives the classic onboarding pages with simulated clicks and compares what they show, store,
 * record and open. The pages work on an OnboardingVM built over temporary settings, a fake
 * accessibility service and callbacks that note each call. A replacement usage log appends to the
 * fixture's events, so a test can match a click with what it recorded. The two demo video tests
 * move the vm into an OnboardingDemoVideoViewCaller and go on through a reference taken before the
 * move. Events, opened addresses and player counts add up within a test, so the order of its steps
 * matters.
 */
#include "ui/onboarding/classic/ClassicOnboardingViews.h"

#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "platform/Accessibility.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;
using namespace corvane::onboarding::classic;
using namespace corvane::ui::onboarding::classic;
using corvane::onboarding::videos::MediaPlayer;

namespace classic_pages {

// Creates the folder beside the test binary before returning a path in it, so a caller can write
// the picture straight away. mkpath also succeeds when the folder exists, which makes repeated
// calls harmless.
QString classicArtifact(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/onboarding");
    QDir().mkpath(folder);
    return folder + u'/' + name + QStringLiteral(".png");
}

// A failed ASSERT here leaves only this helper: the calling test is marked failed but runs on. A
// caller that dereferences the same widget afterwards needs its own ASSERT.
void clickShown(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << "a user cannot click what is not shown";
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

/// A player that plays nothing and counts what it was asked.
class CountingPlayer : public MediaPlayer
{
public:
    int plays = 0;
    int pauses = 0;
    QList<QUrl> sources;
    // Reporting no playback is what brings up the page's link to the browser. The page still calls
    // play(), so plays counts requests, not playback.
    bool isAvailable() const override { return false; }
    void play() override { ++plays; }
    void pause() override { ++pauses; }
    // Keeps each address in order, so a test can tell a source set twice from one set once;
    // source() answers with the newest, or an empty QUrl before the first.
    void setSource(const QUrl& source) override { sources << source; }
    QUrl source() const override { return sources.isEmpty() ? QUrl() : sources.last(); }
    double positionSeconds() const override { return 0; }
    double durationSeconds() const override { return 0; }
};

/// Trust as the test sets it, with the questions that would prompt counted.
class SwitchAccessibility final : public Accessibility
{
public:
    bool trusted = false;
    int prompted = 0;
    // Only a question asked with prompt set is counted, and asking never changes the answer. Trust
    // moves only when the test sets the field, so plain checks made while drawing leave prompted
    // at 0.
    bool isTrusted(bool prompt) override
    {
        prompted += prompt ? 1 : 0;
        return trusted;
    }
    AccessibleElementPtr focusedElement() override { return nullptr; }
};

struct Event
{
    QString name;
    // Empty when the event carried no "info" property, so a missing value and an empty one look
    // the same here.
    QString info;
};

// Member order matters: vm comes last and is therefore destroyed first, while the defaults and
// accessibility it was given still exist. When a test moves vm into a caller inside a local
// window, that window also goes before these members.
class ClassicPagesTest : public ::testing::Test
{
protected:
    ClassicPagesTest()
    {
        // The first function answers true, and the second is the sink for recorded events. The
        // sink captures this, so the log must not outlive the fixture; the destructor installs
        // null for that reason.
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                const auto info = properties.constFind(QStringLiteral("info"));
                events.push_back({ name, info == properties.constEnd() ? QString() : info->toString() });
            }));
    }
    ~ClassicPagesTest() override { installUsageLog(nullptr); }

    // Returns copies of the events whose name matches exactly, oldest first.
    // "Onboarding.Demo.Video" therefore does not count "Onboarding.Demo.Video.Watched", and a
    // result stays valid when more events arrive.
    std::vector<Event> named(const QString& name) const
    {
        std::vector<Event> found;
        std::copy_if(events.begin(), events.end(), std::back_inserter(found),
            [&name](const Event& event) { return event.name == name; });
        return found;
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    SwitchAccessibility accessibility;
    QList<QUrl> opened;
    int settingsShown = 0;
    int afterClose = 0;
    std::vector<Event> events;
    std::unique_ptr<OnboardingVM> vm = std::make_unique<OnboardingVM>(OnboardingVMServices { *defaults, accessibility,
        [this](const QUrl& url) {
            opened << url;
            return true;
        },
        [this] {
            ++settingsShown;
            return false;
        },
        [this] {
            ++afterClose;
        } });
};

TEST_F(ClassicPagesTest, TheDemoVideosStepOnAndTheWindowClosesAtTheEnd)
{
    const QList<corvane::onboarding::videos::OnboardingModel> videos = demoVideos(u"https://videos.example"_qs);
    // Moving the unique_ptr into the caller below leaves the object where it is, so this reference
    // stays good while vm itself becomes null. The same holds for player, which is read until the
    // end of the test.
    OnboardingVM& state = *vm;
    auto owned = std::make_unique<CountingPlayer>();
    CountingPlayer& player = *owned;
    auto* page = new OnboardingDemoVideoView(state, std::move(owned), videos);
    QWidget window;
    auto* caller = new OnboardingDemoVideoViewCaller(std::move(vm), page, &window);
    window.resize(OnboardingDemoVideoViewCaller::pageSize);
    caller->resize(window.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The share counts the shown video: (0 + 1) / 4 is 25 %, and a quarter of a 900 wide bar is
    // 225. At index 3 the same sum gives 100 %.
    EXPECT_EQ(page->percentLabel()->text(), u"25 %"_qs);
    EXPECT_EQ(page->progressBar()->fillWidth(), 225);
    EXPECT_EQ(page->centerTitle()->text(), u"Duzev Arizi"_qs);
    EXPECT_FALSE(page->previousButton()->isVisible()) << "nothing before the first video";
    EXPECT_EQ(page->nextButton()->text(), u"Zazed Edod"_qs);
    EXPECT_EQ(player.sources, QList<QUrl> { QUrl(u"https://videos.example/onboarding-brain.mp4"_qs) });
    EXPECT_EQ(player.plays, 1);
    // Two events are easily confused. This one is recorded when a video comes up, with the first
    // one already counted on opening; "OnboardVideoWatched" is recorded when Next moves on.
    ASSERT_EQ(named(u"Onboarding.Demo.Video.Watched"_qs).size(), 1u);
    EXPECT_EQ(named(u"Onboarding.Demo.Video.Watched"_qs)[0].info, u"Video:Duzev Arizi"_qs);
    // Nothing plays on this machine: the video opens in the browser instead.
    ASSERT_NE(page->watchLink(), nullptr);
    clickShown(page->watchLink());
    EXPECT_EQ(opened, QList<QUrl> { QUrl(videos[0].herf) });
    corvane::test::view_checks::checkedShot(&window, classicArtifact(u"classic-demo-videos"_qs));

    clickShown(page->nextButton());
    EXPECT_EQ(state.currentVideo.get(), 1);
    EXPECT_EQ(defaults->intValue(OnboardingVM::currentStepKey), 1);
    EXPECT_EQ(player.sources.last(), QUrl(u"https://videos.example/onboaring-zazededod.mp4"_qs));
    ASSERT_EQ(named(u"OnboardVideoWatched"_qs).size(), 1u);
    // The recorded text is not the button's label: the button read "Zazed Edod" while the event
    // says "Smart reply". Changing one does not change the other.
    EXPECT_EQ(named(u"OnboardVideoWatched"_qs)[0].info, u"Video:Smart reply"_qs);
    EXPECT_TRUE(page->previousButton()->isVisible());
    EXPECT_EQ(page->previousButton()->text(), u"Duzev Arizi"_qs);

    // A change of something else redraws the page without restarting the video or counting it again.
    const int plays = player.plays;
    // Sets the value it already has, then changes an unrelated one. The count of 2 below is one
    // for each video shown so far, so neither call added to it.
    state.currentVideo.set(1);
    state.screenCount.set(3);
    EXPECT_EQ(player.plays, plays);
    EXPECT_EQ(named(u"Onboarding.Demo.Video.Watched"_qs).size(), 2u);

    clickShown(page->previousButton());
    EXPECT_EQ(state.currentVideo.get(), 0);
    EXPECT_FALSE(page->previousButton()->isVisible());
    // Next is pressed three times, going from 0 through 1 and 2 to 3. With the press made earlier
    // this gives four "OnboardVideoWatched" events, the number still expected after Complete;
    // going back added none.
    clickShown(page->nextButton());
    clickShown(page->nextButton());
    clickShown(page->nextButton());
    EXPECT_EQ(state.currentVideo.get(), 3);
    EXPECT_EQ(named(u"OnboardVideoWatched"_qs).back().info, u"Video:Complete"_qs);
    EXPECT_EQ(page->percentLabel()->text(), u"100 %"_qs);
    EXPECT_TRUE(page->progressBar()->isComplete()) << "911 draws the bar full";
    EXPECT_EQ(page->nextButton()->text(), u"Complete"_qs);

    const std::size_t recorded = events.size();
    const int pauses = player.pauses;
    clickShown(page->nextButton());
    EXPECT_GT(player.pauses, pauses);
    EXPECT_FALSE(window.isVisible()) << "the window showing the page closes";
    EXPECT_EQ(defaults->intValue(OnboardingVM::currentStepKey), 3) << "closing at the fourth video stores nothing";
    // The callback after closing arrives through the event loop, so it has to be waited for, while
    // the window is already hidden when the click returns.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return afterClose == 1; }));
    EXPECT_TRUE(named(u"OnboardVideoWatched"_qs).size() == 4u && events.size() >= recorded)
        << "Complete records no watched event";
}

TEST_F(ClassicPagesTest, SkipAllClosesOnlyItsOwnWindowAndAStepPastTheEndShowsTheTopAlone)
{
    OnboardingVM& state = *vm;
    // The four videos have the indexes 0 to 3, so 4 is one past the end. The page must then hide
    // the player and bottom bar instead of reading a fifth entry, and it records completion once.
    state.currentVideo.set(4);
    auto owned = std::make_unique<CountingPlayer>();
    auto* page = new OnboardingDemoVideoView(state, std::move(owned), demoVideos(u"https://videos.example"_qs));
    QWidget other;
    other.show();
    QWidget window;
    auto* caller = new OnboardingDemoVideoViewCaller(std::move(vm), page, &window);
    caller->resize(OnboardingDemoVideoViewCaller::pageSize);
    window.resize(OnboardingDemoVideoViewCaller::pageSize);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Makes the other window the active one before the click. A page that closed the active window
    // instead of the one it sits in would hide this one and fail the last check.
    other.activateWindow();
    EXPECT_FALSE(page->playerBlock()->isVisible());
    EXPECT_FALSE(page->bottomBar()->isVisible());
    EXPECT_EQ(named(u"Onboarding.Demo.Video.Completed"_qs).size(), 1u);
    clickShown(page->skipAllButton());
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(other.isVisible()) << "the active window is not the one closed";
}

TEST_F(ClassicPagesTest, TheAccessPageShowsItsStepsOnEveryShowingAndOnlyGrantAccessPrompts)
{
    OnBoardingEnableAccessView page(*vm, u"https://corvane.app/privacy"_qs);
    page.resize(960, 660);
    // The steps start hidden and appear only after the page is shown and its reveal delay has
    // passed, hence the wait below.
    EXPECT_FALSE(page.content()->isVisible());
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page.content()->isVisible(); }));
    EXPECT_EQ(page.bottomView()->primaryButton()->text(), u"Grant Access"_qs);
    EXPECT_EQ(page.stepTexts().size(), 3);
    EXPECT_TRUE(page.stepTexts()[2].contains(u"\"Corvane\""_qs));
    // The fade uses a graphics effect that is gone when it ends. A picture taken earlier would
    // catch the steps half transparent.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !page.content()->graphicsEffect(); }));
    corvane::test::view_checks::checkedShot(&page, classicArtifact(u"classic-accessibility"_qs));
    page.repaint();
    EXPECT_EQ(accessibility.prompted, 0) << "drawing never prompts";

    clickShown(page.bottomView()->leftLink());
    EXPECT_EQ(opened, QList<QUrl> { QUrl(u"https://corvane.app/privacy"_qs) });
    clickShown(page.bottomView()->primaryButton());
    EXPECT_EQ(accessibility.prompted, 1) << "Grant Access lets the desktop ask";
    EXPECT_EQ(settingsShown, 1);
    // Trust is still false after the prompt, so the page does not move on. The count changes only
    // once the button reads Next.
    EXPECT_EQ(vm->screenCount.get(), 0);

    // Shown again (trusted meanwhile): the steps are there, and the button goes on.
    page.hide();
    accessibility.trusted = true;
    page.show();
    // Waits for twice the reveal delay, so a reveal restarted by the second showing has had time
    // to run before the steps are checked.
    QTest::qWait(OnBoardingEnableAccessView::revealDelayMs * 2);
    EXPECT_TRUE(page.content()->isVisible());
    ASSERT_TRUE(
        async_test::processEventsUntil([&] { return page.bottomView()->primaryButton()->text() == u"Next"_qs; }));
    clickShown(page.bottomView()->primaryButton());
    EXPECT_EQ(vm->screenCount.get(), 1);
    clickShown(page.bottomView()->backButton());
    EXPECT_EQ(vm->screenCount.get(), 0);
}

TEST_F(ClassicPagesTest, TheWelcomeRevealsItsFeaturesAfterTwoSecondsAndContinueCounts)
{
    // The page gets only the counter, not the whole vm. It does not replace itself, so pressing
    // Continue twice below raises the counter twice, from 0 to 2.
    OnBoardingWelcomeView page(vm->screenCount);
    page.resize(1280, 720);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(page.logoRow()->isVisible());
    EXPECT_FALSE(page.continueButton()->isVisible()) << "nothing to press before the reveal";
    corvane::test::view_checks::checkedShot(&page, classicArtifact(u"classic-welcome-greeting"_qs));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page.isSecondScreen(); }));
    EXPECT_FALSE(page.logoRow()->isVisible());
    EXPECT_EQ(page.featureTitles(),
        (QStringList { u"Across Apps"_qs, u"Fix Grammar"_qs, u"Zazed Edod"_qs, u"Duzev Arizi"_qs, u"Smart Reply"_qs,
            u"Snippets"_qs, u"Never Feel Stuck"_qs, u"Rewrite"_qs, u"iOS Keyboard"_qs }));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !page.featureBlock()->graphicsEffect(); }));
    corvane::test::view_checks::checkedShot(&page, classicArtifact(u"classic-welcome-features"_qs));
    clickShown(page.continueButton());
    clickShown(page.continueButton());
    EXPECT_EQ(vm->screenCount.get(), 2);
}

TEST_F(ClassicPagesTest, TheControlsFollowTheirTables)
{
    // The growing line ends at its target, whole or not; a second showing leaves it there.
    for (int target : { 0, 240, 7 }) {
        OnBoardingProcessBarView line(target, 4);
        line.resize(400, 4);
        line.show();
        // Waits for the exact target, so a line that stops short or settles beyond it fails. With
        // a target of 0 the line must stay empty.
        ASSERT_TRUE(async_test::processEventsUntil([&] { return line.currentWidth() == target; }))
            << target << " ended at " << line.currentWidth();
    }
    // The bar counts as complete from a width of 900: 899 is one short, and setFillWidth(900) tips
    // it over.
    OnBoardingProcessBarView2 bar(899, 4);
    EXPECT_FALSE(bar.isComplete());
    bar.setFillWidth(900);
    EXPECT_TRUE(bar.isComplete());

    OnBoardingBottomView caption(*vm, BottomBarConfig { u"Step 2"_qs, std::nullopt, u"Back"_qs, u"Next"_qs });
    EXPECT_EQ(caption.leftLink(), nullptr);
    ASSERT_NE(caption.leftCaption(), nullptr);
    EXPECT_EQ(caption.backButton()->size(), QSize(142, 30));
    EXPECT_EQ(caption.primaryButton()->size(), QSize(197, 30));
    // Here the first text is empty and the action openUrl has no address. The link is still built
    // and can be clicked, but opens nothing; closeWindow makes the primary button emit
    // closeRequested.
    BottomBarConfig linkOnly { QString(), std::nullopt, u"Back"_qs, QString(), ButtonType::openUrl,
        ButtonType::closeWindow };
    OnBoardingBottomView link(*vm, linkOnly);
    link.resize(900, 40);
    link.show();
    ASSERT_NE(link.leftLink(), nullptr);
    clickShown(link.leftLink());
    EXPECT_TRUE(opened.isEmpty()) << "a link without an address opens nothing";
    QSignalSpy closes(vm.get(), &OnboardingVM::closeRequested);
    clickShown(link.primaryButton());
    EXPECT_EQ(closes.count(), 1);

    // The optional note is nullopt, so no label is created for it, and the final true asks for the
    // keyboard picture. A caller has to check both accessors for null.
    OnBoardingTitleView heading(u"Quick overview"_qs, u"Two minutes"_qs, std::nullopt, true);
    EXPECT_EQ(heading.noteLabel(), nullptr);
    ASSERT_NE(heading.keyboardPicture(), nullptr);
    EXPECT_EQ(heading.keyboardPicture()->size(), QSize(207, 146));

    AIProviderPreviews logos;
    EXPECT_EQ(logos.captions(),
        (QStringList { u"Claude AI"_qs, u"Gemini AI"_qs, u"Local LM Studio"_qs, u"OpenAI"_qs, u"Groq AI"_qs }));
    logos.resize(960, 130);
    corvane::test::view_checks::checkedShot(&logos, classicArtifact(u"classic-provider-logos"_qs));

    auto owned = std::make_unique<CountingPlayer>();
    CountingPlayer& player = *owned;
    OnboardingVideoView overview(*vm, std::move(owned), overviewVideo(u"https://videos.example"_qs));
    overview.resize(960, 800);
    overview.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&overview));
    // Showing starts playback once and hiding pauses it once. The exact 1 after hide() also proves
    // that showing the page did not pause.
    EXPECT_EQ(player.plays, 1);
    EXPECT_EQ(player.source(), QUrl(u"https://videos.example/onboarding-supercommand.mp4"_qs));
    EXPECT_EQ(named(u"Onboarding.Demo.Video"_qs).size(), 1u);
    corvane::test::view_checks::checkedShot(&overview, classicArtifact(u"classic-overview"_qs));
    overview.hide();
    EXPECT_EQ(player.pauses, 1);
}

} // namespace classic_pages
