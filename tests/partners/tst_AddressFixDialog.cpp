/*
 * Drives the address dialog as a user would and checks what it shows and stores. The helpers find
 * its widgets by object name, the tests hand it an address with setAddress or fixPartnerAddress,
 * change some fields and press OK or close it. The outcome is then read back from the partner's
 * row, the company record, the settings object and the recorded messages. The global state,
 * settings included, is reset before and after a test, so the tests do not depend on their order.
 */
#include "TestRegistry.h"
#include "TestSupport.h"

#include "KM/PublicPlaceTypeComboBox.h"
#include "PartnerFixtures.h"
#include "TB/foundation/Settings.h"
#include "TB/partners/gui/AddressFixDialog.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

using namespace PartnerFixtures;
using KM::PublicPlaceTypeComboBox;

namespace {

// The result is null when the dialog has no line edit of that object name, and the callers use it
// without a check, so renaming a field in the dialog ends the test in a crash rather than a failed
// comparison.
QLineEdit* field(AddressFixDialog& dialog, const char* name) { return dialog.findChild<QLineEdit*>(QLatin1String(name)); }

PublicPlaceTypeComboBox* typeBox(AddressFixDialog& dialog)
{
    return dialog.findChild<PublicPlaceTypeComboBox*>(QStringLiteral("comboBoxPublicPlaceType"));
}

QPushButton* okButton(AddressFixDialog& dialog) { return dialog.findChild<QPushButton*>(QStringLiteral("pushButtonOk")); }

// Replaces the proposed name, type and number. It has to come after setAddress, which writes its
// own proposal into the same three widgets and would overwrite these values.
void fill(AddressFixDialog& dialog, const QString& name, const QString& type, const QString& number)
{
    field(dialog, "lineEditPublicPlaceName")->setText(name);
    // A null type stands for the prompt, while a type that is merely not on the list goes through
    // setValue and is appended. That is how the validation rows tell a choice not made from a type
    // typed by hand.
    if (type.isNull())
        typeBox(dialog)->selectPrompt();
    else
        typeBox(dialog)->setValue(type);
    field(dialog, "lineEditStreetNumber")->setText(number);
}

// The column order is the order in which the tests list the expected parts: name, type, number,
// then the five smaller parts. An empty list means the query failed or the table has no row, so it
// cannot be mistaken for a record with eight empty parts. A NULL column comes back as an empty
// text.
QStringList companyAddress()
{
    QSqlQuery query(mainDb());
    if (!query.exec(QStringLiteral("SELECT FKOZTER_NEV, FKOZTER_JELLEG, FHAZSZAM, FKERULET, FEPULET, FLEPCSOHAZ, FSZINT, "
                                   "FAJTO FROM TBEALLIT")) ||
        !query.next())
        return {};
    QStringList parts;
    for (int i = 0; i < 8; ++i)
        parts << query.value(i).toString();
    return parts;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot ending in _data fills the table of rows
// for the slot of the same name without the ending, which then runs once per row with init and
// cleanup around it.
class AddressFixDialogTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The reset runs on both sides of a test: before it, so that nothing left by other test
    // classes is seen, and after it, so that settings changed by writing the company's address do
    // not reach the next one.
    void init() { resetGlobals(); }
    void cleanup() { resetGlobals(); }

    void typeBoxEntries()
    {
        PublicPlaceTypeComboBox box(nullptr);
        // The 36 entries have the indexes 0 to 35, and the prompt is the last of them. The index
        // checks here are what the setValue rows below build on: a new entry gets index 36, right
        // after the prompt.
        QCOMPARE(box.count(), 36);
        QCOMPARE(box.currentText(), QStringLiteral("utca"));
        QCOMPARE(box.itemText(10), QStringLiteral("helyrajzi szám"));
        QCOMPARE(box.itemText(14), QStringLiteral("körút"));
        QCOMPARE(box.itemText(32), QStringLiteral("út"));
        QCOMPARE(box.itemText(35), QStringLiteral("Válasszon!"));
        QVERIFY(box.isEditable());
        // Types missing from the list are put after the existing entries, so the indexes of the
        // listed types and of the prompt at 35 stay as they are.
        QCOMPARE(box.insertPolicy(), QComboBox::InsertAtBottom);
    }

    void typeBoxSetValue_data()
    {
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("lastResult");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("count");
        QTest::newRow("on the list") << QStringList{"tér"} << true << 30 << 36;
        // The comparison with the list is case sensitive: the capitalised word does not match the
        // entry at 30, so it is appended at 36 and the count grows from 36 to 37.
        QTest::newRow("other letter case") << QStringList{"Tér"} << true << 36 << 37;
        // An empty value selects the prompt at 35 and adds no entry. It is the one row where
        // setValue answers false.
        QTest::newRow("empty") << QStringList{""} << false << 35 << 36;
        // The first call appends the type at 36, the second finds it there. With a second append
        // the index would be 37 and the count 38.
        QTest::newRow("same new type twice") << QStringList{"major", "major"} << true << 36 << 37;
    }
    void typeBoxSetValue()
    {
        QFETCH(QStringList, values);
        QFETCH(bool, lastResult);
        QFETCH(int, index);
        QFETCH(int, count);
        PublicPlaceTypeComboBox box(nullptr);
        bool result = false;
        // The values are set one after another on the same box and the result of the last call is
        // what counts, which lets a row check that an earlier call left its mark.
        for (const QString& value : values)
            result = box.setValue(value);
        QCOMPARE(result, lastResult);
        QCOMPARE(box.currentIndex(), index);
        QCOMPARE(box.count(), count);
        // The prompt is the empty field's placeholder: typing replaces it.
        QCOMPARE(box.currentText(), values.last());
        QCOMPARE(box.value(), values.last());
        QCOMPARE(box.lineEdit()->placeholderText(), QStringLiteral("Válasszon!"));
    }

    // The proposed split: the types anywhere in the text first, then the abbreviations, which win.
    void proposedSplit_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("focus");
        // The expected focus follows from what the split found: the OK button when there is a type
        // and a number, the number field when the number is missing, and the type box when no type
        // was recognised.
        QTest::newRow("type word") << QStringLiteral("Fő utca 12.") << QStringLiteral("Fő") << QStringLiteral("utca")
                                   << QStringLiteral("12.") << QStringLiteral("pushButtonOk");
        QTest::newRow("abbreviation u.") << QStringLiteral("Kert u. 3") << QStringLiteral("Kert") << QStringLiteral("utca")
                                         << QStringLiteral("3") << QStringLiteral("pushButtonOk");
        QTest::newRow("abbreviation krt") << QStringLiteral("Nagy krt 5") << QStringLiteral("Nagy") << QStringLiteral("körút")
                                          << QStringLiteral("5") << QStringLiteral("pushButtonOk");
        // The abbreviation is known without a full stop, so nothing matches here. Name and number
        // stay empty, and the type is the one the test chose beforehand, not one taken from the
        // address.
        QTest::newRow("nothing to split") << QStringLiteral("Nagy krt. 5") << QStringLiteral("") << QStringLiteral("tér")
                                          << QStringLiteral("") << QStringLiteral("comboBoxPublicPlaceType");
        QTest::newRow("abbreviation wins") << QStringLiteral("Árok u 2") << QStringLiteral("Árok") << QStringLiteral("utca")
                                           << QStringLiteral("2") << QStringLiteral("pushButtonOk");
        // The type is found whatever its letter case and shown as the list writes it, while the
        // name keeps the capitals of the address.
        QTest::newRow("capitals") << QStringLiteral("FŐ UTCA 1") << QStringLiteral("FŐ") << QStringLiteral("utca")
                                  << QStringLiteral("1") << QStringLiteral("pushButtonOk");
        QTest::newRow("type word only") << QStringLiteral("utca") << QStringLiteral("") << QStringLiteral("utca")
                                        << QStringLiteral("") << QStringLiteral("lineEditStreetNumber");
        // The type is matched as a piece of text, not as a whole word: park is found at the start
        // of Parkoló, so nothing is left for the name and the rest, oló utca 3, becomes the
        // number. The focus still goes to OK, since a missing name alone does not move it.
        QTest::newRow("inside another word") << QStringLiteral("Parkoló utca 3") << QStringLiteral("") << QStringLiteral("park")
                                             << QStringLiteral("oló utca 3") << QStringLiteral("pushButtonOk");
        QTest::newRow("lot number") << QStringLiteral("Major hrsz 1234/5") << QStringLiteral("Major")
                                    << QStringLiteral("helyrajzi szám") << QStringLiteral("1234/5")
                                    << QStringLiteral("pushButtonOk");
    }
    void proposedSplit()
    {
        QFETCH(QString, address);
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(QString, focus);
        AddressFixDialog dialog;
        // Both values are leftovers from an earlier use of the dialog. The door must be cleared by
        // setAddress, whereas the type survives when the address gives none, which the row with
        // nothing to split relies on.
        typeBox(dialog)->setValue(QStringLiteral("tér"));
        field(dialog, "lineEditDoor")->setText(QStringLiteral("from before"));
        // The call shows the dialog itself and returns at once, without a modal loop. No test
        // database is opened here, so proposing a split must not need the partner's stored row.
        dialog.setAddress(address, 1, 7);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.isModal());
        QCOMPARE(field(dialog, "lineEditCurrentAddress")->text(), address);
        QCOMPARE(field(dialog, "lineEditPublicPlaceName")->text(), name);
        QCOMPARE(typeBox(dialog)->currentText(), type);
        QCOMPARE(field(dialog, "lineEditStreetNumber")->text(), number);
        QCOMPARE(field(dialog, "lineEditDoor")->text(), QString());
        QVERIFY(field(dialog, "lineEditStreetNumber")->isVisible());
        // The dialog's own focusWidget is asked because it tells which child would have the focus
        // once the window is active, so the check also holds where the test window is not
        // activated. Null is ruled out before the name is read.
        QVERIFY(dialog.focusWidget());
        QCOMPARE(dialog.focusWidget()->objectName(), focus);
    }

    void noteNamesTheOwner_data()
    {
        QTest::addColumn<int>("ownerKind");
        QTest::addColumn<QString>("owners");
        // The owner kind is 1 for a partner and 0 for the company, the same numbers the other
        // tests pass to setAddress.
        QTest::newRow("partner") << 1 << QStringLiteral("the buyers addresses");
        QTest::newRow("company") << 0 << QStringLiteral("the suppliers addresses");
    }
    void noteNamesTheOwner()
    {
        QFETCH(int, ownerKind);
        QFETCH(QString, owners);
        AddressFixDialog dialog;
        // The address is set twice on one dialog: the note must name the owner after it was filled
        // in once already, not just the first time, and no unfilled place may remain in it.
        dialog.setAddress(QStringLiteral("Fő utca 1"), ownerKind, 0);
        dialog.setAddress(QStringLiteral("Fő utca 1"), ownerKind, 0);
        const QString note = dialog.findChild<QLabel*>(QStringLiteral("labelNote"))->text();
        QVERIFY2(note.contains(owners), qPrintable(note));
        QVERIFY(!note.contains(QStringLiteral("%1")));
    }

    // Each refusal names the first missing part and writes nothing.
    void validation_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("type"); // null: the prompt
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // An empty message marks a row that must be accepted. The others give the warning expected
        // and the widget that gets the focus.
        QTest::newRow("no public place name")
            << QStringLiteral("") << QStringLiteral("utca") << QStringLiteral("5")
            << QStringLiteral("The public place name have to be filled!") << QStringLiteral("lineEditPublicPlaceName");
        QTest::newRow("no street number") << QStringLiteral("Fő") << QStringLiteral("utca") << QStringLiteral("")
                                          << QStringLiteral("The street number field have to be filled!")
                                          << QStringLiteral("lineEditStreetNumber");
        // With both number and type missing the number is reported, so the parts are checked in
        // the order name, number, type.
        QTest::newRow("prompt, no number") << QStringLiteral("Fő") << QString() << QStringLiteral("")
                                           << QStringLiteral("The street number field have to be filled!")
                                           << QStringLiteral("lineEditStreetNumber");
        QTest::newRow("prompt") << QStringLiteral("Fő") << QString() << QStringLiteral("5")
                                << QStringLiteral("Please select the public place type!")
                                << QStringLiteral("comboBoxPublicPlaceType");
        // A lot number is the exception to the rule that the street number is required: here the
        // number is empty and OK still stores the address.
        QTest::newRow("lot number needs none") << QStringLiteral("Major") << QStringLiteral("helyrajzi szám")
                                               << QStringLiteral("") << QStringLiteral("") << QStringLiteral("");
        QTest::newRow("typed type") << QStringLiteral("Fő") << QStringLiteral("major") << QStringLiteral("1")
                                    << QStringLiteral("") << QStringLiteral("");
    }
    void validation()
    {
        QFETCH(QString, name);
        QFETCH(QString, type);
        QFETCH(QString, number);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        const TB::Partner stored = storedPartner(fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Szeged"), {}));
        // The whole row is kept, not just the address columns, so that a refusal which touches
        // another column is noticed too.
        const QMap<QString, QVariant> before = storedRow(stored.getId());
        AddressFixDialog dialog;
        dialog.setAddress(stored.addressText(), 1, quint64(stored.getId()));
        fill(dialog, name, type, number);
        // The recorder is made after the dialog is filled, so it counts the messages caused by
        // pressing OK.
        MessageRecorder messages;
        okButton(dialog)->click();
        if (message.isEmpty()) {
            QCOMPARE(messages.messages.size(), 0);
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QCOMPARE(storedRow(stored.getId()).value(QStringLiteral("FKOZTER_JELLEG")).toString(), type);
            return;
        }
        // Exactly one message is expected even when two parts are missing: the check stops at the
        // first one.
        QCOMPARE(messages.messages.size(), 1);
        QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Warning);
        QCOMPARE(messages.messages.at(0).title, QStringLiteral("Validation error"));
        QCOMPARE(messages.messages.at(0).text, message);
        QCOMPARE(dialog.focusWidget()->objectName(), focus);
        QVERIFY(dialog.isVisible());
        QCOMPARE(storedRow(stored.getId()), before);
    }

    // OK writes the eight parts as typed into the partner's row and into no other.
    void partnerRowWritten()
    {
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        const TB::Partner first = storedPartner(fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Szeged"), {}));
        // The second partner has the same name and another city, so an update that looked the
        // partner up by name instead of by id would change this row as well.
        const TB::Partner second = storedPartner(fullPartner(QStringLiteral("Kovács János"), QStringLiteral("Pécs"), {}));
        const QMap<QString, QVariant> secondBefore = storedRow(second.getId());
        AddressFixDialog dialog;
        dialog.setAddress(QStringLiteral("Kert u. 3"), 1, quint64(first.getId()));
        // These fields are filled after setAddress, which empties the door left from before. Name,
        // type and number are not touched, so Kert, utca and 3 in the result come from the
        // proposed split of the address.
        field(dialog, "lineEditDistrict")->setText(QStringLiteral("XI."));
        field(dialog, "lineEditBuilding")->setText(QStringLiteral("B"));
        field(dialog, "lineEditStairWay")->setText(QStringLiteral("2"));
        // The spaces around the floor are deliberate: they must arrive in the column as they are,
        // which shows that the parts are not trimmed on the way.
        field(dialog, "lineEditFloor")->setText(QStringLiteral(" 4 "));
        field(dialog, "lineEditDoor")->setText(QStringLiteral("12"));
        okButton(dialog)->click();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const QMap<QString, QVariant> row = storedRow(first.getId());
        const QStringList written{row.value("FKOZTER_NEV").toString(), row.value("FKOZTER_JELLEG").toString(),
                                  row.value("FHAZSZAM").toString(),    row.value("FKERULET").toString(),
                                  row.value("FEPULET").toString(),     row.value("FLEPCSOHAZ").toString(),
                                  row.value("FSZINT").toString(),      row.value("FAJTO").toString()};
        QCOMPARE(written, QStringList({"Kert", "utca", "3", "XI.", "B", "2", " 4 ", "12"}));
        QCOMPARE(row.value("FNEV").toString(), QStringLiteral("Kovács János"));
        QCOMPARE(storedRow(second.getId()), secondBefore);
    }

    // The company's address goes into TBEALLIT and into the settings object; a missing company
    // record is an error and keeps the dialog open.
    void companyRecordWritten_data()
    {
        QTest::addColumn<bool>("companyStored");
        QTest::newRow("company record stored") << true;
        QTest::newRow("no company record") << false;
    }
    void companyRecordWritten()
    {
        QFETCH(bool, companyStored);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        // The stored record has its whole address in the name column, as before a separation.
        // Without this insert the table has no row for the update to hit.
        if (companyStored)
            QVERIFY(QSqlQuery(mainDb()).exec(
                QStringLiteral("INSERT INTO TBEALLIT (FCEGNEV, FKOZTER_NEV) VALUES ('Cég', 'Fő utca 1')")));
        // A partner is stored beside the company to show that writing with owner kind 0 leaves the
        // partners' table alone, whichever way the attempt ends.
        const TB::Partner partner = storedPartner(fullPartner(QStringLiteral("Vevő Bt"), QStringLiteral("Szeged"), {}));
        const QMap<QString, QVariant> partnerBefore = storedRow(partner.getId());
        AddressFixDialog dialog;
        dialog.setAddress(QStringLiteral("Fő utca 1"), 0, 0);
        MessageRecorder messages;
        okButton(dialog)->click();
        QCOMPARE(storedRow(partner.getId()), partnerBefore);
        if (!companyStored) {
            QCOMPARE(messages.messages.size(), 1);
            QCOMPARE(messages.messages.at(0).kind, TB::MessageKind::Warning);
            QCOMPARE(messages.messages.at(0).title, QStringLiteral("Error during query execution"));
            // Just the beginning of the text is compared, so details that follow the fixed
            // sentence may differ.
            QVERIFY(messages.messages.at(0).text.startsWith(
                QStringLiteral("Unable to update the address.\nPlease notify the developers!")));
            QVERIFY(dialog.isVisible());
            // The settings object keeps its empty type after the failed write. If it were changed
            // before the write succeeded, the program would go on with an address that is not
            // stored.
            QCOMPARE(TB::settings.getPublicPlaceType(), QString());
            return;
        }
        QCOMPARE(messages.messages.size(), 0);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(companyAddress(), QStringList({"Fő", "utca", "1", "", "", "", "", ""}));
        QCOMPARE(TB::settings.getPublicPlaceName(), QStringLiteral("Fő"));
        QCOMPARE(TB::settings.getPublicPlaceType(), QStringLiteral("utca"));
        QCOMPARE(TB::settings.getHouseNumber(), QStringLiteral("1"));
    }

    // A partner's address is separated modally; the partner takes the parts only on OK.
    void fixPartnerAddress_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("separated") << true;
        QTest::newRow("closed") << false;
    }
    void fixPartnerAddress()
    {
        QFETCH(bool, accepted);
        TB_TEST_DATABASE(db, QStringLiteral("QSQLITE"), Current);
        TB::Partner partner = fullPartner(QStringLiteral("Vevő Bt"), QStringLiteral("Szeged"), {});
        // The whole address is put in the name and the other parts are emptied, which is the state
        // the dialog is meant to resolve.
        partner.setPublicPlaceName(QStringLiteral("Kossuth Lajos u 9"));
        partner.setPublicPlaceType(QString());
        partner.setHouseNumber(QString());
        partner.setBuilding(QString());
        partner.setStaircase(QString());
        partner.setFloor(QString());
        partner.setDoor(QString());
        // The partner as stored replaces the one built here, because its id is needed to write and
        // to read back its row.
        partner = storedPartner(partner);
        const TB::Partner before = partner;
        AddressFixDialog dialog;
        bool wasModal = false;
        QString shownAddress;
        // fixPartnerAddress blocks until the dialog is closed, so the user's part is queued
        // beforehand and runs from the dialog's own event loop. The captured locals outlive it,
        // because the call returns after the dialog was closed here.
        QTimer::singleShot(0, &dialog, [&]() {
            wasModal = dialog.isModal() && dialog.isVisible();
            shownAddress = field(dialog, "lineEditCurrentAddress")->text();
            field(dialog, "lineEditDoor")->setText(QStringLiteral("3"));
            if (accepted)
                okButton(dialog)->click();
            else
                dialog.reject();
        });
        QCOMPARE(dialog.fixPartnerAddress(partner), accepted);
        QVERIFY(wasModal);
        // The address shown ends in two spaces, yet the house number taken from it below is 9
        // without them.
        QCOMPARE(shownAddress, QStringLiteral("Kossuth Lajos u 9  "));
        if (!accepted) {
            // Closing the dialog drops the proposed split and the typed door: neither the object
            // passed in nor its stored row may differ from before.
            QCOMPARE(fields(partner), fields(before));
            QCOMPARE(storedRow(partner.getId()).value("FKOZTER_JELLEG").toString(), QString());
            return;
        }
        QCOMPARE(partner.getPublicPlaceName(), QStringLiteral("Kossuth Lajos"));
        QCOMPARE(partner.getPublicPlaceType(), QStringLiteral("utca"));
        QCOMPARE(partner.getHouseNumber(), QStringLiteral("9"));
        QCOMPARE(partner.getDoor(), QStringLiteral("3"));
        // A part the dialog does not handle, here the city, has to survive the transfer into the
        // partner.
        QCOMPARE(partner.getCity(), QStringLiteral("Szeged"));
        QCOMPARE(storedRow(partner.getId()).value("FKOZTER_JELLEG").toString(), QStringLiteral("utca"));
        QCOMPARE(storedRow(partner.getId()).value("FAJTO").toString(), QStringLiteral("3"));
    }
};

// Makes the class known to the runner that main starts. The moc file is included after the class
// because Q_OBJECT stands in a source file, not in a header.
TB_REGISTER_TEST(AddressFixDialogTest)
#include "tst_AddressFixDialog.moc"
