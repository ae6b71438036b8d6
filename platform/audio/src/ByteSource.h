// Where the decoder takes its bytes from: the stream's ring buffer, or
// memory in the tests.
#pragma once

#include "RingBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tla {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Blocks until bytes are there; 0 means the end.
    virtual std::size_t read(std::uint8_t* out, std::size_t size) = 0;
};

class RingSource : public ByteSource {
public:
    explicit RingSource(RingBuffer& ring) : m_ring(ring) {}
    std::size_t read(std::uint8_t* out, std::size_t size) override { return m_ring.read(out, size); }

private:
    RingBuffer& m_ring;
};

// Hands out a byte vector in pieces of at most `piece` bytes.
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::vector<std::uint8_t> bytes, std::size_t piece = 4096);
    std::size_t read(std::uint8_t* out, std::size_t size) override;

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_piece;
    std::size_t m_offset = 0;
};

} // namespace tla
