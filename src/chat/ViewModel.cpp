#include "chat/ViewModel.h"

#include "ai/provider/BaseAIProvider.h"
#include "ai/tools/ToolIntentMatcher.h"
#include "chat/BrainFileErrorReporting.h"
#include "chat/MessageAttachments.h"
#include "chat/SessionConversation.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/Clock.h"
#include "platform/SpeechSynthesis.h"
#include "text/ModelReplyText.h"
#include "text/ThinkingUpdate.h"
#include "vocabulary/AIProviderEnum.h"

#include <QCoro/QCoroAsyncGenerator>

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace corvane::chat {

namespace view_model_detail {

/// The messages a request carries from earlier turns while the session names no limit of its own.
constexpr int defaultHistoryLimit = 20;

ViewModelServices withClock(ViewModelServices services)
{
    if (!services.clock) {
        services.clock = std::make_shared<SystemClock>();
    }
    return services;
}

PreparationWatch preparationWatch(QPointer<ViewModel> session)
{
    return [session](const ModelPreparation& preparation) {
        if (session) {
            session->showModelPreparation(preparation);
        }
    };
}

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

/// One request on a fresh copy of `provider`: the session's conversation is never touched. The
/// copy keeps the provider's redaction scope, so what the assistant's helpers send is redacted
/// like any chat message.
QCoro::Task<QString> oneShotModelCall(std::shared_ptr<BaseAIProvider> provider, QString systemPrompt, QString message)
{
    std::shared_ptr<BaseAIProvider> copy = provider->copyWithFreshHistory();
    copy->updateSystemMsg(systemPrompt);
    auto sending = copy->sendMessage(message);
    co_return co_await std::move(sending);
}

QString trimmedReply(const QString& text)
{
    return text.trimmed();
}

std::vector<Exchange> providerRows(const QList<MessageRow>& rows)
{
    std::vector<Exchange> history;
    for (const MessageRow& row : rows) {
        // Only what the assistant said goes back to the model; an error is the program's own text,
        // and a stopped or empty reply is no answer at all.
        if (row.isReplayableAnswer()) {
            // The names the program wrote into an assistant reply's sentences are its own words.
            Exchange exchange = row.exchangeForModel();
            exchange.sendText = sentAgain(row);
            history.push_back(std::move(exchange));
        }
    }
    return history;
}

AppError silenceError()
{
    return AppError(QStringLiteral("chat"), 2, QStringLiteral("The answer stopped arriving before it was complete."));
}

} // namespace view_model_detail

using namespace view_model_detail;

QStringList extractURLs(const QString& text)
{
    static const QRegularExpression address(
        QStringLiteral("(?:\\bhttps?://|www\\.)[^\\s<>\"']+"), QRegularExpression::CaseInsensitiveOption);
    QStringList urls;
    QRegularExpressionMatchIterator it = address.globalMatch(text);
    while (it.hasNext()) {
        QString url = it.next().captured();
        // Sentence punctuation after an address is not part of it.
        while (!url.isEmpty() && QStringLiteral(".,;:!?)]}").contains(url.back())) {
            url.chop(1);
        }
        if (url.startsWith(QStringLiteral("www."))) {
            url.prepend(QStringLiteral("https://"));
        } else if (!url.contains(QStringLiteral("://"))) {
            continue;
        }
        if (QUrl(url, QUrl::StrictMode).isValid() && !urls.contains(url)) {
            urls << url;
        }
    }
    return urls;
}

ViewModel::ViewModel(ViewModelServices services, ChatBrains& brains, ChatClassification& classification,
    ChatInputs& inputs, std::shared_ptr<BaseAIProvider> api, QObject* parent)
    : ObservableList(parent)
    , m_services(withClock(std::move(services)))
    , m_brains(brains)
    , m_classification(classification)
    , m_inputs(inputs)
    , m_api(std::move(api))
    , m_conversation(std::make_unique<SessionConversation>(&m_api))
    , m_banners(*this)
    , m_runs(*this)
    , m_waits(this, m_banners, m_services.clock,
          TurnWaits::Limits { m_services.answerSilenceLimit, m_services.firstAnswerLimit },
          [this](const std::shared_ptr<AnswerRun>& run, const AppError& error) { failReply(run, error); })
    , m_route(this, *this,
          TurnRoutes { m_services.brainContext, m_services.brainFiles, m_services.agent, m_services.workflow },
          m_brains, m_classification, m_runs, m_banners, m_waits)
{
    Q_ASSERT(m_services.threads);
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
    return m_services.models ? m_services.models->defaultChatModel() : ModelPreference();
}

void ViewModel::onTapModelSettings(const ModelPreference& value)
{
    if (m_services.models) {
        m_services.models->applyModel(value);
    } else {
        sendWillChange();
        session().currentModel = value;
    }
    m_modelExplicitlySetByUser = true;
    announceModelIfChanged();
}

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
    m_banners.showPreparation(preparation);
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
        chosen = m_services.models ? getDefaultChatModel() : state.currentModel;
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
    if (m_services.models) {
        std::shared_ptr<BaseAIProvider> api = m_services.models->providerFor(chosen);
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
    m_runs.cancelAll();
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
    m_banners.dismiss(id);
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
    return m_runs.isStreaming(thread);
}

std::shared_ptr<RAGProgressState> ViewModel::ragProgressState() const
{
    const std::optional<QUuid> thread = currentUUID();
    return thread ? m_runs.progressOf(*thread) : nullptr;
}

std::shared_ptr<const AnswerRun> ViewModel::runFor(const QUuid& thread) const
{
    return m_runs.runFor(thread);
}

bool ViewModel::isOnScreen(const QUuid& thread) const
{
    return currentUUID() == thread;
}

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

QCoro::Task<void> ViewModel::sendTapped(QString text, QStringList fileDroped, QStringList names, bool agenticChatMode)
{
    QPointer<ViewModel> self(this);
    inputMessage.clear();
    const QStringList filter = session().fileFilterSelected;
    auto sending = send(ChatTurnRequest { .text = std::move(text),
        .filesDropped = std::move(fileDroped),
        .names = std::move(names),
        .agentic = agenticChatMode,
        .fileFilter = filter });
    co_await std::move(sending);
    if (!self) {
        co_return;
    }
    sendWillChange();
    session().fileFilterSelected.clear();
}

void ViewModel::ensureSendingProvider()
{
    if (m_api || !m_services.models) {
        return;
    }
    ChatSessionState& state = session();
    // A message sent before the chat has chosen a model (a new chat, a thread stored without one)
    // goes to the chat feature's model, and the thread keeps that one.
    if (state.currentModel.provider.isEmpty()) {
        sendWillChange();
        state.currentModel = getDefaultChatModel();
    }
    m_api = m_services.models->providerFor(state.currentModel);
    // The open thread's system message was settled before any provider existed to hold it.
    if (m_api && !state.currentSystemMessage.isEmpty()) {
        m_api->updateSystemMsg(state.currentSystemMessage);
    }
}

void ViewModel::sendLocal(const QString& input, bool hideFirst, bool loadMessage)
{
    if (input.isEmpty()) {
        return;
    }
    ensureSendingProvider();
    if (m_api) {
        m_api->setHideFirst(hideFirst);
    }
    inputMessage.clear();
    detach(send(ChatTurnRequest { .text = input, .loadMessage = loadMessage }),
        QStringLiteral("Send on the user's behalf"));
}

QCoro::Task<void> ViewModel::send(ChatTurnRequest request)
{
    const QString text = std::move(request.text);
    const QStringList fileDroped = std::move(request.filesDropped);
    const QStringList names = std::move(request.names);
    const bool loadMessage = request.loadMessage;
    const bool agenticChatMode = request.agentic;
    const QStringList fileFilterSelected = std::move(request.fileFilter);
    QPointer<ViewModel> self(this);
    ChatSessionState& state = session();
    ensureSendingProvider();
    if (!m_api && m_services.models) {
        // Sent in the first moments after launch, the message would be told no model is set up
        // while the saved connection of the chosen one is still being read.
        auto arriving = m_services.models->providerArrival(state.currentModel);
        co_await std::move(arriving);
        if (!self) {
            co_return;
        }
        ensureSendingProvider();
    }
    const ModelPreference model = state.currentModel;

    if (isThreadStreaming(state.currentUUID)) {
        print(QStringLiteral("Blocking duplicate query - thread is already streaming"), state.currentUUID->toString());
        m_banners.post(ChatBanner { QUuid::createUuid(), duplicateSendMessage, true, std::chrono::seconds(5) });
        co_return;
    }

    if (m_services.models) {
        m_services.models->messageSending();
    }

    // Whether the thread exists is the store's answer: the loaded list holds only a page of one
    // brain's threads, and creating a stored thread again would replace it.
    bool stored = false;
    if (state.currentUUID) {
        Result<std::optional<BrainMessages>> found = m_services.threads->store().threadById(*state.currentUUID);
        stored = found.ok() && found->has_value();
    }
    if (!stored) {
        const QUuid id = state.currentUUID.value_or(QUuid::createUuid());
        // A failed save is logged by the operation; the send goes on under the new id.
        (void)m_services.threads->ops().createThreads(
            untitledThreadTitle, id, model, m_api ? m_api->systemMessage().content : QString());
        state.currentUUID = id;
    }
    const QUuid threadId = *state.currentUUID;

    // Fixed rules first, in order; only a message none of them settles goes to the classifier.
    bool useAgenticMode = false;
    bool needsClassification = false;
    if (!names.isEmpty()) {
        print(QStringLiteral("🤖 Workflow detected - bypassing agentic mode"));
    } else if (!isGeneralChat(state.selectedBrain, state.selectedBrainId) && m_services.brainFiles
        && m_services.brainFiles->isInstructionOnlyBrain(state.selectedBrain)) {
        print(QStringLiteral("📝 Instruction-only brain — disabling agentic mode (no files to search)"));
    } else if (agenticChatMode) {
        useAgenticMode = true;
        print(QStringLiteral("🤖 User explicitly enabled agentic mode - respecting choice"));
    } else if (ToolIntentMatcher::matchesExportForceIntent(text)) {
        useAgenticMode = true;
        print(QStringLiteral("📄 Export intent detected - forcing agentic mode for Export tool"));
    } else if (ToolIntentMatcher::matchesSupportForceIntent(text)) {
        useAgenticMode = true;
        print(QStringLiteral("🛟 Support intent detected - auto-enabling agentic mode for SupportChat tool"));
    } else {
        needsClassification = true;
    }
    useAgenticMode = useAgenticMode && m_services.agent != nullptr;

    const qsizetype countBefore = state.messages.size();
    if (countBefore == 0) {
        Q_EMIT chatInitiated(inputMessage);
    }

    MessageRow row = MessageRow::userTurn(text, names, m_services.clock->now());
    row.responseText = QString();
    row.isWorkFlow = !names.isEmpty();
    row.isAgenticMode = useAgenticMode;
    // The event counts questions; their text stays with the user.
    trackLog(QStringLiteral("Chat.Question.Asked"), { { QStringLiteral("length"), UsageValue::lengthOf(text) } });

    auto run = std::make_shared<AnswerRun>();
    run->threadId = threadId;
    run->brainKey = state.selectedBrain.isEmpty() ? defaultBrainName : state.selectedBrain;
    run->brainChat = !isGeneralChat(state.selectedBrain, state.selectedBrainId);
    run->brainId = state.selectedBrainId;
    run->redactionKey = redactionScopeOf(run->brainKey, run->brainId);
    run->model = model;
    run->question = text;
    run->names = names;
    run->filesDropped = fileDroped;
    run->fileFilter = fileFilterSelected;
    run->tokenSize = state.tokenSize;
    run->useAgenticMode = useAgenticMode;
    run->loadMessage = loadMessage;
    run->toSendText = text;
    // Judged on the typed text alone: attachments never make a question about the app.
    Result<QString> grounded = m_classification.groundedQuestion(text);
    if (!grounded) {
        run->groundingFailure = grounded.error();
    } else if (*grounded != text && grounded->endsWith(text)) {
        run->appNote = grounded->left(grounded->size() - text.size());
    }

    sendWillChange();
    state.messages.removeIf([](const MessageRow& r) {
        return r.sendText.isEmpty() && r.responseText.isEmpty() && !r.isInteractingWithChatGPT;
    });
    run->history = state.messages;
    if (m_api) {
        // The session's own conversation is this thread's: what it sends itself (the summary of
        // older turns) is redacted in the thread's scope, so its placeholders name the thread's
        // people.
        m_api->setRedactionBrainId(run->redactionKey);
        m_api->setRedactionContextId(threadId.toString(QUuid::WithoutBraces));
        // Taken now, before any wait: the copy holds this thread's conversation.
        run->provider = turnProvider(*run, useAgenticMode);
        m_waits.watchProvider(run, run->provider);
    }
    run->row = row;
    state.messages.append(row);
    state.activeStreamingMessages.insert(threadId, row);
    // Registered before the first wait, so a second send of this thread is refused from here on.
    m_runs.begin(run);
    // From here the turn waits for the service: its helpers' requests, then the answer.
    m_waits.start(run);
    // Nothing of a question that could not be grounded leaves, not even to the assistant's sorter.
    if (run->groundingFailure) {
        failReply(run, *run->groundingFailure);
        co_return;
    }

    {
        auto reading = readAttachedFiles(run);
        const bool read = co_await std::move(reading);
        if (!self || !read) {
            co_return;
        }
        auto learning = m_route.readTheTurnsPeople(run);
        co_await std::move(learning);
        if (!self) {
            co_return;
        }
    }

    if (names.isEmpty() && m_services.assistantActions) {
        // The sorter and the suggested chips talk to the chat's own model on a fresh history,
        // in this thread's redaction scope.
        OneShotModelCall oneShot;
        if (m_api) {
            oneShot = [provider = helperProvider(run)](QString systemPrompt, QString message) {
                return oneShotModelCall(provider, std::move(systemPrompt), std::move(message));
            };
        }
        auto handling
            = m_services.assistantActions->handle(AssistantTurn { .threadId = threadId.toString(QUuid::WithoutBraces),
                .messageId = row.id,
                .message = text,
                .selectedBrain = state.selectedBrain,
                .droppedFilePaths = fileDroped,
                .currentTone = state.currentTone,
                .oneShot = std::move(oneShot) });
        std::optional<AssistantActionReply> reply = co_await std::move(handling);
        if (!self) {
            co_return;
        }
        m_waits.heardFrom(*run);
        if (run->cancel.isCancelled()) {
            stopReply(run);
            co_return;
        }
        if (reply) {
            completeAssistantReply(run, std::move(*reply));
            co_return;
        }
    }

    if (!m_api) {
        failReply(run, AppError(QStringLiteral("chat"), 1, noChatModelError));
        co_return;
    }

    if (needsClassification) {
        auto classifying = classifyRun(run);
        const bool goOn = co_await std::move(classifying);
        if (!self || !goOn) {
            co_return;
        }
    }
    QString extraContent;
    if (run->useAgenticMode) {
        run->agentFileNames = ModelFileNames();
        run->agentPrompt = agentPromptFor(text, fileDroped, fileFilterSelected, run->agentFileNames);
        Result<QString> groundedPrompt = m_classification.groundedQuestion(run->agentPrompt);
        if (!groundedPrompt) {
            failReply(run, groundedPrompt.error());
            co_return;
        }
        run->agentPrompt = std::move(*groundedPrompt);
    } else {
        // The agent reads files and pages with its own tools; a direct answer gets them up front.
        auto reading = readInputs(run);
        std::optional<QString> read = co_await std::move(reading);
        if (!self || !read) {
            co_return;
        }
        extraContent = std::move(*read);
        // The files' block opens on a line of its own: run into the question ("…in this letter?File:
        // letter.docx") the model reads one garbled sentence. Pages bring their own blank line.
        const bool opensWithFile = !extraContent.isEmpty() && !extraContent.startsWith(u'\n');
        run->toSendText += (opensWithFile && !text.isEmpty() ? QStringLiteral("\n\n") : QString()) + extraContent;
    }

    // Only what the model would read as the message is measured: the typed text and what it
    // points at, never the agent's file list or the app note.
    if (m_api && m_classification.isMessageSizeExceeded(text + extraContent, m_api->getModelPreference())) {
        print(QStringLiteral("Message size exceeded"));
        m_banners.post(ChatBanner { QUuid::createUuid(), messageTooLargeBanner, true, std::chrono::seconds(5) });
        if (!run->claimEnding()) {
            co_return;
        }
        run->row.isInteractingWithChatGPT = false;
        run->row.responseError = messageTooLargeError;
        replaceVisibleRow(threadId, run->row);
        releaseRun(*run);
        Q_EMIT answerFinished(threadId, run->runId);
        co_return;
    }

    if (countBefore == 0 && !m_reloadSessionContext) {
        m_reloadSessionContext = true;
    }
    run->forceReload = m_reloadSessionContext;
    if (run->history.size() + 1 >= 2) {
        QList<MessageRow> rows = run->history;
        rows.append(run->row);
        detach(refreshConversationSummary(threadId, std::move(rows)), QStringLiteral("Conversation summary"));
    }
    run->lastUpdate = m_waits.now();
    detach(runAnswer(run), QStringLiteral("Chat answer"));

    if (run->brainChat) {
        extractAndLoadReferences();
    }
}

QCoro::Task<std::optional<QString>> ViewModel::readInputs(std::shared_ptr<AnswerRun> run)
{
    QPointer<ViewModel> self(this);
    QString extraContent;
    const QStringList files = attachedFiles(*run);
    if (!run->filesDropped.isEmpty()) {
        assistantInlineFiles.clear();
    }
    for (const QString& path : files) {
        const auto read = std::find_if(run->readFirst.cbegin(), run->readFirst.cend(),
            [&path](const std::pair<QString, QString>& file) { return file.first == path; });
        if (read != run->readFirst.cend()) {
            extraContent += read->second;
            continue;
        }
        run->localWork = true;
        auto reading = m_inputs.textFromFiles({ path }, run->cancel);
        extraContent += co_await std::move(reading);
        if (!self) {
            co_return std::nullopt;
        }
        run->localWork = false;
        m_waits.heardFrom(*run);
        if (run->cancel.isCancelled()) {
            stopReply(run);
            co_return std::nullopt;
        }
    }
    const QStringList urls = extractURLs(run->question);
    if (!urls.isEmpty()) {
        print(QStringLiteral("🌐 Non-agentic: Found %1 URL(s) in query, fetching content").arg(urls.size()));
        run->localWork = true;
        auto fetching = m_inputs.webContent(urls, run->cancel);
        const QString pages = co_await std::move(fetching);
        run->localWork = false;
        m_waits.heardFrom(*run);
        if (!self) {
            co_return std::nullopt;
        }
        if (run->cancel.isCancelled()) {
            stopReply(run);
            co_return std::nullopt;
        }
        if (!pages.isEmpty()) {
            extraContent += QStringLiteral("\n\nWeb page content:\n") + pages;
        }
    }
    // Attached text takes at most half the model's window: the question, the history and the
    // answer need the rest.
    if (!extraContent.isEmpty() && run->provider) {
        BudgetedText capped = capToTokenBudget(extraContent, run->provider->getMaxtokenFor(run->provider->model()) / 2);
        if (capped.shortened) {
            m_banners.post(ChatBanner { QUuid::createUuid(), attachmentsShortenedBanner, true });
            extraContent = std::move(capped.text);
        }
    }
    co_return extraContent;
}

QStringList ViewModel::attachedFiles(const AnswerRun& run) const
{
    return run.filesDropped.isEmpty() ? assistantInlineFiles : run.filesDropped;
}

QCoro::Task<bool> ViewModel::readAttachedFiles(std::shared_ptr<AnswerRun> run)
{
    QPointer<ViewModel> self(this);
    const QStringList files = attachedFiles(*run);
    if (files.isEmpty() || !run->names.isEmpty()) {
        // A workflow's first request carries the files with the question.
        co_return true;
    }
    // Unredacted, the files wait for the answer, which may never need them: an assistant action answers "add these
    // to my brain" without them, and the agent opens them with its own tools.
    bool redacted = false;
    try {
        redacted = run->provider && !run->provider->redactionSkipReason();
    } catch (const AppException&) {
        // The program is quitting: the turn's first request says so.
    }
    if (!redacted) {
        co_return true;
    }
    for (const QString& path : files) {
        // Recordings and pictures too: the answer takes the text from `readFirst`, and an action that answers instead
        // ("add these to my brain") takes what the parsers kept, so no recogniser runs twice for the turn.
        run->localWork = true;
        auto reading = m_inputs.textFromFiles({ path }, run->cancel);
        QString text = co_await std::move(reading);
        if (!self) {
            co_return false;
        }
        run->localWork = false;
        m_waits.heardFrom(*run);
        if (run->cancel.isCancelled()) {
            stopReply(run);
            co_return false;
        }
        run->readFirst.append({ path, std::move(text) });
    }
    co_return true;
}

void ViewModel::completeAssistantReply(const std::shared_ptr<AnswerRun>& run, AssistantActionReply reply)
{
    if (!run->claimEnding()) {
        return;
    }
    run->row.responseText = reply.text;
    run->row.actionCard = reply.actionCard;
    run->row.happyChips = reply.happyChips;
    if (!reply.contexts.isEmpty()) {
        run->row.setContexts(reply.contexts);
    }
    run->row.isAssistantReply = true;
    run->row.programWords = reply.programWords;
    run->row.isInteractingWithChatGPT = false;
    if (!reply.inlineFilePaths.isEmpty()) {
        assistantInlineFiles = reply.inlineFilePaths;
    }
    // A thread whose reply switched the model is stored with the new model, so it opens with it.
    ModelPreference kept = run->model;
    if (reply.switchedChatModel) {
        kept = reply.switchedModel.value_or(run->model);
        onTapModelSettings(kept);
    }
    if (reply.instructionsBrain) {
        refreshBrainInstructions(*reply.instructionsBrain);
    }
    replaceVisibleRow(run->threadId, run->row);
    m_services.threads->ops().updateThread(run->row, run->threadId, kept, false);
    releaseRun(*run);
    Q_EMIT answerFinished(run->threadId, run->runId);
    if (reply.laterChips) {
        detach(attachLaterChips(run->row.id, std::move(reply.laterChips)), QStringLiteral("Assistant chips"));
    }
}

void ViewModel::refreshBrainInstructions(const QString& brainName)
{
    // Another brain's instructions reach its chat when that brain is opened.
    if (brainName.toLower() != session().selectedBrain.toLower()) {
        return;
    }
    const QString message = m_brains.instructions(brainName).value_or(m_services.defaultSystemMessage);
    print(QStringLiteral("SystemMessage getting updated, length"), message.size());
    if (m_api) {
        m_api->updateSystemMsg(message);
    }
    sendWillChange();
    session().currentSystemMessage = message;
    // The open thread keeps its system message on record; reopening it must not bring the old
    // instructions back.
    if (const std::optional<QUuid> thread = currentUUID()) {
        m_services.threads->ops().updateSystemMsg(*thread, message);
    }
}

QCoro::Task<void> ViewModel::attachLaterChips(
    QUuid messageId, std::function<QCoro::Task<QList<HappyChip>>()> laterChips)
{
    QPointer<ViewModel> self(this);
    auto suggesting = laterChips();
    const QList<HappyChip> chips = co_await std::move(suggesting);
    if (!self || chips.isEmpty()) {
        co_return;
    }
    m_services.threads->ops().attachHappyChips(messageId, chips);
}

QCoro::Task<void> ViewModel::refreshConversationSummary(QUuid thread, QList<MessageRow> rows)
{
    QPointer<ViewModel> self(this);
    std::shared_ptr<BaseAIProvider> api = m_api;
    if (!api) {
        co_return;
    }
    const int limit = session().chatHistoryLimit;
    auto summarizing = api->checkHistoryContextWithSummarization(limit, true);
    const std::optional<QString> summary = co_await std::move(summarizing);
    if (!self || !summary) {
        co_return;
    }
    const qsizetype count = rows.size();
    const qsizetype keep = limit < 1 ? std::min<qsizetype>(count, 20) : std::min<qsizetype>(limit, count);
    const qsizetype cut = count - keep;
    std::optional<QUuid> lastSummarized;
    if (cut > 0) {
        lastSummarized = rows.at(cut - 1).id;
    }
    m_services.threads->ops().saveConversationSummary(thread, *summary, lastSummarized);
}

std::shared_ptr<BaseAIProvider> ViewModel::helperProvider(const std::shared_ptr<AnswerRun>& run)
{
    // The user's own model on a fresh history, in this thread's redaction scope: the question and
    // the earlier turns go out redacted like any other prompt. Its waits are the turn's: a chat with
    // nothing on it yet says why it is late, and its stop ends them.
    std::shared_ptr<BaseAIProvider> helper = turnProvider(*run, true);
    m_waits.watchProvider(run, helper);
    return helper;
}

QCoro::Task<bool> ViewModel::classifyRun(std::shared_ptr<AnswerRun> run)
{
    QPointer<ViewModel> self(this);
    const bool offline = modelPreference::isOfflineAI(run->model) || modelPreference::isCorvaneOffline(run->model);
    auto classifying
        = m_classification.classify(run->question, run->history, run->brainKey, helperProvider(run), offline);
    const UnifiedClassificationResult verdict = co_await std::move(classifying);
    if (!self) {
        co_return false;
    }
    m_waits.heardFrom(*run);
    if (run->cancel.isCancelled()) {
        // Stopped while the classifier decided: the question stays, as a stopped turn.
        stopReply(run);
        co_return false;
    }
    if (!m_runs.isCurrent(*run)) {
        co_return false;
    }
    print(QStringLiteral("🤖 Unified classifier: needsAgenticMode=%1, canAnswerDirectly=%2")
              .arg(verdict.needsAgenticMode())
              .arg(verdict.canAnswerDirectly()));
    if (verdict.canAnswerDirectly()) {
        answerFromContext(run, verdict.directAnswer().value_or(QString()));
        co_return false;
    }
    const bool agentic = verdict.needsAgenticMode() && m_services.agent != nullptr;
    if (agentic != run->useAgenticMode) {
        run->useAgenticMode = agentic;
        run->row.isAgenticMode = agentic;
        // The agent starts from a fresh history; a direct answer continues the thread's.
        run->provider = turnProvider(*run, agentic);
        m_waits.watchProvider(run, run->provider);
        replaceVisibleRow(run->threadId, run->row);
    }
    co_return true;
}

void ViewModel::answerFromContext(const std::shared_ptr<AnswerRun>& run, const QString& answer)
{
    if (!run->claimEnding()) {
        return;
    }
    print(QStringLiteral("🔄 Follow-up answered from context"));
    QString text = answer;
    if (run->provider) {
        text = run->provider->deAnonymizeIfNeeded(text, QStringLiteral("chat"));
    }
    run->row.responseText = text;
    run->row.isInteractingWithChatGPT = false;
    // The cards of the question being followed up appear again with its answer.
    if (!run->history.isEmpty()) {
        const MessageRow& previous = run->history.last();
        if (!previous.displayableContexts().isEmpty()) {
            run->row.contexts = previous.contexts;
            run->row.contextsFormatted = previous.contextsFormatted;
        }
    }
    replaceVisibleRow(run->threadId, run->row);
    m_services.threads->ops().updateThread(run->row, run->threadId, run->model, true);
    releaseRun(*run);
    Q_EMIT answerFinished(run->threadId, run->runId);
}

void ViewModel::showHeldText(const std::shared_ptr<AnswerRun>& run, std::chrono::milliseconds after)
{
    if (run->flushPending) {
        return;
    }
    run->flushPending = true;
    std::weak_ptr<AnswerRun> weak = run;
    QTimer::singleShot(std::max(after, std::chrono::milliseconds(1)), this, [this, weak] {
        std::shared_ptr<AnswerRun> held = weak.lock();
        if (!held) {
            return;
        }
        held->flushPending = false;
        if (held->ended || !m_runs.isCurrent(*held)) {
            return;
        }
        const std::optional<QString> text = held->arrivingReply();
        if (!text || *text == held->row.responseText) {
            return;
        }
        held->row.responseText = *text;
        publishStreamingRow(*held);
        held->lastUpdate = m_waits.now();
    });
}

QCoro::Task<void> ViewModel::readStream(std::shared_ptr<AnswerRun> run, TextStream source)
{
    QPointer<ViewModel> self(this);
    // A stop ends the provider's own reading at once and the wrapper ends the stream normally.
    std::weak_ptr<BaseAIProvider> provider = run->provider;
    run->cancel.onCancel(this, [provider] {
        if (std::shared_ptr<BaseAIProvider> p = provider.lock()) {
            p->stopStream();
        }
    });
    TextStream stream = untilCancelled(std::move(source), run->cancel);
    m_runs.collapseProgress(run->threadId);
    // The answer's stream is open: the service answered, and the route's own work is over.
    run->localWork = false;
    m_waits.heardFrom(*run);
    const std::chrono::milliseconds interval
        = modelPreference::isOfflineAI(run->model) || modelPreference::isCorvaneOffline(run->model)
        ? std::chrono::milliseconds(300)
        : std::chrono::milliseconds(150);
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        if (!self) {
            co_return;
        }
        m_waits.heardFrom(*run);
        run->answerBegun = true;
        // Only the program's own writers (the agent's status updates) put progress blocks into a
        // reply; streamed text that looks like one is made inert.
        run->replyText += run->markerGuard.feed(*it);
        const auto now = m_waits.now();
        if (now - run->lastUpdate >= interval) {
            if (const std::optional<QString> text = run->arrivingReply()) {
                run->row.responseText = *text;
                publishStreamingRow(*run);
            }
            run->lastUpdate = now;
        } else {
            // A model may pause after a few words (thinking, a tool): what arrived shows when the
            // interval is over, not only with the next piece.
            showHeldText(run, std::chrono::ceil<std::chrono::milliseconds>(interval - (now - run->lastUpdate)));
        }
        co_await ++it;
    }
    run->replyText += run->markerGuard.finish();
}

