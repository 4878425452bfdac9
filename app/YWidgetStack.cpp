/*
 * Builds the framed log lines of the widget stack.
 */
#include "YWidgetStack.h"

namespace {
const int Width = 80;
}

QStringList YWidgetStack::logLines(const QString &label, const QStringList &names)
{
    QString header = QStringLiteral("_ Widget Stack %1 _").arg(label);
    // The header grows by one underscore on each side until it is at least 80 long, then left()
    // cuts it to exactly 80; names are numbered from 1.
    while (header.size() < Width)
        header = QLatin1Char('_') + header + QLatin1Char('_');
    QStringList lines{header.left(Width)};
    for (int i = 0; i < names.size(); ++i)
        lines << QStringLiteral("    %1: widget \"%2\"").arg(i + 1).arg(names.at(i));
    lines << QString(Width, QChar(0x00AF));
    return lines;
}
