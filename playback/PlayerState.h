#pragma once
// State of the internal player shared by the main thread, the player thread
// and the engine's callbacks.

#include "tunelark_audio.h"

#include <QString>
#include <atomic>
#include <cstdint>

struct PlayerState {
    std::atomic<HSTREAM> hstream{0};   // current stream, 0 when none
    std::atomic<uintptr_t> hthread{0}; // not 0 exactly while a player thread exists
    QString lblName;                   // state text; main thread only
};

PlayerState& playerState();
