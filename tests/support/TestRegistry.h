#pragma once

#include <QApplication>
#include <QList>
#include <QLoggingCategory>
#include <QtTest>
#include <functional>

// Test classes of one executable register themselves; main runs them all in order of name.
inline QList<std::pair<const char*, std::function<QObject*()>>>& testRegistry()
{
    static QList<std::pair<const char*, std::function<QObject*()>>> registry;
    return registry;
}

#define TB_REGISTER_TEST(Class) \
    static const bool Class##Registered = (testRegistry().append({#Class, [] { return static_cast<QObject*>(new Class); }}), true);

inline int runRegisteredTests(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    auto tests = testRegistry();
    std::sort(tests.begin(), tests.end(), [](const auto& a, const auto& b) { return qstrcmp(a.first, b.first) < 0; });
    int failures = 0;
    for (const auto& [name, make] : tests) {
        QObject* test = make();
        failures += QTest::qExec(test, argc, argv);
        delete test;
    }
    return failures == 0 ? 0 : 1;
}
