/*
 * Drives the document editor window through its widgets, its grid and its save buttons, and checks
 * both what the user sees and what reaches the database. QtTest pairs a function ending in _data
 * with the test of the same name and runs that test once for each row. A test first opens a
 * database with master data, then stores the partners, payment methods and articles it needs, and
 * only then builds the window, whose boxes it picks from. Questions and warnings go to a
 * MessageRecorder, whose answers are queued before the click that asks. The global TB::settings is
 * shared by all tests: init() prepares it before each run, and cleanup() takes the settings file
 * away from it again.
 */
#include "TestPaths.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "EditorFixture.h"
#include "FakePrintSystem.h"
#include "KM/PrintDialogs.h"
#include "KM/PrintPreview.h"
#include "NumberTyping.h"
#include "PdfTools.h"
#include "SharedDatabases.h"
#include "TB/app/Wiring.h"
#include "TB/editor/DocumentEditing.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/DocumentItemTableModel.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/editor/gui/DocumentItemListTableView.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/PaymentMethod.h"
#include "TB/masterdata/Vat.h"
#include "TB/printing/DocumentFormats.h"
#include "TB/reporting/NAVOnlineCommunicator.h"
#include "TB/shell/User.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCompleter>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolButton>
#include <QTranslator>
#include <QtMath>
#include <QtTest>

using TB::Document;
using TB::DocumentEditorDlg;
using Model = TB::DocumentItemListTableModel;

namespace {
// Starts a new document as the user does: shown, the first payment method and the customer
// chosen, the customer's tax number taken as checked.
void startInvoice(DocumentEditorDlg& editor, int customer)
{
    // Replaced before anything can be saved. With the window's own check a final save connects to
    // the configured tax number service, as unreachableTaxAuthority() shows, and the result would
    // then depend on a server.
    editor.taxpayerCheck = acceptingTaxpayerCheck();
    editor.show();
    // Index 0 has to be the payment method the calling test stored. A test that stores a second
    // method must make sure which of them the box lists first, since the method also brings the
    // document format and the due date.
    editor.cboPaymentMethod->setCurrentIndex(0);
    // findData() gives -1 for an id the box does not list, and setCurrentIndex(-1) selects
    // nothing. A partner stored after the window was built would therefore show up later, as a
    // save refused for want of a customer.
    editor.cboCustomer->setCurrentIndex(editor.cboCustomer->findData(customer));
}
} // namespace

// QtTest runs the private slots as tests, in the order they are declared. The temporary folder
// lives as long as this object, so the settings file in it outlasts a single test: init() opens
// the same file again, with the values that earlier tests wrote to it.
class EditorWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    // Owned here, while TB::settings only borrows the raw pointer. The two therefore have to be
    // set and cleared together, in init() and cleanup().
    std::unique_ptr<QSettings> ini;