QCoro::Task<void> ViewModel::runAnswer(std::shared_ptr<AnswerRun> run)
{
    QPointer<ViewModel> self(this);
    const auto start = m_waits.now();
    std::optional<AppError> failure;
    try {
        auto routing = m_route.choose(run);
        TextStream stream = co_await std::move(routing);
        if (!self) {
            co_return;
        }
        auto reading = readStream(run, std::move(stream));
        co_await std::move(reading);
    } catch (const AppException& e) {
        failure = e.error();
    } catch (const std::exception& e) {
        failure = AppError(QStringLiteral("chat"), 1, QString::fromUtf8(e.what()));
    }
    if (!self) {
        co_return;
    }
    if (run->silenceTimer) {
        run->silenceTimer->stop();
    }
    if (run->cancel.isCancelled() && !run->silenceExceeded) {
        // A stop may surface as an aborted request; either way the user stopped it.
        stopReply(run);
        co_return;
    }
    if (!failure && run->silenceExceeded) {
        failure = silenceError();
    }
    UsageProperties properties {
        { QStringLiteral("provider"), UsageValue(run->model.provider) },
        { QStringLiteral("model"), UsageValue(run->model.model) },
        { QStringLiteral("agenticMode"), UsageValue(run->useAgenticMode) },
        { QStringLiteral("responseDuration"),
            UsageValue(std::chrono::duration<double>(m_waits.now() - start).count()) },
        { QStringLiteral("isStreaming"), UsageValue(true) },
        { QStringLiteral("isBrainChat"), UsageValue(run->brainChat) },
    };
    if (failure) {
        properties.insert(QStringLiteral("error"), UsageValue(QString::number(failure->code())));
        trackLog(QStringLiteral("Chat.Response.Error"), properties);
        failReply(run, *failure);
        co_return;
    }
    trackLog(QStringLiteral("Chat.Response.Completed"), properties);
    completeReply(run);
}

