#include "TestRegistry.h"

#include "TB/app/OtherCore.h"

#include <QtTest>
#include <future>
#include <pthread.h>
#include <sched.h>
#include <thread>

namespace {

struct Outcome
{
    bool moved = false;
    bool done = false;
    cpu_set_t threadCores;
};

// On a thread of its own limited to the first `cores` allowed cores (the test's threads keep
// theirs), starts a thread as the program does and keeps it off the current core.
Outcome startOnCores(const cpu_set_t& cores)
{
    Outcome outcome;
    CPU_ZERO(&outcome.threadCores);
    std::thread caller([&]() {
        if (sched_setaffinity(0, sizeof cores, &cores) != 0)
            return;
        std::promise<void> release;
        std::thread started([wait = release.get_future()]() { wait.wait(); });
        outcome.moved = TB::keepOffCurrentCore(started);
        pthread_getaffinity_np(started.native_handle(), sizeof outcome.threadCores, &outcome.threadCores);
        release.set_value();
        started.join();
        outcome.done = true;
    });
    caller.join();
    return outcome;
}

} // namespace

class OtherCoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A new thread may use every allowed core but the caller's; with one core there is no other.
    void keepsTheThreadOffTheCallersCore_data()
    {
        QTest::addColumn<int>("cores");
        QTest::newRow("one core") << 1;
        QTest::newRow("two cores") << 2;
        QTest::newRow("every core allowed") << 0;
    }
    void keepsTheThreadOffTheCallersCore()
    {
        QFETCH(int, cores);
        cpu_set_t allowed;
        QCOMPARE(sched_getaffinity(0, sizeof allowed, &allowed), 0);
        const int available = CPU_COUNT(&allowed);
        if (cores == 0)
            cores = available;
        if (cores > available)
            QSKIP("The test may not use that many cores.");
        cpu_set_t chosen;
        CPU_ZERO(&chosen);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
            if (CPU_ISSET(cpu, &allowed)) {
                CPU_SET(cpu, &chosen);
                ++taken;
            }
        }

        const Outcome outcome = startOnCores(chosen);
        QVERIFY(outcome.done);
        QCOMPARE(outcome.moved, cores > 1);
        // One core fewer than the caller's, all of them among the caller's.
        QCOMPARE(CPU_COUNT(&outcome.threadCores), cores > 1 ? cores - 1 : 1);
        cpu_set_t within;
        CPU_AND(&within, &outcome.threadCores, &chosen);
        QVERIFY(CPU_EQUAL(&within, &outcome.threadCores));
    }
};

TB_REGISTER_TEST(OtherCoreTest)
#include "tst_OtherCore.moc"
