// Sound through ALSA's default device. Its library is loaded when the
// output is first opened.
#pragma once

#include "Output.h"

typedef struct _snd_pcm snd_pcm_t;

namespace tla {

struct AlsaApi;

class AlsaOutput : public Output {
public:
    ~AlsaOutput() override { close(); }

    bool open(const AudioFormat& format) override;
    bool write(const std::int16_t* frames, std::size_t frameCount) override;
    void drop() override;
    void close() override;
    std::string name() const override { return "alsa"; }

private:
    const AlsaApi* m_api = nullptr;
    snd_pcm_t* m_pcm = nullptr;
    AudioFormat m_format;
};

} // namespace tla
