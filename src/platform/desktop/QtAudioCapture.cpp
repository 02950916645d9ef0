#include "platform/desktop/QtAudioCapture.h"

#include "foundation/DebugLog.h"
#include "platform/WaveAudio.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSource>
#include <QFile>
#include <QMediaDevices>

namespace corvane {

struct QtAudioCapture::Running
{
    QString path;
    QFile file;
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
    QAudioFormat format;
    format.setSampleRate(speechSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (!device.isFormatSupported(format)) {
        return audioError(AudioError::Capture, QStringLiteral("The microphone cannot record 16 kHz mono sound."));
    }
    auto running = std::make_unique<Running>();
    running->path = path;
    running->file.setFileName(path + QStringLiteral(".part"));
    if (!running->file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return audioError(AudioError::Capture, QStringLiteral("The recording could not be written."));
    }
    running->file.write(waveHeader(0));
    running->source = std::make_unique<QAudioSource>(device, format);
    running->source->start(&running->file);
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
