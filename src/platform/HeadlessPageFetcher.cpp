#include "platform/HeadlessPageFetcher.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"

#include <QStringDecoder>
#include <QUrl>

namespace corvane {

namespace {

AppError pageError(PageFetchError code, QString message)
{
    return AppError(pageFetchErrorDomain, int(code), std::move(message));
}

bool isPageType(const QByteArray& contentType)
{
    const QByteArray type = contentType.toLower();
    return type.isEmpty() || type.contains("html") || type.contains("xml") || type.startsWith("text/plain");
}

QString decodedPage(const HttpResponse& response)
{
    const QByteArray type = response.header("Content-Type").toLower();
    if (const qsizetype at = type.indexOf("charset="); at >= 0) {
        QByteArray charset = type.mid(at + 8).trimmed();
        if (const qsizetype end = charset.indexOf(';'); end >= 0) {
            charset.truncate(end);
        }
        charset.replace('"', "");
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid()) {
            return decoder.decode(response.body);
        }
    }
    return QString::fromUtf8(response.body);
}

} // namespace

HeadlessPageFetcher::~HeadlessPageFetcher() = default;

DirectPageFetcher::DirectPageFetcher()
    : DirectPageFetcher(Limits {})
{ }

DirectPageFetcher::DirectPageFetcher(Limits limits)
    : m_limits(limits)
{ }

QList<std::pair<QByteArray, QByteArray>> DirectPageFetcher::browserHeaders()
{
    return {
        { "Accept",
            "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/apng,*/*;q=0.8,"
            "application/signed-exchange;v=b3;q=0.7" },
        { "Accept-Language", "en-GB,en-US;q=0.9,en;q=0.8" },
        { "Cache-Control", "max-age=0" },
        { "sec-ch-ua", "\"Not A(Brand\";v=\"8\", \"Chromium\";v=\"132\", \"Google Chrome\";v=\"132\"" },
        { "sec-ch-ua-mobile", "?0" },
        { "sec-ch-ua-platform", "\"macOS\"" },
        { "sec-fetch-dest", "document" },
        { "sec-fetch-mode", "navigate" },
        { "sec-fetch-site", "none" },
        { "sec-fetch-user", "?1" },
        { "upgrade-insecure-requests", "1" },
        { "User-Agent",
            "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/132.0.0.0 Safari/537.36" },
    };
}

QCoro::Task<Result<QString>> DirectPageFetcher::fetchContent(QString address, OutsideAddressGuard guard)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) {
        co_return pageError(PageFetchError::invalidURL, QStringLiteral("The address is not a web page address."));
    }
    // A client of its own per load: its network session, and with it every cookie the page sets,
    // ends with the load.
    auto client = std::make_unique<HttpClient>();
    HttpRequest request = HttpRequest::get(url);
    for (const auto& [name, value] : browserHeaders()) {
        request.setHeader(name, value);
    }
    request.timeout = m_limits.timeout;
    request.maxResponseBytes = m_limits.maxBodyBytes;
    request.failOnHttpError = true;
    auto sending = fetchFromOutside(client.get(), std::move(request), std::move(guard));
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        const AppError& error = response.error();
        print("Page load failed: ", error);
        if (error.domain() == outsideAddressErrorDomain) {
            co_return pageError(PageFetchError::refused, error.message());
        }
        if (isHttpError(error, HttpError::Timeout)) {
            co_return pageError(PageFetchError::timeout, error.message());
        }
        if (isHttpError(error, HttpError::DisallowedScheme) || isHttpError(error, HttpError::TooLarge)) {
            co_return pageError(PageFetchError::refused, error.message());
        }
        if (isHttpError(error, HttpError::InvalidUrl)) {
            co_return pageError(PageFetchError::invalidURL, error.message());
        }
        co_return pageError(PageFetchError::failed, error.message());
    }
    if (!isPageType(response->header("Content-Type"))) {
        co_return pageError(PageFetchError::refused, QStringLiteral("The address leads to a download, not a page."));
    }
    co_return decodedPage(*response);
}

void ScriptedPageFetcher::setFailure(const QString& address, PageFetchError error)
{
    m_pages.insert(address, Result<QString>(pageError(error, QStringLiteral("scripted failure"))));
}

QCoro::Task<Result<QString>> ScriptedPageFetcher::fetchContent(QString address, OutsideAddressGuard guard)
{
    // The double answers from its table, but refuses what the program's fetcher would refuse.
    auto checking = guard.check(QUrl(address, QUrl::StrictMode));
    Result<void> allowed = co_await std::move(checking);
    if (!allowed) {
        co_return pageError(PageFetchError::refused, allowed.error().message());
    }
    m_requested.append(address);
    const auto found = m_pages.constFind(address);
    if (found == m_pages.constEnd()) {
        co_return pageError(PageFetchError::failed, QStringLiteral("No page scripted for this address."));
    }
    co_return *found;
}

} // namespace corvane
