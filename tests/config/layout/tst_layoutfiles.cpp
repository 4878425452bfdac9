/*
 * Tests YLayoutFiles::locate and YLayoutFiles::relative, which work relative to a layout file set
 * by the static setLayoutFile. initTestCase builds one small tree and makes "started" the working
 * folder, so a name can resolve from the working folder and from the layout's folder differently.
 * Each row sets the layout file before calling, and cleanupTestCase clears it along with restoring
 * the working folder. For relative, the test also checks that locate finds the chosen file again
 * from what was stored.
 */
#include "YLayoutFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// Relative names of a layout: the working folder first, then the layout's folder.
class TestLayoutFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The working folder before the tests, restored in cleanupTestCase.
    QString m_previous;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // "sho" is a text prefix of "show", used to check that a folder is not taken as another's
        // parent just because its name starts the same.
        for (const char *folder : {"show/pictures", "started/pictures", "sho"})
            QVERIFY(QDir().mkpath(path(folder)));
        // both.png exists under both started and show, so the rows can see which folder wins.
        for (const char *file : {"show/beside.png", "show/pictures/both.png", "show/pictures/own.png",
                                 "started/pictures/both.png", "elsewhere.png"})
            QVERIFY(QFile(path(file)).open(QIODevice::WriteOnly));
        m_previous = QDir::currentPath();
        // From here, "pictures/both.png" names started's copy, found from the working folder.
        QVERIFY(QDir::setCurrent(path("started")));
    }

    void cleanupTestCase()
    {
        QDir::setCurrent(m_previous);
        // The layout file is held statically, so it is cleared to keep it from reaching later
        // code.
        YLayoutFiles::setLayoutFile(QString());
    }

    void locate_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("located");

        const QString layout = path("show/layout.ydcf");
        QTest::newRow("only beside the layout") << layout << "beside.png" << path("show/beside.png");
        // Found from the working folder first, so the name comes back unchanged and relative.
        QTest::newRow("the working folder first") << layout << "pictures/both.png"
                                                  << "pictures/both.png";
        QTest::newRow("up from the layout's folder")
            << path("show/pictures/layout.ydcf") << "../beside.png" << path("show/beside.png");
        // A name found nowhere comes back unchanged.
        QTest::newRow("nowhere") << layout << "missing.png"
                                 << "missing.png";
        QTest::newRow("absolute") << layout << path("show/beside.png") << path("show/beside.png");
        QTest::newRow("a URL") << layout << "http://127.0.0.1/beside.png"
                               << "http://127.0.0.1/beside.png";
        QTest::newRow("a file URL") << layout << "file:beside.png"
                                    << "file:beside.png";
        QTest::newRow("empty") << layout << ""
                               << "";
        QTest::newRow("no layout file") << ""
                                        << "beside.png"
                                        << "beside.png";
        // A relative layout name resolves from the working folder: started/../show/layout.ydcf.
        QTest::newRow("a layout named relatively") << "../show/layout.ydcf"
                                                   << "beside.png" << path("show/beside.png");
    }

    void locate()
    {
        QFETCH(QString, layout);
        QFETCH(QString, name);
        QFETCH(QString, located);
        YLayoutFiles::setLayoutFile(layout);
        // cleanPath on both sides makes "show/pictures/../beside.png" equal to "show/beside.png".
        QCOMPARE(QDir::cleanPath(YLayoutFiles::locate(name)), QDir::cleanPath(located));
    }

    // A chosen file is stored relative to the layout's folder when it lies
    // there and that name finds it.
    void relative_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("stored");

        const QString layout = path("show/layout.ydcf");
        QTest::newRow("beside the layout") << layout << path("show/beside.png") << "beside.png";
        QTest::newRow("below the layout") << layout << path("show/pictures/own.png") << "pictures/own.png";
        QTest::newRow("named through ..") << layout << path("show/pictures/../beside.png") << "beside.png";
        // The file lies below the layout's folder, but "pictures/both.png" would locate started's
        // copy first, so the full path is stored.
        QTest::newRow("another file from the working folder")
            << layout << path("show/pictures/both.png") << path("show/pictures/both.png");
        QTest::newRow("outside the layout's folder") << layout << path("elsewhere.png") << path("elsewhere.png");
        // show/beside.png begins with the text "…/sho" but is not inside the folder sho, so it
        // stays absolute.
        QTest::newRow("a folder named like the layout's")
            << path("sho/layout.ydcf") << path("show/beside.png") << path("show/beside.png");
        // A missing file is stored as given, since no relative name can be checked to find it.
        QTest::newRow("missing") << layout << path("show/missing.png") << path("show/missing.png");
        QTest::newRow("no layout file") << "" << path("show/beside.png") << path("show/beside.png");
        QTest::newRow("empty") << layout << ""
                               << "";
    }

    void relative()
    {
        QFETCH(QString, layout);
        QFETCH(QString, chosen);
        QFETCH(QString, stored);
        YLayoutFiles::setLayoutFile(layout);
        QCOMPARE(YLayoutFiles::relative(chosen), stored);
        // What is stored finds the chosen file again.
        if (!stored.isEmpty() && QFileInfo::exists(chosen))
            QCOMPARE(QFileInfo(YLayoutFiles::locate(stored)).canonicalFilePath(),
                     QFileInfo(chosen).canonicalFilePath());
    }
};

QTEST_GUILESS_MAIN(TestLayoutFiles)
#include "tst_layoutfiles.moc"
