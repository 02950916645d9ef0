#pragma once

#include "ingest/ParseOutcome.h"
#include "ingest/web/PageFetching.h"

#include <QCoro/QCoroTask>

#include <QList>
#include <QStringList>

namespace corvane {

/// The failure of an address none of whose roads gave text.
inline const QString errorFetchingContent = QStringLiteral("Error fetching content");

/// Turns web addresses into text for a brain. Per address, one road:
///  - a video watch address: its transcript from the maker's gateway;
///  - an address ending in ".pdf", ".jpg", ".jpeg", ".png", ".gif", ".bmp" or ".webp" (any case):
///    downloaded and read by the document parsers;
///  - any other address: rendered by the headless fetcher and reduced to Markdown, and when that
///    gives nothing, fetched directly and reduced again.
/// A road that gives no text is a failure of that address ("Error fetching content", a failed or
/// empty transcript, an error status): failures never travel as text, so they are never indexed.
/// Addresses are handled one after another; GUI thread.
class WebParser
{
public:
    explicit WebParser(WebServices services);

    /// One outcome per address, in the order given (a repeated address is parsed again).
    QCoro::Task<QList<ParsedFile>> parseAddresses(QStringList addresses);
    QCoro::Task<ParseOutcome> parseAddress(QString address);

    /// The video's transcript; a transport failure, an error status, an unreadable reply or a
    /// missing access-key store is a failure. An empty transcript is returned as such.
    QCoro::Task<Result<QString>> getYoutubeTranscriptThrowing(QString videoId);

    PageFetching& fetching() { return m_fetching; }

private:
    QCoro::Task<ParseOutcome> videoText(QString address, QString videoId);
    QCoro::Task<ParseOutcome> downloadedFileText(QString address);
    QCoro::Task<ParseOutcome> pageText(QString address);

    PageFetching m_fetching;
};

} // namespace corvane
