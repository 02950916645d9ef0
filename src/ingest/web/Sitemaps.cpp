#include "ingest/web/Sitemaps.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/Tasks.h"
#include "ingest/web/WebAddresses.h"

#include <QStringDecoder>
#include <QXmlStreamReader>

namespace corvane {

SitemapDocument SitemapDocument::parse(const QByteArray& data)
{
    SitemapDocument document;
    QXmlStreamReader reader(data);
    QString current;
    QString location;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            // Qualified names, as written: a prefixed "x:loc" is not a location.
            current = reader.qualifiedName().toString();
            if (current == u"sitemapindex") {
                document.isSitemapIndex = true;
            }
        } else if (token == QXmlStreamReader::Characters) {
            if (current == u"loc") {
                location += reader.text();
            }
        } else if (token == QXmlStreamReader::EndElement) {
            if (reader.qualifiedName() == u"loc") {
                (document.isSitemapIndex ? document.sitemapIndexURLs : document.urls).append(location.trimmed());
                location.clear();
            }
            current.clear();
        }
    }
    return document;
}

Sitemaps::Sitemaps(WebServices services)
    : m_fetching(std::move(services))
{ }

const QStringList& Sitemaps::commonSitemapPaths()
{
    static const QStringList paths { QStringLiteral("/sitemap.xml"), QStringLiteral("/sitemap_index.xml"),
        QStringLiteral("/sitemap/sitemap.xml"), QStringLiteral("/sitemaps/sitemap.xml"),
        QStringLiteral("/sitemap1.xml"), QStringLiteral("/sitemap_news.xml"), QStringLiteral("/sitemap_products.xml"),
        QStringLiteral("/sitemap_blog.xml"), QStringLiteral("/sitemap-posts.xml"),
        QStringLiteral("/sitemap-pages.xml") };
    return paths;
}

QString Sitemaps::normalizeDomainURL(const QString& address)
{
    QString normalized = address.trimmed();
    if (!normalized.startsWith(QStringLiteral("http://")) && !normalized.startsWith(QStringLiteral("https://"))) {
        normalized.prepend(QStringLiteral("https://"));
    }
    if (normalized.endsWith(u'/')) {
        normalized.chop(1);
    }
    return normalized;
}

QStringList Sitemaps::extractSitemapsFromRobotsTxt(const QString& text, const QString& baseDomain)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\\r\\n]"));
    const QUrl base(baseDomain + u'/');
    QStringList sitemaps;
    for (const QString& piece : text.split(lineBreaks)) {
        const QString line = piece.trimmed();
        if (!line.toLower().startsWith(QStringLiteral("sitemap:"))) {
            continue;
        }
        const QString value = line.mid(8).trimmed();
        if (value.isEmpty()) {
            continue;
        }
        // Addresses are case-sensitive after the host, so the value is kept as written.
        const QUrl resolved = base.resolved(QUrl(value));
        if (isSameSite(base, resolved)) {
            sitemaps.append(resolved.toString());
        }
    }
    return sitemaps;
}

QStringList Sitemaps::filterOutSitemapURLs(const QStringList& addresses)
{
    QStringList kept;
    for (const QString& address : addresses) {
        const QString lower = address.toLower();
        if (!lower.contains(QStringLiteral("sitemap")) && !lower.endsWith(QStringLiteral(".xml"))) {
            kept.append(address);
        }
    }
    return kept;
}

