/*
 * Drives the brain manager with simulated clicks and typed text, then checks both what it shows
 * and what reached its controller. A recording controller stands in for the real one: a test fills
 * its stored brains and sources before selecting a row, and reads its logs after acting. An add of
 * data parks on a gate, which lets a test look at the busy state before it opens the gate and the
 * outcome arrives. Answers to alerts and file panels are scripted, so they have to be set before
 * the click that asks for them. Work that finishes through the event loop is awaited with
 * processEventsUntil rather than checked straight after the click.
 */
#include "ui/classic/BrainManager.h"

#include "ClassicTestSupport.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/FileChooser.h"
#include "store/BrainRecords.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/classic/BrainFilesView.h"
#include "ui/kit/ActivityIndicator.h"
#include "ui/kit/SubmitButtonView.h"
#include "ui/kit/TextFields.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace corvane::ui::brain_manager_test {

using async_test::processEventsUntil;
using namespace test::view_checks;
using namespace Qt::StringLiterals;

/// Holds an add of data until the test lets it end.
class Gate : public QObject
{
    Q_OBJECT
public:
    // A signal is not remembered: opening the gate while nobody waits releases nothing. Tests
    // therefore wait until the add shows up in the controller's log before they call this.
    void open() { Q_EMIT opened(); }
Q_SIGNALS:
    void opened();
};

// One entry per call of addSources, written before the wait, so a request can be checked while its
// add is still running and whatever its outcome will be.
struct AddAsked
{
    QUuid brain;
    BrainSourceKind kind;
    // File paths, a folder or web addresses, depending on the kind, exactly as the manager passed
    // them.
    QStringList items;
};

/// A brain controller that keeps its brains in a list and records what it was asked.
class RecordingBrainController : public BrainManagerController
{
public:
    QList<BrainItemNew> brains() const override { return stored; }
    // Takes the brain by value because a new one gets its id here. The caller's copy keeps its
    // null id, so the manager has to read the stored brains to learn it.
    Result<void> save(BrainItemNew brain) override
    {
        // Logged before the refusal and before an id is made: refused saves count too, and a new
        // brain appears in the log with its null id.
        saved.append(brain);
        // An empty text means saves are accepted. Any other text comes back as the error's message
        // and leaves the stored brains alone.
        if (!refusal.isEmpty()) {
            return AppError(QStringLiteral("test"), 2, refusal);
        }
        // A null id marks a brain that was never stored.
        if (brain.objectId.isNull()) {
            brain.objectId = QUuid::createUuid();
            stored.append(brain);
            return {};
        }
        // A known id is replaced in place, so the order of the brains, and with it their rows,
        // does not change.
        for (BrainItemNew& kept : stored) {
            if (kept.objectId == brain.objectId) {
                kept = brain;
            }
        }
        return {};
    }
    Result<void> remove(const QUuid& objectId) override
    {
        removed.append(objectId);
        // Matches the id and not the name, since two brains may share a name.
        stored.removeIf([&](const BrainItemNew& brain) { return brain.objectId == objectId; });
        return {};
    }
    void open(const QUuid& objectId) override { opened.append(objectId); }
    // A brain without an entry yields an empty list.
    QStringList loadedSources(const QUuid& objectId) const override { return sources.value(objectId); }
    // The parameters are taken by value because the coroutine outlives the call: references could
    // dangle once it is suspended at the gate.
    QCoro::Task<IndexingStartOutcome> addSources(QUuid objectId, BrainSourceKind kind, QStringList items) override
    {
        // Comes before the wait. When a test sees the log grow, the coroutine has already run on
        // to the gate, so opening it will release this add.
        added.append({ objectId, kind, items });
        co_await qCoro(&gate, &Gate::opened);
        // The list grows before the task ends, so a manager that reads the sources on completion
        // finds the new ones. The outcome is read after the gate opens, which lets a test change
        // it up to that moment.
        sources[objectId] += items;
        co_return outcome;
    }

    // The same result for every brain; the id is ignored.
    IndexResult indexResult(const QUuid&) const override { return result; }
    // The space at the end matters: the expected error window and usage event repeat it exactly.
    QString embeddingLabel() const override { return QStringLiteral("openAI-Embedding "); }
    void openOnboardingSeries(int index) override { seriesOpened.append(index); }
    // Kept in the order title, message, metadata; tests read them as entries 0, 1 and 2.
    void openErrorWindow(const QString& title, const QString& message, const QString& metaData) override
    {
        errorWindows.append({ title, message, metaData });
    }

