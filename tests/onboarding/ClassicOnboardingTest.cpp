#include "onboarding/classic/OnboardingVM.h"

#include "foundation/UserDefaults.h"
#include "platform/Accessibility.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace corvane;
using namespace corvane::onboarding::classic;

namespace {

/// Counts the trust questions, and those that would show the system's prompt.
class CountingAccessibility final : public Accessibility
{
public:
    bool trusted = false;
    int asked = 0;
    int prompted = 0;
    bool isTrusted(bool prompt) override
    {
        ++asked;
        prompted += prompt ? 1 : 0;
        return trusted;
    }
    AccessibleElementPtr focusedElement() override { return nullptr; }
};

class ClassicOnboardingTest : public ::testing::Test
{
protected:
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    CountingAccessibility accessibility;
    QList<QUrl> opened;
    int settingsShown = 0;
    int afterClose = 0;
    OnboardingVM vm { OnboardingVMServices { *defaults, accessibility,
        [this](const QUrl& url) {
            opened << url;
            return true;
        },
        [this] {
            ++settingsShown;
            return true;
        },
        [this] {
            ++afterClose;
        } } };
};

TEST_F(ClassicOnboardingTest, PageCounterJumpsOverTheSkippedPages)
{
    struct Case
    {
        int from;
        bool isDouble;
        int to;
    };
    for (const Case& c : { Case { 0, false, 1 }, Case { 1, false, 4 }, Case { 0, true, 4 }, Case { 1, true, 3 } }) {
        SCOPED_TRACE(::testing::Message() << c.from << (c.isDouble ? " double" : ""));
        vm.screenCount.set(c.from);
        vm.moveToNextScreen(c.isDouble);
        EXPECT_EQ(vm.screenCount.get(), c.to);
    }
    for (const auto& [from, to] :
        std::vector<std::pair<int, int>> { { 0, 0 }, { 1, 0 }, { 4, 1 }, { 3, 1 }, { 5, 4 } }) {
        SCOPED_TRACE(from);
        vm.screenCount.set(from);
        vm.backToPrevScreen();
        EXPECT_EQ(vm.screenCount.get(), to);
    }
}

TEST_F(ClassicOnboardingTest, VideoStepsAreStoredAndRebuildTheMenu)
{
    QSignalSpy rebuilds(&vm, &OnboardingVM::menuRebuildRequested);
    EXPECT_EQ(vm.getCurrentVideo(), 0);
    vm.backToPrevVideo();
    EXPECT_EQ(vm.currentVideo.get(), 0);
    EXPECT_EQ(rebuilds.count(), 0);
    EXPECT_FALSE(defaults->contains(OnboardingVM::currentStepKey));
    vm.currentVideo.set(3);
    vm.moveToNextVideo();
    EXPECT_EQ(vm.getCurrentVideo(), 4);
    EXPECT_EQ(rebuilds.count(), 1);
    EXPECT_EQ(OnboardingVM::startingVideo(6), 0);
    EXPECT_EQ(OnboardingVM::startingVideo(2), 2);
}

TEST_F(ClassicOnboardingTest, ClosingAsksTheOwnWindowAndStoresOnlyTheLastStep)
{
    QSignalSpy closes(&vm, &OnboardingVM::closeRequested);
    vm.saveCurrentVideo(1);
    vm.currentVideo.set(2);
    vm.closeWindow();
    EXPECT_EQ(vm.currentVideo.get(), 3);
    EXPECT_EQ(vm.getCurrentVideo(), 1);
    EXPECT_EQ(closes.count(), 1);
    vm.currentVideo.set(5);
    vm.buttonAction(ButtonType::closeWindow);
    EXPECT_EQ(vm.getCurrentVideo(), 6);
    EXPECT_EQ(closes.count(), 2);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return afterClose == 2; }));
}

