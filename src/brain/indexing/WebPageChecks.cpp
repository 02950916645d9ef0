#include "brain/indexing/WebPageChecks.h"

namespace corvane {

WebPageChecks::WebPageChecks(WebServices services, std::chrono::milliseconds timeout)
    : m_fetching(std::move(services))
    , m_timeout(timeout)
{ }

QCoro::Task<std::optional<QDateTime>> WebPageChecks::pageModifiedDate(QString url)
{
    // The address of a brain's page, which the user added.
    m_fetching.allowHostOf(url);
    auto asking = m_fetching.extractModifiedDate(std::move(url), m_timeout);
    co_return co_await std::move(asking);
}

namespace indexing {

void connectWebParsers(IndexingRunServices& services, std::shared_ptr<ParserDispatch> dispatch)
{
    if (!dispatch || !services.parsers) {
        return;
    }
    services.parsers->setWebParserFactory([dispatch] { return std::make_shared<WebAddressParser>(dispatch); });
    services.parsers->setHtmlParserFactory([dispatch] { return std::make_shared<HtmlFileParser>(dispatch); });
    if (dispatch->services().web.http) {
        services.checks = std::make_shared<WebPageChecks>(dispatch->services().web);
    }
}

} // namespace indexing

} // namespace corvane
