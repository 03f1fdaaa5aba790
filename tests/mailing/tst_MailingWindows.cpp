/*
 * Drives the mailing windows as a user would, with an in-memory test company behind them, and
 * checks what they show, ask and store. The tests share one pattern: prepare partners, patterns
 * and definitions in the database, open the window, queue the answers to its questions, call its
 * slot, then compare the recorded messages, the table rows and the stored records. Answers, folder
 * choice and printing are replaced before the slot is called, because the slot does its whole work
 * before it returns. The message recorder is the one member the tests share; it is made anew
 * before each test and its replacements are undone afterwards.
 */
#include "ModalDriver.h"
#include "TestRegistry.h"

#include "FakePrintSystem.h"
#include "KM/PrintDialogs.h"
#include "MailingFixture.h"
#include "NumberTyping.h"
#include "TB/document/Document.h"
#include "TB/editor/DocumentEditing.h"
#include "TB/foundation/ChoiceLists.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/TableChanges.h"
#include "TB/mailing/AutoInvoice.h"
#include "TB/mailing/DeliveryNotes.h"
#include "TB/mailing/MailTemplate.h"
#include "TB/mailing/gui/AutoInvoiceWindows.h"
#include "TB/mailing/gui/GenAutoInvoice.h"
#include "TB/mailing/gui/InvoiceFromDeliveryNotesDialog.h"
#include "TB/partners/Partner.h"
#include "TB/shell/User.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Hands the window the index of the row's first column through its own slot, so no mouse event is
// needed and the window need not be visible. The row has to exist: the model gives an invalid
// index for one out of range.
void clickRow(TB::AbstractItemListDlg& window, int row)
{
    const QModelIndex index = window.tviewItemList->model()->index(row, 0);
    window.onSelectTableItem(index);
}

} // namespace

