/*
 * Checks the itemized CSV from three sides: the whole file against one built invoice by invoice,
 * the figures of single lines against written-out values, and the export as started from the lists
 * window. Both the export and the reference take their documents from closedInvoices, so they must
 * agree in order as well as in content. The files are compared as bytes, which covers quoting,
 * line ends and encoding too. Nothing is shared between the tests but the fixture's database and
 * the save dialog's seam, and both are put back after each one.
 */
#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "TB/document/Document.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/issuing/Issuer.h"
#include "TB/listframework/ExportWriter.h"
#include "TB/listframework/gui/FileExportDialog.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/lists/ItemizedExport.h"
#include "TB/lists/gui/DocumentListsDlg.h"

#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using TB::Document;

namespace {

// Raw bytes, without the text mode that would turn line ends into plain newlines; the marker tells
// a missing file from an empty one.
QByteArray readFile(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The filter is left at its defaults, and the query is prepared and executed here, so the caller
// can step through it at once. Options such as forward-only have to be set before the call.
bool closedInvoices(QSqlQuery& query)
{
    TB::DocumentListQuery::Filter filter;
    QString error;
    return TB::DocumentListQuery::buildWhere(query, filter, error) && query.exec();
}

}

// The itemized export of the closed invoices: loaded in chunks, byte for byte what loading each
// invoice by itself gives, into a file that a failure leaves as it was.
class ItemizedExportTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { Docs::setUpCompany(); }
    void cleanup()
    {
        // The function set in fromWindow holds references to that test's locals, so it must not
        // outlive the test.
        TB::resetSeam(&TB::Seams::saveFile);
        Docs::tearDown();
    }

