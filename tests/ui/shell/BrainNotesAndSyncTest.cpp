#include "program/Program.h"

#include "ProgramDesk.h"
#include "ProgramOverHome.h"

#include "ai/engine/AIEntries.h"
#include "ai/engine/BrainNotes.h"
#include "app/AppDelegate.h"
#include "app/BrainWiring.h"
#include "app/ChatWiring.h"
#include "app/PreferenceCommands.h"
#include "app/WorkflowWiring.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/FilePreviews.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "chat/BrainFileErrorReporting.h"
#include "chat/export/DocxWriter.h"
#include "foundation/Tasks.h"
#include "index/vector/VectorStore.h"
#include "platform/desktop/LetterPdfWriter.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "workflow/engine/AgentWorkflowManager.h"
#include "workflow/tools/AgentToolLogic.h"
#include "workflow/tools/BrainToolLogic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <future>

namespace corvane::ui::brain_notes_and_sync_test {

using async_test::processEventsUntil;

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

/// The program as `main()` composes it, over a temporary home, with one brain named "Orion": what
/// reaches the brain from outside the window (captured text, workflow notes, the four-hourly sync)
/// must end up in its index, found by the same store the answers read.
class BrainNotesAndSyncTest : public ::testing::Test
{
protected:
    BrainNotesAndSyncTest()
        : doubles(makeTestPlatformServices())
    { }

    void launch()
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        shell = std::make_unique<Program>(
            *application, program_over_home::environment(home, doubles.services, server.baseUrl()));
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        brains = shell->delegate().brains();
        ASSERT_NE(brains, nullptr);
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = QStringLiteral("Orion");
        ASSERT_TRUE(brains->saveBrain(draft).ok());
        brain = *brains->selectedBrain.get();
        // Notes that arrive while the lock is held look again soon, not in five seconds.
        brains->fileAdds().noteRetryInterval = std::chrono::milliseconds(20);
    }

    StoreContext& context() { return shell->delegate().stores().main().viewContext(); }

    /// The brain's rows, by file name.
    QHash<QString, BrainFiles> rows()
    {
        QHash<QString, BrainFiles> found;
        const Result<QList<BrainFiles>> all = context().fetch<BrainFiles>();
        for (const BrainFiles& row : all.value()) {
            found.insert(row.path.value_or(QString()).section(u'/', -1), row);
        }
        return found;
    }

    /// The text of the brain's chunks, as retrieval reads them.
    QString indexedText() { return program_desk::indexedText(shell->delegate(), brain.objectId); }

    /// The one row of the notes kind whose name starts with `stem`, once it is indexed.
    std::optional<BrainFiles> indexedNote(const QString& stem)
    {
        for (const BrainFiles& row : rows()) {
            if (row.path.value_or(QString()).section(u'/', -1).startsWith(stem) && row.type == brainfile::typeNotes
                && row.isFile && row.isLoaded == brainfile::indexed) {
                return row;
            }
        }
        return std::nullopt;
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
    std::unique_ptr<Program> shell;
    BrainViewModel* brains = nullptr;
    BrainItemNew brain;
};

TEST_F(BrainNotesAndSyncTest, CapturedTextAndWorkflowNotesAreIndexedIntoTheirBrain)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    AppDelegate& delegate = shell->delegate();

    // The floater's route: the text of another application, filed under its window's title.
    delegate.brainWiring().addTextToBrain(QStringLiteral("Orion"),
        QStringLiteral("The Orion keynote moves to the main hall."), QStringLiteral("org.example.Mail"), QString(),
        QStringLiteral("Keynote venue"));
    ASSERT_TRUE(processEventsUntil([&] { return indexedNote(QStringLiteral("Keynote_venue")).has_value(); }))
        << "a captured note was never indexed";
    EXPECT_TRUE(indexedText().contains(QStringLiteral("main hall")));

    // The palette's route, through the program's notes. A run lets go of the brain only after its rows
    // are written, and a note asked for while a brain is held is refused with "please wait".
    IndexingHub& hub = *delegate.environment().indexing->hub;
    ASSERT_TRUE(processEventsUntil([&] { return !hub.isAcquired(); }));
    detach(delegate.brainNotes().brainAddTextWithSource(
               QStringLiteral("Orion"), QStringLiteral("Catering is booked with Sal e Pimenta."), QString()),
        QStringLiteral("palette note"));
    ASSERT_TRUE(processEventsUntil([&] { return indexedText().contains(QStringLiteral("Sal e Pimenta")); }))
        << "the palette's note was never indexed";