bool ViewModel::replaceVisibleRow(const QUuid& thread, const MessageRow& row)
{
    if (!isOnScreen(thread)) {
        return false;
    }
    QList<MessageRow>& rows = session().messages;
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        if (rows.at(i).id == row.id) {
            changeRow(i, [&] { rows[i] = row; });
            return true;
        }
    }
    return false;
}

void ViewModel::publishStreamingRow(AnswerRun& run)
{
    if (m_runs.isCurrent(run)) {
        session().activeStreamingMessages.insert(run.threadId, run.row);
    }
    replaceVisibleRow(run.threadId, run.row);
}

void ViewModel::completeReply(const std::shared_ptr<AnswerRun>& run)
{
    if (!run->claimEnding()) {
        return;
    }
    QString finalText = trimmedReply(run->replyText);
    if (run->provider) {
        finalText = run->provider->deAnonymizeIfNeeded(finalText, QStringLiteral("chat"));
    }
    run->row.responseText = finalText;
    run->row.sendText = run->contextBlock.isEmpty() ? run->question : run->contextBlock + questionJoint + run->question;
    run->row.isInteractingWithChatGPT = false;
    replaceVisibleRow(run->threadId, run->row);
    m_services.threads->ops().updateThread(run->row, run->threadId, run->model, run->loadMessage);
    if (isOnScreen(run->threadId) && m_api) {
        m_api->updateHistory(providerRows(messages()));
    }
    m_reloadSessionContext = false;
    releaseRun(*run);
    Q_EMIT answerFinished(run->threadId, run->runId);
    if (run->brainChat) {
        Q_EMIT brainReplyCompleted(
            run->model, run->brainId ? run->brainId->toString(QUuid::WithoutBraces).toUpper() : run->brainKey);
    }
}

