#include "playback/FileIo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

TEST(FileIo, WritesBlocksAndNeverReopensAnExistingName)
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

    EXPECT_FALSE(io.OpenFile(path));
    EXPECT_TRUE(io.nameTaken());
    EXPECT_EQ(contents(path), QByteArray("abc\0d", 5));
}

TEST(FileIo, NamesPlantedInTheFolderAreNeverOpened)
{
    QTemporaryDir dir;
    const QString notes = dir.path() + "/notes.txt";
    QFile keep(notes);
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.write("my notes");
    keep.close();
    ASSERT_TRUE(QFile::link(notes, dir.path() + "/link.mp3"));
    ASSERT_TRUE(QFile::link(dir.path() + "/nowhere.txt", dir.path() + "/dangling.mp3"));
    const QString pipe = dir.path() + "/pipe.mp3";
    ASSERT_EQ(mkfifo(QFile::encodeName(pipe).constData(), 0644), 0);

    for (const char* name : {"link.mp3", "dangling.mp3", "pipe.mp3"}) {
        clsFileIo io;
        auto opened = std::async(std::launch::async, [&] { return io.OpenFile(dir.path() + '/' + name); });
        if (opened.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            // Stuck waiting for a reader of the pipe: give it one, so the test ends.
            const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
            opened.wait();
            ::close(reader);
            ADD_FAILURE() << name << " blocked the open";
        }
        EXPECT_FALSE(opened.get()) << name;
        EXPECT_TRUE(io.nameTaken()) << name;
    }
    EXPECT_EQ(contents(notes), QByteArray("my notes"));
    EXPECT_FALSE(QFile::exists(dir.path() + "/nowhere.txt"));
}

TEST(FileIo, NamesTheOpenFileAndFailsOnceItOrItsFolderIsGone)
{
    const struct {
        const char* removed;
        bool folder;
    } cases[] = {{"the file", false}, {"its folder", true}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        const QString folder = dir.path() + "/Tunelark";
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString path = folder + "/song.mp3";
        clsFileIo io;
        EXPECT_EQ(io.fileName(), QString());
        ASSERT_TRUE(io.OpenFile(path));
        EXPECT_EQ(io.fileName(), path);
        ASSERT_TRUE(io.WriteBytes("abc", 3));
        ASSERT_TRUE(c.folder ? QDir(folder).removeRecursively() : QFile::remove(path));
        EXPECT_FALSE(io.WriteBytes("def", 3)) << c.removed;
        EXPECT_FALSE(io.lastError().isEmpty()) << c.removed;
        EXPECT_EQ(io.fileName(), path) << "still open, for the notice";
        EXPECT_TRUE(io.CloseFile());
        EXPECT_EQ(io.fileName(), QString());
    }
}

TEST(FileIo, UnwritablePathFails)
{
    clsFileIo io;
    EXPECT_FALSE(io.OpenFile("/nonexistent/folder/song.mp3"));
    EXPECT_FALSE(io.isOpen());
    EXPECT_FALSE(io.nameTaken());
    EXPECT_FALSE(io.lastError().isEmpty());
}

} // namespace
