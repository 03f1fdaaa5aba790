/*
 * Pins down the text that exports are made of: CSV fields, money and whole rows from
 * TB::CsvWriter, HTML escaping, the completion of file names and the writing of the file. Most
 * tests are tables of input and exact output that need no file or database. Only the last one
 * touches the disk, in a temporary directory that removes itself.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/listframework/ExportWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// The one CSV writer and HTML escaping of every export, and the file they go to.
class ExportWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void csvField_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("field");
        QTest::newRow("plain") << "Alfa Kft."
                               << "Alfa Kft.";
        QTest::newRow("separator") << "a;b"
                                   << "\"a;b\"";
        QTest::newRow("quotes doubled") << "say \"hi\""
                                        << "\"say \"\"hi\"\"\"";
        QTest::newRow("line feed") << "two\nlines"
                                   << "\"two\nlines\"";
        // A leading apostrophe keeps a spreadsheet from reading the text as a formula. The field
        // has no separator, quote or line break, so it gets no quotes.
        QTest::newRow("formula") << "=cmd|' /C calc'!A0"
                                 << "'=cmd|' /C calc'!A0";
        QTest::newRow("plus formula") << "+1+2"
                                      << "'+1+2";
        QTest::newRow("at") << "@SUM(A1)"
                            << "'@SUM(A1)";
        QTest::newRow("tab") << "\tx"
                             << "'\tx";
        // Both rules apply, in this order: the apostrophe goes in front first, then the carriage
        // return makes the whole field quoted, apostrophe included.
        QTest::newRow("carriage return quoted too") << "\rx"
                                                    << "\"'\rx\"";
        // A leading minus is left alone when the entire text is a number, so amounts stay usable
        // in calculations; "- note" below gets the apostrophe.
        QTest::newRow("negative number stays") << "-12"
                                               << "-12";
        QTest::newRow("negative decimal stays") << "-12.50"
                                                << "-12.50";
        QTest::newRow("dash text") << "- note"
                                   << "'- note";
        QTest::newRow("empty") << ""
                               << "";
    }
    void csvField()
    {
        QFETCH(QString, text);
        QFETCH(QString, field);
        QCOMPARE(TB::CsvWriter().field(text), field);
    }

    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1234.5 << "1234.50";
        // The double nearest to 1.005 lies slightly below it, so rounding the binary value would
        // give 1.00. The amount must round as its decimal notation reads, and halves go away from
        // zero, as with -2.675.
        QTest::newRow("half cent up") << 1.005 << "1.01";
        QTest::newRow("half cent negative") << -2.675 << "-2.68";
        QTest::newRow("storno") << -15240.0 << "-15240.00";
        // Rounds to zero cents and must then lose its sign: "0.00", not "-0.00".
        QTest::newRow("below a cent") << -0.004 << "0.00";
        QTest::newRow("zero") << 0.0 << "0.00";
        QTest::newRow("large") << 123456789.125 << "123456789.13";
        QTest::newRow("cents below ten") << 0.05 << "0.05";
        // The whole part of -7 cents is 0 and carries no sign, so the minus has to be written
        // separately.
        QTest::newRow("negative cents below ten") << -0.07 << "-0.07";
        QTest::newRow("tenths") << 10.1 << "10.10";
        // 9876543210987650 cents, which needs a 64-bit integer.
        QTest::newRow("beyond 32 bits of cents") << 98765432109876.5 << "98765432109876.50";
    }
    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(TB::CsvWriter::money(amount), text);
    }

    // The bytes of a whole file: UTF-8 without byte-order mark, CRLF after every line.
    void csvBytes()
    {
        TB::CsvWriter csv;
        // addRow() ends its line itself, whereas addText() and addMoney() collect fields until
        // endRow().
        csv.addRow({QStringLiteral("Vevő"), QStringLiteral("Megjegyzés"), QStringLiteral("Bruttó")});
        csv.addText(QStringLiteral("Alfa; Béta"));
        csv.addText(QStringLiteral("=cmd"));
        // A tie again, -12.005 to -12.01, and the minus of a money field draws no apostrophe.
        csv.addMoney(-12.005);
        csv.endRow();
        csv.addText(QStringLiteral("\"Q\""));
        csv.addText(QStringLiteral("a\r\nb"));
        csv.addMoney(0.125);
        csv.endRow();
        // Non-ASCII letters are spelled as UTF-8 bytes, independent of the source encoding. A hex
        // escape swallows all hex digits after it, so a following letter from a to f would need a
        // new string literal.
        const QByteArray expected = "Vev\xc5\x91;Megjegyz\xc3\xa9s;Brutt\xc3\xb3\r\n"
                                    "\"Alfa; B\xc3\xa9ta\";'=cmd;-12.01\r\n"
                                    "\"\"\"Q\"\"\";\"a\r\nb\";0.13\r\n";
        QCOMPARE(csv.data(), expected);
    }

    void htmlEscaping()
    {
        // The ampersand must be replaced before the others, or in a single pass; otherwise the one
        // in "&lt;" would be escaped again.
        QCOMPARE(TB::htmlEscaped(QStringLiteral("<b>&\"x\"</b>")), QStringLiteral("&lt;b&gt;&amp;&quot;x&quot;&lt;/b&gt;"));
    }

    void suffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("completed");
        QTest::newRow("csv filter") << "/tmp/list"
                                    << "CSV Files (*.csv)"
                                    << "/tmp/list.csv";
        QTest::newRow("html filter") << "/tmp/list"
                                     << "HTML Files (*.html *.htm)"
                                     << "/tmp/list.html";
        // The filter is matched with case: "*.CSV" is not recognised, and the name falls back to
        // .html.
        QTest::newRow("capitals are not csv") << "/tmp/list"
                                              << "CSV Files (*.CSV)"
                                              << "/tmp/list.html";
        // A suffix already typed wins over the filter, whatever its case.
        QTest::newRow("own suffix kept") << "/tmp/list.HTML"
                                         << "CSV Files (*.csv)"
                                         << "/tmp/list.HTML";
        // The spaces go before the suffix is added, otherwise they would end up inside the name.
        QTest::newRow("trimmed") << "  /tmp/list  "
                                 << "CSV Files (*.csv)"
                                 << "/tmp/list.csv";
    }
    void suffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, completed);
        QCOMPARE(TB::withDefaultSuffix(name, filter), completed);
    }

    // A file that cannot be written is reported with its name; the file there stays whole.
    void failedWriteReported()
    {
        QTemporaryDir dir;
        const QString blocker = dir.filePath(QStringLiteral("list.csv"));
        QString error;
        QVERIFY(TB::writeExportFile(blocker, "old\r\n", error));
        // A path below an ordinary file cannot be created, even by a user with full rights, so the
        // failure does not depend on permissions.
        QVERIFY(!TB::writeExportFile(blocker + QStringLiteral("/inner.csv"), "new\r\n", error));
        QVERIFY2(error.contains(QStringLiteral("inner.csv")), qPrintable(error));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Reads the bytes back to show that the failed attempt left the first content in place.
        QCOMPARE(file.readAll(), QByteArray("old\r\n"));
    }
};

TB_REGISTER_TEST(ExportWriterTest)
#include "tst_ExportWriter.moc"
