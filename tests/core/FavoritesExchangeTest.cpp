// Favorites to playlist files and back into favs.dat, and what a hostile
// playlist does to an import.
#include "core/FavoritesExchange.h"
#include "core/ListFileLock.h"
#include "core/PlaylistExchange.h"
#include "core/TextFile.h"
#include "tests/support/OddFiles.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>


namespace {
class FavoritesExchange : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir_.filePath(name); }
    QString list() const { return path(QStringLiteral("favs.dat")); }
    QString shipped() const { return path(QStringLiteral("shipped/favs.dat")); }

    static void write(const QString& file, const QByteArray& bytes)
    {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(bytes), bytes.size());
    }
    static QByteArray read(const QString& file)
    {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    ImportResult import(const QString& source, const QStringList& known = {})
    {
        return importFavorites(source, list(), shipped(), known, 2000);
    }

    QTemporaryDir dir_;
};

std::vector<Station> manyFavorites(int count)
{
    // Titles a playlist format could trip over: markup, separators of its
    // own syntax, non-Latin scripts and characters beyond the BMP.
    const QString samples[] = {QStringLiteral("Ràdio Ñandú & <Jazz> \"live\""), QStringLiteral("Радио Волна, FM=101"),
                               QStringLiteral("東京 ラジオ"), QStringLiteral("Ελληνικό 🎵 #1"),
                               QStringLiteral("Title1=evil [playlist]")};
    std::vector<Station> favorites;
    for (int i = 0; i < count; ++i) {
        const QString title = samples[i % 5] + u' ' + QString::number(i);
        const QString address = (i % 2 ? QStringLiteral("https://ejemplo.net/ñ/") : QStringLiteral("http://a.example:8000/"))
                                + QString::number(i) + QStringLiteral(".pls?x=1&y=2");
        favorites.push_back({title, title, address});
    }
    return favorites;
}
} // namespace

TEST_F(FavoritesExchange, FiveHundredFavoritesMakeTheRoundTripInEveryFormat)
{
    const std::vector<Station> favorites = manyFavorites(500);
    for (const char* name : {"out.m3u", "out.M3U8", "out.pls", "out.xspf"}) {
        SCOPED_TRACE(name);
        QFile::remove(list());
        const QString file = path(QString::fromLatin1(name));
        ASSERT_EQ(exportFavorites(favorites, file), ExchangeOutcome::Done);

        const ImportResult result = import(file);
        ASSERT_EQ(result.outcome, ExchangeOutcome::Done);
        EXPECT_EQ(result.counts.added, 500);
        EXPECT_EQ(result.counts.alreadyThere, 0);
        EXPECT_EQ(result.counts.notWeb, 0);
        bool readable = false;
        EXPECT_EQ(favoritesOfFile(list(), shipped(), &readable), favorites);
        EXPECT_TRUE(readable);

        // A second import of the same file adds nothing.
        const ImportResult again = import(file);
        EXPECT_EQ(again.counts.added, 0);
        EXPECT_EQ(again.counts.alreadyThere, 500);
    }
    EXPECT_EQ(exportFavorites(favorites, path(QStringLiteral("out.txt"))), ExchangeOutcome::UnknownFormat);
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("out.txt"))));
}

