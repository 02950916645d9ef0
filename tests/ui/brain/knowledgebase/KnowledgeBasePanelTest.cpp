// The knowledge-base panel of the selected brain, driven through the brain controller and by clicks,
// read back from its widgets, with screenshots under the build folder ("artifacts/knowledge-base-*").
#include "brain/settings/BrainSettingsTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/ConnectedSourcesView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace corvane::ui::knowledge_base_panel_test {

using brainsettingstest::SettingsFixture;
using indexing::BrainFileType;

// Every call draws a new random id, so two records of the same kind from separate calls never
// share one. A test that replaces the list therefore matches records by kind, as row() does, and
// not by id. Without a synced argument the record has no sync time at all, which is different from
// an old one.
ConnectedSource source(BrainFileType type, int files, QStringList names = {}, int folders = 0,
    std::optional<QDateTime> synced = std::nullopt)
{
    ConnectedSource summary;
    summary.id = QUuid::createUuid();
    summary.brainFileType = type;
    summary.fileCount = files;
    summary.folderCount = folders;
    summary.lastSynced = synced;
    summary.integrationNames = std::move(names);
    return summary;
}

// One pass is not always enough, because handling an event can post another, such as a layout
// change that asks for a repaint. The passes do not wait for time to go by, so anything hanging on
// a timer needs processEventsUntil instead.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

class KnowledgeBasePanelTest : public ::testing::Test, public SettingsFixture
{
protected:
    void SetUp() override { applyCorvaneTheme(*qApp, false); }
    void TearDown() override
    {
        // The panel goes before the controller is told of the finished download, so the call below
        // finds no widget of this test still listening.
        panel.reset();
        // The download marks are shared by every controller.
        brains->handleOfflineModelDownloadCompleted(QStringLiteral("tiny-embed"));
    }

    /// The panel over the controller, with hooks that record what it asks for.
    void show(bool storeEdition = false)
    {
        KnowledgeBasePanelHooks hooks;
        // The hooks read the fixture's fields when they are called, not when the panel is built. A
        // test can therefore set generalChat, editing or instruction after show() and the panel
        // sees the new value the next time it asks.
        hooks.isGeneralChat = [this] {
            return generalChat;
        };
        // The urls are joined to one flat list, so this shows which files were handed over but not
        // in how many calls. startIndexing below keeps one entry for each call instead.
        hooks.attachToChat = [this](const QList<QUrl>& urls) {
            attached.append(urls);
        };
        hooks.showAddSourcesSheet = [this] {
            ++addSourcesAsked;
        };
        hooks.showBrainCreationView = [this] {
            ++settingsAsked;
        };
        // An instruction of nothing but spaces and line breaks counts as the default one, the same
        // as an empty string.
        hooks.isBrainInstructionDefault = [this] {
            return instruction.trimmed().isEmpty();
        };
        // Each call adds one whole list, so indexed.size() is the number of starts and indexed[0]
        // holds the paths of the first.
        hooks.startIndexing = [this](const QStringList& paths) {
            indexed.append(paths);
        };
        hooks.share = [this] {
            ++shared;
        };
        hooks.instruction.instruction = [this] {
            return instruction;
        };
        hooks.instruction.isEditing = [this] {
            return editing;
        };
        hooks.instruction.toggleEditing = [this] {
            editing = !editing;
        };
        // A plain label stands in for the editor, so the card can be tested without a real one. It
        // is made with the given parent, which then owns and deletes it.
        hooks.instruction.editor = [](QWidget* parent) -> QWidget* {
            auto* editor = new QLabel(QStringLiteral("editor"), parent);
            editor->setObjectName(QStringLiteral("fakeEditor"));
            return editor;
        };
        // Only the kind is kept, since that is enough to tell which row was tapped and in what
        // order.
        hooks.sources.onSourceSelected = [this](const ConnectedSource& chosen) {
            selected.append(chosen.brainFileType);
        };
        hooks.sources.addWebContent = [this](BrainFileType kind) {
            webAsked.append(kind);
        };
        hooks.sources.addIntegrations = [this] {
            ++integrationsAsked;
        };
        hooks.sources.paletteHotkey = QStringLiteral("⌥ Space");
        // The figures are worked out here from the controller's current sources, so a test fills
        // those before it calls show(). When a panel is already open, the new one is fully built
        // before the assignment deletes the old one, and for that moment both exist on the same
        // controller.
        panel = std::make_unique<KnowledgeBaseLumenoView>(
            KnowledgeBaseLumenoView::figuresFor(*brains, storeEdition), *brains, std::move(hooks), [this] { ++closed; },
            storeEdition);
        panel->resize(KnowledgeBaseLumenoView::panelWidth, 900);
        panel->show();
        // The macro returns from the function it stands in, which is why show() has to return
        // void. Clicks and screen grabs need a window that is really on the screen, so this waits
        // for that first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.get()));
        settle();
    }

    void screenshot(const QString& name)
    {
        // Pending layout and paint work is finished first, so the picture shows the state the test
        // has just set up.
        settle();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        QDir().mkpath(folder);
        corvane::test::view_checks::checkedShot(
            panel.get(), folder + QStringLiteral("/knowledge-base-") + name + QStringLiteral(".png"));
    }

