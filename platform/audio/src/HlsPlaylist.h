// The playlists of HTTP Live Streaming: what a master playlist offers and
// what a media playlist's segments are. Pure text parsing; every address is
// resolved against the playlist's own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tla {

enum class HlsPlaylistKind { None, Master, Media };

// A playlist bigger than this is refused (a real one holds a few hundred lines).
inline constexpr std::size_t kMaxHlsPlaylistBytes = 1024 * 1024;

// Whether a Content-Type names an HLS playlist.
bool isHlsContentType(const std::string& contentType);
// Master when the text is an extended M3U with variants, Media when it has
// a target duration; None for anything else (a plain M3U among them).
HlsPlaylistKind hlsPlaylistKind(std::string_view text);

enum class HlsKeyMethod { None, Aes128, Unsupported };

struct HlsKey {
    HlsKeyMethod method = HlsKeyMethod::None;
    std::string methodName; // as written, for the unsupported ones
    std::string uri;
    bool hasIv = false;
    std::array<std::uint8_t, 16> iv{};
};

struct HlsSegment {
    std::uint64_t sequence = 0;
    std::string uri;
    double duration = 0;
    std::string title; // of #EXTINF, trimmed; often "Artist - Title"
    HlsKey key;
    std::string initUri; // #EXT-X-MAP; empty without one
    bool byteRange = false;
};

struct HlsMediaPlaylist {
    double targetDuration = 0;
    std::uint64_t mediaSequence = 0;
    bool endList = false;
    std::vector<HlsSegment> segments;
};

struct HlsVariant {
    std::string uri;
    std::uint64_t bandwidth = 0;
    std::string codecs;
    std::string audioGroup;
};

struct HlsAudioRendition {
    std::string groupId;
    std::string uri; // empty: the variant's own stream carries it
    bool isDefault = false;
};

struct HlsMasterPlaylist {
    std::vector<HlsVariant> variants;
    std::vector<HlsAudioRendition> audio;
};

HlsMasterPlaylist parseMasterPlaylist(std::string_view text, const std::string& baseUrl);
HlsMediaPlaylist parseMediaPlaylist(std::string_view text, const std::string& baseUrl);

} // namespace tla
