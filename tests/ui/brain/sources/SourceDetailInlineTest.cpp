// The inline detail of one connected source over a real brain controller and store: its header,
// its list, its add action and back; screenshots "artifacts/source-detail-inline-*.png".
#include "brain/filelist/FileListFixture.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/brain/sources/SourceDetailInlineView.h"
#include "ui/theme/ThemeStyle.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>

namespace corvane::ui::sources {
namespace {

using indexing::BrainFileType;

// Builds the inline detail over stored file rows and a source record, then clicks its header
// buttons and checks what happened. The callbacks from services() write a word into the shared
// list opened instead of opening anything, so a test proves which action ran by comparing that
// list. Rows have to be stored before the view is made, because no test asks for a reload
// afterwards. The header's count comes from the source record, while the rows read by shown() come
// from the store, so the two can be set independently.
class SourceDetailInlineTest : public ::testing::Test, public filelisttest::FileListFixture
{
protected:
    // The callbacks capture the fixture, so a view built from these services must not outlive the
    // test. Each callback appends a different word, which lets an exact comparison of opened catch
    // both a wrong action and an extra one.
    SourceDetailSheetServices services()
    {
        SourceDetailSheetServices s;
        s.model.brains = vm.get();
        s.files = listServices();
        s.chooseFiles = [this] {
            opened << QStringLiteral("files");
        };
        s.addWebContent = [this](BrainFileType kind) {
            opened << indexing::rawValue(kind);
        };
        s.addSources = [this] {
            opened << QStringLiteral("sources");
        };
        return s;
    }

    // Visible indexes are positions in the controller's whole file array, not a numbering of the
    // shown rows, so each one is looked up there. A row without a path gives an empty string, and
    // a view without a list gives no rows.
    static QStringList shown(SourceDetailInlineView& view)
    {
        auto* list = view.findChild<BrainListViewLumeno*>();
        QStringList paths;
        if (!list) {
            return paths;
        }
        for (int index : list->controller()->visibleIndexes()) {
            paths << list->controller()->brainFilesArray.get().at(index).path.value_or(QString());
        }
        return paths;
    }

