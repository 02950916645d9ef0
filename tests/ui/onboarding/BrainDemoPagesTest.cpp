/*
 * Drives the onboarding pages around the demo brain as a user would, with clicks, keys and file
 * drops on real widgets, over a scripted brain and a scripted chat server. All tests but the last
 * start from a page set in the navigation and shown in the container; where the road moves on,
 * they look the current page up again. Indexing advances when a test writes progress or finishes a
 * run, and chat answers are replies queued before the question is asked. Many effects arrive
 * through the event loop, so tests wait for a condition before they check details that depend on
 * it.
 */
#include "testing/OnboardingFixture.h"

#include "ai/ProviderTestSupport.h"
#include "onboarding/OnboardingDemoChat.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/onboarding/BoardingNewDesignNF.h"
#include "ui/onboarding/BoardingUserRoleNF.h"
#include "ui/onboarding/brain/BoardingAskBrainNF.h"
#include "ui/onboarding/brain/BoardingSeeInActionNF.h"
#include "ui/onboarding/brain/BoardingTryWithFileNF.h"
#include "ui/onboarding/brain/BoardingcreateBrainView.h"
#include "ui/onboarding/brain/BrainDemoParts.h"
#include "ui/onboarding/kit/OnboardingKit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::ui::onboarding;
using corvane::onboarding::testing::OnboardingStores;
using corvane::onboarding::testing::ScriptedOnboardingBrain;

namespace {

// Creates the folder on each call, which does nothing when it already exists, so callers can write
// into the result straight away.
QString brainPagesArtifacts()
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/onboarding");
    QDir().mkpath(folder);
    return folder;
}

// A failed assertion leaves just this helper: the failure is recorded, but the calling test runs
// on. Whether the widget is enabled is not checked, so a click on a disabled button goes out and
// has no effect.
void clickShown(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible()) << "a user cannot click what is not shown";
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// The folder must exist already, since opening a file does not create one. EXPECT is used because
// the fatal assertions need a function that returns void. The file is closed when `file` goes out
// of scope, so the text is on disk by the time a caller uses the path.
QString writeSourceFile(const QString& folder, const QString& name)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("The launch plan is owned by the product team.");
    return path;
}

/// Sends a drag of `urls` over `target` and, when it was taken, drops it; whether the drag was taken.
bool dragAndDrop(QWidget* target, const QList<QUrl>& urls)
{
    // The events keep a bare pointer to the data and do not own it, so it is deleted here, after
    // the last event was delivered. A drop target has to copy the urls it wants while it handles
    // the event.
    auto* data = new QMimeData;
    data->setUrls(urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    // A real drag that was refused on entering ends without a drop, so none is sent here either. A
    // false result thus also means that the target's drop handler was not called.
    if (enter.isAccepted()) {
        QCoreApplication::sendEvent(target, &drop);
    }
    delete data;
    return enter.isAccepted();
}

// The order of members matters: `road` refers into `stores`, `state` is made from `stores`, and
// `container` is built on `state`. Destruction runs the other way, so the widgets go before the
// state they show.
class BrainDemoPagesTest : public ::testing::Test
{
protected:
    test::ProviderFixtureBase ai;
    OnboardingStores stores;
    ScriptedOnboardingBrain& road = stores.brainRoad;
    std::unique_ptr<OnboardingState> state = stores.makeState();
    std::unique_ptr<BoardingNewDesignNF> container;
    QTemporaryDir home;

    void open(BoardingPageNFEnum page)
    {
        // The page is set before the container is built, so the container comes up on it directly
        // instead of changing over from another page.
        state->navigation().currentPage.set(page);
        container = std::make_unique<BoardingNewDesignNF>(*state);
        container->resize(1280, 720);
        container->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(container.get()));
    }

    // Gives nullptr when the current page is of another type, which is what the waits for a page
    // change test. The container must be open. A page pointer kept from before a change should not
    // be taken for the current page.
    template<typename Page> Page* page() const { return qobject_cast<Page*>(container->currentPageView()); }

    void screenshot(const QString& name)
    {
        // Waits until the page carries no graphics effect, since an effect still at work would end
        // up in the picture.
        EXPECT_TRUE(async_test::processEventsUntil([&] { return !container->currentPageView()->graphicsEffect(); }));
        QCoreApplication::processEvents();
        corvane::test::view_checks::checkedShot(
            container.get(), brainPagesArtifacts() + u'/' + name + QStringLiteral(".png"));
    }
};

