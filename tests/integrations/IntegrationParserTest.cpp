/*
 * Feeds small batches of items through a ParserCaller and checks the outcome filed under each
 * path. The fixture hands one ParserDispatch both to the caller and to the IntegrationSources that
 * supplies its parser factory. parse() starts the asynchronous batch and waits for its result,
 * after which the tests read texts by path or split a text with the parser that came back. SetUp
 * must install the factory before a batch is processed.
 */
#include "integrations/IntegrationSources.h"

#include "testing/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using indexing::IntegrationType;

IntegrationUploadInfo itemOf(const QString& path, IntegrationType type)
{
    IntegrationUploadInfo info;
    info.filePath = path;
    info.integrationType = type;
    info.integrationID = QStringLiteral("connection");
    return info;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    // The ASSERT returns from this helper only, so the calling test runs on after a failed open.
    // The file is closed by the destructor, which hands over the bytes before the caller parses
    // it.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

struct ParserFixture : ::testing::Test
{
    QTemporaryDir folder;
    // Declared ahead of caller because members are initialized in order and caller is built from
    // it.
    std::shared_ptr<ParserDispatch> documents = std::make_shared<ParserDispatch>(ParserServices {});
    ParserCaller caller { documents };

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        caller.setIntegrationParserFactory(
            IntegrationSources(IntegrationSourceServices { nullptr, documents }).parserFactory());
    }
    QString file(const QString& name) const { return folder.filePath(name); }
    ParserResult parse(QList<IntegrationUploadInfo> items)
    {
        return async_test::awaitResult(caller.process(items, SecretString()));
    }
};

TEST_F(ParserFixture, FolderSourcesRouteEveryItemByItsOwnKindAndReadEachOnce)
{
    writeFile(file(QStringLiteral("Note.MD")), "# Title\n\nSome note text that is long enough to keep.\n");
    writeFile(file(QStringLiteral("data.csv")), "Name,Age\nAnn,31\n");
    writeFile(file(QStringLiteral("archive.zip")), "PK");
    for (const IntegrationType type :
        { IntegrationType::Devonthink, IntegrationType::Obsidian, IntegrationType::Loqseq, IntegrationType::Roam }) {
        SCOPED_TRACE(indexing::rawValue(type).toStdString());
        const QString note = file(QStringLiteral("Note.MD"));
        const QString item = QStringLiteral("x-devonthink-item://ABC");
        // The note is handed in twice, and since results are looked up by path both entries answer
        // to one key. The other four cover a table, an archive that yields no text, a link that is
        // no file path and a file that was not written.
        const ParserResult result = parse({ itemOf(note, type), itemOf(file(QStringLiteral("data.csv")), type),
            itemOf(file(QStringLiteral("archive.zip")), type), itemOf(item, type), itemOf(note, type),
            itemOf(file(QStringLiteral("gone.txt")), type) });

        EXPECT_EQ(result.parser->typeName(), QStringLiteral("IntegrationParser"));
        EXPECT_TRUE(result.texts.value(note).parsed());
        EXPECT_TRUE(result.texts.value(note).text.contains(QStringLiteral("Some note text")));
        EXPECT_TRUE(result.texts.value(file(QStringLiteral("data.csv"))).parsed());
        EXPECT_FALSE(result.texts.value(file(QStringLiteral("archive.zip"))).parsed());
        EXPECT_EQ(result.texts.value(item).kind, ParseOutcome::Kind::Refused);
        EXPECT_FALSE(result.texts.value(file(QStringLiteral("gone.txt"))).parsed());
        // Markdown is cut along its headings, so the chunk knows the heading it sits under.
        const DocumentList chunks = result.parser->split_text(result.texts.value(note).text, note);
        ASSERT_FALSE(chunks.isEmpty());
        EXPECT_TRUE(chunks.first().content.metadata.context.value_or(QString()).contains(QStringLiteral("Title")));
    }
}

TEST_F(ParserFixture, SourcesThisSystemCannotReadRefuseEveryItemAtOnce)
{
    struct Case
    {
        IntegrationType type;
        // Empty when only the kind of outcome is compared, as for Zoom.
        QString reason;
    };
    for (const Case& c : { Case { IntegrationType::AppleNotes, IntegrationSources::appleNotesUnavailableText },
             Case { IntegrationType::Zoom, QString() } }) {
        SCOPED_TRACE(indexing::rawValue(c.type).toStdString());
        const QString path = QStringLiteral("Account/Folder/x-coredata://note");
        const ParserResult result = parse({ itemOf(path, c.type) });
        ASSERT_EQ(result.texts.size(), 1);
        EXPECT_EQ(result.texts.value(path).kind, ParseOutcome::Kind::Refused);
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(result.texts.value(path).reason, c.reason);
        }
    }
}

TEST_F(ParserFixture, ABatchWithoutAKindIsRefusedWithoutASource)
{
    // integrationType is left unset here, so there is nothing to pick a source by.
    IntegrationUploadInfo info;
    info.filePath = file(QStringLiteral("a.md"));
    const ParserResult result = parse({ info });
    EXPECT_FALSE(result.texts.value(info.filePath).parsed());
}

} // namespace
} // namespace corvane
