// Discards the sound, at the pace of a real device.
#pragma once

#include "Output.h"
#include "RealTimePacer.h"

namespace tla {

class NullOutput : public Output {
public:
    bool open(const AudioFormat& format) override;
    bool write(const std::int16_t* frames, std::size_t frameCount) override;
    void drop() override { m_pacer.reset(); }
    void close() override {}
    std::string name() const override { return "null"; }

private:
    RealTimePacer m_pacer;
};

} // namespace tla
