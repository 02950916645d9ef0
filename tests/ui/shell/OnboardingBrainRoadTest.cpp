/*
 * Runs the onboarding's create-brain and try-with-file pages inside a whole program over a
 * temporary home, with real files dropped on them. Each test starts through startOnCreatePage(),
 * which sets the navigation straight to the page, and most then call drop() and turn the event
 * loop until the rows show an outcome. Results are read from the page, from the onboarding state
 * or from the program's store, depending on what the test is about. Indexing and page changes
 * finish in later turns of the loop, so a check made without a wait before it may see the state
 * from before.
 */
#include "program/Program.h"
#include "ui/shell/OnboardingWindowOpening.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"
#include "app/AppDelegate.h"
#include "brain/BrainItemHub.h"
#include "brain/ConnectedSource.h"
#include "onboarding/OnboardingState.h"
#include "platform/desktop/PlatformServices.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/onboarding/BoardingNewDesignNF.h"
#include "ui/onboarding/BoardingUserRoleNF.h"
#include "ui/onboarding/brain/BoardingTryWithFileNF.h"
#include "ui/onboarding/brain/BoardingcreateBrainView.h"
#include "ui/onboarding/brain/BrainDemoParts.h"
#include "ui/onboarding/kit/OnboardingKit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui {
namespace ui_shell_onboarding_brain_road_test {

using async_test::processEventsUntil;
using corvane::onboarding::BoardingPageNFEnum;
using namespace corvane::ui::onboarding;

/// The program over a temporary home: its onboarding window's brain pages index a real file into
/// a real brain of the program's store.
class OnboardingBrainRoadTest : public ::testing::Test
{
protected:
    OnboardingBrainRoadTest()
        : doubles(makeTestPlatformServices())
    { }

    // Null until the shell has put the onboarding window in its slot, which makes it usable as a
    // condition to wait on.
    BoardingNewDesignNF* container(Program& shell)
    {
        QWidget* window = shell.shell().windows().window(onboardingWindowSlot);
        return window ? window->findChild<BoardingNewDesignNF*>() : nullptr;
    }

    // The cast gives null while another page is showing, so the same call both tests whether the
    // program has reached Page and returns it.
    template<typename Page> Page* shownPage(Program& shell)
    {
        BoardingNewDesignNF* root = container(shell);
        return root ? qobject_cast<Page*>(root->currentPageView()) : nullptr;
    }

    /// The program, started with its onboarding window on the brain page (the window test walks
    /// the road up to there); `create` is that page.
    std::unique_ptr<Program> startOnCreatePage(BoardingcreateBrainView*& create)
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        EXPECT_NE(application, nullptr);
        auto shell = std::make_unique<Program>(
            *application, program_over_home::environment(home, doubles.services, server.baseUrl()));
        shell->shell().start();
        // The window appears some time after start(), and the state set below is reached through
        // it. If it never comes, the function returns early with `create` untouched instead of
        // going through a null container.
        EXPECT_TRUE(processEventsUntil([&] { return container(*shell) != nullptr; }));
        if (!container(*shell)) {
            return shell;
        }
        container(*shell)->state().navigation().currentPage.set(BoardingPageNFEnum::createBrainPage);
        // `create` is filled by the assignment inside the poll, once the navigation's change has
        // led to the page being shown.
        EXPECT_TRUE(processEventsUntil([&] { return (create = shownPage<BoardingcreateBrainView>(*shell)); }));
        return shell;
    }

    /// A short note of the user's, in the files folder; its path.
    QString writeHarbourNotes()
    {
        const QString path = files.filePath(u"harbour-notes.txt"_qs);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The text is on disk when the caller gets the path, because QFile closes and flushes as
        // it goes out of scope.
        file.write("The harbour opens at six. Ferries leave every hour from the north pier.");
        return path;
    }

    /// Drops `urls` on the page's drop zone as a file manager does.
    void drop(BoardingcreateBrainView* create, const QList<QUrl>& urls)
    {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = create->dropZone()->rect().center();
        // The enter event is not a formality: Qt passes a drop only to the widget that accepted
        // the drag before it, so without this step the drop would go nowhere.
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(create->dropZone(), &enter);
        // An ASSERT leaves only this function, not the test that called it, which is why callers
        // look at HasFatalFailure() after a drop.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(create->dropZone(), &dropped);
    }

    // The members outlive the program, which each test holds in a local variable that is destroyed
    // first. Both folders are removed with the fixture; the user's files lie in a folder of their
    // own, outside the program's home.
    QTemporaryDir home;
    QTemporaryDir files;
    test::ScriptedServer server;
    TestPlatformServices doubles;
};

