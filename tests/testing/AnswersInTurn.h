#pragma once

#include "testing/ScriptedServer.h"

#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace corvane::test {

/// Answers the route's requests with `replies` in order, each once, and any request after them
/// with a failure: the server's own queue repeats its last answer, which would hide a request too
/// many (a retry the code should not have made).
inline void answerInTurn(
    ScriptedServer& server, const QByteArray& method, const QString& path, std::vector<ScriptedResponse> replies)
{
    auto left = std::make_shared<std::deque<ScriptedResponse>>(replies.begin(), replies.end());
    auto guard = std::make_shared<std::mutex>();
    server.respond(method, path, [left, guard](const RecordedRequest&) {
        std::lock_guard lock(*guard);
        if (left->empty()) {
            return ScriptedResponse::json(R"({"error":{"message":"One request too many"}})", 500);
        }
        ScriptedResponse next = std::move(left->front());
        left->pop_front();
        return next;
    });
}

} // namespace corvane::test
