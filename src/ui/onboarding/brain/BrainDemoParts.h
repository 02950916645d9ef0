#pragma once

#include "onboarding/RoleContent.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QUrl>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>

class QAbstractButton;
class QLabel;
class QLineEdit;
class QMimeData;
class QScrollArea;
class QVBoxLayout;
class QHBoxLayout;
class QVariantAnimation;

namespace corvane {
class ObservableObject;
}
namespace corvane::onboarding {
class OnboardingState;
}

namespace corvane::ui {
class ChipFlowLayout;
}

namespace corvane::ui::onboarding {

class OnboardingPrimaryCTA;

/// The brain demo pages' colours, in the onboarding's light appearance.
namespace demo {
QColor primaryText();
QColor secondaryText();
QColor accent();
QColor withAlpha(QColor color, qreal alpha);
} // namespace demo

/// Calls `refresh` once after the changes a model announces in one turn of the event loop, when
/// they are stored (a model announces before it writes).
void refreshOnChange(ObservableObject& model, QWidget* view, std::function<void()> refresh);

/// The dashed area files are dropped on or that opens the file choice when clicked. It takes drags
/// that carry at least one local file and hands over the local files of a drop, in drop order
/// (links from a browser are left out).
class DropZone : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        qreal radius = 16;
        QVector<qreal> dashes { 12, 8 };
        qreal width = 2;
        qreal targetedWidth = 3;
        QColor stroke;
        QColor targetedStroke;
        QColor fill;
        QColor targetedFill;
        /// The stroke's opacity while the zone pulses, at the top of the pulse; 0: no pulse.
        qreal pulseStrokeOpacity = 0;
    };

    explicit DropZone(Look look, QWidget* parent = nullptr);

    /// The local files and folders among the addresses of `data`, in their order.
    static QList<QUrl> localFileUrls(const QMimeData* data);

    bool isDropTargeted() const { return m_targeted; }
    qreal borderWidth() const { return m_targeted ? m_look.targetedWidth : m_look.width; }
    QColor borderColor() const;
    /// Starts the slow pulse half a second after the zone is shown (none under reduce motion).
    void setPulses(bool pulses) { m_pulses = pulses; }
    bool isPulsing() const;

Q_SIGNALS:
    void clicked();
    void filesDropped(QList<QUrl> urls);

protected:
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    Look m_look;
    bool m_targeted = false;
    bool m_pulses = false;
    qreal m_pulse = 0;
    QPointer<QVariantAnimation> m_pulseAnimation;
};

/// One message of the onboarding's chats: the answer on the left, the question on the right,
/// "Thinking..." while the answer waits; plain text. The panel style draws the ask-brain page's
/// bubbles, with the first two sources under an answer.
class ChatBubble : public QWidget
{
    Q_OBJECT
public:
    enum class Style
    {
        compact,
        panel,
    };
    explicit ChatBubble(Style style, QWidget* parent = nullptr);
    /// `chosenProvider`: the title of the provider the user set up, when a failed answer was asked
    /// of it; the failure then names it and offers to ask again and its settings, not a set-up.
    void setMessage(const corvane::onboarding::OnboardingChatMessage& message,
        const std::optional<QString>& chosenProvider = std::nullopt);
    QString shownText() const;
    bool showsThinking() const;
    /// The source names shown under the answer.
    QStringList shownSources() const;
    bool isUserSide() const { return m_user; }
    /// The provider's words under a failed answer (empty while hidden).
    QString shownFailure() const;
    /// The failed answer's way to the AI Providers sheet ("Set Up AI Provider" while no provider
    /// of the user's was asked); hidden on other messages.
    QAbstractButton* setupButton() const { return m_setup; }
    /// A failed answer of the provider the user set up: asks the same question again.
    QAbstractButton* retryButton() const { return m_retry; }
    /// The width of the list the bubble stands in: its text never asks for more than that leaves.
    void setAvailableWidth(int width);

Q_SIGNALS:
    void setupRequested();
    void retryRequested();

private:
    /// Keeps a short message on its one line, within the room the list leaves it.
    void fitText();

