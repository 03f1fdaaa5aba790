/*
 * Checks the document search from its generated SQL, through the filled result table, to the
 * previews and exports fed from the same documents. A database test first opens a driver with
 * useDatabase(), saves documents through Docs, then builds an OpenSearch and calls its init()
 * before filling or querying it. Expected totals come from reloading the saved documents and
 * passing them to shownAmounts(), so the table and the document model are held against each other.
 * Columns are addressed by number: 0 summary label, 2 document number, 8 to 10 net, VAT and gross,
 * 11 currency, 13 linked number, 20 id.
 */
#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "KM/DocumentPainter.h"
#include "KM/PrintPreview.h"
#include "TB/document/Document.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/foundation/DBConnection.h"
#include "TB/issuing/Issuer.h"
#include "TB/listframework/ExportWriter.h"
#include "TB/lists/DocumentSearchQuery.h"
#include "TB/lists/ItemizedExport.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/lists/gui/DocumentSearchDlg.h"
#include "TB/lists/gui/DocumentSearchWidget.h"
#include "TB/numbers/Money.h"
#include "TB/printing/DocumentFormats.h"

#include <QLocale>
#include <QtTest>

using TB::Document;
using namespace TB::DocumentSearchQuery;

namespace {

// The using-declarations make two inherited methods callable from the tests, so the table can be
// filled and a double-click imitated without sending mouse events. The methods themselves run
// unchanged. genQuery(), queryValues and searchWidget are reachable without being listed here.
class OpenSearch : public TB::DocumentSearchDlg
{
public:
    using TB::DocumentSearchDlg::fillResultTable;
    using TB::DocumentSearchDlg::showResultTableItem;
};

// Sets a condition in all three places that hold it. The text in column 1 of the grid is what
// makes the condition count: statement() unticks a row by emptying that cell alone and leaves the
// value behind.
void tick(TB::SearchWidget* panel, int row, const QVariant& value, const QString& text)
{
    // One row number serves both the property list and the grid, so the two must stay in the same
    // order.
    panel->properties.at(row)->value = value;
    panel->properties.at(row)->valueText = text;
    panel->twProperties->item(row, 1)->setText(text);
}

// Formats with two decimals in the Hungarian locale whatever the machine's own locale is, so the
// comparison with the table's text does not depend on where the tests run.
QString money(double amount) { return QLocale(QLocale::Hungarian, QLocale::Hungary).toString(amount, 'f', 2); }

}