    // Value and label are joined with one space, in the order of the cards, so that one list
    // comparison checks number, wording, order and count of cards together, as in "12 Documents".
    QStringList cardTexts() const
    {
        QStringList texts;
        for (KnowledgeBaseMetricCardView* card : panel->metrics()->cards()) {
            texts.append(card->valueText() + QLatin1Char(' ') + card->labelText());
        }
        return texts;
    }

    // Gives the first row of the kind, or null when the list has none. The pointer holds only as
    // long as the list keeps its rows: after a change to other kinds the rows are made again and
    // must be looked up anew.
    ConnectedSourceRow* row(BrainFileType kind) const
    {
        for (ConnectedSourceRow* candidate : panel->sources()->rows()) {
            if (candidate->source().brainFileType == kind) {
                return candidate;
            }
        }
        return nullptr;
    }

    /// A brain with content of every kind, so the panel opens no sheet by itself.
    void filledBrain()
    {
        storedBrain(QStringLiteral("Research"));
        // The saved brain is counted as it is selected; the figures below stand in for a count of
        // a filled brain, so they go in once that count has landed.
        ASSERT_TRUE(async_test::processEventsUntil([&] { return !brains->connectedSources().cached.get().isEmpty(); }));
        const QDateTime hourAgo = QDateTime::currentDateTimeUtc().addSecs(-3600);
        // All five kinds are present, but only files and web pages have content, so a test finds
        // both filled and empty rows. 1500 pages is large enough to be shortened to "1.5K" on a
        // card, and only the files carry a sync time.
        brains->connectedSources().cached.set({ source(BrainFileType::File, 12, {}, 3, hourAgo),
            source(BrainFileType::WebURL, 1500, {}, 0), source(BrainFileType::Notes, 0),
            source(BrainFileType::YouTube, 0), source(BrainFileType::Integrations, 0) });
        // The line break is there for the preview test, which expects the two lines joined by a
        // space. Being non-blank, the text also makes the instruction count as the brain's own.
        instruction = QStringLiteral("Answer like a librarian.\nCite the shelf.");
    }

    // Null until show() is called. As the first field it would be destroyed last, after the lists
    // its hooks write to, so TearDown ends it while those still exist.
    std::unique_ptr<KnowledgeBaseLumenoView> panel;
    // The next three fields are what the hooks answer with, and the rest are what they record. The
    // counters start at zero for each test, because the framework makes a new fixture object for
    // every one.
    bool generalChat = false;
    bool editing = false;
    QString instruction;
    QList<QUrl> attached;
    QList<QStringList> indexed;
    QList<BrainFileType> selected;
    QList<BrainFileType> webAsked;
    int addSourcesAsked = 0;
    int settingsAsked = 0;
    int integrationsAsked = 0;
    int shared = 0;
    int closed = 0;
};

TEST_F(KnowledgeBasePanelTest, FiguresComeFromTheBrainsSourcesAndTheEdition)
{
    const KnowledgeBaseLumenoView::Figures none = KnowledgeBaseLumenoView::figuresFor(*brains, false);
    EXPECT_EQ(none.documentsCount, 0);
    EXPECT_EQ(none.pagesCount, 0);
    EXPECT_EQ(none.sourcesCount, 0);

    // The numbers differ so that each figure shows where it came from: 12 files, 4 notes and 7
    // integration items make 23 documents, the 3 pages stay apart, and the two names, not the 7
    // items, give the 2 sources.
    brains->connectedSources().cached.set(
        { source(BrainFileType::File, 12), source(BrainFileType::WebURL, 3), source(BrainFileType::Notes, 4),
            source(BrainFileType::Integrations, 7, { QStringLiteral("Notion"), QStringLiteral("Zoom") }) });
    const KnowledgeBaseLumenoView::Figures direct = KnowledgeBaseLumenoView::figuresFor(*brains, false);
    EXPECT_EQ(direct.documentsCount, 23) << "every source's files but the pages, which have a figure of their own";
    EXPECT_EQ(direct.pagesCount, 3);
    EXPECT_EQ(direct.sourcesCount, 2) << "the connected applications";
    EXPECT_TRUE(direct.isAutoSyncing);
    EXPECT_EQ(direct.lastUpdatedText, QStringLiteral("2 min ago"));
    // The same records give another third figure here: 4, the file count of the notes record, in
    // place of the 2 connected applications.
    EXPECT_EQ(KnowledgeBaseLumenoView::figuresFor(*brains, true).sourcesCount, 4) << "the store edition counts notes";
}

