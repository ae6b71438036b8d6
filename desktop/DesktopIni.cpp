#include "desktop/DesktopIni.h"

#include "core/KeyValueFile.h"
#include "core/ListLine.h"

namespace {
const QString kCaptionKey = QStringLiteral("laststation");
const QString kAddressKey = QStringLiteral("lastaddress");

QString iniPath(const QString& userFolder)
{
    return userFolder + QStringLiteral("/tunelark.ini");
}
} // namespace

DesktopIni DesktopIni::load(const QString& userFolder)
{
    DesktopIni ini;
    const auto values = readKeyValueFile(iniPath(userFolder));
    ini.notify = values.value(QStringLiteral("notify")) != u"0";
    const QString address = values.value(kAddressKey);
    if (isListAddress(address)) {
        ini.lastAddress = address;
        ini.lastCaption = values.value(kCaptionKey);
    }
    return ini;
}

bool DesktopIni::rememberStation(const QString& userFolder, const QString& caption, const QString& address)
{
    if (!isListAddress(address))
        return false;
    return updateKeyValueFile(iniPath(userFolder), {{kCaptionKey, listCaption(caption).trimmed()}, {kAddressKey, address}});
}
