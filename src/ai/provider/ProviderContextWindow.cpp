#include "ai/provider/ProviderContextWindow.h"

#include "ai/factory/ModelFacts.h"
#include "ai/provider/BaseAIProvider.h"

namespace corvane {

namespace provider_context_detail {

const QString summarizerSystemPrompt = QStringLiteral("You are a concise summarizer that preserves important context.");
constexpr double summarizerTemperature = 0.3;

} // namespace provider_context_detail

using namespace provider_context_detail;

ProviderContextWindow::ProviderContextWindow(const LanguageIdentifier* language)
    : m_compactor(language)
{ }

QString ProviderContextWindow::summarizerModel(const BaseAIProvider& provider)
{
    if (!modelPreference::isCorvane(provider.getModelPreference())) {
        return provider.model();
    }
    const std::shared_ptr<const ProviderEnvironment>& environment = provider.environment();
    const bool confidential = environment && environment->highlyConfidential && environment->highlyConfidential();
    return CheapUtilityModel::modelId(confidential);
}

std::shared_ptr<BaseAIProvider> ProviderContextWindow::summaryWriter(const BaseAIProvider& provider)
{
    if (!modelPreference::isCorvane(provider.getModelPreference())) {
        // The chat's own model writes the summary, on a copy: this object may be sending meanwhile.
        return provider.copyWithFreshHistory();
    }
    const QString cheapModel = summarizerModel(provider);
    const std::shared_ptr<const ProviderEnvironment>& environment = provider.environment();
    std::shared_ptr<BaseAIProvider> writer;
    if (environment && environment->makeProvider) {
        writer
            = environment->makeProvider(ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), cheapModel },
                summarizerSystemPrompt, summarizerTemperature);
    }
    if (!writer) {
        writer = provider.copyWithFreshHistory();
        writer->setModel(cheapModel);
        writer->setModelPreference(ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), cheapModel });
        writer->setTemperature(summarizerTemperature);
        writer->updateSystemMsg(summarizerSystemPrompt);
    }
    // The transcript holds the conversation's real values: the writer redacts them under the
    // conversation's own brain and scope.
    writer->setRedactionBrainId(provider.redactionBrainId());
    writer->setRedactionContextId(provider.conversationScope());
    return writer;
}

QCoro::Task<std::optional<QString>> ProviderContextWindow::fit(std::shared_ptr<BaseAIProvider> provider,
    std::shared_ptr<ConversationHistory> history, int suffixLimit, bool summarize) const
{
    HistoryCompactor::Settings settings;
    settings.limit = suffixLimit == -1 ? 20 : suffixLimit;
    settings.summarize = summarize;
    settings.contextWindow = provider->getMaxtokenFor(provider->model());
    settings.systemText = provider->systemMessage().content;
    settings.model = provider->model();
    settings.summarizerModel = summarizerModel(*provider);
    settings.cheapWriter = modelPreference::isCorvane(provider->getModelPreference());
    // The writer is made only when a summary is due; the compaction holds it, never the provider.
    std::function<HistoryCompactor::SummaryWriter()> makeWriter
        = [self = std::move(provider)]() -> HistoryCompactor::SummaryWriter {
        std::shared_ptr<BaseAIProvider> writer = summaryWriter(*self);
        const QString model = writer->modelPreference() ? writer->modelPreference()->model : QStringLiteral("unknown");
        return HistoryCompactor::SummaryWriter { [writer](QString request) { return writer->sendMessage(request); },
            model };
    };
    return HistoryCompactor::compact(m_compactor, std::move(history), std::move(settings), std::move(makeWriter));
}

} // namespace corvane
