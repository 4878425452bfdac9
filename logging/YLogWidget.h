#ifndef YLOGWIDGET_H
#define YLOGWIDGET_H

#include "CLog.h"

#include <QDir>
#include <QIcon>
#include <QList>
#include <QWidget>

class QComboBox;
class Ui_YLogWidgetForm;

// Edits the settings of a log: folder, file-name mask, encoding, start-up
// information, delayed write, thread ids, date-time format and the level
// mask, with one combo box per category and a global one. The settings are
// copied from a log into the form and back; edits are reported through the
// signals as they are made.
class YLogWidget : public QWidget
{
    Q_OBJECT
    Q_CLASSINFO("Version", "3.0.2")
    Q_PROPERTY(QString filePath READ filePath WRITE setPath)
    Q_PROPERTY(QString fileNameFormat READ fileNameFormat WRITE setFileFormat)
    Q_PROPERTY(CLog::Format fileEncoding READ fileEncoding WRITE setEncoding)
    Q_PROPERTY(bool asyncWrite READ asyncWrite WRITE setDelayedWrite)
    Q_PROPERTY(bool logAppInfo READ logAppInfo WRITE setLogInfo)
    Q_PROPERTY(bool logThread READ logThread WRITE setLogThreadID)
    Q_PROPERTY(QString logDateFormat READ logDateFormat WRITE setDateFormat)
    Q_PROPERTY(quint32 logLevel READ logLevel WRITE setFilter)
    Q_PROPERTY(bool advancedSettings READ advancedSettings WRITE setAdvanced)
    Q_PROPERTY(QString advancedButtonOnText READ advancedButtonOnText WRITE setAdvancedButtonOnText)
    Q_PROPERTY(QString advancedButtonOffText READ advancedButtonOffText WRITE setAdvancedButtonOffText)
    Q_PROPERTY(QIcon advancedButtonOnIcon READ advancedButtonOnIcon WRITE setAdvancedButtonOnIcon)
    Q_PROPERTY(QIcon advancedButtonOffIcon READ advancedButtonOffIcon WRITE setAdvancedButtonOffIcon)
    Q_PROPERTY(QString browseButtonText READ browseButtonText WRITE setBrowseButtonText)
    Q_PROPERTY(QIcon browseButtonIcon READ browseButtonIcon WRITE setBrowseButtonIcon)

public:
    // The defaults are the starting values of a form built without arguments
    // (as a form that holds this widget builds it).
    explicit YLogWidget(QWidget *parent = nullptr, const QDir &folder = QDir::temp(),
                        const QString &fileNameMask = QStringLiteral("yyyy'_'MM'_'dd"), quint32 level = 0x55555555,
                        CLog::Format encoding = CLog::UTF8,
                        const QString &dateFormat = QStringLiteral("dd'/'MM'/'yyyy' 'hh':'mm':'ss'.'zzz"),
                        bool logAppInfo = true, bool delayedWrite = true, bool advanced = false);
    ~YLogWidget() override;

    QSize sizeHint() const override;

    QString filePath() const;
    QString fileNameFormat() const;
    CLog::Format fileEncoding() const;
    bool asyncWrite() const;
    bool logAppInfo() const;
    bool logThread() const;
    QString logDateFormat() const;
    quint32 logLevel() const { return m_filter; }
    bool advancedSettings() const;
    QString advancedButtonOnText() const { return m_onText; }
    QString advancedButtonOffText() const { return m_offText; }
    QIcon advancedButtonOnIcon() const { return m_onIcon; }
    QIcon advancedButtonOffIcon() const { return m_offIcon; }
    QString browseButtonText() const;
    QIcon browseButtonIcon() const;
    void setAdvancedButtonOnText(const QString &text);
    void setAdvancedButtonOffText(const QString &text);
    void setAdvancedButtonOnIcon(const QIcon &icon);
    void setAdvancedButtonOffIcon(const QIcon &icon);
    void setBrowseButtonText(const QString &text);
    void setBrowseButtonIcon(const QIcon &icon);

    // Null means the process-wide log. Reading emits none of the widget's
    // signals; writing returns the result of the last setting taken.
    void readFromLog(CLog *log = nullptr);
    bool writeToLog(CLog *log = nullptr) const;

signals:
    void pathChanged(const QString &strPath);
    void fileFormatChanged(const QString &strFormat);
    void encodingChanged(CLog::Format nFormat);
    void delayedWriteChanged(bool bYes);
    void logInfoChanged(bool bYes);
    void dateFormatChanged(const QString &strFormat);
    void filterChanged(quint32 dwLevel);
    void showAdvanced(bool bOn);
    void levelChanged(CLog::Type nType, CLog::Level nLevel);
    void externalBrowse(const QString &strCurrentPath);

public slots:
    void setPath(const QString &path);
    void setFileFormat(const QString &format);
    void setEncoding(CLog::Format format);
    void setDelayedWrite(bool delayed);
    void setLogInfo(bool log);
    void setLogThreadID(bool log);
    void setDateFormat(const QString &format);
    void setFilter(quint32 mask);
    void setAdvanced(bool on);
    void setLevel(CLog::Type type, CLog::Level level);
    // True: the owner browses for the folder when it receives externalBrowse.
    void setExternalBrowse(bool bDefault = false);

private slots:
    void browseForFolder();
    void externalBrowse();
    void comboChanged(int index);
    void globalComboChanged(int index);
    void encodingComboChanged(int index);

private:
    void updateFilterCombos(bool silent);
    void connectBrowse();
    void disconnectBrowse();

    Ui_YLogWidgetForm *m_form;
    quint32 m_filter = 0;
    bool m_externalBrowse = false;
    QList<QComboBox *> m_combos;
    QString m_offText;
    QString m_onText;
    QIcon m_offIcon;
    QIcon m_onIcon;
};

#endif // YLOGWIDGET_H
