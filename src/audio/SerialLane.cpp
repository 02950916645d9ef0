/*
 * Queues speech work so that one job holds the lane at a time. wait() gives out a Turn at once
 * when the lane is idle, else parks the caller on a future; destroying or overwriting a Turn calls
 * release(), which wakes the longest waiter. transcribeOnLane() keeps its Turn through decoding
 * and recognition.
 */
#include "audio/SerialLane.h"

#include "foundation/Tasks.h"
#include "platform/AudioDecoder.h"
#include "platform/SpeechTranscription.h"

#include <QCoro/QCoroFuture>

namespace corvane {

SerialLane::Turn& SerialLane::Turn::operator=(Turn&& other) noexcept
{
    if (this != &other) {
        if (m_lane) {
            m_lane->release();
        }
        m_lane = std::exchange(other.m_lane, nullptr);
    }
    return *this;
}

SerialLane::Turn::~Turn()
{
    if (m_lane) {
        m_lane->release();
    }
}

QCoro::Task<SerialLane::Turn> SerialLane::wait()
{
    if (!m_busy) {
        m_busy = true;
        co_return Turn(this);
    }
    QFutureInterface<void> ticket;
    ticket.reportStarted();
    m_waiting.push_back(ticket);
    QFuture<void> called = ticket.future();
    co_await called;
    // The lane stayed busy when it handed this waiter its turn.
    co_return Turn(this);
}

void SerialLane::release()
{
    if (m_waiting.empty()) {
        m_busy = false;
        return;
    }
    // m_busy stays true across the handover, so a wait() called before the woken task resumes
    // queues up instead of taking the lane too.
    QFutureInterface<void> next = m_waiting.front();
    m_waiting.pop_front();
    next.reportFinished();
}

QCoro::Task<Result<QString>> transcribeOnLane(SerialLane* lane, std::shared_ptr<AudioDecoder> decoder,
    std::shared_ptr<SpeechRecognizer> recognizer, QString path, QString language, CancelToken token)
{
    if (auto refused = refuseLanguage(*recognizer, language)) {
        co_return *refused;
    }
    auto waiting = lane->wait();
    const SerialLane::Turn turn = co_await std::move(waiting);
    // A cancel during the wait ends here before any decoding; leaving destroys the Turn, which
    // passes the lane on.
    if (token.isCancelled()) {
        co_return speechError(SpeechError::Cancelled, QStringLiteral("Speech recognition was cancelled."));
    }
    auto work = offload([decoder, recognizer, path, language, token]() -> Result<QString> {
        auto samples = decoder->decodeMono16k(path, token);
        if (!samples) {
            return samples.error();
        }
        return recognizer->recognize(samples.value(), language, token);
    });
    co_return co_await std::move(work);
}

} // namespace corvane
