// Stream titles as tracks, and the switches of tunelark.ini.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/TextFile.h"
#include "desktop/DesktopIni.h"
#include "desktop/TrackTitle.h"

TEST(TrackTitle, ArtistAndTitleFromTheStreamTitle)
{
    const struct {
        const char* stream;
        const char* artist;
        const char* title;
    } cases[] = {
        {"Miles Davis - So What", "Miles Davis", "So What"},
        {"  Miles Davis  -  So What  ", "Miles Davis", "So What"},
        {"AC-DC - T.N.T. - Live", "AC-DC", "T.N.T. - Live"},
        {"Only a title", "", "Only a title"},
        {"No-blanks-dash", "", "No-blanks-dash"},
        {" - Leading dash", "", "- Leading dash"},
        {"Trailing dash - ", "", "Trailing dash -"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(splitStreamTitle(QString::fromUtf8(c.stream)),
                  (TrackTitle{QString::fromUtf8(c.artist), QString::fromUtf8(c.title)}))
            << c.stream;
    }
}

TEST(DesktopIni, NotifyIsOnUnlessSwitchedOff)
{
    const struct {
        const char* ini; // nullptr: no tunelark.ini
        bool notify;
    } cases[] = {
        {nullptr, true}, {"", true}, {"notify=0", false}, {" notify = 0 ", false},
        {"notify=1", true}, {"#notify=0", true}, {"notify=0\nnotify=1", true}, {"other=0", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ini ? c.ini : "no file");
        QTemporaryDir folder;
        if (c.ini) {
            ASSERT_TRUE(writeTextLines(folder.filePath("tunelark.ini"), QString::fromUtf8(c.ini).split(u'\n')));
        }
        EXPECT_EQ(DesktopIni::load(folder.path()).notify, c.notify);
    }
}
