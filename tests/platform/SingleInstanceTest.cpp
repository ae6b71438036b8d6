// The instance lock: planted links and other users' files are refused, and
// the lock then lives in the user's own folder.
#include "platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {
QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}
} // namespace

TEST(InstanceLock, APlantedLockFileIsRefused)
{
    QTemporaryDir dir;
    const QString lock = dir.filePath(QStringLiteral("tunelark.lock"));
    EXPECT_EQ(lockFileAt(lock), LockOutcome::Acquired);
    EXPECT_EQ(lockFileAt(lock), LockOutcome::HeldByOther) << "a second open of the same file";

    // A link to a file of the victim, or to where a file would be made.
    const QString victim = dir.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(QFile(victim).open(QIODevice::WriteOnly));
    const QString link = dir.filePath(QStringLiteral("link.lock"));
    ASSERT_TRUE(QFile::link(victim, link));
    EXPECT_EQ(lockFileAt(link), LockOutcome::Refused);
    const QString dangling = dir.filePath(QStringLiteral("dangling.lock"));
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("made-by-us")), dangling));
    EXPECT_EQ(lockFileAt(dangling), LockOutcome::Refused);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("made-by-us"))));

    const QString folder = dir.filePath(QStringLiteral("folder.lock"));
    ASSERT_TRUE(QDir().mkpath(folder));
    EXPECT_EQ(lockFileAt(folder), LockOutcome::Refused);

    if (::geteuid() == 0) { // only root can give a file to another user here
        const QString foreign = dir.filePath(QStringLiteral("foreign.lock"));
        ASSERT_TRUE(QFile(foreign).open(QIODevice::WriteOnly));
        ASSERT_EQ(::chown(QFile::encodeName(foreign).constData(), 65534, 65534), 0);
        EXPECT_EQ(lockFileAt(foreign), LockOutcome::Refused);
    }
}

TEST(InstanceLock, ARefusedSharedLockMovesToTheUsersOwnFolder)
{
    QTemporaryDir runtime;
    QTemporaryDir config;
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    const QString victim = runtime.filePath(QStringLiteral("victim"));
    ASSERT_TRUE(QFile::link(victim, instanceLockPath()));

    EXPECT_TRUE(acquireInstanceLock());
    EXPECT_EQ(contentOf(victim), QByteArray("<missing>")) << "the link was not followed";
    EXPECT_TRUE(QFileInfo(fallbackLockPath()).isFile());
    EXPECT_TRUE(fallbackLockPath().startsWith(config.path()));
    EXPECT_FALSE(acquireInstanceLock()) << "a second instance finds the lock in the user's folder";

    for (const auto& [name, value] : {std::pair{"XDG_RUNTIME_DIR", oldRuntime}, std::pair{"XDG_CONFIG_HOME", oldConfig}}) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}