    void bulkEqualsSingle_data() { addDriverRows(); }
    void bulkEqualsSingle()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        // More than one chunk on the file database; the servers check order and totals.
        const int count = driver == QLatin1String("QSQLITE") ? 501 : 25;
        {
            // One transaction for all the invoices: committing each of the 501 by itself would be
            // far slower on a file database.
            TB::DBConnection::Transaction all(TB::mainDbConnection);
            for (int i = 0; i < count; ++i) {
                // One to four lines by turns, so the first line used below is always there and the
                // groups of lines differ in length within a chunk.
                Document invoice = Docs::invoice(1 + i % 4);
                // Prices in steps of 10.005 bring in half cents, where two ways of rounding would
                // soonest differ.
                invoice.items()[0].setPrice(10.005 * (i + 1));
                if (i % 7 == 0) {
                    // Every seventh invoice, the first included, gets what a CSV finds hard: a
                    // leading equals sign, the separator, quotes, a line break, remark lines and a
                    // line with the exempt rate.
                    invoice.items()[0].setName(QStringLiteral("=cmd; \"quoted\"\nnext"));
                    invoice.items()[0].setRemarkLines({QStringLiteral("első"), QStringLiteral("-12")});
                    invoice.items().append(Docs::line(QStringLiteral("Mentes"), 99.99, 1, 0, Docs::exemptRateId()));
                }
                QVERIFY(Docs::save(invoice));
            }
            QVERIFY(all.commit());
        }
        // The lowest id is the first invoice saved, one with the difficult texts. Cancelling it
        // puts a storno among the documents to be exported.
        const int cancelledId = Docs::value(QStringLiteral("SELECT MIN(FAZONOSITO) FROM TBIZONYLATFEJ")).toInt();
        Document cancelled;
        QString error, number;
        int stornoId = 0;
        QVERIFY(cancelled.loadFromDB(cancelledId, true, true, TB::mainDatabase(), error));
        QVERIFY2(TB::Issuer::cancel(cancelled, TB::mainDatabase(), number, stornoId, error), qPrintable(error));

        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("items.csv"));
        QSqlQuery query(TB::mainDatabase());
        // Set before the query is executed, as Qt asks. The export may then only step forward
        // through it, once, and the reference further down needs a query of its own.
        query.setForwardOnly(true);
        QVERIFY(closedInvoices(query));
        QList<int> reported;
        // The progress function notes how many documents are done, for the check of the last
        // figure at the end.
        QVERIFY2(TB::ItemizedExport::write(TB::mainDatabase(), query, name, QLatin1Char(';'), error,
                                           [&](int done, int) {
                                               reported << done;
                                               return true;
                                           }),
                 qPrintable(error));

        // The reference is built with the export's own header and row code, so only the loading
        // differs: loadFromDB for one document at a time here, chunks there.
        TB::CsvWriter reference;
        reference.addRow(TB::ItemizedExport::header());
        QSqlQuery again(TB::mainDatabase());
        QVERIFY(closedInvoices(again));
        int invoices = 0;
        while (again.next()) {
            Document single;
            QVERIFY(single.loadFromDB(again.value(TB::DocumentListQuery::Id).toInt(), true, true, TB::mainDatabase(), error));
            TB::ItemizedExport::appendInvoice(reference, single);
            ++invoices;
        }
        // The cancelled invoice stays in the list and its storno joins it, hence one more than was
        // saved.
        QCOMPARE(invoices, count + 1);
        const QByteArray written = readFile(name);
        QCOMPARE(written, reference.data());
        // The quotes are doubled and the line break is kept inside the field. The apostrophe in
        // front stops a spreadsheet from taking the text for a formula.
        QVERIFY(written.contains("'=cmd; \"\"quoted\"\"\nnext"));
        QVERIFY(written.contains(";-") || count < 1);
        QCOMPARE(reported.last(), count + 1);
    }

    void lineFigures_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discount");
        QTest::addColumn<QString>("line");    // quantity, unit price, net, rate, VAT, gross
        QTest::addColumn<QString>("invoice"); // net, VAT, gross
        // 1000 x 0.123456789 = 123.456789, so 123.46 net; 27 % of it is 33.33 and the gross
        // 156.79. The unit price keeps its nine decimals, while a whole quantity is filled up to
        // two.
        QTest::newRow("unit price of 9 decimals")
            << 1105 << 1000.0 << 0.123456789 << 0.0 << "1000.00;0.123456789;123.46;27.00;33.33;156.79"
            << "123.46;33.33;156.79";
        // 3.333 x 1234.1234567 = 4113.3335, so 4113.33 net. With the price cut to 1234.12 the
        // product would be 4113.32, and the line would no longer multiply out.
        QTest::newRow("quantity of 3 decimals")
            << 1105 << 3.333 << 1234.1234567 << 0.0 << "3.333;1234.1234567;4113.33;27.00;1110.60;5223.93"
            << "4113.33;1110.60;5223.93";
        // As many decimals as the invoice data carries, no more.
        QTest::newRow("a third") << 1105 << 3.0 << 1.0 / 3.0 << 0.0 << "3.00;0.3333333333;1.00;27.00;0.27;1.27"
                                 << "1.00;0.27;1.27";
        // 7 % off 1000 is 929.9999999999999 in binary: the decimals carried, not the noise.
        QTest::newRow("discounted unit price") << 1105 << 2.0 << 1000.0 << 7.0 << "2.00;930.00;1860.00;27.00;502.20;2362.20"
                                               << "1860.00;502.20;2362.20";
        // The buyer accounts for the VAT: the lines state none, as the invoice.
        QTest::newRow("reverse charge") << 1207 << 3.0 << 1000.0 << 0.0 << "3.00;1000.00;3000.00;0.00;0.00;3000.00"
                                        << "3000.00;0.00;3000.00";
    }
    // A stored invoice's line multiplies out in the file, and says what the invoice says.
    void lineFigures()
    {
        QFETCH(int, format);
        QFETCH(double, quantity);
        QFETCH(double, price);
        QFETCH(double, discount);
        QFETCH(QString, line);
        QFETCH(QString, invoice);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // Starts with no lines, so the one added below is the only data row and the invoice's
        // totals equal the line's.
        Document stored = Docs::invoice(0);
        stored.setFormatId(format);
        TB::DocumentItem item = Docs::line(QStringLiteral("Gyertya"), price, quantity);
        item.setDiscountPercent(discount);
        stored.items().append(item);
        QVERIFY(Docs::save(stored));

        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("items.csv"));
        QSqlQuery query(TB::mainDatabase());
        QVERIFY(closedInvoices(query));
        QString error;
        QVERIFY2(TB::ItemizedExport::write(TB::mainDatabase(), query, name, QLatin1Char(';'), error), qPrintable(error));
        const QStringList rows = QString::fromUtf8(readFile(name)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 2);
        const QStringList header = TB::ItemizedExport::header();
        // A plain split is enough as no field here is quoted; the comparison with the header's
        // size would show it if one were.
        const QStringList fields = rows.at(1).split(QLatin1Char(';'));
        QCOMPARE(fields.size(), header.size());
        // Joins the fields from one named column to another, both included. Going by the header's
        // names keeps the check independent of where the columns stand: Quantity to Item Gross
        // value gives the six figures of the line.
        const auto columns = [&](const QString& first, const QString& last) {
            return fields.mid(header.indexOf(first), header.indexOf(last) - header.indexOf(first) + 1).join(QLatin1Char(';'));
        };
        QCOMPARE(columns(QStringLiteral("Quantity"), QStringLiteral("Item Gross value")), line);
        QCOMPARE(columns(QStringLiteral("Inv. Net Price"), QStringLiteral("Inv. Gross value")), invoice);
    }

    // The window writes what its closed invoices page lists; nothing to write keeps the file.
    void fromWindow()
    {
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        QTemporaryDir dir;
        const QString name = dir.filePath(QStringLiteral("items"));
        // Stands in for the save dialog. The name it returns has no extension, while the file
        // checked is items.csv, so adding the extension is part of what is tested.
        TB::setSeam(&TB::Seams::saveFile, [&](QWidget*, const QString&, const QString& filter, QString& selected) {
            selected = filter;
            return name;
        });
        QFile old(name + QStringLiteral(".csv"));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("previous");
        // Closed before the export so that the old text is on the disk and the file is free to be
        // replaced.
        old.close();
        MessageRecorder messages;
        {
            TB::DocumentListsDlg window;
            window.clickOnBtnExportItemizedInvoices();
        }
        // The sentence alone: the step that failed goes to the log.
        QVERIFY2(!messages.messages.isEmpty() && messages.messages.last().text == QStringLiteral("Empty content"),
                 qPrintable(messages.all()));
        QCOMPARE(readFile(name + QStringLiteral(".csv")), QByteArray("previous"));

        Document invoice = Docs::invoice(2);
        QVERIFY(Docs::save(invoice));
        // Emptied so that the check after the second export sees only what that one says, which
        // must be nothing.
        messages.messages.clear();
        TB::DocumentListsDlg window;
        window.clickOnBtnExportItemizedInvoices();
        QCOMPARE(messages.all(), QString());
        const QList<QByteArray> lines = readFile(name + QStringLiteral(".csv")).split('\n');
        // The header, the invoice's two lines and the empty piece after the last line end make
        // four.
        QCOMPARE(lines.size(), 4);
        QVERIFY(lines.at(1).startsWith("SZ 2024/00001;;Alfa Kft.;2024-03-05;2024-03-05;2024-03-13;"));
    }
};

TB_REGISTER_TEST(ItemizedExportTest)
#include "tst_ItemizedExport.moc"
