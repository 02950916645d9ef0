/*
 * Asks a search engine for hits and fetches web pages as readable text. `searchDuckDuckGo` builds
 * the address, sends the request and has `parseResultsPage` read the answer on a worker; the hits
 * keep the engine's raw links until `SearchHit::target` resolves them. `processURLs` starts a
 * `fetchInto` for each usable address, each of which gets the page through `fetchPage`, reduces it
 * to readable text and adds it to a shared list that becomes the source data at the end. A search
 * reports its errors, whereas a page that can't be fetched is simply absent from the list. The
 * HTTP client is borrowed and must outlive the work.
 */
#include "ai/engine/WebSearch.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Tasks.h"
#include "text/HtmlQueryDocument.h"
#include "text/HtmlToMarkdown.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrlQuery>

namespace corvane {

namespace web_search_detail {

const QByteArray searchUserAgent = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like "
                                   "Gecko) Chrome/93.0.4577.82 Safari/537.36";
const QByteArray pageUserAgent = "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/537.36 (KHTML, like "
                                 "Gecko) Chrome/123.0.0.0 Safari/537.36";

AppError fetchError(WebFetchError code, QString message)
{
    return AppError(webFetchErrorDomain, int(code), std::move(message));
}

// Browser-like fields; no "Accept-Encoding", which would switch off the network layer's own
// decompression.
void addBrowserHeaders(HttpRequest& request, const QByteArray& userAgent)
{
    request.setHeader("User-Agent", userAgent);
    request.setHeader("Accept",
        "text/html,application/xhtml+xml,application/xml;q=0.9,image/avif,image/webp,image/apng,*/*;q=0.8,"
        "application/signed-exchange;v=b3;q=0.9");
    request.setHeader("Accept-Language", "en-US,en;q=0.9");
    request.setHeader("Upgrade-Insecure-Requests", "1");
}

// Gives nullopt for malformed bytes instead of replacement characters, so each caller decides: a
// results page is then an error, while a fetched page is read as Latin-1.
std::optional<QString> strictUtf8(const QByteArray& body)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(body);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace web_search_detail

WebSearchSettings WebSearchSettings::fromSettings(const KeyValueStore* settings)
{
    WebSearchSettings result;
    if (!settings) {
        return result;
    }
    const QUrl page(settings->stringValue(resultsPageKey), QUrl::StrictMode);
    // Anything else keeps the default page, including a plain http address, over which the query
    // would travel unencrypted.
    if (page.isValid() && page.scheme() == u"https" && !page.host().isEmpty()) {
        result.resultsPage = page;
    }
    for (const QString& host : settings->stringListValue(typedHostsKey)) {
        result.userTypedHosts.append(host.trimmed().toLower());
    }
    return result;
}

std::optional<QUrl> webPageAddress(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // The host test also turns away relative text, and the scheme test turns away forms such as
    // "file:" or "ftp:".
    if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https")) {
        return std::nullopt;
    }
    return url;
}

QString webOriginOf(const QUrl& address)
{
    // The port is always written out, so an https address without a port and the same host with
    // ":443" give one origin, while plain http on that host gives ":80" and counts as another.
    const int port = address.port(address.scheme().toLower() == u"https" ? 443 : 80);
    return address.host().toLower() + u':' + QString::number(port);
}

QStringList typedWebOrigins(const QString& text)
{
    static const QRegularExpression address(
        QStringLiteral("(?:https?://|www\\.)[^\\s<>\"']+"), QRegularExpression::CaseInsensitiveOption);
    QStringList origins;
    auto matches = address.globalMatch(text);
    while (matches.hasNext()) {
        QString found = matches.next().captured();
        if (found.startsWith(u"www.", Qt::CaseInsensitive)) {
            found.prepend(QStringLiteral("https://"));
        }
        const QUrl typed(found);
        if (typed.host().isEmpty()) {
            continue;
        }
        const QString origin = webOriginOf(typed);
        if (!origins.contains(origin)) {
            origins << origin;
        }
    }
    return origins;
}

// ---- hits ----

QUrl SearchHit::target(const QUrl& resultsPage) const
{
    // Links on the results page may lack a scheme or host; resolving them against that page makes
    // them absolute before the host is compared.
    const QUrl link = resultsPage.resolved(QUrl(url));
    if (!link.isValid()) {
        return {};
    }
    const QString destination = QUrlQuery(link).queryItemValue(QStringLiteral("uddg"), QUrl::FullyDecoded);
    // The destination is unwrapped only for links on the engine's own host, so another site's
    // address that happens to carry a "uddg" parameter is left whole. A malformed destination
    // gives an invalid address, which `searchWebRedacted` drops.
    if (link.host() == resultsPage.host() && !destination.isEmpty()) {
        return QUrl(destination, QUrl::StrictMode);
    }
    return link;
}

// ---- parser ----

struct SearchEngineParser::Shared
{
    // Borrowed: fetches share ownership of this struct, but that doesn't keep the client alive.
    HttpClient* http = nullptr;
    WebSearchSettings settings;
    PdfTextReader pdfText;
    OutsideAddressGuard guard;
};

SearchEngineParser::SearchEngineParser(
    HttpClient& http, WebSearchSettings settings, PdfTextReader pdfText, OutsideAddressGuard::Resolver resolver)
    : m_settings(settings)
    , m_shared(std::make_shared<Shared>(Shared {
          &http, settings, std::move(pdfText), OutsideAddressGuard(settings.userTypedHosts, std::move(resolver)) }))
{ }

QString SearchEngineParser::encodeQuery(const QString& query)
{
    QString encoded;
    for (qsizetype i = 0; i < query.size();) {
        // Works by code point, so that a character outside the basic plane is encoded as a whole;
        // its two surrogate halves have no valid UTF-8 form of their own.
        const char32_t codePoint = query.at(i).isHighSurrogate() && i + 1 < query.size()
            ? QChar::surrogateToUcs4(query.at(i), query.at(i + 1))
            : char32_t(query.at(i).unicode());
        const qsizetype width = codePoint > 0xFFFF ? 2 : 1;
        const QString character = query.mid(i, width);
        if (QChar::isLetterOrNumber(codePoint) || QChar::isMark(codePoint)) {
            encoded += character;
        } else {
            // The second argument names characters to encode as well, so even "-._~" are escaped:
            // "a-b & c" becomes "a%2Db%20%26%20c". An "&" or "#" in the query therefore can't end
            // the parameter, while letters, digits and marks of every script stay as they are.
            encoded += QString::fromLatin1(character.toUtf8().toPercentEncoding(QByteArray(), "-._~"));
        }
        i += width;
    }
    return encoded;
}

QList<SearchHit> SearchEngineParser::parseResultsPage(const QString& html, const QUrl& resultsPage)
{
    const HtmlQueryDocument document(html);
    const QString adClick = QStringLiteral("https://") + resultsPage.host() + QStringLiteral("/y.js");
    QList<SearchHit> hits;
    for (const HtmlQueryDocument::Element& container : document.select(QStringLiteral(".results_links"))) {
        const QList<HtmlQueryDocument::Element> links = document.select(QStringLiteral("h2 a"), container);
        // A container without a heading link has no address to offer and is passed over; a missing
        // snippet only leaves the description empty.
        if (links.isEmpty()) {
            continue;
        }
        const QList<HtmlQueryDocument::Element> snippets
            = document.select(QStringLiteral(".result__snippet"), container);
        SearchHit hit;
        hit.title = document.text(links.first());
        hit.url = document.attribute(links.first(), "href");
        hit.desc = snippets.isEmpty() ? QString() : document.text(snippets.first());
        const QUrl link = resultsPage.resolved(QUrl(hit.url));
        // Both signs are required: the engine's "/y.js" address, written absolute or relative, and
        // an "ad_domain" parameter. An ordinary result that has just one of them stays in the
        // list.
        const bool advertisement
            = (hit.url.contains(adClick) || (link.host() == resultsPage.host() && link.path() == u"/y.js"))
            && QUrlQuery(link).hasQueryItem(QStringLiteral("ad_domain"));
        if (!advertisement) {
            hits.append(hit);
        }
    }
    return hits;
}

QCoro::Task<Result<QList<SearchHit>>> SearchEngineParser::searchDuckDuckGo(QString query)
{
    QUrl address = m_settings.resultsPage;
    // Replaces whatever query the configured results page already carries.
    address.setQuery(QStringLiteral("q=") + encodeQuery(query), QUrl::StrictMode);
    if (!address.isValid()) {
        co_return Failure(
            web_search_detail::fetchError(WebFetchError::invalidQuery, QStringLiteral("URL string error")));
    }
    print("searchDuckDuckGo query length", query.size());
    HttpRequest request = HttpRequest::get(address);
    web_search_detail::addBrowserHeaders(request, web_search_detail::searchUserAgent);
    request.timeout = m_settings.searchTimeout;
    request.maxResponseBytes = m_settings.maxResultsPageBytes;
    HttpClient* http = m_shared->http;
    auto sending = http->send(std::move(request));
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        print("ERR*10-", response.error().message());
        co_return Failure(response.error());
    }
    if (!response->isSuccess()) {
        co_return Failure(AppError(httpErrorDomain, int(HttpError::HttpStatus),
            QStringLiteral("The search engine answered with status %1.").arg(response->status)));
    }
    // An empty body is treated like undecodable bytes: as an unreadable answer, not as a search
    // without hits.
    const std::optional<QString> html
        = response->body.isEmpty() ? std::nullopt : web_search_detail::strictUtf8(response->body);
    if (!html) {
        co_return Failure(web_search_detail::fetchError(
            WebFetchError::unreadableResults, QStringLiteral("The search engine's answer could not be read.")));
    }
    // The lambda gets its own copies because it runs on a worker, and `html` is still needed here
    // for the check that follows.
    auto parsing
        = offload([page = *html, resultsPage = m_settings.resultsPage] { return parseResultsPage(page, resultsPage); });
    QList<SearchHit> hits = co_await std::move(parsing);
    // The phrase is looked for only when nothing was parsed, so a real result that quotes it
    // doesn't turn a good answer into an error. No hits without the phrase is a success with an
    // empty list.
    if (hits.isEmpty() && html->contains(u"Unfortunately, bots use DuckDuckGo too")) {
        co_return Failure(web_search_detail::fetchError(WebFetchError::botCheck,
            QStringLiteral("The search engine declined to answer automated searches for now. Try again later.")));
    }
    print("searchResults", hits.size());
    co_return hits;
}

