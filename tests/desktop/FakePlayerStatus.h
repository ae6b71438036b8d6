#pragma once
// A player for the desktop tests: its state set by the test, its commands
// recorded; every change is announced as the real player announces it.

#include <QStringList>
#include <functional>

#include "core/PlayerStatus.h"

class FakePlayerStatus : public PlayerStatus {
public:
    bool isPlaying() const override { return playing; }
    QString stationName() const override { return station; }
    QString title() const override { return streamTitle; }
    int volume() const override { return level; }
    void setVolume(int volume) override
    {
        commands.append(QStringLiteral("volume %1").arg(volume));
        level = volume;
        emit changed();
    }
    bool canPlay() const override { return !station.isEmpty(); }
    void play() override
    {
        commands.append(QStringLiteral("play"));
        if (whilePlayStarts)
            whilePlayStarts(); // a start that downloads its playlist first
        playing = true;
        emit changed();
    }
    void stop() override
    {
        commands.append(QStringLiteral("stop"));
        playing = false;
        streamTitle.clear();
        emit changed();
    }
    bool isPlayerWindowVisible() const override { return windowVisible; }
    bool canStep() const override { return playing && stepping; }
    void next() override { commands.append(QStringLiteral("next")); }
    void previous() override { commands.append(QStringLiteral("previous")); }
    void raise() override
    {
        commands.append(QStringLiteral("raise"));
        windowVisible = true;
        emit changed();
    }
    QString artUrl() const override { return logo; }

    // A station starts with its first title.
    void start(const QString& name, const QString& firstTitle)
    {
        playing = true;
        station = name;
        streamTitle = firstTitle;
        emit changed();
    }
    void newTitle(const QString& text)
    {
        streamTitle = text;
        emit changed();
    }

    bool playing = false;
    QString station;
    QString streamTitle;
    int level = 10000;
    bool windowVisible = false;
    bool stepping = false;
    QString logo;
    QStringList commands;
    std::function<void()> whilePlayStarts;
};
