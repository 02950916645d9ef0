#pragma once

#include "foundation/NetworkAddress.h"
#include "foundation/Result.h"

#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvane {

class HttpClient;
class KeyValueStore;

/// One hit of the search engine's results page.
struct SearchHit
{
    /// The visible text of the hit's title link.
    QString title;
    /// The title link's "href" exactly as found in the page (often the engine's own redirect link).
    QString url;
    /// The visible text of the hit's snippet; empty when it has none.
    QString desc;

    /// The page the hit leads to: the destination carried by the engine's redirect link ("uddg"),
    /// or `url` resolved against the results page. Invalid when there is none.
    QUrl target(const QUrl& resultsPage) const;
    bool operator==(const SearchHit&) const = default;
};

/// A fetched page: its address and its readable text.
struct WebPageRecord
{
    QString source;
    QString content;
};

/// Reads the text of a PDF body; the empty text when it cannot. Runs on the GUI thread.
using PdfTextReader = std::function<QCoro::Task<QString>(QByteArray body)>;

struct WebSearchSettings
{
    /// The engine's HTML results page (its host is the setting; the path is "/html").
    QUrl resultsPage = QUrl(QStringLiteral("https://html.duckduckgo.com/html"));
    std::chrono::milliseconds searchTimeout { std::chrono::seconds(30) };
    /// A page that has not arrived by then is given up (it counts as unreadable).
    std::chrono::milliseconds pageTimeout { std::chrono::seconds(10) };
    qint64 maxPageBytes = 8 * 1024 * 1024;
    qint64 maxResultsPageBytes = 4 * 1024 * 1024;
    int maxRedirects = 5;
    /// Hosts the user typed (in settings or as an address to read): loopback and private
    /// addresses are fetched for these only.
    QStringList userTypedHosts;

    static inline const QString resultsPageKey = QStringLiteral("webSearchResultsPage");
    static inline const QString typedHostsKey = QStringLiteral("webSearchTypedHosts");
    /// The defaults with the results page and the typed hosts the user set; a results page that is
    /// not an https address keeps the default.
    static WebSearchSettings fromSettings(const KeyValueStore* settings);
};

/// The text as a web page's address: http or https with a host, parsed strictly; none for
/// anything else (a file, a mail address, a bare word), which no web tool reads.
std::optional<QUrl> webPageAddress(const QString& text);

/// The place of a web address: its host lower-cased, a colon and its port (the scheme's own when
/// none is written). A place the user typed may be read on this computer or the local network.
QString webOriginOf(const QUrl& address);
/// The places (`webOriginOf`) of the web addresses written in `text` ("http://", "https://" or
/// "www."), in order, without repeats.
QStringList typedWebOrigins(const QString& text);

inline const QString webFetchErrorDomain = QStringLiteral("WebSearch");
enum class WebFetchError
{
    /// The results page is not UTF-8 text, or has no body.
    unreadableResults = 4,
    /// The engine answered with its page for suspected bots.
    botCheck = 5,
    invalidQuery = 6,
    /// None of the pages asked for could be fetched.
    noPageRead = 7,
};

/// The web search of the whole program: the search engine's HTML results page read into hits,
/// and pages fetched into readable text. Each caller makes its own parser for one search.
///
/// Page fetching is guarded: every address and every redirect hop passes `OutsideAddressGuard`;
/// bodies are capped; a page that takes longer than `pageTimeout` is given up. Nothing the parser
/// logs carries a page's text or the query (lengths only).
///
/// GUI thread (the HTTP client lives there). The parser must outlive the tasks it returns.
class SearchEngineParser
{
public:
    SearchEngineParser(HttpClient& http, WebSearchSettings settings, PdfTextReader pdfText = {},
        OutsideAddressGuard::Resolver resolver = {});

    /// The hits of the results page in page order (advertisements dropped). Fails on a transport
    /// error, an unreadable page or the engine's bot check.
    QCoro::Task<Result<QList<SearchHit>>> searchDuckDuckGo(QString query);
    /// One page's text: readable Markdown for HTML, the document's text for a PDF, empty for
    /// images, binary bodies, refused addresses, failures and time-outs.
    QCoro::Task<QString> fetchWebPage(QString urlString);
    /// Fetches every address at once and keeps the readable text of each page that has any, in
    /// the order the fetches finished.
    QCoro::Task<void> processURLs(QStringList urls);
    const std::vector<WebPageRecord>& sourceData() const { return m_sourceData; }

    /// The readable Markdown of an HTML page; empty when it cannot be read.
    static QString getReadableContent(const QString& html);
    /// The hits of a results page (page order; hits without a title link and advertisements of
    /// the engine at `resultsPage`'s host left out).
    static QList<SearchHit> parseResultsPage(const QString& html, const QUrl& resultsPage);
    /// Letters, marks and digits of any script stay, every other character becomes its
    /// percent-encoded UTF-8 bytes.
    static QString encodeQuery(const QString& query);

    const WebSearchSettings& settings() const { return m_settings; }

private:
    struct Shared;
    static QCoro::Task<QString> fetchPage(std::shared_ptr<Shared> shared, QString urlString);
    static QCoro::Task<void> fetchInto(
        std::shared_ptr<Shared> shared, QString url, std::shared_ptr<std::vector<WebPageRecord>> records);

    WebSearchSettings m_settings;
    std::shared_ptr<Shared> m_shared;
    std::vector<WebPageRecord> m_sourceData;
};

} // namespace corvane