TEST_F(OnboardingBrainRoadTest, AFileDroppedOnTheCreateBrainPageIsIndexedIntoTheOnboardingBrain)
{
    BoardingcreateBrainView* create = nullptr;
    std::unique_ptr<Program> started = startOnCreatePage(create);
    if (HasFatalFailure()) {
        return;
    }
    Program& shell = *started;
    // The page speaks of the computer it runs on.
    QStringList words;
    for (const QLabel* label : create->findChildren<QLabel*>()) {
        words << label->text();
    }
    EXPECT_TRUE(words.contains(u"Files stay on this computer"_qs));
    EXPECT_TRUE(words.contains(u"Choose files from this computer"_qs));
    // The filter looks for the letters anywhere in a label and minds their case, so a word such as
    // "Machine" would fail this check too.
    EXPECT_TRUE(words.filter(u"Mac"_qs).isEmpty()) << words.filter(u"Mac"_qs).join(u", "_qs).toStdString();

    const QString path = writeHarbourNotes();
    // A web link goes in along with the file. The wait below asks for exactly one row, so the link
    // must not become a source.
    drop(create, { QUrl::fromLocalFile(path), QUrl(u"https://example.com/"_qs) });
    if (HasFatalFailure()) {
        return;
    }

    // The brain is in the program's store, and its file is indexed there.
    StoreContext& context = shell.delegate().stores().main().viewContext();
    // Read straight after the drop, with no turn of the loop between, so the brain has to be in
    // the store by the time the drop has been handled. Only the indexing is waited for.
    Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(context);
    ASSERT_TRUE(brains);
    // Nobody typed a name; the brain is found by the one the page gives it, and the try-with-file
    // page has to show the same name at the end.
    const auto mine = std::find_if(
        brains->begin(), brains->end(), [](const BrainItemNew& brain) { return brain.name == u"My Brain"_qs; });
    ASSERT_NE(mine, brains->end());
    // A row that reads "Indexed" is not enough: the summary of the running work must be gone as
    // well, so that the run as a whole is over.
    ASSERT_TRUE(processEventsUntil([&] {
        return create->rowViews().size() == 1 && create->rowViews().first()->statusShown() == u"Indexed"_qs
            && !create->indexingSummary()->isVisible();
    }));
    EXPECT_EQ(create->rowViews().first()->row().title, u"harbour-notes.txt"_qs);
    EXPECT_EQ(create->rowViews().first()->row().subtitle, u"TXT \u00B7 Added just now"_qs);
    // The chunk count is waited for separately, as it need not change in the same turn as the row.
    // At least one is asked for, since how the text is split is not this test's concern.
    EXPECT_TRUE(processEventsUntil([&] { return container(shell)->state().brain().brainChunkCount.get() >= 1; }))
        << "the brain's full-text store holds the file's text";
    EXPECT_TRUE(create->createButton()->isEnabled());
    // The folder is this test's own to make: run alone, no other test has made it.
    const QString artifacts = QCoreApplication::applicationDirPath() + u"/artifacts/onboarding"_qs;
    ASSERT_TRUE(QDir().mkpath(artifacts));
    test::view_checks::checkedShot(container(shell), artifacts + u"/program-create-brain.png"_qs);

    QTest::mouseClick(create->createButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownPage<BoardingTryWithFileNF>(shell) != nullptr; }));
    BoardingTryWithFileNF* tryPage = shownPage<BoardingTryWithFileNF>(shell);
    EXPECT_EQ(tryPage->brainNameLabel()->text(), u"My Brain"_qs);
}

// A click on the create page's drop zone offers its two ways to browse in a menu whose entries read
// as a menu's do, "Files…" and "Folder…", on the screen; the folder's entry asks the desktop's
// chooser for a folder.
TEST_F(OnboardingBrainRoadTest, TheDropZonesBrowseMenuOffersFilesAndAFolderInAMenusWords)
{
    BoardingcreateBrainView* create = nullptr;
    std::unique_ptr<Program> started = startOnCreatePage(create);
    if (HasFatalFailure()) {
        return;
    }
    QTest::mouseClick(create->dropZone(), Qt::LeftButton);
    QMenu* menu = nullptr;
    // The menu is null before the click and may exist before it is on the screen, so both are
    // waited for; its place on the screen is checked further down.
    ASSERT_TRUE(processEventsUntil([&] { return (menu = create->lastBrowseMenu()) && menu->isVisible(); }));
    QStringList entries;
    for (const QAction* action : menu->actions()) {
        entries << action->text();
    }
    EXPECT_EQ(entries, (QStringList { u"Files…"_qs, u"Folder…"_qs }));
    EXPECT_TRUE(test::view_checks::staysOnScreen(menu)) << "the menu runs off the screen";
    // The chooser's answer is set before the entry is triggered. It is empty, so the test ends
    // with the request and no folder goes on to be indexed.
    doubles.fileChooser->setNextChoice({});
    menu->actions().last()->trigger();
    ASSERT_TRUE(processEventsUntil([&] { return !doubles.fileChooser->requests().isEmpty(); }));
    EXPECT_EQ(doubles.fileChooser->requests().last().kind, FileChoiceKind::Folder);
}

