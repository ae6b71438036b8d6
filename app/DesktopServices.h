#pragma once
// The real services the main form is built with: downloads over the
// network, the desktop's opener, messages (boxes, or the log of a scripted
// run), the system clock, the audio engine of the installation folder and
// the notification-area icon.

#include "core/Clock.h"
#include "core/SiteConfig.h"
#include "platform/DesktopShell.h"
#include "platform/HttpDownload.h"
#include "app/MessageLog.h"
#include "platform/MessageBox.h"
#include "platform/TrayIcon.h"
#include "playback/AudioService.h"
#include "traymenu/Form1Services.h"

struct DesktopServices {
    explicit DesktopServices(int timeoutSeconds, qint64 maxDownloadBytes = siteConfig().maxDownloadBytes)
        : download(timeoutSeconds, maxDownloadBytes), audio(messages)
    {
    }

    Form1Services forForm() { return {download, shell, messages, clock, audio, tray}; }

    HttpDownload download;
    SystemShell shell;
    // Where messages end up, and the way every part shows them.
    std::unique_ptr<MessageOutput> messageOutput = messageOutputForEnvironment();
    UiThreadMessages messages{*messageOutput};
    SystemClock clock;
    EngineAudio audio;
    TrayIcon tray;
};
