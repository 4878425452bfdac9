/*
 * Resolves what a state or window shows, either a file named directly or the file named by a
 * reference file, and delivers it through loaded and cleared. Watcher reports arrive queued in
 * reported and removed. Fetcher results arrive in dataRead and dataError. Both are first matched
 * against m_file and m_reference, so reports for an owner's other sources are dropped. setFile and
 * setReference move the watch and start a fetch. Data of the reference goes through takeReference,
 * which turns it into a file path and calls setFile. Failed paths are kept in m_failures by
 * watcher key, and timers in retry present them again. While inactive, present only raises the due
 * flags that setActive acts on.
 */
#include "YWatchedSource.h"

#include "GLog.h"
#include "YDHelper.h"
#include "YDataFetcher.h"
#include "YFSWatcher.h"
#include "YImageConfig.h"
#include "YLayoutFiles.h"
#include "YUrl.h"

#include <QFileInfo>
#include <QTimer>

#include <climits>

YWatchedSource::YWatchedSource(YFSWatcher &watcher, YDataFetcher &fetcher, Delivery delivery, const QString &fileText,
                               const QString &referenceText, const QString &referenceError,
                               std::function<QString()> prefix, QObject *parent)
    : QObject(parent)
    , m_watcher(watcher)
    , m_fetcher(fetcher)
    , m_delivery(delivery)
    , m_fileText(fileText)
    , m_referenceText(referenceText)
    , m_referenceError(referenceError)
    , m_prefix(std::move(prefix))
    , m_addedText(QStringLiteral("detected existence of file \"%1\""))
    , m_changedText(QStringLiteral("detected change of file \"%1\""))
    , m_removedText(QStringLiteral("detected removal of file \"%1\""))
{
    // The watcher reports from its own thread.
    connect(
        &watcher, &YFSWatcher::anyAdded, this, [this](const QString &path) { reported(path, m_addedText); },
        Qt::QueuedConnection);
    connect(
        &watcher, &YFSWatcher::anyChanged, this, [this](const QString &path) { reported(path, m_changedText); },
        Qt::QueuedConnection);
    connect(&watcher, &YFSWatcher::anyRemoved, this, &YWatchedSource::removed, Qt::QueuedConnection);
    connect(&fetcher, &YDataFetcher::rawData, this, &YWatchedSource::dataRead);
    connect(&fetcher, &YDataFetcher::error, this, &YWatchedSource::dataError);
}

void YWatchedSource::setReportTexts(const QString &added, const QString &changed, const QString &removed)
{
    m_addedText = added;
    m_changedText = changed;
    m_removedText = removed;
}

void YWatchedSource::setSource(Kind kind, const QString &name)
{
    // The name is turned into a path through YLayoutFiles before it is compared with or stored in
    // the watched paths.
    const QString path = YLayoutFiles::locate(name);
    switch (kind) {
    case Direct:
        // The reference is no longer followed; the file it named stays
        // shown when it is the one given now.
        forgetFailure(m_reference);
        if (!m_reference.isEmpty())
            YDHelper::switchWatchedFile(m_watcher, m_reference, QString(), m_referenceText, logPrefix());
        // A reference fetch noted while hidden no longer matters once the reference is dropped.
        m_referenceDue = false;
        setFile(path);
        break;
    case Reference:
        setReference(path);
        break;
    default:
        // The reference is dropped first: its empty data clears the file through takeReference.
        // The following setFile covers a directly named file.
        setReference(QString());
        setFile(QString());
        break;
    }
}

void YWatchedSource::setSource(const YImageConfig &picture)
{
    switch (picture.type()) {
    case YImageConfig::Static:
        setSource(Direct, picture.path());
        break;
    case YImageConfig::Reference:
        setSource(Reference, picture.path());
        break;
    default:
        setSource(None, QString());
        break;
    }
}

