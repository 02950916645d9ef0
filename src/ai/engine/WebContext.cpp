/*
 * Turns a chat question into numbered page texts with their sources, and runs redacted searches
 * for other callers. For a chat, `run` searches through `searchWebRedacted`, fetches the first few
 * hits with a `SearchEngineParser`, then lets `layoutWebContext` fit the pages into a token budget
 * that depends on the question's intent. `searchLinksRedacted` takes the same search path but
 * stops at the links. The order is fixed: redact the query, send it, resolve the links, and only
 * then put names back into titles and snippets. Chat failures end as an empty text, the other two
 * searches report an error.
 */
#include "ai/engine/WebContext.h"

#include "ai/provider/ConversationRedaction.h"
#include "ai/provider/ProviderEnvironment.h"
#include "foundation/AppError.h"
#include "foundation/DebugLog.h"
#include "index/segments/TokenEstimate.h"

#include <QTextBoundaryFinder>

#include <limits>

namespace corvane {

namespace web_context_detail {

constexpr int directAnswerAllowance = 1500;
// Compared with `QString::size()`, so it counts UTF-16 units: a page of 100 is passed over, one of
// 101 is used.
constexpr qsizetype shortestPage = 101;
constexpr std::size_t pagesUsed = 3;

QString trimSpacesAndTabs(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t')) {
        ++start;
    }
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t')) {
        --end;
    }
    return text.mid(start, end - start);
}

QString contextBlock(int number, const QString& text, const QString& source)
{
    return QStringLiteral("Context ") + QString::number(number) + QStringLiteral(": ") + text
        + QStringLiteral("\n\nSource: ") + source + QStringLiteral("\n\n");
}

} // namespace web_context_detail

QString findSearchIntent(const QString& input)
{
    return input.toLower().contains(u'?') ? QStringLiteral("QA") : QStringLiteral("Research");
}

QString leadingSentencesWithin(const QString& text, int allowedTokens, const LanguageIdentifier* language)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Sentence, text);
    QString cut;
    int used = 0;
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        const QString sentence = web_context_detail::trimSpacesAndTabs(text.mid(start, end - start));
        start = end;
        const int tokens = estimateTokenCount(sentence, language);
        // With 10 tokens allowed and sentences of 4, 5 and 3, the first two are kept (9) and the
        // third would make 12, so the cut ends there. Later sentences are not tried even if they
        // would fit, which keeps the text continuous. A first sentence over the allowance gives
        // the empty text.
        if (used + tokens > allowedTokens) {
            break;
        }
        cut += sentence + u' ';
        used += tokens;
    }
    return web_context_detail::trimSpacesAndTabs(cut);
}

QString layoutWebContext(const std::vector<WebPageRecord>& pages, const QString& intent, int allowedTokens,
    const LanguageIdentifier* language)
{
    using namespace web_context_detail;
    int allowance = allowedTokens;
    if (intent == u"QA" || intent == u"Transactional") {
        allowance = directAnswerAllowance;
        print("new allowedTokens QA", allowance);
    } else if (intent != u"Research" && intent != u"Commercial") {
        return {};
    }
    QString result;
    int total = 0;
    int number = 1;
    const WebPageRecord* smallest = nullptr;
    int smallestTokens = std::numeric_limits<int>::max();
    // The limit counts positions, not usable pages: when the first page is empty or too short,
    // only the second and third can still contribute, and a fourth is not looked at.
    for (std::size_t i = 0; i < pages.size() && i < pagesUsed; ++i) {
        const WebPageRecord& page = pages[i];
        if (page.content.isEmpty() || page.source.isEmpty()) {
            continue;
        }
        if (page.content.size() < shortestPage) {
            print("Sentence is smaller or empty");
            continue;
        }
        const int tokens = estimateTokenCount(page.content, language);
        // Tracked for every usable page, whether or not it fits, because the fallback below needs
        // it. The strict comparison keeps the earlier of two equal pages.
        if (tokens < smallestTokens) {
            smallest = &page;
            smallestTokens = tokens;
        }
        total += tokens;
        // With an allowance of 1500 and pages of 900, 700 and 100 tokens, the totals are 900, 1600
        // and 1700, so only the first is laid out. A page that brings the total to exactly 1500 is
        // left out too. `number` grows only with a block written, so the numbering has no gaps.
        if (total < allowance) {
            result += contextBlock(number++, page.content, page.source);
        } else {
            print("Skipping context url, tokens", total);
        }
    }
    // Reached when the first usable page alone used up the allowance. Pages of 1800 and 400 tokens
    // against 1500 leave the result empty, and the second then goes in whole; with 1800 and 1600
    // the second is cut to its leading sentences.
    if (result.isEmpty() && smallest) {
        print("Final string empty**", total);
        const QString text = estimateTokenCount(smallest->content, language) > allowance
            ? leadingSentencesWithin(smallest->content, allowance, language)
            : smallest->content;
        result = contextBlock(1, text, smallest->source);
    }
    return result;
}

WebSearchForChat::WebSearchForChat(std::weak_ptr<HttpClient> http, std::weak_ptr<ProviderRedactor> redactor,
    WebSearchSettings settings, const LanguageIdentifier* language, PdfTextReader pdfText,
    OutsideAddressGuard::Resolver resolver)
    : m_http(std::move(http))
    , m_redactor(std::move(redactor))
    , m_settings(std::move(settings))
    , m_language(language)
    , m_pdfText(std::move(pdfText))
    , m_resolver(std::move(resolver))
{ }

// Not a coroutine itself: it hands copies of the members to the static `run`, so the task doesn't
// touch this object after the call, and `setSettings` during a search affects only later ones. The
// language identifier is passed as a plain pointer and must outlive the task.
QCoro::Task<QString> WebSearchForChat::getWebSearch(QString question, int allowedTokens) const
{
    return run(m_http, m_redactor, m_settings, m_language, m_pdfText, m_resolver, std::move(question), allowedTokens);
}

