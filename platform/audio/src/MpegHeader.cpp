#include "MpegHeader.h"

namespace tla {

namespace {

// kbit/s by [MPEG 1 or not][layer - 1][index]
constexpr int kBitRates[2][3][15] = {
    {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
     {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
     {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
    {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
     {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}},
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};
// The longest free-format frame: 640 kbit/s at 8 kHz would be far more,
// but decoders stop at this size too.
constexpr std::size_t kMaxFreeFormatFrame = 2881 * 2;

std::uint32_t be32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8
         | bytes[at + 3];
}

std::size_t frameLength(const MpegHeader& h, int bitRate, bool padding)
{
    if (h.layer == 1)
        return (std::size_t(12 * bitRate / h.sampleRate) + (padding ? 1 : 0)) * 4;
    int factor = (h.layer == 3 && h.version != 10) ? 72 : 144;
    return std::size_t(factor * bitRate / h.sampleRate) + (padding ? 1 : 0);
}

bool isFreeFormat(std::uint32_t header) { return ((header >> 12) & 15) == 0; }

// The free-format frame length: the distance to the next free-format
// header with the same fixed fields, at least a frame of the lowest bit
// rate.
std::optional<std::size_t> measureFreeFormat(std::span<const std::uint8_t> bytes, std::size_t at, bool& needMore)
{
    const std::uint32_t word = be32(bytes, at);
    const std::uint32_t fixed = MpegHeader::fixedBits(word);
    std::optional<MpegHeader> header = parseMpegHeader(word);
    const int lowest = kBitRates[header->version == 10 ? 0 : 1][header->layer - 1][1] * 1000;
    const std::size_t shortest = frameLength(*header, lowest, false);
    for (std::size_t next = at + shortest; next < at + kMaxFreeFormatFrame; ++next) {
        if (next + 4 > bytes.size()) {
            needMore = true;
            return std::nullopt;
        }
        std::uint32_t candidate = be32(bytes, next);
        if (MpegHeader::fixedBits(candidate) == fixed && isFreeFormat(candidate) && parseMpegHeader(candidate))
            return next - at - ((word >> 9) & 1); // without this frame's padding byte
    }
    return std::nullopt;
}

} // namespace

std::optional<MpegHeader> parseMpegHeader(std::uint32_t header)
{
    if ((header & 0xFFE00000u) != 0xFFE00000u)
        return std::nullopt;
    int versionBits = (header >> 19) & 3;
    int layerBits = (header >> 17) & 3;
    int bitRateIndex = (header >> 12) & 15;
    int rateIndex = (header >> 10) & 3;
    if (versionBits == 1 || layerBits == 0 || bitRateIndex == 15 || rateIndex == 3 || (header & 3) == 2)
        return std::nullopt;
    MpegHeader h;
    h.word = header;
    h.version = versionBits == 3 ? 10 : versionBits == 2 ? 20 : 25;
    h.layer = 4 - layerBits;
    h.sampleRate = kSampleRates[rateIndex] / (h.version == 10 ? 1 : h.version == 20 ? 2 : 4);
    h.channels = ((header >> 6) & 3) == 3 ? 1 : 2;
    h.bitRate = kBitRates[h.version == 10 ? 0 : 1][h.layer - 1][bitRateIndex] * 1000;
    h.frameBytes = h.bitRate ? frameLength(h, h.bitRate, (header >> 9) & 1) : 0;
    return h;
}

std::uint32_t mpegHeaderWord(std::span<const std::uint8_t> bytes, std::size_t at) { return be32(bytes, at); }

std::optional<MpegHeader> parseMpegHeader(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (at + 4 > bytes.size())
        return std::nullopt;
    return parseMpegHeader(be32(bytes, at));
}

SyncResult mpegFramesAt(std::span<const std::uint8_t> bytes, std::size_t start, int frames, MpegHeader& first)
{
    if (start + 4 > bytes.size())
        return SyncResult::NeedMore;
    std::optional<MpegHeader> header = parseMpegHeader(bytes, start);
    if (!header)
        return SyncResult::None;
    const std::uint32_t fixed = MpegHeader::fixedBits(be32(bytes, start));
    std::size_t freeFormatBytes = 0;
    if (header->bitRate == 0) {
        bool needMore = false;
        std::optional<std::size_t> measured = measureFreeFormat(bytes, start, needMore);
        if (needMore)
            return SyncResult::NeedMore;
        if (!measured || *measured == 0)
            return SyncResult::None;
        freeFormatBytes = *measured;
    }
    std::size_t at = start;
    for (int found = 1; found < frames; ++found) {
        std::uint32_t word = be32(bytes, at);
        std::size_t length = freeFormatBytes ? freeFormatBytes + ((word >> 9) & 1) : parseMpegHeader(word)->frameBytes;
        if (length == 0)
            return SyncResult::None;
        at += length;
        if (at + 4 > bytes.size())
            return SyncResult::NeedMore;
        std::uint32_t next = be32(bytes, at);
        if (MpegHeader::fixedBits(next) != fixed || isFreeFormat(next) != (freeFormatBytes != 0) || !parseMpegHeader(next))
            return SyncResult::None;
    }
    first = *header;
    if (freeFormatBytes)
        first.frameBytes = freeFormatBytes;
    return SyncResult::Found;
}

SyncResult findMpegSync(std::span<const std::uint8_t> bytes, int frames, std::size_t window, MpegSync& sync)
{
    for (std::size_t start = 0; start < window; ++start) {
        SyncResult result = mpegFramesAt(bytes, start, frames, sync.header);
        if (result == SyncResult::Found)
            sync.offset = start;
        if (result != SyncResult::None)
            return result;
    }
    return SyncResult::None;
}

std::size_t id3v2Length(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < 10 || bytes[0] != 'I' || bytes[1] != 'D' || bytes[2] != '3' || bytes[3] == 0xFF
        || bytes[4] == 0xFF)
        return 0;
    std::size_t size = 0;
    for (int i = 6; i < 10; ++i) {
        if (bytes[std::size_t(i)] & 0x80)
            return 0;
        size = size << 7 | bytes[std::size_t(i)];
    }
    bool footer = bytes[5] & 0x10;
    return 10 + size + (footer ? 10 : 0);
}

} // namespace tla
