/*
 * Walks the onboarding container from page to page, by simulated clicks or by moving the state
 * directly, and checks both what the pages show and what ends up in the stores. A test prepares
 * the stores and the state, calls open, and then asks for the current page by its type. A change
 * in the state makes the container show another page, and where that follows a click the test
 * waits for the new page before touching it. The last three tests need no container and check
 * single kit widgets on their own.
 */
#include "testing/OnboardingFixture.h"

#include "testing/ViewChecks.h"
#include "ui/onboarding/BoardingChoicePages.h"
#include "ui/onboarding/BoardingClosingPages.h"
#include "ui/onboarding/BoardingNewDesignNF.h"
#include "ui/onboarding/BoardingWelcomPageNF.h"
#include "ui/onboarding/kit/OnboardingKit.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::onboarding::testing;
using namespace corvane::ui::onboarding;

namespace {

using enum BoardingPageNFEnum;

// mkpath creates missing parent folders too and succeeds when the folder is already there, so each
// screenshot can call this again.
QString artifactFolder()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/onboarding");
    QDir().mkpath(folder);
    return folder;
}

// The assertions return from this helper only, so after a failed one the calling test still runs
// on. Only visibility is demanded, not an enabled widget, which lets a test click a disabled card
// and show that nothing happens.
void click(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << "a user cannot click what is not shown";
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The order of the members matters: the state is made from the stores and the container from the
// state, and destruction runs the other way round. GoogleTest builds a new fixture for each test,
// so no choice carries over through these members.
class OnboardingRoadTest : public ::testing::Test
{
protected:
    OnboardingStores stores;
    std::unique_ptr<OnboardingState> state = stores.makeState();
    std::unique_ptr<BoardingNewDesignNF> container;

    // What the first page depends on, such as the current page or a stored setting, has to be set
    // before this call, because the container is built here. The wait for exposure makes the
    // visibility checks in click meaningful.
    void open(QSize size = QSize(1280, 720))
    {
        container = std::make_unique<BoardingNewDesignNF>(*state);
        container->resize(size);
        container->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));
    }

    // Gives null when the current page is of another type, so the same call serves as the
    // condition to wait on and as the way to fetch the page. Fetch it again after a page change,
    // since the old pointer belongs to the page before.
    template<typename Page> Page* page() const { return qobject_cast<Page*>(container->currentPageView()); }

    // The wait is an EXPECT, so a fade that does not end in time is reported and the picture is
    // still taken. A page has a graphics effect only while it fades.
    void screenshot(const QString& name)
    {
        // After the page's fade-in.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !container->currentPageView()->graphicsEffect(); }));
        corvane::test::view_checks::checkedShot(
            container.get(), artifactFolder() + u'/' + name + QStringLiteral(".png"));
    }
};

