/*
 * Loads and saves the whole layout through the display config. load clears the layout, scans the
 * document for a yemra element and hands the reader to the config. save renders the document into
 * a memory buffer and only then passes the bytes to YFileWriter. Each call clears errorString
 * first, and a failure leaves its reason there.
 */
#include "YConfigHandler.h"

#include "YDebugCategories.h"
#include "YFileWriter.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

YConfigHandler::YConfigHandler(const YDisplayConfig &config, QObject *parent)
    : QObject(parent)
    , m_config(config)
{
}

bool YConfigHandler::load(const QString &path)
{
    // Cleared before the existence check, so a missing file yields an empty layout and a
    // successful result.
    m_config.clear();
    m_errorString.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return true;
    if (!info.isFile()) {
        m_errorString = tr("%1 is not a file!", "Error messages").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_errorString = file.errorString();
        return false;
    }
    QXmlStreamReader reader(&file);
    const bool result = readDocument(reader);
    reader.clear();
    file.close();
    return result;
}

bool YConfigHandler::save(const QString &path, bool overwrite)
{
    m_errorString.clear();
    const QFileInfo info(path);
    if (info.exists() && !overwrite) {
        m_errorString = tr("%1 exists and won't be overwritten!", "Error messages").arg(path);
        return false;
    }
    if (info.exists() && !info.isFile()) {
        m_errorString = tr("%1 is not a file!", "Error messages").arg(path);
        return false;
    }
    // The document is made in memory first: a text the XML writer refuses
    // then never touches the file.
    QByteArray document;
    QBuffer buffer(&document);
    buffer.open(QIODevice::WriteOnly | QIODevice::Text);
    QXmlStreamWriter writer(&buffer);
    writer.setAutoFormatting(true);
    const bool written = writeDocument(writer);
    writer.setDevice(nullptr);
    // Either the layout's save reporting failure or the writer's error flag ends the save before
    // the file is touched.
    if (!written || writer.hasError()) {
        m_errorString =
            tr("%1 was not saved: the layout holds text that cannot be written to an XML file", "Error messages")
                .arg(path);
        return false;
    }
    return YFileWriter::write(path, document, &m_errorString);
}

bool YConfigHandler::writeDocument(QXmlStreamWriter &writer)
{
    writer.writeStartDocument(QStringLiteral("1.0"));
    const bool result = m_config.save(writer);
    writer.writeEndDocument();
    return result;
}

bool YConfigHandler::readDocument(QXmlStreamReader &reader)
{
    bool found = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        // The root name is compared case-insensitively; other top-level elements are skipped with
        // a debug message, and when several yemra elements appear the last one's result decides
        // found.
        if (reader.name().toString().toLower() == QLatin1String("yemra"))
            found = m_config.read(reader);
        else
            qCDebug(layoutLog, "Skip unknown node <%s> in configuration file at line %lld",
                    qPrintable(reader.name().toString()), static_cast<long long>(reader.lineNumber()));
    }
    // A parse error takes precedence over a missing root; its message is prefixed with the
    // reader's line number and a colon.
    if (reader.hasError()) {
        m_errorString = QStringLiteral("%1: %2").arg(reader.lineNumber()).arg(reader.errorString());
        return false;
    }
    if (!found) {
        m_errorString = tr("Error in configuration file: missing required tag <yemra>", "Error messages");
        return false;
    }
    return true;
}
