// The engine's one open output, shared by the streams that play. Writes of
// different streams are serialised; the device owns the sound format.
#pragma once

#include "Output.h"

#include <memory>
#include <mutex>

namespace tla {

class OutputDevice {
public:
    OutputDevice(std::unique_ptr<Output> output, AudioFormat format);
    ~OutputDevice();

    const AudioFormat& format() const { return m_format; }
    std::string name() const { return m_output->name(); }

    bool write(const std::int16_t* frames, std::size_t frameCount);
    void drop();

private:
    std::mutex m_mutex;
    std::unique_ptr<Output> m_output;
    AudioFormat m_format;
};

} // namespace tla
