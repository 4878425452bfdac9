#include "YWatchedSource.h"

#include "GLog.h"
#include "YDHelper.h"
#include "YDataFetcher.h"
#include "YFSWatcher.h"
#include "YImageConfig.h"
#include "YLayoutFiles.h"

#include <QFileInfo>
#include <QTimer>

#include <climits>

YWatchedSource::YWatchedSource(YFSWatcher &watcher, YDataFetcher &fetcher, Delivery delivery,
                               const QString &fileText, const QString &referenceText,
                               const QString &referenceError, std::function<QString()> prefix, QObject *parent)
    : QObject(parent),
      m_watcher(watcher),
      m_fetcher(fetcher),
      m_delivery(delivery),
      m_fileText(fileText),
      m_referenceText(referenceText),
      m_referenceError(referenceError),
      m_prefix(std::move(prefix))
{
}

void YWatchedSource::setSource(Kind kind, const QString &name)
{
    const QString path = YLayoutFiles::locate(name);
    switch (kind) {
    case Direct:
        // The reference is no longer followed; the file it named stays
        // shown when it is the one given now.
        if (!m_reference.isEmpty())
            YDHelper::switchWatchedFile(m_watcher, m_reference, QString(), m_referenceText, logPrefix());
        m_referenceDue = false;
        setFile(path);
        break;
    case Reference:
        setReference(path);
        break;
    default:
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
    const QString file = m_file;
    const bool fileDue = m_fileDue;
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
    return !m_file.isEmpty() && YDHelper::samePath(path, m_file);
}

bool YWatchedSource::isReference(const QString &path) const
{
    return !m_reference.isEmpty() && YDHelper::samePath(path, m_reference);
}

bool YWatchedSource::present(const QString &path)
{
    const bool file = isFile(path);
    if (!file && !isReference(path))
        return false;
    if (!m_active)
        (file ? m_fileDue : m_referenceDue) = true;
    else if (file)
        fetchFile();
    else
        fetchReference();
    return true;
}

bool YWatchedSource::removed(const QString &path)
{
    // The paths stay watched, so that a file that comes back is shown again.
    if (isReference(path)) {
        m_referenceDue = false;
        setFile(QString());
        return true;
    }
    if (isFile(path)) {
        m_fileDue = false;
        if (m_delivery == Contents)
            emit cleared();
        return true;
    }
    return false;
}

bool YWatchedSource::dataRead(const QString &path, const QByteArray &data)
{
    if (m_delivery == Contents && isFile(path)) {
        m_retries.remove(YFSWatcher::key(path));
        emit loaded(m_file, data);
        return true;
    }
    if (isReference(path)) {
        m_retries.remove(YFSWatcher::key(path));
        takeReference(data);
        return true;
    }
    return false;
}

bool YWatchedSource::dataError(const QString &path, const QString &)
{
    if (m_delivery == Contents && isFile(path)) {
        emit cleared();
        retry(m_file);
        return true;
    }
    if (isReference(path)) {
        const QString reference = m_reference;
        takeReference(QByteArray());
        retry(reference);
        return true;
    }
    return false;
}

void YWatchedSource::setFile(const QString &path)
{
    if (!YDHelper::switchWatchedFile(m_watcher, m_file, path, m_fileText, logPrefix()))
        return;
    m_fileDue = false;
    if (path.isEmpty())
        emit cleared();
    else
        fetchFile();
}

void YWatchedSource::setReference(const QString &path)
{
    if (!YDHelper::switchWatchedFile(m_watcher, m_reference, path, m_referenceText,
                                     logPrefix()))
        return;
    m_referenceDue = false;
    if (path.isEmpty())
        takeReference(QByteArray());
    else
        fetchReference();
}

void YWatchedSource::takeReference(const QByteArray &data)
{
    QString file;
    QString error;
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
    if (key.isEmpty() || m_retries.contains(key))
        return;
    // The watcher reports a missing local file when it appears; a URL that
    // failed may answer the same headers when it works again.
    if (!YFSWatcher::isUrl(key) && !QFileInfo::exists(key))
        return;
    m_retries.insert(key);
    unsigned int interval = YFSWatcher::isUrl(key) ? m_watcher.remoteInterval() : m_watcher.localInterval();
    // Without local polling a failed read is tried again once a second.
    if (interval == 0)
        interval = 1000;
    QTimer::singleShot(int(qMin(interval, unsigned(INT_MAX))), this, [this, path, key] {
        if (!m_retries.remove(key) || !m_watcher.contains(path))
            return;
        present(path);
    });
}
