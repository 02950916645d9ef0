#pragma once

#include "foundation/AppError.h"
#include "foundation/CancelToken.h"
#include "foundation/HttpClient.h"

#include <QByteArray>
#include <QDateTime>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

namespace corvane {

/// One wait a service asked for before a request is sent again: the `wait`-th of at most `of`.
struct RateLimitWait
{
    int wait = 1;
    int of = 1;
    std::chrono::milliseconds delay { 0 };

    /// "Trying again in 20 seconds (1 of 3)".
    QString describe() const;
};

/// Told as each wait begins, on the thread that sent the request.
using RateLimitNotice = std::function<void(const RateLimitWait&)>;

/// How far a sender goes along with a service that answers "too many requests" and says when to
/// come back: at most `maxWaits` waits, none longer than `longestWait`. A service that asks for
/// more, or keeps refusing, ends the request with its refusal.
struct RateLimitPolicy
{
    int maxWaits = 3;
    std::chrono::milliseconds longestWait { std::chrono::seconds(60) };
    RateLimitNotice notice;
};

/// The delay a "Retry-After" value asks for, in whole seconds or as an HTTP date (any of the three
/// forms HTTP allows), measured from `now`; a date already past asks for none. Nothing for a
/// value that is neither.
std::optional<std::chrono::milliseconds> retryAfterDelay(const QByteArray& value, const QDateTime& now);

/// The wait a reply asks for before the same request is sent again: a "429 Too Many Requests" or
/// "503 Service Unavailable" with a readable "Retry-After". Nothing for any other reply.
std::optional<std::chrono::milliseconds> requestedWait(int status, const HttpHeaders& headers, const QDateTime& now);

/// The next wait under `policy` for a reply that asked for `asked`, after `waitsSoFar` waits;
/// nothing when the waits are used up or the service asked for longer than the policy allows.
std::optional<RateLimitWait> nextWait(
    const RateLimitPolicy& policy, std::optional<std::chrono::milliseconds> asked, int waitsSoFar);

/// Waits `delay` on this thread's event loop unless `token` is cancelled first; false when it was.
QCoro::Task<bool> sleepUnlessCancelled(std::chrono::milliseconds delay, CancelToken token);

/// What a refusal that outlasted the waits says to the user, after the service's own words.
QString rateLimitAdvice(int waitsMade, std::optional<std::chrono::milliseconds> asked);

} // namespace corvane