    // A workflow's note, written while another brain holds the indexing lock: it waits for the lock
    // instead of being dropped.
    ASSERT_TRUE(processEventsUntil([&] { return !hub.isAcquired(); }));
    Result<IndexingLease> held
        = hub.acquireLockWithoutSession(QStringLiteral("another"), QStringLiteral("Another"), QString(), QString());
    ASSERT_TRUE(held.ok());
    const WorkflowRunServices run = delegate.workflowWiring().workflowRunServices();
    ASSERT_TRUE(run.tools && run.tools->services().brains);
    const Result<void> added = async_test::awaitResult(run.tools->services().brains->addText(QStringLiteral("Orion"),
        std::nullopt, QStringLiteral("The press kit ships a week before."), QStringLiteral("Press plan")));
    ASSERT_TRUE(added.ok()) << added.error().message().toStdString();
    for (int turn = 0; turn < 20; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(indexedNote(QStringLiteral("Press_plan")).has_value()) << "nothing is written under another's lock";
    ASSERT_TRUE(held->release().ok());
    ASSERT_TRUE(processEventsUntil([&] { return indexedNote(QStringLiteral("Press_plan")).has_value(); }))
        << "the workflow's note was never indexed";
    EXPECT_TRUE(indexedText().contains(QStringLiteral("press kit")));
    EXPECT_TRUE(indexedText().contains(QStringLiteral("main hall"))) << "earlier notes stay";
}

// The chat screen checks a brain's files from a worker too: the brain's record reaches that worker
// while the GUI thread waits for it, and follows the brain's later saves.
TEST_F(BrainNotesAndSyncTest, ABrainsRecordReachesAWorkerWhileTheGUIThreadWaitsForIt)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    chat::BrainFileErrorReporting& files = shell->delegate().chat().brainFileErrorReporting();
    // Asked from a worker while this thread only waits: a worker that needs this thread never answers.
    const auto askFromWorker = [&files]() -> std::optional<chat::BrainReadinessRecord> {
        std::future<std::optional<chat::BrainReadinessRecord>> asked
            = std::async(std::launch::async, [&files] { return files.findBrain(QStringLiteral("Orion")); });
        const bool answered = asked.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
        // A worker stuck on this thread is let go before the answer is dropped.
        processEventsUntil([&] { return asked.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        EXPECT_TRUE(answered) << "the worker waited for the GUI thread";
        return answered ? asked.get() : std::nullopt;
    };
    std::optional<chat::BrainReadinessRecord> seen;
    ASSERT_TRUE(processEventsUntil([&] { return (seen = askFromWorker()).has_value(); }));
    EXPECT_EQ(seen->model, brain.model.value_or(QString()));
    EXPECT_NE(seen->systemHeadline, QStringLiteral("Answer as the launch planner."));
    EXPECT_FALSE(seen->hasAnyFile);

    BrainItemNew draft = *brains->selectedBrain.get();
    draft.systemHeadline = QStringLiteral("Answer as the launch planner.");
    ASSERT_TRUE(brains->saveBrain(draft).ok());
    ASSERT_TRUE(processEventsUntil([&] {
        seen = askFromWorker();
        return seen && seen->systemHeadline == QStringLiteral("Answer as the launch planner.");
    })) << "the worker still reads the brain as it was";
    EXPECT_TRUE(files.isInstructionOnlyBrain(QStringLiteral("Orion")));
}

TEST_F(BrainNotesAndSyncTest, TheScheduledSyncTakesInWhatAFollowedFolderGained)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    AppDelegate& delegate = shell->delegate();
    // The program keeps its four-hourly sync scheduled from launch.
    EXPECT_TRUE(delegate.preferences().isAutoSyncScheduled());

    const QString folder = home.filePath(QStringLiteral("Projects/Orion"));
    writeFile(folder + QStringLiteral("/launch-plan.md"), "# Orion launch plan\n\nThe launch is on March 3.\n");
    brains->autoSyncTapped(true);
    ASSERT_EQ(async_test::awaitResult(brains->startIndexing({ folder })).kind, IndexingStartOutcome::Kind::Started);
    ASSERT_EQ(rows().value(QStringLiteral("launch-plan.md")).isLoaded, brainfile::indexed);
    EXPECT_TRUE(rows().value(QStringLiteral("Orion")).canSync) << "a folder added to a synced brain follows it";

    // The folder gains a file and loses one; the next scheduled pass brings the brain in line.
    writeFile(folder + QStringLiteral("/budget.txt"), "Orion budget: the launch event costs 42,000 euros.\n");
    ASSERT_TRUE(QFile::remove(folder + QStringLiteral("/launch-plan.md")));
    Q_EMIT delegate.autoSyncDue();
    ASSERT_TRUE(processEventsUntil([&] {
        return rows().value(QStringLiteral("budget.txt")).isLoaded == brainfile::indexed
            && !delegate.environment().indexing->hub->isAcquired();
    })) << "the scheduled pass did not index the new file";
    const QString text = indexedText();
    EXPECT_TRUE(text.contains(QStringLiteral("42,000 euros")));
    EXPECT_FALSE(text.contains(QStringLiteral("March 3"))) << "a file gone from the folder leaves the index";
}

// A Word document indexed into a brain keeps the picture of its first page, drawn by the office
// suite, for the brain's tiles and the chat's file filter.
TEST_F(BrainNotesAndSyncTest, AWordDocumentIndexedIntoABrainKeepsItsFirstPageAsItsPicture)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    QString markdown = QStringLiteral("# Orion budget\n\n");
    for (int line = 0; line < 40; ++line) {
        markdown += QStringLiteral("The launch event costs 42,000 euros, line %1.\n\n").arg(line);
    }
    const Result<QByteArray> docx = chat::markdownDocx(markdown, {});
    ASSERT_TRUE(docx);
    const QString folder = home.filePath(QStringLiteral("Projects/Budget"));
    writeFile(folder + QStringLiteral("/budget.docx"), *docx);
    ASSERT_EQ(async_test::awaitResult(brains->startIndexing({ folder })).kind, IndexingStartOutcome::Kind::Started);
    ASSERT_EQ(rows().value(QStringLiteral("budget.docx")).isLoaded, brainfile::indexed);
    EXPECT_TRUE(indexedText().contains(QStringLiteral("42,000 euros")));

