#pragma once

#include "ingest/web/PageFetching.h"

#include <QCoro/QCoroTask>

#include <QSet>
#include <QString>
#include <QStringList>

namespace corvane {

/// Collects the pages linked from a page, level by level, for adding a site to a brain.
///
/// Only http and https pages of the start page's site are followed (same host, or the same
/// registrable domain: "www.example.com" and "docs.example.com" are one site); a page that
/// redirects to another site, or that the outside-address guard refuses (only the start address's
/// host may be on this computer or the local network), is dropped. Every page is fetched at most once (the crawl
/// remembers pages without fragment and trailing "/", so loops end), bodies are capped, and the list never grows past
/// `maxUrlCount`. A crawler remembers what it has collected: a second crawl on the same object treats those pages as
/// seen. GUI thread.
class SiteCrawler
{
public:
    explicit SiteCrawler(WebServices services);

    /// The start address followed by the new same-site links of every page fetched at levels
    /// `currentLevel` to `maxLevel` (links of the last level are listed but not fetched), in the
    /// order found. Empty when `maxLevel` is below `currentLevel` or the count is already reached.
    QCoro::Task<QStringList> findUrlsRecurse(QString address, int currentLevel, int maxLevel);

    /// Every address collected so far, "/" trimmed from both ends, each once.
    QStringList getMasterUrls() const;

    int maxUrlCount = 100;
    int urlsCount = 0;
    /// Pages of one level loaded at the same time.
    static constexpr qsizetype parallelLoads = 4;

private:
    PageFetching m_fetching;
    QStringList m_masterUrls;
    QSet<QString> m_seen;
};

} // namespace corvane
