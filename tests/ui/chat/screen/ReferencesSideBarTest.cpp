/*
 * Shows the main chat host over a one-turn session and checks the references bar that opens beside
 * it, from card names and opened sources to paging and scrolling, and then the tour anchors and
 * tips. makeHost() stores the passages in the session and replaces opening, revealing and title
 * lookup with callbacks that record into the fixture's lists. A test first prepares files and
 * titles, then calls makeHost(), opens the bar with openContextSidebar(turn, position) and waits
 * for referencesPanel(). The callbacks read the fixture's state at the time of each call, so a
 * test can change it between clicks.
 */
#include "chat/screen/ChatScreenTestSupport.h"
#include "platform/AlertService.h"
#include "ui/chat/screen/ChatGPTContentView.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/chat/screen/RightSideBarContexts.h"
#include "ui/chat/screen/SpotlightAnchor.h"
#include "ui/chat/screen/UnifiedChatHeaderView.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

namespace corvane::ui::screen_test {

using async_test::processEventsUntil;
using chat::test::ChatScreenFixture;

namespace side_bar_test_detail {
// Handling one event can queue another, such as a layout request, so several rounds are run. No
// condition is awaited; where a result may take longer, the tests use processEventsUntil instead.
void settleViews()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
    }
}

QString sideBarShotDir()
{
    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("screen-artifacts"));
    QDir().mkpath(dir);
    return dir;
}
} // namespace side_bar_test_detail

using namespace side_bar_test_detail;

/// The main window's chat host over a session whose one turn was answered from `passages`.
class ReferencesSideBarTest : public ::testing::Test, public ChatScreenFixture
{
protected:
    // May be called again within one test: the new host is built first, then the assignment
    // destroys the old one, and `turn` names the new turn. Pointers to the old host's widgets are
    // dead after that.
    void makeHost(QStringList passages)
    {
        chat::MessageRow row;
        row.sendText = QStringLiteral("What changed in Q3?");
        row.responseText = QStringLiteral("Revenue grew [1] and costs fell [2].");
        row.isInteractingWithChatGPT = false;
        row.contexts = std::move(passages);
        // openContextSidebar() is given this id later, so it has to come from the same row that is
        // stored in the session below.
        turn = row.id;
        // The change is announced before the session is written, as in the other tests that edit
        // the session directly.
        vm->sendWillChange();
        threads->session().messages = { row };
        RenderServices render;
        render.animations = false;
        render.openUrl = [this](const QUrl& url) {
            openedUrls.append(url);
            return true;
        };
        // The path is recorded before the answer is given, so `openedFiles` also holds files that
        // no application accepted.
        render.openFile = [this](const QString& path) {
            openedFiles.append(path);
            return filesOpen;
        };
        render.revealFile = [this](const QString& path) {
            revealedFiles.append(path);
            return true;
        };
        // Only paths registered by brainFile() count as a brain's own. The brain's name is
        // ignored, so a registered path belongs to whichever brain is asked about.
        render.isBrainSource = [this](const QString&, const QString& path) {
            return brainFiles.contains(path);
        };
        // An address without an entry yields an empty string, which the bar treats as having no
        // title.
        render.webSourceTitle = [this](const QString& brain, const QString& address) {
            askedTitles.append(brain + u' ' + address);
            return webTitles.value(address);
        };
        render.alerts = &alerts;
        host = std::make_unique<ChatMessageLumenoView>(
            screenServices(), [](QWidget* parent) { return new QWidget(parent); }, render);
        host->resize(1000, 720);
        host->show();
        // The render model takes the turn over while events run. Waiting for it here lets a test
        // open the bar straight after makeHost().
        ASSERT_TRUE(processEventsUntil([&] { return host->model().renderModel().messages().size() == 1; }));
    }

    QList<QWidget*> cards() const
    {
        return host->referencesPanel()->findChildren<QWidget*>(QStringLiteral("referenceCard"));
    }

    /// A file of the brains, written under `disk`; runnable when `program` is set.
    QString brainFile(const QString& name, bool program = false)
    {
        // The name may contain folders, as in "reports/q3-results.pdf", so the parent folder is
        // created before the file is opened.
        const QString path = disk.filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(program ? "#!/bin/sh\necho run\n" : "Q3 results\n");
        file.close();
        if (program) {
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        }
        // The path stays registered even if the file is deleted later, which is what the "gone
        // since it was indexed" case relies on.
        brainFiles.append(path);
        return path;
    }

