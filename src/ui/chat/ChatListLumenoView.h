#pragma once

#include "chat/SuggestedQuestions.h"
#include "chat/ThreadListController.h"
#include "chat/screen/ChatReadiness.h"
#include "chat/screen/ChatScreenModel.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace corvane {
class AlertService;
}

namespace corvane::ui {

class ChatSearchBarLumenoView;
class ChatSettingsView;
class ChatThreadCardView;
class HoverButton;
class ReadinessBanner;

/// The thread list screen of the main window's chat route: a header with "New Chat", the search
/// field, the selection header and bulk bar, the thread cards (or the suggested questions when
/// the brain has no thread yet) and a composer whose first message starts a thread.
class ChatListLumenoView : public QWidget
{
    Q_OBJECT
public:
    struct Environment
    {
        AlertService* alerts = nullptr;
        /// Whether the brain controller has a brain selected (suggested questions for a brain).
        std::function<bool()> hasSelectedBrain;
        chat::QuestionSources questions;
        /// The provider checks behind the two banners above the composer; without them no banner shows.
        std::shared_ptr<chat::ReadinessCheckers> checkers;
        /// The embedding facts of the brain selected in the window; none without a selected brain.
        std::function<std::optional<chat::SelectedBrainRecord>()> selectedBrainRecord;
        /// Makes the composer whose first message starts a new thread; without it a plain field
        /// stands in and its text is handed out by `sendMessageRequested`.
        std::function<QWidget*(QWidget* parent)> composer;
        /// What the chat-settings panel beside the list works on; without it the list has no
        /// settings panel and no toggle for it.
        std::optional<chat::ChatScreenServices> chatSettings;
    };

    ChatListLumenoView(chat::ThreadListController& controller, Environment environment, QWidget* parent = nullptr);

    chat::ThreadListController& controller() { return m_controller; }
    ChatSearchBarLumenoView* searchBar() const { return m_search; }
    QList<ChatThreadCardView*> cards() const;
    /// The suggested-question buttons of the empty list, in order.
    QList<HoverButton*> questionButtons() const;
    QLabel* conversationCount() const { return m_count; }
    HoverButton* selectButton() const { return m_selectButton; }
    HoverButton* selectAllButton() const { return m_selectAll; }
    HoverButton* deleteAllButton() const { return m_deleteAll; }
    QWidget* bulkBar() const { return m_bulkBar; }
    QWidget* selectionHeader() const { return m_selectionHeader; }
    HoverButton* olderButton() const { return m_older; }
    /// A change of the list waits for the card held down to be let go.
    bool rebuildsOnRelease() const { return m_rebuildOnRelease; }
    /// Shows or hides the selected brain's knowledge-base panel; only while a brain is selected.
    QAbstractButton* knowledgeBaseButton() const { return m_knowledgeBaseButton; }
    /// The plain field, when no composer was made.
    QLineEdit* composer() const { return m_composer; }
    /// The composer that was made, or none.
    QWidget* composerView() const { return m_composerView; }
    /// Asks to delete the ticked visible threads; deletes them when confirmed.
    void confirmBulkDelete();

    /// The chat-provider and embedding-provider banners; each is shown while its message is set.
    ReadinessBanner* chatKeyBanner() const { return m_chatKeyBanner; }
    ReadinessBanner* embeddingBanner() const { return m_embeddingBanner; }
    chat::ChatReadiness& readiness() { return *m_readiness; }
    /// Checks the provider of the session's chat model.
    void validateChatAPIKey();
    /// Checks the embedding provider of the selected brain; a chat on the default or an automatic
    /// brain, or no brain selected, has nothing to check.
    void validateEmbeddingAPIKey();

    /// The side panels the window shows beside the list (chat settings, the brain's knowledge
    /// base); the window owns them and follows these flags.
    bool isRightToggleOn() const { return m_isRightToggleOn; }
    void setRightToggleOn(bool on);
    bool isKnowledgeBaseVisible() const { return m_isKnowledgeBaseVisible; }
    /// The header above the list, with New Chat and the panels' toggles.
    QWidget* header() const { return m_header; }
    void setKnowledgeBaseVisible(bool visible);
    /// Escape: closes the settings panel, else the knowledge-base panel.
    void closePanel();
    /// The composer's add-source action: the settings panel gives way to the knowledge base, which
    /// shows once a brain is selected.
    void addSource();
    /// Keeps the two panel flags in step with the flags their owners keep (the window's, the
    /// composer's): the list starts from theirs, and a change on either side reaches the other.
    /// The flags must outlive the list.
    void bindPanelFlags(Published<bool>& rightToggle, Published<bool>& knowledgeBase);
    /// Questions kept for a brain changed: a list that offers questions shows the new ones.
    void questionsChanged();

    /// The header's chat-settings toggle, and the panel it shows; none without `chatSettings`.
    QAbstractButton* settingsToggle() const { return m_settingsToggle; }
    ChatSettingsView* settingsPanel() const { return m_settingsPanel; }
    /// The chat screen state the settings panel works on; none without `chatSettings`.
    chat::ChatScreenModel* settingsModel() const { return m_settingsModel; }

Q_SIGNALS:
    /// "New Chat" in the header.
    void newChatRequested();
    void rightToggleChanged(bool on);
    void knowledgeBaseVisibleChanged(bool visible);
    /// A message to send as the first of a new thread (a suggested question or the composer's).
    void sendMessageRequested(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildSelectionHeader();
    QWidget* buildBulkBar();
    QWidget* buildComposer();
    void scheduleRebuild();
    void rebuild();
    void rebuildRows(QVBoxLayout* rows);
    QWidget* buildEmptyState();
    void refreshBars();
    void refreshHeaderTitle();
    void refreshBanners();
    void refreshSettingsPanel();

    chat::ThreadListController& m_controller;
    Environment m_environment;
    QLabel* m_title = nullptr;
    QAbstractButton* m_knowledgeBaseButton = nullptr;
    QAbstractButton* m_settingsToggle = nullptr;
    chat::ChatScreenModel* m_settingsModel = nullptr;
    ChatSettingsView* m_settingsPanel = nullptr;
    QHBoxLayout* m_mainRow = nullptr;
    QWidget* m_mainColumn = nullptr;
    QWidget* m_header = nullptr;
    ChatSearchBarLumenoView* m_search = nullptr;
    QWidget* m_selectionHeader = nullptr;
    QLabel* m_count = nullptr;
    HoverButton* m_selectButton = nullptr;
    QWidget* m_bulkBar = nullptr;
    HoverButton* m_selectAll = nullptr;
    HoverButton* m_deleteAll = nullptr;
    QScrollArea* m_scroll = nullptr;
    QPointer<QWidget> m_content;
    /// The list changed while a card was held down: it is made anew once the card is let go.
    bool m_rebuildOnRelease = false;
    QTimer* m_clockTick = nullptr;
    HoverButton* m_older = nullptr;
    QLineEdit* m_composer = nullptr;
    QWidget* m_composerView = nullptr;
    chat::ChatReadiness* m_readiness = nullptr;
    ReadinessBanner* m_chatKeyBanner = nullptr;
    ReadinessBanner* m_embeddingBanner = nullptr;
    bool m_rebuildPending = false;
    bool m_isRightToggleOn = false;
    bool m_isKnowledgeBaseVisible = false;
};

} // namespace corvane::ui
