#include "platform/WhisperRecognizer.h"

#include "foundation/DebugLog.h"
#include "platform/WaveAudio.h"

#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <whisper.h>

#include <algorithm>
#include <thread>

namespace corvane {

namespace {

// The engine's own lines name the model file's path and the user's words: none of it is logged.
void dropWhisperLog(ggml_log_level, const char*, void*)
{ }

bool whisperRunWasCancelled(void* data)
{
    return static_cast<const CancelToken*>(data)->isCancelled();
}

bool whisperEncoderMayStart(whisper_context*, whisper_state*, void* data)
{
    return !static_cast<const CancelToken*>(data)->isCancelled();
}

AppError whisperCancelled()
{
    return speechError(SpeechError::Cancelled, QStringLiteral("Speech recognition was cancelled."));
}

AppError notAWhisperModel()
{
    return speechError(SpeechError::Engine,
        QStringLiteral("The speech model could not be loaded: the file is damaged or not a whisper model."));
}

// The engine trusts the numbers at the head of a model file and stops the whole program on some
// that no published model has (a vocabulary too small for its own special tokens, a spectrum of
// another width). Such a file is refused here, before the engine sees it: the published models
// all share these context sizes and bands, and differ only in width, depth and vocabulary.
bool whisperHeaderIsSound(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QByteArray head = file.read(14 * 4);
    if (head.size() < 14 * 4) {
        return false;
    }
    const auto field = [&head](int index) {
        return qFromLittleEndian<qint32>(head.constData() + index * 4);
    };
    const qint32 vocabulary = field(1), audioContext = field(2), audioState = field(3), audioHeads = field(4),
                 audioLayers = field(5), textContext = field(6), textState = field(7), textHeads = field(8),
                 textLayers = field(9), mels = field(10), ftype = field(11), filterMels = field(12),
                 filterBins = field(13);
    const auto soundStack = [](qint32 state, qint32 heads, qint32 layers) {
        return state > 0 && state <= 8192 && heads > 0 && state % heads == 0 && layers > 0 && layers <= 64;
    };
    return quint32(field(0)) == 0x67676d6cu && vocabulary >= 51864 && vocabulary <= 51866 && audioContext == 1500
        && textContext == 448 && audioState == textState && soundStack(audioState, audioHeads, audioLayers)
        && soundStack(textState, textHeads, textLayers) && (mels == 80 || mels == 128) && filterMels == mels
        && filterBins == 201 && ftype >= 0 && ftype % 1000 <= 20;
}

} // namespace

struct WhisperRecognizer::Engine
{
    whisper_context* context = nullptr;
    ~Engine()
    {
        if (context) {
            whisper_free(context);
        }
    }
};

WhisperRecognizer::WhisperRecognizer(QString modelPath, int threads)
    : m_path(std::move(modelPath))
    , m_threads(threads > 0 ? threads : threadsFor(int(std::thread::hardware_concurrency())))
{ }

WhisperRecognizer::~WhisperRecognizer() = default;

bool WhisperRecognizer::processorRunsEngine()
{
#if defined(__x86_64__)
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma") && __builtin_cpu_supports("f16c");
#else
    return true;
#endif
}

int WhisperRecognizer::threadsFor(int logicalProcessors)
{
    return std::min(8, std::max(1, logicalProcessors - 2));
}

QStringList WhisperRecognizer::allLanguages()
{
    QStringList codes;
    for (int id = 0; id <= whisper_lang_max_id(); ++id) {
        if (const char* code = whisper_lang_str(id)) {
            codes << QString::fromLatin1(code);
        }
    }
    return codes;
}

bool WhisperRecognizer::isAvailable() const
{
    return processorRunsEngine() && QFileInfo(m_path).isFile();
}

QStringList WhisperRecognizer::languages() const
{
    const std::lock_guard lock(m_mutex);
    return m_englishOnly ? QStringList { QStringLiteral("en") } : allLanguages();
}

QString WhisperRecognizer::lastLanguage() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastLanguage;
}

