#include "YDataConfig.h"
#include "YTimerConfig.h"
#include "YTimerValue.h"

#include <QtTest>

#include <climits>

class TestTimerValue : public QObject
{
    Q_OBJECT

private slots:
    void unitFactors_data();
    void unitFactors();
    void ydmPeriods_data();
    void ydmPeriods();
    void dataText_data();
    void dataText();
    void filter_data();
    void filter();
    void runValue_data();
    void runValue();
    void displayTime_data();
    void displayTime();
};

void TestTimerValue::unitFactors_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<qint64>("factor");
    QTest::newRow("Minute") << int(YDataConfig::Minute) << qint64(60000);
    QTest::newRow("Second") << int(YDataConfig::Second) << qint64(1000);
    QTest::newRow("Decisecond") << int(YDataConfig::Decisecond) << qint64(100);
    QTest::newRow("Centisecond") << int(YDataConfig::Centisecond) << qint64(10);
    QTest::newRow("Millisecond") << int(YDataConfig::Millisecond) << qint64(1);
    QTest::newRow("HMS") << int(YDataConfig::HMS) << qint64(1000);
    QTest::newRow("HM") << int(YDataConfig::HM) << qint64(60000);
    QTest::newRow("MS") << int(YDataConfig::MS) << qint64(1000);
    QTest::newRow("unknown") << 99 << qint64(1);
}

void TestTimerValue::unitFactors()
{
    QFETCH(int, unit);
    QTEST(YTimerValue::unitFactor(unit), "factor");
}

void TestTimerValue::ydmPeriods_data()
{
    QTest::addColumn<qint64>("value");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("period");
    QTest::newRow("seconds") << qint64(90) << int(YDataConfig::Second) << 90000;
    QTest::newRow("negative minutes") << qint64(-2) << int(YDataConfig::Minute) << -120000;
    QTest::newRow("largest short in minutes") << qint64(32767) << int(YDataConfig::Minute) << 1966020000;
    QTest::newRow("beyond INT_MAX is clamped") << qint64(40000) << int(YDataConfig::Minute) << INT_MAX;
    QTest::newRow("below INT_MIN is clamped") << qint64(-40000) << int(YDataConfig::Minute) << INT_MIN;
}

void TestTimerValue::ydmPeriods()
{
    QFETCH(qint64, value);
    QFETCH(int, unit);
    QTEST(YTimerValue::periodFromYdm(value, unit), "period");
}

void TestTimerValue::dataText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("period");

    // The default is 7000 ms in every row.
    QTest::newRow("01:30 as MS") << "01:30" << int(YDataConfig::MS) << 90000;
    QTest::newRow("01:30 as HM") << "01:30" << int(YDataConfig::HM) << 5400000;
    QTest::newRow("1:30:00 is not HMS") << "1:30:00" << int(YDataConfig::HMS) << 7000;
    QTest::newRow("01:30:05 as HMS") << "time 01:30:05\n" << int(YDataConfig::HMS) << 5405000;
    QTest::newRow("first number, minutes") << "x 3 y 4" << int(YDataConfig::Minute) << 180000;
    QTest::newRow("seconds") << "45" << int(YDataConfig::Second) << 45000;
    QTest::newRow("deciseconds") << "45" << int(YDataConfig::Decisecond) << 4500;
    QTest::newRow("centiseconds") << "45" << int(YDataConfig::Centisecond) << 450;
    QTest::newRow("milliseconds") << "45" << int(YDataConfig::Millisecond) << 45;
    QTest::newRow("MS with many minutes") << "125:07" << int(YDataConfig::MS) << 7507000;
    QTest::newRow("no number") << "none" << int(YDataConfig::Second) << 7000;
    QTest::newRow("empty") << "" << int(YDataConfig::Second) << 7000;
    QTest::newRow("beyond 32 bits does not convert") << "99999999999" << int(YDataConfig::Millisecond) << 7000;
    QTest::newRow("clamped to INT_MAX") << "4000000000" << int(YDataConfig::Millisecond) << INT_MAX;
    QTest::newRow("large minutes clamped") << "4000000" << int(YDataConfig::Minute) << INT_MAX;
    QTest::newRow("sign is not part of the value") << "-5" << int(YDataConfig::Second) << 5000;
}