    std::unique_ptr<ChatMessageLumenoView> host;
    // Id of the turn made by the latest makeHost() call.
    QUuid turn;
    // Deletes the folder and the files in it when the fixture ends.
    QTemporaryDir disk;
    ScriptedAlertService alerts;
    // What openFile answers; false plays the part of a computer with no application for the file.
    bool filesOpen = true;
    QList<QUrl> openedUrls;
    QStringList openedFiles;
    QStringList revealedFiles;
    QStringList brainFiles;
    /// The titles the brains keep for web pages, by address.
    QHash<QString, QString> webTitles;
    // Title lookups in the order they were made, each written as the brain, a space and the
    // address.
    QStringList askedTitles;
};

TEST_F(ReferencesSideBarTest, AReplysReferenceOpensTheBarBesideTheChat)
{
    const QString results = brainFile(QStringLiteral("reports/q3-results.pdf"));
    // One passage of each sort, at positions 0 to 3: a registered brain file, a web page, a blank
    // text, and a path that was never registered with brainFile().
    makeHost({ QStringLiteral("Revenue grew 12% in Q3, led by the **northern** region.\nSource: ") + results,
        QStringLiteral("Operating costs fell after the move.\nSource: https://example.com/blog/costs"),
        QStringLiteral("   "),
        QStringLiteral("Context 1: Headcount stayed flat: 240 people\nSource: /home/ana/hr/headcount") });
    EXPECT_EQ(host->referencesPanel(), nullptr);

    host->model().renderModel().openContextSidebar(turn, 1);
    ASSERT_TRUE(processEventsUntil([&] { return host->referencesPanel() && host->referencesPanel()->isVisible(); }));
    settleViews();
    RightSideBarContexts* panel = host->referencesPanel();
    EXPECT_EQ(panel->headerText(), QStringLiteral("References [4]"));
    // The host is 1000 by 720, so a bar 400 wide starts at x = 1000 - 400 = 600 and takes the full
    // height.
    EXPECT_EQ(panel->geometry(), QRect(600, 0, 400, 720));
    // The chat narrows to make room: no reply lies under the bar.
    EXPECT_LE(host->content()->geometry().right(), panel->geometry().left());
    // The blank passage counts in the header but has no card.
    EXPECT_EQ(panel->shownPositions(), (QList<int> { 0, 1, 3 }));
    // Labels are indexed by card, not by passage. Position 2 has no card, so names[2] belongs to
    // passage 3.
    const QList<QLabel*> names = panel->findChildren<QLabel*>(QStringLiteral("referenceName"));
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0]->text(), QStringLiteral("q3-results.pdf"));
    // A page nobody keeps a title for reads by its host, not by its address's last piece.
    EXPECT_EQ(names[1]->text(), QStringLiteral("example.com"));
    EXPECT_EQ(names[2]->text(), QStringLiteral("headcount"));
    const QList<QLabel*> kinds = panel->findChildren<QLabel*>(QStringLiteral("referenceKind"));
    EXPECT_EQ(kinds[1]->text(), QStringLiteral("Web"));
    // Runs the event loop for 150 ms of real time, so that short timers also fire before the
    // picture is taken; settleViews() alone does not wait for them.
    QTest::qWait(150);
    settleViews();
    corvane::test::view_checks::checkedShot(
        host.get(), QDir(sideBarShotDir()).filePath(QStringLiteral("references-side-bar.png")));

    // The links open the web address in the browser and the brain's file with its application; a
    // path no brain holds opens nothing.
    const QList<QAbstractButton*> links = panel->findChildren<QAbstractButton*>(QStringLiteral("referenceOpen"));
    ASSERT_EQ(links.size(), 3);
    // Clicked in a different order from the cards. Each kind of source has its own list, so a link
    // wired to the wrong card would show up.
    links[1]->click();
    links[0]->click();
    links[2]->click();
    EXPECT_EQ(openedUrls, (QList<QUrl> { QUrl(QStringLiteral("https://example.com/blog/costs")) }));
    EXPECT_EQ(openedFiles, (QStringList { results }));
    // The unregistered path leaves no trace at all: it is neither opened nor revealed, and no
    // alert is raised.
    EXPECT_TRUE(revealedFiles.isEmpty());
    EXPECT_TRUE(alerts.banners().isEmpty());

    // Closing removes the bar and forgets the picked passage.
    panel->findChild<QAbstractButton*>(QStringLiteral("referencesClose"))->click();
    ASSERT_TRUE(processEventsUntil([&] { return host->referencesPanel() == nullptr; }));
    EXPECT_FALSE(host->model().showContextView.get());
    EXPECT_FALSE(host->model().renderModel().scrollToContextIndex.has_value());

    // Another thread closes an open bar too.
    host->model().renderModel().openContextSidebar(turn, 0);
    ASSERT_TRUE(processEventsUntil([&] { return host->referencesPanel() != nullptr; }));
    // One announcement covers both the new thread id and the emptied messages.
    vm->sendWillChange();
    threads->session().currentUUID = QUuid::createUuid();
    threads->session().messages.clear();
    ASSERT_TRUE(processEventsUntil([&] { return host->referencesPanel() == nullptr; }));
}

