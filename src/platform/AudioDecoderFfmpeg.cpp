#include "platform/AudioDecoder.h"

#include "platform/WaveAudio.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <memory>

namespace corvane {

namespace {

struct FormatCloser
{
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecFreer
{
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct SwrFreer
{
    void operator()(SwrContext* c) const { swr_free(&c); }
};
struct PacketFreer
{
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct FrameFreer
{
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

AppError undecodable(const char* what)
{
    // The library's own message may hold the path, so it stays out of the error.
    return audioError(
        AudioError::Undecodable, QStringLiteral("The audio could not be decoded (%1).").arg(QLatin1String(what)));
}

} // namespace

Result<std::vector<float>> FfmpegAudioDecoder::decodeMono16k(const QString& path, const CancelToken& token)
{
    if (!QFile::exists(path)) {
        return audioError(AudioError::Unreadable, QStringLiteral("The audio file could not be read."));
    }
    AVFormatContext* rawFormat = nullptr;
    if (avformat_open_input(&rawFormat, QFile::encodeName(path).constData(), nullptr, nullptr) < 0) {
        return undecodable("unknown format");
    }
    std::unique_ptr<AVFormatContext, FormatCloser> format(rawFormat);
    if (avformat_find_stream_info(format.get(), nullptr) < 0) {
        return undecodable("no stream information");
    }
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(format.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) {
        return undecodable("no audio stream");
    }
    AVStream* audio = format->streams[stream];
    if (audio->duration > 0 && audio->time_base.den > 0
        && double(audio->duration) * av_q2d(audio->time_base) > double(longestSpeechSeconds)) {
        return audioError(AudioError::TooLong, QStringLiteral("The recording is longer than four hours."));
    }
    std::unique_ptr<AVCodecContext, CodecFreer> decoder(avcodec_alloc_context3(codec));
    if (!decoder || avcodec_parameters_to_context(decoder.get(), audio->codecpar) < 0
        || avcodec_open2(decoder.get(), codec, nullptr) < 0) {
        return undecodable("unsupported codec");
    }

    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    AVChannelLayout source;
    if (decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || decoder->ch_layout.nb_channels == 0) {
        av_channel_layout_default(&source, std::max(1, decoder->ch_layout.nb_channels));
    } else {
        av_channel_layout_copy(&source, &decoder->ch_layout);
    }
    SwrContext* rawSwr = nullptr;
    const int swrMade = swr_alloc_set_opts2(&rawSwr, &mono, AV_SAMPLE_FMT_FLT, speechSampleRate, &source,
        decoder->sample_fmt, decoder->sample_rate, 0, nullptr);
    const int sourceChannels = source.nb_channels;
    av_channel_layout_uninit(&source);
    std::unique_ptr<SwrContext, SwrFreer> swr(rawSwr);
    // The library's own down-mix adds the channels at -3 dB each, which lifts a stereo recording
    // above full scale and clips it; the plain average keeps every level in range.
    std::vector<double> average(std::size_t(std::max(1, sourceChannels)), 1.0 / std::max(1, sourceChannels));
    if (swrMade >= 0 && sourceChannels > 1) {
        swr_set_matrix(swr.get(), average.data(), sourceChannels);
    }
    if (swrMade < 0 || swr_init(swr.get()) < 0) {
        return undecodable("no resampler");
    }

    std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
    std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
    std::vector<float> samples;
    std::optional<AppError> failure;

    auto convert = [&](const uint8_t** input, int inputCount) {
        const int room = swr_get_out_samples(swr.get(), inputCount);
        if (room <= 0) {
            return;
        }
        const std::size_t start = samples.size();
        samples.resize(start + std::size_t(room));
        auto* out = reinterpret_cast<uint8_t*>(samples.data() + start);
        const int made = swr_convert(swr.get(), &out, room, input, inputCount);
        samples.resize(start + std::size_t(std::max(0, made)));
        if (qint64(samples.size()) > mostSpeechSamples) {
            failure = audioError(AudioError::TooLong, QStringLiteral("The recording is longer than four hours."));
        }
    };
    auto drainFrames = [&]() {
        while (!failure && avcodec_receive_frame(decoder.get(), frame.get()) == 0) {
            convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame.get());
        }
    };

    while (!failure && av_read_frame(format.get(), packet.get()) >= 0) {
        if (token.isCancelled()) {
            return audioError(AudioError::Cancelled, QStringLiteral("Decoding was cancelled."));
        }
        if (packet->stream_index == stream) {
            // A damaged packet loses its own few milliseconds, not the whole file.
            if (avcodec_send_packet(decoder.get(), packet.get()) == 0) {
                drainFrames();
            }
        }
        av_packet_unref(packet.get());
    }
    if (failure) {
        return *failure;
    }
    avcodec_send_packet(decoder.get(), nullptr);
    drainFrames();
    convert(nullptr, 0);
    if (failure) {
        return *failure;
    }
    return samples;
}

} // namespace corvane