TEST_F(BrainDemoPagesTest, TheCreateBrainPageIsFilledFromSampleChipsAndLeadsToTryWithFile)
{
    open(BoardingPageNFEnum::userRolePage);
    clickShown(page<BoardingUserRoleNF>()->skipButton());
    // The host has no quote for the role: the road goes on to the role's demo brain by itself.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page<BoardingSeeInActionNF>() != nullptr; }));
    // Moves on through the state instead of the page's own button, which this test leaves aside.
    state->nextPage();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page<BoardingcreateBrainView>() != nullptr; }));
    // Looked up just after the wait, when the current page is known to be of this type. The
    // pointer serves until the road leaves the page.
    auto* create = page<BoardingcreateBrainView>();
    EXPECT_EQ(create->header()->stepLabel()->text(), u"STEP 7 OF 13"_qs) << "the quote's page is not counted";
    EXPECT_EQ(create->header()->titleLabel()->text(), u"Build your Duzev Arizi"_qs);
    EXPECT_FALSE(create->skipFootnote()->isVisible());
    EXPECT_FALSE(create->createButton()->isEnabled());
    EXPECT_FALSE(create->showsFilledState());
    EXPECT_EQ(create->nameField()->text(), u"My Brain"_qs);
    EXPECT_EQ(create->filesAddedLabel()->text(), u"0 files added"_qs);
    screenshot(u"create-brain-empty"_qs);

    // Ticked in another order than listed: handed over in list order.
    EXPECT_FALSE(create->addExamplesButton()->isEnabled());
    // Chip 3 is the research paper and chip 0 the product requirements. Ticking them in this order
    // would show up in the run's paths if the order of clicks were kept.
    clickShown(create->sampleChips().at(3));
    EXPECT_EQ(create->addExamplesButton()->text(), u"Add 1 example"_qs);
    clickShown(create->sampleChips().at(0));
    EXPECT_EQ(create->addExamplesButton()->text(), u"Add 2 examples"_qs);
    clickShown(create->addExamplesButton());
    // Handing the examples over also clears the ticks, so the same choice is not handed over again
    // by the next press.
    EXPECT_TRUE(create->selectedSamples().isEmpty());
    ASSERT_EQ(road.runs.size(), 1u);
    const QString folder = state->brain().samplesFolder();
    EXPECT_EQ(road.runs[0]->paths,
        (QStringList { folder + u"/Product Requirements.pdf"_qs, folder + u"/Research Paper.pdf"_qs }));
    // The brain exists from here on because adding the examples created it; before that the
    // optional is empty and must not be followed.
    const QString key = state->brain().onboardingBrain.get()->indexingKey;
    // One file is done and one has just begun, so the page shows two items, "1 of 2 ready" and a
    // single item indexed. Each entry carries the key of the brain it belongs to.
    road.progress = { { key, road.runs[0]->paths[0], std::nullopt, OnboardingFileStatus::indexingDone },
        { key, road.runs[0]->paths[1], std::nullopt, OnboardingFileStatus::beginIndexing } };
    ASSERT_TRUE(async_test::processEventsUntil([&] { return create->showsFilledState(); }));
    EXPECT_TRUE(create->indexingSummary()->isVisible());
    EXPECT_EQ(create->indexingLabel()->text(), u"1 of 2 ready"_qs);
    EXPECT_EQ(create->itemsPill()->text(), u"2 items"_qs);
    EXPECT_EQ(create->indexedLocallyLabel()->text(), u"1 item indexed locally"_qs)
        << "a file still indexing is not indexed yet";
    EXPECT_FALSE(create->nameField()->isEnabled()) << "the name is fixed once sources are in";

    // The page numbers are in place before the run ends, so they are there whenever the page asks
    // for them. 7 and 5 add up to the "12 pages" awaited below.
    road.pages = { { road.runs[0]->paths[0], 7 }, { road.runs[0]->paths[1], 5 } };
    // Ends the first run with two files indexed and none failed.
    road.finish(0, IntakeRunOutcome { 2, 0 });
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !create->indexingSummary()->isVisible(); }));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return create->pagesLabel()->text() == u"12 pages"_qs; }));
    EXPECT_EQ(create->indexedLocallyLabel()->text(), u"2 items indexed locally"_qs);
    EXPECT_EQ(create->rowViews().size(), 2);
    EXPECT_EQ(create->rowViews()[0]->statusShown(), u"Indexed"_qs);
    EXPECT_TRUE(create->rowViews()[0]->showsCheckmark());
    EXPECT_EQ(create->pagesFigure()->text(), u"12"_qs);
    EXPECT_EQ(create->knowledgePercent()->text(), u"18%"_qs) << "two sources, three documents";
    EXPECT_EQ(create->header()->titleLabel()->text(), u"Your Duzev Arizi is taking shape"_qs);
    EXPECT_TRUE(create->skipFootnote()->isVisible());
    EXPECT_TRUE(create->createButton()->isEnabled());
    screenshot(u"create-brain-filled"_qs);
    // Both cards lie inside the window, side by side at the full size; on a smaller screen the
    // knowledge card goes under the sources and the page scrolls to it.
    const auto inside = [&](QWidget* widget) {
        const QRect shown(widget->mapTo(container.get(), QPoint(0, 0)), widget->size());
        return shown.left() >= 0 && shown.right() < container->width();
    };
    EXPECT_FALSE(create->stacksSideCards());
    EXPECT_TRUE(inside(create->knowledgeBar()));
    EXPECT_TRUE(inside(create->quickAddCells().last()));
    container->resize(1024, 640);
    // Waits for the stacking and the positions together, since right after the resize the cards
    // may still lie where the wide layout put them.
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        return create->stacksSideCards() && inside(create->knowledgeBar()) && inside(create->quickAddCells().last());
    })) << "nothing is cut off at the right edge";
    auto* scaffold = create->findChild<OnboardingScreenScaffold*>();
    ASSERT_NE(scaffold, nullptr);
    QScrollArea* pageScroll = scaffold->scrollArea();
    ASSERT_NE(pageScroll, nullptr);
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        // Scrolls again on each poll, because the layout may still shift the card after the
        // resize. A widget scrolled out of view has an empty visible region, which is what ends
        // the wait.
        pageScroll->ensureWidgetVisible(create->knowledgeBar());
        return !create->knowledgeBar()->visibleRegion().isEmpty();
    }));
    EXPECT_FALSE(create->knowledgeBar()->visibleRegion().isEmpty()) << "the page scrolls to the knowledge card";
    EXPECT_TRUE(create->createButton()->isVisible());
    EXPECT_TRUE(inside(create->createButton()));
    corvane::test::view_checks::checkedShot(
        container.get(), brainPagesArtifacts() + u"/create-brain-filled-narrow.png"_qs);
    // Back to the full size, so the steps after the narrow picture run in the layout the test
    // began with.
    container->resize(1280, 720);

    clickShown(create->createButton());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page<BoardingTryWithFileNF>() != nullptr; }));
    EXPECT_TRUE(stores.host.calls.isEmpty()) << "Create Brain goes on along the page graph";
}

