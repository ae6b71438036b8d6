#include "HlsPlaylist.h"

#include "UrlReference.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>

namespace tla {

namespace {

std::string_view trimmed(std::string_view text)
{
    const char* blanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Calls line(text) for each line, a leading byte order mark left out.
template <typename Fn> void forEachLine(std::string_view text, Fn line)
{
    if (startsWith(text, "\xEF\xBB\xBF"))
        text.remove_prefix(3);
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            end = text.size();
        line(trimmed(text.substr(0, end)));
        text.remove_prefix(std::min(end + 1, text.size()));
    }
}

// "KEY=VALUE,KEY="quoted, value"" as a map; quotes taken off.
std::map<std::string, std::string> attributes(std::string_view list)
{
    std::map<std::string, std::string> out;
    while (!list.empty()) {
        const std::size_t equals = list.find('=');
        if (equals == std::string_view::npos)
            break;
        std::string key(trimmed(list.substr(0, equals)));
        list.remove_prefix(equals + 1);
        std::string value;
        if (!list.empty() && list[0] == '"') {
            const std::size_t close = list.find('"', 1);
            value = std::string(list.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
            list.remove_prefix(close == std::string_view::npos ? list.size() : close + 1);
            const std::size_t comma = list.find(',');
            list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        } else {
            const std::size_t comma = list.find(',');
            value = std::string(trimmed(list.substr(0, comma)));
            list.remove_prefix(comma == std::string_view::npos ? list.size() : comma + 1);
        }
        out[key] = value;
    }
    return out;
}

std::uint64_t unsignedValue(std::string_view text)
{
    std::uint64_t value = 0;
    text = trimmed(text);
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

double decimalValue(std::string_view text)
{
    const std::string copy(trimmed(text));
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    return end != copy.c_str() && value > 0 && value < 1e6 ? value : 0;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "0x" and up to 32 hex digits, right-aligned into 16 bytes.
bool parseIv(std::string_view text, std::array<std::uint8_t, 16>& iv)
{
    if (!startsWith(text, "0x") && !startsWith(text, "0X"))
        return false;
    text.remove_prefix(2);
    if (text.empty() || text.size() > 32)
        return false;
    iv.fill(0);
    std::size_t nibble = 0;
    for (auto it = text.rbegin(); it != text.rend(); ++it, ++nibble) {
        const int digit = hexDigit(*it);
        if (digit < 0)
            return false;
        std::uint8_t& byte = iv[15 - nibble / 2];
        byte = std::uint8_t(byte | (nibble % 2 ? digit << 4 : digit));
    }
    return true;
}

HlsKey parseKey(std::string_view list, const std::string& baseUrl)
{
    auto values = attributes(list);
    HlsKey key;
    key.methodName = values["METHOD"];
    if (key.methodName == "NONE" || key.methodName.empty())
        return key;
    key.method = key.methodName == "AES-128" ? HlsKeyMethod::Aes128 : HlsKeyMethod::Unsupported;
    if (!values["URI"].empty())
        key.uri = resolveReference(baseUrl, values["URI"]);
    if (values.count("IV"))
        key.hasIv = parseIv(values["IV"], key.iv);
    return key;
}

std::string tagValue(std::string_view line, std::string_view tag) { return std::string(line.substr(tag.size())); }

} // namespace

bool isHlsContentType(const std::string& contentType)
{
    std::string type = contentType.substr(0, contentType.find(';'));
    type = std::string(trimmed(type));
    for (const char* known : {"application/vnd.apple.mpegurl", "application/x-mpegurl", "audio/mpegurl", "audio/x-mpegurl"})
        if (strcasecmp(type.c_str(), known) == 0)
            return true;
    return false;
}

HlsPlaylistKind hlsPlaylistKind(std::string_view text)
{
    bool first = true, extended = false, master = false, media = false;
    forEachLine(text, [&](std::string_view line) {
        if (line.empty())
            return;
        if (first)
            extended = line == "#EXTM3U";
        first = false;
        master = master || startsWith(line, "#EXT-X-STREAM-INF:");
        media = media || startsWith(line, "#EXT-X-TARGETDURATION:");
    });
    if (!extended)
        return HlsPlaylistKind::None;
    return master ? HlsPlaylistKind::Master : media ? HlsPlaylistKind::Media : HlsPlaylistKind::None;
}

HlsMasterPlaylist parseMasterPlaylist(std::string_view text, const std::string& baseUrl)
{
    HlsMasterPlaylist playlist;
    bool variantNext = false;
    HlsVariant variant;
    forEachLine(text, [&](std::string_view line) {
        if (line.empty())
            return;
        if (startsWith(line, "#EXT-X-STREAM-INF:")) {
            auto values = attributes(line.substr(18));
            variant = HlsVariant{};
            variant.bandwidth = unsignedValue(values["BANDWIDTH"]);
            variant.codecs = values["CODECS"];
            variant.audioGroup = values["AUDIO"];
            variantNext = true;
        } else if (startsWith(line, "#EXT-X-MEDIA:")) {
            auto values = attributes(line.substr(13));
            if (values["TYPE"] != "AUDIO")
                return;
            HlsAudioRendition rendition;
            rendition.groupId = values["GROUP-ID"];
            if (!values["URI"].empty())
                rendition.uri = resolveReference(baseUrl, values["URI"]);
            rendition.isDefault = values["DEFAULT"] == "YES";
            playlist.audio.push_back(rendition);
        } else if (line[0] != '#' && variantNext) {
            variant.uri = resolveReference(baseUrl, std::string(line));
            playlist.variants.push_back(variant);
            variantNext = false;
        }
    });
    return playlist;
}

HlsMediaPlaylist parseMediaPlaylist(std::string_view text, const std::string& baseUrl)
{
    HlsMediaPlaylist playlist;
    HlsSegment next;
    HlsKey key;
    std::string initUri;
    bool sequenceSeen = false;
    forEachLine(text, [&](std::string_view line) {
        if (line.empty())
            return;
        if (startsWith(line, "#EXT-X-TARGETDURATION:")) {
            playlist.targetDuration = decimalValue(line.substr(22));
        } else if (startsWith(line, "#EXT-X-MEDIA-SEQUENCE:") && !sequenceSeen && playlist.segments.empty()) {
            playlist.mediaSequence = unsignedValue(line.substr(22));
            sequenceSeen = true;
        } else if (startsWith(line, "#EXT-X-ENDLIST")) {
            playlist.endList = true;
        } else if (startsWith(line, "#EXT-X-KEY:")) {
            key = parseKey(line.substr(11), baseUrl);
        } else if (startsWith(line, "#EXT-X-MAP:")) {
            auto values = attributes(line.substr(11));
            initUri = values["URI"].empty() ? std::string() : resolveReference(baseUrl, values["URI"]);
        } else if (startsWith(line, "#EXT-X-BYTERANGE:")) {
            next.byteRange = true;
        } else if (startsWith(line, "#EXTINF:")) {
            const std::string value = tagValue(line, "#EXTINF:");
            const std::size_t comma = value.find(',');
            next.duration = decimalValue(std::string_view(value).substr(0, comma));
            next.title = comma == std::string::npos ? std::string() : std::string(trimmed(std::string_view(value).substr(comma + 1)));
        } else if (line[0] != '#') {
            next.uri = resolveReference(baseUrl, std::string(line));
            next.sequence = playlist.mediaSequence + playlist.segments.size();
            next.key = key;
            next.initUri = initUri;
            playlist.segments.push_back(std::move(next));
            next = HlsSegment{};
        }
    });
    return playlist;
}

} // namespace tla