// The windows of recurring definitions and of the invoice from delivery notes.
class MailingWindowsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this before each test function and again before each of its data rows, so rows
    // never see one another's records, messages or queued answers.
    void init()
    {
        Docs::setUpCompany();
        TB::initUserRightNames();
        recorder = std::make_unique<MessageRecorder>();
    }
    // Runs after a failed check too, as a failing QCOMPARE just returns from the test function.
    // The folder replacements capture a temporary folder local to the test by reference, so one
    // left in place would refer to a destroyed object.
    void cleanup()
    {
        TB::resetSeam(&TB::Seams::folder);
        recorder.reset();
        Docs::tearDown();
    }

    // New with the checks of the editor, then a definition appended to the list without a reload.
    void newDefinition()
    {
        // When the database cannot be used the test ends here, before a table is touched; the
        // other tests start with the same check.
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The supplier is there to be left out: the customer choice read further down must offer
        // the buyer alone.
        Mailing::PartnerSpec supplier;
        supplier.name = QStringLiteral("Szállító Zrt.");
        supplier.type = TB::Partner::Supplier;
        Mailing::partner(supplier);
        const int buyer = Mailing::partner(QStringLiteral("Vevő Kft."));
        const int pattern = Mailing::pattern(QStringLiteral("Bérlet"));
        // One definition already in the list gives it a first row, so the new one can be seen to
        // arrive as row 1.
        Mailing::definition(buyer, pattern, 1, QDate(2024, 5, 1));

        TB::AutoInvoiceItemListDlg window;
        // Made after the window opened: offered all the same.
        const int later = Mailing::pattern(QStringLiteral("Takarítás"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Auto Document List"));
        QVERIFY(window.btnNew->isEnabled());
        QCOMPARE(window.tviewItemList->model()->rowCount(), 1);
        QCOMPARE(window.tviewItemList->model()->headerData(6, Qt::Horizontal).toString(), QStringLiteral("Next generatoin"));

        QStringList customers;
        QList<int> patterns;
        // Set up before onAddItem is called, since the callback works on the editor while that
        // call is still running. What it collects is compared after the call has returned.
        ModalDriver driver([&](TB::AbstractItemEditorDlg* dialog) {
            QAbstractItemModel* model = dialog->tviewItemEditor->model();
            // The delegate is asked for the cell editor directly, which shows the choices offered
            // without opening the cell. The pointer deletes the editor at the end of the callback.
            std::unique_ptr<QWidget> editor(
                dialog->tviewItemEditor->itemDelegate()->createEditor(dialog, QStyleOptionViewItem(), model->index(0, 0)));
            auto* combo = qobject_cast<QComboBox*>(editor.get());
            // If the delegate gave something other than a combo box the loop is skipped and the
            // list stays empty, so the comparison after the dialog fails instead of a null pointer
            // being used.
            for (int i = 0; combo && i < combo->count(); ++i)
                customers << combo->itemText(i);
            std::unique_ptr<QWidget> patternEditor(
                dialog->tviewItemEditor->itemDelegate()->createEditor(dialog, QStyleOptionViewItem(), model->index(1, 0)));
            auto* patternCombo = qobject_cast<QComboBox*>(patternEditor.get());
            for (int i = 0; patternCombo && i < patternCombo->count(); ++i)
                patterns << patternCombo->itemData(i).toInt();
            // Three presses of OK: the first has no customer, the second a customer but no
            // pattern, the third everything needed. The first two each leave one message and the
            // dialog open, which is why exactly two messages are expected below.
            pressOk(dialog);
            setField(dialog, 0, buyer, Qt::UserRole);
            pressOk(dialog);
            // A pattern id that is not among those offered is turned down by the model itself. A
            // failing QVERIFY here leaves only the callback, not the test function.
            QVERIFY(!model->setData(model->index(1, 0), pattern + 1000, Qt::UserRole));
            setField(dialog, 1, pattern, Qt::UserRole);
            setField(dialog, 2, QStringLiteral("R-1"));
            // The interval is set by its stored number: 2 is shown as "Quarterly" in the list and
            // written as 2 to FSZLAGYAKORISAG.
            setField(dialog, 5, 2, Qt::UserRole);
            // A day in the middle of the month, to show that only year and month count: 17 March
            // 2025 is stored as 2025-03-01 and listed as year and month name.
            setField(dialog, 6, QDate(2025, 3, 17));
            pressOk(dialog);
        });
        window.onAddItem();
        QCOMPARE(driver.titles, QStringList{QStringLiteral("Auto Document editor")});
        QCOMPARE(customers, QStringList{QStringLiteral("Vevő Kft.")});
        // The list is compared in order: the pattern made first comes first, then the one made
        // after the window was opened.
        QCOMPARE(patterns, (QList<int>{pattern, later}));
        QCOMPARE(recorder->messages.size(), 2);
        QCOMPARE(recorder->messages.at(0).text, QStringLiteral("You should select a customer!"));
        QCOMPARE(recorder->messages.at(1).text, QStringLiteral("You should select an invoice pattern!"));
        QAbstractItemModel* list = window.tviewItemList->model();
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->index(1, 2).data().toString(), QStringLiteral("R-1"));
        QCOMPARE(list->index(1, 5).data().toString(), QStringLiteral("Quarterly"));
        QCOMPARE(list->index(1, 6).data().toString(), QLocale().toString(QDate(2025, 3, 1), QStringLiteral("yyyy. MMMM")));
        QCOMPARE(
            Docs::rows(QStringLiteral("SELECT FSZLAGENNEXT, FSZLAGYAKORISAG, FUSER FROM TAUTOBIZONYLAT WHERE FSZLARENDSZAM = ?"),
                       {QStringLiteral("R-1")}),
            QStringList{QStringLiteral("2025-03-01|2|anna")});

        // Deleted elsewhere: the delete says so and the row stays.
        Docs::exec(QStringLiteral("DELETE FROM TAUTOBIZONYLAT"));
        clickRow(window, 1);
        // The answer has to be waiting before the slot runs, because the question is asked inside
        // it.
        recorder->answers << TB::Button::Yes;
        window.onDeleteItem();
        QVERIFY(recorder->contains(QStringLiteral("The definition no longer exists")));
        QCOMPARE(list->rowCount(), 2);
    }

    // The customer or pattern chosen was deleted on another workstation while the editor was
    // open: the save is refused with its sentence and the editor opens again with what was
    // entered; another choice is then saved.
    void choiceDeletedMeanwhile_data()
    {
        // The number is the row of the editor whose choice gets deleted, 0 for the customer and 1
        // for the pattern. It also picks the table to delete from and the expected sentence.
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("customer") << 0
                                  << QStringLiteral("The customer chosen for the recurring invoice was deleted on another "
                                                    "workstation, so the recurring invoice was not saved. Choose another "
                                                    "customer.");
        QTest::newRow("pattern") << 1
                                 << QStringLiteral("The pattern chosen for the recurring invoice was deleted on another "
                                                   "workstation, so the recurring invoice was not saved. Choose another "
                                                   "pattern.");
    }
    // The callback serves both openings of the editor: in the first it enters the data and deletes
    // the record behind the choice, in the second it looks at what was kept and chooses again.
    void choiceDeletedMeanwhile()
    {
        QFETCH(int, field);
        QFETCH(QString, refusal);
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // Two of each: the first is chosen and then deleted, the second is what remains to choose
        // in its place.
        const QList<int> customers{Mailing::partner(QStringLiteral("Vevő Kft.")), Mailing::partner(QStringLiteral("Béta Bt."))};
        const QList<int> patterns{Mailing::pattern(QStringLiteral("Bérlet")), Mailing::pattern(QStringLiteral("Takarítás"))};
        const QList<int>& chosen = field == 0 ? customers : patterns;
        TB::AutoInvoiceItemListDlg window;
        QStringList kept;
        QList<int> offered;
        int opened = 0;
        ModalDriver driver([&](TB::AbstractItemEditorDlg* dialog) {
            QAbstractItemModel* model = dialog->tviewItemEditor->model();
            // A save refused again and again fails the counts below instead of looping.
            if (++opened > 2) {
                dialog->reject();
                return;
            }
            if (opened == 1) {
                setField(dialog, 0, customers.at(0), Qt::UserRole);
                setField(dialog, 1, patterns.at(0), Qt::UserRole);
                setField(dialog, 2, QStringLiteral("R-7"));
                // Deleted after the fields are set and before OK, so the editor has already
                // accepted the choice and only the save can notice that it is gone. Patterns are
                // rows of TBIZONYLATFEJ, the table that also holds invoices and delivery notes.
                QVERIFY(Docs::exec(field == 0 ? QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?")
                                              : QStringLiteral("DELETE FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"),
                                   {chosen.at(0)}));
            } else {
                // Read before anything is entered in the second opening, so the text can only come
                // from the first one.
                kept << model->index(2, 0).data().toString();
                // What was deleted is no longer offered.
                std::unique_ptr<QWidget> editor(dialog->tviewItemEditor->itemDelegate()->createEditor(
                    dialog, QStyleOptionViewItem(), model->index(field, 0)));
                auto* combo = qobject_cast<QComboBox*>(editor.get());
                for (int i = 0; combo && i < combo->count(); ++i)
                    offered << combo->itemData(i).toInt();
                // Only the refused field is chosen again; the other must still hold its value from
                // the first opening for the save to succeed.
                setField(dialog, field, chosen.at(1), Qt::UserRole);
            }
            pressOk(dialog);
        });
        window.onAddItem();
        // Two openings with a single message mean that the first save was refused and the second
        // went through.
        QCOMPARE(driver.shown, 2);
        QCOMPARE(kept, QStringList{QStringLiteral("R-7")});
        QCOMPARE(offered, QList<int>{chosen.at(1)});
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages.at(0).text, refusal);
        // Only the refused choice may differ from the first entry. For field 0 the stored row is
        // the second customer with the first pattern, for field 1 the first customer with the
        // second pattern.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSZLAVEVO, FSZLAMINTA FROM TAUTOBIZONYLAT WHERE FSZLARENDSZAM = ?"),
                            {QStringLiteral("R-7")}),
                 QStringList{QStringLiteral("%1|%2")
                                 .arg(field == 0 ? customers.at(1) : customers.at(0))
                                 .arg(field == 1 ? patterns.at(1) : patterns.at(0))});
        QCOMPARE(window.tviewItemList->model()->rowCount(), 1);
    }

    // No pattern to choose from yet: the refusal says how to make one.
    void newDefinitionWithoutPatterns()
    {
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const int buyer = Mailing::partner(QStringLiteral("Vevő Kft."));
        TB::AutoInvoiceItemListDlg window;
        ModalDriver driver([&](TB::AbstractItemEditorDlg* dialog) {
            // The customer is filled in because its check comes before that of the pattern;
            // without it the message would be about the customer.
            setField(dialog, 0, buyer, Qt::UserRole);
            pressOk(dialog);
        });
        window.onAddItem();
        QCOMPARE(driver.shown, 1);
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages.at(0).text,
                 QStringLiteral("There is no invoice pattern to choose yet. Make one at Documents > New > Pattern, with the "
                                "lines the invoices repeat, and save it; then choose it here."));
        QCOMPARE(window.tviewItemList->model()->rowCount(), 0);
    }

    // Without the right to documents nothing can be changed.
    void withoutRight()
    {
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        // The user is replaced before the windows are made, since their buttons are checked right
        // after construction, with nothing in between that would bring them up to date.
        TB::currentUser = TB::User(QStringLiteral("olvaso"), QString(), QString(), QStringLiteral("Query"));
        TB::AutoInvoiceItemListDlg window;
        QVERIFY(!window.btnNew->isEnabled());
        QVERIFY(!window.btnEdit->isEnabled());
        QVERIFY(!window.btnDelete->isEnabled());
        // The editor is tested by itself too: its OK stays disabled even if it is opened by
        // another way than the list's buttons.
        TB::AutoInvoiceItemEditorDlg editor;
        QVERIFY(!editor.buttonBox->button(QDialogButtonBox::Ok)->isEnabled());
    }

    // One partner with open notes: shown at once, all ticked; unticking lowers the sums; Next
    // hands the invoice of the ticked notes to the editor.
    void deliveryNotesDialog()
    {
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        const int zeta = Mailing::partner(QStringLiteral("Zéta Bt."));
        // Two notes of one line each for the same partner. The prices are chosen so that rounding
        // shows: 1234.56 becomes 1235 in the dialog, while 100 stays as it is.
        for (double price : {1234.56, 100.0}) {
            TB::Document note = Docs::ofKind(TB::Document::BusinessDocument, TB::Document::DeliveryNote);
            note.customer().id = zeta;
            note.items().clear();
            note.items().append(Docs::line(QStringLiteral("Gyertya"), price, 1));
            QVERIFY(Docs::save(note));
        }
        QWidget parent;
        TB::InvoiceFromDeliveryNotesDialog* dialog = TB::InvoiceFromDeliveryNotesDialog::instance(&parent);
        // The parent given on a later call makes no difference: the dialog that exists already is
        // returned.
        QCOMPARE(TB::InvoiceFromDeliveryNotesDialog::instance(nullptr), dialog);
        QList<TB::Document> opened;
        // Collects the invoices that the dialog asks to have opened, so the test needs no document
        // editor. The dialog is also the context of the connection, which therefore ends with it.
        QObject::connect(dialog, &TB::InvoiceFromDeliveryNotesDialog::editorRequested, dialog,
                         [&opened](const TB::Document& invoice) { opened << invoice; });
        dialog->start();
        QCOMPARE(dialog->comboBoxPartner->currentText(), QStringLiteral("Zéta Bt."));
        QAbstractItemModel* model = dialog->tableViewDeliveryNotes->model();
        QVERIFY(model);
        QCOMPARE(model->rowCount(), 2);
        // The amount is written with a no-break space between the thousands and a decimal comma,
        // so an ordinary space in the expected text would not match.
        QCOMPARE(model->index(0, 2).data().toString(), QStringLiteral("1\u00A0235,00"));
        // The sum is that of the rounded notes, 1235 + 100 = 1335, not 1334.56.
        QCOMPARE(dialog->doubleSpinBoxDEliveryNoteSumNet->value(), 1335.0);
        QVERIFY(dialog->toolButtonNext->isEnabled());
        // Unticks the second note through the model, as a click on its check box would; the sum
        // drops by its 100 to 1235.
        model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
        QCOMPARE(dialog->doubleSpinBoxDEliveryNoteSumNet->value(), 1235.0);
        // One note is still ticked and it has one line, so the invoice handed over has one item.
        dialog->on_toolButtonNext_clicked();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.at(0).items().size(), 1);
        QCOMPARE(opened.at(0).customer().id, zeta);
        // The dialog still gives the ticked note after Next. The save below depends on that, as it
        // takes the notes to mark from here.
        QCOMPARE(dialog->deliveryNotes().size(), 1);

        // The editor's final save of the invoice marks the note the dialog handed over.
        Mailing::companyAsSeller();
        TB::Document invoice = Docs::invoice(1);
        TB::Partner partner;
        QString error;
        QVERIFY(partner.loadFromDB(&Docs::db(), QString::number(zeta), error));
        // Fills the empty invoice with the partner and the lines of the notes, since the one
        // received through the signal is only looked at above.
        TB::DeliveryNotes::buildInvoice(dialog->deliveryNotes(), partner, invoice);
        invoice.customer().countryCode = QStringLiteral("HU");
        TB::DocumentEditing::SaveRequest request;
        request.fromDeliveryNotes = true;
        request.taxpayerCheck = acceptingTaxpayerCheck();
        // The notes are passed along with the invoice, and the request says that it was made from
        // them; both are given for the save to mark the notes.
        QVERIFY2(TB::DocumentEditing::saveDocument(invoice, request, TB::mainDatabase(), error, dialog->deliveryNotes()),
                 qPrintable(error));
        // FBIZTIP 2 picks the delivery notes, in the order they were saved: the first was invoiced
        // and has status 4, the second was unticked and keeps 0.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FSTATUS FROM TBIZONYLATFEJ WHERE FBIZTIP = 2 ORDER BY FAZONOSITO")),
                 (QStringList{QStringLiteral("4"), QStringLiteral("0")}));
        // Every caller gets this one dialog, so it is deleted here and not left for later tests.
        // That happens while its parent, a local of this function, still exists.
        delete dialog;
    }

    // The generation window: this month's definitions listed; Generate asks, takes a folder and
    // makes the invoices.
    void generationWindow()
    {
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Mailing::companyAsSeller();
        const int buyer = Mailing::partner(QStringLiteral("Vevő Kft."));
        // The long name is there for the width check further down: the column has to grow to hold
        // it.
        const int pattern = Mailing::pattern(QStringLiteral("Bérlet egy hosszú megnevezéssel, amely kitölti az oszlopot"));
        // Both definitions have the same buyer and pattern and differ in when they are due. The
        // window opens on March 2024, so this one is listed and the April one is not.
        const int quarterly = Mailing::definition(buyer, pattern, 2, QDate(2024, 3, 1));
        Mailing::definition(buyer, pattern, 1, QDate(2024, 4, 1));

        TB::GenAutoInvoice window(nullptr);
        // The check is replaced before a run starts, so the invoices are made without asking about
        // the buyer from outside.
        window.taxpayerCheck = acceptingTaxpayerCheck();
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Generate Auto Documents"));
        const TB::GenerationConditions conditions = window.searchPanel()->conditions();
        QVERIFY(conditions.byYear && conditions.byMonth && !conditions.byCustomer && !conditions.byPattern);
        QCOMPARE(conditions.year, 2024);
        QCOMPARE(conditions.month, 3);
        window.searchPanel()->onClickRefresh();
        QTableWidget* table = window.searchPanel()->twResult;
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->columnCount(), 9);
        QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Vevő Kft."));
        QCOMPARE(table->item(0, 5)->text(), QStringLiteral("Quarterly"));
        QCOMPARE(table->item(0, 8)->text(), QStringLiteral("anna"));
        // The time of the last save as the document lists write it, the day closed by its dot
        // ("2026.12.16. 14:08:24"); every column as wide as its texts.
        const QDateTime saved =
            Docs::value(QStringLiteral("SELECT FIDO FROM TAUTOBIZONYLAT WHERE FAZONOSITO = ?"), {quarterly}).toDateTime();
        QVERIFY(saved.isValid());
        QCOMPARE(table->item(0, 7)->text(), saved.toString(QStringLiteral("yyyy.MM.dd. HH:mm:ss")));
        for (int column = 0; column < table->columnCount(); ++column) {
            const QString cell = table->item(0, column)->text();
            // The text must be strictly narrower than its column, as the cell needs some room
            // around it. The size hint of a header section includes its margins already, so being
            // equal is enough there.
            QVERIFY2(table->columnWidth(column) > table->fontMetrics().horizontalAdvance(cell), qPrintable(cell));
            QVERIFY2(table->columnWidth(column) >= table->horizontalHeader()->sectionSizeHint(column),
                     qPrintable(table->horizontalHeaderItem(column)->text()));
        }

        // A definition and a pattern made meanwhile: the list follows the change counters, the
        // pattern chooser offers the patterns stored when it opens.
        TB::TableChanges::instance().check();
        const int later = Mailing::pattern(QStringLiteral("Takarítás"));
        Mailing::definition(buyer, later, 1, QDate(2024, 3, 1));
        TB::TableChanges::instance().check();
        QCOMPARE(table->rowCount(), 2);
        QCOMPARE(table->item(1, 1)->text().endsWith(QStringLiteral(" - Takarítás")), true);
        {
            QAbstractItemModel* grid = window.searchPanel()->twProperties->model();
            const QModelIndex patternCell = grid->index(TB::GenAutoInvoiceSearchWidget::PatternCondition, 1);
            // The values of the conditions are in column 1, so its delegate is asked for the
            // editor of the pattern row. The braces delete that editor before the definitions
            // change again.
            std::unique_ptr<QWidget> chooser(window.searchPanel()->twProperties->itemDelegateForColumn(1)->createEditor(
                &window, QStyleOptionViewItem(), patternCell));
            auto* combo = qobject_cast<QComboBox*>(chooser.get());
            QVERIFY(combo);
            // Looked up by the id stored with the entry, not by its text.
            QVERIFY(combo->findData(later) >= 0);
        }
        // Only the definition added last uses this pattern, so the quarterly one stays and the
        // list is back to one row.
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TAUTOBIZONYLAT WHERE FSZLAMINTA = ?"), {later}));
        TB::TableChanges::instance().check();
        QCOMPARE(table->rowCount(), 1);

        // Neither output ticked: said so, without the question.
        window.cbToFile->setChecked(false);
        window.cbToPrinter->setChecked(false);
        window.onOnGenerate();
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages.at(0).kind, TB::MessageKind::Warning);
        QCOMPARE(recorder->messages.at(0).text,
                 QStringLiteral("Tick where the invoices go: \"To File (PDF, XML)\", \"To Printer\" or both."));
        // The checks below address messages by position, so each stage starts with an empty
        // record.
        recorder->messages.clear();

        QTemporaryDir folder;
        QStringList printed;
        // Takes the place of the question for a folder and answers with the temporary one, which
        // is removed with everything in it when the test ends.
        TB::setSeam(&TB::Seams::folder, [&folder](QWidget*, const QString&) { return folder.path(); });
        // Receives the copies that would go to the printer and reports each as printed. The number
        // of the copy is noted, so a second copy or a second invoice would show in the list.
        window.setCopyPrinter([&printed](QWidget*, const TB::Document& invoice, int copy) {
            printed << QStringLiteral("%1/%2").arg(invoice.numberText()).arg(copy);
            return true;
        });
        window.cbToFile->setChecked(true);
        window.cbToPrinter->setChecked(true);
        recorder->answers << TB::Button::Yes;
        window.onOnGenerate();
        // The question is recorded as the first message and the result as the second.
        QCOMPARE(recorder->messages.size(), 2);
        QCOMPARE(recorder->messages.at(0).text, QStringLiteral("Do you want to generate the selected auto invoices?"));
        // Said what was made.
        QCOMPARE(recorder->messages.at(1).kind, TB::MessageKind::Information);
        QCOMPARE(recorder->messages.at(1).text, QStringLiteral("1 invoice(s) generated:\nSZ 2024/00001"));
        // In the file name the space and the slash of the number become underscores and the copy
        // follows in two digits: "SZ 2024/00001", copy 1, gives SZ_2024_00001_01.
        QCOMPARE(QDir(folder.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList{"SZ_2024_00001_01.pdf"});
        QCOMPARE(printed, QStringList{QStringLiteral("SZ 2024/00001/1")});
        // The definition moved on: an empty list under its captions.
        QCOMPARE(table->rowCount(), 0);
        QCOMPARE(table->columnCount(), 9);
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QStringLiteral("Customer"));
        QCOMPARE(table->horizontalHeaderItem(8)->text(), QStringLiteral("Username"));
        // FBIZTIP 1 picks the invoices, so this counts what the run has really stored.
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), 1);

        // Nothing left to make: said first, with the warning icon; no question, no folder.
        recorder->messages.clear();
        int foldersAsked = 0;
        // The comma expression counts the call and then returns the folder. The expected count is
        // 0, as the refusal must come before a folder is asked for.
        TB::setSeam(&TB::Seams::folder, [&](QWidget*, const QString&) { return ++foldersAsked, folder.path(); });
        window.onOnGenerate();
        QCOMPARE(recorder->messages.size(), 1);
        QCOMPARE(recorder->messages.at(0).kind, TB::MessageKind::Warning);
        QCOMPARE(recorder->messages.at(0).text,
                 QStringLiteral("There are no auto invoices to bind customers with these conditions in the system!"));
        QCOMPARE(foldersAsked, 0);

        // A run whose definitions were all skipped (here: a pattern without lines) says that it
        // made nothing.
        recorder->messages.clear();
        // The fixture makes a pattern with lines, so they are deleted straight from the table of
        // items, which leaves the head alone.
        const int empty = Mailing::pattern(QStringLiteral("Üres"));
        QVERIFY(Docs::exec(QStringLiteral("DELETE FROM TBIZONYLATTETEL WHERE FBIZONYLATFEJ = ?"), {empty}));
        Mailing::definition(buyer, empty, 1, QDate(2024, 3, 1));
        window.searchPanel()->onClickRefresh();
        QCOMPARE(table->rowCount(), 1);
        // The definition is listed although nothing can be made of it, so the question is still
        // asked and needs its answer.
        recorder->answers << TB::Button::Yes;
        window.onOnGenerate();
        QCOMPARE(recorder->messages.size(), 2);
        QCOMPARE(recorder->messages.at(1).kind, TB::MessageKind::Information);
        QVERIFY2(recorder->messages.at(1).text.startsWith(QStringLiteral("No invoice was generated")),
                 qPrintable(recorder->messages.at(1).text));
        // Still the one invoice of the earlier run.
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), 1);
    }

    // The year condition typed key by key into its cell, then Tab: a year is searched and run as
    // typed; a text that is no year stays in the cell, marked and said under the grid, and the
    // search and the run refuse it naming the condition, so that nothing is listed or made for
    // the year shown before (this year's, whose definition is due). A year typed over it is
    // taken again.
    void generationYearKeptOrRefused_data()
    {
        // An empty refusal marks the rows where the year is accepted; the test function chooses
        // its expectations by that. The rows with a refusal list no customer.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("listed"); // the customer listed and invoiced
        // Each refusal starts with the caption of the condition, so that the user knows which cell
        // is meant.
        const QString field = QStringLiteral("Generate next (year): ");
        QTest::newRow("next year") << "2025" << false << ""
                                   << "Jövőre Bt.";
        QTest::newRow("this year typed") << "2024" << false << ""
                                         << "Idén Kft.";
        QTest::newRow("letter after the digits") << "2025x" << false << field + "only digits can be typed."
                                                 << "";
        // An empty text has no keys to press, so it is put in as a paste that replaces the year
        // shown.
        QTest::newRow("emptied") << "" << true << field + "type a number."
                                 << "";
        // The limits are written with a no-break space between the thousands. 0 falls below 1990
        // and 70000 above 2099, so both ends of the range are tried.
        QTest::newRow("zero") << "0" << false << field + "at least 1\u00A0990 must be typed."
                              << "";
        QTest::newRow("too large") << "70000" << false << field + "at most 2\u00A0099 can be typed."
                                   << "";
        // Without its space this would be the valid year 2025; it is refused because the groups
        // are of two digits, not three.
        QTest::newRow("misgrouped") << "20 25" << false << field + "digits can only be grouped by three, as in 1 234 567."
                                    << "";
    }
    // Two definitions are due in March, one in 2024 and one in 2025, so the customer listed tells
    // which year was really searched. The same text is then put through the search, the run and a
    // second typing.
    void generationYearKeptOrRefused()
    {
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(QString, refusal);
        QFETCH(QString, listed);
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Mailing::companyAsSeller();
        const int pattern = Mailing::pattern(QStringLiteral("Bérlet"));
        Mailing::definition(Mailing::partner(QStringLiteral("Idén Kft.")), pattern, 1, QDate(2024, 3, 1));
        Mailing::definition(Mailing::partner(QStringLiteral("Jövőre Bt.")), pattern, 1, QDate(2025, 3, 1));
        TB::GenAutoInvoice window(nullptr);
        window.taxpayerCheck = acceptingTaxpayerCheck();
        QStringList printed;
        window.setCopyPrinter([&printed](QWidget*, const TB::Document& invoice, int) {
            printed << invoice.customer().name;
            return true;
        });
        // With printing alone no folder is asked for, and the names collected by the copy printer
        // show whom the invoices were made for.
        window.cbToFile->setChecked(false);
        window.cbToPrinter->setChecked(true);
        window.show();
        TB::GenAutoInvoiceSearchWidget* panel = window.searchPanel();
        QTableWidget* grid = panel->twProperties;
        const QModelIndex cell = grid->model()->index(TB::GenAutoInvoiceSearchWidget::YearCondition, 1);
        // Opens the editor of the year cell, types into it and leaves it with Tab, as a user
        // would. The text shown is taken before Tab, because that key closes the editor. A cell
        // without an editor gives an empty result instead of a null pointer being used.
        const auto typeIntoYear = [&](const QString& typed, bool pasted) {
            grid->setCurrentIndex(cell);
            grid->edit(cell);
            QWidget* editor = grid->indexWidget(cell);
            if (!editor)
                return TypedInto{};
            const TypedInto result = typeInto(editor, typed, pasted);
            QTest::keyClick(editor, Qt::Key_Tab);
            return result;
        };
        QCOMPARE(typeIntoYear(keys, paste).shown, keys);
        QCOMPARE(TB::shownRefusal(grid), refusal);
        // After a refusal the condition still holds 2024, the year shown before. The year alone
        // therefore does not tell that the text was refused: a search that looked only at it would
        // list Idén Kft.
        QCOMPARE(panel->conditions().year, refusal.isEmpty() ? keys.toInt() : 2024);

        panel->onClickRefresh();
        QTableWidget* result = panel->twResult;
        QCOMPARE(result->rowCount(), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty())
            QCOMPARE(result->item(0, 0)->text(), listed);
        // Queued for the refused rows too, where it stays unused: a question would be recorded as
        // one more message, and the count below allows only two.
        recorder->answers << TB::Button::Yes;
        window.onOnGenerate();
        QCOMPARE(printed, refusal.isEmpty() ? QStringList{listed} : QStringList());
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), refusal.isEmpty() ? 1 : 0);
        if (refusal.isEmpty())
            return;
        // Said by the search and by the run, which asks nothing.
        QCOMPARE(recorder->messages.size(), 2);
        for (const MessageRecorder::Message& message : recorder->messages) {
            QCOMPARE(message.kind, TB::MessageKind::Warning);
            QCOMPARE(message.text, refusal);
        }
        // Opened again, the cell holds what was typed; a year typed over it is searched.
        grid->edit(cell);
        QCOMPARE(TB::typedTextOf(grid->indexWidget(cell)), keys);
        QTest::keyClick(grid->indexWidget(cell), Qt::Key_Escape);
        typeIntoYear(QStringLiteral("2025"), false);
        // An accepted year clears the mark and the sentence under the grid, and the search then
        // follows the new year.
        QCOMPARE(TB::shownRefusal(grid), QString());
        panel->onClickRefresh();
        QCOMPARE(result->rowCount(), 1);
        QCOMPARE(result->item(0, 0)->text(), QStringLiteral("Jövőre Bt."));
    }

    // While a run goes on the window takes no second run and cannot be closed; its progress
    // counts the definitions of the run. Afterwards the window works as before.
    void generationRunKeepsTheWindowBusy()
    {
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Mailing::companyAsSeller();
        const int buyer = Mailing::partner(QStringLiteral("Vevő Kft."));
        const int pattern = Mailing::pattern(QStringLiteral("Bérlet"));
        // Two definitions due in the same month, so the run has a second step in which the
        // progress is neither at its start nor at its end.
        Mailing::definition(buyer, pattern, 1, QDate(2024, 3, 1));
        Mailing::definition(buyer, pattern, 2, QDate(2024, 3, 1));
        TB::GenAutoInvoice window(nullptr);
        window.taxpayerCheck = acceptingTaxpayerCheck();
        window.show();
        QStringList seen;
        // Called in the middle of the run, once for each invoice here, which makes it the place to
        // look at the window while it is busy.
        window.setCopyPrinter([&](QWidget*, const TB::Document& invoice, int) {
            // The truth values are written as 0 and 1. The attempt to close is made right here:
            // close() returns false when the window refuses, so "refused 1" is the wanted result.
            seen << QStringLiteral("%1 generate %2, close %3, refused %4, progress %5/%6")
                        .arg(invoice.numberText())
                        .arg(window.btnGenerate->isEnabled())
                        .arg(window.btnClose->isEnabled())
                        .arg(!window.close())
                        .arg(window.searchPanel()->progressBar->value())
                        .arg(window.searchPanel()->progressBar->maximum());
            return true;
        });
        window.cbToFile->setChecked(false);
        window.cbToPrinter->setChecked(true);
        recorder->answers << TB::Button::Yes;
        window.onOnGenerate();
        // The progress counts definitions already finished: 0 of 2 while the first is printed, 1
        // of 2 during the second, and 2 once the run has ended.
        QCOMPARE(seen, (QStringList{QStringLiteral("SZ 2024/00001 generate 0, close 0, refused 1, progress 0/2"),
                                    QStringLiteral("SZ 2024/00002 generate 0, close 0, refused 1, progress 1/2")}));
        QCOMPARE(window.searchPanel()->progressBar->value(), 2);
        QVERIFY(window.btnGenerate->isEnabled() && window.btnClose->isEnabled());
        // Still open after two attempts to close it during the run.
        QVERIFY(window.isVisible());
    }

    // Without a replacement each copy of a generated invoice gets its PDF and its invoice-data
    // file in the chosen folder; a customer who is not an electronic invoicer gets no hash file.
    void generatedFiles()
    {
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Mailing::companyAsSeller();
        Mailing::PartnerSpec spec;
        spec.name = QStringLiteral("Vevő Kft.");
        // Two copies, so the numbering of the files can be seen: each invoice gets names ending in
        // _01 and _02.
        spec.copies = 2;
        const int buyer = Mailing::partner(spec);
        Mailing::definition(buyer, Mailing::pattern(QStringLiteral("Bérlet")), 1, QDate(2024, 3, 1));
        QTemporaryDir folder;
        TB::setSeam(&TB::Seams::folder, [&folder](QWidget*, const QString&) { return folder.path(); });
        TB::GenAutoInvoice window(nullptr);
        window.taxpayerCheck = acceptingTaxpayerCheck();
        // This window is never shown, so the list is filled by an explicit search before the run.
        window.searchPanel()->onClickRefresh();
        QCOMPARE(window.searchPanel()->twResult->rowCount(), 1);
        window.cbToFile->setChecked(true);
        window.cbToPrinter->setChecked(false);
        recorder->answers << TB::Button::Yes;
        window.onOnGenerate();
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), 1);
        QStringList files = QDir(folder.path()).entryList(QDir::Files, QDir::Name);
        // The folder is listed without a filter and sorted by name, so the comparison also proves
        // that nothing else was written, a hash file included.
        QCOMPARE(files, (QStringList{QStringLiteral("SZ_2024_00001_01.pdf"), QStringLiteral("SZ_2024_00001_01.xml"),
                                     QStringLiteral("SZ_2024_00001_02.pdf"), QStringLiteral("SZ_2024_00001_02.xml")}));
        QFile pdf(folder.filePath(QStringLiteral("SZ_2024_00001_01.pdf")));
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // A PDF file starts with these four characters, so this tells a real document from an
        // empty or foreign file.
        QVERIFY(pdf.read(4) == "%PDF");
        // Each copy's invoice data names the invoice it was built of.
        for (const QString& name : {QStringLiteral("SZ_2024_00001_01.xml"), QStringLiteral("SZ_2024_00001_02.xml")}) {
            QFile xml(folder.filePath(name));
            QVERIFY(xml.open(QIODevice::ReadOnly));
            QVERIFY(xml.readAll().contains("SZ 2024/00001"));
        }
    }

    // A copy of a generated invoice that the printer refuses is told with what is counted of it:
    // nothing, unless the run saves the invoice's files, which count it.
    void generatedCopyRefused_data()
    {
        // The second column is the end of the message, which depends on the files being saved; the
        // third is the number of copies that the invoice must have stored as printed.
        QTest::addColumn<bool>("toFile");
        QTest::addColumn<QString>("counting");
        QTest::addColumn<int>("counted");
        // Copy 1 is printed and counted in both rows. The refused copy 2 adds nothing here, so 1
        // is stored; with the files saved it is counted as well, which gives 2.
        QTest::newRow("printed only") << false << "Copy 2 of the invoice SZ 2024/00001 was not printed or counted." << 1;
        QTest::newRow("with its files") << true
                                        << "Copy 2 of the invoice SZ 2024/00001 was not printed; it is counted as printed, as "
                                           "the run saves the invoice's files."
                                        << 2;
    }
    // No copy printer is set here, unlike in the tests above, so the copies take the window's own
    // way of printing and reach the fake printers.
    void generatedCopyRefused()
    {
        QFETCH(bool, toFile);
        QFETCH(QString, counting);
        QFETCH(int, counted);
        if (!Mailing::useDatabase(QStringLiteral("QSQLITE")))
            return;
        Mailing::companyAsSeller();
        Mailing::PartnerSpec spec;
        spec.name = QStringLiteral("Vevő Kft.");
        spec.copies = 2;
        Mailing::definition(Mailing::partner(spec), Mailing::pattern(QStringLiteral("Bérlet")), 1, QDate(2024, 3, 1));
        QTemporaryDir folder;
        TB::setSeam(&TB::Seams::folder, [&folder](QWidget*, const QString&) { return folder.path(); });
        // The name of the file gives the printer its name, Irodai, which the refusal below has to
        // mention.
        FakePrintSystem printers(folder.filePath(QStringLiteral("Irodai.pdf")));
        printers.refusal = FakePrintSystem::RefusesBefore;
        // The first job is taken and the refusals start with the second, which is copy 2 of the
        // only invoice.
        printers.refusedFrom = 2;
        KM::PrintDialogs dialogs;
        // Accepts the print dialog at once, without showing it, so the run does not wait for a
        // user.
        dialogs.print = [](QPrinter*, QWidget*) { return true; };
        KM::setPrintDialogs(dialogs);
        TB::GenAutoInvoice window(nullptr);
        window.taxpayerCheck = acceptingTaxpayerCheck();
        window.searchPanel()->onClickRefresh();
        window.cbToFile->setChecked(toFile);
        window.cbToPrinter->setChecked(true);
        recorder->answers << TB::Button::Yes;
        window.onOnGenerate();
        // Put back right after the run and before the checks: a failing check returns from the
        // function, and the replacement would then stay for the tests that follow.
        KM::setPrintDialogs({});
        // Only copy 1 became a job.
        QCOMPARE(printers.jobs, QStringList{QStringLiteral("SZ_2024_00001_01")});
        // The question, the refusal of copy 2 and the result, in this order. The refused copy does
        // not undo the invoice, which is still reported as generated.
        QCOMPARE(recorder->messages.size(), 3);
        QCOMPARE(recorder->messages.at(1).kind, TB::MessageKind::Critical);
        QCOMPARE(recorder->messages.at(1).text,
                 QStringLiteral("The printer Irodai refuses new jobs: it is idle and set not to accept any. ") + counting);
        QCOMPARE(recorder->messages.at(2).text, QStringLiteral("1 invoice(s) generated:\nSZ 2024/00001"));
        // FNYOMTATVA holds the number of copies counted as printed.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FNYOMTATVA FROM TBIZONYLATFEJ WHERE FBIZTIP = 1")),
                 QStringList{QString::number(counted)});
    }

private:
    // Exists only from init to cleanup. Tests put their answers in before they call a slot and
    // read the messages after it.
    std::unique_ptr<MessageRecorder> recorder;
};

// The class with Q_OBJECT is declared in a source file, so the output of moc is included below it,
// where the class is already known.
TB_REGISTER_TEST(MailingWindowsTest)
#include "tst_MailingWindows.moc"
