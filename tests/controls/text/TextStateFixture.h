#ifndef TEXTSTATEFIXTURE_H
#define TEXTSTATEFIXTURE_H

#include "YFakeStateHost.h"

#include <QFile>
#include <QtTest>

#include <memory>

// A display control of 200 x 50, shown and exposed, for the state widgets under test.
inline std::unique_ptr<YFakeStateHost> shownHost()
{
    std::unique_ptr<YFakeStateHost> host(new YFakeStateHost);
    host->resize(200, 50);
    host->show();
    if (!QTest::qWaitForWindowExposed(host.get()))
        return nullptr;
    return host;
}

inline bool writeFile(const QString &path, const QByteArray &contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

#endif // TEXTSTATEFIXTURE_H
