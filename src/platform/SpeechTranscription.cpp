#include "platform/SpeechTranscription.h"

#include "platform/AudioDecoder.h"

namespace corvane {

SpeechTranscriber::~SpeechTranscriber() = default;
SpeechRecognizer::~SpeechRecognizer() = default;

AppError speechError(SpeechError code, QString message)
{
    return AppError(speechErrorDomain, int(code), std::move(message));
}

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

RecognizingTranscriber::RecognizingTranscriber(
    std::shared_ptr<AudioDecoder> decoder, std::shared_ptr<SpeechRecognizer> recognizer)
    : m_decoder(std::move(decoder))
    , m_recognizer(std::move(recognizer))
{ }

bool RecognizingTranscriber::isAvailable() const
{
    return m_recognizer && m_recognizer->isAvailable();
}

Transcript RecognizingTranscriber::transcribe(const QString& path)
{
    if (!isAvailable()) {
        return { {}, QStringLiteral("Speech recognition is unavailable.") };
    }
    const CancelToken never;
    auto samples = m_decoder->decodeMono16k(path, never);
    if (!samples) {
        return { {}, samples.error().message() };
    }
    auto text = m_recognizer->recognize(samples.value(), QStringLiteral("auto"), never);
    if (!text) {
        return { {}, text.error().message() };
    }
    return { text.value(), {} };
}

ScriptedSpeechRecognizer::ScriptedSpeechRecognizer(Answer answer, QStringList languages, bool available)
    : m_answer(std::move(answer))
    , m_languages(std::move(languages))
    , m_available(available)
{ }

Result<QString> ScriptedSpeechRecognizer::recognize(
    std::span<const float> samples, const QString& language, const CancelToken& token)
{
    const CallProbe::Call call(m_probe);
    {
        const std::lock_guard lock(m_mutex);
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
    return m_answer(samples, language);
}

QStringList ScriptedSpeechRecognizer::languagesAsked() const
{
    const std::lock_guard lock(m_mutex);
    return m_asked;
}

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
