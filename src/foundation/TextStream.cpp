#include "foundation/TextStream.h"

#include "foundation/DebugLog.h"
#include "foundation/MainThread.h"

#include <coroutine>
#include <deque>
#include <mutex>
#include <optional>

namespace corvane {

namespace detail {

// The queue between a writer (any thread) and the stream's generator (the consumer's thread).
class TextChannel : public std::enable_shared_from_this<TextChannel>
{
public:
    struct Next
    {
        std::optional<QString> piece;
        std::optional<AppError> error;
    };

    void send(QString piece)
    {
        std::lock_guard lock(m_mutex);
        // Pieces racing a cancel, or arriving after the reader went away, are expected and dropped.
        if (m_cancelled || m_consumerGone) {
            return;
        }
        if (m_finished) {
            print(QStringLiteral("text stream: piece sent after the end; ignored"));
            return;
        }
        m_pieces.push_back(std::move(piece));
        wakeLocked();
    }

    void end(std::optional<AppError> error)
    {
        std::lock_guard lock(m_mutex);
        if (endedLocked()) {
            return;
        }
        m_finished = true;
        m_error = std::move(error);
        wakeLocked();
    }

    void cancel()
    {
        std::lock_guard lock(m_mutex);
        m_cancelled = true;
        wakeLocked();
    }

    // Called by the generator on the consumer's thread, before its first wait.
    void attach(QObject* anchor)
    {
        std::lock_guard lock(m_mutex);
        m_anchor = anchor;
    }

    // The generator's frame is going away (ended or destroyed mid-wait): nothing may resume it now.
    void detachConsumer()
    {
        std::lock_guard lock(m_mutex);
        m_anchor = nullptr;
        m_waiter = nullptr;
        m_consumerGone = true;
        m_pieces.clear();
    }

    bool abandoned()
    {
        std::lock_guard lock(m_mutex);
        return m_cancelled || m_consumerGone;
    }

    bool ready()
    {
        std::lock_guard lock(m_mutex);
        return readyLocked();
    }

    // False when something arrived meanwhile, so the generator goes on without suspending.
    bool park(std::coroutine_handle<> waiter)
    {
        std::lock_guard lock(m_mutex);
        if (readyLocked()) {
            return false;
        }
        m_waiter = waiter;
        return true;
    }

    Next take()
    {
        std::lock_guard lock(m_mutex);
        if (m_cancelled) {
            return {};
        }
        if (!m_pieces.empty()) {
            Next next { std::move(m_pieces.front()), std::nullopt };
            m_pieces.pop_front();
            return next;
        }
        return { std::nullopt, m_error };
    }

private:
    bool endedLocked() const { return m_finished || m_cancelled; }
    bool readyLocked() const { return m_cancelled || m_finished || !m_pieces.empty(); }

    void wakeLocked()
    {
        // Always through the consumer's event loop: a writer's call (or a cancel from a click)
        // never runs the consumer inside itself, nor on the writer's thread. Posting under the lock
        // keeps the anchor alive, as detachConsumer() takes the lock before it goes.
        if (!m_waiter || !m_anchor || m_resumePosted) {
            return;
        }
        m_resumePosted = true;
        // The writer is often a runtime's own thread: the hand-over makes what it wrote before
        // this call visible to the consumer that the call resumes.
        postToThreadOf(m_anchor, [self = shared_from_this()] { self->resumeWaiter(); });
    }

    void resumeWaiter()
    {
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(m_mutex);
            m_resumePosted = false;
            waiter = std::exchange(m_waiter, nullptr);
        }
        if (waiter) {
            waiter.resume();
        }
    }

    std::mutex m_mutex;
    std::deque<QString> m_pieces;
    std::optional<AppError> m_error;
    bool m_finished = false;
    bool m_cancelled = false;
    bool m_resumePosted = false;
    bool m_consumerGone = false;
    std::coroutine_handle<> m_waiter;
    QObject* m_anchor = nullptr;
};

// Shared by the copies of one writer; the last one out ends an unfinished stream as failed.
class TextWriterGuard
{
public:
    explicit TextWriterGuard(std::shared_ptr<TextChannel> channel)
        : channel(std::move(channel))
    { }
    ~TextWriterGuard() { channel->end(streamDroppedError()); }

    std::shared_ptr<TextChannel> channel;
};

struct TextChannelAwaiter
{
    explicit TextChannelAwaiter(std::shared_ptr<TextChannel> channel)
        : channel(std::move(channel))
    { }
    std::shared_ptr<TextChannel> channel;
    bool await_ready() const { return channel->ready(); }
    bool await_suspend(std::coroutine_handle<> handle) const { return channel->park(handle); }
    TextChannel::Next await_resume() const { return channel->take(); }
};

// Ties the channel to the generator's frame, on the consumer's thread: the anchor receives the
// resumptions and dies with the frame, and nothing resumes the frame once it is gone.
class TextChannelConsumer
{
public:
    explicit TextChannelConsumer(std::shared_ptr<TextChannel> channel)
        : m_channel(std::move(channel))
    {
        m_channel->attach(&m_anchor);
    }
    ~TextChannelConsumer() { m_channel->detachConsumer(); }
    QObject* anchor() { return &m_anchor; }

private:
    std::shared_ptr<TextChannel> m_channel;
    QObject m_anchor;
};

TextStream readTextChannel(std::shared_ptr<TextChannel> channel, CancelToken token)
{
    TextChannelConsumer consumer(channel);
    token.onCancel(consumer.anchor(), [channel] { channel->cancel(); });
    if (token.isCancelled()) {
        co_return;
    }
    while (true) {
        TextChannel::Next next = co_await TextChannelAwaiter(channel);
        if (next.piece) {
            co_yield *next.piece;
            continue;
        }
        if (next.error) {
            throw AppException(*next.error);
        }
        co_return;
    }
}

} // namespace detail

TextStreamWriter::TextStreamWriter(std::shared_ptr<detail::TextWriterGuard> guard)
    : m_guard(std::move(guard))
{ }

void TextStreamWriter::send(QString piece) const
{
    m_guard->channel->send(std::move(piece));
}

void TextStreamWriter::finish() const
{
    m_guard->channel->end(std::nullopt);
}

bool TextStreamWriter::isAbandoned() const
{
    return m_guard->channel->abandoned();
}

void TextStreamWriter::fail(AppError error) const
{
    m_guard->channel->end(std::move(error));
}

TextStreamPair openTextStream(CancelToken token)
{
    auto channel = std::make_shared<detail::TextChannel>();
    return { TextStreamWriter(std::make_shared<detail::TextWriterGuard>(channel)),
        detail::readTextChannel(channel, std::move(token)) };
}

TextStream untilCancelled(TextStream source, CancelToken token)
{
    try {
        auto it = co_await source.begin();
        while (it != source.end() && !token.isCancelled()) {
            QString piece = *it;
            co_yield piece;
            if (token.isCancelled()) {
                break;
            }
            co_await ++it;
        }
    } catch (const AppException&) {
        if (!token.isCancelled()) {
            throw;
        }
    }
}

QCoro::Task<QString> collectText(TextStream stream)
{
    QString text;
    auto it = co_await stream.begin();
    while (it != stream.end()) {
        text += *it;
        co_await ++it;
    }
    co_return text;
}

} // namespace corvane
