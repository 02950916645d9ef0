#include "chat/screen/ChatScreenModel.h"
#include "ai/factory/SharedProviders.h"

#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "chat/composer/MentionEditorModel.h"
#include "chat/screen/ChatScreenRules.h"
#include "chat/screen/RoleBasedQuestions.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"

#include <QPointer>
#include <QTimer>

namespace corvane::chat {

namespace screen_model_detail {
const QString agenticModeByDefaultKey = QStringLiteral("agenticModeByDefault");
/// The preferences pane where AI providers are set up.
const QString aiProvidersPane = QStringLiteral("AI Providers");

/// What a message row draws differs (cheap fields first; a streaming reply differs in its text).
bool rowDiffers(const MessageRow& a, const MessageRow& b)
{
    return a.responseText != b.responseText || a.sendText != b.sendText
        || a.isInteractingWithChatGPT != b.isInteractingWithChatGPT || a.responseError != b.responseError
        || a.wasStopped != b.wasStopped || a.contexts != b.contexts || a.fileArtifacts != b.fileArtifacts
        || a.actionCard != b.actionCard || a.redactionSummary.has_value() != b.redactionSummary.has_value()
        || a.sourceUrls.has_value() != b.sourceUrls.has_value() || a.happyChips.has_value() != b.happyChips.has_value();
}

bool sameIds(const QList<MessageRow>& a, const QList<MessageRow>& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id) {
            return false;
        }
    }
    return true;
}
} // namespace screen_model_detail

using namespace screen_model_detail;

