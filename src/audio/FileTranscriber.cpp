/*
 * Turns an audio file into text for indexing by handing the decoder, recogniser and path to
 * transcribeOnLane. The model check and the recogniser's availability come first, and a failure of
 * either ends the call with an error before a job is made.
 */
#include "audio/FileTranscriber.h"

#include "platform/SpeechTranscription.h"

namespace corvane {

FileTranscriber::FileTranscriber(std::shared_ptr<AudioDecoder> decoder, std::shared_ptr<SpeechRecognizer> recognizer,
    std::shared_ptr<SerialLane> lane, SpeechModelCheck modelCheck)
    : m_decoder(std::move(decoder))
    , m_recognizer(std::move(recognizer))
    , m_lane(std::move(lane))
    , m_modelCheck(std::move(modelCheck))
{ }

// m_modelCheck returns a problem or nothing; when no check is set, the recogniser alone decides.
bool FileTranscriber::speechModelChosen() const
{
    return m_recognizer && m_recognizer->isAvailable() && !(m_modelCheck && m_modelCheck());
}

QCoro::Task<Result<QString>> FileTranscriber::transcribeForIndexing(QString path, CancelToken token)
{
    // Runs before the availability test, so the check's own problem is the one reported when both
    // fail.
    if (m_modelCheck) {
        if (auto problem = m_modelCheck()) {
            co_return *problem;
        }
    }
    if (!m_recognizer || !m_recognizer->isAvailable()) {
        co_return speechError(SpeechError::Unavailable, QStringLiteral("Speech recognition is unavailable."));
    }
    auto job = transcribeOnLane(
        m_lane.get(), m_decoder, m_recognizer, std::move(path), QStringLiteral("auto"), std::move(token));
    co_return co_await std::move(job);
}

} // namespace corvane
