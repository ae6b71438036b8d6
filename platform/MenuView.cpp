#include "platform/MenuView.h"

#include "core/MenuModel.h"

#include <QAction>
#include <QIcon>
#include <QMenu>

#include <algorithm>

MenuView::MenuView(MenuModel& model, QMenu* menu, QAction* before, int tail, QObject* parent)
    : QObject(parent), model_(model), menu_(menu), before_(before), tail_(tail)
{
    connect(&model_, &MenuModel::appended, this, &MenuView::onAppended);
    connect(&model_, &MenuModel::truncated, this, &MenuView::onTruncated);
    connect(&model_, &MenuModel::changed, this, &MenuView::apply);
    rebuild();
}

MenuView::~MenuView()
{
    removeActionsFrom(0);
}

bool MenuView::isShown(int index) const
{
    const int count = model_.count();
    if (count <= kShownLimit + tail_)
        return true;
    return index < kShownLimit || index >= count - tail_;
}

QAction* MenuView::action(int index) const
{
    const auto found = std::lower_bound(shown_.begin(), shown_.end(), index,
                                        [](const auto& entry, int wanted) { return entry.first < wanted; });
    return found != shown_.end() && found->first == index ? found->second : nullptr;
}

QAction* MenuView::insertAction(int index, QAction* before)
{
    auto* action = new QAction(menu_);
    action->setData(index); // the item it shows; the tail's actions move on
    menu_->insertAction(before, action);
    connect(action, &QAction::triggered, this, [this, action] {
        const int shownIndex = action->data().toInt();
        apply(shownIndex); // the model, not Qt's toggle, owns the check mark
        model_.click(shownIndex);
    });
    for (const auto& [menuIndex, submenu] : submenus_) {
        if (menuIndex == index)
            action->setMenu(submenu);
    }
    return action;
}

void MenuView::removeActionsFrom(size_t position)
{
    // From the end: Qt finds an action to remove by searching the menu.
    while (shown_.size() > position) {
        delete shown_.back().second;
        shown_.pop_back();
    }
}

void MenuView::rebuild()
{
    removeActionsFrom(0);
    for (int i = 0; i < model_.count(); ++i) {
        if (!isShown(i))
            continue;
        shown_.emplace_back(i, insertAction(i, before_));
        apply(i);
    }
}

void MenuView::onAppended(int first)
{
    if (model_.count() <= kShownLimit + tail_) {
        shown_.emplace_back(first, insertAction(first, before_));
        apply(first);
        return;
    }
    if (tail_ == 0)
        return;
    // The tail moves on by one: its actions show the next items.
    for (auto entry = shown_.end() - tail_; entry != shown_.end(); ++entry) {
        entry->first += 1;
        entry->second->setData(entry->first);
        apply(entry->first);
    }
}

void MenuView::onTruncated(int keep)
{
    size_t position = shown_.size();
    while (position > 0 && shown_[position - 1].first >= keep)
        --position;
    removeActionsFrom(position);
    // Items beyond the limit may have to come into view now.
    const size_t expected = size_t(std::min(model_.count(), kShownLimit + tail_));
    if (shown_.size() != expected)
        rebuild();
}

void MenuView::apply(int index)
{
    QAction* shownAction = action(index);
    if (!shownAction || !model_.isValidIndex(index))
        return;
    const MenuItem& item = model_.item(index);
    const bool separator = MenuModel::isSeparator(item.caption);
    shownAction->setSeparator(separator);
    shownAction->setText(separator ? QString() : displayText(item.caption));
    shownAction->setVisible(item.visible);
    shownAction->setEnabled(item.enabled);
    // Checkable only while checked, so that Qt never toggles a mark by itself.
    shownAction->setCheckable(item.checked);
    shownAction->setChecked(item.checked);
    if (shownAction->property("iconPath").toString() != item.icon) {
        shownAction->setProperty("iconPath", item.icon);
        shownAction->setIcon(item.icon.isEmpty() ? QIcon() : QIcon(item.icon));
    }
}

void MenuView::setSubmenu(int index, QMenu* submenu)
{
    submenus_.emplace_back(index, submenu);
    if (QAction* shownAction = action(index))
        shownAction->setMenu(submenu);
    connect(submenu, &QMenu::aboutToShow, this, [this, index] { model_.open(index); });
}

QString MenuView::displayText(const QString& caption)
{
    QString text = caption;
    text.replace(u'&', QStringLiteral("&&"));
    return text;
}
