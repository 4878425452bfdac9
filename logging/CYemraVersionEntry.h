#ifndef CYEMRAVERSIONENTRY_H
#define CYEMRAVERSIONENTRY_H

#include <QDateTime>
#include <QString>

// One registered module: its file name (with the kind's suffix), kind, a
// version of four 16-bit parts (major in the top bits) and its build date.
class CYemraVersionEntry
{
public:
    enum class Kind {
        QtStaticLibrary = 0,
        NativeStaticLibrary = 1,
        QtDynamicLibrary = 2,
        NativeDynamicLibrary = 3,
        QtApplication = 4,
        NativeApplication = 5
    };

    CYemraVersionEntry(const char *name = nullptr, int kind = -1, quint32 versionLow = 0, quint32 versionHigh = 0,
                       const QDateTime &buildDate = QDateTime());
    CYemraVersionEntry(const QString &name, int kind, quint32 versionLow, quint32 versionHigh,
                       const QDateTime &buildDate = QDateTime());
    virtual ~CYemraVersionEntry();

    QString name() const { return m_name; }
    int kind() const { return m_kind; }
    QDateTime buildDate() const { return m_buildDate; }
    quint64 version() const { return m_version; }
    quint32 versionHigh() const { return quint32(m_version >> 32); }
    quint32 versionMiddle() const { return quint32(m_version >> 16); }

    // ".lib", ".dll" or ".exe"; empty for an unknown kind.
    static QString suffix(int kind);

private:
    QString m_name;
    int m_kind;
    quint64 m_version;
    QDateTime m_buildDate;
};

#endif
