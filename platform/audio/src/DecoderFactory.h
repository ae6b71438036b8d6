// Picks the decoder of a stream: the container from the Content-Type and
// the first bytes, then libmpg123 for MPEG audio and the decoder module for
// everything else.
#pragma once

#include "AudioFormat.h"
#include "ByteSource.h"
#include "Decoder.h"

#include <memory>
#include <string>

namespace tla {

// A decoder reading from source, or null with error set (BASS_ERROR_FORMAT
// when the bytes are no audio the engine plays).
std::unique_ptr<Decoder> openDecoder(ByteSource& source, const std::string& contentType, AudioFormat output,
                                     int& error);

} // namespace tla
