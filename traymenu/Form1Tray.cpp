// The tray icon of the main form: its two looks and the mouse dispatch.
#include "traymenu/Form1.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/TextFile.h"
#include "core/Trace.h"
#include "platform/MessageBox.h"
#include "core/Constants.h"
#include "platform/TrayIcon.h"
#include "resources/Resources.h"

#include <QAction>
#include <QBuffer>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>

namespace {
constexpr int kNormalResource = kNormalTrayIcon;
constexpr int kWorkingResource = kWorkingTrayIcon;
const QString kNormalFile = QStringLiteral("veknormal.ico");
const QString kWorkingFile = QStringLiteral("vekwork.ico");

enum class IconFile { Missing, Valid, NoPicture, Unreadable };

IconFile readIconFile(const QString& path, QIcon* icon)
{
    if (!FileExists(path))
        return IconFile::Missing;
    FileRead file = readWholeFile(path, kIconFileLimit);
    if (file.status != ReadStatus::Read)
        return IconFile::Unreadable;
    QBuffer bytes(&file.bytes);
    QImageReader reader(&bytes);
    const QImage image = reader.read();
    if (!image.isNull()) {
        *icon = QIcon(QPixmap::fromImage(image));
        return IconFile::Valid;
    }
    const auto error = reader.error();
    if (error == QImageReader::UnsupportedFormatError || error == QImageReader::InvalidDataError)
        return IconFile::NoPicture;
    return IconFile::Unreadable;
}

QString iconPath(const QString& fileName)
{
    return globals().dataFolder() + u'/' + fileName;
}
} // namespace

QIcon Form1::look(const QString& fileName, int resourceId) const
{
    QIcon icon;
    switch (readIconFile(iconPath(fileName), &icon)) {
    case IconFile::Valid:
        return icon;
    case IconFile::Unreadable:
        return picture1_; // the previous picture stays
    default:
        return trayIconResource(resourceId);
    }
}

void Form1::loadNormalLookAtStart()
{
    QIcon icon;
    const IconFile file = readIconFile(iconPath(kNormalFile), &icon);
    if (file == IconFile::Valid) {
        picture1_ = icon;
        return;
    }
    if (file == IconFile::NoPicture)
        report(QStringLiteral("The Icon File ist not Correct!\nUse Internal Icon"));
    picture1_ = trayIconResource(kNormalResource);
}

void Form1::applyTray(int action)
{
    services_.tray.apply(action, picture1_, windowTitle());
}

void Form1::addTrayIcon()
{
    applyTray(TrayIcon::Add);
    hide();
    traceEvent("tray-icon-added");
}

void Form1::setWorkingIcon()
{
    picture1_ = look(kWorkingFile, kWorkingResource);
    applyTray(TrayIcon::Modify);
    setEnabled(false);
}

void Form1::setNormalIcon()
{
    picture1_ = look(kNormalFile, kNormalResource);
    applyTray(TrayIcon::Modify);
    setEnabled(true);
}

void Form1::setStoppedIcon()
{
    picture1_ = trayIconResource(kNormalResource);
    applyTray(TrayIcon::Modify);
}

void Form1::removeTrayIcon()
{
    applyTray(TrayIcon::Delete);
}

QMenu* Form1::menuForButton(int choice) const
{
    switch (choice) {
    case 0:
        return menus.mainmenu;
    case 1:
        return menus.genremenu;
    case 2:
        return menus.mnuplayer;
    default:
        return nullptr;
    }
}

void Form1::trayCallback(int messageId)
{
    menus.genremenu->menuAction()->setVisible(true);
    menus.mnuplayer->menuAction()->setVisible(true);
    int choice = -1;
    if (messageId == TrayIcon::kLeftButtonUp)
        choice = globals().leftmouse;
    else if (messageId == TrayIcon::kRightButtonUp)
        choice = globals().rightmouse;
    else
        return;
    popUpMenu(menuForButton(choice));
}

void Form1::openWholeMenu()
{
    menus.genremenu->menuAction()->setVisible(true);
    menus.mnuplayer->menuAction()->setVisible(true);
    popUpMenu(menus.mainmenu);
}

void Form1::popUpMenu(QMenu* menu)
{
    // While a download or reload runs (its nested event loop is still
    // going), no menu opens: a second one must not start inside it.
    if (!isEnabled())
        return;
    // A click on the icon while a menu is open must not open it inside itself.
    if (!menu || popupOpen_)
        return;
    popupOpen_ = true;
    traceEvent("menu-opened");
    services_.tray.popUp(menu);
    popupOpen_ = false;
}
