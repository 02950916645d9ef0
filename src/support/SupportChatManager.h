#pragma once

#include "foundation/Observable.h"
#include "support/SupportChatAPI.h"
#include "support/SupportChatContext.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {
class KeyValueStore;
}

namespace corvane::support {

/// One line of the support conversation.
struct SupportMessage
{
    QUuid id = QUuid::createUuid();
    /// What the user typed, the service's reply (Markdown) or the apology.
    QString content;
    bool isUser = false;
    QDateTime timestamp;
    /// The program's context when the user sent it; none on replies.
    std::optional<SupportChatContext> context;

    static SupportMessage user(QString text, SupportChatContext context, QDateTime at);
    static SupportMessage reply(QString text, QDateTime at);
};

/// Shown in place of a reply when the request failed.
inline const QString supportApology = QStringLiteral("Sorry, I couldn't connect to support. Please try again later.");

/// The program's one support conversation, watched by every support view: the messages, whether a
/// question is out, and the ids every request carries (a session id new per launch and per new
/// conversation, the installation's user id, the service's thread id). It also keeps the support
/// panel's geometry. Made once by the composition; GUI thread only.
///
/// Sending is one run at a time: while a question is out, another is refused. A run carries the
/// conversation it was sent in; clearing the chat, going back to the questions or starting anew
/// ends that conversation, so its late reply is dropped and its thread id never returns.
class SupportChatManager : public ObservableObject
{
    Q_OBJECT
public:
    /// The settings the user id and the panel geometry live in.
    SupportChatManager(
        std::shared_ptr<KeyValueStore> defaults, std::shared_ptr<SupportChatAPI> api, QObject* parent = nullptr);
    ~SupportChatManager() override;

    Published<bool> isPanelVisible { this, false };
    Published<QPointF> panelPosition { this, QPointF(0, 0) };
    Published<QSizeF> panelSize { this, QSizeF(350, 500) };
    Published<bool> isMinimized { this, false };
    Published<bool> isLoading { this, false };
    Published<QList<SupportMessage>> messages { this };
    Published<std::optional<QString>> currentThreadId { this };

    const QString& sessionId() const { return m_sessionId; }
    const QString& userId() const { return m_userId; }
    SupportChatAPI& api() const { return *m_api; }
    /// The one client, for the program's other surfaces that reach the support service.
    std::shared_ptr<SupportChatAPI> sharedApi() const { return m_api; }

    void togglePanel();
    void showPanel();
    void hidePanel();
    void minimizePanel();
    void updatePosition(QPointF position);
    void updateSize(QSizeF size);

    /// Empties the conversation; the session and thread stay, so the next question continues the
    /// service's thread. A question still out is abandoned.
    void clearMessages();
    /// A new session id, no thread, no messages; a question still out is abandoned.
    void startNewSession();

    /// A support service is set up to answer (see `SupportChatAPI::isServiceSetUp`).
    bool isServiceSetUp() const { return m_api && m_api->isServiceSetUp(); }
    /// Whether `send` would take a question now: some text after trimming, nothing out, and a
    /// service to ask.
    bool canSend(const QString& text) const;
    /// Appends the trimmed question, sends it with the session's ids and the current thread, and
    /// appends the reply (or the apology) when it comes, if the conversation is still the one it
    /// was asked in. False, with nothing appended or sent, when `canSend` is false.
    bool send(const QString& text, SupportChatContext context);

    /// The newest reply (the apology included), which carries the ticket offer.
    std::optional<QUuid> latestReplyId() const;

Q_SIGNALS:
    /// A run ended and its reply or apology was appended (not for abandoned runs).
    void replyAppended();

private:
    struct Run
    {
        quint64 conversation;
        QString sessionId;
    };
    QCoro::Task<void> runQuestion(QString text, SupportChatContext context, Run run);
    void endConversation();
    void savePosition();
    void loadSavedPosition();

    std::shared_ptr<KeyValueStore> m_defaults;
    std::shared_ptr<SupportChatAPI> m_api;
    QString m_sessionId;
    QString m_userId;
    quint64 m_conversation = 1;
};

} // namespace corvane::support
