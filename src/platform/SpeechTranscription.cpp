#include "platform/SpeechTranscription.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <thread>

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
    {
        std::lock_guard lock(m_mutex);
        ++m_calls;
        ++m_running;
        m_mostAtOnce = std::max(m_mostAtOnce, m_running);
        if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread()) {
            m_onGuiThread = true;
        }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Transcript answer = m_answer(path);
    std::lock_guard lock(m_mutex);
    --m_running;
    return answer;
}

int ScriptedSpeechTranscriber::calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

int ScriptedSpeechTranscriber::mostAtOnce() const
{
    std::lock_guard lock(m_mutex);
    return m_mostAtOnce;
}

bool ScriptedSpeechTranscriber::calledOnGuiThread() const
{
    std::lock_guard lock(m_mutex);
    return m_onGuiThread;
}

} // namespace corvane
