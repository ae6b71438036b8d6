// Writes the sound to a WAV file, at the pace of a real device. The header
// carries the final lengths once the output is closed; until then it says
// "as long as the file", which players accept.
#pragma once

#include "Output.h"
#include "RealTimePacer.h"

#include <cstdio>

namespace tla {

class WavOutput : public Output {
public:
    explicit WavOutput(std::string path) : m_path(std::move(path)) {}
    ~WavOutput() override { close(); }

    bool open(const AudioFormat& format) override;
    bool write(const std::int16_t* frames, std::size_t frameCount) override;
    void drop() override { m_pacer.reset(); }
    void close() override;
    std::string name() const override { return "wav:" + m_path; }

private:
    bool writeHeader(std::uint32_t dataBytes);

    std::string m_path;
    AudioFormat m_format;
    std::FILE* m_file = nullptr;
    std::uint64_t m_dataBytes = 0;
    RealTimePacer m_pacer;
};

} // namespace tla
