#include "XmlTestMain.h"

#include <QCoreApplication>
#include <QTest>

#include <memory>

namespace XmlTestMain {
QList<Factory>& factories()
{
    static QList<Factory> list;
    return list;
}
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int failures = 0;
    for (const XmlTestMain::Factory& factory : XmlTestMain::factories()) {
        std::unique_ptr<QObject> test(factory());
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