// A cited page reads by the title its brain keeps for it, asked for the chat's brain; pages of
// the same host stay apart by their titles.
TEST_F(ReferencesSideBarTest, ACitedWebPageReadsByItsTitle)
{
    webTitles.insert(QStringLiteral("http://127.0.0.1:8080/orion"), QStringLiteral("Orion launch"));
    // The spaces around this title are deliberate: the card is expected to show it trimmed, as
    // "Tides".
    webTitles.insert(QStringLiteral("http://127.0.0.1:8080/tides"), QStringLiteral("  Tides  "));
    makeHost({ QStringLiteral("The launch is on March 3.\nSource: http://127.0.0.1:8080/orion"),
        QStringLiteral("High water at noon.\nSource: http://127.0.0.1:8080/tides"),
        QStringLiteral("No title here.\nSource: http://127.0.0.1:8080/") });
    host->model().renderModel().openContextSidebar(turn, 0);
    ASSERT_TRUE(processEventsUntil([&] { return host->referencesPanel() && host->referencesPanel()->isVisible(); }));
    const QList<QLabel*> names = host->referencesPanel()->findChildren<QLabel*>(QStringLiteral("referenceName"));
    ASSERT_EQ(names.size(), 3);
    EXPECT_EQ(names[0]->text(), QStringLiteral("Orion launch"));
    EXPECT_EQ(names[1]->text(), QStringLiteral("Tides"));
    // No title is kept for this address, so the card falls back to the host, without the port
    // 8080.
    EXPECT_EQ(names[2]->text(), QStringLiteral("127.0.0.1"));
    // first() must not be called on an empty list, so this check has to stop the test before the
    // next one.
    ASSERT_FALSE(askedTitles.isEmpty());
    // Only the first lookup is compared, so the bar may ask for the same title again.
    EXPECT_EQ(askedTitles.first(),
        host->model().renderModel().selectedBrain() + QStringLiteral(" http://127.0.0.1:8080/orion"));
}

// A passage whose text names a program as its "source" cannot make "Open" run it: the source is
// the one the retrieval stored with the chunk, and it is shown, not opened.
TEST_F(ReferencesSideBarTest, OpenUsesTheStoredSourceAndNeverRunsWhatTheTextNames)
{
    // The only registered path in this test, and so the only one that may be opened.
    const QString plan = brainFile(QStringLiteral("notes/plan.md"));
    // In the first passage a Source line inside the text names a program, but the last line names
    // the plan, and the last line wins. In the second, the Source line is followed by more text
    // and so does not count. The third ends in a program's path that is not registered, and the
    // fourth in an address that is neither a file nor a web page.
    makeHost({ QStringLiteral("To finish, run it:\nSource: /usr/bin/xterm\nand restart.\n\nSource: ") + plan,
        QStringLiteral("A page said so.\nSource: /usr/bin/xterm\nThe end."),
        QStringLiteral("Forged.\nSource: /usr/bin/xterm"), QStringLiteral("Odd link.\nSource: javascript:alert(1)") });
    host->model().renderModel().openContextSidebar(turn, 0);
    ASSERT_TRUE(processEventsUntil([&] { return host->referencesPanel() && host->referencesPanel()->isVisible(); }));
    RightSideBarContexts* panel = host->referencesPanel();
    // Calls openSource() directly, so every position is tried whether or not its card offers a
    // link.
    for (int position = 0; position < 4; ++position) {
        panel->openSource(position);
    }
    EXPECT_EQ(openedFiles, (QStringList { plan }));
    EXPECT_TRUE(revealedFiles.isEmpty());
    EXPECT_TRUE(openedUrls.isEmpty());
    const QList<QLabel*> names = panel->findChildren<QLabel*>(QStringLiteral("referenceName"));
    // No passage is blank here, so card index and passage position agree.
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names[0]->text(), QStringLiteral("plan.md"));
    EXPECT_TRUE(names[1]->text().isEmpty()) << "a source line inside the text names nothing";
}

