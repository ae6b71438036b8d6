// The player window and the volume pop-up on the offscreen platform: the
// knob's rules in twips, the play button's image by state text, the turns of
// station and title, "On Top", the pop-up's place and tool tip, and the one
// volume value the knob, the pop-up and the setting share.
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "playback/Player.h"
#include "playback/PlayerMenuView.h"
#include "playback/PlayerWindow.h"
#include "playback/TrayWindow.h"
#include "skin/ElidedLabel.h"
#include "playback/VolumeForm.h"
#include "resources/Resources.h"
#include "tests/support/NoServices.h"
#include "tests/support/TestServices.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>
#include <gtest/gtest.h>

#include "QtPrinting.h"

namespace {

bool showsImage(const QLabel* label, int image)
{
    return label->pixmap().toImage() == imageListPicture(image).toImage();
}

void pressKey(QWidget* window, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(window, &press);
}

// A player with no network, shell or engine behind it.
struct OfflinePlayer {
    NoDownloads download;
    NoShell shell;
    RecordingMessages messages;
    RecordingPlayerHost host;
    MenuModel substream;
    Texts texts;
    Player player{host, download, host.downloads, shell, messages, substream, texts};
};

// What the player window asked for, in order.
struct Requests {
    explicit Requests(PlayerWindow& window)
    {
        QObject::connect(&window, &PlayerWindow::playRequested, [this] { noted << "play"; });
        QObject::connect(&window, &PlayerWindow::stopRequested, [this] { noted << "stop"; });
        QObject::connect(&window, &PlayerWindow::recordSwitched,
                         [this](bool on, bool) { noted << (on ? "record on" : "record off"); });
        QObject::connect(&window, &PlayerWindow::sliderChanged, [this](int v) { noted << QString::number(v); });
        QObject::connect(&window, &PlayerWindow::volumePopUpDismissed, [this] { noted << "dismiss"; });
    }
    QStringList noted;
};

TEST(PlayerWindow, KnobRulesInTwips)
{
    const struct {
        int clickTwips;
        int knob;
        int volume;
    } clicks[] = {{0, 45, 305}, {45, 45, 305}, {700, 700, 4890}, {1430, 1430, 10000}, {2000, 1430, 10000}};
    for (const auto& c : clicks) {
        EXPECT_EQ(PlayerWindow::knobLeftForClick(c.clickTwips), c.knob) << c.clickTwips;
        EXPECT_EQ(PlayerWindow::volumeForKnob(c.knob), c.volume) << c.knob;
    }
    EXPECT_EQ(PlayerWindow::knobForVolume(5000), 724);
    EXPECT_EQ(PlayerWindow::knobForVolume(1), 1);
    EXPECT_EQ(PlayerWindow::knobForVolume(10000), 1439);
}

void mouse(QWidget* target, QEvent::Type type, int globalX, Qt::MouseButtons buttons)
{
    const QPointF global(globalX, 100);
    QMouseEvent event(type, target->mapFromGlobal(global), global,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &event);
}

TEST(PlayerWindow, TheKnobIsDraggedAlongTheBarAndBackFromItsEnd)
{
    PlayerWindow window;
    std::vector<int> reported;
    QObject::connect(&window, &PlayerWindow::sliderChanged, [&](int v) { reported.push_back(v); });
    window.placeKnobForVolume(305); // knob at 53 twips
    const int start = window.knobLeftTwips();
    mouse(window.Image5, QEvent::MouseButtonPress, 200, Qt::LeftButton);
    mouse(window.Image5, QEvent::MouseMove, 220, Qt::LeftButton); // 20 pixels: 300 twips
    mouse(window.Image5, QEvent::MouseButtonRelease, 220, Qt::NoButton);
    EXPECT_EQ(window.knobLeftTwips(), start + 300);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported.back(), PlayerWindow::volumeForKnob(start + 300));

    // Past the right end it stops there, and moves back from there.
    mouse(window.Image5, QEvent::MouseButtonPress, 200, Qt::LeftButton);
    mouse(window.Image5, QEvent::MouseMove, 400, Qt::LeftButton);
    EXPECT_EQ(window.knobLeftTwips(), PlayerWindow::kKnobMax);
    mouse(window.Image5, QEvent::MouseMove, 390, Qt::LeftButton);
    EXPECT_EQ(window.knobLeftTwips(), PlayerWindow::kKnobMax - 150);
    mouse(window.Image5, QEvent::MouseMove, 0, Qt::LeftButton);
    EXPECT_EQ(window.knobLeftTwips(), PlayerWindow::kKnobMin);
    // Moves without the button only remember the pointer; other events pass.
    mouse(window.Image5, QEvent::MouseMove, 300, Qt::NoButton);
    EXPECT_EQ(window.knobLeftTwips(), PlayerWindow::kKnobMin);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(window.Image5, &enter);
}

