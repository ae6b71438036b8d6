// AAC frame headers (ADTS): reading them, and writing them for raw AAC
// packets, as an MP4 container holds them, from the stream's
// AudioSpecificConfig.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tla {

struct AdtsHeader {
    std::size_t frameBytes = 0; // header included
    int sampleRate = 0;
    int channels = 0;           // 0: told by a program config element
    std::uint32_t fixed = 0;    // the fields that stay the same from frame to frame
};

// The header at `at`; needs 7 bytes there.
std::optional<AdtsHeader> parseAdtsHeader(std::span<const std::uint8_t> bytes, std::size_t at);

// What an ADTS header needs to know of an AudioSpecificConfig: the core
// object type (HE-AAC is told to decoders by the audio itself), its rate
// index and the channel configuration.
struct AacConfig {
    int objectType = 0;
    int rateIndex = 0;
    int channelConfig = 0;
};

// Null for a config an ADTS header can't carry (another object type than
// the four of ADTS, a rate outside the table, channels told by a program
// config element).
std::optional<AacConfig> parseAudioSpecificConfig(std::span<const std::uint8_t> config);

constexpr std::size_t kAdtsHeaderBytes = 7;
constexpr std::size_t kMaxAdtsFrameBytes = 8191;

// The header of a frame with payloadBytes of raw AAC; payloadBytes + 7
// must not exceed kMaxAdtsFrameBytes.
std::array<std::uint8_t, kAdtsHeaderBytes> adtsHeaderFor(const AacConfig& config, std::size_t payloadBytes);

} // namespace tla
