// Where a reopened connection takes up a stream. An Icecast server starts a
// new listener with a burst of what it sent last, so the first bytes of the
// new connection often repeat the end of what the old one brought; a server
// that starts its stream again from the beginning repeats what was heard
// from there on. Bytes that repeat what was heard are left out, but only as
// far as they match: when the repeat runs to the end of the old bytes the
// stream goes on without a seam; where the new bytes part from the old ones,
// or when nothing matches (a restarted source, another server), they are a
// fresh start. Pure.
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
    // The bytes of the new connection held so far.
    std::size_t heldBytes() const { return m_held.size(); }
    // Holding bytes that so far repeat the old ones.
    bool repeating() const;
    // Bytes of the new connection. Until Holding ends, `out` gets what to
    // hand on, without the repeated part.
    Outcome feed(std::span<const std::uint8_t> bytes, std::vector<std::uint8_t>& out);
    // The connection ended while its bytes were held: `out` gets what of
    // them is new (a fresh start), nothing when they all repeated the old.
    void flush(std::vector<std::uint8_t>& out);

private:
    // Hands on the held bytes past the first `repeated`; holds no more.
    void handOn(std::size_t repeated, std::vector<std::uint8_t>& out);

    std::size_t m_keep;
    std::vector<std::uint8_t> m_tail; // the last m_keep bytes at least
    std::vector<std::uint8_t> m_held;
    bool m_holding = false;
};

} // namespace tla
