#include "HlsVariantChoice.h"

#include <algorithm>
#include <string_view>

namespace tla {

namespace {

bool isAudioCodec(std::string_view codec)
{
    while (!codec.empty() && codec.front() == ' ')
        codec.remove_prefix(1);
    for (std::string_view audio : {"mp4a", "mp3", "ac-3", "ec-3", "opus", "flac", "vorbis", "alac"})
        if (codec.substr(0, audio.size()) == audio)
            return true;
    return false;
}

const HlsVariant* pick(const std::vector<const HlsVariant*>& candidates, std::uint64_t maxBandwidth)
{
    const HlsVariant* best = nullptr;
    for (const HlsVariant* variant : candidates)
        if ((maxBandwidth == 0 || variant->bandwidth <= maxBandwidth) && (!best || variant->bandwidth > best->bandwidth))
            best = variant;
    if (best)
        return best;
    for (const HlsVariant* variant : candidates)
        if (!best || variant->bandwidth < best->bandwidth)
            best = variant;
    return best;
}

std::string renditionOf(const HlsMasterPlaylist& playlist, const std::string& group)
{
    const HlsAudioRendition* found = nullptr;
    for (const HlsAudioRendition& rendition : playlist.audio)
        if (rendition.groupId == group && !rendition.uri.empty() && (!found || (rendition.isDefault && !found->isDefault)))
            found = &rendition;
    return found ? found->uri : std::string();
}

} // namespace

bool isAudioOnly(const HlsVariant& variant)
{
    if (variant.codecs.empty())
        return false;
    std::string_view codecs = variant.codecs;
    while (!codecs.empty()) {
        const std::size_t comma = codecs.find(',');
        if (!isAudioCodec(codecs.substr(0, comma)))
            return false;
        codecs.remove_prefix(comma == std::string_view::npos ? codecs.size() : comma + 1);
    }
    return true;
}

std::string chooseVariant(const HlsMasterPlaylist& playlist, std::uint64_t maxBandwidth)
{
    std::vector<const HlsVariant*> audioOnly, all;
    for (const HlsVariant& variant : playlist.variants) {
        all.push_back(&variant);
        if (isAudioOnly(variant))
            audioOnly.push_back(&variant);
    }
    const HlsVariant* chosen = pick(audioOnly.empty() ? all : audioOnly, maxBandwidth);
    if (!chosen)
        return {};
    if (!isAudioOnly(*chosen) && !chosen->audioGroup.empty())
        if (std::string rendition = renditionOf(playlist, chosen->audioGroup); !rendition.empty())
            return rendition;
    return chosen->uri;
}

} // namespace tla
