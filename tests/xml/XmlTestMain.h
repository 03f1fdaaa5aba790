#pragma once

#include <QList>
#include <QObject>

#include <functional>

// Test classes register themselves here; main() runs each with QTest::qExec.
namespace XmlTestMain {

using Factory = std::function<QObject*()>;
QList<Factory>& factories();

struct Registration
{
    explicit Registration(Factory factory) { factories().append(std::move(factory)); }
};

} // namespace XmlTestMain

#define TB_XML_TEST(Class) \
    static const XmlTestMain::Registration tbRegistration##Class([] { return new Class; });
