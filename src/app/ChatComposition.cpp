#include "app/ChatComposition.h"

#include "ai/completions/OpenAIWrapper.h"
#include "ai/provider/ProviderTimeouts.h"
#include "ai/settings/LaunchSettings.h"
#include "app/AppDelegate.h"
#include "app/CompositionSteps.h"
#include "app/ExportWiring.h"
#include "app/SupportWiring.h"
#include "brain/StorageFolders.h"
#include "chat/screen/ChatReadinessCheckers.h"
#include "engagement/Survey.h"

#include "agent/AgentChatRoute.h"
#include "agent/RAGQualityTester.h"
#include "agent/ReActChatAgent.h"
#include "agent/tools/BrainToolStore.h"
#include "agent/tools/ChatContentExporter.h"
#include "app/AssistantActionsWiring.h"
#include "app/ChatScreenWiring.h"
#include "assistant/AssistantIntroduction.h"
#include "assistant/AssistantRoute.h"
#include "assistant/SupportClients.h"
#include "assistant/cards/AssistantWelcomeCopy.h"
#include "assistant/queries/CrossBrainSearchService.h"
#include "index/vector/HybridRetrieval.h"
#include "platform/AccessKeys.h"
#include "platform/SpeechSynthesis.h"

#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/provider/BaseAIProvider.h"
#include "assistant/AssistantTraceLog.h"
#include "assistant/queries/StoreBrainFileRecords.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/settings/OfflineModelReadiness.h"
#include "chat/ChatThreads.h"
#include "chat/MessageFetches.h"
#include "chat/ProviderTitleGenerator.h"
#include "chat/ViewModel.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "ingest/ParserDispatch.h"
#include "ingest/web/PageFetching.h"
#include "platform/AlertService.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "platform/desktop/ImageConversion.h"
#include "rag/BrainContext.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "workflow/WorkflowChatRoute.h"

#include "text/AppURLs.h"
#include "text/Edition.h"

#include <QCoro/QCoroTimer>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <mutex>
namespace corvane {

ChatComposition::ChatComposition(Sources sources)
    : m_sources(std::move(sources))
    , m_grounder(m_sources.productGrounder)
{
    if (!m_sources.productGrounder) {
        throw AppException(
            AppError(QStringLiteral("Chat"), 1, QStringLiteral("The chat was composed without its product grounder.")));
    }
    // Only the weak hold stays: the session owns the route, and the composition outlives it.
    m_sources.productGrounder.reset();
}

ChatComposition::~ChatComposition() = default;

std::optional<BrainItemNew> ChatComposition::record(const QString& brainName) const
{
    Result<std::optional<BrainItemNew>> brain = getBrainObject(brainName, m_sources.stores->main().viewContext());
    return brain ? *brain : std::nullopt;
}

std::optional<QString> ChatComposition::instructions(const QString& brainName) const
{
    return m_sources.brainInstructions(brainName);
}

QCoro::Task<chat::CrossBrainContext> ChatComposition::crossBrainSearch(QString query, ModelPreference chatModel)
{
    return crossBrainChatContext(m_sources.crossBrain, std::move(query), std::move(chatModel));
}

QCoro::Task<UnifiedClassificationResult> ChatComposition::classify(QString query, QList<chat::MessageRow> history,
    QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider)
{
    return chat::classifyChatMessage(
        std::move(query), std::move(history), std::move(selectedBrain), std::move(provider), isOfflineProvider);
}

QCoro::Task<bool> ChatComposition::followUpNeedsSearch(
    QString query, QStringList recentQuestions, std::shared_ptr<BaseAIProvider> provider)
{
    return chat::followUpNeedsSearch(std::move(query), std::move(recentQuestions), std::move(provider));
}

Result<QString> ChatComposition::groundedQuestion(const QString& question) const
{
    const std::shared_ptr<const assistant::AssistantChatRoute> route = m_grounder.lock();
    if (!route) {
        return AppError(QStringLiteral("Chat"), 2,
            QStringLiteral("The question was not sent, because the chat's assistant has closed."));
    }
    return route->groundedQuestion(question);
}

bool ChatComposition::isMessageSizeExceeded(const QString& text, const ModelPreference& model) const
{
    // The other services are not measured, so their adapters are not looked up either.
    const std::shared_ptr<BaseAIProvider> provider
        = modelPreference::isCorvane(model) ? m_sources.shared->getProvider(model) : nullptr;
    return chat::isMessageSizeExceeded(provider.get(), text, model);
}

QCoro::Task<QString> ChatComposition::textFromFiles(QStringList paths, CancelToken cancel)
{
    return corvane::textFromFiles(
        [parsers = m_sources.parsers](const QString& path) { return parsers->parseFileForMessage(path); },
        std::move(paths), std::move(cancel));
}

QCoro::Task<QString> ChatComposition::webContent(QStringList urls, CancelToken cancel)
{
    return corvane::fetchWebContent(m_sources.web, std::move(urls), std::move(cancel));
}

} // namespace corvane
