/*
 * Downloads web addresses and turns the answers into raw responses, text, page meta or a
 * modification date. All requests go through `download`, which checks the address, sets headers,
 * timeout and size limit, and sends with the guard taken from the services. The public coroutines
 * differ in how strictly they judge what comes back: some accept an error page as an answer,
 * others turn it into a failure. `allowHostOf` changes the services that later downloads copy, so
 * it has to be called before the fetch it is meant for. File parsing and meta extraction are
 * offloaded, and the coroutine resumes with their outcome.
 */
#include "ingest/web/PageFetching.h"

#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/PrivateTempFile.h"
#include "foundation/Tasks.h"
#include "ingest/web/WebAddresses.h"
#include "text/HtmlTree.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>
#include <QUuid>

namespace corvane {

namespace {

// Names and months of the HTTP date format are English whatever the user's language.
int monthNumber(const QString& name)
{
    static const QStringList months { QStringLiteral("jan"), QStringLiteral("feb"), QStringLiteral("mar"),
        QStringLiteral("apr"), QStringLiteral("may"), QStringLiteral("jun"), QStringLiteral("jul"),
        QStringLiteral("aug"), QStringLiteral("sep"), QStringLiteral("oct"), QStringLiteral("nov"),
        QStringLiteral("dec") };
    // `indexOf` counts from zero and gives -1 for an unknown name, so the sum is 1 to 12, or 0 for
    // no month: "Sep" is found at 8 and gives 9. `parseHttpDate` relies on the 0 to refuse the
    // value.
    return int(months.indexOf(name.left(3).toLower())) + 1;
}

// Seconds east of UTC, or nothing for a zone it does not know. Named zones other than the four
// below, such as "EST", are refused rather than taken as UTC, which would shift the time
// unnoticed.
std::optional<int> zoneOffsetSeconds(const QString& zone)
{
    const QString upper = zone.toUpper();
    if (upper == u"GMT" || upper == u"UTC" || upper == u"UT" || upper == u"Z") {
        return 0;
    }
    // The colon is optional because both date parsers use this function, and their formats write
    // the offset as "+0200" or "+02:00".
    static const QRegularExpression numeric(QStringLiteral("^([+-])(\\d{2}):?(\\d{2})$"));
    const QRegularExpressionMatch match = numeric.match(zone);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // "-0530" gives 5 * 3600 + 30 * 60 = 19800, returned as -19800.
    const int seconds = match.captured(2).toInt() * 3600 + match.captured(3).toInt() * 60;
    return match.captured(1) == u"-" ? -seconds : seconds;
}

// Shared by a missing HTTP client and an unusable address. The code -1 cannot be mistaken for an
// HTTP status.
Result<HttpResponse> failedAddress()
{
    return Failure(fetchDataErrorDomain, -1, QStringLiteral("Invalid URL"));
}

QString statusText(int status)
{
    switch (status) {
    case 400:
        return QStringLiteral("bad request");
    case 401:
        return QStringLiteral("unauthorized");
    case 403:
        return QStringLiteral("forbidden");
    case 404:
        return QStringLiteral("not found");
    case 410:
        return QStringLiteral("no longer exists");
    case 429:
        return QStringLiteral("too many requests");
    case 500:
        return QStringLiteral("internal server error");
    case 502:
        return QStringLiteral("bad gateway");
    case 503:
        return QStringLiteral("service unavailable");
    default:
        // Codes without their own text fall back to their class: 418 is a client error, 504 a
        // server error. This holds because the caller asks only for statuses above 399.
        return status < 500 ? QStringLiteral("client error") : QStringLiteral("server error");
    }
}

} // namespace

// Sent with page and image downloads alike. The catch-all at the end of the accepted types lets a
// server answer with a PDF too, which `fetchDataFromNew` handles.
QList<std::pair<QByteArray, QByteArray>> downloadHeaders()
{
    return {
        { "User-Agent",
            "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
            "Chrome/74.0.3729.169 Safari/537.36" },
        { "Accept",
            "text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8,"
            "application/signed-exchange;v=b3;q=0.9" },
        { "Sec-Fetch-Site", "none" },
        { "Sec-Fetch-Mode", "navigate" },
        { "Sec-Fetch-User", "?1" },
        { "Sec-Fetch-Dest", "document" },
        { "Accept-Language", "en-US,en;q=0.9" },
    };
}

std::optional<QDateTime> parseHttpDate(const QString& value)
{
    // The weekday is optional and not compared with the date. Day, month and year may be separated
    // by blanks or hyphens and the year may have two digits, which covers the older form with a
    // full weekday name. A form that puts the month before the day does not match and gives
    // nothing.
    static const QRegularExpression format(
        QStringLiteral("^(?:[A-Za-z]{3,9},\\s*)?(\\d{1,2})[ -]([A-Za-z]{3})[ -](\\d{2,4})\\s+(\\d{2}):(\\d{2}):(\\d{2})"
                       "\\s+(\\S+)$"));
    const QRegularExpressionMatch match = format.match(value.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const int month = monthNumber(match.captured(2));
    int year = match.captured(3).toInt();
    if (match.captured(3).size() == 2) {
        // Two-digit years pivot at 70: 69 becomes 2069, 70 becomes 1970 and 94 becomes 1994. The
        // size of the captured text decides, not the number, so a four-digit year is left alone.
        year += year < 70 ? 2000 : 1900;
    }
    const std::optional<int> offset = zoneOffsetSeconds(match.captured(7));
    const QDate date(year, month, match.captured(1).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // The pattern checks only the count of digits, so impossible values such as day 31 in February
    // or hour 25 are refused here. The offset must be known before it is dereferenced below.
    if (month < 1 || !offset || !date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    // The time read is the wall clock of the stated zone, so it is built there and then converted:
    // 10:00 at +0200 becomes 08:00 UTC.
    return QDateTime(date, time, QTimeZone(*offset)).toUTC();
}

std::optional<QDateTime> parseModifiedTime(const QString& value)
{
    // Seconds, their fraction and the zone may each be missing. A fraction is matched but not
    // captured, so it is dropped.
    static const QRegularExpression format(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?(Z|[+-]\\d{2}:?\\d{2})?$"));
    const QRegularExpressionMatch match = format.match(value.trimmed());
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    // Missing seconds are captured as an empty string, which converts to 0: "T10:30" is read as
    // 10:30:00.
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    // A time without a zone is taken as UTC.
    const std::optional<int> offset
        = match.captured(7).isEmpty() ? std::optional<int>(0) : zoneOffsetSeconds(match.captured(7));
    if (!date.isValid() || !time.isValid() || !offset) {
        return std::nullopt;
    }
    return QDateTime(date, time, QTimeZone(*offset)).toUTC();
}

PageFetching::PageFetching(WebServices services)
    : m_services(std::move(services))
{ }

// Adds the address's server to the typed hosts, each entry once. Downloads copy the services when
// they are called, so one already under way keeps the list it started with.
void PageFetching::allowHostOf(const QString& address)
{
    // The host with its port: the user gave that server, not every service of its computer.
    const QUrl url(address.trimmed());
    const QString host = url.host().toLower();
    // An address typed without a scheme parses as a mere path and has no host, so nothing is added
    // for it.
    if (host.isEmpty()) {
        return;
    }
    // The port is always written out, with the scheme's default when the address names none: an
    // https address gives "host:443", one with port 8443 gives "host:8443". Different spellings of
    // one server thus become the same entry.
    const QString origin = host + u':' + QString::number(url.port(url.scheme().toLower() == u"https" ? 443 : 80));
    if (!m_services.typedHosts.contains(origin)) {
        m_services.typedHosts << origin;
    }
}

namespace {

// Takes its arguments by value because a coroutine outlives the call expression; references could
// dangle once it is suspended.
QCoro::Task<Result<HttpResponse>> download(WebServices services, QString address, std::chrono::milliseconds timeout)
{
    // Shares ownership of the client, since only a raw pointer is handed on and the client must
    // live until the answer is in.
    std::shared_ptr<HttpClient> http = services.http;
    if (!http || !isWebAddress(address)) {
        co_return failedAddress();
    }
    HttpRequest request = HttpRequest::get(QUrl(address.trimmed()));
    for (const auto& [name, value] : downloadHeaders()) {
        request.setHeader(name, value);
    }
    request.timeout = timeout;
    request.maxResponseBytes = services.maxBodyBytes;
    auto sending = fetchFromOutside(http.get(), std::move(request), services.guard());
    co_return co_await std::move(sending);
}

} // namespace

// The status is not judged here: a 404 comes back as a successful result, and the caller has to
// look at it.
QCoro::Task<Result<HttpResponse>> PageFetching::fetchResponse(QString address, std::chrono::milliseconds timeout)
{
    auto fetching = download(m_services, address, timeout);
    co_return co_await std::move(fetching);
}

// The lenient variant: an error page's body is returned as text whatever the status.
QCoro::Task<Result<QString>> PageFetching::fetchDataFrom(QString address)
{
    auto fetching = download(m_services, address, std::chrono::seconds(30));
    Result<HttpResponse> response = co_await std::move(fetching);
    if (!response) {
        print("Error: ", response.error());
        co_return response.error();
    }
    // Bytes that are not valid UTF-8 become replacement characters here, where `fetchDataFromNew`
    // fails instead.
    co_return QString::fromUtf8(response->body);
}

// The strict variant: status, empty body, content type and encoding are checked in that order,
// each with its own failure. The services are read again after the download has finished, so this
// object must outlive the task.
QCoro::Task<Result<QString>> PageFetching::fetchDataFromNew(QString address, std::chrono::milliseconds timeout)
{
    print("new data HTML ***", address.size());
    auto fetching = download(m_services, address, timeout);
    Result<HttpResponse> response = co_await std::move(fetching);
    if (!response) {
        print("Error: ", response.error());
        co_return response.error();
    }
    print("HTTP Status Code: ", response->status);
    // Checked before the body, so that an error page is not taken for content. A 404 fails with
    // code 404 and "HTTP Error 404: not found".
    if (response->status > 399) {
        co_return Failure(httpStatusErrorDomain, response->status,
            QStringLiteral("HTTP Error ") + QString::number(response->status) + QStringLiteral(": ")
                + statusText(response->status));
    }
    if (response->body.isEmpty()) {
        co_return Failure(fetchDataErrorDomain, -1, QStringLiteral("No data received"));
    }
    // Lowercased and searched rather than compared, because the header may carry parameters after
    // the type. Anything that is neither PDF nor image goes on to the text decoding below.
    const QByteArray type = response->header("Content-Type").toLower();
    if (type.contains("application/pdf") || type.contains("image/")) {
        // The parser is an optional service; calling an empty `std::function` would throw.
        if (!m_services.parseDownloadedFile) {
            co_return Failure(parserErrorDomain, -1, QStringLiteral("Failed to extract content"));
        }
        Result<std::shared_ptr<QTemporaryFile>> file = privateTempFile(response->body, QStringLiteral("web"),
            type.contains("pdf") ? QStringLiteral(".pdf") : QStringLiteral(".png"));
        if (!file) {
            co_return Failure(fetchDataErrorDomain, -1, QStringLiteral("Error handling file"));
        }
        // Copied so that the worker does not reach into this object while it runs.
        std::function<ParseOutcome(const QString&)> parse = m_services.parseDownloadedFile;
        // The parse holds the file as long as it reads it, even when nobody waits for it any more.
        auto parsing = offload([parse, held = *file] { return parse(held->fileName()); });
        const ParseOutcome outcome = co_await std::move(parsing);
        // The worker lets go of its copy only after it handed the outcome over: the file goes now,
        // not whenever that happens.
        (*file)->remove();
        if (!outcome.parsed()) {
            co_return Failure(parserErrorDomain, -1, QStringLiteral("Failed to extract content"));
        }
        co_return outcome.text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(response->body);
    // A page in another encoding usually ends here: a lone Latin-1 "é" followed by a plain letter
    // is not valid UTF-8.
    if (utf8.hasError()) {
        co_return Failure(fetchDataErrorDomain, -1, QStringLiteral("Failed to decode HTML"));
    }
    co_return text;
}

// Has no failure result: when the page cannot be fetched, the reason goes into `unanswered` and
// the host is still filled in. An error page counts as an answer, because `fetchDataFrom` does not
// look at the status.
QCoro::Task<WebPageMeta> PageFetching::getURLMeta(QString address)
{
    print("getURLMeta", address.size());
    // The preview image is named by the page, so it is not the user's: only the page's host is.
    const WebServices services = m_services;
    auto fetching = fetchDataFrom(address);
    Result<QString> html = co_await std::move(fetching);
    WebPageMeta meta;
    if (html) {
        // The page text is captured by value, so the worker has its own copy.
        auto parsing = offload([page = *html] { return HtmlPageParser::findMeta(page); });
        meta = co_await std::move(parsing);
        const QUrl image = QUrl(address).resolved(QUrl(meta.imageAddress));
        // The emptiness test is on the address as the page wrote it. An empty one resolves to the
        // page itself, which would then be downloaded as its own image.
        if (!meta.imageAddress.isEmpty() && isWebAddress(image.toString())) {
            auto fetchingImage = download(services, image.toString(), std::chrono::seconds(30));
            Result<HttpResponse> picture = co_await std::move(fetchingImage);
            // The picture is optional: if the download, the status or the type is wrong, the title
            // and description are still returned, with `image` left empty.
            if (picture && picture->isSuccess() && picture->header("Content-Type").toLower().startsWith("image/")) {
                meta.image = picture->body;
            } else {
                print("Could not decode image data or data is nil.");
            }
        }
    } else {
        // Absent here means the page was not read, whereas `findMeta` leaves an empty string when
        // no description tag exists.
        meta.description.reset();
        meta.unanswered = html.error().message();
    }
    // The host comes from the address the user gave, never from what the page claims.
    meta.baseURL = hostOf(address);
    co_return meta;
}

// Asks the Last-Modified header first and the page's own "article:modified_time" tag second. Every
// failure on the way gives nothing, so callers cannot tell an unreachable page from one without a
// date.
QCoro::Task<std::optional<QDateTime>> PageFetching::extractModifiedDate(
    QString address, std::chrono::milliseconds timeout)
{
    print("extractModifiedDate ***", address.size());
    auto fetching = download(m_services, address, timeout);
    Result<HttpResponse> response = co_await std::move(fetching);
    if (!response) {
        print("Error URL: ", response.error());
        co_return std::nullopt;
    }
    if (response->status > 399) {
        print("HTTP Error ", response->status);
        co_return std::nullopt;
    }
    const QByteArray lastModified = response->header("Last-Modified");
    if (!lastModified.isEmpty()) {
        // A header that cannot be parsed does not end the search; the page's tag still gets its
        // turn.
        if (std::optional<QDateTime> date = parseHttpDate(QString::fromLatin1(lastModified))) {
            co_return date;
        }
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString body = utf8.decode(response->body);
    // The decoder reports errors only after it has run, so the text is decoded first and judged
    // afterwards.
    if (response->body.isEmpty() || utf8.hasError()) {
        co_return std::nullopt;
    }
    const HtmlTree tree = HtmlTree::parse(body);
    const QList<HtmlNode*> found = tree.select(QStringLiteral("meta[property='article:modified_time']"));
    if (found.isEmpty()) {
        co_return std::nullopt;
    }
    // Only the first tag counts; if its content is no valid time, the result is empty and later
    // tags are not tried.
    co_return parseModifiedTime(found.front()->attribute(QStringLiteral("content")));
}

} // namespace corvane
