/*
 * Keeps a thread-safe line log. Messages are filtered by a per-type level mask, stamped and
 * queued, then written either at once or by a QLogThread writer. The target file is the path plus
 * the clock formatted with the file name format. Settings are read from and written to QSettings,
 * and older key names are moved to the new ones. A read-write lock guards the configuration and
 * the queue, while a separate recursive file mutex lets only one caller write to disk at a time.
 * Public calls run inside guarded(), which turns any exception into an error signal and a fallback
 * value.
 */
#include "CLog.h"

#include "QLogThread.h"
#include "YPlatform.h"
#include "YVersionRecord.h"
#include "YemraVersionHandler.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTextCodec>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

// The most lines the queue holds. Beyond it the oldest lines go, and one note line counting them
// leads the queue, so the queue can reach this plus one.
const int queueLimit = 1000;
// Milliseconds handed to each new QLogThread when startThread creates it. It is atomic because any
// thread may call setWriterInterval.
std::atomic<int> writerInterval{1000};

// Quoted parts are literal text in QDateTime formats, so the default name changes with year, month
// and day, giving one file per day.
const char *const defaultFileNameFormat = "yyyy'_'MM'_'dd'.log'";
const char *const defaultDateTimeFormat = "dd'/'MM'/'yyyy' 'hh':'mm':'ss'.'zzz";

// Returned as the fallback by currentFile() and currentNativeFile() when their work throws.
QString errorFileName()
{
    return QDir::tempPath() + QStringLiteral("/YemraLogError.log");
}

