// The marker scan on its own: cuts, letter case, damaged and hostile pages.
#include <gtest/gtest.h>

#include "directory/PageScanner.h"
#include "tests/directory/DirectoryFixtures.h"

using namespace directory_test;

namespace {
std::vector<std::pair<QByteArray, QByteArray>> pairs(const PageScan& scan)
{
    std::vector<std::pair<QByteArray, QByteArray>> result;
    for (const ScannedStation& station : scan.stations)
        result.emplace_back(station.title, station.link);
    return result;
}
} // namespace

TEST(PageScanner, CutsLinkAndTitleOfEveryStationInPageOrder)
{
    const QByteArray page = directoryPage({"Smooth Jazz", "  Blue &amp; Note  "});
    const PageScan scan = scanStations(page);
    EXPECT_EQ(scan.firstMarkerPos, page.indexOf("orvane-playlist.pls") + 1);
    const std::vector<std::pair<QByteArray, QByteArray>> expected = {
        {"Smooth Jazz", playlistLink(1)}, {"  Blue &amp; Note  ", playlistLink(2)}};
    EXPECT_EQ(pairs(scan), expected);
}

TEST(PageScanner, MarkersMatchInAnyLetterCase)
{
    const QByteArray page = "xxxxxx<A HREF=\"/sbin/ORVANE-PLAYLIST.PLS?rn=1\">[x]</A>\n"
                            "<A href=\"s\">Upper</A>\n"
                            "<a href=\"/sbin/Orvane-Playlist.Pls?rn=2\">[x]</a><a href=\"s\">Lower</a>";
    const std::vector<std::pair<QByteArray, QByteArray>> expected = {
        {"Upper", "/sbin/ORVANE-PLAYLIST.PLS?rn=1"}, {"Lower", "/sbin/Orvane-Playlist.Pls?rn=2"}};
    EXPECT_EQ(pairs(scanStations(page)), expected);
}

TEST(PageScanner, StartsAtTheGivenPosition)
{
    const QByteArray page = directoryPage({"First", "Second"});
    const int second = static_cast<int>(page.lastIndexOf("orvane-playlist.pls")) + 1;
    const PageScan scan = scanStations(page, second);
    EXPECT_EQ(scan.firstMarkerPos, second);
    ASSERT_EQ(scan.stations.size(), 1u);
    EXPECT_EQ(scan.stations[0].title, "Second");
}

TEST(PageScanner, EmptyTitleLinkGivesAnEmptyTitle)
{
    const PageScan scan = scanStations(directoryPage({""}));
    ASSERT_EQ(scan.stations.size(), 1u);
    EXPECT_TRUE(scan.stations[0].title.isEmpty());
    EXPECT_EQ(scan.stations[0].link, playlistLink(1));
}

// Pages without a marker, and entries whose link or title is cut off: the
// entries before the damage stay, nothing is read past the page.
TEST(PageScanner, DamagedAndForeignPages)
{
    struct Case {
        const char* name;
        QByteArray page;
        int stations;
        bool marker;
    };
    const QByteArray good = stationRow("Good", 1);
    const Case cases[] = {
        {"empty", "", 0, false},
        {"error page", "<html><body>404 Not Found</body></html>", 0, false},
        {"marker at the very start", "orvane-playlist.pls\"><a x>Early</a>", 1, true},
        {"no '>' after the marker", good + "<a href=\"/sbin/orvane-playlist.pls?rn=2", 1, true},
        {"no '<A' after the marker", good + "<a href=\"/sbin/orvane-playlist.pls?rn=2\">[x]", 1, true},
        {"no '>' after '<A'", good + "<x href=\"/sbin/orvane-playlist.pls?rn=2\">[x]<a href", 1, true},
        {"no '<' after the title", good + "<x href=\"/sbin/orvane-playlist.pls?rn=2\">[x]<a h>Cut", 1, true},
        {"page ends inside the marker", good + "<a href=\"/sbin/orvane-play", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PageScan scan = scanStations(c.page);
        EXPECT_EQ(static_cast<int>(scan.stations.size()), c.stations);
        EXPECT_EQ(scan.firstMarkerPos != 0, c.marker);
    }
    const PageScan early = scanStations(cases[2].page);
    EXPECT_EQ(early.stations[0].link, "orvane-playlist.pls"); // begins at the page's start
    EXPECT_EQ(early.stations[0].title, "Early");
}

TEST(PageScanner, BinaryJunkAndPositionsPastTheEndAreHarmless)
{
    QByteArray junk(64 * 1024, '\0');
    for (qsizetype i = 0; i < junk.size(); ++i)
        junk[i] = static_cast<char>((i * 7919 + 13) % 256);
    junk += "orvane-playlist.pls";
    junk.append('\0');
    junk += "\">\xff<a\xfe>\x80\x81<";
    const PageScan scan = scanStations(junk);
    ASSERT_EQ(scan.stations.size(), 1u);
    EXPECT_EQ(scan.stations[0].title, "\x80\x81");

    EXPECT_EQ(scanStations(junk, static_cast<int>(junk.size()) + 10).firstMarkerPos, 0);
    EXPECT_EQ(scanStations(junk, -5).stations.size(), 1u);
}

// Tens of megabytes, built so that a scan restarting its searches per entry
// would walk the page once per marker: it must still finish in one pass.
TEST(PageScanner, HugePagesAreScannedOnce)
{
    QByteArray markersOnly;
    const QByteArray bare = "<x href=\"/sbin/orvane-playlist.pls?rn=1\">";
    markersOnly.reserve(30 * 1024 * 1024);
    while (markersOnly.size() < 30 * 1024 * 1024)
        markersOnly += bare;
    const PageScan none = scanStations(markersOnly);
    EXPECT_EQ(none.firstMarkerPos, 16); // after `<x href="/sbin/`
    EXPECT_TRUE(none.stations.empty());

    QByteArray stationsPage;
    stationsPage.reserve(30 * 1024 * 1024 + 1024);
    int count = 0;
    while (stationsPage.size() < 30 * 1024 * 1024)
        stationsPage += stationRow("Station", ++count);
    EXPECT_EQ(static_cast<int>(scanStations(stationsPage).stations.size()), count);
}
