#include "YTextControl.h"

#include "GLog.h"
#include "YDHelper.h"

void YTextControl::setTextSources()
{
    switch (m_textConfig.type()) {
    case YTextConfig::File:
        setTextReference(QString());
        setTextFile(m_textConfig.url());
        break;
    case YTextConfig::Reference:
        setTextReference(m_textConfig.url());
        break;
    default:
        setTextReference(QString());
        setTextFile(QString());
        break;
    }
}

void YTextControl::setTextFile(const QString &path)
{
    if (!YDHelper::switchWatchedFile(watcher(), m_textFile, path, QStringLiteral("text file"), logPrefix()))
        return;
    if (path.isEmpty())
        takeFetchedText(QString());
    else
        fetcher().fetch(path);
}

void YTextControl::setTextReference(const QString &path)
{
    if (!YDHelper::switchWatchedFile(watcher(), m_textReference, path, QStringLiteral("text reference file"),
                                     logPrefix()))
        return;
    if (path.isEmpty())
        takeTextReference(QByteArray());
    else
        fetcher().fetch(path);
}

void YTextControl::takeTextReference(const QByteArray &data)
{
    QString file;
    QString error;
    YDHelper::updateReference(file, data, error);
    if (!error.isEmpty()) {
        GLog::log(CLog::IO, CLog::Error, QStringLiteral("Error fetching text reference file: %1").arg(error));
        file.clear();
    }
    setTextFile(file);
}

void YTextControl::takeFetchedText(const QString &text)
{
    m_lastFetched = text;
    if (m_lastFetched != m_textInUse)
        update();
}

void YTextControl::refetchText(const QString &path)
{
    if (YDHelper::samePath(path, m_textFile))
        fetcher().fetch(m_textFile);
    else if (YDHelper::samePath(path, m_textReference))
        fetcher().fetch(m_textReference);
}

void YTextControl::filePresent(const QString &strPath)
{
    YVirtualControl::filePresent(strPath);
    refetchText(strPath);
}

void YTextControl::fileChanged(const QString &strPath)
{
    YVirtualControl::fileChanged(strPath);
    refetchText(strPath);
}

void YTextControl::fileRemoved(const QString &strPath)
{
    YVirtualControl::fileRemoved(strPath);
    if (YDHelper::samePath(strPath, m_textReference))
        setTextFile(QString());
    else if (YDHelper::samePath(strPath, m_textFile))
        takeFetchedText(QString());
}

void YTextControl::dataError(const QString &strPath, const QString &strError)
{
    YVirtualControl::dataError(strPath, strError);
    if (YDHelper::samePath(strPath, m_textFile)) {
        takeFetchedText(QString());
        retryFetch(m_textFile);
    } else if (YDHelper::samePath(strPath, m_textReference)) {
        setTextFile(QString());
        retryFetch(m_textReference);
    }
}

void YTextControl::dataRead(const QString &strPath, const QByteArray &data)
{
    YVirtualControl::dataRead(strPath, data);
    if (YDHelper::samePath(strPath, m_textFile)) {
        QString text;
        QString error;
        YDHelper::updateText(text, data, error);
        if (!error.isEmpty())
            GLog::log(CLog::IO, CLog::Error, QStringLiteral("Error fetching text file: %1").arg(error));
        takeFetchedText(text);
    } else if (YDHelper::samePath(strPath, m_textReference)) {
        takeTextReference(data);
    }
}
