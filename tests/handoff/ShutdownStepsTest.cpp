// The shutdown's part in the hand-off: the own entries rewrite takes the
// file as a sender left it, and the windows go in their order, the hand-off
// window first.
#include "tests/handoff/HandoffFixture.h"

#include "about/AboutDialog.h"
#include "about/Form3.h"
#include "app/ShutdownSequence.h"
#include "directory/ReloadForm.h"
#include "traymenu/EditFavs.h"
#include "handoff/HandoffBus.h"
#include "handoff/HandoffWindow.h"
#include "tests/support/PrivateSessionBus.h"

#include <QDBusConnectionInterface>
#include <QFile>

TEST_F(HandoffTest, ExpiryRewriteKeepsAnEntryAppendedSinceTheLastNotification)
{
    writeFile(userData("special.dat"), "Old%#$http://a/old.pls%#$20000101\r\nKept%#$http://a/kept.pls\r\n");
    Form1& f = loadWithWindows();
    ASSERT_TRUE(f.specialsExpired());
    // A sender appended; its call has not been served (the program is ending).
    QFile file(userData("special.dat"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("New%#$http://a/new.pls\r\n");
    file.close();

    ShutdownSteps steps = ShutdownSteps::of(f, windows());
    ASSERT_TRUE(steps.writeSpecials());
    EXPECT_EQ(readFile(userData("special.dat")), QByteArray("Kept%#$http://a/kept.pls\r\nNew%#$http://a/new.pls\r\n"));
}

TEST_F(HandoffTest, WindowsUnloadHandOffFirstThenOrganizerAboutAndReloadWindow)
{
    PrivateSessionBus bus;
    ASSERT_TRUE(bus.isRunning());
    const QString name = QStringLiteral("shutdown-order");
    {
        QDBusConnection connection = QDBusConnection::connectToBus(bus.address(), name);
        Form1& f = loadWithWindows();
        windows().loadHandoff(connection);
        ASSERT_TRUE(connection.interface()->isServiceRegistered(kHandoffService).value());
        windows().about().show();

        QStringList gone;
        auto record = [&gone](QObject* window, const char* label) {
            QObject::connect(window, &QObject::destroyed, [&gone, label] { gone << QLatin1String(label); });
        };
        record(windows().handoff(), "vivurezozu");
        record(windows().about().window(), "Form3");
        record(f.reloadform(), "reloadform");
        QObject::connect(windows().handoff(), &QObject::destroyed, [&] {
            // By the time the window goes, the name is free.
            EXPECT_FALSE(connection.interface()->isServiceRegistered(kHandoffService).value());
        });

        ShutdownSteps steps = ShutdownSteps::of(f, windows());
        steps.unloadWindows();
        EXPECT_EQ(gone, (QStringList{"vivurezozu", "Form3", "reloadform"}));
        EXPECT_FALSE(f.editfavs().isVisible());
        EXPECT_EQ(windows().handoff(), nullptr);
        EXPECT_EQ(windows().about().window(), nullptr);
    }
    QDBusConnection::disconnectFromBus(name);
}
