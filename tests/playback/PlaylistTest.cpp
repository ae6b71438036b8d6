#include "core/Globals.h"
#include "playback/Playlist.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "QtPrinting.h"

namespace {

TEST(PlaylistStreams, StreamLinesByKind)
{
    const QStringList pls = {"[playlist]",       "NumberOfEntries=3", "File1=http://a/x", "Title1=My Profile",
                             "File2=http://b/y=z", "Length1=-1",      "file3 without value"};
    const QStringList m3u = {"#EXTM3U", "#EXTINF:-1,Radio", "http://c/z", "ab", ""};
    const struct {
        const char* name;
        QStringList lines;
        QString ext;
        QStringList expected;
    } cases[] = {
        {"pls: value up to the next =, any line naming file", pls, "pls", {"http://a/x", "My Profile", "http://b/y"}},
        {"kind in capitals", pls, "PLS", {"http://a/x", "My Profile", "http://b/y"}},
        {"m3u skips comments and short lines", m3u, "m3u", {"http://c/z"}},
        {"other kinds have no streams", m3u, "txt", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(playlistStreams(c.lines, c.ext), c.expected) << c.name;
}

class TemporaryPlaylist : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        globals().userFolder = dir.path();
        streams() = QStringList{"old"};
    }
    void write(const char* name, const QByteArray& body)
    {
        QFile file(dir.path() + "/" + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    }
    QTemporaryDir dir;
};

TEST_F(TemporaryPlaylist, PlsIsPreferredOverM3u)
{
    write("tmpdata.m3u", "http://m3u/stream\r\n");
    write("tmpdata.pls", "[playlist]\r\nFile1=http://pls/stream\r\n");
    readplaylist(QString());
    EXPECT_EQ(streams(), QStringList{"http://pls/stream"});
}

TEST_F(TemporaryPlaylist, M3uIsReadWhenAlone)
{
    write("tmpdata.m3u", "#EXTM3U\r\nhttp://m3u/stream\r\n");
    readplaylist("x");
    EXPECT_EQ(streams(), QStringList{"http://m3u/stream"});
}

TEST_F(TemporaryPlaylist, NoPlaylistLeavesTheListAlone)
{
    readplaylist(QString());
    EXPECT_EQ(streams(), QStringList{"old"});
}

} // namespace
