/*
 * Joins audio decoding and speech recognition into transcripts, and wraps recognisers in one
 * another to add behaviour. A file goes through a language check, then the decoder, then the
 * recogniser, and the first failure ends the run with its message. One wrapper discards automatic
 * transcripts that seem to be in a foreign language; another lets the engine be swapped while
 * calls are running. The scripted classes answer from a given function and record how they were
 * called.
 */
#include "platform/SpeechTranscription.h"

#include "platform/AudioDecoder.h"
#include "platform/LanguageIdentifier.h"

namespace corvane {

SpeechTranscriber::~SpeechTranscriber() = default;
SpeechRecognizer::~SpeechRecognizer() = default;

namespace {

/// "English" for "en"; other codes as they are.
QString languageNames(const QStringList& codes)
{
    QStringList names;
    for (const QString& code : codes) {
        names << (code == QLatin1String("en") ? QStringLiteral("English") : code);
    }
    return names.join(QStringLiteral(", "));
}

} // namespace

AppError speechError(SpeechError code, QString message)
{
    return AppError(speechErrorDomain, int(code), std::move(message));
}

// Compares after trimming and lower-casing, so " EN" matches "en". The match is on the whole code:
// "en-US" is refused by an engine that lists just "en". Engines must therefore list their codes in
// lower case.
std::optional<AppError> refuseLanguage(const SpeechRecognizer& recognizer, const QString& language)
{
    const QString code = language.trimmed().toLower();
    if (code.isEmpty() || code == QLatin1String("auto") || recognizer.languages().contains(code)) {
        return std::nullopt;
    }
    return speechError(SpeechError::Language,
        QStringLiteral("Speech recognition here understands %1 only; the language \"%2\" is not available.")
            .arg(recognizer.languages().join(QStringLiteral(", ")), code));
}

LanguageCheckedRecognizer::LanguageCheckedRecognizer(
    std::shared_ptr<SpeechRecognizer> engine, std::shared_ptr<const LanguageIdentifier> identifier)
    : m_engine(std::move(engine))
    , m_identifier(std::move(identifier))
{ }

bool LanguageCheckedRecognizer::isAvailable() const
{
    return m_engine->isAvailable();
}

QStringList LanguageCheckedRecognizer::languages() const
{
    return m_engine->languages();
}

Result<QString> LanguageCheckedRecognizer::recognize(
    std::span<const float> samples, const QString& language, const CancelToken& token)
{
    // The engine runs first because the check judges the words it produced, not the sound.
    Result<QString> text = m_engine->recognize(samples, language, token);
    const QString chosen = language.trimmed().toLower();
    // Errors pass through unchanged, and a language named by the caller skips the check.
    if (!text || (!chosen.isEmpty() && chosen != QLatin1String("auto"))) {
        return text;
    }
    // Eleven words are kept unjudged; twelve are judged.
    if (text->split(u' ', Qt::SkipEmptyParts).size() < fewestWordsToJudge) {
        return text;
    }
    // A text whose language cannot be identified is refused too, just like one found to be in
    // another language.
    const std::optional<QString> found = m_identifier->dominantLanguage(*text);
    if (found && m_engine->languages().contains(found->toLower())) {
        return text;
    }
    return speechError(SpeechError::Language,
        QStringLiteral("The recording does not sound like %1, the only language speech recognition here "
                       "understands, so nothing was transcribed. Choose the recording's language to try anyway.")
            .arg(languageNames(m_engine->languages())));
}

RecognizingTranscriber::RecognizingTranscriber(
    std::shared_ptr<AudioDecoder> decoder, std::shared_ptr<SpeechRecognizer> recognizer)
    : m_decoder(std::move(decoder))
    , m_recognizer(std::move(recognizer))
{ }

bool RecognizingTranscriber::isAvailable() const
{
    return m_recognizer && m_recognizer->isAvailable();
}

Transcript RecognizingTranscriber::transcribe(const QString& path, const QString& language)
{
    // Also covers a null recogniser, which the lines below dereference.
    if (!isAvailable()) {
        return { {}, QStringLiteral("Speech recognition is unavailable.") };
    }
    // A language the engine cannot hear is refused before the file is read: decoding an hour of
    // recording only to refuse it would keep the user's file waiting for nothing.
    if (auto refused = refuseLanguage(*m_recognizer, language)) {
        return { {}, refused->message() };
    }
    // Transcribing offers its caller no way to cancel, so decoding and recognition get a token
    // that nobody cancels.
    const CancelToken never;
    auto samples = m_decoder->decodeMono16k(path, never);
    if (!samples) {
        return { {}, samples.error().message() };
    }
    auto text = m_recognizer->recognize(samples.value(), language, never);
    if (!text) {
        return { {}, text.error().message() };
    }
    // Empty text still counts as success, since a transcript is judged by its error alone.
    return { text.value(), {} };
}

// The current engine is copied from the member, not the moved-from parameter; this relies on the
// built-in engine being declared first.
SwitchableSpeechRecognizer::SwitchableSpeechRecognizer(std::shared_ptr<SpeechRecognizer> builtIn)
    : m_builtIn(std::move(builtIn))
    , m_current(m_builtIn)
{ }

void SwitchableSpeechRecognizer::use(std::shared_ptr<SpeechRecognizer> engine)
{
    const std::lock_guard lock(m_mutex);
    m_current = engine ? std::move(engine) : m_builtIn;
}

// Returns a shared copy, so an engine replaced meanwhile stays alive until its last user lets go.
std::shared_ptr<SpeechRecognizer> SwitchableSpeechRecognizer::current() const
{
    const std::lock_guard lock(m_mutex);
    return m_current;
}

bool SwitchableSpeechRecognizer::isAvailable() const
{
    const auto engine = current();
    return engine && engine->isAvailable();
}

QStringList SwitchableSpeechRecognizer::languages() const
{
    const auto engine = current();
    return engine ? engine->languages() : QStringList();
}

Result<QString> SwitchableSpeechRecognizer::recognize(
    std::span<const float> samples, const QString& language, const CancelToken& token)
{
    // Taken once and used without the lock: a swap need not wait for a long recognition, and this
    // call keeps its engine to the end.
    const auto engine = current();
    if (!engine) {
        return speechError(SpeechError::Unavailable, QStringLiteral("Speech recognition is unavailable."));
    }
    return engine->recognize(samples, language, token);
}

ScriptedSpeechRecognizer::ScriptedSpeechRecognizer(Answer answer, QStringList languages, bool available)
    : m_answer(std::move(answer))
    , m_languages(std::move(languages))
    , m_available(available)
{ }

Result<QString> ScriptedSpeechRecognizer::recognize(
    std::span<const float> samples, const QString& language, const CancelToken& token)
{
    // The call and its language are recorded before the checks, so refused and cancelled calls
    // count as well.
    const CallProbe::Call call(m_probe);
    {
        const std::lock_guard lock(m_mutex);
        // Kept exactly as passed, without trimming or lower-casing.
        m_asked.append(language);
    }
    if (!m_available) {
        return speechError(SpeechError::Unavailable, QStringLiteral("Speech recognition is unavailable."));
    }
    if (auto refused = refuseLanguage(*this, language)) {
        return *refused;
    }
    if (token.isCancelled()) {
        return speechError(SpeechError::Cancelled, QStringLiteral("Speech recognition was cancelled."));
    }
    // Runs outside the lock, so answers on several threads can overlap and the probe can see it.
    return m_answer(samples, language);
}

QStringList ScriptedSpeechRecognizer::languagesAsked() const
{
    const std::lock_guard lock(m_mutex);
    return m_asked;
}

Transcript UnavailableSpeechTranscriber::transcribe(const QString&, const QString&)
{
    return { {}, QStringLiteral("Speech recognition is unavailable.") };
}

ScriptedSpeechTranscriber::ScriptedSpeechTranscriber(Answer answer, bool available)
    : m_answer(std::move(answer))
    , m_available(available)
{ }

// Answers from the path alone: the language is ignored, and the function is called even when the
// double was built as unavailable.
Transcript ScriptedSpeechTranscriber::transcribe(const QString& path, const QString&)
{
    const CallProbe::Call call(m_probe);
    return m_answer(path);
}

} // namespace corvane
