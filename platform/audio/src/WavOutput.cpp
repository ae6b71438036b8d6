#include "WavOutput.h"

#include <array>
#include <cstring>

namespace tla {

namespace {

constexpr std::uint32_t kHeaderBytes = 44;
constexpr std::uint32_t kOpenLength = 0xFFFFFFFFu - kHeaderBytes;
constexpr std::uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

void putLe(std::uint8_t* at, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        at[i] = std::uint8_t(value >> (8 * i));
}

} // namespace

bool WavOutput::open(const AudioFormat& format)
{
    close();
    m_format = format;
    m_dataBytes = 0;
    m_pacer = RealTimePacer(format.sampleRate);
    m_file = std::fopen(m_path.c_str(), "wb");
    if (!m_file)
        return false;
    if (!writeHeader(kOpenLength)) {
        std::fclose(m_file);
        m_file = nullptr;
        return false;
    }
    return true;
}

bool WavOutput::writeHeader(std::uint32_t dataBytes)
{
    std::array<std::uint8_t, kHeaderBytes> header{};
    std::uint32_t blockAlign = std::uint32_t(m_format.bytesPerFrame());
    std::memcpy(&header[0], "RIFF", 4);
    putLe(&header[4], dataBytes == kOpenLength ? 0xFFFFFFFFu : dataBytes + 36, 4);
    std::memcpy(&header[8], "WAVEfmt ", 8);
    putLe(&header[16], 16, 4);
    putLe(&header[20], 1, 2); // PCM
    putLe(&header[22], std::uint32_t(m_format.channels), 2);
    putLe(&header[24], std::uint32_t(m_format.sampleRate), 4);
    putLe(&header[28], std::uint32_t(m_format.sampleRate) * blockAlign, 4);
    putLe(&header[32], blockAlign, 2);
    putLe(&header[34], 16, 2);
    std::memcpy(&header[36], "data", 4);
    putLe(&header[40], dataBytes, 4);
    return std::fseek(m_file, 0, SEEK_SET) == 0 && std::fwrite(header.data(), 1, header.size(), m_file) == header.size()
        && std::fflush(m_file) == 0;
}

bool WavOutput::write(const std::int16_t* frames, std::size_t frameCount)
{
    if (!m_file)
        return false;
    std::size_t bytes = frameCount * std::size_t(m_format.bytesPerFrame());
    if (m_dataBytes + bytes <= kMaxDataBytes) {
        if (std::fseek(m_file, 0, SEEK_END) != 0 || std::fwrite(frames, 1, bytes, m_file) != bytes)
            return false;
        std::fflush(m_file);
        m_dataBytes += bytes;
    }
    m_pacer.pace(frameCount);
    return true;
}

void WavOutput::close()
{
    if (!m_file)
        return;
    writeHeader(std::uint32_t(m_dataBytes));
    std::fclose(m_file);
    m_file = nullptr;
}

} // namespace tla
