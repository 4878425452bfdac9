#include "YVideoControl.h"

#include "GLog.h"
#include "YDialogBracket.h"
#include "YMediaBusDrain.h"
#include "YStateDialogs.h"
#include "YStateHost.h"
#include "YUrl.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

#include <phonon/MediaObject>
#include <phonon/MediaSource>
#include <phonon/Path>
#include <phonon/VideoWidget>

void YVideoControl::chooseBackendMode()
{
    static const char mode[] = "PHONON_GST_VIDEOMODE";
    if (!qEnvironmentVariableIsSet(mode))
        qputenv(mode, "software");
}

YVideoControl::YVideoControl(const YBackgroundConfig &defaultBackground, const YStateConfig &state, YStateHost *parent)
    : YVirtualControl(defaultBackground, state, parent)
{
    connect(&m_videoSource, &YWatchedSource::loaded, this, &YVideoControl::videoLoaded);
    connect(&m_videoSource, &YWatchedSource::cleared, this, &YVideoControl::stopVideo);
    m_videoSource.setActive(false);
    applyVideoConfig(stateConfig().video());
}

YVideoControl::~YVideoControl()
{
    // The media objects go with the children, after this part is gone; their
    // last signals must not reach it.
    for (Phonon::MediaObject *media : findChildren<Phonon::MediaObject *>(QString(), Qt::FindDirectChildrenOnly))
        media->disconnect(this);
}

void YVideoControl::applyVideoConfig(const YVideoConfig &video)
{
    stopVideo();
    m_holdPlayback = true;
    switch (video.type()) {
    case YVideoConfig::Static:
        m_videoSource.setSource(YWatchedSource::Direct, video.url());
        break;
    case YVideoConfig::Reference:
        m_videoSource.setSource(YWatchedSource::Reference, video.url());
        break;
    default:
        m_videoSource.setSource(YWatchedSource::None, QString());
        break;
    }
    m_holdPlayback = false;
    // Applying a configuration starts the video at once, shown or not, also
    // when the file it names is unchanged.
    startVideo();
}

void YVideoControl::videoLoaded()
{
    if (m_holdPlayback || !isActive()) {
        m_videoDue = true;
        return;
    }
    stopVideo();
    startVideo();
}

void YVideoControl::startVideo()
{
    m_videoDue = false;
    const YVideoConfig &video = stateConfig().video();
    // A count of 1 plays once, n plays n times, 0 gives -1: without end.
    m_loopsLeft = video.loop() - 1;
    if (m_playing && m_mediaObject) {
        // Showing the state plays its video from the beginning, with all its
        // repetitions.
        m_mediaObject->seek(0);
        m_mediaObject->play();
        return;
    }
    openMedia();
}

bool YVideoControl::openMedia()
{
    const YVideoConfig &video = stateConfig().video();
    const QString &file = m_videoSource.file();
    if (file.isEmpty())
        return false;
    const bool url = YFSWatcher::isUrl(file);
    // The backend reports nothing for a missing file; the watcher starts the
    // video once the file exists.
    if (!url && !QFileInfo::exists(file)) {
        logState(CLog::Display, CLog::Warn, QStringLiteral("Video file \"%1\" not found").arg(file));
        return false;
    }

    // Before the first pipeline exists, so that none of its messages piles up.
    YMediaBusDrain::install();
    m_playing = true;
    m_mediaRounds = 0;
    m_videoWidget = new Phonon::VideoWidget(this);
    m_mediaObject = new Phonon::MediaObject(this);
    m_videoWidgets.insert(m_mediaObject, m_videoWidget);

    const Phonon::Path path = Phonon::createPath(m_mediaObject, m_videoWidget);
    if (!path.isValid())
        GLog::log(CLog::Interface, CLog::Error, QStringLiteral("YVideoControl internal error: Phonon path invalid!"));

    m_videoWidget->hide();
    m_videoWidget->setFullScreen(false);
    m_videoWidget->setBackgroundRole(QPalette::Window);
    m_videoWidget->setForegroundRole(QPalette::Window);
    QPalette palette = m_videoWidget->palette();
    palette.setColor(QPalette::Window, Qt::transparent);
    m_videoWidget->setPalette(palette);
    m_videoWidget->setAutoFillBackground(false);
    m_videoWidget->setGeometry(innerRect());
    switch (video.aspect()) {
    case YVideoConfig::Widget:
        m_videoWidget->setAspectRatio(Phonon::VideoWidget::AspectRatioWidget);
        break;
    case YVideoConfig::Ratio4x3:
        m_videoWidget->setAspectRatio(Phonon::VideoWidget::AspectRatio4_3);
        break;
    case YVideoConfig::Ratio16x9:
        m_videoWidget->setAspectRatio(Phonon::VideoWidget::AspectRatio16_9);
        break;
    default:
        m_videoWidget->setAspectRatio(Phonon::VideoWidget::AspectRatioAuto);
        break;
    }
    m_videoWidget->setScaleMode(video.crop() ? Phonon::VideoWidget::ScaleAndCrop : Phonon::VideoWidget::FitInView);

    connect(m_mediaObject, &Phonon::MediaObject::finished, this, &YVideoControl::mediaFinished);
    connect(m_mediaObject, &Phonon::MediaObject::stateChanged, this, &YVideoControl::mediaStateChanged);
    connect(m_mediaObject, &Phonon::MediaObject::hasVideoChanged, this, &YVideoControl::mediaHasVideo);

    // A relative path is taken from the working directory, as the watcher does.
    m_mediaObject->setCurrentSource(
        Phonon::MediaSource(url ? QUrl(file) : QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath())));
    m_mediaObject->play();
    return true;
}

