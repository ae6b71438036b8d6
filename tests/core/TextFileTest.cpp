// Whole-file writes that fail keep the old file; reads tell a missing file
// from one that could not be read; each line is decoded on its own.
#include "core/KeptFiles.h"
#include "core/ListLine.h"
#include "core/SettingsFile.h"
#include "core/TextFile.h"
#include "tests/support/OddFiles.h"
#include "tests/support/SmallVolume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

TEST(WholeFileWrite, FullVolumeKeepsTheOldFileAndReportsTheFailure)
{
    SmallVolume volume;
    if (!volume.isMounted())
        GTEST_SKIP() << "needs root to mount a small tmpfs";
    const QString path = volume.filePath(QStringLiteral("favs.dat"));
    ASSERT_TRUE(writeFileAtomically(path, "Old%#$http://old.test/1.pls\r\n"));
    volume.fill();

    // Small and large writes alike: the space runs out in the first block or later.
    for (const qsizetype size : {qsizetype(10), qsizetype(64 * 1024), qsizetype(1024 * 1024)}) {
        EXPECT_FALSE(writeFileAtomically(path, QByteArray(size, 'n'))) << size;
        EXPECT_EQ(contentOf(path), QByteArray("Old%#$http://old.test/1.pls\r\n")) << size;
        EXPECT_EQ(entriesOf(volume.path()), (QStringList{QStringLiteral(".filler"), QStringLiteral("favs.dat")}))
            << "no temporary file is left behind";
    }
    EXPECT_FALSE(writeTextLines(path, {QStringLiteral("New%#$http://new.test/1.pls")}));
    EXPECT_EQ(contentOf(path), QByteArray("Old%#$http://old.test/1.pls\r\n"));

    volume.unfill();
    EXPECT_TRUE(writeTextLines(path, {QStringLiteral("New%#$http://new.test/1.pls")}));
    EXPECT_EQ(contentOf(path), QByteArray("New%#$http://new.test/1.pls\r\n"));
    EXPECT_EQ(entriesOf(volume.path()), QStringList{QStringLiteral("favs.dat")});
}

TEST(WholeFileWrite, ReplacesTheFileAndKeepsItsPermissions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.cfg"));
    ASSERT_TRUE(writeFileAtomically(path, "one"));
    ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
    ASSERT_TRUE(writeFileAtomically(path, "two"));
    EXPECT_EQ(contentOf(path), QByteArray("two"));
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_TRUE(QFile::permissions(path).testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(QFile::permissions(path) & others);
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("settings.cfg")});

    // A folder in the way cannot be replaced; nothing is left beside it.
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("blocked"))));
    EXPECT_FALSE(writeFileAtomically(dir.filePath(QStringLiteral("blocked")), "x"));
    EXPECT_FALSE(writeFileAtomically(dir.filePath(QStringLiteral("no/such/folder/file")), "x"));
    EXPECT_EQ(entriesOf(dir.path()), QStringList{QStringLiteral("settings.cfg")});
}

TEST(TextDecoding, EachLineIsUtf8WhenItIsValidUtf8ElseLatin1)
{
    // "Café" in UTF-8, then "Café" in Latin-1, then plain ASCII and UTF-8 with CR only.
    const QByteArray bytes = "Caf\xc3\xa9\r\nCaf\xe9\nplain\r\xe2\x82\xac 5\r\n";
    EXPECT_EQ(decodeLines(bytes), (QStringList{QStringLiteral("Caf\u00e9"), QStringLiteral("Caf\u00e9"),
                                               QStringLiteral("plain"), QStringLiteral("\u20ac 5")}));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Jazz.dat"));
    ASSERT_TRUE(writeFileAtomically(path, bytes));
    const QStringList lines = readTextLines(path, kListFileLimit);
    ASSERT_TRUE(writeTextLines(path, lines));
    EXPECT_EQ(contentOf(path), QByteArray("Caf\xc3\xa9\r\nCaf\xc3\xa9\r\nplain\r\n\xe2\x82\xac 5\r\n"))
        << "a Latin-1 line does not turn the valid UTF-8 lines of the same file into Latin-1";
}

