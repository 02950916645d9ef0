#include "testing/OnboardingFixture.h"

#include "OnboardingContainerFixture.h"
#include "onboarding/Testimonials.h"
#include "onboarding/UserRolesViewModel.h"
#include "onboarding/video/VideoService.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/onboarding/BoardingNewDesignNF.h"
#include "ui/onboarding/BoardingTestimonialsNF.h"
#include "ui/onboarding/BoardingUserRoleNF.h"
#include "ui/onboarding/OnboardingVideoViews.h"
#include "ui/onboarding/UserRoleSelectionView.h"
#include "ui/onboarding/kit/OnboardingKit.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <limits>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::onboarding::testing;
using namespace corvane::onboarding::videos;
using namespace corvane::ui::onboarding;

namespace {

using enum BoardingPageNFEnum;

// The container is built from the state and the state from the stores, so they are declared in
// that order and destroyed in reverse.
class RolePageTest : public ::testing::Test
{
protected:
    OnboardingStores stores;
    std::unique_ptr<OnboardingState> state = stores.makeState();
    std::unique_ptr<BoardingNewDesignNF> container;

    // Returns null if the container shows another page. A test that scripts the server does so
    // before calling this, so the answer is ready whenever the page asks.
    BoardingUserRoleNF* open()
    {
        state->navigation().currentPage.set(userRolePage);
        container = std::make_unique<BoardingNewDesignNF>(*state);
        container->resize(1280, 720);
        container->show();
        return qobject_cast<BoardingUserRoleNF*>(container->currentPageView());
    }

    // Finds a card by its exact title and gives null when no card carries it.
    QPushButton* card(BoardingUserRoleNF* page, const QString& title)
    {
        for (QPushButton* card : page->grid()->roleCards()) {
            if (card->text() == title) {
                return card;
            }
        }
        return nullptr;
    }
};

TEST_F(RolePageTest, SkipStoresNoAndMovesOn)
{
    BoardingUserRoleNF* page = open();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->nextButton()->isEnabled()) << "nothing chosen yet";
    // The button is disabled, so this click must leave the road where it is.
    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    EXPECT_EQ(state->navigation().currentPage.get(), userRolePage);
    // A role is picked first to show that Skip overrides it: "No" is stored instead of the writer,
    // and no role event is reported.
    QTest::mouseClick(card(page, u"Writer"_qs), Qt::LeftButton);
    QTest::mouseClick(page->skipButton(), Qt::LeftButton);
    EXPECT_EQ(stores.defaults->stringValue(u"userRole"_qs), u"No"_qs);
    EXPECT_EQ(state->navigation().currentPage.get(), testimonialsPage) << "a quote from someone in the role follows";
    EXPECT_TRUE(stores.eventsNamed(UserRolesViewModel::roleSelectedEvent).empty());
}

TEST_F(RolePageTest, OwnWordsNeedVisibleTextAndAreStoredAsTyped)
{
    BoardingUserRoleNF* page = open();
    QPushButton* other = card(page, u"Other"_qs);
    ASSERT_NE(other, nullptr);
    QTest::mouseClick(other, Qt::LeftButton);
    QLineEdit* field = page->grid()->customRoleField();
    EXPECT_TRUE(field->isVisible());
    QTest::keyClicks(field, u"   "_qs);
    EXPECT_FALSE(page->nextButton()->isEnabled()) << "blank words do not enable Next";
    // The blanks typed before would otherwise stay in front of the next input and spoil the
    // comparison with the stored text.
    field->clear();
    QTest::keyClicks(field, u" x "_qs);
    EXPECT_TRUE(page->nextButton()->isEnabled());
    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    // Blanks are disregarded only when deciding whether Next is enabled; the stored role keeps the
    // spaces around the x.
    EXPECT_EQ(stores.defaults->stringValue(u"userRole"_qs), u" x "_qs);
    EXPECT_EQ(state->navigation().currentPage.get(), testimonialsPage);
    const auto kinds = stores.eventsNamed(UserRolesViewModel::roleSelectedEvent);
    ASSERT_EQ(kinds.size(), 1u);
    // The event names only the kind of role. The user's own words go to the defaults and not into
    // this property.
    EXPECT_EQ(kinds[0].property(u"role"_qs), u"other"_qs);

    // Coming back builds the page afresh: nothing chosen.
    state->navigation().previousPage();
    ASSERT_EQ(state->navigation().currentPage.get(), userRolePage);
    auto* again = qobject_cast<BoardingUserRoleNF*>(container->currentPageView());
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, page);
    EXPECT_FALSE(again->roles().selectedRole.get().has_value());
}