private slots:
    // Called before each test function and again before each data row. What a row changes in the
    // settings set here does not reach the next row.
    void init()
    {
        EditorFixture::setUpWindowCompany();
        // newDocument() expects this text in the comment box of a new document but not in that of
        // a pattern, and commentBoxHeight() relies on it for an invoice whose box starts out
        // grown. Changing the text means changing newDocument() with it.
        TB::settings.defaultInvoiceComment = QStringLiteral("Köszönjük a vásárlást!");
        // The grid is typed into (the workstation's setting); single tests turn it off.
        ini = std::make_unique<QSettings>(home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = ini.get();
        // Switched on again each time, because newItemThroughTheLineEditor() turns it off and does
        // not turn it back on. With it on, a new window starts with one empty line in the grid;
        // with it off, the grid starts empty.
        TB::settings.setDocumentEditorTableViewEditable(true);
    }
    void cleanup()
    {
        // The borrowed pointer is cleared before the object goes. In the other order TB::settings
        // would point at a destroyed QSettings while Docs::tearDown() still runs.
        TB::settings.iniSettings = nullptr;
        ini.reset();
        Docs::tearDown();
    }

    void newDocument_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("saveToContinue");
        QTest::addColumn<QString>("commentCaption");
        // The kinds of format the box must offer, in ascending order, since newDocument() sorts
        // what it collects before comparing. A missing kind fails the row just as an additional
        // one does.
        QTest::addColumn<QList<int>>("subtypes");
        // The captions of the fulfilment and due dates, as the paper of the first format prints them.
        QTest::addColumn<QStringList>("dates");
        // Two pairs of captions for the same two date fields. A delivery note shows the second
        // pair, while invoices, pro forma invoices and prepayment requests show the first.
        const QStringList fulfilment{QStringLiteral("Date execution"), QStringLiteral("Prompt")};
        const QStringList delivery{QStringLiteral("Date order"), QStringLiteral("Delivery period")};
        QTest::newRow("invoice") << 1 << 0 << "Document Editor - Invoice" << true << "Comment" << QList<int>{0} << fulfilment;
        // A business document of a kind is offered that kind's formats under its own name.
        QTest::newRow("delivery note") << 2 << 21 << "Document Editor - Delivery note" << true << "Comment" << QList<int>{21}
                                       << delivery;
        QTest::newRow("pro forma invoice") << 2 << 22 << "Document Editor - Pro forma invoice" << true << "Comment"
                                           << QList<int>{22} << fulfilment;
        QTest::newRow("prepayment request") << 2 << 23 << "Document Editor - Prepayment request" << true << "Comment"
                                            << QList<int>{23} << fulfilment;
        // Without a kind, the formats of all three kinds are offered and the window starts with
        // the captions of a delivery note. newDocument() then chooses another format in this row,
        // to see the captions follow it.
        QTest::newRow("business document of no kind yet")
            << 2 << 0 << "Document Editor - Business document" << true << "Comment" << QList<int>{21, 22, 23} << delivery;
        QTest::newRow("pattern") << 99 << 0 << "Document Editor - Pattern" << false << "Name of Pattern"
                                 << QList<int>{0, 21, 22, 23} << fulfilment;
    }
    // Opens a window for one type and subtype and checks what it shows before any input: title,
    // captions, buttons, offered formats, dates, customer and grid. Only the row of no kind yet
    // makes a choice first.
    void newDocument()
    {
        QFETCH(int, type);
        QFETCH(int, subtype);
        QFETCH(QString, title);
        QFETCH(bool, saveToContinue);
        QFETCH(QString, commentCaption);
        QFETCH(QList<int>, subtypes);
        QFETCH(QStringList, dates);
        // Each test that opens a window starts with this pair. The && keeps the order: master data
        // is asked for only once the database is open. When either returns false the test ends
        // here, before a window is built on missing data.
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        // Stored before the window is built, so that the customer box has an entry to leave
        // unselected. The count of 1 and the index of -1 further down are only telling together:
        // the box knows a customer but does not pick it.
        EditorFixture::partner(QStringLiteral("Alfa Kft."));
        DocumentEditorDlg editor(type, subtype, nullptr);
        QCOMPARE(editor.windowTitle(), title);
        QCOMPARE((QStringList{editor.lbDateExec->text(), editor.lbPrompt->text()}), dates);
        // A business document of no kind yet becomes the kind of the format chosen.
        if (type == Document::BusinessDocument && subtype == 0) {
            // Choosing a format must change the captions without narrowing the choice. The loop
            // further down runs after this step and still expects the kinds 21, 22 and 23 in the
            // box.
            editor.cboDocFormat->setCurrentIndex(editor.cboDocFormat->findData(2211));
            QCOMPARE(editor.lbDateExec->text(), QStringLiteral("Date execution"));
            QCOMPARE(editor.lbPrompt->text(), QStringLiteral("Prompt"));
        }
        QCOMPARE(editor.btnSave->isEnabled(), true);
        QCOMPARE(editor.btnSaveToContinue->isEnabled(), saveToContinue);
        QCOMPARE(editor.lbComment->text(), commentCaption);
        QCOMPARE(editor.edComment->toPlainText(), type == 99 ? QString() : QStringLiteral("Köszönjük a vásárlást!"));
        // Only formats in use of the kinds the document may take are offered.
        QVERIFY(editor.cboDocFormat->count() > 0);
        // Collects each kind once, however many formats the box has of it. The result is a set to
        // compare with the row's list, so adding another format of a known kind does not disturb
        // the test.
        QList<int> offered;
        for (int i = 0; i < editor.cboDocFormat->count(); ++i) {
            const int id = editor.cboDocFormat->itemData(i).toInt();
            const int formatSubtype = TB::DocumentEditing::subtypeOfFormat(id);
            if (!offered.contains(formatSubtype))
                offered << formatSubtype;
            // The box holds only ids, while the obsolete flag is kept in the global format list.
            // Each id is therefore looked up there, and an obsolete format fails with its name in
            // the message.
            for (const TB::DocumentFormat& format : std::as_const(TB::documentFormats))
                if (format.getId() == id)
                    QVERIFY2(!format.obsolete, qPrintable(format.getName()));
        }
        std::sort(offered.begin(), offered.end());
        QCOMPARE(offered, subtypes);
        // The expected dates are those of a day fixed at 5 March 2024, which both the issue and
        // the fulfilment date take. The period is the whole month before, from 1 to 29 February,
        // as 2024 is a leap year.
        QCOMPARE(editor.edCreated->date(), QDate(2024, 3, 5));
        QCOMPARE(editor.edDateExec->date(), QDate(2024, 3, 5));
        QCOMPARE(editor.edPeriodStart->date(), QDate(2024, 2, 1));
        QCOMPARE(editor.edPeriodEnd->date(), QDate(2024, 2, 29));
        // isHidden() is asked because this window is never shown. isVisible() would be false for
        // each of its widgets, including those the user would see, and would prove nothing.
        QVERIFY(editor.edPeriodStart->isHidden());
        // No customer until the user picks one.
        QCOMPARE(editor.cboCustomer->count(), 1);
        QCOMPARE(editor.cboCustomer->currentIndex(), -1);
        QString error;
        // validate() is called directly, without a save, and fills the text only as its reason for
        // returning false. The missing customer is the reason it gives for a window opened and
        // left alone.
        QVERIFY(!editor.validate(error));
        QCOMPARE(error, QStringLiteral("You must select a customer!"));
        // The one row is the grid's starting line, which is there because init() lets the grid be
        // typed into.
        QCOMPARE(editor.gridModel()->rowCount(), 1);
    }

    // The user is changed before the window is built, and the window then has to come up with both
    // save buttons and the new line button disabled.
    void withoutTheDocumentsRight()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        SharedDatabases::actAs(QStringLiteral("bela"), TB::User::RIGHT_QUERY);
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        QVERIFY(!editor.btnSave->isEnabled());
        QVERIFY(!editor.btnSaveToContinue->isEnabled());
        QVERIFY(!editor.btnNewItem->isEnabled());
        // The flags are compared as a whole: a cell of the name column is enabled and nothing
        // more, so it can be neither selected nor edited. A check for the missing edit flag alone
        // would let a selectable cell pass.
        QCOMPARE(int(editor.gridModel()->flags(editor.gridModel()->index(0, 2))), int(Qt::ItemIsEnabled));
    }

    // Customer and payment method give the due date and the format.
    void dueDateAndFormat_data()
    {
        QTest::addColumn<int>("methodDays");
        QTest::addColumn<int>("partnerDays");
        QTest::addColumn<QDate>("due");
        // Counted from the issue date, 5 March 2024. The customer's 15 days go before the method's
        // 8 and give 20 March. A customer with 0 days has no term of its own, so the method's 8
        // days give 13 March. A method of 0 days keeps the due date on the issue date, even for a
        // customer with 15 days.
        QTest::newRow("method 8, customer 15") << 8 << 15 << QDate(2024, 3, 20);
        QTest::newRow("method 8, customer none") << 8 << 0 << QDate(2024, 3, 13);
        QTest::newRow("cash stays cash") << 0 << 15 << QDate(2024, 3, 5);
    }
    void dueDateAndFormat()
    {
        QFETCH(int, methodDays);
        QFETCH(int, partnerDays);
        QFETCH(QDate, due);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."), partnerDays, 0);
        EditorFixture::paymentMethod(QStringLiteral("Átutalás"), methodDays, 1005);
        // Changed in memory and stored in the database before the window is built, so that the
        // window finds 3 copies in either place.
        TB::settings.copies = 3;
        QVERIFY(storeSettings(TB::settings));
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        // The steps of the user in their order: method first, then customer. The checks after them
        // look at what the two choices produced together: the due date of the row, the format 1005
        // that came with the method, and the copies from the settings.
        editor.cboPaymentMethod->setCurrentIndex(0);
        editor.cboCustomer->setCurrentIndex(editor.cboCustomer->findData(customer));
        QCOMPARE(editor.edPrompt->date(), due);
        QCOMPARE(editor.cboDocFormat->currentData().toInt(), 1005);
        QCOMPARE(editor.edCopy->value(), 3);
    }

    // Each date button opens the calendar on its field's date; a click writes that field only,
    // and does not move the due date.
    void calendar_data()
    {
        // Button and field are given by their object names and looked up at run time. Renaming a
        // widget still compiles here, and shows up only when the row is run.
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::newRow("fulfilment") << "toolButtonExecDate"
                                    << "edDateExec"
                                    << "Execution date!";
        QTest::newRow("issue") << "toolButtonCreatedDate"
                               << "edCreated"
                               << "Created date";
        QTest::newRow("due") << "toolButtonPromptDate"
                             << "edPrompt"
                             << "Prompt date";
    }
    void calendar()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, title);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        // All three dates are kept by field name before the click. The last loop can then tell the
        // one field that had to change from the two that had to stay.
        QMap<QString, QDate> before;
        for (QDateEdit* edit : {editor.edDateExec, editor.edCreated, editor.edPrompt})
            before.insert(edit->objectName(), edit->date());
        editor.findChild<QToolButton*>(button)->click();
        // Looked up by its type after the button was clicked, so it has to be a child of the
        // window. Its visibility is checked before and after the date is picked, as the calendar
        // must also close by itself.
        auto* calendar = editor.findChild<QCalendarWidget*>();
        QVERIFY(calendar);
        QVERIFY(calendar->isVisible());
        QCOMPARE(calendar->windowTitle(), title);
        QCOMPARE(calendar->selectedDate(), before.value(field));
        const QDate picked(2024, 5, 17);
        calendar->setSelectedDate(picked);
        // Selecting a date from code does not emit clicked(), the signal a mouse click on a day
        // gives. It is emitted by hand so that the window takes the date over.
        emit calendar->clicked(picked);
        QVERIFY(!calendar->isVisible());
        for (QDateEdit* edit : {editor.edDateExec, editor.edCreated, editor.edPrompt})
            QCOMPARE(edit->date(), edit->objectName() == field ? picked : before.value(edit->objectName()));
    }

    // The partner system's formats stay registered everywhere (its imported invoices print), but a
    // new invoice and a payment method are offered them only where the partner-system settings are.
    void partnerSystemFormatsOffered_data()
    {
        QTest::addColumn<bool>("configured");
        // This row has to stay before the one with the settings. Both rows use the same settings
        // file, and the value that the configured row writes would still be in it.
        QTest::newRow("without partner-system settings") << false;
        QTest::newRow("with partner-system settings") << true;
    }
    void partnerSystemFormatsOffered()
    {
        QFETCH(bool, configured);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        // The formats are registered in both rows, and before the window fills its box. What
        // differs between the rows is only the setting, so a difference in the box can come from
        // nothing else.
        TB::DocumentFormats::add(TB::DocumentFormatTable::partnerSystem(), nullptr);
        if (configured)
            ini->setValue(QStringLiteral("VEXO/DBType"), QStringLiteral("QSQLITE"));
        // Registration is checked on its own: the format 10001 must be known even in the row in
        // which the box may not offer it.
        QVERIFY(TB::DocumentFormats::isRegistered(10001));
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        int partnerSystem = 0;
        for (int i = 0; i < editor.cboDocFormat->count(); ++i)
            partnerSystem += TB::DocumentFormatTable::isPartnerSystem(editor.cboDocFormat->itemData(i).toInt()) ? 1 : 0;
        // All or none: with the settings the box has to list as many formats as the partner
        // system's table holds, and without them not a single one. The ordinary format 1005 is
        // offered either way.
        QCOMPARE(partnerSystem, configured ? int(TB::DocumentFormatTable::partnerSystem().size()) : 0);
        QVERIFY(editor.cboDocFormat->findData(1005) >= 0);
        // The list for payment methods keeps formats that may not be chosen and marks them through
        // its offered flag, so only the marked ones are counted. The number has to agree with that
        // of the invoice window, in both rows.
        int forPaymentMethods = 0;
        for (const TB::DocumentFormatChoice& choice : TB::documentFormatChoices())
            forPaymentMethods += choice.offered && TB::DocumentFormatTable::isPartnerSystem(choice.id) ? 1 : 0;
        QCOMPARE(forPaymentMethods, partnerSystem);
    }

    // Input that the save refuses is told before any question (the rate of 1, closing the
    // document) is asked, in a warning box: a euro invoice on a format in whole forints, a form
    // without a currency or a customer. Nothing is saved.
    void refusalComesBeforeQuestions_data()
    {
        // What to take away from a form that is otherwise filled in. The empty value takes nothing
        // away: there the euro on the format 1005 is itself the reason for the refusal.
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("said");
        QTest::newRow("nothing: euro in whole forints") << ""
                                                        << "which rounds to whole forints";
        QTest::newRow("currency") << "currency"
                                  << "You must set the currency!";
        QTest::newRow("customer") << "customer"
                                  << "You must select a customer!";
    }
    void refusalComesBeforeQuestions()
    {
        QFETCH(QString, missing);
        QFETCH(QString, said);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Átutalás"), 8, 1005);
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        // No answer is queued, because no question may come. A question would show below as a
        // second message, or as a message of the wrong kind.
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.taxpayerCheck = acceptingTaxpayerCheck();
        editor.cboPaymentMethod->setCurrentIndex(0);
        editor.cboCustomer->setCurrentIndex(editor.cboCustomer->findData(customer));
        editor.cboCurrency->setCurrentIndex(editor.cboCurrency->findText(QStringLiteral("€ (EUR)")));
        // findText() gives -1 for a text the box does not hold. Without this check the window
        // would have no currency in each of the rows, and the euro row would fail with the wrong
        // sentence.
        QVERIFY(editor.cboCurrency->currentIndex() >= 0);
        // Chosen by hand although the payment method names the same format, so that the euro
        // surely meets the format in whole forints, whatever the choices above have selected.
        editor.cboDocFormat->setCurrentIndex(editor.cboDocFormat->findData(1005));
        Model* grid = editor.gridModel();
        // A complete line from the item master keeps the grid from being the reason for the
        // refusal. The code is typed in small letters and still finds AB01.
        QVERIFY(grid->setData(grid->index(0, 0), QStringLiteral("ab01")));
        if (missing == QLatin1String("currency"))
            editor.cboCurrency->setCurrentIndex(-1);
        else if (missing == QLatin1String("customer"))
            editor.cboCustomer->setCurrentIndex(-1);
        // Both save buttons are tried on the same window. This works because a refused save
        // changes nothing: the second one finds the form exactly as the first one did. The
        // recorder is emptied in between, so that each save has to give one message of its own.
        for (const auto save : {&DocumentEditorDlg::onClickBtnSave, &DocumentEditorDlg::onClickBtnSaveToContinue}) {
            messages.messages.clear();
            (editor.*save)();
            QCOMPARE(messages.messages.size(), 1);
            // A refusal of the input, not a failure: the warning its title announces.
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Warning);
            QCOMPARE(messages.messages.first().title, QStringLiteral("Invalid input data"));
            QVERIFY2(messages.contains(said), qPrintable(messages.all()));
        }
        QVERIFY(!editor.isReadOnly());
        QCOMPARE(Docs::count(), 0);
    }

    // A currency is named once: its symbol and code, or its code alone where the symbol is the
    // code; a line names it beside its price by its symbol, in the grid and in the line editor.
    void currencyNamedOnce_data()
    {
        // The symbol is what a line carries, and the code is what the currency is looked up by.
        // When the two are the same text, as with USD, the box must not show "USD (USD)".
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown"); // in the box and beside the rate's amount
        QTest::addColumn<QString>("caption");
        QTest::newRow("euro by its sign") << "€"
                                          << "EUR"
                                          << "€ (EUR)"
                                          << "Net prise (€)";
        QTest::newRow("symbol the code") << "USD"
                                         << "USD"
                                         << "USD"
                                         << "Net prise (USD)";
        QTest::newRow("home currency") << "Ft"
                                       << "HUF"
                                       << "Ft (HUF)"
                                       << "Net prise (Ft)";
    }
    void currencyNamedOnce()
    {
        QFETCH(QString, symbol);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QFETCH(QString, caption);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        // The test stores only the dollar itself, and finds it in the box by the id it gets back.
        // For the euro and the forint the 0 means that the box is searched for the text the row
        // expects.
        const int currency = code == QLatin1String("USD") ? EditorFixture::currency(symbol, code) : 0;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Átutalás"), 8, 1005);
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        startInvoice(editor, customer);
        editor.cboCurrency->setCurrentIndex(currency > 0 ? editor.cboCurrency->findData(currency)
                                                         : editor.cboCurrency->findText(shown));
        QCOMPARE(editor.cboCurrency->currentText(), shown);
        QCOMPARE(editor.lbDefCurrency->text(), QStringLiteral("Ft (HUF)"));
        QCOMPARE(editor.lbSelCurrency->text(), shown);
        // The grid's starting line, and a line the editor is opened for.
        QCOMPARE(editor.currentDocument().items().first().currency(), symbol);
        QString opened;
        // Stands in for the line editor's dialog. It builds the model that names the fields of a
        // line, reads the caption of the price from it, and returns false as a cancelled dialog
        // does, so the document stays as it was.
        editor.setLineEditor([&opened](TB::DocumentItem& line, bool, QWidget*) {
            opened = TB::DocumentItemTableModel(&line, nullptr)
                         .headerData(TB::DocumentItemTableModel::NetPrice, Qt::Vertical)
                         .toString();
            return false;
        });
        editor.onClickBtnNewItem();
        QCOMPARE(opened, caption);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
    }

    // The numbers of the document's head as the user types them key by key: a decimal comma or
    // point, more decimals than kept, what is no number, a number too large, a minus sign. The
    // field holds the number typed (the exchange rate reaches the lines); a text that is no
    // number stays as typed, marked with the sentence beside it, no new line takes the discount
    // or rate it replaced, and the save refuses, naming the field.
    void headNumbersKeptOrRefused_data()
    {
        // One row is one text typed into one field. An empty refusal means that the number is
        // taken, and only then is the last column compared with the field; the other rows are
        // about the refused text and its sentence.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("paste");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<double>("held");
        const QString discountWhy =
            QStringLiteral(" The tax authority's invoice data takes a discount below 100 % with at most two decimals.");
        const QString rateWhy =
            QStringLiteral(" The tax authority's invoice data takes an exchange rate with at most six decimals.");
        const QString discountDigits = QStringLiteral("Preference: only digits and one decimal comma or point can be typed.");
        // Each amount of the rate is named in its refusals.
        const QString home = QStringLiteral("Exchange rate, home currency");
        const QString foreign = QStringLiteral("Exchange rate, document's currency");
        const QString rateDigits = home + QStringLiteral(": only digits and one decimal comma or point can be typed.");
        QTest::newRow("discount, comma") << "edPreference"
                                         << "7,5" << false << "" << 7.5;
        QTest::newRow("discount, point") << "edPreference"
                                         << "7.5" << false << "" << 7.5;
        // Two decimals are the limit for a discount and 1,125 has three. The number is refused and
        // not rounded to 1,13, so the user decides what it should be.
        QTest::newRow("discount, third decimal")
            << "edPreference"
            << "1,125" << false << "Preference: at most 2 decimals can be typed." + discountWhy << 0.0;
        QTest::newRow("discount, garbage pasted") << "edPreference"
                                                  << "abc" << true << discountDigits << 0.0;
        QTest::newRow("discount, exponent") << "edPreference"
                                            << "1e5" << false << discountDigits << 0.0;
        // The limit is below 100, so with two decimals 99,99 is the largest discount. Both 100 and
        // 150 get the sentence that names it.
        QTest::newRow("discount, 100") << "edPreference"
                                       << "100" << false << "Preference: at most 99,99 can be typed." + discountWhy << 0.0;
        QTest::newRow("discount, 150") << "edPreference"
                                       << "150" << false << "Preference: at most 99,99 can be typed." + discountWhy << 0.0;
        QTest::newRow("discount, negative") << "edPreference"
                                            << "-5" << false << "Preference: negative numbers cannot be typed." << 0.0;
        QTest::newRow("discount, comma alone") << "edPreference"
                                               << "," << false << "Preference: \",\" is not a number." << 0.0;
        QTest::newRow("copies, whole") << "edCopy"
                                       << "3" << false << "" << 3.0;
        QTest::newRow("copies, comma") << "edCopy"
                                       << "1,5" << false << "Copy: only whole numbers can be typed." << 1.0;
        QTest::newRow("copies, point") << "edCopy"
                                       << "2.5" << false << "Copy: only whole numbers can be typed." << 1.0;
        QTest::newRow("copies, too many") << "edCopy"
                                          << "150" << false << "Copy: at most 99 can be typed." << 1.0;
        QTest::newRow("copies, garbage pasted") << "edCopy"
                                                << "abc" << true << "Copy: only digits can be typed." << 1.0;
        QTest::newRow("copies, negative") << "edCopy"
                                          << "-2" << false << "Copy: negative numbers cannot be typed." << 1.0;
        QTest::newRow("rate, comma") << "edRatioDefCur"
                                     << "390,5" << false << "" << 390.5;
        QTest::newRow("rate, point, six decimals") << "edRatioDefCur"
                                                   << "390.123456" << false << "" << 390.123456;
        QTest::newRow("rate, seventh decimal")
            << "edRatioDefCur"
            << "1,1234567" << false << home + ": at most 6 decimals can be typed." + rateWhy << 1.0;
        QTest::newRow("rate, garbage pasted") << "edRatioDefCur"
                                              << "abc" << true << rateDigits << 1.0;
        QTest::newRow("rate, exponent") << "edRatioDefCur"
                                        << "1e308" << false << rateDigits << 1.0;
        QTest::newRow("rate, too large pasted")
            << "edRatioDefCur"
            << "1000000" << true << home + ": at most 999\u00A0999,99 can be typed." + rateWhy << 1.0;
        QTest::newRow("rate, negative") << "edRatioDefCur"
                                        << "-3" << false << home + ": negative numbers cannot be typed." << 1.0;
        // A space between digits is read as grouping, and a group needs three digits. "1 5" could
        // be a slip for 15 or for 1,5, so it is refused. The row uses the second amount of the
        // rate, to see that the sentence names that field.
        QTest::newRow("rate, group of one") << "edRatioSelCur"
                                            << "1 5" << false
                                            << foreign + ": digits can only be grouped by three, as in 1 234 567,5." << 1.0;
    }
    void headNumbersKeptOrRefused()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(bool, paste);
        QFETCH(QString, refusal);
        QFETCH(double, held);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        // Discount and copies start from known values, 0 and 1. Without this the rows would depend
        // on what the settings happened to hold.
        TB::settings.defaultRabat = 0;
        TB::settings.copies = 1;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        // The customer brings its discount and copies: chosen before the typing.
        startInvoice(editor, customer);
        // Looked up as the common base class, because the fields named in the rows are of two
        // kinds: decimal numbers and whole numbers.
        auto* box = editor.findChild<QAbstractSpinBox*>(field);
        QVERIFY(box);
        // The keys are followed by leaving the field, since that is when the text is judged. The
        // result holds both the text left in the field and the sentence shown for it.
        const TypedInto typed = typeInto(box, keys, paste, Then::Leave);
        // Every key of a text that is no number stays where it was typed, and the field says why
        // beside itself.
        if (!refusal.isEmpty())
            QCOMPARE(typed.shown, keys + box->property("suffix").toString());
        QCOMPARE(typed.refusal, refusal);
        if (refusal.isEmpty()) {
            // The discount and the two rate amounts are number boxes. The only other field in the
            // rows is edCopy, a box for whole numbers, which is why the second branch can cast
            // without asking. A new field of another kind needs a branch of its own.
            if (auto* number = qobject_cast<TB::NumberSpinBox*>(box))
                QCOMPARE(number->number(), held);
            else
                QCOMPARE(double(static_cast<TB::WholeSpinBox*>(box)->value()), held);
            // The rate of the amounts is the one new lines take.
            if (field == QLatin1String("edRatioDefCur"))
                QCOMPARE(editor.currentDocument().items().first().exchangeRateDivisor(), held);
            // Rows with a number that was taken end here. The rest is about a refused text, and
            // what it must hold up.
            return;
        }
        QCOMPARE(TB::numberRefusal(box), refusal);
        // A new line takes the head's discount and rate: not a number nobody typed. Nor does the
        // line editor open a line with the rate.
        if (field != QLatin1String("edCopy")) {
            // The request for a new line has to fail with the sentence of the field, and the grid
            // keeps its one line. The copies are left out of this block, as a line does not take
            // them.
            editor.addNewItem();
            QCOMPARE(editor.gridModel()->rowCount(), 1);
            QCOMPARE(messages.all(), refusal);
            bool opened = false;
            editor.setLineEditor([&opened](TB::DocumentItem&, bool, QWidget*) { return opened = true; });
            messages.messages.clear();
            editor.onDoubleClickTableItems(editor.gridModel()->index(0, Model::Name));
            // An existing line has its own discount, so a refused discount in the head does not
            // keep it from being opened. The rate belongs to the whole document, and while either
            // of its amounts is refused the line editor stays closed.
            const bool rate = field != QLatin1String("edPreference");
            QCOMPARE(opened, !rate);
            QCOMPARE(messages.all(), rate ? refusal : QString());
            editor.setLineEditor({});
        }
        messages.messages.clear();
        Model* grid = editor.gridModel();
        // With a complete line in the grid and the customer chosen, the refused field is the only
        // reason left for the save to stop. The text has to be in the field after that too, for
        // the user to correct.
        QVERIFY(grid->setData(grid->index(0, 0), QStringLiteral("ab01")));
        editor.onClickBtnSave();
        QCOMPARE(messages.all(), refusal);
        QCOMPARE(Docs::count(), 0);
        QCOMPARE(box->text(), keys + box->property("suffix").toString());
        QCOMPARE(TB::shownRefusal(box), refusal);
    }

    // A text typed into the head that was not taken is typed work which no value shows: closing
    // the window asks before dropping it.
    void refusedHeadTextAsksBeforeClosing()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.show();
        // An untouched window is no unsaved work, which gives the next two checks their meaning:
        // the refused comma makes it so, and a taken 0 takes it back. The value of the field alone
        // would not show the comma.
        QVERIFY(!editor.hasUnsavedWork());
        typeInto(editor.edPreference, QStringLiteral(","), false, Then::Leave);
        QVERIFY(editor.hasUnsavedWork());
        typeInto(editor.edPreference, QStringLiteral("0"), false, Then::Leave);
        QVERIFY(!editor.hasUnsavedWork());
    }

    // Every editable column of the grid typed as the user types into it: the cell's editor opened
    // by making it current, the keys typed into it and Return. A cell stores what is typed, or
    // holds the text marked and says why under the grid, naming the line and what to set first;
    // the save then refuses it. With no net unit price yet, the unit price typed is the price.
    void gridColumnsTakeOrSayWhy_data()
    {
        // Cells are prepared as "column=keys", with the column as a number. By the rows of this
        // class 0 is the item code, 1 the customs code, 2 the name, 3 the amount, 4 the unit
        // price, 5 the discount, 6 the net unit price, 7 the VAT rate and 8 the total. "6=1000"
        // types 1000 as the net unit price.
        QTest::addColumn<QStringList>("before"); // column=keys typed first, each taken
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");   // the cell's text after Return
        QTest::addColumn<QString>("refusal"); // under the grid, without "Line 1: "
        QTest::addColumn<QString>("line");    // quantity|net unit price|discount of the line after
        const QString unitPriceWhy =
            QStringLiteral("Unit price: at most the line's Net item price (1\u00A0000,00) can be typed, as Unit price is the "
                           "price after the line's discount. For a higher price, raise Net item price first.");
        QTest::newRow("customs code") << QStringList() << int(Model::CustomsCode) << "9403"
                                      << "9403"
                                      << ""
                                      << "1|0|0";
        QTest::newRow("name") << QStringList() << int(Model::Name) << "Gyertya"
                              << "Gyertya"
                              << ""
                              << "1|0|0";
        // The expected text ends in a space because the cell goes on after the number. Only the
        // beginning is compared, so the space proves that the number ends after two decimals.
        QTest::newRow("amount") << QStringList() << int(Model::Amount) << "2,5"
                                << "2,50 "
                                << ""
                                << "2.5|0|0";
        QTest::newRow("amount, exponent") << QStringList() << int(Model::Amount) << "1e5"
                                          << "1e5"
                                          << "Amount: only digits and one decimal comma or point can be typed."
                                          << "1|0|0";
        QTest::newRow("amount, 0") << QStringList() << int(Model::Amount) << "0"
                                   << "0"
                                   << "Amount: 0 cannot be taken."
                                   << "1|0|0";
        QTest::newRow("unit price without a net unit price") << QStringList() << int(Model::UnitPrice) << "1000"
                                                             << "1\u00A0000,00"
                                                             << ""
                                                             << "1|1000|0";
        // The unit price is the price after the discount, so typing it changes the discount and
        // leaves the net unit price alone: 800 out of 1000 is 20 % less. The line then holds 1,
        // 1000 and 20.
        QTest::newRow("unit price below the net unit price") << QStringList{"6=1000"} << int(Model::UnitPrice) << "800"
                                                             << "800,00"
                                                             << ""
                                                             << "1|1000|20";
        QTest::newRow("unit price above the net unit price") << QStringList{"6=1000"} << int(Model::UnitPrice) << "2000"
                                                             << "2000" << unitPriceWhy << "1|1000|0";
        // Getting from 1000 to 333,33 takes a discount of 66,667 %, which has three decimals. With
        // 66,67 % the price would be 333,30, so the number is refused and not changed behind the
        // user's back.
        QTest::newRow("unit price of no two-decimal discount")
            << QStringList{"6=1000"} << int(Model::UnitPrice) << "333,33"
            << "333,33"
            << "Unit price: 333,33 cannot be reached from the line's Net item price (1\u00A0000,00) with a discount of at most "
               "two decimals. Type the discount into Preference instead."
            << "1|1000|0";
        QTest::newRow("discount") << QStringList{"6=1000"} << int(Model::Preference) << "12,5"
                                  << "12,5 %"
                                  << ""
                                  << "1|1000|12.5";
        QTest::newRow("discount, lone comma") << QStringList{"6=1000"} << int(Model::Preference) << ","
                                              << ","
                                              << "Preference: \",\" is not a number."
                                              << "1|1000|0";
        QTest::newRow("discount, 150") << QStringList{"6=1000"} << int(Model::Preference) << "150"
                                       << "150"
                                       << "Preference: at most 99,99 can be typed. The tax authority's invoice data takes a "
                                          "discount below 100 % with at most two decimals."
                                       << "1|1000|0";
        QTest::newRow("net unit price") << QStringList() << int(Model::NetItemPrice) << "1 234,5"
                                        << "1\u00A0234,50"
                                        << ""
                                        << "1|1234.5|0";
        QTest::newRow("net unit price, minus") << QStringList() << int(Model::NetItemPrice) << "-5"
                                               << "-5"
                                               << "Net item price: negative numbers cannot be typed."
                                               << "1|0|0";
        // The total is worked backwards to the net unit price: 200 for a quantity of 4 is 50 each,
        // and with the discount of 50 % that takes a price of 100. Quantity and discount stay as
        // they were typed.
        QTest::newRow("total") << QStringList{"3=4", "5=50"} << int(Model::ItemTotal) << "200"
                               << "200,00"
                               << ""
                               << "4|100|50";
        QTest::newRow("total, third decimal") << QStringList{"3=4"} << int(Model::ItemTotal) << "200,555"
                                              << "200,555"
                                              << "Item total: at most 2 decimals can be typed. The tax authority's invoice "
                                                 "data takes no more."
                                              << "4|0|0";
        // The price would need 14 decimals: the total is not taken as the 999 999 999 999,00 that a
        // price of ten decimals gives.
        QTest::newRow("total, beyond a price of ten decimals")
            << QStringList{"3=999999999999"} << int(Model::ItemTotal) << "999999999999,99"
            << "999999999999,99"
            << "Item total: 999999999999,99 cannot be reached with the line's Amount (999\u00A0999\u00A0999\u00A0999,00) and a "
               "unit price of at most ten decimals. Type the unit price into Net item price instead."
            << "999999999999|0|0";
        // A quantity of 999 999 999 999 is allowed in itself, as the row before shows. At a price
        // of 2 the line would come to 1 999 999 999 998, more than the largest amount, so the
        // quantity is refused and stays at 1.
        QTest::newRow("quantity, line beyond the largest")
            << QStringList{"6=2"} << int(Model::Amount) << "999999999999"
            << "999999999999"
            << "Amount: the line's amounts would go beyond 999\u00A0999\u00A0999\u00A0999,99, the most the tax authority's "
               "invoice data takes."
            << "1|2|0";
    }
    void gridColumnsTakeOrSayWhy()
    {
        QFETCH(QStringList, before);
        QFETCH(int, column);
        QFETCH(QString, keys);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        TB::settings.defaultRabat = 0;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        startInvoice(editor, customer);
        TB::DocumentItemListTableView* view = editor.tableItems;
        Model* grid = editor.gridModel();
        // Types into the cell as a user does: the cell made current opens its editor.
        const auto typeCell = [&](int at, const QString& typed) {
            // The prepared cells and the tested one are all in row 0, the grid's starting line.
            const QModelIndex cell = grid->index(0, at);
            // The editor the grid opened on its own after the last cell is left with Escape.
            if (QWidget* open = view->indexWidget(view->currentIndex()))
                QTest::keyClick(open, Qt::Key_Escape);
            // Making a cell current opens its editor, but making the current cell current again
            // does nothing. That happens when the grid has already moved on to the wanted cell by
            // itself, so the editor is opened by hand when there is none.
            view->setCurrentIndex(cell);
            if (!view->indexWidget(cell))
                view->edit(cell);
            QWidget* cellEditor = view->indexWidget(cell);
            // A failing check inside the lambda leaves only the lambda. The failure is recorded,
            // and the test goes on with the statement after the call.
            QVERIFY2(cellEditor, qPrintable(QString::number(at)));
            QTest::keyClicks(cellEditor, typed);
            QTest::keyClick(cellEditor, Qt::Key_Return);
            // The delegate writes the cell when the Return has been handled.
            QCoreApplication::processEvents();
        };
        for (const QString& step : before) {
            typeCell(step.section(QLatin1Char('='), 0, 0).toInt(), step.section(QLatin1Char('='), 1));
            // Each prepared cell has to be taken without a refusal. Otherwise the tested cell
            // would start from other figures than the row says.
            QCOMPARE(grid->refusal(), QString());
        }
        typeCell(column, keys);
        QFETCH(QString, shown);
        QFETCH(QString, refusal);
        QFETCH(QString, line);
        const QModelIndex cell = grid->index(0, column);
        QVERIFY2(grid->data(cell).toString().startsWith(shown), qPrintable(grid->data(cell).toString()));
        const QString said = refusal.isEmpty() ? QString() : QStringLiteral("Line 1: ") + refusal;
        QCOMPARE(grid->refusal(), said);
        QCOMPARE(TB::shownRefusal(view), said);
        // The background is how a refused cell is marked. It must be set for a refused text and
        // unset for a taken one, so a mark that is left behind fails as well.
        QCOMPARE(grid->data(cell, Qt::BackgroundRole).isValid(), !refusal.isEmpty());
        const TB::DocumentItem& item = editor.currentDocument().items().first();
        // Fifteen digits are enough to write 999999999999 in full, where the usual six would give
        // 1e+12. They are also few enough that 12.5 or 1234.5 comes out without the tail of its
        // binary form.
        const auto figure = [](double value) { return QString::number(value, 'g', 15); };
        QCOMPARE(
            QStringList({figure(item.quantity()), figure(item.price()), figure(item.discountPercent())}).join(QLatin1Char('|')),
            line);
        QCOMPARE(messages.all(), QString());
        if (refusal.isEmpty())
            return;
        // The save names the line and the field, and stores nothing.
        QVERIFY(grid->setData(grid->index(0, Model::Name), QStringLiteral("Gyertya")));
        // The line was given a name first, so the missing name cannot be what stops the save. The
        // sentence has to be the same one that stands under the grid.
        editor.onClickBtnSave();
        QCOMPARE(messages.all(), said);
        QCOMPARE(Docs::count(), 0);
    }

    // The item code typed into the grid fills the line from the item master, or says that no item
    // has it (and the line starts again).
    void gridItemCodeTyped_data()
    {
        // The two rows differ in whether the item master knows the code. The line's figures show
        // the outcome: filled with name and price, or left at quantity 1 and price 0 with no name.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("line"); // name|quantity|net unit price
        QTest::newRow("known") << "ab01"
                               << ""
                               << "Gyertya|1|1000";
        QTest::newRow("unknown") << "zz99"
                                 << "No item has the storage code ZZ99. The line keeps what was typed into it: type the "
                                    "code of an item, or fill in the line's name, unit and price."
                                 << "|1|0";
    }
    void gridItemCodeTyped()
    {
        QFETCH(QString, keys);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.show();
        TB::DocumentItemListTableView* view = editor.tableItems;
        Model* grid = editor.gridModel();
        const QModelIndex cell = grid->index(0, Model::ItemCode);
        view->setCurrentIndex(cell);
        if (!view->indexWidget(cell))
            view->edit(cell);
        QWidget* cellEditor = view->indexWidget(cell);
        QVERIFY(cellEditor);
        // The code is typed in small letters and the warning for an unknown one names it in
        // capitals, ZZ99. Tab leaves the cell, and the events are run so that the code has reached
        // the line before anything is compared.
        QTest::keyClicks(cellEditor, keys);
        QTest::keyClick(cellEditor, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QFETCH(QString, message);
        QFETCH(QString, line);
        QCOMPARE(messages.all(), message);
        const TB::DocumentItem& item = editor.currentDocument().items().first();
        QCOMPARE(
            QStringList({item.getName(), QString::number(item.quantity()), QString::number(item.price())}).join(QLatin1Char('|')),
            line);
        // An unknown code is told in a message and is not a refused cell, so nothing may stand
        // under the grid in either row.
        QCOMPARE(grid->refusal(), QString());
    }

    // A number typed into the grid that the cell did not take stops the save, naming the line,
    // until the cell is typed again: the line is not saved with the number the user typed over.
    void refusedCellStopsTheSave()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        MessageRecorder messages;
        // One answer for two saves. The first save has to stop before it asks anything, as the
        // count of one message shows, so the Yes is still there when the second save asks about
        // closing the document.
        messages.answers << TB::Button::Yes;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        startInvoice(editor, customer);
        Model* grid = editor.gridModel();
        QVERIFY(grid->setData(grid->index(0, 0), QStringLiteral("ab01")));
        const auto typeAmount = [&](const QString& keys) {
            const QModelIndex amount = grid->index(0, Model::Amount);
            editor.tableItems->setCurrentIndex(amount);
            QWidget* cell = editor.tableItems->indexWidget(amount);
            QVERIFY(cell);
            typeInto(cell, keys);
            // Leaving the cell closes its editor.
            editor.tableItems->setCurrentIndex(grid->index(0, Model::Name));
        };
        typeAmount(QStringLiteral(","));
        // The comma alone is no number, so the line still has the quantity 1 it started with. That
        // is the number the save would have stored had it not looked at the text in the cell.
        QCOMPARE(editor.currentDocument().items().first().quantity(), 1.0);
        editor.onClickBtnSave();
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().text, QStringLiteral("Line 1: Amount: \",\" is not a number."));
        QCOMPARE(Docs::count(), 0);
        // A point works as a decimal sign just as a comma does. Taking the new number has to clear
        // the refusal of the old text, or the second save would stop as well. The stored row is
        // read back to see that 1.5 was saved.
        typeAmount(QStringLiteral("1.5"));
        QCOMPARE(editor.currentDocument().items().first().quantity(), 1.5);
        editor.onClickBtnSave();
        QVERIFY2(messages.messages.last().title == QStringLiteral("Success"), qPrintable(messages.all()));
        QCOMPARE(Docs::count(), 1);
        QCOMPARE(Docs::value(QStringLiteral("SELECT FMENNY FROM TBIZONYLATTETEL")).toDouble(), 1.5);
    }

    // Two cells holding a text that was not taken: each says why under the grid and at the save,
    // naming its line, not only the first.
    void everyRefusedCellSaid()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        startInvoice(editor, customer);
        Model* grid = editor.gridModel();
        QVERIFY(grid->setData(grid->index(0, 0), QStringLiteral("ab01")));
        editor.addNewItem();
        QVERIFY(grid->setData(grid->index(1, 0), QStringLiteral("ab01")));
        QVERIFY(!grid->setData(grid->index(1, Model::Preference), QStringLiteral("150")));
        QVERIFY(!grid->setData(grid->index(0, Model::Amount), QStringLiteral("1e5")));
        const QString said =
            QStringLiteral("Line 1: Amount: only digits and one decimal comma or point can be typed.\n"
                           "Line 2: Preference: at most 99,99 can be typed. The tax authority's invoice data takes a discount "
                           "below 100 % with at most two decimals.");
        QCOMPARE(grid->refusal(), said);
        // The same text is expected in three places: from the model, under the grid and in the
        // message of the save. A sentence added in only one of them fails here.
        QCOMPARE(TB::shownRefusal(editor.tableItems), said);
        editor.onClickBtnSave();
        QCOMPARE(messages.all(), said);
        QCOMPARE(Docs::count(), 0);
    }

    // A new invoice of a whole-forint format shows its totals as they will be printed, before its
    // save too.
    void unsavedTotalsAsPrinted()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        QVERIFY(EditorFixture::article(QStringLiteral("AB02"), QStringLiteral("Kanóc"), 999.7));
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.cboPaymentMethod->setCurrentIndex(0);
        editor.cboDocFormat->setCurrentIndex(editor.cboDocFormat->findData(1005));
        Model* grid = editor.gridModel();
        // A price of 999,70 rounds to 1000 in a format of whole forints. The tax is 27 % of that,
        // 270, and the total 1270. Unrounded, the window would show 999,70 and 269,92, which is
        // not what the paper says.
        QVERIFY(grid->setData(grid->index(0, 0), QStringLiteral("ab02")));
        QCOMPARE(editor.edNetPrise->text(), QStringLiteral("1\u00A0000,00"));
        QCOMPARE(editor.edVatValue->text(), QStringLiteral("270,00"));
        QCOMPARE(editor.edTotal->text(), QStringLiteral("1\u00A0270,00"));
    }

    // From an empty window to a saved, issued invoice; reopened it is read-only.
    void issueAnInvoice_data() { addDriverRows(); }
    // Runs once for each database driver. The first window is closed at the end of its block, so
    // that what the second one shows has to come from the database.
    void issueAnInvoice()
    {
        QFETCH(QString, driver);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        int id = 0;
        {
            DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
            editor.taxpayerCheck = acceptingTaxpayerCheck();
            editor.cboPaymentMethod->setCurrentIndex(0);
            editor.cboCustomer->setCurrentIndex(editor.cboCustomer->findData(customer));
            Model* grid = editor.gridModel();
            QVERIFY(grid->setData(grid->index(0, 0), QStringLiteral("ab01")));
            // The quantity is set as a number here and not as typed text. Three candles at 1000
            // are 3000 net, and with 27 % tax 3810, which the reopened invoice has to show again.
            QVERIFY(grid->setData(grid->index(0, 3), 3.0));
            QCOMPARE(editor.edNetPrise->text(), QStringLiteral("3\u00A0000,00"));
            QCOMPARE(editor.edTotal->text(), QStringLiteral("3\u00A0810,00"));
            editor.onClickBtnSave();
            QVERIFY2(messages.contains(QStringLiteral("Do you really want to close the document?")), qPrintable(messages.all()));
            QVERIFY2(messages.messages.last().title == QStringLiteral("Success"), qPrintable(messages.all()));
            // The number is the first of the year 2024, so the database must hold no earlier
            // invoice. The message about the success carries it as its whole text.
            QCOMPARE(messages.messages.last().text, QStringLiteral("SZ 2024/00001"));
            QVERIFY(editor.isReadOnly());
            QVERIFY(!editor.btnSave->isEnabled());
            // The saved invoice is still looked at and printed.
            QVERIFY(editor.btnPreview->isEnabled());
            QVERIFY(editor.btnPrint->isEnabled());
            // Kept outside the block, since the window and its document are gone when the invoice
            // is read again.
            id = editor.currentDocument().getId();
            QCOMPARE(editor.currentDocument().state(), int(Document::Payed));
            QCOMPARE(editor.currentDocument().customer().name, QStringLiteral("Alfa Kft."));
            QCOMPARE(editor.currentDocument().seller().bankAccount, QStringLiteral("11111111-22222222-33333333"));
        }
        QCOMPARE(Docs::value(QStringLiteral("SELECT FSZSZAM FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {id}).toInt(), 1);

        DocumentEditorDlg reopened(Document::Invoice, Document::Normal, nullptr);
        // A window is always built for a new document and then loads the stored one over it. This
        // is why the title, the buttons and the grid are all checked again: each of them has to
        // give up its starting state.
        QVERIFY2(reopened.loadDocument(id, false, Document::Invoice), qPrintable(reopened.lastError()));
        QCOMPARE(reopened.windowTitle(), QStringLiteral("Document Editor - Invoice - SZ 2024/00001"));
        QVERIFY(reopened.isReadOnly());
        QVERIFY(!reopened.btnSave->isEnabled());
        QVERIFY(!reopened.btnSaveToContinue->isEnabled());
        QVERIFY(reopened.btnPrint->isEnabled());
        QCOMPARE(reopened.cboCustomer->currentData().toInt(), customer);
        QCOMPARE(reopened.gridModel()->rowCount(), 1);
        QCOMPARE(reopened.edTotal->text(), QStringLiteral("3\u00A0810,00"));
        QString error;
        // Called directly, past the disabled buttons. The document itself has to refuse to be
        // saved again and say why, so the protection of an issued invoice does not hang on a
        // button.
        QVERIFY(!reopened.saveDocument(false, error));
        QVERIFY(!error.isEmpty());
    }

    // Another workstation stored new company data while this window was open: the invoice is
    // issued with them (its stored header, its invoice data and its PDF), and the next editor
    // offers the new bank account.
    void sellerChangedElsewhere_data() { addDriverRows(); }
    // The window is open before the other workstation stores its data, and that order is the point
    // of the test. Everything the window read when it was built is outdated by the time of the
    // save.
    void sellerChangedElsewhere()
    {
        QFETCH(QString, driver);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        QTemporaryDir files;
        // The invoice data and the PDF are written into a temporary folder when the invoice is
        // issued. The setting is stored in the database too, before the other workstation stores
        // its own version of the settings.
        TB::settings.setDocumentAutoSaveDir(files.path());
        TB::settings.setDocumentAutoSaveEnabled(true);
        QVERIFY(storeSettings(TB::settings));
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;

        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.taxpayerCheck = acceptingTaxpayerCheck();
        // Confirms that the window really starts with the old account. Without this, the new
        // account after the save could have been there from the beginning.
        QCOMPARE(editor.cboBankAccount->currentText(), QStringLiteral("11111111-22222222-33333333"));
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        TB::Settings elsewhere = Docs::movedToSzeged();
        // Stored over the other workstation's own connection and from a separate settings object.
        // TB::settings in this process still holds the old company, so the save has to read the
        // new data from the database.
        QVERIFY(storeSettings(elsewhere, other.db()));

        editor.cboPaymentMethod->setCurrentIndex(0);
        editor.cboCustomer->setCurrentIndex(editor.cboCustomer->findData(customer));
        Model* grid = editor.gridModel();
        QVERIFY(grid->setData(grid->index(0, 0), QStringLiteral("ab01")));
        QVERIFY(grid->setData(grid->index(0, 3), 2.0));
        editor.onClickBtnSave();
        QVERIFY2(messages.messages.last().title == QStringLiteral("Success"), qPrintable(messages.all()));
        // The saved window names the account the invoice was issued with, not the one it offered.
        QCOMPARE(editor.cboBankAccount->currentText(), QStringLiteral("22222222-33333333-44444444"));
        const int id = editor.currentDocument().getId();
        // Docs::rows() gives a row as one text with its columns joined by a bar. Exactly one row
        // is expected, with all five seller fields from the new data.
        QCOMPARE(Docs::rows(QStringLiteral("SELECT FCEGNEV, FCEGIRSZ, FCEGTELEP, FCEGADOSZAM, FCEGBANKSZLA FROM TBIZONYLATFEJ "
                                           "WHERE FAZONOSITO = ?"),
                            {id}),
                 QStringList{QStringLiteral("Szegedi Gyertya Kft.|6720|Szeged|87654320-2-06|22222222-33333333-44444444")});
        // The file name follows from the invoice number SZ 2024/00001: the space and the slash
        // become underscores, and _01 stands for the first copy. The PDF has the same name with
        // its own ending.
        QFile data(files.filePath(QStringLiteral("SZ_2024_00001_01.xml")));
        QVERIFY(data.open(QIODevice::ReadOnly));
        const QString xml = QString::fromUtf8(data.readAll());
        for (const QString& part : Docs::movedSellerInData())
            QVERIFY2(xml.contains(part), qPrintable(part));
        // It is not enough that the new seller appears: the old name must be gone from the data,
        // and from the PDF below as well. A header put together from both sellers would pass the
        // checks above.
        QVERIFY(!xml.contains(QStringLiteral("Faggyú")));
        // Text taken out of a PDF comes with line breaks and runs of spaces that depend on the
        // layout. They are reduced to single spaces, so that a name can be found as it is written.
        const QString pdf = PdfTools::text(files.filePath(QStringLiteral("SZ_2024_00001_01.pdf"))).simplified();
        for (const char* part : {"Szegedi Gyertya Kft.", "6720", "Szeged", "87654320-2-06", "22222222-33333333-44444444"})
            QVERIFY2(pdf.contains(QString::fromUtf8(part)), qPrintable(QString::fromUtf8(part) + QStringLiteral(" in ") + pdf));
        QVERIFY2(!pdf.contains(QStringLiteral("Faggyú")), qPrintable(pdf));

        DocumentEditorDlg next(Document::Invoice, Document::Normal, nullptr);
        QCOMPARE(next.cboBankAccount->currentText(), QStringLiteral("22222222-33333333-44444444"));
    }

    // While the save writes to the database the window shows that it waits (the wait cursor,
    // its buttons disabled) instead of looking frozen, and is itself again afterwards.
    void saveShowsTheWait()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.taxpayerCheck = acceptingTaxpayerCheck();
        editor.cboPaymentMethod->setCurrentIndex(0);
        editor.cboCustomer->setCurrentIndex(editor.cboCustomer->findData(customer));
        QVERIFY(editor.gridModel()->setData(editor.gridModel()->index(0, 0), QStringLiteral("ab01")));
        // The save stamps its rows with the clock inside its transaction: what shows meanwhile.
        int readsInTransaction = 0;
        int waitingReads = 0;
        // The clock in use is kept and called by the watching one, so the save still gets the time
        // it would have had and its rows are stamped as usual.
        const std::function<QDateTime()> clock = TB::seam(&TB::Seams::clock);
        // The watching clock refers to the window and both counters, so it is declared after them.
        // It is then destroyed first, and the old clock is back before they go.
        ScopedSeam<std::function<QDateTime()>> watching(&TB::Seams::clock, [&]() {
            // Only reads during the transaction count, as that is when the database is written.
            // The clock may be read earlier too, for instance before the question is answered,
            // when no wait is to be shown.
            if (TB::mainDbConnection.inTransaction()) {
                ++readsInTransaction;
                const QCursor* cursor = QApplication::overrideCursor();
                waitingReads += cursor && cursor->shape() == Qt::WaitCursor && !editor.btnSave->isEnabled() ? 1 : 0;
            }
            return clock();
        });
        editor.onClickBtnSave();
        QVERIFY2(messages.messages.last().title == QStringLiteral("Success"), qPrintable(messages.all()));
        // Needed for the next comparison to mean anything: with no read in the transaction both
        // counters would be 0 and equal.
        QVERIFY(readsInTransaction > 0);
        QCOMPARE(waitingReads, readsInTransaction);
        // Override cursors are kept on a stack in Qt, so each one set has to be restored. A single
        // one left over would keep the whole program under the wait cursor.
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(editor.btnPrint->isEnabled());
    }

    // A line accepted in the line editor replaces the empty starting line; a cancelled one
    // changes nothing.
    void newItemThroughTheLineEditor()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        // Without typing into the grid, the line editor is where lines come from: no empty line.
        TB::settings.setDocumentEditorTableViewEditable(false);
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        QCOMPARE(editor.gridModel()->rowCount(), 0);
        QVERIFY(!editor.gridModel()->isEditable());
        editor.edPreference->setValue(5);
        bool accept = false;
        // The line is filled in whether or not it is accepted. In the cancelled round this shows
        // that work done in the dialog is dropped with it. A call for an existing line is declined
        // at once, since this test is about new ones.
        editor.setLineEditor([&](TB::DocumentItem& line, bool isNew, QWidget*) {
            if (!isNew)
                return false;
            line.setName(QStringLiteral("Gyertya"));
            line.setItemCode(QStringLiteral("AB01"));
            line.setPrice(100);
            line.setVat(TB::Vat(Docs::standardRateId(), QStringLiteral("27%"), 0, 27));
            return accept;
        });
        editor.onClickBtnNewItem();
        QCOMPARE(editor.gridModel()->rowCount(), 0);
        accept = true;
        editor.onClickBtnNewItem();
        QCOMPARE(editor.gridModel()->rowCount(), 1);
        const TB::DocumentItem& line = editor.currentDocument().items().first();
        QCOMPARE(line.getName(), QStringLiteral("Gyertya"));
        QCOMPARE(line.quantity(), 1.0);
        QCOMPARE(line.discountPercent(), 5.0);
        // A price of 100 less the 5 % taken from the head.
        QCOMPARE(editor.edNetPrise->text(), QStringLiteral("95,00"));
        editor.onClickBtnNewItem();
        // The first line now holds an item, so the next one is added after it and does not take
        // its place.
        QCOMPARE(editor.gridModel()->rowCount(), 2);
    }

    // "New item..." puts the line of the line editor in place of the grid's starting line only
    // while nothing was typed into it; a line holding anything typed stays (a text not taken,
    // with its sentence, too). The save drops an untouched line without a name and keeps one
    // typed into, which it refuses until it has a name.
    void typedLinesStay_data()
    {
        // The column and the text typed into the starting line; -1 stands for typing nothing. An
        // empty third column means that the line has to disappear, both for the line editor's line
        // and at the save.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");  // the starting line's cell afterwards; empty: it went
        QTest::addColumn<QString>("atSave"); // the title of the save's last message
        // The title of the save's message tells two refusals apart. A line without a name gets
        // this one, while a cell holding a text that was not taken is stopped under "Invalid input
        // data".
        const QString marked = QStringLiteral("Validation error");
        QTest::newRow("nothing typed") << -1 << QString() << QString() << "Success";
        QTest::newRow("amount") << int(Model::Amount) << "4"
                                << "4,00 " << marked;
        QTest::newRow("net unit price") << int(Model::NetItemPrice) << "9,393"
                                        << "9,393" << marked;
        QTest::newRow("discount") << int(Model::Preference) << "10,1"
                                  << "10,1 %" << marked;
        QTest::newRow("customs code") << int(Model::CustomsCode) << "9403"
                                      << "9403" << marked;
        QTest::newRow("unit price not taken") << int(Model::UnitPrice) << "12a"
                                              << "12a"
                                              << "Invalid input data";
        // The code names no item, but it was typed, so the line counts as work and stays. The save
        // then misses the name, as it does for the other taken values.
        QTest::newRow("unknown item code") << int(Model::ItemCode) << "zz99"
                                           << "ZZ99" << marked;
    }
    void typedLinesStay()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        TB::settings.defaultRabat = 0;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        MessageRecorder messages;
        const bool kept = !shown.isEmpty();
        // Used on both windows of the test. The result of setData() is not checked, because one
        // row types a text that is refused. The messages are cleared at the end, since an unknown
        // code gives a warning that does not belong to what follows.
        const auto startingLine = [&](DocumentEditorDlg& editor) {
            Model* grid = editor.gridModel();
            if (column >= 0)
                grid->setData(grid->index(0, column), typed);
            if (kept)
                QVERIFY2(grid->data(grid->index(0, column)).toString().startsWith(shown),
                         qPrintable(grid->data(grid->index(0, column)).toString()));
            messages.messages.clear();
        };
        {
            DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
            startingLine(editor);
            editor.setLineEditor([](TB::DocumentItem& line, bool, QWidget*) {
                line.setName(QStringLiteral("Kiszállás"));
                line.setItemCode(QStringLiteral("KI1"));
                line.setPrice(5000);
                return true;
            });
            editor.onClickBtnNewItem();
            Model* grid = editor.gridModel();
            // The line from the line editor is the last one either way. It stands alone when the
            // starting line was untouched and comes second after a line that was kept.
            QCOMPARE(grid->rowCount(), kept ? 2 : 1);
            QCOMPARE(grid->data(grid->index(grid->rowCount() - 1, Model::Name)).toString(), QStringLiteral("Kiszállás"));
            if (kept)
                QVERIFY(grid->data(grid->index(0, column)).toString().startsWith(shown));
            QCOMPARE(messages.all(), QString());
        }
        // The save: a named line first, the starting line after it.
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        startInvoice(editor, customer);
        Model* grid = editor.gridModel();
        // Adds a second line and fills that one, leaving the first as it was. The save therefore
        // finds a line to store even when it drops the starting line; otherwise an invoice without
        // lines could be what it refuses.
        editor.addNewItem();
        QVERIFY(grid->setData(grid->index(1, Model::Name), QStringLiteral("Gyertya")));
        QVERIFY(grid->setData(grid->index(1, Model::NetItemPrice), QStringLiteral("100")));
        startingLine(editor);
        messages.answers << TB::Button::Yes;
        editor.onClickBtnSave();
        // The save takes the untouched line out of the grid as well, not only out of what it
        // stores. With a line that was typed into it stores nothing, and both lines stay for the
        // user to finish.
        QCOMPARE(grid->rowCount(), kept ? 2 : 1);
        QCOMPARE(Docs::count(), kept ? 0 : 1);
        QFETCH(QString, atSave);
        QCOMPARE(messages.messages.last().title, atSave);
    }

    // A code that names no item, typed into a line holding typed work or an item's line, keeps
    // the line as it was, with the code as typed, and says so; a known code fills the line.
    void codeTypedIntoALine_data()
    {
        // Tells how the line got its content: from an item, or from a name and a price typed by
        // hand. An unknown code has to leave either of them alone.
        QTest::addColumn<bool>("fromItem"); // the line was filled from an item first
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("said"); // a fragment of the warning; empty: none
        QTest::newRow("unknown code over typed work")
            << false << "p2"
            << "Próba" << QStringLiteral("1\u00A0000,00") << "No item has the storage code P2";
        QTest::newRow("unknown code over an item's line") << true << "p2"
                                                          << "Gyertya"
                                                          << "95,00"
                                                          << "No item has the storage code P2";
        // A known code does the opposite and replaces the typed name and price with those of the
        // item.
        QTest::newRow("known code over typed work") << false << "gy1"
                                                    << "Gyertya"
                                                    << "95,00" << QString();
    }
    void codeTypedIntoALine()
    {
        QFETCH(bool, fromItem);
        QFETCH(QString, code);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        TB::settings.defaultRabat = 0;
        QVERIFY(EditorFixture::article(QStringLiteral("GY1"), QStringLiteral("Gyertya"), 95));
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        Model* grid = editor.gridModel();
        if (fromItem) {
            QVERIFY(grid->setData(grid->index(0, Model::ItemCode), QStringLiteral("gy1")));
        } else {
            QVERIFY(grid->setData(grid->index(0, Model::Name), QStringLiteral("Próba")));
            QVERIFY(grid->setData(grid->index(0, Model::NetItemPrice), QStringLiteral("1000")));
        }
        messages.messages.clear();
        // The code is taken even when no item has it, so setData() returns true in each row. The
        // warning is a message beside that and not a refusal of the cell.
        QVERIFY(grid->setData(grid->index(0, Model::ItemCode), code));
        QCOMPARE(grid->data(grid->index(0, Model::ItemCode)).toString(), code.toUpper());
        // QTEST compares with the column of that name in the current row, which saves fetching it
        // into a variable first.
        QTEST(grid->data(grid->index(0, Model::Name)).toString(), "name");
        QTEST(grid->data(grid->index(0, Model::NetItemPrice)).toString(), "price");
        QFETCH(QString, said);
        if (said.isEmpty())
            QCOMPARE(messages.all(), QString());
        else
            QVERIFY2(messages.contains(said), qPrintable(messages.all()));
        // A line holding work is not replaced by the line editor's new line.
        editor.setLineEditor([](TB::DocumentItem& line, bool, QWidget*) {
            line.setName(QStringLiteral("Kiszállás"));
            line.setPrice(5000);
            return true;
        });
        editor.onClickBtnNewItem();
        QCOMPARE(grid->rowCount(), 2);
    }

    // A new line is taxed at the general rate, as a new item is, whichever rate's name comes
    // first in the alphabet: the grid's starting line, the line it asks for past its last cell,
    // and the line the line editor gets.
    void newLinesAtTheGeneralRate_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("starting line of the grid") << "starting";
        QTest::newRow("line the grid asks for") << "requested";
        QTest::newRow("line of the line editor") << "editor";
    }
    void newLinesAtTheGeneralRate()
    {
        QFETCH(QString, line);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        // With the two added rates the names sort as 18%, 27%, 5%. The general rate is then
        // neither first nor last in the list, so taking either end of it would be noticed.
        for (const auto& [name, percent] : {std::pair{"18%", 18.0}, std::pair{"5%", 5.0}})
            QVERIFY(Docs::exec(QStringLiteral("INSERT INTO TAFATIPUSOK (FNEV, FAFA, FMENTESSEG) VALUES (?, ?, 0)"),
                               {QString::fromUtf8(name), percent}));
        QString error;
        QVERIFY2(TB::reloadVatList(Docs::db(), error), qPrintable(error));
        // The setup has to hold for the test to say anything: if the general rate came first, a
        // line that simply took the first entry would pass too.
        QCOMPARE(TB::vatListSnapshot()->first().getName(), QStringLiteral("18%"));
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        TB::Vat taken;
        if (line == QLatin1String("editor")) {
            // Notes the rate the line arrives with and cancels, so the document is not changed.
            // The other two rows read the rate from the document.
            editor.setLineEditor([&taken](TB::DocumentItem& item, bool, QWidget*) {
                taken = item.vat();
                return false;
            });
            editor.onClickBtnNewItem();
        } else {
            if (line == QLatin1String("requested"))
                emit editor.tableItems->newItemRequested();
            // The request adds a line after the starting one, which makes two. The last line is
            // then the one to look at in both of these rows.
            QCOMPARE(editor.gridModel()->rowCount(), line == QLatin1String("requested") ? 2 : 1);
            taken = editor.currentDocument().items().last().vat();
            QCOMPARE(editor.gridModel()->index(editor.gridModel()->rowCount() - 1, 7).data().toString(), QStringLiteral("27 %"));
        }
        QCOMPARE(taken.getId(), Docs::standardRateId());
        QCOMPARE(taken.percentage(), 27.0);
    }

    // After an accepted edit Tab and Return open the next editable cell; past the last cell of
    // the last line a new line comes; hidden and read-only columns are never visited.
    void keyboardNavigation_data()
    {
        // The cell that was edited, the value stored in it, the hint the editor closed with, a
        // column to hide or -1, and then the cell expected to be current and the number of lines.
        // The test starts each row with two lines.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("hint");
        QTest::addColumn<int>("hidden");
        QTest::addColumn<int>("toRow");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<int>("lines");
        const int next = QAbstractItemDelegate::EditNextItem;
        const int previous = QAbstractItemDelegate::EditPreviousItem;
        QTest::newRow("net price to total, VAT skipped") << 0 << 6 << QVariant(10.0) << next << -1 << 0 << 8 << 2;
        QTest::newRow("end of a line to the next line") << 0 << 8 << QVariant(20.0) << next << -1 << 1 << 0 << 2;
        // Row 1 is the last of the two lines and 8 its last editable column, so the step forward
        // has nowhere to go. A third line is added and its first cell becomes current.
        QTest::newRow("end of the last line adds a line") << 1 << 8 << QVariant(20.0) << next << -1 << 2 << 0 << 3;
        QTest::newRow("hidden total skipped") << 0 << 6 << QVariant(10.0) << next << 8 << 1 << 0 << 2;
        // A known code fills customs code and name, so the keys go straight to the amount in
        // column 3.
        QTest::newRow("name skipped after an item code") << 0 << 0 << QVariant("AB01") << next << -1 << 0 << 3 << 2;
        QTest::newRow("back within the line") << 1 << 3 << QVariant(2.0) << previous << -1 << 1 << 2 << 2;
        // Going back over the start of a line leads to the first cell of the line above, not to
        // its last one. Forward and backward are not mirror images here.
        QTest::newRow("back from the first cell to the line above") << 1 << 0 << QVariant("") << previous << -1 << 0 << 0 << 2;
        QTest::newRow("escape does not move")
            << 1 << 3 << QVariant(2.0) << int(QAbstractItemDelegate::NoHint) << -1 << 1 << 3 << 2;
    }
    void keyboardNavigation()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QVariant, value);
        QFETCH(int, hint);
        QFETCH(int, hidden);
        QFETCH(int, toRow);
        QFETCH(int, toColumn);
        QFETCH(int, lines);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.addNewItem();
        Model* grid = editor.gridModel();
        // Both lines get a name and a price, so that they are real lines when the navigation
        // starts. The results are not checked, as the current cell is all this test is about.
        for (int r = 0; r < 2; ++r) {
            grid->setData(grid->index(r, 2), QStringLiteral("Tétel"));
            grid->setData(grid->index(r, 6), 5.0);
        }
        if (hidden >= 0)
            editor.tableItems->setColumnHidden(hidden, true);
        editor.tableItems->setCurrentIndex(grid->index(row, column));
        // Value and movement are given separately, without opening a cell editor: the value is
        // stored as a delegate would do it, and the hint is then passed to the grid's navigation
        // by itself.
        QVERIFY(grid->setData(grid->index(row, column), value));
        editor.tableItems->navigateAfterEdit(QAbstractItemDelegate::EndEditHint(hint));
        QCOMPARE(editor.tableItems->currentIndex().row(), toRow);
        QCOMPARE(editor.tableItems->currentIndex().column(), toColumn);
        QCOMPARE(grid->rowCount(), lines);
    }

    // With the grid typed into: a click while a cell is being edited stores what was typed and
    // opens the cell clicked, for every pair of editable columns, and what is typed next goes
    // there. Tab and Return move on to the next editable cell, as they did.
    void clickEditsTheClickedCell_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("leave"); // "click", "Tab" or "Return"
        // Eight columns, and each one is left for each other one, so the loops give 8 x 7 = 56
        // rows. The VAT rate is not among them, since its cell is not typed into.
        const QList<int> editable{Model::ItemCode,  Model::CustomsCode, Model::Name,         Model::Amount,
                                  Model::UnitPrice, Model::Preference,  Model::NetItemPrice, Model::ItemTotal};
        for (int from : editable)
            for (int to : editable)
                if (from != to)
                    QTest::addRow("click from %d to %d", from, to) << from << to << "click";
        // An article typed fills customs code and name: the keys skip them.
        QTest::newRow("Tab after the item code") << int(Model::ItemCode) << int(Model::Amount) << "Tab";
        QTest::newRow("Tab after the name") << int(Model::Name) << int(Model::Amount) << "Tab";
        QTest::newRow("Return after the amount") << int(Model::Amount) << int(Model::UnitPrice) << "Return";
        QTest::newRow("Tab after the discount") << int(Model::Preference) << int(Model::NetItemPrice) << "Tab";
        QTest::newRow("Return after the net price, VAT skipped") << int(Model::NetItemPrice) << int(Model::ItemTotal) << "Return";
    }
    void clickEditsTheClickedCell()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, leave);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        TB::settings.defaultRabat = 0;
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        // The keys are sent to the widget that has the focus, and that takes a window that is
        // shown and active. The test waits for this, because activation arrives later than the
        // call.
        editor.resize(1000, 600);
        editor.show();
        QApplication::setActiveWindow(&editor);
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        TB::DocumentItemListTableView* view = editor.tableItems;
        Model* grid = editor.gridModel();
        // What is typed into each column of the new line, and what the line holds then.
        const QMap<int, QString> keys{{Model::ItemCode, "ab01"},      {Model::CustomsCode, "9403"}, {Model::Name, "Kanoc"},
                                      {Model::Amount, "4"},           {Model::UnitPrice, "800"},    {Model::Preference, "10,1"},
                                      {Model::NetItemPrice, "9,393"}, {Model::ItemTotal, "200"}};
        // Reads back from the document what the typed cell led to. For the item code the name is
        // included, which shows that the article was found. Unit price, net unit price and total
        // share the last case: with a quantity of 1 and no discount all three end up as the price.
        const auto held = [&editor](int column) {
            const TB::DocumentItem& line = editor.currentDocument().items().first();
            switch (column) {
            case Model::ItemCode:
                return line.itemCode() + QLatin1Char('|') + line.getName();
            case Model::CustomsCode:
                return line.statisticalCode();
            case Model::Name:
                return line.getName();
            case Model::Amount:
                return QString::number(line.quantity());
            case Model::Preference:
                return QString::number(line.discountPercent());
            default:
                return QString::number(line.price());
            }
        };
        const QMap<int, QString> stored{{Model::ItemCode, "AB01|Gyertya"},
                                        {Model::CustomsCode, "9403"},
                                        {Model::Name, "Kanoc"},
                                        {Model::Amount, "4"},
                                        {Model::UnitPrice, "800"},
                                        {Model::Preference, "10.1"},
                                        {Model::NetItemPrice, "9.393"},
                                        {Model::ItemTotal, "200"}};
        // The cell is scrolled into view first, as a click at the position of a hidden cell would
        // miss it. The position is taken relative to the viewport, which is also the widget that
        // is clicked.
        const auto click = [&](int column) {
            const QModelIndex cell = grid->index(0, column);
            view->scrollTo(cell);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(cell).center());
        };
        // The keys go where the focus is, as the user's do. An item code is put in without its
        // list of articles, whose popup takes the window's activation on the offscreen screen.
        const auto typeKeys = [&](const QString& typed) {
            QWidget* open = QApplication::focusWidget();
            QVERIFY(open);
            if (auto* edit = qobject_cast<QLineEdit*>(open); edit && view->currentIndex().column() == Model::ItemCode)
                edit->setText(typed);
            else
                QTest::keyClicks(open, typed);
        };
        click(from);
        QCOMPARE(view->currentIndex().column(), from);
        // A single click has to open the cell. The rest of the test depends on it, since the keys
        // go to whatever widget has the focus.
        QVERIFY(view->indexWidget(grid->index(0, from)));
        typeKeys(keys.value(from));
        if (leave == QLatin1String("click"))
            click(to);
        else
            QTest::keyClick(QApplication::focusWidget(), leave == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Return);
        QCoreApplication::processEvents();
        // The value of the cell that was left is checked before the new cell is looked at. Moving
        // on without storing is a different failure from storing and opening the wrong cell.
        QCOMPARE(held(from), stored.value(from));
        QCOMPARE(messages.all(), QString());
        // One editor is open, on the cell clicked or moved to, and takes what is typed next.
        QCOMPARE(view->currentIndex(), grid->index(0, to));
        QWidget* open = view->indexWidget(grid->index(0, to));
        QVERIFY(open);
        // Cell editors are direct children of the viewport. Only visible ones are counted, because
        // an editor that was closed can still exist for a moment, hidden, before Qt deletes it.
        const QList<QWidget*> editors = view->viewport()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(std::count_if(editors.cbegin(), editors.cend(), [](const QWidget* child) { return child->isVisible(); }), 1);
        typeKeys(keys.value(to));
        // The typed text is compared in the open editor and not in the document, as nothing has
        // left this cell yet.
        QCOMPARE(TB::typedTextOf(open), keys.value(to));
    }

    // A column hidden through the header menu stays hidden in the next editor window.
    void columnMemory()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        {
            DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
            const QList<QAction*> actions = editor.tableItems->horizontalHeader()->actions();
            // The menu of the header has one action for each of the ten columns, in their order,
            // so the action at index 1 belongs to column 1. A column added to the grid changes
            // this number.
            QCOMPARE(actions.size(), 10);
            QVERIFY(!editor.tableItems->isColumnHidden(1));
            actions.at(1)->trigger();
            QVERIFY(editor.tableItems->isColumnHidden(1));
        }
        // The first window was destroyed at the end of its block. The new one can only know about
        // the hidden column from what was stored.
        DocumentEditorDlg next(Document::Invoice, Document::Normal, nullptr);
        QVERIFY(next.tableItems->isColumnHidden(1));
        QVERIFY(!next.tableItems->isColumnHidden(2));
        // The same action shows the column again. This tests the way back and also leaves the
        // remembered state as it was found.
        next.tableItems->horizontalHeader()->actions().at(1)->trigger();
        QVERIFY(!next.tableItems->isColumnHidden(1));
    }

    // In Hungarian, the editor as wide as the workspace of a small screen, or at its least: every
    // caption of the grid is read whole, the line's name too; what the width does not hold
    // scrolls sideways.
    void captionsReadWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("maximised on a 1024 wide screen") << 1016;
        QTest::newRow("the editor's least width") << 800;
    }
    void captionsReadWhole()
    {
        QFETCH(int, width);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        QTranslator translator;
        // Loaded from the compiled translation in the runtime folder, and installed before the
        // window is built, so that its captions are Hungarian from the start.
        QVERIFY(translator.load(TestPaths::runtimeDir() + QStringLiteral("/tallowbridge_hu.qm")));
        QCoreApplication::installTranslator(&translator);
        // Takes the translator out however the test ends, including the early return of a failed
        // check. The tests that follow compare English texts and would fail with it still
        // installed.
        const auto removeTranslator = qScopeGuard([&translator]() { QCoreApplication::removeTranslator(&translator); });
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.resize(width, 600);
        editor.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor));
        QHeaderView* header = editor.tableItems->horizontalHeader();
        // Confirms that the translation is in effect. English captions have other widths, and
        // measuring those would say nothing about the Hungarian ones.
        QCOMPARE(editor.gridModel()->headerData(Model::Name, Qt::Horizontal).toString(), QStringLiteral("Megnevezés"));
        // Gathers all captions that are cut, with the width they have and the width they need, so
        // that one failure names them all. Hidden columns are left out.
        QStringList cut;
        for (int column = 0; column < header->count(); ++column)
            if (!editor.tableItems->isColumnHidden(column) && header->sectionSize(column) < header->sectionSizeHint(column))
                cut << editor.gridModel()->headerData(column, Qt::Horizontal).toString() +
                           QStringLiteral(": %1 of %2").arg(header->sectionSize(column)).arg(header->sectionSizeHint(column));
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
        // The rest of the width goes to the name, as before.
        int sum = 0;
        for (int column = 0; column < header->count(); ++column)
            if (!editor.tableItems->isColumnHidden(column))
                sum += header->sectionSize(column);
        // The visible columns together must at least fill the grid. A larger sum is allowed: it is
        // the case in which the grid scrolls sideways.
        QVERIFY(sum >= editor.tableItems->viewport()->width());
    }

    // Typing into the item code or name cell lists the matching articles; the one chosen, or
    // highlighted when the cell is left, fills the line in the document's currency and keeps
    // its quantity and discount; the grid moves on to the amount.
    void pickFromCompletion_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<int>("pickedRow");
        QTest::addColumn<bool>("activate");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unit");
        // The price is that of the article divided by the rate of 400: 800 forints are 2 euros,
        // 600 are 1,50 and 1200 are 3. With the quantity 3 and the discount of 50 % set
        // beforehand, the net sums are 3,00, 2,25 and 4,50.
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("net");
        const QStringList codes{"AB01 - Gyertya", "AB02 - Kanóc"};
        // Two articles have the same name, so the text chosen does not tell which one is meant.
        // The row that takes the second entry expects the code ZZ09 and fails if the article is
        // looked up by its name.
        const QStringList names{"Gyertya", "Gyertya"};
        for (const QString& driver : TestDatabase::drivers()) {
            const QByteArray d = driver.toUtf8();
            QTest::newRow(d + " code chosen") << driver << 0 << "ab" << codes << 0 << true << "AB01"
                                              << "Gyertya"
                                              << "doboz" << 2.0 << "3,00";
            QTest::newRow(d + " second of two alike names chosen") << driver << 2 << "gyer" << names << 1 << true << "ZZ09"
                                                                   << "Gyertya"
                                                                   << "db" << 1.5 << "2,25";
            // Leaving the cell with an entry highlighted is the grid's own logic: one database.
            if (driver != QLatin1String("QSQLITE"))
                continue;
            QTest::newRow(d + " code highlighted, cell left") << driver << 0 << "ab" << codes << 1 << false << "AB02"
                                                              << "Kanóc"
                                                              << "m" << 3.0 << "4,50";
            QTest::newRow(d + " name highlighted, cell left") << driver << 2 << "GYER" << names << 0 << false << "AB01"
                                                              << "Gyertya"
                                                              << "doboz" << 2.0 << "3,00";
        }
    }
    void pickFromCompletion()
    {
        QFETCH(QString, driver);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QStringList, offered);
        QFETCH(int, pickedRow);
        QFETCH(bool, activate);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        // Only this article has a customs code and is marked as an intermediated service. The
        // checks at the end expect both for AB01 and neither for the others, so a value left over
        // from elsewhere is noticed.
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 800, QStringLiteral("doboz"),
                                       QStringLiteral("3406"), true));
        QVERIFY(EditorFixture::article(QStringLiteral("AB02"), QStringLiteral("Kanóc"), 1200, QStringLiteral("m")));
        QVERIFY(EditorFixture::article(QStringLiteral("ZZ09"), QStringLiteral("Gyertya"), 600));
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.show();
        // A euro invoice at 400 forints: the starting line follows the document's rate.
        editor.cboCurrency->setCurrentIndex(editor.cboCurrency->findText(QStringLiteral("€ (EUR)")));
        QVERIFY(editor.cboCurrency->currentIndex() >= 0);
        editor.edRatioDefCur->setValue(400);
        Model* grid = editor.gridModel();
        // Quantity and discount are set before the article is picked. They have to survive, unlike
        // the name, unit and price that the article brings.
        QVERIFY(grid->setData(grid->index(0, 3), 3.0));
        QVERIFY(grid->setData(grid->index(0, 5), 50.0));

        const QModelIndex cell = grid->index(0, column);
        editor.tableItems->setCurrentIndex(cell);
        editor.tableItems->edit(cell);
        auto* edit = qobject_cast<QLineEdit*>(editor.tableItems->indexWidget(cell));
        QVERIFY(edit);
        QTest::keyClicks(edit, typed);
        QCompleter* completer = edit->completer();
        QVERIFY(completer);
        QStringList shown;
        // The completer's own model is read, since it holds only the entries that match what was
        // typed. The small "ab" and the capital "GYER" both have to find their articles.
        for (int row = 0; row < completer->completionModel()->rowCount(); ++row)
            shown << completer->completionModel()->index(row, 0).data().toString();
        QCOMPARE(shown, offered);
        QAbstractItemView* popup = completer->popup();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), kWaitLimitMs);
        // The list opens with nothing highlighted, so the first press of Down reaches row 0. Row 1
        // therefore takes two presses, which is why the loop includes the last index.
        for (int i = 0; i <= pickedRow; ++i)
            QTest::keyClick(popup, Qt::Key_Down);
        QCOMPARE(popup->currentIndex().row(), pickedRow);
        if (activate) {
            QTest::keyClick(popup, Qt::Key_Return);
        } else {
            // The list is closed without a choice while its entry is still highlighted, and Tab
            // then leaves the cell. The highlighted article has to be taken just as if Return had
            // chosen it.
            popup->hide();
            QTest::keyClick(edit, Qt::Key_Tab);
        }

        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(QString, unit);
        QFETCH(double, price);
        QFETCH(QString, net);
        QVERIFY2(messages.messages.isEmpty(), qPrintable(messages.all()));
        const TB::DocumentItem& line = editor.currentDocument().items().first();
        QCOMPARE(line.itemCode(), code);
        QCOMPARE(line.getName(), name);
        QCOMPARE(line.unit(), unit);
        QCOMPARE(line.statisticalCode(), code == QStringLiteral("AB01") ? QStringLiteral("3406") : QString());
        QCOMPARE(line.intermediatedService(), code == QStringLiteral("AB01"));
        QCOMPARE(line.vat().getId(), Docs::standardRateId());
        QCOMPARE(line.price(), price);
        QCOMPARE(line.currency(), QStringLiteral("€"));
        QCOMPARE(line.exchangeRateDivisor(), 400.0);
        QCOMPARE(line.quantity(), 3.0);
        QCOMPARE(line.discountPercent(), 50.0);
        QCOMPARE(editor.edNetPrise->text(), net);
        // Column 3 is the amount. It has to be current and also open, so that the user can go on
        // typing the quantity at once.
        QCOMPARE(editor.tableItems->currentIndex().column(), 3);
        QVERIFY(editor.tableItems->indexWidget(grid->index(0, 3)));
    }

    // Text typed without choosing from the list: a code is looked up as typed, a name is only
    // the line's text.
    void typedWithoutChoosing_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("toColumn");
        QTest::addColumn<QString>("net");
        // A known code is complete, so the grid goes on to the amount. The unknown one in the next
        // row fills nothing, and the grid stops at the customs code in column 1, the next cell
        // still to be filled in.
        QTest::newRow("known code") << 0 << "ab02"
                                    << "AB02"
                                    << "Kanoc" << 1200.0 << "" << 3 << "1\u00A0200,00";
        QTest::newRow("unknown code") << 0 << "ab0"
                                      << "AB0"
                                      << "" << 0.0 << "Item not found!" << 1 << "0,00";
        // The text is the exact name of an article, yet code and price stay empty. Only choosing
        // from the list turns a name into an article.
        QTest::newRow("name of an article") << 2 << "Kanoc"
                                            << ""
                                            << "Kanoc" << 0.0 << "" << 3 << "0,00";
    }
    void typedWithoutChoosing()
    {
        QFETCH(int, column);
        QFETCH(QString, typed);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        QVERIFY(EditorFixture::article(QStringLiteral("AB02"), QStringLiteral("Kanoc"), 1200, QStringLiteral("m")));
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.show();
        const QModelIndex cell = editor.gridModel()->index(0, column);
        editor.tableItems->setCurrentIndex(cell);
        editor.tableItems->edit(cell);
        auto* edit = qobject_cast<QLineEdit*>(editor.tableItems->indexWidget(cell));
        QVERIFY(edit);
        QTest::keyClicks(edit, typed);
        // The list is open, nothing in it chosen: Tab closes it and writes the typed text.
        QAbstractItemView* popup = edit->completer()->popup();
        QTRY_VERIFY_WITH_TIMEOUT(popup->isVisible(), kWaitLimitMs);
        // An open list receives the keys in place of the cell below it, so Tab is sent to the
        // list. That one key has to close the list, store the text and move on to the next cell.
        QTest::keyClick(popup, Qt::Key_Tab);
        QVERIFY(!popup->isVisible());
        QVERIFY(!edit->isVisible());

        QFETCH(QString, code);
        QFETCH(QString, name);
        QFETCH(double, price);
        QFETCH(QString, message);
        const TB::DocumentItem& line = editor.currentDocument().items().first();
        QCOMPARE(line.itemCode(), code);
        QCOMPARE(line.getName(), name);
        QCOMPARE(line.price(), price);
        QCOMPARE(messages.messages.isEmpty() ? QString() : messages.messages.first().title, message);
        QFETCH(int, toColumn);
        QCOMPARE(editor.tableItems->currentIndex().column(), toColumn);
        QFETCH(QString, net);
        QCOMPARE(editor.edNetPrise->text(), net);
    }

    // An empty comment box without a period is one line high (still a box to type in); text or
    // a ticked "Continous delivery" (which shows the period) lets it grow to 90 pixels.
    void commentBoxHeight_data()
    {
        // The number of clicks decides whether the period is shown: one click ticks the box, two
        // untick it again. The last row combines two clicks with a text, to see that the period
        // going away does not shrink a box that still has content.
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("emptied");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("clicks");
        QTest::addColumn<bool>("grown");
        QTest::newRow("invoice with the default remark") << 1 << false << "" << 0 << true;
        // A pattern starts without the default remark, so its box is the empty one.
        QTest::newRow("new pattern") << 99 << false << "" << 0 << false;
        QTest::newRow("remark emptied") << 1 << true << "" << 0 << false;
        QTest::newRow("one character typed") << 99 << false << "x" << 0 << true;
        QTest::newRow("continuous delivery ticked") << 99 << false << "" << 1 << true;
        QTest::newRow("ticked and unticked") << 99 << false << "" << 2 << false;
        QTest::newRow("ticked and unticked with text") << 99 << false << "x" << 2 << true;
    }
    void commentBoxHeight()
    {
        QFETCH(int, type);
        QFETCH(bool, emptied);
        QFETCH(QString, typed);
        QFETCH(int, clicks);
        QFETCH(bool, grown);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        DocumentEditorDlg editor(type, 0, nullptr);
        editor.show();
        if (emptied)
            editor.edComment->clear();
        QTest::keyClicks(editor.edComment, typed);
        for (int i = 0; i < clicks; ++i)
            editor.cbContinousDelivery->click();
        // An odd number of clicks leaves the box ticked, and only then may the two period fields
        // be seen.
        QCOMPARE(editor.edPeriodStart->isVisible(), clicks % 2 == 1);
        QCOMPARE(editor.edPeriodEnd->isVisible(), clicks % 2 == 1);
        // Layout changes are normally carried out later, from the event loop. Activating the
        // layout does it at once, so the heights read below are the present ones.
        editor.widget()->layout()->activate();
        QVERIFY(editor.edComment->height() <= editor.edComment->maximumHeight());
        QCOMPARE(editor.edComment->maximumHeight() == 90, grown);
        // A line of text fits, with the box's margins.
        const int margin = qCeil(editor.edComment->document()->documentMargin());
        QVERIFY2(editor.edComment->viewport()->height() >= editor.edComment->fontMetrics().lineSpacing() + 2 * margin,
                 qPrintable(QString::number(editor.edComment->viewport()->height())));
        // The small box must hold one line and still be clearly small. Measuring it against three
        // lines of its own font works for any font size, where a number of pixels would not.
        if (!grown)
            QVERIFY(editor.edComment->maximumHeight() < 3 * editor.edComment->fontMetrics().lineSpacing());
    }

    // A stored document: the box follows its remark and its period.
    void commentBoxHeightOfALoadedDocument_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<bool>("period");
        QTest::addColumn<bool>("grown");
        QTest::newRow("empty, no period") << "" << false << false;
        QTest::newRow("empty, with a period") << "" << true << true;
        QTest::newRow("remark, no period") << "Köszönjük!" << false << true;
    }
    void commentBoxHeightOfALoadedDocument()
    {
        QFETCH(QString, remark);
        QFETCH(bool, period);
        QFETCH(bool, grown);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        Document stored = Docs::invoice(1);
        stored.setRemark(remark);
        // Only a document stored with a period may come back with the box ticked. The other rows
        // store none, and the window has to find that out from the document.
        if (period) {
            stored.setPeriodStart(QDate(2024, 2, 1));
            stored.setPeriodEnd(QDate(2024, 2, 29));
            stored.setAccountingFulfilmentDate(QDate(2024, 2, 29));
        }
        QVERIFY(Docs::save(stored, true));
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.show();
        QVERIFY2(editor.loadDocument(stored.getId(), false, Document::Invoice), qPrintable(editor.lastError()));
        QCOMPARE(editor.cbContinousDelivery->isChecked(), period);
        QCOMPARE(editor.edPeriodStart->isVisible(), period);
        // The window was built for a new invoice, whose default remark makes the box tall. Loading
        // an empty remark without a period has to make it small again.
        QCOMPARE(editor.edComment->maximumHeight() == 90, grown);
        if (!grown)
            QVERIFY(editor.edComment->maximumHeight() >= editor.edComment->fontMetrics().lineSpacing());
    }

    // A numbered invoice of two copies printed on a printer: the copies set in the print dialog
    // are the first job's only, each job is named as the invoice's PDF file is (no '/'), and each
    // copy counts as many times as it came out. A printer that refuses a job says why and what
    // came out and was counted before it, and asks nothing.
    void printsOnAPrinter_data()
    {
        // How the printer behaves, and from which job on. Then come the copies of each job that
        // reached it, the printed count expected in the database, and the end of the message when
        // a job was refused.
        QTest::addColumn<int>("refusal");
        QTest::addColumn<int>("refusedFrom");
        QTest::addColumn<QList<int>>("copies"); // of each job that reached the printer
        QTest::addColumn<int>("counted");
        QTest::addColumn<QString>("outcome"); // after the refusal; empty: taken
        const QString nothing = QStringLiteral("Nothing was printed or counted.");
        const QString first = QStringLiteral("1 of the 2 copies came out; the others did not. The printed count rose by 2.");
        // The invoice has two copies, each printed as a job of its own. The dialog asks for two of
        // the first job and the second one goes out once, so the jobs are 2 and 1 and the count is
        // 3.
        QTest::newRow("the dialog asks for two") << int(FakePrintSystem::Takes) << 1 << QList<int>{2, 1} << 3 << QString();
        QTest::newRow("refused") << int(FakePrintSystem::RefusesBefore) << 1 << QList<int>() << 0 << nothing;
        // The job reaches the printer but fails on being handed over. It is in the list of jobs,
        // yet nothing came out, so the count stays at 0. When the second job fails this way, the 2
        // of the first one still count.
        QTest::newRow("refused when handed over")
            << int(FakePrintSystem::RefusesWhenHandedOver) << 1 << QList<int>{2} << 0 << nothing;
        QTest::newRow("the second copy refused") << int(FakePrintSystem::RefusesBefore) << 2 << QList<int>{2} << 2 << first;
        QTest::newRow("the second copy refused when handed over")
            << int(FakePrintSystem::RefusesWhenHandedOver) << 2 << QList<int>{2, 1} << 2 << first;
    }
    void printsOnAPrinter()
    {
        QFETCH(int, refusal);
        QFETCH(int, refusedFrom);
        QFETCH(QList<int>, copies);
        QFETCH(int, counted);
        QFETCH(QString, outcome);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        Document stored = Docs::invoice(1);
        stored.setCopies(2);
        QVERIFY(Docs::save(stored));
        QTemporaryDir dir;
        FakePrintSystem printers(dir.filePath(QStringLiteral("Irodai.pdf")));
        printers.refusal = FakePrintSystem::Refusal(refusal);
        printers.refusedFrom = refusedFrom;
        KM::PrintDialogs seams;
        // Takes the place of the print dialog: sets two copies as a user could, and returns true
        // as if OK had been pressed.
        seams.print = [](QPrinter* printer, QWidget*) {
            printer->setCopyCount(2);
            return true;
        };
        KM::setPrintDialogs(seams);
        MessageRecorder messages;
        messages.answers << TB::Button::Yes;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        QVERIFY2(editor.loadDocument(stored.getId(), false, Document::Invoice), qPrintable(editor.lastError()));

        editor.onClickBtnPrint();
        KM::setPrintDialogs({});

        QCOMPARE(printers.copies, copies);
        // Both names are listed and cut to the number of jobs that got through, so a row without
        // any job expects an empty list. The last two digits are the number of the copy.
        QCOMPARE(printers.jobs, (QStringList{"SZ_2024_00001_01", "SZ_2024_00001_02"}.mid(0, copies.size())));
        QCOMPARE(
            Docs::value(QStringLiteral("SELECT FNYOMTATVA FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {stored.getId()}).toInt(),
            counted);
        // One message in each case: the question whether the pages were right, or the report of
        // the refusal. Asking after a refusal would make it two.
        QCOMPARE(messages.messages.size(), 1);
        if (outcome.isEmpty()) {
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Question);
            QCOMPARE(messages.messages.first().text, QStringLiteral("Printing of all pages was correct?"));
        } else {
            QCOMPARE(messages.messages.first().kind, TB::MessageKind::Critical);
            QCOMPARE(messages.messages.first().title, QStringLiteral("Error"));
            QCOMPARE(messages.messages.first().text,
                     QStringLiteral("The printer Irodai refuses new jobs: it is idle and set not to accept any. ") + outcome);
        }
    }

    // A preview left open while its printer goes away offers its PDF file named as the invoice's
    // PDF output is, in the folder of the output files; once the printer is back, it prints there.
    void previewWhosePrinterWentAway()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        Document stored = Docs::invoice(1);
        QVERIFY(Docs::save(stored));
        QTemporaryDir dir;
        TB::settings.setDocumentAutoSaveDir(dir.path());
        FakePrintSystem printers(dir.filePath(QStringLiteral("Irodai.pdf")));
        QStringList offered;
        int dialogs = 0;
        KM::PrintDialogs seams;
        // Counts how often the print dialog is opened and accepts it each time. The comma operator
        // makes the count and the answer one expression.
        seams.print = [&dialogs](QPrinter*, QWidget*) { return ++dialogs, true; };
        seams.notice = [](QWidget*, const QString&, const QString&) {};
        // Keeps the suggested file name and accepts it unchanged, so the file is written where the
        // program proposed it.
        seams.saveFileNameIn = [&offered](QWidget*, const QString&, const QString& file, const QString&) {
            offered << file;
            return file;
        };
        KM::setPrintDialogs(seams);
        MessageRecorder messages;
        messages.answers << TB::Button::Yes << TB::Button::Yes;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        QVERIFY2(editor.loadDocument(stored.getId(), false, Document::Invoice), qPrintable(editor.lastError()));
        editor.onClickBtnPreview();
        auto* preview = editor.findChild<KM::PrintPreview*>();
        QVERIFY(preview);

        // The printer disappears while the preview is open, so the preview has to notice it at the
        // moment of printing. It offers the file and does not open the print dialog.
        printers.present = false;
        preview->actionPrint->trigger();
        QCOMPARE(offered, QStringList{QDir(dir.path()).filePath(QStringLiteral("SZ_2024_00001_01.pdf"))});
        QVERIFY(QFile::exists(offered.first()));
        QCOMPARE(dialogs, 0);

        // The same preview is used again. It has to look for the printer anew and must not keep to
        // the file it fell back on the first time.
        printers.present = true;
        preview->actionPrint->trigger();
        KM::setPrintDialogs({});
        QCOMPARE(dialogs, 1);
        QCOMPARE(printers.jobs, QStringList{"SZ_2024_00001_01"});
        QVERIFY(QFile::exists(printers.output));
        // The preview is a child of the editor. Deleting it by hand takes it out of the editor's
        // list of children, so the editor does not delete it a second time.
        delete preview;
    }

    // A new invoice may be saved, and a window that was to show a stored one must not fall back to
    // that state when the loading fails. Otherwise the user could save an empty new invoice in
    // place of the one they meant to open. The id asked for belongs to no stored document.
    void failedLoadKeepsSaveDisabled()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        QVERIFY(!editor.loadDocument(424242, false, Document::Invoice));
        QVERIFY(!editor.lastError().isEmpty());
        QVERIFY(!editor.btnSave->isEnabled());
        QVERIFY(!editor.btnSaveToContinue->isEnabled());
    }

    // Closing with unsaved edits asks; "No" keeps the window.
    void closeAsksAboutUnsavedChanges()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        MessageRecorder messages;
        messages.answers << TB::Button::No;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.show();
        // An untouched window closes without a question, so the queued No is not used up and is
        // still there for the second attempt.
        QVERIFY(editor.close());
        QVERIFY(messages.messages.isEmpty());
        editor.show();
        // One changed field of the head is enough. close() then returns false, as the No keeps the
        // window open, and exactly one question was asked.
        editor.edOrderId->setText(QStringLiteral("R-1"));
        QVERIFY(!editor.close());
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(editor.isVisible());
    }

    // A line changed in the line editor is unsaved work, whichever of its fields changed.
    void lineChangeAsksBeforeClosing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("quantity") << "quantity";
        QTest::newRow("unit") << "unit";
        QTest::newRow("VAT rate") << "VAT rate";
        QTest::newRow("description") << "description";
    }
    void lineChangeAsksBeforeClosing()
    {
        QFETCH(QString, field);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1005);
        MessageRecorder messages;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        startInvoice(editor, customer);
        Model* grid = editor.gridModel();
        // Name and price make the line complete enough to be stored. The document then starts out
        // as saved, which the check after the save confirms, and the only change left is the one
        // made in the line editor.
        QVERIFY(grid->setData(grid->index(0, Model::Name), QStringLiteral("Gyertya")));
        QVERIFY(grid->setData(grid->index(0, Model::NetItemPrice), 100.0));
        QString error;
        QVERIFY2(editor.saveDocument(true, error), qPrintable(error));
        QVERIFY(!editor.hasUnsavedWork());
        // Changes exactly one field, the one the row names, and accepts the line. A comparison
        // that overlooked this field would find the document unchanged and close the window
        // without asking.
        editor.setLineEditor([&field](TB::DocumentItem& line, bool, QWidget*) {
            if (field == QLatin1String("quantity"))
                line.setQuantity(7);
            else if (field == QLatin1String("unit"))
                line.setUnit(QStringLiteral("doboz"));
            else if (field == QLatin1String("VAT rate"))
                line.setVat(TB::Vat(Docs::exemptRateId(), QStringLiteral("AAM"), 0, 0));
            else
                line.setRemarkLines({QStringLiteral("Illatos")});
            return true;
        });
        editor.onDoubleClickTableItems(grid->index(0, Model::Name));
        QVERIFY(editor.hasUnsavedWork());
        messages.answers << TB::Button::No;
        QVERIFY(!editor.close());
        QCOMPARE(messages.all(), QStringLiteral("The document has unsaved changes. Do you really want to close it?"));
    }

    // A final save while the tax authority does not answer: both tax numbers are asked within
    // the one configured time, the window shows the wait cursor meanwhile, and the user gets one
    // question that says in words what happened, then saves or not.
    void unreachableTaxAuthority_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("saved without the check") << TB::Button::Yes;
        QTest::newRow("not saved") << TB::Button::No;
    }
    void unreachableTaxAuthority()
    {
        QFETCH(int, answer);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Átutalás"), 8, 1005);
        // The article is stored first, then the credentials for the test service. The
        // configuration below switches the test mode on, so both point to the same service.
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        // The tax numbers are checked on the test service, as its technical user.
        Docs::enterCredentials(true);
        // A service that takes the connection and never answers.
        QTcpServer silent;
        // Listens on a free port that the system picks, which is asked for when the address is put
        // together below.
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        int connections = 0;
        bool busyWhileAsking = false;
        // Runs while the save is waiting for the answer, which is the only moment at which the
        // wait cursor can be seen. The connection is taken and nothing is ever sent back, so the
        // check ends by its time limit.
        connect(&silent, &QTcpServer::newConnection, &silent, [&] {
            while (QTcpSocket* socket = silent.nextPendingConnection()) {
                ++connections;
                busyWhileAsking = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                socket->setParent(&silent);
            }
        });
        // The configuration is shared by the whole process. It is kept here and put back right
        // after the save, before any comparison can end the test.
        const TB::NAVOnlineConfiguration saved = TB::NAVOnlineCommunicator::configuration();
        TB::NAVOnlineConfiguration unanswered = saved;
        unanswered.testMode = true;
        unanswered.testRoot = QStringLiteral("https://127.0.0.1:%1/").arg(silent.serverPort());
        // Two seconds, given in milliseconds, and short so that the test does not wait long. The
        // question names the time in seconds, which is why the expected text is built from 2.0.
        unanswered.taxNumberCheckTimeout = 2000;
        TB::NAVOnlineCommunicator::setConfiguration(unanswered);

        // startInvoice() is not used here: it would replace the tax number check with one that
        // accepts everything, and this test needs the real one.
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.cboPaymentMethod->setCurrentIndex(0);
        editor.cboCustomer->setCurrentIndex(editor.cboCustomer->findData(customer));
        Model* grid = editor.gridModel();
        QVERIFY(grid->setData(grid->index(0, 0), QStringLiteral("ab01")));
        MessageRecorder messages;
        // The first answer confirms that the document is to be closed, and the second is the row's
        // own, for the question about the failed check. The order follows that of the questions.
        messages.answers = {TB::Button::Yes, answer};
        editor.onClickBtnSave();
        TB::NAVOnlineCommunicator::setConfiguration(saved);

        // Only questions are picked out, as a save that goes through gives a message of its own at
        // the end. Both rows can then expect the same two questions.
        QStringList questions;
        for (const auto& message : messages.messages)
            if (message.kind == TB::MessageKind::Question)
                questions << message.text;
        QCOMPARE(questions.size(), 2);
        QCOMPARE(questions.at(0), QStringLiteral("Do you really want to close the document?"));
        QCOMPARE(questions.at(1), QStringLiteral("The tax numbers could not be checked online: the tax authority's online "
                                                 "service cannot be reached (no answer within %1 seconds).\nDo you really "
                                                 "want to continue?")
                                      .arg(QLocale().toString(2.0, 'g', 3)));
        // The customer's number was not asked after the seller's went unanswered.
        QCOMPARE(connections, 1);
        QVERIFY(busyWhileAsking);
        QVERIFY(!QApplication::overrideCursor());
        // The answer decides everything: with Yes the invoice is stored and the window becomes
        // read-only, with No nothing is stored and the invoice can still be edited.
        QCOMPARE(editor.isReadOnly(), answer == TB::Button::Yes);
        QCOMPARE(Docs::count(QStringLiteral("WHERE FBIZTIP = 1")), answer == TB::Button::Yes ? 1 : 0);
    }
};

// Makes the class known to the test program. The include after it has to stay at the end: the
// class uses Q_OBJECT inside a .cpp, so the code that moc generates needs the full class before
// it.
TB_REGISTER_TEST(EditorWindowTest)
#include "tst_EditorWindow.moc"
