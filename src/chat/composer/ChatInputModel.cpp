/*
 * Holds a chat composer's draft and turns edits, key presses, clicks and choice-card rows into
 * messages for the session. Text comes in from the editor through textEdited() or from other views
 * through the shared state, and replaceText carries the model's own replacements out. A typed
 * draft goes through sendMessage(), while a picked card row goes straight to callSend(); both end
 * in sendThroughSession(). Session changes are compared with remembered values one event-loop turn
 * after they are announced. appear() loads the agent-mode and instruction-only values, which are
 * plain false until then.
 */
#include "chat/composer/ChatInputModel.h"

#include "chat/ViewModel.h"
#include "chat/composer/WorkflowLookup.h"
#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"

#include <QPointer>
#include <QTimer>

namespace corvane::chat {

namespace chat_input_detail {

/// The session's own composer send: the attached files travel with the message and are cleared.
QCoro::Task<void> sendThroughSession(QPointer<ViewModel> session, QPointer<ComposerSessionState> shared, QString text,
    QList<TaggedName> names, bool agentic)
{
    // With the session gone nothing is sent, and the attachments stay where they are because this
    // check comes before they are taken.
    if (!session) {
        co_return;
    }
    QStringList dropped;
    if (shared) {
        // Taken and cleared before the send starts, so files attached while it is awaited belong
        // to the next message.
        dropped = shared->droppedFiles.get();
        shared->droppedFiles.set({});
    }
    auto sending = session->sendTapped(std::move(text), std::move(dropped), namesOf(names), agentic);
    co_await std::move(sending);
}

} // namespace chat_input_detail

// Members initialise in declaration order, so m_services must stay declared ahead of m_editor,
// which is built from m_services.workflows.
ChatInputModel::ChatInputModel(ChatInputServices services, QObject* parent)
    : ObservableObject(parent)
    , agenticChatMode(this, false)
    , isInstructionOnly(this, false)
    , showPromptLibrary(this, false)
    , m_services(std::move(services))
    , m_editor(std::make_unique<MentionEditorModel>(m_services.workflows))
{
    Q_ASSERT(m_services.session && m_services.shared);
    // Views that watch only this model still hear about changes inside the mention editor.
    connect(m_editor.get(), &ObservableObject::objectWillChange, this, &ObservableObject::sendWillChange);
    watchSession();
}

ChatInputModel::~ChatInputModel() = default;

void ChatInputModel::watchSession()
{
    // Starting values for the comparison in readSessionChanges(); without them the first
    // announcement would look like a change of brain and model.
    m_seenBrain = session().session().selectedBrain;
    m_seenModel = session().session().currentModel;
    // The session announces before it writes: its new values are read on the next turn.
    connect(m_services.session, &ObservableObject::objectWillChange, this, [this] {
        // A burst of announcements queues a single read. The flag drops when that read runs, and
        // the next announcement can then queue another.
        if (!m_sessionReadPending) {
            m_sessionReadPending = true;
            QTimer::singleShot(0, this, &ChatInputModel::readSessionChanges);
        }
    });
    // Other views hand text in through the shared state; a non-empty value replaces the draft.
    shared().inputMessage.subscribe(this, [this](const QString& handed) {
        // The shared value is emptied below and again in sendMessage(), so an empty string must
        // not be taken for a new draft.
        if (handed.isEmpty()) {
            return;
        }
        m_text = handed;
        Q_EMIT replaceText(handed);
        shared().inputMessage.set(QString());
    });
    shared().refreshChatEditor.subscribe(this, [this](const QUuid&) { m_editor->close(); });
    if (m_services.notifications) {
        // The answer for a brain can change while the brain stays the same, which
        // readSessionChanges() would miss because it compares brain names. The value is set only
        // when it differs.
        m_services.notifications->observe(instructionOnlyCacheDidInvalidate, this, [this](const QVariant&) {
            const bool instructionOnly = brainIsInstructionOnly(session().session().selectedBrain);
            if (instructionOnly != isInstructionOnly.get()) {
                isInstructionOnly.set(instructionOnly);
            }
        });
    }
}

void ChatInputModel::readSessionChanges()
{
    // Lowered first, so an announcement made from here on queues a fresh read.
    m_sessionReadPending = false;
    const ChatSessionState& state = session().session();
    if (state.selectedBrain != m_seenBrain) {
        m_seenBrain = state.selectedBrain;
        isInstructionOnly.set(brainIsInstructionOnly(m_seenBrain));
    }
    if (!(state.currentModel == m_seenModel)) {
        m_seenModel = state.currentModel;
        // A model change puts agent mode back to the stored default only while the user has made
        // no choice. After toggleAgentic(), or when appear() found the default on, the current
        // mode survives the change.
        if (!m_userSetAgentic) {
            agenticChatMode.set(agenticDefault());
        }
    }
    // Streaming started or ended: the action button follows.
    sendWillChange();
}

bool ChatInputModel::isGeneralChat() const
{
    // Told by the brain's id: a brain called "default" is a brain.
    return !session().session().selectedBrainId.has_value();
}

bool ChatInputModel::brainIsInstructionOnly(const QString& brain) const
{
    // The general-chat test looks at the session's current brain id, not at the name passed in.
    // General chat, or a host that supplies no lookup, gives false.
    if (isGeneralChat() || !m_services.isInstructionOnlyBrain) {
        return false;
    }
    return m_services.isInstructionOnlyBrain(brain);
}

bool ChatInputModel::agenticDefault() const
{
    return m_services.defaults && m_services.defaults->boolValue(agenticModeByDefaultKey, false);
}

void ChatInputModel::textEdited(const QString& text, const QStringList& tokenNames)
{
    m_text = text;
    m_editor->processText(text, tokenNames);
    // Every edit raises this flag. It is lowered in keyPressed() and stays down until the next
    // edit.
    m_messageCommitted = true;
    if (m_services.onInputChanged) {
        m_services.onInputChanged(text);
    }
    sendWillChange();
}

void ChatInputModel::appear()
{
    agenticChatMode.set(agenticDefault());
    // A mode that is on by default counts as the user's choice.
    m_userSetAgentic = agenticChatMode.get();
    // Brought up to date along with the values derived from them, so a read still queued from
    // earlier finds no difference and leaves the mode alone.
    m_seenBrain = session().session().selectedBrain;
    m_seenModel = session().session().currentModel;
    isInstructionOnly.set(brainIsInstructionOnly(m_seenBrain));
}

void ChatInputModel::toggleAgentic()
{
    m_userSetAgentic = true;
    agenticChatMode.set(!agenticChatMode.get());
}

ChatInputModel::ActionButton ChatInputModel::actionButton() const
{
    // Streaming wins over the draft: Stop is offered even when text is waiting.
    if (session().isThreadStreaming(session().currentUUID())) {
        return ActionButton::Stop;
    }
    return m_text.isEmpty() ? ActionButton::PromptLibrary : ActionButton::Send;
}

bool ChatInputModel::showsSourceButton() const
{
    // Without a settings store the button counts as allowed, but it still needs a host handler and
    // a selected brain.
    const bool allowed = !m_services.defaults || m_services.defaults->boolValue(showSourceButtonInChatKey, true);
    return allowed && m_services.onAddSource && !isGeneralChat();
}

QString ChatInputModel::agentToggleHelp() const
{
    return isGeneralChat()
        ? QStringLiteral("Toggle agent mode for intelligent tool usage across all brains, web search, and more")
        : QStringLiteral("Toggle agent mode for intelligent tool usage and brain search");
}

void ChatInputModel::settingsButtonClicked()
{
    // The flag is read again after the flip, so one branch runs per click: opening settings hides
    // the knowledge base, and closing them drops the temperature field's focus, which keyPressed()
    // passes on to the key decision.
    if (!shared().showChatSettingsView.get()) {
        shared().isKnowledgeBaseVisible.set(false);
    }
    shared().showChatSettingsView.set(!shared().showChatSettingsView.get());
    if (!shared().showChatSettingsView.get()) {
        shared().isTemperatureFieldFocused.set(false);
    }
}

void ChatInputModel::sendButtonClicked()
{
    // Counting a click that sends nothing would count messages that never were.
    if (m_text.trimmed().isEmpty()) {
        return;
    }
    sendMessageTask();
    trackLog(isGeneralChat() ? QStringLiteral("Chat.Default.Message") : QStringLiteral("Chat.Brain.Message"));
}

void ChatInputModel::filesDropped(const QList<QUrl>& urls)
{
    // A host handler replaces the default entirely; only without one are the files attached to the
    // shared composer state.
    if (m_services.onFilesDropped) {
        m_services.onFilesDropped(urls);
    } else if (m_services.shared) {
        m_services.shared->attachFiles(urls);
    }
}

void ChatInputModel::stopClicked()
{
    // A chat that has no thread id yet has nothing to stop.
    if (std::optional<QUuid> thread = session().currentUUID()) {
        session().stopThread(*thread);
    }
}

void ChatInputModel::openPromptLibrary()
{
    showPromptLibrary.set(true);
}

std::optional<ComposerChoiceCard> ChatInputModel::visibleCard() const
{
    // dockSelectedRow(), pickOption() and sendMessage() all get the card from here, so a pending
    // card has no effect on them outside an active conversation.
    if (mode() != ChatInputMode::activeConversation) {
        return std::nullopt;
    }
    return shared().activeChoiceAsk.get();
}

std::optional<int> ChatInputModel::dockSelectedRow() const
{
    const std::optional<ComposerChoiceCard> card = visibleCard();
    if (!card) {
        return std::nullopt;
    }
    return composerDockSelectedRow(*card, m_text, shared().assistantPendingSlotKey.get());
}

void ChatInputModel::pickOption(int row)
{
    const std::optional<ComposerChoiceCard> card = visibleCard();
    // Rows count from 1. With three commands, rows 1 to 3 map to indexes 0 to 2, while 0 and 4 are
    // ignored.
    if (!card || row < 1 || row > card->optionCommands.size()) {
        return;
    }
    // The command goes out without tagged names and with agent mode off. The typed draft is left
    // as it is, but attached files travel with it, since sendThroughSession() collects them.
    detach(callSend(card->optionCommands.at(row - 1), {}, false), QStringLiteral("Choice card option"));
}

ComposerKeyDecision ChatInputModel::keyPressed(
    const ComposerKeyPress& key, bool composerWindowActive, bool otherInputFocused)
{
    // The decision works on a snapshot of the state. The card is passed unfiltered, with the mode
    // beside it, instead of through visibleCard().
    ComposerKeyContext context;
    context.composerWindowActive = composerWindowActive;
    context.otherInputFocused = otherInputFocused;
    context.modelPopoverPresented = shared().isModelPopoverPresented.get();
    context.temperatureFieldFocused = shared().isTemperatureFieldFocused.get();
    context.systemMessageBeingEdited = shared().isSystemMessageBeingEdited.get();
    context.mode = mode();
    context.card = shared().activeChoiceAsk.get();
    context.pendingSlotKey = shared().assistantPendingSlotKey.get();
    context.text = m_text;
    context.messageCommitted = m_messageCommitted;
    context.suggestionsOpen = m_editor->isOpen();
    const ComposerKeyDecision decision = decideComposerKey(key, context);
    switch (decision.action) {
    case ComposerKeyAction::Pass:
        break;
    case ComposerKeyAction::LowerCommitAndPass:
        m_messageCommitted = false;
        break;
    case ComposerKeyAction::PickOption:
        pickOption(decision.row);
        break;
    case ComposerKeyAction::Send:
        sendMessageTask();
        break;
    }
    // The caller gets the decision after its effect has been carried out here, so it must not send
    // or pick a second time.
    return decision;
}

void ChatInputModel::sendMessageTask()
{
    detach(sendMessage(), QStringLiteral("Composer send"));
}

QCoro::Task<void> ChatInputModel::sendMessage()
{
    // Becomes null if this composer is destroyed while the coroutine is suspended; it is checked
    // before any member is used again.
    QPointer<ChatInputModel> self(this);
    QString text = m_text.trimmed();
    if (text.isEmpty()) {
        co_return;
    }
    if (std::optional<ComposerChoiceCard> card = visibleCard()) {
        // A draft that names a row is swapped for that row's command: when row 2 is returned, the
        // command at index 1 is sent instead of the typed text.
        if (std::optional<int> row = dockRowForTyped(text, int(card->optionCommands.size()))) {
            text = card->optionCommands.at(*row - 1);
        }
    }
    // Names and mode are copied into locals before the draft is cleared, and the send after a
    // suspension relies on those copies alone.
    const QList<TaggedName> names = m_editor->names.get();
    // An instruction-only brain sends with agent mode off, whatever the toggle says.
    const bool agentic = brainIsInstructionOnly(session().session().selectedBrain) ? false : agenticChatMode.get();

    // Emptied before the first suspension, so the editor is clear while the host sends.
    m_text.clear();
    Q_EMIT replaceText(QString());
    shared().inputMessage.set(QString());
    session().inputMessage.clear();
    sendWillChange();

    if (mode() == ChatInputMode::chatListNewConversation && m_services.startNewChat) {
        // Starting a chat clears the file filter and the attachments chosen for this message.
        const QStringList filter = session().session().fileFilterSelected;
        const QStringList dropped = shared().droppedFiles.get();
        // The new chat replaces the list's screen, this composer with it: the message still goes
        // to the session the list belongs to.
        const QPointer<ViewModel> chat(m_services.session);
        const QPointer<ComposerSessionState> state(m_services.shared);
        // Called through a copy: the call may destroy this composer, and the function with it.
        const std::function<QCoro::Task<void>()> startNewChat = m_services.startNewChat;
        auto starting = startNewChat();
        co_await std::move(starting);
        if (chat) {
            chat->session().fileFilterSelected = filter;
        }
        // The attachments have to be back before either send below, because sendThroughSession()
        // takes them from the shared state.
        if (state) {
            state->droppedFiles.set(dropped);
        }
        // With the composer gone, only locals may be touched, so the free function is called
        // instead of callSend().
        if (!self) {
            auto sending = chat_input_detail::sendThroughSession(chat, state, std::move(text), names, agentic);
            co_await std::move(sending);
            co_return;
        }
    }
    // Reached either without any suspension or after the check above, so self is still valid here.
    auto sending = self->callSend(std::move(text), names, agentic);
    co_await std::move(sending);
}

QCoro::Task<void> ChatInputModel::callSend(QString text, QList<TaggedName> names, bool agentic)
{
    auto sending = chat_input_detail::sendThroughSession(QPointer<ViewModel>(m_services.session),
        QPointer<ComposerSessionState>(m_services.shared), std::move(text), std::move(names), agentic);
    co_await std::move(sending);
}

} // namespace corvane::chat

#include "moc_ChatInputModel.cpp"