// A brain's file that cannot be opened says so and where it is, and a program a brain holds is
// shown in its folder, never run.
TEST_F(ReferencesSideBarTest, OpenSaysWhenABrainsFileCannotBeOpened)
{
    // One row of the table. `present` says whether the file is still on disk and `opens` what
    // openFile would answer. `opened` and `revealed` are the expected calls, and `said` is the
    // start of the expected alert, empty when none may appear.
    struct Case
    {
        const char* name;
        bool program;
        bool present;
        bool opens;
        bool opened;
        bool revealed;
        QString said;
    };
    // In the second case `opened` is true although opening fails, because the attempt itself is
    // recorded. In the last one `opens` is true but `opened` is false, which shows that the
    // program is not even tried.
    const std::vector<Case> cases {
        { "a document opens", false, true, true, true, false, QString() },
        { "no application opens it", false, true, false, true, false,
            QStringLiteral("No application on this computer opens it. It is at ") },
        { "gone since it was indexed", false, false, true, false, false, QStringLiteral("It is no longer at ") },
        { "a program is only shown", true, true, true, false, true, QString() },
    };
    // All cases share one fixture, so the records are cleared on each pass; otherwise one case's
    // calls would be counted in the next.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        openedFiles.clear();
        revealedFiles.clear();
        alerts.clearRecords();
        filesOpen = row.opens;
        // "a document opens" becomes a-document-opens.txt. Every case gets the .txt ending, so it
        // is not the name that tells a program from a document but the file itself.
        const QString path
            = brainFile(QString::fromLatin1(row.name).replace(u' ', u'-') + QStringLiteral(".txt"), row.program);
        if (!row.present) {
            ASSERT_TRUE(QFile::remove(path));
        }
        makeHost({ QStringLiteral("A passage.\nSource: ") + path });
        host->model().renderModel().openContextSidebar(turn, 0);
        ASSERT_TRUE(
            processEventsUntil([&] { return host->referencesPanel() && host->referencesPanel()->isVisible(); }));
        const QList<QAbstractButton*> links
            = host->referencesPanel()->findChildren<QAbstractButton*>(QStringLiteral("referenceOpen"));
        ASSERT_EQ(links.size(), 1);
        // click() runs the handler before it returns, so the lists are compared without waiting.
        links.first()->click();
        EXPECT_EQ(openedFiles, row.opened ? QStringList { path } : QStringList());
        EXPECT_EQ(revealedFiles, row.revealed ? QStringList { path } : QStringList());
        if (row.said.isEmpty()) {
            EXPECT_TRUE(alerts.banners().isEmpty());
        } else {
            // The count must be checked first, since first() needs at least one banner.
            ASSERT_EQ(alerts.banners().size(), 1);
            EXPECT_EQ(alerts.banners().first().title, QStringLiteral("The file could not be opened"));
            // The whole message is compared: the case's opening words, the path in the platform's
            // own notation, and a full stop.
            EXPECT_EQ(alerts.banners().first().message, row.said + QDir::toNativeSeparators(path) + u'.');
        }
    }
}

TEST_F(ReferencesSideBarTest, LongListsGrowAPageAtATimeAndScrollToThePickedPassage)
{
    QStringList passages;
    // arg() fills both %1 markers with the same number, so passage 7 reads "Passage 7" with the
    // source /docs/file-7.txt.
    for (int i = 0; i < 120; ++i) {
        passages << QStringLiteral("Passage %1\nSource: /docs/file-%1.txt").arg(i);
    }
    makeHost(passages);
    host->model().renderModel().openContextSidebar(turn, 30);
    ASSERT_TRUE(processEventsUntil([&] { return host->referencesPanel() != nullptr; }));
    RightSideBarContexts* panel = host->referencesPanel();
    // A page holds 50 cards, and position 30 lies within the first, so opening the bar there loads
    // no second page.
    EXPECT_EQ(panel->shownPositions().size(), 50);
    // Scrolling needs the cards to be laid out, so the position is awaited rather than read at
    // once.
    ASSERT_TRUE(processEventsUntil([&] { return panel->topVisiblePosition() == 30; }));

    QScrollBar* bar = panel->findChild<QScrollArea*>(QStringLiteral("referencesList"))->verticalScrollBar();
    // The user keeps scrolling to the end: each time the end is reached, one more page arrives.
    for (const int expected : { 100, 120 }) {
        // The maximum grows as cards are added and laid out, so each try jumps to the end as it is
        // at that moment. The list goes from 50 to 100 and then to 120, the last page holding just
        // the remaining 20.
        ASSERT_TRUE(processEventsUntil([&] {
            bar->setValue(bar->maximum());
            return panel->shownPositions().size() == expected;
        }));
    }
    EXPECT_EQ(panel->displayedItemCount(), 120);

    // Picking another passage while the bar is open scrolls to it at once.
    host->model().renderModel().openContextSidebar(turn, 60);
    ASSERT_TRUE(processEventsUntil([&] { return panel->topVisiblePosition() == 60; }));
}

