#pragma once
// Directory pages in the layout of the directory's station listings, made up
// for tests and benchmarks.

#include <QByteArray>
#include <QList>

namespace directory_test {

// Playlist link of station n, as the page holds it (the Tag is the base address and this).
inline QByteArray playlistLink(int n)
{
    return "/sbin/orvane-playlist.pls?rn=" + QByteArray::number(n) + "&file=filename.pls";
}

// One station row in the layout of the directory's pages.
inline QByteArray stationRow(const QByteArray& title, int n)
{
    return "<tr><td><a href=\"" + playlistLink(n) + "\">[Tune In]</a></td>\r\n"
           "<td><a href=\"http://station" + QByteArray::number(n) + ".test/\" target=\"_blank\">" + title
           + "</a></td></tr>\r\n";
}

inline QByteArray directoryPage(const QList<QByteArray>& titles)
{
    QByteArray page = "<html><head><title>Directory</title></head><body><table>\r\n";
    for (int n = 0; n < titles.size(); ++n)
        page += stationRow(titles[n], n + 1);
    return page + "</table></body></html>\r\n";
}

inline const QByteArray kNoStationsPage = "<html><body>No stations found</body></html>";

// A listing row as large as the directory's (about 500 bytes), with the
// columns around the two links that the scan has to step over.
inline QByteArray listingRow(const QByteArray& title, int n)
{
    const QByteArray number = QByteArray::number(n);
    return "<tr class=\"row\"><td class=\"rank\">" + number + "</td>\r\n"
           "<td class=\"tune\"><a href=\"" + playlistLink(n) + "\" title=\"Tune in\">[Tune In]</a></td>\r\n"
           "<td class=\"name\"><a href=\"http://station" + number + ".test/\" target=\"_blank\">" + title
           + "</a><br><span class=\"now\">Now playing: Some Artist - Some Song Title (Live)</span></td>\r\n"
           "<td class=\"genre\">Jazz Smooth Jazz Bebop</td><td class=\"listeners\">123/500</td>\r\n"
           "<td class=\"bitrate\">128</td><td class=\"type\">MP3</td></tr>\r\n";
}

inline QByteArray listingPage(int count)
{
    QByteArray page = "<html><head><title>Directory</title></head><body><table>\r\n";
    for (int n = 1; n <= count; ++n)
        page += listingRow("Station Number " + QByteArray::number(n) + " - Smooth & Easy", n);
    return page + "</table></body></html>\r\n";
}

} // namespace directory_test
