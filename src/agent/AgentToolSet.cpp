#include "agent/AgentToolSet.h"

#include "agent/tools/ReActCalculatorTool.h"
#include "agent/tools/ReActWebTools.h"

using namespace Qt::StringLiterals;

namespace corvane::agent {

QStringList AgentToolSet::availableNames()
{
    return { u"Calculator"_s, u"DateTime"_s, u"WebFetch"_s, u"WebSearch"_s };
}

AgentToolMaker AgentToolSet::maker(HttpClient& http, WebSearchSettings settings, QString userText)
{
    return [&http, settings = std::move(settings), userText = std::move(userText)](
               const QString& name, CancelToken cancel) -> std::shared_ptr<ReActTool> {
        if (name == u"Calculator") {
            return std::make_shared<ReActCalculatorTool>();
        }
        if (name == u"DateTime") {
            return std::make_shared<ReActDateTimeTool>();
        }
        if (name == u"WebFetch") {
            return std::make_shared<ReActWebFetchTool>(WebToolAccess::forChat(http, settings, userText, cancel));
        }
        if (name == u"WebSearch") {
            return std::make_shared<ReActWebSearchTool>(WebToolAccess::forChat(http, settings, userText, cancel));
        }
        return nullptr;
    };
}

} // namespace corvane::agent
