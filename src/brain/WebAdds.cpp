/*
 * Checks web addresses, fetches their pages' metadata in small batches and hands the brain's host
 * a callback that makes the page and folder rows. The three public add methods differ only in the
 * brain they name and in whether silent pages are dropped; all three meet in addWebAddressesInto,
 * which filters, fetches, leaves out and then indexes, in that order. Rows are made inside the
 * callback, on the graph the host passes in, so none exists while pages are still loading. The two
 * remaining fetches pass their work on to the services and cover the case that one was not given.
 */
#include "brain/WebAdds.h"

#include "brain/BoundedTask.h"
#include "brain/BrainFileGraph.h"
#include "brain/BrainViewModel.h"
#include "brain/WebAddressFiles.h"

#include <QPointer>
#include <QUrl>

#include <utility>
#include <vector>

namespace corvane {

WebAdds::WebAdds(WebAddServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{ }

QCoro::Task<IndexingStartOutcome> WebAdds::addWebAddresses(QStringList urls, QString mainDomain,
    std::optional<WebPageMeta> mainMeta, std::function<void(IndexingStartOutcome)> onOutcome, CancelToken cancel)
{
    // The brain is the one chosen now: a slow page must not carry its rows into a brain the user
    // switched to while it loaded.
    const std::optional<QUuid> brain = m_services.host->selectedBrain();
    auto adding = addWebAddressesInto(
        brain, std::move(urls), std::move(mainDomain), std::move(mainMeta), std::move(onOutcome), cancel);
    co_return co_await std::move(adding);
}

QCoro::Task<IndexingStartOutcome> WebAdds::addAnsweringWebAddresses(
    QStringList urls, QString mainDomain, CancelToken cancel)
{
    const std::optional<QUuid> brain = m_services.host->selectedBrain();
    // The empty function means no outcome callback, so the result comes through the returned task
    // alone. The final true turns on the leaving out of pages without an answer.
    auto adding = addWebAddressesInto(brain, std::move(urls), std::move(mainDomain), std::nullopt, {}, cancel, true);
    co_return co_await std::move(adding);
}

namespace {

/// A page that gave no answer, for the user: its address and the connection's words.
QString unansweredPage(const QString& address, const std::optional<WebPageMeta>& meta)
{
    // Two cases end here: metadata that carries the connection's own words, put on one line by
    // simplified(), or no metadata at all, where the limit is quoted instead (20000 ms cast to 20
    // seconds).
    QString reason = meta && meta->unanswered
        ? meta->unanswered->simplified()
        : QStringLiteral("It gave no answer within %1 seconds.")
              .arg(std::chrono::duration_cast<std::chrono::seconds>(WebAdds::pageFetchLimit).count());
    return address + QStringLiteral(" did not answer: ") + reason;
}

} // namespace

QCoro::Task<IndexingStartOutcome> WebAdds::addWebAddressesToBrain(QUuid objectId, QStringList urls, QString mainDomain,
    std::optional<WebPageMeta> mainMeta, std::function<void(IndexingStartOutcome)> onOutcome, CancelToken cancel)
{
    auto adding = addWebAddressesInto(
        objectId, std::move(urls), std::move(mainDomain), std::move(mainMeta), std::move(onOutcome), cancel);
    co_return co_await std::move(adding);
}

QCoro::Task<IndexingStartOutcome> WebAdds::addWebAddressesInto(std::optional<QUuid> brain, QStringList urls,
    QString mainDomain, std::optional<WebPageMeta> mainMeta, std::function<void(IndexingStartOutcome)> onOutcome,
    CancelToken cancel, bool onlyAnswering)
{
    QStringList pages;
    for (const QString& address : urls) {
        // StrictMode makes QUrl refuse a malformed address instead of repairing it. Duplicates are
        // found by exact text, so one page written with and without a trailing slash counts as
        // two.
        if (BrainViewModel::isOpenableWebAddress(QUrl(address, QUrl::StrictMode)) && !pages.contains(address)) {
            pages.append(address);
        }
    }
    if (pages.isEmpty()) {
        const IndexingStartOutcome outcome
            = IndexingStartOutcome::nothingIndexable(QStringLiteral("Only http and https web addresses can be added."));
        if (onOutcome) {
            onOutcome(outcome);
        }
        co_return outcome;
    }
    QPointer<WebAdds> self(this);
    WebAddressFiles::PageMetas metas;
    if (m_services.pageMeta) {
        // A few pages at a time, so a long pasted list does not open hundreds of connections.
        for (qsizetype first = 0; first < pages.size() && !cancel.isCancelled(); first += pageFetchesAtOnce) {
            // A QCoro task starts running when it is called, so filling this vector sets the whole
            // batch loading and the loop after it only collects. With 14 pages the batches hold 6,
            // 6 and 2.
            std::vector<std::pair<QString, QCoro::Task<std::optional<WebPageMeta>>>> fetches;
            for (const QString& address : pages.mid(first, pageFetchesAtOnce)) {
                fetches.emplace_back(address, untilLimitOrStop(m_services.pageMeta(address), pageFetchLimit, cancel));
            }
            for (auto& [address, fetch] : fetches) {
                // A fetch that ends without metadata leaves no entry in metas; its address stays
                // in pages and is still added unless onlyAnswering is set.
                if (std::optional<WebPageMeta> meta = co_await std::move(fetch)) {
                    metas.insert(address, *meta);
                }
            }
        }
    }
    // Tested after the last page and before the host is used, so a stop during loading ends here
    // with no row made.
    if (!self || cancel.isCancelled()) {
        co_return IndexingStartOutcome::rejected(BrainViewModel::brainNotLoadedMessage);
    }
    // A page that gave no answer would be counted among the brain's pages with nothing in it.
    QStringList leftOut;
    // Without a pageMeta service nothing was fetched and every address would look silent, so
    // nothing is left out then.
    if (onlyAnswering && m_services.pageMeta) {
        QStringList answering;
        for (const QString& address : std::as_const(pages)) {
            const auto meta = metas.constFind(address);
            const std::optional<WebPageMeta> found
                = meta == metas.constEnd() ? std::nullopt : std::optional<WebPageMeta>(*meta);
            if (found && !found->unanswered) {
                answering.append(address);
            } else {
                leftOut.append(unansweredPage(address, found));
            }
        }
        if (answering.isEmpty()) {
            co_return IndexingStartOutcome::nothingIndexable(
                QStringLiteral("Nothing was added. ") + leftOut.join(QStringLiteral(" ")));
        }
        pages = answering;
    }
    // Addresses are counted, not rows: three pages under a site folder are reported as 3, although
    // the folder is a row too.
    const int passed = int(pages.size());
    // Everything is captured by value, so the callback depends neither on this coroutine's frame
    // nor on the WebAdds object.
    IndexingRowsAdd addRows = [pages, mainDomain, mainMeta, metas, passed](
                                  const BrainItemNew& target, BrainFileGraph& graph, QList<QUuid>& roots) {
        WebAddressFiles::RowOptions options;
        options.canSync = target.autoSync;
        roots.append(WebAddressFiles::convertURLsToBrainFile(graph, pages, mainDomain, mainMeta, metas, options));
        return IndexingStartOutcome::started(passed);
    };
    auto indexing = m_services.host->index(brain, std::move(addRows), std::move(onOutcome), {});
    IndexingStartOutcome outcome = co_await std::move(indexing);
    // The left-out addresses are named only for a started run; any other outcome goes back as the
    // host gave it.
    if (outcome.kind == IndexingStartOutcome::Kind::Started) {
        outcome.leftOut = leftOut;
    }
    co_return outcome;
}

QCoro::Task<Result<QStringList>> WebAdds::fetchSitemapURLs(QString address)
{
    // Calling an empty std::function throws, so a missing service is turned into an ordinary
    // failure first.
    if (!m_services.sitemapURLs) {
        co_return Failure(
            AppError(QStringLiteral("BrainViewModel"), 1, QStringLiteral("Failed to fetch sitemap URLs.")));
    }
    auto fetching = m_services.sitemapURLs(std::move(address));
    co_return co_await std::move(fetching);
}

QCoro::Task<QStringList> WebAdds::fetchChildURLs(QStringList urls)
{
    std::function<QCoro::Task<QStringList>(QString)> links = m_services.childLinks;
    if (!links) {
        links = [](QString) -> QCoro::Task<QStringList> {
            co_return QStringList();
        };
    }
    auto widening = WebAddressFiles::fetchChildURLs(std::move(urls), std::move(links));
    co_return co_await std::move(widening);
}

} // namespace corvane
