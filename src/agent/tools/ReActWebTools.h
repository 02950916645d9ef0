#pragma once

#include "agent/ReActTool.h"
#include "ai/engine/WebSearch.h"
#include "foundation/CancelToken.h"

#include <QMap>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class ConversationRedaction;
class ParserDispatch;
} // namespace corvane

namespace corvane::agent {

/// Pages one run may fetch at most; addresses beyond are left out.
inline constexpr int maxFetchedPages = 10;

/// The pages a run may still fetch, shared by every web tool call of that run: a model that asks
/// again and again still reads `maxFetchedPages` pages in all.
struct WebPageBudget
{
    int left = maxFetchedPages;
    /// Takes up to `wanted` pages from the budget and says how many were granted.
    int take(int wanted);
};

/// How the web tools reach the network. The pages of a run are read by the program's web reader,
/// the one the workflows' web tools read with; local and private addresses only at a host and
/// port the user typed in this chat, or for a host typed in the settings.
struct WebToolAccess
{
    /// One page's text; empty when it cannot be read or the address is refused.
    std::function<QCoro::Task<QString>(QString url)> fetchPage;
    /// The program's web search (`searchWebRedacted`): the query leaves through the redaction,
    /// the site restriction as given.
    std::function<QCoro::Task<Result<QList<SearchHit>>>(
        QString query, QString site, std::shared_ptr<ConversationRedaction> redaction)>
        search;
    CancelToken cancel;
    /// Never null; shared by the tools of one run.
    std::shared_ptr<WebPageBudget> pages = std::make_shared<WebPageBudget>();
    /// The places the user gave: the host and port of each address typed in this chat
    /// (`typedOrigins`), and the bare hosts typed in the settings.
    QStringList given;
    /// Whether the user gave `address`'s place: only such an address is read by the fetch tool,
    /// and only such a one may be on this computer or the local network.
    bool userGave(const QUrl& address) const;
    /// The conversation's redaction: a search query is the user's words sent to a search engine,
    /// which is no provider of theirs, so it leaves with the conversation's placeholders. Without
    /// one nothing is searched.
    std::shared_ptr<ConversationRedaction> redaction;

    /// The program's web reader and search engine; `typedText` is what the user typed in this
    /// chat, whose addresses' hosts and ports may be local besides the hosts of the settings.
    /// Without a reader no page is read.
    static WebToolAccess forChat(HttpClient& http, WebSearchSettings settings, const QString& typedText,
        std::shared_ptr<WebPageBudget> pages, CancelToken cancel, std::shared_ptr<ParserDispatch> reader);
    /// The places of the web addresses in `text`, as the host lower-cased, a colon and the port
    /// (the scheme's own when none is written).
    static QStringList typedOrigins(const QString& text);
    /// The place of one address, in the form of `typedOrigins`.
    static QString originOf(const QUrl& address);
};

struct WebFetchInput
{
    QStringList urls;
    std::optional<qint64> maxContentLength;
    static QString schema();
    static Result<WebFetchInput> decode(const Json& object);
};

/// Reads web addresses the user gave in the conversation.
class ReActWebFetchTool : public TypedTool<WebFetchInput>
{
public:
    explicit ReActWebFetchTool(WebToolAccess access);
    QString name() const override;
    QString description() const override;

    /// The addresses that may be fetched: trimmed, "www." given https, only http and https with a
    /// host, at most `maxFetchedPages`.
    static QStringList validUrls(const QStringList& urls);
    static QString formatFetchResults(
        const QStringList& urls, const QMap<QString, QString>& pageContents, qint64 maxContentLength);
    /// What the result says of an address the user did not give, in place of its content.
    static inline const QString notGivenText = QStringLiteral(
        "Not read: this address was not given by the user in this chat. Ask the user to share it first.");

protected:
    QCoro::Task<Result<ReActToolResult>> execute(WebFetchInput input, StatusSink* status) override;

private:
    WebToolAccess m_access;
};

/// Fetches each address in turn, with a status line per page; shared by both web tools.
QCoro::Task<QMap<QString, QString>> fetchPageContents(WebToolAccess access, QStringList urls, StatusSink* status);

struct WebSearchInput
{
    QString query;
    std::optional<qint64> maxResults;
    std::optional<QString> siteFilter;
    static QString schema();
    static Result<WebSearchInput> decode(const Json& object);
};

/// Searches the web and reads the top results.
class ReActWebSearchTool : public TypedTool<WebSearchInput>
{
public:
    explicit ReActWebSearchTool(WebToolAccess access);
    QString name() const override;
    QString description() const override;

    static QString formatSearchResults(
        const QString& query, const QList<SearchHit>& hits, const QMap<QString, QString>& pageContents, int maxResults);

protected:
    QCoro::Task<Result<ReActToolResult>> execute(WebSearchInput input, StatusSink* status) override;

private:
    WebToolAccess m_access;
};

} // namespace corvane::agent
