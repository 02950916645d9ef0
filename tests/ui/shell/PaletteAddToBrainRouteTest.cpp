// The palette's Add Web and Add File entries in the program as main() composes it: the browser's
// page address and the file manager's selection come from the desktop doubles, the page from a
// local scripted server, and what the user picks must end up in the index of the brain named in
// the entry, while the main window stays on the brain it shows.
#include "program/Program.h"
#include "ui/shell/PaletteOpening.h"

#include "ProgramDesk.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "palette/SuperCommandVM.h"
#include "platform/AccessibilityDouble.h"
#include "platform/Automation.h"
#include "platform/GlobalInput.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/kit/TextFields.h"
#include "ui/palette/SuperCommandNewView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui::palette_add_to_brain_route_test {

using async_test::processEventsUntil;

// Each test runs a whole Program against doubles that the fixture keeps hold of. SetUp launches it
// and makes two brains, leaving Vega selected; a test then stages a front window with a page, file
// or text, runs a palette entry for Orion and waits on the event loop for the outcome. Because
// Orion is not the selected brain, text reaching its index shows that the entry's name chose the
// target and not the main window's selection. Waits poll a condition, since launching, fetching
// and indexing finish at times the test does not control.
class PaletteAddToBrainRoute : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The words "northern pad" stand in the body and not in the title, so finding them in an
        // index proves that the page's text was read.
        server.on("GET", QStringLiteral("/orion"),
            test::ScriptedResponse { 200, { { "Content-Type", "text/html" } },
                "<html><head><title>Orion launch</title></head><body><p>The Orion rocket lifts off from the "
                "northern pad.</p></body></html>" });
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        // An earlier user, so no onboarding window takes the front.
        machine.defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        // An hour is far longer than a test runs, so what waits on this delay does not appear in
        // the middle of one.
        machine.launchWindowDelay = std::chrono::hours(1);
        // Pointing the setting at the scripted server keeps a catalogue request made through it on
        // this computer.
        machine.defaults->setValue(
            QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
        // The fixture and the program share these doubles, so a test can change what the desktop
        // reports after launch. They must be set before the machine is moved into compose().
        machine.accessibility = desktop;
        machine.windowSystem = windows;
        program_desk::keysFollowTheKeyboard(*keys);
        machine.syntheticKeys = keys;
        machine.inputMonitor = input;
        // The cast gives null when the test runner made only a QCoreApplication; Program needs the
        // widget application.
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        ASSERT_NE(application, nullptr);
        shell = std::make_unique<Program>(*application, AppEnvironment::compose(std::move(machine)));
        // Both spies are attached before start(), because a signal emitted during start() would
        // otherwise be missed and the wait below would time out.
        QSignalSpy launched(&shell->delegate(), &AppDelegate::didFinishLaunching);
        QSignalSpy jobs(&shell->delegate(), &AppDelegate::launchJobsFinished);
        shell->shell().start();
        // Counts are polled so that either signal may come first, or may already have come.
        ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
        brains = shell->delegate().brains();
        ASSERT_NE(brains, nullptr);
        orion = newBrain(QStringLiteral("Orion"));
        vega = newBrain(QStringLiteral("Vega"));
        // The tests rest on this: the brain made last is the selected one, so Orion is a target
        // other than the one on show.
        ASSERT_EQ(brains->selectedBrain.get()->objectId, vega.objectId);
    }

    void TearDown() override
    {
        // The program goes first, while the doubles and the home folder still exist. Objects it
        // handed to deleteLater() are then deleted here and do not linger into the next test. From
        // here on `brains` points at nothing valid.
        shell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Relies on addNewBrain() leaving the new brain selected: it copies that brain, names the copy
    // and saves it. The result is read again after the save and is a snapshot, which the tests use
    // for its objectId.
    BrainItemNew newBrain(const QString& name)
    {
        brains->addNewBrain();
        BrainItemNew draft = *brains->selectedBrain.get();
        draft.name = name;
        EXPECT_TRUE(brains->saveBrain(draft).ok());
        return *brains->selectedBrain.get();
    }

    void bringToFront(const QString& app, qint64 windowId)
    {
        program_desk::bringToFront(shell->delegate(), *windows, app, windowId);
    }

    /// Opens the palette as its hot key does and clicks the entry named `name`.
    void runEntry(const QString& name)
    {
        Q_EMIT shell->delegate().commandPaletteRequested();
        SuperCommandNewView* palette = nullptr;
        // The window may not exist yet, or may exist hidden from an earlier run, so the pointer is
        // fetched anew on each pass and both conditions are checked.
        ASSERT_TRUE(processEventsUntil([&] {
            palette = shell->shell().palette().window();
            return palette && palette->isVisible();
        }));
        QListView* list = palette->list();
        QModelIndex row;
        // Rows can arrive after the window shows; until then there is no match and the wait goes
        // on. The match is exact, so a longer entry that merely starts with `name` is not clicked.
        // A timeout ends only this function, which is why callers check HasFatalFailure().
        ASSERT_TRUE(processEventsUntil([&] {
            const QModelIndexList found
                = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
            row = found.isEmpty() ? QModelIndex() : found.first();
            return row.isValid();
        })) << "the palette offers "
            << name.toStdString();
        // Scrolling comes first because a row out of view has a rectangle outside the viewport,
        // and the click would miss it. visualRect() is in viewport coordinates, so the viewport
        // receives the click.
        list->scrollTo(row);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(row).center());
    }

    /// A file of `text` under the home's Documents folder.
    QString writeDocument(const QString& name, const QByteArray& text)
    {
        const QString folder = home.filePath(QStringLiteral("Documents/Orion"));
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile file(folder + u'/' + name);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The QFile closes as it goes out of scope, so the text is written out by the time the
        // caller has the path.
        return file.fileName();
    }

    QString indexedText(const BrainItemNew& brain)
    {
        return program_desk::indexedText(shell->delegate(), brain.objectId);
    }

    /// After an addition: the loader is gone once no brain is indexed, and the palette says what went
    /// where.
    void expectAddedAndDone(const QString& says)
    {
        palette::SuperCommandVM* model = shell->shell().palette().model();
        ASSERT_NE(model, nullptr);
        SuperCommandNewView* palette = shell->shell().palette().window();
        // Checked without waiting, so this function must be called before the event loop runs
        // again after runEntry(); otherwise a quick addition could have taken the loader down
        // already.
        EXPECT_TRUE(model->commandRun().showLoader.get()) << "the loader stays while the brain is indexed";
        EXPECT_TRUE(processEventsUntil([&] {
            // Hidden labels are passed over: the message has to be on screen, not merely present
            // in the window.
            for (QLabel* label : palette->findChildren<QLabel*>()) {
                if (label->isVisible()
                    && label->text() == QStringLiteral("This progress runs in the background. Press ESC to close.")) {
                    return true;
                }
            }
            return false;
        })) << "the window shows the loader's message";
        ASSERT_TRUE(processEventsUntil([&] { return !model->commandRun().showLoader.get(); }));
        // No wait here: the indexing hub must already be free when the loader goes.
        EXPECT_FALSE(shell->delegate().environment().indexing->hub->isAcquired());
        // The model must hold the text at once, while the window's label is given time to follow
        // it.
        EXPECT_EQ(model->commandRun().statusText.get(), says);
        EXPECT_TRUE(processEventsUntil([&] {
            return palette->statusLine()->isVisible() && palette->statusLine()->text() == says;
        })) << palette->statusLine()->text().toStdString();
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    // Must stay above `keys`, whose initialiser takes the clipboard from here.
    TestPlatformServices doubles = makeTestPlatformServices();
    std::shared_ptr<ScriptedAccessibility> desktop = std::make_shared<ScriptedAccessibility>();
    std::shared_ptr<ScriptedWindowSystem> windows = std::make_shared<ScriptedWindowSystem>();
    /// The application in front: its Copy puts `keys->selection` on the clipboard.
    std::shared_ptr<ScriptedFrontApplication> keys = std::make_shared<ScriptedFrontApplication>(doubles.clipboard);
    std::shared_ptr<ScriptedInputMonitor> input = std::make_shared<ScriptedInputMonitor>();
    // Declared below the doubles, so it would be destroyed before them even without the reset in
    // TearDown.
    std::unique_ptr<Program> shell;
    // Borrowed from the delegate and valid only while `shell` lives.
    BrainViewModel* brains = nullptr;
    BrainItemNew orion;
    BrainItemNew vega;
};