TEST_F(RolePageTest, TheChosenRoleBringsTheQuoteOfThatRoleFromTheHost)
{
    // Two roles are listed and the wanted one comes second, so a page that simply took the first
    // quote would fail. The markup in the text is there to check that it is shown literally.
    test::ScriptedResponse listed = test::ScriptedResponse::json(R"([
        {"roleId": "Engineer", "text": "It reads my specs.", "author": "Eve Lind", "title": "Staff engineer",
         "location": "Oslo", "rating": 5},
        {"roleId": "writer", "text": "<b>Drafts</b> in half the time.", "author": "Wes Okafor", "title": "Novelist",
         "location": "Lagos", "rating": 4}
    ])");
    stores.server.on("GET", u"/Testimonials.json"_qs, listed);
    BoardingUserRoleNF* page = open();
    ASSERT_NE(page, nullptr);
    QTest::mouseClick(card(page, u"Writer"_qs), Qt::LeftButton);
    QTest::mouseClick(page->nextButton(), Qt::LeftButton);
    ASSERT_EQ(state->navigation().currentPage.get(), testimonialsPage);
    auto* quotes = qobject_cast<BoardingTestimonialsNF*>(container->currentPageView());
    ASSERT_NE(quotes, nullptr);
    // The answer comes through the event loop, so the card cannot be expected right after the
    // click on Next.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return quotes->quoteCard()->isVisible(); }))
        << "the quote card stays hidden until a quote has arrived";
    EXPECT_EQ(stores.server.requestsTo("GET", u"/Testimonials.json"_qs).size(), 1u);
    EXPECT_EQ(quotes->authorLabel()->text(), u"Wes Okafor"_qs);
    // The page adds the curly quotation marks itself; the host's text between them stays
    // unchanged, tags included.
    EXPECT_EQ(quotes->quoteLabel()->text(), u"\u201C<b>Drafts</b> in half the time.\u201D"_qs);
    EXPECT_EQ(quotes->quoteLabel()->textFormat(), Qt::PlainText) << "the host's text is never markup";
    EXPECT_EQ(quotes->detailLabel()->text(), u"Novelist \u00B7 Lagos"_qs);
    // A rating of 4 gives four filled stars and one empty one, five in total.
    EXPECT_EQ(quotes->ratingLabel()->text(), u"\u2605\u2605\u2605\u2605\u2606"_qs);
    // Laid out: the card sits above Next, inside the page, and the quote is not cut off.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !container->currentPageView()->graphicsEffect(); }));
    // Both boxes are mapped to the page's coordinates, because the position of a widget is
    // relative to its own parent and could not be compared directly.
    const QRect cardBox(quotes->quoteCard()->mapTo(quotes, QPoint(0, 0)), quotes->quoteCard()->size());
    const QRect nextBox(quotes->nextButton()->mapTo(quotes, QPoint(0, 0)), quotes->nextButton()->size());
    EXPECT_TRUE(quotes->rect().contains(cardBox));
    EXPECT_LT(cardBox.bottom(), nextBox.top());
    // heightForWidth is the height the wrapped text needs at the label's present width; a lower
    // label would cut off lines.
    EXPECT_GE(quotes->quoteLabel()->height(), quotes->quoteLabel()->heightForWidth(quotes->quoteLabel()->width()));
    corvane::test::view_checks::checkedShot(container.get(), onboardingArtifactFolder() + u"/testimonials.png"_qs);

    QTest::mouseClick(quotes->nextButton(), Qt::LeftButton);
    EXPECT_EQ(state->navigation().currentPage.get(), seeInActionPage) << "the role's demo brain follows";
}