TEST_F(OnboardingRoadTest, TheNumberedPathIsClickedThroughOnToTheBrainsIntroduction)
{
    open();
    auto* welcome = page<BoardingWelcomPageNF>();
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->statusPill()->isVisible()) << "redaction is on until the user chooses otherwise";
    screenshot(QStringLiteral("welcome"));
    click(welcome->continueButton());

    ASSERT_TRUE(QTest::qWaitFor([&] { return page<BoardingDataSensitivityNF>() != nullptr; }));
    auto* sensitivity = page<BoardingDataSensitivityNF>();
    EXPECT_TRUE(sensitivity->row(DataSensitivityLevel::professional)->isSelectedLook());
    EXPECT_EQ(sensitivity->banner()->icon(), u"checkmark.shield.fill"_qs);
    screenshot(QStringLiteral("data-sensitivity"));
    // The same row is tapped twice on purpose: both taps are reported as events, and the second
    // one does not undo the selection.
    click(sensitivity->row(DataSensitivityLevel::highlyConfidential));
    click(sensitivity->row(DataSensitivityLevel::highlyConfidential));
    EXPECT_EQ(stores.eventsNamed(u"Onboarding.DataSensitivity.Selected"_qs).size(), 2u);
    EXPECT_TRUE(sensitivity->row(DataSensitivityLevel::highlyConfidential)->isSelectedLook());
    EXPECT_FALSE(sensitivity->row(DataSensitivityLevel::professional)->isSelectedLook());
    EXPECT_FALSE(stores.defaults->contains(DataSensitivityStore::explicitKey)) << "a row tap stores nothing";
    // Continue is what commits the choice; the store holds the new level only once this click has
    // moved the road on.
    click(sensitivity->continueButton());

    ASSERT_TRUE(QTest::qWaitFor([&] { return page<BoardingICloudStorageNF>() != nullptr; }));
    EXPECT_EQ(stores.sensitivity.current(), DataSensitivityLevel::highlyConfidential);
    auto* storage = page<BoardingICloudStorageNF>();
    screenshot(QStringLiteral("storage"));
    // The list of host calls is checked before and after Continue, so keeping the brain local is
    // shown to ask nothing of the host.
    EXPECT_TRUE(stores.host.calls.isEmpty());
    click(storage->continueButton());
    EXPECT_EQ(stores.defaults->read<bool>(OnboardingChoices::brainStorageKey).value, false);
    // The numbered path ends; the road goes on to the brain's introduction.
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<BoardingMeetDuzevAriziNF>() != nullptr; }));
    EXPECT_TRUE(stores.host.calls.isEmpty());
}

TEST_F(OnboardingRoadTest, BackFromSensitivityStoresNothingAndGeneralSaysNoRedaction)
{
    open();
    state->nextPage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<BoardingDataSensitivityNF>() != nullptr; }));
    auto* sensitivity = page<BoardingDataSensitivityNF>();
    click(sensitivity->row(DataSensitivityLevel::general));
    EXPECT_EQ(sensitivity->banner()->icon(), u"bolt.fill"_qs);
    // The search goes through nested children as well, so the wording is found wherever it sits
    // inside the row.
    const QList<QLabel*> labels = sensitivity->row(DataSensitivityLevel::general)->findChildren<QLabel*>();
    const bool saysNoRedaction = std::any_of(
        labels.begin(), labels.end(), [](const QLabel* label) { return label->text().contains(u"No redaction"_qs); });
    EXPECT_TRUE(saysNoRedaction);
    // Finding the right words in one label is not enough; no other label of the row may still
    // promise the standard redaction.
    for (const QLabel* label : labels) {
        EXPECT_FALSE(label->text().contains(u"Standard redaction"_qs));
    }
    // Back leaves without applying: General was tapped, yet no key is written and redaction stays
    // on.
    click(sensitivity->backButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<BoardingWelcomPageNF>() != nullptr; }));
    EXPECT_FALSE(stores.defaults->contains(DataSensitivityStore::explicitKey));
    EXPECT_TRUE(state->isRedactionActive());

    // Chosen and applied, General turns redaction off, and the welcome page stops claiming it.
    state->nextPage();
    // The first step only returns to the sensitivity page. This second one leaves it forwards,
    // which applies the General tapped before Back.
    state->nextPage();
    EXPECT_FALSE(state->isRedactionActive());
    state->navigation().previousPage();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page<BoardingWelcomPageNF>() != nullptr; }));
    EXPECT_FALSE(page<BoardingWelcomPageNF>()->statusPill()->isVisible());
}

