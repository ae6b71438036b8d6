#include "platform/ContentDecoding.h"

#include <zlib.h>

namespace {

enum class Wrapper { Gzip, Zlib, Raw };

int windowBits(Wrapper wrapper)
{
    switch (wrapper) {
    case Wrapper::Gzip:
        return 15 + 16;
    case Wrapper::Zlib:
        return 15;
    case Wrapper::Raw:
        return -15;
    }
    return 15;
}

// Inflates the whole body; a gzip body may hold several members one after another.
DecodedBody inflateBody(const QByteArray& body, Wrapper wrapper, qint64 maxBytes)
{
    DecodedBody decoded;
    z_stream stream{};
    if (inflateInit2(&stream, windowBits(wrapper)) != Z_OK) {
        decoded.outcome = DecodedBody::Corrupt;
        return decoded;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(body.constData()));
    stream.avail_in = static_cast<uInt>(body.size());
    char buffer[64 * 1024];
    int rc = Z_OK;
    for (;;) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        rc = inflate(&stream, Z_NO_FLUSH);
        const qsizetype produced = qsizetype(sizeof buffer - stream.avail_out);
        if (decoded.bytes.size() + produced > maxBytes) {
            decoded.outcome = DecodedBody::TooLarge;
            break;
        }
        decoded.bytes.append(buffer, produced);
        if (rc == Z_STREAM_END) {
            if (stream.avail_in == 0)
                break;
            if (wrapper != Wrapper::Gzip || inflateReset(&stream) != Z_OK) {
                decoded.outcome = DecodedBody::Corrupt; // bytes after the end of the stream
                break;
            }
            continue;
        }
        if (rc == Z_BUF_ERROR && stream.avail_in == 0) {
            decoded.outcome = DecodedBody::Truncated; // the input ended before the stream did
            break;
        }
        if (rc != Z_OK) {
            decoded.outcome = DecodedBody::Corrupt;
            break;
        }
    }
    inflateEnd(&stream);
    if (decoded.outcome != DecodedBody::Complete)
        decoded.bytes.clear();
    return decoded;
}

} // namespace

DecodedBody decodeContent(const QByteArray& body, const QByteArray& contentEncoding, qint64 maxBytes)
{
    const QByteArray encoding = contentEncoding.trimmed().toLower();
    // An empty body has nothing to decode, whatever the header says.
    if (encoding.isEmpty() || encoding == "identity" || body.isEmpty()) {
        if (body.size() > maxBytes)
            return {DecodedBody::TooLarge, {}};
        return {DecodedBody::Complete, body};
    }
    if (encoding == "gzip" || encoding == "x-gzip")
        return inflateBody(body, Wrapper::Gzip, maxBytes);
    if (encoding == "deflate") {
        // The name says zlib-wrapped, but many servers send the bare stream.
        DecodedBody wrapped = inflateBody(body, Wrapper::Zlib, maxBytes);
        if (wrapped.outcome != DecodedBody::Corrupt)
            return wrapped;
        return inflateBody(body, Wrapper::Raw, maxBytes);
    }
    return {DecodedBody::UnknownEncoding, {}};
}