void YVideoControl::renewMedia()
{
    releaseMedia(m_retiredMedia);
    Phonon::MediaObject *media = m_mediaObject;
    disconnect(media, nullptr, this, nullptr);
    m_retiredMedia = media;
    m_mediaObject = nullptr;
    m_videoWidget = nullptr;
    m_playing = false;
    if (!openMedia())
        releaseMedia(media);
}

void YVideoControl::stopVideo()
{
    releaseMedia(m_retiredMedia);
    if (m_playing) {
        m_playing = false;
        if (m_videoWidget)
            m_videoWidget->hide();
        update();
    }
    if (!m_mediaObject)
        return;
    Phonon::MediaObject *media = m_mediaObject;
    Phonon::VideoWidget *widget = m_videoWidget;
    m_mediaObject = nullptr;
    m_videoWidget = nullptr;
    // Cleared first: the stop below may report its state at once, and that
    // report no longer belongs to the current playback.
    m_videoWidgets.remove(media);
    media->stop();
    media->deleteLater();
    if (widget)
        widget->deleteLater();
}

void YVideoControl::releaseMedia(Phonon::MediaObject *media)
{
    if (!media)
        return;
    if (media == m_mediaObject) {
        if (m_videoWidget)
            m_videoWidget->hide();
        m_playing = false;
        m_mediaObject = nullptr;
        m_videoWidget = nullptr;
        releaseMedia(m_retiredMedia);
    }
    if (media == m_retiredMedia)
        m_retiredMedia = nullptr;
    media->stop();
    disconnect(media, nullptr, this, nullptr);
    media->deleteLater();
    if (Phonon::VideoWidget *widget = m_videoWidgets.take(media))
        widget->deleteLater();
}

Phonon::MediaObject *YVideoControl::senderMedia() const
{
    auto *media = qobject_cast<Phonon::MediaObject *>(sender());
    return media && media->parent() == this ? media : nullptr;
}

void YVideoControl::setActive(bool show, bool reset)
{
    if (isActive() == show)
        return;
    if (!show) {
        YVirtualControl::setActive(show, reset);
        stopVideo();
        m_videoSource.setActive(false);
        return;
    }
    // Changes met while hidden are taken first; then the video starts once,
    // anew when its file changed meanwhile.
    m_holdPlayback = true;
    m_videoSource.setActive(true);
    m_holdPlayback = false;
    YVirtualControl::setActive(show, reset);
    if (m_videoDue)
        stopVideo();
    startVideo();
}

void YVideoControl::updateLayout()
{
    if (m_videoWidget)
        m_videoWidget->setGeometry(innerRect());
}

void YVideoControl::resizeEvent(QResizeEvent *event)
{
    updateLayout();
    QWidget::resizeEvent(event);
}

// Each round starts when the one before has ended, on the same media object.
// A round queued ahead (enqueue on aboutToFinish) never shows with the
// GStreamer backend: the queued round's decoder receives the sink's quality
// reports of the playing round, and as the rounds switch it finds every frame
// but the last one late by those and drops them. The sink then holds that
// last frame until its time, a whole round later. Played again as it is, the
// media keeps its last frame on the screen until the next round's first one
// comes; setting its source again would blank the video in between.
void YVideoControl::mediaFinished()
{
    Phonon::MediaObject *media = senderMedia();
    if (!media)
        return;
    if (media == m_mediaObject && m_loopsLeft != 0) {
        if (m_loopsLeft > 0)
            --m_loopsLeft;
        if (++m_mediaRounds >= m_renewRounds)
            renewMedia();
        else
            media->play();
        return;
    }
    releaseMedia(media);
}

void YVideoControl::mediaHasVideo(bool hasVideo)
{
    Phonon::MediaObject *media = senderMedia();
    if (!media || media != m_mediaObject || !m_videoWidget)
        return;
    if (hasVideo) {
        m_videoWidget->show();
        releaseMedia(m_retiredMedia);
    } else {
        m_videoWidget->hide();
        update();
    }
}

QString YVideoControl::sourceName(const Phonon::MediaObject *media)
{
    const Phonon::MediaSource source = media->currentSource();
    switch (source.type()) {
    case Phonon::MediaSource::LocalFile:
        return source.fileName();
    case Phonon::MediaSource::Url:
        // Local files are played by their "file" URL.
        return source.url().isLocalFile() ? source.url().toLocalFile() : YUrl::forLog(source.url());
    default:
        return QStringLiteral("<unknown>");
    }
}

void YVideoControl::addMenuItems(QMenu *menu, bool canDelete)
{
    if (!menu)
        return;
    YVirtualControl::addMenuItems(menu, canDelete);
    menu->addSeparator();
    addMenuAction(menu, tr("Change &video", "Context menu item"), ChangeVideo);
}

bool YVideoControl::customMenuTriggered(QAction *pAction)
{
    if (!checkHost())
        return false;
    uint property = 0;
    if (!menuProperty(pAction, &property) || property != ChangeVideo)
        return YVirtualControl::customMenuTriggered(pAction);
    logState(CLog::Interface, CLog::Info, QStringLiteral("change video context menu triggered"));
    changeVideo();
    return true;
}

void YVideoControl::changeVideo()
{
    const YDialogBracket bracket(host());
    YVideoConfig edited = stateConfig().video();
    if (!YStateDialogs::instance()->editVideo(edited, this))
        return;
    if (edited != stateConfig().video()) {
        logState(CLog::Interface, CLog::Info, QStringLiteral("video changed"));
        setModified();
    }
    stateConfig().video() = edited;
    applyVideoConfig(edited);
}
