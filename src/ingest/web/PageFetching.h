#pragma once

#include "foundation/NetworkAddress.h"
#include "foundation/Result.h"
#include "ingest/ParseOutcome.h"
#include "ingest/web/HtmlPageParser.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class AlertService;
class HeadlessPageFetcher;
class HttpClient;
struct HttpResponse;
class SecretStore;

/// Error domains of page fetching.
inline const QString fetchDataErrorDomain = QStringLiteral("FetchDataError");
inline const QString httpStatusErrorDomain = QStringLiteral("HTTPError");
inline const QString parserErrorDomain = QStringLiteral("ParserError");
inline const QString webParserErrorDomain = QStringLiteral("WebParserError");

/// What the web ingestion reaches outside the process with. Every member but `http` may be absent:
/// the road that needs it then fails for its address instead of the whole run.
struct WebServices
{
    /// Page, sitemap and meta downloads (GUI thread).
    std::shared_ptr<HttpClient> http;
    /// Rendered pages; absent: pages are fetched directly only.
    std::shared_ptr<HeadlessPageFetcher> pages;
    /// The maker's web gateway, in front of "/ai/youtube-transcript".
    QUrl transcriptGateway = QUrl(QStringLiteral("https://api.corvane.app/"));
    /// Holds the user's access key for the gateway.
    std::shared_ptr<SecretStore> secrets;
    /// Reads a downloaded PDF or image into text; called on a worker thread.
    std::function<ParseOutcome(const QString& path)> parseDownloadedFile;
    /// Tells the user about a video whose transcript could not be had.
    QPointer<AlertService> alerts;
    /// Largest page, sitemap or file body read.
    qint64 maxBodyBytes = 16LL * 1024 * 1024;
    /// Hosts the user typed (in settings, or as the address being read): only these may be on
    /// this computer or the local network. Every other address, and every redirect hop, passes
    /// the outside-address guard.
    QStringList typedHosts;
    /// Name lookup of that guard; empty: the system's.
    OutsideAddressGuard::Resolver resolver;

    /// The guard every fetch of these services passes.
    OutsideAddressGuard guard() const { return OutsideAddressGuard(typedHosts, resolver); }
};

/// The browser header set of direct downloads, in the order sent. "Accept-Encoding" is left to the
/// network layer: it asks for what it can decompress, and a body it did not ask for ("br") would
/// reach the parsers as compressed bytes.
QList<std::pair<QByteArray, QByteArray>> downloadHeaders();

/// A "Last-Modified" value ("Tue, 15 Nov 1994 08:12:31 GMT", or with a numeric zone "+0200") read
/// with English month and day names whatever the user's language, its zone applied; in UTC.
std::optional<QDateTime> parseHttpDate(const QString& value);
/// An "article:modified_time" value (ISO 8601: date, "T", time, optional fraction and zone), its
/// offset applied; a value without zone is read as UTC. In UTC.
std::optional<QDateTime> parseModifiedTime(const QString& value);

/// Downloads single web addresses without rendering them. GUI thread; every address must be
/// http or https (also after redirects) and every body is capped.
class PageFetching
{
public:
    explicit PageFetching(WebServices services);

    /// The raw answer of a GET with the browser header set: status, headers, body (capped) and the
    /// address that answered after redirects. Fails on an address that is no web address
    /// ("FetchDataError") and on transport failures.
    QCoro::Task<Result<HttpResponse>> fetchResponse(QString address, std::chrono::milliseconds timeout);

    /// The page as text, whatever its status (an error page's body is a page too). Fails on an
    /// address that is no web address, a transport failure or an oversized body.
    QCoro::Task<Result<QString>> fetchDataFrom(QString address);

    /// The address's content as text: a PDF or image answer is read through the document parsers,
    /// anything else is decoded as UTF-8. A status above 399 is an "HTTPError" with the status as
    /// code; "FetchDataError" for an invalid address, a missing body or a body that is not UTF-8;
    /// "ParserError" when a file gave no text.
    QCoro::Task<Result<QString>> fetchDataFromNew(QString address, std::chrono::milliseconds timeout);

    /// Title, description, preview image and host of a page; never fails (empty fields instead).
    QCoro::Task<WebPageMeta> getURLMeta(QString address);

    /// When the page last changed: its "Last-Modified" header, else its "article:modified_time"
    /// meta; absent when neither can be read, the page cannot be fetched or answers an error status.
    QCoro::Task<std::optional<QDateTime>> extractModifiedDate(QString address, std::chrono::milliseconds timeout);

    const WebServices& services() const { return m_services; }
    /// Counts the host and port of `address` as typed from now on: for the address the user typed or
    /// added, never for one found in a page.
    void allowHostOf(const QString& address);

private:
    WebServices m_services;
};

} // namespace corvane
