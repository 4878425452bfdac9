#ifndef YVIDEOCONTROL_H
#define YVIDEOCONTROL_H

#include "YVideoConfig.h"
#include "YVirtualControl.h"

#include <QHash>

#include <phonon/Global>

namespace Phonon {
class MediaObject;
class VideoWidget;
}

// A state that plays a video file or URL inside its inner rectangle, over
// its background. The video is named directly or by a reference file whose
// first line names it; both are watched and a change restarts the video. It
// repeats the configured number of times (0: without end), logs every
// playback state, and releases its media when playback ends or the state is
// hidden. Each playback has its own media object and video widget; they are
// always deleted later, never while one of their signals is handled.
class YVideoControl : public YVirtualControl
{
    Q_OBJECT

public:
    // What a playback state change leads to: whether and what to log, at
    // which level, and whether the playback is to be released.
    struct StateMessage
    {
        bool log = false;
        CLog::Level level = CLog::Info;
        QString text;
        bool stop = false;
    };

    YVideoControl(const YBackgroundConfig &defaultBackground, const YStateConfig &state, YStateHost *parent);
    ~YVideoControl() override;

    // The backend either lets an X video sink draw into an overlay window or
    // paints the frames into the video widget; which one it takes otherwise
    // depends on the sinks installed. An overlay shows nothing inside a window
    // with an alpha channel, which the display has for its holes, so the
    // frames are painted. The choice goes into the environment, which the
    // backend reads when it starts; one already made there is left as it is.
    // Setting the environment is not safe while other threads may read it:
    // called at the start of main, before any thread runs.
    static void chooseBackendMode();

    // The log line of a new playback state of the video named video; errors
    // release the playback only when they come from the current media.
    static StateMessage stateMessage(int state, int errorType, const QString &errorText, const QString &video,
                                     bool current);

    void setActive(bool show, bool reset) override;
    void updateLayout() override;
    // The base items, a separator and "Change &video".
    void addMenuItems(QMenu *menu, bool canDelete) override;

    // The media object and video widget of the running playback, or null.
    Phonon::MediaObject *mediaObject() const { return m_mediaObject; }
    Phonon::VideoWidget *videoWidget() const { return m_videoWidget; }
    bool isPlaying() const { return m_playing; }
    const QString &videoPath() const { return m_videoSource.file(); }
    // Media objects whose video widget is still held.
    int mediaCount() const { return m_videoWidgets.count(); }
    // Every this many rounds on one media object, the next round plays on a
    // fresh one. What the backend's pipeline gathers round by round goes only
    // with the media object: with its messages drained a few KB a round,
    // still without bound for an endless loop on one object.
    static constexpr int DefaultRenewRounds = 150;
    void setRenewRounds(int rounds) { m_renewRounds = rounds; }

public slots:
    bool customMenuTriggered(QAction *pAction) override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Marked opaque, a state shown again over the video's native windows has
    // its puts refused by the X server (BadMatch) and its frames never show.
    bool mayBeOpaque() const override { return false; }

    // Opens the video dialog on the state's video configuration.
    virtual void changeVideo();

protected slots:
    void mediaFinished();
    void mediaStateChanged(Phonon::State newState, Phonon::State oldState);
    void mediaHasVideo(bool hasVideo);

private:
    void applyVideoConfig(const YVideoConfig &video);
    // The video file is (again) there: it starts anew when the state is
    // shown; while hidden it is only noted, to start when the state shows.
    void videoLoaded();
    void startVideo();
    // A new media object and video widget on the video file; false, and
    // logged, when the file is not there.
    bool openMedia();
    // The next round plays on a fresh media object; the worn one keeps its
    // last frame shown until the fresh one has video.
    void renewMedia();
    void stopVideo();
    void releaseMedia(Phonon::MediaObject *media);
    // The sender when it is one of this widget's media objects, else null.
    Phonon::MediaObject *senderMedia() const;
    // The video's name for the log: a local file's name, a URL's text.
    static QString sourceName(const Phonon::MediaObject *media);

    Phonon::VideoWidget *m_videoWidget = nullptr;
    Phonon::MediaObject *m_mediaObject = nullptr;
    // The media object replaced by a renewal, released once its successor
    // shows video or the playback ends.
    Phonon::MediaObject *m_retiredMedia = nullptr;
    QHash<Phonon::MediaObject *, Phonon::VideoWidget *> m_videoWidgets;
    YWatchedSource m_videoSource{watcher(),
                                 fetcher(),
                                 YWatchedSource::Name,
                                 QStringLiteral("video file"),
                                 QStringLiteral("video reference file"),
                                 QStringLiteral("Error fetching video reference: %1"),
                                 [this] { return logPrefix(); }};
    // Set while a configuration is applied or the state is being shown:
    // those start the video themselves, once.
    bool m_holdPlayback = false;
    // The video file changed while the state was hidden.
    bool m_videoDue = false;
    bool m_playing = false;
    qint32 m_loopsLeft = 0;
    // Rounds ended on the current media object.
    int m_mediaRounds = 0;
    int m_renewRounds = DefaultRenewRounds;
};

#endif
