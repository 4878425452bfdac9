#include "YClockSelectDialog.h"
#include "YDisplayControl.h"
#include "YStatePreview.h"
#include "YVirtualControl.h"

#include <QComboBox>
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
        YStatePreview::setMaker([](const YBackgroundConfig &defaultBackground, const YStateConfig &state,
                                   QWidget *parent) -> YStateHost * {
            return new YDisplayControl(defaultBackground, state, parent);
        });
        YClockConfig clock(YClockConfig::Digital);
        YPartConfig dots(YPartConfig::HourDots);
        dots.setWidth(4);
        dots.setLength(8);
        clock.setPart(dots);
        YStateConfig state(QStringLiteral("Time"));
        state.setClock(clock);
        YWidgetConfig control(QStringLiteral("Clock"));
        control.resize(QSize(400, 300));

        YClockSelectDialog dialog(control, state, nullptr);
        auto *preview = dialog.findChild<YDisplayControl *>();
        QVERIFY(preview);
        QVERIFY(preview->currentStateControl());
        QCOMPARE(YStatePreview::shownState(preview), preview->currentStateControl());
        QCOMPARE(preview->contextMenuPolicy(), Qt::NoContextMenu);

        auto *parts = dialog.findChild<QComboBox *>(QStringLiteral("comboBoxPart"));
        parts->setCurrentIndex(parts->findData(int(YPartConfig::HourDots)));
        dialog.findChild<QSpinBox *>(QStringLiteral("spinBoxWidth"))->setValue(20);
        const YClockConfig &shown = preview->currentStateControl()->stateConfig().clock();
        QCOMPARE(shown.part(YPartConfig::HourDots).width(), 10);
        QCOMPARE(shown.part(YPartConfig::HourDots).length(), 4);
        QCOMPARE(dialog.config().part(YPartConfig::HourDots).width(), 20);
        YStatePreview::setMaker(nullptr);
    }
};

QTEST_MAIN(TstClockPreview)
#include "tst_clockpreview.moc"
