// The tray icon: record rules, looks and the mouse dispatch.
#include "tests/traymenu/TrayMenuFixture.h"

#include "core/Globals.h"
#include "platform/TrayIcon.h"
#include "resources/Resources.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <vector>

namespace {
QImage iconImage(const QIcon& icon)
{
    return icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
}

QByteArray icoFile(QColor color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "ICO");
    return bytes;
}
} // namespace

TEST(TrayIconRecord, TooltipOfSixtyFourCharactersOrMoreIsCutToSixtyThree)
{
    const struct {
        int length;
        int kept;
    } cases[] = {{0, 0}, {12, 12}, {63, 63}, {64, 63}, {200, 63}};
    for (const auto& c : cases) {
        const QString text(c.length, u'x');
        EXPECT_EQ(TrayIcon::recordTooltip(text).size(), c.kept) << c.length;
    }
}

TEST(TrayIconRecord, DetailLinesFollowTheCaptionEachCutToTheRecordsWidth)
{
    const QString longLine(80, u'y');
    const struct {
        QString detail;
        QString shown;
    } cases[] = {
        {QString(), QStringLiteral("Tunelark")},
        {QStringLiteral("Lark FM\nMorning Song"), QStringLiteral("Tunelark\nLark FM\nMorning Song")},
        {QStringLiteral("Lark FM\n\n"), QStringLiteral("Tunelark\nLark FM")},
        {longLine, QStringLiteral("Tunelark\n") + QString(62, u'y') + u'\u2026'},
    };
    for (const auto& c : cases) {
        TrayIcon icon;
        icon.apply(-1, QIcon(), QStringLiteral("Tunelark"));
        icon.setDetail(c.detail);
        EXPECT_EQ(icon.shownTooltip(), c.shown) << c.detail.toStdString();
        EXPECT_EQ(icon.tooltip(), QStringLiteral("Tunelark")); // the record keeps the caption
    }
}

TEST(TrayIconRecord, WheelTurnsAreReportedInWholeNotchesKeepingTheRest)
{
    const struct {
        std::vector<int> deltas;
        std::vector<int> reported;
    } cases[] = {
        {{120}, {1}},
        {{-120, -240}, {-1, -2}},
        {{60, 60, 30}, {1}},          // a fine wheel adds up
        {{90, -30, -180}, {-1}},      // back and forth: the rest counts
        {{40}, {}},
    };
    for (const auto& c : cases) {
        TrayIcon icon;
        std::vector<int> reported;
        QObject::connect(&icon, &TrayIcon::wheelTurned, [&](int notches) { reported.push_back(notches); });
        for (int delta : c.deltas)
            icon.turnWheel(delta);
        EXPECT_EQ(reported, c.reported) << c.deltas.size();
    }
}

TEST(TrayIconRecord, ReleasesOfTheLeftAndRightButtonAreReported)
{
    EXPECT_EQ(TrayIcon::messageIdFor(QSystemTrayIcon::Trigger), TrayIcon::kLeftButtonUp);
    EXPECT_EQ(TrayIcon::messageIdFor(QSystemTrayIcon::DoubleClick), TrayIcon::kLeftButtonUp);
    EXPECT_EQ(TrayIcon::messageIdFor(QSystemTrayIcon::Context), TrayIcon::kRightButtonUp);
    EXPECT_EQ(TrayIcon::messageIdFor(QSystemTrayIcon::MiddleClick), 0);
    EXPECT_EQ(TrayIcon::messageIdFor(QSystemTrayIcon::Unknown), 0);
    TrayIcon icon;
    EXPECT_EQ(icon.id(), 1);
}

TEST_F(TrayMenuTest, ButtonSettingsChooseTheMenuAndOnlyReleasesOpenIt)
{
    Form1& f = loadForm();
    QMenu* const byChoice[] = {f.menus.mainmenu, f.menus.genremenu, f.menus.mnuplayer, nullptr};
    const int messages[] = {TrayIcon::kMouseMove, TrayIcon::kLeftButtonDown, TrayIcon::kLeftButtonUp,
                            TrayIcon::kRightButtonDown, TrayIcon::kRightButtonUp, 515};
    for (int left = 0; left < 4; ++left) {
        for (int right = 0; right < 4; ++right) {
            globals().leftmouse = left;
            globals().rightmouse = right;
            for (const int message : messages) {
                tray_.popped.clear();
                f.trayCallback(message);
                QMenu* expected = nullptr;
                if (message == TrayIcon::kLeftButtonUp)
                    expected = byChoice[left];
                else if (message == TrayIcon::kRightButtonUp)
                    expected = byChoice[right];
                SCOPED_TRACE(testing::Message() << "left " << left << " right " << right << " message " << message);
                if (expected) {
                    ASSERT_EQ(tray_.popped.size(), 1u);
                    EXPECT_EQ(tray_.popped[0], expected);
                } else {
                    EXPECT_TRUE(tray_.popped.empty());
                }
            }
        }
    }
    EXPECT_TRUE(f.menus.genremenu->menuAction()->isVisible());
    EXPECT_TRUE(f.menus.mnuplayer->menuAction()->isVisible());
}

TEST_F(TrayMenuTest, TrayActivationReachesTheDispatch)
{
    Form1& f = loadForm();
    emit tray_.mouseMessage(TrayIcon::kRightButtonUp);
    ASSERT_EQ(tray_.popped.size(), 1u);
    EXPECT_EQ(tray_.popped[0], f.menus.mainmenu);
}

