/*
 * Saves one invoice whose exact totals aren't whole forints and reads its net, VAT and gross back
 * from four places: the list window, the search window, the editor and the text of an exported
 * PDF. The data rows pair a place with the three strings expected there, and one test body
 * branches on the place, gathers what it finds and makes a single comparison at the end. The
 * painters and formats are set up afresh around each row, and the invoice has to be stored before
 * a window can load it.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "PdfTools.h"
#include "TB/document/Document.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/DBConnection.h"
#include "TB/issuing/OutputFiles.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/lists/gui/DocumentSearchDlg.h"
#include "TB/lists/gui/DocumentSearchWidget.h"
#include "TB/printing/DocumentPainters.h"
#include "TB/shell/User.h"

#include <QMdiArea>
#include <QTemporaryDir>
#include <QtTest>

using TB::Document;

namespace {
// Makes fillResultTable callable from the test, so the table is filled by a direct call instead of
// through the window's controls.
class OpenSearch : public TB::DocumentSearchDlg
{
public:
    using TB::DocumentSearchDlg::fillResultTable;
};

// Net 49 911,60 and VAT 13 476,13 in the 1 Ft rounding format: printed as 49 912, 13 476 and
// 63 388.
Document roundedInvoice()
{
    Document invoice = Docs::invoice(0);
    invoice.setFormatId(1005);
    // 12 990 x 2 = 25 980, and with the 23 931,6 of the next line the net is 49 911,6. 27% of that
    // is 13 476,132 and the gross 63 387,732, so each of the three needs rounding.
    invoice.items().append(Docs::line(QStringLiteral("Gyertya"), 12990, 2));
    invoice.items().append(Docs::line(QStringLiteral("Kanóc"), 23931.6, 1));
    return invoice;
}
}

// One invoice, the same totals in every window that shows them and on paper: the totals as the
// format prints them, written the Hungarian way.
class ShownAmountsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir folder;

private Q_SLOTS:
    void init()
    {
        Docs::setUpCompany();
        TB::registerDocumentPainters();
        Document::initTypesAndFormats();
    }
    void cleanup()
    {
        Document::clearPainters();
        Docs::tearDown();
    }

    void totals_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QStringList>("shown");
        // The windows group thousands with a no-break space and keep two decimals, though the
        // amounts are already rounded to whole forints.
        const QStringList windows{QStringLiteral("49\u00A0912,00"), QStringLiteral("13\u00A0476,00"),
                                  QStringLiteral("63\u00A0388,00")};
        QTest::newRow("lists") << "lists" << windows;
        QTest::newRow("search") << "search" << windows;
        QTest::newRow("editor") << "editor" << windows;
        // Ordinary spaces here, because simplified() below turns the no-break ones into plain
        // spaces as well.
        QTest::newRow("print") << "print"
                               << QStringList{QStringLiteral("Nettó: 49 912 Ft"), QStringLiteral("ÁFA: 13 476 Ft"),
                                              QStringLiteral("Bruttó: 63 388 Ft")};
    }
    void totals()
    {
        QFETCH(QString, place);
        QFETCH(QStringList, shown);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Document invoice = roundedInvoice();
        QVERIFY(Docs::save(invoice));
        TB::currentUser = TB::User(QStringLiteral("anna"), QString(), QString(), TB::User::RIGHT_DOCUMENTS);
        MessageRecorder messages;
        QStringList texts;
        if (place == QLatin1String("lists")) {
            QMdiArea area;
            auto* lists = new TB::DocumentListsDlg;
            // The area takes ownership of the window, so it goes with the area at the end of the
            // block.
            area.addSubWindow(lists);
            area.show();
            lists->show();
            // The model arrives some time after show(), so events are run until it is there. On a
            // timeout the macro leaves the test, and the next line never meets a null model.
            QTRY_VERIFY_WITH_TIMEOUT(lists->tvClosedInvoices->model() != nullptr, kWaitLimitMs);
            lists->clickOnTableView(lists->tvClosedInvoices->model()->index(0, TB::DocumentListQuery::Customer));
            texts << lists->editNetto->text() << lists->editVAT->text() << lists->editBrutto->text();
        } else if (place == QLatin1String("search")) {
            OpenSearch search;
            search.init();
            search.fillResultTable();
            QTableWidget* table = search.searchWidget->twResult;
            // Columns 8, 9 and 10 hold net, VAT and gross, the order of the expected list.
            for (int column = 8; column <= 10; ++column)
                texts << table->item(0, column)->text();
        } else if (place == QLatin1String("editor")) {
            TB::DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
            QVERIFY2(editor.loadDocument(invoice.getId(), false, Document::Invoice), qPrintable(editor.lastError()));
            texts << editor.edNetPrise->text() << editor.edVatValue->text() << editor.edTotal->text();
        } else {
            QString file = folder.filePath(QStringLiteral("invoice.pdf"));
            QString error;
            QVERIFY2(TB::OutputFiles::exportPdf(invoice, file, 1, error), qPrintable(error));
            // The grand total's lines, the captions and amounts with the spaces made single.
            const QString text = PdfTools::text(file).simplified();
            // Expected strings found in the PDF are collected in their own order. If the VAT line
            // were missing, texts would hold two entries against three and the comparison below
            // would fail and show which.
            for (const QString& expected : shown)
                if (text.contains(expected))
                    texts << expected;
        }
        QCOMPARE(texts, shown);
    }
};

TB_REGISTER_TEST(ShownAmountsTest)
#include "tst_ShownAmounts.moc"
