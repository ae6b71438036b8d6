#include "DecoderFactory.h"

#include "DecoderModule.h"
#include "FormatSniffer.h"
#include "Mpg123Decoder.h"
#include "tunelark_audio.h"

namespace tla {

namespace {

// The decoder together with the bytes the sniffer read before it.
class SniffedDecoder : public Decoder {
public:
    SniffedDecoder(std::vector<std::uint8_t> sniffed, ByteSource& rest) : m_source(std::move(sniffed), rest) {}
    const StreamFormat& format() const override { return m_decoder->format(); }
    bool decodeMore(std::vector<std::int16_t>& pcm) override { return m_decoder->decodeMore(pcm); }

    int open(const Sniffed& sniffed, AudioFormat output)
    {
        int error = BASS_ERROR_FORMAT;
        if (sniffed.container == Container::Mpeg) {
            auto mpeg = std::make_unique<Mpg123Decoder>(m_source, output);
            error = mpeg->open(sniffed.mpeg);
            m_decoder = std::move(mpeg);
        } else {
            m_decoder = openModuleDecoder(m_source, demuxerFor(sniffed.container), output, error);
        }
        return error;
    }

private:
    static std::string demuxerFor(Container container)
    {
        switch (container) {
        case Container::Ogg:
            return "ogg";
        case Container::Flac:
            return "flac";
        case Container::Adts:
            return "aac";
        default:
            return {};
        }
    }

    PrefixSource m_source;
    std::unique_ptr<Decoder> m_decoder;
};

} // namespace

std::unique_ptr<Decoder> openDecoder(ByteSource& source, const std::string& contentType, AudioFormat output,
                                     int& error)
{
    Sniffed sniffed = sniffContainer(source, contentType);
    if (sniffed.bytes.empty()) {
        error = BASS_ERROR_FORMAT;
        return nullptr;
    }
    auto decoder = std::make_unique<SniffedDecoder>(std::move(sniffed.bytes), source);
    error = decoder->open(sniffed, output);
    if (error)
        return nullptr;
    return decoder;
}

} // namespace tla
