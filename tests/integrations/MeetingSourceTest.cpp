/*
 * Runs meeting files through the Zoom source with a scripted chat model and checks the texts and
 * the summary files that come out. MeetingFixture writes transcripts into a temporary home,
 * services() wires in the model, the output folder, the gate and a fixed date, and fetch() builds
 * the source through IntegrationSources and waits for it. The model records its calls in a
 * ModelLog shared with the fixture, so a test can inspect after a fetch what was asked, for which
 * brain and how many calls overlapped.
 */
#include "integrations/meetings/MeetingSource.h"
#include "integrations/IntegrationSources.h"

#include "testing/AsyncTestSupport.h"
#include "text/FileUtilities.h"

#include <QCoro/QCoroTimer>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane::meeting_source_test {

using indexing::IntegrationType;

/// What the chat model was asked, and how many summaries it wrote at once at most.
struct ModelLog
{
    std::vector<std::pair<QString, QString>> asked;
    /// The brain each summary was asked for, as "name id".
    QStringList brains;
    // These counters are plain ints, so the answers must run on one thread; overlap comes from
    // coroutines suspended at their wait.
    int inFlight = 0;
    int mostInFlight = 0;
};

// The "model": answers after a short wait, failing for transcripts that say so.
QCoro::Task<Result<QString>> answer(std::shared_ptr<ModelLog> log, QString instructions, QString transcript)
{
    // The arguments are taken by value, so they live in the coroutine frame across the wait. The
    // call is logged before it can fail, which is why failed summaries count in asked too.
    log->asked.emplace_back(instructions, transcript);
    log->mostInFlight = std::max(log->mostInFlight, ++log->inFlight);
    QTimer timer;
    timer.setSingleShot(true);
    // Suspending here is what lets another call begin; without the wait inFlight would go back to
    // 0 before the next one and the peak would stay at 1.
    timer.start(20);
    co_await timer;
    --log->inFlight;
    if (transcript.contains(u"MODEL FAILS")) {
        co_return Failure(AppError(QStringLiteral("http"), 6, QStringLiteral("The service is overloaded.")));
    }
    // Only the transcript's first line goes into the summary, which is enough for a test to tell
    // whose summary it got.
    co_return QString(QStringLiteral("# Weekly sync - Zoom Meeting Summary [2026-03-05]\n\n## Main Discussion Topics\n")
        + transcript.section(u'\n', 0, 0));
}

struct MeetingFixture : ::testing::Test
{
    QTemporaryDir home;
    std::shared_ptr<ModelLog> log = std::make_shared<ModelLog>();
    const QUuid brainId = QUuid::createUuid();
    std::shared_ptr<ParserDispatch> documents = std::make_shared<ParserDispatch>(ParserServices {});

