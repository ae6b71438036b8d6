// The about dialog: loaded once, its texts, the exact addresses it hands to
// the desktop's opener, and the faces of its picture buttons.
#include "about/AboutDialog.h"
#include "about/AboutLinks.h"
#include "about/Form3.h"

#include "core/Globals.h"
#include "core/SiteConfig.h"
#include "core/Texts.h"
#include "resources/Resources.h"
#include "skin/PictureButton.h"
#include "tests/support/TestServices.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace {

bool showsFace(const QLabel& label, int id)
{
    return label.pixmap().toImage() == buttonBitmap(id).toImage();
}

void sendMouse(QWidget* target, QEvent::Type type, QPoint at = {5, 5})
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

void click(QWidget* target)
{
    sendMouse(target, QEvent::MouseButtonPress);
    sendMouse(target, QEvent::MouseButtonRelease);
}

SiteConfig configWith(std::initializer_list<std::pair<const char*, const char*>> values)
{
    SiteConfig config;
    config.directory = QStringLiteral("http://127.0.0.1:8000");
    for (const auto& [key, value] : values)
        config.values.insert(QLatin1String(key), QLatin1String(value));
    return config;
}

const QString kDonation = QStringLiteral(
    "https://pay.example.org/cgi-bin/webscr?cmd=_xclick&business=tips@example.org"
    "&item_name=VEK%20Donation&no_note=1&currency_code=EUR&tax=0&bn=PP-DonationsBF");
const QString kUpdate = QStringLiteral("https://www.example.org/update2.php?file=vek&version=1.1.5");

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override { globals() = Globals{}; }

    AboutLinks links = AboutLinks::fromSiteConfig(configWith({{"directory_home", "https://dir.example.org/"},
                                                              {"audio_home", "https://audio.example.org"},
                                                              {"maker_home", "https://www.example.org"},
                                                              {"donate_base", "https://pay.example.org"},
                                                              {"donate_account", "tips@example.org"}}));
    Texts texts;
    RecordingShell shell;
};

} // namespace

TEST(AboutLinks, BaseAddressesComeFromSiteConfigWithDefaults)
{
    struct Case {
        const char* name;
        SiteConfig config;
        QString directoryHome;
        QString donation;
        QString update;
    };
    const Case cases[] = {
        {"built-in defaults, directory home from the directory's address", configWith({}),
         QStringLiteral("http://127.0.0.1:8000"),
         QStringLiteral("https://pay.velquor.org/cgi-bin/webscr?cmd=_xclick&business=donate@velquor.org"
                        "&item_name=VEK%20Donation&no_note=1&currency_code=EUR&tax=0&bn=PP-DonationsBF"),
         QStringLiteral("https://www.velquor.org/update2.php?file=vek&version=1.1.5")},
        {"every key set, trailing slashes cut",
         configWith({{"directory_home", "https://dir.example.org//"}, {"donate_base", "https://pay.example.org/"},
                     {"donate_account", "tips@example.org"}, {"update_base", "https://up.example.org"}}),
         QStringLiteral("https://dir.example.org"), kDonation,
         QStringLiteral("https://up.example.org/update2.php?file=vek&version=1.1.5")},
        {"the update page follows the maker's home", configWith({{"maker_home", "https://www.example.org"}}),
         QStringLiteral("http://127.0.0.1:8000"),
         QStringLiteral("https://pay.velquor.org/cgi-bin/webscr?cmd=_xclick&business=donate@velquor.org"
                        "&item_name=VEK%20Donation&no_note=1&currency_code=EUR&tax=0&bn=PP-DonationsBF"),
         kUpdate},
        {"unusable values keep the defaults",
         configWith({{"directory_home", "ftp://dir.example.org"}, {"donate_base", "pay.example.org"},
                     {"donate_account", "a&b"}, {"update_base", ""}}),
         QStringLiteral("http://127.0.0.1:8000"),
         QStringLiteral("https://pay.velquor.org/cgi-bin/webscr?cmd=_xclick&business=donate@velquor.org"
                        "&item_name=VEK%20Donation&no_note=1&currency_code=EUR&tax=0&bn=PP-DonationsBF"),
         QStringLiteral("https://www.velquor.org/update2.php?file=vek&version=1.1.5")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AboutLinks links = AboutLinks::fromSiteConfig(c.config);
        EXPECT_EQ(links.directoryHome, c.directoryHome);
        EXPECT_EQ(links.donationAddress(), c.donation);
        EXPECT_EQ(links.updateAddress(QStringLiteral("1.1.5")), c.update);
    }
}

TEST_F(AboutTest, LoadsOnceAndShowsTheSameDialogAgain)
{
    AboutDialog about(texts, links, shell);
    EXPECT_EQ(about.window(), nullptr);
    about.show();
    Form3* first = about.window();
    ASSERT_NE(first, nullptr);
    first->Label3->setText(QStringLiteral("changed after load"));
    click(first->Picture2); // OK hides it
    EXPECT_FALSE(first->isVisible());

    about.show();
    EXPECT_EQ(about.window(), first);
    EXPECT_EQ(about.loads(), 1);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->Label3->text(), QStringLiteral("changed after load")); // texts set only by the load
    about.unload();
    EXPECT_EQ(about.window(), nullptr);
}

