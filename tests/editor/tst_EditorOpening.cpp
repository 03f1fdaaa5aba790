#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "EditorFixture.h"
#include "SharedDatabases.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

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

    // A stored invoice of the customer, issued.
    static int storedInvoice(int customerId, const QString& customerName)
    {
        Document invoice = Docs::invoice(3);
        invoice.customer().id = customerId;
        invoice.customer().name = customerName;
        return Docs::save(invoice, false) ? invoice.getId() : -1;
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

    // The lines are compared by value when the window closes: a quantity typed and typed back
    // is no change.
    void closeAfterLineEdits_data()
    {
        QTest::addColumn<QList<double>>("typed");
        QTest::addColumn<bool>("asks");
        QTest::newRow("nothing typed") << QList<double>{} << false;
        QTest::newRow("quantity changed") << QList<double>{5.0} << true;
        QTest::newRow("changed and typed back") << QList<double>{5.0, 2.0} << false;
    }
    void closeAfterLineEdits()
    {
        QFETCH(QList<double>, typed);
        QFETCH(bool, asks);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        const int customer = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        const int id = storedInvoice(customer, QStringLiteral("Alfa Kft."));
        QVERIFY(id > 0);
        MessageRecorder messages;
        messages.answers << TB::Button::No;
        DocumentEditorDlg editor(Document::Invoice, Document::Normal, nullptr);
        QVERIFY2(editor.loadDocument(id, true, Document::Invoice), qPrintable(editor.lastError()));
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