    IndexResult result;
    QList<int> seriesOpened;
    QList<QStringList> errorWindows;
    QList<QUuid> opened;
    QHash<QUuid, QStringList> sources;
    QList<AddAsked> added;
    Gate gate;
    // The 2 is fixed and not counted from the items, so a test that checks the resulting text has
    // to add two sources or set its own outcome.
    IndexingStartOutcome outcome = IndexingStartOutcome::started(2);

    // Tests write here directly, going around save(), so an empty saved list still proves that the
    // manager stored nothing.
    QList<BrainItemNew> stored;
    QList<BrainItemNew> saved;
    QList<QUuid> removed;
    // Stays in force for every save until it is cleared.
    QString refusal;
};

// Each call makes a fresh id, so two brains of the same name remain distinct. The default size of
// 0 stands for a brain without data, whose name can still be edited. "Work" gets the safe name
// "work".
BrainItemNew brainNamed(const QString& name, qint32 size = 0)
{
    BrainItemNew brain;
    brain.objectId = QUuid::createUuid();
    brain.name = name;
    brain.safeName = name.toLower();
    brain.size = size;
    return brain;
}

// The manager is a local of each test and is handed these members, so it is destroyed before the
// services it uses.
class BrainManagerTest : public ::testing::Test
{
protected:
    RecordingBrainController controller;
    ScriptedAlertService alerts;
    ScriptedFileChooser chooser;
};

// A new brain is a draft until "Save Brain": nothing reaches the controller before, and what the
// controller refuses shows in the editor.
TEST_F(BrainManagerTest, ANewBrainIsADraftUntilSaved)
{
    BrainManager manager(controller, alerts, &chooser);
    manager.resize(760, 480);
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    EXPECT_TRUE(manager.placeholderText().startsWith(u"Add a new brain by clicking the '+'"));
    QTest::mouseClick(manager.addButton(), Qt::LeftButton);
    ASSERT_TRUE(manager.isEditing());
    EXPECT_EQ(manager.nameField()->text(), u"Change me");
    EXPECT_EQ(manager.systemMessageEditor()->string(), genericSystemMessage());
    EXPECT_EQ(manager.list()->count(), 0) << "the draft is not stored";
    EXPECT_TRUE(controller.saved.isEmpty());

    // Selecting first makes the typed blanks replace "Change me" instead of following it.
    manager.nameField()->selectAll();
    QTest::keyClicks(manager.nameField(), QStringLiteral("   "));
    EXPECT_TRUE(manager.saveButton()->isActionDisabled()) << "a blank name cannot be saved";
    manager.nameField()->setFocus();
    // Selected again so the committed text replaces the three blanks.
    manager.nameField()->selectAll();
    // Typed through an input method, as a name in another script is.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("Заметки"));
    QCoreApplication::sendEvent(manager.nameField(), &typed);
    // Set before the click, because the controller decides on the refusal within the save call.
    controller.refusal = QStringLiteral("Another brain has this name.");
    QTest::mouseClick(manager.saveButton(), Qt::LeftButton);
    EXPECT_EQ(manager.saveResult(), u"Another brain has this name.");
    EXPECT_EQ(manager.list()->count(), 0);

    // The draft survived the refusal with its name, so a second click is enough and nothing is
    // typed again.
    controller.refusal.clear();
    QTest::mouseClick(manager.saveButton(), Qt::LeftButton);
    ASSERT_EQ(manager.list()->count(), 1);
    EXPECT_EQ(manager.list()->item(0)->text(), u"Заметки");
    // This is the second logged save; the refused one is the first.
    EXPECT_TRUE(controller.saved.last().objectId.isNull()) << "the controller makes the record and its folder";
    EXPECT_EQ(manager.saveResult(), u"Success");
    EXPECT_EQ(manager.list()->currentRow(), 0);
    EXPECT_TRUE(manager.isEditing()) << "the saved brain stays open";
    classic_test::shootLightAndDark(manager, QStringLiteral("brain-manager"));
}

