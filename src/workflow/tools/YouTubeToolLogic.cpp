/*
 * Runs an agent's actions in order and joins what each one yields with blank lines. A search
 * action yields video links, one per line, and a get action yields the text behind the input's
 * lines. Every action works on the step's own input, not on the result of the action before it. A
 * failed search or an unsupported action ends the step and drops the texts gathered so far.
 */
#include "workflow/tools/YouTubeToolLogic.h"

#include "ai/engine/WebSearch.h"
#include "text/FileUtilities.h"
#include "workflow/tools/WebToolLogic.h"

namespace corvane {

QString YouTubeToolLogic::getVideoData(const QList<std::pair<QString, QString>>& videos)
{
    QString content;
    for (const auto& [address, text] : videos) {
        content += QStringLiteral("Content from YouTube video ") + address + QStringLiteral(":\n\n") + text
            + QStringLiteral("\n\n");
    }
    return content;
}

QCoro::Task<Result<QString>> YouTubeToolLogic::searchVideos(
    QString query, QString site, QString redactionScope, CancelToken token)
{
    if (!m_services.searchWeb) {
        co_return agentToolError(
            AgentToolErrorKind::toolUnavailable, QStringLiteral("Web search is not available in this version."));
    }
    auto searching = m_services.searchWeb(std::move(query), std::move(site), std::move(redactionScope),
        m_services.model ? m_services.model->conversationScope() : std::nullopt, token);
    Result<QStringList> hits = co_await std::move(searching);
    if (!hits) {
        co_return hits.error();
    }
    // One link per line is the form readVideos() splits again when a later step is given this text
    // as input.
    co_return hits->mid(0, qsizetype(maxSearchHits)).join(u'\n');
}

// Has no error result: a line that is no web address or cannot be read gets fetchError as its
// text, so the other lines still count. Repeated lines are read again.
QCoro::Task<QString> YouTubeToolLogic::readVideos(QString input, qint64 maxRows, CancelToken token)
{
    QList<std::pair<QString, QString>> videos;
    for (const QString& line : WebToolLogic::getURLSAsArray(input, maxRows)) {
        // The lines may come from another agent: only web addresses are read.
        const std::optional<QUrl> url = webPageAddress(line);
        if (!url) {
            videos.append({ line, WebToolLogic::fetchError });
            continue;
        }
        // A search's hit and a video's page are the service's addresses, not the user's.
        auto reading = WebToolLogic::readPageText(m_services, *url, false, token);
        const Result<QString> page = co_await std::move(reading);
        QString text = page ? *page : WebToolLogic::fetchError;
        videos.append({ line, text });
    }
    co_return getVideoData(videos);
}

QCoro::Task<Result<ToolResult>> YouTubeToolLogic::execute(ToolCall call)
{
    QStringList texts;
    for (const AgentAction& action : call.agent.actions) {
        if (action.type == ActionType::search) {
            // Local paths are taken out of the query before it leaves; the site restriction is
            // built from the configured video host and travels separately.
            auto searching = searchVideos(withoutLocalPaths(call.input),
                m_services.videoHost + QStringLiteral("/watch"), sendingScopeOf(call.context), call.token);
            Result<QString> links = co_await std::move(searching);
            if (!links) {
                co_return links.error();
            }
            texts.append(*links);
        } else if (action.type == ActionType::get) {
            // Ten lines unless configured; getURLSAsArray() also holds the number between 0 and
            // its own cap.
            const qint64 rows = configInt(action.configuration, QStringLiteral("maxRowsToProcess")).value_or(10);
            auto reading = readVideos(call.input, rows, call.token);
            texts.append(co_await std::move(reading));
        } else {
            co_return agentError(AgentErrorKind::unsupportedAction,
                QStringLiteral("Action type ") + actionCaseName(action.type)
                    + QStringLiteral(" not supported by YoutubeTool"));
        }
    }
    // Only an agent without actions gets here, since each supported action appends a text, even an
    // empty one.
    if (texts.isEmpty()) {
        co_return ToolResult { QStringLiteral("No data received from YouTube: ") + call.input, {}, {} };
    }
    co_return ToolResult { texts.join(QStringLiteral("\n\n")), {}, {} };
}

} // namespace corvane
