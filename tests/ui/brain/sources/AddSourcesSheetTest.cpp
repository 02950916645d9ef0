// The add-sources sheet over a real brain controller: its tabs and options, the refusals, where
// each choice leads, and drops on its zone; a screenshot under "artifacts/add-sources-*.png".
#include "ui/brain/sources/AddSourcesSheet.h"
#include "brain/settings/BrainSettingsTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

namespace corvane::ui::sources::add_sources_test {

using brainsettingstest::SettingsFixture;
using indexing::BrainFileType;
using indexing::IntegrationType;

QStringList texts(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items) {
        out.append(QString::fromUtf8(item));
    }
    return out;
}

void settleSheet()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
}

class AddSourcesSheetTest : public ::testing::Test, public SettingsFixture
{
protected:
    void SetUp() override { applyCorvaneTheme(*qApp, false); }
    void TearDown() override
    {
        sheet.reset();
        brains->handleOfflineModelDownloadCompleted(QStringLiteral("tiny-embed"));
    }

    void open(SourceCategory tab = SourceCategory::all, bool storeEdition = false,
        std::optional<IntegrationType> integration = std::nullopt)
    {
        AddSourcesServices services;
        services.brains = brains.get();
        services.storeEdition = storeEdition;
        services.isIndexingLockHeld = [this] {
            return lockHeld;
        };
        services.startIndexing = [this](const QStringList& paths) {
            indexed.append(paths);
        };
        services.chooseFiles = [this] {
            ++chooserOpened;
        };
        services.childView = [this](const AddSourcesNavigationState& state, std::function<void()>, QWidget*) {
            children.append(state);
            return nullptr;
        };
        sheet = std::make_unique<AddSourcesSheet>(std::move(services), tab, integration);
        sheet->show();
        settleSheet();
    }

    QStringList optionNames() const
    {
        QStringList names;
        for (SourceOptionRow* row : sheet->optionRows()) {
            names.append(row->option().name);
        }
        return names;
    }

    QStringList tabTitles() const
    {
        QStringList titles;
        for (QAbstractButton* tab : sheet->tabButtons()) {
            titles.append(tab->text());
        }
        return titles;
    }

    SourceOption optionNamed(const QString& name) const
    {
        for (const SourceOption& option : SourceOption::table()) {
            if (option.name == name) {
                return option;
            }
        }
        return {};
    }

    std::unique_ptr<AddSourcesSheet> sheet;
    bool lockHeld = false;
    QList<QStringList> indexed;
    QList<AddSourcesNavigationState> children;
    int chooserOpened = 0;
};

TEST_F(AddSourcesSheetTest, CategoriesReadAndWriteTheirTitlesExactly)
{
    EXPECT_EQ(sourceCategoryFromRaw(QStringLiteral("Apps")), SourceCategory::apps);
    EXPECT_EQ(sourceCategoryFromRaw(QStringLiteral("apps")), std::nullopt);
    for (SourceCategory category :
        { SourceCategory::all, SourceCategory::local, SourceCategory::apps, SourceCategory::web }) {
        EXPECT_EQ(sourceCategoryFromRaw(rawValue(category)), category);
    }
}

TEST_F(AddSourcesSheetTest, TabsNarrowTheOptionsAndTheStoreEditionHasNoApps)
{
    storedBrain(QStringLiteral("Research"));
    open();
    EXPECT_EQ(tabTitles(), texts({ "All", "Local", "Apps", "Web" }));
    EXPECT_EQ(optionNames(),
        texts({ "Files & Folders", "Apple Notes", "Notion", "Obsidian", "Roam", "Loqseq", "Devonthink", "Zoom",
            "Web Page", "YouTube Video" }));
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(sheet.get(), folder + QStringLiteral("/add-sources-sheet.png"));

    struct Case
    {
        SourceCategory tab;
        QStringList names;
    };
    const QList<Case> cases {
        { SourceCategory::local, texts({ "Files & Folders" }) },
        { SourceCategory::web, texts({ "Web Page", "YouTube Video" }) },
        { SourceCategory::apps,
            texts({ "Apple Notes", "Notion", "Obsidian", "Roam", "Loqseq", "Devonthink", "Zoom" }) },
    };
    for (const Case& c : cases) {
        QTest::mouseClick(
            sheet->tabButtons().at(SourceOption::availableCategories(false).indexOf(c.tab)), Qt::LeftButton);
        settleSheet();
        EXPECT_EQ(sheet->activeTab(), c.tab);
        EXPECT_EQ(optionNames(), c.names);
    }

    sheet.reset();
    open(SourceCategory::all, true);
    EXPECT_EQ(tabTitles(), texts({ "All", "Local", "Web" }));
    EXPECT_EQ(optionNames(), texts({ "Files & Folders", "Web Page", "YouTube Video" }));
}

