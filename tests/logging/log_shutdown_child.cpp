// Logs from several threads while the application quits, then exits normally.
// Usage: log_shutdown_child <log directory> <threads> <lines per thread>
#include "GLog.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <vector>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Too few arguments exit with code 2 before anything is logged.
    if (argc < 4)
        return 2;
    const int threads = QByteArray(argv[2]).toInt();
    const int lines = QByteArray(argv[3]).toInt();
    GLog::setPath(QString::fromLocal8Bit(argv[1]));
    GLog::setFileNameFormat(QStringLiteral("'shutdown.log'"));
    GLog::setTextFormat(CLog::UTF8);
    // All bits set lets every type and level through.
    GLog::setLevel(0xFFFFFFFF);

    std::vector<QThread *> workers;
    for (int t = 0; t < threads; ++t) {
        workers.push_back(QThread::create([t, lines] {
            for (int i = 0; i < lines; ++i) {
                GLog::log(CLog::User1, CLog::Info, QStringLiteral("worker %1 line %2").arg(t).arg(i));
                QThread::usleep(500);
            }
        }));
        workers.back()->start();
    }
    // The event loop quits 50 ms in. Workers pause 500 µs per line, so with enough lines they are
    // still logging while the application shuts down.
    QTimer::singleShot(50, &app, &QCoreApplication::quit);
    const int result = app.exec();
    // Threads are joined only after exec returns, so logging goes on past quit; each thread is
    // deleted only after wait.
    for (QThread *worker : workers) {
        worker->wait();
        delete worker;
    }
    return result;
}
