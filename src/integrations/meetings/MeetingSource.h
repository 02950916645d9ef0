#pragma once

#include "foundation/AsyncSemaphore.h"
#include "foundation/Result.h"
#include "ingest/ParserDispatch.h"
#include "integrations/IntegrationSource.h"

#include <QDate>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// Who writes a meeting's summary and where it is kept.
struct MeetingSummaryServices
{
    /// Asks the chat model to rewrite one transcript by `instructions`; the transcript is the one
    /// message of the request, so it travels once and through the request's redaction, under the
    /// setting of the brain it is indexed for.
    using Summarize
        = std::function<QCoro::Task<Result<QString>>(QString instructions, QString transcript, ActiveBrain brain)>;
    Summarize summarize;
    /// The brains directory, read at each use; summaries live in its "CorvaneZoomFiles".
    std::function<QString()> brainsDirectory;
    /// Summaries asked for at once across the program.
    std::shared_ptr<AsyncSemaphore> gate = std::make_shared<AsyncSemaphore>(2);
    /// The date the summary's title carries; today when none.
    std::function<QDate()> today;
};

/// The folders of meeting recordings (Zoom's exports) as brain files: each transcript is read as
/// text and each recording transcribed by the document parsers, the chat model rewrites the text
/// into a meeting summary (title, topics, one section per speaker, action items), and the summary,
/// saved as Markdown under "CorvaneZoomFiles", is what the brain indexes for the file. A file whose
/// reading, transcription or summary fails fails on its own; no error text becomes content.
class MeetingSource final : public IntegrationSource
{
public:
    /// `brain`: the brain the meetings are indexed for.
    MeetingSource(std::shared_ptr<ParserDispatch> parsers, MeetingSummaryServices services, ActiveBrain brain = {});

    QString typeName() const override { return QStringLiteral("ZoomParser"); }
    /// Nothing to sign in to.
    QCoro::Task<bool> authenticate() override;
    QCoro::Task<ParsedTexts> fetchItems(QList<IntegrationUploadInfo> items) override;

    /// What the model is told, for the summary dated `today`; the transcript is not part of it.
    static QString instructions(QDate today);

private:
    std::shared_ptr<ParserDispatch> m_parsers;
    MeetingSummaryServices m_services;
    ActiveBrain m_brain;
};

} // namespace corvane