ChatScreenModel::ChatScreenModel(ChatScreenServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{
    Q_ASSERT(m_services.session);
    ViewModel* vm = m_services.session;
    if (m_services.modelListsNotice) {
        connect(
            m_services.modelListsNotice.get(), &ModelListsNotice::changed, this, &ChatScreenModel::modelChoicesChanged);
    }
    if (m_services.defaults) {
        fontSize.set(fetchFontSize(*m_services.defaults));
    }
    m_render.setFontSize(fontSize.get());
    fontSize.subscribe(this, [this](int size) { m_render.setFontSize(size); });

    m_autoScroll = std::make_unique<ChatAutoScroll>(ChatAutoScroll::Probes {
                                                        [this] { return isCurrentThreadStreaming(); },
                                                        [this] { return hasMessages(); },
                                                    },
        m_services.clock);
    m_readiness = std::make_unique<ChatReadiness>(m_services.checkers);

    InstructionTargets targets;
    targets.currentSystemMessage = [this] {
        return currentSystemMessage();
    };
    targets.setCurrentSystemMessage = [this](const QString& text) {
        session().sendWillChange();
        session().session().currentSystemMessage = text;
        scheduleSync();
    };
    targets.currentThread = [this] {
        return currentUUID();
    };
    targets.storeOnThread = [this](const QUuid& thread, const QString& text) {
        if (m_services.threads) {
            m_services.threads->ops().updateSystemMsg(thread, text);
        }
    };
    targets.updateProvider = [this](const QString& text) {
        if (ConversationProvider* provider = session().conversation()) {
            provider->updateSystemMsg(text);
        }
    };
    targets.savedMessages = m_services.savedSystemMessages;
    targets.setSavedMessages = m_services.setSavedSystemMessages;
    targets.refresh = [this] {
        session().sendWillChange();
    };
    m_instruction = std::make_unique<BrainInstructionEditor>(isSystemMessageBeingEdited, std::move(targets));

    connect(vm, &ObservableObject::objectWillChange, this, &ChatScreenModel::scheduleSync);
    connect(vm, &ObservableList::rowChanged, this, &ChatScreenModel::mirrorRow);
    connect(vm, &ViewModel::answerFinished, this, &ChatScreenModel::scheduleSync);
    connect(&m_render, &ChatRenderModel::deleteRequested, this,
        [this](const QUuid& id, bool fromReply) { deleteMessage(id, fromReply); });
    connect(&m_render, &ChatRenderModel::retryRequested, this, [this](const QUuid& id) {
        if (const MessageRow* row = m_render.message(id)) {
            detach(retry(*row), QStringLiteral("retry"));
        }
    });
    connect(&m_render, &ChatRenderModel::setupRequested, this, [this] {
        if (m_services.openPreferences) {
            m_services.openPreferences(aiProvidersPane);
        }
    });
    connect(&m_render, &ChatRenderModel::downloadRequested, this, [this] {
        if (m_services.openPreferences) {
            m_services.openPreferences(QStringLiteral("Offline AI"));
        }
    });
    connect(&m_render, &ChatRenderModel::commandRequested, this,
        [this](const QString& text) { detach(sendMessage(text, {}, false), QStringLiteral("chip command")); });
    if (m_services.brains) {
        connect(m_services.brains.get(), &ChatScreenBrains::changed, this, [this] {
            m_readiness->validateEmbeddingAPIKey(selectedBrain(), m_services.brains->selectedRecord());
            Q_EMIT sessionChanged();
        });
    }
    m_lastThread = currentUUID();
    m_lastBrain = selectedBrain();
    m_lastBrainId = m_services.session->session().selectedBrainId;
    m_lastProvider = currentModel().provider;
    syncFromSession();
}

ChatScreenModel::~ChatScreenModel() = default;

// ---- reading ----

QString ChatScreenModel::selectedBrain() const
{
    return m_services.session->session().selectedBrain;
}

bool ChatScreenModel::isBrainChat() const
{
    // Told by the brain's id: a brain called "default" is a brain; the general chat has none.
    return m_services.session->session().selectedBrainId.has_value();
}

QString ChatScreenModel::currentTitle() const
{
    return m_services.session->session().currentTitle;
}

ModelPreference ChatScreenModel::currentModel() const
{
    return m_services.session->session().currentModel;
}

ModelPreference ChatScreenModel::nextMessageModel() const
{
    const ModelPreference model = currentModel();
    // The session sends a message that finds no model there to the chat's default one, so the
    // settings name that one rather than saying none is set up.
    if (model.provider.isEmpty() && model.model.isEmpty()) {
        return m_services.session->getDefaultChatModel();
    }
    return model;
}

QString ChatScreenModel::currentTone() const
{
    return m_services.session->session().currentTone;
}

QString ChatScreenModel::currentSystemMessage() const
{
    return m_services.session->session().currentSystemMessage;
}

int ChatScreenModel::chatHistoryLimit() const
{
    return m_services.session->session().chatHistoryLimit;
}

std::optional<QUuid> ChatScreenModel::currentUUID() const
{
    return m_services.session->currentUUID();
}

bool ChatScreenModel::isCurrentThreadStreaming() const
{
    return m_services.session->isThreadStreaming(currentUUID());
}

bool ChatScreenModel::hasMessages() const
{
    return !m_services.session->messages().isEmpty();
}

QStringList ChatScreenModel::toneChoices() const
{
    return toneOptions(m_services.tones ? m_services.tones() : QStringList());
}

QList<ModelPreference> ChatScreenModel::modelChoices() const
{
    return m_services.modelChoices ? m_services.modelChoices() : QList<ModelPreference>();
}

QString ChatScreenModel::userRole() const
{
    return m_services.defaults ? m_services.defaults->stringValue(RoleBasedQuestions::userRoleKey) : QString();
}

QList<SuggestedQuestion> ChatScreenModel::sampleQuestions(bool brainFlag) const
{
    QuestionSources sources;
    sources.userRole = userRole();
    if (m_services.brains) {
        std::shared_ptr<ChatScreenBrains> brains = m_services.brains;
        sources.cachedQuestions = [brains](const QString& name) {
            return brains->cachedQuestions(name);
        };
    }
    return getQuestionsToDisplay(brainFlag, selectedBrain(), sources);
}

QString ChatScreenModel::temperatureFieldText() const
{
    if (m_services.defaults) {
        if (std::optional<QVariant> stored = m_services.defaults->value(chatTemperatureKey)) {
            // Stored as a number, read as its decimal text.
            const QString text
                = stored->typeId() == QMetaType::QString ? stored->toString() : QString::number(stored->toDouble());
            return temperatureText(text);
        }
    }
    return temperatureText(QString::number(m_services.session->temperature()));
}

// ---- following the session ----

void ChatScreenModel::scheduleSync()
{
    // The session announces before it writes: read it once the write has landed.
    if (m_syncQueued) {
        return;
    }
    m_syncQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_syncQueued = false;
        syncFromSession();
    });
}

