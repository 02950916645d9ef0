#include "AgentTestSupport.h"

#include "agent/tools/FolderContentExporter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

TEST(FolderExporter, WritesTextFormatsAsNewFilesAndRefusesTheRest)
{
    QTemporaryDir root;
    const QString folder = root.filePath(u"Exports"_s);
    QStringList pdfs;
    FolderContentExporter exporter(folder, [&pdfs](const QString& text, const QString& path) {
        pdfs << path;
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) > 0;
    });

    QStringList written;
    for (const QString& format : { u"md"_s, u"md"_s, u"TXT"_s, u"pdf"_s }) {
        const Result<std::optional<QString>> path
            = async_test::awaitResult(exporter.exportContent(format, u"# Title\nbody"_s, QString()));
        ASSERT_TRUE(path.ok() && path->has_value()) << format.toStdString();
        written << **path;
    }
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), 4) << "no export replaces another";
    for (const QString& path : written) {
        EXPECT_TRUE(path.startsWith(folder)) << path.toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "# Title\nbody");
    }
    EXPECT_TRUE(written[2].endsWith(u".txt"_s));
    EXPECT_EQ(pdfs, QStringList { written[3] });

    for (const QString& format : { u"docx"_s, u"keynote"_s }) {
        EXPECT_FALSE(async_test::awaitResult(exporter.exportContent(format, u"x"_s, QString())).ok());
    }
    FolderContentExporter noPdf(folder);
    EXPECT_FALSE(async_test::awaitResult(noPdf.exportContent(u"pdf"_s, u"x"_s, QString())).ok());
}

TEST(FolderExporter, AnUnusableFolderWritesNothing)
{
    QTemporaryDir root;
    QFile blocker(root.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    FolderContentExporter exporter(root.filePath(u"file/Exports"_s));
    const Result<std::optional<QString>> path
        = async_test::awaitResult(exporter.exportContent(u"txt"_s, u"x"_s, QString()));
    ASSERT_TRUE(path.ok());
    EXPECT_FALSE(path->has_value());
}
