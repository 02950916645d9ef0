#pragma once

#include "platform/CallProbe.h"

#include <QString>

#include <functional>

namespace corvane {

/// A transcript, or why there is none.
struct Transcript
{
    QString text;
    /// Empty on success.
    QString error;

    bool ok() const { return error.isEmpty(); }
};

/// Speech to text for audio and video files.
///
/// Called from worker threads; it blocks for as long as the recording takes to transcribe and must
/// never be called on the GUI thread.
class SpeechTranscriber
{
public:
    virtual ~SpeechTranscriber();
    /// Whether a speech model is there to use; when false `transcribe` is not worth calling.
    virtual bool isAvailable() const = 0;
    virtual Transcript transcribe(const QString& path) = 0;
};

/// Linux has no speech engine installed with the program yet: every answer says so.
class UnavailableSpeechTranscriber final : public SpeechTranscriber
{
public:
    bool isAvailable() const override { return false; }
    Transcript transcribe(const QString& path) override;
};

/// Test double: transcripts from a function of the path; counts calls and the most running at once.
class ScriptedSpeechTranscriber final : public SpeechTranscriber
{
public:
    using Answer = std::function<Transcript(const QString&)>;
    explicit ScriptedSpeechTranscriber(Answer answer, bool available = true);
    bool isAvailable() const override { return m_available; }
    Transcript transcribe(const QString& path) override;

    int calls() const { return m_probe.calls(); }
    int mostAtOnce() const { return m_probe.mostAtOnce(); }
    bool calledOnGuiThread() const { return m_probe.calledOnGuiThread(); }

private:
    Answer m_answer;
    bool m_available;
    CallProbe m_probe;
};

} // namespace corvane
