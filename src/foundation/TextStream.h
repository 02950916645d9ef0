#pragma once

#include "foundation/AppError.h"
#include "foundation/CancelToken.h"

#include <QString>

#include <QCoro/QCoroAsyncGenerator>
#include <QCoro/QCoroTask>

#include <memory>
#include <utility>

namespace corvane {

/// A stream of text pieces (an answer as it arrives).
///
/// The convention every producer and consumer follows:
/// - A failure ends the stream by throwing an `AppException` at the consumer's next await; it never
///   arrives as a piece of text.
/// - A cancelled stream ends normally with what it delivered so far, so a stopped answer keeps its
///   partial text. Failures caused by the cancellation (an aborted reply) are not reported.
/// - A generator runs nothing until it is first awaited. Work that must happen before the first
///   piece (building and checking a request) is done by a task that returns the stream,
///   `QCoro::Task<TextStream>`, so its failures surface at that task's await.
using TextStream = QCoro::AsyncGenerator<QString>;

/// The error a stream ends with when its writer is dropped without finishing it.
inline constexpr int streamDroppedErrorCode = 1;
inline AppError streamDroppedError()
{
    return AppError(QStringLiteral("stream"), streamDroppedErrorCode, QStringLiteral("The answer ended unexpectedly."));
}

namespace detail {
class TextChannel;
class TextWriterGuard;
} // namespace detail

/// The producing end of a stream, for producers that deliver pieces through callbacks (network
/// readers, plug-ins). Copies share one stream; every member is safe from any thread. Calls after
/// the stream has ended are ignored. When the last copy is destroyed before `finish()` or
/// `fail()`, the stream fails with `streamDroppedError()` rather than waiting forever.
class TextStreamWriter
{
public:
    void send(QString piece) const;
    void finish() const;
    void fail(AppError error) const;
    /// Nobody reads the stream any more (its reader was cancelled or went away): a producer that
    /// can stop its work early should.
    bool isAbandoned() const;

    /// Made by `openTextStream`.
    explicit TextStreamWriter(std::shared_ptr<detail::TextWriterGuard> guard);

private:
    std::shared_ptr<detail::TextWriterGuard> m_guard;
};

struct TextStreamPair
{
    TextStreamWriter writer;
    TextStream stream;
};

/// A stream fed by a writer. The consumer resumes on its own thread, through its event loop.
/// Cancelling `token` ends the stream at once (pieces not yet delivered are dropped).
TextStreamPair openTextStream(CancelToken token = CancelToken());

/// Passes `source` on until `token` is cancelled, then ends normally, also when the source fails
/// after the cancellation. It cannot interrupt a wait inside `source`: for an immediate stop the
/// source must honour the token itself (as `openTextStream` and network streams do).
TextStream untilCancelled(TextStream source, CancelToken token);

/// The pieces joined. A failure of the stream is rethrown (the partial text is then lost; iterate
/// the stream directly to keep it).
QCoro::Task<QString> collectText(TextStream stream);

} // namespace corvane