TEST_F(BrainDemoPagesTest, DropsTakeLocalFilesInOrderAndALinkAloneIsRefused)
{
    open(BoardingPageNFEnum::createBrainPage);
    auto* create = page<BoardingcreateBrainView>();
    // The drag is refused on entering, so no drop follows and no brain is created for it.
    EXPECT_FALSE(dragAndDrop(create->dropZone(), { QUrl(u"https://example.com/article"_qs) }));
    EXPECT_FALSE(state->brain().onboardingBrain.get().has_value()) << "a link alone creates no brain";

    // "b.txt" comes before "a.txt" on purpose of the check: were the paths sorted somewhere on the
    // way, the expected lists below would not match.
    const QString first = writeSourceFile(home.path(), u"b.txt"_qs);
    const QString second = writeSourceFile(home.path(), u"a.txt"_qs);
    // The folder is made first, as the file helper cannot write into one that does not exist.
    QDir(home.path()).mkdir(u"folder"_qs);
    const QString inner = writeSourceFile(home.path() + u"/folder"_qs, u"inside.md"_qs);
    QList<QUrl> handed;
    QObject::connect(
        create->dropZone(), &DropZone::filesDropped, create, [&handed](const QList<QUrl>& urls) { handed = urls; });
    // A mix is taken as soon as local files are in it. The link is left out of what the drop zone
    // hands on, so four urls go in and three come out.
    EXPECT_TRUE(dragAndDrop(create->dropZone(),
        { QUrl::fromLocalFile(first), QUrl::fromLocalFile(second), QUrl::fromLocalFile(home.path() + u"/folder"_qs),
            QUrl(u"https://example.com/article"_qs) }));
    EXPECT_EQ(handed,
        (QList<QUrl> { QUrl::fromLocalFile(first), QUrl::fromLocalFile(second),
            QUrl::fromLocalFile(home.path() + u"/folder"_qs) }));
    ASSERT_EQ(road.runs.size(), 1u);
    EXPECT_EQ(road.runs[0]->paths, (QStringList { first, second, home.path() + u"/folder"_qs }))
        << "a folder taken whole is indexed as the folder";
    // The run receives the folder as one path, while the intake lists the file found inside it.
    // Both lists have three entries, but the last one differs.
    EXPECT_EQ(state->brain().fileIntake().acceptedPaths(), (QStringList { first, second, inner }));

    // A refused brain takes nothing.
    OnboardingStores refusing;
    // A separate set of stores keeps the refusal away from the brain created above. It must be set
    // before the drop, which is when the brain would be created.
    refusing.brainRoad.refuseCreate = true;
    std::unique_ptr<OnboardingState> other = refusing.makeState();
    other->navigation().currentPage.set(BoardingPageNFEnum::createBrainPage);
    BoardingNewDesignNF otherContainer(*other);
    otherContainer.resize(1280, 720);
    otherContainer.show();
    auto* otherPage = qobject_cast<BoardingcreateBrainView*>(otherContainer.currentPageView());
    // The drag itself is still taken, since it holds a local file; the refusal shows later, in
    // that no run starts.
    EXPECT_TRUE(dragAndDrop(otherPage->dropZone(), { QUrl::fromLocalFile(first) }));
    EXPECT_TRUE(refusing.brainRoad.runs.empty());
}

