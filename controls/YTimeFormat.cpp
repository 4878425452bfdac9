/*
 * Rewrites a QDateTime format once so that "z" and "zz" can show tenths and hundredths. setFormat
 * records where each such token sits and swaps it for same-length "Z" placeholders. apply then
 * writes the truncated digits at those places before QDateTime formats the rest. Same-length
 * replacements keep every recorded position valid.
 */
#include "YTimeFormat.h"

#include <QDateTime>

bool YTimeFormat::setFormat(const QString &format)
{
    // Returning false for an unchanged format makes calling setFormat on every paint cost nothing.
    if (m_set && format == m_format)
        return false;
    m_set = true;
    m_format = format;
    m_prepared = format;
    m_tokens.clear();
    m_resolution = 1000;
    bool quoted = false;
    int i = 0;
    while (i < m_prepared.size()) {
        const QChar c = m_prepared.at(i);
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            ++i;
            continue;
        }
        if (quoted || c != QLatin1Char('z')) {
            ++i;
            continue;
        }
        // The longest token from the left: "zzz", else "zz", else "z".
        int run = 1;
        // Example: "zzzz" gives a "zzz" token at the first z and a one-character token at the
        // fourth.
        while (run < 3 && i + run < m_prepared.size() && m_prepared.at(i + run) == QLatin1Char('z'))
            ++run;
        if (run < 3) {
            m_prepared.replace(i, run, QString(run, QLatin1Char('Z')));
            m_tokens.append({i, run});
        }
        m_resolution = qMin(m_resolution, run == 3 ? 1 : (run == 2 ? 10 : 100));
        i += run;
    }
    return true;
}

QString YTimeFormat::withFractions(int milliseconds) const
{
    QString result = m_prepared;
    for (const Token &token : m_tokens) {
        // For 537 ms, "zz" becomes "53" and "z" becomes "5".
        const int value = token.length == 2 ? milliseconds / 10 : milliseconds / 100;
        result.replace(token.position, token.length,
                       QStringLiteral("%1").arg(value, token.length, 10, QLatin1Char('0')));
    }
    return result;
}

QString YTimeFormat::apply(const QDateTime &dateTime) const
{
    return dateTime.toString(withFractions(dateTime.time().msec()));
}

QString YTimeFormat::apply(const QTime &time) const
{
    return time.toString(withFractions(time.msec()));
}
