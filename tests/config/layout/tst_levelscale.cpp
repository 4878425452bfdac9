/*
 * Qt Test cases for two groups of pure conversions. The first group maps the VU meter's raw input
 * levels to decibels, and decibels to a 0..1 display ratio and back. The second group parses and
 * formats the timer data's durations, held in milliseconds. Each data-driven slot pairs a *_data
 * table with a checker that builds a fresh config for every row through calibrated, so no state
 * passes between rows. A brute-force sweep over extreme calibration values checks that decibels
 * stay finite and ratios stay within [0, 1].
 */
#include "YDataConfig.h"
#include "YVUMeterConfig.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Extreme probes: the infinities, NaN and the two ends of the int range drive the clamping and
// degenerate-calibration rows below.
const double infinity = std::numeric_limits<double>::infinity();
const double notANumber = std::numeric_limits<double>::quiet_NaN();
const int intMin = std::numeric_limits<int>::min();
const int intMax = std::numeric_limits<int>::max();

// Every test gets its config here, so all four calibration points come from the row and not from
// the constructor.
YVUMeterConfig calibrated(int type, int input, int min, int half, int zero, int max)
{
    YVUMeterConfig config(type, input);
    config.setMin(min);
    config.setHalf(half);
    config.setZero(zero);
    config.setMax(max);
    return config;
}

} // namespace

