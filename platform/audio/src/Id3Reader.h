// What the engine takes from an ID3v2 tag in a stream: the title and
// artist of the audio that follows it, and the MPEG-TS time stamp that
// live-stream segments of packed audio carry. Tolerates broken tags: a
// frame that does not fit is left out, never read past.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace tla {

struct Id3Info {
    std::string title;  // UTF-8
    std::string artist; // UTF-8
    std::optional<std::uint64_t> timestamp; // 90 kHz, from the PRIV frame
};

// The tag at the start of bytes (as long as id3v2Length says, or what
// there is of it); null when bytes begin with no tag.
std::optional<Id3Info> readId3Tag(std::span<const std::uint8_t> bytes);

// The text of a metadata piece for a tag: "StreamTitle='Artist - Title';",
// or with just the one of them there is; empty when the tag names none.
std::string streamTitleText(const Id3Info& info);

} // namespace tla
