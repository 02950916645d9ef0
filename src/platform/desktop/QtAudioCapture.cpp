#include "platform/desktop/QtAudioCapture.h"

#include "foundation/DebugLog.h"
#include "platform/WaveAudio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QFile>
#include <QMediaDevices>

#include <optional>

namespace corvane {

namespace {

std::optional<SpeechCaptureConverter::SampleKind> sampleKindOf(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return SpeechCaptureConverter::SampleKind::UInt8;
    case QAudioFormat::Int16:
        return SpeechCaptureConverter::SampleKind::Int16;
    case QAudioFormat::Int32:
        return SpeechCaptureConverter::SampleKind::Int32;
    case QAudioFormat::Float:
        return SpeechCaptureConverter::SampleKind::Float;
    default:
        return std::nullopt;
    }
}

/// Where the microphone writes: each piece is converted to 16 kHz mono words on its way to the file.
class ConvertingSink final : public QIODevice
{
public:
    ConvertingSink(QFile& file, const QAudioFormat& format, SpeechCaptureConverter::SampleKind kind)
        : m_file(file)
        , m_converter(format.sampleRate(), format.channelCount(), kind)
    { }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override
    {
        const QByteArray words = m_converter.convert(QByteArrayView(data, length));
        if (!words.isEmpty() && m_file.write(words) != words.size()) {
            return -1;
        }
        return length;
    }

private:
    QFile& m_file;
    SpeechCaptureConverter m_converter;
};

} // namespace

struct QtAudioCapture::Running
{
    QString path;
    QFile file;
    std::unique_ptr<ConvertingSink> sink;
    std::unique_ptr<QAudioSource> source;
};

QtAudioCapture::QtAudioCapture() = default;

QtAudioCapture::~QtAudioCapture()
{
    stop();
}

bool QtAudioCapture::hasInputDevice() const
{
    return !QMediaDevices::defaultAudioInput().isNull();
}

bool QtAudioCapture::isRecording() const
{
    return m_running != nullptr;
}

Result<void> QtAudioCapture::start(const QString& path)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    if (device.isNull()) {
        return audioError(AudioError::NoDevice, QStringLiteral("No microphone was found."));
    }
    // Recognition wants 16 kHz mono; a device that cannot record it records what it offers and
    // the sink converts.
    QAudioFormat format;
    format.setSampleRate(speechSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        format = device.preferredFormat();
    }
    const std::optional<SpeechCaptureConverter::SampleKind> kind = sampleKindOf(format.sampleFormat());
    if (!kind || format.sampleRate() <= 0 || format.channelCount() <= 0) {
        return audioError(AudioError::Capture, QStringLiteral("The microphone offers no sound format Corvane reads."));
    }
    auto running = std::make_unique<Running>();
    running->path = path;
    running->file.setFileName(path + QStringLiteral(".part"));
    if (!running->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return audioError(AudioError::Capture, QStringLiteral("The recording could not be written."));
    }
    running->file.write(waveHeader(0));
    running->sink = std::make_unique<ConvertingSink>(running->file, format, *kind);
    running->sink->open(QIODevice::WriteOnly);
    running->source = std::make_unique<QAudioSource>(device, format);
    running->source->start(running->sink.get());
    if (running->source->error() != QAudio::NoError) {
        running->source.reset();
        running->file.remove();
        return audioError(AudioError::Capture, QStringLiteral("The microphone could not be opened."));
    }
    m_running = std::move(running);
    return {};
}

std::optional<QString> QtAudioCapture::stop()
{
    if (!m_running) {
        return std::nullopt;
    }
    std::unique_ptr<Running> running = std::move(m_running);
    running->source->stop();
    running->source.reset();
    running->sink.reset();
    const qint64 samples = (running->file.size() - 44) / 2;
    running->file.seek(0);
    running->file.write(waveHeader(std::max<qint64>(0, samples)));
    running->file.close();
    QFile::remove(running->path);
    if (!running->file.rename(running->path)) {
        print("The recording could not be moved into place");
        return std::nullopt;
    }
    return running->path;
}

} // namespace corvane
