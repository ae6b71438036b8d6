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
    // Whether the bytes of the last read do not continue those before it
    // (the stream was opened again); asked once per read.
    virtual bool takeBreak() { return false; }
};

class RingSource : public ByteSource {
public:
    explicit RingSource(RingBuffer& ring) : m_ring(ring) {}
    std::size_t read(std::uint8_t* out, std::size_t size) override { return m_ring.read(out, size); }
    bool takeBreak() override { return m_ring.takeBreak(); }

private:
    RingBuffer& m_ring;
};

// Keeps what it reads from another source while the format is being found,
// so that a second try can start again from the first byte. Keeps at most
// `limit` bytes; past that a rewind is refused.
class ReplaySource : public ByteSource {
public:
    explicit ReplaySource(ByteSource& source, std::size_t limit = 256 * 1024) : m_source(source), m_limit(limit) {}
    std::size_t read(std::uint8_t* out, std::size_t size) override;
    // Reads start again from the first byte; false when too much was read.
    bool rewind();
    // The format is found: nothing more is kept.
    void forget();

private:
    ByteSource& m_source;
    std::size_t m_limit;
    std::vector<std::uint8_t> m_kept;
    std::size_t m_replayAt = 0;
    bool m_keeping = true;
    bool m_overflowed = false;
};

// Bytes already read first, then the rest from the source.
class PrefixSource : public ByteSource {
public:
    PrefixSource(std::vector<std::uint8_t> prefix, ByteSource& rest) : m_prefix(std::move(prefix)), m_rest(rest) {}
    std::size_t read(std::uint8_t* out, std::size_t size) override;
    bool takeBreak() override { return !m_fromPrefix && m_rest.takeBreak(); }

private:
    std::vector<std::uint8_t> m_prefix;
    std::size_t m_offset = 0;
    bool m_fromPrefix = false; // the last read
    ByteSource& m_rest;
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