void ChatScreenModel::mirrorRow(int row)
{
    const QList<MessageRow>& rows = m_services.session->messages();
    if (row < 0 || row >= rows.size() || m_render.indexOf(rows[row].id) != row) {
        scheduleSync();
        return;
    }
    m_render.updateMessage(rows[row]);
    if (row == rows.size() - 1 && rows[row].responseText != m_lastReply) {
        m_lastReply = rows[row].responseText;
        m_autoScroll->lastReplyChanged();
    }
}

void ChatScreenModel::syncFromSession()
{
    ViewModel& vm = *m_services.session;
    const QList<MessageRow>& rows = vm.messages();
    const qsizetype before = m_render.messages().size();
    if (sameIds(rows, m_render.messages())) {
        for (const MessageRow& row : rows) {
            if (const MessageRow* shown = m_render.message(row.id); shown && rowDiffers(*shown, row)) {
                m_render.updateMessage(row);
            }
        }
    } else {
        m_render.setMessages(rows);
    }
    if (rows.size() != before) {
        m_autoScroll->messageCountChanged();
    }
    const QString lastReply = rows.isEmpty() ? QString() : rows.last().responseText;
    if (lastReply != m_lastReply) {
        m_lastReply = lastReply;
        m_autoScroll->lastReplyChanged();
    }

    const QString brain = selectedBrain();
    m_render.setSelectedBrain(brain);
    m_render.setGeneralChat(!m_services.session->session().selectedBrainId.has_value());
    m_render.setInstructionOnlyBrain(m_services.isInstructionOnlyBrain && m_services.isInstructionOnlyBrain(brain));
    m_render.setOfflineModel(m_services.brains && m_services.brains->isCurrentChatOffline(currentModel().provider));
    std::shared_ptr<RAGProgressState> progress = vm.ragProgressState();
    m_render.setRagProgressState(progress.get());

    const bool currentStreaming = isCurrentThreadStreaming();
    const bool anyStreaming = vm.hasActiveStreaming();
    m_render.setThreadStreaming(currentStreaming);
    m_render.setInteracting(anyStreaming);

    const std::optional<QUuid> thread = currentUUID();
    if (thread != m_lastThread) {
        m_lastThread = thread;
        print(QStringLiteral("currentUUID changed"));
        showContextView.set(false);
        m_autoScroll->threadChanged();
        m_readiness->validateBrainFiles(brain);
        Q_EMIT threadSwitched();
    }
    // The general chat and a brain called "default" share a name, not an id.
    const std::optional<QUuid> brainId = m_services.session->session().selectedBrainId;
    if (brain != m_lastBrain || brainId != m_lastBrainId) {
        m_lastBrain = brain;
        m_lastBrainId = brainId;
        if (!isBrainChat()) {
            isKnowledgeBaseVisible.set(false);
        }
        m_readiness->validateBrainFiles(brain);
    }
    const QString provider = currentModel().provider;
    if (provider != m_lastProvider) {
        m_lastProvider = provider;
        m_readiness->chatModelChanged(provider);
    }
    // A composer that sends straight to the session: a new turn that starts answering is a sent
    // message, which resumes following.
    if (currentStreaming && !m_lastCurrentStreaming && rows.size() > before) {
        m_autoScroll->messageSent();
    }
    if (currentStreaming != m_lastCurrentStreaming || anyStreaming != m_lastAnyStreaming) {
        m_lastCurrentStreaming = currentStreaming;
        m_lastAnyStreaming = anyStreaming;
        m_autoScroll->streamingChanged();
    }
    // The instruction's read face follows the session's instruction.
    m_instruction->sendWillChange();
    Q_EMIT sessionChanged();
}

