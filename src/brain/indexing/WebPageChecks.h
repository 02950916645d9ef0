#pragma once

#include "brain/indexing/IndexingRun.h"
#include "ingest/web/PageFetching.h"

#include <chrono>

namespace corvane {

/// The change test of a brain's web pages: the page's own modification date, read with the same
/// limits as every other download of the web reader (http and https only, bodies capped).
class WebPageChecks : public SourceChangeChecks
{
public:
    explicit WebPageChecks(WebServices services, std::chrono::milliseconds timeout = std::chrono::seconds(30));

    QCoro::Task<std::optional<QDateTime>> pageModifiedDate(QString url) override;

private:
    PageFetching m_fetching;
    std::chrono::milliseconds m_timeout;
};

namespace indexing {
/// Lets a run read web addresses and HTML files through the document parsers' web reader, and
/// tells it whether a page changed by the page's date (when the reader has an HTTP client).
void connectWebParsers(IndexingRunServices& services, std::shared_ptr<ParserDispatch> dispatch);
} // namespace indexing

} // namespace corvane
