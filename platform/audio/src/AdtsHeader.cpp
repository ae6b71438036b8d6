#include "AdtsHeader.h"

namespace tla {

namespace {

constexpr int kRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};

// Reads the bits of an AudioSpecificConfig from the most significant on.
class BitReader {
public:
    explicit BitReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::optional<std::uint32_t> read(int count)
    {
        std::uint32_t value = 0;
        for (int i = 0; i < count; ++i, ++m_bit) {
            if (m_bit / 8 >= m_bytes.size())
                return std::nullopt;
            value = value << 1 | ((m_bytes[m_bit / 8] >> (7 - m_bit % 8)) & 1);
        }
        return value;
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_bit = 0;
};

std::optional<int> objectType(BitReader& bits)
{
    std::optional<std::uint32_t> type = bits.read(5);
    if (type && *type == 31) {
        std::optional<std::uint32_t> escaped = bits.read(6);
        return escaped ? std::optional<int>(32 + int(*escaped)) : std::nullopt;
    }
    return type ? std::optional<int>(int(*type)) : std::nullopt;
}

// The rate index; an explicit rate is taken when it is one of the table's.
std::optional<int> rateIndex(BitReader& bits)
{
    std::optional<std::uint32_t> index = bits.read(4);
    if (!index || *index == 13 || *index == 14)
        return std::nullopt;
    if (*index < 13)
        return int(*index);
    std::optional<std::uint32_t> rate = bits.read(24);
    for (int i = 0; rate && i < 13; ++i) {
        if (std::uint32_t(kRates[i]) == *rate)
            return i;
    }
    return std::nullopt;
}

} // namespace

std::optional<AdtsHeader> parseAdtsHeader(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (at + kAdtsHeaderBytes > bytes.size())
        return std::nullopt;
    const std::uint8_t* h = bytes.data() + at;
    if (h[0] != 0xFF || (h[1] & 0xF6) != 0xF0)
        return std::nullopt;
    int rate = (h[2] >> 2) & 15;
    if (rate > 12)
        return std::nullopt;
    bool crc = !(h[1] & 1);
    std::size_t length = std::size_t(h[3] & 3) << 11 | std::size_t(h[4]) << 3 | h[5] >> 5;
    if (length < kAdtsHeaderBytes + (crc ? 2 : 0))
        return std::nullopt;
    AdtsHeader header;
    header.frameBytes = length;
    header.sampleRate = kRates[rate];
    header.channels = (h[2] & 1) << 2 | h[3] >> 6;
    // version, layer, profile, rate, channels
    header.fixed = std::uint32_t(h[1] & 0xFE) << 16 | std::uint32_t(h[2] & 0xFD) << 8 | (h[3] & 0xC0);
    return header;
}

std::optional<AacConfig> parseAudioSpecificConfig(std::span<const std::uint8_t> config)
{
    BitReader bits(config);
    std::optional<int> type = objectType(bits);
    std::optional<int> rate = type ? rateIndex(bits) : std::nullopt;
    std::optional<std::uint32_t> channels = rate ? bits.read(4) : std::nullopt;
    if (!channels)
        return std::nullopt;
    // SBR and PS signalled in the config: the core's type and rate follow.
    if (*type == 5 || *type == 29) {
        std::optional<int> extensionRate = rateIndex(bits);
        type = extensionRate ? objectType(bits) : std::nullopt;
        if (!type)
            return std::nullopt;
    }
    if (*type < 1 || *type > 4 || *channels == 0 || *channels > 7)
        return std::nullopt;
    return AacConfig{*type, *rate, int(*channels)};
}

std::array<std::uint8_t, kAdtsHeaderBytes> adtsHeaderFor(const AacConfig& config, std::size_t payloadBytes)
{
    const std::size_t length = payloadBytes + kAdtsHeaderBytes;
    const int profile = config.objectType - 1;
    return {0xFF,
            0xF1, // MPEG-4, layer 0, no CRC
            std::uint8_t(profile << 6 | config.rateIndex << 2 | config.channelConfig >> 2),
            std::uint8_t((config.channelConfig & 3) << 6 | (length >> 11)),
            std::uint8_t(length >> 3),
            std::uint8_t((length & 7) << 5 | 0x1F), // buffer fullness 0x7FF: variable rate
            0xFC};                                  // one raw data block
}

} // namespace tla