TEST_F(RolePageTest, WithoutAQuoteFromTheHostThePageGivesWayTheWayTheUserWent)
{
    // The body is not JSON and the status is an error, so no quote can come out of this answer.
    stores.server.on("GET", u"/Testimonials.json"_qs, test::ScriptedResponse::json("<html>down</html>", 503));
    state->navigation().currentPage.set(seeInActionPage);
    container = std::make_unique<BoardingNewDesignNF>(*state);
    container->show();
    // Back from the demo meets no quote: the road goes on back to the role, not forward again.
    state->navigation().previousPage();
    auto* quotes = qobject_cast<BoardingTestimonialsNF*>(container->currentPageView());
    ASSERT_NE(quotes, nullptr);
    // isVisibleTo asks whether the widget would show if the page did, so the answer does not
    // depend on the window being on screen.
    EXPECT_FALSE(quotes->heading()->isVisibleTo(quotes)) << "no heading before a quote";
    EXPECT_TRUE(quotes->waitingLabel()->isVisibleTo(quotes));
    // The page that gave way may be gone by now: read it through a guard.
    const QPointer<BoardingTestimonialsNF> passed(quotes);
    // The page gives way only after the failed answer has been processed, and it continues in the
    // direction of travel, here back to the role.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->navigation().currentPage.get() == userRolePage; }));
    EXPECT_TRUE(!passed || !passed->testimonials().currentTestimonial.get().has_value());
    state->nextPage();
    EXPECT_EQ(state->navigation().currentPage.get(), seeInActionPage) << "the page passed over stays passed over";
    // Still a single request: going forward past the page did not ask the host a second time.
    EXPECT_EQ(stores.server.requestsTo("GET", u"/Testimonials.json"_qs).size(), 1u);
}

/// A player that plays nothing: the test moves its position and duration.
class ScriptedPlayer : public MediaPlayer
{
public:
    explicit ScriptedPlayer(bool available = true)
        : available(available)
    { }
    bool isAvailable() const override { return available; }
    void play() override { }
    void pause() override { }
    // An empty address only clears the source and is not counted, so loads tells how many videos
    // were really requested.
    void setSource(const QUrl& url) override
    {
        current = url;
        if (!url.isEmpty()) {
            ++loads;
        }
    }
    QUrl source() const override { return current; }
    double positionSeconds() const override { return position; }
    double durationSeconds() const override { return duration; }

    bool available;
    QUrl current;
    int loads = 0;
    double position = 0;
    // NaN stands for a length not yet known. A fraction computed from it is NaN as well, which
    // completionChanged ignores.
    double duration = std::numeric_limits<double>::quiet_NaN();
};

class SeriesTest : public ::testing::Test
{
protected:
    OnboardingStores stores;
    // Borrowed: the view made last owns the player, so this pointer is good only as long as that
    // view lives, and a further call of make replaces it.
    ScriptedPlayer* player = nullptr;
    int progressCalls = 0;
    int completions = 0;
    QList<QUrl> opened;

    // An index of -1 keeps the stored step, while 0 or more overwrites it. The callbacks count
    // completions and progress, and the last function records a link and reports it as opened, so
    // no browser starts. They point into the fixture, so a view must not outlive it.
    std::unique_ptr<OnboardingView> make(int index, bool available = true)
    {
        auto owned = std::make_unique<ScriptedPlayer>(available);
        player = owned.get();
        OnboardingView::Callbacks callbacks { [this] { ++completions; },
            [this] {
                ++progressCalls;
            } };
        auto view = std::make_unique<OnboardingView>(
            *stores.defaults, std::move(owned), index, std::move(callbacks), [this](const QUrl& url) {
                opened.append(url);
                return true;
            });
        view->resize(960, 660);
        return view;
    }
    // A missing key reads as 0, so this alone cannot tell a series never started from one at its
    // first step.
    int stored() const { return stores.defaults->intValue(currentStepKey, 0); }
};

