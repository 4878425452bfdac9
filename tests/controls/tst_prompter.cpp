/*
 * Tests YPrompter's message boxes and input dialogs by overriding its exec hook: each dialog is
 * shown without a modal loop and answered by a lambda the test sets. titlesFit checks that every
 * dialog kind is made at least as wide as YScreenFit::titleWidth. aLongTitleStillFitsTheScreen
 * checks that the width is capped by the screen. quitQuestionHasAKeyForEachAnswer checks the Alt+D
 * shortcut on Discard. inputDialogsAnswerAsQtDoes checks what getText and getItem return, and the
 * ok flag, on accept and on reject.
 */
#include "YPrompter.h"
#include "YScreenFit.h"

#include <QDialogButtonBox>
#include <QInputDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

// The prompter's own dialogs, caught where they would run: each is shown
// without a modal loop, looked at, and answered.
class CatchingPrompter : public YPrompter
{
public:
    // Set before each prompt; it inspects the shown dialog and returns the result code the
    // prompter receives. While it is empty, every dialog counts as rejected.
    std::function<int(QDialog *)> answer;

    // Stands in for the modal run: it applies YScreenFit::keep, shows the dialog and waits until
    // it is exposed, so its geometry and title are real when answer looks at them. If exposure
    // times out, the result is Rejected and answer is not called.
    int exec(QDialog *dialog) override
    {
        YScreenFit::keep(dialog);
        dialog->show();
        const bool exposed = QTest::qWaitForWindowExposed(dialog);
        return exposed && answer ? answer(dialog) : QDialog::Rejected;
    }
};

} // namespace

