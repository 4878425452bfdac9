#ifndef APPTESTSUPPORT_H
#define APPTESTSUPPORT_H

#include "YLogCapture.h"
#include "YScriptedPrompter.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

// A layout the tests share, from tests/app/data/.
inline QByteArray appTestLayout(const char *name)
{
    QFile file(QStringLiteral(YD_APP_TEST_DATA "/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("The test layout %s cannot be read", qPrintable(file.fileName()));
    return file.readAll();
}

// The log as "(category-level) message" lines, the way the log file shows
// them; take() hands out what was logged since the last call.
class AppTestLog
{
public:
    QStringList take()
    {
        QStringList lines;
        for (const YLogCapture::Line &line : m_capture.lines())
            lines << QStringLiteral("(%1-%2) %3").arg(int(line.type), 0, 16).arg(int(line.level)).arg(line.message);
        m_capture.clear();
        return lines;
    }

    // The lines since the last call that contain the text.
    QStringList take(const QString &containing) { return take().filter(containing); }

private:
    YLogCapture m_capture;
};

// The boxes and input dialogs asked so far, as "kind: title / text" lines.
inline QStringList asked(const YScriptedPrompter &prompter)
{
    QStringList lines;
    for (const YScriptedPrompter::Call &call : prompter.calls)
        lines << call.kind + QStringLiteral(": ") + call.title + QStringLiteral(" / ") + call.text;
    return lines;
}

#endif
