#include "playback/FileIo.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(FileIo, WritesBlocksAndTruncatesOnReopen)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/song.mp3";
    clsFileIo io;
    EXPECT_FALSE(io.WriteBytes("x", 1)); // nothing open yet
    ASSERT_TRUE(io.OpenFile(path));
    EXPECT_TRUE(io.WriteBytes("abc", 3));
    EXPECT_TRUE(io.WriteBytes("\0d", 2));
    io.CloseFile();
    EXPECT_EQ(contents(path), QByteArray("abc\0d", 5));

    ASSERT_TRUE(io.OpenFile(path));
    io.CloseFile();
    EXPECT_EQ(contents(path), QByteArray());
}

TEST(FileIo, UnwritablePathFails)
{
    clsFileIo io;
    EXPECT_FALSE(io.OpenFile("/nonexistent/folder/song.mp3"));
    EXPECT_FALSE(io.isOpen());
}

} // namespace
