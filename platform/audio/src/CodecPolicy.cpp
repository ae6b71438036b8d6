#include "CodecPolicy.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace tla {

namespace {
constexpr AVCodecID kBuiltIn[] = {AV_CODEC_ID_MP1, AV_CODEC_ID_MP2, AV_CODEC_ID_MP3,
                                  AV_CODEC_ID_VORBIS, AV_CODEC_ID_OPUS, AV_CODEC_ID_FLAC};
}

bool CodecPolicy::allows(int codecId) const
{
    if (std::find(std::begin(kBuiltIn), std::end(kBuiltIn), codecId) != std::end(kBuiltIn))
        return true;
    std::lock_guard lock(m_mutex);
    return std::find(m_pluginCodecs.begin(), m_pluginCodecs.end(), codecId) != m_pluginCodecs.end();
}

void CodecPolicy::setPluginDecoders(const std::vector<std::string>& names)
{
    std::vector<int> ids;
    for (const std::string& name : names)
        if (const AVCodec* codec = avcodec_find_decoder_by_name(name.c_str()))
            ids.push_back(codec->id);
    std::lock_guard lock(m_mutex);
    m_pluginCodecs = std::move(ids);
}

CodecPolicy& codecPolicy()
{
    static CodecPolicy policy;
    return policy;
}

} // namespace tla
