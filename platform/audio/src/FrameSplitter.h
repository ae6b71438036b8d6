// Cuts elementary audio, ADTS AAC or MPEG audio frames with ID3 tags
// between them, into whole frames and the titles of its tags, segment by
// segment. A frame counts when the next header (or a tag) follows where it
// ends, or it ends the bytes of a stream already found; anything else is
// dropped a byte at a time until frames follow again. A frame cut off at
// the end of a segment is held and handed on only when the next segment
// completes it, so the decoder never gets a torn frame.
#pragma once

#include "SegmentDemuxer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tla {

class FrameSplitter {
public:
    // Appends the whole frames of bytes, after what was held from the last
    // push, to out, with a metadata piece before the first frame after a
    // tag whose title differs from the last one. The number of frames.
    std::size_t push(std::span<const std::uint8_t> bytes, std::vector<SegmentPiece>& out);
    // Tags that came beside the audio (timed ID3): their title goes before
    // the next frame.
    void pushTag(std::span<const std::uint8_t> tags);
    // The next bytes do not continue these: a held frame is dropped.
    void restart();

private:
    struct Frame {
        std::size_t bytes = 0;
        std::uint32_t fixed = 0; // kind and fixed header fields
    };
    static std::optional<Frame> frameAt(std::span<const std::uint8_t> bytes, std::size_t at);
    // Whether bytes at `at` begin a frame like `frame` or a tag; null while
    // too few bytes are there to tell.
    static std::optional<bool> followedWell(std::span<const std::uint8_t> bytes, std::size_t at, const Frame& frame);
    void noteTag(std::span<const std::uint8_t> tag);
    void emitFrame(std::span<const std::uint8_t> frame, std::vector<SegmentPiece>& out);

    std::vector<std::uint8_t> m_held;
    std::optional<std::uint32_t> m_stream; // fixed fields of the stream found
    std::string m_shownTitle;
    std::optional<std::string> m_nextTitle;
};

} // namespace tla
