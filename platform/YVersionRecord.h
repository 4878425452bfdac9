#ifndef YVERSIONRECORD_H
#define YVERSIONRECORD_H

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QVector>

// The version information of a file: a fixed part (numeric file version and
// file date) and string tables named after language and code page, such as
// "040904B0", with the translation list that says which table is the file's
// own. Linux files carry no such record, so forFile() makes one up from what
// is known about the file.
class YVersionRecord
{
public:
    struct Translation
    {
        quint16 language;
        quint16 codePage;
    };

    bool isNull() const;

    bool hasFixedInfo() const { return m_hasFixedInfo; }
    // Four 16-bit parts, the major number in the top bits.
    quint64 fileVersion() const { return m_fileVersion; }
    // Invalid when the record holds no file date.
    QDateTime fileDate() const { return m_fileDate; }
    void setFixedInfo(quint64 fileVersion, const QDateTime &fileDate = QDateTime());

    // False when the table has no such string.
    bool string(const QString &table, const QString &name, QString *value) const;
    void setString(const QString &table, const QString &name, const QString &value);

    QVector<Translation> translations() const { return m_translations; }
    void addTranslation(quint16 language, quint16 codePage);

    // "%04X%04X" of the language and the code page.
    static QString tableName(const Translation &translation);

    // The record the system reports for a file: the running executable has the
    // program's own, a shared object named "*.so.N[.N...]" the numbers of its
    // name, anything else (and a file that does not exist) none.
    static YVersionRecord forFile(const QString &path);

    // Up to four 16-bit parts, the first on top; missing parts are 0.
    static quint64 packVersion(const QVector<quint16> &parts);
    // "%1.%2.%3.%4", the major part first, in decimal.
    static QString versionText(quint64 version);

private:
    static YVersionRecord program();
    static YVersionRecord sharedObject(const QString &fileName);

    bool m_hasFixedInfo = false;
    quint64 m_fileVersion = 0;
    QDateTime m_fileDate;
    QMap<QString, QMap<QString, QString>> m_tables;
    QVector<Translation> m_translations;
};

#endif
