#include "ModalDriver.h"
#include "TestRegistry.h"
#include "TestSupport.h"

#include "EditorFixture.h"
#include "SharedDatabases.h"
#include "TB/app/ImgWorkspace.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/masterdata/gui/PaymentMethodWindows.h"
#include "TB/partners/PartnerItemTableModel.h"
#include "TB/partners/TaxNumberCheck.h"
#include "TB/partners/gui/PartnerItemEditorDlg.h"
#include "TB/partners/gui/PartnerItemListDlg.h"

#include <QDateEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QtTest>

using TB::DocumentEditorDlg;

namespace {

// What differs between the customer and the payment method picker of the editor.
struct PickerKind
{
    QString listTitle;
    QComboBox* (*box)(DocumentEditorDlg&);
    QPushButton* (*button)(DocumentEditorDlg&);
    // Stores a record of the kind in the database; its id.
    int (*store)(const QString& name, int days, int formatId);
    // Fills the editor dialog of the kind with a record of that name.
    void (*fill)(TB::AbstractItemEditorDlg* dialog, const QString& name, bool isNew);
};

int storePartner(const QString& name, int days, int) { return EditorFixture::partner(name, days); }

void fillPartner(TB::AbstractItemEditorDlg* dialog, const QString& name, bool isNew)
{
    using Row = TB::PartnerItemTableModel::Row;
    // The stored partners' tax numbers are taken as known to the tax authority.
    if (auto* editor = qobject_cast<TB::PartnerItemEditorDlg*>(dialog))
        editor->setTaxNumberChecker([](const QString&) {
            return TB::TaxNumberCheck{TB::TaxNumberCheck::Outcome::Valid, QString()};
        });
    setField(dialog, Row::NameRow, name);
    // The partners stored by the fixture name only their country's code.
    setField(dialog, Row::CountryRow, QStringLiteral("Magyarország"), Qt::DisplayRole);
    if (!isNew)
        return;
    setField(dialog, Row::AreaCodeRow, QStringLiteral("6720"));
    setField(dialog, Row::TownRow, QStringLiteral("Szeged"));
    setField(dialog, Row::PublicPlaceNameRow, QStringLiteral("Kárász"));
    setField(dialog, Row::PublicPlaceTypeRow, QStringLiteral("utca"));
    setField(dialog, Row::CurrencyRow, TB::settings.defaultCurrency.getId());
}

void fillPaymentMethod(TB::AbstractItemEditorDlg* dialog, const QString& name, bool isNew)
{
    setField(dialog, 0, name);
    if (isNew)
        setField(dialog, 1, 15);
}

PickerKind pickerKind(const QString& name)
{
    if (name == QLatin1String("customer"))
        return {QStringLiteral("Partner list"), [](DocumentEditorDlg& e) { return e.cboCustomer; },
                [](DocumentEditorDlg& e) { return e.btnCustomers; }, storePartner, fillPartner};
    return {QStringLiteral("Payment Method List"), [](DocumentEditorDlg& e) { return e.cboPaymentMethod; },
            [](DocumentEditorDlg& e) { return e.btnPaymentMethods; }, EditorFixture::paymentMethod, fillPaymentMethod};
}

QList<TB::AbstractItemListDlg*> pickersIn(QMdiArea& area)
{
    QList<TB::AbstractItemListDlg*> found;
    for (QMdiSubWindow* window : area.subWindowList())
        if (auto* list = qobject_cast<TB::AbstractItemListDlg*>(window))
            found << list;
    return found;
}

template <typename Window>
int indexOf(Window* window, int id)
{
    for (int row = 0; row < window->items().size(); ++row)
        if (window->items().at(row).getId() == id)
            return row;
    return -1;
}

// The row of the record of that id in the picker's table, -1 when it is not there.
int rowOf(TB::AbstractItemListDlg* picker, int id)
{
    if (auto* partners = qobject_cast<TB::PartnerItemListDlg*>(picker))
        return indexOf(partners, id);
    if (auto* methods = qobject_cast<TB::PaymentMethodItemListDlg*>(picker))
        return indexOf(methods, id);
    return -1;
}

// The id of the record the picker would hand over, -1 when none.
int chosenId(TB::AbstractItemListDlg* picker)
{
    if (auto* partners = qobject_cast<TB::PartnerItemListDlg*>(picker))
        return partners->currentItem() ? static_cast<TB::Partner*>(partners->currentItem())->getId() : -1;
    if (auto* methods = qobject_cast<TB::PaymentMethodItemListDlg*>(picker))
        return methods->currentItem() ? static_cast<TB::PaymentMethod*>(methods->currentItem())->getId() : -1;
    return -1;
}

void clickRow(TB::AbstractItemListDlg* picker, int row)
{
    QTableView* view = picker->tviewItemList;
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

int currentId(QComboBox* box) { return box->currentIndex() < 0 ? -1 : box->currentData().toInt(); }

void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

} // namespace

// The editor's "..." buttons open the partner and payment method list windows as its pickers in
// the workspace: Select hands the chosen record back, and what is added, changed or deleted there
// reaches the editor's boxes without choosing for the user.
class EditorPickersTest : public QObject
{
    Q_OBJECT

private slots:
    void init() { EditorFixture::setUpWindowCompany(); }
    void cleanup() { Docs::tearDown(); }

