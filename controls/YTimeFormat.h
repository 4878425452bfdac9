#ifndef YTIMEFORMAT_H
#define YTIMEFORMAT_H

#include <QString>
#include <QVector>

class QDateTime;
class QTime;

// A date and time format in QDateTime's syntax with two tokens of our own:
// "z" shows the tenths and "zz" the hundredths of a second (both truncated);
// "zzz" stays the milliseconds. Tokens inside single quotes are literal text.
// The format is prepared once and reused while it does not change.
class YTimeFormat
{
public:
    // Prepares the format unless it equals the one held; true when it changed.
    bool setFormat(const QString &format);
    const QString &format() const { return m_format; }
    // The format with the tenths and hundredths tokens rewritten to "Z" and "ZZ".
    const QString &prepared() const { return m_prepared; }

    // The milliseconds between two possible changes of the formatted text:
    // 1, 10 or 100 with fractions of a second, else 1000 (a local time
    // changes only at whole seconds, also across time-zone transitions).
    int resolution() const { return m_resolution; }

    QString apply(const QDateTime &dateTime) const;
    QString apply(const QTime &time) const;

private:
    struct Token
    {
        int position;
        int length;
    };

    QString withFractions(int milliseconds) const;

    QString m_format;
    QString m_prepared;
    QVector<Token> m_tokens;
    int m_resolution = 1000;
    bool m_set = false;
};

#endif // YTIMEFORMAT_H