TEST_F(FavoritesExchange, PlaylistsAreReadByWhatTheyHoldInAnyEncoding)
{
    QStringEncoder utf16le(QStringConverter::Utf16LE);
    QStringEncoder utf16be(QStringConverter::Utf16BE);
    const QString m3u = QStringLiteral("#EXTM3U\r\n#EXTINF:-1,Ünïcode FM\r\nhttp://a/u.pls\r\n");
    struct Case {
        const char* name;
        const char* file;
        QByteArray bytes;
        std::vector<PlaylistEntry> entries;
    };
    const Case cases[] = {
        {"PLS under an m3u name, numbers out of order, keys in any case", "x.m3u",
         "\r\n[Playlist]\nTitle2=Two\nfile2=http://a/2.pls\nFILE1=http://a/1.pls\nNumberOfEntries=2\n",
         {{"Two", "http://a/2.pls"}, {"", "http://a/1.pls"}}},
        {"XSPF under a txt name", "x.txt",
         "<?xml version=\"1.0\"?><playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\"><trackList>"
         "<track><title>A &amp; B</title><location> http://a/x.pls </location></track>"
         "<track><title>no location</title></track></trackList></playlist>",
         {{"A & B", "http://a/x.pls"}}},
        {"UTF-16 LE with BOM", "x.m3u", QByteArray("\xFF\xFE") + QByteArray(utf16le(m3u)),
         {{QStringLiteral("Ünïcode FM"), "http://a/u.pls"}}},
        {"UTF-16 BE with BOM", "x.m3u", QByteArray("\xFE\xFF") + QByteArray(utf16be(m3u)),
         {{QStringLiteral("Ünïcode FM"), "http://a/u.pls"}}},
        {"UTF-8 with BOM", "x.m3u", "\xEF\xBB\xBF" + m3u.toUtf8(), {{QStringLiteral("Ünïcode FM"), "http://a/u.pls"}}},
        {"attributes before the title", "x.m3u",
         "#EXTM3U\n#EXTINF:-1 tvg-name=\"a,b\" group-title=\"News, Talk\",Radio, Eins\nhttp://a/e.pls\n",
         {{"Radio, Eins", "http://a/e.pls"}}},
        {"Latin-1 line", "x.m3u", "#EXTINF:5,Caf\xE9 Radio\nhttp://a/c.pls\nhttp://a/plain.pls\n",
         {{QStringLiteral("Café Radio"), "http://a/c.pls"}, {"", "http://a/plain.pls"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlaylistParse parse = parsePlaylist(c.bytes);
        EXPECT_TRUE(parse.isPlaylist);
        EXPECT_EQ(parse.entries, c.entries);
    }
}

TEST_F(FavoritesExchange, OnlyNewWebAddressesAreTakenAndTheRestCounted)
{
    write(list(), "Kept line%#$http://a/kept.pls\r\nnot an entry\r\n");
    write(path(QStringLiteral("in.m3u")),
          "#EXTM3U\n"
          "#EXTINF:-1,Kept again\nhttp://a/kept.pls\n"
          "#EXTINF:-1,Local\nfile:///etc/passwd\n"
          "/home/user/song.mp3\n"
          "ftp://a/x.pls\n"
          "#EXTINF:-1,Known to the menu\nhttp://a/menu.pls\n"
          "#EXTINF:-1,New%#$forged\nhttp://a/new.pls\n"
          "#EXTINF:-1,Twice\nhttp://a/new.pls\n"
          "#EXTINF:-1,\nhttps://a/untitled.pls\n");
    const ImportResult result = import(path(QStringLiteral("in.m3u")), {QStringLiteral("http://a/menu.pls")});
    ASSERT_EQ(result.outcome, ExchangeOutcome::Done);
    EXPECT_EQ(result.counts.added, 2);
    EXPECT_EQ(result.counts.alreadyThere, 3);
    EXPECT_EQ(result.counts.notWeb, 3);
    EXPECT_EQ(result.counts.beyondLimit, 0);
    // The lines that were there stay as they were.
    EXPECT_EQ(read(list()), QByteArray("Kept line%#$http://a/kept.pls\r\nnot an entry\r\n"
                                       "New forged%#$http://a/new.pls\r\n"
                                       "https://a/untitled.pls%#$https://a/untitled.pls\r\n"));
}

TEST_F(FavoritesExchange, HostilePlaylistsChangeNothingOrStopAtTheLimit)
{
    write(list(), "Old%#$http://a/old.pls\r\n");
    const QByteArray before = read(list());

    QByteArray binary(4096, '\0');
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    binary += "\nhttp://a/hidden.pls\n";
    write(path(QStringLiteral("binary.m3u")), binary);
    EXPECT_EQ(import(path(QStringLiteral("binary.m3u"))).outcome, ExchangeOutcome::NoPlaylist);
    write(path(QStringLiteral("broken.xspf")), "<playlist><trackList><track><location>http://a/b");
    EXPECT_EQ(import(path(QStringLiteral("broken.xspf"))).outcome, ExchangeOutcome::NoPlaylist);
    for (OddFile kind : allOddFiles()) {
        SCOPED_TRACE(oddFileName(kind));
        const QString odd = path(QStringLiteral("odd-") + QString::fromLatin1(oddFileName(kind)) + ".m3u");
        ASSERT_TRUE(makeOddFile(odd, kind));
        EXPECT_EQ(import(odd).outcome, ExchangeOutcome::SourceUnreadable);
    }
    EXPECT_EQ(import(path(QStringLiteral("missing.pls"))).outcome, ExchangeOutcome::SourceUnreadable);
    EXPECT_EQ(read(list()), before);

    // A million entries: the list takes what a list holds and counts the rest.
    QByteArray million;
    million.reserve(40 * 1000 * 1000);
    for (int i = 0; i < 1000 * 1000; ++i)
        million += "http://a/" + QByteArray::number(i) + ".pls\n";
    write(path(QStringLiteral("million.m3u")), million);
    const ImportResult result = import(path(QStringLiteral("million.m3u")));
    ASSERT_EQ(result.outcome, ExchangeOutcome::Done);
    EXPECT_EQ(result.counts.added, kMaxFavorites - 1);
    EXPECT_EQ(result.counts.beyondLimit, 1000 * 1000 - (kMaxFavorites - 1));
    EXPECT_EQ(favoritesOfFile(list(), shipped()).size(), size_t(kMaxFavorites));
}

TEST_F(FavoritesExchange, ImportWaitsForTheListLockAndLeavesAnUnreadableListAlone)
{
    write(path(QStringLiteral("in.pls")), "[playlist]\nFile1=http://a/1.pls\nTitle1=One\n");
    {
        const ListFileLock held(list());
        ASSERT_TRUE(held.isLocked());
        EXPECT_EQ(importFavorites(path(QStringLiteral("in.pls")), list(), shipped(), {}, 100).outcome,
                  ExchangeOutcome::ListBusy);
    }
    EXPECT_FALSE(QFile::exists(list()));

    // Without a file of the user's, the shipped favorites come along.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("shipped"))));
    write(shipped(), "Shipped%#$http://a/shipped.pls\r\n");
    ASSERT_EQ(import(path(QStringLiteral("in.pls"))).outcome, ExchangeOutcome::Done);
    EXPECT_EQ(read(list()), QByteArray("Shipped%#$http://a/shipped.pls\r\nOne%#$http://a/1.pls\r\n"));

    QFile::remove(list());
    ASSERT_TRUE(makeOddFile(list(), OddFile::Fifo));
    EXPECT_EQ(import(path(QStringLiteral("in.pls"))).outcome, ExchangeOutcome::ListUnreadable);
    EXPECT_TRUE(isOddFileAsMade(list(), OddFile::Fifo));
}
