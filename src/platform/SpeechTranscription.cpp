#include "platform/SpeechTranscription.h"

namespace corvane {

SpeechTranscriber::~SpeechTranscriber() = default;

Transcript UnavailableSpeechTranscriber::transcribe(const QString&)
{
    return { {}, QStringLiteral("Speech recognition is unavailable.") };
}

ScriptedSpeechTranscriber::ScriptedSpeechTranscriber(Answer answer, bool available)
    : m_answer(std::move(answer))
    , m_available(available)
{ }

Transcript ScriptedSpeechTranscriber::transcribe(const QString& path)
{
    const CallProbe::Call call(m_probe);
    return m_answer(path);
}

} // namespace corvane
