#include "AlsaOutput.h"

#include <alsa/asoundlib.h>

namespace tla {

namespace {

constexpr unsigned kLatencyUs = 150000;

// ALSA reports every failed probe on stderr; the engine reports by codes.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

} // namespace

bool AlsaOutput::open(const AudioFormat& format)
{
    close();
    m_format = format;
    snd_lib_error_set_handler(&quietAlsa);
    if (snd_pcm_open(&m_pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) {
        m_pcm = nullptr;
        return false;
    }
    if (snd_pcm_set_params(m_pcm, SND_PCM_FORMAT_S16_LE, SND_PCM_ACCESS_RW_INTERLEAVED, unsigned(format.channels),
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
        snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, frames, frameCount);
        if (written < 0) {
            if (snd_pcm_recover(m_pcm, int(written), 1) < 0)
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
        snd_pcm_drop(m_pcm);
        snd_pcm_prepare(m_pcm);
    }
}

void AlsaOutput::close()
{
    if (m_pcm) {
        snd_pcm_close(m_pcm);
        m_pcm = nullptr;
    }
}

} // namespace tla