TEST_F(AddSourcesSheetTest, RowsShowTheirBadgeAndSymbolColour)
{
    storedBrain(QStringLiteral("Research"));
    open();
    QStringList badges;
    for (SourceOptionRow* row : sheet->optionRows()) {
        badges.append(row->badgeText());
    }
    EXPECT_EQ(badges.first(), QStringLiteral("Browse"));
    // Apple Notes cannot be read on this system: its row says so and draws no "Connect" badge,
    // where the next application's row draws one.
    QImage notes;
    QImage notion;
    for (SourceOptionRow* row : sheet->optionRows()) {
        if (row->option().name == QStringLiteral("Apple Notes")) {
            EXPECT_EQ(row->option().description, QStringLiteral("Unavailable on this system"));
            EXPECT_TRUE(row->badgeText().isEmpty());
            notes = row->grab().toImage();
        } else if (row->option().name == QStringLiteral("Notion")) {
            notion = row->grab().toImage();
        }
    }
    ASSERT_FALSE(notes.isNull());
    ASSERT_FALSE(notion.isNull());
    const auto badgeArea = [](const QImage& picture) {
        const qreal ratio = picture.devicePixelRatio();
        return QRect(int((picture.width() / ratio - 110) * ratio), 0, int(100 * ratio), picture.height());
    };
    EXPECT_LE(corvane::test::view_checks::distinctColors(notes, badgeArea(notes)), 2);
    EXPECT_GT(corvane::test::view_checks::distinctColors(notion, badgeArea(notion)), 2);
    EXPECT_EQ(badges.count(QStringLiteral("Connect")), 6);
    EXPECT_EQ(badges.mid(8), texts({ "Add", "Add" }));
    EXPECT_EQ(SourceOptionRow::symbolColor(QStringLiteral("Files & Folders")), CorvaneTheme::Primary::p500().current());
    EXPECT_EQ(SourceOptionRow::symbolColor(QStringLiteral("YouTube Video")), QColor(Qt::red));
}

TEST_F(AddSourcesSheetTest, ChoicesLeadToTheChooserTheConnectionOrTheWebView)
{
    storedBrain(QStringLiteral("Research"));
    open();
    events.clear();
    sheet->handleSourceSelection(optionNamed(QStringLiteral("Files & Folders")));
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_FALSE(sheet->isVisible()) << "the chooser outlives the sheet";
    EXPECT_EQ(eventNames(), QStringList { QStringLiteral("AddSources.Browse.Clicked") });

    sheet.reset();
    open();
    events.clear();
    sheet->handleSourceSelection(optionNamed(QStringLiteral("Notion")));
    settleSheet();
    EXPECT_EQ(sheet->navigationState().kind, AddSourcesNavigationState::Kind::integration);
    EXPECT_EQ(sheet->navigationState().integration, IntegrationType::Notion);
    ASSERT_EQ(events.size(), 1);
    EXPECT_EQ(events[0].first, QStringLiteral("AddSources.Connect.Clicked"));
    auto property = [this](const QString& key) {
        const auto found = events[0].second.constFind(key);
        return found == events[0].second.constEnd() ? QString() : found.value().toString();
    };
    EXPECT_EQ(property(QStringLiteral("integrationType")), QStringLiteral("notion"));
    EXPECT_EQ(property(QStringLiteral("isNewIntegration")), QStringLiteral("true"));
    EXPECT_TRUE(sheet->optionRows().isEmpty()) << "the list gives way to the connection";
    ASSERT_FALSE(children.isEmpty());
    EXPECT_EQ(children.last().integration, IntegrationType::Notion);

    sheet.reset();
    open();
    sheet->handleSourceSelection(optionNamed(QStringLiteral("YouTube Video")));
    settleSheet();
    EXPECT_EQ(sheet->navigationState().kind, AddSourcesNavigationState::Kind::webView);
    EXPECT_EQ(sheet->navigationState().fileType, BrainFileType::YouTube);
}

