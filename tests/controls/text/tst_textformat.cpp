/*
 * Exercises the text helpers with table-driven Qt tests: cutting shown text to a bound,
 * percent-marker substitution, splitting fetched text into fields, filling a text configuration by
 * its source type, and a time format that adds tenths and hundredths of a second. Each _data
 * method fills rows that its paired method fetches and checks against a single static call. The
 * time-format tests instead drive a YTimeFormat object through setFormat, prepared, apply and
 * resolution. The rows pin the edge cases, so a change to the helpers should be matched row by row
 * here.
 */
#include "YTextConfig.h"
#include "YTextFormat.h"
#include "YTimeFormat.h"

#include <QDateTime>
#include <QtTest>

class TestTextFormat : public QObject
{
    Q_OBJECT

private slots:
    void substitute_data();
    void substitute();
    void splitFields_data();
    void splitFields();
    void fillBySourceType();
    void fillDropsOneFinalLineBreak_data();
    void fillDropsOneFinalLineBreak();
    void bounded_data();
    void bounded();
    void timeFormat_data();
    void timeFormat();
    void timeFormatIsPreparedOnce();
};

void TestTextFormat::bounded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("cut");

    // Lengths count UTF-16 code units. The last two rows place a two-unit character so that a cut
    // at MaxShownLength would either split it or fall just after it.
    const int max = YTextFormat::MaxShownLength;
    // Four UTF-8 bytes decode to one character outside the basic plane, which QString holds as two
    // UTF-16 units.
    const QString pair = QString::fromUtf8("\xF0\x9F\x93\xBA");
    QTest::newRow("empty") << QString() << 0 << false;
    QTest::newRow("at the bound") << QString(max, QLatin1Char('a')) << max << false;
    QTest::newRow("one beyond") << QString(max + 1, QLatin1Char('a')) << max << true;
    QTest::newRow("far beyond") << QString(4 * max, QLatin1Char('a')) << max << true;
    // max - 1 letters plus two units make max + 1 units. A cut at max would keep half the pair, so
    // the expected length drops to max - 1.
    QTest::newRow("a surrogate pair across the bound") << QString(max - 1, QLatin1Char('a')) + pair << max - 1 << true;
    // max - 2 letters plus the pair end exactly at unit max, so the pair is kept whole and only
    // the trailing b is cut.
    QTest::newRow("a surrogate pair ending at the bound")
        << QString(max - 2, QLatin1Char('a')) + pair + "b" << max << true;
}

void TestTextFormat::bounded()
{
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(bool, cut);
    // Starting the flag at the opposite of the expected value proves that bounded writes it both
    // ways rather than leaving it untouched.
    bool wasCut = !cut;
    const QString shown = YTextFormat::bounded(text, &wasCut);
    QCOMPARE(wasCut, cut);
    QCOMPARE(shown.size(), length);
    // The result must be a prefix of the input, and isValidUtf16 below rejects a lone surrogate
    // left by a cut.
    QVERIFY(text.startsWith(shown));
    QVERIFY(shown.isValidUtf16());
}

