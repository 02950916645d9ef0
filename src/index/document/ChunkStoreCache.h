#pragma once

#include "index/document/DocumentManager.h"

#include <QString>

#include <memory>

namespace corvane {

/// Chunk stores loaded for retrieval, kept while their "index.json" is unchanged (same inode, size
/// and modification time), so a run of questions to one brain parses its chunk list once. A store
/// whose file changed is loaded again; a store in use stays alive for its holder even after it is
/// replaced. Safe from any thread.
namespace chunkStoreCache {

/// The store at `path` as the file is now. A missing or unreadable file is not kept.
std::shared_ptr<const DocumentManager> load(const QString& path);
/// How many times a store file has been parsed through the cache so far.
qint64 fileLoads();
/// How many stores are kept at most; the least recently used go first.
inline constexpr int capacity = 4;

} // namespace chunkStoreCache

} // namespace corvane