// A folder dropped whole is kept by the brain as one folder with its files, as when it is added
// from the brain's own window: its sources count one folder.
TEST_F(OnboardingBrainRoadTest, AFolderDroppedOnTheCreateBrainPageCountsAsOneFolderOfTheBrain)
{
    BoardingcreateBrainView* create = nullptr;
    std::unique_ptr<Program> started = startOnCreatePage(create);
    if (HasFatalFailure()) {
        return;
    }
    Program& shell = *started;
    // The folder comes first because QFile does not create missing parent folders when it opens a
    // file.
    ASSERT_TRUE(QDir(files.path()).mkdir(u"Harbour"_qs));
    for (const QString& name : { u"ferries.txt"_qs, u"piers.txt"_qs }) {
        QFile file(files.filePath(u"Harbour/"_qs + name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Ferries leave every hour from the north pier; the south pier takes freight.");
    }
    // Only the folder's own address is dropped, not its files; the two rows expected below come
    // from reading what is in it.
    drop(create, { QUrl::fromLocalFile(files.filePath(u"Harbour"_qs)) });
    if (HasFatalFailure()) {
        return;
    }
    // The page lists the folder's files, each indexed.
    ASSERT_TRUE(processEventsUntil([&] {
        const auto rows = create->rowViews();
        // all_of is true for an empty list, so the number of rows is checked first; without it the
        // wait could end before a single file was listed.
        return rows.size() == 2 && std::all_of(rows.begin(), rows.end(), [](const auto* row) {
            return row->statusShown() == u"Indexed"_qs;
        }) && !create->indexingSummary()->isVisible();
    }));

    StoreContext& context = shell.delegate().stores().main().viewContext();
    Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(context);
    ASSERT_TRUE(brains);
    const auto mine = std::find_if(
        brains->begin(), brains->end(), [](const BrainItemNew& brain) { return brain.name == u"My Brain"_qs; });
    ASSERT_NE(mine, brains->end());
    // Counted from what the store holds, not from the page, which lists the two files one by one
    // and would look the same had they been dropped loose.
    Result<QList<ConnectedSource>> sources = computeConnectedSourcesForBrain(context, *mine);
    ASSERT_TRUE(sources);
    const auto local = std::find_if(sources->begin(), sources->end(),
        [](const ConnectedSource& source) { return source.brainFileType == indexing::BrainFileType::File; });
    ASSERT_NE(local, sources->end());
    // This is the number that tells a kept folder from loose files: two files dropped separately
    // would also give a file count of 2.
    EXPECT_EQ(local->folderCount, 1);
    EXPECT_EQ(local->fileCount, 2);
}

// A file the brain cannot read says so on every page that lists it, and is not counted as indexed.
TEST_F(OnboardingBrainRoadTest, AFileThatFailsShowsItsOutcomeAndIsNotCountedAsIndexed)
{
    BoardingcreateBrainView* create = nullptr;
    std::unique_ptr<Program> started = startOnCreatePage(create);
    if (HasFatalFailure()) {
        return;
    }
    Program& shell = *started;

    const QString good = files.filePath(u"harbour-notes.txt"_qs);
    const QString broken = files.filePath(u"timetable.pdf"_qs);
    // The second file has a PDF's name and first bytes but no document behind them, so it is taken
    // in as a PDF and fails only when it is read.
    for (const auto& [path, text] : { std::pair { good, QByteArray("The harbour opens at six.") },
             std::pair { broken, QByteArray("%PDF-1.4 this is not a document") } }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    drop(create, { QUrl::fromLocalFile(good), QUrl::fromLocalFile(broken) });
    if (HasFatalFailure()) {
        return;
    }

    // Gives an empty string while no row has the title. That equals neither "Indexed" nor
    // "Failed", so the polls can ask before the rows exist.
    const auto statusOf = [&](const QString& title) {
        for (SourceRowView* row : create->rowViews()) {
            if (row->row().title == title) {
                return row->statusShown();
            }
        }
        return QString();
    };
    // Both outcomes are waited for together, so the failed file must not stop the good one. If
    // time runs out, the message shows where the PDF had got to.
    ASSERT_TRUE(processEventsUntil([&] {
        return statusOf(u"harbour-notes.txt"_qs) == u"Indexed"_qs && statusOf(u"timetable.pdf"_qs) == u"Failed"_qs
            && !create->indexingSummary()->isVisible();
    })) << statusOf(u"timetable.pdf"_qs).toStdString();
    // The subtitle is optional, and a missing one counts as empty here, so a failure without a
    // reason does not pass.
    for (SourceRowView* row : create->rowViews()) {
        if (row->row().title == u"timetable.pdf"_qs) {
            EXPECT_FALSE(row->row().subtitle.value_or(QString()).isEmpty()) << "the failure says why";
        }
    }
    // Two files were dropped and one failed, which leaves 1, and the label then says "item" rather
    // than "items".
    EXPECT_EQ(create->indexedLocallyLabel()->text(), u"1 item indexed locally"_qs);
    const QString artifacts = QCoreApplication::applicationDirPath() + u"/artifacts/onboarding"_qs;
    ASSERT_TRUE(QDir().mkpath(artifacts));
    test::view_checks::checkedShot(container(shell), artifacts + u"/program-create-brain-failed-file.png"_qs);

    // The next page's card of the file says it is not indexed, not that it is ready to chat.
    QTest::mouseClick(create->createButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownPage<BoardingTryWithFileNF>(shell) != nullptr; }));
    BoardingTryWithFileNF* tryPage = shownPage<BoardingTryWithFileNF>(shell);
    // The cards stand in the order of the drop, the notes at 0 and the PDF at 1. Only the
    // beginning of the second text is compared, so whatever follows "Not indexed" is free to
    // change.
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<TryFileCard*> cards = tryPage->cards();
        return cards.size() == 2 && cards.at(0)->statusText() == u"Ready to chat"_qs
            && cards.at(1)->statusText().startsWith(u"Not indexed"_qs);
    }));
    EXPECT_TRUE(tryPage->cards().at(0)->showsCheckmark());
    EXPECT_FALSE(tryPage->cards().at(1)->showsCheckmark());
}

