#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Result.h"
#include "platform/CallProbe.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>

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
    /// `language` is the code the user chose for audio ("de"), "auto" to let the engine judge; a
    /// language the engine does not understand is refused with the engine's words.
    virtual Transcript transcribe(const QString& path, const QString& language = QStringLiteral("auto")) = 0;
};

/// Linux has no speech engine installed with the program yet: every answer says so.
class UnavailableSpeechTranscriber final : public SpeechTranscriber
{
public:
    bool isAvailable() const override { return false; }
    Transcript transcribe(const QString& path, const QString& language = QStringLiteral("auto")) override;
};

/// Errors of speech recognition (domain "speech").
inline const QString speechErrorDomain = QStringLiteral("speech");
enum class SpeechError
{
    Unavailable = 1,
    Language = 2,
    Engine = 3,
    Cancelled = 4,
    NoModel = 5,
};
AppError speechError(SpeechError code, QString message);

/// Recognises speech in mono 16 kHz float samples. One instance holds one loaded model and runs one
/// recognition at a time (callers on other threads wait their turn). Blocking: worker threads only.
class SpeechRecognizer
{
public:
    virtual ~SpeechRecognizer();
    virtual bool isAvailable() const = 0;
    /// Two-letter codes the model understands.
    virtual QStringList languages() const = 0;
    /// "auto" and "" leave the language to the engine; a code outside `languages()` is refused.
    /// No speech found is an empty text, never an error; a failed run is an error, never text.
    virtual Result<QString> recognize(std::span<const float> samples, const QString& language, const CancelToken& token)
        = 0;
};

/// The refusal for a language the recogniser does not have, or nothing when it has it.
std::optional<AppError> refuseLanguage(const SpeechRecognizer& recognizer, const QString& language);

class AudioDecoder;

/// A file's speech through a decoder and a recogniser, in the engine's automatic language: what the
/// parsers use for the audio and video files of a brain.
class RecognizingTranscriber final : public SpeechTranscriber
{
public:
    RecognizingTranscriber(std::shared_ptr<AudioDecoder> decoder, std::shared_ptr<SpeechRecognizer> recognizer);
    bool isAvailable() const override;
    Transcript transcribe(const QString& path, const QString& language = QStringLiteral("auto")) override;

private:
    std::shared_ptr<AudioDecoder> m_decoder;
    std::shared_ptr<SpeechRecognizer> m_recognizer;
};

class LanguageIdentifier;

/// An engine that understands only some languages, guarded for "auto" and "": it turns speech of
/// any other language into words of its own, which would then be read and indexed as if spoken.
/// A transcript long enough to judge is kept only when language identification finds one of the
/// engine's languages in it; otherwise the result is a `SpeechError::Language` failure. A language
/// the user chose is trusted as chosen. Safe from any thread, like the engine.
class LanguageCheckedRecognizer final : public SpeechRecognizer
{
public:
    /// Transcripts with fewer words are too short to judge and are kept.
    static constexpr int fewestWordsToJudge = 12;

    LanguageCheckedRecognizer(
        std::shared_ptr<SpeechRecognizer> engine, std::shared_ptr<const LanguageIdentifier> identifier);
    bool isAvailable() const override;
    QStringList languages() const override;
    Result<QString> recognize(
        std::span<const float> samples, const QString& language, const CancelToken& token) override;

private:
    std::shared_ptr<SpeechRecognizer> m_engine;
    std::shared_ptr<const LanguageIdentifier> m_identifier;
};

/// The engine every road of speech uses (dictation, dropped files, the audio files of a brain): the
/// chosen model's engine, or the built-in one until another is put in its place. The swap is safe
/// from any thread; a recognition that has begun finishes on the engine it began with.
class SwitchableSpeechRecognizer final : public SpeechRecognizer
{
public:
    explicit SwitchableSpeechRecognizer(std::shared_ptr<SpeechRecognizer> builtIn);
    /// Puts `engine` in place; none returns to the built-in engine.
    void use(std::shared_ptr<SpeechRecognizer> engine);
    std::shared_ptr<SpeechRecognizer> current() const;
    const std::shared_ptr<SpeechRecognizer>& builtIn() const { return m_builtIn; }

    bool isAvailable() const override;
    QStringList languages() const override;
    Result<QString> recognize(
        std::span<const float> samples, const QString& language, const CancelToken& token) override;

private:
    std::shared_ptr<SpeechRecognizer> m_builtIn;
    mutable std::mutex m_mutex;
    std::shared_ptr<SpeechRecognizer> m_current;
};

/// Test double: answers from a function of the samples and language; counts calls and the most
/// running at once.
class ScriptedSpeechRecognizer final : public SpeechRecognizer
{
public:
    using Answer = std::function<Result<QString>(std::span<const float>, const QString&)>;
    explicit ScriptedSpeechRecognizer(
        Answer answer, QStringList languages = { QStringLiteral("en") }, bool available = true);
    bool isAvailable() const override { return m_available; }
    QStringList languages() const override { return m_languages; }
    Result<QString> recognize(
        std::span<const float> samples, const QString& language, const CancelToken& token) override;

    int calls() const { return m_probe.calls(); }
    int mostAtOnce() const { return m_probe.mostAtOnce(); }
    bool calledOnGuiThread() const { return m_probe.calledOnGuiThread(); }
    /// The language of each call, in order.
    QStringList languagesAsked() const;

private:
    Answer m_answer;
    QStringList m_languages;
    bool m_available;
    CallProbe m_probe;
    mutable std::mutex m_mutex;
    QStringList m_asked;
};

/// Test double: transcripts from a function of the path; counts calls and the most running at once.
class ScriptedSpeechTranscriber final : public SpeechTranscriber
{
public:
    using Answer = std::function<Transcript(const QString&)>;
    explicit ScriptedSpeechTranscriber(Answer answer, bool available = true);
    bool isAvailable() const override { return m_available; }
    Transcript transcribe(const QString& path, const QString& language = QStringLiteral("auto")) override;

    int calls() const { return m_probe.calls(); }
    int mostAtOnce() const { return m_probe.mostAtOnce(); }
    bool calledOnGuiThread() const { return m_probe.calledOnGuiThread(); }

private:
    Answer m_answer;
    bool m_available;
    CallProbe m_probe;
};

} // namespace corvane