    void pickers_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("kind");
        for (const QString& driver : TestDatabase::drivers()) {
            if (driver != QLatin1String("QSQLITE") && driver != QLatin1String("QPSQL"))
                continue;
            for (const char* name : {"customer", "payment method"})
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(name))) << driver << QString::fromLatin1(name);
        }
    }
    void pickers()
    {
        QFETCH(QString, driver);
        QFETCH(QString, kind);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        const PickerKind picks = pickerKind(kind);
        const bool customer = kind == QLatin1String("customer");
        const int alfa = picks.store(customer ? QStringLiteral("Alfa Kft.") : QStringLiteral("Készpénz"), 0, 1005);
        const int beta = picks.store(customer ? QStringLiteral("Béta Bt.") : QStringLiteral("Átutalás"), 8, 1006);
        QVERIFY(alfa > 0 && beta > 0);
        // The payment method is checked once a customer is chosen.
        const int buyer = customer ? alfa : EditorFixture::partner(QStringLiteral("Vevő Kft."));
        // A supplier is listed in the partner picker but is no customer.
        const int supplier = EditorFixture::partner(QStringLiteral("Szállító Kft."));
        QVERIFY(Docs::exec(QStringLiteral("UPDATE TPARTNEREK SET FTIPUS = 1 WHERE FAZONOSITO = ?"), {supplier}));

        TB::ImgWorkspace area(nullptr, nullptr);
        area.resize(1400, 900);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));
        auto* editor = new DocumentEditorDlg(TB::Document::Invoice, TB::Document::Normal, nullptr, &area, Qt::SubWindow);
        editor->workspace = &area;
        area.showSubWindow(editor);
        QComboBox* box = picks.box(*editor);
        editor->cboCustomer->setCurrentIndex(editor->cboCustomer->findData(buyer));
        box->setCurrentIndex(box->findData(alfa));
        MessageRecorder messages;

        // Opened on the current record, once per editor, titled after it.
        const auto open = [&]() -> TB::AbstractItemListDlg* {
            picks.button(*editor)->click();
            const QList<TB::AbstractItemListDlg*> found = pickersIn(area);
            return found.size() == 1 ? found.first() : nullptr;
        };
        QPointer<TB::AbstractItemListDlg> picker = open();
        QVERIFY(picker);
        QCOMPARE(picker->windowTitle(), picks.listTitle + QStringLiteral(" [Document Editor - Invoice]"));
        QVERIFY(picker->btnSelect->isEnabled());
        const QModelIndexList marked = picker->tviewItemList->selectionModel()->selectedRows();
        QCOMPARE(marked.size(), 1);
        QCOMPARE(marked.first().row(), rowOf(picker, alfa));
        QCOMPARE(open(), picker.data());
        QCOMPARE(area.activeSubWindow(), picker.data());

        // Select hands over the row the user clicks; the marked row alone is no choice.
        picker->btnSelect->click();
        settle();
        QVERIFY(picker);
        QCOMPARE(currentId(box), alfa);
        clickRow(picker, rowOf(picker, beta));
        QCOMPARE(chosenId(picker), beta);
        picker->btnSelect->click();
        settle();
        QVERIFY(!picker);
        QCOMPARE(currentId(box), beta);
        if (!customer) {
            // The method's deadline and format follow it into the editor.
            QCOMPARE(editor->edPrompt->date(), editor->edCreated->date().addDays(8));
            QCOMPARE(editor->cboDocFormat->currentData().toInt(), 1006);
        } else {
            picker = open();
            QVERIFY(picker);
            clickRow(picker, rowOf(picker, supplier));
            picker->btnSelect->click();
            settle();
            QCOMPARE(messages.all(), QStringLiteral("Szállító Kft. is not a buyer: only partners of the kind buyer or both "
                                                    "can be the customer of a document."));
            messages.messages.clear();
            QCOMPARE(box->findData(supplier), -1);
            QCOMPARE(currentId(box), beta);
        }

        // Added in the picker: a new last entry, the chosen one stays chosen.
        picker = open();
        QVERIFY(picker);
        const int entries = box->count();
        {
            ModalDriver driver([&](TB::AbstractItemEditorDlg* dialog) {
                picks.fill(dialog, QStringLiteral("Gamma"), true);
                pressOk(dialog);
            });
            picker->btnNew->click();
            QCOMPARE(driver.shown, 1);
        }
        QCOMPARE(messages.all(), QString());
        QCOMPARE(box->count(), entries + 1);
        QCOMPARE(box->itemText(entries), QStringLiteral("Gamma"));
        const int gamma = box->itemData(entries).toInt();
        QVERIFY(gamma > 0);
        QCOMPARE(currentId(box), beta);

        // Changed in the picker: the entry's text follows.
        {
            ModalDriver driver([&](TB::AbstractItemEditorDlg* dialog) {
                picks.fill(dialog, QStringLiteral("Alfa új"), false);
                pressOk(dialog);
            });
            clickRow(picker, rowOf(picker, alfa));
            picker->btnEdit->click();
            QCOMPARE(driver.shown, 1);
        }
        QCOMPARE(messages.all(), QString());
        QCOMPARE(box->itemText(box->findData(alfa)), QStringLiteral("Alfa új"));
        QCOMPARE(currentId(box), beta);

        // Deleted in the picker: the entry goes; deleting the chosen one leaves none chosen.
        for (const int id : {gamma, beta}) {
            clickRow(picker, rowOf(picker, id));
            messages.answers << TB::Button::Yes;
            picker->btnDelete->click();
            QCOMPARE(box->findData(id), -1);
        }
        QCOMPARE(box->count(), entries - 1);
        QCOMPARE(currentId(box), -1);
        QString error;
        QVERIFY(!editor->validate(error));
        QCOMPARE(error,
                 customer ? QStringLiteral("You must select a customer!") : QStringLiteral("You must set the payment method!"));
        QStringList asked;
        for (const auto& message : messages.messages)
            asked << message.text;
        QCOMPARE(asked, QStringList(2, QStringLiteral("Do your really want to delete the selected item?")));
        picker->close();
        settle();
        QVERIFY(!picker);
    }
};

TB_REGISTER_TEST(EditorPickersTest)
#include "tst_EditorPickers.moc"