void TestTextFormat::substitute_data()
{
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("expected");

    const QStringList ab{"a", "b"};
    // A marker naming a field past the end, here %3 over two fields, becomes empty text rather
    // than staying in the output.
    QTest::newRow("%1-%3 over two fields") << "%1-%3" << ab << "a-";
    // %% stands for one percent sign and consumes both characters, so the following 1 is plain
    // text.
    QTest::newRow("%%1 is a percent sign and 1") << "%%1" << ab << "%1";
    // Read left to right, %% gives one percent sign and %1 then gives a, for %a.
    QTest::newRow("%%%1") << "%%%1" << ab << "%a";
    // Field numbers start at 1, so %0 is left as written.
    QTest::newRow("%0 stays") << "%0" << ab << "%0";
    QStringList ten;
    for (int i = 1; i <= 10; ++i)
        ten << QStringLiteral("f%1").arg(i);
    // A marker reads at most two digits: %10 names the tenth field f10 and the last 0 is copied,
    // giving f100.
    QTest::newRow("%100 is field 10 and a 0") << "%100" << ten << "f100";
    // Two digits are read even when they name no field, so %99 becomes empty rather than falling
    // back to %9 followed by 9.
    QTest::newRow("%99 beyond the fields") << "[%99]" << ten << "[]";
    // A percent sign followed by neither a digit nor another percent stays as it is, whether at
    // the end or before a letter.
    QTest::newRow("lone percent at the end") << "50%" << ab << "50%";
    QTest::newRow("percent before a letter") << "%a%2" << ab << "%ab";
    // Substitution is one pass over the template: text inserted from a field is never scanned
    // again for markers.
    QTest::newRow("a field holding %2 is not substituted again") << "%1|%2" << QStringList{"%2", "x"} << "%2|x";
    QTest::newRow("a field holding %% stays") << "%1" << QStringList{"%%"} << "%%";
    QTest::newRow("no markers") << "plain text" << ab << "plain text";
    QTest::newRow("empty template") << "" << ab << "";
    // With an empty field list every marker resolves to empty text.
    QTest::newRow("no fields at all") << "%1%2" << QStringList{} << "";
    QTest::newRow("repeated field") << "%2%2%1" << ab << "bba";
}

void TestTextFormat::substitute()
{
    QFETCH(QString, templ);
    QFETCH(QStringList, fields);
    QFETCH(QString, expected);
    QCOMPARE(YTextFormat::substitute(templ, fields), expected);
}

void TestTextFormat::splitFields_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("lineBreaks");
    QTest::addColumn<QStringList>("expected");

    // An empty separator with the line-break flag off leaves the whole text as one field,
    // semicolon and newline included.
    QTest::newRow("no separator: one field") << "a;b\nc"
                                             << "" << false << QStringList{"a;b\nc"};
    // Empty fields are kept, including those before a leading and after a trailing separator: four
    // separators give five fields.
    QTest::newRow("separator keeps empty fields") << ";a;;b;"
                                                  << ";" << false << QStringList{"", "a", "", "b", ""};
    QTest::newRow("separator is case-sensitive") << "aXbxc"
                                                 << "x" << false << QStringList{"aXb", "c"};
    // The separator matches only as a whole string, so the single colon in b:c does not split.
    QTest::newRow("multi-character separator") << "a::b:c"
                                               << "::" << false << QStringList{"a", "b:c"};
    // CR LF counts as one break, and a lone CR or a lone LF is a break of its own.
    QTest::newRow("CR LF, CR and LF each split once") << "a\r\nb\rc\nd"
                                                      << "" << true << QStringList{"a", "b", "c", "d"};
    // LF followed by CR is not a pair, so it gives two breaks with an empty field between them.
    QTest::newRow("LF CR is two breaks") << "a\n\rb"
                                         << "" << true << QStringList{"a", "", "b"};
    // The text is split on the separator first, then each field on line breaks in place. c\r\n
    // gives c and an empty field, five fields in all.
    QTest::newRow("line breaks inside separated fields, in order")
        << "a\nb;c\r\n;d"
        << ";" << true << QStringList{"a", "b", "c", "", "d"};
    QTest::newRow("line breaks without the flag stay") << "a\nb"
                                                       << ";" << false << QStringList{"a\nb"};
    // Empty text still gives one empty field, not an empty list.
    QTest::newRow("empty text") << ""
                                << ";" << true << QStringList{""};
}

void TestTextFormat::splitFields()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(bool, lineBreaks);
    QFETCH(QStringList, expected);
    QCOMPARE(YTextFormat::splitFields(text, separator, lineBreaks), expected);
}

