// The chat file filter's state over a stored brain: which files it lists, the search, the one
// choice that drives both of the chat's lists, and the close button's restore.
#include "brain/filelist/BrainChatFileFilterModel.h"

#include "brain/filelist/FileListFixture.h"
#include "testing/AsyncTestSupport.h"

#include <QFile>

namespace corvane::filelisttest::file_filter_model_test {
namespace {

using filelist::BrainChatFileFilterModel;
using filelist::FilterFile;

/// The chat's two lists, kept here.
struct ListsSelection : FileFilterSelection
{
    QStringList filter;
    QStringList attached;
    int writes = 0;
    QStringList filterPaths() const override { return filter; }
    QStringList attachments() const override { return attached; }
    // Takes over both lists in one call, so neither can be seen changed without the other.
    void setSelection(const QStringList& paths, const QStringList& files) override
    {
        filter = paths;
        attached = files;
        ++writes;
    }
};

class BrainChatFileFilterModelTest : public ::testing::Test, public FileListFixture
{
protected:
    /// A real file on disk, so it can be attached.
    QString diskFile(const QString& name)
    {
        const QString path = dir.path() + QStringLiteral("/") + name;
        QFile file(path);
        // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("text");
        return path;
    }

    // Waits until loading has finished, so a test can read files at once. Without an id it opens
    // the fixture's brain by its brainId. Set the selection before calling this if the test needs
    // particular opening lists.
    std::unique_ptr<BrainChatFileFilterModel> loadedModel(std::optional<QUuid> id = std::nullopt)
    {
        auto model = std::make_unique<BrainChatFileFilterModel>(main, id.value_or(*brain.brainId), selection);
        EXPECT_FALSE(async_test::waitForOutcome(model->load()).failed());
        EXPECT_TRUE(model->loaded.get());
        return model;
    }

    static QStringList pathsOf(const QList<FilterFile>& files)
    {
        QStringList paths;
        for (const FilterFile& file : files) {
            paths.append(file.path);
        }
        return paths;
    }

