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
    QString m_previous;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        for (const char *folder : {"show/pictures", "started/pictures"})
            QVERIFY(QDir().mkpath(path(folder)));
        for (const char *file : {"show/beside.png", "show/pictures/both.png", "started/pictures/both.png"})
            QVERIFY(QFile(path(file)).open(QIODevice::WriteOnly));
        m_previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(path("started")));
    }

    void cleanupTestCase()
    {
        QDir::setCurrent(m_previous);
        YLayoutFiles::setLayoutFile(QString());
    }

    void locate_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("located");

        const QString layout = path("show/layout.ydcf");
        QTest::newRow("only beside the layout") << layout << "beside.png" << path("show/beside.png");
        QTest::newRow("the working folder first") << layout << "pictures/both.png"
                                                  << "pictures/both.png";
        QTest::newRow("up from the layout's folder")
            << path("show/pictures/layout.ydcf") << "../beside.png" << path("show/beside.png");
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
        QTest::newRow("a layout named relatively") << "../show/layout.ydcf"
                                                   << "beside.png" << path("show/beside.png");
    }

    void locate()
    {
        QFETCH(QString, layout);
        QFETCH(QString, name);
        QFETCH(QString, located);
        YLayoutFiles::setLayoutFile(layout);
        QCOMPARE(QDir::cleanPath(YLayoutFiles::locate(name)), QDir::cleanPath(located));
    }
};

QTEST_GUILESS_MAIN(TestLayoutFiles)
#include "tst_layoutfiles.moc"
