#pragma once

#include "audio/SerialLane.h"

#include <QCoro/QCoroTask>

#include <memory>

namespace corvane {

class AudioDecoder;
class SpeechRecognizer;

/// The audio and video files of a brain, turned into text for indexing. Takes its turn on the lane
/// it shares with the transcription window, so files go one at a time and never touch the window's
/// state. Opens no window: background work only answers.
class FileTranscriber
{
public:
    FileTranscriber(std::shared_ptr<AudioDecoder> decoder, std::shared_ptr<SpeechRecognizer> recognizer,
        std::shared_ptr<SerialLane> lane, SpeechModelCheck modelCheck);

    /// Whether a speech model is chosen and can run; no side effect.
    bool speechModelChosen() const;
    /// The file's text in the engine's own language choice; a failure is an error, never "".
    QCoro::Task<Result<QString>> transcribeForIndexing(QString path, CancelToken token = CancelToken());

private:
    std::shared_ptr<AudioDecoder> m_decoder;
    std::shared_ptr<SpeechRecognizer> m_recognizer;
    std::shared_ptr<SerialLane> m_lane;
    SpeechModelCheck m_modelCheck;
};

} // namespace corvane
