#pragma once

#include "index/vector/StreamDigest.h"

#include "foundation/Result.h"
#include "index/document/Document.h"
#include "index/document/DocumentManager.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace corvane {

/// What a brain's last complete save wrote: the generation it began by recording in the full-text
/// store, and what the vector index and the chunk store held. Written after the three files, so a
/// save cut short anywhere leaves a stamp that disagrees with at least one of them.
struct BrainStamp
{
    static inline const QString fileName = QStringLiteral("index.stamp");
    /// The stamp of a save whose files are written but not all in place yet; beside it, each file
    /// of that save under its own name with `stagedSuffix`.
    static inline const QString stagedFileName = QStringLiteral("index.stamp.next");
    static inline const QString stagedSuffix = QStringLiteral(".next");

    QString generation;
    qint64 chunks = 0;
    /// -1 for a brain that keeps no vectors.
    qint64 vectors = -1;
    int dimension = -1;
    QString chunkIdsDigest;
    QString vectorsDigest;
    /// "<provider>/<model>" of the model whose vectors the index holds.
    QString model;

    bool operator==(const BrainStamp&) const = default;

    /// Nothing when the folder has no stamp; an error when the stamp cannot be read or parsed.
    static Result<std::optional<BrainStamp>> read(const QString& folder, const QString& name = fileName);
    /// `read` of the folder's stamp, answered from the last reading while the stamp is the same
    /// file, unchanged since: each question to a brain checks it, and saves between them are rare.
    static Result<std::optional<BrainStamp>> readKnown(const QString& folder);
    /// Replaces the folder's stamp (or the stamp file `name`) atomically.
    Result<void> write(const QString& folder, const QString& name = fileName) const;
};

/// A fast 64-bit digest (the xxHash64 function, seed 0), as 16 lower-case hex digits. Not for
/// secrets: it tells one save's bytes from another's.
QString fastDigest(const void* data, std::size_t length);
/// The digest of the chunk ids in row order.
QString chunkIdsDigest(const DocumentList& chunks);
/// The same digest of a chunk store's rows, without reading their texts.
QString chunkIdsDigest(const DocumentManager& chunks);

/// `chunkIdsDigest` of a store asked again and again as it grows: the ids taken in last time are
/// carried on while they are still the store's first rows, so each save of a brain that only
/// gained rows reads its new ids instead of every id of the brain.
class CarriedIdsDigest
{
public:
    QString of(const DocumentManager& chunks);

private:
    StreamDigest m_sum;
    qsizetype m_rows = 0;
    std::optional<quint64> m_kept;
};

} // namespace corvane
