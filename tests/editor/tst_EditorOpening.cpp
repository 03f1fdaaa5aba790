#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "EditorFixture.h"
#include "SharedDatabases.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/DBConnection.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Seams.h"
#include "TB/foundation/Settings.h"

#include <QHeaderView>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using TB::Document;
using TB::DocumentEditorDlg;
using Model = TB::DocumentItemListTableModel;

// Opening a window: the customer box as the partners fill it, and what counts as a change of
// the lines when the window closes.
class EditorOpeningTest : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    std::unique_ptr<QSettings> ini;

    static int partner(const QString& name, int type, int copies)
    {
        return SharedDatabases::insert(QStringLiteral("TPARTNEREK"),
                                       {QStringLiteral("FNEV"), QStringLiteral("FTIPUS"), QStringLiteral("FORSZAGKOD"),
                                        QStringLiteral("FIRSZ"), QStringLiteral("FTELEPULES"), QStringLiteral("FADOSZAM"),
                                        QStringLiteral("FDEFSZLAPELD")},
                                       {name, type, QStringLiteral("HU"), QStringLiteral("4025"), QStringLiteral("Debrecen"),
                                        QStringLiteral("87654321-1-09"), copies});
    }

    static QStringList texts(const QComboBox* box)
    {
        QStringList shown;
        for (int i = 0; i < box->count(); ++i)
            shown << box->itemText(i);
        return shown;
    }

    // What the form shows and lets the user do: every field's content, every button's state, the
    // grid's lines and columns.
    static QStringList formShown(const DocumentEditorDlg& editor)
    {
        // Layouts and scroll bars follow posted events: both windows are compared settled.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QStringList shown{editor.windowTitle(), QString::number(editor.gridModel()->rowCount()),
                          QString::number(editor.gridModel()->isEditable()), QString::number(editor.isReadOnly())};
        for (int column = 0; column < editor.gridModel()->columnCount(); ++column)
            shown << QString::number(editor.tableItems->isColumnHidden(column));
        shown << QString::number(editor.tableItems->horizontalHeader()->actions().size());
        // Qt's own helper widgets are made in an order of their own: the states are compared
        // as a sorted list.
        QStringList states;
        const QList<QWidget*> widgets = editor.widget()->findChildren<QWidget*>();
        for (const QWidget* widget : widgets) {
            QString state = widget->objectName() + QStringLiteral(" enabled ") + QString::number(widget->isEnabled()) +
                            QStringLiteral(" hidden ") + QString::number(widget->isHidden());
            if (const auto* box = qobject_cast<const QComboBox*>(widget))
                state += QStringLiteral(" current ") + QString::number(box->currentIndex()) + QLatin1Char(' ') +
                         texts(box).join(QLatin1Char('|'));
            else if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
                state += QLatin1Char(' ') + spin->text();
            else if (const auto* line = qobject_cast<const QLineEdit*>(widget))
                state += QLatin1Char(' ') + line->text();
            else if (const auto* text = qobject_cast<const QTextEdit*>(widget))
                state += QLatin1Char(' ') + text->toPlainText() + QLatin1Char(' ') + QString::number(text->maximumHeight());
            else if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
                state += QLatin1Char(' ') + button->text() + QLatin1Char(' ') + QString::number(button->isChecked());
            else if (const auto* label = qobject_cast<const QLabel*>(widget))
                state += QLatin1Char(' ') + label->text();
            states << state;
        }
        states.sort();
        return shown + states;
    }

    // A stored invoice of the customer, issued.
    static int storedInvoice(int customerId, const QString& customerName, bool forContinue = false)
    {
        Document invoice = Docs::invoice(3);
        invoice.customer().id = customerId;
        invoice.customer().name = customerName;
        return Docs::save(invoice, forContinue) ? invoice.getId() : -1;
    }

