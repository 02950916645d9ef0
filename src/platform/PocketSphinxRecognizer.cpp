#include "platform/PocketSphinxRecognizer.h"

#include "foundation/DebugLog.h"
#include "platform/WaveAudio.h"

#include <QDir>
#include <QFile>

#include <pocketsphinx.h>
#include <sphinxbase/cmn.h>
#include <sphinxbase/fe.h>
#include <sphinxbase/feat.h>

#include <optional>

namespace corvane {

namespace {

// Samples handed to the engine per call: small enough to notice a cancel within a second.
constexpr std::size_t blockSamples = speechSampleRate / 2;

AppError cancelledRecognition()
{
    return speechError(SpeechError::Cancelled, QStringLiteral("Speech recognition was cancelled."));
}

// The cepstral mean of a recording's own frames, as normalising the whole recording at once would
// take it (frames of negative energy left out). The front end is cheap beside the search, so this
// extra pass costs little, and it checks the token as often as the search does. Empty when no frame
// counts, the front end fails, or the token was cancelled.
std::optional<std::vector<mfcc_t>> recordingMean(
    fe_t* fe, const std::vector<std::int16_t>& words, const CancelToken& token)
{
    const int width = fe_get_output_size(fe);
    // Hours of frames would swamp a float sum.
    std::vector<double> sum(std::size_t(width), 0);
    qint64 counted = 0;
    const auto add = [&](const mfcc_t* frame) {
        if (frame[0] < 0) {
            return;
        }
        for (int i = 0; i < width; ++i) {
            sum[std::size_t(i)] += frame[i];
        }
        ++counted;
    };
    constexpr int rowsPerCall = 64;
    std::vector<mfcc_t> cells(std::size_t(rowsPerCall * width));
    std::vector<mfcc_t*> rows(rowsPerCall);
    for (int r = 0; r < rowsPerCall; ++r) {
        rows[std::size_t(r)] = cells.data() + std::size_t(r * width);
    }
    fe_start_utt(fe);
    for (std::size_t at = 0; at < words.size(); at += blockSamples) {
        if (token.isCancelled()) {
            return std::nullopt;
        }
        const std::int16_t* next = words.data() + at;
        std::size_t left = std::min(blockSamples, words.size() - at);
        while (left > 0) {
            int32 made = rowsPerCall;
            const std::size_t before = left;
            if (fe_process_frames(fe, &next, &left, rows.data(), &made, nullptr) < 0) {
                return std::nullopt;
            }
            for (int f = 0; f < made; ++f) {
                add(rows[std::size_t(f)]);
            }
            if (left == before && made == 0) {
                break; // a front end that takes nothing more would otherwise spin here
            }
        }
    }
    int32 last = 0;
    fe_end_utt(fe, cells.data(), &last);
    if (last > 0) {
        add(cells.data());
    }
    if (counted == 0) {
        return std::nullopt;
    }
    std::vector<mfcc_t> mean(sum.size());
    for (std::size_t i = 0; i < sum.size(); ++i) {
        mean[i] = mfcc_t(sum[i] / double(counted));
    }
    return mean;
}

} // namespace

struct PocketSphinxRecognizer::Engine
{
    ps_decoder_t* decoder = nullptr;
    // The model's own starting normalisation, for a recording with no frame to take a mean over.
    std::vector<mfcc_t> initialMean;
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

bool PocketSphinxRecognizer::isAvailable() const
{
    const QDir folder(m_folder);
    return folder.exists(QStringLiteral("en-us/mdef")) && folder.exists(QStringLiteral("en-us.lm.bin"))
        && folder.exists(QStringLiteral("cmudict-en-us.dict"));
}

void PocketSphinxRecognizer::forgetHalfHeard()
{
    // A recording given up halfway leaves the engine's front end and search where it stopped, and
    // the next recording would come out as other words: the next one starts on a fresh engine.
    m_engine.reset();
}

Result<QString> PocketSphinxRecognizer::recognize(
    std::span<const float> samples, const QString& language, const CancelToken& token)
{
    if (auto refused = refuseLanguage(*this, language)) {
        return *refused;
    }
    if (qint64(samples.size()) > mostSpeechSamples) {
        return speechError(SpeechError::Engine, QStringLiteral("The recording is longer than four hours."));
    }
    const std::lock_guard lock(m_mutex);
    if (!m_engine) {
        if (!isAvailable()) {
            return speechError(SpeechError::Unavailable,
                QStringLiteral("The English speech model is not installed (package pocketsphinx-en-us)."));
        }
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
        cmd_ln_free_r(config);
        if (!engine->decoder) {
            return speechError(SpeechError::Engine, QStringLiteral("The English speech model could not be loaded."));
        }
        feat_t* feat = ps_get_feat(engine->decoder);
        engine->initialMean.resize(std::size_t(feat->cmn_struct->veclen));
        cmn_live_get(feat->cmn_struct, engine->initialMean.data());
        m_engine = std::move(engine);
    }
    ps_decoder_t* ps = m_engine->decoder;
    const std::vector<std::int16_t> words = toPcm16(samples);
    // The decoder's normalisation is a running estimate that would otherwise carry over from the
    // previous recording, so the same file would come out as different words depending on what was
    // heard before. Starting from this recording's own mean makes the words depend on it alone.
    const std::optional<std::vector<mfcc_t>> own = recordingMean(ps_get_fe(ps), words, token);
    if (token.isCancelled()) {
        forgetHalfHeard();
        return cancelledRecognition();
    }
    cmn_live_set(ps_get_feat(ps)->cmn_struct, own ? own->data() : m_engine->initialMean.data());
    if (ps_start_utt(ps) < 0) {
        return speechError(SpeechError::Engine, QStringLiteral("Speech recognition could not start."));
    }
    for (std::size_t at = 0; at < words.size(); at += blockSamples) {
        if (token.isCancelled()) {
            ps_end_utt(ps);
            forgetHalfHeard();
            return cancelledRecognition();
        }
        const std::size_t count = std::min(blockSamples, words.size() - at);
        if (ps_process_raw(ps, words.data() + at, count, FALSE, FALSE) < 0) {
            ps_end_utt(ps);
            return speechError(SpeechError::Engine, QStringLiteral("Speech recognition failed on the audio."));
        }
    }
    if (ps_end_utt(ps) < 0) {
        return speechError(SpeechError::Engine, QStringLiteral("Speech recognition could not finish."));
    }
    const char* hypothesis = ps_get_hyp(ps, nullptr);
    print("Recognised speech in samples:", qint64(samples.size()));
    return hypothesis ? QString::fromUtf8(hypothesis) : QString();
}

} // namespace corvane