TEST_F(BrainManagerTest, EditsStayInTheDraftAndABrainWithDataKeepsItsName)
{
    // One brain holds data and the other has size 0, which is what decides whether the name is
    // locked.
    controller.stored = { brainNamed(QStringLiteral("Work"), 512), brainNamed(QStringLiteral("Home")) };
    BrainManager manager(controller, alerts, &chooser);
    manager.list()->setCurrentRow(0);
    ASSERT_TRUE(manager.isEditing());
    EXPECT_TRUE(manager.nameField()->isReadOnly()) << "its folder and index carry the name";
    EXPECT_EQ(manager.safeNameLine()->text(), u"Safe name: work   Size: 512 KB");
    manager.systemMessageEditor()->editor()->setPlainText(QStringLiteral("Answer briefly."));
    manager.list()->setCurrentRow(1);
    EXPECT_FALSE(manager.nameField()->isReadOnly());
    EXPECT_TRUE(controller.saved.isEmpty()) << "leaving a brain saves nothing";
    // The record never had a system message of its own, so after the edit is dropped the editor
    // falls back to the generic one.
    EXPECT_FALSE(controller.stored.first().systemHeadline.has_value());
    manager.list()->setCurrentRow(0);
    EXPECT_EQ(manager.systemMessageEditor()->string(), genericSystemMessage())
        << "an unsaved edit goes when another brain opens";
}

// Removing asks first and hands the controller the brain's id, so its files and index go with it.
TEST_F(BrainManagerTest, RemovalIsConfirmedAndGoesByTheBrainsId)
{
    // Two brains share a name on purpose: removal by name could not tell them apart.
    controller.stored = { brainNamed(QStringLiteral("Notes")), brainNamed(QStringLiteral("Notes")) };
    BrainManager manager(controller, alerts, &chooser);
    QTest::mouseClick(manager.removeButton(), Qt::LeftButton);
    EXPECT_TRUE(alerts.questions().isEmpty()) << "nothing selected, nothing asked";

    manager.list()->setCurrentRow(1);
    alerts.setNextAnswer(QStringLiteral("Cancel"));
    QTest::mouseClick(manager.removeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return alerts.questions().size() == 1; }));
    EXPECT_TRUE(controller.removed.isEmpty());

    // Copied before the removal, since the list shrinks to one brain and index 1 is gone
    // afterwards.
    const QUuid second = controller.stored.at(1).objectId;
    alerts.setNextAnswer(QStringLiteral("Delete"));
    QTest::mouseClick(manager.removeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return controller.removed.size() == 1; }));
    EXPECT_EQ(controller.removed.first(), second) << "by id: the other brain of that name stays";
    EXPECT_EQ(manager.list()->count(), 1);
    EXPECT_FALSE(manager.isEditing());
    // One brain is left, so the text asks to select one, unlike the hint to add one that an empty
    // manager shows.
    EXPECT_EQ(manager.placeholderText(), u"Select a brain from the left sidebar.");
}

