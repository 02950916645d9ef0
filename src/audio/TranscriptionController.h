#pragma once

#include "audio/SerialLane.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>

#include <memory>

namespace corvane {

class AudioCapture;
class AudioDecoder;
class SpeechRecognizer;

/// What the transcription window needs from outside.
struct TranscriptionServices
{
    std::shared_ptr<SpeechRecognizer> recognizer;
    std::shared_ptr<AudioDecoder> decoder;
    std::shared_ptr<AudioCapture> capture;
    /// Shared with the files of a brain, so only one transcription runs on the model at a time.
    std::shared_ptr<SerialLane> lane;
    SpeechModelCheck modelCheck;
    /// Where recordings are kept until their transcript is saved or discarded ("SoundFiles").
    QString soundFolder;
};

/// Dictation and dropped files for the transcription window: records, transcribes and holds the
/// result. Lives on the GUI thread; the model's work runs on the lane's worker.
///
/// A failed transcription leaves `finalText` as it was and sets `errorText`; no model, no
/// microphone and an unknown language are errors the window shows, never a silent no-op.
class TranscriptionController : public QObject
{
    Q_OBJECT
public:
    enum class Phase
    {
        Idle,
        Recording,
        Transcribing
    };

    explicit TranscriptionController(TranscriptionServices services, QObject* parent = nullptr);
    ~TranscriptionController() override;

    Phase phase() const { return m_phase; }
    bool isRecording() const { return m_phase == Phase::Recording; }
    bool isTranscribing() const { return m_phase == Phase::Transcribing; }
    /// Whether a press of the record button can do anything: a model to run and nothing under way.
    bool canTranscribe() const;
    const QString& finalText() const { return m_finalText; }
    const QString& errorText() const { return m_errorText; }
    /// The error shown is the refusal of a language the engine in use does not understand: another
    /// speech model may.
    bool languageRefused() const { return m_languageRefused; }

    /// Starts recording, or stops and transcribes the recording in `language` (a two-letter code
    /// or "auto"). Ignored while a transcription runs.
    QCoro::Task<void> toggleRecord(QString language);
    /// Transcribes a dropped file; refused while recording or transcribing.
    QCoro::Task<Result<QString>> transcribeFile(QString path, QString language);

    /// The transcript was saved elsewhere: its recording goes.
    void transcriptSaved();
    /// The transcript is thrown away, with its recording.
    void discardTranscript();
    /// The window closes: the microphone stops, work under way is cancelled, the recording goes.
    void close();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<Result<QString>> transcribe(QString path, QString language);
    void setPhase(Phase phase);
    void fail(const AppError& error);
    void deleteRecording();

    TranscriptionServices m_services;
    Phase m_phase = Phase::Idle;
    QString m_finalText;
    QString m_errorText;
    bool m_languageRefused = false;
    QString m_recordingPath;
    QString m_recordingLanguage;
    CancelToken m_token;
};

} // namespace corvane
