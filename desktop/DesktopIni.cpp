#include "desktop/DesktopIni.h"

#include "core/KeyValueFile.h"
#include "core/ListLine.h"
#include "core/TextFile.h"

namespace {
const QString kCaptionKey = QStringLiteral("laststation");
const QString kAddressKey = QStringLiteral("lastaddress");

QString iniPath(const QString& userFolder)
{
    return userFolder + QStringLiteral("/tunelark.ini");
}

bool isLineOf(const QString& line, const QString& key)
{
    const QString trimmed = line.trimmed();
    const qsizetype eq = trimmed.indexOf(u'=');
    return eq > 0 && !trimmed.startsWith(u'#') && trimmed.left(eq).trimmed() == key;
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
    const QString path = iniPath(userFolder);
    const TextRead read = readTextFile(path, kSettingsFileLimit);
    if (read.status == ReadStatus::Unreadable)
        return false; // a file that cannot be read whole is never written over
    QStringList lines;
    for (const QString& line : read.lines) {
        if (!isLineOf(line, kCaptionKey) && !isLineOf(line, kAddressKey))
            lines.append(line);
    }
    lines.append(kCaptionKey + u'=' + listCaption(caption).trimmed());
    lines.append(kAddressKey + u'=' + address);
    return writeTextLines(path, lines);
}
