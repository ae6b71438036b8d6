#pragma once
// Today's date as eight digits: year, month, day (the expiry dates of own
// entries compare against it as text).

#include <QDate>
#include <QString>

inline QString dateStamp(const QDate& date)
{
    return date.toString(QStringLiteral("yyyyMMdd"));
}

inline QString todayStamp()
{
    return dateStamp(QDate::currentDate());
}
