// Cuts the in-stream metadata blocks out of a shoutcast/icecast byte stream.
// Every icy-metaint audio bytes a length byte follows (length = byte * 16),
// then that many bytes of metadata. Pure: bytes in, audio bytes and whole
// metadata blocks out, whatever the boundaries of the pieces fed in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tla {

class IcyMetadataFilter {
public:
    using AudioSink = std::function<void(std::span<const std::uint8_t>)>;
    using MetadataSink = std::function<void(const std::string&)>;

    // metaint 0: no metadata in the stream, every byte is audio.
    explicit IcyMetadataFilter(std::size_t metaint = 0);

    // Audio runs are handed on as they come; a metadata block only once it
    // is complete, without its padding zeros. Empty blocks (length 0) mean
    // "no change" and are not handed on.
    void feed(std::span<const std::uint8_t> input, const AudioSink& audio, const MetadataSink& metadata);

    std::size_t metaint() const { return m_metaint; }

private:
    enum class State { Audio, Length, Metadata };

    std::size_t m_metaint;
    State m_state = State::Audio;
    std::size_t m_left; // bytes left in the current audio run or metadata block
    std::string m_block;
};

// The metadata string of a block: its bytes up to the first zero.
std::string metadataText(const std::string& block);

} // namespace tla
