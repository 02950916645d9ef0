#pragma once

#include "assistant/queries/BrainFileQuery.h"
#include "chat/ChatRoutes.h"

#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>

namespace corvane {
class NotificationCenter;
class ObjectStore;
} // namespace corvane

namespace corvane::assistant {

/// Tells a chat thread when the indexing run its assistant action started is over. The chat
/// registers the thread; the indexing lock's release reports the brain; the done text goes out as
/// the "AssistantIndexingRunDone" notice, which the main window turns into a message.
class AssistantIndexingNotifier
{
public:
    struct PendingRun
    {
        QString brainName;
        QUuid thread;
        bool operator==(const PendingRun&) const = default;
    };

    static inline const QString assistantIndexingRunDone = QStringLiteral("AssistantIndexingRunDone");

    AssistantIndexingNotifier(ObjectStore* store, std::shared_ptr<NotificationCenter> notices);

    /// The thread now waits for the brain's run; an earlier wait for the same brain is dropped.
    void expectCompletion(const QString& brainName, const QUuid& thread);
    /// A brain's run ended; runs no chat waits for are ignored. GUI thread.
    void indexingRunEnded(const QString& brainName);

    static QString doneMessage(const QString& brain, const BrainFileQuery::NotIndexedSummary& summary);
    static QList<chat::HappyChip> doneChips(const QString& brain);

private:
    std::optional<PendingRun> consumePending(const QString& brainName);

    QPointer<ObjectStore> m_store;
    std::shared_ptr<NotificationCenter> m_notices;
    QMutex m_lock;
    QList<PendingRun> m_pending;
};

} // namespace corvane::assistant
