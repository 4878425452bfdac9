#ifndef YCONFIGHANDLER_H
#define YCONFIGHANDLER_H

#include "YDisplayConfig.h"

#include <QObject>
#include <QString>

class QXmlStreamReader;
class QXmlStreamWriter;

// Turns a layout file into a layout and a layout into a file. A short-lived
// object: construct it, call one operation, read the result or errorString().
// Saving goes through a temporary file that replaces the old one only once
// everything was written, so a failed save never damages the previous layout.
class YConfigHandler : public QObject
{
    Q_OBJECT

public:
    explicit YConfigHandler(const YDisplayConfig &config = YDisplayConfig(), QObject *parent = nullptr);

    // A missing file is an empty layout, not an error.
    bool load(const QString &path);
    bool save(const QString &path, bool overwrite);

    const YDisplayConfig &config() const { return m_config; }
    QString errorString() const { return m_errorString; }

    bool readDocument(QXmlStreamReader &reader);
    bool writeDocument(QXmlStreamWriter &writer);

private:
    QString m_errorString;
    YDisplayConfig m_config;
};

#endif
