#include "AgentTestSupport.h"

#include "agent/tools/ChatContentExporter.h"
#include "platform/PdfDocumentWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace chat_content_exporter_test {

/// A PDF layout that records the Markdown it was given.
class RecordingPdf : public PdfDocumentWriter
{
public:
    mutable QStringList laidOut;
    Result<QByteArray> markdownPdf(const QString& markdown) const override
    {
        laidOut << markdown;
        return QByteArray(QByteArray("%PDF-1.4 ") + markdown.toUtf8());
    }
};

class FixedRewrite : public chat::ExportModel
{
public:
    QStringList prompts;
    QList<ActiveBrain> brains;
    QCoro::Task<Result<QString>> complete(QString prompt, ActiveBrain brain, CancelToken) override
    {
        prompts << prompt;
        brains << brain;
        co_return u"# Rewritten"_s;
    }
};

} // namespace chat_content_exporter_test

TEST(ChatContentExporterTest, TheAgentWritesWithTheChatExportsExportersIntoItsFolder)
{
    QTemporaryDir root;
    chat_content_exporter_test::RecordingPdf pdf;
    chat_content_exporter_test::FixedRewrite model;
    chat::ExportEnvironment environment;
    environment.exportsFolder = root.filePath(u"exports"_s);
    environment.pdf = &pdf;
    environment.model = &model;
    ChatContentExporter exporter(environment);

    QStringList written;
    for (const QString& format : { u"md"_s, u"md"_s, u"TXT"_s, u"pdf"_s, u"docx"_s }) {
        const Result<std::optional<QString>> path
            = async_test::awaitResult(exporter.exportContent(format, u"# Title\nbody"_s, QString(), ActiveBrain()));
        ASSERT_TRUE(path.ok() && path->has_value()) << format.toStdString();
        written << **path;
    }
    const QDir folder(environment.exportsFolder);
    EXPECT_EQ(QSet<QString>(written.begin(), written.end()).size(), 5) << "no export replaces another";
    const QStringList suffixes { u".md"_s, u".md"_s, u".txt"_s, u".pdf"_s, u".docx"_s };
    for (qsizetype i = 0; i < written.size(); ++i) {
        EXPECT_EQ(QFileInfo(written[i]).absolutePath(), folder.absolutePath()) << written[i].toStdString();
        EXPECT_TRUE(written[i].endsWith(suffixes[i])) << written[i].toStdString();
    }
    EXPECT_TRUE(written[1].endsWith(u" (2).md"_s)) << written[1].toStdString();
    QFile md(written[0]);
    ASSERT_TRUE(md.open(QIODevice::ReadOnly));
    EXPECT_EQ(md.readAll(), "# Title\nbody");
    EXPECT_EQ(pdf.laidOut, QStringList { u"# Title\nbody"_s });
    EXPECT_TRUE(model.prompts.isEmpty()) << "no instruction, no model";

    // The run's brain goes with the rewrite, whose text may be that brain's.
    const QUuid brain = QUuid::createUuid();
    const Result<std::optional<QString>> rewritten = async_test::awaitResult(
        exporter.exportContent(u"md"_s, u"long notes"_s, u"Shorten"_s, ActiveBrain(u"Clients"_s, brain)));
    ASSERT_TRUE(rewritten.ok() && rewritten->has_value());
    EXPECT_EQ(model.prompts, QStringList { u"Shorten. Use markdown formatting when required.\n\nlong notes"_s });
    ASSERT_EQ(model.brains.size(), 1);
    EXPECT_EQ(model.brains[0].name, u"Clients");
    EXPECT_EQ(model.brains[0].id, brain);
    QFile rewrittenFile(**rewritten);
    ASSERT_TRUE(rewrittenFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(rewrittenFile.readAll(), "# Rewritten");

    // A format without an exporter and a presentation without a writer are failures, with no file.
    const qsizetype files = folder.entryList(QDir::Files).size();
    for (const QString& format : { u"rtf"_s, u"keynote"_s }) {
        EXPECT_FALSE(async_test::awaitResult(exporter.exportContent(format, u"x"_s, QString(), ActiveBrain())).ok())
            << format.toStdString();
    }
    EXPECT_EQ(folder.entryList(QDir::Files).size(), files);
}

TEST(ChatContentExporterTest, AnUnusableFolderIsAFailure)
{
    QTemporaryDir root;
    QFile blocker(root.filePath(u"file"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    chat::ExportEnvironment environment;
    environment.exportsFolder = root.filePath(u"file/exports"_s);
    ChatContentExporter exporter(environment);
    EXPECT_FALSE(async_test::awaitResult(exporter.exportContent(u"txt"_s, u"x"_s, QString(), ActiveBrain())).ok());
}
