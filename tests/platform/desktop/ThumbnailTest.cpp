/*
 * Checks ImageFileThumbnails against pictures, PDFs, text files and office documents that the
 * tests write into a temporary folder, judging the returned image by its size, its pixels or its
 * absence. Tests that need the real office suite use the fixture's thumbnailer. Those about
 * missing, stuck or parallel suites build their own around a path or a shell script that takes the
 * suite's place. Such scripts run as separate processes, so they report back through files in the
 * folder, which the test reads once the conversion has returned.
 */
#include "platform/desktop/Thumbnail.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

#include <gtest/gtest.h>

#include <thread>

namespace corvane {
namespace {

const QSize previewBox(240, 300);

// GoogleTest builds a new fixture for each test, so file names may repeat between tests and the
// count of suite starts begins afresh.
class ImageFileThumbnailsTest : public ::testing::Test
{
protected:
    QString path(const QString& name) const { return folder.filePath(name); }

    QString writeImage(const QString& name, QSize size, const char* format)
    {
        // RGB32 has no alpha channel, so the same image can be saved as PNG, JPEG or BMP.
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, format));
        return file;
    }

    QString writeBytes(const QString& name, const QByteArray& bytes)
    {
        // The file is closed, and with that flushed, when this object goes out of scope on return.
        // Callers depend on it, as they have the file read or executed right away.
        QFile file(path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }

    QTemporaryDir folder;
    ImageFileThumbnails thumbnails;
};

// The smaller of the two ratios between box and picture decides the scale. For 2000x1000 they are
// 240/2000 = 0.12 and 300/1000 = 0.3, so 0.12 gives 240x120. For 1000x5000 they are 0.24 and 0.06,
// so 0.06 gives 60x300. At 50x20 both ratios are above 1, and the picture keeps its size.
TEST_F(ImageFileThumbnailsTest, PicturesFitTheBoxKeepingTheirShapeAndAreNeverEnlarged)
{
    struct Case
    {
        const char* name;
        QSize source;
        const char* format;
        QSize expected;
    };
    const Case cases[] = {
        { "wide.png", { 2000, 1000 }, "PNG", { 240, 120 } },
        { "tall.jpg", { 1000, 5000 }, "JPEG", { 60, 300 } },
        { "exact.png", { 240, 300 }, "PNG", { 240, 300 } },
        { "small.bmp", { 50, 20 }, "BMP", { 50, 20 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image
            = thumbnails.thumbnail(writeImage(QString::fromUtf8(c.name), c.source, c.format), previewBox);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.expected);
    }
}

TEST_F(ImageFileThumbnailsTest, PdfFirstPageFillsTheBox)
{
    const QString file = path(QStringLiteral("doc.pdf"));
    {
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF());
        // At 72 dots per inch one painter unit is one PDF point, which lets the rectangle below be
        // given in points.
        writer.setResolution(72);
        // Declared after the writer and so destroyed before it: painting ends first, and the PDF
        // is complete when the block closes, before the thumbnail is asked for.
        QPainter painter(&writer);
        // The upper left half of the page's width (A4 is 595 points wide).
        painter.fillRect(QRect(0, 0, 300, 300), Qt::red);
    }
    const QImage image = thumbnails.thumbnail(file, previewBox);
    ASSERT_FALSE(image.isNull());
    // A4 is taller than the box's shape: the height decides.
    EXPECT_LE(image.width(), previewBox.width());
    // One pixel of slack allows for rounding. A4 is 595x842 points, so the scale is 300/842, about
    // 0.356, and the page comes out about 212 pixels wide.
    EXPECT_GE(image.height(), previewBox.height() - 1);
    EXPECT_LE(image.height(), previewBox.height());
    // The painted corner shows: the page was rendered, not just sized.
    const QColor corner = image.pixelColor(10, 10);
    // White is as red as the painted corner, so green tells them apart: low inside the rectangle,
    // which reaches to about pixel 107, and high at the opposite corner.
    const QColor far = image.pixelColor(image.width() - 10, image.height() - 10);
    EXPECT_GT(corner.red(), 200);
    EXPECT_LT(corner.green(), 60);
    EXPECT_GT(far.green(), 200) << "the rest of the page stays white";
}

TEST_F(ImageFileThumbnailsTest, FilesWithoutAPictureGiveNothing)
{
    QByteArray truncatedPng;
    {
        QFile whole(writeImage(QStringLiteral("whole.png"), { 300, 300 }, "PNG"));
        ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
        // A PNG's signature and header take its first 33 bytes, so 60 bytes still announce a
        // 300x300 picture whose pixel data is cut off.
        truncatedPng = whole.read(60);
    }
    const QString inputs[] = {
        writeBytes(QStringLiteral("truncated.png"), truncatedPng),
        writeBytes(QStringLiteral("noise.jpg"), QByteArray(4096, '\x5a')),
        writeBytes(QStringLiteral("broken.pdf"), QByteArray("%PDF-1.7\nnot really a document")),
        writeBytes(QStringLiteral("notes.txt"), QByteArray("plain words")),
        writeBytes(QStringLiteral("empty.png"), QByteArray()),
        path(QStringLiteral("missing.png")),
        folder.path(),
    };
    for (const QString& input : inputs) {
        SCOPED_TRACE(input.toStdString());
        EXPECT_TRUE(thumbnails.thumbnail(input, previewBox).isNull());
    }
    // The picture itself is readable here, so only the box can be the reason for an empty result.
    // A default QSize is -1 by -1, which counts as empty.
    EXPECT_TRUE(thumbnails.thumbnail(writeImage(QStringLiteral("ok.png"), { 10, 10 }, "PNG"), QSize()).isNull())
        << "an empty box has no picture";
}

TEST_F(ImageFileThumbnailsTest, AFileNamedAsTextHasNoPictureWhateverItHoldsWhileOtherNamesAreStillRead)
{
    QByteArray png;
    {
        QFile picture(writeImage(QStringLiteral("source.png"), { 40, 20 }, "PNG"));
        ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
        png = picture.readAll();
    }
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">)"
                           R"(<rect width="40" height="20" fill="red"/></svg>)";
    struct Case
    {
        const char* name;
        QByteArray bytes;
        bool pictured;
    };
    const Case cases[] = {
        // What the indexing reads as text: notes, tables, pages, code. Their bytes are never sniffed.
        { "diagram.md", png, false },
        { "table.csv", png, false },
        { "page.html", png, false },
        { "snippet.cpp", png, false },
        { "inline.txt", svg, false },
        // An image under any other name is read by its contents, as before.
        { "photo", png, true },
        { "photo.jpg", png, true },
        { "photo.bin", png, true },
        { "drawing.svg", svg, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage image = thumbnails.thumbnail(writeBytes(QString::fromUtf8(c.name), c.bytes), previewBox);
        EXPECT_EQ(!image.isNull(), c.pictured);
        // The size is checked only if there is an image, so a missing one is reported once. 40x20
        // fits the box and comes back unscaled.
        if (c.pictured && !image.isNull()) {
            EXPECT_EQ(image.size(), QSize(40, 20));
        }
    }
}

/// An OpenDocument text of several pages of words.
QString writeOpenDocumentText(const QString& path)
{
    QTextDocument document;
    QTextCursor cursor(&document);
    for (int line = 0; line < 200; ++line) {
        cursor.insertText(QStringLiteral("The door code is 4711, line %1.\n").arg(line));
    }
    // The format is named outright, so it does not depend on the suffix of the path.
    QTextDocumentWriter writer(path, "ODF");
    return writer.write(&document) ? path : QString();
}

TEST_F(ImageFileThumbnailsTest, AnOfficeDocumentShowsItsFirstPageThroughTheOfficeSuite)
{
    ASSERT_FALSE(ImageFileThumbnails::installedOfficeSuite().isEmpty())
        << "the office suite is one of the packages the project installs";
    // A name that starts like an option is still read as the document it names.
    const QString written = writeOpenDocumentText(path(QStringLiteral("--infilter=notes.odt")));
    ASSERT_FALSE(written.isEmpty());
    const QImage page = thumbnails.thumbnail(written, previewBox);
    ASSERT_FALSE(page.isNull());
    EXPECT_LE(page.width(), previewBox.width());
    EXPECT_LE(page.height(), previewBox.height());
    EXPECT_LT(page.width(), page.height()) << "a page is taller than it is wide";
    // The page's lines of words are drawn; its right margin stays white.
    int dark = 0;
    // The two checks need each other: a blank page would pass the margin check alone, and a page
    // dark all over would pass the count alone.
    for (int x = 0; x < page.width(); ++x) {
        for (int y = 0; y < page.height(); ++y) {
            dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 150) << "the first page's words are not in the picture";
    for (int y = 0; y < page.height(); y += 10) {
        EXPECT_GT(qGray(page.pixel(page.width() - 3, y)), 200) << y;
    }
}

TEST_F(ImageFileThumbnailsTest, WithoutAnOfficeSuiteOrOneThatAnswersInTimeThereIsNoPicture)
{
    const QString document = writeOpenDocumentText(path(QStringLiteral("notes.odt")));
    ASSERT_FALSE(document.isEmpty());
    ImageFileThumbnails none { QString() };
    EXPECT_TRUE(none.thumbnail(document, previewBox).isNull());
    ImageFileThumbnails absent { path(QStringLiteral("no-such-office")) };
    EXPECT_TRUE(absent.thumbnail(document, previewBox).isNull());
    // A suite that never answers is given up at its time limit.
    const QString stuck = writeBytes(QStringLiteral("stuck-office"), QByteArray("#!/bin/sh\nsleep 30\n"));
    // The script needs both rights: execute for it to be started, and read because the shell opens
    // the file itself.
    QFile::setPermissions(stuck, QFile::ReadOwner | QFile::ExeOwner);
    ImageFileThumbnails slow { stuck, std::chrono::milliseconds(300) };
    EXPECT_TRUE(slow.thumbnail(document, previewBox).isNull());
}

// A folder of documents pays the office suite's start once, and two documents that would draw
// to one picture name each get their own picture.
TEST_F(ImageFileThumbnailsTest, DocumentsAskedTogetherShareOneStartOfTheOfficeSuite)
{
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("other"))));
    // Both files called a.odt would be drawn to a.png, so they cannot share an output folder and
    // need two starts. The photo is read directly and adds none.
    const QStringList documents { writeOpenDocumentText(path(QStringLiteral("a.odt"))),
        writeOpenDocumentText(path(QStringLiteral("b.odt"))),
        writeOpenDocumentText(path(QStringLiteral("other/a.odt"))),
        writeImage(QStringLiteral("photo.png"), { 30, 20 }, "PNG") };
    for (const QString& document : documents) {
        ASSERT_FALSE(document.isEmpty());
    }
    const QHash<QString, QImage> pictures = thumbnails.thumbnails(documents, previewBox, CancelToken());
    EXPECT_EQ(thumbnails.officeStarts(), 2) << "one start for a.odt and b.odt, one more for the other a.odt";
    for (const QString& document : documents) {
        SCOPED_TRACE(document.toStdString());
        EXPECT_FALSE(pictures.value(document).isNull());
    }
    EXPECT_EQ(pictures.value(documents.last()).size(), QSize(30, 20));
}

