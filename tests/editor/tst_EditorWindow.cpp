#include "EditorFixture.h"
#include "SharedDatabases.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "TB/editor/DocumentEditing.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/editor/gui/DocumentItemListTableView.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/shell/User.h"

#include <QCalendarWidget>
#include <QCompleter>
#include <QDateEdit>
#include <QToolButton>
#include <QHeaderView>
#include <QLineEdit>
#include <QStringListModel>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

using TB::Document;
using TB::DocumentEditorDlg;
using Model = TB::DocumentItemListTableModel;

class EditorWindowTest : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<QSettings> ini;

private slots:
    void init()
    {
        EditorFixture::setUpWindowCompany();
        TB::settings.defaultInvoiceComment = QStringLiteral("Köszönjük a vásárlást!");
        // The grid is typed into (the workstation's setting); single tests turn it off.
        ini = std::make_unique<QSettings>(home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = ini.get();
        TB::settings.setDocumentEditorTableViewEditable(true);
    }
    void cleanup()
    {
        DocumentEditorDlg::setPrintFunction(nullptr);
        DocumentEditorDlg::setLineEditor(nullptr);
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
        QTest::addColumn<QList<int>>("subtypes");
        QTest::newRow("invoice") << 1 << 0 << "Document Editor - Invoice" << true << "Comment" << QList<int>{0};
        QTest::newRow("delivery note") << 2 << 21 << "Document Editor - Business document" << true << "Comment"
                                       << QList<int>{21, 22, 23};
        QTest::newRow("pattern") << 99 << 0 << "Document Editor - Pattern" << false << "Name of Pattern"
                                 << QList<int>{0, 21, 22, 23};
    }
    void newDocument()
    {
        QFETCH(int, type);
        QFETCH(int, subtype);
        QFETCH(QString, title);
        QFETCH(bool, saveToContinue);
        QFETCH(QString, commentCaption);
        QFETCH(QList<int>, subtypes);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        EditorFixture::partner(QStringLiteral("Alfa Kft."));
        DocumentEditorDlg editor(type, subtype, nullptr);
        QCOMPARE(editor.windowTitle(), title);
        QCOMPARE(editor.btnSave->isEnabled(), true);
        QCOMPARE(editor.btnSaveToContinue->isEnabled(), saveToContinue);
        QCOMPARE(editor.lbComment->text(), commentCaption);
        QCOMPARE(editor.edComment->toPlainText(), type == 99 ? QString() : QStringLiteral("Köszönjük a vásárlást!"));
        // Only formats in use of the kinds the document may take are offered.
        QVERIFY(editor.cboDocFormat->count() > 0);
        QList<int> offered;
        for (int i = 0; i < editor.cboDocFormat->count(); ++i) {
            const int id = editor.cboDocFormat->itemData(i).toInt();
            const int formatSubtype = TB::DocumentEditing::subtypeOfFormat(id);
            if (!offered.contains(formatSubtype))
                offered << formatSubtype;
            for (const Document::DocumentFormat& format : std::as_const(TB::documentFormats))
                if (format.getId() == id)
                    QVERIFY2(!format.obsolete, qPrintable(format.getName()));
        }
        std::sort(offered.begin(), offered.end());
        QCOMPARE(offered, subtypes);
        QCOMPARE(editor.edCreated->date(), QDate(2024, 3, 5));
        QCOMPARE(editor.edDateExec->date(), QDate(2024, 3, 5));
        QCOMPARE(editor.edPeriodStart->date(), QDate(2024, 2, 1));
        QCOMPARE(editor.edPeriodEnd->date(), QDate(2024, 2, 29));
        QVERIFY(editor.edPeriodStart->isHidden());
        // No customer until the user picks one.
        QCOMPARE(editor.cboCustomer->count(), 1);
        QCOMPARE(editor.cboCustomer->currentIndex(), -1);
        QString error;
        QVERIFY(!editor.validate(error));
        QCOMPARE(error, QStringLiteral("You must select a customer!"));
        QCOMPARE(editor.gridModel()->rowCount(), 1);
    }

    void withoutTheDocumentsRight()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        SharedDatabases::actAs(QStringLiteral("bela"), TB::User::RIGHT_QUERY);
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        QVERIFY(!editor.btnSave->isEnabled());
        QVERIFY(!editor.btnSaveToContinue->isEnabled());
        QVERIFY(!editor.btnNewItem->isEnabled());
        QCOMPARE(int(editor.gridModel()->flags(editor.gridModel()->index(0, 2))), int(Qt::ItemIsEnabled));
    }

    // Customer and payment method give the due date and the format.
    void dueDateAndFormat_data()
    {
        QTest::addColumn<int>("methodDays");
        QTest::addColumn<int>("partnerDays");
        QTest::addColumn<QDate>("due");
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
        TB::settings.copies = 3;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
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
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::newRow("fulfilment") << "toolButtonExecDate" << "edDateExec" << "Execution date!";
        QTest::newRow("issue") << "toolButtonCreatedDate" << "edCreated" << "Created date";
        QTest::newRow("due") << "toolButtonPromptDate" << "edPrompt" << "Prompt date";
    }
    void calendar()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, title);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        QMap<QString, QDate> before;
        for (QDateEdit* edit : {editor.edDateExec, editor.edCreated, editor.edPrompt})
            before.insert(edit->objectName(), edit->date());
        editor.findChild<QToolButton*>(button)->click();
        auto* calendar = editor.findChild<QCalendarWidget*>();
        QVERIFY(calendar);
        QVERIFY(calendar->isVisible());
        QCOMPARE(calendar->windowTitle(), title);
        QCOMPARE(calendar->selectedDate(), before.value(field));
        const QDate picked(2024, 5, 17);
        calendar->setSelectedDate(picked);
        emit calendar->clicked(picked);
        QVERIFY(!calendar->isVisible());
        for (QDateEdit* edit : {editor.edDateExec, editor.edCreated, editor.edPrompt})
            QCOMPARE(edit->date(), edit->objectName() == field ? picked : before.value(edit->objectName()));
    }

    // From an empty window to a saved, issued invoice; reopened it is read-only.
    void issueAnInvoice_data() { addDriverRows(); }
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
            editor.cboPaymentMethod->setCurrentIndex(0);
            editor.cboCustomer->setCurrentIndex(editor.cboCustomer->findData(customer));
            Model* grid = editor.gridModel();
            QVERIFY(grid->setData(grid->index(0, 0), QStringLiteral("ab01")));
            QVERIFY(grid->setData(grid->index(0, 3), 3.0));
            QCOMPARE(editor.edNetPrise->text(), QStringLiteral("3\u00A0000,00"));
            QCOMPARE(editor.edTotal->text(), QStringLiteral("3\u00A0810,00"));
            editor.onClickBtnSave();
            QVERIFY2(messages.contains(QStringLiteral("Do you really want to close the document?")), qPrintable(messages.all()));
            QVERIFY2(messages.messages.last().title == QStringLiteral("Success"), qPrintable(messages.all()));
            QCOMPARE(messages.messages.last().text, QStringLiteral("SZ 2024/00001"));
            QVERIFY(editor.isReadOnly());
            QVERIFY(!editor.btnSave->isEnabled());
            QVERIFY(!editor.btnPreview->isEnabled());
            QVERIFY(editor.btnPrint->isEnabled());
            id = editor.currentDocument().getId();
            QCOMPARE(editor.currentDocument().state(), int(Document::Payed));
            QCOMPARE(editor.currentDocument().customer().name, QStringLiteral("Alfa Kft."));
            QCOMPARE(editor.currentDocument().seller().bankAccount, QStringLiteral("11111111-22222222-33333333"));
        }
        QCOMPARE(Docs::value(QStringLiteral("SELECT FSZSZAM FROM TBIZONYLATFEJ WHERE FAZONOSITO = ?"), {id}).toInt(), 1);

        DocumentEditorDlg reopened(Document::Invoice, Document::Normal, nullptr);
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
        QVERIFY(!reopened.saveDocument(false, error));
        QVERIFY(!error.isEmpty());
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
        DocumentEditorDlg::setLineEditor([&](TB::DocumentItem& line, bool isNew, QWidget*) {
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
        QCOMPARE(editor.edNetPrise->text(), QStringLiteral("95,00"));
        editor.onClickBtnNewItem();
        QCOMPARE(editor.gridModel()->rowCount(), 2);
    }

    // After an accepted edit Tab and Return open the next editable cell; past the last cell of
    // the last line a new line comes; hidden and read-only columns are never visited.
    void keyboardNavigation_data()
    {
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
        QTest::newRow("end of the last line adds a line") << 1 << 8 << QVariant(20.0) << next << -1 << 2 << 0 << 3;
        QTest::newRow("hidden total skipped") << 0 << 6 << QVariant(10.0) << next << 8 << 1 << 0 << 2;
        QTest::newRow("name skipped after an item code") << 0 << 0 << QVariant("AB01") << next << -1 << 0 << 3 << 2;
        QTest::newRow("back within the line") << 1 << 3 << QVariant(2.0) << previous << -1 << 1 << 2 << 2;
        QTest::newRow("back from the first cell to the line above") << 1 << 0 << QVariant("") << previous << -1 << 0 << 0 << 2;
        QTest::newRow("escape does not move") << 1 << 3 << QVariant(2.0) << int(QAbstractItemDelegate::NoHint) << -1 << 1 << 3 << 2;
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
        for (int r = 0; r < 2; ++r) {
            grid->setData(grid->index(r, 2), QStringLiteral("Tétel"));
            grid->setData(grid->index(r, 6), 5.0);
        }
        if (hidden >= 0)
            editor.tableItems->setColumnHidden(hidden, true);
        editor.tableItems->setCurrentIndex(grid->index(row, column));
        QVERIFY(grid->setData(grid->index(row, column), value));
        editor.tableItems->navigateAfterEdit(QAbstractItemDelegate::EndEditHint(hint));
        QCOMPARE(editor.tableItems->currentIndex().row(), toRow);
        QCOMPARE(editor.tableItems->currentIndex().column(), toColumn);
        QCOMPARE(grid->rowCount(), lines);
    }

    // A column hidden through the header menu stays hidden in the next editor window.
    void columnMemory()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        {
            DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
            const QList<QAction*> actions = editor.tableItems->horizontalHeader()->actions();
            QCOMPARE(actions.size(), 10);
            QVERIFY(!editor.tableItems->isColumnHidden(1));
            actions.at(1)->trigger();
            QVERIFY(editor.tableItems->isColumnHidden(1));
        }
        DocumentEditorDlg next(Document::Invoice, Document::Normal, nullptr);
        QVERIFY(next.tableItems->isColumnHidden(1));
        QVERIFY(!next.tableItems->isColumnHidden(2));
        next.tableItems->horizontalHeader()->actions().at(1)->trigger();
        QVERIFY(!next.tableItems->isColumnHidden(1));
    }

    // Typing into the item code cell lists "CODE - Name"; choosing one fills the line.
    void itemCodeCompletion()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        QVERIFY(EditorFixture::article(QStringLiteral("AB01"), QStringLiteral("Gyertya"), 1000));
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        editor.show();
        Model* grid = editor.gridModel();
        const QModelIndex code = grid->index(0, 0);
        editor.tableItems->setCurrentIndex(code);
        editor.tableItems->edit(code);
        auto* edit = editor.tableItems->findChild<QLineEdit*>();
        QVERIFY(edit);
        QTest::keyClicks(edit, QStringLiteral("ab"));
        auto* entries = qobject_cast<QStringListModel*>(edit->completer()->model());
        QVERIFY(entries);
        QCOMPARE(entries->stringList(), QStringList{QStringLiteral("AB01 - Gyertya")});
        emit edit->completer()->activated(QStringLiteral("AB01 - Gyertya"));
        QCOMPARE(editor.currentDocument().items().first().getName(), QStringLiteral("Gyertya"));
        QCOMPARE(editor.tableItems->currentIndex().column(), 3);
    }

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
        QVERIFY(editor.close());
        QVERIFY(messages.messages.isEmpty());
        editor.show();
        editor.edOrderId->setText(QStringLiteral("R-1"));
        QVERIFY(!editor.close());
        QCOMPARE(messages.messages.size(), 1);
        QVERIFY(editor.isVisible());
    }
};

TB_REGISTER_TEST(EditorWindowTest)
#include "tst_EditorWindow.moc"
