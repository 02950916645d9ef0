#include "chat/ViewModel.h"

#include "ai/provider/BaseAIProvider.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "platform/Clock.h"
#include "vocabulary/AIProviderEnum.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace corvane::chat {

const QString synthesisSystemMessage = QStringLiteral(
    "You are an intelligent personal assistant bot that provides insightful answers based on the context provided. "
    "Use the following content as the context throughout this conversation.\n\nSYNTHESIS MODE (for theme, insight, "
    "and interpretation questions):\n- Synthesize a reasonable interpretation based on patterns across the provided "
    "context\n- You may generalize from recurring ideas, but do not introduce facts not in the material\n- Phrase "
    "with confidence: \"Based on the material, the dominant theme appears to be...\" or \"The key insights from this "
    "content are...\"\n- Avoid excessive hedging like \"I cannot definitively state\" - provide your best synthesis "
    "based on the patterns you observe\n- If you notice recurring concepts or ideas across multiple chunks, this "
    "repetition signals thematic importance\n\nIf the context doesn't contain enough information to form a "
    "reasonable synthesis, explain what specific information would be needed.\nDo not hallucinate or add external "
    "knowledge. Provide well-articulated, insightful responses.");

namespace view_model_detail {

/// The messages a request carries from earlier turns while the session names no limit of its own.
constexpr int defaultHistoryLimit = 20;

/// The conversation side of the session's provider, for the thread operations.
class SessionConversation final : public ConversationProvider
{
public:
    explicit SessionConversation(const std::shared_ptr<BaseAIProvider>* api)
        : m_api(api)
    { }
    QString tone() const override { return *m_api ? (*m_api)->tone() : QString(); }
    QString systemMessage() const override { return *m_api ? (*m_api)->systemMessage().content : QString(); }
    void deleteHistoryList() override
    {
        if (*m_api) {
            (*m_api)->deleteHistoryList();
        }
    }
    void updateSystemMsg(const QString& message) override
    {
        if (*m_api) {
            (*m_api)->updateSystemMsg(message);
        }
    }
    void updateTone(const QString& tone) override
    {
        if (*m_api) {
            (*m_api)->updateTone(tone);
        }
    }
    void prependSummaryToHistory(const QString& summary) override
    {
        if (*m_api) {
            (*m_api)->prependSummaryToHistory(summary);
        }
    }
    void appendToHistoryList(const QString& userText, const QString& responseText) override
    {
        if (*m_api) {
            (*m_api)->appendToHistoryList(userText, responseText);
        }
    }

private:
    const std::shared_ptr<BaseAIProvider>* m_api;
};

} // namespace view_model_detail

using namespace view_model_detail;

ViewModel::ViewModel(ViewModelServices services, ChatBrains& brains, ChatClassification& classification,
    ChatInputs& inputs, std::shared_ptr<BaseAIProvider> api, QObject* parent)
    : ObservableList(parent)
    , m_services(std::move(services))
    , m_brains(brains)
    , m_classification(classification)
    , m_inputs(inputs)
    , m_api(std::move(api))
    , m_conversation(std::make_unique<SessionConversation>(&m_api))
{
    Q_ASSERT(m_services.threads);
    if (!m_services.clock) {
        m_services.clock = std::make_shared<SystemClock>();
    }
    connect(&m_services.threads->ops(), &ChatThreadOps::sessionChanged, this, [this] { sendWillChange(); });
    // The model is plain session state written by several owners: every change of the session
    // is followed by one look at whether the model moved.
    m_announcedModel = session().currentModel;
    connect(this, &ObservableObject::objectWillChange, this, [this] {
        if (m_modelCheckQueued) {
            return;
        }
        m_modelCheckQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_modelCheckQueued = false;
                announceModelIfChanged();
            },
            Qt::QueuedConnection);
    });
}

void ViewModel::announceModelIfChanged()
{
    const ModelPreference now = session().currentModel;
    if (m_announcedModel && *m_announcedModel == now) {
        return;
    }
    m_announcedModel = now;
    Q_EMIT chatModelChanged(now);
}

ModelPreference ViewModel::getDefaultChatModel() const
{
    return m_services.defaultChatModel ? m_services.defaultChatModel() : ModelPreference();
}

void ViewModel::onTapModelSettings(const ModelPreference& value)
{
    if (m_services.applyModel) {
        m_services.applyModel(value);
    } else {
        sendWillChange();
        session().currentModel = value;
    }
    m_modelExplicitlySetByUser = true;
    announceModelIfChanged();
}

namespace view_model_detail {

PreparationWatch preparationWatch(QPointer<ViewModel> session)
{
    return [session](const ModelPreparation& preparation) {
        if (session) {
            session->showModelPreparation(preparation);
        }
    };
}

} // namespace view_model_detail

