/*
 * Reads web pages and searches the web for an agent run, under limits on which addresses may be
 * read and how many pages one answer may take. forChat builds the WebToolAccess both tools work
 * through: the places the user gave, the page reader, the search call, the page budget and the
 * cancel token. A fetch cleans the model's addresses with validUrls, splits them by userGave,
 * takes pages from the budget and only then reads them. A search sends its query first, then
 * passes the result addresses through validUrls, the budget and fetchPageContents. Both tools
 * report bad queries, refused addresses and failed searches as result text rather than as a failed
 * Result.
 */
#include "agent/tools/ReActWebTools.h"

#include "agent/AgentTextHelpers.h"
#include "agent/ReActStreamFormatter.h"
#include "ai/engine/WebContext.h"
#include "ai/provider/ConversationRedaction.h"
#include "foundation/DebugLog.h"
#include "foundation/Graphemes.h"
#include "index/document/Document.h"
#include "ingest/ParserDispatch.h"
#include "text/FileUtilities.h"

#include <QUrl>
#include <QUuid>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace web_tools_detail {

QString hostLabel(const QString& address)
{
    const QUrl url(address);
    return url.isValid() && !url.host().isEmpty() ? url.host() : address;
}

// The limit counts graphemes, and a negative one is treated as 0. A limit of 5 on "abcdefgh" gives
// "abcde" followed by the truncation note naming 5.
QString cut(const QString& text, qint64 limit)
{
    const qint64 bounded = std::max<qint64>(0, limit);
    const QString head = firstGraphemes(text, bounded);
    // Equal sizes mean firstGraphemes dropped nothing, so text within the limit carries no note.
    if (head.size() == text.size()) {
        return text;
    }
    return head + u"... [content truncated, showing first "_s + QString::number(bounded) + u" characters]"_s;
}

// Does nothing without a sink and swallows whatever the formatting or the update throws. Callers
// in this code pass index 0 for a step that covers all pages and a 1-based index for a single
// page.
QCoro::Task<void> sendAction(StatusSink* status, std::optional<QString> file, int index, int total, QString text)
{
    if (!status) {
        co_return;
    }
    try {
        const QString formatted = ReActStreamFormatter::formatJSON(
            update::CurrentAction { std::move(file), index, total, std::move(text) });
        auto updating = status->update(formatted);
        co_await std::move(updating);
    } catch (...) {
        // A status line is never worth the page.
    }
}

// A missing member and an explicit null both mean "not given" and leave the default to the caller.
// Text such as "5" and a fraction such as 2.5 are refused with WrongType instead of being
// converted.
Result<std::optional<qint64>> optionalCount(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::optional<qint64>();
    }
    if (!found->is_number_integer()) {
        return AppError(jsonErrorDomain, int(JsonError::WrongType),
            u"The member \""_s + QString::fromUtf8(key) + u"\" is not an integer."_s);
    }
    return std::optional<qint64>(found->get<qint64>());
}

// Every failure (no reader, an unusable address, a failed read) becomes an empty string. The
// formatters test for exactly that, to show an error line or the search snippet instead.
QCoro::Task<QString> readPage(std::shared_ptr<ParserDispatch> reader, bool given, QString url)
{
    const std::optional<QUrl> address = webPageAddress(url);
    if (!reader || !address) {
        co_return QString();
    }
    // An address the user gave may be on this computer; where it redirects, and every other
    // address, passes the guard as outside text.
    const WebAddressOrigin origin = given ? WebAddressOrigin::usersOwn : WebAddressOrigin::outside;
    auto reading = readWebPage(std::move(reader), *address, origin);
    const Result<QString> text = co_await std::move(reading);
    co_return text ? *text : QString();
}

bool placeGiven(const QStringList& given, const QUrl& address)
{
    // The port counts: the user who typed their own server's page gave that server, not every
    // service of the computer it runs on, which a file or a page the model read may name.
    return given.contains(WebToolAccess::originOf(address)) || given.contains(address.host().toLower());
}

} // namespace web_tools_detail

using namespace web_tools_detail;

