// The smart-tips card and its lesson sheet over the real model, lessons served by a scripted host.
#include "foundation/HttpClient.h"
#include "foundation/UserDefaults.h"
#include "support/SmartTips.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/support/SmartTipViews.h"
#include "ui/theme/ThemeStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

// Sets a real card and model against a scripted host and records what the card asks of its
// surroundings. Members are destroyed in reverse order, so the window, with the card as its child,
// goes before the lists and the flag that the callbacks write to.
struct TipCard
{
    test::ScriptedServer server;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QList<QUrl> videos;
    QList<QUrl> opened;
    // Empty until the card first reports, which tells a report of false from no report at all.
    std::optional<bool> hasTips;
    QWidget window;
    SmartTipView* card = nullptr;

    TipCard()
    {
        support::SmartTipServices services;
        services.http = std::make_shared<HttpClient>();
        services.defaults = defaults;
        auto model = std::make_unique<support::SmartTipViewModel>(std::move(services));
        SmartTipSheetServices sheet;
        sheet.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        // A plain label takes the place of the player, so no video page is loaded and only the
        // embed address is kept for comparison.
        sheet.makeVideo = [this](const QUrl& embed, QWidget* parent) -> QWidget* {
            videos.append(embed);
            return new QLabel(embed.toString(), parent);
        };
        sheet.reportHasTips = [this](bool any) {
            hasTips = any;
        };
        // The window is passed as parent and deletes the card, so nothing here deletes the raw
        // pointer.
        card = new SmartTipView(std::move(model), std::move(sheet), &window);
        window.resize(900, 800);
        window.show();
    }

    // The text address points at the scripted server: id "a" gives the title "Lesson a" and the
    // path /lessons/a.md, which the test has to script before the sheet asks for it.
    support::SmartTip lesson(const QString& id, const QString& video = u"https://www.youtube.com/watch?v=vid_1"_s) const
    {
        return { id, u"Lesson "_s + id, video, server.baseUrl().toString() + u"/lessons/"_s + id + u".md"_s };
    }
};

