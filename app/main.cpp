/*
 * Starts the program. Information requests in the arguments are answered and exit at once; heap
 * tuning, the message handler, the video backend and resources are set up before any application
 * object; a too-old Qt stops with a fatal error. Then the application and main window are built,
 * the event loop runs, and teardown goes in reverse order. Returns 2 on a refusal and
 * AlreadyRunningStatus when another instance runs.
 */
#include "YApplication.h"
#include "YDisplayControl.h"
#include "YHeapTuning.h"
#include "YMainWindow.h"
#include "YMessageHandler.h"
#include "YProgramInfo.h"
#include "YPrompter.h"
#include "YQtVersion.h"
#include "YQuitSignals.h"
#include "YSelectDialogs.h"
#include "YStatePreview.h"
#include "YVideoControl.h"

#include <QMessageBox>

#include <cstdio>

namespace {
void checkQtVersion(int &argc, char **argv)
{
    const QString runtime = QString::fromLatin1(qVersion());
    if (YQtVersion::sufficient(runtime, QString::fromLatin1(YQtVersion::required())))
        return;
    // A message box needs an application object, and this check runs before YApplication exists,
    // so one is created here if none is there yet.
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    const QString text =
        QApplication::translate("main", "Executable '%1' requires Qt %2, found Qt %3.")
            .arg(QCoreApplication::applicationName(), QString::fromLatin1(YQtVersion::required()), runtime);
    YPrompter::instance()->critical(nullptr, QApplication::translate("main", "Incompatible Qt Library Error"), text,
                                    QMessageBox::Abort);
    // qFatal ends the program once the box is dismissed.
    qFatal("%s", qPrintable(text));
}
}

int main(int argc, char **argv)
{
    if (YProgramInfo::answered(argc, argv))
        return 0;
    YHeapTuning::apply();
    YMessageHandler::install();
    YVideoControl::chooseBackendMode();
    Q_INIT_RESOURCE(appicons);
    checkQtVersion(argc, argv);
    int result = 0;
    {
        YApplication application(argc, argv);
        if (!application.refusal().isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(application.refusal()));
            return 2;
        }
        if (application.alreadyRunning())
            return YApplication::AlreadyRunningStatus;
        const YQuitSignals quitSignals;
        YSelectDialogs dialogs;
        // The dialogs object lives in this block, so its instance pointer is cleared before the
        // block ends.
        YStateDialogs::setInstance(&dialogs);
        YStatePreview::setMaker(
            [](const YBackgroundConfig &defaultBackground, const YStateConfig &state, QWidget *parent) -> YStateHost * {
                return new YDisplayControl(defaultBackground, state, parent);
            });
        // The window is deleted explicitly after exec, while the application still exists.
        auto *window = new YMainWindow(nullptr, Qt::Window | Qt::FramelessWindowHint, application.settings());
        application.setMainWindow(window);
        result = application.exec();
        delete window;
        YStateDialogs::setInstance(nullptr);
    }
    return result;
}