// Both additions share one test so that the second can also show that adding a file leaves the
// earlier page in Orion's index.
TEST_F(PaletteAddToBrainRoute, ThePageInFrontAndTheFileManagersFilesGoIntoTheBrainNamedInThePalette)
{
    const QString page = server.url(QStringLiteral("/orion")).toString();
    auto document = std::make_shared<ScriptedElement>();
    document->texts.insert(AXAttribute::Role, AXRole::webArea);
    document->texts.insert(AXAttribute::DocumentAddress, page);
    // The focus is put on this child, which carries no address of its own, so the page's address
    // has to be found beyond the focused element.
    std::shared_ptr<ScriptedElement> link = document->addChild();
    link->texts.insert(AXAttribute::Role, AXRole::staticText);
    desktop->focused = link;
    bringToFront(QStringLiteral("firefox"), 11);
    runEntry(QStringLiteral("Add Web to Orion"));
    // A failed ASSERT inside runEntry() returns only from runEntry(), so the test has to stop
    // itself here.
    if (HasFatalFailure()) {
        return;
    }
    expectAddedAndDone(QStringLiteral("Added 1 page to Orion"));
    EXPECT_TRUE(indexedText(orion).contains(QStringLiteral("northern pad")));
    EXPECT_FALSE(indexedText(vega).contains(QStringLiteral("northern pad")));
    EXPECT_EQ(brains->selectedBrain.get()->objectId, vega.objectId) << "the main window stays on its brain";
    // Left visible, the window would satisfy the next runEntry()'s wait at once, before the
    // palette had opened afresh.
    shell->shell().palette().window()->hide();

    // The file manager's selection, as its Copy gives it.
    const QString folder = home.filePath(QStringLiteral("Documents/Orion"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile plan(folder + QStringLiteral("/payload.md"));
    ASSERT_TRUE(plan.open(QIODevice::WriteOnly));
    plan.write("# Payload\n\nThe payload fairing is painted white.\n");
    // Closed explicitly because `plan` stays in scope, and its text could otherwise still sit in
    // the buffer when the program reads the file.
    plan.close();
    desktop->focused = nullptr;
    bringToFront(QStringLiteral("org.gnome.Nautilus"), 12);
    // The file is named here by its path as plain text; the test of addresses below covers the URL
    // form.
    ASSERT_TRUE(doubles.clipboard->setText(plan.fileName(), ClipboardMode::Selection));
    runEntry(QStringLiteral("Add File to Orion"));
    if (HasFatalFailure()) {
        return;
    }
    expectAddedAndDone(QStringLiteral("Added 1 file to Orion"));
    const QString indexed = indexedText(orion);
    EXPECT_TRUE(indexed.contains(QStringLiteral("painted white"))) << indexed.toStdString();
    EXPECT_TRUE(indexed.contains(QStringLiteral("northern pad"))) << "the page stays";
    EXPECT_EQ(brains->selectedBrain.get()->objectId, vega.objectId);
}

// A page the server will not give is not reported as added: the palette says it could not be.
TEST_F(PaletteAddToBrainRoute, APageThatCannotBeFetchedIsReportedAsNotAdded)
{
    server.on("GET", QStringLiteral("/gone"), test::ScriptedResponse { 404, { { "Content-Type", "text/html" } }, "" });
    auto document = std::make_shared<ScriptedElement>();
    document->texts.insert(AXAttribute::Role, AXRole::webArea);
    document->texts.insert(AXAttribute::DocumentAddress, server.url(QStringLiteral("/gone")).toString());
    desktop->focused = document;
    bringToFront(QStringLiteral("firefox"), 11);
    runEntry(QStringLiteral("Add Web to Orion"));
    if (HasFatalFailure()) {
        return;
    }
    // The helper also requires the loader to appear and the hub to be released, so a failed fetch
    // must wind down just as a successful one does.
    expectAddedAndDone(QStringLiteral("Nothing was added to Orion: 1 page could not be added"));
}

/// What the palette's list shows now, row by row.
QStringList shownRows(SuperCommandNewView* palette)
{
    // Reads the model behind the list, so rows scrolled out of view count too; an empty list gives
    // an empty result.
    QStringList rows;
    QAbstractItemModel* model = palette->list()->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        rows << model->index(row, 0).data(Qt::DisplayRole).toString();
    }
    return rows;
}

// Text selected in an editor goes into the brain the search found; the brain's new note does not
// bring back the palette's other groups under a search that left them out.
TEST_F(PaletteAddToBrainRoute, TextAddedFromASearchLeavesTheListAsTheSearchShowsIt)
{
    bringToFront(QStringLiteral("org.gnome.gedit"), 13);
    ASSERT_TRUE(doubles.clipboard->setText(QStringLiteral("The countdown starts at dawn."), ClipboardMode::Selection));
    Q_EMIT shell->delegate().commandPaletteRequested();
    SuperCommandNewView* palette = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        palette = shell->shell().palette().window();
        return palette && palette->isVisible();
    }));
    palette::SuperCommandVM* model = shell->shell().palette().model();
    // The selection may reach the model later than the window appears, so typing waits for it.
    ASSERT_TRUE(processEventsUntil([&] { return !model->userSelectedText.get().isEmpty(); }));
    QTest::keyClicks(palette->field(), QStringLiteral("add text to - orion"));
    ASSERT_TRUE(processEventsUntil([&] { return shownRows(palette).contains(QStringLiteral("Add Text to - Orion")); }));
    // Taken before Return, as the state that the list must still have after the note is added.
    const QStringList searched = shownRows(palette);
    QTest::keyClick(palette->field(), Qt::Key_Return);
    ASSERT_TRUE(processEventsUntil([&] { return model->commandRun().statusText.get() == u"Added to Orion"; }))
        << model->commandRun().statusText.get().toStdString();
    // The status text may come before the index holds the note, so the index gets a wait of its
    // own.
    ASSERT_TRUE(processEventsUntil([&] { return indexedText(orion).contains(QStringLiteral("countdown starts")); }));
    // A late refresh of the list needs a chance to happen; comparing at once could pass before it
    // arrived.
    corvane::test::view_checks::letTheLoopRun(100);
    EXPECT_EQ(shownRows(palette).join(u" | ").toStdString(), searched.join(u" | ").toStdString());
    // The comparison above would also pass if this row had been there from the start, so its
    // absence is checked separately.
    EXPECT_FALSE(shownRows(palette).contains(QStringLiteral("Chat with Orion")));
}

