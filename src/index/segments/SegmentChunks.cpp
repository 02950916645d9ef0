#include "index/segments/SegmentChunks.h"

#include <set>

namespace corvane::segments {

ChunkStore organizeChunks(const DocumentList& documents)
{
    ChunkStore store;
    for (const Document& document : documents) {
        std::vector<Document>& slot = store[document.source()][document.position];
        auto same
            = std::find_if(slot.begin(), slot.end(), [&](const Document& held) { return held.id == document.id; });
        if (same != slot.end()) {
            *same = document;
        } else {
            slot.push_back(document);
        }
    }
    return store;
}

std::vector<const Document*> orderedChunks(const PositionMap& positions)
{
    std::vector<const Document*> chunks;
    for (const auto& [position, slot] : positions) {
        for (const Document& document : slot) {
            chunks.push_back(&document);
        }
    }
    return chunks;
}

qsizetype chunkCount(const PositionMap& positions)
{
    qsizetype count = 0;
    for (const auto& [position, slot] : positions) {
        count += qsizetype(slot.size());
    }
    return count;
}

QString segmentKey(const QString& source, qint64 start, qint64 end)
{
    return source + u'-' + QString::number(start) + u'-' + QString::number(end);
}

int fillMissingPositions(PositionMap& positions, const DocumentList& fetched, float score)
{
    std::set<qint64> held;
    for (const auto& [position, slot] : positions) {
        if (!slot.empty()) {
            held.insert(position);
        }
    }
    int added = 0;
    for (const Document& document : fetched) {
        if (held.contains(document.position)) {
            continue;
        }
        std::vector<Document>& slot = positions[document.position];
        if (std::any_of(slot.begin(), slot.end(), [&](const Document& d) { return d.id == document.id; })) {
            continue;
        }
        Document copy = document;
        copy.absoluteScore = score;
        slot.push_back(copy);
        ++added;
    }
    return added;
}

} // namespace corvane::segments
