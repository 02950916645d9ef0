// The survey over a window, driven like a user: the backdrop takes clicks, a low rating leads to
// the reason page, a five ends the survey at once.
#include "engagement/Survey.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/engagement/CSATSurveyView.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

struct SurveyWindow
{
    QTemporaryDir home;
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(home.filePath(u"synced.json"_s));
    engagement::CSATSurvey survey { defaults, synced, std::make_shared<ManualClock>() };
    QWidget window;
    QPushButton* behind = nullptr;
    int behindClicks = 0;

    SurveyWindow()
    {
        window.resize(900, 640);
        behind = new QPushButton(u"Under the survey"_s, &window);
        behind->setGeometry(10, 10, 200, 40);
        QObject::connect(behind, &QPushButton::clicked, [this] { ++behindClicks; });
        window.show();
        survey.displayDelayMs = 0;
        survey.idleNeeded = std::chrono::milliseconds(0);
        followSurvey(survey, &window);
    }

    CSATSurveyView* view() const { return window.findChild<CSATSurveyView*>(); }

    /// The survey on screen and past the moment its clicks still go to the window.
    CSATSurveyView* settledView() const
    {
        return processEventsUntil([&] { return view() && view()->isVisible() && view()->takesClicks(); }) ? view()
                                                                                                          : nullptr;
    }
};

TEST(SurveyOverlay, ALowRatingAsksWhyAndTheBackdropTakesClicks)
{
    SurveyWindow s;
    EXPECT_EQ(s.view(), nullptr);
    s.survey.triggerBrainChatSurveyIfEligible({});
    CSATSurveyView* view = s.settledView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), s.window.rect());
    EXPECT_EQ(view->card()->width(), 520);
    EXPECT_EQ(view->questionLabel()->text(), u"How satisfied are you with Corvane in general?");
    ASSERT_EQ(view->ratingButtons().size(), 5) << "five hearts";
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(20, 20));
    EXPECT_EQ(s.behindClicks, 0);
    EXPECT_TRUE(s.survey.showSurvey.get()) << "a click on the backdrop answers nothing";

    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    applyCorvaneTheme(*application, true);
    QApplication::processEvents();
    corvane::test::view_checks::checkedShot(&s.window, folder + u"/survey-rating-dark.png"_s);
    applyCorvaneTheme(*application, false);

    const QRect ratingCard = view->card()->geometry();
    QTest::mouseClick(view->ratingButtons()[1], Qt::LeftButton);
    ASSERT_TRUE(view->showsReason());
    // Each step's card is as tall as what it holds, centred on the window.
    EXPECT_GT(view->card()->height(), ratingCard.height() + 60) << "the rating was shown in the reason's card";
    EXPECT_NEAR(view->card()->geometry().center().y(), ratingCard.center().y(), 1);
    QTest::keyClicks(view->reasonEditor(), u"Answers are slow"_s);
    corvane::test::view_checks::checkedShot(&s.window, folder + u"/survey-reason-light.png"_s);
    QTest::mouseClick(view->submitButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !s.view(); }));
    ASSERT_EQ(s.survey.responses().size(), 1);
    EXPECT_EQ(s.survey.responses().first().rating, 2);
    EXPECT_EQ(s.survey.responses().first().reason, u"Answers are slow"_s);
}

TEST(SurveyOverlay, FiveHeartsEndTheSurveyAndCloseRecordsADismissal)
{
    SurveyWindow s;
    s.survey.triggerBrainChatSurveyIfEligible({});
    ASSERT_NE(s.settledView(), nullptr);
    QTest::mouseClick(s.view()->ratingButtons()[4], Qt::LeftButton);
    EXPECT_FALSE(s.survey.showSurvey.get());
    EXPECT_EQ(s.survey.responses().size(), 1);
    ASSERT_TRUE(processEventsUntil([&] { return !s.view(); }));
    EXPECT_EQ(s.survey.responses().size(), 1);

    SurveyWindow closing;
    closing.survey.triggerBrainChatSurveyIfEligible({});
    ASSERT_NE(closing.settledView(), nullptr);
    QTest::mouseClick(closing.view()->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !closing.view(); }));
    EXPECT_TRUE(closing.defaults->contains(u"csat_dismissed_date_product_satisfaction"_s));
    EXPECT_TRUE(closing.survey.responses().isEmpty());
}

// The survey shows after a quiet spell, as the user may be reaching for the window again: the
// clicks of its first moment reach the window under it, and nothing of the survey is answered by
// them; after that moment the backdrop takes them.
TEST(SurveyOverlay, ClicksAsItAppearsReachTheWindowUnderIt)
{
    SurveyWindow s;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.window));
    // Clicks go in as the desktop sends them, to the window, which hands them to what is under
    // the pointer.
    s.survey.triggerBrainChatSurveyIfEligible({});
    ASSERT_TRUE(processEventsUntil([&] { return s.view() && s.view()->isVisible(); }));
    ASSERT_FALSE(s.view()->takesClicks());
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, s.behind->geometry().center());
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, s.behind->geometry().center());
    EXPECT_EQ(s.behindClicks, 2) << "the survey took clicks aimed at the window";
    // A click that lands on a heart before the card could be seen gives no rating.
    QToolButton* heart = s.view()->ratingButtons().first();
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, heart->mapTo(&s.window, heart->rect().center()));
    EXPECT_TRUE(s.survey.showSurvey.get());
    EXPECT_FALSE(s.view()->model().selectedRating.get().has_value());

    ASSERT_NE(s.settledView(), nullptr);
    QTest::mouseClick(s.window.windowHandle(), Qt::LeftButton, {}, s.behind->geometry().center());
    EXPECT_EQ(s.behindClicks, 2) << "the settled backdrop lets a click through";
    EXPECT_TRUE(s.survey.showSurvey.get());
}

} // namespace
} // namespace corvane::ui