QCoro::Task<bool> Sitemaps::isSitemap(QString address)
{
    auto fetching = m_fetching.fetchResponse(address, std::chrono::seconds(30));
    Result<HttpResponse> response = co_await std::move(fetching);
    if (!response || response->status != 200) {
        co_return false;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString body = QString(utf8.decode(response->body)).toLower();
    co_return !utf8.hasError()
        && (body.contains(QStringLiteral("<urlset")) || body.contains(QStringLiteral("<sitemap")));
}

QCoro::Task<QStringList> Sitemaps::discoverSitemaps(QString address)
{
    const QString base = normalizeDomainURL(address);
    m_fetching.allowHostOf(base);
    QStringList found;
    auto robots = m_fetching.fetchResponse(base + QStringLiteral("/robots.txt"), std::chrono::seconds(30));
    Result<HttpResponse> answer = co_await std::move(robots);
    if (answer && answer->status == 200) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(answer->body);
        if (!utf8.hasError()) {
            found += extractSitemapsFromRobotsTxt(text, base);
        }
    }
    // The ten probes run at once; each is awaited in the table's order, so the list is the same
    // from run to run.
    std::vector<QCoro::Task<bool>> probes;
    for (const QString& path : commonSitemapPaths()) {
        probes.push_back(isSitemap(base + path));
    }
    for (size_t i = 0; i < probes.size(); ++i) {
        const bool accepted = co_await std::move(probes[i]);
        if (accepted) {
            found.append(base + commonSitemapPaths()[qsizetype(i)]);
        }
    }
    found.removeDuplicates();
    co_return found;
}

QCoro::Task<Result<QStringList>> Sitemaps::readTree(
    QString address, QUrl site, int count, int depth, QSet<QString>* visited)
{
    if (!isWebAddress(address)) {
        co_return Failure(urlErrorDomain, int(UrlErrorCode::badURL), QStringLiteral("Bad URL"));
    }
    visited->insert(pageKey(address));
    auto fetching = m_fetching.fetchResponse(address, std::chrono::seconds(30));
    Result<HttpResponse> response = co_await std::move(fetching);
    if (!response) {
        co_return response.error();
    }
    auto parsing = offload([body = response->body] { return SitemapDocument::parse(body); });
    const SitemapDocument document = co_await std::move(parsing);
    QStringList pages;
    if (!document.isSitemapIndex) {
        for (const QString& url : document.urls) {
            if (count + pages.size() >= pageBudget) {
                break;
            }
            // An empty location is the document's, and kept; an address of another site is not.
            if (url.isEmpty() || isSameSite(site, QUrl(url))) {
                pages.append(url);
            }
        }
        co_return pages;
    }
    int running = count;
    for (const QString& child : document.sitemapIndexURLs) {
        if (running >= pageBudget) {
            break;
        }
        if (depth >= maxIndexDepth || visited->contains(pageKey(child)) || !isSameSite(site, QUrl(child))) {
            continue;
        }
        auto reading = readTree(child, site, running, depth + 1, visited);
        Result<QStringList> childPages = co_await std::move(reading);
        if (!childPages) {
            continue;
        }
        const QStringList taken = childPages->mid(0, pageBudget - running);
        pages += taken;
        running += int(taken.size());
    }
    co_return pages;
}

QCoro::Task<Result<QStringList>> Sitemaps::fetchFromDirectSitemap(QString address)
{
    m_fetching.allowHostOf(address);
    QSet<QString> visited;
    auto reading = readTree(address, QUrl(address.trimmed()), 0, 0, &visited);
    co_return co_await std::move(reading);
}

QCoro::Task<Result<QStringList>> Sitemaps::discoverAndFetchURLs(QString address)
{
    auto discovering = discoverSitemaps(address);
    const QStringList sitemaps = co_await std::move(discovering);
    if (sitemaps.isEmpty()) {
        co_return Failure(urlErrorDomain, int(UrlErrorCode::cannotFindHost), QStringLiteral("No sitemap was found."));
    }
    const QUrl site(normalizeDomainURL(address));
    QStringList pages;
    for (const QString& sitemap : sitemaps) {
        QSet<QString> visited;
        auto reading = readTree(sitemap, site, 0, 0, &visited);
        Result<QStringList> read = co_await std::move(reading);
        if (read) {
            pages += *read;
        }
    }
    co_return filterOutSitemapURLs(pages);
}

QCoro::Task<Result<QStringList>> Sitemaps::fetchSitemapURLs(QString address)
{
    m_fetching.allowHostOf(address);
    auto checking = isSitemap(address);
    if (co_await std::move(checking)) {
        auto reading = fetchFromDirectSitemap(address);
        Result<QStringList> pages = co_await std::move(reading);
        if (!pages) {
            co_return pages.error();
        }
        co_return filterOutSitemapURLs(*pages);
    }
    auto discovering = discoverAndFetchURLs(address);
    co_return co_await std::move(discovering);
}

} // namespace corvane
