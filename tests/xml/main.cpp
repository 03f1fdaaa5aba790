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
        // QTest reports an exception that escapes a test function and throws it again: count it
        // and go on, instead of ending in the crash handler.
        try {
            failures += QTest::qExec(test.get(), argc, argv);
        } catch (...) {
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