// Two files dropped one right after the other are two batches: the second waits for the first
// rather than being refused, and each counts what its own run indexed.
TEST_F(OnboardingBrainRoadTest, TwoQuickDropsAreBothIndexedAndEachCountsItsOwnRun)
{
    BoardingcreateBrainView* create = nullptr;
    std::unique_ptr<Program> started = startOnCreatePage(create);
    if (HasFatalFailure()) {
        return;
    }
    Program& shell = *started;
    const QString first = writeHarbourNotes();
    const QString second = files.filePath(u"ferry-times.txt"_qs);
    {
        // The inner block closes the file, so its text is on disk before the drops begin.
        QFile file(second);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("The last ferry leaves the north pier at ten in the evening.");
    }
    // Nothing waits between the two drops, so the second arrives before the test has given the
    // first any time to finish.
    drop(create, { QUrl::fromLocalFile(first) });
    drop(create, { QUrl::fromLocalFile(second) });
    if (HasFatalFailure()) {
        return;
    }
    corvane::onboarding::FileIntake& intake = container(shell)->state().brain().fileIntake();
    // The wait ends as soon as the flag is down, so it relies on the drops having raised it
    // already. It must also stay up between the two batches, or the count below would be read too
    // early.
    ASSERT_TRUE(processEventsUntil([&] { return !intake.isFileIndexing.get(); }));
    EXPECT_FALSE(intake.isIndexingFailed.get());
    // Each run adds its one file, 1 + 1 = 2. A refused second batch would leave 1, and a second
    // run that counted the first one's file again would give 1 + 2 = 3.
    EXPECT_EQ(intake.trialFilesIndexedCount.get(), 2) << "a batch was refused or counted another's run";
    // The rows are views of their own and may follow the intake's flag a little later, so they get
    // a wait as well.
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<SourceRowView*> rows = create->rowViews();
        return rows.size() == 2 && rows.at(0)->statusShown() == u"Indexed"_qs
            && rows.at(1)->statusShown() == u"Indexed"_qs;
    }));
    EXPECT_EQ(create->indexedLocallyLabel()->text(), u"2 items indexed locally"_qs);
}

