#include "PulseOutput.h"

#include <pulse/simple.h>

namespace tla {

namespace {
// Small server-side buffer, so that stop and volume take effect quickly.
constexpr int kLatencyMs = 150;
}

bool PulseOutput::open(const AudioFormat& format)
{
    close();
    m_format = format;
    pa_sample_spec spec{};
    spec.format = PA_SAMPLE_S16LE;
    spec.rate = std::uint32_t(format.sampleRate);
    spec.channels = std::uint8_t(format.channels);
    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(format.sampleRate / 1000 * kLatencyMs * format.bytesPerFrame());
    attr.prebuf = std::uint32_t(-1);
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);
    int error = 0;
    m_stream = pa_simple_new(nullptr, "Tunelark", PA_STREAM_PLAYBACK, nullptr, "Internet radio", &spec, nullptr, &attr,
                             &error);
    return m_stream != nullptr;
}

bool PulseOutput::write(const std::int16_t* frames, std::size_t frameCount)
{
    int error = 0;
    return m_stream && pa_simple_write(m_stream, frames, frameCount * std::size_t(m_format.bytesPerFrame()), &error) == 0;
}

void PulseOutput::drop()
{
    int error = 0;
    if (m_stream)
        pa_simple_flush(m_stream, &error);
}

void PulseOutput::close()
{
    if (m_stream) {
        pa_simple_free(m_stream);
        m_stream = nullptr;
    }
}

} // namespace tla
