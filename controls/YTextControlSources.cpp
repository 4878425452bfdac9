/*
 * Ties the text state to its watched source. The text configuration's type chooses a direct file,
 * a reference file or no source. Loaded data is decoded into text; a cleared source gives an empty
 * text. The result is stored as the last fetched text, and a repaint is requested so that the next
 * updateText takes it into use.
 */
#include "YTextControl.h"

#include "GLog.h"
#include "YDHelper.h"

void YTextControl::connectTextSource()
{
    connect(&m_textSource, &YWatchedSource::loaded, this, [this](const QString &, const QByteArray &data) {
        QString text;
        QString error;
        YDHelper::updateText(text, data, error);
        // The error is logged, but whatever text the helper left is taken all the same.
        if (!error.isEmpty())
            GLog::log(CLog::IO, CLog::Error, QStringLiteral("Error fetching text file: %1").arg(error));
        takeFetchedText(text);
    });
    connect(&m_textSource, &YWatchedSource::cleared, this, [this] { takeFetchedText(QString()); });
    // Hidden: the text is fetched once now, its changes when the state shows.
    m_textSource.setActive(false);
}

void YTextControl::setTextSources()
{
    // Static text and every other type set no source, so nothing is watched for them.
    switch (m_textConfig.type()) {
    case YTextConfig::File:
        m_textSource.setSource(YWatchedSource::Direct, m_textConfig.url());
        break;
    case YTextConfig::Reference:
        m_textSource.setSource(YWatchedSource::Reference, m_textConfig.url());
        break;
    default:
        m_textSource.setSource(YWatchedSource::None, QString());
        break;
    }
}

void YTextControl::takeFetchedText(const QString &text)
{
    m_lastFetched = text;
    // A repaint is asked for only when the new text differs from the one in use, so an unchanged
    // reload costs nothing.
    if (m_lastFetched != m_textInUse)
        update();
}