void ViewModel::stopReply(const std::shared_ptr<AnswerRun>& run)
{
    if (!run->claimEnding()) {
        return;
    }
    print(QStringLiteral("🛑 Answer stopped"));
    run->row.responseText = run->partialReply();
    run->row.wasStopped = true;
    saveUnfinishedTurn(run);
}

void ViewModel::saveUnfinishedTurn(const std::shared_ptr<AnswerRun>& run)
{
    run->row.isInteractingWithChatGPT = false;
    run->row.sendText = run->question;
    replaceVisibleRow(run->threadId, run->row);
    m_services.threads->ops().updateThread(run->row, run->threadId, run->model, false);
    releaseRun(*run);
    Q_EMIT answerFinished(run->threadId, run->runId);
}

void ViewModel::failReply(const std::shared_ptr<AnswerRun>& run, const AppError& error)
{
    if (!run->claimEnding()) {
        return;
    }
    print(QStringLiteral("Stream exception caught"), error.describe());
    // What arrived before the failure stays the answer; the error is shown beside it and is never
    // taken for the assistant's words.
    const QString partial = run->partialReply();
    run->row.responseText = partial;
    // A failure of the service's says which server it was: the user may have several, and the
    // words alone do not tell.
    run->row.responseError = run->provider ? run->provider->withServerNamed(error).message() : error.message();
    // An error that points at the user's provider account is explained, with a way to switch. The
    // research panel's own progress blocks are no answer: a run that failed while researching has
    // received no words either.
    if (removeAllThinkingBlocks(partial).trimmed().isEmpty() && m_services.assistantActions) {
        if (std::optional<AssistantActionReply> assist
            = m_services.assistantActions->providerErrorReply(error.message(), run->model.provider)) {
            run->row.responseText = assist->text;
            run->row.responseError.reset();
            run->row.actionCard = assist->actionCard;
        }
    }
    saveUnfinishedTurn(run);
}