QCoro::Task<QString> SearchEngineParser::fetchWebPage(QString urlString)
{
    return fetchPage(m_shared, std::move(urlString));
}

// Takes the shared state rather than the parser, so a fetch can go on after the parser is gone.
// Each failure gives the empty text, which `fetchInto` takes as "no page".
QCoro::Task<QString> SearchEngineParser::fetchPage(std::shared_ptr<Shared> shared, QString urlString)
{
    QUrl url(urlString, QUrl::StrictMode);
    if (!url.isValid() || url.isRelative()) {
        co_return QString();
    }
    HttpRequest request = HttpRequest::get(url);
    web_search_detail::addBrowserHeaders(request, web_search_detail::pageUserAgent);
    request.maxResponseBytes = shared->settings.maxPageBytes;
    request.timeout = shared->settings.pageTimeout;
    auto fetching
        = fetchFromOutside(shared->http, std::move(request), shared->guard, {}, shared->settings.maxRedirects);
    Result<HttpResponse> response = co_await std::move(fetching);
    if (!response) {
        print("fetchWebPage failed", response.error().describe());
        co_return QString();
    }
    if (!response->isSuccess()) {
        print("fetchWebPage status", response->status);
        co_return QString();
    }
    const QString contentType = QString::fromLatin1(response->header("Content-Type")).toLower();
    // The header may carry parameters after the type, hence the substring test. An empty PDF body
    // falls through to the skip below, and a PDF with no reader set gives the empty text.
    if (contentType.contains(u"application/pdf") && !response->body.isEmpty()) {
        if (!shared->pdfText) {
            co_return QString();
        }
        auto reading = shared->pdfText(response->body);
        co_return co_await std::move(reading);
    }
    if (contentType.contains(u"application/pdf") || contentType.contains(u"image/")
        || contentType.contains(u"application/octet-stream")) {
        print("Skipping non-HTML content: ", contentType);
        co_return QString();
    }
    print("GOT Data bytes", response->body.size());
    // Latin-1 gives a character to every byte, so a page in some other encoding still yields text,
    // with its ASCII parts intact. A response without a content type also arrives here.
    co_return web_search_detail::strictUtf8(response->body).value_or(QString::fromLatin1(response->body));
}

