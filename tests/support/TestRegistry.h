#pragma once

#include <QList>
#include <QObject>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

// The test classes of one executable register themselves with TB_REGISTER_TEST; main runs them
// in order of name. A class that lets an exception escape fails alone and the next one runs.
namespace TestRegistry {

struct Entry
{
    const char* name;
    std::function<QObject*()> make;
};

inline QList<Entry>& entries()
{
    static QList<Entry> list;
    return list;
}

struct Registration
{
    Registration(const char* name, std::function<QObject*()> make) { entries().append({name, std::move(make)}); }
};

// QTest has logged the escape as a failure and ended the class's log before it let the
// exception through.
inline void reportEscape(const char* test, const char* what)
{
    std::fprintf(stdout, "FAIL!  : %s: an exception left the test class (%s); its remaining functions did not run\n", test, what);
    std::fflush(stdout);
}

} // namespace TestRegistry

#define TB_REGISTER_TEST(Class)                                                                                                  \
    static const TestRegistry::Registration Class##Registration(#Class, [] { return static_cast<QObject*>(new Class); });

// Runs every registered class, or only the class the first argument names (the arguments after
// it go to QTest as usual). The application object is the caller's. 0 when everything passed.
inline int runRegisteredTests(int argc, char** argv)
{
    QList<TestRegistry::Entry> tests = TestRegistry::entries();
    std::sort(tests.begin(), tests.end(), [](const auto& a, const auto& b) { return qstrcmp(a.name, b.name) < 0; });
    QList<char*> arguments(argv, argv + argc);
    if (argc > 1) {
        const auto named =
            std::find_if(tests.cbegin(), tests.cend(), [argv](const auto& t) { return qstrcmp(t.name, argv[1]) == 0; });
        if (named != tests.cend()) {
            tests = {*named};
            arguments.removeAt(1);
        }
    }
    int failures = 0;
    for (const TestRegistry::Entry& test : std::as_const(tests)) {
        std::unique_ptr<QObject> object(test.make());
        try {
            failures += QTest::qExec(object.get(), int(arguments.size()), arguments.data());
        } catch (const std::exception& e) {
            ++failures;
            TestRegistry::reportEscape(test.name, e.what());
        } catch (const std::exception* e) {
            ++failures;
            TestRegistry::reportEscape(test.name, e->what());
            delete e;
        } catch (...) {
            ++failures;
            TestRegistry::reportEscape(test.name, "of an unknown type");
        }
    }
    return failures == 0 ? 0 : 1;
}