void ViewModel::releaseRun(const AnswerRun& run)
{
    m_waits.release(run);
    ChatSessionState& state = session();
    // A late ending of a stopped run must not unregister the run that replaced it.
    if (auto it = state.activeStreamingMessages.find(run.threadId);
        it != state.activeStreamingMessages.end() && it->id == run.row.id) {
        state.activeStreamingMessages.erase(it);
    }
    m_runs.release(run);
}

void ViewModel::stopThread(const QUuid& thread)
{
    std::shared_ptr<AnswerRun> run = m_runs.runFor(thread);
    if (!run) {
        session().activeStreamingMessages.remove(thread);
        return;
    }
    run->cancel.cancel();
    // The turn ends here, whatever step the run is in (retrieval, the classifier, reading files):
    // the thread is free at once and the question is kept as a stopped turn. The run's own ending
    // comes later and finds the turn already ended.
    stopReply(run);
}

void ViewModel::stopAllAnswers()
{
    // A stopped run leaves the list as it ends.
    const QList<QUuid> threads = m_runs.threads();
    for (const QUuid& thread : threads) {
        stopThread(thread);
    }
}

void ViewModel::stopCurrentOperation()
{
    if (const std::optional<QUuid> thread = currentUUID()) {
        stopThread(*thread);
    }
}

