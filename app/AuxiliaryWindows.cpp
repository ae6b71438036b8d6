#include "app/AuxiliaryWindows.h"

#include "about/AboutDialog.h"
#include "about/Form3.h"
#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/ListFileLock.h"
#include "core/SiteConfig.h"
#include "core/Texts.h"
#include "handoff/HandoffWindow.h"
#include "handoff/WindowRequest.h"
#include "traymenu/Form1.h"

#include <QDBusConnection>
#include <QLabel>
#include <QPlainTextEdit>

namespace {
// A sender holds the lock for one read and one rename; the end of a session
// must not wait longer than that.
constexpr int kShutdownLockWaitMs = 3000;
} // namespace

AuxiliaryWindows::AuxiliaryWindows(Form1& form, DesktopShell& shell)
    : form_(form),
      about_(std::make_unique<AboutDialog>(form.texts(), AboutLinks::fromSiteConfig(siteConfig()), shell))
{
    QObject::connect(&form_, &Form1::aboutRequested, &form_, [this] { about_->show(); });
    form_.translatableWindows().add(this);
}

AuxiliaryWindows::~AuxiliaryWindows()
{
    form_.translatableWindows().remove(this);
}

void AuxiliaryWindows::applyTexts(const Texts& texts)
{
    Form3* about = about_->window();
    if (!about)
        return;
    about->Label2->setText(texts[TextId::AboutOk]);
    about->Label4->setText(texts[TextId::AboutUpdates]);
    about->Text1->setPlainText(texts[TextId::AboutText].replace(QStringLiteral("\\n"), QStringLiteral("\r\n")));
    about->Label7->setText(texts[TextId::AboutDonate]);
}

void AuxiliaryWindows::loadHandoff(const QDBusConnection& bus)
{
    if (!handoff_) {
        handoff_ = std::make_unique<HandoffWindow>(*this, globals().dataFolder());
        WindowRequests* requests = &handoff_->windowRequests();
        QObject::connect(requests, &WindowRequests::menuRequested, &form_, &Form1::openWholeMenu);
        QObject::connect(requests, &WindowRequests::playerRequested, &form_, [this] { form_.player().showWindow(); });
    }
    handoff_->load(bus, form_.services().messages);
}

void AuxiliaryWindows::rebuildSpecials(const QString& path)
{
    form_.ladespecial(path);
}

void AuxiliaryWindows::showSpecialsHead()
{
    form_.showSpecialsHead(true);
}

void AuxiliaryWindows::rereadFavorites()
{
    form_.showFavoritesFileNow();
}

void AuxiliaryWindows::saveFavorites()
{
    // A failure is told at the end of the session, when the writer runs again.
    form_.writeFavorites();
}

bool AuxiliaryWindows::writeSpecials()
{
    if (!form_.specialsExpired())
        return true;
    const QString own = globals().dataFolder() + QStringLiteral("/special.dat");
    const ListFileLock lock(own, kShutdownLockWaitMs);
    if (!lock.isLocked())
        return true; // the file stays as it is: complete, with its expired lines
    // A sender may have appended since the last notification reached us (or
    // while we were already ending): rewrite from the file as it is now.
    if (FileExists(own))
        form_.ladespecial(own);
    return form_.writeSpecials();
}

void AuxiliaryWindows::unloadWindows()
{
    // First the hand-off: no call reaches the menus once the others go, and
    // the name on the bus is free again.
    if (handoff_)
        handoff_->unload();
    handoff_.reset();
    form_.unloadOrganizer();
    form_.unloadSettings();
    about_->unload();
    // Form4 (the first-start chooser) is modal and gone by now; Form5 and
    // Form6, the entry dialogs, are destroyed when they close.
    form_.unloadReloadWindow();
    // The splash closes when the end begins; the search window belongs to
    // the directory search.
    form_.unloadPlayerWindows();
}
