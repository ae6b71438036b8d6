// The hand-off over a private session bus: the calls a sender may make,
// many callers at once, the sender commands of the real binary, and the
// name released when the window is unloaded.
#include "tests/handoff/HandoffFixture.h"

#include "handoff/HandoffBus.h"
#include "handoff/HandoffWindow.h"
#include "tests/support/PrivateSessionBus.h"

#include "platform/MenuView.h"
#include "settings/Form2.h"
#include "settings/OwnEntryDialog.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTreeWidget>
#include <vector>

namespace {
constexpr int kDeadlineMs = 20000;

QString program()
{
    return QStringLiteral(TUNELARK_TEST_BIN_DIR "/tunelark");
}

QDBusMessage copyDataCall(const QVariantList& arguments, const QString& method = kHandoffMethod)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kHandoffService, kHandoffPath, kHandoffInterface, method);
    call.setArguments(arguments);
    return call;
}

// Keeps this thread's event loop going (it serves the window) until done() holds.
bool serveUntil(const std::function<bool()>& done)
{
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}
} // namespace

class HandoffBusTest : public HandoffTest {
protected:
    void SetUp() override
    {
        HandoffTest::SetUp();
        ASSERT_TRUE(bus_.isRunning()) << "dbus-daemon did not start";
        window_ = QDBusConnection::connectToBus(bus_.address(), QStringLiteral("handoff-window"));
        caller_ = QDBusConnection::connectToBus(bus_.address(), QStringLiteral("handoff-caller"));
        ASSERT_TRUE(window_.isConnected());
        ASSERT_TRUE(caller_.isConnected());
    }
    void TearDown() override
    {
        HandoffTest::TearDown();
        QDBusConnection::disconnectFromBus(QStringLiteral("handoff-window"));
        QDBusConnection::disconnectFromBus(QStringLiteral("handoff-caller"));
    }

    Form1& loadServed()
    {
        Form1& f = loadWithWindows();
        windows().loadHandoff(window_);
        EXPECT_TRUE(windows().handoff()->isLoaded());
        noteRunningProgram(window_);
        return f;
    }

    // A call from the other connection, answered while this thread serves the window.
    QDBusMessage call(const QDBusMessage& message)
    {
        QDBusPendingCall pending = caller_.asyncCall(message, kDeadlineMs);
        EXPECT_TRUE(serveUntil([&] { return pending.isFinished(); }));
        return pending.reply();
    }

    bool nameOwned() { return caller_.interface()->isServiceRegistered(kHandoffService).value(); }

    QProcess* startSender(const QStringList& arguments)
    {
        auto* process = new QProcess;
        senders_.emplace_back(process);
        process->setProcessEnvironment(senderEnvironment(bus_.address()));
        process->start(program(), arguments);
        return process;
    }
    bool serveUntilSendersEnd()
    {
        return serveUntil([this] {
            for (const auto& p : senders_) {
                if (p->state() != QProcess::NotRunning)
                    return false;
            }
            return true;
        });
    }

    PrivateSessionBus bus_;
    QDBusConnection window_{QString()};
    QDBusConnection caller_{QString()};
    std::vector<std::unique_ptr<QProcess>> senders_;
};