// ---- actions ----

QCoro::Task<void> ChatScreenModel::sendMessage(QString text, QStringList names, bool agentic)
{
    QPointer<ChatScreenModel> self(this);
    m_autoScroll->messageSent();
    const QStringList files = droppedFiles.get();
    auto sending = m_services.session->sendTapped(std::move(text), files, std::move(names), agentic);
    co_await std::move(sending);
    if (!self) {
        co_return;
    }
    droppedFiles.set({});
}

void ChatScreenModel::stop()
{
    print(QStringLiteral("Stop callback"));
    m_services.session->stopCurrentOperation();
}

QCoro::Task<void> ChatScreenModel::retry(MessageRow message)
{
    const bool instructionOnly
        = m_services.isInstructionOnlyBrain && m_services.isInstructionOnlyBrain(selectedBrain());
    const bool agentic
        = !instructionOnly && m_services.defaults && m_services.defaults->boolValue(agenticModeByDefaultKey);
    auto retrying = m_services.session->retry(std::move(message), agentic);
    co_await std::move(retrying);
}

void ChatScreenModel::deleteMessage(const QUuid& messageId, bool isResponse)
{
    if (!m_services.threads) {
        return;
    }
    m_services.threads->ops().deleteMessage(currentUUID().value_or(QUuid::createUuid()), messageId, isResponse);
    scheduleSync();
}

void ChatScreenModel::sampleTapped(const QString& text)
{
    m_services.session->inputMessage = text;
    if (m_services.composer) {
        m_services.composer->inputMessage.set(text);
    }
    restoreFocusToTextEditor();
}

void ChatScreenModel::restoreFocusToTextEditor()
{
    // The composer listens on its shared state; the delay lets the tapped card finish its click first.
    QTimer::singleShot(100, this, [this] {
        if (m_services.composer) {
            m_services.composer->refreshChatEditor.set(QUuid::createUuid());
        }
    });
}

void ChatScreenModel::backToThreadList()
{
    QTimer::singleShot(0, this, [this] {
        showChatSettingsView.set(false);
        m_services.session->sendWillChange();
        if (m_services.threads) {
            m_services.threads->ops().leaveThread();
        } else {
            m_services.session->session().currentUUID.reset();
        }
        scheduleSync();
    });
}

void ChatScreenModel::toggleChatSettings()
{
    const bool opening = !showChatSettingsView.get();
    if (opening && m_services.brains && m_services.brains->selectedBrainName()) {
        isKnowledgeBaseVisible.set(false);
    }
    showChatSettingsView.set(opening);
    if (!opening) {
        isTemperatureFieldFocused.set(false);
        // A panel that closes takes its instruction editor with it: editing ends there too.
        m_instruction->editorHidden();
    }
}

void ChatScreenModel::openKnowledgeBase()
{
    if (!isKnowledgeBaseVisible.get()) {
        showChatSettingsView.set(false);
        m_instruction->editorHidden();
    }
    isKnowledgeBaseVisible.set(!isKnowledgeBaseVisible.get());
}

bool ChatScreenModel::closePanelOnEscape()
{
    if (showChatSettingsView.get()) {
        showChatSettingsView.set(false);
        isTemperatureFieldFocused.set(false);
        m_instruction->editorHidden();
        return true;
    }
    if (isKnowledgeBaseVisible.get()) {
        isKnowledgeBaseVisible.set(false);
        return true;
    }
    return false;
}

void ChatScreenModel::dropFiles(const QList<QUrl>& urls)
{
    if (isBrainChat()) {
        if (m_services.brainFileDroped) {
            m_services.brainFileDroped(urls);
        }
        return;
    }
    if (m_services.attachToMessage) {
        m_services.attachToMessage(urls);
        return;
    }
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            droppedFiles.update([&](QStringList& files) { files.append(url.toLocalFile()); });
        }
    }
}

