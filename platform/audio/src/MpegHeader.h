// MPEG audio (layers I to III, MPEG 1, 2 and 2.5) frame headers, and the
// search for the first frame of a stream: a header that the next ones
// follow where its length says. Pure functions over bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tla {

struct MpegHeader {
    int version = 0; // 10 = MPEG 1, 20 = MPEG 2, 25 = MPEG 2.5
    int layer = 0;   // 1..3
    int bitRate = 0; // bits per second, 0 for free format
    int sampleRate = 0;
    int channels = 0;
    std::size_t frameBytes = 0; // 0 for free format until measured
    std::uint32_t word = 0;     // the four header bytes

    // The fields that stay the same from frame to frame of one stream.
    static std::uint32_t fixedBits(std::uint32_t header) { return header & 0xFFFE0C00u; }
};

std::optional<MpegHeader> parseMpegHeader(std::uint32_t header);
std::optional<MpegHeader> parseMpegHeader(std::span<const std::uint8_t> bytes, std::size_t at);
// The four header bytes at `at` as one word; at + 4 must lie within bytes.
std::uint32_t mpegHeaderWord(std::span<const std::uint8_t> bytes, std::size_t at);

struct MpegSync {
    std::size_t offset = 0; // of the first frame
    MpegHeader header;      // its header, frameBytes measured for free format
};

enum class SyncResult { Found, NeedMore, None };

// Whether `frames` headers stand in a row at `start`, each where the one
// before ends. NeedMore while the bytes end before that is decided.
SyncResult mpegFramesAt(std::span<const std::uint8_t> bytes, std::size_t start, int frames, MpegHeader& first);

// The first place within `window` bytes where mpegFramesAt finds them.
SyncResult findMpegSync(std::span<const std::uint8_t> bytes, int frames, std::size_t window, MpegSync& sync);

// The length of an ID3v2 tag at the start (header, body, footer), 0 when
// there is none; needs the first 10 bytes.
std::size_t id3v2Length(std::span<const std::uint8_t> bytes);

} // namespace tla
