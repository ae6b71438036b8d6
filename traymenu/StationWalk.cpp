#include "traymenu/StationWalk.h"

#include "core/Constants.h"
#include "core/MenuModel.h"
#include "desktop/DesktopIni.h"

#include <algorithm>

namespace {
bool isStationItem(const MenuModel& list, int index)
{
    const QString tag = list.tag(index);
    return list.isVisible(index) && !MenuModel::isSeparator(list.caption(index)) && !tag.isEmpty()
        && tag != kReloadTag && tag != kSearchTag;
}
} // namespace

StationWalk::StationWalk(std::vector<MenuModel*> lists, Click click, Start start)
    : lists_(std::move(lists)), click_(std::move(click)), start_(std::move(start))
{
}

void StationWalk::readLastStation(const QString& userFolder)
{
    userFolder_ = userFolder;
    const DesktopIni ini = DesktopIni::load(userFolder);
    lastCaption_ = ini.lastCaption;
    lastAddress_ = ini.lastAddress;
}

void StationWalk::started(MenuModel& list, int index)
{
    list_ = &list;
    index_ = index;
    remember(list.caption(index), list.tag(index));
}

void StationWalk::startedAlone(const QString& caption, const QString& address)
{
    list_ = nullptr;
    index_ = -1;
    remember(caption, address);
}

void StationWalk::remember(const QString& caption, const QString& address)
{
    lastCaption_ = caption;
    lastAddress_ = address;
    if (!userFolder_.isEmpty())
        DesktopIni::rememberStation(userFolder_, caption, address);
}

std::vector<int> StationWalk::stationItems(const MenuModel& list)
{
    std::vector<int> items;
    for (int i = 0; i < list.count(); ++i) {
        if (isStationItem(list, i))
            items.push_back(i);
    }
    return items;
}

int StationWalk::currentItem() const
{
    if (!list_)
        return -1;
    if (list_->tag(index_) == lastAddress_ && isStationItem(*list_, index_))
        return index_;
    for (int i = 0; i < list_->count(); ++i) {
        if (list_->tag(i) == lastAddress_ && isStationItem(*list_, i))
            return i;
    }
    return -1;
}

bool StationWalk::hasNeighbours() const
{
    return currentItem() >= 0 && stationItems(*list_).size() > 1;
}

void StationWalk::step(int direction)
{
    const int current = currentItem();
    if (current < 0 || starting_)
        return;
    const std::vector<int> items = stationItems(*list_);
    const auto at = std::find(items.begin(), items.end(), current);
    const int n = int(items.size());
    const int place = (int(at - items.begin()) + (direction < 0 ? n - 1 : 1)) % n;
    MenuModel* list = list_;
    const int item = items[size_t(place)];
    run([this, list, item] { click_(*list, item); });
}

void StationWalk::playLastStation()
{
    if (!lastAddress_.isEmpty())
        playStation(lastCaption_, lastAddress_);
}

void StationWalk::playStation(const QString& caption, const QString& address)
{
    if (starting_)
        return;
    for (MenuModel* list : lists_) {
        for (int i : stationItems(*list)) {
            if (list->tag(i) == address) {
                run([this, list, i] { click_(*list, i); });
                return;
            }
        }
    }
    run([this, caption, address] { start_(caption, address); });
}

void StationWalk::run(const std::function<void()>& start)
{
    // The playlist download keeps events going: a second key press then
    // waits for the first start instead of starting inside it.
    starting_ = true;
    start();
    starting_ = false;
}
