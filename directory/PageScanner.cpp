#include "directory/PageScanner.h"

#include <string_view>

namespace {
constexpr std::string_view kPlaylistMarker = "orvane-playlist.pls"; // compared ignoring case
constexpr std::string_view kTitleLinkMarker = "<a";                  // compared ignoring case
constexpr qsizetype kLinkLead = 6;    // the link starts this many bytes before the marker
constexpr qsizetype kTitleSkip = 15;  // the title link is looked for this far past the marker
constexpr auto npos = std::string_view::npos;

// Finds a needle from positions that never go backwards. A search whose start
// lies at or before the last hit reuses that hit, so each finder walks the
// page at most once however many entries share a stretch of it.
class ForwardFinder {
public:
    ForwardFinder(std::string_view haystack, std::string_view needle) : haystack_(haystack), needle_(needle) {}

    size_t find(size_t from)
    {
        if (exhausted_)
            return npos;
        if (hit_ != npos && from <= hit_)
            return hit_;
        hit_ = haystack_.find(needle_, from);
        exhausted_ = hit_ == npos;
        return hit_;
    }

private:
    std::string_view haystack_;
    std::string_view needle_;
    size_t hit_ = npos;
    bool exhausted_ = false;
};

QByteArray cut(const QByteArray& page, size_t begin, size_t end)
{
    return page.mid(static_cast<qsizetype>(begin), static_cast<qsizetype>(end - begin));
}
} // namespace

PageScan scanStations(const QByteArray& page, int from)
{
    PageScan scan;
    // Lower-cased once: ASCII folding keeps every byte position.
    const QByteArray folded = page.toLower();
    const std::string_view text(folded.constData(), static_cast<size_t>(folded.size()));
    const size_t start = from > 1 ? static_cast<size_t>(from - 1) : 0;
    if (start >= text.size())
        return scan;

    ForwardFinder marker(text, kPlaylistMarker);
    ForwardFinder linkEnd(text, ">");
    ForwardFinder titleLink(text, kTitleLinkMarker);
    ForwardFinder titleTagEnd(text, ">");
    ForwardFinder titleEnd(text, "<");

    size_t pos = marker.find(start);
    if (pos == npos)
        return scan;
    scan.firstMarkerPos = static_cast<int>(pos + 1);

    for (; pos != npos; pos = marker.find(pos + kTitleSkip)) {
        const size_t g = linkEnd.find(pos);
        if (g == npos)
            break; // every later marker lacks its ">" too
        // The closing quote before ">" is dropped; a link cannot begin before the page does.
        const size_t linkBegin = pos >= kLinkLead ? pos - kLinkLead : 0;
        const size_t linkStop = g - 1; // g lies past the marker, so past linkBegin

        const size_t a = titleLink.find(pos + kTitleSkip);
        const size_t b = a == npos ? npos : titleTagEnd.find(a);
        const size_t c = b == npos ? npos : titleEnd.find(b + 1);
        if (c == npos)
            break; // the title of this and of every later entry is cut off

        scan.stations.push_back({cut(page, b + 1, c), cut(page, linkBegin, linkStop)});
    }
    return scan;
}
