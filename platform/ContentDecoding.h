#pragma once
// The body of an HTTP answer as its Content-Encoding left it (gzip or
// deflate, or none), decoded. A compressed body counts only when its stream
// ends properly: a page cut short in the middle is no page.

#include <QByteArray>

struct DecodedBody {
    enum Outcome { Complete, Truncated, Corrupt, TooLarge, UnknownEncoding };
    Outcome outcome = Complete;
    QByteArray bytes;
};

// contentEncoding: the header's value ("gzip", "x-gzip", "deflate", "identity"
// or empty). The decoded body may hold at most maxBytes bytes.
DecodedBody decodeContent(const QByteArray& body, const QByteArray& contentEncoding, qint64 maxBytes);
