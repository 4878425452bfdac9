/*
 * Compares dotted Qt version texts by packing each into one number.
 */
#include "YQtVersion.h"

#include <QStringList>

int YQtVersion::number(const QString &version)
{
    const QStringList parts = version.split(QLatin1Char('.'));
    int value = 0;
    for (int i = 0; i < 3; ++i)
        value = value * 256 + (i < parts.size() ? parts.at(i).toInt() : 0);
    return value;
}

bool YQtVersion::sufficient(const QString &runtime, const QString &needed)
{
    return number(runtime) >= number(needed);
}
