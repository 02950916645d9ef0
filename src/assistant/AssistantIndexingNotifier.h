#pragma once

#include "assistant/queries/BrainFileQuery.h"
#include "chat/ChatRoutes.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointer>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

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

    /// How many runs have ended so far: taken before an action may start a run, it lets a run that
    /// ends before the chat gets to wait for it still reach the chat.
    quint64 runsEnded() const;
    /// The thread now waits for the brain's run; an earlier wait for the same brain is dropped. When
    /// a run of the brain already ended after `endedBefore` runs, the thread is told at once.
    void expectCompletion(
        const QString& brainName, const QUuid& thread, std::optional<quint64> endedBefore = std::nullopt);
    /// A brain's run ended; runs no chat waits for are ignored. GUI thread.
    void indexingRunEnded(const QString& brainName);

    static QString doneMessage(const QString& brain, const BrainFileQuery::NotIndexedSummary& summary);
    static QList<chat::HappyChip> doneChips(const QString& brain);

private:
    std::optional<PendingRun> consumePending(const QString& brainName);
    void tellDone(const PendingRun& run);

    QPointer<ObjectStore> m_store;
    std::shared_ptr<NotificationCenter> m_notices;
    mutable QMutex m_lock;
    QList<PendingRun> m_pending;
    quint64 m_runsEnded = 0;
    /// Each brain's last run end by its place among all ends, the brain's name folded to lower case.
    QHash<QString, quint64> m_lastEnd;
};

} // namespace corvane::assistant
