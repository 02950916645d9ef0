#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

/// Reads the web pages whose addresses are the input's lines. The lines may come from another
/// agent, so each must parse strictly as an http or https address; others are refused, never read.
/// Only an address the user typed in the run's own text may be on this computer or the local
/// network: one an agent wrote is no authority for the host it names.
class WebToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    /// The first `maxRows` non-empty lines (split at "\n" or "\r\n"), untrimmed.
    static QStringList getURLSAsArray(const QString& input, qint64 maxRows);
    static inline const qint64 hardRowCap = 50;
    static inline const QString fetchError = QStringLiteral("Error fetching content");

    /// A page's text through the services' reader (the program's web reader, which the agent's web
    /// tools read with too), or why it cannot be had. `typedByUser`: the user typed this address,
    /// so its host may be on this computer.
    static QCoro::Task<Result<QString>> readPageText(
        ToolServices services, QUrl url, bool typedByUser, CancelToken token);
};

} // namespace corvane
