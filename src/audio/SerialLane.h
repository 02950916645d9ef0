#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Result.h"

#include <QCoro/QCoroTask>
#include <QFutureInterface>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class AudioDecoder;
class SpeechRecognizer;

/// Hands out turns one at a time, in the order they were asked for, so that dictation and the
/// files of a brain never load the speech model twice or run on it at once. GUI thread only.
class SerialLane
{
public:
    /// Held while the work runs; the next waiter goes when it is destroyed.
    class Turn
    {
    public:
        Turn() = default;
        explicit Turn(SerialLane* lane)
            : m_lane(lane)
        { }
        Turn(Turn&& other) noexcept
            : m_lane(std::exchange(other.m_lane, nullptr))
        { }
        Turn& operator=(Turn&& other) noexcept;
        ~Turn();

    private:
        SerialLane* m_lane = nullptr;
    };

    QCoro::Task<Turn> wait();
    bool busy() const { return m_busy; }

private:
    void release();
    bool m_busy = false;
    std::deque<QFutureInterface<void>> m_waiting;
};

/// What stands in the way of the chosen speech model, or nothing when it can run.
using SpeechModelCheck = std::function<std::optional<AppError>()>;

/// One transcription of a file: its turn on the lane, then decoding and recognition off the GUI
/// thread. The lane must outlive the task.
QCoro::Task<Result<QString>> transcribeOnLane(SerialLane* lane, std::shared_ptr<AudioDecoder> decoder,
    std::shared_ptr<SpeechRecognizer> recognizer, QString path, QString language, CancelToken token);

} // namespace corvane
