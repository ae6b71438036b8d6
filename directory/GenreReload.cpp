#include "directory/GenreReload.h"

#include "core/Constants.h"
#include "core/DirectoryModels.h"
#include "core/GenreTable.h"
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "core/Texts.h"
#include "directory/DirectoryClient.h"
#include "platform/HttpDownload.h"

namespace {
constexpr int kLastReloadedGenre = kSearchGenre - 1; // the search genre is never part of a run
} // namespace

GenreReload::GenreReload(DirectoryHost& host, DirectoryClient& client, const DirectoryModels& models,
                         const Texts& texts)
    : host_(host), client_(client), models_(models), texts_(texts)
{
}

void GenreReload::setProgressWindow(ProgressWindow* window)
{
    window_ = window;
    reloadAborted = 0;
}

bool GenreReload::showsWindow() const
{
    double value = 0;
    return window_ && readNumber(globals().showreloadallwindow, &value) && value == 1;
}

void GenreReload::startReloadAll()
{
    if (running_)
        return; // a second click while the window's events run during a download
    if (window_)
        window_->prepareForRun();
    reloadall();
}

void GenreReload::reloadall()
{
    running_ = true;
    reloadAborted = 0;
    // Only a failure of this run stops it: a state left over from an earlier
    // download would otherwise skip every genre when genre 0 is hidden.
    if (client_.inetState() == HttpDownload::kStateFailed)
        client_.setInetState(0);
    host_.setWorkingIcon();
    host_.setFormCaption(kLoadingCaption);
    if (showsWindow())
        window_->showWindow();

    reloadfunc(0, models_.stations(0));
    for (int i = 1; i <= kLastReloadedGenre; ++i) {
        if (client_.inetState() != HttpDownload::kStateFailed)
            reloadfunc(i, models_.stations(i));
    }

    if (window_)
        window_->hideWindow();
    host_.setNormalIcon();
    running_ = false;
}

void GenreReload::reloadfunc(int i, MenuModel& menu)
{
    if (reloadAborted == 1)
        return;
    if (!models_.mgenre->isVisible(i))
        return;
    if (window_)
        window_->setProgressLine(texts_[TextId::LoadingFor].replace(QStringLiteral("%t"), models_.mgenre->caption(i)));
    client_.queryGenre(i, menu, 1);
}

void GenreReload::cancel()
{
    reloadAborted = 1;
    if (window_)
        window_->showAborted(texts_[TextId::ReloadAborted]);
}
