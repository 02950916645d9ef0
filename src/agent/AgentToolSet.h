#pragma once

#include "agent/ReActChatAgent.h"
#include "ai/engine/WebSearch.h"

namespace corvane {
class HttpClient;
}

namespace corvane::agent {

/// The tools this program can offer the agent, by name, for one question. Names it has no tool
/// for give null and are simply not offered.
class AgentToolSet
{
public:
    /// `userText` is the question and the earlier turns the user wrote: the web tools read local
    /// addresses only when their host appears there.
    static AgentToolMaker maker(HttpClient& http, WebSearchSettings settings, QString userText);
    static QStringList availableNames();
};

} // namespace corvane::agent