TEST_F(BrainDemoPagesTest, TheNameFieldRenamesWhenLeftAndKeepsWhatIsTyped)
{
    // Another brain is already called "A", and typing "AB" further down passes through that name.
    // The field has to leave the half-typed text alone for "AB" to come out unchanged.
    road.otherBrainNames = { u"A"_qs };
    open(BoardingPageNFEnum::createBrainPage);
    auto* create = page<BoardingcreateBrainView>();
    // There has to be a brain before the name field has anything to rename.
    ASSERT_TRUE(state->brain().ensureOnboardingBrainCreatedIfNeeded());
    QLineEdit* field = create->nameField();
    field->setFocus();
    // Selects the old name so that the typed keys replace it instead of being added to it.
    field->selectAll();
    QTest::keyClicks(field, u"My Work"_qs);
    QCoreApplication::processEvents();
    EXPECT_EQ(field->text(), u"My Work"_qs);
    EXPECT_TRUE(road.saved.empty()) << "nothing is renamed while typing";
    // Return ends the edit, and that is when the name is saved. The last entry of `saved` is the
    // newest one, so earlier saves do not disturb the check.
    QTest::keyClick(field, Qt::Key_Return);
    ASSERT_FALSE(road.saved.empty());
    EXPECT_EQ(road.saved.back().name, u"My Work"_qs);
    EXPECT_EQ(field->text(), u"My Work"_qs);

    // A second round, to show that the field can still be edited after a rename and that a name
    // starting with a taken one is kept whole.
    field->selectAll();
    QTest::keyClicks(field, u"AB"_qs);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(road.saved.back().name, u"AB"_qs);
    EXPECT_EQ(field->text(), u"AB"_qs);

    clickShown(create->iconButton());
    ASSERT_NE(create->iconPicker(), nullptr);
    EXPECT_TRUE(create->iconPicker()->windowFlags().testFlag(Qt::Popup));
}

