#include "traymenu/StationLogoView.h"

#include "core/MenuModel.h"
#include "directory/StationLogos.h"
#include "platform/MenuView.h"
#include "playback/Player.h"

#include <QMenu>
#include <algorithm>

StationLogoView::StationLogoView(std::vector<List> lists, StationLogos& logos, Player& player, QObject* parent)
    : QObject(parent), lists_(std::move(lists)), logos_(logos), player_(player)
{
    for (const List& list : lists_) {
        if (list.menu)
            connect(list.menu, &QMenu::aboutToShow, this, [this, model = list.model] { showLogos(*model); });
    }
    connect(&logos_, &StationLogos::logoReady, this, &StationLogoView::logoReady);
}

void StationLogoView::stationStarted(const QString& address)
{
    playing_ = address;
    player_.setLogo(logos_.fileFor(address));
}

void StationLogoView::showLogos(MenuModel& list) const
{
    // Only what a menu can show: a list of any length opens at once.
    const int shown = std::min(list.count(), MenuView::kShownLimit);
    for (int i = 0; i < shown; ++i)
        list.setIcon(i, logos_.fileFor(list.tag(i)));
}

void StationLogoView::logoReady(const QString& address, const QString& path)
{
    // An open menu shows it at once.
    for (const List& list : lists_) {
        const int shown = std::min(list.model->count(), MenuView::kShownLimit);
        for (int i = 0; i < shown; ++i) {
            if (list.model->tag(i) == address)
                list.model->setIcon(i, path);
        }
    }
    if (address == playing_)
        player_.setLogo(path);
}