TEST(TextReading, TellsMissingReadAndUnreadableApart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("favs.dat"));
    EXPECT_EQ(readTextFile(path, kListFileLimit).status, ReadStatus::Missing);
    EXPECT_EQ(readTextFile(dir.filePath(QStringLiteral("none/favs.dat")), kListFileLimit).status, ReadStatus::Missing);
    EXPECT_EQ(readListFile(path).status, ReadStatus::Missing);

    ASSERT_TRUE(writeFileAtomically(path, "A%#$http://a.test/1.pls\r\nx\r\n"));
    const TextRead read = readTextFile(path, kListFileLimit);
    EXPECT_EQ(read.status, ReadStatus::Read);
    EXPECT_EQ(read.lines, (QStringList{QStringLiteral("A%#$http://a.test/1.pls"), QStringLiteral("x")}));
    const ListRead list = readListFile(path);
    EXPECT_EQ(list.status, ReadStatus::Read);
    EXPECT_EQ(list.lines, QStringList{QStringLiteral("A%#$http://a.test/1.pls")});

    // An input/output error while reading: the kernel refuses to read
    // unmapped memory of the process.
    EXPECT_EQ(readTextFile(QStringLiteral("/proc/self/mem"), kListFileLimit).status, ReadStatus::Unreadable);
    // A folder where a file should be cannot be read either.
    EXPECT_EQ(readTextFile(dir.path(), kListFileLimit).status, ReadStatus::Unreadable);
}

TEST(TextReading, NoRegularFileOrOneBeyondTheLimitIsRefusedAtOnceAndKeptAsFound)
{
    for (const OddFile kind : allOddFiles()) {
        SCOPED_TRACE(oddFileName(kind));
        forgetKeptFiles();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("favs.dat"));
        ASSERT_TRUE(makeOddFile(path, kind));
        const FileRead read = readWholeFile(path, kListFileLimit);
        EXPECT_EQ(read.status, ReadStatus::Unreadable);
        EXPECT_TRUE(read.bytes.isEmpty());
        EXPECT_EQ(readListFile(path).status, ReadStatus::Unreadable);
        EXPECT_TRUE(writeListFile(path, {{QStringLiteral("New"), QStringLiteral("New"), QStringLiteral("http://a.test/new.pls")}}));
        EXPECT_TRUE(isOddFileAsMade(path, kind)) << "a list refused on reading is never written over";
        forgetKeptFiles();
        const bool regular = kind == OddFile::Huge;
        EXPECT_EQ(writeFileAtomically(path, "New\r\n"), regular) << "only a regular file is ever replaced";
        EXPECT_EQ(isOddFileAsMade(path, kind), !regular);
    }
    forgetKeptFiles();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.cfg"));
    ASSERT_TRUE(writeFileAtomically(path, "volume=1\r\n"));
    EXPECT_EQ(readWholeFile(path, 10).status, ReadStatus::Read);
    EXPECT_EQ(readWholeFile(path, 9).status, ReadStatus::Unreadable);
}

TEST(KeptFiles, AFileThatCouldNotBeReadIsNeitherReplacedNorDeletedAndToldOnce)
{
    forgetKeptFiles();
    QTemporaryDir dir;
    // A folder where the list should be: it exists, but cannot be read as a file.
    const QString favorites = dir.filePath(QStringLiteral("favs.dat"));
    const QString settings = dir.filePath(QStringLiteral("settings.cfg"));
    ASSERT_TRUE(QDir().mkpath(favorites));
    ASSERT_TRUE(QDir().mkpath(settings));
    EXPECT_EQ(readListFile(favorites).status, ReadStatus::Unreadable);
    EXPECT_TRUE(readSettingsFile(settings).isEmpty());

    EXPECT_TRUE(writeListFile(favorites, {{QString(), QStringLiteral("A"), QStringLiteral("http://a.test/1.pls")}}));
    EXPECT_TRUE(writeListFile(favorites, {}));
    EXPECT_TRUE(writeFileAtomically(settings, "genre=1\r\n"));
    EXPECT_TRUE(QFileInfo(favorites).isDir());
    EXPECT_TRUE(QFileInfo(settings).isDir());
    EXPECT_EQ(entriesOf(dir.path()), QStringList()) << "no temporary file beside them";

    const QString message = takeKeptFilesMessage();
    EXPECT_TRUE(message.contains(favorites));
    EXPECT_TRUE(message.contains(settings));
    EXPECT_EQ(readListFile(favorites).status, ReadStatus::Unreadable);
    EXPECT_TRUE(takeKeptFilesMessage().isEmpty()) << "each file is told of once";

    // A file that was merely missing is written as usual.
    const QString other = dir.filePath(QStringLiteral("special.dat"));
    EXPECT_EQ(readListFile(other).status, ReadStatus::Missing);
    EXPECT_TRUE(writeListFile(other, {{QString(), QStringLiteral("B"), QStringLiteral("http://b.test/1.pls")}}));
    EXPECT_EQ(contentOf(other), QByteArray("B%#$http://b.test/1.pls\r\n"));
    forgetKeptFiles();
}
