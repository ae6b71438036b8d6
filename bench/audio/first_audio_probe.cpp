// The engine's own benchmark client, for the bench script.
//   first_audio_probe first-audio URL WAVPATH   plays until the WAV output holds PCM, then ends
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

bool start()
{
    if (!BASS_Init(-1, 44100, 0, nullptr, nullptr))
        return false;
    BASS_SetConfig(BASS_CONFIG_GVOL_STREAM_SCALE, 10000);
    BASS_SetConfig(BASS_CONFIG_NET_PREBUF, 0);
    return true;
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
        if (!stream || !BASS_ChannelPlay(stream, 0))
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
