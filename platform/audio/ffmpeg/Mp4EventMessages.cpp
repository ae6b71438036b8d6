#include "Mp4EventMessages.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace tla {

namespace {

constexpr std::size_t kMaxEvents = 64;
constexpr std::string_view kId3Schemes[] = {"https://aomedia.org/emsg/ID3", "https://developer.apple.com/streaming/emsg-id3"};

// Reads the fields of one box from the front, none past its end.
class BoxReader {
public:
    explicit BoxReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    std::optional<std::uint64_t> number(int bytes)
    {
        if (m_at + std::size_t(bytes) > m_bytes.size())
            return std::nullopt;
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | m_bytes[m_at++];
        return value;
    }
    std::optional<std::string> text()
    {
        auto end = std::find(m_bytes.begin() + std::ptrdiff_t(m_at), m_bytes.end(), 0);
        if (end == m_bytes.end())
            return std::nullopt;
        std::string value(m_bytes.begin() + std::ptrdiff_t(m_at), end);
        m_at = std::size_t(end - m_bytes.begin()) + 1;
        return value;
    }
    std::span<const std::uint8_t> rest() const { return m_bytes.subspan(m_at); }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

std::optional<Mp4EventTag> eventTag(std::span<const std::uint8_t> body)
{
    BoxReader box(body);
    std::optional<std::uint64_t> version = box.number(4); // with the flags
    if (!version)
        return std::nullopt;
    Mp4EventTag event;
    std::optional<std::string> scheme;
    std::optional<std::uint64_t> timescale;
    std::optional<std::uint64_t> time;
    if (*version >> 24 == 0) {
        scheme = box.text();
        std::optional<std::string> value = scheme ? box.text() : std::nullopt;
        timescale = value ? box.number(4) : std::nullopt;
        time = timescale ? box.number(4) : std::nullopt;
        if (!time || !box.number(4) || !box.number(4)) // duration and id
            return std::nullopt;
        event.relative = true;
    } else if (*version >> 24 == 1) {
        timescale = box.number(4);
        time = timescale ? box.number(8) : std::nullopt;
        if (!time || !box.number(4) || !box.number(4))
            return std::nullopt;
        scheme = box.text();
        if (!scheme || !box.text())
            return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (*timescale == 0)
        return std::nullopt;
    if (std::find(std::begin(kId3Schemes), std::end(kId3Schemes), *scheme) == std::end(kId3Schemes))
        return std::nullopt;
    event.timescale = std::uint32_t(*timescale);
    event.time = *time;
    event.tag.assign(box.rest().begin(), box.rest().end());
    return event;
}

} // namespace

std::vector<Mp4EventTag> mp4EventTags(std::span<const std::uint8_t> segment)
{
    std::vector<Mp4EventTag> events;
    std::size_t at = 0;
    while (at + 8 <= segment.size() && events.size() < kMaxEvents) {
        BoxReader header(segment.subspan(at));
        std::uint64_t size = *header.number(4);
        std::string type(segment.begin() + std::ptrdiff_t(at + 4), segment.begin() + std::ptrdiff_t(at + 8));
        std::size_t headerBytes = 8;
        if (size == 1) {
            header.number(4);
            std::optional<std::uint64_t> large = header.number(8);
            if (!large)
                break;
            size = *large;
            headerBytes = 16;
        } else if (size == 0) {
            size = segment.size() - at;
        }
        if (size < headerBytes || size > segment.size() - at)
            break;
        if (type == "emsg") {
            if (std::optional<Mp4EventTag> event =
                    eventTag(segment.subspan(at + headerBytes, std::size_t(size) - headerBytes)))
                events.push_back(std::move(*event));
        }
        at += std::size_t(size);
    }
    return events;
}

} // namespace tla