// The VU meter's level scale and the timer data's value forms: pure functions.
class TstLevelScale : public QObject
{
    Q_OBJECT

private slots:
    void levelToScale_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("half");
        QTest::addColumn<int>("zero");
        QTest::addColumn<int>("max");
        QTest::addColumn<double>("level");
        QTest::addColumn<double>("db");
        // In log input the silence point is 2 * half - zero, here 2 * 32767 - 65535 = -1. Each
        // halving of the distance above it costs 6 dB: level 0 lies 1 above silence in a span of
        // 65536, that is 2^-16, so 16 * -6 = -96 dB.
        const int log = YVUMeterConfig::Logarithmic;
        const int lin = YVUMeterConfig::Linear;
        const double silence = YVUMeterConfig::SilenceDb;
        QTest::newRow("log 16-bit: level 0 is -96 dB") << log << 0 << 32767 << 65535 << 65535 << 0.0 << -96.0;
        QTest::newRow("log 16-bit: half is -6 dB") << log << 0 << 32767 << 65535 << 65535 << 32767.0 << -6.0;
        QTest::newRow("log 16-bit: zero is 0 dB") << log << 0 << 32767 << 65535 << 65535 << 65535.0 << 0.0;
        QTest::newRow("log: at the silence point") << log << 0 << 32767 << 65535 << 65535 << -1.0 << silence;
        QTest::newRow("log: below the silence point") << log << 0 << 32767 << 65535 << 65535 << -500.0 << silence;
        // Linear input scales 6 dB per (zero - half) step: -10000 is two steps of 5000 below zero,
        // so -12 dB.
        QTest::newRow("linear defaults: min is -12 dB") << lin << -10000 << -5000 << 0 << 0 << -10000.0 << -12.0;
        QTest::newRow("linear defaults: max is 0 dB") << lin << -10000 << -5000 << 0 << 0 << 0.0 << 0.0;
        QTest::newRow("linear defaults: half") << lin << -10000 << -5000 << 0 << 0 << -5000.0 << -6.0;
        // 2 * half - zero overflows 32 bits here; in 64 bits the silence point
        // is -3 * 2^31 + 1 and INT_MIN lies exactly half way to zero.
        QTest::newRow("log: silence point beyond 32 bits")
            << log << intMin << intMin << intMax << intMax << double(intMin) << -6.0;
        // In these calibrations zero does not lie above half; the rows fix a finite result for
        // levels just past zero.
        QTest::newRow("log: zero equal to half") << log << 0 << 100 << 100 << 100 << 101.0 << 0.0;
        QTest::newRow("log: zero below half") << log << 0 << 100 << 50 << 100 << 151.0 << 0.0;
        QTest::newRow("linear: zero equal to half") << lin << 0 << 100 << 100 << 100 << 99.0 << -6.0;
        // A NaN level gives the same value as a level at or below the silence point.
        QTest::newRow("level not a number") << log << 0 << 32767 << 65535 << 65535 << notANumber << silence;
        // An infinite level is held to INT_MAX before scaling, so the result is INT_MAX * 6 / 5000
        // dB rather than infinity.
        QTest::newRow("level above 32 bits")
            << lin << -10000 << -5000 << 0 << 0 << infinity << double(intMax) * 6.0 / 5000.0;
    }
    void levelToScale()
    {
        QFETCH(int, input);
        QFETCH(int, min);
        QFETCH(int, half);
        QFETCH(int, zero);
        QFETCH(int, max);
        QFETCH(double, level);
        QFETCH(double, db);
        // The display type is fixed to Logarithmic; only the input type and the calibration vary
        // by row. A failure prints the actual value with 17 significant digits.
        const YVUMeterConfig config = calibrated(YVUMeterConfig::Logarithmic, input, min, half, zero, max);
        QVERIFY2(qAbs(config.levelToScale(level) - db) < 1e-9,
                 qPrintable(QString::number(config.levelToScale(level), 'g', 17)));
    }

    void scaleToRatio_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("max");
        QTest::addColumn<double>("db");
        QTest::addColumn<double>("ratio");
        const int log = YVUMeterConfig::Logarithmic;
        const int lin = YVUMeterConfig::Linear;
        // Linear input, half -5000, zero 0: min -100000 is -120 dB, -10000 is -12 dB.
        QTest::newRow("log: top") << log << -100000 << 0 << 0.0 << 0.0;
        // For a log display each 6 dB down halves the distance still left to the bottom: -6 dB
        // gives 0.5 and -12 dB gives 0.75, while the min end maps to exactly 1.
        QTest::newRow("log: 6 dB down halves") << log << -100000 << 0 << -6.0 << 0.5;
        QTest::newRow("log: 12 dB down") << log << -100000 << 0 << -12.0 << 0.75;
        QTest::newRow("log: min end") << log << -100000 << 0 << -120.0 << 1.0;
        // Out-of-range decibels clamp: anything above 0 dB gives 0, while minus infinity and NaN
        // give 1, the bottom.
        QTest::newRow("log: minus infinity") << log << -100000 << 0 << -infinity << 1.0;
        QTest::newRow("log: above the top") << log << -100000 << 0 << 6.0 << 0.0;
        QTest::newRow("log: plus infinity") << log << -100000 << 0 << infinity << 0.0;
        QTest::newRow("log: not a number") << log << -100000 << 0 << notANumber << 1.0;
        // A linear display divides the drop from the max by the full span: -6 dB out of a -12 dB
        // span is 0.5.
        QTest::newRow("linear: top") << lin << -10000 << 0 << 0.0 << 0.0;
        QTest::newRow("linear: min end") << lin << -10000 << 0 << -12.0 << 1.0;
        QTest::newRow("linear: middle") << lin << -10000 << 0 << -6.0 << 0.5;
        QTest::newRow("linear: below the min") << lin << -10000 << 0 << -24.0 << 1.0;
        QTest::newRow("linear: above the top") << lin << -10000 << 0 << 6.0 << 0.0;
        QTest::newRow("linear: minus infinity") << lin << -10000 << 0 << -infinity << 1.0;
        // With min equal to max the span is zero; the rows expect 0 at that point and 1 below it.
        QTest::newRow("linear: min equal to max, at it") << lin << 0 << 0 << 0.0 << 0.0;
        QTest::newRow("linear: min equal to max, below") << lin << 0 << 0 << -1.0 << 1.0;
    }
    void scaleToRatio()
    {
        QFETCH(int, type);
        QFETCH(int, min);
        QFETCH(int, max);
        QFETCH(double, db);
        QFETCH(double, ratio);
        // Input type is Linear with half -5000 and zero 0, so min and max become decibels by the 6
        // dB per 5000 rule; the type column picks the display curve.
        const YVUMeterConfig config = calibrated(type, YVUMeterConfig::Linear, min, -5000, 0, max);
        QVERIFY2(qAbs(config.scaleToRatio(db) - ratio) < 1e-12,
                 qPrintable(QString::number(config.scaleToRatio(db), 'g', 17)));
    }

    void ratioToScale_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<double>("db");
        const int log = YVUMeterConfig::Logarithmic;
        const int lin = YVUMeterConfig::Linear;
        // min -100000 is -120 dB, max 0 is 0 dB.
        QTest::newRow("log: 0 is the top") << log << 0.0 << 0.0;
        QTest::newRow("log: 0.5 is 6 dB down") << log << 0.5 << -6.0;
        QTest::newRow("log: 0.75 is 12 dB down") << log << 0.75 << -12.0;
        // Ratios above 1 or below 0 clamp to the min or the top, and NaN goes to the min, as in
        // scaleToRatio.
        QTest::newRow("log: 1 is the min") << log << 1.0 << -120.0;
        QTest::newRow("log: above 1 is the min") << log << 2.0 << -120.0;
        QTest::newRow("log: below 0 is the top") << log << -1.0 << 0.0;
        QTest::newRow("log: not a number is the min") << log << notANumber << -120.0;
        QTest::newRow("linear: 0 is the top") << lin << 0.0 << 0.0;
        QTest::newRow("linear: 1 is the min") << lin << 1.0 << -120.0;
        // On a linear display 0.5 lands half way between 0 and -120 dB.
        QTest::newRow("linear: middle") << lin << 0.5 << -60.0;
    }
    void ratioToScale()
    {
        QFETCH(int, type);
        QFETCH(double, ratio);
        QFETCH(double, db);
        // Every row uses the same calibration, spanning 0 to -120 dB, so only the display type
        // changes.
        const YVUMeterConfig config = calibrated(type, YVUMeterConfig::Linear, -100000, -5000, 0, 0);
        QVERIFY(qAbs(config.ratioToScale(ratio) - db) < 1e-9);
    }

    // Whatever the calibration and the level, nothing but finite values leaves
    // the class, and every ratio lies within [0, 1].
    void degenerateCalibrationsStayFinite()
    {
        // Two display types, two input types and five levels for each of four points give 2 * 2 *
        // 5^4 = 2500 configs. Each is probed with nine values, and the same value serves as a
        // level, a ratio and a dB figure.
        const int levels[] = {intMin, -1, 0, 1, intMax};
        const double probes[] = {double(intMin), -1.0, 0.0, 0.5, 1.0, double(intMax), -infinity, infinity, notANumber};
        for (int type : {int(YVUMeterConfig::Logarithmic), int(YVUMeterConfig::Linear)})
            for (int input : {int(YVUMeterConfig::Logarithmic), int(YVUMeterConfig::Linear)})
                for (int min : levels)
                    for (int half : levels)
                        for (int zero : levels)
                            for (int max : levels) {
                                const YVUMeterConfig config = calibrated(type, input, min, half, zero, max);
                                for (double probe : probes) {
                                    const double db = config.levelToScale(probe);
                                    const double ratio = config.levelToRatio(probe);
                                    const double back = config.ratioToScale(probe);
                                    const double fromDb = config.scaleToRatio(probe);
                                    // The range checks are negated so that a NaN ratio fails too,
                                    // since any comparison with NaN is false.
                                    if (!std::isfinite(db) || !std::isfinite(back) || !(ratio >= 0.0 && ratio <= 1.0)
                                        || !(fromDb >= 0.0 && fromDb <= 1.0))
                                        QFAIL(
                                            qPrintable(QStringLiteral("type %1 input %2 min %3 half %4 zero %5 max %6 "
                                                                      "probe %7: %8 dB, ratio %9, back %10")
                                                           .arg(type)
                                                           .arg(input)
                                                           .arg(min)
                                                           .arg(half)
                                                           .arg(zero)
                                                           .arg(max)
                                                           .arg(probe)
                                                           .arg(db)
                                                           .arg(ratio)
                                                           .arg(back)));
                                }
                            }
    }

    void parsesDataValues_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<quint32>("ms");
        // Valid text sets the default in milliseconds; for example, 2 minutes is 2 * 60000 =
        // 120000.
        QTest::newRow("minutes") << int(YDataConfig::Minute) << "2" << true << 120000u;
        QTest::newRow("seconds") << int(YDataConfig::Second) << "90" << true << 90000u;
        QTest::newRow("deciseconds") << int(YDataConfig::Decisecond) << "15" << true << 1500u;
        QTest::newRow("centiseconds") << int(YDataConfig::Centisecond) << "15" << true << 150u;
        QTest::newRow("milliseconds") << int(YDataConfig::Millisecond) << "4294967295" << true << 4294967295u;
        QTest::newRow("hms") << int(YDataConfig::HMS) << "01:30:00" << true << 5400000u;
        // Fields are not limited to clock ranges: 90 min + 75 s = 5400000 + 75000 = 5475000 ms.
        QTest::newRow("hms, minutes beyond 59") << int(YDataConfig::HMS) << "0:90:75" << true << 5475000u;
        QTest::newRow("hm") << int(YDataConfig::HM) << "1:15" << true << 4500000u;
        QTest::newRow("ms") << int(YDataConfig::MS) << "75:00" << true << 4500000u;
        // Text must have exactly the field count of its unit, contain digits only and have no
        // empty field.
        QTest::newRow("hms with two fields") << int(YDataConfig::HMS) << "1:2" << false << 0u;
        QTest::newRow("hm with three fields") << int(YDataConfig::HM) << "1:2:3" << false << 0u;
        QTest::newRow("letters") << int(YDataConfig::Second) << "12a" << false << 0u;
        QTest::newRow("leading blank") << int(YDataConfig::Second) << " 12" << false << 0u;
        QTest::newRow("sign") << int(YDataConfig::Second) << "+12" << false << 0u;
        QTest::newRow("empty field") << int(YDataConfig::MS) << ":30" << false << 0u;
        QTest::newRow("empty") << int(YDataConfig::Second) << "" << false << 0u;
        // Results past 2^32 - 1 are rejected: 71583 * 60000 = 4294980000 is too big, while 71582
        // gives 4294920000. Likewise 1193 h 2 min 48 s is 4294968000 ms, 705 over.
        QTest::newRow("number beyond 32 bits") << int(YDataConfig::Millisecond) << "4294967296" << false << 0u;
        QTest::newRow("product beyond 32 bits") << int(YDataConfig::Minute) << "71583" << false << 0u;
        QTest::newRow("largest minutes") << int(YDataConfig::Minute) << "71582" << true << 4294920000u;
        QTest::newRow("hms beyond 32 bits") << int(YDataConfig::HMS) << "1193:2:48" << false << 0u;
        QTest::newRow("hms fields beyond 32 bits")
            << int(YDataConfig::HMS) << "4294967295:4294967295:4294967295" << false << 0u;
        // A unit value outside the enum rejects any text.
        QTest::newRow("unknown unit") << 8 << "12" << false << 0u;
    }
    void parsesDataValues()
    {
        QFETCH(int, unit);
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(quint32, ms);
        YDataConfig data(unit);
        // A rejected text leaves the default untouched, which for a new YDataConfig is 60000 ms.
        QCOMPARE(data.setDefault(text), ok);
        QCOMPARE(data.defaultMs(), ok ? ms : 60000u);
    }

    void formatsDataValues_data()
    {
        QTest::addColumn<int>("unit");
        QTest::addColumn<quint32>("ms");
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("value");
        // Conversion to a unit truncates toward zero: 1500 ms is 1 s and 119999 ms is 1 min.
        QTest::newRow("seconds truncate") << int(YDataConfig::Second) << 1500u << "1" << 1u;
        QTest::newRow("minutes") << int(YDataConfig::Minute) << 119999u << "1" << 1u;
        QTest::newRow("deciseconds") << int(YDataConfig::Decisecond) << 1555u << "15" << 15u;
        QTest::newRow("centiseconds") << int(YDataConfig::Centisecond) << 1555u << "155" << 155u;
        QTest::newRow("milliseconds") << int(YDataConfig::Millisecond) << 1555u << "1555" << 1555u;
        // valueInUnit counts in the smallest field of the format: seconds for HMS and MS, minutes
        // for HM.
        QTest::newRow("hms") << int(YDataConfig::HMS) << 5400000u << "01:30:00" << 5400u;
        // Hours are not capped at two digits: 4294967295 ms is 4294967 s, which is 1193 h with 167
        // s left, shown as 02:47.
        QTest::newRow("hms, hours beyond 99") << int(YDataConfig::HMS) << 4294967295u << "1193:02:47" << 4294967u;
        QTest::newRow("hm") << int(YDataConfig::HM) << 4530000u << "01:15" << 75u;
        // MS keeps all minutes in its first field: 4500 s is 75:00 and is not folded into hours.
        QTest::newRow("ms, minutes not reduced") << int(YDataConfig::MS) << 4500000u << "75:00" << 4500u;
        // An unknown unit formats as "0" and yields a value of 0.
        QTest::newRow("unknown unit") << 9 << 5000u << "0" << 0u;
    }
    void formatsDataValues()
    {
        QFETCH(int, unit);
        QFETCH(quint32, ms);
        QFETCH(QString, text);
        QFETCH(quint32, value);
        // Both functions are static, so the rows need no YDataConfig object.
        QCOMPARE(YDataConfig::formatValue(unit, ms), text);
        QCOMPARE(YDataConfig::valueInUnit(unit, ms), value);
    }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication, so the run needs no display.
QTEST_GUILESS_MAIN(TstLevelScale)
#include "tst_levelscale.moc"
