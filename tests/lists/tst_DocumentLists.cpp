/*
 * Checks the document list from the stored row up to the buttons. Some tests write heads straight
 * into TBIZONYLATFEJ, run the query that buildWhere prepares and read it directly or through
 * DocumentSqlQueryModel; others save documents with Docs, drive a DocumentListsDlg through its
 * slots and look at the database, the recorded messages and the opened editors. The stale-row
 * tests change the document over a second connection between the click and the action. Each test
 * selects its database first, and those that open real editors or previews call TB::wireLayers and
 * register the formats before they create the window.
 */
#include "TestRegistry.h"

#include "DocumentFixture.h"
#include "KM/PrintDialogs.h"
#include "KM/PrintPreview.h"
#include "SharedDatabases.h"
#include "TB/app/ImgWorkspace.h"
#include "TB/app/Wiring.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/issuing/DocumentState.h"
#include "TB/issuing/Issuer.h"
#include "TB/listframework/gui/ListboxDlg.h"
#include "TB/lists/DocumentListActions.h"
#include "TB/lists/DocumentListQuery.h"
#include "TB/lists/DocumentSqlQueryModel.h"
#include "TB/lists/gui/DocumentListsDlg.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/printing/gui/PrintedCopies.h"
#include "WaitLimit.h"

#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <typeinfo>

using TB::Document;
using namespace TB::DocumentListQuery;

namespace {

// A document head stored by hand; its label goes to the description column.
int head(const QString& label, int type, int serial, const QDate& issued, const QDate& due = QDate(2024, 12, 31),
         const QVariant& state = 0, int customerId = 7, const QString& customer = QStringLiteral("Alfa Kft."), int subtype = 0)
{
    // Writing the row directly lets a test store states that saving a document might not produce,
    // such as a null state or a serial of 0. The year column is taken from the issue date, so
    // number and date agree. Callers take a result above 0 as success and use it as the document's
    // id.
    return SharedDatabases::insert(QStringLiteral("TBIZONYLATFEJ"),
                                   {QStringLiteral("FBIZTIP"), QStringLiteral("FTIPUS"), QStringLiteral("FSZEV"),
                                    QStringLiteral("FSZSZAM"), QStringLiteral("FKIALLDATUM"), QStringLiteral("FFIZDATUM"),
                                    QStringLiteral("FSTATUS"), QStringLiteral("FVEVOAZONOSITO"), QStringLiteral("FVEVONEV"),
                                    QStringLiteral("FMEGJEGYZES"), QStringLiteral("FSZSZAMELOTAG"), QStringLiteral("FIDO")},
                                   {type, subtype, issued.year(), serial, issued, due, state, customerId, customer, label,
                                    QStringLiteral("SZ"), QDateTime(issued, QTime(9, 0))});
}

// Returns the descriptions sorted, so that the tests can compare the set of rows without depending
// on the query's order. A failed prepare or execution comes back as a list of one explaining text,
// which then shows up in the caller's failed comparison.
QStringList labels(const Filter& filter, QString* order = nullptr)
{
    QSqlQuery query(TB::mainDatabase());
    QString error;
    if (!buildWhere(query, filter, error))
        return {QStringLiteral("prepare: ") + error};
    if (!query.exec())
        return {QStringLiteral("exec failed")};
    QStringList result;
    while (query.next())
        result << query.value(Description).toString();
    // The query's own order has to be taken before the sort below destroys it.
    if (order)
        *order = result.join(QLatin1Char(','));
    std::sort(result.begin(), result.end());
    return result;
}

// The lists window that keeps the editor requests instead of opening editors.
class RecordingLists : public TB::DocumentListsDlg
{
public:
    // Holds one entry for each editor the window asked for, in the order of the requests; an empty
    // list proves that an action opened nothing.
    QList<EditorRequest> requests;

protected:
    // The base implementation is not called, so no editor appears and the tests using this class
    // do without TB::wireLayers.
    void openEditor(const EditorRequest& request) override { requests << request; }
};

// Both ends of the creation range are days that still belong to it. Today is fixed at 20 March
// 2024, so what counts as overdue does not depend on the clock of the machine.
Filter march(Page page)
{
    Filter filter;
    filter.page = page;
    filter.createdFrom = QDate(2024, 3, 1);
    filter.createdTo = QDate(2024, 3, 31);
    filter.today = QDate(2024, 3, 20);
    return filter;
}

}

