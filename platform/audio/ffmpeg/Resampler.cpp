#include "Resampler.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

namespace tla {

Resampler::~Resampler() { swr_free(&m_swr); }

bool Resampler::configureFor(const AVFrame& frame)
{
    if (m_swr && frame.format == m_inFormat && frame.sample_rate == m_inRate
        && frame.ch_layout.nb_channels == m_inChannels)
        return true;
    swr_free(&m_swr);
    AVChannelLayout inLayout{};
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&inLayout, frame.ch_layout.nb_channels);
    else
        av_channel_layout_copy(&inLayout, &frame.ch_layout);
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, m_output.channels);
    int result = swr_alloc_set_opts2(&m_swr, &outLayout, AV_SAMPLE_FMT_S16, m_output.sampleRate, &inLayout,
                                     AVSampleFormat(frame.format), frame.sample_rate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    if (result < 0 || swr_init(m_swr) < 0) {
        swr_free(&m_swr);
        return false;
    }
    m_inFormat = frame.format;
    m_inRate = frame.sample_rate;
    m_inChannels = frame.ch_layout.nb_channels;
    return true;
}

bool Resampler::convert(const AVFrame& frame, std::vector<std::int16_t>& pcm)
{
    if (frame.nb_samples <= 0 || frame.sample_rate <= 0 || frame.ch_layout.nb_channels <= 0)
        return false;
    if (frame.format == AV_SAMPLE_FMT_S16 && frame.sample_rate == m_output.sampleRate
        && frame.ch_layout.nb_channels == m_output.channels) {
        // Already what the output takes: no conversion at all.
        const auto* samples = reinterpret_cast<const std::int16_t*>(frame.data[0]);
        pcm.insert(pcm.end(), samples, samples + std::size_t(frame.nb_samples) * std::size_t(m_output.channels));
        return true;
    }
    if (!configureFor(frame))
        return false;
    int room = swr_get_out_samples(m_swr, frame.nb_samples);
    if (room <= 0)
        return true;
    std::size_t start = pcm.size();
    pcm.resize(start + std::size_t(room) * std::size_t(m_output.channels));
    auto* out = reinterpret_cast<std::uint8_t*>(pcm.data() + start);
    int made = swr_convert(m_swr, &out, room, const_cast<const std::uint8_t**>(frame.extended_data), frame.nb_samples);
    pcm.resize(start + std::size_t(std::max(made, 0)) * std::size_t(m_output.channels));
    return made >= 0;
}

} // namespace tla
