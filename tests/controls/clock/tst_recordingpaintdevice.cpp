/*
 * Paints a fixed sequence through a QPainter onto YRecordingPaintDevice and checks that the device
 * keeps one record per primitive, in drawing order. Each record holds the untransformed geometry
 * together with the transform, pen, brush or font in force. Rotation, scale and mapped() are
 * checked against worked numbers, and clear() must leave no records.
 */
#include "YRecordingPaintDevice.h"

#include <QPainter>
#include <QtTest>

// The device the geometry tests rely on: every primitive arrives untransformed,
// with the transformation, pen and brush that were in force.
class TestRecordingPaintDevice : public QObject
{
    Q_OBJECT

private slots:
    void recordsEachPrimitiveWithItsState();
};

void TestRecordingPaintDevice::recordsEachPrimitiveWithItsState()
{
    using Record = YRecordingPaintDevice::Record;
    YRecordingPaintDevice device(QSize(300, 200));
    QCOMPARE(device.width(), 300);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(100, 50);
    painter.rotate(90);
    painter.setPen(QPen(Qt::red, 3));
    painter.setBrush(Qt::blue);
    painter.drawEllipse(QRectF(-5, -20, 10, 10));
    painter.drawRect(QRect(0, 0, 4, 2));
    painter.drawPolygon(QPolygon({{0, 0}, {10, 0}, {0, 10}}), Qt::OddEvenFill);
    // Scaling after the rotation composes in local coordinates, so the line below carries rotation
    // 90 and scale 2 together.
    painter.scale(2, 2);
    painter.drawLine(QLineF(0, 0, 5, 0));
    QPainterPath path;
    path.addRect(0, 0, 1, 1);
    painter.drawPath(path);
    // Resetting here makes the text record carry the identity transform checked below.
    painter.resetTransform();
    painter.setFont(QFont(QStringLiteral("Sans"), 12));
    painter.drawText(QPointF(10, 20), QStringLiteral("12 dB"));
    // fillRect arrives as a second Rect record with NoPen and the fill colour as brush, which is
    // why filtering by Rect yields two.
    painter.fillRect(QRect(1, 2, 3, 4), Qt::green);
    painter.end();

    const QList<Record> records = device.records();
    const QList<Record::Kind> kinds{Record::Ellipse, Record::Rect, Record::Polygon, Record::Line,
                                    Record::Path,    Record::Text, Record::Rect};
    QCOMPARE(records.size(), kinds.size());
    for (int i = 0; i < kinds.size(); ++i)
        QCOMPARE(records[i].kind, kinds[i]);

    const Record &ellipse = records[0];
    QCOMPARE(ellipse.rect, QRectF(-5, -20, 10, 10));
    QCOMPARE(ellipse.rotation(), 90.0);
    QCOMPARE(ellipse.pen, QPen(Qt::red, 3));
    QCOMPARE(ellipse.brush, QBrush(Qt::blue));
    // Rotating by 90 maps (x, y) to (-y, x): x in [-5, 5], y in [-20, -10] becomes x in [10, 20],
    // y in [-5, 5], and adding (100, 50) gives (110, 45, 10, 10).
    QCOMPARE(ellipse.mapped().boundingRect(), QRectF(110, 45, 10, 10));
    QCOMPARE(records[1].rect, QRectF(0, 0, 4, 2));
    QCOMPARE(records[2].polygon, QPolygonF({{0, 0}, {10, 0}, {0, 10}}));
    QVERIFY(records[2].oddEven);
    QCOMPARE(records[3].line, QLineF(0, 0, 5, 0));
    QCOMPARE(records[3].scale(), 2.0);
    // The end point (5, 0) scales to (10, 0), rotates to (0, 10) and translates to (100, 60),
    // while the start maps to (100, 50), hence zero width.
    QCOMPARE(records[3].mapped().boundingRect(), QRectF(100, 50, 0, 10));
    QCOMPARE(records[4].path, path);
    QCOMPARE(records[5].text, QStringLiteral("12 dB"));
    QCOMPARE(records[5].position, QPointF(10, 20));
    QCOMPARE(records[5].font.family(), QStringLiteral("Sans"));
    QVERIFY(records[5].transform.isIdentity());
    QCOMPARE(records[6].brush, QBrush(Qt::green));
    QCOMPARE(records[6].pen.style(), Qt::NoPen);
    QCOMPARE(device.records(Record::Rect).size(), 2);

    device.clear();
    QVERIFY(device.records().isEmpty());
}

QTEST_MAIN(TestRecordingPaintDevice)
#include "tst_recordingpaintdevice.moc"
