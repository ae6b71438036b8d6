// The sender's append to special.dat: what it refuses and what it keeps.
#include "handoff/SpecialsSender.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}
} // namespace

TEST(SpecialsSender, RefusesFieldsThatWouldBreakTheLineAndLeavesTheFileAlone)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    QDir().mkpath(data);
    const QByteArray before = "Kept%#$http://a/kept.pls\r\n";
    writeAll(data + QStringLiteral("/special.dat"), before);

    struct Case {
        QString title;
        QString address;
        const char* mentions;
    };
    const Case cases[] = {
        {QStringLiteral("A%#$B"), QStringLiteral("http://a/x.pls"), "%#$"},
        {QStringLiteral("Title"), QStringLiteral("http://a/x.pls%#$20991231"), "%#$"},
        {QStringLiteral("Two\rlines"), QStringLiteral("http://a/x.pls"), "line break"},
        {QStringLiteral("Title"), QStringLiteral("http://a/x.pls\n"), "line break"},
        {QStringLiteral("Nul") + QChar(0) + QStringLiteral("here"), QStringLiteral("http://a/x.pls"), "NUL"},
        {QStringLiteral("Title"), QStringLiteral("http://a/") + QChar(0), "NUL"},
        {QString(), QStringLiteral("http://a/x.pls"), "empty"},
        {QStringLiteral("Title"), QString(), "empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString() + " / " + c.address.toStdString());
        const SenderResult result = appendOwnEntry(data, c.title, c.address);
        EXPECT_FALSE(result.ok);
        EXPECT_TRUE(result.message.contains(QLatin1String(c.mentions))) << result.message.toStdString();
        EXPECT_FALSE(result.message.contains(u'\n'));
    }
    EXPECT_EQ(readAll(data + QStringLiteral("/special.dat")), before);
}

TEST(SpecialsSender, AppendKeepsEveryExistingLineAndMakesTheFolder)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("config/velquor/vek/data"));
    ASSERT_TRUE(appendOwnEntry(data, QStringLiteral("First"), QStringLiteral("http://a/1.pls")).ok);
    EXPECT_EQ(readAll(data + QStringLiteral("/special.dat")), QByteArray("First%#$http://a/1.pls\r\n"));

    // A Latin-1 file with a dated entry, a short line and no final line end.
    writeAll(data + QStringLiteral("/special.dat"), "Caf\xe9%#$http://a/c.pls%#$20301231\nx\r\nLast%#$http://a/l.pls");
    ASSERT_TRUE(appendOwnEntry(data, QStringLiteral("Zürich"), QStringLiteral("http://a/z.pls")).ok);
    EXPECT_EQ(readAll(data + QStringLiteral("/special.dat")),
              QStringLiteral("Café%#$http://a/c.pls%#$20301231\r\nx\r\nLast%#$http://a/l.pls\r\nZürich%#$http://a/z.pls\r\n")
                  .toUtf8());
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/special.dat.lock")));
}

TEST(SpecialsSender, UnreadableFileIsNotReplaced)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    // A folder where the file should be: it exists but cannot be read as a file.
    QDir().mkpath(data + QStringLiteral("/special.dat"));
    const SenderResult result = appendOwnEntry(data, QStringLiteral("T"), QStringLiteral("http://a/t.pls"));
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(QFileInfo(data + QStringLiteral("/special.dat")).isDir());
}
