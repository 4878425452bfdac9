#include "YQuitSignals.h"

#include "GLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};

// [0] is written by the handler, [1] read by the event loop.
int s_pair[2] = {-1, -1};

void handleSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pair already holds a quit; nothing more is needed.
    [[maybe_unused]] const ssize_t written = ::write(s_pair[0], &number, 1);
    errno = saved;
}

QString signalName(int signal)
{
    switch (signal) {
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QString::number(signal);
    }
}

bool makePair()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, s_pair) == 0)
        return true;
    s_pair[0] = s_pair[1] = -1;
    return false;
}

void setAction(void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : quitSignals)
        ::sigaction(signal, &action, nullptr);
}

} // namespace

YQuitSignals::YQuitSignals(QObject *parent)
    : QObject(parent)
{
    if (s_pair[0] >= 0 || !makePair()) {
        GLog::log(CLog::System, CLog::Error,
                  QStringLiteral("Cannot catch SIGTERM, SIGINT and SIGHUP: %1")
                      .arg(QString::fromLocal8Bit(s_pair[0] >= 0 ? "already caught" : std::strerror(errno))));
        return;
    }
    m_notifier = new QSocketNotifier(s_pair[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &YQuitSignals::readSignals);
    setAction(handleSignal);
}

YQuitSignals::~YQuitSignals()
{
    if (!m_notifier)
        return;
    // The program is on its way out: another signal must not cut its log short.
    setAction(SIG_IGN);
    delete m_notifier;
    ::close(s_pair[0]);
    ::close(s_pair[1]);
    s_pair[0] = s_pair[1] = -1;
}

void YQuitSignals::readSignals()
{
    unsigned char numbers[16];
    const ssize_t count = ::read(s_pair[1], numbers, sizeof numbers);
    if (count <= 0)
        return;
    for (ssize_t i = 0; i < count; ++i) {
        GLog::log(CLog::System, CLog::Info, QStringLiteral("%1 received: quitting").arg(signalName(numbers[i])));
        emit received(numbers[i]);
    }
    // The same event the session manager's "die" sends: the windows close
    // without asking and the application leaves its event loop.
    if (QCoreApplication *application = QCoreApplication::instance()) {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(application, &quit);
    }
}