TEST_F(BrainDemoPagesTest, AFileDroppedOnTryWithFileBecomesReadyAndAChipQuestionStreams)
{
    // Hands out the fixture's own provider, so the questions asked further down reach the scripted
    // server.
    stores.host.noProviders.provider = [this] {
        return ai.provider();
    };
    road.context = u"The launch plan is owned by the product team."_qs;
    // Five questions are supplied, and the wait below expects four chips: the fifth is there to
    // show the limit.
    road.cloudQuestionList = QList<GeneratedQuestion> { { u"Who owns the launch plan?"_qs, u"Owners"_qs },
        { u"When is the launch?"_qs, u"Dates"_qs }, { u"What is at risk?"_qs, u"Risks"_qs },
        { u"What comes next?"_qs, u"Steps"_qs }, { u"A fifth question"_qs, u"More"_qs } };
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    state->continueAfterPrivacyChoice();
    open(BoardingPageNFEnum::createBrainPage);
    clickShown(page<BoardingcreateBrainView>()->skipButton());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page<BoardingTryWithFileNF>() != nullptr; }));
    auto* tryPage = page<BoardingTryWithFileNF>();
    EXPECT_FALSE(tryPage->showsFileList());
    EXPECT_FALSE(tryPage->nextButton()->isEnabled());
    EXPECT_TRUE(tryPage->chatVeil()->isVisible()) << "the chat is dimmed and takes no clicks";
    screenshot(u"try-with-file-drop"_qs);

    const QString plan = writeSourceFile(home.path(), u"launch-plan.md"_qs);
    ASSERT_TRUE(dragAndDrop(tryPage->dropZone(), { QUrl::fromLocalFile(plan) }));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return tryPage->showsFileList(); }));
    ASSERT_EQ(tryPage->cards().size(), 1);
    EXPECT_EQ(tryPage->cards()[0]->statusText(), u"Indexing..."_qs);
    EXPECT_EQ(tryPage->countBadge()->text(), u"1 file"_qs);
    // Read after the drop, which is what created the brain; before it there is no key to use.
    const QString key = state->brain().onboardingBrain.get()->indexingKey;
    // The file that has begun indexing stands at "50% complete". The second entry has another key
    // and another path and must leave this page's one card as it is.
    road.progress = { { key, plan, std::nullopt, OnboardingFileStatus::beginIndexing },
        { u"ANOTHER"_qs, u"/x/other.pdf"_qs, std::nullopt, OnboardingFileStatus::queued } };
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return tryPage->cards()[0]->percentLabel()->text() == u"50% complete"_qs; }));
    EXPECT_TRUE(tryPage->cards()[0]->progressBar()->isVisible());
    screenshot(u"try-with-file-indexing"_qs);

    // Only the end of the run makes the card "Ready to chat" here; the chips appear and the veil
    // over the chat goes after that.
    road.finish(0, IntakeRunOutcome { 1, 0 });
    ASSERT_TRUE(
        async_test::processEventsUntil([&] { return tryPage->cards()[0]->statusText() == u"Ready to chat"_qs; }));
    EXPECT_TRUE(tryPage->cards()[0]->showsCheckmark());
    EXPECT_TRUE(tryPage->addMoreButton()->isVisible());
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return tryPage->chat()->chips().size() == 4 && tryPage->chat()->chips().first()->isVisible(); }));
    EXPECT_FALSE(tryPage->chatVeil()->isVisible());

    // Two replies are queued for the same address and are used in turn: the first answers the
    // chip, the second the typed question. The 30 ms pause keeps the first answer running long
    // enough to see the chip disabled.
    ai.server.on("POST", u"/v1/chat/completions"_qs,
        test::ScriptedResponse::eventStream(
            { test::sseChunk("The product "), test::sseChunk("team."), test::sseDone() },
            std::chrono::milliseconds(30)));
    ai.server.on("POST", u"/v1/chat/completions"_qs,
        test::ScriptedResponse::eventStream({ test::sseChunk("Next week."), test::sseDone() }));
    // Text is left in the field before the chip is pressed, so the test would notice if a chip's
    // question were sent through the field and emptied it.
    tryPage->chat()->field()->setText(u"kept while the chip asks"_qs);
    QAbstractButton* chip = tryPage->chat()->chips()[0];
    clickShown(chip);
    // The second click follows without a wait, before any reply can have been shown. It must
    // neither send a second request nor add bubbles.
    clickShown(chip);
    // One question makes two bubbles, the user's at index 0 and the answer at index 1.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return tryPage->chat()->bubbles().size() == 2; }));
    EXPECT_FALSE(chip->isEnabled()) << "questions are off while the answer runs";
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return tryPage->chat()->bubbles()[1]->shownText() == u"The product team."_qs; }));
    // Waits for the chip to come back, so the answer is over before the requests are counted and
    // the next question is typed.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return chip->isEnabled(); }));
    EXPECT_EQ(tryPage->chat()->bubbles()[0]->shownText(), u"Who owns the launch plan?"_qs);
    EXPECT_TRUE(tryPage->chat()->bubbles()[0]->isUserSide());
    EXPECT_EQ(ai.server.requestsTo("POST", u"/v1/chat/completions"_qs).size(), 1u) << "two quick taps send once";
    EXPECT_EQ(tryPage->chat()->field()->text(), u"kept while the chip asks"_qs);
    EXPECT_TRUE(tryPage->nextButton()->isEnabled());
    screenshot(u"try-with-file-chat"_qs);

    // A typed question is taken and the field emptied only then.
    tryPage->chat()->field()->setText(u"When?"_qs);
    clickShown(tryPage->chat()->sendButton());
    // Checked without a wait: the field is emptied within the click itself, not when the answer
    // arrives.
    EXPECT_TRUE(tryPage->chat()->field()->text().isEmpty());
    // The result is kept instead of asserted at once, so that on a timeout the text of every
    // bubble is reported before the fatal assertion ends the test.
    const bool answered = async_test::processEventsUntil([&] {
        return tryPage->chat()->bubbles().size() == 4 && tryPage->chat()->bubbles()[3]->shownText() == u"Next week."_qs;
    });
    for (ChatBubble* bubble : tryPage->chat()->bubbles()) {
        if (!answered) {
            ADD_FAILURE() << bubble->shownText().toStdString();
        }
    }
    ASSERT_TRUE(answered);
}

} // namespace