    QStringList opened;
};

TEST_F(SourceDetailInlineTest, TheHeaderNamesTheSourceAndItsAddAndBackReachTheirActions)
{
    BrainFileGraph graph;
    QList<QUuid> roots;
    roots << filelisttest::fileRow(
        graph, QStringLiteral("https://example.com/top"), brainfile::indexed, brainfile::typeWebURL);
    roots << filelisttest::fileRow(graph, QStringLiteral("/docs/a.md"), brainfile::indexed, brainfile::typeFile);
    storeFiles(graph, roots);
    ConnectedSource source;
    source.brainFileType = BrainFileType::WebURL;
    // The number is unrelated to the single stored web row: 1500 must come out shortened, as "1.5K
    // files".
    source.fileCount = 1500;
    // Declared before the view, because the view's back callback holds a reference to it and has
    // to be destroyed first.
    int backs = 0;
    SourceDetailInlineView view(source, services(), [&backs] { ++backs; });
    view.resize(720, 480);
    view.show();
    // The geometry checks below need a laid-out window, so nothing is measured before it is
    // exposed.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));

    SourceDetailInlineHeader* header = view.header();
    EXPECT_EQ(header->titleLabel()->text(), QStringLiteral("Web Pages"));
    EXPECT_EQ(header->countLabel()->text(), QStringLiteral("1.5K files"));
    EXPECT_EQ(header->addButton()->text(), QStringLiteral("Add Webpages"));
    EXPECT_EQ(header->tile()->size(), QSize(28, 28));
    // The source block stands halfway between back and add.
    const int blockLeft = header->tile()->geometry().left();
    const int blockRight = header->countLabel()->geometry().right();
    // The rectangles are compared directly, which holds only while these widgets share a parent.
    // With back ending at 80 and the block starting at 250 the left room is 170; a right room of
    // 180 then differs by 10 and passes the limit of 24.
    const int leftRoom = blockLeft - header->backButton()->geometry().right();
    const int rightRoom = header->addButton()->geometry().left() - blockRight;
    EXPECT_LE(std::abs(leftRoom - rightRoom), 24) << leftRoom << " / " << rightRoom;
    // The source's own rows, not the brain's others.
    EXPECT_EQ(shown(view), QStringList { QStringLiteral("https://example.com/top") });
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // The theme is applied to the whole application, so the palette is kept here and put back
    // after the pictures, or later tests would start with a changed one.
    const QPalette palette = QApplication::palette();
    corvane::test::view_checks::bothLooks(&view, QStringLiteral("source-detail-inline-web-pages"), [&](bool dark) {
        applyCorvaneTheme(*application, dark);
        // Lets the widgets handle the theme change before the picture is taken.
        QCoreApplication::processEvents();
    });
    applyCorvaneTheme(*application, false);
    QApplication::setPalette(palette);

    QTest::mouseClick(header->addButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QStringList { QStringLiteral("webURL") });
    QTest::mouseClick(header->backButton(), Qt::LeftButton);
    EXPECT_EQ(backs, 1);

    // A brain shared by another user takes nothing: a banner says so and nothing opens.
    BrainItemNew shared = *vm->selectedBrain.get();
    shared.sharedByOther = true;
    // The brain changes after the view was built, so the add action has to look at the selected
    // brain when it is pressed.
    vm->selectedBrain.set(shared);
    QTest::mouseClick(header->addButton(), Qt::LeftButton);
    // The list was not cleared after the first press, so the same single entry means the second
    // press added nothing.
    EXPECT_EQ(opened, QStringList { QStringLiteral("webURL") });
    // Asserted, not expected, because last() on an empty list is undefined.
    ASSERT_FALSE(vm->errorListView.get().isEmpty());
    EXPECT_EQ(vm->errorListView.get().last().message, SourceDetailModel::sharedBrainAddMessage);
}

// Each kind's words and add action; integrations list every integration's rows in one list.
TEST_F(SourceDetailInlineTest, EachKindHasItsOwnWordsAndAddAction)
{
    BrainFileGraph graph;
    QList<QUuid> roots;
    roots << filelisttest::fileRow(graph, QStringLiteral("/docs/a.md"), brainfile::indexed, brainfile::typeFile);
    // Two connected apps, each with a row: the inline list shows both at once.
    const QUuid zoom = integration(QStringLiteral("zoom"), QUuid::createUuid());
    const QUuid notion = integration(QStringLiteral("notion"), QUuid::createUuid());
    const QString integrated = indexing::rawValue(BrainFileType::Integrations);
    roots << filelisttest::fileRow(graph, QStringLiteral("zoom-meeting-1"), brainfile::indexed, integrated, zoom);
    roots << filelisttest::fileRow(graph, QStringLiteral("notion-page-2"), brainfile::indexed, integrated, notion);
    storeFiles(graph, roots);
    // One row of the table: the source to show, then the texts, the recorded actions and the
    // visible paths it must produce.
    struct Case
    {
        BrainFileType kind;
        int fileCount;
        const char* title;
        const char* count;
        const char* add;
        QStringList opens;
        QStringList rows;
    };
    // The counts cover the wording: 999 is written out, 2000000 becomes "2M" and 0 still takes the
    // plural. YouTube has a large count and no rows, since its count is only given, not stored.
    // Notes reaches none of the recorded callbacks, so its list of actions is empty.
    const Case cases[] = {
        { BrainFileType::File, 999, "Files & Folders", "999 files", "Add Files", { QStringLiteral("files") },
            { QStringLiteral("/docs/a.md") } },
        { BrainFileType::YouTube, 2000000, "YouTube", "2M files", "Add video", { QStringLiteral("youTube") }, {} },
        { BrainFileType::Notes, 0, "Notes Captured", "0 files", "Add notes", {}, {} },
        { BrainFileType::Integrations, 2, "Integrations", "2 files", "Add Source", { QStringLiteral("sources") },
            { QStringLiteral("zoom-meeting-1"), QStringLiteral("notion-page-2") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The fixture's list lives across the loop, so a word left from the previous case would
        // make this one fail.
        opened.clear();
        ConnectedSource source;
        source.brainFileType = c.kind;
        source.fileCount = c.fileCount;
        SourceDetailInlineView view(source, services(), {});
        view.resize(720, 480);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        EXPECT_EQ(view.header()->titleLabel()->text(), QString::fromUtf8(c.title));
        EXPECT_EQ(view.header()->countLabel()->text(), QString::fromUtf8(c.count));
        EXPECT_EQ(view.header()->addButton()->text(), QString::fromUtf8(c.add));
        // The comparison includes order, so the two integration rows must appear in the order they
        // were added to the roots.
        EXPECT_EQ(shown(view), c.rows);
        QTest::mouseClick(view.header()->addButton(), Qt::LeftButton);
        EXPECT_EQ(opened, c.opens);
        // Back with no host action given does nothing.
        QTest::mouseClick(view.header()->backButton(), Qt::LeftButton);
        EXPECT_TRUE(view.isVisible());
        if (c.kind == BrainFileType::Integrations) {
            corvane::test::view_checks::checkedShot(&view,
                corvane::test::view_checks::artifactPath(QStringLiteral("source-detail-inline-integrations.png")));
        }
    }
}

} // namespace
} // namespace corvane::ui::sources
