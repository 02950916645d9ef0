/*
 * Takes one dictation or dropped file at a time through the phases Idle, Recording and
 * Transcribing. The first press of record checks the model, the language and the microphone, then
 * captures into a new WAV file; the second press stops the capture and hands its path to the same
 * coroutine that dropped files use. That coroutine waits for the lane and then stores either the
 * final text or the error. Closing cancels the current token, and a result that arrives for a
 * cancelled token no longer changes the state.
 */
#include "audio/TranscriptionController.h"

#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"
#include "foundation/UsageLog.h"
#include "platform/AudioCapture.h"
#include "platform/SpeechTranscription.h"
#include "platform/WaveAudio.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QUuid>

namespace corvane {

TranscriptionController::TranscriptionController(TranscriptionServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
{
    // A caller that brings no lane gets a private one, so transcribe has a lane to pass on in
    // either case.
    if (!m_services.lane) {
        m_services.lane = std::make_shared<SerialLane>();
    }
}

TranscriptionController::~TranscriptionController()
{
    close();
}

bool TranscriptionController::canTranscribe() const
{
    // modelCheck returns a problem when there is one, so a filled result means no. Recording still
    // counts as yes, because the same button must be able to stop it.
    return m_phase != Phase::Transcribing && m_services.recognizer && m_services.recognizer->isAvailable()
        && !(m_services.modelCheck && m_services.modelCheck());
}

void TranscriptionController::setPhase(Phase phase)
{
    m_phase = phase;
    Q_EMIT changed();
}

void TranscriptionController::fail(const AppError& error)
{
    m_errorText = error.message();
    // Worked out anew at each failure, so a later error of another kind turns the flag off again.
    m_languageRefused = error.domain() == speechErrorDomain && error.code() == int(SpeechError::Language);
    trackLog(QStringLiteral("Whisper.Transcribe.Error"));
    Q_EMIT changed();
}

QCoro::Task<void> TranscriptionController::toggleRecord(QString language)
{
    if (m_phase == Phase::Transcribing) {
        co_return;
    }
    if (m_phase == Phase::Recording) {
        const std::optional<QString> recorded = m_services.capture->stop();
        if (!recorded) {
            setPhase(Phase::Idle);
            fail(audioError(AudioError::Capture, QStringLiteral("The recording could not be finished.")));
            co_return;
        }
        // The language remembered at the start counts, not the argument of this second press:
        // start with "de", stop with "en", and the recording is transcribed as "de".
        auto running = transcribe(*recorded, m_recordingLanguage);
        co_await std::move(running);
        co_return;
    }

    m_errorText.clear();
    if (m_services.modelCheck) {
        if (auto problem = m_services.modelCheck()) {
            fail(*problem);
            co_return;
        }
    }
    if (auto refused = refuseLanguage(*m_services.recognizer, language)) {
        fail(*refused);
        co_return;
    }
    if (!m_services.capture->hasInputDevice()) {
        fail(audioError(AudioError::NoDevice, QStringLiteral("No microphone was found.")));
        co_return;
    }
    // The previous recording goes only after the checks above have passed, so a start they refuse
    // leaves it on disk.
    deleteRecording();
    makePrivateFolder(m_services.soundFolder);
    const QString path
        = QDir(m_services.soundFolder)
              .filePath(QStringLiteral("output-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper()
                  + QStringLiteral(".wav"));
    const Result<void> started = m_services.capture->start(path);
    if (!started) {
        fail(started.error());
        co_return;
    }
    m_recordingPath = path;
    m_recordingLanguage = language;
    // A token cancelled by close would make transcribe drop the new result, so each recording
    // begins with a fresh one.
    m_token = CancelToken();
    setPhase(Phase::Recording);
}

QCoro::Task<Result<QString>> TranscriptionController::transcribeFile(QString path, QString language)
{
    if (m_phase != Phase::Idle) {
        co_return speechError(SpeechError::Engine, QStringLiteral("A transcription is already under way."));
    }
    m_errorText.clear();
    if (m_services.modelCheck) {
        if (auto problem = m_services.modelCheck()) {
            fail(*problem);
            co_return *problem;
        }
    }
    m_token = CancelToken();
    auto running = transcribe(std::move(path), std::move(language));
    co_return co_await std::move(running);
}

QCoro::Task<Result<QString>> TranscriptionController::transcribe(QString path, QString language)
{
    setPhase(Phase::Transcribing);
    QPointer<TranscriptionController> self(this);
    // This run keeps the token it began with. A run started after close replaces m_token, and
    // testing the member would then let the old result through.
    const CancelToken token = m_token;
    auto job = transcribeOnLane(
        m_services.lane.get(), m_services.decoder, m_services.recognizer, std::move(path), std::move(language), token);
    Result<QString> text = co_await std::move(job);
    // The caller still receives the text, but the members stay untouched: the controller is gone,
    // or close has already reset it.
    if (!self || token.isCancelled()) {
        co_return text;
    }
    // Set without a signal, so that the one sent below finds the phase and the text or error in
    // agreement.
    m_phase = Phase::Idle;
    if (text) {
        print("Transcribed characters:", qint64(text.value().size()));
        m_finalText = text.value();
        Q_EMIT changed();
    } else {
        fail(text.error());
    }
    co_return text;
}

void TranscriptionController::transcriptSaved()
{
    deleteRecording();
}

void TranscriptionController::discardTranscript()
{
    deleteRecording();
    m_finalText.clear();
    m_errorText.clear();
    Q_EMIT changed();
}

void TranscriptionController::close()
{
    m_token.cancel();
    // The capture was given this path to write, so it stops before the file is removed.
    if (m_services.capture && m_services.capture->isRecording()) {
        m_services.capture->stop();
    }
    deleteRecording();
    m_phase = Phase::Idle;
    m_finalText.clear();
    m_errorText.clear();
    Q_EMIT changed();
}

void TranscriptionController::deleteRecording()
{
    // A dropped file never enters m_recordingPath, so the user's own file is not deleted here.
    // Clearing the path makes a second call do nothing.
    if (!m_recordingPath.isEmpty()) {
        QFile::remove(m_recordingPath);
        m_recordingPath.clear();
    }
}

} // namespace corvane

#include "moc_TranscriptionController.cpp"
