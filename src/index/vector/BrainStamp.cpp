/*
 * Reads, writes and remembers the small JSON stamp that ties a brain's files to one save, and
 * makes the digests such a stamp carries. Chunk ids are hashed in row order by a one-shot path for
 * lists and a sliced one for stores, and both feed the digest the same bytes. A question's check
 * goes through the remembered reading, which falls back to the plain read when the file's version
 * has changed. The remembered stamps are shared by the whole process behind one mutex.
 */
#include "index/vector/BrainStamp.h"

#include "foundation/AtomicFile.h"
#include "foundation/StrictJson.h"
#include "index/document/FileVersion.h"
#include "index/vector/StreamDigest.h"

#include <QHash>

#include <cstring>
#include <mutex>

namespace corvane {

namespace {

AppError stampError(const QString& detail)
{
    return AppError(QStringLiteral("BrainStamp"), 1, QStringLiteral("The brain's stamp could not be read: ") + detail);
}

} // namespace

QString fastDigest(const void* data, std::size_t length)
{
    StreamDigest digest;
    digest.add(data, length);
    return digest.hex();
}

QString chunkIdsDigest(const DocumentList& chunks)
{
    QByteArray ids;
    ids.reserve(chunks.size() * 40);
    for (const Document& chunk : chunks) {
        ids.append(chunk.id.toUtf8());
        // The line end keeps neighbouring ids apart: without it "ab", "c" and "a", "bc" would give
        // the same digest.
        ids.append('\n');
    }
    return fastDigest(ids.constData(), std::size_t(ids.size()));
}

namespace {

/// Adds the ids of rows `from` onwards, each followed by a line end.
void addIds(StreamDigest& sum, const DocumentManager& chunks, qsizetype from)
{
    // Taken in slices: the ids of a large store are not held joined.
    QByteArray ids;
    for (qsizetype row = from; row < chunks.size(); ++row) {
        ids.append(chunks.rowId(row).toUtf8());
        ids.append('\n');
        if (ids.size() >= 64 * 1024) {
            sum.add(ids.constData(), std::size_t(ids.size()));
            // Resizing to zero, unlike clear(), keeps the buffer's memory for the next slice.
            ids.resize(0);
        }
    }
    // Takes in the last slice, which stayed under 64 KiB and so was not added in the loop.
    sum.add(ids.constData(), std::size_t(ids.size()));
}

} // namespace

QString chunkIdsDigest(const DocumentManager& chunks)
{
    StreamDigest sum;
    addIds(sum, chunks, 0);
    return sum.hex();
}

QString CarriedIdsDigest::of(const DocumentManager& chunks)
{
    // The sum cannot give rows back, so it starts again from row 0 when the store's mark changes
    // or the store has shrunk. Otherwise a store grown from 1000 rows to 1200 adds just rows 1000
    // to 1199.
    if (m_kept != chunks.rowsKeptSince() || chunks.size() < m_rows) {
        m_sum = StreamDigest();
        m_rows = 0;
        m_kept = chunks.rowsKeptSince();
    }
    addIds(m_sum, chunks, m_rows);
    m_rows = chunks.size();
    return m_sum.hex();
}

Result<std::optional<BrainStamp>> BrainStamp::read(const QString& folder, const QString& name)
{
    Result<QByteArray> bytes = readFile(folder + u'/' + name, 64 * 1024);
    if (!bytes) {
        // A missing stamp must stay distinct from a bad one: retrieval answers from a brain never
        // stamped, but refuses one whose stamp is unreadable.
        if (bytes.error().domain() == fileErrorDomain && bytes.error().code() == int(FileError::NotFound)) {
            return std::optional<BrainStamp>();
        }
        return stampError(bytes.error().message());
    }
    Result<Json> json = parseJson(*bytes);
    if (!json || !json->is_object()) {
        return stampError(QStringLiteral("not a JSON object"));
    }
    BrainStamp stamp;
    auto generation = requiredString(*json, QStringLiteral("generation"));
    auto chunks = requiredInteger(*json, QStringLiteral("chunks"));
    auto vectors = requiredInteger(*json, QStringLiteral("vectors"));
    auto dimension = requiredInteger(*json, QStringLiteral("dimension"));
    auto ids = requiredString(*json, QStringLiteral("chunkIds"));
    auto digest = requiredString(*json, QStringLiteral("vectorsDigest"));
    auto model = requiredString(*json, QStringLiteral("model"));
    // Every field is required, and the first one missing or of the wrong type, in this order,
    // names the error. The values are dereferenced only after this loop.
    for (const AppError* error : { generation ? nullptr : &generation.error(), chunks ? nullptr : &chunks.error(),
             vectors ? nullptr : &vectors.error(), dimension ? nullptr : &dimension.error(),
             ids ? nullptr : &ids.error(), digest ? nullptr : &digest.error(), model ? nullptr : &model.error() }) {
        if (error) {
            return stampError(error->message());
        }
    }
    stamp.generation = *generation;
    stamp.chunks = *chunks;
    stamp.vectors = *vectors;
    stamp.dimension = int(*dimension);
    stamp.chunkIdsDigest = *ids;
    stamp.vectorsDigest = *digest;
    stamp.model = *model;
    return std::optional<BrainStamp>(std::move(stamp));
}

namespace {

struct KnownStamp
{
    FileVersion version;
    BrainStamp stamp;
};

std::mutex knownStampsGuard;
QHash<QString, KnownStamp> knownStamps;

} // namespace

Result<std::optional<BrainStamp>> BrainStamp::readKnown(const QString& folder)
{
    const QString path = folder + u'/' + fileName;
    const std::optional<FileVersion> before = FileVersion::of(path);
    if (before) {
        // The lock covers the lookup but not the file read below, so a slow read holds up no other
        // brain. Two threads may then read the same stamp at once, and the later one to finish
        // settles the entry.
        std::lock_guard lock(knownStampsGuard);
        const auto known = knownStamps.constFind(path);
        if (known != knownStamps.cend() && known->version == *before) {
            return std::optional<BrainStamp>(known->stamp);
        }
    }
    Result<std::optional<BrainStamp>> read = BrainStamp::read(folder);
    // Kept only when the file stayed the same while it was read, so the version names these bytes.
    const std::optional<FileVersion> after = FileVersion::of(path);
    std::lock_guard lock(knownStampsGuard);
    if (read && *read && before && after && *before == *after) {
        knownStamps.insert(path, KnownStamp { *after, **read });
    } else {
        // Errors, missing stamps and files replaced during the read drop the older entry, so the
        // next call reads again. The caller still gets this reading's result.
        knownStamps.remove(path);
    }
    return read;
}

Result<void> BrainStamp::write(const QString& folder, const QString& name) const
{
    Json json = Json::object();
    // These keys must match the ones `read` requires. A brain without vectors still writes its -1,
    // since leaving the field out would make the stamp unreadable.
    json["generation"] = toStd(generation);
    json["chunks"] = chunks;
    json["vectors"] = vectors;
    json["dimension"] = dimension;
    json["chunkIds"] = toStd(chunkIdsDigest);
    json["vectorsDigest"] = toStd(vectorsDigest);
    json["model"] = toStd(model);
    return writeFileAtomically(folder + u'/' + name, writeJson(json));
}

} // namespace corvane
