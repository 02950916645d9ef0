#pragma once

#include "chat/ChatBrains.h"
#include "chat/ChatClassification.h"
#include "chat/ChatInputs.h"
#include "ingest/web/PageFetching.h"

#include <functional>
#include <memory>

namespace corvane {

class CrossBrainSearchService;
class ParserDispatch;
class SharedProviders;
class StoreStacks;
struct ModelListSources;
class VisibleModelStore;

namespace assistant {
class AssistantChatRoute;
}

/// The chat session's brains, classifiers and inputs as the program has them: the main store's
/// brains, the model classifiers on the turn's provider, the file parsers and the program's web
/// client. Made once with the session and outlives it.
class ChatComposition final : public chat::ChatBrains, public chat::ChatClassification, public chat::ChatInputs
{
public:
    struct Sources
    {
        StoreStacks* stores = nullptr;
        std::shared_ptr<SharedProviders> shared;
        std::shared_ptr<CrossBrainSearchService> crossBrain;
        std::function<std::optional<QString>(const QString& brainName)> brainInstructions;
        std::shared_ptr<ParserDispatch> parsers;
        WebServices web;
        /// The assistant's route knows what the program is: questions about it are grounded in
        /// its texts. Required; held weakly, as the session holds the route.
        std::shared_ptr<const assistant::AssistantChatRoute> productGrounder;
    };
    /// Throws `AppException` when `sources` has no product grounder: a question would otherwise go
    /// ungrounded.
    explicit ChatComposition(Sources sources);
    ~ChatComposition() override;

    std::optional<BrainItemNew> record(const QString& brainName) const override;
    std::optional<QString> instructions(const QString& brainName) const override;
    QCoro::Task<chat::CrossBrainContext> crossBrainSearch(QString query, ModelPreference chatModel) override;

    QCoro::Task<UnifiedClassificationResult> classify(QString query, QList<chat::MessageRow> history,
        QString selectedBrain, std::shared_ptr<BaseAIProvider> provider, bool isOfflineProvider) override;
    QCoro::Task<bool> followUpNeedsSearch(
        QString query, QStringList recentQuestions, std::shared_ptr<BaseAIProvider> provider) override;
    Result<QString> groundedQuestion(const QString& question) const override;
    bool isMessageSizeExceeded(const QString& text, const ModelPreference& model) const override;

    QCoro::Task<QString> textFromFiles(QStringList paths, CancelToken cancel) override;
    QCoro::Task<QString> webContent(QStringList urls, CancelToken cancel) override;

private:
    Sources m_sources;
    std::weak_ptr<const assistant::AssistantChatRoute> m_grounder;
};

} // namespace corvane
