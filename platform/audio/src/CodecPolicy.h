// Which decoders the engine may use: the built-in ones plus those that
// loaded plug-ins enable (AAC only with the AAC plug-in).
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace tla {

class CodecPolicy {
public:
    // codecId is an FFmpeg AVCodecID.
    bool allows(int codecId) const;
    // Replaces the set of decoder names that plug-ins enable.
    void setPluginDecoders(const std::vector<std::string>& names);

private:
    mutable std::mutex m_mutex;
    std::vector<int> m_pluginCodecs;
};

CodecPolicy& codecPolicy();

} // namespace tla
