#pragma once

#include "ingest/web/PageFetching.h"

#include <QCoro/QCoroTask>

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace corvane {

/// Error domain of the sitemap reader, with the platform's URL error codes.
inline const QString urlErrorDomain = QStringLiteral("URLError");
enum class UrlErrorCode : int
{
    badURL = -1000,
    cannotFindHost = -1003,
};

/// One sitemap document: the "loc" values of a URL set (page addresses) or of a sitemap index
/// (child sitemaps), in document order, trimmed. Malformed XML keeps what was read before the fault.
struct SitemapDocument
{
    QStringList urls;
    QStringList sitemapIndexURLs;
    bool isSitemapIndex = false;

    static SitemapDocument parse(const QByteArray& data);
};

/// Turns a site address into the page addresses of its XML sitemaps. GUI thread.
///
/// Every read is an http or https GET of the site (the same host or registrable domain as the
/// typed address), capped in size; sitemap indexes are followed depth-first, each sitemap at most
/// once and at most `maxIndexDepth` levels deep, so an index that lists itself or an ancestor ends;
/// each top-level sitemap yields at most `pageBudget` page addresses, and page addresses of other
/// sites are left out.
class Sitemaps
{
public:
    explicit Sitemaps(WebServices services);

    static constexpr int pageBudget = 300;
    static constexpr int maxIndexDepth = 5;

    /// Each public read is given the address the user typed, whose host may be local; sitemaps
    /// and robots.txt entries on other hosts pass the outside-address guard.
    ///
    /// The page addresses of the typed address: the sitemap itself when it is one (status 200 with
    /// sitemap markup), else every sitemap discovered for the site; addresses that look like
    /// sitemaps ("sitemap" anywhere, or ending in ".xml") are left out. Fails with `cannotFindHost`
    /// when no sitemap was found, with the read's error when the typed sitemap cannot be read.
    QCoro::Task<Result<QStringList>> fetchSitemapURLs(QString address);
    /// The discovery road of `fetchSitemapURLs` without the direct check.
    QCoro::Task<Result<QStringList>> discoverAndFetchURLs(QString address);
    /// The page addresses of one sitemap tree, unfiltered; `badURL` for an address that is no web
    /// address.
    QCoro::Task<Result<QStringList>> fetchFromDirectSitemap(QString address);
    /// The site's sitemaps: those robots.txt names, then those of the common locations that answer
    /// with sitemap markup (in the table's order), each once.
    QCoro::Task<QStringList> discoverSitemaps(QString address);

    /// Trimmed; "https://" put in front of a text with neither scheme; one trailing "/" dropped.
    static QString normalizeDomainURL(const QString& address);
    /// The "Sitemap:" lines of a robots.txt (the directive in any case), resolved against
    /// `baseDomain` and kept as written; only addresses of the same site.
    static QStringList extractSitemapsFromRobotsTxt(const QString& text, const QString& baseDomain);
    /// Every address whose lower-cased form neither contains "sitemap" nor ends with ".xml".
    static QStringList filterOutSitemapURLs(const QStringList& addresses);
    static const QStringList& commonSitemapPaths();

private:
    QCoro::Task<bool> isSitemap(QString address);
    QCoro::Task<Result<QStringList>> readTree(QString address, QUrl site, int count, int depth, QSet<QString>* visited);
    QCoro::Task<Result<QStringList>> readDiscovered(QString address);

    PageFetching m_fetching;
};

} // namespace corvane