private slots:
    void init()
    {
        EditorFixture::setUpWindowCompany();
        ini = std::make_unique<QSettings>(home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = ini.get();
        TB::settings.setDocumentEditorTableViewEditable(true);
    }
    void cleanup()
    {
        DocumentEditorDlg::dropSpare();
        TB::settings.iniSettings = nullptr;
        ini.reset();
        Docs::tearDown();
    }

    // Buyers only, in Hungarian order, namesakes by id; a stored invoice selects its customer
    // by id, and typing in the box picks a partner whose rules then fill the form.
    void customerBox_data() { addDriverRows(); }
    void customerBox()
    {
        QFETCH(QString, driver);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        const int zsolt = partner(QStringLiteral("Zsolt Bt"), 0, 0);
        const int firstAbel = partner(QStringLiteral("Ábel Kft"), 0, 0);
        const int supplier = partner(QStringLiteral("Beszállító Kft"), 1, 0);
        const int csaba = partner(QStringLiteral("Csaba Zrt"), 2, 4);
        const int secondAbel = partner(QStringLiteral("Ábel Kft"), 0, 0);
        QVERIFY(zsolt > 0 && firstAbel > 0 && supplier > 0 && csaba > 0 && secondAbel > 0);
        const int id = storedInvoice(secondAbel, QStringLiteral("Ábel Kft"));
        QVERIFY(id > 0);

        DocumentEditorDlg opened(Document::Invoice, Document::Normal, nullptr);
        QVERIFY2(opened.loadDocument(id, false, Document::Invoice), qPrintable(opened.lastError()));
        QCOMPARE(texts(opened.cboCustomer), QStringList({QStringLiteral("Ábel Kft"), QStringLiteral("Ábel Kft"),
                                                         QStringLiteral("Csaba Zrt"), QStringLiteral("Zsolt Bt")}));
        QCOMPARE(opened.cboCustomer->itemData(0).toInt(), firstAbel);
        QCOMPARE(opened.cboCustomer->itemData(1).toInt(), secondAbel);
        QCOMPARE(opened.cboCustomer->findData(supplier), -1);
        QCOMPARE(opened.cboCustomer->currentData().toInt(), secondAbel);

        DocumentEditorDlg fresh(Document::Invoice, Document::Normal, nullptr);
        QCOMPARE(fresh.cboCustomer->currentIndex(), -1);
        fresh.show();
        QTest::keyClicks(fresh.cboCustomer, QStringLiteral("Cs"));
        QCOMPARE(fresh.cboCustomer->currentData().toInt(), csaba);
        QCOMPARE(fresh.edCopy->value(), 4);
    }

    // Editors share the customers they read; one opened after another workstation renamed a
    // partner shows the new name, and choosing a customer takes the partner as stored then, also
    // in an editor opened before the change.
    void customerChangedElsewhere_data() { addDriverRows(); }
    void customerChangedElsewhere()
    {
        QFETCH(QString, driver);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        const int alfa = partner(QStringLiteral("Alfa Kft"), 0, 2);
        const int beta = partner(QStringLiteral("Béta Bt"), 2, 0);
        QVERIFY(alfa > 0 && beta > 0);
        DocumentEditorDlg before(Document::Invoice, Document::Normal, nullptr);
        QCOMPARE(texts(before.cboCustomer), QStringList({QStringLiteral("Alfa Kft"), QStringLiteral("Béta Bt")}));
        // Both read in full before the change, as an earlier choice reads them.
        before.cboCustomer->setCurrentIndex(before.cboCustomer->findData(alfa));
        QCOMPARE(before.edCopy->value(), 2);
        before.cboCustomer->setCurrentIndex(before.cboCustomer->findData(beta));

        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QVERIFY(SharedDatabases::exec(
            other.db(), QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?, FDEFSZLAPELD = ?, FIDO = ? WHERE FAZONOSITO = ?"),
            {QStringLiteral("Gamma Zrt"), 5, SharedDatabases::stampTime().addDays(1), alfa}));

        DocumentEditorDlg after(Document::Invoice, Document::Normal, nullptr);
        QCOMPARE(texts(after.cboCustomer), QStringList({QStringLiteral("Béta Bt"), QStringLiteral("Gamma Zrt")}));
        QCOMPARE(after.cboCustomer->findData(alfa), 1);
        for (DocumentEditorDlg* editor : {&before, &after}) {
            editor->cboCustomer->setCurrentIndex(editor->cboCustomer->findData(alfa));
            QCOMPARE(editor->edCopy->value(), 5);
            editor->fillDocumentFromForm();
            QCOMPARE(editor->currentDocument().customer().name, QStringLiteral("Gamma Zrt"));
        }
    }

    // Editors share the lists and the company's settings they read while nothing changes; one
    // opened after another workstation added, changed or deleted a currency, a payment method, a
    // customer or the company's defaults shows the change, and no longer what was deleted.
    void reopenedAfterChangeElsewhere_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QStringList>("shown");
        for (const QString& driver : TestDatabase::drivers()) {
            const auto row = [&](const char* change, const char* box, const QStringList& shown) {
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(change)))
                    << driver << QString::fromLatin1(change) << QString::fromLatin1(box) << shown;
            };
            row("nothing", "customer", {QStringLiteral("Alfa Kft"), QStringLiteral("Béta Bt")});
            row("currency added", "currency", {QStringLiteral("€ (EUR)"), QStringLiteral("Ft (HUF)"), QStringLiteral("$ (USD)")});
            row("currency renamed", "currency", {QStringLiteral("euró (EUR)"), QStringLiteral("Ft (HUF)")});
            row("currency deleted", "currency", {QStringLiteral("Ft (HUF)")});
            row("payment method renamed", "method", {QStringLiteral("Átutalás 15 nap"), QStringLiteral("Készpénz")});
            row("payment method deleted", "method", {QStringLiteral("Készpénz")});
            row("customer renamed", "customer", {QStringLiteral("Béta Bt"), QStringLiteral("Gamma Zrt")});
            row("customer deleted", "customer", {QStringLiteral("Béta Bt")});
            row("comment changed", "comment", {QStringLiteral("Köszönjük a vásárlást!")});
            row("account changed", "account", {QStringLiteral("99999999-88888888-77777777")});
        }
    }
    void reopenedAfterChangeElsewhere()
    {
        QFETCH(QString, driver);
        QFETCH(QString, change);
        QFETCH(QString, box);
        QFETCH(QStringList, shown);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        const int alfa = partner(QStringLiteral("Alfa Kft"), 0, 0);
        QVERIFY(alfa > 0 && partner(QStringLiteral("Béta Bt"), 2, 0) > 0);
        const int transfer = EditorFixture::paymentMethod(QStringLiteral("Átutalás"), 8, 1005);
        QVERIFY(transfer > 0 && EditorFixture::paymentMethod(QStringLiteral("Készpénz"), 0, 1006) > 0);
        const auto boxShown = [&box](const DocumentEditorDlg& editor) {
            if (box == QLatin1String("comment"))
                return QStringList{editor.edComment->toPlainText()};
            const QHash<QString, const QComboBox*> boxes{{QStringLiteral("currency"), editor.cboCurrency},
                                                         {QStringLiteral("method"), editor.cboPaymentMethod},
                                                         {QStringLiteral("customer"), editor.cboCustomer},
                                                         {QStringLiteral("account"), editor.cboBankAccount}};
            return texts(boxes.value(box));
        };
        // Read by the first, and by the one built ahead after it.
        std::unique_ptr<DocumentEditorDlg> first(DocumentEditorDlg::open(Document::Invoice, Document::Normal, nullptr, nullptr));
        const QStringList before = boxShown(*first);
        const QStringList firstShown = formShown(*first);
        DocumentEditorDlg::prepareSpare();

        const QString stamp = QStringLiteral(", FUSER = 'bea', FIDO = ?");
        const QDateTime later = SharedDatabases::stampTime().addDays(1);
        const QHash<QString, QPair<QString, QVariantList>> changes{
            {QStringLiteral("currency added"),
             {QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD) VALUES (?, ?)"), {QStringLiteral("$"), QStringLiteral("USD")}}},
            {QStringLiteral("currency renamed"),
             {QStringLiteral("UPDATE TVALUTAK SET FJEL = ?") + stamp + QStringLiteral(" WHERE FKOD = 'EUR'"),
              {QStringLiteral("euró"), later}}},
            {QStringLiteral("currency deleted"), {QStringLiteral("DELETE FROM TVALUTAK WHERE FKOD = 'EUR'"), {}}},
            {QStringLiteral("payment method renamed"),
             {QStringLiteral("UPDATE TFIZMOD SET FNEV = ?") + stamp + QStringLiteral(" WHERE FAZONOSITO = ?"),
              {QStringLiteral("Átutalás 15 nap"), later, transfer}}},
            {QStringLiteral("payment method deleted"), {QStringLiteral("DELETE FROM TFIZMOD WHERE FAZONOSITO = ?"), {transfer}}},
            {QStringLiteral("customer renamed"),
             {QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?") + stamp + QStringLiteral(" WHERE FAZONOSITO = ?"),
              {QStringLiteral("Gamma Zrt"), later, alfa}}},
            {QStringLiteral("customer deleted"), {QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {alfa}}},
            {QStringLiteral("comment changed"),
             {QStringLiteral("UPDATE TBEALLIT SET FDEFSZAMLAMEGJEGYZ = ?") + stamp,
              {QStringLiteral("Köszönjük a vásárlást!"), later}}},
            {QStringLiteral("account changed"),
             {QStringLiteral("UPDATE TBEALLIT SET FCEGBANKSZLA = ?") + stamp,
              {QStringLiteral("99999999-88888888-77777777"), later}}}};
        if (changes.contains(change)) {
            Docs::OtherWorkstation other;
            QVERIFY(other.isOpen());
            QVERIFY(SharedDatabases::exec(other.db(), changes.value(change).first, changes.value(change).second));
        } else {
            QCOMPARE(before, shown);
        }

        MessageRecorder messages;
        std::unique_ptr<DocumentEditorDlg> prepared(
            DocumentEditorDlg::open(Document::Invoice, Document::Normal, nullptr, nullptr));
        DocumentEditorDlg built(Document::Invoice, Document::Normal, nullptr);
        for (const DocumentEditorDlg* editor : {prepared.get(), &built})
            QCOMPARE(boxShown(*editor), shown);
        if (!changes.contains(change))
            QCOMPARE(formShown(*prepared), firstShown);
        QCOMPARE(messages.all(), QString());
    }

    // A list read inside a transaction holds rows that may never be committed: the next window
    // reads the list again rather than take it, even when the counter comes back to the same
    // value with other rows.
    void uncommittedListNotShared_data() { addDriverRows(); }
    void uncommittedListNotShared()
    {
        QFETCH(QString, driver);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        DocumentEditorDlg first(Document::Invoice, Document::Normal, nullptr);
        QVERIFY(TB::mainDbConnection.transaction());
        QVERIFY(Docs::exec(QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD) VALUES (?, ?)"),
                           {QStringLiteral("$"), QStringLiteral("USD")}));
        {
            DocumentEditorDlg inside(Document::Invoice, Document::Normal, nullptr);
            QVERIFY(inside.cboCurrency->findText(QStringLiteral("$ (USD)")) >= 0);
        }
        QVERIFY(TB::mainDbConnection.rollback());
        // Another workstation's write brings the counter where the rolled-back one left it.
        Docs::OtherWorkstation other;
        QVERIFY(other.isOpen());
        QVERIFY(SharedDatabases::exec(other.db(), QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD) VALUES (?, ?)"),
                                      {QStringLiteral("£"), QStringLiteral("GBP")}));
        DocumentEditorDlg after(Document::Invoice, Document::Normal, nullptr);
        QVERIFY(after.cboCurrency->findText(QStringLiteral("£ (GBP)")) >= 0);
        QCOMPARE(after.cboCurrency->findText(QStringLiteral("$ (USD)")), -1);
        QCOMPARE(after.cboCurrency->count(), 3);
    }

    // A window whose widgets were built ahead reads its data when it is taken: it shows what a
    // window built then shows, with the lists, settings and documents as they are at that moment.
    void preparedWindowAsNewOne_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("subtype");
        QTest::addColumn<bool>("gridEditable");
        QTest::addColumn<int>("load"); // 0 none, 1 the stored invoice, 2 a copy of it
        QTest::newRow("new invoice") << int(Document::Invoice) << int(Document::Normal) << false << 0;
        QTest::newRow("new invoice, grid typed into") << int(Document::Invoice) << int(Document::Normal) << true << 0;
        QTest::newRow("new delivery note") << int(Document::BusinessDocument) << int(Document::DeliveryNote) << false << 0;
        QTest::newRow("new pattern") << int(Document::Pattern) << int(Document::Normal) << false << 0;
        QTest::newRow("stored invoice") << int(Document::Invoice) << int(Document::Normal) << false << 1;
        QTest::newRow("copy of a stored invoice") << int(Document::Invoice) << int(Document::Normal) << true << 2;
    }
    void preparedWindowAsNewOne()
    {
        QFETCH(int, type);
        QFETCH(int, subtype);
        QFETCH(bool, gridEditable);
        QFETCH(int, load);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        TB::settings.setDocumentEditorTableViewEditable(!gridEditable);
        DocumentEditorDlg::prepareSpare();
        QVERIFY(DocumentEditorDlg::hasSpare());

        // All of this after the widgets were built.
        TB::settings.setDocumentEditorTableViewEditable(gridEditable);
        QVERIFY(EditorFixture::paymentMethod(QStringLiteral("Átutalás 8 nap"), 8, 1005) > 0);
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."), 8, 3);
        const int id = storedInvoice(customer, QStringLiteral("Alfa Kft."));
        QVERIFY(id > 0);

        std::unique_ptr<DocumentEditorDlg> prepared(DocumentEditorDlg::open(type, subtype, nullptr, nullptr, load > 0));
        QVERIFY(!DocumentEditorDlg::hasSpare());
        DocumentEditorDlg fresh(type, subtype, nullptr);
        if (load > 0) {
            QVERIFY2(prepared->loadDocument(id, load == 2, Document::Invoice), qPrintable(prepared->lastError()));
            QVERIFY2(fresh.loadDocument(id, load == 2, Document::Invoice), qPrintable(fresh.lastError()));
        }
        QCOMPARE(formShown(*prepared), formShown(fresh));
        QVERIFY(prepared->cboPaymentMethod->findText(QStringLiteral("Átutalás 8 nap")) >= 0);
        QVERIFY(prepared->cboCustomer->findData(customer) >= 0);
        QCOMPARE(prepared->gridModel()->isEditable(), gridEditable && load != 1);
    }

    // Opening an editor has the next one's widgets built once the pause is over; a negative
    // pause builds none, and a window is taken once only.
    void nextWindowBuiltAhead()
    {
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        TB::setSeam(&TB::Seams::spareEditorDelayMs, 0);
        std::unique_ptr<DocumentEditorDlg> first(DocumentEditorDlg::open(Document::Invoice, Document::Normal, nullptr, nullptr));
        QVERIFY(!DocumentEditorDlg::hasSpare());
        // Generous: only a stalled machine takes long, and then the test waits rather than fails.
        QTRY_VERIFY_WITH_TIMEOUT(DocumentEditorDlg::hasSpare(), 120000);
        std::unique_ptr<DocumentEditorDlg> second(DocumentEditorDlg::open(Document::Invoice, Document::Normal, nullptr, nullptr));
        QVERIFY(!DocumentEditorDlg::hasSpare());
        QVERIFY(second.get() != first.get());
        QCOMPARE(formShown(*second), formShown(*first));

        TB::setSeam(&TB::Seams::spareEditorDelayMs, -1);
        DocumentEditorDlg::dropSpare();
        QTest::qWait(0);
        std::unique_ptr<DocumentEditorDlg> third(DocumentEditorDlg::open(Document::Invoice, Document::Normal, nullptr, nullptr));
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents();
        QVERIFY(!DocumentEditorDlg::hasSpare());
    }

    // The lines are compared by value when the window closes: a quantity typed and typed back
    // is no change. A copy of another document ("Copy as") is unsaved work until it is stored,
    // touched or not.
    void closeAfterLineEdits_data()
    {
        QTest::addColumn<bool>("asCopy");
        QTest::addColumn<QList<double>>("typed");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing typed") << false << QList<double>{} << false;
        QTest::newRow("quantity changed") << false << QList<double>{5.0} << true;
        QTest::newRow("changed and typed back") << false << QList<double>{5.0, 2.0} << false;
        QTest::newRow("a copy, nothing typed") << true << QList<double>{} << true;
        QTest::newRow("a copy, changed and typed back") << true << QList<double>{5.0, 2.0} << true;
    }
    void closeAfterLineEdits()
    {
        QFETCH(bool, asCopy);
        QFETCH(QList<double>, typed);
        QFETCH(bool, asks);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        // A copy is made of an issued invoice; the document itself is one saved to go on with.
        const int id = storedInvoice(customer, QStringLiteral("Alfa Kft."), !asCopy);
        QVERIFY(id > 0);
        MessageRecorder messages;
        messages.answers << TB::Button::No;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        QVERIFY2(editor.loadDocument(id, asCopy, Document::Invoice), qPrintable(editor.lastError()));
        Model* grid = editor.gridModel();
        // The second line of the stored invoice has 2 pieces.
        QCOMPARE(grid->index(1, Model::Amount).data(Qt::EditRole).toDouble(), 2.0);
        for (double quantity : typed)
            QVERIFY(grid->setData(grid->index(1, Model::Amount), quantity));
        editor.show();
        QCOMPARE(editor.close(), !asks);
        QCOMPARE(messages.messages.size(), asks ? 1 : 0);
        if (asks)
            QVERIFY(messages.contains(QStringLiteral("unsaved changes")));
    }
};

TB_REGISTER_TEST(EditorOpeningTest)
#include "tst_EditorOpening.moc"