void YWatchedSource::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (!active)
        return;
    // The file and its due flag are taken before the reference is fetched, since following the
    // reference may replace m_file. The old file is fetched only if it is still the one resolved.
    const QString file = m_file;
    const bool fileDue = m_fileDue;
    // Cleared up front, so a fetch below that is noted again starts from a clean flag.
    m_fileDue = false;
    if (m_referenceDue) {
        m_referenceDue = false;
        fetchReference();
    }
    // A reference that named another file has fetched that one already.
    if (fileDue && !m_file.isEmpty() && m_file == file)
        fetchFile();
}

QString YWatchedSource::logPrefix() const
{
    return m_prefix ? m_prefix() : QString();
}

bool YWatchedSource::isFile(const QString &path) const
{
    // An empty path never matches, so reports on no path are ignored.
    return !m_file.isEmpty() && YDHelper::samePath(path, m_file);
}

bool YWatchedSource::isReference(const QString &path) const
{
    return !m_reference.isEmpty() && YDHelper::samePath(path, m_reference);
}

void YWatchedSource::reported(const QString &path, const QString &text)
{
    if (!isFile(path) && !isReference(path))
        return;
    GLog::log(CLog::IO, CLog::Info, logPrefix() + text.arg(YUrl::forLog(path)));
    present(path);
}

void YWatchedSource::present(const QString &path)
{
    const bool file = isFile(path);
    if (!file && !isReference(path))
        return;
    // Hidden: only the matching due flag is raised, and setActive fetches later.
    if (!m_active)
        (file ? m_fileDue : m_referenceDue) = true;
    else if (file)
        fetchFile();
    else
        fetchReference();
}

void YWatchedSource::removed(const QString &path)
{
    const bool reference = isReference(path);
    const bool file = isFile(path);
    if (!file && !reference)
        return;
    GLog::log(CLog::IO, CLog::Info, logPrefix() + m_removedText.arg(YUrl::forLog(path)));
    // Gone is a result of its own: failing again once it is back is news.
    forgetFailure(path);
    // The paths stay watched, so that a file that comes back is shown again.
    if (reference) {
        // A reference that is gone names nothing, so the file is dropped through setFile, which
        // emits cleared.
        m_referenceDue = false;
        setFile(QString());
    } else {
        // A removed file must not be fetched on the next activation.
        m_fileDue = false;
        if (m_delivery == Contents)
            emit cleared();
    }
}

void YWatchedSource::dataRead(const QString &path, const QByteArray &data)
{
    // With Name delivery the file is never fetched through the fetcher, so only the reference's
    // data is taken.
    const bool file = m_delivery == Contents && isFile(path);
    if (!file && !isReference(path))
        return;
    // Removing the failure record both ends its retries and tells whether this success follows a
    // failure worth logging.
    if (m_failures.remove(YFSWatcher::key(path)))
        GLog::log(CLog::IO, CLog::Info,
                  QStringLiteral("%1Fetched %2 \"%3\" again")
                      .arg(logPrefix(), file ? m_fileText : m_referenceText, YUrl::forLog(path)));
    if (file)
        emit loaded(m_file, data);
    else
        takeReference(data);
}

void YWatchedSource::dataError(const QString &path, const QString &error, YDataFetcher::Failure failure)
{
    const bool file = m_delivery == Contents && isFile(path);
    if (!file && !isReference(path))
        return;
    // The stored path, not the reported one, gives the key, so the record matches what
    // forgetFailure and retry use.
    const QString current = file ? m_file : m_reference;
    const QString key = YFSWatcher::key(current);
    const bool failing = m_failures.contains(key);
    // operator[] creates the record on a first failure, with cleared false and no retry.
    Failure &known = m_failures[key];
    if (!failing || known.error != error) {
        // Each line of a multi-line error is logged on its own, and only when the failure is new
        // or its text changed.
        for (const QString &line : error.split(QLatin1Char('\n')))
            GLog::log(CLog::IO, CLog::Error, QStringLiteral("Error fetching \"%1\": %2").arg(YUrl::forLog(path), line));
    }
    known.error = error;
    retry(current);
    // Past the bound the owner keeps what it showed; any other failure takes
    // it away, once.
    if (failure == YDataFetcher::TooLarge || known.cleared)
        return;
    known.cleared = true;
    if (file)
        emit cleared();
    else
        takeReference(QByteArray());
}