// Why no line can go to the log file; empty when one can.
QString unwritableReason(const QString &file)
{
    // mkpath runs first so a missing folder is made before it is checked. A folder that still
    // isn't one gets one of two reasons, depending on whether something else is in its place.
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    QDir().mkpath(folder);
    if (!QFileInfo(folder).isDir())
        return QFileInfo::exists(folder) ? QStringLiteral("%1 is not a folder").arg(folder)
                                         : QStringLiteral("the folder %1 cannot be made").arg(folder);
    if (info.exists() && !info.isFile())
        return QStringLiteral("it is not a regular file");
    // access() checks the file when it exists and otherwise the folder, since a new file needs a
    // writable folder. errno then carries the system's reason.
    if (::access(QFile::encodeName(info.exists() ? file : folder).constData(), W_OK) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

// The program runs on without its log: says so on stderr, once a file until
// that file takes lines again.
void reportUnwritten(const QString &file, const QString &reason)
{
    // Static state shared by every CLog and the writer thread. Only the last reported file is
    // remembered, so failures that alternate between two files are reported each time.
    static QMutex mutex;
    static QString reported;
    const QMutexLocker locker(&mutex);
    // An empty reason means the file took lines. Clearing the mark lets the next failure of that
    // file be reported again.
    if (reason.isEmpty()) {
        if (file == reported)
            reported.clear();
        return;
    }
    if (file == reported)
        return;
    reported = file;
    const QByteArray line = QStringLiteral("%1: the log cannot be written to \"%2\": %3\n")
                                .arg(QCoreApplication::applicationName(), file, reason)
                                .toLocal8Bit();
    std::fputs(line.constData(), stderr);
    std::fflush(stderr);
}

// A log folder or file that cannot be written is said on stderr, and the
// default folder takes its place when it can be written.
void fallBackWhenUnwritable(CLog &log)
{
    const QString file = log.currentFile();
    const QString reason = unwritableReason(file);
    if (reason.isEmpty())
        return;
    const QString chosen = log.path();
    const QString fallback = QDir::tempPath() + QLatin1Char('/');
    // The temp folder is tried only when it isn't already the chosen path. setPath changes the
    // current file name, so the check reads currentFile() again.
    if (chosen != fallback && log.setPath(fallback) && unwritableReason(log.currentFile()).isEmpty()) {
        reportUnwritten(file, reason + QStringLiteral("; it goes to \"%1\" instead").arg(log.currentFile()));
        return;
    }
    // Neither place can be written, so the chosen path is restored and stays in use.
    log.setPath(chosen);
    reportUnwritten(file, reason + QStringLiteral("; no log is written"));
}

// Pads to 26 columns for the application line, matching the width of the other header labels
// before their colon, and to 22 for module lines. An index outside 0 to 5 shows as <unknown>.
QString kindLabel(int kind, bool wide)
{
    static const char *const labels[] = {"QT static library",      "Native static library", "QT dynamic library",
                                         "Native dynamic library", "QT application",        "Native application"};
    const QString label = kind >= 0 && kind <= 5 ? QLatin1String(labels[kind]) : QStringLiteral("<unknown>");
    return label.leftJustified(wide ? 26 : 22, QLatin1Char(' '));
}

// Accepts any positive integer without a leading zero, or true, yes or enable in any letter case.
// Everything else is false, including 0, 01, no and an empty value.
bool yesNo(const QVariant &value)
{
    static const QRegularExpression pattern(QStringLiteral("^(?:[1-9]\\d*|true|yes|enable)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern.match(value.toString()).hasMatch();
}

QString yesNoText(bool value)
{
    return value ? QStringLiteral("yes") : QStringLiteral("no");
}

// Writes the 32-bit level mask as 16 base-4 digits, one per type, with type 0 last. For example,
// mask 27 gives 0000000000000123: type 0 has threshold 3, type 1 has 2 and type 2 has 1.
QString base4(quint32 mask)
{
    return QString::number(mask, 4).rightJustified(16, QLatin1Char('0')).right(16);
}

// Reads a key, migrating an older one; an absent key is written back with the value used.
QVariant readKey(QSettings *settings, bool fillIn, const QString &key, const QString &oldKey, const QVariant &fallback,
                 const std::function<QVariant(const QVariant &)> &convertOld = {})
{
    // A present new key wins and is returned untouched. The converter runs only on a value read
    // from the old key. With fillIn the old key is removed and the new one written, so the move
    // happens once; a fallback is written too.
    if (settings->contains(key))
        return settings->value(key);
    QVariant value = fallback;
    if (!oldKey.isEmpty() && settings->contains(oldKey)) {
        value = settings->value(oldKey, fallback);
        if (convertOld)
            value = convertOld(value);
        if (fillIn)
            settings->remove(oldKey);
    }
    if (fillIn)
        settings->setValue(key, value);
    return value;
}

// A flag is stored as yes or no text and read back through yesNo, so a hand-edited 1 or true is
// honoured as well.
bool readFlag(QSettings *settings, bool fillIn, const QString &key, bool fallback)
{
    if (settings->contains(key))
        return yesNo(settings->value(key));
    if (fillIn)
        settings->setValue(key, yesNoText(fallback));
    return fallback;
}

// The tap and its mutex are heap objects that are never deleted, so no tap call during shutdown
// can meet a destroyed object.
QMutex &tapMutex()
{
    static QMutex *mutex = new QMutex;
    return *mutex;
}

CLog::Tap &tap()
{
    static CLog::Tap *tap = new CLog::Tap;
    return *tap;
}

// Lets write() skip the tap mutex on every line while no tap is set. It changes only under the tap
// mutex, in setTap.
std::atomic<bool> tapped{false};

} // namespace

CLog::CLog(QObject *parent)
    : QObject(parent)
    , m_path(QDir::tempPath() + QLatin1Char('/'))
    , m_fileNameFormat(QLatin1String(defaultFileNameFormat))
    , m_dateTimeFormat(QLatin1String(defaultDateTimeFormat))
{
    // Registered so Type and Level can travel through queued signal-slot connections, such as
    // slotLog called across threads.
    qRegisterMetaType<CLog::Type>("CLog::Type");
    qRegisterMetaType<CLog::Level>("CLog::Level");
    // Builds the first file name from the temp path at once, so m_currentFile and m_headerLogged
    // start in step with the default path.
    currentFile();
}

CLog::~CLog()
{
    release();
}

namespace {
// Per-thread depth of guarded calls. BusyScope nests, so isBusyInThisThread stays true until the
// outermost guarded call on this thread returns.
thread_local int t_busy = 0;
}

CLog::BusyScope::BusyScope()
{
    ++t_busy;
}

CLog::BusyScope::~BusyScope()
{
    --t_busy;
}

bool CLog::isBusyInThisThread()
{
    return t_busy > 0;
}

// Every public entry point runs through here. A BusyScope marks the thread for the whole call, and
// any exception becomes an error signal naming the call, after which the fallback is returned.
// describe runs only on failure, so building its text costs nothing normally.
template<typename R, typename F, typename M> R CLog::guarded(R fallback, F &&operation, M &&describe)
{
    BusyScope busy;
    try {
        return operation();
    } catch (...) {
        emit error(QStringLiteral("Exception in CLog::") + describe());
        return fallback;
    }
}

// A new clock changes later timestamps and the file name that the next currentFile() call
// computes.
void CLog::setClock(const Clock &clock)
{
    QWriteLocker locker(&m_lock);
    m_clock = clock;
}

// The tap receives each line that passes the level mask, even while no path is set, before the
// line is queued.
void CLog::setTap(const Tap &function)
{
    QMutexLocker locker(&tapMutex());
    tap() = function;
    tapped = bool(function);
}

bool CLog::isTapped()
{
    return tapped;
}

QDateTime CLog::now() const
{
    QReadLocker locker(&m_lock);
    return nowLocked();
}

// The lock is recursive for writers only: a thread holding the write lock
// must not ask for the read lock, so these run with either lock already held.
QDateTime CLog::nowLocked() const
{
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

QString CLog::timeStampLocked() const
{
    return nowLocked().toString(m_dateTimeFormat);
}

// Only one writer touches log files at a time, so a synchronous flush and the
// writer thread never interleave lines or write two byte-order marks. Taking
// the lines and writing them under it keeps every thread's lines in order.
QRecursiveMutex &CLog::fileMutex()
{
    // Never destroyed: the log itself is deleted by an exit handler that may run later.
    static QRecursiveMutex *mutex = new QRecursiveMutex;
    return *mutex;
}

void CLog::setWriterInterval(int ms)
{
    writerInterval = ms;
}

QString CLog::timeStamp() const
{
    QReadLocker locker(&m_lock);
    return timeStampLocked();
}

QString CLog::path() const
{
    // The const_cast is needed because guarded may emit error, which is not const. The same holds
    // for every const getter below.
    return const_cast<CLog *>(this)->guarded(
        QString(),
        [&] {
            QReadLocker locker(&m_lock);
            return m_path;
        },
        [] { return QStringLiteral("path()"); });
}

QString CLog::nativePath() const
{
    return const_cast<CLog *>(this)->guarded(
        QString(), [&] { return QDir::toNativeSeparators(path()); }, [] { return QStringLiteral("nativePath()"); });
}

// The fallback is returned only when reading the member throws.
QString CLog::fileNameFormat() const
{
    return const_cast<CLog *>(this)->guarded(
        QStringLiteral("yyyy_MM_dd.LOG"),
        [&] {
            QReadLocker locker(&m_lock);
            return m_fileNameFormat;
        },
        [] { return QStringLiteral("fileNameFormat()"); });
}

QString CLog::dateTimeFormat() const
{
    return const_cast<CLog *>(this)->guarded(
        QStringLiteral("dd/MM/yyyy hh:mm:ss.zzz"),
        [&] {
            QReadLocker locker(&m_lock);
            return m_dateTimeFormat;
        },
        [] { return QStringLiteral("dateTimeFormat()"); });
}

// Each getter reads one member or expression under the read lock inside guarded, and returns a
// default-built value if that throws.
#define CLOG_GETTER(type, name, member, text)                                                                          \
    type CLog::name() const                                                                                            \
    {                                                                                                                  \
        return const_cast<CLog *>(this)->guarded(                                                                      \
            type(),                                                                                                    \
            [&] {                                                                                                      \
                QReadLocker locker(&m_lock);                                                                           \
                return type(member);                                                                                   \
            },                                                                                                         \
            [] { return QStringLiteral(text); });                                                                      \
    }

CLOG_GETTER(bool, delayedWrite, m_delayedWrite, "delayedWrite()")
CLOG_GETTER(bool, startupInfoEnabled, m_startupInfo, "startupInfoEnabled()")
CLOG_GETTER(bool, startupInfoLogged, m_headerLogged, "startupInfoLogged()")
CLOG_GETTER(CLog::Format, textFormat, m_textFormat, "textFormat()")
CLOG_GETTER(bool, isUnicode, m_textFormat != ASCII, "isUnicode()")
CLOG_GETTER(bool, threadIDLoggingEnabled, m_threadId, "threadIDLoggingEnabled()")
CLOG_GETTER(quint32, level, m_level, "level()")
CLOG_GETTER(bool, isLogging, !m_path.isEmpty() && m_level != 0, "isLogging()")

#undef CLOG_GETTER

#define CLOG_SETTER(name, type, member, text)                                                                          \
    bool CLog::name(type value)                                                                                        \
    {                                                                                                                  \
        return guarded(                                                                                                \
            false,                                                                                                     \
            [&] {                                                                                                      \
                QWriteLocker locker(&m_lock);                                                                          \
                member = value;                                                                                        \
                return true;                                                                                           \
            },                                                                                                         \
            [&] { return QStringLiteral(text "(%1)").arg(value); });                                                   \
    }

CLOG_SETTER(setDelayedWrite, bool, m_delayedWrite, "setDelayedWrite")
CLOG_SETTER(enableStartupInfo, bool, m_startupInfo, "enableStartupInfo")
CLOG_SETTER(enableThreadIDLogging, bool, m_threadId, "enableThreadIDLogging")

#undef CLOG_SETTER

bool CLog::setDateTimeFormat(const QString &format)
{
    return guarded(
        false,
        [&] {
            QWriteLocker locker(&m_lock);
            m_dateTimeFormat = format;
            return true;
        },
        [&] { return QStringLiteral("setDateTimeFormat(%1)").arg(format); });
}

// Two bits per type: type t's threshold is (mask >> 2t) & 3. Levels up to that threshold pass, and
// a threshold of 0 silences the type.
bool CLog::setLevel(quint32 mask)
{
    return guarded(
        false,
        [&] {
            QWriteLocker locker(&m_lock);
            m_level = mask;
            return true;
        },
        [&] {
            return QStringLiteral("setLevel(%1)").arg(QString::number(mask, 4).rightJustified(32, QLatin1Char('0')));
        });
}

bool CLog::enableUnicode(bool unicode)
{
    return guarded(
        false,
        [&] {
            QWriteLocker locker(&m_lock);
            m_textFormat = unicode ? UCS2 : ASCII;
            return true;
        },
        [&] { return QStringLiteral("enableUnicode(%1)").arg(unicode); });
}

// Only 0 to 2 are stored. Any other value is refused and the format stays as it was, including the
// 3 that fromSettings passes for an unknown encoding.
bool CLog::setTextFormat(Format format)
{
    return guarded(
        false,
        [&] {
            if (int(format) < 0 || int(format) > 2)
                return false;
            QWriteLocker locker(&m_lock);
            m_textFormat = format;
            return true;
        },
        [&] { return QStringLiteral("setTextFormat(%1)").arg(int(format)); });
}

bool CLog::setPath(const QString &path)
{
    return guarded(
        false,
        [&] {
            // Native separators become / and a trailing slash is added, so "C:\logs" and
            // "C:/logs/" give the same path and the file name can be appended directly. An empty
            // path stays empty, which stops logging.
            QString normal = QDir::fromNativeSeparators(path);
            if (!normal.isEmpty() && !normal.endsWith(QLatin1Char('/')))
                normal += QLatin1Char('/');
            QWriteLocker locker(&m_lock);
            // An unchanged path keeps the header state, so setting the same path again doesn't
            // repeat the startup info.
            if (normal == m_path)
                return true;
            m_headerLogged = false;
            m_path = normal;
            currentFile();
            return true;
        },
        [&] { return QStringLiteral("setPath(%1)").arg(path); });
}

bool CLog::setFileNameFormat(const QString &format)
{
    return guarded(
        false,
        [&] {
            QWriteLocker locker(&m_lock);
            if (format == m_fileNameFormat)
                return true;
            m_headerLogged = false;
            m_fileNameFormat = format;
            currentFile();
            return true;
        },
        [&] { return QStringLiteral("setFileNameFormat(%1)").arg(format); });
}

// Recomputed from the clock on each call, so under the default format the first call on a new day
// switches to a new file. Any change resets m_headerLogged and emits fileChanged. setPath calls
// this while holding the write lock, which a writer may take again.
QString CLog::currentFile()
{
    return guarded(
        errorFileName(),
        [&] {
            QWriteLocker locker(&m_lock);
            const QString name = m_path + nowLocked().toString(m_fileNameFormat);
            if (name != m_currentFile) {
                m_currentFile = name;
                m_headerLogged = false;
                emit fileChanged(name);
            }
            return name;
        },
        [] { return QStringLiteral("currentFile()"); });
}

QString CLog::currentNativeFile()
{
    return guarded(
        errorFileName(), [&] { return QDir::toNativeSeparators(currentFile()); },
        [] { return QStringLiteral("currentNativeFile()"); });
}

// Types 0 to 15 fill the 32 bits, and only levels 1 to 3 count. For example, with mask 27 type 0
// passes levels 1 to 3, type 1 passes 1 and 2, type 2 passes only 1, and type 3 passes none.
bool CLog::passes(quint32 mask, int type, int level)
{
    return type >= 0 && type < 16 && level >= 1 && level <= 3 && quint32(level) <= ((mask >> (2 * type)) & 3);
}

// The type is printed in hex, so type 10 shows as a. The thread id is right-aligned in five
// columns.
QString CLog::formatLine(const QString &timeStamp, int type, int level, quint32 threadId, bool withThreadId,
                         const QString &message)
{
    if (withThreadId)
        return QStringLiteral("%1 (%2-%3) [%4] %5")
            .arg(timeStamp)
            .arg(type, 0, 16)
            .arg(level)
            .arg(threadId, 5, 10, QLatin1Char(' '))
            .arg(message);
    return QStringLiteral("%1 (%2-%3) %4").arg(timeStamp).arg(type, 0, 16).arg(level).arg(message);
}

// Untyped lines skip the level mask and the tap, and never trigger the startup header.
bool CLog::log(const QString &message)
{
    return guarded(
        false, [&] { return write(message); }, [&] { return QStringLiteral("log(%1)").arg(message); });
}

bool CLog::log(Type type, Level level, const QString &message)
{
    return guarded(
        false,
        [&] {
            // While nothing is logged the header waits too; queued now it would be
            // written later under a stale name, or at exit although logging is off.
            if (isLogging())
                logDueStartupInfo();
            return write(type, level, message);
        },
        [&] { return QStringLiteral("log(%1, %2, %3)").arg(int(type)).arg(int(level)).arg(message); });
}

// Needs isLogging, so a zero mask silences untyped lines too.
bool CLog::write(const QString &message)
{
    return guarded(
        false,
        [&] {
            if (message.isEmpty() || !isLogging())
                return false;
            enqueue(QStringLiteral("%1 %2").arg(timeStamp(), message));
            return flush();
        },
        [&] { return QStringLiteral("write(%1)").arg(message); });
}

bool CLog::write(Type type, Level level, const QString &message)
{
    return guarded(
        false,
        [&] {
            if (message.isEmpty())
                return false;
            {
                // The mask, the tap and the path are checked under one read lock. The tap still
                // runs when the path is empty, so it sees lines that reach no file.
                QReadLocker locker(&m_lock);
                if (!passes(m_level, type, level))
                    return false;
                if (tapped) {
                    QMutexLocker tapLocker(&tapMutex());
                    if (tap())
                        tap()(type, level, message);
                }
                if (m_path.isEmpty())
                    return false;
            }
            // The read lock is released before this, since enqueue takes the write lock and a
            // read-lock holder must not ask for it.
            enqueue(
                formatLine(timeStamp(), type, level, YPlatform::currentThreadId(), threadIDLoggingEnabled(), message));
            return flush();
        },
        [&] { return QStringLiteral("write(%1, %2, %3)").arg(int(type)).arg(int(level)).arg(message); });
}

// Queues raw text with no stamp, filter or flush. A null string is refused, but an empty one is
// queued; the startup header uses that for its closing line.
bool CLog::addMessage(const QString &message)
{
    return guarded(
        false,
        [&] {
            if (message.isNull())
                return false;
            return enqueue(message);
        },
        [&] { return QStringLiteral("addMessage(%1)").arg(message); });
}

// Queues the line, trims the queue, then starts the writer if needed. limitQueue and startThread
// take the write lock again, which a writer may do.
bool CLog::enqueue(const QString &line)
{
    QWriteLocker locker(&m_lock);
    m_queue.append(line);
    limitQueue();
    startThread();
    return true;
}

// Example with no earlier drops: a queue of 1001 lines loses its oldest line and gets a "Dropped
// 1" note, making 1001 again. The next line removes that note, drops one more and writes "Dropped
// 2".
void CLog::limitQueue()
{
    QWriteLocker locker(&m_lock);
    const int note = m_dropped > 0 ? 1 : 0;
    if (m_queue.size() <= queueLimit + note) {
        m_dropped = 0;
        return;
    }
    // The stamp is the first timeStampLocked().length() characters of the first queued line. Once
    // a note exists, that first line is the note, so later notes keep the stamp of the first drop.
    const int stampLength = timeStampLocked().length();
    const QString stamp = m_queue.first().left(stampLength);
    if (m_dropped > 0)
        m_queue.removeFirst();
    const int excess = m_queue.size() - queueLimit;
    if (excess > 0) {
        m_queue.erase(m_queue.begin(), m_queue.begin() + excess);
        m_dropped += excess;
    }
    m_queue.prepend(
        QStringLiteral("%1 Dropped %2 lines (logging thread cannot read them fast enough!)").arg(stamp).arg(m_dropped));
}

// A writer is made only for delayed writing and only when something is queued. m_thread is then
// kept until release(), even after the thread finishes.
bool CLog::startThread()
{
    return guarded(
        false,
        [&] {
            QWriteLocker locker(&m_lock);
            if (!m_thread && m_delayedWrite && !m_queue.isEmpty())
                m_thread = new QLogThread(this, writerInterval);
            return true;
        },
        [] { return QStringLiteral("startThread()"); });
}

bool CLog::writerRunning() const
{
    QReadLocker locker(&m_lock);
    return m_thread && !m_thread->isFinished();
}

// Swapping hands over the whole queue at once and resets the drop count, so a note already among
// the taken lines isn't counted again.
QStringList CLog::takeQueue()
{
    QWriteLocker locker(&m_lock);
    QStringList lines;
    lines.swap(m_queue);
    m_dropped = 0;
    return lines;
}

// Failed lines go back ahead of those queued during the write, which keeps their order. limitQueue
// then drops the oldest if the queue grew too long.
void CLog::requeue(const QStringList &lines)
{
    QWriteLocker locker(&m_lock);
    // A note about lines dropped meanwhile stays first and counts the older lines too.
    if (m_dropped > 0 && !m_queue.isEmpty())
        m_queue = QStringList(m_queue.takeFirst()) + lines + m_queue;
    else
        m_queue = lines + m_queue;
    limitQueue();
}

bool CLog::queueIsEmpty() const
{
    QReadLocker locker(&m_lock);
    return m_queue.isEmpty();
}

bool CLog::flush()
{
    return guarded(
        false,
        [&] {
            if (delayedWrite()) {
                startThread();
                if (writerRunning()) {
                    emit flushRequested();
                    return true;
                }
                // The writer has stopped for good (the application quit): write at once.
            }
            // Held across taking and writing, so a flush on another thread or the writer can't
            // write a later batch first.
            QMutexLocker fileLocker(&fileMutex());
            QStringList lines = takeQueue();
            if (lines.isEmpty())
                return false;
            // The file and formats are read once per batch, so a change during the write applies
            // to the next batch.
            if (writeLines(&lines, currentFile(), dateTimeFormat(), textFormat()))
                return true;
            requeue(lines);
            return false;
        },
        [] { return QStringLiteral("flush()"); });
}

// Returns true only when every line, and the file's close, succeeded. Lines that were written are
// removed from *lines, and what remains is for the caller to requeue.
bool CLog::writeLines(QStringList *lines, const QString &file, const QString &dateTimeFormat, int textFormat)
{
    if (!lines || lines->isEmpty())
        return false;
    QMutexLocker locker(&fileMutex());

    const QFileInfo info(file);
    QDir().mkpath(info.absolutePath());
    // An empty file, left by a write that failed, still wants its byte-order mark.
    const bool existed = info.exists() && info.size() > 0;
    QFile out(file);
    // The error note goes before the unwritten lines, so once they are requeued it is written
    // first when the file works again.
    const auto note = [&](const char *what) {
        lines->prepend(QStringLiteral("%1 %2 (error code %3): %4\n")
                           .arg(QDateTime::currentDateTime().toString(dateTimeFormat), QLatin1String(what))
                           .arg(int(out.error()))
                           .arg(out.errorString()));
    };
    // Unbuffered, so out.write reports bytes handed to the system, and a partial line can be cut
    // off by file size.
    if (!out.open(QIODevice::ReadWrite | QIODevice::Append | QIODevice::Unbuffered)) {
        reportUnwritten(file, out.errorString());
        note("Unable to open log file");
        return false;
    }
    // Where this batch begins, used below to cut the file back to the last whole line.
    const qint64 start = out.size();

    static const char *const codecs[] = {"ISO 8859-1", "UTF-16LE", "UTF-8"};
    // textFormat picks the codec, with qBound clamping values outside 0 to 2 to the nearest end.
    QTextCodec *codec = QTextCodec::codecForName(codecs[qBound(0, textFormat, 2)]);
    // The byte-order mark is written by hand, and only into a new file.
    QScopedPointer<QTextEncoder> encoder(codec->makeEncoder(QTextCodec::IgnoreHeader));
    QByteArray data;
    if (!existed && textFormat == UCS2)
        data = QByteArray("\xFF\xFE", 2);
    else if (!existed && textFormat == UTF8)
        data = QByteArray("\xEF\xBB\xBF", 3);
    // Every line break becomes CR LF, as the log files have always been written.
    QVector<qint64> ends;
    // ends[i] is the byte offset just after line i, mark included. For example, lines of 10 and 8
    // bytes after a 2-byte mark give ends 12 and 20.
    ends.reserve(lines->size());
    for (const QString &line : qAsConst(*lines)) {
        QString text = line;
        text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        text += QLatin1String("\r\n");
        data += encoder->fromUnicode(text);
        ends.append(data.size());
    }

    qint64 done = 0;
    // write may take fewer bytes than asked, so the loop continues until all are out or a call
    // writes nothing or fails.
    while (done < data.size()) {
        const qint64 n = out.write(data.constData() + done, data.size() - done);
        if (n <= 0)
            break;
        done += n;
    }
    int written = 0;
    // Counts the lines whose last byte was written. With ends 12 and 20 and done 15, one line
    // counts.
    while (written < ends.size() && ends.at(written) <= done)
        ++written;
    lines->erase(lines->begin(), lines->begin() + written);
    if (!lines->isEmpty()) {
        // A line is written whole or not at all: the part of one that a full
        // disk let through goes again, and the line stays queued.
        const qint64 whole = written > 0 ? ends.at(written - 1) : 0;
        // Continuing the example: whole is 12 and done is 15, so the file is resized to start plus
        // 12, removing the 3 bytes of the half line.
        if (done > whole)
            out.resize(start + whole);
        reportUnwritten(file, out.errorString());
        note("Unable to write to log file");
        out.close();
        return false;
    }
    out.close();
    // The lines already left the list here, so on a close error the list holds only the note.
    if (out.error() != QFileDevice::NoError) {
        reportUnwritten(file, out.errorString());
        note("Unable to write to log file");
        return false;
    }
    // Success clears the stderr mark, so a later failure of this file is reported again.
    reportUnwritten(file, QString());
    return true;
}

bool CLog::logDueStartupInfo()
{
    return guarded(
        false,
        [&] {
            // The header is already in the current file, so nothing is queued.
            if (startupInfoLogged())
                return true;
            QString file;
            const bool result = queueStartupInfo(&file);
            QWriteLocker locker(&m_lock);
            // Queued once per file, even while the file cannot be written; when a
            // flush has moved on to the next day's file, that file's header is due.
            m_headerLogged = file.isEmpty() ? result : file == m_currentFile;
            return result;
        },
        [] { return QStringLiteral("logStartupInfo()"); });
}

bool CLog::logStartupInfo()
{
    return guarded(
        false, [&] { return queueStartupInfo(nullptr); }, [] { return QStringLiteral("logStartupInfo()"); });
}

bool CLog::queueStartupInfo(QString *queuedFor)
{
    {
        QWriteLocker locker(&m_lock);
        // Startup info switched off counts as done, so logDueStartupInfo marks the header logged
        // and stops asking.
        if (!m_startupInfo)
            return true;
        const QString file = currentFile();
        if (file.isEmpty())
            return false;
        const QString stamp = timeStampLocked();
        const QString pattern =
            QDir::toNativeSeparators(QLatin1Char('\'') + m_path + QLatin1Char('\'') + m_fileNameFormat);
        // The first header of this log says START; later ones, for a new path or file, say
        // LOGGING. The leading newline leaves a blank line before each header.
        addMessage((m_firstHeader ? QStringLiteral("\n%1 START logging to          : %2")
                                  : QStringLiteral("\n%1 LOGGING to                : %2"))
                       .arg(stamp, pattern));
        m_firstHeader = false;

        QString host;
        int code = 0;
        QString text;
        if (YPlatform::hostName(&host, &code, &text))
            addMessage(QStringLiteral("%1 Computer                  : %2").arg(stamp, host));
        else
            addMessage(QStringLiteral("%1 Error %2 getting computer name: %3").arg(stamp).arg(code).arg(text));

        CYemraVersionEntry application;
        // An application entry from the version handler is used when there is one. Otherwise the
        // executable's own file version is split into its low and high 32 bits, with kind 5, which
        // labels as Native application.
        if (YemraVersionHandler::count(3) >= 1) {
            application = YemraVersionHandler::entry(0, 3);
        } else {
            const QString exe = YPlatform::executablePath();
            const quint64 version = YPlatform::fileVersion(exe);
            application = CYemraVersionEntry(exe, 5, quint32(version), quint32(version >> 32));
        }
        addMessage(QStringLiteral("%1 %2: %3").arg(stamp, kindLabel(application.kind(), true), application.name()));
        addMessage(QStringLiteral("%1 Version                   : %2")
                       .arg(stamp, YVersionRecord::versionText(application.version())));
        // Every entry of filters 1 and 2 gets a "use" line, with its name padded to 20 columns.
        for (int filter : {1, 2}) {
            const int n = YemraVersionHandler::count(filter);
            for (int i = 0; i < n; ++i) {
                const CYemraVersionEntry module = YemraVersionHandler::entry(i, filter);
                addMessage(QStringLiteral("%1 use %2: %3 v%4")
                               .arg(stamp, kindLabel(module.kind(), false),
                                    module.name().leftJustified(20, QLatin1Char(' ')),
                                    YVersionRecord::versionText(module.version())));
            }
        }
        addMessage(QLatin1String(""));
        if (queuedFor)
            *queuedFor = file;
    }
    // Flushed after the write lock is released, since flush reads through getters that take the
    // read lock and takes the file mutex.
    return flush();
}

bool CLog::fromSettings(QSettings *settings, bool fillIn)
{
    if (!settings)
        return false;
    return guarded(
        false,
        [&] {
            const QString path =
                readKey(settings, fillIn, QStringLiteral("Path"), QString(), QDir::toNativeSeparators(QDir::tempPath()))
                    .toString();
            const QString fileFormat = readKey(settings, fillIn, QStringLiteral("FilenameFormat"),
                                               QStringLiteral("FileFormat"), QLatin1String(defaultFileNameFormat))
                                           .toString();
            const QString dateFormat = readKey(settings, fillIn, QStringLiteral("DateTimeFormat"),
                                               QStringLiteral("DateFormat"), QLatin1String(defaultDateTimeFormat))
                                           .toString();
            // An old Level key held the mask as a number. It is converted to 16 base-4 digits
            // before being stored under the new key.
            const QString levelText = readKey(settings, fillIn, QStringLiteral("FilteringLevel"),
                                              QStringLiteral("Level"), QStringLiteral("3333333333333333"),
                                              [](const QVariant &old) { return QVariant(base4(old.toUInt())); })
                                          .toString();
            const uint encoding =
                readKey(settings, fillIn, QStringLiteral("Encoding"), QStringLiteral("TextFormat"), 1u).toUInt();
            const bool delayed = readFlag(settings, fillIn, QStringLiteral("DelayedWrite"), true);
            const bool startup = readFlag(settings, fillIn, QStringLiteral("LogStartupInfo"), true);
            const bool threadIds = readFlag(settings, fillIn, QStringLiteral("LogThreadID"), true);

            bool ok = false;
            // The text is parsed as base 4. Unreadable text, such as one holding the digit 4,
            // gives threshold 3 for every type so all lines pass, and a warning is logged once the
            // settings apply.
            quint32 mask = levelText.toUInt(&ok, 4);
            if (!ok)
                mask = 0xFFFFFFFF;
            // The path and file name format are set before fallBackWhenUnwritable, so it checks
            // the file these settings name.
            setPath(path);
            setFileNameFormat(fileFormat);
            setDateTimeFormat(dateFormat);
            setLevel(mask);
            // Encodings above 2 become 3, which setTextFormat refuses, so the earlier format
            // stays.
            setTextFormat(Format(encoding > 2 ? 3 : encoding));
            setDelayedWrite(delayed);
            enableStartupInfo(startup);
            enableThreadIDLogging(threadIds);
            fallBackWhenUnwritable(*this);
            if (!ok)
                log(System, Warn,
                    QStringLiteral("Logging/FilteringLevel=%1 is unreadable, %2 is used").arg(levelText, base4(mask)));
            return true;
        },
        [] { return QStringLiteral("fromSettings()"); });
}

// Writes the current state under the new keys only, leaving any old keys as found. Path is stored
// in its / form, as path() returns it.
bool CLog::toSettings(QSettings *settings)
{
    if (!settings)
        return false;
    return guarded(
        false,
        [&] {
            settings->setValue(QStringLiteral("Path"), path());
            settings->setValue(QStringLiteral("FilenameFormat"), fileNameFormat());
            settings->setValue(QStringLiteral("Encoding"), uint(textFormat()));
            settings->setValue(QStringLiteral("DateTimeFormat"), dateTimeFormat());
            settings->setValue(QStringLiteral("FilteringLevel"), base4(level()));
            settings->setValue(QStringLiteral("DelayedWrite"), yesNoText(delayedWrite()));
            settings->setValue(QStringLiteral("LogStartupInfo"), yesNoText(startupInfoEnabled()));
            settings->setValue(QStringLiteral("LogThreadID"), yesNoText(threadIDLoggingEnabled()));
            return true;
        },
        [] { return QStringLiteral("toSettings()"); });
}

bool CLog::slotLog(const QString &message)
{
    return log(message);
}

bool CLog::slotLog(CLog::Type type, CLog::Level level, const QString &message)
{
    return log(type, level, message);
}

// For connections carrying plain ints. Out-of-range values are refused later by passes().
bool CLog::slotLog(int type, int level, const QString &message)
{
    return log(Type(type), Level(level), message);
}

void CLog::release()
{
    guarded(
        false,
        [&] {
            QLogThread *thread = nullptr;
            {
                QWriteLocker locker(&m_lock);
                thread = m_thread;
                // m_thread is cleared under the lock so no other call reaches the thread. Deleting
                // it outside the lock lets the writer take the lock while it finishes.
                m_thread = nullptr;
            }
            // Stopping the thread writes what it holds and switches to synchronous writing.
            delete thread;
            // Later flushes write synchronously, since no writer will run again.
            setDelayedWrite(false);
            if (isLogging() && startupInfoLogged())
                enqueue(QStringLiteral("%1 STOP  logging\n").arg(timeStamp()));
            // Lines queued while logging was on are written even when it is off now.
            if (!path().isEmpty())
                flush();
            // Waits at most a second for the lock, so this step can't block for long. Clearing the
            // path stops any further logging.
            if (m_lock.tryLockForWrite(1000)) {
                m_path.clear();
                m_queue.clear();
                m_lock.unlock();
            }
            return true;
        },
        [] { return QStringLiteral("release()"); });
}

namespace {
// Registers CLog's meta-object with the version handler during static initialization, with kind 0,
// the name "YemraLog" and the build's date and time.
[[maybe_unused]] const bool registered =
    YemraVersionHandler::registerPending(&CLog::staticMetaObject, 0, "YemraLog", __DATE__ " " __TIME__);
}
