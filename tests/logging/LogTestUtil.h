#ifndef LOGTESTUTIL_H
#define LOGTESTUTIL_H

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextCodec>

// Reads a log file written in any of the log's encodings and splits it into lines.
inline QStringList readLogLines(const QString &file, const char *codec = "UTF-16LE")
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = in.readAll();
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, data.startsWith("\xFF\xFE") ? 2 : 3);
    QString text = QTextCodec::codecForName(codec)->toUnicode(data);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

#endif