TEST(SmartTipView, TheCardCountsTheLessonsAndTheSheetWalksThem)
{
    TipCard tips;
    // Nothing has been published yet, but the card must already have reported: an empty optional
    // does not equal false, so the second check fails if the callback has not run.
    EXPECT_FALSE(tips.card->isVisible()) << "no lesson, no card";
    EXPECT_EQ(tips.hasTips, false);
    tips.server.on("GET", u"/lessons/a.md"_s,
        test::ScriptedResponse::json("# Make a brain\n\n<script>x()</script> [site](https://example.org)"));
    tips.server.on("GET", u"/lessons/b.md"_s, test::ScriptedResponse::json("gone", 404));
    tips.server.on("GET", u"/lessons/c.md"_s, test::ScriptedResponse::json("Third"));
    // Lesson a has a usable video id, b has a v value with path characters in it, and c has no
    // video and a file address in place of a web one.
    tips.card->model().publishFiltered({ tips.lesson(u"a"_s), tips.lesson(u"b"_s, u"https://x.org/?v=../evil"_s),
        { u"c"_s, u"Lesson c"_s, u""_s, u"file:///etc/passwd"_s } });
    ASSERT_TRUE(tips.card->isVisible());
    EXPECT_EQ(tips.hasTips, true);
    EXPECT_EQ(tips.card->titleText(), u"Lesson a");
    EXPECT_EQ(tips.card->progressText(), u"1/3");

    QTest::mouseClick(tips.card->button(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return tips.card->sheet() && tips.card->sheet()->isVisible(); }));
    EXPECT_EQ(tips.card->sheet()->size(), QSize(800, 720));
    SmartTipDetailWidget* detail = tips.card->detail();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->titleLabel()->text(), u"Lesson a");
    // The watch address is not used as it stands: its v value, vid_1, is taken out and put after
    // /embed/ on the no-cookie host.
    EXPECT_EQ(tips.videos, QList<QUrl> { QUrl(u"https://www.youtube-nocookie.com/embed/vid_1"_s) });
    // The text comes over HTTP after the sheet is shown, so the wait asks for both a finished load
    // and text that has arrived.
    ASSERT_TRUE(
        processEventsUntil([&] { return !detail->isLoadingText() && !detail->lessonText()->toPlainText().isEmpty(); }));
    EXPECT_TRUE(detail->lessonText()->toPlainText().contains(u"<script>x()</script>"_s));
    EXPECT_FALSE(detail->tryNowButton()->isVisible()) << "a lesson with no place to try it offers no Try Now";
    EXPECT_TRUE(detail->skipButton()->isEnabled());
    EXPECT_EQ(detail->viewTimer()->interval(), SmartTipDetailWidget::viewedAfterMs);
    EXPECT_TRUE(detail->viewTimer()->isActive());
    // Opening a lesson does not count as viewing it; the key appears only after the timer checked
    // above has fired.
    EXPECT_FALSE(tips.defaults->contains(u"ViewedSmartTipLinks"_s));

    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QList<double> lightness;
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        QApplication::processEvents();
        lightness << corvane::test::view_checks::meanLightness(corvane::test::view_checks::checkedShot(
            tips.card->sheet(), folder + (dark ? u"/smart-tip-lesson-dark.png"_s : u"/smart-tip-lesson-light.png"_s)));
    }
    // Index 0 is the light look and 1 the dark one. The gap has to be more than 60: with a light
    // mean of 200, the dark mean must be under 140.
    EXPECT_LT(lightness[1] + 60, lightness[0]) << "the lesson reads as light in the dark look";
    // The theme belongs to the whole application, so it is set back to light for whatever runs
    // next.
    applyCorvaneTheme(*application, false);

    // Skip: the next lesson, nothing completed; its video id is no id, so no video.
    QTest::mouseClick(detail->skipButton(), Qt::LeftButton);
    // The lambda asks the card for its detail each time, and the pointer is read again afterwards,
    // because the widget for the old lesson may have been replaced.
    ASSERT_TRUE(processEventsUntil([&] { return tips.card->detail() && tips.card->detail()->tip().id == u"b"; }));
    detail = tips.card->detail();
    EXPECT_EQ(tips.card->progressText(), u"2/3");
    EXPECT_EQ(detail->video(), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return !detail->isLoadingText(); }));
    EXPECT_TRUE(detail->lessonText()->toPlainText().startsWith(u"Error loading content"_s))
        << "a 404 page is no lesson";

    // Next completes it: the third lesson takes its place and, being last, offers neither Skip nor Next.
    QTest::mouseClick(detail->nextButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return tips.card->detail() && tips.card->detail()->tip().id == u"c"; }));
    detail = tips.card->detail();
    // Completing b takes it out of the list, which leaves a and c, so c is now the second of two.
    // The earlier Skip kept a in the list, and the total stayed at 3.
    EXPECT_EQ(tips.card->progressText(), u"2/2");
    EXPECT_EQ(tips.defaults->stringListValue(u"CompletedSmartTips"_s), QStringList { u"b"_s });
    EXPECT_FALSE(detail->skipButton()->isEnabled());
    EXPECT_FALSE(detail->nextButton()->isEnabled());
    EXPECT_TRUE(detail->lessonText()->toPlainText().isEmpty()) << "a file address is never fetched";

    // Staying on a lesson records it as viewed.
    detail->viewTimer()->start(1);
    // The restarted timer runs for 1 ms, so this waits for its handler and not for the full
    // viewing time.
    ASSERT_TRUE(processEventsUntil([&] { return tips.defaults->contains(u"ViewedSmartTipLinks"_s); }));

    QTest::mouseClick(detail->closeButton(), Qt::LeftButton);
    // A sheet that is gone and one that is only hidden both count as closed, and the null test has
    // to come first.
    ASSERT_TRUE(processEventsUntil([&] { return !tips.card->sheet() || !tips.card->sheet()->isVisible(); }));
    // Closing on the last lesson takes the card back to the first one left, a, hence 1/2.
    EXPECT_EQ(tips.card->currentIndex(), 0);
    EXPECT_EQ(tips.card->progressText(), u"1/2");
}

} // namespace
} // namespace corvane::ui
