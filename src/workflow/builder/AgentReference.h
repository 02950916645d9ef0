#pragma once

#include <QString>
#include <QUuid>

namespace corvane {

/// The reference an agent's text makes to an earlier agent's output: "{{agent:", the agent's id
/// in upper case, ":", its name, "}}". A name the run's pattern could not read back (empty, or
/// holding "}") is written with a stand-in, so the reference still resolves by its id.
QString formatAgentReference(const QUuid& agentId, const QString& agentName);

/// What choosing an earlier agent in the "@" menu appends to the text: the reference between
/// two blanks.
QString appendAgentReference(const QString& text, const QUuid& agentId, const QString& agentName);

} // namespace corvane