TEST(BrainFilesViewTest, TheFilterIgnoresLetterCaseAndSurvivesCollapsing)
{
    BrainFilesView view;
    // Two of the four contain "pdf": one as a file extension, the other inside a web address, so
    // the filter looks at the whole entry.
    view.setFiles({ QStringLiteral("/home/ann/Report.pdf"), QStringLiteral("https://example.org/pdf-guide"),
        QStringLiteral("/home/ann/notes.txt"), QStringLiteral("/home/ann/two words.md") });
    EXPECT_FALSE(view.isCollapsed()) << "the section starts open";
    EXPECT_EQ(view.shownRows().size(), 4);
    view.filterField()->setText(QStringLiteral("PDF"));
    EXPECT_EQ(view.shownRows(),
        (QStringList { QStringLiteral("/home/ann/Report.pdf"), QStringLiteral("https://example.org/pdf-guide") }));
    QTest::mouseClick(view.toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(view.isCollapsed());
    EXPECT_TRUE(view.list()->isHidden());
    EXPECT_TRUE(view.filterField()->isHidden());
    QTest::mouseClick(view.toggleButton(), Qt::LeftButton);
    EXPECT_EQ(view.filterField()->text(), u"PDF") << "collapsing keeps the filter";
    EXPECT_EQ(view.shownRows().size(), 2);
    // Replacing the files applies the kept filter "PDF" at once: b.PDF passes and c.doc does not.
    view.setFiles({ QStringLiteral("/tmp/b.PDF"), QStringLiteral("/tmp/c.doc") });
    EXPECT_EQ(view.shownRows(), QStringList { QStringLiteral("/tmp/b.PDF") }) << "new files, the same filter";
    // The filter is not trimmed. Neither of the two paths contains a space, so no row is left.
    view.filterField()->setText(QStringLiteral(" "));
    EXPECT_TRUE(view.shownRows().isEmpty()) << "a blank is a filter too";
    // An empty filter, unlike a blank one, lets everything through.
    EXPECT_TRUE(BrainFilesView::passes(QStringLiteral("anything"), QString()));
}

TEST(BrainManagerUrlTest, OnlyWebAddressesAreTaken)
{
    // Lines end at a newline, a carriage return or the Unicode line separator U+2028, as pasted
    // text may hold any of them. Empty lines land in neither list.
    const WebAddressLines lines = webAddressLines(QStringLiteral(
        "https://a.example/x?y=1\n  http://b.example  \n\nexample.org\nexample.com:8080/docs\rftp://files.example\n"
        "javascript:alert(1)\nfile:///etc/passwd\nnot an address\u2028HTTPS://C.example"));
    EXPECT_EQ(lines.addresses,
        (QStringList { QStringLiteral("https://a.example/x?y=1"), QStringLiteral("http://b.example"),
            QStringLiteral("https://example.org"), QStringLiteral("https://example.com:8080/docs"),
            QStringLiteral("HTTPS://C.example") }));
    // Refused lines come back as they were written, so they can be shown to the user.
    EXPECT_EQ(lines.refused,
        (QStringList { QStringLiteral("ftp://files.example"), QStringLiteral("javascript:alert(1)"),
            QStringLiteral("file:///etc/passwd"), QStringLiteral("not an address") }));
    EXPECT_TRUE(webAddressLines(QStringLiteral("\n \n")).addresses.isEmpty());
}

// The tiles hand the choice to the controller and the busy state ends with its outcome.
TEST_F(BrainManagerTest, DataSourcesGoToTheControllerAndTheSpinnerEndsWithTheOutcome)
{
    BrainItemNew work = brainNamed(QStringLiteral("Work"));
    controller.stored = { work };
    // Keyed by the id that the stored copy shares with the local one.
    controller.sources[work.objectId] = { QStringLiteral("/home/ann/old.pdf") };
    BrainManager manager(controller, alerts, &chooser);
    manager.resize(760, 720);
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    QTest::mouseClick(manager.addButton(), Qt::LeftButton);
    EXPECT_FALSE(manager.sourcesBlock()->isEnabled()) << "an unsaved brain takes no data";

    manager.list()->setCurrentRow(0);
    ASSERT_FALSE(controller.opened.isEmpty());
    EXPECT_EQ(controller.opened.last(), work.objectId) << "the controller reads the sources of the brain opened";
    EXPECT_EQ(manager.filesView()->files(), QStringList { QStringLiteral("/home/ann/old.pdf") });
    ASSERT_TRUE(manager.sourcesBlock()->isEnabled());

    // An empty choice stands for a cancelled panel.
    chooser.setNextChoice({});
    QTest::mouseClick(manager.tile(QStringLiteral("Upload PDFs")), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return chooser.requests().size() == 1; }));
    // One more round of events lets whatever follows the panel's answer run, so the empty log
    // below means something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(controller.added.isEmpty()) << "a cancelled panel changes nothing";
    EXPECT_EQ(chooser.requests().last().nameFilters, QStringList { QStringLiteral("PDF documents (*.pdf)") });

    chooser.setNextChoice({ QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.pdf") });
    QTest::mouseClick(manager.tile(QStringLiteral("Upload PDFs")), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return controller.added.size() == 1; }));
    EXPECT_EQ(controller.added.last().brain, work.objectId);
    EXPECT_EQ(controller.added.last().kind, BrainSourceKind::files);
    EXPECT_EQ(
        controller.added.last().items, (QStringList { QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/b.pdf") }));
    // The add is parked at the gate here, so the busy state holds for as long as the checks and
    // pictures need.
    EXPECT_TRUE(manager.isAdding());
    EXPECT_TRUE(processEventsUntil([&] { return manager.addingSpinner()->isTurning(); }));
    EXPECT_FALSE(manager.sourcesBlock()->isEnabled()) << "one add at a time";
    classic_test::shootLightAndDark(manager, QStringLiteral("brain-editor-adding"));

    controller.gate.open();
    ASSERT_TRUE(processEventsUntil([&] { return !manager.isAdding(); }));
    EXPECT_FALSE(manager.addingSpinner()->isTurning());
    EXPECT_EQ(manager.addResult(), u"Added 2 source(s) to the brain.");
    // The old file plus the two just added.
    EXPECT_EQ(manager.filesView()->files().size(), 3);
    EXPECT_TRUE(manager.sourcesBlock()->isEnabled());

    chooser.setNextChoice({ QStringLiteral("/home/ann/Vault") });
    // Set before the gate opens, as the waiting add reads its outcome only then.
    controller.outcome = IndexingStartOutcome::rejected(QStringLiteral("Another brain is being indexed."));
    QTest::mouseClick(manager.tile(QStringLiteral("Load Obsidian")), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return controller.added.size() == 2; }));
    EXPECT_EQ(chooser.requests().last().kind, FileChoiceKind::Folder);
    EXPECT_FALSE(chooser.requests().last().allowsMultiple);
    EXPECT_EQ(controller.added.last().kind, BrainSourceKind::folder);
    // The same gate serves again; each opening releases the adds waiting at that moment.
    controller.gate.open();
    ASSERT_TRUE(processEventsUntil([&] { return !manager.isAdding(); }));
    EXPECT_EQ(manager.addResult(), u"Another brain is being indexed.") << "a refusal says why";
}

