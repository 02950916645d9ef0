#pragma once

#include "platform/SpeechTranscription.h"

#include <mutex>

namespace corvane {

/// The built-in English recogniser: pocketsphinx with the en-us acoustic model, language model and
/// dictionary from the system's model folder. Loaded on first use and kept; one utterance at a time.
/// Each recording is normalised on its own, so its words never depend on what was heard before.
class PocketSphinxRecognizer final : public SpeechRecognizer
{
public:
    /// The folder holding "en-us/", "en-us.lm.bin" and "cmudict-en-us.dict".
    explicit PocketSphinxRecognizer(QString modelFolder = defaultModelFolder());
    ~PocketSphinxRecognizer() override;

    static QString defaultModelFolder();

    bool isAvailable() const override;
    QStringList languages() const override { return { QStringLiteral("en") }; }
    Result<QString> recognize(
        std::span<const float> samples, const QString& language, const CancelToken& token) override;

private:
    /// Called under the lock once a recognition was given up.
    void forgetHalfHeard();

    struct Engine;
    QString m_folder;
    std::mutex m_mutex;
    std::unique_ptr<Engine> m_engine;
};

} // namespace corvane
