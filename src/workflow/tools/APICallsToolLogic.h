#pragma once

#include "workflow/tools/AgentToolLogic.h"

namespace corvane {

struct HttpResponse;

/// Sends each action's GET or POST request and reports status and body; a request the server
/// refuses (any status but 2xx) fails the step with its status and body. Addresses must be http or
/// https; header values carrying line breaks or NUL are refused; credential headers may name an
/// entry of the secret store as "{{secret:<account>}}".
class APICallsToolLogic : public AgentToolLogic
{
public:
    using AgentToolLogic::AgentToolLogic;
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override;

    static QString formatResponse(const HttpResponse& response);
    /// The secret-store service under which header secrets are kept.
    static inline const QString secretService = QStringLiteral("Corvane Workflow Headers");
    /// The secret-store account a header or parameter value names ("{{secret:<account>}}").
    static std::optional<QString> secretAccount(const QString& value);
    /// Every account the agent's headers and parameters name, each once.
    static QStringList secretAccounts(const Agent& agent);
    /// Replaces "{{input}}" in every string of a JSON tree; keys stay.
    static Json replaceInputInAny(const Json& value, const QString& input);

    static inline const qint64 maxResponseBytes = 8 * 1024 * 1024;
    /// A failed request's status and the start of its body: the step's error.
    static constexpr qsizetype maxErrorCharacters = 2000;
};

} // namespace corvane
