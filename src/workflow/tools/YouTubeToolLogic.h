#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Finds videos through the web search ("Search") and reads the transcripts of video addresses,
/// or the text of other web addresses, from the input's lines ("Get").
class YouTubeToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    /// "Content from YouTube video <address>:" sections in the order given.
    static QString getVideoData(const QList<std::pair<QString, QString>>& videos);
    static inline const qint64 maxSearchHits = 10;

private:
    QCoro::Task<Result<QString>> searchVideos(QString query, QString site, QString redactionScope, CancelToken token);
    QCoro::Task<QString> readVideos(QString input, qint64 maxRows, CancelToken token);
};

} // namespace corvane
