#pragma once

#include "chat/render/ChatRenderModel.h"
#include "chat/screen/BrainInstructionEditor.h"
#include "chat/screen/ChatAutoScroll.h"
#include "chat/screen/ChatReadiness.h"
#include "chat/screen/ChatScreenBrains.h"
#include "foundation/KeyValueStore.h"
#include "foundation/Observable.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class ModelListsNotice;
}

namespace corvane::chat {

class ChatThreads;
class ComposerSessionState;
class ViewModel;

/// The flag the composer's key handling and its editors share: raised by an editor once it has
/// handled a change of its text; Return sends only while it is raised. Deliberately not
/// observable: readers read it when they need it.
struct TextMessageInputChat
{
    bool messageCommitted = true;
};

/// What the chat screen is built over.
struct ChatScreenServices
{
    ViewModel* session = nullptr;
    ChatThreads* threads = nullptr;
    /// The composer's shared state, where a tapped sample question is handed to the composer.
    ComposerSessionState* composer = nullptr;
    /// The user defaults ("fontSizeKey", "chatTemperature", "agenticModeByDefault", "userRole").
    KeyValueStore* defaults = nullptr;
    std::shared_ptr<ChatScreenBrains> brains;
    std::shared_ptr<ReadinessCheckers> checkers;
    /// The user's tones, read afresh each time the settings panel opens.
    std::function<QStringList()> tones;
    /// The saved system instructions (newest first) and their replacement.
    std::function<QStringList()> savedSystemMessages;
    std::function<void(const QStringList&)> setSavedSystemMessages;
    /// The models the model row offers, and the session's switch to one.
    std::function<QList<ModelPreference>()> modelChoices;
    /// Tells when the offered models may have changed (a service's list arrived); none offers the
    /// list as it is whenever asked.
    std::shared_ptr<ModelListsNotice> modelListsNotice;
    std::function<void(const ModelPreference&)> applyModel;
    /// A brain with instructions and no files: answers never use agent mode.
    std::function<bool(const QString& brainName)> isInstructionOnlyBrain;
    /// Files dropped on the chat of a brain: they go into the window's selected brain.
    std::function<void(const QList<QUrl>&)> brainFileDroped;
    /// Files dropped on the general chat: attached to the composer's next message, where its chips
    /// show them and its send takes them.
    std::function<void(const QList<QUrl>&)> attachToMessage;
    /// The scroll throttle's clock (the steady clock when absent).
    ChatAutoScroll::Clock clock;
    /// Opens the preferences on a pane (by its title); a reply that found no AI model offers it.
    std::function<void(const QString& pane)> openPreferences;
    /// Opens the creation of a new brain (the embedding banner of a brain on a retired model).
    std::function<void()> createNewBrain;
};

/// The chat screen of the main window, without its widgets: the state its views share (panels,
/// focus flags, font size, dropped files), the session's turns mirrored for the message views,
/// automatic scrolling, the readiness verdicts, and every action the screen's controls take on the
/// chat session. Views observe it and call it; it never knows them. GUI thread only.
class ChatScreenModel : public ObservableObject
{
    Q_OBJECT
public:
    explicit ChatScreenModel(ChatScreenServices services, QObject* parent = nullptr);
    ~ChatScreenModel() override;

    // ---- window state ----
    Published<bool> showChatSettingsView { this, false };
    Published<bool> isKnowledgeBaseVisible { this, false };
    Published<bool> showContextView { this, false };
    /// The main window shows the chat route (the settings toggle exists only there).
    Published<bool> onChatRoute { this, true };
    // ---- focus flags the composer respects ----
    Published<bool> isTemperatureFieldFocused { this, false };
    Published<bool> isSystemMessageBeingEdited { this, false };
    /// Chat text size in points.
    Published<int> fontSize { this, 14 };
    /// Files attached to the next message of a chat without a brain (local paths).
    Published<QStringList> droppedFiles { this };
    /// A first message queued by whoever opened the chat; sent once when the screen shows.
    Published<std::optional<QString>> initialMessage { this };

    ViewModel& session() const { return *m_services.session; }
    ChatThreads* threads() const { return m_services.threads; }
    ChatScreenBrains* brains() const { return m_services.brains.get(); }
    ChatRenderModel& renderModel() { return m_render; }
    ChatAutoScroll& autoScroll() { return *m_autoScroll; }
    ChatReadiness& readiness() { return *m_readiness; }
    BrainInstructionEditor& instructionEditor() { return *m_instruction; }
    TextMessageInputChat& inputFlags() { return m_inputFlags; }

