// The libraries a program loads at the first call of one of their functions (cmake/FirstUse.cmake):
// this executable is linked as the program is, with stubs for Qt Xml, Core5Compat and
// PrintSupport instead of the libraries.
#include "TestRegistry.h"

#include <QApplication>
#include <QDomDocument>
#include <QDomElement>
#include <QPrinter>
#include <QTemporaryDir>
#include <QXmlParseException>
#include <QtTest>
#include <atomic>
#include <dlfcn.h>
#include <functional>
#include <thread>
#include <vector>

namespace {

// RTLD_NOLOAD gives a handle only if the library is already in the process, so asking does not
// load it. Such a handle adds a reference, which dlclose gives back.
bool loaded(const char* library)
{
    void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// Text that cannot be parsed gives a null element, whose attributes read as empty, so the
// comparison in the caller fails.
QDomElement parsedRoot(const QByteArray& text)
{
    QDomDocument document;
    if (!document.setContent(text))
        return QDomElement();
    return document.documentElement();
}

} // namespace

// Lets a test data column hold a function.
Q_DECLARE_METATYPE(std::function<QString()>)

class FirstUseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each library is loaded by the first call of one of its functions, which then does its work.
    void loadedAtTheFirstCall_data()
    {
        QTest::addColumn<QByteArray>("library");
        // The calls are stored and not made here, so building the table does not load the
        // libraries. A loaded library stays in the process, so this test has to run before the
        // others that use Qt Xml; QTest runs the slots in the order they are declared.
        QTest::addColumn<std::function<QString()>>("call");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Qt Xml") << QByteArray("libQt6Xml.so.6") << std::function<QString()>([] {
            return parsedRoot("<invoice number=\"2024/17\"/>").attribute(QStringLiteral("number"));
        }) << QStringLiteral("2024/17");
        QTest::newRow("Qt Core5Compat") << QByteArray("libQt6Core5Compat.so.6") << std::function<QString()>([] {
            // The constructor takes the column before the line, so 7, 3 is read back as "3:7".
            const QXmlParseException error(QStringLiteral("unclosed tag"), 7, 3);
            return QStringLiteral("%1 %2:%3").arg(error.message()).arg(error.lineNumber()).arg(error.columnNumber());
        }) << QStringLiteral("unclosed tag 3:7");
        QTest::newRow("Qt PrintSupport") << QByteArray("libQt6PrintSupport.so.6") << std::function<QString()>([] {
            QPrinter printer;
            // With PDF output no printer has to be installed, and nothing is printed: the name is
            // only set and read back.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setDocName(QStringLiteral("2024/17"));
            return printer.docName();
        }) << QStringLiteral("2024/17");
    }
    void loadedAtTheFirstCall()
    {
        QFETCH(QByteArray, library);
        QFETCH(std::function<QString()>, call);
        QFETCH(QString, expected);
        QVERIFY2(!loaded(library.constData()), library + " was loaded before its first call");
        QCOMPARE(call(), expected);
        QVERIFY2(loaded(library.constData()), library + " was not loaded by its first call");
    }

    // The first call of a function goes through the loader's path; what it is given in registers
    // (integers and pointers, doubles and floats) and what it writes back through pointers reach
    // their places as in a direct call.
    void argumentsOfTheFirstCall_data()
    {
        QTest::addColumn<std::function<QString()>>("call");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a double") << std::function<QString()>([] {
            QDomDocument document;
            QDomElement element = document.createElement(QStringLiteral("line"));
            // 2.5 has an exact binary form, as have the numbers in the next two rows, so a damaged
            // argument shows as a different text.
            element.setAttribute(QStringLiteral("quantity"), 2.5);
            return element.attribute(QStringLiteral("quantity"));
        }) << QStringLiteral("2.5");
        QTest::newRow("a float") << std::function<QString()>([] {
            QDomDocument document;
            QDomElement element = document.createElement(QStringLiteral("line"));
            // The suffix f picks the overload for float, which is passed differently from a
            // double.
            element.setAttribute(QStringLiteral("rate"), 0.25f);
            return element.attribute(QStringLiteral("rate"));
        }) << QStringLiteral("0.25");
        QTest::newRow("two names and a double") << std::function<QString()>([] {
            QDomDocument document;
            QDomElement element = document.createElement(QStringLiteral("line"));
            // Mixes pointers and a double in one call. The attribute is set with its prefix but
            // read by its local name, "price".
            element.setAttributeNS(QStringLiteral("urn:tb"), QStringLiteral("tb:price"), 1234.5);
            return element.attributeNS(QStringLiteral("urn:tb"), QStringLiteral("price"));
        }) << QStringLiteral("1234.5");
        QTest::newRow("six integer registers, three written back") << std::function<QString()>([] {
            QDomDocument document;
            QString message;
            // Both positions start at -1, so a line number that was not written back would show in
            // the result.
            int line = -1;
            int column = -1;
            const bool parsed = document.setContent(QByteArray("<invoice>\n  <line></invoice>"), true, &message, &line, &column);
            return QStringLiteral("%1 at line %2, %3")
                .arg(parsed ? QStringLiteral("read") : QStringLiteral("refused"))
                .arg(line)
                .arg(message.isEmpty() ? QStringLiteral("no message") : QStringLiteral("a message"));
        }) << QStringLiteral("refused at line 2, a message");
    }
    void argumentsOfTheFirstCall()
    {
        QFETCH(std::function<QString()>, call);
        QFETCH(QString, expected);
        QCOMPARE(call(), expected);
    }

    // Threads that call a function for the first time at once all reach it.
    void firstCallsAtOnce()
    {
        constexpr int threads = 8;
        std::atomic<int> ready{0};
        std::atomic<bool> go{false};
        // Sized in advance and never resized, so each thread can write its own element without a
        // lock.
        std::vector<QString> results(threads);
        std::vector<std::thread> callers;
        for (int i = 0; i < threads; ++i) {
            // i is copied because the loop goes on changing it; the rest is shared by reference
            // and stays alive until the threads are joined.
            callers.emplace_back([&, i] {
                const QByteArray text = "<invoice number=\"" + QByteArray::number(i) + "\"><line/></invoice>";
                // Each thread reports itself ready and then waits for go, so that all of them
                // enter the library as close together as possible. toByteArray is not called
                // elsewhere in this class.
                ++ready;
                while (!go)
                    std::this_thread::yield();
                QDomDocument document;
                document.setContent(text, false);
                // An indent of 0 still puts each tag on its own line; trimmed removes the line
                // break at the end.
                results[i] = QString::fromUtf8(document.toByteArray(0)).trimmed();
            });
        }
        while (ready < threads)
            std::this_thread::yield();
        go = true;
        // All threads are joined before the first comparison: a failing QCOMPARE leaves the
        // function, and destroying a thread that is still joinable would end the program.
        for (std::thread& caller : callers)
            caller.join();
        for (int i = 0; i < threads; ++i)
            QCOMPARE(results[i], QStringLiteral("<invoice number=\"%1\">\n<line/>\n</invoice>").arg(i));
    }
};

TB_REGISTER_TEST(FirstUseTest)

int main(int argc, char** argv)
{
    // Created before the tests run, because QPrinter needs an application object.
    QApplication app(argc, argv);
    return runRegisteredTests(argc, argv);
}

#include "tst_FirstUse.moc"