TEST(PlayerWindow, PlayButtonFollowsTheStateTextAndTurnsNeedAStation)
{
    PlayerWindow window;
    EXPECT_TRUE(showsImage(window.Image3, 7)); // record off
    window.setStateText(QStringLiteral("play"));
    EXPECT_TRUE(showsImage(window.Image1, 6));
    window.setStateText(QStringLiteral("buffering... 40%"));
    EXPECT_TRUE(showsImage(window.Image1, 6));
    window.setStateText(QStringLiteral("stop"));
    EXPECT_TRUE(showsImage(window.Image1, 5));

    window.showWindow();
    EXPECT_TRUE(window.Timer1->isActive());
    window.setSongLine(QStringLiteral("Band - Song"));
    QMetaObject::invokeMethod(window.Timer1, "timeout", Qt::DirectConnection);
    EXPECT_TRUE(window.lblSong->isVisible()); // no station: no turns
    window.setStation(QStringLiteral("Tone FM"));
    QMetaObject::invokeMethod(window.Timer1, "timeout", Qt::DirectConnection);
    EXPECT_TRUE(window.lbstation->isVisible());
    EXPECT_FALSE(window.lblSong->isVisible());
    window.hideWindow();
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST(PlayerWindow, LongTextsEndInAnEllipsisAndShowWhollyAsToolTips)
{
    PlayerWindow window;
    window.showWindow();
    const QSize skin = window.size();
    const QString title = QStringLiteral("Sigur Ro\u0301s & 坂本龍一 - Ágætis byrjun (Live at the Old Opera House, Remastered 2024) \U0001F3B6");
    const QString station = QStringLiteral("Radio Zürich Klassik - die schönsten Werke aus drei Jahrhunderten");
    const QString status = QStringLiteral("Recording stopped: the recordings folder is full");
    window.setSongLine(title);
    window.setStation(station);
    window.setStatusText(status);
    for (const auto& [line, text] : {std::pair{window.lblSong, title}, std::pair{window.lbstation, station},
                                     std::pair{window.lblBPS, status}}) {
        EXPECT_EQ(line->text(), text);
        EXPECT_EQ(line->toolTip(), text);
        EXPECT_TRUE(line->shownText().endsWith(QChar(0x2026))) << line->shownText().toStdString();
        EXPECT_LE(line->fontMetrics().horizontalAdvance(line->shownText()), line->width());
    }
    EXPECT_EQ(window.size(), skin);
}

TEST(PlayerWindow, OnTopTwiceIsNormalAgain)
{
    PlayerWindow window;
    window.showWindow();
    window.subontop->trigger();
    EXPECT_TRUE(window.subontop->isChecked());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    window.subontop->trigger();
    EXPECT_FALSE(window.subontop->isChecked());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(window.isVisible());
    window.submini->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST(PlayerWindow, PlaceComesFromTheSettingsWhenItIsOnAScreen)
{
    PlayerWindow window;
    window.placeAt(1500.0, 3000.0);
    EXPECT_EQ(window.pos(), QPoint(100, 200));
    EXPECT_EQ(window.leftTwips(), 1500.0);
    window.placeAt(-900000.0, 3000.0); // off every screen: the design place
    EXPECT_GE(window.x(), 0);
    window.placeAt(std::nullopt, std::nullopt);
    EXPECT_GE(window.x(), 0);
    EXPECT_GE(window.y(), 0);
}

TEST(VolumeForm, PlaceAndToolTip)
{
    VolumeForm form;
    EXPECT_EQ(form.placeFor(QPoint(0, 0)), QPoint(1, 1)); // 10 twips from both edges
    EXPECT_EQ(form.placeFor(QPoint(500, 400)), QPoint(500 - 83, 400 - 23));
    EXPECT_EQ(VolumeForm::toolTipFor(5000), QStringLiteral("50%"));
    EXPECT_EQ(VolumeForm::toolTipFor(2345), QStringLiteral("23.45%"));
    EXPECT_EQ(VolumeForm::toolTipFor(1), QString());
    form.setValue(5000);
    EXPECT_EQ(form.Slider1->toolTip(), QStringLiteral("50%"));
    form.setValue(1);
    EXPECT_EQ(form.Slider1->toolTip(), QStringLiteral("50%"));
}

TEST(IdleWindows, TimersRunOnlyWhileTheirWindowShows)
{
    VolumeForm volume;
    PlayerWindow window;
    EXPECT_FALSE(volume.Timer1->isActive());
    EXPECT_FALSE(window.Timer1->isActive());
    volume.popUpAtPointer();
    window.showWindow();
    EXPECT_TRUE(volume.Timer1->isActive());
    EXPECT_TRUE(window.Timer1->isActive());
    window.subontop->trigger(); // hidden and shown again by the flag
    EXPECT_TRUE(window.Timer1->isActive());
    volume.hide();
    window.hide(); // not through its own button
    EXPECT_FALSE(volume.Timer1->isActive());
    EXPECT_FALSE(window.Timer1->isActive());
}

TEST(PlayerVolume, KnobPopUpAndSettingShareOneValue)
{
    globals().volume = 10000;
    OfflinePlayer offline;
    Player& player = offline.player;
    RecordingPlayerHost& host = offline.host;
    PlayerWindow& window = *player.window();
    QAction play, stop, record;
    PlayerMenuView menu(player.state(), &play, &stop, &record);

    player.volumeForm()->setValue(5000);
    EXPECT_EQ(globals().volume, 5000);
    EXPECT_EQ(window.sliderValue(), 5000);
    EXPECT_EQ(window.knobLeftTwips(), 724);

    // A knob dropped at the bar's far left.
    window.setSliderValue(0);
    emit window.sliderChanged(PlayerWindow::volumeForKnob(45));
    EXPECT_EQ(player.volumeForm()->value(), 305);
    EXPECT_EQ(globals().volume, 305);

    // The record button and a recording that had to stop.
    emit window.recordSwitched(true, false);
    EXPECT_TRUE(player.isRecording());
    EXPECT_TRUE(record.isChecked());
    EXPECT_TRUE(showsImage(window.Image3, 8));
    const QString notice = QStringLiteral("Recording stopped: cannot create /music/Band - Song.mp3 (Permission denied)");
    static_cast<PlayerDisplay&>(player).recordingStopped(notice);
    EXPECT_FALSE(player.recorder().recording()) << "the recorder is off as the views show";
    EXPECT_FALSE(record.isChecked());
    EXPECT_TRUE(showsImage(window.Image3, 7));
    // The whole notice reaches the user once; the short line still names the failure.
    EXPECT_EQ(host.reports, QStringList{notice});
    EXPECT_EQ(window.lblBPS->toolTip(), notice);
    EXPECT_TRUE(window.lblBPS->text().contains(QStringLiteral("fail")));
    EXPECT_LE(window.lblBPS->fontMetrics().horizontalAdvance(window.lblBPS->text()), window.lblBPS->width());
    player.setrecord(false);
}

TEST(PlayerWindow, KeysPlayOrStopRecordStepTheVolumeAndDismissThePopUp)
{
    using Phase = PlayerState::Phase;
    const struct {
        Phase phase;
        bool recording;
        int volume;
        int key;
        const char* asked;
    } cases[] = {
        {Phase::Stopped, false, 5000, Qt::Key_Space, "play"},
        {Phase::Failed, false, 5000, Qt::Key_Space, "play"},
        {Phase::Connecting, false, 5000, Qt::Key_Space, "stop"},
        {Phase::Playing, false, 5000, Qt::Key_Space, "stop"},
        {Phase::Playing, false, 5000, Qt::Key_R, "record on"},
        {Phase::Playing, true, 5000, Qt::Key_R, "record off"},
        {Phase::Playing, false, 5000, Qt::Key_Plus, "5500"},
        {Phase::Playing, false, 5000, Qt::Key_Equal, "5500"},
        {Phase::Playing, false, 5000, Qt::Key_Minus, "4500"},
        {Phase::Stopped, false, 9800, Qt::Key_Plus, "10000"},
        {Phase::Stopped, false, 300, Qt::Key_Minus, "0"},
        {Phase::Stopped, false, 5000, Qt::Key_Escape, "dismiss"},
    };
    for (const auto& c : cases) {
        PlayerState state;
        state.setPhase(c.phase);
        state.setRecording(c.recording);
        state.setVolume(c.volume);
        PlayerWindow window;
        window.observe(state);
        Requests requests(window);
        pressKey(&window, c.key);
        EXPECT_EQ(requests.noted, QStringList{QString::fromLatin1(c.asked)}) << c.asked;
    }
    PlayerWindow window;
    EXPECT_EQ(window.focusPolicy(), Qt::StrongFocus);
}

// The keys as the player takes them: the volume everywhere, recording, and
// Escape in the window or the pop-up hides the pop-up.
TEST(PlayerVolume, KeysReachTheSettingThePopUpAndTheKnob)
{
    globals().volume = 5000;
    OfflinePlayer offline;
    Player& player = offline.player;
    PlayerWindow& window = *player.window();
    VolumeForm& popUp = *player.volumeForm();
    pressKey(&window, Qt::Key_Plus);
    pressKey(&window, Qt::Key_Plus);
    EXPECT_EQ(globals().volume, 6000);
    EXPECT_EQ(popUp.value(), 6000);
    EXPECT_EQ(window.knobLeftTwips(), PlayerWindow::knobForVolume(6000));
    pressKey(&window, Qt::Key_R);
    EXPECT_TRUE(player.isRecording());
    pressKey(&window, Qt::Key_R);
    EXPECT_FALSE(player.isRecording());
    for (QWidget* escapedIn : {static_cast<QWidget*>(&window), static_cast<QWidget*>(&popUp)}) {
        popUp.show();
        pressKey(escapedIn, Qt::Key_Escape);
        EXPECT_FALSE(popUp.isVisible()) << escapedIn->objectName().toStdString();
    }
}

// Assistive technology finds the picture buttons as buttons and presses them.
TEST(PlayerWindow, PictureButtonsAreAccessibleButtonsThatPress)
{
    PlayerWindow window;
    window.applyTexts(Texts());
    Requests requests(window);
    const struct {
        QLabel* button;
        const char* name;
        const char* asked;
    } cases[] = {{window.Image1, "Play", "play"}, {window.Image2, "Stop", "stop"}, {window.Image3, "Record", "record on"}};
    QStringList asked;
    for (const auto& c : cases) {
        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(c.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->role(), QAccessible::Button) << c.name;
        EXPECT_EQ(button->text(QAccessible::Name), QString::fromLatin1(c.name));
        EXPECT_FALSE(button->text(QAccessible::Description).isEmpty()) << c.name;
        ASSERT_NE(button->actionInterface(), nullptr) << c.name;
        button->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        asked << QString::fromLatin1(c.asked);
    }
    EXPECT_EQ(requests.noted, asked);
    Texts german;
    german.set(TextId::PlayHelp, QStringLiteral("Spielt den Sender"));
    window.applyTexts(german);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window.Image1)->text(QAccessible::Description), QStringLiteral("Spielt den Sender"));
}

} // namespace