TEST_F(AboutTest, TextsComeFromTheVersionAndTheTextsTable)
{
    texts.set(TextId::AboutOk, QStringLiteral("Gut"));
    texts.set(TextId::AboutUpdates, QStringLiteral("Neu"));
    texts.set(TextId::AboutDonate, QStringLiteral("Spenden"));
    texts.set(TextId::AboutText, QStringLiteral("Zeile eins\\nZeile zwei"));
    Form3 form(texts, links, shell);
    EXPECT_EQ(form.Label3->text(), QStringLiteral("Tunelark 1.1.5"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Gut"));
    EXPECT_EQ(form.Label4->text(), QStringLiteral("Neu"));
    EXPECT_EQ(form.Label7->text(), QStringLiteral("Spenden"));
    const QStringList lines = form.Text1->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Zeile eins"));
    EXPECT_EQ(lines[1], QStringLiteral("Zeile zwei"));
    EXPECT_TRUE(form.Text1->isReadOnly());
    EXPECT_EQ(form.size(), QSize(490, 340));
}

TEST_F(AboutTest, EveryClickHandsItsExactAddressToTheOpener)
{
    struct Case {
        const char* name;
        QWidget* (*control)(Form3&);
        QString address;
        bool staysOpen;
    };
    const Case cases[] = {
        {"Donate", [](Form3& f) -> QWidget* { return f.Picture4; }, kDonation, true},
        {"Updates", [](Form3& f) -> QWidget* { return f.Picture3; }, kUpdate, false},
        {"logo area", [](Form3& f) -> QWidget* { return f.Label1; }, QStringLiteral("https://dir.example.org"), true},
        {"directory line", [](Form3& f) -> QWidget* { return f.Label5; }, QStringLiteral("https://dir.example.org"), true},
        {"engine area", [](Form3& f) -> QWidget* { return f.basslab; }, QStringLiteral("https://audio.example.org"), true},
        {"maker line", [](Form3& f) -> QWidget* { return f.Label6; }, QStringLiteral("https://www.example.org"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell.opened.clear();
        Form3 form(texts, links, shell);
        form.show();
        click(c.control(form));
        click(c.control(form));
        EXPECT_EQ(shell.opened, (QStringList{c.address, c.address}));
        EXPECT_EQ(form.isVisible(), c.staysOpen);
    }
    shell.opened.clear();
    Form3 form(texts, links, shell);
    form.show();
    click(form.Picture2);
    EXPECT_TRUE(shell.opened.isEmpty()); // OK opens nothing
    EXPECT_FALSE(form.isVisible());
}

TEST_F(AboutTest, ButtonsShowHoverAndPressedFacesAndReturnToNormal)
{
    Form3 form(texts, links, shell);
    form.show();
    for (PictureButton* button : {form.Picture2, form.Picture3, form.Picture4})
        EXPECT_TRUE(showsFace(*button, 101));

    sendMouse(form.Picture4, QEvent::MouseMove, {10, 10});
    EXPECT_TRUE(showsFace(*form.Picture4, 102));
    sendMouse(form.Picture4, QEvent::MouseMove, {200, 10});
    EXPECT_TRUE(showsFace(*form.Picture4, 101));

    // The caption passes the press to its picture.
    EXPECT_TRUE(form.Label4->testAttribute(Qt::WA_TransparentForMouseEvents));
    sendMouse(form.Picture3, QEvent::MouseButtonPress);
    EXPECT_TRUE(showsFace(*form.Picture3, 103));
    sendMouse(form.Picture4, QEvent::MouseButtonPress);
    sendMouse(form.Picture3, QEvent::MouseButtonRelease); // Updates: all faces back, dialog hidden
    for (PictureButton* button : {form.Picture2, form.Picture3, form.Picture4})
        EXPECT_TRUE(showsFace(*button, 101));
    EXPECT_FALSE(form.isVisible());
}
