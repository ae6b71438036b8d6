// Where a reopened connection takes up a stream. An Icecast server starts a
// new listener with a burst of what it sent last, so the first bytes of the
// new connection often repeat the end of what the old one brought. When
// they do, the repeat is left out and the stream goes on without a seam;
// when they don't (a restarted source, another server), the new bytes are
// a fresh start. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace tla {

class ResumeMatcher {
public:
    enum class Outcome { Holding, Continues, Fresh };

    explicit ResumeMatcher(std::size_t keep = 128 * 1024) : m_keep(keep) {}

    // Audio handed on from the stream, the newest last.
    void remember(std::span<const std::uint8_t> audio);
    // A new connection starts: its bytes are held until it is known
    // whether they repeat the end of the old one.
    void restart();
    bool holding() const { return m_holding; }
    // Bytes of the new connection. Until Holding ends, `out` gets what to
    // hand on: without the repeated part when the stream continues.
    Outcome feed(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);
    // The connection ended while its bytes were held: they are a fresh start.
    void flush(std::vector<std::uint8_t>& out);

private:
    std::size_t m_keep;
    std::vector<std::uint8_t> m_tail; // the last m_keep bytes at least
    std::vector<std::uint8_t> m_held;
    bool m_holding = false;
};

} // namespace tla
