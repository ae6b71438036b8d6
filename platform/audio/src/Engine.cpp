#include "Engine.h"

#include "ErrorState.h"
#include "OutputFactory.h"

#include <strings.h>

#include <algorithm>

namespace tla {

namespace {

std::string outputChoice(int device, const EngineSettings& settings)
{
    if (device == 0)
        return "null"; // the "no sound" device
    return settings.audioOutput;
}

} // namespace

bool isStreamAddress(const char* url)
{
    return url && (strncasecmp(url, "http://", 7) == 0 || strncasecmp(url, "https://", 8) == 0);
}

Engine& engine()
{
    static Engine instance;
    return instance;
}

bool Engine::init(int device, DWORD freq)
{
    std::lock_guard lock(m_mutex);
    if (m_output)
        return fail(BASS_ERROR_ALREADY, false);
    if (device < -1 || device > 1)
        return fail(BASS_ERROR_DEVICE, false);
    if (freq != 0 && (freq < 8000 || freq > 192000))
        return fail(BASS_ERROR_ILLPARAM, false);
    m_settings = loadEngineSettings(engineFolder());
    AudioFormat format;
    format.sampleRate = freq ? int(freq) : 44100;
    auto output = openOutput(outputChoice(device, m_settings), format);
    if (!output)
        return fail(BASS_ERROR_DEVICE, false);
    m_output = std::make_shared<OutputDevice>(std::move(output), format);
    setError(BASS_OK);
    return true;
}

bool Engine::free()
{
    std::shared_ptr<OutputDevice> output;
    {
        std::lock_guard lock(m_mutex);
        if (!m_output)
            return fail(BASS_ERROR_INIT, false);
        output = std::move(m_output);
        for (auto& opening : m_opening)
            opening->abort();
    }
    for (auto& stream : m_streams.removeAll())
        releaseStream(std::move(stream));
    std::vector<std::shared_ptr<Stream>> zombies;
    {
        std::lock_guard lock(m_zombieMutex);
        zombies.swap(m_zombies);
    }
    for (auto& zombie : zombies) {
        if (zombie->isStreamThread()) { // BASS_Free from a callback: the thread ends by itself
            std::lock_guard lock(m_zombieMutex);
            m_zombies.push_back(std::move(zombie));
        } else {
            zombie->join();
        }
    }
    output.reset(); // closes the device once no stream holds it
    setError(BASS_OK);
    return true;
}

bool Engine::setConfig(DWORD option, DWORD value)
{
    switch (option) {
    case BASS_CONFIG_GVOL_STREAM_SCALE:
        if (value == 0 || value > 1000000)
            return fail(BASS_ERROR_ILLPARAM, false);
        m_volumeScale = int(value);
        break;
    case BASS_CONFIG_NET_PREBUF:
        m_prebufferPercent = int(std::min<DWORD>(value, 100));
        break;
    case BASS_CONFIG_NET_TIMEOUT:
        m_timeoutMs = int(std::clamp<DWORD>(value, 100, 600000));
        break;
    case BASS_CONFIG_NET_BUFFER:
        m_netBufferMs = int(std::min<DWORD>(value, 60000));
        break;
    case BASS_CONFIG_HLS_BANDWIDTH:
        m_hlsBandwidth = value;
        break;
    default:
        return fail(BASS_ERROR_ILLPARAM, false);
    }
    setError(BASS_OK);
    return true;
}

float Engine::gainOf(int volume) const
{
    int scale = m_volumeScale;
    return float(std::clamp(volume, 0, scale)) / float(scale);
}

HSTREAM Engine::createStream(const char* url, DWORD flags, DOWNLOADPROC* proc, void* user)
{
    reapFinished();
    StreamConfig config;
    config.timeoutMs = m_timeoutMs;
    config.prebufferPercent = m_prebufferPercent;
    config.hlsBandwidth = m_hlsBandwidth;
    config.flags = flags;
    config.downloadProc = proc;
    config.user = user;
    std::shared_ptr<OutputDevice> output;
    std::shared_ptr<Stream> stream;
    {
        std::lock_guard lock(m_mutex);
        if (!m_output)
            return fail(BASS_ERROR_INIT, 0u);
        if (!isStreamAddress(url))
            return fail(BASS_ERROR_ILLPARAM, 0u);
        config.netBufferMs = m_netBufferMs ? m_netBufferMs.load() : m_settings.netBufferMs;
        config.reconnectTries = m_settings.reconnectTries;
        output = m_output;
        stream = std::make_shared<Stream>(url, config, output);
        m_opening.push_back(stream);
    }
    int error = stream->open();
    HSTREAM handle = 0;
    {
        std::lock_guard lock(m_mutex);
        std::erase(m_opening, stream);
        if (m_output != output) // BASS_Free came while it connected
            error = BASS_ERROR_INIT;
        else if (!error && (handle = m_streams.add(stream)) == 0)
            error = BASS_ERROR_MEM;
    }
    if (error) {
        releaseStream(std::move(stream));
        return fail(error, 0u);
    }
    stream->setHandle(handle);
    setError(BASS_OK);
    return handle;
}

bool Engine::freeStream(HSTREAM handle)
{
    std::shared_ptr<Stream> stream = m_streams.remove(handle);
    if (!stream)
        return fail(BASS_ERROR_HANDLE, false);
    releaseStream(std::move(stream));
    reapFinished();
    setError(BASS_OK);
    return true;
}

std::shared_ptr<Stream> Engine::stream(DWORD handle) const
{
    std::shared_ptr<Stream> found = m_streams.find(handle);
    if (!found)
        setError(BASS_ERROR_HANDLE);
    return found;
}

void Engine::releaseStream(std::shared_ptr<Stream> stream)
{
    stream->abort();
    if (stream->isStreamThread()) {
        // Called from one of the stream's callbacks: its own thread can't
        // be joined here, so another caller finishes the job.
        stream->silence();
        std::lock_guard lock(m_zombieMutex);
        m_zombies.push_back(std::move(stream));
        return;
    }
    stream->join();
}

void Engine::reapFinished()
{
    std::vector<std::shared_ptr<Stream>> done;
    {
        std::lock_guard lock(m_zombieMutex);
        auto finished = [](const std::shared_ptr<Stream>& s) { return s->finished() && !s->isStreamThread(); };
        std::copy_if(m_zombies.begin(), m_zombies.end(), std::back_inserter(done), finished);
        m_zombies.erase(std::remove_if(m_zombies.begin(), m_zombies.end(), finished), m_zombies.end());
    }
    for (auto& stream : done)
        stream->join();
}

} // namespace tla
