#pragma once
// The result of the last download, a directory page's or a station's
// playlist: the directory client owns it, the player writes it too, and a
// failure ends a running "Reload all".

struct DownloadState {
    // A Downloader state (0 before any download).
    int last = 0;
};
