#pragma once
// Stand-ins for the main form's services: a downloader that fetches for
// real but can keep station starts to itself, a shell, messages, clock,
// audio engine and tray that only record what they were asked.

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/Clock.h"
#include "core/DownloadState.h"
#include "platform/DesktopShell.h"
#include "platform/HttpDownload.h"
#include "platform/MessageBox.h"
#include "platform/TrayIcon.h"
#include "playback/AudioService.h"
#include "playback/Player.h"

// Real downloads, each address recorded. With recordStarts, an address that
// is no directory query is only recorded (in started) and answered as cut
// short, so nothing else happens.
class RecordingDownloader : public Downloader {
public:
    explicit RecordingDownloader(int timeoutSeconds) : http(timeoutSeconds) {}
    DownloadResult download(const QString& url) override;

    HttpDownload http;
    bool recordStarts = true;
    QStringList requested;
    QStringList started;
    std::function<void(const QString& url)> onStart; // runs while a station's download "runs"
};

class RecordingShell : public DesktopShell {
public:
    void open(const QString& target) override { opened.append(target); }
    void runCommand(const QString& commandLine) override { commands.append(commandLine); }
    QStringList opened;
    QStringList commands;
};

class RecordingMessages : public Messages {
public:
    void show(const QString& text, const QString&, MessageIcon) override
    {
        texts.append(text);
        if (onShow)
            onShow(text);
    }
    QStringList texts;
    std::function<void(const QString&)> onShow; // runs while the "box" is open
};

class FixedClock : public Clock {
public:
    QDate today() const override { return date; }
    QDate date = QDate::currentDate();
};

class RecordingAudio : public AudioService {
public:
    void setUp() override
    {
        if (onSetUp)
            onSetUp();
    }
    void release() override { ++releases; }
    std::function<void()> onSetUp;
    int releases = 0;
};

// The real icon record (offscreen it shows nothing); pop-ups only recorded.
class RecordingTray : public TrayIcon {
public:
    void popUp(QMenu* menu) override
    {
        if (onPopUp)
            onPopUp(menu);
        else
            popped.push_back(menu);
    }
    std::function<void(QMenu*)> onPopUp;
    std::vector<QMenu*> popped;
};

// The main form as the player sees it: what it was told, recorded.
class RecordingPlayerHost : public Player::Host {
public:
    void setFormCaption(const QString&) override {}
    void report(const QString& message) override { reports.append(message); }
    void setStoppedIcon() override {}
    QStringList reports;
    DownloadState downloads; // what the playlist downloads ended in
};
