// The engine's own benchmark client, for the bench script.
//   first_audio_probe first-audio URL WAVPATH   opens, waits as the program's player does (more than
//                                               75 % of the buffer filled), plays until the WAV
//                                               output holds PCM, then ends
//   first_audio_probe run URL SECONDS           plays SECONDS, prints the baseline RSS before the engine started
// The output device is chosen by TUNELARK_AUDIO_OUTPUT (the script sets it).
#include "tunelark_audio.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>

namespace {
long fileSize(const char* path)
{
    struct stat info {};
    return stat(path, &info) == 0 ? long(info.st_size) : -1;
}

long residentKb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

// As the program sets the engine up, with the AAC plug-in the script names.
bool start()
{
    if (!BASS_Init(-1, 44100, 0, nullptr, nullptr))
        return false;
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM_SCALE, 10000);
    BASS_SetConfig(BASS_CONFIG_NET_PREBUF, 0);
    if (const char* plugin = std::getenv("TUNELARK_BENCH_PLUGIN"))
        BASS_PluginLoad(plugin, 0);
    return true;
}

// The program's player thread starts playing once more than 75 % of the
// buffer is filled.
void waitUntilBuffered(HSTREAM stream)
{
    while (true) {
        const DWORD end = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END);
        const DWORD downloaded = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DOWNLOAD);
        const DWORD decoded = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DECODE);
        if (end == 0xFFFFFFFFu || downloaded == 0xFFFFFFFFu || decoded == 0xFFFFFFFFu)
            return;
        if (end != 0 && (double(downloaded) - double(decoded)) * 100 / end > 75)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string mode = argv[1];
    const char* url = argv[2];
    if (mode == "first-audio") {
        const char* wav = argv[3];
        if (!start())
            return 1;
        const HSTREAM stream = BASS_StreamCreateURL(url, 0, BASS_STREAM_STATUS, nullptr, nullptr);
        if (!stream)
            return 1;
        waitUntilBuffered(stream);
        if (!BASS_ChannelPlay(stream, 0))
            return 1;
        // The script times it from outside, as the other players.
        while (fileSize(wav) <= 44) // the header, then the first samples
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        BASS_Free();
        return 0;
    }
    if (mode == "run") {
        std::printf("baseline_rss_kb %ld\n", residentKb());
        std::fflush(stdout);
        if (!start())
            return 1;
        const HSTREAM stream = BASS_StreamCreateURL(url, 0, BASS_STREAM_STATUS, nullptr, nullptr);
        if (!stream || !BASS_ChannelPlay(stream, 0))
            return 1;
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[3])));
        BASS_Free();
        return 0;
    }
    return 2;
}
