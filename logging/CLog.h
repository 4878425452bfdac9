#ifndef CLOG_H
#define CLOG_H

#include <QDateTime>
#include <QObject>
#include <QRecursiveMutex>
#include <QReadWriteLock>
#include <QStringList>
#include <functional>

class QLogThread;
class QSettings;

// The log: filters messages by category and level, stamps them, queues them
// (at most 1000 lines plus a note) and appends them to a daily file, either at
// once or through its writer thread.
class CLog : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("Version", "3.6.2")
    Q_PROPERTY(QString logPath READ path WRITE setPath)
    Q_PROPERTY(QString logNativePath READ nativePath WRITE setPath)
    Q_PROPERTY(QString logFileFormat READ fileNameFormat WRITE setFileNameFormat)
    Q_PROPERTY(QString logFile READ currentFile)
    Q_PROPERTY(QString logNativeFile READ currentNativeFile)
    Q_PROPERTY(quint32 logLevel READ level WRITE setLevel)
    Q_PROPERTY(QString logPrefixFormat READ dateTimeFormat WRITE setDateTimeFormat)
    Q_PROPERTY(Format logTextFormat READ textFormat WRITE setTextFormat)
    Q_PROPERTY(bool asyncWrite READ delayedWrite WRITE setDelayedWrite)
    Q_PROPERTY(bool logAppInfo READ startupInfoEnabled WRITE enableStartupInfo)
    Q_PROPERTY(bool appInfoLogged READ startupInfoLogged)
    Q_PROPERTY(bool unicodeText READ isUnicode WRITE enableUnicode)
    Q_PROPERTY(bool logThreadID READ threadIDLoggingEnabled WRITE enableThreadIDLogging)
    Q_PROPERTY(bool canLog READ isLogging)

public:
    enum Format { ASCII = 0, UCS2 = 1, UTF8 = 2 };
    Q_ENUM(Format)
    // Fixed int types: the int overloads convert any int, in range or not.
    enum Level : int { None = 0, Error = 1, Warn = 2, Info = 3 };
    Q_ENUM(Level)
    enum Type : int {
        System = 0,
        Document,
        Interface,
        Display,
        Network,
        IO,
        DB,
        Misc,
        User1,
        User2,
        User3,
        User4,
        User5,
        User6,
        User7,
        Library
    };
    Q_ENUM(Type)

    // Gives the local time; tests replace it to cross midnight without waiting.
    using Clock = std::function<QDateTime()>;

    explicit CLog(QObject *parent = nullptr);
    ~CLog() override;

    QString path() const;
    QString nativePath() const;
    QString fileNameFormat() const;
    QString dateTimeFormat() const;
    bool delayedWrite() const;
    bool startupInfoEnabled() const;
    bool startupInfoLogged() const;
    Format textFormat() const;
    bool isUnicode() const;
    bool threadIDLoggingEnabled() const;
    quint32 level() const;
    bool isLogging() const;

    bool setPath(const QString &path);
    bool setFileNameFormat(const QString &format);
    bool setDateTimeFormat(const QString &format);
    bool setDelayedWrite(bool delayed);
    bool enableStartupInfo(bool enable);
    bool enableThreadIDLogging(bool enable);
    bool setLevel(quint32 mask);
    bool enableUnicode(bool unicode);
    bool setTextFormat(Format format);

    QString currentFile();
    QString currentNativeFile();

    bool log(const QString &message);
    bool log(Type type, Level level, const QString &message);
    bool write(const QString &message);
    bool write(Type type, Level level, const QString &message);
    bool addMessage(const QString &message);
    bool flush();
    bool startThread();
    // Queues the start-up header and returns the result of the flush that
    // ends it; whether the header is logged for the file is its callers' to say.
    bool logStartupInfo();
    // Queues the header when it is due for the current file and records it as
    // logged there (the facade and the categorized log use this).
    bool logDueStartupInfo();

    // Keys the settings lack are written with their defaults, unless
    // fillIn is false (a start that must leave the settings as they are).
    bool fromSettings(QSettings *settings, bool fillIn = true);
    bool toSettings(QSettings *settings);

    // True when a message of this category and level passes the mask.
    static bool passes(quint32 mask, int type, int level);
    // "%1 (%2-%3) [%4] %5" or, without thread ids, "%1 (%2-%3) %4".
    static QString formatLine(const QString &timeStamp, int type, int level, quint32 threadId, bool withThreadId,
                              const QString &message);
    static bool writeLines(QStringList *lines, const QString &file, const QString &dateTimeFormat, int textFormat);

    void setClock(const Clock &clock);
    QDateTime now() const;

    // Sees every message that passes the level mask, with its category and
    // level, whether or not a file is written; tests read the log through it.
    using Tap = std::function<void(CLog::Type, CLog::Level, const QString &)>;
    static void setTap(const Tap &tap);
    static bool isTapped();

    // Marks the thread that constructs it as inside the log until it goes: a
    // call of the log, the facade or the writer thread, any of which may hold
    // the log's locks. A message handler must not log synchronously from there.
    class BusyScope
    {
    public:
        BusyScope();
        ~BusyScope();
        BusyScope(const BusyScope &) = delete;
        BusyScope &operator=(const BusyScope &) = delete;
    };
    static bool isBusyInThisThread();

    // Used by the writer thread: moves the queue out under the write lock.
    QStringList takeQueue();
    // Puts unwritten lines back in front of what was queued meanwhile.
    void requeue(const QStringList &lines);
    bool queueIsEmpty() const;
    static QRecursiveMutex &fileMutex();
    // The period of writer threads started from now on (1000 ms by default).
    static void setWriterInterval(int ms);

public slots:
    bool slotLog(const QString &message);
    bool slotLog(CLog::Type type, CLog::Level level, const QString &message);
    bool slotLog(int type, int level, const QString &message);

signals:
    // Lines wait for the writer thread.
    void flushRequested();
    void error(const QString &strMessage);
    void fileChanged(const QString &strFile);

private:
    template<typename R, typename F, typename M> R guarded(R fallback, F &&operation, M &&describe);

    void release();
    // The header's lines; queuedFor receives the file they were queued for.
    bool queueStartupInfo(QString *queuedFor);
    void limitQueue();
    bool enqueue(const QString &line);
    QString timeStamp() const;
    bool writerRunning() const;
    QDateTime nowLocked() const;
    QString timeStampLocked() const;

    QLogThread *m_thread = nullptr;
    QString m_path;
    quint32 m_level = 0;
    QString m_fileNameFormat;
    QString m_dateTimeFormat;
    bool m_delayedWrite = true;
    bool m_startupInfo = true;
    Format m_textFormat = UCS2;
    bool m_threadId = true;
    QString m_currentFile;
    bool m_headerLogged = false;
    bool m_firstHeader = true;
    mutable QReadWriteLock m_lock{QReadWriteLock::Recursive};
    QStringList m_queue;
    int m_dropped = 0;
    Clock m_clock;
};

Q_DECLARE_METATYPE(CLog::Type)
Q_DECLARE_METATYPE(CLog::Level)

#endif
