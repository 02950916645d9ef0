#include "ingest/ParserDispatch.h"
#include "platform/SpeechTranscription.h"
#include "platform/desktop/TextRecognition.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace corvane::golden_files_test {

/// The fixture folder: every file but the ".expected" ones is parsed and its outcome compared with
/// "<file>.expected". Run with CORVANE_UPDATE_GOLDEN=1 to rewrite them, then read the diff.
QString fixtureDir()
{
    return QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures");
}

QString render(const ParseOutcome& outcome)
{
    if (outcome.parsed()) {
        return outcome.text;
    }
    return describeKind(outcome.kind) + QStringLiteral(": ") + outcome.reason + u'\n';
}

TEST(GoldenFilesTest, EveryFormatReadsAsItsExpectedText)
{
    ParserServices services;
    services.recognizer = std::make_shared<TesseractRecognizer>();
    services.speech = std::make_shared<UnavailableSpeechTranscriber>();
    services.scheduler = std::make_shared<ParseScheduler>();
    const ParserDispatch dispatch(services);
    const bool update = qEnvironmentVariableIntValue("CORVANE_UPDATE_GOLDEN") == 1;
    const QDir dir(fixtureDir());
    const QStringList names = dir.entryList(QDir::Files, QDir::Name);
    int compared = 0;
    for (const QString& name : names) {
        if (name.endsWith(u".expected")) {
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        const QString actual = render(dispatch.parseFile(dir.filePath(name)));
        QFile expectedFile(dir.filePath(name + QStringLiteral(".expected")));
        if (update) {
            ASSERT_TRUE(expectedFile.open(QIODevice::WriteOnly));
            expectedFile.write(actual.toUtf8());
            continue;
        }
        ASSERT_TRUE(expectedFile.open(QIODevice::ReadOnly)) << "no expected text for this fixture";
        EXPECT_EQ(actual.toStdString(), QString::fromUtf8(expectedFile.readAll()).toStdString());
        ++compared;
    }
    // Every format of the dispatch but old Word documents and recordings, which have tests of their own.
    EXPECT_TRUE(update || compared >= 19) << compared;
}

} // namespace corvane::golden_files_test
