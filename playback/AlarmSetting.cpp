#include "playback/AlarmSetting.h"

#include "core/KeyValueFile.h"

namespace {
const QString kOn = QStringLiteral("alarm");
const QString kTime = QStringLiteral("alarm_time");
const QString kTitle = QStringLiteral("alarm_station");
const QString kAddress = QStringLiteral("alarm_address");
const QString kTimeFormat = QStringLiteral("HH:mm");

// One line each: a line break in a value would start a line of its own.
QString oneLine(QString value)
{
    value.replace(u'\r', u' ').replace(u'\n', u' ');
    return value.trimmed();
}
} // namespace

QString AlarmSetting::iniPath(const QString& userFolder)
{
    return userFolder + QStringLiteral("/tunelark.ini");
}

AlarmSetting AlarmSetting::load(const QString& userFolder)
{
    const auto values = readKeyValueFile(iniPath(userFolder));
    AlarmSetting alarm;
    alarm.on = values.value(kOn) == u"1";
    const QTime time = QTime::fromString(values.value(kTime), kTimeFormat);
    if (time.isValid())
        alarm.time = time;
    alarm.title = values.value(kTitle);
    alarm.address = values.value(kAddress);
    return alarm;
}

bool AlarmSetting::save(const QString& userFolder) const
{
    return updateKeyValueFile(iniPath(userFolder), {{kOn, on ? QStringLiteral("1") : QStringLiteral("0")},
                                                    {kTime, time.toString(kTimeFormat)},
                                                    {kTitle, oneLine(title)},
                                                    {kAddress, oneLine(address)}});
}
