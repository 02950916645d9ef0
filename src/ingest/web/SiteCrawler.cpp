#include "ingest/web/SiteCrawler.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/Tasks.h"
#include "ingest/web/WebAddresses.h"

#include <algorithm>
#include <vector>

namespace corvane {

SiteCrawler::SiteCrawler(WebServices services)
    : m_fetching(std::move(services))
{ }

QStringList SiteCrawler::getMasterUrls() const
{
    return deduplicatedAddresses(m_masterUrls, {});
}

QCoro::Task<QStringList> SiteCrawler::findUrlsRecurse(QString address, int currentLevel, int maxLevel)
{
    print("findUrlsRecurse", urlsCount);
    if (maxLevel < currentLevel || urlsCount >= maxUrlCount || !isWebAddress(address)) {
        print("Level exceeded or URLS exceedeed");
        co_return QStringList();
    }
    // The start address is the one the user typed: its host may be local, the links' other hosts not.
    m_fetching.allowHostOf(address);
    const QUrl site(address.trimmed());
    QStringList found { address };
    m_seen.insert(pageKey(address));
    m_masterUrls.append(address);
    ++urlsCount;
    QStringList frontier { address };
    for (int level = currentLevel; level <= maxLevel && !frontier.isEmpty(); ++level) {
        QStringList next;
        for (qsizetype first = 0; first < frontier.size() && urlsCount < maxUrlCount; first += parallelLoads) {
            // A few pages of a level load at once; their links are taken in the level's order, so
            // the list does not depend on which server answers first.
            const qsizetype last = std::min(frontier.size(), first + parallelLoads);
            std::vector<QCoro::Task<Result<HttpResponse>>> loads;
            for (qsizetype i = first; i < last; ++i) {
                loads.push_back(m_fetching.fetchResponse(frontier[i], std::chrono::seconds(30)));
            }
            for (qsizetype i = first; i < last; ++i) {
                Result<HttpResponse> response = co_await std::move(loads[size_t(i - first)]);
                const QString page = frontier[i];
                // A page that leads where no page may be read (a redirect to this computer or the
                // local network) is no page of the site either.
                const bool refused = !response && response.error().domain() == outsideAddressErrorDomain;
                if (refused && page != address) {
                    found.removeAll(page);
                    m_masterUrls.removeAll(page);
                    --urlsCount;
                }
                if (!response || urlsCount >= maxUrlCount) {
                    continue;
                }
                // A page that answers from another site is that site's page, and so are its links.
                const QUrl answered = response->url.isValid() ? response->url : QUrl(page);
                if (!isSameSite(site, answered)) {
                    if (page != address) {
                        found.removeAll(page);
                        m_masterUrls.removeAll(page);
                        --urlsCount;
                    }
                    continue;
                }
                // A page may be large: its links are read on a worker, never on the window's thread.
                auto parsing = offload([body = response->body, base = answered.toString()] {
                    return HtmlPageParser::findUrls(QString::fromUtf8(body), base);
                });
                const QStringList links = co_await std::move(parsing);
                for (const QString& link : deduplicatedAddresses(links, m_seen)) {
                    if (urlsCount >= maxUrlCount) {
                        break;
                    }
                    if (!isSameSite(site, QUrl(link))) {
                        continue;
                    }
                    m_seen.insert(pageKey(link));
                    m_masterUrls.append(link);
                    ++urlsCount;
                    found.append(link);
                    next.append(link);
                }
            }
        }
        frontier = next;
    }
    print("Got urls", found.size());
    co_return found;
}

} // namespace corvane