// Stopping a conversion ends the office suite at once rather than at its time limit.
TEST_F(ImageFileThumbnailsTest, AStoppedConversionEndsTheOfficeSuite)
{
    const QString document = writeOpenDocumentText(path(QStringLiteral("notes.odt")));
    const QString pidFile = path(QStringLiteral("suite.pid"));
    // The shell writes its own process id and then becomes the sleep through exec, keeping that
    // id. Without exec the sleep would be a child under another id, and the check at the end would
    // miss it.
    const QString stuck = writeBytes(
        QStringLiteral("stuck-office"), QByteArray("#!/bin/sh\necho $$ > '") + pidFile.toUtf8() + "'\nexec sleep 60\n");
    QFile::setPermissions(stuck, QFile::ReadOwner | QFile::ExeOwner);
    // The limit is longer than the script's 60 seconds, so it cannot be what ends the suite.
    ImageFileThumbnails slow { stuck, std::chrono::seconds(120) };
    CancelToken stop;
    // Waiting for the script's file makes the stop arrive while the suite is running, not before
    // it has started.
    std::thread stopper([&stop, pidFile] {
        while (!QFileInfo::exists(pidFile)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        stop.cancel();
    });
    EXPECT_TRUE(slow.thumbnails({ document }, previewBox, stop).isEmpty());
    stopper.join();
    QFile written(pidFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray pid = written.readAll().trimmed();
    ASSERT_FALSE(pid.isEmpty());
    // Linux keeps this entry for an ended process until its parent has waited for it, so the suite
    // must be both ended and collected by the time thumbnails() returns.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/proc/") + QString::fromLatin1(pid) + QStringLiteral("/cmdline")))
        << "the suite was left running";
}

// Documents asked for from several threads are drawn by starts of the suite side by side, no more
// at once than allowed, and never two on one profile (a running suite locks its own).
TEST_F(ImageFileThumbnailsTest, ConversionsRunSideBySideUpToTheirBoundEachOnAProfileOfItsOwn)
{
    constexpr int bound = 2;
    const QString state = path(QStringLiteral("state"));
    ASSERT_TRUE(QDir().mkpath(state));
    const QString picture = writeImage(QStringLiteral("page.png"), { 40, 50 }, "PNG");
    // The suite waits for another start to join it, then notes how many run and whether its
    // profile was already in use, and draws a page for each document.
    const QByteArray script = "#!/bin/sh\n"
                              "dir='"
        + state.toUtf8()
        + "'\n"
          "touch \"$dir/running.$$\"\n"
          "for i in $(seq 60); do\n"
          "  [ \"$(ls \"$dir\" | grep -c '^running')\" -ge 2 ] && break\n"
          "  sleep 0.05\n"
          "done\n"
          "lock=\"$dir/lock.$(echo \"$1\" | md5sum | cut -c1-12)\"\n"
          "mkdir \"$lock\" 2>/dev/null || echo shared >> \"$dir/log\"\n"
          "ls \"$dir\" | grep -c '^running' >> \"$dir/log\"\n"
          "prev=\n"
          "for a in \"$@\"; do [ \"$prev\" = --outdir ] && out=\"$a\"; prev=\"$a\"; done\n"
          "for a in \"$@\"; do case \"$a\" in *.odt) cp '"
        + picture.toUtf8()
        + "' \"$out/$(basename \"$a\" .odt).png\";; esac; done\n"
          "sleep 0.2\n"
          "rmdir \"$lock\" 2>/dev/null\n"
          "rm \"$dir/running.$$\"\n";
    // The script takes its first argument as the profile and makes a folder named after that
    // argument's hash. mkdir fails if the folder exists, so a second running suite with the same
    // profile logs "shared". Each start waits up to 60 x 0.05 = 3 seconds for a partner, so that
    // an overlap is seen even if threads start unevenly.
    const QString suite = writeBytes(QStringLiteral("office"), script);
    QFile::setPermissions(suite, QFile::ReadOwner | QFile::ExeOwner);
    ImageFileThumbnails office { suite, std::chrono::seconds(30), bound };
    QStringList documents;
    for (const char* name : { "one.odt", "two.odt", "three.odt", "four.odt" }) {
        documents.append(writeBytes(QString::fromLatin1(name), "not read by the scripted suite"));
    }
    // Sized before the threads start: each writes only its own element and nothing is reallocated,
    // so no lock is needed.
    std::vector<QImage> pictures(documents.size());
    std::vector<std::thread> askers;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        // The index is captured by value, since the loop goes on changing it while the threads
        // run.
        askers.emplace_back([&, i] { pictures[i] = office.thumbnail(documents.at(i), previewBox); });
    }
    for (std::thread& asker : askers) {
        asker.join();
    }
    for (const QImage& page : pictures) {
        EXPECT_EQ(page.size(), QSize(40, 50));
    }
    // Each thread makes a separate request for one document, so there are four starts, unlike
    // documents passed together in one call.
    EXPECT_EQ(office.officeStarts(), 4);
    QFile log(state + QStringLiteral("/log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = log.readAll().trimmed().split('\n');
    EXPECT_FALSE(lines.contains("shared")) << "two running suites were given one profile";
    int most = 0;
    for (const QByteArray& line : lines) {
        // A "shared" line converts to 0 and does not affect the maximum.
        most = std::max(most, line.toInt());
    }
    // Equality checks both sides: 3 would mean the bound was exceeded, 1 that conversions never
    // overlapped.
    EXPECT_EQ(most, bound);
}

} // namespace
} // namespace corvane