TEST_F(OnboardingRoadTest, StoragePageWithoutACloudFallsBackToLocal)
{
    // Set before open, so the container starts on this page and the test needs no wait for a page
    // change.
    state->navigation().currentPage.set(iCloudStoragePage);
    open();
    auto* storage = page<BoardingICloudStorageNF>();
    ASSERT_NE(storage, nullptr);
    EXPECT_FALSE(storage->card(OnboardingStorageOption::icloud)->isEnabled());
    EXPECT_EQ(storage->cornerMark(OnboardingStorageOption::icloud), QString()) << "no badge on a disabled card";
    EXPECT_EQ(storage->cornerMark(OnboardingStorageOption::local), u"checkmark"_qs);
    EXPECT_EQ(state->choices().selectedStorageOption.get(), OnboardingStorageOption::local);
    EXPECT_EQ(storage->banner()->icon(), u"exclamationmark.triangle.fill"_qs);
    // Without a cloud folder no setting moves the brain there later, and the card does not say so.
    EXPECT_EQ(storage->bulletTexts(OnboardingStorageOption::local),
        (QStringList { u"No cloud upload for Brain data"_qs, BoardingICloudStorageNF::laterWithoutCloudText }));
    // The card is visible, so the helper's checks pass, but Qt gives a disabled widget no clicks.
    // The empty event list after it is therefore the real check.
    click(storage->card(OnboardingStorageOption::icloud));
    EXPECT_TRUE(stores.eventsNamed(u"Onboarding.StorageChoice.Tapped"_qs).empty()) << "a disabled card takes no tap";
    screenshot(QStringLiteral("storage-unavailable"));
    click(storage->continueButton());
    EXPECT_EQ(stores.defaults->read<bool>(OnboardingChoices::brainStorageKey).value, false);
}

TEST_F(OnboardingRoadTest, StoragePageWithACloudShowsTheBadgeNeverTheCheckmark)
{
    stores.host.cloudAvailable = true;
    // The fixture made its state while the flag still had its default, so a new one is made after
    // the change. This has to come before open, which hands the state to the container.
    state = stores.makeState();
    state->navigation().currentPage.set(iCloudStoragePage);
    open();
    auto* storage = page<BoardingICloudStorageNF>();
    EXPECT_TRUE(storage->card(OnboardingStorageOption::icloud)->isSelectedLook());
    // The cloud card keeps its badge whether it is selected or not, so its selection has to be
    // read from isSelectedLook and not from the corner mark.
    EXPECT_EQ(storage->cornerMark(OnboardingStorageOption::icloud), u"badge"_qs);
    EXPECT_EQ(storage->banner()->icon(), u"icloud.fill"_qs);
    EXPECT_EQ(storage->bulletTexts(OnboardingStorageOption::local).last(), BoardingICloudStorageNF::laterWithCloudText);
    click(storage->card(OnboardingStorageOption::local));
    EXPECT_EQ(storage->cornerMark(OnboardingStorageOption::local), u"checkmark"_qs);
    EXPECT_EQ(storage->cornerMark(OnboardingStorageOption::icloud), u"badge"_qs);
    EXPECT_EQ(storage->banner()->icon(), u"internaldrive.fill"_qs);
    const auto taps = stores.eventsNamed(u"Onboarding.StorageChoice.Tapped"_qs);
    // One event for one click: the cloud card that was selected from the start did not count as a
    // tap.
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].property(u"storage"_qs), u"local"_qs);
}

TEST_F(OnboardingRoadTest, WelcomeRevealLoopFollowsItsTable)
{
    open();
    auto* welcome = page<BoardingWelcomPageNF>();
    EXPECT_TRUE(welcome->isLoopRunning());
    QList<int> revealed;
    // Ticks are called by hand, so the sequence does not depend on timing. The count climbs to 4,
    // stays there for five ticks in all, drops to 0 and starts again, a cycle of nine. Eleven
    // ticks therefore end at 2, and two chips must be revealed.
    for (int tick = 0; tick < 11; ++tick) {
        welcome->tick();
        revealed.append(welcome->revealed());
    }
    EXPECT_EQ(revealed, (QList { 1, 2, 3, 4, 4, 4, 4, 4, 0, 1, 2 }));
    int shown = 0;
    for (const TokenChip* chip : welcome->tokenChips()) {
        shown += chip->isRevealed() ? 1 : 0;
    }
    EXPECT_EQ(shown, 2);
    const int leftWidth = welcome->leftColumn()->width();
    container->resize(1100, 700);
    // The resize takes effect in the layout only when events are processed; without this the width
    // could be read before it had a chance to change.
    QApplication::processEvents();
    EXPECT_EQ(welcome->leftColumn()->width(), leftWidth);
    EXPECT_EQ(leftWidth, 460);
}