namespace {

TEST_F(BrainDemoPagesTest, TheAskBrainPageListsFiveSourcesAndFourQuestionsAndWaitsForThePrivateModel)
{
    stores.host.noProviders.provider = [this] {
        return ai.provider();
    };
    road.cloudQuestionList = QList<GeneratedQuestion> { { u"Q1"_qs, u"s"_qs }, { u"Q2"_qs, u"s"_qs },
        { u"Q3"_qs, u"s"_qs }, { u"Q4"_qs, u"s"_qs }, { u"Q5"_qs, u"s"_qs } };
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
    QList<QUrl> urls;
    // Six files, one more than the page lists: the list stops at five while the summary still says
    // six.
    for (int i = 1; i <= 6; ++i) {
        urls << QUrl::fromLocalFile(writeSourceFile(home.path(), QStringLiteral("source%1.md").arg(i)));
    }
    ASSERT_EQ(state->brain().handleDroppedFile(urls), 6);
    road.finish(0, IntakeRunOutcome { 6, 0 });
    // Waits for the chat side to become active before the page is opened, so the page is built on
    // a finished intake.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->fileChat().isRightPanelActive.get(); }));
    open(BoardingPageNFEnum::askBrainPage);
    auto* ask = page<BoardingAskBrainNF>();
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(ask->titleLabel()->text(), u"Ask My Brain anything."_qs);
    EXPECT_EQ(ask->listedSources().size(), 5);
    EXPECT_EQ(ask->summaryLabel()->text(), u"6 sources ready on this computer"_qs);
    ASSERT_EQ(ask->questionButtons().size(), 4);
    // The sources are ready but the private model is not, so the questions and the field stay off.
    // Finishing remains possible: a user is not held back by the model.
    EXPECT_TRUE(ask->progressBanner()->isVisible()) << "the private model is not ready";
    EXPECT_FALSE(ask->questionButtons()[0]->isEnabled());
    EXPECT_FALSE(ask->chat()->field()->isEnabled());
    EXPECT_TRUE(ask->finishButton()->isEnabled());
    screenshot(u"ask-brain-loading"_qs);

    // Reports the chosen model as loaded. The state is set under the selected id, the one model
    // the page is waiting for; the banner then goes and the questions come on.
    stores.models.setState(state->modelChoice().selectedLocalModelId.get(), OfflineModelState::loaded);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !ask->progressBanner()->isVisible(); }));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return ask->questionButtons()[0]->isEnabled(); }));
    ai.server.on("POST", u"/v1/chat/completions"_qs,
        test::ScriptedResponse::eventStream(
            { test::sseChunk("From source1."), test::sseDone() }, std::chrono::milliseconds(30)));
    clickShown(ask->questionButtons()[0]);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return ask->chat()->bubbles().size() == 2; }));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !ask->questionButtons()[1]->isEnabled(); }))
        << "a tap during an answer would overlap it";
    // Calls the model directly, past the disabled buttons, to show that it turns down a second
    // question by itself. The count of two bubbles further down confirms that the refused one left
    // nothing behind.
    EXPECT_FALSE(state->fileChat().sendFileMessage(u"Q2"_qs, true)) << "nor does the model take one";
    ASSERT_TRUE(
        async_test::processEventsUntil([&] { return ask->chat()->bubbles()[1]->shownText() == u"From source1."_qs; }));
    // The answer names two of the six sources, in the order in which the files were dropped.
    EXPECT_EQ(ask->chat()->bubbles()[1]->shownSources(), (QStringList { u"source1.md"_qs, u"source2.md"_qs }));
    EXPECT_TRUE(ask->chat()->bubbles()[0]->shownSources().isEmpty()) << "questions never show sources";
    EXPECT_EQ(ask->chat()->bubbles().size(), 2);
    screenshot(u"ask-brain-chat"_qs);
}

} // namespace

