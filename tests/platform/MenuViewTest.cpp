// A menu model shown in a real QMenu: what the view shows, what it reports,
// and how it stays linear for lists of any length.
#include "core/MenuModel.h"
#include "platform/MenuView.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {
QStringList shownTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* action : menu.actions())
        texts.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

void fill(MenuModel& model, int stations)
{
    for (int i = 1; i <= stations; ++i)
        model.append(QStringLiteral("s%1").arg(i), QStringLiteral("http://a/%1.pls").arg(i));
}
} // namespace

TEST(MenuView, ShowsEveryItemStateAndReportsClicksByIndex)
{
    QMenu menu;
    QAction* after = menu.addAction(QStringLiteral("after"));
    MenuModel model;
    MenuView view(model, &menu, after);
    model.setCaption(0, QStringLiteral("Rock & Roll"));
    model.append(QStringLiteral("-"));
    model.append(QStringLiteral("hidden"));
    model.append(QStringLiteral("off"));
    model.setVisible(2, false);
    model.setEnabled(3, false);
    model.setChecked(0, true);

    EXPECT_EQ(shownTexts(menu), (QStringList{"Rock && Roll", "-", "hidden", "off", "after"}));
    EXPECT_TRUE(view.action(1)->isSeparator());
    EXPECT_FALSE(view.action(2)->isVisible());
    EXPECT_FALSE(view.action(3)->isEnabled());
    EXPECT_TRUE(view.action(0)->isChecked());

    QList<int> clicks;
    QObject::connect(&model, &MenuModel::clicked, [&clicks](int index) { clicks.append(index); });
    view.action(0)->trigger();
    model.setChecked(0, false);
    view.action(0)->trigger();
    EXPECT_EQ(clicks, (QList<int>{0, 0}));
    EXPECT_FALSE(view.action(0)->isChecked()) << "the model owns the mark, not Qt's toggle";

    model.truncate(2);
    EXPECT_EQ(shownTexts(menu), (QStringList{"Rock && Roll", "-", "after"}));
    model.truncate(0);
    EXPECT_EQ(model.count(), 1) << "element 0 always exists";
    EXPECT_EQ(view.action(1), nullptr);
}

TEST(MenuView, LongListsShowTheirHeadAndTheirCommandItemsWhileTheModelKeepsAll)
{
    QMenu menu;
    MenuModel model;
    MenuView view(model, &menu, nullptr, 2);
    const int stations = 100000;
    fill(model, stations);
    model.append(QStringLiteral("-"), QStringLiteral("-"));
    model.append(QStringLiteral("Reload"), QStringLiteral("reload"));

    EXPECT_EQ(model.count(), stations + 3);
    EXPECT_EQ(model.tag(stations), QStringLiteral("http://a/100000.pls"));
    const QList<QAction*> actions = menu.actions();
    ASSERT_EQ(actions.size(), MenuView::kShownLimit + 2);
    EXPECT_EQ(actions[MenuView::kShownLimit - 1]->text(), QStringLiteral("s%1").arg(MenuView::kShownLimit - 1));
    EXPECT_TRUE(actions[MenuView::kShownLimit]->isSeparator());
    EXPECT_EQ(actions.last()->text(), QStringLiteral("Reload"));

    QList<int> clicks;
    QObject::connect(&model, &MenuModel::clicked, [&clicks](int index) { clicks.append(index); });
    actions.last()->trigger();
    EXPECT_EQ(clicks, QList<int>{stations + 2}) << "a shown tail item reports its model index";
    model.setCaption(stations + 2, QStringLiteral("Neu laden"));
    EXPECT_EQ(actions.last()->text(), QStringLiteral("Neu laden"));

    // Shrinking below the bound brings every item into view again, in order.
    model.truncate(MenuView::kShownLimit + 1);
    EXPECT_EQ(menu.actions().size(), MenuView::kShownLimit + 1);
    EXPECT_EQ(menu.actions().last()->text(), QStringLiteral("s%1").arg(MenuView::kShownLimit));
    model.clearToFirst();
    EXPECT_EQ(shownTexts(menu), QStringList{""});
}

TEST(MenuView, AViewOfALongModelShowsTheSameAsOneThatWatchedItGrow)
{
    MenuModel model;
    fill(model, MenuView::kShownLimit + 50);
    QMenu late;
    MenuView lateView(model, &late, nullptr, 2);
    QMenu early;
    MenuModel grown;
    MenuView earlyView(grown, &early, nullptr, 2);
    fill(grown, MenuView::kShownLimit + 50);
    EXPECT_EQ(shownTexts(late), shownTexts(early));
    EXPECT_EQ(shownTexts(late).last(), QStringLiteral("s%1").arg(MenuView::kShownLimit + 50));
}
