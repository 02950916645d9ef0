#pragma once

#include "ai/offline/ModelPreparations.h"
#include "foundation/RetryAfter.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <chrono>

namespace corvane {
class ObservableObject;
} // namespace corvane

namespace corvane::chat {

/// A short message over the chat (the duplicate-send warning).
struct ChatBanner
{
    QUuid id = QUuid::createUuid();
    QString message;
    bool isWarning = true;
    /// Zero: it stays until the session takes it down.
    std::chrono::milliseconds autoDismissAfter { 5000 };
};

/// The banners over a chat: short messages, the progress of on-device models being prepared, and
/// the wait each answer is in. Every change is announced through the session that shows them.
class ChatBannerBoard
{
public:
    explicit ChatBannerBoard(ObservableObject& owner)
        : m_owner(owner)
    { }

    const QList<ChatBanner>& banners() const { return m_banners; }
    void post(ChatBanner banner);
    void dismiss(const QUuid& id);

    /// One banner per model while it is fetched or started; a model that is ready says so briefly,
    /// and a failure leaves the telling to its alert.
    void showPreparation(const ModelPreparation& preparation);

    /// Whether a banner of the run's wait still shows.
    bool isWaitShown(const QUuid& run) const;
    /// The run waits for the service without being told why: the banner stays until it speaks.
    void showWaiting(const QUuid& run, const QString& text);
    /// The service asked the run to wait: the banner goes when the wait is over.
    void showServiceWait(const QUuid& run, const RateLimitWait& wait);
    /// Takes down the banner of the run's wait, whichever it is.
    void clearWait(const QUuid& run);
    /// Takes down the banner that says the run waits for the service, not one of a wait the
    /// service asked for, which goes when that wait is over.
    void clearWaiting(const QUuid& run);

private:
    ObservableObject& m_owner;
    QList<ChatBanner> m_banners;
    /// By model name.
    QHash<QString, QUuid> m_preparations;
    /// By run.
    QHash<QUuid, QUuid> m_waits;
};

} // namespace corvane::chat