namespace {

// Files whose run failed are not ready: the summary counts the files the brain holds, not those dropped.
TEST_F(BrainDemoPagesTest, TheAskBrainSummaryCountsOnlyTheFilesThatWereIndexed)
{
    stores.host.noProviders.provider = [this] {
        return ai.provider();
    };
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    QList<QUrl> urls;
    for (int i = 1; i <= 3; ++i) {
        urls << QUrl::fromLocalFile(writeSourceFile(home.path(), QStringLiteral("note%1.md").arg(i)));
    }
    ASSERT_EQ(state->brain().handleDroppedFile(urls), 3);
    // The brain lists the two files its run could not read beside the one it indexed.
    for (int i = 2; i <= 3; ++i) {
        const QString path = urls[i - 1].toLocalFile();
        road.files.append({ path, QFileInfo(path).fileName(), u"md"_qs, std::nullopt, OnboardingFileOutcome::failed,
            u"The file could not be read."_qs });
    }
    // One file indexed, two failed. The failed entries were added beforehand, so the brain's list
    // is complete when the run ends.
    road.finish(0, IntakeRunOutcome { 1, 2 });
    // Waits until all three files are listed. The expected "1 source" then has to come from
    // leaving the failed ones out, not from a list that is still short.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->brain().brainFiles.get().size() == 3; }));
    open(BoardingPageNFEnum::askBrainPage);
    auto* ask = page<BoardingAskBrainNF>();
    ASSERT_NE(ask, nullptr);
    EXPECT_TRUE(async_test::processEventsUntil([&] {
        return ask->summaryLabel()->text() == u"1 source ready on this computer"_qs;
    })) << ask->summaryLabel()->text().toStdString();
}

} // namespace

