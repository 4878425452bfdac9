/*
 * Routes every Qt message by route(): what is not logged, and every fatal message, goes to the
 * handler installed before, and the rest goes to GLog::log. While no log takes lines, or this
 * thread is already inside the log, the message waits in a bounded queue that lives to the end of
 * the process. The busy case also posts one delivery to the application object's thread. Each
 * direct write drains the queue first, so waiting lines keep their order ahead of newer ones.
 */
#include "YMessageHandler.h"

#include "GLog.h"

#include <QCoreApplication>
#include <QMutex>
#include <QVector>

#include <atomic>

namespace {

struct Pending
{
    CLog::Type type;
    CLog::Level level;
    QString text;
};

// A burst of messages while the log cannot take them keeps its newest ones.
const int pendingLimit = 500;

std::atomic<QtMessageHandler> s_previous{nullptr};
// True while a queued delivery is outstanding, so a burst of busy-thread messages posts only one.
std::atomic<bool> s_deliveryPosted{false};

// Both live for the whole process: messages come until its very end.
QMutex &pendingMutex()
{
    static QMutex *mutex = new QMutex;
    return *mutex;
}

QVector<Pending> &pending()
{
    static auto *messages = new QVector<Pending>;
    return *messages;
}

bool logTakesLines()
{
    return GLog::isLogging() || CLog::isTapped();
}

void keep(const YMessageHandler::Route &route)
{
    QMutexLocker locker(&pendingMutex());
    // At the limit the oldest entry goes: the 501st waiting message drops the first and the queue
    // stays at 500.
    if (pending().size() >= pendingLimit)
        pending().removeFirst();
    pending().append({route.type, route.level, route.text});
}

void postDelivery()
{
    QCoreApplication *application = QCoreApplication::instance();
    if (!application || s_deliveryPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        application,
        [] {
            // Cleared before delivering, so a message that arrives during the delivery can post
            // the next one.
            s_deliveryPosted = false;
            YMessageHandler::deliverPending();
        },
        Qt::QueuedConnection);
}

void toPrevious(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (QtMessageHandler previous = s_previous.load())
        previous(type, context, message);
}

void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const YMessageHandler::Route route = YMessageHandler::route(type, context.category, message);
    if (!route.toLog || type == QtFatalMsg)
        toPrevious(type, context, message);
    if (!route.toLog)
        return;
    // Qt itself keeps a message that the log emits while it writes one from
    // here from coming back into this handler.
    if (CLog::isBusyInThisThread()) {
        keep(route);
        postDelivery();
        return;
    }
    if (logTakesLines()) {
        YMessageHandler::deliverPending();
        GLog::log(route.type, route.level, route.text);
    } else {
        keep(route);
    }
}

} // namespace

void YMessageHandler::install()
{
    s_previous = qInstallMessageHandler(handle);
}

YMessageHandler::Route YMessageHandler::route(QtMsgType type, const char *category, const QString &message)
{
    const QLatin1String name(category ? category : "default");
    const bool plain = name == QLatin1String("default");
    Route route;
    route.type = name.startsWith(QLatin1String("yemradisplay.")) ? CLog::System : CLog::Library;
    switch (type) {
    case QtDebugMsg:
        // Debug lines are logged only from the default category; those of named categories go to
        // the previous handler.
        route.toLog = plain;
        route.level = CLog::Info;
        break;
    case QtInfoMsg:
        route.toLog = true;
        route.level = CLog::Info;
        break;
    case QtWarningMsg:
        route.toLog = true;
        route.level = CLog::Warn;
        break;
    case QtCriticalMsg:
    case QtFatalMsg:
        route.toLog = true;
        route.level = CLog::Error;
        break;
    }
    QString text = message;
    while (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    route.text = plain ? text : name + QStringLiteral(": ") + text;
    return route;
}

void YMessageHandler::deliverPending()
{
    if (CLog::isBusyInThisThread() || !logTakesLines())
        return;
    QVector<Pending> messages;
    {
        QMutexLocker locker(&pendingMutex());
        // Swapping under the mutex and logging outside it lets a message raised during these
        // writes be queued by keep without waiting on a mutex this thread holds.
        messages.swap(pending());
    }
    for (const Pending &message : qAsConst(messages))
        GLog::log(message.type, message.level, message.text);
}
