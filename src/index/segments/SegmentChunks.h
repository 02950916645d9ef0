#pragma once

#include "index/document/Document.h"

#include <map>
#include <vector>

namespace corvane::segments {

/// One document's chunks by position. Several chunks may share a position (stores without
/// positions give them all the same one); a later chunk with the same id replaces an earlier one.
using PositionMap = std::map<qint64, std::vector<Document>>;
/// Every document's chunks, ordered by source path, so that every walk over them is reproducible.
using ChunkStore = std::map<QString, PositionMap>;

ChunkStore organizeChunks(const DocumentList& documents);
/// The chunks of a position map in position order (input order within a position).
std::vector<const Document*> orderedChunks(const PositionMap& positions);
qsizetype chunkCount(const PositionMap& positions);
/// "<source>-<start>-<end>".
QString segmentKey(const QString& source, qint64 start, qint64 end);
/// Adds the fetched chunks whose position the map does not hold yet; returns how many were added.
/// A chunk already present keeps its own scores.
int fillMissingPositions(PositionMap& positions, const DocumentList& fetched, float score);

} // namespace corvane::segments
