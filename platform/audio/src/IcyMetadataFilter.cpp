#include "IcyMetadataFilter.h"

#include <algorithm>

namespace tla {

IcyMetadataFilter::IcyMetadataFilter(std::size_t metaint) : m_metaint(metaint), m_left(metaint) {}

void IcyMetadataFilter::feed(std::span<const std::uint8_t> input, const AudioSink& audio,
                             const MetadataSink& metadata)
{
    if (m_metaint == 0) {
        if (!input.empty())
            audio(input);
        return;
    }
    while (!input.empty()) {
        switch (m_state) {
        case State::Audio: {
            std::size_t run = std::min(m_left, input.size());
            audio(input.first(run));
            input = input.subspan(run);
            m_left -= run;
            if (m_left == 0)
                m_state = State::Length;
            break;
        }
        case State::Length:
            m_left = std::size_t(input.front()) * 16;
            input = input.subspan(1);
            m_block.clear();
            m_state = m_left > 0 ? State::Metadata : State::Audio;
            if (m_left == 0)
                m_left = m_metaint;
            break;
        case State::Metadata: {
            std::size_t run = std::min(m_left, input.size());
            m_block.append(reinterpret_cast<const char*>(input.data()), run);
            input = input.subspan(run);
            m_left -= run;
            if (m_left == 0) {
                metadata(metadataText(m_block));
                m_state = State::Audio;
                m_left = m_metaint;
            }
            break;
        }
        }
    }
}

std::string metadataText(const std::string& block) { return block.substr(0, block.find('\0')); }

} // namespace tla
