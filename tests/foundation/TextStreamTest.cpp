#include "foundation/TextStream.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>

#include <optional>

namespace corvane {
namespace text_stream_test {

using async_test::runOnOtherThread;
using async_test::waitForOutcome;

const AppError backendError(QStringLiteral("openai"), 500, QStringLiteral("server error"));

// Reads a stream piece by piece, keeping what arrived before a failure. `cancelAfter` pieces in,
// it cancels `token`, as a Stop button would.
struct Reading
{
    QStringList pieces;
    std::optional<AppError> error;
};

QCoro::Task<Reading> read(TextStream stream, CancelToken token, int cancelAfter)
{
    Reading reading;
    try {
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            reading.pieces << *it;
            if (reading.pieces.size() == cancelAfter) {
                token.cancel();
            }
            co_await ++it;
        }
    } catch (const AppException& e) {
        reading.error = e.error();
    }
    co_return reading;
}

Reading readAll(TextStream stream, CancelToken token = CancelToken(), int cancelAfter = -1)
{
    return QCoro::waitFor(read(std::move(stream), std::move(token), cancelAfter));
}

TEST(TextStreamTest, PiecesFromAWorkerArriveInOrder)
{
    auto [writer, stream] = openTextStream();
    runOnOtherThread([writer] {
        writer.send(QStringLiteral("Hel"));
        writer.send(QStringLiteral("lo"));
        writer.finish();
        writer.send(QStringLiteral("ignored after the end"));
    });
    EXPECT_EQ(QCoro::waitFor(collectText(std::move(stream))), QStringLiteral("Hello"));
}

TEST(TextStreamTest, FailureEndsTheStreamAsAnErrorAfterThePiecesBeforeIt)
{
    auto [writer, stream] = openTextStream();
    writer.send(QStringLiteral("partial"));
    writer.fail(backendError);
    writer.send(QStringLiteral("never"));

    const Reading reading = readAll(std::move(stream));
    EXPECT_EQ(reading.pieces, QStringList { QStringLiteral("partial") });
    EXPECT_EQ(reading.error, backendError);
}

TEST(TextStreamTest, WriterDroppedWithoutFinishingFailsTheStream)
{
    TextStream stream;
    {
        auto pair = openTextStream();
        pair.writer.send(QStringLiteral("a"));
        stream = std::move(pair.stream);
    }
    const Reading reading = readAll(std::move(stream));
    EXPECT_EQ(reading.pieces, QStringList { QStringLiteral("a") });
    EXPECT_EQ(reading.error, streamDroppedError());
}

TEST(TextStreamTest, CancelWhileWaitingEndsNormallyWithThePartialText)
{
    CancelToken token;
    auto [writer, stream] = openTextStream(token);
    writer.send(QStringLiteral("one "));
    writer.send(QStringLiteral("two"));
    auto reading = read(std::move(stream), token, -1);
    // The reader now waits for more; the user stops, then the aborted backend reports a failure.
    token.cancel();
    writer.send(QStringLiteral(" three"));
    writer.fail(backendError);

    const Reading result = QCoro::waitFor(reading);
    EXPECT_EQ(result.pieces, QStringList({ QStringLiteral("one "), QStringLiteral("two") }));
    EXPECT_FALSE(result.error.has_value());
}

TEST(TextStreamTest, PiecesQueuedBeforeTheCancelAreNotDelivered)
{
    CancelToken token;
    auto [writer, stream] = openTextStream(token);
    writer.send(QStringLiteral("one"));
    writer.send(QStringLiteral("two"));
    writer.send(QStringLiteral("three"));

    const Reading reading = readAll(std::move(stream), token, 1);
    EXPECT_EQ(reading.pieces, QStringList { QStringLiteral("one") });
    EXPECT_FALSE(reading.error.has_value());
}

TEST(TextStreamTest, StreamOpenedWithACancelledTokenIsEmpty)
{
    CancelToken token;
    token.cancel();
    auto [writer, stream] = openTextStream(token);
    writer.send(QStringLiteral("x"));
    EXPECT_EQ(QCoro::waitFor(collectText(std::move(stream))), QString());
}

QCoro::Task<QString> readFirstPieceOnly(TextStream stream)
{
    auto it = co_await stream.begin();
    co_return it != stream.end() ? *it : QString();
}

TEST(TextStreamTest, ReaderThatStopsEarlyLeavesTheWriterWorking)
{
    auto [writer, stream] = openTextStream();
    writer.send(QStringLiteral("first"));
    writer.send(QStringLiteral("second"));
    EXPECT_EQ(QCoro::waitFor(readFirstPieceOnly(std::move(stream))), QStringLiteral("first"));

    // The stream is gone with the reader; its writer goes on without effect or failure.
    writer.send(QStringLiteral("third"));
    writer.finish();
    QCoreApplication::processEvents();
}

// A producer written as a generator that may fail after `failAfter` pieces.
TextStream countTo(int count, int failAfter)
{
    for (int i = 1; i <= count; ++i) {
        if (i - 1 == failAfter) {
            throw AppException(backendError);
        }
        co_yield QString::number(i);
    }
}

TEST(UntilCancelledTest, PassesAStreamOnAndItsFailuresUntilCancelled)
{
    struct Case
    {
        const char* name;
        int failAfter;
        int cancelAfter;
        QStringList pieces;
        std::optional<AppError> error;
    };
    const QStringList all { QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4") };
    const Case cases[] = {
        { "runs to its end", -1, -1, all, std::nullopt },
        { "fails midway", 2, -1, all.mid(0, 2), backendError },
        { "cancelled midway", -1, 2, all.mid(0, 2), std::nullopt },
        { "fails right after the cancel", 2, 2, all.mid(0, 2), std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CancelToken token;
        const Reading reading = readAll(untilCancelled(countTo(4, c.failAfter), token), token, c.cancelAfter);
        EXPECT_EQ(reading.pieces, c.pieces);
        EXPECT_EQ(reading.error, c.error);
    }
}

TEST(CollectTextTest, RethrowsTheStreamsFailure)
{
    const auto outcome = waitForOutcome(collectText(countTo(3, 1)));
    EXPECT_EQ(outcome.appError(), backendError);
}

} // namespace text_stream_test
} // namespace corvane
