#pragma once

#include "foundation/Result.h"
#include "store/Entities.h"
#include "store/StoreContext.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QSharedData>
#include <QUuid>

#include <optional>

namespace corvane {

/// The kinds of a brain-file row and its indexing states, as stored.
namespace brainfile {
inline const QString typeFile = QStringLiteral("file");
inline const QString typeWebURL = QStringLiteral("webURL");
inline const QString typeNotes = QStringLiteral("Notes Captured");
inline const QString typeYouTube = QStringLiteral("youTube");
inline const QString typeIntegrations = QStringLiteral("integrations");
/// The stored type when it is one of the known kinds, else "file".
QString knownTypeOr(const std::optional<QString>& stored);

inline constexpr qint16 notIndexed = 0;
inline constexpr qint16 indexed = 1;
inline constexpr qint16 deletedInAutoSync = 5;
inline constexpr qint16 updatedIndex = 10;
inline constexpr qint16 partiallyIndexed = 15;

/// The path of the placeholder row that stands for a brain's top level.
inline const QString mainPath = QStringLiteral("Main");
} // namespace brainfile

/// A brain's file rows in memory: each row by its store key (`objectId`) with its children set
/// (absent: the folder never had one). Tree operations change rows here; `commit` hands what
/// changed to a store context. Children sets may name rows that are not below the folder, even its
/// ancestors, so every walk guards against cycles. A value type: copies can be read on any thread.
class BrainFileGraph
{
public:
    /// Adds a row, giving it a store key when it has none; its key.
    QUuid add(BrainFiles row, std::optional<QList<QUuid>> children = std::nullopt);
    bool contains(const QUuid& key) const { return m_rows.contains(key); }
    /// Every row held, in no particular order.
    QList<QUuid> keys() const { return m_rows.keys(); }
    /// Reading a key the graph does not hold is a programming error.
    const BrainFiles& row(const QUuid& key) const;
    /// The row for changing; it is written at the next commit.
    BrainFiles& edit(const QUuid& key);
    /// The path of a row, empty when it has none.
    QString path(const QUuid& key) const;

    /// The members of a children set that the graph holds; absent when the row has no set.
    std::optional<QList<QUuid>> children(const QUuid& key) const;
    /// Replaces a children set, leaving the row itself out of it.
    void setChildren(const QUuid& key, std::optional<QList<QUuid>> children);

    /// The kind of the integration a row came from ("zoom", "appleNotes", …); empty without one.
    QString integrationType(const QUuid& key) const;
    void setIntegrationType(const QUuid& integration, const QString& type);
    /// Marks a connected source as active; written at the next commit.
    void activateIntegration(const QUuid& integration);

    /// The rows reachable from `roots` in the store, with their sets and integration kinds.
    static Result<BrainFileGraph> load(StoreContext& context, const QList<QUuid>& roots);
    /// The brain's file set loaded; `roots` receives its members (empty when it has none).
    static Result<BrainFileGraph> loadBrain(StoreContext& context, const BrainItemNew& brain, QList<QUuid>& roots);
    /// Whether a file row is reachable from the brain's file set, asked of the store level by level
    /// without reading the rows: the walk stops at the first level that holds a file.
    static Result<bool> brainHasAnyFile(StoreContext& context, const BrainItemNew& brain);

    /// Queues in `context` every new or changed row and every replaced set that is reachable from
    /// `roots`; rows that ended up in no set (incoming rows absorbed by a merge, a walk that
    /// failed half-way) are never written. The caller sets the roots where they belong and saves.
    Result<void> commit(StoreContext& context, const QList<QUuid>& roots);

    /// A copy for writing the rows as they stand while this graph keeps its own changes for its
    /// commit: the copy's changes are only those made here since the last listing was taken. A run
    /// lists its rows after every save it makes, and a brain's rows are all new in its first run, so
    /// a copy of every change would write the whole brain again each time.
    BrainFileGraph takeListing();

private:
    /// Each row is shared by the graph's copies until one of them changes it: a run's listing
    /// copies a brain of 40,000 rows to change a few folders in it.
    struct SharedRow : QSharedData
    {
        BrainFiles row;
    };
    static QSharedDataPointer<SharedRow> share(BrainFiles row);

    QHash<QUuid, QSharedDataPointer<SharedRow>> m_rows;
    QHash<QUuid, std::optional<QList<QUuid>>> m_children;
    QHash<QUuid, QString> m_integrationTypes;
    QSet<QUuid> m_new;
    QSet<QUuid> m_changed;
    QSet<QUuid> m_changedSets;
    QSet<QUuid> m_activated;
    /// Rows added or edited, and sets replaced, since the last listing.
    QSet<QUuid> m_unlisted;
    QSet<QUuid> m_unlistedSets;
};

namespace BrainFileHub {

/// The element list of a row: a leaf alone; a folder followed by its children, leaving out the
/// folder itself and placeholder rows; nothing for a folder without a set.
QList<QUuid> getBrainFileArray(const BrainFileGraph& graph, const QUuid& key);

/// A new placeholder root row: path "Main", a fresh id, created now.
BrainFiles emptyBrainFile();

/// A new placeholder root row (`emptyBrainFile`) in the graph; its key.
QUuid selectEmptyBrainFile(BrainFileGraph& graph);

} // namespace BrainFileHub

} // namespace corvane