// The message boxes and input dialogs of the program: wide enough for their
// titles under a window manager, and the question on quitting with a key
// for each answer.
class TstPrompter : public QObject
{
    Q_OBJECT

private slots:
    void titlesFit_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("title");
        QTest::newRow("password") << "getText"
                                  << "Enter Password";
        QTest::newRow("state type") << "getItem"
                                    << "Select state type";
        QTest::newRow("rename") << "getText"
                                << "Rename control";
        QTest::newRow("password error") << "critical"
                                        << "Password error";
        QTest::newRow("question") << "question"
                                  << "Save changes?";
    }

    void titlesFit()
    {
        QFETCH(QString, kind);
        QFETCH(QString, title);
        CatchingPrompter prompter;
        int width = 0;
        int needed = 0;
        QString shownTitle;
        prompter.answer = [&](QDialog *dialog) {
            // Processes pending events once before measuring, so the width reflects any adjustment
            // posted after the dialog was shown.
            QTest::qWait(0);
            width = dialog->width();
            needed = YScreenFit::titleWidth(dialog);
            shownTitle = dialog->windowTitle();
            return int(QDialog::Rejected);
        };
        // kind picks which prompter method opens the dialog; the row's title is passed unchanged,
        // and the label and body texts are fixed.
        if (kind == QLatin1String("getText"))
            prompter.getText(nullptr, title, QStringLiteral("Name:"));
        else if (kind == QLatin1String("getItem"))
            prompter.getItem(nullptr, title, QStringLiteral("Type:"), {QStringLiteral("Text")});
        else if (kind == QLatin1String("critical"))
            prompter.critical(nullptr, title, QStringLiteral("Wrong."));
        else
            prompter.question(nullptr, title, QStringLiteral("Save?"));
        QCOMPARE(shownTitle, title);
        QFont bold;
        bold.setBold(true);
        // titleWidth must exceed the bold title's advance by more than 100 pixels; e.g. a
        // 150-pixel title needs a result above 250.
        QVERIFY(needed > QFontMetrics(bold).horizontalAdvance(title) + 100);
        // The shown dialog must be at least that wide; on failure the message prints both numbers.
        QVERIFY2(width >= needed, qPrintable(QStringLiteral("%1 < %2").arg(width).arg(needed)));
    }

    // However long the title, the dialog still fits its screen.
    void aLongTitleStillFitsTheScreen()
    {
        QDialog dialog;
        dialog.setWindowTitle(QString(400, QLatin1Char('W')));
        YScreenFit::keep(&dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Polls, because the frame may settle inside the available area only after exposure.
        QTRY_VERIFY(dialog.screen()->availableGeometry().contains(dialog.frameGeometry()));
        // A 400-character title is wider than the screen, so the width is clamped to the available
        // width less the frame's side decorations.
        QCOMPARE(dialog.width(), dialog.screen()->availableGeometry().width()
                                     - (dialog.frameGeometry().width() - dialog.geometry().width()));
    }

    void quitQuestionHasAKeyForEachAnswer()
    {
        CatchingPrompter prompter;
        QStringList texts;
        prompter.answer = [&](QDialog *dialog) {
            // Relies on question building a QMessageBox; texts gathers every button label so a
            // failure can show them.
            auto *box = qobject_cast<QMessageBox *>(dialog);
            for (QAbstractButton *button : box->buttons())
                texts << button->text();
            QAbstractButton *discard = box->button(QMessageBox::Discard);
            // Returning -1, which matches no standard button, makes the final compare fail when
            // Discard lacks the Alt+D shortcut.
            if (discard->shortcut() != QKeySequence(Qt::ALT | Qt::Key_D))
                return -1;
            // Clicking Discard sets the box's result, which is handed back as if the modal loop
            // had ended.
            discard->click();
            return box->result();
        };
        const QMessageBox::StandardButton answer =
            prompter.question(nullptr, QStringLiteral("Save changes?"), QStringLiteral("Save changes?"),
                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
        // The ampersand marks D as the mnemonic that matches the Alt+D shortcut.
        QVERIFY2(texts.contains(QStringLiteral("&Discard")), qPrintable(texts.join(QLatin1Char('|'))));
        QCOMPARE(answer, QMessageBox::Discard);
    }

    void inputDialogsAnswerAsQtDoes()
    {
        CatchingPrompter prompter;
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QString initial;
        prompter.answer = [&](QDialog *dialog) {
            auto *input = qobject_cast<QInputDialog *>(dialog);
            // getItem dialogs carry combo items and getText dialogs have none, so one lambda
            // serves both prompts.
            if (input->comboBoxItems().isEmpty()) {
                echo = input->textEchoMode();
                initial = input->textValue();
                input->setTextValue(QStringLiteral("new"));
            } else {
                // Setting the text value selects item B in the combo, which getItem should return.
                input->setTextValue(QStringLiteral("B"));
            }
            return int(QDialog::Accepted);
        };
        bool ok = false;
        QCOMPARE(prompter.getText(nullptr, QStringLiteral("T"), QStringLiteral("L"), QLineEdit::Password,
                                  QStringLiteral("old"), &ok),
                 QStringLiteral("new"));
        QVERIFY(ok);
        QCOMPARE(echo, QLineEdit::Password);
        QCOMPARE(initial, QStringLiteral("old"));
        QCOMPARE(prompter.getItem(nullptr, QStringLiteral("T"), QStringLiteral("L"),
                                  {QStringLiteral("A"), QStringLiteral("B")}, 0, false, &ok),
                 QStringLiteral("B"));
        QVERIFY(ok);
        // On rejection, getText returns a null string while getItem still returns the item at the
        // current index, 1 (B); ok is false in both cases.
        prompter.answer = [](QDialog *) { return int(QDialog::Rejected); };
        QCOMPARE(prompter.getText(nullptr, QStringLiteral("T"), QStringLiteral("L"), QLineEdit::Normal,
                                  QStringLiteral("old"), &ok),
                 QString());
        QVERIFY(!ok);
        QCOMPARE(prompter.getItem(nullptr, QStringLiteral("T"), QStringLiteral("L"),
                                  {QStringLiteral("A"), QStringLiteral("B")}, 1, false, &ok),
                 QStringLiteral("B"));
        QVERIFY(!ok);
    }
};

QTEST_MAIN(TstPrompter)
#include "tst_prompter.moc"
