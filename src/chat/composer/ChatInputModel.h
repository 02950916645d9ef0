#pragma once

#include "chat/composer/ComposerKeys.h"
#include "chat/composer/MentionEditorModel.h"
#include "vocabulary/ModelPreference.h"

#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace corvane {
class KeyValueStore;
class NotificationCenter;
} // namespace corvane

namespace corvane::chat {

class ViewModel;
class WorkflowLookup;

/// The user default that turns agent mode on for new composers (false when absent).
inline const QString agenticModeByDefaultKey = QStringLiteral("agenticModeByDefault");
/// The user default that allows the composer's source button (true when absent).
inline const QString showSourceButtonInChatKey = QStringLiteral("showSourceButtonInChat");
/// Posted when the cache of instruction-only brains was emptied.
inline const QString instructionOnlyCacheDidInvalidate
    = QStringLiteral("BrainFileErrorReporting.instructionOnlyCacheDidInvalidate");

/// What a composer is built over. `session` and `shared` are required and must outlive it: a
/// message leaves through the session's own composer send, with the attached files (which it then
/// clears).
struct ChatInputServices
{
    ViewModel* session = nullptr;
    ComposerSessionState* shared = nullptr;
    ChatInputMode mode = ChatInputMode::activeConversation;
    /// The source button's action; without it the button is hidden.
    std::function<void()> onAddSource;
    /// Called after every edit with the plain text.
    std::function<void(const QString& text)> onInputChanged;
    /// Files of this computer dropped on the text field: what a drop on the chat does with them
    /// (attached to the general chat's next message, added to a brain). Absent: attached here.
    std::function<void(const QList<QUrl>& urls)> onFilesDropped;
    /// Starts a new conversation with the brain selected in the main window (the thread list's
    /// composer sends its first message into it). Absent: the message goes to the session as is.
    std::function<QCoro::Task<void>()> startNewChat;
    /// Where "@" looks for workflows; absent: nothing is suggested.
    std::shared_ptr<WorkflowLookup> workflows;
    /// "agenticModeByDefault", "showSourceButtonInChat"; absent: their defaults.
    KeyValueStore* defaults = nullptr;
    /// Whether a brain answers from its instructions only (agent mode is never used for it).
    std::function<bool(const QString& brainName)> isInstructionOnlyBrain;
    /// Brings `instructionOnlyCacheDidInvalidate`; optional.
    NotificationCenter* notifications = nullptr;
};

/// The message composer's state and decisions, without widgets: the composed text as the editor
/// reports it, the mentioned workflows, agent mode, the tool row's choices, the key rules and the
/// one send. GUI thread only.
class ChatInputModel : public ObservableObject
{
    Q_OBJECT
public:
    explicit ChatInputModel(ChatInputServices services, QObject* parent = nullptr);
    ~ChatInputModel() override;

    const ChatInputServices& services() const { return m_services; }
    ChatInputMode mode() const { return m_services.mode; }
    ViewModel& session() const { return *m_services.session; }
    ComposerSessionState& shared() const { return *m_services.shared; }
    MentionEditorModel& editor() const { return *m_editor; }

    // ---- the composed text ----
    const QString& text() const { return m_text; }
    /// The editor's report after each edit: the plain text and the names of its intact mentions.
    /// Runs the mention check and raises the hand-shake flag.
    void textEdited(const QString& text, const QStringList& tokenNames);
    /// The hand-shake: low from a typed key until the editor has handled the edit.
    bool messageCommitted() const { return m_messageCommitted; }

    // ---- agent mode and panels ----
    Published<bool> agenticChatMode;
    bool userExplicitlySetAgenticMode() const { return m_userSetAgentic; }
    Published<bool> isInstructionOnly;
    Published<bool> showPromptLibrary;
    /// The composer appeared: agent mode from the user default, the brain's kind read again.
    void appear();
    void toggleAgentic();

    enum class ActionButton
    {
        Stop,
        Send,
        PromptLibrary,
    };
    /// Stop while the open conversation is answered, send while any character is typed, else the
    /// prompt library.
    ActionButton actionButton() const;
    bool showsAgentToggle() const { return !isInstructionOnly.get(); }
    bool showsSourceButton() const;
    QString agentToggleHelp() const;
    /// Opens the chat settings (closing the knowledge base) or closes them.
    void settingsButtonClicked();
    /// Sends and records the usage event of a message; a blank composer sends and records nothing.
    void sendButtonClicked();
    /// Files of this computer dropped on the text field.
    void filesDropped(const QList<QUrl>& urls);
    void stopClicked();
    void openPromptLibrary();

    // ---- the assistant's choice card ----
    /// The card shown above the composer (only on an open conversation).
    std::optional<ComposerChoiceCard> visibleCard() const;
    std::optional<int> dockSelectedRow() const;
    /// Sends option `row` (1-based) of the card as the user's message; the composed text stays.
    void pickOption(int row);

    // ---- keys and sending ----
    /// Applies the key rules to a key that reached the composer; the caller swallows the key when
    /// the decision says so. `otherInputFocused` and `composerWindowActive` come from the window.
    ComposerKeyDecision keyPressed(const ComposerKeyPress& key, bool composerWindowActive, bool otherInputFocused);
    /// Starts the send and returns at once.
    void sendMessageTask();
    /// The send: trimmed text (a card's option for a typed row), the names, the agent flag; the
    /// composer is empty before the host's send starts. Blank text sends nothing.
    QCoro::Task<void> sendMessage();

Q_SIGNALS:
    /// The view replaces the editor's whole content with this plain text (handed-in text, or empty
    /// after a send).
    void replaceText(const QString& text);

private:
    void watchSession();
    void readSessionChanges();
    bool isGeneralChat() const;
    bool brainIsInstructionOnly(const QString& brain) const;
    bool agenticDefault() const;
    QCoro::Task<void> callSend(QString text, QList<TaggedName> names, bool agentic);

    ChatInputServices m_services;
    std::unique_ptr<MentionEditorModel> m_editor;
    QString m_text;
    bool m_messageCommitted = true;
    bool m_userSetAgentic = false;
    bool m_sessionReadPending = false;
    QString m_seenBrain;
    ModelPreference m_seenModel;
};

} // namespace corvane::chat
