// The tray icon of the main form: its two looks and the mouse dispatch.
#include "traymenu/Form1.h"

#include "core/FileOps.h"
#include "core/Globals.h"
#include "core/Trace.h"
#include "platform/MessageBox.h"
#include "platform/TrayIcon.h"
#include "resources/Resources.h"

#include <QAction>
#include <QImageReader>
#include <QMenu>
#include <QPixmap>

namespace {
constexpr int kNormalResource = 101;
constexpr int kWorkingResource = 102;
const QString kNormalFile = QStringLiteral("veknormal.ico");
const QString kWorkingFile = QStringLiteral("vekwork.ico");

enum class IconFile { Missing, Valid, NoPicture, Unreadable };

IconFile readIconFile(const QString& path, QIcon* icon)
{
    if (!FileExists(path))
        return IconFile::Missing;
    QImageReader reader(path);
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
        return Picture1; // the previous picture stays
    default:
        return trayIconResource(resourceId);
    }
}

void Form1::loadNormalLookAtStart()
{
    QIcon icon;
    const IconFile file = readIconFile(iconPath(kNormalFile), &icon);
    if (file == IconFile::Valid) {
        Picture1 = icon;
        return;
    }
    if (file == IconFile::NoPicture)
        showMessage(QStringLiteral("The Icon File ist not Correct!\nUse Internal Icon"),
                    QString::fromLatin1(kMessageTitle), MessageIcon::None, this);
    Picture1 = trayIconResource(kNormalResource);
}

void Form1::applyTray(int action)
{
    trayIcon_->apply(action, Picture1, windowTitle());
}

void Form1::addTrayIcon()
{
    applyTray(TrayIcon::Add);
    hide();
    traceEvent("tray-icon-added");
}

void Form1::setWorkingIcon()
{
    Picture1 = look(kWorkingFile, kWorkingResource);
    applyTray(TrayIcon::Modify);
    setEnabled(false);
}

void Form1::setNormalIcon()
{
    Picture1 = look(kNormalFile, kNormalResource);
    applyTray(TrayIcon::Modify);
    setEnabled(true);
}

void Form1::setBuiltInNormalIcon()
{
    Picture1 = trayIconResource(kNormalResource);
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
        return mainmenu;
    case 1:
        return genremenu;
    case 2:
        return mnuplayer;
    default:
        return nullptr;
    }
}

void Form1::trayCallback(int messageId)
{
    genremenu->menuAction()->setVisible(true);
    mnuplayer->menuAction()->setVisible(true);
    // While a download or reload runs (its nested event loop is still
    // going), no menu opens: a second one must not start inside it.
    if (!isEnabled())
        return;
    int choice = -1;
    if (messageId == TrayIcon::kLeftButtonUp)
        choice = globals().leftmouse;
    else if (messageId == TrayIcon::kRightButtonUp)
        choice = globals().rightmouse;
    else
        return;
    QMenu* menu = menuForButton(choice);
    // A click on the icon while a menu is open must not open it inside itself.
    if (!menu || !popupMenu || popupOpen_)
        return;
    popupOpen_ = true;
    popupMenu(menu);
    popupOpen_ = false;
}
