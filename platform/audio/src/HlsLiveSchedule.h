// The rules a live media playlist is followed by: where playing starts,
// when the playlist is loaded again, which segment comes next, and when a
// playlist that stopped moving counts as stalled. Pure; the caller brings
// the clock.
#pragma once

#include "HlsPlaylist.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tla {

// Index of the first segment to play: the first of a finished playlist,
// three from the end of a live one (where every client starts, so the
// buffer is there when the next segment is late).
std::size_t startIndex(const HlsMediaPlaylist& playlist);

// How long after a load the next one starts: a target duration after a
// playlist that changed, half of one after an unchanged one.
std::chrono::milliseconds reloadDelay(const HlsMediaPlaylist& playlist, bool changed);

// The index of the segment with sequence number `next`, or of the first
// one after it when the playlist moved past it (skipped then says so);
// nothing when that segment is not in the playlist yet.
std::optional<std::size_t> segmentIndex(const HlsMediaPlaylist& playlist, std::uint64_t next, bool& skipped);

// How long a live playlist may bring no new segment before the transfer
// counts as stalled: three target durations, at least the stall time-out.
std::chrono::milliseconds stallLimit(const HlsMediaPlaylist& playlist, std::chrono::milliseconds stallTimeout);

} // namespace tla
