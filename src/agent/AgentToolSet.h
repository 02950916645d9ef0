#pragma once

#include "agent/ReActChatAgent.h"
#include "agent/tools/AgentToolSupport.h"
#include "agent/tools/ReActBrainSearchTool.h"
#include "agent/tools/ReActCoreDataQueryTool.h"
#include "agent/tools/ReActServiceTools.h"
#include "ai/engine/WebSearch.h"

namespace corvane {
class HttpClient;
class ParserCaller;
} // namespace corvane

namespace corvane::agent {

/// The program's services behind the tools; a tool whose service is missing is not offered.
struct AgentToolServices
{
    BrainToolServices brains;
    /// The brains' file records for the file query tool.
    std::shared_ptr<BrainFileRecords> fileRecords;
    /// The document parsers the file reader reads local files with.
    std::shared_ptr<ParserCaller> parsers;
    /// True for the source path of a file of one of the user's brains.
    std::function<QCoro::Task<bool>(QString)> isBrainFile;
    std::shared_ptr<ContentExporter> exporter;
    std::shared_ptr<SupportChatClient> support;
    std::function<std::optional<QByteArray>()> helpDocs;
    QString supportSite;
    /// The image service's address and keys as they are now; absent: no image tool.
    std::function<std::optional<ImageServiceSettings>()> imageService;
};

/// The tools this program can offer the agent, by name, for one question. Names it has no tool
/// for give null and are simply not offered.
class AgentToolSet
{
public:
    /// One maker per run: its web tools share the run's page budget. `grant` is what the user
    /// typed and dropped: the web tools read local addresses only when the user typed their host,
    /// and the file reader only files the user dropped or named (or files of a brain).
    /// `provider` is the conversation's; tools that ask a model work on a copy of it. `brain` is
    /// the run's: what the tools hand other services of its text is redacted under its setting.
    /// `fileNames` are the names the run's prompt gave its files; the tools name every other file
    /// they tell the model of in it too, and take those names back for the files.
    static AgentToolMaker maker(HttpClient& http, WebSearchSettings settings, UserGrant grant,
        std::shared_ptr<BaseAIProvider> provider = nullptr, std::shared_ptr<const AgentToolServices> services = nullptr,
        ActiveBrain brain = {}, std::shared_ptr<ModelFileNames> fileNames = nullptr);
    static QStringList availableNames();
};

} // namespace corvane::agent