TEST_F(TrayMenuTest, NoSecondMenuOpensWhileOneIsOpen)
{
    Form1& f = loadForm();
    int opened = 0;
    tray_.onPopUp = [&](QMenu*) {
        ++opened;
        f.trayCallback(TrayIcon::kLeftButtonUp);
    };
    f.trayCallback(TrayIcon::kLeftButtonUp);
    f.trayCallback(TrayIcon::kRightButtonUp);
    EXPECT_EQ(opened, 2);
}

TEST_F(TrayMenuTest, WorkingIconDisablesTheFormAndNoMenuOpensMeanwhile)
{
    Form1& f = loadForm();
    static_cast<DirectoryHost&>(f).setWorkingIcon();
    EXPECT_FALSE(f.isEnabled());
    EXPECT_EQ(iconImage(tray_.icon()), iconImage(trayIconResource(102)));
    f.trayCallback(TrayIcon::kLeftButtonUp);
    EXPECT_TRUE(tray_.popped.empty());

    static_cast<DirectoryHost&>(f).setNormalIcon();
    EXPECT_TRUE(f.isEnabled());
    EXPECT_EQ(iconImage(tray_.icon()), iconImage(trayIconResource(101)));
    f.trayCallback(TrayIcon::kLeftButtonUp);
    EXPECT_EQ(tray_.popped.size(), 1u);
}

TEST_F(TrayMenuTest, IconIsAddedWithTheCaptionAndTakesANewTooltipOnlyWhenChanged)
{
    Form1& f = loadForm();
    EXPECT_TRUE(tray_.isAdded());
    EXPECT_EQ(tray_.tooltip(), QStringLiteral("Tunelark"));
    EXPECT_FALSE(f.isVisible());

    static_cast<DirectoryHost&>(f).setFormCaption(QStringLiteral("Loading Data"));
    EXPECT_EQ(tray_.tooltip(), QStringLiteral("Tunelark"));
    static_cast<DirectoryHost&>(f).setWorkingIcon();
    EXPECT_EQ(tray_.tooltip(), QStringLiteral("Loading Data"));

    static_cast<DirectoryHost&>(f).setFormCaption(QString(70, u'c'));
    static_cast<DirectoryHost&>(f).setNormalIcon();
    EXPECT_EQ(tray_.tooltip(), QString(63, u'c'));

    f.removeTrayIcon();
    EXPECT_FALSE(tray_.isAdded());
}

TEST_F(TrayMenuTest, InvalidWorkingIconFileFallsBackSilently)
{
    writeFile(userData("vekwork.ico"), "this is no icon at all");
    Form1& f = loadForm();
    static_cast<DirectoryHost&>(f).setWorkingIcon();
    EXPECT_EQ(iconImage(tray_.icon()), iconImage(trayIconResource(102)));
    EXPECT_TRUE(messages_.texts.isEmpty());
}

TEST_F(TrayMenuTest, ValidIconFilesReplaceTheBuiltInLooks)
{
    writeFile(userData("veknormal.ico"), icoFile(Qt::red));
    writeFile(userData("vekwork.ico"), icoFile(Qt::blue));
    Form1& f = loadForm();
    EXPECT_EQ(iconImage(tray_.icon()).pixelColor(8, 8), QColor(Qt::red));
    static_cast<DirectoryHost&>(f).setWorkingIcon();
    EXPECT_EQ(iconImage(tray_.icon()).pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_TRUE(messages_.texts.isEmpty());

    static_cast<Player::Host&>(f).setStoppedIcon(); // the player stopped
    EXPECT_EQ(iconImage(tray_.icon()), iconImage(trayIconResource(101)));
    EXPECT_FALSE(f.isEnabled()) << "only the look changes";
    static_cast<DirectoryHost&>(f).setNormalIcon();
    EXPECT_EQ(iconImage(tray_.icon()).pixelColor(8, 8), QColor(Qt::red));
}

TEST_F(TrayMenuTest, InvalidNormalIconFileIsReportedOnceAtLoad)
{
    writeFile(userData("veknormal.ico"), "garbage");
    Form1& f = loadForm();
    EXPECT_EQ(messages_.texts, QStringList{QStringLiteral("The Icon File ist not Correct!\nUse Internal Icon")});
    EXPECT_EQ(iconImage(tray_.icon()), iconImage(trayIconResource(101)));
    static_cast<DirectoryHost&>(f).setWorkingIcon();
    static_cast<DirectoryHost&>(f).setNormalIcon();
    EXPECT_EQ(messages_.texts.size(), 1);
    EXPECT_EQ(iconImage(tray_.icon()), iconImage(trayIconResource(101)));
}

// A click right after a window closed, while the application is still to
// learn that its focus is gone: the menu waits for that, as the news
// closes every menu already open.
TEST(TrayIconClick, WaitsWhileTheFocusIsStillOnAClosedWindow)
{
    QWidget closing;
    QWidget next;
    closing.show();
    closing.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == closing.windowHandle(); }));
    closing.hide();
    ASSERT_EQ(QGuiApplication::focusWindow(), closing.windowHandle());

    TrayIcon icon;
    QList<int> reported;
    QObject::connect(&icon, &TrayIcon::mouseMessage, [&](int id) { reported << id; });
    icon.report(TrayIcon::kLeftButtonUp);
    icon.report(TrayIcon::kRightButtonUp); // the later click of the two
    QTest::qWait(100);
    EXPECT_TRUE(reported.isEmpty());

    next.show();
    next.activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !reported.isEmpty(); }, 5000));
    EXPECT_EQ(QGuiApplication::focusWindow(), next.windowHandle());
    EXPECT_EQ(reported, QList<int>{TrayIcon::kRightButtonUp});

    // With the focus on a shown window a click goes out at once.
    icon.report(TrayIcon::kLeftButtonUp);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported.size() == 2; }, 5000));
    EXPECT_EQ(reported.last(), TrayIcon::kLeftButtonUp);
}
