#include "integrations/meetings/MeetingSource.h"

#include "foundation/DebugLog.h"
#include "text/FileUtilities.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace corvane {

namespace {

// Params by value: the summaries run side by side, each outliving the loop that started it.
QCoro::Task<ParseOutcome> summarizeMeeting(
    MeetingSummaryServices services, QString path, QString transcript, ActiveBrain brain)
{
    if (!services.summarize || !services.brainsDirectory) {
        co_return ParseOutcome::failed(QStringLiteral("Meeting summaries are not available."));
    }
    const QString base = QDir::cleanPath(services.brainsDirectory() + QStringLiteral("/CorvaneZoomFiles"));
    const QString target = generateZoomFilePath(path, services.brainsDirectory());
    if (!target.startsWith(base + u'/')) {
        co_return ParseOutcome::refused(QStringLiteral("This meeting's summary would be kept outside its folder."));
    }
    const QDate today = services.today ? services.today() : QDate::currentDate();
    std::shared_ptr<AsyncSemaphore> gate = services.gate;
    AsyncSemaphore::Permit permit;
    if (gate) {
        auto waiting = AsyncSemaphore::permit(gate);
        permit = co_await std::move(waiting);
    }
    auto asking = services.summarize(MeetingSource::instructions(today), std::move(transcript), std::move(brain));
    const Result<QString> summary = co_await std::move(asking);
    permit.release();
    if (!summary) {
        print("Meeting summary failed: ", summary.error().domain(), summary.error().code());
        co_return ParseOutcome::failed(summary.error().message());
    }
    if (summary->trimmed().isEmpty()) {
        co_return ParseOutcome::failed(QStringLiteral("The model gave no summary for this meeting."));
    }
    QSaveFile file(target);
    const bool saved = QDir().mkpath(QFileInfo(target).absolutePath()) && file.open(QIODevice::WriteOnly)
        && file.write(summary->toUtf8()) >= 0 && file.commit();
    if (!saved) {
        // The brain opens a meeting's summary from this file: without it the text is not indexed.
        co_return ParseOutcome::failed(QStringLiteral("The meeting's summary could not be saved."));
    }
    co_return ParseOutcome::fromText(*summary);
}

bool isMeetingFile(FileFormat format)
{
    return format == FileFormat::PlainText || format == FileFormat::Audio;
}

} // namespace

MeetingSource::MeetingSource(
    std::shared_ptr<ParserDispatch> parsers, MeetingSummaryServices services, ActiveBrain brain)
    : m_parsers(std::move(parsers))
    , m_services(std::move(services))
    , m_brain(std::move(brain))
{ }

QCoro::Task<bool> MeetingSource::authenticate()
{
    co_return true;
}

QString MeetingSource::instructions(QDate today)
{
    return QStringLiteral("Please analyze the following Zoom meeting transcript and format it according to this "
                          "exact structure:\n\n")
        + QStringLiteral("# {Meeting Name} - Zoom Meeting Summary []\n\n")
        + QStringLiteral("## Main Discussion Topics\n(Extract the main topic from the conversation)\n\n")
        + QStringLiteral("### {Speaker Name}\n- Consolidate all points made by this speaker throughout the meeting "
                         "under this single heading.\n- Each point should be a separate bullet point.\n\n")
              .repeated(2)
        + QStringLiteral("## Action Items\n- List all action items mentioned\n- Include who is responsible if "
                         "mentioned\n- Include deadlines if mentioned\n\n")
        + QStringLiteral("Rules:\n1. Extract all speaker names from the transcript.\n2. The title must include \"Zoom "
                         "Meeting\" and today's date.\n3. For each speaker, consolidate all their points under a "
                         "single heading, even if they spoke at different times.\n4. Do not repeat speaker "
                         "headings.\n5. Use bullet points for all lists.\n6. Keep the original meaning and important "
                         "details.\n7. If a speaker's name is not clear, use \"Speaker X\" where X is a number.\n\n")
        + QStringLiteral("Today's date is %1.\n\n").arg(today.toString(Qt::ISODate))
        + QStringLiteral("The transcript to format is the user's message.\n\n")
        + QStringLiteral("Please format the content following this exact structure, ensuring all speaker names are "
                         "extracted, points are consolidated per speaker, and headings are not repeated.");
}

QCoro::Task<ParsedTexts> MeetingSource::fetchItems(QList<IntegrationUploadInfo> items)
{
    ParsedTexts texts;
    QStringList files;
    for (const IntegrationUploadInfo& item : std::as_const(items)) {
        const QString& path = item.filePath;
        if (files.contains(path) || texts.contains(path)) {
            continue;
        }
        if (!path.startsWith(u'/') || !isMeetingFile(formatOf(path))) {
            texts.insert(path,
                ParseOutcome::refused(QStringLiteral("Only meeting transcripts and recordings are read from here.")));
            continue;
        }
        files.append(path);
    }
    if (files.isEmpty()) {
        co_return texts;
    }
    if (!m_parsers) {
        for (const QString& path : std::as_const(files)) {
            texts.insert(path, ParseOutcome::refused(QStringLiteral("No document parsers are available.")));
        }
        co_return texts;
    }
    std::shared_ptr<ParserDispatch> parsers = m_parsers;
    auto parsing = parsers->parseFiles(files, ParseMode::Background, WebAddressOrigin::usersOwn);
    const QList<ParsedFile> read = co_await std::move(parsing);
    // Every summary starts at once and waits for its turn at the gate.
    QStringList summarized;
    std::vector<QCoro::Task<ParseOutcome>> summaries;
    for (const ParsedFile& file : read) {
        if (!file.outcome.parsed()) {
            // A transcription that failed is no transcript: its reason stays the file's outcome.
            texts.insert(file.path, file.outcome);
            continue;
        }
        summarized.append(file.path);
        summaries.push_back(summarizeMeeting(m_services, file.path, file.outcome.text, m_brain));
    }
    for (qsizetype i = 0; i < summarized.size(); ++i) {
        ParseOutcome outcome = co_await std::move(summaries[size_t(i)]);
        texts.insert(summarized[i], std::move(outcome));
    }
    co_return texts;
}

} // namespace corvane
