// Bounded byte queue between the download thread (writer) and the decoder
// (reader). The writer never blocks: it asks for space and pauses its
// transfer when there is none. The reader blocks until bytes arrive, the
// writer closes the buffer (end of data), or someone aborts it.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <deque>
#include <mutex>
#include <vector>

namespace tla {

class RingBuffer {
public:
    explicit RingBuffer(std::size_t capacity);

    // Copies as many bytes as fit and returns their count.
    std::size_t write(const std::uint8_t* data, std::size_t size);
    // Blocks until at least one byte is there; returns 0 only at the end
    // (closed and drained) or after abort().
    std::size_t read(std::uint8_t* out, std::size_t size);

    // The bytes written from now on do not continue those before (a new
    // connection). A read never spans a break; see takeBreak().
    void markBreak();
    // Whether the bytes of the last read were the first after a break.
    bool takeBreak();

    // Blocks until the buffer holds `percent` of its capacity, is closed
    // or aborted; false after abort().
    bool waitUntilFilled(int percent);

    // No more writes: the reader drains what is left, then sees the end.
    void close();
    // Ends every wait at once; later reads return 0.
    void abort();
    // Grows the capacity (never shrinks), keeping the queued bytes.
    void reserve(std::size_t capacity);

    std::size_t capacity() const;
    std::size_t size() const;
    std::size_t space() const;
    bool closed() const;
    std::uint64_t totalWritten() const;
    std::uint64_t totalRead() const;

    // Called (outside the lock) after every read and every growth, e.g. to
    // resume a transfer paused on a full buffer. Any room at all may be what
    // someone waits for: the player waits for a fill level while the format
    // probe has taken bytes out, so waiting for more room than that would
    // hold both sides until the transfer's own poll ends.
    void setSpaceListener(std::function<void()> listener);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_dataArrived;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_head = 0; // next byte to read
    std::size_t m_size = 0;
    bool m_closed = false;
    bool m_aborted = false;
    std::uint64_t m_totalWritten = 0;
    std::uint64_t m_totalRead = 0;
    std::deque<std::uint64_t> m_breaks; // offsets in the written bytes, ahead of the reader
    bool m_readFollowsBreak = false;
    std::function<void()> m_spaceListener;
};

} // namespace tla