Result<QString> WhisperRecognizer::recognize(
    std::span<const float> samples, const QString& language, const CancelToken& token)
{
    if (auto refused = refuseLanguage(*this, language)) {
        return *refused;
    }
    if (qint64(samples.size()) > mostSpeechSamples) {
        return speechError(SpeechError::Engine, QStringLiteral("The recording is longer than four hours."));
    }
    if (!processorRunsEngine()) {
        return speechError(SpeechError::Unavailable,
            QStringLiteral("This processor lacks the instructions the speech engine needs (AVX2, FMA and F16C)."));
    }
    std::unique_lock lock(m_mutex);
    if (!m_engine) {
        if (!QFileInfo(m_path).isFile()) {
            return speechError(SpeechError::NoModel, QStringLiteral("The speech model file is not on this computer."));
        }
        if (!whisperHeaderIsSound(m_path)) {
            print("Not a whisper model file");
            return notAWhisperModel();
        }
        whisper_log_set(dropWhisperLog, nullptr);
        whisper_context_params contextParams = whisper_context_default_params();
        contextParams.use_gpu = false;
        auto engine = std::make_unique<Engine>();
        try {
            engine->context = whisper_init_from_file_with_params(QFile::encodeName(m_path).constData(), contextParams);
        } catch (const std::exception&) {
            engine->context = nullptr;
        }
        if (!engine->context) {
            print("Couldn't load the speech model");
            return notAWhisperModel();
        }
        m_englishOnly = !whisper_is_multilingual(engine->context);
        m_engine = std::move(engine);
        if (m_englishOnly) {
            // Asked before the model was loaded, the language could not be checked then.
            lock.unlock();
            if (auto refused = refuseLanguage(*this, language)) {
                return *refused;
            }
            lock.lock();
        }
    }
    const QString chosen = language.trimmed().toLower();
    // The engine hears nothing in less than a second (and cannot judge its language): no speech.
    if (qint64(samples.size()) < speechSampleRate) {
        m_lastLanguage = chosen == QLatin1String("auto") ? QString() : chosen;
        return QString();
    }
    const QByteArray code = chosen.isEmpty() ? QByteArrayLiteral("auto") : chosen.toLatin1();
    whisper_full_params params = whisper_full_default_params(WHISPER_SAMPLING_GREEDY);
    params.print_realtime = false;
    params.print_progress = false;
    params.print_timestamps = false;
    params.print_special = false;
    params.translate = false;
    params.language = code.constData();
    params.n_threads = m_threads;
    params.offset_ms = 0;
    params.no_context = true;
    params.single_segment = false;
    params.abort_callback = whisperRunWasCancelled;
    params.abort_callback_user_data = const_cast<CancelToken*>(&token);
    params.encoder_begin_callback = whisperEncoderMayStart;
    params.encoder_begin_callback_user_data = const_cast<CancelToken*>(&token);
    if (token.isCancelled()) {
        return whisperCancelled();
    }
    whisper_context* context = m_engine->context;
    int failed = 0;
    try {
        failed = whisper_full(context, params, samples.data(), int(samples.size()));
    } catch (const std::exception&) {
        // The engine's C++ containers throw on what it did not expect; a run that threw has no text.
        failed = -1;
    }
    if (token.isCancelled()) {
        return whisperCancelled();
    }
    if (failed != 0) {
        return speechError(SpeechError::Engine, QStringLiteral("Speech recognition failed on the audio."));
    }
    const int heard = whisper_full_lang_id(context);
    const char* heardCode = heard >= 0 ? whisper_lang_str(heard) : nullptr;
    m_lastLanguage = heardCode ? QString::fromLatin1(heardCode) : chosen;
    // Segments keep the spaces the engine puts before them; nothing is added between them.
    QByteArray text;
    const int segments = whisper_full_n_segments(context);
    for (int i = 0; i < segments; ++i) {
        text += whisper_full_get_segment_text(context, i);
    }
    print("Recognised speech in samples:", qint64(samples.size()));
    return QString::fromUtf8(text);
}

} // namespace corvane
