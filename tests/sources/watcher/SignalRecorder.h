#ifndef SIGNALRECORDER_H
#define SIGNALRECORDER_H

#include "YFSWatcher.h"

#include <QMetaMethod>
#include <QMutex>
#include <QObject>
#include <QStringList>

// Records every path signal of a watcher as "signalName path", in the order
// the receiving thread gets them.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    explicit SignalRecorder(YFSWatcher *watcher, QObject *parent = nullptr)
        : QObject(parent)
    {
        const QMetaObject *mo = watcher->metaObject();
        const QMetaMethod slot = metaObject()->method(metaObject()->indexOfSlot("record(QString)"));
        for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
            const QMetaMethod m = mo->method(i);
            if (m.methodType() == QMetaMethod::Signal && m.parameterCount() == 1 && m.name() != "fetchContents")
                connect(watcher, m, this, slot);
        }
    }

    QStringList all() const { return m_records; }
    // Only the signals that a check emits itself, without the relays.
    QStringList primary() const
    {
        QStringList names;
        for (const char *kind : {"file", "directory", "entry", "urlFile", "urlDirectory", "urlEntry"})
            for (const char *event : {"Added", "Removed", "Changed"})
                names << QString::fromLatin1(kind) + QString::fromLatin1(event);
        QStringList out;
        for (const QString &r : m_records) {
            if (names.contains(r.section(QLatin1Char(' '), 0, 0)))
                out << r;
        }
        return out;
    }
    void clear() { m_records.clear(); }

public slots:
    void record(const QString &path)
    {
        const QMetaMethod m = sender()->metaObject()->method(senderSignalIndex());
        m_records << QString::fromLatin1(m.name()) + QLatin1Char(' ') + path;
    }

private:
    QStringList m_records;
};

#endif
