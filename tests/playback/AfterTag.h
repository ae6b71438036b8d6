#pragma once
// The audio of a recording: what follows the ID3v2 tag it begins with.

#include <QByteArray>

inline QByteArray afterId3Tag(const QByteArray& bytes)
{
    if (!bytes.startsWith("ID3") || bytes.size() < 10)
        return "<untagged>" + bytes;
    int size = 0;
    for (int i = 6; i < 10; ++i)
        size = size << 7 | (bytes[i] & 0x7F);
    return bytes.mid(10 + size);
}
