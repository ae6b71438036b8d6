// site.cfg beside the executable: the download limit, which directory it
// chooses, and the addresses it names.
#include "core/SiteConfig.h"
#include "core/TextFile.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(SiteConfig, MaxDownloadOnlyRaisesTheLimit)
{
    struct Case { const char* line; qint64 limit; };
    const Case cases[] = {
        {"", kDefaultMaxDownloadBytes},
        {"maxdownload=67108864", 67108864},
        {"maxdownload = 40000000", 40000000},
        {"maxdownload=1000", kDefaultMaxDownloadBytes},
        {"maxdownload=-5", kDefaultMaxDownloadBytes},
        {"maxdownload=lots", kDefaultMaxDownloadBytes},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("site.cfg")), QByteArray(c.line) + "\n"));
        EXPECT_EQ(SiteConfig::load(dir.path()).maxDownloadBytes, c.limit) << c.line;
    }
}

TEST(SiteConfig, RecordMinIsSecondsAndDefaultsToKeepingAll)
{
    struct Case { const char* line; int seconds; };
    const Case cases[] = {{"", 0}, {"recordmin=30", 30}, {"recordmin = 5", 5}, {"recordmin=-3", 0}, {"recordmin=long", 0}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("site.cfg")), QByteArray(c.line) + "\n"));
        EXPECT_EQ(SiteConfig::load(dir.path()).recordMinSeconds, c.seconds) << c.line;
    }
}

TEST(SiteConfig, PrerecordIsSecondsAndDefaultsToFiveMinutes)
{
    struct Case { const char* line; int seconds; };
    const Case cases[] = {{"", 300}, {"prerecord=60", 60}, {"prerecord = 0", 0}, {"prerecord=-1", 300}, {"prerecord=all", 300}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("site.cfg")), QByteArray(c.line) + "\n"));
        EXPECT_EQ(SiteConfig::load(dir.path()).prerecordSeconds, c.seconds) << c.line;
    }
}

TEST(SiteConfig, MinuteMsShortensTheTimersMinute)
{
    struct Case { const char* line; int ms; };
    const Case cases[] = {{"", 60000}, {"minute_ms=200", 200}, {"minute_ms=0", 60000}, {"minute_ms=-1", 60000}, {"minute_ms=soon", 60000}};
    for (const Case& c : cases) {
        QTemporaryDir dir;
        ASSERT_TRUE(writeFileAtomically(dir.filePath(QStringLiteral("site.cfg")), QByteArray(c.line) + "\n"));
        EXPECT_EQ(SiteConfig::load(dir.path()).minuteMs, c.ms) << c.line;
    }
}

TEST(SiteConfig, DirectoryApiAndAddresses)
{
    const QString builtInPages = SiteConfig{}.directory;
    const QString builtInService = SiteConfig{}.radioBrowser;
    struct Case {
        const char* cfg; // nullptr: no site.cfg at all
        DirectoryApi api;
        QString directory;
        QString radioBrowser;
    };
    const Case cases[] = {
        {nullptr, DirectoryApi::RadioBrowser, builtInPages, builtInService},
        {"timeout=5", DirectoryApi::RadioBrowser, builtInPages, builtInService},
        {"directory=http://dir.test/", DirectoryApi::Page, "http://dir.test", builtInService},
        {"directory=not an address", DirectoryApi::RadioBrowser, builtInPages, builtInService},
        {"directory=http://dir.test\ndirectory_api=radiobrowser", DirectoryApi::RadioBrowser, "http://dir.test",
         builtInService},
        {"directory_api = page", DirectoryApi::Page, builtInPages, builtInService},
        {"directory_api=RadioBrowser\nradiobrowser=http://127.0.0.1:8080//", DirectoryApi::RadioBrowser, builtInPages,
         "http://127.0.0.1:8080"},
        {"directory=http://dir.test\ndirectory_api=something", DirectoryApi::Page, "http://dir.test", builtInService},
        {"radiobrowser=ftp://x.test", DirectoryApi::RadioBrowser, builtInPages, builtInService},
        {"#directory=http://dir.test", DirectoryApi::RadioBrowser, builtInPages, builtInService},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cfg ? c.cfg : "no site.cfg");
        QTemporaryDir folder;
        if (c.cfg) {
            ASSERT_TRUE(writeTextLines(folder.filePath("site.cfg"), QString::fromUtf8(c.cfg).split(u'\n')));
        }
        const SiteConfig config = SiteConfig::load(folder.path());
        EXPECT_EQ(config.directoryApi, c.api);
        EXPECT_EQ(config.directory, c.directory);
        EXPECT_EQ(config.radioBrowser, c.radioBrowser);
    }
    EXPECT_EQ(builtInService, QStringLiteral("https://all.api.radio-browser.info"));
}
