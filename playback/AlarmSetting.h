#pragma once
// The alarm as tunelark.ini keeps it, beside settings.cfg in the user folder:
//   alarm=1                   on (0 off)
//   alarm_time=07:30          the time of day, 24-hour clock
//   alarm_station=Jazz Night  the favorite's title
//   alarm_address=http://...  its playlist address

#include <QString>
#include <QTime>

struct AlarmSetting {
    bool on = false;
    QTime time{7, 0};
    QString title;
    QString address;

    // On with a favorite to play.
    bool isArmed() const { return on && !address.isEmpty() && time.isValid(); }
    bool operator==(const AlarmSetting&) const = default;

    static QString iniPath(const QString& userFolder);
    // The alarm of <userFolder>/tunelark.ini; off without one.
    static AlarmSetting load(const QString& userFolder);
    // Into tunelark.ini, its other lines kept; false when it could not be written.
    bool save(const QString& userFolder) const;
};
