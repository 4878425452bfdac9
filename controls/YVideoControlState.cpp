/*
 * Turns a media object's playback state changes into log lines and, for errors of the current
 * playback, into stopping it. stateMessage maps a state, error type and error text to a
 * StateMessage without touching the widget. mediaStateChanged feeds it the values of the sending
 * media object and acts on the result.
 */
#include "YVideoControl.h"

#include "GLog.h"

#include <phonon/MediaObject>

YVideoControl::StateMessage YVideoControl::stateMessage(int state, int errorType, const QString &errorText,
                                                        const QString &video, bool current)
{
    StateMessage message;
    message.log = true;
    switch (state) {
    case Phonon::LoadingState:
        message.text = QStringLiteral("Initializing video %1").arg(video);
        break;
    case Phonon::BufferingState:
        message.text = QStringLiteral("Prebuffering video %1").arg(video);
        break;
    case Phonon::PlayingState:
        message.text = QStringLiteral("Video playback of %1 started").arg(video);
        break;
    case Phonon::PausedState:
        message.text = QStringLiteral("Video playback of %1 paused").arg(video);
        break;
    case Phonon::StoppedState:
        message.text = QStringLiteral("Video playback of %1 finished").arg(video);
        break;
    case Phonon::ErrorState:
        message.text = QStringLiteral("Video playback of %1 error: %2").arg(video, errorText);
        // In ErrorState the error type decides: NoError logs nothing, normal and fatal errors log
        // at Warn or Error and stop only when current is true, and an unknown type logs at Warn
        // without stopping.
        switch (errorType) {
        case Phonon::NoError:
            message.log = false;
            message.text.clear();
            break;
        case Phonon::NormalError:
            message.level = CLog::Warn;
            message.stop = current;
            break;
        case Phonon::FatalError:
            message.level = CLog::Error;
            message.stop = current;
            break;
        default:
            message.level = CLog::Warn;
            message.text.prepend(QStringLiteral("Unknown Phonon error state #%1: ").arg(state));
            break;
        }
        break;
    // A state outside the six known ones is still logged, at Warn, and never stops the playback.
    default:
        message.level = CLog::Warn;
        message.text = QStringLiteral("Phonon internal error: unknown state %1").arg(state);
        break;
    }
    return message;
}

void YVideoControl::mediaStateChanged(Phonon::State newState, Phonon::State oldState)
{
    Q_UNUSED(oldState)
    Phonon::MediaObject *media = senderMedia();
    // Signals from media objects no longer held by this widget are ignored.
    if (!media)
        return;
    // current compares against m_mediaObject, so a FatalError from a retired media object is
    // logged at Error while the running playback goes on.
    const StateMessage message =
        stateMessage(newState, media->errorType(), media->errorString(), sourceName(media), media == m_mediaObject);
    if (message.log)
        logState(CLog::Display, message.level, message.text);
    if (message.stop)
        stopVideo();
}
