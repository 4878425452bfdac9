/*
 * Checks that the clock selection dialog builds its preview through the process-wide YStatePreview
 * maker, here set to make a YDisplayControl with its preview constructor, and that the preview
 * follows what is edited in the dialog. Each test installs the maker before it builds the dialog
 * and clears it at the end, because the maker is static and would otherwise reach later tests. The
 * first test edits a clock part and compares the preview with the dialog's own configuration. The
 * second measures a large digital time drawn in a preview scaled to four fifths of the control.
 */
#include "YClockSelectDialog.h"
#include "YDisplayControl.h"
#include "YStatePreview.h"
#include "YTextControl.h"
#include "YVirtualControl.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QSpinBox>
#include <QTest>

// The clock dialog's preview as the application makes it: a display control
// built with its preview constructor.
class TstClockPreview : public QObject
{
    Q_OBJECT

private slots:
    void previewIsADisplayControlShowingTheEditedClock()
    {
        // The maker builds the preview the same way the application does, so findChild below can
        // look for a YDisplayControl.
        YStatePreview::setMaker(
            [](const YBackgroundConfig &defaultBackground, const YStateConfig &state, QWidget *parent) -> YStateHost * {
                return new YDisplayControl(defaultBackground, state, parent);
            });
        // An analog clock whose hour dots start at width 4 and length 8; the second value is
        // checked at its preview size further down.
        YClockConfig clock(YClockConfig::Analog);
        YPartConfig dots(YPartConfig::HourDots);
        dots.setWidth(4);
        dots.setLength(8);
        clock.setPart(dots);
        YStateConfig state(QStringLiteral("Time"));
        state.setClock(clock);
        YWidgetConfig control(QStringLiteral("Clock"));
        // The control's size is what the dialog scales the preview from.
        control.resize(QSize(400, 300));

        YClockSelectDialog dialog(control, state, nullptr);
        auto *preview = dialog.findChild<YDisplayControl *>();
        QVERIFY(preview);
        QVERIFY(preview->currentStateControl());
        // shownState must name the same state widget the display control reports as current: the
        // preview shows the edited state and nothing else.
        QCOMPARE(YStatePreview::shownState(preview), preview->currentStateControl());
        // A preview control offers no context menu.
        QCOMPARE(preview->contextMenuPolicy(), Qt::NoContextMenu);

        auto *parts = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxPart"));
        // The part combo box stores each part's enum value as item data, so this selects hour dots
        // and the width spin box then edits that part.
        parts->setCurrentIndex(parts->findData(int(YPartConfig::HourDots)));
        dialog.findChild<QSpinBox *>(QStringLiteral("spinBoxWidth"))->setValue(20);
        // A reference into the preview's live state configuration, read after the edit has reached
        // it.
        const YClockConfig &shown = preview->currentStateControl()->stateConfig().clock();
        // Worked numbers: the width entered is 20 and the preview holds 10; the untouched length 8
        // is held as 4. The preview stores part sizes at half their value in this 400 by 300
        // control.
        QCOMPARE(shown.part(YPartConfig::HourDots).width(), 10);
        QCOMPARE(shown.part(YPartConfig::HourDots).length(), 4);
        // The dialog's own configuration keeps the unscaled 20, so the value returned to the
        // caller is not affected by the preview's scaling.
        QCOMPARE(dialog.config().part(YPartConfig::HourDots).width(), 20);
        // Clears the maker so no later test builds previews through it.
        YStatePreview::setMaker(nullptr);
    }

    // A large digital clock in a wide control: its preview shows the time
    // on one line inside the preview, as the control itself does.
    void previewShowsTheDigitalTimeOnOneLine()
    {
        YStatePreview::setMaker(
            [](const YBackgroundConfig &defaultBackground, const YStateConfig &state, QWidget *parent) -> YStateHost * {
                return new YDisplayControl(defaultBackground, state, parent);
            });
        YStateConfig state(QStringLiteral("Time"));
        state.setClock(YClockConfig(YClockConfig::Digital));
        // A static text of "hh:mm:ss" makes the clock show eight characters, checked below.
        state.text().setType(YTextConfig::Static);
        state.text().setText(QStringLiteral("hh:mm:ss"));
        state.text().setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        // A monospaced font at 48 points makes the text wide enough for a line break to be
        // possible in a 400 pixel control.
        state.font().setName(QStringLiteral("DejaVu Sans Mono"));
        state.font().setSize(48);
        YWidgetConfig control(QStringLiteral("Clock"));
        control.resize(QSize(400, 150));

        YClockSelectDialog dialog(control, state, nullptr);
        // The window is shown and exposed first so that the preview and its view have real sizes
        // before anything is measured.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *preview = dialog.findChild<YDisplayControl *>();
        QVERIFY(preview);
        auto *clock = qobject_cast<YTextControl *>(YStatePreview::shownState(preview));
        QVERIFY(clock);
        // Painting now puts the current text into the graphics scene that the checks below read.
        clock->repaint();
        QCOMPARE(clock->displayedText().size(), 8);
        auto *view = clock->findChild<QGraphicsView *>();
        // The items' bounding rectangle is the area the drawn text actually takes in the scene.
        const QRectF shown = view->scene()->itemsBoundingRect();
        // The measured sizes go into the failure message so a failing run shows how large the text
        // came out.
        const QString seen = QStringLiteral("%1 x %2 in %3 x %4, line %5")
                                 .arg(shown.width())
                                 .arg(shown.height())
                                 .arg(view->width())
                                 .arg(view->height())
                                 .arg(QFontMetricsF(clock->font()).lineSpacing());
        // One line measures about one line spacing high; two lines would reach about twice that,
        // above the limit of one and a half line spacings plus 8 pixels.
        QVERIFY2(shown.height() < 1.5 * QFontMetricsF(clock->font()).lineSpacing() + 8, qPrintable(seen));
        QVERIFY2(shown.width() <= view->width(), qPrintable(seen));
        // The preview has the control's shape, four fifths of its size.
        QCOMPARE(preview->size(), QSize(320, 120));
        // Worked numbers: 400 by 150 at a ratio of 0.8 gives the 320 by 120 preview checked above.
        QCOMPARE(dialog.previewRatio(), 0.8);
        // The 48 point font scaled by the same 0.8 gives 38.4, held as 38 points.
        QCOMPARE(clock->font().pointSize(), 38);
        YStatePreview::setMaker(nullptr);
    }
};

QTEST_MAIN(TstClockPreview)
#include "tst_clockpreview.moc"