TEST_F(KnowledgeBasePanelTest, ThePanelShowsItsPartsInOrderAndItsHeaderActs)
{
    filledBrain();
    show();
    EXPECT_EQ(panel->width(), KnowledgeBaseLumenoView::panelWidth);
    // The third card counts connected names, and the integrations record of the filled brain has
    // none, so it reads 0.
    EXPECT_EQ(cardTexts(),
        (QStringList {
            QStringLiteral("12 Documents"), QStringLiteral("1.5K Webpages"), QStringLiteral("0 Integrations") }));
    EXPECT_EQ(panel->addButton()->text(), QStringLiteral("Add Files or Folders"));
    EXPECT_TRUE(panel->addButton()->isEnabled());
    // Top to bottom: header, cards, add button, instruction, sources; the status row is pinned below.
    auto top = [this](QWidget* widget) {
        return widget->mapTo(panel.get(), QPoint()).y();
    };
    EXPECT_LT(top(panel->header()), top(panel->metrics()));
    EXPECT_LT(top(panel->metrics()), top(panel->addButton()));
    EXPECT_LT(top(panel->addButton()), top(panel->instructionCard()));
    EXPECT_LT(top(panel->instructionCard()), top(panel->sources()));
    // The row's bottom edge is what counts: in a panel 900 high it has to lie below 820, whatever
    // height the parts above it take.
    EXPECT_GT(top(panel->statusRow()) + panel->statusRow()->height(), panel->height() - 80);
    EXPECT_EQ(addSourcesAsked, 0) << "a brain with content opens no sheet by itself";
    screenshot(QStringLiteral("panel"));

    QTest::mouseClick(panel->header()->settingsButton(), Qt::LeftButton);
    EXPECT_EQ(settingsAsked, 1);
    QTest::mouseClick(panel->closeButton(), Qt::LeftButton);
    EXPECT_EQ(closed, 1);
    QTest::mouseClick(panel->addButton(), Qt::LeftButton);
    EXPECT_EQ(addSourcesAsked, 1);
}

TEST_F(KnowledgeBasePanelTest, TheStoreEditionHasNoIntegrationsCardAndNoAutoSync)
{
    filledBrain();
    show(true);
    EXPECT_EQ(panel->metrics()->cards().size(), 2);
    // The switch is null in this edition rather than hidden, so code that uses it has to check
    // first. The share button stays in both.
    EXPECT_EQ(panel->statusRow()->autoSyncSwitch(), nullptr);
    EXPECT_NE(panel->statusRow()->shareButton(), nullptr);
}

TEST_F(KnowledgeBasePanelTest, TheAddButtonWaitsForTheModelAndRefusesSharedBrains)
{
    struct Case
    {
        bool downloading;
        bool sharedByOther;
        bool enabled;
        QString tooltip;
    };
    // The last case settles which reason wins when both apply: the tooltip names the shared brain,
    // not the download, since waiting for the model would not make that brain accept files.
    const QList<Case> cases {
        { false, false, true, QString() },
        { true, false, false, KnowledgeBaseLumenoView::modelDownloadingTooltip },
        { false, true, false, KnowledgeBaseLumenoView::sharedBrainTooltip },
        { true, true, false, KnowledgeBaseLumenoView::sharedBrainTooltip },
    };
    for (const Case& c : cases) {
        BrainItemNew brain = storedBrain(QStringLiteral("Brain %1%2").arg(c.downloading).arg(c.sharedByOther),
            QStringLiteral("tiny-embed"), QStringLiteral("Corvane Offline"));
        // The flag is changed on the returned copy and reaches the panel only through the set() on
        // the next line.
        brain.sharedByOther = c.sharedByOther;
        brains->selectedBrain.set(brain);
        // The download mark outlives a single turn of the loop. Without the completion call in the
        // other branch, the mark from the second case would still stand in the third, which is
        // meant to test a shared brain alone.
        if (c.downloading) {
            brains->handleOfflineModelDownloadStarted(QStringLiteral("tiny-embed"), QStringLiteral("Tiny"));
        } else {
            brains->handleOfflineModelDownloadCompleted(QStringLiteral("tiny-embed"));
        }
        brains->connectedSources().cached.set({ source(BrainFileType::File, 1) });
        // Each case gets a new panel, so this checks the state a panel starts in. The change under
        // an open panel is the subject of the next test.
        show();
        EXPECT_EQ(panel->addButton()->isEnabled(), c.enabled) << c.downloading << c.sharedByOther;
        EXPECT_EQ(panel->addButton()->toolTip(), c.tooltip) << c.downloading << c.sharedByOther;
    }
}