// A row acts on a left click that ends on it, as a button does; a press let go elsewhere, or another
// button's click, leaves the sheet as it was.
TEST_F(AddSourcesSheetTest, ARowActsOnAClickThatEndsOnIt)
{
    storedBrain(QStringLiteral("Research"));
    open();
    SourceOptionRow* files = nullptr;
    for (SourceOptionRow* row : sheet->optionRows()) {
        files = row->option().name == QStringLiteral("Files & Folders") ? row : files;
    }
    ASSERT_NE(files, nullptr);
    const QPoint inside = files->rect().center();
    QTest::mousePress(files, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(files, Qt::LeftButton, {}, QPoint(-40, -40));
    QTest::mouseClick(files, Qt::RightButton, {}, inside);
    EXPECT_EQ(chooserOpened, 0);
    EXPECT_TRUE(sheet->isVisible());

    QTest::mouseClick(files, Qt::LeftButton, {}, inside);
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_FALSE(sheet->isVisible()) << "the chooser outlives the sheet";
}

TEST_F(AddSourcesSheetTest, RefusalsComeAsOneWarningAndChangeNothing)
{
    BrainItemNew brain
        = storedBrain(QStringLiteral("Theirs"), QStringLiteral("tiny-embed"), QStringLiteral("Corvane Offline"));
    brain.sharedByOther = true;
    brains->selectedBrain.set(brain);
    open();
    const qsizetype before = brains->errorListView.get().size();
    sheet->handleSourceSelection(optionNamed(QStringLiteral("Notion")));
    settleSheet();
    ASSERT_EQ(brains->errorListView.get().size(), before + 1);
    EXPECT_EQ(brains->errorListView.get().last().message, AddSourcesSheet::sharedDataWarning);
    EXPECT_EQ(sheet->navigationState().kind, AddSourcesNavigationState::Kind::main);

    sheet->dropZoneClicked();
    EXPECT_EQ(brains->errorListView.get().last().message, AddSourcesSheet::sharedFilesWarning);
    EXPECT_EQ(chooserOpened, 0);
    EXPECT_TRUE(sheet->isVisible());

    // The download is asked first, even of a shared brain.
    brains->handleOfflineModelDownloadStarted(QStringLiteral("tiny-embed"), QStringLiteral("Tiny"));
    const qsizetype withDownload = brains->errorListView.get().size();
    sheet->handleSourceSelection(optionNamed(QStringLiteral("Web Page")));
    ASSERT_EQ(brains->errorListView.get().size(), withDownload + 1);
    EXPECT_EQ(brains->errorListView.get().last().message, AddSourcesSheet::downloadingWarning);
    EXPECT_EQ(brains->errorListView.get().last().autoDismissAfter, std::optional<double>(5));
}

TEST_F(AddSourcesSheetTest, DropsIndexOnceAndCloseUnlessTheBrainCannotTakeThem)
{
    storedBrain(QStringLiteral("Research"));
    open();
    const QList<QUrl> files { QUrl::fromLocalFile(QStringLiteral("/tmp/a.pdf")),
        QUrl::fromLocalFile(QStringLiteral("/tmp/folder")) };

    lockHeld = true;
    const qsizetype before = brains->errorListView.get().size();
    EXPECT_TRUE(sheet->dropFiles(files));
    ASSERT_EQ(brains->errorListView.get().size(), before + 1);
    EXPECT_EQ(brains->errorListView.get().last().message, AddSourcesSheet::lockHeldWarning);
    EXPECT_TRUE(indexed.isEmpty());
    settleSheet();
    EXPECT_TRUE(sheet->isVisible());

    lockHeld = false;
    EXPECT_TRUE(sheet->dropFiles(files));
    ASSERT_EQ(indexed.size(), 1);
    EXPECT_EQ(indexed[0], texts({ "/tmp/a.pdf", "/tmp/folder" }));
    ASSERT_TRUE(async_test::processEventsUntil([this] { return !sheet->isVisible(); }));
}

TEST_F(AddSourcesSheetTest, TheFooterSaysWhereFilesAreProcessed)
{
    storedBrain(QStringLiteral("Local"));
    open();
    EXPECT_TRUE(sheet->isLocalProcessing()) << "full-text only";
    EXPECT_TRUE(sheet->footerText().startsWith(QStringLiteral("Your files are indexed on this computer")));
    // Each addition sends excerpts for suggested questions, as much as a small file holds: the
    // words say so, with the most that leaves.
    EXPECT_TRUE(sheet->footerText().contains(QStringLiteral("excerpts of up to 3,000 characters are sent to suggest")))
        << sheet->footerText().toStdString();
    sheet.reset();

    storedBrain(QStringLiteral("Cloud"), QStringLiteral("text-embedding-3-small"), QStringLiteral("OpenAI"));
    open();
    EXPECT_FALSE(sheet->isLocalProcessing());
    EXPECT_EQ(sheet->footerText(), QStringLiteral("Files are sent to cloud for indexing."));
}

TEST_F(AddSourcesSheetTest, OpeningOnAnIntegrationShowsItsConnectionAtOnce)
{
    storedBrain(QStringLiteral("Research"));
    open(SourceCategory::apps, false, IntegrationType::Notion);
    EXPECT_EQ(sheet->navigationState().kind, AddSourcesNavigationState::Kind::integration);
    EXPECT_EQ(sheet->doneButton(), nullptr) << "no header, tabs or footer";
    ASSERT_EQ(children.size(), 1);
    EXPECT_EQ(children[0].integration, IntegrationType::Notion);
}

// A source its host has no view for still leaves the user a way out of the sheet.
TEST_F(AddSourcesSheetTest, ASourceWithoutAViewSaysSoAndCloses)
{
    storedBrain(QStringLiteral("Research"));
    open(SourceCategory::apps, false, IntegrationType::GoogleDrive);
    EXPECT_EQ(sheet->navigationState().kind, AddSourcesNavigationState::Kind::integration);
    auto* note = sheet->findChild<QLabel*>(QStringLiteral("unavailableSource"));
    ASSERT_NE(note, nullptr);
    EXPECT_TRUE(note->isVisible());
    EXPECT_EQ(note->text(), AddSourcesSheet::unavailableSourceText);
    ASSERT_NE(sheet->closeButton(), nullptr);
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    ASSERT_TRUE(QDir().mkpath(folder));
    corvane::test::view_checks::checkedShot(sheet.get(), folder + QStringLiteral("/add-sources-unavailable.png"));
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
}

} // namespace corvane::ui::sources::add_sources_test