TEST_F(OnboardingRoadTest, ReduceMotionShowsTheLastFrameWithoutALoop)
{
    // Stored before open, so the welcome page is built with reduced motion and starts at the final
    // count of 4.
    stores.defaults->setValue(OnboardingState::reduceMotionKey, true);
    open();
    auto* welcome = page<BoardingWelcomPageNF>();
    EXPECT_EQ(welcome->revealed(), 4);
    EXPECT_FALSE(welcome->isLoopRunning());
    // Even a tick called by hand must leave the last frame alone, not just the absent loop.
    welcome->tick();
    EXPECT_EQ(welcome->revealed(), 4);
}

TEST_F(OnboardingRoadTest, CardStaysLightUnderADarkPaletteAndFitsSmallWindows)
{
    QApplication::setPalette(corvane::ui::corvanePalette(true));
    state->navigation().currentPage.set(askBrainPage);
    open(QSize(1280, 700));
    ASSERT_NE(container->card(), nullptr);
    const QRect card = container->card()->geometry();
    EXPECT_LE(card.height(), 700) << "the card fits a window under 720 px";
    EXPECT_TRUE(container->rect().contains(card));
    const QImage image = container->grab().toImage();
    // Lightness runs from 0 to 1, so above 0.9 is close to white. One sample lies just inside the
    // top edge and one near the lower left corner, so a card that is light only at the top fails.
    EXPECT_GT(image.pixelColor(card.center().x(), card.top() + 3).lightnessF(), 0.9);
    EXPECT_GT(image.pixelColor(card.left() + 3, card.bottom() - 3).lightnessF(), 0.9);
    screenshot(QStringLiteral("card-dark-palette"));
    // The palette belongs to the application and not to the fixture, so it would otherwise stay
    // dark for the tests that follow.
    QApplication::setPalette(corvane::ui::corvanePalette(false));
}

// Progress is held between 0 and 1, so -1 gives the same as 0 and 2 the same as 1. Half of 200 is
// 100, but an empty bar still gets 18 there and 30 at 600, so the floor depends on the width. NaN
// counts as no progress.
TEST(OnboardingKitTest, MetricBarFillKeepsItsFloorAndIgnoresNaN)
{
    struct Case
    {
        double progress;
        qreal at200;
        qreal at600;
    };
    const Case cases[] = {
        { -1, 18, 30 },
        { 0, 18, 30 },
        { 0.5, 100, 300 },
        { 1, 200, 600 },
        { 2, 200, 600 },
        { std::numeric_limits<double>::quiet_NaN(), 18, 30 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        EXPECT_DOUBLE_EQ(OnboardingMetricBarRow::fillWidth(200, c.progress), c.at200);
        EXPECT_DOUBLE_EQ(OnboardingMetricBarRow::fillWidth(600, c.progress), c.at600);
    }
}

TEST(OnboardingKitTest, DisabledPrimaryTakesNoClicksAndIsAtLeast180Wide)
{
    OnboardingPrimaryCTA button(u"Go"_qs);
    // No layout sizes this lone button, so it takes its own hint before it is clicked.
    button.resize(button.sizeHint());
    EXPECT_GE(button.sizeHint().width(), 180);
    int clicks = 0;
    QObject::connect(&button, &QAbstractButton::clicked, [&clicks] { ++clicks; });
    button.setEnabled(false);
    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    button.setEnabled(true);
    // The second click shows that the counter is connected, without which the zero above would
    // prove nothing.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(OnboardingKitTest, HeroHeaderShowsTheStepInCapitals)
{
    OnboardingHeroHeader header(u"Step 2 of 6"_qs, u"Title"_qs, u"Sub"_qs);
    // The label's text itself is in capitals, so the change is made to the string and not merely
    // by the font.
    EXPECT_EQ(header.stepLabel()->text(), u"STEP 2 OF 6"_qs);
    EXPECT_LE(header.maximumWidth(), 820);
}

} // namespace