QString WebToolAccess::originOf(const QUrl& address)
{
    return webOriginOf(address);
}

QStringList WebToolAccess::typedOrigins(const QString& text)
{
    return typedWebOrigins(text);
}

// The fetch tool asks this before it reads an address the model named.
bool WebToolAccess::userGave(const QUrl& address) const
{
    return placeGiven(given, address);
}

// Grants what is left and lowers the budget at once, so pages that later fail to load still count.
// With 2 left, a wish for 5 gets 2 and the next call gets 0; a negative wish gets 0. The inner max
// keeps the upper bound of clamp from falling below its lower one.
int WebPageBudget::take(int wanted)
{
    const int granted = std::clamp(wanted, 0, std::max(left, 0));
    left -= granted;
    return granted;
}

// `http` is kept as a plain pointer inside the search call, so the client must outlive the
// returned access and its copies. `redaction` is not set here; the search tool refuses to run
// while it is null.
WebToolAccess WebToolAccess::forChat(HttpClient& http, WebSearchSettings settings, const QString& typedText,
    std::shared_ptr<WebPageBudget> pages, CancelToken cancel, std::shared_ptr<ParserDispatch> reader)
{
    WebToolAccess access;
    access.cancel = cancel;
    // A null budget must not replace the member's own, because both tools call pages->take without
    // checking the pointer.
    if (pages) {
        access.pages = std::move(pages);
    }
    // The settings are read at each turn, so a host typed there since launch counts too; it
    // stands as a bare host, on any port.
    QStringList typed = typedOrigins(typedText);
    // Hosts are stored in lower case because placeGiven looks them up that way.
    for (const QString& host : std::as_const(settings.userTypedHosts)) {
        if (!typed.contains(host.toLower())) {
            typed << host.toLower();
        }
    }
    // The same list goes to two places: userGave reads this member, while the page reader below
    // holds its own copy. Changing `given` afterwards would not change which addresses the reader
    // treats as the user's own.
    access.given = typed;
    access.fetchPage = [reader, typed](QString url) {
        const std::optional<QUrl> address = webPageAddress(url);
        return readPage(reader, address && placeGiven(typed, *address), std::move(url));
    };
    HttpClient* client = &http;
    access.search = [client, settings](QString query, QString site, std::shared_ptr<ConversationRedaction> redaction) {
        return searchWebRedacted(client, settings, std::move(redaction), std::move(query), std::move(site));
    };
    return access;
}

// Reads the pages one after another, keyed by the address exactly as passed in. A page that failed
// is in the map with empty text; a page not reached because of a cancel is not in it at all.
QCoro::Task<QMap<QString, QString>> fetchPageContents(WebToolAccess access, QStringList urls, StatusSink* status)
{
    QMap<QString, QString> contents;
    const int total = int(urls.size());
    for (int i = 0; i < total; ++i) {
        // Checked between pages, so a cancel keeps the pages already read.
        if (access.cancel.isCancelled()) {
            break;
        }
        const QString label = hostLabel(urls[i]);
        auto reporting = sendAction(status, label, i + 1, total, u"Fetching "_s + label);
        co_await std::move(reporting);
        auto reading = access.fetchPage(urls[i]);
        contents.insert(urls[i], co_await std::move(reading));
    }
    co_return contents;
}

// The default of 5000 named here is applied in execute, not in decode; the two have to change
// together.
QString WebFetchInput::schema()
{
    return u"{\n    \"urls\": \"Array of URLs to fetch and parse (array of strings, required)\",\n    \"maxContentLength\": \"Maximum characters of content to return per URL (number, optional - default: 5000)\"\n}\nExample: {\"urls\": [\"https://example.com/article\"]}"_s;
}

