// Two test classes for the registry's own test: the first lets an exception escape, the second
// must still run.
#include "TestRegistry.h"

#include <QCoreApplication>
#include <stdexcept>

class EarlierThrowingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passes() { QVERIFY(true); }
    void throws() { throw std::runtime_error("thrown on purpose"); }
    void neverReached() { QVERIFY(true); }
};
TB_REGISTER_TEST(EarlierThrowingTest)

class LaterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stillRuns() { QVERIFY(true); }
};
TB_REGISTER_TEST(LaterTest)

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    return runRegisteredTests(argc, argv);
}

#include "RegistryProbe.moc"
