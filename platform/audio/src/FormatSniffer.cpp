#include "FormatSniffer.h"

#include "AdtsHeader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>

namespace tla {

namespace {

// Bytes looked at for the first frame: Icecast starts a listener anywhere
// in a frame, and a frame is at most a few KB.
constexpr std::size_t kSyncWindow = 8192;
constexpr std::size_t kReadPiece = 2048;

// Whether the bytes begin with magic; NeedMore while they are shorter.
SyncResult magicAtStart(std::span<const std::uint8_t> bytes, const char* magic)
{
    std::size_t length = std::strlen(magic);
    std::size_t have = std::min(length, bytes.size());
    if (have > 0 && std::memcmp(bytes.data(), magic, have) != 0)
        return SyncResult::None;
    return have < length ? SyncResult::NeedMore : SyncResult::Found;
}

// ADTS: 12 sync bits, layer 0, the frame length in 13 bits; `frames` in a row at start.
SyncResult adtsFramesAt(std::span<const std::uint8_t> bytes, std::size_t start, int frames)
{
    std::size_t at = start;
    for (int found = 0; found < frames; ++found) {
        if (at + kAdtsHeaderBytes > bytes.size())
            return SyncResult::NeedMore;
        std::optional<AdtsHeader> header = parseAdtsHeader(bytes, at);
        if (!header)
            return SyncResult::None;
        at += header->frameBytes;
    }
    return SyncResult::Found;
}

// A tag before the audio is dropped, read past unkept however long.
void skipId3v2(ByteSource& source, std::vector<std::uint8_t>& bytes, bool& atEnd)
{
    std::size_t tag = id3v2Length(bytes);
    if (tag < bytes.size()) {
        bytes.erase(bytes.begin(), bytes.begin() + std::ptrdiff_t(tag));
        return;
    }
    std::size_t left = tag - bytes.size();
    bytes.clear();
    std::uint8_t piece[kReadPiece];
    while (left > 0 && !atEnd) {
        std::size_t got = source.read(piece, std::min(sizeof piece, left));
        atEnd = got == 0;
        left -= got;
    }
}

} // namespace

Container containerForContentType(const std::string& contentType)
{
    std::string type = contentType.substr(0, contentType.find(';'));
    type.erase(std::remove_if(type.begin(), type.end(), [](unsigned char c) { return std::isspace(c); }), type.end());
    std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (type == "audio/mpeg" || type == "audio/mp3" || type == "audio/x-mpeg" || type == "audio/mpeg3"
        || type == "audio/mpg")
        return Container::Mpeg;
    if (type == "audio/aac" || type == "audio/aacp" || type == "audio/x-aac")
        return Container::Adts;
    if (type == "application/ogg" || type == "audio/ogg" || type == "audio/x-ogg" || type == "audio/opus"
        || type == "audio/vorbis")
        return Container::Ogg;
    if (type == "audio/flac" || type == "audio/x-flac")
        return Container::Flac;
    return Container::Unknown;
}

Container decideContainer(std::span<const std::uint8_t> bytes, Container named, bool atEnd, bool& needMore,
                          MpegHeader& mpeg)
{
    needMore = false;
    // Ogg and FLAC streams begin with their magic, whatever the type says.
    bool waitForMagic = false;
    for (auto [container, magic] : {std::pair{Container::Ogg, "OggS"}, std::pair{Container::Flac, "fLaC"}}) {
        SyncResult result = magicAtStart(bytes, magic);
        if (result == SyncResult::Found)
            return container;
        waitForMagic = waitForMagic || result == SyncResult::NeedMore;
    }
    if (waitForMagic && !atEnd) {
        needMore = true;
        return Container::Unknown;
    }
    // Frames in a row, MPEG or ADTS, whichever begins first. The type's
    // own format needs two; the other one three, so that a chance match
    // inside the frames of one does not pass for the other.
    const int mpegFrames = named == Container::Mpeg ? 2 : 3;
    const int adtsFrames = named == Container::Adts ? 2 : 3;
    for (std::size_t start = 0; start < kSyncWindow; ++start) {
        SyncResult asMpeg = mpegFramesAt(bytes, start, mpegFrames, mpeg);
        SyncResult asAdts = adtsFramesAt(bytes, start, adtsFrames);
        if (asMpeg == SyncResult::NeedMore || asAdts == SyncResult::NeedMore) {
            needMore = !atEnd;
            if (needMore)
                return Container::Unknown;
        }
        if (asMpeg == SyncResult::Found)
            return Container::Mpeg;
        if (asAdts == SyncResult::Found)
            return Container::Adts;
    }
    return Container::Unknown;
}

Sniffed sniffContainer(ByteSource& source, const std::string& contentType)
{
    Sniffed sniffed;
    const Container named = containerForContentType(contentType);
    std::vector<std::uint8_t>& bytes = sniffed.bytes;
    std::uint8_t piece[kReadPiece];
    bool atEnd = false;
    bool tagChecked = false;
    while (true) {
        std::size_t got = source.read(piece, sizeof piece);
        atEnd = got == 0;
        bytes.insert(bytes.end(), piece, piece + got);
        if (!tagChecked && (bytes.size() >= 10 || atEnd)) {
            tagChecked = true;
            skipId3v2(source, bytes, atEnd);
        }
        bool needMore = false;
        sniffed.container = decideContainer(bytes, named, atEnd, needMore, sniffed.mpeg);
        if (sniffed.container != Container::Unknown || !needMore || atEnd)
            return sniffed;
    }
}

} // namespace tla
