#include "workflow/tools/WebSearchLogic.h"

#include "ai/engine/WebSearch.h"
#include "text/FileUtilities.h"
#include "workflow/tools/WebToolLogic.h"

namespace corvane {

QString WebSearchLogic::searchQuery(const QString& input, const QString& site)
{
    qsizetype begin = 0;
    qsizetype end = input.size();
    while (begin < end && input.at(begin) == u'"') {
        ++begin;
    }
    while (end > begin && input.at(end - 1) == u'"') {
        --end;
    }
    QString query = input.mid(begin, end - begin);
    if (!site.isEmpty()) {
        query += QStringLiteral(" site:") + site;
    }
    return query;
}

QString WebSearchLogic::getURLdata(const QList<std::pair<QString, QString>>& pages)
{
    QString content;
    for (const auto& [link, text] : pages) {
        content += QStringLiteral("Content from ") + link + QStringLiteral(":\n\n") + text + QStringLiteral("\n\n");
    }
    return content;
}

QCoro::Task<Result<ToolResult>> WebSearchLogic::execute(ToolCall call)
{
    OutputMetadata metadata;
    metadata.searchQuery = call.input.trimmed();
    if (call.agent.actions.isEmpty()) {
        co_return ToolResult { QStringLiteral("No action"), {}, {} };
    }
    if (!m_services.searchWeb) {
        co_return agentToolError(
            AgentToolErrorKind::toolUnavailable, QStringLiteral("Web search is not available in this version."));
    }
    const JSONDictionary configuration = call.agent.actions.first().configuration;
    const QString site = configString(configuration, QStringLiteral("urlPath")).value_or(QString());
    const qint64 wanted
        = std::clamp<qint64>(configInt(configuration, QStringLiteral("maxArticles")).value_or(3), 0, maxArticlesCap);

    // The site goes as configured: only the input is the user's words, which leave redacted and
    // without the paths of the user's files (a brain search's sources).
    auto searching = m_services.searchWeb(searchQuery(withoutLocalPaths(call.input), QString()), site,
        sendingScopeOf(call.context), m_services.model ? m_services.model->conversationScope() : std::nullopt,
        call.token);
    Result<QStringList> hits = co_await std::move(searching);
    if (!hits) {
        co_return hits.error();
    }
    // A link the engine lists twice among the hits read is read once; pages keep their hits' order.
    QStringList links;
    for (const QString& hit : hits->mid(0, qsizetype(std::min<qint64>(wanted, hits->size())))) {
        if (!links.contains(hit)) {
            links.append(hit);
        }
    }
    QList<std::pair<QString, QString>> pages;
    for (const QString& link : links) {
        const std::optional<QUrl> url = webPageAddress(link);
        if (!url) {
            continue;
        }
        // A search's hit and a video's page are the service's addresses, not the user's.
        auto reading = WebToolLogic::readPageText(m_services, *url, false, call.token);
        const Result<QString> page = co_await std::move(reading);
        QString text = page ? *page : WebToolLogic::fetchError;
        pages.append({ link, text });
    }
    co_return ToolResult { getURLdata(pages), {}, metadata };
}

} // namespace corvane