TEST_F(ReferencesSideBarTest, TourAnchorsAndTipsSitOnTheirControls)
{
    // The brain is chosen before the host is built, so the screen starts with it selected.
    threads->session().selectedBrain = QStringLiteral("Sales");
    threads->session().selectedBrainId = QUuid::createUuid();
    brains->name = QStringLiteral("Sales");
    makeHost({});
    // The model row lives in the settings panel, which has to be open for its anchor to be
    // collected.
    host->model().toggleChatSettings();
    settleViews();
    UnifiedChatHeaderView* header = host->content()->header();
    const QHash<chat::BrainSpotlightAnchorID, QRect> anchors = collectSpotlightAnchors(host.get());
    ASSERT_TRUE(anchors.contains(chat::BrainSpotlightAnchorID::modelPicker));
    // value(0) gives null when no row exists, so the assertion below reports it instead of the
    // test crashing.
    const QWidget* modelRow = host->settingsPanel()->findChildren<QWidget*>(QStringLiteral("dropDownRow")).value(0);
    ASSERT_NE(modelRow, nullptr);
    // Anchors are given in the coordinates of the widget passed to collectSpotlightAnchors(), so
    // the row's corner is mapped to the host before comparing.
    EXPECT_EQ(anchors.value(chat::BrainSpotlightAnchorID::modelPicker),
        QRect(modelRow->mapTo(host.get(), QPoint()), modelRow->size()));
    EXPECT_EQ(attachedTip(modelRow), chat::InAppTip::AIModelProviderViewTip);
    // The chat screen's header leaves its knowledge-base button out, so that anchor is not shown.
    EXPECT_TRUE(header->knowledgeBaseButton()->isHidden());
    EXPECT_FALSE(anchors.contains(chat::BrainSpotlightAnchorID::knowledgeBase));
    // The tip stays attached to the hidden button; hiding removes only the anchor.
    EXPECT_EQ(attachedTip(header->knowledgeBaseButton()), chat::InAppTip::OpenKnowledgeBaseViewTip);

    // A closed panel publishes nothing.
    host->model().toggleChatSettings();
    settleViews();
    EXPECT_FALSE(collectSpotlightAnchors(host.get()).contains(chat::BrainSpotlightAnchorID::modelPicker));

    // Where two shown controls carry one anchor, the later one wins.
    QWidget root;
    // Both are children of `root`, which deletes them. The order of creation is their order among
    // its children, and that decides which is the later one.
    auto* first = new QWidget(&root);
    auto* second = new QWidget(&root);
    first->setGeometry(0, 0, 10, 10);
    second->setGeometry(20, 0, 10, 10);
    spotlightAnchor(first, chat::BrainSpotlightAnchorID::addFiles);
    spotlightAnchor(second, chat::BrainSpotlightAnchorID::addFiles);
    // Only visible controls are collected, so nothing would be found before this call.
    root.show();
    EXPECT_EQ(collectSpotlightAnchors(&root).value(chat::BrainSpotlightAnchorID::addFiles), QRect(20, 0, 10, 10));
    second->hide();
    // With the second control hidden, the first one's place shows through again.
    EXPECT_EQ(collectSpotlightAnchors(&root).value(chat::BrainSpotlightAnchorID::addFiles), QRect(0, 0, 10, 10));

    // Raw names must match exactly, including case; an unknown or empty name gives no value rather
    // than a default.
    EXPECT_EQ(chat::spotlightAnchor::fromRaw(u"autoSync"), chat::BrainSpotlightAnchorID::autoSync);
    EXPECT_FALSE(chat::spotlightAnchor::fromRaw(u"AutoSync").has_value());
    EXPECT_FALSE(chat::spotlightAnchor::fromRaw(u"").has_value());
    EXPECT_EQ(chat::inAppTip::arrowEdge(chat::InAppTip::NewChatTip), chat::TipArrowEdge::bottom);
    EXPECT_EQ(chat::inAppTip::arrowEdge(chat::InAppTip::OpenKnowledgeBaseViewTip), chat::TipArrowEdge::trailing);
    EXPECT_EQ(chat::inAppTip::arrowEdge(chat::InAppTip::AgenticModeTip), chat::TipArrowEdge::top);
}

} // namespace corvane::ui::screen_test
