// MPEG audio layers I to III with libmpg123 through its feed interface:
// the framer hands it whole frames (junk between them left out), each one
// decoded as it comes, at the output's rate and channels (libmpg123
// converts when the stream's differ).
#pragma once

#include "AudioFormat.h"
#include "ByteSource.h"
#include "Decoder.h"
#include "MpegFramer.h"
#include "MpegHeader.h"

#include <optional>

#include <vector>

struct mpg123_handle_struct;

namespace tla {

class Mpg123Decoder : public Decoder {
public:
    Mpg123Decoder(ByteSource& source, AudioFormat output);
    ~Mpg123Decoder() override;
    Mpg123Decoder(const Mpg123Decoder&) = delete;
    Mpg123Decoder& operator=(const Mpg123Decoder&) = delete;

    // 0 or an error code. first is the stream's first frame header, already
    // found in the bytes; the format is taken from it without decoding.
    int open(const MpegHeader& first);
    const StreamFormat& format() const override { return m_format; }
    bool decodeMore(std::vector<std::int16_t>& pcm) override;

private:
    bool feedFrame();

    ByteSource& m_source;
    AudioFormat m_output;
    mpg123_handle_struct* m_handle = nullptr;
    StreamFormat m_format;
    std::optional<MpegFramer> m_framer;
    std::vector<std::uint8_t> m_input;
    bool m_sourceEnded = false;
};

// The channel type of an MPEG layer.
std::uint32_t mpegChannelType(int layer);

} // namespace tla