TEST_F(HandoffBusTest, OnlyCopyDataWithOneUnsignedCodeIsTakenAndOnlyCodeOneRebuilds)
{
    Form1& f = loadServed();
    writeFile(userData("special.dat"), "Radio One%#$http://a/one.pls\r\n");

    struct Case {
        const char* name;
        QDBusMessage message;
        bool answered;
        bool rebuilds;
    };
    const Case cases[] = {
        {"code 2", copyDataCall({QVariant::fromValue(2u)}), true, false},
        {"string code", copyDataCall({QStringLiteral("1")}), false, false},
        {"signed code", copyDataCall({QVariant::fromValue(qint32(1))}), false, false},
        {"two codes", copyDataCall({QVariant::fromValue(1u), QVariant::fromValue(1u)}), false, false},
        {"no code", copyDataCall({}), false, false},
        {"other method", copyDataCall({QVariant::fromValue(1u)}, QStringLiteral("Quit")), false, false},
        {"code 1", copyDataCall({QVariant::fromValue(1u)}), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QDBusMessage reply = call(c.message);
        EXPECT_EQ(reply.type() == QDBusMessage::ReplyMessage, c.answered) << qPrintable(reply.errorName());
        EXPECT_EQ(f.menus.mgenrespecial->isVisible(), c.rebuilds);
    }
    EXPECT_EQ(captions(*f.menus.subspecial), QStringList{"Radio One"});
}

TEST_F(HandoffBusTest, AThousandCallsAtOnceAllAnswerAndLeaveTheMenuMatchingTheFile)
{
    Form1& f = loadServed();
    QByteArray file;
    for (int i = 0; i < 50; ++i)
        file += "Station " + QByteArray::number(i) + "%#$http://a/" + QByteArray::number(i) + ".pls\r\n";
    writeFile(userData("special.dat"), file);

    std::vector<QDBusPendingCall> calls;
    for (int i = 0; i < 1000; ++i)
        calls.push_back(caller_.asyncCall(copyDataCall({QVariant::fromValue(i % 3 == 0 ? 2u : 1u)}), kDeadlineMs));
    ASSERT_TRUE(serveUntil([&] {
        for (const QDBusPendingCall& c : calls) {
            if (!c.isFinished())
                return false;
        }
        return true;
    }));
    for (const QDBusPendingCall& c : calls)
        ASSERT_FALSE(c.isError()) << qPrintable(c.error().message());
    EXPECT_EQ(windows().handoff()->callsReceived(), 1000);
    ASSERT_EQ(f.menus.subspecial->count(), 50);
    EXPECT_EQ(f.menus.subspecial->caption(49), QStringLiteral("Station 49"));
    EXPECT_EQ(f.menus.view(f.menus.subspecial)->menu()->actions().size(), 50);
}

TEST_F(HandoffBusTest, SendersInParallelEndWithEveryEntryInFileAndMenu)
{
    Form1& f = loadServed();
    writeFile(userData("special.dat"), "Kept%#$http://a/kept.pls%#$20301231\r\n");
    QStringList titles{QStringLiteral("Jazz Café")};
    for (int i = 1; i < 8; ++i)
        titles << QStringLiteral("Station %1").arg(i);
    std::vector<QProcess*> senders;
    for (const QString& title : titles)
        senders.push_back(startSender({QStringLiteral("--add-own"), title, QStringLiteral("http://a/%1.pls").arg(title)}));
    ASSERT_TRUE(serveUntilSendersEnd());
    for (QProcess* p : senders) {
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        const QByteArray out = p->readAllStandardOutput();
        EXPECT_EQ(out.count('\n'), 1) << out.toStdString();
        EXPECT_TRUE(out.contains("rebuilt")) << out.toStdString();
    }
    const QByteArray written = readFile(userData("special.dat"));
    EXPECT_TRUE(written.startsWith("Kept%#$http://a/kept.pls%#$20301231\r\n")) << written.toStdString();
    for (const QString& title : titles)
        EXPECT_TRUE(written.contains(QStringLiteral("%1%#$http://a/%1.pls\r\n").arg(title).toUtf8())) << title.toStdString();
    EXPECT_EQ(written.count('\n'), titles.size() + 1);

    // The last rebuild came after the last write: the menu shows them all.
    QStringList shown = captions(*f.menus.subspecial);
    ASSERT_EQ(shown.size(), titles.size() + 1);
    EXPECT_EQ(shown.takeFirst(), QStringLiteral("Kept"));
    shown.sort();
    titles.sort();
    EXPECT_EQ(shown, titles);
}

TEST_F(HandoffBusTest, UnloadReleasesTheNameAndSendersThenReportNotRunning)
{
    loadServed();
    EXPECT_TRUE(nameOwned());
    windows().handoff()->unload();
    EXPECT_FALSE(nameOwned());

    QProcess* notify = startSender({QStringLiteral("--notify-specials")});
    QProcess* add = startSender({QStringLiteral("--add-own"), QStringLiteral("Later"), QStringLiteral("http://a/later.pls")});
    ASSERT_TRUE(serveUntilSendersEnd());
    EXPECT_EQ(notify->exitCode(), 1);
    EXPECT_TRUE(notify->readAllStandardError().contains("not running"));
    // The entry is saved; the program reads it at its next start.
    EXPECT_EQ(add->exitCode(), 0);
    EXPECT_TRUE(add->readAllStandardOutput().contains("not running"));
    EXPECT_EQ(readFile(userData("special.dat")), QByteArray("Later%#$http://a/later.pls\r\n"));
}

TEST_F(HandoffBusTest, ServedInterfaceIsTheShippedOne)
{
    loadServed();
    const QDBusMessage reply = call(QDBusMessage::createMethodCall(
        kHandoffService, kHandoffPath, QStringLiteral("org.freedesktop.DBus.Introspectable"),
        QStringLiteral("Introspect")));
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage);
    const QString served = reply.arguments().value(0).toString();
    const QString shipped =
        QString::fromUtf8(readFile(QStringLiteral(TUNELARK_TEST_SOURCE_DIR "/handoff/org.velquor.vozivur.xml")));
    for (const QString& line : {QStringLiteral("<interface name=\"org.velquor.vozivur\">"),
                                QStringLiteral("<method name=\"CopyData\">"),
                                QStringLiteral("<arg name=\"code\" type=\"u\" direction=\"in\"/>")}) {
        EXPECT_TRUE(served.contains(line)) << line.toStdString() << "\n" << served.toStdString();
        EXPECT_TRUE(shipped.contains(line)) << line.toStdString();
    }
    // Nothing else of the window is reachable from the bus.
    const qsizetype start = served.indexOf(QStringLiteral("<interface name=\"org.velquor.vozivur\">"));
    const QString ours = served.mid(start, served.indexOf(QStringLiteral("</interface>"), start) - start);
    EXPECT_EQ(ours.count(QStringLiteral("<method ")), 1) << ours.toStdString();
    EXPECT_EQ(ours.count(QStringLiteral("<signal ")) + ours.count(QStringLiteral("<property ")), 0);
}

