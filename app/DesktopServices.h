#pragma once
// The real services the main form is built with: downloads over the
// network, the desktop's opener, message boxes, the system clock, the audio
// engine of the installation folder and the notification-area icon.

#include "core/Clock.h"
#include "core/SiteConfig.h"
#include "platform/DesktopShell.h"
#include "platform/HttpDownload.h"
#include "platform/MessageBox.h"
#include "platform/TrayIcon.h"
#include "playback/AudioService.h"
#include "traymenu/Form1Services.h"

struct DesktopServices {
    explicit DesktopServices(int timeoutSeconds, qint64 maxDownloadBytes = siteConfig().maxDownloadBytes)
        : download(timeoutSeconds, maxDownloadBytes)
    {
    }

    Form1Services forForm() { return {download, shell, messages, clock, audio, tray}; }

    HttpDownload download;
    SystemShell shell;
    MessageBoxes messages;
    SystemClock clock;
    EngineAudio audio;
    TrayIcon tray;
};
