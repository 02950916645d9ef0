#pragma once

#include "ui/chat/render/RenderCommon.h"

#include <QFrame>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QAbstractButton;
class QLabel;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

class QVariantAnimation;

namespace corvane {
class EmbeddingHealthMonitor;
} // namespace corvane

namespace corvane::chat {
class ChatScreenModel;
}

namespace corvane::ui {

class ChatBrainErrorView;
class ChatEmptyLumenoView;
class DiagramRenderer;
class MessageListView;
class UnifiedChatHeaderView;

/// Makes the message composer for the chat column. The composer talks to the chat session
/// itself; the chat screen only places it (made again when another thread opens).
using ComposerFactory = std::function<QWidget*(QWidget* parent)>;

/// A readiness problem over the chat column: its message and a dismiss button that clears it.
class ReadinessBanner : public QFrame
{
    Q_OBJECT
public:
    explicit ReadinessBanner(QWidget* parent = nullptr);
    void setMessage(const QString& message);
    QString message() const;

    /// Follows the embedding check's monitor: its message, and its action ("Retry", disabled
    /// while a check runs, or "Create New Brain" for a brain on a retired model) between the
    /// message and the close button. The monitor outlives the banner.
    void followEmbeddingHealth(EmbeddingHealthMonitor& monitor);
    /// The action button; none on a banner without a monitor.
    QAbstractButton* actionButton() const { return m_action; }
    /// The warning sign before the message (the embedding banner's).
    QLabel* warningSign() const { return m_sign; }
    /// Retry's symbol turns while its check runs.
    bool isSpinning() const;

Q_SIGNALS:
    void dismissed();
    /// "Create New Brain" was pressed.
    void newBrainRequested();

protected:
    void changeEvent(QEvent* event) override;

private:
    void refreshAction();
    void restyle();
    /// The Retry symbol at `degrees` (it turns while a check runs).
    void drawActionIcon(qreal degrees);

    QLabel* m_label = nullptr;
    /// The warning sign of the embedding banner.
    QLabel* m_sign = nullptr;
    QAbstractButton* m_action = nullptr;
    QVariantAnimation* m_spin = nullptr;
    QPointer<EmbeddingHealthMonitor> m_monitor;
    bool m_restyling = false;
};

/// The chat screen of one thread: the header, then the chat column (readiness banners, the
/// thread's turns or the empty state, and the composer). Files dropped on the column go to the
/// brain of the chat, or wait for the next message of a chat without a brain; Escape closes the
/// settings panel, then the knowledge-base panel.
class ChatGPTContentView : public QWidget
{
    Q_OBJECT
public:
    ChatGPTContentView(
        chat::ChatScreenModel* model, ComposerFactory composer, RenderServices render, QWidget* parent = nullptr);
    ~ChatGPTContentView() override;

    UnifiedChatHeaderView* header() const { return m_header; }
    MessageListView* messageList() const { return m_list; }
    ChatEmptyLumenoView* emptyState() const { return m_empty; }
    bool isEmptyStateShown() const;
    QWidget* composer() const { return m_composer; }
    QList<ReadinessBanner*> banners() const { return { m_brainBanner, m_chatKeyBanner, m_embeddingBanner }; }
    /// The brain-file banner with its actions, shown instead of the plain one when the screen has
    /// the brain-file check; none while there is no message.
    ChatBrainErrorView* brainErrorBanner() const;
    /// The toast saying automatic scrolling is paused is up.
    bool isToastShown() const;
    /// The scroll-wheel counting of the list is installed (only while turns are shown).
    bool isWheelMonitorInstalled() const { return m_wheelMonitor; }

protected:
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void refreshBanners();
    void makeComposer();
    void scrollListToBottom();
    void hideToast();

    QPointer<chat::ChatScreenModel> m_model;
    ComposerFactory m_composerFactory;
    RenderServices m_render;
    std::unique_ptr<DiagramRenderer> m_diagrams;
    UnifiedChatHeaderView* m_header = nullptr;
    ReadinessBanner* m_brainBanner = nullptr;
    QPointer<ChatBrainErrorView> m_brainError;
    QVBoxLayout* m_brainErrorHolder = nullptr;
    ReadinessBanner* m_chatKeyBanner = nullptr;
    ReadinessBanner* m_embeddingBanner = nullptr;
    QStackedWidget* m_pages = nullptr;
    MessageListView* m_list = nullptr;
    ChatEmptyLumenoView* m_empty = nullptr;
    QLabel* m_toast = nullptr;
    QTimer* m_toastTimer = nullptr;
    QWidget* m_composerHolder = nullptr;
    QVBoxLayout* m_composerLayout = nullptr;
    QPointer<QWidget> m_composer;
    QPointer<QWidget> m_composerFrame;
    bool m_wheelMonitor = false;
};

} // namespace corvane::ui
