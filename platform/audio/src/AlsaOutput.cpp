#include "AlsaOutput.h"

#include "SharedLibrary.h"

#include <alsa/asoundlib.h>

#include <optional>

namespace tla {

// libasound, loaded when an ALSA output is first opened.
struct AlsaApi {
    decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_writei) writei = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_drop) drop = nullptr;
    decltype(&snd_pcm_prepare) prepare = nullptr;
    decltype(&snd_pcm_close) close = nullptr;
};

namespace {

constexpr unsigned kLatencyUs = 150000;

const AlsaApi* alsaApi()
{
    static const std::optional<AlsaApi> api = []() -> std::optional<AlsaApi> {
        void* library = openSystemLibrary("libasound.so.2");
        AlsaApi bound;
        if (bindSymbol(library, bound.setErrorHandler, "snd_lib_error_set_handler")
            && bindSymbol(library, bound.open, "snd_pcm_open") && bindSymbol(library, bound.setParams, "snd_pcm_set_params")
            && bindSymbol(library, bound.writei, "snd_pcm_writei") && bindSymbol(library, bound.recover, "snd_pcm_recover")
            && bindSymbol(library, bound.drop, "snd_pcm_drop") && bindSymbol(library, bound.prepare, "snd_pcm_prepare")
            && bindSymbol(library, bound.close, "snd_pcm_close"))
            return bound;
        return std::nullopt;
    }();
    return api ? &*api : nullptr;
}

// ALSA reports every failed probe on stderr; the engine reports by codes.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

} // namespace

bool AlsaOutput::open(const AudioFormat& format)
{
    close();
    m_format = format;
    m_api = alsaApi();
    if (!m_api)
        return false;
    m_api->setErrorHandler(&quietAlsa);
    if (m_api->open(&m_pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        m_pcm = nullptr;
        return false;
    }
    if (m_api->setParams(m_pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(format.channels),
                         unsigned(format.sampleRate), 1, kLatencyUs)
        < 0) {
        close();
        return false;
    }
    return true;
}

bool AlsaOutput::write(const std::int16_t* frames, std::size_t frameCount)
{
    while (m_pcm && frameCount > 0) {
        snd_pcm_sframes_t written = m_api->writei(m_pcm, frames, frameCount);
        if (written < 0) {
            if (m_api->recover(m_pcm, int(written), 1) < 0)
                return false;
            continue;
        }
        frames += std::size_t(written) * std::size_t(m_format.channels);
        frameCount -= std::size_t(written);
    }
    return m_pcm != nullptr;
}

void AlsaOutput::drop()
{
    if (m_pcm) {
        m_api->drop(m_pcm);
        m_api->prepare(m_pcm);
    }
}

void AlsaOutput::close()
{
    if (m_pcm) {
        m_api->close(m_pcm);
        m_pcm = nullptr;
    }
}

} // namespace tla