// Stops at the first wrong member, and one entry that is not text rejects the whole list. An empty
// array passes here and is answered by execute.
Result<WebFetchInput> WebFetchInput::decode(const Json& object)
{
    if (!object.is_object()) {
        return AppError(jsonErrorDomain, int(JsonError::NotAnObject), u"The input is not an object."_s);
    }
    const auto urls = object.find("urls");
    if (urls == object.end() || urls->is_null()) {
        return AppError(jsonErrorDomain, int(JsonError::Missing), u"The member \"urls\" is missing."_s);
    }
    if (!urls->is_array()) {
        return AppError(jsonErrorDomain, int(JsonError::WrongType), u"The member \"urls\" is not an array."_s);
    }
    WebFetchInput input;
    for (const Json& url : *urls) {
        if (!url.is_string()) {
            return AppError(jsonErrorDomain, int(JsonError::WrongType), u"An entry of \"urls\" is not text."_s);
        }
        input.urls << fromStd(url.get<std::string>());
    }
    auto length = optionalCount(object, "maxContentLength");
    if (!length.ok()) {
        return length.error();
    }
    input.maxContentLength = *length;
    return input;
}

ReActWebFetchTool::ReActWebFetchTool(WebToolAccess access)
    : m_access(std::move(access))
{ }

QString ReActWebFetchTool::name() const
{
    return u"WebFetch"_s;
}

QString ReActWebFetchTool::description() const
{
    return u"Fetches and parses content from specific URLs provided by the user. Use when the user provides a URL and asks about its content. Supports regular web pages, YouTube URLs (extracts transcript), and PDF/image URLs."_s;
}

QStringList ReActWebFetchTool::validUrls(const QStringList& urls)
{
    QStringList valid;
    for (QString url : urls) {
        url = url.trimmed();
        if (url.startsWith(u"www."_s)) {
            url.prepend(u"https://"_s);
        }
        if (!webPageAddress(url)) {
            continue;
        }
        // Tested after the address check, so unusable entries take no place, and the log line
        // appears only when a usable address is really left out.
        if (valid.size() == maxFetchedPages) {
            print(u"WebFetch: addresses beyond the page limit left out"_s);
            break;
        }
        valid << url;
    }
    return valid;
}

// Follows the order of `urls`. An address that is missing from the map and one with empty text
// both get the error line, so callers should pass only addresses they want reported.
QString ReActWebFetchTool::formatFetchResults(
    const QStringList& urls, const QMap<QString, QString>& pageContents, qint64 maxContentLength)
{
    QString out = u"Web Fetch Results:\n\n"_s;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        out += u"Page "_s + QString::number(i + 1) + u":\n"_s;
        out += u"URL: "_s + urls[i] + u"\n"_s;
        out += u"Domain: "_s + hostLabel(urls[i]) + u"\n"_s;
        const QString content = pageContents.value(urls[i]);
        if (!content.isEmpty()) {
            out += u"Content: "_s + cut(content, maxContentLength) + u"\n"_s;
        } else {
            out += u"Content: Error - could not fetch or parse content from this URL\n"_s;
        }
        out += u"\n"_s;
    }
    return out;
}