// Questions written from a real file are long: on a 1280 × 720 window they wrap, and the page,
// its chat and its Next stay inside the window.
TEST_F(OnboardingBrainRoadTest, LongSuggestedQuestionsWrapAndTheTryWithFilePageFitsItsWindow)
{
    BoardingcreateBrainView* create = nullptr;
    std::unique_ptr<Program> started = startOnCreatePage(create);
    if (HasFatalFailure()) {
        return;
    }
    Program& shell = *started;
    const QString path = writeHarbourNotes();
    drop(create, { QUrl::fromLocalFile(path) });
    if (HasFatalFailure()) {
        return;
    }
    // The button becomes enabled once the page has something to go on with; a click on a disabled
    // button would do nothing.
    ASSERT_TRUE(processEventsUntil([&] { return create->createButton()->isEnabled(); }));
    QTest::mouseClick(create->createButton(), Qt::LeftButton);
    BoardingTryWithFileNF* tryPage = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (tryPage = shownPage<BoardingTryWithFileNF>(shell)); }));

    QWidget* window = shell.shell().windows().window(onboardingWindowSlot);
    // The size is set before the questions, so the chips are laid out for the narrow window that
    // the checks measure.
    window->resize(1280, 720);
    corvane::onboarding::OnboardingState& state = container(shell)->state();
    QList<GeneratedQuestion> questions;
    for (const QString& topic : { u"the ferry timetable from the north pier on weekdays and on public holidays"_qs,
             u"what the harbour notes say about opening hours in winter compared with the summer season"_qs,
             u"which of the piers has the earliest departure and how long the crossing takes"_qs,
             u"whether the notes mention any changes to the schedule during maintenance work"_qs }) {
        // The fixed opening words make each question longer still, and the first chip is
        // recognised by them in the wait below.
        questions.append({ u"Can you tell me about "_qs + topic + u"?"_qs, QString() });
    }
    // The program's own questions come first (the server here writes none); the long ones follow.
    ASSERT_TRUE(processEventsUntil([&] { return !state.fileChat().generatedQuestions.get().isEmpty(); }));
    state.fileChat().generatedQuestions.set(questions);
    state.fileChat().isRightPanelActive.set(true);
    OnboardingChatPanel* chat = tryPage->findChild<OnboardingChatPanel*>();
    ASSERT_NE(chat, nullptr);
    // Four chips alone could be the earlier questions, so the first one's text is compared too.
    // The window's size is part of the wait because a resize may take effect only in a later turn.
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<QAbstractButton*> chips = chat->chips();
        return chips.size() == 4 && chips.first()->isVisible() && window->size() == QSize(1280, 720)
            && chips.first()->text().startsWith(u"Can you tell me about the ferry"_qs);
    }));
    QCoreApplication::processEvents();
    // Widgets report their place relative to their parent; this puts each into the window's
    // coordinates so that it can be held against window->rect().
    const auto inWindow = [window](QWidget* widget) {
        return QRect(widget->mapTo(window, QPoint()), widget->size());
    };
    // Polled rather than checked once, since the layout may need more turns after the questions
    // change. The message gives the button's right edge, the side on which a row that did not wrap
    // would push it out.
    ASSERT_TRUE(processEventsUntil([&] { return window->rect().contains(inWindow(tryPage->nextButton())); }))
        << "Next at " << inWindow(tryPage->nextButton()).right() << " in a window " << window->width() << " wide";
    EXPECT_LE(tryPage->width(), window->width());
    // Collects the distinct heights at which chips start. Four chips side by side give one value,
    // two rows of two give two, so more than one value means that they wrapped.
    QSet<int> rows;
    for (QAbstractButton* chip : chat->chips()) {
        EXPECT_TRUE(window->rect().contains(inWindow(chip))) << chip->text().toStdString();
        rows.insert(chip->y());
    }
    EXPECT_GT(rows.size(), 1) << "the questions wrap onto more than one row";
    EXPECT_TRUE(window->rect().contains(inWindow(chat->field())));
    EXPECT_TRUE(window->rect().contains(inWindow(chat->sendButton())));
    const QString artifacts = QCoreApplication::applicationDirPath() + u"/artifacts/onboarding"_qs;
    ASSERT_TRUE(QDir().mkpath(artifacts));
    // The page carries a graphics effect while it comes in; a picture taken before the effect is
    // gone would show the page halfway.
    ASSERT_TRUE(processEventsUntil([&] { return !tryPage->graphicsEffect(); })) << "the page settles in";
    test::view_checks::checkedShot(window, artifacts + u"/program-try-with-file-long-questions.png"_qs);
}

} // namespace ui_shell_onboarding_brain_road_test
} // namespace corvane::ui
