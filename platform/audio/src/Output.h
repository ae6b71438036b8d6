// A sound sink. write() blocks at the device's pace; the caller serialises
// the calls.
#pragma once

#include "AudioFormat.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace tla {

class Output {
public:
    virtual ~Output() = default;

    virtual bool open(const AudioFormat& format) = 0;
    virtual bool write(const std::int16_t* frames, std::size_t frameCount) = 0;
    // Drops what is queued but not yet heard (playback was stopped).
    virtual void drop() {}
    virtual void close() = 0;
    virtual std::string name() const = 0;
};

} // namespace tla
