#ifndef YWIDGETSTACK_H
#define YWIDGETSTACK_H

#include <QString>
#include <QStringList>

// The stack log: the display controls' names from the bottom of the stack
// up, framed by a header carrying a label and a closing line, each 80
// characters wide.
class YWidgetStack
{
public:
    static QStringList logLines(const QString &label, const QStringList &names);
};

#endif
