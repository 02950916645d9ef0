#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Searches the web for the input and hands back the readable text of the pages behind the first
/// hits, each under its address, in the order of the results page.
class WebSearchLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    /// The input without the double quotes at its ends, restricted to `site` when that is not empty.
    static QString searchQuery(const QString& input, const QString& site);
    /// "Content from <link>:" sections in the order given.
    static QString getURLdata(const QList<std::pair<QString, QString>>& pages);
    /// Counts of hits read above this are taken as this many.
    static inline const qint64 maxArticlesCap = 20;
};

} // namespace corvane
