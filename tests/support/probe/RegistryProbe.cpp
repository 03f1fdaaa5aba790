// Two test classes for the registry's own test: the first lets an exception escape, the second
// must still run.
#include "TestRegistry.h"

#include <QCoreApplication>
#include <stdexcept>

class EarlierThrowingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passes() { QVERIFY(QCoreApplication::instance()); }
    void throws() { throw std::runtime_error("thrown on purpose"); }
    void neverReached() { QFAIL("ran after an exception left its class"); }
};
TB_REGISTER_TEST(EarlierThrowingTest)

class LaterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stillRuns() { QVERIFY(QCoreApplication::instance()); }
};
TB_REGISTER_TEST(LaterTest)

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runRegisteredTests(argc, argv);
}

#include "RegistryProbe.moc"
