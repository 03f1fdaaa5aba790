// main of the test executables whose classes need the program's globals and widgets.
#include "TestRegistry.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLoggingCategory>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
    resetGlobals();
    return runRegisteredTests(argc, argv);
}
