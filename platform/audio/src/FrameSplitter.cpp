#include "FrameSplitter.h"

#include "AdtsHeader.h"
#include "Id3Reader.h"
#include "MpegHeader.h"

#include <algorithm>

namespace tla {

namespace {

constexpr std::size_t kTagHeaderBytes = 10;
// Set apart from MPEG's fixed bits, whose low 10 bits are always clear.
constexpr std::uint32_t kAdtsKind = 1;

bool tagAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return at + 3 <= bytes.size() && bytes[at] == 'I' && bytes[at + 1] == 'D' && bytes[at + 2] == '3';
}

} // namespace

std::optional<FrameSplitter::Frame> FrameSplitter::frameAt(std::span<const std::uint8_t> bytes, std::size_t at)
{
    if (std::optional<AdtsHeader> adts = parseAdtsHeader(bytes, at))
        return Frame{adts->frameBytes, adts->fixed << 2 | kAdtsKind};
    std::optional<MpegHeader> mpeg = parseMpegHeader(bytes, at);
    if (mpeg && mpeg->frameBytes > 0) // free format is not taken apart here
        return Frame{mpeg->frameBytes, MpegHeader::fixedBits(mpeg->word)};
    return std::nullopt;
}

std::optional<bool> FrameSplitter::followedWell(std::span<const std::uint8_t> bytes, std::size_t at,
                                                const Frame& frame)
{
    if (at + kAdtsHeaderBytes > bytes.size())
        return std::nullopt;
    if (tagAt(bytes, at))
        return true;
    std::optional<Frame> next = frameAt(bytes, at);
    return next && next->fixed == frame.fixed;
}

void FrameSplitter::noteTag(std::span<const std::uint8_t> tag)
{
    std::optional<Id3Info> info = readId3Tag(tag);
    std::string title = info ? streamTitleText(*info) : std::string();
    if (title.empty())
        return;
    if (title == m_shownTitle)
        m_nextTitle.reset();
    else
        m_nextTitle = title;
}

void FrameSplitter::pushTag(std::span<const std::uint8_t> tags)
{
    // A packet of timed metadata may hold several tags, each cut to what is there.
    while (std::size_t length = id3v2Length(tags)) {
        noteTag(tags.first(std::min(length, tags.size())));
        tags = tags.subspan(std::min(length, tags.size()));
    }
}

void FrameSplitter::emitFrame(std::span<const std::uint8_t> frame, std::vector<SegmentPiece>& out)
{
    if (m_nextTitle) {
        m_shownTitle = *m_nextTitle;
        out.push_back({{}, std::move(*m_nextTitle)});
        m_nextTitle.reset();
    }
    if (out.empty() || !out.back().metadata.empty())
        out.emplace_back();
    out.back().audio.insert(out.back().audio.end(), frame.begin(), frame.end());
}

std::size_t FrameSplitter::push(std::span<const std::uint8_t> segment, std::vector<SegmentPiece>& out)
{
    std::vector<std::uint8_t> joined;
    std::span<const std::uint8_t> bytes = segment;
    if (!m_held.empty()) {
        joined = std::move(m_held);
        joined.insert(joined.end(), segment.begin(), segment.end());
        bytes = joined;
    }
    m_held.clear();
    std::size_t frames = 0;
    std::size_t at = 0;
    while (at < bytes.size()) {
        if (std::size_t tag = id3v2Length(bytes.subspan(at)); tag > 0) {
            // A tag that runs past the end has a wrong size or was cut:
            // only its header is passed over, the audio after it is found.
            const bool whole = tag <= bytes.size() - at;
            if (whole)
                noteTag(bytes.subspan(at, tag));
            at += whole ? tag : kTagHeaderBytes;
            continue;
        }
        std::optional<Frame> frame = frameAt(bytes, at);
        if (!frame) {
            // Too few bytes to tell a header from junk: kept for the next segment.
            if (bytes.size() - at < kTagHeaderBytes && (bytes[at] == 0xFF || bytes[at] == 'I')) {
                m_held.assign(bytes.begin() + std::ptrdiff_t(at), bytes.end());
                break;
            }
            ++at;
            continue;
        }
        const std::size_t end = at + frame->bytes;
        std::optional<bool> followed = end <= bytes.size() ? followedWell(bytes, end, *frame) : std::nullopt;
        if (end == bytes.size() && m_stream == frame->fixed)
            followed = true;
        if (!followed) {
            // A header unlike the stream's that runs past the end is junk;
            // one that ends there may begin another stream (after a
            // discontinuity): the next bytes tell.
            if (m_stream && m_stream != frame->fixed && end > bytes.size()) {
                ++at;
                continue;
            }
            m_held.assign(bytes.begin() + std::ptrdiff_t(at), bytes.end());
            break;
        }
        if (!*followed) {
            ++at;
            continue;
        }
        emitFrame(bytes.subspan(at, frame->bytes), out);
        m_stream = frame->fixed;
        ++frames;
        at = end;
    }
    return frames;
}

void FrameSplitter::restart()
{
    m_held.clear();
    m_stream.reset();
}

} // namespace tla