QCoro::Task<QString> WebSearchForChat::run(std::weak_ptr<HttpClient> http, std::weak_ptr<ProviderRedactor> redactor,
    WebSearchSettings settings, const LanguageIdentifier* language, PdfTextReader pdfText,
    OutsideAddressGuard::Resolver resolver, QString question, int allowedTokens)
{
    print("allowedTokens", allowedTokens);
    if (redactor.expired()) {
        co_return QString();
    }
    // Held until the search is answered: the query is redacted on a worker before it is sent.
    const std::shared_ptr<HttpClient> searchClient = http.lock();
    auto searching = searchWebRedacted(
        searchClient.get(), settings, std::make_shared<ConversationRedaction>(std::move(redactor)), question);
    // A client already gone reaches the search as null and comes back as an error, so it ends here
    // like a failed search.
    Result<QList<SearchHit>> hits = co_await std::move(searching);
    if (!hits) {
        print("Error: ", hits.error().message());
        co_return QString();
    }
    // The pages are fetched through the client as it is after the search; a program that went
    // meanwhile leaves none to fetch. The pages' redirects are followed through it, so it is held
    // until they are read (each page is bounded by its own time-out).
    const std::shared_ptr<HttpClient> client = http.lock();
    if (!client) {
        co_return QString();
    }
    SearchEngineParser parser(*client, settings, std::move(pdfText), std::move(resolver));
    QStringList urls;
    for (const SearchHit& hit : *hits) {
        if (urls.size() == qsizetype(web_context_detail::pagesUsed)) {
            break;
        }
        urls.append(hit.url);
    }
    auto fetching = parser.processURLs(urls);
    co_await std::move(fetching);
    const QString intent = findSearchIntent(question);
    print("intent**", intent);
    // `sourceData` is filled only once `processURLs` has finished. It holds the pages in the order
    // their reading ended, not in the order of the hits, so the context numbers and the choice
    // under the allowance follow that order.
    const QString context = layoutWebContext(parser.sourceData(), intent, allowedTokens, language);
    print("Web final length", context.size());
    co_return context;
}

QCoro::Task<Result<QList<SearchHit>>> searchWebRedacted(HttpClient* http, WebSearchSettings settings,
    std::shared_ptr<ConversationRedaction> redaction, QString query, QString site)
{
    if (!http || !redaction) {
        co_return AppError(QStringLiteral("WebSearch"), 1, QStringLiteral("Web search is not available."));
    }
    if (redaction->redactorGone()) {
        co_return programQuittingError();
    }
    // A search engine on this computer still forwards the query, so it is redacted all the same.
    auto redacting = redactedOnWorkers(
        redaction, [query](ConversationRedaction& working) { return working.redactForToolCalling(query, false); });
    QString sent;
    // The redaction on the workers reports failure by throwing; it is turned into an error result
    // here so that callers have one kind of failure to handle.
    try {
        sent = co_await std::move(redacting);
    } catch (const AppException& gone) {
        co_return gone.error();
    }
    if (!site.isEmpty()) {
        sent += QStringLiteral(" site:") + site;
    }
    SearchEngineParser parser(*http, settings);
    auto searching = parser.searchDuckDuckGo(sent);
    Result<QList<SearchHit>> hits = co_await std::move(searching);
    if (!hits) {
        co_return hits.error();
    }
    // Asked again because the wait for the engine may have outlasted the redactor, and the names
    // can't be put back below without it.
    if (redaction->redactorGone()) {
        co_return programQuittingError();
    }
    QList<SearchHit> found;
    // Taken by value, since the link, title and snippet are rewritten before the hit is kept.
    for (SearchHit hit : *hits) {
        // The engine's redirect links are followed to the page they stand for.
        const QUrl target = hit.target(settings.resultsPage);
        if (!target.isValid()) {
            continue;
        }
        hit.url = target.toString();
        // Titles and snippets may echo the placeholders of the query: the user reads the names.
        hit.title = redaction->restore(hit.title, QStringLiteral("web search"));
        hit.desc = redaction->restore(hit.desc, QStringLiteral("web search"));
        found.append(std::move(hit));
    }
    co_return found;
}

QCoro::Task<Result<QStringList>> searchLinksRedacted(std::shared_ptr<HttpClient> http,
    std::shared_ptr<ProviderRedactor> redactor, WebSearchSettings settings, QString query, QString site,
    QString redactionScope, std::optional<QString> conversation)
{
    if (!http || !redactor) {
        co_return AppError(QStringLiteral("WebSearch"), 1, QStringLiteral("Web search is not available."));
    }
    auto redaction = std::make_shared<ConversationRedaction>(redactor);
    if (!redactionScope.trimmed().isEmpty()) {
        redaction->setBrainId(redactionScope);
    }
    // In the run's numbering: a person the search names keeps the placeholder the run's other
    // requests give them.
    if (conversation) {
        redaction->setContextId(std::move(conversation));
    }
    // `http.get()` is a plain pointer; the `http` parameter, kept in this coroutine's frame, holds
    // the client alive until the search is answered. Scope and conversation have to be set before
    // this call, as the query is redacted inside it.
    auto searching
        = searchWebRedacted(http.get(), std::move(settings), std::move(redaction), std::move(query), std::move(site));
    Result<QList<SearchHit>> hits = co_await std::move(searching);
    if (!hits) {
        co_return hits.error();
    }
    QStringList links;
    for (const SearchHit& hit : *hits) {
        links.append(hit.url);
    }
    co_return links;
}

} // namespace corvane
