// Reading rules of both passes of settings.cfg and the writer, byte for byte.
#include "core/Globals.h"
#include "core/SettingsFile.h"
#include "core/TextFile.h"

#include <QTemporaryDir>
#include <functional>
#include <limits>
#include <gtest/gtest.h>

namespace {

Globals earlyFrom(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.cfg"));
    EXPECT_TRUE(writeFileAtomically(path, bytes));
    Globals g;
    readEarlySettings(path, g);
    return g;
}

MainSettings mainFrom(const QStringList& lines)
{
    MainSettings s;
    s.genreVisible.fill(true);
    s.bitrateChecked[0] = true; // as the main form's load leaves it
    applyMainSettings(lines, s);
    return s;
}

std::array<bool, 20> allVisibleBut(std::initializer_list<int> hidden)
{
    std::array<bool, 20> v;
    v.fill(true);
    for (int i : hidden)
        v[size_t(i)] = false;
    return v;
}

} // namespace

TEST(ReadNumber, AcceptsWhatTheSettingsReaderCallsNumeric)
{
    struct Case { const char* text; bool numeric; double value; };
    const Case cases[] = {
        {"5", true, 5}, {"-1", true, -1}, {"+7", true, 7}, {"2.5", true, 2.5}, {".5", true, 0.5},
        {"1e3", true, 1000}, {" 12 ", true, 12}, {"", false, 0}, {"abc", false, 0},
        {"5x", false, 0}, {"1,5", false, 0}, {"inf", false, 0}, {"nan", false, 0}, {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        double value = 0;
        EXPECT_EQ(readNumber(QString::fromLatin1(c.text), &value), c.numeric) << c.text;
        if (c.numeric) {
            EXPECT_DOUBLE_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ReadInteger, RoundsHalfToEvenAndRefusesWhatDoesNotFit)
{
    struct Case { const char* text; bool ok; int value; };
    const Case cases[] = {
        {"2.5", true, 2}, {"3.5", true, 4}, {"-2.5", true, -2}, {"2.6", true, 3},
        {"10000", true, 10000}, {"1e10", false, 0}, {"-1e10", false, 0}, {"x", false, 0},
    };
    for (const Case& c : cases) {
        int value = -99;
        EXPECT_EQ(readInteger(QString::fromLatin1(c.text), &value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
    EXPECT_EQ(roundHalfEven(1e300), std::numeric_limits<long long>::max());
}

TEST(EarlySettings, TakesTheThreeEarlyKeysByTheirRules)
{
    struct Case {
        const char* file;
        int showsplash;
        const char* reloadWindow;
        const char* language;
    };
    const Case cases[] = {
        {"", 1, "1", ""},
        {"#config for tunelark 1.0.68+\r\n#do not edit\r\n\r\n", 1, "1", ""},
        {"showsplash=0\r\nshowreloadallwindow=0\r\nlanguage=deutsch.vekl\r\n", 0, "0", "deutsch.vekl"},
        {"showsplash=2\r\n", 0, "1", ""},
        {"showsplash=abc\r\n", 1, "1", ""},
        {"showsplash=0\r\nshowsplash=1\r\n", 1, "1", ""},         // later line wins
        {"SHOWSPLASH=0\r\nLanguage=x.vekl\r\n", 0, "1", "x.vekl"}, // key case ignored
        {" showsplash=0\r\nshowsplash =0\r\n", 1, "1", ""},        // key not trimmed
        {"showreloadallwindow=2.50\r\n", 1, "2.50", ""},           // text kept unchanged
        {"showreloadallwindow=yes\r\n", 1, "1", ""},
        {"language= a=b \r\n", 1, "1", " a=b "},                    // value untrimmed, after first "="
        {"showsplash\r\nlanguage\r\n", 1, "1", ""},                 // known key without "="
        {"#showsplash=0\r\n   #language=x\r\nab\r\n", 1, "1", ""},
        {"volume=5\r\ngenre=0\r\nshowsplash=0", 0, "1", ""},        // other keys ignored; no final CR LF
    };
    for (const Case& c : cases) {
        const Globals g = earlyFrom(QByteArray(c.file));
        EXPECT_EQ(g.showsplash, c.showsplash) << c.file;
        EXPECT_EQ(g.showreloadallwindow, QString::fromLatin1(c.reloadWindow)) << c.file;
        EXPECT_EQ(g.language, QString::fromLatin1(c.language)) << c.file;
    }
}

TEST(EarlySettings, MissingFileAndGarbageKeepDefaults)
{
    Globals g;
    readEarlySettings(QStringLiteral("/nonexistent/settings.cfg"), g);
    EXPECT_EQ(g.showsplash, 1);
    EXPECT_EQ(g.language, QString());

    QByteArray garbage;
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 37) % 256);
    const Globals h = earlyFrom(garbage);
    EXPECT_EQ(h.showsplash, 1);
    EXPECT_EQ(h.showreloadallwindow, QStringLiteral("1"));
}

TEST(EarlySettings, ReadsLatin1Files)
{
    const Globals g = earlyFrom(QByteArray("language=fran\xe7" "ais.vekl\r\n"));
    EXPECT_EQ(g.language, QStringLiteral(u"français.vekl"));
}

TEST(MainSettings, CommentLinesOnlyKeepEveryDefault)
{
    const MainSettings s = mainFrom({QStringLiteral("#config for tunelark 1.0.68+"),
                                     QStringLiteral("#do not edit"), QString()});
    EXPECT_EQ(s.genreVisible, allVisibleBut({}));
    EXPECT_TRUE(s.bitrateChecked[0]);
    EXPECT_EQ(s.maxentry, QStringLiteral("20"));
    EXPECT_EQ(s.maxchar, 50);
    EXPECT_EQ(s.volume, 10000);
    EXPECT_FALSE(s.playerwinLeft.has_value());
}

TEST(MainSettings, ScalarKeysFollowTheirReadingRules)
{
    struct Case {
        const char* line;
        std::function<bool(const MainSettings&)> holds;
    };
    const Case cases[] = {
        {"reloadonstartup=5", [](const MainSettings& s) { return s.reloadonstartup == 1; }},
        {"reloadonstartup=0", [](const MainSettings& s) { return s.reloadonstartup == 0; }},
        {"reloadonstartup=-1", [](const MainSettings& s) { return s.reloadonstartup == 0; }},
        {"reloadonstartup=0.25", [](const MainSettings& s) { return s.reloadonstartup == 1; }},
        {"maxchar=abc", [](const MainSettings& s) { return s.maxchar == 50; }},
        {"maxchar=30", [](const MainSettings& s) { return s.maxchar == 30; }},
        {"maxchar=30.5", [](const MainSettings& s) { return s.maxchar == 30; }},
        {"maxentry=abc", [](const MainSettings& s) { return s.maxentry == u"20"; }},
        {"maxentry=35.0", [](const MainSettings& s) { return s.maxentry == u"35.0"; }},
        {"player=2", [](const MainSettings& s) { return s.player == 2; }},
        {"player=x", [](const MainSettings& s) { return s.player == 0; }},
        {"volume=5000", [](const MainSettings& s) { return s.volume == 5000; }},
        {"volume=loud", [](const MainSettings& s) { return s.volume == 10000; }},
        {"volume=1e12", [](const MainSettings& s) { return s.volume == 10000; }},
        {"leftmouse=1", [](const MainSettings& s) { return s.leftmouse == 1; }},
        {"rightmouse=2.5", [](const MainSettings& s) { return s.rightmouse == 2; }},
        {"playerstart=1", [](const MainSettings& s) { return s.playerstart == 1; }},
        {"playerwin_left=1440", [](const MainSettings& s) { return s.playerwinLeft == 1440.0; }},
        {"playerwin_top=-15.5", [](const MainSettings& s) { return s.playerwinTop == -15.5; }},
        {"playerwin_top=", [](const MainSettings& s) { return !s.playerwinTop; }},
        {"playerpath=-", [](const MainSettings& s) { return s.playerpath.isEmpty(); }},
        {"playerpath=", [](const MainSettings& s) { return s.playerpath.isEmpty(); }},
        {"playerpath=/usr/bin/mpv --x=1 %1",
         [](const MainSettings& s) { return s.playerpath == u"/usr/bin/mpv --x=1 %1"; }},
        {"VOLUME=7", [](const MainSettings& s) { return s.volume == 7; }},
        {" volume=7", [](const MainSettings& s) { return s.volume == 10000; }},
        {"volume", [](const MainSettings& s) { return s.volume == 10000; }},
        {"  #volume=7", [](const MainSettings& s) { return s.volume == 10000; }},
        {"showsplash=0", [](const MainSettings& s) { return s.maxchar == 50 && s.volume == 10000; }},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(mainFrom({QString::fromUtf8(c.line)}))) << c.line;
}

TEST(MainSettings, GenreFlagsSetHeadVisibility)
{
    struct Case { const char* line; std::array<bool, 20> visible; };
    const Case cases[] = {
        {"genre=1;0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0", allVisibleBut({1, 19})},
        {"GENRE=0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1", allVisibleBut({0})},
        {" genre=0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0", allVisibleBut({})},
        {"genre=0;-1;2", allVisibleBut({0})},                 // fewer flags: the rest stay
        {"genre=0;x;0", allVisibleBut({0, 2})},               // a non-number leaves its head
        {"genre=1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0;0;0", allVisibleBut({19})}, // surplus ignored
        {"genre", allVisibleBut({})},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mainFrom({QString::fromLatin1(c.line)}).genreVisible, c.visible) << c.line;
}

TEST(MainSettings, BitrateMovesTheCheckOnlyForAClassIndex)
{
    struct Case { const char* line; int checked; };
    const Case cases[] = {
        {"bitrate=3", 3}, {"bitrate=5", 5}, {"bitrate=0", 0}, {"bitrate=2.0", 2},
        {"bitrate=6", 0}, {"bitrate=-1", 0}, {"bitrate=2.5", 0}, {"bitrate=x", 0}, {"bitrate=", 0},
    };
    for (const Case& c : cases) {
        std::array<bool, 6> expected{};
        expected[size_t(c.checked)] = true;
        EXPECT_EQ(mainFrom({QString::fromLatin1(c.line)}).bitrateChecked, expected) << c.line;
    }
}

TEST(MainSettings, LaterLineWins)
{
    const MainSettings s = mainFrom({QStringLiteral("volume=1"), QStringLiteral("volume=2"),
                                     QStringLiteral("bitrate=4"), QStringLiteral("bitrate=1")});
    EXPECT_EQ(s.volume, 2);
    EXPECT_TRUE(s.bitrateChecked[1]);
    EXPECT_FALSE(s.bitrateChecked[4]);
}

namespace {

// A state with every value away from its default.
MainSettings sampleSettings()
{
    MainSettings s;
    s.genreVisible = allVisibleBut({2, 19});
    s.bitrateChecked[4] = true;
    s.maxentry = QStringLiteral("35");
    s.maxchar = 40;
    s.reloadonstartup = 1;
    s.player = 2;
    s.playerpath = QStringLiteral("\"/opt/my player/run\" %1 --a=b");
    s.volume = 7500;
    s.leftmouse = 1;
    s.rightmouse = 2;
    s.playerstart = 1;
    s.playerwinLeft = -300;
    s.playerwinTop = 1500.5;
    return s;
}

Globals sampleGlobals()
{
    Globals g;
    g.showsplash = 0;
    g.showreloadallwindow = QStringLiteral("0");
    g.language = QStringLiteral(u"español.vekl");
    return g;
}

} // namespace

TEST(SettingsWriter, WritesTheFileByteForByte)
{
    MainSettings s = sampleSettings();
    Globals g = sampleGlobals();
    EXPECT_EQ(formatSettingsFile(s, g),
              QByteArray("#config for tunelark 1.0.68+\r\n"
                         "#do not edit\r\n"
                         "\r\n"
                         "genre=1;1;0;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;0\r\n"
                         "bitrate=4\r\n"
                         "showsplash=0\r\n"
                         "showreloadallwindow=0\r\n"
                         "maxentry=35\r\n"
                         "maxchar=40\r\n"
                         "reloadonstartup=1\r\n"
                         "language=espa\xc3\xb1ol.vekl\r\n"
                         "playerwin_left=-300\r\n"
                         "playerwin_top=1500.5\r\n"
                         "player=2\r\n"
                         "playerpath=\"/opt/my player/run\" %1 --a=b\r\n"
                         "volume=7500\r\n"
                         "leftmouse=1\r\n"
                         "rightmouse=2\r\n"
                         "playerstart=1\r\n"));
}

TEST(SettingsWriter, EmptyValuesBecomeTheirPlaceholders)
{
    MainSettings s; // nothing checked, no visible head, no window position
    Globals g;      // language empty
    const QStringList lines = splitLines(QString::fromUtf8(formatSettingsFile(s, g)));
    ASSERT_EQ(lines.size(), 19);
    EXPECT_EQ(lines[3], QStringLiteral("genre=0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0"));
    EXPECT_EQ(lines[4], QString());
    EXPECT_EQ(lines[10], QStringLiteral("language=0"));
    EXPECT_EQ(lines[14], QStringLiteral("playerpath=-"));
    EXPECT_EQ(g.language, QStringLiteral("0"));
    EXPECT_EQ(s.playerpath, QStringLiteral("-"));
}

TEST(SettingsWriter, RoundTripKeepsEveryValue)
{
    const MainSettings written = sampleSettings();
    Globals g = sampleGlobals();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.cfg"));
    MainSettings copy = written;
    ASSERT_TRUE(writeFileAtomically(path, formatSettingsFile(copy, g)));

    Globals early;
    readEarlySettings(path, early);
    EXPECT_EQ(early.showsplash, 0);
    EXPECT_EQ(early.showreloadallwindow, QStringLiteral("0"));
    EXPECT_EQ(early.language, g.language);

    MainSettings read = mainFrom(readTextLines(path, kSettingsFileLimit));
    read.bitrateChecked[0] = false; // the load's default check, moved by the file
    EXPECT_EQ(read.genreVisible, written.genreVisible);
    EXPECT_EQ(read.bitrateChecked, written.bitrateChecked);
    EXPECT_EQ(read.maxentry, written.maxentry);
    EXPECT_EQ(read.maxchar, written.maxchar);
    EXPECT_EQ(read.reloadonstartup, written.reloadonstartup);
    EXPECT_EQ(read.player, written.player);
    EXPECT_EQ(read.playerpath, written.playerpath);
    EXPECT_EQ(read.volume, written.volume);
    EXPECT_EQ(read.leftmouse, written.leftmouse);
    EXPECT_EQ(read.rightmouse, written.rightmouse);
    EXPECT_EQ(read.playerstart, written.playerstart);
    EXPECT_EQ(read.playerwinLeft, written.playerwinLeft);
    EXPECT_EQ(read.playerwinTop, written.playerwinTop);
}

TEST(SettingsWriter, NoCheckedClassReadsBackAsClassZero)
{
    MainSettings none;
    Globals g;
    const QStringList lines = splitLines(QString::fromUtf8(formatSettingsFile(none, g)));
    std::array<bool, 6> classZero{};
    classZero[0] = true;
    EXPECT_EQ(mainFrom(lines).bitrateChecked, classZero);
    EXPECT_TRUE(mainFrom(lines).playerpath.isEmpty());
}
