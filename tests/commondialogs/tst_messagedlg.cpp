/*
 * Checks the countdown message dialog: it is built with its text, a default answer and a number of
 * seconds, and labelled buttons are then added with setButton(index, label, result). A QTimer
 * drives a countdown that is shown in a QLCDNumber, and when the countdown runs out the dialog
 * closes with the result of the default answer. Most tests step the countdown by invoking the
 * private slot slotTimer directly, while the first one waits on the real timer.
 */
#include "CMessageDlg.h"

#include <QApplication>
#include <QLCDNumber>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TstMessageDlg : public QObject
{
    Q_OBJECT

    static void tick(CMessageDlg *dialog) { QVERIFY(QMetaObject::invokeMethod(dialog, "slotTimer")); }

private slots:
    void countdownFromOneClosesOnFirstTick()
    {
        CMessageDlg dialog(QStringLiteral("Overwrite?"), 1, 1);
        dialog.setButton(0, QStringLiteral("Yes"), 10);
        dialog.setButton(1, QStringLiteral("No"), 20);
        // A default answer of 1 makes button1 the default push button.
        QVERIFY(dialog.findChild<QPushButton *>(QStringLiteral("button1"))->isDefault());
        dialog.show();
        QTimer *timer = dialog.findChild<QTimer *>();
        QVERIFY(timer->isActive());
        // With one second left, the first real timeout closes the dialog, and the result is button
        // 1's value, 20.
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), 3000);
        QCOMPARE(dialog.result(), 20);
        QVERIFY(!timer->isActive());
    }

    void automaticAnswer_data()
    {
        QTest::addColumn<int>("defaultAnswer");
        QTest::addColumn<int>("result");
        QTest::newRow("button 0") << 0 << 10;
        // A default answer that names a labelled button gives that button's result; otherwise the
        // number itself is returned, as with 3, -1, 4 and 1000.
        QTest::newRow("button 3 without a label") << 3 << 3;
        QTest::newRow("-1 is the result itself") << -1 << -1;
        QTest::newRow("4 is the result itself") << 4 << 4;
        QTest::newRow("large") << 1000 << 1000;
    }

    void automaticAnswer()
    {
        QFETCH(int, defaultAnswer);
        QFETCH(int, result);
        CMessageDlg dialog(QStringLiteral("Continue?"), defaultAnswer, 3);
        dialog.setButton(0, QStringLiteral("Yes"), 10);
        dialog.setButton(1, QStringLiteral("No"), 20);
        auto *countdown = dialog.findChild<QLCDNumber *>(QStringLiteral("countdown"));
        dialog.show();
        // Starting from 3 seconds, each tick lowers the display, 3 to 2 to 1, and the third tick
        // closes the dialog.
        tick(&dialog);
        QCOMPARE(countdown->intValue(), 2);
        tick(&dialog);
        QCOMPARE(countdown->intValue(), 1);
        QVERIFY(dialog.isVisible());
        tick(&dialog);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), result);
    }

    void buttonCloseStopsCountdown()
    {
        CMessageDlg dialog(QStringLiteral("Save?"), 0, 5);
        dialog.setButton(2, QStringLiteral("Later"), 42);
        auto *later = dialog.findChild<QPushButton *>(QStringLiteral("button2"));
        dialog.show();
        QVERIFY(later->isVisible());
        // Only buttons that were given a label are shown.
        QVERIFY(!dialog.findChild<QPushButton *>(QStringLiteral("button0"))->isVisible());
        QTest::mouseClick(later, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), 42);
        // Closing through a button also stops the timer.
        QVERIFY(!dialog.findChild<QTimer *>()->isActive());
    }

    void noCountdownWithoutSeconds()
    {
        CMessageDlg dialog(QStringLiteral("Note"), 0, 0);
        dialog.setButton(0, QStringLiteral("Ok"), 1);
        dialog.show();
        QVERIFY(!dialog.findChild<QLCDNumber *>(QStringLiteral("countdown"))->isVisible());
        QVERIFY(!dialog.findChild<QTimer *>()->isActive());
        // Index 7 is beyond the four buttons button0 to button3, so nothing is added.
        dialog.setButton(7, QStringLiteral("ignored"), 5);
        QCOMPARE(dialog.findChildren<QPushButton *>().size(), 4);
    }
};

QTEST_MAIN(TstMessageDlg)
#include "tst_messagedlg.moc"
