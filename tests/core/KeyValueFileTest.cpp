// Key=value files written back: the keys set, every other line as it was.
#include "core/KeyValueFile.h"
#include "core/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(KeyValueFile, AnUpdateSetsItsKeysAndKeepsEveryOtherLine)
{
    struct Case {
        const char* name;
        const char* before; // null: no file
        const char* after;
    };
    const Case cases[] = {
        {"no file yet", nullptr, "alarm=1\r\nalarm_time=06:45\r\n"},
        {"other lines", "# mine\nnotify=0\n\nodd line\n", "# mine\r\nnotify=0\r\n\r\nodd line\r\nalarm=1\r\nalarm_time=06:45\r\n"},
        {"old values in place", "alarm_time=07:00\r\nnotify=0\r\nalarm = 0\r\n",
         "alarm_time=06:45\r\nnotify=0\r\nalarm=1\r\n"},
        {"a repeated key once", "alarm=0\r\nalarm=0\r\nalarm_time=1\r\n", "alarm=1\r\nalarm_time=06:45\r\n"},
        {"a commented key stays a comment", "#alarm=0\r\n", "#alarm=0\r\nalarm=1\r\nalarm_time=06:45\r\n"},
        {"a Latin-1 line", "name=Caf\xe9\r\n", "name=Caf\xc3\xa9\r\nalarm=1\r\nalarm_time=06:45\r\n"},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tunelark.ini"));
        if (c.before) {
            ASSERT_TRUE(writeFileAtomically(path, c.before));
        }
        ASSERT_TRUE(updateKeyValueFile(path, {{"alarm", "1"}, {"alarm_time", "06:45"}})) << c.name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray(c.after)) << c.name;
        EXPECT_EQ(readKeyValueFile(path).value("alarm_time"), QStringLiteral("06:45")) << c.name;
    }
}

TEST(KeyValueFile, AFileThatCannotBeReadIsNotWrittenOver)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tunelark.ini"));
    ASSERT_TRUE(QDir().mkdir(path)); // a folder under the file's name
    EXPECT_FALSE(updateKeyValueFile(path, {{"alarm", "1"}}));
    EXPECT_TRUE(QFileInfo(path).isDir());
}
