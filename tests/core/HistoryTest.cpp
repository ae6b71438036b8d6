// The stations and the titles played last, as their files keep them.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/RecentStations.h"
#include "core/SongHistory.h"
#include "core/TextFile.h"

namespace {
Station station(int n)
{
    const QString name = QStringLiteral("Station %1").arg(n);
    return Station{name, name, QStringLiteral("http://127.0.0.1:9/%1.pls").arg(n)};
}

QStringList addresses(const RecentStations& recent)
{
    QStringList out;
    for (const Station& s : recent.stations())
        out.append(s.address.section(u'/', -1));
    return out;
}
} // namespace

TEST(RecentStations, NewestFirstEachOnceAtMostTwentyAndSoAfterARestart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.dat"));
    RecentStations recent;
    recent.load(path);
    EXPECT_TRUE(recent.stations().empty());
    for (int n : {1, 2, 1, 3})
        ASSERT_TRUE(recent.add(station(n)));
    EXPECT_EQ(addresses(recent), (QStringList{"3.pls", "1.pls", "2.pls"}));
    EXPECT_EQ(readWholeFile(path, kListFileLimit).bytes,
              "Station 3%#$http://127.0.0.1:9/3.pls\r\nStation 1%#$http://127.0.0.1:9/1.pls\r\n"
              "Station 2%#$http://127.0.0.1:9/2.pls\r\n");

    for (int n = 4; n <= 30; ++n)
        recent.add(station(n));
    ASSERT_EQ(recent.stations().size(), size_t(RecentStations::kMaxStations));
    EXPECT_EQ(recent.stations().front().address, station(30).address);
    EXPECT_EQ(recent.stations().back().address, station(11).address);

    RecentStations again;
    again.load(path);
    EXPECT_EQ(again.stations(), recent.stations());

    // A file edited by hand: doubles, broken lines and bad addresses are left out.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("A%#$http://127.0.0.1:9/a.pls\r\nbroken line\r\nB%#$file:///etc/passwd\r\nA2%#$http://127.0.0.1:9/a.pls\r\n");
    file.close();
    again.load(path);
    ASSERT_EQ(again.stations().size(), size_t(1));
    EXPECT_EQ(again.stations().front().caption, QStringLiteral("A"));
    EXPECT_FALSE(again.add(Station{"Evil", "Evil", "javascript:alert(1)"}));
}

TEST(SongHistory, TitlesNewestFirstWithStationAndTimeNoRepeatAtMostFifty)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("songs.dat"));
    SongHistory songs;
    songs.load(path);
    const QDateTime start(QDate(2026, 12, 19), QTime(18, 0, 0));
    struct Step {
        const char* station;
        const char* title;
        bool added;
    };
    const std::vector<Step> steps = {
        {"Lark FM", "Miles Davis - So What", true},
        {"Lark FM", "Miles Davis - So What", false}, // told again
        {"Lark FM", "", false},
        {"Lark FM", "Bill Evans - Peace Piece", true},
        {"Other FM", "Bill Evans - Peace Piece", true}, // another station
        {"Lark FM", "Line\r\nbreak", true},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        const PlayedSong song{start.addSecs(qint64(i) * 60), QString::fromUtf8(steps[i].station),
                              QString::fromUtf8(steps[i].title)};
        EXPECT_EQ(songs.add(song), steps[i].added) << i;
    }
    ASSERT_EQ(songs.songs().size(), size_t(4));
    EXPECT_EQ(songs.songs()[0].title, QStringLiteral("Line break"));
    EXPECT_EQ(songs.songs()[1].station, QStringLiteral("Other FM"));
    EXPECT_EQ(songs.songs()[3].title, QStringLiteral("Miles Davis - So What"));
    EXPECT_EQ(songs.songs()[3].time, start);

    SongHistory again;
    again.load(path);
    EXPECT_EQ(again.songs(), songs.songs());

    for (int n = 0; n < 60; ++n)
        songs.add(PlayedSong{start.addSecs(3600 + n), QStringLiteral("Lark FM"), QStringLiteral("Song %1").arg(n)});
    ASSERT_EQ(songs.songs().size(), size_t(SongHistory::kMaxSongs));
    EXPECT_EQ(songs.songs().front().title, QStringLiteral("Song 59"));
    again.load(path);
    EXPECT_EQ(again.songs(), songs.songs());
}
