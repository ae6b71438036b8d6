#include "tests/handoff/HandoffFixture.h"

#include "core/Globals.h"
#include "core/TextFile.h"
#include "handoff/HandoffAddress.h"

#include <gtest/gtest.h>

#include <QDir>

void HandoffTest::SetUp()
{
    TrayMenuTest::SetUp();
    globals().userFolder = configHome() + QStringLiteral("/velquor/vek");
    QDir().mkpath(globals().dataFolder());
}

void HandoffTest::TearDown()
{
    windows_.reset();
    TrayMenuTest::TearDown();
}

Form1& HandoffTest::loadWithWindows(int maxchar)
{
    windows_.reset();
    clock_.date = QDate(2026, 1, 10);
    Form1& f = loadForm();
    globals().maxchar = maxchar;
    windows_ = std::make_unique<AuxiliaryWindows>(f, shell_);
    return f;
}

void HandoffTest::noteRunningProgram(const QDBusConnection& bus) const
{
    QDir().mkpath(runtimeFolder());
    ASSERT_TRUE(writeFileAtomically(runtimeFolder() + QStringLiteral("/tunelark.lock"), handoffNote(bus)));
}

QProcessEnvironment HandoffTest::senderEnvironment(const QString& busAddress) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), configHome());
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder());
    env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

QStringList HandoffTest::captions(const MenuModel& menu)
{
    QStringList list;
    for (int i = 0; i < menu.count(); ++i)
        list.append(menu.caption(i));
    return list;
}
