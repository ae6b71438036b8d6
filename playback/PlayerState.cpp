#include "playback/PlayerState.h"

PlayerState& playerState()
{
    static PlayerState instance;
    return instance;
}
