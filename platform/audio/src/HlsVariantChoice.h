// Which stream of a master playlist to play: the best one within the
// user's bandwidth, audio-only ones first.
#pragma once

#include "HlsPlaylist.h"

#include <cstdint>
#include <string>

namespace tla {

// Whether every codec a variant names is an audio codec.
bool isAudioOnly(const HlsVariant& variant);

// The address of the media playlist to play: among the audio-only variants
// if there are any, the one of the highest BANDWIDTH within maxBandwidth
// (bits a second, 0: no limit), the lowest when none fits. A variant with
// video that names an audio rendition of its own is played through that
// rendition. Empty when the playlist offers nothing.
std::string chooseVariant(const HlsMasterPlaylist& playlist, std::uint64_t maxBandwidth);

} // namespace tla