TEST_F(ClassicOnboardingTest, LinksOpenOnlyOverHttpAndTrustIsAskedWithoutPrompt)
{
    for (const QString& refused :
        { u"file:///etc/passwd"_qs, u"corvane://open"_qs, u"javascript:alert(1)"_qs, u"not a link"_qs }) {
        EXPECT_FALSE(vm.openUrl(refused)) << refused.toStdString();
    }
    vm.buttonAction(ButtonType::openUrl, std::nullopt);
    vm.buttonAction(ButtonType::saveTone, u"https://example.com"_qs);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(vm.openUrl(u"https://example.com/privacy"_qs));
    EXPECT_EQ(opened, QList<QUrl> { QUrl(u"https://example.com/privacy"_qs) });

    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(vm.isAppTrusted());
    }
    EXPECT_EQ(accessibility.prompted, 0) << "drawing never prompts";
    vm.requestAccessibility();
    EXPECT_EQ(accessibility.prompted, 1);
    EXPECT_EQ(settingsShown, 1);
    // "Grant Access" is the button that asks.
    vm.buttonAction(ButtonType::openSettings, u"https://ignored.example"_qs);
    EXPECT_EQ(accessibility.prompted, 2);
    EXPECT_EQ(settingsShown, 2);
    EXPECT_TRUE(opened.size() == 1) << "the address is ignored";
}

TEST(ClassicOnboardingFigures, VideoLabelsWidthsAndWindowSizes)
{
    struct Case
    {
        int count;
        std::vector<int> percents;
        std::vector<int> widths;
    };
    for (const Case& c :
        { Case { 4, { 25, 50, 75, 100 }, { 225, 450, 675, 911 } }, Case { 3, { 33, 66, 100 }, { 300, 600, 911 } } }) {
        for (int i = 0; i < c.count; ++i) {
            SCOPED_TRACE(::testing::Message() << c.count << " videos, at " << i);
            EXPECT_EQ(videoPercent(i, c.count), c.percents[std::size_t(i)]);
            EXPECT_EQ(videoBarWidth(i, c.count), c.widths[std::size_t(i)]);
        }
    }
    EXPECT_EQ(firstRunWindowSize(QSize(1440, 800)), QSize(1280, 720));
    EXPECT_EQ(firstRunWindowSize(QSize(1024, 640)), QSize(1024, 640));
    EXPECT_EQ(firstRunWindowSize(std::nullopt), QSize(1280, 720));
    EXPECT_EQ(firstRunWindowSize(QSize(0, 640)), QSize(1280, 720));
}

TEST(ClassicOnboardingFigures, DemoVideoLabelsAndTheirHost)
{
    const QList<corvane::onboarding::videos::OnboardingModel> videos = demoVideos(u"https://v.example"_qs);
    ASSERT_EQ(videos.size(), 4);
    EXPECT_EQ(videos[1].herf, u"https://v.example/onboaring-zazededod.mp4"_qs);
    struct Case
    {
        int index;
        DemoVideoLabels labels;
    };
    for (const Case& c : {
             Case { 0, { u"Duzev Arizi"_qs, QString(), u"Zazed Edod"_qs } },
             Case { 2, { u"Smart reply"_qs, u"Zazed Edod"_qs, u"Writing and Editing"_qs } },
             Case { 3, { u"Writing and Editing"_qs, u"Smart reply"_qs, u"Complete"_qs } },
             Case { 4, { QString(), u"Writing and Editing"_qs, u"Complete"_qs } },
             Case { 9, { QString(), QString(), u"Complete"_qs } },
         }) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(demoVideoLabels(c.index, videos), c.labels);
    }

    // The host is a setting, taken only as an https address.
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    EXPECT_EQ(demoVideoHost(*defaults), corvane::onboarding::videos::defaultVideoHost());
    for (const QString& refused : { u"http://videos.example"_qs, u"file:///tmp"_qs, u"https://"_qs, u"videos"_qs }) {
        defaults->setValue(corvane::onboarding::videos::videoHostKey, refused);
        EXPECT_EQ(demoVideoHost(*defaults), corvane::onboarding::videos::defaultVideoHost()) << refused.toStdString();
    }
    defaults->setValue(corvane::onboarding::videos::videoHostKey, u"https://cdn.example/"_qs);
    EXPECT_EQ(demoVideoHost(*defaults), u"https://cdn.example"_qs);
}

} // namespace
