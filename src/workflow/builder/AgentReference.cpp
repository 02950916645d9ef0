/*
 * Writes the references that resolveAgentReferences later reads back, by id first and then by
 * name.
 */
#include "workflow/builder/AgentReference.h"

namespace corvane {

QString formatAgentReference(const QUuid& agentId, const QString& agentName)
{
    QString name = agentName;
    // The reading pattern ends the name at the first "}", so "Plan {v1}" is written as "Plan
    // {v1)".
    name.replace(u'}', u')');
    if (name.isEmpty()) {
        name = QStringLiteral("agent");
    }
    return QStringLiteral("{{agent:") + agentId.toString(QUuid::WithoutBraces).toUpper() + u':' + name
        + QStringLiteral("}}");
}

QString appendAgentReference(const QString& text, const QUuid& agentId, const QString& agentName)
{
    return text + u' ' + formatAgentReference(agentId, agentName) + u' ';
}

} // namespace corvane
