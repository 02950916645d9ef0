#include "brain/WebAddressFiles.h"

#include "foundation/DebugLog.h"

#include <QUrl>

#include <vector>

namespace corvane::WebAddressFiles {

namespace web_rows_detail {

// The first label of an address's host, or nothing when the text is no address with a host.
std::optional<QString> firstLabel(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    const QString host = url.host();
    return host.section(QLatin1Char('.'), 0, 0);
}

void applyMeta(BrainFiles& row, const std::optional<WebPageMeta>& meta)
{
    if (!meta) {
        row.urlTitle.reset();
        row.urlDescription.reset();
        row.nsPreviewData.reset();
        return;
    }
    row.urlTitle = meta->title;
    row.urlDescription = meta->description;
    row.nsPreviewData = meta->image.isEmpty() ? std::nullopt : std::optional<QByteArray>(meta->image);
}

std::optional<WebPageMeta> metaFor(const PageMetas& metas, const QString& address)
{
    const auto found = metas.constFind(address);
    return found == metas.constEnd() ? std::nullopt : std::optional<WebPageMeta>(*found);
}

// The root's title: the page's own, from the meta handed in or else the one fetched for the main
// address; a page without one is named by its host, an address nobody fetched by itself.
QString rootTitle(const std::optional<WebPageMeta>& meta, const QString& address, const QString& unfetched)
{
    if (!meta) {
        return unfetched;
    }
    if (!meta->title.trimmed().isEmpty()) {
        return meta->title.trimmed();
    }
    const QUrl url(address, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() ? url.host() : unfetched;
}

} // namespace web_rows_detail

using namespace web_rows_detail;

QStringList Subdomains(const QStringList& urls)
{
    QStringList labels;
    for (const QString& address : urls) {
        if (std::optional<QString> label = firstLabel(address); label && !labels.contains(*label)) {
            labels.append(*label);
        }
    }
    return labels;
}

QList<QUuid> filterAndMapURLs(BrainFileGraph& graph, const QStringList& urls, const QString& domain,
    const std::optional<QUuid>& parentId, const PageMetas& metas, const RowOptions& options)
{
    QList<QUuid> keys;
    for (const QString& address : urls) {
        if (firstLabel(address) != domain) {
            continue;
        }
        BrainFiles row;
        row.id = QUuid::createUuid();
        row.path = address;
        row.isFile = true;
        row.type = options.type;
        row.createdTime = options.now;
        row.updateTime = options.now;
        row.parentId = parentId;
        row.isLoaded = brainfile::notIndexed;
        row.externalIntegration = options.externalIntegration;
        // A page that could not be fetched keeps an empty title.
        const std::optional<WebPageMeta> meta = metaFor(metas, address);
        applyMeta(row, meta ? meta : std::optional<WebPageMeta>(WebPageMeta {}));
        keys.append(graph.add(std::move(row)));
    }
    return keys;
}

QUuid MapURLsWithSingleBrainFile(BrainFileGraph& graph, const QStringList& urls, const QString& subdomain,
    const std::optional<QUuid>& parentId, const PageMetas& metas, const RowOptions& options)
{
    RowOptions pages = options;
    pages.type = brainfile::typeWebURL;
    pages.externalIntegration.reset();
    const QList<QUuid> children = filterAndMapURLs(graph, urls, subdomain, parentId, metas, pages);
    BrainFiles folder;
    folder.path = subdomain;
    folder.isFile = false;
    folder.type = options.type;
    folder.createdTime = options.now;
    folder.isLoaded = brainfile::notIndexed;
    folder.externalIntegration = options.externalIntegration;
    // A bare label is no page: the folder is titled by its label rather than by a fetch that
    // cannot answer.
    folder.urlTitle = subdomain;
    return graph.add(std::move(folder), children);
}

QUuid convertURLsToBrainFile(BrainFileGraph& graph, const QStringList& urls, const QString& mainDomain,
    const std::optional<WebPageMeta>& mainMeta, const PageMetas& metas, const RowOptions& options)
{
    print("convertURLsToBrainFile", urls.size());
    BrainFiles root;
    root.id = QUuid::createUuid();
    root.createdTime = options.now;
    root.type = options.type;
    const QString mainAddress = urls.size() == 1 ? urls.constFirst() : mainDomain;
    const std::optional<WebPageMeta> meta = mainMeta ? mainMeta : metaFor(metas, mainAddress);
    applyMeta(root, meta);
    root.canSync = options.canSync;
    root.isLoaded = brainfile::notIndexed;
    root.externalIntegration = options.externalIntegration;
    if (urls.size() == 1) {
        root.path = urls.constFirst();
        root.urlTitle = rootTitle(meta, mainAddress, urls.constFirst());
        root.isFile = true;
        return graph.add(std::move(root));
    }
    const QUrl mainUrl(mainDomain, QUrl::StrictMode);
    const QString rootPath = mainUrl.isValid() && !mainUrl.host().isEmpty() ? mainUrl.host() : mainDomain;
    root.path = rootPath;
    root.urlTitle = rootTitle(meta, mainAddress, rootPath);
    root.isFile = false;
    const QString mainLabel = firstLabel(mainDomain).value_or(QString());
    QList<QUuid> children;
    // Every other subdomain gets its folder, wherever it first appears, so no address is left
    // without a row.
    for (const QString& label : Subdomains(urls)) {
        if (label != mainLabel) {
            children.append(MapURLsWithSingleBrainFile(graph, urls, label, root.id, metas, options));
        }
    }
    children.append(filterAndMapURLs(graph, urls, mainLabel, root.id, metas, options));
    return graph.add(std::move(root), children);
}

QCoro::Task<QStringList> fetchChildURLs(
    QStringList urls, std::function<QCoro::Task<QStringList>(QString address)> childLinks)
{
    if (urls.size() >= siteMapUrlsLimit) {
        co_return urls.mid(0, siteMapUrlsLimit);
    }
    // Tasks start at once, so the pages load together; their lists are joined in input order.
    std::vector<QCoro::Task<QStringList>> crawls;
    crawls.reserve(std::size_t(urls.size()));
    for (const QString& address : urls) {
        crawls.push_back(childLinks(address));
    }
    QStringList widened;
    for (QCoro::Task<QStringList>& crawl : crawls) {
        widened += co_await std::move(crawl);
    }
    print("All done fectchChildURLs", widened.size());
    co_return widened;
}

} // namespace corvane::WebAddressFiles
