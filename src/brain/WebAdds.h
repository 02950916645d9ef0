#pragma once

#include "brain/BrainAddHost.h"
#include "brain/IndexingStartOutcome.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"
#include "ingest/web/HtmlPageParser.h"

#include <QCoro/QCoroTask>

#include <chrono>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// What adds of web pages are built over.
struct WebAddServices
{
    /// Title, description and preview of a web page; never fails. Without it pages go in untitled.
    std::function<QCoro::Task<WebPageMeta>(QString address)> pageMeta;
    /// The same-site links of one page (the page itself first); empty when it cannot be read.
    std::function<QCoro::Task<QStringList>(QString address)> childLinks;
    /// The page addresses of a site's sitemaps; fails when none could be read.
    std::function<QCoro::Task<Result<QStringList>>(QString address)> sitemapURLs;
    /// The brain controller; every add goes through it, so it must be given.
    std::shared_ptr<BrainAddHost> host;
};

/// Adds of web pages to a brain: the addresses checked, the pages' titles fetched a few at a time,
/// the rows made and handed to the brain's indexing. GUI thread.
class WebAdds : public QObject
{
    Q_OBJECT
public:
    explicit WebAdds(WebAddServices services, QObject* parent = nullptr);

    /// Adds web pages to the brain selected when it is called, and indexes it: one address becomes
    /// one page row, several a folder named after `mainDomain` with a sub-folder per other
    /// subdomain. Only http and https addresses are taken, each once; pages are titled from their
    /// metadata, fetched first, `pageFetchesAtOnce` at a time, each for at most `pageFetchLimit`
    /// (a page that does not answer is added untitled). Adding removes nothing from the brain.
    /// Cancelling `cancel` before the pages are in adds nothing.
    QCoro::Task<IndexingStartOutcome> addWebAddresses(QStringList urls, QString mainDomain,
        std::optional<WebPageMeta> mainMeta = std::nullopt, std::function<void(IndexingStartOutcome)> onOutcome = {},
        CancelToken cancel = CancelToken());
    /// `addWebAddresses` as a user's own add of pages: an address that gives no answer at all is
    /// left out (named in the outcome's `leftOut` with why) and adds nothing, and when none answers
    /// nothing is added and the outcome says why.
    QCoro::Task<IndexingStartOutcome> addAnsweringWebAddresses(
        QStringList urls, QString mainDomain, CancelToken cancel = CancelToken());
    /// `addWebAddresses` for the brain of `objectId`, whichever brain is selected.
    QCoro::Task<IndexingStartOutcome> addWebAddressesToBrain(QUuid objectId, QStringList urls, QString mainDomain,
        std::optional<WebPageMeta> mainMeta = std::nullopt, std::function<void(IndexingStartOutcome)> onOutcome = {},
        CancelToken cancel = CancelToken());
    static constexpr int pageFetchesAtOnce = 6;
    static constexpr std::chrono::milliseconds pageFetchLimit { std::chrono::seconds(20) };
    /// The page addresses of the site's sitemaps (`sitemapURLs`); fails without that service.
    QCoro::Task<Result<QStringList>> fetchSitemapURLs(QString address);
    /// `urls` widened by the links found on their pages (no deeper), at most 300.
    QCoro::Task<QStringList> fetchChildURLs(QStringList urls);

private:
    QCoro::Task<IndexingStartOutcome> addWebAddressesInto(std::optional<QUuid> brain, QStringList urls,
        QString mainDomain, std::optional<WebPageMeta> mainMeta, std::function<void(IndexingStartOutcome)> onOutcome,
        CancelToken cancel, bool onlyAnswering = false);

    WebAddServices m_services;
};

} // namespace corvane