TEST_F(SeriesTest, TheIndexIsStoredAtConstructionAndOutOfRangeStepsAreBroughtBack)
{
    stores.defaults->setValue(currentStepKey, 2);
    auto keep = make(-1);
    EXPECT_EQ(stored(), 2);
    auto three = make(3);
    EXPECT_EQ(stored(), 3) << "written even though never shown";

    struct Case
    {
        int stored;
        int loaded;
    };
    // The steps run from 0 to 6: a stored 9 comes back as 6 and -3 as 0, and the corrected value
    // is written back.
    for (const Case& c : { Case { 9, 6 }, Case { -3, 0 } }) {
        SCOPED_TRACE(c.stored);
        stores.defaults->setValue(currentStepKey, c.stored);
        // Reset for each case, so that the count checked below comes from this view alone.
        progressCalls = 0;
        auto view = make(-1);
        view->show();
        EXPECT_EQ(stored(), c.loaded);
        EXPECT_EQ(player->current, QUrl(view->steps().at(c.loaded).herf));
        EXPECT_GE(progressCalls, 1);
    }
}

TEST_F(SeriesTest, AFinishedSeriesLoadsNothingAndShowsDone)
{
    // 7 is one past the last step and means finished, so unlike 9 it is not brought back to 6.
    stores.defaults->setValue(currentStepKey, 7);
    auto view = make(-1);
    view->show();
    EXPECT_EQ(player->loads, 0);
    EXPECT_EQ(view->progressButton()->text(), u"Done"_qs);
    EXPECT_EQ(view->progressBar()->value(), view->progressBar()->maximum());
    for (QPushButton* row : view->rows()) {
        EXPECT_FALSE(row->isChecked());
    }
}

TEST_F(SeriesTest, OnlyAVideoPlayedToItsEndMovesOn)
{
    auto view = make(0);
    view->show();
    EXPECT_EQ(player->loads, 1);
    const int before = progressCalls;
    QTest::mouseClick(view->rows().at(0), Qt::LeftButton);
    EXPECT_EQ(player->loads, 1) << "the highlighted row reloads nothing";
    EXPECT_EQ(progressCalls, before);
    // Values below 1 and NaN leave the step alone, even 0.999. Only the full 1.0 further down
    // moves it from 0 to 1 and loads the second video.
    for (double fraction : { -1.0, 0.999, std::numeric_limits<double>::quiet_NaN() }) {
        view->completionChanged(fraction);
        EXPECT_EQ(stored(), 0);
    }
    view->completionChanged(1.0);
    EXPECT_EQ(stored(), 1);
    EXPECT_EQ(player->loads, 2);
    // The button moves on without the video having been played, from step 1 to 2.
    QTest::mouseClick(view->progressButton(), Qt::LeftButton);
    EXPECT_EQ(stored(), 2) << "Skip";
}

TEST_F(SeriesTest, DoneCompletesOnceAndWithoutABackendTheVideoOpensAsALink)
{
    // Step 6 is the last one, so the button already says Done, and the unavailable player makes
    // the view offer a link instead.
    auto view = make(6, false);
    view->show();
    ASSERT_NE(view->watchLink(), nullptr);
    QTest::mouseClick(view->watchLink(), Qt::LeftButton);
    EXPECT_EQ(opened, QList { QUrl(view->steps().at(6).herf) });
    EXPECT_EQ(view->progressButton()->text(), u"Done"_qs);
    QTest::mouseClick(view->progressButton(), Qt::LeftButton);
    // The second click is deliberate: completion must be reported once, however often Done is
    // pressed.
    QTest::mouseClick(view->progressButton(), Qt::LeftButton);
    EXPECT_EQ(completions, 1);
    // The bar counts finished steps, so after Done on index 6 it stands at 7.
    EXPECT_EQ(view->progressBar()->value(), 7);
}

} // namespace