void ChatScreenModel::screenAppeared()
{
    m_readiness->appear(selectedBrain(), currentModel().provider,
        m_services.brains ? m_services.brains->selectedRecord() : std::nullopt);
    const std::optional<QString> queued = initialMessage.get();
    if (queued && !queued->isEmpty()) {
        // Emptied (not removed) before sending, so showing the screen again sends nothing.
        initialMessage.set(QString());
        m_services.session->sendLocal(*queued, m_services.session->hideFirst);
    }
}

// ---- settings ----

void ChatScreenModel::chooseTone(const QString& tone)
{
    if (ConversationProvider* provider = m_services.session->conversation()) {
        provider->updateTone(tone);
    }
    if (const std::optional<QUuid> thread = currentUUID(); thread && m_services.threads) {
        m_services.threads->ops().updateTone(*thread, tone);
    }
    scheduleSync();
}

void ChatScreenModel::chooseFont(const QString& option)
{
    const int size = fontSizeForOption(option);
    if (m_services.defaults) {
        m_services.defaults->setValue(fontSizeSettingKey, size);
    }
    fontSize.set(size);
    Q_EMIT sessionChanged();
}

void ChatScreenModel::chooseHistoryLimit(const QString& option)
{
    setChatHistoryLimit(getIntFromMessageString(option).value_or(0));
}

void ChatScreenModel::setChatHistoryLimit(int limit)
{
    m_services.session->sendWillChange();
    m_services.session->session().chatHistoryLimit = limit;
    scheduleSync();
}

void ChatScreenModel::setFontSize(int size)
{
    if (m_services.defaults) {
        m_services.defaults->setValue(fontSizeSettingKey, size);
    }
    fontSize.set(size);
    Q_EMIT sessionChanged();
}

void ChatScreenModel::applySystemMessage(const QString& message)
{
    if (const std::optional<QUuid> thread = currentUUID(); thread && m_services.threads) {
        m_services.threads->ops().updateSystemMsg(*thread, message);
    }
    if (ConversationProvider* provider = session().conversation()) {
        provider->updateSystemMsg(message);
    }
    session().sendWillChange();
    session().session().currentSystemMessage = message;
    // The message is the user's own text: only its length is logged.
    print("SystemMessage getting updated, length ", message.size());
    if (!message.isEmpty() && m_services.savedSystemMessages && m_services.setSavedSystemMessages) {
        QStringList saved = m_services.savedSystemMessages();
        if (!saved.contains(message)) {
            saved.prepend(message);
            m_services.setSavedSystemMessages(saved);
        }
    }
    scheduleSync();
}

void ChatScreenModel::clearAllMessages()
{
    const std::optional<QUuid> thread = currentUUID();
    if (!thread) {
        return;
    }
    print("DELETE UUID CLEAR");
    session().clearMessages();
    if (m_services.threads) {
        m_services.threads->ops().clearAllMessages(*thread);
    }
    scheduleSync();
}

void ChatScreenModel::chooseModel(const ModelPreference& model)
{
    if (m_services.applyModel) {
        m_services.applyModel(model);
    } else {
        m_services.session->sendWillChange();
        m_services.session->session().currentModel = model;
    }
    scheduleSync();
}

QString ChatScreenModel::typeTemperature(const QString& typed)
{
    if (const std::optional<QString> accepted = acceptedTemperature(typed)) {
        const double value = accepted->toDouble();
        if (m_services.defaults) {
            m_services.defaults->setValue(chatTemperatureKey, value);
        }
        m_services.session->setTemperature(value);
        return *accepted;
    }
    return temperatureFieldText();
}

void ChatScreenModel::createNewBrain()
{
    if (m_services.createNewBrain) {
        m_services.createNewBrain();
    }
}

} // namespace corvane::chat

#include "moc_ChatScreenModel.cpp"