TEST_F(BrainManagerTest, TheUrlSheetRefusesOtherSchemesAndSendsTheRest)
{
    BrainItemNew work = brainNamed(QStringLiteral("Work"));
    controller.stored = { work };
    BrainManager manager(controller, alerts, &chooser);
    manager.resize(760, 720);
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    manager.list()->setCurrentRow(0);
    QTest::mouseClick(manager.tile(QStringLiteral("Add URLs")), Qt::LeftButton);
    // The click has returned with the sheet still open, so the test can fill it in. The pointer is
    // not used after the save that closes the sheet.
    QDialog* sheet = manager.urlSheet();
    ASSERT_NE(sheet, nullptr);
    auto* editor = sheet->findChild<TextEditorView*>(QStringLiteral("urlEditor"));
    auto* save = sheet->findChild<SubmitButtonView*>(QStringLiteral("urlSave"));
    ASSERT_TRUE(editor && save);
    // One bad line holds back the whole batch: two addresses are fine here, yet nothing is sent.
    editor->editor()->setPlainText(QStringLiteral("https://a.example\n\nexample.org\nfile:///etc/passwd"));
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(controller.added.isEmpty());
    EXPECT_TRUE(sheet->isVisible()) << "the sheet stays so the line can be mended";
    EXPECT_FALSE(sheet->findChild<QLabel*>(QStringLiteral("urlRefused"))->isHidden());

    editor->editor()->setPlainText(QStringLiteral("https://a.example\n\nexample.org"));
    QTest::mouseClick(save, Qt::LeftButton);
    // Waits for both together, so it does not matter whether the sheet closes or the add arrives
    // first.
    ASSERT_TRUE(processEventsUntil([&] { return manager.urlSheet() == nullptr && controller.added.size() == 1; }));
    EXPECT_EQ(controller.added.last().kind, BrainSourceKind::webAddresses);
    EXPECT_EQ(controller.added.last().items,
        (QStringList { QStringLiteral("https://a.example"), QStringLiteral("https://example.org") }));
    // Lets the add finish while the manager still exists; otherwise it would stay parked when the
    // test ends.
    controller.gate.open();
    ASSERT_TRUE(processEventsUntil([&] { return !manager.isAdding(); }));
}

// Adds a usage log that collects events in memory. The log is installed for the whole program, so
// it has to be taken out again after each test.
class BrainEditorResultTest : public BrainManagerTest
{
protected:
    BrainEditorResultTest()
    {
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                events.push_back({ name, properties });
            }));
    }
    // The installed callback holds this fixture's pointer. The destructor's body runs before the
    // members go, so no event can reach a list that is already destroyed.
    ~BrainEditorResultTest() override { installUsageLog(nullptr); }

    std::vector<std::pair<QString, UsageProperties>> events;
};