    QString brains() const { return home.filePath(QStringLiteral("Brains")); }
    QString write(const QString& relative, const QByteArray& text)
    {
        const QString path = home.filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    MeetingSummaryServices services(int gate = 2)
    {
        MeetingSummaryServices meetings;
        // Copied to a local so the lambda shares ownership of the log and does not capture the
        // fixture.
        std::shared_ptr<ModelLog> model = log;
        meetings.summarize = [model](QString instructions, QString transcript, ActiveBrain brain) {
            model->brains << brain.name + u' ' + (brain.id ? brain.id->toString(QUuid::WithoutBraces) : QString());
            return answer(model, std::move(instructions), std::move(transcript));
        };
        meetings.brainsDirectory = [folder = brains()] {
            return folder;
        };
        meetings.gate = std::make_shared<AsyncSemaphore>(gate);
        // A fixed day keeps the instructions predictable: they must contain 2026-03-05.
        meetings.today = [] {
            return QDate(2026, 3, 5);
        };
        return meetings;
    }
    ParsedTexts fetch(const QStringList& paths, MeetingSummaryServices meetings)
    {
        QList<IntegrationUploadInfo> items;
        for (const QString& path : paths) {
            IntegrationUploadInfo item;
            item.filePath = path;
            item.integrationType = IntegrationType::Zoom;
            items.append(item);
        }
        // Through the program's routing, as the indexing reaches it.
        IntegrationSourceServices sources { nullptr, documents };
        sources.meetings = std::move(meetings);
        // Kept in a local until awaitResult returns, so the source outlives the coroutine that
        // fetches from it.
        std::shared_ptr<IntegrationSource> source
            = IntegrationSources(std::move(sources))
                  .make(IntegrationType::Zoom, SecretString(), QStringLiteral("z"),
                      ActiveBrain { QStringLiteral("orionnotes"), brainId });
        EXPECT_EQ(source->typeName(), QStringLiteral("ZoomParser"));
        return async_test::awaitResult(source->fetchItems(items));
    }
    static QString readAll(const QString& path)
    {
        QFile file(path);
        // An unreadable file gives an empty string, so comparing it with a non-empty summary
        // fails.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

TEST_F(MeetingFixture, EachTranscriptIsSummarizedOnceKeptUnderItsMeetingAndIndexedAsTheSummary)
{
    // Two meetings in folders of one name under different parents, and a transcript with its
    // recording's name beside it.
    const QString weekly = write(QStringLiteral("Zoom/Weekly sync.2024/transcript.txt"),
        "Ana: the Orion launch moves to March 3.\nBo: I'll book Lisbon.\n");
    const QString other
        = write(QStringLiteral("Old/Weekly sync.2024/transcript.txt"), "Cy: the budget is forty thousand euros.\n");

    // Three paths but two files: weekly appears twice and yields one text and one model call.
    const ParsedTexts texts = fetch({ weekly, other, weekly }, services());

    ASSERT_EQ(texts.size(), 2);
    ASSERT_EQ(log->asked.size(), 2u) << "each file once, however often it is handed in";
    // Each transcript leaves under the setting of the brain it is indexed for.
    const QString brain = QStringLiteral("orionnotes ") + brainId.toString(QUuid::WithoutBraces);
    EXPECT_EQ(log->brains, (QStringList { brain, brain }));
    for (const auto& [instructions, transcript] : log->asked) {
        EXPECT_EQ(instructions, MeetingSource::instructions(QDate(2026, 3, 5)));
        EXPECT_FALSE(instructions.contains(transcript.left(20))) << "the transcript travels once, as the message";
    }
    EXPECT_TRUE(log->asked[0].first.contains(QStringLiteral("Today's date is 2026-03-05.")));
    EXPECT_TRUE(log->asked[0].first.startsWith(u"Please analyze the following Zoom meeting transcript"));
    for (const QString& path : { weekly, other }) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(texts.value(path).parsed()) << texts.value(path).reason.toStdString();
        const QString summary = generateZoomFilePath(path, brains());
        // Both meetings share this beginning and the ending below, so the inequality after the
        // loop can only come from what stands between them. The folder name keeps its ".2024", and
        // ".md" is added after the transcript's own suffix.
        EXPECT_TRUE(summary.startsWith(brains() + QStringLiteral("/CorvaneZoomFiles/Weekly sync.2024/")));
        EXPECT_TRUE(summary.endsWith(u"/transcript.txt.md"));
        EXPECT_EQ(readAll(summary), texts.value(path).text) << "the brain indexes what the summary file holds";
    }
    EXPECT_NE(generateZoomFilePath(weekly, brains()), generateZoomFilePath(other, brains()));
    EXPECT_TRUE(texts.value(weekly).text.contains(u"Orion launch moves"));
}

TEST_F(MeetingFixture, AFileThatCannotBeReadTranscribedOrSummarizedFailsOnItsOwnAndLeavesNoSummary)
{
    struct Case
    {
        QString path;
        ParseOutcome::Kind kind;
        // Left empty where the wording is not compared.
        QString reason;
    };
    const QString good = write(QStringLiteral("Zoom/Standup/good.txt"), "Ana: the launch is on March 3.\n");
    const QString failing = write(QStringLiteral("Zoom/Standup/failing.txt"), "Bo: MODEL FAILS here.\n");
    // No speech recognizer on this machine's parsers: the recording's transcription fails.
    const QString recording = write(QStringLiteral("Zoom/Standup/audio.m4a"), QByteArray(64, '\0'));
    const QString slides = write(QStringLiteral("Zoom/Standup/slides.pdf"), "%PDF-1.4");
    // Blank text counts as nothing to summarize: it fails before the model is asked.
    const QString empty = write(QStringLiteral("Zoom/Standup/empty.txt"), "   \n");
    const QString gone = home.filePath(QStringLiteral("Zoom/Standup/gone.txt"));
    const QString link = QStringLiteral("https://zoom.example/rec/1");
    // A file of a kind the source takes ends as Failed when a step goes wrong; the PDF and the
    // link are Refused because of what they are. One bad item must not disturb the good one.
    const std::vector<Case> cases { { good, ParseOutcome::Kind::Parsed, {} },
        { failing, ParseOutcome::Kind::Failed, QStringLiteral("The service is overloaded.") },
        { recording, ParseOutcome::Kind::Failed, {} }, { slides, ParseOutcome::Kind::Refused, {} },
        { empty, ParseOutcome::Kind::Failed, {} }, { gone, ParseOutcome::Kind::Failed, {} },
        { link, ParseOutcome::Kind::Refused, {} } };
    QStringList paths;
    for (const Case& c : cases) {
        paths.append(c.path);
    }

    const ParsedTexts texts = fetch(paths, services());

    ASSERT_EQ(texts.size(), qsizetype(cases.size()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(texts.value(c.path).kind, c.kind) << texts.value(c.path).reason.toStdString();
        if (!c.reason.isEmpty()) {
            EXPECT_EQ(texts.value(c.path).reason, c.reason);
        }
        if (c.kind != ParseOutcome::Kind::Parsed) {
            EXPECT_TRUE(texts.value(c.path).text.isEmpty()) << "no failure becomes content";
            EXPECT_FALSE(QFileInfo::exists(generateZoomFilePath(c.path, brains())));
        }
    }
    // good.txt and failing.txt account for the two calls; the other five stop earlier.
    ASSERT_EQ(log->asked.size(), 2u) << "only the texts that were read go to the model";
}

TEST_F(MeetingFixture, SummariesAreAskedForNoMoreThanTheGateAllowsAtOnce)
{
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        paths.append(write(QStringLiteral("Zoom/Day %1/transcript.txt").arg(i), "Ana: point " + QByteArray::number(i)));
    }
    const ParsedTexts texts = fetch(paths, services(2));
    ASSERT_EQ(log->asked.size(), 6u);
    // An exact match checks both sides: 3 would mean the gate lets too many through, 1 that the
    // summaries run one after another.
    EXPECT_EQ(log->mostInFlight, 2) << "side by side, but never more than two";
    for (const QString& path : std::as_const(paths)) {
        EXPECT_TRUE(texts.value(path).parsed());
    }
}

TEST_F(MeetingFixture, WithoutAChatModelEveryMeetingFailsWithoutWritingAnything)
{
    const QString weekly = write(QStringLiteral("Zoom/Weekly/transcript.txt"), "Ana: the launch is on March 3.\n");
    MeetingSummaryServices none = services();
    // An empty std::function stands for having no model. Calling it would throw, so the source has
    // to notice this beforehand and report Failed.
    none.summarize = nullptr;
    const ParsedTexts texts = fetch({ weekly }, none);
    EXPECT_EQ(texts.value(weekly).kind, ParseOutcome::Kind::Failed);
    // Not even the parent folder for summaries may be created.
    EXPECT_FALSE(QDir(brains()).exists(QStringLiteral("CorvaneZoomFiles")));
}

} // namespace corvane::meeting_source_test