    // Handed to every model a test creates, so models opened one after another work on the same
    // two lists.
    std::shared_ptr<ListsSelection> selection = std::make_shared<ListsSelection>();
};

TEST_F(BrainChatFileFilterModelTest, ListsEveryFileOfTheBrainOnceAndNoFolder)
{
    BrainFileGraph graph;
    const QString report = diskFile(QStringLiteral("report.txt"));
    const QUuid a = fileRow(graph, report, brainfile::indexed);
    const QUuid b = fileRow(graph, QStringLiteral("/projects/alpha/notes.md"), brainfile::notIndexed);
    // The same path a second time, placed in another folder: the row has its own key, but the list
    // must show the path once, at its first position.
    const QUuid again = fileRow(graph, report, brainfile::indexed);
    const QUuid page
        = fileRow(graph, QStringLiteral("https://site.test/guide"), brainfile::indexed, brainfile::typeWebURL);
    graph.edit(page).urlTitle = QStringLiteral("Guide / Getting started");
    QList<QUuid> roots { brainfiletest::folder(graph, QStringLiteral("/projects/alpha"), { a, b }),
        brainfiletest::folder(graph, QStringLiteral("/projects/beta"), { again }), page };
    storeFiles(graph, roots);

    // The brain is found by its own id and by its store key alike.
    for (const QUuid& id : { *brain.brainId, brain.objectId }) {
        auto model = loadedModel(id);
        EXPECT_EQ(pathsOf(model->files.get()),
            (QStringList {
                report, QStringLiteral("/projects/alpha/notes.md"), QStringLiteral("https://site.test/guide") }));
        const QList<FilterFile> files = model->files.get();
        // Fatal, since the lines below index up to 2 and would read past the end of a shorter
        // list.
        ASSERT_EQ(files.size(), 3);
        EXPECT_TRUE(files.at(0).attachable) << "an existing file of the user's own brain";
        EXPECT_FALSE(files.at(1).attachable) << "no such file on this computer";
        EXPECT_FALSE(files.at(2).attachable) << "a page narrows the search only";
        EXPECT_EQ(files.at(2).urlTitle, QStringLiteral("Guide / Getting started"));
    }
}

TEST_F(BrainChatFileFilterModelTest, NoBrainOrAFolderPathAttachesNothingAndSharedBrainsNeverAttach)
{
    BrainFileGraph graph;
    const QString report = diskFile(QStringLiteral("report.txt"));
    // The second row points at the temporary directory but is stored as a file row. It is
    // therefore listed, and only the look at the disk keeps it from being attachable.
    QList<QUuid> roots { fileRow(graph, report, brainfile::indexed), fileRow(graph, dir.path(), brainfile::indexed) };
    storeFiles(graph, roots);

    // An id that belongs to no brain is no load failure: loadedModel expects success, and the list
    // is simply empty.
    auto unknown = loadedModel(QUuid::createUuid());
    EXPECT_TRUE(unknown->files.get().isEmpty());

    auto own = loadedModel();
    ASSERT_EQ(own->files.get().size(), 2);
    EXPECT_TRUE(own->files.get().at(0).attachable);
    EXPECT_FALSE(own->files.get().at(1).attachable) << "a folder is no regular file";

    // Paths another user wrote name their files, not ours.
    BrainItemNew shared = brain;
    shared.sharedByOther = true;
    // Saved before the next model is loaded, as that model has to find the shared flag in the
    // store. The same report was attachable a moment ago, so the flag alone makes the difference.
    main.viewContext().update(shared);
    ASSERT_TRUE(main.viewContext().save().ok());
    auto theirs = loadedModel();
    ASSERT_EQ(theirs->files.get().size(), 2);
    EXPECT_FALSE(theirs->files.get().at(0).attachable);
    // A file that can't be attached can still narrow the search: the tap reaches the filter list
    // and leaves the attachments empty.
    theirs->toggle(report);
    EXPECT_EQ(selection->filter, QStringList { report });
    EXPECT_TRUE(selection->attached.isEmpty());
}

TEST_F(BrainChatFileFilterModelTest, OneTapPutsAFileInBothListsAndTheNextTakesItOut)
{
    BrainFileGraph graph;
    const QString report = diskFile(QStringLiteral("report.txt"));
    const QString page = QStringLiteral("https://site.test/guide");
    storeFiles(graph, { fileRow(graph, report, brainfile::indexed), fileRow(graph, page, brainfile::indexed) });
    // An attachment that is not one of the brain's files. It has to keep its place through every
    // tap below.
    selection->attached = { QStringLiteral("/home/me/earlier.pdf") };
    auto model = loadedModel();
    // The earlier attachment alone does not enable applying. The first tap on a file does.
    EXPECT_FALSE(model->canApply());

    model->toggle(report);
    EXPECT_EQ(selection->filter, QStringList { report });
    EXPECT_EQ(selection->attached, (QStringList { QStringLiteral("/home/me/earlier.pdf"), report }));
    EXPECT_TRUE(model->isSelected(report));
    EXPECT_TRUE(model->canApply());

    model->toggle(page);
    EXPECT_EQ(selection->filter, (QStringList { report, page }));
    EXPECT_EQ(selection->attached.size(), 2) << "a page is not attached as a file";

    // Taking out report removes it from both lists, and page from the filter, the only list it was
    // in. What remains is the attachment from before.
    model->toggle(report);
    model->toggle(page);
    EXPECT_TRUE(selection->filter.isEmpty());
    EXPECT_EQ(selection->attached, QStringList { QStringLiteral("/home/me/earlier.pdf") });

    // Lists left apart elsewhere (the attachment removed in the composer) come together again.
    model->toggle(report);
    // Now the filter holds report and the attachments don't. The next tap has to count the file as
    // selected and clear it from both; flipping each list separately would attach it again and
    // keep the lists apart for good.
    selection->attached.removeAll(report);
    model->toggle(report);
    EXPECT_FALSE(selection->filter.contains(report));
    EXPECT_FALSE(selection->attached.contains(report));
    model->toggle(report);
    EXPECT_TRUE(selection->filter.contains(report));
    EXPECT_TRUE(selection->attached.contains(report));
}

TEST_F(BrainChatFileFilterModelTest, CloseGivesBackTheListsOfTheOpening)
{
    BrainFileGraph graph;
    const QString one = diskFile(QStringLiteral("one.txt"));
    const QString two = diskFile(QStringLiteral("two.txt"));
    const QString three = diskFile(QStringLiteral("three.txt"));
    storeFiles(graph,
        { fileRow(graph, one, brainfile::indexed), fileRow(graph, two, brainfile::indexed),
            fileRow(graph, three, brainfile::indexed) });
    // Set before the model is loaded, because these are the lists that closing has to bring back.
    selection->filter = { one };
    selection->attached = { one, QStringLiteral("/home/me/earlier.pdf") };
    auto model = loadedModel();
    // Takes one out of both lists, after which two and three are added. Tapping everything back
    // would put one behind earlier.pdf, so the exact order expected below shows that the opening
    // lists themselves return.
    model->toggle(one);
    model->toggle(two);
    model->toggle(three);
    model->restoreOpeningSelection();
    EXPECT_EQ(selection->filter, QStringList { one });
    EXPECT_EQ(selection->attached, (QStringList { one, QStringLiteral("/home/me/earlier.pdf") }));
}

TEST_F(BrainChatFileFilterModelTest, SearchNarrowsTheWholeListWhateverWasTypedBefore)
{
    BrainFileGraph graph;
    const QUuid page
        = fileRow(graph, QStringLiteral("https://site.test/p/1"), brainfile::indexed, brainfile::typeWebURL);
    // The title shares no word with the address, so a hit on it can only come from searching
    // titles.
    graph.edit(page).urlTitle = QStringLiteral("Pricing Plans");
    QList<QUuid> roots { fileRow(graph, QStringLiteral("/work/ABC/notes.md"), brainfile::indexed),
        fileRow(graph, QStringLiteral("/work/abd.txt"), brainfile::indexed),
        fileRow(graph, QStringLiteral("/work/a doc.txt"), brainfile::indexed), page };
    storeFiles(graph, roots);
    auto model = loadedModel();

    // The steps run in order on one model. Going from "abc" to the shorter "ab" must bring back
    // abd.txt, which fails if a search only narrows the previous result. Folder names count as
    // well, and capitals don't: "abc" finds notes.md through its folder ABC.
    const struct
    {
        const char* search;
        QStringList shown;
    } cases[] = {
        { "abc", { QStringLiteral("/work/ABC/notes.md") } },
        { "ab", { QStringLiteral("/work/ABC/notes.md"), QStringLiteral("/work/abd.txt") } },
        { "",
            { QStringLiteral("/work/ABC/notes.md"), QStringLiteral("/work/abd.txt"), QStringLiteral("/work/a doc.txt"),
                QStringLiteral("https://site.test/p/1") } },
        { " doc", { QStringLiteral("/work/a doc.txt") } },
        { "PLANS", { QStringLiteral("https://site.test/p/1") } },
        { "zzz", {} },
    };
    for (const auto& step : cases) {
        SCOPED_TRACE(step.search);
        // Setting the query is enough; shownFiles is read right after it, with no wait in between.
        model->searchQuery.set(QString::fromUtf8(step.search));
        EXPECT_EQ(pathsOf(model->shownFiles()), step.shown);
    }
}

// The limit is 24 characters. The 24 letters a to x stay whole, while a to y, one more, become the
// first 12, three dots and the last 12, which loses only the m.
TEST(FilterTileName, KeepsShortNamesAndCutsLongOnesAroundTheMiddle)
{
    // One visible character made of three emoji and two joiners. It has to count as one: 24 of
    // them stay whole although the string holds far more code units, and a cut at 12 must not
    // split a family.
    const QString family = QStringLiteral("👨‍👩‍👧");
    const struct
    {
        QString input;
        QString shown;
    } cases[] = {
        { QStringLiteral("/a/b/short-name.txt"), QStringLiteral("short-name.txt") },
        { QStringLiteral("/x/abcdefghijklmnopqrstuvwx"), QStringLiteral("abcdefghijklmnopqrstuvwx") },
        { QStringLiteral("/x/abcdefghijklmnopqrstuvwxy"), QStringLiteral("abcdefghijkl...nopqrstuvwxy") },
        { QStringLiteral("Guide / Getting started"), QStringLiteral(" Getting started") },
        { family.repeated(24), family.repeated(24) },
        { family.repeated(25), family.repeated(12) + QStringLiteral("...") + family.repeated(12) },
        { QString(), QString() },
    };
    // The name starts after the last slash, for titles as well as paths, so "Guide / Getting
    // started" keeps the space that follows its slash. An empty input gives an empty name.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(filelist::filterTileName(c.input), c.shown);
    }
}

} // namespace
} // namespace corvane::filelisttest::file_filter_model_test
