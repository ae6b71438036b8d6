// Cuts a byte stream into whole MPEG audio frames and drops what lies
// between them: a frame counts when it begins where the one before ended
// and its header matches the stream's (the same version, layer and rate);
// the frame before junk is kept, its successor not waited for. After
// bytes that are no frame, two frames in a row find the stream again,
// three a stream of another version or rate. So junk does not reach the
// decoder as a frame of noise, and the decoder gets whole frames, which it
// decodes without looking ahead.
#pragma once

#include "MpegHeader.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tla {

class MpegFramer {
public:
    // first: the stream's first header as the sniffer found it.
    explicit MpegFramer(const MpegHeader& first);

    void push(std::span<const std::uint8_t> bytes);
    // The bytes pushed next do not continue those before (the stream was
    // opened again): a frame begun before is dropped.
    void restart();
    // The next whole frame, valid until the next call; empty when more bytes
    // are needed. atEnd: no more will come, a frame cut short is dropped.
    std::span<const std::uint8_t> next(bool atEnd);
    std::uint64_t droppedBytes() const { return m_dropped; }

private:
    bool resync(bool atEnd);
    void drop(std::size_t count);

    std::vector<std::uint8_t> m_bytes;
    std::size_t m_at = 0; // first byte not handed out or dropped
    std::uint32_t m_fixed;
    std::size_t m_freeFormatBytes; // frame length without padding, free format only
    bool m_synced = false;
    std::uint64_t m_dropped = 0;
};

} // namespace tla
