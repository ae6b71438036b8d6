// A small program that plays through the engine beside it (its run path is
// its own folder), for the tests of an installation folder: which formats
// open there, and which libraries a process that played them has mapped.
//   audio_engine_player [--plugin FILE] URL...
// For each URL one line "URL CODE CTYPE": the error code of the open (0
// when it opened) and the channel type; an opened stream plays a second.
// Then "ffmpeg-mapped 0" or "ffmpeg-mapped 1".
#include "tunelark_audio.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

namespace {

bool ffmpegMapped()
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("libavcodec") != std::string::npos || line.find("libavformat") != std::string::npos
            || line.find("libswresample") != std::string::npos || line.find("libavutil") != std::string::npos
            || line.find("tunelark-audio-ffmpeg") != std::string::npos)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (!BASS_Init(0, 44100, 0, nullptr, nullptr)) // device 0: no sound
        return 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc) {
            BASS_PluginLoad(argv[++i], 0);
            continue;
        }
        const HSTREAM stream = BASS_StreamCreateURL(argv[i], 0, 0, nullptr, nullptr);
        const int code = stream ? 0 : BASS_ErrorGetCode();
        BASS_CHANNELINFO info{};
        if (stream) {
            BASS_ChannelGetInfo(stream, &info);
            BASS_ChannelPlay(stream, 0);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            BASS_StreamFree(stream);
        }
        std::printf("%s %d %x\n", argv[i], code, unsigned(info.ctype));
    }
    std::printf("ffmpeg-mapped %d\n", ffmpegMapped() ? 1 : 0);
    BASS_Free();
    return 0;
}
