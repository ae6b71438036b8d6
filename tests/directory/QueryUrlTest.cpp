// Query addresses for genres, fallback searches and the search genre.
#include <gtest/gtest.h>

#include "directory/DirectoryClient.h"
#include "directory/PageDirectory.h"

TEST(QueryUrl, EveryKindOfQuery)
{
    const QString base = QStringLiteral("http://dir.test");
    struct Case {
        const char* key;
        bool bySearch;
        const char* term;
        int bandwidth;
        const char* maxentry;
        const char* expected;
    };
    const Case cases[] = {
        {"Jazz", false, "", 3, "20", "/directory/index.phtml?sgenre=Jazz&maxbitrate=56&numresult=20"},
        {"Jazz", true, "ignored", 3, "20", "/directory/index.phtml?s=Jazz&maxbitrate=56&numresult=20"},
        {"TopTen", false, "", 0, "20", "/directory/index.phtml?sgenre=TopTen&maxbitrate=999&numresult=20"},
        {"TopTen", false, "", 5, "20", "/directory/index.phtml?sgenre=TopTen&maxbitrate=999&numresult=20"},
        {"80s", false, "", 1, "20", "/directory/index.phtml?sgenre=80s&maxbitrate=24&numresult=20"},
        {"Rock", false, "", 2, "20", "/directory/index.phtml?sgenre=Rock&maxbitrate=32&numresult=20"},
        {"Rock", false, "", 4, "150", "/directory/index.phtml?sgenre=Rock&maxbitrate=128&numresult=150"},
        {"search", false, "rock & roll", 0, "20",
         "/directory/index.phtml?s=rock%20%26%20roll&maxbitrate=999&numresult=20"},
        {"search", true, "a=b?c#d+e/f", 0, "20",
         "/directory/index.phtml?s=a%3Db%3Fc%23d%2Be%2Ff&maxbitrate=999&numresult=20"},
        {"search", false, "", 4, "20", "/directory/index.phtml?s=&maxbitrate=128&numresult=20"},
        {"search", false, "Caf\xc3\xa9", 0, "20", "/directory/index.phtml?s=Caf%C3%A9&maxbitrate=999&numresult=20"},
        {"Search", false, "term", 0, "20", "/directory/index.phtml?sgenre=Search&maxbitrate=999&numresult=20"},
        {"Jazz", false, "", 9, "20", "/directory/index.phtml?sgenre=Jazz&maxbitrate=999&numresult=20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(PageDirectory::buildQueryUrl(base, QString::fromUtf8(c.key), c.bySearch, QString::fromUtf8(c.term),
                                                 c.bandwidth, QString::fromUtf8(c.maxentry)),
                  base + QString::fromUtf8(c.expected));
    }
}