    // ---- what the views read of the session ----
    QString selectedBrain() const;
    bool isBrainChat() const;
    QString currentTitle() const;
    ModelPreference currentModel() const;
    /// The model the next message goes to: the session's, else (no conversation has chosen one
    /// yet) the model chosen for the chat in Model Settings.
    ModelPreference nextMessageModel() const;
    QString currentTone() const;
    QString currentSystemMessage() const;
    int chatHistoryLimit() const;
    std::optional<QUuid> currentUUID() const;
    bool isCurrentThreadStreaming() const;
    bool hasMessages() const;
    QStringList toneChoices() const;
    QList<ModelPreference> modelChoices() const;
    QString userRole() const;
    /// The sample questions of the empty state for the brain flag.
    QList<SuggestedQuestion> sampleQuestions(bool brainFlag) const;
    /// The temperature field's text.
    QString temperatureFieldText() const;

    // ---- actions ----
    /// The composer's send: following resumes, the list scrolls, and the text goes out with the
    /// dropped files, which are then forgotten.
    QCoro::Task<void> sendMessage(QString text, QStringList names, bool agentic);
    void stop();
    QCoro::Task<void> retry(MessageRow message);
    void deleteMessage(const QUuid& messageId, bool isResponse);
    /// A sample question or the welcome card's command: into the composer, which takes the focus.
    void sampleTapped(const QString& text);
    /// Gives the composer the keyboard focus again, 0.1 s from now.
    void restoreFocusToTextEditor();
    /// The breadcrumb: closes the settings panel and the conversation; the thread list shows.
    void backToThreadList();
    /// The header's settings toggle.
    void toggleChatSettings();
    /// The header's "Knowledge Base" button.
    void openKnowledgeBase();
    /// Escape: closes the settings panel, else the knowledge-base panel. True when one closed.
    bool closePanelOnEscape();
    /// Files dropped on the chat column.
    void dropFiles(const QList<QUrl>& urls);
    /// The embedding banner asked for a new brain.
    void createNewBrain();
    /// The screen came on screen: the readiness checks run and a queued first message goes out.
    void screenAppeared();

    // ---- settings ----
    void chooseTone(const QString& tone);
    void chooseFont(const QString& option);
    void chooseHistoryLimit(const QString& option);
    void chooseModel(const ModelPreference& model);
    /// A typed temperature: accepted values (0 to 1) are stored and applied; returns the text the
    /// field shows now.
    QString typeTemperature(const QString& typed);
    /// Sets the history limit directly (the first-generation picker).
    void setChatHistoryLimit(int limit);
    /// The first-generation font picker: `size` is the size used and stored, as picked.
    void setFontSize(int size);
    /// The first-generation system-message popup's Save or recent row: the message goes on the
    /// current thread (none: no thread is written), to the provider and the session, and to the
    /// front of the saved messages when it is new and not empty.
    void applySystemMessage(const QString& message);
    /// "Clear All": the conversation on screen and the current thread's stored messages go; the
    /// thread stays. Nothing without a current thread.
    void clearAllMessages();

Q_SIGNALS:
    /// Something the views read of the session changed (coalesced; after the change).
    void sessionChanged();
    /// The current thread changed (the composer is made afresh).
    void threadSwitched();
    /// The models on offer may have changed: a picker open now reads `modelChoices` again.
    void modelChoicesChanged();

private:
    void scheduleSync();
    void syncFromSession();
    void mirrorRow(int row);
    void announce();

    ChatScreenServices m_services;
    ChatRenderModel m_render;
    std::unique_ptr<ChatAutoScroll> m_autoScroll;
    std::unique_ptr<ChatReadiness> m_readiness;
    std::unique_ptr<BrainInstructionEditor> m_instruction;
    TextMessageInputChat m_inputFlags;
    bool m_syncQueued = false;
    std::optional<QUuid> m_lastThread;
    QString m_lastBrain;
    std::optional<QUuid> m_lastBrainId;
    QString m_lastProvider;
    bool m_lastCurrentStreaming = false;
    bool m_lastAnyStreaming = false;
    QString m_lastReply;
};

} // namespace corvane::chat
