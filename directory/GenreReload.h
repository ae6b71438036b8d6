#pragma once
// "Reload all": fetches fresh station lists for the visible genres 0-18, one
// directory query after the other, while the progress window shows which
// genre is loading and offers Cancel. The run holds the user-interface thread,
// but each download keeps the event loop going, so Cancel, dragging and hover
// faces work during the run; Cancel takes effect before the next genre.

#include <QString>

#include "directory/DirectoryHost.h"

class DirectoryClient;
struct DirectoryModels;
class MenuModel;
class Texts;

class GenreReload {
public:
    // The progress window as the run sees it (ReloadForm is the real one).
    class ProgressWindow {
    public:
        virtual ~ProgressWindow() = default;
        virtual void prepareForRun() = 0; // status line empty, Cancel enabled with face 101
        virtual void showWindow() = 0;    // not modal
        virtual void hideWindow() = 0;
        virtual void setProgressLine(const QString& text) = 0;
        virtual void showAborted(const QString& status) = 0; // Cancel disabled, status line set
    };

    // texts: msgLoadingFor and msgReloadAborted; models: the genre heads
    // (visible ones are reloaded, their captions shown) and station submenus.
    GenreReload(DirectoryHost& host, DirectoryClient& client, const DirectoryModels& models, const Texts& texts);

    // ReloadForm registers itself here when it is loaded; without a window the
    // run shows nothing and cannot be cancelled.
    void setProgressWindow(ProgressWindow* window);

    // Handler of "Reload all"; also run once at start when reloadonstartup is 1.
    void startReloadAll();
    // The run over genres 0-18.
    void reloadall();
    // Reload genre i into its station submenu as part of a run.
    void reloadfunc(int i, MenuModel& menu);
    // The Cancel button of the progress window.
    void cancel();

    bool isRunning() const { return running_; }

    int reloadAborted = 0; // 1 after Cancel, until the next run starts

private:
    bool showsWindow() const;

    DirectoryHost& host_;
    DirectoryClient& client_;
    const DirectoryModels& models_;
    const Texts& texts_;
    ProgressWindow* window_ = nullptr;
    bool running_ = false;
};
