#pragma once

#include "brain/BrainFileGraph.h"
#include "ingest/web/HtmlPageParser.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace corvane {

/// Web addresses turned into a brain's file rows: one row for a single page, or a folder named
/// after the site with a sub-folder per other subdomain and one row per page.
namespace WebAddressFiles {

/// Most addresses a widened list holds.
inline constexpr int siteMapUrlsLimit = 300;

/// The first labels of the addresses' hosts, in order of first appearance, each once; text that
/// is no address with a host is skipped.
QStringList Subdomains(const QStringList& urls);

/// Page metadata by address, as fetched before the rows are made.
using PageMetas = QHash<QString, WebPageMeta>;

/// What every new row of one conversion shares.
struct RowOptions
{
    QString type = brainfile::typeWebURL;
    std::optional<QUuid> externalIntegration;
    /// The brain's auto-sync flag, given to the root.
    bool canSync = false;
    /// The time written as created (and updated, for pages).
    QDateTime now = QDateTime::currentDateTimeUtc();
};

/// A page row for each address whose host's first label is `domain`, in input order, under
/// `parentId`; keys of the rows added to `graph`.
QList<QUuid> filterAndMapURLs(BrainFileGraph& graph, const QStringList& urls, const QString& domain,
    const std::optional<QUuid>& parentId, const PageMetas& metas, const RowOptions& options);

/// A folder row named `subdomain` holding the page rows of that label (plain pages, no integration).
QUuid MapURLsWithSingleBrainFile(BrainFileGraph& graph, const QStringList& urls, const QString& subdomain,
    const std::optional<QUuid>& parentId, const PageMetas& metas, const RowOptions& options);

/// The root row of `urls`: the page itself for one address; else a folder named after the host of
/// `mainDomain` (or the text itself when it has none) holding a sub-folder for each other
/// subdomain and, directly, the pages of the main domain's label. The root is titled by the page's
/// own title: from `mainMeta`, else from the meta fetched for the page (the main domain's, for a
/// folder); by the host when the page has none, and by the address when nothing was fetched.
QUuid convertURLsToBrainFile(BrainFileGraph& graph, const QStringList& urls, const QString& mainDomain,
    const std::optional<WebPageMeta>& mainMeta, const PageMetas& metas, const RowOptions& options);

/// `urls` widened by the links of their pages (one page each, no deeper), fetched together through
/// `childLinks`; a list already at the limit is cut to it and nothing is fetched.
QCoro::Task<QStringList> fetchChildURLs(
    QStringList urls, std::function<QCoro::Task<QStringList>(QString address)> childLinks);

} // namespace WebAddressFiles

} // namespace corvane
