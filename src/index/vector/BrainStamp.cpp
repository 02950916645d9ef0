#include "index/vector/BrainStamp.h"

#include "foundation/AtomicFile.h"
#include "foundation/StrictJson.h"
#include "index/document/FileVersion.h"

#include <QHash>

#include <cstring>
#include <mutex>

namespace corvane {

namespace {

constexpr quint64 prime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 prime3 = 0x165667B19E3779F9ULL;
constexpr quint64 prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 prime5 = 0x27D4EB2F165667C5ULL;

constexpr quint64 rotl(quint64 value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

quint64 load64(const unsigned char* p)
{
    quint64 value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

quint32 load32(const unsigned char* p)
{
    quint32 value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

constexpr quint64 round(quint64 acc, quint64 input)
{
    return rotl(acc + input * prime2, 31) * prime1;
}

constexpr quint64 mergeRound(quint64 acc, quint64 value)
{
    return (acc ^ round(0, value)) * prime1 + prime4;
}

quint64 xxh64(const unsigned char* p, std::size_t length)
{
    const unsigned char* const end = p + length;
    quint64 hash;
    if (length >= 32) {
        quint64 v1 = prime1 + prime2;
        quint64 v2 = prime2;
        quint64 v3 = 0;
        quint64 v4 = 0 - prime1;
        const unsigned char* const limit = end - 32;
        do {
            v1 = round(v1, load64(p));
            v2 = round(v2, load64(p + 8));
            v3 = round(v3, load64(p + 16));
            v4 = round(v4, load64(p + 24));
            p += 32;
        } while (p <= limit);
        hash = rotl(v1, 1) + rotl(v2, 7) + rotl(v3, 12) + rotl(v4, 18);
        hash = mergeRound(hash, v1);
        hash = mergeRound(hash, v2);
        hash = mergeRound(hash, v3);
        hash = mergeRound(hash, v4);
    } else {
        hash = prime5;
    }
    hash += quint64(length);
    for (; p + 8 <= end; p += 8) {
        hash = rotl(hash ^ round(0, load64(p)), 27) * prime1 + prime4;
    }
    if (p + 4 <= end) {
        hash = rotl(hash ^ (quint64(load32(p)) * prime1), 23) * prime2 + prime3;
        p += 4;
    }
    for (; p < end; ++p) {
        hash = rotl(hash ^ (quint64(*p) * prime5), 11) * prime1;
    }
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    hash ^= hash >> 32;
    return hash;
}

AppError stampError(const QString& detail)
{
    return AppError(QStringLiteral("BrainStamp"), 1, QStringLiteral("The brain's stamp could not be read: ") + detail);
}

} // namespace

QString fastDigest(const void* data, std::size_t length)
{
    const quint64 hash = xxh64(static_cast<const unsigned char*>(data), length);
    return QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

QString chunkIdsDigest(const DocumentList& chunks)
{
    QByteArray ids;
    ids.reserve(chunks.size() * 40);
    for (const Document& chunk : chunks) {
        ids.append(chunk.id.toUtf8());
        ids.append('\n');
    }
    return fastDigest(ids.constData(), std::size_t(ids.size()));
}

Result<std::optional<BrainStamp>> BrainStamp::read(const QString& folder, const QString& name)
{
    Result<QByteArray> bytes = readFile(folder + u'/' + name, 64 * 1024);
    if (!bytes) {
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
        knownStamps.remove(path);
    }
    return read;
}

Result<void> BrainStamp::write(const QString& folder, const QString& name) const
{
    Json json = Json::object();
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
