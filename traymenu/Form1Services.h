#pragma once
// What the main form gets from outside, in one struct at construction: the
// program hands in the real desktop, tests their own stand-ins. The form
// keeps references; the services outlive it.

#include "core/Clock.h"
#include "platform/DesktopShell.h"
#include "platform/Downloader.h"
#include "platform/MessageBox.h"
#include "platform/TrayIcon.h"
#include "playback/AudioService.h"

struct Form1Services {
    Downloader& download;  // pages and playlists
    DesktopShell& shell;   // players and addresses handed to the desktop
    Messages& messages;    // boxes for the user
    const Clock& clock;    // today's date (expiry of own entries)
    AudioService& audio;   // the engine's set-up and release
    TrayService& tray;     // the notification-area icon and the menu pop-up
};