void TestTextFormat::fillBySourceType()
{
    // The None type yields empty text whatever the template and the fetched text hold.
    YTextConfig config(YTextConfig::None);
    config.setText(QStringLiteral("%1 and %2"));
    config.setSeparator(QStringLiteral(","));
    QVERIFY(YTextFormat::fill(config, QStringLiteral("x,y")).isEmpty());

    // Static returns the template as typed, markers included, and ignores the fetched text.
    config.setType(YTextConfig::Static);
    QCOMPARE(YTextFormat::fill(config, QStringLiteral("x,y")), QStringLiteral("%1 and %2"));

    // File and Reference split the fetched text on the separator and substitute the fields into
    // the template. The separator set above carries over across setType.
    for (int type : {int(YTextConfig::File), int(YTextConfig::Reference)}) {
        config.setType(type);
        config.setText(QStringLiteral("%1 and %2"));
        QCOMPARE(YTextFormat::fill(config, QStringLiteral("x,y")), QStringLiteral("x and y"));
        // An empty template makes fill return the fetched text itself, unsplit.
        config.setText(QString());
        QCOMPARE(YTextFormat::fill(config, QStringLiteral("x,y")), QStringLiteral("x,y"));
    }
}

void TestTextFormat::fillDropsOneFinalLineBreak_data()
{
    QTest::addColumn<QString>("fetched");
    QTest::addColumn<QString>("templ");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<bool>("lineBreaks");
    QTest::addColumn<QString>("expected");

    QTest::newRow("LF") << "News\n"
                        << ""
                        << "" << false << "News";
    QTest::newRow("CR LF") << "News\r\n"
                           << ""
                           << "" << false << "News";
    QTest::newRow("CR") << "News\r"
                        << ""
                        << "" << false << "News";
    // Exactly one trailing break is removed, so a second one survives.
    QTest::newRow("only one of two") << "News\n\n"
                                     << ""
                                     << "" << false << "News\n";
    QTest::newRow("inner breaks stay") << "Now\nNext\n"
                                       << ""
                                       << "" << false << "Now\nNext";
    // A text that is only a break becomes empty.
    QTest::newRow("a break alone") << "\n"
                                   << ""
                                   << "" << false << "";
    // The break is dropped before splitting, so field 2 is b and not b followed by a newline.
    QTest::newRow("last separated field") << "a;b\n"
                                          << "[%2]"
                                          << ";" << false << "[b]";
    // Once the final CR LF is dropped, a\r\nb splits into two fields and %3 is empty.
    QTest::newRow("line break fields") << "a\r\nb\r\n"
                                       << "%1|%2|%3"
                                       << "" << true << "a|b|";
    // a\n\n loses one break to become a\n, which splits into a and an empty second field, so the
    // output ends in two bars.
    QTest::newRow("an empty last line stays a field") << "a\n\n"
                                                      << "%1|%2|%3"
                                                      << "" << true << "a||";
    // Only the end is trimmed; a break at the start is kept.
    QTest::newRow("leading break stays") << "\nNews"
                                         << ""
                                         << "" << false << "\nNews";
}

void TestTextFormat::fillDropsOneFinalLineBreak()
{
    QFETCH(QString, fetched);
    QFETCH(QString, templ);
    QFETCH(QString, separator);
    QFETCH(bool, lineBreaks);
    QFETCH(QString, expected);
    for (int type : {int(YTextConfig::File), int(YTextConfig::Reference)}) {
        YTextConfig config(type);
        config.setText(templ);
        config.setSeparator(separator);
        config.setCrlf(lineBreaks);
        QCOMPARE(YTextFormat::fill(config, fetched), expected);
    }
    // A Static template comes back verbatim with its final break, because the trimming does not
    // apply to it.
    YTextConfig typed(YTextConfig::Static);
    typed.setText(fetched);
    QCOMPARE(YTextFormat::fill(typed, QString()), fetched);
}

