#pragma once

#include "store/Entities.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>

namespace corvane {

class BrainFileGraph;

/// The one answer to a request to index added sources, given once.
struct IndexingStartOutcome
{
    enum class Kind
    {
        Started,
        Rejected,
        NothingIndexable,
    };
    Kind kind = Kind::Rejected;
    /// For `Started`: the number of sources passed in, skipped ones included.
    int itemCount = 0;
    /// For the other two: a text for the user.
    QString reason;
    /// For `Started`, once its run has ended: what the run made of the files. A run that started
    /// may still have indexed nothing.
    struct RunCounts
    {
        qsizetype indexed = 0;
        qsizetype failed = 0;
    };
    std::optional<RunCounts> ran;
    /// For `Started`: sources the request named that were left out, each with why, in words for
    /// the user (a web page whose address gave no answer); the others went in.
    QStringList leftOut;

    /// The reasons every road into a brain gives for the same refusal.
    static inline const QString lockHeldReason
        = QStringLiteral("Brain is currently updating, please wait for it to complete.");
    static inline const QString sharedByOtherReason
        = QStringLiteral("This brain is shared by another user — you can't add data to it.");
    static inline const QString nothingReadableReason = QStringLiteral(
        "Nothing readable was found — the files may be in this brain's ignore list, or access was denied.");

    static IndexingStartOutcome started(int itemCount) { return { Kind::Started, itemCount, {} }; }
    static IndexingStartOutcome rejected(QString reason) { return { Kind::Rejected, 0, std::move(reason) }; }
    static IndexingStartOutcome nothingIndexable(QString reason)
    {
        return { Kind::NothingIndexable, 0, std::move(reason) };
    }
    /// What the start said; the counts of the run are not part of it.
    bool operator==(const IndexingStartOutcome& other) const
    {
        return kind == other.kind && itemCount == other.itemCount && reason == other.reason;
    }
};

/// Adds rows to a brain's loaded tree (appending new top-level rows to `roots`) and says whether
/// anything can be indexed. Runs on a worker: it touches only what it captured, the brain record
/// and the tree.
using IndexingRowsAdd
    = std::function<IndexingStartOutcome(const BrainItemNew& target, BrainFileGraph& graph, QList<QUuid>& roots)>;

} // namespace corvane
