#pragma once

#include "foundation/AppError.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"
#include "foundation/Timeout.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class BaseAIProvider;

inline const QString ragErrorDomain = QStringLiteral("RAG");

enum class RagError : int
{
    Cancelled = 1,
    /// The brain's index files are not in its folder.
    BrainMissing = 2,
    /// The brain is being indexed, or another indexing run holds the store.
    BrainBusy = 3,
    /// The brain's files lie in cloud storage and are not readable here yet.
    BrainNotAccessible = 4,
    /// The model's reply could not be used.
    UnusableReply = 5,
};

AppError ragError(RagError code);
bool isRagError(const AppError& error, RagError code);
/// Whether an exception is the user's cancellation (ours, or the HTTP client's).
bool isCancellation(std::exception_ptr failure);

/// Makes a fresh provider with an empty history for a model choice: the provider factory in the
/// program, an adapter aimed at the scripted server in tests.
using ProviderSource = std::function<QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>>(
    ModelPreference preference, QString systemPrompt, double temperature)>;

/// How long one model call of the pipeline may take before it counts as failed.
inline constexpr std::chrono::milliseconds modelCallLimit { std::chrono::seconds(30) };

/// Awaits `task` until it ends, `limit` runs out (throws `timeoutError()`) or `token` is cancelled
/// (throws the cancellation error), whichever comes first. On a lost race the task is left to
/// finish on its own and its outcome is dropped. A time-out leaves `token` alone: one slow step
/// must not stop the whole request the token belongs to. Must be awaited on the thread whose event
/// loop completes `task`.
template<typename T> QCoro::Task<T> guarded(QCoro::Task<T> task, std::chrono::milliseconds limit, CancelToken token)
{
    if (token.isCancelled()) {
        throw AppException(ragError(RagError::Cancelled));
    }
    auto racing = detail::runTimedRace(std::move(task), limit, std::optional<CancelToken>(token));
    std::shared_ptr<detail::TimeoutRace<T>> race = co_await std::move(racing);
    if (race->stopped) {
        throw AppException(ragError(RagError::Cancelled));
    }
    if (race->timedOut) {
        throw AppException(timeoutError());
    }
    co_return detail::raceOutcome(*race);
}

/// One prompt on a provider, bounded by `limit` and `token`. Throws as `guarded` does, and every
/// failure of the provider as `AppException`.
QCoro::Task<QString> sendPrompt(
    std::shared_ptr<BaseAIProvider> provider, QString prompt, std::chrono::milliseconds limit, CancelToken token);

/// The first `count` characters, never ending inside a surrogate pair.
QString leftChars(const QString& text, qsizetype count);

/// `text` split on single blanks with the empty pieces dropped: the pipeline's word count.
qsizetype wordCount(const QString& text);

} // namespace corvane
