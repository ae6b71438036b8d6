#include "core/Globals.h"

#include <cmath>
#include <limits>

Globals& globals()
{
    static Globals instance;
    return instance;
}

QString versionText(int revision)
{
    return QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(revision);
}

QString userAgent()
{
    return QString::fromLatin1(kProductName) + u'/' + versionText();
}

bool readNumber(const QString& text, double* value)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    bool ok = false;
    const double parsed = trimmed.toDouble(&ok); // C locale: "." decimal point
    if (!ok || !std::isfinite(parsed))
        return false;
    if (value)
        *value = parsed;
    return true;
}

long long roundHalfEven(double value)
{
    // Default rounding mode: to even. Casting a value beyond long long is
    // undefined, so the ends are clamped.
    const double rounded = std::nearbyint(value);
    if (!(rounded > -9.2e18))
        return std::numeric_limits<long long>::min();
    if (!(rounded < 9.2e18))
        return std::numeric_limits<long long>::max();
    return static_cast<long long>(rounded);
}

bool readInteger(const QString& text, int* value)
{
    double number = 0;
    if (!readNumber(text, &number))
        return false;
    const double rounded = std::nearbyint(number);
    if (rounded < std::numeric_limits<int>::min() || rounded > std::numeric_limits<int>::max())
        return false;
    *value = static_cast<int>(rounded);
    return true;
}