    Style m_style;
    bool m_user = false;
    int m_available = 0;
    QHBoxLayout* m_row = nullptr;
    QWidget* m_bubble = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_failure = nullptr;
    QAbstractButton* m_setup = nullptr;
    QAbstractButton* m_retry = nullptr;
    QWidget* m_sourcesRow = nullptr;
    QHBoxLayout* m_sourcesLayout = nullptr;
    QStringList m_sources;
};

/// One of the onboarding's chats as a chat panel sees it: the file chat of the onboarding brain or
/// the demo chat of the see-in-action page.
class OnboardingConversation
{
public:
    virtual ~OnboardingConversation() = default;
    /// The models whose changes redraw the panel.
    virtual QList<ObservableObject*> models() const = 0;
    virtual QList<corvane::onboarding::OnboardingChatMessage> messages() const = 0;
    /// The suggested questions (title, tooltip), at most four shown.
    virtual QList<std::pair<QString, QString>> questions() const = 0;
    /// Questions are not ready yet: the chips' places are held.
    virtual bool awaitsQuestions() const = 0;
    /// A question can be asked now (none while an answer runs).
    virtual bool isOpen() const = 0;
    /// Asks; false when the question was not taken (nothing changed then).
    virtual bool send(const QString& text, bool preloaded) = 0;
    virtual std::pair<QString, QString> emptyState() const = 0;
    /// A failed answer's button: the AI Providers sheet over the onboarding window.
    virtual void openAIProviders() = 0;
    /// The provider the user set up that gave this failed answer, by its title; none when the
    /// answer was not asked of one (nothing is set up yet).
    virtual std::optional<QString> chosenProviderOf(const corvane::onboarding::OnboardingChatMessage& failed) const = 0;
};

/// Where the onboarding brain's file chat is shown: each place has its own empty-chat words.
enum class FileChatPlace
{
    tryWithFileCard,
    askBrainColumn,
};
/// The onboarding brain's file chat (try-with-your-file and ask-brain pages).
std::unique_ptr<OnboardingConversation> fileConversation(
    corvane::onboarding::OnboardingState& state, FileChatPlace place);
/// The see-in-action page's demo chat.
std::unique_ptr<OnboardingConversation> demoConversation(corvane::onboarding::OnboardingState& state);

/// One of the onboarding's chats, as the try-with-your-file card and the see-in-action page
/// (compact) and the ask-brain column (panel) show it: the messages, up to four suggested questions
/// (compact only) and the field. The field and questions are off while no question can be asked or
/// an answer runs; the field is emptied only once the question was taken.
class OnboardingChatPanel : public QWidget
{
    Q_OBJECT
public:
    OnboardingChatPanel(
        std::unique_ptr<OnboardingConversation> conversation, ChatBubble::Style style, QWidget* parent = nullptr);
    ~OnboardingChatPanel() override;

    QLineEdit* field() const { return m_field; }
    QAbstractButton* sendButton() const { return m_send; }
    /// The suggested-question buttons shown now (at most four).
    QList<QAbstractButton*> chips() const { return m_chips; }
    QList<ChatBubble*> bubbles() const { return m_bubbles; }
    QLabel* emptyTitle() const { return m_emptyTitle; }
    QLabel* emptyBody() const { return m_emptyBody; }
    QScrollArea* messageArea() const { return m_scroll; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuildChips();
    void syncBubbles();
    void send();
    /// Scrolls the list to the newest message: wholly in view, or from its top when taller.
    void showNewest();
    /// Asks again the question whose answer `answer` failed.
    void askAgain(ChatBubble* answer);

    std::unique_ptr<OnboardingConversation> m_conversation;
    ChatBubble::Style m_style;
    QScrollArea* m_scroll = nullptr;
    QVBoxLayout* m_messages = nullptr;
    QWidget* m_empty = nullptr;
    QLabel* m_emptyTitle = nullptr;
    QLabel* m_emptyBody = nullptr;
    ChipFlowLayout* m_chipRow = nullptr;
    QList<QAbstractButton*> m_chips;
    QList<QWidget*> m_placeholders;
    QStringList m_chipTitles;
    QList<ChatBubble*> m_bubbles;
    QLineEdit* m_field = nullptr;
    QAbstractButton* m_send = nullptr;
    int m_shownCount = 0;
    /// A new message waits for the list's new height to scroll to it, and the list keeps following
    /// it as it grows until the reader scrolls.
    bool m_followNewest = false;
};

} // namespace corvane::ui::onboarding
