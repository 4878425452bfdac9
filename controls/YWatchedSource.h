#ifndef YWATCHEDSOURCE_H
#define YWATCHEDSOURCE_H

#include "YDataFetcher.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class YFSWatcher;
class YImageConfig;

// A file or URL that a state or the main window shows: named directly, or by
// the first line of a reference file. It watches the file (and the
// reference) with its owner's watcher and fetches it with its owner's
// fetcher, listening to both itself (an owner's other sources share them);
// it follows the reference when it changes, retries a failed fetch, and holds
// back updates while its owner is hidden. The owner takes what is resolved
// through loaded and cleared.
//
// A failed fetch is logged once and retried after the watcher's local
// interval (a second without local polling), each retry waiting twice as
// long as the one before, up to 20 times the first wait. Failing again the
// same way is not logged again; the next success is. A file or answer larger
// than the fetcher takes leaves the owner with what it showed.
class YWatchedSource : public QObject
{
    Q_OBJECT

public:
    enum Kind { None, Direct, Reference };
    // What loaded carries: the bytes of the file, or only its name for an
    // owner that opens the file itself (a removed file is then left to it).
    enum Delivery { Contents, Name };

    // The texts name the purpose in the watch log lines ("background file",
    // "background reference file") and report an unreadable reference
    // ("Error fetching background reference: %1"); prefix starts the watch
    // log lines.
    YWatchedSource(YFSWatcher &watcher, YDataFetcher &fetcher, Delivery delivery, const QString &fileText,
                   const QString &referenceText, const QString &referenceError, std::function<QString()> prefix = {},
                   QObject *parent = nullptr);

    // The log lines of the watcher's reports on this source's paths, %1 the
    // path; by default "detected existence of file \"%1\"", "detected change
    // of file \"%1\"" and "detected removal of file \"%1\"", after the prefix.
    void setReportTexts(const QString &added, const QString &changed, const QString &removed);

    // Takes a new source; what changed is fetched at once, also while held back.
    void setSource(Kind kind, const QString &path);
    // The picture of a background: a static file, a reference file or none.
    void setSource(const YImageConfig &picture);
    // While inactive, changes and retries are only noted; they are fetched
    // when it becomes active again.
    void setActive(bool active);
    bool isActive() const { return m_active; }

    // The file or URL resolved now (empty for none) and the reference followed.
    const QString &file() const { return m_file; }
    const QString &reference() const { return m_reference; }

signals:
    // The file is (again) there: its bytes, or with Name delivery only its name.
    void loaded(const QString &file, const QByteArray &data);
    // Nothing to show: no file, a removed or unreadable one.
    void cleared();

private:
    // What is known of a path whose last fetch failed.
    struct Failure
    {
        QString error;
        // Whether the owner was told it lost the file.
        bool cleared = false;
        int delayMs = 0;
        // The retry on its way, 0 for none.
        quint64 retry = 0;
    };

    // The watcher's and the fetcher's reports.
    void reported(const QString &path, const QString &text);
    void present(const QString &path);
    void removed(const QString &path);
    void dataRead(const QString &path, const QByteArray &data);
    void dataError(const QString &path, const QString &error, YDataFetcher::Failure failure);

    QString logPrefix() const;
    bool isFile(const QString &path) const;
    bool isReference(const QString &path) const;
    void setFile(const QString &path);
    void setReference(const QString &path);
    void takeReference(const QByteArray &data);
    void fetchFile();
    void fetchReference();
    void retry(const QString &path);
    // Forgets the failure of a path no longer fetched, or removed.
    void forgetFailure(const QString &path);

    YFSWatcher &m_watcher;
    YDataFetcher &m_fetcher;
    const Delivery m_delivery;
    const QString m_fileText;
    const QString m_referenceText;
    const QString m_referenceError;
    std::function<QString()> m_prefix;
    QString m_addedText;
    QString m_changedText;
    QString m_removedText;
    QString m_file;
    QString m_reference;
    bool m_active = true;
    bool m_fileDue = false;
    bool m_referenceDue = false;
    // By the watcher's key of the path.
    QHash<QString, Failure> m_failures;
    quint64 m_retries = 0;
};

#endif
