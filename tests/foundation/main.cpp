/*
 * Runs six test objects one after another in one process, without a display, and turns the sum of
 * their failure counts into exit code 0 or 1.
 */
#include <QApplication>
#include <QtTest>

#include "TestSupport.h"

QObject* newCipherAndValidatorsTest();
QObject* newDBConnectionTest();
QObject* newSettingsTest();
QObject* newDbVersionTest();
QObject* newStartupTest();
QObject* newTablesTest();

int main(int argc, char** argv)
{
    // QApplication picks its platform while it is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    resetGlobals();
    int failures = 0;
    for (QObject* test : {newCipherAndValidatorsTest(), newDBConnectionTest(), newSettingsTest(), newDbVersionTest(),
                          newStartupTest(), newTablesTest()}) {
        failures += QTest::qExec(test, argc, argv);
        delete test;
    }
    return failures == 0 ? 0 : 1;
}
