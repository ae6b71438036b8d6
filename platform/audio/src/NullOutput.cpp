#include "NullOutput.h"

namespace tla {

bool NullOutput::open(const AudioFormat& format)
{
    m_pacer = RealTimePacer(format.sampleRate);
    return true;
}

bool NullOutput::write(const std::int16_t*, std::size_t frameCount)
{
    m_pacer.pace(frameCount);
    return true;
}

} // namespace tla
