#pragma once

#include "testing/ScriptedServer.h"

#include <QByteArray>

#include <atomic>
#include <memory>

namespace corvane::test {

/// A file served as a download host serves it: whole with its length, or, when `honoursRange`,
/// from the byte a "Range: bytes=N-" request names, as 206 with its "Content-Range". The first
/// `cuts` answers drop the connection half-way through their body (their whole length announced,
/// so the cut is seen), which leaves a download to continue.
struct ServedFile
{
    QByteArray bytes;
    bool honoursRange = true;
    int cuts = 0;

    ScriptedServer::Responder responder() const
    {
        return [bytes = bytes, honours = honoursRange, left = std::make_shared<std::atomic<int>>(cuts)](
                   const RecordedRequest& request) {
            qint64 from = 0;
            const QByteArray range = request.header("Range");
            if (range.startsWith("bytes=") && range.endsWith('-')) {
                from = range.mid(6, range.size() - 7).toLongLong();
            }
            ScriptedResponse response;
            response.headers = { { "Content-Type", "application/octet-stream" } };
            QByteArray body = bytes;
            if (honours && from > 0) {
                if (from >= bytes.size()) {
                    response.status = 416;
                    response.body = "range not satisfiable";
                    return response;
                }
                response.status = 206;
                response.headers.push_back({ "Content-Range",
                    "bytes " + QByteArray::number(from) + '-' + QByteArray::number(bytes.size() - 1) + '/'
                        + QByteArray::number(bytes.size()) });
                body = bytes.mid(from);
            }
            response.headers.push_back({ "Content-Length", QByteArray::number(body.size()) });
            if (left->fetch_sub(1) > 0) {
                response.chunks = { ScriptedChunk { body.left(body.size() / 2) } };
                response.cutAfterChunks = true;
            } else {
                response.body = body;
            }
            return response;
        };
    }
};

} // namespace corvane::test