QCoro::Task<void> SearchEngineParser::fetchInto(
    std::shared_ptr<Shared> shared, QString url, std::shared_ptr<std::vector<WebPageRecord>> records)
{
    auto fetching = fetchPage(shared, url);
    const QString page = co_await std::move(fetching);
    if (page.isEmpty()) {
        co_return;
    }
    // A page can be megabytes of markup: it is read on a worker, never on the GUI thread.
    auto reading = offload([page] { return getReadableContent(page); });
    const QString readable = co_await std::move(reading);
    print("Text Web page length", readable.size());
    // Added as each page finishes, so the order is that of completion. The list has no lock, so
    // the tasks must resume on one thread. An empty readable text is recorded too;
    // `layoutWebContext` passes over it.
    records->push_back(WebPageRecord { url, readable });
}

QCoro::Task<void> SearchEngineParser::processURLs(QStringList urls)
{
    auto records = std::make_shared<std::vector<WebPageRecord>>();
    std::vector<QCoro::Task<void>> running;
    for (const QString& url : urls) {
        const QUrl parsed(url, QUrl::StrictMode);
        if (!parsed.isValid() || parsed.isRelative()) {
            continue;
        }
        // A `QCoro::Task` starts when it is created, so the pages are already under way together
        // before the first is awaited, and the wait is roughly that of the slowest one. An address
        // listed twice is fetched twice.
        running.push_back(fetchInto(m_shared, url, records));
    }
    for (QCoro::Task<void>& task : running) {
        co_await std::move(task);
    }
    print("All urls done", records->size());
    // Replaces the pages of an earlier call, and only after every fetch has ended; until then
    // `sourceData` shows the old ones. The parser must still exist at this point.
    m_sourceData = std::move(*records);
}

QString SearchEngineParser::getReadableContent(const QString& html)
{
    return readablePageMarkdown(html);
}

} // namespace corvane
