/*
 * Checks the helpers that other XML tests rely on: comparing two documents by meaning, counting,
 * extracting and replacing elements by local name, and validating against the schema with xmllint.
 * The comparison runs from a table of document pairs, while the other helpers are exercised on one
 * small document and on one sample file.
 */
#include "XmlTestMain.h"
#include "XmlTestUtil.h"

#include <QTest>

class TstTestUtil : public QObject
{
    Q_OBJECT

private slots:
    void equalNamespaceAware_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("equal");
        // The second document is also indented, so white space between elements must not count
        // either.
        QTest::newRow("prefixes do not count") << "<a:r xmlns:a=\"u\"><a:x>1</a:x></a:r>"
                                               << "<r xmlns=\"u\">\n  <x>1</x>\n</r>" << true;
        QTest::newRow("namespaces count") << "<r xmlns=\"u\"/>"
                                          << "<r xmlns=\"v\"/>" << false;
        QTest::newRow("child namespace counts") << "<r xmlns=\"u\"><x/></r>"
                                                << "<r xmlns=\"u\"><x xmlns=\"v\"/></r>" << false;
        // Values are compared by meaning where both texts are numbers: a sign and trailing zeros
        // change nothing, so +12.500 equals 12.5.
        QTest::newRow("decimals as values") << "<r>12.5</r>"
                                            << "<r>+12.500</r>" << true;
        QTest::newRow("different decimals") << "<r>12.5</r>"
                                            << "<r>12.51</r>" << false;
        QTest::newRow("booleans as values") << "<r>true</r>"
                                            << "<r>1</r>" << true;
        QTest::newRow("different booleans") << "<r>false</r>"
                                            << "<r>1</r>" << false;
        QTest::newRow("timestamps as values") << "<r>2020-09-11T12:44:55Z</r>"
                                              << "<r>2020-09-11T12:44:55.000Z</r>" << true;
        // The fraction is a decimal part of a second: .4 is 400 milliseconds and .041 is 41.
        QTest::newRow("different timestamps") << "<r>2020-09-11T12:44:55.4Z</r>"
                                              << "<r>2020-09-11T12:44:55.041Z</r>" << false;
        QTest::newRow("text trimmed") << "<r> abc </r>"
                                      << "<r>abc</r>" << true;
        QTest::newRow("text differs") << "<r>abc</r>"
                                      << "<r>abd</r>" << false;
        QTest::newRow("attribute value") << "<r t=\"a\"/>"
                                         << "<r t=\"b\"/>" << false;
        QTest::newRow("attribute order free") << "<r s=\"1\" t=\"a\"/>"
                                              << "<r t=\"a\" s=\"1\"/>" << true;
        QTest::newRow("missing attribute") << "<r t=\"a\"/>"
                                           << "<r/>" << false;
        QTest::newRow("extra child") << "<r><x/></r>"
                                     << "<r><x/><y/></r>" << false;
        QTest::newRow("child order counts") << "<r><x/><y/></r>"
                                            << "<r><y/><x/></r>" << false;
        QTest::newRow("comments do not count") << "<r><!-- c --><x/></r>"
                                               << "<r><x/></r>" << true;
        // Text that cannot be parsed makes the pair unequal instead of stopping the test.
        QTest::newRow("broken document") << "<r>"
                                         << "<r/>" << false;
    }
    void equalNamespaceAware()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, equal);
        QString diff;
        QCOMPARE(XmlTestUtil::equalNamespaceAware(a, b, &diff), equal);
        // The description is filled exactly when the documents differ, so callers can print it as
        // the reason for a failure.
        QCOMPARE(diff.isEmpty(), equal);
    }

    void extractAndReplace()
    {
        const QString document = QStringLiteral("<r xmlns=\"u\" xmlns:p=\"v\"><p:x>1</p:x><y><p:x a=\"b\">2</p:x></y></r>");
        QCOMPARE(XmlTestUtil::countElements(document, QStringLiteral("x")), 2);
        // Positions count from 0 in document order and across depths, so 1 is the x nested inside
        // y. The prefix is bound on the root only, so the extracted text needs a declaration of
        // its own to be readable alone.
        const QString second = XmlTestUtil::extractElement(document, QStringLiteral("x"), 1);
        QVERIFY(XmlTestUtil::equalNamespaceAware(second, QStringLiteral("<x xmlns=\"v\" a=\"b\">2</x>")));
        // A position past the last match gives an empty text.
        QVERIFY(XmlTestUtil::extractElement(document, QStringLiteral("x"), 2).isEmpty());

        // An XML declaration is allowed only at the very start of a document, so the one in front
        // of the replacement has to be dropped. The inserted z has no namespace of its own and
        // falls under the root's default.
        const QString replaced =
            XmlTestUtil::replaceElement(document, QStringLiteral("y"), 0, QStringLiteral("<?xml version=\"1.0\"?>\n<z/>"));
        QVERIFY(XmlTestUtil::equalNamespaceAware(replaced, QStringLiteral("<r xmlns=\"u\"><x xmlns=\"v\">1</x><z/></r>")));
    }

    void validation()
    {
        TB_REQUIRE_XMLLINT();
        const QString sample = XmlTestUtil::readText(XmlTestUtil::navPath(QStringLiteral("samples/api/tokenExchange.xml")));
        QVERIFY(!sample.isEmpty());
        QVERIFY(XmlTestUtil::validateWithXmllint(sample).first);
        // If the sample stopped containing this text, nothing would be replaced, and the check for
        // an invalid document below would fail.
        const QString broken = QString(sample).replace(QLatin1String("requestVersion>3.0<"), QLatin1String("requestVersion><"));
        const auto [valid, errors] = XmlTestUtil::validateWithXmllint(broken);
        QVERIFY(!valid);
        QVERIFY(errors.contains(QLatin1String("requestVersion")));
    }
};

TB_XML_TEST(TstTestUtil)
#include "tst_testutil.moc"
