#pragma once

#include "platform/SpeechTranscription.h"

#include <mutex>

namespace corvane {

/// Speech in any of whisper's languages, from one whisper model file on this computer (the ggml
/// format of whisper.cpp), run on the processor. The model is loaded on first use and kept; one
/// recognition at a time. "auto" and "" let the model judge the language from the audio; the
/// language it heard (or was told) is kept for the caller to read.
class WhisperRecognizer final : public SpeechRecognizer
{
public:
    /// `threads` 0 follows the processors this computer has (`threadsFor`).
    explicit WhisperRecognizer(QString modelPath, int threads = 0);
    ~WhisperRecognizer() override;

    /// Whether this processor runs the engine's vector code (AVX2 with FMA and F16C on x86-64).
    static bool processorRunsEngine();
    /// Threads for one recognition on a processor with `logicalProcessors`: two are left to the
    /// rest of the desktop, at most eight are used, at least one.
    static int threadsFor(int logicalProcessors);
    /// Every language code whisper knows, in its own order.
    static QStringList allLanguages();

    QString modelPath() const { return m_path; }
    /// The model file is there and the processor can run it; says nothing of the file's contents.
    bool isAvailable() const override;
    /// Every whisper language until the model is loaded; then only English for an English-only model.
    QStringList languages() const override;
    Result<QString> recognize(
        std::span<const float> samples, const QString& language, const CancelToken& token) override;

    /// The language code of the last recognition that ran: the one chosen, or the one detected.
    QString lastLanguage() const;

private:
    struct Engine;
    QString m_path;
    int m_threads;
    mutable std::mutex m_mutex;
    std::unique_ptr<Engine> m_engine;
    QString m_lastLanguage;
    bool m_englishOnly = false;
};

} // namespace corvane