namespace {
// A click on a label of the window, as the mouse gives it: press and release at its middle.
void clickLabel(QLabel* label, Qt::MouseButton button = Qt::LeftButton)
{
    const QPointF at(label->width() / 2.0, label->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), button, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(label, &release);
}
} // namespace

TEST(TrayWindow, ShowsThePlayersStateAndItsButtonsOnlyAsk)
{
    PlayerState state;
    TrayWindow window;
    window.observe(state);
    QStringList asked;
    QObject::connect(&window, &TrayWindow::menuRequested, [&] { asked << QStringLiteral("menu"); });
    QObject::connect(&window, &TrayWindow::playRequested, [&] { asked << QStringLiteral("play"); });
    QObject::connect(&window, &TrayWindow::stopRequested, [&] { asked << QStringLiteral("stop"); });
    QObject::connect(&window, &TrayWindow::volumeChosen, [&](int v) { asked << QStringLiteral("volume %1").arg(v); });

    // Before any station: the program's name, no song, the idle play face.
    EXPECT_EQ(window.stationLine->text(), QStringLiteral("Tunelark"));
    EXPECT_EQ(window.songLine->text(), QString());
    EXPECT_TRUE(showsImage(window.playButton, 5));

    state.setStation(QStringLiteral("Lark FM"));
    state.setPhase(PlayerState::Phase::Playing);
    state.setTitle(QStringLiteral("Morning Song"));
    state.setVolume(4000);
    EXPECT_EQ(window.stationLine->text(), QStringLiteral("Lark FM"));
    EXPECT_EQ(window.songLine->text(), QStringLiteral("Morning Song"));
    EXPECT_TRUE(showsImage(window.playButton, 6));
    EXPECT_EQ(window.volume->value(), 4000);
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u',').toStdString(); // showing chooses nothing

    state.setPhase(PlayerState::Phase::Stopped);
    EXPECT_EQ(window.songLine->text(), QString());
    EXPECT_TRUE(showsImage(window.playButton, 5));

    clickLabel(window.playButton);
    clickLabel(window.stopButton);
    clickLabel(window.menuButton);
    clickLabel(window.stopButton, Qt::RightButton); // the right button anywhere: the menu
    window.volume->setValue(2500);
    EXPECT_EQ(asked, (QStringList{"play", "stop", "menu", "menu", "volume 2500"}));
    EXPECT_EQ(state.volume(), 4000); // the window only asks
}
