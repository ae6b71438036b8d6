#pragma once
// A loaded main form with its hand-off window and about dialog, over a user
// folder that lies where the sender commands look for it
// (<config>/velquor/vek, reached through XDG_CONFIG_HOME).

#include "app/AuxiliaryWindows.h"
#include "tests/traymenu/TrayMenuFixture.h"

#include <QProcessEnvironment>
#include <memory>

class HandoffTest : public TrayMenuTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new loaded form (today 2026-01-10, maxchar as given) with its windows.
    Form1& loadWithWindows(int maxchar = 50);
    AuxiliaryWindows& windows() { return *windows_; }

    QString configHome() const { return dir_.path() + QStringLiteral("/config"); }
    QString runtimeFolder() const { return dir_.path() + QStringLiteral("/runtime"); }
    // The environment of a sender process for this user folder and bus.
    QProcessEnvironment senderEnvironment(const QString& busAddress) const;
    // Writes the instance lock's note as the program does, so that senders
    // take the window served in this test on bus for the running program.
    void noteRunningProgram(const QDBusConnection& bus) const;
    static QStringList captions(const MenuModel& menu);

    std::unique_ptr<AuxiliaryWindows> windows_;
};