// An indexing result names the failure the user can act on; the event names the failure's kind,
// never the detail, which may quote a file.
TEST_F(BrainEditorResultTest, AFailedResultOpensTheErrorWindowWithTheMatchingMessage)
{
    controller.stored = { brainNamed(QStringLiteral("Atlas")) };
    BrainManager manager(controller, alerts, &chooser);
    manager.show();
    manager.list()->setCurrentRow(0);
    // Each error is a headline and a detail, parted by "||". The detail picks the message and the
    // kind; without a known marker the headline itself is shown. The second case carries both the
    // quota and the encryption marker and expects encryption, so the order of the manager's checks
    // matters.
    const struct
    {
        const char* error;
        // Compared as a beginning only, so the window's text may go on after it.
        QString message;
        const char* kind;
    } cases[] = {
        { "Indexing failed||You exceeded your current quota, see notes.pdf",
            u"Your OpenAI account needs a credit card set up to use it further. Checkout "_s, "quota" },
        { "Indexing failed||You exceeded your current quota; PyCryptodome is required for AES",
            u"Your PDF file has encryption enabled. Please export it from the Preview app to remove it."_s,
            "encryptedPdf" },
        { "Indexing failed||Stream has ended unexpectedly",
            u"The input file could not be processed; it could be a broken file."_s, "brokenFile" },
        { "Indexing failed||no such marker here", u"Indexing failed"_s, "unknown" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Both logs are emptied in each round, so the counts of one below belong to this case
        // alone.
        events.clear();
        controller.errorWindows.clear();
        manager.updateSize(0, QString::fromUtf8(c.error));
        ASSERT_EQ(controller.errorWindows.size(), 1);
        EXPECT_EQ(controller.errorWindows[0][0], u"Brain update failed"_s);
        EXPECT_TRUE(controller.errorWindows[0][1].startsWith(c.message)) << controller.errorWindows[0][1].toStdString();
        EXPECT_EQ(controller.errorWindows[0][2], u"openAI-Embedding "_s);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].first, u"Brain.Index.Error"_s);
        const auto info = events[0].second.constFind(u"info"_s);
        ASSERT_NE(info, events[0].second.constEnd());
        // The kind is followed directly by the embedding label, as in "quotaopenAI-Embedding ".
        // Comparing the whole text also shows that no detail, such as notes.pdf, slipped in.
        EXPECT_EQ(std::get<QString>(info->storage()), QString::fromUtf8(c.kind) + u"openAI-Embedding "_s);
    }
    EXPECT_EQ(manager.draft().size, 0);

    // A result without an error takes the new size into the editor (the next save stores it),
    // and the name locks: the brain holds data now.
    events.clear();
    controller.errorWindows.clear();
    // An empty error text means success.
    manager.updateSize(512, QString());
    EXPECT_TRUE(controller.errorWindows.isEmpty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(manager.draft().size, 512);
    EXPECT_TRUE(manager.safeNameLine()->text().endsWith(u"Size: 512 KB"_s));
    EXPECT_TRUE(manager.nameField()->isReadOnly());
    EXPECT_TRUE(controller.saved.isEmpty());
}

// "Watch demo" opens the onboarding video of brains; the whole editor stays usable in the
// settings window's 760 × 640, where it scrolls rather than squeezing its parts.
TEST_F(BrainManagerTest, TheEditorFitsTheSettingsWindowAndItsDemoLinkOpensTheBrainVideo)
{
    controller.stored = { brainNamed(QStringLiteral("Atlas"), 64) };
    // The id is made inside brainNamed, so it is read back from the stored brain.
    controller.sources[controller.stored[0].objectId]
        = QStringList { u"/home/user/notes/a.md"_s, u"/home/user/notes/b.md"_s, u"https://example.com/"_s };
    BrainManager manager(controller, alerts, &chooser);
    manager.resize(760, 640);
    manager.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&manager));
    manager.list()->setCurrentRow(0);
    QCoreApplication::processEvents();
    ASSERT_NE(manager.demoLink(), nullptr);
    EXPECT_TRUE(manager.demoLink()->isVisible());
    EXPECT_EQ(manager.demoLink()->text(), u"Watch demo"_s);
    QTest::mouseClick(manager.demoLink(), Qt::LeftButton);
    // Comparing the whole list also proves that one click opens the series once.
    EXPECT_EQ(controller.seriesOpened, QList<int> { 6 });

    EXPECT_GT(manager.formScroll()->widget()->sizeHint().height(), manager.formScroll()->viewport()->height())
        << "the form is taller than the window";
    EXPECT_TRUE(manager.formScroll()->verticalScrollBar()->isVisible());
    const QImage shot = checkedShot(&manager, artifactPath(u"brain-editor-760x640.png"_s));
    EXPECT_FALSE(shot.isNull());
    manager.formScroll()->ensureWidgetVisible(manager.saveButton());
    QCoreApplication::processEvents();
    // The visible region leaves out what the scroll area clips, so equal sizes mean no edge of the
    // button is cut off.
    EXPECT_TRUE(manager.saveButton()->visibleRegion().boundingRect().size() == manager.saveButton()->size())
        << "scrolled into view, the save button shows whole";
    EXPECT_TRUE(layoutFaults(&manager).isEmpty()) << layoutFaults(&manager).join(u'\n').toStdString();
}

} // namespace corvane::ui::brain_manager_test

#include "BrainManagerTest.moc"
