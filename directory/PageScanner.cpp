#include "directory/PageScanner.h"

#include <cstring>
#include <string_view>

namespace {
constexpr auto npos = std::string_view::npos;
constexpr qsizetype kLinkLead = 6;    // the link starts this many bytes before the marker
constexpr qsizetype kTitleSkip = 15;  // the title link is looked for this far past the marker

// A needle compared ignoring ASCII case, found through one of its non-letter
// bytes (the anchor) with memchr: the anchor is rare in pages, so few
// candidates need the full comparison, and no lower-cased copy of the page is made.
struct Needle {
    std::string_view lower; // the needle in lower case
    size_t anchor;          // index of a byte that has no case
};
constexpr Needle kPlaylistMarker{"orvane-playlist.pls", 6}; // "-"
constexpr Needle kTitleLinkMarker{"<a", 0};                 // "<"
constexpr Needle kTagEnd{">", 0};
constexpr Needle kTextEnd{"<", 0};

bool matchesAt(std::string_view text, size_t at, std::string_view lower)
{
    for (size_t i = 0; i < lower.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[at + i]);
        const unsigned char folded = (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c | 0x20) : c;
        if (folded != static_cast<unsigned char>(lower[i]))
            return false;
    }
    return true;
}

size_t findIgnoringCase(std::string_view text, const Needle& needle, size_t from)
{
    if (needle.lower.size() > text.size())
        return npos;
    const size_t lastStart = text.size() - needle.lower.size();
    const char anchor = needle.lower[needle.anchor];
    for (size_t start = from; start <= lastStart;) {
        const void* hit = std::memchr(text.data() + start + needle.anchor, anchor, lastStart - start + 1);
        if (!hit)
            return npos;
        const size_t candidate = static_cast<size_t>(static_cast<const char*>(hit) - text.data()) - needle.anchor;
        if (matchesAt(text, candidate, needle.lower))
            return candidate;
        start = candidate + 1;
    }
    return npos;
}

// Finds a needle from positions that never go backwards. A search whose
// start lies at or before the last hit reuses that hit, so each finder walks
// the page at most once however many entries share a stretch of it.
class ForwardFinder {
public:
    ForwardFinder(std::string_view text, const Needle& needle) : text_(text), needle_(needle) {}

    size_t find(size_t from)
    {
        if (exhausted_)
            return npos;
        if (hit_ != npos && from <= hit_)
            return hit_;
        hit_ = findIgnoringCase(text_, needle_, from);
        exhausted_ = hit_ == npos;
        return hit_;
    }

private:
    std::string_view text_;
    Needle needle_;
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
    const std::string_view text(page.constData(), static_cast<size_t>(page.size()));
    const size_t start = from > 1 ? static_cast<size_t>(from - 1) : 0;
    if (start >= text.size())
        return scan;

    ForwardFinder marker(text, kPlaylistMarker);
    ForwardFinder linkEnd(text, kTagEnd);
    ForwardFinder titleLink(text, kTitleLinkMarker);
    ForwardFinder titleTagEnd(text, kTagEnd);
    ForwardFinder titleEnd(text, kTextEnd);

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
