// Tips shown for real in an offscreen window: a control carrying a tip, the program's presenter,
// the card beside it once the tip is eligible, and the button handing on to the next tip.
#include "ui/engagement/TipBubble.h"
#include "engagement/TipEngine.h"
#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;
using chat::InAppTip;

// Members are built in declaration order, so the engine gets a ready store and the presenter a
// ready engine. They go in reverse: the window and its buttons are destroyed while the presenter
// and the engine still exist.
struct TipWindow
{
    std::shared_ptr<UserDefaults> store = UserDefaults::createTemporary();
    engagement::TipEngine engine { store };
    TipPresenter presenter { engine };
    QWidget window;
    QPushButton* settings = nullptr;
    QPushButton* agent = nullptr;

    TipWindow()
    {
        window.resize(700, 420);
        auto* row = new QHBoxLayout(&window);
        settings = new QPushButton(u"Settings"_s, &window);
        agent = new QPushButton(u"Agent"_s, &window);
        // Top alignment keeps both buttons at the upper edge of the 420-pixel-high window, which
        // leaves room underneath for a card that has to fit inside the window.
        row->addWidget(settings, 0, Qt::AlignTop);
        row->addWidget(agent, 0, Qt::AlignTop);
        attachTip(settings, InAppTip::ChatSettingsViewTip);
        attachTip(agent, InAppTip::AgenticModeTip);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // Folds three cases into null: no anchor on the host, an anchor without a card, and a card
    // that exists but is hidden. A non-null result therefore means a card visible at this moment.
    TipBubble* bubbleOf(QWidget* host) const
    {
        TipAnchor* anchor = TipPresenter::anchorOf(host);
        return anchor && anchor->bubble() && anchor->bubble()->isVisible() ? anchor->bubble() : nullptr;
    }
};

TEST(TipBubble, AnEligibleTipShowsBesideItsControlAndItsButtonHandsOn)
{
    TipWindow tips;
    // Waits for the anchor first. Without it the next check would pass for the wrong reason, as
    // bubbleOf also gives null when there is no anchor.
    ASSERT_TRUE(processEventsUntil([&] { return TipPresenter::anchorOf(tips.settings) != nullptr; }));
    EXPECT_EQ(tips.bubbleOf(tips.settings), nullptr) << "not eligible yet";

    tips.engine.setFlag(InAppTip::ChatSettingsViewTip, engagement::TipEngine::canShow, true);
    TipBubble* bubble = nullptr;
    // The assignment inside the condition is intended: the pointer found by the last poll is kept
    // for the checks that follow.
    ASSERT_TRUE(processEventsUntil([&] { return (bubble = tips.bubbleOf(tips.settings)); }));
    EXPECT_EQ(bubble->parentWidget(), &tips.window) << "inside the window, not a window of its own";
    EXPECT_EQ(bubble->width(), TipBubble::cardWidth);
    EXPECT_EQ(bubble->edge(), chat::TipArrowEdge::top);
    EXPECT_EQ(bubble->titleLabel()->text(), engagement::tipText(u"Localized_ChatSettingsViewTip_header"_s));
    EXPECT_EQ(bubble->messageLabel()->text(), engagement::tipText(u"Localized_ChatSettingsViewTip_message"_s));
    EXPECT_EQ(bubble->actionButton()->text(), u"Next");
    // The card's position is relative to the window, so the button's rectangle is mapped into the
    // same coordinates before the two are compared.
    const QRect control(tips.settings->mapTo(&tips.window, QPoint(0, 0)), tips.settings->size());
    EXPECT_GE(bubble->y(), control.bottom()) << "an arrow on top: the card hangs below its control";
    EXPECT_TRUE(tips.window.rect().contains(bubble->geometry()));

    const QString folder = QCoreApplication::applicationDirPath() + u"/artifacts"_s;
    QDir().mkpath(folder);
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    QList<double> lightness;
    // The light look comes first, so lightness[0] is the light picture and lightness[1] the dark
    // one.
    for (const bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        QApplication::processEvents();
        lightness << corvane::test::view_checks::meanLightness(corvane::test::view_checks::checkedShot(
            &tips.window, folder + (dark ? u"/tip-bubble-dark.png"_s : u"/tip-bubble-light.png"_s)));
    }
    // The gap must exceed 60: a light mean of 200 needs a dark mean below 140.
    EXPECT_LT(lightness[1] + 60, lightness[0]) << "the tip reads as light in the dark look";
    // The theme belongs to the application, which later tests share, so the light look is put
    // back.
    applyCorvaneTheme(*application, false);

    QTest::mouseClick(bubble->actionButton(), Qt::LeftButton);
    // Both halves are needed: the first card has to be gone and the second showing. The test sets
    // no flag for the agent's tip, so its card follows from the click.
    ASSERT_TRUE(processEventsUntil([&] { return !tips.bubbleOf(tips.settings) && tips.bubbleOf(tips.agent); }));
    EXPECT_TRUE(tips.engine.isInvalidated(InAppTip::ChatSettingsViewTip));

    // The host goes away: so does its card; it comes back with the host.
    tips.agent->hide();
    ASSERT_TRUE(processEventsUntil([&] { return !tips.bubbleOf(tips.agent); }));
    tips.agent->show();
    ASSERT_TRUE(processEventsUntil([&] { return tips.bubbleOf(tips.agent) != nullptr; }));
}

TEST(TipBubble, TwoControlsWithOneTipShowOneCard)
{
    TipWindow tips;
    auto* second = new QPushButton(u"Settings again"_s, &tips.window);
    tips.window.layout()->addWidget(second);
    attachTip(second, InAppTip::ChatSettingsViewTip);
    // The window is already on screen, so the late button is shown by hand and is visible before
    // the tip becomes eligible.
    second->show();
    tips.engine.setFlag(InAppTip::ChatSettingsViewTip, engagement::TipEngine::canShow, true);
    // Either control may win the card; the test takes whichever did and works out the other from
    // it.
    ASSERT_TRUE(processEventsUntil([&] { return tips.bubbleOf(tips.settings) || tips.bubbleOf(second); }));
    EXPECT_FALSE(tips.bubbleOf(tips.settings) && tips.bubbleOf(second));
    QWidget* shownOn = tips.bubbleOf(tips.settings) ? static_cast<QWidget*>(tips.settings) : second;
    QWidget* other = shownOn == second ? static_cast<QWidget*>(tips.settings) : second;
    // Deleting a child widget also takes it out of its parent, so the window will not delete it
    // again. If it was the settings button, tips.settings now dangles, which is why just `other`
    // is used below.
    delete shownOn;
    EXPECT_TRUE(processEventsUntil([&] { return tips.bubbleOf(other) != nullptr; }))
        << "the other control takes it over";
}

} // namespace
} // namespace corvane::ui
