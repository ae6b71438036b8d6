// site.cfg beside the executable.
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