void YWatchedSource::setFile(const QString &path)
{
    const QString old = m_file;
    // Nothing follows when the switch reports no change, so setting the same path again neither
    // refetches nor clears.
    if (!YDHelper::switchWatchedFile(m_watcher, m_file, path, m_fileText, logPrefix()))
        return;
    // The old path's failure is forgotten, so its pending retry finds no record and stops.
    forgetFailure(old);
    m_fileDue = false;
    if (path.isEmpty())
        emit cleared();
    else
        fetchFile();
}

void YWatchedSource::setReference(const QString &path)
{
    const QString old = m_reference;
    if (!YDHelper::switchWatchedFile(m_watcher, m_reference, path, m_referenceText, logPrefix()))
        return;
    forgetFailure(old);
    m_referenceDue = false;
    // An empty reference is handled as empty data, which ends in setFile with no file.
    if (path.isEmpty())
        takeReference(QByteArray());
    else
        fetchReference();
}

void YWatchedSource::takeReference(const QByteArray &data)
{
    QString file;
    QString error;
    // updateReference fills file from the reference's data. On an error the file is cleared, so an
    // unreadable reference shows nothing.
    YDHelper::updateReference(file, data, error);
    if (!error.isEmpty()) {
        GLog::log(CLog::IO, CLog::Error, m_referenceError.arg(error));
        file.clear();
    }
    setFile(file);
}

void YWatchedSource::fetchFile()
{
    if (m_delivery == Contents)
        m_fetcher.fetch(m_file);
    else
        emit loaded(m_file, QByteArray());
}

void YWatchedSource::fetchReference()
{
    m_fetcher.fetch(m_reference);
}

void YWatchedSource::retry(const QString &path)
{
    const QString key = YFSWatcher::key(path);
    Failure &failure = m_failures[key];
    // A change fetched while a retry was on its way failed too: the retry stays.
    if (failure.retry)
        return;
    // The watcher reports a missing local file when it appears; a URL that
    // failed may answer the same headers when it works again.
    if (!YFSWatcher::isUrl(key) && !QFileInfo::exists(key))
        return;
    // The interval is used as milliseconds. It is capped at INT_MAX / 20 so that the largest wait,
    // 20 times the first, still fits in an int.
    unsigned int first = m_watcher.localInterval();
    // Without local polling a failed read is first tried again after a second.
    if (first == 0)
        first = 1000;
    const int firstMs = int(qMin(first, unsigned(INT_MAX / 20)));
    // With a 1000 ms first wait: 1000, 2000, 4000, 8000, 16000, then 2 × min(16000, 10000) =
    // 20000, and 20000 from then on.
    failure.delayMs = failure.delayMs ? 2 * qMin(failure.delayMs, 10 * firstMs) : firstMs;
    // Each retry gets a new number. The timer acts only if the record still holds that number, so
    // a forgotten failure or a later success cancels it.
    failure.retry = ++m_retries;
    QTimer::singleShot(failure.delayMs, this, [this, path, key, retry = failure.retry] {
        const auto failure = m_failures.find(key);
        if (failure == m_failures.end() || failure->retry != retry)
            return;
        // The mark is cleared before present, so a fetch that fails again can schedule the next
        // retry.
        failure->retry = 0;
        present(path);
    });
}

void YWatchedSource::forgetFailure(const QString &path)
{
    if (!path.isEmpty())
        m_failures.remove(YFSWatcher::key(path));
}