// The document search: its statement, the rows with the document model's own totals and a
// summary, the amounts of rounding formats, and what a double-click opens.
class DocumentSearchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each data row, not once per class. Numbering
    // therefore starts afresh, and the tests can expect SZ 2024/00001 for their first number.
    void init() { Docs::setUpCompany(); }
    void cleanup() { Docs::tearDown(); }

    void amounts_data()
    {
        // The column names and types must match the QFETCH lines of amounts(); a mismatch shows up
        // only when the test runs.
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QList<double>>("shown");
        // Cash rounding to 5 is the printed payable amount only, not the gross.
        QTest::newRow("to 5") << 1002 << 1001.60 << 270.43 << QList<double>{1002, 270, 1272};
        QTest::newRow("to 1") << 1005 << 1001.60 << 270.43 << QList<double>{1002, 270, 1272};
        QTest::newRow("two decimals") << 1104 << 1001.60 << 270.43 << QList<double>{1001.60, 270.43, 1272.03};
        QTest::newRow("not registered") << 99001 << 1001.60 << 270.43 << QList<double>{1001.60, 270.43, 1272.03};
        // Halves round away from zero, and the gross is the sum of the rounded parts: -1001.50
        // becomes -1002, -270.50 becomes -271, together -1273. Rounding the exact gross of
        // -1272.00 instead would give -1272, so this row tells the two ways apart.
        QTest::newRow("negative to 1") << 1005 << -1001.50 << -270.50 << QList<double>{-1002, -271, -1273};
    }
    void amounts()
    {
        QFETCH(int, format);
        QFETCH(double, net);
        QFETCH(double, vat);
        QFETCH(QList<double>, shown);
        Document document;
        document.setFormatId(format);
        document.setCurrencyCode(QStringLiteral("HUF"));
        document.setNetTotal(net);
        document.setVatTotal(vat);
        // The document is only filled in memory: format, currency and the two totals are all this
        // test sets, and no database is opened.
        const Amounts amounts = shownAmounts(document);
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // macro arguments.
        QCOMPARE((QList<double>{amounts.net, amounts.vat, amounts.gross}), shown);
    }

    // Which conditions the ticks add, and the values they name.
    void statement_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QStringList>("names");
        // With nothing ticked the table name is followed directly by ORDER BY, so the text proves
        // that no WHERE is left standing alone.
        QTest::newRow("none") << QList<int>() << "FROM TBIZONYLATFEJ ORDER BY" << QStringList();
        QTest::newRow("type and state") << QList<int>{TypeCondition, StateCondition}
                                        << "WHERE  TBIZONYLATFEJ.FBIZTIP = :PBIZTIP  AND  (TBIZONYLATFEJ.FSTATUS = :PSTATUS)"
                                        << QStringList{":PBIZTIP", ":PSTATUS"};
        // The end is exclusive and lies one day later, so ticking 5 March 2024 twice asks for >= 5
        // March and < 6 March. A document with a time of day on the last day is still found. The
        // names are listed alphabetically, :PEND first, although the statement uses :PSTART first.
        QTest::newRow("one day") << QList<int>{StartDate, EndDate}
                                 << "WHERE  (TBIZONYLATFEJ.FKIALLDATUM >= :PSTART)  AND  (TBIZONYLATFEJ.FKIALLDATUM < :PEND)"
                                 << QStringList{":PEND", ":PSTART"};
    }
    void statement()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QString, where);
        QFETCH(QStringList, names);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        OpenSearch search;
        search.init();
        const QDate day(2024, 3, 5);
        tick(search.searchWidget, TypeCondition, 1, QStringLiteral("Invoice"));
        // The state's value is 0, which has to count as a real choice: the "type and state" row
        // expects :PSTATUS to be bound.
        tick(search.searchWidget, StateCondition, 0, QStringLiteral("Not payed"));
        tick(search.searchWidget, StartDate, day, day.toString());
        tick(search.searchWidget, EndDate, day, day.toString());
        // All four conditions were given values above; this loop empties the grid text of those
        // the data row does not name. Their values stay set, which makes the test stricter than
        // leaving them untouched.
        for (int row = 0; row < ConditionCount; ++row)
            if (!ticked.contains(row))
                search.searchWidget->twProperties->item(row, 1)->setText(QString());
        // A value without a tick adds nothing.
        search.searchWidget->properties.at(CurrencyCondition)->value = QStringLiteral("EUR");
        // genQuery() yields the text and also fills queryValues, so the bound values can be read
        // only after this call.
        const QString text = search.genQuery();
        QVERIFY2(text.contains(where), qPrintable(text));
        QCOMPARE(search.queryValues.keys(), names);
        if (ticked.contains(EndDate)) {
            QCOMPARE(search.queryValues.value(QStringLiteral(":PSTART")).toDate(), day);
            QCOMPARE(search.queryValues.value(QStringLiteral(":PEND")).toDate(), day.addDays(1));
        }
    }

    // Every document of every type, with the totals a single load gives, then the summary.
    void results_data() { addDriverRows(); }
    // Saves five documents of two kinds and follows them through filling, sorting, double-clicking
    // and filtering. The steps build on each other: sorting moves the rows, so the checks at fixed
    // row numbers have to come before it.
    void results()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        QList<int> ids;
        for (int i = 0; i < 3; ++i) {
            Document invoice = Docs::invoice(2 + i);
            QVERIFY(Docs::save(invoice));
            ids << invoice.getId();
        }
        Document opened = Docs::invoice(1);
        QVERIFY(Docs::save(opened, true));
        ids << opened.getId();
        Document business = Docs::ofKind(Document::BusinessDocument, 0);
        QVERIFY(Docs::save(business));
        ids << business.getId();

        // The type names are global to the process and may already be filled by another test,
        // hence the check. They have to be there before the table is filled, because the summary
        // labels below name the kinds.
        if (TB::documentTypeNames.isEmpty()) {
            Document::initTypeNames();
            TB::DocumentFormats::registerBuiltIn();
        }
        OpenSearch search;
        search.init();
        search.fillResultTable();
        QTableWidget* table = search.searchWidget->twResult;
        // The invoices and the business document, then a summary of each kind.
        QCOMPARE(table->rowCount(), 7);
        qint64 sum = 0;
        qint64 businessSum = 0;
        QStringList shownIds;
        for (int row = 0; row < 5; ++row) {
            // The id in column 20 ties the row to its document, so the comparison does not rely on
            // the order in which the rows were saved.
            const int id = table->item(row, 20)->text().toInt();
            shownIds << QString::number(id);
            Document single;
            QString error;
            QVERIFY(single.loadFromDB(id, true, true, TB::mainDatabase(), error));
            // The totals as the document prints them.
            const Amounts printed = shownAmounts(single);
            QCOMPARE(table->item(row, 8)->text(), money(printed.net));
            QCOMPARE(table->item(row, 9)->text(), money(printed.vat));
            // The gross is read as the number under Qt::UserRole, the same value the sorting check
            // uses later, while net and VAT are compared as displayed text.
            QCOMPARE(table->item(row, 10)->data(Qt::UserRole).toDouble(), printed.gross);
            (single.type() == Document::Invoice ? sum : businessSum) += TB::toCents(printed.gross);
        }
        // The top row is a document without a number; the first number of the sequence follows it.
        QCOMPARE(table->item(0, 2)->text(), QString());
        QCOMPARE(table->item(1, 2)->text(), QStringLiteral("SZ 2024/00001"));
        QCOMPARE(table->item(5, 0)->text(), QStringLiteral("Summary: Invoice"));
        // The sums are kept in whole cents and turned back only here, so adding several doubles
        // cannot leave a difference in the last digit.
        QCOMPARE(table->item(5, 10)->text(), money(TB::fromCents(sum)));
        QCOMPARE(table->item(6, 0)->text(), QStringLiteral("Summary: Business documents"));
        QCOMPARE(table->item(6, 10)->text(), money(TB::fromCents(businessSum)));

        // Money sorts as numbers: 4 128,77 before 10 000,00 whatever the text says.
        table->sortItems(10);
        // Lower than any amount in the table, so the first row passes the comparison. The
        // summaries are sorted along with the documents.
        double previous = -1e18;
        for (int row = 0; row < table->rowCount(); ++row) {
            const double amount = table->item(row, 10)->data(Qt::UserRole).toDouble();
            QVERIFY(amount >= previous);
            previous = amount;
        }

        // A double-click previews the row's document; the summary opens nothing.
        if (TB::documentFormats.isEmpty()) {
            Document::initTypeNames();
            TB::DocumentFormats::registerBuiltIn();
        }
        search.showResultTableItem(table->item(0, 3));
        // Sorting has mixed the summaries with the documents, so rows 5 and 6 no longer identify
        // them. The label in column 0 is searched instead, and the first match is enough.
        const int summaryRow = [&] {
            for (int row = 0; row < table->rowCount(); ++row)
                if (table->item(row, 0) && table->item(row, 0)->text().startsWith(QLatin1String("Summary")))
                    return row;
            return -1;
        }();
        // Called on a filled cell of the summary row, so the test covers a click on real text and
        // not on an empty place.
        search.showResultTableItem(table->item(summaryRow, 8));
        QList<int> previewed;
        for (const KM::PrintPreview* preview : search.findChildren<KM::PrintPreview*>())
            previewed << preview->documentPainter()->parameter().toInt();
        // Previews are found as children of the dialog, and the painter's parameter is the
        // document id. Comparing the whole list covers both clicks: a preview from the summary
        // would add a second entry.
        QCOMPARE(previewed, QList<int>{table->item(0, 20)->text().toInt()});

        // Closed documents only.
        tick(search.searchWidget, ClosedCondition, true, QStringLiteral("Yes"));
        // Refreshing reruns the search in the same table. One document drops out and both kinds
        // keep their summary: 4 + 2 = 6 rows.
        search.searchWidget->onClickRefresh();
        QCOMPARE(table->rowCount(), 6);
    }

    // A linked document is named by its printed number and an exempt line by its rate's name:
    // one stored storno and one exempt line, in the search, the storno's message, the grid of
    // the lines and the itemized CSV.
    void stornoAndExemptLine()
    {
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Document invoice = Docs::invoice(1);
        TB::DocumentItem exempt = Docs::line(QStringLiteral("Könyv"), 1000, 1, 0, Docs::exemptRateId());
        // The line's rate gets the name AAM and the value 0. The grid must show the name, the CSV
        // the number.
        exempt.setVat(TB::Vat(Docs::exemptRateId(), QStringLiteral("AAM"), 1000, 0));
        invoice.items().append(exempt);
        QVERIFY(Docs::save(invoice));
        QString stornoNumber, error;
        int stornoId = 0;
        // Fills the number, id and error through its reference arguments. The invoice took 00001,
        // so the storno takes the next number, 00002.
        QVERIFY2(TB::Issuer::cancel(invoice, TB::mainDatabase(), stornoNumber, stornoId, error), qPrintable(error));
        QCOMPARE(stornoNumber, QStringLiteral("SZ 2024/00002"));

        if (TB::documentTypeNames.isEmpty())
            Document::initTypeNames();
        OpenSearch search;
        search.init();
        search.fillResultTable();
        QTableWidget* table = search.searchWidget->twResult;
        QCOMPARE(table->item(0, 2)->text(), QStringLiteral("SZ 2024/00001"));
        // The link is shown from both sides: the invoice names the storno in column 13, and the
        // storno names the invoice.
        QCOMPARE(table->item(0, 13)->text(), QStringLiteral("SZ 2024/00002"));
        QCOMPARE(table->item(1, 2)->text(), QStringLiteral("SZ 2024/00002"));
        QCOMPARE(table->item(1, 13)->text(), QStringLiteral("SZ 2024/00001"));

        Document stored;
        QVERIFY(stored.loadFromDB(invoice.getId(), true, true, TB::mainDatabase(), error));
        // The model receives a pointer into stored, which is declared first and so destroyed after
        // it. Keep that order.
        TB::DocumentItemListTableModel grid(&stored.items(), &TB::mainDbConnection, false);
        QCOMPARE(grid.index(0, TB::DocumentItemListTableModel::VatColumn).data().toString(), QStringLiteral("27 %"));
        QCOMPARE(grid.index(1, TB::DocumentItemListTableModel::VatColumn).data().toString(), QStringLiteral("AAM"));

        TB::DocumentList listed;
        // The export is fed from a list loaded with Fields::Listed, not from stored, so that
        // narrower request must still bring the lines and their rates.
        QVERIFY(listed.loadByIds(TB::mainDatabase(), {invoice.getId()}, true, true, error, TB::DocumentList::Fields::Listed));
        TB::CsvWriter csv;
        TB::ItemizedExport::appendInvoice(csv, listed.first());
        const QStringList rows = QString::fromUtf8(csv.data()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        // One row per line of the invoice, two here; appendInvoice() writes no header.
        QCOMPARE(rows.size(), 2);
        // The file's VAT column holds numbers only, the exempt rate's 0 too.
        const int vatColumn = int(TB::ItemizedExport::header().indexOf(QStringLiteral("VAT")));
        // Plain splitting at semicolons works only while no quoted field before the VAT column
        // contains one. If the header had no such column, value(-1) would give an empty string and
        // the comparison would fail.
        QCOMPARE(rows.at(0).split(QLatin1Char(';')).value(vatColumn), QStringLiteral("27.00"));
        QCOMPARE(rows.at(1).split(QLatin1Char(';')).value(vatColumn), QStringLiteral("0.00"));
        QVERIFY2(!rows.at(1).contains(QStringLiteral("AAM")), qPrintable(rows.at(1)));
    }

    // Amounts of two currencies are never added: one summary row per kind of document and
    // currency, named by what tells them apart and carrying the currency, in the table and in
    // its HTML export.
    void summaryPerCurrency_data()
    {
        QTest::addColumn<QStringList>("documents"); // "kind currency": I invoice, B business document
        QTest::addColumn<QStringList>("summaries"); // label|currency, in the order shown
        QTest::newRow("forints only") << QStringList{"I HUF", "I HUF"} << QStringList{"Summary|HUF"};
        QTest::newRow("forints and a euro invoice")
            << QStringList{"I HUF", "I EUR", "I HUF"} << QStringList{"Summary: EUR|EUR", "Summary: HUF|HUF"};
        QTest::newRow("two kinds, one currency")
            << QStringList{"I HUF", "B HUF"} << QStringList{"Summary: Invoice|HUF", "Summary: Business documents|HUF"};
        // The saving order is mixed on purpose of the check: the summaries still come by kind
        // first, invoices before business documents, and by currency within a kind, EUR before
        // HUF.
        QTest::newRow("two kinds, two currencies")
            << QStringList{"B HUF", "I EUR", "I HUF", "B EUR"}
            << QStringList{"Summary: Invoice, EUR|EUR", "Summary: Invoice, HUF|HUF", "Summary: Business documents, EUR|EUR",
                           "Summary: Business documents, HUF|HUF"};
    }
    void summaryPerCurrency()
    {
        QFETCH(QStringList, documents);
        QFETCH(QStringList, summaries);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        if (TB::documentTypeNames.isEmpty()) {
            Document::initTypeNames();
            TB::DocumentFormats::registerBuiltIn();
        }
        // The key is the type number followed by the currency code, since the shown labels vary
        // with what else is in the table. A new key starts at 0.
        QMap<QString, qint64> expected; // label -> gross in cents
        for (const QString& spec : documents) {
            const bool invoice = spec.startsWith(QLatin1Char('I'));
            // Skips the kind's letter and the space: "I EUR" gives "EUR".
            const QString currency = spec.mid(2);
            Document document = invoice ? Docs::invoice(2) : Docs::ofKind(Document::BusinessDocument, 0);
            if (currency != QLatin1String("HUF")) {
                // A format of two decimals, as a document in another currency has.
                document.setFormatId(1105);
                document.setCurrency(currency);
                document.setCurrencyCode(currency);
                document.setExchangeRate(390.5);
            }
            QVERIFY(Docs::save(document));
            // The expected gross is taken from the stored document, so both sides of the
            // comparison have passed through the database.
            Document stored;
            QString error;
            QVERIFY2(stored.loadFromDB(document.getId(), true, true, TB::mainDatabase(), error), qPrintable(error));
            expected[QString::number(document.type()) + currency] += TB::toCents(shownAmounts(stored).gross);
        }
        OpenSearch search;
        search.init();
        search.fillResultTable();
        QTableWidget* table = search.searchWidget->twResult;
        QCOMPARE(table->rowCount(), documents.size() + summaries.size());
        const QString html = search.searchWidget->toHtml(QStringLiteral("Search"));
        // Each piece after the first begins inside one row's opening tag, so a piece holds the
        // cells of a single row.
        const QStringList htmlRows = html.split(QStringLiteral("<tr "));
        for (int i = 0; i < summaries.size(); ++i) {
            const int row = int(documents.size()) + i;
            const QString label = summaries.at(i).section(QLatin1Char('|'), 0, 0);
            const QString currency = summaries.at(i).section(QLatin1Char('|'), 1);
            QCOMPARE(table->item(row, 0)->text(), label);
            QCOMPARE(table->item(row, 11)->text(), currency);
            // A label that names no kind, such as "Summary: EUR", belongs to a data row with
            // invoices only, so Invoice is the right fallback.
            const int type = label.contains(QLatin1String("Business")) ? Document::BusinessDocument : Document::Invoice;
            const double gross = TB::fromCents(expected.value(QString::number(type) + currency));
            // A key that is missing from the map yields 0; this stops such a mismatch from passing
            // as an equal sum of nothing.
            QVERIFY(gross > 0);
            QCOMPARE(table->item(row, 10)->text(), money(gross));
            QCOMPARE(table->item(row, 10)->data(Qt::UserRole).toDouble(), gross);
            // The exported row holds the same label, sum and currency.
            const auto exported = std::find_if(htmlRows.cbegin(), htmlRows.cend(), [&](const QString& htmlRow) {
                // Matching from the end of the opening tag to the closing tag demands the whole
                // cell, so "Summary" does not match "Summary: HUF".
                return htmlRow.contains(QLatin1Char('>') + label + QStringLiteral("</td>"));
            });
            // Must precede the next two checks, which dereference the iterator; on failure the
            // macro leaves the test.
            QVERIFY2(exported != htmlRows.cend(), qPrintable(label));
            QVERIFY2(exported->contains(QLatin1Char('>') + money(gross) + QStringLiteral("</td>")), qPrintable(*exported));
            QVERIFY2(exported->contains(QLatin1Char('>') + currency + QStringLiteral("</td>")), qPrintable(*exported));
        }
    }
};

TB_REGISTER_TEST(DocumentSearchTest)
#include "tst_DocumentSearch.moc"
