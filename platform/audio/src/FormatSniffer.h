// Tells the container of a stream from its Content-Type and its first
// bytes, reading no more than it needs: with the type's own format, a
// frame or two decide. When the type lies the other formats are tried on
// the same bytes; what none of them knows is left to the full probe.
#pragma once

#include "ByteSource.h"
#include "MpegHeader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tla {

enum class Container { Mpeg, Ogg, Flac, Adts, Unknown };

struct Sniffed {
    Container container = Container::Unknown;
    MpegHeader mpeg;                  // for Container::Mpeg
    std::vector<std::uint8_t> bytes;  // what was read, a leading ID3v2 tag left out
};

// The container a Content-Type names; Unknown for none or another one.
Container containerForContentType(const std::string& contentType);

// Reads from source until the container is known, the window is used up
// or the source ends.
Sniffed sniffContainer(ByteSource& source, const std::string& contentType);

// The same decision over bytes already there: Unknown with needMore set
// while more bytes could still change it.
Container decideContainer(std::span<const std::uint8_t> bytes, Container named, bool atEnd, bool& needMore,
                          MpegHeader& mpeg);

} // namespace tla
