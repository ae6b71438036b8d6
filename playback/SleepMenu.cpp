#include "playback/SleepMenu.h"

#include "core/MenuModel.h"
#include "core/PlayerState.h"
#include "core/Texts.h"
#include "playback/SleepTimer.h"

#include <algorithm>

SleepMenu::SleepMenu(MenuModel& items, const PlayerState& state, SleepTimer& timer, QObject* parent)
    : QObject(parent), items_(items), state_(state), timer_(timer)
{
    items_.clearToFirst();
    while (items_.count() <= kSongEndItem)
        items_.append(QString());
    applyTexts(Texts());
    showChoice();
    connect(&items_, &MenuModel::clicked, this, &SleepMenu::clicked);
    connect(&state_, &PlayerState::sleepChanged, this, &SleepMenu::showChoice);
}

void SleepMenu::applyTexts(const Texts& texts)
{
    items_.setCaption(kOffItem, texts[TextId::SleepOff]);
    for (size_t i = 0; i < kMinutes.size(); ++i)
        items_.setCaption(int(i) + 1, QString(texts[TextId::SleepMinutes]).replace(QStringLiteral("%n"), QString::number(kMinutes[i])));
    items_.setCaption(kSongEndItem, texts[TextId::SleepSongEnd]);
}

int SleepMenu::itemFor(const PlayerState& state)
{
    switch (state.sleep()) {
    case PlayerState::Sleep::AtSongEnd:
        return kSongEndItem;
    case PlayerState::Sleep::AtDeadline: {
        const auto found = std::find(kMinutes.begin(), kMinutes.end(), state.sleepMinutes());
        return found == kMinutes.end() ? kOffItem : int(found - kMinutes.begin()) + 1;
    }
    case PlayerState::Sleep::Off:
        break;
    }
    return kOffItem;
}

void SleepMenu::clicked(int index)
{
    if (index == kSongEndItem)
        timer_.stopAtSongEnd();
    else if (index > kOffItem && index < kSongEndItem)
        timer_.stopIn(kMinutes[size_t(index - 1)]);
    else
        timer_.cancel();
}

void SleepMenu::showChoice()
{
    const int chosen = itemFor(state_);
    for (int i = 0; i < items_.count(); ++i)
        items_.setChecked(i, i == chosen);
}