// The settings dialog's own entries beside the senders: it shows the file as
// they left it, and its OK applies its edits to the file as it is then.
class OwnEntriesBesideSendersTest : public HandoffBusTest {
protected:
    static QStringList rows(const Form2& dialog)
    {
        QStringList titles;
        for (int i = 0; i < dialog.ListView1->topLevelItemCount(); ++i)
            titles << dialog.ListView1->topLevelItem(i)->text(0);
        return titles;
    }
    static void addEntry(Form2& dialog, const QString& title, const QString& address)
    {
        dialog.runEntryDialog = [=](QDialog& entry) {
            auto& own = static_cast<OwnEntryDialog&>(entry);
            own.Text1->setText(title);
            own.Text2->setText(address);
            own.Command1->click();
        };
        dialog.newEntry();
    }
    static void removeEntry(Form2& dialog, const QString& title)
    {
        for (int i = 0; i < dialog.ListView1->topLevelItemCount(); ++i) {
            if (dialog.ListView1->topLevelItem(i)->text(0) == title)
                dialog.ListView1->setCurrentItem(dialog.ListView1->topLevelItem(i));
        }
        dialog.askYesNo = [](const QString&) { return true; };
        dialog.removeEntry();
    }
    bool addOwn(const QString& title)
    {
        startSender({QStringLiteral("--add-own"), title, QStringLiteral("http://g.example/%1.pls").arg(title)});
        return serveUntilSendersEnd();
    }
};

