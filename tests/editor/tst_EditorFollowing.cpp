/*
 * Plays two workstations against each other. A test opens an editor, writes to the database
 * through a second connection, and then looks at what the editor shows or how its save answers.
 * Changes reach the choice boxes through TB::TableChanges, whose check the tests call by hand at
 * the moment they need it; where a test leaves it out, the editor has to find the change by
 * itself. Each test prepares the database and master data first and opens its editor afterwards,
 * and the same short change name labels the data row and selects the SQL to run.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "DocumentFixture.h"
#include "EditorFixture.h"
#include "SharedDatabases.h"
#include "TB/editor/DocumentItemListTableModel.h"
#include "TB/editor/gui/DocumentEditorDlg.h"
#include "TB/foundation/MessageService.h"
#include "TB/foundation/Settings.h"
#include "TB/foundation/TableChanges.h"
#include "TB/masterdata/Vat.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using TB::Document;
using TB::DocumentEditorDlg;

namespace {
// Lists the texts in the order of the box, so comparing them checks the sorting as well as the
// contents.
QStringList boxTexts(const QComboBox* box)
{
    QStringList shown;
    for (int i = 0; i < box->count(); ++i)
        shown << box->itemText(i);
    return shown;
}

// Another workstation writes a row as the program does: the stamps and the change number move.
bool changedOnOtherWorkstation(const QString& sql, const QVariantList& values)
{
    // The second connection lives only for this call and is gone before the editor looks again.
    // False means that it did not open or that the statement failed.
    Docs::OtherWorkstation other;
    return other.isOpen() && SharedDatabases::exec(other.db(), sql, values);
}

// The tail of a SET list: it begins with a comma, so it goes after the first assignment and before
// WHERE. It brings one placeholder of its own, so the values are bound as new value, time, id. A
// change number that is still NULL counts as 0 and becomes 1.
const QString byBea = QStringLiteral(", FUSER = 'bea', FIDO = ?, FVALTOZAT = COALESCE(FVALTOZAT, 0) + 1");
// A fixed time, because the expected messages spell it out as 2024.03.05. 09:15:00.
QDateTime beaSaved() { return QDateTime(QDate(2024, 3, 5), QTime(9, 15, 0)); }
} // namespace

// An open document editor and what other workstations change meanwhile: its choice lists follow
// (customers, payment methods, currencies, and the VAT rates its line editor offers), and a save
// whose customer or VAT rate changed or vanished since it was chosen says so before a number is
// taken.
class EditorFollowingTest : public QObject
{
    Q_OBJECT

    QTemporaryDir home;
    // Declared after home, so the settings object goes before the directory its file is in.
    std::unique_ptr<QSettings> ini;
    // Id of the partner Alfa Kft. Each test that needs it stores the partner anew and sets this,
    // as the database is prepared again for every row.
    int alfa = 0;

    // An editor of a new invoice, the counters noted as it opened.
    std::unique_ptr<DocumentEditorDlg> openEditor()
    {
        auto editor = std::make_unique<DocumentEditorDlg>(Document::Invoice, Document::Normal, nullptr);
        editor->taxpayerCheck = acceptingTaxpayerCheck();
        // Has to come before the other workstation writes: a change counts as one only against the
        // numbers noted here.
        TB::TableChanges::instance().check();
        return editor;
    }

private slots:
    void init()
    {
        EditorFixture::setUpWindowCompany();
        ini = std::make_unique<QSettings>(home.filePath(QStringLiteral("tallowbridge.ini")), QSettings::IniFormat);
        TB::settings.iniSettings = ini.get();
        // Rows run on different databases, so the numbers noted for the previous one must not be
        // compared with those of the next.
        TB::TableChanges::instance().forget();
    }
    void cleanup()
    {
        // Comes first, while the settings and the database are still in place.
        DocumentEditorDlg::dropSpare();
        // Cleared before the object is deleted, so TB::settings is not left pointing at it.
        TB::settings.iniSettings = nullptr;
        ini.reset();
        Docs::tearDown();
    }

    void choiceListsFollow_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("currencies");
        QTest::addColumn<QStringList>("customers");
        QTest::addColumn<QStringList>("methods");
        // The currencies in the order of their codes.
        const QStringList forintAndEuro{QStringLiteral("€ (EUR)"), QStringLiteral("Ft (HUF)")};
        const QStringList alfaOnly{QStringLiteral("Alfa Kft.")};
        const QStringList transfer{QStringLiteral("Átutalás")};
        for (const QString& driver : TestDatabase::drivers()) {
            // The change text serves twice, in the name of the row and as the key of the SQL in
            // the test. It has to be spelled the same in both places, as an unknown key would give
            // an empty statement.
            const auto row = [&](const char* change, const QStringList& currencies, const QStringList& customers,
                                 const QStringList& methods) {
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(change)))
                    << driver << QString::fromLatin1(change) << currencies << customers << methods;
            };
            // The dollar comes last although its sign would sort elsewhere: EUR, HUF, USD is the
            // order of the codes.
            row("currency added", {QStringLiteral("€ (EUR)"), QStringLiteral("Ft (HUF)"), QStringLiteral("$ (USD)")}, alfaOnly,
                transfer);
            // Only the symbol changes, so the euro keeps its place.
            row("currency renamed", {QStringLiteral("euró (EUR)"), QStringLiteral("Ft (HUF)")}, alfaOnly, transfer);
            // The euro is deleted and not the forint, because the forint is the currency chosen in
            // the editor and has to stay chosen.
            row("currency deleted", {QStringLiteral("Ft (HUF)")}, alfaOnly, transfer);
            row("customer added", forintAndEuro, {QStringLiteral("Alfa Kft."), QStringLiteral("Béta Bt.")}, transfer);
            row("customer renamed", forintAndEuro, {QStringLiteral("Alfa Zrt.")}, transfer);
            row("payment method added", forintAndEuro, alfaOnly, {QStringLiteral("Átutalás"), QStringLiteral("Készpénz")});
        }
    }
    void choiceListsFollow()
    {
        QFETCH(QString, driver);
        QFETCH(QString, change);
        QFETCH(QStringList, currencies);
        QFETCH(QStringList, customers);
        QFETCH(QStringList, methods);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        alfa = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Átutalás"), 8, 1005);
        MessageRecorder messages;
        // Opened after the master data is stored, so the boxes start with one customer, one method
        // and two currencies.
        auto editor = openEditor();
        editor->cboCustomer->setCurrentIndex(0);
        editor->cboPaymentMethod->setCurrentIndex(0);
        const int forint = TB::settings.defaultCurrency.getId();
        // A new invoice starts in the company's currency, here the forint stored by useMasterData.
        QCOMPARE(editor->cboCurrency->currentData().toInt(), forint);

        // For each change its statement and the values in the order of the placeholders. The
        // renames carry the stamps of byBea; inserts and deletes do without them.
        const QHash<QString, QPair<QString, QVariantList>> changes{
            {QStringLiteral("currency added"),
             {QStringLiteral("INSERT INTO TVALUTAK (FJEL, FKOD) VALUES (?, ?)"), {QStringLiteral("$"), QStringLiteral("USD")}}},
            {QStringLiteral("currency renamed"),
             {QStringLiteral("UPDATE TVALUTAK SET FJEL = ?") + byBea + QStringLiteral(" WHERE FKOD = 'EUR'"),
              {QStringLiteral("euró"), beaSaved()}}},
            {QStringLiteral("currency deleted"), {QStringLiteral("DELETE FROM TVALUTAK WHERE FKOD = 'EUR'"), {}}},
            {QStringLiteral("customer added"),
             {QStringLiteral("INSERT INTO TPARTNEREK (FNEV, FTIPUS) VALUES (?, 2)"), {QStringLiteral("Béta Bt.")}}},
            {QStringLiteral("customer renamed"),
             {QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?") + byBea + QStringLiteral(" WHERE FAZONOSITO = ?"),
              {QStringLiteral("Alfa Zrt."), beaSaved(), alfa}}},
            {QStringLiteral("payment method added"),
             {QStringLiteral("INSERT INTO TFIZMOD (FNEV, FFIZHAT, FSZLAFORMAT) VALUES (?, ?, ?)"),
              {QStringLiteral("Készpénz"), 0, 1006}}}};
        QVERIFY(changedOnOtherWorkstation(changes.value(change).first, changes.value(change).second));
        // The boxes are compared right after this call, so they have to be refilled by the time it
        // returns.
        TB::TableChanges::instance().check();

        QCOMPARE(boxTexts(editor->cboCurrency), currencies);
        QCOMPARE(boxTexts(editor->cboCustomer), customers);
        QCOMPARE(boxTexts(editor->cboPaymentMethod), methods);
        // What was chosen stays chosen.
        QCOMPARE(editor->cboCurrency->currentData().toInt(), forint);
        // Compared by id, not by text or position: a renamed customer has a new text, and a
        // deleted euro moves the forint from index 1 to 0.
        QCOMPARE(editor->cboCustomer->currentData().toInt(), alfa);
        QCOMPARE(editor->cboPaymentMethod->currentText(), QStringLiteral("Átutalás"));
        // Following is silent; the user gets no message about refilled lists.
        QCOMPARE(messages.all(), QString());
    }

    // The line editor offers the rates as stored when it opens, whatever changed since the
    // document editor opened.
    void lineEditorOffersStoredRates_data() { addDriverRows(); }
    void lineEditorOffersStoredRates()
    {
        QFETCH(QString, driver);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        // As start-up does: the process-wide rates follow their change counter.
        QVERIFY(TB::reloadVatList());
        auto editor = openEditor();
        // No check of the change counters follows, unlike in choiceListsFollow: opening the line
        // editor alone has to bring in the new rate.
        QVERIFY(changedOnOtherWorkstation(QStringLiteral("UPDATE TAFATIPUSOK SET FNEV = ?, FAFA = ?") + byBea +
                                              QStringLiteral(" WHERE FAZONOSITO = ?"),
                                          {QStringLiteral("28%"), 28.0, beaSaved(), Docs::standardRateId()}));
        QStringList offered;
        // Stands in for the line editor. It notes the rates on offer at the moment it is opened,
        // each as name=percentage, for example 28%=28, and returns false.
        editor->setLineEditor([&offered](TB::DocumentItem&, bool, QWidget*) {
            for (const TB::Vat& rate : *TB::vatListSnapshot())
                offered << rate.getName() + QLatin1Char('=') + QString::number(rate.percentage());
            return false;
        });
        editor->onClickBtnNewItem();
        QVERIFY2(offered.contains(QStringLiteral("28%=28")), qPrintable(offered.join(QLatin1Char(' '))));
        // The old rate must be gone, not merely joined by the new one.
        QVERIFY(!offered.contains(QStringLiteral("27%=27")));
    }

    // The customer or a line's VAT rate changed or deleted on another workstation after it was
    // chosen: the save says so and takes no number; a customer changed is read again, so the next
    // save stores its current data.
    void saveSaysWhatChangedElsewhere_data()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("savedNext");
        for (const QString& driver : TestDatabase::drivers()) {
            // said is the beginning of the expected error, and empty when the first save should
            // succeed. savedNext is the result expected of a second save without any correction.
            // The messages are read as UTF-8 because of the arrow in them.
            const auto row = [&](const char* change, const char* said, bool savedNext) {
                QTest::newRow(qPrintable(driver + QLatin1Char(' ') + QLatin1String(change)))
                    << driver << QString::fromLatin1(change) << QString::fromUtf8(said) << savedNext;
            };
            row("nothing", "", true);
            // Without its customer the document cannot be saved by trying again.
            row("customer deleted", "The customer Alfa Kft. was deleted on another workstation", false);
            // What changed, from what to what: the box may show the customer as it is now.
            row("customer changed",
                "bea changed the customer Alfa Kft. at 2024.03.05. 09:15:00, after it was chosen: Town: \"Debrecen\" → "
                "\"Szeged\". The document was not saved",
                true);
            row("customer renamed",
                "bea changed the customer Alfa Kft. at 2024.03.05. 09:15:00, after it was chosen: Name: \"Alfa Kft.\" → "
                "\"Alfa Zrt.\". The document was not saved",
                true);
            // The line goes on holding the rate of 27 %, so a second save is refused too.
            row("VAT rate changed", "bea changed the VAT rate 27% of line 1 at 2024.03.05. 09:15:00: it is now 28 %", false);
            row("VAT rate deleted", "The VAT rate 27% of line 1 was deleted on another workstation", false);
        }
    }
    void saveSaysWhatChangedElsewhere()
    {
        QFETCH(QString, driver);
        QFETCH(QString, change);
        QFETCH(QString, said);
        QFETCH(bool, savedNext);
        if (!EditorFixture::useDatabase(driver) || !EditorFixture::useMasterData())
            return;
        alfa = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        EditorFixture::paymentMethod(QStringLiteral("Átutalás"), 8, 1005);
        MessageRecorder messages;
        auto editor = openEditor();
        int taxpayersAsked = 0;
        editor->taxpayerCheck = [&taxpayersAsked](const QStringList& numbers) {
            ++taxpayersAsked;
            return acceptingTaxpayerCheck()(numbers);
        };
        editor->cboCustomer->setCurrentIndex(editor->cboCustomer->findData(alfa));
        editor->cboPaymentMethod->setCurrentIndex(0);
        editor->gridModel()->removeRows(0, editor->gridModel()->rowCount());
        // The line carries the percentage 27 next to the id of the rate, so a stored rate of 28 no
        // longer agrees with it.
        editor->gridModel()->addItem(Docs::line(QStringLiteral("Alma"), 1000, 2, 27, Docs::standardRateId()));

        const QHash<QString, QPair<QString, QVariantList>> changes{
            {QStringLiteral("customer deleted"), {QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {alfa}}},
            {QStringLiteral("customer changed"),
             {QStringLiteral("UPDATE TPARTNEREK SET FTELEPULES = ?") + byBea + QStringLiteral(" WHERE FAZONOSITO = ?"),
              {QStringLiteral("Szeged"), beaSaved(), alfa}}},
            {QStringLiteral("customer renamed"),
             {QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?") + byBea + QStringLiteral(" WHERE FAZONOSITO = ?"),
              {QStringLiteral("Alfa Zrt."), beaSaved(), alfa}}},
            {QStringLiteral("VAT rate changed"),
             {QStringLiteral("UPDATE TAFATIPUSOK SET FAFA = ?") + byBea + QStringLiteral(" WHERE FAZONOSITO = ?"),
              {28.0, beaSaved(), Docs::standardRateId()}}},
            {QStringLiteral("VAT rate deleted"),
             {QStringLiteral("DELETE FROM TAFATIPUSOK WHERE FAZONOSITO = ?"), {Docs::standardRateId()}}}};
        // The row called nothing has no entry here and saves against an unchanged database. The
        // change counters are not checked after the change, so the save itself has to notice it.
        if (changes.contains(change))
            QVERIFY(changedOnOtherWorkstation(changes.value(change).first, changes.value(change).second));

        QString error;
        const bool saved = editor->saveDocument(false, error);
        QCOMPARE(saved, said.isEmpty());
        if (!saved) {
            // Only the beginning is compared, since the message may go on after the expected part.
            QVERIFY2(error.startsWith(said), qPrintable(error));
            // Refused before the tax authority is asked about the tax numbers.
            QCOMPARE(taxpayersAsked, 0);
            QCOMPARE(Docs::count(), 0);
            QVERIFY(!editor->isReadOnly());
            // A number counts as taken only when it is above 0.
            QVERIFY(editor->currentDocument().serialNumber() <= 0);
            // A customer deleted leaves the box and the choice; one changed stays chosen.
            const bool gone = change == QLatin1String("customer deleted");
            // A changed customer is still found under its id, even when its name is new.
            QCOMPARE(editor->cboCustomer->findData(alfa) >= 0, !gone);
            QCOMPARE(editor->cboCustomer->currentIndex() >= 0, !gone);
            // Pressing save again without touching anything. After a changed customer this
            // succeeds, because the refusal has read the customer again; after a deleted customer
            // or a changed or deleted rate it is refused once more.
            QCOMPARE(editor->saveDocument(false, error), savedNext);
        }
        if (!savedNext)
            return;
        QCOMPARE(Docs::count(), 1);
        // The first number of the series: had the refused attempt used one up, this would be 2.
        QCOMPARE(editor->currentDocument().serialNumber(), 1);
        // The counter was 0 after a refusal, so in those rows the call belongs to the save that
        // succeeded.
        QVERIFY(taxpayersAsked > 0);
        // The town in the stored document shows which data the save used: Szeged when the customer
        // was changed and read again, otherwise the Debrecen that partner stores.
        QCOMPARE(Docs::value(QStringLiteral("SELECT FVEVOTELEPULES FROM TBIZONYLATFEJ")).toString().trimmed(),
                 change == QLatin1String("customer changed") ? QStringLiteral("Szeged") : QStringLiteral("Debrecen"));
        QCOMPARE(messages.all(), QString());
    }

    // A customer or VAT rate changed or deleted elsewhere is refused before any question (the
    // closing question, the exchange rate of 1): refusals before questions, as the other checks
    // do. Pressed again, the window goes on with the customer as it is now, or without the one
    // deleted.
    void refusedBeforeAnyQuestion_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("final");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("shownNext"); // the customer box after the refusal
        QTest::addColumn<QString>("next");      // the title of the first message of the next press
        // Both buttons go through the same three changes. The word final is reserved only in
        // certain places of a declaration, so it can serve as a variable name here.
        for (const bool final : {true, false}) {
            const auto row = [final](const char* change, const char* said, const char* shownNext, const char* next) {
                QTest::newRow(qPrintable(QString::fromLatin1(change) +
                                         (final ? QStringLiteral(", Save") : QStringLiteral(", Save to Continue"))))
                    << QString::fromLatin1(change) << final << QString::fromUtf8(said) << QString::fromUtf8(shownNext)
                    << QString::fromLatin1(next);
            };
            // With the customer gone the box is empty, so the next press stops at the check of the
            // input.
            row("customer deleted", "The customer Alfa Kft. was deleted on another workstation", "", "Invalid input data");
            // The renamed customer has been read again by the refusal, so the next press passes
            // that check and gets as far as a question.
            row("customer renamed",
                "bea changed the customer Alfa Kft. at 2024.03.05. 09:15:00, after it was chosen: Name: \"Alfa Kft.\" → "
                "\"Alfa Zrt.\".",
                "Alfa Zrt.", "Question");
            // The line keeps its old rate, so the second press meets the same refusal. The
            // customer was not touched and stays in the box.
            row("VAT rate changed", "bea changed the VAT rate 27% of line 1 at 2024.03.05. 09:15:00: it is now 28 %", "Alfa Kft.",
                "The document was not saved");
        }
    }
    void refusedBeforeAnyQuestion()
    {
        QFETCH(QString, change);
        QFETCH(bool, final);
        QFETCH(QString, said);
        QFETCH(QString, shownNext);
        QFETCH(QString, next);
        if (!EditorFixture::useDatabase(QStringLiteral("QSQLITE")) || !EditorFixture::useMasterData())
            return;
        alfa = EditorFixture::partner(QStringLiteral("Alfa Kft."));
        // A format with two decimals: a euro invoice at the rate 1 would be asked about.
        EditorFixture::paymentMethod(QStringLiteral("Átutalás"), 8, 1105);
        MessageRecorder messages;
        auto editor = openEditor();
        editor->cboCustomer->setCurrentIndex(editor->cboCustomer->findData(alfa));
        editor->cboPaymentMethod->setCurrentIndex(0);
        // Only the currency is switched and the exchange rate is left alone, which sets up the
        // question that the refusal has to come before.
        editor->cboCurrency->setCurrentIndex(editor->cboCurrency->findText(QStringLiteral("€ (EUR)")));
        // Makes sure that the format of the payment method is still in use after the currency was
        // changed, as the question depends on it.
        QCOMPARE(editor->cboDocFormat->currentData().toInt(), 1105);
        editor->gridModel()->removeRows(0, editor->gridModel()->rowCount());
        editor->gridModel()->addItem(Docs::line(QStringLiteral("Alma"), 1000, 2, 27, Docs::standardRateId()));
        const QHash<QString, QPair<QString, QVariantList>> changes{
            {QStringLiteral("customer deleted"), {QStringLiteral("DELETE FROM TPARTNEREK WHERE FAZONOSITO = ?"), {alfa}}},
            {QStringLiteral("customer renamed"),
             {QStringLiteral("UPDATE TPARTNEREK SET FNEV = ?") + byBea + QStringLiteral(" WHERE FAZONOSITO = ?"),
              {QStringLiteral("Alfa Zrt."), beaSaved(), alfa}}},
            {QStringLiteral("VAT rate changed"),
             {QStringLiteral("UPDATE TAFATIPUSOK SET FAFA = ?") + byBea + QStringLiteral(" WHERE FAZONOSITO = ?"),
              {28.0, beaSaved(), Docs::standardRateId()}}}};
        QVERIFY(changedOnOtherWorkstation(changes.value(change).first, changes.value(change).second));
        // The boxes follow: a renamed customer shows its new name before the save.
        TB::TableChanges::instance().check();
        // The handler of the button is called directly. The editor is captured by reference, so
        // both presses work on the same window and the second starts from what the first one left.
        const auto press = [&editor, final]() {
            if (final)
                editor->onClickBtnSave();
            else
                editor->onClickBtnSaveToContinue();
        };
        press();
        // Exactly one message: a question asked before the refusal would be counted here as well.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.first().kind, TB::MessageKind::Critical);
        QCOMPARE(messages.messages.first().title, QStringLiteral("The document was not saved"));
        QVERIFY2(messages.messages.first().text.startsWith(said), qPrintable(messages.all()));
        QCOMPARE(editor->cboCustomer->currentText(), shownNext);
        // The old name may be in the list only when the customer itself was left alone, which is
        // the row of the VAT rate.
        QCOMPARE(editor->cboCustomer->findText(QStringLiteral("Alfa Kft.")) >= 0, shownNext == QLatin1String("Alfa Kft."));
        QCOMPARE(Docs::count(), 0);
        // Cleared so that the first message below belongs to the second press.
        messages.messages.clear();
        press();
        // Reading the first entry of an empty list is not allowed, so a silent second press has to
        // fail here.
        QVERIFY2(!messages.messages.isEmpty(), "nothing said");
        QCOMPARE(messages.messages.first().title, next);
        // The second press stores nothing either, even in the row that gets as far as a question.
        QCOMPARE(Docs::count(), 0);
    }
};

TB_REGISTER_TEST(EditorFollowingTest)

#include "tst_EditorFollowing.moc"