QCoro::Task<void> ViewModel::retry(MessageRow message, bool agenticChatMode)
{
    QPointer<ViewModel> self(this);
    const std::optional<QUuid> thread = currentUUID();
    if (!thread || isThreadStreaming(thread)) {
        co_return;
    }
    removeLastMessage(message);
    // The old turn goes from the store too, or a reload would show both.
    ChatThreadStore& store = m_services.threads->store();
    if (Result<std::optional<MessageRowCD>> stored = store.messageById(message.id);
        stored.ok() && stored->has_value()) {
        store.context().remove(**stored);
        m_services.threads->ops().save();
    }
    if (m_api) {
        m_api->updateHistory(providerRows(messages()));
    }
    auto sending = send(
        ChatTurnRequest { .text = message.typedQuestion(), .names = message.taggedName, .agentic = agenticChatMode });
    co_await std::move(sending);
}

void ViewModel::removeLastMessage(const MessageRow& message)
{
    QList<MessageRow>& rows = session().messages;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows.at(i).id == message.id) {
            sendWillChange();
            rows.removeAt(i);
            return;
        }
    }
}

void ViewModel::speakLastResponse()
{
    if (!m_services.synthesizer || messages().isEmpty()) {
        return;
    }
    const QString text = messages().last().responseText;
    if (text.isEmpty()) {
        return;
    }
    stopSpeaking();
    SpeechUtterance utterance;
    utterance.text = text;
    utterance.language = QStringLiteral("en-US");
    utterance.rate = 0.5;
    utterance.pitchMultiplier = 0.8;
    utterance.postUtteranceDelay = std::chrono::milliseconds(200);
    m_services.synthesizer->speak(utterance);
}

void ViewModel::stopSpeaking()
{
    if (m_services.synthesizer) {
        m_services.synthesizer->stopSpeaking();
    }
}

void ViewModel::clearMessages()
{
    stopSpeaking();
    if (m_api) {
        m_api->deleteHistoryList();
    }
    sendWillChange();
    session().messages.clear();
}

void ViewModel::extractAndLoadReferences()
{
    QList<MessageRow>& rows = session().messages;
    for (int i = int(rows.size()) - 1; i >= 0; --i) {
        const MessageRow& row = rows.at(i);
        const QString block = row.cachedContext().value_or(row.sendText);
        if (!block.contains(contextBlockEnd)) {
            continue;
        }
        const QStringList passages = passagesOf(block);
        if (passages.isEmpty() || passages == row.displayableContexts()) {
            return;
        }
        changeRow(i, [&] {
            MessageRow& target = rows[i];
            const std::optional<QString> cached = target.cachedContext();
            target.setContexts(passages);
            target.setCachedContext(cached);
        });
        return;
    }
}

} // namespace corvane::chat

#include "moc_ViewModel.cpp"
