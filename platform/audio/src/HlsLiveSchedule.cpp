#include "HlsLiveSchedule.h"

#include <algorithm>

namespace tla {

namespace {
constexpr std::size_t kLiveSegmentsAhead = 3;
constexpr double kShortestTarget = 0.5; // seconds; a playlist saying 0 is not reloaded in a busy loop

std::chrono::milliseconds seconds(double value) { return std::chrono::milliseconds(std::int64_t(value * 1000)); }

double target(const HlsMediaPlaylist& playlist) { return std::max(playlist.targetDuration, kShortestTarget); }
} // namespace

std::size_t startIndex(const HlsMediaPlaylist& playlist)
{
    if (playlist.endList || playlist.segments.size() <= kLiveSegmentsAhead)
        return 0;
    return playlist.segments.size() - kLiveSegmentsAhead;
}

std::chrono::milliseconds reloadDelay(const HlsMediaPlaylist& playlist, bool changed)
{
    return seconds(changed ? target(playlist) : target(playlist) / 2);
}

std::optional<std::size_t> segmentIndex(const HlsMediaPlaylist& playlist, std::uint64_t next, bool& skipped)
{
    skipped = false;
    for (std::size_t i = 0; i < playlist.segments.size(); ++i) {
        if (playlist.segments[i].sequence >= next) {
            skipped = playlist.segments[i].sequence > next;
            return i;
        }
    }
    return std::nullopt;
}

std::chrono::milliseconds stallLimit(const HlsMediaPlaylist& playlist, std::chrono::milliseconds stallTimeout)
{
    return std::max(stallTimeout, seconds(3 * target(playlist)));
}

} // namespace tla