// The order matters: addresses are split into given and refused before the budget is asked, so
// refused ones cost no pages. Refused addresses still appear in the reply, with a text in place of
// their content.
QCoro::Task<Result<ReActToolResult>> ReActWebFetchTool::execute(WebFetchInput input, StatusSink* status)
{
    if (input.urls.isEmpty()) {
        co_return ReActToolResult { u"Error: No URLs provided"_s, std::nullopt };
    }
    QStringList urls = validUrls(input.urls);
    if (urls.isEmpty()) {
        co_return ReActToolResult { u"Error: No valid URLs found in input"_s, std::nullopt };
    }
    // Only what the user gave is read: an address the model names because a file, a page or its
    // own idea does is the user's to give first.
    QStringList given;
    QStringList refused;
    for (const QString& url : std::as_const(urls)) {
        const std::optional<QUrl> address = webPageAddress(url);
        (address && m_access.userGave(*address) ? given : refused) << url;
    }
    // With one page left and three given addresses, only the first is read; the other two drop out
    // of the reply further down.
    given = given.mid(0, m_access.pages->take(int(given.size())));
    // Each address went into one of the two lists, so both can be empty only when the budget
    // granted nothing. If some were refused, the reply goes on with those.
    if (given.isEmpty() && refused.isEmpty()) {
        co_return ReActToolResult { u"Error: This answer has already read "_s + QString::number(maxFetchedPages)
                + u" web pages, the most one answer may read. Answer with what was found."_s,
            std::nullopt };
    }
    print(u"WebFetch: "_s + QString::number(given.size()) + u" page(s), "_s + QString::number(refused.size())
        + u" refused"_s);
    QMap<QString, QString> contents;
    if (!given.isEmpty()) {
        auto reporting = sendAction(status, std::nullopt, 0, int(given.size()),
            u"Fetching "_s + QString::number(given.size()) + u" web page(s)"_s);
        co_await std::move(reporting);
        auto fetching = fetchPageContents(m_access, given, status);
        contents = co_await std::move(fetching);
    }
    for (const QString& url : std::as_const(refused)) {
        contents.insert(url, notGivenText);
    }
    // Removes addresses cut by the budget, which would otherwise be reported as failed fetches.
    // Given addresses skipped by a cancel stay and show the error line.
    QStringList shown;
    for (const QString& url : std::as_const(urls)) {
        if (contents.contains(url) || given.contains(url)) {
            shown << url;
        }
    }
    urls = shown;
    // Only addresses the user gave become sources; refused ones were not read.
    QVariantList sources;
    for (const QString& url : std::as_const(given)) {
        sources << QVariantMap { { u"title"_s, hostLabel(url) }, { u"url"_s, url } };
    }
    co_return ReActToolResult { formatFetchResults(urls, contents, input.maxContentLength.value_or(5000)),
        QVariantMap { { sourceUrlsArtifact, sources } } };
}

// The default of 2 named here is applied in execute and has to match it.
QString WebSearchInput::schema()
{
    return u"{\n    \"query\": \"Search query string (string)\",\n    \"maxResults\": \"Maximum number of articles to fetch (number, optional - default: 2), only for deep answers, use 3 or more. \",\n    \"siteFilter\": \"Limit search to specific domain (string, optional - e.g. 'example.com')\"\n}\nExample: {\"query\": \"latest AI news\", \"maxResults\": 2}"_s;
}

Result<WebSearchInput> WebSearchInput::decode(const Json& object)
{
    auto query = requiredString(object, u"query"_s);
    if (!query.ok()) {
        return query.error();
    }
    auto maxResults = optionalCount(object, "maxResults");
    if (!maxResults.ok()) {
        return maxResults.error();
    }
    auto site = optionalString(object, u"siteFilter"_s);
    if (!site.ok()) {
        return site.error();
    }
    return WebSearchInput { *query, *maxResults, *site };
}

ReActWebSearchTool::ReActWebSearchTool(WebToolAccess access)
    : m_access(std::move(access))
{ }

QString ReActWebSearchTool::name() const
{
    return u"WebSearch"_s;
}

QString ReActWebSearchTool::description() const
{
    return u"Searches the web using DuckDuckGo and fetches content from the results. Returns parsed content from top search results. Use only if user has explicitly asked for web search or online data."_s;
}

// Falls back to the hit's own description when its page gave no text. `hits` may hold more entries
// than were fetched, and `maxResults` keeps the extra ones out.
QString ReActWebSearchTool::formatSearchResults(
    const QString& query, const QList<SearchHit>& hits, const QMap<QString, QString>& pageContents, int maxResults)
{
    QString out = u"Web Search Results for '"_s + query + u"':\n\n"_s;
    for (qsizetype i = 0; i < hits.size() && i < maxResults; ++i) {
        const SearchHit& hit = hits[i];
        out += u"Result "_s + QString::number(i + 1) + u":\n"_s;
        out += u"Title: "_s + hit.title + u"\n"_s;
        out += u"URL: "_s + hit.url + u"\n"_s;
        const QString content = pageContents.value(hit.url);
        if (!content.isEmpty()) {
            out += u"Content: "_s + cut(content, 3000) + u"\n"_s;
        } else {
            out += u"Description: "_s + hit.desc + u"\n"_s;
        }
        out += u"\n"_s;
    }
    return out;
}