TEST_F(OwnEntriesBesideSendersTest, DialogShowsAnEntryAddedFromOutsideAndKeepsItOnOk)
{
    writeFile(userData("special.dat"), "Alpha%#$http://a/alpha.pls\r\nBeta%#$http://a/beta.pls%#$20991231\r\n");
    Form1& f = loadServed();
    Form2& dialog = f.settingsDialog();
    ASSERT_TRUE(addOwn(QStringLiteral("Gamma")));
    ASSERT_EQ(senders_.back()->exitCode(), 0);
    EXPECT_EQ(captions(*f.menus.subspecial), (QStringList{"Alpha", "Beta", "Gamma"}));

    dialog.open();
    EXPECT_EQ(rows(dialog), (QStringList{"Alpha", "Beta", "Gamma"}));
    dialog.cancel();
    dialog.open();
    EXPECT_EQ(rows(dialog), (QStringList{"Alpha", "Beta", "Gamma"}));

    // While it is open: the hand-off shows the new entry beside the unsaved one.
    addEntry(dialog, QStringLiteral("Delta"), QStringLiteral("http://d.example/d.pls"));
    ASSERT_TRUE(addOwn(QStringLiteral("Epsilon")));
    EXPECT_EQ(rows(dialog), (QStringList{"Alpha", "Beta", "Gamma", "Epsilon", "Delta"}));
    // A writer whose notification has not come yet.
    QFile file(userData("special.dat"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("Zeta%#$http://z.example/z.pls\r\n");
    file.close();
    dialog.applySettings();
    EXPECT_EQ(readFile(userData("special.dat")),
              QByteArray("Alpha%#$http://a/alpha.pls\r\nBeta%#$http://a/beta.pls%#$20991231\r\n"
                         "Gamma%#$http://g.example/Gamma.pls\r\nEpsilon%#$http://g.example/Epsilon.pls\r\n"
                         "Zeta%#$http://z.example/z.pls\r\nDelta%#$http://d.example/d.pls\r\n"));
    EXPECT_EQ(captions(*f.menus.subspecial), (QStringList{"Alpha", "Beta", "Gamma", "Epsilon", "Zeta", "Delta"}));
}

TEST_F(OwnEntriesBesideSendersTest, SendersRacingTheDialogsOkLoseNothing)
{
    writeFile(userData("special.dat"), "Alpha%#$http://a/alpha.pls\r\nBeta%#$http://a/beta.pls\r\n");
    Form1& f = loadServed();
    Form2& dialog = f.settingsDialog();
    dialog.open();
    removeEntry(dialog, QStringLiteral("Beta"));
    addEntry(dialog, QStringLiteral("Delta"), QStringLiteral("http://d.example/d.pls"));
    ASSERT_EQ(rows(dialog), (QStringList{"Alpha", "Delta"}));

    QStringList titles;
    for (int i = 0; i < 8; ++i) {
        titles << QStringLiteral("Sender%1").arg(i);
        startSender({QStringLiteral("--add-own"), titles.last(), QStringLiteral("http://s.example/%1.pls").arg(i)});
    }
    // OK once the first of them has written, while the others write.
    ASSERT_TRUE(serveUntil([&] { return readFile(userData("special.dat")).contains("Sender"); }));
    dialog.applySettings();
    ASSERT_TRUE(serveUntilSendersEnd());

    const QByteArray written = readFile(userData("special.dat"));
    EXPECT_TRUE(written.startsWith("Alpha%#$http://a/alpha.pls\r\n")) << written.toStdString();
    EXPECT_FALSE(written.contains("Beta")) << written.toStdString();
    EXPECT_EQ(written.count("Delta%#$http://d.example/d.pls\r\n"), 1) << written.toStdString();
    for (const QString& title : titles)
        EXPECT_TRUE(written.contains(title.toUtf8() + "%#$")) << title.toStdString();
    EXPECT_EQ(written.count('\n'), titles.size() + 2);
    EXPECT_EQ(captions(*f.menus.subspecial).size(), titles.size() + 2);
}
