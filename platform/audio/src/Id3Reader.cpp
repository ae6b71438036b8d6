#include "Id3Reader.h"

#include "MpegHeader.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tla {

namespace {

constexpr std::size_t kHeaderBytes = 10;
constexpr char kTimestampOwner[] = "com.apple.streaming.transportStreamTimestamp";

std::uint32_t syncsafe(const std::uint8_t* p) { return std::uint32_t(p[0]) << 21 | p[1] << 14 | p[2] << 7 | p[3]; }
std::uint32_t bigEndian(const std::uint8_t* p, int bytes)
{
    std::uint32_t value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | p[i];
    return value;
}

// Undoes the unsynchronisation scheme: FF 00 stands for FF.
std::vector<std::uint8_t> resynchronised(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0)
            ++i;
    }
    return out;
}

void appendUtf8(std::string& out, std::uint32_t c)
{
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | c >> 18);
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string fromUtf16(std::span<const std::uint8_t> bytes, bool bigEndianOrder)
{
    if (bytes.size() >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == 0xFE && bytes[1] == 0xFF))) {
        bigEndianOrder = bytes[0] == 0xFE;
        bytes = bytes.subspan(2);
    }
    std::string out;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        std::uint32_t unit = bigEndianOrder ? bytes[i] << 8 | bytes[i + 1] : bytes[i + 1] << 8 | bytes[i];
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            std::uint32_t low = bigEndianOrder ? bytes[i + 2] << 8 | bytes[i + 3] : bytes[i + 3] << 8 | bytes[i + 2];
            if (low >= 0xDC00 && low < 0xE000) {
                appendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        appendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
    return out;
}

// A text frame's first value.
std::string textOf(std::span<const std::uint8_t> frame)
{
    if (frame.empty())
        return {};
    std::span<const std::uint8_t> text = frame.subspan(1);
    switch (frame[0]) {
    case 1:
        return fromUtf16(text, false);
    case 2:
        return fromUtf16(text, true);
    case 3:
        return {text.begin(), std::find(text.begin(), text.end(), 0)};
    default: {
        std::string out;
        for (std::uint8_t c : text) {
            if (c == 0)
                break;
            appendUtf8(out, c);
        }
        return out;
    }
    }
}

std::optional<std::uint64_t> timestampOf(std::span<const std::uint8_t> priv)
{
    const std::size_t owner = sizeof kTimestampOwner; // with its terminating zero
    if (priv.size() < owner + 8 || std::memcmp(priv.data(), kTimestampOwner, owner) != 0)
        return std::nullopt;
    std::uint64_t stamp = 0;
    for (std::size_t i = 0; i < 8; ++i)
        stamp = stamp << 8 | priv[owner + i];
    return stamp & ((std::uint64_t(1) << 33) - 1);
}

void takeFrame(const char* id, std::span<const std::uint8_t> data, Id3Info& info)
{
    if (!std::strcmp(id, "TIT2") || !std::strcmp(id, "TT2"))
        info.title = textOf(data);
    else if (!std::strcmp(id, "TPE1") || !std::strcmp(id, "TP1"))
        info.artist = textOf(data);
    else if (!std::strcmp(id, "PRIV"))
        info.timestamp = timestampOf(data);
}

// The frame size of version 4: syncsafe, but some writers put a plain
// number there, which shows in the high bits.
std::uint32_t frameSize(const std::uint8_t* p, int version)
{
    if (version == 2)
        return bigEndian(p, 3);
    bool plain = version == 3 || (p[0] | p[1] | p[2] | p[3]) & 0x80;
    return plain ? bigEndian(p, 4) : syncsafe(p);
}

void readFrames(std::span<const std::uint8_t> body, int version, bool tagUnsynchronised, Id3Info& info)
{
    const std::size_t headerBytes = version == 2 ? 6 : 10;
    const std::size_t idBytes = version == 2 ? 3 : 4;
    std::size_t at = 0;
    while (at + headerBytes <= body.size() && body[at] != 0) {
        const std::uint8_t* h = body.data() + at;
        std::uint32_t size = frameSize(h + idBytes, version);
        if (size > body.size() - at - headerBytes)
            return;
        char id[5] = {};
        std::memcpy(id, h, idBytes);
        std::span<const std::uint8_t> data = body.subspan(at + headerBytes, size);
        at += headerBytes + size;
        std::uint8_t format = version == 2 ? 0 : h[9];
        // Compressed or encrypted: not read. Version 3: 0x80, 0x40, grouping 0x20 adds a byte.
        // Version 4: grouping 0x40, compression 0x08, encryption 0x04, unsynchronised 0x02, length 0x01.
        if ((version == 3 && (format & 0xC0)) || (version == 4 && (format & 0x0C)))
            continue;
        std::size_t skip = version == 3 ? ((format & 0x20) ? 1 : 0)
                                        : ((format & 0x40) ? 1 : 0) + ((format & 0x01) ? 4 : 0);
        if (skip > data.size())
            continue;
        data = data.subspan(skip);
        if (version == 4 && (tagUnsynchronised || (format & 0x02))) {
            std::vector<std::uint8_t> plain = resynchronised(data);
            takeFrame(id, plain, info);
        } else {
            takeFrame(id, data, info);
        }
    }
}

} // namespace

std::optional<Id3Info> readId3Tag(std::span<const std::uint8_t> bytes)
{
    const std::size_t length = id3v2Length(bytes);
    if (length == 0)
        return std::nullopt;
    Id3Info info;
    const int version = bytes[3];
    if (version < 2 || version > 4)
        return info;
    const std::uint8_t flags = bytes[5];
    std::span<const std::uint8_t> body = bytes.subspan(kHeaderBytes, std::min(length, bytes.size()) - kHeaderBytes);
    body = body.first(std::min<std::size_t>(body.size(), syncsafe(bytes.data() + 6)));
    std::vector<std::uint8_t> plain;
    const bool unsynchronised = flags & 0x80;
    if (unsynchronised && version < 4) {
        plain = resynchronised(body);
        body = plain;
    }
    if ((flags & 0x40) && version > 2) { // extended header
        if (body.size() < 4)
            return info;
        std::size_t extended = version == 3 ? bigEndian(body.data(), 4) + 4 : syncsafe(body.data());
        if (extended > body.size())
            return info;
        body = body.subspan(extended);
    }
    readFrames(body, version, unsynchronised, info);
    return info;
}

std::string streamTitleText(const Id3Info& info)
{
    std::string shown = !info.artist.empty() && !info.title.empty() ? info.artist + " - " + info.title
                                                                     : info.artist + info.title;
    return shown.empty() ? std::string() : "StreamTitle='" + shown + "';";
}

} // namespace tla