void TestTextFormat::timeFormat_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("prepared");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("resolution");

    // 457 ms gives 45 in hundredths and 4 in tenths; the rows below trace this value.
    const QTime noon(12, 0, 0, 457);
    // zz is rewritten to the token ZZ for hundredths and z to Z for tenths. Resolution is the
    // milliseconds per smallest shown unit, 10 and 100 in these two rows.
    QTest::newRow("hundredths") << "hh:mm:ss.zz" << noon << "hh:mm:ss.ZZ"
                                << "12:00:00.45" << 10;
    QTest::newRow("tenths") << "hh:mm:ss.z" << noon << "hh:mm:ss.Z"
                            << "12:00:00.4" << 100;
    // zzz is left for Qt to render as milliseconds, with resolution 1.
    QTest::newRow("milliseconds stay Qt's") << "ss.zzz" << noon << "ss.zzz"
                                            << "00.457" << 1;
    // Runs of z are read greedily, zzz first and the rest as a shorter token, so zzzz renders 457
    // then 4. The finest token sets the resolution.
    QTest::newRow("zzzz is zzz then z") << "zzzz" << noon << "zzzZ"
                                        << "4574" << 1;
    QTest::newRow("zzzzz is zzz then zz") << "zzzzz" << noon << "zzzZZ"
                                          << "45745" << 1;
    // Quoted text is copied untouched. With no sub-second token the resolution is 1000 ms, as for
    // the plain and empty formats below.
    QTest::newRow("quoted zzz stays text") << "'zzz' ss" << noon << "'zzz' ss"
                                           << "zzz 00" << 1000;
    // Quoting shields only its own span, so the z after the quotes still becomes tenths.
    QTest::newRow("quoted zz stays text, z outside is tenths") << "'zz' z" << noon << "'zz' Z"
                                                               << "zz 4" << 100;
    // In Qt formats a doubled quote is a literal quote and opens no quoted section, so the z after
    // it still becomes tenths: 999 ms shows 9.
    QTest::newRow("doubled quote outside quotes") << "h''z" << QTime(9, 0, 0, 999) << "h''Z"
                                                  << "9'9" << 100;
    // Digits are cut, not rounded: 999 ms shows 99 and 9, with no carry into the seconds.
    QTest::newRow("truncated, not rounded") << "s.zz|z" << QTime(0, 0, 5, 999) << "s.ZZ|Z"
                                            << "5.99|9" << 10;
    // 40 ms is 4 hundredths, padded to two digits.
    QTest::newRow("hundredths zero-filled") << "zz" << QTime(0, 0, 0, 40) << "ZZ"
                                            << "04" << 10;
    QTest::newRow("no tokens") << "hh:mm" << noon << "hh:mm"
                               << "12:00" << 1000;
    QTest::newRow("empty") << "" << noon << ""
                           << "" << 1000;
}

void TestTextFormat::timeFormat()
{
    QFETCH(QString, format);
    QFETCH(QTime, time);
    QFETCH(QString, prepared);
    QFETCH(QString, expected);
    YTimeFormat f;
    QVERIFY(f.setFormat(format));
    // prepared exposes the rewritten format string, so each row checks the token rewrite apart
    // from its rendering.
    QCOMPARE(f.prepared(), prepared);
    QCOMPARE(f.apply(time), expected);
    // apply must give the same text for a bare time and for a date-time holding that time.
    QCOMPARE(f.apply(QDateTime(QDate(2026, 1, 2), time)), expected);
    QTEST(f.resolution(), "resolution");
}

void TestTextFormat::timeFormatIsPreparedOnce()
{
    YTimeFormat f;
    // setFormat returns true only when the format changes. On a new object even an empty format
    // counts as a change.
    QVERIFY(f.setFormat(QString()));
    QVERIFY(!f.setFormat(QString()));
    QVERIFY(f.setFormat(QStringLiteral("yyyy z")));
    // Repeating the held format returns false.
    QVERIFY(!f.setFormat(QStringLiteral("yyyy z")));
    // yyyy is left for Qt, so date tokens still work beside the tenths token: 345 ms shows 3.
    QCOMPARE(f.apply(QDateTime(QDate(2026, 3, 4), QTime(1, 2, 3, 345))), QStringLiteral("2026 3"));
}

// Runs under a core application with no widgets, since nothing here is drawn.
QTEST_GUILESS_MAIN(TestTextFormat)
#include "tst_textformat.moc"