    // The picture is made after the run, off its way.
    QImage picture;
    ASSERT_TRUE(processEventsUntil([&] {
        const std::optional<QByteArray> stored = rows().value(QStringLiteral("budget.docx")).nsPreviewData;
        return stored && picture.loadFromData(*stored, "PNG");
    })) << "the document has no picture";
    EXPECT_LE(picture.width(), 300);
    EXPECT_LE(picture.height(), 300);
    EXPECT_LT(picture.width(), picture.height()) << "a letter-size page";
    EXPECT_GT(test::view_checks::shareOfColor(picture, picture.rect(), Qt::black, 110), 0.002)
        << "the page's words are not in the picture";
}

// A folder of every kind, each file of its own text, goes in while the pictures of its documents
// are drawn beside the run: the pictures' worker, the run's threads and the window share the
// brain's rows and the store, and every document ends with a picture of its own page.
TEST_F(BrainNotesAndSyncTest, AMixedFolderKeepsAPictureOfEachDocumentDrawnBesideItsRun)
{
    launch();
    if (HasFatalFailure()) {
        return;
    }
    const QString folder = home.filePath(QStringLiteral("Projects/Mixed"));
    QStringList documents;
    constexpr int filesOfEachKind = 6;
    for (int i = 0; i < filesOfEachKind; ++i) {
        const QString line = QStringLiteral("Item %1 of the launch costs %2 euros.").arg(i).arg(1000 + i * 37);
        writeFile(folder + QStringLiteral("/note%1.md").arg(i), QString(QStringLiteral("# Note\n\n") + line).toUtf8());
        writeFile(folder + QStringLiteral("/plain%1.txt").arg(i), line.toUtf8());
        writeFile(folder + QStringLiteral("/page%1.html").arg(i),
            QString(QStringLiteral("<html><body><p>") + line + QStringLiteral("</p></body></html>")).toUtf8());
        const QString pdf = folder + QStringLiteral("/sheet%1.pdf").arg(i);
        ASSERT_TRUE(writeTextAsPdf(line, pdf));
        const Result<QByteArray> docx = chat::markdownDocx(QStringLiteral("# Letter %1\n\n").arg(i) + line, {});
        ASSERT_TRUE(docx);
        writeFile(folder + QStringLiteral("/letter%1.docx").arg(i), *docx);
        documents << QStringLiteral("sheet%1.pdf").arg(i) << QStringLiteral("letter%1.docx").arg(i);
    }
    ASSERT_EQ(async_test::awaitResult(brains->startIndexing({ folder })).kind, IndexingStartOutcome::Kind::Started);
    const std::optional<IndexingReport>& report = brains->lastReport.get();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->indexed, 5 * filesOfEachKind);
    EXPECT_EQ(report->failed, 0);

    FilePreviews& previews = *shell->delegate().environment().indexing->previews;
    ASSERT_TRUE(processEventsUntil([&] { return previews.pending() == 0; })) << "the pictures' worker never settled";
    const QHash<QString, BrainFiles> stored = rows();
    for (const QString& name : std::as_const(documents)) {
        const std::optional<QByteArray> png = stored.value(name).nsPreviewData;
        QImage picture;
        EXPECT_TRUE(png && picture.loadFromData(*png, "PNG")) << name.toStdString() << " has no picture";
        EXPECT_LE(picture.width(), 300) << name.toStdString();
        EXPECT_LE(picture.height(), 300) << name.toStdString();
    }
    EXPECT_FALSE(stored.value(QStringLiteral("note0.md")).nsPreviewData) << "a note has no picture";
    EXPECT_EQ(stored.value(QStringLiteral("letter3.docx")).isLoaded, brainfile::indexed);
    EXPECT_TRUE(indexedText().contains(QStringLiteral("Item 5 of the launch costs 1185 euros.")));
}

} // namespace corvane::ui::brain_notes_and_sync_test
