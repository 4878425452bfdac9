#ifndef APPTESTSUPPORT_H
#define APPTESTSUPPORT_H

#include "GLog.h"
#include "YBackgroundConfig.h"
#include "YPrompter.h"
#include "YStateDialogs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>

// The log written synchronously into a folder of its own; take() hands out
// the messages logged since the last call, as "(category-level) message".
class AppTestLog
{
public:
    AppTestLog()
    {
        GLog::setPath(m_dir.path());
        GLog::setDelayedWrite(false);
        GLog::setTextFormat(CLog::UTF8);
        GLog::enableThreadIDLogging(false);
        GLog::setLevel(0xffffffffu);
    }

    QStringList take()
    {
        QStringList all;
        for (const QFileInfo &info : QDir(m_dir.path()).entryInfoList(QDir::Files, QDir::Name)) {
            QFile file(info.filePath());
            if (file.open(QIODevice::ReadOnly))
                all += QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        }
        QStringList lines;
        static const QRegularExpression line(QStringLiteral("\\((\\w+-\\d)\\) (.*)$"));
        for (int i = m_seen; i < all.size(); ++i) {
            const QRegularExpressionMatch match = line.match(all.at(i));
            if (match.hasMatch())
                lines << QStringLiteral("(%1) %2").arg(match.captured(1), match.captured(2));
        }
        m_seen = all.size();
        return lines;
    }

    // The messages since the last call that contain the text.
    QStringList take(const QString &containing) { return take().filter(containing); }

private:
    QTemporaryDir m_dir;
    int m_seen = 0;
};

// Answers every box and input dialog from a script and records what was asked.
class ScriptedPrompter : public YPrompter
{
public:
    ScriptedPrompter() { YPrompter::setInstance(this); }
    ~ScriptedPrompter() override { YPrompter::setInstance(nullptr); }

    QStringList asked;
    QStringList texts;

    QMessageBox::StandardButton critical(QWidget *, const QString &title, const QString &text,
                                         QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        asked << QStringLiteral("critical: ") + title + QStringLiteral(" / ") + text;
        return QMessageBox::Close;
    }
    QMessageBox::StandardButton information(QWidget *, const QString &title, const QString &text,
                                            QMessageBox::StandardButtons, QMessageBox::StandardButton) override
    {
        asked << QStringLiteral("information: ") + title + QStringLiteral(" / ") + text;
        return QMessageBox::Ok;
    }
    QString getText(QWidget *, const QString &title, const QString &label, QLineEdit::EchoMode mode,
                    const QString &, bool *ok) override
    {
        asked << QStringLiteral("getText: %1 / %2 / %3").arg(title, label).arg(int(mode));
        if (ok)
            *ok = !texts.isEmpty();
        return texts.isEmpty() ? QString() : texts.takeFirst();
    }
};

// Accepts the background dialog with the background it is given.
class BackgroundDialogs : public YStateDialogs
{
public:
    explicit BackgroundDialogs(const YBackgroundConfig &result) : m_result(result) { setInstance(this); }
    ~BackgroundDialogs() override { setInstance(nullptr); }

    int calls = 0;
    bool editBackground(YBackgroundConfig &background, QWidget *, bool, bool, bool) override
    {
        ++calls;
        background = m_result;
        return true;
    }

private:
    YBackgroundConfig m_result;
};

#endif
