// The search window and the search submenu's handler, with queries against a
// real HTTP server on 127.0.0.1.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "core/TextFile.h"
#include "directory/SearchForm.h"
#include "skin/PictureButton.h"
#include "tests/directory/DirectoryFixtures.h"

using namespace directory_test;

namespace {
// Acts on the open window from the event loop; a window still open afterwards
// is cancelled, so a failing check never leaves the test waiting.
void whenOpen(SearchForm& window, std::function<void()> action)
{
    QTimer::singleShot(0, &window, [&window, action = std::move(action)] {
        action();
        if (window.isVisible())
            window.reject();
    });
}

class SearchTest : public ::testing::Test, protected DirectoryServerSetup {
protected:
    SearchTest()
    {
        server.setBody(searchTarget("jazz%20%26%20blues"), directoryPage({"Blues One", "Blues Two"}));
    }

    TranslatableWindows windows;
    DirectorySearch search{form, form.client, form.models, form.texts, windows};
    MenuModel& results = form.stationMenu(kSearchGenre);

    void clickNewSearch(std::function<void(SearchForm&)> action)
    {
        SearchForm& window = search.form();
        whenOpen(window, [&window, action = std::move(action)] { action(window); });
        search.searchMenuClicked(results.lastIndex());
    }
};
} // namespace

TEST_F(SearchTest, WindowAcceptsByOkOrEnterAndCancels)
{
    SearchForm& window = search.form();
    whenOpen(window, [&] {
        QTest::keyClicks(window.Text1, "jazz & blues");
        QTest::mouseClick(window.Picture2, Qt::LeftButton);
    });
    EXPECT_EQ(window.askForTerm(), QStringLiteral("jazz & blues"));
    EXPECT_FALSE(window.isVisible());

    QString shownAtSecondOpen;
    whenOpen(window, [&] {
        shownAtSecondOpen = window.Text1->text();
        window.Text1->setText(QStringLiteral("new term"));
        QTest::keyClick(window.Text1, Qt::Key_Return);
    });
    EXPECT_EQ(window.askForTerm(), QStringLiteral("new term"));
    EXPECT_EQ(shownAtSecondOpen, QStringLiteral("jazz & blues"));

    whenOpen(window, [&] { QTest::mouseClick(window.Picture3, Qt::LeftButton); });
    EXPECT_EQ(window.askForTerm(), QStringLiteral("-"));
    whenOpen(window, [&] { QTest::keyClick(window.Text1, Qt::Key_Escape); });
    EXPECT_EQ(window.askForTerm(), QStringLiteral("-"));
    EXPECT_EQ(&search.form(), &window); // loaded once, only hidden between uses
}

TEST_F(SearchTest, AcceptedSearchQueriesTheTermAsOneValueAndRebuildsTheSubmenu)
{
    clickNewSearch([](SearchForm& window) {
        QTest::keyClicks(window.Text1, "jazz & blues");
        QTest::keyClick(window.Text1, Qt::Key_Enter);
    });

    EXPECT_EQ(server.requests(), QStringList{searchTarget("jazz%20%26%20blues")});
    EXPECT_EQ(form.client.searchTerm(), QStringLiteral("jazz & blues"));
    EXPECT_EQ(results.caption(1), QStringLiteral("Blues Two"));
    EXPECT_EQ(results.tag(results.lastIndex()), QStringLiteral("search"));
    EXPECT_TRUE(QFile::exists(folder.cachePath("search")));
    EXPECT_EQ(form.normalIcons, 1);
}

TEST_F(SearchTest, EmptyTermIsSentAsAnEmptyValueWithoutFallback)
{
    clickNewSearch([](SearchForm& window) { QTest::mouseClick(window.Picture2, Qt::LeftButton); });
    EXPECT_EQ(server.requests(), QStringList{searchTarget("")});
    EXPECT_EQ(menuItems(results), QStringList{"New Search|search"});
}

TEST_F(SearchTest, CancelSendsNothingAndResultClicksWaitForTheNextSearch)
{
    QDir().mkpath(globals().dataFolder());
    writeTextLines(folder.cachePath("search"), {"Cached%#$http://cached.test/1.pls"});
    form.client.ladeoffline(results, folder.cachePath("search"), QStringLiteral("suche"));

    search.searchMenuClicked(0); // before the first search a result starts normally
    EXPECT_EQ(form.clicked, QList<int>{0});

    const QStringList before = menuItems(results);
    clickNewSearch([](SearchForm& window) { QTest::mouseClick(window.Label5, Qt::LeftButton); });
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(form.client.searchTerm(), QStringLiteral("-"));
    EXPECT_EQ(menuItems(results), before);

    search.searchMenuClicked(0);
    EXPECT_EQ(form.clicked, QList<int>{0}); // ignored after the cancel
    EXPECT_EQ(form.normalIcons, 3);
}