// File managers that copy their selection as addresses only ("text/uri-list", as Thunar's Copy
// does), or that the palette does not know by name, still hand over files, not their addresses
// as text; the user's own clipboard comes back.
TEST_F(PaletteAddToBrainRoute, FilesTheDesktopNamesAsAddressesAreAddedAsFiles)
{
    const QString engine = writeDocument(QStringLiteral("engine.md"), "# Engine\n\nThe engine burns kerosene.\n");
    const QString crew = writeDocument(QStringLiteral("crew.md"), "# Crew\n\nFour astronauts ride in the capsule.\n");
    // Stands for what the user had copied earlier; the palette's own Copy will overwrite it and
    // has to put it back.
    doubles.clipboard->simulateExternalCopy(ClipboardContent { QStringLiteral("my own note"), {}, {}, {} });

    bringToFront(QStringLiteral("thunar"), 13);
    // Only the URLs are filled and the text is empty, so the file can be learnt from its address
    // alone.
    keys->selection = ClipboardContent { {}, {}, {}, { QUrl::fromLocalFile(engine) } };
    runEntry(QStringLiteral("Add File to Orion"));
    if (HasFatalFailure()) {
        return;
    }
    EXPECT_EQ(keys->copies, 1) << "the file manager's Copy took the selection";
    EXPECT_TRUE(shell->shell().palette().model()->userSelectedText.get().isEmpty())
        << "the address is not text to act on";
    expectAddedAndDone(QStringLiteral("Added 1 file to Orion"));
    EXPECT_TRUE(indexedText(orion).contains(QStringLiteral("burns kerosene")));
    EXPECT_EQ(doubles.clipboard->text(), QStringLiteral("my own note")) << "the user's clipboard is given back";
    // Text alone would not prove the restoration: the file's address could have been left beside
    // the note.
    EXPECT_TRUE(doubles.clipboard->read().urls.isEmpty());
    shell->shell().palette().window()->hide();

    // A file manager unknown to the palette, whose selection names the file as an address.
    keys->selection.reset();
    bringToFront(QStringLiteral("org.kde.krusader"), 14);
    ASSERT_TRUE(doubles.clipboard->write(
        ClipboardContent { {}, {}, {}, { QUrl::fromLocalFile(crew) } }, ClipboardMode::Selection));
    runEntry(QStringLiteral("Add File to Orion"));
    if (HasFatalFailure()) {
        return;
    }
    // The counter runs through the whole test, so 1 is still the Copy made in thunar; another one
    // here would make it 2.
    EXPECT_EQ(keys->copies, 1) << "the desktop's selection needed no Copy";
    expectAddedAndDone(QStringLiteral("Added 1 file to Orion"));
    EXPECT_TRUE(indexedText(orion).contains(QStringLiteral("Four astronauts")));
    EXPECT_EQ(brains->selectedBrain.get()->objectId, vega.objectId);
}

} // namespace corvane::ui::palette_add_to_brain_route_test
