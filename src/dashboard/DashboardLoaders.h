#pragma once

#include "dashboard/DashboardRecords.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane::dashboard {

/// The chat's brain name of a chat without a brain.
inline const QString generalChatBrainName = QStringLiteral("Zazed Edod");

/// Which current brain a stored thread belongs to. Threads carry their brain's id; older threads
/// only a name, which counts only when exactly one current brain has it. "default" (and the hidden
/// automatic brains) are the chat without a brain, even when a brain is named "default".
class ThreadBrainResolver
{
public:
    explicit ThreadBrainResolver(const QList<BrainItemNew>& brains);

    /// The brain's id, or none for a chat without a brain, a brain that is gone or a name that is
    /// ambiguous.
    std::optional<QUuid> brainOf(const std::optional<QUuid>& threadBrainId, const std::optional<QString>& name) const;
    static bool isGeneralChat(const std::optional<QUuid>& threadBrainId, const std::optional<QString>& name);
    const BrainItemNew* brain(const QUuid& id) const;

    /// The ids of the current brains, as the store writes them.
    QStringList idTexts() const;
    /// The names held by exactly one current brain (not "default").
    QStringList uniqueNames() const;

private:
    QHash<QUuid, BrainItemNew> m_byId;
    QHash<QString, QUuid> m_uniqueByName;
};

/// What the dashboard counts in the chat store, read in one pass.
struct ChatStoreFigures
{
    /// Turns with a non-empty answer in chats without a brain or with a current brain.
    qint64 answeredQuestions = 0;
    /// The newest chats, newest first.
    QList<RecentChatItem> recentChats;
    /// Chats per current brain.
    QHash<QUuid, qint64> chatsPerBrain;
};

/// Reads the chat store file on the calling thread (a worker) through a connection of its own.
/// Every value is bound; nothing of the stored text becomes SQL. `now` stands in for a missing date.
Result<ChatStoreFigures> readChatStoreFigures(
    const QString& chatStorePath, const QList<BrainItemNew>& brains, int recentLimit, const QDateTime& now);

/// The model choice a card falls back to when its brain has none of its own.
struct FeatureChoice
{
    std::optional<QString> model;
    std::optional<QString> provider;
};

/// One card per brain with an id, in the brains' order (newest update first), built from cached
/// counts. `cachedChats` is keyed by brain id.
QList<BrainCardItem> buildBrainCards(const QList<BrainItemNew>& brains, const QHash<QUuid, qint64>& fileCounts,
    const QHash<QUuid, qint64>& cachedChats, const FeatureChoice& chatChoice, const FeatureChoice& indexingChoice,
    const QHash<QUuid, bool>& redactionForcedOff, const QDateTime& now);

/// Brains newest update first; a brain without the date last. Stable.
QList<BrainItemNew> newestFirst(QList<BrainItemNew> brains);

/// Up to three questions, one per brain, from what the generator kept, newest brain first.
QList<SuggestionItem> suggestionsFrom(const QList<std::pair<BrainItemNew, QString>>& latest);

} // namespace corvane::dashboard