// The count is clamped while still 64 bits wide and only then narrowed: no value gives 2, while 0
// or -3 gives 1, and a huge value gives maxFetchedPages.
QCoro::Task<Result<ReActToolResult>> ReActWebSearchTool::execute(WebSearchInput input, StatusSink* status)
{
    const QString query = input.query.trimmed();
    print(u"Executing Web Search Tool with a query of "_s + QString::number(query.size()) + u" characters"_s);
    if (query.isEmpty()) {
        co_return ReActToolResult { u"Error: Empty search query"_s, std::nullopt };
    }
    // A model may ask for any count; the run reads a handful of pages at most.
    const int wanted = int(std::clamp<qint64>(input.maxResults.value_or(2), 1, maxFetchedPages));
    // Tested before the status line and the search, so without a redaction nothing is announced or
    // sent.
    if (!m_access.redaction) {
        co_return ReActToolResult { u"Error: The search can't be sent without redaction."_s, std::nullopt };
    }
    // The engine gets the conversation's placeholders; the status line the user reads keeps their words.
    auto reporting
        = sendAction(status, std::nullopt, 0, wanted, u"Searching web for '"_s + firstGraphemes(query, 30) + u"...'"_s);
    co_await std::move(reporting);
    // The model may have read where the user's files are (a brain search's sources): only their
    // names go to the engine.
    auto searching
        = m_access.search(withoutLocalPaths(query), input.siteFilter.value_or(QString()), m_access.redaction);
    Result<QList<SearchHit>> hits = co_await std::move(searching);
    if (!hits.ok()) {
        co_return ReActToolResult { u"Error performing web search: "_s + hits.error().message(), std::nullopt };
    }
    print(u"web search react: "_s + QString::number(hits->size()) + u" hits"_s);
    if (hits->isEmpty()) {
        co_return ReActToolResult { u"No search results found for query: '"_s + query + u"'"_s, std::nullopt };
    }
    // mid copes with fewer hits than wanted and then gives them all.
    const QList<SearchHit> used = hits->mid(0, wanted);
    QStringList urls;
    for (const SearchHit& hit : used) {
        urls << hit.url;
    }
    auto announcing = sendAction(
        status, std::nullopt, 0, int(urls.size()), u"Fetching "_s + QString::number(urls.size()) + u" web pages"_s);
    co_await std::move(announcing);
    // Only addresses the fetcher may read are handed to it; the others keep their snippet.
    QStringList fetchable = ReActWebFetchTool::validUrls(urls);
    // With the budget used up this list becomes empty and no page is read, but the search still
    // answers from the snippets, unlike a fetch.
    fetchable = fetchable.mid(0, m_access.pages->take(int(fetchable.size())));
    // Result addresses do not go through userGave, since the search found them. The page reader
    // still treats those outside the places the user gave as outside addresses.
    auto fetching = fetchPageContents(m_access, fetchable, status);
    const QMap<QString, QString> contents = co_await std::move(fetching);
    QVariantList sources;
    DocumentList documents;
    // One pass fills both lists, so sources and documents cover the same hits in the same order.
    for (const SearchHit& hit : used) {
        sources << QVariantMap { { u"title"_s, hit.title }, { u"url"_s, hit.url } };
        Document document;
        document.id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        // A hit whose address is not in the map, for instance one beyond the budget, is
        // represented by its snippet.
        const QString text = !contents.isEmpty() && contents.contains(hit.url) ? contents.value(hit.url) : hit.desc;
        // Documents carry a shorter excerpt than the reply text, which allows 3000 characters per
        // page.
        document.content.page_content = text.left(1500);
        document.content.metadata.source = hit.url;
        document.content.metadata.context = hit.title;
        documents << document;
    }
    QVariantMap artifacts { { sourceUrlsArtifact, sources } };
    if (!documents.isEmpty()) {
        artifacts.insert(brainContextArtifact, QVariant::fromValue(documents));
    }
    // The full hit list is passed, and `wanted` limits it to the same hits as `used`.
    co_return ReActToolResult { formatSearchResults(query, *hits, contents, wanted), artifacts };
}

} // namespace corvane::agent
