#include "brain/indexing/FilePreviews.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSignalSpy>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace corvane {
namespace {

using async_test::processEventsUntil;

/// Lets what the worker posted arrive.
void pump()
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < 200) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
}

/// A drawer that gives every path but "*.txt" a picture named after it, records the groups it was
/// handed, and can be held at its start until released.
class Drawing
{
public:
    FilePreviews::Drawer drawer()
    {
        return [this](const QStringList& paths, CancelToken stop) {
            {
                std::unique_lock lock(m_mutex);
                m_groups.append(paths);
                m_started.notify_all();
                m_release.wait(lock, [this, &stop] { return m_open || stop.isCancelled(); });
                if (stop.isCancelled()) {
                    ++m_stopped;
                    return QHash<QString, QByteArray>();
                }
            }
            QHash<QString, QByteArray> drawn;
            for (const QString& path : paths) {
                if (!path.endsWith(u".txt")) {
                    drawn.insert(path, "png of " + path.toUtf8());
                }
            }
            return drawn;
        };
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_release.notify_all();
    }
    /// Wakes a drawer held at its start so that it sees its stop.
    void poke() { m_release.notify_all(); }
    bool waitForGroups(int count)
    {
        std::unique_lock lock(m_mutex);
        return m_started.wait_for(lock, std::chrono::seconds(20), [this, count] { return m_groups.size() >= count; });
    }
    QList<QStringList> groups() const
    {
        std::lock_guard lock(m_mutex);
        return m_groups;
    }
    int stopped() const
    {
        std::lock_guard lock(m_mutex);
        return m_stopped;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_started;
    std::condition_variable m_release;
    bool m_open = false;
    int m_stopped = 0;
    QList<QStringList> m_groups;
};

class FilePreviewsTest : public ::testing::Test
{
protected:
    std::unique_ptr<FilePreviews> make(int atOnce = 24, qsizetype heldBytes = FilePreviews::defaultHeldBytes)
    {
        return std::make_unique<FilePreviews>(
            drawing.drawer(),
            [this](const QString& brainId, const QList<FilePreviews::Picture>& pictures) {
                for (const FilePreviews::Picture& picture : pictures) {
                    written.append({ brainId, picture.path, picture.png });
                }
            },
            atOnce, 1, heldBytes);
    }