// The list query on every database kind, the display rules of the list model, the window and
// the actions that change a row another workstation may have changed meanwhile.
class DocumentListsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before and cleanup after each test function, and again for each data row,
    // so a row does not build on the documents of the row before.
    void init() { Docs::setUpCompany(); }
    void cleanup() { Docs::tearDown(); }

    // Whole days at both ends, the page's kind and number, the customer by id or by stored
    // name, overdue as due before today and not paid (no state is not paid).
    void listQuery_data() { addDriverRows(); }
    void listQuery()
    {
        QFETCH(QString, driver);
        // A return inside the helper leaves only the helper, so the test has to stop here by
        // itself when the database cannot be used.
        if (!Docs::useDatabase(driver))
            return;
        const QDate mid(2024, 3, 10);
        // Two pairs stand around the ends of March: 29 February and 1 April must fall out of the
        // filter, 1 March and 31 March must stay in.
        QVERIFY(head("before", 1, 1, QDate(2024, 2, 29)) > 0);
        QVERIFY(head("first", 1, 2, QDate(2024, 3, 1)) > 0);
        QVERIFY(head("last", 1, 3, QDate(2024, 3, 31)) > 0);
        QVERIFY(head("after", 1, 4, QDate(2024, 4, 1)) > 0);
        // The sign of the serial decides the page. A negative one belongs to the opened invoices,
        // a positive one to the closed ones, and 0 must appear on neither.
        QVERIFY(head("opened", 1, -5, mid) > 0);
        QVERIFY(head("unnumbered", 1, 0, mid) > 0);
        QVERIFY(head("business", 2, 1, mid) > 0);
        // Dated 2020 and stored for customer 42, this row lies outside every date and customer
        // filter used below, which makes it fit to show that the patterns page ignores them.
        QVERIFY(head("pattern", 99, 0, QDate(2020, 1, 1), QDate(2020, 1, 1), QVariant(), 42) > 0);
        int serial = 10;
        const QList<QPair<QString, QDate>> dues{
            {"yesterday", QDate(2024, 3, 19)}, {"today", QDate(2024, 3, 20)}, {"tomorrow", QDate(2024, 3, 21)}};
        // Three due dates times three states give nine rows with the serials 10 to 18, labelled
        // like yesterday/null. The null state is a QVariant of type int without a value, so it is
        // stored as NULL and not as 0.
        for (const auto& [name, due] : dues)
            for (const QVariant& state : {QVariant(QMetaType(QMetaType::Int)), QVariant(0), QVariant(1)})
                QVERIFY(head(name + QLatin1Char('/') + (state.isNull() ? QStringLiteral("null") : state.toString()), 1, serial++,
                             mid, due, state) > 0);
        // One row matches the customer filter below only by its id 42, under another name; the
        // next one matches only by its stored name, under id 8.
        QVERIFY(head("by id", 1, serial++, mid, QDate(2024, 12, 31), 0, 42, QStringLiteral("Other name")) > 0);
        QVERIFY(head("by name", 1, serial++, mid, QDate(2024, 12, 31), 0, 8, QStringLiteral("Béta Kft.")) > 0);
        // A cancelled invoice and its storno, both past due and unpaid, are no debt.
        QVERIFY(head("yesterday/cancelled", 1, serial++, mid, QDate(2024, 3, 19), 0, 7, QStringLiteral("Alfa Kft."), 1) > 0);
        QVERIFY(head("yesterday/storno", 1, serial++, mid, QDate(2024, 3, 19), 0, 7, QStringLiteral("Alfa Kft."), 2) > 0);

        // Written in sorted order, as labels returns it. The other expected names all sort before
        // "today", so this list can simply be appended to them.
        const QStringList dueRows{"today/0",         "today/1",     "today/null",  "tomorrow/0",          "tomorrow/1",
                                  "tomorrow/null",   "yesterday/0", "yesterday/1", "yesterday/cancelled", "yesterday/null",
                                  "yesterday/storno"};
        QString order;
        QCOMPARE(labels(march(ClosedInvoices), &order), QStringList({"by id", "by name", "first", "last"}) + dueRows);
        // The rows come with the highest number first: the serials 22, 21, 20 and 19 lead and
        // serial 2 ends the list. The issue date does not lead the order, or "last", issued on 31
        // March, would stand at the top.
        QVERIFY2(order.startsWith(QStringLiteral("yesterday/storno,yesterday/cancelled,by name,by id,")) &&
                     order.endsWith(QStringLiteral(",first")),
                 qPrintable(order));

        // With today at 20 March only a due date of the 19th or earlier is overdue. Of the five
        // rows due on the 19th, the paid one drops out by its state and the cancelled one and the
        // storno by their subtypes, which leaves two.
        Filter filter = march(ClosedInvoices);
        filter.overdueOnly = true;
        QCOMPARE(labels(filter), QStringList({"yesterday/0", "yesterday/null"}));
        // Id and name are alternatives: each of the two rows fulfils just one of the conditions,
        // and both must be listed.
        filter = march(ClosedInvoices);
        filter.customerId = 42;
        filter.customerName = QStringLiteral("Béta Kft.");
        QCOMPARE(labels(filter), QStringList({"by id", "by name"}));
        // The opened invoice is due on 31 December, so it is not overdue, and still it must be
        // listed: the overdue filter has no effect on this page.
        filter = march(OpenedInvoices);
        filter.overdueOnly = true;
        QCOMPARE(labels(filter), QStringList{"opened"});
        QCOMPARE(labels(march(ClosedBusinessDocs)), QStringList{"business"});
        QCOMPARE(labels(march(OpenedBusinessDocs)), QStringList());
        // A customer that matches no pattern and a creation range that leaves out 2020 must both
        // be ignored on the patterns page.
        filter = march(Patterns);
        filter.customerId = 8;
        filter.customerName = QStringLiteral("Nobody");
        QCOMPARE(labels(filter), QStringList{"pattern"});
        // A default filter means the closed invoices without date limits, so the rows of 29
        // February and 1 April come in as well.
        filter = Filter();
        QCOMPARE(labels(filter), QStringList({"after", "before", "by id", "by name", "first", "last"}) + dueRows);
    }

    // How the model shows a stored row.
    void displayRules_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QVariant>("state");
        QTest::addColumn<QStringList>("shown"); // number, kind, linked number, paid state
        QTest::newRow("normal invoice") << 1 << 0 << QVariant(0)
                                        << QStringList{"SZ 2024/00003", "Normal document", "-", "Not Paid"};
        QTest::newRow("no state") << 1 << 0 << QVariant(QMetaType(QMetaType::Int))
                                  << QStringList{"SZ 2024/00003", "Normal document", "-", "Not Paid"};
        // Subtypes 1 and 2 are the two halves of a cancellation, and only they show the number of
        // the other half. The serial 9 behind it is set by displayRules on each row.
        QTest::newRow("cancelled") << 1 << 1 << QVariant(1)
                                   << QStringList{"SZ 2024/00003", "Cancelled document", "SZ 2024/00009", "Paid"};
        QTest::newRow("storno") << 1 << 2 << QVariant(0)
                                << QStringList{"SZ 2024/00003", "Document to refir", "SZ 2024/00009", "Not Paid"};
        // A business document carries its cancellation in the state column, not in the subtype:
        // state 5 shows as cancelled although the subtype is 0. It has neither a linked number nor
        // a paid state to show.
        QTest::newRow("cancelled business document")
            << 2 << 0 << QVariant(5) << QStringList{"SZ 2024/00003", "Cancelled document", "-", ""};
        QTest::newRow("opened") << 1 << 0 << QVariant(0) << QStringList{"????", "Normal document", "-", "Not Paid"};
    }
    void displayRules()
    {
        QFETCH(int, type);
        QFETCH(int, subtype);
        QFETCH(QVariant, state);
        QFETCH(QStringList, shown);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The expected number tells which serial to store: four question marks stand for a
        // document without a final number, so the row gets -3 instead of 3.
        const int serial = shown.first() == QLatin1String("????") ? -3 : 3;
        const int id =
            head("row", type, serial, QDate(2024, 3, 5), QDate(2024, 3, 13), state, 7, QStringLiteral("Alfa"), subtype);
        // The linked serial is set even on normal documents, so their "-" proves that the subtype,
        // and not the stored value, decides whether a linked number is shown. The second column
        // produces the tick checked below.
        QVERIFY(Docs::exec(
            QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTORNOSZLA = 9, FELEKTRONIKUSADATSZOLG = 1 WHERE FAZONOSITO = ?"), {id}));
        Filter filter;
        // The page must agree with the type and the sign of the serial, or the query would return
        // no row and the row count below would fail.
        filter.page = type == 1 ? (serial > 0 ? ClosedInvoices : OpenedInvoices) : ClosedBusinessDocs;
        QSqlQuery query(TB::mainDatabase());
        QString error;
        QVERIFY2(buildWhere(query, filter, error), qPrintable(error));
        QVERIFY(query.exec());
        TB::DocumentSqlQueryModel model;
        // The executed query is handed over by move, so the local variable must not be used after
        // this line.
        model.setQuery(std::move(query));
        model.setHeaders(type);
        QCOMPARE(model.rowCount(), 1);
        auto cell = [&](int column) { return model.data(model.index(0, column)).toString(); };
        // The outer parentheses are needed: the preprocessor does not treat braces as grouping, so
        // without them QCOMPARE would see each cell as an argument of its own.
        QCOMPARE((QStringList{cell(Number), cell(Subtype), cell(LinkedNumber), cell(State)}), shown);
        QCOMPARE(cell(EInvoice), QStringLiteral("\u2713"));
        QCOMPARE(model.data(model.index(0, Created)).toString(), QStringLiteral("2024.03.05."));
        // The id is asked for under the edit role, which must give the stored number itself.
        QCOMPARE(model.data(model.index(0, Id), Qt::EditRole).toInt(), id);
        // The same columns carry other titles for invoices than for business documents, which is
        // why setHeaders has to be told the type.
        QCOMPARE(model.headerData(Number, Qt::Horizontal).toString(),
                 type == 1 ? QStringLiteral("Invoice number") : QStringLiteral("Document Id"));
        QCOMPARE(model.headerData(Subtype, Qt::Horizontal).toString(),
                 type == 1 ? QStringLiteral("Document type") : QStringLiteral("Status"));
    }

    // The reporting state as a person reads it: the status's name, and a message that is the
    // client's error code with its text as a sentence with the code in brackets; the stored
    // codes stay as they are.
    void reportingShown_data()
    {
        QTest::addColumn<QVariant>("status"); // null: no reporting row
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shownStatus");
        QTest::addColumn<QString>("shownMessage");
        const QVariant none;
        QTest::newRow("queued") << QVariant("_CREATED") << "-"
                                << "Waiting to be sent"
                                << "-";
        // A connection error loses its code: the sentence replaces it, the text after the colon is
        // kept and a full stop is added.
        QTest::newRow("service unreachable") << QVariant("_SENT") << "NETWOR_OR_PROXY_ERROR: Connection refused"
                                             << "Sent, waiting to be processed"
                                             << "The tax authority's online service cannot be reached: Connection refused.";
        // This text already ends with a full stop, and the shown message must not end with two.
        QTest::newRow("answer unreadable")
            << QVariant("ANNUL_PROCESSING") << "REPONSE_PARSE_ERROR: Premature end of document."
            << "Technical annulment being processed"
            << "The answer of the tax authority's online service cannot be read: Premature end of document.";
        // For a code without a sentence of its own the service's text comes first and the code
        // follows in brackets. The text's own exclamation mark stays and gets no full stop behind
        // it.
        QTest::newRow("refused by the service")
            << QVariant("RECEIVED") << "INVALID_SECURITY_USER: Helytelen authentikációs adatok!"
            << "Received by the tax authority"
            << "Helytelen authentikációs adatok! (INVALID_SECURITY_USER)";
        // Here ERROR stands alone before the colon and names no particular fault, so a general
        // sentence takes its place and the rest follows it.
        QTest::newRow("refused without a code") << QVariant("_CREATED") << "ERROR: - HTTP Status: 200"
                                                << "Waiting to be sent"
                                                << "The tax authority's online service refused the request: - HTTP "
                                                   "Status: 200.";
        // Two words stand before the colon, so this does not count as a leading error code and the
        // message must stay as stored.
        QTest::newRow("validation message of a rejection")
            << QVariant("ABORTED") << "ERROR INVOICE_NUMBER_NOT_UNIQUE: The invoice number has been reported already."
            << "Rejected by the tax authority"
            << "ERROR INVOICE_NUMBER_NOT_UNIQUE: The invoice number has been reported already.";
        QTest::newRow("processed") << QVariant("DONE") << "-"
                                   << "Processed by the tax authority"
                                   << "-";
        QTest::newRow("annulled") << QVariant("ANNUL_DONE") << "-"
                                  << "Technically annulled"
                                  << "-";
        // A status without a known name is shown by its code rather than left blank, and the
        // message passes through unchanged.
        QTest::newRow("a status of a later version") << QVariant("_LATER") << "doc.loadFromDB: Empty result!"
                                                     << "_LATER"
                                                     << "doc.loadFromDB: Empty result!";
        // A document without a reporting row must still be listed, with both reporting columns
        // empty.
        QTest::newRow("not reported") << none << QString() << QString() << QString();
    }
    void reportingShown()
    {
        QFETCH(QVariant, status);
        QFETCH(QString, message);
        QFETCH(QString, shownStatus);
        QFETCH(QString, shownMessage);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const int id = head("row", 1, 3, QDate(2024, 3, 5));
        // The reporting row points to the document by its id in FSZLA's counterpart FSZAMLA;
        // leaving the insert out makes the case of an unreported document.
        if (!status.isNull())
            SharedDatabases::insert(QStringLiteral("TNAVONLINESZAMLA"),
                                    {QStringLiteral("FSZAMLA"), QStringLiteral("FSTATUSZ"), QStringLiteral("FUZENET")},
                                    {id, status, message});
        Filter filter;
        QSqlQuery query(TB::mainDatabase());
        QString error;
        QVERIFY2(buildWhere(query, filter, error), qPrintable(error));
        QVERIFY(query.exec());
        TB::DocumentSqlQueryModel model;
        model.setQuery(std::move(query));
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(model.data(model.index(0, ReportingStatus)).toString(), shownStatus);
        QCOMPARE(model.data(model.index(0, ReportingMessage)).toString(), shownMessage);
        // stored gives the database value past the display rules, so code that works with the
        // status can go on comparing the codes.
        QCOMPARE(model.stored(0, ReportingStatus).toString(), status.toString());
    }

    // The window reads its list once when it opens, shows each page's controls and the clicked
    // document's totals, and forgets the selection on every refresh.
    void window()
    {
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        // The second document is saved as opened, so each of the two invoice pages has exactly one
        // row.
        Document opened = Docs::invoice(1);
        QVERIFY(Docs::save(opened, true));
        QMdiArea area;
        auto* lists = new TB::DocumentListsDlg;
        TB::DocumentListsDlg& window = *lists;
        // The spy is connected before the window is shown, so that the very first read is counted
        // too.
        QSignalSpy reads(&window.modelOf(ClosedInvoices), &QAbstractItemModel::modelReset);
        area.addSubWindow(lists);
        area.show();
        lists->show();
        area.setActiveSubWindow(lists);
        QTRY_VERIFY_WITH_TIMEOUT(window.tvClosedInvoices->model() != nullptr, kWaitLimitMs);
        // The wait gives a second, delayed read the time to happen; without it the count of 1
        // below could be taken too early to prove anything.
        QTest::qWait(50);
        QCOMPARE(reads.count(), 1);
        QCOMPARE(window.tvClosedInvoices->model()->rowCount(), 1);
        QVERIFY(window.btnPaid->isVisible());
        QVERIFY(!window.btnDelete->isVisible());

        MessageRecorder messages;
        // The slot is called with the index a click on the first row would deliver, so no mouse
        // event has to be simulated.
        window.clickOnTableView(window.tvClosedInvoices->model()->index(0, 3));
        QCOMPARE(window.selectedDocumentId, invoice.getId());
        QCOMPARE(window.selectedNumber.toString(), QStringLiteral("SZ 2024/00001"));
        // 3 x 1000 + 2 x 125.50 at 27 %: VAT 877.77, in whole forints on this format.
        const QLocale hungarian(QLocale::Hungarian, QLocale::Hungary);
        // The expected texts are built with the Hungarian locale, so the separators match those in
        // the fields. Net is 3251.00, the VAT of 877.77 becomes 878.00, and gross is their sum,
        // 4129.00.
        QCOMPARE(window.editNetto->text(), hungarian.toString(3251.0, 'f', 2));
        QCOMPARE(window.editVAT->text(), hungarian.toString(878.0, 'f', 2));
        QCOMPARE(window.editBrutto->text(), hungarian.toString(4129.0, 'f', 2));

        // Changing the page also drops the selection: the id goes back to -1 and the totals are
        // emptied, so an action cannot reach a document of the page just left.
        window.twDocumentLists->setCurrentIndex(OpenedInvoices);
        QCOMPARE(window.selectedDocumentId, -1);
        QCOMPARE(window.editNetto->text(), QString());
        QCOMPARE(window.tvOpenedInvoices->model()->rowCount(), 1);
        QVERIFY(window.btnDelete->isVisible());
        QVERIFY(!window.btnPaid->isVisible());
        QVERIFY(!window.cb_PaymentDelays->isVisible());
        window.twDocumentLists->setCurrentIndex(Patterns);
        QVERIFY(!window.frameFilterDocs->isVisible());
        QCOMPARE(messages.all(), QString());
    }

    // The program's wiring gives the lists the editor and the print preview: Load opens the
    // stored document, Copy a new one of its contents, Preview the format's layout, and a copy
    // printed from it is counted only when the user confirms it.
    void wiredEditorAndPreview()
    {
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The layers are wired and the type names and formats registered before the window is
        // created, because the editor and the preview opened below depend on them.
        TB::wireLayers();
        Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        Document opened = Docs::invoice(1);
        QVERIFY(Docs::save(opened, true));
        TB::ImgWorkspace area(nullptr, nullptr);
        auto* lists = new TB::DocumentListsDlg;
        // Editors open as subwindows of this workspace, which is where the lambda below looks for
        // them.
        lists->workspace = &area;
        area.addSubWindow(lists);
        area.show();
        // An enabled button with an empty tool tip shows that the function behind it is available.
        for (QWidget* control : std::initializer_list<QWidget*>{lists->btnLoad, lists->toolBtnCopy, lists->btnPreviewPrint}) {
            QVERIFY(control->isEnabled());
            QCOMPARE(control->toolTip(), QString());
        }
        MessageRecorder messages;
        // The list is gathered anew at each call, since each action may add a window. An editor is
        // itself the subwindow, so the cast is made on the window and not on its content.
        const auto editors = [&] {
            QList<TB::DocumentEditorDlg*> found;
            for (QMdiSubWindow* window : area.subWindowList())
                if (auto* editor = qobject_cast<TB::DocumentEditorDlg*>(window))
                    found << editor;
            return found;
        };

        lists->twDocumentLists->setCurrentIndex(OpenedInvoices);
        // A refresh forgets the selection, so the click has to come after it and before the
        // action.
        lists->clickOnBtnRefresh();
        lists->clickOnTableView(lists->tvOpenedInvoices->model()->index(0, 3));
        lists->clickOnBtnLoad();
        QCOMPARE(editors().size(), 1);
        QCOMPARE(editors().at(0)->currentDocument().getId(), opened.getId());
        // The closing bracket ends the part of the title that names the list and the number the
        // document was opened from.
        QVERIFY2(editors().at(0)->windowTitle().endsWith(QLatin1Char(']')), qPrintable(editors().at(0)->windowTitle()));

        lists->twDocumentLists->setCurrentIndex(ClosedInvoices);
        lists->clickOnBtnRefresh();
        lists->clickOnTableView(lists->tvClosedInvoices->model()->index(0, 3));
        lists->clickOnBtnCopyAsInvoice();
        QCOMPARE(editors().size(), 2);
        // The copy is told apart by its id, not by its place in the window list: a document not
        // yet stored has an id below 1.
        TB::DocumentEditorDlg* copy = editors().at(0)->currentDocument().getId() < 1 ? editors().at(0) : editors().at(1);
        QVERIFY(copy->currentDocument().getId() < 1);
        QCOMPARE(copy->currentDocument().items().size(), invoice.items().size());

        lists->clickOnBtnPreviewPrint();
        const QList<KM::PrintPreview*> previews = lists->findChildren<KM::PrintPreview*>();
        QCOMPARE(previews.size(), 1);
        QVERIFY(previews.at(0)->isVisible());
        // The painter's parameter is the id of the document it prints, so this ties the preview to
        // the selected row.
        QCOMPARE(previews.at(0)->documentPainter()->parameter().toInt(), invoice.getId());
        // Reads the counter from the database each time, so it does not depend on whether the list
        // has been refreshed.
        const auto printed = [&] {
            return Docs::value(QStringLiteral("SELECT FNYOMTATVA FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {invoice.getId()})
                .toInt();
        };
        const int before = printed();
        // Answers are queued before the question comes. No must leave the counter alone, and the
        // Yes below must raise it by exactly one.
        messages.answers << TB::Button::No;
        // Counting is called directly, so the question can be tested without a printer.
        TB::PrintedCopies::count(*previews.at(0), previews.at(0)->documentPainter());
        QCOMPARE(printed(), before);
        messages.answers << TB::Button::Yes;
        TB::PrintedCopies::count(*previews.at(0), previews.at(0)->documentPainter());
        QCOMPARE(printed(), before + 1);
        QCOMPARE(messages.messages.last().text, QStringLiteral("Printing of this copy was correct?"));
        // A PDF file saved from the preview counts as it is, without a question.
        QTemporaryDir folder;
        // The file dialog is replaced by a function that returns a path in the temporary folder,
        // so saving runs to its end without a user.
        KM::PrintDialogs seams;
        seams.saveFileNameIn = [&folder](QWidget*, const QString&, const QString&, const QString&) {
            return folder.filePath("copy.pdf");
        };
        KM::setPrintDialogs(seams);
        const int asked = int(messages.messages.size());
        // Events left from the confirmed copy are handled first, so the value remembered next
        // belongs to the time just before the save.
        QCoreApplication::processEvents();
        const int shown = lists->modelOf(ClosedInvoices).stored(0, Printed).toInt();
        previews.at(0)->actionSave->trigger();
        // The dialogs are put back before the first check: a failed check leaves the function at
        // once, and the replacement refers to the local folder.
        KM::setPrintDialogs({});
        QVERIFY(QFile::exists(folder.filePath("copy.pdf")));
        QCOMPARE(printed(), before + 2);
        QCOMPARE(int(messages.messages.size()), asked);
        // The list, under the preview, shows the count of the copy just saved.
        QVERIFY(shown < before + 2);
        // The list is refreshed through the event loop, so the new count is waited for and not
        // expected at once.
        QTRY_COMPARE_WITH_TIMEOUT(lists->modelOf(ClosedInvoices).stored(0, Printed).toInt(), before + 2, kWaitLimitMs);
        delete previews.at(0);
    }

    // A stored format that is not registered: Preview offers the formats of the document's type
    // in the program's chooser; the chosen one prints it, and without a choice the user is told.
    void wiredFormatChooser_data()
    {
        QTest::addColumn<int>("choice"); // the format chosen, -1 none
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("said");
        QTest::newRow("a format chosen") << 1006 << true << QString();
        QTest::newRow("cancelled") << 1006 << false << QStringLiteral("Format of the document is invalid!");
        QTest::newRow("OK without a choice") << -1 << true << QStringLiteral("Format of the document is invalid!");
    }
    void wiredFormatChooser()
    {
        QFETCH(int, choice);
        QFETCH(bool, accepted);
        QFETCH(QString, said);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        TB::wireLayers();
        Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        // The number 4711 belongs to no registered format. It is written past the document class,
        // after a normal save.
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TBIZONYLATFEJ SET FFORMATUM = 4711 WHERE FAZONOSITO = ?"), {invoice.getId()}));
        QString title;
        QList<int> offered;
        bool windowModal = false;
        // Takes the place of running the dialog: it notes the title, the modality and the offered
        // ids, selects the wanted row and returns the result a user's button would give.
        TB::setSeam(&TB::Seams::runChooser, [&](QDialog* shown) {
            auto* chooser = qobject_cast<TB::ListboxDlg*>(shown);
            title = chooser->windowTitle();
            windowModal = chooser->windowModality() == Qt::WindowModal;
            for (int row = 0; row < chooser->lwItems->count(); ++row) {
                const int id = chooser->lwItems->item(row)->data(Qt::UserRole).toInt();
                offered << id;
                // With a choice of -1 no row matches, so the dialog is accepted without the test
                // having selected anything.
                if (id == choice)
                    chooser->lwItems->setCurrentRow(row);
            }
            return int(accepted ? QDialog::Accepted : QDialog::Rejected);
        });
        TB::ImgWorkspace area(nullptr, nullptr);
        auto* lists = new TB::DocumentListsDlg;
        lists->workspace = &area;
        area.addSubWindow(lists);
        area.show();
        MessageRecorder messages;
        lists->clickOnBtnRefresh();
        lists->clickOnTableView(lists->tvClosedInvoices->model()->index(0, 3));
        lists->clickOnBtnPreviewPrint();
        // The replacement refers to local variables, so it is removed before the checks, of which
        // a failed one would leave the function early.
        TB::resetSeam(&TB::Seams::runChooser);

        QCOMPARE(title, QStringLiteral("Format of the document is invalid!"));
        QVERIFY(windowModal);
        // The expected list is built in the order of the registered formats, and the chooser has
        // to offer them in the same order.
        QList<int> invoiceFormats;
        for (const TB::DocumentFormat& format : std::as_const(TB::documentFormats))
            if (format.type == Document::Invoice)
                invoiceFormats << format.getId();
        QCOMPARE(offered, invoiceFormats);
        // The fixed count matters because the comparison above would also hold for two empty
        // lists.
        QCOMPARE(offered.size(), 19);
        const QList<KM::PrintPreview*> previews = lists->findChildren<KM::PrintPreview*>();
        QCOMPARE(messages.all(), said);
        // A preview and a message exclude each other: either the chosen format prints the document
        // or the user is told why nothing opens.
        QCOMPARE(previews.size(), said.isEmpty() ? 1 : 0);
        if (!said.isEmpty())
            return;
        QCOMPARE(previews.at(0)->documentPainter()->parameter().toInt(), invoice.getId());
        // The preview prints with a copy of the chosen format's layout: its class and rounding.
        const KM::DocumentPainter* painter = previews.at(0)->documentPainter();
        for (const TB::DocumentFormat& format : std::as_const(TB::documentFormats)) {
            if (format.getId() == choice) {
                // The painter is dereferenced so that typeid gives the class of the object;
                // applied to the pointer it would name only the declared type and match for any
                // layout.
                QCOMPARE(QString::fromLatin1(typeid(*painter).name()), QString::fromLatin1(typeid(*format.painter).name()));
                QCOMPARE(painter->rounding(), format.rounding);
            }
        }
        delete previews.at(0);
    }

    // The two create actions open a new document of the source's contents, read again from the
    // database, in an editor of the type it is saved as; a storno invoice and a document deleted
    // meanwhile open nothing, and nothing happens without a selection.
    void createActions_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("savedAs"); // 1: Create invoice, 2: Create business document
        QTest::addColumn<int>("editorSubtype");
        QTest::addColumn<QString>("said"); // the one message; empty: an editor opens
        const QString storno = QStringLiteral("The storno documents cannot copied!\n\nPlease copy the original document!");
        // Deleted elsewhere: told as a change elsewhere, and the list is read again.
        const QString gone = TB::DocumentListActions::conflictText();
        const QString sqlite = QStringLiteral("QSQLITE");
        // Each pair holds the type to save as and the editor subtype expected with it. Both run
        // the same sources: five that open an editor, the storno, no selection, and the deleted
        // document once for each driver, so two drivers would make 2 x (7 + 2) = 18 rows.
        for (const auto& [type, subtype] : {std::pair<int, int>{1, 0}, std::pair<int, int>{2, -1}}) {
            const QString slot = type == 1 ? QStringLiteral("invoice from ") : QStringLiteral("business document from ");
            for (const char* source : {"invoice", "business document", "pattern", "cancelled invoice", "opened invoice"})
                QTest::newRow(qPrintable(slot + QLatin1String(source)))
                    << sqlite << QString::fromLatin1(source) << type << subtype << QString();
            QTest::newRow(qPrintable(slot + QStringLiteral("storno invoice")))
                << sqlite << "storno invoice" << type << subtype << storno;
            QTest::newRow(qPrintable(slot + QStringLiteral("nothing selected")))
                << sqlite << "nothing selected" << type << subtype << QString();
            // The deletion comes over a second connection, so this case runs on each driver, while
            // the others use SQLite alone.
            for (const QString& driver : TestDatabase::drivers())
                QTest::newRow(qPrintable(slot + QStringLiteral("deleted meanwhile, ") + driver))
                    << driver << "deleted meanwhile" << type << subtype << gone;
        }
    }
    void createActions()
    {
        QFETCH(QString, driver);
        QFETCH(QString, source);
        QFETCH(int, savedAs);
        QFETCH(int, editorSubtype);
        QFETCH(QString, said);
        if (!Docs::useDatabase(driver))
            return;
        // All four documents are stored whatever the source is, so an action that takes a wrong
        // one is noticed by its id.
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        Document business = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
        business.setFormatId(2002);
        QVERIFY(Docs::save(business));
        Document pattern = Docs::ofKind(Document::Pattern, 0);
        QVERIFY(Docs::save(pattern));
        Document opened = Docs::invoice(1);
        QVERIFY(Docs::save(opened, true));
        // The closed invoice is the default. It also serves the row where nothing is selected,
        // which needs a page with a document on it that is then not clicked.
        int id = invoice.getId();
        Page page = ClosedInvoices;
        if (source == QLatin1String("business document")) {
            id = business.getId();
            page = ClosedBusinessDocs;
        } else if (source == QLatin1String("pattern")) {
            id = pattern.getId();
            page = Patterns;
        } else if (source == QLatin1String("opened invoice") || source == QLatin1String("deleted meanwhile")) {
            // Only a document not yet issued can be deleted.
            id = opened.getId();
            page = OpenedInvoices;
        } else if (source == QLatin1String("cancelled invoice") || source == QLatin1String("storno invoice")) {
            Document stored;
            QString number;
            int stornoId = 0;
            QString error;
            // Cancelling works on a document loaded from the database. The invoice keeps its id
            // and the storno is a new document, whose id comes back in stornoId.
            QVERIFY(stored.loadFromDB(invoice.getId(), true, true, TB::mainDatabase(), error));
            QVERIFY2(TB::Issuer::cancel(stored, TB::mainDatabase(), number, stornoId, error), qPrintable(error));
            if (source == QLatin1String("storno invoice"))
                id = stornoId;
        }

        RecordingLists window;
        const QList<TB::DocumentListsDlg::EditorRequest>& requests = window.requests;
        window.twDocumentLists->setCurrentIndex(page);
        window.clickOnBtnRefresh();
        QString number;
        if (source != QLatin1String("nothing selected")) {
            const TB::DocumentSqlQueryModel& model = window.modelOf(page);
            // The row is searched by its stored id, because after a cancellation the page holds
            // both the invoice and its storno. If the id is not found, row ends equal to the row
            // count and the check below fails.
            int row = 0;
            while (row < model.rowCount() && model.stored(row, Id).toInt() != id)
                ++row;
            QVERIFY(row < model.rowCount());
            window.clickOnTableView(model.index(row, 3));
            QCOMPARE(window.selectedDocumentId, id);
            number = window.selectedNumber.toString();
        }
        // The deletion follows the click on purpose: the window still holds the id and the number
        // of a document that no longer exists.
        if (source == QLatin1String("deleted meanwhile")) {
            Docs::OtherWorkstation other;
            QVERIFY(other.isOpen());
            Document there;
            QString error;
            QVERIFY(there.loadFromDB(id, false, false, other.db(), error));
            QVERIFY2(TB::DocumentState::remove(there, false, other.db(), error), qPrintable(error));
        }
        // Counted after the other workstation's deletion, so a difference later can come only from
        // the action itself.
        const int documents = Docs::count();

        MessageRecorder messages;
        if (savedAs == Document::Invoice)
            window.clickOnBtnCreateInvoice();
        else
            window.clickOnBtnCreateBusinessDocument();

        // Creating only opens an editor; nothing may be stored by the action.
        QCOMPARE(Docs::count(), documents);
        if (!said.isEmpty() || source == QLatin1String("nothing selected")) {
            QCOMPARE(requests.size(), 0);
            QCOMPARE(messages.messages.size(), said.isEmpty() ? 0 : 1);
            if (!said.isEmpty()) {
                // Only the beginning is compared, so the message may go on after the expected
                // text.
                QVERIFY2(messages.messages.at(0).text.startsWith(said), qPrintable(messages.all()));
                // A storno invoice, a document gone meanwhile: refusals, not failures.
                QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Warning);
            }
            return;
        }
        QCOMPARE(messages.all(), QString());
        QCOMPARE(requests.size(), 1);
        const TB::DocumentListsDlg::EditorRequest& request = requests.at(0);
        // The request carries the id of the source together with asCopy, so the editor has to read
        // the contents from there but treat the document as new.
        QCOMPARE(request.documentId, id);
        QCOMPARE(request.asCopy, true);
        // Editor and load type both follow the type to be saved, not that of the source: a pattern
        // turned into an invoice gives 1 in both.
        QCOMPARE(request.editorType, savedAs);
        QCOMPARE(request.loadType, savedAs);
        QCOMPARE(request.editorSubtype, editorSubtype);
        // The suffix names the list window and the number of the source, for example SZ 2024/00001
        // after the colon.
        QCOMPARE(request.titleSuffix,
                 QStringLiteral(" [") + window.windowTitle() + QStringLiteral(": ") + number + QLatin1Char(']'));
        // Opening an editor leaves the list and its selection as they are.
        QCOMPARE(window.selectedDocumentId, id);
    }

    // Through the program's wiring the new document is an editor of the type it is saved as: its
    // title and formats are that type's, and the source's layout is not kept.
    void createActionsWired_data()
    {
        QTest::addColumn<bool>("fromBusinessDocument");
        QTest::newRow("invoice from a delivery note") << true;
        QTest::newRow("business document from an invoice") << false;
    }
    void createActionsWired()
    {
        QFETCH(bool, fromBusinessDocument);
        if (!Docs::useDatabase(QStringLiteral("QSQLITE")))
            return;
        TB::wireLayers();
        Document::initTypeNames();
        TB::DocumentFormats::registerBuiltIn();
        // Source and target are crossed: a delivery note becomes an invoice, an invoice becomes a
        // business document. Each source gets a format of its own type, so that keeping it would
        // be noticed.
        Document source =
            fromBusinessDocument ? Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote) : Docs::invoice();
        source.setFormatId(fromBusinessDocument ? 2002 : 1005);
        QVERIFY(Docs::save(source));
        const int savedAs = fromBusinessDocument ? Document::Invoice : Document::BusinessDocument;
        TB::ImgWorkspace area(nullptr, nullptr);
        auto* lists = new TB::DocumentListsDlg;
        lists->workspace = &area;
        area.addSubWindow(lists);
        area.show();
        const Page page = fromBusinessDocument ? ClosedBusinessDocs : ClosedInvoices;
        lists->twDocumentLists->setCurrentIndex(page);
        lists->clickOnBtnRefresh();
        QCOMPARE(lists->viewOf(page)->model()->rowCount(), 1);
        lists->clickOnTableView(lists->viewOf(page)->model()->index(0, 3));
        MessageRecorder messages;
        if (savedAs == Document::Invoice)
            lists->clickOnBtnCreateInvoice();
        else
            lists->clickOnBtnCreateBusinessDocument();

        QList<TB::DocumentEditorDlg*> editors;
        for (QMdiSubWindow* window : area.subWindowList())
            if (auto* editor = qobject_cast<TB::DocumentEditorDlg*>(window))
                editors << editor;
        QCOMPARE(editors.size(), 1);
        const TB::DocumentEditorDlg* editor = editors.at(0);
        // An id below 1 shows that the editor holds a new document and not the source, although it
        // has the same number of items.
        QVERIFY(editor->currentDocument().getId() < 1);
        QCOMPARE(editor->currentDocument().type(), savedAs);
        QCOMPARE(editor->currentDocument().items().size(), source.items().size());
        const QString title = savedAs == Document::Invoice ? QStringLiteral("Document Editor - Invoice")
                                                           : QStringLiteral("Document Editor - Business document");
        QVERIFY2(editor->windowTitle().startsWith(title), qPrintable(editor->windowTitle()));
        QVERIFY2(editor->windowTitle().endsWith(lists->selectedNumber.toString() + QLatin1Char(']')),
                 qPrintable(editor->windowTitle()));
        // The source's format must not even be offered, so looking it up gives -1. The count is
        // checked next, because an empty box would pass this test as well.
        QCOMPARE(editor->cboDocFormat->findData(source.formatId()), -1);
        QVERIFY(editor->cboDocFormat->count() > 0);
        // The thousands of the id tell the type of a format: 2002 / 1000 is 2, a business
        // document, while 1005 / 1000 is 1. The check goes over every entry, so a single format of
        // the wrong type fails it.
        for (int i = 0; i < editor->cboDocFormat->count(); ++i)
            QCOMPARE(editor->cboDocFormat->itemData(i).toInt() / 1000 == 2, savedAs == Document::BusinessDocument);
        // Still only the source is stored: the new document exists just in the editor.
        QCOMPARE(Docs::count(), 1);
    }

    // Each action re-checks the row: a change another workstation made meanwhile is refused
    // with one sentence, and the list is read again.
    void staleRows_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("action");
        // Each of the five conflicts runs on each driver, since every one depends on what one
        // connection sees of another's change.
        for (const QString& driver : TestDatabase::drivers())
            for (const char* action :
                 {"delete finalised", "paid after storno", "cancel twice", "load finalised", "delete deleted elsewhere"})
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(action)))
                    << driver << QString::fromLatin1(action);
    }
    void staleRows()
    {
        QFETCH(QString, driver);
        QFETCH(QString, action);
        if (!Docs::useDatabase(driver))
            return;
        const bool deletedElsewhere = action == QLatin1String("delete deleted elsewhere");
        // Delete and Load are tried on an invoice not yet issued, Paid and Cancel on an issued
        // one, so each action starts from a row it would normally accept.
        const bool opened =
            action == QLatin1String("delete finalised") || action == QLatin1String("load finalised") || deletedElsewhere;
        Document document = Docs::invoice();
        QVERIFY(Docs::save(document, opened));
        RecordingLists window;
        window.twDocumentLists->setCurrentIndex(opened ? OpenedInvoices : ClosedInvoices);
        window.clickOnBtnRefresh();
        QTableView* view = window.viewOf(window.twDocumentLists->currentIndex());
        QCOMPARE(view->model()->rowCount(), 1);
        window.clickOnTableView(view->model()->index(0, 3));
        QCOMPARE(window.selectedDocumentId, document.getId());

        // From here the window works with an outdated row: the document changes over a second
        // connection after it has been selected.
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QString error;
        if (deletedElsewhere) {
            Document there;
            QVERIFY(there.loadFromDB(document.getId(), false, false, other.db(), error));
            QVERIFY2(TB::DocumentState::remove(there, false, other.db(), error), qPrintable(error));
        } else if (opened) {
            // Setting a positive serial is enough to turn the opened invoice into a numbered one,
            // which may no longer be deleted or loaded for editing.
            QSqlQuery finalise(other.db());
            QVERIFY(finalise.prepare(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSZSZAM = 1 WHERE FAZONOSITO = ?")));
            finalise.addBindValue(document.getId());
            QVERIFY(finalise.exec());
        } else {
            // The invoice is cancelled completely by the other workstation, so a storno exists
            // besides it when Paid or Cancel is clicked here.
            Document there;
            QVERIFY(there.loadFromDB(document.getId(), true, true, other.db(), error));
            QString number;
            int stornoId = 0;
            QVERIFY2(TB::Issuer::cancel(there, other.db(), number, stornoId, error), qPrintable(error));
        }
        // Both snapshots are taken after the other workstation's change. What is compared later is
        // therefore the effect of the refused action alone, which must be none.
        const int before = Docs::count();
        const QStringList rowsBefore =
            Docs::rows(QStringLiteral("SELECT FSZSZAM, FTIPUS, FSTATUS FROM TBIZONYLATFEJ ORDER BY FAZONOSITO"));

        MessageRecorder messages;
        // Yes is ready for an action that asks before it checks, so the refusal is tested even
        // where the user has agreed. An action that refuses without asking does not need it.
        messages.answers << TB::Button::Yes;
        if (action == QLatin1String("delete finalised") || deletedElsewhere)
            window.clickOnBtnDelete();
        else if (action == QLatin1String("paid after storno"))
            window.clickOnBtnPaid();
        else if (action == QLatin1String("cancel twice"))
            window.clickOnBtnCancelInv();
        else
            window.clickOnBtnLoad();

        QCOMPARE(Docs::count(), before);
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZSZAM, FTIPUS, FSTATUS FROM TBIZONYLATFEJ ORDER BY FAZONOSITO")),
                 rowsBefore);
        QCOMPARE(window.requests.size(), 0);
        // A question may come before the refusal, so at least one message is demanded and the last
        // one is examined.
        QCOMPARE(messages.messages.size() >= 1, true);
        const QString said = messages.messages.last().text;
        // A refusal of the state the row shows, or of a row changed or deleted meanwhile: a warning;
        // alone, before any question, when reading the row shows it.
        QCOMPARE(messages.messages.last().kind, TB::MessageKind::Warning);
        // Deleting a document numbered meanwhile is left out here, as its question may precede the
        // refusal; each other action must say exactly one thing.
        if (action != QLatin1String("delete finalised"))
            QCOMPARE(messages.messages.size(), 1);
        if (action == QLatin1String("paid after storno"))
            QCOMPARE(said, QStringLiteral("This document is cancelled!"));
        else if (action == QLatin1String("cancel twice"))
            QCOMPARE(said, QStringLiteral("Cancellation is not allowed! This invoice has been cancelled already, perhaps "
                                          "meanwhile on another workstation: an invoice is cancelled only once."));
        else
            QCOMPARE(said, TB::DocumentListActions::conflictText());
        // A refusal read from the row as it is now keeps the list; a conflict reads it again.
        QCOMPARE(window.selectedDocumentId == -1, action != QLatin1String("paid after storno"));
    }

    // Paid and Delete, each guarded: a row another workstation paid or numbered meanwhile is not
    // touched, and the outcome tells the window so.
    void guardedActions_data() { addDriverRows(); }
    void guardedActions()
    {
        QFETCH(QString, driver);
        if (!Docs::useDatabase(driver))
            return;
        using TB::DocumentListActions::Outcome;
        // Three documents cover the states that matter here: an issued invoice, an opened one and
        // a pattern.
        Document invoice = Docs::invoice();
        QVERIFY(Docs::save(invoice));
        Document opened = Docs::invoice();
        QVERIFY(Docs::save(opened, true));
        Document pattern = Docs::ofKind(Document::Pattern, 0);
        QVERIFY(Docs::save(pattern));
        QString error;
        // An invoice that has not been issued cannot be paid, so this is reported as a conflict
        // and not as a failure.
        QCOMPARE(TB::DocumentState::markPaid(TB::mainDatabase(), opened.getId(), QStringLiteral("anna"), error),
                 Outcome::Conflict);
        QCOMPARE(TB::DocumentState::markPaid(TB::mainDatabase(), invoice.getId(), QStringLiteral("anna"), error), Outcome::Done);
        QCOMPARE(Docs::value(QStringLiteral("SELECT FSTATUS FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {invoice.getId()}).toInt(),
                 1);
        // The second attempt finds the state already set to 1 and must report a conflict, as it
        // would if another workstation had been faster.
        QCOMPARE(TB::DocumentState::markPaid(TB::mainDatabase(), invoice.getId(), QStringLiteral("anna"), error),
                 Outcome::Conflict);

        // A numbered invoice must survive even a direct call, without the window's checks before
        // it. The opened invoice and the pattern can both be removed.
        QCOMPARE(TB::DocumentState::removeUnfinished(TB::mainDatabase(), invoice.getId(), error), Outcome::Conflict);
        QCOMPARE(TB::DocumentState::removeUnfinished(TB::mainDatabase(), opened.getId(), error), Outcome::Done);
        QCOMPARE(TB::DocumentState::removeUnfinished(TB::mainDatabase(), pattern.getId(), error), Outcome::Done);
        QCOMPARE(Docs::count(), 1);
        // The two item rows left are those of the issued invoice, which shows that removing a
        // document takes its items along.
        QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TBIZONYLATTETEL")).toInt(), 2);
    }
};

// The class has Q_OBJECT inside a .cpp file, so the moc output included below is needed; without
// it the class's meta object would be missing when linking.
TB_REGISTER_TEST(DocumentListsTest)
#include "tst_DocumentLists.moc"