void ViewModel::checkOfflineChatModelReadiness(const QString& modelName)
{
    if (m_services.offlineReadiness) {
        detach(m_services.offlineReadiness->checkOfflineModelReadiness(
                   modelName, OfflineModelType::chat, preparationWatch(this)),
            QStringLiteral("Offline chat model check"));
    }
}

void ViewModel::checkOfflineEmbeddingModelReadiness(const QString& modelName)
{
    if (m_services.offlineReadiness) {
        detach(m_services.offlineReadiness->checkOfflineModelReadiness(
                   modelName, OfflineModelType::embedding, preparationWatch(this)),
            QStringLiteral("Offline embedding model check"));
    }
}

void ViewModel::showModelPreparation(const ModelPreparation& preparation)
{
    QString text;
    switch (preparation.step) {
    case ModelPreparation::Step::downloading:
        text = QStringLiteral("Downloading ") + preparation.modelName + QStringLiteral("... ")
            + QString::number(preparation.percent) + u'%';
        break;
    case ModelPreparation::Step::starting:
        text = QStringLiteral("Starting ") + preparation.modelName + QStringLiteral("...");
        break;
    case ModelPreparation::Step::ready:
    case ModelPreparation::Step::failed:
        break;
    }
    sendWillChange();
    const std::optional<QUuid> shown = m_preparationBanners.contains(preparation.modelName)
        ? std::optional(m_preparationBanners.value(preparation.modelName))
        : std::nullopt;
    if (text.isEmpty()) {
        // A failure is told by its alert; a model that is ready says so briefly.
        if (shown) {
            m_banners.removeIf([&shown](const ChatBanner& banner) { return banner.id == *shown; });
            m_preparationBanners.remove(preparation.modelName);
        }
        if (preparation.step == ModelPreparation::Step::ready) {
            m_banners.append(ChatBanner { QUuid::createUuid(), preparation.modelName + QStringLiteral(" is ready."),
                false, std::chrono::seconds(5) });
        }
        return;
    }
    for (ChatBanner& banner : m_banners) {
        if (shown && banner.id == *shown) {
            banner.message = text;
            return;
        }
    }
    ChatBanner banner { QUuid::createUuid(), text, false, std::chrono::milliseconds(0) };
    m_preparationBanners.insert(preparation.modelName, banner.id);
    m_banners.append(banner);
}

void ViewModel::updateChatViewModel(const std::optional<BrainItemNew>& brain)
{
    ChatSessionState& state = session();
    const QString onDevice = aiProvider::rawValue(AIProviderEnum::corvaneOffline);
    const std::optional<QString> name
        = brain && brain->name && !brain->name->isEmpty() ? brain->name : std::optional<QString>();
    if (!brain) {
        print(QStringLiteral("ELSE API updateChatViewModel (no brain)"));
    }
    if (name && *name != state.selectedBrain) {
        print(QStringLiteral("🔍 Switching to a different brain, resetting model selection flag"));
        m_modelExplicitlySetByUser = false;
    }
    ModelPreference chosen;
    if (m_modelExplicitlySetByUser) {
        // A hand-picked model survives exactly one move.
        chosen = state.currentModel;
        m_modelExplicitlySetByUser = false;
        print(QStringLiteral("🔍 Preserving user's explicit model selection: ") + chosen.provider + u'/' + chosen.model);
    } else if (brain && !brain->defaultChatProvider.value_or(QString()).isEmpty()
        && !brain->defaultChatModel.value_or(QString()).isEmpty()) {
        chosen = ModelPreference { *brain->defaultChatProvider, *brain->defaultChatModel };
        print(QStringLiteral("🔍 Using brain's configured model: ") + chosen.provider + u'/' + chosen.model);
        if (chosen.provider == onDevice) {
            checkOfflineChatModelReadiness(chosen.model);
        }
    } else {
        // Without a stored default the chat keeps the model it has.
        chosen = m_services.defaultChatModel ? getDefaultChatModel() : state.currentModel;
        print(QStringLiteral("🔍 Brain has no chat model configured, using default: ") + chosen.provider + u'/'
            + chosen.model);
        if (!brain && modelPreference::isCorvaneOffline(chosen)) {
            checkOfflineChatModelReadiness(chosen.model);
        }
    }
    sendWillChange();
    state.currentModel = chosen;
    // Any brain, whatever it is called, has its embedding model checked.
    if (brain && brain->provider && brain->model && *brain->provider == onDevice) {
        checkOfflineEmbeddingModelReadiness(*brain->model);
    }
    QString prompt = brain && brain->systemHeadline ? *brain->systemHeadline : m_services.defaultSystemMessage;
    if (prompt == formerDefaultBrainHeadline && !m_services.genericSystemMessage.isEmpty()) {
        prompt = m_services.genericSystemMessage;
    }
    if (m_services.providerFor) {
        std::shared_ptr<BaseAIProvider> api = m_services.providerFor(chosen);
        if (api) {
            api->updateSystemMsg(prompt);
            api->setTemperature(0.5);
        }
        // Without an adapter the next message asks again and reports the failure, rather than
        // answering from the previous model while the chat names the new one.
        updateChatViewModel(std::move(api));
    }
    announceModelIfChanged();
    // The new provider starts empty: the open thread's turns are replayed into it.
    m_services.threads->ops().loadOldMessages();
}

