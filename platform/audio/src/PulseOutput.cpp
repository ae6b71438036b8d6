#include "PulseOutput.h"

#include "SharedLibrary.h"

#include <pulse/simple.h>

#include <optional>

namespace tla {

// libpulse-simple, loaded when a PulseAudio output is first opened.
struct PulseApi {
    decltype(&pa_simple_new) simpleNew = nullptr;
    decltype(&pa_simple_write) write = nullptr;
    decltype(&pa_simple_flush) flush = nullptr;
    decltype(&pa_simple_free) free = nullptr;
};

namespace {

// Small server-side buffer, so that stop and volume take effect quickly.
constexpr int kLatencyMs = 150;

const PulseApi* pulseApi()
{
    static const std::optional<PulseApi> api = []() -> std::optional<PulseApi> {
        void* library = openSystemLibrary("libpulse-simple.so.0");
        PulseApi bound;
        if (bindSymbol(library, bound.simpleNew, "pa_simple_new") && bindSymbol(library, bound.write, "pa_simple_write")
            && bindSymbol(library, bound.flush, "pa_simple_flush") && bindSymbol(library, bound.free, "pa_simple_free"))
            return bound;
        return std::nullopt;
    }();
    return api ? &*api : nullptr;
}

} // namespace

bool PulseOutput::open(const AudioFormat& format)
{
    close();
    m_format = format;
    m_api = pulseApi();
    if (!m_api)
        return false;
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
    m_stream = m_api->simpleNew(nullptr, "Tunelark", PA_STREAM_PLAYBACK, nullptr, "Internet radio", &spec, nullptr,
                                &attr, &error);
    return m_stream != nullptr;
}

bool PulseOutput::write(const std::int16_t* frames, std::size_t frameCount)
{
    int error = 0;
    return m_stream
        && m_api->write(m_stream, frames, frameCount * std::size_t(m_format.bytesPerFrame()), &error) == 0;
}

void PulseOutput::drop()
{
    int error = 0;
    if (m_stream)
        m_api->flush(m_stream, &error);
}

void PulseOutput::close()
{
    if (m_stream) {
        m_api->free(m_stream);
        m_stream = nullptr;
    }
}

} // namespace tla
