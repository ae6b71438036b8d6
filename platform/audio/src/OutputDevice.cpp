#include "OutputDevice.h"

namespace tla {

OutputDevice::OutputDevice(std::unique_ptr<Output> output, AudioFormat format)
    : m_output(std::move(output)), m_format(format)
{
}

OutputDevice::~OutputDevice() { m_output->close(); }

bool OutputDevice::write(const std::int16_t* frames, std::size_t frameCount)
{
    std::lock_guard lock(m_mutex);
    return m_output->write(frames, frameCount);
}

void OutputDevice::drop()
{
    std::lock_guard lock(m_mutex);
    m_output->drop();
}

} // namespace tla