void ViewModel::onTapToneSettings(const QString& tone)
{
    if (m_api) {
        m_api->updateTone(tone);
    }
    sendWillChange();
    session().currentTone = tone;
    if (const std::optional<QUuid> thread = currentUUID()) {
        m_services.threads->ops().updateTone(*thread, tone);
    }
}

ViewModel::~ViewModel()
{
    // Answers still running end with the session: their streams stop and their tasks find the
    // session gone at their next step.
    for (const std::shared_ptr<AnswerRun>& run : std::as_const(m_runs)) {
        run->cancel.cancel();
    }
}

ConversationProvider* ViewModel::conversation() const
{
    return m_conversation.get();
}

ChatSessionState& ViewModel::session()
{
    return m_services.threads->session();
}

const QList<MessageRow>& ViewModel::messages() const
{
    return m_services.threads->session().messages;
}

std::optional<QUuid> ViewModel::currentUUID() const
{
    return m_services.threads->session().currentUUID;
}

void ViewModel::dismissBanner(const QUuid& id)
{
    sendWillChange();
    m_banners.removeIf([&](const ChatBanner& banner) { return banner.id == id; });
}

void ViewModel::updateChatViewModel(std::shared_ptr<BaseAIProvider> api)
{
    sendWillChange();
    m_api = std::move(api);
}

void ViewModel::setReloadSessionContext(bool value)
{
    if (m_reloadSessionContext == value) {
        return;
    }
    sendWillChange();
    m_reloadSessionContext = value;
}

void ViewModel::replayOpenThread()
{
    m_services.threads->ops().replayOpenThread();
}

void ViewModel::setTemperature(double temperature)
{
    if (!std::isfinite(temperature)) {
        return;
    }
    sendWillChange();
    m_temperature = std::clamp(temperature, 0.0, 2.0);
}

void ViewModel::updateModel(const QString& model)
{
    if (!m_api) {
        return;
    }
    const ModelPreference preference = m_api->getModelPreference();
    print(QStringLiteral("⚠️ WARNING: updateModel() called - this may cause provider mismatch!"));
    print(QStringLiteral("⚠️ Current provider type: ") + aiProvider::rawValue(m_api->kind()));
    print(QStringLiteral("⚠️ Current model: ") + m_api->model() + QStringLiteral(" -> New model: ") + model);
    print(QStringLiteral("⚠️ ModelPreference: ")
        + (preference.provider.isEmpty() ? QStringLiteral("nil") : preference.provider) + u'/'
        + (preference.model.isEmpty() ? QStringLiteral("nil") : preference.model));
    m_api->updateModel(model);
}

QString ViewModel::getSystemMessage() const
{
    const QString content = m_api ? m_api->systemMessage().content : QString();
    const ChatSessionState& state = m_services.threads->session();
    if (isGeneralChat(state.selectedBrain, state.selectedBrainId) && !m_services.genericSystemMessage.isEmpty()
        && content == m_services.genericSystemMessage) {
        return genericSystemMessageDisplay;
    }
    return content;
}

bool ViewModel::isThreadStreaming(const std::optional<QUuid>& thread) const
{
    return thread && m_runs.contains(*thread);
}

std::shared_ptr<RAGProgressState> ViewModel::ragProgressState() const
{
    const std::optional<QUuid> thread = currentUUID();
    return thread ? m_ragProgressStates.value(*thread) : nullptr;
}

void ViewModel::collapseRAGProgress(const QUuid& thread)
{
    if (std::shared_ptr<RAGProgressState> state = m_ragProgressStates.value(thread)) {
        state->aiGenerationCompleted();
        state->collapse();
    }
}

std::shared_ptr<const AnswerRun> ViewModel::runFor(const QUuid& thread) const
{
    return m_runs.value(thread);
}

bool ViewModel::isOnScreen(const QUuid& thread) const
{
    return currentUUID() == thread;
}

