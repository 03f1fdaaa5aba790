/*
 * Drives the path from stored delivery notes to a saved invoice: notes are saved for one customer,
 * the dialog of the main window collects them, and its Next button opens a document editor in the
 * workspace, which the tests then inspect, save or close. The state FSTATUS of the notes tells the
 * outcome, 0 before they are invoiced and 4 after. The tests share the global TB::settings, the
 * pretended date of today and the database behind Docs, so init and cleanup set these up and take
 * them down around each data row.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "EditorFixture.h"
#include "SharedDatabases.h"
#include "TB/app/DeliveryNoteInvoicing.h"
#include "TB/editor/DocumentEditing.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/mailing/gui/InvoiceFromDeliveryNotesDialog.h"
#include "TB/shell/User.h"

#include <QDateEdit>
#include <QHeaderView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

using TB::Document;
using TB::DocumentEditorDlg;

namespace {
// A finally numbered delivery note of the customer.
int deliveryNote(int customer, const QDate& issued)
{
    Document note = Docs::ofKind(Document::BusinessDocument, Document::DeliveryNote);
    note.setFormatId(2002);
    note.customer().id = customer;
    note.setIssueDate(issued);
    note.setFulfilmentDate(issued);
    // A failed save gives -1, which the tests rule out by asking for ids above 0.
    return Docs::save(note) ? note.getId() : -1;
}

// Two notes of the customer delivered on 2 and 9 March, invoiced on the 20th.
QList<int> marchNotes(int customer)
{
    // Today is fixed before anything is saved, because the invoice built later takes it as its
    // issue date.
    Docs::setToday(QDate(2024, 3, 20));
    // A braced list is evaluated from left to right, so the note of 2 March is saved first and is
    // always at index 0, the one of 9 March at index 1.
    return {deliveryNote(customer, QDate(2024, 3, 2)), deliveryNote(customer, QDate(2024, 3, 9))};
}

// The main window's dialog builds the invoice of the customer's notes: its editor, the last
// window of the workspace.
DocumentEditorDlg* buildInvoice(QMainWindow& mainWindow)
{
    auto* dialog = TB::InvoiceFromDeliveryNotesDialog::instance(&mainWindow);
    // Connected before Next is pressed, since a connection only hears signals sent after it was
    // made.
    TB::connectDeliveryNoteInvoicing(dialog);
    dialog->start();
    // The slot is called directly, so the dialog needs no mouse click and no event loop to build
    // the invoice.
    dialog->on_toolButtonNext_clicked();
    auto* workspace = qobject_cast<QMdiArea*>(mainWindow.centralWidget());
    const QList<QMdiSubWindow*> windows = workspace ? workspace->subWindowList(QMdiArea::CreationOrder) : QList<QMdiSubWindow*>();
    // In creation order the newest window is the last one, whichever is active. The result is null
    // when the main window has no workspace, the workspace is empty, or its last window is not a
    // document editor; callers check it.
    return windows.isEmpty() ? nullptr : qobject_cast<DocumentEditorDlg*>(windows.last());
}

QList<int> states(const QList<int>& ids)
{
    QList<int> result;
    // One state for each id in the same order, so a test can compare with a plain list: {0, 4}
    // means the first note is free and the second is invoiced.
    for (int id : ids)
        result << Docs::value(QStringLiteral("SELECT FSTATUS FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {id}).toInt();
    return result;
}
} // namespace

// An invoice made of delivery notes from the main window's dialog through the editor: its
// save marks the notes, and a note another workstation invoiced meanwhile takes it all back.
class DeliveryNoteInvoicingTest : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    // Declared after home, so it is destroyed before the temporary directory that holds its file.
    std::unique_ptr<QSettings> ini;

private slots:
    void init()
    {
        EditorFixture::setUpWindowCompany();
        ini = std::make_unique<QSettings>(home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = ini.get();
    }
    void cleanup()
    {
        // TB::settings holds only a bare pointer to the object owned by ini, so it is cleared
        // before that object is deleted.
        TB::settings.iniSettings = nullptr;
        ini.reset();
        Docs::tearDown();
    }

    void invoiceOfTwoNotes_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<bool>("invoicedMeanwhile");
        // Two rows for each driver: one where the save succeeds and one where it has to be
        // refused.
        for (const QString& driver : TestDatabase::drivers()) {
            QTest::newRow(qPrintable(driver + QStringLiteral(" both marked"))) << driver << false;
            QTest::newRow(qPrintable(driver + QStringLiteral(" one invoiced meanwhile"))) << driver << true;
        }
    }
    void invoiceOfTwoNotes()
    {
        QFETCH(QString, driver);
        QFETCH(bool, invoicedMeanwhile);
        // A database that could not be prepared ends the row here, before any of its checks.
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."), 8);
        EditorFixture::paymentMethod(QStringLiteral("Átutalás"), 8, 1005);
        const QList<int> notes = marchNotes(customer);
        QVERIFY(notes.at(0) > 0 && notes.at(1) > 0);
        MessageRecorder messages;

        QMainWindow mainWindow;
        auto* workspace = new QMdiArea(&mainWindow);
        mainWindow.setCentralWidget(workspace);
        // Another new invoice is open under the title the built one gets: both stay.
        auto* other = new DocumentEditorDlg(Document::Invoice, Document::Normal, nullptr, &mainWindow, Qt::SubWindow);
        // The editor is itself a QMdiSubWindow, so the workspace lists it as it is, without a
        // wrapper, and the cast of the last window below can find a DocumentEditorDlg.
        workspace->addSubWindow(other);
        // The steps of buildInvoice are written out here because the test also looks at the
        // dialog: at its partner box before Next, and at its list of notes after the save.
        auto* dialog = TB::InvoiceFromDeliveryNotesDialog::instance(&mainWindow);
        TB::connectDeliveryNoteInvoicing(dialog);
        dialog->start();
        // Both notes belong to the same customer, who is therefore offered once.
        QCOMPARE(dialog->comboBoxPartner->count(), 1);
        dialog->on_toolButtonNext_clicked();
        const QList<QMdiSubWindow*> windows = workspace->subWindowList(QMdiArea::CreationOrder);
        // The invoice opened at the start and the one just built.
        QCOMPARE(windows.size(), 2);
        auto* editor = qobject_cast<DocumentEditorDlg*>(windows.last());
        QVERIFY(editor);
        // Replaced before the save, so that the tax numbers are accepted without asking anyone.
        editor->taxpayerCheck = acceptingTaxpayerCheck();
        QVERIFY(editor != other);
        QCOMPARE(editor->gridModel()->rowCount(), 4);
        QCOMPARE(editor->cboCustomer->currentData().toInt(), customer);
        editor->cboPaymentMethod->setCurrentIndex(0);

        if (invoicedMeanwhile) {
            // The block ends the query first and then the second connection, both before the
            // editor saves.
            Docs::OtherWorkstation otherWorkstation;
            QVERIFY(otherWorkstation.isOpen());
            QSqlQuery mark(otherWorkstation.db());
            // The condition on FSTATUS makes the count of affected rows a proof: 1 row means the
            // note was not yet invoiced when the other workstation marked it.
            QVERIFY(mark.prepare(QStringLiteral("UPDATE TBIZONYLATFEJ SET FSTATUS = 4 WHERE FAZONOSITO = ? AND FSTATUS <> 4")));
            mark.addBindValue(notes.at(1));
            QVERIFY(mark.exec());
            QCOMPARE(mark.numRowsAffected(), 1);
        }
        // Counted just before the save, so the checks below compare with this number and not with
        // a fixed one.
        const int invoicesBefore = Docs::count(QStringLiteral("WHERE FBIZTIP = 1"));
        QString error;
        const bool saved = editor->saveDocument(false, error);
        QCOMPARE(saved, !invoicedMeanwhile);
        if (invoicedMeanwhile) {
            // The note marked above is the second one, so the message has to carry the number of
            // the note at index 1.
            QCOMPARE(
                error,
                QStringLiteral("Delivery note %1 has already been invoiced").arg(dialog->deliveryNotes().at(1).numberText()));
            // The 4 was written by the other workstation. The 0 is the point: the first note could
            // be marked, and the refusal of the second has to leave it unmarked.
            QCOMPARE(states(notes), (QList<int>{0, 4}));
            QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), invoicesBefore);
            QCOMPARE(Docs::value(QStringLiteral("SELECT COUNT(*) FROM TNAVONLINESZAMLA")).toInt(), 0);
            // The editor stays open for editing after the refusal, as nothing was stored.
            QVERIFY(!editor->isReadOnly());
            return;
        }
        QVERIFY2(saved, qPrintable(error));
        QCOMPARE(states(notes), (QList<int>{4, 4}));
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), invoicesBefore + 1);
        QVERIFY(editor->currentDocument().serialNumber() > 0);
        QVERIFY(editor->isReadOnly());
    }

    // The invoice made of the notes is work until it is stored: "Close" or the window's close
    // button asks before dropping it, "No" keeps it open as it was, "Yes" closes it and stores
    // nothing. Once saved to continue, an untouched invoice closes without a question.
    void unsavedInvoiceAsksBeforeClosing_data()
    {
        QTest::addColumn<bool>("savedFirst");
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("answer");
        QTest::newRow("Close, No") << false << "Close" << TB::Button::No;
        QTest::newRow("Close, Yes") << false << "Close" << TB::Button::Yes;
        QTest::newRow("close button, No") << false << "close button" << TB::Button::No;
        // The answer No is a trap here: if a question came up after all, it would keep the window
        // open and the check for a closed window would fail.
        QTest::newRow("saved to continue, Close") << true << "Close" << TB::Button::No;
    }
    void unsavedInvoiceAsksBeforeClosing()
    {
        QFETCH(bool, savedFirst);
        QFETCH(QString, how);
        QFETCH(int, answer);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."), 8);
        EditorFixture::paymentMethod(QStringLiteral("Átutalás"), 8, 1005);
        const QList<int> notes = marchNotes(customer);
        QVERIFY(notes.at(0) > 0 && notes.at(1) > 0);
        MessageRecorder messages;
        QMainWindow mainWindow;
        mainWindow.setCentralWidget(new QMdiArea(&mainWindow));
        // A child counts as visible only while its window is shown, and the test asks isVisible of
        // the editor.
        mainWindow.show();
        // Closing may delete the editor; the QPointer then turns null instead of dangling.
        const QPointer<DocumentEditorDlg> editor = buildInvoice(mainWindow);
        QVERIFY(editor);
        editor->taxpayerCheck = acceptingTaxpayerCheck();
        // Untouched as it was built.
        QString error;
        if (savedFirst) {
            editor->cboPaymentMethod->setCurrentIndex(0);
            // With true the invoice is saved to continue, which stores it and leaves nothing
            // unsaved.
            QVERIFY2(editor->saveDocument(true, error), qPrintable(error));
        }
        // Taken after the optional save, so that invoice is already in the number and closing must
        // not change it.
        const int invoices = Docs::count(QStringLiteral("WHERE FBIZTIP = 1"));
        messages.messages.clear();
        // Queued before the closing starts, because the question is answered while click or close
        // is still running.
        messages.answers << answer;
        if (how == QLatin1String("Close"))
            editor->btnClose->click();
        else
            editor->close();
        const bool asked = !savedFirst;
        // The whole record is compared, so a second message or a different one fails as well.
        QCOMPARE(messages.all(),
                 asked ? QStringLiteral("The document has unsaved changes. Do you really want to close it?") : QString());
        const bool kept = asked && answer == TB::Button::No;
        // Closed can mean deleted or only hidden; both give false here.
        QCOMPARE(editor && editor->isVisible(), kept);
        if (kept)
            QCOMPARE(editor->gridModel()->rowCount(), 4);
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), invoices);
        // Saving to continue does not mark the notes either: they are still 0 in the row that
        // saved first.
        QCOMPARE(states(notes), (QList<int>{0, 0}));
    }

    // The invoice of notes delivered on 2 and 9 March, made on the 20th: fulfilled with the
    // latest delivery, due by the payment method, the period of the remark; its editor shows the
    // customer (fixed), offers an invoice format whatever the method names, and comes forward.
    void datesAndEditor_data() { addDriverRows(); }
    void datesAndEditor()
    {
        QFETCH(QString, driver);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        // No payment deadline is given for the partner, so the eight days expected below can only
        // come from the payment method.
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        // A method that names the delivery note format: no invoice may take it.
        EditorFixture::paymentMethod(QStringLiteral("Átutalás"), 8, 2002);
        const QList<int> notes = marchNotes(customer);
        QVERIFY(notes.at(0) > 0 && notes.at(1) > 0);
        // The test never picks a method in the editor; the built invoice has to find it through
        // this name.
        TB::settings.defaultPaymentMethod = QStringLiteral("Átutalás");
        QVERIFY(storeSettings(TB::settings));
        MessageRecorder messages;

        QMainWindow mainWindow;
        auto* workspace = new QMdiArea(&mainWindow);
        mainWindow.setCentralWidget(workspace);
        mainWindow.show();
        auto* other = new DocumentEditorDlg(Document::Invoice, Document::Normal, nullptr, &mainWindow, Qt::SubWindow);
        workspace->addSubWindow(other);
        // Shown first, so the workspace already has a window in front and the built editor has to
        // take its place.
        other->show();
        DocumentEditorDlg* editor = buildInvoice(mainWindow);
        QVERIFY(editor && editor != other);
        editor->taxpayerCheck = acceptingTaxpayerCheck();
        QCOMPARE(workspace->activeSubWindow(), editor);
        QVERIFY(!editor->cboCustomer->isHidden());
        QVERIFY(!editor->lbCustomer->isHidden());
        // The customer follows from the notes, so the box shows it but cannot be changed.
        QVERIFY(!editor->cboCustomer->isEnabled());
        QCOMPARE(editor->cboCustomer->currentData().toInt(), customer);
        QVERIFY(editor->cboDocFormat->currentIndex() >= 0);
        // The lines fill the window: the names take what the other columns, captions whole, leave.
        const QHeaderView* header = editor->tableItems->horizontalHeader();
        int filled = 0;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column))
                continue;
            // A section narrower than its size hint would cut its caption.
            QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column), qPrintable(QString::number(column)));
            filled += header->sectionSize(column);
        }
        QVERIFY(filled >= editor->tableItems->viewport()->width());
        // The format of the payment method, 2002, is one the delivery notes above use; the format
        // chosen instead must have subtype 0.
        QCOMPARE(TB::DocumentEditing::subtypeOfFormat(editor->cboDocFormat->currentData().toInt()), 0);
        // Of the deliveries on 2 and 9 March the later one counts. The invoice is made on the
        // 20th, and eight days on from that it is due on the 28th.
        QCOMPARE(editor->edDateExec->date(), QDate(2024, 3, 9));
        QCOMPARE(editor->edCreated->date(), QDate(2024, 3, 20));
        QCOMPARE(editor->edPrompt->date(), QDate(2024, 3, 28));

        QString error;
        QVERIFY2(editor->saveDocument(false, error), qPrintable(error));
        const int id = editor->currentDocument().getId();
        const QString dates = QStringLiteral("SELECT %1 FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?");
        // A column name cannot be bound as a value, so it is put into the text with arg, and only
        // the id is bound.
        const auto stored = [&](const char* column) { return Docs::value(dates.arg(QLatin1String(column)), {id}).toDate(); };
        QCOMPARE(stored("FTELJDATUM"), QDate(2024, 3, 9));
        QCOMPARE(stored("FKIALLDATUM"), QDate(2024, 3, 20));
        QCOMPARE(stored("FFIZDATUM"), QDate(2024, 3, 28));
        // The period runs from the first delivery to the last, so it starts on the 2nd although
        // the fulfilment date is the 9th.
        QCOMPARE(stored("FIDOSZAKKEZDETE"), QDate(2024, 3, 2));
        QCOMPARE(stored("FIDOSZAKVEGE"), QDate(2024, 3, 9));
        QCOMPARE(stored("FSZAMVITELITELJESITES"), QDate(2024, 3, 9));
        QCOMPARE(states(notes), (QList<int>{4, 4}));
    }
};

TB_REGISTER_TEST(DeliveryNoteInvoicingTest)
#include "tst_DeliveryNoteInvoicing.moc"
