/*
 * Builds the agent's tools by name for one run. A call to maker() prepares what the run shares,
 * namely a page budget, a record of file names and a web reader, and returns a lambda that keeps
 * them and turns a name and a cancel token into a tool. Each name that needs a service or the
 * conversation's provider is tested together with it, and a request that cannot be met ends in
 * null. The brain search and file reader tools get their services through one helper that stamps
 * the run's brain, file names and conversation scope onto a copy. The lambda holds the HTTP client
 * by reference, so the client must outlive it.
 */
#include "agent/AgentToolSet.h"

#include "agent/tools/ReActBrainListTool.h"
#include "agent/tools/ReActCalculatorTool.h"
#include "agent/tools/ReActCoreDataQueryTool.h"
#include "agent/tools/ReActDiagramTool.h"
#include "agent/tools/ReActFileReaderTool.h"
#include "agent/tools/ReActWebTools.h"
#include "ai/provider/BaseAIProvider.h"
#include "brain/indexing/DocumentParsers.h"

using namespace Qt::StringLiterals;

namespace corvane::agent {

namespace agent_tool_set_detail {

/// The brain tools of one run know the run's brain and its conversation.
BrainToolServices brainToolsOf(const AgentToolServices& services, const ActiveBrain& brain,
    const std::shared_ptr<BaseAIProvider>& provider, const std::shared_ptr<ModelFileNames>& fileNames)
{
    // Works on a copy, because `services` is const and shared by the tools of the run.
    BrainToolServices brains = services.brains;
    brains.activeBrain = brain;
    brains.fileNames = fileNames;
    // With no conversation, the scope id stays as the copied services carried it.
    if (provider) {
        brains.redactionContextId = provider->conversationScope();
    }
    return brains;
}

} // namespace agent_tool_set_detail

// The list does not depend on the services at hand, so a name in it can still give null from
// maker(), such as "Export" without an exporter. The lambda compares names exactly, upper and
// lower case included, so a new name needs a branch spelled the same.
QStringList AgentToolSet::availableNames()
{
    return { u"BrainSearch"_s, u"BrainFileReader"_s, u"BrainList"_s, u"Calculator"_s, u"DateTime"_s, u"CoreDataQuery"_s,
        u"DiagramGenerator"_s, u"FileReader"_s, u"Export"_s, u"SupportChat"_s, u"ImageGenerator"_s, u"WebFetch"_s,
        u"WebSearch"_s };
}

AgentToolMaker AgentToolSet::maker(HttpClient& http, WebSearchSettings settings, UserGrant grant,
    std::shared_ptr<BaseAIProvider> provider, std::shared_ptr<const AgentToolServices> services, ActiveBrain brain,
    std::shared_ptr<ModelFileNames> fileNames)
{
    // After these two defaults the lambda can dereference `services` unchecked, and the run's
    // tools share one name record even when the caller passed none.
    if (!services) {
        services = std::make_shared<const AgentToolServices>();
    }
    if (!fileNames) {
        fileNames = std::make_shared<ModelFileNames>();
    }
    // Made once per maker() call, outside the lambda; inside it, each web tool would start with a
    // budget of its own.
    auto pages = std::make_shared<WebPageBudget>();
    // The pages are read by the web reader the workflows read with.
    std::shared_ptr<ParserDispatch> reader = services->parsers ? services->parsers->dispatch() : nullptr;
    // The lambda is not mutable, so its captures are const and each tool is given copies of the
    // settings and the grant. That lets the same maker be called again and again.
    return [&http, settings = std::move(settings), grant = std::move(grant), provider = std::move(provider), services,
               pages, reader, brain = std::move(brain), fileNames = std::move(fileNames)](
               const QString& name, CancelToken cancel) -> std::shared_ptr<ReActTool> {
        if (name == u"Calculator") {
            return std::make_shared<ReActCalculatorTool>();
        }
        if (name == u"DateTime") {
            return std::make_shared<ReActDateTimeTool>();
        }
        if (name == u"WebFetch" && reader) {
            return std::make_shared<ReActWebFetchTool>(
                WebToolAccess::forChat(http, settings, grant.typedText, pages, cancel, reader));
        }
        // The search engine is no service of the conversation's: the query goes with its placeholders,
        // so without a conversation nothing is searched.
        if (name == u"WebSearch" && provider) {
            // `reader` can be null here, since a search asks only for a provider, whereas WebFetch
            // above also requires the reader.
            WebToolAccess access = WebToolAccess::forChat(http, settings, grant.typedText, pages, cancel, reader);
            access.redaction = serviceRedactionOf(*provider);
            return std::make_shared<ReActWebSearchTool>(std::move(access));
        }
        if (name == u"DiagramGenerator") {
            return provider ? std::make_shared<ReActDiagramTool>(provider) : nullptr;
        }
        if (name == u"BrainSearch" && services->brains.brains) {
            return std::make_shared<ReActBrainSearchTool>(
                agent_tool_set_detail::brainToolsOf(*services, brain, provider, fileNames),
                provider ? std::optional<ModelPreference>(provider->getModelPreference()) : std::nullopt);
        }
        if (name == u"BrainFileReader" && services->brains.brains) {
            return std::make_shared<ReActBrainFileReaderTool>(
                agent_tool_set_detail::brainToolsOf(*services, brain, provider, fileNames));
        }
        if (name == u"BrainList" && services->brains.brains) {
            return std::make_shared<ReActBrainListTool>(services->brains.brains);
        }
        if (name == u"CoreDataQuery" && services->fileRecords) {
            return std::make_shared<ReActCoreDataQueryTool>(services->fileRecords, fileNames);
        }
        if (name == u"FileReader" && services->parsers) {
            // Built afresh for each tool: the policy is moved into the tool, while the captured
            // grant must stay whole for the next call.
            FileReadPolicy policy;
            policy.grant = grant;
            policy.isBrainFile = services->isBrainFile;
            return std::make_shared<ReActFileReaderTool>(
                ReActFileReaderTool::parserReader(services->parsers), std::move(policy), cancel, fileNames);
        }
        if (name == u"Export" && services->exporter) {
            return std::make_shared<ReActExportTool>(services->exporter, brain);
        }
        // The image and support services are not the conversation's model: what the tools send them
        // is redacted in the conversation's scope, so without a conversation they are not asked.
        if (name == u"SupportChat" && (services->support || services->helpDocs)) {
            // One of the two help sources is enough, so the other may be empty. With no provider
            // the tool is still made, with null in place of a redaction.
            return std::make_shared<ReActSupportChatTool>(services->support, services->helpDocs, services->supportSite,
                provider ? serviceRedactionOf(*provider) : nullptr);
        }
        if (name == u"ImageGenerator" && services->imageService && provider) {
            // The settings are asked for each time the tool is made, so changed keys take effect
            // with the next tool. No settings means falling through to null.
            if (std::optional<ImageServiceSettings> image = services->imageService()) {
                return std::make_shared<ReActImageTool>(http, std::move(*image), serviceRedactionOf(*provider), cancel);
            }
        }
        // An unknown name and a known one whose service is absent both end here, so the caller
        // cannot tell them apart.
        return nullptr;
    };
}

} // namespace corvane::agent