// The button the screen shows dims when the panel turns to a brain it cannot add to, and comes
// back with one it can: the window repaints it, not only a fresh drawing of it.
TEST_F(KnowledgeBasePanelTest, TheAddButtonOnScreenDimsAndComesBackWithTheBrainShown)
{
    BrainItemNew own
        = storedBrain(QStringLiteral("Own"), QStringLiteral("tiny-embed"), QStringLiteral("Corvane Offline"));
    brains->connectedSources().cached.set({ source(BrainFileType::File, 1) });
    show();
    QWidget* button = panel->addButton();
    // Reads the pixels the window really shows. The settle() lets a requested repaint arrive
    // first, and the fixed format keeps differences in how the two pictures are stored out of the
    // comparison.
    const auto onScreen = [&] {
        settle();
        const QRect area(button->mapTo(panel.get(), QPoint(0, 0)), button->size());
        return panel->screen()
            ->grabWindow(panel->winId(), area.x(), area.y(), area.width(), area.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // grab() paints the button anew from its present state, so it looks right even when the window
    // was never repainted. Comparing it with onScreen() is what reveals a stale button.
    const auto freshPaint = [&] {
        return button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    const QImage usable = onScreen();
    // The two ways of taking the picture must agree before anything changes. If they differed
    // here, for example through scaling, the later comparisons would say nothing about repainting.
    ASSERT_EQ(usable, freshPaint());

    // A copy of the same brain with one flag changed, so that a difference on the screen can only
    // come from the refusal.
    BrainItemNew shared = own;
    shared.sharedByOther = true;
    brains->selectedBrain.set(shared);
    ASSERT_FALSE(button->isEnabled());
    const QImage dimmed = onScreen();
    // Both checks are needed: the first shows that the screen changed at all, the second that it
    // changed to what the button now paints.
    EXPECT_NE(dimmed, usable) << "the refused brain's button looks as the usable one did";
    EXPECT_EQ(dimmed, freshPaint());

    brains->selectedBrain.set(own);
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(onScreen(), usable);
}

TEST_F(KnowledgeBasePanelTest, DropsGoToTheBrainOrToTheGeneralChat)
{
    filledBrain();
    show();
    // The first path comes twice and the second has no extension, to show that the panel neither
    // drops repeats nor looks into what a path is.
    const QList<QUrl> three { QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")),
        QUrl::fromLocalFile(QStringLiteral("/tmp/notes")), QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")) };
    EXPECT_TRUE(panel->dropItems(three));
    ASSERT_EQ(indexed.size(), 1) << "one start for the whole drop";
    EXPECT_EQ(indexed[0],
        (QStringList { QStringLiteral("/tmp/a.pdf"), QStringLiteral("/tmp/notes"), QStringLiteral("/tmp/a.pdf") }))
        << "folders and duplicates go as they are";
    EXPECT_TRUE(attached.isEmpty());

    // Nothing usable: the drop is still taken, and nothing starts.
    EXPECT_TRUE(panel->dropItems({ QUrl(QStringLiteral("https://example.com/page")) }));
    // The count is still the 1 from the first drop, so a web address, which is no local file, led
    // to no start, not even one with an empty list.
    EXPECT_EQ(indexed.size(), 1);

    // On the general chat the files go with the next message instead.
    generalChat = true;
    const QList<QUrl> two { QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt")),
        QUrl::fromLocalFile(QStringLiteral("/tmp/c.txt")) };
    EXPECT_TRUE(panel->dropItems(two));
    // The list holds exactly these two, so the earlier drops left nothing here, and the unchanged
    // count below shows that a drop goes to one place or the other, never to both.
    EXPECT_EQ(attached, two);
    EXPECT_EQ(indexed.size(), 1);
}

TEST_F(KnowledgeBasePanelTest, ADropWhileTheModelDownloadsIsRefusedWithOneWarning)
{
    storedBrain(QStringLiteral("Offline"), QStringLiteral("tiny-embed"), QStringLiteral("Corvane Offline"));
    // The model named here is the one the brain was stored with, which is what ties the download
    // to this brain.
    brains->handleOfflineModelDownloadStarted(QStringLiteral("tiny-embed"), QStringLiteral("Tiny"));
    brains->connectedSources().cached.set({ source(BrainFileType::File, 1) });
    show();
    // The list is compared with its length before the drop, so warnings already in it do not
    // disturb the check.
    const qsizetype before = brains->errorListView.get().size();
    // False means the drop was refused. A drop with nothing usable in it returns true instead, so
    // the result alone does not say whether indexing began.
    EXPECT_FALSE(panel->dropItems({ QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")) }));
    EXPECT_TRUE(indexed.isEmpty());
    ASSERT_EQ(brains->errorListView.get().size(), before + 1);
    const LumenoErrorItem& warning = brains->errorListView.get().last();
    EXPECT_EQ(warning.message, QStringLiteral("Please wait for offline model download to complete"));
    EXPECT_EQ(warning.type, LumenoErrorType::warning);
    EXPECT_EQ(warning.autoDismissAfter, std::optional<double>(5));
}

TEST_F(KnowledgeBasePanelTest, AnEmptyBrainWithTheDefaultInstructionOffersItsSources)
{
    storedBrain(QStringLiteral("Empty"));
    // The mark for a newly added brain is taken down before the panel is built, so the one request
    // counted below comes without it.
    brains->newlyAddedBrain.set(false);
    show();
    EXPECT_EQ(addSourcesAsked, 1);

    // The first panel is closed and the counter set back, so the second half starts from nothing.
    // Only the instruction differs between the two, which makes it the cause of the different
    // result.
    panel.reset();
    addSourcesAsked = 0;
    instruction = QStringLiteral("Be brief.");
    show();
    EXPECT_EQ(addSourcesAsked, 0) << "a brain with its own instruction is not empty-handed";
}

TEST_F(KnowledgeBasePanelTest, TheAutoSyncSwitchWritesTheBrainAndCountsTheChange)
{
    filledBrain();
    show();
    QAbstractButton* toggle = panel->statusRow()->autoSyncSwitch();
    ASSERT_NE(toggle, nullptr);
    const QUuid id = brains->selectedBrain.get()->objectId;
    // The starting value is read from storage and not assumed, so the test holds whichever way a
    // new brain is set. The expected event name further down is chosen from it too.
    const bool before = read(id)->autoSync;
    EXPECT_EQ(toggle->isChecked(), before);

    // Storing the brain and opening the panel may have recorded events of their own; from here on
    // only the clicks count.
    events.clear();
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    // The brain is read again from storage, so this proves that the click was saved and did not
    // just move the switch.
    EXPECT_EQ(read(id)->autoSync, !before);
    EXPECT_EQ(toggle->isChecked(), !before);
    EXPECT_EQ(eventNames().count(before ? QStringLiteral("KnowledgeBase.AutoSync.Disabled")
                                        : QStringLiteral("KnowledgeBase.AutoSync.Enabled")),
        1);
    QTest::mouseClick(toggle, Qt::LeftButton);
    settle();
    EXPECT_EQ(read(id)->autoSync, before);
    EXPECT_EQ(eventNames().size(), 2);
}

TEST_F(KnowledgeBasePanelTest, ShareAsksForTheBrainsShareOnlyWithABrain)
{
    filledBrain();
    show();
    events.clear();
    QTest::mouseClick(panel->statusRow()->shareButton(), Qt::LeftButton);
    EXPECT_EQ(shared, 1);
    EXPECT_EQ(eventNames(), QStringList { QStringLiteral("KnowledgeBase.Share.Clicked") });

    // The panel stays open while the selection is emptied, so the button can still be clicked and
    // has to cope with having no brain.
    brains->selectedBrain.set(std::nullopt);
    QTest::mouseClick(panel->statusRow()->shareButton(), Qt::LeftButton);
    EXPECT_EQ(shared, 1) << "no brain, no share";
    EXPECT_EQ(eventNames().size(), 2) << "the click is still counted";
}

TEST_F(KnowledgeBasePanelTest, TheInstructionCardPreviewsOneLineAndOpensItsEditor)
{
    filledBrain();
    show();
    KnowledgeBaseSystemInstructionCard* card = panel->instructionCard();
    EXPECT_EQ(card->editSymbol(), QStringLiteral("pencil"));
    EXPECT_EQ(card->previewText(), QStringLiteral("Answer like a librarian. Cite the shelf."));
    EXPECT_FALSE(card->preview()->text().contains(QLatin1Char('\n')));

    QTest::mouseClick(card->editButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(editing);
    ASSERT_NE(card->editor(), nullptr);
    // isVisibleTo(card) asks whether the preview itself is hidden inside the card, whatever the
    // state of the windows around it.
    EXPECT_FALSE(card->preview()->isVisibleTo(card));
    QTest::mouseClick(card->editButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(editing);
    // Leaving the edit mode takes the editor away, so a pointer kept from before the second click
    // must not be used.
    EXPECT_EQ(card->editor(), nullptr);

    instruction = QStringLiteral("  \n\t ");
    // The instruction is a plain field of the fixture and its change tells nobody, so the card has
    // to be asked to read it again.
    card->refresh();
    EXPECT_EQ(card->editSymbol(), QStringLiteral("plus"));
    EXPECT_EQ(card->previewText(), KnowledgeBaseSystemInstructionCard::placeholder);
    // Too long for the card: cut at the end, on one line.
    EXPECT_TRUE(card->preview()->text().endsWith(QChar(0x2026)));
    EXPECT_TRUE(card->preview()->text().startsWith(QStringLiteral("Add optional")));
}

TEST_F(KnowledgeBasePanelTest, TheInstructionPreviewIsCutToTheCardsWidthAsItChanges)
{
    KnowledgeBaseSystemInstructionCard::Hooks hooks;
    hooks.instruction = [] {
        return QStringLiteral("Answer like a librarian who has read every shelf twice, cites the shelf and the row, "
                              "and says so plainly when a book is missing from the catalogue.");
    };
    // The card stands alone here, without a panel, so the test alone decides its size. Only the
    // instruction hook is set, which is all that showing a preview takes.
    KnowledgeBaseSystemInstructionCard card(hooks);
    card.show();
    const auto shownAt = [&](QSize size) {
        card.resize(size);
        settle();
        const QString shown = card.preview()->text();
        EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
        // chopped(1) removes the ellipsis. What remains must be the beginning of the full text, so
        // the cut is made at the end and nowhere in the middle.
        EXPECT_TRUE(card.previewText().startsWith(shown.chopped(1))) << shown.toStdString();
        EXPECT_LE(QFontMetrics(card.preview()->font()).horizontalAdvance(shown), card.width());
        return shown;
    };
    const QString narrow = shownAt(QSize(300, 60));
    const QString wide = shownAt(QSize(420, 60));
    EXPECT_GT(wide.size(), narrow.size()) << "a wider card shows more of the line";
    EXPECT_EQ(shownAt(QSize(420, 120)), wide) << "a taller card keeps its cut";
    // Going back to the first width must give the first text again: the cut follows from the
    // present width, not from the sizes the card had before.
    EXPECT_EQ(shownAt(QSize(300, 120)), narrow);
}

TEST_F(KnowledgeBasePanelTest, ConnectedSourceRowsSayWhatTheBrainHolds)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    struct Case
    {
        ConnectedSource source;
        QString name;
        QString count;
        QString mainText;
        bool dot;
    };
    // The cases mark the edges. A row with no content has no count, yet 2 folders with 0 files do
    // count as content and show "0". The count is shortened to "1.5K" while the text keeps 1500.
    // The dot needs both content and a sync time, so the empty YouTube record synced just now gets
    // none.
    const QList<Case> cases {
        { source(BrainFileType::File, 12, {}, 3, now.addSecs(-300)), QStringLiteral("Files & Folders"),
            QStringLiteral("12"), QStringLiteral("3 folders · 12 files"), true },
        { source(BrainFileType::File, 5), QStringLiteral("Files & Folders"), QStringLiteral("5"),
            QStringLiteral("0 folders · 5 files"), false },
        { source(BrainFileType::File, 0, {}, 2), QStringLiteral("Files & Folders"), QStringLiteral("0"),
            QStringLiteral("2 folders · 0 files"), false },
        { source(BrainFileType::File, 1, {}, 1), QStringLiteral("Files & Folders"), QStringLiteral("1"),
            QStringLiteral("1 folder · 1 file"), false },
        { source(BrainFileType::WebURL, 1), QStringLiteral("Web Pages"), QStringLiteral("1"), QStringLiteral("1 page"),
            false },
        { source(BrainFileType::WebURL, 1500), QStringLiteral("Web Pages"), QStringLiteral("1.5K"),
            QStringLiteral("1500 pages"), false },
        { source(BrainFileType::Integrations, 2, { QStringLiteral("Notion"), QStringLiteral("Obsidian") }),
            QStringLiteral("Integrations"), QStringLiteral("2"), QStringLiteral("Notion, Obsidian"), false },
        { source(BrainFileType::Notes, 0), QStringLiteral("Notes Captured"), QString(),
            QStringLiteral("No notes captured"), false },
        { source(BrainFileType::YouTube, 0, {}, 0, now), QStringLiteral("YouTube"), QString(),
            QStringLiteral("No YouTube videos indexed"), false },
        { source(BrainFileType::Integrations, 0), QStringLiteral("Integrations"), QString(),
            QStringLiteral("Connect Notion, Obsidian & more"), false },
    };
    for (const Case& c : cases) {
        ConnectedSourceRow row(c.source);
        EXPECT_EQ(row.nameText(), c.name);
        EXPECT_EQ(row.countText(), c.count) << c.mainText.toStdString();
        EXPECT_EQ(connected_source_text::mainText(c.source), c.mainText);
        EXPECT_EQ(row.showsSyncedDot(), c.dot) << c.mainText.toStdString();
    }
    // The update text needs content and a time; an integrations record without names starts with it.
    const ConnectedSource unnamed = source(BrainFileType::Integrations, 1, {}, 0, now.addSecs(-7200));
    // With no names the main text is empty, so the joined line begins with the separator. 7200
    // seconds make the 2 hours. The moment to compare with is passed in, so the result does not
    // depend on how fast the test runs.
    EXPECT_EQ(connected_source_text::mainText(unnamed) + connected_source_text::updateText(unnamed, now),
        QStringLiteral(" · Updated 2 hr. ago"));
    EXPECT_EQ(connected_source_text::updateText(source(BrainFileType::YouTube, 0, {}, 0, now), now), QString());
    EXPECT_EQ(connected_source_text::relativeTime(now.addDays(-3), now), QStringLiteral("3 days ago"));
}

TEST_F(KnowledgeBasePanelTest, RowsFollowNewCountsInPlaceAndAreMadeAgainOnlyForOtherKinds)
{
    filledBrain();
    show();
    // The list holds pointers, so comparing it with the later one compares the widgets themselves:
    // equal lists mean the same objects in the same order, not just rows that look alike.
    const QList<ConnectedSourceRow*> before = panel->sources()->rows();
    ASSERT_EQ(before.size(), 5);
    ConnectedSourceRow* notes = row(BrainFileType::Notes);
    ASSERT_TRUE(notes->countText().isEmpty()) << "an empty kind shows its plus";

    // As a run indexes, the same kinds come again with other counts.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // These records have new ids but the same five kinds in the same order, so keeping the rows
    // cannot depend on the ids.
    brains->connectedSources().cached.set({ source(BrainFileType::File, 40, {}, 4, now),
        source(BrainFileType::WebURL, 0), source(BrainFileType::Notes, 2, {}, 0, now),
        source(BrainFileType::YouTube, 0), source(BrainFileType::Integrations, 0) });
    settle();
    EXPECT_EQ(panel->sources()->rows(), before) << "the rows stay where they are";
    ConnectedSourceRow* files = row(BrainFileType::File);
    EXPECT_EQ(files->countText(), QStringLiteral("40"));
    // Only the beginning is compared, since the rest of the line depends on how much time has
    // passed since the sync.
    EXPECT_TRUE(files->subtitleText().startsWith(QStringLiteral("4 folders · 40 files · Updated")));
    EXPECT_EQ(notes->countText(), QStringLiteral("2"));
    EXPECT_TRUE(notes->showsSyncedDot());
    ConnectedSourceRow* pages = row(BrainFileType::WebURL);
    EXPECT_TRUE(pages->countText().isEmpty()) << "a kind emptied shows its plus again";
    EXPECT_FALSE(pages->showsSyncedDot());
    EXPECT_EQ(pages->subtitleText(), QStringLiteral("No web pages indexed"));
    // The text the row reports and the label the user sees are checked separately, so a row that
    // changed its data but not its label would fail here.
    EXPECT_TRUE(pages->findChild<QLabel*>(QStringLiteral("sourceSubtitle"))->text().contains(u"No web pages indexed"));
    // A tap hands over what the row shows now.
    QTest::mouseClick(notes, Qt::LeftButton);
    // This row was empty when it was built. Had the tap kept that first record, it would not have
    // been reported as a chosen source.
    EXPECT_EQ(selected, (QList<BrainFileType> { BrainFileType::Notes }));
    QTest::mouseClick(pages, Qt::LeftButton);
    EXPECT_EQ(webAsked, (QList<BrainFileType> { BrainFileType::WebURL }));
    screenshot(QStringLiteral("sources-in-place"));

    // With three kinds gone the rows are made again, so files, notes, pages and the list in before
    // must not be used past this point.
    brains->connectedSources().cached.set({ source(BrainFileType::File, 40), source(BrainFileType::Notes, 2) });
    settle();
    ASSERT_EQ(panel->sources()->rows().size(), 2) << "other kinds make the list again";
    EXPECT_EQ(panel->sources()->rows()[1]->source().brainFileType, BrainFileType::Notes);
    EXPECT_EQ(panel->sources()->rows()[1]->countText(), QStringLiteral("2"));
}

// At its narrowest, with more in it than its height shows, the panel gives the scroll bar its width:
// the longest figures and lines a brain can show still fit beside it, the lines taking a second line
// rather than running past the panel's edge, which does not scroll sideways.
TEST_F(KnowledgeBasePanelTest, TheNarrowestPanelKeepsLongFiguresAndLinesBesideItsScrollBar)
{
    storedBrain(QStringLiteral("Research"));
    // The count that follows the selection has to land first; arriving later it would replace the
    // figures set below.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !brains->connectedSources().cached.get().isEmpty(); }));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The documents are 1,605,000 files, 3,400 videos and 880 integration items, 1,609,280 in all,
    // which the card shows as "1.61M". The pages give "125K" on their own card, and the three
    // names give the 3.
    brains->connectedSources().cached.set({ source(BrainFileType::File, 1'605'000, {}, 12'400, now.addSecs(-50 * 60)),
        source(BrainFileType::WebURL, 125'000, {}, 0, now.addSecs(-59)), source(BrainFileType::Notes, 0),
        source(BrainFileType::YouTube, 3'400, {}, 0, now.addDays(-12)),
        source(BrainFileType::Integrations, 880,
            { QStringLiteral("Notion"), QStringLiteral("Obsidian"), QStringLiteral("Google Drive") }, 0,
            now.addSecs(-7200)) });
    show();
    panel->resize(KnowledgeBaseLumenoView::narrowPanelWidth, 600);
    settle();
    // A widget does not go below its minimum size, so this makes sure that the narrow width was
    // really taken.
    ASSERT_EQ(panel->width(), KnowledgeBaseLumenoView::narrowPanelWidth);
    auto* scroll = panel->findChild<QScrollArea*>(QStringLiteral("knowledgeBaseScroll"));
    ASSERT_NE(scroll, nullptr);
    // Without a visible scroll bar the content would have the full width, and the checks below
    // would pass without testing the tight case.
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible()) << "the panel does not scroll at this height";
    EXPECT_EQ(cardTexts(),
        (QStringList {
            QStringLiteral("1.61M Documents"), QStringLiteral("125K Webpages"), QStringLiteral("3 Integrations") }));

    // The content must be able to shrink to what the scroll bar leaves. If its minimum were wider,
    // the right edge would be cut off.
    EXPECT_LE(scroll->widget()->minimumSizeHint().width(), scroll->viewport()->width());
    EXPECT_EQ(scroll->widget()->width(), scroll->viewport()->width());
    for (ConnectedSourceRow* shown : panel->sources()->rows()) {
        // The whole line stays, on two lines where it must: nothing of it is left out.
        auto* line = shown->findChild<QLabel*>(QStringLiteral("sourceSubtitle"));
        // The label's text is markup, so the plain line is escaped before it is looked for;
        // otherwise a character such as an ampersand would not match.
        EXPECT_TRUE(line->text().contains(connected_source_text::mainText(shown->source()).toHtmlEscaped()))
            << shown->subtitleText().toStdString();
    }
    screenshot(QStringLiteral("narrowest"));
}

TEST_F(KnowledgeBasePanelTest, ARowsUpdateTimeKeepsUpWithTheClockWhileThePanelStaysOpen)
{
    storedBrain(QStringLiteral("Research"));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !brains->connectedSources().cached.get().isEmpty(); }));
    // Just under a minute old: a few seconds after being shown the words change unit.
    const QDateTime synced = QDateTime::currentDateTimeUtc().addSecs(-55);
    brains->connectedSources().cached.set(
        { source(BrainFileType::File, 0), source(BrainFileType::Notes, 3, {}, 0, synced) });
    show();
    ConnectedSourceRow* notes = row(BrainFileType::Notes);
    ASSERT_NE(notes, nullptr);
    const auto* label = notes->findChild<QLabel*>(QStringLiteral("sourceSubtitle"));
    // Only the first digit is compared: the age starts at 55 seconds, and a slow start may make it
    // 57 or 59 by now. From 60 on the words would already have changed and the wait below would
    // prove nothing.
    ASSERT_TRUE(notes->subtitleText().startsWith(QStringLiteral("3 notes · Updated 5")))
        << notes->subtitleText().toStdString();
    ASSERT_TRUE(label->text().contains(QStringLiteral(" sec. ago")));

    // Nothing about the brain changes: only the clock moves on under the open panel.
    ASSERT_TRUE(async_test::processEventsUntil([&] {
        return label->text().contains(QStringLiteral("Updated 1 min. ago"));
    })) << label->text().toStdString();
    // The row's own text has to move on together with the label, so that both tell the same time.
    EXPECT_EQ(notes->subtitleText(), QStringLiteral("3 notes · Updated 1 min. ago"));
}

TEST_F(KnowledgeBasePanelTest, TappingARowOpensItsDetailOrStartsAddingThatKind)
{
    filledBrain();
    show();
    ASSERT_EQ(panel->sources()->rows().size(), 5);
    QTest::mouseClick(row(BrainFileType::File), Qt::LeftButton);
    QTest::mouseClick(row(BrainFileType::WebURL), Qt::LeftButton);
    EXPECT_EQ(selected, (QList<BrainFileType> { BrainFileType::File, BrainFileType::WebURL }));

    // Empty rows start adding their kind.
    brains->connectedSources().cached.set({ source(BrainFileType::WebURL, 0), source(BrainFileType::YouTube, 0),
        source(BrainFileType::Integrations, 0), source(BrainFileType::Notes, 0) });
    settle();
    // The kinds have changed from five to four, so the rows are looked up again here rather than
    // kept from the first half.
    QTest::mouseClick(row(BrainFileType::WebURL), Qt::LeftButton);
    QTest::mouseClick(row(BrainFileType::YouTube), Qt::LeftButton);
    EXPECT_EQ(webAsked, (QList<BrainFileType> { BrainFileType::WebURL, BrainFileType::YouTube }));
    QTest::mouseClick(row(BrainFileType::Integrations), Qt::LeftButton);
    // Integrations have a hook of their own, which is why this tap adds nothing to webAsked.
    EXPECT_EQ(integrationsAsked, 1);
    screenshot(QStringLiteral("empty-sources"));

    // A brain someone else shared takes nothing new; the notes guide still opens.
    BrainItemNew brain = *brains->selectedBrain.get();
    brain.sharedByOther = true;
    brains->selectedBrain.set(brain);
    // The panel stays open with the same sources, so the next tap lands on the same empty row as
    // before, and only the shared flag can change what it does.
    const qsizetype banners = brains->errorListView.get().size();
    QTest::mouseClick(row(BrainFileType::WebURL), Qt::LeftButton);
    // The size is still 2 from the earlier taps, so the refusal comes before the hook is called
    // and the user gets a banner in its place.
    EXPECT_EQ(webAsked.size(), 2);
    ASSERT_EQ(brains->errorListView.get().size(), banners + 1);
    EXPECT_EQ(brains->errorListView.get().last().message, ConnectedSourcesView::sharedBrainWarning);
    EXPECT_EQ(brains->errorListView.get().last().autoDismissAfter, std::optional<double>(5));

    QTest::mouseClick(row(BrainFileType::Notes), Qt::LeftButton);
    settle();
    NotesDetailView* guide = panel->sources()->notesGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->size(), QSize(800, 720));
    ASSERT_EQ(guide->steps().size(), 5);
    // This is the hotkey given to the sources hooks in show(); it reaches the guide through the
    // sources view.
    EXPECT_EQ(guide->steps()[1]->shortcutText(), QStringLiteral("⌥ Space"));
    EXPECT_EQ(guide->steps()[2]->exampleText(), QStringLiteral("Add text to [Brain name]"));
    EXPECT_TRUE(guide->steps()[0]->shortcutText().isEmpty());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    // The guide is pictured by itself and not through screenshot(), which takes the panel. That
    // helper has already run in this test and made the folder, so it is not made again here.
    corvane::test::view_checks::checkedShot(guide, folder + QStringLiteral("/knowledge-base-notes-guide.png"));
    QTest::mouseClick(guide->closeButton(), Qt::LeftButton);
    // The events are run before the check so that the closing can finish; after that the view
    // reports no guide, and the pointer above must not be used.
    settle();
    EXPECT_EQ(panel->sources()->notesGuide(), nullptr);
}

} // namespace corvane::ui::knowledge_base_panel_test