    struct Written
    {
        QString brainId;
        QString path;
        QByteArray png;
        bool operator==(const Written&) const = default;
    };
    Drawing drawing;
    QList<Written> written;
};

TEST_F(FilePreviewsTest, PicturesDrawnBeforeTheRowsAreSavedWaitForTheSaveAndFilesWithoutOneCountAsDone)
{
    auto previews = make();
    QSignalSpy settled(previews.get(), &FilePreviews::settled);
    drawing.open();
    const std::shared_ptr<FilePreviews::Run> run = previews->begin(QStringLiteral("brain-1"), CancelToken());
    run->add(QUuid::createUuid(), QStringLiteral("/docs/a.docx"));
    run->add(QUuid::createUuid(), QStringLiteral("/docs/notes.txt"));
    ASSERT_TRUE(drawing.waitForGroups(1));
    // Drawn, but the rows are not in the store yet.
    pump();
    EXPECT_TRUE(written.isEmpty());
    EXPECT_EQ(previews->pending(), 2);

    run->saved();
    ASSERT_TRUE(processEventsUntil([&] { return previews->pending() == 0; }));
    EXPECT_EQ(written,
        (QList<Written> { { QStringLiteral("brain-1"), QStringLiteral("/docs/a.docx"), "png of /docs/a.docx" } }));
    EXPECT_EQ(settled.count(), 1);

    // After the save, pictures are written as they come.
    run->add(QUuid::createUuid(), QStringLiteral("/docs/late.pptx"));
    ASSERT_TRUE(processEventsUntil([&] { return written.size() == 2; }));
    EXPECT_EQ(written.last().path, QStringLiteral("/docs/late.pptx"));
}

TEST_F(FilePreviewsTest, TheDrawerIsHandedAGroupAtATimeInTheOrderTheFilesCame)
{
    auto previews = make(2);
    const std::shared_ptr<FilePreviews::Run> run = previews->begin(QStringLiteral("brain-1"), CancelToken());
    run->saved();
    const QStringList paths { QStringLiteral("/d/1.pdf"), QStringLiteral("/d/2.pdf"), QStringLiteral("/d/3.pdf"),
        QStringLiteral("/d/4.pdf"), QStringLiteral("/d/5.pdf") };
    for (const QString& path : paths) {
        run->add(QUuid::createUuid(), path);
    }
    drawing.open();
    ASSERT_TRUE(processEventsUntil([&] { return previews->pending() == 0; }));
    QStringList order;
    for (const QStringList& group : drawing.groups()) {
        EXPECT_LE(group.size(), 2);
        order += group;
    }
    EXPECT_EQ(order, paths);
    EXPECT_EQ(written.size(), 5);
}

// A long run's rows are saved as it ends: the pictures drawn for it meanwhile stop at what they may
// hold, and the drawing goes on once they are written, or let go of with a run that was stopped.
TEST_F(FilePreviewsTest, PicturesWaitingForTheirRowsHoldNoMoreThanTheirShareAndTheDrawingGoesOnOnceTheyGo)
{
    // Each picture is "png of /d/N.docx", 16 bytes: two of them fill the share.
    auto previews = make(1, 30);
    drawing.open();
    CancelToken pausing;
    const std::shared_ptr<FilePreviews::Run> stopped = previews->begin(QStringLiteral("brain-1"), pausing);
    for (int file = 0; file < 4; ++file) {
        stopped->add(QUuid::createUuid(), QStringLiteral("/d/%1.docx").arg(file));
    }
    ASSERT_TRUE(drawing.waitForGroups(2));
    pump();
    EXPECT_EQ(drawing.groups().size(), 2) << "the drawing went on past what the pictures may hold";
    EXPECT_EQ(previews->pending(), 4);

    // The stopped run's pictures go with it, and its files not drawn yet are never drawn; the next
    // run's are.
    pausing.cancel();
    const std::shared_ptr<FilePreviews::Run> run = previews->begin(QStringLiteral("brain-2"), CancelToken());
    for (int file = 4; file < 9; ++file) {
        run->add(QUuid::createUuid(), QStringLiteral("/d/%1.docx").arg(file));
    }
    ASSERT_TRUE(processEventsUntil([&] { return drawing.groups().size() >= 4; }));
    pump();
    EXPECT_EQ(drawing.groups().size(), 4);
    EXPECT_EQ(previews->pending(), 5);

    run->saved();
    ASSERT_TRUE(processEventsUntil([&] { return previews->pending() == 0; }));
    QStringList paths;
    for (const Written& picture : std::as_const(written)) {
        EXPECT_EQ(picture.brainId, QStringLiteral("brain-2"));
        paths.append(picture.path);
    }
    EXPECT_EQ(paths,
        (QStringList { QStringLiteral("/d/4.docx"), QStringLiteral("/d/5.docx"), QStringLiteral("/d/6.docx"),
            QStringLiteral("/d/7.docx"), QStringLiteral("/d/8.docx") }));
}

// A run the user stops, or one whose rows were never written, takes its pictures with it: what is
// being drawn for it alone is stopped, what waits is never drawn, and nothing is written.
TEST_F(FilePreviewsTest, AStoppedOrUnsavedRunStopsItsDrawingAndWritesNothing)
{
    struct Case
    {
        const char* name;
        bool byToken;
    };
    for (const Case& c : { Case { "stopped by the user", true }, Case { "rows not saved", false } }) {
        SCOPED_TRACE(c.name);
        Drawing held;
        written.clear();
        auto previews = std::make_unique<FilePreviews>(
            held.drawer(),
            [this](const QString& brainId, const QList<FilePreviews::Picture>& pictures) {
                for (const FilePreviews::Picture& picture : pictures) {
                    written.append({ brainId, picture.path, picture.png });
                }
            },
            1);
        CancelToken pausing;
        const std::shared_ptr<FilePreviews::Run> run = previews->begin(QStringLiteral("brain-1"), pausing);
        run->add(QUuid::createUuid(), QStringLiteral("/d/first.docx"));
        run->add(QUuid::createUuid(), QStringLiteral("/d/second.docx"));
        ASSERT_TRUE(held.waitForGroups(1));
        if (c.byToken) {
            pausing.cancel();
        } else {
            run->drop();
        }
        held.poke();
        ASSERT_TRUE(processEventsUntil([&] { return previews->pending() == 0; }));
        EXPECT_EQ(held.stopped(), 1);
        EXPECT_EQ(held.groups().size(), 1) << "the second document is never drawn";
        run->saved();
        held.open();
        pump();
        EXPECT_TRUE(written.isEmpty());
    }
}

// The program's end stops the drawing under way instead of waiting for it.
TEST_F(FilePreviewsTest, EndingStopsTheDrawingUnderWay)
{
    auto previews = make();
    const std::shared_ptr<FilePreviews::Run> run = previews->begin(QStringLiteral("brain-1"), CancelToken());
    run->add(QUuid::createUuid(), QStringLiteral("/d/slow.docx"));
    ASSERT_TRUE(drawing.waitForGroups(1));
    std::thread poker([this] {
        for (int i = 0; i < 200 && drawing.stopped() == 0; ++i) {
            drawing.poke();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    previews.reset();
    poker.join();
    EXPECT_EQ(drawing.stopped(), 1);
    run->add(QUuid::createUuid(), QStringLiteral("/d/after.docx"));
    run->saved();
    EXPECT_TRUE(written.isEmpty());
}

// Several groups are drawn at once, never more than the workers the previews were given, and a
// group whose drawing fails leaves the others to be drawn and written.
TEST_F(FilePreviewsTest, GroupsAreDrawnSideBySideUpToTheBoundAndAFailedOneLeavesTheRest)
{
    constexpr int bound = 3;
    std::mutex mutex;
    std::condition_variable changed;
    int running = 0;
    int mostAtOnce = 0;
    auto previews = std::make_unique<FilePreviews>(
        [&](const QStringList& paths, CancelToken) {
            std::unique_lock lock(mutex);
            mostAtOnce = std::max(mostAtOnce, ++running);
            changed.notify_all();
            // Each drawer waits for the others to join it, so a pool that drew one group at a time
            // (or more than it may) shows in the count rather than in luck with the scheduler.
            changed.wait_for(lock, std::chrono::seconds(2), [&] { return running >= bound || mostAtOnce >= bound; });
            --running;
            if (paths.contains(QStringLiteral("/d/broken.docx"))) {
                throw std::runtime_error("the suite crashed");
            }
            QHash<QString, QByteArray> drawn;
            for (const QString& path : paths) {
                drawn.insert(path, "png of " + path.toUtf8());
            }
            return drawn;
        },
        [this](const QString& brainId, const QList<FilePreviews::Picture>& pictures) {
            for (const FilePreviews::Picture& picture : pictures) {
                written.append({ brainId, picture.path, picture.png });
            }
        },
        1, bound);
    const std::shared_ptr<FilePreviews::Run> run = previews->begin(QStringLiteral("brain-1"), CancelToken());
    run->saved();
    QStringList paths;
    for (int file = 0; file < 11; ++file) {
        paths.append(QStringLiteral("/d/%1.docx").arg(file));
    }
    paths.insert(4, QStringLiteral("/d/broken.docx"));
    for (const QString& path : std::as_const(paths)) {
        run->add(QUuid::createUuid(), path);
    }
    ASSERT_TRUE(processEventsUntil([&] { return previews->pending() == 0; }));
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(mostAtOnce, bound);
    }
    QStringList drawnPaths;
    for (const Written& picture : std::as_const(written)) {
        drawnPaths.append(picture.path);
    }
    paths.removeOne(QStringLiteral("/d/broken.docx"));
    drawnPaths.sort();
    paths.sort();
    EXPECT_EQ(drawnPaths, paths);
}

} // namespace
} // namespace corvane
