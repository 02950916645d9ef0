/*
 * Maps each tool kind to a new logic object built with the factory's services. A run asks through
 * createRunTool, which goes through the virtual createTool and then replaces the knowledge service
 * in that one object, leaving the factory unchanged.
 */
#include "workflow/tools/AIToolLogic.h"
#include "workflow/tools/APICallsToolLogic.h"
#include "workflow/tools/AgentAudioToolLogic.h"
#include "workflow/tools/AgentDiagramTool.h"
#include "workflow/tools/AgentToolLogic.h"
#include "workflow/tools/BrainToolLogic.h"
#include "workflow/tools/ExportToolLogic.h"
#include "workflow/tools/FileSystemToolLogic.h"
#include "workflow/tools/PDFFormFillToolLogic.h"
#include "workflow/tools/ToneToolLogic.h"
#include "workflow/tools/WebSearchLogic.h"
#include "workflow/tools/WebToolLogic.h"
#include "workflow/tools/YouTubeToolLogic.h"

namespace corvane {

// Returns an object for every value, since createRunTool uses the result without a null check; an
// override must keep to that. Each tool receives its own copy of the services struct, whose shared
// pointers still refer to the same services.
std::unique_ptr<AgentToolLogic> AgentToolFactory::createTool(AgentTool tool) const
{
    // There is no default label, so compilers that check enum switches can report a newly added
    // kind that has no case. A value outside the enumerators matches no case and reaches the
    // return below.
    switch (tool) {
    case AgentTool::ai:
        return std::make_unique<AIToolLogic>(m_services);
    case AgentTool::DuzevArizi:
        return std::make_unique<BrainToolLogic>(m_services);
    case AgentTool::fileSystem:
        return std::make_unique<FileSystemToolLogic>(m_services);
    case AgentTool::api:
        return std::make_unique<APICallsToolLogic>(m_services);
    case AgentTool::webFetch:
        return std::make_unique<WebToolLogic>(m_services);
    case AgentTool::pdfFormFill:
        return std::make_unique<PDFFormFillToolLogic>(m_services);
    case AgentTool::audio:
        return std::make_unique<AgentAudioToolLogic>(m_services);
    case AgentTool::webSearch:
        return std::make_unique<WebSearchLogic>(m_services);
    case AgentTool::diagram:
        return std::make_unique<AgentDiagramTool>(m_services);
    case AgentTool::exportTool:
        return std::make_unique<ExportToolLogic>(m_services);
    case AgentTool::tone:
        return std::make_unique<ToneToolLogic>(m_services);
    case AgentTool::youtube:
        return std::make_unique<YouTubeToolLogic>(m_services);
    }
    // A raw value read from an older store that names no kind.
    return std::make_unique<UnavailableToolLogic>(m_services, rawValue(tool),
        QStringLiteral("The %1 tool is not available in this version.").arg(rawValue(tool)));
}

std::unique_ptr<AgentToolLogic> AgentToolFactory::createRunTool(
    AgentTool tool, std::shared_ptr<KnowledgeSourceService> knowledge) const
{
    std::unique_ptr<AgentToolLogic> logic = createTool(tool);
    // Changes only this tool's copy of the services, so tools of different runs made by the same
    // factory do not see each other's knowledge.
    logic->setKnowledge(std::move(knowledge));
    return logic;
}

} // namespace corvane