namespace {

TEST_F(BrainDemoPagesTest, SeeInActionListsTheDemoSourcesOnceAndItsChipAsksTheDemoChat)
{
    stores.host.noProviders.provider = [this] {
        return ai.provider();
    };
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    // The role is stored before the page is built, so it is already there when the demo is chosen.
    stores.defaults->setValue(OnboardingRole::userRoleKey, u"Developer"_qs);
    // The page stands alone here, without the container. The local name hides the fixture's page()
    // helper for the rest of this test.
    BoardingSeeInActionNF page(*state);
    EXPECT_EQ(page.brainNameLabel()->text(), u"My Documents"_qs) << "before the demo is chosen";
    EXPECT_FALSE(page.nextButton()->isEnabled());
    page.resize(1250, 720);
    // Showing the page sets off the loading of the demo; until then it has the placeholder name
    // checked above.
    page.show();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->demoChat().isDemoContentLoaded.get(); }));
    ASSERT_TRUE(async_test::processEventsUntil(
        [&] { return !page.chat()->chips().isEmpty() && page.chat()->chips().first()->isVisible(); }));
    const OnboardingDemoChat& chat = state->demoChat();
    EXPECT_EQ(page.brainNameLabel()->text(), chat.demoBrainName.get());
    ASSERT_EQ(page.sourceLabels().size(), chat.demoFiles.get().size() + chat.demoWebSources.get().size());
    for (qsizetype i = 0; i < chat.demoWebSources.get().size(); ++i) {
        // The labels list the files first and the web sources after them, hence the offset: with
        // three files, the first web source is label 3.
        const QString label = page.sourceLabels().at(chat.demoFiles.get().size() + i);
        EXPECT_FALSE(label.contains(u"://"_qs)) << "a web source shows its host: " << label.toStdString();
    }
    EXPECT_LE(page.chat()->chips().size(), 4);
    // Rows that came while the page was on screen are drawn, not squeezed out of their list.
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        const QList<QLabel*> views = page.sourceLabelViews();
        // The test for an empty list is needed because all_of is true for no elements. A label
        // that is clipped or squeezed has a visible height below its size hint and keeps the wait
        // going.
        return !views.isEmpty() && std::all_of(views.begin(), views.end(), [](const QLabel* label) {
            return label->isVisible() && label->visibleRegion().boundingRect().height() >= label->sizeHint().height();
        });
    }));
    const QString brainName = chat.demoBrainName.get();

    // The answer comes in two pieces, so the bubble has to join "Hel" and "lo" to read "Hello".
    ai.server.on("POST", u"/v1/chat/completions"_qs,
        test::ScriptedResponse::eventStream(
            { test::sseChunk("Hel"), test::sseChunk("lo"), test::sseDone() }, std::chrono::milliseconds(20)));
    page.chat()->field()->setText(u"typed, not sent"_qs);
    clickShown(page.chat()->chips().first());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page.chat()->bubbles().size() == 2; }));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page.chat()->bubbles()[1]->shownText() == u"Hello"_qs; }));
    EXPECT_EQ(page.chat()->field()->text(), u"typed, not sent"_qs) << "a chip leaves the field as it was";
    // Going on was disabled when the page was built and is possible once the demo chat has
    // answered.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return page.nextButton()->isEnabled(); }));
    // The longest file and site names show whole in the narrow column, nothing cut at its edge.
    const QStringList faults = corvane::test::view_checks::layoutFaults(&page);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(page.grab().save(brainPagesArtifacts() + u"/see-in-action.png"_qs));

    // Shown again: the same demo, the same conversation.
    page.hide();
    page.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(state->demoChat().demoBrainName.get(), brainName);
    EXPECT_EQ(page.chat()->bubbles().size(), 2);
}

} // namespace
