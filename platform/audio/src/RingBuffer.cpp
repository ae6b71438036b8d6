#include "RingBuffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace tla {

RingBuffer::RingBuffer(std::size_t capacity) : m_bytes(std::max<std::size_t>(capacity, 1)) {}

std::size_t RingBuffer::write(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_closed || m_aborted)
            return 0;
        size = std::min(size, m_bytes.size() - m_size);
        std::size_t tail = (m_head + m_size) % m_bytes.size();
        std::size_t first = std::min(size, m_bytes.size() - tail);
        std::memcpy(m_bytes.data() + tail, data, first);
        std::memcpy(m_bytes.data(), data + first, size - first);
        m_size += size;
        m_totalWritten += size;
    }
    if (size > 0)
        m_dataArrived.notify_all();
    return size;
}

std::size_t RingBuffer::read(std::uint8_t* out, std::size_t size)
{
    std::function<void()> listener;
    {
        std::unique_lock lock(m_mutex);
        m_dataArrived.wait(lock, [&] { return m_aborted || m_size > 0 || m_closed; });
        if (m_aborted || m_size == 0)
            return 0;
        m_readFollowsBreak = false;
        while (!m_breaks.empty() && m_breaks.front() <= m_totalRead) {
            m_breaks.pop_front();
            m_readFollowsBreak = true;
        }
        size = std::min(size, m_size);
        if (!m_breaks.empty())
            size = std::min<std::size_t>(size, std::size_t(m_breaks.front() - m_totalRead));
        std::size_t first = std::min(size, m_bytes.size() - m_head);
        std::memcpy(out, m_bytes.data() + m_head, first);
        std::memcpy(out + first, m_bytes.data(), size - first);
        m_head = (m_head + size) % m_bytes.size();
        m_size -= size;
        m_totalRead += size;
        listener = m_spaceListener;
    }
    if (size > 0 && listener)
        listener();
    return size;
}

bool RingBuffer::waitUntilFilled(int percent)
{
    std::unique_lock lock(m_mutex);
    m_dataArrived.wait(lock, [&] {
        return m_aborted || m_closed || m_size * 100 >= m_bytes.size() * std::size_t(std::max(percent, 0));
    });
    return !m_aborted;
}

void RingBuffer::markBreak()
{
    std::lock_guard lock(m_mutex);
    if (m_totalWritten > 0)
        m_breaks.push_back(m_totalWritten);
}

bool RingBuffer::takeBreak()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_readFollowsBreak, false);
}

void RingBuffer::close()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_dataArrived.notify_all();
}

void RingBuffer::abort()
{
    {
        std::lock_guard lock(m_mutex);
        m_aborted = true;
    }
    m_dataArrived.notify_all();
}

void RingBuffer::reserve(std::size_t capacity)
{
    std::function<void()> listener;
    {
        std::lock_guard lock(m_mutex);
        if (capacity <= m_bytes.size())
            return;
        std::vector<std::uint8_t> bigger(capacity);
        std::size_t first = std::min(m_size, m_bytes.size() - m_head);
        std::memcpy(bigger.data(), m_bytes.data() + m_head, first);
        std::memcpy(bigger.data() + first, m_bytes.data(), m_size - first);
        m_bytes.swap(bigger);
        m_head = 0;
        listener = m_spaceListener;
    }
    if (listener)
        listener();
}

std::size_t RingBuffer::capacity() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes.size();
}

std::size_t RingBuffer::size() const
{
    std::lock_guard lock(m_mutex);
    return m_size;
}

std::size_t RingBuffer::space() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes.size() - m_size;
}

bool RingBuffer::closed() const
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}

std::uint64_t RingBuffer::totalWritten() const
{
    std::lock_guard lock(m_mutex);
    return m_totalWritten;
}

std::uint64_t RingBuffer::totalRead() const
{
    std::lock_guard lock(m_mutex);
    return m_totalRead;
}

void RingBuffer::setSpaceListener(std::function<void()> listener)
{
    std::lock_guard lock(m_mutex);
    m_spaceListener = std::move(listener);
}

} // namespace tla
