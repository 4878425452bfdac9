#include "YScreenFit.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

namespace {

// Content that asks for a height of its choice and makes do with less.
class Wishful : public QWidget
{
public:
    QSize sizeHint() const override { return QSize(300, m_wish); }
    void wish(int height)
    {
        m_wish = height;
        updateGeometry();
    }

private:
    int m_wish = 200;
};

} // namespace

// A dialog kept inside its screen: placed partly off it, or grown past its
// edge by its content, it comes back; grown content takes the room it asks
// for, up to the screen.
class TstScreenFit : public QObject
{
    Q_OBJECT

private slots:
    void keptInside_data()
    {
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<int>("grownTo");
        QTest::addColumn<int>("expectedHeight");

        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        QTest::newRow("shown off the bottom right") << area.bottomRight() - QPoint(50, 50) << 0 << 200;
        QTest::newRow("shown off the top left") << area.topLeft() - QPoint(100, 100) << 0 << 200;
        QTest::newRow("grown past the bottom")
            << area.topLeft() + QPoint(20, area.height() - 250) << area.height() / 2 << area.height() / 2;
        QTest::newRow("asking for more than the screen")
            << area.topLeft() + QPoint(20, 20) << area.height() + 200 << -1;
    }

    void keptInside()
    {
        QFETCH(QPoint, place);
        QFETCH(int, grownTo);
        QFETCH(int, expectedHeight);
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *content = new Wishful;
        content->setMinimumSize(300, 200);
        layout->addWidget(content);
        YScreenFit::keep(&dialog);
        YScreenFit::keep(&dialog);
        QCOMPARE(dialog.findChildren<YScreenFit *>().size(), 1);
        dialog.resize(300, 200);
        dialog.move(place);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (grownTo > 0)
            content->wish(grownTo);
        const QRect area = dialog.screen()->availableGeometry();
        QTRY_VERIFY(area.contains(dialog.frameGeometry()));
        // -1: the screen's height less the frame.
        const int room = area.height() - (dialog.frameGeometry().height() - dialog.height());
        QTRY_COMPARE(dialog.height(), expectedHeight < 0 ? room : expectedHeight);
    }
};

QTEST_MAIN(TstScreenFit)
#include "tst_screenfit.moc"