std::chrono::steady_clock::time_point ViewModel::monotonicNow() const
{
    return m_services.clock->monotonicNow();
}

namespace view_model_detail {

/// Whether a chat's system message is one the program wrote (`defaultMessage` and `genericMessage`
/// are the session's), rather than a brain's instructions or one the user wrote.
bool isProgramsSystemMessage(const QString& text, const QString& defaultMessage, const QString& genericMessage)
{
    const QString written = ConversationRedaction::withoutPlaceholderInstruction(text);
    for (const QString& ours : { defaultMessage, genericMessage, plainDefaultSystemMessage, webSearchSystemMessage,
             webSearchFollowUpSystemMessage, formerDefaultBrainHeadline, synthesisSystemMessage,
             genericSystemMessageDisplay }) {
        if (written == ours) {
            return true;
        }
    }
    return written.trimmed().isEmpty();
}

} // namespace view_model_detail

std::shared_ptr<BaseAIProvider> ViewModel::turnProvider(const AnswerRun& run, bool freshHistory) const
{
    std::shared_ptr<BaseAIProvider> copy = freshHistory ? m_api->copyWithFreshHistory() : m_api->copy();
    if (!freshHistory) {
        // The session's history is rebuilt from every turn on screen after each answer, so the
        // limit holds here, where a request takes its history: the oldest messages go first.
        const int limit = m_services.threads->session().chatHistoryLimit;
        copy->checkHistoryContext(limit < 0 ? defaultHistoryLimit : limit);
    }
    // A copy carries the scope of the conversation it was copied from; an answer must redact and
    // restore in its own thread's scope, or one thread's values could surface in another.
    copy->setRedactionBrainId(run.redactionKey);
    copy->setRedactionContextId(run.threadId.toString(QUuid::WithoutBraces));
    copy->setTemperature(std::clamp(m_temperature, 0.0, 2.0));
    // A brain's instructions and a system message the user wrote are the user's words.
    copy->setSystemMessageIsUsers(!view_model_detail::isProgramsSystemMessage(
        copy->systemMessage().content, m_services.defaultSystemMessage, m_services.genericSystemMessage));
    return copy;
}

void ViewModel::watchProviderWaits(
    const std::shared_ptr<AnswerRun>& run, const std::shared_ptr<BaseAIProvider>& watched)
{
    if (!watched) {
        return;
    }
    QPointer<ViewModel> self(this);
    std::weak_ptr<AnswerRun> weak = run;
    watched->setRateLimitNotice([self, weak](const RateLimitWait& wait) {
        std::shared_ptr<AnswerRun> waiting = weak.lock();
        if (self && waiting && !waiting->ended) {
            // A refusal with a time to come back is an answer: the silence starts afresh after it.
            self->heardFrom(*waiting);
            waiting->lastPiece += wait.delay;
            self->showProviderWait(*waiting, wait);
        }
    });
    // A helper's send that heard nothing for a whole time-out ends the turn: its next request would
    // wait as long again on a service that is silent.
    watched->setSilenceNotice([self, weak] {
        std::shared_ptr<AnswerRun> waiting = weak.lock();
        if (self && waiting && !waiting->ended && !waiting->answerBegun) {
            self->endUnanswered(waiting);
        }
    });
    // A stop pressed while the service makes the answer wait (or says nothing at all) ends the
    // wait, not only the stream that comes after it.
    std::weak_ptr<BaseAIProvider> provider = watched;
    run->cancel.onCancel(this, [provider] {
        if (std::shared_ptr<BaseAIProvider> p = provider.lock()) {
            p->stopStream();
        }
    });
}

void ViewModel::clearWaitBanner(const AnswerRun& run)
{
    const auto shown = m_waitBanners.constFind(run.runId);
    if (shown == m_waitBanners.cend()) {
        return;
    }
    sendWillChange();
    const QUuid id = *shown;
    m_banners.removeIf([&id](const ChatBanner& banner) { return banner.id == id; });
    m_waitBanners.remove(run.runId);
}

void ViewModel::showProviderWait(const AnswerRun& run, const RateLimitWait& wait)
{
    sendWillChange();
    const QString text = QStringLiteral("The AI service asked to wait. ") + wait.describe() + u'…';
    clearWaitBanner(run);
    // It goes when the wait is over; the answer (or its error) then speaks for itself.
    ChatBanner banner { QUuid::createUuid(), text, false, std::max(wait.delay, std::chrono::milliseconds(1)) };
    m_waitBanners.insert(run.runId, banner.id);
    m_banners.append(banner);
}

} // namespace corvane::chat

#include "moc_ViewModel.cpp"
