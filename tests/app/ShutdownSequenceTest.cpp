// The shutdown sequence with recorded steps: order, the settings file, and
// one notice however many writes fail.
#include "core/Globals.h"
#include "app/ShutdownSequence.h"
#include "core/TextFile.h"
#include "platform/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class Shutdown : public ::testing::Test {
protected:
    void SetUp() override
    {
        saved = globals();
        globals().userFolder = root.filePath(QStringLiteral("vek"));
        QDir().mkpath(globals().userFolder);
    }
    void TearDown() override { globals() = saved; }

    ShutdownSteps recordingSteps(bool favoritesOk = true, bool specialsOk = true)
    {
        return {
            [this] { steps << QStringLiteral("freeAudio"); },
            [this] {
                steps << QStringLiteral("settings");
                MainSettings s;
                s.volume = 4321;
                return s;
            },
            [this, favoritesOk] { steps << QStringLiteral("favorites"); return favoritesOk; },
            [this, specialsOk] { steps << QStringLiteral("specials"); return specialsOk; },
            [this] { steps << QStringLiteral("unloadWindows"); },
            [this] { steps << QStringLiteral("removeTrayIcon"); },
        };
    }

    QString settingsPath() const { return globals().userFolder + QStringLiteral("/settings.cfg"); }

    QTemporaryDir root;
    Globals saved;
    QStringList steps;
    // Every message, waited for or not, as "title|text".
    struct : MessageOutput {
        void show(const QString& text, const QString& title, MessageIcon) override { shown << title + u'|' + text; }
        void closeAll() override {}
        void showFinal(const QString& text, const QString& title, MessageIcon icon) override { show(text, title, icon); }
        void tell(const QString& text, const QString& title) override { show(text, title, MessageIcon::None); }
        QStringList shown;
    } output;
    QStringList& messages = output.shown;
};

const QStringList kAllSteps = {QStringLiteral("freeAudio"), QStringLiteral("settings"), QStringLiteral("favorites"),
                               QStringLiteral("specials"), QStringLiteral("unloadWindows"),
                               QStringLiteral("removeTrayIcon")};

} // namespace

TEST_F(Shutdown, RunsTheStepsInOrderOnceAndWritesTheSettings)
{
    ShutdownSequence sequence(recordingSteps(), output);
    sequence.run(ShutdownCause::Quit);
    sequence.run(ShutdownCause::Signal);
    EXPECT_TRUE(sequence.hasRun());
    EXPECT_EQ(steps, kAllSteps);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(readTextLines(settingsPath(), kSettingsFileLimit).contains(QStringLiteral("volume=4321")));
    EXPECT_TRUE(readTextLines(settingsPath(), kSettingsFileLimit).contains(QStringLiteral("language=0")));
}

TEST_F(Shutdown, EveryFailureEndsInOneNoticeAndTheRestStillRuns)
{
    struct Case { bool settingsWritable; bool favoritesOk; bool specialsOk; ShutdownCause cause; int notices; };
    const Case cases[] = {
        {false, true, true, ShutdownCause::Quit, 1},
        {false, false, false, ShutdownCause::Signal, 1},
        {true, false, true, ShutdownCause::SessionEnd, 1},
        {true, true, false, ShutdownCause::Quit, 1},
        {true, true, true, ShutdownCause::Signal, 0},
    };
    for (const Case& c : cases) {
        steps.clear();
        messages.clear();
        QDir(globals().userFolder).removeRecursively();
        if (c.settingsWritable)
            QDir().mkpath(globals().userFolder); // else the user folder is missing
        ShutdownSequence sequence(recordingSteps(c.favoritesOk, c.specialsOk), output);
        sequence.run(c.cause);
        EXPECT_EQ(steps, kAllSteps);
        ASSERT_EQ(messages.size(), c.notices);
        if (c.notices == 1) {
            EXPECT_TRUE(messages[0].startsWith(QStringLiteral("vek|")));
            EXPECT_EQ(messages[0].contains(QStringLiteral("settings.cfg")), !c.settingsWritable);
            EXPECT_EQ(messages[0].contains(QStringLiteral("favs.dat")), !c.favoritesOk);
            EXPECT_EQ(messages[0].contains(QStringLiteral("special.dat")), !c.specialsOk);
        }
    }
}

TEST_F(Shutdown, SettingsPathTakenByAFolderIsReported)
{
    // Works for root too, where a read-only folder would still be written.
    QDir().mkpath(settingsPath());
    ShutdownSequence sequence(recordingSteps(), output);
    sequence.run(ShutdownCause::Signal);
    EXPECT_TRUE(QFileInfo(settingsPath()).isDir());
    EXPECT_EQ(messages.size(), 1);
}
