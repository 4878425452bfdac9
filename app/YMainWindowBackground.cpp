#include "YMainWindow.h"

#include "GLog.h"
#include "YDHelper.h"
#include "YDisplayControl.h"
#include "YStateDialogs.h"
#include "YVirtualControl.h"
#include "YWindowBracket.h"

#include <QAction>
#include <QPainter>
#include <QPaintEvent>

namespace {
const QString PictureDescription = QStringLiteral("background file");
const QString ReferenceDescription = QStringLiteral("background reference file");
}

void YMainWindow::applyBackground(const YImageConfig &picture)
{
    switch (picture.type()) {
    case YImageConfig::Static:
        // A static picture needs no reference: stop following the old one.
        YDHelper::switchWatchedFile(m_watcher, m_backgroundReferenceFile, QString(), ReferenceDescription,
                                    QString());
        setBackgroundFile(picture.path());
        break;
    case YImageConfig::Reference:
        setBackgroundReferenceFile(picture.path());
        break;
    default:
        setBackgroundReferenceFile(QString());
        setBackgroundFile(QString());
        break;
    }
    update();
}

void YMainWindow::setBackgroundFile(const QString &path)
{
    if (!YDHelper::switchWatchedFile(m_watcher, m_backgroundFile, path, PictureDescription, QString()))
        return;
    if (!path.isEmpty()) {
        m_fetcher.fetch(path);
    } else {
        m_backgroundImage = QImage();
        ++m_backgroundSerial;
        update();
    }
}

void YMainWindow::setBackgroundReferenceFile(const QString &path)
{
    if (!YDHelper::switchWatchedFile(m_watcher, m_backgroundReferenceFile, path, ReferenceDescription, QString()))
        return;
    if (!path.isEmpty())
        m_fetcher.fetch(path);
    else
        updateBackgroundReference(QByteArray());
}

void YMainWindow::updateBackgroundReference(const QByteArray &data)
{
    QString path;
    QString error;
    YDHelper::updateReference(path, data, error);
    if (!error.isEmpty()) {
        GLog::log(CLog::IO, CLog::Error, QStringLiteral("Error fetching background reference: %1").arg(error));
        setBackgroundFile(QString());
    } else {
        setBackgroundFile(path);
    }
}

void YMainWindow::backgroundPresent(const QString &strFile)
{
    GLog::log(CLog::IO, CLog::Info, QStringLiteral("Background file now available: \"%1\"").arg(strFile));
    fetchBackgroundAgain(strFile);
}

void YMainWindow::backgroundChanged(const QString &strFile)
{
    GLog::log(CLog::IO, CLog::Info, QStringLiteral("Background file changed: \"%1\"").arg(strFile));
    fetchBackgroundAgain(strFile);
}

void YMainWindow::fetchBackgroundAgain(const QString &file)
{
    if (YDHelper::samePath(file, m_backgroundFile))
        m_fetcher.fetch(m_backgroundFile);
    else if (YDHelper::samePath(file, m_backgroundReferenceFile))
        m_fetcher.fetch(m_backgroundReferenceFile);
}

void YMainWindow::backgroundRemoved(const QString &strFile)
{
    GLog::log(CLog::IO, CLog::Info, QStringLiteral("Background file not available anymore: \"%1\"").arg(strFile));
    if (YDHelper::samePath(strFile, m_backgroundReferenceFile)) {
        setBackgroundFile(QString());
    } else if (YDHelper::samePath(strFile, m_backgroundFile)) {
        m_backgroundImage = QImage();
        ++m_backgroundSerial;
        update();
    }
}

void YMainWindow::dataRead(const QString &strFile, const QByteArray &data)
{
    if (YDHelper::samePath(strFile, m_backgroundFile)) {
        YDHelper::imageFromData(m_backgroundImage, data);
        ++m_backgroundSerial;
        update();
    } else if (YDHelper::samePath(strFile, m_backgroundReferenceFile)) {
        updateBackgroundReference(data);
    }
}

void YMainWindow::dataError(const QString &strFile, const QString &strError)
{
    for (const QString &line : strError.split(QLatin1Char('\n')))
        GLog::log(CLog::IO, CLog::Error, QStringLiteral("Error fetching \"%1\": %2").arg(strFile, line));
    if (YDHelper::samePath(strFile, m_backgroundFile)) {
        m_backgroundImage = QImage();
        ++m_backgroundSerial;
        update();
    } else if (YDHelper::samePath(strFile, m_backgroundReferenceFile)) {
        updateBackgroundReference(QByteArray());
    }
}

void YMainWindow::scaleBackground()
{
    if (m_backgroundImage.isNull()) {
        m_scaledBackground = QImage();
        m_scaledSerial = m_backgroundSerial;
        return;
    }
    const bool scaled = m_config.background().image().layout() == YImageConfig::Scaled;
    if (m_scaledSerial == m_backgroundSerial && (!scaled || m_scaledSize == size()))
        return;
    m_scaledBackground = scaled ? m_backgroundImage.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                : m_backgroundImage;
    m_scaledSerial = m_backgroundSerial;
    m_scaledSize = size();
}

QRegion YMainWindow::backgroundRegion() const
{
    QRegion region(rect());
    for (YDisplayControl *control : displayControls()) {
        YVirtualControl *state = control->currentStateControl();
        if (!state || !state->isVisible() || !state->stateConfig().hasHole())
            continue;
        QRect hole = state->innerRect();
        hole.moveTo(control->x() + (control->width() - hole.width()) / 2,
                    control->y() + (control->height() - hole.height()) / 2);
        region -= hole;
    }
    return region;
}

void YMainWindow::paintEvent(QPaintEvent *event)
{
    scaleBackground();
    QPainter painter(this);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setClipRegion(backgroundRegion(), Qt::ReplaceClip);
    YDHelper::drawImage(m_config.background(), m_scaledBackground, rect(), &painter, event, isLocked());
}

void YMainWindow::changeBackground()
{
    YWindowBracket bracket(this);
    YBackgroundConfig background = m_config.background();
    if (!YStateDialogs::instance()->editBackground(background, this, true, true, false))
        return;
    if (!(background == m_config.background())) {
        GLog::log(CLog::Interface, CLog::Info, QStringLiteral("Application background changed"));
        m_configModified = true;
    }
    m_config.setBackground(background);
    applyBackground(background.image());
}
