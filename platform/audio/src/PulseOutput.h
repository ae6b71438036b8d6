// Sound through the PulseAudio server (PipeWire serves the same protocol).
// Its library is loaded when the output is first opened.
#pragma once

#include "Output.h"

struct pa_simple;

namespace tla {

struct PulseApi;

class PulseOutput : public Output {
public:
    ~PulseOutput() override { close(); }

    bool open(const AudioFormat& format) override;
    bool write(const std::int16_t* frames, std::size_t frameCount) override;
    void drop() override;
    void close() override;
    std::string name() const override { return "pulse"; }

private:
    const PulseApi* m_api = nullptr;
    pa_simple* m_stream = nullptr;
    AudioFormat m_format;
};

} // namespace tla