void TestTimerValue::dataText()
{
    QFETCH(QString, text);
    QFETCH(int, unit);
    QTEST(YTimerValue::periodFromText(text, unit, 7000), "period");
}

void TestTimerValue::filter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<bool>("matched");
    QTest::addColumn<QString>("result");
    QTest::newRow("first capture") << "a=1\nB=02:30"
                                   << "b=(\\S+)" << true << "02:30";
    QTest::newRow("no match keeps the text") << "a=1"
                                             << "c=(\\d+)" << false << "a=1";
    QTest::newRow("match without capture is empty") << "a=1"
                                                    << "a=\\d" << true << "";
}

void TestTimerValue::filter()
{
    QFETCH(QString, text);
    QFETCH(QString, filter);
    bool matched = false;
    QTEST(YTimerValue::filtered(text, filter, &matched), "result");
    QTEST(matched, "matched");
}

void TestTimerValue::runValue_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<qint64>("afterStart");
    QTest::addColumn<int>("period");
    QTest::addColumn<qint64>("value");
    QTest::addColumn<bool>("over");

    QTest::newRow("count-up running") << int(YTimerConfig::CountUp) << qint64(1500) << 10000 << qint64(1500) << false;
    QTest::newRow("count-up at its end") << int(YTimerConfig::CountUp) << qint64(10000) << 10000 << qint64(10000)
                                         << true;
    QTest::newRow("countdown running") << int(YTimerConfig::CountDown) << qint64(1500) << 10000 << qint64(8500)
                                       << false;
    QTest::newRow("countdown 1 ms before the end")
        << int(YTimerConfig::CountDown) << qint64(9999) << 10000 << qint64(1) << false;
    QTest::newRow("countdown at the end")
        << int(YTimerConfig::CountDown) << qint64(10000) << 10000 << qint64(0) << true;
    QTest::newRow("countdown past the end")
        << int(YTimerConfig::CountDown) << qint64(10500) << 10000 << qint64(-500) << true;
    QTest::newRow("zero period ends at once") << int(YTimerConfig::CountUp) << qint64(0) << 0 << qint64(0) << true;
    QTest::newRow("negative period ends at once")
        << int(YTimerConfig::CountDown) << qint64(0) << -5000 << qint64(-5000) << true;
    QTest::newRow("other type") << 7 << qint64(5) << 10000 << qint64(0) << false;
    QTest::newRow("clock set back") << int(YTimerConfig::CountUp) << qint64(-1) << 10000 << qint64(-1) << true;
}

void TestTimerValue::runValue()
{
    QFETCH(int, type);
    QFETCH(qint64, afterStart);
    QFETCH(int, period);
    const qint64 start = 86400000LL * 365 * 30 - 800;
    bool over = false;
    QTEST(YTimerValue::runValue(type, start, start + period, start + afterStart, &over), "value");
    QTEST(over, "over");
}

void TestTimerValue::displayTime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<QTime>("time");
    QTest::newRow("zero") << qint64(0) << QTime(0, 0);
    QTest::newRow("ninety minutes") << qint64(5400123) << QTime(1, 30, 0, 123);
    QTest::newRow("negative shows 0") << qint64(-500) << QTime(0, 0);
    QTest::newRow("a day and a second wraps") << qint64(86401000) << QTime(0, 0, 1);
    QTest::newRow("INT_MAX") << qint64(INT_MAX) << QTime(20, 31, 23, 647);
}

void TestTimerValue::displayTime()
{
    QFETCH(qint64, ms);
    QTEST(YTimerValue::displayTime(ms), "time");
}

QTEST_GUILESS_MAIN(TestTimerValue)
#include "tst_timervalue.moc"
