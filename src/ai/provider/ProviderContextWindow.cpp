#include "ai/provider/BaseAIProvider.h"

#include "ai/factory/ModelFacts.h"
#include "foundation/DebugLog.h"

namespace corvane {

using wire::Message;

namespace provider_context_detail {

const QString summarizerSystemPrompt = QStringLiteral("You are a concise summarizer that preserves important context.");
constexpr double summarizerTemperature = 0.3;

} // namespace provider_context_detail

using namespace provider_context_detail;

const QString& BaseAIProvider::compactSummarySystemPrompt()
{
    return HistoryCompactor::summarySystemPrompt();
}

void BaseAIProvider::checkHistoryContext(int suffixLimit)
{
    HistoryCompactor::trim(*m_history, suffixLimit == -1 ? 10 : suffixLimit);
}

int BaseAIProvider::calculateTokenCount(const QString& text) const
{
    return m_compactor.tokenCount(text);
}

int BaseAIProvider::calculateHistoryTokens() const
{
    return m_compactor.historyTokens(m_systemMessage.content, history());
}

int BaseAIProvider::getContextWindowLimit() const
{
    return HistoryCompactor::contextWindowLimit(m_model);
}

int BaseAIProvider::calculateMessagesToTrimForTokenLimit(int tokenLimit) const
{
    return m_compactor.messagesToTrim(m_systemMessage.content, history(), tokenLimit);
}

void BaseAIProvider::prependSummaryToHistory(const QString& summary)
{
    m_history->prepend(HistoryCompactor::summaryMessage(summary));
    print("📝 Restored conversation summary from CoreData");
}

QString BaseAIProvider::summarizerModel() const
{
    if (!modelPreference::isCorvane(getModelPreference())) {
        return m_model;
    }
    const bool confidential = m_environment && m_environment->highlyConfidential && m_environment->highlyConfidential();
    return CheapUtilityModel::modelId(confidential);
}

std::shared_ptr<BaseAIProvider> BaseAIProvider::createSummarizationProvider() const
{
    if (!modelPreference::isCorvane(getModelPreference())) {
        // The chat's own model writes the summary, on a copy: this object may be sending meanwhile.
        return copyWithFreshHistory();
    }
    const QString cheapModel = summarizerModel();
    std::shared_ptr<BaseAIProvider> writer;
    if (m_environment && m_environment->makeProvider) {
        writer
            = m_environment->makeProvider(ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), cheapModel },
                summarizerSystemPrompt, summarizerTemperature);
    }
    if (!writer) {
        writer = copyWithFreshHistory();
        writer->m_model = cheapModel;
        writer->m_modelPreference = ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), cheapModel };
        writer->m_temperature = summarizerTemperature;
        writer->updateSystemMsg(summarizerSystemPrompt);
    }
    // The transcript holds the conversation's real values: the writer redacts them under the
    // conversation's own brain and scope.
    writer->setRedactionBrainId(redactionBrainId());
    writer->setRedactionContextId(m_redaction.scope());
    return writer;
}

QCoro::Task<std::optional<QString>> BaseAIProvider::checkHistoryContextWithSummarization(
    int suffixLimit, bool summarize)
{
    HistoryCompactor::Settings settings;
    settings.limit = suffixLimit == -1 ? 20 : suffixLimit;
    settings.summarize = summarize;
    settings.contextWindow = getMaxtokenFor(m_model);
    settings.systemText = m_systemMessage.content;
    settings.model = m_model;
    settings.summarizerModel = summarizerModel();
    settings.cheapWriter = modelPreference::isCorvane(getModelPreference());
    // The writer is made only when a summary is due; the compaction holds it, never this object.
    std::function<HistoryCompactor::SummaryWriter()> makeWriter
        = [self = shared_from_this()]() -> HistoryCompactor::SummaryWriter {
        std::shared_ptr<BaseAIProvider> writer = self->createSummarizationProvider();
        const QString model = writer->modelPreference() ? writer->modelPreference()->model : QStringLiteral("unknown");
        return HistoryCompactor::SummaryWriter { [writer](QString request) { return writer->sendMessage(request); },
            model };
    };
    return HistoryCompactor::compact(m_compactor, m_history, std::move(settings), std::move(makeWriter));
}

} // namespace corvane
