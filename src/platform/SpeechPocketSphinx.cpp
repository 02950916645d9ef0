/*
 * Turns recorded speech into English text with PocketSphinx, inside the process. The first
 * recognition that gets past the language and length checks loads the model, and later ones reuse
 * it under the same lock. Audio is converted to 16-bit samples and fed block by block as one
 * utterance, with a look at the cancel token before each block. Failures come back as speech
 * errors; silence comes back as empty text.
 */
#include "platform/SpeechPocketSphinx.h"

#include "foundation/DebugLog.h"
#include "platform/WaveAudio.h"

#include <QDir>
#include <QFile>

#include <pocketsphinx.h>

namespace corvane {

namespace {

// Samples handed to the engine per call: small enough to notice a cancel within a second.
constexpr std::size_t blockSamples = speechSampleRate / 2;

} // namespace

struct PocketSphinxRecognizer::Engine
{
    ps_decoder_t* decoder = nullptr;
    // The decoder stays null when loading failed, so it is freed only when there is one.
    ~Engine()
    {
        if (decoder) {
            ps_free(decoder);
        }
    }
};

PocketSphinxRecognizer::PocketSphinxRecognizer(QString modelFolder)
    : m_folder(std::move(modelFolder))
{ }

PocketSphinxRecognizer::~PocketSphinxRecognizer() = default;

QString PocketSphinxRecognizer::defaultModelFolder()
{
    return QStringLiteral("/usr/share/pocketsphinx/model/en-us");
}

// Looks for the same three parts of the model that loading passes to the decoder; one missing
// makes the engine unavailable.
bool PocketSphinxRecognizer::isAvailable() const
{
    const QDir folder(m_folder);
    return folder.exists(QStringLiteral("en-us/mdef")) && folder.exists(QStringLiteral("en-us.lm.bin"))
        && folder.exists(QStringLiteral("cmudict-en-us.dict"));
}

Result<QString> PocketSphinxRecognizer::recognize(
    std::span<const float> samples, const QString& language, const CancelToken& token)
{
    // Language and length are checked before the lock, so a refused request does not wait behind a
    // long recognition.
    if (auto refused = refuseLanguage(*this, language)) {
        return *refused;
    }
    if (qint64(samples.size()) > mostSpeechSamples) {
        return speechError(SpeechError::Engine, QStringLiteral("The recording is longer than four hours."));
    }
    // Held until return: the decoder keeps the state of one utterance, so two calls must not feed
    // it at once.
    const std::lock_guard lock(m_mutex);
    if (!m_engine) {
        if (!isAvailable()) {
            return speechError(SpeechError::Unavailable,
                QStringLiteral("The English speech model is not installed (package pocketsphinx-en-us)."));
        }
        // These byte arrays must outlive the call below, which receives bare pointers into them.
        const QByteArray hmm = QFile::encodeName(m_folder + QStringLiteral("/en-us"));
        const QByteArray lm = QFile::encodeName(m_folder + QStringLiteral("/en-us.lm.bin"));
        const QByteArray dict = QFile::encodeName(m_folder + QStringLiteral("/cmudict-en-us.dict"));
        cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", hmm.constData(), "-lm", lm.constData(),
            "-dict", dict.constData(), "-logfn", "/dev/null", nullptr);
        if (!config) {
            return speechError(
                SpeechError::Engine, QStringLiteral("The English speech model could not be configured."));
        }
        auto engine = std::make_unique<Engine>();
        engine->decoder = ps_init(config);
        // The decoder holds its own reference to the configuration, so this one is released
        // whether or not loading worked.
        cmd_ln_free_r(config);
        if (!engine->decoder) {
            return speechError(SpeechError::Engine, QStringLiteral("The English speech model could not be loaded."));
        }
        // Stored only once the decoder exists; after a failed load the next call tries again.
        m_engine = std::move(engine);
    }
    ps_decoder_t* ps = m_engine->decoder;
    const std::vector<std::int16_t> words = toPcm16(samples);
    if (ps_start_utt(ps) < 0) {
        return speechError(SpeechError::Engine, QStringLiteral("Speech recognition could not start."));
    }
    for (std::size_t at = 0; at < words.size(); at += blockSamples) {
        if (token.isCancelled()) {
            // The utterance is closed on early exits too, otherwise the next call could not start
            // one on this shared decoder.
            ps_end_utt(ps);
            return speechError(SpeechError::Cancelled, QStringLiteral("Speech recognition was cancelled."));
        }
        // The last block may be shorter: with blocks of 8000, 20000 samples go in as 8000, 8000
        // and 4000.
        const std::size_t count = std::min(blockSamples, words.size() - at);
        if (ps_process_raw(ps, words.data() + at, count, FALSE, FALSE) < 0) {
            ps_end_utt(ps);
            return speechError(SpeechError::Engine, QStringLiteral("Speech recognition failed on the audio."));
        }
    }
    if (ps_end_utt(ps) < 0) {
        return speechError(SpeechError::Engine, QStringLiteral("Speech recognition could not finish."));
    }
    // The text belongs to the decoder, so it is copied while the lock is still held. Null means no
    // words were found, which is a success with empty text.
    const char* hypothesis = ps_get_hyp(ps, nullptr);
    print("Recognised speech in samples:", qint64(samples.size()));
    return hypothesis ? QString::fromUtf8(hypothesis) : QString();
}

} // namespace corvane
