#include "CodecPolicy.h"

#include <algorithm>

namespace tla {

namespace {
const char* const kBuiltIn[] = {"mp1", "mp2", "mp3", "vorbis", "opus", "flac"};
}

bool CodecPolicy::allows(const std::string& codec) const
{
    if (std::find(std::begin(kBuiltIn), std::end(kBuiltIn), codec) != std::end(kBuiltIn))
        return true;
    std::lock_guard lock(m_mutex);
    return std::find(m_pluginCodecs.begin(), m_pluginCodecs.end(), codec) != m_pluginCodecs.end();
}

void CodecPolicy::setPluginDecoders(const std::vector<std::string>& names)
{
    std::lock_guard lock(m_mutex);
    m_pluginCodecs = names;
}

CodecPolicy& codecPolicy()
{
    static CodecPolicy policy;
    return policy;
}

} // namespace tla
