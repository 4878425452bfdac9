#ifndef DIALOGWIDGETS_H
#define DIALOGWIDGETS_H

#include <QWidget>

// The widget of a dialog's form with this object name; a missing one ends
// the test run, as the form and the code disagree.
template<typename T> T *child(QWidget *dialog, const char *name)
{
    T *widget = dialog->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

#endif // DIALOGWIDGETS_H
