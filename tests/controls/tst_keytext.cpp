/*
 * Checks YDHelper::keyText, which turns a key press and its modifiers into display text, and
 * YDHelper::isIgnoredKey. keyText_data builds one row per key and modifier mix, with the text
 * expected for it. keyText replays each row as a QKeyEvent, and noEvent covers a null event.
 * ignoredKeys sweeps two ranges of key codes, counts every key the helper ignores, and checks
 * where each one falls.
 */
#include "YDHelper.h"

#include <QKeyEvent>
#include <QTest>

class TestKeyText : public QObject
{
    Q_OBJECT

private slots:
    void keyText_data();
    void keyText();
    void noEvent();
    void ignoredKeys();
};

void TestKeyText::keyText_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");

    // The flags are held as plain ints because the modifiers column is int; keyText casts them
    // back to Qt::KeyboardModifiers.
    const int none = Qt::NoModifier;
    const int pad = Qt::KeypadModifier;
    const int ctrl = Qt::ControlModifier;
    const int shift = Qt::ShiftModifier;
    const int mode = Qt::GroupSwitchModifier;

    QTest::newRow("letter") << int(Qt::Key_A) << none << "A";
    QTest::newRow("shift letter") << int(Qt::Key_A) << shift << "Shift+A";
    QTest::newRow("F5") << int(Qt::Key_F5) << none << "F5";
    QTest::newRow("ctrl shift F5") << int(Qt::Key_F5) << (ctrl | shift) << "Ctrl+Shift+F5";
    QTest::newRow("F12") << int(Qt::Key_F12) << none << "F12";
    QTest::newRow("space") << int(Qt::Key_Space) << none << "Space";
    QTest::newRow("return") << int(Qt::Key_Return) << none << "Return";
    QTest::newRow("enter") << int(Qt::Key_Enter) << none << "Enter";
    // The keypad flag shows as a "KeyPad " prefix on the key name, not as a "+"-joined modifier.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << pad << "KeyPad Enter";
    QTest::newRow("keypad 5") << int(Qt::Key_5) << pad << "KeyPad 5";
    QTest::newRow("ctrl keypad 5") << int(Qt::Key_5) << (ctrl | pad) << "Ctrl+KeyPad 5";
    QTest::newRow("shift keypad 5") << int(Qt::Key_5) << (shift | pad) << "Shift+KeyPad 5";
    // Modifiers come before the key in a fixed order, e.g. Key_7 with ctrl|shift|pad gives
    // Ctrl+Shift+KeyPad 7.
    QTest::newRow("ctrl shift keypad 7") << int(Qt::Key_7) << (ctrl | shift | pad) << "Ctrl+Shift+KeyPad 7";
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << pad << "KeyPad +";
    QTest::newRow("ctrl keypad plus") << int(Qt::Key_Plus) << (ctrl | pad) << "Ctrl+KeyPad +";
    QTest::newRow("shift keypad plus") << int(Qt::Key_Plus) << (shift | pad) << "Shift+KeyPad +";
    QTest::newRow("ctrl shift keypad plus") << int(Qt::Key_Plus) << (ctrl | shift | pad) << "Ctrl+Shift+KeyPad +";
    QTest::newRow("keypad minus") << int(Qt::Key_Minus) << pad << "KeyPad -";
    QTest::newRow("ctrl keypad minus") << int(Qt::Key_Minus) << (ctrl | pad) << "Ctrl+KeyPad -";
    // Without the keypad flag, the plus key is just "+", unlike the KeyPad + rows above.
    QTest::newRow("plain plus") << int(Qt::Key_Plus) << none << "+";
    // The group switch modifier is named Mode and comes before Ctrl.
    QTest::newRow("group switch") << int(Qt::Key_A) << mode << "Mode+A";
    QTest::newRow("group switch keypad 5") << int(Qt::Key_5) << (mode | pad) << "Mode+KeyPad 5";
    QTest::newRow("group switch ctrl keypad plus") << int(Qt::Key_Plus) << (mode | ctrl | pad) << "Mode+Ctrl+KeyPad +";
}

void TestKeyText::keyText()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    // The event carries no text, so the expected string can only come from the key code and the
    // modifiers.
    const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(YDHelper::keyText(&event), text);
}

void TestKeyText::noEvent()
{
    // A null event yields a null QString, not merely an empty one.
    QVERIFY(YDHelper::keyText(nullptr).isNull());
}

void TestKeyText::ignoredKeys()
{
    // Modifier and lock keys that may be ignored, besides the dead-key range accepted below.
    const QList<int> ignored = {Qt::Key_Shift,     Qt::Key_Control,  Qt::Key_Meta,    Qt::Key_Alt,
                                Qt::Key_AltGr,     Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_ScrollLock,
                                Qt::Key_Multi_key, Qt::Key_Super_L,  Qt::Key_Super_R, Qt::Key_Hyper_L,
                                Qt::Key_Hyper_R};
    int count = 0;
    QList<int> keys;
    // Sweeps codes 0 to 0x10ff and 0x01000000 to 0x01001300; the second range holds Qt's special
    // keys, the listed keys and the dead keys among them.
    for (int key = 0; key <= 0x10ff; ++key)
        keys.append(key);
    for (int key = 0x01000000; key <= 0x01001300; ++key)
        keys.append(key);
    for (int key : keys) {
        if (YDHelper::isIgnoredKey(key)) {
            ++count;
            // Each ignored code must be a listed key or lie in the dead-key range; on failure, the
            // message gives the stray code in hex.
            QVERIFY2(ignored.contains(key) || (key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Horn),
                     qPrintable(QString::number(key, 16)));
        }
    }
    // The 13 listed keys plus the 19 codes from Key_Dead_Grave to Key_Dead_Horn inclusive make 32,
    // so every candidate must be ignored.
    QCOMPARE(count, 32);
    QVERIFY(YDHelper::isIgnoredKey(Qt::Key_Dead_Grave));
    QVERIFY(YDHelper::isIgnoredKey(Qt::Key_Dead_Horn));
    // The code just past the dead-key range, and ordinary keys such as F1 and Space, must not be
    // ignored.
    QVERIFY(!YDHelper::isIgnoredKey(Qt::Key_Dead_Horn + 1));
    QVERIFY(!YDHelper::isIgnoredKey(Qt::Key_F1));
    QVERIFY(!YDHelper::isIgnoredKey(Qt::Key_Space));
}

QTEST_MAIN(TestKeyText)
#include "tst_keytext.moc"
